// The project file: the document's settings in sections of a text record
// file, with the input file written between two of them, and the steps that
// rebuild the program's view of the model after a load.
#include "app/veloradoc.h"

#include "app/appservices.h"
#include "app/vynerrordlg.h"
#include "base/inifile.h"
#include "base/utilities.h"

#include "panorix/panorix.h"
#include "prisma/prisma.h"
#include "screens/screenservices.h"
#include "tessaro/tessaro.h"
#include "win/dos.h"
#include "win/lfile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <unistd.h>
#include <vector>

using velora::CTextRecordFile;

namespace {

constexpr int ShortWidth = 8;
constexpr int RealWidth = 9;

// The sections the settings are read from before the rest (the pre-scan).
constexpr const char* TitleSection = "File Version, Project Title, Creation Date/Time";
constexpr const char* LibrarySection = "VYN Project Library File";
constexpr const char* InputFileSection = "VYN Input File";

// A real read as "nan" or "inf", or too large for a float, has no place to
// be brought into: the file is refused as one of an unexpected format, at
// the line that holds it.
template <typename T> void RequireFinite(T value)
{
    if (!std::isfinite(value))
        AfxThrowArchiveException(CArchiveException::generic);
}

void Exchange(CTextRecordFile& file, CString& text)
{
    if (file.IsLoading()) {
        text = file.ReadString();
        return;
    }
    CString field = WithoutDoubleQuotes(text);
    file.WriteString(field, std::max(field.GetLength() + 2, 10));
}

void Exchange(CTextRecordFile& file, int16_t& value)
{
    file.ExchangeShort(value, ShortWidth);
}
void Exchange(CTextRecordFile& file, int32_t& value)
{
    file.ExchangeLong(value, ShortWidth);
}
void Exchange(CTextRecordFile& file, float& value)
{
    file.ExchangeReal(value, RealWidth);
    if (file.IsLoading())
        RequireFinite(value);
}

void Exchange(CTextRecordFile& file, double& value)
{
    auto single = static_cast<float>(value);
    file.ExchangeReal(single, RealWidth);
    if (file.IsLoading()) {
        RequireFinite(single);
        value = single;
    }
}

// Goes through the project file's fields as a read does, reading and
// writing nothing: notes where each field it reaches lies, so that what the
// file keeps is known from the one place that says what it holds.
class KeptFields {
public:
    // As a read, it leaves the input file alone and every section of the
    // current version is reached.
    bool IsLoading() const { return true; }
    void BeginSection(const char*) {}
    void EndLine() {}
    void Note(const void* field) { m_fields.push_back(field); }
    bool Holds(const void* field) const
    {
        return std::find(m_fields.begin(), m_fields.end(), field) != m_fields.end();
    }

private:
    std::vector<const void*> m_fields;
};

template <typename T> void Exchange(KeptFields& kept, T& field)
{
    kept.Note(&field);
}

template <typename File, typename... Fields> void Line(File& file, Fields&... fields)
{
    (Exchange(file, fields), ...);
    file.EndLine();
}

template <typename File, size_t N> void Line(File& file, int16_t (&fields)[N])
{
    for (int16_t& field : fields)
        Exchange(file, field);
    file.EndLine();
}

// "C:\DIR\" of a path, drive and directory.
CString DriveAndDirectory(const CString& path)
{
    CString drive, directory;
    GetPathDrive(path, drive);
    GetPathDir(path, directory);
    return drive + directory;
}

// A name with no ":" that does not begin with "\" lies beside the project file.
bool IsRelativeInputName(const CString& name)
{
    return name.Find(':') < 0 && (name.IsEmpty() || name[0] != '\\');
}

template <typename T> T Clamped(T value, T low, T high)
{
    return std::clamp(value, low, high);
}

// The bytes of `from` as the file `to`, replacing it only once all are
// written.
bool CopyWholeFile(const char* from, const char* to)
{
    CFile source, target;
    if (!source.Open(from, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return false;
    try {
        std::vector<char> bytes(source.GetLength());
        if (source.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
            return false;
        source.Close();
        if (!target.Open(to, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
            return false;
        target.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        target.Close();
    } catch (CException* e) {
        target.Abort();
        e->Delete();
        return false;
    }
    return true;
}

} // namespace

void CVeloraDoc::SerializeProject(CTextRecordFile& file)
{
    ExchangeProjectFields(file);
    if (file.IsLoading()) {
        BringLoadedValuesIntoRange();
        LoadModel(file.GetName());
    } else {
        CString projectPath = file.GetName();
        GetPathBaseName(projectPath, ProjectName);
        ProjectDirectory = DriveAndDirectory(projectPath);
        RememberAsLastFound(this);
    }
}

BOOL CVeloraDoc::ProjectFileKeeps(const void* setting)
{
    KeptFields kept;
    ExchangeProjectFields(kept);
    return kept.Holds(setting);
}

template <typename File> void CVeloraDoc::ExchangeProjectFields(File& file)
{
    int16_t version = ProjectFileVersion;
    file.BeginSection(TitleSection);
    Line(file, version);
    if (version > ProjectFileVersion)
        version = ProjectFileVersion;
    Exchange(file, m_strProjectTitle);
    Line(file, m_lCreationTime);
    file.EndLine();
    file.BeginSection(LibrarySection);
    Line(file, m_strUserLibrary);
    file.EndLine();
    file.BeginSection(InputFileSection);
    Line(file, m_strInputFile);
    if (!file.IsLoading())
        WriteInputFile();
    file.EndLine();
    file.BeginSection("Weather File Information");
    Line(file, m_strWeatherFile);
    Line(file, m_strWeatherLocation);
    Line(file, m_fLatitude, m_fLongitude, m_nTimeZone);
    Line(file, m_nSelectedMap);
    Line(file, m_lMapEast, m_lMapNorth, m_lMapWest, m_lMapSouth);
    file.EndLine();
    file.BeginSection("Building Menu Information");
    Line(file, m_nBuildingMenu);
    file.EndLine();
    file.BeginSection("Building 3-D Diagram Information");
    Line(file, m_n3DAzimuth, m_n3DElevation, m_n3DViewAngle, m_n3DDistance, m_n3DRenderMode,
         m_n3DSelectionMode);
    Line(file, m_n3DDisplay);
    file.EndLine();
    file.BeginSection("Building Floor Plan Diagram Information");
    Line(file, m_nPlanSwitch[0], m_nPlanSwitch[1], m_nPlanSwitch[2]);
    Line(file, m_nPlanSwitch[3], m_nPlanSwitch[4], m_nPlanSwitch[5]);
    Line(file, m_nPlanAzimuth, m_nPlanElevation, m_nPlanViewAngle, m_nPlanDistance, m_nPlanRenderMode);
    file.EndLine();
    file.BeginSection("Building Zone Loads Diagram Information");
    Line(file, m_nZoneLoads);
    file.EndLine();
    file.BeginSection("Wall Construction Graph Mode");
    Line(file, m_nWallGraphMode);
    file.EndLine();
    file.BeginSection("Building Loop Parameters");
    Line(file, m_nBuildingLoop);
    file.EndLine();
    file.BeginSection("Schedule Dialog Parameters");
    Line(file, m_nScheduleMonth, m_nScheduleDay);
    file.EndLine();
    if (version >= 2) {
        file.BeginSection("Utility Rate Module Parameters");
        Line(file, m_nUtilityRate);
        file.EndLine();
    } else {
        m_nUtilityRate = 0;
    }
    if (version >= 3) {
        file.BeginSection("Polygon Dialog Parameters");
        Line(file, m_nSnapToGrid, m_dCurPolySnapRadius, m_dBckPolySnapRadius);
        file.EndLine();
    } else {
        SetPolygonSettingsFromIni();
    }
    if (version >= 4) {
        file.BeginSection("Maximum Number of Expression Dependencies");
        Exchange(file, m_nMaxExprDependencies);
    } else {
        m_nMaxExprDependencies = 12;
    }
}

void CVeloraDoc::WriteInputFile()
{
    CString path = m_strInputDir + m_strInputFile;
    ShowStatusText(PXGETSTRING(529));
    int16_t written = WRITEVYNTOFILE(path);
    ShowStatusText(" ");
    if (!written)
        AfxThrowFileException(CFileException::generic, -1, path);
}

BOOL CVeloraDoc::KeepInputReadWithErrors()
{
    CString path = m_strInputDir + m_strInputFile;
    if (m_strInputReadWithErrors.IsEmpty() || m_strInputReadWithErrors.CompareNoCase(path) != 0 ||
        !FileExists(path))
        return TRUE;
    CString directory = DriveAndDirectory(path), base;
    GetPathBaseName(path, base);
    // An input file that is itself a .BAK is kept under another name, not
    // copied onto itself and then written over.
    CString backup = directory + base + ".BAK";
    if (backup.CompareNoCase(path) == 0)
        backup = directory + base + ".BK1";
    CString lines;
    if (m_nInputLinesRefused == 1)
        lines = "1 line listed in " + directory + "QENVYN.OUT is";
    else
        lines.Format("%ld lines listed in %sQENVYN.OUT are", static_cast<long>(m_nInputLinesRefused),
                     static_cast<const char*>(directory));
    CString question = "The input file " + path + " was read with errors: " + lines +
                       " not in the building description and will not be saved.  The file as it was is "
                       "kept as " +
                       backup + ".  Press OK to save the project or Cancel to return without saving.";
    if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return FALSE;
    if (!CopyWholeFile(path, backup)) {
        AfxMessageBox("The input file " + path + " could not be kept as " + backup +
                          ".  The project was not saved.",
                      MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    m_strInputReadWithErrors.Empty();
    return TRUE;
}

// Values read from a file skip SetProjectData's checks: a hand-edited or
// damaged file must not reach the views with, say, a view angle of 0.
void CVeloraDoc::BringLoadedValuesIntoRange()
{
    m_nMaxExprDependencies = Clamped<int16_t>(m_nMaxExprDependencies, 2, 30);
    m_fLatitude = Clamped(m_fLatitude, -90.0f, 90.0f);
    m_fLongitude = Clamped(m_fLongitude, -180.0f, 180.0f);
    m_nTimeZone = Clamped<int16_t>(m_nTimeZone, -12, 12);
    m_nSelectedMap = Clamped<int16_t>(m_nSelectedMap, 0, 200);
    m_lMapEast = Clamped(m_lMapEast, 0, 3600000);
    m_lMapNorth = Clamped(m_lMapNorth, -1800000, 1800000);
    m_lMapWest = Clamped(m_lMapWest, 0, 3600000);
    m_lMapSouth = Clamped(m_lMapSouth, -1800000, 1800000);
    for (int16_t* azimuth : {&m_n3DAzimuth, &m_nPlanAzimuth})
        *azimuth = Clamped<int16_t>(*azimuth, 0, 360);
    for (int16_t* elevation : {&m_n3DElevation, &m_nPlanElevation})
        *elevation = Clamped<int16_t>(*elevation, 0, 180);
    for (int16_t* angle : {&m_n3DViewAngle, &m_nPlanViewAngle})
        *angle = Clamped<int16_t>(*angle, 1, 179);
    for (int16_t* distance : {&m_n3DDistance, &m_nPlanDistance})
        *distance = Clamped<int16_t>(*distance, 1, 32700);
    for (int16_t* mode : {&m_n3DRenderMode, &m_nPlanRenderMode, &m_nWallGraphMode})
        *mode = Clamped<int16_t>(*mode, 0, 2);
    m_n3DSelectionMode = Clamped<int16_t>(m_n3DSelectionMode, 0, 3);
    m_nPlanSwitch[0] = Clamped<int16_t>(m_nPlanSwitch[0], 0, 1);
    m_nPlanSwitch[2] = Clamped<int16_t>(m_nPlanSwitch[2], 0, 1);
    m_nZoneLoads[0] = Clamped<int16_t>(m_nZoneLoads[0], 0, 1);
    m_nBuildingLoop = Clamped<int16_t>(m_nBuildingLoop, 0, 6);
    if (m_nScheduleMonth < 0 || m_nScheduleMonth > 11 ||
        !IsValidDayOfMonth(m_nScheduleMonth, m_nScheduleDay)) {
        m_nScheduleMonth = 0;
        m_nScheduleDay = 1;
    }
}

int16_t CVeloraDoc::PreScanProjectFile(CTextRecordFile& file)
{
    int16_t version = 0;
    int32_t creationTime = 0;
    CString title, library, inputName;
    file.BeginSection(TitleSection);
    file >> version >> title >> creationTime;
    file.BeginSection(LibrarySection);
    file >> library;
    file.BeginSection(InputFileSection);
    file >> inputName;
    CString path = InputFilePath(file.GetName(), inputName);
    int16_t result = 1;
    if (path.IsEmpty() || !FileExists(path)) {
        if (RunInputErrorNotice(0, TRUE, path, file.GetName()) != IDOK)
            AbortProjectLoad = 1;
        result = 0;
    }
    file.Rewind();
    return result;
}

CString CVeloraDoc::InputFilePath(const CString& projectPath, const CString& inputName)
{
    if (inputName.IsEmpty())
        return CString();
    if (IsRelativeInputName(inputName))
        return DriveAndDirectory(projectPath) + inputName;
    return inputName;
}

void CVeloraDoc::LoadModel(const CString& projectPath)
{
    SetUserLibrary(nullptr);
    if (IsRelativeInputName(m_strInputFile)) {
        m_strInputDir = DriveAndDirectory(projectPath);
    } else {
        m_strInputDir = DriveAndDirectory(m_strInputFile);
        CString base, extension;
        GetPathBaseName(m_strInputFile, base);
        GetPathExt(m_strInputFile, extension);
        m_strInputFile = base + extension;
    }
    CString engineDirectory, defaultDirectory, defaultInput;
    GetIniString(engineDirectory, "paths", "QENZPath");
    GetIniString(defaultDirectory, "paths", "DefaultProjPath");
    GetIniString(defaultInput, "files", "defaultVYNInput");
    ProjectDirectory = m_strInputDir;
    BOOL blankSlate = m_strInputDir.CompareNoCase(defaultDirectory) == 0 &&
                      m_strInputFile.CompareNoCase(defaultInput) == 0 && m_bNewProject;

    ShowStatusText(blankSlate ? CString("Creating blank slate.")
                              : "Importing VYN input file: " + m_strInputFile);
    TESSAROINITFILEDIRINFO(ProjectDirectory, engineDirectory, m_strInputFile);
    auto maximum = static_cast<int32_t>(m_nMaxExprDependencies);
    int32_t result = READQENVYNINPUTFILE(0, blankSlate ? 1 : 0, static_cast<int16_t>(maximum >> 16),
                                         static_cast<int16_t>(maximum & 0xFFFF));
    ShowStatusText("Generating building dependency tree");
    // The lines the reader refused are not in the model: the first save over
    // this file would lose them. Those it only noticed (a component kept
    // without the parent it would have had) are in the model.
    m_nInputLinesRefused = result > 0 ? tessaro::internal::TessaroInputLinesRefused() : 0;
    if (m_nInputLinesRefused < 0)
        m_nInputLinesRefused = result;
    m_strInputReadWithErrors = m_nInputLinesRefused > 0 ? m_strInputDir + m_strInputFile : CString();
    if (result == -1)
        AfxMessageBox("Error preventing call to QENVYN DLL", MB_OK);
    else if (result > 0)
        ActOnInputErrors(static_cast<int16_t>(std::min<int32_t>(result, INT16_MAX)));
    if (AbortProjectLoad)
        return;

    m_bNewProject = 0;
    RebuildFromModel(!blankSlate);
    // The run's results and the recent lists go with the project file, even
    // when the input file lies elsewhere.
    GetPathBaseName(projectPath, ProjectName);
    ProjectDirectory = DriveAndDirectory(projectPath);
    ShowModelAgain(TRUE);
    ShowStatusText(" ");
}

CString CVeloraDoc::SnapshotPath(int32_t depth)
{
    // The system's place for temporary files (TEMP, else the root of C:), as
    // GetTempFileName names a file there; the number given, nothing is made.
    // Two editors may run on one drive C: each has a directory of its own,
    // named by its process number.
    char temporary[144] = {};
    GetTempFileName(0, "VLC", 1, temporary);
    CString name;
    name.Format("%s~VELORA\\P%ld\\CANCEL%02d.INP", static_cast<LPCSTR>(DriveAndDirectory(temporary)),
                static_cast<long>(::getpid()), static_cast<int>(depth % 100));
    return name;
}

void CVeloraDoc::RemoveSnapshot(const CString& snapshot)
{
    const CString directory = DriveAndDirectory(snapshot);
    _unlink(snapshot);
    _unlink(directory + "QENVYN.OUT");
    // Each directory is kept while a picture lies in it: one of a checkpoint
    // taken before, or another editor's.
    const CString own = directory.Left(directory.GetLength() - 1);
    if (_rmdir(own) == 0)
        _rmdir(own.Left(own.ReverseFind('\\')));
}

BOOL CVeloraDoc::ReadModelBack(const CString& snapshot)
{
    // The active component of each type, by its name: the references of a
    // model read again follow the file.
    std::vector<std::pair<LONG, CString>> active;
    for (LONG c = 1; ISVALIDVYNCOMMAND(c); ++c) {
        LONG symbol = VYNCOMREFTOSYMBOLINDEX(c, GETACTIVEVYNREFERENCE(c), 0, 0, 0, 0, 0);
        char name[40] = {};
        if (symbol > 0 && VYNSYMBOLINDEXTONAME(symbol, name))
            active.emplace_back(c, CString(name));
    }
    CString engineDirectory;
    GetIniString(engineDirectory, "paths", "QENZPath");
    const CString directory = DriveAndDirectory(snapshot);
    TESSAROINITFILEDIRINFO(directory, engineDirectory, snapshot.Mid(directory.GetLength()));
    auto maximum = static_cast<int32_t>(m_nMaxExprDependencies);
    // The picture is the model's own writing: a line refused means the
    // model read is not the one written.
    const LONG result = READQENVYNINPUTFILE(0, 0, static_cast<int16_t>(maximum >> 16),
                                            static_cast<int16_t>(maximum & 0xFFFF));
    TESSAROINITFILEDIRINFO(m_strInputDir, engineDirectory, m_strInputFile);
    RebuildFromModel(TRUE);
    for (const auto& [c, name] : active) {
        LONG symbol = VYNSYMBOLNAMETOINDEX(name, GETSYMBOLTYPEFROMVYNCOMMAND(c));
        LONG reference = symbol > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(c, symbol) : 0;
        if (reference > 0)
            SETACTIVEVYNREFERENCE(reference, 0, 1);
    }
    return result == 0;
}

void CVeloraDoc::RebuildFromModel(BOOL recalculateGeometry)
{
    CREATEVYNTREE(&ComponentTreeChangeCounter);
    ComponentTreeChangeCounter = 0;
    ShowStatusText("Generating expression dependency lists");
    TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0);
    if (recalculateGeometry) {
        ShowStatusText(PXGETSTRING(528));
        // Only the plan, the 3-D view and the screens that draw a component
        // read the polygons: they are worked out when first asked for, not
        // on the way to the main window.
        tessaro::internal::TessaroRecalculateGeometryWhenAsked();
    }
    THREEDRESETDATA();
    ResetLookupCaches(0);
    SkipLocateRebuild = 0;
}

// What [options] VYNErrorAction asks for after an input file read with
// errors: 4 ends the program at once, 2 and 3 ask (Continue or Exit being
// the default), 1 or less goes on.
void CVeloraDoc::ActOnInputErrors(int16_t count)
{
    int action = GetIniInt("options", "VYNErrorAction", 2);
    if (action == 4)
        AbortProjectLoad = 1;
    else if (action == 2 || action == 3) {
        if (RunInputErrorNotice(count, action == 2, ProjectDirectory, "") != IDOK)
            AbortProjectLoad = 1;
    }
}

int CVeloraDoc::RunInputErrorNotice(int16_t count, BOOL continueIsDefault, const char* first,
                                    const char* second)
{
    CVYNErrorDlg notice(count, static_cast<int16_t>(continueIsDefault), first, second, nullptr);
    return notice.DoModal();
}

void CVeloraDoc::ShowStatusText(const char* text)
{
    CFrameWnd* main = MainFrameWindow();
    if (!main)
        return;
    CControlBar* bar = main->GetControlBar(AFX_IDW_STATUS_BAR);
    if (!bar || !bar->IsKindOf(RUNTIME_CLASS(CStatusBar)) || !bar->IsWindowVisible())
        return;
    // The load runs without a message loop: the text is drawn now or never.
    static_cast<CStatusBar*>(bar)->SetPaneText(0, text ? text : "");
    bar->UpdateWindow();
}
