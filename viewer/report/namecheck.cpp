/*
 * Checks, before values are fetched, that every component name a data series asks for exists, and
 * lets the user choose replacements for those that do not. Hourly names are looked up in the entry
 * table of the series' results file; non-hourly names are looked up in the key objects of the
 * results file's key file, which ReadNonHourlyKeyFiles reads once per key file. MissingNames
 * gathers one entry per distinct missing name, with a pointer to every series field that uses it.
 * The dialog fills each entry's replacement, and ApplyReplacements writes it into those fields and
 * into the texts that showed the old name. The same key files drive BuildDuplicatePages, which
 * repeats a page once per name of a key object.
 */
#include "report/namecheck.h"

#include "base/shared.h"
#include "base/viewhelpers.h"
#include "report/datarequest.h"
#include "report/lumiradoc.h"
#include "res/lumiraids.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// A name field of a record: at most its size, up to its terminator.
CString Field(const char* field, size_t size)
{
    // strnlen stops at the field's size, so a field filled to the end without a terminator still
    // gives at most `size` characters.
    return CString(field, static_cast<int>(strnlen(field, size)));
}

// Component names are blank-padded in some files and typed in any case:
// two names are one when they agree without case and trailing blanks.
bool SameComponentName(CString a, CString b)
{
    // Only trailing blanks are dropped: "Wall  " and "WALL" are one name, but " Wall" and "Wall"
    // are not.
    a.TrimRight();
    b.TrimRight();
    return a.CompareNoCase(b) == 0;
}

const ResultsFileInfo* OpenFile(int16_t slot)
{
    // Unassigned (negative) slots and slots past the open files give null.
    if (slot < 0 || slot >= CountResultsFiles())
        return nullptr;
    return ResultsFiles[static_cast<size_t>(slot)];
}

// Copies a name into a 33-byte name field, cut to 32 characters.
void SetNameField(char* field, const char* name)
{
    // strncpy pads a shorter name with zeros; a longer one leaves no terminator, so the last byte
    // is set.
    std::strncpy(field, name, hourlux::NameSize - 1);
    field[hourlux::NameSize - 1] = '\0';
}

// The key file of a results file: its path with the extension "NHK", in
// upper case.
CString KeyFilePath(const char* resultsPath)
{
    // The extension goes only when the last dot follows the last separator. So "c:\run.1\plant"
    // keeps its name whole and becomes "C:\RUN.1\PLANT.NHK", while "c:\proj\plant.xyz" becomes
    // "C:\PROJ\PLANT.NHK". Upper case lets spellings of one path that differ only in case compare
    // equal in ReadNonHourlyKeyFiles.
    CString path(resultsPath);
    const int dot = path.ReverseFind('.');
    const int separator = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    if (dot > separator)
        path = path.Left(dot);
    path += ".NHK";
    path.MakeUpper();
    return path;
}

// ---- The check -------------------------------------------------------------

// Collects the names not found, one entry per distinct missing name, each
// entry remembering every series field that used it.
class MissingNames {
public:
    // Both lists belong to the caller: entries added here are freed with the caller's missing
    // list.
    MissingNames(const CObArray& keyFiles, CObArray& missing) : m_keyFiles(keyFiles), m_missing(missing) {}

