#include "harness/debugchannels.h"

#include "win/exports.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace harness {

DebugChannelCapture::DebugChannelCapture(const char* channels)
{
    if (const char* value = std::getenv(win::DebugVariable))
        previous_ = value;
    setenv(win::DebugVariable, channels, 1);
    file_ = std::tmpfile();
    if (!file_)
        throw std::runtime_error("no temporary file for standard error");
    std::fflush(stderr);
    savedError_ = dup(STDERR_FILENO);
    dup2(fileno(file_), STDERR_FILENO);
}

DebugChannelCapture::~DebugChannelCapture()
{
    std::fflush(stderr);
    dup2(savedError_, STDERR_FILENO);
    close(savedError_);
    std::fclose(file_);
    if (previous_)
        setenv(win::DebugVariable, previous_->c_str(), 1);
    else
        unsetenv(win::DebugVariable);
}

std::string DebugChannelCapture::Lines() const
{
    std::fflush(stderr);
    // Read by offset: the file's position is the one standard error writes at.
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = pread(fileno(file_), buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

} // namespace harness
