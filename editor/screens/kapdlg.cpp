/*
 * Runs the editor's dialogs, modal or modeless: those built from a screen definition (ids
 * 2500-2999) and coded ones that make their own controls. A modal run puts its edits inside a
 * project checkpoint: DoModal takes one, Cancel gives it back through GiveBackCheckpoint, and
 * FinalProcessing ends it as kept before closing. FinalProcessing is the single closing path for
 * OK (1), Cancel (2) and dismissal (3). It may evaluate a whole command or insist on required data
 * through WalkRequiredRows, and it restores the geometry and edit-tracking flags that
 * ApplyScreenIdRules held off. Screen dialogs are built, painted and rebuilt by walking the
 * definition's cases, and the custom messages route refreshes, frames and labels to the children.
 * Because stores and message boxes can destroy the dialog, most steps check a CWndProtector before
 * touching members again.
 */
#include "screens/kapdlg.h"

#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/waitcursor.h"
#include "screens/activecomponents.h"
#include "screens/frameservices.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kaplistbox.h"
#include "screens/kapspread.h"
#include "screens/screencases.h"
#include "screens/screenpaint.h"
#include "screens/valuetext.h"
#include "screens/vynindex.h"

#include "panorix/panorix.h"
#include "tessaro/tessaro.h"
#include "win/exports.h"
#include "win/usercalls.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CKAPDlg, CDialog)

BEGIN_MESSAGE_MAP(CKAPDlg, CDialog)
ON_WM_PAINT()
ON_WM_SHOWWINDOW()
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_PRESSOK, OnPressOk)
ON_MESSAGE(WM_PRESSCANCEL, OnPressCancel)
ON_MESSAGE(WM_QUERYSELCHANGE, OnQuerySelChange)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAll)
ON_MESSAGE(WM_DATACHANGED, OnDataChanged)
ON_MESSAGE(WM_DRAWCTRLFRAME, OnDrawCtrlFrame)
ON_MESSAGE(WM_REDRAWLABEL, OnRedrawLabel)
ON_MESSAGE(WM_RELOADGRIDS, OnReloadGrids)
ON_MESSAGE(WM_REEVALUATE, OnReevaluate)
ON_MESSAGE(WM_REBUILDSCREEN, OnRebuildScreen)
END_MESSAGE_MAP()

namespace {

// Control record types the dialog reads beyond the controls' own.

constexpr COLORREF NotApplicableGrey = RGB(128, 128, 128);

// First creation, painting, label redraw and rebuild all check this before reading a definition.
bool IsScreenDialog(int16_t screenId)
{
    return screenId >= 2500 && screenId <= 2999;
}

// The dialog ids that take required data, whose closing insists on it.
bool IsRequiredDataDialog(int16_t screenId)
{
    return screenId == 31645 || screenId == 31920 || screenId == 2529;
}

// Where a dialog of the size goes: x and y as given (negative: centred),
// kept on the screen; vertically 20 design units below the usable
// screen's centre.
CPoint DialogPosition(int x, int y, int width, int height)
{
    // For example, if ScaleY(20) is 20, the usable height is 700 and the dialog is 300 high, a
    // negative y gives 20 + 350 - 150 = 220.
    int below = ScaleY(20);
    int fullHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    if (x < 0)
        x = FullScreenWidth / 2 - width / 2;
    else if (x + width > FullScreenWidth)
        x = FullScreenWidth - width;
    // The bottom limit is SM_CYFULLSCREEN plus the same offset, not the usable height that the
    // centring uses.
    if (y < 0)
        y = below + UsableScreenHeight / 2 - height / 2;
    else if (y + height > fullHeight + below)
        y = fullHeight + below - height;
    return CPoint(x, y);
}

} // namespace

CKAPButton* CreateBoundButton(CWnd* parent, const char* caption, DWORD style, const RECT& place, UINT id,
                              const BindingRecord& binding)
{
    // With nothrow new, a failed allocation returns null just as a failed Create does. Deleting
    // null does nothing.
    auto* button = new (std::nothrow) CKAPButton;
    // On a failed Create the object is freed here, so a null result leaves the caller owning
    // nothing.
    if (button && button->Create(caption, style, place, parent, id, binding))
        return button;
    delete button;
    return nullptr;
}

