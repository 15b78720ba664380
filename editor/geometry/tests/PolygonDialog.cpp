// The Polygon Data dialog on the sample project, run headless as a person
// uses it: a space's new polygon drawn with the mouse and moved into place,
// the modes and their controls, shapes applied, vertices typed, split and
// chosen in the grid, and the questions asked before an invalid polygon is
// left.
#include "base/editorstate.h"
#include "base/inifile.h"
#include "commands/screencommands.h"
#include "geometry/polydiag.h"
#include "geometry/polyrecord.h"
#include "geometry/polyshapedlg.h"
#include "geometry/polyshapes.h"
#include "plan/geometrysettings.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/kapspread.h"
#include "screens/moduleviews.h"
#include "tests/apphost.h"
#include "tests/calllog.h"
#include "tests/creationanswers.h"
#include "tests/vynnames.h"

#include "qenvyn/records.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Vertex = std::pair<float, float>;

int16_t CoordinatePrecisionOf()
{
    return CPolyShapeDlg::CoordinatePrecision;
}
using Outline = std::vector<Vertex>;

constexpr UINT SpacePolygonCombo = 12033;
constexpr int16_t FloorViewState = 5;

CPolyShapeDlg* DialogOf(HWND window)
{
    return dynamic_cast<CPolyShapeDlg*>(CWnd::FromHandlePermanent(window));
}

class PolygonDialog : public SampleHost {
protected:
    void SetUp() override
    {
        SampleHost::SetUp();
        polygon = VynCommandIndex("POLYGON");
        space = VynCommandIndex("SPACE");
        firstVertex = VynKeywordIndex("POLYGON", "V1");
        ASSERT_GT(polygon, 0);
        ASSERT_GT(firstVertex, 0);
        office = ComponentNamed("POLYGON", "Open office plan");
        ASSERT_GT(office, 0);
        SETACTIVEVYNREFERENCE(ComponentNamed("FLOOR", "Ground floor"), 0, 1);
        SETACTIVEVYNREFERENCE(ComponentNamed("SPACE", "Open office ground"), 0, 1);
        SETACTIVEVYNREFERENCE(office, 0, 1);
        PolygonShapeIndex = 0;
        CPolyShapeDlg::LastMode = PolyModeSelectShape;
        // The diagram's settings as a new program has them.
        *GeometryShortSetting(2025) = 0;
        for (int16_t id = 2027; id <= 2029; ++id)
            *GeometryFloatSetting(id) = 0.0f;
        CPolyShapeDlg::BackgroundReference = 0;
    }

    // The defined vertices of the polygon (-1: the active one).
    Outline Vertices(LONG reference = -1)
    {
        Outline vertices;
        for (LONG n = 0; n < 30; ++n) {
            float x = 0.0f, y = 0.0f;
            if (!VYNRETRIEVEDATA(polygon, firstVertex + n, &x, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2) ||
                !VYNRETRIEVEDATA(polygon, firstVertex + n, &y, reference, 1, -1, 0, -1, -1, -1, -1, 0, 2) ||
                ISVYNRESERVEDVALUE(x) || ISVYNRESERVEDVALUE(y))
                break;
            vertices.emplace_back(x, y);
        }
        return vertices;
    }
    // Stores the outline as the active polygon's vertices, undefining the
    // ones after it.
    void SetVertices(const Outline& outline)
    {
        const LONG reference = GETACTIVEVYNREFERENCE(polygon);
        size_t before = Vertices().size();
        for (size_t n = 0; n < std::max(before, outline.size()); ++n)
            for (SHORT element : {0, 1}) {
                float value = n < outline.size() ? (element ? outline[n].second : outline[n].first)
                                                 : qenvyn::ValueRequired;
                ASSERT_NE(VYNSETDATA(polygon, firstVertex + static_cast<LONG>(n), &value, reference, 0, 0, 0,
                                     element, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1),
                          0);
            }
    }
    // A new POLYGON with the outline, made the active one.
    LONG MakePolygon(const char* name, const Outline& outline)
    {
        LONG made = VYNCREATEOBJECT(polygon, 0, name);
        LONG changes = 0;
        EXPECT_TRUE(made > 0 && INSERTVYNTREENODE(0, polygon, made, &changes));
        SETACTIVEVYNREFERENCE(made, 0, 1);
        SetVertices(outline);
        return made;
    }

