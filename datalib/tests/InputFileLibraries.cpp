// Reading input files as the editor has them read: expressions handed to
// the evaluator, library entries from the user library and the default
// one, and entries loaded into components by their row of the library
// table.
#include "GeneratedBuilding.h"
#include "ModelFixture.h"
#include "harness/scratch.h"
#include "keyvant/units.h"

#include <cstring>

namespace {

class InputFileLibraries : public ModelFixture {
protected:
    std::string Folder() const { return "Z:" + scratch.Path() + "/"; }

    LONG Read(const std::string& text)
    {
        scratch.Write("OFFICE.INP", text);
        TESSAROINITFILEDIRINFO(Folder().c_str(), "C:\\VELORA\\QENZ\\", "OFFICE.INP");
        return READQENVYNINPUTFILE(0, 0, 0, 0);
    }

    LONG Find(const char* command, const std::string& name) const
    {
        qenvyn::CommandRecord record = Command(CommandIndex(command));
        for (LONG r = record.FirstReference(); r < record.FirstReference() + record.InstanceCount(); ++r) {
            qenvyn::SymbolRecord symbol(work + std::size_t(Reference(r).Symbol() - 1) * 64);
            if (qenvyn::TrimmedText(symbol.Name()) == name)
                return r;
        }
        return 0;
    }

    float Number(const char* command, const char* keyword, LONG r, SHORT element = 0) const
    {
        float value = 0;
        VYNRETRIEVEDATA(CommandIndex(command), KeywordIndex(command, keyword), &value, r, element, -1, 0, -1,
                        -1, 0, -1, 0, 2);
        return value;
    }
    SHORT Status(const char* command, const char* keyword, LONG r, SHORT element = 0) const
    {
        return GETVYNDATATYPE(CommandIndex(command), KeywordIndex(command, keyword), element, r, 0);
    }
    std::string Listing() const { return scratch.Read("QENVYN.OUT"); }

    // Fills the library table as the editor does when it makes a library
    // current: a row per entry of the file, in file order, with the line of
    // its header (a line read in pieces of 299 characters counts once per
    // piece) and its command's symbol type.
    void FillLibraryTable(const std::string& hostPath)
    {
        auto* table = static_cast<std::byte*>(GETVYNLIBRARYTABLE());
        ASSERT_NE(table, nullptr);
        std::string text = harness::ReadHostFile(hostPath);
        std::int32_t rows = 0, line = 1;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            std::size_t piece = (end == std::string::npos ? text.size() : end + 1) - at;
            std::string content = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (!content.empty() && content.back() == '\r') {
                content.pop_back();
                --piece;
            }
            if (content.rfind("$LIBRARY-ENTRY ", 0) == 0) {
                std::byte* row = table + 4 + std::size_t(rows++) * 40;
                qenvyn::StoreText(row, 32, content.substr(15, 32));
                qenvyn::StoreInt32(row + 32, line);
                std::string command(qenvyn::TrimmedText(content.substr(47, 16)));
                qenvyn::StoreInt32(row + 36, vocabulary->FindCommand(command)->symbolType);
            }
            line += static_cast<std::int32_t>((piece + 298) / 299);
            at = end == std::string::npos ? text.size() : end + 1;
        }
        qenvyn::StoreInt32(table, rows);
    }

    qenvyn::LibraryLinkRecord Link(LONG r) const
    {
        std::int32_t s = Reference(r).Symbol();
        std::int32_t link = qenvyn::LoadInt32(work + std::size_t(s - 1) * 64 + qenvyn::symbol::LibraryLink);
        return qenvyn::LibraryLinkRecord(Resolve(block.Int32(qenvyn::block::LibraryLinks)) +
                                         std::size_t(link - 1) * 40);
    }

    harness::TemporaryDirectory scratch;
};

// A user library whose entries have no line of their own name, as the
// editor appends them; the second entry follows a comment longer than one
// line piece.
// The units index of U-values.
constexpr int UValue = 8;

float InEnglishUnits(int unitsIndex, double metric)
{
    return static_cast<float>(keyvant::units::ToEnglish(unitsIndex, metric));
}

