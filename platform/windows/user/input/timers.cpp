// Timers on the program's clock. A timer does not queue messages: when
// nothing else is waiting, a timer that is due makes one WM_TIMER, and it is
// due again a whole period after that message was taken.
#include "input/input.h"

#include "win/userinput.h"
#include "win/userinternal.h"

#include <algorithm>
#include <vector>

using namespace user;

namespace {

struct Timer {
    HWND window;
    UINT id = 0;
    UINT elapse = 1;
    DWORD due = 0;
    TIMERPROC procedure = nullptr;
};

struct Timers {
    std::vector<Timer> list;
    UINT nextFreeId = 1; // for timers without a window
};

Timers& TheTimers()
{
    static Timers* timers = new Timers;
    return *timers;
}

bool IsDue(const Timer& timer, DWORD now)
{
    return static_cast<std::int32_t>(now - timer.due) >= 0;
}

} // namespace

namespace user {

bool RetrieveTimer(MSG* out, Window* filter, UINT first, UINT last, bool remove)
{
    if (!InRange(WM_TIMER, first, last))
        return false;
    DWORD now = GetTickCount();
    for (Timer& timer : TheTimers().list) {
        if (!IsDue(timer, now) || (timer.window && !WindowManager::Get().Find(timer.window)))
            continue;
        if (filter && !PassesFilter(timer.window, filter))
            continue;
        *out = MSG{timer.window, WM_TIMER,
                   timer.id,     reinterpret_cast<LPARAM>(timer.procedure),
                   now,          WindowManager::Get().cursor};
        if (remove)
            timer.due = now + timer.elapse;
        return true;
    }
    return false;
}

bool DispatchTimerProcedure(const MSG& message)
{
    if (message.message != WM_TIMER || !message.lParam)
        return false;
    // Only a procedure of a live timer is called: a stale message names nothing.
    for (const Timer& timer : TheTimers().list) {
        if (timer.window == message.hwnd && timer.id == message.wParam &&
            reinterpret_cast<LPARAM>(timer.procedure) == message.lParam) {
            timer.procedure(message.hwnd, WM_TIMER, timer.id, GetTickCount());
            return true;
        }
    }
    return true;
}

void ResetTimers()
{
    TheTimers() = Timers{};
}

void TimersLeave(HWND window)
{
    std::erase_if(TheTimers().list, [&](const Timer& timer) { return timer.window == window; });
}

} // namespace user

namespace user::internal {

std::optional<DWORD> NextTimerDue()
{
    std::optional<DWORD> next;
    DWORD now = GetTickCount();
    for (const Timer& timer : TheTimers().list) {
        if (timer.window && !WindowManager::Get().Find(timer.window))
            continue;
        DWORD wait = IsDue(timer, now) ? 0 : timer.due - now;
        if (!next || wait < *next - now)
            next = now + wait;
    }
    return next;
}

} // namespace user::internal

UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC procedure)
{
    Timers& timers = TheTimers();
    if (window && !WindowManager::Get().Find(window))
        return 0;
    if (!window) {
        // Timers without a window are told apart by the id the call gives.
        id = timers.nextFreeId++;
        if (timers.nextFreeId == 0)
            timers.nextFreeId = 1;
    }
    Timer timer{window, id, std::max<UINT>(elapse, 1), GetTickCount() + std::max<UINT>(elapse, 1), procedure};
    auto same = std::find_if(timers.list.begin(), timers.list.end(),
                             [&](const Timer& t) { return t.window == window && t.id == id; });
    if (same != timers.list.end())
        *same = timer; // setting a timer again starts its period afresh
    else
        timers.list.push_back(timer);
    return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT id)
{
    auto& list = TheTimers().list;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == list.end())
        return FALSE;
    list.erase(it);
    return TRUE;
}
