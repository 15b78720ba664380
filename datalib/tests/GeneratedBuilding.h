// A large building written in the VYN language: floors of spaces, each
// space with four walls and each wall with its windows, and what they name
// (schedules, materials, layers, constructions, a glass type), with
// parameters, expressions, lists and LIKE among them. Shared by the tests
// and the benchmarks of the input-file reader.
#pragma once

#include <string>

namespace generated {

// About `components` components (never fewer): 5 windows a wall (or
// `windowsPerWall`), 4 walls a space, 20 spaces a floor.
inline std::string Building(int components, int windowsPerWall = 5)
{
    std::string text;
    auto add = [&](const std::string& line) {
        text += line;
        text += "\r\n";
    };
    add("$UNITS METRIC");
    add("\"Generated\" = TITLE-VL");
    add("   LINE-1 = *Generated building*");
    add("   ..");
    add("PARAMETER");
    add("   \"Storey\" = 3.5  ..");
    add("\"Day\" = DAY-SCHEDULE");
    add("   TYPE = FRACTION");
    add("   VALUES = ( 0, 0, 0, 0, 0, 0, 0.2, 0.8, 1, 1, 1, 1, 0.5, 1, 1, 1, 1, 0.8, 0.2, 0, 0, 0, 0, 0 )");
    add("   ..");
    add("\"Week\" = WEEK-SCHEDULE");
    add("   TYPE = FRACTION");
    add("   DAY-SCHEDULES = ( \"Day\", \"Day\", \"Day\", \"Day\", \"Day\", \"Day\", \"Day\", \"Day\", "
        "\"Day\", "
        "\"Day\" )");
    add("   ..");
    add("\"Year\" = SCHEDULE");
    add("   TYPE = FRACTION");
    add("   WEEK-SCHEDULES = ( \"Week\" )");
    add("   MONTH = ( 12 )");
    add("   DAY = ( 31 )");
    add("   ..");
    const char* materials[] = {"Outer leaf", "Insulation", "Inner leaf"};
    for (int i = 0; i < 3; ++i) {
        add(std::string("\"") + materials[i] + "\" = MATERIAL");
        add("   THICKNESS = 0." + std::to_string(i + 1));
        add("   CONDUCTIVITY = 0." + std::to_string(5 + i));
        add("   DENSITY = " + std::to_string(500 * (i + 1)));
        add("   SPECIFIC-HEAT = 0.9");
        add("   ..");
    }
    add("\"Wall layers\" = LAYERS");
    add("   MATERIAL = ( \"Outer leaf\", \"Insulation\", \"Inner leaf\" )");
    add("   ..");
    add("\"Wall\" = CONSTRUCTION");
    add("   TYPE = LAYERS-INPUT");
    add("   LAYERS = \"Wall layers\"");
    add("   ..");
    add("\"Glass\" = GLASS-TYPE");
    add("   SHADING-COEF = 0.7");
    add("   ..");
    int made = 0;
    for (int floor = 1; made < components; ++floor) {
        std::string f = "Floor" + std::to_string(floor);
        add("\"" + f + "\" = FLOOR");
        add("   Z = {param(\"Storey\") * " + std::to_string(floor - 1) + "}");
        add("   ..");
        ++made;
        for (int space = 1; space <= 20 && made < components; ++space) {
            std::string s = f + " space" + std::to_string(space);
            add("\"" + s + "\" = SPACE");
            add("   X = " + std::to_string(10 * (space - 1)));
            add("   WIDTH = 10");
            add("   DEPTH = 8");
            add("   HEIGHT = {param(\"Storey\") - 0.5}");
            add("   PEOPLE-SCHEDULE = \"Year\"");
            add("   LIGHT-SCHEDULE = \"Year\"");
            add("   EQUIP-SCHEDULE = \"Year\"");
            add("   ..");
            ++made;
            const char* sides[] = {"FRONT", "RIGHT", "BACK", "LEFT"};
            for (int wall = 0; wall < 4; ++wall) {
                std::string w = s + " wall" + std::to_string(wall + 1);
                add("\"" + w + "\" = EXTERIOR-WALL");
                add(std::string("   LOCATION = ") + sides[wall]);
                add("   CONSTRUCTION = \"Wall\"");
                add("   ..");
                ++made;
                for (int window = 1; window <= windowsPerWall; ++window) {
                    add("\"" + w + " win" + std::to_string(window) + "\" = WINDOW");
                    if (window == 1) {
                        add("   GLASS-TYPE = \"Glass\"");
                        add("   WIDTH = 1.2");
                    } else {
                        add("   LIKE = \"" + w + " win1\"");
                    }
                    add("   X = " + std::to_string(window) + ".5");
                    add("   ..");
                    ++made;
                }
            }
        }
    }
    return text;
}

} // namespace generated

namespace generated {

// What Building's text lacks for an annual run, to be put after it: the
// site, two design days, the building's parameters, the year's run period
// and an hourly report of ten of the building's load series (variables 1
// to 10: the total load and its first nine parts).
inline std::string AnnualRun()
{
    return "\"Site\" = SITE-PARAMETERS-VL\r\n"
           "   LATITUDE = 41.98\r\n"
           "   LONGITUDE = 87.9\r\n"
           "   ALTITUDE = 190\r\n"
           "   TIME-ZONE = 6\r\n"
           "   ..\r\n"
           "\"Winter day\" = DESIGN-DAY\r\n"
           "   TYPE = HEATING\r\n"
           "   DRYBULB-HIGH = -18\r\n"
           "   DRYBULB-RANGE = 0\r\n"
           "   MONTH = 1\r\n"
           "   ..\r\n"
           "\"Summer day\" = DESIGN-DAY\r\n"
           "   TYPE = COOLING\r\n"
           "   DRYBULB-HIGH = 33\r\n"
           "   DRYBULB-RANGE = 10\r\n"
           "   MONTH = 7\r\n"
           "   ..\r\n"
           "\"Building\" = BUILD-PARAMETERS-VL\r\n"
           "   AZIMUTH = 0\r\n"
           "   DESIGN-DAYS = ( \"Winter day\", \"Summer day\" )\r\n"
           "   ..\r\n"
           "\"Annual run\" = RUN-PERIOD-VL\r\n"
           "   BEGIN-YEAR = 2026\r\n"
           "   END-YEAR = 2026\r\n"
           "   ..\r\n"
           "\"Building loads\" = REPORT-BLOCK\r\n"
           "   VARIABLE-TYPE = BUILDING-LOADS\r\n"
           "   VARIABLE-LIST = ( 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 )\r\n"
           "   ..\r\n"
           "\"Hourly loads\" = HOURLY-REPORT\r\n"
           "   REPORT-BLOCK = ( \"Building loads\" )\r\n"
           "   ..\r\n";
}

} // namespace generated

namespace generated {

// Building's text made fit for an annual run: its glass type given the
// conductance the simulation needs, and AnnualRun's components after it.
inline std::string RunnableBuilding(int components, int windowsPerWall = 5)
{
    std::string text = Building(components, windowsPerWall);
    const std::string glass = "\"Glass\" = GLASS-TYPE\r\n";
    text.insert(text.find(glass) + glass.size(), "   GLASS-CONDUCT = 3.2\r\n");
    return text + AnnualRun();
}

} // namespace generated
