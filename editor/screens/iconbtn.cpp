/*
 * Implements an owner-drawn bitmap button placed on screen views and diagrams, plus the free
 * functions that place its labels and its element list. A button is made either from a screen
 * record, through CreateForItem and CreateFromItem, or from explicit arguments, through the Create
 * overloads; both paths end in LoadFaces. Record-made buttons may carry an icon case, chosen by a
 * keyword's value, and an install definition. The definition's conditions, combined by
 * EvaluateInstalled, decide whether the button is drawn installed or greyed. Mouse and key
 * handlers call SelectComponent and Activate; these can rebuild the view's controls and so destroy
 * the button, which is why they copy members first and guard with CWndProtector.
 */
#include "screens/iconbtn.h"

#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/messages.h"
#include "screens/controlservices.h"
#include "screens/frameservices.h"
#include "screens/kapbuttons.h"
#include "screens/kaplistbox.h"
#include "screens/panorixformview.h"
#include "screens/screencases.h"
#include "screens/screenservices.h"
#include "screens/screenstate.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "panorix/pxconfig.h"
#include "panorix/pxcontrol.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cstdio>

namespace {

// StoreSetting treats this id as "no setting" and stores nothing.
constexpr int16_t NoSetting = 10000;

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool IsDialogTarget(int16_t target)
{
    // Screen-defined dialogs (2500-2999) and tab dialogs (3000-3999), in the frame's navigation
    // ranges.
    return InRange(target, 2500, 3999);
}

bool IsModuleTarget(int16_t target)
{
    // Module states 1 to 37. Target 0 is excluded, so a button with no target is never a module
    // target.
    return InRange(target, 1, 37);
}

CPanorixFormView* ScreenView(CWnd* window)
{
    return window ? dynamic_cast<CPanorixFormView*>(window) : nullptr;
}

CDocument* ViewDocument(CWnd* window)
{
    CPanorixFormView* view = ScreenView(window);
    return view ? view->GetDocument() : nullptr;
}

int32_t CommandNamed(const char* name)
{
    VynInfo info;
    info.commandName = name;
    // Gives 0 when the name is unknown or the lookup yields a non-positive command, so callers can
    // test the result with > 0.
    return GETVYNINFO(&info, 0) && info.command > 0 ? info.command : 0;
}

// Whether one install condition holds on the active component.
bool ConditionHolds(CDocument* document, const CKAPIconBtn::InstallCondition& condition)
{
    auto command = static_cast<int16_t>(condition.command);
    auto keyword = static_cast<int16_t>(condition.keyword);
    // Kind 1 tests only where the keyword's value comes from. It holds when the comparison is 0
    // and the data type is one of 1, 2, 7 or 8; no value is evaluated.
    if (condition.kind == 1) {
        SHORT source = GETVYNDATATYPE(condition.command, condition.keyword, condition.element, -1, 0);
        return condition.comparison == 0 && (source == 1 || source == 2 || source == 7 || source == 8);
    }
    float value = qenvyn::ValueRequired;
    EvaluateConditionValue(value, document, command, keyword, condition.element, -1, FALSE);
    // Kinds 3 to 6 compare the evaluated value with one reserved value each. Every other kind
    // compares it with the condition's own value and never holds when the evaluated value is
    // reserved.
    switch (condition.kind) {
    case 3:
        return CompareConditionValue(condition.comparison, value, qenvyn::ValueRequired);
    case 4:
        return CompareConditionValue(condition.comparison, value, qenvyn::ValueUnused);
    case 5:
        return CompareConditionValue(condition.comparison, value, qenvyn::ValueNoDefault);
    case 6:
        return CompareConditionValue(condition.comparison, value, qenvyn::ValueSimDefaulted);
    default:
        return !ISVYNRESERVEDVALUE(value) &&
               CompareConditionValue(condition.comparison, value, condition.value);
    }
}

// The non-empty lines of the three, in order.
std::vector<int> FilledLines(const CString (&lines)[3])
{
    // Returns indices rather than text, so callers can still reach the original array. For
    // example, "A", "", "C" gives {0, 2}.
    std::vector<int> filled;
    for (int i = 0; i < 3; ++i)
        if (!lines[i].IsEmpty())
            filled.push_back(i);
    return filled;
}

// The setting goes into the document of the view the button is on, else
// into the current project.
void StoreSetting(CDocument* document, int16_t id, int16_t value)
{
    if (id == NoSetting)
        return;
    if (document)
        SetProjectSetting(document, &value, id);
    else
        SetCurrentProjectSetting(&value, id);
}

// The ZONE switch in place needs zones, the active one a child of the
// active SYSTEM; when it is not, its parent becomes the active SYSTEM.
bool ActiveZoneOnActiveSystem()
{
    // Returns false and changes nothing when ZONE or SYSTEM is unknown, or when there are no zones
    // or no active zone. A zone whose positive parent differs from the active SYSTEM makes that
    // parent active and still returns false, so the caller navigates rather than switching in
    // place.
    int32_t zone = CommandNamed("ZONE");
    int32_t system = CommandNamed("SYSTEM");
    if (zone <= 0 || system <= 0)
        return false;
    int32_t activeZone = GETACTIVEVYNREFERENCE(zone);
    if (GETVYNFIRSTREFERENCEINDEX(zone) <= 0 || activeZone <= 0)
        return false;
    int32_t parent = GETVYNPARENTREFIDX(activeZone);
    if (parent > 0 && parent == GETACTIVEVYNREFERENCE(system))
        return true;
    if (parent > 0)
        SETACTIVEVYNREFERENCE(parent, 0, 1);
    return false;
}

} // namespace

