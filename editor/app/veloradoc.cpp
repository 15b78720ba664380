#include "app/veloradoc.h"

#include "app/appservices.h"
#include "app/saveasdlg.h"
#include "app/veloraapp.h"
#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/inifile.h"
#include "base/utilities.h"
#include "plan/geometrysettings.h"
#include "screens/kapdlg.h"
#include "screens/screenservices.h"

#include "classlib/frameworkids.h"
#include "kepttext.h"
#include "panorix/panorix.h"
#include "panorix/pxlibrary.h"
#include "prisma/prisma.h"
#include "projectheader.h"
#include "tessaro/tessaro.h"
#include "win/exports.h"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

constinit CString& ProjectDirectory = TheCoreState.ProjectDirectory;
constinit CString& ProjectName = TheCoreState.ProjectName;
constinit int16_t& AbortProjectLoad = TheCoreState.AbortProjectLoad;
constinit int16_t& OutsideProjectSetting = TheCoreState.OutsideProjectSetting;
constinit int16_t& GeometryUpdatesEnabled = TheCoreState.GeometryUpdatesEnabled;
constinit int32_t& ComponentTreeChangeCounter = TheCoreState.ComponentTreeChangeCounter;

IMPLEMENT_DYNCREATE(CVeloraDoc, CDocument)

BEGIN_MESSAGE_MAP(CVeloraDoc, CDocument)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

CVeloraDoc* LastDocumentFound = nullptr;

CVeloraDoc* Remembered(CDocument* document)
{
    if (document && document->IsKindOf(RUNTIME_CLASS(CVeloraDoc)))
        LastDocumentFound = static_cast<CVeloraDoc*>(document);
    return LastDocumentFound;
}

CDocument* ActiveDocumentOf(CFrameWnd* frame)
{
    if (!frame)
        return nullptr;
    if (CDocument* document = frame->GetActiveDocument())
        return document;
    return frame->GetActiveView() ? frame->GetActiveView()->GetDocument() : nullptr;
}

// What the reading of a project file found wrong with it, naming the file
// and the place, so that a person knows what to mend or to fetch again;
// empty for a failure the class library's own report names (a read error).
CString ProjectFileFault(const char* path, const velora::CTextRecordFile& file, CException* e)
{
    const int line = file.GetLineNumber();
    CString text;
    if (e->IsKindOf(RUNTIME_CLASS(CFileException)) &&
        static_cast<CFileException*>(e)->m_cause == CFileException::endOfFile) {
        if (line == 0)
            text.Format("The project file %s is empty.", path);
        else
            text.Format("The project file %s is cut short: it ends at line %d, before all the values of "
                        "its section \"%s\".",
                        path, line, file.GetSection());
    } else if (e->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
        text.Format("The project file %s is damaged: line %d, in its section \"%s\", holds a value that is "
                    "not a number or is too large.",
                    path, line, file.GetSection());
    }
    return text;
}

CFrameWnd* AsFrame(CWnd* window)
{
    return window && window->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(window) : nullptr;
}

} // namespace

void CVeloraDoc::RememberAsLastFound(CVeloraDoc* document)
{
    Remembered(document);
}

CVeloraDoc* GetCurrentDoc()
{
    return Remembered(ActiveDocumentOf(MainFrameWindow()));
}

CVeloraDoc* GetViewDoc(CView* view)
{
    return Remembered(view ? view->GetDocument() : nullptr);
}

CVeloraDoc* GetWindowDoc(CWnd* window)
{
    CWnd* parent = window ? window->GetParent() : nullptr;
    if (!parent)
        return Remembered(nullptr);
    if (parent->IsKindOf(RUNTIME_CLASS(CView)))
        return Remembered(static_cast<CView*>(parent)->GetDocument());
    if (CFrameWnd* frame = AsFrame(parent))
        return Remembered(frame->GetActiveDocument());
    return Remembered(ActiveDocumentOf(AsFrame(parent->GetParentFrame())));
}

namespace {

// How SetProjectData treats an id. Whether a store marks the document is
// not the kind's to say: the project file's fields say it.
enum class SettingKind : int16_t {
    Document,    // a document field
    AddressOnly, // read through its address; a store does nothing
    Outside,     // kept outside the document: always changed, never ranged
    Month,
    Day,
};

// The values SetProjectData accepts: any, or those from low to high.
struct SettingRange {
    bool ranged = false;
    double low = 0;
    double high = 0;