const std::string UserLibrary = "$LIBRARY-NAME Ours\r\n"
                                "$UNITS METRIC\r\n"
                                "$LIBRARY-ENTRY Timber                          CONSTRUCTION    \r\n"
                                "$Timber frame\r\n"
                                "   TYPE             = U-VALUE\r\n"
                                "   U-VALUE          = 0.25\r\n"
                                "   ..\r\n"
                                "$" +
                                std::string(400, '-') + "\r\n" +
                                "$LIBRARY-ENTRY Shop hours                      DAY-SCHEDULE    FRACTION\r\n"
                                "$Nine to nine\r\n"
                                "\"Shop hours\" = DAY-SCHEDULE\r\n"
                                "   TYPE             = FRACTION\r\n"
                                "   VALUES           = ( 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1,\r\n"
                                "         1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0 )\r\n"
                                "   SCALE            = { 0.5 + 0.25 }\r\n"
                                "   ..\r\n";

TEST_F(InputFileLibraries, ExpressionsReachTheEvaluator)
{
    ASSERT_EQ(Read("PARAMETER\n   \"Storey\" = 3.5  ..\n"
                   "\"Office\" = SPACE\n"
                   "   HEIGHT = {param(\"Storey\")\n"
                   "         - 0.5}\n"
                   "   WIDTH = { 2 * }\n"
                   "   DEPTH = 12\n"
                   "   ..\n"
                   "\"Office 2\" = SPACE\n   LIKE = \"Office\"\n   ..\n"),
              1)
        << Listing();
    EXPECT_NE(Listing().find("Line 6: Expression of WIDTH:"), std::string::npos) << Listing();
    EXPECT_EQ(TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0), 0);
    LONG office = Find("SPACE", "Office"), copy = Find("SPACE", "Office 2");
    EXPECT_EQ(Status("SPACE", "HEIGHT", office), qenvyn::StatusEnteredExpression);
    EXPECT_FLOAT_EQ(Number("SPACE", "HEIGHT", office), 3.0f);
    EXPECT_FLOAT_EQ(Number("SPACE", "DEPTH", office), 12.0f);
    char text[4096] = {};
    TESSAROGETEXPRESSIONTEXT(CommandIndex("SPACE"), KeywordIndex("SPACE", "HEIGHT"), 0, office, text, -1, -1);
    EXPECT_STREQ(text, "param(\"Storey\")\n         - 0.5");
    // The follower keeps an expression of its own, linked.
    EXPECT_EQ(Status("SPACE", "HEIGHT", copy), qenvyn::StatusLinkedExpression);
    EXPECT_FLOAT_EQ(Number("SPACE", "HEIGHT", copy), 3.0f);
}

// Components given the same expression text each keep an expression of
// their own, evaluated alike; a text as long but different is its own, and
// a malformed one is listed each time it is given.
TEST_F(InputFileLibraries, TheSameExpressionGivenToManyComponentsIsEachOnesOwn)
{
    const char* heights[] = {"{param(\"Storey\") - 0.5}", "{param(\"Storey\") - 0.5}", "{ 2 * }",
                             "{param(\"Storey\") - 0.5}", "{param(\"Storey\") + 0.5}", "{ 2 * }"};
    const float expected[] = {3.0f, 3.0f, 0.0f, 3.0f, 4.0f, 0.0f};
    std::string text = "PARAMETER\n   \"Storey\" = 3.5  ..\n";
    for (std::size_t i = 0; i < std::size(heights); ++i)
        text += "\"Space " + std::to_string(i) + "\" = SPACE\n   HEIGHT = " + heights[i] + "\n   ..\n";
    ASSERT_EQ(Read(text), 2) << Listing();
    EXPECT_NE(Listing().find("Line 10: Expression of HEIGHT:"), std::string::npos) << Listing();
    EXPECT_NE(Listing().find("Line 19: Expression of HEIGHT:"), std::string::npos) << Listing();
    EXPECT_EQ(TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0), 0);
    for (std::size_t i = 0; i < std::size(heights); ++i) {
        if (expected[i] == 0.0f)
            continue;
        LONG space = Find("SPACE", "Space " + std::to_string(i));
        EXPECT_EQ(Status("SPACE", "HEIGHT", space), qenvyn::StatusEnteredExpression) << i;
        EXPECT_FLOAT_EQ(Number("SPACE", "HEIGHT", space), expected[i]) << i;
        char written[4096] = {};
        TESSAROGETEXPRESSIONTEXT(CommandIndex("SPACE"), KeywordIndex("SPACE", "HEIGHT"), 0, space, written,
                                 -1, -1);
        EXPECT_EQ("{" + std::string(written) + "}", heights[i]) << i;
    }
}