CKAPButton* CreateDialogButton(CKAPDlg* dialog, const char* caption, const char* prompt, DWORD style,
                               const RECT& place, UINT id, int32_t fontFlags, BOOL ownTarget,
                               int16_t scaleFlag)
{
    // With ownTarget, the button's target is its own id narrowed to int16_t. The command is
    // UnboundCommand, so IsBoundToCommand is false for such a button.
    return CreateBoundButton(dialog, caption, style, place, id,
                             {.command = UnboundCommand,
                              .controlType = ControlTypeButton,
                              .fontFlags = fontFlags,
                              .target = static_cast<int16_t>(ownTarget ? id : 0),
                              .prompt = prompt,
                              .deleteFlag = 1,
                              .scaleFlag = scaleFlag});
}

CKAPEdit* CreateDialogNameEdit(CKAPDlg* dialog, UINT id, DWORD style, const RECT& place, const char* prompt,
                               int16_t helpId, int16_t statusId)
{
    auto* edit = new (std::nothrow) CKAPEdit;
    // The name edit is unbound but carries keyword 1, one element and 32 in precisionOrLimit. If
    // Create fails, the object is deleted below.
    if (edit && edit->Create(style, place, dialog, id,
                             {.command = UnboundCommand,
                              .keyword = 1,
                              .elementCount = 1,
                              .controlType = ControlTypeEdit,
                              .fontFlags = FontNormal,
                              .precisionOrLimit = 32,
                              .helpId = helpId,
                              .statusId = statusId,
                              .prompt = prompt,
                              .deleteFlag = 1}))
        return edit;
    delete edit;
    return nullptr;
}

CKAPDlg::CKAPDlg(int16_t screenId, int16_t secondId, CWnd* parent, const char* captionSuffix)
    : CDialog(KapDialogTemplate, parent), m_nScreenId(screenId), m_nSecondId(secondId),
      m_strCaptionSuffix(captionSuffix ? captionSuffix : "")
{
    // Both constructors run this before any window exists, so the flags it holds off are already
    // set when the dialog's first message arrives.
    ApplyScreenIdRules();
}

// m_nModal 0 makes FinalProcessing destroy the window instead of ending a modal loop, and makes
// PostNcDestroy delete the object.
CKAPDlg::CKAPDlg(ModelessTag, int16_t screenId, int16_t secondId, CWnd* parent)
    : CDialog(KapDialogTemplate, parent), m_nModal(0), m_nScreenId(screenId), m_nSecondId(secondId)
{
    ApplyScreenIdRules();
    // The template is not visible: a modeless dialog shows itself.
    if (Create(KapDialogTemplate, parent))
        ShowWindow(SW_SHOW);
}

CKAPDlg::~CKAPDlg()
{
    // A checkpoint still held here is ended as kept (false), the same as at the end of DoModal.
    EndProjectCheckpoint(m_pCheckpoint, false);
    // A dialog gone without closing (never run, or its window destroyed
    // with another) gives back what it held off.
    if (!m_nGeometryRestored)
        TheCoreState.GeometryUpdatesEnabled = 1;
    if (m_bTrackingHeld)
        TheCoreState.EditTrackingOn = 1;
}

void CKAPDlg::ApplyScreenIdRules()
{
    // The building's parameters and a floor's dimensions change the geometry
    // many times over: it is recalculated once they close.
    if (m_nScreenId == 2505 || m_nScreenId == 2511) {
        TheCoreState.GeometryUpdatesEnabled = 0;
        m_nGeometryRestored = 0;
    }
    // The polygon dialog evaluates and commits its polygon as one edit.
    if (m_nScreenId == 31030) {
        // The VynIndex is static and shared by every polygon dialog. If Resolve fails,
        // m_nEvaluationCommand keeps its starting value.
        static VynIndex polygon{"POLYGON"};
        if (polygon.Resolve())
            m_nEvaluationCommand = polygon.command;
    }
    // Any dialog with an evaluation command turns edit tracking off for its life. m_bTrackingHeld
    // makes the destructor turn tracking back on if FinalProcessing never did.
    if (m_nEvaluationCommand > 0) {
        TheCoreState.EditTrackingOn = 0;
        m_bTrackingHeld = 1;
    }
}

