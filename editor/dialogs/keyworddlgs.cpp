/*
 * Builds the read-only default/range sheet for one keyword value and sets up the schedule editor's
 * pages. CViewDefDlg makes its Done and Edit/View Expressions buttons once, in OnInitDialog. Each
 * paint asks SheetLines for a fresh list of lines, which gathers the value's names, prompt, data
 * type, range, three values and units from the vocabulary and the VYN queries. The paint then
 * draws those lines top-down, using the heading and text fonts. The expressions button opens
 * C3ExpressionDlg modally on the same value. CSchedTabDlg adds its four pages in a fixed order,
 * passing a build flag of 1 only to the start page, then activates that page and gathers the
 * comparison schedules.
 */
#include "dialogs/keyworddlgs.h"

#include "base/drawing.h"
#include "base/utilities.h"
#include "dialogs/expressionsdlg.h"
#include "dialogs/schedannpage.h"
#include "dialogs/schedcwkpage.h"
#include "dialogs/scheddaypage.h"
#include "dialogs/schedweekpage.h"
#include "screens/kapbuttons.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

namespace {

constexpr int16_t ViewDefId = 31980;
constexpr UINT ViewExpressionsId = 31981;
constexpr int ViewDefWidth = 550;
constexpr int ViewDefHeight = 400;
// The headings' style word; the lines are in the text style.
constexpr int16_t HeadingStyle = FontItalicUnderlined;

// A list type, or a length above one, takes the plural nouns, so both "A list of" and a count such
// as "3 " read on into plural words.
bool IsPlural(int16_t type, int32_t length)
{
    return IsListDataType(type) || length > 1;
}

CString NameWithLongName(LPCSTR name, LPCSTR longName)
{
    CString text = name ? name : "";
    if (longName && *longName)
        text += CString(" (") + longName + ")";
    return text;
}

} // namespace

// Text types are answered first, at four characters per cell: length 20 gives "up to 80
// characters". Type 7 answers "(unknown)". Every other type opens with "A list of", the count or
// "A single", then adds the noun for its kind. For example, a numeric type that is not a list,
// with length 3, gives "3 numeric values.".
CString DataTypeSentence(int16_t type, int32_t length, int32_t symbolType)
{
    CString text;
    if (IsTextDataType(type, 1, TRUE)) {
        text.Format("A character string of up to %d characters.", static_cast<int>(4 * length));
        return text;
    }
    if (type == 7)
        return "(unknown)";
    bool plural = IsPlural(type, length);
    if (IsListDataType(type))
        text = "A list of ";
    else if (length > 1)
        text.Format("%d ", static_cast<int>(length));
    else
        text = "A single ";
    if (IsNumericDataType(type, TRUE)) {
        if (type == 6)
            text += "rounded ";
        text += plural ? "numeric values" : "numeric value";
    } else if (type == 10) {
        text += "reference to a child building component";
    } else if (type == 20) {
        text += "references to child building components";
    } else if (IsSymbolDataType(type, 1)) {
        // Symbol types up to 99 name building components; higher ones are fixed symbolic values.
        if (symbolType <= 99)
            text += plural ? "references to other building components"
                           : "reference to another building component";
        else
            text += plural ? "pre-defined symbolic values" : "pre-defined symbolic value";
    }
    text += ".";
    return text;
}

// Both bounds at zero means no check at all. The bounds are formatted to two places. Type 1 with a
// minimum of 0 is the only case that uses "<=", and for type 1 the upper side reads "Caution"
// instead of "Error".
CString RangeLine(int16_t type, float minimum, float maximum)
{
    if (minimum == 0.0f && maximum == 0.0f)
        return "No range checking performed on input value.";
    CString low, high;
    FormatNumberText(low, minimum, 2, TRUE);
    FormatNumberText(high, maximum, 2, TRUE);
    CString text = "Error if value ";
    text += type == 1 && minimum == 0.0f ? "<= " : "< ";
    text += low + "  and  " + (type == 1 ? "Caution" : "Error") + " if value > " + high + ".";
    return text;
}

