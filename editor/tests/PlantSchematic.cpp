// The water-side plant schematic: its layout values and row spacing at two
// screen sizes, and, on the plant fixture (editor/tests/projects/PLANT.INP)
// in a plant view over the frame, the loops' buttons, stacks, element
// lists, band and the way it keeps the active components with the loop.
#include "apphost.h"
#include "vynnames.h"

#include "base/drawing.h"
#include "base/messages.h"
#include "geometry/bldgscrn.h"
#include "geometry/geometryservices.h"
#include "geometry/plantschematic.h"
#include "screens/frameservices.h"
#include "screens/iconbtn.h"
#include "screens/kaplistbox.h"
#include "screens/moduleviews.h"
#include "screens/panorixformview.h"
#include "screens/screenservices.h"

#include "harness/treepaths.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The layout values: a small screen (scale 0.8) and a large one (scale 1,
// margins by the screen's factors), with every side filled or none.
TEST(PlantLayoutValues, FollowTheScaleAndTheScreensFactors)
{
    struct Case {
        const char* what;
        PlantViewMetrics metrics;
        bool filled;
        PlantLayout expected;
    };
    auto values = [](int slot, int half, int band, int d, int margin, int marginX, int insetRow,
                     int insetColumn, int spacing, int rowLeft, int rowRight, int topY, int bottomY,
                     int leftOne, int leftTwo0, int leftTwo1, int rightOne, int rightTwo0, int rightTwo1) {
        PlantLayout l;
        l.slot = slot, l.half = half, l.band = band, l.defaultInset = d;
        l.topMargin = l.bottomMargin = margin;
        l.leftMargin = l.rightMargin = marginX;
        l.insetTop = l.insetBottom = insetRow;
        l.insetLeft = l.insetRight = insetColumn;
        l.spacing = spacing, l.rowLeft = rowLeft, l.rowRight = rowRight, l.topRowY = topY,
        l.bottomRowY = bottomY;
        l.leftOneY = leftOne, l.leftTwoY[0] = leftTwo0, l.leftTwoY[1] = leftTwo1;
        l.rightOneY = rightOne, l.rightTwoY[0] = rightTwo0, l.rightTwoY[1] = rightTwo1;
        return l;
    };
    const PlantViewMetrics small{640, 250, 0.8, 250 / 311.0, 13};
    const PlantViewMetrics large{1600, 900, 2.0, 900 / 311.0, 16};
    const Case cases[] = {
        {"small, filled", small, true,
         values(64, 21, 4, 16, 8, 8, 27, 38, 120, 78, 562, 8, 200, 91, 53, 129, 100, 57, 125)},
        {"small, empty", small, false,
         values(64, 21, 4, 16, 8, 8, 16, 16, 120, 56, 584, 8, 200, 91, 53, 129, 100, 57, 125)},
        {"large, filled", large, true,
         values(80, 27, 5, 20, 28, 20, 53, 58, 150, 108, 1492, 28, 818, 407, 359, 455, 418, 365, 449)},
        {"large, empty", large, false,
         values(80, 27, 5, 20, 28, 20, 20, 20, 150, 70, 1530, 28, 818, 407, 359, 455, 418, 365, 449)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool filled[PlantSides] = {c.filled, c.filled, c.filled, c.filled};
        PlantLayout l = ComputePlantLayout(c.metrics, filled);
        const PlantLayout& e = c.expected;
        EXPECT_LE(l.scale, 1.0);
        EXPECT_EQ(l.slot, e.slot);
        EXPECT_EQ(l.half, e.half);
        EXPECT_EQ(l.band, e.band);
        EXPECT_EQ(l.defaultInset, e.defaultInset);
        EXPECT_EQ(l.topMargin, e.topMargin);
        EXPECT_EQ(l.bottomMargin, e.bottomMargin);
        EXPECT_EQ(l.leftMargin, e.leftMargin);
        EXPECT_EQ(l.rightMargin, e.rightMargin);
        EXPECT_EQ(l.insetTop, e.insetTop);
        EXPECT_EQ(l.insetBottom, e.insetBottom);
        EXPECT_EQ(l.insetLeft, e.insetLeft);
        EXPECT_EQ(l.insetRight, e.insetRight);
        EXPECT_EQ(l.spacing, e.spacing);
        EXPECT_EQ(l.rowLeft, e.rowLeft);
        EXPECT_EQ(l.rowRight, e.rowRight);
        EXPECT_EQ(l.topRowY, e.topRowY);
        EXPECT_EQ(l.bottomRowY, e.bottomRowY);
        EXPECT_EQ(l.leftOneY, e.leftOneY);
        EXPECT_EQ(l.leftTwoY[0], e.leftTwoY[0]);
        EXPECT_EQ(l.leftTwoY[1], e.leftTwoY[1]);
        EXPECT_EQ(l.rightOneY, e.rightOneY);
        EXPECT_EQ(l.rightTwoY[0], e.rightTwoY[0]);
        EXPECT_EQ(l.rightTwoY[1], e.rightTwoY[1]);
    }
}

// A side of n icons of one design width (icon 0 is 80 wide, 13 is 70).
void FillSide(int side, int n, int16_t icon, double scale)
{
    PlantColumn& column = ThePlantSchematic.columns[side];
    column.Clear();
    for (int i = 0; i < n; ++i) {
        column.Append(i + 1, 1, 0);
        column.icon.back() = icon;
        column.totalWidth += static_cast<int>(PlantIconKeys[icon].width * scale);
    }
}

std::vector<int> Xs(int side)
{
    const PlantColumn& column = ThePlantSchematic.columns[side];
    return {column.x.begin(), column.x.end()};
}

// The rows: spread by the spacing and centred while they fit, squeezed to
// the whole span from its left end when not, a lone icon centred; columns
// of three or more continue below the second at the same step.
TEST(PlantLayoutValues, RowsSpreadByTheSpacingUntilTheSpanIsFull)
{
    const PlantViewMetrics small{640, 250, 0.8, 250 / 311.0, 13};
    const PlantViewMetrics large{1600, 900, 2.0, 900 / 311.0, 16};
    const bool filled[PlantSides] = {true, true, true, true};
    struct Case {
        const char* what;
        PlantViewMetrics metrics;
        int n;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // Large: span 108-1492; three of 80 fit with gaps of 150.
        {"large, three", large, 3, {530, 760, 990}},
        {"large, one", large, 1, {760}},
        // Small: span 78-562 (484); six of 64 take 384, gaps of 20.
        {"small, six", small, 6, {78, 162, 246, 330, 414, 498}},
        // Two of 64 with 120 between them: 248 of 484, centred.
        {"small, two", small, 2, {196, 380}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlantLayout layout = ComputePlantLayout(c.metrics, filled);
        ThePlantSchematic.layout = layout;
        for (int side = 0; side < PlantSides; ++side)
            FillSide(side, side == PlantTopRow ? c.n : 0, 0, layout.scale);
        LayoutPlantColumns(layout, c.metrics);
        EXPECT_EQ(Xs(PlantTopRow), c.expected);
        EXPECT_EQ(ThePlantSchematic.columns[PlantTopRow].y.front(), layout.topRowY);
    }
    PlantLayout layout = ComputePlantLayout(large, filled);
    FillSide(PlantLeftColumn, 3, 17, layout.scale);
    LayoutPlantColumns(layout, large);
    const PlantColumn& left = ThePlantSchematic.columns[PlantLeftColumn];
    EXPECT_EQ(left.y[0], layout.leftTwoY[0]);
    EXPECT_EQ(left.y[1], layout.leftTwoY[1]);
    EXPECT_EQ(left.y[2], 2 * layout.leftTwoY[1] - layout.leftTwoY[0]) << "the third below at the same step";
    EXPECT_EQ(left.x[0], (80 - 40) / 2 + layout.leftMargin);
    ThePlantSchematic = PlantSchematicState{};
}

// The fixture (or another model) opened as a project of its own, shown in
// the building view in a plant state.
class PlantSchematic : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        if (HasFatalFailure())
            return;
        std::ifstream fixture(std::string(harness::SourceTree()) + "/editor/tests/projects/PLANT.INP");
        ASSERT_TRUE(fixture.good());
        std::string text((std::istreambuf_iterator<char>(fixture)), std::istreambuf_iterator<char>());
        ASSERT_NO_FATAL_FAILURE(OpenModel("PLANT", text));
    }
    void TearDown() override
    {
        CloseView();
        SampleHost::TearDown();
    }

    void OpenModel(const char* folder, const std::string& input)
    {
        CloseView();
        std::string directory = program.Drives().DriveC() + "/VELORA/PROJECTS/" + folder;
        fs::create_directories(directory);
        fs::copy_file(program.Drives().DriveC() + "/VELORA/PROJECTS/SAMPLE/SAMPLE.VLP",
                      directory + "/SAMPLE.VLP", fs::copy_options::overwrite_existing);
        std::ofstream(directory + "/SAMPLE.INP") << input;
        if (CDocument* before = frame->GetActiveDocument())
            before->SetModifiedFlag(FALSE);
        ASSERT_NE(
            app->OpenDocumentFile(("C:\\VELORA\\PROJECTS\\" + std::string(folder) + "\\SAMPLE.VLP").c_str()),
            nullptr);
        program.PumpUntilIdle();
        ASSERT_TRUE(GETVYNVALID());
        loop = VynCommandIndex("CIRCULATION-LOOP");
        chiller = VynCommandIndex("CHILLER");
        pump = VynCommandIndex("PUMP");
    }
    // The building view in the state with the loop active: a view of its
    // own when the frame comes from another state, else the schematic made
    // again as after a change of the model.
    void ShowLoop(const char* name, int16_t state = 17)
    {
        CKAPIconBtn::CloseElementList();
        if (name) {
            LONG reference = ComponentNamed("CIRCULATION-LOOP", name);
            ASSERT_GT(reference, 0) << name;
            ASSERT_TRUE(SETACTIVEVYNREFERENCE(reference, 0, 1));
        }
        PlantDiagramState = PlantSchematicDiagram;
        if (CurrentModuleState == state && View()) {
            // The stale layout is made again at the next paint, and checked
            // against the module's component at the one after.
            TheCoreState.PlantDataChanged = 1;
            View()->Invalidate();
            program.PumpUntilIdle();
            View()->Invalidate();
        } else {
            frame->NavigateTo(static_cast<UINT>(state));
        }
        program.PumpUntilIdle();
        view = View();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(CurrentModuleState, state);
    }
    CBldgScrn* View()
    {
        CView* active = frame->GetActiveView();
        return active ? dynamic_cast<CBldgScrn*>(active) : nullptr;
    }
    void CloseView()
    {
        CKAPIconBtn::CloseElementList();
        view = nullptr;
    }
    // The schematic laid out again in the view for other metrics.
    int BuildFor(const PlantViewMetrics& metrics)
    {
        view->DestroyDiagramControls();
        int made = BuildPlantSchematic(view, metrics);
        view->Invalidate();
        program.PumpUntilIdle();
        return made;
    }

    // The buttons in the order of their ids.
    std::vector<CKAPIconBtn*> Buttons()
    {
        std::vector<CKAPIconBtn*> found;
        for (UINT id = PlantFirstButtonId; view && id <= PlantLastButtonId; ++id)
            if (auto* button = dynamic_cast<CKAPIconBtn*>(view->GetDlgItem(static_cast<int>(id))))
                found.push_back(button);
        return found;
    }
    CKAPIconBtn* ButtonWithLine(const char* line, int which = 0)
    {
        for (CKAPIconBtn* button : Buttons())
            if (button->m_strLabelLines[which] == line)
                return button;
        return nullptr;
    }
    std::vector<std::string> Lines(int which)
    {
        std::vector<std::string> lines;
        for (CKAPIconBtn* button : Buttons())
            lines.emplace_back(static_cast<const char*>(button->m_strLabelLines[which]));
        return lines;
    }
    // The button's rectangle in the view, without its border.
    CRect Place(CKAPIconBtn* button)
    {
        CRect place;
        button->GetWindowRect(&place);
        view->ScreenToClient(&place);
        place.InflateRect(-button->m_nBorder, -button->m_nBorder);
        return place;
    }
    // How many pixels of the view's rectangle have the colour.
    int CountInView(CRect place, COLORREF colour)
    {
        view->ClientToScreen(&place);
        return CountColour(place, colour);
    }
    void ClickButton(CKAPIconBtn* button)
    {
        CRect place;
        button->GetWindowRect(&place);
        program.Click(place.CenterPoint().x, place.CenterPoint().y);
        program.PumpUntilIdle();
    }

    // A component of the command made on the model as the Create command
    // makes one, in the component tree.
    LONG Make(const char* command, const char* name)
    {
        LONG c = VynCommandIndex(command);
        LONG reference = VYNCREATEOBJECT(c, 0, name);
        EXPECT_GT(reference, 0) << name;
        EXPECT_EQ(INSERTVYNTREENODE(0, c, reference, &ComponentTreeChangeCounter), 1);
        return reference;
    }
    // Stores the symbol as the keyword's value, recorded as an edit is.
    void SetSymbol(const char* command, const char* keyword, LONG reference, LONG symbol)
    {
        ASSERT_GT(symbol, 0) << command << " " << keyword;
        ASSERT_GT(VYNSETDATA(VynCommandIndex(command), VynKeywordIndex(command, keyword), &symbol, reference,
                             0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1),
                  0)
            << command << " " << keyword;
    }
    void SetType(const char* command, LONG reference, const char* type)
    {
        auto c = static_cast<SHORT>(VynCommandIndex(command));
        auto k = static_cast<SHORT>(VynKeywordIndex(command, "TYPE"));
        SetSymbol(command, "TYPE", reference, GETVYNSYMBOLINDEX(GETVYNSYMBOLTYPE(c, k), type));
    }
    void SetLoop(const char* command, const char* keyword, LONG reference, const char* loopName)
    {
        SetSymbol(
            command, keyword, reference,
            VYNCOMREFTOSYMBOLINDEX(loop, ComponentNamed("CIRCULATION-LOOP", loopName), 0, -1, -1, 0, 0));
    }
    // The installed sample opened as a project of its own.
    void OpenSample()
    {
        std::ifstream sample(program.Drives().DriveC() + "/VELORA/PROJECTS/SAMPLE/SAMPLE.INP");
        ASSERT_TRUE(sample.good());
        std::string text((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
        ASSERT_NO_FATAL_FAILURE(OpenModel("SAMPLECOPY", text));
    }

    CBldgScrn* view = nullptr;
    LONG loop = 0;
    LONG chiller = 0;
    LONG pump = 0;
};

// The chilled-water loop: its nine chillers stacked into one button at the
// top, its secondary loop below, the loop and its pump on the right, on a
// blue band; the stack's list names the nine, and choosing one makes it
// active and shows the chillers' module.
TEST_F(PlantSchematic, TheChilledWaterLoopStacksItsNineChillersAndListsThem)
{
    ASSERT_NO_FATAL_FAILURE(ShowLoop("Chilled water"));
    EXPECT_EQ(Lines(0),
              (std::vector<std::string>{"(9 chillers)", "Chilled water", "CHW loop pump", "CHW secondary"}));
    // The stack's second line: the label of its first chiller, by its type.
    int16_t firstType = GetPlantComponentType(chiller, ComponentNamed("CHILLER", "Chiller 1"));
    ASSERT_GT(firstType, 0);
    EXPECT_EQ(Lines(1), (std::vector<std::string>{PlantLabels[firstType - 1], "Loop Params", "Loop Pump",
                                                  "Sec. CHW Loop"}));
    std::vector<CKAPIconBtn*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    CString key;
    buttons[0]->GetWindowText(key);
    EXPECT_EQ(key, "PE_CMPC");
    EXPECT_EQ(buttons[0]->m_nGroup, 1) << "the first stack";
    EXPECT_EQ(buttons[0]->m_nListRows, 9);
    EXPECT_EQ(buttons[0]->m_binding.target, 21);
    EXPECT_EQ(buttons[0]->m_nLabelPosition, 7);
    EXPECT_EQ(buttons[3]->m_nLabelPosition, 1) << "the bottom row's text above its icons";
    EXPECT_TRUE(buttons[0]->m_bitmap) << "the chiller's picture is a resource";
    EXPECT_GT(CountInView(Place(buttons[0]), RGB(128, 128, 128)), 100) << "its grey casing shows";
    buttons[2]->GetWindowText(key);
    EXPECT_EQ(key, "PE_PMPC") << "a chilled-water loop's pump";
    buttons[1]->GetWindowText(key);
    EXPECT_EQ(key, "PE_PARC");

    // The band: blue, between the view's edge and the right column.
    const PlantLayout& layout = ThePlantSchematic.layout;
    CRect client;
    view->GetClientRect(&client);
    CPoint onBand(layout.insetLeft + layout.band / 2, client.Height() / 2);
    view->ClientToScreen(&onBand);
    EXPECT_EQ(program.PixelAt(onBand.x, onBand.y), RGB(0, 0, 255));

    // The stack's list, then a choice in it.
    ClickButton(buttons[0]);
    CKAPElemListBox* list = CKAPIconBtn::OpenElementList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetDlgCtrlID(), static_cast<int>(ElementListSelectId));
    ASSERT_EQ(list->GetCount(), 9);
    CString name;
    list->GetText(0, name);
    EXPECT_EQ(name, "Chiller 1");
    list->GetText(8, name);
    EXPECT_EQ(name, "Chiller 9");
    LONG fourth = ComponentNamed("CHILLER", "Chiller 4");
    CRect row;
    ASSERT_NE(list->SendMessage(LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(static_cast<RECT*>(&row))),
              LB_ERR);
    list->ClientToScreen(&row);
    program.Click(row.CenterPoint().x, row.CenterPoint().y);
    program.PumpUntilIdle();
    EXPECT_EQ(GETACTIVEVYNREFERENCE(chiller), fourth);
    EXPECT_EQ(CurrentModuleState, 21);
    EXPECT_EQ(SyncPlantComponent(view), 1) << "the chosen chiller serves the loop shown";
}

// A single button makes its component active and leads to its module.
TEST_F(PlantSchematic, ASingleButtonLeadsToItsComponentsModule)
{
    ASSERT_NO_FATAL_FAILURE(ShowLoop("Chilled water"));
    CKAPIconBtn* loopPump = ButtonWithLine("CHW loop pump");
    ASSERT_NE(loopPump, nullptr);
    ClickButton(loopPump);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(pump), ComponentNamed("PUMP", "CHW loop pump"));
    EXPECT_EQ(CurrentModuleState, 27);
}

