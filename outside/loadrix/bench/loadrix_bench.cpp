// LOADRIX: annual hourly runs of generated buildings of 100 and 1,000
// spaces through RUNLOADSSIMULATION, from reading its standard input file to
// writing its results files. Each is paired with its floor in alternate
// rounds (PairedRounds): the bytes of the run's results files written raw
// through the same file class (one whole write each), and gives the ratio to
// it as "ratio" (the target of 100 spaces: 3 times, "ratio_in_target"), the
// time per space as "us_per_space" and, for 1,000 spaces, whether the run
// takes at most 2 seconds ("in_target").
#include "PairedRounds.h"
#include "harness/scratch.h"
#include "loadrix/loadrix.h"
#include "resultsformat/weather.h"
#include "win/atomicfile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Ten floors of ten 10 x 8 m offices in a row, 3 m high; every office has a
// south and a north wall with a window each, the end offices an east or
// west wall, the ground floor a slab, the top floor a roof, and each office
// an interior wall to the next.
std::string Building(int floors, int perFloor)
{
    // The shared components come first: site, building, run period, schedules, materials,
    // constructions and glass. Every space below refers to them by name.
    std::string text =
        "$ VYN standard input file: the building description with the values in effect\r\n"
        "$ from a generated building\r\n"
        "$UNITS METRIC\r\n"
        "COMPONENT SITE-PARAMETERS \"Site\"\r\n   LATITUDE = 52.2\r\n   LONGITUDE = -0.1\r\n"
        "   TIME-ZONE = 0\r\n   GROUND-REFLECT = 0.2\r\n   ..\r\n"
        "COMPONENT BUILD-PARAMETERS \"Building\"\r\n   AZIMUTH = 15\r\n   ..\r\n"
        "COMPONENT RUN-PERIOD \"Year\"\r\n   BEGIN-MONTH = 1\r\n   BEGIN-DAY = 1\r\n"
        "   BEGIN-YEAR = 2026\r\n   END-MONTH = 12\r\n   END-DAY = 31\r\n   END-YEAR = 2026\r\n   ..\r\n"
        "COMPONENT SCHEDULE \"Office\"\r\n   TYPE = FRACTION\r\n   WEEK-SCHEDULES = ( \"Week\" )\r\n"
        "   MONTH = ( 12 )\r\n   DAY = ( 31 )\r\n   ..\r\n"
        "COMPONENT WEEK-SCHEDULE \"Week\"\r\n   TYPE = FRACTION\r\n   DAY-SCHEDULES = ( \"Work\", "
        "\"Work\", \"Work\", \"Work\", \"Work\", \"Off\", \"Off\", \"Off\", \"Off\", \"Work\" )\r\n   ..\r\n"
        "COMPONENT DAY-SCHEDULE \"Work\"\r\n   TYPE = FRACTION\r\n   VALUES = ( 0, 0, 0, 0, 0, 0, 0.1, "
        "0.5, 0.9, 0.95, 0.95, 0.95, 0.6, 0.95, 0.95, 0.95, 0.9, 0.5, 0.2, 0.1, 0, 0, 0, 0 )\r\n   ..\r\n"
        "COMPONENT DAY-SCHEDULE \"Off\"\r\n   TYPE = FRACTION\r\n   VALUES = ( 0, 0, 0, 0, 0, 0, 0, 0, "
        "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 )\r\n   ..\r\n"
        "COMPONENT MATERIAL \"Brick\"\r\n   TYPE = PROPERTIES\r\n   THICKNESS = 100\r\n"
        "   CONDUCTIVITY = 0.77\r\n   DENSITY = 1920\r\n   SPECIFIC-HEAT = 0.84\r\n   ..\r\n"
        "COMPONENT MATERIAL \"Wool\"\r\n   TYPE = PROPERTIES\r\n   THICKNESS = 120\r\n"
        "   CONDUCTIVITY = 0.035\r\n   DENSITY = 30\r\n   SPECIFIC-HEAT = 0.84\r\n   ..\r\n"
        "COMPONENT LAYERS \"Wall layers\"\r\n   MATERIAL = ( \"Brick\", \"Wool\", \"Brick\" )\r\n   ..\r\n"
        "COMPONENT CONSTRUCTION \"Wall\"\r\n   TYPE = LAYERS-INPUT\r\n   LAYERS = \"Wall layers\"\r\n"
        "   ABSORPTANCE = 0.65\r\n   ..\r\n"
        "COMPONENT CONSTRUCTION \"Partition\"\r\n   TYPE = U-VALUE\r\n   U-VALUE = 1.8\r\n   ..\r\n"
        "COMPONENT CONSTRUCTION \"Slab\"\r\n   TYPE = U-VALUE\r\n   U-VALUE = 0.3\r\n   ..\r\n"
        "COMPONENT GLASS-TYPE \"Double\"\r\n   TYPE = SHADING-COEF\r\n   SHADING-COEF = 0.81\r\n"
        "   GLASS-CONDUCT = 2.8\r\n   ..\r\n";
    // Names a space by floor and position. For example, space(2, 3) is "Floor2 office3", which
    // neighbouring offices use in NEXT-TO.
    auto space = [](int f, int s) { return "Floor" + std::to_string(f) + " office" + std::to_string(s); };
    for (int f = 1; f <= floors; ++f)
        for (int s = 1; s <= perFloor; ++s) {
            const std::string name = space(f, s);
            // Offices sit side by side along X, 10 m apart, matching their width. The third office
            // on a floor is at X = 20.
            text += "COMPONENT SPACE \"" + name + "\"\r\n   X = " + std::to_string(10 * (s - 1)) +
                    "\r\n   WIDTH = 10\r\n   DEPTH = 8\r\n   HEIGHT = 3\r\n   AREA/PERSON = 10\r\n"
                    "   PEOPLE-SCHEDULE = \"Office\"\r\n   LIGHTING-W/AREA = 9\r\n   LIGHT-SCHEDULE = "
                    "\"Office\"\r\n"
                    "   EQUIPMENT-W/AREA = 12\r\n   EQUIP-SCHEDULE = \"Office\"\r\n   INF-AIR-CHANGES = "
                    "0.3\r\n   ..\r\n";
            auto wall = [&](const std::string& side, const std::string& location) {
                text += "COMPONENT EXTERIOR-WALL \"" + name + " " + side + "\"\r\n   PARENT = \"" + name +
                        "\"\r\n   LOCATION = " + location + "\r\n   CONSTRUCTION = \"Wall\"\r\n   ..\r\n";
            };
            auto window = [&](const std::string& side) {
                text += "COMPONENT WINDOW \"" + name + " " + side + " window\"\r\n   PARENT = \"" + name +
                        " " + side +
                        "\"\r\n   GLASS-TYPE = \"Double\"\r\n   WIDTH = 6\r\n   HEIGHT = 1.5\r\n"
                        "   OVERHANG-D = 0.5\r\n   ..\r\n";
            };
            wall("south", "FRONT");
            window("south");
            wall("north", "BACK");
            window("north");
            // Only the first office gets a west wall and only the last an east wall. Every other
            // office gets a partition whose NEXT-TO names the office after it, so each shared wall
            // appears once.
            if (s == 1)
                wall("west", "LEFT");
            if (s == perFloor)
                wall("east", "RIGHT");
            else
                text += "COMPONENT INTERIOR-WALL \"" + name + " partition\"\r\n   PARENT = \"" + name +
                        "\"\r\n   LOCATION = RIGHT\r\n   CONSTRUCTION = \"Partition\"\r\n   NEXT-TO = \"" +
                        space(f, s + 1) + "\"\r\n   ..\r\n";
            // The roof goes only on the top floor and the slab only on the ground floor. Middle
            // floors have neither.
            if (f == floors)
                wall("roof", "TOP");
            if (f == 1)
                text += "COMPONENT UNDERGROUND-WALL \"" + name + " slab\"\r\n   PARENT = \"" + name +
                        "\"\r\n   LOCATION = BOTTOM\r\n   CONSTRUCTION = \"Slab\"\r\n   ..\r\n";
            text += "COMPONENT ZONE \"" + name + " zone\"\r\n   SPACE = \"" + name +
                    "\"\r\n   DESIGN-HEAT-T = 21\r\n   DESIGN-COOL-T = 24\r\n   ..\r\n";
        }
    return text + "END\r\n";
}

