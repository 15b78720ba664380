/*
 * Runs the Delete dialog for one component of a command. It counts what depends on that component,
 * describes the counts in an information area, and offers two radio groups: one for resolving
 * linkages and one for resolving keyword references. OnInitDialog and a new choice in the
 * component box both run the same four steps in order. CountDependents sets the counts and
 * m_bBlocked, ComposeInformation writes the text and the group tops from them, and the two LayOut
 * methods build the groups at those tops. OnOK checks the choices, resolves linkages and then
 * keyword references, deletes the component through TESSARO and commits the edit. Several TESSARO
 * calls fill the shared SymbolListBuffer, so its contents are read straight after the call that
 * filled it.
 */
#include "dialogs/deletedlg.h"

#include "app/mainframe.h"
#include "base/drawing.h"
#include "base/messages.h"
#include "base/waitcursor.h"
#include "dialogs/dialogservices.h"
#include "dialogs/renamelinkdlg.h"
#include "screens/frameservices.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"
#include "screens/vynlists.h"

#include "panorix/panorix.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Each button id minus its group's first id is the slot in the group's button array, and that slot
// is also the option number. For linkages, 0 reassigns to the own link, 1 prompts, 2 breaks and 3
// reassigns to the box's choice. For keywords, 0 prompts, 1 resets and 2 reassigns.
constexpr UINT ComponentBoxId = 31941;
constexpr UINT FirstLinkageButtonId = 31950; // to 31953
constexpr UINT LinkTargetBoxId = 31954;
constexpr UINT FirstKeywordButtonId = 31960; // to 31962
constexpr UINT SubstituteBoxId = 31963;

// The heading drawn by OnPaint is right-aligned at x 165, so it ends just left of the component
// box at 170.
constexpr int TextAlignRight = 2; // TA_RIGHT

// The information area and its lines, in design units.
constexpr int InfoLeft = 10;
// The information area's right edge also caps how far a moved option box may reach.
constexpr int InfoTop = 60;
constexpr int InfoRight = 500;
constexpr int InfoBottom = 330;
constexpr int HeadingX = 10;
constexpr int StateX = 160;
constexpr int KeywordStateX = 175;
constexpr int ExplanationX = 20;
// Each text line moves y down by LineStep, each section adds SectionGap, and each radio row takes
// RowHeight. BoxDropDown is the part of a box's height that holds its open list.
constexpr int LineStep = 17;
constexpr int SectionGap = 10;
constexpr int RowHeight = 20;
constexpr int RowButtonLeft = 30;
constexpr int BoxDropDown = 220;

// These lines appear one per line in the information area, and CheckDeletion joins them into one
// message. Their trailing spaces keep the joined words apart.
constexpr const char* ChildrenExplanation[] = {
    "All child components must be reassigned to other parents before deletion can ",
    "be performed.  Select Edit - Attachments from the top menu bar or click the ",
    "Attachment (paper clip) button on the Building Navigation Bar to reassign ",
    "children to other parent components.",
};
// The first line ends without a space, so CheckDeletion puts a space between the two lines when it
// joins them.
constexpr const char* RequiredFixedExplanation[] = {
    "All required keyword assignments that cannot be reassigned must be",
    "resolved before this building component can be deleted.",
};
constexpr const char* LinkageFailure = "Error resolving linkages to the component being deleted.";
constexpr const char* KeywordFailure = "Error resolving keyword references to the component being deleted.";

// Reads the PANORIX string at 720 plus the type. A negative type, or a string that does not load,
// gives an empty name.
CString TypeName(int16_t type)
{
    const char* text = type >= 0 ? PXGETSTRING(static_cast<int16_t>(720 + type)) : nullptr;
    return text ? text : "";
}

