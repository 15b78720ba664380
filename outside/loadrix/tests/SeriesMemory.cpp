// The room for a run's hourly series: a run after the first writes its
// series into the blocks the one before it gave back.
#include "series_memory.h"
#include "simulation.h"

#include <gtest/gtest.h>

#include <vector>

using namespace loadrix;

TEST(SeriesMemory, ARunAfterAnotherMapsNoNewBlocks)
{
    // The series of a run of some thirty spaces, over several blocks.
    auto run = [] {
        std::vector<HourlySeries> series(500);
        for (HourlySeries& s : series) {
            s.resize(HoursPerYear);
            s.front() = s.back() = 1.0f; // touched
        }
    };
    run();
    const std::size_t mapped = SeriesBlocksMapped();
    EXPECT_GT(mapped, 0u);
    run();
    run();
    EXPECT_EQ(SeriesBlocksMapped(), mapped);
}
