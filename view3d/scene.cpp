// Setting the scene up: the tables, the switches, the highlight, and the
// collections built from TESSARO's geometry or from the plan tree.
#include "scene.h"

#include "tessaro/tessaro.h"
#include "win/user.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace prisma {

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

int DisplaySwitchOf(int category)
{
    static constexpr int switches[CategoryCount] = {-1, -1, 0, 0, 1, 2, 3, 4, 5, 6, 6, 6, 7, 8, 9, 9, 10, 10};
    return category >= 0 && category < CategoryCount ? switches[category] : -1;
}

void ReportAllocationFailure(const char* place, int number, long bytes)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s%d, %ld bytes", place, number, bytes);
    MessageBox(nullptr, text, "'new' Error", MB_ICONSTOP | MB_OK);
}

namespace {

// A vertex of a GeometryBlock as a scene point. TESSARO's geometry has x
// and y in plan and z up; the scene has y up, so the model's (x, y, z) is
// the scene's (x, z, y). This is the one place the axes are exchanged.
C3DPoint ScenePoint(const std::byte* vertex)
{
    float x, y, z;
    std::memcpy(&x, vertex, 4);
    std::memcpy(&y, vertex + 4, 4);
    std::memcpy(&z, vertex + 8, 4);
    C3DPoint point;
    _SETPT3D(&point, c3d::ToFixed(static_cast<double>(x)), c3d::ToFixed(static_cast<double>(z)),
             c3d::ToFixed(static_cast<double>(y)));
    return point;
}

void WidenBox(C3DPoint& minimum, C3DPoint& maximum, const C3DPoint& point)
{
    minimum.x = std::min(minimum.x, point.x);
    minimum.y = std::min(minimum.y, point.y);
    minimum.z = std::min(minimum.z, point.z);
    maximum.x = std::max(maximum.x, point.x);
    maximum.y = std::max(maximum.y, point.y);
    maximum.z = std::max(maximum.z, point.z);
}

// The bounding box, and the bounds of the points of the collections held,
// take in the point.
void Widen(const C3DPoint& point)
{
    Scene& scene = TheScene();
    WidenBox(scene.boxMinimum, scene.boxMaximum, point);
    WidenBox(scene.builtMinimum, scene.builtMaximum, point);
}

// What a building's scene built now would be built from.
SceneSource CurrentSource()
{
    const Scene& scene = TheScene();
    return {tessaro::internal::TessaroModelChanges(), scene.highlightedReference, scene.displayFlags,
            scene.colours};
}

// Before a set-up builds what is missing: collections begun afresh record
// their source (none for a plan tree's) and bounds; collections added to
// others of another source are not kept for a later view.
void BeginBuild(const std::optional<SceneSource>& source)
{
    Scene& scene = TheScene();
    if (!scene.mainCollection && !scene.outlineCollection) {
        scene.builtFrom = source;
        _SETPT3D(&scene.builtMaximum, -16384 * FixedOne, -16384 * FixedOne, -16384 * FixedOne);
        _SETPT3D(&scene.builtMinimum, 16384 * FixedOne, 16384 * FixedOne, 16384 * FixedOne);
    } else if (scene.builtFrom != source) {
        scene.builtFrom.reset();
    }
}

void DiscardKeptScene()
{
    Scene& scene = TheScene();
    if (!scene.kept)
        return;
    _DISPOSECOLLECTION(scene.kept->mainCollection);
    _DISPOSECOLLECTION(scene.kept->outlineCollection);
    scene.kept.reset();
}

// The scene set aside by the last view, taken up when nothing is held and
// it was built from what a build now would use: the collections, the
// references of their facets, and their bounds, which the bounding box takes
// in as a build would. Discarded otherwise; false when not taken up.
bool TakeUpKeptScene()
{
    Scene& scene = TheScene();
    if (!scene.kept || scene.mainCollection || scene.outlineCollection)
        return false;
    if (scene.kept->source != CurrentSource()) {
        DiscardKeptScene();
        return false;
    }
    KeptScene& kept = *scene.kept;
    scene.mainCollection = kept.mainCollection;
    scene.outlineCollection = kept.outlineCollection;
    scene.groupReferences = std::move(kept.groupReferences);
    scene.groupCount = kept.groupCount;
    scene.highlightCategory = kept.highlightCategory;
    scene.builtFrom = kept.source;
    scene.builtMaximum = kept.builtMaximum;
    scene.builtMinimum = kept.builtMinimum;
    scene.kept.reset();
    // Collections without a point leave the box as it is.
    if (scene.builtMinimum.x <= scene.builtMaximum.x) {
        WidenBox(scene.boxMinimum, scene.boxMaximum, scene.builtMinimum);
        WidenBox(scene.boxMinimum, scene.boxMaximum, scene.builtMaximum);
    }
    // Picking finds the facets of the next drawing, as after a build.
    _SETBACKREFERENCES(1);
    return true;
}

// Whether an object goes into the patch, under the highlight rule: the
// highlighted component leaves its category's patch (and marks the
// category) and is the only one in the highlight patch; the outline takes
// everything.
bool TakeObject(LONG reference, int category, int colourOffset, bool outline)
{
    Scene& scene = TheScene();
    bool highlighted = reference == scene.highlightedReference;
    if (highlighted && colourOffset == 0 && !outline) {
        scene.highlightCategory = category;
        return false;
    }
    return (!highlighted && colourOffset == 0) || (highlighted && colourOffset > 0) || outline;
}

// The arrays of one category's patch while it is built.
class PatchBuilder {
public:
    PatchBuilder(const char* place, int objects, int groupIndex, bool outline) : m_objects(objects)
    {
        m_facets.reset(new (std::nothrow) std::byte[std::size_t(objects) * c3d::FacetRecordSize]);
        if (!m_facets)
            ReportAllocationFailure(place, 1, long(objects) * long(c3d::FacetRecordSize));
        m_points.reset(new (std::nothrow) C3DPoint[std::size_t(objects) * MaxPolygonVertices]);
        if (!m_points)
            ReportAllocationFailure(place, 2, long(objects) * MaxPolygonVertices * long(sizeof(C3DPoint)));
        Scene& scene = TheScene();
        if (!outline && Ready()) {
            auto* entries = new (std::nothrow) LONG[std::size_t(objects)];
            if (!entries)
                ReportAllocationFailure(place, 3, long(objects) * 4);
            else if (scene.groupReferences && groupIndex >= 0 && groupIndex < GroupCount) {
                m_table = &scene.groupReferences[groupIndex];
                m_table->entries.reset(entries);
                m_table->size = objects;
            } else {
                delete[] entries; // no table array to keep it in
            }
        }
    }