CString Number(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

// "n required keyword assignment(s) cannot be reassigned to another
// component.  " for one kind of fixed assignment.
CString FixedAssignmentsLine(int count, const char* kind)
{
    // A count of 1 gives "1 required keyword assignment cannot be reassigned to another component.
    // ". A count of 3 gives "assignments" instead. The trailing two spaces let CheckDeletion
    // append the explanation.
    return Number(count) + " " + kind + " keyword assignment" + (count > 1 ? "s" : "") +
           " cannot be reassigned to another component.  ";
}

CString CountOrNone(int count)
{
    // A count of zero reads "none", which makes lines such as "none are required".
    return count == 0 ? CString("none") : Number(count);
}

const char* IsOrAre(int count)
{
    // The word carries its own leading space: 1 gives "1 is", while 0 gives "none are".
    return count == 1 ? " is" : " are";
}

// The component list of the command to delete. The component tree holds
// only some types: the components of any other type (constructions,
// materials, schedules) are listed in TESSARO's order.
class CDeleteComponentBox : public CKAPComboBox {
public:
    // Remembers the shown selection before the base refresh. That refresh fills the list itself
    // for commands the component tree holds.
    LRESULT OnRefreshValue(WPARAM wParam = 0, LPARAM lParam = 0) override
    {
        int selected = GetSafeHwnd() ? GetCurSel() : -1;
        auto shown = static_cast<int32_t>(selected >= 0 ? GetItemData(selected) : 0);
        LRESULT result = CKAPComboBox::OnRefreshValue(wParam, lParam);
        int32_t command = m_binding.command;
        // The base refresh has already filled the list when it holds items, so only an empty list
        // of a valid command is filled here.
        if (!GetSafeHwnd() || GetCount() > 0 || !ISVALIDVYNCOMMAND(command))
            return result;
        // TESSARO's reference list of the command supplies the components. Components without a
        // name are left out, and each entry's item data is its reference.
        for (SHORT j = 0, count = CREATEVYNREFERENCELIST(command, -1); j < count; ++j) {
            LONG reference = GETVYNREFERENCEINLIST(j);
            if (const char* name = GetComponentName(command, reference); name && *name)
                AddEntry(name, reference);
        }
        // The reference list is freed once it has been read, before any other list is built.
        DELETEVYNREFERENCELIST();
        // TESSARO keeps no active component of such a type: the component
        // shown stays shown.
        if (!SelectByItemData(GETACTIVEVYNREFERENCE(command)))
            SelectByItemData(shown);
        return result;
    }
};

// An unbound drop-down of the dialog or its component list, its list
// widening no further than the dialog's width less 8 pixels; it deletes
// itself with its window. Null when not made.
CKAPComboBox* CreateDeleteCombo(CDeleteDlg* dialog, UINT id, const CRect& place, const char* prompt,
                                int16_t command, int16_t keyword)
{
    // Limits the open list to the client width less 8 pixels, never below 0. For example, a client
    // width of 500 gives 492. Only the component-list keyword makes the subclass that fills itself
    // from TESSARO. deleteFlag makes the box delete itself with its window, which is why the
    // destructor only clears pointers. scaleFlag treats the place as design units.
    CRect client;
    dialog->GetClientRect(&client);
    auto dropWidth = static_cast<int16_t>(std::max(client.Width() - 8, 0));
    CKAPComboBox* combo = keyword == ComponentListKeyword ? new (std::nothrow) CDeleteComponentBox
                                                          : new (std::nothrow) CKAPComboBox;
    if (combo && combo->Create(0, place, dialog, id,
                               {.command = command,
                                .keyword = keyword,
                                .controlType = ControlTypeCombo,
                                .fontFlags = FontNormal,
                                .prompt = prompt,
                                .deleteFlag = 1,
                                .scaleFlag = 1},
                               21, dropWidth, 0, 0))
        return combo;
    // Frees a box whose window was not created, then answers null.
    delete combo;
    return nullptr;
}

// The right edge, in design units, at which the whole caption shows: the
// row's own, or further right when the caption and the radio mark need
// more room in the font the buttons are drawn in.
int OptionButtonRight(CWnd* dialog, const DeleteOptionRow& row)
{
    // Measures the caption in the buttons' font and adds the radio mark, then converts pixels to
    // design units by rounding up, so the caption is never clipped. For example, 200 pixels plus
    // 20 is 220; with a design width of 6 and a screen width of 8 this gives (1320 + 7) / 8 = 165
    // units, so the right edge is max(row.right, 195). With a screen width of 0 the row's own edge
    // is kept.
    constexpr int MarkRoom = 20; // pixels of the radio mark and its gap
    CClientDC dc(dialog);
    CFont* font = GetStyleFont(FontNormal, 0, 0);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    int pixels = dc.GetTextExtent(row.caption).cx + MarkRoom;
    // Puts the old font back into the device context before it is released.
    if (old)
        dc.SelectObject(old);
    int units = ScreenCharWidth > 0 ? (pixels * DesignCharWidth + ScreenCharWidth - 1) / ScreenCharWidth : 0;
    return std::max<int>(row.right, RowButtonLeft + units);
}

std::unique_ptr<CButton> CreateOptionButton(CWnd* dialog, const DeleteOptionRow& row, int right, int top,
                                            BOOL first)
{
    auto button = std::make_unique<CButton>();
    // WS_GROUP on a group's first button starts the radio group, so auto radio buttons uncheck
    // only their own group's members.
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | (first ? WS_GROUP : 0);
    // The button is RowHeight less 2 units tall. A failed Create answers null, and that leaves the
    // slot empty for ReadOption and CheckOption to skip.
    if (!button->Create(row.caption, style, ScaleRect(RowButtonLeft, top, right, top + RowHeight - 2), dialog,
                        row.id))
        return nullptr;
    if (CFont* font = GetStyleFont(FontNormal, 0, 0))
        button->SetFont(*font, FALSE);
    return button;
}

// The place of a row's box, moved right as far as its button grew.
CRect OptionBoxPlace(const DeleteOptionRow& row, int buttonRight, int top)
{
    // Moves the box right by as far as the button grew. For example, a row whose right edge is
    // 171, with its box at 175 to 375, and a button grown to 200 gives a shift of 29 and a box at
    // 204 to 404. The right edge is never past InfoRight, and the box's height includes its open
    // list.
    int shift = buttonRight - row.right;
    return CRect(row.boxLeft + shift, top + 1, std::min(row.boxRight + shift, InfoRight),
                 top + 1 + BoxDropDown);
}

int32_t SelectedData(CKAPComboBox* box)
{
    // Gives 0 both for a missing box and for no selection, and callers treat 0 as nothing chosen.
    int selected = box ? box->GetCurSel() : -1;
    return selected >= 0 ? static_cast<int32_t>(box->GetItemData(selected)) : 0;
}

// The references TESSARO listed in the shared symbol list.
std::vector<int32_t> ListedReferences()
{
    // Copies the values of the shared symbol list, because later TESSARO calls and dialogs refill
    // that buffer.
    std::vector<int32_t> references;
    for (const auto& entry : velora::vynlists::SymbolListEntries(SymbolListBuffer))
        references.push_back(entry.value);
    return references;
}

} // namespace

CString DeleteCountLine(int count, const char* noun)
{
    // The noun starts with a space. For example, 1 and " child component" give "1 child component
    // exists.", while 3 gives "3 child components exist.".
    return Number(count) + noun + (count > 1 ? "s" : "") + " exist" + (count == 1 ? "s" : "") + ".";
}

