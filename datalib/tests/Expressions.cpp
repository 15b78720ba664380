// Values given by expressions, stored through VYNSETDATA and evaluated by
// the evaluator: texts read back, faults at their characters, dependants
// following parameters and other components, cycles, copies and defaults.
#include "ModelFixture.h"
#include "expriva/records.h"
#include "harness/drives.h"
#include "win/filesystem.h"

#include <bit>
#include <fstream>
#include <sstream>
#include <string>

using namespace qenvyn;

class Expressions : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        StartMetricModel();
        space = CommandIndex("SPACE");
        office = VYNCREATEOBJECT(space, 0, "Office");
        lobby = VYNCREATEOBJECT(space, 0, "Lobby");
        ASSERT_GT(lobby, 0);
        width = KeywordIndex("SPACE", "WIDTH");
        height = KeywordIndex("SPACE", "HEIGHT");
        depth = KeywordIndex("SPACE", "DEPTH");
        ASSERT_EQ(SetNumber(height, 10.0f, office), 5);
        TESSARORESETMODSTRUCT();
    }

    SHORT Set(LONG k, const std::string& text, LONG r, LONG kind = 6, LONG c = 0)
    {
        return VYNSETDATA(c ? c : space, k, const_cast<char*>(text.c_str()), r, 0, 0, 1, -1, 0,
                          static_cast<SHORT>(kind), 0, 0, 0, static_cast<SHORT>(text.size()), 0, 0, 0, 1, 1);
    }
    SHORT SetNumber(LONG k, float value, LONG r, LONG c = 0)
    {
        return VYNSETDATA(c ? c : space, k, &value, r, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    }
    float Number(LONG k, LONG r, LONG c = 0)
    {
        float value = -1.0f;
        VYNRETRIEVEDATA(c ? c : space, k, &value, r, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return value;
    }
    std::string TextOf(LONG k, LONG r, LONG status = -1)
    {
        char out[4096] = "untouched";
        TESSAROGETEXPRESSIONTEXT(space, k, 0, r, out, status, -1);
        return out;
    }
    std::string Key(LONG k) const { return std::to_string(k); }
    std::int32_t ErrorField(int i, std::size_t field) const
    {
        return LoadInt32(static_cast<const std::byte*>(TESSAROGETVYNERRORSTRUCT()) +
                         i * expriva::errorlist::RecordSize + field);
    }
    std::string ErrorMessage(int i) const
    {
        return static_cast<const char*>(TESSAROGETVYNERRORSTRUCT()) + i * expriva::errorlist::RecordSize +
               expriva::errorlist::Message;
    }

    LONG space = 0, office = 0, lobby = 0;
    int width = 0, height = 0, depth = 0;
};

TEST_F(Expressions, AnExpressionIsStoredEvaluatedAndReadBackAsWritten)
{
    std::string text = "{ key(" + Key(height) + ") * 2 + max(1, 3) }";
    EXPECT_EQ(Set(width, text, office), 6);
    EXPECT_EQ(Number(width, office), 23.0f);
    EXPECT_EQ(GETVYNDATATYPE(space, width, 0, office, 0), 6);
    EXPECT_EQ(TextOf(width, office), text);
    char out[4096] = "untouched";
    EXPECT_EQ(TESSAROGETEXPRESSIONTEXT(space, width, 0, office, out, -1, -1), static_cast<LONG>(text.size()));

    // A literal value has no expression: nothing is written.
    EXPECT_EQ(TextOf(height, office), "untouched");
    EXPECT_EQ(TextOf(width, lobby), "untouched");
    // A number stored over the expression replaces it.
    EXPECT_EQ(SetNumber(width, 7.0f, office), 5);
    EXPECT_EQ(TextOf(width, office), "untouched");

    // A value out of the keyword's range is kept with an error record, as
    // an entered one is, for the caller to roll back.
    TESSAROINSTALLVALUES(1);
    EXPECT_EQ(Set(width, "key(" + Key(height) + ") * 200", office), 6);
    ASSERT_EQ(TESSAROGETNUMVYNERRORS(), 1);
    EXPECT_EQ(ErrorMessage(0), "The value 2000 is above the maximum of 1000.");
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Reference), office);
    TESSAROINSTALLVALUES(0);
    EXPECT_EQ(Number(width, office), 7.0f);

    // The longest text callers can pass.
    std::string longest = "1" + std::string(4094, ' ');
    EXPECT_EQ(Set(width, longest, office), 6);
    EXPECT_EQ(TextOf(width, office), longest);
    EXPECT_EQ(Set(width, longest + " ", office), 0);
}

