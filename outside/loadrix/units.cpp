#include "units.h"

#include "keyvant/units.h"

#include <set>
#include <string_view>

namespace loadrix {

namespace {

// A quantity of the units file, by its units index.
enum Quantity {
    Temperature = 3,
    TemperatureDifference = 4,
    Area = 5,
    Volume = 6,
    UValue = 8,
    Resistance = 9,
    Conductivity = 10,
    Density = 11,
    SpecificHeat = 12,
    PowerDensity = 13,
    Power = 14,
    Length = 15,
    Thickness = 16,
    AirFlow = 17,
    AreaPerPerson = 27,
    GainPerPerson = 28,
    Elevation = 30,
    CoolingCapacity = 32,
};

struct KeywordUnits {
    std::string_view command; // empty: the keyword of any command
    std::string_view keyword;
    Quantity quantity;
};

// The keywords the simulation reads whose numbers have units that differ
// between the two systems or from the simulation's own.
constexpr KeywordUnits Table[] = {
    {"", "WIDTH", Length},
    {"", "DEPTH", Length},
    {"", "HEIGHT", Length},
    {"", "X", Length},
    {"", "Y", Length},
    {"", "OVERHANG-D", Length},
    {"", "OVERHANG-W", Length},
    {"", "OVERHANG-A", Length},
    {"", "LEFT-FIN-D", Length},
    {"", "RIGHT-FIN-D", Length},
    {"POLYGON", "V*", Length},
    {"", "ALTITUDE", Elevation},
    {"", "AREA", Area},
    {"", "VOLUME", Volume},
    {"", "DESIGN-HEAT-T", Temperature},
    {"", "DESIGN-COOL-T", Temperature},
    {"", "DRYBULB-HIGH", Temperature},
    {"", "GROUND-T", Temperature},
    {"", "DRYBULB-RANGE", TemperatureDifference},
    {"", "U-VALUE", UValue},
    {"", "U-EFFECTIVE", UValue},
    {"", "GLASS-CONDUCT", UValue},
    {"", "INSIDE-FILM-RES", Resistance},
    {"", "RESISTANCE", Resistance},
    {"", "CONDUCTIVITY", Conductivity},
    {"", "DENSITY", Density},
    {"", "SPECIFIC-HEAT", SpecificHeat},
    {"", "LIGHTING-W/AREA", PowerDensity},
    {"", "EQUIPMENT-W/AREA", PowerDensity},
    {"", "HEATING-CAPACITY", Power},
    {"", "COOLING-CAPACITY", CoolingCapacity},
    {"CHILLER", "CAPACITY", CoolingCapacity},
    {"", "CAPACITY", Power},
    {"", "THICKNESS", Thickness},
    {"", "SUPPLY-FLOW", AirFlow},
    {"", "OA-FLOW/PER", AirFlow},
    {"", "AREA/PERSON", AreaPerPerson},
    {"", "PEOPLE-HG-SENS", GainPerPerson},
};

// v in the simulation's units = v x scale + offset.
struct Conversion {
    double scale = 1, offset = 0;
};

// The metric column's numbers in the simulation's own multiples.
Conversion FromMetric(Quantity quantity)
{
    return quantity == Thickness ? Conversion{0.001} : Conversion{};
}

// English numbers to metric by the suite's table of units, then as metric.
Conversion FromEnglish(Quantity quantity)
{
    keyvant::units::Factor toMetric = keyvant::units::EnglishToMetric(quantity);
    Conversion metric = FromMetric(quantity);
    return {toMetric.scale * metric.scale, toMetric.offset * metric.scale + metric.offset};
}

const KeywordUnits* Find(std::string_view command, std::string_view keyword)
{
    for (const KeywordUnits& row : Table) {
        if (!row.command.empty() && row.command != command)
            continue;
        bool prefix = row.keyword.ends_with('*');
        if (prefix ? keyword.starts_with(row.keyword.substr(0, row.keyword.size() - 1))
                   : keyword == row.keyword)
            return &row;
    }
    return nullptr;
}

void Apply(Value& value, Conversion conversion)
{
    if (value.IsNumber())
        value.number = value.number * conversion.scale + conversion.offset;
    for (Value& item : value.items)
        Apply(item, conversion);
}

// The day schedules that the schedules of temperatures use.
std::set<std::string> TemperatureDays(const StandardInput& input)
{
    std::set<std::string> days;
    for (const Component* schedule : input.All("SCHEDULE")) {
        if (schedule->Code("TYPE") != "TEMPERATURE")
            continue;
        const Value* weeks = schedule->Find("WEEK-SCHEDULES");
        for (const Value& week : weeks ? weeks->items : std::vector<Value>{}) {
            const Component* w = week.IsName() ? input.Find("WEEK-SCHEDULE", week.text) : nullptr;
            const Value* list = w ? w->Find("DAY-SCHEDULES") : nullptr;
            for (const Value& day : list ? list->items : std::vector<Value>{})
                if (day.IsName())
                    days.insert(day.text);
        }
    }
    return days;
}

// A day schedule of temperatures: its hours become VALUES x SCALE + BIAS
// in C, with SCALE 1 and BIAS 0.
void ConvertTemperatureDay(Component& day, Conversion conversion)
{
    Value* values = nullptr;
    Value* scale = nullptr;
    Value* bias = nullptr;
    for (auto& [keyword, value] : day.values) {
        if (keyword == "VALUES")
            values = &value;
        else if (keyword == "SCALE")
            scale = &value;
        else if (keyword == "BIAS")
            bias = &value;
    }
    if (!values)
        return;
    double s = scale && scale->IsNumber() ? scale->number : 1;
    double b = bias && bias->IsNumber() ? bias->number : 0;
    Apply(*values, {s * conversion.scale, b * conversion.scale + conversion.offset});
    if (scale && scale->IsNumber())
        scale->number = 1;
    if (bias && bias->IsNumber())
        bias->number = 0;
}

} // namespace

void ToEngineUnits(StandardInput& input)
{
    auto conversionOf = input.english ? FromEnglish : FromMetric;
    if (input.english) {
        std::set<std::string> days = TemperatureDays(input);
        for (Component& c : input.components)
            if (c.command == "DAY-SCHEDULE" && days.count(c.name))
                ConvertTemperatureDay(c, conversionOf(Temperature));
    }
    for (Component& c : input.components)
        for (auto& [keyword, value] : c.values)
            if (const KeywordUnits* row = Find(c.command, keyword))
                Apply(value, conversionOf(row->quantity));
}

} // namespace loadrix
