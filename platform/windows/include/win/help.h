// Help: WinHelp opens the help window at a topic of a help file. A help
// file's topics are plain text files beside it, one for each context number:
// for C:\VELORA\VELORA.HLP, C:\VELORA\HELP\VELORA\1500.TXT holds topic 1500,
// its first line the title and the rest the text, a paragraph a line.
#pragma once

#include "win/exports.h"
#include "win/handles.h"
#include "win/types.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_HELPONHELP = 0x0004;
inline constexpr UINT HELP_SETINDEX = 0x0005;
inline constexpr UINT HELP_SETCONTENTS = 0x0005;
inline constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
inline constexpr UINT HELP_FORCEFILE = 0x0009;
inline constexpr UINT HELP_KEY = 0x0101;
inline constexpr UINT HELP_PARTIALKEY = 0x0105;

// `data` is the context number, or for the key commands the address of the
// key's text (an empty key shows the index of topics). The window that has
// the focus keeps it, except that a key command that shows the index (a
// search) then activates the help window with the keyboard in the index's
// field, once the program's own message loop runs again. FALSE when the
// help file has no topics.
PLATFORM_API BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, std::uintptr_t data);

namespace help {

// What WinHelp was asked, for tests: every call since the window manager
// last started again.
struct Request {
    HWND window;
    std::string helpFile;
    UINT command = 0;
    DWORD context = 0;
    std::string key;
};
PLATFORM_API std::vector<Request> Requests();

// One title as the index of topics lists it: each title once, for the
// topic of the lowest context number that has it.
struct Entry {
    DWORD context = 0;
    std::string title;
    bool operator==(const Entry&) const = default;
};

// What the help window shows, while it is there: a topic's title in bold
// over its text, one paragraph a line; the index of topics lists its
// entries instead, under a field where what is typed selects the first
// title it begins (without case). Enter, or a double click on an entry,
// shows the topic selected; a click only selects. Contents shows the help
// file's contents topic (the index where it has none) and Back the topic
// shown before.
struct Topic {
    HWND window;
    std::string helpFile;
    std::optional<DWORD> context; // none for the index of topics
    std::string title;
    std::string text;
    std::vector<Entry> entries; // the index's titles, in the order listed
};
PLATFORM_API std::optional<Topic> Shown();

// Whether a help file has its own topic for a context number, so that a
// program can offer a wider topic where a narrow one was not written.
PLATFORM_API bool HasTopic(const char* helpFile, DWORD context);

// The title of the help window's own topic on how to use help
// (HELP_HELPONHELP).
inline constexpr const char* UsingHelpTitle = "How to Use Help";

} // namespace help
