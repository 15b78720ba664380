#include "stringtables.h"

#include "cache.h"
#include "fieldreaders.h"
#include "modulename.h"
#include "panorix/panorix.h"
#include "pxexception.h"
#include "serialize.h"
#include "textrecordfile.h"

#include <memory>

IMPLEMENT_SERIAL(CStringData, CObject, 1)
IMPLEMENT_SERIAL(CBitmapData, CObject, 1)
IMPLEMENT_SERIAL(CMetafileData, CObject, 1)
IMPLEMENT_SERIAL(CStringDataArray, CObject, 1)
IMPLEMENT_SERIAL(CBitmapDataArray, CObject, 1)
IMPLEMENT_SERIAL(CMetafileDataArray, CObject, 1)

CStringData::~CStringData() = default;
CBitmapData::~CBitmapData() = default;
CMetafileData::~CMetafileData() = default;

void CStringData::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    panorix::Exchange(ar, m_nID, m_strText);
}

void CBitmapData::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    panorix::Exchange(ar, m_lID, m_strFileName);
}

void CMetafileData::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    panorix::Exchange(ar, m_lID, m_strFileName);
}

namespace panorix {

namespace {

struct TableKeys {
    const char* textKey;
    const char* cacheKey;
    const char* unexpectedError;
};

constexpr TableKeys StringKeys{"stringfile", "stringbinfile", "Unexpected error Reading String Data"};
constexpr TableKeys BitmapKeys{"bitmapfile", "bitmapbinfile", "Unexpected error Reading Bitmap Data"};
constexpr TableKeys MetafileKeys{"metafilefile", "metafilebinfile", "Unexpected error Reading Metafile Data"};

void SetEntry(CStringData& entry, int32_t id, const CString& text)
{
    entry.m_nID = static_cast<uint16_t>(id);
    entry.m_strText = text;
}

template <class Entry> void SetEntry(Entry& entry, int32_t id, const CString& fileName)
{
    entry.m_lID = id;
    entry.m_strFileName = fileName;
}

// Records of an id and a quoted text up to the first field that is not a
// number, which ends the file (by convention "END"). A file that ends before
// it is incomplete.
template <class Table, class Entry> void ReadRecords(CTextRecordFile& file, Table& table)
{
    for (;;) {
        int32_t id = 0;
        try {
            id = file.ReadInteger();
        } catch (CPXException* e) {
            if (e->GetErrorCode() != 12)
                throw;
            e->Delete();
            return;
        }
        CString text;
        file.ReadString(text);
        auto entry = std::make_unique<Entry>();
        SetEntry(*entry, id, text);
        table.Add(entry.release());
    }
}

template <class Table, class Entry> BOOL ReadTextFile(Table& table, const TableKeys& keys, BOOL showErrors)
{
    CTextRecordFile file;
    try {
        CString path = GetSettingPath("panorixPath", keys.textKey);
        OpenForReading(file, path);
        ReadRecords<Table, Entry>(file, table);
        file.Close();
    } catch (CException* e) {
        file.Abort();
        return HandleReaderException(e, showErrors, keys.unexpectedError,
                                     UnexpectedErrorBox::WhenShowingErrors);
    }
    // The table is complete whether or not its cache can be written: a
    // missing cache only means the text is read again next time.
    try {
        WriteTableCache(&table, keys.cacheKey, {PanorixFile(keys.textKey)});
    } catch (CException* e) {
        e->Delete();
    }
    return TRUE;
}

template <class Table, class Entry> BOOL ReadTable(Table*& global, const TableKeys& keys, BOOL showErrors)
{
    delete global;
    global = new Table;
    Table* table = global;
    return LoadTableOrText(table, keys.cacheKey, {PanorixFile(keys.textKey)}, [table, &keys, showErrors] {
        return ReadTextFile<Table, Entry>(*table, keys, showErrors);
    });
}

template <class Table> const CString* FindFileName(const Table* table, int32_t id)
{
    if (!table)
        return nullptr;
    for (int i = 0; i < table->GetSize(); ++i) {
        if (table->GetAt(i)->m_lID == id)
            return &table->GetAt(i)->m_strFileName;
    }
    return nullptr;
}

} // namespace

StringTables& TextTables()
{
    static StringTables tables;
    return tables;
}

void DeleteTextTables()
{
    StringTables& tables = TextTables();
    delete tables.strings;
    delete tables.bitmaps;
    delete tables.metafiles;
    tables = StringTables{};
}

BOOL ReadStringTable(BOOL showErrors)
{
    return ReadTable<CStringDataArray, CStringData>(TextTables().strings, StringKeys, showErrors);
}

BOOL ReadBitmapTable(BOOL showErrors)
{
    return ReadTable<CBitmapDataArray, CBitmapData>(TextTables().bitmaps, BitmapKeys, showErrors);
}

BOOL ReadMetafileTable(BOOL showErrors)
{
    return ReadTable<CMetafileDataArray, CMetafileData>(TextTables().metafiles, MetafileKeys, showErrors);
}

} // namespace panorix

BOOL PXREADSTRINGDATAARRAY(int16_t showErrors)
{
    return win::CallExport(panorix::ModuleName, __func__, BOOL{FALSE},
                           [showErrors] { return panorix::ReadStringTable(showErrors); });
}

BOOL PXREADBITMAPDATAARRAY(int16_t showErrors)
{
    return win::CallExport(panorix::ModuleName, __func__, BOOL{FALSE},
                           [showErrors] { return panorix::ReadBitmapTable(showErrors); });
}

BOOL PXREADMETAFILEDATAARRAY(int16_t showErrors)
{
    return win::CallExport(panorix::ModuleName, __func__, BOOL{FALSE},
                           [showErrors] { return panorix::ReadMetafileTable(showErrors); });
}

// The search stops at the first greater id: the file lists its ids in
// ascending order, compared unsigned.
const char* PXGETSTRING(int16_t id)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> const char* {
        const CStringDataArray* table = panorix::TextTables().strings;
        if (!table)
            return nullptr;
        auto wanted = static_cast<uint16_t>(id);
        for (int i = 0; i < table->GetSize(); ++i) {
            const CStringData* entry = table->GetAt(i);
            if (entry->m_nID == wanted)
                return entry->m_strText;
            if (entry->m_nID > wanted)
                return nullptr;
        }
        return nullptr;
    });
}

const CString* PXGETBITMAP(int32_t id)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> const CString* {
        return panorix::FindFileName(panorix::TextTables().bitmaps, id);
    });
}

const CString* PXGETMETAFILE(int32_t id)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> const CString* {
        return panorix::FindFileName(panorix::TextTables().metafiles, id);
    });
}
