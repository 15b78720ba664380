#include "resultsformat/psychrometrics.h"

#include <algorithm>
#include <cmath>

namespace resultsformat {

namespace {

constexpr double WaterToAir = 0.621945; // ratio of the molar masses of water and dry air

// The humidity ratio that the psychrometric balance gives for air at dry
// bulb t whose wet bulb is wb.
double HumidityRatioOfWetBulb(double t, double wb, double pressure)
{
    double ws = HumidityRatio(SaturationPressure(wb), pressure);
    return ((2501 - 2.326 * wb) * ws - 1.006 * (t - wb)) / (2501 + 1.86 * t - 4.186 * wb);
}

} // namespace

double SaturationPressure(double t)
{
    return 0.61094 * std::exp(17.625 * t / (t + 243.04));
}

double HumidityRatio(double vapourPressure, double pressure)
{
    return WaterToAir * vapourPressure / (pressure - vapourPressure);
}

double WetBulb(double t, double dewPoint, double pressure)
{
    double w = HumidityRatio(SaturationPressure(dewPoint), pressure);
    double low = dewPoint, high = t;
    for (int i = 0; i < 40; ++i) {
        double wb = (low + high) / 2;
        (HumidityRatioOfWetBulb(t, wb, pressure) > w ? high : low) = wb;
    }
    return (low + high) / 2;
}

double RelativeHumidity(double t, double wetBulb, double pressure)
{
    double w = std::max(0.0, HumidityRatioOfWetBulb(t, wetBulb, pressure));
    double vapourPressure = pressure * w / (WaterToAir + w);
    return std::clamp(100 * vapourPressure / SaturationPressure(t), 0.0, 100.0);
}

} // namespace resultsformat
