// The modal loop that message boxes, dialogs and the programs' own loops
// share.
#include "input.h"
#include "window.h"

#include "win/userinput.h"
#include "win/usermodal.h"

bool user::RunModalLoop(const ModalLoop& loop)
{
    bool idle = false;
    for (;;) {
        if ((loop.done && loop.done()) || !IsWindow(loop.window))
            return true;
        MSG message;
        if (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return false;
            }
            if (!loop.filter || !loop.filter(message)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
            idle = false;
            continue;
        }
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