    // Runs the dialog (created flag as given) and `step` in it once it
    // shows; the step ends it (Done).
    int Run(std::function<void(CPolyShapeDlg*)> step, int16_t created = 0)
    {
        program.WhenWindowAppears([](HWND window) { return DialogOf(window) != nullptr; },
                                  [step](HWND window) { step(DialogOf(window)); });
        CPolyShapeDlg dialog(created, frame);
        return static_cast<int>(dialog.DoModal());
    }
    // Presses a button of the dialog as its click reports it.
    static void Press(CWnd* dialog, UINT id)
    {
        ASSERT_NE(dialog->GetDlgItem(static_cast<int>(id)), nullptr) << id;
        dialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(MAKELONG(id, BN_CLICKED)),
                            MAKELPARAM(0, BN_CLICKED));
    }
    // A mode chosen with its radio button.
    void ChooseMode(CPolyShapeDlg* dialog, int16_t mode)
    {
        CWnd* radio = dialog->GetDlgItem(static_cast<int>(DisplayOptionsRadioId + mode));
        ASSERT_NE(radio, nullptr);
        ClickOn(radio->m_hWnd);
        program.PumpUntilIdle();
    }
    // Types into an edit of the dialog and leaves it with Enter.
    void TypeInto(CPolyShapeDlg* dialog, UINT id, const char* text)
    {
        CWnd* edit = dialog->GetDlgItem(static_cast<int>(id));
        ASSERT_NE(edit, nullptr) << id;
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, MAKELPARAM(0, -1));
        program.TypeText(text);
        program.Key(VK_RETURN);
        program.PumpUntilIdle();
    }
    // A click in the diagram `dx`, `dy` pixels off the world point.
    void ClickAt(CPolyShapeDlg* dialog, float x, float y, int dx = 0, int dy = 0)
    {
        CKAPPolyDiag* diagram = dialog->m_pDiagram;
        ASSERT_NE(diagram, nullptr);
        CPoint at(diagram->WorldToPixelX(x) + dx, diagram->WorldToPixelY(y) + dy);
        diagram->ClientToScreen(&at);
        program.Click(at.x, at.y);
        program.PumpUntilIdle();
    }
    std::vector<std::string> Boxes(const char* caption)
    {
        std::vector<std::string> texts;
        for (const auto& box : program.MessageBoxesShown())
            if (box.caption == caption)
                texts.push_back(box.text);
        return texts;
    }

    LONG polygon = 0, space = 0, firstVertex = 0, office = 0;
};

