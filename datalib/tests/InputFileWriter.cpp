// Writing the model as a VYN input file: the order TESSARO.INI gives, the
// text of each kind of component and value, the default blocks, and a file
// that is either written whole or left as it was.
#include "ModelFixture.h"
#include "harness/debugchannels.h"
#include "harness/harness.h"
#include "harness/scratch.h"
#include "panorix/panorix.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <regex>
#include <string>
#include <sys/resource.h>

using namespace qenvyn;

class InputFileWriter : public ModelFixture {
protected:
    SHORT Number(LONG c, const char* keyword, LONG r, float value, SHORT element = -1, LONG kind = 0)
    {
        return Set(c, KeywordIndex(CommandName(c), keyword), &value, r, kind, element);
    }
    SHORT Text(LONG c, const char* keyword, LONG r, const std::string& text, LONG kind = 5)
    {
        return Set(c, KeywordIndex(CommandName(c), keyword), text.c_str(), r, kind, -1,
                   static_cast<LONG>(text.size()));
    }
    SHORT Symbol(LONG c, const char* keyword, LONG r, const char* name, SHORT element = -1, SHORT kind = 5)
    {
        return StoreSymbol(c, KeywordIndex(CommandName(c), keyword), name, r, element, kind);
    }
    // A number as the user's default for the command (kind 7).
    SHORT UserDefault(LONG c, const char* keyword, LONG r, float value, SHORT element = -1, int set = 1)
    {
        return VYNSETDATA(c, KeywordIndex(CommandName(c), keyword, set), &value, r, 0, 0, 1, element, 0, 7, 0,
                          0, 0, 0, 0, 0, 1, 1, 1);
    }
    // A symbol keyword that names a component: the component's own symbol.
    SHORT Names(LONG c, const char* keyword, LONG r, LONG named, SHORT element = -1)
    {
        LONG symbol = Reference(named).Symbol();
        return VYNSETDATA(c, KeywordIndex(CommandName(c), keyword), &symbol, r, 0, 0, 1, element, 0, 5, 0, 0,
                          0, 0, 0, 0, 0, 1, 1);
    }
    const char* CommandName(LONG c) const
    {
        for (const auto& command : vocabulary->commands)
            if (command.index == c)
                return command.name.c_str();
        return "";
    }

    // Writes the model to a file of the test's own and reads it back, line
    // ends as the file has them.
    std::string Written(SHORT* result = nullptr)
    {
        std::string path = scratch.File("MODEL.INP");
        SHORT r = WRITEVYNTOFILE(path.c_str());
        if (result)
            *result = r;
        return scratch.Read("MODEL.INP");
    }
    static std::string Crlf(const std::string& text)
    {
        return std::regex_replace(text, std::regex("\n"), "\r\n");
    }

    harness::TemporaryDirectory scratch;
};

// The golden text: trailing blanks of 16-character command fields included.
const std::string GoldenText = R"($ Building description written by VELORA

"Title" = TITLE-VL
   LINE-1           = *Two-storey office*
   ..
"Site" = SITE-PARAMETERS-VL
   LATITUDE         = 51.5
   GROUND-T         = ( 4.5, 5.25 )
   ..
"Summer" = DESIGN-DAY      
   TYPE             = COOLING
   DRYBULB-HIGH     = 31
   ..

PARAMETER
   "RATE"                 = 2.5  ..
PARAMETER
   "OCCUPANCY-CLASS-NAME" = "Open plan"  ..

"Office day" = DAY-SCHEDULE    
   TYPE             = FRACTION
   VALUES           = ( 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.95, 
         0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.95, 0.05, 0.05, 
         0.05, 0.05, 0.05, 0.05 )
   ..

"Facing brick" = MATERIAL        
   THICKNESS        = 0.1
   ..
"Mineral wool" = MATERIAL        
   CONDUCTIVITY     = 0.035
   ..
"Cavity layers" = LAYERS          
   MATERIAL         = ( "Facing brick", "Mineral wool", "Facing brick" )
   ..
