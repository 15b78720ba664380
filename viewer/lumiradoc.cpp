/*
 * Holds a report: its printer page settings, a header listing results sources and files, and its
 * pages, all read and written as a text record file by SerializeText. Opening clears the current
 * report only once the file is open. Saving first packs the results files: it drops unused files
 * and sources, places files of one path stem together, and renumbers every series slot to match.
 * DeleteContents empties the document and resets the printer to the default one in landscape.
 * After a save, or a close with no changes, UpdateSelectedFiles records the report and its files
 * in the INI selection lists.
 */
#include "lumiradoc.h"

#include "lumiraapp.h"
#include "lumiraids.h"
#include "textrecordfile.h"

#include <algorithm>
#include <cstring>
#include <numeric>

IMPLEMENT_DYNCREATE(CLumiraDoc, CDocument)

BEGIN_MESSAGE_MAP(CLumiraDoc, CDocument)
ON_COMMAND(ID_FILE_PRINT_BW, OnPrintInBW)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_BW, OnUpdatePrintInBW)
END_MESSAGE_MAP()

using namespace reportio;

namespace {

// Paper names in paper-code order, code 1 first; PaperSizeName and PaperSizeId turn the printer's
// numeric paper id into the text the report file stores, and back again.
constexpr const char* PaperNames[41] = {"Letter",
                                        "Letter Small",
                                        "Tabloid",
                                        "Ledger",
                                        "Legal",
                                        "Statement",
                                        "Executive",
                                        "A3",
                                        "A4",
                                        "A4 Small",
                                        "A5",
                                        "B4",
                                        "B5",
                                        "Folio",
                                        "Quarto",
                                        "10 x 14 in.",
                                        "11 x 17 in.",
                                        "Note",
                                        "Envelope #9",
                                        "Envelope #10",
                                        "Envelope #11",
                                        "Envelope #12",
                                        "Envelope #14",
                                        "C size sheet",
                                        "D size sheet",
                                        "E size sheet",
                                        "Envelope DL",
                                        "Envelope C3",
                                        "Envelope C4",
                                        "Envelope C5",
                                        "Envelope C6",
                                        "Envelope C65",
                                        "Envelope B4",
                                        "Envelope B5",
                                        "Envelope B6",
                                        "Envelope, 110 x 230 mm",
                                        "Envelope Monarch",
                                        "Envelope",
                                        "U.S. Standard Fanfold",
                                        "German Standard Fanfold",
                                        "German Legal Fanfold"};

// The series rows that name a results file: the rows in use, and the key
// series, which keeps its file through the packing as the others do.
template <class F> void ForEachSeries(CLumiraDoc& doc, F visit)
{
    doc.ForEachObject([&](CLumiraObject& object) {
        DataRequest& request = object.m_request;
        for (int row = 0; row < request.seriesRowsInUse && row < hourlux::SeriesRows; ++row)
            visit(request.series[row]);
        // The key row is visited only when seriesRowsInUse does not exceed KeyRow, so the loop
        // above and this call do not both reach it when KeyRow lies within the rows in use.
        if (request.hasKeySeries && request.seriesRowsInUse <= hourlux::KeyRow)
            visit(request.series[hourlux::KeyRow]);
    });
}

template <class T> void EraseAt(std::vector<T>& list, int index)
{
    if (index >= 0 && index < static_cast<int>(list.size()))
        list.erase(list.begin() + index);
}

} // namespace

const char* PaperSizeName(int code)
{
    // Out-of-range codes fall back to the first name: code 9 gives "A4", while 0 or 42 give
    // "Letter".
    return code >= 1 && code <= 41 ? PaperNames[code - 1] : PaperNames[0];
}

int16_t PaperSizeId(const char* name)
{
    // The match is exact and case-sensitive; a null or unknown name yields 1, the code of the
    // first name, so an unrecognized paper in a report file loads as "Letter".
    for (int16_t code = 1; code <= 41; ++code)
        if (name && std::strcmp(PaperNames[code - 1], name) == 0)
            return code;
    return 1;
}

// ---- Header ----