    // FALSE when the series names a key object its key file lacks (said in
    // a message).
    BOOL CheckRow(int16_t request, int16_t row, SeriesSpec& series)
    {
        // Rows on no open file, and results files of other kinds, pass. An hourly row always
        // passes, with any missing name going to the list. A non-hourly row fails only when its
        // key file lacks the key object, and each name field is checked only when its key is a
        // key-object number.
        const ResultsFileInfo* file = OpenFile(series.slot);
        if (!file)
            return TRUE;
        if (file->kind == hourlux::KindHourly) {
            CheckHourly(request, row, series, *file);
            return TRUE;
        }
        if (file->kind != hourlux::KindNonHourly)
            return TRUE;
        if (series.firstNameKey >= FirstKeyObjectNumber &&
            !CheckNonHourly(request, row, series, series.firstNameKey, series.firstName))
            return FALSE;
        if (series.secondNameKey >= FirstKeyObjectNumber &&
            !CheckNonHourly(request, row, series, series.secondNameKey, series.secondName))
            return FALSE;
        return TRUE;
    }

private:
    void CheckHourly(int16_t request, int16_t row, SeriesSpec& series, const ResultsFileInfo& file)
    {
        // Hourly series keep their component in the second name field. The names it may take are
        // those of entries with the series' report and variable numbers.
        const CString name = Field(series.secondName, sizeof series.secondName);
        // A series without a component reads the building's entries.
        if (name.IsEmpty())
            return;
        const auto names = EntryComponentNames(file, series.reportNumber, series.variableNumber);
        if (std::any_of(names.begin(), names.end(),
                        [&](const CString& n) { return SameComponentName(n, name); }))
            return;
        // Uses are merged by report number, variable number and name, so the dialog shows one row
        // for them all. The entry keeps the slot, request and row of its first use.
        MissingNameEntry* entry = Find([&](const MissingNameEntry& e) {
            return e.IsHourly() && e.m_nReportNumber == series.reportNumber &&
                   e.m_nVariableNumber == series.variableNumber &&
                   SameComponentName(e.m_strMissingName, name);
        });
        if (!entry) {
            entry = Add(request, row, file.path, name);
            entry->m_nSlot = series.slot;
            entry->m_nReportNumber = series.reportNumber;
            entry->m_nVariableNumber = series.variableNumber;
        }
        // The use keeps the address of the series' field, so the chosen replacement can be written
        // straight into it.
        entry->m_uses.push_back({request, row, series.secondName});
    }

    BOOL CheckNonHourly(int16_t request, int16_t row, const SeriesSpec& series, int16_t key, char* field)
    {
        // An empty name asks for nothing and passes.
        const CString name = Field(field, hourlux::NameSize);
        if (name.IsEmpty())
            return TRUE;
        const CProjectNameCheckInfo* keyFile = KeyFileOf(series.slot);
        CKeyObject* object = keyFile ? keyFile->FindKeyObject(key) : nullptr;
        // The key file is known only when ReadNonHourlyKeyFiles read it; otherwise the message
        // names the path derived from the results file, which CheckRow has already found open.
        if (!object) {
            CString message;
            message.Format("The key file %s has no key object %d, which a data series of the report uses.",
                           keyFile ? static_cast<const char*>(keyFile->m_strKeyFilePath)
                                   : static_cast<const char*>(KeyFilePath(OpenFile(series.slot)->path)),
                           key);
            AfxMessageBox(message, MB_ICONEXCLAMATION);
            return FALSE;
        }
        for (int i = 0; i < object->m_names.GetSize(); ++i)
            if (SameComponentName(static_cast<CKeyObjectName*>(object->m_names[i])->m_strName, name))
                return TRUE;
        // Entries are matched by key object and name, so one name missing from two key objects
        // gives two rows.
        MissingNameEntry* entry = Find([&](const MissingNameEntry& e) {
            return e.m_pKeyObject == object && SameComponentName(e.m_strMissingName, name);
        });
        if (!entry) {
            // keyFile is not null here, as the key object came from it.
            entry = Add(request, row, keyFile->m_strKeyFilePath, name);
            entry->m_pKeyObject = object;
        }
        entry->m_uses.push_back({request, row, field});
        return TRUE;
    }

    const CProjectNameCheckInfo* KeyFileOf(int16_t slot) const
    {
        // Gives the first key file that lists the slot; several results files of one project share
        // one key file.
        for (int i = 0; i < m_keyFiles.GetSize(); ++i) {
            const auto* info = static_cast<const CProjectNameCheckInfo*>(m_keyFiles[i]);
            if (info->HasSlot(slot))
                return info;
        }
        return nullptr;
    }

    template <class Match> MissingNameEntry* Find(Match match) const
    {
        // A linear search, in the order the entries were added.
        for (int i = 0; i < m_missing.GetSize(); ++i)
            if (auto* entry = static_cast<MissingNameEntry*>(m_missing[i]); match(*entry))
                return entry;
        return nullptr;
    }

    MissingNameEntry* Add(int16_t request, int16_t row, const char* path, const CString& name)
    {
        // The new entry is owned by the missing list; its uses are added by the caller.
        auto* entry = new MissingNameEntry;
        entry->m_nRequest = request;
        entry->m_nRow = row;
        entry->m_strPath = path;
        entry->m_strMissingName = name;
        m_missing.Add(entry);
        return entry;
    }

