// Strings, bitmaps, cursors and dialogs from a module's resources.
#include "win/userresources.h"

#include "menus/menus.h"
#include "resources/loadedresource.h"

#include "win/dialogcalls.h"
#include "win/gdicalls.h"
#include "win/gdidefs.h"
#include "win/memory.h"
#include "win/usercalls.h"
#include "win/userinput.h"
#include "win/userinternal.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace user {

namespace {

WORD WordAt(std::span<const BYTE> bytes, std::size_t at)
{
    return static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8));
}

// A cursor of a module: its hot spot and image, kept for the program's life
// as the loader kept a module's cursors.
struct ModuleCursor {
    internal::CursorPicture picture;
    HCURSOR handle;
    const void* source = nullptr; // the resource it was made from
};

DWORD DwordAt(std::span<const BYTE> bytes, std::size_t at)
{
    return WordAt(bytes, at) | (static_cast<DWORD>(WordAt(bytes, at + 2)) << 16);
}

// The masks of a cursor image (a bitmap header whose height counts both
// masks, its colour table, the XOR image and the AND mask, rows from the
// bottom up), as rows from the top; an XOR pixel is set where its colour is
// light. False when the image is shorter than its header says.
bool ReadCursorMasks(std::span<const BYTE> image, internal::CursorPicture& picture)
{
    if (image.size() < 40)
        return false;
    DWORD headerSize = DwordAt(image, 0);
    auto width = static_cast<std::int32_t>(DwordAt(image, 4));
    auto height = static_cast<std::int32_t>(DwordAt(image, 8)) / 2;
    WORD bitCount = WordAt(image, 14);
    if (headerSize < 40 || width <= 0 || height <= 0 || width > 256 || height > 256 ||
        (bitCount != 1 && bitCount != 4 && bitCount != 8))
        return false;
    DWORD colours = DwordAt(image, 32);
    if (colours == 0 || colours > (1u << bitCount))
        colours = 1u << bitCount;
    std::size_t table = headerSize;
    std::size_t xorStride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    std::size_t andStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    std::size_t xorAt = table + colours * 4;
    std::size_t andAt = xorAt + xorStride * height;
    if (image.size() < andAt + andStride * height)
        return false;
    picture.width = width;
    picture.height = height;
    std::size_t stride = (static_cast<std::size_t>(width) + 7) / 8;
    picture.andMask.assign(stride * height, 0);
    picture.xorMask.assign(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        std::size_t xorRow = xorAt + xorStride * (height - 1 - y);
        std::size_t andRow = andAt + andStride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::size_t bitAt = static_cast<std::size_t>(x) * bitCount;
            unsigned index =
                (image[xorRow + bitAt / 8] >> (8 - bitCount - bitAt % 8)) & ((1u << bitCount) - 1);
            bool light = false;
            if (index < colours) {
                std::size_t rgb = table + index * 4;
                light = image[rgb] + image[rgb + 1] + image[rgb + 2] >= 3 * 128;
            }
            BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
            if (light)
                picture.xorMask[stride * y + x / 8] |= bit;
            if (image[andRow + x / 8] & bit)
                picture.andMask[stride * y + x / 8] |= bit;
        }
    }
    return true;
}

std::map<WORD, std::unique_ptr<ModuleCursor>>& ModuleCursors()
{
    static auto* cursors = new std::map<WORD, std::unique_ptr<ModuleCursor>>;
    return *cursors;
}

} // namespace

namespace internal {

HCURSOR LoadModuleCursor(HINSTANCE instance, LPCSTR name)
{
    LoadedResource group(instance, name, RT_GROUP_CURSOR);
    std::span<const BYTE> directory = group.Bytes();
    constexpr std::size_t Header = 6, EntrySize = 14;
    if (!group || directory.size() < Header + EntrySize)
        return HCURSOR();
    // A module's cursor is made once; a handle value of a module since
    // unloaded may name another resource now.
    auto& cursors = ModuleCursors();
    const void* source = handles::Lookup(group.Handle().value(), handles::Kind::Resource);
    if (auto known = cursors.find(group.Handle().value()); known != cursors.end()) {
        if (known->second->source == source)
            return known->second->handle;
        handles::Free(known->second->handle.value());
        cursors.erase(known);
    }
    // The image of the system's cursor size, else the first.
    std::size_t count = std::min<std::size_t>(WordAt(directory, 4), (directory.size() - Header) / EntrySize);
    std::size_t chosen = Header;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t entry = Header + i * EntrySize;
        if (WordAt(directory, entry) == GetSystemMetrics(SM_CXCURSOR)) {
            chosen = entry;
            break;
        }
    }
    WORD imageId = WordAt(directory, chosen + 12);
    LoadedResource image(resources::ModuleOfResource(group.Handle()), MAKEINTRESOURCE(imageId), RT_CURSOR);
    std::span<const BYTE> bytes = image.Bytes();
    if (!image || bytes.size() < 4)
        return HCURSOR();
    auto cursor = std::make_unique<ModuleCursor>();
    cursor->picture.hotX = WordAt(bytes, 0);
    cursor->picture.hotY = WordAt(bytes, 2);
    if (!ReadCursorMasks(bytes.subspan(4), cursor->picture))
        return HCURSOR();
    WORD value = handles::Allocate(handles::Kind::Cursor, cursor.get());
    if (!value)
        return HCURSOR();
    cursor->handle = HCURSOR(value);
    cursor->source = source;
    return cursors.emplace(group.Handle().value(), std::move(cursor)).first->second->handle;
}

