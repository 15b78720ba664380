// The link directory, its entries and one request to the program behind an
// entry. Every entry and every connection is checked: the directory must be
// this user's alone, an entry a socket of this user's, and the program at
// the other end of a connection must pass the credential check.
#include "link/link.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace user::link {

namespace {

using programlink::internal::CredentialCheck;
using programlink::internal::LogHandler;
using programlink::internal::PeerCredentials;

// How long a program may take to answer a request.
constexpr int AnswerMilliseconds = 5000;

struct Settings {
    LogHandler log;
    CredentialCheck check;
    std::set<std::string> refusalsLogged; // each refused directory or entry is logged once
};

Settings& TheSettings()
{
    static Settings* settings = new Settings;
    return *settings;
}

void LogOnce(const std::string& key, const std::string& line)
{
    if (TheSettings().refusalsLogged.insert(key).second)
        Log(line);
}

std::string ConfiguredDirectory()
{
    if (const char* directory = std::getenv("VELORA_LINK_DIR"); directory && *directory)
        return directory;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/velora";
    return {};
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool FillAddress(sockaddr_un& address, const std::string& path)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Waits for the answer on `socket`, answering the requests that come to this
// program meanwhile, so that two programs asking each other at once do not
// wait out the limit. This holds within an answer of the program's own too
// (its procedure asking another program): that answer's connection is off
// the waiting list by then, and the others are answered in its stead.
bool AwaitAnswer(int socket)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(AnswerMilliseconds);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        int own = OwnDescriptor();
        pollfd descriptors[2] = {{socket, POLLIN, 0}, {own, POLLIN, 0}};
        int count = ::poll(descriptors, own >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (count < 0 && errno != EINTR)
            return false;
        if (descriptors[0].revents)
            return true;
        if (count > 0 && own >= 0 && descriptors[1].revents)
            ServiceOwnEntry();
    }
}

// Whether no one listens at a socket entry: the mark of an entry whose
// program has ended.
bool NobodyListens(const std::string& path)
{
    sockaddr_un address;
    if (!FillAddress(address, path))
        return false;
    Descriptor probe(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    return probe.get() >= 0 &&
           ::connect(probe.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
           errno == ECONNREFUSED;
}

// An entry being made has a dot name: "." followed by its program's process
// id and a dash. Until it listens no one can tell it from a dead one, so it
// is removed only once that program has ended: a crash between making the
// entry and naming it.
void RemoveIfAbandoned(const std::string& directory, const std::string& name)
{
    const char* digits = name.c_str() + 1;
    char* end = nullptr;
    errno = 0;
    long process = std::strtol(digits, &end, 10);
    if (end == digits || *end != '-' || process <= 0 || errno != 0)
        return;
    if (::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH)
        return; // its program runs still, or cannot be asked about
    std::string path = directory + "/" + name;
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == ::geteuid() &&
        NobodyListens(path))
        ::unlink(path.c_str());
}

} // namespace

void Log(const std::string& line)
{
    Settings& settings = TheSettings();
    if (settings.log) {
        settings.log(line);
        return;
    }
    std::fprintf(stderr, "link: %s\n", line.c_str());
    std::fflush(stderr);
}

std::optional<std::string> UsableDirectory(bool create)
{
    std::string directory = ConfiguredDirectory();
    if (directory.empty()) {
        if (create)
            LogOnce("", "no link directory: neither VELORA_LINK_DIR nor XDG_RUNTIME_DIR is set");
        return std::nullopt;
    }
    if (create && ::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        LogOnce(directory, "the link directory " + directory + " cannot be made: " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat status {};
    if (::lstat(directory.c_str(), &status) != 0)
        return std::nullopt; // none yet: no program has opened its entry
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0) {
        LogOnce(directory,
                "the link directory " + directory +
                    " is refused: it must be a directory of this user's that no one else may enter");
        return std::nullopt;
    }
    return directory;
}

bool PeerAllowed(int socket, PeerCredentials& credentials)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    credentials.process = peer.pid;
    credentials.user = peer.uid;
    const CredentialCheck& check = TheSettings().check;
    return check ? check(credentials) : peer.uid == ::geteuid();
}

std::vector<std::string> EntryNames(const std::string& directory)
{
    std::vector<std::string> names;
    DIR* listing = ::opendir(directory.c_str());
    if (!listing)
        return names;
    while (dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name.empty() || name == "." || name == ".." || name == OwnEntryName())
            continue;
        if (name[0] == '.') {
            RemoveIfAbandoned(directory, name); // an entry being made is no one's to call yet
            continue;
        }
        names.push_back(name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

Outcome Call(const std::string& entryName, const Request& request)
{
    Outcome outcome;
    std::optional<std::string> directory = UsableDirectory(false);
    if (!directory) {
        outcome.reach = Reach::Gone;
        return outcome;
    }
    std::string path = *directory + "/" + entryName;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        outcome.reach = Reach::Gone;
        return outcome;
    }
    if (!S_ISSOCK(status.st_mode) || status.st_uid != ::geteuid()) {
        LogOnce(path, "refused the entry " + entryName + ": not a socket of this user's");
        outcome.reach = Reach::Refused;
        return outcome;
    }
    sockaddr_un address;
    std::vector<BYTE> packet = Encode(request);
    if (!FillAddress(address, path) || packet.empty())
        return outcome;
    Descriptor connection(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (connection.get() < 0)
        return outcome;
    if (::connect(connection.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno == ECONNREFUSED) {
            // Nobody listens: the program ended without removing its entry.
            ::unlink(path.c_str());
            outcome.reach = Reach::Gone;
        } else if (errno == ENOENT) {
            outcome.reach = Reach::Gone;
        }
        return outcome;
    }
    PeerCredentials credentials;
    if (!PeerAllowed(connection.get(), credentials)) {
        Log("refused the entry " + entryName + ": its program (process " +
            std::to_string(credentials.process) + ", user " + std::to_string(credentials.user) +
            ") fails the credential check");
        outcome.reach = Reach::Refused;
        return outcome;
    }
    if (::send(connection.get(), packet.data(), packet.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(packet.size()))
        return outcome;
    if (!AwaitAnswer(connection.get())) {
        Log("the program of the entry " + entryName + " did not answer");
        return outcome;
    }
    std::array<BYTE, ReplySize + 1> answer{};
    ssize_t received = ::recv(connection.get(), answer.data(), answer.size(), MSG_DONTWAIT);
    if (received == 0) {
        outcome.reach = Reach::Gone; // it ended, or refused this program
        return outcome;
    }
    std::optional<Reply> reply =
        received > 0 ? DecodeReply(std::span<const BYTE>(answer.data(), static_cast<size_t>(received)))
                     : std::nullopt;
    if (!reply)
        return outcome;
    outcome.reach = Reach::Answered;
    outcome.reply = *reply;
    return outcome;
}

} // namespace user::link

namespace programlink::internal {

LogHandler SetLogHandler(LogHandler handler)
{
    return std::exchange(user::link::TheSettings().log, std::move(handler));
}

CredentialCheck SetCredentialCheck(CredentialCheck check)
{
    return std::exchange(user::link::TheSettings().check, std::move(check));
}

std::string Directory()
{
    std::optional<std::string> directory = user::link::UsableDirectory(false);
    return directory ? *directory : std::string();
}

} // namespace programlink::internal
