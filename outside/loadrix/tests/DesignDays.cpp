// Design days: their weather, and the peak heating load of the box on a
// design day without sun against the hand computation.
#include "BoxModel.h"
#include "design_days.h"

#include <gtest/gtest.h>

using namespace loadrix;

namespace {

TEST(DesignDay, TemperatureSwingsFromItsHighAt3PMToHighLessRangeAt3AM)
{
    DesignDay day;
    day.high = 30;
    day.range = 10;
    // The mean of an hour is taken at its middle: 14:30 is 7.5 degrees of
    // the day's cosine before the high, 8:30 97.5 degrees.
    struct Hour {
        int hour;
        double dryBulb;
    };
    for (Hour h : {Hour{15, 29.957}, {16, 29.957}, {3, 20.043}, {4, 20.043}, {9, 24.347}, {21, 25.653}})
        EXPECT_NEAR(DesignDryBulb(day, h.hour), h.dryBulb, 0.001) << h.hour;
}

// -4 C all day with no range and no sun: the box's 56.74 W/K of
// conductance against 20 C inside, less its 550 W of gains (its week
// schedule gives the heating design day the same half day).
TEST(DesignDay, HeatingPeakOfTheBoxMatchesTheHandComputation)
{
    const std::string text = boxmodel::Replaced(boxmodel::Text(), "COMPONENT SPACE",
                                                "COMPONENT DESIGN-DAY \"Winter\"\r\n   TYPE = HEATING\r\n   "
                                                "DRYBULB-HIGH = -4\r\n   DRYBULB-RANGE = 0\r\n"
                                                "   MONTH = 1\r\n   DAY = 21\r\n   ..\r\nCOMPONENT SPACE");
    StandardInput input = ParseStandardInput(text);
    std::vector<DesignDay> days = DesignDaysFromInput(input);
    ASSERT_EQ(days.size(), 1u);
    EXPECT_FALSE(days[0].cooling);
    std::array<double, 12> ground{};
    DesignLoads peak = SimulateDesignDay(input, days[0], ground);
    const double conductance = 0.5 * (10 * 3 - 2 * 1.5) + 10 * 5 / (0.12 + 0.2 / 0.04 + 0.04) +
                               2.8 * 2 * 1.5 + 1.2 * 1006 / 3600.0 * 0.5 * 150;
    const double gains = 0.5 * 5 * 70 + 0.5 * 10 * 50 + 0.5 * 5 * 50;
    ASSERT_EQ(peak.spaces.size(), 1u);
    EXPECT_NEAR(peak.spaces[0], conductance * 24 - gains, 0.05);
    EXPECT_NEAR(peak.building, peak.spaces[0], 1e-9);
}

} // namespace