    const CObArray& m_keyFiles;
    CObArray& m_missing;
};

// A character that, next to a name, makes it part of a longer one.
bool IsNameCharacter(char ch)
{
    // The cast keeps characters above 127 from reaching isalnum as negative values, which it does
    // not accept.
    return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '-' || ch == '_';
}

// The page and the index of the object whose request is `request`; a null
// page when the document holds none.
std::pair<CLumiraPage*, int> ObjectOf(CLumiraDoc& document, const DataRequest* request)
{
    // The request is found by address, so it must be one held inside the document's objects, as
    // the requests LoadData gathers are.
    for (int p = 0; p < document.m_pages.GetSize(); ++p)
        if (CLumiraPage* page = document.m_pages[p])
            for (int o = 0; o < page->m_objects.GetSize(); ++o)
                if (page->m_objects[o] && &page->m_objects[o]->m_request == request)
                    return {page, o};
    return {nullptr, -1};
}

// Adds the texts that show a series' name: the series' legend label (the
// page's legend shows the first object's series), its table column, and
// the titles of its object and page.
void AddTextsShowingName(CLumiraPage& page, int index, int row, std::vector<CString*>& texts)
{
    // A row's label is taken only when the label list reaches that row.
    CLumiraObject& object = *page.m_objects[index];
    auto label = [&](StringList& labels) {
        if (row < static_cast<int>(labels.size()))
            texts.push_back(&labels[static_cast<size_t>(row)]);
    };
    if (auto* graph = dynamic_cast<CLumiraGraph*>(&object))
        label(graph->m_legend.labels);
    else if (auto* table = dynamic_cast<CLumiraTable*>(&object))
        label(table->m_columnLabels.labels);
    // Only the page's first object has its series in the page legend.
    if (index == 0)
        label(page.m_legend.labels);
    // The object's and page's titles and the page's title templates are always included, so the
    // name is replaced wherever they show it.
    texts.insert(texts.end(), {&object.m_title1.text, &object.m_title2.text, &page.m_title1.text,
                               &page.m_title2.text, &page.m_title1Template, &page.m_title2Template});
}

// The chosen replacements put into the series that missed their names and
// into the texts of the document that showed them, each text once; TRUE
// when a name changed.
bool ApplyReplacements(const CObArray& missing, DataRequest** requests, int count, CLumiraDoc* document)
{
    bool changed = false;
    // An entry left empty or on NoReplacementName keeps its series and texts as they were.
    for (int i = 0; i < missing.GetSize(); ++i) {
        const auto* entry = static_cast<const MissingNameEntry*>(missing[i]);
        if (entry->m_strReplacement.IsEmpty() || entry->m_strReplacement == NoReplacementName)
            continue;
        std::vector<CString*> texts;
        for (const MissingNameUse& use : entry->m_uses) {
            // Every use's field is overwritten. Texts are gathered only for uses whose request
            // index lies within `requests` and whose request is found in the document.
            SetNameField(use.field, entry->m_strReplacement);
            if (!document || use.request < 0 || use.request >= count)
                continue;
            if (auto [page, index] = ObjectOf(*document, requests[use.request]); page)
                AddTextsShowingName(*page, index, use.row, texts);
        }
        // Sorting by address with std::less and dropping repeats gives a title shared by several
        // series of one entry a single replacement pass.
        std::sort(texts.begin(), texts.end(), std::less<>());
        texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
        // The name as the series now hold it: cut to the field.
        const CString name =
            entry->m_uses.empty() ? CString() : Field(entry->m_uses.front().field, hourlux::NameSize);
        for (CString* text : texts)
            ReplaceWholeName(*text, entry->m_strMissingName, name);
        // Each Add is followed by a use, so every entry has at least one, and any applied
        // replacement counts as a change.
        changed = changed || !entry->m_uses.empty();
    }
    return changed;
}

// The project a missing name's results come from: the file name of the
// path with the extension "vlp", in lower case.
CString ProjectFileName(const CString& path)
{
    // With no separator the whole path is the name: both "C:\Runs\Office.XYZ" and "Office" give
    // "office.vlp".
    const int separator = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    CString name = path.Mid(separator + 1);
    const int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    name += ".vlp";
    name.MakeLower();
    return name;
}

} // namespace