    bool Ready() const { return m_facets && m_points; }

    // AddFacet: the polygon as the next facet, its reference recorded.
    void Add(const void* block, LONG reference)
    {
        if (!block || m_facetCount >= m_objects)
            return;
        const auto* at = static_cast<const std::byte*>(block);
        std::int32_t count = c3d::LoadInt32(at);
        // Point indexes are int16: a patch holds at most 32767 points.
        if (count < 1 || count > MaxPolygonVertices || m_pointCount + count > 32767)
            return;
        SHORT vertices[MaxPolygonVertices];
        for (int i = 0; i < count; ++i) {
            C3DPoint point = ScenePoint(at + 4 + 12 * std::size_t(i));
            m_points[std::size_t(m_pointCount)] = point;
            vertices[i] = static_cast<SHORT>(m_pointCount++);
            Widen(point);
        }
        std::byte* facet = m_facets.get() + std::size_t(m_facetCount) * c3d::FacetRecordSize;
        if (!_MAKEPOLYFACET(facet, static_cast<SHORT>(count), vertices, m_points.get()))
            return;
        if (m_table)
            m_table->entries[std::size_t(m_facetCount)] = reference;
        ++m_facetCount;
    }

    // The category's colours into the patch attributes, and the patch into
    // the group; C3D keeps copies of the arrays.
    void Finish(C3DHandle group, int category, int colourOffset)
    {
        Scene& scene = TheScene();
        const auto& colour = scene.colours[std::size_t(category + colourOffset)];
        for (int i = 0; i < 3; ++i) {
            c3d::StoreInt16(scene.patchAttributes.data() + c3d::attributes::Fill + 2 * i,
                            colour[std::size_t(i)]);
            c3d::StoreInt16(scene.patchAttributes.data() + c3d::attributes::Frame + 2 * i,
                            colour[std::size_t(i + 3)]);
        }
        _NEWPATCH(group, 0, static_cast<SHORT>(m_pointCount), m_points.get(),
                  static_cast<SHORT>(m_facetCount), m_facets.get(), scene.patchAttributes.data(),
                  _GETMATRIX(1));
    }

private:
    int m_objects;
    std::unique_ptr<std::byte[]> m_facets;
    std::unique_ptr<C3DPoint[]> m_points;
    ReferenceTable* m_table = nullptr;
    int m_pointCount = 0;
    int m_facetCount = 0;
};

void StoreGroup(std::byte* collection, int index, C3DHandle group)
{
    c3d::StoreInt32(collection + c3d::CollectionGroups + 4 * std::size_t(index),
                    static_cast<std::int32_t>(group));
}

// The centre of the bounding box's base; the target moves there, and the
// eye with it when asked.
void CentreOnBox(bool moveEye)
{
    Scene& scene = TheScene();
    C3DPoint size, half, centre, shift;
    _SUBPT3D(&scene.boxMaximum, &scene.boxMinimum, &size);
    _SETPT3D(&half, _FIX_DIV(size.x, 2 * FixedOne), 0, _FIX_DIV(size.z, 2 * FixedOne));
    _ADDPT3D(&scene.boxMinimum, &half, &centre);
    if (moveEye) {
        _SUBPT3D(&centre, &scene.target, &shift);
        _ADDPT3D(&scene.eye, &shift, &scene.eye);
    }
    _SETPT3D(&scene.target, centre.x, centre.y, centre.z);
}

// The main collection's 23 groups: per category its group, the highlighted
// component's group right after its category, empty groups to the end.
// `build` makes one category's patch.
template <typename Build> void MakeMainCollection(const char* place, Build build)
{
    Scene& scene = TheScene();
    scene.mainCollection = _NEWCOLLECTION(GroupCount);
    if (!scene.mainCollection)
        return;
    scene.groupReferences.reset(new (std::nothrow) ReferenceTable[GroupCount]);
    if (!scene.groupReferences)
        ReportAllocationFailure(place, 1, GroupCount * 4);
    scene.groupCount = GroupCount;
    _SETBACKREFERENCES(1);
    scene.highlightCategory = -1;
    int g = 0;
    for (int c = 0; c < CategoryCount; ++c, ++g) {
        C3DHandle group = _NEWGROUP(1);
        StoreGroup(scene.mainCollection, g, group);
        build(group, c, g, 0);
        if (scene.highlightCategory == c) {
            ++g;
            C3DHandle highlight = _NEWGROUP(1);
            StoreGroup(scene.mainCollection, g, highlight);
            build(highlight, c, g, HighlightColourOffset);
        }
    }
    for (; g < GroupCount; ++g)
        StoreGroup(scene.mainCollection, g, _NEWGROUP(1));
}

// The outline collection: one group, its outer walls drawn by `build`.
template <typename Build> void MakeOutlineCollection(Build build)
{
    Scene& scene = TheScene();
    scene.outlineCollection = _NEWCOLLECTION(1);
    if (!scene.outlineCollection)
        return;
    C3DHandle group = _NEWGROUP(1);
    StoreGroup(scene.outlineCollection, 0, group);
    build(group);
}

const PlanSpace* SpaceAt(const PlanFloor* floor, int i)
{
    return &floor->spaces[i];
}

// The chosen item of `count`, or all of them for -1; an index outside the
// list chooses nothing.
template <typename Visit> void ForChosen(int count, int chosen, Visit visit)
{
    if (chosen == -1) {
        for (int i = 0; i < count; ++i)
            visit(i);
    } else if (chosen >= 0 && chosen < count) {
        visit(chosen);
    }
}

bool WallMatches(int category, const PlanWall& wall)
{
    // Exposure and surface type of categories ExtWall to UndFloor.
    static constexpr int pairs[8][2] = {{0, 5}, {1, 5}, {2, 5}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
    const int* pair = pairs[category - ExtWall];
    if (wall.kind != pair[0])
        return false;
    if (pair[1] == 5)
        return wall.surfaceType == 5 || wall.surfaceType > 2;
    return wall.surfaceType == pair[1];
}

bool SlotExists(int kind, LONG entry, int slot)
{
    return TESSARO_GETGEOMETRYPTRBYREFIDX(SHORT(kind), entry, slot) > 0;
}

} // namespace

void CloseScene()
{
    Scene& scene = TheScene();
    std::optional<KeptScene> kept;
    if (scene.mainCollection && scene.outlineCollection && scene.builtFrom) {
        kept.emplace();
        kept->mainCollection = std::exchange(scene.mainCollection, nullptr);
        kept->outlineCollection = std::exchange(scene.outlineCollection, nullptr);
        kept->groupReferences = std::move(scene.groupReferences);
        kept->groupCount = scene.groupCount;
        kept->highlightCategory = scene.highlightCategory;
        kept->source = *scene.builtFrom;
        kept->builtMaximum = scene.builtMaximum;
        kept->builtMinimum = scene.builtMinimum;
    }
    THREEDRESETDATA();
    scene.kept = std::move(kept);
}

bool FloorPlanShows(int c, int m, bool C, PlanSelection chosen, PlanSelection& selection)
{
    auto in = [&](std::initializer_list<int> modes) {
        for (int mode : modes)
            if (m == mode)
                return true;
        return false;
    };
    selection = {chosen.space, -1, -1};
    // The walls of one exposure: with the contents of a floor or space, or
    // as the active item's own kind, with the chosen wall.
    auto walls = [&](int kind) {
        selection.wall = m == kind ? chosen.wall : -1;
        return (in({0, 1}) && C) || m == kind;
    };
    switch (c) {
    case Space:
        return (m == 0 && C) || m == 1;
    case ExtWall:
    case Roof:
    case ExtFloor:
        return walls(4);
    case IntWall:
    case Ceiling:
    case IntFloor:
        return walls(5);
    case UndWall:
    case UndFloor:
        return walls(6);
    case Window:
    case WinOverhang:
    case WinFin:
        selection.wall = in({4, 5, 12}) ? chosen.wall : -1;
        selection.opening = m == 12 ? chosen.opening : -1;
        return (in({0, 1, 4, 5}) && C) || m == 12;
    case Door:
    case DoorOverhang:
    case DoorFin:
        selection.wall = in({4, 13}) ? chosen.wall : -1;
        selection.opening = m == 13 ? chosen.opening : -1;
        return (in({0, 1, 4}) && C) || m == 13;
    default:
        return false;
    }
}

void MakePatch(C3DHandle group, int category, int groupIndex, int colourOffset, bool outline)
{
    int n = TESSARO_GETNUMOBJECTS(static_cast<SHORT>(category));
    if (n <= 0)
        return;
    PatchBuilder builder("MakePatch() - ", n, groupIndex, outline);
    if (!builder.Ready())
        return;
    for (int i = 0; i < n; ++i) {
        LONG reference = 0;
        void* polygon = TESSARO_GETGEOMETRY(static_cast<SHORT>(category), static_cast<SHORT>(i), &reference);
        if (TakeObject(reference, category, colourOffset, outline))
            builder.Add(polygon, reference);
    }
    builder.Finish(group, category, colourOffset);
}

void MakeFloorPlanPatch(C3DHandle group, int c, const PlanFloor* floor, PlanSelection selection,
                        int groupIndex, int colourOffset, bool outline)
{
    if (!floor || !floor->spaces)
        return;
    // Step 1: references - 1 into A and B.
    std::vector<LONG> A, B;
    const bool windows = c == Window || c == WinOverhang || c == WinFin;
    const bool doors = c == Door || c == DoorOverhang || c == DoorFin;
    const int openingKind = windows ? Window : Door;
    ForChosen(floor->spaceCount, selection.space, [&](int s) {
        const PlanSpace& space = *SpaceAt(floor, s);
        if (c == Space) {
            A.push_back(space.reference - 1);
            return;
        }
        if (!space.walls)
            return;
        ForChosen(space.wallCount, selection.wall, [&](int w) {
            const PlanWall& wall = space.walls[w];
            if (c >= ExtWall && c <= UndFloor) {
                if (WallMatches(c, wall))
                    A.push_back(wall.reference - 1);
                return;
            }
            const PlanOpening* openings = windows ? wall.windows : doors ? wall.doors : nullptr;
            int count = windows ? wall.windowCount : wall.doorCount;
            if (!openings)
                return;
            ForChosen(count, selection.opening, [&](int o) {
                LONG r = openings[o].reference - 1;
                if (c == Window || c == Door) {
                    A.push_back(r);
                    if (SlotExists(openingKind, r, 1))
                        B.push_back(r);
                } else if (c == WinOverhang || c == DoorOverhang) {
                    if (SlotExists(openingKind, r, 2))
                        A.push_back(r);
                } else {
                    if (SlotExists(openingKind, r, 3))
                        A.push_back(r);
                    if (SlotExists(openingKind, r, 4))
                        B.push_back(r);
                }
            });
        });
    });
    // Step 2.
    std::size_t total = A.size() + B.size();
    if (total == 0)
        return;
    int n = total > 32767 ? 32767 : static_cast<int>(total);
    PatchBuilder builder("MakeFloorPlanPatch() - ", n, groupIndex, outline);
    if (!builder.Ready())
        return;
    // Step 3: A first, then B.
    const int kind = c == WinOverhang || c == WinFin ? Window : c == DoorOverhang || c == DoorFin ? Door : c;
    auto slotOf = [&](bool inB) {
        if (c == WinOverhang || c == DoorOverhang)
            return 2;
        if (c == WinFin || c == DoorFin)
            return inB ? 4 : 3;
        if (c == Window || c == Door)
            return inB ? 1 : 0;
        return 0;
    };
    for (std::size_t i = 0; i < total && i < std::size_t(n); ++i) {
        bool inB = i >= A.size();
        LONG entry = inB ? B[i - A.size()] : A[i];
        void* polygon = TESSARO_GETGEOMETRYBYREFIDX(static_cast<SHORT>(kind), entry, slotOf(inB));
        if (TakeObject(entry + 1, c, colourOffset, outline))
            builder.Add(polygon, entry + 1);
    }
    builder.Finish(group, c, colourOffset);
}

} // namespace prisma

