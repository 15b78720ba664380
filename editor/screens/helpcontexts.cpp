/*
 * Works out the help context numbers that Item Help, Topic Help, F1 and the help pointer use. A
 * control's own item and topic contexts come from its data binding, or from the binding record of
 * one of three button classes. Each is used only when the application's help file actually has
 * that topic. Otherwise the lookup falls back to the topic kept by the owning window, which for a
 * screen view depends on whether the control sits in the data window. HelpContextOf starts from
 * any window: for the main frame it turns to the active view, and for a child window it treats it
 * as a control.
 */
#include "screens/helpcontexts.h"

#include "screens/controlbinding.h"
#include "screens/iconbtn.h"
#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"
#include "screens/kaptabdlg.h"
#include "screens/navbars.h"
#include "screens/panorixformview.h"
#include "screens/vlmenu.h"

#include "classlib.h"
#include "win/help.h"

namespace {

// A control's own item and topic contexts, or for any other window its
// dialog id and no topic.
struct HelpContexts {
    int32_t item;
    int32_t topic;
};

HelpContexts ControlHelpContexts(CWnd* control)
{
    // Bound controls come first. The three button classes keep their contexts in m_binding, with
    // statusId serving as the topic. Any other window gives its dialog id as the item and 0 as the
    // topic.
    if (ControlBinding binding; GetControlBinding(control, binding))
        return {binding.itemHelp, binding.topicHelp};
    if (auto* button = dynamic_cast<CKAPButton*>(control))
        return {button->m_binding.helpId, button->m_binding.statusId};
    if (auto* button = dynamic_cast<CKAPBmpButton*>(control))
        return {button->m_binding.helpId, button->m_binding.statusId};
    if (auto* button = dynamic_cast<CKAPIconBtn*>(control))
        return {button->m_binding.helpId, button->m_binding.statusId};
    return {control->GetDlgCtrlID(), 0};
}

bool InDataWindow(CPanorixFormView* view, CWnd* control)
{
    // Ids below FirstDataWindowControlId are never counted as data-window controls, and neither is
    // a null control.
    if (!control || control->GetDlgCtrlID() < static_cast<int>(FirstDataWindowControlId))
        return false;
    CRect client;
    view->GetClientRect(&client);
    CRect placed;
    control->GetWindowRect(&placed);
    view->ScreenToClient(&placed);
    // The control's vertical centre, in the view's client coordinates, must lie within the bottom
    // band of m_nDataWindowHeight. For example, with a client height of 600 and a data window of
    // 150, the centre must be at y 450 or lower.
    return (placed.top + placed.bottom) / 2 >= client.Height() - view->m_nDataWindowHeight;
}

// The window's own topic where it has one; 0 when it is not of a kind
// that keeps a topic.
int32_t KeptTopic(CWnd* window, CWnd* control, bool dataWindowShown)
{
    // The casts are tried in order and the first match wins, so a plain CDialog's m_nIDHelp is
    // read only for a dialog that matched none of the kinds above.
    if (auto* view = dynamic_cast<CPanorixFormView*>(window))
        return dataWindowShown && InDataWindow(view, control) ? view->m_lDataWindowHelpTopic
                                                              : view->m_lScreenHelpTopic;
    if (auto* menu = dynamic_cast<CVLMenu*>(window))
        return menu->m_nHelpTopic;
    if (auto* bar = dynamic_cast<CVLNavBar*>(window))
        return bar->m_nHelpTopic;
    if (dynamic_cast<CVLDBNavBar*>(window))
        return CVLDBNavBar::HelpTopic;
    if (auto* dialog = dynamic_cast<CKAPDlg*>(window))
        return dialog->m_nSecondId;
    if (auto* page = dynamic_cast<CKAPTabDlgPage*>(window))
        return page->m_nSecondWord;
    if (auto* sheet = dynamic_cast<CKAPTabDlg*>(window))
        return sheet->m_nHelpTopic;
    if (auto* dialog = dynamic_cast<CDialog*>(window))
        return static_cast<int32_t>(dialog->m_nIDHelp);
    return 0;
}

} // namespace

bool HasHelpTopic(int32_t context)
{
    CWinApp* app = AfxGetApp();
    // A context of 0 or below is never looked up in the help file, and without an application
    // object the answer is false.
    return context > 0 && app && help::HasTopic(app->m_pszHelpFilePath, static_cast<DWORD>(context));
}

int32_t WindowHelpTopic(CWnd* window, CWnd* control, bool dataWindowShown)
{
    if (!window)
        return 0;
    // A kept topic of 0 counts as none, so the window's dialog id is used instead.
    if (int32_t topic = KeptTopic(window, control, dataWindowShown))
        return topic;
    return window->GetDlgCtrlID();
}

int32_t TopicHelpContext(CWnd* control, bool dataWindowShown)
{
    int32_t own = ControlHelpContexts(control).topic;
    // The control's own topic is taken only when the help file has it; otherwise the owning
    // window's topic is asked for.
    if (own != 0 && HasHelpTopic(own))
        return own;
    int32_t owner = WindowHelpTopic(control->GetParent(), control, dataWindowShown);
    // When the owner yields 0, the control's own topic is returned even though the help file lacks
    // it, which may itself be 0.
    return owner != 0 ? owner : own;
}

int32_t ItemHelpContext(CWnd* control, bool dataWindowShown)
{
    int32_t item = ControlHelpContexts(control).item;
    // An item context of 0, or one the help file lacks, drops to Topic Help, which may in turn
    // fall back to the owner's topic.
    return HasHelpTopic(item) ? item : TopicHelpContext(control, dataWindowShown);
}

int32_t HelpContextOf(CWnd* window, CWnd* mainFrame, bool dataWindowShown)
{
    if (!window)
        return 0;
    // Only the main frame is descended into, and only to its active view. Any other frame window
    // goes on through the checks below.
    if (auto* frame = dynamic_cast<CFrameWnd*>(window); frame && window == mainFrame) {
        CView* view = frame->GetActiveView();
        return view ? HelpContextOf(view, mainFrame, dataWindowShown) : 0;
    }
    // With a null control, a screen view gives its screen topic and never its data-window topic,
    // because InDataWindow refuses a null control.
    if (KeptTopic(window, nullptr, dataWindowShown) != 0)
        return KeptTopic(window, nullptr, dataWindowShown);
    // A child of the frame's bars, views or dialogs: a control.
    if (window->GetStyle() & WS_CHILD)
        return ItemHelpContext(window, dataWindowShown);
    // A top-level window that keeps no topic answers with its dialog id, which may be 0.
    return window->GetDlgCtrlID();
}
