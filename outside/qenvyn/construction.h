// The conduction response of a construction: the heat flow at its inside
// surface, hour by hour, after a unit triangular pulse of its outside
// surface temperature (construction-response.txt gives the method).
#pragma once

#include <optional>
#include <vector>

namespace qenvyn::construction {

// One layer, outside first, in consistent units: a layer with heat capacity
// (conductivity, density and specific heat) or a pure resistance.
struct Layer {
    double thickness = 0;
    double conductivity = 0;
    double heatCapacity = 0; // density x specific heat, per volume; 0: a pure resistance
    double resistance = 0;   // used when heatCapacity is 0
};

struct Response {
    double uValue = 0;
    // Values after the last one continue as the last one times this ratio.
    double commonRatio = 0;
    std::vector<double> values;
};

// The most values a response keeps before it continues geometrically.
constexpr int MaxResponseValues = 120;

// The response for time step `step` (in the time unit of the conductivity
// and heat capacity); empty when the layers have no finite resistance.
std::optional<Response> ComputeResponse(const std::vector<Layer>& layers, double step);

} // namespace qenvyn::construction
