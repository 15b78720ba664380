#include "harness/hostprograms.h"
#include "harness/scratch.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>

extern char** environ;

namespace harness {

namespace {

// The test's environment without the variables named.
std::vector<char*> EnvironmentWithout(const std::vector<std::string>& unset)
{
    std::vector<char*> kept;
    for (char** variable = environ; *variable; ++variable) {
        std::string_view entry(*variable);
        std::string_view name = entry.substr(0, entry.find('='));
        if (std::find(unset.begin(), unset.end(), name) == unset.end())
            kept.push_back(*variable);
    }
    kept.push_back(nullptr);
    return kept;
}

} // namespace

ProgramRun RunToEnd(const std::string& hostPath, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& unsetEnvironment)
{
    // Output goes to files rather than pipes, so a program that writes much
    // never blocks on a reader.
    TemporaryDirectory scratch;
    const std::string output = scratch.File("output"), errors = scratch.File("errors");
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<char*> argv{const_cast<char*>(hostPath.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp = EnvironmentWithout(unsetEnvironment);

    ProgramRun run;
    pid_t pid = 0;
    int spawned = ::posix_spawn(&pid, hostPath.c_str(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    pid_t waited;
    do
        waited = ::waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
    if (waited == pid && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    run.output = ReadHostFile(output);
    run.errors = ReadHostFile(errors);
    return run;
}

std::vector<std::string> PdfPagesText(const std::string& hostPath)
{
    ProgramRun run = RunToEnd("/usr/bin/pdftotext", {hostPath, "-"});
    std::vector<std::string> pages;
    if (run.exitCode != 0)
        return pages;
    // Each page ends at a form feed.
    for (std::size_t from = 0, end; (end = run.output.find('\f', from)) != std::string::npos; from = end + 1)
        pages.push_back(run.output.substr(from, end - from));
    return pages;
}

} // namespace harness
