// Icons: the system's five, icons made from bits and icons read from a
// module's resources, each kept as the two device-independent images the
// system draws through: the mask (one bit a pixel) and the image.
#include "win/icons.h"

#include "resources/loadedresource.h"

#include "win/exports.h"
#include "win/gdi.h"
#include "win/user.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

struct Icon {
    int width = 0, height = 0;
    std::vector<BYTE> imageInfo; // a BITMAPINFOHEADER of `height` rows and the colour table
    std::vector<BYTE> imageBits; // rows bottom up, each a whole number of 32-bit words
    std::vector<BYTE> maskBits;  // likewise, one bit a pixel: 1 keeps the screen
    bool loaded = true;          // system and resource icons live as long as the program
};

struct MonochromeInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
};

std::size_t Stride(int width, int bitCount)
{
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}

BITMAPINFOHEADER Header(int width, int height, int bitCount, DWORD colours)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = BI_RGB;
    header.biClrUsed = colours;
    return header;
}

void AppendHeader(std::vector<BYTE>& into, const BITMAPINFOHEADER& header)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(&header);
    into.insert(into.end(), bytes, bytes + sizeof header);
}

void AppendColour(std::vector<BYTE>& into, BYTE red, BYTE green, BYTE blue)
{
    into.insert(into.end(), {blue, green, red, 0});
}

// The icons handed out, by handle value.
std::unordered_map<WORD, std::unique_ptr<Icon>>& Icons()
{
    static auto* icons = new std::unordered_map<WORD, std::unique_ptr<Icon>>;
    return *icons;
}

Icon* Find(HICON handle)
{
    if (!handles::Lookup(handle.value(), handles::Kind::Icon))
        return nullptr;
    auto found = Icons().find(handle.value());
    return found != Icons().end() ? found->second.get() : nullptr;
}

HICON Keep(Icon icon)
{
    auto kept = std::make_unique<Icon>(std::move(icon));
    WORD value = handles::Allocate(handles::Kind::Icon, kept.get());
    if (!value)
        return HICON();
    Icons()[value] = std::move(kept);
    return HICON(value);
}

// --- The system's icons -------------------------------------------------

// The sixteen colours of the system palette, by their indexes.
enum Colour : signed char {
    Clear = -1, // the screen shows through
    Black = 0,
    DarkRed = 1,
    DarkGreen = 2,
    DarkYellow = 3,
    DarkBlue = 4,
    DarkMagenta = 5,
    DarkCyan = 6,
    LightGrey = 7,
    DarkGrey = 8,
    Red = 9,
    Green = 10,
    Yellow = 11,
    Blue = 12,
    Magenta = 13,
    Cyan = 14,
    White = 15,
};

constexpr BYTE SystemPalette[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

constexpr int SystemSize = 32;

// A 32 by 32 picture in the system's sixteen colours, drawn top down.
class Picture {
public:
    Picture() { m_pixels.fill(Clear); }

    void Set(int x, int y, Colour colour)
    {
        if (x >= 0 && x < SystemSize && y >= 0 && y < SystemSize)
            m_pixels[static_cast<std::size_t>(y * SystemSize + x)] = colour;
    }
    Colour At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y * SystemSize + x)]; }

    void Fill(int left, int top, int right, int bottom, Colour colour)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                Set(x, y, colour);
    }

    // A disc with a black outline: pixels whose centres lie within the radius.
    void Disc(Colour colour)
    {
        constexpr double Centre = 15.5, Outer = 15.2, Inner = 14.1;
        for (int y = 0; y < SystemSize; ++y) {
            for (int x = 0; x < SystemSize; ++x) {
                double dx = x - Centre, dy = y - Centre, distance = dx * dx + dy * dy;
                if (distance <= Inner * Inner)
                    Set(x, y, colour);
                else if (distance <= Outer * Outer)
                    Set(x, y, Black);
            }
        }
    }

    // Rows of a glyph ('#' drawn), each pixel `scaleX` by `scaleY`.
    void Glyph(int left, int top, std::initializer_list<std::string_view> rows, Colour colour, int scaleX,
               int scaleY)
    {
        int y = top;
        for (std::string_view row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (row[i] == '#')
                    Fill(left + static_cast<int>(i) * scaleX, y, left + (static_cast<int>(i) + 1) * scaleX,
                         y + scaleY, colour);
            }
            y += scaleY;
        }
    }

    // The icon: a 4-bit image in the system palette, clear pixels masked.
    Icon ToIcon() const
    {
        Icon icon;
        icon.width = icon.height = SystemSize;
        AppendHeader(icon.imageInfo, Header(SystemSize, SystemSize, 4, 16));
        for (const auto& rgb : SystemPalette)
            AppendColour(icon.imageInfo, rgb[0], rgb[1], rgb[2]);
        std::size_t imageStride = Stride(SystemSize, 4), maskStride = Stride(SystemSize, 1);
        icon.imageBits.assign(imageStride * SystemSize, 0);
        icon.maskBits.assign(maskStride * SystemSize, 0);
        for (int y = 0; y < SystemSize; ++y) {
            std::size_t row = static_cast<std::size_t>(SystemSize - 1 - y); // bottom up
            for (int x = 0; x < SystemSize; ++x) {
                Colour colour = At(x, y);
                auto column = static_cast<std::size_t>(x);
                if (colour == Clear) {
                    icon.maskBits[row * maskStride + column / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
                    continue;
                }
                int shift = (x % 2) ? 0 : 4;
                icon.imageBits[row * imageStride + column / 2] |= static_cast<BYTE>(colour << shift);
            }
        }
        return icon;
    }

private:
    std::array<Colour, SystemSize * SystemSize> m_pixels;
};

