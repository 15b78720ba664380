// A window on the host's desktop that shows the program's screen, as the
// display sees it. Its code and the host's display libraries live in a
// library of their own, loaded only when a program opens a host window, so
// that a program without one never loads them.
#pragma once

#include "win/exports.h"

#include <optional>
#include <string>

namespace display::internal {

class INTERNAL_API HostScreen {
public:
    virtual ~HostScreen() = default;

    // Takes in what the host has (from every GetMessage and PeekMessage).
    virtual void Poll() = 0;
    // Waits for the host, or for one of the program's event sources, when
    // the program has nothing to do.
    virtual void Wait() = 0;
    // Shows what changed on the screen since it was last shown.
    virtual void Present() = 0;
    // Shows the cursor the program shows now (also called the moment it
    // changes).
    virtual void FollowCursor() = 0;
    // The clipboard's text in the host, both ways (Windows-1252, CR LF lines).
    virtual void PublishText(const std::string& text) = 0;
    virtual std::optional<std::string> FetchText() = 0;
};

// The library holding the host window, found beside the system's modules,
// and its one entry: it opens a host window titled `title`, or answers null
// and says why in `error`.
inline constexpr const char* HostScreenLibrary = "DISPHOST.DLL";
inline constexpr const char* OpenHostScreenEntry = "OpenHostScreen";
using OpenHostScreenFunction = HostScreen* (*)(const char* title, std::string* error);

} // namespace display::internal
