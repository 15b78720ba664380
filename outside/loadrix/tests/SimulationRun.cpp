// Runs through LOADRIX.DLL as the editor makes them: the sample project's
// standard input file written by TESSARO, a weather file, the results files
// beside the project, the progress reports and their answer, and runs that
// cannot go on.
#include "BoxModel.h"
#include "classlib.h"
#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "loadrix/loadrix.h"
#include "resultsformat/results.h"
#include "resultsformat/weather.h"
#include "tessaro/tessaro.h"
#include "win/atomicfile.h"
#include "win/filesystem.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

namespace {

struct Report {
    LONG phase, sub, month, day, year;
};
std::vector<Report> g_reports;
long g_stopAtDay = -1; // the phase-1 report that answers 1 (counted from 0)

LONG Record(LONG phase, LONG sub, LONG month, LONG day, LONG year)
{
    g_reports.push_back({phase, sub, month, day, year});
    if (phase == PhaseBuildingLoads && g_stopAtDay >= 0) {
        long days = 0;
        for (const Report& r : g_reports)
            days += r.phase == PhaseBuildingLoads;
        return days - 1 == g_stopAtDay ? 1 : 0;
    }
    return 0;
}

// A year of weather: a seasonal and a daily swing of temperature, and sun
// in the middle of the day.
resultsformat::WeatherFile Weather()
{
    resultsformat::WeatherFile file;
    file.header.location = "TEST SITE (SYNTH)";
    file.header.latitude = 52.2f;
    file.header.longitude = -0.1f;
    for (int h = 0; h < resultsformat::HoursPerYear; ++h) {
        const double day = h / 24.0, hour = h % 24 + 1;
        resultsformat::WeatherHour w;
        w.dryBulb = float(10 - 8 * std::cos(2 * std::numbers::pi * (day - 20) / 365) -
                          4 * std::cos(2 * std::numbers::pi * (hour - 4) / 24));
        w.wetBulb = w.dryBulb - 2;
        w.pressure = 101.3f;
        const bool sun = hour >= 9 && hour <= 16;
        w.directSolar = sun ? 500.0f : 0.0f;
        w.diffuseSolar = sun ? 100.0f : 0.0f;
        w.globalSolar = sun ? 400.0f : 0.0f;
        file.hours.push_back(w);
    }
    return file;
}

class SimulationRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_reports.clear();
        g_stopAtDay = -1;
        resultsformat::WriteWeatherFile(scratch.File("SITE.BIN"), Weather());
    }
    std::string Folder() const { return "Z:" + scratch.Path() + "/"; }
    SHORT Run(const char* name, const std::string& weather = "")
    {
        return RUNLOADSSIMULATION(Folder().c_str(), "C:\\VELORA\\QENZ\\", name,
                                  (weather.empty() ? Folder() + "SITE.BIN" : weather).c_str(), Record, 1);
    }
    resultsformat::ResultsFile Results(const std::string& name) const
    {
        return resultsformat::ReadResultsFile(scratch.File(name));
    }

    harness::TemporaryDirectory scratch;
};

