// A model written as an input file, read back and written again gives the
// same text: on the sample project, on a generated building of 5,000
// components, and on children that stand without a parent.
#include "GeneratedBuilding.h"
#include "ModelFixture.h"
#include "expriva/expriva.h"
#include "harness/harness.h"
#include "harness/scratch.h"
#include "panorix/panorix.h"

#include <gmock/gmock.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

namespace {

class WriteReadFixedPoint : public ModelFixture {
protected:
    std::string Folder() const { return "Z:" + scratch.Path() + "/"; }

    // Reads the file `name` of the scratch directory as a new model; the
    // number of errors.
    LONG Read(const std::string& name)
    {
        TESSAROINITFILEDIRINFO(Folder().c_str(), "C:\\VELORA\\QENZ\\", name.c_str());
        return READQENVYNINPUTFILE(0, 0, 0, 0);
    }
    // Writes the model as the file `name`; its text.
    std::string Write(const std::string& name)
    {
        EXPECT_EQ(WRITEVYNTOFILE((Folder() + name).c_str()), 1);
        return scratch.Read(name);
    }
    // Reads `text`, writes it, reads what was written and writes again:
    // both written texts.
    std::pair<std::string, std::string> RoundTrip(const std::string& text)
    {
        scratch.Write("ZERO.INP", text);
        EXPECT_EQ(Read("ZERO.INP"), 0) << scratch.Read("QENVYN.OUT");
        std::string once = Write("ONE.INP");
        EXPECT_EQ(Read("ONE.INP"), 0) << scratch.Read("QENVYN.OUT");
        return {once, Write("TWO.INP")};
    }

