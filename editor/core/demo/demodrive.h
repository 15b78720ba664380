// Drive C of a demo: a copy of the build's installation image with its files
// hard-linked, so that starting is quick and the image stays as built
// (PANORIX writes its caches beside the screen definitions); the settings file
// is a copy of its own, as demos write to it. The copy goes when the demo ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class DemoDriveC {
public:
    explicit DemoDriveC(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid())))
    {
        namespace fs = std::filesystem;
        std::error_code failed;
        fs::copy(DEMO_DRIVE_C, m_path, fs::copy_options::recursive | fs::copy_options::create_hard_links, failed);
        fs::path ini = m_path / "VELORA" / "VELORA.INI";
        if (!failed && fs::remove(ini, failed))
            fs::copy_file(fs::path(DEMO_DRIVE_C) / "VELORA" / "VELORA.INI", ini, failed);
        m_made = !failed;
        if (m_made)
            setenv("VELORA_DRIVE_C", m_path.c_str(), 0);
    }
    ~DemoDriveC()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    DemoDriveC(const DemoDriveC&) = delete;
    DemoDriveC& operator=(const DemoDriveC&) = delete;

    bool Made() const { return m_made; }

private:
    std::filesystem::path m_path;
    bool m_made = false;
};
