// How the editor fills the project list: every project file in a directory
// of its own at any depth below [paths] ProjectPath. What it tells of a
// file that is no project file waits for the open dialog.
#include "app/projectopendlg.h"
#include "base/editorstate.h"
#include "base/inifile.h"
#include "base/utilities.h"
#include "projectlist.h"

#include "win/dos.h"
#include "win/filesystem.h"

#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The directories entered by the scan running now, by their host identity,
// so that a directory linking to one of its ancestors is entered once.
std::set<std::string>* EnteredDirectories = nullptr;

bool EnterOnce(const CString& path)
{
    std::string host = dosfs::HostPath(static_cast<const char*>(path));
    char resolved[PATH_MAX];
    if (!realpath(host.c_str(), resolved))
        return false;
    return EnteredDirectories->insert(resolved).second;
}

// What the loads found unreadable and the open dialog has not told yet.
std::vector<CString>& UntoldUnreadableNotices()
{
    static auto* untold = new std::vector<CString>;
    return *untold;
}

// An unreadable project file is told once in a run of the program: the
// list is built at the start and at every File Open. A new run forgets what
// was told and what waits to be.
void ForgetUnreadableProjectsOfTheRun()
{
    ForgetUnreadableProjects();
    UntoldUnreadableNotices().clear();
}
[[maybe_unused]] const bool UnreadableProjectsResetRegistered =
    RegisterStateReset(&ForgetUnreadableProjectsOfTheRun);

} // namespace

std::vector<CString> TakeUnreadableProjectNotices()
{
    return std::exchange(UntoldUnreadableNotices(), {});
}

void CProjectList::Load()
{
    RemoveAll();
    m_nSortMode = static_cast<int16_t>(GetIniInt("options", "SortProjectList", 0));
    CString path;
    GetIniString(path, "paths", "ProjectPath");
    if (path.IsEmpty())
        return; // no projects directory: nothing to list
    path = path.Left(path.GetLength() - 1);
    if (_chdir(path) != 0)
        return;
    if (path.GetLength() > 1 && path[1] == ':')
        _chdrive(toupper(static_cast<unsigned char>(path[0])) - 64);
    std::set<std::string> entered;
    EnteredDirectories = &entered;
    EnterOnce(path);
    ScanDirectory(path);
    EnteredDirectories = nullptr;
    Sort(m_nSortMode);
}

int16_t CProjectList::ScanDirectory(const CString& path)
{
    int16_t entered = 0;
    try {
        find_t directory{};
        for (unsigned result = _dos_findfirst("*", _A_SUBDIR, &directory); result == 0;
             result = _dos_findnext(&directory)) {
            CString name = directory.name;
            if (!(directory.attrib & _A_SUBDIR) || name == "." || name == "..")
                continue;
            CString inner = path + "\\" + name;
            if ((EnteredDirectories && !EnterOnce(inner)) || _chdir(inner) != 0)
                continue;
            entered = 1;
            find_t project{};
            for (unsigned found = _dos_findfirst("*.vlp", _A_NORMAL, &project); found == 0;
                 found = _dos_findnext(&project))
                ReadProjectFile(project.name, inner);
            ScanDirectory(inner);
            _chdir(path);
        }
    } catch (CUserException* e) {
        e->Delete();
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("Unexpected error Reading Project Data", MB_OK);
    }
    return entered;
}

void CProjectList::ReadProjectFile(const CString& name, const CString& directory)
{
    // Told by the open dialog once it stands with the rest of the list.
    if (CString notice = AppendProjectFile(name, directory); !notice.IsEmpty())
        UntoldUnreadableNotices().push_back(notice);
}

int16_t CProjectList::GetProjectPath(int16_t index, CString& path) const
{
    CProjectListElement* element = index >= 0 ? GetElement(index) : nullptr;
    if (!element || element->m_strPath.IsEmpty())
        return 0;
    path = element->m_strPath;
    if (path.Find(':') < 0 && path[0] != '\\') {
        CString projects;
        GetIniString(projects, "paths", "ProjectPath");
        path = projects + path;
    }
    return FileExists(path) ? 1 : 0;
}
