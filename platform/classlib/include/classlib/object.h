// CObject and runtime classes: the root of the class library's objects, with
// run-time type records, creation by name and serialisation through archives.
#pragma once

#include "classlib/module.h"
#include "win/exports.h"
#include "win/types.h"

class CArchive;
class CObject;

struct PLATFORM_API CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                  // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)(); // null: cannot be created dynamically
    const CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass; // next in its module's list

    CObject* CreateObject() const; // null when the class has no create function
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // The class record of an archive: schema word, name length word, name.
    void Store(CArchive& ar) const;
    // Reads a class record; null when no loaded module knows the class.
    static CRuntimeClass* Load(CArchive& ar, UINT* schema);
    // The class of that name in any loaded module, or null.
    static CRuntimeClass* FromName(const char* className);
};

// Registers a runtime class with the module it is compiled into.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* cls)
    {
        internal::ModuleAnchor& anchor = AfxGetModuleAnchor();
        cls->m_pNextClass = anchor.firstClass;
        anchor.firstClass = cls;
    }
};

class PLATFORM_API CObject {
public:
    virtual ~CObject();
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    virtual BOOL IsSerializable() const;

    BOOL IsKindOf(const CRuntimeClass* cls) const;

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static CRuntimeClass class##class_name;                                                                  \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

// The archive's extraction of a pointer to the class. It is a template so
// that it can be written here, before the archive class is known.
#define DECLARE_SERIAL(class_name)                                                                           \
    DECLARE_DYNCREATE(class_name)                                                                            \
    template <class Archive> friend Archive& operator>>(Archive& ar, class_name*& object)                    \
    {                                                                                                        \
        object = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));                         \
        return ar;                                                                                           \
    }

#define VELORA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                           \
    CRuntimeClass class_name::class##class_name = {                                                          \
        #class_name, sizeof(class_name), schema, create, RUNTIME_CLASS(base_class_name), nullptr};           \
    static AFX_CLASSINIT _init_##class_name(&class_name::class##class_name);                                 \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                       \
    {                                                                                                        \
        return RUNTIME_CLASS(class_name);                                                                    \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    VELORA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject()                                                                      \
    {                                                                                                        \
        return new class_name;                                                                               \
    }                                                                                                        \
    VELORA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                                \
    CObject* class_name::CreateObject()                                                                      \
    {                                                                                                        \
        return new class_name;                                                                               \
    }                                                                                                        \
    VELORA_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)