"Brick cavity wall" = CONSTRUCTION    
   LIBRARY-ENTRY "Brick cavity wall"
   ABSORPTANCE      = 0.6
   ..

"Office outline" = POLYGON         
   V1               = ( &D, 5 )
   ..
SET-DEFAULT FOR SPACE           
   HEIGHT           = 2.8
   ..

"Ground floor" = FLOOR           
   ..
"Office" = SPACE           
   ZONE-TYPE        = UNCONDITIONED
   WIDTH            = {param("RATE") * 4}
   HEIGHT           = 3.2
   ..
"South wall" = EXTERIOR-WALL   
   CONSTRUCTION     = "Brick cavity wall"
   ..
"South window" = WINDOW          
   WIDTH            = 2
   ..
"Office copy" = SPACE           
   LIKE = "Office"
   ..




)";

// One component of each kind, with every way a value is spelled.
TEST_F(InputFileWriter, GoldenModel)
{
    LONG title = CommandIndex("TITLE"), site = CommandIndex("SITE-PARAMETERS");
    LONG floor = CommandIndex("FLOOR"), space = CommandIndex("SPACE"), wall = CommandIndex("EXTERIOR-WALL");
    LONG window = CommandIndex("WINDOW"), day = CommandIndex("DAY-SCHEDULE"),
         design = CommandIndex("DESIGN-DAY");
    LONG construction = CommandIndex("CONSTRUCTION"), polygon = CommandIndex("POLYGON");
    LONG counter = 0;

    LONG t = VYNCREATEOBJECT(title, 0, "Title");
    ASSERT_EQ(Text(title, "LINE-1", t, "Two-storey office"), 5);
    LONG s = VYNCREATEOBJECT(site, 0, "Site");
    ASSERT_EQ(Number(site, "LATITUDE", s, 51.5f), 5);
    ASSERT_EQ(Number(site, "GROUND-T", s, 4.5f, 0), 5);
    ASSERT_EQ(Number(site, "GROUND-T", s, 5.25f, 1), 5);
    LONG winter = VYNCREATEOBJECT(design, 0, "Summer");
    ASSERT_EQ(Symbol(design, "TYPE", winter, "COOLING"), 5);
    ASSERT_EQ(Number(design, "DRYBULB-HIGH", winter, 31.0f), 5);
    ASSERT_GT(VYNCREATEPARAMETER("RATE", 1, "2.5", &counter), 0);
    ASSERT_GT(VYNCREATEPARAMETER("OCCUPANCY-CLASS-NAME", 0, "Open plan", &counter), 0);
    LONG d = VYNCREATEOBJECT(day, 0, "Office day");
    ASSERT_EQ(Symbol(day, "TYPE", d, "FRACTION"), 5);
    int values = KeywordIndex("DAY-SCHEDULE", "VALUES", 2);
    for (SHORT h = 0; h < 24; ++h) {
        float v = h >= 8 && h < 18 ? 0.95f : 0.05f;
        ASSERT_EQ(Set(day, values, &v, d, 0, h), 5);
    }
    LONG cons = VYNCREATEOBJECT(construction, 0, "Brick cavity wall");
    ASSERT_EQ(VYNSTORELIBLINKDATA(construction, cons, "Brick cavity wall", 0, 0), 1);
    ASSERT_EQ(Number(construction, "ABSORPTANCE", cons, 0.6f), 5);
    LONG poly = VYNCREATEOBJECT(polygon, 0, "Office outline");
    ASSERT_EQ(Number(polygon, "V1", poly, 5.0f, 1), 5);
    LONG material = CommandIndex("MATERIAL"), layers = CommandIndex("LAYERS");
    LONG brick = VYNCREATEOBJECT(material, 0, "Facing brick");
    ASSERT_EQ(Number(material, "THICKNESS", brick, 0.1f), 5);
    LONG wool = VYNCREATEOBJECT(material, 0, "Mineral wool");
    ASSERT_EQ(Number(material, "CONDUCTIVITY", wool, 0.035f), 5);
    LONG l = VYNCREATEOBJECT(layers, 0, "Cavity layers");
    ASSERT_EQ(Names(layers, "MATERIAL", l, brick, 0), 5);
    ASSERT_EQ(Names(layers, "MATERIAL", l, wool, 1), 5);
    ASSERT_EQ(Names(layers, "MATERIAL", l, brick, 2), 5);

    LONG f = VYNCREATEOBJECT(floor, 0, "Ground floor");
    LONG office = VYNCREATEOBJECT(space, f, "Office");
    ASSERT_EQ(UserDefault(space, "HEIGHT", office, 2.8f), 7);
    ASSERT_EQ(Number(space, "HEIGHT", office, 3.2f), 5);
    std::string width = "param(\"RATE\") * 4";
    ASSERT_EQ(Text(space, "WIDTH", office, width, 6), 6);
    ASSERT_EQ(Symbol(space, "ZONE-TYPE", office, "UNCONDITIONED"), 5);
    LONG copy = VYNCREATEOBJECT(space, f, "Office copy");
    ASSERT_EQ(VYNGETSETLINKAGE(space, office, copy), copy);
    LONG w = VYNCREATEOBJECT(wall, office, "South wall");
    ASSERT_EQ(Names(wall, "CONSTRUCTION", w, cons), 5);
    LONG win = VYNCREATEOBJECT(window, w, "South window");
    ASSERT_EQ(Number(window, "WIDTH", win, 2.0f), 5);

    SHORT result = 0;
    EXPECT_EQ(Written(&result), Crlf(GoldenText));
    EXPECT_EQ(result, 1);
}