// ---- Key files --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CProjectNameCheckInfo, CObject)
IMPLEMENT_DYNAMIC(MissingNameEntry, CObject)

CProjectNameCheckInfo::~CProjectNameCheckInfo()
{
    // The key objects were read into this entry and are deleted with it.
    DeleteObjects(m_keyObjects);
}

bool CProjectNameCheckInfo::HasSlot(int16_t slot) const
{
    // The slots listed are those of the results files that share this key file.
    for (int i = 0; i < m_slots.GetSize(); ++i)
        if (m_slots[i] == slot)
            return true;
    return false;
}

CKeyObject* CProjectNameCheckInfo::FindKeyObject(int16_t number) const
{
    // Gives the first key object with the number, or null when none has it.
    for (int i = 0; i < m_keyObjects.GetSize(); ++i)
        if (auto* object = static_cast<CKeyObject*>(m_keyObjects[i]); object->m_nNumber == number)
            return object;
    return nullptr;
}

BOOL ReadNonHourlyKeyFiles(CObArray& list)
{
    // Results files are taken in slot order, so the list's first entry belongs to the first
    // non-hourly file. A path already read only gains the slot. The first key file that cannot be
    // read ends the walk with FALSE, and entries read before it stay in the list for the caller to
    // delete.
    for (int16_t slot = 0; slot < CountResultsFiles(); ++slot) {
        const ResultsFileInfo* file = OpenFile(slot);
        if (file->kind != hourlux::KindNonHourly)
            continue;
        const CString path = KeyFilePath(file->path);
        CProjectNameCheckInfo* info = nullptr;
        for (int i = 0; i < list.GetSize() && !info; ++i)
            if (auto* each = static_cast<CProjectNameCheckInfo*>(list[i]); each->m_strKeyFilePath == path)
                info = each;
        if (!info) {
            info = new CProjectNameCheckInfo;
            info->m_strKeyFilePath = path;
            if (!ReadKeyFile(path, info->m_keyObjects)) {
                delete info;
                return FALSE;
            }
            list.Add(info);
        }
        info->m_slots.Add(slot);
    }
    return TRUE;
}

std::vector<CString> EntryComponentNames(const ResultsFileInfo& file, int16_t report, int16_t variable)
{
    std::vector<CString> names;
    // The entry count is clamped to 0 to MaxEntries, and name indices outside the name table are
    // skipped, so out-of-range values never index past the record's arrays.
    const int count = std::clamp<int>(file.entryCount, 0, hourlux::MaxEntries);
    for (int e = 0; e < count; ++e) {
        const int16_t index = file.nameIndex[e];
        if (file.reportNumber[e] == report && file.variableNumber[e] == variable && index >= 0 &&
            index < hourlux::MaxComponents)
            names.push_back(Field(file.componentNames[index], hourlux::NameSize));
    }
    return names;
}

int16_t CheckComponentNames(DataRequest** requests, int count, CLumiraDoc* document)
{
    // Returns 1 when loading may go on, 0 when it may not.
    CObArray keyFiles, missing;
    int16_t result = 1;
    try {
        // A key file that cannot be read stops the check before any row, as the loop tests the
        // result.
        if (!ReadNonHourlyKeyFiles(keyFiles))
            result = 0;
        MissingNames names(keyFiles, missing);
        for (int r = 0; r < count && result; ++r)
            for (int16_t row = 0; row < hourlux::SeriesRows && result; ++row)
                if (requests[r]->series[row].slot >= 0 &&
                    !names.CheckRow(static_cast<int16_t>(r), row, requests[r]->series[row]))
                    result = 0;
        // The dialog appears only when every row passed and at least one name is missing.
        if (result && missing.GetSize() > 0) {
            CFixMissingNamesDlg dialog(&missing, AfxGetMainWnd());
            if (dialog.DoModal() == IDOK) {
                // The document is marked changed only when it was given and a replacement was
                // written.
                if (ApplyReplacements(missing, requests, count, document) && document)
                    document->SetModifiedFlag();
            } else {
                AfxMessageBox("No data were loaded: the missing component names were not replaced.",
                              MB_ICONINFORMATION);
                result = 0;
            }
        }
    } catch (CException* e) {
        e->Delete();
        result = 0;
    }
    // Both lists have their objects deleted on every path, including after an exception.
    DeleteObjects(missing);
    DeleteObjects(keyFiles);
    return result;
}

