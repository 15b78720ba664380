#include "screens/kapdlg.h"

#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/waitcursor.h"
#include "screens/frameservices.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kaplistbox.h"
#include "screens/kapspread.h"
#include "screens/screencases.h"
#include "screens/valuetext.h"
#include "screens/vynindex.h"

#include "panorix/panorix.h"
#include "tessaro/tessaro.h"
#include "win/exports.h"
#include "win/usercalls.h"

#include <algorithm>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(CKAPDlg, CDialog)

BEGIN_MESSAGE_MAP(CKAPDlg, CDialog)
ON_WM_PAINT()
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
constexpr int16_t RecordStatic = 22;
constexpr int16_t RecordBitmap = 23;
constexpr int16_t RecordMetafile = 24;
constexpr int16_t RecordGraph = 25;

constexpr COLORREF NotApplicableGrey = RGB(128, 128, 128);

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
    int below = ScaleY(20);
    int fullHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    if (x < 0)
        x = FullScreenWidth / 2 - width / 2;
    else if (x + width > FullScreenWidth)
        x = FullScreenWidth - width;
    if (y < 0)
        y = below + UsableScreenHeight / 2 - height / 2;
    else if (y + height > fullHeight + below)
        y = fullHeight + below - height;
    return CPoint(x, y);
}

// The text a caption binding adds: its value, its units and its own text.
CString CaptionValue(const VynBinding& binding)
{
    CString text;
    FormatControlValue(text, binding.m_nCommand, binding.m_nKeyword, binding.m_nElement, binding.m_nPrecision,
                       binding.m_nDataType, binding.m_nElementCount, binding.m_nSymbolType, binding.m_nUnits,
                       -1, -1);
    if (binding.m_bShowUnits && binding.m_nUnits > 0)
        text += " " + UnitsLabel(binding.m_nUnits);
    return text + binding.m_strText;
}

// The record types whose label the control paints itself.
bool PaintsOwnLabel(int16_t type)
{
    switch (type) {
    case ControlTypeButton:
    case ControlTypeCheckBox:
    case ControlTypeRadioFirst:
    case ControlTypeRadioNext:
    case RecordBitmap:
    case RecordMetafile:
    case RecordGraph:
        return true;
    default:
        return false;
    }
}

// The child windows now, so that a walk survives their destruction.
std::vector<HWND> ChildWindows(CWnd* parent)
{
    std::vector<HWND> children;
    for (CWnd* child = parent->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        children.push_back(child->m_hWnd);
    return children;
}

// The data-bound edit or combo box's binding; null for any other window.
const BindingRecord* DataBinding(CWnd* window)
{
    if (auto* edit = dynamic_cast<CKAPEdit*>(window))
        return &edit->m_binding;
    if (auto* combo = dynamic_cast<CKAPComboBox*>(window))
        return &combo->m_binding;
    return nullptr;
}

} // namespace

BOOL CreateRecordControl(CWnd* parent, const CPXControl& record, int16_t scaleFlag, int16_t stretchFlag,
                         int16_t parentWidth, int16_t parentHeight)
{
    switch (record.m_nType) {
    case ControlTypeEdit:
    case ControlTypeNavEdit: {
        auto* edit = new (std::nothrow) CKAPEdit;
        if (edit && edit->CreateFromItem(parent, record, 0, 0, 0, parentWidth, parentHeight))
            return TRUE;
        delete edit;
        return FALSE;
    }
    case ControlTypeCombo:
    case ControlTypeMapCombo: {
        auto* combo = new (std::nothrow) CKAPComboBox;
        if (combo &&
            combo->CreateFromItem(parent, record, 0, 1, scaleFlag, stretchFlag, parentWidth, parentHeight))
            return TRUE;
        delete combo;
        return FALSE;
    }
    case ControlTypeButton:
    case ControlTypeCheckBox:
    case ControlTypeRadioFirst:
    case ControlTypeRadioNext: {
        auto* button = new (std::nothrow) CKAPButton;
        if (button &&
            button->CreateFromItem(parent, record, 0, 1, scaleFlag, stretchFlag, parentWidth, parentHeight))
            return TRUE;
        delete button;
        return FALSE;
    }
    case ControlTypeBmpButton: {
        auto* button = new (std::nothrow) CKAPBmpButton;
        if (button && button->CreateFromItem(parent, record, 1, scaleFlag, stretchFlag))
            return TRUE;
        delete button;
        return FALSE;
    }
    default:
        // Grids, pictures and graphs come with their own classes; their
        // labels are painted meanwhile.
        return FALSE;
    }
}

