// The catalogue of the component libraries: every library file named in
// PANORIX.INI with its entries, and per component type the categories its
// entries are filed under. The editor reads the members in place.
#pragma once

#include "panorix/pxarray.h"
#include "typedarrays.h"

// One entry of a library: a component under its U-name.
class PANORIX_API CVYNLibEntry : public CObject {
    DECLARE_SERIAL(CVYNLibEntry)
public:
    ~CVYNLibEntry() override;
    void Serialize(CArchive& ar) override;

    int16_t m_nCommand = 0;  // command index of the component type
    int16_t m_nCategory = 0; // position in the type's category set; 0 "(uncategorized)"
    int32_t m_lLine = 0;     // 1-based line of the entry's header in its file
    int32_t m_lSymbolType = 0;
    CString m_strUName;
    CString m_strDescription1;
    CString m_strDescription2;
};

PANORIX_ELEMENT_ARRAY(CVYNLibEntryArray, CVYNLibEntry)

// One library file; it owns its entries.
class PANORIX_API CVYNLibrary : public CObject {
    DECLARE_SERIAL(CVYNLibrary)
public:
    ~CVYNLibrary() override;
    void Serialize(CArchive& ar) override;
    // Forgets the library's name, types and entries before it is read again.
    void Empty();

    CString m_strFileName; // as PANORIX.INI names it, relative to qenzPath
    DWORD m_time = 0;      // the file's modification time and size when catalogued
    int32_t m_lSize = 0;
    int16_t m_bEnglish = 0;
    CString m_strName;
    CIntArray m_commandTypes; // every type with an entry, in order of first appearance
    CVYNLibEntryArray m_entries;
};

// The libraries, position 0 catalogued first; it owns them.
class PANORIX_API CVYNLibraryArray : public CObject, public panorix::ElementArray<CVYNLibrary> {
    DECLARE_SERIAL(CVYNLibraryArray)
public:
    ~CVYNLibraryArray() override;
    void Serialize(CArchive& ar) override;
    // Takes the library out of the list without deleting it.
    void RemoveAt(int index) { m_array.RemoveAt(index); }

    DWORD m_keywordTime = 0; // the keyword-definition file when the catalogue was built
    int32_t m_lKeywordSize = 0;
};

class PANORIX_API CVYNComLibCategory : public CObject {
    DECLARE_SERIAL(CVYNComLibCategory)
public:
    ~CVYNComLibCategory() override;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int16_t m_bSymbol = 0; // the category is a symbol of the VYN language
    int16_t m_nSymbolIndex = 0;
    int16_t m_nSymbolType = 0;
};

// The categories of one component type; position 0 is "(uncategorized)".
// It owns its categories.
class PANORIX_API CVYNComLibCatArray : public CObject, public panorix::ElementArray<CVYNComLibCategory> {
    DECLARE_SERIAL(CVYNComLibCatArray)
public:
    ~CVYNComLibCatArray() override;
    void Serialize(CArchive& ar) override;

    int16_t m_nCommand = 0;
};

// At most one category set per component type; it owns them.
class PANORIX_API CVYNLibCatArray : public CObject, public panorix::ElementArray<CVYNComLibCatArray> {
    DECLARE_SERIAL(CVYNLibCatArray)
public:
    ~CVYNLibCatArray() override;
    void Serialize(CArchive& ar) override;
    CVYNComLibCatArray* FindCommand(int16_t command) const;
};
