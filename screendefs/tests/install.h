// A scratch installation: a directory of its own for the library's files,
// and a PANORIX.INI of the test's own beside the module (on a drive C of its
// own) holding the values set, so the readers find their files there.
#pragma once

#include "harness/drives.h"
#include "harness/scratch.h"
#include "tables.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

namespace panorix::testing {

class ScratchInstall {
public:
    ScratchInstall()
    {
        Set("paths", "panorixPath", dir.Path() + "/");
        Set("paths", "qenzPath", dir.Path() + "/");
        Set("files", "vynkeyfile", "VYN.KEY");
        Set("files", "controlfile", "CONTROL.TXT");
        Set("files", "screenfile", "SCREENS.TXT");
        Set("files", "weatherfile", "WEATHER.TXT");
        Set("files", "screenbinfile", "SCREENS.BIN");
        Set("files", "unitsfile", "UNITS.TXT");
        Set("files", "unitsbinfile", "UNITS.BIN");
        Set("files", "symbolsfile", "SYMBOLS.TXT");
        Set("files", "symbolbinfile", "SYMBOLS.BIN");
        dir.Write("VYN.KEY", "keywords\n");
        RenewTables();
    }
    ~ScratchInstall() { DeleteTables(); }
    ScratchInstall(const ScratchInstall&) = delete;
    ScratchInstall& operator=(const ScratchInstall&) = delete;

    // Sets a value of PANORIX.INI.
    void Set(const std::string& section, const std::string& key, const std::string& value)
    {
        m_values[section][key] = value;
        WriteSettings();
    }
    // Leaves PANORIX.INI without a value.
    void ClearSettings()
    {
        m_values.clear();
        WriteSettings();
    }
    std::string Write(const std::string& name, const std::string& content)
    {
        return dir.Write(name, content);
    }
    // Moves a file's modification time by whole seconds.
    void Age(const std::string& name, int seconds)
    {
        auto path = std::filesystem::path(dir.File(name));
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) -
                                                   std::chrono::seconds(seconds));
    }
    std::filesystem::file_time_type TimeOf(const std::string& name)
    {
        return std::filesystem::last_write_time(dir.File(name));
    }
    void SetTime(const std::string& name, std::filesystem::file_time_type time)
    {
        std::filesystem::last_write_time(dir.File(name), time);
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(dir.File(name)); }

    harness::TestDrives drives{{}, harness::TestDrives::Image::Empty};
    harness::TemporaryDirectory dir;

private:
    // PANORIX.INI lies beside the module, which test programs are named as
    // installed in C:\VELORA.
    void WriteSettings() const
    {
        std::string text;
        for (const auto& [section, keys] : m_values) {
            text += "[" + section + "]\r\n";
            for (const auto& [key, value] : keys)
                text += key + "=" + value + "\r\n";
        }
        harness::WriteHostFile(drives.DriveC() + "/VELORA/PANORIX.INI", text);
    }

    std::map<std::string, std::map<std::string, std::string>> m_values;
};

} // namespace panorix::testing