std::vector<IconLabelLine> PlaceIconLabels(const CRect& button, int16_t position, const CString (&lines)[3],
                                           int lineHeight, int dx, int dy)
{
    // Positions 0-2 go above the button (left, centre, right), 6-8 go below (8 left, 7 centre, 6
    // right), 3-5 go to the right and 9-11 to the left. Any other position places nothing.
    std::vector<int> filled = FilledLines(lines);
    auto n = static_cast<int>(filled.size());
    const int h = lineHeight;
    int x = 0;
    int first = 0;
    UINT alignment = TA_LEFT;
    switch (position) {
    case 0:
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
        // Labels above the button end at its top. For example, with top 100, dy 0, h 12 and 3
        // lines, first = 100 - 12 - 24 = 64, and the lines sit at 64, 76 and 88. Labels below
        // start at the button's bottom.
        first = position <= 2 ? button.top + dy - h - (n - 1) * h : button.bottom + dy;
        if (position == 0 || position == 8) {
            x = button.left + dx;
        } else if (position == 1 || position == 7) {
            x = (button.left + button.right) / 2 + dx;
            alignment = TA_CENTER;
        } else {
            x = button.right + dx;
            alignment = TA_RIGHT;
        }
        break;
    case 3:
    case 4:
    case 5:
    case 9:
    case 10:
    case 11:
        first = button.top + dy;
        if (position == 4 || position == 10)
            first += button.Height() / 2 - n * h / 2;
        else if (position == 5 || position == 9)
            first += button.Height() - (n - 1) * h;
        if (position <= 5) {
            x = button.right + dx + 3;
        } else {
            x = button.left - dx - 3;
            alignment = TA_RIGHT;
        }
        break;
    default:
        return {};
    }
    std::vector<IconLabelLine> placed;
    // A negative x drops every line. A negative y drops only that line, so lines pushed above the
    // window's top are skipped while the others are kept.
    if (x < 0)
        return placed;
    for (int i = 0; i < n; ++i) {
        int y = first + i * h;
        if (y >= 0)
            placed.push_back({x, y, alignment, filled[static_cast<size_t>(i)]});
    }
    return placed;
}

void KeepIconLabelInside(IconLabelLine& line, int width, int clientWidth)
{
    // Turns the anchor into the label's left edge: half the width back for centred text, the whole
    // width back for right-aligned text.
    int left = line.x;
    if (line.alignment == TA_CENTER)
        left -= width / 2;
    else if (line.alignment == TA_RIGHT)
        left -= width;
    // The margin applies only when the label and both margins fit. A label wider than the client
    // area gets left = max(0, min(left, negative)) = 0, so it starts at the left edge and runs
    // past the right one.
    const int margin = width + 2 * IconLabelMargin <= clientWidth ? IconLabelMargin : 0;
    left = std::max(margin, std::min(left, clientWidth - width - margin));
    line.x = left;
    // The line is returned left-aligned so the drawer uses x as the left edge it was clamped to.
    line.alignment = TA_LEFT;
}

CRect PlaceElementList(const CRect& button, int width, int height, int screenWidth, int screenHeight)
{
    // The list opens to the left of the button when the button's right edge is past the middle of
    // the screen, and upward, ending at the button's bottom, when the button's top is in the lower
    // half. For example, on a 1920-wide screen a button with right edge 1200 gets left =
    // button.left - width.
    int left = button.right > screenWidth / 2 ? button.left - width : button.right;
    int top = button.top > screenHeight / 2 ? button.bottom - height : button.top;
    return {left, top, left + width, top + height};
}

IMPLEMENT_DYNAMIC(CKAPIconBtn, CBitmapButton)

BEGIN_MESSAGE_MAP(CKAPIconBtn, CBitmapButton)
ON_WM_KEYDOWN()
ON_WM_SYSKEYDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
ON_MESSAGE(WM_MBUTTONDBLCLK, OnMButtonDblClkMessage)
END_MESSAGE_MAP()

CKAPIconBtn* CKAPIconBtn::CreateForItem(CWnd* parent, const CPXControl& item, double xFactor, double yFactor)
{
    auto* button = new CKAPIconBtn;
    if (button->CreateFromItem(parent, item, xFactor, yFactor))
        return button;
    // Which branch runs depends on whether CWnd::Create got as far as a window handle. Without a
    // handle there is no window to destroy, so the object is freed here.
    if (button->GetSafeHwnd())
        button->DestroyWindow(); // the button deletes itself
    else
        delete button;
    return nullptr;
}

