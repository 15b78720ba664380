// LUMIRA, the results viewer: its application object, the two modes
// (standalone, or the companion that VELORA starts with "/VL"), its
// settings file LUMIRA.INI beside the program, and the printer the report
// pages use.
#pragma once

#include "classlib.h"
#include "files/reviewini.h"
#include "report/printerhost.h"
#include "win/heldwrites.h"
#include "win/profile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

// The class of the viewer's frame and report list, by which VELORA finds
// the viewer.
inline constexpr const char* LumiraWindowClass = "ORVALUMIRA";
// The class of VELORA's main window, the viewer's peer in companion mode.
inline constexpr const char* VeloraWindowClass = "VELORA";

class CLumiraApp : public CWinApp, public ReportPrinterHost {
public:
    CLumiraApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    // At the first idle after a message: the held settings are saved.
    BOOL OnIdle(LONG lCount) override;
    // F1 and the help pointer: a control's Item Help, else the Topic Help of
    // the dialog, page, sheet or view it is in.
    BOOL ShowHelpFor(CWnd* pWnd) override;

    // [ReviewOptions] ViewInBW of LUMIRA.INI.
    void LoadReviewOptions();
    void SaveReviewOptions();

    // The printer's DEVMODE fields; nothing happens without a DEVMODE.
    void SetPrinterOrientation(int16_t value) override;
    void SetPrinterPaperSize(int16_t value) override;
    // The paper's size in hundredths of an inch, its orientation and paper
    // id, each given only when asked for; FALSE without a DEVMODE, or
    // without a DEVNAMES (then orientation and paper id are given).
    BOOL GetPrinterPage(CSize* size, int16_t* orientation, int16_t* paper) override;
    // Takes the system's default printer as the application's printer.
    void SelectDefaultPrinter() override;

    int16_t CompanionMode = 0;
    int16_t TemplateId = 2;
    int16_t ViewInBW = 0;

protected:
    // The settings the program writes while it runs, saved whenever it
    // comes to rest and at its end (each file that changed in one
    // replacement) and, for the lists VELORA reads, as the merge hands them
    // over.
    std::unique_ptr<profile::HeldWrites> HeldSettings;
    // The settings files whose failed save the person has been told of.
    std::set<std::string> UnsavedSettingsTold;

    // Saves the held settings, waiting or not for a file that another
    // program has locked (not waited for, it stays held); a file that
    // cannot be saved is named in a message box, once in a run.
    void SaveSettings(profile::LockWait wait = profile::LockWait::Wait);

    // The graph kit's start (its entry 1); negative when it failed.
    virtual int16_t StartGraphKit();

    afx_msg void OnAppAbout();
    afx_msg void OnAppExit();
    afx_msg void OnSearchHelp();
    DECLARE_MESSAGE_MAP()
};

inline CLumiraApp* LumiraApp()
{
    return static_cast<CLumiraApp*>(AfxGetApp());
}
