/*
 * A form view for the current module state's menu definition. It creates its controls once,
 * walking the root case and each case that SelectScreenCase hands back. OnDraw walks the same
 * chain to paint boxes, lines, labels, captions and static records, scaled by the screen size
 * factors. The command and keyword pairs gathered while building feed OnDataChanged, which
 * navigates to the same state again when one of them changed. The first paint posts a message that
 * runs the start-up steps after painting.
 */
#include "screens/vlmenu.h"

#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/inifile.h"
#include "plan/floorplanindex.h"
#include "screens/frameservices.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"
#include "screens/kapspread.h"
#include "screens/screencases.h"
#include "screens/screenservices.h"
#include "screens/screenstate.h"

#include "panorix/panorix.h"

#include <cmath>
#include <new>

// A reference into the shared screens state, so clearing it here clears the shared flag for every
// later menu view.
constinit int16_t& MenuFirstPaintPending = TheScreensState.MenuFirstPaintPending;

IMPLEMENT_DYNCREATE(CVLMenu, CFormView)

BEGIN_MESSAGE_MAP(CVLMenu, CFormView)
ON_WM_PAINT()
ON_MESSAGE(WM_GETNAVBARFLAGS, OnGetNavBarFlags)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAll)
ON_MESSAGE(WM_DATACHANGED, OnDataChanged)
ON_MESSAGE(WM_RELOADGRIDS, OnReloadGrids)
ON_MESSAGE(WM_MENUFIRSTPAINT, OnFirstPaintSteps)
END_MESSAGE_MAP()

namespace {

// Record types the menu paints rather than creates.
constexpr int16_t RecordStatic = 22;
constexpr int16_t RecordSpread = 26;

constexpr COLORREF LockedGrey = RGB(128, 128, 128);

// A design coordinate stretched to pixels, truncated.
int Stretch(int value, double factor)
{
    // Truncation goes toward zero: Stretch(100, 1.25) is 125, and Stretch(-3, 0.5) is trunc(-1.5),
    // which is -1.
    return static_cast<int>(std::trunc(value * factor));
}

// The pixel height the menu may take: the full-screen height less the menu
// bar and the bars the flags show.
int UsableMenuHeight(int16_t flags)
{
    // Used both for the scroll size and for the grid height, so bars shown by the flags shrink
    // both alike.
    return GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYMENU) - MainFrameBarsHeight(flags);
}

} // namespace

CVLMenu::CVLMenu() : CFormView(MainMenuTemplate), m_nNavBarFlags(CurrentModuleState != 0 ? 2 : 0) {}

void CVLMenu::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // The scroll sizes are set on every initial update, before any controls exist.
    SetScrollSizes(MM_TEXT, CSize(FullScreenWidth, UsableMenuHeight(m_nNavBarFlags)));
    // The first update only builds the controls. A later update on the same view refreshes every
    // child's value and then reloads the grids, in that order.
    if (m_bBuildControls) {
        BuildControls();
        m_bBuildControls = FALSE;
        return;
    }
    SendMessage(WM_REFRESHALL, 0, 0);
    SendMessage(WM_RELOADGRIDS, 0, 0);
}

void CVLMenu::BuildControls()
{
    // Both arrays are cleared so a rebuild starts empty. OnDataChanged reads them in step by
    // index, so they must stay the same length.
    m_aConditionCommands.RemoveAll();
    m_aConditionKeywords.RemoveAll();
    CPXMenu* menu = PXGETMENU(CurrentModuleState);
    if (!menu)
        return;
    m_nHelpTopic = menu->m_nValue1;
    auto width = static_cast<int16_t>(FullScreenWidth);
    // The chain starts at the root case and ends when SelectScreenCase returns null.
    for (CPXCase* each = &menu->m_rootCase; each;
         each = SelectScreenCase(GetDocument(), each, m_aConditionCommands, m_aConditionKeywords)) {
        for (int i = 0; i < each->m_controls.GetSize(); ++i) {
            // Null entries are skipped. Each control is stretched to the full-screen width, and
            // grids get the usable height.
            if (const CPXControl* record = each->m_controls.GetAt(i))
                CreateRecordControl(
                    this, *record,
                    RecordPlacement{.scaleFlag = 0,
                                    .stretchFlag = 1,
                                    .controlWidth = width,
                                    .bitmapButtons = TRUE,
                                    .grids = TRUE,
                                    .gridWidth = width,
                                    .gridHeight = UsableMenuHeight(m_nNavBarFlags)});
        }
    }
}

