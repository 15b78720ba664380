// Functions 5 and 2: an input file read into the model, what cannot be read
// listed in QENVYN.OUT with its line. (Expressions and libraries need the
// evaluator and the installation: TESSARO's tests read those.)
#include "ProcessorFixture.h"
#include "harness/scratch.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

namespace {

class InputFileReading : public ProcessorFixture {
protected:
    // Names the file in the block as TESSARO does and runs `function`.
    std::int32_t Read(const std::string& text, std::int16_t function = qenvyn::FnReadInputFile)
    {
        scratch.Write("BUILDING.INP", text);
        std::string folder = "Z:" + scratch.Path() + "/";
        folder.insert(0, (4 - folder.size() % 4) % 4, ' ');
        std::string file = "BUILDING.INP";
        block.SetText(qenvyn::block::FirstName, qenvyn::block::NameWidth, folder);
        block.SetInt32(qenvyn::block::FirstNameWords, static_cast<std::int32_t>(folder.size() / 4));
        block.SetText(qenvyn::block::ThirdName, qenvyn::block::NameWidth, file);
        block.SetInt32(qenvyn::block::ThirdNameWords, static_cast<std::int32_t>(file.size() / 4));
        block.SetInt32(qenvyn::block::ReadFlag, 1);
        return Win386LibEntry(function);
    }

    // Whether the arena's byte at `at` is one the caller keeps across reads:
    // the block, the unit flags and the library table.
    bool KeptByTheCaller(std::size_t at) const
    {
        auto within = [&](std::size_t field, std::size_t bytes) {
            std::size_t from = static_cast<std::size_t>(block.Int32(field));
            return at >= from && at < from + bytes;
        };
        std::size_t blockAt = static_cast<std::size_t>(block.data() - arena.base);
        return (at >= blockAt && at < blockAt + qenvyn::block::Size) ||
               within(qenvyn::block::UnitFlags, qenvyn::UnitFlagsSize) ||
               within(qenvyn::block::LibraryTable, qenvyn::librarytable::Size);
    }

    // The reference of the component named `name` of command `c`, 0 when none.
    std::int32_t Find(const char* command, const std::string& name) const
    {
        qenvyn::CommandRecord record = Command(CommandIndex(command));
        for (std::int32_t r = record.FirstReference(); r < record.FirstReference() + record.InstanceCount();
             ++r)
            if (qenvyn::TrimmedText(Symbol(Reference(r).Symbol()).Name()) == name)
                return r;
        return 0;
    }

    std::int32_t Cell(const char* command, const char* keyword, std::int32_t r, int block, int element = 0,
                      int set = 1) const
    {
        int c = CommandIndex(command);
        return ValueCell(c, KeywordIndex(command, keyword, set), Reference(r).StorageBase(), block) + element;
    }
    std::int32_t Status(const char* command, const char* keyword, std::int32_t r, int element = 0) const
    {
        return CellInt(Cell(command, keyword, r, 0, element)) % qenvyn::StatusModulus;
    }
    float Number(const char* command, const char* keyword, std::int32_t r, int element = 0) const
    {
        return CellFloat(Cell(command, keyword, r, 2, element));
    }
    std::string SymbolName(const char* command, const char* keyword, std::int32_t r, int element = 0) const
    {
        return std::string(
            qenvyn::TrimmedText(Symbol(CellInt(Cell(command, keyword, r, 2, element))).Name()));
    }
    std::string Listing() const { return scratch.Read("QENVYN.OUT"); }

