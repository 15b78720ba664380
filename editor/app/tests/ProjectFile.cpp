// The project file: the settings saved byte for byte in their sections with
// the input file written beside it, files of every version read with the
// documented values for what they lack and saved back as the current
// version, and failures that lose nothing.
#include "app/veloradoc.h"
#include "base/inifile.h"
#include "editorcore.h"
#include "plan/planpointpool.h"
#include "screens/screenservices.h"
#include "settingnumbers.h"

#include "harness/headless.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "panorix/panorix.h"
#include "qenvyn/qenvyn.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string Fixture(const std::string& name)
{
    return harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/editor/app/tests/projects/" + name);
}

// Every setting the file holds away from its new-project value.
void SetEverySavedSetting(CVeloraDoc& doc)
{
    doc.m_strProjectTitle = "Small \"Office\" Building";
    doc.m_lCreationTime = 1700000000;
    doc.m_strUserLibrary = "MYLIB.LIB";
    doc.m_strInputFile = "PROJ.INP";
    doc.m_strWeatherFile = "CHICAGO.BIN";
    doc.m_strWeatherLocation = "CHICAGO, IL";
    doc.m_fLatitude = 41.98f;
    doc.m_fLongitude = -87.9f;
    doc.m_nTimeZone = -6;
    doc.m_nSelectedMap = 3;
    doc.m_lMapEast = 2800000;
    doc.m_lMapNorth = 500000;
    doc.m_lMapWest = 2700000;
    doc.m_lMapSouth = 400000;
    doc.m_nBuildingMenu = 2;
    doc.m_n3DAzimuth = 45;
    doc.m_n3DElevation = 60;
    doc.m_n3DViewAngle = 20;
    doc.m_n3DDistance = 1500;
    doc.m_n3DRenderMode = 2;
    doc.m_n3DSelectionMode = 3;
    for (int i = 0; i < 11; ++i)
        doc.m_n3DDisplay[i] = static_cast<int16_t>(i % 2);
    const int16_t plan[6] = {1, 0, 1, 0, 0, 1};
    std::copy(std::begin(plan), std::end(plan), doc.m_nPlanSwitch);
    doc.m_nPlanAzimuth = 90;
    doc.m_nPlanElevation = 30;
    doc.m_nPlanViewAngle = 15;
    doc.m_nPlanDistance = 3000;
    doc.m_nPlanRenderMode = 1;
    doc.m_nZoneLoads[0] = 1;
    doc.m_nZoneLoads[1] = 0;
    doc.m_nWallGraphMode = 2;
    doc.m_nBuildingLoop = 5;
    doc.m_nScheduleMonth = 6;
    doc.m_nScheduleDay = 15;
    doc.m_nUtilityRate = 4;
    doc.m_nSnapToGrid = 0;
    doc.m_dCurPolySnapRadius = 6.5;
    doc.m_dBckPolySnapRadius = 3.25;
    doc.m_nMaxExprDependencies = 20;
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// A number as the file writes it, right-aligned, with its comma.
std::string Field(double value, int width = 8)
{
    char text[32];
    std::snprintf(text, sizeof text, "%*g,", width, value);
    return text;
}

// The entry count of the library table that GETVYNLIBRARYTABLE hands out.
int32_t LibraryTableCount()
{
    int32_t count = 0;
    std::memcpy(&count, GETVYNLIBRARYTABLE(), sizeof count);
    return count;
}

} // namespace

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        drives.Map('T', scratch.Path());
        ASSERT_TRUE(AfxStartModules());
        std::string keys = std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
        ASSERT_EQ(LOADVYNKEYFILE(keys.c_str(), "VYNKEYS.DEF", nullptr), 1);
        ASSERT_EQ(TESSAROINITIALIZE(), 1);
        ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
        LoadTemplateDirectory();
    }
    void TearDown() override { AfxStopModules(); }

    // Saves the document as T:\PROJ.VLP beside its input file.
    BOOL Save(CVeloraDoc& doc)
    {
        doc.m_strInputDir = "T:\\";
        return doc.OnSaveDocument("T:\\PROJ.VLP");
    }

    harness::TestDrives drives;
    harness::TemporaryDirectory scratch;
};