TEST_F(Expressions, MalformedOrFailingTextsAreRefusedWithTheFaultyCharacters)
{
    EXPECT_EQ(SetNumber(width, 7.0f, office), 5);
    struct Case {
        std::string text;
        std::int32_t first, last;
    };
    auto through = [](const std::string& text, std::int32_t first) {
        return Case{text, first, static_cast<std::int32_t>(text.size()) - 1};
    };
    const Case cases[] = {
        {"2 +", 2, 2},
        {"2 * (3 + 4", 9, 9},
        {"width * 2", 0, 4},
        through("1 + param(\"NONE\")", 4),
        through("key(" + Key(height) + ", \"Nowhere\")", 0),
        through("key(1)", 0), // not a keyword of the component
        through("10 / (key(" + Key(height) + ") - 10)", 5),
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Set(width, c.text, office), 0) << c.text;
        ASSERT_EQ(TESSAROGETNUMVYNERRORS(), 1) << c.text;
        EXPECT_EQ(ErrorField(0, expriva::errorlist::Keyword), c.first) << c.text << ": " << ErrorMessage(0);
        EXPECT_EQ(ErrorField(0, expriva::errorlist::Element), c.last) << c.text << ": " << ErrorMessage(0);
        EXPECT_LT(ErrorField(0, expriva::errorlist::Reference), 1000) << "inside the text";
        EXPECT_EQ(Number(width, office), 7.0f) << c.text << ": nothing was changed";
        EXPECT_EQ(GETVYNDATATYPE(space, width, 0, office, 0), 5) << c.text;
    }
    EXPECT_EQ(LoadInt32(static_cast<std::byte*>(TESSAROGETVYNMODS())), 1) << "refusals add no record";
}

