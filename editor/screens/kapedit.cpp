/*
 * Implements the editor's data-bound edit control: it shows a project setting or a model value as
 * text, filters and stores what is typed, and keeps its font and label in step with the value's
 * status. Create builds the binding from arguments, CreateFromItem from a PANORIX control record.
 * Both let the window's own creation (PreCreateWindow, OnCreate) set up a private text heap and an
 * unbound state, then bind the edit and call FinishCreation, which shows the value through
 * OnRefreshValue. Typed text reaches the project through StoreValue: on Enter, on losing the
 * focus, or on a store message. StoreValue branches to StoreProjectSetting for command 0 and to
 * StoreModelValue for model commands. A refused number takes the focus back to be typed over.
 */
#include "screens/kapedit.h"

#include "base/drawing.h"
#include "base/textrecordfile.h"
#include "screens/controlservices.h"
#include "screens/frameservices.h"
#include "screens/kapdlg.h"
#include "screens/screenservices.h"
#include "screens/screenstate.h"
#include "screens/valuetext.h"
#include "screens/vynindex.h"

#include "base/utilities.h"
#include "base/waitcursor.h"
#include "kepttext.h"
#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "panorix/pxcontrol.h"
#include "panorix/pxdefdata.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"
#include "win/exports.h"
#include "win/usercalls.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The exact text a numeric retrieval yields for a number left to the simulation; OnRefreshValue
// swaps it for a label that fits.
constexpr char SimDefaultedText[] = "- simulation defaulted -";

// The marker's label of a number left to the simulation, in the longest
// form the edit's formatting rectangle holds in its font.
CString SimDefaultedLabel(CEdit* edit)
{
    // Longest form first. Should even the last be too wide it is still used: with a rectangle 70
    // pixels wide and forms measuring 150, 90 and 78, the loop finds none and "sim. default" stays
    // chosen.
    static const char* const forms[] = {SimDefaultedText, "sim. defaulted", "sim. default"};
    RECT format{};
    // The formatting rectangle, not the client rectangle, is what the text must fit in.
    edit->SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    CClientDC dc(edit);
    // The edit's own font is selected so the extents measure what the edit will draw; the previous
    // object is put back before the device context is released.
    HGDIOBJ before = ::SelectObject(dc.GetSafeHdc(), edit->GetFont());
    const char* chosen = forms[std::size(forms) - 1];
    for (const char* form : forms) {
        if (dc.GetTextExtent(form, static_cast<int>(std::strlen(form))).cx <= format.right - format.left) {
            chosen = form;
            break;
        }
    }
    ::SelectObject(dc.GetSafeHdc(), before);
    return chosen;
}

// RUN-PERIOD's years, which are shown without thousands commas. TRUE once
// both are known; an unresolved one is looked for again at the next call.
VynIndex RunPeriodBeginYear{"RUN-PERIOD", "BEGIN-YEAR"};
VynIndex RunPeriodEndYear{"RUN-PERIOD", "END-YEAR"};

// Both lookups run on every call: End's Resolve is evaluated before the && so a failure of Begin
// still lets End be found, and the stored result of Begin keeps the answer TRUE only when both are
// known.
BOOL ResolveRunPeriodYears()
{
    BOOL resolved = RunPeriodBeginYear.Resolve();
    return RunPeriodEndYear.Resolve() && resolved;
}

BOOL IsRunPeriodYear(int16_t command, int16_t keyword)
{
    // Both indexes name RUN-PERIOD, so a single comparison with Begin's command serves both years.
    return ResolveRunPeriodYears() && command == RunPeriodBeginYear.command &&
           (keyword == RunPeriodBeginYear.keyword || keyword == RunPeriodEndYear.keyword);
}

// A record's keyword, moved into the keyword set of the active component's
// TYPE when the record asks for it.
int16_t RecordKeyword(int16_t command, int16_t keyword, int16_t keywordSet)
{
    if (!keywordSet)
        return keyword;
    // The -1 is passed through as it stands; the record's flag alone decides whether the keyword
    // is moved.
    return static_cast<int16_t>(GETCOMMANDTYPEOFFSETKEYWORDINDEX(command, keyword, -1));
}

// A design length in pixels: stretched by `factor` (truncated), then by the
// character ratio.
int ScaledX(int16_t value, float factor)
{
    // The factor is applied and truncated before ScaleX: a design value of 10 with a factor of
    // 1.25 gives 12.5, truncated to 12, which ScaleX then converts.
    return ScaleX(static_cast<int>(value * factor));
}
int ScaledY(int16_t value, float factor)
{
    return ScaleY(static_cast<int>(value * factor));
}

} // namespace