// A window: a black outline, a dark blue caption with its menu box, white inside.
Picture ApplicationPicture()
{
    Picture p;
    p.Fill(1, 3, 31, 29, Black);
    p.Fill(2, 4, 30, 28, White);
    p.Fill(2, 4, 30, 9, DarkBlue);
    p.Fill(2, 9, 30, 10, Black);
    p.Fill(3, 5, 8, 8, LightGrey);
    p.Fill(4, 6, 7, 7, White);
    return p;
}

// A stop sign: a red octagon rimmed in white, "STOP" across it.
Picture HandPicture()
{
    Picture p;
    // Inside the octagon shrunk by `inset` on every side, the cut corners included.
    auto inside = [](int x, int y, int inset) {
        constexpr int Cut = 9, Last = SystemSize - 1;
        return x >= inset && x <= Last - inset && y >= inset && y <= Last - inset && x + y >= Cut + inset &&
               (Last - x) + y >= Cut + inset && x + (Last - y) >= Cut + inset &&
               (Last - x) + (Last - y) >= Cut + inset;
    };
    for (int y = 0; y < SystemSize; ++y) {
        for (int x = 0; x < SystemSize; ++x) {
            if (inside(x, y, 3))
                p.Set(x, y, Red);
            else if (inside(x, y, 1))
                p.Set(x, y, White);
            else if (inside(x, y, 0))
                p.Set(x, y, Black);
        }
    }
    const std::initializer_list<std::string_view> letters[] = {
        {".####", "#....", "#....", ".###.", "....#", "....#", "####."}, // S
        {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}, // T
        {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, // O
        {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}, // P
    };
    int x = 5;
    for (const auto& letter : letters) {
        p.Glyph(x, 9, letter, White, 1, 2);
        x += 6;
    }
    return p;
}

Picture QuestionPicture()
{
    Picture p;
    p.Disc(Green);
    p.Glyph(9, 5,
            {".#####.", "##...##", "##...##", ".....##", "....##.", "...##..", "...##..", "...##..",
             ".......", "...##..", "...##.."},
            White, 2, 2);
    return p;
}

Picture ExclamationPicture()
{
    Picture p;
    p.Disc(Yellow);
    p.Glyph(12, 6, {".##.", "####", "####", "####", ".##.", ".##.", ".##.", "....", ".##.", ".##."}, Black, 2,
            2);
    return p;
}

Picture AsteriskPicture()
{
    Picture p;
    p.Disc(Blue);
    p.Glyph(10, 4, {"..##..", "..##..", "......", ".###..", "..##..", "..##..", "..##..", ".####."}, White, 2,
            3);
    return p;
}

HICON SystemIcon(WORD id)
{
    struct Known {
        WORD id;
        Picture (*draw)();
        HICON handle;
    };
    static Known known[] = {
        {32512, ApplicationPicture, HICON()}, {32513, HandPicture, HICON()},
        {32514, QuestionPicture, HICON()},    {32515, ExclamationPicture, HICON()},
        {32516, AsteriskPicture, HICON()},
    };
    for (Known& icon : known) {
        if (icon.id != id)
            continue;
        if (!Find(icon.handle))
            icon.handle = Keep(icon.draw().ToIcon());
        return icon.handle;
    }
    return HICON();
}

// --- Icons from bits and from resources -----------------------------------

// Rows of `rowBytes` each, top down, as bottom-up rows of DIB stride.
std::vector<BYTE> BottomUp(const BYTE* bits, int height, std::size_t rowBytes, std::size_t stride)
{
    std::vector<BYTE> out(stride * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + static_cast<std::size_t>(height - 1 - y) * stride,
                    bits + static_cast<std::size_t>(y) * rowBytes, std::min(rowBytes, stride));
    return out;
}

std::size_t DeviceRowBytes(int width, int bitCount)
{
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 15) / 16) * 2;
}