void CVLMenu::OnDraw(CDC* dc)
{
    // Once the program has ended its drawing objects are gone (a message box
    // of the closing may still paint the view): nothing is drawn then.
    CPXMenu* menu = SharedDrawing ? PXGETMENU(CurrentModuleState) : nullptr;
    // With no drawing objects or no menu, nothing is painted.
    if (menu) {
        const double sx = ScreenSizeFactorX;
        const double sy = ScreenSizeFactorY;
        CRect window;
        GetWindowRect(&window);
        CRect client;
        GetClientRect(&client);
        dc->SetBkMode(TRANSPARENT);
        // Local arrays keep the painting walk from touching the pairs gathered at build time.
        CIntArray commands, keywords;
        for (CPXCase* each = &menu->m_rootCase; each;
             each = SelectScreenCase(GetDocument(), each, commands, keywords)) {
            for (int i = 0; i < each->m_rects.GetSize(); ++i)
                if (const CPXRect* box = each->m_rects.GetAt(i))
                    DrawScreenBox(dc, box, this, sx, sy);
            for (int i = 0; i < each->m_lines.GetSize(); ++i) {
                const CPXLine* line = each->m_lines.GetAt(i);
                if (!line)
                    continue;
                // A negative pen style falls back to solid.
                CPen pen(line->m_nStyle < 0 ? PS_SOLID : line->m_nStyle, line->m_nWidth,
                         RGB(line->m_nRed, line->m_nGreen, line->m_nBlue));
                // A coordinate of -1 stands for the window rectangle's full width or height. For
                // example, a line with X2 = -1 reaches the view's right edge at any scale.
                auto x = [&](int16_t v) { return v == -1 ? window.Width() : Stretch(v, sx); };
                auto y = [&](int16_t v) { return v == -1 ? window.Height() : Stretch(v, sy); };
                DrawLine(dc, &pen, x(line->m_nX1), y(line->m_nY1), x(line->m_nX2), y(line->m_nY2));
            }
            for (int i = 0; i < each->m_labels.GetSize(); ++i) {
                const CPXLabel* label = each->m_labels.GetAt(i);
                // Labels with empty text are skipped.
                if (label && !label->m_strText.IsEmpty())
                    DrawScreenText(dc, GetStyleFont(static_cast<int16_t>(label->m_dwFont), 0, 0),
                                   static_cast<UINT>(label->m_nJustification), RGB(0, 0, 0),
                                   Stretch(label->m_nX, sx), Stretch(label->m_nY, sy), label->m_strText);
            }
            for (int i = 0; i < each->m_controls.GetSize(); ++i) {
                const CPXControl* record = each->m_controls.GetAt(i);
                if (!record)
                    continue;
                // Only edit, navigation edit and combo records get captions, and only RecordStatic
                // records are painted as static values. Every other type is shown only by its
                // created control.
                if (record->m_nType == ControlTypeEdit || record->m_nType == ControlTypeNavEdit ||
                    record->m_nType == ControlTypeCombo)
                    DrawControlCaption(dc, record, sx, sy);
                else if (record->m_nType == RecordStatic)
                    DrawStaticRecord(dc, record, client, Stretch(record->m_nX, sx),
                                     Stretch(record->m_nY, sy));
            }
        }
    }
}

void CVLMenu::OnPaint()
{
    // The first-paint steps show message boxes and a dialog: they are posted
    // to run once this paint has ended, and a repaint under them finds the
    // flag cleared.
    if (MenuFirstPaintPending) {
        MenuFirstPaintPending = 0;
        // Posting rather than calling lets this paint finish first. The cleared flag keeps a
        // repaint under the message boxes from posting the steps again.
        PostMessage(WM_MENUFIRSTPAINT, 0, 0);
    }
    CFormView::OnPaint();
}

LRESULT CVLMenu::OnFirstPaintSteps(WPARAM, LPARAM)
{
    RunFirstPaintSteps();
    return 0;
}

void CVLMenu::DrawControlCaption(CDC* dc, const CPXControl* record, double sx, double sy)
{
    // Captions and units of a locked control are drawn in grey.
    BOOL locked = IsCtrlLocked(this, record->m_nID);
    COLORREF colour = locked ? LockedGrey : RGB(0, 0, 0);
    COLORREF before = dc->GetTextColor();
    if (!record->m_strText1.IsEmpty())
        DrawScreenText(dc, GetStyleFont(FontNormal, 0, 1), static_cast<UINT>(record->m_nJustification),
                       colour, Stretch(record->m_nLabelX, sx), Stretch(record->m_nLabelY, sy),
                       record->m_strText1);
    if (record->m_bShowUnits)
        DrawScreenText(dc, GetStyleFont(FontDialog, 0, 0), static_cast<UINT>(record->m_nUnitsJustification),
                       colour, Stretch(record->m_nUnitsX, sx), Stretch(record->m_nUnitsY, sy),
                       UnitsLabel(record->m_nUnits));
    // The text colour is restored after both texts, so later painting keeps the caller's colour.
    dc->SetTextColor(before);
    // Only a plain edit record gets the frame and highlight line.
    if (record->m_nType != ControlTypeEdit)
        return;
    int left = Stretch(record->m_nX, sx);
    int top = Stretch(record->m_nY, sy);
    int right = Stretch(record->m_nX + record->m_nWidth, sx);
    int bottom = Stretch(record->m_nY + record->m_nHeight, sy);
    // The frame sits 2 pixels above the stretched box. With m_nY 100, height 20 and sy 1, it spans
    // 98 to 118, and the highlight line runs at 99 from left+1 to right-2.
    CRect frame(left, top - 2, right, bottom - 2);
    dc->FrameRect(&frame, &SharedDrawing->blackBrush);
    DrawLine(dc, locked ? &SharedDrawing->buttonFacePen : &SharedDrawing->windowPen, left + 1, top - 1,
             right - 2, top - 1);
}