    harness::TemporaryDirectory scratch;
};

// A small building as a person writes it: the floor's space, the space's
// wall, the wall's window, each under the component of its parent type
// above it (a window with no wall above stands alone); a schedule
// named before it is defined; arrays with empty and default elements; a
// list; a text; a component without a U-name; a component LIKE another; a
// user default; parameters.
constexpr const char* Building = R"($ A hand-written building
TITLE-VL
   LINE-1 = *Small office*
   ..
"Lonely" = WINDOW
   ..
"Ground" = FLOOR
   WIDTH = 20  DEPTH = 10
   ..
"Office" = SPACE
   PEOPLE-SCHEDULE = "Occupancy"
   HEIGHT = 3.2
   ..
"South wall" = EXTERIOR-WALL
   LOCATION = FRONT
   CONSTRUCTION = "Wall"
   ..
"Window 1" = WINDOW
   GLASS-TYPE = "Clear"
   WIDTH = 2.5
   ..
"Wall" = CONSTRUCTION
   TYPE = U-VALUE
   U-VALUE = 0.35
   ..
"Clear" = GLASS-TYPE
   SHADING-COEF = 0.9
   ..
"Clear code" = GLASS-TYPE-CODE
   TSOL = ( 0.8, , &D, 0.7 )
   ..
"Three layers" = LAYERS
   MATERIAL = ( "Brick", "Brick",
         "Brick" )
   ..
"Brick" = MATERIAL
   THICKNESS = 0.1  CONDUCTIVITY = 0.7  DENSITY = 1900  SPECIFIC-HEAT = 0.84
   ..
"Occupancy" = SCHEDULE
   TYPE = FRACTION
   ..
"Window 2" = WINDOW
   ..
SET-DEFAULT FOR WINDOW
   HEIGHT = 1.8
   ..
"Second office" = SPACE
   LIKE = "Office"
   WIDTH = 4
   ..
PARAMETER
   "Rate"         = 12.5  ..
PARAMETER
   "Label"        = "north"  ..
)";