// LIBRARY-ENTRY: the user library first, then the default one, the link
// rebuilt with its user flag; a name the file does not define comes from
// the default library, with what it names in turn. Both libraries are
// metric and the model English: their numbers are taken converted.
TEST_F(InputFileLibraries, LibraryEntriesAndUnchangedDefaultComponents)
{
    std::string library = scratch.Write("USER.LIB", UserLibrary);
    VYNLOADLIBRARYNAME((Folder() + "USER.LIB").c_str());
    ASSERT_EQ(Read("\"Timber\" = CONSTRUCTION\n   LIBRARY-ENTRY \"Timber\"\n   ABSORPTANCE = 0.4\n   ..\n"
                   "\"Brick\" = CONSTRUCTION\n   LIBRARY-ENTRY \"Brick cavity wall\"\n   ..\n"
                   "\"Wall\" = EXTERIOR-WALL\n   CONSTRUCTION = \"Door, steel insulated\"\n   ..\n"
                   "\"Layered\" = CONSTRUCTION\n   LAYERS = \"Concrete wall, insulated\"\n   ..\n"
                   "\"Nowhere\" = CONSTRUCTION\n   LIBRARY-ENTRY \"Missing\"\n   ..\n"),
              1)
        << Listing();
    EXPECT_NE(Listing().find("Line 15: The library entry \"Missing\" is in no library."), std::string::npos);

    LONG timber = Find("CONSTRUCTION", "Timber");
    EXPECT_EQ(Status("CONSTRUCTION", "U-VALUE", timber), qenvyn::StatusLibrary);
    EXPECT_FLOAT_EQ(Number("CONSTRUCTION", "U-VALUE", timber), InEnglishUnits(UValue, 0.25));
    EXPECT_EQ(Status("CONSTRUCTION", "ABSORPTANCE", timber), qenvyn::StatusEntered);
    EXPECT_EQ(qenvyn::TrimmedText(Link(timber).EntryName()), "Timber");
    EXPECT_EQ(Link(timber).UserLibrary(), 1);
    EXPECT_EQ(Link(timber).Symbol(), Reference(timber).Symbol());

    LONG brick = Find("CONSTRUCTION", "Brick");
    EXPECT_EQ(Link(brick).UserLibrary(), 0);
    EXPECT_FLOAT_EQ(Number("CONSTRUCTION", "ABSORPTANCE", brick), 0.7f);
    EXPECT_NE(Find("LAYERS", "Brick cavity wall"), 0) << "what the entry names comes along";

    LONG door = Find("CONSTRUCTION", "Door, steel insulated");
    ASSERT_NE(door, 0);
    EXPECT_EQ(Status("CONSTRUCTION", "U-VALUE", door), qenvyn::StatusLibrary);
    EXPECT_FLOAT_EQ(Number("CONSTRUCTION", "U-VALUE", door), InEnglishUnits(UValue, 1.1));
    EXPECT_EQ(qenvyn::LoadInt32(work + std::size_t(Reference(door).Symbol() - 1) * 64 +
                                qenvyn::symbol::LibraryLink),
              0);
    EXPECT_NE(Find("LAYERS", "Concrete wall, insulated"), 0);
    EXPECT_EQ(Command(CommandIndex("MATERIAL")).InstanceCount(), 6) << "the layers' materials";
}

// Sub-command 4: the row of the library table names the entry's line.
TEST_F(InputFileLibraries, AnEntryLoadsIntoAComponentByItsRow)
{
    std::string library = scratch.Write("USER.LIB", UserLibrary);
    VYNLOADLIBRARYNAME((Folder() + "USER.LIB").c_str());
    FillLibraryTable(library);
    LONG day = CommandIndex("DAY-SCHEDULE");
    LONG r = VYNCREATEOBJECT(day, 0, "Shop hours");
    ASSERT_GT(r, 0);
    EXPECT_EQ(VYNLOADLIBRARYENTRY(day, r, 2), 1);
    EXPECT_EQ(Status("DAY-SCHEDULE", "VALUES", r, 9), qenvyn::StatusLibrary);
    EXPECT_FLOAT_EQ(Number("DAY-SCHEDULE", "VALUES", r, 9), 1.0f);
    EXPECT_EQ(Status("DAY-SCHEDULE", "SCALE", r), qenvyn::StatusLibraryExpression);

    LONG construction = CommandIndex("CONSTRUCTION");
    LONG timber = VYNCREATEOBJECT(construction, 0, "Timber");
    ASSERT_GT(timber, 0);
    EXPECT_EQ(VYNLOADLIBRARYENTRY(construction, timber, 1), 1);
    EXPECT_FLOAT_EQ(Number("CONSTRUCTION", "U-VALUE", timber), InEnglishUnits(UValue, 0.25));
    EXPECT_EQ(VYNLOADLIBRARYENTRY(construction, timber, 3), 0) << "no such row";
}

