// LUMIRA, the results viewer: its application object, the two modes
// (standalone, or the companion that VELORA starts with "/VL"), its
// settings file LUMIRA.INI beside the program, and the printer the report
// pages use.
#pragma once

#include "classlib.h"

#include <array>
#include <cstdint>

// The class of the viewer's frame and report list, by which VELORA finds
// the viewer.
inline constexpr const char* LumiraWindowClass = "ORVALUMIRA";
// The class of VELORA's main window, the viewer's peer in companion mode.
inline constexpr const char* VeloraWindowClass = "VELORA";

// The results files a report reads, by slot; each entry is the results
// files' own (filled when a report's data are loaded).
struct ResultsFileInfo;
using ResultsFileTable = std::array<ResultsFileInfo*, 8>;

class CLumiraApp : public CWinApp {
public:
    CLumiraApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    // F1 and the help pointer: a control's Item Help, else the Topic Help of
    // the dialog, page, sheet or view it is in.
    BOOL ShowHelpFor(CWnd* pWnd) override;

    // [ReviewOptions] ViewInBW of LUMIRA.INI.
    void LoadReviewOptions();
    void SaveReviewOptions();

    // The printer's DEVMODE fields; nothing happens without a DEVMODE.
    void SetPrinterOrientation(int16_t value);
    void SetPrinterPaperSize(int16_t value);
    // The paper's size in hundredths of an inch, its orientation and paper
    // id, each given only when asked for; FALSE without a DEVMODE, or
    // without a DEVNAMES (then orientation and paper id are given).
    BOOL GetPrinterPage(CSize* size, int16_t* orientation, int16_t* paper);
    // Takes the system's default printer as the application's printer.
    void SelectDefaultPrinter();

    int16_t CompanionMode = 0;
    int16_t TemplateId = 2;
    int16_t ViewInBW = 0;
    ResultsFileTable ResultsFiles{};

protected:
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

// LUMIRA.INI: "LUMIRA.INI" in the drive and folder of the program's file.
CString ReviewIniPath();
int16_t GetReviewIniInt(const char* section, const char* key, int defaultValue);
// The key's value; when it is empty (or too long to be read whole), the
// section's key "default", else `defaultValue`.
CString GetReviewIniString(const char* section, const char* key, const char* defaultValue = "");
BOOL WriteReviewIniInt(const char* section, const char* key, int value);
BOOL WriteReviewIniString(const char* section, const char* key, const char* value);
// Makes the drive and folder of a LUMIRA.INI value the current ones; a
// value without a drive changes nothing.
void ChangeToIniPath(const char* section, const char* key);
