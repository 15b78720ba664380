// The launch benchmark's floor: a program that does nothing, linked to the
// libraries VELORA.EXE loads on its way to its main window. Besides the marks
// every launch program takes (launchmarks.h), it notes when its main begins.
// Given "fonts", it first takes the metrics of the fonts a dialog shows (the
// system font and an 8-point sans serif), which opens the font engine and
// realises them, and notes when that is done.
#include "launchmarks.h"

#include "win/gdicalls.h"

#include <cstring>

namespace {

bool RealiseDialogFonts()
{
    HDC dc = CreateCompatibleDC(HDC{});
    TEXTMETRIC metrics{};
    bool realised = SelectObject(dc, GetStockObject(SYSTEM_FONT)) && GetTextMetrics(dc, &metrics);
    HFONT sans = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ before = SelectObject(dc, sans);
    realised = realised && before && GetTextMetrics(dc, &metrics);
    SelectObject(dc, before);
    DeleteObject(sans);
    DeleteDC(dc);
    return realised;
}

} // namespace

int main(int argc, char** argv)
{
    const long long started = launchmarks::Now();
    long long fonts = started;
    if (argc > 1 && std::strcmp(argv[1], "fonts") == 0) {
        if (!RealiseDialogFonts())
            return 1;
        fonts = launchmarks::Now();
    }
    launchmarks::Report(" main=" + std::to_string(started) + " fonts=" + std::to_string(fonts));
    return 0;
}
