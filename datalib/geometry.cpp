// Geometry for the views: the polygons the processor computed, handed out in
// place by class of polygon (GeometryKind) and running number, or by
// component and geometry slot. Nothing here computes geometry; it selects,
// checks and points.
#include "keyvant/keyvant.h"
#include "processor.h"
#include "tessaro/tessaro.h"

#include <array>
#include <cstdint>
#include <vector>

using namespace qenvyn;
using namespace tessaro;

namespace {

enum Comparison : SHORT { Equal = 0, Greater = 1, Less = 2, GreaterOrEqual = 3, LessOrEqual = 4 };

struct GeometrySource {
    LONG command = -1;
    LONG keyword = -1;
    LONG symbolComparand = 0;
    LONG numberComparand = 0;
    LONG slot = 0;
    SHORT comparison = Equal;
};

// The command and keyword indexes the kinds are made of, looked up through
// the keyword-definition reader until all nine commands are known.
struct GeometryNames {
    LONG floor = 0, space = 0, buildingShade = 0, fixedShade = 0;
    LONG exteriorWall = 0, interiorWall = 0, undergroundWall = 0;
    LONG exteriorSurfaceType = 0, interiorSurfaceType = 0, undergroundSurfaceType = 0;
    LONG window = 0, windowOverhang = 0, windowLeftFin = 0, windowRightFin = 0;
    LONG door = 0, doorOverhang = 0, doorLeftFin = 0, doorRightFin = 0;
    bool resolved = false;
};

GeometryNames& Names()
{
    static GeometryNames names;
    return names;
}

// One look-up; the kept indexes change only when it succeeds.
void LookUp(const char* commandName, const char* keywordName, LONG* command, LONG* keyword)
{
    VynInfo info;
    info.commandName = commandName;
    info.keywordName = keywordName;
    if (!GETVYNINFO(&info, 1))
        return;
    if (command)
        *command = info.command;
    if (keyword)
        *keyword = info.keyword;
}

void ResolveGeometryKeywords()
{
    GeometryNames& n = Names();
    LookUp("FLOOR", nullptr, &n.floor, nullptr);
    LookUp("SPACE", nullptr, &n.space, nullptr);
    LookUp("BUILDING-SHADE", nullptr, &n.buildingShade, nullptr);
    LookUp("FIXED-SHADE", nullptr, &n.fixedShade, nullptr);
    LookUp("EXTERIOR-WALL", "SURFACE-TYPE", &n.exteriorWall, &n.exteriorSurfaceType);
    LookUp("INTERIOR-WALL", "SURFACE-TYPE", &n.interiorWall, &n.interiorSurfaceType);
    LookUp("UNDERGROUND-WALL", "SURFACE-TYPE", &n.undergroundWall, &n.undergroundSurfaceType);
    LookUp("WINDOW", "OVERHANG-D", &n.window, &n.windowOverhang);
    LookUp("WINDOW", "LEFT-FIN-D", nullptr, &n.windowLeftFin);
    LookUp("WINDOW", "RIGHT-FIN-D", nullptr, &n.windowRightFin);
    LookUp("DOOR", "OVERHANG-D", &n.door, &n.doorOverhang);
    LookUp("DOOR", "LEFT-FIN-D", nullptr, &n.doorLeftFin);
    LookUp("DOOR", "RIGHT-FIN-D", nullptr, &n.doorRightFin);
    n.resolved = n.floor && n.space && n.buildingShade && n.fixedShade && n.exteriorWall && n.interiorWall &&
                 n.undergroundWall && n.window && n.door;
}

using Sources = std::array<GeometrySource, 3>;

// The sources of `kind`; false for a kind outside 0..17.
bool SetUpGeometrySources(SHORT kind, Sources& sources)
{
    if (!Names().resolved)
        ResolveGeometryKeywords();
    const GeometryNames& n = Names();
    sources = Sources{};
    auto all = [](LONG command, LONG slot = 0) { return GeometrySource{command, -1, 0, 0, slot, Equal}; };
    auto bySymbol = [](LONG command, LONG keyword, LONG value, Comparison comparison) {
        return GeometrySource{command, keyword, value, 0, 0, comparison};
    };
    auto positive = [](LONG command, LONG keyword, LONG slot) {
        return GeometrySource{command, keyword, 0, 0, slot, Greater};
    };
    switch (kind) {
    case 0:
        sources[0] = all(n.floor);
        break;
    case 1:
        sources[0] = all(n.space);
        break;
    case 2:
        sources[0] = all(n.buildingShade);
        break;
    case 3:
        sources[0] = all(n.fixedShade);
        break;
    case 4:
        sources[0] = bySymbol(n.exteriorWall, n.exteriorSurfaceType, 3, GreaterOrEqual);
        break;
    case 5:
        sources[0] = bySymbol(n.interiorWall, n.interiorSurfaceType, 3, GreaterOrEqual);
        break;
    case 6:
        sources[0] = bySymbol(n.undergroundWall, n.undergroundSurfaceType, 3, GreaterOrEqual);
        break;
    case 7:
        sources[0] = bySymbol(n.exteriorWall, n.exteriorSurfaceType, 1, Equal);
        break;
    case 8:
        sources[0] = bySymbol(n.interiorWall, n.interiorSurfaceType, 1, Equal);
        break;
    case 9:
        sources[0] = bySymbol(n.exteriorWall, n.exteriorSurfaceType, 2, Equal);
        break;
    case 10:
        sources[0] = bySymbol(n.interiorWall, n.interiorSurfaceType, 2, Equal);
        break;
    case 11:
        sources[0] = bySymbol(n.undergroundWall, n.undergroundSurfaceType, 2, Equal);
        break;
    case 12:
        sources = {all(n.window, 0), all(n.window, 1), GeometrySource{}};
        break;
    case 13:
        sources = {all(n.door, 0), all(n.door, 1), GeometrySource{}};
        break;
    case 14:
        sources[0] = positive(n.window, n.windowOverhang, 2);
        break;
    case 15:
        sources = {positive(n.window, n.windowLeftFin, 3), positive(n.window, n.windowRightFin, 4),
                   GeometrySource{}};
        break;
    case 16:
        sources[0] = positive(n.door, n.doorOverhang, 2);
        break;
    case 17:
        sources = {positive(n.door, n.doorLeftFin, 3), positive(n.door, n.doorRightFin, 4), GeometrySource{}};
        break;
    default:
        return false;
    }
    return true;
}

template <typename T> bool Compare(T value, T comparand, SHORT comparison)
{
    switch (comparison) {
    case Equal:
        return value == comparand;
    case Greater:
        return value > comparand;
    case Less:
        return value < comparand;
    case GreaterOrEqual:
        return value >= comparand;
    case LessOrEqual:
        return value <= comparand;
    default:
        return false;
    }
}

bool PassesFilter(const GeometrySource& source, LONG r)
{
    if (source.keyword == -1)
        return true;
    KeywordRecord keyword = KeywordAt(source.keyword);
    if (!keyword)
        return false;
    std::int32_t data = keyword.DataType();
    if (IsTextDataType(data))
        return false;
    std::int32_t bits = 0;
    if (VYNRETRIEVEDATA(source.command, source.keyword, &bits, r, 0, -1, 0, 0, 0, 0, 0, 0, 2) == 0)
        return false;
    if (IsNumberDataType(data))
        return Compare(std::bit_cast<float>(bits), static_cast<float>(source.numberComparand),
                       source.comparison);
    auto value = static_cast<std::uint32_t>(VYNSYMBOLINDEXTOVALUE(bits));
    return Compare(value, static_cast<std::uint32_t>(source.symbolComparand), source.comparison);
}

// The cell of geometry slot `slot` of a component with storage base `base`,
// or null when the slot is not one of the five or lies outside the arena.
std::byte* GeometryCell(LONG base, LONG slot)
{
    if (base <= 0 || slot < 0 || slot >= GeometrySlots)
        return nullptr;
    return CellAt(std::int64_t{base} + slot);
}

// The block at cell `h`, when all of it lies in the processor's memory and
// no coordinate holds the required-value marker.
std::byte* ValidateGeometryBlock(std::int32_t h)
{
    Processor& p = TheProcessor();
    std::byte* at = h > 0 ? CellAt(h) : nullptr;
    if (!p.reservedValues || !at)
        return nullptr;
    std::int32_t n = LoadInt32(at);
    if (n <= 0)
        return at;
    // Every point must lie inside the arena before it is read.
    if (!CellAt(std::int64_t{h} + 3 * std::int64_t{n}))
        return nullptr;
    float required = LoadFloat(p.reservedValues);
    for (std::int32_t i = 0; i < 3 * n; ++i)
        if (LoadFloat(at + 4 + 4 * std::size_t(i)) == required)
            return nullptr;
    return at;
}

// The polygons of one kind in walk order: for each, the component and the
// source it came from, and the component in error at which the walk stopped
// (0 when it went to the end). A component is in the list whether or not it
// has a polygon; its polygon is looked up when it is asked for.
struct GeometryWalk {
    struct Polygon {
        LONG reference;
        LONG slot;
    };
    std::vector<Polygon> polygons;
    LONG stop = 0;
    bool walked = false;
};

constexpr SHORT GeometryKinds = 18;

// The walks of the kinds asked for since the model last changed: the views
// ask for a kind's count and then for each of its polygons in turn, and one
// walk serves them all, in one visit of a view and the next. The walks are
// forgotten when the model's change count moved since `changes` was taken.
struct KeptWalks {
    std::array<GeometryWalk, GeometryKinds> kinds;
    std::uint64_t changes = 0;
};

KeptWalks& TheKeptWalks()
{
    static KeptWalks kept;
    return kept;
}

// Walks the sources of `kind` component by component: a component in error
// stops the walk; one without a parent counts only for the floors and the
// shades.
void WalkGeometry(SHORT kind, GeometryWalk& walk)
{
    walk = GeometryWalk{};
    Sources sources;
    if (!HasModel() || !SetUpGeometrySources(kind, sources) || !Names().resolved)
        return;
    walk.walked = true;
    for (const GeometrySource& source : sources) {
        if (source.command <= 0 || walk.stop != 0)
            break;
        CommandRecord command = CommandAt(source.command);
        if (!command)
            continue;
        LONG first = command.FirstReference();
        LONG count = command.InstanceCount();
        if (first <= 0 || count <= 0)
            continue;
        for (LONG r = first; r < first + count; ++r) {
            ReferenceRecord reference = ReferenceAt(r);
            if (!reference)
                break;
            if (!PassesFilter(source, r))
                continue;
            LONG error = GETVYNREFERRORFLAG(r);
            if (error != 0 && error != reference::NewComponentFlag) {
                walk.stop = r;
                break;
            }
            if (reference.Parent() <= 0 && kind != 0 && kind != 2 && kind != 3)
                continue;
            walk.polygons.push_back({r, source.slot});
        }
    }
}

// The walk of `kind`, walked again when the model changed since it was
// walked; null for a kind outside 0..17.
const GeometryWalk* WalkOf(SHORT kind)
{
    if (kind < 0 || kind >= GeometryKinds)
        return nullptr;
    KeptWalks& kept = TheKeptWalks();
    if (kept.changes != ModelChanges()) {
        kept.kinds = {};
        kept.changes = ModelChanges();
    }
    GeometryWalk& walk = kept.kinds[static_cast<std::size_t>(kind)];
    if (!walk.walked)
        WalkGeometry(kind, walk);
    return &walk;
}

// Counts the polygons of `kind` (index -1 on entry) or finds the index-th
// one; *stop receives the component at which the walk stopped.
void* CollectGeometry(SHORT kind, SHORT& index, LONG* stopOut)
{
    const GeometryWalk* walk = WalkOf(kind);
    LONG stop = walk ? walk->stop : 0;
    void* result = nullptr;
    if (index == -1) {
        index = static_cast<SHORT>(walk ? walk->polygons.size() : 0);
    } else if (walk && index >= 0 && static_cast<std::size_t>(index) < walk->polygons.size()) {
        const GeometryWalk::Polygon& polygon = walk->polygons[static_cast<std::size_t>(index)];
        LONG base = ReferenceAt(polygon.reference).StorageBase();
        // A component without storage is counted but holds no polygon, and
        // the walk went on past it.
        if (base > 0) {
            std::byte* cell = GeometryCell(base, polygon.slot);
            std::int32_t h = cell ? LoadInt32(cell) : 0;
            if (h > 0)
                result = ValidateGeometryBlock(h);
            stop = polygon.reference;
        }
    }
    if (stopOut)
        *stopOut = stop;
    return result;
}

} // namespace

