#include "units.h"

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

Conversion FromMetric(Quantity quantity)
{
    return quantity == Thickness ? Conversion{0.001} : Conversion{};
}

Conversion FromEnglish(Quantity quantity)
{
    constexpr double Foot = 0.3048, BtuPerHour = 0.29307107; // m, W
    constexpr double Rankine = 5.0 / 9.0;                    // K per F
    switch (quantity) {
    case Temperature:
        return {Rankine, -32 * Rankine};
    case TemperatureDifference:
        return {Rankine};
    case Area:
        return {Foot * Foot};
    case Volume:
        return {Foot * Foot * Foot};
    case UValue:
        return {BtuPerHour / (Foot * Foot * Rankine)};
    case Resistance:
        return {Foot * Foot * Rankine / BtuPerHour};
    case Conductivity:
        return {BtuPerHour / (Foot * Rankine)};
    case Density:
        return {0.45359237 / (Foot * Foot * Foot)};
    case SpecificHeat:
        return {1.05505585 / (0.45359237 * Rankine)}; // kJ per Btu, kg per lb
    case PowerDensity:
        return {1 / (Foot * Foot)}; // W/ft2
    case Power:
        return {BtuPerHour}; // kBtu/h to kW
    case Length:
    case Elevation:
        return {Foot};
    case Thickness:
        return {0.0254};
    case AirFlow:
        return {Foot * Foot * Foot * 1000 / 60}; // cfm to L/s
    case AreaPerPerson:
        return {Foot * Foot};
    case GainPerPerson:
        return {BtuPerHour};
    case CoolingCapacity:
        return {12 * BtuPerHour}; // tons to kW
    }
    return {};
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
