/*
 * Lists the report files and the results files that go with the selected report, and opens a
 * report on the files the user picks. FillReportList reads each ".rpt" file in the report folder
 * into an entry, sorts the entries by name and selects the report recorded last in the exchange
 * data. Selecting a report records it, hides the file choices and prepares their slots (SlotKind,
 * SlotEntry, SlotSelection), then invalidates the view. The next OnDraw draws the report's
 * details, and DrawResultsFiles fills and shows the choices while ChoicesPending is set and
 * rebuilds AvailableFiles from the files that open. OnViewReport rebuilds AvailableFiles again
 * just before use, fills the results-file table from it and has the frame show the report page.
 * ReportSelectionPending, which lives in the shared shell state, makes the next paint run the
 * selection again.
 */
#include "shell/mainview.h"

#include "report/datarequest.h"
#include "report/lumiradoc.h"
#include "sheets/editreportdlg.h"
#include "shell/reportview.h"

#include "base/shared.h"
#include "base/viewhelpers.h"
#include "files/resultslists.h"
#include "files/textrecordfile.h"
#include "res/lumiraids.h"
#include "sheets/newpagedlg.h"
#include "sheets/weatheryeardlg.h"
#include "shell/lumiraapp.h"
#include "shell/mainframe.h"
#include "shell/shellstate.h"

#include "win/dos.h"
#include "win/text.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

// A reference into TheShellState, so a value set here is the shell state's own field; while it is
// non-zero, OnDraw runs OnSelectReport and then clears it.
constinit int16_t& ReportSelectionPending = TheShellState.ReportSelectionPending;

IMPLEMENT_DYNAMIC(CFileSpecsHeader, CObject)
IMPLEMENT_DYNCREATE(CMainView, COurFormView)

BEGIN_MESSAGE_MAP(CMainView, COurFormView)
ON_WM_CTLCOLOR()
ON_WM_SETFOCUS()
ON_WM_PAINT()
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
ON_COMMAND(ID_EDIT_REPORT, OnEditReport)
ON_COMMAND(ID_VIEW_REPORT, OnViewReport)
ON_COMMAND(ID_NEW_REPORT, OnNewReport)
ON_COMMAND(ID_FILE_NEW, OnNewReport)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateSave)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateSave)
ON_LBN_SELCHANGE(IDC_REPORT_LIST, OnSelectReport)
ON_CBN_SELCHANGE(IDC_FILE_CHOICE_FIRST, OnSelectFile0)
ON_CBN_SELCHANGE(IDC_FILE_CHOICE_FIRST + 1, OnSelectFile1)
ON_CBN_SELCHANGE(IDC_FILE_CHOICE_FIRST + 2, OnSelectFile2)
ON_CBN_SELCHANGE(IDC_FILE_CHOICE_FIRST + 3, OnSelectFile3)
ON_CBN_SELCHANGE(IDC_FILE_CHOICE_FIRST + 4, OnSelectFile4)
ON_CBN_SELCHANGE(IDC_FILE_CHOICE_FIRST + 5, OnSelectFile5)
ON_CBN_SELCHANGE(IDC_FILE_CHOICE_FIRST + 6, OnSelectFile6)
ON_CBN_SELCHANGE(IDC_FILE_CHOICE_LAST, OnSelectFile7)
ON_MESSAGE(WM_RELOADLISTS, OnReloadLists)
END_MESSAGE_MAP()

