// CCmdUI: the state of one command's user interface (a menu item, a button
// of a bar) as its update handler sets it. The framework asks the command's
// routing for an update handler before a popup menu opens and, for bars,
// when the program goes idle; a menu command that nobody handles is disabled.
#pragma once

#include "classlib/msgmap.h"

class CMenu;
class CWnd;

class PLATFORM_API CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    // The update handler lets the routing go on to the next target.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks `pTarget`'s routing for the update handler; when there is none and
    // `bDisableIfNoHndler`, enabled as far as a command handler is found.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;           // the menu item's position
    CMenu* m_pMenu = nullptr;    // the menu of the item, or null
    CMenu* m_pSubMenu = nullptr; // the item's own popup, or null
    CWnd* m_pOther = nullptr;    // the window of the command (a bar's button), or null
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

// Records what an update handler said without showing it: whether a menu
// command or accelerator is still enabled when it comes.
class PLATFORM_API CTestCmdUI : public CCmdUI {
public:
    explicit CTestCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override;
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}

    BOOL m_bEnabled = TRUE;
};

// The message a frame and its bars get when the program goes idle: the bars'
// update handlers run (wParam TRUE: a disabled-when-unhandled update).
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