// WM_STOREVALUE carries the id of the box whose value changed. A rebuild request is answered
// without any rebuild.
BEGIN_MESSAGE_MAP(CDeleteDlg, CKAPDlg)
ON_WM_PAINT()
ON_MESSAGE(WM_STOREVALUE, OnStoreValue)
ON_MESSAGE(WM_REBUILDSCREEN, OnRebuildScreenAnswered)
END_MESSAGE_MAP()

CDeleteDlg::CDeleteDlg(int32_t command, int32_t reference, CWnd* parent)
    : CKAPDlg(31940, 31940, parent), m_lCommand(command),
      m_lReference(reference == -1 ? GETACTIVEVYNREFERENCE(command) : reference)
{
}

CDeleteDlg::~CDeleteDlg()
{
    // The combo boxes and push buttons delete themselves with their windows.
    m_pComponentBox = m_pLinkTargetBox = m_pSubstituteBox = nullptr;
    m_pDeleteButton = m_pCancelButton = nullptr;
}

// Decodes record i from the packed byte buffer that VYNGETNUMKEYWORDASSIGNMENTS fills. Each record
// is KeywordAssignmentSize bytes, with fields at byte offsets 0, 2, 4, 6, 10, 12 and 16. memcpy
// reads each field without depending on the buffer's alignment. An index outside the capacity
// answers a default record.
KeywordAssignment CDeleteDlg::Assignment(int i) const
{
    KeywordAssignment record;
    if (i < 0 || i >= AssignmentCapacity)
        return record;
    const BYTE* at = m_aAssignments + static_cast<std::size_t>(i) * KeywordAssignmentSize;
    std::memcpy(&record.required, at + 0, 2);
    std::memcpy(&record.reassignable, at + 2, 2);
    std::memcpy(&record.command, at + 4, 2);
    std::memcpy(&record.keyword, at + 6, 4);
    std::memcpy(&record.element, at + 10, 2);
    std::memcpy(&record.reference, at + 12, 4);
    std::memcpy(record.subtypes, at + 16, 6);
    return record;
}

BOOL CDeleteDlg::OnInitDialog()
{
    // The controls are made only on the first call, so a later call to OnInitDialog builds no
    // second set.
    if (m_nFirstTime) {
        PlaceCodedDialog(500, 400);
        m_nComponentType = CommandComponentType(m_lCommand);
        SetWindowText("Delete " + TypeName(m_nComponentType));
        m_pComponentBox = CreateDeleteCombo(this, ComponentBoxId, CRect(170, 15, 375, 235),
                                            "Select the building component to delete.",
                                            static_cast<int16_t>(m_lCommand), ComponentListKeyword);
        // The box shows the command's active component; a component given
        // by reference is shown in its place.
        if (m_pComponentBox && m_lReference > 0)
            m_pComponentBox->SelectByItemData(m_lReference);
        m_pDeleteButton =
            CreateDialogButton(this, "Delete", "Press Delete to delete the selected building component.", 1,
                               CRect(320, 340, 395, 364), IDOK, FontNormal);
        m_pCancelButton = CreateDialogButton(this, GetPanorixString(102),
                                             "Press Cancel to return without deleting a building component.",
                                             0, CRect(405, 340, 480, 364), IDCANCEL, FontNormal);
        // Both options start at -1, so ReadOption checks each group's first button.
        m_nLinkageOption = m_nKeywordOption = -1;
        m_aLinkCandidates.RemoveAll();
        m_bLinkageGroupBuilt = m_bKeywordGroupBuilt = 0;
        m_nSubstitutes = 0;
        // The order matters. The counts set m_bBlocked and decide the text, the text sets the
        // group tops, and the groups are placed at those tops.
        CountDependents();
        ComposeInformation();
        LayOutLinkageGroup();
        LayOutKeywordGroup();
        m_nFirstTime = 0;
    }
    // The base initialisation runs after the coded controls exist.
    CDialog::OnInitDialog();
    if (m_pComponentBox)
        m_pComponentBox->SetFocus();
    // Answers FALSE because the focus has already been put on the component box.
    return FALSE;
}

// Counting

