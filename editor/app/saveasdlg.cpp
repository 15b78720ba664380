/*
 * Collects three names for saving the open project: a directory below ProjectPath, a project file
 * name and an input file name. Until the user types names of their own, the two file edits copy
 * whatever the directory edit holds, so one entry can name all three. OnOK upper-cases the names
 * and checks each one. It then makes the directory, asks before replacing a file and has the
 * current document save itself, restoring the document's fields if the save fails. The controls
 * live in static pointers, built on the first initialisation after construction.
 */
#include "app/saveasdlg.h"

#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "base/utilities.h"
#include "screens/screenpaint.h"

#include "win/dos.h"

#include <cerrno>
#include <cstring>

namespace {

inline constexpr int16_t SaveAsDialogId = 31720;
inline constexpr UINT DirectoryListId = 31721;
inline constexpr UINT DirectoryEditId = 31722;
inline constexpr UINT FileEditId = 31723;
inline constexpr UINT InputFileEditId = 31724;
// Passed to each edit as its limit; a name longer than 12 characters is still turned down by
// IsValidName.
inline constexpr int NameLimit = 32;
// The edits' column begins 150 units right of their labels (at 165): the
// longest, "VYN Input File Name:", is wider than 130 units in the label
// font. The dialog and its buttons make room for the column.
inline constexpr int EditLeft = 315;

// The names DOS keeps for its devices: a file of such a name is the device.
bool IsDeviceName(const CString& base)
{
    // Compared exactly with the part before the dot, after OnOK has upper-cased it, so "nul.txt"
    // gives "NUL" and is rejected.
    static const char* const devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                          "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
    for (const char* device : devices)
        if (base == device)
            return true;
    return false;
}

// Letters, digits and the punctuation a DOS name may hold; no separator,
// wildcard or blank.
bool IsNameCharacter(char c)
{
    auto u = static_cast<unsigned char>(c);
    // Bytes of 0x80 and above pass as characters of the extended set.
    if (u >= 0x80)
        return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also finds the terminating zero when given '\0', hence the extra test. The dot,
    // backslash, slash, asterisk, question mark, colon and blank are not in the set.
    return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != '\0';
}

// The extension after a name's first ".", empty when there is none.
CString Extension(const CString& name)
{
    // For "A.B.C" this gives "B.C", whose dot IsValidName then rejects.
    int dot = name.Find('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString TextOf(CWnd* control)
{
    CString text;
    control->GetWindowText(text);
    return text;
}

} // namespace

CKAPElemListBox* CSaveAsDlg::m_pDirectoryList = nullptr;
CKAPEdit* CSaveAsDlg::m_pDirectoryEdit = nullptr;
CKAPEdit* CSaveAsDlg::m_pFileEdit = nullptr;
CKAPEdit* CSaveAsDlg::m_pInputFileEdit = nullptr;
CKAPButton* CSaveAsDlg::m_pOkButton = nullptr;
CKAPButton* CSaveAsDlg::m_pCancelButton = nullptr;
int16_t CSaveAsDlg::m_bFirstInit = 0;
int16_t CSaveAsDlg::m_bFileNameEdited = 0;
int16_t CSaveAsDlg::m_bInputFileNameEdited = 0;

BEGIN_MESSAGE_MAP(CSaveAsDlg, CKAPDlg)
ON_WM_PAINT()
ON_LBN_DBLCLK(DirectoryListId, OnDirectoryDoubleClick)
ON_EN_CHANGE(DirectoryEditId, OnDirectoryChange)
ON_EN_CHANGE(FileEditId, OnFileNameChange)
ON_EN_CHANGE(InputFileEditId, OnInputFileNameChange)
END_MESSAGE_MAP()

CSaveAsDlg::CSaveAsDlg(CWnd* parent) : CKAPDlg(SaveAsDialogId, SaveAsDialogId, parent)
{
    // Each new dialog object builds its controls afresh on its first initialisation.
    m_bFirstInit = 1;
}

CSaveAsDlg::~CSaveAsDlg()
{
    delete m_pDirectoryList;
    m_pDirectoryList = nullptr;
    // The edits and buttons delete themselves with their windows.
    m_pDirectoryEdit = m_pFileEdit = m_pInputFileEdit = nullptr;
    m_pOkButton = m_pCancelButton = nullptr;
}

BOOL CSaveAsDlg::OnInitDialog()
{
    // Reset on every initialisation, so the file edits follow the directory edit again.
    m_bFileNameEdited = 0;
    m_bInputFileNameEdited = 0;
    if (m_bFirstInit) {
        PlaceCodedDialog(430, 260);
        SetWindowText("Save Project As");
        // A list that stays open when it loses the focus.
        m_pDirectoryList = new CKAPElemListBox;
        m_pDirectoryList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY,
                                 ScaleRect(20, 40, 150, 220), this, DirectoryListId, 2, 0, FontNormal, 0, 0,
                                 0);
        // Each entry refers to a static pointer, so the loop stores each new edit in it. The tops
        // 40, 70 and 100 sit two units above the labels that OnPaint writes at 42, 72 and 102.
        const struct {
            CKAPEdit*& edit;
            UINT id;
            int top;
            const char* prompt;
        } edits[] = {
            {m_pDirectoryEdit, DirectoryEditId, 40, "Enter the project directory name."},
            {m_pFileEdit, FileEditId, 70, "Enter the project file name."},
            {m_pInputFileEdit, InputFileEditId, 100, "Enter the VYN file name."},
        };
        for (const auto& e : edits) {
            e.edit = new CKAPEdit;
            // A free-text edit: its text is this dialog's to read.
            e.edit->Create(ES_AUTOHSCROLL, ScaleRect(EditLeft, e.top, EditLeft + 85, e.top + 20), this, e.id,
                           {.command = UnboundCommand,
                            .keyword = 1,
                            .elementCount = 1,
                            .controlType = ControlTypeEdit,
                            .fontFlags = FontNormal,
                            .precisionOrLimit = NameLimit,
                            .prompt = e.prompt});
        }
        CString ok = GetPanorixString(104);
        CString cancel = GetPanorixString(102);
        m_pOkButton = CreateDialogButton(this, ok, ok, 1, CRect(240, 196, 315, 220), IDOK, FontNormal);
        m_pCancelButton =
            CreateDialogButton(this, cancel, cancel, 0, CRect(325, 196, 400, 220), IDCANCEL, FontNormal);
        FillDirectoryList();
        m_bFirstInit = 0;
    }
    CDialog::OnInitDialog();
    // FALSE after setting the focus keeps Windows from moving it off the directory edit.
    m_pDirectoryEdit->SetFocus();
    return FALSE;
}

// The subdirectories of the projects directory, by their names.
void CSaveAsDlg::FillDirectoryList()
{
    CString pattern;
    GetIniString(pattern, "paths", "ProjectPath");
    // ProjectPath already ends in a separator. "*." matches names without an extension, and
    // DDL_DIRECTORY with DDL_EXCLUSIVE lists directories only, each shown as "[name]".
    pattern += "*.";
    m_pDirectoryList->SendMessage(LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE,
                                  reinterpret_cast<LPARAM>(static_cast<const char*>(pattern)));
    // Walks backwards, so deleting row i and inserting again at i leaves the rows still to visit
    // in place. "[..]" is dropped, and "[DATA]" goes back in as "DATA".
    for (int i = m_pDirectoryList->GetCount() - 1; i >= 0; --i) {
        CString entry;
        m_pDirectoryList->GetText(i, entry);
        m_pDirectoryList->DeleteString(i);
        if (entry == "[..]")
            continue;
        if (entry.GetLength() >= 2 && entry[0] == '[' && entry[entry.GetLength() - 1] == ']')
            entry = entry.Mid(1, entry.GetLength() - 2);
        m_pDirectoryList->InsertString(i, entry);
    }
}

void CSaveAsDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    for (CKAPEdit* edit : {m_pDirectoryEdit, m_pFileEdit, m_pInputFileEdit})
        if (edit)
            DrawEditFrame(&dc, edit, FALSE);
    CFont* before = dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    const struct {
        int x, y;
        const char* text;
    } labels[] = {
        {20, 20, "Existing Directories:"},
        {165, 42, "Project Directory:"},
        {165, 72, "Project File Name:"},
        {165, 102, "VYN Input File Name:"},
    };
    for (const auto& label : labels)
        dc.TextOut(ScaleX(label.x), ScaleY(label.y), label.text, static_cast<int>(std::strlen(label.text)));
    dc.SelectObject(before);
}