namespace {

// The longest path and name a results file may have: those its record in
// the results-file table keeps whole.
constexpr int ResultsPathLimit = 128;
// Counted over GetPathName plus GetPathExtension of the path, the same string that
// DrawResultsFiles builds as a file's name.
constexpr int ResultsNameLimit = 12;

// Drawn after a row's label in place of a path whenever the row's file is not offered.
const char* const NotAvailable = "(Not Available)";

// The layout's reference points, in view coordinates: the report list's
// left, top and right; the file choices' left (C) and right (D) edges, the
// first one's top (Y) and the distance between two (H).
struct Layout {
    int L, T, R, C, D, Y, H;
};

// Positions come from the controls' actual window rectangles, converted to this view's client
// coordinates, so the drawing follows the controls wherever they were made. H assumes every choice
// sits one equal step below the one before: tops of 300 and 325 give H = 25, and row k is then
// drawn at Y + 25k.
Layout LayoutOf(CWnd* view, CWnd& list, CWnd& first, CWnd& second)
{
    CRect r, c, c2;
    list.GetWindowRect(&r);
    view->ScreenToClient(&r);
    first.GetWindowRect(&c);
    view->ScreenToClient(&c);
    second.GetWindowRect(&c2);
    view->ScreenToClient(&c2);
    return {r.left, r.top, r.right, c.left, c.right, c.top, c2.top - c.top};
}

// Background and text as the view paints them; the old font is given back.
CFont* PrepareDC(CDC* dc, int fontKind)
{
    dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    // With TA_BOTTOM the y of each TextOut is the bottom of the text, so a row's text is placed at
    // its top plus an offset.
    dc->SetTextAlign(TA_LEFT | TA_BOTTOM);
    CFont* font = GetSharedFont(fontKind);
    // Returns nullptr when there is no shared font of that kind; the DC's font is then unchanged
    // and the caller has nothing to restore.
    return font ? dc->SelectObject(font) : nullptr;
}

void ClearRect(CDC* dc, int left, int top, int right, int bottom)
{
    // Painted in the same button-face colour PrepareDC uses as the background, so old text is
    // wiped to blank. The brush is made on each call and freed when it goes out of scope.
    CRect area(left, top, right, bottom);
    CBrush face(GetSysColor(COLOR_BTNFACE));
    dc->FillRect(&area, &face);
}

} // namespace

CMainView::CMainView() : COurFormView(IDD_MAINVIEW)
{
    // The first paint after construction runs the selection, and every slot starts with no
    // selection (-1).
    ReportSelectionPending = 1;
    for (int16_t& selection : SlotSelection)
        selection = -1;
}

CMainView::~CMainView()
{
    DeleteReportEntries();
    DeleteAvailableFiles();
}

void CMainView::DeleteReportEntries()
{
    // The list owns its objects: each one is deleted here, because RemoveAll only drops the
    // pointers.
    for (POSITION position = ReportEntries.GetHeadPosition(); position;)
        delete ReportEntries.GetNext(position);
    ReportEntries.RemoveAll();
}

void CMainView::DeleteAvailableFiles()
{
    for (POSITION position = AvailableFiles.GetHeadPosition(); position;)
        delete AvailableFiles.GetNext(position);
    AvailableFiles.RemoveAll();
}

CLumiraDocHeader* CMainView::GetReportEntry(int index) const
{
    // Any index out of range gives nullptr. This includes LB_ERR (-1), which a list box with no
    // selection returns.
    if (index < 0 || index >= ReportEntries.GetCount())
        return nullptr;
    return static_cast<CLumiraDocHeader*>(ReportEntries.GetAt(ReportEntries.FindIndex(index)));
}

CFileSpecsHeader* CMainView::GetAvailableFile(int index) const
{
    if (index < 0 || index >= AvailableFiles.GetCount())
        return nullptr;
    return static_cast<CFileSpecsHeader*>(AvailableFiles.GetAt(AvailableFiles.FindIndex(index)));
}

CLumiraDocHeader* CMainView::GetSelectedReport() const
{
    // Until CreateControls has made the list box there is no selection to read.
    if (!m_reportList.m_hWnd)
        return nullptr;
    return GetReportEntry(m_reportList.GetCurSel());
}

void CMainView::OnInitialUpdate()
{
    // The weather and project lists are read first, because FillFileChoices, FillFileChoice and
    // ResultsFilePath look entries up in them by index.
    WeatherList.Build();
    ProjectList.Load();
    MergeRecentEntries();
    COurFormView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(50, 50));
    // The controls are made before the first paint, so that the list can be
    // worked with before the view is shown.
    if (!ControlsCreated)
        CreateControls();
}

