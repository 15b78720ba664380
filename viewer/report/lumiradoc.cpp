/*
 * Loads and saves a report as a text record file and gets the values its graphs and tables draw.
 * Opening empties the document and reads through TransferText into SerializeText. Saving packs the
 * application's results-file table first, so the header written after it lists only the files the
 * series still use, in project order. LoadData runs after a load or a page change: it frees every
 * value block, rebuilds the repeated pages, sizes a block per request, lets CheckComponentNames
 * replace missing names, settles the weather year and fills the blocks through GETFILTEREDDATA.
 * The results-file table is application state, and series refer to it by slot index.
 */
#include "report/lumiradoc.h"

#include "base/viewhelpers.h"
#include "files/resultslists.h"
#include "files/reviewini.h"
#include "files/textrecordfile.h"
#include "report/namecheck.h"
#include "report/printerhost.h"
#include "res/lumiraids.h"

#include <algorithm>
#include <cstring>
#include <numeric>

// The command map routes the black-and-white print command, and the update of its menu check, to
// this document.
IMPLEMENT_DYNCREATE(CLumiraDoc, CDocument)

BEGIN_MESSAGE_MAP(CLumiraDoc, CDocument)
ON_COMMAND(ID_FILE_PRINT_BW, OnPrintInBW)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_BW, OnUpdatePrintInBW)
END_MESSAGE_MAP()

using namespace reportio;

namespace {

// The series rows that name a results file: the rows in use, and the key
// series, which keeps its file through the packing as the others do.
template <class F> void ForEachSeries(CLumiraDoc& doc, F visit)
{
    // Rows past seriesRowsInUse are skipped, except the key row. The key row is visited on its own
    // only when the rows in use stop at or before it, so no row is given to `visit` twice.
    doc.ForEachObject([&](CLumiraObject& object) {
        DataRequest& request = object.m_request;
        for (int row = 0; row < request.seriesRowsInUse && row < hourlux::SeriesRows; ++row)
            visit(request.series[row]);
        if (request.hasKeySeries && request.seriesRowsInUse <= hourlux::KeyRow)
            visit(request.series[hourlux::KeyRow]);
    });
}

// Drops entry `index` of the header's per-file lists.
void RemoveFileEntry(CLumiraDocHeader& h, int16_t index)
{
    // An index outside the source list changes nothing. The source list sets the count: the
    // extension and label lists may be shorter and lose the entry only where they reach it, and
    // NumFiles follows the source list's new size.
    if (index < 0 || index >= h.FileSource.GetSize())
        return;
    h.FileSource.RemoveAt(index);
    if (index < h.FileExtension.GetSize())
        h.FileExtension.RemoveAt(index);
    if (index < h.FileLabel.GetSize())
        h.FileLabel.RemoveAt(index);
    h.NumFiles = h.FileSource.GetSize();
}

} // namespace

// ---- Document ----

CLumiraDoc::CLumiraDoc()
{
    // The constructor starts from the same empty state a closed report has: print in black and
    // white, the default printer in landscape, and an empty header and page list.
    CLumiraDoc::DeleteContents();
    m_nDataMissing = 0;
}

CLumiraDoc::~CLumiraDoc() = default;

void CLumiraDoc::ReadPrinterPage()
{
    // Without a printer host the stored page is kept; otherwise the current values are handed in
    // and whatever the host writes back replaces them.
    ReportPrinterHost* app = ReportPrinter();
    if (!app)
        return;
    CSize size(m_nPageWidth, m_nPageHeight);
    int16_t orientation = m_nOrientation, paper = m_nPaperSize;
    app->GetPrinterPage(&size, &orientation, &paper);
    m_nPageWidth = static_cast<int16_t>(size.cx);
    m_nPageHeight = static_cast<int16_t>(size.cy);
    m_nOrientation = orientation;
    m_nPaperSize = paper;
}