    template <typename Number> bool Accepts(Number value) const
    {
        return !ranged || (value >= low && value <= high);
    }
};

constexpr SettingRange AnyValue{};
constexpr SettingRange Between(double low, double high)
{
    return {true, low, high};
}

// Where a setting's value lives: a function from the document's settings to
// its storage. The storage's type is the function's own, so the type a
// caller is told and the storage it is given cannot disagree.
template <typename T> using Locator = T* (*)(ProjectSettings&);
using SettingStorage =
    std::variant<Locator<int16_t>, Locator<int32_t>, Locator<float>, Locator<double>, Locator<CString>>;

// A setting's storage once located: a typed pointer, or nothing for an id
// that has none.
using SettingPointer = std::variant<std::monostate, int16_t*, int32_t*, float*, double*, CString*>;

// A field of the document's settings.
template <auto Member> constexpr SettingStorage Field()
{
    return +[](ProjectSettings& settings) { return &(settings.*Member); };
}

template <typename T, std::size_t N> constexpr std::size_t LengthOf(T (ProjectSettings::*)[N])
{
    return N;
}

// One element of an array field, checked against the array's length.
template <auto Array, std::size_t Index> constexpr SettingStorage Element()
{
    static_assert(Index < LengthOf(Array));
    return +[](ProjectSettings& settings) { return &(settings.*Array)[Index]; };
}

// A value kept outside the document, in the program-wide record.
template <auto Member> constexpr SettingStorage Kept()
{
    return +[](ProjectSettings&) { return &(TheCoreState.*Member); };
}

int16_t* FloorEditorSetting(ProjectSettings&)
{
    return GeometryShortSetting(10001);
}

struct ProjectSetting {
    int16_t id;
    SettingKind kind;
    SettingRange range;
    SettingStorage storage;
};

using Kind = SettingKind;
using Doc = ProjectSettings;

// Every id the document answers for but the geometry editors' settings,
// which that editor keeps, typed, itself.
constexpr ProjectSetting Settings[] = {
    {10, Kind::Document, AnyValue, Field<&Doc::m_strProjectTitle>()},
    {21, Kind::Document, Between(2, 30), Field<&Doc::m_nMaxExprDependencies>()},
    {2001, Kind::Document, AnyValue, Field<&Doc::m_nSpareSetting>()},
    {110, Kind::Document, AnyValue, Field<&Doc::m_strWeatherFile>()},
    {100, Kind::Document, AnyValue, Field<&Doc::m_strWeatherLocation>()},
    {123, Kind::Document, Between(-90, 90), Field<&Doc::m_fLatitude>()},
    {133, Kind::Document, Between(-180, 180), Field<&Doc::m_fLongitude>()},
    {151, Kind::Document, Between(-12, 12), Field<&Doc::m_nTimeZone>()},
    {161, Kind::Document, Between(0, 200), Field<&Doc::m_nSelectedMap>()},
    {172, Kind::Document, Between(0, 3600000), Field<&Doc::m_lMapEast>()},
    {182, Kind::Document, Between(-1800000, 1800000), Field<&Doc::m_lMapNorth>()},
    {192, Kind::Document, Between(0, 3600000), Field<&Doc::m_lMapWest>()},
    {202, Kind::Document, Between(-1800000, 1800000), Field<&Doc::m_lMapSouth>()},
    {251, Kind::Document, AnyValue, Field<&Doc::m_nBuildingMenu>()},
    {271, Kind::Document, Between(0, 100), Field<&Doc::m_nComponentList>()},
    {301, Kind::Document, Between(0, 360), Field<&Doc::m_n3DAzimuth>()},
    {311, Kind::Document, Between(0, 180), Field<&Doc::m_n3DElevation>()},
    {321, Kind::Document, Between(1, 179), Field<&Doc::m_n3DViewAngle>()},
    {331, Kind::Document, Between(1, 32700), Field<&Doc::m_n3DDistance>()},
    {341, Kind::Document, Between(0, 2), Field<&Doc::m_n3DRenderMode>()},
    {345, Kind::Document, AnyValue, Element<&Doc::m_n3DDisplay, 0>()},
    {355, Kind::Document, AnyValue, Element<&Doc::m_n3DDisplay, 1>()},
    {365, Kind::Document, AnyValue, Element<&Doc::m_n3DDisplay, 2>()},
    {375, Kind::Document, AnyValue, Element<&Doc::m_n3DDisplay, 3>()},
    {385, Kind::Document, AnyValue, Element<&Doc::m_n3DDisplay, 4>()},
    {395, Kind::Document, AnyValue, Element<&Doc::m_n3DDisplay, 5>()},
    {405, Kind::Document, AnyValue, Element<&Doc::m_n3DDisplay, 6>()},
    {415, Kind::Document, AnyValue, Element<&Doc::m_n3DDisplay, 7>()},
    {425, Kind::Document, AnyValue, Element<&Doc::m_n3DDisplay, 8>()},
    {435, Kind::Document, AnyValue, Element<&Doc::m_n3DDisplay, 9>()},
    {445, Kind::Document, AnyValue, Element<&Doc::m_n3DDisplay, 10>()},
    {451, Kind::Document, Between(0, 3), Field<&Doc::m_n3DSelectionMode>()},
    {501, Kind::Document, Between(0, 1), Element<&Doc::m_nPlanSwitch, 0>()},
    {505, Kind::Document, AnyValue, Element<&Doc::m_nPlanSwitch, 1>()},
    {511, Kind::Document, Between(0, 1), Element<&Doc::m_nPlanSwitch, 2>()},
    {515, Kind::Document, AnyValue, Element<&Doc::m_nPlanSwitch, 3>()},
    {525, Kind::Document, AnyValue, Element<&Doc::m_nPlanSwitch, 4>()},
    {535, Kind::Document, AnyValue, Element<&Doc::m_nPlanSwitch, 5>()},
    {541, Kind::Document, Between(0, 360), Field<&Doc::m_nPlanAzimuth>()},
    {551, Kind::Document, Between(0, 180), Field<&Doc::m_nPlanElevation>()},
    {561, Kind::Document, Between(1, 179), Field<&Doc::m_nPlanViewAngle>()},
    {571, Kind::Document, Between(1, 32700), Field<&Doc::m_nPlanDistance>()},
    {581, Kind::Document, Between(0, 2), Field<&Doc::m_nPlanRenderMode>()},
    {701, Kind::Document, Between(0, 1), Element<&Doc::m_nZoneLoads, 0>()},
    {705, Kind::Document, AnyValue, Element<&Doc::m_nZoneLoads, 1>()},
    {591, Kind::Document, Between(0, 2), Field<&Doc::m_nWallGraphMode>()},
    {801, Kind::Document, Between(0, 6), Field<&Doc::m_nBuildingLoop>()},
    {901, Kind::Document, AnyValue, Element<&Doc::m_nDialogSettings, 0>()},
    {911, Kind::Document, AnyValue, Element<&Doc::m_nDialogSettings, 1>()},
    {921, Kind::Document, AnyValue, Element<&Doc::m_nDialogSettings, 2>()},
    {931, Kind::Document, AnyValue, Element<&Doc::m_nDialogSettings, 3>()},
    {941, Kind::Document, AnyValue, Element<&Doc::m_nDialogSettings, 4>()},
    {951, Kind::Document, AnyValue, Element<&Doc::m_nDialogSettings, 5>()},
    {961, Kind::Document, AnyValue, Element<&Doc::m_nDialogSettings, 6>()},
    {971, Kind::Document, AnyValue, Element<&Doc::m_nDialogSettings, 7>()},
    {1001, Kind::Document, AnyValue, Field<&Doc::m_nDialogSetting>()},
    {1601, Kind::Document, AnyValue, Element<&Doc::m_nCompareWeeks, 0>()},
    {1611, Kind::Document, AnyValue, Element<&Doc::m_nCompareWeeks, 1>()},
    {1621, Kind::Month, AnyValue, Field<&Doc::m_nScheduleMonth>()},
    {1631, Kind::Day, AnyValue, Field<&Doc::m_nScheduleDay>()},
    {1101, Kind::Document, AnyValue, Field<&Doc::m_nUtilityRate>()},
    {1260, Kind::AddressOnly, AnyValue, Element<&Doc::m_nAddressOnly, 0>()},
    {1262, Kind::AddressOnly, AnyValue, Element<&Doc::m_nAddressOnly, 1>()},
    {1263, Kind::AddressOnly, AnyValue, Element<&Doc::m_nAddressOnly, 2>()},
    {1264, Kind::AddressOnly, AnyValue, Element<&Doc::m_nAddressOnly, 3>()},
    {20, Kind::AddressOnly, AnyValue, Field<&Doc::m_strUserLibrary>()},
    {660, Kind::Document, AnyValue, Field<&Doc::m_nSnapToGrid>()},
    {661, Kind::Document, AnyValue, Field<&Doc::m_dCurPolySnapRadius>()},
    {662, Kind::Document, AnyValue, Field<&Doc::m_dBckPolySnapRadius>()},
    {9991, Kind::Outside, AnyValue, Kept<&CoreState::OutsideProjectSetting>()},
    {10001, Kind::AddressOnly, AnyValue, &FloorEditorSetting},
    {10011, Kind::AddressOnly, AnyValue, Kept<&CoreState::UsableScreenHeight>()},
    {10021, Kind::AddressOnly, AnyValue, Kept<&CoreState::FullScreenWidth>()},
};

constexpr bool EachIdOnce()
{
    for (std::size_t i = 0; i < std::size(Settings); ++i)
        for (std::size_t j = i + 1; j < std::size(Settings); ++j)
            if (Settings[i].id == Settings[j].id)
                return false;
    return true;
}
static_assert(EachIdOnce(), "a project-data id stands twice in the settings table");

const ProjectSetting* FindSetting(int16_t id)
{
    for (const ProjectSetting& setting : Settings)
        if (setting.id == id)
            return &setting;
    return nullptr;
}

SettingPointer GeometrySetting(int16_t id)
{
    if (float* setting = GeometryFloatSetting(id))
        return setting;
    if (int16_t* setting = GeometryShortSetting(id))
        return setting;
    return std::monostate{};
}

SettingPointer Locate(int16_t id, ProjectSettings& settings)
{
    if (const ProjectSetting* setting = FindSetting(id))
        return std::visit([&](auto locate) -> SettingPointer { return locate(settings); }, setting->storage);
    return GeometrySetting(id);
}

// The type callers are told for storage of type T.
template <typename T> constexpr ProjectDataType DataTypeOf = ProjectDataType::None;
template <> constexpr ProjectDataType DataTypeOf<int16_t> = ProjectDataType::Short;
template <> constexpr ProjectDataType DataTypeOf<int32_t> = ProjectDataType::Long;
template <> constexpr ProjectDataType DataTypeOf<float> = ProjectDataType::Float;
template <> constexpr ProjectDataType DataTypeOf<double> = ProjectDataType::Double;
template <> constexpr ProjectDataType DataTypeOf<CString> = ProjectDataType::String;

// Whether the two hold another value of a setting the views draw by (the
// 3-D view's and the plan's).
bool DrawnSettingsDiffer(ProjectSettings& one, ProjectSettings& other)
{
    for (const ProjectSetting& setting : Settings)
        if (CVeloraDoc::IsDiagramSettingId(setting.id) &&
            std::visit([&](auto locate) { return !(*locate(one) == *locate(other)); }, setting.storage))
            return true;
    return false;
}

} // namespace

