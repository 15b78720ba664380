// How stored values read on the screens: numbers and symbols with the labels
// of the reserved values, the statuses' letters, the range check of a typed
// number with its month and day rule, the labels of components, and the
// lookups of single values, on the sample project with a few additions.
#include "editorcore.h"

#include "base/drawing.h"
#include "base/inifile.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"
#include "screens/vynindex.h"

#include "harness/drives.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "panorix/panorix.h"
#include "qenvyn/records.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives the float's bit pattern as an int32, so reserved float values can be passed where a symbol
// word is expected.
int32_t Word(float value)
{
    return std::bit_cast<int32_t>(value);
}

std::string Text(const CString& text)
{
    return static_cast<LPCSTR>(text);
}

} // namespace

TEST(ValueFormatting, ReservedLabelsInOrderThenTheNumberWithCommas)
{
    struct Case {
        float value;
        int32_t status;
        int16_t precision;
        const char* text;
    };
    // Reserved values are checked before the number is formatted. -88888 reads as unused whatever
    // the status, -99999 reads by its status, and any number with status -1 reads as undefined.
    const Case cases[] = {
        {-88888.0f, 0, 2, "- unused -"}, // the unused test comes before the status test
        {-99999.0f, 0, 2, "- undefined -"},
        {-99999.0f, 5, 2, "- required -"},
        {-77777.0f, 1, 2, "- no default -"},
        {-66666.0f, 1, 2, "- simulation defaulted -"},
        {12.5f, -1, 2, "- undefined -"},
        {1500.0f, 5, 0, "1,500"},
        {1234567.5f, 5, 1, "1,234,567.5"},
        {-2500.25f, 5, 2, "-2,500.25"},
        {999.0f, 5, 2, "999.00"},
        {12345.0f, 5, 9, "12,345"}, // precision 9 is taken as "%g"
        {0.000125f, 5, -1, "0.000125"},
        {1.5f, 5, -2, "1.5"},
    };
    for (const Case& c : cases) {
        CString text = "left over";
        EXPECT_EQ(Text(FormatNumberOrStatus(text, c.value, c.status, c.precision)), c.text)
            << c.value << " status " << c.status << " precision " << c.precision;
    }
}

TEST(ValueFormatting, SymbolsShowTheReservedLabelsBeforeAnyName)
{
    CString text;
    // A symbol word holding the unused value's bit pattern shows the unused label.
    EXPECT_EQ(Text(FormatSymbolOrStatus(text, Word(-88888.0f), 0, 5)), "- unused -");
    EXPECT_EQ(Text(FormatSymbolOrStatus(text, 3, 0, 5)), "- undefined -");
    EXPECT_EQ(Text(FormatSymbolOrStatus(text, Word(-99999.0f), 5, 5)), "- required -");
    // With a known status, a symbol index that type 200 does not name gives "symbol not found".
    EXPECT_EQ(Text(FormatSymbolOrStatus(text, 3, 5, 200)), "- symbol not found -");
}

TEST(ValueStatusLabels, ShortLettersAndTheOffsetOfOneLineForms)
{
    struct Case {
        int32_t status;
        const char* source;
        const char* kind;
        BOOL oneLine;
    };
    // The source letter comes from the status pair. V or X marks a stored value or an expression.
    // Linked (9, 10) and project (100) statuses give no kind letter and set the one-line offset.
    const Case cases[] = {
        {1, "D", "V", FALSE}, {2, "D", "X", FALSE}, {3, "L", "V", FALSE}, {4, "L", "X", FALSE},
        {5, "E", "V", FALSE}, {6, "E", "X", FALSE}, {7, "U", "V", FALSE}, {8, "U", "X", FALSE},
        {9, "L", "", TRUE},   {10, "L", "", TRUE},  {100, "P", "", TRUE}, {0, "", "", FALSE},
        {11, "", "", FALSE},  {-1, "", "", FALSE},
    };
    for (const Case& c : cases) {
        CString text;
        // Starts at -7 so each case shows the call overwrites it, with half the small font's
        // height or with 0.
        int16_t offset = -7;
        EXPECT_EQ(Text(GetValueSourceLabel(text, offset, c.status, TRUE, TRUE)), c.source) << c.status;
        EXPECT_EQ(offset, c.oneLine ? GetStyleFontHeight(FontSmall, 0, 0) / 2 : 0) << c.status;
        EXPECT_EQ(Text(GetValueSourceLabel(text, offset, c.status, FALSE, TRUE)), c.kind) << c.status;
        // Expression statuses are the even ones from 1 to 10.
        EXPECT_EQ(IsExpressionStatus(c.status), c.status >= 1 && c.status <= 10 && c.status % 2 == 0);
    }
    CString text;
    int16_t offset = 0;
    // With FALSE for short, the long words come back: "Linked", and " Val" with its leading space.
    EXPECT_EQ(Text(GetValueSourceLabel(text, offset, 9, TRUE, FALSE)), "Linked");
    EXPECT_EQ(Text(GetValueSourceLabel(text, offset, 9, FALSE, FALSE)), " Val");
    text = "1.5";
    EXPECT_EQ(Text(AppendValueSource(text, 6)), "1.5   (Entered Exp)");
    // A negative status leaves the text as it was.
    EXPECT_EQ(Text(AppendValueSource(text, -2)), "1.5   (Entered Exp)") << "nothing for no source";
}

