// A launch benchmark's start of one of its programs (a probe or a floor,
// launchmarks.h): the program, beside the benchmark, runs headless on a
// drive C of the benchmark's, with its report's descriptor handed over and
// the host's caches (the font cache) in a folder of that drive's, fresh with
// it, and is ended once it has reported (or after a minute without a
// report), or let end as a program ends.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace programlaunch {

inline long long Now()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The folder of the running benchmark, where its programs stand.
inline std::filesystem::path BenchDirectory()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// Copies the installation image beside the benchmarks into the host folder
// `driveC`, with the folder of the programs' link (the user's alone).
inline void CopyInstallation(const std::string& driveC)
{
    namespace fs = std::filesystem;
    fs::copy(BenchDirectory().parent_path() / "drive_c", driveC, fs::copy_options::recursive);
    const fs::path link = fs::path(driveC) / "link";
    fs::create_directory(link);
    fs::permissions(link, fs::perms::owner_all, fs::perm_options::replace);
}

// Writes the benchmarks' large model of `spaces` spaces, its project, input
// and the results of its annual run, as the folder L<spaces> in the host
// folder `into` (velora_large_fixture, beside the benchmark); false when it
// was not made.
inline bool MakeLargeProject(const std::string& into, int spaces)
{
    const std::string program = (BenchDirectory() / "velora_large_fixture").string();
    const std::string count = std::to_string(spaces);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(into.c_str()),
                    const_cast<char*>(count.c_str()), nullptr};
    posix_spawn_file_actions_t quiet; // the folder it prints is no part of the benchmark's output
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &quiet, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One program's run: when it was started and the times and counts it
// reported.
struct Launch {
    long long started = 0;
    std::map<std::string, long long> reported;
    // From the mark `from` (the start when empty) to the mark `to`.
    double Milliseconds(const std::string& from, const std::string& to) const
    {
        const long long start = from.empty() ? started : reported.at(from);
        return double(reported.at(to) - start) / 1e6;
    }
};

// Starts `program` (a file beside the benchmark) with `argument`, if any,
// on the drive C at the host folder `driveC` (its programs' link in
// `driveC`/link, the host's caches in `driveC`/hostcache) and waits for its
// report; empty when it did not report. `toItsEnd`: the program then ends as
// a program ends, writing what it keeps for its next start, and is waited
// for (a minute at most).
inline std::optional<Launch> Run(const std::string& driveC, const char* program,
                                 const char* argument = nullptr, bool toItsEnd = false)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return std::nullopt;
    const int childEnd = ::dup(report[1]); // without close-on-exec: the program's to write
    ::close(report[1]);
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        if (!std::string_view(*entry).starts_with("VELORA_"))
            variables.emplace_back(*entry);
    variables.push_back("VELORA_DISPLAY=headless");
    variables.push_back("VELORA_DRIVE_C=" + driveC);
    variables.push_back("VELORA_LINK_DIR=" + driveC + "/link");
    variables.push_back("VELORA_LAUNCH_REPORT=" + std::to_string(childEnd));
    variables.push_back("VELORA_CACHE_DIR=" + driveC + "/hostcache");
    if (toItsEnd)
        variables.push_back("VELORA_LAUNCH_END=1");
    std::vector<char*> env;
    for (std::string& v : variables)
        env.push_back(v.data());
    env.push_back(nullptr);
    const std::string path = (BenchDirectory() / program).string();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    if (argument)
        argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);

    Launch launch;
    pid_t child = 0;
    launch.started = Now();
    const int spawned = ::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), env.data());
    ::close(childEnd);
    std::string line;
    if (spawned == 0) {
        char buffer[512];
        pollfd wait{report[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&wait, 1, 60000) > 0) {
            const ssize_t got = ::read(report[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            line.append(buffer, std::size_t(got));
        }
        int status = 0;
        bool ended = false;
        for (int waited = 0; toItsEnd && !ended && waited < 6000; ++waited)
            if (!(ended = ::waitpid(child, &status, WNOHANG) == child))
                ::usleep(10000);
        if (!ended) {
            ::kill(child, SIGKILL); // one that did not report in time; no harm to one that ended
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    ::close(report[0]);
    std::istringstream fields(line);
    for (std::string field; fields >> field;)
        if (auto equals = field.find('='); equals != std::string::npos)
            launch.reported[field.substr(0, equals)] = std::atoll(field.c_str() + equals + 1);
    if (line.find('\n') == std::string::npos)
        return std::nullopt;
    return launch;
}

// What a benchmark's rounds of a program beside its floor measured, summed
// over the rounds: the program's time to the mark `end`, the floor's to
// "main", the loader's and libraries' share, CPU, page faults and shared
// objects. Add takes a round; Report sets the counters both share.
struct PairedLaunches {
    double seconds = 0, floorSeconds = 0, loader = 0, libraries = 0;
    double workCpu = 0, floorCpu = 0, faults = 0, floorFaults = 0, objects = 0, floorObjects = 0;

    // The program's time this round, in seconds.
    double Add(const Launch& program, const Launch& floor, const std::string& end)
    {
        const double round = program.Milliseconds("", end) / 1e3;
        seconds += round;
        floorSeconds += floor.Milliseconds("", "main") / 1e3;
        loader += program.Milliseconds("", "loaded");
        libraries += program.Milliseconds("loaded", "initialised");
        workCpu += double(program.reported.at("cpu"));
        floorCpu += double(floor.reported.at("cpu"));
        faults += double(program.reported.at("faults"));
        floorFaults += double(floor.reported.at("faults"));
        objects = double(program.reported.at("objects"));
        floorObjects = double(floor.reported.at("objects"));
        return round;
    }
    double Ratio() const { return seconds / floorSeconds; }
    void Report(benchmark::State& state) const
    {
        const double count = double(state.iterations());
        state.counters["floor_ms"] = floorSeconds * 1e3 / count;
        state.counters["ratio"] = Ratio();
        state.counters["cpu_ratio"] = workCpu / floorCpu;
        state.counters["loader_ms"] = loader / count;
        state.counters["libraries_ms"] = libraries / count;
        state.counters["faults"] = faults / count;
        state.counters["floor_faults"] = floorFaults / count;
        state.counters["objects"] = objects;
        state.counters["floor_objects"] = floorObjects;
    }
};

} // namespace programlaunch