void CMainView::CreateControls()
{
    // The view paints around its controls, never over them: a repaint of
    // the view (a report selected) leaves the list and the choices as they
    // are drawn.
    ModifyStyle(0, WS_CLIPCHILDREN);
    CRect listRect(TextUnitsX(30), TextUnitsY(45), TextUnitsX(220), TextUnitsY(250));
    if (m_reportList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY,
                            listRect, this, IDC_REPORT_LIST)) {
        if (CFont* font = GetSharedFont(7))
            m_reportList.SetFont(*font, FALSE);
    }
    // Runs once the list box exists, so the box is filled and given a selection. Without the box,
    // FillFileChoice reads only the entries.
    FillReportList();
    for (int slot = 0; slot < FileChoiceCount; ++slot) {
        auto top = static_cast<int16_t>(300 + 25 * slot);
        // Each choice is made without WS_VISIBLE, so it stays hidden until FillFileChoice shows
        // it. Slot k's top is 300 + 25k (slot 3 at 375), with a drop-down height of 120.
        m_fileChoices[slot].Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 125, top, 375,
                                   static_cast<int16_t>(top + 120), this,
                                   static_cast<UINT>(IDC_FILE_CHOICE_FIRST + slot), 7, 21, 0, 1, "");
    }
    // Set only after the list and all the choices have been made; OnInitialUpdate and OnDraw check
    // it so the controls are made only once.
    ControlsCreated = 1;
}

void CMainView::OnDraw(CDC* pDC)
{
    // When the view paints before OnInitialUpdate has made the controls, the whole client area is
    // cleared first and the controls are made here.
    if (!ControlsCreated) {
        CRect client;
        GetClientRect(&client);
        ClearRect(pDC, client.left, client.top, client.right, client.bottom);
        CreateControls();
    }
    // Without the list box nothing more is drawn, because LayoutOf measures from it.
    if (!m_reportList.m_hWnd)
        return;
    const Layout at = LayoutOf(this, m_reportList, m_fileChoices[0], m_fileChoices[1]);
    // Font 8 is for the headings. Restoring oldFont at the end also undoes the label font selected
    // below.
    CFont* oldFont = PrepareDC(pDC, 8);
    pDC->TextOut(at.L, at.T - TextUnitsY(5), "Available Reports:");
    pDC->TextOut(at.R + TextUnitsX(30), at.T - TextUnitsY(5), "Selected Report Information:");
    if (CFont* label = GetSharedFont(7))
        pDC->SelectObject(label);
    const char* labels[] = {"Report Name:", "Report File:", "Last Modified:", "Description:"};
    const int offsets[] = {13, 30, 47, 64};
    for (int k = 0; k < 4; ++k)
        pDC->TextOut(at.R + TextUnitsX(45), at.T + TextUnitsY(offsets[k]), labels[k]);
    if (ReportSelectionPending) {
        // While no file choice shows (the view's first paint) the selection
        // hides none, and the part of the view it invalidates that this
        // paint covers is drawn below: only the rest is left to paint again.
        bool choiceShown = false;
        for (CZRComboBox& choice : m_fileChoices)
            choiceShown = choiceShown || (choice.m_hWnd && choice.IsWindowVisible());
        // OnSelectReport hides the choices and invalidates the whole view; the ValidateRgn below
        // removes this paint's own region from that invalidation.
        OnSelectReport();
        ReportSelectionPending = 0;
        if (!choiceShown && m_paintRegion)
            ::ValidateRgn(m_hWnd, m_paintRegion);
    }
    // The report's details and its results rows are drawn only while a report is selected.
    if (CLumiraDocHeader* entry = GetSelectedReport()) {
        DrawReportInfo(pDC, entry);
        DrawResultsFiles(pDC, entry);
    }
    if (oldFont)
        pDC->SelectObject(oldFont);
}

void CMainView::OnPaint()
{
    // The part of the view this paint covers, taken before the paint begins
    // and leaves nothing of the view to update.
    HRGN painting = ::CreateRectRgn(0, 0, 0, 0);
    // When the update region cannot be read, no region is kept, and OnDraw then validates nothing.
    if (painting && ::GetUpdateRgn(m_hWnd, painting, FALSE) == ERROR) {
        ::DeleteObject(painting);
        painting = HRGN();
    }
    // The region is only set while the base class paints, so an OnDraw from outside this paint
    // never sees a region that has already been freed.
    m_paintRegion = painting;
    COurFormView::OnPaint();
    m_paintRegion = HRGN();
    if (painting)
        ::DeleteObject(painting);
}

// ---- The report list ------------------------------------------------------------