TEST_F(ProjectFile, SavesEverySettingInItsSectionWithTheInputFileBesideIt)
{
    CVeloraDoc doc;
    SetEverySavedSetting(doc);
    doc.SetModifiedFlag();
    ASSERT_TRUE(Save(doc));
    EXPECT_EQ(scratch.Read("PROJ.VLP"), Fixture("SETTINGS.VLP"));
    EXPECT_FALSE(scratch.Read("PROJ.INP").empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_STREQ(ProjectName, "PROJ");
    EXPECT_STREQ(ProjectDirectory, "T:\\");
}

TEST_F(ProjectFile, ReadsBackWhatItSavedAndSavesItAgainUnchanged)
{
    ASSERT_TRUE(WRITEVYNTOFILE("T:\\PROJ.INP"));
    scratch.Write("PROJ.VLP", Fixture("SETTINGS.VLP"));
    CVeloraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("T:\\PROJ.VLP"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_STREQ(doc.m_strProjectTitle, "Small 'Office' Building");
    EXPECT_EQ(doc.m_nPlanDistance, 3000);
    EXPECT_EQ(doc.m_dBckPolySnapRadius, 3.25);
    EXPECT_STREQ(doc.m_strInputDir, "T:\\");
    ASSERT_TRUE(doc.OnSaveDocument("T:\\PROJ.VLP"));
    EXPECT_EQ(scratch.Read("PROJ.VLP"), Fixture("SETTINGS.VLP"));
}

// Every id a screen can store, each given another value of its type: the
// document is marked exactly when a save then writes other bytes, so Exit
// asks to save only a change the project file keeps. A setting it does not
// keep (the building spreadsheet's table, the dialogs' and the schedule
// editor's settings) is still stored and takes effect.
TEST_F(ProjectFile, AStoredSettingMarksTheProjectExactlyWhenTheFileKeepsIt)
{
    harness::MessageBoxRecorder boxes;
    int kept = 0, notKept = 0;
    for (int i = INT16_MIN; i <= INT16_MAX; ++i) {
        const auto id = static_cast<int16_t>(i);
        const ProjectDataType type = CVeloraDoc::GetProjectDataType(id);
        if (type == ProjectDataType::None)
            continue;
        SCOPED_TRACE(id);
        CVeloraDoc doc;
        doc.m_strInputFile = "PROJ.INP";
        ASSERT_TRUE(Save(doc));
        const std::string before = scratch.Read("PROJ.VLP");
        ASSERT_FALSE(doc.IsModified());

        void* storage = doc.GetProjectDataPtr(id);
        ASSERT_NE(storage, nullptr);
        // A setting kept outside the document is put back afterwards.
        const std::size_t size = type == ProjectDataType::Short    ? sizeof(int16_t)
                                 : type == ProjectDataType::Double ? sizeof(double)
                                 : type == ProjectDataType::String ? 0
                                                                   : sizeof(int32_t);
        std::vector<std::byte> was(size + 1);
        std::memcpy(was.data(), storage, size);
        int16_t stored = 0;
        if (type == ProjectDataType::String) {
            CString other("Another text");
            stored = doc.SetProjectData(&other, id);
        } else {
            const double now = velora::testing::GetNumber(doc, id);
            stored =
                velora::testing::SetNumber(doc, id, now + 1) || velora::testing::SetNumber(doc, id, now - 1);
        }
        const bool modified = doc.IsModified();
        ASSERT_TRUE(Save(doc));
        const bool fileChanged = scratch.Read("PROJ.VLP") != before;
        EXPECT_EQ(modified, fileChanged) << "stored " << stored;
        (fileChanged ? kept : notKept) += 1;
        std::memcpy(storage, was.data(), size);
    }
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts();
    EXPECT_GT(kept, 50) << "the settings the file keeps";
    EXPECT_GT(notKept, 10) << "the settings it does not";
}

TEST_F(ProjectFile, ATitleOver40CharactersIsSavedWholeAndReadBackCut)
{
    CVeloraDoc doc;
    doc.m_strProjectTitle = std::string(45, 'T').c_str();
    doc.m_strInputFile = "PROJ.INP";
    ASSERT_TRUE(Save(doc));
    EXPECT_NE(scratch.Read("PROJ.VLP").find("\"" + std::string(45, 'T') + "\""), std::string::npos);
    CVeloraDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument("T:\\PROJ.VLP"));
    EXPECT_STREQ(loaded.m_strProjectTitle, std::string(40, 'T').c_str());
}

// Texts holding what a file written by hand, or by an editor that let a
// pasted cell in, may hold: tabs, other control characters, the end-of-text
// mark with more of the file after it, a carriage return that ends no line,
// characters above 127 and the longest text kept. The project opens with
// each text whole and is saved again byte for byte.
TEST_F(ProjectFile, EveryTextOpensWholeWhateverItHoldsAndIsSavedAgainAsItWas)
{
    const struct {
        const char* what;
        CString ProjectSettings::*field;
        std::string text;
    } texts[] = {
        {"a title with a tab", &ProjectSettings::m_strProjectTitle, "North\tWing office"},
        {"a title with other control characters", &ProjectSettings::m_strProjectTitle,
         "Bell\x07, form\x0C and rubout\x7F"},
        {"a title with the end-of-text mark", &ProjectSettings::m_strProjectTitle, "Before\x1A after"},
        {"a title with a lone carriage return", &ProjectSettings::m_strProjectTitle, "One\rline"},
        {"a title above 127 at the longest", &ProjectSettings::m_strProjectTitle,
         "Caf\xE9 \x80\x85\xA0\xFF" + std::string(31, '\xE9')},
        {"a weather location with a tab and the end-of-text mark", &ProjectSettings::m_strWeatherLocation,
         "CHICAGO\tIL\x1A"},
        {"a weather file with a tab", &ProjectSettings::m_strWeatherFile, "TMY\\CHI\tCAGO"},
        {"a user library with a control character", &ProjectSettings::m_strUserLibrary, "MY\x01LIB.LIB"},
    };
    for (const auto& each : texts) {
        SCOPED_TRACE(each.what);
        ASSERT_LE(each.text.size(), 40u);
        CVeloraDoc doc;
        SetEverySavedSetting(doc);
        doc.*each.field = each.text.c_str();
        ASSERT_TRUE(Save(doc));
        const std::string saved = scratch.Read("PROJ.VLP");
        ASSERT_NE(saved.find("\"" + each.text + "\""), std::string::npos) << "written as it is";
        CVeloraDoc loaded;
        harness::MessageBoxRecorder boxes;
        ASSERT_TRUE(loaded.OnOpenDocument("T:\\PROJ.VLP")) << boxes.Texts();
        EXPECT_EQ(std::string(loaded.*each.field), each.text);
        EXPECT_EQ(loaded.m_nMaxExprDependencies, 20) << "the fields after it in place";
        ASSERT_TRUE(loaded.OnSaveDocument("T:\\PROJ.VLP"));
        EXPECT_EQ(scratch.Read("PROJ.VLP"), saved);
    }
}

TEST_F(ProjectFile, OlderAndNewerVersionsLoadWithTheDocumentedValuesAndSaveAsTheCurrentOne)
{
    struct Case {
        const char* file;
        int16_t utilityRate, snapToGrid;
        double currentRadius, backgroundRadius;
        int16_t maximum;
    };
    // The shipped VELORA.INI snaps to the grid with radii 5.5 and 4.5.
    const Case cases[] = {
        {"VERSION1.VLP", 0, 1, 5.5, 4.5, 12},
        {"VERSION2.VLP", 4, 1, 5.5, 4.5, 12},
        {"VERSION3.VLP", 4, 0, 6.5, 3.25, 12},
        {"VERSION5.VLP", 4, 0, 6.5, 3.25, 20},
    };
    ASSERT_TRUE(WRITEVYNTOFILE("T:\\PROJ.INP"));
    for (const Case& c : cases) {
        scratch.Write("PROJ.VLP", Fixture(c.file));
        CVeloraDoc doc;
        doc.m_nUtilityRate = 9;
        doc.m_nMaxExprDependencies = 9;
        ASSERT_TRUE(doc.OnOpenDocument("T:\\PROJ.VLP")) << c.file;
        EXPECT_EQ(doc.m_nScheduleDay, 15) << c.file;
        EXPECT_EQ(doc.m_nUtilityRate, c.utilityRate) << c.file;
        EXPECT_EQ(doc.m_nSnapToGrid, c.snapToGrid) << c.file;
        EXPECT_EQ(doc.m_dCurPolySnapRadius, c.currentRadius) << c.file;
        EXPECT_EQ(doc.m_dBckPolySnapRadius, c.backgroundRadius) << c.file;
        EXPECT_EQ(doc.m_nMaxExprDependencies, c.maximum) << c.file;
        ASSERT_TRUE(doc.OnSaveDocument("T:\\PROJ.VLP"));
        std::string expected = Fixture("SETTINGS.VLP");
        Replace(expected, "Parameters\r\n\r\n       4,", "Parameters\r\n\r\n" + Field(c.utilityRate));
        Replace(expected, "       0,      6.5,     3.25,",
                Field(c.snapToGrid) + Field(c.currentRadius, 9) + Field(c.backgroundRadius, 9));
        Replace(expected, "Dependencies\r\n\r\n      20,", "Dependencies\r\n\r\n" + Field(c.maximum));
        EXPECT_EQ(scratch.Read("PROJ.VLP"), expected) << c.file;
    }
}

TEST_F(ProjectFile, ValuesOutOfRangeInAFileAreBroughtIntoRange)
{
    ASSERT_TRUE(WRITEVYNTOFILE("T:\\PROJ.INP"));
    std::string text = Fixture("SETTINGS.VLP");
    Replace(text, "      45,      60,      20,", "     400,      60,       0,"); // azimuth, view angle
    Replace(text, "       6,      15,", "       1,      30,");                   // 30 February
    scratch.Write("PROJ.VLP", text);
    CVeloraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("T:\\PROJ.VLP"));
    EXPECT_EQ(doc.m_n3DAzimuth, 360);
    EXPECT_EQ(doc.m_n3DViewAngle, 1);
    EXPECT_EQ(doc.m_nScheduleMonth, 0);
    EXPECT_EQ(doc.m_nScheduleDay, 1);
}

