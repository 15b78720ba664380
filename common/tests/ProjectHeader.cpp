// The header of a project file as both programs' lists read it: what a
// sound header gives, and why each kind of file that is no project file is
// refused, with the line where it shows.
#include "projectheader.h"

#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The section comment every project file begins with.
const std::string Section =
    std::string(79, ';') + "\r\n;; File Version, Project Title, Creation Date/Time\r\n\r\n";

struct Case {
    const char* what;
    std::string bytes;
    const char* why; // empty when sound
    int16_t version = 0;
    const char* title = "";
    int32_t creationTime = 0;
};

} // namespace

TEST(ProjectHeader, ASoundHeaderGivesItsFieldsAndAnyOtherFileSaysWhyAndWhere)
{
    const Case cases[] = {
        {"as written", Section + "       4,\r\n\"(Sample) Office Building\" ,1767225600,\r\n\r\n;;", "", 4,
         "(Sample) Office Building", 1767225600},
        {"line feeds alone, no comment", "5,\n\"T\",-3,", "", 5, "T", -3},
        {"a title past 40 characters, read back cut",
         "1,\n\"" + std::string(30, 'a') + std::string(15, 'b') + "\" ,0,\n", "", 1,
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaabbbbbbbbbb", 0},
        {"a title of an older file holding quotes and commas", "4,\n\"Say \"yes\", please\"   ,7,\n", "", 4,
         "Say \"yes\", please", 7},
        {"a comment line longer than the buffer", std::string(300, ';') + "\n2,\"T\" ,9,", "", 2, "T", 9},
        // A title written by hand, or by an editor that let a pasted tab
        // in: everything but the line's end is the title's.
        {"a title holding a tab and other control characters", "4,\r\n\"North\tWing\x01\x7F\" ,5,\r\n", "", 4,
         "North\tWing\x01\x7F", 5},
        {"a title holding an end-of-text mark, and more after it", "4,\r\n\"Ti\x1Atle\" ,5,\r\n\x1A", "", 4,
         "Ti\x1Atle", 5},
        {"a title holding a carriage return that ends no line", "4,\r\n\"Ti\rtle\" ,5,\r\n", "", 4, "Ti\rtle",
         5},
        {"a title of characters above 127", "4,\n\"Caf\xE9 \x80\xA0\xFF\" ,5,\n", "", 4,
         "Caf\xE9 \x80\xA0\xFF", 5},

        {"empty", "", "it is empty"},
        {"comments alone", Section, "it ends at line 3, before its version"},
        {"cut after the version", Section + "       4,\r\n", "it ends at line 4, before its title"},
        {"cut within the title", Section + "       4,\r\n\"(Sample) Offi",
         "it ends at line 5, within its title"},
        {"cut within the creation time", Section + "       4,\r\n\"(Sample) Office Building\" ,17672",
         "it ends at line 5, within its creation time"},
        {"a text of other words", "Notes on the office project\r\nThe windows face south.\r\n",
         "its version at line 1 is not a whole number"},
        {"a version without its comma", "4\r\n\"T\",5,\r\n", "its version at line 1 has no comma after it"},
        {"a version past 16 bits", "70000,\"T\",5,", "its version at line 1 is out of range"},
        {"a creation time past 32 bits", "4,\n\n\"T\",99999999999,",
         "its creation time at line 3 is out of range"},
        {"a creation time of letters", "4,\"T\",soon,", "its creation time at line 1 is not a whole number"},
        {"a title without quotes", "4,\nTitle,5,\n", "its title at line 2 is not in double quotes"},
        {"a title without its closing quote", "4,\n\"Title,5,\n6,\n",
         "its title at line 2 is not in double quotes"},
        {"a title followed by more", "4,\n\"Title\" more,5,\n",
         "its title at line 2 is not in double quotes"},
        {"a title broken by a line end", "4,\n\"Ti\r\ntle\",5,\n",
         "its title at line 2 is not in double quotes"},
        {"a title holding a NUL, which ends the text of its line",
         std::string("4,\n\"Ti") + '\0' + "tle\",5,\n6,\n", "its title at line 2 is not in double quotes"},
        {"a field after a long comment line", std::string(300, ';') + "\nx,",
         "its version at line 2 is not a whole number"},
    };
    harness::TemporaryDirectory scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = "Z:" + scratch.Write("CASE.VLP", c.bytes);
        ProjectHeaderVerdict verdict = ReadProjectHeader(path.c_str());
        EXPECT_EQ(std::string(verdict.why), c.why);
        EXPECT_EQ(verdict.sound, std::string(c.why).empty());
        if (!verdict.sound)
            continue;
        EXPECT_EQ(verdict.header.version, c.version);
        EXPECT_EQ(std::string(verdict.header.title), c.title);
        EXPECT_EQ(verdict.header.creationTime, c.creationTime);
    }
    EXPECT_EQ(std::string(ReadProjectHeader(("Z:" + scratch.File("NONE.VLP")).c_str()).why),
              "it cannot be opened");
}