void CLumiraDoc::DeleteContents()
{
    // The value blocks are freed before the pages are deleted, as the requests that own them live
    // in the pages' objects.
    ForEachObject([](CLumiraObject& object) { FreeRequestValues(object.m_request); });
    m_nPrintInBW = 1;
    if (ReportPrinterHost* app = ReportPrinter()) {
        app->SelectDefaultPrinter();
        app->SetPrinterOrientation(DMORIENT_LANDSCAPE);
        ReadPrinterPage();
    }
    m_header.Clear();
    m_pages.DeleteAll();
}

BOOL CLumiraDoc::TransferText(lumira::CTextRecordFile& file, LPCSTR path, UINT failure)
{
    // Whether the file loads is taken before the transfer, because the handler needs it after the
    // file is aborted.
    const bool loading = file.IsLoading();
    BeginWaitCursor();
    try {
        SerializeText(file);
        file.Close();
    } catch (CException* e) {
        file.Abort();
        // A failed load empties the document, so no half-read report remains.
        if (loading)
            DeleteContents();
        EndWaitCursor();
        // A field the report cannot hold is said with the report's name and
        // the field's text.
        if (auto* field = loading ? dynamic_cast<lumira::CZRException*>(e) : nullptr) {
            CString prompt;
            AfxFormatString1(prompt, failure, path);
            AfxMessageBox(prompt + "\n" + field->GetMessage(), MB_ICONEXCLAMATION);
        } else {
            // Other failures, and every failed save, go to the framework's load/save report, with
            // the save flag set when writing.
            ReportSaveLoadException(path, e, !loading, failure);
        }
        e->Delete();
        return FALSE;
    }
    EndWaitCursor();
    // Success in either direction leaves the document unmodified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CLumiraDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    lumira::CTextRecordFile file;
    CFileException error;
    // An open failure leaves the current document as it was; its contents are emptied only once
    // the file is open.
    if (!file.Open(lpszPathName, lumira::CTextRecordFile::modeLoad, &error)) {
        ReportSaveLoadException(lpszPathName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag();
    return TransferText(file, lpszPathName, AFX_IDP_FAILED_TO_OPEN_DOC);
}

BOOL CLumiraDoc::OnSaveDocument(LPCSTR lpszPathName)
{
    // The file is written aside and takes the old one's place only when
    // whole: a failed save keeps the old report.
    lumira::CTextRecordFile file;
    CFileException error;
    if (!file.Open(lpszPathName, 0, &error)) {
        ReportSaveLoadException(lpszPathName, &error, TRUE, AFX_IDP_INVALID_FILENAME);
        return FALSE;
    }
    return TransferText(file, lpszPathName, AFX_IDP_FAILED_TO_SAVE_DOC);
}

BOOL CLumiraDoc::SaveModified()
{
    // The flag is taken before the base class runs, because a save there clears it. An unnamed,
    // changed report first calls ChangeToIniPath with the INI entry paths/ReportPath, before the
    // base class can ask for a name.
    const BOOL modified = IsModified();
    if (modified && GetPathName().IsEmpty())
        ChangeToIniPath("paths", "ReportPath");
    if (!CDocument::SaveModified())
        return FALSE;
    // Only a report that was saved here names itself in the selected lists:
    // an unchanged one would put an empty path over the list's selection.
    if (modified && !IsModified())
        UpdateSelectedFiles(this);
    return TRUE;
}

void CLumiraDoc::SerializeText(CReportFile& file)
{
    // The version is written as CurrentVersion and, on load, replaced by the file's own; each
    // later field is read only when the file's version has it.
    const bool loading = IsLoading(file);
    int16_t version = CurrentVersion;
    Exchange(file, version);
    if (version >= 1) {
        Section(file, "Report");
        if (version >= 3) {
            // From version 3 the paper is kept by name. Older files hold two reals in its place,
            // which are skipped, leaving the paper size as it was.
            CString paper = PaperSizeName(m_nPaperSize);
            Exchange(file, paper);
            if (loading)
                m_nPaperSize = PaperSizeId(paper);
        } else {
            SkipReal(file);
            SkipReal(file);
        }
        // The orientation is stored as a flag: any non-zero value read gives landscape, zero gives
        // portrait.
        int16_t landscape = m_nOrientation == DMORIENT_LANDSCAPE ? 1 : 0;
        Exchange(file, landscape);
        if (loading)
            m_nOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        Exchange(file, m_nPrintInBW);
        Break(file);
    }
    if (!loading)
        PackResultsFiles();
    m_header.SerializeText(file, version);

    Break(file);
    Section(file, "Review Page Array");
    // Repeated pages are not written: the count and the pages saved are the originals only, and
    // LoadData makes the copies again.
    int16_t count = 0;
    for (int p = 0; p < m_pages.GetSize(); ++p)
        if (m_pages[p] && !m_pages[p]->m_isDuplicate)
            ++count;
    ExchangeBounded(file, count, 0, INT16_MAX, "Number of pages");
    if (loading) {
        // Loading replaces every page. Then the report's orientation and paper go to the printer,
        // and the page size is read back.
        m_pages.DeleteAll();
        for (int p = 0; p < count; ++p) {
            auto* page = new CLumiraPage;
            m_pages.Add(page);
            page->SerializeText(file, version);
        }
        if (ReportPrinterHost* app = ReportPrinter()) {
            app->SetPrinterOrientation(m_nOrientation);
            app->SetPrinterPaperSize(m_nPaperSize);
            CSize size(m_nPageWidth, m_nPageHeight);
            if (app->GetPrinterPage(&size, nullptr, nullptr)) {
                m_nPageWidth = static_cast<int16_t>(size.cx);
                m_nPageHeight = static_cast<int16_t>(size.cy);
            }
        }
        // A loaded report has no values yet: the flag stays set until LoadData succeeds.
        m_nDataMissing = 1;
        return;
    }
    for (int p = 0; p < m_pages.GetSize(); ++p) {
        CLumiraPage* page = m_pages[p];
        if (!page || page->m_isDuplicate)
            continue;
        // Each saved page follows two breaks and its own section heading.
        Break(file, 2);
        Section(file, "Review Page");
        page->SerializeText(file, version);
    }
}

void CLumiraDoc::PackResultsFiles()
{
    // The results-file table belongs to the application, so without one there is nothing to pack.
    if (!AfxGetApp())
        return;
    ResultsFileTable& table = ResultsFiles;
    CLumiraDocHeader& h = m_header;

    // 1. Files no series uses.
    for (int16_t slot = 0; slot < CountResultsFiles();) {
        bool used = false;
        ForEachSeries(*this, [&](SeriesSpec& s) { used = used || s.slot == slot; });
        if (used) {
            ++slot;
            continue;
        }
        CloseResultsFile(slot);
        ForEachSeries(*this, [&](SeriesSpec& s) {
            if (s.slot > slot)
                --s.slot;
        });
        RemoveFileEntry(h, slot);
    }

    // 2. Sources no file uses.
    for (int16_t source = 1; source <= h.NumSources;) {
        bool used = false;
        for (int16_t k = 0; k < h.FileSource.GetSize(); ++k)
            used = used || h.FileSource[k] == source;
        if (used) {
            ++source;
            continue;
        }
        for (int16_t k = 0; k < h.FileSource.GetSize(); ++k)
            if (h.FileSource[k] > source)
                --h.FileSource[k];
        if (source - 1 < h.SourceLabels.GetSize())
            h.SourceLabels.RemoveAt(source - 1);
        --h.NumSources;
    }

    // 3. The files of one project together, projects in the order of their
    // first file.
    const int files = CountResultsFiles();
    std::vector<CString> groups;
    std::vector<int> groupOf(static_cast<size_t>(files));
    for (int slot = 0; slot < files; ++slot) {
        // The stem is the path less its last four characters, and files whose paths differ only
        // there count as one project. Stems are compared without case, and each slot gets the
        // index of its stem's first appearance.
        CString stem(table[static_cast<size_t>(slot)]->path);
        stem = stem.Left(std::max(0, stem.GetLength() - 4));
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const CString& g) { return g.CompareNoCase(stem) == 0; });
        groupOf[static_cast<size_t>(slot)] = static_cast<int>(found - groups.begin());
        if (found == groups.end())
            groups.push_back(stem);
    }
    // As many projects as files means no two files share one, so the order already stands.
    if (static_cast<int>(groups.size()) >= files)
        return;
    std::vector<int> order(static_cast<size_t>(files)); // new position -> old slot
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps slot order within a project. For stems A, B, A the groups are 0, 1, 0
    // and the order is 0, 2, 1; newSlot then sends file 1 to slot 2 and file 2 to slot 1.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return groupOf[static_cast<size_t>(a)] < groupOf[static_cast<size_t>(b)];
    });
    bool moved = false;
    std::vector<int16_t> newSlot(static_cast<size_t>(files));
    for (int position = 0; position < files; ++position) {
        newSlot[static_cast<size_t>(order[static_cast<size_t>(position)])] = static_cast<int16_t>(position);
        moved = moved || order[static_cast<size_t>(position)] != position;
    }
    if (!moved)
        return;
    // The old table and header lists are copied first, because each position is filled from
    // another one that may already have been overwritten.
    const ResultsFileTable before = table;
    std::vector<int16_t> sources, extensions;
    std::vector<CString> labels;
    for (int16_t k = 0; k < h.FileSource.GetSize(); ++k) {
        sources.push_back(h.FileSource[k]);
        extensions.push_back(k < h.FileExtension.GetSize() ? h.FileExtension[k] : int16_t(7));
        labels.push_back(k < h.FileLabel.GetSize() ? h.FileLabel[k] : CString());
    }
    for (int position = 0; position < files; ++position) {
        size_t from = static_cast<size_t>(order[static_cast<size_t>(position)]);
        table[static_cast<size_t>(position)] = before[from];
        // Header lists are moved only at positions they reach, and the extension and label lists
        // grow as needed.
        if (from < sources.size() && position < h.FileSource.GetSize()) {
            const auto at = static_cast<int16_t>(position);
            h.FileSource[at] = sources[from];
            h.FileExtension.SetAtGrow(at, extensions[from]);
            h.FileLabel.SetAtGrow(at, labels[from]);
        }
    }
    ForEachSeries(*this, [&](SeriesSpec& s) {
        // Only slots inside the table are renumbered; a series with any other slot keeps it.
        if (s.slot >= 0 && s.slot < files)
            s.slot = newSlot[static_cast<size_t>(s.slot)];
    });
}