void CMainView::FillReportList()
{
    // Entries from any earlier fill are freed; the list is built again on each call.
    DeleteReportEntries();
    CString folder = GetReviewIniString("paths", "ReportPath");
    // Adds the missing trailing backslash, so "reports" becomes "reports\" before "*.rpt" is
    // added. An empty folder stays empty and the search is relative.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    find_t found{};
    // _dos_findfirst and _dos_findnext return 0 while a file is found; the loop ends at the first
    // non-zero result.
    for (unsigned result = _dos_findfirst(folder + "*.rpt", _A_NORMAL, &found); result == 0;
         result = _dos_findnext(&found)) {
        auto* entry = new CLumiraDocHeader;
        entry->FilePath = folder + found.name;
        entry->FilePath.MakeLower();
        entry->FileDate = found.wr_date;
        entry->FileTime = found.wr_time;
        lumira::CTextRecordFile file;
        // A report that cannot be opened or read is dropped: the file is aborted, the entry
        // deleted, and the search goes on.
        try {
            file.OpenOrThrow(folder + found.name, 1);
            ReadReportListing(file, *entry);
            file.Close();
        } catch (CException* e) {
            e->Delete();
            file.Abort();
            delete entry;
            continue;
        }
        // A report that has no name is listed by its file name, in lower case.
        if (entry->Name.IsEmpty()) {
            entry->Name = found.name;
            entry->Name.MakeLower();
        }
        ReportEntries.AddTail(entry);
    }

    // Exchange sort by name: a pass per entry, each moving an entry behind
    // its neighbour when its name is greater, so equal names keep the order
    // the search found them in.
    const int count = ReportEntries.GetCount();
    for (int pass = 0; pass < count; ++pass) {
        for (POSITION at = ReportEntries.GetHeadPosition(); at;) {
            POSITION next = at;
            ReportEntries.GetNext(next);
            // The last entry has no neighbour, which ends the pass. Running count passes leaves
            // the whole list in order.
            if (!next)
                break;
            auto* first = static_cast<CLumiraDocHeader*>(ReportEntries.GetAt(at));
            auto* second = static_cast<CLumiraDocHeader*>(ReportEntries.GetAt(next));
            // lstrcmp is case-sensitive, so names differing only in case are ordered by that case.
            if (lstrcmp(first->Name, second->Name) > 0) {
                ReportEntries.SetAt(at, second);
                ReportEntries.SetAt(next, first);
            }
            at = next;
        }
    }

    // Without the list box, only the sorted entries are kept.
    if (!m_reportList.m_hWnd)
        return;
    // The path OnSelectReport recorded; the first entry whose path matches it, ignoring case, is
    // selected again.
    CString selected = GetExchangeString("SelectedReport", "FileName");
    int selection = -1;
    // Redrawing is turned off while the strings are added, then turned back on and the list drawn
    // once.
    m_reportList.SendMessage(WM_SETREDRAW, FALSE);
    m_reportList.ResetContent();
    int index = 0;
    for (POSITION at = ReportEntries.GetHeadPosition(); at; ++index) {
        auto* entry = static_cast<CLumiraDocHeader*>(ReportEntries.GetNext(at));
        m_reportList.AddString(entry->Name);
        if (selection < 0 && entry->FilePath.CompareNoCase(selected) == 0)
            selection = index;
    }
    m_reportList.SendMessage(WM_SETREDRAW, TRUE);
    m_reportList.Invalidate();
    // With no match the first report is selected; on an empty list there is no item 0, so nothing
    // is selected.
    m_reportList.SetCurSel(selection < 0 ? 0 : selection);
}

void CMainView::OnSelectReport()
{
    CLumiraDocHeader* entry = GetSelectedReport();
    if (!entry)
        return;
    // Recorded so that the next FillReportList selects this report again.
    WriteExchangeString("SelectedReport", "FileName", entry->FilePath);
    for (CZRComboBox& choice : m_fileChoices)
        if (choice.m_hWnd)
            choice.ShowWindow(SW_HIDE);
    // FillFileChoices only prepares the slots and sets ChoicesPending; the choices are filled and
    // shown again during the next OnDraw.
    FillFileChoices();
    Invalidate();
}

LRESULT CMainView::OnReloadLists(WPARAM, LPARAM)
{
    // Re-running the selection has the choices look up the lists that were just read again; 1 is
    // returned to the sender.
    OnSelectReport();
    return 1;
}

// ---- The file choices -------------------------------------------------------------

