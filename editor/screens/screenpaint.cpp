/*
 * Shared work of the windows built from screen definitions. It makes a data-bound control for each
 * control record and paints a case's boxes, lines, STATIC values and labels. It also draws the
 * frames and value-status letters beside edits, and keeps controls current after a data change.
 * Controls are made once per case through CreateCaseControls and CreateRecordControl. Painting
 * goes through PaintScreenCase, which hands every non-STATIC record back to the caller's callback.
 * RefreshModifiedControls and ReloadGrids act on the owner's children through a snapshot of their
 * handles.
 */
#include "screens/screenpaint.h"

#include "base/drawing.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kapgraph.h"
#include "screens/kappicture.h"
#include "screens/kapspread.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "panorix/panorix.h"
#include "panorix/pxcase.h"
#include "panorix/pxwindows.h"
#include "tessaro/tessaro.h"
#include "typedarrays.h"

#include <algorithm>
#include <new>

namespace {

// Record type codes handled here beside the ControlType constants; a STATIC record gets no window
// and is painted instead.
constexpr int16_t RecordStatic = 22;
constexpr int16_t RecordBitmap = 23;
constexpr int16_t RecordMetafile = 24;
constexpr int16_t RecordGraph = 25;
constexpr int16_t RecordSpread = 26;

// Made with `make` on a new object; the object goes when its window was not
// made.
template <class Control, class Make> CWnd* MadeControl(Make make)
{
    // With nothrow, a failed allocation yields null instead of throwing. A `make` that fails
    // deletes the object, so no control without a window is left behind.
    auto* control = new (std::nothrow) Control;
    if (!control)
        return nullptr;
    if (!make(*control)) {
        delete control;
        return nullptr;
    }
    return control;
}

} // namespace

CWnd* CreateRecordControl(CWnd* parent, const CPXControl& record, const RecordPlacement& place)
{
    // Combo boxes and buttons get the reference size narrowed to 16 bits; edits get the int edit
    // size unchanged.
    auto w = static_cast<int16_t>(place.controlWidth);
    auto h = static_cast<int16_t>(place.controlHeight);
    switch (record.m_nType) {
    case ControlTypeEdit:
    case ControlTypeNavEdit:
        return MadeControl<CKAPEdit>([&](CKAPEdit& edit) {
            return edit.CreateFromItem(parent, record, place.yOffset, 0, 0, place.editWidth,
                                       place.editHeight);
        });
    case ControlTypeCombo:
    case ControlTypeMapCombo:
        return MadeControl<CKAPComboBox>([&](CKAPComboBox& combo) {
            return combo.CreateFromItem(parent, record, place.yOffset, 1, place.scaleFlag, place.stretchFlag,
                                        w, h);
        });
    case ControlTypeButton:
    case ControlTypeCheckBox:
    case ControlTypeRadioFirst:
    case ControlTypeRadioNext:
        return MadeControl<CKAPButton>([&](CKAPButton& button) {
            return button.CreateFromItem(parent, record, place.yOffset, 1, place.scaleFlag, place.stretchFlag,
                                         w, h);
        });
    case ControlTypeBmpButton:
        // BMPBUTTON and SPREAD records make nothing unless the placement enables them.
        if (!place.bitmapButtons)
            return nullptr;
        return MadeControl<CKAPBmpButton>([&](CKAPBmpButton& button) {
            return button.CreateFromItem(parent, record, 1, place.scaleFlag, place.stretchFlag);
        });
    case RecordSpread: {
        if (!place.grids)
            return nullptr;
        // A grid's rectangle is placed from the record with the grid's own reference size, not the
        // controls' size.
        CRect rect =
            PlacedRecordRect(record, place.yOffset, place.scaleFlag, place.stretchFlag,
                             static_cast<int16_t>(place.gridWidth), static_cast<int16_t>(place.gridHeight));
        return MadeControl<CKAPSpread>([&](CKAPSpread& grid) {
            // The rectangle is in pixels already. A grid record's keyword is
            // its spreadsheet, its target the combo box choosing the
            // configuration.
            return grid.Create(rect, parent, static_cast<UINT>(record.m_nID), record.m_nKeyword,
                               record.m_nPrecision, RecordBinding(record, 1, 0, 0), record.m_nTarget);
        });
    }
    case RecordBitmap:
    case RecordMetafile:
        // Pictures and graphs are made by their own creators, which take the whole placement.
        return CreatePictureControl(parent, record, place);
    case RecordGraph:
        return CreateGraphControl(parent, record, place);
    default:
        // STATIC records are painted.
        return nullptr;
    }
}

