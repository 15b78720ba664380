// Command targets and their message maps. A class that handles messages or
// commands declares DECLARE_MESSAGE_MAP() and lists its handlers between
// BEGIN_MESSAGE_MAP(class, base) and END_MESSAGE_MAP(); an entry the class
// does not have is looked for in its base's map, and so on up.
//
// Every entry names a handler of one exact signature: a handler written with
// another does not compile.
#pragma once

#include "classlib/object.h"

#include "win/user.h"

class CCmdTarget;

// Marks a message handler where it is declared.
#define afx_msg
class CCmdUI;

// The notification codes of WM_COMMAND that are not a control's: a menu or
// accelerator command, and the question an update handler answers.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// What a handler entry is called with.
struct AfxMessageArgs {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;       // the command of a command entry
    CCmdUI* pCmdUI; // the state being updated, for update entries
};
using AfxHandler = LRESULT (*)(CCmdTarget* target, const AfxMessageArgs& args);

// The handler and target found by a command search that does not call it.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
    AfxHandler pHandler = nullptr;
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // WM_COMMAND for commands and control notifications
    int nCode;     // the notification or CN_* code of WM_COMMAND entries
    UINT nID;      // first and last command or control id
    UINT nLastID;
    const UINT* pRegistered; // a registered message's number, kept where the program keeps it
    AfxHandler pfn;          // null ends the map
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// A pointer to a member function of C with the function type F.
template <class C, class F> using AfxMemberOf = F C::*;

class PLATFORM_API CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Looks for a handler of the command (nCode CN_COMMAND or a control's
    // notification) or its update handler (CN_UPDATE_COMMAND_UI, pExtra the
    // CCmdUI) in this object's map and calls it; with pHandlerInfo it only
    // says whether there is one. Derived targets route further.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor, shown while any BeginWaitCursor is not yet ended.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The entry of this object's maps for a message (with its code and id).
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message, int nCode, UINT nID) const;
};

// Exported from the class library for the entries' signatures.
#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;                                                        \
                                                                                                             \
public:

// The entries are made inside a member function of the class, so that they
// reach its protected handlers and know it as ThisClass.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                        \
    {                                                                                                        \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                          \
    {                                                                                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    {                                                                                                        \
        0, 0, 0, 0, nullptr, nullptr                                                                         \
    }                                                                                                        \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, _messageEntries};                \
    return &messageMap;                                                                                      \
    }

// A handler thunk: checks the member's signature against `signature` (a
// function type), then calls it as `...` says, with `self`, `handler` and
// `args` in scope.
#define VELORA_HANDLER(signature, member, ...)                                                               \
    [](CCmdTarget* target_, const AfxMessageArgs& args) -> LRESULT {                                         \
        AfxMemberOf<ThisClass, signature> handler = &ThisClass::member;                                      \
        ThisClass* self = static_cast<ThisClass*>(target_);                                                  \
        static_cast<void>(args);                                                                             \
        __VA_ARGS__;                                                                                         \
    }

#define VELORA_COMMAND_ENTRY(code, id, lastId, thunk)                                                        \
    {WM_COMMAND, code, UINT(id), UINT(lastId), nullptr, thunk},

// Commands and control notifications
#define ON_COMMAND(id, memberFxn)                                                                            \
    VELORA_COMMAND_ENTRY(CN_COMMAND, id, id,                                                                 \
                         VELORA_HANDLER(void(), memberFxn, (self->*handler)(); return TRUE))
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    VELORA_COMMAND_ENTRY(CN_COMMAND, id, idLast,                                                             \
                         VELORA_HANDLER(void(UINT), memberFxn, (self->*handler)(args.nID); return TRUE))
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    VELORA_COMMAND_ENTRY(                                                                                    \
        CN_UPDATE_COMMAND_UI, id, id,                                                                        \
        VELORA_HANDLER(void(CCmdUI*), memberFxn, (self->*handler)(args.pCmdUI); return TRUE))
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                    \
    VELORA_COMMAND_ENTRY(                                                                                    \
        CN_UPDATE_COMMAND_UI, id, idLast,                                                                    \
        VELORA_HANDLER(void(CCmdUI*), memberFxn, (self->*handler)(args.pCmdUI); return TRUE))
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                               \
    VELORA_COMMAND_ENTRY(wNotifyCode, id, id,                                                                \
                         VELORA_HANDLER(void(), memberFxn, (self->*handler)(); return TRUE))

// Any message, with its parameters as they came
#define ON_MESSAGE(message, memberFxn)                                                                       \
    {message,                                                                                                \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     nullptr,                                                                                                \
     VELORA_HANDLER(LRESULT(WPARAM, LPARAM), memberFxn, return (self->*handler)(args.wParam, args.lParam))},
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                   \
    {0xC000,                                                                                                 \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     &nMessageVariable,                                                                                      \
     VELORA_HANDLER(LRESULT(WPARAM, LPARAM), memberFxn, return (self->*handler)(args.wParam, args.lParam))},

// Button notifications
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_PAINT(id, memberFxn) ON_CONTROL(BN_PAINT, id, memberFxn)
#define ON_BN_HILITE(id, memberFxn) ON_CONTROL(BN_HILITE, id, memberFxn)
#define ON_BN_UNHILITE(id, memberFxn) ON_CONTROL(BN_UNHILITE, id, memberFxn)
#define ON_BN_DISABLE(id, memberFxn) ON_CONTROL(BN_DISABLE, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
// List box notifications
#define ON_LBN_ERRSPACE(id, memberFxn) ON_CONTROL(LBN_ERRSPACE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// Combo box notifications
#define ON_CBN_ERRSPACE(id, memberFxn) ON_CONTROL(CBN_ERRSPACE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// Edit notifications
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_ERRSPACE(id, memberFxn) ON_CONTROL(EN_ERRSPACE, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