TEST(ValueStatusLabels, ColoursComeFromTheRowOfTheStatus)
{
    // Row r gets red r and green 100 + r. The expected colours then give the row each status maps
    // to: status s in -2..10 uses row s + 2, 100 uses row 13, and unknown statuses use row 2, like
    // status 0.
    for (int row = 0; row < TextColorStates; ++row) {
        TextColorRed[row] = static_cast<int16_t>(row);
        TextColorGreen[row] = static_cast<int16_t>(100 + row);
        TextColorBlue[row] = 0;
    }
    EXPECT_EQ(GetValueStatusColor(-2), RGB(0, 100, 0)) << "CompName";
    EXPECT_EQ(GetValueStatusColor(5), RGB(7, 107, 0)) << "VYNUserData";
    EXPECT_EQ(GetValueStatusColor(10), RGB(12, 112, 0)) << "VYNLinkedExp";
    EXPECT_EQ(GetValueStatusColor(100), RGB(13, 113, 0)) << "VeloraData";
    EXPECT_EQ(GetValueStatusColor(11), RGB(2, 102, 0)) << "as status 0";
    EXPECT_EQ(GetValueStatusColor(-3), RGB(2, 102, 0)) << "as status 0";
    // The colour tables are shared globals, so they are zeroed again for later tests.
    for (int row = 0; row < TextColorStates; ++row)
        TextColorRed[row] = TextColorGreen[row] = TextColorBlue[row] = 0;
}

TEST(DataTypes, GroupTheKeywordAndSettingTypes)
{
    for (int16_t type = 0; type <= 21; ++type) {
        bool numeric = type == 1 || type == 5 || type == 6 || type == 11 || type == 15 || type == 16;
        bool symbol = type == 2 || type == 3 || type == 8 || type == 10 || type == 12 || type == 13 ||
                      type == 18 || type == 20;
        EXPECT_EQ(IsNumericDataType(type, TRUE), numeric) << type;
        EXPECT_EQ(IsSymbolDataType(type, 1), symbol) << type;
        EXPECT_FALSE(IsSymbolDataType(type, 0)) << "no setting holds a symbol: " << type;
        EXPECT_EQ(IsNumericDataType(type, FALSE), type == 1 || type == 3 || type == 4) << type;
        EXPECT_EQ(IsTextDataType(type, 5, TRUE), type == 4 || type == 14) << type;
        EXPECT_EQ(IsListDataType(type), type >= 11 && type <= 19) << type;
    }
    EXPECT_TRUE(IsTextDataType(1, 0, TRUE)) << "the name";
    EXPECT_TRUE(IsTextDataType(0, 7, FALSE));
    EXPECT_TRUE(IsVynBinding(3, 5));
    // Command 0 or 10000, or keyword 0, 10000 or 20020, is not a binding.
    for (auto [command, keyword] : {std::pair{0, 5}, {10000, 5}, {3, 0}, {3, 10000}, {3, 20020}})
        EXPECT_FALSE(IsVynBinding(command, keyword)) << command << "/" << keyword;
}

