/*
 * Asks for one component's new name or its link, with one dialog laid out in code that serves five
 * modes: renaming the command's component, defining or reassigning its linkage, choosing a
 * keyword's reference, and naming a library component whose proposed name is taken. OnInitDialog
 * builds a name edit or a choice box once, and OnPaint draws the mode's prompt lines above it. At
 * OK, the name modes test the text with CheckNewName, and Rename writes it and commits it as its
 * own edit. The linkage modes set the chosen link, then evaluate, commit and update dependents.
 * Each step that may close the window is watched, and OK goes no further once the window is gone.
 */
#include "dialogs/renamelinkdlg.h"

#include "app/mainframe.h"
#include "base/drawing.h"
#include "base/utilities.h"
#include "base/waitcursor.h"
#include "dialogs/dialogservices.h"
#include "geometry/geometryviews.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/screenservices.h"
#include "screens/valuetext.h"
#include "screens/vynlists.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr UINT NameEditId = 31931;
constexpr UINT ChoiceBoxId = 31932;
// Mode 4 says more above its edit: the edit and the buttons sit this much
// lower in a dialog this much taller.
constexpr int ProposedNameDrop = 40;

// Indexed by mode; OnInitDialog reads it only after checking the mode lies between Rename and
// ProposedName.
const char* const Titles[] = {"Rename Building Component", "Define Component Linkage",
                              "Reassign Component Linkage", "Reassign Keyword Reference",
                              "Rename Building Component"};

// Empty when the command has no component type (a negative type) or when no string is found for
// it.
CString TypeName(int32_t command)
{
    int16_t type = CommandComponentType(command);
    const char* name = type >= 0 ? PXGETSTRING(static_cast<int16_t>(720 + type)) : nullptr;
    return name ? name : "";
}

CString ActiveComponentName(int32_t command)
{
    const char* name = GetComponentName(command, -1);
    return name ? name : "";
}

} // namespace

BEGIN_MESSAGE_MAP(CRenameLinkDlg, CKAPDlg)
ON_WM_PAINT()
ON_MESSAGE(WM_REBUILDSCREEN, OnRebuildScreenIgnored)
END_MESSAGE_MAP()

CRenameLinkDlg::CRenameLinkDlg(int16_t mode, int32_t command, CWnd* parent, const char* proposedName)
    : CKAPDlg(31930, 31930, parent), m_nMode(mode), m_lCommand(command)
{
    // Only ProposedName keeps the name; in every other mode m_strProposedName stays empty.
    if (mode == ProposedName && proposedName)
        m_strProposedName = proposedName;
}

CRenameLinkDlg::CRenameLinkDlg(int16_t mode, int32_t command, int32_t keyword, int16_t element,
                               int32_t reference, CWnd* parent)
    : CKAPDlg(31930, 31930, parent), m_nMode(mode), m_lCommand(command), m_lKeyword(keyword),
      m_nElement(element), m_lReferringComponent(reference)
{
}

CRenameLinkDlg::~CRenameLinkDlg()
{
    // The controls delete themselves with their windows.
    m_pNameEdit = nullptr;
    m_pChoiceBox = nullptr;
    m_pAcceptButton = m_pCancelButton = nullptr;
}