BOOL ReplaceNamePlaceholder(CString& title, const char* placeholder, const char* name)
{
    // Only the first occurrence is replaced, and the search is case-sensitive; FALSE leaves the
    // title unchanged.
    const int at = title.Find(placeholder);
    if (at < 0)
        return FALSE;
    title = title.Left(at) + name + title.Mid(at + static_cast<int>(std::strlen(placeholder)));
    return TRUE;
}

BOOL ReplaceWholeName(CString& text, const char* old, const char* name)
{
    // Trailing blanks of the old name are ignored, and an old name that is empty after that
    // replaces nothing.
    CString wanted(old);
    wanted.TrimRight();
    const std::string& from = wanted.str();
    if (from.empty())
        return FALSE;
    std::string result;
    const std::string& source = text.str();
    bool changed = false;
    size_t at = 0;
    while (at < source.size()) {
        // A match ignores case and needs a non-name character, or the end of the text, on each
        // side. Replacing "Wall" in "Wall-2 and WALL" leaves "Wall-2", since '-' is part of a
        // name, and replaces "WALL".
        const bool match =
            source.size() - at >= from.size() &&
            text.Mid(static_cast<int>(at), static_cast<int>(from.size())).CompareNoCase(wanted) == 0 &&
            (at == 0 || !IsNameCharacter(source[at - 1])) &&
            (at + from.size() == source.size() || !IsNameCharacter(source[at + from.size()]));
        if (match) {
            result += name;
            // Scanning goes on after the match, so the new name is never searched again: "Wall"
            // replaced by "Wall East" cannot repeat.
            at += from.size();
            changed = true;
        } else {
            result += source[at++];
        }
    }
    // The text is rebuilt only when something matched.
    if (changed)
        text = CString(std::string_view(result));
    return changed ? TRUE : FALSE;
}

// ---- Page repetition ----------------------------------------------------------

BOOL CLumiraDoc::BuildDuplicatePages(int16_t page)
{
    // The key files are read afresh. When one cannot be read, nothing is repeated and FALSE is
    // returned.
    CObArray keyFiles;
    if (!ReadNonHourlyKeyFiles(keyFiles)) {
        DeleteObjects(keyFiles);
        return FALSE;
    }
    // Only the key file of the first non-hourly results file is used: the
    // pages follow that file's project, whichever project a series reads.
    if (keyFiles.GetSize() > 0) {
        const auto* keyFile = static_cast<const CProjectNameCheckInfo*>(keyFiles[0]);
        // Page -1 walks every page from the first; a page number walks that page alone.
        for (int p = std::max<int>(page, 0); p < m_pages.GetSize() && (page < 0 || p == page); ++p) {
            const CLumiraPage* each = m_pages[p];
            // A page stays as it is when it has no duplication, when its key is 0 or less, or when
            // the key file lacks its key object.
            if (!each || !each->m_duplication || each->m_duplicationKey <= 0)
                continue;
            if (const CKeyObject* object = keyFile->FindKeyObject(each->m_duplicationKey))
                p = DuplicatePage(*object, p); // the walk goes on after the pages made
        }
    }
    DeleteObjects(keyFiles);
    return TRUE;
}

