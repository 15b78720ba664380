// Growable arrays of plain values: int16, int32, float, double and character
// pointers. One design for all five; they differ in element type and in what
// they write to an archive. An array holds at most what fits a 64 KB block,
// and indexes and counts are the caller's duty.
#pragma once

#include "classlib.h"

#include <cstdint>

namespace common {

// The storage and growth rules shared by the five arrays.
template <class T> class TypedArrayStorage {
public:
    TypedArrayStorage() = default;
    ~TypedArrayStorage() { delete[] m_pData; }
    TypedArrayStorage(const TypedArrayStorage&) = delete;
    TypedArrayStorage& operator=(const TypedArrayStorage&) = delete;

    int16_t GetSize() const { return m_nSize; }
    int16_t GetUpperBound() const { return static_cast<int16_t>(m_nSize - 1); }
    int16_t GetAllocated() const { return m_nMaxSize; }
    int16_t GetGrowBy() const { return m_nGrowBy; }

    T GetAt(int16_t index) const { return m_pData[index]; }
    void SetAt(int16_t index, T value) { m_pData[index] = value; }
    T& ElementAt(int16_t index) { return m_pData[index]; }
    T operator[](int16_t index) const { return m_pData[index]; }
    T& operator[](int16_t index) { return m_pData[index]; }
    const T* GetData() const { return m_pData; }
    T* GetData() { return m_pData; }

    int16_t Add(T value)
    {
        int16_t index = m_nSize;
        SetAtGrow(index, value);
        return index;
    }
    void RemoveAll() { SetSize(0); }

    void SetSize(int16_t newSize, int16_t growBy = -1)
    {
        if (growBy != -1)
            m_nGrowBy = growBy;
        if (newSize <= 0) {
            delete[] m_pData;
            m_pData = nullptr;
            m_nSize = m_nMaxSize = 0;
        } else if (!m_pData) {
            m_pData = Allocate(newSize);
            m_nSize = m_nMaxSize = newSize;
        } else if (newSize <= m_nMaxSize) {
            if (newSize > m_nSize)
                ZeroFill(m_nSize, newSize);
            m_nSize = newSize;
        } else {
            int allocate = m_nMaxSize + m_nGrowBy;
            if (newSize >= allocate)
                allocate = newSize;
            T* data = Allocate(static_cast<int16_t>(allocate));
            std::copy(m_pData, m_pData + m_nSize, data);
            delete[] m_pData;
            m_pData = data;
            m_nMaxSize = static_cast<int16_t>(allocate);
            m_nSize = newSize;
        }
    }

    void FreeExtra()
    {
        if (m_nMaxSize == m_nSize)
            return;
        T* data = m_nSize ? Allocate(m_nSize) : nullptr;
        std::copy(m_pData, m_pData + m_nSize, data);
        delete[] m_pData;
        m_pData = data;
        m_nMaxSize = m_nSize;
    }

    void SetAtGrow(int16_t index, T value)
    {
        if (index >= m_nSize)
            SetSize(static_cast<int16_t>(index + 1));
        m_pData[index] = value;
    }

    void InsertAt(int16_t index, T value, int16_t count = 1)
    {
        if (index < m_nSize) {
            int16_t oldSize = m_nSize;
            SetSize(static_cast<int16_t>(m_nSize + count));
            std::copy_backward(m_pData + index, m_pData + oldSize, m_pData + oldSize + count);
            ZeroFill(index, static_cast<int16_t>(index + count));
        } else {
            SetSize(static_cast<int16_t>(index + count));
        }
        std::fill(m_pData + index, m_pData + index + count, value);
    }

    void RemoveAt(int16_t index, int16_t count = 1)
    {
        if (index + count != m_nSize)
            std::copy(m_pData + index + count, m_pData + m_nSize, m_pData + index);
        m_nSize = static_cast<int16_t>(m_nSize - count);
    }

    int16_t InsertArrayAt(int16_t index, const TypedArrayStorage& other)
    {
        int16_t count = other.m_nSize;
        if (count <= 0)
            return count;
        InsertAt(index, other.m_pData[0], count);
        std::copy(other.m_pData, other.m_pData + count, m_pData + index);
        return count;
    }

protected:
    int16_t FindValue(T value, int16_t limit) const
    {
        for (int16_t i = 0; i < limit; ++i) {
            if (m_pData[i] == value)
                return i;
        }
        return -1;
    }

    // Stores the count and the elements in the width of E.
    template <class E> void SerializeElements(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar << static_cast<WORD>(m_nSize);
            for (int16_t i = 0; i < m_nSize; ++i)
                ar << static_cast<E>(m_pData[i]);
        } else {
            WORD count = 0;
            ar >> count;
            SetSize(static_cast<int16_t>(count));
            for (int16_t i = 0; i < m_nSize; ++i) {
                E element{};
                ar >> element;
                m_pData[i] = static_cast<T>(element);
            }
        }
    }

private:
    static T* Allocate(int16_t count)
    {
        try {
            return new T[static_cast<size_t>(count)]();
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
    }
    void ZeroFill(int16_t from, int16_t to) { std::fill(m_pData + from, m_pData + to, T{}); }

    T* m_pData = nullptr;
    int16_t m_nSize = 0;
    int16_t m_nMaxSize = 0;
    int16_t m_nGrowBy = 0;
};

} // namespace common

class PLATFORM_API CIntArray : public CObject, public common::TypedArrayStorage<int16_t> {
    DECLARE_SERIAL(CIntArray)
public:
    ~CIntArray() override;
    void Serialize(CArchive& ar) override;
    bool Contains(int16_t value) const { return FindValue(value, GetSize()) >= 0; }
    int16_t Find(int16_t value) const { return FindValue(value, GetSize()); }
};

class PLATFORM_API CLongArray : public CObject, public common::TypedArrayStorage<int32_t> {
    DECLARE_SERIAL(CLongArray)
public:
    ~CLongArray() override;
    void Serialize(CArchive& ar) override;
    // Looks at the first count elements only; a negative count means all.
    bool Contains(int32_t value, int16_t count = -1) const
    {
        return FindValue(value, count < 0 || count > GetSize() ? GetSize() : count) >= 0;
    }
    int16_t Find(int32_t value) const { return FindValue(value, GetSize()); }
};

class PLATFORM_API CFloatArray : public CObject, public common::TypedArrayStorage<float> {
    DECLARE_SERIAL(CFloatArray)
public:
    ~CFloatArray() override;
    void Serialize(CArchive& ar) override;
};

class PLATFORM_API CDoubleArray : public CObject, public common::TypedArrayStorage<double> {
    DECLARE_SERIAL(CDoubleArray)
public:
    ~CDoubleArray() override;
    void Serialize(CArchive& ar) override;
};

// Holds pointers to strings it does not own; it writes nothing to an archive.
class PLATFORM_API CCharPtrArray : public CObject, public common::TypedArrayStorage<char*> {
    DECLARE_SERIAL(CCharPtrArray)
public:
    ~CCharPtrArray() override;
    void Serialize(CArchive& ar) override;
};
