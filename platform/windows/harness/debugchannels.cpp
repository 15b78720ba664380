#include "harness/debugchannels.h"

#include "win/exports.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace harness {

DebugChannelCapture::DebugChannelCapture(const char* channels)
{
    if (const char* value = std::getenv(win::DebugVariable))
        m_previous = value;
    setenv(win::DebugVariable, channels, 1);
    m_file = std::tmpfile();
    if (!m_file)
        throw std::runtime_error("no temporary file for standard error");
    std::fflush(stderr);
    m_savedError = dup(STDERR_FILENO);
    dup2(fileno(m_file), STDERR_FILENO);
}

DebugChannelCapture::~DebugChannelCapture()
{
    std::fflush(stderr);
    dup2(m_savedError, STDERR_FILENO);
    close(m_savedError);
    std::fclose(m_file);
    if (m_previous)
        setenv(win::DebugVariable, m_previous->c_str(), 1);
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
    while ((n = pread(fileno(m_file), buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

} // namespace harness