CString WithoutDoubleQuotes(const CString& text)
{
    CString result = text;
    for (int i = 0; i < result.GetLength(); ++i)
        if (result[i] == '"')
            result.SetAt(i, '\'');
    return result;
}

// A new document holds no change of the model that stands.
CVeloraDoc::CVeloraDoc() : m_nSavedContent(tessaro::internal::TessaroContentFingerprint()) {}
CVeloraDoc::~CVeloraDoc()
{
    // No one finds a document that has gone.
    if (LastDocumentFound == this)
        LastDocumentFound = nullptr;
}

ProjectDataType CVeloraDoc::GetProjectDataType(int16_t id)
{
    if (const ProjectSetting* setting = FindSetting(id))
        return std::visit([]<typename T>(Locator<T>) { return DataTypeOf<T>; }, setting->storage);
    return std::visit([]<typename S>(S) { return DataTypeOf<std::remove_pointer_t<S>>; },
                      GeometrySetting(id));
}

void* CVeloraDoc::GetProjectDataPtr(int16_t id)
{
    return std::visit(
        [](auto storage) -> void* {
            if constexpr (std::is_same_v<decltype(storage), std::monostate>)
                return nullptr;
            else
                return storage;
        },
        Locate(id, *this));
}

BOOL CVeloraDoc::CheckScheduleMonth(int16_t month) const
{
    const char* message = nullptr;
    if (month < 0)
        message = "Month value must be greater than zero.";
    else if (month > 11)
        message = "Month value must be less than twelve.";
    else if (!IsValidDayOfMonth(month, m_nScheduleDay))
        message = "Month not compatible with current Day value.";
    if (message)
        AfxMessageBox(message, MB_OK);
    return message == nullptr;
}