using namespace prisma;

MODULE_EXPORT SHORT THREEDINIT()
{
    return win::CallExport("PRISMA", __func__, SHORT(0), [] {
        Scene& scene = TheScene();
        _SETPT3D(&scene.boxMaximum, -16384 * FixedOne, -16384 * FixedOne, -16384 * FixedOne);
        _SETPT3D(&scene.boxMinimum, 16384 * FixedOne, 16384 * FixedOne, 16384 * FixedOne);
        scene.eye = scene.target = C3DPoint{};
        scene.zoom = scene.secondCameraValue = scene.north = 0;
        scene.blackBackground = 1;
        scene.renderMode = 0;

        std::byte* a = scene.patchAttributes.data();
        std::memset(a, 0, c3d::PatchAttributesSize);
        for (int i = 0; i < 3; ++i) {
            c3d::StoreInt16(a + 2 * i, -1);
            c3d::StoreInt16(a + 12 + 2 * i, 32767);
        }
        c3d::StoreInt32(a + 6, FixedOne / 2);
        c3d::StoreInt16(a + 10, 20);
        std::uint16_t flags = static_cast<std::uint16_t>(c3d::LoadInt16(a + 18));
        flags = static_cast<std::uint16_t>((flags & ~(0x1 | 0x2 | 0x4 | 0x8 | 0x80)) | 0x10);
        c3d::StoreInt16(a + 18, static_cast<std::int16_t>(flags));
        c3d::StoreInt32(a + 20, FixedOne / 4);
        c3d::StoreInt32(a + 24, _FIXRATIO(1, 100));
        constexpr Fixed Six = 39322; // 0.6
        const Fixed values[6][4] = {{0, Six, FixedOne / 2, 0},
                                    {16 * FixedOne, Six, FixedOne / 2, FixedOne / 4},
                                    {0, 0, 180 * FixedOne, 360 * FixedOne},
                                    {0, Six, FixedOne / 2, 0},
                                    {0, 0, 0, 0},
                                    {0, 32 * FixedOne, 0, 0}};
        for (int i = 0; i < 6; ++i) {
            std::byte* sub = a + c3d::attributes::Surface + c3d::attributes::SurfaceSize * std::size_t(i);
            C3DPoint points[3];
            _SETPT3D(&points[0], 0, 0, 0);
            _SETPT3D(&points[1], FixedOne, FixedOne, FixedOne);
            _SETPT3D(&points[2], 0, 0, 0);
            for (int p = 0; p < 3; ++p)
                for (int k = 0; k < 3; ++k)
                    c3d::StoreInt32(sub + 16 * p + 4 * k, (&points[p].x)[k]);
            for (int k = 0; k < 4; ++k)
                c3d::StoreInt32(sub + 48 + 4 * k, values[i][k]);
        }
        _INIT3D(0);
        _SET3DINTERRUPT(0, nullptr);
        return SHORT(1);
    });
}

