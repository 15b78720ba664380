// The lists behind the report list's file choices: the projects below
// [paths] ProjectPath, the weather files below [paths] weatherPath, and the
// choices the viewer remembers in "Lumira.INI" (the profile both programs
// share in the system directory), into which the recent runs VELORA records
// are merged.
//
// Lumira.INI: [SelectedReport] FileName; [SelectedResults] and
// [SelectedWeather] NumEntries and Entry1 .. EntryN, the viewer's choices,
// Entry1 the last source's; [RecentResults] NumRecentResults, NewEntries
// (how many of the first entries the viewer has not merged) and Entry1 ..
// EntryN, the project file of each recent run, newest first; [RecentWeather]
// Entry1 .. EntryN, the weather file of the run of the same number.
#pragma once

#include "classlib.h"
#include "exchangelist.h"
#include "projectlist.h"

#include <cstdint>
#include <vector>

// Lumira.INI: missing keys read as 0 or empty; values of at most 259
// characters.
CString GetExchangeString(const char* section, const char* key);
int16_t GetExchangeInt(const char* section, const char* key);
BOOL WriteExchangeString(const char* section, const char* key, const char* value);
BOOL WriteExchangeInt(const char* section, const char* key, int value);
// Entry<n> of a section.
CString GetExchangeEntry(const char* section, int n);
BOOL WriteExchangeEntry(const char* section, int n, const char* value);

class CWeatherListElement : public CObject {
    DECLARE_SERIAL(CWeatherListElement)
public:
    CWeatherListElement() = default;
    CWeatherListElement(const char* relative, const char* full) : m_strRelative(relative), m_strFull(full) {}

    CString m_strRelative; // below the weather root, as shown
    CString m_strFull;
};

class CWeatherList : public CObList {
    DECLARE_SERIAL(CWeatherList)
public:
    CWeatherList() = default;
    ~CWeatherList() override;

    // Every weather file (*.bin) in the folders below [paths] weatherPath.
    void Build();
    // Lists the weather files of every directory below `path` (the current
    // directory), depth first; TRUE when a subdirectory was entered.
    BOOL ScanDirectory(const CString& path);
    // Appends `name` of `directory`; FALSE when it could not be added.
    BOOL AddFile(const CString& name, const CString& directory);
    // The element's full path (relative ones below [paths] weatherPath);
    // whether the file can be opened for reading.
    BOOL GetFilePath(int index, CString& path) const;
    void RemoveAll();
    CWeatherListElement* GetElement(int index) const;

    // Characters of the root folder and the backslash after it: the full
    // path less these is the relative path.
    int16_t RootLength = 0;
};

extern CProjectList& ProjectList;
extern CWeatherList& WeatherList;
// Whether the project list tells of the files it leaves out as no project
// files (each once in a run); beside VELORA, whose open dialog tells them,
// the viewer leaves them to it.
extern bool& TellUnreadableProjects;

// Merges VELORA's new recent runs into [SelectedResults] and
// [SelectedWeather], fills them up from the lists, and marks the recent
// entries merged. While the viewer holds its settings the merge is held
// too and made again over Lumira.INI as it is at each read and at the save.
void MergeRecentEntries();

// After a report is saved: [SelectedReport] FileName is its path, and the
// selected lists start with its projects and weather files (given in the
// order found), followed by the entries they held, up to [options]
// RecentResults each (held as the merge is).
void RememberSelectedFiles(const char* reportPath, const std::vector<CString>& projects,
                           const std::vector<CString>& weather);

// The root folder a [paths] key names, without its trailing backslash.
CString ListRootFolder(const char* key);
// A path without a drive that does not start at the top of one, behind the
// [paths] value of the key; any other path as it is.
CString PathBelowRoot(const CString& path, const char* key);
// Whether the file opens for reading.
BOOL CanOpenForReading(const char* path);
