// Drive C of a demo: a copy of the build's installation image with its files
// hard-linked, so that starting is quick and the image stays as built
// (PANORIX writes its caches beside the screen definitions); the settings file
// is a copy of its own, as demos write to it.
//
// The copy goes when the demo ends, however it ends: a watcher process that
// the demo starts waits for the demo's end (its pipe closes when the demo
// exits, is killed or crashes) and removes the copy then. A kept drive is
// made afresh at a place of the caller's choosing and stays after the demo,
// for a look at what the demo wrote.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

class DemoDriveC {
public:
    // A drive of its own under the temporary directory.
    explicit DemoDriveC(const std::string& name)
        : m_path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid())))
    {
        if (Make())
            WatchForTheEnd();
    }
    // A drive at `keptAt` that stays after the demo.
    DemoDriveC(const std::string&, const std::filesystem::path& keptAt) : m_path(keptAt), m_kept(true)
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        Make();
    }
    ~DemoDriveC()
    {
        if (m_kept)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    DemoDriveC(const DemoDriveC&) = delete;
    DemoDriveC& operator=(const DemoDriveC&) = delete;

    bool Made() const { return m_made; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    bool Make()
    {
        namespace fs = std::filesystem;
        std::error_code failed;
        fs::copy(DEMO_DRIVE_C, m_path, fs::copy_options::recursive | fs::copy_options::create_hard_links,
                 failed);
        fs::path ini = m_path / "VELORA" / "VELORA.INI";
        if (!failed && fs::remove(ini, failed))
            fs::copy_file(fs::path(DEMO_DRIVE_C) / "VELORA" / "VELORA.INI", ini, failed);
        m_made = !failed;
        if (m_made)
            setenv("VELORA_DRIVE_C", m_path.c_str(), 0);
        else
            fs::remove_all(m_path, failed);
        return m_made;
    }

    // The watcher holds the pipe's reading end and nothing else of the demo's:
    // it leaves the demo's session so that a Ctrl+C meant for the demo does
    // not end it first, and does nothing but system calls after the fork.
    void WatchForTheEnd()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        std::string path = m_path.string();
        pid_t watcher = ::fork();
        if (watcher == 0) {
            ::close(ends[1]);
            ::setsid();
            ::signal(SIGINT, SIG_IGN);
            ::signal(SIGHUP, SIG_IGN);
            int quiet = ::open("/dev/null", O_RDWR);
            for (int stream = 0; stream < 3 && quiet >= 0; ++stream)
                ::dup2(quiet, stream);
            char byte;
            while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {
            }
            ::execl("/bin/rm", "rm", "-rf", "--", path.c_str(), static_cast<char*>(nullptr));
            ::_exit(1);
        }
        ::close(ends[0]);
        if (watcher < 0)
            ::close(ends[1]); // no watcher: the copy goes only with a demo that ends by itself
        // The writing end stays open, unread, until the demo's process ends.
    }

    std::filesystem::path m_path;
    bool m_kept = false;
    bool m_made = false;
};
