#include "veloradoc.h"

#include "drawing.h"
#include "editorstate.h"
#include "geometrysettings.h"
#include "inifile.h"
#include "kapdlg.h"
#include "saveasdlg.h"
#include "screenservices.h"
#include "utilities.h"
#include "veloraapp.h"

#include "classlib/frameworkids.h"
#include "panorix/panorix.h"
#include "panorix/pxlibrary.h"
#include "tessaro/tessaro.h"
#include "win/exports.h"

#include <algorithm>

constinit CString& ProjectDirectory = TheCoreState.ProjectDirectory;
constinit CString& ProjectName = TheCoreState.ProjectName;
constinit int16_t& AbortProjectLoad = TheCoreState.AbortProjectLoad;
constinit int16_t& OutsideProjectSetting = TheCoreState.OutsideProjectSetting;
constinit int16_t& CurrentModuleState = TheCoreState.CurrentModuleState;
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
    return Remembered(ActiveDocumentOf(AsFrame(AfxGetMainWnd())));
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

// How SetProjectData treats an id.
enum class SettingKind : int16_t {
    Document,    // a document field: stored, marks the document modified
    Unmarked,    // a document field whose store does not mark the document
    AddressOnly, // read through its address; a store does nothing
    Outside,     // kept outside the document: always changed, never ranged
    Month,
    Day,
};

struct SettingRule {
    int16_t id;
    SettingKind kind;
    bool ranged;
    double low;
    double high;
};

constexpr SettingRule Any(int16_t id, SettingKind kind = SettingKind::Document)
{
    return {id, kind, false, 0, 0};
}
constexpr SettingRule Range(int16_t id, double low, double high)
{
    return {id, SettingKind::Document, true, low, high};
}

constexpr SettingRule Rules[] = {
    Any(10),
    Range(21, 2, 30),
    Any(2001, SettingKind::Unmarked),
    Any(110),
    Any(100),
    Range(123, -90, 90),
    Range(133, -180, 180),
    Range(151, -12, 12),
    Range(161, 0, 200),
    Range(172, 0, 3600000),
    Range(182, -1800000, 1800000),
    Range(192, 0, 3600000),
    Range(202, -1800000, 1800000),
    Any(251),
    Range(271, 0, 100),
    Range(301, 0, 360),
    Range(311, 0, 180),
    Range(321, 1, 179),
    Range(331, 1, 32700),
    Range(341, 0, 2),
    Any(345),
    Any(355),
    Any(365),
    Any(375),
    Any(385),
    Any(395),
    Any(405),
    Any(415),
    Any(425),
    Any(435),
    Any(445),
    Range(451, 0, 3),
    Range(501, 0, 1),
    Any(505),
    Range(511, 0, 1),
    Any(515),
    Any(525),
    Any(535),
    Range(541, 0, 360),
    Range(551, 0, 180),
    Range(561, 1, 179),
    Range(571, 1, 32700),
    Range(581, 0, 2),
    Range(701, 0, 1),
    Any(705),
    Range(591, 0, 2),
    Range(801, 0, 6),
    Any(901),
    Any(911),
    Any(921),
    Any(931),
    Any(941),
    Any(951),
    Any(961),
    Any(971),
    Any(1001),
    Any(1601),
    Any(1611),
    Any(1621, SettingKind::Month),
    Any(1631, SettingKind::Day),
    Any(1101),
    Any(1260, SettingKind::AddressOnly),
    Any(1262, SettingKind::AddressOnly),
    Any(1263, SettingKind::AddressOnly),
    Any(1264, SettingKind::AddressOnly),
    Any(20, SettingKind::AddressOnly),
    Any(660),
    Any(661),
    Any(662),
    Any(9991, SettingKind::Outside),
    Any(10001, SettingKind::AddressOnly),
    Any(10011, SettingKind::AddressOnly),
    Any(10021, SettingKind::AddressOnly),
};

const SettingRule* FindRule(int16_t id)
{
    for (const SettingRule& rule : Rules)
        if (rule.id == id)
            return &rule;
    static constexpr SettingRule GeometryRule = Any(0, SettingKind::Outside);
    if (GeometryFloatSetting(id) || GeometryShortSetting(id))
        return id == 10001 ? nullptr : &GeometryRule;
    return nullptr;
}