// The loops' neighbours: a secondary shows its primary first at the top, a
// primary its secondaries along the bottom; a loop without a pump has its
// parameters alone in the right column, centred; seven zones and two
// systems leave the zones stacked and three buttons.
TEST_F(PlantSchematic, LoopsShowTheirPrimaryTheirSecondariesAndTheirLoads)
{
    ASSERT_NO_FATAL_FAILURE(ShowLoop("CHW secondary"));
    std::vector<CKAPIconBtn*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->m_strLabelLines[0], "Chilled water");
    EXPECT_EQ(buttons[0]->m_strLabelLines[1], "Prim. CHW Loop");
    EXPECT_EQ(Place(buttons[0]).left, ThePlantSchematic.layout.rowLeft +
                                          (ThePlantSchematic.layout.rowRight -
                                           ThePlantSchematic.layout.rowLeft - Place(buttons[0]).Width()) /
                                              2)
        << "alone in its row";
    EXPECT_EQ(buttons[1]->m_strLabelLines[1], "Loop Params");
    EXPECT_EQ(Place(buttons[1]).top, ThePlantSchematic.layout.rightOneY) << "centred without a pump";

    ASSERT_NO_FATAL_FAILURE(ShowLoop("Hot water"));
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"Gas HW Boiler", "Loop Params", "Loop Pump", "Sec. HW Loop",
                                                  "Sec. HW Loop"}));
    EXPECT_EQ(Lines(0)[3], "HW west") << "the bottom row from its last";
    buttons = Buttons();
    CString key;
    buttons[3]->GetWindowText(key);
    EXPECT_EQ(key, "PL_HWHW");
    EXPECT_EQ(Place(buttons[4]).top, ThePlantSchematic.layout.bottomRowY);
    EXPECT_LT(Place(buttons[4]).left, Place(buttons[3]).left);

    ASSERT_NO_FATAL_FAILURE(ShowLoop("HW east"));
    EXPECT_EQ(Lines(0),
              (std::vector<std::string>{"Hot water", "HW east", "(7 zones)", "West air", "East air"}));
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"Prim. HW Loop", "Loop Params", "Zone Coil", "System Coil",
                                                  "System Coil"}));
    ASSERT_EQ(ThePlantSchematic.stacks.Count(), 1);
    EXPECT_EQ(ThePlantSchematic.stacks.group[0], 1);
    ClickButton(ButtonWithLine("(7 zones)"));
    CKAPElemListBox* list = CKAPIconBtn::OpenElementList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 7);
}

