#include "cache.h"

namespace panorix {

namespace {

constexpr int CacheReadBuffer = 512;
constexpr int CacheWriteBuffer = 10240;

} // namespace

BOOL TakeSourceStamp(const StampSource& source, SourceStamp& stamp)
{
    CFileStatus status;
    if (source.path.IsEmpty() || !CFile::GetStatus(source.path, status))
        return FALSE;
    stamp.name = source.name;
    stamp.time = static_cast<DWORD>(status.m_mtime.GetTime());
    stamp.size = status.m_size;
    return TRUE;
}

void WriteSourceStamps(CArchive& ar, const std::vector<StampSource>& sources)
{
    for (const StampSource& source : sources) {
        SourceStamp stamp;
        if (!TakeSourceStamp(source, stamp))
            AfxThrowFileException(CFileException::generic, -1, source.path);
        ar << stamp.name << stamp.time << stamp.size;
    }
}

BOOL SourceStampsMatch(CArchive& ar, const std::vector<StampSource>& sources)
{
    BOOL match = TRUE;
    for (const StampSource& source : sources) {
        SourceStamp stored;
        ar >> stored.name >> stored.time >> stored.size;
        SourceStamp current;
        if (!TakeSourceStamp(source, current) || stored.name != source.name || stored.time != current.time ||
            stored.size != current.size)
            match = FALSE;
    }
    return match;
}

BOOL LoadCacheOrText(const CString& cachePath, const std::vector<StampSource>& sources, BOOL forceText,
                     const CacheReader& reader)
{
    if (forceText)
        return reader.parseText();
    CFile cache;
    if (cachePath.IsEmpty() || !cache.Open(cachePath, CFile::modeRead))
        return reader.parseText();

    bool loaded = false;
    try {
        CArchive ar(&cache, CArchive::load, CacheReadBuffer);
        if (SourceStampsMatch(ar, sources)) {
            reader.loadBody(ar);
            BYTE stray = 0;
            loaded = ar.Read(&stray, 1) == 0;
            if (!loaded)
                reader.discard();
        }
        ar.Close();
    } catch (CArchiveException* e) {
        e->Delete();
        reader.discard();
    } catch (CFileException* e) {
        e->Delete();
        reader.discard();
    }
    cache.Close();
    return loaded ? TRUE : reader.parseText();
}

void WriteCache(const CString& cachePath, const std::vector<StampSource>& sources,
                const std::function<void(CArchive&)>& storeBody)
{
    CFile cache(cachePath, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&cache, CArchive::store, CacheWriteBuffer);
    WriteSourceStamps(ar, sources);
    storeBody(ar);
    ar.Close();
    cache.Close();
}

} // namespace panorix