template <class Visit> bool CKAPDlg::ForEachScreenCase(Visit visit)
{
    CPXDlgWin* definition = PXGETDLGWINDOW(m_nScreenId);
    if (!definition)
        return false;
    // Every walk is given m_aConditionCommands and m_aConditionKeywords, which OnDataChanged later
    // tests to decide on a rebuild.
    VisitScreenCases(nullptr, definition->m_rootCase, m_aConditionCommands, m_aConditionKeywords, visit);
    return true;
}

int CKAPDlg::DoModal()
{
    // The checkpoint is taken before the window exists, so everything the dialog's creation
    // changes falls inside it.
    m_pCheckpoint = BeginProjectCheckpoint();
    m_bShown = FALSE; // each run of the dialog holds the frame when it shows
    int result = CDialog::DoModal();
    // The windows held off are enabled once the dialog has gone, its owner
    // active again.
    if (auto* frame =
            dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(std::exchange(m_hHeldFrame, HWND()))))
        frame->EndModalState();
    // Closed without FinalProcessing (the program quitting): kept.
    void* checkpoint = std::exchange(m_pCheckpoint, nullptr);
    // A checkpoint is still here only when FinalProcessing did not end it. Ending it with false
    // leaves the edits in place.
    EndProjectCheckpoint(checkpoint, false);
    return result;
}

void CKAPDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // Only the first showing of a modal run goes on. Hiding, a modeless dialog, or a later
    // WM_SHOWWINDOW in the same run returns here.
    if (!bShow || !m_nModal || m_bShown)
        return;
    m_bShown = TRUE;
    // The rows as they show first are what a Cancel gives back.
    if (IsRequiredDataDialog(m_nScreenId))
        m_bRequiredMissingAtOpen = WalkRequiredRows(false).incomplete;
    // Shown, the dialog's owner is disabled already: it is enabled again
    // before the dialog goes, so that it is the window activated then.
    // Everything else of the frame's is held off until then.
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    // The frame is held only while a checkpoint exists, which means inside DoModal. m_hHeldFrame
    // records it so that DoModal can release it.
    if (m_pCheckpoint && frame && frame->GetSafeHwnd()) {
        frame->BeginModalState();
        m_hHeldFrame = frame->m_hWnd;
    }
}

BOOL CKAPDlg::OffersCancel() const
{
    // Cancel counts only when the dialog has an enabled IDCANCEL child. A dialog without one never
    // gives anything back on Cancel.
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    return cancel && ::IsWindowEnabled(cancel);
}

void CKAPDlg::GiveBackCheckpoint()
{
    // The edits' modified flags are cleared first, so a later OnOK finds no pending text to store
    // over the restored values.
    for (HWND each : ChildWindows(this))
        if (auto* edit = dynamic_cast<CKAPEdit*>(CWnd::FromHandlePermanent(each)))
            edit->SetModify(FALSE);
    // The old checkpoint is given back (true) and a fresh one is taken, so a later Cancel or the
    // final keep still has a checkpoint to end.
    EndProjectCheckpoint(std::exchange(m_pCheckpoint, nullptr), true);
    m_pCheckpoint = BeginProjectCheckpoint();
    // Every child then reads its bound value again through OnRefreshAll.
    SendMessage(WM_REFRESHALL, 0, 0);
}