// On a large screen the icons keep their design size; on a small one they
// shrink with the scale.
TEST_F(PlantSchematic, IconsNeverGrowAboveTheirDesignSize)
{
    const PlantViewMetrics large{1600, 900, 2.0, 900 / 311.0, 16};
    const PlantViewMetrics small{640, 250, 0.8, 250 / 311.0, 13};
    struct Case {
        const PlantViewMetrics* metrics;
        int width, height;
    };
    ASSERT_NO_FATAL_FAILURE(ShowLoop("Chilled water"));
    for (const Case& c : {Case{&large, 80, 54}, Case{&small, 64, 43}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(BuildFor(*c.metrics), 4);
        CKAPIconBtn* stack = ButtonWithLine("(9 chillers)");
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(Place(stack).Width(), c.width);
        EXPECT_EQ(Place(stack).Height(), c.height);
    }
}

// Going to the chillers while the active chiller serves other loops makes
// one of its loops the one shown, of the shown loop's type first; states
// without a component of their own, and components on no loop, leave the
// loop.
TEST_F(PlantSchematic, TheModulesActiveComponentBringsItsLoop)
{
    ASSERT_NO_FATAL_FAILURE(ShowLoop("CHW secondary"));
    ASSERT_EQ(GETACTIVEVYNREFERENCE(chiller), ComponentNamed("CHILLER", "Chiller 1"));
    EXPECT_EQ(SyncPlantComponent(view), 1) << "the loop's own diagram";
    ASSERT_NO_FATAL_FAILURE(ShowLoop(nullptr, 21));
    EXPECT_EQ(GETACTIVEVYNREFERENCE(loop), ComponentNamed("CIRCULATION-LOOP", "Chilled water"))
        << "the chiller's loop of the same type";
    EXPECT_EQ(ThePlantSchematic.loopReference, GETACTIVEVYNREFERENCE(loop)) << "and shown";
    EXPECT_NE(ButtonWithLine("(9 chillers)"), nullptr);
    EXPECT_EQ(SyncPlantComponent(view), 1);

    // Of two loops of other types, the first the chiller lists.
    ASSERT_NO_FATAL_FAILURE(ShowLoop("Hot water", 21));
    LONG active = GETACTIVEVYNREFERENCE(loop);
    EXPECT_TRUE(active == ComponentNamed("CIRCULATION-LOOP", "Chilled water") ||
                active == ComponentNamed("CIRCULATION-LOOP", "Condenser water"));
    EXPECT_EQ(ThePlantSchematic.loopReference, active);

    ASSERT_NO_FATAL_FAILURE(ShowLoop("Hot water", 27));
    EXPECT_EQ(GETACTIVEVYNREFERENCE(loop), ComponentNamed("CIRCULATION-LOOP", "Hot water"));
    EXPECT_EQ(SyncPlantComponent(view), 1);
    ASSERT_TRUE(SETACTIVEVYNREFERENCE(ComponentNamed("CIRCULATION-LOOP", "Chilled water"), 0, 1));
    EXPECT_EQ(SyncPlantComponent(view), 0) << "another loop made active";

    // A zone on no loop brings none, and the schematic stays.
    ASSERT_TRUE(SETACTIVEVYNREFERENCE(ComponentNamed("ZONE", "Zone 8"), 0, 1));
    ASSERT_NO_FATAL_FAILURE(ShowLoop("Hot water", 20));
    EXPECT_EQ(SyncPlantComponent(view), 1);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(loop), ComponentNamed("CIRCULATION-LOOP", "Hot water"));
}

