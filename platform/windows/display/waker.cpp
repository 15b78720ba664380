// A thread that watches descriptors for a wait that cannot watch them itself.
#include "waker.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace display {

namespace {

// Adds one to the eventfd's counter, which keeps it readable for poll until Disarm reads it back.
void Signal(int eventDescriptor)
{
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(eventDescriptor, &one, sizeof one);
}

} // namespace

// If the eventfd cannot be made, m_cancel stays negative and Arm does nothing, so no thread ever
// starts.
DescriptorWaker::DescriptorWaker(std::function<void()> wake)
    : m_wake(std::move(wake)), m_cancel(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

DescriptorWaker::~DescriptorWaker()
{
    {
        // Ending is set under the lock before both wake-ups, so the watcher stops whether it is
        // blocked in poll (ended by the signal) or waiting on the condition (ended by the notify).
        // The join comes before the eventfd it polls is closed.
        std::lock_guard lock(m_mutex);
        m_ending = true;
        m_armed = false;
    }
    if (m_cancel >= 0)
        Signal(m_cancel);
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    if (m_cancel >= 0)
        ::close(m_cancel);
}

void DescriptorWaker::Arm(std::vector<int> descriptors)
{
    if (descriptors.empty() || m_cancel < 0)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_descriptors = std::move(descriptors);
        m_armed = true;
        // The count changes on every Arm, so the watcher polls again even if it was already armed.
        ++m_armings;
    }
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Watch(); });
    m_changed.notify_all();
}

void DescriptorWaker::Disarm()
{
    std::unique_lock lock(m_mutex);
    if (!m_armed)
        return;
    m_armed = false;
    if (m_watching) {
        Signal(m_cancel);
        // This wait is what lets the caller close the descriptors on return: the watcher clears
        // m_watching only after poll has returned.
        m_changed.wait(lock, [this] { return !m_watching; });
    }
    // A cancel the watch did not need is not left for the next one.
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t read = ::read(m_cancel, &count, sizeof count);
}

void DescriptorWaker::Watch()
{
    std::unique_lock lock(m_mutex);
    std::uint64_t watched = 0;
    for (;;) {
        // `watched` holds the count of the last arming polled, so each Arm gives at most one poll
        // and one wake.
        m_changed.wait(lock, [&] { return m_ending || (m_armed && m_armings != watched); });
        if (m_ending)
            return;
        watched = m_armings;
        std::vector<pollfd> descriptors;
        for (int descriptor : m_descriptors)
            descriptors.push_back(pollfd{descriptor, POLLIN, 0});
        descriptors.push_back(pollfd{m_cancel, POLLIN, 0});
        m_watching = true;
        lock.unlock();
        int ready;
        do
            ready = ::poll(descriptors.data(), descriptors.size(), -1);
        while (ready < 0 && errno == EINTR);
        // When cancel is readable, no wake is made, even if another descriptor became ready at the
        // same time.
        bool cancelled = descriptors.back().revents != 0;
        if (ready > 0 && !cancelled)
            m_wake();
        lock.lock();
        m_watching = false;
        m_changed.notify_all();
    }
}

} // namespace display