// A real that is not a number has no range to be brought into: the file is
// refused, named with the line and the section that hold the value, and the
// document keeps what it held.
TEST_F(ProjectFile, ARealThatIsNotANumberRefusesTheFile)
{
    ASSERT_TRUE(WRITEVYNTOFILE("T:\\PROJ.INP"));
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* place;
    };
    const char* weather = "line 22, in its section \"Weather File Information\"";
    const char* polygon = "line 72, in its section \"Polygon Dialog Parameters\"";
    const Case cases[] = {
        {"latitude", "    41.98,    -87.9,", "      nan,    -87.9,", weather},
        {"longitude", "    41.98,    -87.9,", "    41.98,     -inf,", weather},
        {"a longitude too large for a float", "    41.98,    -87.9,", "    41.98,   1e+300,", weather},
        {"current polygon's snap radius", "      6.5,     3.25,", "      NAN,     3.25,", polygon},
        {"background snap radius", "      6.5,     3.25,", "      6.5,      inf,", polygon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = Fixture("SETTINGS.VLP");
        Replace(text, c.from, c.to);
        scratch.Write("PROJ.VLP", text);
        CVeloraDoc doc;
        doc.m_strProjectTitle = "Before";
        doc.m_fLatitude = 12.5f;
        doc.m_dCurPolySnapRadius = 2.0;
        harness::MessageBoxRecorder boxes;
        EXPECT_FALSE(doc.OnOpenDocument("T:\\PROJ.VLP"));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "The project file T:\\PROJ.VLP is damaged: " + std::string(c.place) +
                                             ", holds a value that is not a number or is too large.");
        EXPECT_STREQ(doc.m_strProjectTitle, "Before");
        EXPECT_EQ(doc.m_fLatitude, 12.5f);
        EXPECT_EQ(doc.m_dCurPolySnapRadius, 2.0);
    }
}