// A loop whose type is unset, and a model without loops: no schematic, and
// the view still paints and takes clicks.
TEST_F(PlantSchematic, WithoutALoopTypeOrLoopsThereIsNoSchematic)
{
    // A loop made without its type (which the required-values prompt would
    // ask for when the program is next idle): laid out and drawn at once.
    ASSERT_NO_FATAL_FAILURE(ShowLoop("Chilled water"));
    LONG untyped = VYNCREATEOBJECT(loop, 0, "Untyped loop");
    ASSERT_GT(untyped, 0);
    ASSERT_EQ(INSERTVYNTREENODE(0, loop, untyped, &ComponentTreeChangeCounter), 1);
    ASSERT_TRUE(SETACTIVEVYNREFERENCE(untyped, 0, 1));
    ASSERT_EQ(GetCirculationLoopType(-1), -1);
    view->DestroyDiagramControls();
    EXPECT_EQ(BuildPlantSchematic(view, PlantMetricsForHeight(CBldgScrn::AvailableHeight)), 0);
    EXPECT_TRUE(Buttons().empty());
    {
        CClientDC dc(view);
        CRect client;
        view->GetClientRect(&client);
        dc.FillRect(&client, &SharedDrawing->whiteBrush);
        DrawPlantLoop(&dc, client, view);
        EXPECT_EQ(CountInView(client, RGB(0, 0, 255)), 0) << "no band";
    }
    ASSERT_EQ(DELETEVYNCOMPONENT(loop, untyped), 0);

    ASSERT_NO_FATAL_FAILURE(OpenModel("NOPLANT", "$UNITS METRIC\r\n"));
    ASSERT_EQ(GETACTIVEVYNREFERENCE(loop), 0);
    ASSERT_NO_FATAL_FAILURE(ShowLoop(nullptr));
    EXPECT_TRUE(Buttons().empty());
    view->Invalidate();
    program.PumpUntilIdle();
    CRect place;
    view->GetWindowRect(&place);
    program.Click(place.CenterPoint().x, place.CenterPoint().y);
    program.PumpUntilIdle();
    EXPECT_TRUE(::IsWindow(view->m_hWnd));
}

