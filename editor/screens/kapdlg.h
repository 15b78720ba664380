// CKAPDlg: the dialog every dialog of the editor derives from. Screen
// dialogs (2500-2999) take their caption, size, controls, labels, lines and
// boxes from a PANORIX dialog definition, walking its display conditions;
// coded dialogs (31000-31999) place their controls in code on the same empty
// template 102. The base colours its data-bound children by value status,
// draws their labels, frames and status letters, keeps them current through
// the editor's own messages, and closes every dialog through
// FinalProcessing: OK with 1, Cancel with 2, a dismissal with 3.
//
// A modal dialog keeps, from the moment it runs, the open project's
// settings, whether it was modified, and the model as they were (a
// checkpoint). Its controls store what is typed or chosen at once, so that
// the screens follow it; OK keeps what was shown. Cancel, with its button,
// Escape or the close box, of a dialog that offers a Cancel button gives
// all of it back. A dialog without a Cancel button (only Done) keeps what
// was stored, however it closes. While the checkpoint is open nothing but
// the dialog and what it opens changes the project: from the moment it
// shows, the main window and every window it owns take no input (the
// frame's modal state), whichever window owns the dialog. A required-data
// dialog asks about its component before a Cancel gives anything back.
#pragma once

#include "classlib.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "typedarrays.h"

#include <cstdint>

class CKAPEdit;
class CPXControl;
class CPXCase;

// The empty dialog template every CKAPDlg is made on.
inline constexpr UINT KapDialogTemplate = 102;

class CKAPDlg : public CDialog {
    DECLARE_DYNAMIC(CKAPDlg)
public:
    // Selects the constructor that creates the dialog window at once.
    enum ModelessTag : int16_t { Modeless = 1 };

    // Modal: nothing is created until the dialog runs. An empty or null
    // suffix adds nothing to the caption.
    CKAPDlg(int16_t screenId, int16_t secondId, CWnd* parent, const char* captionSuffix = nullptr);
    // Modeless: the window is created at once on template 102.
    CKAPDlg(ModelessTag tag, int16_t screenId, int16_t secondId, CWnd* parent);
    ~CKAPDlg() override;

    // The modal run, inside the checkpoint (above).
    int DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // A selection change of a data-bound combo box is stored at once.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The status letters of the child with the id beside it; a flag word of
    // 0 clears their box first.
    virtual void DrawControlFrame(int16_t id, int16_t flagWord);
    // Draws again the label of the control record with the id.
    virtual void RedrawControlLabel(int16_t id, int16_t notApplicable);
    // The label and units of a control record, and the frame of its edit.
    virtual void DrawItemLabel(CDC* dc, const CPXControl* control, BOOL locked, BOOL notApplicable);
    // Places and captions a screen dialog from its definition the first
    // time, and creates the controls of the cases that apply: the window
    // that received the focus, else null. Ids outside the definitions
    // create nothing.
    virtual CWnd* CreateScreenControls(int16_t firstTime);
    // The close of a dialog without OK or Cancel.
    virtual void OnDismiss();

    // Centres a coded dialog of the design size horizontally on the screen,
    // its centre 20 design units below the usable screen's centre.
    void PlaceCodedDialog(int designWidth, int designHeight);
    // The same for a size in pixels.
    void PlaceCodedDialogPixels(int width, int height);

    int16_t m_nFirstTime = 1;
    int16_t m_nModal = 1;
    int16_t m_nScreenId = 0;
    int16_t m_nSecondId = 0;
    // The command evaluated and committed as one edit on closing; 0: none.
    int16_t m_nEvaluationCommand = 0;
    int16_t m_nGeometryRestored = 1; // 0 while this dialog holds geometry updates off
    int16_t m_bTrackingHeld = 0;     // 1 while this dialog holds edit tracking off
    // The (command, keyword) pairs the display conditions read; they only grow.
    CIntArray m_aConditionCommands;
    CIntArray m_aConditionKeywords;
    CString m_strCaptionSuffix;

protected:
    // Closes the dialog unless the closing evaluation or the required data
    // keep it open: a modal one ends with `kind`, a modeless one is
    // destroyed.
    void FinalProcessing(int16_t kind);
    void PostNcDestroy() override;
    // The client area in white, unless dialogs keep the default background.
    void FillBackground(CDC* dc);
    // Calls `visit` for each case of the definition that applies, the root
    // first; false when the dialog has no definition.
    template <class Visit> bool ForEachScreenCase(Visit visit);