// A file cut short is named with the line it ends at and the section whose
// values it lacks; the document keeps what it held, its modified mark too.
TEST_F(ProjectFile, ATruncatedFileIsNamedWithWhereItEndsAndLeavesTheDocumentAsItWas)
{
    ASSERT_TRUE(WRITEVYNTOFILE("T:\\PROJ.INP"));
    const std::string text = Fixture("SETTINGS.VLP");
    const std::string cut = "The project file T:\\PROJ.VLP is cut short: it ends at line ";
    const struct {
        const char* what;
        size_t length;
        std::string message;
    } cases[] = {
        // Cut in its header, or empty, it is no project file, as the lists say.
        {"before the title", text.find("\"Small"),
         "The file T:\\PROJ.VLP is not a project file this program can read (it ends at line 4, before its "
         "title)."},
        {"at a section's header", text.find("Weather File"),
         cut + "18, before all the values of its section \"Weather File Information\"."},
        {"within a line", text.find("    1500,"),
         cut + "34, before all the values of its section \"Building 3-D Diagram Information\"."},
        {"empty", 0, "The file T:\\PROJ.VLP is not a project file this program can read (it is empty)."},
    };
    for (const auto& c : cases) {
        for (BOOL modified : {FALSE, TRUE}) {
            SCOPED_TRACE(std::string(c.what) + (modified ? ", modified" : ""));
            scratch.Write("PROJ.VLP", text.substr(0, c.length));
            CVeloraDoc doc;
            doc.m_strProjectTitle = "Before";
            doc.m_n3DAzimuth = 99;
            doc.SetModifiedFlag(modified);
            harness::MessageBoxRecorder boxes;
            EXPECT_FALSE(doc.OnOpenDocument("T:\\PROJ.VLP"));
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, c.message);
            EXPECT_STREQ(doc.m_strProjectTitle, "Before");
            EXPECT_EQ(doc.m_n3DAzimuth, 99);
            EXPECT_EQ(doc.IsModified(), modified);
        }
    }
}

// The input file that cannot be written, or whose close fails on a full
// disk, is named in the one message; the project file stays as it was.
TEST_F(ProjectFile, AFailedSaveLeavesTheOldFileAndTheInputFileName)
{
    CVeloraDoc doc;
    SetEverySavedSetting(doc);
    ASSERT_TRUE(Save(doc));
    const std::string before = scratch.Read("PROJ.VLP");
    doc.m_strProjectTitle = "Changed";
    doc.m_strInputFile = "OTHER.INP";
    const std::string message = "An unexpected error occurred while writing T:\\OTHER.INP.";
    for (bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder in its place" : "a full disk");
        if (folder) {
            ASSERT_EQ(mkdir((scratch.Path() + "/OTHER.INP").c_str(), 0755), 0); // cannot be written as a file
        }
        doc.SetModifiedFlag();
        harness::MessageBoxRecorder boxes;
        {
            std::optional<harness::FileSizeLimit> full;
            // The input file is written while the project's text is still
            // held in its buffer: the input file is the one that fails.
            if (!folder)
                full.emplace(16);
            EXPECT_FALSE(doc.OnSaveDocument("T:\\PROJ.VLP"));
        }
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, message);
        EXPECT_EQ(scratch.Read("PROJ.VLP"), before);
        EXPECT_STREQ(doc.m_strInputFile, "OTHER.INP");
        EXPECT_TRUE(doc.IsModified());
        if (folder) {
            ASSERT_EQ(rmdir((scratch.Path() + "/OTHER.INP").c_str()), 0);
        }
    }
    EXPECT_EQ(scratch.Read("OTHER.INP"), "");
}