// More entries than the buttons' ids: every group with two left on a side
// is stacked and what is still too much is left out, so that no button
// takes an id past 31699.
TEST_F(PlantSchematic, NoMoreThanFiftyButtons)
{
    ASSERT_TRUE(InitPlantIndices());
    const char* commands[] = {"CIRCULATION-LOOP", "ZONE",           "SYSTEM",          "PUMP",
                              "ELEC-GENERATOR",   "HEAT-EXCHANGER", "THERMAL-STORAGE", "GROUND-LOOP-HX",
                              "TWR-FREE-COOLING", "HEAT-REJECTION", "DW-HEATER",       "BOILER",
                              "CHILLER",          "STEAM-METER",    "CHW-METER"};
    ThePlantSchematic.stacks.Clear();
    for (int side = 0; side < PlantSides; ++side) {
        PlantColumn& column = ThePlantSchematic.columns[side];
        column.Clear();
        for (const char* command : commands)
            for (int i = 0; i < 3; ++i) {
                column.Append(100 + i, static_cast<int16_t>(VynCommandIndex(command)), 0);
                column.icon.back() = 0;
            }
    }
    StackPlantComponents();
    int total = 0;
    for (const PlantColumn& column : ThePlantSchematic.columns)
        total += column.count;
    EXPECT_EQ(total, PlantMaxButtons);
    EXPECT_EQ(ThePlantSchematic.columns[PlantTopRow].count, 15) << "every group stacked";
    EXPECT_EQ(ThePlantSchematic.columns[PlantRightColumn].count, 5) << "the last side gives up the rest";
}