int CLumiraDoc::DuplicatePage(const CKeyObject& keyObject, int page)
{
    // Example: a key object with names "A", "" and "B" on page 3. The page itself takes "A", the
    // empty name is skipped, and a copy inserted as page 4 takes "B". The page's duplicate count
    // becomes 2, and 4 is returned.
    CLumiraPage* repeated = m_pages[page];
    int index = page;
    int16_t counter = 0;
    CString title1, title2;
    for (int i = 0; i < keyObject.m_names.GetSize(); ++i) {
        CString name = static_cast<const CKeyObjectName*>(keyObject.m_names[i])->m_strName;
        if (name.IsEmpty())
            continue;
        CLumiraPage* inHand = repeated;
        if (++counter == 1) {
            // The first name resets the page's titles from its templates. The copies start from
            // those reset titles, not from the page's titles after its own name went in.
            repeated->m_title1.text = repeated->m_title1Template;
            repeated->m_title2.text = repeated->m_title2Template;
            title1 = repeated->m_title1.text;
            title2 = repeated->m_title2.text;
        } else {
            inHand = repeated->Duplicate();
            inHand->m_duplication = 1;
            inHand->m_isDuplicate = 1;
            inHand->m_title1.text = title1;
            inHand->m_title2.text = title2;
            // Each copy goes right after the last one, so the copies keep the key object's name
            // order.
            m_pages.InsertAt(++index, inHand);
            // A copy gets its own value block when it is loaded.
            for (int o = 0; o < inHand->m_objects.GetSize(); ++o)
                if (CLumiraObject* object = inHand->m_objects[o])
                    object->m_request.values = nullptr;
        }
        // The name replaces the first placeholder in the first title, else in the second. With no
        // placeholder, it is appended to the second title when the first has text, otherwise to
        // the first.
        if (!ReplaceNamePlaceholder(inHand->m_title1.text, NamePlaceholder, name) &&
            !ReplaceNamePlaceholder(inHand->m_title2.text, NamePlaceholder, name)) {
            if (!inHand->m_title1.text.IsEmpty())
                inHand->m_title2.text += name;
            else
                inHand->m_title1.text += name;
        }
        for (int o = 0; o < inHand->m_objects.GetSize(); ++o) {
            CLumiraObject* object = inHand->m_objects[o];
            if (!object)
                continue;
            // Every series of every object is checked, including rows not in use.
            for (SeriesSpec& series : object->m_request.series) {
                const ResultsFileInfo* file = OpenFile(series.slot);
                if (!file)
                    continue;
                // An hourly series takes the component when its report
                // number is the key number.
                if ((file->kind == hourlux::KindHourly && series.reportNumber == keyObject.m_nNumber) ||
                    (file->kind == hourlux::KindNonHourly && series.secondNameKey == keyObject.m_nNumber))
                    SetNameField(series.secondName, name);
            }
        }
    }
    // A key object without names makes no page and leaves the count.
    if (counter > 0)
        repeated->m_duplicateCount = counter;
    return index;
}

void CLumiraDoc::RemoveDuplicatePages(int16_t page)
{
    // With a page number, only the unbroken run of copies after it goes, stopping at the first
    // page that is not a copy.
    if (page >= 0) {
        while (page + 1 < m_pages.GetSize() && m_pages[page + 1] && m_pages[page + 1]->m_isDuplicate) {
            delete m_pages[page + 1];
            m_pages.RemoveAt(page + 1);
        }
        return;
    }
    // The walk runs backwards so a removal does not shift pages not yet checked; the pages are
    // deleted as well as removed.
    for (int p = m_pages.GetSize() - 1; p >= 0; --p)
        if (m_pages[p] && m_pages[p]->m_isDuplicate) {
            delete m_pages[p];
            m_pages.RemoveAt(p);
        }
}

// ---- Fix Missing Names ----------------------------------------------------------

namespace {
// Column widths as fractions of the cell area, the row headers first.
constexpr double ColumnFractions[] = {0.06, 0.19, 0.25, 0.25, 0.25};
// Four data columns follow the row headers, the last holding the replacement choice. The width
// fractions give one value to each of the five columns and add up to the whole cell area.
constexpr CSpread::Cell Columns = 4, ReplacementColumn = 4;
} // namespace

// The dialog works on the caller's list: on OK, each entry's replacement is set in place.
CFixMissingNamesDlg::CFixMissingNamesDlg(CObArray* missing, CWnd* parent)
    : CDialog(IDD_FIX_MISSING_NAMES, parent), m_pMissing(missing)
{
}

void CFixMissingNamesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MISSING_NAMES_GRID, m_grid);
}

BOOL CFixMissingNamesDlg::OnInitDialog()
{
    // Entry i fills grid row i + 1, as data rows start at 1, and OnOK reads the same rows. Redraw,
    // turned off in SetUpGrid, comes back on once all rows are filled.
    CDialog::OnInitDialog();
    WaitCursor wait;
    CenterWindow();
    SetUpGrid();
    for (int i = 0; i < m_pMissing->GetSize(); ++i)
        FillRow(i + 1, *Entry(i));
    m_grid.SetSetting(spread::RedrawSetting, TRUE);
    return TRUE;
}

