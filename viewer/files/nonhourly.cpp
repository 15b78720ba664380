/*
 * Builds the three non-hourly catalogues from their list files, reads key files, and owns the
 * object trees both produce. LoadNonHourlyLists finds each catalogue through GetNHLDatByExtension,
 * clears its categories and hands the configured file to ReadListFile. There a ListReader places
 * headings and entries by level and collects key lists. Every reader allocates its object, deletes
 * it if reading raises, and only then adds it to its parent, so a failing file leaves what was
 * read before the fault. FindNHLItem and SetSeriesFromItem go both ways between an entry and a
 * series through one integer-to-field table.
 */
#include "files/nonhourly.h"

#include "files/filesstate.h"
#include "files/reviewini.h"
#include "files/textrecordfile.h"

#include <cstring>

using lumira::CTextRecordFile;
using lumira::CZRException;

IMPLEMENT_DYNAMIC(CNHLItem, CObject)
IMPLEMENT_DYNAMIC(CNHLCategory, CObject)
IMPLEMENT_DYNAMIC(CKeyListItem, CObject)
IMPLEMENT_DYNAMIC(CKeyList, CObject)
IMPLEMENT_DYNAMIC(CKeyListArray, CObArray)
IMPLEMENT_DYNAMIC(CNHLDat, CObject)
IMPLEMENT_DYNAMIC(CKeyObjectName, CObject)
IMPLEMENT_DYNAMIC(CKeyObject, CObject)

namespace {

// The three catalogues, program-wide.
constinit CNHLDat& LoadsNHLDat = TheFilesState.LoadsNHLDat;
constinit CNHLDat& SystemsNHLDat = TheFilesState.SystemsNHLDat;
constinit CNHLDat& EconomicsNHLDat = TheFilesState.EconomicsNHLDat;

// A keyword's code is its index here, so the order must stay that of nonhourly::ListKeyword: END
// 0, HEADING1 to HEADING6 1 to 6, ITEM 7, KEYLIST 8, KEYOBJ 9, KEYITEM 10.
const char* const ListKeywords[] = {"END",  "HEADING1", "HEADING2", "HEADING3", "HEADING4", "HEADING5",
                                    "HEADING6", "ITEM", "KEYLIST",  "KEYOBJ",   "KEYITEM"};

constexpr int HeadingLevels = 6;

const char* const EndMessage = "Unexpected 'END' in reading input data";
const char* const Heading1Message = "File must have a HEADING1 before any other type of HEADING";

int16_t ReadShort(CTextRecordFile& file)
{
    return static_cast<int16_t>(file.ReadInteger());
}

// The series field an item integer (1 to 13) goes to; null for the 9th,
// which a series does not carry.
const int16_t* SeriesField(const SeriesSpec& series, int n)
{
    // ItemMatches and SetSeriesFromItem share this table, so a change here changes matching and
    // filling alike. The integers do not go to the fields in name order: 3 goes to w5, 4 to w8 and
    // 5 to w6.
    switch (n) {
    case 1: return &series.reportNumber;
    case 2: return &series.variableNumber;
    case 3: return &series.w5;
    case 4: return &series.w8;
    case 5: return &series.w6;
    case 6: return &series.pointCount;
    case 7: return &series.w7;
    case 8: return &series.w54;
    case 10: return &series.firstNameKey;
    case 11: return &series.w12;
    case 12: return &series.w13;
    case 13: return &series.w14;
    default: return nullptr;
    }
}

bool ItemMatches(const CNHLItem& item, const SeriesSpec& series)
{
    // Every integer but the 9th must be equal; the 9th is not compared at all.
    for (int n = 1; n <= NHLItemValueCount; ++n) {
        const int16_t* field = SeriesField(series, n);
        if (field && *field != item.Value(n))
            return false;
    }
    return true;
}

CNHLItem* FindInChildren(const CObArray& children, const SeriesSpec& series)
{
    // The search is depth first: a heading's subtree is searched before the next sibling, and any
    // child that is neither entry nor heading is passed over.
    for (int i = 0; i < children.GetSize(); ++i) {
        CObject* child = children[i];
        if (auto* item = dynamic_cast<CNHLItem*>(child)) {
            if (ItemMatches(*item, series))
                return item;
        } else if (auto* category = dynamic_cast<CNHLCategory*>(child)) {
            if (CNHLItem* found = FindInChildren(category->m_children, series))
                return found;
        }
    }
    return nullptr;
}

// A file refused for its structure: the message is already shown.
struct Abandoned {};

// Reads one list file into a catalogue: the heading read last at each
// level, the level of the one read last, and where the next heading of each
// level goes.
class ListReader {
public:
    explicit ListReader(CNHLDat& dat) : m_dat(dat) { m_parentLists[0] = &dat.m_categories; }

