// A drive C of the test's own holding a VELORA.INI of the test's choosing
// beside the test program (which is named as installed in C:\VELORA), and a
// scratch directory mapped as drive T.
#pragma once

#include "harness/drives.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"

#include "win/dos.h"

#include <gtest/gtest.h>

#include <string>

namespace velora::testing {

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() { drives.Map('T', scratch.Path()); }
    ~SettingsTest() override
    {
        _chdrive(3);
        _chdir("C:\\");
    }

    std::string IniHostPath() const { return drives.DriveC() + "/VELORA/VELORA.INI"; }
    void WriteIni(const std::string& text) const { harness::WriteHostFile(IniHostPath(), text); }
    std::string IniText() const { return harness::ReadHostFile(IniHostPath()); }
    // The current drive and directory, "T:\SUB".
    static std::string Here()
    {
        char here[_MAX_PATH] = {};
        return _getcwd(here, sizeof here) ? here : "";
    }

    harness::TemporaryDirectory scratch;
    harness::TestDrives drives{{}, harness::TestDrives::Image::Empty};
};

} // namespace velora::testing
