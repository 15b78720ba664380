// Sub-command 1: the polygons of floors, spaces, walls, windows, doors and
// shades, and the response of every construction, written as blocks into
// the geometry region and pointed to by the components' geometry slots.
//
// Each component is placed in the frame of the one it stands on: a floor in
// the building, a space on its floor, a wall on its space, a window or door
// on its wall. A component whose geometry cannot be formed gets no polygon
// (its slots hold 0) and a record in the geometry error list.
#include "arena.h"
#include "component_values.h"
#include "construction.h"
#include "geometry.h"
#include "model.h"
#include "qenvyn/qenvyn.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace qenvyn {

using namespace geometry;

namespace {

constexpr int PolygonVertices = 30;
// A wall's LOCATION: the top and bottom of its space, the four sides of a
// rectangular space, and the edges from vertex 1 to 30 of the space outline.
constexpr std::int32_t LocationTop = 1;
constexpr std::int32_t LocationBottom = 2;
constexpr std::int32_t LocationFront = 3;
constexpr std::int32_t LocationLeft = 6;
// A space's LOCATION: its own X and Y on the floor, or the edge from floor
// vertex 1 to 30.
constexpr std::int32_t LocationFirstVertex = 11;
constexpr std::int32_t LocationLastVertex = 40;
// Outlines smaller than this (in square length units) have no area.
constexpr double MinimumArea = 1e-6;
constexpr double FitTolerance = 1e-4;

enum class Role { None, Floor, Space, Wall, Opening, BuildingShade, FixedShade, Construction, Source };

// Keyword indexes by name, for one command; 0 for a keyword it lacks.
struct Keys {
    int polygon = 0, location = 0, x = 0, y = 0, z = 0, azimuth = 0, tilt = 0;
    int width = 0, depth = 0, height = 0, setback = 0;
    int overhangDepth = 0, overhangWidth = 0, overhangAbove = 0, leftFin = 0, rightFin = 0;

    void Resolve(const Model& model, int c)
    {
        auto k = [&](std::string_view name) { return KeywordIndex(model, c, name); };
        polygon = k("POLYGON"), location = k("LOCATION"), x = k("X"), y = k("Y"), z = k("Z");
        azimuth = k("AZIMUTH"), tilt = k("TILT"), width = k("WIDTH"), depth = k("DEPTH"),
        height = k("HEIGHT");
        setback = k("SETBACK"), overhangDepth = k("OVERHANG-D"), overhangWidth = k("OVERHANG-W");
        overhangAbove = k("OVERHANG-A"), leftFin = k("LEFT-FIN-D"), rightFin = k("RIGHT-FIN-D");
    }
};

// Where a component lies: its frame and its outline in that frame. A floor's
// and a space's outline keep the order given; every other outline runs
// counterclockwise, so that the frame's ez is its outward normal.
struct Placement {
    bool ok = false;
    std::string error;
    Frame frame;
    Outline outline;
    double height = 0; // a space's
};

// A component's X, Y and Z, 0 where not given.
Vec3 Origin(const ComponentValues& v, const Keys& k)
{
    return {v.Number(k.x).value_or(0), v.Number(k.y).value_or(0), v.Number(k.z).value_or(0)};
}

Placement Failed(std::string error)
{
    Placement p;
    p.error = std::move(error);
    return p;
}

} // namespace

class GeometryBuilder {
public:
    explicit GeometryBuilder(Model& model);

    std::int32_t RecalculateAll();
    std::int32_t RecalculateOne(int command, std::int32_t reference);

private:
    int CommandName(const char* name) const;
    Role RoleOf(int governing) const;
    int CommandOfReference(std::int32_t r) const;
    std::int32_t LiveCount(int g) const;