// The entries of the command order, each as the order file gives it.
TEST_F(InputFileWriter, TheOrderFileDecidesWhatIsWritten)
{
    harness::TestDrives drives;
    ASSERT_TRUE(harness::WriteHostFile(drives.DriveC() + "/VELORA/TESSARO.INI",
                                       "[CommandOrder]\nMaxCommand=8\ndefault=write:from the default\n"
                                       "Command1=write:first line\nCommand2=WRITE:\nCommand3=LineFeed\n"
                                       "Command5=NO-SUCH-COMMAND\nCommand6=parameter\nCommand7=floor\n"
                                       "Command8=\n"));
    LONG counter = 0;
    ASSERT_GT(VYNCREATEPARAMETER("A-VERY-LONG-PARAMETER", 1, "1", &counter), 0);
    ASSERT_GT(VYNCREATEOBJECT(CommandIndex("FLOOR"), 0, "Level 1"), 0);
    EXPECT_EQ(Written(), Crlf("first line\n"
                              "\n"
                              "\n"
                              "from the default\n"
                              "PARAMETER\n"
                              "   \"A-VERY-LONG-PARAMETER\" = 1  ..\n"
                              "\"Level 1\" = FLOOR           \n"
                              "   ..\n"
                              "from the default\n"));

    // Without an order, or with an order of no commands, the model is not
    // written: the export fails with its cause and the old file stays whole.
    const std::string before = Written();
    for (const char* order : {"", "[CommandOrder]\nMaxCommand=0\nCommand1=write:x\n"}) {
        SCOPED_TRACE(order);
        ASSERT_EQ(std::remove((drives.DriveC() + "/VELORA/TESSARO.INI").c_str()), 0);
        if (*order) {
            ASSERT_TRUE(harness::WriteHostFile(drives.DriveC() + "/VELORA/TESSARO.INI", order));
        }
        harness::DebugChannelCapture failures("failure");
        SHORT result = 1;
        EXPECT_EQ(Written(&result), before);
        EXPECT_EQ(result, 0);
        EXPECT_THAT(failures.Lines(), testing::HasSubstr("no command order"));
        ASSERT_TRUE(harness::WriteHostFile(drives.DriveC() + "/VELORA/TESSARO.INI", "x"));
    }
}

