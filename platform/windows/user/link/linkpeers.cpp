// Windows of other programs: each has a handle of its own kind in this
// program's value space (so it never names a window of this program), kept
// for as long as the program runs (or until the window manager's reset), and
// every call on it is a request to the program behind the entry it came
// from. A program that has ended answers nothing: its windows are no longer
// windows.
#include "link/link.h"

#include "win/handles.h"

#include <map>
#include <memory>
#include <utility>

namespace user::link {

namespace {

struct PeerWindow {
    std::string entry; // the entry of the program it belongs to
    WORD remote;       // its handle in that program
};

struct PeerWindows {
    std::map<std::pair<std::string, WORD>, HWND> byRemote;
    std::vector<std::unique_ptr<PeerWindow>> records;
};

PeerWindows& ThePeerWindows()
{
    static PeerWindows* windows = new PeerWindows;
    return *windows;
}

HWND HandleFor(const std::string& entry, WORD remote)
{
    if (!remote)
        return nullptr;
    PeerWindows& windows = ThePeerWindows();
    auto key = std::make_pair(entry, remote);
    if (auto it = windows.byRemote.find(key); it != windows.byRemote.end())
        return it->second;
    auto record = std::make_unique<PeerWindow>(PeerWindow{entry, remote});
    WORD value = handles::Allocate(handles::Kind::PeerWindow, record.get());
    if (!value)
        return nullptr;
    windows.records.push_back(std::move(record));
    windows.byRemote.emplace(key, HWND(value));
    return HWND(value);
}

const PeerWindow* RecordOf(HWND handle)
{
    return static_cast<const PeerWindow*>(handles::Lookup(handle.value(), handles::Kind::PeerWindow));
}

// Asks the program of a peer window; the answer's value, or 0 when it did
// not answer.
DWORD Ask(HWND handle, Request request)
{
    const PeerWindow* window = RecordOf(handle);
    if (!window)
        return 0;
    request.window = window->remote;
    Outcome outcome = Call(window->entry, request);
    if (outcome.reach != Reach::Answered || outcome.reply.status != Status::Done)
        return 0;
    return outcome.reply.value;
}

Request Of(Operation operation, DWORD number = 0)
{
    Request request;
    request.operation = operation;
    request.number = number;
    return request;
}

} // namespace

void ForgetPeerWindows()
{
    PeerWindows& windows = ThePeerWindows();
    for (const auto& [remote, handle] : windows.byRemote)
        handles::Free(handle.value());
    windows.byRemote.clear();
    windows.records.clear();
}

bool IsPeerWindow(HWND handle)
{
    return handle && handles::KindOf(handle.value()) == handles::Kind::PeerWindow;
}

HWND FindPeerWindow(LPCSTR className, LPCSTR windowName)
{
    // A class atom means nothing to another program: only names are looked for.
    if (className && reinterpret_cast<std::uintptr_t>(className) <= 0xFFFF)
        return nullptr;
    std::optional<std::string> directory = UsableDirectory(false);
    if (!directory)
        return nullptr;
    Request request = Of(Operation::Find);
    if (className)
        request.className = className;
    if (windowName)
        request.title = windowName;
    for (const std::string& entry : EntryNames(*directory)) {
        Outcome outcome = Call(entry, request);
        if (outcome.reach == Reach::Answered && outcome.reply.status == Status::Done && outcome.reply.value)
            return HandleFor(entry, static_cast<WORD>(outcome.reply.value));
    }
    return nullptr;
}

BOOL PeerIsWindow(HWND handle)
{
    return Ask(handle, Of(Operation::IsWindow)) ? TRUE : FALSE;
}

BOOL PeerIsIconic(HWND handle)
{
    return Ask(handle, Of(Operation::IsIconic)) ? TRUE : FALSE;
}

HWND PeerLastActivePopup(HWND handle)
{
    const PeerWindow* window = RecordOf(handle);
    WORD popup = static_cast<WORD>(Ask(handle, Of(Operation::LastActivePopup)));
    return window ? HandleFor(window->entry, popup) : HWND();
}

BOOL PeerShowWindow(HWND handle, int command)
{
    return Ask(handle, Of(Operation::Show, static_cast<DWORD>(command))) ? TRUE : FALSE;
}

BOOL PeerBringWindowToTop(HWND handle)
{
    return Ask(handle, Of(Operation::BringToTop)) ? TRUE : FALSE;
}

BOOL PeerOpenIcon(HWND handle)
{
    return Ask(handle, Of(Operation::OpenIcon)) ? TRUE : FALSE;
}

BOOL PeerPostMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only integers cross: wParam and lParam as the 16-bit system had them
    // at most, 32 bits each.
    Request request = Of(Operation::Post, message);
    request.wParam = static_cast<DWORD>(wParam);
    request.lParam = static_cast<LONG>(lParam);
    return Ask(handle, request) ? TRUE : FALSE;
}

} // namespace user::link