std::uint64_t tessaro::GeometryFingerprint()
{
    // FNV-1a over 32-bit words.
    std::uint64_t fingerprint = 0xcbf29ce484222325;
    auto mix = [&](std::int32_t word) {
        fingerprint = (fingerprint ^ static_cast<std::uint32_t>(word)) * 0x100000001b3;
    };
    for (SHORT kind = 0; kind < GeometryKinds; ++kind) {
        const GeometryWalk* walk = WalkOf(kind);
        mix(walk->stop);
        mix(static_cast<std::int32_t>(walk->polygons.size()));
        for (const GeometryWalk::Polygon& polygon : walk->polygons) {
            ReferenceRecord reference = ReferenceAt(polygon.reference);
            mix(polygon.reference);
            mix(polygon.slot);
            mix(reference ? reference.Parent() : 0);
            const std::byte* cell = reference ? GeometryCell(reference.StorageBase(), polygon.slot) : nullptr;
            const std::int32_t h = cell ? LoadInt32(cell) : 0;
            const std::byte* block = h > 0 ? ValidateGeometryBlock(h) : nullptr;
            const std::int32_t points = block ? LoadInt32(block) : 0;
            mix(points);
            for (std::int32_t i = 0; i < 3 * points; ++i)
                mix(LoadInt32(block + 4 + 4 * std::size_t(i)));
        }
    }
    return fingerprint;
}