MODULE_EXPORT SHORT THREEDRESETDATA()
{
    return win::CallExport("PRISMA", __func__, SHORT(0), [] {
        Scene& scene = TheScene();
        _DISPOSECOLLECTION(scene.mainCollection);
        scene.mainCollection = nullptr;
        _PURGEBACKREFS();
        scene.groupReferences.reset();
        _DISPOSECOLLECTION(scene.outlineCollection);
        scene.outlineCollection = nullptr;
        scene.builtFrom.reset();
        DiscardKeptScene();
        return SHORT(1);
    });
}

MODULE_EXPORT SHORT THREEDSETCOLORS(SHORT entry, const LONG* values)
{
    // Entries outside the table, and a missing value array, are ignored.
    if (entry < 0 || entry >= ColourEntryCount || !values)
        return 1;
    auto& colour = TheScene().colours[std::size_t(entry)];
    for (int i = 0; i < 3; ++i)
        colour[std::size_t(i)] = static_cast<SHORT>(values[i] & 0xFFFF);
    if (entry < CategoryCount) {
        for (int i = 3; i < 6; ++i)
            colour[std::size_t(i)] = static_cast<SHORT>(values[i] & 0xFFFF);
    } else {
        colour[3] = -2;
        colour[4] = 0;
        colour[5] = 0;
    }
    return 1;
}

