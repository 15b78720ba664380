#include "screencache.h"

#include "panorix/panorixdata.h"

namespace panorix {

std::vector<StampSource> ScreenCacheSources()
{
    return {PanorixFile("controlfile"), PanorixFile("screenfile"), KeywordFile()};
}

BOOL LoadScreenCacheOrText(CPanorixData& root, BOOL forceText, const std::function<BOOL()>& parseText)
{
    CacheReader reader{
        [&root](CArchive& ar) { root.SerializeArrays(ar); },
        [&root] { root.DeleteContents(); },
        parseText,
    };
    return LoadCacheOrText(GetSettingPath("panorixPath", "screenbinfile"), ScreenCacheSources(), forceText,
                           reader);
}

void WriteScreenCache(CPanorixData& root)
{
    // The root writes its own stamps.
    WriteCache(GetSettingPath("panorixPath", "screenbinfile"), {},
               [&root](CArchive& ar) { root.Serialize(ar); });
}

} // namespace panorix
