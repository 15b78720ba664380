// A small VYN vocabulary for the parsers' tests: three commands, one with
// two keyword sets, a symbol list and a pseudo-keyword.
//
// Keyword indexes: SITE 1 LATITUDE, 2 NAMES; SPACE 3 AREA, 4 SHAPE;
// DAY 5 TYPE, 6 VALUES (set 1), 7 TYPE, 8 HI (set 2).
#pragma once

#include "install.h"
#include "keyvant/keyvant.h"

#include <gtest/gtest.h>

namespace panorix::testing {

inline constexpr const char* FixtureVocabulary = R"(; parser fixture
SYMBOL-TYPE 100 YES-NO
SYMBOL YES 1
SYMBOL NO  2
SYMBOL-TYPE 101 DAY-TYPE
SYMBOL PROFILE 1
SYMBOL RESET   2
PSEUDO 20004 ANY 1
COMMAND 1 SITE sym=1
KEYWORD LATITUDE 1 units=7
KEYWORD NAMES 4 len=20 count=3
COMMAND 2 SPACE sym=2 limit=100
KEYWORD AREA 1 units=5
KEYWORD SHAPE 2 sym=YES-NO
COMMAND 3 DAY sym=3
SET 1
KEYWORD TYPE 2 sym=DAY-TYPE
KEYWORD VALUES 1 count=24
SET 2
KEYWORD TYPE 2 sym=DAY-TYPE
KEYWORD HI 1
)";

// Writes the vocabulary as the install's keyword file and loads it.
inline void LoadFixtureVocabulary(ScratchInstall& install)
{
    std::string path = install.Write("VYN.KEY", FixtureVocabulary);
    ASSERT_EQ(LOADVYNKEYFILE(path.c_str(), "VYN.KEY", nullptr), 1);
}

} // namespace panorix::testing
