// The class library's collections: arrays of object pointers and of strings.
// Indexes are the caller's duty, as in the system's library: GetAt and the
// subscript do not check them.
#pragma once

#include "classlib/archive.h"
#include "classlib/object.h"

#include <vector>

namespace classlib {

// The growable-array behaviour both arrays share.
template <class T> class ArrayStorage {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetUpperBound() const { return GetSize() - 1; }
    void SetSize(int newSize, int growBy = -1)
    {
        if (growBy >= 0)
            m_growBy = growBy;
        m_items.resize(static_cast<size_t>(newSize > 0 ? newSize : 0));
    }
    void FreeExtra() { m_items.shrink_to_fit(); }
    void RemoveAll() { m_items.clear(); }

    const T& GetAt(int index) const { return m_items[static_cast<size_t>(index)]; }
    void SetAt(int index, const T& item) { m_items[static_cast<size_t>(index)] = item; }
    T& ElementAt(int index) { return m_items[static_cast<size_t>(index)]; }
    const T& operator[](int index) const { return GetAt(index); }
    T& operator[](int index) { return ElementAt(index); }

    void SetAtGrow(int index, const T& item)
    {
        if (index >= GetSize())
            SetSize(index + 1);
        SetAt(index, item);
    }
    int Add(const T& item)
    {
        m_items.push_back(item);
        return GetUpperBound();
    }
    void InsertAt(int index, const T& item, int count = 1)
    {
        if (index > GetSize())
            SetSize(index);
        m_items.insert(m_items.begin() + index, static_cast<size_t>(count), item);
    }
    void RemoveAt(int index, int count = 1)
    {
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

protected:
    std::vector<T> m_items;
    int m_growBy = 0;
};

} // namespace classlib

// An array of object pointers; it owns none of the objects.
class PLATFORM_API CObArray : public CObject, public classlib::ArrayStorage<CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    CObArray() = default;
    ~CObArray() override;
    // A 16-bit count, then each object through its pointer.
    void Serialize(CArchive& ar) override;
};

class PLATFORM_API CStringArray : public CObject, public classlib::ArrayStorage<CString> {
    DECLARE_SERIAL(CStringArray)
public:
    CStringArray() = default;
    ~CStringArray() override;
    // A 16-bit count, then each string.
    void Serialize(CArchive& ar) override;
};
