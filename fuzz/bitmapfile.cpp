// Bitmap files: any bytes are read as a packed DIB or refused with a reason;
// a bitmap that is read can be drawn and turned into a device bitmap.
#include "win/gdi.h"
#include "win/gdiinternal.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    auto dib = gdi::internal::PackedDib::FromFileBytes(std::span<const BYTE>(data, size), &error);
    if (!dib) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP surface = CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = SelectObject(dc, surface);
    SetDIBitsToDevice(dc, 0, 0, 16, 16, 0, 0, 0, 16, dib->Bits(), dib->Info(), DIB_RGB_COLORS);
    StretchDIBits(dc, 0, 0, 7, 5, 0, 0, 16, 16, dib->Bits(), dib->Info(), DIB_RGB_COLORS, SRCCOPY);
    HBITMAP device =
        CreateDIBitmap(screen, &dib->Info()->bmiHeader, CBM_INIT, dib->Bits(), dib->Info(), DIB_RGB_COLORS);
    if (device)
        DeleteObject(device);
    SelectObject(dc, old);
    DeleteObject(surface);
    DeleteDC(dc);
    DeleteDC(screen);
    return 0;
}