TEST_F(ProjectFile, AFileThatCannotBeOpenedIsReportedWithItsCause)
{
    const std::string notFound =
        "\nCannot find this file.\nPlease verify that the correct path and file name are given.";
    CVeloraDoc doc;
    doc.m_strProjectTitle = "Kept";
    harness::MessageBoxRecorder boxes;
    EXPECT_FALSE(doc.OnOpenDocument("T:\\GONE.VLP"));
    doc.m_strInputFile = "PROJ.INP";
    doc.m_strInputDir = "T:\\NO\\SUCH\\";
    EXPECT_FALSE(doc.OnSaveDocument("T:\\NO\\SUCH\\PROJ.VLP"));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "T:\\GONE.VLP" + notFound);
    EXPECT_EQ(boxes.Shown()[1].text, "T:\\NO\\SUCH\\PROJ.VLP" + notFound);
    EXPECT_STREQ(doc.m_strProjectTitle, "Kept");
}

TEST_F(ProjectFile, AnInputFileOutsideTheProjectsDirectoryIsWrittenOnlyWhenConfirmed)
{
    CVeloraDoc doc;
    SetEverySavedSetting(doc);
    ASSERT_TRUE(Save(doc));
    std::string before = scratch.Read("PROJ.VLP");
    ASSERT_EQ(mkdir((scratch.Path() + "/SUB").c_str(), 0755), 0);
    doc.m_strInputDir = "T:\\SUB\\";
    doc.m_strProjectTitle = "Changed";
    harness::MessageBoxRecorder boxes; // answers No, the default
    EXPECT_FALSE(doc.OnSaveDocument("T:\\PROJ.VLP"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find("T:\\SUB\\PROJ.INP"), std::string::npos) << boxes.Texts();
    EXPECT_EQ(scratch.Read("PROJ.VLP"), before);
    EXPECT_EQ(scratch.Read("SUB/PROJ.INP"), "");
}

TEST_F(ProjectFile, AnInputFileBesideTheProjectOrAtAnAbsolutePath)
{
    EXPECT_STREQ(CVeloraDoc::InputFilePath("T:\\P\\A.VLP", "A.INP"), "T:\\P\\A.INP");
    EXPECT_STREQ(CVeloraDoc::InputFilePath("T:\\P\\A.VLP", "C:\\X\\A.INP"), "C:\\X\\A.INP");
    EXPECT_STREQ(CVeloraDoc::InputFilePath("T:\\P\\A.VLP", "\\X\\A.INP"), "\\X\\A.INP");
    EXPECT_STREQ(CVeloraDoc::InputFilePath("T:\\P\\A.VLP", ""), "");
}

class ProjectLoad : public ProjectFile {
protected:
    void SetUp() override
    {
        ProjectFile::SetUp();
        AbortProjectLoad = 0;
        velora::testing::UseFloorAndSpaceTree(treeCommands);
    }
    void TearDown() override
    {
        AbortProjectLoad = 0;
        ProjectFile::TearDown();
    }
    // The fixture's settings naming `inputName` as the input file.
    void WriteProject(const std::string& inputName)
    {
        std::string text = Fixture("SETTINGS.VLP");
        Replace(text, "\"PROJ.INP\" ,", "\"" + inputName + "\" ,");
        scratch.Write("PROJ.VLP", text);
    }
    std::vector<LONG> treeCommands;

    std::string SampleInput() const
    {
        return harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/data/PROJECTS/SAMPLE/SAMPLE.INP");
    }
    // The questions a save of T:\PROJ.VLP asks, each answered Cancel; the
    // save fails.
    static std::vector<std::string> QuestionsOfACancelledSave(CVeloraDoc& doc)
    {
        std::vector<std::string> asked;
        messagebox::Handler before = messagebox::SetHandler([&](const messagebox::Request& box) {
            asked.push_back(box.text);
            return IDCANCEL;
        });
        EXPECT_FALSE(doc.OnSaveDocument("T:\\PROJ.VLP"));
        messagebox::SetHandler(before);
        return asked;
    }
};

TEST_F(ProjectLoad, ReadsTheInputFileBesideTheProjectAndBuildsTheTree)
{
    scratch.Write("PROJ.INP", SampleInput());
    WriteProject("PROJ.INP");
    CVeloraDoc doc;
    doc.m_bNewProject = 1;
    ASSERT_TRUE(doc.OnOpenDocument("T:\\PROJ.VLP"));
    EXPECT_EQ(GETVYNVALID(), 1);
    EXPECT_EQ(GETVYNTREENUMNODES(), 6) << "two floors of two spaces";
    EXPECT_EQ(ComponentTreeChangeCounter, 0);
    EXPECT_EQ(doc.m_bNewProject, 0);
    EXPECT_STREQ(doc.m_strInputDir, "T:\\");
    EXPECT_STREQ(ProjectDirectory, "T:\\");
    EXPECT_STREQ(ProjectName, "PROJ");
    EXPECT_EQ(AbortProjectLoad, 0);
}

// What the views built from the previous model: plan points are handed out
// from the start again and the locate screen rebuilds again.
TEST_F(ProjectLoad, ALoadResetsWhatTheViewsKeptOfThePreviousModel)
{
    scratch.Write("PROJ.INP", SampleInput());
    WriteProject("PROJ.INP");
    ResetGeometryPool();
    PlanPoint* first = Get2DGeometryPtr(400);
    ASSERT_NE(Get2DGeometryPtr(400), nullptr);
    SkipLocateRebuild = 1;
    CVeloraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("T:\\PROJ.VLP"));
    EXPECT_EQ(SkipLocateRebuild, 0);
    EXPECT_EQ(Get2DGeometryPtr(400), first);
    EXPECT_EQ(ThePlanPointPool().BlockCount(), 2) << "rewound, not freed";
    ResetGeometryPool();
}

