/*
 * Builds the Plant from the model's loops, systems, rates, meters, chillers and boilers, then
 * replays the simulated hours through it. PlantFromInput resolves names to indices into the
 * plant's own vectors, with -1 for none. SimulatePlant relies on those indices, and on
 * systemHeatingLoop and systemCoolingLoop lining up with the systems vector it is given. Each hour
 * it sums the coil loads by loop, hands them to the units, turns them into energy and books that
 * energy on meters. Finally it prices the monthly meter energies.
 */
#include "plant.h"

#include <algorithm>
#include <map>

namespace loadrix {

namespace {

// Position of the first match, or -1 when the name is absent.
int IndexOf(const std::vector<std::string>& names, const std::string& name)
{
    auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

int MonthOfHour(int hour)
{
    int month = 0, day = 0;
    MonthAndDay(hour / 24, month, day);
    return month - 1;
}

} // namespace

Plant PlantFromInput(const StandardInput& input, const std::vector<AirSystem>& systems)
{
    Plant plant;
    // The loops' model order fixes the indices that systems and units refer to.
    for (const Component* loop : input.All("CIRCULATION-LOOP"))
        plant.loops.push_back(loop->name);
    // Answers -1 when the keyword is blank; naming a loop that is missing from the model throws.
    auto loopOf = [&](const Component& c, const char* keyword) {
        const std::string name = c.Name(keyword);
        if (name.empty())
            return -1;
        int loop = IndexOf(plant.loops, name);
        if (loop < 0)
            throw InputError("The loop \"" + name + "\" of \"" + c.name + "\" is not in the model.");
        return loop;
    };
    // One entry per system in the given order, so index s matches systems[s]; a system not found
    // in the model gets -1 for both.
    for (const AirSystem& system : systems) {
        const Component* c = input.Find("SYSTEM", system.name);
        // Only a HW-HEAT system uses a hot-water loop, and only a CHW-COOL one uses a
        // chilled-water loop. Such a system with no loop named also gets -1.
        plant.systemHeatingLoop.push_back(c && c->Code("HEAT-SOURCE") == "HW-HEAT" ? loopOf(*c, "HW-LOOP")
                                                                                   : -1);
        plant.systemCoolingLoop.push_back(c && c->Code("COOL-SOURCE") == "CHW-COOL" ? loopOf(*c, "CHW-LOOP")
                                                                                    : -1);
    }

    for (const Component* rate : input.All("UTILITY-RATE"))
        plant.rates.push_back(
            {rate->name, rate->Number("ENERGY-CHG"), rate->Number("MONTH-CHG").value_or(0)});
    std::vector<std::string> rateNames;
    for (const Rate& r : plant.rates)
        rateNames.push_back(r.name);
    for (const char* command : {"ELEC-METER", "FUEL-METER"})
        for (const Component* m : input.All(command)) {
            Meter meter;
            meter.name = m->name;
            meter.energy = std::string(command) == "ELEC-METER" ? Energy::Electricity : Energy::Fuel;
            meter.multiplier = m->Number("METER-MULT").value_or(1);
            // Set to -1 when the name matches no rate; the meter then gets no charge.
            meter.rate = IndexOf(rateNames, m->Name("UTILITY-RATE"));
            plant.meters.push_back(meter);
        }
    std::vector<std::string> meterNames;
    for (const Meter& m : plant.meters)
        meterNames.push_back(m.name);
    // The master meters: those MASTER-METERS names, else the first of each
    // kind.
    auto masters = input.All("MASTER-METERS");
    auto firstOf = [&](Energy energy) {
        for (std::size_t i = 0; i < plant.meters.size(); ++i)
            if (plant.meters[i].energy == energy)
                return static_cast<int>(i);
        return -1;
    };
    // Only the first MASTER-METERS counts. A blank name falls back to the first meter of the kind.
    // A name that matches no meter gives -1, and that energy is then put on no meter.
    plant.masterElectric = masters.empty() || masters[0]->Name("MSTR-ELEC-METER").empty()
                               ? firstOf(Energy::Electricity)
                               : IndexOf(meterNames, masters[0]->Name("MSTR-ELEC-METER"));
    plant.masterFuel = masters.empty() || masters[0]->Name("MSTR-FUEL-METER").empty()
                           ? firstOf(Energy::Fuel)
                           : IndexOf(meterNames, masters[0]->Name("MSTR-FUEL-METER"));

    // Components are scanned in model order, which becomes the order in which SimulatePlant loads
    // the units.
    for (const Component& c : input.components) {
        const bool chiller = c.command == "CHILLER", boiler = c.command == "BOILER";
        if (!chiller && !boiler)
            continue;
        PlantUnit unit;
        unit.name = c.name;
        unit.cooling = chiller;
        unit.loop = loopOf(c, chiller ? "CHW-LOOP" : "HW-LOOP");
        if (unit.loop < 0)
            throw InputError("The " + std::string(chiller ? "chiller" : "boiler") + " \"" + c.name +
                             "\" is on no loop.");
        unit.capacity = c.Number("CAPACITY");
        const std::string type = c.Code("TYPE");
        // Chillers other than ABSOR-DIRECT and ENGINE-DRIVEN run on electricity with
        // ELEC-INPUT-RATIO. The other chillers and all boilers use HEAT-INPUT-RATIO, on fuel
        // except for an HW-ELECTRIC boiler.
        if (chiller && type != "ABSOR-DIRECT" && type != "ENGINE-DRIVEN") {
            unit.energy = Energy::Electricity;
            unit.inputRatio = c.Number("ELEC-INPUT-RATIO");
        } else {
            unit.energy = boiler && type == "HW-ELECTRIC" ? Energy::Electricity : Energy::Fuel;
            unit.inputRatio = c.Number("HEAT-INPUT-RATIO");
        }
        // Only boilers take their own meter. An unknown name leaves -1, so their energy goes to
        // the master meter.
        if (boiler && !c.Name("FUEL-METER").empty())
            unit.meter = IndexOf(meterNames, c.Name("FUEL-METER"));
        plant.units.push_back(unit);
    }
    return plant;
}

PlantResults SimulatePlant(const std::vector<AirSystem>& systems, const SystemResults& systemResults,
                           const LoadsResults& loads, const Plant& plant)
{
    const MonthlySeries zero(12, 0.0);
    PlantResults r;
    r.units.resize(plant.units.size(), {zero, zero, std::nullopt});
    // energy exists only for units with an input ratio, and this decides whether the energy report
    // writes it.
    for (std::size_t u = 0; u < plant.units.size(); ++u)
        if (plant.units[u].inputRatio)
            r.units[u].energy = zero;
    r.unmetLoopLoad.assign(plant.loops.size(), zero);
    r.lights = r.equipment = r.resistanceHeat = zero;
    r.meters.resize(plant.meters.size(), {zero, zero, std::nullopt});

    std::vector<double> loopHeat(plant.loops.size()), loopCool(plant.loops.size()),
        meterHour(plant.meters.size());
    for (int hour = 0; hour < HoursPerYear; ++hour) {
        // Hours of days outside the run add nothing to any month.
        if (!loads.simulatedDay[std::size_t(hour / 24)])
            continue;
        const auto h = std::size_t(hour);
        const auto month = std::size_t(MonthOfHour(hour));
        std::fill(loopHeat.begin(), loopHeat.end(), 0.0);
        std::fill(loopCool.begin(), loopCool.end(), 0.0);
        std::fill(meterHour.begin(), meterHour.end(), 0.0);
        double electricity = (loads.building[Lights][h] + loads.building[Equipment][h]) / 1000.0;
        r.lights[month] += loads.building[Lights][h] / 1000.0;
        r.equipment[month] += loads.building[Equipment][h] / 1000.0;
        for (std::size_t s = 0; s < systems.size(); ++s) {
            const auto& out = systemResults.systems[s];
            if (plant.systemHeatingLoop[s] >= 0)
                loopHeat[std::size_t(plant.systemHeatingLoop[s])] += out[HeatingCoilLoad][h];
            if (plant.systemCoolingLoop[s] >= 0)
                loopCool[std::size_t(plant.systemCoolingLoop[s])] += out[CoolingCoilLoad][h];
            electricity += out[ElectricHeating][h];
            r.resistanceHeat[month] += out[ElectricHeating][h];
        }
        double fuel = 0;
        // Each loop's load goes to its units in the model's order, each
        // up to its capacity.
        for (std::size_t u = 0; u < plant.units.size(); ++u) {
            const PlantUnit& unit = plant.units[u];
            // A reference, so each unit lowers what is left for later units on the same loop. A
            // loop load of 500 with two units of capacity 300 gives 300 and 200.
            double& remaining = (unit.cooling ? loopCool : loopHeat)[std::size_t(unit.loop)];
            // A unit with no capacity takes all that remains.
            const double met = std::min(remaining, unit.capacity.value_or(remaining));
            remaining -= met;
            r.units[u].load[month] += met;
            r.units[u].peak[month] = std::max(r.units[u].peak[month], met);
            if (!unit.inputRatio)
                continue;
            const double taken = met * *unit.inputRatio;
            (*r.units[u].energy)[month] += taken;
            // A unit with its own meter is booked there only. Otherwise its energy joins the
            // hour's electricity or fuel for the master meters.
            if (unit.meter >= 0)
                meterHour[std::size_t(unit.meter)] += taken;
            else
                (unit.energy == Energy::Electricity ? electricity : fuel) += taken;
        }
        // Whatever no unit met is the loop's unmet load, heating and cooling added together.
        for (std::size_t l = 0; l < plant.loops.size(); ++l)
            r.unmetLoopLoad[l][month] += loopHeat[l] + loopCool[l];
        if (plant.masterElectric >= 0)
            meterHour[std::size_t(plant.masterElectric)] += electricity;
        if (plant.masterFuel >= 0)
            meterHour[std::size_t(plant.masterFuel)] += fuel;
        for (std::size_t m = 0; m < plant.meters.size(); ++m) {
            // The peak is the largest single hour's reading after the multiplier.
            const double reading = meterHour[m] * plant.meters[m].multiplier;
            r.meters[m].energy[month] += reading;
            r.meters[m].peak[month] = std::max(r.meters[m].peak[month], reading);
        }
    }
    for (std::size_t m = 0; m < plant.meters.size(); ++m) {
        const int rate = plant.meters[m].rate;
        // Meters without a rate, or whose rate has no energy charge, get no charge.
        if (rate < 0 || !plant.rates[std::size_t(rate)].energyCharge)
            continue;
        const Rate& price = plant.rates[std::size_t(rate)];
        MonthlySeries charge(12);
        for (std::size_t month = 0; month < 12; ++month)
            charge[month] = r.meters[m].energy[month] * *price.energyCharge + price.monthCharge;
        r.meters[m].charge = charge;
    }
    return r;
}

} // namespace loadrix