    // Whether others stand on components of this role, so that their
    // placements are kept for them.
    static bool CarriesOthers(Role role)
    {
        return role == Role::Floor || role == Role::Space || role == Role::Wall;
    }
    // Sizes the table of placements for the live floors, spaces and walls,
    // brought into memory at one call.
    void MakePlacementTable();
    const Placement& Place(std::int32_t r);
    Placement Compute(std::int32_t r, int g);
    Placement ComputeFloor(const ComponentValues& v, const Keys& k);
    Placement ComputeSpace(const ComponentValues& v, const Keys& k, std::int32_t parent);
    Placement ComputeWall(const ComponentValues& v, const Keys& k, std::int32_t parent);
    Placement ComputeOpening(const ComponentValues& v, const Keys& k, std::int32_t parent);
    // A surface at its own X, Y, Z, AZIMUTH and TILT in `parent`: a wall
    // without LOCATION, a shade.
    Placement ComputeSurface(const ComponentValues& v, const Keys& k, const Frame& parent);
    // The outline of the POLYGON a keyword names, or of WIDTH by `depthKey`.
    std::optional<Outline> OutlineOf(const ComponentValues& v, int polygonKey, int widthKey, int depthKey,
                                     std::string& error);
    std::optional<Outline> ReadPolygon(std::int32_t symbol, std::string& error);
    const Placement& ParentPlacement(std::int32_t parent, Role role, std::string& error);

    // Writes the component's slots; false when it has no geometry.
    bool Write(std::int32_t r, int g);
    bool WriteConstruction(std::int32_t r, int g);
    std::int32_t WriteBlock(const std::vector<Vec3>& points);
    std::int32_t WriteCells(const std::vector<std::int32_t>& cells);
    // The first of `size` cells handed out of the geometry region, 0 (and
    // the region full) when it has no room for them.
    std::int32_t ClaimCells(std::int64_t size);
    void Report(std::int32_t r, const std::string& message);
    void ClearSlots(std::int32_t base);

    Model& m_model;
    int m_floor = 0, m_space = 0, m_polygon = 0, m_window = 0, m_door = 0, m_buildingShade = 0,
        m_fixedShade = 0;
    int m_construction = 0, m_layers = 0, m_material = 0, m_buildParameters = 0;
    int m_walls[3] = {0, 0, 0};
    std::vector<Keys> m_keys; // by governing command
    int m_vertexKeys[PolygonVertices] = {};
    SymbolReferences m_symbols;
    // The placements of floors, spaces and walls, in one table: each such
    // command's live components from its first index in it (-1 for other
    // commands), each placed when first asked for.
    std::vector<std::int32_t> m_firstPlacement; // by governing command
    std::vector<std::optional<Placement>> m_placements;
    std::unordered_map<std::int32_t, Placement> m_otherPlacements;
    Frame m_siteToBuilding;
    bool m_full = false;
    std::int32_t m_failures = 0;
};

GeometryBuilder::GeometryBuilder(Model& model) : m_model(model)
{
    m_floor = CommandName("FLOOR");
    m_space = CommandName("SPACE");
    m_polygon = CommandName("POLYGON");
    m_walls[0] = CommandName("EXTERIOR-WALL");
    m_walls[1] = CommandName("INTERIOR-WALL");
    m_walls[2] = CommandName("UNDERGROUND-WALL");
    m_window = CommandName("WINDOW");
    m_door = CommandName("DOOR");
    m_buildingShade = CommandName("BUILDING-SHADE");
    m_fixedShade = CommandName("FIXED-SHADE");
    m_construction = CommandName("CONSTRUCTION");
    m_layers = CommandName("LAYERS");
    m_material = CommandName("MATERIAL");
    m_buildParameters = CommandName("BUILD-PARAMETERS");
    m_keys.resize(std::size_t(model.GetLayout().commandCount) + 1);
    for (int c : {m_floor, m_space, m_walls[0], m_walls[1], m_walls[2], m_window, m_door, m_buildingShade,
                  m_fixedShade})
        if (c > 0)
            m_keys[std::size_t(c)].Resolve(model, c);
    for (int i = 0; i < PolygonVertices; ++i)
        m_vertexKeys[i] = KeywordIndex(model, m_polygon, "V" + std::to_string(i + 1));
    m_symbols.Build(model, {m_polygon, m_construction, m_layers, m_material});
    MakePlacementTable();

    // Fixed shades are given in site coordinates: the building stands at
    // X-REF, Y-REF, turned by AZIMUTH.
    if (m_buildParameters > 0 && LiveCount(m_buildParameters) > 0) {
        ComponentValues v(model, m_buildParameters, model.Command(m_buildParameters).FirstReference());
        auto number = [&](const char* name) {
            return v.Number(KeywordIndex(model, m_buildParameters, name)).value_or(0.0f);
        };
        m_siteToBuilding = Turned({number("X-REF"), number("Y-REF"), 0}, number("AZIMUTH")).Inverse();
    }
}