    afx_msg void OnPaint();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    afx_msg LRESULT OnPressOk(WPARAM, LPARAM);
    afx_msg LRESULT OnPressCancel(WPARAM, LPARAM);
    afx_msg LRESULT OnQuerySelChange(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshAll(WPARAM, LPARAM);
    afx_msg LRESULT OnDataChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnDrawCtrlFrame(WPARAM, LPARAM);
    afx_msg LRESULT OnRedrawLabel(WPARAM, LPARAM);
    afx_msg LRESULT OnReloadGrids(WPARAM, LPARAM);
    afx_msg LRESULT OnReevaluate(WPARAM, LPARAM);
    afx_msg LRESULT OnRebuildScreen(WPARAM, LPARAM);
    // Answers a refresh that changes nothing in a coded dialog.
    afx_msg LRESULT OnScreenRefreshIgnored(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()

private:
    void ApplyScreenIdRules();
    // Whether the dialog offers a Cancel button (an enabled child of id
    // IDCANCEL).
    BOOL OffersCancel() const;
    // Cancel's giving back: what is typed and not stored yet is dropped, the
    // checkpoint gives back what was there and is taken again (the dialog
    // may stay open), and the controls show what the project holds.
    void GiveBackCheckpoint();
    // The checkpoint of a modal dialog while it runs; null otherwise.
    void* m_pCheckpoint = nullptr;
    // The main window whose modal state this dialog holds while it runs.
    HWND m_hHeldFrame{};
    BOOL m_bShown = FALSE; // the modal dialog has shown once
    // Whether a required-data dialog's rows lacked a value when it first
    // showed: what a Cancel gives back.
    BOOL m_bRequiredMissingAtOpen = FALSE;
    // What the walk of a required-data dialog's rows found.
    struct RequiredRows {
        int32_t command = 0; // the first row's command
        BOOL incomplete = FALSE;
        BOOL refused = FALSE; // a store the range check refused (said), or the dialog gone
    };
    // The rows shown walked in order up to the first incomplete one; with
    // `store`, each edit's text is stored first.
    RequiredRows WalkRequiredRows(bool store);
    // OK or a Cancel that gives nothing back on a required-data dialog:
    // whether it may close.
    BOOL RequiredDataComplete(int16_t kind);
    // A Cancel that gives back on a required-data dialog: whether it may
    // close. What was there is given back only when the dialog is left.
    BOOL CancelRequiredData();
    // Cancel on incomplete required data: delete the component, or leave it;
    // with `giveBack`, what the dialog changed is given back first when it
    // is left. FALSE: the dialog stays as it is.
    BOOL ConfirmLeavingRequiredData(int32_t command, bool giveBack);
};

// The map entries of a coded dialog that takes no part in the screens'
// refreshes and rebuilds: their messages are answered and change nothing.
#define ON_SCREEN_REFRESHES_IGNORED()                                                                        \
    ON_MESSAGE(WM_DATACHANGED, OnScreenRefreshIgnored)                                                       \
    ON_MESSAGE(WM_DRAWCTRLFRAME, OnScreenRefreshIgnored)                                                     \
    ON_MESSAGE(WM_REFRESHALL, OnScreenRefreshIgnored)                                                        \
    ON_MESSAGE(WM_RELOADGRIDS, OnScreenRefreshIgnored)                                                       \
    ON_MESSAGE(WM_REEVALUATE, OnScreenRefreshIgnored)                                                        \
    ON_MESSAGE(WM_REBUILDSCREEN, OnScreenRefreshIgnored)

// A button of a coded dialog with the binding, its rectangle in design
// units; null when not made.
CKAPButton* CreateBoundButton(CWnd* parent, const char* caption, DWORD style, const RECT& place, UINT id,
                              const BindingRecord& binding);
// A push button of a coded dialog, bound to nothing, that presses its own
// id; `style` 1 makes the default push button. Without `ownTarget` it has no
// target, and its press reaches only the dialog, as a click of its id. The
// place is in design units, or in pixels when `scaleFlag` is 0. Null when not
// made.
CKAPButton* CreateDialogButton(CKAPDlg* dialog, const char* caption, const char* prompt, DWORD style,
                               const RECT& place, UINT id, int32_t fontFlags, BOOL ownTarget = TRUE,
                               int16_t scaleFlag = 1);
// A single-line edit of a coded dialog bound to nothing, whose text (at most
// 32 characters) the dialog reads itself; its place in pixels. Null when not
// made.
CKAPEdit* CreateDialogNameEdit(CKAPDlg* dialog, UINT id, DWORD style, const RECT& place, const char* prompt,
                               int16_t helpId = 0, int16_t statusId = 0);
