#include "configlookup.h"

#include "keywords.h"
#include "tables.h"

#include <initializer_list>

namespace panorix {

namespace {

bool SearchesKind(int16_t recordType, std::initializer_list<int16_t> types)
{
    if (recordType == -1)
        return true;
    for (int16_t type : types) {
        if (type == recordType)
            return true;
    }
    return false;
}

template <class Array> int16_t FindId(const Array& configurations, const CString& name)
{
    for (int i = 0; i < configurations.GetSize(); ++i) {
        if (configurations.GetAt(i)->m_strName == name)
            return configurations.GetAt(i)->m_nID;
    }
    return ConfigNotFound;
}

} // namespace

int16_t ResolveVLConfigId(const CPanorixData& root, int16_t recordType, const CString& name)
{
    if (name == "NOTIMP")
        return ConfigNotImplemented;
    int16_t id = ConfigNotFound;
    if (id == ConfigNotFound && SearchesKind(recordType, {PX_EDIT, PX_CHECKBOX, PX_RADIOFIRST, PX_RADIONEXT}))
        id = FindId(root.m_edits, name);
    if (id == ConfigNotFound && SearchesKind(recordType, {PX_COMBO}))
        id = FindId(root.m_combos, name);
    if (id == ConfigNotFound && SearchesKind(recordType, {PX_MAPCOMBO}))
        id = FindId(root.m_mapCombos, name);
    if (id == ConfigNotFound && SearchesKind(recordType, {PX_SPREAD}))
        id = FindId(root.m_spreads, name);
    if (id == ConfigNotFound && SearchesKind(recordType, {PX_BITMAP, PX_METAFILE}))
        id = FindId(root.m_pictures, name);
    if (id == ConfigNotFound && SearchesKind(recordType, {PX_GRAPH}))
        id = FindId(root.m_graphs, name);
    return id;
}

int16_t ResolveVLConfigId(int16_t recordType, const CString& name)
{
    const CPanorixData* root = Tables().root;
    if (!root)
        return name == "NOTIMP" ? ConfigNotImplemented : ConfigNotFound;
    return ResolveVLConfigId(*root, recordType, name);
}

BOOL FileExistsByStatus(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status);
}

} // namespace panorix