resultsformat::WeatherFile Weather()
{
    resultsformat::WeatherFile file;
    file.header.location = "BENCH (SYNTHETIC)";
    // One hour per entry, from hour 0 for HoursPerYear hours. `hour` runs from 1 to 24 within a
    // day.
    for (int h = 0; h < resultsformat::HoursPerYear; ++h) {
        const double day = h / 24.0, hour = h % 24 + 1;
        resultsformat::WeatherHour w;
        // The temperature is a yearly wave with its low at day 20 plus a daily wave with its low
        // at hour 4, around 10 degrees. It ranges over at most -2 to 22.
        w.dryBulb = float(10 - 8 * std::cos(2 * std::numbers::pi * (day - 20) / 365) -
                          4 * std::cos(2 * std::numbers::pi * (hour - 4) / 24));
        // Sunlight follows half a sine from hour 6 to hour 20, peaking at hour 13 with 600 direct
        // and 120 diffuse. It is zero outside those hours.
        const double sun = std::max(0.0, std::sin(std::numbers::pi * (hour - 6) / 14));
        w.directSolar = float(600 * sun);
        w.diffuseSolar = float(120 * sun);
        file.hours.push_back(w);
    }
    return file;
}

// The run's rounds; the mean milliseconds of a run.
double AnnualRun(benchmark::State& state, int floors, int perFloor)
{
    harness::TemporaryDirectory folder;
    folder.Write("VYNSTD.INP", Building(floors, perFloor));
    resultsformat::WriteWeatherFile(folder.File("SITE.BIN"), Weather());
    // The directory is passed with a trailing slash; the weather file path sits inside it.
    const std::string directory = "Z:" + folder.Path() + "/", weather = directory + "SITE.BIN";
    auto run = [&] {
        return RUNLOADSSIMULATION(directory.c_str(), "", "BENCH", weather.c_str(), nullptr, 1);
    };
    // This untimed first run checks that the run works and writes the results files that the floor
    // copies. A failure skips the benchmark, and the 0 returned keeps the callers from setting
    // their counters.
    if (run() != 0) {
        state.SkipWithError("the run failed");
        return 0;
    }
    // The floor: the results' bytes, as the run wrote them, written again.
    std::vector<std::pair<std::string, std::string>> results;
    // Only the results files the run actually wrote are copied. Each is written to a RAW name, so
    // the BENCH files the run rewrites are never overwritten by the floor.
    for (const char* extension : {".lin", ".lrp", ".bin", ".erp", ".sin", ".srp"})
        if (std::filesystem::exists(folder.File(std::string("BENCH") + extension)))
            results.emplace_back(folder.File(std::string("RAW") + extension),
                                 folder.Read(std::string("BENCH") + extension));
    // Accumulates only the run's time; the floor's writes are not counted here.
    double seconds = 0; // the runs'
    {
        PairedRounds rounds(state);
        // Each round gets the run and the floor as lambdas that return false on failure. A false
        // from Round ends the benchmark with 0.
        for (auto _ : state)
            if (!rounds.Round(
                    [&] {
                        const auto start = std::chrono::steady_clock::now();
                        const bool ran = run() == 0;
                        seconds +=
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                        return ran;
                    },
                    [&] {
                        for (const auto& [path, bytes] : results)
                            if (hostfs::AtomicFile::WriteWhole(path, bytes.data(), bytes.size()) != 0)
                                return false;
                        return true;
                    },
                    "the run or the floor's write failed"))
                return 0;
    }
    const double iterations = double(state.iterations());
    // Example: 100 spaces at 0.5 s per run give 5,000 microseconds per space.
    state.counters["us_per_space"] = seconds * 1e6 / iterations / (floors * perFloor);
    return seconds * 1e3 / iterations;
}

void BM_AnnualRunOf100Spaces(benchmark::State& state)
{
    // Reads the "ratio" counter and compares it with the 100-space target of 3.
    if (AnnualRun(state, 10, 10) > 0)
        state.counters["ratio_in_target"] = state.counters["ratio"].value <= 3 ? 1 : 0;
}
BENCHMARK(BM_AnnualRunOf100Spaces)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AnnualRunOf1000Spaces(benchmark::State& state)
{
    // 100 floors of 10 offices make 1,000 spaces. The fixed three iterations keep these long runs
    // few, and a mean of at most 2,000 ms meets the target.
    if (const double ms = AnnualRun(state, 100, 10); ms > 0)
        state.counters["in_target"] = ms <= 2000 ? 1 : 0;
}
BENCHMARK(BM_AnnualRunOf1000Spaces)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
