// The picture controls' files: any bytes are taken as a bitmap or a
// placeable metafile only when everything their headers say fits in them;
// what is taken is drawn, so that a picture that passed the checks can be
// shown without reading outside its bytes.
#include "screens/picturereader.h"

#include "win/gdi.h"
#include "win/memory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

// Draws on a small memory surface of the screen.
template <class Draw> void OnSurface(Draw draw)
{
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP surface = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(dc, surface);
    draw(dc);
    SelectObject(dc, old);
    DeleteObject(surface);
    DeleteDC(dc);
    DeleteDC(screen);
}

void DrawBitmap(const DibPicture& picture)
{
    const BITMAPINFOHEADER& h = picture.header;
    std::size_t rowBytes = ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    if (h.biSize != 40 || h.biWidth < 1 || h.biHeight < 1 || h.biWidth > PictureSideLimit ||
        h.biHeight > PictureSideLimit || picture.colours.size() > PictureColourLimit ||
        picture.colours.size() != h.biClrUsed ||
        picture.bits.size() < rowBytes * static_cast<std::size_t>(h.biHeight))
        __builtin_trap();
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + picture.colours.size() * sizeof(RGBQUAD));
    std::memcpy(info.data(), &h, sizeof h);
    if (!picture.colours.empty())
        std::memcpy(info.data() + sizeof h, picture.colours.data(), picture.colours.size() * sizeof(RGBQUAD));
    const auto* bitmapInfo = reinterpret_cast<const BITMAPINFO*>(info.data());
    OnSurface([&](HDC dc) {
        SetDIBitsToDevice(dc, 0, 0, h.biWidth, h.biHeight, 0, 0, 0, static_cast<UINT>(h.biHeight),
                          picture.bits.data(), bitmapInfo, DIB_RGB_COLORS);
        StretchDIBits(dc, 0, 0, 7, 5, 0, 0, h.biWidth, h.biHeight, picture.bits.data(), bitmapInfo,
                      DIB_RGB_COLORS, SRCCOPY);
    });
}

void PlayMetafile(const PlaceableMetafile& picture)
{
    if (picture.bounds.right <= picture.bounds.left || picture.bounds.bottom <= picture.bounds.top)
        __builtin_trap();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(picture.metafile.size()));
    if (!block)
        return;
    std::memcpy(GlobalLock(block), picture.metafile.data(), picture.metafile.size());
    GlobalUnlock(block);
    HMETAFILE metafile = SetMetaFileBits(block);
    if (!metafile) {
        GlobalFree(block);
        return;
    }
    OnSurface([&](HDC dc) {
        SetMapMode(dc, MM_ISOTROPIC);
        SetWindowExt(dc, 16, 16);
        SetViewportExt(dc, 16, 16);
        PlayMetaFile(dc, metafile);
    });
    DeleteMetaFile(metafile);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const BYTE> bytes(data, size);
    if (auto bitmap = ReadDibPicture(bytes))
        DrawBitmap(*bitmap);
    if (auto metafile = ReadPlaceableMetafile(bytes))
        PlayMetafile(*metafile);
    return 0;
}
