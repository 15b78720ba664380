#include "synthesis.h"

#include "resultsformat/psychrometrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace weathergen {

namespace {

using resultsformat::DaysPerYear;
using resultsformat::HoursPerYear;

constexpr double Pi = std::numbers::pi;
constexpr double SolarConstant = 1367; // W/m2

// A small deterministic generator (splitmix64) and its normal deviates.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    double Uniform() // in (0, 1)
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
    }
    double Normal() { return std::sqrt(-2 * std::log(Uniform())) * std::cos(2 * Pi * Uniform()); }

private:
    std::uint64_t m_state;
};

std::uint64_t Seed(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// A first-order autoregressive series of `count` values with correlation
// `r` from one value to the next, unit variance and zero mean over the year.
std::vector<double> Persistent(Random& random, int count, double r)
{
    std::vector<double> series(count);
    double value = random.Normal();
    double mean = 0;
    for (double& v : series) {
        v = value;
        mean += v / count;
        value = r * value + std::sqrt(1 - r * r) * random.Normal();
    }
    for (double& v : series)
        v -= mean;
    return series;
}

// A daily value at an hour, interpolated between the middles of the days.
double AtHour(const std::vector<double>& daily, double hourOfYear)
{
    double position = hourOfYear / 24 - 0.5;
    int day = static_cast<int>(std::floor(position));
    double f = position - day;
    auto at = [&](int d) { return daily[std::clamp(d, 0, DaysPerYear - 1)]; };
    return at(day) * (1 - f) + at(day + 1) * f;
}

// Cosine of the sun's zenith angle at a local standard time of a day.
double CosZenith(const Site& site, int dayOfYear, double standardHours)
{
    double b = 2 * Pi * (dayOfYear - 1) / 365;
    double equationOfTime = 229.2 * (0.000075 + 0.001868 * std::cos(b) - 0.032077 * std::sin(b) -
                                     0.014615 * std::cos(2 * b) - 0.04089 * std::sin(2 * b));
    // West-positive longitudes: the standard meridian lies at 15 degrees per zone.
    double solarHours = standardHours + (4 * (15.0 * site.timeZone - site.longitude) + equationOfTime) / 60;
    double hourAngle = (solarHours - 12) * 15 * Pi / 180;
    double declination = 23.45 * Pi / 180 * std::sin(2 * Pi * (284 + dayOfYear) / 365);
    double latitude = site.latitude * Pi / 180;
    return std::sin(latitude) * std::sin(declination) +
           std::cos(latitude) * std::cos(declination) * std::cos(hourAngle);
}

// Diffuse fraction of global irradiance by the hour's clearness index.
double DiffuseFraction(double kt)
{
    if (kt <= 0.22)
        return 1 - 0.09 * kt;
    if (kt <= 0.8)
        return 0.9511 - 0.1604 * kt + 4.388 * kt * kt - 16.638 * std::pow(kt, 3) + 12.336 * std::pow(kt, 4);
    return 0.165;
}

} // namespace