void CVLMenu::RunFirstPaintSteps()
{
    // After the start dialog, held.Gone() decides whether this view can still be used. If it is
    // gone, the message boxes are owned by the main window and the floor index load is skipped.
    CWndProtector held(this);
    if (CDocument* document = GetDocument())
        document->SetModifiedFlag(FALSE);
    if (GetIniInt("options", "StartupHelpDialog", 0) != 0)
        RunStartDialog();
    // If there is no owner window, the boxes are shown with a null owner.
    CWnd* owner = held.Gone() ? AfxGetMainWnd() : this;
    if (!TheCoreState.ScreenDataLoaded)
        ::MessageBox(
            owner ? owner->m_hWnd : HWND{},
            "An error has occurred reading the screen data.\nRead screen data again for more information.",
            "Panorix Data Invalid", MB_OK | MB_ICONSTOP);
    if (!TheCoreState.LibraryDataLoaded)
        ::MessageBox(owner ? owner->m_hWnd : HWND{},
                     "An error has occurred reading the library data.\nRead library data again for more "
                     "information.",
                     "Library Data Invalid", MB_OK | MB_ICONSTOP);
    if (!held.Gone())
        LoadFloorKeywordIndices(this);
}

LRESULT CVLMenu::OnGetNavBarFlags(WPARAM, LPARAM)
{
    return m_nNavBarFlags;
}

LRESULT CVLMenu::OnRefreshAll(WPARAM, LPARAM)
{
    // Each direct child window, not deeper descendants, is sent WM_REFRESHVALUE.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessage(child, WM_REFRESHVALUE, 0, 0);
    return 1;
}

BOOL CVLMenu::OnCommand(WPARAM wParam, LPARAM lParam)
{
    constexpr UINT SelectionChange = 1; // CBN_SELCHANGE
    UINT id = LOWORD(wParam);
    // Only ids from 11500 to 31999 inclusive whose window is a CKAPComboBox are handled here.
    // Everything else goes to the base class.
    if (HIWORD(lParam) == SelectionChange && id >= 11500 && id <= 31999) {
        if (auto* combo = dynamic_cast<CKAPComboBox*>(CWnd::FromHandlePermanent(HWND(LOWORD(lParam))))) {
            // Posting lets the store run after this notification has returned.
            combo->PostMessage(WM_STOREVALUE, 0, 0);
            return TRUE;
        }
    }
    return CFormView::OnCommand(wParam, lParam);
}

LRESULT CVLMenu::OnDataChanged(WPARAM, LPARAM)
{
    // The first changed pair navigates to the current state again and ends the loop. Without any
    // changed pair, only the modified controls are refreshed.
    for (int i = 0; i < m_aConditionCommands.GetSize(); ++i) {
        if (IsKeywordModified(m_aConditionCommands[i], m_aConditionKeywords[i])) {
            MainFrameNavigateTo(static_cast<unsigned>(CurrentModuleState));
            return 1;
        }
    }
    RefreshModifiedControls(this);
    return 1;
}

LRESULT CVLMenu::OnReloadGrids(WPARAM wParam, LPARAM)
{
    CPXMenu* menu = PXGETMENU(CurrentModuleState);
    if (!menu)
        return 0;
    const CPXCase& root = menu->m_rootCase;
    // Only the root case's RecordSpread records are reloaded, and wParam is passed on as a 16-bit
    // value.
    for (int i = 0; i < root.m_controls.GetSize(); ++i) {
        const CPXControl* record = root.m_controls.GetAt(i);
        if (!record || record->m_nType != RecordSpread)
            continue;
        if (auto* grid = dynamic_cast<CKAPSpread*>(GetDlgItem(record->m_nID)))
            grid->Reload(this, static_cast<int16_t>(wParam));
    }
    return 0;
}
