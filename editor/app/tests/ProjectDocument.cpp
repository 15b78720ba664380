// The project document's settings as screens reach them by id: types,
// ranges, the change test, the schedule's month and day checks, the settings
// kept outside the document, the view changes and a new project's values.
#include "app/veloradoc.h"
#include "editorcore.h"
#include "plan/geometrysettings.h"
#include "screens/frameservices.h"
#include "settingnumbers.h"

#include "harness/headless.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using velora::testing::SettingsTest;

using velora::testing::GetNumber;
using velora::testing::SetNumber;

// Each case gives a setting's inclusive bounds, and a fresh document per case keeps earlier stores
// from changing the start value or the modified flag. A value one past either bound must answer 0,
// leave the stored value and the modified flag as they were, and, as checked after the loop, show
// no message box.
TEST(ProjectData, RangesAcceptTheirBoundsAndRefuseBeyondThemSilently)
{
    struct Case {
        int16_t id;
        double low, high;
    };
    // Trace for 21 with bounds 2 to 30: storing 1 and 31 answers 0. Storing 30 answers 1 unless 30
    // was already the value. Storing 2 then always answers 1, because the 30 just stored differs
    // from it.
    const Case cases[] = {
        {21, 2, 30},
        {123, -90, 90},
        {133, -180, 180},
        {151, -12, 12},
        {161, 0, 200},
        {172, 0, 3600000},
        {182, -1800000, 1800000},
        {192, 0, 3600000},
        {202, -1800000, 1800000},
        {271, 0, 100},
        {301, 0, 360},
        {311, 0, 180},
        {321, 1, 179},
        {331, 1, 32700},
        {341, 0, 2},
        {451, 0, 3},
        {501, 0, 1},
        {511, 0, 1},
        {541, 0, 360},
        {551, 0, 180},
        {561, 1, 179},
        {571, 1, 32700},
        {581, 0, 2},
        {701, 0, 1},
        {591, 0, 2},
        {801, 0, 6},
    };
    // The recorder catches every box shown during the loop; an out-of-range number must be refused
    // without telling the user.
    harness::MessageBoxRecorder boxes;
    for (const Case& c : cases) {
        CVeloraDoc doc;
        double before = GetNumber(doc, c.id);
        EXPECT_EQ(SetNumber(doc, c.id, c.low - 1), 0) << c.id;
        EXPECT_EQ(SetNumber(doc, c.id, c.high + 1), 0) << c.id;
        EXPECT_EQ(GetNumber(doc, c.id), before) << c.id;
        EXPECT_FALSE(doc.IsModified()) << c.id;
        // When a new project already holds the upper bound, storing it is no change and answers 0.
        EXPECT_EQ(SetNumber(doc, c.id, c.high), c.high == before ? 0 : 1) << c.id;
        EXPECT_EQ(SetNumber(doc, c.id, c.low), 1) << c.id;
        EXPECT_EQ(GetNumber(doc, c.id), c.low) << c.id;
        // The component-list selector is a choice the project file does
        // not keep.
        EXPECT_EQ(doc.IsModified(), c.id != 271) << c.id;
    }
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts();
    CVeloraDoc doc;
    // A NaN fails every comparison, so it passes neither bound check. The refusal leaves the
    // latitude at the fresh document's 0.
    EXPECT_EQ(SetNumber(doc, 123, std::nan("")), 0) << "a latitude that is no number lies in no range";
    EXPECT_EQ(doc.m_fLatitude, 0.0f);
}

