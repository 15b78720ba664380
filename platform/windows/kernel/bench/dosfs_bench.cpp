// Listing project directories by DOS paths: 1,000 directories of one project
// file each under one projects directory, walked as the editor's project
// list walks them (change into each, find its project files, read and stat
// each, and check that no directory is entered twice), beside the same walk
// with the host's own calls. The host names are in lower case, as a person
// makes them, so every DOS path is matched without case.
#include "PairedRounds.h"
#include "harness/scratch.h"
#include "win/dos.h"
#include "win/filesystem.h"
#include "win/kernel.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Projects = 1000;

class ProjectsDrive {
public:
    ProjectsDrive()
    {
        namespace fs = std::filesystem;
        fs::path projects = fs::path(m_root.Path()) / "projects";
        for (int i = 0; i < Projects; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "proj%04d", i);
            fs::create_directories(projects / name);
            std::ofstream(projects / name / "office.vlp", std::ios::binary)
                << "1\r\nProject " << i << "\r\n0\r\n";
        }
        // Projects are made long before they are listed.
        timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        for (const auto& entry : fs::recursive_directory_iterator(m_root.Path()))
            ::utimensat(AT_FDCWD, entry.path().c_str(), old, 0);
        ::utimensat(AT_FDCWD, m_root.Path().c_str(), old, 0);
        dosfs::MapDrive('P', m_root.Path());
    }
    ~ProjectsDrive() { dosfs::MapDrive('P', ""); }

    std::string Host() const { return m_root.Path() + "/projects"; }

private:
    harness::TemporaryDirectory m_root;
};

std::string Canonical(const std::string& host)
{
    char resolved[PATH_MAX];
    return realpath(host.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The first bytes of a project file, as the list reads its title.
bool ReadHead(int fd)
{
    if (fd < 0)
        return false;
    char head[64];
    bool read = ::read(fd, head, sizeof head) > 0;
    ::close(fd);
    return read;
}

int ListByDosPaths()
{
    const std::string root = "P:\\PROJECTS";
    int listed = 0;
    std::set<std::string> entered;
    if (_chdir(root.c_str()) != 0 || _chdrive('P' - 'A' + 1) != 0)
        return 0;
    entered.insert(Canonical(dosfs::HostPath(root)));
    find_t directory{};
    for (unsigned result = _dos_findfirst("*", _A_SUBDIR, &directory); result == 0;
         result = _dos_findnext(&directory)) {
        std::string name = directory.name;
        if (!(directory.attrib & _A_SUBDIR) || name == "." || name == "..")
            continue;
        std::string inner = root + "\\" + name;
        if (!entered.insert(Canonical(dosfs::HostPath(inner))).second || _chdir(inner.c_str()) != 0)
            continue;
        find_t project{};
        for (unsigned found = _dos_findfirst("*.vlp", _A_NORMAL, &project); found == 0;
             found = _dos_findnext(&project)) {
            std::string file = inner + "\\" + project.name;
            dosfs::FileStatus status;
            if (ReadHead(dosfs::Open(file, O_RDONLY)) && dosfs::Stat(file, status) == 0)
                ++listed;
        }
        _chdir(root.c_str());
    }
    return listed;
}

int ListByHostCalls(const std::string& root)
{
    int listed = 0;
    std::set<std::string> entered;
    entered.insert(Canonical(root));
    DIR* projects = ::opendir(root.c_str());
    if (!projects)
        return 0;
    while (dirent* entry = ::readdir(projects)) {
        std::string name = entry->d_name;
        std::string inner = root + "/" + name;
        struct stat st {};
        if (name == "." || name == ".." || ::stat(inner.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            !entered.insert(Canonical(inner)).second)
            continue;
        DIR* directory = ::opendir(inner.c_str());
        if (!directory)
            continue;
        while (dirent* file = ::readdir(directory)) {
            std::string fileName = file->d_name;
            std::string path = inner + "/" + fileName;
            if (!fileName.ends_with(".vlp") || ::stat(path.c_str(), &st) != 0)
                continue;
            if (ReadHead(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) && ::stat(path.c_str(), &st) == 0)
                ++listed;
        }
        ::closedir(directory);
    }
    ::closedir(projects);
    return listed;
}

// The walk by DOS paths, paired with the same walk by the host's calls.
void ListProjectDirectories(benchmark::State& state)
{
    ProjectsDrive drive;
    PairedRounds rounds(state);
    for (auto _ : state) {
        if (!rounds.Round([] { return ListByDosPaths() == Projects; },
                          [&] { return ListByHostCalls(drive.Host()) == Projects; },
                          "not every project was listed"))
            break;
    }
    state.SetItemsProcessed(state.iterations() * Projects);
}
BENCHMARK(ListProjectDirectories)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