TEST_F(Expressions, DependantsFollowParametersAndOtherComponents)
{
    LONG counter = 0;
    ASSERT_EQ(VYNCREATEPARAMETER("RATE", 1, "12.5", &counter), 1);
    EXPECT_EQ(Set(width, "param(\"RATE\") * 2", office), 6);
    EXPECT_EQ(Number(width, office), 25.0f);
    // The lobby reads the office's width: a chain of two.
    EXPECT_EQ(Set(height, "key(" + Key(width) + ", \"Office\") + 1", lobby), 6);
    EXPECT_EQ(Number(height, lobby), 26.0f);

    TESSARORESETMODSTRUCT();
    EXPECT_EQ(SetNumber(20011, 4.0f, 1, parameter::Command), 5);
    EXPECT_EQ(Number(width, office), 8.0f);
    EXPECT_EQ(Number(height, lobby), 9.0f);
    EXPECT_EQ(LoadInt32(static_cast<std::byte*>(TESSAROGETVYNMODS())), 3) << "the parameter and two values";

    // The whole edit rolls back, the values the expressions gave with it.
    TESSAROINSTALLVALUES(0);
    EXPECT_EQ(Number(width, office), 25.0f);
    EXPECT_EQ(Number(height, lobby), 26.0f);

    // A value read by an expression, changed under the evaluator's feet, is
    // followed when its component is tagged, or when everything is evaluated.
    Set(width, "key(" + Key(height) + ") / 2", office);
    EXPECT_EQ(Number(width, office), 5.0f);
    Enter(space, height, office, std::bit_cast<std::int32_t>(30.0f));
    EXPECT_EQ(TESSAROTAGCOMPFORREEVAL(space, office, 0, 1), 1);
    EXPECT_EQ(TESSAROEVALTAGGEDDEPENDENCIES(0, 0, 0), 0);
    EXPECT_EQ(Number(width, office), 15.0f);
    EXPECT_EQ(Number(height, lobby), 16.0f);
    Enter(space, height, office, std::bit_cast<std::int32_t>(50.0f));
    EXPECT_EQ(TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(Number(width, office), 25.0f);
    EXPECT_EQ(Number(height, lobby), 26.0f);
}

TEST_F(Expressions, ACycleIsReportedAndNotFollowed)
{
    EXPECT_EQ(Set(width, "key(" + Key(width) + ") + 1", office), 0);
    EXPECT_EQ(ErrorMessage(0), "The expression depends on its own value.");
    EXPECT_EQ(SetNumber(depth, 1.0f, lobby), 5);
    EXPECT_EQ(Set(width, "key(" + Key(depth) + ", \"Lobby\") + 1", office), 6);
    std::string back = "key(" + Key(width) + ", \"Office\") * 2";
    EXPECT_EQ(Set(depth, back, lobby), 0);
    EXPECT_EQ(ErrorMessage(0), "The expression depends on its own value.");
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Keyword), 0);
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Element), static_cast<std::int32_t>(back.size()) - 1);
    EXPECT_EQ(Number(depth, lobby), 1.0f);
    EXPECT_EQ(Number(width, office), 2.0f);
    EXPECT_EQ(TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0), 0);
}

TEST_F(Expressions, ACopiedComponentKeepsItsOwnExpressions)
{
    LONG counter = 0;
    ASSERT_EQ(VYNCREATEPARAMETER("RATE", 1, "3", &counter), 1);
    std::string text = "param(\"RATE\") + key(" + Key(height) + ")";
    EXPECT_EQ(Set(width, text, office), 6);
    LONG copy = VYNCREATEOBJECT(space, 0, "Copy");
    EXPECT_EQ(TESSAROCOPYCOMPONENT(space, office, copy), 0);
    EXPECT_EQ(TextOf(width, copy), text);
    EXPECT_EQ(Number(width, copy), 13.0f);
    EXPECT_EQ(Set(width, "1", copy), 6);
    EXPECT_EQ(TextOf(width, office), text) << "the copy's expression is its own";
    EXPECT_EQ(SetNumber(height, 20.0f, copy), 5);
    EXPECT_EQ(Number(width, office), 13.0f) << "the office reads its own height";
    EXPECT_EQ(SetNumber(height, 30.0f, office), 5);
    EXPECT_EQ(Number(width, office), 33.0f);
}

TEST_F(Expressions, ADefaultExpressionGivesEachComponentItsOwnValue)
{
    ASSERT_EQ(SetNumber(height, 4.0f, lobby), 5);
    std::string text = "key(" + Key(height) + ") * 10";
    EXPECT_EQ(Set(width, text, office, 8), 8);
    EXPECT_EQ(GETVYNDATATYPE(space, width, 0, office, 0), 8);
    EXPECT_EQ(Number(width, office), 100.0f);
    EXPECT_EQ(Number(width, lobby), 40.0f);
    EXPECT_EQ(TextOf(width, lobby), text) << "status -1 finds the default expression";
    EXPECT_EQ(TextOf(width, lobby, 8), text);
    EXPECT_EQ(SetNumber(height, 5.0f, lobby), 5);
    EXPECT_EQ(Number(width, lobby), 50.0f);
    EXPECT_EQ(Number(width, office), 100.0f);

    // The command's own default expression, where no user default stands.
    EXPECT_EQ(Set(depth, "{ 2 + 3 }", office, 2), 2);
    EXPECT_EQ(GETVYNDATATYPE(space, depth, 0, lobby, 0), 2);
    EXPECT_EQ(Number(depth, lobby), 5.0f);
    EXPECT_EQ(TextOf(depth, lobby), "{ 2 + 3 }");
}