BOOL CKAPIconBtn::CreateFromItem(CWnd* parent, const CPXControl& item, double xFactor, double yFactor)
{
    CPanorixFormView* view = ScreenView(parent);
    CDocument* document = ViewDocument(parent);
    // The icon and labels: of the icon case the keyword's value chooses,
    // else the record's own.
    m_strBitmapName = item.m_strText8;
    m_strLabelLines[0] = item.m_strText1;
    m_strLabelLines[1] = item.m_strText2;
    m_strLabelLines[2] = item.m_strText3;
    // The record's own icon and labels are set first, so they stay when the case set is missing or
    // has no usable case.
    if (item.m_lValue > 0)
        ChooseIconCase(item.m_lValue, view, document);
    // The window.
    m_dXFactor = xFactor;
    m_dYFactor = yFactor;
    // The border is 2.5 times the mean scale factor, truncated. Factors 1.0 and 1.0 give 2, and
    // factors 2.0 and 2.0 give 5.
    m_nBorder = static_cast<int16_t>(2.5 * (xFactor + yFactor) / 2);
    CRect place(static_cast<int>(item.m_nX * xFactor), static_cast<int>(item.m_nY * yFactor),
                static_cast<int>((item.m_nX + item.m_nWidth) * xFactor),
                static_cast<int>((item.m_nY + item.m_nHeight) * yFactor));
    // The window grows by the border on each side, so the scaled record rectangle becomes the face
    // inside the ring DrawItem paints.
    place.InflateRect(m_nBorder, m_nBorder);
    if (!CWnd::Create("button", m_strBitmapName, 0x5400000B, place, parent, static_cast<UINT>(item.m_nID)))
        return FALSE;
    // The install definition must be read before EvaluateInstalled, which needs m_nInstallInfoId
    // and the conditions. LoadFaces takes the record's unscaled height and width to name the face
    // bitmaps.
    ReadItemWords(item);
    ReadInstallDefinition(item, view);
    m_nInstalled = EvaluateInstalled(document);
    BOOL loaded = LoadFaces(item.m_nHeight, item.m_nWidth);
    if (!item.m_bEnabled)
        EnableWindow(FALSE);
    // A button whose faces fail to load reports failure, and CreateForItem then destroys it.
    return loaded;
}

// The icon case of the set whose value the keyword holds (the last case
// when none does), watched by the view; its icon and labels.
void CKAPIconBtn::ChooseIconCase(int32_t caseSet, CPanorixFormView* view, CDocument* document)
{
    CIconCaseArray* set = PXGETICONCASE(caseSet);
    if (!set)
        return;
    auto command = static_cast<int16_t>(set->m_lCommand);
    auto keyword = static_cast<int16_t>(set->m_lKeyword);
    if (view && command > 0 && keyword > 0)
        view->WatchConditionKeyword(command, keyword, 1);
    float value = qenvyn::ValueRequired;
    EvaluateConditionValue(value, document, command, keyword, static_cast<int16_t>(set->m_lElement), -1,
                           TRUE);
    const CIconCase* chosen = nullptr;
    // Chosen keeps the last non-null case and stops at the first one whose value equals the
    // evaluated value exactly. When nothing matches, the last case is used.
    for (int i = 0; i < set->m_cases.GetSize(); ++i) {
        auto* each = static_cast<const CIconCase*>(set->m_cases.GetAt(i));
        if (!each)
            continue;
        chosen = each;
        if (each->m_fValue == value)
            break;
    }
    if (chosen) {
        m_strBitmapName = chosen->m_strCaption;
        m_strLabelLines[0] = chosen->m_strLabel1;
        m_strLabelLines[1] = chosen->m_strLabel2;
        m_strLabelLines[2] = chosen->m_strLabel3;
    }
}

// The other words of the record: binding, targets, settings, labels' place
// and the faces' lines.
void CKAPIconBtn::ReadItemWords(const CPXControl& item)
{
    // The record's fields carry the button's own meanings here. For example, m_nPrecision becomes
    // the select target and m_nElementCount becomes the activate setting id.
    m_binding = BindingRecord{.reference = 0,
                              .controlType = ControlTypeIconButton,
                              .target = item.m_nPrecision,
                              .helpId = item.m_nID2,
                              .statusId = item.m_nID3,
                              .prompt = item.m_strText7,
                              .enabled = item.m_bEnabled};
    m_nActivationTarget = item.m_nTarget;
    m_nActivateSettingId = item.m_nElementCount;
    m_nActivateSettingValue = item.m_nElement;
    m_nSelectSettingId = item.m_nSpare1;
    m_nSelectSettingValue = item.m_nDataType;
    // Record-made buttons never have a group, so SelectComponent and Activate never open the
    // element list for them.
    m_nGroup = 0;
    m_nListRows = 0;
    m_nLabelPosition = item.m_nCommand2;
    m_nLabelOffsetX = item.m_nElement2;
    m_nLabelOffsetY = item.m_nDataType2;
    m_strFaceLines[0] = item.m_strText4;
    m_strFaceLines[1] = item.m_strText5;
    m_strFaceLines[2] = item.m_strText6;
}