bool IsIconBitCount(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24 || bitCount == 32;
}

// A module's icon: the image its group offers for the screen, read once
// for the program's life as the loader read a module's icons. A handle
// value of a module since unloaded may name another resource now.
HICON ModuleIcon(HINSTANCE instance, LPCSTR name)
{
    user::LoadedResource group(instance, name, RT_GROUP_ICON);
    if (!group)
        return HICON();
    struct Loaded {
        HICON icon;
        const void* source; // the resource it was read from
    };
    static auto* loaded = new std::unordered_map<WORD, Loaded>; // by the group's handle
    const void* source = handles::Lookup(group.Handle().value(), handles::Kind::Resource);
    if (auto known = loaded->find(group.Handle().value());
        known != loaded->end() && known->second.source == source && Find(known->second.icon))
        return known->second.icon;
    std::optional<WORD> chosen = user::internal::PickIconImage(group.Bytes());
    if (!chosen)
        return HICON();
    user::LoadedResource image(resources::ModuleOfResource(group.Handle()), MAKEINTRESOURCE(*chosen),
                               RT_ICON);
    HICON icon = image ? user::internal::IconFromImage(image.Bytes()) : HICON();
    if (icon)
        (*loaded)[group.Handle().value()] = Loaded{icon, source};
    return icon;
}

} // namespace

HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    auto id = reinterpret_cast<std::uintptr_t>(name);
    if (!instance)
        return id <= 0xFFFF ? SystemIcon(static_cast<WORD>(id)) : HICON();
    return ModuleIcon(instance, name);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON handle)
{
    const Icon* icon = Find(handle);
    if (!icon || !dc)
        return FALSE;
    MonochromeInfo mask{Header(icon->width, icon->height, 1, 2), {{0, 0, 0, 0}, {255, 255, 255, 0}}};
    const auto* image = reinterpret_cast<const BITMAPINFO*>(icon->imageInfo.data());
    StretchDIBits(dc, x, y, icon->width, icon->height, 0, 0, icon->width, icon->height, icon->maskBits.data(),
                  reinterpret_cast<const BITMAPINFO*>(&mask), DIB_RGB_COLORS, SRCAND);
    StretchDIBits(dc, x, y, icon->width, icon->height, 0, 0, icon->width, icon->height,
                  icon->imageBits.data(), image, DIB_RGB_COLORS, SRCINVERT);
    return TRUE;
}

HICON CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPixel, const void* andBits,
                 const void* xorBits)
{
    return win::CallExport("USER", __func__, HICON(), [&] {
        if (width <= 0 || height <= 0 || width > 256 || height > 256 || !andBits || !xorBits)
            throw std::invalid_argument("no icon of that size or without bits");
        if (planes != 1 || (bitsPixel != 1 && bitsPixel != 24))
            throw std::invalid_argument("the image is neither black and white nor of 24 bits a pixel");
        Icon icon;
        icon.width = width;
        icon.height = height;
        icon.loaded = false;
        AppendHeader(icon.imageInfo, Header(width, height, bitsPixel, bitsPixel == 1 ? 2 : 0));
        if (bitsPixel == 1) {
            AppendColour(icon.imageInfo, 0, 0, 0);
            AppendColour(icon.imageInfo, 255, 255, 255);
        }
        icon.maskBits =
            BottomUp(static_cast<const BYTE*>(andBits), height, DeviceRowBytes(width, 1), Stride(width, 1));
        icon.imageBits = BottomUp(static_cast<const BYTE*>(xorBits), height, DeviceRowBytes(width, bitsPixel),
                                  Stride(width, bitsPixel));
        return Keep(std::move(icon));
    });
}