TEST_F(Expressions, EvaluatingAComponentOrEveryComponentReadsTheCurrentValues)
{
    EXPECT_EQ(Set(width, "key(" + Key(height) + ")", office), 6);
    Enter(space, height, office, std::bit_cast<std::int32_t>(30.0f));
    EXPECT_EQ(TESSAROEVALUATEENTIRECOMMAND(space, lobby, 1, 0, 1), 0);
    EXPECT_EQ(Number(width, office), 10.0f) << "another component's expressions are not evaluated";
    EXPECT_EQ(TESSAROEVALUATEENTIRECOMMAND(space, office, 1, 0, 1), 0);
    EXPECT_EQ(Number(width, office), 30.0f);
    Enter(space, height, office, std::bit_cast<std::int32_t>(40.0f));
    EXPECT_EQ(TESSAROEVALALLCOMPONENTS(0), 0);
    EXPECT_EQ(Number(width, office), 40.0f);
    // A value an expression reads made undefined: the evaluation reports it.
    Enter(space, height, office, std::bit_cast<std::int32_t>(-99999.0f));
    EXPECT_EQ(TESSAROEVALUATEENTIRECOMMAND(space, office, 1, 0, 1), 1);
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Reference), office);
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Keyword), width);
    EXPECT_EQ(Number(width, office), 40.0f);
}

// The words of a store: evaluation put off while edits are not tracked, or
// until the store that completes a change; the modification record asked
// for; the words every caller leaves 0.
TEST_F(Expressions, AStoreEvaluatesRecordsAndRefusesAsItsWordsSay)
{
    EXPECT_EQ(Set(width, "key(" + Key(height) + ") * 2", office), 6);
    auto store = [&](float value, SHORT tracking, SHORT record, SHORT final, SHORT reserved = 0) {
        return VYNSETDATA(space, height, &value, office, reserved, 0, tracking, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          record, final);
    };
    TESSARORESETMODSTRUCT();
    EXPECT_EQ(store(3.0f, 0, 1, 1), 5);
    EXPECT_EQ(Number(width, office), 20.0f) << "not tracked: put off";
    EXPECT_EQ(TESSAROEVALUATEENTIRECOMMAND(space, office, 1, 0, 1), 0);
    EXPECT_EQ(Number(width, office), 6.0f);
    EXPECT_EQ(store(4.0f, 1, 1, 0), 5);
    EXPECT_EQ(Number(width, office), 6.0f) << "a later store completes the change";
    EXPECT_EQ(SetNumber(depth, 1.0f, office), 5);
    EXPECT_EQ(Number(width, office), 8.0f) << "the completing store evaluates what was put off";

    TESSARORESETMODSTRUCT();
    EXPECT_EQ(store(5.0f, 1, 0, 1), 5);
    EXPECT_EQ(Number(width, office), 10.0f);
    EXPECT_EQ(LoadInt32(static_cast<std::byte*>(TESSAROGETVYNMODS())), 1) << "only the evaluated value";
    EXPECT_EQ(store(6.0f, 1, 1, 1, 1), 0);
    EXPECT_EQ(ErrorMessage(0), "Unknown store option.");
    EXPECT_EQ(Number(height, office), 5.0f);
}

