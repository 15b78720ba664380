// The modal loop that message boxes, dialogs and the programs' own loops
// share.
#include "input/input.h"
#include "windowmanager/window.h"

#include "win/hooks.h"
#include "win/userinput.h"
#include "win/usermodal.h"

#include <utility>
#include <vector>

namespace {

// depth counts the modal loops running now, nested ones included, and whenEnded holds steps that
// wait until depth is back to zero.
struct ModalLoops {
    int depth = 0;
    std::vector<std::function<void()>> whenEnded;
};

ModalLoops& Loops()
{
    static ModalLoops loops;
    return loops;
}

} // namespace

int user::ModalLoopDepth()
{
    return Loops().depth;
}

void user::WhenModalLoopsEnd(std::function<void()> step)
{
    // With no modal loop running, the step runs before this call returns; otherwise it queues
    // behind the earlier steps.
    if (Loops().depth == 0)
        step();
    else
        Loops().whenEnded.push_back(std::move(step));
}

user::ModalLoopCount::ModalLoopCount()
{
    ++Loops().depth;
}

user::ModalLoopCount::~ModalLoopCount()
{
    // Only the outermost count's end runs the queued steps; an inner loop ending only lowers the
    // depth.
    if (--Loops().depth > 0)
        return;
    // A step may run a modal loop of its own, and wait again.
    std::vector<std::function<void()>> steps = std::exchange(Loops().whenEnded, {});
    for (auto& step : steps)
        step();
}

user::ModalWindow::ModalWindow(HWND window, int level) : m_window(window)
{
    WindowManager& manager = WindowManager::Get();
    // Only a window the manager knows is marked and listed; for an unknown handle the destructor's
    // erase finds nothing.
    if (Window* record = manager.Find(window)) {
        record->modalLevel = level;
        manager.modalWindows.push_back(window);
    }
}

user::ModalWindow::~ModalWindow()
{
    WindowManager& manager = WindowManager::Get();
    std::erase(manager.modalWindows, m_window);
    if (Window* record = manager.Find(m_window))
        record->modalLevel = 0;
}

bool user::RunModalLoop(const ModalLoop& loop)
{
    // The count lives for the whole loop, so deferred steps wait until this loop and every outer
    // one have returned.
    ModalLoopCount counting;
    bool idle = false;
    for (;;) {
        if ((loop.done && loop.done()) || !IsWindow(loop.window))
            return true;
        MSG message;
        if (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // The quit is posted again so that an outer loop, or the program's own GetMessage,
                // sees it too.
                PostQuitMessage(static_cast<int>(message.wParam));
                return false;
            }
            // A message hook that claims the message, told idleKind as its code, keeps it from the
            // filter and from dispatch.
            if (CallMsgFilter(&message, static_cast<int>(loop.idleKind))) {
                idle = false;
                continue;
            }
            if (!loop.filter || !loop.filter(message)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
            idle = false;
            continue;
        }
        // The first empty pass only notifies; the next empty pass waits, so anything the idle step
        // posts is seen before sleeping.
        if (!idle) {
            // The owner hears once that the loop has nothing to do.
            idle = true;
            if (HWND owner = GetWindow(loop.window, GW_OWNER); owner && loop.enterIdle)
                SendMessage(owner, WM_ENTERIDLE, loop.idleKind, loop.window.value());
            if (loop.idle)
                loop.idle();
            continue;
        }
        WaitOnce();
    }
}

bool user::RunModalLoop(HWND window, std::function<bool()> done)
{
    ModalLoop loop;
    loop.window = window;
    loop.done = std::move(done);
    return RunModalLoop(loop);
}
