#include "files/resultslists.h"

#include "files/filesstate.h"
#include "files/reviewini.h"

#include "win/dos.h"
#include "win/exports.h"
#include "win/filesystem.h"
#include "win/profile.h"
#include "win/text.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CWeatherListElement, CObject, 1)
IMPLEMENT_SERIAL(CWeatherList, CObList, 1)

constinit CProjectList& ProjectList = TheFilesState.ProjectList;
constinit CWeatherList& WeatherList = TheFilesState.WeatherList;
constinit bool& TellUnreadableProjects = TheFilesState.TellUnreadableProjects;

namespace {

constexpr int DefaultRecentResults = 6;
constexpr int ValueSize = 260;

} // namespace

// The scan of one list: every directory below the root, each entered once
// (a directory linked below itself ends there), the files of `pattern` in
// each handed to `take`. The current directory is each directory in turn,
// and the root's at the end.
class FolderScan {
public:
    FolderScan(const char* pattern, const char* errorMessage,
               std::function<void(const CString& name, const CString& folder)> take)
        : m_pattern(pattern), m_errorMessage(errorMessage), m_take(std::move(take))
    {
    }

    // Makes the root current (its drive too) and scans it; FALSE when the
    // root cannot be made current.
    BOOL Run(const CString& root, const std::function<BOOL(const CString&)>& scan)
    {
        if (root.IsEmpty() || _chdir(root) != 0)
            return FALSE;
        CString upper = root;
        upper.MakeUpper();
        if (upper.GetLength() > 1 && upper[1] == ':')
            _chdrive(upper[0] - 64);
        m_entered.clear();
        EnterOnce(upper);
        scan(upper);
        return TRUE;
    }

    BOOL Scan(const CString& folder, const std::function<BOOL(const CString&)>& scanDeeper)
    {
        BOOL entered = FALSE;
        try {
            find_t directory{};
            for (unsigned result = _dos_findfirst("*", _A_SUBDIR, &directory); result == 0;
                 result = _dos_findnext(&directory)) {
                CString name = directory.name;
                if (!(directory.attrib & _A_SUBDIR) || name == "." || name == "..")
                    continue;
                CString inner = folder + "\\" + name;
                if (!EnterOnce(inner) || _chdir(name) != 0)
                    continue;
                entered = TRUE;
                find_t file{};
                for (unsigned found = _dos_findfirst(m_pattern, _A_NORMAL, &file); found == 0;
                     found = _dos_findnext(&file))
                    m_take(file.name, inner);
                scanDeeper(inner);
                _chdir(folder);
            }
        } catch (CMemoryException* e) {
            e->Delete();
        } catch (CException* e) {
            e->Delete();
            AfxMessageBox(m_errorMessage, MB_OK);
        }
        return entered;
    }

private:
    // A directory is known by its device and node, links followed: one
    // host call for a folder named as the host names it, where its full
    // resolved path took one for each of its components.
    bool EnterOnce(const CString& path)
    {
        std::string host;
        struct stat status {};
        if (!dosfs::ExistingHostPath(static_cast<const char*>(path), host, status))
            return false;
        return m_entered.emplace(status.st_dev, status.st_ino).second;
    }

    const char* m_pattern;
    const char* m_errorMessage;
    std::function<void(const CString&, const CString&)> m_take;
    std::set<std::pair<dev_t, ino_t>> m_entered;
};

