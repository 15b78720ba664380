/*
 * Serves the quick menus: ShowQuickMenu loads and tracks a popup, and QuickMenuCommand carries out
 * the chosen command on the control that has the focus. GetFocusBinding turns that control into a
 * value (command, keyword, element, reference), which the expression, default and curve-fit
 * commands need. A per-command flag table, set through SetQuickMenuFlags or SetAllQuickMenuFlags,
 * decides which commands QuickMenuCommandEnabled reports as enabled. The frame and the screens
 * reach these functions only through the service records that the static initializer at the end of
 * the file fills.
 */
#include "commands/quickmenus.h"

#include "app/mainframe.h"
#include "base/editorstate.h"
#include "commands/editcommit.h"
#include "commands/navigation.h"
#include "dialogs/keyworddlgs.h"
#include "res/veloraids.h"

#include "screens/helpcontexts.h"
#include "screens/iconbtn.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"
#include "screens/kaptabdlg.h"
#include "screens/navbars.h"
#include "screens/panorixformview.h"
#include "screens/screenservices.h"
#include "screens/vlmenu.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"
#include "win/help.h"

#include <array>

namespace {

// Flag i belongs to command ID_QUICK_FIRST + i.
constexpr int QuickMenuCommandCount = ID_QUICK_LAST - ID_QUICK_FIRST + 1;
// The floor diagram of the floor editor, which takes the zoom commands.
constexpr int FloorDiagramId = 31155;
// The screen dialog of the CURVE-FIT components.
constexpr UINT CurveFitDialog = 2512;

// The table is held in the shared core state, not owned here.
constinit std::array<WORD, QuickMenuCommandCount>& QuickMenuFlags = TheCoreState.QuickMenuFlags;

// Entry 0 is the default menu; kinds 1 to 3 pick the others.
const char* const QuickMenuNames[] = {"QuickMenu", "QuickMenu1", "QuickMenu2", "QuickMenu3"};

// Looks up the name on every call; a failed lookup or a non-positive index gives 0.
int32_t CurveFitCommand()
{
    VynInfo info;
    info.commandName = "CURVE-FIT";
    return GETVYNINFO(&info, 1) && info.command > 0 ? info.command : 0;
}

void ShowHelpContext(CMainFrame* frame, CWnd* control, int32_t context)
{
    ::WinHelp(frame->m_hWnd, AfxGetApp()->m_pszHelpFilePath, HELP_CONTEXT, static_cast<DWORD>(context));
    // The help window takes the focus, so it is handed back to the control that asked for help.
    control->SetFocus();
}

// Curve Fit: the CURVE-FIT component the value names becomes active; its
// dialog opens whatever the value.
void ShowCurveFit(CMainFrame* frame, const FocusBinding& binding, BOOL valid)
{
    if (valid) {
        auto dataType = static_cast<int16_t>(VYNGETKEYTYPE(binding.keyword));
        auto element = static_cast<SHORT>(binding.element);
        // For data types below 11 the element is passed as the first index and the second is -1;
        // for the others the first is 0 and the element comes second.
        BOOL inArray = dataType < 11;
        LONG symbol = 0;
        if (IsSymbolDataType(dataType, 1) &&
            VYNRETRIEVEDATA(binding.command, binding.keyword, &symbol, binding.reference,
                            inArray ? element : SHORT{0}, inArray ? SHORT{-1} : element, 0, -1, -1, -1, -1, 0,
                            2) &&
            symbol != 0)
            if (int32_t curveFit = CurveFitCommand(); curveFit > 0)
                if (LONG reference = GETVYNREFIDXFROMCOMSYMIDXS(curveFit, symbol); reference > 0)
                    SETACTIVEVYNREFERENCE(reference, 0, 1);
    }
    // Reached also when the binding is invalid or no symbol was found; only the selection of the
    // component is skipped.
    frame->NavigateTo(CurveFitDialog);
}

} // namespace

namespace commands {

void SetQuickMenuFlags(uint16_t mask)
{
    // Each flag keeps the bit's own value, not 0 or 1: mask 5 gives flags 1, 0, 4. Only the
    // nonzero test matters, and bits past the command count are ignored.
    for (int i = 0; i < QuickMenuCommandCount; ++i)
        QuickMenuFlags[i] = static_cast<WORD>(mask & (1u << i));
}

} // namespace commands

void SetAllQuickMenuFlags(WORD value)
{
    QuickMenuFlags.fill(value);
}

namespace commands {

void ShowQuickMenu(int x, int y, unsigned trackFlags, int16_t kind)
{
    // Kind 0 and any value outside 1 to 3 use the default menu.
    const char* name = kind >= 1 && kind <= 3 ? QuickMenuNames[kind] : QuickMenuNames[0];
    CMenu menu;
    if (!menu.LoadMenu(name))
        return;
    // Only the first submenu is shown, and its commands go to the main window.
    if (CMenu* popup = menu.GetSubMenu(0))
        popup->TrackPopupMenu(trackFlags, x, y, AfxGetMainWnd());
    menu.DestroyMenu();
}

} // namespace commands