// The install definition, its keywords watched by the diagram.
void CKAPIconBtn::ReadInstallDefinition(const CPXControl& item, CPanorixFormView* view)
{
    // Both are reset first, so a missing definition leaves the button unconditional.
    // EvaluateInstalled then returns 1, and SetHighlight ignores every call.
    m_nInstallInfoId = 0;
    m_nConditionCount = 0;
    CBtnInstallInfo* install = item.m_nCommand > 0 ? PXGETBTNINSTALLINFO(item.m_nCommand) : nullptr;
    if (!install)
        return;
    m_nInstallInfoId = item.m_nCommand;
    m_nExpectedResult = install->m_nExpected;
    // The definition's count is held between 0 and MaxConditions before it bounds the loop over
    // m_conditions.
    m_nConditionCount = std::clamp<int16_t>(install->m_nCount, 0, CBtnInstallInfo::MaxConditions);
    m_nCombineMode = install->m_bAll;
    for (int i = 0; i < m_nConditionCount; ++i) {
        InstallCondition& condition = m_conditions[i];
        condition.command = install->m_lCommand[i];
        condition.keyword = install->m_lKeyword[i];
        condition.element = install->m_nElement[i];
        condition.comparison = install->m_nComparison[i];
        condition.kind = install->m_nConditionType[i];
        condition.value =
            condition.kind == 2 ? static_cast<float>(install->m_dwSymbolIndex[i]) : install->m_fValue[i];
        if (view)
            view->WatchConditionKeyword(static_cast<int16_t>(condition.command),
                                        static_cast<int16_t>(condition.keyword), 1);
    }
    m_nExtraWords[0] = install->m_nWordA;
    m_nExtraWords[1] = install->m_nEditConfigId;
    m_nExtraWords[2] = install->m_nWordB;
    m_nExtraWords[3] = install->m_nWordC;
}

BOOL CKAPIconBtn::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent,
                         const char* statusText, int16_t flags, UINT id, int16_t target,
                         int16_t activationTarget, int16_t selectSettingValue, int16_t activateSettingValue,
                         int32_t reference, int16_t group, int16_t listRows, int16_t itemHelpId,
                         int16_t labelPosition, const char* label1, const char* label2, const char* label3,
                         int16_t labelOffsetX, int16_t enabled, int16_t selectSettingId,
                         int16_t activateSettingId)
{
    // These are the members the record path fills in ReadItemWords. The binding itself is passed
    // on to the common Create, which also resets the face lines, the Y offset and the install
    // state.
    m_nFlags = flags;
    m_nActivationTarget = activationTarget;
    m_nSelectSettingValue = selectSettingValue;
    m_nActivateSettingValue = activateSettingValue;
    m_nGroup = group;
    m_nListRows = listRows;
    m_nLabelPosition = labelPosition;
    const char* labels[] = {label1, label2, label3};
    for (int i = 0; i < 3; ++i)
        m_strLabelLines[i] = labels[i] ? labels[i] : "";
    m_nLabelOffsetX = labelOffsetX;
    m_nSelectSettingId = selectSettingId;
    m_nActivateSettingId = activateSettingId;
    return Create(caption, style, rect, parent, id,
                  {.reference = reference,
                   .controlType = ControlTypeIconButton,
                   .target = target,
                   .helpId = itemHelpId,
                   .statusId = m_binding.statusId,
                   .prompt = statusText ? statusText : "",
                   .enabled = enabled});
}

BOOL CKAPIconBtn::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                         const BindingRecord& binding)
{
    // Buttons made this way always have m_nInstallInfoId 0 and m_nInstalled 1, so no condition
    // ever greys them, and label offsets are not scaled (factors 1.0).
    m_binding = binding;
    for (CString& line : m_strFaceLines)
        line = "";
    m_nLabelOffsetY = 0;
    m_dXFactor = m_dYFactor = 1.0;
    m_nInstallInfoId = 0;
    m_nInstalled = 1;
    m_strBitmapName = caption ? caption : "";
    // No record scale exists on this path, so the program's screen factors size the border
    // instead.
    m_nBorder = static_cast<int16_t>(2.5 * (ScreenSizeFactorX + ScreenSizeFactorY) / 2);
    CRect placed(rect);
    placed.InflateRect(m_nBorder, m_nBorder);
    // BS_OWNERDRAW is forced, so the system calls DrawItem for every paint whatever style the
    // caller passed.
    if (!CWnd::Create("button", caption, style | BS_OWNERDRAW | WS_CHILD | WS_VISIBLE, placed, parent, id))
        return FALSE;
    // The plant schematic draws what it has: a missing picture leaves the
    // face plain.
    LoadFaces(rect.bottom - rect.top, rect.right - rect.left);
    if (!m_binding.enabled)
        EnableWindow(FALSE);
    return TRUE;
}

BOOL CKAPIconBtn::LoadFaces(int height, int width)
{
    // An empty picture name loads nothing and returns FALSE. The four names follow CBitmapButton's
    // order: normal, selected (the picture's name plus "M", used as the mask), focus and disabled.
    // The last two are named from the unscaled size, so a height of 32 and a width of 48 give
    // "U3248D" and "U3248L".
    if (m_strBitmapName.IsEmpty())
        return FALSE;
    char dark[32];
    char light[32];
    std::snprintf(dark, sizeof dark, "U%d%dD", height, width);
    std::snprintf(light, sizeof light, "U%d%dL", height, width);
    return LoadBitmaps(m_strBitmapName, m_strBitmapName + "M", dark, light);
}