TEST_F(InputFileReading, ReadsComponentsValuesAndWhereTheyStand)
{
    ASSERT_EQ(Read(Building), 0) << Listing();
    EXPECT_NE(Listing().find("0 error(s)."), std::string::npos);

    std::int32_t floor = Find("FLOOR", "Ground"), office = Find("SPACE", "Office");
    std::int32_t wall = Find("EXTERIOR-WALL", "South wall"), window = Find("WINDOW", "Window 1");
    ASSERT_TRUE(floor && office && wall && window);
    EXPECT_EQ(Reference(office).Parent(), floor);
    EXPECT_EQ(Reference(wall).Parent(), office);
    EXPECT_EQ(Reference(window).Parent(), wall);
    EXPECT_EQ(Reference(Find("WINDOW", "Lonely")).Parent(), 0) << "no wall before it";
    EXPECT_EQ(Reference(Find("WINDOW", "Window 2")).Parent(), wall) << "the last wall stays open";
    EXPECT_EQ(Reference(Find("SPACE", "Second office")).Parent(), floor);

    EXPECT_EQ(Status("SPACE", "HEIGHT", office), qenvyn::StatusEntered);
    EXPECT_FLOAT_EQ(Number("SPACE", "HEIGHT", office), 3.2f);
    EXPECT_EQ(SymbolName("SPACE", "PEOPLE-SCHEDULE", office), "Occupancy") << "named before it is defined";
    EXPECT_EQ(SymbolName("EXTERIOR-WALL", "LOCATION", wall), "FRONT");

    // An unnamed component takes its command's name; "-VL" names the command.
    std::int32_t title = Find("TITLE", "TITLE");
    ASSERT_NE(title, 0);
    std::int32_t text = Cell("TITLE", "LINE-1", title, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(work + 4 * text), 12), "Small office");

    // Array: element 1 empty and 2 "&D" keep their defaults.
    std::int32_t code = Find("GLASS-TYPE-CODE", "Clear code");
    EXPECT_EQ(Status("GLASS-TYPE-CODE", "TSOL", code, 0), qenvyn::StatusEntered);
    EXPECT_EQ(Status("GLASS-TYPE-CODE", "TSOL", code, 1), qenvyn::StatusCommandDefault);
    EXPECT_EQ(Status("GLASS-TYPE-CODE", "TSOL", code, 2), qenvyn::StatusCommandDefault);
    EXPECT_FLOAT_EQ(Number("GLASS-TYPE-CODE", "TSOL", code, 3), 0.7f);

    // List: three elements in the list space, each the brick's symbol.
    std::int32_t layers = Find("LAYERS", "Three layers");
    std::int32_t anchor = CellInt(Cell("LAYERS", "MATERIAL", layers, 1));
    ASSERT_EQ(CellInt(anchor - 1), 3);
    std::int32_t brick = Reference(Find("MATERIAL", "Brick")).Symbol();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CellInt(anchor + 1 + i), brick);

    // TYPE chose the keyword set; the user default reaches every window.
    std::int32_t wallType = Find("CONSTRUCTION", "Wall");
    EXPECT_FLOAT_EQ(Number("CONSTRUCTION", "U-VALUE", wallType), 0.35f);
    EXPECT_EQ(Status("WINDOW", "HEIGHT", window), qenvyn::StatusUserDefault);
    EXPECT_FLOAT_EQ(Number("WINDOW", "HEIGHT", window), 1.8f);
    EXPECT_FLOAT_EQ(Number("WINDOW", "WIDTH", window), 2.5f);

    // LIKE: the other space's own values become linked ones; its own stay.
    std::int32_t second = Find("SPACE", "Second office");
    EXPECT_EQ(Reference(second).Linkage(), office);
    EXPECT_EQ(Status("SPACE", "HEIGHT", second), qenvyn::StatusLinked);
    EXPECT_FLOAT_EQ(Number("SPACE", "HEIGHT", second), 3.2f);
    EXPECT_EQ(Status("SPACE", "WIDTH", second), qenvyn::StatusEntered);

    // Parameters, and their count as PARAMETER's instance count.
    std::byte* parameters = Table(qenvyn::block::ParameterTable);
    ASSERT_EQ(qenvyn::LoadInt32(parameters), 2);
    EXPECT_EQ(Command(qenvyn::parameter::Command).InstanceCount(), 2);
    qenvyn::ParameterRecord rate(parameters + qenvyn::parameter::FirstRecord);
    EXPECT_EQ(qenvyn::TrimmedText(rate.Name()), "Rate");
    EXPECT_EQ(rate.ValueType(), 1);
    EXPECT_FLOAT_EQ(rate.Float(qenvyn::parameter::Value), 12.5f);
    qenvyn::ParameterRecord label(parameters + qenvyn::parameter::FirstRecord + qenvyn::parameter::Size);
    EXPECT_EQ(label.ValueType(), 0);
    EXPECT_EQ(qenvyn::TrimmedText(label.Text(qenvyn::parameter::Value, 32)), "north");
}

// Commands, keywords and symbols are read without regard to case, a lower-case
// letter anywhere in a word of any length; U-names stay as written.
TEST_F(InputFileReading, WordsAreReadWithoutRegardToCase)
{
    ASSERT_EQ(Read("\"Ground\" = floor\n   z = 3\n   ..\n"
                   "\"Office\" = SPACe\n   x = 1\n   Width = 10\n   DEPTh = 8\n   hEIGHT = 2.5\n   ..\n"
                   "\"South wall\" = exterior-WALL\n   LOCATIOn = front\n   ..\n"
                   "\"north wall\" = EXTERIOR-WALl\n   location = BACk\n   ..\n"),
              0)
        << Listing();
    const std::int32_t floor = Find("FLOOR", "Ground"), office = Find("SPACE", "Office");
    const std::int32_t south = Find("EXTERIOR-WALL", "South wall"),
                       north = Find("EXTERIOR-WALL", "north wall");
    ASSERT_TRUE(floor && office && south && north);
    EXPECT_FLOAT_EQ(Number("FLOOR", "Z", floor), 3.0f);
    EXPECT_FLOAT_EQ(Number("SPACE", "X", office), 1.0f);
    EXPECT_FLOAT_EQ(Number("SPACE", "WIDTH", office), 10.0f);
    EXPECT_FLOAT_EQ(Number("SPACE", "DEPTH", office), 8.0f);
    EXPECT_FLOAT_EQ(Number("SPACE", "HEIGHT", office), 2.5f);
    EXPECT_EQ(SymbolName("EXTERIOR-WALL", "LOCATION", south), "FRONT");
    EXPECT_EQ(SymbolName("EXTERIOR-WALL", "LOCATION", north), "BACK");
    EXPECT_EQ(Reference(north).Parent(), office);
}

