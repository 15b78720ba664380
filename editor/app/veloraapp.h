// The editor's application object: brings the libraries, the kits, the
// results viewer and the first project up in a fixed order, owns File New,
// File Open and Import File, and takes everything down again at exit.
#pragma once

#include "classlib.h"

#include <cstdint>

class CWnd;

class CVeloraApp : public CWinApp {
public:
    CVeloraApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The active document asks about its own changes when its frame closes.
    BOOL SaveAllModified() override;
    // Come to rest after what the person did: the views that draw the
    // building follow a change of its geometry made meanwhile.
    BOOL OnIdle(LONG lCount) override;
    // F1 and the help pointer: a control's Item Help, a screen's, menu's,
    // bar's or dialog's own topic.
    BOOL ShowHelpFor(CWnd* pWnd) override;

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnImportFile();
    afx_msg void OnAppAbout();
    // The class library's Exit; a load's abort ends with an exit refused.
    afx_msg void OnAppExit();

    // File Close: a new empty document in the frame, then the default
    // project as a blank slate; nothing when the save prompt is cancelled.
    void OpenDefaultProject();

private:
    BOOL StartKits(CWnd* splash);
    void StartViewer();
    void InitTreeCommands();
    // The default project opened through the open-document entry; FALSE
    // when it was not.
    BOOL OpenDefaultProjectFile();
    // Whether the document holds a project opened from its file (not the
    // empty one of start-up).
    static BOOL ProjectIsOpen();
    // The base class's File New: the document made empty in its frame;
    // FALSE when its save prompt was cancelled and it is left as it was.
    BOOL NewEmptyDocument();

    CString m_strUnused;
    [[maybe_unused]] void* m_pUnused = nullptr;

public:
    DECLARE_MESSAGE_MAP()
};

// 1 from just before the first File New until the project-open dialog of
// start-up has returned.
extern int16_t& InStartup;
// 1 when the command line holds "/R" or "/r" anywhere.
extern int16_t& AltNavBarLayout;
// What the screen and library definitions' loading answered.
extern int16_t& ScreenDataLoaded;
extern int16_t& LibraryDataLoaded;
// WinExec's answer when start-up launched the viewer (32 or more: this
// program started it), else 0.
extern UINT& ViewerStartResult;
// The building module the editor goes back to; 3 to BuildingModuleLimit.
extern int16_t& LastBuildingModule;
inline constexpr int16_t BuildingModuleLimit = 35;
extern HINSTANCE& VeloraInstance;
// The widths of the status bar's command, keyword and value-source panes
// (0 hides the pane) and the icon buttons' drawing style.
extern int16_t& StatusCommandWidth;
extern int16_t& StatusKeywordWidth;
extern int16_t& StatusValueSourceWidth;
extern int16_t& DrawIconButtons;
// The command name and key text of the non-hourly key entry last read.
extern CString& NonHourlyKeyCommand;
extern CString& NonHourlyKeyText;

// The viewer's window class.
inline constexpr const char* ViewerWindowClass = "ORVALUMIRA";