namespace {

// The scan now running for each list (null between scans).
constinit FolderScan*& ProjectScan = TheFilesState.ProjectScan;
constinit FolderScan*& WeatherScan = TheFilesState.WeatherScan;

// Runs `step` on the list's scan: the one running, else a new one that ends
// with the step.
template <class Step>
auto WithScan(FolderScan*& current, const char* pattern, const char* errorMessage,
              std::function<void(const CString&, const CString&)> take, Step step)
{
    if (current)
        return step(*current);
    FolderScan scan(pattern, errorMessage, std::move(take));
    struct Running {
        FolderScan*& current;
        ~Running() { current = nullptr; }
    } running{current};
    current = &scan;
    return step(scan);
}

template <class Step> auto ProjectScanning(CProjectList* list, Step step)
{
    return WithScan(
        ProjectScan, "*.vlp", "Unexpected error Reading Project Data",
        [list](const CString& name, const CString& folder) { list->ReadProjectFile(name, folder); }, step);
}

template <class Step> auto WeatherScanning(CWeatherList* list, Step step)
{
    return WithScan(
        WeatherScan, "*.bin", "Unexpected error Reading Weather Data",
        [list](const CString& name, const CString& folder) { list->AddFile(name, folder); }, step);
}

// Appends `value` unless empty, or unless `unique` and already held
// (without regard to case).
void AppendEntry(std::vector<CString>& list, const CString& value, bool unique)
{
    if (value.IsEmpty())
        return;
    if (unique)
        for (const CString& held : list)
            if (held.CompareNoCase(value) == 0)
                return;
    list.push_back(value);
}

// Lumira.INI's text as a step of writes sees it, with its values read as
// GetExchangeString and GetExchangeInt read them.
class ExchangeText {
public:
    explicit ExchangeText(profile::StepText& text) : m_text(text) {}

    int16_t Int(const char* section, const char* key) const
    {
        return static_cast<int16_t>(m_text.Int(section, key, 0));
    }
    CString Entry(const char* section, int n) const
    {
        return m_text.String(section, EntryKey(n).c_str()).substr(0, ValueSize - 1).c_str();
    }
    // The first min(count, cap) entries, then their number under NumEntries.
    void WriteSelected(const char* section, const std::vector<CString>& entries, int cap)
    {
        const int count = std::max(0, std::min(static_cast<int>(entries.size()), cap));
        for (int n = 1; n <= count; ++n)
            m_text.Write(section, EntryKey(n).c_str(), entries[static_cast<std::size_t>(n - 1)]);
        m_text.Write(section, "NumEntries", std::to_string(count).c_str());
    }
    void Write(const char* section, const char* key, const char* value) { m_text.Write(section, key, value); }

private:
    static std::string EntryKey(int n) { return "Entry" + std::to_string(n); }
    profile::StepText& m_text;
};

// What a merge takes from the viewer's lists, as they were when it was
// asked for: the cap of [options] RecentResults, the projects newest file
// first and the weather files.
struct MergeSources {
    int cap = DefaultRecentResults;
    std::vector<CString> projectsNewestFirst;
    std::vector<CString> weatherFiles;
};

void Merge(ExchangeText text, const MergeSources& sources)
{
    const int cap = sources.cap;
    std::vector<CString> results, weather;
    const int fresh = text.Int("RecentResults", "NewEntries");
    for (int n = 1; n <= fresh; ++n) {
        AppendEntry(results, text.Entry("RecentResults", n), false);
        AppendEntry(weather, text.Entry("RecentWeather", n), false);
    }
    for (int n = 1, count = text.Int("SelectedResults", "NumEntries"); n <= count; ++n)
        AppendEntry(results, text.Entry("SelectedResults", n), true);
    for (std::size_t i = 0; i < sources.projectsNewestFirst.size() && static_cast<int>(results.size()) < cap;
         ++i)
        AppendEntry(results, sources.projectsNewestFirst[i], true);
    for (int n = 1, count = text.Int("SelectedWeather", "NumEntries"); n <= count; ++n)
        AppendEntry(weather, text.Entry("SelectedWeather", n), false);
    for (std::size_t i = 0; i < sources.weatherFiles.size() && static_cast<int>(weather.size()) < cap; ++i)
        AppendEntry(weather, sources.weatherFiles[i], true);
    text.WriteSelected("SelectedResults", results, cap);
    text.WriteSelected("SelectedWeather", weather, cap);
    text.Write("RecentResults", "NewEntries", "0");
}

} // namespace