BOOL GetFocusBinding(CWnd* window, FocusBinding& binding)
{
    // Reset first, so a refused control leaves a zeroed binding behind.
    binding = FocusBinding{};
    if (!GetControlBinding(window, binding))
        return FALSE;
    auto* edit = dynamic_cast<CKAPEdit*>(window);
    // An edit's own positive reference wins over the one derived from the binding.
    binding.reference =
        edit && edit->m_binding.reference > 0 ? edit->m_binding.reference : BindingReference(binding);
    if (dynamic_cast<CKAPComboBox*>(window))
        binding.displayCode = 2; // the combo box shows no number
    return binding.command > 0 && binding.keyword >= 0 && binding.reference > 0 && binding.arrayIndex >= 0;
}

void RunScheduleEditor(CMainFrame* frame, int16_t flag, int16_t startPage)
{
    // Read before any prompt, so the editor receives the control that was focused when the command
    // arrived.
    CWnd* focus = CWnd::GetFocus();
    CWnd* owner = NavigationOwner(frame);
    auto target = static_cast<uint16_t>(startPage);
    // The editor still opens on startPage, even if EnsureModuleComponents changed the target.
    if (!EnsureModuleComponents(target, owner, TRUE, frame))
        return;
    CSchedTabDlg editor(1, startPage, flag, focus, owner);
    editor.DoModal();
}

namespace commands {

void QuickMenuCommand(CMainFrame* frame, UINT id)
{
    CWnd* focus = CWnd::GetFocus();
    FocusBinding binding;
    // With no focus the binding stays default-constructed, so element is 0 below.
    BOOL valid = focus && GetFocusBinding(focus, binding);
    auto element = static_cast<int16_t>(binding.element);
    switch (id) {
    case ID_QUICK_EXPRESSION:
        if (valid)
            RunExpressionDialog(binding.command, binding.keyword, element, binding.reference, frame, focus, 1,
                                0, frame);
        break;
    case ID_QUICK_COMMENT:
        AfxMessageBox("Comment");
        break;
    case ID_QUICK_VIEWDEFAULT:
        if (valid) {
            CViewDefDlg dialog(binding.command, binding.keyword, binding.element, binding.reference,
                               binding.arrayIndex, binding.displayCode, binding.label, frame);
            dialog.DoModal();
        }
        break;
    case ID_QUICK_SETDEFAULT:
        if (valid)
            ResetKeywordValue(binding.command, binding.keyword, element, binding.reference, focus, 1, frame);
        break;
    case ID_QUICK_ITEMHELP:
        if (focus)
            ShowHelpContext(frame, focus, ItemHelpContext(focus, frame->m_bDataWindowShown));
        break;
    case ID_QUICK_TOPICHELP:
        if (focus)
            ShowHelpContext(frame, focus, TopicHelpContext(focus, frame->m_bDataWindowShown));
        break;
    case ID_QUICK_CURVEFIT:
        // Called even without a valid binding, because the dialog still opens.
        ShowCurveFit(frame, binding, valid);
        break;
    case ID_QUICK_SCHEDULE:
        RunScheduleEditor(frame, 1, 31780);
        break;
    case ID_QUICK_UNINSTALL:
        if (auto* button = dynamic_cast<CKAPIconBtn*>(focus))
            button->SetHighlight(0);
        break;
    case ID_QUICK_USERDEFAULT:
        // Unlike the expression command, this passes mode 0 and the binding's display code.
        if (valid)
            RunExpressionDialog(binding.command, binding.keyword, element, binding.reference, frame, focus, 0,
                                binding.displayCode, frame);
        break;
    case ID_QUICK_ZOOMIN:
    case ID_QUICK_ZOOMOUT:
    case ID_QUICK_ZOOMFITALL:
    case ID_QUICK_DIAGRAM:
        // The command id goes as the message parameter; a view without the floor diagram ignores
        // it.
        if (CView* view = frame->GetActiveView())
            if (CWnd* diagram = view->GetDlgItem(FloorDiagramId))
                diagram->PostMessage(WM_STOREVALUE, id, 0);
        break;
    default:
        break;
    }
}

BOOL QuickMenuCommandEnabled(UINT id)
{
    // Unsigned subtraction makes an id below ID_QUICK_FIRST wrap to a huge index, so one
    // comparison rejects ids on both sides.
    UINT index = id - ID_QUICK_FIRST;
    return index < QuickMenuFlags.size() && QuickMenuFlags[index] != 0;
}

} // namespace commands

namespace {

// The frame and the screens reach the quick menus through the records of
// their rooms.
[[maybe_unused]] const bool QuickMenusInstalled = [] {
    TheAppServices().quickMenuCommand = &commands::QuickMenuCommand;
    TheAppServices().quickMenuCommandEnabled = &commands::QuickMenuCommandEnabled;
    TheFrameServices().setQuickMenuFlags = &commands::SetQuickMenuFlags;
    TheFrameServices().showQuickMenu = &commands::ShowQuickMenu;
    return true;
}();

} // namespace
