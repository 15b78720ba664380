// The list of projects found below the projects directory, as the editor's
// and the viewer's open dialogs show it: each project's title, its file's
// path (lower case), the creation time stored in the file and the file's
// modification time. The list owns its elements; where it looks for project
// files and how it tells of the files it leaves out are each program's own,
// what it reads of a file and what it tells are shared.
#pragma once

#include "classlib.h"

#include <cstdint>

class PLATFORM_API CProjectListElement : public CObject {
    DECLARE_SERIAL(CProjectListElement)
public:
    CProjectListElement() = default;

    CString m_strTitle;
    CString m_strPath;
    int32_t m_timeCreation = 0; // seconds since 1 January 1970
    int32_t m_timeFile = 0;
};

class PLATFORM_API CProjectList : public CObList {
    DECLARE_SERIAL(CProjectList)
public:
    enum SortMode : int16_t { byTitle = 0, byCreationTime = 1, byFileTime = 2 };

    CProjectList();
    ~CProjectList() override;

    // Deletes every element and empties the list.
    void RemoveAll();
    // Orders the list by title (A to Z, case-sensitive) or by either time
    // (newest first); elements that compare equal keep their order. 1 when
    // anything moved.
    int16_t Sort(int16_t mode);
    CProjectListElement* GetElement(int index) const;

    // Filling the list reads each program's own settings; these are defined
    // by the program.
    // Reloads every project below the projects directory and sorts them.
    void Load();
    // Lists the project files of every directory below `path` (the current
    // directory), depth first; 1 when a subdirectory was entered.
    int16_t ScanDirectory(const CString& path);
    // Appends the project file `name` of `directory`; a file that is no
    // project file is left out and told as the program tells it.
    void ReadProjectFile(const CString& name, const CString& directory);
    // 1 when the index names an element whose file exists.
    int16_t GetProjectPath(int16_t index, CString& path) const;

    // What both programs' ReadProjectFile share: appends the file `name` of
    // `directory` (found under that name) when its header reads as a
    // project file's (projectheader.h); otherwise leaves it out and returns
    // what to tell of it, which is empty once the file was told in this run.
    CString AppendProjectFile(const CString& name, const CString& directory);

    int16_t m_nSortMode = byTitle;
};

// What to tell the person of a file found to be no project file while a list
// is filled (`path` as the list keeps it, `why` as the header's verdict says
// it): the first time in a run of the program, what is wrong and what
// happens; after that nothing (empty), so that a list filled again and again
// tells each file once.
PLATFORM_API CString UnreadableProjectNotice(const CString& path, const CString& why);
// Each unreadable file is told again, as in a new run.
PLATFORM_API void ForgetUnreadableProjects();