// A person's way to a new space outline: "- create -" in the space's
// POLYGON box of the floor view, four clicks a pixel off the grid points,
// a click on the first vertex to close it, Done; the new polygon is
// evaluated, assigned and, asked, moved to 0,0 with the space placed where
// it was drawn: by X and Y when it shares nothing with the floor's outline,
// by LOCATION when it runs along the first edge from the corner of a floor
// drawn by a polygon (a WIDTH by DEPTH floor matches nothing).
TEST_F(PolygonDialog, ANewSpaceOutlineIsDrawnWithTheMouseAndKeepsItsPlace)
{
    ASSERT_TRUE(WriteIniInt("options", "SpacePolyPrompt", 1));
    const LONG location = VynKeywordIndex("SPACE", "LOCATION");
    const LONG alongFirstEdge = VYNSYMBOLNAMETOINDEX("FLOOR-V1", GETSYMBOLTYPEFROMVYNKEYWORD(location));
    ASSERT_GT(alongFirstEdge, 0);
    struct Case {
        const char* name;
        Outline drawn;
        Outline stored;
        float x, y; // -1: not stored
        LONG location;
        const char* floorPolygon;
    };
    const Case cases[] = {
        {"Drawn plan",
         {{2, 2}, {10, 2}, {10, 8}, {2, 8}},
         {{0, 0}, {8, 0}, {8, 6}, {0, 6}},
         2,
         2,
         0,
         nullptr},
        {"Corner plan",
         {{0, 0}, {8, 0}, {8, 6}, {0, 6}},
         {{0, 0}, {8, 0}, {8, 6}, {0, 6}},
         -1,
         -1,
         alongFirstEdge,
         "Open office plan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.floorPolygon) {
            const LONG floor = VynCommandIndex("FLOOR");
            LONG symbol = VYNSYMBOLNAMETOINDEX(c.floorPolygon, GETSYMBOLTYPEFROMVYNCOMMAND(polygon));
            ASSERT_NE(VYNSETDATA(floor, VynKeywordIndex("FLOOR", "POLYGON"), &symbol,
                                 GETACTIVEVYNREFERENCE(floor), 0, 0, 0, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1),
                      0);
        }
        frame->NavigateTo(FloorViewState);
        program.PumpUntilIdle();
        auto* view = dynamic_cast<CPanorixFormView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        auto* combo = dynamic_cast<CKAPComboBox*>(view->GetDlgItem(SpacePolygonCombo));
        ASSERT_NE(combo, nullptr);
        const LONG theSpace = GETACTIVEVYNREFERENCE(space);
        const std::string name = c.name;
        WhenCreateDialog(program, "Create Polygon",
                         [name](CCreateDlg& dialog) { TypeName(dialog, name.c_str()); });
        bool shown = false;
        program.WhenWindowAppears([](HWND window) { return DialogOf(window) != nullptr; },
                                  [&](HWND window) {
                                      CPolyShapeDlg* dialog = DialogOf(window);
                                      shown = true;
                                      EXPECT_EQ(dialog->m_nMode, PolyModeAddDeleteVertex)
                                          << "a polygon made for a space is drawn";
                                      ASSERT_NE(dialog->m_pPolygonCombo, nullptr);
                                      EXPECT_FALSE(dialog->m_pPolygonCombo->IsWindowEnabled())
                                          << "no other polygon while assigning";
                                      CString caption;
                                      dialog->GetWindowText(caption);
                                      EXPECT_EQ(std::string(caption), "'" + name + "' Polygon Data");
                                      for (const Vertex& v : c.drawn)
                                          ClickAt(dialog, v.first, v.second, 1, -1);
                                      EXPECT_EQ(Vertices(), c.drawn) << "snapped to the grid";
                                      EXPECT_EQ(dialog->m_pDiagram->m_nClosed, 0);
                                      ClickAt(dialog, c.drawn[0].first, c.drawn[0].second);
                                      EXPECT_EQ(dialog->m_pDiagram->m_nClosed, 1);
                                      EXPECT_EQ(dialog->m_pDiagram->m_nCurrentVertex, 0);
                                      EXPECT_EQ(Vertices(), c.drawn) << "the click on vertex 1 adds nothing";
                                      Press(dialog, IDOK);
                                  });
        program.AnswerMessageBox("shift and rotate this polygon", IDYES);
        size_t asked = Boxes("Shift & Rotate Polygon?").size();
        ASSERT_NO_FATAL_FAILURE(ChooseInList(*combo, "- create -"));
        ASSERT_TRUE(shown);
        EXPECT_EQ(Boxes("Shift & Rotate Polygon?").size(), asked + 1);

        const LONG made = ComponentNamed("POLYGON", c.name);
        ASSERT_GT(made, 0);
        LONG assigned = 0;
        VYNRETRIEVEDATA(space, VynKeywordIndex("SPACE", "POLYGON"), &assigned, theSpace, -1, -1, 0, -1, -1,
                        -1, -1, 0, 2);
        EXPECT_EQ(GETVYNREFIDXFROMCOMSYMIDXS(polygon, assigned), made);
        EXPECT_EQ(Vertices(made), c.stored);
        auto value = [&](const char* keyword) {
            float v = -1.0f;
            SHORT status = VYNRETRIEVEDATA(space, VynKeywordIndex("SPACE", keyword), &v, theSpace, 0, -1, 0,
                                           -1, -1, -1, -1, 0, 2);
            return status == 5 ? v : -1.0f;
        };
        EXPECT_FLOAT_EQ(value("X"), c.x);
        EXPECT_FLOAT_EQ(value("Y"), c.y);
        LONG placedAt = 0;
        SHORT status = VYNRETRIEVEDATA(space, location, &placedAt, theSpace, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        EXPECT_EQ(status == 5 ? placedAt : 0, c.location);
        // Placed on its floor, the space lies where it was drawn.
        CPolyRecord placed;
        ASSERT_EQ(LoadPolygon(placed, 1, theSpace), 1);
        Outline onFloor;
        for (int16_t i = 0; i < placed.m_nVertexCount; ++i)
            onFloor.emplace_back(placed.m_vertices[i].x, placed.m_vertices[i].y);
        EXPECT_EQ(onFloor, c.drawn);
        EXPECT_EQ(PolygonAssignMode, 0);
    }
}

// Done on an outline the model cannot use asks first: Cancel returns to
// it, OK leaves it as the accepted polygon.
TEST_F(PolygonDialog, LeavingAnInvalidPolygonAsksWhetherToKeepIt)
{
    struct Case {
        const char* name;
        Outline outline;
        std::string problem;
    };
    const Case cases[] = {
        {"Two points",
         {{0, 0}, {10, 0}},
         "The currently active polygon has too few vertices (3 is the minimum)."},
        {"Bow tie",
         {{0, 0}, {10, 10}, {10, 0}, {0, 10}},
         "The currently active polygon intersects itself and is therefore invalid."},
    };
    for (const Case& c : cases) {
        const LONG made = MakePolygon(c.name, c.outline);
        size_t shownBefore = program.MessageBoxesShown().size();
        bool stayed = false;
        program.AnswerMessageBox(c.problem, IDCANCEL);
        program.AnswerMessageBox(c.problem, IDOK);
        int result = Run([&](CPolyShapeDlg* dialog) {
            Press(dialog, IDOK);
            stayed = ::IsWindow(dialog->m_hWnd) && dialog->IsWindowVisible();
            Press(dialog, IDOK);
        });
        EXPECT_TRUE(stayed) << c.name << ": Cancel returns to the polygon";
        EXPECT_EQ(result, IDOK) << c.name;
        const auto& shown = program.MessageBoxesShown();
        ASSERT_EQ(shown.size(), shownBefore + 2) << c.name;
        const auto& box = shown[shownBefore];
        EXPECT_EQ(box.caption, "Polygon Error");
        EXPECT_EQ(box.text, c.problem +
                                "  Select 'OK' to continue without fixing this problem, or 'Cancel' to "
                                "return to the errant polygon.");
        EXPECT_EQ(box.type & (MB_ICONMASK | MB_TYPEMASK), static_cast<UINT>(MB_ICONSTOP | MB_OKCANCEL));
        EXPECT_EQ(CPolyShapeDlg::AcceptedPolygon, made) << c.name;
        EXPECT_EQ(Vertices(made), c.outline) << c.name << ": nothing stored that the user did not make";
    }
}

// The mode the dialog opens in and keeps follows the polygon's vertices and
// the chosen shape.
TEST_F(PolygonDialog, TheModeFollowsTheVerticesAndTheShape)
{
    MakePolygon("One point", {{0, 0}});
    CPolyShapeDlg::LastMode = PolyModeSplitSegment;
    Run([&](CPolyShapeDlg* dialog) {
        EXPECT_EQ(dialog->m_nVertexCount, 1);
        EXPECT_FALSE(dialog->GetDlgItem(SplitSegmentRadioId)->IsWindowEnabled());
        EXPECT_EQ(dialog->m_nMode, PolyModeDisplayOptions) << "no segment to split";
        EXPECT_NE(dialog->m_pDiagram, nullptr);
        EXPECT_NE(dialog->GetDlgItem(GridResolutionEditId), nullptr);

        ChooseMode(dialog, PolyModeSelectShape);
        EXPECT_EQ(dialog->m_nMode, PolyModeSelectShape);
        EXPECT_EQ(dialog->m_pDiagram, nullptr) << "the shape's picture takes the diagram's place";
        EXPECT_NE(dialog->GetDlgItem(ShapePictureId), nullptr);
        EXPECT_EQ(dialog->GetDlgItem(GridResolutionEditId), nullptr);
        auto* shapes = dynamic_cast<CComboBox*>(dialog->GetDlgItem(ShapeComboId));
        ASSERT_NE(shapes, nullptr);
        ASSERT_NO_FATAL_FAILURE(ChooseInList(*shapes, "Custom (not listed)"));
        EXPECT_EQ(dialog->m_nMode, PolyModeAddDeleteVertex);
        EXPECT_NE(dialog->m_pDiagram, nullptr);
        EXPECT_NE(dialog->GetDlgItem(AddButtonId), nullptr);

        ChooseMode(dialog, PolyModeSelectShape);
        EXPECT_EQ(dialog->m_nMode, PolyModeSelectShape);
        EXPECT_EQ(PolygonShapeIndex, 0);
        shapes = dynamic_cast<CComboBox*>(dialog->GetDlgItem(ShapeComboId));
        ASSERT_NE(shapes, nullptr);
        EXPECT_EQ(shapes->GetCurSel(), 0) << "Triangle";
        for (UINT id = FirstDimensionEditId; id < FirstDimensionEditId + 6; ++id)
            EXPECT_EQ(dialog->GetDlgItem(static_cast<int>(id)) != nullptr, id < FirstDimensionEditId + 3)
                << id;
        dialog->PostMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(CPolyShapeDlg::LastMode, PolyModeSelectShape) << "the next dialog opens in it";
}

// Display Options: the background list chooses the diagram's background,
// and the Display Children box shows for a floor with spaces only.
TEST_F(PolygonDialog, TheBackgroundFloorDecidesWhetherChildrenMayShow)
{
    const LONG floorCommand = VynCommandIndex("FLOOR");
    const LONG ground = ComponentNamed("FLOOR", "Ground floor");
    LONG bare = VYNCREATEOBJECT(floorCommand, 0, "Bare floor");
    LONG changes = 0;
    ASSERT_TRUE(bare > 0 && INSERTVYNTREENODE(0, floorCommand, bare, &changes));
    SETACTIVEVYNREFERENCE(ground, 0, 1);
    SETACTIVEVYNREFERENCE(office, 0, 1);
    *GeometryShortSetting(2025) = 1;
    CPolyShapeDlg::LastMode = PolyModeDisplayOptions;
    Run([&](CPolyShapeDlg* dialog) {
        CWnd* children = dialog->GetDlgItem(DisplayChildrenCheckId);
        ASSERT_NE(children, nullptr);
        EXPECT_TRUE(children->IsWindowVisible()) << "the ground floor has spaces";
        auto* floors = dynamic_cast<CKAPComboBox*>(dialog->GetDlgItem(BackgroundFloorComboId));
        ASSERT_NE(floors, nullptr);
        ASSERT_NO_FATAL_FAILURE(ChooseInList(*floors, "Bare floor"));
        EXPECT_EQ(CPolyShapeDlg::BackgroundReference, bare);
        EXPECT_FALSE(children->IsWindowVisible());
        EXPECT_FALSE(children->IsWindowEnabled());
        ASSERT_NE(dialog->m_pDiagram, nullptr);
        EXPECT_EQ(dialog->m_pDiagram->m_background.m_lReference, bare);

        // Default Diagram Data fits the view and the fields show it.
        *GeometryFloatSetting(2021) = 50.0f;
        Press(dialog, DefaultDiagramButtonId);
        CString grid;
        dialog->GetDlgItem(GridResolutionEditId)->GetWindowText(grid);
        EXPECT_NE(*GeometryFloatSetting(2021), 50.0f);
        EXPECT_FLOAT_EQ(std::stof(std::string(grid)), *GeometryFloatSetting(2021));
        dialog->PostMessage(WM_COMMAND, IDCANCEL);
    });
}

// Select Shape: a dimension the shape cannot take is named and its edit
// takes the focus; a valid one replaces the vertices.
TEST_F(PolygonDialog, ApplyRefusesABadDimensionAndReplacesTheVertices)
{
    const LONG made = MakePolygon("Six points", {{0, 0}, {4, 0}, {8, 0}, {8, 4}, {4, 4}, {0, 4}});
    program.AnswerMessageBox("illegal values", IDOK);
    Run([&](CPolyShapeDlg* dialog) {
        EXPECT_EQ(dialog->m_nMode, PolyModeSelectShape);
        auto* shapes = dynamic_cast<CComboBox*>(dialog->GetDlgItem(ShapeComboId));
        ASSERT_NE(shapes, nullptr);
        ASSERT_NO_FATAL_FAILURE(ChooseInList(*shapes, "Rectangle"));
        TypeInto(dialog, FirstDimensionEditId, "0");
        TypeInto(dialog, FirstDimensionEditId + 1, "5");
        Press(dialog, ApplyButtonId);
        ASSERT_EQ(Boxes("Polygon Dimension Error(s)").size(), 1u);
        EXPECT_NE(Boxes("Polygon Dimension Error(s)")[0].find("Width must be > 0"), std::string::npos);
        ASSERT_NE(CWnd::GetFocus(), nullptr);
        EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), static_cast<int>(FirstDimensionEditId));
        EXPECT_EQ(Vertices(made).size(), 6u) << "nothing stored";

        shapes = dynamic_cast<CComboBox*>(dialog->GetDlgItem(ShapeComboId));
        ASSERT_NO_FATAL_FAILURE(ChooseInList(*shapes, "Square"));
        TypeInto(dialog, FirstDimensionEditId, "10");
        Press(dialog, ApplyButtonId);
        EXPECT_EQ(Vertices(made), (Outline{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
        EXPECT_EQ(dialog->m_nVertexCount, 4);
        Press(dialog, IDOK);
    });
    EXPECT_EQ(Boxes("Polygon Dimension Error(s)").size(), 1u);
}

// Add/Delete Vertex: a vertex typed by X and Y, or by angle and distance,
// and added with the button; Split Segment: a point typed on the segment
// after the current vertex and split there; a row of the vertex grid makes
// its vertex current.
TEST_F(PolygonDialog, TypedVerticesAreAddedAndSegmentsSplit)
{
    const LONG made = MakePolygon("Square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    CPolyShapeDlg::LastMode = PolyModeAddDeleteVertex;
    *GeometryShortSetting(2031) = 0;
    *GeometryShortSetting(2041) = 0;
    Run([&](CPolyShapeDlg* dialog) {
        CKAPPolyDiag* diagram = dialog->m_pDiagram;
        ASSERT_NE(diagram, nullptr);
        EXPECT_EQ(diagram->m_nCurrentVertex, 3) << "the last vertex is current";
        // From (10,10) to (0,10) the outline runs along -x: a right turn of
        // 90 degrees leads up.
        TypeInto(dialog, NewVertexAngleEditId, "90");
        TypeInto(dialog, NewVertexDistanceEditId, "10");
        EXPECT_NEAR(*GeometryFloatSetting(2032), 0.0f, 1e-4f);
        EXPECT_NEAR(*GeometryFloatSetting(2033), 20.0f, 1e-4f);
        TypeInto(dialog, NewVertexXEditId, "-5");
        TypeInto(dialog, NewVertexYEditId, "15");
        EXPECT_FLOAT_EQ(*GeometryFloatSetting(2035), std::hypot(5.0f, 5.0f));
        EXPECT_FLOAT_EQ(*GeometryFloatSetting(2034), 45.0f);
        Press(dialog, AddButtonId);
        EXPECT_EQ(Vertices(made), (Outline{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 15}}));
        EXPECT_EQ(diagram->m_nCurrentVertex, 4);
        EXPECT_FLOAT_EQ(*GeometryFloatSetting(2035), 0.0f) << "the entry is cleared";

        // The grid's row 2 makes vertex 2 current.
        dialog->SendMessage(WM_CTRLFOCUS, VertexGridId, 2);
        EXPECT_EQ(diagram->m_nCurrentVertex, 1);

        ChooseMode(dialog, PolyModeSplitSegment);
        ASSERT_EQ(dialog->m_nMode, PolyModeSplitSegment);
        // The segment from (10,0) to (10,10): Y gives X and the distance.
        TypeInto(dialog, SplitYEditId, "4");
        EXPECT_FLOAT_EQ(*GeometryFloatSetting(2042), 10.0f);
        EXPECT_FLOAT_EQ(*GeometryFloatSetting(2044), 4.0f);
        TypeInto(dialog, SplitXEditId, "3");
        EXPECT_FLOAT_EQ(*GeometryFloatSetting(2043), 0.0f) << "off the segment: the others are 0";
        program.AnswerMessageBox("X value out of range.", IDOK);
        Press(dialog, SplitButtonId);
        EXPECT_EQ(Vertices(made).size(), 5u);
        TypeInto(dialog, SplitYEditId, "4");
        Press(dialog, SplitButtonId);
        EXPECT_EQ(Vertices(made), (Outline{{0, 0}, {10, 0}, {10, 4}, {10, 10}, {0, 10}, {-5, 15}}));
        Press(dialog, IDOK);
    });
}

// Another polygon chosen in the dialog's list: the one left is checked
// first (Cancel stays with it, OK leaves it as it is) and evaluated, and the
// dialog goes over to the new one.
TEST_F(PolygonDialog, AnotherPolygonIsChosenAfterTheOneLeftIsChecked)
{
    const LONG meeting = ComponentNamed("POLYGON", "Meeting room plan");
    ASSERT_GT(meeting, 0);
    const LONG two = MakePolygon("Two points", {{0, 0}, {10, 0}});
    CPolyShapeDlg::LastMode = PolyModeAddDeleteVertex;
    const char* tooFew = "The currently active polygon has too few vertices";
    program.AnswerMessageBox(tooFew, IDCANCEL);
    program.AnswerMessageBox(tooFew, IDOK);
    Run([&](CPolyShapeDlg* dialog) {
        ASSERT_NE(dialog->m_pPolygonCombo, nullptr);
        CString caption;
        ASSERT_NO_FATAL_FAILURE(ChooseInList(*dialog->m_pPolygonCombo, "Meeting room plan"));
        EXPECT_EQ(GETACTIVEVYNREFERENCE(polygon), two) << "Cancel stays with the polygon";
        EXPECT_EQ(program.MessageBoxesShown().size(), 1u);

        ASSERT_NO_FATAL_FAILURE(ChooseInList(*dialog->m_pPolygonCombo, "Meeting room plan"));
        EXPECT_EQ(program.MessageBoxesShown().size(), 2u) << "one question for the polygon left";
        EXPECT_EQ(GETACTIVEVYNREFERENCE(polygon), meeting);
        EXPECT_EQ(CPolyShapeDlg::LastActivePolygon, meeting);
        EXPECT_EQ(CPolyShapeDlg::AcceptedPolygon, 0);
        EXPECT_EQ(TheCoreState.EditTrackingOn, 0) << "tracking is on only around the evaluation";
        EXPECT_EQ(Vertices(two), (Outline{{0, 0}, {10, 0}})) << "left as it was";
        dialog->GetWindowText(caption);
        EXPECT_EQ(caption, "'Meeting room plan' Polygon Data");
        ASSERT_NE(dialog->m_pDiagram, nullptr);
        EXPECT_EQ(dialog->m_pDiagram->m_edited.m_nVertexCount, 4) << "the diagram shows the new polygon";
        EXPECT_EQ(dialog->m_nVertexCount, 4);
        Press(dialog, IDOK);
    });
}

// The pointer over the diagram: its place in the polygon's coordinates and,
// with a polygon origin, in the floor's.
TEST_F(PolygonDialog, TheReadoutsShowThePointerInPolygonAndFloorCoordinates)
{
    *GeometryShortSetting(2025) = 1;
    *GeometryFloatSetting(2027) = 10.0f;
    CPolyShapeDlg::LastMode = PolyModeAddDeleteVertex;
    Run([&](CPolyShapeDlg* dialog) {
        CKAPPolyDiag* diagram = dialog->m_pDiagram;
        ASSERT_NE(diagram, nullptr);
        ASSERT_EQ(diagram->m_nOriginOn, 1);
        // A grid point, whose world coordinates are exact.
        CPoint at(diagram->SnapPixelX(diagram->WorldToPixelX(5.0f)),
                  diagram->SnapPixelY(diagram->WorldToPixelY(5.0f)));
        diagram->PixelToWorld(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y));
        const float x = diagram->m_fMouseWorldX, y = diagram->m_fMouseWorldY;
        diagram->ClientToScreen(&at);
        auto log = std::make_shared<CallLog>();
        ASSERT_TRUE(user::internal::AttachWindowRecorder(dialog->m_hWnd, log));
        program.MouseMove(at.x, at.y);
        program.PumpUntilIdle();
        user::internal::AttachWindowRecorder(dialog->m_hWnd, nullptr);
        auto shown = [&](float value) {
            const std::string text =
                std::string(CPolyShapeDlg::FormatCoordinate(value, CoordinatePrecisionOf()));
            return std::any_of(log->lines.begin(), log->lines.end(), [&](const std::string& line) {
                return line.find(", " + text + ", ") != std::string::npos;
            });
        };
        EXPECT_TRUE(shown(x)) << "the floor's x";
        EXPECT_TRUE(shown(x - 10.0f)) << "the polygon's x";
        EXPECT_TRUE(shown(y));
        EXPECT_TRUE(std::any_of(log->lines.begin(), log->lines.end(), [](const std::string& line) {
            return line.find("Floor  X:") != std::string::npos;
        }));
        dialog->PostMessage(WM_COMMAND, IDCANCEL);
    });
}

// Made modeless, the dialog is there at once, holds edit tracking off
// while open, and deletes itself with its window.
TEST_F(PolygonDialog, AModelessDialogGoesWithItsWindow)
{
    TheCoreState.EditTrackingOn = 1;
    auto* dialog = new CPolyShapeDlg(CKAPDlg::Modeless, 0, frame);
    ASSERT_TRUE(::IsWindow(dialog->m_hWnd));
    EXPECT_NE(dialog->m_pVertexGrid, nullptr);
    EXPECT_EQ(dialog->m_nMode, PolyModeSelectShape);
    EXPECT_EQ(TheCoreState.EditTrackingOn, 0);
    dialog->DestroyWindow();
    program.PumpUntilIdle();
    EXPECT_EQ(TheCoreState.EditTrackingOn, 1) << "given back";
    EXPECT_EQ(CPolyShapeDlg::LastMode, PolyModeSelectShape);
}

// The list commands insert and remove at the dialog's vertex grid.
TEST_F(PolygonDialog, TheGridCommandsWorkOnTheDialogsVertexGrid)
{
    const LONG made = MakePolygon("Square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    CPolyShapeDlg::LastMode = PolyModeAddDeleteVertex;
    Run([&](CPolyShapeDlg* dialog) {
        ASSERT_NE(dialog->m_pVertexGrid, nullptr);
        EXPECT_EQ(dialog->m_pVertexGrid->GetDlgCtrlID(), PolygonGridId);
        dialog->GetDlgItem(IDOK)->SetFocus();
        EXPECT_EQ(frame->ScreenButtonCommand(31871), 1);
        program.PumpUntilIdle();
        EXPECT_EQ(Vertices(made), (Outline{{10, 0}, {10, 10}, {0, 10}}));
        dialog->GetDlgItem(IDOK)->SetFocus();
        EXPECT_EQ(frame->ScreenButtonCommand(31870), 1);
        program.PumpUntilIdle();
        EXPECT_EQ(Vertices(made).size(), 4u);
        Press(dialog, IDOK);
    });
}

} // namespace