// Every type of every kind of equipment, by its TYPE symbol: the label
// that names that type and the icon of its kind; every symbol of each TYPE
// keyword has its row.
TEST_F(PlantSchematic, EveryEquipmentTypeIsLabelledByItsType)
{
    struct Case {
        const char* command;
        const char* type;
        const char* label;
        int16_t icon;
    };
    const Case cases[] = {
        {"CHILLER", "RECIPROCATING", "Recip Chiller", 0},
        {"CHILLER", "SCROLL", "Scroll Chiller", 0},
        {"CHILLER", "SCREW", "Screw Chiller", 0},
        {"CHILLER", "CENTRIFUGAL", "Cent Chiller", 0},
        {"CHILLER", "VAR-SPEED-CENT", "VS Cent Chiller", 0},
        {"CHILLER", "ABSOR-1-STAGE", "1-Stg Absorp Chiller", 2},
        {"CHILLER", "ABSOR-2-STAGE", "2-Stg Absorp Chiller", 2},
        {"CHILLER", "ABSOR-DIRECT", "Gas Abs Chiller", 2},
        {"CHILLER", "ENGINE-DRIVEN", "Engine Chiller", 0},
        {"BOILER", "HW-GAS", "Gas HW Boiler", 1},
        {"BOILER", "HW-OIL", "Oil HW Boiler", 1},
        {"BOILER", "HW-ELECTRIC", "Elec HW Boiler", 1},
        {"BOILER", "HW-CONDENSING", "Cond HW Boiler", 1},
        {"BOILER", "STEAM-GAS", "Gas Steam Boiler", 1},
        {"BOILER", "STEAM-OIL", "Oil Steam Boiler", 1},
        {"DW-HEATER", "GAS-TANK", "Gas DHW Heater", 17},
        {"DW-HEATER", "ELEC-TANK", "Elec DHW Heater", 17},
        {"DW-HEATER", "HEAT-PUMP", "Ht Pump DHW Heater", 17},
        {"DW-HEATER", "INDIRECT", "Indirect DHW Heater", 17},
        {"DW-HEATER", "GAS-INSTANT", "Gas Inst DHW Heater", 17},
        {"HEAT-REJECTION", "OPEN-TOWER", "Open Tower", 3},
        {"HEAT-REJECTION", "CLOSED-TOWER", "Closed Tower", 3},
        {"HEAT-REJECTION", "DRY-COOLER", "Dry Cooler", 3},
        {"TWR-FREE-COOLING", "PLATE-HX", "Plate HX Free Cool", 3},
        {"TWR-FREE-COOLING", "STRAINER", "Strainer Free Cool", 3},
        {"TWR-FREE-COOLING", "THERMOSIPHON", "Thermosiph Free Cool", 3},
        {"ELEC-GENERATOR", "ENGINE", "Engine Generator", 0},
        {"ELEC-GENERATOR", "GAS-TURBINE", "Gas Turbine Gen", 0},
        {"ELEC-GENERATOR", "FUEL-CELL", "Fuel Cell", 0},
        {"ELEC-GENERATOR", "PHOTOVOLTAIC", "PV Array", 0},
        {"THERMAL-STORAGE", "CHW-TANK", "Cold Water Tank", 4},
        {"THERMAL-STORAGE", "HW-TANK", "Hot Water Tank", 4},
        {"THERMAL-STORAGE", "ICE-ON-COIL", "Ice-on-Coil Tank", 4},
        {"THERMAL-STORAGE", "ICE-HARVEST", "Ice Harvester", 4},
        {"THERMAL-STORAGE", "ICE-SLURRY", "Ice Slurry Tank", 4},
        {"THERMAL-STORAGE", "EUTECTIC", "Eutectic Tank", 4},
        {"THERMAL-STORAGE", "DUAL-TANK", "Dual Tank", 4},
        {"THERMAL-STORAGE", "DUAL-STRATIFY", "Dual Stratified Tank", 4},
        {"GROUND-LOOP-HX", "VERTICAL-WELLS", "Ground Loop HX", 15},
        {"GROUND-LOOP-HX", "HORIZONTAL", "Ground Loop HX", 15},
        {"GROUND-LOOP-HX", "SLINKY", "Ground Loop HX", 15},
        {"GROUND-LOOP-HX", "POND", "Ground Loop HX", 15},
    };
    ASSERT_TRUE(InitPlantIndices());
    std::map<std::string, LONG> made;
    std::map<std::string, int> rows;
    PlantColumn& column = ThePlantSchematic.columns[PlantTopRow];
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.type);
        LONG& reference = made[c.command];
        if (!reference)
            reference = Make(c.command, (std::string("Typed ") + c.command).c_str());
        ASSERT_NO_FATAL_FAILURE(SetType(c.command, reference, c.type));
        const auto command = static_cast<int16_t>(VynCommandIndex(c.command));
        for (PlantColumn& each : ThePlantSchematic.columns)
            each.Clear();
        column.Append(reference, command, GetPlantComponentType(command, reference));
        AssignPlantIcons(0, 1.0);
        ASSERT_EQ(column.count, 1) << "a button";
        EXPECT_STREQ(PlantLabels[column.label[0]], c.label);
        EXPECT_EQ(column.icon[0], c.icon);
        ++rows[c.command];
    }
    // No symbol of a TYPE keyword without its row.
    for (const auto& [command, count] : rows) {
        auto c = static_cast<SHORT>(VynCommandIndex(command.c_str()));
        const LONG symbolType =
            GETVYNSYMBOLTYPE(c, static_cast<SHORT>(VynKeywordIndex(command.c_str(), "TYPE")));
        int symbols = 0;
        for (LONG symbol = 1; symbol < 2000; ++symbol)
            symbols += ISVALIDVYNSYMBOL(symbol) && VYNSYMBOLINDEXTOTYPE(symbol) == symbolType;
        EXPECT_EQ(symbols, count) << command;
    }
    for (const char* label : PlantLabels)
        EXPECT_NE(label, nullptr);
    ThePlantSchematic = PlantSchematicState{};
}

