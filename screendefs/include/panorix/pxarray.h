// What every array of definition objects shares: one pointer array of its
// elements in file order, which it does not own (the owner calls DeleteAll
// first), and the cache form: a 16-bit count, then each element in its own
// layout without a class tag.
#pragma once

#include "classlib.h"

#include <cstdint>
#include <memory>

#define PANORIX_API __attribute__((visibility("default")))

namespace panorix {

template <class T> class ElementArray {
public:
    int Add(T* element) { return m_array.Add(element); }
    T* GetAt(int index) const { return static_cast<T*>(m_array.GetAt(index)); }
    int GetSize() const { return m_array.GetSize(); }
    void RemoveAll() { m_array.RemoveAll(); }
    void DeleteAll()
    {
        for (int i = 0; i < m_array.GetSize(); ++i)
            delete static_cast<T*>(m_array.GetAt(i));
        m_array.RemoveAll();
    }
    // TRUE when no element holds the id (elements say what holding means).
    BOOL IsIdFree(int16_t id) const
    {
        for (int i = 0; i < GetSize(); ++i) {
            if (GetAt(i) && !GetAt(i)->IsIdFree(id))
                return FALSE;
        }
        return TRUE;
    }

protected:
    void SerializeElements(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar << static_cast<WORD>(GetSize());
            for (int i = 0; i < GetSize(); ++i) {
                if (T* element = GetAt(i)) {
                    element->Serialize(ar);
                } else {
                    T empty;
                    empty.Serialize(ar);
                }
            }
        } else {
            WORD count = 0;
            ar >> count;
            for (WORD i = 0; i < count; ++i) {
                auto element = std::make_unique<T>();
                element->Serialize(ar);
                Add(element.release());
            }
        }
    }

    CObArray m_array;
};

} // namespace panorix

// An array class of definition objects, serial like its elements.
#define PANORIX_ELEMENT_ARRAY(ArrayName, ElementName)                                                        \
    class PANORIX_API ArrayName : public CObject, public panorix::ElementArray<ElementName> {                \
        DECLARE_SERIAL(ArrayName)                                                                            \
    public:                                                                                                  \
        void Serialize(CArchive& ar) override                                                                \
        {                                                                                                    \
            CObject::Serialize(ar);                                                                          \
            SerializeElements(ar);                                                                           \
        }                                                                                                    \
    };
