// The edit commit, and what the screens offer it around an edit: the text
// of the data library's errors, the components an edit left with required
// values, the first use of a predefined symbol and the site's re-evaluation.
#include "base/editorstate.h"
#include "screens/screenservices.h"
#include "screens/screenstate.h"
#include "screens/valuetext.h"
#include "screens/vynlists.h"

#include "keyvant/keyvant.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"
#include "typedarrays.h"

#include <algorithm>
#include <cstring>

namespace {

namespace lists = velora::vynlists;

// The stored value of a modification as a float, its element taken as an
// array element for data types below 11, else as a list element.
float ModifiedValue(const lists::Modification& record, int16_t dataType)
{
    // Room for a text: a name or text keyword is modified too.
    BYTE buffer[144] = {};
    auto element = static_cast<SHORT>(record.element);
    BOOL inArray = dataType < 11;
    VYNRETRIEVEDATA(record.command, record.keyword, buffer, record.reference, inArray ? element : SHORT{0},
                    inArray ? SHORT{-1} : element, 0, -1, -1, -1, -1, 0, 2);
    float value = 0.0f;
    std::memcpy(&value, buffer, sizeof value);
    return value;
}

// An error inside an expression names no keyword of a component.
bool NamesComponent(const lists::VynError& error)
{
    return error.reference > 1000;
}

} // namespace

CWnd* OwnerOrView(CWnd* owner, CFrameWnd* frame)
{
    if (owner)
        return owner;
    if (CView* view = frame->GetActiveView())
        return view;
    return frame;
}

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
        LONG command = NamesComponent(error) ? GETVYNCOMMANDFROMKEYWORD(error.keyword) : 0;
        if (command > 0) {
            text += GetCommandLabel(command);
            text += " '";
            if (const char* name = GetComponentName(command, error.reference))
                text += name;
            text += "' ";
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

EditCommitResult CommitEdit(CWnd* owner, int16_t confirm, CFrameWnd* frame)
{
    LONG errorCount = TESSAROGETNUMVYNERRORS();
    CString errors;
    if (errorCount > 0)
        FormatVynErrors(errors);
    int32_t modifications = lists::ModificationCount();
    int16_t ok = 1;
    // The notice, the confirmation and the re-evaluation run loops of their
    // own: the values are kept or rolled back even when the frame went
    // meanwhile, but a window that went is not touched.
    CWndProtector frameHeld(frame);
    if (!errors.IsEmpty()) {
        CString message;
        message.Format("The data just modified is being reset to its previous value due to the following %d "
                       "error(s):\n\n",
                       static_cast<int>(errorCount));
        AfxMessageBox(message + errors);
        ok = 0;
    }
    const bool frameShown = frame && !frameHeld.Gone();
    auto confirmAndReevaluate = TheScreenEditServices().confirmAndReevaluateEdit;
    if (!TheCoreState.ReevaluatingComponents && modifications >= 0 && ok && frameShown &&
        confirmAndReevaluate)
        ok = confirmAndReevaluate(OwnerOrView(owner, frame), confirm, modifications, frame);
    return InstallEdit(ok);
}

EditCommitResult CommitControlEdit(CWnd* owner, int16_t confirm)
{
    return CommitEdit(owner, confirm, MainFrameWindow());
}

EditCommitResult CommitControlStore(SHORT status, int32_t keyword, CWnd* owner, int16_t confirm)
{
    if (status != 0)
        return CommitControlEdit(owner, confirm);
    // Errors of an earlier call name what that call stored; this store's
    // refusal may have left none (no component to store into). A faulty
    // expression's error names no component: its record holds the faulty
    // characters where a keyword would be.
    if (TESSAROGETNUMVYNERRORS() > 0) {
        lists::VynError error = lists::ErrorAt(0);
        if (error.keyword == keyword || !NamesComponent(error))
            CommitControlEdit(owner, confirm);
    }
    return {};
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
    auto* table = static_cast<std::byte*>(GETVYNLIBRARYTABLE());
    if (symbolIndex <= 0 || !table || !VYNNEGATEPREDEFINEDSYMTABLEIDX(symbolIndex))
        return 0;
    // The table keeps the lowest index taken into use.
    std::byte* lowest = table + qenvyn::librarytable::HighestWrite;
    int32_t recorded = lists::LoadInt32(lowest);
    if (recorded <= 0 || recorded > symbolIndex)
        std::memcpy(lowest, &symbolIndex, sizeof symbolIndex);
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

BOOL IsSymbolDataType(int16_t dataType, int16_t boundToCommand)
{
    if (!boundToCommand) // no project setting holds a symbol
        return FALSE;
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

BOOL IsNumericDataType(int16_t dataType, BOOL boundToCommand)
{
    if (!boundToCommand) // a project setting: short, float or double
        return dataType == 1 || dataType == 3 || dataType == 4;
    switch (dataType) {
    case 1:
    case 5:
    case 6:
    case 11:
    case 15:
    case 16:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL IsTextDataType(int16_t dataType, int32_t keyword, BOOL boundToCommand)
{
    if (!boundToCommand)
        return dataType == 0;
    return keyword == 0 || dataType == 4 || dataType == 14;
}

BOOL IsListDataType(int16_t dataType)
{
    return dataType >= 11 && dataType <= 19;
}

BOOL IsVynBinding(int32_t command, int32_t keyword)
{
    return command != 0 && command != 10000 && keyword != 0 && keyword != 10000 && keyword != 20020;
}

BOOL CanResetToDefault(int32_t command, int32_t keyword, int16_t element, int32_t valueStatus,
                       int32_t reference, int16_t listFlag)
{
    if (command == 0 || command == 10000 || keyword == 0 || keyword == 10000)
        return FALSE;
    if (VYNDEFAULTEQUALSREQUIRED(command, keyword, element, reference, listFlag, 0))
        return VYNOBJECTISLINKED(command, reference, listFlag) ? TRUE : FALSE;
    return valueStatus >= 3 && valueStatus <= 6;
}