namespace {

bool ValidYear(int year)
{
    // Both bounds count as valid years.
    return year >= hourlux::FirstValidYear && year <= hourlux::LastValidYear;
}

} // namespace

BOOL CLumiraDoc::SettleWeatherYear()
{
    // The walk takes the report's year when valid, else the first valid year of a results file in
    // slot order, and gives it to weather files without a valid year. A weather file met before
    // any year is known is only marked. With a yearless weather file in slot 0 and a file with a
    // year in slot 1, slot 1 settles the year, SetWeatherYear then reaches slot 0, and the result
    // is FALSE.
    const int files = CountResultsFiles();
    bool known = ValidYear(m_header.WeatherYear);
    bool needed = false;
    for (int slot = 0; slot < files; ++slot) {
        ResultsFileInfo& info = *ResultsFiles[static_cast<size_t>(slot)];
        if (!known && ValidYear(info.weatherYear)) {
            m_header.WeatherYear = info.weatherYear;
            known = true;
        }
        if (info.kind == hourlux::KindWeather && !ValidYear(info.weatherYear)) {
            if (known)
                info.weatherYear = m_header.WeatherYear;
            else
                needed = true;
        }
    }
    // A year found after a weather file that lacked one reaches it too.
    if (needed && known)
        SetWeatherYear(m_header.WeatherYear);
    return needed && !known;
}

