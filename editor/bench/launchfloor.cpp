// The launch benchmark's floor: a program that does nothing, linked to the
// libraries VELORA.EXE loads on its way to its main window. It notes the
// monotonic clock when the loader has mapped it and its libraries, when the
// libraries' initialisers are done and when its main begins, and writes the
// times, the processor time the process has taken and how many shared
// objects it holds to the descriptor named by VELORA_LAUNCH_REPORT. Given "fonts", it first takes the metrics
// of the fonts a dialog shows (the system font and an 8-point sans serif),
// which opens the font engine and realises them, and notes when that is done.
#include "win/gdicalls.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <link.h>
#include <string>
#include <unistd.h>

namespace {

long long Now(clockid_t clock = CLOCK_MONOTONIC)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long long loaded = 0, initialised = 0;

void MarkLoaded(int, char**, char**)
{
    loaded = Now();
}

[[gnu::section(".preinit_array"), gnu::used]] void (*const markLoaded)(int, char**, char**) = MarkLoaded;

[[gnu::constructor(101)]] void MarkInitialised()
{
    initialised = Now();
}

int SharedObjects()
{
    int count = 0;
    ::dl_iterate_phdr([](dl_phdr_info*, size_t, void* counted) { return ++*static_cast<int*>(counted), 0; },
                      &count);
    return count;
}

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
    const long long started = Now();
    long long fonts = started;
    if (argc > 1 && std::strcmp(argv[1], "fonts") == 0) {
        if (!RealiseDialogFonts())
            return 1;
        fonts = Now();
    }
    const std::string line = "loaded=" + std::to_string(loaded) +
                             " initialised=" + std::to_string(initialised) +
                             " main=" + std::to_string(started) + " fonts=" + std::to_string(fonts) +
                             " cpu=" + std::to_string(Now(CLOCK_PROCESS_CPUTIME_ID)) +
                             " objects=" + std::to_string(SharedObjects()) + "\n";
    if (const char* descriptor = std::getenv("VELORA_LAUNCH_REPORT"))
        (void)!::write(std::atoi(descriptor), line.data(), line.size());
    return 0;
}
