/*
 * Shows one keyword value's current value and up to three expression sources (the user input
 * expression, the user-defined default and the QEN-2 default), each in a read-only multiline box.
 * LayOutExpressionViewer sizes the dialog and places the rows from which sources have text.
 * CreateScreenControls reads the texts once per build and then makes the boxes and buttons.
 * OnPaint draws the headings and values beside them. The Edit/Create buttons run the expression
 * dialog through RunExpressionDialog, and after OK, Rebuild destroys every child window and builds
 * again from freshly read texts.
 */
#include "dialogs/expressionsdlg.h"

#include "app/mainframe.h"
#include "base/drawing.h"
#include "base/messages.h"
#include "dialogs/dialogservices.h"
#include "screens/kapbuttons.h"
#include "screens/kapedit.h"
#include "screens/screenpaint.h"
#include "screens/valuetext.h"

#include "expriva/expriva.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

constexpr int16_t ViewerId = 31970;
constexpr int ViewerWidth = 600;
constexpr const char* ViewerTitle = "View Input and Default Expressions";
// The headings' style word; the values are in the text style.
constexpr int16_t HeadingStyle = FontItalicUnderlined;

} // namespace

// The dialog height grows by box height plus 5 for each present source. A present row advances the
// next row by h+35, and an absent one by 30. For example, present {false,true,true} with h 155
// gives rows 65, 95 and 285, and height 200+160*2 = 520.
ExpressionViewerLayout LayOutExpressionViewer(const bool present[ExpressionSourceCount], float screenFactorY,
                                              int charHeight)
{
    ExpressionViewerLayout layout;
    bool anyAbsent = false;
    int count = 0;
    for (int source = 0; source < ExpressionSourceCount; ++source) {
        anyAbsent = anyAbsent || !present[source];
        count += present[source] ? 1 : 0;
    }
    // Integer division: charHeight 16 gives 100 and 8 gives 50. The fontUnits > 0 test keeps the
    // ratio from dividing by zero, and with 100 units a factor of 1.0 gives 0.01, which chooses
    // 155.
    int fontUnits = 100 * charHeight / 16;
    if (anyAbsent && fontUnits > 0 && screenFactorY / static_cast<float>(fontUnits) > 0.009f)
        layout.boxHeight = 155;
    int h = layout.boxHeight;
    layout.height = 200 + (h + 5) * count;
    layout.rows[0] = 65;
    layout.rows[1] = layout.rows[0] + (present[0] ? h + 35 : 30);
    layout.rows[2] = layout.rows[1] + (present[1] ? h + 35 : 30);
    return layout;
}

// The value starts at its own column unless the caption reaches past it, in which case it starts 5
// scaled units after the caption ends.
int ValueColumn(int column, int labelEnd)
{
    return std::max(column, labelEnd + ScaleX(5));
}

BEGIN_MESSAGE_MAP(C3ExpressionDlg, CKAPDlg)
ON_WM_PAINT()
ON_BN_CLICKED(EditUserInputId, OnEditUserInput)
ON_BN_CLICKED(EditUserDefaultId, OnEditUserDefault)
ON_SCREEN_REFRESHES_IGNORED()
END_MESSAGE_MAP()

C3ExpressionDlg::C3ExpressionDlg(int32_t command, int32_t keyword, int32_t element, int32_t reference,
                                 int16_t precision, CWnd* parent)
    : CKAPDlg(ViewerId, ViewerId, parent), m_lCommand(command), m_lKeyword(keyword), m_lElement(element),
      m_lReference(reference), m_nPrecision(precision)
{
}

BOOL C3ExpressionDlg::OnInitDialog()
{
    if (m_nFirstTime)
        CreateScreenControls(1);
    return CDialog::OnInitDialog();
}