    void Read(CTextRecordFile& file)
    {
        int16_t keyword = nonhourly::ReadListKeyword(file);
        if (keyword == nonhourly::kwEnd)
            Abandon(EndMessage);
        while (keyword != nonhourly::kwEnd) {
            // A heading's level is its code less one, so HEADING1 gives 0 and HEADING6 gives 5.
            // KEYOBJ and KEYITEM are passed over without reading what follows them.
            if (keyword >= nonhourly::kwHeading1 && keyword <= nonhourly::kwHeading6)
                AddNHLCategory(file, keyword - 1);
            else if (keyword == nonhourly::kwItem)
                AddItem(file);
            else if (keyword == nonhourly::kwKeyList)
                m_dat.m_keyLists.Add(nonhourly::ReadKeyList(file));
            keyword = nonhourly::ReadListKeyword(file);
        }
    }

private:
    // A heading of level `level` (0 for HEADING1) goes under the heading of
    // the level above read last in this file; without one it has no place
    // and the file is refused.
    void AddNHLCategory(CTextRecordFile& file, int level)
    {
        // Level 0 needs no parent; a deeper heading needs one of the level above to have been read
        // earlier in this file.
        if (level > 0 && !m_current[level - 1])
            Abandon(Heading1Message);
        auto* category = new CNHLCategory;
        // If reading raises, the heading is deleted before it is added anywhere, and the exception
        // goes on to ReadListFile.
        try {
            category->m_strName = file.ReadString();
            int16_t count = ReadShort(file);
            for (int16_t i = 0; i < count; ++i)
                category->m_keys.Add(ReadShort(file));
        } catch (...) {
            delete category;
            throw;
        }
        if (level > 0)
            category->m_pParent = m_current[level - 1];
        m_parentLists[level]->Add(category);
        // Headings of the next level down now go under this one; a HEADING6 opens no deeper level.
        if (level + 1 < HeadingLevels)
            m_parentLists[level + 1] = &category->m_children;
        m_current[level] = category;
        // Entries that follow attach to this heading, whatever its level: after HEADING1 A and
        // HEADING2 B, an ITEM goes under B.
        m_level = level;
    }

    // An entry goes under the heading read last; before any heading it has
    // none and the file is refused.
    void AddItem(CTextRecordFile& file)
    {
        // Before any heading, m_current[0] is still null, so the entry is refused.
        CNHLCategory* parent = m_current[m_level];
        if (!parent)
            Abandon(Heading1Message);
        CNHLItem* item = nonhourly::ReadNHLItem(file);
        item->m_pParent = parent;
        parent->m_children.Add(item);
    }

    [[noreturn]] static void Abandon(const char* message)
    {
        AfxMessageBox(message);
        throw Abandoned{};
    }

    CNHLDat& m_dat;
    // For each level, this array holds where the next heading of that level is added, and
    // m_current holds the heading of that level read last (null until one is).
    CObArray* m_parentLists[HeadingLevels] = {};
    CNHLCategory* m_current[HeadingLevels] = {};
    int m_level = 0;
};

// Reads one list file; FALSE when it failed or was refused.
BOOL ReadListFile(CNHLDat& dat, const CString& fileName, BOOL report)
{
    CTextRecordFile file;
    try {
        // Any exception after this point leaves the headings, entries and key lists already added
        // in the catalogue.
        file.OpenOrThrow(fileName, CTextRecordFile::modeLoad);
        ListReader(dat).Read(file);
        file.Close();
        return TRUE;
    } catch (Abandoned) {
    } catch (CZRException* e) {
        if (report)
            lumira::ReportZRException(e);
        e->Delete();
    } catch (CFileException* e) {
        // A file exception fails the file without any message, even when report is set.
        e->Delete();
    } catch (CException* e) {
        if (report)
            AfxMessageBox("Unexpected error Data");
        e->Delete();
    }
    file.Abort();
    return FALSE;
}

CString FileMessage(const char* format, const char* path, int line = 0)
{
    CString message;
    message.Format(format, path, line);
    return message;
}

} // namespace