BOOL CRenameLinkDlg::OnInitDialog()
{
    // Controls are built only on the first call; later calls run just the base initialisation.
    if (!m_nFirstTime)
        return CKAPDlg::OnInitDialog();
    // Example: ProposedName gets a 350 by 200 dialog with its edit at 95 and buttons at 138; the
    // other modes get 160 high, the edit at 55 and the buttons at 98.
    int drop = m_nMode == ProposedName ? ProposedNameDrop : 0;
    PlaceCodedDialog(350, 160 + drop);
    if (m_nMode >= Rename && m_nMode <= ProposedName)
        SetWindowText(Titles[m_nMode]);

    if (m_nMode == Rename || m_nMode == ProposedName)
        CreateNameEdit(55 + drop);
    else if (m_nMode == KeywordReference)
        CreateValueBox();
    else
        CreateLinkBox();

    int top = 98 + drop;
    // Only Rename gets a Cancel; the other modes get a single Done in Cancel's place.
    if (m_nMode == Rename) {
        m_pAcceptButton = CreateDialogButton(this, GetPanorixString(101), "Press OK to accept changes.", 1,
                                             CRect(200, top, 260, top + 24), IDOK, FontNormal);
        m_pCancelButton =
            CreateDialogButton(this, GetPanorixString(102), "Press Cancel to return without saving changes.",
                               0, CRect(270, top, 330, top + 24), IDCANCEL, FontNormal);
    } else {
        m_pAcceptButton = CreateDialogButton(this, GetPanorixString(103), "Press Done to accept changes.", 1,
                                             CRect(270, top, 330, top + 24), IDOK, FontNormal);
    }
    SetDefID(IDOK);
    m_nFirstTime = 0;
    CDialog::OnInitDialog();
    // Returning FALSE tells Windows that focus was set here, so the selected name can be typed
    // over at once.
    if (m_pNameEdit) {
        m_pNameEdit->SetFocusSelectAll();
        return FALSE;
    }
    return TRUE;
}

void CRenameLinkDlg::CreateNameEdit(int top)
{
    // The scaled rectangle is moved 3 right and 2 down, keeping its height.
    CRect place = ScaleRect(20, top, 270, top + 18);
    place.left += 3;
    place.top += 2;
    place.bottom += 2;
    m_pNameEdit = CreateDialogNameEdit(this, NameEditId, ES_AUTOHSCROLL, place,
                                       "Enter new name for building component.");
    // Without an edit, AcceptName accepts and leaves m_strName unchanged.
    if (!m_pNameEdit)
        return;
    if (m_nMode == Rename)
        m_pNameEdit->SetWindowText(ActiveComponentName(m_lCommand));
    else if (!m_strProposedName.IsEmpty())
        m_pNameEdit->SetWindowText(m_strProposedName);
}

void CRenameLinkDlg::CreateValueBox()
{
    VynInfo info;
    info.keyword = static_cast<SHORT>(m_lKeyword);
    // An unknown keyword leaves no box, and OK then closes with nothing chosen.
    if (!GETVYNINFOFROMKEYIDX(&info))
        return;
    SETACTIVEVYNREFERENCE(m_lReferringComponent, 0, 1);
    CRect client;
    GetClientRect(&client);
    m_pChoiceBox = new (std::nothrow) CKAPComboBox;
    if (!m_pChoiceBox ||
        !m_pChoiceBox->Create(
            0, CRect(20, 55, 270, 275), this, ChoiceBoxId, ControlTypeCombo, info.dataType, FontNormal, 21,
            "Select new keyword reference for building component.", static_cast<int16_t>(m_lCommand),
            static_cast<int16_t>(m_lKeyword), info.elements, info.symbolType, 1, 1, 0,
            static_cast<int16_t>(std::max(client.Width() - 8, 0)), m_nElement, 0, 0, 0, 0)) {
        delete m_pChoiceBox;
        m_pChoiceBox = nullptr;
        return;
    }
    m_pChoiceBox->FillList();
    const BindingRecord& b = m_pChoiceBox->m_binding;
    BYTE buffer[144] = {};
    VYNRETRIEVEDATA(m_lCommand, m_lKeyword, buffer, -1, b.arrayElement, b.listElement, 0, -1, -1, -1, -1, 0,
                    2);
    // The first four bytes of the retrieved value are read as the present reference; 0 or less
    // removes nothing.
    int32_t present = 0;
    std::memcpy(&present, buffer, sizeof present);
    // The component being deleted is no replacement for itself.
    if (present > 0)
        m_pChoiceBox->RemoveByItemData(static_cast<int16_t>(present));
}

