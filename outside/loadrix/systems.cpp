/*
 * Builds air systems from the input's SYSTEM and ZONE components, then runs them hour by hour over
 * the loads results. SystemsFromInput attaches each ZONE whose parent names the system and sets
 * that zone's outside air. SimulateSystems sums what each served zone asks for (its total load
 * reversed, plus the outside air while the fans run), splits it into heating and cooling, and caps
 * each by the system's capacity. A zone's space index points into the loads' spaces, so both
 * functions must be given the same Building.
 */
#include "systems.h"

#include <algorithm>
#include <map>

namespace loadrix {

namespace {

// W per (L/s) and K of air: 1.2 kg/m3 x 1006 J/kg-K / 1000 L/m3.
constexpr double AirPerLitre = 1.2 * 1006.0 / 1000.0;

} // namespace

std::vector<AirSystem> SystemsFromInput(const StandardInput& input, Building& building)
{
    // Space names to their index; with a duplicate name, the last space wins.
    std::map<std::string, int> spaces;
    for (std::size_t i = 0; i < building.spaces.size(); ++i)
        spaces[building.spaces[i].name] = static_cast<int>(i);
    std::vector<AirSystem> systems;
    for (const Component* c : input.All("SYSTEM")) {
        AirSystem system;
        system.name = c->name;
        const std::string fan = c->Name("FAN-SCHEDULE");
        if (fan.empty())
            throw InputError("The system \"" + c->name + "\" has no fan schedule.");
        system.fanSchedule = building.schedules.Index(input, building.calendar, fan);
        system.heatingCapacity = c->Number("HEATING-CAPACITY");
        system.coolingCapacity = c->Number("COOLING-CAPACITY");
        // Any code but NO-HEAT or NO-COOL enables heating or cooling; only ELECTRIC marks
        // resistance heat.
        system.canHeat = c->Code("HEAT-SOURCE") != "NO-HEAT";
        system.canCool = c->Code("COOL-SOURCE") != "NO-COOL";
        system.electricHeat = c->Code("HEAT-SOURCE") == "ELECTRIC";
        const double minimumOutsideAir = c->Number("MIN-OUTSIDE-AIR").value_or(0);
        const std::optional<double> supply = c->Number("SUPPLY-FLOW");
        for (const Component* z : input.All("ZONE")) {
            // Zones join a system by their parent's name, so every ZONE is scanned once for each
            // system.
            if (z->parent != c->name)
                continue;
            auto space = spaces.find(z->Name("SPACE"));
            if (space == spaces.end())
                throw InputError("The zone \"" + z->name + "\" has no space the model holds.");
            const Space& s = building.spaces[std::size_t(space->second)];
            ServedZone zone;
            zone.space = space->second;
            // The space's multiplier times the zone's, which defaults to 1.
            zone.multiplier = s.multiplier * z->Number("MULTIPLIER").value_or(1);
            // Outside air per occupant at full occupancy, else the system's
            // minimum share of its supply.
            if (auto perPerson = z->Number("OA-FLOW/PER"))
                zone.outsideAir = *perPerson * s.people * zone.multiplier;
            system.zones.push_back(zone);
        }
        // E.g. MIN-OUTSIDE-AIR 0.2 of 1000 L/s supply is 200 L/s; if per-person air totals 150,
        // zones of 100 and 300 m2 get 50 and 150 L/s, replacing their per-person values.
        if (supply && !system.zones.empty()) {
            double total = 0;
            for (const ServedZone& zone : system.zones)
                total += zone.outsideAir;
            // The system's minimum share of its supply, spread over its
            // zones by floor area, where it asks for more.
            double area = 0;
            for (const ServedZone& zone : system.zones)
                area += building.spaces[std::size_t(zone.space)].floorArea * zone.multiplier;
            const double minimum = minimumOutsideAir * *supply;
            // The area test keeps an all-zero floor area from dividing by zero.
            if (minimum > total && area > 0)
                for (ServedZone& zone : system.zones)
                    zone.outsideAir =
                        minimum * building.spaces[std::size_t(zone.space)].floorArea * zone.multiplier / area;
        }
        systems.push_back(std::move(system));
    }
    return systems;
}

std::optional<SystemResults> SimulateSystems(const Building& building, const std::vector<AirSystem>& systems,
                                             const LoadsResults& loads, const DayProgress& progress)
{
    SystemResults results;
    results.systems.resize(systems.size());
    for (auto& variables : results.systems)
        for (HourlySeries& series : variables)
            series.assign(HoursPerYear, 0.0f);
    for (int day = 0; day < DaysPerYear; ++day) {
        // Days outside the run period keep zeros and are not reported to progress.
        if (!loads.simulatedDay[std::size_t(day)])
            continue;
        if (progress && progress(day))
            return std::nullopt;
        for (int index = day * 24; index < day * 24 + 24; ++index) {
            const auto h = std::size_t(index);
            for (std::size_t i = 0; i < systems.size(); ++i) {
                const AirSystem& system = systems[i];
                const bool fansOn = building.schedules.Value(system.fanSchedule, index) > 0;
                double heating = 0, cooling = 0, outsideAir = 0;
                for (const ServedZone& zone : system.zones) {
                    const SpaceLoads& space = loads.spaces[std::size_t(zone.space)];
                    // Heat the zone asks for (negative: cooling), and what
                    // its outside air asks to be brought to the room.
                    double asked = -space.components[TotalLoad][h] * zone.multiplier;
                    if (fansOn) {
                        // E.g. 50 L/s, room 20 C, outside 0 C: 1.2072 x 50 x 20 = 1207 W of
                        // heating asked.
                        const double air = AirPerLitre * zone.outsideAir *
                                           (space.temperature[h] - loads.outsideTemperature[h]);
                        asked += air;
                        outsideAir += air;
                    }
                    // Summing each sign separately keeps one zone's cooling from cancelling
                    // another's heating.
                    heating += std::max(0.0, asked);
                    cooling += std::max(0.0, -asked);
                }
                auto& out = results.systems[i];
                // W to kW, the units the capacities are in.
                heating /= 1000.0;
                cooling /= 1000.0;
                // Without a capacity, all of the demand is met; a system that cannot heat leaves
                // all of it unmet.
                const double heatMet =
                    !system.canHeat ? 0 : std::min(heating, system.heatingCapacity.value_or(heating));
                const double coolMet =
                    !system.canCool ? 0 : std::min(cooling, system.coolingCapacity.value_or(cooling));
                out[HeatingCoilLoad][h] = static_cast<float>(heatMet);
                out[CoolingCoilLoad][h] = static_cast<float>(coolMet);
                out[UnmetHeatingLoad][h] = static_cast<float>(heating - heatMet);
                out[UnmetCoolingLoad][h] = static_cast<float>(cooling - coolMet);
                // Keeps its sign: cooling the outside air is negative.
                out[OutsideAirLoad][h] = static_cast<float>(outsideAir / 1000.0);
                out[ElectricHeating][h] = system.electricHeat ? static_cast<float>(heatMet) : 0.0f;
            }
        }
    }
    return results;
}

} // namespace loadrix