void CMainView::FillFileChoices()
{
    CLumiraDocHeader* entry = GetSelectedReport();
    if (!entry)
        return;
    for (int slot = 0; slot < FileChoiceCount; ++slot) {
        SlotKind[slot] = 0;
        SlotEntry[slot] = 0;
        SlotSelection[slot] = -1;
    }
    // Rows beyond FileChoiceCount are ignored, here and in the drawing.
    const int files = std::min<int>(entry->NumFiles, FileChoiceCount);
    for (int i = 0; i < files; ++i) {
        // A row whose source matches the row before it gets no choice of its own. Sources 1, 1, 2
        // give choices in slots 0 and 2 only, and row 1 uses slot 0's choice.
        if (i > 0 &&
            entry->FileSource[static_cast<int16_t>(i)] == entry->FileSource[static_cast<int16_t>(i - 1)])
            continue;
        int16_t extension = entry->FileExtension[static_cast<int16_t>(i)];
        // Extensions 0 to 4 choose from the project list and extension 5 from the weather list;
        // any other extension leaves the slot without a choice.
        if (extension >= 0 && extension <= 4)
            SlotKind[i] = 1;
        else if (extension == 5)
            SlotKind[i] = 2;
    }
    int16_t projects = 0, weather = 0;
    // Numbered from the last slot backward, separately per kind. Kinds project, weather, project
    // in slots 0, 1, 2 give entries 2, 1, 1.
    for (int slot = FileChoiceCount - 1; slot >= 0; --slot) {
        if (SlotKind[slot] == 1)
            SlotEntry[slot] = ++projects;
        else if (SlotKind[slot] == 2)
            SlotEntry[slot] = ++weather;
    }
    for (int slot = 0; slot < FileChoiceCount; ++slot) {
        if (!SlotKind[slot])
            continue;
        bool project = SlotKind[slot] == 1;
        // The exchange entry of that kind and number names the file chosen before; it is matched
        // against the list's paths, ignoring case.
        CString chosen = GetExchangeEntry(project ? "SelectedResults" : "SelectedWeather", SlotEntry[slot]);
        if (!chosen.IsEmpty()) {
            int count = project ? ProjectList.GetCount() : WeatherList.GetCount();
            for (int i = 0; i < count; ++i) {
                const CString& path =
                    project ? ProjectList.GetElement(i)->m_strPath : WeatherList.GetElement(i)->m_strFull;
                if (path.CompareNoCase(chosen) == 0) {
                    SlotSelection[slot] = static_cast<int16_t>(i);
                    break;
                }
            }
        }
        // A slot with no recorded file, or with a file no longer in the list, starts at the first
        // element.
        if (SlotSelection[slot] < 0)
            SlotSelection[slot] = 0;
    }
    // Tells the next DrawResultsFiles to fill and show the choices.
    ChoicesPending = 1;
}

void CMainView::FillFileChoice(int slot, int extension)
{
    CZRComboBox& choice = m_fileChoices[slot];
    if (!choice.m_hWnd)
        return;
    choice.ResetContent();
    if (extension >= 0 && extension <= 4) {
        for (int i = 0; i < ProjectList.GetCount(); ++i) {
            CProjectListElement* project = ProjectList.GetElement(i);
            CString name = GetPathName(project->m_strPath);
            name.MakeLower();
            // Item i is ProjectList element i, shown as its title followed by its lower-case file
            // name in parentheses. ResultsFilePath and SelectFile rely on that index.
            choice.AddString(project->m_strTitle + " (" + name + ")");
        }
    } else if (extension == 5) {
        for (int i = 0; i < WeatherList.GetCount(); ++i)
            choice.AddString(WeatherList.GetElement(i)->m_strRelative);
    }
    const int items = choice.GetCount();
    // A kept index past the end falls back to 0, and a selection is set only when the choice has
    // items.
    if (SlotSelection[slot] >= items)
        SlotSelection[slot] = 0;
    if (items > 0)
        choice.SetCurSel(SlotSelection[slot]);
    choice.ShowWindow(SW_SHOW);
}