BOOL CVeloraDoc::CheckScheduleDay(int16_t day) const
{
    const char* message = nullptr;
    if (day <= 0)
        message = "Day value must be greater than zero.";
    else if (!IsValidDayOfMonth(m_nScheduleMonth, day))
        message = "Day value not compatible with current Month.";
    if (message)
        AfxMessageBox(message, MB_OK);
    return message == nullptr;
}

int16_t CVeloraDoc::SetProjectData(const void* value, int16_t id)
{
    // An id the table does not hold is a geometry editor's setting, kept
    // outside the document, or unknown and stores nothing.
    const ProjectSetting* setting = FindSetting(id);
    const SettingKind kind = setting ? setting->kind : SettingKind::Outside;
    if (kind == SettingKind::AddressOnly)
        return 1;
    const SettingRange range = setting ? setting->range : AnyValue;

    // Only a change the project file keeps is one to save.
    auto markWhenKept = [&](const void* stored) {
        if (ProjectFileKeeps(stored))
            SetModifiedFlag();
    };
    auto storeText = [&](CString& stored) -> int16_t {
        // Whatever road the text came by (an edit, a dialog's choice, File
        // New), the project keeps it as a kept text takes it.
        CString text = common::KeptText(*static_cast<const CString*>(value));
        if (text == stored)
            return 0;
        stored = text;
        if (id == 10) {
            // The new title shows in the window titles, and the project goes
            // to the head of the recent files.
            if (!m_strPathName.IsEmpty())
                SetPathName(m_strPathName);
            if (CFrameWnd* frame = MainFrameWindow())
                frame->OnUpdateFrameTitle(TRUE);
        }
        markWhenKept(&stored);
        return 1;
    };
    auto storeNumber = [&]<typename Number>(Number& stored) -> int16_t {
        const Number number = *static_cast<const Number*>(value);
        switch (kind) {
        case SettingKind::Month:
            if (!CheckScheduleMonth(static_cast<int16_t>(number)))
                return 0;
            break;
        case SettingKind::Day:
            if (!CheckScheduleDay(static_cast<int16_t>(number)))
                return 0;
            break;
        case SettingKind::Outside:
            break;
        default:
            if (number == stored || !range.Accepts(number))
                return 0;
            break;
        }
        stored = number;
        markWhenKept(&stored);
        return 1;
    };
    return std::visit(
        [&](auto storage) -> int16_t {
            if constexpr (std::is_same_v<decltype(storage), std::monostate>)
                return 1;
            else if constexpr (std::is_same_v<decltype(storage), CString*>)
                return storeText(*storage);
            else
                return storeNumber(*storage);
        },
        Locate(id, *this));
}

