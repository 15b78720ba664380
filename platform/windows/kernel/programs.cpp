#include "win/programs.h"

#include "win/dos.h"
#include "win/filesystem.h"
#include "win/handles.h"
#include "win/modules.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace programs {

namespace {

constexpr const char* ShowVariable = "VELORA_SHOW_COMMAND";
constexpr const char* DriveVariable = "VELORA_CURRENT_DRIVE";
constexpr const char* DirectoriesVariable = "VELORA_CURRENT_DIRECTORIES";
// Set (to the starter's process id) when a started program is to end with
// the program that started it; handed on to the programs it starts.
constexpr const char* EndWithStarterVariable = "VELORA_END_WITH_STARTER";

struct Child {
    pid_t pid;
    WORD task; // the handle WinExec returned for it
};

struct Children {
    std::mutex mutex;
    std::vector<Child> running;
};

Children& TheChildren()
{
    static Children* children = new Children;
    return *children;
}

std::atomic<UINT> startShow{SW_SHOWNORMAL};
std::atomic<bool> startedWithShow{false}; // the starter handed over a show command
std::atomic<bool> firstShowTaken{false};
std::once_flag adopted;

// "C:\VELORA;D:\DATA": the current directory of every mapped drive.
std::string CurrentDirectories()
{
    std::string list;
    for (int drive = 1; drive <= 26; ++drive) {
        char directory[_MAX_PATH];
        if (!_getdcwd(drive, directory, sizeof directory))
            continue;
        if (!list.empty())
            list += ';';
        list += directory;
    }
    return list;
}

std::vector<std::string> Environment(UINT show)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        if (text.starts_with(ShowVariable) || text.starts_with(DriveVariable) ||
            text.starts_with(DirectoriesVariable) || text.starts_with(EndWithStarterVariable))
            continue;
        env.emplace_back(text);
    }
    if (std::getenv(EndWithStarterVariable))
        env.push_back(std::string(EndWithStarterVariable) + "=" + std::to_string(::getpid()));
    env.push_back(std::string(ShowVariable) + "=" + std::to_string(show));
    env.push_back(std::string(DriveVariable) + "=" + std::to_string(_getdrive()));
    env.push_back(std::string(DirectoriesVariable) + "=" + CurrentDirectories());
    return env;
}

} // namespace

void ReapNow()
{
    Children& children = TheChildren();
    std::lock_guard lock(children.mutex);
    std::erase_if(children.running, [](const Child& child) {
        int status = 0;
        pid_t done = ::waitpid(child.pid, &status, WNOHANG);
        bool ended = done == child.pid || (done < 0 && errno == ECHILD);
        if (ended && child.task)
            handles::Free(child.task);
        return ended;
    });
}

int RunningCount()
{
    ReapNow();
    Children& children = TheChildren();
    std::lock_guard lock(children.mutex);
    return static_cast<int>(children.running.size());
}

int ProcessOf(UINT task)
{
    Children& children = TheChildren();
    std::lock_guard lock(children.mutex);
    for (const Child& child : children.running) {
        if (task && child.task == task)
            return child.pid;
    }
    return 0;
}

void EndStartedPrograms()
{
    Children& children = TheChildren();
    std::lock_guard lock(children.mutex);
    for (const Child& child : children.running)
        ::kill(-child.pid, SIGKILL); // the program's group: it and what it started
    for (const Child& child : children.running) {
        int status = 0;
        while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (child.task)
            handles::Free(child.task);
    }
    children.running.clear();
}

void EndStartedWithStarter(bool end)
{
    if (end)
        ::setenv(EndWithStarterVariable, std::to_string(::getpid()).c_str(), 1);
    else
        ::unsetenv(EndWithStarterVariable);
}

namespace {

// Reads and clears the environment; runs before the program starts threads.
void Adopt()
{
    const char* starter = std::getenv(EndWithStarterVariable);
    if (starter && std::atol(starter) != ::getpid()) {
        // Ends with the starter; a starter gone already is not waited for.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != static_cast<pid_t>(std::atol(starter)))
            ::raise(SIGKILL);
    }
    if (const char* show = std::getenv(ShowVariable)) {
        startShow = static_cast<UINT>(std::strtoul(show, nullptr, 10));
        startedWithShow = true;
    }
    if (const char* directories = std::getenv(DirectoriesVariable)) {
        std::string list = directories;
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(';', start);
            if (end == std::string::npos)
                end = list.size();
            std::string directory = list.substr(start, end - start);
            if (!directory.empty())
                _chdir(directory.c_str()); // sets that drive's directory, keeps the current drive
            start = end + 1;
        }
    }
    if (const char* drive = std::getenv(DriveVariable))
        _chdrive(std::atoi(drive));
    ::unsetenv(ShowVariable);
    ::unsetenv(DriveVariable);
    ::unsetenv(DirectoriesVariable);
}

} // namespace

void AdoptStartEnvironment()
{
    std::call_once(adopted, Adopt);
}

UINT StartShowCommand()
{
    return startShow;
}

std::optional<UINT> TakeFirstWindowShow()
{
    if (!startedWithShow || firstShowTaken.exchange(true))
        return std::nullopt;
    return startShow.load();
}

} // namespace programs

UINT WinExec(LPCSTR commandLine, UINT show)
{
    using namespace programs;
    if (!commandLine)
        return 2;
    std::string line(commandLine);
    size_t blank = line.find(' ');
    std::string program = line.substr(0, blank);
    std::string arguments = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    if (program.empty())
        return 2;

    std::string hostPath = dosfs::HostPath(program);
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0) {
        std::string directory = hostPath.substr(0, hostPath.rfind('/'));
        return ::stat(directory.c_str(), &st) != 0 ? 3 : 2;
    }
    if (!S_ISREG(st.st_mode) || ::access(hostPath.c_str(), X_OK) != 0)
        return 11;

    std::vector<std::string> env = Environment(show);
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{hostPath.data()};
    if (!arguments.empty())
        argv.push_back(arguments.data());
    argv.push_back(nullptr);

    // The result names the started program: a task handle, always 32 or
    // more. With no handle left the system is out of resources, and nothing
    // is started.
    WORD task = handles::Allocate(handles::Kind::Task, nullptr);
    if (task == 0)
        return 0;
    // A group of its own, so that it can be ended with the programs it starts.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    int error = ::posix_spawn(&pid, hostPath.c_str(), nullptr, &attributes, argv.data(), envp.data());
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        handles::Free(task);
        return error == ENOEXEC || error == EACCES ? 11 : 0;
    }
    Children& children = TheChildren();
    std::lock_guard lock(children.mutex);
    children.running.push_back({pid, task});
    return task;
}
