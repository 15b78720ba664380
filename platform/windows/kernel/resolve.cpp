// From DOS paths to host paths and back.
#include "namespace.h"
#include "win/codepage.h"
#include "win/filesystem.h"
#include "win/text.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace dosfs {

namespace detail {

namespace {

bool Exists(const std::string& hostPath)
{
    struct stat st {};
    return ::lstat(hostPath.c_str(), &st) == 0;
}

// Listings of host directories, so that a path is matched without reading
// its directories again. A listing serves while its directory keeps its
// identity and modification time. One read within the racy window of the
// directory's last change is read again when next used: a change in the
// same tick of the file system's clock leaves the time as it was. The
// program's own changes forget the listings they touch at once.
class Listings {
public:
    // The entry of a host directory that a DOS component names: the host
    // name itself when it exists, else the first entry (in name order) whose
    // DOS name or 1252 name equals the component without case.
    bool Find(const std::string& hostDirectory, const std::string& component, std::string& hostName)
    {
        std::lock_guard lock(m_mutex);
        struct stat st {};
        if (::stat(hostDirectory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            m_listings.erase(hostDirectory);
            return false;
        }
        std::string exact = cp1252::ToUtf8(component);
        const Listing* listing = Kept(hostDirectory, st);
        // The names listings leave out are looked up on the host.
        bool exists = listing && !IsHiddenHostName(exact) ? listing->hostNames.contains(exact)
                                                          : Exists(JoinHost(hostDirectory, exact));
        if (exists) {
            hostName = exact;
            return true;
        }
        if (!listing)
            listing = &Read(hostDirectory, st);
        auto found = listing->byUpperName.find(UpperKey(component));
        if (found == listing->byUpperName.end())
            return false;
        hostName = found->second;
        return true;
    }

    void Forget(const std::string& hostDirectory)
    {
        std::lock_guard lock(m_mutex);
        m_listings.erase(hostDirectory);
    }

private:
    // The coarsest time stamps of the file systems a drive may be on.
    static constexpr std::int64_t RacyWindowNanoseconds = 2'000'000'000;
    // Past this many, the listings kept are dropped and read again as used.
    static constexpr std::size_t Limit = 4096;

    struct Listing {
        dev_t device = 0;
        ino_t inode = 0;
        std::int64_t modified = 0;
        bool trusted = false;
        std::unordered_set<std::string> hostNames;
        // The host name of the first entry by its upper-case DOS or 1252 name.
        std::unordered_map<std::string, std::string> byUpperName;
    };

    static std::string UpperKey(std::string_view name)
    {
        std::string key(name);
        for (char& c : key)
            c = text1252::Upper(c);
        return key;
    }

    static std::int64_t Nanoseconds(const timespec& t)
    {
        return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
    }

    // The listing kept of a directory that `st` describes, when it still serves.
    const Listing* Kept(const std::string& hostDirectory, const struct stat& st) const
    {
        auto kept = m_listings.find(hostDirectory);
        if (kept == m_listings.end())
            return nullptr;
        const Listing& listing = kept->second;
        bool same = listing.trusted && listing.device == st.st_dev && listing.inode == st.st_ino &&
                    listing.modified == Nanoseconds(st.st_mtim);
        return same ? &listing : nullptr;
    }

    const Listing& Read(const std::string& hostDirectory, const struct stat& st)
    {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        Listing listing;
        listing.device = st.st_dev;
        listing.inode = st.st_ino;
        listing.modified = Nanoseconds(st.st_mtim);
        listing.trusted = listing.modified < Nanoseconds(now) - RacyWindowNanoseconds;
        for (std::string& entry : ListDirectory(hostDirectory)) {
            listing.byUpperName.emplace(UpperKey(DosName(entry)), entry);
            if (std::string name; cp1252::FromUtf8(entry, name))
                listing.byUpperName.emplace(UpperKey(name), entry);
            listing.hostNames.insert(std::move(entry));
        }
        if (m_listings.size() >= Limit && !m_listings.contains(hostDirectory))
            m_listings.clear();
        return m_listings[hostDirectory] = std::move(listing);
    }

    std::mutex m_mutex;
    std::unordered_map<std::string, Listing> m_listings;
};

Listings& TheListings()
{
    static Listings* listings = new Listings; // resolution may run while the process ends
    return *listings;
}

} // namespace

void ListingChanged(const std::string& hostPath)
{
    std::string path = hostPath;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    TheListings().Forget(path);
    auto slash = path.rfind('/');
    if (slash != std::string::npos)
        TheListings().Forget(slash == 0 ? "/" : path.substr(0, slash));
}

bool Parse(std::string_view path, DosPath& out)
{
    if (path.empty())
        return false;
    std::string text(path);
    for (char& c : text) {
        if (c == '/')
            c = '\\';
    }
    std::string_view rest = text;
    out.drive = Current();
    if (path[0] == '/') {
        // Host code hands on host paths ("/tmp/x"): they name Z:, the host's root.
        out.drive = 26;
    } else if (rest.size() >= 2 && rest[1] == ':') {
        char letter = text1252::Upper(rest[0]);
        if (letter < 'A' || letter > 'Z')
            return false;
        out.drive = letter - 'A' + 1;
        rest.remove_prefix(2);
    }
    if (RootOf(out.drive).empty())
        return false;
    out.components.clear();
    if (rest.empty() || rest[0] != '\\')
        out.components = CurrentComponentsOf(out.drive);
    while (!rest.empty()) {
        auto end = rest.find('\\');
        std::string_view component = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            if (!out.components.empty())
                out.components.pop_back();
            continue;
        }
        out.components.emplace_back(component);
    }
    return true;
}

std::string Format(const DosPath& path)
{
    std::string text(1, static_cast<char>('A' + path.drive - 1));
    text += ":";
    for (const std::string& component : path.components)
        text += "\\" + component;
    return path.components.empty() ? text + "\\" : text;
}

Resolved ResolveUnder(const std::string& hostRoot, const std::vector<std::string>& components)
{
    Resolved resolved;
    resolved.hostPath = hostRoot;
    // The first component's lookup finds out whether the root is there.
    resolved.exists = !components.empty() || Exists(hostRoot);
    for (const std::string& component : components) {
        std::string hostName;
        if (resolved.exists && TheListings().Find(resolved.hostPath, component, hostName)) {
            resolved.dosNames.push_back(DosName(hostName));
        } else {
            resolved.exists = false;
            hostName = cp1252::ToUtf8(component);
        }
        resolved.hostPath = JoinHost(resolved.hostPath, hostName);
    }
    return resolved;
}

// Resolution takes each component as it stands when the host has it, so
// when the host has the whole path as spelled, that is the path it would
// find: one stat settles it, without a lookup per directory.
bool ExactHostPath(const std::string& root, const std::vector<std::string>& components, std::string& hostPath,
                   struct stat& status)
{
    std::string exact = root;
    for (const std::string& component : components)
        exact = JoinHost(exact, cp1252::ToUtf8(component));
    if (::stat(exact.c_str(), &status) != 0)
        return false;
    hostPath = std::move(exact);
    return true;
}

bool Locate(std::string_view path, DosPath& dos, std::string& hostPath, bool& exists)
{
    if (!Parse(path, dos))
        return false;
    const std::string root = RootOf(dos.drive);
    struct stat status {};
    if (!dos.components.empty() && ExactHostPath(root, dos.components, hostPath, status)) {
        exists = true;
        return true;
    }
    Resolved resolved = ResolveUnder(root, dos.components);
    hostPath = std::move(resolved.hostPath);
    exists = resolved.exists;
    return true;
}

} // namespace detail

