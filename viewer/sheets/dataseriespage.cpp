/*
 * Binds the 13 grid rows (twelve data series and the key row) of the object chosen in the sheet's
 * name combo box to results files, file entries and filters. RefreshPage sets up the grid and
 * fills every row through FillRow, which calls one filler per column. Grid edits and button clicks
 * come back through OnGridEditEnded and OnGridButton, which dispatch by column to handlers that
 * write into the object's DataRequest and then refill the affected cells. Open results files live
 * in one application-wide table indexed by slot, shared by all rows. CommitObject must run before
 * another object is shown or the page is left, so that the request's counts match its series.
 */
#include "sheets/dataseriespage.h"

#include "base/controls.h"
#include "base/viewhelpers.h"
#include "files/docheader.h"
#include "files/reviewini.h"
#include "report/datarequest.h"
#include "res/lumiraids.h"
#include "sheets/nhltree.h"

#include "hourlux/hourlux.h"
#include "verbix/verbix.h"
#include "win/commdlg.h"

#include <algorithm>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CDataSeriesPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CDataSeriesPage, CPropertyPage)
ON_CBN_SELCHANGE(IDC_FORMAT_OBJECT_NAME, OnObjectChosen)
ON_SPREAD_EDIT_ENDED(OnGridEditEnded)
ON_SPREAD_BUTTON_CLICKED(IDC_DATA_SERIES_GRID, OnGridButton)
ON_COMMAND(IDC_EDIT_VIEW_FILTER, OnEditViewFilter)
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
END_MESSAGE_MAP()

CDataSeriesPage::CDataSeriesPage(CLumiraDoc* document, int16_t pageIndex)
    : CPropertyPage(IDD_DATA_SERIES), m_pDocument(document), m_nPage(pageIndex)
{
    // With no document or an index outside the page array, m_pPage stays null, so Object() is null
    // and every row shows empty.
    if (document && pageIndex >= 0 && pageIndex < document->m_pages.GetSize())
        m_pPage = document->m_pages[pageIndex];
}

void CDataSeriesPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DATA_SERIES_GRID, m_grid);
}

BOOL CDataSeriesPage::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    // With no object selected, Object() is null, so RefreshPage skips its commit step; the object
    // was already committed when the page was left.
    m_nObject = -1;
    RefreshPage();
    return TRUE;
}

BOOL CDataSeriesPage::OnKillActive()
{
    CPropertyPage::OnKillActive();
    // The base result is ignored and TRUE is returned, so leaving the page is never refused.
    CommitObject();
    return TRUE;
}