// ---- Classes ------------------------------------------------------------------

CNHLItem::CNHLItem()
{
    std::memset(m_nValues, 0, sizeof m_nValues);
    m_nValues[7] = 1;
}

CString CNHLItem::GetFullName(CString componentName, const char* keyEntryName) const
{
    // The name is built from the entry outward. With entry Cooling under keyed heading Zone under
    // Loads, component Z1 and key entry Peak, it grows to Cooling - Peak, then Zone - Z1 - Cooling
    // - Peak, then Loads - Zone - Z1 - Cooling - Peak.
    CString name = m_strName;
    if (keyEntryName && *keyEntryName)
        name += CString(" - ") + keyEntryName;
    for (const CNHLCategory* heading = m_pParent; heading; heading = heading->m_pParent) {
        if (heading->IsKeyed())
            name = componentName + " - " + name;
        name = heading->m_strName + " - " + name;
    }
    return name;
}

CNHLCategory::~CNHLCategory()
{
    DeleteObjects(m_children);
}

CKeyList::~CKeyList()
{
    DeleteObjects(m_items);
}

CKeyListArray::~CKeyListArray()
{
    // This goes through the deleting RemoveAll, so each key list and its items are freed.
    RemoveAll();
}

void CKeyListArray::RemoveAll()
{
    DeleteObjects(*this);
}

CKeyList* CKeyListArray::FindKeyList(int16_t number) const
{
    for (int i = 0; i < GetSize(); ++i) {
        auto* list = static_cast<CKeyList*>(GetAt(i));
        if (list->m_nNumber == number)
            return list;
    }
    return nullptr;
}

CNHLDat::~CNHLDat()
{
    // The application deletes the categories at its exit; any left when the
    // catalogue itself goes are deleted here so that none is lost.
    DeleteCategories();
}

void CNHLDat::DeleteCategories()
{
    DeleteObjects(m_categories);
}

CKeyObject::~CKeyObject()
{
    DeleteObjects(m_names);
}

void DeleteObjects(CObArray& list)
{
    for (int i = 0; i < list.GetSize(); ++i)
        delete list[i];
    // The call is qualified so that, for a CKeyListArray, the array is emptied without its
    // deleting RemoveAll running again.
    list.CObArray::RemoveAll();
}

// ---- Readers ------------------------------------------------------------------

namespace nonhourly {

int16_t ReadListKeyword(CTextRecordFile& file)
{
    CString token = file.ReadToken();
    for (int16_t code = 0; code < static_cast<int16_t>(std::size(ListKeywords)); ++code) {
        if (std::strcmp(token, ListKeywords[code]) == 0)
            return code;
    }
    file.ThrowError(lumira::zrInvalidHeading, token);
}

CNHLItem* ReadNHLItem(CTextRecordFile& file)
{
    auto* item = new CNHLItem;
    try {
        item->m_strName = file.ReadString();
        item->m_strText = file.ReadString();
        for (int16_t& value : item->m_nValues)
            value = ReadShort(file);
    } catch (...) {
        delete item;
        throw;
    }
    return item;
}

CKeyList* ReadKeyList(CTextRecordFile& file)
{
    auto* list = new CKeyList;
    try {
        list->m_nNumber = ReadShort(file);
        list->m_strName = file.ReadString();
        list->m_nCount = ReadShort(file);
        for (int16_t i = 0; i < list->m_nCount; ++i) {
            auto* entry = new CKeyListItem;
            // Each entry joins the list before its fields are read, so deleting the list also
            // frees a half-read entry; a negative count reads no entries.
            list->m_items.Add(entry);
            entry->m_strLabel = file.ReadString();
            entry->m_strValueText = file.ReadString();
            entry->m_nNumber = ReadShort(file);
        }
    } catch (...) {
        delete list;
        throw;
    }
    return list;
}

} // namespace nonhourly

// ---- Catalogues and key files ---------------------------------------------------

