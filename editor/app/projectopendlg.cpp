/*
 * Lists the projects of the one list that GetProjectList holds, draws the chosen one's title, path
 * and times straight onto the dialog, and opens it through the application on OK. The controls
 * live in static pointers, made on a dialog's first initialisation right after the list is
 * reloaded. Row i of the list box is always element i of the project list, so one index serves
 * both. ShowDetails and OnSortButton keep m_nSelected up to date, and OnOK hands it to
 * GetProjectPath.
 */
#include "app/projectopendlg.h"

#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/utilities.h"

#include <cstring>

namespace {

inline constexpr int16_t ProjectOpenDialogId = 31520;
inline constexpr UINT ProjectListId = 31521;
inline constexpr UINT ByTitleId = 31522;
inline constexpr UINT ByCreationTimeId = 31523;
inline constexpr UINT ByFileTimeId = 31524;
inline constexpr int16_t UnshownSortMode = -1;

// Reads the count of seconds as a time_t and formats it in local time as weekday, month name, day,
// year, and 24-hour hours and minutes.
CString TimeText(int32_t seconds)
{
    return CTime(static_cast<time_t>(seconds)).Format("%A, %B %d, %Y, %H:%M");
}

// The list entry of a project: its title and its file's name.
CString EntryText(const CProjectListElement& element)
{
    CString base;
    GetPathBaseName(element.m_strPath, base);
    // Two blanks part the title from the base name in parentheses; OnSortButton finds a selection
    // again by this exact text.
    return element.m_strTitle + "  (" + base + ")";
}

} // namespace

CProjectList& GetProjectList()
{
    // Made on the first call and kept for the whole run; each dialog's first initialisation
    // reloads it from disk.
    static CProjectList list;
    return list;
}

CListBox* CProjectOpenDlg::m_pProjectList = nullptr;
CButton* CProjectOpenDlg::m_pByTitle = nullptr;
CButton* CProjectOpenDlg::m_pByCreationTime = nullptr;
CButton* CProjectOpenDlg::m_pByFileTime = nullptr;
CKAPBmpButton* CProjectOpenDlg::m_pOkButton = nullptr;
CKAPBmpButton* CProjectOpenDlg::m_pCancelButton = nullptr;
int16_t CProjectOpenDlg::m_nSortModeShown = UnshownSortMode;

BEGIN_MESSAGE_MAP(CProjectOpenDlg, CKAPDlg)
ON_WM_PAINT()
ON_LBN_SELCHANGE(ProjectListId, OnSelectionChange)
ON_LBN_DBLCLK(ProjectListId, OnListDoubleClick)
ON_BN_CLICKED(ByTitleId, OnSortButton)
ON_BN_CLICKED(ByCreationTimeId, OnSortButton)
ON_BN_CLICKED(ByFileTimeId, OnSortButton)
END_MESSAGE_MAP()

CProjectOpenDlg::CProjectOpenDlg(CWnd* parent) : CKAPDlg(ProjectOpenDialogId, ProjectOpenDialogId, parent) {}

CProjectOpenDlg::CProjectOpenDlg(CWnd* parent, ModelessTag)
    : CKAPDlg(ProjectOpenDialogId, ProjectOpenDialogId, parent)
{
    // Created here rather than by the base, so that this class's
    // initialisation runs.
    m_nModal = 0;
    if (Create(KapDialogTemplate, parent))
        ShowWindow(SW_SHOW);
}

CProjectOpenDlg::~CProjectOpenDlg()
{
    delete m_pProjectList;
    delete m_pByTitle;
    delete m_pByCreationTime;
    delete m_pByFileTime;
    m_pProjectList = nullptr;
    m_pByTitle = m_pByCreationTime = m_pByFileTime = nullptr;
    m_pOkButton = m_pCancelButton = nullptr; // they delete themselves
    m_nSortModeShown = UnshownSortMode;
}