namespace {

// Additions to the sample: a schedule whose MONTH and DAY lists hold
// February, circulation loops and a window in an interior wall.
constexpr const char* AddedSchedule = R"(
"Test schedule" = SCHEDULE
   TYPE = FRACTION
   WEEK-SCHEDULES = ( "Office week", "Office week" )
   MONTH = ( 2, 12 )
   DAY = ( 28, 30 )
   ..
"Chilled loop" = CIRCULATION-LOOP
   TYPE = CW
   ..
"Hot loop" = CIRCULATION-LOOP
   TYPE = HW
   ..
)";
// Inserted right after the block that ends the interior wall's NEXT-TO, so the window follows that
// wall in the input and is classified as interior.
constexpr const char* InteriorWindow = R"("Window M ground" = WINDOW
   GLASS-TYPE = "Office glazing"
   X = 1
   Y = 1
   WIDTH = 1
   ..
)";

} // namespace

// The sample project with the additions as the model, with PANORIX's
// strings and symbols.
class SampleValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Maps T: to the scratch directory, where MODEL.INP and the test's VYNKEYS.DEF are
        // written.
        drives.Map('T', scratch.Path());
        ASSERT_TRUE(AfxStartModules());
        // Keys() is virtual, so a derived fixture can load a changed vocabulary here.
        ASSERT_NO_FATAL_FAILURE(velora::testing::LoadEmptyModel(treeCommands, Keys()));
        std::string input = harness::ReadHostFile(drives.DriveC() + "/VELORA/PROJECTS/SAMPLE/SAMPLE.INP");
        std::string after = "NEXT-TO = \"Meeting room ground\"\r\n   ..\r\n";
        size_t wall = input.find(after);
        // The sample may have CRLF or LF line endings, so both forms of the anchor are tried.
        if (wall == std::string::npos) {
            after = "NEXT-TO = \"Meeting room ground\"\n   ..\n";
            wall = input.find(after);
        }
        ASSERT_NE(wall, std::string::npos);
        input.insert(wall + after.size(), InteriorWindow);
        input += AddedSchedule;
        scratch.Write("MODEL.INP", input);
        // Points the input directories at T: and reads MODEL.INP. The init call must return 1 and
        // the read must return 0.
        ASSERT_EQ(TESSAROINITFILEDIRINFO("T:\\", "T:\\", "MODEL.INP"), 1);
        ASSERT_EQ(READQENVYNINPUTFILE(0, 0, 0, 0), 0);
        // The tree of the components the tests name, each the active one of
        // its command at first.
        tree = {0};
        for (const char* command :
             {"SITE-PARAMETERS", "BUILD-PARAMETERS", "RUN-PERIOD", "SCHEDULE", "FLOOR", "SPACE",
              "EXTERIOR-WALL", "INTERIOR-WALL", "UNDERGROUND-WALL", "WINDOW", "DOOR", "CIRCULATION-LOOP"})
            tree.push_back(Command(command));
        // Element 0 holds the count of the command numbers that follow it.
        tree[0] = static_cast<LONG>(tree.size() - 1);
        INITVYNTREECOMMANDS(tree.data());
        LONG treeChanges = 0;
        CREATEVYNTREE(&treeChanges);
        ASSERT_TRUE(PXREADSTRINGDATAARRAY(0));
    }
    // Stops the modules that SetUp started, so each test starts fresh.
    void TearDown() override { AfxStopModules(); }
    virtual const char* Keys() { return "C:\\VELORA\\QENZ\\VYNKEYS.DEF"; }

    // Gives 0 when the name does not resolve.
    static LONG Command(const char* name)
    {
        VynIndex index{name};
        return index.Resolve() ? index.command : 0;
    }
    static LONG Keyword(const char* command, const char* keyword)
    {
        VynIndex index{command, keyword};
        return index.Resolve() ? index.keyword : 0;
    }
    static LONG Reference(const char* command, const char* name)
    {
        LONG c = Command(command);
        // Looks up the named symbol among the command's symbol type, then gets the reference index
        // for that command and symbol.
        return GETVYNREFIDXFROMCOMSYMIDXS(c, VYNSYMBOLNAMETOINDEX(name, GETSYMBOLTYPEFROMVYNCOMMAND(c)));
    }

    harness::TestDrives drives;
    harness::TemporaryDirectory scratch;
    std::vector<LONG> treeCommands;
    std::vector<LONG> tree;
};