void CreateCaseControls(CWnd* parent, const CPXCase& screenCase, const RecordPlacement& placement,
                        int16_t& focusId, bool& focusChosen)
{
    for (int i = 0; i < screenCase.m_controls.GetSize(); ++i) {
        const CPXControl* record = screenCase.m_controls.GetAt(i);
        if (!record)
            continue;
        // Focus goes to the first record that is not a picture, including a STATIC or a record for
        // which no control gets made. The flag passed in carries the choice across several cases.
        if (!focusChosen && record->m_nType != RecordBitmap && record->m_nType != RecordMetafile) {
            focusId = record->m_nID;
            focusChosen = true;
        }
        CreateRecordControl(parent, *record, placement);
    }
}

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

CString UnitsLabel(int16_t unitsIndex)
{
    const CString* units = PXGETUNITSSTRING(unitsIndex, TESSAROINPUTMETRIC());
    return units ? *units : CString();
}

void DrawScreenText(CDC* dc, CFont* font, UINT alignment, COLORREF colour, int x, int y, const CString& text)
{
    // Restores the previous font only when one was selected; the alignment and colour stay set on
    // the DC afterwards.
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    dc->SetTextAlign(alignment);
    dc->SetTextColor(colour);
    dc->TextOut(x, y, text);
    if (oldFont)
        dc->SelectObject(oldFont);
}

namespace {

// The black frame around an edit and the band inside it along the top and
// left, drawn with `pen`; the edit's rectangle in its parent's client area.
CRect DrawFramedEdit(CDC* dc, CWnd* edit, CPen* pen)
{
    CRect box;
    edit->GetWindowRect(&box);
    // Screen coordinates become the parent's client coordinates, the area the DC paints.
    edit->GetParent()->ScreenToClient(&box);
    // Example: an edit at left 100, top 50 gets a frame from (97, 48). Its band fills columns 98
    // and 99 and row 49, the gap between frame and edit.
    CRect frame(box.left - 3, box.top - 2, box.right + 1, box.bottom + 1);
    dc->FrameRect(&frame, &SharedDrawing->blackBrush);
    DrawLine(dc, pen, box.left - 2, box.top - 1, box.right, box.top - 1);
    DrawLine(dc, pen, box.left - 2, box.top - 1, box.left - 2, box.bottom);
    DrawLine(dc, pen, box.left - 1, box.top - 1, box.left - 1, box.bottom);
    return box;
}

} // namespace

void DrawEditFrame(CDC* dc, CWnd* edit, BOOL locked, BOOL bottomBand)
{
    CPen* pen = locked ? &SharedDrawing->buttonFacePen : &SharedDrawing->windowPen;
    CRect box = DrawFramedEdit(dc, edit, pen);
    // The bottom band takes the edit's own last two rows, bottom-1 and bottom-2, inside its box.
    if (bottomBand) {
        DrawLine(dc, pen, box.left, box.bottom - 1, box.right, box.bottom - 1);
        DrawLine(dc, pen, box.left, box.bottom - 2, box.right, box.bottom - 2);
    }
}

void DrawSunkenEditFrame(CDC* dc, CWnd* edit)
{
    DrawFramedEdit(dc, edit, &SharedDrawing->buttonShadowPen);
}

