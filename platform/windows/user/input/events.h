// Events from outside the program, serviced from the message loop.
#pragma once

namespace user {

// Calls every event source's poll once (never waits).
void PollEventSources();
// Calls one source's poll, unless that poll is running already further up
// (or the source is gone): then false.
bool PollEventSource(int id);

} // namespace user