// CKAPEdit

IMPLEMENT_DYNAMIC(CKAPEdit, CEdit)

BEGIN_MESSAGE_MAP(CKAPEdit, KapValueMessages<CEdit>)
ON_WM_CREATE()
ON_WM_GETDLGCODE()
ON_WM_CHAR()
ON_MESSAGE(WM_PASTE, OnPaste)
ON_WM_SYSKEYDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CKAPEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, int16_t controlType,
                      int16_t dataType, int32_t fontStyle, int16_t precisionOrLimit, const char* prompt,
                      int16_t command, int16_t keyword, int16_t elementCount, int16_t symbolType,
                      int16_t element, int32_t reference, int16_t helpId, int16_t statusId, int16_t nameField,
                      int16_t blankDefaults)
{
    // A null prompt becomes the empty text so that the binding's prompt is always a valid string.
    BindingRecord binding{.command = command,
                          .keyword = keyword,
                          .reference = reference,
                          .dataType = dataType,
                          .symbolType = symbolType,
                          .elementCount = elementCount,
                          .controlType = controlType,
                          .fontFlags = fontStyle,
                          .precisionOrLimit = precisionOrLimit,
                          .helpId = helpId,
                          .statusId = statusId,
                          .prompt = prompt ? prompt : ""};
    // The element goes through SetBindingElement rather than straight into the record, since it
    // must land in the array or list element the binding uses.
    SetBindingElement(binding, element);
    return Create(style, rect, parent, id, binding, nameField, blankDefaults);
}

BOOL CKAPEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, const BindingRecord& binding,
                      int16_t nameField, int16_t blankDefaults)
{
    // CWnd::Create below runs OnCreate, which resets the binding to an unbound edit; the binding
    // is therefore copied in only after the window exists, or it would be wiped.
    if (!RegisterKapEditClass())
        return FALSE;
    if (!CWnd::Create("kapedit", "", style | WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id)) {
        // PreCreateWindow may already have allocated the text heap before the creation failed, so
        // it is freed here.
        FreeHeap();
        return FALSE;
    }
    m_binding = binding;
    // With no help id given, the control's own id serves as one.
    if (!m_binding.helpId)
        m_binding.helpId = static_cast<int16_t>(id);
    m_second = {};
    m_nDisplayDataType = binding.dataType;
    m_bNameField = nameField;
    m_bBlankDefaults = blankDefaults;
    // Passing 0 means the font is chosen without the screen's float scaling.
    FinishCreation(0);
    return TRUE;
}

