// Events from outside the program, serviced from the message loop.
#pragma once

namespace user {

// Calls every event source's poll once (never waits).
void PollEventSources();

} // namespace user
