#include "win/userrecording.h"

#include "windowmanager/window.h"

namespace user::internal {

BOOL AttachWindowRecorder(HWND handle, std::shared_ptr<gdi::internal::DcRecorder> recorder)
{
    Window* window = WindowManager::Get().Find(handle);
    if (!window)
        return FALSE;
    window->recorder = std::move(recorder);
    // A context the window keeps hears the recorder from now on.
    if (window->ownDC)
        gdi::internal::AttachRecorder(window->ownDC, window->recorder);
    return TRUE;
}

} // namespace user::internal
