// The screens' own symbol lists, grouped by symbol type (100 and above), in
// the order each type first occurs in the symbols file.
#pragma once

#include "panorix/pxarray.h"

// The longest symbol name: a quoted string of the symbols file. Names are
// cut to it wherever they are read.
inline constexpr int SymbolNameLength = 130;

class PANORIX_API CPXSymbol : public CObject {
    DECLARE_SERIAL(CPXSymbol)
public:
    ~CPXSymbol() override;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int16_t m_nValue = 0;
};

// The symbols of one type, in file order.
class PANORIX_API CPXSymTypeArray : public CObject {
    DECLARE_SERIAL(CPXSymTypeArray)
public:
    ~CPXSymTypeArray() override;
    // The cache record: the symbol count, then the type, then the symbols.
    void Serialize(CArchive& ar) override;

    int GetSize() const { return m_symbols.GetSize(); }
    CPXSymbol* GetAt(int index) const { return static_cast<CPXSymbol*>(m_symbols.GetAt(index)); }
    int Add(CPXSymbol* symbol) { return m_symbols.Add(symbol); }
    void RemoveAll() { m_symbols.RemoveAll(); }
    void DeleteAll();

    int16_t m_nType = 0;
    CObArray m_symbols;
};

class PANORIX_API CPXSymArray : public CObject {
    DECLARE_SERIAL(CPXSymArray)
public:
    ~CPXSymArray() override;
    void Serialize(CArchive& ar) override;

    int GetSize() const { return m_types.GetSize(); }
    CPXSymTypeArray* GetAt(int index) const { return static_cast<CPXSymTypeArray*>(m_types.GetAt(index)); }
    int Add(CPXSymTypeArray* types) { return m_types.Add(types); }
    void RemoveAll() { m_types.RemoveAll(); }
    void DeleteAll();

    // The first list of that type, or null.
    CPXSymTypeArray* FindSymbolType(int16_t type) const;
    // Files the symbol under its type, starting a list for a new type.
    void AddSymbol(CPXSymbol* symbol, int16_t type);

    CObArray m_types;
};