namespace {

// These are the first and last lines of every Results Files list; OnResultsFileChosen reads
// selection 0 as open and files + 1 as clear, so they must stay at both ends.
constexpr const char* OpenChoice = "(open)";
constexpr const char* ClearChoice = "(clear)";
// The longest entry name a list line or a legend label keeps.
constexpr int EntryNameLength = 110;
// The longest path and file name a results-file record holds.
constexpr int ResultsPathLength = 128;
constexpr int ResultsNameLength = 12;

// Slot numbers stored in series specs and in the report header index this table.
ResultsFileTable& OpenFiles()
{
    return ResultsFiles;
}

// Copies a name into a 33-byte name field, cut to 32 characters.
void SetName(char* field, const char* name)
{
    std::strncpy(field, name ? name : "", hourlux::NameSize - 1);
    // strncpy leaves the field unterminated when the name has NameSize - 1 characters or more;
    // this terminator makes the cut.
    field[hourlux::NameSize - 1] = '\0';
}

// The component name of an entry, empty when its name index is outside
// the table.
CString EntryComponent(const ResultsFileInfo& file, int16_t entry)
{
    int16_t index = file.nameIndex[entry];
    // Any index outside the table, negative ones included, yields an empty component, which
    // callers treat as no prefix.
    if (index < 0 || index >= hourlux::MaxComponents)
        return CString();
    char name[hourlux::NameSize];
    SetName(name, file.componentNames[index]);
    return CString(name);
}

// The number of entries of a file, within its tables.
int16_t EntryCount(const ResultsFileInfo& file)
{
    // A count outside the tables is pulled into 0..MaxEntries, so loops over the per-entry arrays
    // stay inside them; a count of -3 gives 0.
    return std::clamp<int16_t>(file.entryCount, 0, hourlux::MaxEntries);
}

// The report-file extension index of a path: 0 ".lin" to 6 ".eei", else 7.
int16_t ExtensionIndex(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    // A dot followed by a backslash belongs to a folder, so "C:\a.b\run" has no extension and
    // gives 7; the comparison ignores case, so ".LIN" gives 0.
    if (dot && !std::strchr(dot, '\\'))
        for (int16_t index = 0; index < 7; ++index)
            if (CString(dot).CompareNoCase(ResultsFileExtension(index)) == 0)
                return index;
    return 7;
}

// Drive, folder and base name of a path, in upper case.
CString PathStem(const char* path)
{
    CString stem(path);
    const int dot = stem.ReverseFind('.');
    // The dot counts only after the last separator of either kind: "c:\p\run.lin" gives
    // "C:\P\RUN", while "c:\p.v\run" stays whole; with no dot, -1 is never greater, so nothing is
    // cut.
    if (dot > std::max(stem.ReverseFind('\\'), stem.ReverseFind('/')))
        stem = stem.Left(dot);
    stem.MakeUpper();
    return stem;
}

// The class library's filter form ("text|pattern|...||") as the file
// dialog takes it: each part ended by a zero.
std::string DialogFilter(const char* filter)
{
    std::string pairs(filter);
    // std::string keeps the embedded zeros, so "a|b||" becomes "a\0b\0\0" and the trailing "||"
    // ends the list with the double zero the dialog needs.
    std::replace(pairs.begin(), pairs.end(), '|', '\0');
    return pairs;
}

} // namespace

// ---- The object shown ----

void CDataSeriesPage::RefreshPage()
{
    // The object shown so far is committed before m_nObject changes, so its counts and label lists
    // reflect its edits.
    if (Object())
        CommitObject();
    CComboBox* names = NameBox();
    if (!names)
        return;
    WaitCursor wait;
    m_grid.SetSetting(spread::RedrawSetting, FALSE);
    SpreadSetup setup;
    setup.settings = {{26, FALSE}, {6, FALSE}, {0, TRUE}, {10, TRUE}, {11, FALSE}};
    setup.rows = Rows;
    setup.columns = FinalDataColumn;
    setup.fontRows = Rows;
    setup.widths = {0.04, 0.16, 0.65, 0.5, 0.19};
    setup.header = " \tResults Files\tData Series\tHourly Data Filter\tFinal Data";
    setup.heightDivisor = 14;
    // Rows 1 to 12 are headed by their number and row 13 by "key".
    for (int row = 1; row <= 12; ++row)
        setup.rowHeaders.push_back(std::to_string(row));
    setup.rowHeaders.push_back("key");
    setup.choiceCells = true;
    setup.choiceColumn = FilesColumn;
    setup.choiceRow = 1;
    setup.choiceColumn2 = FilterColumn;
    setup.choiceRow2 = Rows;
    // The kit shows its horizontal scroll bar once the columns are wider
    // than the grid; the rows share the area that is left after it.
    m_grid.SetUp(setup);
    m_grid.SetUp(setup);
    // Redraw is switched off again after the setup calls and on only at the end, once all rows are
    // filled.
    m_grid.SetSetting(spread::RedrawSetting, FALSE);
    BYTE record[spread::CellTypeSize]{};
    // The Final Data column is display-only in every row; FillFinalData only writes its text.
    m_grid.SetBlockType(FinalDataColumn, 1, FinalDataColumn, Rows, m_grid.FillDisplayType(record, 1));

    const int item = names->GetCurSel();
    // The combo box's item data holds the object index, not the list position.
    m_nObject = item < 0 ? int16_t(-1) : static_cast<int16_t>(names->GetItemData(item));
    // An index outside the page's object list falls back to -1, so every row shows empty.
    if (!Object())
        m_nObject = -1;
    CLumiraGraph* graph = Graph();
    // The type is remembered so that CommitObject applies type defaults only when the type changed
    // while this object was shown.
    m_nGraphType = graph ? graph->GetGraphType() : int16_t(-1);
    for (int16_t row = 1; row <= Rows; ++row)
        FillRow(row);
    m_grid.SetSetting(spread::RedrawSetting, TRUE);
}