// Statement after statement, a command's keywords are those of the keyword
// set its TYPE chose, wherever a line stands; LIKE takes the values of the
// other component's set; and a name given to LIKE or a value is a
// component of the type asked for.
TEST_F(InputFileReading, KeywordSetsAndTypesHoldStatementAfterStatement)
{
    const std::string text = "\"Reset\" = DAY-SCHEDULE\n"      // 1
                             "   TYPE = RESET-TEMP\n"          // 2
                             "   OUTSIDE-HI = 20\n"            // 3
                             "   OUTSIDE-LO = 5\n"             // 4
                             "   ..\n"                         // 5
                             "\"Day\" = DAY-SCHEDULE\n"        // 6
                             "   TYPE = FRACTION\n"            // 7
                             "   OUTSIDE-HI = 25\n"            // 8 not of this set
                             "   SCALE = 2\n"                  // 9
                             "   ..\n"                         // 10
                             "\"Like reset\" = DAY-SCHEDULE\n" // 11
                             "   LIKE = \"Reset\"\n"           // 12
                             "   ..\n"                         // 13
                             "\"Like day\" = DAY-SCHEDULE\n"   // 14
                             "   LIKE = \"Day\"\n"             // 15
                             "   ..\n"                         // 16
                             "\"Window\" = WINDOW\n"           // 17
                             "   LIKE = \"Reset\"\n"           // 18 a day schedule
                             "   ..\n";
    EXPECT_EQ(Read(text), 2) << Listing();
    const std::string listing = Listing();
    EXPECT_NE(listing.find("Line 8: OUTSIDE-HI is not a keyword of DAY-SCHEDULE."), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("Line 18: LIKE names \"Reset\", which is not known."), std::string::npos)
        << listing;

    // The status and value of a keyword, in the first keyword set of the
    // day schedule's that has it.
    const int c = CommandIndex("DAY-SCHEDULE");
    auto cell = [&](const char* keyword, const char* name, int block) {
        std::int32_t r = Find("DAY-SCHEDULE", name);
        for (int set = 1; r != 0 && set <= vocabulary->CommandAt(c)->keywordSets; ++set)
            if (int k = KeywordIndex("DAY-SCHEDULE", keyword, set))
                return CellInt(ValueCell(c, k, Reference(r).StorageBase(), block));
        ADD_FAILURE() << keyword << " of " << name;
        return 0;
    };
    EXPECT_EQ(cell("OUTSIDE-LO", "Like reset", 0) % qenvyn::StatusModulus, qenvyn::StatusLinked);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(cell("OUTSIDE-LO", "Like reset", 2)), 5.0f);
    EXPECT_EQ(cell("SCALE", "Like day", 0) % qenvyn::StatusModulus, qenvyn::StatusLinked);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(cell("SCALE", "Like day", 2)), 2.0f);
    EXPECT_EQ(Reference(Find("WINDOW", "Window")).Linkage(), 0);
}

