// Numbers of a standard input file brought to the simulation's units: each
// quantity of an English file against its value in SI worked out apart,
// and a metric file's layer thicknesses from mm.
#include "standard_input.h"

#include <gtest/gtest.h>

#include <string>

using namespace loadrix;

namespace {

struct Case {
    const char* command;
    const char* keyword;
    const char* value; // as the file gives it
    double si;         // the first number, in the simulation's units
};

double First(const StandardInput& input, const Case& c)
{
    const Component* component = input.Find(c.command, c.keyword);
    const Value* value = component ? component->Find(c.keyword) : nullptr;
    if (!value)
        return -1e30;
    return value->kind == Value::Kind::List ? value->items.at(0).number : value->number;
}

StandardInput Parse(const char* units, const Case* cases, std::size_t n)
{
    std::string text = units;
    for (std::size_t i = 0; i < n; ++i)
        text += "COMPONENT " + std::string(cases[i].command) + " \"" + cases[i].keyword + "\"\r\n   " +
                cases[i].keyword + " = " + cases[i].value + "\r\n   ..\r\n";
    return ParseStandardInput(text + "END\r\n");
}

TEST(Units, EnglishNumbersBecomeSI)
{
    const Case cases[] = {
        {"SPACE", "WIDTH", "10", 3.048},
        {"SPACE", "AREA", "100", 9.290304},
        {"SPACE", "VOLUME", "1000", 28.316847},
        {"SPACE", "AREA/PERSON", "100", 9.290304},
        {"SPACE", "PEOPLE-HG-SENS", "250", 73.267768},
        {"SPACE", "LIGHTING-W/AREA", "1", 10.763910},
        {"SPACE", "AZIMUTH", "30", 30},
        {"SPACE", "MULTIPLIER", "2", 2},
        {"ZONE", "DESIGN-HEAT-T", "68", 20},
        {"DESIGN-DAY", "DRYBULB-RANGE", "18", 10},
        {"SITE-PARAMETERS", "GROUND-T", "( 50, 32 )", 10},
        {"CONSTRUCTION", "U-VALUE", "1", 5.678263},
        {"MATERIAL", "RESISTANCE", "1", 0.176110},
        {"MATERIAL", "CONDUCTIVITY", "1", 1.730735},
        {"MATERIAL", "DENSITY", "1", 16.018463},
        {"MATERIAL", "SPECIFIC-HEAT", "1", 4.1868},
        {"MATERIAL", "THICKNESS", "1", 0.0254},
        {"LAYERS", "THICKNESS", "( 2, SIM-DEFAULT )", 0.0508},
        {"WINDOW", "OVERHANG-D", "2", 0.6096},
        {"POLYGON", "V1", "( 10, 20 )", 3.048},
        {"SYSTEM", "HEATING-CAPACITY", "100", 29.307107},
        {"SYSTEM", "COOLING-CAPACITY", "10", 35.168528},
        {"SYSTEM", "SUPPLY-FLOW", "1000", 471.947443},
        {"CHILLER", "CAPACITY", "10", 35.168528},
        {"BOILER", "CAPACITY", "100", 29.307107},
    };
    for (const char* units : {"$UNITS ENGLISH\r\n", ""}) {
        StandardInput input = Parse(units, cases, std::size(cases));
        EXPECT_TRUE(input.english);
        for (const Case& c : cases)
            EXPECT_NEAR(First(input, c), c.si, 1e-5 * std::max(1.0, std::abs(c.si)))
                << c.command << " " << c.keyword << (*units ? "" : " (no units line)");
    }
    // Markers stay markers.
    StandardInput input = Parse("$UNITS ENGLISH\r\n", cases + 17, 1);
    EXPECT_TRUE(input.Find("LAYERS", "THICKNESS")->Find("THICKNESS")->items.at(1).IsCode("SIM-DEFAULT"));
}

TEST(Units, MetricThicknessesAreInMillimetres)
{
    const Case cases[] = {
        {"MATERIAL", "THICKNESS", "100", 0.1}, {"LAYERS", "THICKNESS", "( 12.5 )", 0.0125},
        {"SPACE", "WIDTH", "10", 10},          {"ZONE", "DESIGN-HEAT-T", "20", 20},
        {"SYSTEM", "SUPPLY-FLOW", "500", 500},
    };
    StandardInput input = Parse("$UNITS METRIC\r\n", cases, std::size(cases));
    EXPECT_FALSE(input.english);
    for (const Case& c : cases)
        EXPECT_NEAR(First(input, c), c.si, 1e-9) << c.command << " " << c.keyword;
}

} // namespace
