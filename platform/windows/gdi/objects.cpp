#include "objects.h"

#include "win/gdiinternal.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace gdi {

namespace {

class Registry {
public:
    WORD Add(std::unique_ptr<GdiObject> object, handles::Kind kind)
    {
        WORD handle = handles::Allocate(kind, object.get());
        if (handle == 0)
            return 0;
        object->handle = handle;
        m_objects[handle] = std::move(object);
        return handle;
    }

    bool Remove(WORD handle)
    {
        auto it = m_objects.find(handle);
        if (it == m_objects.end())
            return false;
        if (it->second->stock)
            return true; // deleting a stock object is allowed and does nothing
        if (it->second->selections > 0)
            return false;
        handles::Free(handle);
        m_objects.erase(it);
        return true;
    }

private:
    std::unordered_map<WORD, std::unique_ptr<GdiObject>> m_objects;
};

Registry& TheRegistry()
{
    // Never destroyed: objects may be released from static destructors of other modules.
    static Registry* registry = new Registry;
    return *registry;
}

template <class T> T* MakeStock(handles::Kind kind, std::unique_ptr<T> object)
{
    object->stock = true;
    T* raw = object.get();
    TheRegistry().Add(std::move(object), kind);
    return raw;
}

std::unique_ptr<BrushObject> Brush(int style, COLORREF colour)
{
    auto brush = std::make_unique<BrushObject>();
    brush->style = style;
    brush->colour = colour;
    return brush;
}

std::unique_ptr<PenObject> Pen(int style, COLORREF colour)
{
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    pen->colour = colour;
    return pen;
}

// The stock fonts: the system font and its fixed-pitch twin follow the
// system font's cell (height 0); the ANSI fonts are the 8-point faces.
LOGFONT StockLogFont(int index)
{
    LOGFONT font{};
    font.lfWeight = FW_NORMAL;
    const char* face = "System";
    switch (index) {
    case ANSI_VAR_FONT:
        face = "MS Sans Serif";
        font.lfHeight = 13;
        font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        break;
    case ANSI_FIXED_FONT:
        face = "Courier New";
        font.lfHeight = 13;
        font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        break;
    case OEM_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        face = "Courier New";
        font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        font.lfCharSet = index == OEM_FIXED_FONT ? OEM_CHARSET : ANSI_CHARSET;
        break;
    default:
        // The system font is bold.
        font.lfWeight = FW_BOLD;
        font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        break;
    }
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

} // namespace

WORD Register(std::unique_ptr<GdiObject> object, handles::Kind kind)
{
    return TheRegistry().Add(std::move(object), kind);
}

bool Destroy(WORD handle)
{
    return TheRegistry().Remove(handle);
}

namespace {
internal::SystemColourBrushes systemColourBrushes = nullptr;
// The highest system colour index a brush value may name, plus one.
constexpr WORD SystemColourBrushLimit = 32;
} // namespace

const BrushObject* LookupFillBrush(HBRUSH& brush)
{
    WORD value = brush.value();
    if (value >= 1 && value < SystemColourBrushLimit) {
        brush = systemColourBrushes ? systemColourBrushes(value - 1) : HBRUSH();
        if (!brush)
            return nullptr;
    }
    return Lookup<BrushObject>(brush);
}

GdiObject* StockObject(int index)
{
    static const std::array<GdiObject*, 17> stock = [] {
        using handles::Kind;
        std::array<GdiObject*, 17> objects{};
        objects[WHITE_BRUSH] = MakeStock(Kind::Brush, Brush(BS_SOLID, RGB(255, 255, 255)));
        objects[LTGRAY_BRUSH] = MakeStock(Kind::Brush, Brush(BS_SOLID, RGB(192, 192, 192)));
        objects[GRAY_BRUSH] = MakeStock(Kind::Brush, Brush(BS_SOLID, RGB(128, 128, 128)));
        objects[DKGRAY_BRUSH] = MakeStock(Kind::Brush, Brush(BS_SOLID, RGB(64, 64, 64)));
        objects[BLACK_BRUSH] = MakeStock(Kind::Brush, Brush(BS_SOLID, RGB(0, 0, 0)));
        objects[NULL_BRUSH] = MakeStock(Kind::Brush, Brush(BS_NULL, 0));
        objects[WHITE_PEN] = MakeStock(Kind::Pen, Pen(PS_SOLID, RGB(255, 255, 255)));
        objects[BLACK_PEN] = MakeStock(Kind::Pen, Pen(PS_SOLID, RGB(0, 0, 0)));
        objects[NULL_PEN] = MakeStock(Kind::Pen, Pen(PS_NULL, 0));
        for (int font : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                         SYSTEM_FIXED_FONT}) {
            auto object = std::make_unique<FontObject>();
            object->stockIndex = font;
            object->logFont = StockLogFont(font);
            objects[font] = MakeStock(Kind::Font, std::move(object));
        }
        // The default palette: the 20 colours every palette device reserves.
        static constexpr BYTE colours[20][3] = {
            {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        auto palette = std::make_unique<PaletteObject>();
        for (const auto& c : colours)
            palette->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
        objects[DEFAULT_PALETTE] = MakeStock(Kind::Palette, std::move(palette));
        return objects;
    }();
    if (index < 0 || index >= static_cast<int>(stock.size()))
        return nullptr;
    return stock[index];
}

BitmapObject* StockBitmap()
{
    static BitmapObject* bitmap = [] {
        auto object = std::make_unique<BitmapObject>();
        object->surface = Surface(1, 1, true, internal::BlackPixel);
        object->bitsPerPixel = 1;
        return MakeStock(handles::Kind::Bitmap, std::move(object));
    }();
    return bitmap;
}

bool BitmapSizeAllowed(long long width, long long height)
{
    return width > 0 && height > 0 && width <= MaxBitmapSide && height <= MaxBitmapSide &&
           width * height <= MaxBitmapPixels;
}

} // namespace gdi

void gdi::internal::SetSystemColourBrushes(SystemColourBrushes brushes)
{
    systemColourBrushes = brushes;
}
