// What the targets that read the viewer's files share: a drive C with only
// the viewer's settings (LUMIRA.INI naming drive T for the filter files and
// the loads catalogue), a drive T for the input (in memory where the host
// has a memory file system: writing the input is then no longer most of a
// run's time) and the viewer's
// application object, made but not started: its settings, printer and
// results-file table are what the readers ask of it. No handler answers
// message boxes: each is written to standard error and takes its default
// button at once, as a box made and laid out for every refused input would
// take most of a run's time.
#pragma once

#include "shell/lumiraapp.h"

#include "harness/drives.h"
#include "harness/scratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

struct Viewer {
    Viewer()
        : drives({}, harness::TestDrives::Image::Empty),
          driveT(std::filesystem::is_directory("/dev/shm")
                     ? harness::MakeProcessDirectory("/dev/shm/velora-fuzz")
                     : scratch.Path())
    {
        if (!AfxStartModules())
            std::abort();
        drives.Map('T', driveT);
        const std::string settings = "[paths]\r\n"
                                     "ReportPath=T:\\\r\n"
                                     "ProjectPath=T:\\\r\n"
                                     "filterPath=T:\\\r\n"
                                     "[defaultExtensions]\r\n"
                                     "filterExt=.flt\r\n"
                                     "[files]\r\n"
                                     "loadsNonHourlyFile=T:\\IN.LST\r\n"
                                     "systemsNonHourlyFile=T:\\NONE.LST\r\n"
                                     "economicsNonHourlyFile=T:\\NONE.LST\r\n";
        if (!harness::WriteHostFile(drives.DriveC() + "/VELORA/LUMIRA.INI", settings))
            std::abort();
        app = new CLumiraApp;
    }

    // An input begins: the file `name` on drive T holds the bytes.
    void Begin(const char* name, std::string_view bytes) { harness::WriteHostFile(File(name), bytes); }
    // The host path of a file on drive T.
    std::string File(const char* name) const { return driveT + "/" + name; }
    // As Begin, for a target whose first byte chooses how the file is read:
    // the file is the bytes after it.
    void BeginChosen(const char* name, const std::uint8_t* data, std::size_t size)
    {
        Begin(name, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    }

    harness::TestDrives drives;
    harness::TemporaryDirectory scratch;
    std::string driveT; // the next process to make one removes it
    CLumiraApp* app = nullptr;
};

// The one viewer of a target's process, made on first use (the fuzzer's
// initialisation, before the first input) and kept to its end.
inline Viewer& TheViewer()
{
    static Viewer* viewer = new Viewer;
    return *viewer;
}

} // namespace fuzz