// The sample project as the editor runs it: TESSARO writes the standard
// input file, LOADRIX simulates the year and writes its results files.
TEST_F(SimulationRun, TheSampleProjectSimulatesAYear)
{
    ASSERT_TRUE(AfxStartModules());
    std::string keys = std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
    ASSERT_EQ(LOADVYNKEYFILE(keys.c_str(), "VYNKEYS.DEF", nullptr), 1);
    ASSERT_EQ(TESSAROINITIALIZE(), 1);
    scratch.Write("OFFICE.INP",
                  harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/data/PROJECTS/SAMPLE/SAMPLE.INP"));
    TESSAROINITFILEDIRINFO(Folder().c_str(), "C:\\VELORA\\QENZ\\", "OFFICE.INP");
    ASSERT_EQ(READQENVYNINPUTFILE(0, 0, 0, 0), 0);
    ASSERT_EQ(TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(WRITEVYNSTDFILE(), 0);

    // With an installed weather file, as the editor passes its path.
    harness::MessageBoxRecorder boxes;
    const char* weather = "C:\\VELORA\\WEATHER\\TMY\\CHICAGIL.BIN";
    ASSERT_EQ(Run("OFFICE", weather), 0) << boxes.Texts();

    // Hourly loads: the building's, then each of the four spaces'.
    resultsformat::ResultsFile lin = Results("OFFICE.lin");
    EXPECT_EQ(lin.header.kind, resultsformat::FileKind::Hourly);
    EXPECT_EQ(lin.header.year, 2026);
    EXPECT_EQ(lin.header.jan1Weekday, 4); // a Thursday
    EXPECT_EQ(lin.header.componentNames,
              (std::vector<std::string>{"Open office ground", "Meeting room ground", "Open office first",
                                        "Meeting room first"}));
    ASSERT_EQ(lin.entries.size(), 5u * 13);
    double heating = 0, cooling = 0;
    for (float load : lin.entries[0].values) {
        heating += std::max(0.0f, -load);
        cooling += std::max(0.0f, load);
    }
    EXPECT_GT(heating, 0);
    EXPECT_GT(cooling, 0);
    // Occupants, lights and equipment follow the office's weekdays: nothing
    // on Saturday 3 January at noon, gains on Monday 5 January.
    const auto& lights = lin.entries[1 * 13 + 9].values;
    EXPECT_EQ(lin.entries[13 + 9].variableNumber, 10);
    EXPECT_EQ(lights[2 * 24 + 11], 0);
    EXPECT_NEAR(lights[4 * 24 + 11], 16 * 12 * 9 * 0.95 / 1000.0, 1e-4);

    // The loads report: five records of the year and the peaks of the
    // two design days for the building and for each space.
    resultsformat::ResultsFile lrp = Results("OFFICE.lrp");
    EXPECT_EQ(lrp.header.kind, resultsformat::FileKind::NonHourly);
    ASSERT_EQ(lrp.records.size(), 5u * 7);
    EXPECT_EQ(lrp.records[7].componentName, "Open office ground");
    EXPECT_EQ(lrp.records[0].values.size(), 12u);
    EXPECT_EQ(lrp.records[5].key[1], 6);
    EXPECT_EQ(lrp.records[6].key[1], 7);
    EXPECT_GT(lrp.records[5].values.at(0), 0); // heating, -4 C
    EXPECT_GT(lrp.records[6].values.at(0), 0); // cooling, 28 C in July
    // The run's weather, as the viewer opens a weather file.
    EXPECT_EQ(scratch.Read("OFFICE.bin"), harness::ReadHostFile(dosfs::HostPath(weather)));
    // The one air system, electric: six hourly variables and seven
    // monthly records.
    resultsformat::ResultsFile sin = Results("OFFICE.sin");
    EXPECT_EQ(sin.header.componentNames, std::vector<std::string>{"Office air"});
    ASSERT_EQ(sin.entries.size(), 6u);
    EXPECT_EQ(sin.entries[0].reportNumber, 2); // apart from the loads' report 1
    EXPECT_EQ(Results("OFFICE.srp").records.size(), 7u);
    // The building's electricity by end use, then the plant's chiller and
    // boiler (idle: no system uses their loops) and its three loops; the
    // model has no electric or fuel meters.
    resultsformat::ResultsFile erp = Results("OFFICE.erp");
    ASSERT_EQ(erp.records.size(), 10u);
    EXPECT_EQ(erp.records.back().componentName, "Hot water");
    EXPECT_GT(erp.records[0].values[0], 0);

    // Progress: phases, sub-phases and dates the status window can show,
    // each day of the year once.
    int days = 0, systemDays = 0, designDays = 0;
    for (const Report& r : g_reports) {
        EXPECT_TRUE(r.phase >= 0 && r.phase <= 6) << r.phase;
        EXPECT_TRUE(r.sub >= 0 && r.sub <= 10) << r.sub;
        EXPECT_TRUE(r.month >= 1 && r.month <= 12) << r.month;
        EXPECT_TRUE(r.day >= 1 && r.day <= 31) << r.day;
        EXPECT_EQ(r.year, 2026);
        days += r.phase == PhaseBuildingLoads && r.sub <= SubPhaseHoliday;
        systemDays += r.phase == PhaseSystems;
        if (r.phase == PhaseBuildingLoads && r.sub > SubPhaseHoliday) {
            // "Winter day" on 21 January, "Summer day" on 21 July.
            EXPECT_EQ(r.sub, designDays == 0 ? SubPhaseHeatingDesignDay : SubPhaseCoolingDesignDay);
            EXPECT_EQ(r.month, designDays == 0 ? 1 : 7);
            EXPECT_EQ(r.day, 21);
            ++designDays;
        }
    }
    EXPECT_EQ(days, 365);
    EXPECT_EQ(systemDays, 365);
    EXPECT_EQ(designDays, 2);
    ASSERT_FALSE(g_reports.empty());
    EXPECT_EQ(g_reports.back().phase, PhaseReports);
}

// A one-room box as an input file, in metric or English units: the same
// room of 10 x 5 x 3 m with a window, a roof of 200 mm of insulation, its
// gains on half of all day and held between 20 C (a schedule of
// temperatures, as set points in English units must be: the vocabulary's
// limits and defaults are metric) and 26 C.
std::string BoxInput(bool english)
{
    // Each value is given in metric units with what one English unit is in
    // them; the English file holds the value divided by it.
    auto v = [english](double metric, double perEnglishUnit = 1) {
        char text[32];
        std::snprintf(text, sizeof text, "%.7g", english ? metric / perEnglishUnit : metric);
        return std::string(text);
    };
    const double foot = 0.3048, uValue = 5.678263;
    std::string day = "( ", week = "( ";
    for (int h = 0; h < 24; ++h)
        day += std::string(h ? ", " : "") + "0.5";
    for (int d = 0; d < 10; ++d)
        week += std::string(d ? ", " : "") + "\"Half day\"";
    // A schedule of temperatures: English values are halved, with a scale of 2.
    auto temperatures = [english](const std::string& name, double celsius) {
        std::string values = "( ";
        for (int h = 0; h < 24; ++h) {
            char text[16];
            std::snprintf(text, sizeof text, "%g", english ? (celsius * 1.8 + 32) / 2 : celsius);
            values += std::string(h ? ", " : "") + text;
        }
        std::string days = "( ";
        for (int d = 0; d < 10; ++d)
            days += std::string(d ? ", " : "") + "\"" + name + " day\"";
        return "\"" + name + " day\" = DAY-SCHEDULE\n   TYPE = TEMPERATURE\n   VALUES = " + values + " )\n" +
               (english ? "   SCALE = 2\n" : "") + "   ..\n\"" + name +
               " week\" = WEEK-SCHEDULE\n   TYPE = TEMPERATURE\n   DAY-SCHEDULES = " + days +
               " )\n   ..\n\"" + name + "\" = SCHEDULE\n   TYPE = TEMPERATURE\n   WEEK-SCHEDULES = ( \"" +
               name + " week\" )\n   MONTH = ( 12 )\n   DAY = ( 31 )\n   ..\n";
    };
    return std::string(english ? "" : "$UNITS METRIC\n") +
           "\"Site\" = SITE-PARAMETERS-VL\n   LATITUDE = 40\n   LONGITUDE = 90\n   TIME-ZONE = 6\n"
           "   GROUND-REFLECT = 0\n   ..\n"
           "\"Year\" = RUN-PERIOD-VL\n   BEGIN-YEAR = 2026\n   END-YEAR = 2026\n   ..\n"
           "\"Half day\" = DAY-SCHEDULE\n   TYPE = FRACTION\n   VALUES = " +
           day +
           " )\n   ..\n"
           "\"Half week\" = WEEK-SCHEDULE\n   TYPE = FRACTION\n   DAY-SCHEDULES = " +
           week +
           " )\n   ..\n"
           "\"Half\" = SCHEDULE\n   TYPE = FRACTION\n   WEEK-SCHEDULES = ( \"Half week\" )\n"
           "   MONTH = ( 12 )\n   DAY = ( 31 )\n   ..\n" +
           temperatures("Warm", 20) + temperatures("Cool", 26) +
           "\"Board\" = MATERIAL\n   TYPE = PROPERTIES\n   THICKNESS = " + (english ? v(200, 25.4) : "200") +
           "\n   CONDUCTIVITY = " + v(0.04, 1.730735) + "\n   DENSITY = " + v(30, 16.01846) +
           "\n   SPECIFIC-HEAT = " + v(1, 4.1868) +
           "\n   ..\n"
           "\"Roof stack\" = LAYERS\n   MATERIAL = ( \"Board\" )\n   ..\n"
           "\"Roof layers\" = CONSTRUCTION\n   TYPE = LAYERS-INPUT\n   LAYERS = \"Roof stack\"\n"
           "   ABSORPTANCE = 0.8\n   ..\n"
           "\"Wall U\" = CONSTRUCTION\n   TYPE = U-VALUE\n   U-VALUE = " +
           v(0.5, uValue) +
           "\n   ABSORPTANCE = 0.6\n   ..\n"
           "\"Clear\" = GLASS-TYPE\n   TYPE = SHADING-COEF\n   SHADING-COEF = 0.8\n   GLASS-CONDUCT = " +
           v(2.8, uValue) +
           "\n   ..\n"
           "\"Room\" = SPACE\n   LOCATION = FLOOR-ORIGIN\n   WIDTH = " +
           v(10, foot) + "\n   DEPTH = " + v(5, foot) + "\n   HEIGHT = " + v(3, foot) +
           "\n   AREA/PERSON = " + v(10, foot * foot) + "\n   PEOPLE-HG-SENS = " + v(70, 0.29307107) +
           "\n   PEOPLE-SCHEDULE = \"Half\"\n"
           "   LIGHTING-W/AREA = " +
           v(10, 1 / (foot * foot)) +
           "\n   LIGHT-SCHEDULE = \"Half\"\n"
           "   EQUIPMENT-W/AREA = " +
           v(5, 1 / (foot * foot)) +
           "\n   EQUIP-SCHEDULE = \"Half\"\n"
           "   INF-AIR-CHANGES = 0.5\n   ..\n"
           "\"South wall\" = EXTERIOR-WALL\n   LOCATION = FRONT\n   CONSTRUCTION = \"Wall U\"\n   ..\n"
           "\"Window\" = WINDOW\n   GLASS-TYPE = \"Clear\"\n   X = " +
           v(1, foot) + "\n   Y = " + v(1, foot) + "\n   HEIGHT = " + v(1.5, foot) +
           "\n   WIDTH = " + v(2, foot) +
           "\n   ..\n"
           "\"Roof\" = EXTERIOR-WALL\n   LOCATION = TOP\n   CONSTRUCTION = \"Roof layers\"\n   TILT = 0\n   "
           "..\n"
           "\"Room zone\" = ZONE\n   SPACE = \"Room\"\n   HEAT-SCHEDULE = \"Warm\"\n"
           "   COOL-SCHEDULE = \"Cool\"\n   ..\n";
}

// A model gives the same loads whichever units it is in: each is read,
// written as an input file and read back, its standard input file written
// and run; the building's yearly load components agree.
TEST_F(SimulationRun, AModelRunsAlikeInMetricAndEnglishUnits)
{
    ASSERT_TRUE(AfxStartModules());
    std::string keys = std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
    ASSERT_EQ(LOADVYNKEYFILE(keys.c_str(), "VYNKEYS.DEF", nullptr), 1);
    ASSERT_EQ(TESSAROINITIALIZE(), 1);
    std::vector<double> yearly[2];
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "metric");
        scratch.Write("BOX.INP", BoxInput(english));
        TESSAROINITFILEDIRINFO(Folder().c_str(), "C:\\VELORA\\QENZ\\", "BOX.INP");
        ASSERT_EQ(READQENVYNINPUTFILE(0, 0, 0, 0), 0) << scratch.Read("QENVYN.OUT");
        ASSERT_EQ(WRITEVYNTOFILE((Folder() + "SAVED.INP").c_str()), 1);
        TESSAROINITFILEDIRINFO(Folder().c_str(), "C:\\VELORA\\QENZ\\", "SAVED.INP");
        ASSERT_EQ(READQENVYNINPUTFILE(0, 0, 0, 0), 0) << scratch.Read("QENVYN.OUT");
        EXPECT_EQ(TESSAROINPUTMETRIC(), english ? 0 : 1);
        ASSERT_EQ(TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0), 0);
        ASSERT_EQ(WRITEVYNSTDFILE(), 0);
        EXPECT_NE(scratch.Read("VYNSTD.INP").find(english ? "$UNITS ENGLISH" : "$UNITS METRIC"),
                  std::string::npos);
        harness::MessageBoxRecorder boxes;
        ASSERT_EQ(Run("BOX"), 0) << boxes.Texts();
        resultsformat::ResultsFile lrp = Results("BOX.lrp");
        ASSERT_GE(lrp.records.size(), 5u);
        yearly[english] = lrp.records[4].values; // the building's components over the year
    }
    ASSERT_EQ(yearly[0].size(), 13u);
    ASSERT_EQ(yearly[1].size(), 13u);
    EXPECT_GT(std::abs(yearly[0][2]), 1); // the layered roof conducts
    for (std::size_t i = 0; i < 13; ++i)
        EXPECT_NEAR(yearly[1][i], yearly[0][i], 1e-4 * std::abs(yearly[0][0]) + 0.05)
            << "component " << i + 1;
}

