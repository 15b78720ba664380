// What the debug channels say while a test runs: the channels named are
// switched on (VELORA_DEBUG) and standard error is kept in a file, until the
// object is destroyed and both come back as they were.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace harness {

class DebugChannelCapture {
public:
    explicit DebugChannelCapture(const char* channels);
    ~DebugChannelCapture();
    DebugChannelCapture(const DebugChannelCapture&) = delete;
    DebugChannelCapture& operator=(const DebugChannelCapture&) = delete;

    // Everything written to standard error since the capture began.
    std::string Lines() const;

private:
    std::optional<std::string> m_previous;
    std::FILE* m_file = nullptr;
    int m_savedError = -1;
};

} // namespace harness