// A component saved to the user library and loaded back from its row has
// the values it was saved with, now held as library values.
TEST_F(InputFileLibraries, AComponentSavedToTheUserLibraryLoadsBackEqual)
{
    std::string library = scratch.Write("USER.LIB", "$LIBRARY-NAME Ours\r\n$UNITS ENGLISH\r\n");
    LONG construction = CommandIndex("CONSTRUCTION");
    LONG saved = VYNCREATEOBJECT(construction, 0, "Saved wall");
    ASSERT_GT(saved, 0);
    ASSERT_EQ(StoreSymbol(construction, KeywordIndex("CONSTRUCTION", "TYPE"), "U-VALUE", saved), 5);
    const std::pair<const char*, float> values[] = {{"U-VALUE", 0.35f}, {"ABSORPTANCE", 0.6f}};
    for (auto [keyword, value] : values)
        ASSERT_EQ(Set(construction, KeywordIndex("CONSTRUCTION", keyword), &value, saved, 0), 5) << keyword;
    ASSERT_EQ(VYNLIBRARYWRITE(library.c_str(), construction, saved, "Saved wall", "U-VALUE", "Our wall", "",
                              1, 0, 0, 0, 0, 0, nullptr, nullptr),
              3)
        << "the line of the entry's header";

    ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0) << "a new, empty model";
    VYNLOADLIBRARYNAME((Folder() + "USER.LIB").c_str());
    FillLibraryTable(library);
    LONG loaded = VYNCREATEOBJECT(construction, 0, "Saved wall");
    ASSERT_GT(loaded, 0);
    ASSERT_EQ(VYNLOADLIBRARYENTRY(construction, loaded, 1), 1);
    for (auto [keyword, value] : values) {
        EXPECT_FLOAT_EQ(Number("CONSTRUCTION", keyword, loaded), value) << keyword;
        EXPECT_EQ(Status("CONSTRUCTION", keyword, loaded), qenvyn::StatusLibrary) << keyword;
    }
}

// The sample project reads without errors, its expressions evaluate and
// every component it places has its geometry. Its glazing links to an entry
// of the default library, also while that library is the one named, as the
// editor names it for a project without a user library.
TEST_F(InputFileLibraries, TheSampleProjectReadsWhole)
{
    std::string text =
        harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/data/PROJECTS/SAMPLE/SAMPLE.INP");
    ASSERT_FALSE(text.empty());
    for (const char* named : {"", "C:\\VELORA\\QENZ\\VYNLIB.LIB"}) {
        SCOPED_TRACE(named);
        VYNLOADLIBRARYNAME(named);
        ASSERT_EQ(Read(text), 0) << Listing();
        EXPECT_EQ(TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(VYNRECALCGEOMETRY(), 0);
        EXPECT_EQ(Command(CommandIndex("SPACE")).InstanceCount(), 4);
        EXPECT_EQ(Command(CommandIndex("WINDOW")).InstanceCount(), 7);
        EXPECT_FLOAT_EQ(Number("SPACE", "HEIGHT", Find("SPACE", "Meeting room first")), 3.0f);
        LONG glazing = Find("GLASS-TYPE", "Office glazing");
        EXPECT_EQ(Link(glazing).UserLibrary(), 0);
        EXPECT_EQ(VYNGETNUMORRESETUSERLIBLINKS(1), 0) << "no component links to a user library";
        EXPECT_FLOAT_EQ(Number("GLASS-TYPE", "GLASS-CONDUCT", glazing), 2.8f);
        EXPECT_EQ(Reference(Find("DOOR", "Entrance")).Parent(), Find("EXTERIOR-WALL", "South wall ground"));
        EXPECT_EQ(Reference(Find("ZONE", "Meeting room first zone")).Parent(), Find("SYSTEM", "Office air"));
    }
}

// The generated building of the benchmark: every component read, each
// window under its wall.
TEST_F(InputFileLibraries, AGeneratedBuildingOf5000ComponentsReadsWhole)
{
    ASSERT_EQ(Read(generated::Building(5000)), 0) << Listing();
    EXPECT_EQ(Command(CommandIndex("WINDOW")).InstanceCount(), 4000);
    EXPECT_EQ(Reference(Find("WINDOW", "Floor10 space20 wall4 win5")).Parent(),
              Find("EXTERIOR-WALL", "Floor10 space20 wall4"));
}

} // namespace