// The row's extension decides how the path is built. A project path is rebuilt from the stored
// path's drive, folder and name plus the results extension for that row, then passed through
// PathBelowRoot with "ProjectPath". A weather path is the weather folder plus the choice's text.
// The result is in lower case.
CString CMainView::ResultsFilePath(CLumiraDocHeader* entry, int row, int choice) const
{
    const CZRComboBox& box = m_fileChoices[choice];
    int16_t extension = entry->FileExtension[static_cast<int16_t>(row)];
    int selection = box.GetCurSel();
    CString path;
    if (extension >= 0 && extension <= 4) {
        CProjectListElement* project = ProjectList.GetElement(selection);
        // A selection with no project element gives an empty path.
        if (!project)
            return path;
        const CString& stored = project->m_strPath;
        path = GetPathDrive(stored) + GetPathFolder(stored) + GetPathName(stored) +
               ResultsFileExtension(extension);
        path = PathBelowRoot(path, "ProjectPath");
    } else if (extension == 5) {
        // A weather choice with nothing selected gives an empty path.
        if (selection < 0)
            return path;
        CString relative;
        box.GetLBText(selection, relative);
        path = GetReviewIniString("paths", "weatherPath") + relative;
    }
    path.MakeLower();
    return path;
}

void CMainView::DrawResultsFiles(CDC* dc, CLumiraDocHeader* entry)
{
    const Layout at = LayoutOf(this, m_reportList, m_fileChoices[0], m_fileChoices[1]);
    // The texts stand on a line 4 pixels below their row's top: the first
    // row's reach above the choices, and what was drawn there before goes
    // too.
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    // Where the first row's text begins: with Y at 300 and a 16-pixel font, the clearing starts at
    // 288.
    const int top = at.Y + 4 - metrics.tmHeight;
    // Clears the strips to the left and right of the choices, down to the bottom of the last row;
    // the choices themselves are left untouched.
    ClearRect(dc, 0, top, at.C - 2, at.Y + FileChoiceCount * at.H);
    ClearRect(dc, at.D + 2, top, ScreenWidth, at.Y + FileChoiceCount * at.H);
    const int rows = std::min<int>(entry->NumFiles, FileChoiceCount);

    UINT oldAlign = dc->SetTextAlign(TA_RIGHT | TA_BOTTOM);
    // For each source, only the first row of that source is used: its choice is filled while
    // pending, and the source's label is drawn right-aligned 5 pixels left of the choices. Labels
    // are numbered from 1, and a source without a label in SourceLabels gets none.
    for (int16_t source = 1; source <= entry->NumSources; ++source) {
        for (int k = 0; k < rows; ++k) {
            if (entry->FileSource[static_cast<int16_t>(k)] != source)
                continue;
            if (ChoicesPending)
                FillFileChoice(k, entry->FileExtension[static_cast<int16_t>(k)]);
            if (source - 1 < entry->SourceLabels.GetSize())
                dc->TextOut(at.C - 5, at.Y + k * at.H + 4, entry->SourceLabels[source - 1]);
            break;
        }
    }
    // Cleared after a single pass. AvailableFiles is emptied here and rebuilt from the rows below.
    ChoicesPending = 0;
    DeleteAvailableFiles();

    dc->SetTextAlign(TA_LEFT | TA_BOTTOM);
    for (int j = 0; j < FileChoiceCount; ++j)
        m_lines[j].Empty();
    for (int j = 0; j < rows; ++j) {
        CString line = entry->FileLabel[j] + "   ";
        int choice = j;
        // A row uses its own choice when that choice is shown, else the nearest shown choice above
        // it. With no shown choice, the row has no path and reads "(Not Available)".
        while (choice >= 0 && !m_fileChoices[choice].IsWindowVisible())
            --choice;
        CString path;
        if (choice >= 0 && m_fileChoices[choice].GetCount() > 0)
            path = ResultsFilePath(entry, j, choice);
        CString name = GetPathName(path) + GetPathExtension(path);
        // A path or name longer than the results-file table keeps could not
        // be opened by that name: such a file is not offered.
        if (!path.IsEmpty() && path.GetLength() <= ResultsPathLimit && name.GetLength() <= ResultsNameLimit &&
            CanOpenForReading(path)) {
            line += path;
            // Each offered row adds one entry, in row order; OnViewReport compares their count
            // with the number of rows.
            AvailableFiles.AddTail(new CFileSpecsHeader(
                path, name, ResultsFileKind(entry->FileExtension[static_cast<int16_t>(j)])));
        } else {
            line += NotAvailable;
        }
        // m_lines keeps the text drawn for each row; every slot is emptied first, so rows that are
        // not drawn stay empty.
        m_lines[j] = line;
        dc->TextOut(at.D + 15, at.Y + j * at.H + 4, line);
    }
    dc->SetTextAlign(oldAlign);
}