void CDeleteDlg::CountDependents()
{
    const auto command = m_lCommand;
    const auto reference = m_lReference;
    // Any child blocks the deletion.
    m_nChildren = VYNGETNUMCHILDRENANDORASSIGNMENTS(command, reference, 0, 1, 0);

    m_nLinked = 0;
    m_lOwnLink = 0;
    // Fills m_nLinked and m_lOwnLink and lists the linked components in SymbolListBuffer. The
    // answer is nonzero when links can be reassigned. Without a buffer the counts stay 0.
    m_nLinksReassignable =
        SymbolListBuffer ? VYNGETNUMLINKAGES(command, reference, &m_nLinked, &m_lOwnLink, SymbolListBuffer, 1)
                         : 0;
    // Clearing the built flag makes the next LayOutLinkageGroup rebuild its group for these
    // counts.
    m_bLinkageGroupBuilt = 0;
    m_aLinkCandidates.RemoveAll();
    // The candidates are read at once, because the substitute search below reloads the same
    // buffer.
    if (m_nLinked > 0)
        for (int32_t candidate : ListedReferences())
            m_aLinkCandidates.Add(candidate);
    // An own link without a name gets an empty name, and that keeps LinkageRows from offering the
    // "Reassign all linkages to" row.
    const char* ownLinkName = m_lOwnLink > 0 ? GetComponentName(command, m_lOwnLink) : nullptr;
    m_strOwnLinkName = ownLinkName ? ownLinkName : "";

    // m_nSearchResult is 0 for success, 1 when more than AssignmentCapacity assignments exist, and
    // any other value for a failed search.
    m_nSearchResult =
        VYNGETNUMKEYWORDASSIGNMENTS(command, reference, &m_nReferringComponents, &m_nRequired, &m_nOptional,
                                    &m_nRequiredFixed, &m_nOptionalFixed, m_aAssignments, AssignmentCapacity);
    m_bKeywordGroupBuilt = 0;

    // The symbols that could take the deleted component's place: those the
    // first assignment's keyword accepts, without the deleted component
    // itself and without the predefined names that begin with '*'.
    m_aSubstituteEntries.clear();
    // The candidates come from what the first assignment's keyword accepts, and they are offered
    // for every assignment.
    if (TotalAssignments() > 0 && SymbolListBuffer) {
        KeywordAssignment first = Assignment(0);
        VYNLOADSYMBOLLIST(SymbolListBuffer, GETSYMBOLTYPEFROMVYNKEYWORD(first.keyword), 1, first.keyword,
                          first.command, first.reference, 0, 0, 0);
        LONG own = VYNCOMREFTOSYMBOLINDEX(command, reference, 0, 0, 0, 0, 0);
        for (const auto& entry : velora::vynlists::SymbolListEntries(SymbolListBuffer))
            if (!entry.name.starts_with('*') && entry.value != own)
                m_aSubstituteEntries.emplace_back(entry.name.c_str(), entry.value);
    }
    m_nSubstitutes = static_cast<int16_t>(m_aSubstituteEntries.size());
    // Children, required fixed assignments or a failed search block the deletion. The option
    // groups are then neither shown nor given room.
    m_bBlocked = m_nChildren > 0 || m_nRequiredFixed > 0 || m_nSearchResult != 0 ? 1 : 0;
}

// The information area

void CDeleteDlg::ComposeInformation()
{
    // Each line stores its design-unit position, a style (2 is a semibold heading, 1 is normal
    // text) and its text. The "y += LineStep" inside a call moves y down before that line is
    // added.
    m_aInfoLines.clear();
    auto add = [this](int x, int y, int16_t style, const CString& text) {
        m_aInfoLines.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), style, text});
    };
    // For example, with no children the child heading sits at 60, and the linked heading sits at
    // 60 + 17 + 10 = 87. With four explanation lines it would sit at 155.
    int y = InfoTop;
    add(HeadingX, y, 2, "Child Components:");
    add(StateX, y, 1,
        m_nChildren > 0 ? DeleteCountLine(m_nChildren, " child component")
                        : CString("No child components exist."));
    if (m_nChildren > 0)
        for (const char* line : ChildrenExplanation)
            add(ExplanationX, y += LineStep, 1, line);

    y += LineStep + SectionGap;
    m_nLinkedTop = static_cast<int16_t>(y);
    add(HeadingX, y, 2, "Linked Components:");
    add(StateX, y, 1,
        m_nLinked > 0 ? DeleteCountLine(m_nLinked, " linked component")
                      : CString("No linked components exist."));
    if (m_nLinked > 0 && !m_nLinksReassignable) {
        add(ExplanationX, y += LineStep, 1,
            "No linkage reassignments can be made without producing circularities.  ");
        add(ExplanationX, y += LineStep, 1,
            "Therefore, if the component is deleted all links to the component being ");
        add(ExplanationX, y += LineStep, 1, "deleted will be removed entirely.");
    }
    y += LineStep + SectionGap;
    // The group starts one LineStep below the last linked line. For example, a heading at 87 with
    // no explanation gives y = 114 and a group top of 104. Four rows then push the keyword heading
    // to 184.
    m_nLinkageGroupTop = static_cast<int16_t>(y - SectionGap);
    if (!m_bBlocked)
        y += static_cast<int>(LinkageRows().size()) * RowHeight;

    m_nKeywordTop = static_cast<int16_t>(y);
    add(HeadingX, y, 2, "Keyword Assignments:");
    int total = TotalAssignments();
    CString state;
    // The state line follows the search result before any count is trusted.
    if (m_nSearchResult == 1)
        state = "Over " + Number(AssignmentCapacity) + " keyword assignments exist.";
    else if (m_nSearchResult != 0)
        state = "Error encountered searching for keyword assignments.";
    else
        state = total > 0 ? DeleteCountLine(total, " keyword assignment")
                          : CString("No keyword assignments exist.");
    add(KeywordStateX, y, 1, state);
    if (m_nSearchResult == 0 && total > 0) {
        // The line naming the referring components appears only when there is more than one
        // assignment.
        if (total > 1)
            add(ExplanationX, y += LineStep, 1,
                Number(m_nReferringComponents) + " building component" +
                    (m_nReferringComponents > 1 ? "s" : "") +
                    " reference the component selected for deletion.");
        add(ExplanationX, y += LineStep, 1,
            "Of the " + Number(total) + " keyword assignment(s), " + CountOrNone(m_nRequired) +
                IsOrAre(m_nRequired) + " required and " + CountOrNone(m_nOptional) + IsOrAre(m_nOptional) +
                " optional.");
        // Without substitutes every assignment will be reset, which matches ReadKeywordOption
        // forcing option 1.
        if (m_nSubstitutes == 0) {
            add(ExplanationX, y += LineStep, 1,
                "No other building components can be substituted for the component");
            add(ExplanationX, y += LineStep, 1,
                "being deleted.  Therefore all keyword assignments will be reset");
            add(ExplanationX, y += LineStep, 1, "during the course of deleting this building component.");
        } else {
            CString fixed;
            if (m_nRequiredFixed > 0 && m_nOptionalFixed > 0)
                fixed = Number(m_nRequiredFixed) + " required and " + Number(m_nOptionalFixed) +
                        " optional keyword assignments cannot be reassigned.";
            else if (m_nRequiredFixed > 0)
                fixed = FixedAssignmentsLine(m_nRequiredFixed, "required");
            else if (m_nOptionalFixed > 0)
                fixed = FixedAssignmentsLine(m_nOptionalFixed, "optional");
            else
                fixed = "All keyword assignments can be reassigned to other building components.";
            add(ExplanationX, y += LineStep, 1, fixed);
            if (m_nRequiredFixed > 0) {
                for (const char* line : RequiredFixedExplanation)
                    add(ExplanationX, y += LineStep, 1, line);
            } else if (m_nOptionalFixed > 0) {
                add(ExplanationX, y += LineStep, 1,
                    "Any optional keyword assignments that cannot be reassigned will be");
                add(ExplanationX, y += LineStep, 1,
                    "reset during the course of deleting this building component.");
            }
        }
    }
    // The keyword group starts one step below the last keyword line, with no section gap.
    y += LineStep;
    m_nKeywordGroupTop = static_cast<int16_t>(y);
    if (!m_bBlocked)
        y += static_cast<int>(KeywordRows().size()) * RowHeight;
    // m_nLinePosition records where the text and both groups' rows end.
    m_nLinePosition = static_cast<int16_t>(y);
}