TEST_F(SampleValues, TheMonthAndDayRuleComparesTheEntryWithItsPartnerInTheList)
{
    LONG schedule = Command("SCHEDULE");
    LONG month = Keyword("SCHEDULE", "MONTH");
    LONG day = Keyword("SCHEDULE", "DAY");
    LONG reference = Reference("SCHEDULE", "Test schedule");
    ASSERT_GT(reference, 0);
    ASSERT_TRUE(SETACTIVEVYNREFERENCE(reference, 0, 1));
    const std::string head = "Range Checking Violation for Annual Schedule 'Test schedule' ";
    struct Case {
        LONG keyword;
        float value;
        int16_t element;
        int16_t accepted;
        std::string message;
    };
    // The schedule's lists pair MONTH (2, 12) with DAY (28, 30) element by element. Day 31 at
    // element 0 falls in February and is refused. Month 2 at element 1 meets day 30 and is
    // refused. Element 7 has no partner, so only the plain 1..31 range applies.
    const Case cases[] = {
        {day, 31, 0, 0, head + "DAY:\nError:  Input value must be <= 28"}, // February
        {day, 28, 0, 1, ""},
        {day, 31, 1, 1, ""}, // December
        {month, 2, 1, 0,
         head + "MONTH:\nError:  Before selection of this month, the day value must be <= 28"},
        {month, 4, 0, 1, ""}, // day 28
        {day, 40, 1, 0, head + "DAY:\nError:  Input value must be <= 31"},
        {month, 0, 0, 0, head + "MONTH:\nError:  Input value must be >= 1"},
        {day, 31, 7, 1, ""}, // no partner there: the rule stays out
        {day, -99999.0f, 0, 0,
         "Entered value is not allowed because this value has special meaning to the program.  Please enter "
         "another value."},
    };
    for (const Case& c : cases) {
        CString message = "left over";
        EXPECT_EQ(CheckValueRange(schedule, c.keyword, c.value, 0, message, c.element), c.accepted)
            << c.value << " at " << c.element;
        EXPECT_EQ(Text(message), c.message) << c.value << " at " << c.element;
    }
}

// The run period's beginning and end are dates as a schedule's are: the
// sample's year runs from January 1 to December 31.
TEST_F(SampleValues, TheDatesOfRunPeriodsAndDesignDaysAreRefusedOnADayTheirMonthLacks)
{
    LONG runPeriod = Command("RUN-PERIOD");
    // Works on the first run period, named 'Year' in the message.
    ASSERT_TRUE(SETACTIVEVYNREFERENCE(GETVYNFIRSTREFERENCEINDEX(runPeriod), 0, 1));
    const std::string head = "Range Checking Violation for Run Period 'Year' ";
    const struct {
        const char* keyword;
        float value;
        int16_t accepted;
        std::string message;
    } cases[] = {
        {"END-MONTH", 6, 0,
         head + "END-MONTH:\nError:  Before selection of this month, the day value must be <= 30"},
        {"END-MONTH", 7, 1, ""},
        {"BEGIN-DAY", 31, 1, ""},  // January
        {"BEGIN-MONTH", 2, 1, ""}, // day 1
    };
    for (const auto& c : cases) {
        CString message = "left over";
        EXPECT_EQ(CheckValueRange(runPeriod, Keyword("RUN-PERIOD", c.keyword), c.value, 0, message, 0),
                  c.accepted)
            << c.keyword << " " << c.value;
        EXPECT_EQ(Text(message), c.message) << c.keyword << " " << c.value;
    }
    // The day checked against the month stored.
    const LONG endMonth = Keyword("RUN-PERIOD", "END-MONTH");
    float june = 6;
    // Stores June as the end month, so END-DAY 31 is then checked against 30.
    ASSERT_GT(VYNSETDATA(runPeriod, endMonth, &june, -1, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1), 0);
    CString message;
    EXPECT_EQ(CheckValueRange(runPeriod, Keyword("RUN-PERIOD", "END-DAY"), 31, 0, message, 0), 0);
    EXPECT_EQ(Text(message), head + "END-DAY:\nError:  Input value must be <= 30");
    EXPECT_EQ(CheckValueRange(runPeriod, Keyword("RUN-PERIOD", "END-DAY"), 30, 0, message, 0), 1);

    // A design day's date the same way: "Winter day" in January, on the
    // 21st by default.
    LONG designDay = Command("DESIGN-DAY");
    ASSERT_TRUE(SETACTIVEVYNREFERENCE(GETVYNFIRSTREFERENCEINDEX(designDay), 0, 1));
    const LONG day = Keyword("DESIGN-DAY", "DAY"), month = Keyword("DESIGN-DAY", "MONTH");
    EXPECT_EQ(CheckValueRange(designDay, day, 31, 0, message, 0), 1);
    EXPECT_EQ(CheckValueRange(designDay, month, 2, 0, message, 0), 1);
    float thirtyFirst = 31;
    // After day 31 is stored, month 6 is refused, though February was accepted while the day was
    // the default.
    ASSERT_GT(VYNSETDATA(designDay, day, &thirtyFirst, -1, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1), 0);
    EXPECT_EQ(CheckValueRange(designDay, month, 6, 0, message, 0), 0);
    EXPECT_EQ(Text(message), "Range Checking Violation for Design Day 'Winter day' MONTH:\nError:  Before "
                             "selection of this month, the day value must be <= 30");
}