int GeometryBuilder::CommandName(const char* name) const
{
    const auto* c = m_model.GetVocabulary().FindCommand(name);
    return c ? GoverningCommandOf(m_model, c->index) : 0;
}

Role GeometryBuilder::RoleOf(int g) const
{
    if (g <= 0)
        return Role::None;
    if (g == m_floor)
        return Role::Floor;
    if (g == m_space)
        return Role::Space;
    if (g == m_walls[0] || g == m_walls[1] || g == m_walls[2])
        return Role::Wall;
    if (g == m_window || g == m_door)
        return Role::Opening;
    if (g == m_buildingShade)
        return Role::BuildingShade;
    if (g == m_fixedShade)
        return Role::FixedShade;
    if (g == m_construction)
        return Role::Construction;
    if (g == m_polygon || g == m_layers || g == m_material || g == m_buildParameters)
        return Role::Source;
    return Role::None;
}

int GeometryBuilder::CommandOfReference(std::int32_t r) const
{
    // Of the command whose range holds it, while it is one of its live ones.
    int c = m_model.GetLayout().CommandOfReference(r);
    return c != 0 && r < m_model.GetLayout().Command(c).firstReference + LiveCount(c) ? c : 0;
}

std::int32_t GeometryBuilder::LiveCount(int g) const
{
    return std::clamp(m_model.Command(g).InstanceCount(), 0, m_model.GetLayout().Command(g).referenceCount);
}

void GeometryBuilder::MakePlacementTable()
{
    m_firstPlacement.assign(m_keys.size(), -1);
    std::size_t size = 0;
    for (int g : {m_floor, m_space, m_walls[0], m_walls[1], m_walls[2]})
        if (g > 0 && m_firstPlacement[std::size_t(g)] < 0) {
            m_firstPlacement[std::size_t(g)] = static_cast<std::int32_t>(size);
            size += std::size_t(LiveCount(g));
        }
    m_placements.reserve(size);
    PopulateForWriting(m_placements.data(), size * sizeof(std::optional<Placement>));
    m_placements.resize(size);
}

const Placement& GeometryBuilder::Place(std::int32_t r)
{
    // Parents come first in the reference order of no command, so a chain is
    // followed here; link codes keep it finite (a floor has no parent).
    const int g = CommandOfReference(r);
    if (const std::int32_t first = g > 0 ? m_firstPlacement[std::size_t(g)] : -1; first >= 0) {
        const auto at = std::size_t(first) + std::size_t(r - m_model.GetLayout().Command(g).firstReference);
        std::optional<Placement>& placement = m_placements[at];
        if (!placement)
            placement = Compute(r, g);
        return *placement;
    }
    if (auto found = m_otherPlacements.find(r); found != m_otherPlacements.end())
        return found->second;
    return m_otherPlacements.insert_or_assign(r, Compute(r, g)).first->second;
}

Placement GeometryBuilder::Compute(std::int32_t r, int g)
{
    ComponentValues v(m_model, g, r);
    if (!v.Valid())
        return Failed("its storage is not the command's own");
    const Keys& k = m_keys[std::size_t(g)];
    std::int32_t parent = m_model.Reference(r).Parent();
    switch (RoleOf(g)) {
    case Role::Floor:
        return ComputeFloor(v, k);
    case Role::Space:
        return ComputeSpace(v, k, parent);
    case Role::Wall:
        return ComputeWall(v, k, parent);
    case Role::Opening:
        return ComputeOpening(v, k, parent);
    case Role::BuildingShade:
        return ComputeSurface(v, k, Frame{});
    case Role::FixedShade:
        return ComputeSurface(v, k, m_siteToBuilding);
    default:
        return Failed("it has no geometry");
    }
}