void CRenameLinkDlg::CreateLinkBox()
{
    CRect client;
    GetClientRect(&client);
    m_pChoiceBox = new (std::nothrow) CKAPComboBox;
    if (!m_pChoiceBox || !m_pChoiceBox->Create(0, CRect(20, 55, 270, 255), this, ChoiceBoxId,
                                               {.command = static_cast<int16_t>(m_lCommand),
                                                .keyword = LinkageKeyword,
                                                .controlType = ControlTypeCombo,
                                                .fontFlags = FontNormal,
                                                .prompt = "Assign linkage for building component.",
                                                .deleteFlag = 1,
                                                .scaleFlag = 1},
                                               21, static_cast<int16_t>(std::max(client.Width() - 8, 0)))) {
        delete m_pChoiceBox;
        m_pChoiceBox = nullptr;
        return;
    }
    // The none row carries reference 0, so choosing it clears the link.
    int none = m_pChoiceBox->AddString("- none -");
    m_pChoiceBox->SetItemData(none, 0);
    SHORT followers = 0;
    LONG link = 0;
    // Without a symbol list buffer the current link stays 0.
    if (SymbolListBuffer)
        VYNGETNUMLINKAGES(m_lCommand, -1, &followers, &link, SymbolListBuffer, 1);
    m_lCurrentLink = link;
    for (const auto& entry : velora::vynlists::SymbolListEntries(SymbolListBuffer)) {
        int32_t reference = entry.value;
        // Reassigning lists only components other than the present link.
        if (m_nMode == ReassignLinkage && reference == m_lCurrentLink)
            continue;
        const char* name = GetComponentName(m_lCommand, reference);
        int index = m_pChoiceBox->AddString(name ? name : "");
        if (index >= 0)
            m_pChoiceBox->SetItemData(index, static_cast<DWORD>(reference));
    }
    // Define preselects the present link or falls back to none; Reassign preselects nothing, so an
    // OK with no pick changes nothing.
    if (m_nMode == DefineLinkage && !m_pChoiceBox->SelectByItemData(m_lCurrentLink))
        m_pChoiceBox->SetCurSel(none);
}

void CRenameLinkDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    if (m_pNameEdit)
        DrawSunkenEditFrame(&dc, m_pNameEdit);
    dc.SetBkMode(TRANSPARENT);
    CFont* font = GetStyleFont(FontNormal, 0, 0);
    auto line = [&](int y, const CString& text) {
        DrawScreenText(&dc, font, TA_LEFT, RGB(0, 0, 0), ScaleX(15), ScaleY(y), text);
    };
    CString type = TypeName(m_lCommand);
    CString name = ActiveComponentName(m_lCommand);
    // The proposed-name prompt is drawn even when the type or the name is empty.
    if (m_nMode == ProposedName) {
        line(10, "The selected library component's name");
        line(30, "'" + m_strProposedName + "' conflicts");
        line(50, "with an existing building component.");
        line(70, "Enter a new name for this " + type + ":");
        return;
    }
    // The other modes draw no text unless both the type and the name are known.
    if (type.IsEmpty() || name.IsEmpty())
        return;
    switch (m_nMode) {
    case Rename:
        line(10, "Enter the new name for the " + type);
        line(30, "previously identified as '" + name + "':");
        break;
    case KeywordReference: {
        line(10, type + ":  " + name);
        // The keyword name is looked up at one less than m_lKeyword.
        const char* keyword = KVTGETKEYWORDNAME(static_cast<SHORT>(m_lKeyword - 1), 1);
        line(30, CString(keyword ? keyword : "") + ":");
        break;
    }
    default:
        line(10, "Select the " + type + " to link");
        line(30, name + " to:");
        break;
    }
}

// The checks run in order and the first failure's message is returned; an empty result means the
// name is accepted, and an empty name stops at the first check.
CString CRenameLinkDlg::CheckNewName(const CString& name, int32_t ownSymbol)
{
    if (name.IsEmpty())
        return "You must enter a name in the name field before selecting OK.";
    if (!HasAlphanumeric(name))
        return "The name must contain at least one alpha-numeric character.";
    if (VYNISCOMMANDNAME(name))
        return "The entered name is a reserved string, enter a new name for the component being created.";
    if (VYNISDUPSYMTABLEUNAME(name, ownSymbol))
        return "This name is already in use, enter a unique name for the component being created.";
    return CString();
}

