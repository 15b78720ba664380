#include "harness/drives.h"
#include "harness/scratch.h"

#include "win/filesystem.h"
#include "win/text.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace harness {

namespace {

// Programs, the installed weather files (VELORA\WEATHER) and the
// distribution disk (CDROM) are linked: they are never written in place (a
// weather file is only ever replaced whole, the disk only read), and the
// weather files are too many megabytes to copy for every test.
bool IsLinked(const fs::path& relative)
{
    std::string extension = relative.extension().string();
    if (text1252::EqualIgnoringCase(extension, ".EXE") || text1252::EqualIgnoringCase(extension, ".DLL"))
        return true;
    auto part = relative.begin();
    if (part != relative.end() && text1252::EqualIgnoringCase(part->string(), "CDROM"))
        return true;
    return part != relative.end() && text1252::EqualIgnoringCase(part->string(), "VELORA") &&
           ++part != relative.end() && text1252::EqualIgnoringCase(part->string(), "WEATHER");
}

// Programs and weather files are linked; other data is copied.
void Populate(const fs::path& from, const fs::path& to, bool linkPrograms)
{
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        fs::path relative = fs::relative(entry.path(), from);
        fs::path target = to / relative;
        if (entry.is_symlink()) {
            fs::copy_symlink(entry.path(), target);
        } else if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            std::error_code linkError;
            if (linkPrograms && IsLinked(relative))
                fs::create_hard_link(entry.path(), target, linkError);
            if (!linkPrograms || !IsLinked(relative) || linkError)
                fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        }
    }
}

std::string Environment(const char* name, bool& present)
{
    const char* value = std::getenv(name);
    present = value != nullptr;
    return value ? value : "";
}

void Restore(const char* name, bool present, const std::string& value)
{
    if (present)
        ::setenv(name, value.c_str(), 1);
    else
        ::unsetenv(name);
}

} // namespace

std::string ImageDirectory()
{
    const char* image = std::getenv("VELORA_IMAGE");
    return image && *image ? image : VELORA_IMAGE_DIR;
}

TestDrives::TestDrives(std::string_view fixtures, Image image)
{
    fs::path root = MakeProcessDirectory(VELORA_TEST_DRIVES_DIR);
    m_root = root.string();
    m_driveC = (root / "drive_c").string();
    if (image == Image::Copied)
        Populate(ImageDirectory(), m_driveC, true);
    fs::create_directories(root / "drive_c" / "VELORA");
    fs::create_directories(root / "drive_c" / "WINDOWS");
    m_drives.clear();
    if (!fixtures.empty()) {
        m_driveT = (root / "drive_t").string();
        Populate(fs::path(fixtures), m_driveT, false);
        m_drives = "T=" + m_driveT;
    }
    m_previousDriveC = Environment("VELORA_DRIVE_C", m_hadDriveC);
    m_previousDrives = Environment("VELORA_DRIVES", m_hadDrives);
    Publish();
}

TestDrives::~TestDrives()
{
    Restore("VELORA_DRIVE_C", m_hadDriveC, m_previousDriveC);
    Restore("VELORA_DRIVES", m_hadDrives, m_previousDrives);
    dosfs::ResetNamespace();
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

void TestDrives::Map(char letter, std::string_view hostDirectory)
{
    if (!m_drives.empty())
        m_drives += ";";
    m_drives += std::string(1, letter) + "=" + std::string(hostDirectory);
    Publish();
}

void TestDrives::Publish()
{
    ::setenv("VELORA_DRIVE_C", m_driveC.c_str(), 1);
    ::setenv("VELORA_DRIVES", m_drives.c_str(), 1);
    dosfs::ResetNamespace();
}

} // namespace harness