void CKAPIconBtn::SetHighlight(int16_t state)
{
    // Buttons without an install definition never change. An unchanged state causes no repaint.
    if (state == m_nInstalled || m_nInstallInfoId == 0)
        return;
    m_nInstalled = state;
    // The button repaints at once, without erasing its background.
    Invalidate(FALSE);
    UpdateWindow();
}

int16_t CKAPIconBtn::EvaluateInstalled(CDocument* document) const
{
    // A button with no definition, or one that is not on a screen view, counts as installed.
    if (m_nInstallInfoId == 0 || !ScreenView(GetParent()))
        return 1;
    // Mode 0 starts at 0 and becomes 1 at the first condition that holds; mode 1 starts at 1 and
    // becomes 0 at the first that fails. The loop never reads past five conditions. The button is
    // installed when the result equals m_nExpectedResult; for example, mode 1 with every condition
    // holding and an expected result of 0 gives 0.
    int16_t result = m_nCombineMode;
    for (int i = 0; i < m_nConditionCount && i < 5; ++i) {
        bool holds = ConditionHolds(document, m_conditions[i]);
        if (m_nCombineMode == 0 && holds) {
            result = 1;
            break;
        }
        if (m_nCombineMode == 1 && !holds) {
            result = 0;
            break;
        }
    }
    return result == m_nExpectedResult ? 1 : 0;
}

// Drawing

void CKAPIconBtn::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const CRect place(item->rcItem);
    const BOOL black = BlackDiagramBackground != 0;
    const COLORREF background = black ? RGB(0, 0, 0) : RGB(255, 255, 255);
    const COLORREF contrast = black ? RGB(255, 255, 255) : RGB(0, 0, 0);
    // Focus shows as an outer ring in the contrast colour. Without focus the ring takes the
    // background colour and is invisible.
    const COLORREF outer = (item->itemState & ODS_FOCUS) ? contrast : background;
    {
        CBrush outerBrush(outer);
        CPen outerPen(PS_SOLID, 1, outer);
        CBrush innerBrush(background);
        CPen innerPen(PS_SOLID, 1, background);
        CBrush* brushBefore = dc->SelectObject(&outerBrush);
        CPen* penBefore = dc->SelectObject(&outerPen);
        // The whole rectangle is filled in the ring colour, then the inset rectangle in the
        // background colour, leaving a ring m_nBorder wide.
        dc->RoundRect(place.left, place.top, place.right, place.bottom, m_nBorder, m_nBorder);
        dc->SelectObject(&innerBrush);
        dc->SelectObject(&innerPen);
        CRect inner(place);
        inner.InflateRect(-m_nBorder, -m_nBorder);
        dc->RoundRect(inner.left, inner.top, inner.right, inner.bottom, m_nBorder, m_nBorder);
        dc->SelectObject(penBefore);
        // The DC's old pen and brush are put back before the block ends, so the DC never holds the
        // pens and brushes destroyed there.
        dc->SelectObject(brushBefore);
    }
    CRect inner(place);
    inner.InflateRect(-m_nBorder, -m_nBorder);
    if (TheCoreState.DrawIconButtons) {
        if (m_nInstalled) {
            // Transparent: the mask clears the picture's place, the icon
            // fills it.
            if (m_bitmapSel) {
                StretchBitmap(dc, m_bitmapSel, inner, SRCAND);
                StretchBitmap(dc, m_bitmap, inner, SRCPAINT);
            } else {
                // Without a mask bitmap the picture is copied opaque over the face.
                StretchBitmap(dc, m_bitmap, inner, SRCCOPY);
            }
        } else {
            // An uninstalled button uses the focus face ("D") on a black background and the
            // disabled face ("L") on a white one.
            StretchBitmap(dc, black ? m_bitmapFocus : m_bitmapDisabled, inner, SRCCOPY);
        }
    }
    // While the component tree window exists, neither the face lines nor the labels are drawn.
    if (TreeWindowOpen)
        return;
    if (!m_nInstalled) {
        // The face lines, centred on the face.
        std::vector<int> filled = FilledLines(m_strFaceLines);
        CFont* font = GetStyleFont(1, 0, 0);
        CFont* fontBefore = font ? dc->SelectObject(font) : nullptr;
        int h = GetStyleFontHeight(1, 0, 0);
        auto n = static_cast<int>(filled.size());
        // The block is centred on the face. For example, a centre of 50 with 2 lines of h 12 gives
        // top 38, and the lines sit at 38 and 50.
        int top = (place.top + place.bottom) / 2 - n * h / 2;
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(black ? RGB(128, 128, 128) : RGB(192, 192, 192));
        dc->SetTextAlign(TA_CENTER | TA_TOP);
        for (int i = 0; i < n; ++i) {
            const CString& text = m_strFaceLines[filled[static_cast<size_t>(i)]];
            dc->TextOut((place.left + place.right) / 2, top + i * h, text, text.GetLength());
        }
        if (fontBefore)
            dc->SelectObject(fontBefore);
    }
    // The labels lie outside the button's window, so they are drawn on the parent's client area
    // each time the button paints.
    if (CWnd* parent = GetParent()) {
        CClientDC parentDc(parent);
        DrawLabels(&parentDc);
    }
}

