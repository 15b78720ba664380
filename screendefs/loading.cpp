// The start-up calls: the keyword definitions through KEYVANT, then every
// definition table from its cache or its text, then the string table.
#include "configlookup.h"
#include "controlfile.h"
#include "keyvant/keyvant.h"
#include "modulename.h"
#include "panorix/panorix.h"
#include "platformservices.h"
#include "screencache.h"
#include "screenfile.h"
#include "symbolstable.h"
#include "tables.h"
#include "unitstable.h"
#include "weatherlist.h"

using namespace panorix;

namespace {

// The control file, the screen file and the weather list, always all three;
// the screen cache is written only when all three were read cleanly.
BOOL ParseScreenText(CPanorixData& root, int16_t showErrors)
{
    const BOOL control = ReadControlFile(showErrors);
    const BOOL screens = ReadScreenFile(showErrors);
    const BOOL weather = ReadWeatherList(showErrors);
    if (!control || !screens || !weather)
        return FALSE;
    WriteScreenCache(root);
    return TRUE;
}

} // namespace

BOOL PXREADSCREENDATA(int16_t forceText, int16_t showErrors)
{
    return win::CallExport(ModuleName, __func__, BOOL{FALSE}, [&]() -> BOOL {
        RenewTables();
        CPanorixData& root = *Tables().root;
        if (!LoadScreenCacheOrText(root, forceText, [&] { return ParseScreenText(root, showErrors); }))
            return FALSE;
        return LoadUnits(showErrors) && LoadSymbols(showErrors) && PXREADBITMAPDATAARRAY(showErrors) &&
               PXREADMETAFILEDATAARRAY(showErrors) && PXREADDEFAULTDATAARRAY(showErrors);
    });
}

BOOL PXINITALLDATA(int16_t showErrors)
{
    return win::CallExport(ModuleName, __func__, BOOL{FALSE}, [&]() -> BOOL {
        const CString keywordPath = GetSettingPath("qenzPath", "vynkeyfile");
        const CString keywordName = GetSetting("files", "vynkeyfile");
        const CString keyvantPath = GetSettingPath("panorixPath", "Keyvant");
        if (!FileExistsByStatus(keywordPath)) {
            // Shown whatever the caller asked: nothing can start without it.
            const CString text = CString("File ") + keywordPath + " does not exist";
            ShowAppMessageBox(text, BoxOk);
            return FALSE;
        }
        if (!LOADVYNKEYFILE(keywordPath, keywordName, keyvantPath))
            return FALSE;
        const BOOL screens = PXREADSCREENDATA(0, showErrors);
        const BOOL strings = PXREADSTRINGDATAARRAY(showErrors);
        return screens && strings;
    });
}