void CMainView::DrawReportInfo(CDC* dc, CLumiraDocHeader* entry)
{
    const Layout at = LayoutOf(this, m_reportList, m_fileChoices[0], m_fileChoices[1]);
    // Clears the value columns so the previous report's values vanish; the labels drawn by OnDraw
    // stay.
    ClearRect(dc, at.R + TextUnitsX(129), at.T - TextUnitsY(4), ScreenWidth, at.T + TextUnitsY(48));
    ClearRect(dc, at.R + TextUnitsX(65), at.T + TextUnitsY(64), ScreenWidth, at.T + TextUnitsY(133));
    CFont* font = GetSharedFont(7);
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    const int x = at.R + TextUnitsX(135);
    dc->TextOut(x, at.T + TextUnitsY(13), entry->Name);
    dc->TextOut(x, at.T + TextUnitsY(30), entry->FilePath);
    dc->TextOut(x, at.T + TextUnitsY(47), entry->FormatFileTime("%A, %B %d, %Y, %H:%M"));
    const int offsets[] = {81, 98, 115, 132};
    for (int k = 0; k < 4; ++k)
        dc->TextOut(at.R + TextUnitsX(65), at.T + TextUnitsY(offsets[k]), entry->Description[k]);
    if (oldFont)
        dc->SelectObject(oldFont);
}

void CMainView::SelectFile(int slot)
{
    // Slots outside the choices are ignored.
    if (slot < 0 || slot >= FileChoiceCount)
        return;
    SlotSelection[slot] = static_cast<int16_t>(m_fileChoices[slot].GetCurSel());
    CString path;
    BOOL exists = FALSE;
    if (SlotKind[slot] == 1)
        exists = ProjectList.GetProjectPath(SlotSelection[slot], path);
    else if (SlotKind[slot] == 2)
        exists = WeatherList.GetFilePath(SlotSelection[slot], path);
    // Only a selection that maps to a file path is recorded. The rows are drawn again either way.
    if (exists)
        WriteExchangeEntry(SlotKind[slot] == 1 ? "SelectedResults" : "SelectedWeather", SlotEntry[slot],
                           path);
    // Draws the rows at once through a client DC, so the row texts and AvailableFiles follow the
    // new choice without waiting for a paint.
    RedrawResultsFiles();
}

void CMainView::RedrawResultsFiles()
{
    CLumiraDocHeader* entry = GetSelectedReport();
    if (!entry)
        return;
    CClientDC dc(this);
    // Font 7, the same one OnDraw has selected when it draws these rows.
    CFont* oldFont = PrepareDC(&dc, 7);
    DrawResultsFiles(&dc, entry);
    if (oldFont)
        dc.SelectObject(oldFont);
}

// ---- Colours, focus, help, commands ---------------------------------------------------

HBRUSH CMainView::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The dialog background and the buttons get shared brush 0 when it exists, and buttons also
    // get the button-face background colour. Everything else is left to the base class.
    if ((nCtlColor == CTLCOLOR_DLG || nCtlColor == CTLCOLOR_BTN) && SharedBrushes[0]) {
        if (nCtlColor == CTLCOLOR_BTN)
            pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
        return HBRUSH(*SharedBrushes[0]);
    }
    return COurFormView::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CMainView::OnSetFocus(CWnd* pOldWnd)
{
    // Each time the view gains focus, the next OnDraw runs OnSelectReport again, which rebuilds
    // the choices.
    ReportSelectionPending = 1;
    COurFormView::OnSetFocus(pOldWnd);
}

void CMainView::OnTopicHelp()
{
    ShowHelpTopic(IDD_MAINVIEW);
}

void CMainView::OnEditReport()
{
    CLumiraDocHeader* selected = GetSelectedReport();
    if (!selected) {
        // Without a selected report there is only a beep.
        MessageBeep(0);
        return;
    }
    CEditReportDlg dialog(selected, 1, this);
    // The reports are read again only after OK; the view is repainted in either case.
    if (dialog.DoModal() == IDOK)
        FillReportList();
    Invalidate();
}

