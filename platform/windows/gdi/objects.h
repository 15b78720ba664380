// The graphics objects behind the handles: pens, brushes, bitmaps, regions,
// palettes and fonts. Each lives in the registry
// under its handle until DeleteObject; an object held by a device context
// (selected, or in a saved state) is not deleted.
#pragma once

#include "region.h"

#include "fontengine.h"

#include "win/gdidefs.h"
#include "win/gdisurface.h"
#include "win/handles.h"

#include <memory>
#include <vector>

namespace gdi {

using internal::Surface;

struct Pattern; // raster.h

struct GdiObject {
    virtual ~GdiObject() = default;
    WORD handle = 0;
    bool stock = false;
    int selections = 0;          // device-context states holding the object
    const void* owner = nullptr; // for a bitmap: the one device context it is selected into
};

struct PenObject : GdiObject {
    int style = PS_SOLID;
    int width = 0; // logical units; 0 is one pixel whatever the mapping
    COLORREF colour = 0;
};

struct BrushObject : GdiObject {
    int style = BS_SOLID;
    COLORREF colour = 0;
    int hatch = 0;
    // Pattern brushes keep a copy of the first 8 x 8 pixels of their bitmap.
    std::shared_ptr<const Surface> pattern;
    // A pattern brush's pattern as last realised for a context, with what
    // it was realised for: a brush never changes, so contexts of the same
    // depth and colours share it.
    struct Realised {
        std::shared_ptr<const Pattern> pattern;
        bool monochrome = false;
        internal::Pixel text = 0, background = 0;
    };
    mutable Realised realised;
};

struct BitmapObject : GdiObject {
    Surface surface;
    int bitsPerPixel = 1; // 1 for monochrome, else the display's
};

struct RegionObject : GdiObject {
    Region region;
};

struct PaletteObject : GdiObject {
    std::vector<PALETTEENTRY> entries;
};

// A logical font and its realisations at the scales contexts draw it in.
struct FontObject : GdiObject {
    int stockIndex = -1;
    LOGFONT logFont{};
    // Realisations at the scales contexts asked for lately, each with what
    // it was made for: device height and width and the system font's cell
    // (which may change during a run).
    struct Realization {
        int height = 0, width = 0, cellWidth = 0, cellHeight = 0;
        std::shared_ptr<const fonts::RealizedFont> font;
    };
    std::vector<Realization> realizations; // most recent first, a few at most
};

template <class T> constexpr handles::Kind KindOf();
template <> constexpr handles::Kind KindOf<PenObject>()
{
    return handles::Kind::Pen;
}
template <> constexpr handles::Kind KindOf<BrushObject>()
{
    return handles::Kind::Brush;
}
template <> constexpr handles::Kind KindOf<BitmapObject>()
{
    return handles::Kind::Bitmap;
}
template <> constexpr handles::Kind KindOf<RegionObject>()
{
    return handles::Kind::Region;
}
template <> constexpr handles::Kind KindOf<PaletteObject>()
{
    return handles::Kind::Palette;
}
template <> constexpr handles::Kind KindOf<FontObject>()
{
    return handles::Kind::Font;
}

// Registers a new object and returns its handle value, 0 when the handle
// space is exhausted (the object is then dropped).
WORD Register(std::unique_ptr<GdiObject> object, handles::Kind kind);
// Removes an object that no device context holds; false otherwise.
bool Destroy(WORD handle);

template <class T> T* Lookup(WORD handle)
{
    return static_cast<T*>(handles::Lookup(handle, KindOf<T>()));
}
template <class T, class H> T* Lookup(H handle)
{
    return Lookup<T>(handle.value());
}

// The brush a filling call draws with: a brush handle, or a system colour
// named by its index + 1 (as class backgrounds name them), which becomes the
// window manager's brush of that colour. `brush` is set to the brush used;
// null when it names no brush.
const BrushObject* LookupFillBrush(HBRUSH& brush);

// The stock objects, made on first use.
GdiObject* StockObject(int index);
BitmapObject* StockBitmap(); // the 1 x 1 monochrome bitmap of a new memory DC

// Limits on bitmap sizes, so that a bad size fails instead of exhausting memory.
constexpr int MaxBitmapSide = 32767;
constexpr long long MaxBitmapPixels = 64ll * 1024 * 1024;
bool BitmapSizeAllowed(long long width, long long height);

// A held reference from a device-context state to an object: copying the
// state holds the object again, dropping it releases it.
template <class T> class Held {
public:
    Held() = default;
    explicit Held(T* object) : m_object(object) { Hold(); }
    Held(const Held& other) : m_object(other.m_object) { Hold(); }
    Held& operator=(const Held& other)
    {
        if (this != &other) {
            T* previous = m_object;
            m_object = other.m_object;
            Hold();
            Release(previous);
        }
        return *this;
    }
    ~Held() { Release(m_object); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    void Hold()
    {
        if (m_object)
            ++m_object->selections;
    }
    static void Release(T* object)
    {
        if (object && --object->selections == 0)
            object->owner = nullptr;
    }
    T* m_object = nullptr;
};

} // namespace gdi