std::vector<std::pair<IconLabelLine, CRect>> CKAPIconBtn::PlacedLabels(CDC* dc)
{
    std::vector<std::pair<IconLabelLine, CRect>> placed;
    CWnd* parent = GetParent();
    if (!parent || !dc)
        return placed;
    CRect button;
    GetWindowRect(&button);
    // The button's rectangle is taken in the parent's client coordinates, where the labels are
    // placed and clamped.
    parent->ScreenToClient(&button);
    CRect client;
    parent->GetClientRect(&client);
    CFont* font = GetStyleFont(1, 0, 0);
    CFont* fontBefore = font ? dc->SelectObject(font) : nullptr;
    int h = GetStyleFontHeight(1, 0, 0);
    // The offsets are scaled by the record's factors, which are 1.0 for buttons made through
    // Create.
    for (IconLabelLine line : PlaceIconLabels(button, m_nLabelPosition, m_strLabelLines, h,
                                              static_cast<int>(m_nLabelOffsetX * m_dXFactor),
                                              static_cast<int>(m_nLabelOffsetY * m_dYFactor))) {
        const CString& label = m_strLabelLines[line.line];
        const CSize size = dc->GetTextExtent(label, label.GetLength());
        // A label beside a button at the window's edge is drawn whole, not
        // cut off by the edge.
        KeepIconLabelInside(line, size.cx, client.Width());
        // The rectangle is the area the label covers after clamping. DrawLabels reads only the
        // line from each pair.
        placed.emplace_back(line, CRect(line.x, line.y, line.x + size.cx, line.y + size.cy));
    }
    if (fontBefore)
        dc->SelectObject(fontBefore);
    return placed;
}

void CKAPIconBtn::DrawLabels(CDC* dc)
{
    if (!GetParent())
        return;
    const BOOL black = BlackDiagramBackground != 0;
    COLORREF text;
    COLORREF background = black ? RGB(0, 0, 0) : RGB(255, 255, 255);
    // An uninstalled button's text takes the background colour, so its opaque labels blank the
    // area the installed labels used.
    if (black)
        text = m_nInstalled ? RGB(255, 255, 255) : RGB(0, 0, 0);
    else
        text = m_nInstalled ? RGB(0, 0, 0) : RGB(255, 255, 255);
    // PlacedLabels selects and restores the font for measuring, so it is selected again here for
    // drawing.
    const std::vector<std::pair<IconLabelLine, CRect>> placed = PlacedLabels(dc);
    CFont* font = GetStyleFont(1, 0, 0);
    CFont* fontBefore = font ? dc->SelectObject(font) : nullptr;
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(background);
    dc->SetTextColor(text);
    for (const auto& [line, covered] : placed) {
        const CString& label = m_strLabelLines[line.line];
        dc->SetTextAlign(line.alignment | TA_TOP);
        dc->TextOut(line.x, line.y, label, label.GetLength());
    }
    if (fontBefore)
        dc->SelectObject(fontBefore);
}

// Selecting and activating

int16_t CKAPIconBtn::SelectComponent(int32_t reference)
{
    // A group button asked without a reference only opens the element list and reports 0.
    if (m_nGroup > 0 && reference == 0) {
        OpenList(ElementListSelectId);
        return 0;
    }
    // A positive reference replaces the bound one; 0 keeps it.
    if (reference > 0)
        m_binding.reference = reference;
    bool changed = false;
    if (m_binding.reference > 0) {
        int32_t command = GETVYNCOMMANDFROMREFERENCE(m_binding.reference);
        int32_t previous = GETACTIVEVYNREFERENCE(command);
        SETACTIVEVYNREFERENCE(m_binding.reference, 0, 1);
        // The change in the active reference decides below whether the frame is asked to refresh.
        changed = previous != m_binding.reference;
    }
    const int16_t target = m_binding.target;
    const int16_t state = CurrentModuleState;
    CPanorixFormView* view = ScreenView(GetParent());
    int16_t result = 0;
    // An in-place switch happens only when both the target and the current state lie in 17-32, or
    // both lie in 33-34. Outside those ranges, only a button with target 0 succeeds.
    if (view && ((InRange(target, 17, 32) && InRange(state, 17, 32)) ||
                 (InRange(target, 33, 34) && InRange(state, 33, 34)))) {
        // Target 34 switches in place only when the active zone's parent is the active SYSTEM.
        // Otherwise the frame navigates to it, and the result is 0.
        if (target == 34 && !ActiveZoneOnActiveSystem()) {
            MainFrameNavigateTo(static_cast<unsigned>(target));
            return 0;
        }
        // When the button's target is already shown and the select value is -1, nothing is
        // rebuilt. The frame is refreshed only when the active reference changed.
        if (target == state && m_nSelectSettingValue == -1) {
            if (changed) {
                if (CWnd* frame = GetParentFrame())
                    frame->SendMessage(WM_REFRESHALL);
            }
            result = 1;
        } else {
            // The diagram switched in place: this button goes with the
            // controls, so what follows reads no member.
            const int16_t settingId = m_nSelectSettingId;
            const int16_t settingValue = m_nSelectSettingValue;
            // Redrawing stays off while the controls are destroyed and made again, and the setting
            // is stored under the new state before the controls are made.
            view->SendMessage(WM_SETREDRAW, FALSE);
            view->DestroyDiagramControls();
            view->DestroyScreenControls();
            CurrentModuleState = target;
            StoreSetting(view->GetDocument(), settingId, settingValue);
            view->CreateScreenControls(view);
            view->CreateDiagramControls(view);
            view->SendMessage(WM_SETREDRAW, TRUE);
            view->Invalidate();
            DiagramDrawnFlag = 0;
            if (MainFrameDataWindowShown()) {
                CClientDC dc(view);
                view->DrawDataWindow(&dc);
                view->RedrawScreenControls();
            }
            ResetDBNavBarSelections();
            if (reference > 0)
                CloseElementList();
            // Returns straight away, because this button was destroyed with the other controls and
            // the closing step at the end would follow a call that reads no member.
            return 1;
        }
    } else {
        result = target == 0 ? 1 : 0;
    }
    if (result == 1 && reference > 0)
        CloseElementList();
    return result;
}