void CDataSeriesPage::CommitObject()
{
    CLumiraObject* object = Object();
    if (!object)
        return;
    DataRequest& request = object->m_request;
    // An object without series has no points; that is no error to report.
    request.pointsPerSeries = request.series[0].slot < 0 ? int16_t(0) : GetNumberOfPoints(request);
    request.assignedSeries = CountAssignedSeries(request.series);
    if (CLumiraGraph* graph = Graph()) {
        if (graph->GetGraphType() != m_nGraphType) {
            graph->ApplyGraphTypeDefaults(0);
            graph->ResetYRanges();
        }
    } else if (CLumiraTable* table = Table()) {
        // The lists only grow: 24 points with 10 row labels gives 24 labels, while 5 points keeps
        // all 10.
        auto grow = [](StringList& labels, int count) {
            if (count > static_cast<int>(labels.size()))
                labels.resize(static_cast<size_t>(count));
        };
        grow(table->m_rowLabels.labels, request.pointsPerSeries);
        grow(table->m_columnLabels.labels, request.assignedSeries);
    }
}

CLumiraObject* CDataSeriesPage::Object() const
{
    if (!m_pPage || m_nObject < 0 || m_nObject >= m_pPage->m_objects.GetSize())
        return nullptr;
    return m_pPage->m_objects[m_nObject];
}

CLumiraGraph* CDataSeriesPage::Graph() const
{
    // dynamic_cast yields null for an object of another type, so at most one of Graph and Table is
    // non-null.
    return dynamic_cast<CLumiraGraph*>(Object());
}

CLumiraTable* CDataSeriesPage::Table() const
{
    return dynamic_cast<CLumiraTable*>(Object());
}

DataRequest* CDataSeriesPage::Request() const
{
    CLumiraObject* object = Object();
    return object ? &object->m_request : nullptr;
}

ResultsFileInfo* CDataSeriesPage::SeriesFile(int16_t series) const
{
    const DataRequest* request = Request();
    if (!request || series < 0 || series >= Rows)
        return nullptr;
    int16_t slot = request->series[series].slot;
    // A slot at or past the number of open files is treated as no file.
    if (slot < 0 || slot >= CountResultsFiles())
        return nullptr;
    return OpenFiles()[static_cast<size_t>(slot)];
}

// ---- Rows ----

void CDataSeriesPage::FillRow(int16_t row)
{
    // Grid row r shows series r - 1; row 0 and rows past 13 are ignored.
    const int16_t series = row - 1;
    if (series < 0 || series >= Rows)
        return;
    if (!Request()) {
        // No object: the row shows nothing.
        for (int16_t column : {FilesColumn, SeriesColumn, FilterColumn})
            EmptyChoices(column, series);
        m_grid.SetText(FinalDataColumn, row, "");
        // With the line map empty, OnSeriesChosen and SeriesName find no selected entry.
        m_entryLines[static_cast<size_t>(series)].clear();
        return;
    }
    FillResultsFiles(series);
    FillDataSeriesCell(series);
    FillFilterChoices(series);
    FillFinalData(series);
}

void CDataSeriesPage::FillResultsFiles(int16_t series)
{
    // List positions with three open files: 0 "(open)", 1 to 3 the files of slots 0 to 2, 4
    // "(clear)".
    EmptyChoices(FilesColumn, series);
    const int16_t files = CountResultsFiles();
    AddChoice(FilesColumn, series, OpenChoice);
    for (int16_t slot = 0; slot < files; ++slot)
        AddChoice(FilesColumn, series, OpenFiles()[static_cast<size_t>(slot)]->fileName);
    AddChoice(FilesColumn, series, ClearChoice);
    // Only an assigned row gets cell text; otherwise the text stays empty from EmptyChoices.
    if (const ResultsFileInfo* file = SeriesFile(series))
        m_grid.SetText(FilesColumn, RowOf(series), file->fileName);
}