// The load leaves the polygons to the first view that asks for them: a
// window too wide for its wall is found without geometry by that question,
// not by the load. Whoever reads the model's change count finds them worked
// out, so that the views' reads leave it where it was.
TEST_F(ProjectLoad, ThePolygonsAreWorkedOutWhenAViewFirstAsksForThem)
{
    auto geometryErrors = reinterpret_cast<std::int32_t (*)(const std::byte**) noexcept>(
        GetProcAddress(GetModuleHandle("QENVYN"), qenvyn::internal::GeometryErrorsEntry));
    ASSERT_TRUE(geometryErrors);
    const std::byte* records = nullptr;
    std::string input = SampleInput();
    Replace(input, "   X = 2\n   Y = 0.9\n   WIDTH = 12\n", "   X = 2\n   Y = 0.9\n   WIDTH = 40\n");
    scratch.Write("PROJ.INP", input);
    WriteProject("PROJ.INP");
    CVeloraDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument("T:\\PROJ.VLP"));
    EXPECT_EQ(geometryErrors(&records), 0) << "the geometry was worked out by the load";
    EXPECT_EQ(TESSARO_GETNUMOBJECTS(1), 4) << "two floors of two spaces";
    EXPECT_EQ(geometryErrors(&records), 1) << "the window too wide for its wall";

    ASSERT_TRUE(doc.OnOpenDocument("T:\\PROJ.VLP"));
    const std::uint64_t before = tessaro::internal::TessaroModelChanges();
    EXPECT_EQ(geometryErrors(&records), 1);
    EXPECT_NE(TESSARO_GETGEOMETRY(1, 3, nullptr), nullptr);
    EXPECT_EQ(tessaro::internal::TessaroModelChanges(), before) << "the views' reads moved the count";
}

TEST_F(ProjectLoad, AnAbsoluteInputFileIsReadWhereItIsAndTheProjectStaysWithItsFile)
{
    ASSERT_EQ(mkdir((scratch.Path() + "/SUB").c_str(), 0755), 0);
    scratch.Write("SUB/OTHER.INP", SampleInput());
    WriteProject("T:\\SUB\\OTHER.INP");
    CVeloraDoc doc;
    doc.m_strInputDir = "C:\\ELSEWHERE\\";
    ASSERT_TRUE(doc.OnOpenDocument("T:\\PROJ.VLP"));
    EXPECT_EQ(GETVYNTREENUMNODES(), 6) << "two floors of two spaces";
    EXPECT_STREQ(doc.m_strInputDir, "T:\\SUB\\");
    EXPECT_STREQ(doc.m_strInputFile, "OTHER.INP");
    EXPECT_STREQ(ProjectDirectory, "T:\\");
}

TEST_F(ProjectLoad, InputErrorsDoWhatTheIniSays)
{
    struct Case {
        int action;
        int16_t aborted;
    };
    // 2 and 3 ask first: the notice's own tests.
    const Case cases[] = {{4, 1}, {1, 0}, {0, 0}};
    scratch.Write("PROJ.INP", "NOT-A-COMMAND\n   NOR = A-KEYWORD\n   ..\n");
    WriteProject("PROJ.INP");
    for (const Case& c : cases) {
        AbortProjectLoad = 0;
        ASSERT_TRUE(WriteIniInt("options", "VYNErrorAction", c.action));
        CVeloraDoc doc;
        doc.m_bNewProject = 1;
        harness::MessageBoxRecorder boxes;
        EXPECT_TRUE(doc.OnOpenDocument("T:\\PROJ.VLP")) << c.action;
        EXPECT_EQ(AbortProjectLoad, c.aborted) << c.action;
        EXPECT_EQ(doc.m_bNewProject, c.aborted) << "the rest of the load runs only when going on";
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts();
    }
}

