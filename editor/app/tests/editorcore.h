// A drive C of the test's own holding a VELORA.INI of the test's choosing
// beside the test program (which is named as installed in C:\VELORA), and a
// scratch directory mapped as drive T.
#pragma once

#include "harness/drives.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"

#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "tessaro/tessaro.h"
#include "win/dos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Gives TESSARO the tree of floors and spaces the program asks for at its
// start; the list must outlive the model.
inline void UseFloorAndSpaceTree(std::vector<LONG>& treeCommands)
{
    const auto* vocabulary = keyvant::internal::LoadedVocabulary();
    treeCommands = {2, vocabulary->FindCommand("FLOOR")->index, vocabulary->FindCommand("SPACE")->index};
    INITVYNTREECOMMANDS(treeCommands.data());
}

// Loads the vocabulary `keys` into TESSARO with an empty model and the tree
// of floors and spaces; callers check with ASSERT_NO_FATAL_FAILURE.
inline void LoadEmptyModel(std::vector<LONG>& treeCommands,
                           const char* keys = "C:\\VELORA\\QENZ\\VYNKEYS.DEF")
{
    ASSERT_EQ(LOADVYNKEYFILE(keys, "VYNKEYS.DEF", nullptr), 1);
    ASSERT_EQ(TESSAROINITIALIZE(), 1);
    ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
    UseFloorAndSpaceTree(treeCommands);
}

} // namespace velora::testing