// With the installed order every component is written exactly once, under
// its parent where it has one and at the top level where it has none.
TEST_F(InputFileWriter, TheInstalledOrderWritesEveryComponentOnce)
{
    std::map<int, LONG> made; // link code -> a component of that code
    std::vector<std::string> names;
    for (int round = 0; round < 4; ++round) {
        for (const auto& command : vocabulary->commands) {
            if (command.IsAlias() || command.symbolType <= 0 || command.index == parameter::Command)
                continue;
            LONG parent = 0;
            if (command.parentLinkCode != 0) {
                auto found = made.find(command.parentLinkCode);
                if (found == made.end())
                    continue;
                parent = found->second;
            }
            if (std::find(names.begin(), names.end(), command.name) != names.end())
                continue;
            LONG r = VYNCREATEOBJECT(command.index, parent, command.name.c_str());
            ASSERT_GT(r, 0) << command.name;
            names.push_back(command.name);
            if (command.linkCode != 0 && !made.contains(command.linkCode))
                made[command.linkCode] = r;
            // A second one without its parent, where it may have one.
            if (command.parentLinkCode != 0) {
                std::string orphan = command.name + " alone";
                ASSERT_GT(VYNCREATEOBJECT(command.index, 0, orphan.c_str()), 0) << orphan;
                names.push_back(orphan);
            }
        }
    }
    std::string text = Written();
    for (const std::string& name : names) {
        std::string header = "\n\"" + name + "\" = ";
        std::size_t first = text.find(header);
        EXPECT_NE(first, std::string::npos) << name << " is missing";
        EXPECT_EQ(text.find(header, first + 1), std::string::npos) << name << " is written twice";
    }
    // Children follow their parents: a window comes after its wall.
    EXPECT_LT(text.find("\n\"EXTERIOR-WALL\" = "), text.find("\n\"WINDOW\" = "));
    EXPECT_LT(text.find("\n\"SYSTEM\" = "), text.find("\n\"ZONE\" = "));
}

// A component the default library holds under its name and that nothing
// changed is left to the library; one that takes values from another
// component (LIKE) is written all the same.
TEST_F(InputFileWriter, UnchangedDefaultLibraryComponentsAreLeftOut)
{
    harness::TestDrives drives;
    ASSERT_TRUE(INITLIBRARYDATA(1, 0));
    LONG material = CommandIndex("MATERIAL");
    LONG brick = VYNCREATEOBJECT(material, 0, "Brick, common 100mm");
    LONG gypsum = VYNCREATEOBJECT(material, 0, "Gypsum board 13mm");
    LONG wool = VYNCREATEOBJECT(material, 0, "Mineral wool 100mm");
    ASSERT_GT(wool, 0);
    ASSERT_EQ(VYNGETSETLINKAGE(material, brick, gypsum), gypsum);
    ASSERT_EQ(Number(material, "THICKNESS", wool, 0.12f, -1), 5);
    std::string text = Written();
    EXPECT_EQ(text.find("\"Brick, common 100mm\" = MATERIAL"), std::string::npos);
    EXPECT_NE(text.find("\"Gypsum board 13mm\" = MATERIAL        \r\n   LIKE = \"Brick, common 100mm\""),
              std::string::npos);
    EXPECT_NE(text.find("\"Mineral wool 100mm\" = MATERIAL"), std::string::npos);
}