BOOL CKAPEdit::CreateFromItem(CWnd* parent, const CPXControl& item, int yOffset, int16_t floatScaling,
                              int16_t nameField, int parentWidth, int parentHeight)
{
    // A failed lookup is only reported: the edit is still made, and the years simply keep their
    // commas until a later call resolves them.
    if (!ResolveRunPeriodYears())
        AfxMessageBox("CKAPEdit: Error retrieving VYN information");
    if (!RegisterKapEditClass())
        return FALSE;
    bool navEdit = item.m_nType == ControlTypeNavEdit;
    // A nav edit shows its second binding's type, so alignment and filtering follow what it
    // displays rather than what it stores.
    int16_t displayType = navEdit ? item.m_nDataType2 : item.m_nDataType;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
    // Numbers are right-aligned, which an edit does only with the multi-line style; OnGetDlgCode
    // keeps Enter from breaking a line in them.
    if (IsNumericDataType(displayType, item.m_nCommand != 0))
        style |= ES_RIGHT | ES_MULTILINE;

    float fx = floatScaling ? ScreenSizeFactorX : 1.0f;
    float fy = floatScaling ? ScreenSizeFactorY : 1.0f;
    // The edit sits inside the frame the dialog draws around it: 3 pixels in from the left and 2
    // down, narrower by 4 and shorter by 3.
    int width = ScaledX(item.m_nWidth, fx) - 4;
    int height = ScaledY(item.m_nHeight, fy) - 3;
    int x = ScaledX(item.m_nX, fx) + 3;
    int y = yOffset + ScaledY(item.m_nY, fy) + 2;
    if (navEdit) {
        width -= 5;
        height -= 2;
        x += 2;
    }
    // Negative positions count from the parent's right or bottom edge: an m_nX that scales to -50,
    // plus 3, in a parent 400 wide places the edit at 353.
    if (item.m_nX < 0)
        x += parentWidth;
    if (item.m_nY < 0)
        y += parentHeight;
    // A negative size stretches the edit to the parent's edge less that amount: a width that comes
    // to -14, with x at 100 in a parent 400 wide, becomes 286 and ends 14 pixels short of the
    // right edge.
    if (item.m_nWidth < 0)
        width += parentWidth - x;
    if (item.m_nHeight < 0)
        height += parentHeight - y;
    // The id is cut to 16 bits, as a child window id is taken here.
    if (!CWnd::Create("kapedit", "", style, CRect(x, y, x + width, y + height), parent,
                      static_cast<uint16_t>(item.m_nID))) {
        FreeHeap();
        return FALSE;
    }

    BindingRecord binding{.command = item.m_nCommand,
                          .keyword = RecordKeyword(item.m_nCommand, item.m_nKeyword, item.m_bKeywordSet),
                          .dataType = item.m_nDataType,
                          .symbolType = item.m_nSymbolType,
                          .elementCount = item.m_nElementCount,
                          .controlType = item.m_nType,
                          .fontFlags = static_cast<int32_t>(item.m_dwFont),
                          .precisionOrLimit = item.m_nPrecision,
                          .target = navEdit ? item.m_nTarget : int16_t{0},
                          .helpId = item.m_nID2,
                          .statusId = item.m_nID3,
                          .prompt = item.m_strText7,
                          .enabled = item.m_bEnabled};
    SetBindingElement(binding, item.m_nElement);
    // An empty prompt of a model keyword is filled from the keyword's PANORIX defaults; keywords
    // at or above UnboundCommand, or at or below 0, keep the empty prompt.
    if (binding.prompt.IsEmpty() && IsBoundToCommand(binding) && binding.keyword > 0 &&
        binding.keyword < UnboundCommand) {
        if (const CPXDefData* defaults = PXGETDEFAULTDATA(binding.keyword))
            binding.prompt = defaults->m_strPrompt;
    }
    m_binding = binding;
    m_second = {};
    if (navEdit) {
        m_second.command = item.m_nCommand2;
        m_second.keyword = RecordKeyword(item.m_nCommand2, item.m_nKeyword2, item.m_bKeywordSet2);
        m_second.dataType = item.m_nDataType2;
        // The second binding's element is an array index for data types up to 10 and a list index
        // above; the unused one is -1.
        m_second.arrayElement = item.m_nDataType2 <= 10 ? item.m_nElement2 : int16_t{-1};
        m_second.listElement = item.m_nDataType2 > 10 ? item.m_nElement2 : int16_t{-1};
    }
    m_nDisplayDataType = displayType;
    m_bNameField = nameField;
    // Edits made from records always show defaults.
    m_bBlankDefaults = 0;
    FinishCreation(floatScaling);
    return TRUE;
}

void CKAPEdit::FinishCreation(int16_t floatScaling)
{
    // A project setting's text lives in the project file, which keeps no
    // more of a text than QuotedTextLimit characters and none of the
    // characters a kept text does not take (kepttext.h): the edit takes no
    // more, typed or pasted, and replaces those as they come, so what it
    // shows is what reopening shows.
    m_bKeptText = m_binding.command == 0 && TakesText() ? 1 : 0;
    if (m_bKeptText && m_binding.precisionOrLimit > 0) {
        m_binding.precisionOrLimit =
            static_cast<int16_t>(std::min<int>(m_binding.precisionOrLimit, velora::QuotedTextLimit));
        LimitText(m_binding.precisionOrLimit);
    }
    m_bProgramCreated = 1;
    // Project settings start with status 100; model values start at 0 until OnRefreshValue
    // retrieves their real status.
    m_binding.valueStatus = m_binding.command == 0 ? 100 : 0;
    m_bCommas = IsRunPeriodYear(m_binding.command, m_binding.keyword) ? 0 : 1;
    // When no font exists for the style flags, the edit keeps the font it has.
    if (CFont* font = GetStyleFont(static_cast<int16_t>(m_binding.fontFlags), 0, floatScaling))
        SetFont(*font, FALSE);
    OnRefreshValue();
}

