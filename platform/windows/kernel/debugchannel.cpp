// The debug channels and the failure records of the export adapter.
#include "win/exports.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <set>
#include <string>

namespace win {

namespace {

// Describers of libraries above this one; a fixed table, so that nothing
// here needs freeing at exit.
constexpr std::size_t MaxDescribers = 8;
std::array<std::atomic<ExceptionDescriber>, MaxDescribers> describers{};

bool NamesChannel(std::string_view list, std::string_view channel)
{
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        if (name == channel || name == "all")
            return true;
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

void Describe(char* text, std::size_t size)
{
    try {
        throw;
    } catch (const std::exception& e) {
        std::snprintf(text, size, "%s", e.what());
        return;
    } catch (...) {
    }
    for (auto& slot : describers) {
        ExceptionDescriber describer = slot.load();
        if (describer && describer(text, size))
            return;
    }
    std::snprintf(text, size, "an exception of unknown kind");
}

} // namespace

bool DebugChannelOn(std::string_view channel) noexcept
{
    const char* list = std::getenv(DebugVariable);
    return list && NamesChannel(list, channel);
}

void DebugLine(std::string_view channel, std::string_view module, std::string_view what,
               std::string_view message) noexcept
{
    if (!DebugChannelOn(channel))
        return;
    // One write per line, so that lines of several threads never interleave.
    std::fprintf(stderr, "%.*s:%.*s:%.*s: %.*s\n", int(channel.size()), channel.data(), int(module.size()),
                 module.data(), int(what.size()), what.data(), int(message.size()), message.data());
}

void AddExceptionDescriber(ExceptionDescriber describer) noexcept
{
    for (auto& slot : describers) {
        ExceptionDescriber expected = nullptr;
        if (slot.compare_exchange_strong(expected, describer) || expected == describer)
            return;
    }
}

void RecordCurrentFailure(std::string_view module, std::string_view what) noexcept
{
    // Always described, even with the channel off: describing frees the
    // exceptions that are thrown as pointers.
    char text[512];
    Describe(text, sizeof text);
    DebugLine(FailureChannel, module, what, text);
}

void SayUnfinished(std::string_view module, std::string_view what, std::string_view skipped) noexcept
{
    static std::mutex guard;
    static std::set<std::string>* said = new std::set<std::string>; // lives to the end of the process
    try {
        std::string site = std::string(module) + ':' + std::string(what) + ':' + std::string(skipped);
        std::lock_guard lock(guard);
        if (!said->insert(std::move(site)).second)
            return;
    } catch (...) {
        return; // out of memory: saying it once more is no harm
    }
    DebugLine(UnfinishedChannel, module, what, skipped);
}

} // namespace win