CWnd* C3ExpressionDlg::CreateScreenControls(int16_t)
{
    // Texts, layout, size and title are set only when m_nFirstTime is set, and the flag is cleared
    // at the end. A later call reuses them and only recreates the controls.
    if (m_nFirstTime) {
        auto element = static_cast<SHORT>(m_lElement);
        m_nValueType = GETVYNDATATYPE(m_lCommand, m_lKeyword, element, m_lReference, 0);
        std::vector<char> text(ExpressionTextCapacity);
        for (int source = 0; source < ExpressionSourceCount; ++source) {
            m_bPresent[source] = false;
            m_strExpressions[source].Empty();
            // The value's own expression is there only when the value is one.
            if (source == 0 && m_nValueType != 6)
                continue;
            // The buffer is zeroed before each source, so no text from the previous source is left
            // in it.
            text.assign(text.size(), '\0');
            if (TESSAROGETEXPRESSIONTEXT(m_lCommand, m_lKeyword, m_lElement, m_lReference, text.data(),
                                         ExpressionSourceCodes[source], -1) > 0) {
                // The last byte is forced to a terminator, so a text that fills the buffer still
                // ends inside it.
                text.back() = '\0';
                m_bPresent[source] = true;
                m_strExpressions[source] = text.data();
            }
        }
        m_layout = LayOutExpressionViewer(m_bPresent, ScreenSizeFactorY, ScreenCharHeight);
        PlaceCodedDialog(ViewerWidth, m_layout.height);
        SetWindowText(ViewerTitle);
        m_nFirstTime = 0;
    }

    const int h = m_layout.boxHeight;
    for (int source = 0; source < ExpressionSourceCount; ++source) {
        if (!m_bPresent[source])
            continue;
        int top = m_layout.rows[source];
        // A box that cannot be allocated or created is skipped, and the other rows are still
        // built.
        auto* box = new (std::nothrow) CKAPEdit;
        if (!box)
            continue;
        // Bound to nothing and locked: the box shows, the expression dialog
        // edits.
        DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_READONLY | WS_VSCROLL;
        if (!box->Create(style, ScaleRect(30, top, 575, top + h), this, ExpressionBoxIds[source],
                         BindingRecord{.command = UnboundCommand,
                                       .keyword = 1,
                                       .controlType = ControlTypeEdit,
                                       .fontFlags = FontFixed,
                                       .enabled = 0})) {
            delete box;
            continue;
        }
        box->m_bNameLock = 1;
        // One less than the read buffer's capacity, matching the text that was read into it.
        box->LimitText(ExpressionTextCapacity - 1);
        box->SetWindowText(m_strExpressions[source]);
    }

    // The Done button sits a fixed distance above the bottom of the dialog, whose height comes
    // from the layout.
    const int T = m_layout.height;
    CKAPButton* done = CreateDialogButton(this, GetPanorixString(103), GetPanorixString(103), 1,
                                          CRect(505, T - 60, 580, T - 36), IDOK, FontNormal);
    struct {
        UINT id;
        const char* edit;
        const char* create;
        const char* prompt;
        int row;
    } const buttons[] = {
        {EditUserInputId, "Edit User Input Expression...", "Create User Input Expression...",
         "Select this button to edit/create the user input expression.", 0},
        {EditUserDefaultId, "Edit User-Defined Default...", "Create User-Defined Default...",
         "Select this button to edit/create the user-defined default.", 1},
    };
    // Only rows 0 and 1 get a button, placed just above their box. Its caption says Edit when that
    // source has text and Create when it does not.
    for (const auto& b : buttons) {
        int top = m_layout.rows[b.row];
        CreateDialogButton(this, m_bPresent[b.row] ? b.edit : b.create, b.prompt, 0,
                           CRect(360, top - 27, 575, top - 3), b.id, FontNormal, FALSE);
    }
    // Done becomes the default button and takes the focus, and it is returned as the control
    // created for focus.
    SetDefID(IDOK);
    if (done)
        done->SetFocus();
    return done;
}

CString C3ExpressionDlg::RowCaption(int source, CString& value) const
{
    value.Empty();
    // Numeric keywords use symbol type -1, and other keywords use their own symbol type.
    BOOL numeric = IsNumericDataType(static_cast<int16_t>(VYNGETKEYTYPE(m_lKeyword)), TRUE);
    auto symbolType = static_cast<int16_t>(numeric ? -1 : VYNGETKEYSYMBOLTYPE(m_lKeyword));
    auto showDefault = [&](int16_t kind) {
        FormatKeywordValue(kind, numeric, m_lCommand, m_lKeyword, m_lReference,
                           static_cast<int16_t>(m_lElement), m_nPrecision, symbolType, value, FALSE);
    };
    // Only rows 1 and 2 fill the value, and only when they have no expression. Kind 1 or 2 then
    // formats that default's value.
    switch (source) {
    case 0:
        if (m_nValueType == 5 || m_nValueType == 6)
            return m_bPresent[0] ? "User Input Expression:" : "User Input Value (displayed above)";
        return "No User Input Entered";
    case 1:
        if (m_bPresent[1])
            return "User-Defined Default Expression:";
        showDefault(1);
        return "User-Defined Default Value:";
    default:
        if (m_bPresent[2])
            return "QEN-2 Default Expression:";
        showDefault(2);
        return "QEN-2 Default Value:";
    }
}

