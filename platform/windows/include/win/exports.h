// The kinds of export between the suite's modules, and the one adapter every
// documented export goes through.
//
//  - Documented exports of the deliverables and outside libraries are plain C
//    functions with their documented upper-case names: mark them MODULE_EXPORT.
//    No C++ exception ever leaves one; a failure becomes its documented result
//    (win::CallExport below).
//  - The platform's public API (classes and functions of platform/) is marked
//    PLATFORM_API, including every exception class and every polymorphic class
//    whose objects cross modules.
//  - Interfaces between our own libraries that no document names live in a
//    namespace called `internal` and are marked INTERNAL_API.
//  - A deliverable's documented classes that callers use in place carry that
//    deliverable's own macro (PANORIX_API).
//
// Everything else is hidden: modules build with -fvisibility=hidden, and each
// module's version script, made from these macros, keeps it so.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

#define PLATFORM_API __attribute__((visibility("default")))
#define INTERNAL_API __attribute__((visibility("default")))
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// Calling conventions of the 16-bit system carry no meaning here.
#define FAR
#define NEAR
#define PASCAL
#define CALLBACK
#define WINAPI
#define EXPORT

namespace win {

// Debug channels: lines for the developer on standard error, each channel
// switched on by naming it in the environment variable VELORA_DEBUG (names
// separated by commas, "all" for every channel).
inline constexpr const char* DebugVariable = "VELORA_DEBUG";
// A failure turned into a documented result: an exception caught at an
// export, a flush lost in a destructor.
inline constexpr std::string_view FailureChannel = "failure";
// An export or branch doing less than documented, said once per site.
inline constexpr std::string_view UnfinishedChannel = "unfinished";

// True when VELORA_DEBUG names the channel (read at every call).
PLATFORM_API bool DebugChannelOn(std::string_view channel) noexcept;
// Writes "channel:module:what: message" as one line when the channel is on.
PLATFORM_API void DebugLine(std::string_view channel, std::string_view module, std::string_view what,
                            std::string_view message) noexcept;

// Lets a library that throws exceptions of its own kind describe them: the
// describer rethrows the exception being handled, catches its own kinds
// (freeing what must be freed) and writes their text, answering true; false
// for anything else.
using ExceptionDescriber = bool (*)(char* text, std::size_t size);
PLATFORM_API void AddExceptionDescriber(ExceptionDescriber describer) noexcept;

// Records the exception being handled on the failure channel, as the failure
// of `what` in `module`; only inside a catch block. Exceptions thrown as
// pointers to objects the catcher frees are freed here.
PLATFORM_API void RecordCurrentFailure(std::string_view module, std::string_view what) noexcept;

// Says on the unfinished channel, the first time a site runs, what it leaves
// out.
PLATFORM_API void SayUnfinished(std::string_view module, std::string_view what,
                                std::string_view skipped) noexcept;

// The adapter at a documented export: runs the work and turns any exception
// into the export's failure result, recording its cause.
//   return win::CallExport("PANORIX", __func__, FALSE, [&] { ... });
template <typename Result, typename Body>
Result CallExport(std::string_view module, std::string_view what, Result onFailure, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        RecordCurrentFailure(module, what);
        return onFailure;
    }
}

// The same for an export whose failure result is its type's zero (null,
// FALSE, 0), or that has no result.
template <typename Body>
auto CallExport(std::string_view module, std::string_view what, Body&& body) noexcept -> decltype(body())
{
    try {
        return body();
    } catch (...) {
        RecordCurrentFailure(module, what);
        if constexpr (!std::is_void_v<decltype(body())>)
            return decltype(body()){};
    }
}

} // namespace win