int16_t CKAPIconBtn::Activate(int32_t reference, int16_t force)
{
    // A group button without a reference opens the list for activation and reports 1.
    if (m_nGroup > 0 && reference == 0) {
        OpenList(ElementListActivateId);
        return 1;
    }
    // The targets and settings are copied first, because SelectComponent may destroy this button.
    // The document is read before that happens too.
    const int16_t target = m_nActivationTarget;
    const int16_t settingId = m_nActivateSettingId;
    const int16_t settingValue = m_nActivateSettingValue;
    CDocument* document = ViewDocument(GetParent());
    int16_t result = 0;
    // Without force or a reference nothing is selected, and the result stays 0.
    if (force || reference > 0) {
        // Targets above 37 go through SelectComponent. Targets up to 37 only make the bound
        // reference active.
        if (target > 37) {
            // Selecting may switch the diagram and take this button away.
            result = SelectComponent(reference);
        } else {
            if (reference > 0)
                m_binding.reference = reference;
            if (m_binding.reference > 0)
                SETACTIVEVYNREFERENCE(m_binding.reference, 0, 1);
            result = 1;
        }
    }
    if (result == 1) {
        if (InRange(target, 17, 32))
            TheCoreState.PlantDiagramState = target;
        StoreSetting(document, settingId, settingValue);
        // The setting is stored before navigating, so the target is reached with the setting
        // already in place.
        MainFrameNavigateTo(static_cast<unsigned>(target));
    } else if (reference > 0) {
        // A failed choice made from the list closes the list.
        CloseElementList();
    }
    return result;
}

CKAPElemListBox* CKAPIconBtn::OpenElementList()
{
    // The open list is kept as a window handle in TheScreensState, shared by every icon button.
    // OpenList closes any previous list first.
    return CKAPElemListBox::Live(TheScreensState.IconElementList);
}

void CKAPIconBtn::CloseElementList()
{
    CKAPElemListBox::Close(TheScreensState.IconElementList);
}

void CKAPIconBtn::OpenList(UINT id)
{
    CloseElementList();
    CWnd* parent = GetParent();
    if (!parent)
        return;
    CSize size = CKAPElemListBox::SizeForRows(m_nListRows);
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    CRect button;
    GetWindowRect(&button);
    // The list is placed in screen coordinates beside the button and then turned into the parent's
    // client coordinates.
    CRect place = PlaceElementList(button, size.cx, size.cy, screenWidth, screenHeight);
    parent->ScreenToClient(&place);
    auto* list = new CKAPElemListBox;
    if (!list->Create(CKAPElemListBox::PopupStyle, place, parent, id, 0, 0, 1, 0, 1,
                      static_cast<int16_t>(GetDlgCtrlID()))) {
        // Create failed, so no window exists and the object is deleted directly.
        delete list;
        return;
    }
    // The handle is stored before the list is filled, so CloseElementList can find the list even
    // while the parent fills it.
    TheScreensState.IconElementList = list->GetSafeHwnd();
    CWndProtector held(list);
    parent->SendMessage(WM_FILLELEMLIST, static_cast<WPARAM>(m_nGroup), reinterpret_cast<LPARAM>(list));
    // The parent's fill may destroy the list; if it did, no member of the list is touched.
    if (held.Gone())
        return;
    list->SetCurSel(0);
    list->SetFocus();
    DiagramDrawnFlag = 1;
}

// Messages

bool CKAPIconBtn::PressByKey(UINT key)
{
    const int16_t target = m_binding.target;
    const auto id = static_cast<UINT>(GetDlgCtrlID());
    const bool enter = key == VK_RETURN;
    if (enter || key == VK_SPACE) {
        // Navigation comes first. With target 5 and id 10010, Space navigates rather than
        // selecting, because the first test matches before the module test.
        if (IsDialogTarget(target) ||
            (InRange(static_cast<int>(id), 10000, 10199) && InRange(target, 0, 37))) {
            MainFrameNavigateTo(static_cast<unsigned>(target));
            return true;
        }
    }
    if (key == VK_SPACE && IsModuleTarget(target)) {
        SelectComponent(0);
        return true;
    }
    if (enter && (IsDialogTarget(m_nActivationTarget) || IsModuleTarget(m_nActivationTarget))) {
        Activate(0, 1);
        return true;
    }
    if (enter && InRange(target, 31000, 31999)) {
        PressTarget(target, id);
        return true;
    }
    return false;
}