SHORT TESSARO_GETNUMOBJECTS(SHORT kind)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        MakeGeometryCurrent();
        SHORT index = -1;
        CollectGeometry(kind, index, nullptr);
        return index;
    });
}

void* TESSARO_GETGEOMETRY(SHORT kind, SHORT index, LONG* reference)
{
    return win::CallExport(ModuleName, __func__, static_cast<void*>(nullptr), [&] {
        MakeGeometryCurrent();
        // Index -1 selects counting, which hands out no polygon.
        SHORT copy = index;
        return CollectGeometry(kind, copy, reference);
    });
}

LONG TESSARO_GETGEOMETRYPTRBYREFIDX(SHORT kind, LONG referenceIndex, LONG slot)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        MakeGeometryCurrent();
        Sources sources;
        if (!HasModel() || referenceIndex <= 0 || !SetUpGeometrySources(kind, sources) || !Names().resolved)
            return LONG{0};
        // The reference must lie in the model's reference space and the slot
        // among the five geometry slots; anything else reads nothing.
        ReferenceRecord reference = ReferenceAt(referenceIndex + 1);
        if (!reference)
            return LONG{0};
        std::byte* cell = GeometryCell(reference.StorageBase(), slot);
        return cell ? LoadInt32(cell) : LONG{0};
    });
}

void* TESSARO_GETGEOMETRYBYREFIDX(SHORT kind, LONG referenceIndex, LONG slot)
{
    return win::CallExport(ModuleName, __func__, static_cast<void*>(nullptr), [&]() -> void* {
        LONG h = TESSARO_GETGEOMETRYPTRBYREFIDX(kind, referenceIndex, slot);
        return h > 0 ? ValidateGeometryBlock(h) : nullptr;
    });
}