// The callback's sub-phases name the kind of each day, Sunday 1 to
// Saturday 7 and holidays 8, with its date.
TEST_F(SimulationRun, EachDayIsReportedWithItsKindAndDate)
{
    scratch.Write("VYNSTD.INP", boxmodel::Replaced(boxmodel::Text(), "HOLIDAYS = NO-DEFAULT",
                                                   "HOLIDAYS = \"Days off\"\r\n   ..\r\n"
                                                   "COMPONENT HOLIDAYS \"Days off\"\r\n"
                                                   "   MONTHS = ( 1, 12 )\r\n   DAYS = ( 1, 25 )"));
    ASSERT_EQ(Run("BOX"), 0);
    std::vector<Report> days;
    for (const Report& r : g_reports)
        if (r.phase == PhaseBuildingLoads)
            days.push_back(r);
    ASSERT_EQ(days.size(), 365u);
    struct Expected {
        int index;
        LONG sub, month, day;
    };
    // 2026 begins on a Thursday; 1 January and 25 December are holidays.
    for (Expected e : {Expected{0, 8, 1, 1},
                       {1, 6, 1, 2},
                       {2, 7, 1, 3},
                       {3, 1, 1, 4},
                       {4, 2, 1, 5},
                       {31, 1, 2, 1},
                       {358, 8, 12, 25},
                       {364, 5, 12, 31}}) {
        EXPECT_EQ(days[std::size_t(e.index)].sub, e.sub) << e.index;
        EXPECT_EQ(days[std::size_t(e.index)].month, e.month) << e.index;
        EXPECT_EQ(days[std::size_t(e.index)].day, e.day) << e.index;
    }
}

