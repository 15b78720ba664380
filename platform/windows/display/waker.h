// Wakes a wait on something else (the host's event queue) when one of the
// program's own descriptors becomes readable: while armed, a thread of its
// own watches the descriptors and calls `wake` once, from that thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace display {

class DescriptorWaker {
public:
    // `wake` must be safe to call from another thread.
    explicit DescriptorWaker(std::function<void()> wake);
    ~DescriptorWaker();
    DescriptorWaker(const DescriptorWaker&) = delete;
    DescriptorWaker& operator=(const DescriptorWaker&) = delete;

    // Starts watching `descriptors` and returns at once; `wake` is called
    // once as soon as one of them is readable (at once when one already is).
    void Arm(std::vector<int> descriptors);
    // Stops watching: when it returns, the descriptors are no longer looked
    // at and may be closed.
    void Disarm();

private:
    void Watch();

    std::function<void()> m_wake;
    int m_cancel = -1; // an eventfd that ends a watch
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_descriptors;
    std::uint64_t m_armings = 0; // each Arm is watched once
    bool m_armed = false;
    bool m_watching = false;
    bool m_ending = false;
    std::thread m_thread; // started by the first Arm
};

} // namespace display