// The dialogs' settings, the building spreadsheet's table and the schedule
// editor's compare weeks are taken as any other, but the project file does
// not keep them: nothing to save.
TEST(ProjectData, SettingsWithoutRangeTakeAnyValueOfTheirType)
{
    // kept tells whether storing marks the document modified; it is false for the settings the
    // project file does not keep.
    const struct {
        int16_t id;
        bool kept;
    } cases[] = {{251, true},   {345, true},  {445, true},   {505, true},   {515, true},
                 {525, true},   {535, true},  {705, true},   {901, false},  {971, false},
                 {1001, false}, {1101, true}, {1601, false}, {1611, false}, {660, true}};
    for (const auto& c : cases) {
        CVeloraDoc doc;
        // -32768 is the lowest int16_t, so a setting with a range would refuse it; answering 1
        // shows these take any value of their type.
        EXPECT_EQ(SetNumber(doc, c.id, -32768), 1) << c.id;
        EXPECT_EQ(GetNumber(doc, c.id), -32768) << c.id;
        EXPECT_EQ(doc.IsModified(), c.kept) << c.id;
    }
    CVeloraDoc doc;
    // Id 661 names a double in the type table below, so the fractional 7.25 must reach
    // m_dCurPolySnapRadius without losing its fraction.
    EXPECT_EQ(SetNumber(doc, 661, 7.25), 1);
    EXPECT_EQ(doc.m_dCurPolySnapRadius, 7.25);
}

TEST(ProjectData, AnUnchangedValueIsNotStoredAndLeavesTheDocumentUnmodified)
{
    CVeloraDoc doc;
    CString title("Office");
    EXPECT_EQ(doc.SetProjectData(&title, 10), 1);
    // Clearing the flag after the first store isolates what the unchanged store does.
    doc.SetModifiedFlag(FALSE);
    CString same("Office"), otherCase("OFFICE");
    EXPECT_EQ(doc.SetProjectData(&same, 10), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.SetProjectData(&otherCase, 10), 1) << "texts compare with case";
    doc.SetModifiedFlag(FALSE);
    // A fresh document holds 10 at 301 and 0 at 123, so these stores change nothing and answer 0.
    EXPECT_EQ(SetNumber(doc, 301, 10), 0);
    EXPECT_EQ(SetNumber(doc, 123, 0), 0);
    EXPECT_FALSE(doc.IsModified());
}

TEST(ProjectData, ADoubleQuoteInATextIsStoredAsAnApostrophe)
{
    // Id 100 stores the weather location; the replaced text is what gets stored, and the answer is
    // 1.
    CVeloraDoc doc;
    CString location("SITE \"A\", NORTH");
    EXPECT_EQ(doc.SetProjectData(&location, 100), 1);
    EXPECT_STREQ(doc.m_strWeatherLocation, "SITE 'A', NORTH");
}

// A refused value answers 0, keeps the stored value, leaves the document unmodified and shows
// exactly one OK box with the case's text. The cases count months from 0 to 11: month 1 allows day
// 28 but not day 29, month 3 refuses day 31, and day 30 rules out month 1 but allows month 2.
TEST(ProjectData, MonthAndDayAreCheckedTogetherWithTheirMessages)
{
    struct Case {
        int16_t month, day; // stored before
        int16_t id, value;
        const char* message; // null: stored
    };
    // Storing month 0 over month 0 therefore answers 1 and marks the document modified although
    // nothing changed.
    const Case cases[] = {
        {0, 30, 1621, -1, "Month value must be greater than zero."},
        {0, 30, 1621, 12, "Month value must be less than twelve."},
        {0, 30, 1621, 1, "Month not compatible with current Day value."},
        {0, 30, 1621, 2, nullptr},
        {0, 1, 1621, 0, nullptr}, // the validity test stands in for the change test
        {1, 1, 1631, 0, "Day value must be greater than zero."},
        {1, 1, 1631, -3, "Day value must be greater than zero."},
        {1, 1, 1631, 29, "Day value not compatible with current Month."},
        {1, 1, 1631, 28, nullptr},
        {3, 1, 1631, 31, "Day value not compatible with current Month."},
    };
    for (const Case& c : cases) {
        CVeloraDoc doc;
        doc.m_nScheduleMonth = c.month;
        doc.m_nScheduleDay = c.day;
        // The value is read through the untyped pointer before the store, so a refusal can be
        // checked as leaving it unchanged.
        int16_t before = *static_cast<int16_t*>(doc.GetProjectDataPtr(c.id));
        harness::MessageBoxRecorder boxes;
        int16_t value = c.value;
        EXPECT_EQ(doc.SetProjectData(&value, c.id), c.message ? 0 : 1) << c.id << " " << c.value;
        EXPECT_EQ(*static_cast<int16_t*>(doc.GetProjectDataPtr(c.id)), c.message ? before : c.value);
        EXPECT_EQ(doc.IsModified(), c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(boxes.Shown().size(), 1u) << c.id << " " << c.value;
            EXPECT_EQ(boxes.Shown()[0].text, c.message);
            // The low four bits of the box type hold the button set; only MB_OK is expected.
            EXPECT_EQ(boxes.Shown()[0].type & 0xF, static_cast<UINT>(MB_OK));
        } else {
            EXPECT_TRUE(boxes.Shown().empty()) << boxes.Texts();
        }
    }
}