void CLumiraDocHeader::Clear()
{
    CLumiraDocHeader empty;
    FilePath = empty.FilePath;
    FileDate = FileTime = 0;
    Name.Empty();
    for (CString& line : Description)
        line.Empty();
    NumberOfSources = NumberOfFiles = WeatherYear = 0;
    SourceLabels.clear();
    FileSource.clear();
    FileExtension.clear();
    FileLabel.clear();
}

void CLumiraDocHeader::SerializeText(CReportFile& file, int16_t)
{
    // The order in the file is the name, the source count and each description line; then, per
    // source, its label, its file count and each file's extension and label; and last the weather
    // year.
    const bool loading = IsLoading(file);
    Exchange(file, Name);
    ExchangeBounded(file, NumberOfSources, 0, hourlux::ResultsSlots);
    for (CString& line : Description) {
        Break(file);
        Exchange(file, line);
    }
    Break(file);
    // On load the label list is sized to the source count just read, and the per-file lists start
    // empty, to be rebuilt by push_back in file order.
    if (loading) {
        SourceLabels.assign(static_cast<size_t>(NumberOfSources), CString());
        FileSource.clear();
        FileExtension.clear();
        FileLabel.clear();
    }
    size_t next = 0; // the next per-file entry
    for (int16_t source = 1; source <= NumberOfSources; ++source) {
        Exchange(file, SourceLabels[static_cast<size_t>(source - 1)]);
        int16_t files = 0;
        size_t first = next;
        // Saving walks FileSource in order, taking for each source the run of entries whose source
        // is not above it and counting those equal to it; for FileSource {1, 1, 2}, source 1 takes
        // entries 0 to 1 with 2 files, and source 2 takes entry 2 with 1 file.
        if (!loading) {
            // The entries of this source up to the first of a higher one.
            size_t end = next;
            while (end < FileSource.size() && FileSource[end] <= source)
                ++end;
            for (size_t k = next; k < end; ++k)
                if (FileSource[k] == source)
                    ++files;
            next = end;
        }
        // On load FileSource already holds the files of earlier sources, so the bound keeps the
        // files of all sources together within ResultsSlots.
        ExchangeBounded(file, files, 0, hourlux::ResultsSlots - static_cast<int>(FileSource.size()));
        Break(file);
        if (loading) {
            for (int16_t k = 0; k < files; ++k) {
                int16_t extension = 0;
                CString label;
                Exchange(file, extension);
                Exchange(file, label);
                Break(file);
                FileSource.push_back(source);
                FileExtension.push_back(extension);
                FileLabel.push_back(label);
            }
            continue;
        }
        for (size_t k = first; k < next; ++k) {
            if (FileSource[k] != source)
                continue;
            Exchange(file, FileExtension[k]);
            Exchange(file, FileLabel[k]);
            Break(file);
        }
    }
    if (loading)
        NumberOfFiles = static_cast<int16_t>(FileSource.size());
    Break(file);
    Exchange(file, WeatherYear);
    Break(file);
}

// ---- Document ----

CLumiraDoc::CLumiraDoc()
{
    // Starts from the same state as a closed report: request values freed, black-and-white
    // printing on, and the default printer in landscape with its page size read into the document.
    CLumiraDoc::DeleteContents();
    m_nDataMissing = 0;
}

CLumiraDoc::~CLumiraDoc() = default;

void CLumiraDoc::ReadPrinterPage()
{
    CLumiraApp* app = LumiraApp();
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
    ForEachObject([](CLumiraObject& object) { FreeRequestValues(object.m_request); });
    m_nPrintInBW = 1;
    if (CLumiraApp* app = LumiraApp()) {
        app->SelectDefaultPrinter();
        // Every emptied document is landscape on the default printer; ReadPrinterPage then copies
        // that printer's page size, orientation and paper into the document.
        app->SetPrinterOrientation(DMORIENT_LANDSCAPE);
        ReadPrinterPage();
    }
    m_header.Clear();
    m_pages.DeleteAll();
}