BOOL CProjectOpenDlg::OnInitDialog()
{
    if (m_nFirstTime) {
        CProjectList& projects = GetProjectList();
        // Rescans the projects directory and sorts the result, which also gathers the notices that
        // TellUnreadableProjects shows later.
        projects.Load();
        PlaceCodedDialog(560, 430);
        SetWindowText(GetPanorixString(500));

        m_pProjectList = new CListBox;
        m_pProjectList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY,
                               ScaleRect(20, 130, 370, 390), this, ProjectListId);
        m_pProjectList->SetFont(*GetStyleFont(FontNormal, 0, 0), FALSE);

        const struct {
            // Each entry refers to a static pointer, so the loop stores the new button in it.
            // WS_GROUP on the first button starts the group in which the auto radio buttons
            // exclude each other.
            CButton*& button;
            UINT id;
            int16_t caption;
            CRect place;
            DWORD group;
        } radios[] = {
            {m_pByTitle, ByTitleId, 510, ScaleRect(400, 170, 550, 190), WS_GROUP},
            {m_pByCreationTime, ByCreationTimeId, 511, ScaleRect(400, 190, 550, 210), 0},
            {m_pByFileTime, ByFileTimeId, 512, ScaleRect(400, 210, 540, 230), 0},
        };
        for (const auto& radio : radios) {
            radio.button = new CButton;
            radio.button->Create(GetPanorixString(radio.caption),
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | radio.group,
                                 radio.place, this, radio.id);
            radio.button->SetFont(*GetStyleFont(FontNormal, 0, 0), FALSE);
        }
        // Remembered so that OnSortButton ignores a click on the mode already shown.
        m_nSortModeShown = projects.m_nSortMode;
        // Any sort mode other than by title or by creation time checks the file-time button.
        CButton* checked = projects.m_nSortMode == CProjectList::byTitle          ? m_pByTitle
                           : projects.m_nSortMode == CProjectList::byCreationTime ? m_pByCreationTime
                                                                                  : m_pByFileTime;
        checked->SetCheck(1);

        FillList();
        m_nSelected = 0;
        if (m_pProjectList->GetCount() > 0)
            m_pProjectList->SetCurSel(0);

        // The captions and status texts are strings of the screen library.
        auto makeButton = [&](CKAPBmpButton*& button, DWORD style, const CRect& place, UINT id,
                              int16_t caption, int16_t prompt) {
            button = new CKAPBmpButton;
            button->Create("BUTTON", style, place, this, id,
                           {.fontFlags = FontNormal,
                            .target = static_cast<int16_t>(id),
                            .helpId = static_cast<int16_t>(id),
                            .prompt = GetPanorixString(prompt),
                            .deleteFlag = 1,
                            .scaleFlag = 1},
                           GetPanorixString(caption));
        };
        // Style 1 makes OK the default push button and 0 leaves Cancel a plain one; these
        // rectangles go in unscaled with scaleFlag set, unlike the ScaleRect rectangles above.
        makeButton(m_pOkButton, 1, CRect(435, 330, 535, 355), IDOK, 101, 507);
        makeButton(m_pCancelButton, 0, CRect(435, 365, 535, 390), IDCANCEL, 102, 508);
        m_nFirstTime = 0;
    }
    CDialog::OnInitDialog();
    m_pProjectList->SetFocus();
    // FALSE tells Windows that the focus was set here, on the list box, and must not be moved to
    // the first control.
    return FALSE;
}

void CProjectOpenDlg::FillList()
{
    m_pProjectList->ResetContent();
    CProjectList& projects = GetProjectList();
    // The list box has no LBS_SORT, so rows keep element order and row i stays element i.
    for (int i = 0; i < projects.GetCount(); ++i)
        m_pProjectList->AddString(EntryText(*projects.GetElement(i)));
}

void CProjectOpenDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    dc.SetBkMode(TRANSPARENT);
    CFont* before = dc.SelectObject(GetStyleFont(FontSemiBold, 0, 0));
    auto label = [&dc](int x, int y, int16_t id) {
        const char* text = GetPanorixString(id);
        dc.TextOut(ScaleX(x), ScaleY(y), text, static_cast<int>(std::strlen(text)));
    };
    label(20, 10, 502);
    label(20, 110, 501);
    // Above the sort buttons: further left the list box would cover it.
    label(400, 150, 509);
    dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    // Draws four labels at y 28, 45, 62 and 79, the rows where ShowDetails writes the title, path,
    // creation time and file time from x 125; for i = 3, 28 + 17 * 3 = 79.
    for (int16_t i = 0; i < 4; ++i)
        label(30, 28 + 17 * i, static_cast<int16_t>(503 + i));
    // The details are part of the picture: a paint after the dialog was
    // covered draws them again over the background it just filled.
    ShowDetails(&dc, FALSE);
    dc.SelectObject(before);
}

