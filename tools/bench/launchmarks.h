// What each of the launch benchmark's programs notes of its own start (its
// one source includes this): the monotonic clock when the loader has mapped
// the program and its libraries (before any library's initialisers run) and
// when the libraries' initialisers are done (the program's first
// constructor), and the report it writes to the descriptor named by
// VELORA_LAUNCH_REPORT: those times, the times it adds, the processor time
// the process has taken, how many shared objects it holds, its resident
// memory (kilobytes) and the page faults it has taken (each a first touch of
// a page, which a virtual machine may make costly). A program that ends once
// it has reported ends at once, or as a program ends (what it keeps for its
// next start written, the font cache among it) when VELORA_LAUNCH_END is set.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <link.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace launchmarks {

inline long long Now(clockid_t clock = CLOCK_MONOTONIC)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline long long loaded = 0, initialised = 0;

static void MarkLoaded(int, char**, char**)
{
    loaded = Now();
}
// Runs before the initialisers of every shared object the program needs.
[[gnu::section(".preinit_array"), gnu::used]] static void (*const markLoaded)(int, char**,
                                                                              char**) = MarkLoaded;

[[gnu::constructor(101)]] static void MarkInitialised()
{
    initialised = Now();
}

inline int SharedObjects()
{
    int count = 0;
    ::dl_iterate_phdr([](dl_phdr_info*, size_t, void* counted) { return ++*static_cast<int*>(counted), 0; },
                      &count);
    return count;
}

// The process's resident memory, in kilobytes (VmRSS of /proc/self/status);
// -1 when unknown.
inline long ResidentKilobytes()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long kilobytes = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            kilobytes = std::atol(line + 6);
            break;
        }
    std::fclose(status);
    return kilobytes;
}

// The page faults the process has taken that needed no reading (minor).
inline long MinorFaults()
{
    rusage usage{};
    return ::getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_minflt : -1;
}

// Writes the report; `times` are the program's own " name=nanoseconds".
inline void Report(const std::string& times)
{
    const std::string line =
        "loaded=" + std::to_string(loaded) + " initialised=" + std::to_string(initialised) + times +
        " cpu=" + std::to_string(Now(CLOCK_PROCESS_CPUTIME_ID)) +
        " objects=" + std::to_string(SharedObjects()) + " rss=" + std::to_string(ResidentKilobytes()) +
        " faults=" + std::to_string(MinorFaults()) + "\n";
    if (const char* descriptor = std::getenv("VELORA_LAUNCH_REPORT"))
        (void)!::write(std::atoi(descriptor), line.data(), line.size());
}

// Ends the program once it has reported.
[[noreturn]] inline void End()
{
    if (std::getenv("VELORA_LAUNCH_END"))
        std::exit(0);
    ::_exit(0);
}

} // namespace launchmarks