void CDataSeriesPage::FillDataSeriesCell(int16_t series)
{
    BYTE record[spread::CellTypeSize]{};
    const ResultsFileInfo* file = SeriesFile(series);
    m_entryLines[static_cast<size_t>(series)].clear();
    // Unassigned rows and hourly, weather and unknown-kind files get a drop-down cell.
    if (!file || file->kind == hourlux::KindHourly || file->kind == hourlux::KindWeather ||
        file->kind == hourlux::KindOther) {
        m_grid.SetCellType(SeriesColumn, RowOf(series),
                           m_grid.FillChoiceType(record, MAKELONG(0, 2), nullptr));
        if (file)
            FillEntryList(series);
        else
            EmptyChoices(SeriesColumn, series);
        return;
    }
    // A non-hourly series gets a button captioned with its name; a click reaches ChooseNonHourly
    // through OnGridButton.
    if (file->kind == hourlux::KindNonHourly) {
        CString caption = SeriesName(series);
        m_grid.SetCellType(SeriesColumn, RowOf(series),
                           m_grid.FillButtonType(record, 0, 0, caption, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
        m_grid.SetText(SeriesColumn, RowOf(series), caption);
        return;
    }
    // Any other kind gets a read-only cell reading "Load Data".
    m_grid.SetCellType(SeriesColumn, RowOf(series), m_grid.FillDisplayType(record, 1));
    m_grid.SetText(SeriesColumn, RowOf(series), "Load Data");
}

CString CDataSeriesPage::EntryName(const ResultsFileInfo& file, int16_t entry)
{
    char name[EntryNameLength + 1] = "";
    // Weather entries are named by their report string alone; the others get a name from
    // GETVERBIX, prefixed with their component when they have one.
    if (file.kind == hourlux::KindWeather) {
        GETREPORTSTRING(file.reportNumber[entry], name, EntryNameLength);
        return CString(name);
    }
    GETVERBIX(file.reportNumber[entry], file.variableNumber[entry], name, EntryNameLength);
    CString line(name);
    CString component = EntryComponent(file, entry);
    if (!component.IsEmpty())
        line = component + " - " + line;
    // With a 20-character component and a 100-character name, the 123-character line is cut to
    // 110.
    return line.Left(EntryNameLength);
}

void CDataSeriesPage::FillEntryList(int16_t series)
{
    EmptyChoices(SeriesColumn, series);
    std::vector<int16_t>& lines = m_entryLines[static_cast<size_t>(series)];
    lines.clear();
    const ResultsFileInfo* file = SeriesFile(series);
    // A file of an unknown kind was never indexed: it has no entries.
    if (!file || file->kind == hourlux::KindOther)
        return;
    for (int16_t entry = 0; entry < EntryCount(*file); ++entry) {
        if (file->reportNumber[entry] <= 0 || file->variableNumber[entry] <= 0)
            continue;
        AddChoice(SeriesColumn, series, EntryName(*file, entry));
        lines.push_back(entry);
    }
    const SeriesSpec& s = Request()->series[series];
    // Report and variable both -1 mean no entry has been picked; the list is left with no
    // selection.
    if (s.reportNumber == -1 && s.variableNumber == -1)
        return;
    const size_t componentLength = std::strlen(s.secondName);
    for (size_t line = 0; line < lines.size(); ++line) {
        const int16_t entry = lines[line];
        if (file->reportNumber[entry] != s.reportNumber || file->variableNumber[entry] != s.variableNumber)
            continue;
        CString component = EntryComponent(*file, entry);
        // An empty second name matches the first line with the same report and variable; otherwise
        // the component must begin with the stored second name.
        if (componentLength == 0 || std::strncmp(component, s.secondName, componentLength) == 0) {
            m_grid.ChoiceMessage(SeriesColumn, RowOf(series), CB_SETCURSEL, static_cast<WORD>(line), 0);
            return;
        }
    }
}

void CDataSeriesPage::FillFinalData(int16_t series)
{
    const ResultsFileInfo* file = SeriesFile(series);
    m_grid.SetText(FinalDataColumn, RowOf(series), file && file->kind == hourlux::KindEei ? "MW" : "");
}

// ---- Choices ----

void CDataSeriesPage::OnResultsFileChosen(int16_t series)
{
    DataRequest* request = Request();
    if (!request)
        return;
    const int16_t choice = ChoiceSelection(FilesColumn, series);
    const int16_t files = CountResultsFiles();
    // Data series are assigned from the first without gaps.
    if (series >= 1 && series <= 11 && request->series[series - 1].slot < 0) {
        MessageBeep(static_cast<UINT>(-1));
        // Refilling the list undoes the pick shown in the cell.
        FillResultsFiles(series);
        return;
    }
    int16_t slot = -1;
    if (choice == 0) {
        slot = OpenResultsFile(series);
    } else if (choice == files + 1) {
        ClearSeries(series);
        return;
    } else if (choice >= 1 && choice <= files) {
        slot = choice - 1;
    }
    // A cancelled or refused dialog, or a selection outside the list, leaves the row as it was by
    // rebuilding its list.
    if (slot < 0) {
        FillResultsFiles(series);
        return;
    }
    AssignSlot(series, slot);
}

int16_t CDataSeriesPage::OpenResultsFile(int16_t series)
{
    DataRequest* request = Request();
    // A full table is reported before the dialog opens, so nothing the user picks is lost
    // afterwards.
    if (FindFreeResultsSlot() < 0) {
        AfxMessageBox("You cannot open any more results files.");
        return -1;
    }
    // Only while no data row is in use is the folder changed with ChangeToIniPath before the
    // dialog.
    if (request->seriesRowsInUse == 0)
        ChangeToIniPath("paths", "projectPath");

    char path[260] = "";
    char title[260] = "";
    const std::string filter = DialogFilter(
        "Hourly Results (*.(l/s)in)|*.lin;*.sin|Non-Hourly (*.(l/s/e)rp)|*.lrp;*.srp;*.erp|Weather Data "
        "(*.bin)|*.bin|EEI Format (*.eei)|*.eei|All Files (*.*)|*.*||");
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_hWnd;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    // The dialog appends "lrp" to a typed name that has no extension.
    ofn.lpstrDefExt = "lrp";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileName(&ofn))
        return -1;

    // A record holds the path and the name whole or not at all.
    const char* name = path + ofn.nFileOffset;
    // The strcpy calls below rely on these two limits.
    if (std::strlen(path) > ResultsPathLength || std::strlen(name) > ResultsNameLength) {
        AfxMessageBox(CString("The results file cannot be used: its path is longer than 128 characters or "
                              "its name longer than 12 characters.\n\n") +
                      path);
        return -1;
    }
    const int16_t files = CountResultsFiles();
    // A path already open, compared case-insensitively, reuses its slot; nothing is read or
    // recorded again.
    for (int16_t open = 0; open < files; ++open)
        if (CString(OpenFiles()[static_cast<size_t>(open)]->path).CompareNoCase(path) == 0)
            return open;

    const int16_t slot = FindFreeResultsSlot();
    auto* info = new ResultsFileInfo{};
    std::strcpy(info->path, path);
    CString fileName(name);
    fileName.MakeLower();
    std::strcpy(info->fileName, fileName);
    info->kind = ResultsKindOfPath(path);
    // The record is stored before ReadReportIndices, which works from the slot number; on failure
    // the slot is handed to CloseResultsFile.
    OpenFiles()[static_cast<size_t>(slot)] = info;
    if (!ReadReportIndices(slot)) {
        CloseResultsFile(slot);
        return -1;
    }
    RecordResultsFile(slot);
    // The choosing row's own list is rebuilt by FillRow in AssignSlot, so it is skipped here.
    InsertFileIntoLists(slot, series);
    return slot;
}

void CDataSeriesPage::RecordResultsFile(int16_t slot)
{
    if (!m_pDocument)
        return;
    CLumiraDocHeader& header = m_pDocument->m_header;
    const ResultsFileInfo& file = *OpenFiles()[static_cast<size_t>(slot)];
    // Hourly and non-hourly files of one stem share a source: "C:\P\RUN.LRP" opened after
    // "C:\P\RUN.LIN" takes the latter's source number.
    const bool project = file.kind == hourlux::KindHourly || file.kind == hourlux::KindNonHourly;
    int16_t source = 0;
    if (project) {
        const CString stem = PathStem(file.path);
        for (int16_t earlier = 0; earlier < slot && earlier < header.FileSource.GetSize() && !source;
             ++earlier) {
            const ResultsFileInfo* other = OpenFiles()[static_cast<size_t>(earlier)];
            if ((other->kind == hourlux::KindHourly || other->kind == hourlux::KindNonHourly) &&
                PathStem(other->path) == stem)
                source = static_cast<int16_t>(header.FileSource[earlier]);
        }
    }
    if (!source) {
        header.SourceLabels.SetAtGrow(
            header.NumSources,
            CString(file.kind == hourlux::KindWeather ? WeatherSourceLabel : ProjectSourceLabel));
        // Source numbers start at 1, while their labels start at index 0: the first source's label
        // goes to index 0 and it gets number 1.
        source = ++header.NumSources;
    }
    // Header entry k describes slot k, whatever the file's kind.
    const int16_t extension = ExtensionIndex(file.path);
    // SetSize(slot) followed by Add puts the entry at exactly index slot: for slot 2, a list of 5
    // is cut to 2 and a list of 1 is padded, and NumFiles becomes 3.
    header.FileSource.SetSize(slot);
    header.FileExtension.SetSize(slot);
    header.FileLabel.SetSize(slot);
    header.FileSource.Add(source);
    header.FileExtension.Add(extension);
    header.FileLabel.Add(CString(ResultsFileLabel(extension)));
    header.NumFiles = static_cast<int16_t>(slot + 1);
}

void CDataSeriesPage::InsertFileIntoLists(int16_t slot, int16_t exceptSeries)
{
    const char* name = OpenFiles()[static_cast<size_t>(slot)]->fileName;
    for (int16_t other = 0; other < Rows; ++other)
        if (other != exceptSeries)
            m_grid.ChoiceMessage(FilesColumn, RowOf(other), CB_INSERTSTRING, static_cast<WORD>(slot + 1),
                                 reinterpret_cast<LPARAM>(name));
}

void CDataSeriesPage::ClearSeries(int16_t series)
{
    DataRequest& request = *Request();
    // Clearing is allowed only for an assigned row whose next row is unassigned, so no gap opens;
    // otherwise the list is rebuilt to undo the pick.
    if ((series < 12 && request.series[series + 1].slot >= 0) || request.series[series].slot < 0) {
        MessageBeep(static_cast<UINT>(-1));
        FillResultsFiles(series);
        return;
    }
    InitSeriesSpec(request, series);
    // The key row only drops its flag; a data row lowers the count of rows in use, and the graph's
    // legend is rebuilt for the new count.
    if (series == hourlux::KeyRow) {
        request.hasKeySeries = 0;
    } else {
        --request.seriesRowsInUse;
        if (CLumiraGraph* graph = Graph())
            InitLegend(graph->m_legend, graph->GetGraphType(), request.seriesRowsInUse, 0, 0);
    }
    MarkChanged();
    FillRow(RowOf(series));
}

void CDataSeriesPage::AssignSlot(int16_t series, int16_t slot)
{
    DataRequest& request = *Request();
    SeriesSpec& s = request.series[series];
    const bool keyRow = series == hourlux::KeyRow;
    // Because rows are filled without gaps, a data row at or past the count in use is the next
    // free one; choosing another file for an assigned row keeps its entry numbers.
    const bool newRow = keyRow ? !request.hasKeySeries : series >= request.seriesRowsInUse;
    s.slot = slot;
    if (newRow) {
        if (keyRow)
            request.hasKeySeries = 1;
        else
            ++request.seriesRowsInUse;
        const ResultsFileInfo& file = *OpenFiles()[static_cast<size_t>(slot)];
        if (file.kind == hourlux::KindNonHourly) {
            // A non-hourly series has no entry until the button's dialog picks one.
            s.reportNumber = -1;
        } else {
            // The file's first entry, as the list shows it first.
            for (int16_t entry = 0; entry < EntryCount(file); ++entry) {
                if (file.reportNumber[entry] <= 0 || file.variableNumber[entry] <= 0)
                    continue;
                s.reportNumber = file.reportNumber[entry];
                s.variableNumber = file.variableNumber[entry];
                SetName(s.secondName, EntryComponent(file, entry));
                break;
            }
        }
    }
    // The row's list shows the new file's entries before its name is taken.
    FillRow(RowOf(series));
    if (!keyRow) {
        // Only data rows have legend labels; assigning the first row also sets the graph's axis
        // labels.
        UpdateLegends(series);
        if (request.seriesRowsInUse == 1)
            SetFirstSeriesAxisLabels();
    }
    MarkChanged();
}

void CDataSeriesPage::OnSeriesChosen(int16_t series)
{
    DataRequest* request = Request();
    const ResultsFileInfo* file = SeriesFile(series);
    // Only hourly and weather series have choosable entries in their list.
    if (!request || !file || (file->kind != hourlux::KindHourly && file->kind != hourlux::KindWeather))
        return;
    const int16_t line = ChoiceSelection(SeriesColumn, series);
    const std::vector<int16_t>& lines = m_entryLines[static_cast<size_t>(series)];
    // A selection of -1, or one beyond the line map, changes nothing.
    if (line < 0 || line >= static_cast<int16_t>(lines.size()))
        return;
    const int16_t entry = lines[static_cast<size_t>(line)];
    SeriesSpec& s = request->series[series];
    s.reportNumber = file->reportNumber[entry];
    s.variableNumber = file->variableNumber[entry];
    SetName(s.secondName, EntryComponent(*file, entry));
    if (series != hourlux::KeyRow)
        UpdateLegends(series);
    MarkChanged();
    FillFinalData(series);
}

void CDataSeriesPage::ChooseNonHourly(int16_t series)
{
    DataRequest* request = Request();
    const ResultsFileInfo* file = SeriesFile(series);
    // Only a non-hourly file has a catalogue to browse.
    if (!request || !file || file->kind != hourlux::KindNonHourly)
        return;
    CSelectNonHourlyDlg dialog(file->path, this);
    if (dialog.DoModal() == IDOK) {
        SeriesSpec& s = request->series[series];
        s.filterIndex = -1;
        SetSeriesFromItem(s, dialog.m_item);
        SetName(s.firstName, dialog.m_strKeyEntryName);
        SetName(s.secondName, dialog.m_strComponentName);
        s.secondNameKey = dialog.m_nComponentKey;
        if (series != hourlux::KeyRow)
            UpdateLegends(series);
        // The first series also sets the graph's axis labels.
        if (series == 0)
            SetFirstSeriesAxisLabels();
        MarkChanged();
    }
    // The button caption is rebuilt even after a cancel, so it always shows the series' current
    // name.
    FillDataSeriesCell(series);
    FillFinalData(series);
}

// ---- Names ----

CString CDataSeriesPage::SeriesName(int16_t series)
{
    const ResultsFileInfo* file = SeriesFile(series);
    if (!file)
        return CString();
    const SeriesSpec& s = Request()->series[series];
    char name[EntryNameLength + 1] = "";
    switch (file->kind) {
    case hourlux::KindHourly: {
        GETVERBIX(s.reportNumber, s.variableNumber, name, EntryNameLength);
        CString label(name);
        // The component of the entry the row's list has selected.
        const int16_t line = ChoiceSelection(SeriesColumn, series);
        const std::vector<int16_t>& lines = m_entryLines[static_cast<size_t>(series)];
        if (line >= 0 && line < static_cast<int16_t>(lines.size())) {
            CString component = EntryComponent(*file, lines[static_cast<size_t>(line)]);
            if (!component.IsEmpty())
                label = component + " - " + label;
        }
        return label;
    }
    case hourlux::KindWeather:
        GETREPORTSTRING(s.reportNumber, name, EntryNameLength);
        return CString(name);
    case hourlux::KindNonHourly: {
        const CNHLDat* catalogue = GetNHLDatByExtension(file->path);
        // With no catalogue for the path or no matching item, the name is empty.
        const CNHLItem* item = catalogue ? FindNHLItem(&catalogue->m_categories, &s) : nullptr;
        return item ? item->GetFullName(s.secondName, s.firstName) : CString();
    }
    default:
        return CString();
    }
}

void CDataSeriesPage::UpdateLegends(int16_t series)
{
    CLumiraGraph* graph = Graph();
    DataRequest* request = Request();
    // Series at or past DataRows get no legend label.
    if (!graph || !request || series < 0 || series >= hourlux::DataRows)
        return;
    const int16_t type = graph->GetGraphType();
    const CString label = SeriesName(series);
    auto setLabel = [&](LegendRecord& legend) {
        // The label list grows so that index `series` exists; shorter lists get empty labels
        // before it.
        if (static_cast<int>(legend.labels.size()) <= series)
            legend.labels.resize(static_cast<size_t>(series) + 1);
        legend.labels[static_cast<size_t>(series)] = label;
    };
    InitLegend(graph->m_legend, type, request->seriesRowsInUse, 0, 0);
    setLabel(graph->m_legend);
    // Only the page's first object also renews the page's own legend.
    if (m_nObject == 0 && m_pPage) {
        InitLegend(m_pPage->m_legend, type, request->seriesRowsInUse, 1, 0);
        setLabel(m_pPage->m_legend);
    }
}

void CDataSeriesPage::MarkChanged()
{
    if (m_pDocument) {
        m_pDocument->m_nDataMissing = 1;
        m_pDocument->SetModifiedFlag(TRUE);
    }
    SetModified(TRUE);
}

int16_t CDataSeriesPage::ChoiceSelection(int16_t column, int16_t series)
{
    // CB_GETCURSEL returns CB_ERR, that is -1, when nothing is selected.
    return static_cast<int16_t>(m_grid.ChoiceMessage(column, RowOf(series), CB_GETCURSEL, 0, 0));
}

void CDataSeriesPage::EmptyChoices(int16_t column, int16_t series)
{
    m_grid.ChoiceMessage(column, RowOf(series), CB_RESETCONTENT, 0, 0);
    m_grid.SetText(column, RowOf(series), "");
}

void CDataSeriesPage::AddChoice(int16_t column, int16_t series, const char* text)
{
    m_grid.ChoiceMessage(column, RowOf(series), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

CComboBox* CDataSeriesPage::NameBox() const
{
    return FormatSheetNameBox(this);
}

void CDataSeriesPage::OnObjectChosen()
{
    RefreshPage();
}

LRESULT CDataSeriesPage::OnGridEditEnded(WPARAM wParam, LPARAM lParam)
{
    const auto* ended = reinterpret_cast<const spread::EditEnded*>(lParam);
    // Notifications from other grids, and any arriving while no object is shown, are ignored.
    if (wParam != IDC_DATA_SERIES_GRID || !ended || !Request())
        return 0;
    const int32_t series = ended->row - 1;
    if (series < 0 || series >= Rows)
        return 0;
    const auto s = static_cast<int16_t>(series);
    // The file and series columns act only when their value changed; the filter column is handled
    // on every edit ending.
    if (ended->column == FilesColumn && ended->changed)
        OnResultsFileChosen(s);
    else if (ended->column == SeriesColumn && ended->changed)
        OnSeriesChosen(s);
    else if (ended->column == FilterColumn)
        OnFilterChosen(s);
    return 0;
}

void CDataSeriesPage::OnGridButton()
{
    CSpread::Cell column = 0, row = 0;
    // Only non-hourly rows carry buttons; a press outside rows 1 to 13 is ignored.
    if (!Request() || !m_grid.GetPressedCell(&column, &row) || row < 1 || row > Rows)
        return;
    ChooseNonHourly(static_cast<int16_t>(row - 1));
}

void CDataSeriesPage::OnTopicHelp()
{
    ShowHelpTopic(HelpContext);
}
