// The binary caches: class-library archives that begin with a stamp of every
// text file they were built from (name as PANORIX.INI gives it, modification
// time, size) and are used only while all of those still match.
#pragma once

#include "settings.h"

#include <functional>
#include <vector>

namespace panorix {

struct SourceStamp {
    CString name;
    DWORD time = 0;
    LONG size = 0;
};

// The stamp of a source as it is now; FALSE when its status cannot be read.
BOOL TakeSourceStamp(const StampSource& source, SourceStamp& stamp);
// Writes the stamps in the order given; a source whose status cannot be read
// raises the file exception.
void WriteSourceStamps(CArchive& ar, const std::vector<StampSource>& sources);
// Reads as many stamps as there are sources and compares them in order;
// TRUE when every name, time and size matches.
BOOL SourceStampsMatch(CArchive& ar, const std::vector<StampSource>& sources);

struct CacheReader {
    // Fills the tables from the archive, after the stamps.
    std::function<void(CArchive&)> loadBody;
    // Empties what a failed load left half filled.
    std::function<void()> discard;
    // Reads the text files (and writes the cache when they were read cleanly).
    std::function<BOOL()> parseText;
};

// Takes the cache while its stamps match, else the text files. A cache whose
// stamps match but whose body is short, damaged or followed by stray bytes is
// stale too: what it filled is discarded and the text is read, which
// rewrites it.
BOOL LoadCacheOrText(const CString& cachePath, const std::vector<StampSource>& sources, BOOL forceText,
                     const CacheReader& reader);

// Creates the cache through a temporary that replaces the old file only when
// everything was written: the stamps (taken now), then the body.
void WriteCache(const CString& cachePath, const std::vector<StampSource>& sources,
                const std::function<void(CArchive&)>& storeBody);

// A table with a cache of its own in panorixPath ([files] cacheKey): loaded
// from it while current, else from its text; its DeleteAll discards a half
// load.
template <class Table>
BOOL LoadTableOrText(Table* table, const char* cacheKey, const std::vector<StampSource>& sources,
                     std::function<BOOL()> parseText)
{
    if (!table)
        return FALSE;
    CacheReader reader{
        [table](CArchive& ar) { table->Serialize(ar); },
        [table] { table->DeleteAll(); },
        std::move(parseText),
    };
    return LoadCacheOrText(GetSettingPath("panorixPath", cacheKey), sources, FALSE, reader);
}

template <class Table>
BOOL WriteTableCache(Table* table, const char* cacheKey, const std::vector<StampSource>& sources)
{
    WriteCache(GetSettingPath("panorixPath", cacheKey), sources,
               [table](CArchive& ar) { table->Serialize(ar); });
    return TRUE;
}

} // namespace panorix