// Function 5 starts a new model; function 2 adds to the one there, and a
// U-name the model already has is an error of its line.
TEST_F(InputFileReading, ImportAddsToTheModel)
{
    ASSERT_EQ(Read("\"A\" = MATERIAL\n   THICKNESS = 0.1\n   ..\n"), 0);
    ASSERT_EQ(Read("\"B\" = MATERIAL\n   ..\n\"A\" = MATERIAL\n   ..\n", qenvyn::FnImportInputFile), 1);
    EXPECT_NE(Listing().find("Line 3: The U-name \"A\" is used twice."), std::string::npos) << Listing();
    EXPECT_EQ(Command(CommandIndex("MATERIAL")).InstanceCount(), 2);
    ASSERT_EQ(Read("\"C\" = MATERIAL\n   ..\n"), 0);
    EXPECT_EQ(Command(CommandIndex("MATERIAL")).InstanceCount(), 1);
    EXPECT_EQ(Find("MATERIAL", "A"), 0);
}

// A component made after a default changed takes the new default, and one
// of a new model takes the command's own again.
TEST_F(InputFileReading, NewComponentsFollowTheDefaultsAsTheyStand)
{
    ASSERT_EQ(Read("\"W1\" = WINDOW\n   ..\n"), 0) << Listing();
    EXPECT_EQ(Status("WINDOW", "HEIGHT", Find("WINDOW", "W1")), qenvyn::StatusCommandDefault);

    ASSERT_EQ(Read("SET-DEFAULT FOR WINDOW\n   HEIGHT = 1.8\n   ..\n\"W2\" = WINDOW\n   ..\n",
                   qenvyn::FnImportInputFile),
              0)
        << Listing();
    std::int32_t second = Find("WINDOW", "W2");
    ASSERT_NE(second, 0);
    EXPECT_EQ(Status("WINDOW", "HEIGHT", second), qenvyn::StatusUserDefault);
    EXPECT_FLOAT_EQ(Number("WINDOW", "HEIGHT", second), 1.8f);

    ASSERT_EQ(Read("\"W3\" = WINDOW\n   ..\n", qenvyn::FnImportInputFile), 0) << Listing();
    std::int32_t third = Find("WINDOW", "W3");
    ASSERT_NE(third, 0);
    EXPECT_EQ(Status("WINDOW", "HEIGHT", third), qenvyn::StatusUserDefault) << "made after the default";
    EXPECT_FLOAT_EQ(Number("WINDOW", "HEIGHT", third), 1.8f);

    ASSERT_EQ(Read("\"W4\" = WINDOW\n   ..\n"), 0) << Listing();
    EXPECT_EQ(Status("WINDOW", "HEIGHT", Find("WINDOW", "W4")), qenvyn::StatusCommandDefault);
}

// Each fault is listed with its line; everything else is read.
TEST_F(InputFileReading, MalformedLinesAreListedAndTheRestIsRead)
{
    const std::string text = "\"M1\" = MATERIAL\n"      // 1
                             "   THICKNESS = 0.1\n"     // 2
                             "   CONDUCTIVITY = abc\n"  // 3 not a number
                             "   COLOUR = 4\n"          // 4 no such keyword
                             "   DENSITY 1900\n"        // 5 no "="
                             "   SPECIFIC-HEAT = 0.9\n" // 6
                             "   ..\n"                  // 7
                             "\"M2\" = NO-SUCH-THING\n" // 8 unknown command
                             "   ..\n"                  // 9
                             "\"M3\" = MATERIAL\n"      // 10
                             "   TYPE = WOBBLY\n"       // 11 unknown symbol
                             "   THICKNESS = *thick\n"  // 12 text not closed
                             "   DENSITY = 2000\n"      // 13
                             "\"M4\" = MATERIAL\n"      // 14 M3 has no ".."
                             "   THICKNESS = { 1 +\n"   // 15 expression never closed
                             "   ..\n";
    EXPECT_EQ(Read(text), 9) << Listing();
    std::string listing = Listing();
    for (const char* line :
         {"Line 3: CONDUCTIVITY takes a number, not abc.", "Line 4: COLOUR is not a keyword of MATERIAL.",
          "Line 5: \"=\" was expected after DENSITY.", "Line 8: Unknown command NO-SUCH-THING.",
          "Line 11: TYPE names \"WOBBLY\", which is not known.", "Line 12: A text has no closing asterisk.",
          "Line 14: The component that begins on line 10 has no closing \"..\".",
          "Line 15: The expression has no closing brace.",
          "Line 14: The component that begins on line 14 has no closing \"..\"."})
        EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;
    EXPECT_NE(listing.find("9 error(s)."), std::string::npos);

    std::int32_t m1 = Find("MATERIAL", "M1"), m3 = Find("MATERIAL", "M3");
    ASSERT_TRUE(m1 && m3 && Find("MATERIAL", "M4"));
    EXPECT_FLOAT_EQ(Number("MATERIAL", "THICKNESS", m1), 0.1f);
    EXPECT_FLOAT_EQ(Number("MATERIAL", "SPECIFIC-HEAT", m1), 0.9f);
    EXPECT_EQ(Status("MATERIAL", "CONDUCTIVITY", m1), qenvyn::StatusCommandDefault);
    EXPECT_FLOAT_EQ(Number("MATERIAL", "DENSITY", m3), 2000.0f);
}