BOOL CKAPEdit::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CEdit::PreCreateWindow(cs))
        return FALSE;
    // Any heap left from an earlier creation is released before a new one is made, so it cannot
    // leak.
    FreeHeap();
    // The block becomes the edit's private local heap, and its handle is passed as the instance so
    // the edit keeps its text there; the last 16 bytes of the block stay outside the heap.
    m_hHeap = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, EditHeapSize);
    if (!m_hHeap || !LocalInit(m_hHeap.value(), 0, GlobalSize(m_hHeap) - 16)) {
        FreeHeap();
        return FALSE;
    }
    cs.hInstance = HINSTANCE(m_hHeap.value());
    return TRUE;
}

void CKAPEdit::PostNcDestroy()
{
    // The base runs first, then the heap goes; only edits made by this code or by the class are
    // deleted, while other edits' objects stay with their owners.
    CEdit::PostNcDestroy();
    FreeHeap();
    if (m_bProgramCreated || m_bClassCreated)
        delete this;
}

void CKAPEdit::FreeHeap()
{
    if (m_hHeap)
        GlobalFree(m_hHeap);
    // The handle is cleared, so a second call frees nothing.
    m_hHeap = HGLOBAL();
}

int CKAPEdit::OnCreate(LPCREATESTRUCT)
{
    // A failure of the default creation aborts window creation with -1.
    if (Default() == -1)
        return -1;
    // Unbound until a creator binds it.
    m_binding = BindingRecord{.controlType = ControlTypeEdit, .fontFlags = 1};
    m_second = {};
    m_nDisplayDataType = 0;
    // Every flag restarts at 0 except commas, which are on until FinishCreation finds a RUN-PERIOD
    // year.
    m_bNameField = m_bNameLock = m_bBlankDefaults = m_bKeptText = 0;
    m_bCommas = 1;
    LimitText(EditTextLimit);
    OnRefreshValue();
    return 0;
}

BOOL CKAPEdit::TakesText() const
{
    // Settings of the project and controls bound to nothing hold text as
    // data type 0; values of the model as its text types.
    return IsTextDataType(m_binding.dataType, m_binding.keyword, IsBoundToCommand(m_binding));
}

void CKAPEdit::OnChar(UINT key, UINT repeat, UINT flags)
{
    // Tab and character 3 go to the default handling before any check, even in a disabled or
    // locked edit.
    if (key == '\t' || key == 3) {
        Default();
        return;
    }
    // The character is mapped before the enabled check, so a kept text never holds a character the
    // project file would not keep.
    if (m_bKeptText)
        key = common::KeptTextTypedCharacter(key);
    // Disabled, not applicable, or name-locked (a model symbol not made by the user): every other
    // character beeps and is dropped.
    if (m_binding.enabled <= 0 || m_binding.notApplicable || m_bNameLock) {
        MessageBeep(0);
        return;
    }
    bool navEdit = m_binding.controlType == ControlTypeNavEdit;
    // Names refuse these ASCII punctuation characters; nav edits are left to the checks below.
    if (m_bNameField && !navEdit && key < 128 &&
        std::strchr(" !\"#$%&'()*+,/:;<=>?@[\\]^`{|}", static_cast<int>(key))) {
        MessageBeep(0);
        return;
    }
    // These six characters pass unchecked; key != 0 is needed because strchr matches a null key
    // against the string's terminator.
    bool passes = std::strchr("#$%&'(", static_cast<int>(key)) && key != 0;
    if (!navEdit && (key == '\b' || key == '.'))
        passes = true;
    if (!passes) {
        // Enter navigates when the edit has a target; otherwise a modified value is stored. When
        // the store refuses it and the edit still exists, the whole text is selected to be typed
        // over.
        if (key == '\r' && !IsFreeText()) {
            CWndProtector held(this);
            if (!Navigate() && GetModify() && !StoreValue() && !held.Gone())
                SetFocusSelectAll(); // the refused number, to be typed over
            return;
        }
        if (navEdit) {
            MessageBeep(0);
            return;
        }
        if (!TakesCharacter(key)) {
            MessageBeep(0);
            return;
        }
    }
    // The character goes to the edit's default procedure directly; the parent then hears of it
    // with the control's id.
    DefWindowProc(WM_CHAR, key, MAKELPARAM(repeat, flags));
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_EDITCHAR, GetDlgCtrlID(), 0);
}

LRESULT CKAPEdit::OnPaste(WPARAM, LPARAM)
{
    // Only kept texts filter a paste; others paste by default.
    if (!m_bKeptText)
        return Default();
    common::PasteKeptText(*this);
    return 0;
}

