// The cross-program link inside the window manager: the link directory and
// its entries, the program's own entry answering requests, and the windows
// of other programs that the documented calls reach through it.
#pragma once

#include "link/linkprotocol.h"

#include "win/linkinternal.h"
#include "win/user.h"

#include <cerrno>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>

namespace user::link {

// The link directory and its entries (linkdirectory.cpp).
void Log(const std::string& line);
// The link directory when it is usable: a directory of this user's that no
// one else may enter. `create` makes it (mode 0700) when it is missing.
// Refusals are logged once per directory, and said in `why` when given.
std::optional<std::string> UsableDirectory(bool create, std::string* why = nullptr);
// Whether the program at the other end of a connected socket may be talked to.
bool PeerAllowed(int socket, programlink::internal::PeerCredentials& credentials);
// The socket address of an entry, whatever the length of its path: a path
// too long for an address is reached through its directory, held open as a
// descriptor for as long as the address lives (/proc/self/fd/N/NAME), so
// that a deep link directory serves as well as a short one.
class EntryAddress {
public:
    explicit EntryAddress(const std::string& path);
    ~EntryAddress();
    EntryAddress(const EntryAddress&) = delete;
    EntryAddress& operator=(const EntryAddress&) = delete;

    // False when the path has no address (its directory cannot be opened):
    // then the error says why.
    bool Valid() const { return m_valid; }
    int Error() const { return m_error; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&m_address); }
    socklen_t Size() const { return sizeof m_address; }

private:
    sockaddr_un m_address{};
    int m_directory = -1;
    int m_error = ENAMETOOLONG;
    bool m_valid = false;
};

// The entries of other programs in the directory, by name, in order.
std::vector<std::string> EntryNames(const std::string& directory);

// One request to the program of an entry, answered or not.
enum class Reach {
    Answered,
    Gone,    // no program behind the entry any more (a stale entry is removed)
    Refused, // the entry or the program at it failed the checks
    Failed,  // no answer in time, or an answer that did not parse
};
struct Outcome {
    Reach reach = Reach::Failed;
    Reply reply;
};
Outcome Call(const std::string& entryName, const Request& request);

// The program's own entry (linkserver.cpp).
// Accepts connections and answers the requests waiting; never waits. It may
// run within an answer of its own (a procedure that asks another program).
void ServiceOwnEntry();
// The descriptor that becomes readable when a request comes, or -1.
int OwnDescriptor();
const std::string& OwnEntryName();

// Windows of other programs (linkpeers.cpp).
bool IsPeerWindow(HWND handle);
HWND FindPeerWindow(LPCSTR className, LPCSTR windowName);
BOOL PeerIsWindow(HWND handle);
BOOL PeerIsIconic(HWND handle);
HWND PeerLastActivePopup(HWND handle);
BOOL PeerShowWindow(HWND handle, int command);
BOOL PeerBringWindowToTop(HWND handle);
BOOL PeerOpenIcon(HWND handle);
BOOL PeerPostMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
// Frees the handles of every peer window this program has met, as its end
// would: the window manager's reset between runs in one process.
void ForgetPeerWindows();

// This program's top-level window of a class and title (windows.cpp).
HWND FindOwnWindow(LPCSTR className, LPCSTR windowName);

} // namespace user::link