CKAPButton* CreateDialogButton(CKAPDlg* dialog, const char* caption, const char* prompt, DWORD style,
                               const RECT& place, UINT id, int32_t fontFlags)
{
    auto* button = new (std::nothrow) CKAPButton;
    if (button && button->Create(caption, style, place, dialog, id,
                                 {.command = UnboundCommand,
                                  .controlType = ControlTypeButton,
                                  .fontFlags = fontFlags,
                                  .target = static_cast<int16_t>(id),
                                  .prompt = prompt,
                                  .deleteFlag = 1,
                                  .scaleFlag = 1}))
        return button;
    delete button;
    return nullptr;
}

CString UnitsLabel(int16_t unitsIndex)
{
    const CString* units = PXGETUNITSSTRING(unitsIndex, TESSAROINPUTMETRIC());
    return units ? *units : CString();
}

void DrawScreenText(CDC* dc, CFont* font, UINT alignment, COLORREF colour, int x, int y, const CString& text)
{
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    dc->SetTextAlign(alignment);
    dc->SetTextColor(colour);
    dc->TextOut(x, y, text);
    if (oldFont)
        dc->SelectObject(oldFont);
}

CKAPDlg::CKAPDlg(int16_t screenId, int16_t secondId, CWnd* parent, const char* captionSuffix)
    : CDialog(KapDialogTemplate, parent), m_nScreenId(screenId), m_nSecondId(secondId),
      m_strCaptionSuffix(captionSuffix ? captionSuffix : "")
{
    ApplyScreenIdRules();
}

CKAPDlg::CKAPDlg(ModelessTag, int16_t screenId, int16_t secondId, CWnd* parent)
    : CDialog(KapDialogTemplate, parent), m_nModal(0), m_nScreenId(screenId), m_nSecondId(secondId)
{
    ApplyScreenIdRules();
    Create(KapDialogTemplate, parent);
}

CKAPDlg::~CKAPDlg()
{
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
        static VynIndex polygon{"POLYGON"};
        if (polygon.Resolve())
            m_nEvaluationCommand = polygon.command;
    }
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
    for (CPXCase* each = &definition->m_rootCase; each;
         each = SelectScreenCase(nullptr, each, m_aConditionCommands, m_aConditionKeywords))
        visit(*each);
    return true;
}

