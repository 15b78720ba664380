// The program's message queue: posted messages in order, the quit, paint
// messages made from update regions when nothing else waits, the clock.
#include "input/events.h"
#include "input/input.h"
#include "link/link.h"
#include "windowmanager/window.h"

#include "win/userinput.h"
#include "win/usermodal.h"

#include "win/userinternal.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>

using namespace user;

namespace {

struct Posted {
    MSG message;
    bool fromOutside = false; // another program asked for it through the link

    // Whether it waits in the queue for now: what another program asks is
    // carried out once no modal loop runs (PostFromOutside).
    bool Held() const { return fromOutside && ModalLoopDepth() > 0; }
};

struct Queue {
    std::deque<Posted> posted;
    bool quit = false;
    int quitCode = 0;
    MSG last{}; // the last message retrieved
    std::optional<DWORD> virtualTime;
    internal::WaitHandler waitHandler;
    internal::PresentHandler presentHandler;
    internal::PollHandler pollHandler;
    bool presentDue = false;
};

Queue& TheQueue()
{
    static Queue* queue = new Queue;
    return *queue;
}

bool Retrieve(MSG* out, HWND filterHandle, UINT first, UINT last, bool remove)
{
    Queue& queue = TheQueue();
    WindowManager& manager = WindowManager::Get();
    Window* filter = nullptr;
    if (filterHandle) {
        filter = manager.Find(filterHandle);
        if (!filter)
            return false;
    }
    for (auto it = queue.posted.begin(); it != queue.posted.end();) {
        const MSG& posted = it->message;
        if (posted.hwnd && !manager.Find(posted.hwnd)) {
            it = queue.posted.erase(it); // the window is gone: its messages go with it
            continue;
        }
        if (it->Held()) {
            ++it; // waits where it is for the modal loops to end
            continue;
        }
        if (PassesFilter(posted.hwnd, filter) && InRange(posted.message, first, last)) {
            *out = posted;
            if (remove)
                queue.posted.erase(it);
            queue.last = *out;
            queue.presentDue = true;
            return true;
        }
        ++it;
    }
    if (RetrieveInput(out, filter, first, last, remove)) {
        queue.last = *out;
        queue.presentDue = true;
        return true;
    }
    if (queue.quit && InRange(WM_QUIT, first, last)) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(queue.quitCode);
        out->time = GetTickCount();
        out->pt = manager.cursor;
        if (remove)
            queue.quit = false;
        queue.last = *out;
        return true;
    }
    if (InRange(WM_PAINT, first, last)) {
        if (Window* window = FindWindowToPaint(filter)) {
            *out = MSG{};
            out->hwnd = window->handle;
            out->message = PaintMessageOf(*window);
            out->time = GetTickCount();
            out->pt = manager.cursor;
            queue.last = *out;
            queue.presentDue = true;
            return true;
        }
    }
    if (RetrieveTimer(out, filter, first, last, remove)) {
        queue.last = *out;
        queue.presentDue = true;
        return true;
    }
    BlinkCaretIfDue();
    return false;
}

// The display takes in host events; a handler that retrieves messages
// itself does not poll again from within.
void Poll()
{
    PollEventSources();
    Queue& queue = TheQueue();
    static bool polling = false;
    if (!queue.pollHandler || polling)
        return;
    polling = true;
    internal::PollHandler handler = queue.pollHandler;
    handler();
    polling = false;
}

void Present()
{
    Queue& queue = TheQueue();
    if (!queue.presentDue)
        return;
    queue.presentDue = false;
    if (queue.presentHandler)
        queue.presentHandler();
}

void WaitForInput()
{
    Queue& queue = TheQueue();
    if (queue.waitHandler) {
        internal::WaitHandler handler = queue.waitHandler;
        handler();
        return;
    }
    programs::ReapNow();
    internal::WaitForEvents(internal::IdleWaitMilliseconds());
}

BOOL PostTo(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, bool fromOutside = false)
{
    MSG msg{};
    msg.hwnd = handle;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    msg.pt = WindowManager::Get().cursor;
    TheQueue().posted.push_back({msg, fromOutside});
    return TRUE;
}

} // namespace

namespace user {

void PresentWhenDry()
{
    TheQueue().presentDue = true;
}

void PresentNow()
{
    TheQueue().presentDue = true;
    Present();
}

bool PassesFilter(HWND target, Window* filter)
{
    // A message passes when it is for the filter window or one of its descendants.
    if (!filter)
        return true;
    if (target == filter->handle)
        return true;
    return IsChild(filter->handle, target) != 0;
}

void WaitOnce()
{
    Present();
    WaitForInput();
}

void DropPostedFor(HWND handle)
{
    std::erase_if(TheQueue().posted, [&](const Posted& posted) { return posted.message.hwnd == handle; });
}

// What another program asks waits for this program's modal loops: while a
// dialog, a message box, a property sheet or a menu runs, the message stays
// in the queue, passed over by every retrieval (whoever retrieves: the
// check is made when the message would be taken, so one that arrived
// before a dialog opened waits for it too), and is retrieved in its turn
// once no modal loop runs. Of the messages from outside still waiting for
// one window and number only the latest is kept: a person who asked twice
// wants what they asked last. The program's own posts are never held.
BOOL PostFromOutside(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!handle || !WindowManager::Get().Find(handle))
        return FALSE;
    std::erase_if(TheQueue().posted, [&](const Posted& posted) {
        return posted.fromOutside && posted.message.hwnd == handle && posted.message.message == message;
    });
    return PostTo(handle, message, wParam, lParam, true);
}