BOOL LoadNonHourlyLists(BOOL report)
{
    static const struct {
        const char* extension;
        const char* key;
    } kinds[] = {
        {"*.LRP", "loadsNonHourlyFile"},
        {"*.SRP", "systemsNonHourlyFile"},
        {"*.ERP", "economicsNonHourlyFile"},
    };
    BOOL result = TRUE;
    for (const auto& kind : kinds) {
        // The pattern's last dot finds the catalogue, so "*.LRP" gives the loads catalogue.
        CNHLDat* dat = GetNHLDatByExtension(kind.extension);
        CString fileName = GetReviewIniString("files", kind.key, "");
        // Only the categories are cleared before the new read; key lists read now are appended to
        // those already held.
        dat->DeleteCategories();
        // A failing file clears the result but does not stop the loop.
        if (!ReadListFile(*dat, fileName, report))
            result = FALSE;
    }
    return result;
}

void DeleteNonHourlyLists()
{
    for (CNHLDat* dat : {&LoadsNHLDat, &SystemsNHLDat, &EconomicsNHLDat}) {
        dat->DeleteCategories();
        dat->m_keyLists.RemoveAll();
    }
}

CNHLDat* GetNHLDatByExtension(const char* path)
{
    if (!path)
        return nullptr;
    // Only the last dot counts: "a.lrp.bak" has ".bak" and gives null.
    const char* dot = std::strrchr(path, '.');
    if (!dot)
        return nullptr;
    CString extension(dot);
    if (extension.CompareNoCase(".LRP") == 0)
        return &LoadsNHLDat;
    if (extension.CompareNoCase(".SRP") == 0)
        return &SystemsNHLDat;
    if (extension.CompareNoCase(".ERP") == 0)
        return &EconomicsNHLDat;
    return nullptr;
}

void SetSeriesFromItem(SeriesSpec& series, const CNHLItem& item)
{
    for (int n = 1; n <= NHLItemValueCount; ++n)
        if (const int16_t* field = SeriesField(series, n))
            *const_cast<int16_t*>(field) = item.Value(n); // a field of `series`, which is ours to change
}

CNHLItem* FindNHLItem(const CObArray* categories, const SeriesSpec* series)
{
    // A negative report number never matches, so no search is made.
    if (!categories || !series || series->reportNumber < 0)
        return nullptr;
    return FindInChildren(*categories, *series);
}

void ReadKeyObjects(CTextRecordFile& file, CObArray& list)
{
    // Any keyword but END starts an object; the code is not checked to be KEYOBJ.
    while (nonhourly::ReadListKeyword(file) != nonhourly::kwEnd) {
        auto* object = new CKeyObject;
        try {
            object->m_nNumber = ReadShort(file);
            object->m_strKeyText = file.ReadString();
            object->m_strKeyText.MakeLower();
            int16_t count = ReadShort(file);
            for (int16_t i = 0; i < count; ++i) {
                auto* name = new CKeyObjectName;
                object->m_names.Add(name);
                name->m_nKeyNumber = object->m_nNumber;
                name->m_strName = file.ReadString();
            }
        } catch (...) {
            delete object;
            throw;
        }
        // The object is appended only once it is fully read; one that fails is deleted and leaves
        // the list unchanged.
        list.Add(object);
    }
}

BOOL ReadKeyFile(const char* path, CObArray& list)
{
    CTextRecordFile file;
    CFileException openError;
    if (!file.Open(path, CTextRecordFile::modeLoad, &openError)) {
        AfxMessageBox(FileMessage("The key file %s cannot be opened.", path), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Objects gather here first, so the caller's list gets nothing from a file that fails part
    // way.
    CObArray read;
    CString message;
    try {
        ReadKeyObjects(file, read);
        file.Close();
        for (int i = 0; i < read.GetSize(); ++i)
            list.Add(read[i]);
        return TRUE;
    } catch (CZRException* e) {
        // The line count at the fault names the line that did not parse.
        message = FileMessage("The key file %s cannot be read: line %d is not a key entry.", path,
                              file.GetLineCount());
        e->Delete();
    } catch (CFileException* e) {
        message = FileMessage("The key file %s cannot be read: it ends before its END.", path);
        e->Delete();
    } catch (CException* e) {
        message = FileMessage("The key file %s cannot be read.", path);
        e->Delete();
    }
    file.Abort();
    DeleteObjects(read);
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    return FALSE;
}