// ---- Lumira.INI -------------------------------------------------------------

CString GetExchangeString(const char* section, const char* key)
{
    char value[ValueSize] = {};
    GetPrivateProfileString(section, key, "", value, ValueSize, ExchangeIniName);
    return value;
}

int16_t GetExchangeInt(const char* section, const char* key)
{
    return static_cast<int16_t>(GetPrivateProfileInt(section, key, 0, ExchangeIniName));
}

BOOL WriteExchangeString(const char* section, const char* key, const char* value)
{
    return WritePrivateProfileString(section, key, value, ExchangeIniName);
}

BOOL WriteExchangeInt(const char* section, const char* key, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WriteExchangeString(section, key, text);
}

CString GetExchangeEntry(const char* section, int n)
{
    char key[16];
    std::snprintf(key, sizeof key, "Entry%d", n);
    return GetExchangeString(section, key);
}

BOOL WriteExchangeEntry(const char* section, int n, const char* value)
{
    char key[16];
    std::snprintf(key, sizeof key, "Entry%d", n);
    return WriteExchangeString(section, key, value);
}

BOOL CanOpenForReading(const char* path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return FALSE;
    file.Close();
    return TRUE;
}

CString PathBelowRoot(const CString& path, const char* key)
{
    if (path.IsEmpty() || path.Find(':') >= 0 || path[0] == '\\')
        return path;
    return GetReviewIniString("paths", key) + path;
}

CString ListRootFolder(const char* key)
{
    CString root = GetReviewIniString("paths", key);
    if (!root.IsEmpty() && root[root.GetLength() - 1] == '\\')
        root = root.Left(root.GetLength() - 1);
    return root;
}

// ---- The merge -----------------------------------------------------------------

void MergeRecentEntries()
{
    auto sources = std::make_shared<MergeSources>();
    sources->cap = GetReviewIniInt("options", "RecentResults", DefaultRecentResults);
    // The newest file first, equal times in the list's order.
    std::vector<const CProjectListElement*> projects;
    for (int i = 0; i < ProjectList.GetCount(); ++i)
        projects.push_back(ProjectList.GetElement(i));
    std::stable_sort(projects.begin(), projects.end(),
                     [](const auto* a, const auto* b) { return a->m_timeFile > b->m_timeFile; });
    for (const CProjectListElement* project : projects)
        sources->projectsNewestFirst.push_back(project->m_strPath);
    for (int i = 0; i < WeatherList.GetCount(); ++i)
        sources->weatherFiles.push_back(WeatherList.GetElement(i)->m_strFull);
    // While the viewer holds its settings the merge runs again over
    // Lumira.INI as it is at every read and at the save: a run VELORA
    // records meanwhile is merged with the others, and the count of new runs
    // is set to 0 only in the same replacement of the file that merges them.
    // The lists and the count are written together.
    if (!profile::WriteStep(ExchangeIniName,
                            [sources](profile::StepText& text) { Merge(ExchangeText(text), *sources); }))
        win::DebugLine(win::FailureChannel, "LUMIRA", "MergeRecentEntries", "Lumira.INI could not be saved");
}

