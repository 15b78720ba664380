// A large building written in the VYN language: floors of spaces, each
// space with four walls and each wall with its windows, and what they name
// (schedules, materials, layers, constructions, a glass type), with
// parameters, expressions, lists and LIKE among them. Shared by the tests
// and the benchmarks of the input-file reader.
#pragma once

#include <string>

namespace generated {

// About `components` components (never fewer): 5 windows a wall, 4 walls a
// space, 20 spaces a floor.
inline std::string Building(int components)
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
                for (int window = 1; window <= 5; ++window) {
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
