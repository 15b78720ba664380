// Moist air over water, for the humidity a weather file keeps as its
// wet-bulb temperature: the weather files' writers find the wet bulb from
// a dew point, their readers the relative humidity back from the wet bulb.
// Temperatures in degrees C, pressures in kPa.
#pragma once

namespace resultsformat {

// The saturation vapour pressure over water at temperature t.
double SaturationPressure(double t);

// kg of water per kg of dry air at a vapour pressure and a total pressure.
double HumidityRatio(double vapourPressure, double pressure);

// The wet-bulb temperature of air at dry bulb t and the given dew point
// (at most t), found by bisection between the dew point and t.
double WetBulb(double t, double dewPoint, double pressure);

// The relative humidity, in percent (0 to 100), of air at dry bulb t whose
// wet bulb (at most t) is wetBulb.
double RelativeHumidity(double t, double wetBulb, double pressure);

} // namespace resultsformat
