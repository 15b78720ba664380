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
#include <fcntl.h>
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
    EntryAddress address(path);
    if (!address.Valid())
        return false;
    Descriptor probe(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    return probe.get() >= 0 && ::connect(probe.get(), address.Get(), address.Size()) != 0 &&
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

// Logs a refusal once, and says it to a caller that asks why.
std::nullopt_t Refuse(std::string* why, const std::string& key, const std::string& line)
{
    LogOnce(key, line);
    if (why)
        *why = line;
    return std::nullopt;
}

} // namespace

EntryAddress::EntryAddress(const std::string& path)
{
    m_address.sun_family = AF_UNIX;
    std::string spelled = path;
    if (path.size() >= sizeof m_address.sun_path) {
        // Addresses hold 107 characters: a deeper entry is named from its
        // directory's descriptor, which the kernel follows to the directory.
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash == 0)
            return;
        m_directory = ::open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_directory < 0) {
            m_error = errno;
            return;
        }
        spelled = "/proc/self/fd/" + std::to_string(m_directory) + path.substr(slash);
        if (spelled.size() >= sizeof m_address.sun_path)
            return;
    }
    std::memcpy(m_address.sun_path, spelled.c_str(), spelled.size() + 1);
    m_valid = true;
}

EntryAddress::~EntryAddress()
{
    if (m_directory >= 0)
        ::close(m_directory);
}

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

std::optional<std::string> UsableDirectory(bool create, std::string* why)
{
    std::string directory = ConfiguredDirectory();
    if (directory.empty()) {
        if (!create)
            return std::nullopt;
        return Refuse(why, "", "no link directory: neither VELORA_LINK_DIR nor XDG_RUNTIME_DIR is set");
    }
    if (create && ::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return Refuse(why, directory,
                      "the link directory " + directory + " cannot be made: " + std::strerror(errno));
    struct stat status {};
    if (::lstat(directory.c_str(), &status) != 0) {
        if (!create)
            return std::nullopt; // none yet: no program has opened its entry
        return Refuse(why, directory,
                      "the link directory " + directory + " cannot be found: " + std::strerror(errno));
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0)
        return Refuse(why, directory,
                      "the link directory " + directory +
                          " is refused: it must be a directory of this user's that no one else may enter");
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
    EntryAddress address(path);
    std::vector<BYTE> packet = Encode(request);
    if (!address.Valid() || packet.empty())
        return outcome;
    Descriptor connection(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (connection.get() < 0)
        return outcome;
    if (::connect(connection.get(), address.Get(), address.Size()) != 0) {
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