void CRenameLinkDlg::OnOK()
{
    // KeywordReference does no work of its own here before closing.
    if (m_nMode == Rename || m_nMode == ProposedName) {
        if (!AcceptName())
            return;
    } else if (m_nMode != KeywordReference) {
        // AcceptLink may destroy the dialog; once it is gone, the base OnOK is skipped because the
        // window no longer exists.
        CWndProtector held(this);
        AcceptLink();
        if (held.Gone())
            return;
    }
    CKAPDlg::OnOK();
}

BOOL CRenameLinkDlg::AcceptName()
{
    if (!m_pNameEdit)
        return TRUE;
    CString text;
    m_pNameEdit->GetWindowText(text);
    CString refusal;
    {
        WaitCursor wait;
        // Rename passes its component's own symbol index to the duplicate check, while
        // ProposedName passes -1.
        int32_t own = m_nMode == Rename ? VYNCOMREFTOSYMBOLINDEX(m_lCommand, -1, 0, -1, -1, -1, -1) : -1;
        refusal = CheckNewName(text, own);
        // The name is written only when every check passes, and a failed write becomes the refusal
        // shown.
        if (refusal.IsEmpty() && m_nMode == Rename &&
            !VYNSETDATA(m_lCommand, 0, const_cast<char*>(static_cast<LPCSTR>(text)), -1, 0, 0,
                        EditTrackingIsOn(), -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1))
            refusal = "Error setting component name to database.";
    }
    // The message box appears only after the wait cursor has ended.
    if (!refusal.IsEmpty()) {
        AfxMessageBox(refusal);
        m_pNameEdit->SetFocusSelectAll();
        return FALSE;
    }
    // The new name is installed as an edit of its own: left pending, the
    // next edit rolled back would take it along. The document sees the
    // name change by itself, and only when it is another.
    CWndProtector held(this);
    // ProposedName neither writes nor commits; its caller reads the name from m_strName.
    if (m_nMode == Rename && !CommitEdit(GetParent(), 0, GetMainFrame())) {
        if (!held.Gone())
            m_pNameEdit->SetFocusSelectAll();
        return FALSE;
    }
    if (held.Gone())
        return FALSE;
    m_strName = text;
    return TRUE;
}

void CRenameLinkDlg::AcceptLink()
{
    if (!m_pChoiceBox)
        return;
    // No choice leaves the link as it is: a link of -1 would only read it.
    int selected = m_pChoiceBox->GetCurSel();
    if (selected < 0)
        return;
    // The item data is the component reference, which is 0 for the none row.
    auto link = static_cast<int32_t>(m_pChoiceBox->GetItemData(selected));
    if (link == m_lCurrentLink)
        return;
    // The setter returns the changed component; at 0 or less nothing more is done.
    int32_t changed = VYNGETSETLINKAGE(m_lCommand, link, -1);
    if (changed <= 0)
        return;
    CMainFrame* frame = GetMainFrame();
    CWnd* owner = GetParent();
    int32_t symbol = VYNCOMREFTOSYMBOLINDEX(m_lCommand, changed, 0, -1, -1, -1, -1);
    // Values the link supplied may now be missing.
    if (link == 0)
        PromptRequiredKeywords(m_lCommand, 0, this, 0, changed, 0, frame);
    // Evaluation and geometry are skipped unless the changed component has a positive symbol whose
    // value is also positive.
    if (symbol <= 0 || VYNSYMBOLINDEXTOVALUE(symbol) <= 0)
        return;
    {
        WaitCursor wait;
        // The whole command is evaluated for the changed component, committed and its geometry
        // recalculated under one wait cursor; geometry views are forgotten only while updates are
        // enabled.
        TESSAROEVALUATEENTIRECOMMAND(m_lCommand, changed, EditTrackingIsOn(), 0, 1);
        CommitEdit(owner, 0, frame);
        VYNRECALCGEOMETRYOBJECT(m_lCommand, changed);
        if (GeometryUpdatesEnabled)
            ForgetGeometryViews();
    }
    // Dependents are updated after the wait cursor ends, even when the link was cleared.
    UpdateDependentComponents(m_lCommand, owner, 1, 1, frame);
}