void ResetQueue()
{
    Queue& queue = TheQueue();
    queue.posted.clear();
    queue.quit = false;
    queue.quitCode = 0;
    queue.last = MSG{};
    ResetInput();
    ResetTimers();
    ResetCaret();
}

} // namespace user

LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowManager& manager = WindowManager::Get();
    if (handle == HWND_BROADCAST) {
        std::vector<HWND> topLevel;
        for (Window* window : manager.Desktop().children)
            topLevel.push_back(window->handle);
        for (HWND window : topLevel)
            Send(manager.Find(window), message, wParam, lParam);
        return 0;
    }
    return Send(manager.Find(handle), message, wParam, lParam);
}

BOOL PostMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (link::IsPeerWindow(handle))
        return link::PeerPostMessage(handle, message, wParam, lParam);
    WindowManager& manager = WindowManager::Get();
    if (handle == HWND_BROADCAST) {
        for (Window* window : manager.Desktop().children)
            PostTo(window->handle, message, wParam, lParam);
        return TRUE;
    }
    if (handle && !manager.Find(handle))
        return FALSE;
    return PostTo(handle, message, wParam, lParam);
}

BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (task != GetCurrentTask())
        return FALSE;
    return PostTo(nullptr, message, wParam, lParam);
}

BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last)
{
    if (!message)
        return FALSE;
    for (;;) {
        Poll();
        if (window && !IsWindow(window)) {
            // Nothing can ever come for a window that is gone.
            *message = MSG{};
            message->message = WM_QUIT;
            return FALSE;
        }
        if (Retrieve(message, window, first, last, true))
            return message->message != WM_QUIT;
        Present();
        WaitForInput();
    }
}

BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove)
{
    if (!message)
        return FALSE;
    Poll();
    if (Retrieve(message, window, first, last, (remove & PM_REMOVE) != 0))
        return TRUE;
    Present();
    return FALSE;
}

LRESULT DispatchMessage(const MSG* message)
{
    if (!message)
        return 0;
    if (message->message == WM_TIMER && message->lParam) {
        WindowManager::Delivery delivery;
        DispatchTimerProcedure(*message);
        return 0;
    }
    if (!message->hwnd)
        return 0;
    return Send(WindowManager::Get().Find(message->hwnd), message->message, message->wParam, message->lParam);
}

BOOL TranslateMessage(const MSG* message)
{
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    BYTE character = CharacterOfKey(static_cast<int>(message->wParam), GetKeyState(VK_SHIFT) < 0,
                                    GetKeyState(VK_CONTROL) < 0, (GetKeyState(VK_CAPITAL) & 1) != 0);
    if (!character)
        return FALSE;
    // The character comes before anything else posted, as the next message.
    MSG translated = *message;
    translated.message = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    translated.wParam = character;
    TheQueue().posted.push_front({translated});
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    Queue& queue = TheQueue();
    queue.quit = true;
    queue.quitCode = exitCode;
}

void WaitMessage()
{
    MSG message;
    for (Poll(); !Retrieve(&message, nullptr, 0, 0, false); Poll()) {
        Present();
        WaitForInput();
    }
}

BOOL InSendMessage()
{
    return FALSE; // every send comes from this program's own thread
}

void ReplyMessage(LRESULT) {}

DWORD GetMessagePos()
{
    const MSG& last = TheQueue().last;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(last.pt.x), static_cast<WORD>(last.pt.y)));
}

LONG GetMessageTime()
{
    return static_cast<LONG>(TheQueue().last.time);
}

DWORD GetQueueStatus(UINT)
{
    const auto& posted = TheQueue().posted;
    const bool waiting = std::any_of(posted.begin(), posted.end(), [](const Posted& each) { return !each.Held(); });
    DWORD status = waiting ? QS_POSTMESSAGE : 0;
    if (HasRawInput())
        status |= QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON;
    return status;
}

BOOL SetMessageQueue(int size)
{
    return size > 0 ? TRUE : FALSE;
}

DWORD GetTickCount()
{
    Queue& queue = TheQueue();
    if (queue.virtualTime)
        return *queue.virtualTime;
    static const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

DWORD GetCurrentTime()
{
    return GetTickCount();
}

namespace user::internal {

void SetVirtualTime(std::optional<DWORD> milliseconds)
{
    TheQueue().virtualTime = milliseconds;
}

int IdleWaitMilliseconds()
{
    constexpr int Slice = 10;
    constexpr int Longest = 1000;
    if (TheQueue().virtualTime || programs::RunningCount() > 0)
        return Slice;
    DWORD now = GetTickCount();
    int wait = Longest;
    for (std::optional<DWORD> due : {NextTimerDue(), NextCaretBlink()}) {
        if (!due)
            continue;
        auto left = static_cast<std::int32_t>(*due - now);
        // Still due after the loop looked: a filter holds it back, and it is
        // looked for again at the old pace rather than at once forever.
        wait = std::min(wait, left > 0 ? static_cast<int>(left) : Slice);
    }
    return wait;
}

WaitHandler SetWaitHandler(WaitHandler handler)
{
    return std::exchange(TheQueue().waitHandler, std::move(handler));
}

PollHandler SetPollHandler(PollHandler handler)
{
    return std::exchange(TheQueue().pollHandler, std::move(handler));
}

PresentHandler SetPresentHandler(PresentHandler handler)
{
    return std::exchange(TheQueue().presentHandler, std::move(handler));
}

bool HasPendingWork()
{
    Queue& queue = TheQueue();
    MSG last = queue.last;
    bool presentDue = queue.presentDue;
    MSG message;
    bool pending = Retrieve(&message, nullptr, 0, 0, false);
    queue.last = last;
    queue.presentDue = presentDue;
    return pending;
}

} // namespace user::internal
