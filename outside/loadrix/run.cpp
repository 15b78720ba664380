/*
 * Runs one loads simulation from the project's standard input file and a weather file through to
 * its results files. RunSimulation parses the model, reads the weather, and simulates the design
 * days and then the year's space loads. It then simulates the air systems when the model has any,
 * and the plant. Before each phase it calls the progress callback, and returns Stopped, with
 * nothing written, when that callback answers true. WriteResults stages every results file in a
 * StagedFiles set, so that the new set takes the old one's place in a single commit. Read, format
 * and file failures all surface as InputError.
 */
#include "run.h"

#include "building.h"
#include "design_days.h"
#include "loadrix/loadrix.h"
#include "plant.h"
#include "results_output.h"
#include "simulation.h"
#include "systems.h"

#include "resultsformat/weather.h"
#include "win/atomicfile.h"
#include "win/filesystem.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <unistd.h>

namespace loadrix {

namespace {

std::string ReadStandardFile(const std::string& projectDirectory)
{
    std::string dos = projectDirectory + StandardFileName;
    try {
        // The bytes go into the string unchanged; no text decoding happens here, and any failure,
        // whatever its exception type, is reported under the DOS path.
        std::vector<std::byte> bytes = resultsformat::ReadWholeFile(dosfs::HostPath(dos));
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    } catch (const std::exception&) {
        throw InputError("The standard input file " + dos + " cannot be read.");
    }
}

WeatherYear ReadWeather(const std::string& weatherPath, resultsformat::WeatherFile& file)
{
    try {
        // The weather file is kept whole in `file` for the .bin results file, while the simulation
        // gets only each hour's dry-bulb temperature, direct solar and diffuse solar.
        file = resultsformat::ReadWeatherFile(dosfs::HostPath(weatherPath));
    } catch (const std::exception& error) {
        throw InputError("The weather file " + weatherPath + " cannot be used: " + error.what());
    }
    WeatherYear weather;
    weather.hours.reserve(file.hours.size());
    for (const resultsformat::WeatherHour& h : file.hours)
        weather.hours.push_back({h.dryBulb, h.directSolar, h.diffuseSolar});
    return weather;
}

// The results files of a run: a set that is replaced whole, with the stale
// files of an earlier run removed, or not at all.
class StagedFiles {
public:
    void Add(const std::string& dosPath, const std::vector<std::byte>& bytes)
    {
        // The reference capture of `bytes` holds because the inner Add calls the writer before it
        // returns.
        Add(dosPath, [&](hostfs::AtomicFile& file) { return file.Write(bytes.data(), bytes.size()); });
    }
    // A file written as `write` produces it (0 or the error).
    void Add(const std::string& dosPath, const std::function<int(hostfs::AtomicFile&)>& write)
    {
        std::string hostPath = dosfs::HostPath(dosPath);
        // The member is recorded before the file is opened, so that Fail, and a later commit
        // failure, can name it by its DOS path; staging the same host path again overwrites the
        // record.
        m_members[hostPath] = {dosPath, "written"};
        int error = 0;
        hostfs::AtomicFile* file = m_set.Add(hostPath, error);
        // Fail throws, so `*file` below is never reached with a null pointer.
        if (!file)
            Fail(m_members[hostPath], error);
        // A nonzero return from the writer is taken as an errno-style code and passed to strerror.
        if (int failed = write(*file))
            Fail(m_members[hostPath], failed);
    }
    void Remove(const std::string& dosPath)
    {
        std::string hostPath = dosfs::HostPath(dosPath);
        m_members[hostPath] = {dosPath, "removed"};
        // The removal is staged in the same set, so it takes effect only at Commit, together with
        // the writes.
        m_set.Remove(hostPath);
    }
    void CommitAll()
    {
        if (int error = m_set.Commit()) {
            // The set reports the host path that failed; a path that was never staged here is
            // reported as it stands, as a write.
            auto member = m_members.find(m_set.FailedPath());
            Fail(member == m_members.end() ? Member{m_set.FailedPath(), "written"} : member->second, error);
        }
    }

private:
    struct Member {
        std::string dosPath;
        const char* change; // "written" or "removed"
    };
    [[noreturn]] static void Fail(const Member& member, int error)
    {
        throw InputError("The results file " + member.dosPath + " cannot be " + member.change + ": " +
                         std::strerror(error) + ".");
    }
    hostfs::AtomicFileSet m_set;
    // Keyed by host path because that is the path the set reports on failure.
    std::map<std::string, Member> m_members; // by host path
};

// Components the simulation does not treat yet although the model may
// describe them.
constexpr const char* UntreatedCommands[] = {
    "PUMP",           "HEAT-EXCHANGER",  "DW-HEATER",      "HEAT-REJECTION", "TWR-FREE-COOLING",
    "ELEC-GENERATOR", "THERMAL-STORAGE", "GROUND-LOOP-HX", "STEAM-METER",    "CHW-METER",
    "BLOCK-CHARGE",   "RATCHET",         "MATERIALS-COST", "COMPONENT-COST", "LOAD-MANAGEMENT",
    "EQUIP-CTRL"};

// The commands of the model's components that the run leaves out.
std::vector<std::string> NotSimulated(const StandardInput& input)
{
    // Each untreated command that has at least one component in the input is listed once, in table
    // order, and a non-empty list also draws one SayUnfinished notice.
    std::vector<std::string> commands;
    for (const char* command : UntreatedCommands)
        if (!input.All(command).empty())
            commands.emplace_back(command);
    if (!commands.empty())
        win::SayUnfinished(
            "LOADRIX", "RUNLOADSSIMULATION",
            "pumps, heat rejection, water heaters, storage, generators, steam and chilled-water "
            "meters, block charges, ratchets, load management and economics are not simulated");
    return commands;
}

// The sub-phase of a simulated day: its kind, Sunday first.
int SubPhaseOf(DayKind kind)
{
    if (kind == Holiday)
        return SubPhaseHoliday;
    // Monday (0) through Saturday (5) map to SubPhaseSunday+1 through +6; Tuesday (1), for
    // example, gives SubPhaseSunday+2.
    return kind == Sunday ? SubPhaseSunday : SubPhaseSunday + 1 + kind;
}

// Everything a run has computed, for its results files.
struct RunResults {
    std::vector<DesignDay> designDays;
    std::vector<DesignLoads> designLoads;
    // Loads and plant are always set before WriteResults is reached; systems are set only when the
    // model has air systems.
    std::optional<LoadsResults> loads;
    std::optional<SystemResults> systems;
    std::optional<PlantResults> plant;
};

// Writes the results files beside the project: all of them to temporaries,
// then the whole set in place of the old one. Systems results of an earlier
// run would describe systems the model no longer has: they go with it.
void WriteResults(const std::string& base, const HourlySelection& selection, const Building& building,
                  const std::vector<AirSystem>& systems, const Plant& plant,
                  const resultsformat::WeatherFile& weatherFile, const RunResults& r)
{
    StagedFiles files;
    try {
        // Hourly files are streamed by WriteHourlyFile into the atomic file while the HourlyFile
        // still lives in this scope; the report files are formatted to bytes first.
        const HourlyFile loads = HourlyLoadsFile(building, *r.loads, selection);
        files.Add(base + ".lin", [&](hostfs::AtomicFile& file) { return WriteHourlyFile(loads, file); });
        files.Add(base + ".lrp", resultsformat::FormatResultsFile(
                                     LoadsReportFile(building, *r.loads, r.designDays, r.designLoads)));
        files.Add(base + ".bin", resultsformat::FormatWeatherFile(weatherFile));
        files.Add(base + ".erp",
                  resultsformat::FormatResultsFile(EnergyReportFile(building, plant, *r.plant)));
        if (r.systems) {
            const HourlyFile hourly = HourlySystemsFile(building, systems, *r.systems, selection);
            files.Add(base + ".sin", [&](hostfs::AtomicFile& file) { return WriteHourlyFile(hourly, file); });
            files.Add(base + ".srp",
                      resultsformat::FormatResultsFile(SystemsReportFile(building, systems, *r.systems)));
        }
    } catch (const resultsformat::FormatError& error) {
        // The set is never committed on this path, so the earlier results stay in place.
        throw InputError(std::string("The results cannot be written: ") + error.what());
    }
    // Without systems, any .sin and .srp files of an earlier run are removed in the same commit
    // that writes the new files.
    if (!r.systems)
        for (const char* extension : {".sin", ".srp"})
            files.Remove(base + extension);
    // The staged writes and removals take the old files' place only at this commit.
    files.CommitAll();
}

} // namespace

RunOutcome RunSimulation(const std::string& projectDirectory, const std::string& projectName,
                         const std::string& weatherPath, const Progress& progress,
                         std::vector<std::string>& notSimulated)
{
    // Cleared first, so that every exit except a written run leaves it empty; it is filled only
    // after the commit.
    notSimulated.clear();
    // Converts the day of the year to a month and day for the callback; an empty callback never
    // stops the run.
    auto report = [&](int phase, int sub, int dayOfYear, int year) {
        int month = 0, day = 0;
        MonthAndDay(dayOfYear, month, day);
        return progress && progress(phase, sub, month, day, year);
    };
    // The model.
    StandardInput input = ParseStandardInput(ReadStandardFile(projectDirectory));
    Building building = BuildingFromInput(input);
    std::vector<AirSystem> systems = SystemsFromInput(input, building);
    const Plant plant = PlantFromInput(input, systems);
    const std::vector<std::string> leftOut = NotSimulated(input);
    const int year = building.period.year, firstDay = building.period.firstDay,
              lastDay = building.period.lastDay;
    if (report(PhaseStarting, SubPhasePreparing, firstDay, year))
        return RunOutcome::Stopped;

    // The weather.
    if (report(PhaseWeather, SubPhasePreparing, firstDay, year))
        return RunOutcome::Stopped;
    resultsformat::WeatherFile weatherFile;
    // The weather is read only after the whole model has been parsed, so errors in the model are
    // reported first.
    WeatherYear weather = ReadWeather(weatherPath, weatherFile);

    // The design days, then the year's loads.
    RunResults r;
    r.designDays = DesignDaysFromInput(input);
    // Computed once from the site and the year's weather, and shared by every design day.
    const auto ground = GroundTemperatures(building.site, weather);
    for (const DesignDay& d : r.designDays) {
        if (report(PhaseBuildingLoads, d.cooling ? SubPhaseCoolingDesignDay : SubPhaseHeatingDesignDay,
                   DayOfYear(d.month, d.day), year))
            return RunOutcome::Stopped;
        r.designLoads.push_back(SimulateDesignDay(input, d, ground));
    }
    auto dayReport = [&](int phase) {
        // `phase` is captured by value because the inner lambda outlives the call to dayReport;
        // `report` and `building` are captured by reference and stay alive through the simulation
        // calls.
        return [&, phase](int dayOfYear) {
            return report(phase, SubPhaseOf(building.calendar.KindOf(dayOfYear)), dayOfYear, year);
        };
    };
    // The hours of a space are kept for the hourly file and for the systems
    // that serve it; the reports need only its sums.
    const HourlySelection selection = HourlySelectionFromInput(input, building, systems);
    // The served spaces are added after HourlySpaces, so systems get their spaces' hours even when
    // the hourly reports do not ask for them.
    std::vector<bool> keptSpaces = HourlySpaces(building, selection);
    for (const AirSystem& system : systems)
        for (const ServedZone& zone : system.zones)
            keptSpaces[std::size_t(zone.space)] = true;
    // An empty result means the callback stopped the run partway through the year.
    r.loads = SimulateLoads(building, weather, dayReport(PhaseBuildingLoads), keptSpaces);
    if (!r.loads)
        return RunOutcome::Stopped;

    // The systems, the plant and the charges.
    if (!systems.empty()) {
        r.systems = SimulateSystems(building, systems, *r.loads, dayReport(PhaseSystems));
        if (!r.systems)
            return RunOutcome::Stopped;
    }
    if (report(PhasePlant, SubPhasePreparing, lastDay, year))
        return RunOutcome::Stopped;
    // The plant runs even without systems, on empty system results, alongside the loads.
    r.plant = SimulatePlant(systems, r.systems ? *r.systems : SystemResults{}, *r.loads, plant);
    // The economics phase is announced only when the plant has rates; it computes nothing at this
    // point.
    if (!plant.rates.empty() && report(PhaseEconomics, SubPhasePreparing, lastDay, year))
        return RunOutcome::Stopped;

    // The results files.
    if (report(PhaseReports, SubPhasePreparing, lastDay, year))
        return RunOutcome::Stopped;
    WriteResults(projectDirectory + projectName, selection, building, systems, plant, weatherFile, r);
    // Assigned only after CommitAll returns, that is, only once the results are written.
    notSimulated = leftOut;
    return RunOutcome::Written;
}

} // namespace loadrix