// The reader drops the lines it refuses, and the load may say nothing of
// them: the first save over that input file asks, and keeps the file as it
// was beside it. A cancel writes nothing; a later save leaves the copy be.
TEST_F(ProjectLoad, TheFirstSaveOverAnInputFileReadWithErrorsKeepsTheOriginalAsBak)
{
    const std::string original = SampleInput() + "\"Mystery\" = NOT-A-COMMAND\n   NOR = A-KEYWORD\n   ..\n";
    scratch.Write("PROJ.INP", original);
    WriteProject("PROJ.INP");
    const std::string project = scratch.Read("PROJ.VLP");
    ASSERT_TRUE(WriteIniInt("options", "VYNErrorAction", 1)); // no notice at the load
    CVeloraDoc doc;
    {
        harness::MessageBoxRecorder boxes;
        ASSERT_TRUE(doc.OnOpenDocument("T:\\PROJ.VLP"));
        ASSERT_TRUE(boxes.Shown().empty()) << boxes.Texts();
    }
    ASSERT_EQ(GETVYNTREENUMNODES(), 6) << "the sample's components were read";
    const std::string question =
        "The input file T:\\PROJ.INP was read with errors: 3 lines listed in T:\\QENVYN.OUT are not in the "
        "building description and will not be saved.  The file as it was is kept as T:\\PROJ.BAK.  Press OK "
        "to save the project or Cancel to return without saving.";

    doc.SetModifiedFlag();
    EXPECT_EQ(QuestionsOfACancelledSave(doc), std::vector<std::string>{question});
    EXPECT_EQ(scratch.Read("PROJ.INP"), original);
    EXPECT_EQ(scratch.Read("PROJ.VLP"), project);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path() + "/PROJ.BAK"));
    EXPECT_TRUE(doc.IsModified());

    harness::MessageBoxRecorder boxes; // OK, the default
    ASSERT_TRUE(doc.OnSaveDocument("T:\\PROJ.VLP"));
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.Texts();
    EXPECT_EQ(boxes.Shown()[0].text, question);
    EXPECT_EQ(scratch.Read("PROJ.BAK"), original);
    EXPECT_EQ(scratch.Read("PROJ.INP").find("NOT-A-COMMAND"), std::string::npos)
        << "the model written over it";
    EXPECT_FALSE(doc.IsModified());

    boxes.Clear();
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument("T:\\PROJ.VLP"));
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts();
    EXPECT_EQ(scratch.Read("PROJ.BAK"), original) << "not the cleaned file";
}

// An input file named .BAK is kept under another name: the copy is not
// made onto the file itself and then written over.
TEST_F(ProjectLoad, AnInputFileNamedBakIsKeptUnderAnotherName)
{
    const std::string original = SampleInput() + "\"Mystery\" = NOT-A-COMMAND\n   ..\n"
                                                 "\"Riddle\" = NOT-A-COMMAND-EITHER\n   ..\n";
    scratch.Write("PROJ.BAK", original);
    WriteProject("PROJ.BAK");
    ASSERT_TRUE(WriteIniInt("options", "VYNErrorAction", 1));
    CVeloraDoc doc;
    harness::MessageBoxRecorder boxes; // OK, the default
    ASSERT_TRUE(doc.OnOpenDocument("T:\\PROJ.VLP"));
    ASSERT_TRUE(boxes.Shown().empty()) << boxes.Texts();
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument("T:\\PROJ.VLP"));
    ASSERT_EQ(boxes.Shown().size(), 1u) << boxes.Texts();
    EXPECT_EQ(boxes.Shown()[0].text,
              "The input file T:\\PROJ.BAK was read with errors: 4 lines listed in T:\\QENVYN.OUT are not in "
              "the building description and will not be saved.  The file as it was is kept as T:\\PROJ.BK1.  "
              "Press OK to save the project or Cancel to return without saving.");
    EXPECT_EQ(scratch.Read("PROJ.BK1"), original);
    EXPECT_EQ(scratch.Read("PROJ.BAK").find("NOT-A-COMMAND"), std::string::npos)
        << "the model written over it";
}

// The question counts the lines the save drops: every line of a statement
// refused whole, and of a statement kept, the line of the value refused.
TEST_F(ProjectLoad, TheFirstSaveCountsEveryLineItDrops)
{
    const struct {
        const char* what;
        const char* added;
        const char* lines;
    } cases[] = {
        {"a statement of one line", "\"Mystery\" = NOT-A-COMMAND ..\n", "1 line listed in T:\\QENVYN.OUT is"},
        {"a statement of three lines", "\"Mystery\" = NOT-A-COMMAND\n   NOR = A-KEYWORD\n   ..\n",
         "3 lines listed in T:\\QENVYN.OUT are"},
        {"two statements",
         "\"Mystery\" = NOT-A-COMMAND\n   ..\n\"Riddle\" = NOT-A-COMMAND-EITHER\n   NOR = A-KEYWORD\n   ..\n",
         "5 lines listed in T:\\QENVYN.OUT are"},
        {"a keyword a component kept does not have", "\"Odd floor\" = FLOOR\n   NOT-A-KEYWORD = 1\n   ..\n",
         "1 line listed in T:\\QENVYN.OUT is"},
    };
    ASSERT_TRUE(WriteIniInt("options", "VYNErrorAction", 1)); // no notice at the load
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scratch.Write("PROJ.INP", SampleInput() + c.added);
        WriteProject("PROJ.INP");
        CVeloraDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument("T:\\PROJ.VLP"));
        doc.SetModifiedFlag();
        const std::vector<std::string> asked = QuestionsOfACancelledSave(doc);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], "The input file T:\\PROJ.INP was read with errors: " + std::string(c.lines) +
                                " not in the building description and will not be saved.  The file as it "
                                "was is kept as T:\\PROJ.BAK.  Press OK to save the project or Cancel to "
                                "return without saving.");
    }
}

