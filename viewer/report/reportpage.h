// A report's pages and the arrays that own them and their objects.
#pragma once

#include "classlib.h"
#include "files/reportrecords.h"
#include "report/reportobjects.h"

#include <cstdint>
#include <vector>

// A growable array of owned object pointers; deleting all deletes each
// non-null element.
template <class T> class COwnedPtrArray : public CObject {
public:
    COwnedPtrArray() = default;
    COwnedPtrArray(const COwnedPtrArray&) = delete;
    COwnedPtrArray& operator=(const COwnedPtrArray&) = delete;
    ~COwnedPtrArray() override { DeleteAll(); }

    int GetSize() const { return static_cast<int>(m_items.size()); }
    T* GetAt(int index) const { return m_items[static_cast<size_t>(index)]; }
    T* operator[](int index) const { return GetAt(index); }
    // New elements are null; capacity grows by at least the grow-by.
    void SetSize(int size, int growBy = -1)
    {
        if (growBy >= 0)
            m_growBy = growBy;
        if (static_cast<size_t>(size) > m_items.capacity())
            m_items.reserve(std::max<size_t>(m_items.capacity() + static_cast<size_t>(m_growBy),
                                             static_cast<size_t>(size)));
        m_items.resize(static_cast<size_t>(size), nullptr);
    }
    void FreeExtra() { m_items.shrink_to_fit(); }
    void SetAtGrow(int index, T* item)
    {
        if (index >= GetSize())
            SetSize(index + 1);
        m_items[static_cast<size_t>(index)] = item;
    }
    void InsertAt(int index, T* item, int count = 1)
    {
        if (index > GetSize())
            SetSize(index);
        m_items.insert(m_items.begin() + index, static_cast<size_t>(count), item);
    }
    void InsertAt(int index, const COwnedPtrArray& other)
    {
        if (index > GetSize())
            SetSize(index);
        m_items.insert(m_items.begin() + index, other.m_items.begin(), other.m_items.end());
    }
    // Takes the elements out without deleting them.
    void RemoveAt(int index, int count = 1)
    {
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }
    int Add(T* item)
    {
        SetAtGrow(GetSize(), item);
        return GetSize() - 1;
    }
    void DeleteAll()
    {
        for (T* item : m_items)
            delete item;
        m_items.clear();
    }

private:
    std::vector<T*> m_items;
    int m_growBy = 0;
};

class CLumiraObjectArray : public COwnedPtrArray<CLumiraObject> {};

// What the New Page Layout dialog hands to a new page.
struct PageLayout {
    enum CellKind : int16_t { Graph = 0, Table = 1, Empty = 2 };

    int16_t layout = 0; // 0-11
    std::vector<int16_t> cells;
    int16_t legendShown = 0;
    int16_t legendPosition = 0; // 0 left, 1 right, 2 top, 3 bottom
    CString title1;
    CString title2;
    int16_t duplicationKey = 0;
};

class CLumiraPage : public CObject {
    DECLARE_DYNAMIC(CLumiraPage)
public:
    CLumiraPage();
    explicit CLumiraPage(const PageLayout& layout);
    CLumiraPage(const CLumiraPage&) = delete;
    CLumiraPage& operator=(const CLumiraPage&) = delete;

    // A new page with the titles, legend, duplication fields and a copy of
    // every object (the title templates are not copied).
    CLumiraPage* Duplicate() const;
    // The number of cells of a layout, 0 for an unknown one.
    static int CellCount(int layout);

    void SerializeText(CReportFile& file, int16_t version);

    CLumiraObjectArray m_objects;
    TextItem m_title1{0.5, 0.98};
    TextItem m_title2{0.5, 0.94};
    LegendRecord m_legend{1};
    int16_t m_duplication = 0;
    int16_t m_duplicationKey = 0;
    int16_t m_isDuplicate = 0;
    int16_t m_duplicateCount = 0;
    CString m_title1Template;
    CString m_title2Template;
};

class CLumiraPageArray : public COwnedPtrArray<CLumiraPage> {};
