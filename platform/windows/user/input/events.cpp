// Sources of events from outside the program: polled whenever a message loop
// looks for messages, and waited on (with poll) when it has nothing to do.
#include "input/events.h"

#include "win/userinternal.h"

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <thread>
#include <vector>

namespace user {

namespace {

struct Source {
    int id;
    internal::EventSource source;
    bool polling = false; // its poll runs: a nested loop leaves it alone
};

struct Sources {
    std::vector<Source> list;
    int nextId = 1;
};

Sources& TheSources()
{
    static Sources* sources = new Sources;
    return *sources;
}

} // namespace

bool PollEventSource(int id)
{
    Sources& sources = TheSources();
    auto find = [&] {
        return std::find_if(sources.list.begin(), sources.list.end(),
                            [&](const Source& source) { return source.id == id; });
    };
    auto it = find();
    if (it == sources.list.end() || it->polling || !it->source.poll)
        return false;
    it->polling = true;
    std::function<void()> poll = it->source.poll;
    poll();
    if ((it = find()) != sources.list.end())
        it->polling = false;
    return true;
}

void PollEventSources()
{
    // By id, not by position: a poll may add or remove sources.
    std::vector<int> ids;
    for (const Source& source : TheSources().list)
        ids.push_back(source.id);
    for (int id : ids)
        PollEventSource(id);
}

} // namespace user

namespace user::internal {

int AddEventSource(EventSource source)
{
    Sources& sources = TheSources();
    int id = sources.nextId++;
    sources.list.push_back(Source{id, std::move(source)});
    return id;
}

void RemoveEventSource(int id)
{
    std::erase_if(TheSources().list, [&](const Source& source) { return source.id == id; });
}

std::vector<int> EventDescriptors()
{
    std::vector<int> descriptors;
    for (const Source& source : TheSources().list) {
        if (source.source.descriptor >= 0)
            descriptors.push_back(source.source.descriptor);
    }
    return descriptors;
}

void WaitForEvents(int milliseconds)
{
    PollEventSources();
    std::vector<pollfd> descriptors;
    for (int descriptor : EventDescriptors())
        descriptors.push_back(pollfd{descriptor, POLLIN, 0});
    if (descriptors.empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    if (::poll(descriptors.data(), descriptors.size(), milliseconds) > 0)
        PollEventSources();
}

} // namespace user::internal