BOOL CKAPEdit::TakesCharacter(UINT key) const
{
    if (TakesText()) {
        // A component's name may hold '*', no value of a keyword.
        if (key == '*' && IsBoundToCommand(m_binding) && m_binding.keyword != 0)
            return FALSE;
        // The character takes the selection's place: a text at its limit is
        // typed over once selected.
        int start = 0, end = 0;
        GetSel(start, end);
        // Example: limit 20, text of 20 characters, 5 selected: 15 < 20, so the character is
        // taken. With nothing selected it is refused. The limit never exceeds EditTextLimit.
        return GetWindowTextLength() - (end - start) <
               std::min<int>(m_binding.precisionOrLimit, EditTextLimit);
    }
    if (IsNumericDataType(m_nDisplayDataType, IsBoundToCommand(m_binding))) {
        if ((key >= '0' && key <= '9') || key == '-')
            return TRUE;
        // An exponent letter is taken only when the binding has a positive precision.
        return m_binding.precisionOrLimit > 0 && (key == 'E' || key == 'e');
    }
    return TRUE; // a symbol's name
}

int16_t CKAPEdit::StoreValue()
{
    // An unmodified edit has nothing to store and counts as success.
    if (!GetModify())
        return 1;
    CString text;
    GetWindowText(text);
    // The modified flag is cleared before storing, so a store entered again while this one runs,
    // for example from a focus change during a message box, finds nothing to do.
    SetModify(FALSE);
    if (m_binding.command == UnboundCommand)
        return 1; // its dialog reads the text
    UINT id = GetDlgCtrlID();
    CString message;
    BOOL rangeRefused = FALSE;
    BOOL stored = FALSE;
    // The protector tells whether the store destroyed the edit; once it is gone, no member may be
    // touched.
    CWndProtector held(this);
    if (m_binding.command == 0) {
        stored = StoreProjectSetting(text, id);
    } else if (ISVALIDVYNCOMMAND(m_binding.command)) {
        stored = StoreModelValue(text, message, rangeRefused);
        // The edit vanished during the store: only the range result is reported.
        if (held.Gone())
            return rangeRefused ? 0 : 1;
    }
    if (stored) {
        // The document sees a change of the model by itself, and marks a
        // stored project setting the project file keeps.
        CWnd* parent = GetParent();
        if (EditTrackingIsOn() && parent)
            ApplyControlModifications(this, parent);
        if (held.Gone())
            return 1;
        parent = GetParent();
        // Coded dialogs (ids 31000-31999) are told by a posted message which control stored, so
        // they can react once the store has returned.
        if (parent && id >= 31000 && id <= 31999)
            parent->PostMessage(WM_STOREVALUE, id, 0);
        return 1;
    }
    // A failed store that produced a message shows it; the edit then shows the project's value
    // again in place of what was typed.
    if (!message.IsEmpty())
        AfxMessageBox(message);
    if (!held.Gone())
        OnRefreshValue();
    // Only a range refusal returns 0; every other outcome, failure included, returns 1, so callers
    // re-select the text only for numbers to be typed again.
    return rangeRefused ? 0 : 1;
}

BOOL CKAPEdit::StoreProjectSetting(const CString& text, UINT id)
{
    // A setting a screen only shows, and the types no setting has.
    int16_t type = m_binding.dataType;
    if (id == 31606 || (type != 0 && type != 1 && type != 3 && type != 4))
        return FALSE;
    // A setting that fails to store leaves nothing recorded.
    if (!StoreCurrentProjectSetting(text, m_binding.keyword))
        return FALSE;
    // After a store the change of the setting's keyword is recorded under command 0.
    TESSAROADDVYNMOD(0, m_binding.keyword, 0, 0, 0, 1);
    return TRUE;
}