bool IsTextId(int16_t id)
{
    return id == 10 || id == 110 || id == 100 || id == 20;
}

double NumberAt(const void* value, ProjectDataType type)
{
    switch (type) {
    case ProjectDataType::Short:
        return *static_cast<const int16_t*>(value);
    case ProjectDataType::Long:
        return *static_cast<const int32_t*>(value);
    case ProjectDataType::Float:
        return *static_cast<const float*>(value);
    case ProjectDataType::Double:
        return *static_cast<const double*>(value);
    default:
        return 0;
    }
}

void StoreNumber(void* storage, ProjectDataType type, const void* value)
{
    switch (type) {
    case ProjectDataType::Short:
        *static_cast<int16_t*>(storage) = *static_cast<const int16_t*>(value);
        break;
    case ProjectDataType::Long:
        *static_cast<int32_t*>(storage) = *static_cast<const int32_t*>(value);
        break;
    case ProjectDataType::Float:
        *static_cast<float*>(storage) = *static_cast<const float*>(value);
        break;
    case ProjectDataType::Double:
        *static_cast<double*>(storage) = *static_cast<const double*>(value);
        break;
    default:
        break;
    }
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

CVeloraDoc::CVeloraDoc() = default;
CVeloraDoc::~CVeloraDoc()
{
    // No one finds a document that has gone.
    if (LastDocumentFound == this)
        LastDocumentFound = nullptr;
}

ProjectDataType CVeloraDoc::GetProjectDataType(int16_t id)
{
    if (IsTextId(id))
        return ProjectDataType::String;
    switch (id) {
    case 123:
    case 133:
        return ProjectDataType::Float;
    case 172:
    case 182:
    case 192:
    case 202:
        return ProjectDataType::Long;
    case 661:
    case 662:
        return ProjectDataType::Double;
    default:
        break;
    }
    if (GeometryFloatSetting(id))
        return ProjectDataType::Float;
    if (GeometryShortSetting(id) || FindRule(id) || id == 10001)
        return ProjectDataType::Short;
    return ProjectDataType::None;
}

void* CVeloraDoc::GetProjectDataPtr(int16_t id)
{
    switch (id) {
    case 10:
        return &m_strProjectTitle;
    case 20:
        return &m_strUserLibrary;
    case 21:
        return &m_nMaxExprDependencies;
    case 2001:
        return &m_nSpareSetting;
    case 110:
        return &m_strWeatherFile;
    case 100:
        return &m_strWeatherLocation;
    case 123:
        return &m_fLatitude;
    case 133:
        return &m_fLongitude;
    case 151:
        return &m_nTimeZone;
    case 161:
        return &m_nSelectedMap;
    case 172:
        return &m_lMapEast;
    case 182:
        return &m_lMapNorth;
    case 192:
        return &m_lMapWest;
    case 202:
        return &m_lMapSouth;
    case 251:
        return &m_nBuildingMenu;
    case 271:
        return &m_nComponentList;
    case 301:
        return &m_n3DAzimuth;
    case 311:
        return &m_n3DElevation;
    case 321:
        return &m_n3DViewAngle;
    case 331:
        return &m_n3DDistance;
    case 341:
        return &m_n3DRenderMode;
    case 451:
        return &m_n3DSelectionMode;
    case 501:
        return &m_nPlanSwitch[0];
    case 505:
        return &m_nPlanSwitch[1];
    case 511:
        return &m_nPlanSwitch[2];
    case 515:
        return &m_nPlanSwitch[3];
    case 525:
        return &m_nPlanSwitch[4];
    case 535:
        return &m_nPlanSwitch[5];
    case 541:
        return &m_nPlanAzimuth;
    case 551:
        return &m_nPlanElevation;
    case 561:
        return &m_nPlanViewAngle;
    case 571:
        return &m_nPlanDistance;
    case 581:
        return &m_nPlanRenderMode;
    case 591:
        return &m_nWallGraphMode;
    case 660:
        return &m_nSnapToGrid;
    case 661:
        return &m_dCurPolySnapRadius;
    case 662:
        return &m_dBckPolySnapRadius;
    case 701:
        return &m_nZoneLoads[0];
    case 705:
        return &m_nZoneLoads[1];
    case 801:
        return &m_nBuildingLoop;
    case 1001:
        return &m_nDialogSetting;
    case 1101:
        return &m_nUtilityRate;
    case 1601:
        return &m_nCompareWeeks[0];
    case 1611:
        return &m_nCompareWeeks[1];
    case 1621:
        return &m_nScheduleMonth;
    case 1631:
        return &m_nScheduleDay;
    case 1260:
        return &m_nAddressOnly[0];
    case 1262:
        return &m_nAddressOnly[1];
    case 1263:
        return &m_nAddressOnly[2];
    case 1264:
        return &m_nAddressOnly[3];
    case 9991:
        return &OutsideProjectSetting;
    case 10011:
        return &UsableScreenHeight;
    case 10021:
        return &FullScreenWidth;
    default:
        break;
    }
    if (id >= 345 && id <= 445 && id % 10 == 5)
        return &m_n3DDisplay[(id - 345) / 10];
    if (id >= 901 && id <= 971 && id % 10 == 1)
        return &m_nDialogSettings[(id - 901) / 10];
    if (float* setting = GeometryFloatSetting(id))
        return setting;
    return GeometryShortSetting(id);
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
    const SettingRule* rule = FindRule(id);
    if (!rule || rule->kind == SettingKind::AddressOnly)
        return 1;
    void* storage = GetProjectDataPtr(id);
    ProjectDataType type = GetProjectDataType(id);
    if (type == ProjectDataType::String) {
        CString text = WithoutDoubleQuotes(*static_cast<const CString*>(value));
        CString& stored = *static_cast<CString*>(storage);
        if (text == stored)
            return 0;
        stored = text;
        if (id == 10) {
            // The new title shows in the window titles, and the project goes
            // to the head of the recent files.
            if (!m_strPathName.IsEmpty())
                SetPathName(m_strPathName);
            if (CFrameWnd* frame = AsFrame(AfxGetMainWnd()))
                frame->OnUpdateFrameTitle(TRUE);
        }
        SetModifiedFlag();
        return 1;
    }
    double number = NumberAt(value, type);
    switch (rule->kind) {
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
        if (number == NumberAt(storage, type))
            return 0;
        if (rule->ranged && (number < rule->low || number > rule->high))
            return 0;
        break;
    }
    StoreNumber(storage, type, value);
    if (rule->kind != SettingKind::Outside && rule->kind != SettingKind::Unmarked)
        SetModifiedFlag();
    return 1;
}

BOOL CVeloraDoc::IsDiagramSettingId(int32_t id)
{
    return (id >= 301 && id <= 445) || (id >= 501 && id <= 581);
}

int16_t& CVeloraDoc::ViewSetting(int16_t threeD, int16_t plan)
{
    return *static_cast<int16_t*>(GetProjectDataPtr(CurrentModuleState == 4 ? threeD : plan));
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
    int16_t ok = 0;
    // A file that cannot be read whole leaves the settings as they were, as
    // it leaves the model, which is read only after the last field.
    ProjectSettings before = *this;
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
        file.Abort();
        static_cast<ProjectSettings&>(*this) = before;
        EndWaitCursor();
        ReportSaveLoadException(path, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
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
    if (!ConfirmInputFileOutside(path))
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
        ReportSaveLoadException(path, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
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
    if (CPXDlgWin* projectData = PXGETDLGWINDOW(2517)) {
        CKAPDlg dialog(2517, projectData->m_nValue1, main, " - Save As");
        if (dialog.DoModal() != IDOK)
            return IDCANCEL;
    }
    CSaveAsDlg dialog(main);
    return dialog.DoModal();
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

void CVeloraDoc::SetUserLibrary(const char* name)
{
    if (name && m_strUserLibrary.CompareNoCase(name) != 0) {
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

BOOL CVeloraDoc::UserLibraryFileExists() const
{
    CString directory;
    GetIniString(directory, "paths", "QENZPath");
    return FileExists(directory + m_strUserLibrary);
}