// A run the callback stops leaves the results of the run before as they
// were, and no temporaries.
TEST_F(SimulationRun, AStoppedRunLeavesThePreviousResultsWhole)
{
    scratch.Write("VYNSTD.INP", boxmodel::Text());
    ASSERT_EQ(Run("BOX"), 0);
    const std::string lin = scratch.Read("BOX.lin"), lrp = scratch.Read("BOX.lrp"),
                      bin = scratch.Read("BOX.bin");
    const std::size_t files = scratch.Count();
    ASSERT_FALSE(lin.empty());

    // The next run sees a warmer room; it is stopped on its 100th day.
    scratch.Write("VYNSTD.INP",
                  boxmodel::Replaced(boxmodel::Text(), "DESIGN-HEAT-T = 20", "DESIGN-HEAT-T = 22"));
    g_reports.clear();
    g_stopAtDay = 99;
    harness::MessageBoxRecorder boxes;
    EXPECT_EQ(Run("BOX"), 1);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(g_reports.back().phase, PhaseBuildingLoads);
    EXPECT_EQ(scratch.Read("BOX.lin"), lin);
    EXPECT_EQ(scratch.Read("BOX.lrp"), lrp);
    EXPECT_EQ(scratch.Read("BOX.bin"), bin);
    EXPECT_EQ(scratch.Count(), files);

    // Let through, the same run replaces them.
    g_stopAtDay = -1;
    EXPECT_EQ(Run("BOX"), 0);
    EXPECT_NE(scratch.Read("BOX.lin"), lin);
}

