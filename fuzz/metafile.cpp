// Metafile files: any bytes are refused or read, and a metafile that is read
// plays and enumerates record by record into a small bitmap.
#include "win/gdi.h"
#include "win/memory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

int CALLBACK EveryRecord(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM)
{
    PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 0xFFFF)
        return 0;
    HGLOBAL bits = GlobalAlloc(GHND, static_cast<DWORD>(size));
    if (!bits)
        return 0;
    std::memcpy(GlobalLock(bits), data, size);
    GlobalUnlock(bits);
    HMETAFILE metafile = SetMetaFileBits(bits);
    if (!metafile) {
        GlobalFree(bits); // refused: the bits stay the caller's
        return 0;
    }
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP surface = CreateCompatibleBitmap(screen, 32, 32);
    HGDIOBJ old = SelectObject(dc, surface);
    PlayMetaFile(dc, metafile);
    EnumMetaFile(dc, metafile, EveryRecord, 0);
    SelectObject(dc, old);
    DeleteObject(surface);
    DeleteDC(dc);
    DeleteDC(screen);
    DeleteMetaFile(metafile);
    return 0;
}