void RememberSelectedFiles(const char* reportPath, const std::vector<CString>& projects,
                           const std::vector<CString>& weather)
{
    WriteExchangeString("SelectedReport", "FileName", reportPath);
    const int cap = GetReviewIniInt("options", "RecentResults", DefaultRecentResults);
    // Over the lists as they are when the file is read or saved, as the
    // merge, so that the runs it merges stay behind the report's files.
    const BOOL written =
        profile::WriteStep(ExchangeIniName, [cap, projects, weather](profile::StepText& step) {
            ExchangeText text(step);
            std::vector<CString> results = projects, weathers = weather;
            for (int n = 1, count = text.Int("SelectedResults", "NumEntries");
                 n <= count && static_cast<int>(results.size()) < cap; ++n)
                AppendEntry(results, text.Entry("SelectedResults", n), true);
            for (int n = 1, count = text.Int("SelectedWeather", "NumEntries");
                 n <= count && static_cast<int>(weathers.size()) < cap; ++n)
                AppendEntry(weathers, text.Entry("SelectedWeather", n), false);
            text.WriteSelected("SelectedResults", results, cap);
            text.WriteSelected("SelectedWeather", weathers, cap);
        });
    if (!written)
        win::DebugLine(win::FailureChannel, "LUMIRA", "RememberSelectedFiles",
                       "Lumira.INI could not be saved");
}

// ---- The project list -------------------------------------------------------------

void CProjectList::Load()
{
    RemoveAll();
    m_nSortMode = GetReviewIniInt("options", "ProjectListSort", 0);
    CString root = ListRootFolder("ProjectPath");
    ProjectScanning(this, [&](FolderScan& scan) {
        return scan.Run(root, [this](const CString& folder) { return ScanDirectory(folder); });
    });
    Sort(m_nSortMode);
}

int16_t CProjectList::ScanDirectory(const CString& path)
{
    BOOL entered = ProjectScanning(this, [&](FolderScan& scan) {
        return scan.Scan(path, [this](const CString& inner) { return ScanDirectory(inner) != 0; });
    });
    return entered ? 1 : 0;
}

void CProjectList::ReadProjectFile(const CString& name, const CString& directory)
{
    CString notice = AppendProjectFile(name, directory);
    if (!notice.IsEmpty() && TellUnreadableProjects)
        AfxMessageBox(notice, MB_OK);
}

int16_t CProjectList::GetProjectPath(int16_t index, CString& path) const
{
    CProjectListElement* element = index >= 0 && index < GetCount() ? GetElement(index) : nullptr;
    if (!element || element->m_strPath.IsEmpty())
        return 0;
    path = PathBelowRoot(element->m_strPath, "ProjectPath");
    return CanOpenForReading(path) ? 1 : 0;
}

// ---- The weather list ---------------------------------------------------------------

CWeatherList::~CWeatherList()
{
    RemoveAll();
}

void CWeatherList::RemoveAll()
{
    for (POSITION position = GetHeadPosition(); position;)
        delete GetNext(position);
    CObList::RemoveAll();
}

CWeatherListElement* CWeatherList::GetElement(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return static_cast<CWeatherListElement*>(GetAt(FindIndex(index)));
}

void CWeatherList::Build()
{
    RemoveAll();
    CString root = ListRootFolder("weatherPath");
    RootLength = static_cast<int16_t>(root.GetLength() + 1);
    WeatherScanning(this, [&](FolderScan& scan) {
        return scan.Run(root, [this](const CString& folder) { return ScanDirectory(folder); });
    });
}

BOOL CWeatherList::ScanDirectory(const CString& path)
{
    return WeatherScanning(this, [&](FolderScan& scan) {
        return scan.Scan(path, [this](const CString& inner) { return ScanDirectory(inner); });
    });
}

BOOL CWeatherList::AddFile(const CString& name, const CString& directory)
{
    CString full = directory + "\\" + name;
    try {
        int keep = std::max(full.GetLength() - RootLength, 0);
        AddTail(new CWeatherListElement(full.Right(keep), full));
        return TRUE;
    } catch (CUserException* e) {
        e->Delete();
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("Unexpected Error Reading Weather File: " + full, MB_OK);
    }
    return FALSE;
}

BOOL CWeatherList::GetFilePath(int index, CString& path) const
{
    CWeatherListElement* element = GetElement(index);
    if (!element || element->m_strFull.IsEmpty())
        return FALSE;
    path = PathBelowRoot(element->m_strFull, "weatherPath");
    return CanOpenForReading(path);
}