BOOL CVeloraDoc::IsDiagramSettingId(int32_t id)
{
    return (id >= 301 && id <= 445) || (id >= 501 && id <= 581);
}

int16_t& CVeloraDoc::ViewSetting(int16_t threeD, int16_t plan)
{
    return *std::get<int16_t*>(Locate(CurrentModuleState == 4 ? threeD : plan, *this));
}

void CVeloraDoc::RotateView(int16_t delta)
{
    int16_t& azimuth = ViewSetting(301, 541);
    int result = azimuth + delta % 360;
    if (result < 0 || result > 360)
        result += result < 0 ? 360 : -360;
    azimuth = static_cast<int16_t>(result);
}

void CVeloraDoc::TiltView(int16_t delta)
{
    int16_t& elevation = ViewSetting(311, 551);
    elevation = static_cast<int16_t>(std::clamp(elevation + delta, 0, 180));
}

void CVeloraDoc::ChangeViewAngle(int16_t delta)
{
    int16_t& angle = ViewSetting(321, 561);
    angle = static_cast<int16_t>(std::clamp(angle + delta, 1, 179));
}

void CVeloraDoc::ChangeViewDistance(int16_t delta)
{
    int16_t& distance = ViewSetting(331, 571);
    distance = static_cast<int16_t>(std::clamp(distance + delta, 1, 32700));
}

void CVeloraDoc::SetPolygonSettingsFromIni()
{
    m_nSnapToGrid = static_cast<int16_t>(GetIniInt("polygon", "SnapToGrid", 1));
    m_dCurPolySnapRadius = GetIniInt("polygon", "CurPolySnapRadX10", 55) / 10.0;
    m_dBckPolySnapRadius = GetIniInt("polygon", "BckPolySnapRadX10", 45) / 10.0;
}

BOOL CVeloraDoc::IsModified() const
{
    return CDocument::IsModified() || tessaro::internal::TessaroContentFingerprint() != m_nSavedContent;
}

void CVeloraDoc::SetModifiedFlag(BOOL modified)
{
    CDocument::SetModifiedFlag(modified);
    if (!modified)
        m_nSavedContent = tessaro::internal::TessaroContentFingerprint();
}

struct CVeloraDoc::Checkpoint {
    CVeloraDoc* document = nullptr;
    ProjectSettings settings;
    BOOL flagged = FALSE;  // the document's own flag
    BOOL modified = FALSE; // IsModified()
    CString snapshot;      // where the model as it was is written when it must be
    int32_t depth = 0;     // the model's checkpoint; 0: none was taken
};

namespace {

// The checkpoints taken and not yet ended, the last taken first.
int32_t OpenCheckpoints = 0;

} // namespace