void CProjectOpenDlg::OnSelectionChange()
{
    CClientDC dc(this);
    ShowDetails(&dc, TRUE);
}

void CProjectOpenDlg::ShowDetails(CDC* dc, BOOL erase)
{
    // A paint can come before the list box exists or while no row is selected; then nothing is
    // drawn and m_nSelected keeps its value.
    int selected = m_pProjectList ? m_pProjectList->GetCurSel() : -1;
    CProjectListElement* element = selected >= 0 ? GetProjectList().GetElement(selected) : nullptr;
    if (!element)
        return;
    m_nSelected = static_cast<int16_t>(selected);
    if (erase) {
        // The area spans all four detail rows, from 25 to 97, so a shorter text for the newly
        // chosen project leaves nothing of the old one behind.
        CRect area = ScaleRect(123, 25, 460, 97);
        dc->FillRect(&area,
                     DefaultDialogBackground ? &SharedDrawing->buttonFaceBrush : &SharedDrawing->whiteBrush);
    }
    CFont* before = dc->SelectObject(GetStyleFont(FontNormal, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    const CString lines[] = {element->m_strTitle, element->m_strPath, TimeText(element->m_timeCreation),
                             TimeText(element->m_timeFile)};
    for (int i = 0; i < 4; ++i)
        dc->TextOut(ScaleX(125), ScaleY(28 + 17 * i), lines[i], lines[i].GetLength());
    dc->SelectObject(before);
}

void CProjectOpenDlg::OnListDoubleClick()
{
    // The button's release belongs to the double click, not to whatever
    // lies under the pointer once the dialog is gone.
    MSG message;
    // Removes every pending message of the thread, whatever its window, while the left button is
    // still down; the loop stops once the button is up or the queue is empty.
    while (GetKeyState(VK_LBUTTON) < 0 && ::PeekMessage(&message, HWND(), 0, 0, PM_REMOVE)) {
    }
    if (::GetCapture() == m_pProjectList->GetSafeHwnd())
        ReleaseCapture();
    OnOK();
}

void CProjectOpenDlg::OnSortButton()
{
    // The auto radio buttons have already moved the check when BN_CLICKED arrives, so the checked
    // button gives the mode asked for.
    int16_t mode = m_pByTitle->GetCheck()          ? CProjectList::byTitle
                   : m_pByCreationTime->GetCheck() ? CProjectList::byCreationTime
                                                   : CProjectList::byFileTime;
    if (mode == m_nSortModeShown)
        return;
    m_nSortModeShown = mode;
    BeginWaitCursor();
    CString selectedText;
    if (int selected = m_pProjectList->GetCurSel(); selected >= 0)
        m_pProjectList->GetText(selected, selectedText);
    if (GetProjectList().Sort(mode)) {
        FillList();
        // Searching from -1 covers the whole list and takes the first exact match. With no earlier
        // selection or no match it returns LB_ERR (-1), which clears the selection and leaves
        // m_nSelected at -1, a value GetProjectPath turns down.
        int found = m_pProjectList->FindStringExact(-1, selectedText);
        m_pProjectList->SetCurSel(found);
        m_nSelected = static_cast<int16_t>(found);
    }
    EndWaitCursor();
}

void CProjectOpenDlg::TellUnreadableProjects()
{
    // Taking the notices empties the store, so each notice is shown once, in boxes owned by the
    // dialog.
    for (const CString& notice : TakeUnreadableProjectNotices())
        MessageBox(notice, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void CProjectOpenDlg::OnOK()
{
    CString path;
    // A result of 0 (no element, an empty path or a missing file) closes the dialog without
    // opening anything.
    if (GetProjectList().GetProjectPath(m_nSelected, path)) {
        CWinApp* app = AfxGetApp();
        CDocument* document = app ? app->OpenDocumentFile(path) : nullptr;
        // An open that fails, or that yields a document of another kind, keeps the dialog open
        // with the focus back on the list.
        if (!document || !document->IsKindOf(RUNTIME_CLASS(CVeloraDoc))) {
            m_pProjectList->SetFocus();
            return;
        }
    }
    CKAPDlg::OnOK();
}
