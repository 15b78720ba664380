// Paired rounds: every iteration times the work and then its floor (the
// same bytes or entries handled the plainest way), so that a busy machine
// slows both alike. The benchmark's time is the work's; the counters
// "floor_ms" and "ratio" give the floor's time and how many times it the
// work took, and "cpu_ratio" the same for the processor time of the thread
// alone (which leaves out waiting for the disk and for other programs).
// Register the benchmark with ->UseManualTime().
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

class PairedRounds {
public:
    explicit PairedRounds(benchmark::State& state) : m_state(state) {}
    PairedRounds(const PairedRounds&) = delete;
    PairedRounds& operator=(const PairedRounds&) = delete;

    ~PairedRounds()
    {
        if (m_floor <= 0 || m_work <= 0)
            return;
        m_state.counters["floor_ms"] = benchmark::Counter(m_floor * 1000, benchmark::Counter::kAvgIterations);
        m_state.counters["ratio"] = m_work / m_floor;
        if (m_floorCpu > 0)
            m_state.counters["cpu_ratio"] = m_workCpu / m_floorCpu;
    }

    // Runs `work` and `floor`, each timed; false (and the benchmark skips
    // with `failure`) when either says it failed.
    template <class Work, class Floor> bool Round(Work&& work, Floor&& floor, const char* failure)
    {
        double workSeconds = 0, workCpu = 0;
        bool done = Timed(work, workSeconds, workCpu);
        double floorSeconds = 0, floorCpu = 0;
        done = done && Timed(floor, floorSeconds, floorCpu);
        if (!done) {
            m_state.SkipWithError(failure);
            return false;
        }
        m_work += workSeconds;
        m_floor += floorSeconds;
        m_workCpu += workCpu;
        m_floorCpu += floorCpu;
        m_state.SetIterationTime(workSeconds);
        return true;
    }

private:
    template <class Step> static bool Timed(Step& step, double& seconds, double& cpuSeconds)
    {
        double cpuStart = ThreadCpuSeconds();
        auto start = std::chrono::steady_clock::now();
        bool done = step();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds = ThreadCpuSeconds() - cpuStart;
        return done;
    }

    static double ThreadCpuSeconds()
    {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    benchmark::State& m_state;
    double m_work = 0;
    double m_floor = 0;
    double m_workCpu = 0;
    double m_floorCpu = 0;
};
