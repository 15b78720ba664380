// A scratch installation: a directory of its own, and the values of
// PANORIX.INI answered from a table, so the readers find their files there.
#pragma once

#include "fixtures.h"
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
        previous_ = SetProfileSource([this](const std::string& section, const std::string& key) {
            auto it = values.find(section + "/" + key);
            return it == values.end() ? std::string() : it->second;
        });
        Set("paths", "panorixPath", dir.Directory());
        Set("paths", "qenzPath", dir.Directory());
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
    ~ScratchInstall()
    {
        DeleteTables();
        SetProfileSource(std::move(previous_));
    }
    ScratchInstall(const ScratchInstall&) = delete;
    ScratchInstall& operator=(const ScratchInstall&) = delete;

    void Set(const std::string& section, const std::string& key, const std::string& value)
    {
        values[section + "/" + key] = value;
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

    ScratchDirectory dir;
    std::map<std::string, std::string> values;

private:
    ProfileSource previous_;
};

} // namespace panorix::testing
