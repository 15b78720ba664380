// Fills a drive C (a host directory holding a copy of the installation
// image) with the report list's fixtures, so that the viewer can be started
// on them and looked at: lumira_reportdrive DRIVE_C
#include "reportdrive.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumira_reportdrive DRIVE_C\n");
        return 2;
    }
    try {
        reportdrive::Prepare(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumira_reportdrive: %s\n", error.what());
        return 1;
    }
    return 0;
}
