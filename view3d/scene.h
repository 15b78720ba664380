// PRISMA's one scene: the collections built from the model or the plan
// tree, the colour table, the display switches, the highlight, the
// bounding box and the camera.
#pragma once

#include "c3d/c3d.h"
#include "prisma/prisma.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace prisma {

inline constexpr int GroupCount = 23;
inline constexpr int CategoryCount = 18; // GeometryKind 0..17
inline constexpr int ColourEntryCount = 36;
inline constexpr int HighlightColourOffset = 18;
inline constexpr int DisplayFlagCount = 11;
inline constexpr int MaxPolygonVertices = 30;
inline constexpr std::size_t HitBufferSize = 262; // a record header and 60 points

// GeometryKind, the polygon classes PRISMA calls categories.
enum Category : int {
    Floor = 0,
    Space,
    BldgShade,
    FixedShade,
    ExtWall,
    IntWall,
    UndWall,
    Roof,
    Ceiling,
    ExtFloor,
    IntFloor,
    UndFloor,
    Window,
    Door,
    WinOverhang,
    WinFin,
    DoorOverhang,
    DoorFin
};

// The facets' references of one group, in facet order.
struct ReferenceTable {
    std::unique_ptr<LONG[]> entries;
    int size = 0;
};

// What a building's scene was built from: the model at a change count, the
// highlight, the display switches and the colours. A scene shows the model
// as it is while all of them still hold.
struct SceneSource {
    std::uint64_t modelChanges = 0;
    LONG highlightedReference = -1;
    std::array<SHORT, DisplayFlagCount> displayFlags{};
    std::array<std::array<SHORT, 6>, ColourEntryCount> colours{};
    bool operator==(const SceneSource&) const = default;
};

// The collections of a building's scene and what they came from, set aside
// when its view closed so that the next view of the same model takes them up
// instead of building them again.
struct KeptScene {
    std::byte* mainCollection = nullptr;
    std::byte* outlineCollection = nullptr;
    std::unique_ptr<ReferenceTable[]> groupReferences;
    SHORT groupCount = 0;
    LONG highlightCategory = -1;
    SceneSource source;
    C3DPoint builtMaximum, builtMinimum;
};

struct Scene {
    std::byte* mainCollection = nullptr;
    std::byte* outlineCollection = nullptr;
    std::unique_ptr<ReferenceTable[]> groupReferences; // GroupCount entries
    SHORT groupCount = 0;
    std::array<std::array<SHORT, 6>, ColourEntryCount> colours{}; // ThreeDColorEntry
    std::array<SHORT, DisplayFlagCount> displayFlags{};           // ThreeDDisplayFlags
    LONG highlightedReference = -1;
    LONG highlightCategory = -1;
    C3DPoint boxMaximum, boxMinimum;
    C3DPoint eye, target;
    Fixed zoom = 0, secondCameraValue = 0, north = 0;
    SHORT blackBackground = 1, renderMode = 0;
    void* lighting = nullptr;
    std::array<std::byte, c3d::PatchAttributesSize> patchAttributes{};
    // What the collections held were built from; empty when one of them came
    // from a plan tree, or the two from different sources. The bounds of
    // their points alone, which the bounding box takes in.
    std::optional<SceneSource> builtFrom;
    C3DPoint builtMaximum, builtMinimum;
    std::optional<KeptScene> kept;
};

Scene& TheScene();

// Closing the view: the scene is reset, but a building's scene whose
// collections were both built from the model is set aside for the next
// set-up, which takes it up when nothing it was built from has changed.
void CloseScene();

// The display switch that enables a category; -1 for Floor and Space.
int DisplaySwitchOf(int category);

// The categories, selections and polygons of the floor plan.
struct PlanSelection {
    int space = -1, wall = -1, opening = -1;
};
// Whether the floor-plan scene of `mode` (the active item's kind) shows the
// category, and with which selection.
bool FloorPlanShows(int category, int mode, bool showContents, PlanSelection chosen,
                    PlanSelection& selection);

void MakeFloorPlanPatch(C3DHandle group, int category, const PlanFloor* floor, PlanSelection selection,
                        int groupIndex, int colourOffset, bool outline);
void MakePatch(C3DHandle group, int category, int groupIndex, int colourOffset, bool outline);

// Whether a point lies inside a back-reference record's outline (crossings
// counted over its edges, odd inside).
bool IsPointInHitPolygon(int px, int py, const std::byte* record);

// The allocation failure message: "'new' Error".
void ReportAllocationFailure(const char* place, int number, long bytes);

} // namespace prisma
