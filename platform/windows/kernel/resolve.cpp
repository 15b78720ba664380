// From DOS paths to host paths and back.
#include "namespace.h"
#include "win/codepage.h"
#include "win/filesystem.h"
#include "win/text.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace dosfs {

namespace detail {

namespace {

bool Exists(const std::string& hostPath)
{
    struct stat st {};
    return ::lstat(hostPath.c_str(), &st) == 0;
}

// The entry of a host directory that a DOS component names: the host name
// itself when it exists, else the first entry (in name order) whose DOS name
// or 1252 name equals the component without case.
bool FindEntry(const std::string& hostDirectory, const std::string& component, std::string& hostName)
{
    std::string exact = cp1252::ToUtf8(component);
    if (Exists(JoinHost(hostDirectory, exact))) {
        hostName = exact;
        return true;
    }
    for (const std::string& entry : ListDirectory(hostDirectory)) {
        std::string name;
        if (text1252::EqualIgnoringCase(DosName(entry), component) ||
            (cp1252::FromUtf8(entry, name) && text1252::EqualIgnoringCase(name, component))) {
            hostName = entry;
            return true;
        }
    }
    return false;
}

} // namespace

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
    resolved.exists = Exists(hostRoot);
    for (const std::string& component : components) {
        std::string hostName;
        if (resolved.exists && FindEntry(resolved.hostPath, component, hostName)) {
            resolved.dosNames.push_back(DosName(hostName));
        } else {
            resolved.exists = false;
            hostName = cp1252::ToUtf8(component);
        }
        resolved.hostPath = JoinHost(resolved.hostPath, hostName);
    }
    return resolved;
}

bool Resolve(std::string_view path, DosPath& dos, Resolved& resolved)
{
    if (!Parse(path, dos))
        return false;
    resolved = ResolveUnder(RootOf(dos.drive), dos.components);
    return true;
}

} // namespace detail

std::string HostPath(std::string_view path)
{
    detail::DosPath dos;
    detail::Resolved resolved;
    return detail::Resolve(path, dos, resolved) ? resolved.hostPath : std::string();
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
    detail::Resolved resolved;
    if (!detail::Resolve(path, dos, resolved))
        return ENOENT;
    struct stat st {};
    if (!resolved.exists || ::stat(resolved.hostPath.c_str(), &st) != 0)
        return ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    detail::SetCurrentComponents(dos.drive, resolved.dosNames);
    return 0;
}

} // namespace dosfs