std::vector<DeleteOptionRow> CDeleteDlg::LinkageRows() const
{
    std::vector<DeleteOptionRow> rows;
    // No rows are offered without linked components, or when links cannot be reassigned.
    if (m_nLinked <= 0 || !m_nLinksReassignable)
        return rows;
    // With a single link, only the break row and the reassign row exist, in slots 2 and 3. The
    // own-link row and the prompt row need several links.
    bool one = m_nLinked == 1;
    if (m_lOwnLink > 0 && !one && !m_strOwnLinkName.IsEmpty())
        rows.push_back({31950, "Reassign all linkages to: " + m_strOwnLinkName, 380});
    if (!one)
        rows.push_back({31951, "Prompt for each reassignment or link breakage", 380});
    rows.push_back({31952,
                    one ? "Break linkage to the component being deleted"
                        : "Break all linkages to the component being deleted",
                    380});
    DeleteOptionRow last{31953, one ? "Reassign link to:" : "Reassign all links to:", 171};
    // The reassign row gets its box only when candidates exist. Without a box, choosing that row
    // makes CheckDeletion refuse the deletion.
    if (m_aLinkCandidates.GetSize() > 0) {
        last.boxLeft = static_cast<int16_t>(one ? 155 : 175);
        last.boxRight = 375;
    }
    rows.push_back(last);
    return rows;
}

std::vector<DeleteOptionRow> CDeleteDlg::KeywordRows() const
{
    std::vector<DeleteOptionRow> rows;
    int total = TotalAssignments();
    // No keyword rows are offered without assignments, with required fixed assignments or without
    // substitutes.
    if (total == 0 || m_nRequiredFixed > 0 || m_nSubstitutes == 0)
        return rows;
    bool one = total == 1;
    if (!one)
        rows.push_back({31960, "Prompt for each keyword reassignment or reset", 450});
    // The reset row is offered only when no assignment is required.
    if (m_nRequired == 0)
        rows.push_back({31961,
                        one ? "Reset keyword reference to the component being deleted"
                            : "Reset all keyword references to the component being deleted",
                        450});
    // The reassign row always carries the substitute box. With one required assignment this row,
    // in slot 2, is the only one offered.
    rows.push_back({31962, one ? "Reassign keyword reference to:" : "Reassign all keyword references to:",
                    static_cast<int16_t>(one ? 231 : 251), static_cast<int16_t>(one ? 235 : 255), 460});
    return rows;
}

// The option groups

namespace {

template <std::size_t N> void DestroyGroup(std::unique_ptr<CButton> (&buttons)[N], CKAPComboBox*& box)
{
    // Destroys each button's window and releases the button, so its slot reads as empty
    // afterwards.
    for (auto& button : buttons) {
        if (button && button->GetSafeHwnd())
            button->DestroyWindow();
        button.reset();
    }
    // The box deletes itself with its window.
    if (box && box->GetSafeHwnd())
        box->DestroyWindow();
    // Clears the caller's pointer as well, because the box has deleted itself.
    box = nullptr;
}

} // namespace

void CDeleteDlg::DestroyLinkageGroup()
{
    DestroyGroup(m_pLinkageButtons, m_pLinkTargetBox);
}

void CDeleteDlg::DestroyKeywordGroup()
{
    DestroyGroup(m_pKeywordButtons, m_pSubstituteBox);
}

