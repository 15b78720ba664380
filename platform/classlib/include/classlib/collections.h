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

struct __POSITION;
using POSITION = __POSITION*;

// A doubly linked list of object pointers; it owns none of the objects. A
// POSITION stays valid until its element is removed.
class PLATFORM_API CObList : public CObject {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(int blockSize = 10);
    ~CObList() override;

    int GetCount() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    CObject*& GetHead();
    CObject* GetHead() const;
    CObject*& GetTail();
    CObject* GetTail() const;
    CObject* RemoveHead();
    CObject* RemoveTail();
    POSITION AddHead(CObject* object);
    POSITION AddTail(CObject* object);
    void AddHead(CObList* list);
    void AddTail(CObList* list);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    // The element at the position; the position moves to the next (previous)
    // one, null past the end.
    CObject*& GetNext(POSITION& position);
    CObject* GetNext(POSITION& position) const;
    CObject*& GetPrev(POSITION& position);
    CObject* GetPrev(POSITION& position) const;
    CObject*& GetAt(POSITION position);
    CObject* GetAt(POSITION position) const;
    void SetAt(POSITION position, CObject* object);
    void RemoveAt(POSITION position);
    POSITION InsertBefore(POSITION position, CObject* object);
    POSITION InsertAfter(POSITION position, CObject* object);

    POSITION Find(CObject* object, POSITION startAfter = nullptr) const;
    POSITION FindIndex(int index) const;

    // A 16-bit count, then each object through its pointer.
    void Serialize(CArchive& ar) override;

private:
    struct Node;
    static Node* NodeOf(POSITION position) { return reinterpret_cast<Node*>(position); }
    static POSITION PositionOf(Node* node) { return reinterpret_cast<POSITION>(node); }

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};