void CSaveAsDlg::OnDirectoryDoubleClick()
{
    int selected = m_pDirectoryList->GetCurSel();
    if (selected < 0)
        return;
    CString name;
    m_pDirectoryList->GetText(selected, name);
    // The new text fires the directory edit's EN_CHANGE, so OnDirectoryChange also fills the file
    // edits unless the user has edited them.
    m_pDirectoryEdit->SetWindowText(name);
}

void CSaveAsDlg::OnDirectoryChange()
{
    if (!m_pFileEdit || !m_pInputFileEdit)
        return; // still being made
    CString directory = TextOf(m_pDirectoryEdit);
    // Setting these texts fires their own EN_CHANGE, but the handlers see the same text as the
    // directory edit and leave the edited flags at 0.
    if (!m_bFileNameEdited)
        m_pFileEdit->SetWindowText(directory);
    if (!m_bInputFileNameEdited)
        m_pInputFileEdit->SetWindowText(directory);
}

void CSaveAsDlg::OnFileNameChange()
{
    // Only text that differs from the directory's marks the name as the user's own. The flag stays
    // set until the next initialisation, even if the text is typed back to match.
    if (m_pFileEdit && m_pDirectoryEdit && TextOf(m_pFileEdit) != TextOf(m_pDirectoryEdit))
        m_bFileNameEdited = 1;
}

