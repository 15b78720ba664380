/*
 * Turns the components of a parsed standard input into a Building, reading in a fixed order: site,
 * run period (or a design run's days), holidays, spaces, zones, then surfaces. Builder collects
 * the building, the calendar, a name-to-index map of spaces and each space's plan geometry, kept
 * in step with the space list. Zones and walls find their space through that map, so spaces must
 * be read first. Windows and doors come after all walls because they take their area out of a wall
 * already placed, and interior walls are copied into the space on their other side at the end. Any
 * missing or inconsistent input throws InputError through Refuse.
 */
#include "building.h"

#include <charconv>
#include <cmath>
#include <map>
#include <numbers>

namespace loadrix {

namespace {

// Surface film resistances, m2-K/W: inside (still air) and outside (wind).
constexpr double InsideFilm = 0.12;
constexpr double OutsideFilm = 0.04;
// The solar heat gain coefficient of the clear 3 mm glass a shading
// coefficient is relative to.
constexpr double ReferenceGlassSolarGain = 0.87;
// An exterior surface whose normal leans less than this from straight up
// conducts as a roof.
constexpr double RoofTiltLimit = 60;

// Every refusal in the builder ends here: the message becomes an InputError and nothing is
// returned.
[[noreturn]] void Refuse(const std::string& what)
{
    throw InputError(what);
}

// A point of a plan outline, in the plan's own x and y.
struct Point {
    double x = 0, y = 0;
};

// The vertex number n of a location code "<prefix>n" (FLOOR-V3, SPACE-V12),
// 0 for anything else.
int VertexOf(const std::string& location, const std::string& prefix)
{
    // rfind at position 0 matches only when the location starts with the prefix.
    if (location.rfind(prefix, 0) != 0)
        return 0;
    int vertex = 0;
    // from_chars must consume everything after the prefix: "SPACE-V12" gives 12, "SPACE-V12A" and
    // "SPACE-V0" give 0, and "SPACE-V-3" parses as -3 and so gives 0.
    auto [end, error] =
        std::from_chars(location.data() + prefix.size(), location.data() + location.size(), vertex);
    return error == std::errc() && end == location.data() + location.size() && vertex > 0 ? vertex : 0;
}

double Normalised(double degrees)
{
    // fmod keeps the sign of its first argument, so -30 becomes -30 and is lifted to 330; 725
    // becomes 5.
    double a = std::fmod(degrees, 360.0);
    return a < 0 ? a + 360.0 : a;
}

// Degrees clockwise from +y of a direction in the plan.
double AzimuthOf(double dx, double dy)
{
    // atan2 takes dx before dy so that the angle runs clockwise from +y: (1, 0) gives 90, (0, -1)
    // gives 180, (-1, 0) gives -90, which becomes 270.
    return Normalised(std::atan2(dx, dy) * 180.0 / std::numbers::pi);
}

// Shoelace formula, positive for a counterclockwise outline. The square (0,0), (1,0), (1,1), (0,1)
// sums 0 + 1 + 1 + 0 = 2 and gives 1. An empty outline gives 0.
double SignedArea(const std::vector<Point>& outline)
{
    double sum = 0;
    for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

// Used once per build: Build moves the building out, so a Builder is not reused.
class Builder {
public:
    explicit Builder(const StandardInput& input) : m_input(input) {}

    Building Build(const DesignRun* design)
    {
        ReadSite();
        // The run period sets the year, the weekday of January 1 and an all-false holiday table. A
        // design run then replaces only the first and last day.
        ReadRunPeriod();
        if (design) {
            // A design run's days replace the run period's in both the building's period and the
            // calendar that schedules are indexed against.
            m_building.period.firstDay = m_calendar.designFirstDay = design->firstDay;
            m_building.period.lastDay = m_calendar.designLastDay = design->lastDay;
            m_calendar.designKind = design->kind;
        }
        ReadHolidays();
        // Only the first BUILD-PARAMETERS supplies the building azimuth, while ReadHolidays reads
        // the holidays of every one.
        const Component* parameters =
            m_input.All("BUILD-PARAMETERS").empty() ? nullptr : m_input.All("BUILD-PARAMETERS").front();
        m_buildingAzimuth = parameters ? parameters->Number("AZIMUTH").value_or(0) : 0;
        // Spaces must be read before zones and surfaces, which find them through m_spaceIndex.
        for (const Component* space : m_input.All("SPACE"))
            ReadSpace(*space);
        for (const Component* zone : m_input.All("ZONE"))
            ReadZone(*zone);
        ReadSurfaces();
        // Copied only at the end, after every schedule has been indexed against m_calendar.
        m_building.calendar = m_calendar;
        return std::move(m_building);
    }

private:
    void ReadSite()
    {
        auto sites = m_input.All("SITE-PARAMETERS");
        // Only the first SITE-PARAMETERS is read. Latitude, longitude and time zone are required;
        // the others have defaults.
        if (sites.empty())
            Refuse("The model has no site parameters.");
        const Component& site = *sites.front();
        Site& s = m_building.site;
        s.latitude = Required(site, "LATITUDE");
        s.longitude = Required(site, "LONGITUDE");
        s.timeZone = Required(site, "TIME-ZONE");
        s.groundReflectance = site.Number("GROUND-REFLECT").value_or(0.2);
        // Ground temperatures count only as a list of exactly 12. Any non-number item clears
        // groundGiven, though the numeric months around it are still stored.
        if (const Value* ground = site.Find("GROUND-T");
            ground && ground->kind == Value::Kind::List && ground->items.size() == 12) {
            s.groundGiven = true;
            for (std::size_t m = 0; m < 12; ++m) {
                if (!ground->items[m].IsNumber())
                    s.groundGiven = false;
                else
                    s.groundTemperature[m] = ground->items[m].number;
            }
        }
    }

    void ReadRunPeriod()
    {
        auto periods = m_input.All("RUN-PERIOD");
        if (periods.empty())
            Refuse("The model has no run period.");
        const Component& p = *periods.front();
        // Values are rounded to the nearest integer, and DayOfYear gives a negative day for a date
        // the year does not have.
        int beginYear = static_cast<int>(std::lround(Required(p, "BEGIN-YEAR")));
        int endYear = static_cast<int>(std::lround(Required(p, "END-YEAR")));
        int first = DayOfYear(static_cast<int>(std::lround(Required(p, "BEGIN-MONTH"))),
                              static_cast<int>(std::lround(Required(p, "BEGIN-DAY"))));
        int last = DayOfYear(static_cast<int>(std::lround(Required(p, "END-MONTH"))),
                             static_cast<int>(std::lround(Required(p, "END-DAY"))));
        if (first < 0 || last < 0)
            Refuse("The run period \"" + p.name + "\" names a day the year does not have.");
        // A period crossing a year end, such as December 1 to January 31, is refused, as is one
        // ending before it begins.
        if (beginYear != endYear || first > last)
            Refuse("The run period \"" + p.name + "\" must begin and end within one year.");
        m_building.period = {beginYear, first, last};
        m_calendar.jan1Weekday = Jan1Weekday(beginYear);
        // The holiday table is sized to DaysPerYear and cleared here, before ReadHolidays marks
        // days in it.
        m_calendar.holiday.assign(DaysPerYear, false);
    }

    void ReadHolidays()
    {
        for (const Component* parameters : m_input.All("BUILD-PARAMETERS")) {
            std::string name = parameters->Name("HOLIDAYS");
            if (name.empty())
                continue;
            const Component* holidays = m_input.Find("HOLIDAYS", name);
            if (!holidays)
                Refuse("The holidays \"" + name + "\" are not in the model.");
            const Value* months = holidays->Find("MONTHS");
            const Value* days = holidays->Find("DAYS");
            // Malformed month or day lists are passed over without an error.
            if (!months || !days || months->kind != Value::Kind::List || days->kind != Value::Kind::List)
                continue;
            // Months and days are paired by position up to the shorter list, and a pair that is
            // not two numbers is skipped.
            for (std::size_t i = 0; i < months->items.size() && i < days->items.size(); ++i) {
                if (!months->items[i].IsNumber() || !days->items[i].IsNumber())
                    continue;
                int d = DayOfYear(static_cast<int>(std::lround(months->items[i].number)),
                                  static_cast<int>(std::lround(days->items[i].number)));
                if (d < 0)
                    Refuse("The holidays \"" + name + "\" name a day the year does not have.");
                m_calendar.holiday[std::size_t(d)] = true;
            }
        }
    }

    // With no POLYGON, the outline is the width-by-depth rectangle from the origin,
    // counterclockwise. Otherwise vertices V1, V2, … are read until the first one that is missing
    // or not a pair of numbers: V1, V2, V4 yields two points and is refused.
    std::vector<Point> Outline(const Component& c, double width, double depth) const
    {
        std::string polygon = c.Name("POLYGON");
        if (polygon.empty())
            return {{0, 0}, {width, 0}, {width, depth}, {0, depth}};
        const Component* p = m_input.Find("POLYGON", polygon);
        if (!p)
            Refuse("The polygon \"" + polygon + "\" is not in the model.");
        std::vector<Point> outline;
        for (int v = 1;; ++v) {
            const Value* vertex = p->Find("V" + std::to_string(v));
            if (!vertex || vertex->kind != Value::Kind::List || vertex->items.size() != 2 ||
                !vertex->items[0].IsNumber() || !vertex->items[1].IsNumber())
                break;
            outline.push_back({vertex->items[0].number, vertex->items[1].number});
        }
        // Fewer than three points or a zero signed area means no outline to take areas and edges
        // from.
        if (outline.size() < 3 || std::abs(SignedArea(outline)) <= 0)
            Refuse("The polygon \"" + polygon + "\" does not enclose an area.");
        return outline;
    }

    void ReadSpace(const Component& c)
    {
        Space space;
        space.name = c.name;
        double floorAzimuth = 0, floorMultiplier = 1;
        // The parent floor is optional; without one the floor adds no azimuth and a multiplier of
        // 1.
        const Component* floor = c.parent.empty() ? nullptr : m_input.Find("FLOOR", c.parent);
        if (floor) {
            floorAzimuth = floor->Number("AZIMUTH").value_or(0);
            floorMultiplier = floor->Number("MULTIPLIER").value_or(1);
        }
        double height = Required(c, "HEIGHT");
        SpaceGeometry geometry;
        geometry.outline = Outline(c, c.Number("WIDTH").value_or(0), c.Number("DEPTH").value_or(0));
        geometry.height = height;
        // Building, floor and space azimuths add up. The sum is normalised only later, in Placed.
        geometry.azimuth = m_buildingAzimuth + floorAzimuth + c.Number("AZIMUTH").value_or(0);
        std::string location = c.Code("LOCATION");
        // At FLOOR-Vn, the plan also turns by the direction of the floor edge from vertex n to
        // n+1, less 90. An edge along +x adds AzimuthOf(1, 0) - 90 = 0; an edge along +y adds -90.
        if (int number = VertexOf(location, "FLOOR-V")) {
            std::vector<Point> floorOutline;
            if (floor)
                floorOutline =
                    Outline(*floor, floor->Number("WIDTH").value_or(0), floor->Number("DEPTH").value_or(0));
            // Without a floor the outline is empty, so any vertex number is refused here.
            std::size_t vertex = std::size_t(number - 1);
            if (vertex >= floorOutline.size())
                Refuse("The space \"" + c.name + "\" lies on a floor vertex its floor does not have.");
            Point a = floorOutline[vertex], b = floorOutline[(vertex + 1) % floorOutline.size()];
            // The space's plan turns with the floor edge it starts from.
            geometry.azimuth += AzimuthOf(b.x - a.x, b.y - a.y) - 90;
        }
        // AREA and VOLUME override the values from the outline. A 10 by 5 rectangle 3 m high gives
        // 50 m2 and 150 m3.
        double area = std::abs(SignedArea(geometry.outline));
        space.floorArea = c.Number("AREA").value_or(area);
        space.volume = c.Number("VOLUME").value_or(space.floorArea * height);
        // The floor's multiplier compounds with the space's: 2 on a floor of 3 gives 6.
        space.multiplier = c.Number("MULTIPLIER").value_or(1) * floorMultiplier;
        // A ZONE component naming this space can still clear conditioned, but never sets it back.
        space.conditioned = c.Code("ZONE-TYPE") != "UNCONDITIONED" && c.Code("ZONE-TYPE") != "PLENUM";

        // Occupants are floor area over area per person, so 50 m2 at 10 m2 each gives 5. Each gain
        // with a positive rate needs a schedule, which ScheduleOf enforces.
        if (auto perPerson = c.Number("AREA/PERSON"); perPerson && *perPerson > 0) {
            space.people = space.floorArea / *perPerson;
            space.peopleGain = c.Number("PEOPLE-HG-SENS").value_or(DefaultPeopleGain);
            space.peopleSchedule = ScheduleOf(c, "PEOPLE-SCHEDULE");
        }
        if (auto lighting = c.Number("LIGHTING-W/AREA"); lighting && *lighting > 0) {
            space.lighting = *lighting * space.floorArea;
            space.lightSchedule = ScheduleOf(c, "LIGHT-SCHEDULE");
        }
        if (auto equipment = c.Number("EQUIPMENT-W/AREA"); equipment && *equipment > 0) {
            space.equipment = *equipment * space.floorArea;
            space.equipmentSchedule = ScheduleOf(c, "EQUIP-SCHEDULE");
        }
        space.airChanges = c.Number("INF-AIR-CHANGES").value_or(0);
        // The index is taken before the push, so it is the space's position. m_geometry is pushed
        // alongside, keeping both vectors in step. A repeated name sends the map to the later
        // space only.
        m_spaceIndex[c.name] = static_cast<int>(m_building.spaces.size());
        m_geometry.push_back(std::move(geometry));
        m_building.spaces.push_back(std::move(space));
    }

    void ReadZone(const Component& c)
    {
        // When several zones name one space, the later zone's set points and schedules replace the
        // earlier ones.
        auto found = m_spaceIndex.find(c.Name("SPACE"));
        if (found == m_spaceIndex.end())
            Refuse("The zone \"" + c.name + "\" has no space the model holds.");
        Space& space = m_building.spaces[std::size_t(found->second)];
        if (c.Code("TYPE") == "UNCONDITIONED" || c.Code("TYPE") == "PLENUM")
            space.conditioned = false;
        // Without design temperatures, the space keeps its current set points (21 and 24 unless
        // already changed).
        space.heatSetPoint = c.Number("DESIGN-HEAT-T").value_or(space.heatSetPoint);
        space.coolSetPoint = c.Number("DESIGN-COOL-T").value_or(space.coolSetPoint);
        space.heatSchedule = TemperatureSchedule(c, "HEAT-SCHEDULE");
        space.coolSchedule = TemperatureSchedule(c, "COOL-SCHEDULE");
        // Set points are compared only when both are fixed: heating at 25 with cooling at 24 is
        // refused.
        if (space.heatSchedule < 0 && space.coolSchedule < 0 && space.heatSetPoint > space.coolSetPoint)
            Refuse("The zone \"" + c.name + "\" heats above the temperature it cools to.");
    }

    // Walls first, then the openings on them, which take their area.
    void ReadSurfaces()
    {
        // Positions are stored rather than pointers, so they stay valid as each space's surface
        // vector grows.
        std::map<std::string, std::pair<int, std::size_t>> walls; // wall -> space, surface
        for (const Component& c : m_input.components) {
            bool exterior = c.command == "EXTERIOR-WALL", interior = c.command == "INTERIOR-WALL",
                 underground = c.command == "UNDERGROUND-WALL";
            if (!exterior && !interior && !underground)
                continue;
            auto space = m_spaceIndex.find(c.parent);
            if (space == m_spaceIndex.end())
                Refuse("The wall \"" + c.name + "\" does not lie on a space.");
            // Interior walls get the inside film on both faces and no outside film; underground
            // walls get one inside film and no outside film.
            Surface s = Placed(c, m_geometry[std::size_t(space->second)]);
            ConstructionOf(c, s, !interior && !underground, interior ? 2 * InsideFilm : InsideFilm);
            if (underground) {
                s.kind = SurfaceKind::Underground;
                // A given U-EFFECTIVE replaces the U-value worked out from the construction.
                if (auto u = c.Number("U-EFFECTIVE"))
                    s.u = *u;
            } else if (interior) {
                s.kind = SurfaceKind::Interior;
                auto next = m_spaceIndex.find(c.Name("NEXT-TO"));
                if (next == m_spaceIndex.end())
                    Refuse("The interior wall \"" + c.name + "\" is next to no space of the model.");
                s.adjacentSpace = next->second;
                // An interior wall's AREA, times its multiplier, replaces the area placed on the
                // space.
                if (auto area = c.Number("AREA"))
                    s.area = *area * c.Number("MULTIPLIER").value_or(1);
            } else {
                // Tilt under 60 makes a roof: TOP (tilt 0) is a roof, while BOTTOM (180) and
                // upright walls stay walls.
                s.kind = s.tilt < RoofTiltLimit ? SurfaceKind::Roof : SurfaceKind::Wall;
            }
            auto& surfaces = m_building.spaces[std::size_t(space->second)].surfaces;
            walls[c.name] = {space->second, surfaces.size()};
            surfaces.push_back(std::move(s));
        }
        for (const Component& c : m_input.components) {
            bool window = c.command == "WINDOW", door = c.command == "DOOR";
            if (!window && !door)
                continue;
            // An opening's parent must be one of the walls read in the first pass.
            auto wall = walls.find(c.parent);
            if (wall == walls.end())
                Refuse("The " + std::string(window ? "window" : "door") + " \"" + c.name +
                       "\" does not lie on a wall.");
            auto& surfaces = m_building.spaces[std::size_t(wall->second.first)].surfaces;
            Surface& host = surfaces[wall->second.second];
            // The host's component is looked up again, by the command matching its kind, for its
            // multiplier. An opening's area therefore counts the wall's multiplier too.
            double wallMultiplier = m_input
                                        .Find(host.kind == SurfaceKind::Interior      ? "INTERIOR-WALL"
                                              : host.kind == SurfaceKind::Underground ? "UNDERGROUND-WALL"
                                                                                      : "EXTERIOR-WALL",
                                              host.name)
                                        ->Number("MULTIPLIER")
                                        .value_or(1);
            Surface s;
            s.name = c.name;
            s.azimuth = host.azimuth;
            s.tilt = host.tilt;
            s.width = Required(c, "WIDTH");
            s.height = Required(c, "HEIGHT");
            // A 2 by 1.5 m window with multiplier 2 on a wall of multiplier 3 covers 2 × 1.5 × 2 ×
            // 3 = 18 m2.
            s.area = s.width * s.height * c.Number("MULTIPLIER").value_or(1) * wallMultiplier;
            // host.area shrinks with each opening, so the check covers all openings on a wall
            // together, with a 1e-6 tolerance for rounding.
            if (s.area > host.area + 1e-6)
                Refuse("The openings of the wall \"" + host.name + "\" are larger than the wall.");
            host.area -= s.area;
            if (window) {
                s.kind = SurfaceKind::Window;
                GlassOf(c, s);
                s.shade.depth = c.Number("OVERHANG-D").value_or(0);
                s.shade.width = c.Number("OVERHANG-W").value_or(0);
                s.shade.above = c.Number("OVERHANG-A").value_or(0);
                s.shade.leftFin = c.Number("LEFT-FIN-D").value_or(0);
                s.shade.rightFin = c.Number("RIGHT-FIN-D").value_or(0);
            } else {
                s.kind = SurfaceKind::Door;
                ConstructionOf(c, s, true, InsideFilm);
            }
            // Openings take their place, film and orientation from an exterior host, so other
            // hosts are refused.
            if (host.kind == SurfaceKind::Interior || host.kind == SurfaceKind::Underground)
                Refuse("The opening \"" + c.name + "\" lies on a wall that is not exterior.");
            surfaces.push_back(std::move(s));
        }
        // An interior wall joins two spaces: the space on its other side
        // sees it too.
        std::vector<std::pair<int, Surface>> mirrors;
        for (std::size_t i = 0; i < m_building.spaces.size(); ++i)
            for (const Surface& s : m_building.spaces[i].surfaces)
                if (s.kind == SurfaceKind::Interior) {
                    Surface mirror = s;
                    // The copy keeps name, area and U-value but points back to the space that
                    // holds the original.
                    mirror.adjacentSpace = static_cast<int>(i);
                    mirrors.emplace_back(s.adjacentSpace, std::move(mirror));
                }
        for (auto& [space, mirror] : mirrors)
            m_building.spaces[std::size_t(space)].surfaces.push_back(std::move(mirror));
    }

    // The orientation and gross area of a wall by its place on its space.
    struct SpaceGeometry {
        // The plan polygon, in the plan's own coordinates, whose edges FRONT, RIGHT, BACK, LEFT
        // and SPACE-Vn name.
        std::vector<Point> outline;
        double height = 0;
        double azimuth = 0; // true azimuth of the plan's +y
    };
    // Places a wall in one of three ways: as the space's top or bottom, on an edge of the outline,
    // or by its own azimuth, tilt and size.
    Surface Placed(const Component& c, const SpaceGeometry& space) const
    {
        Surface s;
        s.name = c.name;
        double multiplier = c.Number("MULTIPLIER").value_or(1);
        std::string location = c.Code("LOCATION");
        double floorArea = std::abs(SignedArea(space.outline));
        int edge = -1;
        // Top and bottom take the whole floor area: a 50 m2 plan with multiplier 2 gives 100 m2.
        if (location == "TOP" || location == "BOTTOM") {
            s.tilt = location == "TOP" ? 0 : 180;
            s.azimuth = 0;
            s.area = floorArea * multiplier;
            return s;
        }
        // FRONT is the edge from V1 to V2, RIGHT from V2 to V3, and so on around the outline.
        static const std::map<std::string, int, std::less<>> sides = {
            {"FRONT", 0}, {"RIGHT", 1}, {"BACK", 2}, {"LEFT", 3}};
        if (auto side = sides.find(location); side != sides.end())
            edge = side->second;
        else if (int vertex = VertexOf(location, "SPACE-V"))
            edge = vertex - 1;
        if (edge >= 0) {
            if (std::size_t(edge) >= space.outline.size())
                Refuse("The wall \"" + c.name + "\" lies on an edge its space does not have.");
            Point a = space.outline[std::size_t(edge)],
                  b = space.outline[(std::size_t(edge) + 1) % space.outline.size()];
            double dx = b.x - a.x, dy = b.y - a.y;
            // The outward normal lies right of the edge on a
            // counterclockwise outline, left of it otherwise.
            double outward = SignedArea(space.outline) > 0 ? AzimuthOf(dy, -dx) : AzimuthOf(-dy, dx);
            s.azimuth = Normalised(outward + space.azimuth);
            s.tilt = 90;
            // Gross area is edge length times the space height: a 10 m edge 3 m high with
            // multiplier 1 gives 30 m2.
            s.area = std::hypot(dx, dy) * space.height * multiplier;
            return s;
        }
        // Placed by its own azimuth, tilt and size.
        s.azimuth = Normalised(c.Number("AZIMUTH").value_or(0) + space.azimuth);
        s.tilt = c.Number("TILT").value_or(90);
        auto width = c.Number("WIDTH"), height = c.Number("HEIGHT");
        // A wall with only an AREA passes the check, but s.area is not set from it here.
        if (!c.Name("POLYGON").empty())
            s.area = std::abs(SignedArea(Outline(c, 0, 0))) * multiplier;
        else if (width && height)
            s.area = *width * *height * multiplier;
        else if (!c.Number("AREA"))
            Refuse("The wall \"" + c.name + "\" has neither a place on its space nor a size.");
        return s;
    }

    // U-value (air to air), absorptance and thermal lag of a surface's
    // construction.
    void ConstructionOf(const Component& c, Surface& s, bool outsideAir, double insideFilms) const
    {
        std::string name = c.Name("CONSTRUCTION");
        const Component* construction = m_input.Find("CONSTRUCTION", name);
        if (!construction)
            Refuse("The construction of \"" + c.name + "\" is not in the model.");
        s.absorptance = construction->Number("ABSORPTANCE").value_or(0.7);
        // The outside film is added only for surfaces facing outside air.
        double films = insideFilms + (outsideAir ? OutsideFilm : 0);
        if (construction->Code("TYPE") == "U-VALUE") {
            auto u = construction->Number("U-VALUE");
            if (!u || *u <= 0)
                Refuse("The construction \"" + name + "\" has no U-value.");
            s.u = *u;
            return;
        }
        const Component* layers = m_input.Find("LAYERS", construction->Name("LAYERS"));
        const Value* materials = layers ? layers->Find("MATERIAL") : nullptr;
        if (!materials || materials->kind != Value::Kind::List || materials->items.empty())
            Refuse("The construction \"" + name + "\" has no layers.");
        const Value* thicknesses = layers->Find("THICKNESS");
        // INSIDE-FILM-RES replaces one default inside film, even where two were counted.
        if (auto inside = layers->Number("INSIDE-FILM-RES"))
            films += *inside - InsideFilm;
        double resistance = 0, capacity = 0;
        for (std::size_t i = 0; i < materials->items.size(); ++i) {
            const Value& m = materials->items[i];
            const Component* material = m.IsName() ? m_input.Find("MATERIAL", m.text) : nullptr;
            if (!material)
                Refuse("A material of the layers \"" + layers->name + "\" is not in the model.");
            // Resistance-only materials add resistance but no heat capacity.
            if (material->Code("TYPE") == "RESISTANCE") {
                auto r = material->Number("RESISTANCE");
                if (!r)
                    Refuse("The material \"" + material->name + "\" has no resistance.");
                resistance += *r;
                continue;
            }
            // A thickness in the LAYERS list, by position, takes precedence over the material's
            // own.
            std::optional<double> thickness;
            if (thicknesses && thicknesses->kind == Value::Kind::List && i < thicknesses->items.size() &&
                thicknesses->items[i].IsNumber())
                thickness = thicknesses->items[i].number;
            else
                thickness = material->Number("THICKNESS");
            auto k = material->Number("CONDUCTIVITY");
            if (!thickness || !k || *k <= 0)
                Refuse("The material \"" + material->name + "\" has no thickness or conductivity.");
            // A 0.2 m layer with conductivity 1.0 adds 0.2. With density 2000 and specific heat 1
            // it adds 0.2 × 2000 × 1 × 1000 = 400000 to capacity.
            resistance += *thickness / *k;
            capacity += *thickness * material->Number("DENSITY").value_or(0) *
                        material->Number("SPECIFIC-HEAT").value_or(0) * 1000.0;
        }
        // With that layer and the two default films, 1 / (0.2 + 0.12 + 0.04) = 2.78.
        s.u = 1.0 / (resistance + films);
        // The slowest decay of a homogeneous slab of the same resistance and
        // heat capacity.
        s.lagHours = resistance * capacity / (std::numbers::pi * std::numbers::pi) / 3600.0;
    }

    // Only shading-coefficient glass is accepted. Its conductance becomes U, and the coefficient
    // scales the reference gain: 0.5 gives 0.435, and no coefficient gives 0.87.
    void GlassOf(const Component& window, Surface& s) const
    {
        std::string name = window.Name("GLASS-TYPE");
        const Component* glass = m_input.Find("GLASS-TYPE", name);
        if (!glass)
            Refuse("The glass type of the window \"" + window.name + "\" is not in the model.");
        if (glass->Code("TYPE") != "SHADING-COEF")
            Refuse("The glass type \"" + name +
                   "\" is given by a glass code, which the simulation cannot use.");
        auto conductance = glass->Number("GLASS-CONDUCT");
        if (!conductance)
            Refuse("The glass type \"" + name + "\" has no glass conductance.");
        s.u = *conductance;
        s.shgc = glass->Number("SHADING-COEF").value_or(1) * ReferenceGlassSolarGain;
    }

    // A zone's set-point schedule: a schedule of temperatures; -1 when it
    // names none.
    int TemperatureSchedule(const Component& zone, const char* keyword)
    {
        // An empty name means fixed set points; the -1 return matches Space's "use the set points"
        // value.
        const std::string name = zone.Name(keyword);
        if (name.empty())
            return -1;
        const Component* schedule = m_input.Find("SCHEDULE", name);
        // A schedule not found among the components is not refused here; the name is still passed
        // to Index.
        if (schedule && schedule->Code("TYPE") != "TEMPERATURE")
            Refuse("The " + std::string(keyword) + " of the zone \"" + zone.name +
                   "\" is not a schedule of temperatures.");
        // Index gives the schedule's position in the building's set, interpreted against
        // m_calendar.
        return m_building.schedules.Index(m_input, m_calendar, name);
    }

    // Unlike temperature schedules, a gain's schedule is mandatory, so an empty name is refused
    // rather than mapped to -1.
    int ScheduleOf(const Component& c, const char* keyword)
    {
        std::string name = c.Name(keyword);
        if (name.empty())
            Refuse("The space \"" + c.name + "\" has gains without a " + std::string(keyword) + ".");
        return m_building.schedules.Index(m_input, m_calendar, name);
    }

    // Numeric keywords the calculation cannot default; the error names the command, component and
    // keyword.
    static double Required(const Component& c, const char* keyword)
    {
        auto value = c.Number(keyword);
        if (!value)
            Refuse("The " + c.command + " \"" + c.name + "\" has no " + keyword + ".");
        return *value;
    }

    static constexpr double DefaultPeopleGain = 75; // W sensible, seated office work

    // Held by reference, so the input must outlive the Builder.
    const StandardInput& m_input;
    Building m_building;
    Calendar m_calendar;
    double m_buildingAzimuth = 0;
    // Space name to its position in m_building.spaces and m_geometry.
    std::map<std::string, int> m_spaceIndex;
    // Plan geometry of each space, needed only while walls are placed and not kept in the
    // Building.
    std::vector<SpaceGeometry> m_geometry;
};

} // namespace

// A fresh Builder for each call, so no state carries over between builds.
Building BuildingFromInput(const StandardInput& input, const DesignRun* design)
{
    return Builder(input).Build(design);
}

} // namespace loadrix
