// The water-side plant around the active circulation loop, as the building
// view shows it in the plant states while the plant diagram is 17: the loop
// as a coloured rounded band, and the components attached to it as icon
// buttons on its four sides (the top row, the bottom row, the left and the
// right column), like components stacked into one button with their count.
// The schematic reads the model and changes only which components are
// active.
#pragma once

#include "classlib.h"

#include <cstdint>
#include <vector>

class CKAPElemListBox;

// The icon buttons take the ids 31650-31699, which the form view destroys
// with the schematic's controls: at most 50 buttons.
inline constexpr UINT PlantFirstButtonId = 31650;
inline constexpr UINT PlantLastButtonId = 31699;
inline constexpr int PlantMaxButtons = static_cast<int>(PlantLastButtonId - PlantFirstButtonId + 1);

// The plant diagram that is the schematic.
inline constexpr int16_t PlantSchematicDiagram = 17;

enum PlantSide : int { PlantTopRow = 0, PlantBottomRow = 1, PlantLeftColumn = 2, PlantRightColumn = 3 };
inline constexpr int PlantSides = 4;

// The icons before stacking that each side holds at most.
inline constexpr int PlantSideLimits[PlantSides] = {6, 6, 2, 2};

// One side's entries as parallel arrays, with their count and the sum of
// their icons' pixel widths.
struct PlantColumn {
    std::vector<int32_t> reference;
    std::vector<int16_t> command;
    std::vector<int16_t> plantType;
    std::vector<int16_t> icon;
    std::vector<int16_t> label;
    std::vector<int16_t> stack; // 1-based stack number, 0 none
    std::vector<int16_t> x;
    std::vector<int16_t> y;
    int count = 0;
    int totalWidth = 0;

    void Clear();
    void Append(int32_t reference, int16_t command, int16_t plantType);
    void RemoveAt(int i);
};

// The stacks of like components: per stack its members' first and last
// position in the member list, its command and its group.
struct PlantStackList {
    std::vector<int> first;
    std::vector<int> last;
    std::vector<int16_t> command;
    std::vector<int16_t> group;
    std::vector<int32_t> members;

    int Count() const { return static_cast<int>(first.size()); }
    void Clear();
};

// What the schematic's layout reads of the view: the full-screen width, the
// height left for the diagram, their factors (width / 800, height / 311) and
// the height of the labels' font.
struct PlantViewMetrics {
    int width = 800;
    int height = 311;
    double sx = 1.0;
    double sy = 1.0;
    int fontHeight = 16;
};
// The metrics of a view of that available height on this screen.
PlantViewMetrics PlantMetricsForHeight(int availableHeight);

// The layout values of one build, in pixels.
struct PlantLayout {
    double scale = 1.0;
    int slot = 0, half = 0, band = 0, defaultInset = 0;
    int topMargin = 0, bottomMargin = 0, leftMargin = 0, rightMargin = 0;
    int insetTop = 0, insetBottom = 0, insetLeft = 0, insetRight = 0;
    int spacing = 0, rowLeft = 0, rowRight = 0;
    int topRowY = 0, bottomRowY = 0;
    // The columns' y of one icon, and of the first two of more.
    int leftOneY = 0, leftTwoY[2] = {0, 0};
    int rightOneY = 0, rightTwoY[2] = {0, 0};
};
// The values for the metrics, with which sides hold entries.
PlantLayout ComputePlantLayout(const PlantViewMetrics& metrics, const bool (&filled)[PlantSides]);

// The icons' bitmap names and design sizes, the labels and the stack groups.
inline constexpr int PlantIconCount = 23;
struct PlantIconKey {
    const char* key;
    int16_t height;
    int16_t width;
};
extern const PlantIconKey PlantIconKeys[PlantIconCount];
inline constexpr int PlantLabelCount = 64;
extern const char* const PlantLabels[PlantLabelCount];
inline constexpr int PlantGroupCount = 16;
extern const char* const PlantGroupNames[PlantGroupCount];

// The commands the schematic knows, resolved once by name; 0 while the
// vocabulary lacks one. Nonzero when all of them resolved.
int16_t InitPlantIndices();

// The plant type of a component: its TYPE value for the commands with one,
// 0 for heat exchangers, pumps, systems, zones and meters, -1 for any other
// command, a reference not above 0 or an unreadable value.
int16_t GetPlantComponentType(int32_t command, int32_t reference);

// The per-command tables, by command index: the module state a button
// selects, the screen it activates, the two view codes it stores; 0, 0,
// -1, -1 for a command outside the table.
int16_t PlantStateOfCommand(int32_t command);
int16_t PlantTargetOfCommand(int32_t command);
int16_t PlantViewCodeA(int32_t command);
int16_t PlantViewCodeB(int32_t command);

// The build's steps, on the program's schematic state.
void CollectPlantComponents(int16_t loopType);
void AssignPlantIcons(int16_t loopType, double scale);
void StackPlantComponents();
void LayoutPlantColumns(const PlantLayout& layout, const PlantViewMetrics& metrics);

// Builds the schematic of the active loop on the view: collects, stacks and
// lays out its components and creates their buttons (ids from 31650). Nothing
// without a model, the vocabulary's commands or a readable loop type. The
// buttons made.
int BuildPlantSchematic(CWnd* view, const PlantViewMetrics& metrics);
// The band in the diagram rectangle and the buttons repainted.
void DrawPlantLoop(CDC* dc, const CRect& diagram, CWnd* view);
// 0 when the schematic no longer fits the model's active components (its
// loop is no longer the active one, or the module's active component serves
// other loops, one of which then becomes the active loop); 1 otherwise, also
// for a component on no loop.
int16_t SyncPlantComponent(CWnd* view);
// WM_FILLELEMLIST: the names of the stack's members, each with its reference
// as item data. Always 1.
LRESULT FillPlantElementList(WPARAM stack, LPARAM list);
// A choice in the element list of a stacked button (501 select, 502 activate).
void ChoosePlantElement(CWnd* view);

// The state the builds share, for the view and the tests.
struct PlantSchematicState {
    PlantColumn columns[PlantSides];
    PlantStackList stacks;
    PlantLayout layout;
    int16_t loopType = -1;
    int32_t loopReference = 0;
    HWND elementList = nullptr;
};
extern PlantSchematicState ThePlantSchematic;