    // The 1-based line of `text` that begins with `start`, 0 when none.
    static int LineOf(const std::string& text, const std::string& start)
    {
        int line = 1;
        for (std::size_t at = 0; at < text.size(); ++line) {
            if (text.compare(at, start.size(), start) == 0)
                return line;
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
        return 0;
    }

    LONG ReferenceOf(const char* command, const std::string& name) const
    {
        qenvyn::CommandRecord record = Command(CommandIndex(command));
        for (LONG r = record.FirstReference(); r < record.FirstReference() + record.InstanceCount(); ++r) {
            qenvyn::SymbolRecord symbol(work + std::size_t(Reference(r).Symbol() - 1) * 64);
            if (qenvyn::TrimmedText(symbol.Name()) == name)
                return r;
        }
        return -1;
    }

    LONG Parent(const char* command, const std::string& name) const
    {
        LONG r = ReferenceOf(command, name);
        return r > 0 ? Reference(r).Parent() : -1;
    }

    // The name of a symbol, as indexes differ between two reads.
    static std::string SymbolName(LONG symbol)
    {
        char name[40] = "";
        VYNSYMBOLINDEXTONAME(symbol, name);
        return name;
    }

    // What the model holds of one component: its parent, whom it follows
    // and every value of its keywords, element by element, each with its
    // status.
    std::string Holds(const char* command, const std::string& name) const
    {
        const int c = CommandIndex(command);
        const LONG r = ReferenceOf(command, name);
        if (r <= 0)
            return name + " is missing";
        LONG parent = 0;
        VYNRETRIEVEDATA(c, 20000, &parent, r, -1, -1, 0, -1, -1, -1, -1, 0, 2);
        LONG leader = VYNGETSETLINKAGE(c, -1, r);
        std::string held = name + " under '" + (parent > 0 ? SymbolName(parent) : "") + "' like '" +
                           (leader > 0 ? SymbolName(Reference(leader).Symbol()) : "") + "'\n";
        const LONG first = GETFIRSTVYNKEYWORD(c, r);
        for (LONG k = first; k < first + GETNUMKEYWORDSFROMVYNCOMMAND(c); ++k) {
            const auto* keyword = vocabulary->KeywordAt(k);
            if (!keyword || keyword->Hidden())
                continue;
            auto word = [&](std::int32_t bits) {
                if (keyvant::internal::IsNumberType(keyword->dataType))
                    return std::to_string(std::bit_cast<float>(bits)) + "/" + std::to_string(bits);
                return "'" + SymbolName(bits) + "'";
            };
            held += keyword->name + " ";
            if (keyvant::internal::IsTextType(keyword->dataType)) {
                char text[160] = "";
                held += std::to_string(VYNRETRIEVEDATA(c, k, text, r, -1, -1, 0, -1, -1, -1, -1, 0, 2));
                held += std::string(" *") + text + "*";
            } else if (keyvant::internal::IsListType(keyword->dataType)) {
                held += std::to_string(GETVYNDATATYPE(c, k, 0, r, 0)) + " (";
                LONG n = VYNARRAYORLISTMAXORNUMDEFINED(c, k, r, 0, 0, -1, 0);
                for (LONG e = 0; e < n; ++e) {
                    std::int32_t bits = 0;
                    VYNRETRIEVEDATA(c, k, &bits, r, 0, static_cast<SHORT>(e), 0, -1, -1, -1, -1, 0, 2);
                    held += " " + word(bits);
                }
                held += " )";
            } else {
                for (int e = 0; e < std::max(keyword->valueLength, 1); ++e) {
                    std::int32_t bits = 0;
                    SHORT status =
                        VYNRETRIEVEDATA(c, k, &bits, r, static_cast<SHORT>(e), -1, 0, -1, -1, -1, -1, 0, 2);
                    held += " " + std::to_string(status) + ":" + (status ? word(bits) : "");
                }
            }
            held += "\n";
        }
        return held;
    }

    // Where a component stands: the U-name of its parent, "" for none.
    struct Standing {
        const char* command;
        const char* name;
        const char* parent;
    };
    void ExpectStanding(const std::vector<Standing>& standing, const std::string& file) const
    {
        for (const Standing& each : standing) {
            const int c = CommandIndex(each.command);
            const LONG r = ReferenceOf(each.command, each.name);
            LONG parent = 0;
            if (r > 0)
                VYNRETRIEVEDATA(c, 20000, &parent, r, -1, -1, 0, -1, -1, -1, -1, 0, 2);
            EXPECT_EQ(r > 0 ? (parent > 0 ? SymbolName(parent) : "") : "missing", each.parent)
                << each.name << " in\n"
                << file;
        }
    }

    harness::TemporaryDirectory scratch;
};

TEST_F(WriteReadFixedPoint, TheSampleProject)
{
    auto [once, twice] =
        RoundTrip(harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/data/PROJECTS/SAMPLE/SAMPLE.INP"));
    EXPECT_NE(once.find("\"Office glazing\" = GLASS-TYPE"), std::string::npos);
    EXPECT_EQ(once, twice);
}

// The sample is metric and stays metric once written; its layers are in
// millimetres, as the processor reads a metric model's thicknesses.
TEST_F(WriteReadFixedPoint, TheSampleProjectKeepsItsMetricUnits)
{
    auto [once, twice] =
        RoundTrip(harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/data/PROJECTS/SAMPLE/SAMPLE.INP"));
    EXPECT_EQ(once.substr(0, once.find('\n') + 1), "$UNITS METRIC\r\n");
    EXPECT_EQ(TESSAROINPUTMETRIC(), 1) << "read back from the written file";

    ASSERT_EQ(VYNRECALCGEOMETRY(), 0);
    const int construction = CommandIndex("CONSTRUCTION");
    const auto* response = static_cast<const std::byte*>(
        VYNGETAAPTRVIANSAVE(construction, 0, ReferenceOf("CONSTRUCTION", "Outer wall"), 0));
    ASSERT_NE(response, nullptr);
    // Brick, insulation, block and plasterboard: 100, 120, 100 and 12.5 mm.
    const double resistance = 0.1 / 0.77 + 0.12 / 0.035 + 0.1 / 0.19 + 0.0125 / 0.21;
    EXPECT_NEAR(qenvyn::LoadFloat(response), 1 / resistance, 1e-4);

    // A model in English units writes no units line and reads back English.
    ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
    std::string english = Write("NEW.INP");
    EXPECT_EQ(english.find("$UNITS"), std::string::npos);
    EXPECT_EQ(Read("NEW.INP"), 0);
    EXPECT_EQ(TESSAROINPUTMETRIC(), 0);
}

// With the library catalogue loaded, the door's construction, unchanged
// from the default library, is named but not written.
TEST_F(WriteReadFixedPoint, TheSampleProjectLeavesOutItsUnchangedDefaultLibraryComponents)
{
    harness::TestDrives drives;
    ASSERT_TRUE(INITLIBRARYDATA(1, 0));
    auto [once, twice] =
        RoundTrip(harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/data/PROJECTS/SAMPLE/SAMPLE.INP"));
    EXPECT_EQ(once.find("Door, steel insulated\" = "), std::string::npos);
    EXPECT_EQ(once, twice) << "read back from the default library by its name";
}

// An import adds to the model in the model's units: into an empty model a
// file brings its own, and a file in other units is not taken at all.
TEST_F(WriteReadFixedPoint, AnImportKeepsTheUnitsOfTheModel)
{
    auto import = [&](const char* name, const std::string& text) {
        scratch.Write(name, text);
        TESSAROINITFILEDIRINFO(Folder().c_str(), "C:\\VELORA\\QENZ\\", name);
        return IMPORTQENVYNINPUTFILE(0);
    };
    ASSERT_EQ(import("BOARD.INP", "$UNITS METRIC\n\"Board\" = MATERIAL\n   THICKNESS = 20\n   ..\n"), 0);
    EXPECT_EQ(TESSAROINPUTMETRIC(), 1);

    EXPECT_EQ(import("WOOL.INP", "\"Wool\" = MATERIAL\n   THICKNESS = 4\n   ..\n"), 1);
    EXPECT_NE(scratch.Read("QENVYN.OUT").find("The file is in English units and the model in metric units"),
              std::string::npos);
    EXPECT_EQ(TESSAROINPUTMETRIC(), 1);
    EXPECT_EQ(ReferenceOf("MATERIAL", "Wool"), -1);

    EXPECT_EQ(import("WOOL.INP", "$UNITS METRIC\n\"Wool\" = MATERIAL\n   THICKNESS = 100\n   ..\n"), 0);
    EXPECT_GT(ReferenceOf("MATERIAL", "Wool"), 0);
    EXPECT_GT(ReferenceOf("MATERIAL", "Board"), 0);
    EXPECT_EQ(TESSAROINPUTMETRIC(), 1);
}

TEST_F(WriteReadFixedPoint, AGeneratedBuildingOf5000Components)
{
    auto [once, twice] = RoundTrip(generated::Building(5000));
    EXPECT_EQ(Command(CommandIndex("WINDOW")).InstanceCount(), 4000);
    EXPECT_EQ(once, twice);
}

// Spaces and windows without a parent are written ahead of the components
// they could stand under, so that they are read back alone.
TEST_F(WriteReadFixedPoint, ChildrenWithoutAParentStayAlone)
{
    auto [once, twice] = RoundTrip("\"F\" = FLOOR\n   ..\n"
                                   "\"S\" = SPACE\n   ..\n"
                                   "\"W\" = EXTERIOR-WALL\n   LOCATION = FRONT\n   ..\n"
                                   "\"N\" = WINDOW\n   ..\n"
                                   "\"Sys\" = SYSTEM\n   ..\n"
                                   "\"Z\" = ZONE\n   ..\n"
                                   "\"Alone\" = WINDOW\n   ..\n"
                                   "\"Free space\" = SPACE\n   ..\n");
    EXPECT_EQ(once, twice);
    EXPECT_GT(Parent("SPACE", "S"), 0);
    EXPECT_GT(Parent("WINDOW", "N"), 0);
    EXPECT_EQ(Parent("WINDOW", "Alone"), 0);
    EXPECT_EQ(Parent("SPACE", "Free space"), 0);
}

// A window whose wall is missing from the file (it stands in a space whose
// walls are closed) is kept without a parent and listed with its line;
// written, it goes ahead of every wall and space, and is read back alone.
TEST_F(WriteReadFixedPoint, AWindowWhoseWallIsMissingIsListedAndStaysAlone)
{
    const std::string text = "\"F\" = FLOOR\n   ..\n"
                             "\"S\" = SPACE\n   ..\n"
                             "\"W\" = EXTERIOR-WALL\n   LOCATION = FRONT\n   ..\n"
                             "\"N\" = WINDOW\n   ..\n"
                             "\"S2\" = SPACE\n   ..\n"
                             "\"Lost\" = WINDOW\n   HEIGHT = 1.5\n   ..\n"
                             "\"W2\" = EXTERIOR-WALL\n   LOCATION = BACK\n   ..\n";
    scratch.Write("ZERO.INP", text);
    ASSERT_EQ(Read("ZERO.INP"), 1) << scratch.Read("QENVYN.OUT");
    EXPECT_THAT(scratch.Read("QENVYN.OUT"),
                ::testing::HasSubstr("Line " + std::to_string(LineOf(text, "\"Lost\"")) +
                                     ": The WINDOW \"Lost\" follows no component it may stand under: it is "
                                     "kept without a parent."));
    EXPECT_EQ(Parent("WINDOW", "Lost"), 0);
    EXPECT_GT(Parent("WINDOW", "N"), 0);

    const std::string once = Write("ONE.INP");
    EXPECT_EQ(Read("ONE.INP"), 0) << scratch.Read("QENVYN.OUT");
    EXPECT_EQ(Parent("WINDOW", "Lost"), 0) << once;
    EXPECT_GT(Parent("WINDOW", "N"), 0);
    EXPECT_GT(Parent("EXTERIOR-WALL", "W2"), 0);
    EXPECT_EQ(Write("TWO.INP"), once);
}

// A mistyped command word may have been meant for any component: the
// components open before it are closed, so that a window after a mistyped
// wall is not taken for the child of the wall before it. Those that lost
// the parent they would have had are kept alone and listed; the file
// written from the model reads back the same, with nothing listed.
TEST_F(WriteReadFixedPoint, AComponentAfterAnUnknownCommandIsListedAndStaysAlone)
{
    const std::string text = "\"F\" = FLOOR\n   ..\n"
                             "\"S\" = SPACE\n   ..\n"
                             "\"W\" = EXTERIOR-WALL\n   LOCATION = FRONT\n   ..\n"
                             "\"N\" = WINDOW\n   ..\n"
                             "\"X\" = EXTERIOR-WAL\n   LOCATION = BACK\n   ..\n"
                             "\"Y\" = WINDOW\n   HEIGHT = 1.5\n   ..\n"
                             "\"S2\" = SPACE\n   ..\n"
                             "\"W2\" = EXTERIOR-WALL\n   LOCATION = LEFT\n   ..\n"
                             "\"N2\" = WINDOW\n   ..\n"
                             "\"F2\" = FLOOR\n   ..\n"
                             "\"S3\" = SPACE\n   ..\n";
    const std::vector<Standing> standing = {{"WINDOW", "N", "W"},   {"WINDOW", "Y", ""},
                                            {"SPACE", "S2", ""},    {"EXTERIOR-WALL", "W2", "S2"},
                                            {"WINDOW", "N2", "W2"}, {"SPACE", "S3", "F2"}};
    scratch.Write("ZERO.INP", text);
    ASSERT_EQ(Read("ZERO.INP"), 3);
    const std::string listing = scratch.Read("QENVYN.OUT");
    const std::string unknown = std::to_string(LineOf(text, "\"X\""));
    for (const std::string& expected :
         {"Line " + unknown + ": Unknown command EXTERIOR-WAL.",
          "Line " + std::to_string(LineOf(text, "\"Y\"")) +
              ": The WINDOW \"Y\" follows the unknown command of line " + unknown +
              ": it is kept without a parent.",
          "Line " + std::to_string(LineOf(text, "\"S2\"")) +
              ": The SPACE \"S2\" follows the unknown command of line " + unknown +
              ": it is kept without a parent.",
          std::string("3 error(s). 2 of them notices only: their lines are read.")})
        EXPECT_THAT(listing, ::testing::HasSubstr(expected));
    ExpectStanding(standing, text);
    auto refused = reinterpret_cast<std::int32_t (*)() noexcept>(
        GetProcAddress(GetModuleHandle("QENVYN"), qenvyn::internal::RefusedLinesEntry));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused(), 3) << "the three lines of the unknown command's statement";

    const std::string once = Write("ONE.INP");
    EXPECT_EQ(Read("ONE.INP"), 0) << scratch.Read("QENVYN.OUT");
    EXPECT_EQ(refused(), 0);
    ExpectStanding(standing, once);
    EXPECT_EQ(Write("TWO.INP"), once);
}

// Components without a parent are written ahead of every component they
// could stand under even where the order writes each command after its
// parents, so that they are read back alone.
TEST_F(WriteReadFixedPoint, ChildrenWithoutAParentStayAloneWhateverTheOrder)
{
    harness::TestDrives drives;
    ASSERT_TRUE(harness::WriteHostFile(drives.DriveC() + "/VELORA/TESSARO.INI",
                                       "[CommandOrder]\nMaxCommand=8\nCommand1=FLOOR\nCommand2=SPACE\n"
                                       "Command3=EXTERIOR-WALL\nCommand4=INTERIOR-WALL\nCommand5=WINDOW\n"
                                       "Command6=DOOR\nCommand7=SYSTEM\nCommand8=ZONE\n"
                                       "[Children]\nMaxChild=6\nChild1=SPACE\nChild2=EXTERIOR-WALL\n"
                                       "Child3=INTERIOR-WALL\nChild4=WINDOW\nChild5=DOOR\nChild6=ZONE\n"
                                       "[Parent-Child]\ndefault=NONE\nFLOOR=SPACE\n"
                                       "SPACE=EXTERIOR-WALL,INTERIOR-WALL\nEXTERIOR-WALL=WINDOW,DOOR\n"
                                       "INTERIOR-WALL=WINDOW,DOOR\nSYSTEM=ZONE\n"));
    auto [once, twice] = RoundTrip("\"Alone\" = WINDOW\n   ..\n"
                                   "\"Free wall\" = EXTERIOR-WALL\n   ..\n"
                                   "\"Free window\" = WINDOW\n   ..\n"
                                   "\"Free door\" = DOOR\n   ..\n"
                                   "\"Free space\" = SPACE\n   ..\n"
                                   "\"Free zone\" = ZONE\n   ..\n"
                                   "\"F\" = FLOOR\n   ..\n"
                                   "\"S\" = SPACE\n   ..\n"
                                   "\"W\" = EXTERIOR-WALL\n   LOCATION = FRONT\n   ..\n"
                                   "\"N\" = WINDOW\n   ..\n"
                                   "\"I\" = INTERIOR-WALL\n   ..\n"
                                   "\"Sys\" = SYSTEM\n   ..\n"
                                   "\"Z\" = ZONE\n   ..\n");
    EXPECT_EQ(once, twice);
    ExpectStanding({{"WINDOW", "Alone", ""},
                    {"EXTERIOR-WALL", "Free wall", ""},
                    {"WINDOW", "Free window", "Free wall"},
                    {"DOOR", "Free door", "Free wall"},
                    {"SPACE", "Free space", ""},
                    {"ZONE", "Free zone", ""},
                    {"SPACE", "S", "F"},
                    {"EXTERIOR-WALL", "W", "S"},
                    {"WINDOW", "N", "W"},
                    {"INTERIOR-WALL", "I", "S"},
                    {"ZONE", "Z", "Sys"}},
                   once);
}

// A zone stands under the system open above it; one written before any
// system has none, and the writer puts it there again.
TEST_F(WriteReadFixedPoint, AZoneWithoutASystemStaysAlone)
{
    auto [once, twice] = RoundTrip("\"Free zone\" = ZONE\n   ..\n"
                                   "\"Sys\" = SYSTEM\n   ..\n"
                                   "\"Z\" = ZONE\n   ..\n");
    EXPECT_EQ(once, twice);
    EXPECT_GT(Parent("ZONE", "Z"), 0);
    EXPECT_EQ(Parent("ZONE", "Free zone"), 0);
}

// What is saved is what the model holds: a model read from a file and
// edited, written, and read again holds every value, parent and linkage it
// held before the write.
TEST_F(WriteReadFixedPoint, WhatIsWrittenIsWhatTheModelHolds)
{
    struct Component {
        const char* command;
        const char* name;
    };
    struct Case {
        const char* what;
        std::string text;
        std::function<void()> edit;
        std::vector<Component> components;
    };
    const int space = CommandIndex("SPACE");
    auto number = [&](const char* name, const char* keyword, float value) {
        EXPECT_GT(Set(space, KeywordIndex("SPACE", keyword), &value, ReferenceOf("SPACE", name), 0), 0)
            << keyword;
    };
    auto expression = [&](const char* name, const char* keyword, const std::string& text) {
        EXPECT_GT(Set(space, KeywordIndex("SPACE", keyword), text.c_str(), ReferenceOf("SPACE", name), 6, -1,
                      static_cast<LONG>(text.size())),
                  0)
            << keyword;
    };
    const std::string leaderAndFollowers = "\"Office\" = SPACE\n   HEIGHT = 3.2\n   WIDTH = 5\n   ..\n"
                                           "\"Copy\" = SPACE\n   LIKE = \"Office\"\n   DEPTH = 7\n   ..\n"
                                           "\"Copy of copy\" = SPACE\n   LIKE = \"Copy\"\n   ..\n";
    const std::vector<Component> followers = {
        {"SPACE", "Office"}, {"SPACE", "Copy"}, {"SPACE", "Copy of copy"}};
    const Case cases[] = {
        {"a leader's values edited", leaderAndFollowers,
         [&] {
             number("Office", "HEIGHT", 4.0f);
             number("Office", "DEPTH", 9.0f); // the copy keeps its own
             number("Office", "X", 2.5f);
             expression("Office", "Z", "1 + 2");
         },
         followers},
        {"a leader's value put back to its default", leaderAndFollowers,
         [&] { number("Office", "WIDTH", qenvyn::ValueRequired); }, followers},
        {"a leader's edit rolled back", leaderAndFollowers,
         [&] {
             VYNEXPRESETMODSTRUCT();
             number("Office", "HEIGHT", 4.0f);
             VYNEXPINSTALLVALUES(0);
         },
         followers},
        {"a follower's own value", leaderAndFollowers, [&] { number("Copy", "HEIGHT", 2.0f); }, followers},
        {"a leader's list edited",
         "\"Test brick\" = MATERIAL\n   ..\n"
         "\"Outer\" = LAYERS\n   MATERIAL = ( \"Test brick\", \"Test brick\" )\n   THICKNESS = ( 0.1, 0.2 "
         ")\n   ..\n"
         "\"Inner\" = LAYERS\n   LIKE = \"Outer\"\n   ..\n",
         [&] {
             float thickness = 0.3f;
             EXPECT_GT(Set(CommandIndex("LAYERS"), KeywordIndex("LAYERS", "THICKNESS"), &thickness,
                           ReferenceOf("LAYERS", "Outer"), 0, 2),
                       0);
         },
         {{"LAYERS", "Outer"}, {"LAYERS", "Inner"}}},
        {"numbers typed with seven and more digits",
         "\"Office\" = SPACE\n   X = 1234567\n   Y = 0.1\n   Z = -16777215\n   WIDTH = 3.1415927\n"
         "   DEPTH = 1.0000001\n   AREA = 1.17549435e-38\n   ..\n",
         nullptr,
         {{"SPACE", "Office"}}},
        {"a list whose last element is empty",
         "\"Site\" = SITE-PARAMETERS-VL\n   GROUND-T = ( 5, 8, )\n   ..\n",
         nullptr,
         {{"SITE-PARAMETERS", "Site"}}},
        {"a window and a door without a parent",
         "\"Alone\" = WINDOW\n   ..\n\"Free door\" = DOOR\n   ..\n\"F\" = FLOOR\n   ..\n\"S\" = SPACE\n   "
         "..\n"
         "\"W\" = EXTERIOR-WALL\n   ..\n\"N\" = WINDOW\n   ..\n\"I\" = INTERIOR-WALL\n   ..\n",
         nullptr,
         {{"WINDOW", "Alone"}, {"DOOR", "Free door"}, {"WINDOW", "N"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch.Write("ZERO.INP", c.text);
        // Read as the editor reads a project: its expressions evaluated.
        ASSERT_EQ(Read("ZERO.INP"), 0) << scratch.Read("QENVYN.OUT");
        TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0);
        if (c.edit)
            c.edit();
        std::string before;
        for (const Component& component : c.components)
            before += Holds(component.command, component.name);
        std::string written = Write("ONE.INP");
        ASSERT_EQ(Read("ONE.INP"), 0) << scratch.Read("QENVYN.OUT");
        TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0);
        std::string after;
        for (const Component& component : c.components)
            after += Holds(component.command, component.name);
        EXPECT_EQ(before, after) << written;
    }
}

} // namespace