BOOL CKAPDlg::OnInitDialog()
{
    if (IsScreenDialog(m_nScreenId)) {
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
    if (definition->m_bScalable) {
        width = static_cast<int>(definition->m_nWidth * ScreenSizeFactorX);
        height = static_cast<int>(definition->m_nHeight * ScreenSizeFactorY);
    } else {
        width = ScaleX(definition->m_nWidth);
        height = ScaleY(definition->m_nHeight);
    }
    if (firstTime) {
        CPoint at = DialogPosition(definition->m_nX, definition->m_nY, width, height);
        SetWindowPos(nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        CString caption = definition->m_strTitle;
        if (definition->m_binding1.m_nCommand != UnboundCommand) {
            caption += CaptionValue(definition->m_binding1);
            if (definition->m_binding2.m_nCommand != UnboundCommand)
                caption += CaptionValue(definition->m_binding2);
        }
        SetWindowText(caption + m_strCaptionSuffix);
    }

    int16_t focusId = 0;
    bool focusChosen = false;
    ForEachScreenCase([&](CPXCase& screenCase) {
        for (int i = 0; i < screenCase.m_controls.GetSize(); ++i) {
            CPXControl* record = screenCase.m_controls.GetAt(i);
            if (!record)
                continue;
            if (!focusChosen && record->m_nType != RecordBitmap && record->m_nType != RecordMetafile) {
                focusId = record->m_nID;
                focusChosen = true;
            }
            CreateRecordControl(this, *record, 1, 0, static_cast<int16_t>(width),
                                static_cast<int16_t>(height));
        }
    });
    if (!focusChosen)
        return nullptr;
    CWnd* focus = GetDlgItem(focusId);
    if (focus)
        focus->SetFocus();
    return focus;
}

void CKAPDlg::PlaceCodedDialog(int designWidth, int designHeight)
{
    int width = ScaleX(designWidth);
    int height = ScaleY(designHeight);
    CPoint at = DialogPosition(-1, -1, width, height);
    SetWindowPos(nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKAPDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CWndProtector held(this);
    CWnd* focus = GetFocus();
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
    if (!TheCoreState.EditTrackingOn && kind != 3) {
        if (m_nEvaluationCommand > 0) {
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
            if (TESSAROGETNUMVYNERRORS() > 0) {
                CString errors = "VYN Errors:\n\n";
                FormatVynErrors(errors);
                AfxMessageBox(errors);
                close = FALSE;
            }
        } else if (IsRequiredDataDialog(m_nScreenId)) {
            close = RequiredDataComplete(kind);
        }
    }
    if (held.Gone())
        return;
    if (close && !TheCoreState.GeometryUpdatesEnabled && !m_nGeometryRestored) {
        TheCoreState.GeometryUpdatesEnabled = 1;
        m_nGeometryRestored = 1;
        RecalculateFrameGeometry();
    }
    if (!close || held.Gone())
        return;
    CWnd* frame = AfxGetMainWnd();
    if (frame && frame != this && frame->GetSafeHwnd())
        frame->SendMessage(WM_REFRESHALL, 0, 0);
    if (held.Gone())
        return;
    if (m_nModal)
        EndDialog(kind);
    else
        DestroyWindow();
}

BOOL CKAPDlg::RequiredDataComplete(int16_t kind)
{
    CWndProtector held(this);
    int32_t command = 0;
    BOOL incomplete = FALSE;
    for (HWND each : ChildWindows(this)) {
        CWnd* child = CWnd::FromHandlePermanent(each);
        if (!child || !::IsWindow(each) || !child->IsWindowVisible())
            continue;
        int id = child->GetDlgCtrlID();
        if (!((id >= 12000 && id <= 25999) || (id >= 31000 && id <= 31999)))
            continue;
        if (auto* edit = dynamic_cast<CKAPEdit*>(child)) {
            if (!command)
                command = edit->m_binding.command;
            if (!edit->StoreValue())
                return FALSE; // the edit has shown the range message
            if (held.Gone() || !::IsWindow(each))
                return FALSE;
            incomplete = edit->GetWindowTextLength() == 0;
        } else if (auto* combo = dynamic_cast<CKAPComboBox*>(child)) {
            if (!command)
                command = combo->m_binding.command;
            incomplete = combo->GetCurSel() < 0;
            if (!incomplete)
                combo->ApplySelection();
            if (held.Gone())
                return FALSE;
        }
        if (incomplete)
            break;
    }
    if (!incomplete)
        return TRUE;
    if (kind == 1) {
        MessageBox("Every data element must be defined before continuing.\n", "User Input Error",
                   MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return ConfirmLeavingRequiredData(command);
}

BOOL CKAPDlg::ConfirmLeavingRequiredData(int32_t command)
{
    LONG reference = GETACTIVEVYNREFERENCE(command);
    if (ComponentDependents(command, reference, TRUE) == 0) {
        int answer = MessageBox("Canceling from this required keyword dialog will cause this building "
                                "component to be deleted.  Press OK to confirm deletion or Cancel to return"
                                " to the required keyword dialog.",
                                "User Input Error", MB_OKCANCEL | MB_ICONSTOP);
        if (answer != IDOK)
            return FALSE;
        SHORT deleted;
        {
            WaitCursor wait;
            deleted = DELETEVYNCOMPONENT(command, reference);
        }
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
    return answer == IDCANCEL;
}

void CKAPDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    if (!m_nModal)
        delete this;
}

void CKAPDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    if (!IsScreenDialog(m_nScreenId))
        return;
    CRect window;
    GetClientRect(&window);
    dc.SetBkMode(TRANSPARENT);
    ForEachScreenCase([&](CPXCase& screenCase) {
        for (int i = 0; i < screenCase.m_rects.GetSize(); ++i)
            if (const CPXRect* box = screenCase.m_rects.GetAt(i))
                DrawScreenBox(&dc, box, this, ScreenSizeFactorX, ScreenSizeFactorY);
        for (int i = 0; i < screenCase.m_lines.GetSize(); ++i) {
            const CPXLine* line = screenCase.m_lines.GetAt(i);
            if (!line)
                continue;
            CPen pen(line->m_nStyle < 0 ? PS_SOLID : line->m_nStyle, line->m_nWidth,
                     RGB(line->m_nRed, line->m_nGreen, line->m_nBlue));
            auto x = [&](int16_t v) { return v == -1 ? window.Width() : ScaleX(v); };
            auto y = [&](int16_t v) { return v == -1 ? window.Height() : ScaleY(v); };
            DrawLine(&dc, &pen, x(line->m_nX1), y(line->m_nY1), x(line->m_nX2), y(line->m_nY2));
        }
        for (int i = 0; i < screenCase.m_controls.GetSize(); ++i) {
            const CPXControl* record = screenCase.m_controls.GetAt(i);
            if (!record)
                continue;
            if (record->m_nType == RecordStatic) {
                DrawStaticRecord(&dc, record, window, ScaleX(record->m_nX), ScaleY(record->m_nY));
                continue;
            }
            DrawItemLabel(&dc, record, IsCtrlLocked(this, record->m_nID),
                          IsCtrlNotApplicable(this, record->m_nID));
            if (record->m_nCommand != UnboundCommand)
                DrawControlFrame(record->m_nID, 1);
        }
        for (int i = 0; i < screenCase.m_labels.GetSize(); ++i) {
            const CPXLabel* label = screenCase.m_labels.GetAt(i);
            if (label)
                DrawScreenText(&dc, GetStyleFont(static_cast<int16_t>(label->m_dwFont), 0, 0),
                               static_cast<UINT>(label->m_nJustification), RGB(0, 0, 0), ScaleX(label->m_nX),
                               ScaleY(label->m_nY), label->m_strText);
        }
    });
}

void DrawStaticRecord(CDC* dc, const CPXControl* record, const CRect& window, int x, int y)
{
    // A STATIC's two label-position words are the second hop of its value.
    CString value;
    FormatControlValue(value, record->m_nCommand, record->m_nKeyword, record->m_nElement,
                       record->m_nPrecision, record->m_nDataType, record->m_nElementCount,
                       record->m_nSymbolType, record->m_nUnits, record->m_nLabelX, record->m_nLabelY);
    CString text = record->m_strText1 + value + record->m_strText2;
    if (record->m_nCommand != UnboundCommand && record->m_bShowUnits)
        text += UnitsLabel(record->m_nUnits);
    if (record->m_nX < 0)
        x += window.Width();
    if (record->m_nY < 0)
        y += window.Height();
    CFont* font = GetStyleFont(static_cast<int16_t>(record->m_dwFont), 0, 0);
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    dc->SetTextColor(RGB(0, 0, 0));
    int width = ScaleX(record->m_nWidth);
    if (record->m_nWidth > 0) {
        int height = GetStyleFontHeight(static_cast<int16_t>(record->m_dwFont), 0, 0) * 3 / 2;
        CRect box(x, y, x + width, y + height);
        int textWidth = dc->GetTextExtent(text).cx;
        dc->SetTextAlign(TA_LEFT);
        int at = x;
        if (record->m_nJustification == 6) {
            box.OffsetRect(-width / 2, 0);
            at = x - std::min(width, textWidth) / 2;
        } else if (record->m_nJustification == 2) {
            at = x + width - textWidth;
        }
        dc->ExtTextOut(at, y, ETO_CLIPPED, &box, text, static_cast<UINT>(text.GetLength()), nullptr);
    } else {
        dc->SetTextAlign(static_cast<UINT>(record->m_nJustification));
        dc->TextOut(x, y, text);
    }
    if (oldFont)
        dc->SelectObject(oldFont);
}

void CKAPDlg::DrawItemLabel(CDC* dc, const CPXControl* record, BOOL locked, BOOL notApplicable)
{
    if (PaintsOwnLabel(record->m_nType))
        return;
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
    CRect box(control.left - ScaleX(6) - ScaleX(8), control.top, control.left - ScaleX(6), control.bottom);
    if (auto* edit = dynamic_cast<CKAPEdit*>(child)) {
        box.OffsetRect(0, -2);
        box.right -= edit->m_binding.controlType == ControlTypeNavEdit ? 5 : 3;
        box.left -= 2;
    }
    CClientDC dc(this);
    if (flagWord == 0)
        dc.FillRect(&box, &SharedDrawing->buttonFaceBrush);
    auto status = static_cast<int32_t>(child->SendMessage(WM_GETVALUESTATUS, 0, 0));
    if (status <= 0 || child->SendMessage(WM_ISDROPPEDDOWN, 0, 0))
        return;
    CString source, kind;
    int16_t offset = 0, none = 0;
    GetValueSourceLabel(source, offset, status, TRUE, TRUE);
    GetValueSourceLabel(kind, none, status, FALSE, TRUE);
    CFont* small = GetStyleFont(FontSmall, 0, 0);
    dc.SetBkMode(TRANSPARENT);
    DrawScreenText(&dc, small, TA_RIGHT, RGB(0, 0, 0), box.right - 1, box.top - 1 + offset, source);
    DrawScreenText(&dc, small, TA_RIGHT, RGB(0, 0, 0), box.right - 1, box.top + ScaleY(12) - 2, kind);
}

void CKAPDlg::RedrawControlLabel(int16_t id, int16_t notApplicable)
{
    if (!IsScreenDialog(m_nScreenId))
        return;
    const CPXControl* found = nullptr;
    ForEachScreenCase([&](CPXCase& screenCase) {
        for (int i = 0; i < screenCase.m_controls.GetSize() && !found; ++i) {
            const CPXControl* record = screenCase.m_controls.GetAt(i);
            if (record && record->m_nID == id)
                found = record;
        }
    });
    if (!found)
        return;
    CClientDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    DrawItemLabel(&dc, found, IsCtrlLocked(this, id), notApplicable);
}

void CKAPDlg::FillBackground(CDC* dc)
{
    if (DefaultDialogBackground)
        return;
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &SharedDrawing->whiteBrush);
}

void CKAPDlg::DrawEditFrame(CDC* dc, CWnd* edit, BOOL locked)
{
    CRect box;
    edit->GetWindowRect(&box);
    edit->GetParent()->ScreenToClient(&box);
    CRect frame(box.left - 3, box.top - 2, box.right + 1, box.bottom + 1);
    dc->FrameRect(&frame, &SharedDrawing->blackBrush);
    CPen* pen = locked ? &SharedDrawing->buttonFacePen : &SharedDrawing->windowPen;
    DrawLine(dc, pen, box.left - 2, box.top - 1, box.right, box.top - 1);
    DrawLine(dc, pen, box.left - 2, box.top - 1, box.left - 2, box.bottom);
    DrawLine(dc, pen, box.left - 1, box.top - 1, box.left - 1, box.bottom);
}

void CKAPDlg::DrawNavEditFrame(CDC* dc, CWnd* edit)
{
    CRect box;
    edit->GetWindowRect(&box);
    edit->GetParent()->ScreenToClient(&box);
    CRect frame(box.left - 5, box.top - 2, box.right + 4, box.bottom + 2);
    dc->FrameRect(&frame, &SharedDrawing->blackBrush);
    SharedDrawingObjects& s = *SharedDrawing;
    int left = box.left, right = box.right;
    for (int x : {left - 1, left - 2, left - 3})
        DrawLine(dc, &s.buttonFacePen, x, box.top - 1, x, box.bottom);
    for (int x : {right, right + 1})
        DrawLine(dc, &s.buttonFacePen, x, box.top - 1, x, box.bottom + 1);
    DrawLine(dc, &s.buttonShadowPen, box.left - 4, box.bottom, box.right + 3, box.bottom);
    DrawLine(dc, &s.buttonShadowPen, box.right + 2, box.top - 1, box.right + 2, box.bottom + 1);
    DrawLine(dc, &s.buttonHighlightPen, box.left - 4, box.top - 1, box.right + 2, box.top - 1);
    DrawLine(dc, &s.buttonHighlightPen, box.left - 4, box.top - 1, box.left - 4, box.bottom);
}

HBRUSH CKAPDlg::OnCtlColor(CDC* dc, CWnd* window, UINT type)
{
    HBRUSH brush = CDialog::OnCtlColor(dc, window, type);
    if (type != CTLCOLOR_EDIT && type != CTLCOLOR_LISTBOX)
        return brush;
    // A combo box's own edit and list ask for the combo box.
    CWnd* control = window;
    if (control && !DataBinding(control) && DataBinding(control->GetParent()))
        control = control->GetParent();
    const BindingRecord* binding = control ? DataBinding(control) : nullptr;
    if (!binding)
        return brush;
    if (binding->controlType == ControlTypeNavEdit ||
        IsCtrlLocked(this, static_cast<int16_t>(control->GetDlgCtrlID()))) {
        dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
        brush = SharedDrawing->buttonFaceBrush;
    }
    if (binding->keyword != 1)
        dc->SetTextColor(
            GetValueStatusColor(static_cast<int32_t>(control->SendMessage(WM_GETVALUESTATUS, 0, 0))));
    return brush;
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
    for (int16_t i = 0; i < m_aConditionCommands.GetSize(); ++i) {
        if (IsKeywordModified(m_aConditionCommands[i], m_aConditionKeywords[i])) {
            WaitCursor wait;
            OnRebuildScreen(0, 0);
            return 1;
        }
    }
    RefreshModifiedControls(this);
    return 1;
}

void RefreshModifiedControls(CWnd* owner)
{
    for (HWND each : ChildWindows(owner)) {
        CWnd* child = CWnd::FromHandlePermanent(each);
        const BindingRecord* binding = child ? DataBinding(child) : nullptr;
        if (!binding || binding->command < 0 || binding->keyword <= 0 ||
            !IsKeywordModified(binding->command, binding->keyword))
            continue;
        UINT id = child->GetDlgCtrlID();
        child->SendMessage(WM_REFRESHVALUE, 0, 0);
        owner->PostMessage(WM_DRAWCTRLFRAME, id, 0);
        if (id >= 11500 && id <= 11999)
            owner->PostMessage(WM_RELOADGRIDS, 0, 0);
        else if (id >= 31570 && id <= 31593)
            owner->PostMessage(WM_HOURVALUECHANGED, id - 31570, -1);
    }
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
    for (HWND each : ChildWindows(this))
        if (auto* grid = dynamic_cast<CKAPSpread*>(CWnd::FromHandlePermanent(each)))
            grid->Reload(this, static_cast<int16_t>(wParam));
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
    SendMessage(WM_SETREDRAW, FALSE, 0);
    for (HWND each : ChildWindows(this))
        if (::IsWindow(each))
            ::DestroyWindow(each);
    CreateScreenControls(0);
    SendMessage(WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(m_hWnd, nullptr, HRGN{}, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return 0;
}