// A model or weather file the run cannot use ends it with a message that
// says why; the results files stay as they were.
TEST_F(SimulationRun, WhatCannotBeUsedEndsTheRunWithAMessage)
{
    struct Case {
        const char* what;
        std::string model;   // the standard input file; empty: none
        std::string weather; // the weather file's bytes; empty: the good one
        const char* message; // a part of the message
    };
    const std::string good = boxmodel::Text();
    const Case cases[] = {
        {"no standard file", "", "", "VYNSTD.INP cannot be read"},
        {"malformed", boxmodel::Replaced(good, "   U-VALUE = 0.5", "   U-VALUE 0.5"), "", "line"},
        {"no site", boxmodel::Replaced(good, "COMPONENT SITE-PARAMETERS", "COMPONENT SITE-LIKE"), "",
         "no site parameters"},
        {"unknown schedule",
         boxmodel::Replaced(good, "PEOPLE-SCHEDULE = \"Half\"", "PEOPLE-SCHEDULE = \"Gone\""), "",
         "\"Gone\" is not in the model"},
        {"damaged weather", good, "WTHR not a weather file", "weather file"},
        {"boiler on no loop",
         boxmodel::Replaced(good, "END\r\n",
                            "COMPONENT BOILER \"Boiler\"\r\n   TYPE = HW-GAS\r\n   ..\r\nEND\r\n"),
         "", "\"Boiler\" is on no loop"},
        {"a fraction as a set point",
         boxmodel::Replaced(good, "HEAT-SCHEDULE = NO-DEFAULT", "HEAT-SCHEDULE = \"Half\""), "",
         "not a schedule of temperatures"},
        {"a number that is not finite", boxmodel::Replaced(good, "HEIGHT = 3", "HEIGHT = nan"), "",
         "has no HEIGHT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch.Write("VYNSTD.INP", boxmodel::Text());
        ASSERT_EQ(Run("BOX"), 0);
        const std::string before = scratch.Read("BOX.lin");
        if (c.model.empty())
            std::remove(scratch.File("VYNSTD.INP").c_str());
        else
            scratch.Write("VYNSTD.INP", c.model);
        std::string weather;
        if (!c.weather.empty()) {
            scratch.Write("BAD.BIN", c.weather);
            weather = Folder() + "BAD.BIN";
        }
        harness::MessageBoxRecorder boxes;
        EXPECT_EQ(Run("BOX", weather), -1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_NE(boxes.Shown()[0].text.find(c.message), std::string::npos) << boxes.Shown()[0].text;
        EXPECT_EQ(scratch.Read("BOX.lin"), before);
    }
}

// Systems results are written while the model has systems; a run without
// them removes those of an earlier run.
TEST_F(SimulationRun, SystemsResultsFollowTheModel)
{
    scratch.Write("VYNSTD.INP", boxmodel::WithSystem(boxmodel::Text()));
    ASSERT_EQ(Run("BOX"), 0);
    EXPECT_EQ(Results("BOX.sin").header.componentNames, std::vector<std::string>{"Air"});
    EXPECT_FALSE(Results("BOX.srp").records.empty());
    scratch.Write("VYNSTD.INP", boxmodel::Text());
    ASSERT_EQ(Run("BOX"), 0);
    EXPECT_EQ(scratch.Read("BOX.sin"), "");
    EXPECT_EQ(scratch.Read("BOX.srp"), "");
    EXPECT_NE(scratch.Read("BOX.lin"), "");
}

int g_commitsBeforeFailure = -1; // renames let through before one fails; -1 none fails

int FailOneCommit(const std::string&)
{
    return g_commitsBeforeFailure >= 0 && g_commitsBeforeFailure-- == 0 ? EIO : 0;
}

// The results files are one set: when one of them cannot take its place, or
// a stale systems file cannot go, the run fails with a message and every
// file of the earlier run is as it was, with nothing beside them.
TEST_F(SimulationRun, ResultsFilesAreReplacedAsOneSet)
{
    struct Case {
        const char* what;
        int commitsBeforeFailure;
        bool staleSystemsFileStays; // BOX.sin is a directory
        const char* message;
    };
    const Case cases[] = {
        {"the third file cannot take its place", 2, false, "BOX.bin cannot be written"},
        {"the stale systems results cannot go", -1, true, "BOX.sin cannot be removed"},
    };
    const char* names[] = {"BOX.lin", "BOX.lrp", "BOX.bin", "BOX.erp", "BOX.sin", "BOX.srp"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch.Write("VYNSTD.INP", boxmodel::WithSystem(boxmodel::Text()));
        ASSERT_EQ(Run("BOX"), 0);
        if (c.staleSystemsFileStays) {
            std::remove(scratch.File("BOX.sin").c_str());
            std::filesystem::create_directory(scratch.File("BOX.sin"));
            scratch.Write("BOX.sin/KEEP", "in the way");
        }
        auto contents = [&] {
            std::vector<std::string> files;
            for (const char* name : names)
                files.push_back(std::filesystem::is_directory(scratch.File(name)) ? "(a directory)"
                                                                                  : scratch.Read(name));
            return files;
        };
        const std::vector<std::string> before = contents();
        const std::size_t files = scratch.Count();

        // The next run has no systems and a warmer room: every file changes.
        scratch.Write("VYNSTD.INP",
                      boxmodel::Replaced(boxmodel::Text(), "DESIGN-HEAT-T = 20", "DESIGN-HEAT-T = 22"));
        g_commitsBeforeFailure = c.commitsBeforeFailure;
        hostfs::internal::SetCommitHook(FailOneCommit);
        harness::MessageBoxRecorder boxes;
        SHORT result = Run("BOX");
        hostfs::internal::SetCommitHook(nullptr);

        EXPECT_EQ(result, -1);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_NE(boxes.Shown()[0].text.find(c.message), std::string::npos) << boxes.Shown()[0].text;
        EXPECT_EQ(contents(), before);
        EXPECT_EQ(scratch.Count(), files) << "no new file, temporary or backup is left";
        std::filesystem::remove_all(scratch.File("BOX.sin"));
    }
}

// The commands of the components a run left out are there to be named after
// it; a model without any, or a run that wrote nothing, leaves none.
TEST_F(SimulationRun, ARunTellsWhichOfTheModelsComponentsItLeftOut)
{
    const std::string unsimulated = boxmodel::Replaced(
        boxmodel::Text(), "END\r\n",
        "COMPONENT CHW-METER \"Meter\"\r\n   ..\r\nCOMPONENT PUMP \"Pump\"\r\n   FLOW = 2\r\n"
        "   ..\r\nCOMPONENT PUMP \"Spare\"\r\n   ..\r\nEND\r\n");
    char names[64] = "stale";
    scratch.Write("VYNSTD.INP", unsimulated);
    ASSERT_EQ(Run("BOX"), 0);
    EXPECT_TRUE(std::filesystem::exists(scratch.File("BOX.lin"))) << "the results are written";
    EXPECT_EQ(LOADRIXNOTSIMULATED(names, sizeof names), 2);
    EXPECT_STREQ(names, "PUMP CHW-METER");
    char cut[6] = {};
    EXPECT_EQ(LOADRIXNOTSIMULATED(cut, sizeof cut), 2);
    EXPECT_STREQ(cut, "PUMP ");
    EXPECT_EQ(LOADRIXNOTSIMULATED(nullptr, 0), 2);

    g_reports.clear();
    g_stopAtDay = 10;
    ASSERT_EQ(Run("BOX"), 1);
    EXPECT_EQ(LOADRIXNOTSIMULATED(names, sizeof names), 0) << "a stopped run";
    EXPECT_STREQ(names, "");

    g_stopAtDay = -1;
    scratch.Write("VYNSTD.INP", boxmodel::Text());
    ASSERT_EQ(Run("BOX"), 0);
    EXPECT_EQ(LOADRIXNOTSIMULATED(names, sizeof names), 0);
}

// Pumps take their energy from their head, flow and efficiencies.
TEST_F(SimulationRun, DISABLED_PumpsTakeTheirEnergy)
{
    std::string text =
        boxmodel::Replaced(boxmodel::Text(), "END\r\n",
                           "COMPONENT PUMP \"Pump\"\r\n   FLOW = 2\r\n   HEAD = 100\r\n   ..\r\nEND\r\n");
    scratch.Write("VYNSTD.INP", text);
    ASSERT_EQ(Run("BOX"), 0);
    bool pump = false;
    for (const auto& record : Results("BOX.erp").records)
        pump = pump || record.componentName == "Pump";
    EXPECT_TRUE(pump);
}

// Hourly reports choose the hourly series written: here the building's
// total load, the room's total and solar gain, and the system's cooling
// coil.
TEST_F(SimulationRun, HourlyReportsChooseTheHourlySeries)
{
    std::string text = boxmodel::Replaced(
        boxmodel::WithSystem(boxmodel::Text()), "END\r\n",
        "COMPONENT HOURLY-REPORT \"Hourly\"\r\n"
        "   REPORT-BLOCK = ( \"Room block\", \"Building block\", \"Air block\", \"Weather block\" )\r\n"
        "   REPORT-SCHEDULE = \"Half\"\r\n   OPTION = EXPORT\r\n   ..\r\n"
        "COMPONENT REPORT-BLOCK \"Room block\"\r\n   VARIABLE-TYPE = \"Room\"\r\n   VARIABLE-LIST = ( 5, 1 "
        ")\r\n   ..\r\n"
        "COMPONENT REPORT-BLOCK \"Building block\"\r\n   VARIABLE-TYPE = BUILDING-LOADS\r\n"
        "   VARIABLE-LIST = ( 1 )\r\n   ..\r\n"
        "COMPONENT REPORT-BLOCK \"Air block\"\r\n   VARIABLE-TYPE = \"Air\"\r\n   VARIABLE-LIST = ( 2 )\r\n  "
        " ..\r\n"
        "COMPONENT REPORT-BLOCK \"Weather block\"\r\n   VARIABLE-TYPE = WEATHER\r\n   VARIABLE-LIST = ( 1 "
        ")\r\n"
        "   ..\r\nEND\r\n");
    scratch.Write("VYNSTD.INP", text);
    ASSERT_EQ(Run("BOX"), 0);
    auto series = [](const resultsformat::ResultsFile& file) {
        std::vector<std::array<int, 3>> found;
        for (const auto& e : file.entries)
            found.push_back({e.reportNumber, e.variableNumber, e.nameIndex});
        return found;
    };
    resultsformat::ResultsFile lin = Results("BOX.lin");
    EXPECT_EQ(lin.header.componentNames, std::vector<std::string>{"Room"});
    EXPECT_EQ(series(lin), (std::vector<std::array<int, 3>>{{1, 1, -1}, {1, 1, 0}, {1, 5, 0}}));
    resultsformat::ResultsFile sin = Results("BOX.sin");
    EXPECT_EQ(sin.header.componentNames, std::vector<std::string>{"Air"});
    EXPECT_EQ(series(sin), (std::vector<std::array<int, 3>>{{2, 2, 0}}));
}

// A space whose hours no file holds (here the hourly report asks for the
// building's only) keeps none, yet its loads report is byte for byte the
// one a run that keeps them writes.
TEST_F(SimulationRun, ASpacesReportDoesNotDependOnItsHoursBeingKept)
{
    scratch.Write("VYNSTD.INP", boxmodel::Text());
    ASSERT_EQ(Run("KEPT"), 0);
    scratch.Write(
        "VYNSTD.INP",
        boxmodel::Replaced(boxmodel::Text(), "END\r\n",
                           "COMPONENT HOURLY-REPORT \"Hourly\"\r\n"
                           "   REPORT-BLOCK = ( \"Building block\" )\r\n   ..\r\n"
                           "COMPONENT REPORT-BLOCK \"Building block\"\r\n"
                           "   VARIABLE-TYPE = BUILDING-LOADS\r\n   VARIABLE-LIST = ( 1 )\r\n   ..\r\n"
                           "END\r\n"));
    ASSERT_EQ(Run("SUMMED"), 0);
    EXPECT_TRUE(Results("SUMMED.lin").header.componentNames.empty());
    const std::string kept = scratch.Read("KEPT.lrp"), summed = scratch.Read("SUMMED.lrp");
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(kept == summed);
}

// A run handed no callback reports to the one LOADRIXINIT kept, until
// SIMCLEANUP forgets it.
TEST_F(SimulationRun, TheKeptCallbackServesRunsHandedNone)
{
    scratch.Write("VYNSTD.INP", boxmodel::Text());
    EXPECT_EQ(LOADRIXINIT(Record), 1);
    const std::string folder = Folder(), weather = Folder() + "SITE.BIN";
    EXPECT_EQ(RUNLOADSSIMULATION(folder.c_str(), "", "BOX", weather.c_str(), nullptr, 1), 0);
    EXPECT_FALSE(g_reports.empty());
    SIMCLEANUP();
    g_reports.clear();
    EXPECT_EQ(RUNLOADSSIMULATION(folder.c_str(), "", "BOX", weather.c_str(), nullptr, 1), 0);
    EXPECT_TRUE(g_reports.empty());
}

} // namespace

namespace {

// FNV-1a over a file's bytes: a fingerprint of a results file.
std::uint64_t Fingerprint(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// The results files of a box with an air system, run from March 3 to
// October 15, are byte for byte those the run has always written: the
// hourly files' unsimulated days, the loads in kW, the checksums.
TEST_F(SimulationRun, TheResultsBytesStayAsTheyWere)
{
    std::string text = boxmodel::Replaced(boxmodel::Text(), "BEGIN-MONTH = 1\r\n   BEGIN-DAY = 1",
                                          "BEGIN-MONTH = 3\r\n   BEGIN-DAY = 3");
    text = boxmodel::Replaced(text, "END-MONTH = 12\r\n   END-DAY = 31", "END-MONTH = 10\r\n   END-DAY = 15");
    ASSERT_EQ(text.find("END-DAY = 31"), std::string::npos);
    scratch.Write("VYNSTD.INP", boxmodel::WithSystem(text));
    ASSERT_EQ(Run("BOX"), 0);
    struct Expected {
        const char* name;
        std::size_t size;
        std::uint64_t fingerprint;
    };
    const Expected files[] = {
        {"BOX.lin", 911313, 6735403633382723629ull},  {"BOX.lrp", 1648, 18372626890656744329ull},
        {"BOX.bin", 315504, 11079245192469597622ull}, {"BOX.erp", 512, 1442439836121815797ull},
        {"BOX.sin", 210353, 11571691564315238065ull}, {"BOX.srp", 1152, 11447236837979731919ull},
    };
    for (const Expected& file : files) {
        const std::string bytes = scratch.Read(file.name);
        EXPECT_EQ(bytes.size(), file.size) << file.name;
        EXPECT_EQ(Fingerprint(bytes), file.fingerprint) << file.name;
    }
}

} // namespace