MODULE_EXPORT SHORT THREEDSETDISPLAYFLAGS(const SHORT* flags)
{
    if (flags)
        std::memcpy(TheScene().displayFlags.data(), flags, sizeof(SHORT) * DisplayFlagCount);
    return 1;
}

MODULE_EXPORT SHORT THREEDSETHILITE(LONG reference)
{
    TheScene().highlightedReference = reference;
    TheScene().highlightCategory = -1;
    return 1;
}

MODULE_EXPORT SHORT THREEDSETUPDATA()
{
    return win::CallExport("PRISMA", __func__, SHORT(0), [] {
        Scene& scene = TheScene();
        if (scene.mainCollection && scene.outlineCollection)
            return SHORT(1);
        if (TakeUpKeptScene()) {
            CentreOnBox(true);
            return SHORT(1);
        }
        DiscardKeptScene();
        BeginBuild(CurrentSource());
        bool built = false;
        if (!scene.mainCollection) {
            MakeMainCollection("ThreeDSetupData() - ", [&](C3DHandle group, int c, int g, int offset) {
                int flag = DisplaySwitchOf(c);
                if (flag >= 0 && scene.displayFlags[std::size_t(flag)])
                    MakePatch(group, c, g, offset, false);
            });
            built = true;
        }
        if (!scene.outlineCollection) {
            MakeOutlineCollection([](C3DHandle group) { MakePatch(group, ExtWall, 0, 0, true); });
            built = true;
        }
        if (built)
            CentreOnBox(true);
        return SHORT(1);
    });
}