TEST_F(SampleValues, ACautionIsAcceptedAndWordedOnlyWhenCautionsAreShown)
{
    LONG command = Command("BUILD-PARAMETERS");
    LONG shielding = Keyword("BUILD-PARAMETERS", "SHIELDING-COEF");
    CString message;
    // With cautions not shown, 2.0 above the recommended 1.00 is still accepted, and no message is
    // written.
    EXPECT_EQ(CheckValueRange(command, shielding, 2.0f, 2, message, 0), 1);
    EXPECT_EQ(Text(message), "");
    // Not in the catalogue of component types: the command's own name.
    ASSERT_TRUE(WriteIniInt("options", "DisplayCautions", 1));
    EXPECT_EQ(CheckValueRange(command, shielding, 2.0f, 2, message, 0), 1);
    EXPECT_EQ(Text(message), "Range Checking Violation for BUILD-PARAMETERS 'Building' SHIELDING-COEF:\n"
                             "Caution:  It is recommended that the input value be <= 1.00");
}

TEST_F(SampleValues, WallsOpeningsAndSpacesAreDescribedByKindAndQualifier)
{
    struct Case {
        const char* command;
        const char* name;
        int16_t kind;
        int16_t qualifier;
        const char* label;
    };
    // Kind is 143, 144 or 145 for exterior, interior or underground. Qualifier 146 is a window,
    // 147 a door, 149 a wall, 150 a floor and 151 a roof. An exterior wall that is a roof gets
    // qualifier 151.
    const Case cases[] = {
        {"WINDOW", "Window S1 ground", 143, 146, "Exterior Window 'Window S1 ground"},
        {"WINDOW", "Window M ground", 144, 146, "Interior Window 'Window M ground"},
        {"DOOR", "Entrance", 143, 147, "Exterior Door 'Entrance"},
        {"EXTERIOR-WALL", "Roof open office", 143, 151, "Exterior Roof 'Roof open office"},
        {"EXTERIOR-WALL", "South wall ground", 143, 149, "Exterior Wall 'South wall ground"},
        {"INTERIOR-WALL", "Meeting wall ground", 144, 149, "Interior Wall 'Meeting wall ground"},
        {"UNDERGROUND-WALL", "Slab open office", 145, 150, "Underground Floor 'Slab open office"},
    };
    for (const Case& c : cases) {
        LONG reference = Reference(c.command, c.name);
        ASSERT_GT(reference, 0) << c.name;
        int16_t kind = 0, qualifier = 0;
        EXPECT_TRUE(ClassifyComponent(reference, kind, qualifier)) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(qualifier, c.qualifier) << c.name;
        CString label;
        EXPECT_EQ(FormatComponentLabel(reference, label, 1), 1) << c.name;
        EXPECT_EQ(Text(label), c.label);
    }

    int16_t kind = 0, qualifier = 0;
    LONG space = Reference("SPACE", "Open office ground");
    LONG zoneType = 0;
    ASSERT_GT(VYNRETRIEVEDATA(Command("SPACE"), Keyword("SPACE", "ZONE-TYPE"), &zoneType, space, 0, -1, 0, -1,
                              -1, -1, -1, 0, 2),
              0);
    EXPECT_TRUE(ClassifyComponent(space, kind, qualifier));
    // A space's kind is 155 plus its ZONE-TYPE value, and its qualifier is 148.
    EXPECT_EQ(kind, 155 + zoneType);
    EXPECT_EQ(qualifier, 148);

    LONG floor = Reference("FLOOR", "Ground floor");
    EXPECT_FALSE(ClassifyComponent(floor, kind, qualifier));
    CString label = "x";
    // A floor is not classified. Its label appends the component type's name, a tab and the name
    // to what the string held.
    EXPECT_EQ(FormatComponentLabel(floor, label, 0), 1);
    EXPECT_EQ(Text(label), "xFloor\tGround floor") << "the component type's name";

    label.Empty();
    EXPECT_EQ(
        FormatKeywordLabel(Keyword("WINDOW", "WIDTH"), 0, Reference("WINDOW", "Window M ground"), label), 1);
    EXPECT_EQ(Text(label), "Interior Window 'Window M ground', WIDTH");
}