void DrawNavEditFrame(CDC* dc, CWnd* edit)
{
    CRect box;
    edit->GetWindowRect(&box);
    edit->GetParent()->ScreenToClient(&box);
    // Wider than the edit frame: 5 to the left, 4 to the right, 2 above and below. Face-coloured
    // columns fill the gaps. Shadow runs along the bottom and right, highlight along the top and
    // left, giving a raised look.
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

void DrawValueSourceLetters(CDC* dc, CWnd* control, int right, int top, int lineStep)
{
    auto status = static_cast<int32_t>(control->SendMessage(WM_GETVALUESTATUS, 0, 0));
    // Letters are skipped while the list is dropped down, so they never draw over it.
    if (status <= 0 || control->SendMessage(WM_ISDROPPEDDOWN, 0, 0))
        return;
    CString source, kind;
    int16_t offset = 0, none = 0;
    // The first call also gives the source letter's vertical offset; the kind's offset is ignored.
    GetValueSourceLabel(source, offset, status, TRUE, TRUE);
    GetValueSourceLabel(kind, none, status, FALSE, TRUE);
    CFont* small = GetStyleFont(FontSmall, 0, 0);
    dc->SetBkMode(TRANSPARENT);
    if (!source.IsEmpty())
        DrawScreenText(dc, small, TA_RIGHT, RGB(0, 0, 0), right - 1, top - 1 + offset, source);
    if (!kind.IsEmpty())
        DrawScreenText(dc, small, TA_RIGHT, RGB(0, 0, 0), right - 1, top + lineStep - 2, kind);
}

CString StaticValueText(const CPXControl& record)
{
    // A STATIC's two label-position words are the second hop of its value.
    CString value;
    FormatControlValue(value, record.m_nCommand, record.m_nKeyword, record.m_nElement, record.m_nPrecision,
                       record.m_nDataType, record.m_nElementCount, record.m_nSymbolType, record.m_nUnits,
                       record.m_nLabelX, record.m_nLabelY);
    CString text = record.m_strText1 + value + record.m_strText2;
    if (record.m_nCommand != UnboundCommand && record.m_bShowUnits)
        text += UnitsLabel(record.m_nUnits);
    return text;
}

void DrawStaticValue(CDC* dc, const CPXControl& record, int x, int y, BOOL rightEndsAtX)
{
    CString text = StaticValueText(record);
    CFont* font = GetStyleFont(static_cast<int16_t>(record.m_dwFont), 0, 0);
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    dc->SetTextColor(RGB(0, 0, 0));
    // Example: width 80, text 50 wide, x 200. With justification 6 the box is 160 to 240 and the
    // text starts at 175. With 2 and `rightEndsAtX` the box is 120 to 200 and the text starts at
    // 150.
    if (record.m_nWidth > 0) {
        int width = ScaleX(record.m_nWidth);
        int height = GetStyleFontHeight(static_cast<int16_t>(record.m_dwFont), 0, 0) * 3 / 2;
        CRect box(x, y, x + width, y + height);
        int textWidth = dc->GetTextExtent(text).cx;
        dc->SetTextAlign(TA_LEFT);
        int at = x;
        if (record.m_nJustification == 6) {
            box.OffsetRect(-width / 2, 0);
            at = x - std::min(width, textWidth) / 2;
        } else if (record.m_nJustification == 2 && rightEndsAtX) {
            box.OffsetRect(-width, 0);
            at = x - std::min(width, textWidth);
        } else if (record.m_nJustification == 2) {
            // The text's right end sits on the box's right edge. A text wider than the box starts
            // left of x and is clipped.
            at = x + width - textWidth;
        }
        dc->ExtTextOut(at, y, ETO_CLIPPED, &box, text, static_cast<UINT>(text.GetLength()), nullptr);
    } else {
        // Without a width, the justification is used directly as the DC's text-align flags.
        dc->SetTextAlign(static_cast<UINT>(record.m_nJustification));
        dc->TextOut(x, y, text);
    }
    if (oldFont)
        dc->SelectObject(oldFont);
}

void DrawStaticRecord(CDC* dc, const CPXControl* record, const CRect& window, int x, int y)
{
    // The scaled coordinate is negative here, so adding the size counts from the edge: x -30 in a
    // window 400 wide draws at 370.
    if (record->m_nX < 0)
        x += window.Width();
    if (record->m_nY < 0)
        y += window.Height();
    DrawStaticValue(dc, *record, x, y, FALSE);
}

const BindingRecord* DataBinding(CWnd* window)
{
    if (auto* edit = dynamic_cast<CKAPEdit*>(window))
        return &edit->m_binding;
    if (auto* combo = dynamic_cast<CKAPComboBox*>(window))
        return &combo->m_binding;
    return nullptr;
}

std::vector<HWND> ChildWindows(CWnd* parent)
{
    std::vector<HWND> children;
    for (CWnd* child = parent->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        children.push_back(child->m_hWnd);
    return children;
}

HBRUSH ValueStatusCtlColor(CWnd* owner, CDC* dc, CWnd* window, UINT type, HBRUSH brush, BOOL skipKeywordOne)
{
    if (type != CTLCOLOR_EDIT && type != CTLCOLOR_LISTBOX)
        return brush;
    CWnd* control = window;
    // A combo box's inner edit or list has no binding of its own, so its parent's binding and
    // status colours apply.
    if (control && !DataBinding(control) && DataBinding(control->GetParent()))
        control = control->GetParent();
    const BindingRecord* binding = control ? DataBinding(control) : nullptr;
    if (!binding)
        return brush;
    if (binding->controlType == ControlTypeNavEdit ||
        IsCtrlLocked(owner, static_cast<int16_t>(control->GetDlgCtrlID()))) {
        dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
        brush = SharedDrawing->buttonFaceBrush;
    }
    if (!skipKeywordOne || binding->keyword != 1)
        dc->SetTextColor(
            GetValueStatusColor(static_cast<int32_t>(control->SendMessage(WM_GETVALUESTATUS, 0, 0))));
    return brush;
}

const CPXControl* FindCaseControl(const CPXCase& screenCase, int16_t id)
{
    for (int i = 0; i < screenCase.m_controls.GetSize(); ++i) {
        const CPXControl* record = screenCase.m_controls.GetAt(i);
        if (record && record->m_nID == id)
            return record;
    }
    return nullptr;
}

bool AnyKeywordModified(const CIntArray& commands, const CIntArray& keywords)
{
    // `keywords` must be at least as long as `commands`, as SelectScreenCase keeps them.
    for (int i = 0; i < commands.GetSize(); ++i)
        if (IsKeywordModified(commands[i], keywords[i]))
            return true;
    return false;
}

void RefreshModifiedControls(CWnd* owner, int16_t lowestCommand)
{
    for (HWND each : ChildWindows(owner)) {
        // Children with no permanent MFC object give null and are passed over.
        CWnd* child = CWnd::FromHandlePermanent(each);
        // A graph draws values of its own choosing, none bound to it: it is
        // drawn again whenever the values changed.
        if (child && child->IsKindOf(RUNTIME_CLASS(CKAPGraph))) {
            child->Invalidate();
            continue;
        }
        const BindingRecord* binding = child ? DataBinding(child) : nullptr;
        // Children are skipped when unbound, bound to keyword 0 or below, or bound to a command
        // below `lowestCommand`.
        if (!binding || binding->command < lowestCommand || binding->keyword <= 0 ||
            !IsKeywordModified(binding->command, binding->keyword))
            continue;
        UINT id = child->GetDlgCtrlID();
        child->SendMessage(WM_REFRESHVALUE, 0, 0);
        // These are posted, so the frame redraw and reloads run after the current message
        // handling, once the value shows again.
        owner->PostMessage(WM_DRAWCTRLFRAME, id, 0);
        if (id >= 11500 && id <= 11999)
            owner->PostMessage(WM_RELOADGRIDS, 0, 0);
        else if (id >= 31570 && id <= 31593)
            owner->PostMessage(WM_HOURVALUECHANGED, id - 31570, -1);
    }
}

void ReloadGrids(CWnd* owner, int16_t flag)
{
    // Only grid children reload; any other child is left alone.
    for (HWND each : ChildWindows(owner))
        if (auto* grid = dynamic_cast<CKAPSpread*>(CWnd::FromHandlePermanent(each)))
            grid->Reload(owner, flag);
}

void PaintScreenCase(CDC* dc, const CPXCase& screenCase, const CRect& window,
                     const std::function<void(const CPXControl&)>& paintRecord)
{
    // Boxes, lines, records and labels are drawn in that order, so later items paint over earlier
    // ones.
    for (int i = 0; i < screenCase.m_rects.GetSize(); ++i)
        if (const CPXRect* box = screenCase.m_rects.GetAt(i))
            DrawScreenBox(dc, box, window, ScreenSizeFactorX, ScreenSizeFactorY);
    // Example: a line from x 10 to x -1 in a window 400 wide spans ScaleX(10) to 400.
    auto x = [&](int16_t v) { return v == -1 ? window.Width() : ScaleX(v); };
    auto y = [&](int16_t v) { return v == -1 ? window.Height() : ScaleY(v); };
    for (int i = 0; i < screenCase.m_lines.GetSize(); ++i) {
        const CPXLine* line = screenCase.m_lines.GetAt(i);
        if (!line)
            continue;
        // A negative style means a solid pen.
        CPen pen(line->m_nStyle < 0 ? PS_SOLID : line->m_nStyle, line->m_nWidth,
                 RGB(line->m_nRed, line->m_nGreen, line->m_nBlue));
        DrawLine(dc, &pen, x(line->m_nX1), y(line->m_nY1), x(line->m_nX2), y(line->m_nY2));
    }
    for (int i = 0; i < screenCase.m_controls.GetSize(); ++i) {
        const CPXControl* record = screenCase.m_controls.GetAt(i);
        if (!record)
            continue;
        if (record->m_nType == RecordStatic)
            DrawStaticRecord(dc, record, window, ScaleX(record->m_nX), ScaleY(record->m_nY));
        else
            paintRecord(*record);
    }
    for (int i = 0; i < screenCase.m_labels.GetSize(); ++i) {
        const CPXLabel* label = screenCase.m_labels.GetAt(i);
        if (label)
            DrawScreenText(dc, GetStyleFont(static_cast<int16_t>(label->m_dwFont), 0, 0),
                           static_cast<UINT>(label->m_nJustification), RGB(0, 0, 0), ScaleX(label->m_nX),
                           ScaleY(label->m_nY), label->m_strText);
    }
}

namespace {

// The text a caption binding adds: its value, its units and its own text.
CString CaptionValue(const VynBinding& binding)
{
    CString text;
    FormatControlValue(text, binding.m_nCommand, binding.m_nKeyword, binding.m_nElement, binding.m_nPrecision,
                       binding.m_nDataType, binding.m_nElementCount, binding.m_nSymbolType, binding.m_nUnits,
                       -1, -1);
    // Units are added only for a positive index, after a space; the binding's own text comes last.
    if (binding.m_bShowUnits && binding.m_nUnits > 0)
        text += " " + UnitsLabel(binding.m_nUnits);
    return text + binding.m_strText;
}

} // namespace

CString ScreenCaption(const CString& title, const VynBinding& first, const VynBinding& second)
{
    CString caption = title;
    // The second binding is only looked at when the first is bound.
    if (first.m_nCommand != UnboundCommand) {
        caption += CaptionValue(first);
        if (second.m_nCommand != UnboundCommand)
            caption += CaptionValue(second);
    }
    return caption;
}