MODULE_EXPORT SHORT THREEDSETUPFLOORPLANDATA(SHORT mode, SHORT space, SHORT wall, SHORT opening,
                                             SHORT showAll, SHORT showContents, const PlanFloor* floor)
{
    return win::CallExport("PRISMA", __func__, SHORT(0), [&] {
        Scene& scene = TheScene();
        const PlanSelection chosen{space, wall, opening};
        if (scene.mainCollection && scene.outlineCollection)
            return SHORT(1);
        BeginBuild(std::nullopt);
        bool built = false;
        if (!scene.mainCollection) {
            MakeMainCollection("ThreeDSetupFloorPlanData() - ",
                               [&](C3DHandle group, int c, int g, int offset) {
                                   PlanSelection selection;
                                   if (showAll)
                                       MakeFloorPlanPatch(group, c, floor, PlanSelection{}, g, offset, false);
                                   else if (FloorPlanShows(c, mode, showContents != 0, chosen, selection))
                                       MakeFloorPlanPatch(group, c, floor, selection, g, offset, false);
                               });
            built = true;
        }
        if (!scene.outlineCollection) {
            MakeOutlineCollection([&](C3DHandle group) {
                MakeFloorPlanPatch(group, ExtWall, floor, PlanSelection{}, 0, 0, true);
            });
            built = true;
        }
        if (built)
            CentreOnBox(false);
        return SHORT(1);
    });
}