BOOL CKAPEdit::StoreModelValue(const CString& text, CString& message, BOOL& rangeRefused)
{
    const BindingRecord& b = m_binding;
    CWnd* owner = GetOwnerDialog(GetParent());
    // The TITLE component is made when needed before anything is stored; failing that, the store
    // stops with the message.
    if (!EnsureTitleComponent(b.command, owner)) {
        message = "Error encountered creating TITLE component.";
        return FALSE;
    }
    // Numbers pass the range check before the engine sees them; a refusal sets rangeRefused, which
    // StoreValue turns into a 0 result.
    if (IsNumericDataType(b.dataType, TRUE) &&
        !AcceptTypedNumber(b.command, b.keyword, text, b.precisionOrLimit, 0)) {
        rangeRefused = TRUE;
        return FALSE;
    }
    SHORT status = 0;
    {
        WaitCursor wait;
        status = VYNSETDATA(b.command, b.keyword, const_cast<char*>(static_cast<LPCSTR>(text)), -1, 0, 0,
                            EditTrackingIsOn(), BindingElement(b), 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    }
    // The engine's status is handed to CommitControlStore with the owner dialog, and a failed
    // commit reports no store.
    if (!CommitControlStore(status, b.keyword, owner))
        return FALSE;
    // The stored value's new status is read back so colouring and the quick menu follow the new
    // state.
    m_binding.valueStatus = GETVYNDATATYPE(b.command, b.keyword, b.arrayElement, -1, 0);
    return TRUE;
}

LRESULT CKAPEdit::OnRefreshValue(WPARAM, LPARAM)
{
    // Free text is left as typed: no refresh replaces it.
    if (IsFreeText())
        return 1;
    const BindingRecord& b = m_binding;
    UINT id = GetDlgCtrlID();
    if (IsBoundToCommand(b) && b.keyword != UnboundCommand)
        m_bNameLock = ISVYNUSERSYMBOL(b.command, b.reference, 0, -1, -1, -1, -1) ? 0 : 1;
    CString text;
    BOOL notApplicable = FALSE;
    if (b.command == UnboundCommand || b.keyword == UnboundCommand) {
        // Unbound commands or keywords show a placeholder with the control id.
        text.Format("NYI %d", id);
    } else if (IsNumericDataType(m_nDisplayDataType, b.command != 0)) {
        if (b.command == 0)
            ShowSettingNumber(text, id);
        else if (ISVALIDVYNCOMMAND(b.command))
            notApplicable = ShowModelValue(text, id);
        else
            text = "---";
    } else if (b.command == 0 && m_nDisplayDataType == 0) {
        // A text setting shows its stored text; in a coded dialog an unknown setting keeps what
        // the edit shows, elsewhere a placeholder with the id.
        if (CurrentProjectSetting(b.keyword))
            text = CurrentProjectSettingText(b.keyword);
        else if (id >= 31000 && id <= 31999)
            GetWindowText(text);
        else
            text.Format("VL %d", id);
    } else if (!ISVALIDVYNCOMMAND(b.command)) {
        text.Format("NYI %d", id);
    } else {
        notApplicable = ShowModelValue(text, id);
    }
    // The font and the label are switched before the text is set, so the new text is drawn in the
    // matching style.
    SetNotApplicable(notApplicable);
    if (IsNumericDataType(m_nDisplayDataType, b.command != 0) && text == SimDefaultedText)
        text = SimDefaultedLabel(this);
    Invalidate();
    SetWindowText(text);
    SetModify(FALSE);
    // The shown text is kept apart from the window text, which typing changes.
    m_strDisplayText = text;
    return 1;
}

void CKAPEdit::ShowSettingNumber(CString& text, UINT id) const
{
    const void* setting = CurrentProjectSetting(m_binding.keyword);
    if (!setting) {
        text.Format("VL %d", id);
        return;
    }
    // Type 1 is a 16-bit integer, 3 a float, any other a double; memcpy reads the setting whatever
    // its alignment.
    if (m_nDisplayDataType == 1) {
        int16_t value = 0;
        std::memcpy(&value, setting, sizeof value);
        text.Format("%d", value);
    } else if (m_nDisplayDataType == 3) {
        float value = 0;
        std::memcpy(&value, setting, sizeof value);
        FormatNumberText(text, value, m_binding.precisionOrLimit, FALSE);
    } else {
        double value = 0;
        std::memcpy(&value, setting, sizeof value);
        // Doubles show 0 to 7 decimals: a precision of 9 prints 7, a negative one 0.
        text.Format("%.*f", std::clamp<int>(m_binding.precisionOrLimit, 0, 7), value);
    }
}

BOOL CKAPEdit::ShowModelValue(CString& text, UINT id)
{
    BindingRecord& b = m_binding;
    // Room for a whole array or list, and never less than a text.
    std::size_t count = b.arrayElement < 0 && b.listElement < 0 ? std::max<int>(1, b.elementCount) : 1;
    std::vector<std::byte> buffer(std::max<std::size_t>(count * 4, 144), std::byte{0});
    b.valueStatus = VYNRETRIEVEDATA(b.command, b.keyword, buffer.data(), b.reference, b.arrayElement,
                                    b.listElement, 0, m_second.command, m_second.keyword,
                                    m_second.arrayElement, m_second.listElement, 0, 2);
    int32_t word = 0;
    std::memcpy(&word, buffer.data(), sizeof word);
    // The first four bytes are read as a float to test for the engine's marker values before the
    // type decides how to show them.
    float value = std::bit_cast<float>(word);
    // An unused value is not applicable: "n/a" and TRUE, which italicises the edit, unless the
    // edit shows defaults as blanks.
    if (value == qenvyn::ValueUnused && !m_bBlankDefaults) {
        text = "n/a";
        return TRUE;
    }
    // While required values are asked for, statuses 9 and 10 show empty.
    if (AskingForRequiredValues() && (b.valueStatus == 9 || b.valueStatus == 10))
        return FALSE;
    // A number the engine works out itself shows its marker's label: its
    // status says a value is there.
    if (b.valueStatus != 0 && value == qenvyn::ValueSimDefaulted && !m_bBlankDefaults &&
        IsNumericDataType(m_nDisplayDataType, TRUE)) {
        FormatNumberOrStatus(text, value, b.valueStatus, b.precisionOrLimit);
        return FALSE;
    }
    // Shown only with a nonzero status and no reserved value; edits that blank defaults also hide
    // statuses 1 and 2.
    BOOL shown = b.valueStatus != 0 && !ISVYNRESERVEDVALUE(value) &&
                 (!m_bBlankDefaults || (b.valueStatus != 1 && b.valueStatus != 2));
    if (!shown)
        return FALSE;
    if (IsNumericDataType(m_nDisplayDataType, TRUE)) {
        // The precision is capped at 7 in the binding itself, so the cap lasts past this call.
        if (b.precisionOrLimit > 7)
            b.precisionOrLimit = 7;
        FormatNumberText(text, value, b.precisionOrLimit, m_bCommas);
        // Hour values in narrow columns keep three characters.
        if (id >= 31570 && id <= 31593 && CharWidthRatio < 1.2f && text.GetLength() > 3)
            text = value > 0 && value < 1 ? text.Right(3) : text.Left(3);
    } else if (IsTextDataType(m_nDisplayDataType, m_second.command > 0 ? m_second.keyword : b.keyword,
                              TRUE)) {
        const char* stored = reinterpret_cast<const char*>(buffer.data());
        // strnlen stops within the buffer, so a text filling it without a terminator is still
        // bounded.
        text = CString(stored, static_cast<int>(strnlen(stored, buffer.size() - 1)));
    } else {
        // Neither number nor text: the first word is a symbol index named by the binding's symbol
        // type.
        text = GetSymbolName(word, b.symbolType);
    }
    return FALSE;
}

void CKAPEdit::SetNotApplicable(BOOL notApplicable)
{
    // Nothing is done unless the state really changes, so the font and the label are not redrawn
    // on every refresh.
    if ((m_binding.notApplicable != 0) == (notApplicable != 0))
        return;
    m_binding.notApplicable = notApplicable ? 1 : 0;
    auto style = static_cast<int16_t>(notApplicable ? FontItalic : m_binding.fontFlags);
    if (CFont* font = GetStyleFont(style, 0, 0))
        SetFont(*font, TRUE);
    // The message is posted, so the parent redraws the label after this refresh completes.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_REDRAWLABEL, GetDlgCtrlID(), m_binding.notApplicable);
}

LRESULT CKAPEdit::OnStoreValue(WPARAM, LPARAM)
{
    // Returns 0 only when a number was refused by the range check.
    return StoreValue();
}

LRESULT CKAPEdit::OnGetValueStatus(WPARAM, LPARAM)
{
    return ControlValueStatus(m_binding);
}

void CKAPEdit::OnSetFocus(CWnd*)
{
    CWndProtector held(this);
    // Announcing the focus may destroy the edit; the default handling runs only if it still
    // exists.
    AnnounceFocus(this, m_binding);
    if (!held.Gone())
        Default();
}

void CKAPEdit::OnKillFocus(CWnd* next)
{
    // The window the focus goes to, by its handle: the message box of a
    // refusal runs a loop that may free the temporary object.
    const HWND going = next ? next->GetSafeHwnd() : HWND();
    CWndProtector held(this);
    const BOOL refused = GetModify() && !StoreValue();
    // The status is cleared even when the store was refused.
    ClearControlStatus("");
    if (held.Gone())
        return;
    Default();
    // A refused number is mended where it was typed: the edit takes the
    // keyboard back from the control of its own window the focus was going
    // to, once it has let go of it, as a refused entry of a dialog does.
    // Leaving for another window, or for none, or hidden, it lets the
    // focus go.
    if (refused && !held.Gone() && IsWindowVisible() && going && ::IsWindow(going) &&
        CWnd::FromHandle(going)->GetTopLevelParent() == GetTopLevelParent())
        SetFocusSelectAll();
}

UINT CKAPEdit::OnGetDlgCode()
{
    auto code = static_cast<UINT>(Default());
    // The message being asked about comes through lParam and may be null; only a WM_KEYDOWN of
    // Return counts as Enter.
    const auto* message = reinterpret_cast<const MSG*>(AfxGetCurrentMessage()->lParam);
    bool enter = message && message->message == WM_KEYDOWN && message->wParam == VK_RETURN;
    bool navigates = m_binding.controlType == ControlTypeNavEdit && m_binding.target > 0;
    // A number's edit is multi-line only to stand right-aligned: Enter takes
    // its value rather than pressing the dialog's default button, as Enter
    // in a one-line text does.
    bool multiline = (GetStyle() & ES_MULTILINE) != 0;
    if (enter && (navigates || (multiline && (m_binding.command != UnboundCommand || IsFreeText()))))
        code |= DLGC_WANTMESSAGE;
    return code;
}

BOOL CKAPEdit::Navigate()
{
    // Only nav edits with a positive target navigate.
    if (m_binding.controlType != ControlTypeNavEdit || m_binding.target <= 0)
        return FALSE;
    MainFrameNavigateTo(static_cast<uint16_t>(m_binding.target));
    return TRUE; // the edit may be gone
}

void CKAPEdit::OnLButtonDblClk(UINT, CPoint)
{
    // A double click on a nav edit navigates instead of selecting a word.
    if (!Navigate())
        Default();
}

void CKAPEdit::OnRButtonDown(UINT, CPoint)
{
    CWndProtector held(this);
    // Selecting may move the focus and destroy the edit, so the menu opens only if it survives.
    SetFocusSelectAll();
    if (!held.Gone())
        OpenQuickMenu();
}

void CKAPEdit::OnSysKeyDown(UINT key, UINT, UINT)
{
    // F1 comes as a system key here and opens the quick menu; other system keys keep their default
    // handling.
    if (key == VK_F1)
        OpenQuickMenu();
    else
        Default();
}

void CKAPEdit::SetFocusSelectAll()
{
    CWndProtector held(this);
    // Taking the focus runs another control's focus loss, which may store and destroy this edit.
    SetFocus();
    if (held.Gone())
        return;
    // A press at the left edge and a shift-held one past the right edge:
    // the whole text selected, its start in view.
    CRect client;
    GetClientRect(client);
    int middle = client.Height() / 2;
    SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, middle));
    SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(client.right + 1, middle));
    SendMessage(WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(client.right + 1, middle));
}