// Ids 2054, 2025 and 9991 store into geometry settings or a global rather than into the document.
// Storing to them, or to 2001's m_nSpareSetting, answers 1 every time, even for a repeated value,
// and never marks the document modified.
TEST(ProjectData, SettingsOutsideTheDocumentAreAlwaysStoredAndNeverMarkIt)
{
    CVeloraDoc doc;
    float width = 1e9f;
    EXPECT_EQ(doc.SetProjectData(&width, 2054), 1);
    EXPECT_EQ(doc.SetProjectData(&width, 2054), 1) << "counts as changed";
    EXPECT_EQ(*GeometryFloatSetting(2054), 1e9f);
    int16_t count = -5;
    EXPECT_EQ(doc.SetProjectData(&count, 2025), 1);
    EXPECT_EQ(*GeometryShortSetting(2025), -5);
    // The pointer for 2025 is the geometry setting itself, not a copy inside the document.
    EXPECT_EQ(doc.GetProjectDataPtr(2025), GeometryShortSetting(2025));
    EXPECT_EQ(doc.SetProjectData(&count, 9991), 1);
    EXPECT_EQ(OutsideProjectSetting, -5);
    int16_t spare = 7;
    EXPECT_EQ(doc.SetProjectData(&spare, 2001), 1);
    EXPECT_EQ(doc.m_nSpareSetting, 7);
    EXPECT_FALSE(doc.IsModified());
}

TEST(ProjectData, AddressOnlyAndUnknownIdsStoreNothingAndAnswerOne)
{
    // Id 20 names m_strUserLibrary, yet the store answers 1 and leaves the field empty.
    CVeloraDoc doc;
    CString library("MINE.LIB");
    EXPECT_EQ(doc.SetProjectData(&library, 20), 1);
    EXPECT_STREQ(doc.m_strUserLibrary, "");
    int16_t value = 99;
    for (int16_t id : {1260, 1262, 1263, 1264, 10001, 10011, 10021, 5, 2017, 12345}) {
        int16_t* p = static_cast<int16_t*>(doc.GetProjectDataPtr(id));
        // Unknown ids have no storage, so only their answer is checked.
        int16_t before = p ? *p : 0;
        EXPECT_EQ(doc.SetProjectData(&value, id), 1) << id;
        if (p) {
            EXPECT_EQ(*p, before) << id;
        }
    }
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetProjectDataPtr(5), nullptr);
    EXPECT_EQ(doc.GetProjectDataPtr(2017), nullptr);
}

TEST(ProjectData, EachIdNamesTheTypeOfItsStorage)
{
    struct Case {
        int16_t id;
        ProjectDataType type;
    };
    const Case cases[] = {
        {10, ProjectDataType::String},   {20, ProjectDataType::String},   {21, ProjectDataType::Short},
        {123, ProjectDataType::Float},   {172, ProjectDataType::Long},    {661, ProjectDataType::Double},
        {2011, ProjectDataType::Float},  {2031, ProjectDataType::Short},  {2051, ProjectDataType::Float},
        {10001, ProjectDataType::Short}, {10021, ProjectDataType::Short}, {9991, ProjectDataType::Short},
        {1264, ProjectDataType::Short},  {2017, ProjectDataType::None},   {0, ProjectDataType::None},
    };
    // GetProjectDataType is static: the type follows from the id alone, with no document needed.
    for (const Case& c : cases)
        EXPECT_EQ(CVeloraDoc::GetProjectDataType(c.id), c.type) << c.id;
}

