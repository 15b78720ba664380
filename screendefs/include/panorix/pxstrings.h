// The string, bitmap and metafile tables: numbers mapped to texts and file
// names, in file order. Each array owns its entries.
#pragma once

#include "panorix/pxarray.h"

class PANORIX_API CStringData : public CObject {
    DECLARE_SERIAL(CStringData)
public:
    ~CStringData() override;
    void Serialize(CArchive& ar) override;

    uint16_t m_nID = 0;
    CString m_strText;
};

class PANORIX_API CBitmapData : public CObject {
    DECLARE_SERIAL(CBitmapData)
public:
    ~CBitmapData() override;
    void Serialize(CArchive& ar) override;

    int32_t m_lID = 0;
    CString m_strFileName;
};

class PANORIX_API CMetafileData : public CObject {
    DECLARE_SERIAL(CMetafileData)
public:
    ~CMetafileData() override;
    void Serialize(CArchive& ar) override;

    int32_t m_lID = 0;
    CString m_strFileName;
};

// An array class that owns its entries, serial like them.
#define PANORIX_OWNING_ARRAY(ArrayName, ElementName)                                                         \
    class PANORIX_API ArrayName : public CObject, public panorix::ElementArray<ElementName> {                \
        DECLARE_SERIAL(ArrayName)                                                                            \
    public:                                                                                                  \
        ~ArrayName() override { DeleteAll(); }                                                               \
        void Serialize(CArchive& ar) override                                                                \
        {                                                                                                    \
            CObject::Serialize(ar);                                                                          \
            SerializeElements(ar);                                                                           \
        }                                                                                                    \
    };

PANORIX_OWNING_ARRAY(CStringDataArray, CStringData)
PANORIX_OWNING_ARRAY(CBitmapDataArray, CBitmapData)
PANORIX_OWNING_ARRAY(CMetafileDataArray, CMetafileData)