TEST_F(SampleValues, CommandLabelsAndBoundValuesOfScreens)
{
    EXPECT_EQ(Text(GetCommandLabel(Command("RUN-PERIOD"))), "Run Period");
    EXPECT_STREQ(GetComponentName(Command("RUN-PERIOD"), -1), "Year");
    LONG runPeriod = Command("RUN-PERIOD");
    CString text;
    struct Case {
        LONG command;
        LONG keyword;
        int16_t precision;
        int16_t dataType;
        const char* text;
    };
    const Case cases[] = {
        {10000, 5, 0, 5, "NOTIMP"},
        {runPeriod, Keyword("RUN-PERIOD", "BEGIN-YEAR"), 0, 5, "2,026"},
        {runPeriod, Keyword("RUN-PERIOD", "BEGIN-DAY"), 2, 5, "1.00"},
        {runPeriod, 0, 0, 4, "Year"},
        {0, 9999, 0, 1, "Error"}, // no such setting
        {0, 5, 0, 2, "Error"},    // no setting holds a symbol
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatControlValue(text, c.command, c.keyword, 0, c.precision, c.dataType, 1, 0, 0, -1, -1),
                  1);
        EXPECT_EQ(Text(text), c.text) << c.command << "/" << c.keyword;
    }
    LONG terrain = Keyword("SITE-PARAMETERS", "TERRAIN");
    FormatControlValue(text, Command("SITE-PARAMETERS"), terrain, 0, 0, 2, 1, 0, 0, -1, -1);
    EXPECT_EQ(Text(text), "SUBURBAN");
    // A whole array read with no element count given still has room.
    FormatControlValue(text, Command("BUILD-PARAMETERS"), Keyword("BUILD-PARAMETERS", "AZIMUTH"), -1, 0, 5, 0,
                       0, 0, -1, -1);
    EXPECT_EQ(Text(text), "15");
}