BOOL CLumiraDoc::OnOpenDocument(LPCSTR lpszPathName)
{
    lumira::CTextRecordFile file;
    CFileException error;
    // The file is opened before anything is cleared, so a report that cannot be opened leaves the
    // current one as it was.
    if (!file.Open(lpszPathName, lumira::CTextRecordFile::modeLoad, &error)) {
        ReportSaveLoadException(lpszPathName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag();
    BeginWaitCursor();
    try {
        SerializeText(file);
        file.Close();
    } catch (CException* e) {
        // A failed read discards the file and whatever part of the report was already read,
        // leaving an empty document that is still flagged modified.
        file.Abort();
        DeleteContents();
        EndWaitCursor();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    EndWaitCursor();
    SetModifiedFlag(FALSE);
    return TRUE;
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
    BeginWaitCursor();
    try {
        SerializeText(file);
        file.Close();
    } catch (CException* e) {
        file.Abort();
        EndWaitCursor();
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    EndWaitCursor();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CLumiraDoc::SaveModified()
{
    // An untitled, modified report first makes ReportPath from LUMIRA.INI the current folder,
    // before CDocument::SaveModified may prompt to save it.
    if (IsModified() && GetPathName().IsEmpty())
        ChangeToIniPath("paths", "ReportPath");
    if (!CDocument::SaveModified())
        return FALSE;
    // Only a report left unmodified, because it was unchanged or just saved, has its report and
    // results files written to the selection lists.
    if (!IsModified())
        UpdateSelectedFiles(this);
    return TRUE;
}

void CLumiraDoc::SerializeText(CReportFile& file)
{
    // On save the version written is CurrentVersion; on load the file's own version replaces it
    // and decides which fields are present.
    const bool loading = IsLoading(file);
    int16_t version = CurrentVersion;
    Exchange(file, version);
    if (version >= 1) {
        Section(file, "Report");
        if (version >= 3) {
            // Version 3 and later store the paper by name; older files hold two real numbers
            // there, which are skipped, so the paper keeps the value the printer gave.
            CString paper = PaperSizeName(m_nPaperSize);
            Exchange(file, paper);
            if (loading)
                m_nPaperSize = PaperSizeId(paper);
        } else {
            SkipReal(file);
            SkipReal(file);
        }
        // Orientation is stored as a 0/1 flag; on load any nonzero flag means landscape.
        int16_t landscape = m_nOrientation == DMORIENT_LANDSCAPE ? 1 : 0;
        Exchange(file, landscape);
        if (loading)
            m_nOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        Exchange(file, m_nPrintInBW);
        Break(file);
    }
    // Before writing, unused results files and sources are dropped and slots renumbered, so the
    // header and every series slot written agree with the results-file table.
    if (!loading)
        PackResultsFiles();
    m_header.SerializeText(file, version);

    Break(file);
    Section(file, "Review Page Array");
    // Duplicate pages are neither counted nor written, so a reloaded report holds only the pages
    // that are not duplicates.
    int16_t count = 0;
    for (int p = 0; p < m_pages.GetSize(); ++p)
        if (m_pages[p] && !m_pages[p]->m_isDuplicate)
            ++count;
    ExchangeBounded(file, count, 0, INT16_MAX);
    if (loading) {
        m_pages.DeleteAll();
        for (int p = 0; p < count; ++p) {
            auto* page = new CLumiraPage;
            m_pages.Add(page);
            page->SerializeText(file, version);
        }
        // After loading, the printer takes the report's orientation and paper, and the page size
        // is read back only when GetPrinterPage succeeds.
        if (CLumiraApp* app = LumiraApp()) {
            app->SetPrinterOrientation(m_nOrientation);
            app->SetPrinterPaperSize(m_nPaperSize);
            CSize size(m_nPageWidth, m_nPageHeight);
            if (app->GetPrinterPage(&size, nullptr, nullptr)) {
                m_nPageWidth = static_cast<int16_t>(size.cx);
                m_nPageHeight = static_cast<int16_t>(size.cy);
            }
        }
        // Loading ends here with m_nDataMissing set to 1; the rest is the saving path.
        m_nDataMissing = 1;
        return;
    }
    for (int p = 0; p < m_pages.GetSize(); ++p) {
        CLumiraPage* page = m_pages[p];
        if (!page || page->m_isDuplicate)
            continue;
        Break(file, 2);
        Section(file, "Review Page");
        page->SerializeText(file, version);
    }
}

void CLumiraDoc::PackResultsFiles()
{
    CLumiraApp* app = LumiraApp();
    if (!app)
        return;
    ResultsFileTable& table = app->ResultsFiles;
    CLumiraDocHeader& h = m_header;

    // 1. Files no series uses.
    for (int16_t slot = 0; slot < CountResultsFiles();) {
        bool used = false;
        ForEachSeries(*this, [&](SeriesSpec& s) { used = used || s.slot == slot; });
        if (used) {
            ++slot;
            continue;
        }
        // The slot advances only when it is used. Closing a file shifts every later file down one
        // slot, so the series slots above it are lowered and the same slot is checked again. With
        // files 0, 1 and 2 and slot 1 unused, file 2 becomes slot 1, series on slot 2 move to 1,
        // and slot 1 is examined anew.
        CloseResultsFile(slot);
        ForEachSeries(*this, [&](SeriesSpec& s) {
            if (s.slot > slot)
                --s.slot;
        });
        // The header's per-file lists are trimmed at the same index only where they have an entry
        // for that slot.
        if (slot < static_cast<int>(h.FileSource.size())) {
            EraseAt(h.FileSource, slot);
            EraseAt(h.FileExtension, slot);
            EraseAt(h.FileLabel, slot);
            h.NumberOfFiles = static_cast<int16_t>(h.FileSource.size());
        }
    }

    // 2. Sources no file uses.
    for (int16_t source = 1; source <= h.NumberOfSources;) {
        // Sources follow the same pattern: an unused source's label is removed and higher source
        // numbers drop by one. With sources 1 to 3 and source 2 unused, files of source 3 become
        // source 2, and source 2 is checked again.
        if (std::find(h.FileSource.begin(), h.FileSource.end(), source) != h.FileSource.end()) {
            ++source;
            continue;
        }
        for (int16_t& s : h.FileSource)
            if (s > source)
                --s;
        EraseAt(h.SourceLabels, source - 1);
        --h.NumberOfSources;
    }

    // 3. The files of one project together, projects in the order of their
    // first file.
    const int files = CountResultsFiles();
    std::vector<CString> groups;
    std::vector<int> groupOf(static_cast<size_t>(files));
    for (int slot = 0; slot < files; ++slot) {
        // A file's group is its path without the last four characters, compared
        // case-insensitively, and groupOf holds the index of that stem's first occurrence; stems
        // A, B, A give groupOf 0, 1, 0.
        CString stem(table[static_cast<size_t>(slot)]->path);
        stem = stem.Left(std::max(0, stem.GetLength() - 4));
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const CString& g) { return g.CompareNoCase(stem) == 0; });
        groupOf[static_cast<size_t>(slot)] = static_cast<int>(found - groups.begin());
        if (found == groups.end())
            groups.push_back(stem);
    }
    // When every file is its own group, there is nothing to bring together.
    if (static_cast<int>(groups.size()) >= files)
        return;
    std::vector<int> order(static_cast<size_t>(files)); // new position -> old slot
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps the files of one group in their old order. groupOf 0, 1, 0 gives order
    // 0, 2, 1, and newSlot, its inverse, maps old slot 1 to 2 and old slot 2 to 1.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return groupOf[static_cast<size_t>(a)] < groupOf[static_cast<size_t>(b)]; });
    bool moved = false;
    std::vector<int16_t> newSlot(static_cast<size_t>(files));
    for (int position = 0; position < files; ++position) {
        newSlot[static_cast<size_t>(order[static_cast<size_t>(position)])] = static_cast<int16_t>(position);
        moved = moved || order[static_cast<size_t>(position)] != position;
    }
    if (!moved)
        return;
    // Entries are read from these copies, so writing a position never overwrites an entry still to
    // be moved.
    ResultsFileTable before = table;
    CLumiraDocHeader old = h;
    for (int position = 0; position < files; ++position) {
        size_t from = static_cast<size_t>(order[static_cast<size_t>(position)]);
        table[static_cast<size_t>(position)] = before[from];
        if (from < old.FileSource.size() && static_cast<size_t>(position) < h.FileSource.size()) {
            h.FileSource[static_cast<size_t>(position)] = old.FileSource[from];
            h.FileExtension[static_cast<size_t>(position)] = old.FileExtension[from];
            h.FileLabel[static_cast<size_t>(position)] = old.FileLabel[from];
        }
    }
    ForEachSeries(*this, [&](SeriesSpec& s) {
        if (s.slot >= 0 && s.slot < files)
            s.slot = newSlot[static_cast<size_t>(s.slot)];
    });
}

void CLumiraDoc::UpdateSelectedFiles(CLumiraDoc* document)
{
    // The selected report's path is written first, empty when no document is given.
    const char* ini = "Lumira.INI";
    (void)WritePrivateProfileString("SelectedReport", "FileName", document ? document->GetPathName() : "", ini);
    const int cap = GetReviewIniInt("options", "RecentResults", 6);
    std::vector<CString> projects, weather, stems;
    auto holds = [](const std::vector<CString>& list, const CString& text) {
        return std::any_of(list.begin(), list.end(), [&](const CString& e) { return e.CompareNoCase(text) == 0; });
    };
    const ResultsFileTable& table = LumiraApp()->ResultsFiles;
    // Slots are walked from the last, so the latest files head the lists. Files sharing a stem,
    // compared case-insensitively, add one entry: a .vlp project for hourly or non-hourly files, a
    // .bin for weather files, and nothing for other kinds.
    for (int slot = CountResultsFiles() - 1; slot >= 0; --slot) {
        const ResultsFileInfo* info = table[static_cast<size_t>(slot)];
        CString path(info->path);
        CString stem = path.Left(std::max(0, path.GetLength() - 4));
        if (holds(stems, stem))
            continue;
        stems.push_back(stem);
        if (info->kind == hourlux::KindHourly || info->kind == hourlux::KindNonHourly)
            projects.push_back(stem + ".vlp");
        else if (info->kind == hourlux::KindWeather)
            weather.push_back(stem + ".bin");
    }
    auto entry = [&](const char* section, int n) {
        char key[16], value[261] = "";
        std::snprintf(key, sizeof key, "Entry%d", n);
        GetPrivateProfileString(section, key, "", value, sizeof value, ini);
        return CString(value);
    };
    const int selectedResults = GetPrivateProfileInt("SelectedResults", "NumEntries", 0, ini);
    // Earlier selections from the INI file follow the current files until cap is reached; results
    // paths already listed are skipped, while weather paths are only checked for being empty.
    for (int n = 1; n <= selectedResults && static_cast<int>(projects.size()) < cap; ++n) {
        CString path = entry("SelectedResults", n);
        if (!path.IsEmpty() && !holds(projects, path))
            projects.push_back(path);
    }
    const int selectedWeather = GetPrivateProfileInt("SelectedWeather", "NumEntries", 0, ini);
    for (int n = 1; n <= selectedWeather && static_cast<int>(weather.size()) < cap; ++n) {
        CString path = entry("SelectedWeather", n);
        if (!path.IsEmpty())
            weather.push_back(path);
    }
    auto write = [&](const char* section, const std::vector<CString>& list) {
        // At most cap entries are written, as Entry1 upward, with NumEntries set to that count;
        // keys beyond it stay in the file but lie outside NumEntries.
        int count = std::min(static_cast<int>(list.size()), cap);
        char number[16];
        std::snprintf(number, sizeof number, "%d", count);
        (void)WritePrivateProfileString(section, "NumEntries", number, ini);
        for (int n = 1; n <= count; ++n) {
            char key[16];
            std::snprintf(key, sizeof key, "Entry%d", n);
            (void)WritePrivateProfileString(section, key, list[static_cast<size_t>(n - 1)], ini);
        }
    };
    write("SelectedResults", projects);
    write("SelectedWeather", weather);
}

void CLumiraDoc::OnPrintInBW()
{
    // Toggles between 1 and 0; the document is marked modified because the flag is saved with the
    // report's settings.
    m_nPrintInBW = m_nPrintInBW ? 0 : 1;
    SetModifiedFlag();
}

void CLumiraDoc::OnUpdatePrintInBW(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nPrintInBW ? 1 : 0);
}
