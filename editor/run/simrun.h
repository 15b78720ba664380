// The loads simulation run from the editor and its status window: the steps
// of module state 36 (check, ask for the run, write the engine's input, run
// the simulation, tell the results viewer), the progress callback LOADRIX
// reports through, and the modeless status window that draws each report and
// offers the one way to cancel a run.
#pragma once

#include "app/appservices.h"
#include "commands/runservices.h"
#include "screens/kapdlg.h"

#include "win/types.h"

#include <cstdint>

class CKAPButton;
class CMainFrame;

// Closes the status window after a run.
void DestroySimStatus();
// PXGETSTRING's text for an id made from outside values (a runner's phase, a
// month), reckoned wide enough that no report's value overflows it; an empty
// text for an id the library has no text for.
const char* SimRunString(int64_t id);

// The status window's screen id and its cancel button.
inline constexpr int16_t SimStatusScreenId = 31530;
inline constexpr UINT SimCancelButtonId = 31531;

class CSimStatDlg : public CKAPDlg {
    DECLARE_DYNAMIC(CSimStatDlg)
public:
    explicit CSimStatDlg(CWnd* parent);
    // Modeless: the window is made and shown at once.
    CSimStatDlg(ModelessTag tag, CWnd* parent);
    ~CSimStatDlg() override;

    BOOL OnInitDialog() override;
    // The cancel button's command.
    void OnDismiss() override { OnCancelRun(); }

    // Draws the report's phase and detail lines, handles what is waiting
    // for the window, and answers 1 once the user cancelled.
    LONG UpdateProgress(LONG phase, LONG subPhase, LONG month, LONG day, LONG year);
    // Sets the cancel flag; the runner hears of it from the next report.
    void OnCancelRun();

    int16_t m_nCancel = 0;

    static int16_t m_bFirstInit;
    static CKAPButton* m_pCancelButton;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // Where a pump running in UpdateProgress learns that the window went
    // (with its object) while a message was dispatched, and its cancel flag.
    struct PumpWatch {
        bool gone = false;
        int16_t cancel = 0;
    };
    PumpWatch* m_pPumpWatch = nullptr;
};

// The one status window, null when none exists; cleared whichever way the
// window goes.
extern CSimStatDlg*& SimStatusWindow;
// The phase the status window drew last; -1 before any.
extern int32_t& SimStatusLastPhase;
