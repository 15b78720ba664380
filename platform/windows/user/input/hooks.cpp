// The program's hooks, newest first per kind.
#include "win/hooks.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One installed hook, owned by the chain through a unique_ptr; the handle table is given a raw
// pointer to it.
struct Hook {
    HHOOK handle;
    int kind;
    HOOKPROC procedure;
};

// One chain for the program; the window manager runs on one thread.
std::vector<std::unique_ptr<Hook>>& Chain()
{
    static std::vector<std::unique_ptr<Hook>> chain;
    return chain;
}

// Install warns for any kind other than these two, but the hook is still kept in the chain.
bool IsCalled(int kind)
{
    return kind == WH_CBT || kind == WH_MSGFILTER;
}

// Rejects a null procedure or a kind outside WH_MSGFILTER..WH_SHELL, and returns null when no
// handle can be allocated; the unique_ptr then frees the hook and the chain is left untouched.
Hook* Install(int kind, HOOKPROC procedure)
{
    if (!procedure || kind < WH_MSGFILTER || kind > WH_SHELL)
        return nullptr;
    if (!IsCalled(kind))
        win::SayUnfinished("USER", "SetWindowsHook",
                           "hooks other than WH_CBT and WH_MSGFILTER are kept but never called");
    auto hook = std::make_unique<Hook>(Hook{HHOOK(), kind, procedure});
    WORD value = handles::Allocate(handles::Kind::Hook, hook.get());
    if (!value)
        return nullptr;
    hook->handle = HHOOK(value);
    auto& chain = Chain();
    // Inserting at the front keeps the chain newest first, which NextOfKind and the find_if
    // searches rely on.
    chain.insert(chain.begin(), std::move(hook));
    return chain.front().get();
}

// The handle is freed while the iterator still points at a live hook; erase then destroys the
// hook.
void Remove(std::vector<std::unique_ptr<Hook>>::iterator at)
{
    handles::Free((*at)->handle.value());
    Chain().erase(at);
}

// The hook of that kind installed before the one at `from` (exclusive), or
// the newest when `from` is the chain's start.
Hook* NextOfKind(std::size_t from, int kind)
{
    auto& chain = Chain();
    // The chain is newest first, so scanning up from `from` finds the next older hook of the kind:
    // for [A cbt, B msgfilter, C cbt], from 1 with cbt gives C.
    for (std::size_t i = from; i < chain.size(); ++i) {
        if (chain[i]->kind == kind)
            return chain[i].get();
    }
    return nullptr;
}

// Returns chain.size() when no hook has the handle, which callers test as not found.
std::size_t IndexOf(HHOOK handle)
{
    auto& chain = Chain();
    auto found =
        std::find_if(chain.begin(), chain.end(), [&](const auto& hook) { return hook->handle == handle; });
    return static_cast<std::size_t>(found - chain.begin());
}

} // namespace

HHOOK SetWindowsHookEx(int kind, HOOKPROC procedure, HINSTANCE, HTASK)
{
    Hook* hook = Install(kind, procedure);
    return hook ? hook->handle : HHOOK();
}

BOOL UnhookWindowsHookEx(HHOOK handle)
{
    auto& chain = Chain();
    std::size_t index = IndexOf(handle);
    if (index == chain.size())
        return FALSE;
    Remove(chain.begin() + static_cast<std::ptrdiff_t>(index));
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK handle, int code, WPARAM wParam, LPARAM lParam)
{
    auto& chain = Chain();
    std::size_t index = IndexOf(handle);
    if (index == chain.size())
        return 0;
    // Starting at index + 1 skips the calling hook, so the call reaches the next older hook of the
    // same kind, or yields 0 when none is left.
    Hook* next = NextOfKind(index + 1, chain[index]->kind);
    return next ? next->procedure(code, wParam, lParam) : 0;
}

HOOKPROC SetWindowsHook(int kind, HOOKPROC procedure)
{
    // Looked up before Install, because afterwards the newest hook of this kind would be the new
    // one.
    Hook* before = NextOfKind(0, kind);
    if (!Install(kind, procedure))
        return nullptr;
    return before ? before->procedure : nullptr;
}

BOOL UnhookWindowsHook(int kind, HOOKPROC procedure)
{
    auto& chain = Chain();
    // Stops at the first match, so only the newest hook with both this kind and this procedure is
    // removed.
    auto found = std::find_if(chain.begin(), chain.end(), [&](const auto& hook) {
        return hook->kind == kind && hook->procedure == procedure;
    });
    if (found == chain.end())
        return FALSE;
    Remove(found);
    return TRUE;
}

LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* next)
{
    // A null pointer, or one to a null procedure, gives 0.
    return next && *next ? (*next)(code, wParam, lParam) : 0;
}

LRESULT user::CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam)
{
    // Only the newest hook runs; older ones run only through CallNextHookEx or DefHookProc.
    Hook* newest = NextOfKind(0, kind);
    return newest ? newest->procedure(code, wParam, lParam) : 0;
}

BOOL CallMsgFilter(MSG* message, int code)
{
    // A null message gives FALSE without running any hook; with no WH_MSGFILTER hook installed the
    // result is also FALSE.
    return message && user::CallHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(message)) != 0 ? TRUE
                                                                                                     : FALSE;
}