uint16_t CKAPEdit::QuickMenuMask() const
{
    const BindingRecord& b = m_binding;
    uint16_t mask = 0x30; // item and topic help
    // Outside the valid commands, or for an unbound keyword, only the help entries are offered.
    if (b.command < 1 || b.command > KVTGETNUMCOMMANDS() || b.keyword == UnboundCommand)
        return mask;
    mask |= 0x06; // comment, default and range
    if (!IsTextDataType(KVTGETKEYWORDTYPE(b.keyword), b.keyword, TRUE))
        mask |= 0x200; // the user default
    if (CanResetToDefault(b.command, b.keyword, BindingElement(b), b.valueStatus, b.reference, 0))
        mask |= 0x08;
    // CURVE-FIT is looked up once and kept; an unresolved lookup offers no curve entry.
    static VynIndex curveFit{"CURVE-FIT"};
    if (b.symbolType > 0 && curveFit.Resolve() &&
        b.symbolType == GETSYMBOLTYPEFROMVYNCOMMAND(curveFit.command))
        mask |= 0x40;
    mask |= 0x80; // the schedule editor
    if (IsVynBinding(b.command, b.keyword) && !b.notApplicable && !IsListDataType(b.dataType))
        mask |= 0x01; // an expression
    return mask;
}

void CKAPEdit::OpenQuickMenu()
{
    ShowControlQuickMenu(this, QuickMenuMask(), 0);
}
