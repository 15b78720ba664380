// What the screens offer the edit commit around an edit: the text of the
// data library's errors, the components an edit left with required values,
// the first use of a predefined symbol and the site's re-evaluation.
#include "screens/screenservices.h"
#include "screens/screenstate.h"
#include "screens/vynlists.h"

#include "keyvant/keyvant.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"
#include "typedarrays.h"

#include <algorithm>

namespace {

namespace lists = velora::vynlists;

// The highest predefined symbol index marked used in this run.
constinit int32_t& HighestUsedPredefinedSymbol = TheScreensState.HighestUsedPredefinedSymbol;

// The stored value of a modification as a float, its element taken as an
// array element for data types below 11, else as a list element.
float ModifiedValue(const lists::Modification& record, int16_t dataType)
{
    float value = 0.0f;
    auto element = static_cast<SHORT>(record.element);
    BOOL inArray = dataType < 11;
    VYNRETRIEVEDATA(record.command, record.keyword, &value, record.reference, inArray ? element : SHORT{0},
                    inArray ? SHORT{-1} : element, 0, -1, -1, -1, -1, 0, 2);
    return value;
}

} // namespace

CWnd* GetOwnerDialog(CWnd* window)
{
    // A tab dialog's page lies on its sheet, which is the dialog.
    if (window && window->IsKindOf(RUNTIME_CLASS(CPropertyPage))) {
        CWnd* sheet = window->GetParent();
        if (sheet && sheet->IsKindOf(RUNTIME_CLASS(CPropertySheet)))
            return sheet;
    }
    return window;
}

int16_t FormatVynErrors(CString& text)
{
    LONG count = TESSAROGETNUMVYNERRORS();
    LONG shown = std::min<LONG>(count, static_cast<LONG>(expriva::errorlist::Capacity));
    for (LONG i = 0; i < shown; ++i) {
        lists::VynError error = lists::ErrorAt(i);
        LONG command = error.reference > 1000 ? GETVYNCOMMANDFROMKEYWORD(error.keyword) : 0;
        if (command > 0) {
            if (error.reference != 0) {
                char name[64] = {};
                VYNSYMBOLINDEXTONAME(VYNCOMREFTOSYMBOLINDEX(command, error.reference, 0, 0, 0, 0, 0), name);
                if (const char* commandName = KVTGETCOMMANDNAME(static_cast<SHORT>(command - 1), 1))
                    text += commandName;
                text += " '";
                text += name;
                text += "' ";
            }
            if (const char* keywordName = KVTGETKEYWORDNAME(static_cast<SHORT>(error.keyword - 1), 1))
                text += keywordName;
            if (error.element > 1) {
                CString element;
                element.Format("[%ld]", static_cast<long>(error.element));
                text += element;
            }
            text += ":  ";
        }
        text += error.message.c_str();
        text += "\n";
    }
    return static_cast<int16_t>(count);
}

void CollectRequiredValueRefs(CLongArray& references)
{
    int32_t count = lists::ModificationCount();
    for (int32_t i = 0; i < count; ++i) {
        lists::Modification record = lists::ModificationAt(i);
        if (record.command <= 0 || references.Contains(record.reference))
            continue;
        VynInfo info;
        info.keyword = static_cast<SHORT>(record.keyword);
        if (!GETVYNINFOFROMKEYIDX(&info))
            continue;
        if (ModifiedValue(record, info.dataType) == qenvyn::ValueRequired)
            references.Add(record.reference);
    }
    for (int16_t i = references.GetSize(); i-- > 0;)
        if (IsRefInCurrentlyGatheringReqKeyValueList(references[i]))
            references.RemoveAt(i);
}

int16_t UsePredefinedSymbol(int32_t symbolIndex)
{
    if (symbolIndex <= 0 || !GETVYNLIBRARYTABLE() || !VYNNEGATEPREDEFINEDSYMTABLEIDX(symbolIndex))
        return 0;
    HighestUsedPredefinedSymbol = std::max(HighestUsedPredefinedSymbol, symbolIndex);
    return 1;
}

int16_t EvaluateSiteParameters()
{
    static SHORT siteCommand = -1;
    if (siteCommand < 0) {
        VynInfo info;
        info.commandName = "SITE-PARAMETERS";
        siteCommand = GETVYNINFO(&info, 0) ? info.command : SHORT{0};
    }
    if (siteCommand <= 0)
        return 0;
    TESSAROEVALUATEENTIRECOMMAND(siteCommand, GETACTIVEVYNREFERENCE(siteCommand), 0, 0, 1);
    return 1;
}

int16_t UsePredefinedSymbolAndEvalSite(int32_t reference)
{
    UsePredefinedSymbol(-reference);
    return EvaluateSiteParameters();
}

BOOL IsSymbolDataType(int16_t dataType, int16_t)
{
    switch (dataType) {
    case 2:
    case 3:
    case 8:
    case 10:
    case 12:
    case 13:
    case 18:
    case 20:
        return TRUE;
    default:
        return FALSE;
    }
}
