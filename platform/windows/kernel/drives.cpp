// The drive table: host roots, the current drive and a current directory per
// drive.
#include "namespace.h"
#include "profilefile.h"
#include "win/codepage.h"
#include "win/filesystem.h"
#include "win/text.h"

#include <array>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>

namespace dosfs {

namespace {

constexpr int DriveC = 3;
constexpr int DriveZ = 26;

int DriveNumber(char letter)
{
    char upper = text1252::Upper(letter);
    return upper >= 'A' && upper <= 'Z' ? upper - 'A' + 1 : 0;
}

std::string NormalHostDirectory(std::string_view directory)
{
    if (directory.empty())
        return {};
    std::filesystem::path path =
        std::filesystem::absolute(std::filesystem::path(directory)).lexically_normal();
    std::string text = path.string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// The drive_c that holds this library: .../drive_c/VELORA/KERNEL.DLL.
std::string InstallationOfThisModule()
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&InstallationOfThisModule), &info) || !info.dli_fname)
        return {};
    std::filesystem::path module = std::filesystem::weakly_canonical(info.dli_fname);
    std::filesystem::path directory = module.parent_path();
    if (text1252::EqualIgnoringCase(directory.filename().string(), "VELORA"))
        return directory.parent_path().string();
    return directory.string();
}

class DriveTable {
public:
    std::mutex mutex;

    // Call with the mutex held.
    void EnsureReady()
    {
        if (m_ready)
            return;
        m_ready = true;
        for (int d = 1; d <= DriveZ; ++d)
            m_drives[d - 1] = {};
        m_current = DriveC;
        Map(DriveZ, "/");
        const char* driveC = std::getenv("VELORA_DRIVE_C");
        Map(DriveC, driveC && *driveC ? std::string(driveC) : InstallationOfThisModule());
        MapFromWinIni();
        MapFromEnvironment();
    }

    void Reset() { m_ready = false; }

    void Map(int drive, std::string_view hostDirectory)
    {
        m_drives[drive - 1] = {NormalHostDirectory(hostDirectory), {}};
    }

    struct Drive {
        std::string root;
        std::vector<std::string> current;
    };
    Drive& operator[](int drive) { return m_drives[drive - 1]; }
    int& Current() { return m_current; }

private:
    // [Drives] of C:\WINDOWS\WIN.INI: "D=/host/dir", or "D=dir" for a host
    // directory below drive C's own, which moves with the installation. C:
    // stays the installation.
    void MapFromWinIni()
    {
        const std::string& rootC = m_drives[DriveC - 1].root;
        if (rootC.empty())
            return;
        detail::Resolved winIni = detail::ResolveUnder(rootC, {"WINDOWS", "WIN.INI"});
        if (!winIni.exists)
            return;
        for (const auto& [key, value] : profile::detail::ReadSection(winIni.hostPath, "Drives")) {
            int drive = key.size() == 1 ? DriveNumber(key[0]) : 0;
            if (drive == 0 || drive == DriveC || value.empty())
                continue;
            std::string host = cp1252::ToUtf8(value);
            Map(drive, host.front() == '/' ? host : rootC + "/" + host);
        }
    }

    // VELORA_DRIVES="T=/host/dir;U=/other": how a test hands its drives on to
    // the programs it starts.
    void MapFromEnvironment()
    {
        const char* value = std::getenv("VELORA_DRIVES");
        std::string_view rest = value ? value : "";
        while (!rest.empty()) {
            auto end = rest.find(';');
            std::string_view entry = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (entry.size() >= 3 && entry[1] == '=' && DriveNumber(entry[0]) != 0)
                Map(DriveNumber(entry[0]), entry.substr(2));
        }
    }

    bool m_ready = false;
    std::array<Drive, DriveZ> m_drives;
    int m_current = DriveC;
};

DriveTable& Drives()
{
    static DriveTable* table = new DriveTable; // never destroyed: files may be named from static destructors
    return *table;
}

} // namespace

namespace detail {

std::string RootOf(int drive)
{
    if (drive < 1 || drive > DriveZ)
        return {};
    std::lock_guard lock(Drives().mutex);
    Drives().EnsureReady();
    return Drives()[drive].root;
}

std::vector<std::string> CurrentComponentsOf(int drive)
{
    std::lock_guard lock(Drives().mutex);
    Drives().EnsureReady();
    return drive >= 1 && drive <= DriveZ ? Drives()[drive].current : std::vector<std::string>{};
}

void SetCurrentComponents(int drive, std::vector<std::string> components)
{
    std::lock_guard lock(Drives().mutex);
    Drives().EnsureReady();
    Drives()[drive].current = std::move(components);
}

int Current()
{
    std::lock_guard lock(Drives().mutex);
    Drives().EnsureReady();
    return Drives().Current();
}

} // namespace detail

bool MapDrive(char letter, std::string_view hostDirectory)
{
    int drive = DriveNumber(letter);
    if (drive == 0)
        return false;
    std::lock_guard lock(Drives().mutex);
    Drives().EnsureReady();
    Drives().Map(drive, hostDirectory);
    return true;
}

std::string DriveRoot(char letter)
{
    return detail::RootOf(DriveNumber(letter));
}

int CurrentDrive()
{
    return detail::Current();
}

bool SetCurrentDrive(int drive)
{
    if (drive < 1 || drive > DriveZ)
        return false;
    std::lock_guard lock(Drives().mutex);
    Drives().EnsureReady();
    if (Drives()[drive].root.empty())
        return false;
    Drives().Current() = drive;
    return true;
}

std::string CurrentDirectory(int drive)
{
    if (drive == 0)
        drive = CurrentDrive();
    if (detail::RootOf(drive).empty())
        return {};
    std::string text;
    for (const std::string& component : detail::CurrentComponentsOf(drive))
        text += "\\" + component;
    return text.empty() ? "\\" : text;
}

void ResetNamespace()
{
    std::lock_guard lock(Drives().mutex);
    Drives().Reset();
}

} // namespace dosfs
