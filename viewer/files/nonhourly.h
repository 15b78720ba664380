// The non-hourly report catalogues: one per kind of non-hourly results file
// (loads, systems, economics), read at start-up from the list files that
// LUMIRA.INI names, each a tree of headings over entries whose 13 integers
// identify a report to the results library; the key lists a catalogue
// carries; and the key objects of a key file (*.NHK), which list the
// components of each type by key number.
//
// Key numbers: 0 is no key, below 2000 a key list of the catalogue, 2000 and
// above a key object of the key file beside the browsed results file.
#pragma once

#include "classlib.h"
#include "hourlux/hourlux.h"
#include "typedarrays.h"

#include <cstdint>

namespace lumira {
class CTextRecordFile;
}

// The first key number that names a key object of a key file.
inline constexpr int16_t FirstKeyObjectNumber = 2000;
// The integers of a catalogue entry.
inline constexpr int NHLItemValueCount = 13;

class CNHLCategory;

// One entry of a catalogue (ITEM line).
class CNHLItem : public CObject {
    DECLARE_DYNAMIC(CNHLItem)
public:
    CNHLItem();

    // The name a series made from the entry is shown under: the headings'
    // names from the top, a keyed heading followed by the component's name,
    // then the entry's name and, when given, the key entry's name, joined by
    // " - ".
    CString GetFullName(CString componentName, const char* keyEntryName) const;
    // The entry's integer n (1 to 13).
    int16_t Value(int n) const { return m_nValues[n - 1]; }

    CString m_strName;
    CString m_strText;
    int16_t m_nValues[NHLItemValueCount];
    CNHLCategory* m_pParent = nullptr;
};

// One heading (HEADING1 to HEADING6 line); owns its children, headings and
// entries in file order.
class CNHLCategory : public CObject {
    DECLARE_DYNAMIC(CNHLCategory)
public:
    ~CNHLCategory() override;

    // A heading with exactly one integer offers the choices of that key.
    bool IsKeyed() const { return m_keys.GetSize() == 1; }
    int16_t KeyNumber() const { return IsKeyed() ? m_keys[0] : int16_t(0); }

    CString m_strName;
    CIntArray m_keys;
    CObArray m_children;
    CNHLCategory* m_pParent = nullptr;
};

// One choice of a key list.
class CKeyListItem : public CObject {
    DECLARE_DYNAMIC(CKeyListItem)
public:
    CString m_strLabel;
    CString m_strValueText;
    int16_t m_nNumber = 0;
};

// A fixed list of choices (KEYLIST line); owns its items.
class CKeyList : public CObject {
    DECLARE_DYNAMIC(CKeyList)
public:
    ~CKeyList() override;

    int16_t m_nNumber = 0;
    CString m_strName;
    int16_t m_nCount = 0;
    CObArray m_items;
};

// The key lists of a catalogue; owned.
class CKeyListArray : public CObArray {
    DECLARE_DYNAMIC(CKeyListArray)
public:
    ~CKeyListArray() override;
    // Deletes every key list.
    void RemoveAll();
    // The first key list with the number, or null.
    CKeyList* FindKeyList(int16_t number) const;
};

// One catalogue: its key lists and its HEADING1 categories in file order.
class CNHLDat : public CObject {
    DECLARE_DYNAMIC(CNHLDat)
public:
    ~CNHLDat() override;
    // Deletes the categories and empties the array; the key lists stay.
    void DeleteCategories();

    CKeyListArray m_keyLists;
    CObArray m_categories;
};

// A component's name under its key object.
class CKeyObjectName : public CObject {
    DECLARE_DYNAMIC(CKeyObjectName)
public:
    CString m_strName;
    int16_t m_nKeyNumber = 0;
};

// One KEYOBJ entry of a key file: the components of one type; owns its
// names.
class CKeyObject : public CObject {
    DECLARE_DYNAMIC(CKeyObject)
public:
    ~CKeyObject() override;

    int16_t m_nNumber = 0;
    // Lower case; names the component type in messages.
    CString m_strKeyText;
    CObArray m_names;
};

// Reads the three list files into the three catalogues; nonzero when all
// three were read without error. A file that fails leaves what was read of
// it and the next one is read; the structure messages are always shown, the
// reader's faults and unexpected errors only when `report` is set.
BOOL LoadNonHourlyLists(BOOL report);
// Deletes every entry of the three catalogues: their categories and key
// lists.
void DeleteNonHourlyLists();
// The catalogue of the kind the path's extension names (".LRP", ".SRP",
// ".ERP", without regard to case), or null.
CNHLDat* GetNHLDatByExtension(const char* path);
// The catalogue entry a series was made from (integers 1 to 8 and 10 to 13
// equal), depth first in file order; null for a series with a negative
// report number or when none matches.
CNHLItem* FindNHLItem(const CObArray* categories, const SeriesSpec* series);
// Puts the entry's integers into the series' fields (the 9th is not carried).
void SetSeriesFromItem(SeriesSpec& series, const CNHLItem& item);
// Appends the key file's KEYOBJ entries to the list, up to END.
void ReadKeyObjects(lumira::CTextRecordFile& file, CObArray& list);
// Reads the key file at `path` into the list; on any failure (the file
// cannot be opened, a broken line, no END) one message naming the file,
// nothing kept in the list, FALSE.
BOOL ReadKeyFile(const char* path, CObArray& list);
// Deletes the objects of the list and empties it.
void DeleteObjects(CObArray& list);

// The list-file readers of the loader.
namespace nonhourly {
// Keyword codes.
enum ListKeyword : int16_t {
    kwEnd = 0,
    kwHeading1 = 1,
    kwHeading6 = 6,
    kwItem = 7,
    kwKeyList = 8,
    kwKeyObject = 9,
    kwKeyItem = 10,
};
// The code of the next token; an unknown keyword (compared with case)
// raises the reader's "Invalid Control Heading".
int16_t ReadListKeyword(lumira::CTextRecordFile& file);
CNHLItem* ReadNHLItem(lumira::CTextRecordFile& file);
CKeyList* ReadKeyList(lumira::CTextRecordFile& file);
} // namespace nonhourly