// A number is read as the C library's strtod reads the whole word, to the
// nearest float; a word it leaves a part of, or whose value no float
// holds, is refused on its line. A name or a text without its partner on
// its line is refused there, even when a later line holds one.
TEST_F(InputFileReading, NumbersAndDelimitedWordsReadAsWritten)
{
    struct Case {
        const char* word;
        bool taken;
    };
    const Case cases[] = {
        {"2.5", true},
        {".5", true},
        {"5.", true},
        {"-0.25", true},
        {"+3", true},
        {"1e2", true},
        {"1E-3", true},
        {"0x10", true},
        {"1e-45", true},
        {"3.4e38", true},
        {"0.1000000000000000055511151231257827", true},
        {"-0", true},
        {"-.5", true},
        {"0.3", true},
        {"33554433.5", true},
        {"9.99999999999999", true},
        {"123456789012345", true},
        {"1234567890123456", true},
        {"0.000000000000001", true},
        {"0.00000000000001", true},
        {"1e39", false},
        {"inf", false},
        {"nan", false},
        {"1e", false},
        {"1.2.3", false},
        {"-", false},
        {".", false},
        {"2-1", false},
        {"--1", false},
        {"0x", false},
    };
    std::string text;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        text += "\"N" + std::to_string(i) + "\" = MATERIAL\n   DENSITY = " + cases[i].word + "\n   ..\n";
    const int quoteLine = static_cast<int>(3 * std::size(cases)) + 3;
    text += "\"Q\" = LAYERS\n"
            "   MATERIAL = ( \"N0\" )\n"
            "   MATERIAL = \"N1\n" // no partner on its line
            "   ..\n"
            "\"Unnamed\" = MATERIAL\n" // the quote that would partner it
            "   THICKNESS = *thin\n"   // nor for a text
            "   DENSITY = 7 *\n"
            "   ..\n";
    Read(text);
    const std::string listing = Listing();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].word);
        const std::int32_t r = Find("MATERIAL", "N" + std::to_string(i));
        ASSERT_NE(r, 0);
        const std::string refusal =
            "Line " + std::to_string(3 * i + 2) + ": DENSITY takes a number, not " + cases[i].word + ".";
        if (!cases[i].taken) {
            EXPECT_NE(listing.find(refusal), std::string::npos) << listing;
            EXPECT_EQ(Status("MATERIAL", "DENSITY", r), qenvyn::StatusCommandDefault);
            continue;
        }
        EXPECT_EQ(listing.find(refusal), std::string::npos) << listing;
        EXPECT_EQ(Status("MATERIAL", "DENSITY", r), qenvyn::StatusEntered);
        const float expected = static_cast<float>(std::strtod(cases[i].word, nullptr));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(Number("MATERIAL", "DENSITY", r)),
                  std::bit_cast<std::uint32_t>(expected));
    }
    EXPECT_NE(listing.find("Line " + std::to_string(quoteLine) + ": A name has no closing quote."),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("Line " + std::to_string(quoteLine + 3) + ": A text has no closing asterisk."),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("Line " + std::to_string(quoteLine + 4) + ": A text has no closing asterisk."),
              std::string::npos)
        << listing;
    EXPECT_NE(Find("MATERIAL", "Unnamed"), 0) << "the next line's quote starts its own name";
}