// The user's defaults: one block per TYPE that has any, arrays keeping
// their places, lists never; a command without any writes nothing.
TEST_F(InputFileWriter, DefaultBlocks)
{
    LONG day = CommandIndex("DAY-SCHEDULE"), site = CommandIndex("SITE-PARAMETERS");
    LONG d = VYNCREATEOBJECT(day, 0, "Day");
    ASSERT_EQ(Symbol(day, "TYPE", d, "FRACTION"), 5);
    ASSERT_EQ(UserDefault(day, "VALUES", d, 1.0f, 0, 2), 7);
    ASSERT_EQ(UserDefault(day, "VALUES", d, 3.0f, 2, 2), 7);
    ASSERT_EQ(UserDefault(day, "SCALE", d, 0.5f, -1, 2), 7);
    // The evaluator keeps no user default for a list; one in the storage is
    // still never written.
    ASSERT_GT(VYNCREATEOBJECT(site, 0, "Site"), 0);
    CommandRecord record = Command(site);
    std::int64_t status = std::int64_t{record.DefaultStorage()} - 1 + 2 * record.DefaultBlockLength() +
                          VYNGETKEYVALUEPOS(KeywordIndex("SITE-PARAMETERS", "GROUND-T")) - 1;
    StoreInt32(work + 4 * status, StatusUserDefault);
    std::string text = Written();
    EXPECT_NE(text.find(Crlf("SET-DEFAULT FOR DAY-SCHEDULE    \n"
                             "   TYPE = FRACTION\n"
                             "   VALUES           = ( 1, &D, 3 )\n"
                             "   SCALE            = 0.5\n"
                             "   ..\n"
                             "\n")),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("SET-DEFAULT FOR SITE"), std::string::npos) << "a list's default is not written";
    EXPECT_EQ(text.find("SET-DEFAULT FOR SPACE"), std::string::npos);
}

// Primary circulation loops come first, whatever their order.
TEST_F(InputFileWriter, PrimaryLoopsAreWrittenFirst)
{
    LONG loop = CommandIndex("CIRCULATION-LOOP");
    LONG secondary = VYNCREATEOBJECT(loop, 0, "Secondary loop");
    LONG primary = VYNCREATEOBJECT(loop, 0, "Primary loop");
    ASSERT_EQ(Symbol(loop, "SUBTYPE", secondary, "SECONDARY"), 5);
    ASSERT_EQ(Symbol(loop, "SUBTYPE", primary, "PRIMARY"), 5);
    std::string text = Written();
    ASSERT_NE(text.find("\"Primary loop\""), std::string::npos);
    EXPECT_LT(text.find("\"Primary loop\""), text.find("\"Secondary loop\""));
}

// A file that cannot be created is a failure, and an existing file is
// replaced only by a whole new one.
TEST_F(InputFileWriter, FilesAreWrittenWholeOrNotAtAll)
{
    std::string missing = scratch.File("NO-SUCH-DIRECTORY/MODEL.INP");
    EXPECT_EQ(WRITEVYNTOFILE(missing.c_str()), 0);
    std::string path = scratch.Write("MODEL.INP", "old text");
    ASSERT_EQ(WRITEVYNTOFILE(path.c_str()), 1);
    EXPECT_NE(scratch.Read("MODEL.INP"), "old text");
    EXPECT_EQ(scratch.Count(), 1u) << "no temporary file is left beside it";
}

// A write that fails half-way (the disk fills) fails the export with its
// cause and leaves the old file as it was, with nothing beside it.
TEST_F(InputFileWriter, AWriteThatFailsHalfWayLeavesTheOldFileWhole)
{
    LONG floor = CommandIndex("FLOOR");
    for (int f = 0; f < 40; ++f)
        ASSERT_GT(VYNCREATEOBJECT(floor, 0, ("Level " + std::to_string(f)).c_str()), 0);
    ASSERT_GT(Written().size(), 1000u) << "the model fills more than the disk";
    std::string path = scratch.Write("MODEL.INP", "old text");

    // A file may grow to 512 bytes: past that a write fails as on a full disk.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 512;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    harness::DebugChannelCapture failures("failure");
    SHORT result = WRITEVYNTOFILE(path.c_str());
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 0);
    EXPECT_FALSE(failures.Lines().empty());
    EXPECT_EQ(scratch.Read("MODEL.INP"), "old text");
    EXPECT_EQ(scratch.Count(), 1u) << "no temporary file is left beside it";
}