// Each tracked edit has a modification list of its own: the list of an
// edit whose values were installed stays for its readers until the next
// tracked store, which begins a new one; untracked stores, evaluated
// together at the end, add to the list they find. Without this the list of
// a session's edits filled up and later edits went unrecorded.
TEST_F(Expressions, ATrackedStoreAfterAnInstallBeginsTheNextEditsList)
{
    EXPECT_EQ(Set(width, "key(" + Key(height) + ") * 2", office), 6);
    auto store = [&](float value, SHORT tracking) {
        return VYNSETDATA(space, height, &value, office, 0, 0, tracking, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    };
    auto modifications = [] { return LoadInt32(static_cast<std::byte*>(TESSAROGETVYNMODS())); };
    TESSARORESETMODSTRUCT();
    for (int edit = 0; edit < 200; ++edit) {
        ASSERT_EQ(store(3.0f + static_cast<float>(edit % 7), 1), 5);
        EXPECT_EQ(modifications(), 2) << "the height and the width that reads it, edit " << edit;
        TESSAROINSTALLVALUES(1);
        EXPECT_EQ(modifications(), 2) << "kept for the readers after the install";
    }
    EXPECT_EQ(Number(width, office), 2.0f * Number(height, office));

    EXPECT_EQ(store(4.0f, 0), 5);
    EXPECT_EQ(store(5.0f, 0), 5);
    EXPECT_EQ(modifications(), 4) << "untracked stores add to the list they find";
    TESSAROINSTALLVALUES(0);
    EXPECT_EQ(Number(height, office), 3.0f + static_cast<float>(199 % 7))
        << "rolled back to the installed value";
}

// The words of the evaluations: which modifications they record, whether
// they report or only count faults, what a tag asks for, the component a
// tagged evaluation names, and the most values one expression may read.
TEST_F(Expressions, EvaluationsFollowTheirWordsAndTheDependencyLimit)
{
    EXPECT_EQ(Set(width, "key(" + Key(height) + ") * 2", office), 6);
    auto modifications = [] { return LoadInt32(static_cast<std::byte*>(TESSAROGETVYNMODS())); };

    // After a read nothing is recorded and nothing rolls back; after a
    // deletion the changes belong to the edit.
    TESSARORESETMODSTRUCT();
    Enter(space, height, office, std::bit_cast<std::int32_t>(30.0f));
    EXPECT_EQ(TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(modifications(), 0);
    TESSAROINSTALLVALUES(0);
    EXPECT_EQ(Number(width, office), 60.0f);
    Enter(space, height, office, std::bit_cast<std::int32_t>(40.0f));
    EXPECT_EQ(TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 1), 0);
    EXPECT_EQ(modifications(), 1);
    EXPECT_NE(TESSAROEVALALLDEPENDENCIES(1, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(ErrorMessage(0), "Unknown evaluation option.");

    // Faults reported, or only counted.
    Enter(space, height, office, std::bit_cast<std::int32_t>(-99999.0f));
    EXPECT_EQ(TESSAROEVALUATEENTIRECOMMAND(space, office, 1, 0, 0), 1);
    EXPECT_EQ(TESSAROGETNUMVYNERRORS(), 0);
    EXPECT_EQ(TESSAROEVALUATEENTIRECOMMAND(space, office, 1, 0, 1), 1);
    EXPECT_EQ(TESSAROGETNUMVYNERRORS(), 1);

    // A tag without its own expressions, one with them, and a component
    // named by its symbol: the office reads the lobby's height.
    EXPECT_EQ(Set(width, "key(" + Key(height) + ", \"Lobby\") * 2", office), 6);
    EXPECT_EQ(Number(width, office), 6.0f);
    Enter(space, height, lobby, std::bit_cast<std::int32_t>(7.0f));
    EXPECT_EQ(TESSAROTAGCOMPFORREEVAL(space, office, 0, 0), 1);
    EXPECT_EQ(TESSAROEVALTAGGEDDEPENDENCIES(0, 0, 0), 0);
    EXPECT_EQ(Number(width, office), 6.0f) << "nothing reads the office's values";
    EXPECT_EQ(TESSAROTAGCOMPFORREEVAL(space, office, 0, 1), 1);
    EXPECT_EQ(TESSAROEVALTAGGEDDEPENDENCIES(0, 0, 0), 0);
    EXPECT_EQ(Number(width, office), 14.0f);
    Enter(space, height, lobby, std::bit_cast<std::int32_t>(8.0f));
    EXPECT_EQ(TESSAROEVALTAGGEDDEPENDENCIES(0, 0, VYNCOMREFTOSYMBOLINDEX(space, office, 0, -1, -1, 0, 0)), 0);
    EXPECT_EQ(Number(width, office), 16.0f);

    // The most values one expression may read.
    std::string three =
        "key(" + Key(height) + ") + key(" + Key(depth) + ") + key(" + Key(height) + ", \"Lobby\")";
    VYNCLEANUP();
    ASSERT_EQ(TESSAROINITIALIZE(), 1);
    ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 2), 0);
    office = VYNCREATEOBJECT(space, 0, "Office");
    lobby = VYNCREATEOBJECT(space, 0, "Lobby");
    EXPECT_EQ(Set(width, three, office), 0);
    EXPECT_EQ(ErrorMessage(0), "The expression reads more than 2 values.");
    EXPECT_EQ(Set(width, "key(" + Key(height) + ") + key(" + Key(height) + ") * 2", office), 6);
    EXPECT_EQ(TESSAROEVALALLCOMPONENTS(3), 0);
    EXPECT_EQ(Set(width, three, office), 6);
    EXPECT_EQ(TESSAROEVALALLCOMPONENTS(2), 1);
}

// Tags gather until an evaluation of the tagged: a component tagged many
// times is evaluated once, with its own expressions when any of its tags
// asked for them, and the evaluation leaves no tag behind.
TEST_F(Expressions, ManyTagsOfAComponentAreOneTagWithItsOwnExpressionsIfAnyAskedForThem)
{
    EXPECT_EQ(Set(width, "key(" + Key(height) + ", \"Lobby\") * 2", office), 6);
    Enter(space, height, lobby, std::bit_cast<std::int32_t>(7.0f));
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(TESSAROTAGCOMPFORREEVAL(space, office, 0, i == 1500 ? 1 : 0), 1);
    EXPECT_EQ(TESSAROEVALTAGGEDDEPENDENCIES(0, 0, 0), 0);
    EXPECT_EQ(Number(width, office), 14.0f);

    Enter(space, height, lobby, std::bit_cast<std::int32_t>(8.0f));
    EXPECT_EQ(TESSAROEVALTAGGEDDEPENDENCIES(0, 0, 0), 0);
    EXPECT_EQ(Number(width, office), 14.0f) << "no tag is left from the evaluation before";
    EXPECT_EQ(TESSAROTAGCOMPFORREEVAL(space, office, 0, 0), 1);
    EXPECT_EQ(TESSAROEVALTAGGEDDEPENDENCIES(0, 0, 0), 0);
    EXPECT_EQ(Number(width, office), 14.0f) << "a tag without its own expressions";
}

// The evaluation listing: a line for each value an evaluation gives, in the
// current directory, while it is switched on.
TEST_F(Expressions, TheEvaluationListingHoldsEachValueWhileSwitchedOn)
{
    harness::TestDrives drives;
    ASSERT_TRUE(dosfs::SetCurrentDrive(3));
    ASSERT_EQ(dosfs::ChangeDirectory("C:\\"), 0);
    TESSAROSETEXPERRFILEFLAGS(-1, 1);
    EXPECT_EQ(TESSAROGETNUMVYNERRORS(), 0);
    EXPECT_EQ(Set(width, "key(" + Key(height) + ") * 2", office), 6);
    TESSAROSETEXPERRFILEFLAGS(0, 0);
    EXPECT_EQ(Set(width, "key(" + Key(height) + ") * 3", office), 6);
    std::ifstream file(drives.DriveC() + "/EXPEVAL.LST");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "command " + std::to_string(space) + " reference " + std::to_string(office) +
                              " keyword " + std::to_string(width) + " element 0 = 20\n");
}

