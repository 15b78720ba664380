// The numbering of hourly results that the simulation writes, the results
// library indexes and VERBIX names: report numbers, variable numbers and the
// report subjects of the model's hourly report blocks. The simulation's
// writers and VERBIX's name table both follow it.
#pragma once

#include <cstdint>

namespace verbix {

// Report numbers of hourly results files (*.lin, *.sin). One report number
// means one set of variables whichever file holds it, so a report and
// variable number name one series.
inline constexpr std::int16_t SpaceLoadsReport = 1; // *.lin: the building's and each space's loads
inline constexpr std::int16_t AirSystemsReport = 2; // *.sin: each air system's coils

// Variables of the loads report, kW, in the order of the load components.
inline constexpr int LoadVariables = 13;
// Variables of the air systems report: 1 heating coil load, 2 cooling coil
// load, 3 unmet heating load, 4 unmet cooling load, 5 outside-air load (kW),
// 6 electricity of resistance heating (kWh per hour).
inline constexpr int AirSystemVariables = 6;

// A weather file holds one entry per weather variable: its report number is
// the variable's (1 dry-bulb temperature .. 9 cloud cover) and the results
// library gives every one the variable number 1.
inline constexpr int WeatherVariables = 9;
inline constexpr std::int16_t WeatherVariableNumber = 1;

// Report subjects: the symbol types a report block's subject may have (the
// vocabulary's component types up to 99, its fixed subject lists from 100).
inline constexpr std::int16_t SpaceSubject = 8;      // a SPACE: the space's loads
inline constexpr std::int16_t SystemSubject = 37;    // a SYSTEM: its coils
inline constexpr std::int16_t SiteSubject = 120;     // WEATHER, SOLAR, GLOBAL: the weather variables
inline constexpr std::int16_t BuildingSubject = 121; // BUILDING-LOADS, BUILDING-ENERGY: the building's loads

} // namespace verbix