// There is no serial comma: two names give "A and B", and only the last pair is joined by " and ".
CString SubtypeLine(const std::vector<CString>& names)
{
    if (names.empty())
        return "";
    CString text = names.size() > 1 ? "The compatible subtypes are " : "The only compatible subtype is ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text + ".";
}

// Commands count from 1 while vocabulary positions count from 0, so command 1 asks for position 0.
// Flag 1 fetches the name and flag 0 the long name, which is added in parentheses.
CString CommandNameText(int32_t command)
{
    if (command < 1 || command > KVTGETNUMCOMMANDS())
        return "(unknown)";
    auto position = static_cast<SHORT>(command - 1);
    return NameWithLongName(KVTGETCOMMANDNAME(position, 1), KVTGETCOMMANDNAME(position, 0));
}

CString KeywordNameText(int32_t command, int32_t keyword)
{
    // The four pseudo-keywords are named before the command is checked, so they keep their names
    // even under a command outside the vocabulary. NAME and NAME-OPT are given only inside it.
    switch (keyword) {
    case 20000:
        return "PARENT";
    case 20001:
        return "GRAND-PARENT";
    case 20010:
        return "TYPE";
    case 20011:
        return "VALUE";
    default:
        break;
    }
    if (command < 1 || command > KVTGETNUMCOMMANDS())
        return "(unknown)";
    if (keyword == 0)
        return "NAME";
    if (keyword == 20020)
        return "NAME-OPT";
    // Keywords 1 to 0x8000 map to positions 0 to 0x7FFF. Anything else, or a position with no
    // name, gives "(unknown)".
    LPCSTR name =
        keyword >= 1 && keyword <= 0x8000 ? KVTGETKEYWORDNAME(static_cast<SHORT>(keyword - 1), 1) : nullptr;
    if (!name)
        return "(unknown)";
    return NameWithLongName(name, KVTGETKEYWORDNAME(static_cast<SHORT>(keyword - 1), 0));
}

// The scan runs from the right, so the first blank that fits gives the longest first line. The
// caller drops the blank itself with Mid(at + 1). Position 0 is never tried, so a text whose only
// blank leads it returns -1.
int PromptBreak(const CString& text, int width, const std::function<int(const CString&)>& measure)
{
    if (measure(text) <= width)
        return -1;
    for (int at = text.GetLength() - 1; at > 0; --at)
        if (text[at] == ' ' && measure(text.Left(at)) <= width)
            return at;
    return -1;
}

BEGIN_MESSAGE_MAP(CViewDefDlg, CKAPDlg)
ON_WM_PAINT()
ON_BN_CLICKED(ViewExpressionsId, OnViewExpressions)
END_MESSAGE_MAP()

CViewDefDlg::CViewDefDlg(int32_t command, int32_t keyword, int32_t element, int32_t reference,
                         int16_t arrayIndex, int16_t displayCode, const char* label, CWnd* parent)
    : CKAPDlg(ViewDefId, ViewDefId, parent), m_lCommand(command), m_lKeyword(keyword),
      m_lElement(element < 0 ? 0 : element), m_lReference(reference), m_nArrayIndex(arrayIndex),
      m_nDisplayCode(displayCode < 0 ? int16_t{2} : displayCode), m_strLabel(label ? label : "")
{
}

BOOL CViewDefDlg::OnInitDialog()
{
    // Controls are made only on the first call, and clearing m_nFirstTime stops a later init from
    // adding them twice. Done carries IDOK and is the default button.
    if (m_nFirstTime) {
        PlaceCodedDialog(ViewDefWidth, ViewDefHeight);
        SetWindowText("View Default/Range");
        CKAPButton* done = CreateDialogButton(
            this, GetPanorixString(103), "Press Done when finished viewing default and range information.", 1,
            CRect(455, 340, 530, 364), IDOK, FontNormal);
        CreateDialogButton(this, "Edit/View Expressions...",
                           "Press Edit/View Expressions to display input and default expressions.", 0,
                           CRect(270, 340, 440, 364), ViewExpressionsId, FontNormal, FALSE);
        SetDefID(IDOK);
        if (done)
            done->SetFocus();
        m_nFirstTime = 0;
    }
    return CDialog::OnInitDialog();
}