std::string HostPath(std::string_view path)
{
    detail::DosPath dos;
    std::string hostPath;
    bool exists = false;
    return detail::Locate(path, dos, hostPath, exists) ? hostPath : std::string();
}

bool ExistingHostPath(std::string_view path, std::string& hostPath, struct stat& status)
{
    detail::DosPath dos;
    if (!detail::Parse(path, dos))
        return false;
    const std::string root = detail::RootOf(dos.drive);
    if (detail::ExactHostPath(root, dos.components, hostPath, status))
        return true;
    detail::Resolved resolved = detail::ResolveUnder(root, dos.components);
    if (!resolved.exists || ::stat(resolved.hostPath.c_str(), &status) != 0)
        return false;
    hostPath = std::move(resolved.hostPath);
    return true;
}

std::string FullPath(std::string_view path)
{
    detail::DosPath dos;
    return detail::Parse(path, dos) ? detail::Format(dos) : std::string();
}

namespace {

std::string WithoutTrailingSlash(std::string text)
{
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// The drive whose root is the longest prefix of a host path, with the
// length of that root; Z: (the host's root, length 0) only when no other
// drive holds it. `canonical` compares the roots with their links resolved.
int DriveHolding(const std::string& path, bool canonical, std::size_t& rootLength)
{
    int best = 0;
    for (int drive = 1; drive <= 26; ++drive) {
        std::string root = detail::RootOf(drive);
        if (root.empty())
            continue;
        if (canonical && root != "/")
            root = WithoutTrailingSlash(std::filesystem::weakly_canonical(root).string());
        bool holds = root == "/" || path == root || path.starts_with(root + "/");
        std::size_t length = root == "/" ? 0 : root.size();
        if (holds && (best == 0 || length > rootLength)) {
            best = drive;
            rootLength = length;
        }
    }
    return best;
}

} // namespace

std::string DosPathOf(std::string_view hostPath)
{
    namespace fs = std::filesystem;
    std::string path = WithoutTrailingSlash(fs::absolute(fs::path(hostPath)).lexically_normal().string());
    std::size_t rootLength = 0;
    int drive = DriveHolding(path, false, rootLength);
    if (drive == 26) {
        // Perhaps a drive's root or the path is reached through a link.
        std::string canonical = WithoutTrailingSlash(fs::weakly_canonical(path).string());
        std::size_t canonicalLength = 0;
        int other = DriveHolding(canonical, true, canonicalLength);
        if (other != 26) {
            drive = other;
            path = canonical;
            rootLength = canonicalLength;
        }
    }
    if (drive == 0)
        return {};
    detail::DosPath dos{drive, {}};
    for (const auto& part : fs::path(path.substr(rootLength)).relative_path())
        dos.components.push_back(DosName(part.string()));
    return detail::Format(dos);
}

int ChangeDirectory(std::string_view path)
{
    detail::DosPath dos;
    if (!detail::Parse(path, dos))
        return ENOENT;
    const std::string root = detail::RootOf(dos.drive);
    // A directory the host has as spelled is found with one stat, and each
    // of its components keeps the name resolution would have given it.
    std::string hostPath;
    struct stat st {};
    std::vector<std::string> dosNames;
    if (!dos.components.empty() && detail::ExactHostPath(root, dos.components, hostPath, st)) {
        for (const std::string& component : dos.components)
            dosNames.push_back(DosName(cp1252::ToUtf8(component)));
    } else {
        detail::Resolved resolved = detail::ResolveUnder(root, dos.components);
        if (!resolved.exists || ::stat(resolved.hostPath.c_str(), &st) != 0)
            return ENOENT;
        dosNames = std::move(resolved.dosNames);
    }
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    detail::SetCurrentComponents(dos.drive, std::move(dosNames));
    return 0;
}

} // namespace dosfs