// A number a screen binds that is not there, or that the engine works out
// itself, shows the label that says so instead of nothing.
TEST_F(SampleValues, BoundNumbersShowTheLabelOfAMissingOrEngineDefaultedValue)
{
    struct Case {
        const char* command;
        const char* keyword;
        const char* secondCommand;
        const char* secondKeyword;
        const char* text;
    };
    const Case cases[] = {
        // The meter names no rate: its rate's energy charge is not there.
        {"CHW-METER", "UTILITY-RATE", "UTILITY-RATE", "ENERGY-CHG", "- undefined -"},
        {"EXTERIOR-WALL", "WIDTH", nullptr, nullptr, "- simulation defaulted -"},
        {"SPACE", "AREA", nullptr, nullptr, "- simulation defaulted -"},
        {"CIRCULATION-LOOP", "DESIGN-HEAT-T", nullptr, nullptr, "- simulation defaulted -"},
        {"EXTERIOR-WALL", "TILT", nullptr, nullptr, "90.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        // -1 means there is no second command. The meter case reads the energy charge of a rate
        // the meter does not name.
        LONG second = c.secondCommand ? Command(c.secondCommand) : -1;
        LONG secondKeyword = c.secondCommand ? Keyword(c.secondCommand, c.secondKeyword) : -1;
        CString text;
        FormatControlValue(text, Command(c.command), Keyword(c.command, c.keyword), 0, 2, 1, 1, 0, 0, second,
                           secondKeyword);
        EXPECT_EQ(Text(text), c.text);
    }
}

TEST_F(SampleValues, SingleValuesOfTheBuildingAndItsLoops)
{
    EXPECT_EQ(GetBuildingAzimuth(), 15);
    EXPECT_EQ(GetCirculationLoopType(Reference("CIRCULATION-LOOP", "Chilled loop")), 8);
    EXPECT_EQ(GetCirculationLoopType(Reference("CIRCULATION-LOOP", "Hot loop")), 3);

    LONG building = Command("BUILD-PARAMETERS");
    LONG azimuth = Keyword("BUILD-PARAMETERS", "AZIMUTH");
    TESSARORESETMODSTRUCT();
    EXPECT_FALSE(IsKeywordModified(building, azimuth));
    float value = 20.6f;
    ASSERT_GT(VYNSETDATA(building, azimuth, &value, -1, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1), 0);
    // 20.6 is rounded to 21.
    EXPECT_EQ(GetBuildingAzimuth(), 21) << "rounded";
    EXPECT_TRUE(IsKeywordModified(building, azimuth));
    EXPECT_FALSE(IsKeywordModified(building, Keyword("BUILD-PARAMETERS", "SHIELDING-COEF")));
    EXPECT_FALSE(IsKeywordModified(Command("SPACE"), azimuth));
}

TEST_F(SampleValues, TheLowestPredefinedSymbolTakenIntoUseIsRecorded)
{
    const auto* table = static_cast<const std::byte*>(GETVYNLIBRARYTABLE());
    ASSERT_NE(table, nullptr);
    auto lowest = [table] {
        // Reads the int32 at offset HighestWrite of the library table. memcpy avoids any alignment
        // needs of the byte table.
        int32_t value = 0;
        std::memcpy(&value, table + qenvyn::librarytable::HighestWrite, sizeof value);
        return value;
    };
    EXPECT_EQ(UsePredefinedSymbol(50), 1);
    EXPECT_EQ(UsePredefinedSymbol(20), 1);
    EXPECT_EQ(UsePredefinedSymbol(80), 1);
    // Symbols 50, 20 and 80 were taken, and 20 is the one recorded.
    EXPECT_EQ(lowest(), 20);
    EXPECT_EQ(UsePredefinedSymbol(20), 0) << "taken already";
    // A symbol already in use returns 0, and so does 0.
    EXPECT_EQ(UsePredefinedSymbol(0), 0);
}

// The vocabulary with a loop type of value 10 besides the nine.
class LoopTypeTen : public SampleValues {
protected:
    const char* Keys() override
    {
        std::string keys = harness::ReadHostFile(drives.DriveC() + "/VELORA/QENZ/VYNKEYS.DEF");
        size_t at = keys.find("SYMBOL-TYPE 106 LOOP-SUBTYPE");
        EXPECT_NE(at, std::string::npos);
        // Adds a symbol PLUS with value 10 just before the LOOP-SUBTYPE symbol type, then points
        // Keys() at the changed copy on T:.
        keys.insert(at, "SYMBOL PLUS 10\n");
        scratch.Write("VYNKEYS.DEF", keys);
        return "T:\\VYNKEYS.DEF";
    }
};

TEST_F(LoopTypeTen, GivesNoLoopType)
{
    LONG loop = Reference("CIRCULATION-LOOP", "Hot loop");
    LONG type = Keyword("CIRCULATION-LOOP", "TYPE");
    LONG symbol = VYNSYMBOLNAMETOINDEX(
        "PLUS", GETVYNSYMBOLTYPE(static_cast<SHORT>(Command("CIRCULATION-LOOP")), static_cast<SHORT>(type)));
    ASSERT_GT(symbol, 0);
    // Stores PLUS as the hot loop's TYPE, so GetCirculationLoopType has a value 10 to map and
    // gives -1.
    ASSERT_GT(VYNSETDATA(Command("CIRCULATION-LOOP"), type, &symbol, loop, 0, 0, 0, -1, 0, 5, 0, 0, 0, 0, 0,
                         0, 0, 0, 1),
              0);
    EXPECT_EQ(GetCirculationLoopType(loop), -1);
}