// Every label of the sample's loops, and of a domestic hot-water loop given
// to it, lies within the view and clear of its edges, a long name beside a
// column at the window's edge included.
TEST_F(PlantSchematic, LabelsStayInsideTheView)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    LONG dhw = Make("CIRCULATION-LOOP", "Domestic hot water");
    ASSERT_NO_FATAL_FAILURE(SetType("CIRCULATION-LOOP", dhw, "DHW"));
    for (const char* name : {"Chilled water", "Condenser water", "Hot water", "Domestic hot water"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(ShowLoop(name));
        CRect client;
        view->GetClientRect(&client);
        CClientDC dc(view);
        ASSERT_FALSE(Buttons().empty());
        for (CKAPIconBtn* button : Buttons())
            for (const auto& [line, covered] : button->PlacedLabels(&dc)) {
                SCOPED_TRACE(static_cast<const char*>(button->m_strLabelLines[line.line]));
                EXPECT_GE(covered.left, client.left + IconLabelMargin);
                EXPECT_LE(covered.right, client.right - IconLabelMargin);
                EXPECT_GT(covered.Width(), 0);
            }
    }
}

// The left-hand line of a label kept within the window: centred, left- and
// right-aligned lines moved in from either edge to the margin, a line that
// fits left where it is, one that fits only without the margins kept inside,
// one wider than the window at its left edge.
TEST(PlantLabelLines, KeepWithinTheWindow)
{
    struct Case {
        int x;
        UINT alignment;
        int width;
        int left;
    };
    const Case cases[] = {
        {30, TA_CENTER, 100, 3},  {780, TA_CENTER, 100, 697}, {400, TA_CENTER, 100, 350},
        {-5, TA_LEFT, 40, 3},     {790, TA_LEFT, 40, 757},    {30, TA_RIGHT, 40, 3},
        {810, TA_RIGHT, 40, 757}, {400, TA_CENTER, 796, 2},   {400, TA_CENTER, 900, 0},
    };
    for (const Case& c : cases) {
        IconLabelLine line{c.x, 10, c.alignment, 0};
        KeepIconLabelInside(line, c.width, 800);
        EXPECT_EQ(line.x, c.left) << c.x << " " << c.alignment;
        EXPECT_EQ(line.alignment, static_cast<UINT>(TA_LEFT));
        EXPECT_EQ(line.y, 10);
    }
}

