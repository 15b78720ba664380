// Escapes: the numbered requests a program makes of a device. The PDF
// printer answers the document escapes through its document calls; a
// metafile context records every escape as it was asked.
#include "metafile.h"
#include "printer.h"

#include "win/gdi.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace gdi;

namespace {

constexpr int PrinterEscapes[] = {NEWFRAME,          ABORTDOC,         NEXTBAND,    QUERYESCSUPPORT,
                                  SETABORTPROC,      STARTDOC,         ENDDOC,      GETPHYSPAGESIZE,
                                  GETPRINTINGOFFSET, GETSCALINGFACTOR, SETCOPYCOUNT};

void Answer(void* out, int x, int y)
{
    if (!out)
        return;
    POINT point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    std::memcpy(out, &point, sizeof point);
}

int PrinterEscape(HDC hdc, PrintJob& job, int escape, int count, LPCSTR in, void* out)
{
    switch (escape) {
    case NEWFRAME:
        return EndPage(hdc);
    case ABORTDOC:
        return AbortDoc(hdc);
    case NEXTBAND:
        return job.NextBand(hdc, static_cast<RECT*>(out));
    case SETABORTPROC:
        // The procedure itself is passed where the input bytes would be.
        return SetAbortProc(hdc, reinterpret_cast<ABORTPROC>(const_cast<char*>(in)));
    case STARTDOC: {
        std::string name =
            in ? std::string(in, strnlen(in, static_cast<std::size_t>(std::max(count, 0)))) : "";
        DOCINFO info{sizeof(DOCINFO), name.c_str(), nullptr};
        return StartDoc(hdc, &info);
    }
    case ENDDOC:
        return EndDoc(hdc);
    case GETPHYSPAGESIZE:
        Answer(out, job.Setup().WidthDots(), job.Setup().LengthDots());
        return 1;
    case GETPRINTINGOFFSET: // the whole paper is printable
    case GETSCALINGFACTOR:  // the page is printed at the context's resolution
        Answer(out, 0, 0);
        return 1;
    case SETCOPYCOUNT:
        if (out) {
            std::int16_t one = 1; // a PDF file holds one copy
            std::memcpy(out, &one, sizeof one);
        }
        return 1;
    default:
        return 0;
    }
}

} // namespace

int Escape(HDC hdc, int escape, int count, LPCSTR inData, void* outData)
{
    DeviceContext* dc = LookupDC(hdc);
    if (!dc)
        return 0;
    dc->Trace("Escape", escape, count);
    if (dc->metafile) {
        std::size_t size = inData ? static_cast<std::size_t>(std::clamp(count, 0, 0xFFFF)) : 0;
        dc->metafile->Escape(static_cast<WORD>(escape),
                             std::span<const BYTE>(reinterpret_cast<const BYTE*>(inData), size));
        return 1;
    }
    if (escape == QUERYESCSUPPORT) {
        if (!inData || count < 2)
            return 0;
        std::int16_t asked = 0;
        std::memcpy(&asked, inData, sizeof asked);
        if (asked == QUERYESCSUPPORT)
            return 1;
        return dc->printJob && std::ranges::find(PrinterEscapes, asked) != std::end(PrinterEscapes) ? 1 : 0;
    }
    if (!dc->printJob)
        return 0;
    return PrinterEscape(hdc, *dc->printJob, escape, count, inData, outData);
}