void CMainView::OnUpdateSave(CCmdUI* pCmdUI)
{
    // Save and Save As stay disabled while this view is active.
    pCmdUI->Enable(FALSE);
}

void CMainView::OnViewReport()
{
    CLumiraDocHeader* entry = GetSelectedReport();
    if (!entry) {
        // MessageBeep(-1) is the plain beep.
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    auto* document = dynamic_cast<CLumiraDoc*>(GetDocument());
    auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    if (!document || !frame)
        return;
    WaitCursor wait;

    // The results files as the file choices name them now: every one must
    // open.
    RedrawResultsFiles();
    // Fewer offered files than rows means at least one row's file is not available.
    if (AvailableFiles.GetCount() < std::min<int>(entry->NumFiles, FileChoiceCount)) {
        AfxMessageBox("One or more results files are unavailable.");
        return;
    }

    // The modified flag is cleared for the open. If the open fails, a document it left modified is
    // emptied; otherwise the earlier flag is put back.
    const BOOL modified = document->IsModified();
    document->SetModifiedFlag(FALSE);
    if (!document->OnOpenDocument(entry->FilePath)) {
        if (document->IsModified())
            document->DeleteContents();
        else
            document->SetModifiedFlag(modified);
        return;
    }
    // FALSE keeps the report out of the recent-files list.
    document->SetPathName(entry->FilePath, FALSE);
    // Any results files already open are closed before the table is filled.
    CloseAllResultsFiles();

    // Used on every failure after the report has been opened: it closes the results files and
    // empties the document.
    auto giveUp = [&] {
        CloseAllResultsFiles();
        document->DeleteContents();
    };
    try {
        ResultsFileTable& table = ResultsFiles;
        int slot = 0;
        // Files fill the table in AvailableFiles order, at most hourlux::ResultsSlots of them.
        // lstrcpyn cuts any copy to its buffer, and the lengths were already checked in
        // DrawResultsFiles.
        for (POSITION position = AvailableFiles.GetHeadPosition(); position && slot < hourlux::ResultsSlots;
             ++slot) {
            const auto* file = static_cast<CFileSpecsHeader*>(AvailableFiles.GetNext(position));
            auto* info = new ResultsFileInfo{};
            table[static_cast<size_t>(slot)] = info;
            lstrcpyn(info->fileName, file->Name, sizeof info->fileName);
            lstrcpyn(info->path, file->Path, sizeof info->path);
            info->kind = file->Kind;
            // A file whose indices cannot be read throws, which ends in giveUp and the error
            // message below.
            if (!ReadReportIndices(static_cast<int16_t>(slot)))
                throw std::runtime_error("a results file was refused");
        }
        AskWeatherYear(*document);
        // When the data fail to load, the opened report is given up without a message.
        if (!document->LoadData(-1)) {
            giveUp();
            return;
        }
        // The thrown error is caught below, like any other failure.
        if (!frame->ShowView(RUNTIME_CLASS(CReportView)))
            throw std::runtime_error("the report page cannot be shown");
    } catch (CException* e) {
        // The class library's cancellation has been told to the user.
        const bool cancelled = e->IsKindOf(RUNTIME_CLASS(CUserException));
        e->Delete();
        giveUp();
        if (!cancelled)
            AfxMessageBox("Unexpected Error Occured");
    } catch (const std::exception&) {
        giveUp();
        AfxMessageBox("Unexpected Error Occured");
    }
}

void CMainView::OnNewReport()
{
    auto* document = dynamic_cast<CLumiraDoc*>(GetDocument());
    auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    if (!document || !frame)
        return;
    // Results files are closed even when the dialog is then cancelled; a cancel leaves the
    // document and the view as they were.
    CloseAllResultsFiles();
    CNewPageLayoutDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    // The new page is appended and the document marked modified.
    document->m_pages.Add(new CLumiraPage(dialog.GetPageLayout()));
    document->SetModifiedFlag();
    // Data are loaded only for the new last page, and only when it duplicates a component with a
    // key above 0.
    if (dialog.m_bDuplicate && dialog.m_nComponentKey > 0) {
        AskWeatherYear(*document);
        document->LoadData(static_cast<int16_t>(document->m_pages.GetSize() - 1));
    }
    // The report page is shown without checking the result of ShowView.
    frame->ShowView(RUNTIME_CLASS(CReportView));
}