CVeloraDoc::Checkpoint* CVeloraDoc::TakeCheckpoint()
{
    auto* checkpoint = new Checkpoint;
    checkpoint->document = this;
    checkpoint->settings = *this;
    checkpoint->flagged = CDocument::IsModified();
    checkpoint->modified = IsModified();
    // Only named: the picture is written when a change needs it.
    checkpoint->snapshot = SnapshotPath(++OpenCheckpoints);
    checkpoint->depth = tessaro::internal::TessaroBeginCheckpoint(checkpoint->snapshot);
    return checkpoint;
}

void CVeloraDoc::EndCheckpoint(Checkpoint* checkpoint, BOOL giveBack)
{
    if (!checkpoint)
        return;
    --OpenCheckpoints;
    CVeloraDoc* document = checkpoint->document;
    if (document != GetCurrentDoc())
        giveBack = FALSE;
    const int32_t model =
        checkpoint->depth > 0 ? tessaro::internal::TessaroEndCheckpoint(giveBack ? 1 : 0) : 0;
    // Another project read since (opened in the dialog) is not given back,
    // nor are the settings the old one had.
    if (giveBack && model != 3)
        document->GiveBack(*checkpoint, model);
    // A picture begun and not finished (a full disk) goes too.
    if (model == 2 || model == -1)
        RemoveSnapshot(checkpoint->snapshot);
    delete checkpoint;
}

void CVeloraDoc::GiveBack(const Checkpoint& checkpoint, int32_t model)
{
    const BOOL titleChanged = m_strProjectTitle != checkpoint.settings.m_strProjectTitle;
    ProjectSettings given = checkpoint.settings;
    const bool drawnChanged = DrawnSettingsDiffer(*this, given);
    const bool libraryChanged = m_nUserLibraryIndex != given.m_nUserLibraryIndex;
    static_cast<ProjectSettings&>(*this) = given;
    // The library the component dialogs and the input reader take entries
    // from is the project's own again.
    if (libraryChanged)
        LoadLibraryNameTable(m_nUserLibraryIndex);
    bool asItWas = model != -1;
    if (model == 2 && !ReadModelBack(checkpoint.snapshot)) {
        asItWas = false;
        CString text;
        text.Format(
            "The building description could not be put back as it was: its copy %s could not be read "
            "back, and the building may now lack part of it.  The project is marked as changed; close "
            "it without saving to keep it as it was last saved.",
            static_cast<LPCSTR>(checkpoint.snapshot));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    } else if (model == -1) {
        AfxMessageBox("The building description could not be put back as it was: the changes made to it "
                      "stay.",
                      MB_OK | MB_ICONEXCLAMATION);
    }
    // The project's own flag as it was, unless the model could not be put
    // back. A model put back word by word has its fingerprint back, which
    // says whether it differs from the one saved; one read back from its
    // picture is the model as it was, not word for word, and as unmodified
    // as it was.
    CDocument::SetModifiedFlag(checkpoint.flagged || !asItWas);
    if (model == 2 && asItWas && !checkpoint.modified)
        SetModifiedFlag(FALSE);
    if (titleChanged) {
        if (!m_strPathName.IsEmpty())
            SetPathName(m_strPathName);
        if (CFrameWnd* frame = MainFrameWindow())
            frame->OnUpdateFrameTitle(TRUE);
    }
    // The geometry is worked out again (a dialog that holds its updates off
    // does so when it closes), the 3-D data again when the views' settings
    // changed, and the module shown is made again from what the project
    // holds now: what the view drew of the settings given back goes.
    if (model == 1)
        RecalculateFrameGeometry();
    if (drawnChanged) {
        THREEDRESETDATA();
        ResetLookupCaches(0);
    }
    if (model == 1 || model == 2 || drawnChanged)
        if (CFrameWnd* frame = MainFrameWindow())
            if (CView* view = frame->GetActiveView())
                view->PostMessage(WM_REBUILDSCREEN, 0, 0);
}