void CFixMissingNamesDlg::SetUpGrid()
{
    const auto rows = static_cast<CSpread::Cell>(m_pMissing->GetSize());
    m_grid.SetSetting(spread::RedrawSetting, FALSE);
    const std::pair<WORD, BOOL> settings[] = {{26, FALSE}, {6, FALSE}, {0, TRUE}, {10, FALSE}, {11, TRUE}};
    for (const auto& [setting, value] : settings)
        m_grid.SetSetting(setting, value);
    m_grid.SetRowCount(rows);
    m_grid.SetColumnCount(Columns);
    if (CFont* font = GetSharedFont(9))
        m_grid.SetBlockFont(spread::HeaderIndex, spread::HeaderIndex, Columns, rows,
                            static_cast<HFONT>(font->GetSafeHandle()), FALSE);
    RECT area{};
    m_grid.GetCellArea(&area);
    // Column 0 is the row-header column and is set through the header index. Widths are converted
    // from pixels of the cell area.
    for (int column = 0; column <= Columns; ++column) {
        double units = 0;
        m_grid.WidthFromPixels(static_cast<int16_t>((area.right - area.left) * ColumnFractions[column]),
                               &units);
        m_grid.SetColumnWidth(column == 0 ? spread::HeaderIndex : column, units);
    }
    // The header text is tab-separated, and its first field is empty for the row-header column.
    m_grid.SetBlockText(spread::HeaderIndex, spread::HeaderIndex, Columns, spread::HeaderIndex,
                        CString("\tProject\tObject Type\tMissing Name\tReplacement Names"));
    // With no rows there are no cells to type.
    if (rows == 0)
        return;
    BYTE record[spread::CellTypeSize]{};
    m_grid.SetBlockType(ReplacementColumn, 1, ReplacementColumn, rows,
                        m_grid.FillChoiceType(record, MAKELONG(0, 2), nullptr));
    // The project, object type and missing name columns show text only, while the last column
    // offers choices.
    m_grid.SetBlockType(1, 1, 3, rows, m_grid.FillDisplayType(record, 1));
}

void CFixMissingNamesDlg::FillRow(int row, const MissingNameEntry& entry)
{
    m_grid.SetText(1, row, ProjectFileName(entry.m_strPath));
    // Only a non-hourly entry has a key object, so hourly rows leave the object type blank.
    if (!entry.IsHourly())
        m_grid.SetText(2, row, entry.m_pKeyObject->m_strKeyText);
    m_grid.SetText(3, row, entry.m_strMissingName);

    // The choices are the names the check searched: the entry table's names for the report and
    // variable numbers, or every name of the key object.
    std::vector<CString> candidates;
    if (entry.IsHourly()) {
        if (const ResultsFileInfo* file = OpenFile(entry.m_nSlot))
            candidates = EntryComponentNames(*file, entry.m_nReportNumber, entry.m_nVariableNumber);
    } else {
        for (int i = 0; i < entry.m_pKeyObject->m_names.GetSize(); ++i)
            candidates.push_back(static_cast<CKeyObjectName*>(entry.m_pKeyObject->m_names[i])->m_strName);
    }
    auto add = [&](const char* text) {
        m_grid.ChoiceMessage(ReplacementColumn, row, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    };
    // NoReplacementName heads the list, and the cell starts on the first candidate. So accepting
    // the dialog unchanged replaces each name with its first candidate; with no candidates the
    // cell stays on NoReplacementName, which ApplyReplacements skips.
    add(NoReplacementName);
    for (const CString& name : candidates)
        add(name);
    m_grid.SetText(ReplacementColumn, row,
                   candidates.empty() ? CString(NoReplacementName) : candidates.front());
}

void CFixMissingNamesDlg::OnOK()
{
    WaitCursor wait;
    // Row i + 1 goes to entry i. The dialog ends with IDOK without the base class's data exchange.
    for (int i = 0; i < m_pMissing->GetSize(); ++i)
        Entry(i)->m_strReplacement = m_grid.CellText(ReplacementColumn, i + 1);
    EndDialog(IDOK);
}
