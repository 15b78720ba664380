/*
 * Runtime class records let an object report its class, test its base-class chain, and be created
 * or looked up by name. Each record points to its base through m_pBaseClass. FromName walks every
 * registered module and, within each, its chain of records linked by m_pNextClass. CObject's
 * record has no base, no creator and schema 0xFFFF.
 */
#include "classlib/object.h"

#include <cstring>

// CObject is the root: it has no base class and cannot be created.
CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};
static AFX_CLASSINIT _init_CObject(&CObject::classCObject);

CObject::~CObject() = default;

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsSerializable() const
{
    // A schema of 0xFFFF means not serializable; any other value means serializable.
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

CObject* CRuntimeClass::CreateObject() const
{
    // A record without a creator function, such as CObject's, yields null.
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at this record itself, so a class counts as derived from itself.
    for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass) {
        if (cls == base)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    for (internal::ModuleAnchor* module = internal::FirstModule(); module; module = module->next) {
        for (CRuntimeClass* cls = module->firstClass; cls; cls = cls->m_pNextClass) {
            // The comparison is exact and case-sensitive; the first match in module order wins.
            if (std::strcmp(cls->m_lpszClassName, className) == 0)
                return cls;
        }
    }
    return nullptr;
}