std::optional<Outline> GeometryBuilder::ReadPolygon(std::int32_t symbol, std::string& error)
{
    std::int32_t r = m_symbols.Of(symbol);
    ComponentValues v(m_model, m_polygon, r);
    if (r <= 0 || !v.Valid()) {
        error = "its POLYGON names no polygon";
        return std::nullopt;
    }
    // The vertices run from V1 to the first one not given.
    Outline outline;
    for (int key : m_vertexKeys) {
        auto x = v.Number(key, 0), y = v.Number(key, 1);
        if (!x || !y)
            break;
        outline.push_back({*x, *y});
    }
    return outline;
}

std::optional<Outline> GeometryBuilder::OutlineOf(const ComponentValues& v, int polygonKey, int widthKey,
                                                  int depthKey, std::string& error)
{
    std::optional<Outline> outline;
    if (std::int32_t symbol = v.Symbol(polygonKey); symbol > 0) {
        outline = ReadPolygon(symbol, error);
    } else {
        auto width = v.Number(widthKey), depth = v.Number(depthKey);
        if (!width || !depth) {
            error = "it has neither a POLYGON nor a width and a height";
            return std::nullopt;
        }
        outline = Rectangle(0, 0, *width, *depth);
    }
    if (!outline)
        return std::nullopt;
    if (outline->size() < 3) {
        error = "its polygon has fewer than 3 vertices";
        return std::nullopt;
    }
    if (std::fabs(DoubleSignedArea(*outline)) / 2 < MinimumArea) {
        error = "its outline has no area";
        return std::nullopt;
    }
    return outline;
}

const Placement& GeometryBuilder::ParentPlacement(std::int32_t parent, Role role, std::string& error)
{
    static const Placement none = Failed("");
    if (parent <= 0 || RoleOf(CommandOfReference(parent)) != role) {
        error = "it stands on nothing it can be placed on";
        return none;
    }
    const Placement& p = Place(parent);
    if (!p.ok)
        error = "what it stands on has no geometry";
    return p;
}

Placement GeometryBuilder::ComputeFloor(const ComponentValues& v, const Keys& k)
{
    Placement p;
    auto outline = OutlineOf(v, k.polygon, k.width, k.depth, p.error);
    if (!outline)
        return p;
    p.outline = std::move(*outline);
    p.frame = Turned(Origin(v, k), v.Number(k.azimuth).value_or(0));
    p.ok = true;
    return p;
}

Placement GeometryBuilder::ComputeSpace(const ComponentValues& v, const Keys& k, std::int32_t parent)
{
    Placement p;
    auto outline = OutlineOf(v, k.polygon, k.width, k.depth, p.error);
    if (!outline)
        return p;
    Frame own = Turned(Origin(v, k), v.Number(k.azimuth).value_or(0));
    std::int32_t location = v.SymbolValue(k.location, 1);
    Frame onFloor = own;
    if (location >= LocationFirstVertex && location <= LocationLastVertex) {
        // Along the floor's edge from vertex n - 10: the space's X, Y and
        // AZIMUTH then count from that vertex and that edge.
        const Placement& floor = ParentPlacement(parent, Role::Floor, p.error);
        if (!floor.ok)
            return p;
        auto vertex = static_cast<std::size_t>(location - LocationFirstVertex);
        if (vertex >= floor.outline.size())
            return Failed("its LOCATION names a vertex its floor does not have");
        Point2 a = floor.outline[vertex], b = floor.outline[(vertex + 1) % floor.outline.size()];
        double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length <= 0)
            return Failed("its LOCATION names a floor edge of no length");
        Vec3 along{(b.x - a.x) / length, (b.y - a.y) / length, 0};
        Frame edge{{a.x, a.y, 0}, along, {-along.y, along.x, 0}, {0, 0, 1}};
        onFloor = edge.Compose(own);
    }
    if (parent > 0) {
        const Placement& floor = ParentPlacement(parent, Role::Floor, p.error);
        if (!floor.ok)
            return p;
        p.frame = floor.frame.Compose(onFloor);
    } else if (location >= LocationFirstVertex) {
        return p;
    } else {
        p.frame = onFloor;
    }
    auto height = v.Number(k.height);
    if (!height || *height <= 0)
        return Failed("it has no height");
    p.height = *height;
    p.outline = std::move(*outline);
    p.ok = true;
    return p;
}