void C3ExpressionDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    dc.SetBkMode(TRANSPARENT);
    CFont* heading = GetStyleFont(HeadingStyle, 0, 0);
    CFont* text = GetStyleFont(FontNormal, 0, 0);

    CString title;
    // When the keyword's label can be formatted, the title reads "<label> for Current Value:".
    // Otherwise it reads only "Current Value:".
    if (FormatKeywordLabel(m_lKeyword, static_cast<int16_t>(m_lElement), m_lReference, title))
        title += " for ";
    else
        title.Empty();
    title += "Current Value:";
    CFont* before = dc.SelectObject(heading);
    dc.TextOut(ScaleX(10), ScaleY(10), title);
    int headingWidth = dc.GetTextExtent(title).cx;
    CString current;
    BOOL numeric = IsNumericDataType(static_cast<int16_t>(VYNGETKEYTYPE(m_lKeyword)), TRUE);
    auto symbolType = static_cast<int16_t>(numeric ? -1 : VYNGETKEYSYMBOLTYPE(m_lKeyword));
    FormatKeywordValue(0, numeric, m_lCommand, m_lKeyword, m_lReference, static_cast<int16_t>(m_lElement),
                       m_nPrecision, symbolType, current, FALSE);
    dc.SelectObject(text);
    // The current value starts 30 scaled units in plus the heading's width, so it follows the
    // heading on the same line.
    dc.TextOut(ScaleX(30) + headingWidth, ScaleY(10), current);

    // Row 0 has column 0, so any value would sit 5 scaled units after its caption.
    const int valueX[ExpressionSourceCount] = {0, 185, 150};
    for (int source = 0; source < ExpressionSourceCount; ++source) {
        CString value;
        CString caption = RowCaption(source, value);
        // Each caption is drawn 23 units above its box's top.
        int y = ScaleY(m_layout.rows[source] - 23);
        dc.SelectObject(heading);
        dc.TextOut(ScaleX(10), y, caption);
        if (!value.IsEmpty()) {
            int captionEnd = ScaleX(10) + static_cast<int>(dc.GetTextExtent(caption).cx);
            dc.SelectObject(text);
            dc.TextOut(ValueColumn(ScaleX(valueX[source]), captionEnd), y, value);
        }
        // Frames are drawn only around boxes that exist, so absent or failed rows get none.
        if (CWnd* box = GetDlgItem(ExpressionBoxIds[source]))
            DrawEditFrame(&dc, box, TRUE);
    }
    // The font that was selected before is put back before the DC is released.
    dc.SelectObject(before);
}

void C3ExpressionDlg::EditExpression(int16_t mode, UINT buttonId)
{
    CWnd* parentFrame = GetParentFrame();
    auto* frame = dynamic_cast<CMainFrame*>(parentFrame);
    // Editing runs only when the parent frame is the main window and is a CMainFrame, because the
    // expression dialog needs that frame.
    if (!frame || parentFrame != AfxGetMainWnd())
        return;
    // The user input expression (mode 1) gets precision 0, and the default (mode 0) gets the
    // dialog's precision.
    auto precision = static_cast<int16_t>(mode ? 0 : m_nPrecision);
    if (RunExpressionDialog(m_lCommand, m_lKeyword, static_cast<int16_t>(m_lElement), m_lReference, this,
                            GetDlgItem(buttonId), mode, precision, frame))
        Rebuild();
}

void C3ExpressionDlg::Rebuild()
{
    // Drawing is turned off while every child is destroyed and recreated, then one full redraw
    // including the children shows the result.
    SendMessage(WM_SETREDRAW, FALSE, 0);
    for (HWND each : ChildWindows(this))
        if (::IsWindow(each))
            ::DestroyWindow(each);
    // Setting the flag makes CreateScreenControls read the texts again and redo the layout, size
    // and title.
    m_nFirstTime = 1;
    CreateScreenControls(1);
    SendMessage(WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(m_hWnd, nullptr, HRGN{}, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void C3ExpressionDlg::OnEditUserInput()
{
    // Mode 1 edits the user input expression.
    EditExpression(1, EditUserInputId);
}

void C3ExpressionDlg::OnEditUserDefault()
{
    // Mode 0 edits the user-defined default.
    EditExpression(0, EditUserDefaultId);
}