BOOL CKAPDlg::OnInitDialog()
{
    if (IsScreenDialog(m_nScreenId)) {
        // Once m_nFirstTime is cleared, a later initialisation sends re-evaluate, refresh and
        // grid-reload, in that order, instead of creating controls.
        if (m_nFirstTime) {
            CreateScreenControls(1);
            m_nFirstTime = 0;
        } else {
            SendMessage(WM_REEVALUATE, 0, 0);
            SendMessage(WM_REFRESHALL, 0, 0);
            SendMessage(WM_RELOADGRIDS, 0, 0);
        }
    }
    return CDialog::OnInitDialog();
}

CWnd* CKAPDlg::CreateScreenControls(int16_t firstTime)
{
    CPXDlgWin* definition = PXGETDLGWINDOW(m_nScreenId);
    if (!definition)
        return nullptr;
    int width, height;
    // A scalable definition is stretched by the full-screen factors; any other definition converts
    // design units by the character ratios. For example, a width of 400 with a factor of 1.5 gives
    // 600 pixels.
    if (definition->m_bScalable) {
        width = static_cast<int>(definition->m_nWidth * ScreenSizeFactorX);
        height = static_cast<int>(definition->m_nHeight * ScreenSizeFactorY);
    } else {
        width = ScaleX(definition->m_nWidth);
        height = ScaleY(definition->m_nHeight);
    }
    // Components are activated first, before the caption and the controls that are built from the
    // definition's bindings.
    ActivateFirstComponent(definition->m_binding1.m_nCommand);
    ActivateCaseComponents(definition->m_rootCase);
    // Only the first creation moves and sizes the window; a rebuild passes 0 and keeps its place.
    if (firstTime) {
        CPoint at = DialogPosition(definition->m_nX, definition->m_nY, width, height);
        SetWindowPos(nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
    // Built again for another component, the caption names that one.
    SetWindowText(ScreenCaption(definition->m_strTitle, definition->m_binding1, definition->m_binding2) +
                  m_strCaptionSuffix);

    // Every placement bound is the dialog's pixel size, and both bitmap buttons and grids are
    // allowed.
    RecordPlacement placement{.editWidth = width,
                              .editHeight = height,
                              .controlWidth = width,
                              .controlHeight = height,
                              .bitmapButtons = TRUE,
                              .grids = TRUE,
                              .gridWidth = width,
                              .gridHeight = height};
    int16_t focusId = 0;
    bool focusChosen = false;
    ForEachScreenCase(
        [&](CPXCase& screenCase) { CreateCaseControls(this, screenCase, placement, focusId, focusChosen); });
    // If no case chose a focus control, nothing gets focus and null is returned. A chosen id with
    // no window also gives null.
    if (!focusChosen)
        return nullptr;
    CWnd* focus = GetDlgItem(focusId);
    if (focus)
        focus->SetFocus();
    return focus;
}

void CKAPDlg::PlaceCodedDialog(int designWidth, int designHeight)
{
    PlaceCodedDialogPixels(ScaleX(designWidth), ScaleY(designHeight));
}

void CKAPDlg::PlaceCodedDialogPixels(int width, int height)
{
    // Passing -1, -1 centres a coded dialog across the screen and places it at the offset vertical
    // centre.
    CPoint at = DialogPosition(-1, -1, width, height);
    SetWindowPos(nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKAPDlg::OnOK()
{
    // If UpdateData(TRUE) fails a data exchange check, OK stops and the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    CWndProtector held(this);
    CWnd* focus = GetFocus();
    // The focused edit's unsaved text is stored before closing. Storing can end with the dialog
    // destroyed, which the held check guards against.
    if (auto* edit = dynamic_cast<CKAPEdit*>(focus); edit && edit->GetModify())
        edit->StoreValue();
    if (!held.Gone())
        FinalProcessing(1);
}

void CKAPDlg::OnCancel()
{
    FinalProcessing(2);
}

void CKAPDlg::OnDismiss()
{
    FinalProcessing(3);
}

BOOL CKAPDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    constexpr UINT SelectionChange = 1; // CBN_SELCHANGE
    UINT id = LOWORD(wParam);
    // A matching combo box (ids 11500-31999) or any list box gets WM_STOREVALUE posted, so the
    // store runs after this notification returns. The command counts as handled.
    if (HIWORD(lParam) == SelectionChange) {
        CWnd* child = CWnd::FromHandlePermanent(HWND(LOWORD(lParam)));
        if ((dynamic_cast<CKAPComboBox*>(child) && id >= 11500 && id <= 31999) ||
            dynamic_cast<CKAPListBox*>(child)) {
            child->PostMessage(WM_STOREVALUE, 0, 0);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CKAPDlg::FinalProcessing(int16_t kind)
{
    CWndProtector held(this);
    BOOL close = TRUE;
    // Cancel gives back what was there when the dialog opened, before the
    // steps below look at what the controls hold; a required-data dialog
    // asks first whether it is left.
    const bool givesBack = kind == 2 && m_pCheckpoint && OffersCancel();
    const bool asksFirst = givesBack && !TheCoreState.EditTrackingOn && m_nEvaluationCommand <= 0 &&
                           IsRequiredDataDialog(m_nScreenId);
    if (givesBack && !asksFirst) {
        GiveBackCheckpoint();
        if (held.Gone())
            return;
    }
    // Dismissal (3), and any close while edit tracking is on, skip both the evaluation and the
    // required-data checks.
    if (!TheCoreState.EditTrackingOn && kind != 3) {
        if (m_nEvaluationCommand > 0) {
            // Tracking is turned back on before evaluating and m_bTrackingHeld is cleared, so the
            // destructor does not turn it on a second time.
            TheCoreState.EditTrackingOn = 1;
            m_bTrackingHeld = 0;
            {
                WaitCursor wait;
                TESSAROEVALUATEENTIRECOMMAND(m_nEvaluationCommand,
                                             GETACTIVEVYNREFERENCE(m_nEvaluationCommand),
                                             TheCoreState.EditTrackingOn, 0, 0);
            }
            CommitControlEdit(this, 0);
            if (held.Gone())
                return;
            RecalculateFrameGeometry();
            // Evaluation errors are listed and keep the dialog open. Tracking now stays on, so a
            // second OK closes without evaluating again.
            if (TESSAROGETNUMVYNERRORS() > 0) {
                CString errors = "VYN Errors:\n\n";
                FormatVynErrors(errors);
                AfxMessageBox(errors);
                close = FALSE;
            }
        } else if (IsRequiredDataDialog(m_nScreenId)) {
            // asksFirst leads to the cancel confirmation. Otherwise OK, or a Cancel that gave back
            // already, stores and checks every required row.
            close = asksFirst ? CancelRequiredData() : RequiredDataComplete(kind);
        }
    }
    if (held.Gone())
        return;
    // Geometry is re-enabled and recalculated once, and only on a pass that closes.
    // m_nGeometryRestored stops the destructor from doing it again.
    if (close && !TheCoreState.GeometryUpdatesEnabled && !m_nGeometryRestored) {
        TheCoreState.GeometryUpdatesEnabled = 1;
        m_nGeometryRestored = 1;
        RecalculateFrameGeometry();
    }
    if (!close || held.Gone())
        return;
    CWnd* frame = AfxGetMainWnd();
    // The main frame, unless it is this dialog, refreshes after the close is decided but before
    // the checkpoint ends.
    if (frame && frame != this && frame->GetSafeHwnd())
        frame->SendMessage(WM_REFRESHALL, 0, 0);
    if (held.Gone())
        return;
    // What is kept now stays: a checkpoint taken before this one can still
    // give it back.
    EndProjectCheckpoint(std::exchange(m_pCheckpoint, nullptr), false);
    if (m_nModal)
        EndDialog(kind);
    else
        DestroyWindow();
}

CKAPDlg::RequiredRows CKAPDlg::WalkRequiredRows(bool store)
{
    CWndProtector held(this);
    RequiredRows rows;
    // Children are walked in order and the walk stops at the first incomplete row. command comes
    // from the first edit or combo box seen.
    for (HWND each : ChildWindows(this)) {
        CWnd* child = CWnd::FromHandlePermanent(each);
        // Shown, or to be shown with the dialog when it is not yet.
        if (!child || !::IsWindow(each) || !(child->GetStyle() & WS_VISIBLE))
            continue;
        int id = child->GetDlgCtrlID();
        // Only ids 12000-25999 and 31000-31999 are data rows; every other child is skipped.
        if (!((id >= 12000 && id <= 25999) || (id >= 31000 && id <= 31999)))
            continue;
        if (auto* edit = dynamic_cast<CKAPEdit*>(child)) {
            if (!rows.command)
                rows.command = edit->m_binding.command;
            // When storing, one failed StoreValue refuses the whole walk at once.
            if (store && !edit->StoreValue()) {
                rows.refused = TRUE; // the edit has shown the range message
                return rows;
            }
            if (held.Gone() || !::IsWindow(each)) {
                rows.refused = TRUE;
                return rows;
            }
            // An empty edit is incomplete. rows.incomplete is overwritten for each row, and the
            // break below keeps the first true value.
            rows.incomplete = edit->GetWindowTextLength() == 0;
        } else if (auto* combo = dynamic_cast<CKAPComboBox*>(child)) {
            if (!rows.command)
                rows.command = combo->m_binding.command;
            // No selection (-1) is incomplete. A selection is applied only when storing.
            rows.incomplete = combo->GetCurSel() < 0;
            if (!rows.incomplete && store)
                combo->ApplySelection();
            if (held.Gone()) {
                rows.refused = TRUE;
                return rows;
            }
        }
        if (rows.incomplete)
            break;
    }
    return rows;
}

BOOL CKAPDlg::RequiredDataComplete(int16_t kind)
{
    const RequiredRows rows = WalkRequiredRows(true);
    if (rows.refused)
        return FALSE;
    if (!rows.incomplete)
        return TRUE;
    // OK (1) is refused outright with a message. Cancel (2) with missing data goes on to the
    // confirmation without giving back.
    if (kind == 1) {
        MessageBox("Every data element must be defined before continuing.\n", "User Input Error",
                   MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return ConfirmLeavingRequiredData(rows.command, false);
}

BOOL CKAPDlg::CancelRequiredData()
{
    // If the required rows were complete when the dialog was shown, Cancel only gives back the
    // checkpoint and closes.
    if (!m_bRequiredMissingAtOpen) {
        CWndProtector held(this);
        GiveBackCheckpoint();
        return !held.Gone();
    }
    // Otherwise the first row's command, from a read-only walk, picks the confirmation. The
    // give-back happens only if the user agrees to leave.
    return ConfirmLeavingRequiredData(WalkRequiredRows(false).command, true);
}

BOOL CKAPDlg::ConfirmLeavingRequiredData(int32_t command, bool giveBack)
{
    CWndProtector held(this);
    // Left, the dialog gives back what it changed before anything else.
    auto leave = [&] {
        if (giveBack)
            GiveBackCheckpoint();
        return !held.Gone();
    };
    // When ComponentDependents returns 0, the user is offered deleting the component. Otherwise
    // the user is only warned and may leave or go back.
    if (ComponentDependents(command, GETACTIVEVYNREFERENCE(command), TRUE) == 0) {
        int answer = MessageBox("Canceling from this required keyword dialog will cause this building "
                                "component to be deleted.  Press OK to confirm deletion or Cancel to return"
                                " to the required keyword dialog.",
                                "User Input Error", MB_OKCANCEL | MB_ICONSTOP);
        // Declining, or the dialog being gone after the give-back, returns FALSE and keeps the
        // dialog.
        if (answer != IDOK || !leave())
            return FALSE;
        SHORT deleted;
        {
            WaitCursor wait;
            deleted = DELETEVYNCOMPONENT(command, GETACTIVEVYNREFERENCE(command));
        }
        // A negative result reports an error and keeps the dialog open, after the checkpoint has
        // already been given back.
        if (deleted < 0) {
            AfxMessageBox("Error deleting building component: CKAPDlg::FinalProcessing()");
            return FALSE;
        }
        ResetAfterComponentDeletion();
        return TRUE;
    }
    int answer = MessageBox("In order to ensure proper component defaulting and simulation you must "
                            "define every data element on the required data dialog and then select the"
                            " Done button.  Leaving any required data dialog without doing so may cause"
                            " fatal program errors.  Press OK to return to the required data dialog or "
                            "Cancel to leave without further processing.",
                            "User Input Error", MB_OKCANCEL | MB_ICONSTOP);
    // Here Cancel means leave and OK means return, the reverse of the deletion prompt.
    return answer == IDCANCEL && leave();
}

void CKAPDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    // Only a modeless dialog owns itself; a modal dialog's object belongs to its caller.
    if (!m_nModal)
        delete this;
}

void CKAPDlg::OnPaint()
{
    CPaintDC dc(this);
    // The background is filled for every dialog; labels and frames are drawn only for screen
    // dialogs.
    FillBackground(&dc);
    if (!IsScreenDialog(m_nScreenId))
        return;
    CRect window;
    GetClientRect(&window);
    dc.SetBkMode(TRANSPARENT);
    ForEachScreenCase([&](CPXCase& screenCase) {
        PaintScreenCase(&dc, screenCase, window, [&](const CPXControl& record) {
            DrawItemLabel(&dc, &record, IsCtrlLocked(this, record.m_nID),
                          IsCtrlNotApplicable(this, record.m_nID));
            // Bound controls get their value-source frame with flag 1, which leaves the box
            // unfilled.
            if (record.m_nCommand != UnboundCommand)
                DrawControlFrame(record.m_nID, 1);
        });
    });
}

void CKAPDlg::DrawItemLabel(CDC* dc, const CPXControl* record, BOOL locked, BOOL notApplicable)
{
    // Control types that paint their own label get nothing here, not even the edit frame.
    if (PaintsOwnLabel(record->m_nType))
        return;
    // Grey marks the label and units of an n/a control; all others are black.
    COLORREF colour = notApplicable ? NotApplicableGrey : RGB(0, 0, 0);
    if (!record->m_strText1.IsEmpty())
        DrawScreenText(dc, GetStyleFont(0, 0, 0), static_cast<UINT>(record->m_nJustification), colour,
                       ScaleX(record->m_nLabelX), ScaleY(record->m_nLabelY), record->m_strText1);
    if (record->m_bShowUnits)
        DrawScreenText(dc, GetStyleFont(FontDialog, 0, 0), static_cast<UINT>(record->m_nUnitsJustification),
                       colour, ScaleX(record->m_nUnitsX), ScaleY(record->m_nUnitsY),
                       UnitsLabel(record->m_nUnits));
    CWnd* edit = GetDlgItem(record->m_nID);
    if (!edit)
        return;
    if (record->m_nType == ControlTypeEdit)
        DrawEditFrame(dc, edit, locked);
    else if (record->m_nType == ControlTypeNavEdit)
        DrawNavEditFrame(dc, edit);
}

void CKAPDlg::DrawControlFrame(int16_t id, int16_t flagWord)
{
    CWnd* child = GetDlgItem(id);
    if (!child)
        return;
    CRect control;
    child->GetWindowRect(&control);
    ScreenToClient(&control);
    // The box is 8 scaled units wide and ends 6 scaled units left of the control. For example,
    // with ScaleX as identity and control left 100, the box runs from 86 to 94.
    CRect box(control.left - ScaleX(6) - ScaleX(8), control.top, control.left - ScaleX(6), control.bottom);
    if (auto* edit = dynamic_cast<CKAPEdit*>(child)) {
        // Edits move the box up 2 pixels, take 3 pixels off its right (5 for a navigation edit)
        // and extend its left by 2.
        box.OffsetRect(0, -2);
        box.right -= edit->m_binding.controlType == ControlTypeNavEdit ? 5 : 3;
        box.left -= 2;
    }
    CClientDC dc(this);
    // Flag 0 wipes the box with the button-face brush before the letters are drawn. Any other flag
    // draws over what is already there.
    if (flagWord == 0)
        dc.FillRect(&box, &SharedDrawing->buttonFaceBrush);
    DrawValueSourceLetters(&dc, child, box.right, box.top, ScaleY(12));
}

void CKAPDlg::RedrawControlLabel(int16_t id, int16_t notApplicable)
{
    if (!IsScreenDialog(m_nScreenId))
        return;
    const CPXControl* found = nullptr;
    ForEachScreenCase([&](CPXCase& screenCase) {
        // The first case holding the id wins; later cases are still visited but not searched.
        if (!found)
            found = FindCaseControl(screenCase, id);
    });
    if (!found)
        return;
    CClientDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    DrawItemLabel(&dc, found, IsCtrlLocked(this, id), notApplicable);
}

void CKAPDlg::FillBackground(CDC* dc)
{
    // With DefaultDialogBackground set, the dialog keeps the system's background; otherwise its
    // client area is painted white.
    if (DefaultDialogBackground)
        return;
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &SharedDrawing->whiteBrush);
}

HBRUSH CKAPDlg::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    return ValueStatusCtlColor(this, dc, window, type, CDialog::OnCtlColor(dc, window, type), TRUE);
}

LRESULT CKAPDlg::OnPressOk(WPARAM, LPARAM)
{
    OnOK();
    return 0;
}

LRESULT CKAPDlg::OnPressCancel(WPARAM, LPARAM)
{
    OnCancel();
    return 0;
}

LRESULT CKAPDlg::OnQuerySelChange(WPARAM, LPARAM)
{
    // The answer is always 1, allowing the selection change.
    return 1;
}

LRESULT CKAPDlg::OnRefreshAll(WPARAM, LPARAM)
{
    for (HWND each : ChildWindows(this))
        if (::IsWindow(each))
            ::SendMessage(each, WM_REFRESHVALUE, 0, 0);
    return 1;
}

LRESULT CKAPDlg::OnDataChanged(WPARAM, LPARAM)
{
    // A change to any keyword that the cases' conditions test rebuilds the screen, since another
    // case may now apply. Otherwise only the modified controls refresh.
    if (AnyKeywordModified(m_aConditionCommands, m_aConditionKeywords)) {
        WaitCursor wait;
        OnRebuildScreen(0, 0);
        return 1;
    }
    RefreshModifiedControls(this, 0);
    return 1;
}

LRESULT CKAPDlg::OnDrawCtrlFrame(WPARAM wParam, LPARAM lParam)
{
    DrawControlFrame(static_cast<int16_t>(wParam), static_cast<int16_t>(lParam));
    return 0;
}

LRESULT CKAPDlg::OnRedrawLabel(WPARAM wParam, LPARAM lParam)
{
    RedrawControlLabel(static_cast<int16_t>(wParam), static_cast<int16_t>(lParam));
    return 0;
}

LRESULT CKAPDlg::OnReloadGrids(WPARAM wParam, LPARAM)
{
    ReloadGrids(this, static_cast<int16_t>(wParam));
    return 0;
}

LRESULT CKAPDlg::OnReevaluate(WPARAM, LPARAM)
{
    ReevaluateScreenComponent(this, m_nScreenId);
    return 0;
}

LRESULT CKAPDlg::OnRebuildScreen(WPARAM, LPARAM)
{
    // A coded dialog's controls are its own: only a screen dialog is made
    // again from its definition.
    if (!IsScreenDialog(m_nScreenId))
        return 0;
    // Redrawing is off while the children are destroyed and made again. Then one full redraw with
    // RDW_ALLCHILDREN paints the new set.
    SendMessage(WM_SETREDRAW, FALSE, 0);
    for (HWND each : ChildWindows(this))
        if (::IsWindow(each))
            ::DestroyWindow(each);
    // 0 keeps the window's current place and size.
    CreateScreenControls(0);
    SendMessage(WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(m_hWnd, nullptr, HRGN{}, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 0;
}