std::optional<CursorPicture> ModuleCursorPicture(HCURSOR cursor)
{
    if (!cursor)
        return std::nullopt;
    for (const auto& [group, known] : ModuleCursors()) {
        if (known->handle == cursor)
            return known->picture;
    }
    return std::nullopt;
}

} // namespace internal

} // namespace user

namespace user {
namespace {

// String `id` of the module's own table: its bytes, or nothing.
std::optional<std::string> StringOf(HINSTANCE instance, UINT id, bool ownOnly)
{
    // Strings are kept sixteen to a resource, each behind its length.
    LoadedResource block(instance, MAKEINTRESOURCE(static_cast<WORD>((id >> 4) + 1)), RT_STRING);
    if (!block || (ownOnly && resources::ModuleOfResource(block.Handle()) != instance))
        return std::nullopt;
    std::span<const BYTE> bytes = block.Bytes();
    std::size_t at = 0;
    for (UINT index = 0; index < (id & 15) && at < bytes.size(); ++index)
        at += 1 + bytes[at];
    if (at >= bytes.size() || bytes[at] == 0)
        return std::nullopt;
    std::size_t length = std::min<std::size_t>(bytes[at], bytes.size() - at - 1);
    return std::string(reinterpret_cast<const char*>(bytes.data() + at + 1), length);
}

} // namespace
} // namespace user

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    // A string missing from the module's table may be the library's: the
    // search goes string by string, not table by table.
    std::optional<std::string> text = user::StringOf(instance, id, true);
    if (HINSTANCE library = resources::LibraryModule(); !text && library && library != instance)
        text = user::StringOf(library, id, true);
    if (!text)
        return 0;
    std::size_t length = std::min<std::size_t>(text->size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text->data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name)
{
    if (!instance) {
        win::SayUnfinished("USER", "LoadBitmap", "the system's predefined bitmaps are not there");
        return HBITMAP();
    }
    user::LoadedResource resource(instance, name, RT_BITMAP);
    std::span<const BYTE> bytes = resource.Bytes();
    if (!resource || bytes.size() < sizeof(BITMAPINFOHEADER))
        return HBITMAP();
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.biSize != sizeof(BITMAPINFOHEADER))
        return HBITMAP();
    DWORD colors = header.biClrUsed ? header.biClrUsed : header.biBitCount <= 8 ? 1u << header.biBitCount : 0;
    std::size_t bitsOffset = header.biSize + colors * sizeof(RGBQUAD);
    if (bitsOffset > bytes.size())
        return HBITMAP();
    // The header and colours are copied out so they are read aligned.
    std::vector<BYTE> info(bitsOffset + sizeof(RGBQUAD));
    std::memcpy(info.data(), bytes.data(), bitsOffset);
    HDC screen = GetDC(HWND());
    HBITMAP bitmap = CreateDIBitmap(screen, &header, CBM_INIT, bytes.data() + bitsOffset,
                                    reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    ReleaseDC(HWND(), screen);
    return bitmap;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name)
{
    user::LoadedResource resource(instance, name, RT_MENU);
    if (!resource)
        return HMENU();
    return user::MenuFromTemplate(resource.Bytes().data(), resource.Bytes().size());
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure)
{
    return CreateDialogParam(instance, name, owner, procedure, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure, LPARAM param)
{
    user::LoadedResource resource(instance, name, RT_DIALOG);
    if (!resource)
        return HWND();
    return CreateDialogIndirectParam(instance, resource.Bytes().data(), owner, procedure, param);
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure)
{
    return DialogBoxParam(instance, name, owner, procedure, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure, LPARAM param)
{
    user::LoadedResource resource(instance, name, RT_DIALOG);
    if (!resource)
        return -1;
    return DialogBoxIndirectParam(instance, resource.Block(), owner, procedure, param);
}