BOOL DestroyIcon(HICON handle)
{
    Icon* icon = Find(handle);
    if (!icon || icon->loaded)
        return FALSE;
    Icons().erase(handle.value());
    handles::Free(handle.value());
    return TRUE;
}

HICON user::internal::IconFromImage(std::span<const BYTE> image)
{
    BITMAPINFOHEADER header;
    if (image.size() < sizeof header)
        return HICON();
    std::memcpy(&header, image.data(), sizeof header);
    if (header.biSize < sizeof header || header.biSize > image.size() || header.biPlanes != 1 ||
        header.biCompression != BI_RGB || !IsIconBitCount(header.biBitCount))
        return HICON();
    int width = header.biWidth, height = header.biHeight / 2; // the image's rows, then the mask's
    if (width <= 0 || width > 256 || header.biHeight <= 0 || header.biHeight % 2 || height > 256)
        return HICON();
    std::size_t colours = 0;
    if (header.biBitCount <= 8) {
        colours = std::size_t{1} << header.biBitCount;
        if (header.biClrUsed)
            colours = std::min<std::size_t>(colours, header.biClrUsed);
    }
    std::size_t tableEnd = header.biSize + colours * sizeof(RGBQUAD);
    std::size_t imageBytes = Stride(width, header.biBitCount) * static_cast<std::size_t>(height);
    std::size_t maskBytes = Stride(width, 1) * static_cast<std::size_t>(height);
    if (image.size() < tableEnd + imageBytes + maskBytes)
        return HICON();
    Icon icon;
    icon.width = width;
    icon.height = height;
    AppendHeader(icon.imageInfo, Header(width, height, header.biBitCount, static_cast<DWORD>(colours)));
    icon.imageInfo.insert(icon.imageInfo.end(), image.begin() + static_cast<std::ptrdiff_t>(header.biSize),
                          image.begin() + static_cast<std::ptrdiff_t>(tableEnd));
    auto bits = image.begin() + static_cast<std::ptrdiff_t>(tableEnd);
    icon.imageBits.assign(bits, bits + static_cast<std::ptrdiff_t>(imageBytes));
    bits += static_cast<std::ptrdiff_t>(imageBytes);
    icon.maskBits.assign(bits, bits + static_cast<std::ptrdiff_t>(maskBytes));
    return Keep(std::move(icon));
}

std::optional<WORD> user::internal::PickIconImage(std::span<const BYTE> directory)
{
    // The directory: reserved, type (1 for icons) and count words, then
    // entries of width, height, colour count, reserved (a byte each),
    // planes and bit count (words), size in bytes (a long) and resource number.
    constexpr std::size_t HeaderSize = 6, EntrySize = 14;
    auto word = [&](std::size_t at) { return static_cast<WORD>(directory[at] | (directory[at + 1] << 8)); };
    if (directory.size() < HeaderSize || word(2) != 1)
        return std::nullopt;
    std::size_t count = word(4);
    if (directory.size() < HeaderSize + count * EntrySize)
        return std::nullopt;
    int wantedWidth = GetSystemMetrics(SM_CXICON), wantedHeight = GetSystemMetrics(SM_CYICON);
    std::optional<WORD> best;
    long bestScore = -1;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = HeaderSize + i * EntrySize;
        int width = directory[at] ? directory[at] : 256, height = directory[at + 1] ? directory[at + 1] : 256;
        int bits = word(at + 6) * std::max<int>(word(at + 4), 1);
        if (!bits && directory[at + 2])
            bits = directory[at + 2] >= 16 ? 4 : 1; // only the colour count was written
        long sizeScore =
            1000 - std::min(999, std::abs(width - wantedWidth) + std::abs(height - wantedHeight));
        long score = sizeScore * 100 + std::min(bits, 32);
        if (score > bestScore) {
            bestScore = score;
            best = word(at + 12);
        }
    }
    return best;
}