namespace {

// Makes a group anew after every count, its buttons in order, so that the
// buttons of one group follow each other and the box after them starts a
// group of its own; the box lists the entries (name, item data), the
// preferred one selected, else the only one. The box, or null.
template <std::size_t N>
CKAPComboBox* BuildOptionGroup(CDeleteDlg* dialog, const std::vector<DeleteOptionRow>& rows, int top,
                               std::unique_ptr<CButton> (&buttons)[N], UINT firstId, UINT boxId,
                               const char* boxPrompt, const std::vector<std::pair<CString, int32_t>>& entries,
                               int32_t preferred)
{
    CKAPComboBox* box = nullptr;
    for (const DeleteOptionRow& row : rows) {
        int right = OptionButtonRight(dialog, row);
        // Each button lands in slot row.id minus the first id, and only the first row's button
        // starts the radio group.
        buttons[row.id - firstId] = CreateOptionButton(dialog, row, right, top, &row == &rows.front());
        if (row.boxLeft > 0) {
            box = CreateDeleteCombo(dialog, boxId, OptionBoxPlace(row, right, top), boxPrompt, UnboundCommand,
                                    UnboundCommand);
            if (box) {
                // WS_GROUP on the box ends the radio group before it.
                box->ModifyStyle(0, WS_GROUP);
                for (const auto& [name, data] : entries) {
                    int index = box->AddString(name);
                    if (index >= 0)
                        box->SetItemData(index, static_cast<DWORD>(data));
                }
                // The preferred entry is selected when it is above 0 and listed. Otherwise a box
                // with exactly one entry selects it, and any other box stays unselected. The
                // linkage group passes the own link as its preferred entry; the keyword group
                // passes 0, so only a single substitute is selected in advance.
                if ((preferred <= 0 || !box->SelectByItemData(preferred)) && box->GetCount() == 1)
                    box->SetCurSel(0);
            }
        }
        top += RowHeight;
    }
    return box;
}

} // namespace

void CDeleteDlg::LayOutLinkageGroup()
{
    // After CountDependents the built flag is clear. A repeated call for the same counts does
    // nothing.
    if (m_bLinkageGroupBuilt)
        return;
    // Removes the previous component's group before a new one is made, so a blocked component
    // shows none.
    DestroyLinkageGroup();
    std::vector<DeleteOptionRow> rows = m_bBlocked ? std::vector<DeleteOptionRow>{} : LinkageRows();
    if (rows.empty())
        return;
    // The candidates by name; one without a name is not offered.
    std::vector<std::pair<CString, int32_t>> candidates;
    for (int i = 0; i < m_aLinkCandidates.GetSize(); ++i)
        if (const char* name = GetComponentName(m_lCommand, m_aLinkCandidates[i]); name && *name)
            candidates.emplace_back(name, m_aLinkCandidates[i]);
    m_pLinkTargetBox = BuildOptionGroup(
        this, rows, m_nLinkageGroupTop, m_pLinkageButtons, FirstLinkageButtonId, LinkTargetBoxId,
        "Select the building component to reset all linkages to.", candidates, m_lOwnLink);
    // Checks the current option's button, or the first button while the option is unchosen.
    ReadLinkageOption();
    m_bLinkageGroupBuilt = 1;
}

void CDeleteDlg::LayOutKeywordGroup()
{
    if (m_bKeywordGroupBuilt)
        return;
    DestroyKeywordGroup();
    std::vector<DeleteOptionRow> rows = m_bBlocked ? std::vector<DeleteOptionRow>{} : KeywordRows();
    if (rows.empty())
        return;
    // No substitute is preferred, so only a box with a single entry opens with a selection.
    m_pSubstituteBox = BuildOptionGroup(
        this, rows, m_nKeywordGroupTop, m_pKeywordButtons, FirstKeywordButtonId, SubstituteBoxId,
        "Select the building component to reset all keyword references to.", m_aSubstituteEntries, 0);
    ReadKeywordOption();
    m_bKeywordGroupBuilt = 1;
}

namespace {

// The position of the first existing button that is checked, or while the
// option is unchosen of the first that exists; the option unchanged when
// none qualifies. Then every existing button is checked by the option.
template <std::size_t N> void ReadOption(std::unique_ptr<CButton> (&buttons)[N], int16_t& option)
{
    // Option numbers are slots, not positions among the buttons that exist. For example, with a
    // single link only slots 2 and 3 exist. With nothing checked and the option at -1, slot 2
    // becomes the option and is checked.
    int16_t first = -1;
    int16_t checked = -1;
    for (std::size_t i = 0; i < N; ++i) {
        if (!buttons[i] || !buttons[i]->GetSafeHwnd())
            continue;
        if (first < 0)
            first = static_cast<int16_t>(i);
        if (checked < 0 && buttons[i]->GetCheck() == BST_CHECKED)
            checked = static_cast<int16_t>(i);
    }
    // A checked button wins over the stored option.
    if (checked >= 0)
        option = checked;
    else if (option == -1 && first >= 0)
        option = first;
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i] && buttons[i]->GetSafeHwnd())
            buttons[i]->SetCheck(static_cast<int16_t>(i) == option ? BST_CHECKED : BST_UNCHECKED);
}

template <std::size_t N> void CheckOption(std::unique_ptr<CButton> (&buttons)[N], int16_t option)
{
    // Empty slots are skipped. An option that names no existing button leaves every button
    // unchecked.
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i] && buttons[i]->GetSafeHwnd())
            buttons[i]->SetCheck(static_cast<int16_t>(i) == option ? BST_CHECKED : BST_UNCHECKED);
}

} // namespace

void CDeleteDlg::ReadLinkageOption()
{
    ReadOption(m_pLinkageButtons, m_nLinkageOption);
}

void CDeleteDlg::ReadKeywordOption()
{
    // Without substitutes no keyword buttons exist, and option 1 (reset) is set so that
    // ResolveKeywordReferences resets every assignment.
    if (m_nSubstitutes == 0) {
        m_nKeywordOption = 1;
        CheckOption(m_pKeywordButtons, m_nKeywordOption);
        return;
    }
    ReadOption(m_pKeywordButtons, m_nKeywordOption);
}

// Painting

void CDeleteDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    dc.SetBkMode(TRANSPARENT);
    DrawScreenText(&dc, GetStyleFont(FontNormal, 0, 0), TextAlignRight, RGB(0, 0, 0), ScaleX(165), ScaleY(18),
                   TypeName(m_nComponentType) + " To Delete:");
    DrawInformation(&dc);
}

