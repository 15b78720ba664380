// A test's own drives: a private copy of the installation image as drive C
// (programs, the installed weather files and the distribution disk hard-linked, or copied where
// linking fails; everything else copied, so a test may change it) and, when the test has fixtures, a copy of
// them as drive T:. The drives are mapped in this process and handed on to
// the programs it starts through VELORA_DRIVE_C and VELORA_DRIVES. Everything
// is removed, and the drives the process had before come back, when the
// object is destroyed.
#pragma once

#include <string>
#include <string_view>

namespace harness {

class TestDrives {
public:
    // What drive C holds: a copy of the installation image, or only its
    // VELORA and WINDOWS directories, for a test that puts there just the
    // files it needs (and pays nothing for the copy).
    enum class Image { Copied, Empty };

    // `fixtures`: a host directory copied to T:, or empty for none.
    explicit TestDrives(std::string_view fixtures = {}, Image image = Image::Copied);
    ~TestDrives();
    TestDrives(const TestDrives&) = delete;
    TestDrives& operator=(const TestDrives&) = delete;

    // Host directories of the drives.
    const std::string& DriveC() const { return m_driveC; }
    const std::string& DriveT() const { return m_driveT; }
    // Maps one more drive for this test (and the programs it starts).
    void Map(char letter, std::string_view hostDirectory);

private:
    void Publish();

    std::string m_root;
    std::string m_driveC;
    std::string m_driveT;
    std::string m_drives; // VELORA_DRIVES of this test
    std::string m_previousDriveC;
    std::string m_previousDrives;
    bool m_hadDriveC = false;
    bool m_hadDrives = false;
};

// The pristine installation image that test drives are made from.
std::string ImageDirectory();

} // namespace harness
