// velora_large_fixture <host dir> <spaces>: writes the benchmarks' large
// model of <spaces> spaces (largeproject.h), its project, input and the
// results of its annual run, as the folder L<spaces> in <host dir>. The
// project names its input beside itself, so the folder may go below any
// drive's projects; the viewer's recent lists of the drive it was made on
// stay behind. The model is made on a drive C of its own, copied from the
// installation image. It prints the folder and how long the annual run
// took.
#include "largeproject.h"

#include "harness/drives.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const int spaces = argc == 3 ? std::atoi(argv[2]) : 0;
    if (spaces <= 0 || spaces % 20 != 0) {
        std::fprintf(stderr, "usage: velora_large_fixture <host dir> <spaces, a multiple of 20>\n");
        return 2;
    }
    harness::TestDrives drives;
    if (!AfxStartModules() || !largemodel::SaveLargeProject(drives.DriveC(), spaces)) {
        std::fprintf(stderr, "velora_large_fixture: the project of %d spaces was not made\n", spaces);
        return 1;
    }
    const std::string name = largemodel::ProjectName(spaces);
    std::error_code failed;
    const fs::path into = fs::path(argv[1]) / name;
    fs::create_directories(into, failed);
    if (!failed)
        fs::copy(fs::path(drives.DriveC()) / "BENCH" / name, into,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, failed);
    if (failed) {
        std::fprintf(stderr, "velora_large_fixture: %s: %s\n", into.c_str(), failed.message().c_str());
        return 1;
    }
    std::printf("%s\nannual run: %.0f ms\n", into.c_str(), largemodel::AnnualRunMilliseconds);
    return 0;
}