// Nothing was dropped, or the save does not go over the file read: nothing
// is asked and no copy made.
TEST_F(ProjectLoad, NoCopyIsKeptWhereNoLinesAreLost)
{
    // A window after a space, before its walls: kept without a parent, and
    // listed, but in the model.
    std::string windowWithoutAWall = SampleInput();
    const std::size_t space = windowWithoutAWall.find("\" = SPACE");
    ASSERT_NE(space, std::string::npos);
    windowWithoutAWall.insert(windowWithoutAWall.find("\n   ..\n", space) + 7, "\"Lost\" = WINDOW\n   ..\n");
    const struct {
        const char* what;
        std::string input;
        const char* savedAs; // the input file's name in the save (Save As), or null
        const char* listed;  // what QENVYN.OUT lists
    } cases[] = {
        {"read without errors", SampleInput(), nullptr, "0 error(s)."},
        {"saved under another name", SampleInput() + "\"Mystery\" = NOT-A-COMMAND\n   ..\n", "OTHER.INP",
         "Unknown command NOT-A-COMMAND."},
        {"read with a notice alone", windowWithoutAWall, nullptr,
         "The WINDOW \"Lost\" follows no component it may stand under: it is kept without a parent."},
    };
    ASSERT_TRUE(WriteIniInt("options", "VYNErrorAction", 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scratch.Write("PROJ.INP", c.input);
        WriteProject("PROJ.INP");
        CVeloraDoc doc;
        harness::MessageBoxRecorder boxes;
        ASSERT_TRUE(doc.OnOpenDocument("T:\\PROJ.VLP"));
        EXPECT_NE(scratch.Read("QENVYN.OUT").find(c.listed), std::string::npos) << scratch.Read("QENVYN.OUT");
        if (c.savedAs)
            doc.m_strInputFile = c.savedAs;
        ASSERT_TRUE(doc.OnSaveDocument("T:\\PROJ.VLP"));
        EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts();
        EXPECT_FALSE(std::filesystem::exists(scratch.Path() + "/PROJ.BAK"));
        if (c.savedAs) {
            EXPECT_EQ(scratch.Read("PROJ.INP"), c.input) << "read, not written";
        }
    }
}

TEST_F(ProjectLoad, TheUserLibraryIsStoredInUpperCaseAndFoundInTheLibraryList)
{
    ASSERT_TRUE(PXINITLIBDATA(0));
    CVeloraDoc doc;
    harness::MessageBoxRecorder boxes;
    doc.SetUserLibrary("userlib.lib");
    EXPECT_STREQ(doc.m_strUserLibrary, "USERLIB.LIB");
    int16_t expected = 0;
    for (int16_t i = 1; i < PXGETNUMBEROFLIBRARIES(); ++i)
        if (PXGETLIBRARY(i, 0)->m_strFileName.CompareNoCase("USERLIB.LIB") == 0)
            expected = i;
    EXPECT_GT(expected, 0) << "the shipped PANORIX.INI lists it";
    EXPECT_EQ(doc.m_nUserLibraryIndex, expected);
    EXPECT_EQ(LibraryTableCount(), PXGETLIBRARY(expected, 0)->m_entries.GetSize())
        << "the component dialogs' library table holds its entries";
    doc.SetUserLibrary("NONE.LIB");
    EXPECT_EQ(doc.m_nUserLibraryIndex, 0);
    EXPECT_EQ(LibraryTableCount(), PXGETLIBRARY(0, 0)->m_entries.GetSize()) << "the default library again";
    EXPECT_TRUE(boxes.Shown().empty()) << "no component is linked: " << boxes.Texts();
}

namespace {

// A main window with the status bar the program's main frame has.
class CStatusFrame : public CFrameWnd {
public:
    CStatusBar m_wndStatusBar;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        static const UINT indicators[] = {ID_SEPARATOR};
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1 || !m_wndStatusBar.Create(this) ||
            !m_wndStatusBar.SetIndicators(indicators, 1))
            return -1;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CStatusFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

} // namespace

// The load's progress goes to the first pane, drawn at once, while the
// status bar is shown, and nowhere when it is hidden or there is none.
TEST(ProjectStatusText, ShowsInTheFirstPaneOfAShownStatusBar)
{
    harness::HeadlessProgram program;
    CWinApp app{"Status"};
    CVeloraDoc::ShowStatusText("no main window yet");
    auto* frame = new CStatusFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Status", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 300)));
    app.m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    program.PumpUntilIdle();

    CVeloraDoc::ShowStatusText("Generating building dependency tree");
    EXPECT_STREQ(frame->m_wndStatusBar.GetPaneText(0), "Generating building dependency tree");
    CRect pending;
    EXPECT_FALSE(::GetUpdateRect(frame->m_wndStatusBar.m_hWnd, &pending, FALSE)) << "repainted at once";

    frame->ShowControlBar(&frame->m_wndStatusBar, FALSE, FALSE);
    CVeloraDoc::ShowStatusText(" ");
    EXPECT_STREQ(frame->m_wndStatusBar.GetPaneText(0), "Generating building dependency tree");
    frame->DestroyWindow();
    program.PumpUntilIdle();
}