// The map window reads the project's 32-bit settings through the frame; an
// id of another type or of none answers 0 instead of being read as 32 bits.
TEST(ProjectData, ALongSettingIsReadOnlyForAnIdOfThatType)
{
    CVeloraDoc doc;
    const int32_t value = 123456;
    // 172 is a Long id, so an int32_t is the right thing to pass.
    ASSERT_TRUE(doc.SetProjectData(&value, 172));
    EXPECT_EQ(ProjectLongSetting(&doc, 172), 123456);
    // These are a Short, a Float and two ids with no type; each must answer 0, and so must a null
    // document.
    for (int16_t id : {21, 123, 2017, 0})
        EXPECT_EQ(ProjectLongSetting(&doc, id), 0) << id;
    EXPECT_EQ(ProjectLongSetting(nullptr, 172), 0);
}

// A caller casts the untyped pointer to the type the id names. Storage of
// another type shows here as storage that overlaps another id's, is
// misaligned for its type or runs over the document's edge.
TEST(ProjectData, EveryIdsStorageHoldsExactlyTheTypeItNames)
{
    // The half-open address range [begin, end) that one id's storage covers.
    struct Extent {
        int16_t id;
        std::uintptr_t begin, end;
    };
    // The second document lets each field's offset be compared across documents.
    CVeloraDoc doc, other;
    auto address = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const std::uintptr_t docBegin = address(&doc), docEnd = docBegin + sizeof doc;
    std::vector<Extent> extents;
    // The loop walks all 65536 ids with an int counter, because an int16_t counter could never
    // pass INT16_MAX and the loop would not end.
    for (int i = INT16_MIN; i <= INT16_MAX; ++i) {
        const auto id = static_cast<int16_t>(i);
        void* storage = doc.GetProjectDataPtr(id);
        std::size_t size = 0, alignment = 1;
        switch (CVeloraDoc::GetProjectDataType(id)) {
        case ProjectDataType::None:
            EXPECT_EQ(storage, nullptr) << id;
            continue;
        case ProjectDataType::Short:
            size = alignment = sizeof(int16_t);
            break;
        case ProjectDataType::Long:
            size = alignment = sizeof(int32_t);
            break;
        case ProjectDataType::Float:
            size = alignment = sizeof(float);
            break;
        case ProjectDataType::Double:
            size = alignment = sizeof(double);
            break;
        case ProjectDataType::String:
            size = sizeof(CString);
            alignment = alignof(CString);
            break;
        }
        // An id that names a type must give storage.
        ASSERT_NE(storage, nullptr) << id;
        const std::uintptr_t begin = address(storage), end = begin + size;
        EXPECT_EQ(begin % alignment, 0u) << id;
        // Storage must lie wholly inside the document or wholly outside it; a range that straddles
        // the document's start or end fails.
        const bool inDocument = begin >= docBegin && end <= docEnd;
        EXPECT_TRUE(inDocument || end <= docBegin || begin >= docEnd)
            << id << " runs over the document's edge";
        // A document field lies at one place in every document; a value
        // kept outside is one for all of them.
        const std::uintptr_t elsewhere = address(other.GetProjectDataPtr(id));
        // In-document storage must sit at the same offset in both documents, and outside storage
        // at the very same address.
        EXPECT_EQ(inDocument ? elsewhere - address(&other) : elsewhere, inDocument ? begin - docBegin : begin)
            << id;
        extents.push_back({id, begin, end});
    }
    ASSERT_FALSE(extents.empty());
    // Once the ranges are sorted by start, each must end before the next begins. Two ids giving
    // the same address also fail here, since the second begins before the first ends.
    std::sort(extents.begin(), extents.end(),
              [](const Extent& a, const Extent& b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < extents.size(); ++i)
        EXPECT_LE(extents[i - 1].end, extents[i].begin)
            << "ids " << extents[i - 1].id << " and " << extents[i].id << " share storage";
}

// Each case stores a start value, applies the change through a member pointer, checks the result,
// and checks that the paired setting 240 ids away is untouched. The azimuth wraps: 10-30 gives
// 340, 350+400=750 gives 30, 350+10 stays 360 and 10-730 gives 0. The rest clamp: 170+20 gives 180
// or 179, 100-100 gives 1, and 32000+32000 gives 32700 although the sum exceeds int16_t.
TEST(ProjectView, ChangesWrapTheAzimuthAndClampTheRestOnTheModulesSettings)
{
    struct Case {
        int16_t moduleState;
        void (CVeloraDoc::*change)(int16_t);
        int16_t id, before, delta, after;
    };
    const Case cases[] = {
        {4, &CVeloraDoc::RotateView, 301, 10, -30, 340},
        {4, &CVeloraDoc::RotateView, 301, 350, 400, 30},
        {4, &CVeloraDoc::RotateView, 301, 350, 10, 360},
        {5, &CVeloraDoc::RotateView, 541, 10, -730, 0},
        {4, &CVeloraDoc::TiltView, 311, 170, 20, 180},
        {0, &CVeloraDoc::TiltView, 551, 10, -20, 0},
        {4, &CVeloraDoc::ChangeViewAngle, 321, 170, 20, 179},
        {14, &CVeloraDoc::ChangeViewAngle, 561, 5, -10, 1},
        {4, &CVeloraDoc::ChangeViewDistance, 331, 100, -100, 1},
        {3, &CVeloraDoc::ChangeViewDistance, 571, 32000, 32000, 32700},
    };
    for (const Case& c : cases) {
        CVeloraDoc doc;
        // CurrentModuleState is global and decides, per the cases, which setting of the pair
        // changes; it is reset after the loop so later tests do not inherit it.
        CurrentModuleState = c.moduleState;
        int16_t other = c.id < 500 ? static_cast<int16_t>(c.id + 240) : static_cast<int16_t>(c.id - 240);
        int16_t otherBefore = *static_cast<int16_t*>(doc.GetProjectDataPtr(other));
        *static_cast<int16_t*>(doc.GetProjectDataPtr(c.id)) = c.before;
        (doc.*c.change)(c.delta);
        EXPECT_EQ(*static_cast<int16_t*>(doc.GetProjectDataPtr(c.id)), c.after) << c.id << " " << c.delta;
        EXPECT_EQ(*static_cast<int16_t*>(doc.GetProjectDataPtr(other)), otherBefore) << c.id;
    }
    CurrentModuleState = 0;
    // 301 and 581 are diagram settings; 451 and 591 are not.
    EXPECT_TRUE(CVeloraDoc::IsDiagramSettingId(301));
    EXPECT_TRUE(CVeloraDoc::IsDiagramSettingId(581));
    EXPECT_FALSE(CVeloraDoc::IsDiagramSettingId(451));
    EXPECT_FALSE(CVeloraDoc::IsDiagramSettingId(591));
}

using NewProject = SettingsTest;

TEST_F(NewProject, TakesTheNewValuesAndThePolygonSettingsOfTheIni)
{
    // OnNewDocument reads the [polygon] keys: SnapToGrid=0 gives 0, and CurPolySnapRadX10=70 gives
    // a radius of 7.0. The back radius, which has no key, comes out 4.5.
    WriteIni("[polygon]\nSnapToGrid=0\nCurPolySnapRadX10=70\n");
    CVeloraDoc doc;
    // Every field starts at a non-new value, so each check shows whether OnNewDocument reset it or
    // left it. The user library, input directory, address-only value and creation time must
    // survive.
    doc.m_strProjectTitle = "Old";
    doc.m_n3DDisplay[3] = 0;
    doc.m_nScheduleDay = 9;
    doc.m_strUserLibrary = "MINE.LIB";
    doc.m_strInputDir = "C:\\P\\";
    doc.m_nAddressOnly[2] = 4;
    doc.m_lCreationTime = 123;
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_STREQ(doc.m_strProjectTitle, "");
    EXPECT_EQ(doc.m_n3DDisplay[3], 1);
    EXPECT_EQ(doc.m_nScheduleDay, 1);
    EXPECT_EQ(doc.m_nSnapToGrid, 0);
    EXPECT_EQ(doc.m_dCurPolySnapRadius, 7.0);
    EXPECT_EQ(doc.m_dBckPolySnapRadius, 4.5);
    EXPECT_STREQ(doc.m_strUserLibrary, "MINE.LIB");
    EXPECT_STREQ(doc.m_strInputDir, "C:\\P\\");
    EXPECT_EQ(doc.m_nAddressOnly[2], 4);
    EXPECT_EQ(doc.m_lCreationTime, 123);
}

namespace {

// CView's OnDraw is pure virtual, so a concrete view must define it.
class PlainView : public CView {
public:
    void OnDraw(CDC*) override {}
};

} // namespace

TEST(CurrentDocument, ComesFromTheViewElseTheLastOneFound)
{
    CVeloraDoc doc;
    PlainView view;
    doc.AddView(&view);
    // A view gives its own document. With no main window, GetCurrentDoc, a null view and a null
    // window all give the last document found.
    EXPECT_EQ(GetViewDoc(&view), &doc);
    EXPECT_EQ(GetCurrentDoc(), &doc) << "no main window: the last one found";
    EXPECT_EQ(GetViewDoc(nullptr), &doc);
    EXPECT_EQ(GetWindowDoc(nullptr), &doc);
    // The view is destroyed before the document, so it is removed first to keep the document from
    // holding a dangling view.
    doc.RemoveView(&view);
    {
        CVeloraDoc other;
        // A document created later, and never found through a view, does not replace the one
        // found.
        EXPECT_EQ(GetCurrentDoc(), &doc);
    }
}

TEST(CurrentDocument, IsForgottenWhenItGoes)
{
    {
        CVeloraDoc doc;
        PlainView view;
        doc.AddView(&view);
        EXPECT_EQ(GetViewDoc(&view), &doc);
        doc.RemoveView(&view);
    }
    // Once its document is destroyed, the current document is null rather than a dangling pointer.
    EXPECT_EQ(GetCurrentDoc(), nullptr);
}

namespace {

// A main frame that counts the title updates it is asked for.
class CTitleFrame : public CFrameWnd {
public:
    // Counts each update and keeps the last flag, so the test can check both.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override
    {
        ++m_nUpdates;
        m_bAddToTitle = bAddToTitle;
    }
    int m_nUpdates = 0;
    BOOL m_bAddToTitle = FALSE;
};

} // namespace

// A new project title shows in the main frame's title, and re-applying the
// document's path puts the project at the head of the recent files.
TEST(ProjectTitle, ANewTitleUpdatesTheFrameTitleAndTheRecentFiles)
{
    harness::HeadlessProgram program;
    harness::TemporaryDirectory scratch;
    // Drive T maps to the scratch directory, and both files are written so both paths name real
    // files.
    program.Drives().Map('T', scratch.Path());
    scratch.Write("PROJ.VLP", "x");
    scratch.Write("OTHER.VLP", "x");
    CWinApp app{"VELORA"};
    // This sets up a recent-file list of four entries.
    app.LoadStdProfileSettings(4);
    CTitleFrame frame;
    app.m_pMainWnd = &frame;
    CVeloraDoc doc;
    doc.m_strPathName = "T:\\PROJ.VLP";
    // OTHER goes in first, so PROJ at the front shows the title change re-added the document's
    // path.
    app.AddToRecentFileList("T:\\OTHER.VLP");

    CString title = "Renamed";
    ASSERT_EQ(doc.SetProjectData(&title, 10), 1);
    ASSERT_FALSE(app.GetRecentFileList().empty());
    EXPECT_STREQ(app.GetRecentFileList().front(), "T:\\PROJ.VLP");
    EXPECT_EQ(frame.m_nUpdates, 1);
    EXPECT_TRUE(frame.m_bAddToTitle);
    // The same title again answers 0 and asks for no second frame update.
    EXPECT_EQ(doc.SetProjectData(&title, 10), 0);
    EXPECT_EQ(frame.m_nUpdates, 1) << "an unchanged title changes nothing";
    // The frame is destroyed before the app, so the app must stop pointing at it first.
    app.m_pMainWnd = nullptr;
}