void CLumiraDoc::SetWeatherYear(int16_t year)
{
    // Weather files with a valid year of their own keep it.
    m_header.WeatherYear = year;
    for (int slot = 0; slot < CountResultsFiles(); ++slot) {
        ResultsFileInfo& info = *ResultsFiles[static_cast<size_t>(slot)];
        if (info.kind == hourlux::KindWeather && !ValidYear(info.weatherYear))
            info.weatherYear = year;
    }
}

BOOL CLumiraDoc::LoadData(int16_t page)
{
    if (!AfxGetApp())
        return FALSE;
    // The wait cursor lasts the whole call and ends with the object on every return.
    WaitCursor wait;
    BOOL loaded = FALSE;
    try {
        // Every block is freed first, so a failed load leaves no request holding values from an
        // earlier one.
        ForEachObject([](CLumiraObject& object) { FreeRequestValues(object.m_request); });
        // Page -1 rebuilds every repeated page. A changed page with duplication rebuilds only its
        // own copies, and a changed page without it keeps the copies as they are.
        const bool repeated =
            page >= 0 && page < m_pages.GetSize() && m_pages[page] && m_pages[page]->m_duplication;
        // Copies made by an earlier load give way to the new ones.
        if (page < 0 || repeated)
            RemoveDuplicatePages(repeated ? page : int16_t(-1));
        if ((page < 0 || repeated) && !BuildDuplicatePages(page)) {
            m_nDataMissing = 1;
            return FALSE;
        }
        // A block's size is not bounded by 16 bits: 12 series of a year of
        // hours take 105,120 values.
        std::vector<DataRequest*> requests;
        ForEachObject([&](CLumiraObject& object) {
            DataRequest& request = object.m_request;
            // Each request starts unfilled, and its block starts as zeros. A request with no
            // points or no assigned series gets no block and is not passed on.
            request.status = 0;
            const long values = long(request.pointsPerSeries) * long(request.assignedSeries);
            if (values > 0 && request.pointsPerSeries > 0) {
                request.values = new double[static_cast<size_t>(values)]();
                requests.push_back(&request);
            }
        });
        // A report with nothing to load has no missing data.
        if (requests.empty()) {
            m_nDataMissing = 0;
            return TRUE;
        }
        // The component-name check can rewrite series names before the fetch, and a refusal stops
        // the load.
        if (!CheckComponentNames(requests.data(), static_cast<int>(requests.size()), this)) {
            m_nDataMissing = 1;
            return FALSE;
        }
        // Its result is not acted on here: the view has already asked the user when the year is
        // unknown.
        SettleWeatherYear();
        ResultsFileTable& table = ResultsFiles;
        loaded = GETFILTEREDDATA(static_cast<SHORT>(requests.size()), table.data(), requests.data()) != 0;
        // The graphs and tables draw the values of a request whose status
        // says they were filled.
        if (loaded)
            for (DataRequest* request : requests)
                request->status = 1;
    } catch (CException* e) {
        e->Delete();
        loaded = FALSE;
    } catch (const std::exception&) {
        loaded = FALSE;
    }
    m_nDataMissing = loaded ? 0 : 1;
    return loaded;
}