// The names and prompt sections are always present. The type, values and units sections appear
// only for a pair that IsVynBinding accepts. endSection marks whatever line was pushed last, and
// each section's heading guarantees that there is one.
std::vector<ViewDefLine> CViewDefDlg::SheetLines() const
{
    std::vector<ViewDefLine> lines;
    auto heading = [&](const char* text) { lines.push_back({ViewDefLine::Heading, text, "", false}); };
    auto line = [&](ViewDefLine::Kind kind, const CString& text) {
        lines.push_back({kind, text, "", false});
    };
    auto endSection = [&] { lines.back().sectionEnd = true; };

    heading("VYN Command and Keyword Names:");
    line(ViewDefLine::Text, "Command: " + CommandNameText(m_lCommand) +
                                "      Keyword: " + KeywordNameText(m_lCommand, m_lKeyword));
    endSection();
    heading("Status Bar Message:");
    line(ViewDefLine::Prompt, m_strLabel.IsEmpty() ? CString("(none)") : m_strLabel);
    endSection();
    if (!IsVynBinding(m_lCommand, m_lKeyword))
        return lines;

    auto type = static_cast<int16_t>(VYNGETKEYTYPE(m_lKeyword));
    int32_t length = VYNGETKEYVALUELENGTH(m_lKeyword);
    int32_t symbolType = VYNGETKEYSYMBOLTYPE(m_lKeyword);
    BOOL text = IsTextDataType(type, m_lKeyword, TRUE);
    BOOL numeric = IsNumericDataType(type, TRUE);
    BOOL symbolic = IsSymbolDataType(type, 1);

    heading("Data Type Information:");
    line(ViewDefLine::Text, DataTypeSentence(type, length, symbolType));
    if (symbolic && VYNCANLOADFROMLIBRARY(m_lKeyword))
        line(ViewDefLine::Text, "The referenced building component can be loaded from a library.");
    // Subtype names are listed only for component references (symbol types 1 to 99). At most three
    // subtype values are read.
    if (symbolic && symbolType >= 1 && symbolType <= 99) {
        LONG values[3] = {};
        SHORT count = VYNGETSUBTYPEVALUES(m_lKeyword, values);
        // The first subtype's type decides whether the names are symbolic. A count of zero gives
        // -1, so no subtype line appears.
        LONG subtypeType = count > 0 ? VYNSYMBOLINDEXTOTYPE(values[0]) : -1;
        if (subtypeType > 99) {
            std::vector<CString> names;
            for (SHORT i = 0; i < count && i < 3; ++i)
                names.push_back(GetSymbolName(values[i], static_cast<int16_t>(subtypeType)));
            line(ViewDefLine::Text, SubtypeLine(names));
        }
    }
    if (numeric)
        line(ViewDefLine::Text,
             RangeLine(type, VYNGETKEYMINVALUE(m_lKeyword), VYNGETKEYMAXVALUE(m_lKeyword)));
    endSection();

    heading("Current and Default Values:");
    // Text types and type 7 have no values to show, so the section holds just "(none)".
    if (text || type == 7) {
        line(ViewDefLine::Text, "(none)");
    } else {
        const char* labels[] = {"Current value:", "User-defined default:", "QEN-2 default:"};
        auto shownSymbolType = static_cast<int16_t>(symbolic ? symbolType : -1);
        // Source 0 is the current value, 1 the user-defined default and 2 the engine default, in
        // the same order as the labels.
        for (int16_t source = 0; source < 3; ++source) {
            CString value;
            FormatKeywordValue(source, numeric, m_lCommand, m_lKeyword, m_lReference,
                               static_cast<int16_t>(m_lElement), m_nDisplayCode, shownSymbolType, value,
                               FALSE);
            lines.push_back({ViewDefLine::Row, labels[source], value, false});
        }
    }
    endSection();

    heading("Units Label:");
    CString units = UnitsLabel(static_cast<int16_t>(VYNGETKEYUNITSINDEX(m_lKeyword)));
    line(ViewDefLine::Text, units.IsEmpty() ? CString("(none)") : units);
    endSection();
    return lines;
}

void CViewDefDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    dc.SetBkMode(TRANSPARENT);
    CFont* heading = GetStyleFont(HeadingStyle, 0, 0);
    CFont* text = GetStyleFont(FontNormal, 0, 0);
    CFont* before = dc.SelectObject(text);
    CRect client;
    GetClientRect(&client);
    // This is the pixel width left after the 30-unit indent and a 10-unit right margin. It is in
    // the same pixel measure as the lambda below, which uses the text font already selected.
    const int promptWidth = client.Width() - ScaleX(30) - ScaleX(10);
    auto measure = [&dc](const CString& s) { return static_cast<int>(dc.GetTextExtent(s).cx); };

    int y = 10;
    for (const ViewDefLine& line : SheetLines()) {
        if (line.kind == ViewDefLine::Heading) {
            dc.SelectObject(heading);
            dc.TextOut(ScaleX(10), ScaleY(y), line.text);
            y += 20;
            continue;
        }
        dc.SelectObject(text);
        if (line.kind == ViewDefLine::Prompt) {
            int at = PromptBreak(line.text, promptWidth, measure);
            if (at >= 0) {
                dc.TextOut(ScaleX(30), ScaleY(y), line.text.Left(at));
                y += 17;
                dc.TextOut(ScaleX(30), ScaleY(y), line.text.Mid(at + 1));
            } else {
                dc.TextOut(ScaleX(30), ScaleY(y), line.text);
            }
        } else {
            dc.TextOut(ScaleX(30), ScaleY(y), line.text);
            if (line.kind == ViewDefLine::Row) {
                // A row's value starts at 160 units, unless its label, drawn from 30, already
                // reaches past that point.
                int labelEnd = ScaleX(30) + static_cast<int>(dc.GetTextExtent(line.text).cx);
                dc.TextOut(ValueColumn(ScaleX(160), labelEnd), ScaleY(y), line.value);
            }
        }
        y += line.sectionEnd ? 30 : 17;
    }
    // The original font is put back before the paint DC is released.
    dc.SelectObject(before);
}

void CViewDefDlg::OnViewExpressions()
{
    // The display code is handed to the viewer as its precision.
    C3ExpressionDlg viewer(m_lCommand, m_lKeyword, m_lElement, m_lReference, m_nDisplayCode, this);
    viewer.DoModal();
}

namespace {

constexpr const char* ScheduleEditorTitle = "Edit/View Schedule Data";

} // namespace

int CSchedTabDlg::StartPageIndex(int16_t startCommandId)
{
    // Only the first three ids are compared, so 31536, 31537 and every unknown id fall through to
    // the day page.
    for (int page = 0; page < 3; ++page)
        if (PageIds[page] == startCommandId)
            return page;
    return 3; // 31536, 31537 and any other id: the day page
}

CSchedTabDlg::CSchedTabDlg(int16_t modal, int16_t startCommandId, int16_t seedFlag, CWnd* focusWindow,
                           CWnd* owner)
    : CKAPTabDlg(ScheduleEditorTitle, modal, 0, owner), m_pFocusWindow(focusWindow),
      m_nStartCommandId(startCommandId), m_nSeedFlag(seedFlag)
{
    int start = StartPageIndex(startCommandId);
    // Pages are added in the order of PageIds, and m_aPageIds gets the matching id for each page,
    // so both follow the page index.
    for (int page = 0; page < 4; ++page) {
        auto build = static_cast<int16_t>(page == start ? 1 : 0);
        if (page == 0)
            AddPage(new CSchAnnTabDlgPage(this, build));
        else if (page == 1)
            AddPage(new CSchCWkTabDlgPage(this, build));
        else if (page == 2)
            AddPage(new CSchEWkTabDlgPage(this, build));
        else
            AddPage(new CSchDayTabDlgPage(this, build));
        m_aPageIds.Add(PageIds[page]);
    }
    // The start page is made active before the comparison list is filled.
    SetActivePage(start, FALSE);
    GatherComparisonSchedules();
}