void CKAPIconBtn::OnKeyDown(UINT key, UINT, UINT)
{
    // Keys no press handles may move focus. Only keys that do neither reach the default handling.
    if (PressByKey(key) || MoveFocusByKey(this, key))
        return;
    Default();
}

void CKAPIconBtn::OnSysKeyDown(UINT key, UINT, UINT)
{
    // F1 pressed with Alt opens the quick menu; every other system key goes to the default
    // handling.
    if (key == VK_F1)
        ShowQuickMenu();
    else
        Default();
}

// The press happens only when the button is released over it; a release
// elsewhere takes the press back, as a push button's does.
void CKAPIconBtn::OnLButtonUp(UINT, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const int16_t target = m_binding.target;
    const auto id = static_cast<UINT>(GetDlgCtrlID());
    if (client.PtInRect(point)) {
        // Navigation or selection may destroy the button, so the protector tells whether any
        // member may still be used.
        CWndProtector held(this);
        if (IsDialogTarget(target) ||
            (InRange(static_cast<int>(id), 10000, 10199) && InRange(target, 0, 37))) {
            MainFrameNavigateTo(static_cast<unsigned>(target));
        } else if (IsModuleTarget(target) && !SelectComponent(0)) {
            // A refused selection swallows the click.
            if (!held.Gone()) {
                // Default is skipped on this path, so the capture and the pushed look are undone
                // here.
                ReleaseCapture();
                SetState(FALSE);
            }
            return;
        }
        if (held.Gone())
            return;
    }
    Default();
}

void CKAPIconBtn::DropMessagesUntilReleased(UINT upMessage, int virtualKey)
{
    // With the capture taken, the mouse messages come to this window. The loop removes them until
    // the up message arrives, a quit is re-posted, or the key is no longer down. WaitMessage
    // sleeps while the queue is empty.
    SetCapture();
    for (;;) {
        MSG message;
        if (::PeekMessage(&message, m_hWnd, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // Not ours to drop: the program's loop must still see it.
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            if (message.message == WM_PAINT) {
                // A paint stays queued until done; drawing it costs nothing.
                ::DispatchMessage(&message);
                continue;
            }
            if (message.message == upMessage)
                break;
            continue;
        }
        // GetAsyncKeyState's high bit makes the value negative while the key is held, so a value
        // of 0 or more means the key was released.
        if (GetAsyncKeyState(virtualKey) >= 0)
            break;
        WaitMessage();
    }
}

void CKAPIconBtn::OnLButtonDblClk(UINT, CPoint)
{
    // A double click on a button without a dialog or module activation target gets plain default
    // handling.
    if (!IsDialogTarget(m_nActivationTarget) && !IsModuleTarget(m_nActivationTarget)) {
        Default();
        return;
    }
    // The release is dropped before Default sees the double click. The capture and the pushed look
    // are then undone, and the activation is forced.
    DropMessagesUntilReleased(WM_LBUTTONUP, VK_LBUTTON);
    CWndProtector held(this);
    Default();
    if (held.Gone())
        return;
    ReleaseCapture();
    SetState(FALSE);
    Activate(0, 1);
}

LRESULT CKAPIconBtn::OnMButtonDblClkMessage(WPARAM, LPARAM)
{
    DropMessagesUntilReleased(WM_MBUTTONUP, VK_MBUTTON);
    CWndProtector held(this);
    LRESULT result = Default();
    if (!held.Gone())
        ReleaseCapture();
    return result;
}

void CKAPIconBtn::OnRButtonDblClk(UINT, CPoint)
{
    DropMessagesUntilReleased(WM_RBUTTONUP, VK_RBUTTON);
    CWndProtector held(this);
    Default();
    if (!held.Gone())
        ReleaseCapture();
}

void CKAPIconBtn::OnRButtonDown(UINT, CPoint)
{
    SetFocus();
    ShowQuickMenu();
}

// Mask 0x30 sets bits 4 and 5, which enable commands 224 and 225. The kind passed is 2 for a
// button with an install definition and 1 otherwise.
void CKAPIconBtn::ShowQuickMenu()
{
    // Topic Help and Item Help; Uninstall stays disabled.
    ShowControlQuickMenu(this, 0x30, m_nInstallInfoId ? 2 : 1);
}

void CKAPIconBtn::OnSetFocus(CWnd*)
{
    AnnounceFocus(this, m_binding);
    Default();
}

void CKAPIconBtn::OnKillFocus(CWnd*)
{
    // A single space is passed to clear the status panes.
    ClearControlStatus(" ");
    Default();
}

UINT CKAPIconBtn::OnGetDlgCode()
{
    // Asking for every key makes Enter, Space and the arrows reach OnKeyDown instead of the
    // dialog's own key handling.
    return DLGC_WANTALLKEYS;
}

void CKAPIconBtn::PostNcDestroy()
{
    CBitmapButton::PostNcDestroy();
    // With m_bAutoDelete set, the object is deleted here after the base cleanup, so no pointer to
    // it may be used once its window is destroyed.
    if (m_bAutoDelete)
        delete this;
}