void CLumiraDoc::UpdateSelectedFiles(CLumiraDoc* document)
{
    // The report's projects and weather files from its last results file to
    // its first, each project once.
    std::vector<CString> projects, weather, stems;
    const ResultsFileTable& table = ResultsFiles;
    // Walking from the last slot, the first file seen for a stem decides that project's entry.
    // Hourly and non-hourly files give the project file, weather files give the weather file, and
    // other kinds give nothing, though their stem still counts as seen.
    for (int slot = CountResultsFiles() - 1; slot >= 0; --slot) {
        const ResultsFileInfo* info = table[static_cast<size_t>(slot)];
        CString path(info->path);
        CString stem = path.Left(std::max(0, path.GetLength() - 4));
        if (std::any_of(stems.begin(), stems.end(),
                        [&](const CString& s) { return s.CompareNoCase(stem) == 0; }))
            continue;
        stems.push_back(stem);
        if (info->kind == hourlux::KindHourly || info->kind == hourlux::KindNonHourly)
            projects.push_back(stem + ".vlp");
        else if (info->kind == hourlux::KindWeather)
            weather.push_back(stem + ".bin");
    }
    // With no document, the report's path is passed empty.
    RememberSelectedFiles(document ? document->GetPathName() : "", projects, weather);
}

void CLumiraDoc::OnPrintInBW()
{
    // The flag is saved in the report file, so toggling it marks the report changed.
    m_nPrintInBW = m_nPrintInBW ? 0 : 1;
    SetModifiedFlag();
}

void CLumiraDoc::OnUpdatePrintInBW(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nPrintInBW ? 1 : 0);
}