// The listing is text in the installation's code page: a damaged line's
// bytes are quoted with what no editor shows written as \xHH, printable
// text (accented letters, the euro sign) as it stands, and a backslash as
// it stands unless it and what follows would read as such a form.
TEST_F(InputFileReading, UnprintableBytesAreListedInAFormAnEditorShows)
{
    struct Case {
        std::string value; // DENSITY's value as the file holds it
        std::string shown; // what the listing quotes of it
    };
    const Case cases[] = {
        {"a\007b", "a\\x07b"},
        {std::string("\0001", 2), "\\x001"},
        {"\x1B[31m", "\\x1B[31m"},
        {"\x7F", "\\x7F"},
        {"\"a\tb\"", "a\\x09b"},
        {"\x81\x8D\x8F\x90\x9D", "\\x81\\x8D\\x8F\\x90\\x9D"},
        {"caf\xE9\x80\x9F\xA0\xFF", "caf\xE9\x80\x9F\xA0\xFF"},
        {"C:\\dir\\xyz", "C:\\dir\\xyz"},
        {"C:\\X41\\x4", "C:\\X41\\x4"},
        {"\\x41", "\\x5Cx41"},
        {"\\\x07", "\\\\x07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_EQ(Read("\"M\" = MATERIAL\n   DENSITY = " + c.value + "\n   ..\n"), 1) << Listing();
        const std::string listing = Listing();
        EXPECT_NE(listing.find("Line 2: DENSITY takes a number, not " + c.shown + ".\r\n"), std::string::npos)
            << listing;
        // No control byte but the line ends.
        std::string rest = listing;
        std::erase(rest, '\r');
        std::erase(rest, '\n');
        EXPECT_EQ(std::count_if(rest.begin(), rest.end(),
                                [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }),
                  0)
            << listing;
    }
}

// The listing of a read whose listing cannot be written is not an older
// read's: that one is removed, so that it is not taken for this one's.
TEST_F(InputFileReading, AListingThatCannotBeWrittenLeavesNoOlderOne)
{
    ASSERT_EQ(Read("\"A\" = MATERIAL\n   COLOUR = 3\n   ..\n"), 1);
    scratch.Write("QENVYN.OUT", "an older listing");

    std::int32_t errors = 0;
    {
        harness::FileSizeLimit limit(16); // no file may grow past a few bytes
        block.SetInt32(qenvyn::block::ReadFlag, 1);
        errors = Win386LibEntry(qenvyn::FnReadInputFile);
    }

    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(std::filesystem::exists(scratch.File("QENVYN.OUT")));
    EXPECT_EQ(scratch.Count(), 1u) << "the input file alone, no temporary beside it";
}

// A listing in place is kept only when it says what this read's would say:
// one that differs in a character, or only in its length, is replaced.
TEST_F(InputFileReading, AnOlderListingIsReplacedUnlessItSaysTheSame)
{
    const char* file = "\"A\" = MATERIAL\n   COLOUR = 3\n   ..\n";
    ASSERT_EQ(Read(file), 1);
    const std::string listing = Listing();
    ASSERT_NE(listing.find("1 error(s)."), std::string::npos);

    std::string oneCharacter = listing;
    oneCharacter[oneCharacter.find("1 error")] = '2';
    for (const std::string& older : {oneCharacter, listing + "\r\n", listing.substr(0, listing.size() - 1)}) {
        scratch.Write("QENVYN.OUT", older);
        ASSERT_EQ(Read(file), 1);
        EXPECT_EQ(Listing(), listing);
    }
    ASSERT_EQ(Read(file), 1);
    EXPECT_EQ(Listing(), listing) << "read again over its own listing";
    EXPECT_EQ(scratch.Count(), 2u) << "the input file and its listing, no temporary beside them";
}