resultsformat::WeatherFile Synthesize(const Site& site, const Normals& normals)
{
    Random random(Seed(site.fileName));
    const double annualMean = (normals.januaryMean + normals.julyMean) / 2;
    const double amplitude = (normals.julyMean - normals.januaryMean) / 2;
    const double seaLevel = 101.325;
    const double stationPressure = seaLevel * std::pow(1 - 2.25577e-5 * normals.elevation, 5.2559);

    std::vector<double> warmth = Persistent(random, DaysPerYear, 0.7);
    std::vector<double> sky = Persistent(random, DaysPerYear, 0.5);
    std::vector<double> moisture = Persistent(random, DaysPerYear, 0.6);
    std::vector<double> gust = Persistent(random, DaysPerYear, 0.5);
    std::vector<double> weatherSystem = Persistent(random, DaysPerYear, 0.8);
    std::vector<double> hourlySky = Persistent(random, HoursPerYear, 0.8);

    std::vector<double> dailyMean(DaysPerYear), clearness(DaysPerYear), dewDepression(DaysPerYear),
        pressure(DaysPerYear), direction(DaysPerYear);
    double heading = 360 * random.Uniform();
    for (int d = 0; d < DaysPerYear; ++d) {
        double season = std::cos(2 * Pi * (d - 15) / 365); // 1 in mid-January
        double spread = (1.5 + 0.1 * std::abs(amplitude)) * (1 + 0.3 * season);
        dailyMean[d] = annualMean - amplitude * season + spread * warmth[d];
        clearness[d] = std::clamp(normals.clearness + 0.12 * sky[d], 0.08, 0.78);
        dewDepression[d] = std::max(0.5, (100 - normals.relativeHumidity) / 5 * (1 + 0.3 * moisture[d]));
        pressure[d] = stationPressure * (1 + 0.008 * weatherSystem[d]);
        heading = std::fmod(heading + 40 * random.Normal() + 720, 360);
        direction[d] = heading;
    }

    resultsformat::WeatherFile file;
    file.header.location = normals.headerName;
    file.header.latitude = site.latitude;
    file.header.longitude = site.longitude;
    file.header.timeZone = site.timeZone;
    file.hours.resize(HoursPerYear);
    for (int i = 0; i < HoursPerYear; ++i) {
        int d = i / 24;
        int hour = i % 24 + 1;   // the hour ends at `hour` o'clock
        double middle = i + 0.5; // hours from the start of the year
        double kt = std::clamp(clearness[d] + 0.05 * hourlySky[i], 0.05, 0.8);
        double cloud = std::clamp((0.77 - kt) / 0.055, 0.0, 10.0);

        // Sun: the hour's mean extraterrestrial irradiance on the horizontal.
        double extraterrestrial = SolarConstant * (1 + 0.033 * std::cos(2 * Pi * (d + 1) / 365));
        double horizontal = 0;
        const int steps = 6;
        for (int s = 0; s < steps; ++s)
            horizontal += std::max(0.0, CosZenith(site, d + 1, hour - 1 + (s + 0.5) / steps)) / steps;
        // Global split into direct and diffuse by the hour's clearness; at a
        // low sun everything is taken as diffuse.
        double global = kt * extraterrestrial * horizontal;
        double direct = 0;
        if (horizontal > 0.05)
            direct = std::min(global * (1 - DiffuseFraction(kt)) / horizontal, extraterrestrial);
        double diffuse = global - direct * horizontal;

        // Temperature: the day's mean, and the day's swing peaking at 3 PM,
        // wider under a clear sky.
        double range = normals.dailyRange * (0.6 + 0.8 * (clearness[d] - 0.08) / 0.7);
        double dryBulb = AtHour(dailyMean, middle) + range / 2 * std::cos(2 * Pi * (hour - 0.5 - 15) / 24);
        double dewPoint = std::min(AtHour(dailyMean, middle) - AtHour(dewDepression, middle), dryBulb);
        double atmosphere = AtHour(pressure, middle);

        double wind = normals.windSpeed * std::exp(0.35 * gust[d] - 0.06) *
                      (1 + 0.25 * std::cos(2 * Pi * (hour - 0.5 - 15) / 24));

        resultsformat::WeatherHour& h = file.hours[i];
        h.dryBulb = static_cast<float>(dryBulb);
        h.wetBulb = static_cast<float>(resultsformat::WetBulb(dryBulb, dewPoint, atmosphere));
        h.pressure = static_cast<float>(atmosphere);
        h.windSpeed = static_cast<float>(std::max(0.0, wind));
        h.windDirection = static_cast<float>(std::fmod(direction[d] + 360, 360));
        h.globalSolar = static_cast<float>(global);
        h.directSolar = static_cast<float>(direct);
        h.diffuseSolar = static_cast<float>(diffuse);
        h.cloudCover = static_cast<float>(std::round(cloud));
    }
    return file;
}

} // namespace weathergen