void CSaveAsDlg::OnInputFileNameChange()
{
    if (m_pInputFileEdit && m_pDirectoryEdit && TextOf(m_pInputFileEdit) != TextOf(m_pDirectoryEdit))
        m_bInputFileNameEdited = 1;
}

BOOL CSaveAsDlg::IsValidName(const CString& name)
{
    if (name.IsEmpty())
        return FALSE;
    int dot = name.Find('.');
    CString base = dot < 0 ? name : name.Left(dot);
    CString extension = Extension(name);
    // "PROJECT.VLP" gives base "PROJECT" (7) and extension "VLP" (3), which pass; "LONGNAME1"
    // fails with a base of 9, and ".VLP" fails with an empty base.
    if (base.IsEmpty() || base.GetLength() > 8 || extension.GetLength() > 3 || name.GetLength() > 12)
        return FALSE;
    for (const CString& part : {base, extension})
        for (int i = 0; i < part.GetLength(); ++i)
            if (!IsNameCharacter(part[i]))
                return FALSE; // a second ".", a separator, a wildcard or a blank
    return !IsDeviceName(base);
}

void CSaveAsDlg::OnOK()
{
    CString directoryName = TextOf(m_pDirectoryEdit);
    CString fileName = TextOf(m_pFileEdit);
    CString inputName = TextOf(m_pInputFileEdit);
    // Upper-casing comes first, so the device check sees upper case and the names are stored in
    // upper case.
    directoryName.MakeUpper();
    fileName.MakeUpper();
    inputName.MakeUpper();

    if (!IsValidName(directoryName)) {
        AfxMessageBox("Invalid directory name.", MB_OK);
        return;
    }
    CString fileExtension = Extension(fileName);
    // A project file name may carry no extension or VLP; "PLAN.TXT" is rejected.
    if (!IsValidName(fileName) || (!fileExtension.IsEmpty() && fileExtension.CompareNoCase("vlp") != 0)) {
        AfxMessageBox("Invalid Project File Name.", MB_OK);
        return;
    }
    CString inputExtension = Extension(inputName);
    if (!IsValidName(inputName) || (!inputExtension.IsEmpty() && inputExtension.CompareNoCase("inp") != 0)) {
        AfxMessageBox("Invalid VYN Input File Name.", MB_OK);
        return;
    }

    CString directoryPath;
    GetIniString(directoryPath, "paths", "ProjectPath");
    directoryPath += directoryName;
    // For directory "PLAN" and file "PLAN" this is ProjectPath followed by PLAN\PLAN.VLP.
    CString projectPath = directoryPath + "\\" + fileName;
    if (fileExtension.IsEmpty())
        projectPath += ".VLP";
    // Checked before the directory is made, so a refused path creates nothing.
    if (IsTemplatePath(projectPath)) {
        AfxMessageBox("No files may be saved to the 'Template' directory.\n", MB_OK);
        return;
    }
    CString inputDirectory = directoryPath + "\\";
    CString inputFile = inputName;
    if (inputExtension.IsEmpty())
        inputFile += ".INP";

    // An existing directory is accepted through EEXIST, and any other failure stops. The directory
    // is made before the replacement questions, so it stays if the user then answers No.
    if (_mkdir(directoryPath) != 0 && errno != EEXIST) {
        AfxMessageBox("Error Creating Directory", MB_OK);
        return;
    }
    // Each of the two files that already exists is asked about in turn; one No leaves the dialog
    // open with nothing saved.
    for (const CString& path : {projectPath, inputDirectory + inputFile}) {
        if (!FileExists(path))
            continue;
        CString question;
        question.Format("%s \n This file already exists. \n\n Replace Existing File?",
                        static_cast<const char*>(path));
        if (AfxMessageBox(question, MB_YESNO) != IDYES)
            return;
    }

    CVeloraDoc* document = GetCurrentDoc();
    if (!document)
        return;
    // A save that failed has been reported; the document keeps the names it
    // had and the dialog stays open.
    CString inputDirectoryBefore = document->m_strInputDir;
    CString inputFileBefore = document->m_strInputFile;
    int32_t creationTimeBefore = document->m_lCreationTime;
    // The document saves with the new input location and a creation time of now, held as seconds
    // in 32 bits.
    document->m_strInputDir = inputDirectory;
    document->m_strInputFile = inputFile;
    document->m_lCreationTime = static_cast<int32_t>(CTime::GetCurrentTime().GetTime());
    if (!document->OnSaveDocument(projectPath)) {
        document->m_strInputDir = inputDirectoryBefore;
        document->m_strInputFile = inputFileBefore;
        document->m_lCreationTime = creationTimeBefore;
        return;
    }
    CKAPDlg::OnOK();
}