Placement GeometryBuilder::ComputeWall(const ComponentValues& v, const Keys& k, std::int32_t parent)
{
    Placement p;
    std::int32_t location = v.SymbolValue(k.location, 0);
    if (location <= 0) {
        // Placed by its own origin, azimuth and tilt in its space (or in the
        // building when it stands on none).
        Frame space;
        if (parent > 0) {
            const Placement& s = ParentPlacement(parent, Role::Space, p.error);
            if (!s.ok)
                return p;
            space = s.frame;
        }
        return ComputeSurface(v, k, space);
    }
    const Placement& space = ParentPlacement(parent, Role::Space, p.error);
    if (!space.ok)
        return p;
    const Outline& floorOf = space.outline;
    bool counterClockwise = DoubleSignedArea(floorOf) > 0;
    if (location == LocationTop || location == LocationBottom) {
        // The space's own outline, at its height facing up, or at its foot
        // facing down.
        Outline outline = floorOf;
        if (location == LocationTop) {
            p.frame = space.frame.Compose(Frame{{0, 0, space.height}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        } else {
            p.frame = space.frame.Compose(Frame{{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}});
            for (Point2& point : outline)
                point.y = -point.y;
        }
        p.outline = CounterClockwise(std::move(outline));
        p.ok = true;
        return p;
    }
    int edge = location >= LocationFront && location <= LocationLeft ? location - LocationFront
               : location >= LocationFirstVertex && location <= LocationLastVertex
                   ? location - LocationFirstVertex
                   : -1;
    if (edge < 0 || static_cast<std::size_t>(edge) >= floorOf.size())
        return Failed("its LOCATION names an edge its space does not have");
    Point2 a = floorOf[std::size_t(edge)], b = floorOf[(std::size_t(edge) + 1) % floorOf.size()];
    // Seen from outside, the wall runs from left to right along the edge:
    // from its start on a counterclockwise outline, from its end otherwise.
    if (!counterClockwise)
        std::swap(a, b);
    double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length <= 0)
        return Failed("its LOCATION names a space edge of no length");
    Vec3 along{(b.x - a.x) / length, (b.y - a.y) / length, 0};
    Frame local{{a.x, a.y, 0}, along, {0, 0, 1}, Cross(along, {0, 0, 1})};
    std::optional<Outline> outline;
    if (v.Symbol(k.polygon) > 0) {
        outline = OutlineOf(v, k.polygon, 0, 0, p.error);
    } else {
        float width = v.Number(k.width).value_or(static_cast<float>(length));
        float height = v.Number(k.height).value_or(static_cast<float>(space.height));
        if (width > 0 && height > 0)
            outline = Rectangle(0, 0, width, height);
        else
            p.error = "its outline has no area";
    }
    if (!outline)
        return p;
    p.frame = space.frame.Compose(local);
    p.outline = CounterClockwise(std::move(*outline));
    p.ok = true;
    return p;
}

Placement GeometryBuilder::ComputeOpening(const ComponentValues& v, const Keys& k, std::int32_t parent)
{
    Placement p;
    const Placement& wall = ParentPlacement(parent, Role::Wall, p.error);
    if (!wall.ok)
        return p;
    auto width = v.Number(k.width), height = v.Number(k.height);
    if (!width || !height || *width <= 0 || *height <= 0)
        return Failed("it has no width or no height");
    double x = v.Number(k.x).value_or(0), y = v.Number(k.y).value_or(0);
    Outline outline = Rectangle(x, y, *width, *height);
    for (const Point2& corner : outline)
        if (!Contains(wall.outline, corner, FitTolerance))
            return Failed("it does not fit on its wall");
    p.frame = wall.frame;
    p.outline = std::move(outline);
    p.ok = true;
    return p;
}

Placement GeometryBuilder::ComputeSurface(const ComponentValues& v, const Keys& k, const Frame& parent)
{
    Placement p;
    auto outline = OutlineOf(v, k.polygon, k.width, k.height, p.error);
    if (!outline)
        return p;
    p.frame =
        parent.Compose(Surface(Origin(v, k), v.Number(k.azimuth).value_or(0), v.Number(k.tilt).value_or(90)));
    p.outline = CounterClockwise(std::move(*outline));
    p.ok = true;
    return p;
}

std::int32_t GeometryBuilder::ClaimCells(std::int64_t size)
{
    if (m_full || std::int64_t{m_model.m_geometryNext} + size > m_model.GetLayout().geometryEndCell) {
        m_full = true;
        return 0;
    }
    std::int32_t at = m_model.m_geometryNext;
    m_model.m_geometryNext += static_cast<std::int32_t>(size);
    m_model.m_arena.Prepare(m_model.m_geometryTable, m_model.GetLayout().workArray + std::uint64_t(at) * 4,
                            std::uint64_t(size) * 4);
    return at;
}

std::int32_t GeometryBuilder::WriteCells(const std::vector<std::int32_t>& cells)
{
    std::int32_t at = ClaimCells(static_cast<std::int64_t>(cells.size()));
    if (at == 0)
        return 0;
    for (std::size_t i = 0; i < cells.size(); ++i)
        StoreInt32(m_model.Cell(std::int64_t{at} + std::int64_t(i)), cells[i]);
    return at;
}

std::int32_t GeometryBuilder::WriteBlock(const std::vector<Vec3>& points)
{
    std::int32_t at = ClaimCells(1 + 3 * static_cast<std::int64_t>(points.size()));
    if (at == 0)
        return 0;
    std::int64_t cell = at;
    StoreInt32(m_model.Cell(cell++), static_cast<std::int32_t>(points.size()));
    for (const Vec3& point : points)
        for (double coordinate : {point.x, point.y, point.z})
            StoreInt32(m_model.Cell(cell++), std::bit_cast<std::int32_t>(static_cast<float>(coordinate)));
    return at;
}

void GeometryBuilder::ClearSlots(std::int32_t base)
{
    for (std::int32_t s = 0; s < GeometrySlots; ++s)
        StoreInt32(m_model.Cell(std::int64_t{base} + s), 0);
}

void GeometryBuilder::Report(std::int32_t r, const std::string& message)
{
    ++m_failures;
    std::vector<std::byte>& list = m_model.m_geometryErrors;
    std::size_t at = list.size();
    list.resize(at + geometryerror::Size);
    StoreInt32(list.data() + at + geometryerror::Reference, r);
    std::string text = message;
    if (std::int32_t s = r > 0 ? m_model.Reference(r).Symbol() : 0;
        s >= 1 && s <= m_model.GetLayout().symbolCapacity)
        text = std::string(TrimmedText(m_model.Symbol(s).Name())) + ": " + message;
    text.resize(std::min(text.size(), geometryerror::MessageWidth - 1));
    std::memcpy(list.data() + at + geometryerror::Message, text.data(), text.size());
}

bool GeometryBuilder::Write(std::int32_t r, int g)
{
    ComponentValues v(m_model, g, r);
    if (!v.Valid())
        return false;
    ClearSlots(v.Base());
    if (RoleOf(g) == Role::Construction)
        return WriteConstruction(r, g);
    // A window, a door or a shade carries nothing: its placement is used
    // here alone, and not kept.
    Placement own;
    const Placement& p = CarriesOthers(RoleOf(g)) ? Place(r) : (own = Compute(r, g));
    if (!p.ok) {
        Report(r, "no geometry: " + p.error);
        return false;
    }
    auto mapped = [&](const Outline& outline, double w = 0) {
        std::vector<Vec3> points;
        points.reserve(outline.size());
        for (const Point2& point : outline)
            points.push_back(p.frame.Map(point.x, point.y, w));
        return points;
    };
    auto slot = [&](std::int32_t s, std::int32_t cell) {
        StoreInt32(m_model.Cell(std::int64_t{v.Base()} + s), cell);
    };
    if (RoleOf(g) != Role::Opening) {
        slot(0, WriteBlock(mapped(p.outline)));
        return !m_full;
    }
    // A window or door: its own rectangle, set back into the wall, then its
    // overhang above it and its fins at its sides, standing out of the wall.
    const Keys& k = m_keys[std::size_t(g)];
    const Point2 low = p.outline[0], high = p.outline[2];
    double width = high.x - low.x, height = high.y - low.y;
    slot(0, WriteBlock(mapped(p.outline, -v.Number(k.setback).value_or(0))));
    auto standing = [&](Point2 a, Point2 b, double depth) {
        return std::vector<Vec3>{p.frame.Map(a.x, a.y, 0), p.frame.Map(a.x, a.y, depth),
                                 p.frame.Map(b.x, b.y, depth), p.frame.Map(b.x, b.y, 0)};
    };
    if (double depth = v.Number(k.overhangDepth).value_or(0); depth > 0) {
        double span = v.Number(k.overhangWidth).value_or(0);
        if (span <= 0)
            span = width;
        double above = high.y + v.Number(k.overhangAbove).value_or(0);
        double left = low.x + (width - span) / 2;
        slot(2, WriteBlock(standing({left, above}, {left + span, above}, depth)));
    }
    if (double depth = v.Number(k.leftFin).value_or(0); depth > 0)
        slot(3, WriteBlock(standing({low.x, low.y}, {low.x, low.y + height}, depth)));
    if (double depth = v.Number(k.rightFin).value_or(0); depth > 0)
        slot(4, WriteBlock(standing({high.x, high.y}, {high.x, high.y - height}, depth)));
    return !m_full;
}

bool GeometryBuilder::WriteConstruction(std::int32_t r, int g)
{
    ComponentValues v(m_model, g, r);
    auto key = [&](int c, std::string_view name) { return KeywordIndex(m_model, c, name); };
    constexpr std::int32_t ByUValue = 2;
    constexpr std::int32_t ByResistance = 2;
    bool metric = LoadInt32(m_model.View().base + m_model.GetLayout().unitFlags) == 1;
    std::optional<construction::Response> response;
    if (v.SymbolValue(key(g, "TYPE"), 1) == ByUValue) {
        auto u = v.Number(key(g, "U-VALUE"));
        if (!u || *u <= 0) {
            Report(r, "no response: it has no U-value");
            return false;
        }
        response = construction::Response{*u, 0, {*u}};
    } else {
        ComponentValues layers(m_model, m_layers, m_symbols.Of(v.Symbol(key(g, "LAYERS"))));
        if (!layers.Valid()) {
            Report(r, "no response: its LAYERS names no layers");
            return false;
        }
        auto materials = layers.List(key(m_layers, "MATERIAL"));
        auto thicknesses = layers.List(key(m_layers, "THICKNESS"));
        // Thicknesses are in millimetres or inches; specific heats in kJ or Btu.
        double toLength = metric ? 0.001 : 1.0 / 12.0;
        double toSpecificHeat = metric ? 1000.0 : 1.0;
        std::vector<construction::Layer> list;
        for (std::size_t i = 0; i < materials.size(); ++i) {
            ComponentValues m(m_model, m_material, materials[i] ? m_symbols.Of(*materials[i]) : 0);
            if (!m.Valid()) {
                Report(r, "no response: layer " + std::to_string(i + 1) + " names no material");
                return false;
            }
            construction::Layer layer;
            if (m.SymbolValue(key(m_material, "TYPE"), 1) == ByResistance) {
                layer.resistance = m.Number(key(m_material, "RESISTANCE")).value_or(-1);
            } else {
                std::optional<float> thickness;
                if (i < thicknesses.size() && thicknesses[i] && std::bit_cast<float>(*thicknesses[i]) > 0)
                    thickness = std::bit_cast<float>(*thicknesses[i]);
                if (!thickness)
                    thickness = m.Number(key(m_material, "THICKNESS"));
                auto k = m.Number(key(m_material, "CONDUCTIVITY"));
                auto density = m.Number(key(m_material, "DENSITY"));
                auto specificHeat = m.Number(key(m_material, "SPECIFIC-HEAT"));
                if (!thickness || !k || *thickness <= 0 || *k <= 0) {
                    Report(r, "no response: layer " + std::to_string(i + 1) +
                                  " has no thickness or conductivity");
                    return false;
                }
                layer.thickness = *thickness * toLength;
                layer.conductivity = *k;
                layer.heatCapacity = density.value_or(0) * specificHeat.value_or(0) * toSpecificHeat;
                layer.resistance = layer.thickness / layer.conductivity;
            }
            list.push_back(layer);
        }
        response = construction::ComputeResponse(list, metric ? 3600.0 : 1.0);
        if (!response) {
            Report(r, "no response: its layers have no resistance");
            return false;
        }
    }
    std::vector<std::int32_t> cells{std::bit_cast<std::int32_t>(static_cast<float>(response->uValue)),
                                    static_cast<std::int32_t>(response->values.size()),
                                    std::bit_cast<std::int32_t>(static_cast<float>(response->commonRatio))};
    for (double value : response->values)
        cells.push_back(std::bit_cast<std::int32_t>(static_cast<float>(value)));
    StoreInt32(m_model.Cell(v.Base()), WriteCells(cells));
    return !m_full;
}

std::int32_t GeometryBuilder::RecalculateAll()
{
    m_model.m_geometryNext = m_model.GetLayout().geometryFirstCell;
    m_model.m_geometryErrors.clear();
    const int placed[] = {m_floor,  m_space, m_walls[0],      m_walls[1],   m_walls[2],
                          m_window, m_door,  m_buildingShade, m_fixedShade, m_construction};
    // Parents before children, so that each placement is computed once.
    for (int g : placed) {
        if (g <= 0)
            continue;
        std::int32_t first = m_model.GetLayout().Command(g).firstReference;
        for (std::int32_t r = first; r < first + LiveCount(g); ++r)
            Write(r, g);
    }
    if (m_full)
        Report(0, "no room is left for geometry");
    return m_failures;
}

std::int32_t GeometryBuilder::RecalculateOne(int command, std::int32_t reference)
{
    int g = GoverningCommandOf(m_model, command);
    Role role = RoleOf(g);
    if (role == Role::None)
        return 0;
    if (CommandOfReference(reference) != g || role == Role::Source)
        return RecalculateAll();
    m_model.m_geometryErrors.clear();
    // The component and everything that stands on it, level by level.
    std::vector<std::int32_t> chosen{reference};
    std::unordered_set<std::int32_t> standing{reference};
    for (int child : {m_space, m_walls[0], m_walls[1], m_walls[2], m_window, m_door}) {
        if (child <= 0)
            continue;
        std::int32_t first = m_model.GetLayout().Command(child).firstReference;
        for (std::int32_t r = first; r < first + LiveCount(child); ++r)
            if (standing.count(m_model.Reference(r).Parent()) != 0) {
                chosen.push_back(r);
                standing.insert(r);
            }
    }
    for (std::int32_t r : chosen)
        Write(r, CommandOfReference(r));
    if (m_full) {
        // The region holds every block written since the last whole
        // recalculation: a whole one writes them afresh from its start.
        GeometryBuilder again(m_model);
        return again.RecalculateAll();
    }
    return m_failures;
}

std::int32_t Model::RecalculateGeometry()
{
    ProcessorBlock b = Block();
    GeometryBuilder builder(*this);
    std::int32_t reference = b.Int32(block::SubReference);
    return reference > 0 ? builder.RecalculateOne(b.Int32(block::SubCommandIndex), reference)
                         : builder.RecalculateAll();
}

} // namespace qenvyn
