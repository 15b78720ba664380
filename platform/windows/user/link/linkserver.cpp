// The program's own entry in the link directory: a listening socket,
// serviced from the message loop (never by a thread of its own), that
// answers other programs' requests about this program's top-level windows.
#include "input/input.h"
#include "link/link.h"
#include "menus/menus.h"
#include "windowmanager/window.h"

#include "win/link.h"
#include "win/userinternal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace user::link {

namespace {

// A connection that has said nothing for this long is dropped.
constexpr auto QuietLimit = std::chrono::seconds(5);
// Connections waiting for their request at most; more are turned away.
constexpr std::size_t PendingLimit = 32;

struct Pending {
    std::uint64_t serial; // never reused, unlike the descriptor's number
    int socket;
    pid_t process;
    std::chrono::steady_clock::time_point since;
};

struct Server {
    int listener = -1;
    int events = -1; // epoll: readable when a connection or a request waits
    int sourceId = 0;
    pid_t owner = 0; // the process that opened it (a forked child must not remove it)
    std::string entryName;
    std::string entryPath;
    std::vector<Pending> pending;
    std::uint64_t nextSerial = 1;
    std::vector<programlink::AcceptedMessage> accepted;
    std::string failure; // why the last Open failed
};

Server& TheServer()
{
    static Server* server = new Server;
    return *server;
}

void Drop(Server& server, int socket)
{
    std::erase_if(server.pending, [&](const Pending& pending) { return pending.socket == socket; });
    ::close(socket);
}

void AcceptConnections(Server& server)
{
    for (;;) {
        int socket = ::accept4(server.listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0)
            return;
        programlink::internal::PeerCredentials credentials;
        if (!PeerAllowed(socket, credentials)) {
            Log("refused a connection from process " + std::to_string(credentials.process) + " (user " +
                std::to_string(credentials.user) + "): it fails the credential check");
            ::close(socket);
            continue;
        }
        if (server.pending.size() >= PendingLimit) {
            ::close(socket);
            continue;
        }
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = socket;
        ::epoll_ctl(server.events, EPOLL_CTL_ADD, socket, &event);
        server.pending.push_back(
            Pending{server.nextSerial++, socket, credentials.process, std::chrono::steady_clock::now()});
    }
}

// A top-level window of this program, or null: requests reach nothing else.
Window* TopLevel(WORD value)
{
    WindowManager& manager = WindowManager::Get();
    Window* window = manager.Find(HWND(value));
    return window && window->parent == &manager.Desktop() ? window : nullptr;
}

// The program's entry that takes the message, or null.
const programlink::AcceptedMessage* Accepted(const Server& server, const Request& request)
{
    for (const programlink::AcceptedMessage& accepted : server.accepted) {
        if (accepted.message == request.number && (!accepted.wParam || *accepted.wParam == request.wParam))
            return &accepted;
    }
    return nullptr;
}

// Whether a show command makes the window active.
bool Activates(DWORD command)
{
    return command == SW_SHOWNORMAL || command == SW_SHOWMAXIMIZED || command == SW_SHOW ||
           command == SW_RESTORE;
}

// A window another program brings forward is where the person works next.
// One held off by a dialog or a box of its own (disabled while that runs)
// cannot be made active itself: the activation goes to the dialog, through
// the last active pop-ups down to the one that takes input, so that the
// keys reach it however the window came forward (raised, restored from an
// icon, maximised).
void ActivateWhatHoldsItOff(HWND window)
{
    if (IsWindowEnabled(window) || !IsWindowVisible(window) || IsIconic(window))
        return;
    HWND held = window;
    for (HWND popup = GetLastActivePopup(held); !IsWindowEnabled(held) && popup && popup != held;
         popup = GetLastActivePopup(held))
        held = popup;
    if (held != window && IsWindowEnabled(held))
        SetActiveWindow(held);
}

std::string Hex(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

Reply Answer(Server& server, const Request& request, pid_t from)
{
    Reply reply;
    HWND window(request.window);
    if (request.operation == Operation::Find) {
        reply.value = FindOwnWindow(request.className ? request.className->c_str() : nullptr,
                                    request.title ? request.title->c_str() : nullptr)
                          .value();
        return reply;
    }
    if (!TopLevel(request.window))
        return reply; // no such window: every answer is 0
    switch (request.operation) {
    case Operation::IsWindow:
        reply.value = TRUE;
        break;
    case Operation::IsIconic:
        reply.value = static_cast<DWORD>(IsIconic(window));
        break;
    case Operation::LastActivePopup:
        reply.value = GetLastActivePopup(window).value();
        break;
    case Operation::Show:
        reply.value = static_cast<DWORD>(ShowWindow(window, static_cast<int>(request.number)));
        if (Activates(request.number))
            ActivateWhatHoldsItOff(window);
        break;
    case Operation::BringToTop:
        reply.value = static_cast<DWORD>(BringWindowToTop(window));
        ActivateWhatHoldsItOff(window);
        break;
    case Operation::OpenIcon:
        reply.value = static_cast<DWORD>(OpenIcon(window));
        ActivateWhatHoldsItOff(window);
        break;
    case Operation::Post: {
        const programlink::AcceptedMessage* accepted = Accepted(server, request);
        if (!accepted) {
            Log("dropped message " + Hex(request.number) + " (wParam " + std::to_string(request.wParam) +
                ", lParam " + std::to_string(request.lParam) + ") for window " +
                std::to_string(request.window) + " from process " + std::to_string(from) +
                ": not taken from outside");
            reply.status = Status::Refused;
            break;
        }
        // What another program asks (its Exit, a move between the programs)
        // comes from a person at work there: a menu left open here ends
        // first, so that the request is handled as soon as the menu is gone,
        // not within the menus' loop and not after a key is next pressed
        // here. A dialog or a box open here is left to the person: what is
        // asked waits in the queue until it has ended, unless the entry
        // says that its window decides itself.
        EndMenuLoops();
        if (accepted->delivery == programlink::Delivery::AtOnce)
            reply.value =
                static_cast<DWORD>(PostMessage(window, request.number, request.wParam, request.lParam));
        else
            reply.value =
                static_cast<DWORD>(PostFromOutside(window, request.number, request.wParam, request.lParam));
        break;
    }
    case Operation::Find:
        break;
    }
    return reply;
}

// One connection at a time, each looked up again by its serial before it is
// touched: answering runs window procedures, which may close the link or
// accept connections, so a descriptor number taken from the list earlier may
// by then belong to another connection or to a file.
void AnswerWaitingRequests(Server& server)
{
    std::vector<std::uint64_t> serials;
    for (const Pending& pending : server.pending)
        serials.push_back(pending.serial);
    for (std::uint64_t serial : serials) {
        auto it = std::find_if(server.pending.begin(), server.pending.end(),
                               [&](const Pending& pending) { return pending.serial == serial; });
        if (it == server.pending.end())
            continue; // answered or dropped meanwhile
        const Pending connection = *it;
        std::array<BYTE, MaxPacket + 1> packet;
        ssize_t size = ::recv(connection.socket, packet.data(), packet.size(), MSG_DONTWAIT | MSG_TRUNC);
        if (size < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (std::chrono::steady_clock::now() - connection.since > QuietLimit)
                Drop(server, connection.socket);
            continue;
        }
        // Off the list (and out of the wait) before it is answered: from here
        // on the descriptor is this call's alone.
        server.pending.erase(it);
        ::epoll_ctl(server.events, EPOLL_CTL_DEL, connection.socket, nullptr);
        std::optional<Request> request;
        if (size > 0 && static_cast<std::size_t>(size) <= MaxPacket)
            request = DecodeRequest(std::span<const BYTE>(packet.data(), static_cast<std::size_t>(size)));
        Reply reply;
        if (size > 0 && !request) {
            Log("refused a malformed request from process " + std::to_string(connection.process));
            reply.status = Status::Malformed;
        } else if (request) {
            reply = Answer(server, *request, connection.process);
        }
        if (size > 0) {
            std::array<BYTE, ReplySize> answer = Encode(reply);
            ::send(connection.socket, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        }
        ::close(connection.socket);
    }
}

void RemoveEntryAtExit()
{
    Server& server = TheServer();
    if (server.listener >= 0 && server.owner == ::getpid())
        ::unlink(server.entryPath.c_str());
}

std::string NewEntryName()
{
    std::random_device random;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    return std::to_string(::getpid()) + "-" + suffix;
}

} // namespace

void ServiceOwnEntry()
{
    Server& server = TheServer();
    if (server.listener < 0)
        return;
    AcceptConnections(server);
    AnswerWaitingRequests(server);
}

int OwnDescriptor()
{
    return TheServer().events;
}

const std::string& OwnEntryName()
{
    return TheServer().entryName;
}

} // namespace user::link

namespace programlink {

using namespace user::link;

bool Open()
{
    Server& server = TheServer();
    if (server.listener >= 0 && server.owner != ::getpid())
        Close(); // a forked copy of another program's entry: that entry stays its own
    if (server.listener >= 0)
        return true;
    server.failure.clear();
    std::optional<std::string> directory = UsableDirectory(true, &server.failure);
    if (!directory)
        return false;
    std::string name = NewEntryName();
    std::string path = *directory + "/" + name;
    // Made under a dot name and renamed when it listens, so that no one
    // takes it for the entry of a program that has ended.
    std::string making = *directory + "/." + name;
    EntryAddress address(making);
    if (!address.Valid()) {
        server.failure =
            "the program's entry in " + *directory + " cannot be named: " + std::strerror(address.Error());
        Log(server.failure);
        return false;
    }
    int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int events = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    if (listener < 0 || events < 0 || ::bind(listener, address.Get(), address.Size()) != 0 ||
        ::listen(listener, 16) != 0 || ::rename(making.c_str(), path.c_str()) != 0 ||
        ::epoll_ctl(events, EPOLL_CTL_ADD, listener, &event) != 0) {
        server.failure = "the program's entry in " + *directory + " cannot be made: " + std::strerror(errno);
        Log(server.failure);
        ::unlink(making.c_str());
        if (listener >= 0)
            ::close(listener);
        if (events >= 0)
            ::close(events);
        return false;
    }
    server.listener = listener;
    server.events = events;
    server.owner = ::getpid();
    server.entryName = name;
    server.entryPath = path;
    server.sourceId = user::internal::AddEventSource({events, [] { ServiceOwnEntry(); }});
    static bool exitHookSet = false;
    if (!exitHookSet)
        exitHookSet = std::atexit(RemoveEntryAtExit) == 0;
    return true;
}

void Close()
{
    Server& server = TheServer();
    if (server.listener < 0)
        return;
    user::internal::RemoveEventSource(server.sourceId);
    for (const Pending& pending : server.pending)
        ::close(pending.socket);
    server.pending.clear();
    ::close(server.listener);
    ::close(server.events);
    if (server.owner == ::getpid())
        ::unlink(server.entryPath.c_str());
    server.listener = server.events = -1;
    server.sourceId = 0;
    server.entryName.clear();
    server.entryPath.clear();
}

bool IsOpen()
{
    return TheServer().listener >= 0;
}

std::string WhyNotOpen()
{
    return TheServer().failure;
}

void AcceptFromOutside(std::vector<AcceptedMessage> messages)
{
    TheServer().accepted = std::move(messages);
}

} // namespace programlink

namespace programlink::internal {

std::string OwnEntry()
{
    return user::link::TheServer().entryPath;
}

} // namespace programlink::internal