void CDeleteDlg::DrawInformation(CDC* dc)
{
    // The area is grown by 2 pixels at the left, top and bottom, the same rectangle
    // RedrawInformation invalidates. It is filled with the button face colour when the default
    // dialog background is set, otherwise with white.
    CRect area = ScaleRect(InfoLeft, InfoTop, InfoRight, InfoBottom);
    area.left -= 2;
    area.top -= 2;
    area.bottom += 2;
    CBrush fill(DefaultDialogBackground ? ::GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255));
    dc->FillRect(&area, &fill);
    int oldMode = dc->SetBkMode(TRANSPARENT);
    for (const DeleteInfoLine& line : m_aInfoLines)
        DrawScreenText(dc, GetStyleFont(line.style == 2 ? FontSemiBold : FontNormal, 0, 0), 0, RGB(0, 0, 0),
                       ScaleX(line.x), ScaleY(line.y), line.text);
    dc->SetBkMode(oldMode);
}

void CDeleteDlg::RedrawInformation()
{
    // RDW_ALLCHILDREN repaints the rebuilt buttons and boxes inside the area, and RDW_UPDATENOW
    // paints them before the call returns.
    CRect area = ScaleRect(InfoLeft, InfoTop, InfoRight, InfoBottom);
    area.left -= 2;
    area.top -= 2;
    area.bottom += 2;
    ::RedrawWindow(GetSafeHwnd(), &area, HRGN(),
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Reacting to the choice boxes

LRESULT CDeleteDlg::OnStoreValue(WPARAM wParam, LPARAM)
{
    // wParam is the id of the box whose value was stored.
    auto id = static_cast<UINT>(wParam);
    if (id == ComponentBoxId) {
        // The box made the chosen component the active one; of a type that
        // the component tree does not hold TESSARO keeps no active
        // component, and the choice is the box's selection.
        m_nLinkageOption = m_nKeywordOption = -1;
        int32_t chosen = SelectedData(m_pComponentBox);
        m_lReference = chosen > 0 ? chosen : GETACTIVEVYNREFERENCE(m_lCommand);
        CountDependents();
        ComposeInformation();
        LayOutLinkageGroup();
        LayOutKeywordGroup();
        RedrawInformation();
    } else if (id == LinkTargetBoxId && m_pLinkageButtons[3]) {
        m_nLinkageOption = 3;
        CheckOption(m_pLinkageButtons, m_nLinkageOption);
    } else if (id == SubstituteBoxId && m_pKeywordButtons[2]) {
        m_nKeywordOption = 2;
        CheckOption(m_pKeywordButtons, m_nKeywordOption);
    }
    return 0;
}

LRESULT CDeleteDlg::OnRebuildScreenAnswered(WPARAM, LPARAM)
{
    return 1;
}

// Delete

CString CDeleteDlg::CheckDeletion()
{
    // Answers the first refusal in a fixed order: selection, children, required fixed assignments,
    // search result, linkage choice, then keyword choice. An empty text lets the deletion go
    // ahead.
    if (!m_pComponentBox || SelectedData(m_pComponentBox) == 0)
        return "Bad or missing building component selection.";
    if (m_nChildren > 0) {
        CString text = DeleteCountLine(m_nChildren, " child component") + "  ";
        for (const char* line : ChildrenExplanation)
            text += line;
        return text;
    }
    if (m_nRequiredFixed > 0)
        return FixedAssignmentsLine(m_nRequiredFixed, "required") + RequiredFixedExplanation[0] + " " +
               RequiredFixedExplanation[1];
    if (m_nSearchResult == 1)
        return "Maximum number of allowable keyword assignments exceeded.";
    if (m_nSearchResult != 0)
        return "Error loading keyword reference information.";
    if (m_nLinked > 0) {
        // Picks up the button the user checked before the choice is validated. For example, option
        // 3 with an unselected link box is refused as an invalid link reassignment.
        ReadLinkageOption();
        if (m_nLinkageOption == 3 && !m_pLinkTargetBox)
            return "Error retrieving new link building component.";
        if (m_nLinkageOption == 3 && m_pLinkTargetBox->GetCurSel() < 0)
            return "Invalid link reassignment building component.";
    }
    if (TotalAssignments() > 0) {
        ReadKeywordOption();
        if (m_nKeywordOption == 2 && !m_pSubstituteBox)
            return "Error retrieving new keyword assignment building component.";
        if (m_nKeywordOption == 2 && m_pSubstituteBox->GetCurSel() < 0)
            return "Invalid keyword reassignment building component.";
    }
    return "";
}

CString CDeleteDlg::ResolveLinkages()
{
    SHORT linked = 0;
    LONG ownLink = 0;
    if (!SymbolListBuffer)
        return LinkageFailure;
    // Lists the linked components again into the shared buffer for the loop below.
    VYNGETNUMLINKAGES(m_lCommand, m_lReference, &linked, &ownLink, SymbolListBuffer, 0);
    // Copied: the rename-and-link dialog fills the same list.
    std::vector<int32_t> followers = ListedReferences();
    if (followers.empty())
        return LinkageFailure;
    // The target stays 0 for option 2 (break) and whenever links cannot be reassigned. -1 means
    // each follower is settled in the rename-and-link dialog.
    int32_t target = 0;
    if (m_nLinksReassignable && m_nLinkageOption == 0)
        target = m_lOwnLink;
    else if (m_nLinksReassignable && m_nLinkageOption == 1)
        target = -1;
    else if (m_nLinksReassignable && m_nLinkageOption == 3)
        target = SelectedData(m_pLinkTargetBox);
    for (int32_t follower : followers) {
        // Each follower is made the active component before its own step.
        SETACTIVEVYNREFERENCE(follower, 0, 1);
        if (target == -1) {
            CRenameLinkDlg dialog(2, m_lCommand, this, nullptr);
            dialog.DoModal();
            continue;
        }
        WaitCursor wait;
        LONG changed = VYNGETSETLINKAGE(m_lCommand, target, follower);
        // A positive answer is the reference whose command is evaluated again.
        if (changed > 0)
            TESSAROEVALUATEENTIRECOMMAND(m_lCommand, changed, EditTrackingIsOn(), 0, 1);
    }
    // Makes the component being deleted active again before the links are counted.
    SETACTIVEVYNREFERENCE(m_lReference, 0, 1);
    linked = 0;
    // Counts the links once more. Any link left makes the deletion fail.
    VYNGETNUMLINKAGES(m_lCommand, m_lReference, &linked, &ownLink, SymbolListBuffer, 1);
    return linked == 0 ? CString() : CString(LinkageFailure);
}

CString CDeleteDlg::ResolveKeywordReferences()
{
    // This value is written wherever an assignment is reset.
    float reset = qenvyn::ValueRequired;
    int32_t substitute = m_pSubstituteBox ? SelectedData(m_pSubstituteBox) : 0;
    // The loop stops at the capacity of the assignment buffer.
    for (int i = 0; i < std::min<int>(TotalAssignments(), AssignmentCapacity); ++i) {
        KeywordAssignment record = Assignment(i);
        // Option 1 resets every assignment, and so does any option for an assignment that is
        // optional and not reassignable. For example, under option 2 an optional fixed assignment
        // is reset, while a reassignable one gets the substitute.
        bool resetIt = m_nKeywordOption == 1 || (!record.required && !record.reassignable);
        if (resetIt || m_nKeywordOption == 2) {
            SHORT stored;
            {
                WaitCursor wait;
                int32_t symbol = substitute;
                // A reset writes the float value, and a reassignment writes the substitute's
                // symbol.
                void* value = resetIt ? static_cast<void*>(&reset) : static_cast<void*>(&symbol);
                stored = VYNSETDATA(record.command, record.keyword, value, record.reference, 0, 0,
                                    EditTrackingIsOn(), record.element, 0, resetIt ? 0 : 5, 0, 0, 0, 0, 0, 0,
                                    0, 1, 1);
                if (stored)
                    TESSAROEVALUATEENTIRECOMMAND(record.command, record.reference, EditTrackingIsOn(), 0, 1);
            }
            // The first assignment that cannot be stored stops the loop. The assignments already
            // written stay written.
            if (!stored)
                return KeywordFailure;
        } else if (m_nKeywordOption == 0) {
            // The value is settled in a dialog of its own, whatever its end.
            CRenameLinkDlg dialog(CRenameLinkDlg::KeywordReference, record.command, record.keyword,
                                  record.element, record.reference, this);
            dialog.DoModal();
        }
    }
    // Counts the assignments again. Any assignment left, or a failed count, fails the deletion.
    m_nSearchResult = VYNGETNUMKEYWORDASSIGNMENTS(m_lCommand, m_lReference, &m_nReferringComponents,
                                                  &m_nRequired, &m_nOptional, &m_nRequiredFixed,
                                                  &m_nOptionalFixed, m_aAssignments, AssignmentCapacity);
    if (m_nSearchResult == 1)
        return "Maximum number of allowable keyword assignments exceeded.";
    if (m_nSearchResult != 0)
        return "Error loading keyword reference information.";
    return TotalAssignments() > 0 ? CString(KeywordFailure) : CString();
}

void CDeleteDlg::RefuseDeletion(const CString& text, BOOL stepsRan)
{
    // What the earlier steps changed stays: it is installed, so that no
    // later roll-back brings back values that name a deleted component.
    if (stepsRan)
        CommitEdit(this, 0, GetMainFrame());
    // Shows the refusal as a modal message, then puts the focus back on the component box so
    // another component can be chosen.
    AfxMessageBox(text);
    if (m_pComponentBox && m_pComponentBox->GetSafeHwnd())
        m_pComponentBox->SetFocus();
}

void CDeleteDlg::OnOK()
{
    // Refused checks change nothing, so no commit is needed.
    CString failure = CheckDeletion();
    if (!failure.IsEmpty()) {
        RefuseDeletion(failure, FALSE);
        return;
    }
    // stepsRan records whether the model has been changed, which decides whether a refusal
    // commits.
    BOOL stepsRan = FALSE;
    if (m_nLinked > 0) {
        stepsRan = TRUE;
        failure = ResolveLinkages();
        if (!failure.IsEmpty()) {
            RefuseDeletion(failure, stepsRan);
            return;
        }
    }
    if (TotalAssignments() > 0) {
        stepsRan = TRUE;
        failure = ResolveKeywordReferences();
        if (!failure.IsEmpty()) {
            RefuseDeletion(failure, stepsRan);
            return;
        }
    }
    SHORT deleted;
    {
        WaitCursor wait;
        // A negative answer means TESSARO did not delete the component.
        deleted = DELETEVYNCOMPONENT(m_lCommand, m_lReference);
    }
    if (deleted < 0) {
        RefuseDeletion("TESSARO Error deleting building component.", stepsRan);
        return;
    }
    // If the commit destroys the dialog's window, the method returns without touching the dialog
    // again.
    CWndProtector held(this);
    CommitEdit(this, 0, GetMainFrame());
    if (held.Gone())
        return;
    // Runs the after-deletion reset, then closes the dialog with OK.
    ResetAfterComponentDeletion();
    CKAPDlg::OnOK();
}