// Once an input file is named, both listings lie beside it under its name:
// the evaluation listing and the dependency listing, written whole.
TEST_F(Expressions, TheListingsLieBesideTheInputFile)
{
    harness::TestDrives drives;
    ASSERT_EQ(TESSAROINITFILEDIRINFO("C:\\", "C:\\VELORA\\QENZ\\", "OFFICE.INP"), 1);
    LONG counter = 0;
    ASSERT_GT(VYNCREATEPARAMETER("RATE", 1, "2", &counter), 0);
    TESSAROSETEXPERRFILEFLAGS(1, 1);
    EXPECT_EQ(TESSAROGETNUMVYNERRORS(), 0);
    EXPECT_EQ(Set(width, "key(" + Key(height) + ") * param(\"RATE\")", office), 6);
    TESSAROSETEXPERRFILEFLAGS(0, 0);
    EXPECT_EQ(TESSARODUMPEXPDEPLIST(), 0);
    auto read = [&](const char* name) {
        std::ifstream file(drives.DriveC() + "/" + name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read("OFFICE.EVL"), "command " + std::to_string(space) + " reference " +
                                      std::to_string(office) + " keyword " + std::to_string(width) +
                                      " element 0 = 20\n");
    EXPECT_EQ(read("OFFICE.DEP"), "Expression dependencies\n"
                                  "command " +
                                      std::to_string(space) + " reference " + std::to_string(office) +
                                      " keyword " + std::to_string(width) + " element 0: {key(" +
                                      Key(height) +
                                      ") * param(\"RATE\")}\n"
                                      "   reads reference " +
                                      std::to_string(office) + " keyword " + std::to_string(height) +
                                      "\n"
                                      "   reads parameter 1 \"RATE\"\n");
}

// The dependency graph is kept from store to store: an expression replaced,
// or a value stored over one, no longer reads what it read.
TEST_F(Expressions, TheKeptGraphForgetsWhatReplacedExpressionsRead)
{
    EXPECT_EQ(Set(width, "key(" + Key(height) + ") * 2", office), 6);
    EXPECT_EQ(SetNumber(width, 7.0f, office), 5);
    EXPECT_EQ(SetNumber(height, 11.0f, office), 5);
    EXPECT_EQ(Number(width, office), 7.0f) << "a value over the expression";

    EXPECT_EQ(Set(width, "key(" + Key(depth) + ") + 1", office), 6);
    EXPECT_EQ(Number(width, office), 11.0f);
    EXPECT_EQ(Set(width, "key(" + Key(height) + ") + 1", office), 6);
    EXPECT_EQ(SetNumber(depth, 100.0f, office), 5);
    EXPECT_EQ(Number(width, office), 12.0f) << "the depth is no longer read";
    EXPECT_EQ(Set(depth, "key(" + Key(width) + ") * 2", office), 6) << ErrorMessage(0);
    EXPECT_EQ(Number(depth, office), 24.0f);
    EXPECT_EQ(SetNumber(height, 1.0f, office), 5);
    EXPECT_EQ(Number(depth, office), 4.0f) << "a chain of two follows";

    // A component created after the graph was kept is seen by name.
    EXPECT_EQ(Set(width, "key(" + Key(height) + ", \"Kitchen\") + 1", lobby), 0);
    LONG kitchen = VYNCREATEOBJECT(space, 0, "Kitchen");
    ASSERT_GT(kitchen, 0);
    EXPECT_EQ(SetNumber(height, 2.0f, kitchen), 5);
    EXPECT_EQ(Set(width, "key(" + Key(height) + ", \"Kitchen\") + 1", lobby), 6);
    EXPECT_EQ(SetNumber(height, 5.0f, kitchen), 5);
    EXPECT_EQ(Number(width, lobby), 6.0f);
}