// A model read after another starts from the same empty tables, though the
// memory the first one filled stays with the process: every byte but the
// block, the unit flags and the library table (which the caller keeps) is
// as it was before the first read.
TEST_F(InputFileReading, ANewModelAfterAReadIsTheEmptyModelByteForByte)
{
    const std::size_t first = 4096; // the page before it cannot be read
    std::vector<std::byte> empty(arena.base + first, arena.base + arena.size);

    std::string text;
    for (int i = 0; i < 1000; ++i) {
        std::string n = std::to_string(i);
        text +=
            "\"Material " + n + "\" = MATERIAL\n   THICKNESS = 0." + n + "\n   DENSITY = " + n + "\n   ..\n";
    }
    ASSERT_EQ(Read(text), 0) << Listing();
    ASSERT_NE(Find("MATERIAL", "Material 999"), 0);
    StartEmptyModel(true);

    std::size_t differing = 0;
    for (std::size_t at = first; at < arena.size; ++at)
        if (arena.base[at] != empty[at - first] && !KeptByTheCaller(at) && ++differing <= 5)
            ADD_FAILURE() << "the byte at +" << at << " differs";
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(Find("MATERIAL", "Material 999"), 0);
}

// A file read as a new model over a larger one leaves the model it leaves
// when read into an empty one, byte for byte: the symbols, references and
// storage the larger model's components held are written again by the
// file's components or cleared, whatever those components held.
TEST_F(InputFileReading, AFileReadOverALargerModelLeavesTheModelItLeavesAlone)
{
    auto materials = [](int count, const std::string& prefix, const std::string& values) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "\"" + prefix + std::to_string(i) + "\" = MATERIAL\n" + values + "   ..\n";
        return text;
    };
    const std::string small = materials(3, "Small ", "   DENSITY = 7\n") + "\"Sun\" = GLASS-TYPE\n   ..\n";
    const std::string large =
        materials(400, "Large ", "   THICKNESS = 0.2\n   CONDUCTIVITY = 0.9\n   SPECIFIC-HEAT = 2\n") +
        "\"Wall\" = CONSTRUCTION\n   U-VALUE = 0.3\n   ..\n";

    const std::size_t first = 4096; // the page before it cannot be read
    ASSERT_EQ(Read(small), 0) << Listing();
    std::vector<std::byte> alone(arena.base + first, arena.base + arena.size);
    for (const std::string& before : {large, small + large}) {
        ASSERT_EQ(Read(before), 0) << Listing();
        ASSERT_EQ(Read(small), 0) << Listing();
        std::size_t differing = 0;
        for (std::size_t at = first; at < arena.size; ++at)
            if (arena.base[at] != alone[at - first] && !KeptByTheCaller(at) && ++differing <= 5)
                ADD_FAILURE() << "the byte at +" << at << " differs";
        EXPECT_EQ(differing, 0u);
    }
    EXPECT_NE(Find("MATERIAL", "Small 2"), 0);
    EXPECT_EQ(Find("MATERIAL", "Large 3"), 0);
}

TEST_F(InputFileReading, AMissingFileChangesNothing)
{
    ASSERT_EQ(Read("\"A\" = MATERIAL\n   ..\n"), 0);
    block.SetText(qenvyn::block::ThirdName, qenvyn::block::NameWidth, "NONE.INP");
    block.SetInt32(qenvyn::block::ThirdNameWords, 2);
    EXPECT_EQ(Win386LibEntry(qenvyn::FnReadInputFile), -1);
    EXPECT_NE(Find("MATERIAL", "A"), 0);
}

} // namespace