// Equipment put on a loop of the sample by its loop keyword shows in that
// loop's schematic, and only there: a generator recovering heat into the
// hot water, storage on the chilled water, a ground loop and tower free
// cooling on the condenser water, a steam meter on the hot water; a water
// heater shows on a domestic hot-water loop and on no other.
TEST_F(PlantSchematic, EquipmentOnALoopShowsInItsSchematic)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    struct Case {
        const char* command;
        const char* type;
        const char* keyword;
        const char* loopName;
        const char* name;
    };
    const Case cases[] = {
        {"ELEC-GENERATOR", "ENGINE", "EXH-LOOP", "Hot water", "New generator"},
        {"THERMAL-STORAGE", "CHW-TANK", "CHW-LOOP", "Chilled water", "New storage"},
        {"GROUND-LOOP-HX", "VERTICAL-WELLS", "CIRCULATION-LOOP", "Condenser water", "New ground loop"},
        {"TWR-FREE-COOLING", "PLATE-HX", "CW-LOOP", "Condenser water", "New free cooling"},
        {"STEAM-METER", nullptr, "CIRCULATION-LOOP", "Hot water", "New steam meter"},
        {"DW-HEATER", "GAS-TANK", "DHW-LOOP", "Domestic hot water", "New water heater"},
    };
    LONG dhw = Make("CIRCULATION-LOOP", "Domestic hot water");
    ASSERT_NO_FATAL_FAILURE(SetType("CIRCULATION-LOOP", dhw, "DHW"));
    for (const Case& c : cases) {
        LONG reference = Make(c.command, c.name);
        if (c.type) {
            ASSERT_NO_FATAL_FAILURE(SetType(c.command, reference, c.type));
        }
        ASSERT_NO_FATAL_FAILURE(SetLoop(c.command, c.keyword, reference, c.loopName));
    }
    for (const char* shown : {"Chilled water", "Condenser water", "Hot water", "Domestic hot water"}) {
        SCOPED_TRACE(shown);
        ASSERT_NO_FATAL_FAILURE(ShowLoop(shown));
        std::vector<std::string> names = Lines(0);
        for (const Case& c : cases) {
            const bool onIt = std::string(c.loopName) == shown;
            EXPECT_EQ(std::count(names.begin(), names.end(), c.name), onIt ? 1 : 0) << c.name;
        }
    }
}

} // namespace

// Another loop made active, the paint that lays out its schematic, for
// however small a part of the view it came, leaves nothing of the old
// loop's: the whole view is painted again.
TEST_F(PlantSchematic, AnotherLoopsSchematicReplacesTheOldOneWhole)
{
    ASSERT_NO_FATAL_FAILURE(ShowLoop("Chilled water"));
    CRect client;
    view->GetClientRect(&client);
    ASSERT_TRUE(SETACTIVEVYNREFERENCE(ComponentNamed("CIRCULATION-LOOP", "Condenser water"), 0, 1));
    CRect corner(0, 0, 8, 8);
    view->InvalidateRect(&corner);
    view->UpdateWindow();
    CRect stale;
    EXPECT_TRUE(::GetUpdateRect(view->m_hWnd, &stale, FALSE)) << "nothing is left to paint";
    EXPECT_EQ(stale, client);
}