// The sample's outer wall, its storey and its zone as an English model
// holds them: the numbers lie within the limits in English units, the
// defaults read in English units within them too, and the wall's U-value
// is the sample's in English units.
TEST_F(InputFileLibraries, AnEnglishModelOfTheSamplesConstructionIsWithinItsLimits)
{
    ASSERT_EQ(
        Read("$UNITS ENGLISH\n"
             "\"Summer day\" = DESIGN-DAY\n   TYPE = COOLING\n   DRYBULB-HIGH = 82.4\n"
             "   DRYBULB-RANGE = 16.2\n   MONTH = 7\n   ..\n"
             "\"Facing brick\" = MATERIAL\n   TYPE = PROPERTIES\n   THICKNESS = 3.937\n"
             "   CONDUCTIVITY = 0.4449\n   DENSITY = 119.86\n   SPECIFIC-HEAT = 0.2006\n   ..\n"
             "\"Cavity insulation\" = MATERIAL\n   TYPE = PROPERTIES\n   THICKNESS = 4.724\n"
             "   CONDUCTIVITY = 0.02022\n   DENSITY = 1.873\n   SPECIFIC-HEAT = 0.2006\n   ..\n"
             "\"Block inner leaf\" = MATERIAL\n   TYPE = PROPERTIES\n   THICKNESS = 3.937\n"
             "   CONDUCTIVITY = 0.1098\n   DENSITY = 37.46\n   SPECIFIC-HEAT = 0.2388\n   ..\n"
             "\"Plasterboard\" = MATERIAL\n   TYPE = PROPERTIES\n   THICKNESS = 0.4921\n"
             "   CONDUCTIVITY = 0.1213\n   DENSITY = 43.70\n   SPECIFIC-HEAT = 0.2388\n   ..\n"
             "\"Outer wall layers\" = LAYERS\n   MATERIAL = ( \"Facing brick\", \"Cavity insulation\",\n"
             "         \"Block inner leaf\", \"Plasterboard\" )\n   ..\n"
             "\"Outer wall\" = CONSTRUCTION\n   TYPE = LAYERS-INPUT\n   LAYERS = \"Outer wall layers\"\n"
             "   ABSORPTANCE = 0.65\n   ..\n"
             "\"Ground\" = FLOOR\n   ..\n"
             "\"Open office\" = SPACE\n   WIDTH = 59.06\n   DEPTH = 39.37\n   ..\n"
             "\"Office zone\" = ZONE\n   DESIGN-HEAT-T = 69.8\n   ..\n"),
        0)
        << Listing();
    EXPECT_EQ(TESSAROINPUTMETRIC(), 0);

    // Defaults the file leaves out, in English units and within the limits.
    const struct {
        const char* command;
        const char* component;
        const char* keyword;
        float value;
    } defaults[] = {
        {"ZONE", "Office zone", "DESIGN-COOL-T", 75.2f},                    // 24 C
        {"SPACE", "Open office", "HEIGHT", 9.84252f},                       // 3 m
        {"DESIGN-DAY", "Summer day", "WETBULB", qenvyn::ValueSimDefaulted}, // a marker stays
    };
    for (const auto& d : defaults) {
        SCOPED_TRACE(d.keyword);
        LONG r = Find(d.command, d.component);
        ASSERT_GT(r, 0);
        EXPECT_EQ(Status(d.command, d.keyword, r), qenvyn::StatusCommandDefault);
        EXPECT_NEAR(Number(d.command, d.keyword, r), d.value, 1e-4);
        float limit = 0;
        if (d.value != qenvyn::ValueSimDefaulted) {
            EXPECT_EQ(VYNRANGECHECK(KeywordIndex(d.command, d.keyword), d.value, &limit), 0);
        }
    }
    LONG zone = Find("ZONE", "Office zone");
    EXPECT_EQ(TESSAROEVALUATEENTIRECOMMAND(CommandIndex("ZONE"), zone, 1, 0, 1), 0);
    EXPECT_EQ(TESSAROGETNUMVYNERRORS(), 0);

    ASSERT_EQ(VYNRECALCGEOMETRY(), 0);
    const auto* response = static_cast<const std::byte*>(
        VYNGETAAPTRVIANSAVE(CommandIndex("CONSTRUCTION"), 0, Find("CONSTRUCTION", "Outer wall"), 0));
    ASSERT_NE(response, nullptr);
    const double metricResistance = 0.1 / 0.77 + 0.12 / 0.035 + 0.1 / 0.19 + 0.0125 / 0.21;
    EXPECT_NEAR(qenvyn::LoadFloat(response), InEnglishUnits(UValue, 1 / metricResistance), 1e-3);
}
