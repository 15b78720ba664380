// The factors between the two systems of units, one row per units index of
// the keyword definitions (the labels of each index are PANORIX's units
// file). The vocabulary's defaults and limits are metric; a model, an input
// file or a library file in English units has its numbers converted through
// this one table, and so has the simulation's input.
#pragma once

#include <array>

namespace keyvant::units {

// One English unit of an index in that index's metric unit: metric =
// english x scale + offset.
struct Factor {
    double scale = 1;
    double offset = 0;
};

inline constexpr int MaxIndex = 100;

namespace detail {

inline constexpr double Foot = 0.3048;                  // m
inline constexpr double SquareFoot = Foot * Foot;       // m2
inline constexpr double CubicFoot = Foot * Foot * Foot; // m3
inline constexpr double Pound = 0.45359237;             // kg
inline constexpr double Btu = 1.05505585;               // kJ
inline constexpr double BtuPerHour = Btu * 1000 / 3600; // W
inline constexpr double FahrenheitDegree = 5.0 / 9.0;   // K
inline constexpr double UsGallon = 3.785411784;         // L
inline constexpr double InchOfWater = 249.0889;         // Pa
inline constexpr double CfmInLitresPerSecond = CubicFoot * 1000 / 60;

consteval std::array<Factor, MaxIndex + 1> MakeTable()
{
    std::array<Factor, MaxIndex + 1> table{};                  // every index not listed: the same in both
    table[3] = {FahrenheitDegree, -32 * FahrenheitDegree};     // F to C
    table[4] = {FahrenheitDegree};                             // F difference to K
    table[5] = {SquareFoot};                                   // ft2 to m2
    table[6] = {CubicFoot};                                    // ft3 to m3
    table[8] = {BtuPerHour / (SquareFoot * FahrenheitDegree)}; // Btu/h-ft2-F to W/m2-K
    table[9] = {SquareFoot * FahrenheitDegree / BtuPerHour};   // h-ft2-F/Btu to m2-K/W
    table[10] = {BtuPerHour / (Foot * FahrenheitDegree)};      // Btu/h-ft-F to W/m-K
    table[11] = {Pound / CubicFoot};                           // lb/ft3 to kg/m3
    table[12] = {Btu / (Pound * FahrenheitDegree)};            // Btu/lb-F to kJ/kg-K
    table[13] = {1 / SquareFoot};                              // W/ft2 to W/m2
    table[14] = {BtuPerHour};                                  // kBtu/h to kW
    table[15] = {Foot};                                        // ft to m
    table[16] = {25.4};                                        // in to mm
    table[17] = {CfmInLitresPerSecond};                        // cfm to L/s
    table[18] = {UsGallon / 60};                               // gpm to L/s
    table[19] = {InchOfWater};                                 // in water to Pa
    table[20] = {12 * InchOfWater / 1000};                     // ft water to kPa
    table[27] = {SquareFoot};                                  // ft2/person to m2/person
    table[28] = {BtuPerHour};                                  // Btu/h-person to W/person
    table[29] = {1 / SquareFoot};                              // fc to lux
    table[30] = {Foot};                                        // ft to m
    table[31] = {1609.344 / 3600};                             // mph to m/s
    table[32] = {12 * BtuPerHour};                             // tons to kW
    table[33] = {Pound / SquareFoot};                          // lb/ft2 to kg/m2
    table[35] = {1 / CfmInLitresPerSecond};                    // W/cfm to W/(L/s)
    table[36] = {Btu / Pound};                                 // kBtu/lb to MJ/kg
    return table;
}

inline constexpr std::array<Factor, MaxIndex + 1> Table = MakeTable();

} // namespace detail

// The factor of a units index; an unknown index converts nothing.
constexpr Factor EnglishToMetric(int index)
{
    return index >= 0 && index <= MaxIndex ? detail::Table[static_cast<std::size_t>(index)] : Factor{};
}

// Whether the two systems write numbers of the index alike.
constexpr bool SameInBoth(int index)
{
    Factor f = EnglishToMetric(index);
    return f.scale == 1 && f.offset == 0;
}

constexpr double ToMetric(int index, double english)
{
    Factor f = EnglishToMetric(index);
    return english * f.scale + f.offset;
}

constexpr double ToEnglish(int index, double metric)
{
    Factor f = EnglishToMetric(index);
    return (metric - f.offset) / f.scale;
}

// A number of the index from one system to the other.
constexpr double Convert(int index, double value, bool fromMetric, bool toMetric)
{
    if (fromMetric == toMetric)
        return value;
    return toMetric ? ToMetric(index, value) : ToEnglish(index, value);
}

} // namespace keyvant::units