BOOL CVeloraDoc::OnNewDocument()
{
    // Everything but what a new project keeps: the creation time, the user
    // library and its index, the input file's directory and the address-only
    // settings.
    ProjectSettings fresh;
    fresh.m_lCreationTime = m_lCreationTime;
    fresh.m_strUserLibrary = m_strUserLibrary;
    fresh.m_nUserLibraryIndex = m_nUserLibraryIndex;
    fresh.m_strInputDir = m_strInputDir;
    std::copy(std::begin(m_nAddressOnly), std::end(m_nAddressOnly), fresh.m_nAddressOnly);
    static_cast<ProjectSettings&>(*this) = fresh;
    SetPolygonSettingsFromIni();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CVeloraDoc::DeleteContents()
{
    ProjectSettings empty;
    empty.m_strUserLibrary = m_strUserLibrary;
    empty.m_nUserLibraryIndex = m_nUserLibraryIndex;
    empty.m_strInputDir = m_strInputDir;
    empty.m_bNewProject = m_bNewProject; // File New's project is loaded as a blank slate
    std::copy(std::begin(m_nAddressOnly), std::end(m_nAddressOnly), empty.m_nAddressOnly);
    static_cast<ProjectSettings&>(*this) = empty;
    SetPolygonSettingsFromIni();
}

BOOL CVeloraDoc::OnOpenDocument(const char* path)
{
    velora::CTextRecordFile file;
    CFileException error;
    if (!file.Open(path, velora::CTextRecordFile::modeLoad, &error)) {
        ReportSaveLoadException(path, &error, FALSE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    // What the project lists take for a project file is what can be opened:
    // another file (random bytes, a text, one cut short in its header) is
    // said to be none, before anything of it is read as settings.
    if (const ProjectHeaderVerdict verdict = ReadProjectHeader(path); !verdict.sound) {
        file.Abort();
        AfxMessageBox(NotAProjectFileMessage(path, verdict.why) + ".", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    int16_t ok = 0;
    // A file that cannot be read whole leaves the settings as they were, as
    // it leaves the model, which is read only after the last field; so the
    // document is as modified as it was, and the framework keeps it as it is.
    ProjectSettings before = *this;
    const BOOL wasModified = IsModified();
    try {
        ok = PreScanProjectFile(file);
        if (ok) {
            DeleteContents();
            SetModifiedFlag();
            BeginWaitCursor();
            SerializeProject(file);
            file.Close();
            EndWaitCursor();
            SetModifiedFlag(FALSE);
            m_strPathName = path;
        }
    } catch (CException* e) {
        const CString fault = ProjectFileFault(path, file, e);
        file.Abort();
        static_cast<ProjectSettings&>(*this) = before;
        SetModifiedFlag(wasModified);
        EndWaitCursor();
        if (fault.IsEmpty())
            ReportSaveLoadException(path, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        else
            AfxMessageBox(fault, MB_OK | MB_ICONEXCLAMATION);
        e->Delete();
        return FALSE;
    }
    if (AbortProjectLoad)
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, 57665, 0);
    return ok;
}

// A template or the default project is never written over: Save As saves
// the project under a name of its own. The save succeeds when Save As wrote
// the project, or when the person chose to go on without saving; a
// cancelled Save As fails it, so that a close waiting on it stops and the
// model stays.
BOOL CVeloraDoc::OnSaveDocument(const char* path)
{
    if (IsTemplatePath(path))
        return RunSaveAs() == IDOK;
    CString defaultDirectory, defaultName;
    GetIniString(defaultDirectory, "paths", "DefaultProjPath");
    GetIniString(defaultName, "files", "defaultProject");
    if ((defaultDirectory + defaultName).CompareNoCase(path) == 0) {
        if (AfxMessageBox("Cannot overwrite Default Project. Select 'Yes' to initiate the 'Save As...'"
                          " option, or select 'No' to continue without saving the project file.",
                          MB_YESNO) != IDYES)
            return TRUE;
        return RunSaveAs() == IDOK;
    }
    if (!ConfirmInputFileOutside(path) || !KeepInputReadWithErrors())
        return FALSE;
    velora::CTextRecordFile file;
    CFileException error;
    if (!file.Open(path, 0, &error)) {
        ReportSaveLoadException(path, &error, TRUE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    CString inputFileBefore = m_strInputFile;
    BeginWaitCursor();
    try {
        SerializeProject(file);
        file.Close();
    } catch (CException* e) {
        file.Abort();
        EndWaitCursor();
        // The input file, written with the project, is named when it is the
        // file that failed.
        CString failed = path;
        if (auto* fault = dynamic_cast<CFileException*>(e); fault && !fault->m_strFileName.IsEmpty())
            failed = fault->m_strFileName;
        ReportSaveLoadException(failed, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        m_strInputFile = inputFileBefore;
        return FALSE;
    }
    m_strPathName = path;
    EndWaitCursor();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CVeloraDoc::OnFileSaveAs()
{
    RunSaveAs();
}

void CVeloraDoc::OnFileClose()
{
    if (auto* app = dynamic_cast<CVeloraApp*>(AfxGetApp()))
        app->OpenDefaultProject();
}

// The screen-defined project data first, when the screens have it; then the
// names of the new project, saved by the dialog. IDOK when it saved.
int CVeloraDoc::RunSaveAs()
{
    CWnd* main = AfxGetMainWnd();
    // A Save As cancelled at either step leaves the project as it was: the
    // settings the first step took are given back when the second is
    // cancelled.
    Checkpoint* checkpoint = TakeCheckpoint();
    int result = IDOK;
    if (CPXDlgWin* projectData = PXGETDLGWINDOW(2517)) {
        CKAPDlg dialog(2517, projectData->m_nValue1, main, " - Save As");
        if (dialog.DoModal() != IDOK)
            result = IDCANCEL;
    }
    if (result == IDOK) {
        CSaveAsDlg dialog(main);
        result = dialog.DoModal();
    }
    EndCheckpoint(checkpoint, result != IDOK);
    return result;
}

// A document without a path is saved through the Save As dialog, which
// names both of its files. A save that went through Save As (a template's
// or the default project's) has named the document itself, so the document
// takes the path it holds after the save, not the one it was asked to use.
BOOL CVeloraDoc::DoSave(const char* path, BOOL replace)
{
    BOOL saved = path && *path ? OnSaveDocument(path) : RunSaveAs() == IDOK;
    if (saved && replace && !m_strPathName.IsEmpty())
        SetPathName(m_strPathName);
    return saved;
}

// An input file named with a drive or climbing with ".." would be written
// away from its project: the user says whether that is meant.
BOOL CVeloraDoc::ConfirmInputFileOutside(const char* projectPath) const
{
    CString inputPath = m_strInputDir + m_strInputFile;
    CString projectDirectory, drive, directory;
    GetPathDrive(projectPath, drive);
    GetPathDir(projectPath, directory);
    projectDirectory = drive + directory;
    CString inputDirectory = m_strInputDir;
    if (inputDirectory.CompareNoCase(projectDirectory) == 0 && m_strInputFile.Find("..") < 0 &&
        m_strInputFile.FindOneOf(":\\/") < 0)
        return TRUE;
    CString question = "The input file " + inputPath + " lies outside the project's directory " +
                       projectDirectory + ".  Write it there?";
    return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

BOOL CVeloraDoc::FitsProjectFile(const CString& text, const char* what)
{
    if (text.GetLength() <= KeptTextLength)
        return TRUE;
    CString message;
    message.Format("The %s \"%s\" is %d characters long, and a project file keeps no more than %d.  The "
                   "project's %s stays as it was.",
                   what, static_cast<const char*>(text), text.GetLength(), KeptTextLength, what);
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CVeloraDoc::SetUserLibrary(const char* name)
{
    if (name && m_strUserLibrary.CompareNoCase(name) != 0) {
        if (!FitsProjectFile(name, "user library"))
            return;
        int16_t linked = VYNGETNUMORRESETUSERLIBLINKS(1);
        if (linked > 0) {
            CString question;
            question.Format("%d", linked);
            question += " building component(s) are linked to current user library entries."
                        "  Resetting the user library will eliminate these user library linkages."
                        "  Press OK to reset the user library or Cancel to abort user library reset.";
            if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONSTOP) != IDOK)
                return;
            VYNGETNUMORRESETUSERLIBLINKS(0);
        }
        m_strUserLibrary = name;
        m_strUserLibrary.MakeUpper();
        if (ProjectFileKeeps(&m_strUserLibrary))
            SetModifiedFlag();
    }
    m_nUserLibraryIndex = 0;
    for (int16_t i = 1; i < PXGETNUMBEROFLIBRARIES(); ++i) {
        const CVYNLibrary* library = PXGETLIBRARY(i, 0);
        if (library && library->m_strFileName.CompareNoCase(m_strUserLibrary) == 0) {
            m_nUserLibraryIndex = i;
            break;
        }
    }
    LoadLibraryNameTable(m_nUserLibraryIndex);
}

void CVeloraDoc::SetWeatherFile(const CString& file, const CString& location, float latitude, float longitude,
                                int16_t timeZone)
{
    BOOL changed = FALSE;
    auto store = [&](auto& field, const auto& value) {
        if (field == value)
            return;
        field = value;
        changed = changed || ProjectFileKeeps(&field);
    };
    store(m_strWeatherFile, file);
    store(m_strWeatherLocation, location);
    store(m_fLatitude, latitude);
    store(m_fLongitude, longitude);
    store(m_nTimeZone, timeZone);
    if (changed)
        SetModifiedFlag();
}

BOOL CVeloraDoc::UserLibraryFileExists() const
{
    CString directory;
    GetIniString(directory, "paths", "QENZPath");
    return FileExists(directory + m_strUserLibrary);
}
