// The floor plan of one generated floor of 1,000 spaces (a grid of 40 by 25
// rooms of 5 by 4 metres), each with four walls: exterior walls on the
// building's edge, each with a window, interior walls inside. Timed: the
// plan tree loaded from the model, the plan drawn with its hit regions, and
// one hit test. Each is paired with a floor: the spaces' geometry blocks
// copied, the plan area filled, the regions' boxes tested. The plan's redraw
// is also paired with Cairo (antialiasing off) drawing the same outlines,
// bands and lines with the same pens and fills on an image of the window's
// size; its target is to cost no more than that ("ratio_in_target").
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "geometry/floorplan.h"
#include "plan/floorplanindex.h"
#include "plan/planpointpool.h"
#include "plan/plantree.h"
#include "screens/frameservices.h"

#include "PairedRounds.h"
#include "harness/headless.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Forty columns by twenty-five rows give the 1,000 spaces that Setup checks for: 1,000 spaces and
// 4 × 1,000 = 4,000 walls.
constexpr int Columns = 40, Rows = 25;
// At 5 by 4 metres each, the grid spans 200 by 100 metres, the WIDTH and DEPTH written into the
// FLOOR.
constexpr float RoomWidth = 5, RoomDepth = 4;

// Builds the model's input text in three parts: the floor header, then every polygon, then every
// space, which names its polygon in quotes and is followed by its four walls.
std::string GeneratedFloor()
{
    std::string text = "$UNITS METRIC\r\n\"Plan floor\" = FLOOR\r\n   WIDTH = 200\r\n   DEPTH = 100\r\n"
                       "   FLOOR-HEIGHT = 3.5\r\n   SPACE-HEIGHT = 3\r\n   ..\r\n";
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            // Each name is unique per cell, for example "R2C3". Its polygon is "R2C3 plan", its
            // walls are "R2C3 W1" to "R2C3 W4", and its windows are "R2C3 W1 window" and so on.
            const std::string name = "R" + std::to_string(row) + "C" + std::to_string(column);
            // Row 2, column 3 gives x = 15 and y = 8. Its vertices are then (15, 8), (20, 8), (20,
            // 12) and (15, 12), running counter-clockwise with y pointing up.
            const float x = column * RoomWidth, y = row * RoomDepth;
            text += "\"" + name + " plan\" = POLYGON\r\n";
            // std::to_string on a float writes six decimals, so a vertex reads "( 15.000000,
            // 8.000000 )".
            text += "   V1 = ( " + std::to_string(x) + ", " + std::to_string(y) + " )\r\n";
            text += "   V2 = ( " + std::to_string(x + RoomWidth) + ", " + std::to_string(y) + " )\r\n";
            text += "   V3 = ( " + std::to_string(x + RoomWidth) + ", " + std::to_string(y + RoomDepth) + " )\r\n";
            text += "   V4 = ( " + std::to_string(x) + ", " + std::to_string(y + RoomDepth) + " )\r\n   ..\r\n";
        }
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const std::string name = "R" + std::to_string(row) + "C" + std::to_string(column);
            text += "\"" + name + "\" = SPACE\r\n   POLYGON = \"" + name + " plan\"\r\n   HEIGHT = 3\r\n   ..\r\n";
            // Edges V1 (south), V2 (east), V3 (north), V4 (west).
            const bool outside[4] = {row == 0, column == Columns - 1, row == Rows - 1, column == 0};
            // Wall n is placed on the space's edge from vertex n onwards through LOCATION =
            // SPACE-Vn. A corner room such as R0C0 gets two exterior walls, its south and west
            // ones.
            for (int edge = 0; edge < 4; ++edge) {
                const std::string wall = name + " W" + std::to_string(edge + 1);
                text += "\"" + wall + "\" = " + (outside[edge] ? "EXTERIOR-WALL" : "INTERIOR-WALL") +
                        "\r\n   LOCATION = SPACE-V" + std::to_string(edge + 1) + "\r\n   ..\r\n";
                // Only exterior walls get a window, and every window has the same position and
                // size.
                if (outside[edge])
                    text += "\"" + wall + " window\" = WINDOW\r\n   X = 1\r\n   Y = 1\r\n   WIDTH = 2\r\n"
                            "   HEIGHT = 1.5\r\n   ..\r\n";
            }
        }
    return text;
}

// The drawing's only change is that PlanDocument returns whatever document Setup stores here.
class Plan : public CPlanDrawing {
public:
    CDocument* document = nullptr;

protected:
    CDocument* PlanDocument() const override { return document; }
};

// Looks the command up by its name. The result is 0 when GETVYNINFO reports failure.
LONG CommandIndex(const char* name)
{
    VynInfo info;
    info.commandName = name;
    return GETVYNINFO(&info, 0) ? info.command : 0;
}

// The generated floor as the model, a window to draw on and a plan drawing
// laid out as the building view lays it out on an 800 x 600 screen.
struct Setup {
    // Kept so that Setup can reach drive C's host directory and pump the window's messages.
    harness::HeadlessProgram* program = nullptr;
    CVeloraDoc* document = nullptr;
    Plan plan;
    HWND window{};
    CDC* dc = nullptr;
    LONG floor = 0;
    // Set only by the last step of the constructor. Every early return leaves it false, and then
    // each benchmark skips with an error.
    bool ready = false;

    Setup()
    {
        AfxStartModules();
        harness::ScreenOptions screen;
        screen.width = 800;
        screen.height = 600;
        program = new harness::HeadlessProgram(screen);
        // The vocabulary is loaded, the engine is started and the first input is read, in that
        // order. Any result other than the expected one stops setup.
        if (LOADVYNKEYFILE("C:\\VELORA\\QENZ\\VYNKEYS.DEF", "VYNKEYS.DEF", nullptr) != 1 ||
            TESSAROINITIALIZE() != 1 || READQENVYNINPUTFILE(0, 1, 0, 0) != 0 || !LoadFloorKeywordIndices(nullptr))
            return;
        const std::string directory = program->Drives().DriveC() + "/BENCH";
        // The result is ignored, so a directory left by an earlier run is simply reused.
        mkdir(directory.c_str(), 0755);
        harness::WriteHostFile(directory + "/PLAN.INP", GeneratedFloor());
        TESSAROINITFILEDIRINFO("C:\\BENCH\\", "C:\\VELORA\\QENZ\\", "PLAN.INP");
        if (READQENVYNINPUTFILE(0, 0, 0, 0) != 0)
            return;
        // Static, so the array handed to INITVYNTREECOMMANDS stays alive for the whole program.
        static std::vector<LONG> tree;
        for (const char* command : {"FLOOR", "SPACE", "EXTERIOR-WALL", "INTERIOR-WALL", "WINDOW"})
            tree.push_back(CommandIndex(command));
        // The count goes first: the five indices become {5, FLOOR, SPACE, EXTERIOR-WALL,
        // INTERIOR-WALL, WINDOW}.
        tree.insert(tree.begin(), static_cast<LONG>(tree.size()));
        INITVYNTREECOMMANDS(tree.data());
        LONG changes = 0;
        CREATEVYNTREE(&changes);
        TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0);
        // Tree, dependencies and geometry are built in that order. A nonzero result from the
        // geometry step stops setup.
        if (VYNRECALCGEOMETRY() != 0)
            return;
        floor = GETACTIVEVYNREFERENCE(CommandIndex("FLOOR"));
        // The window is 800 × 560 pixels, the same rectangle DrawFloorPlan receives and the size
        // of the Cairo image.
        window = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 560, HWND{}, HMENU{}, HINSTANCE{},
                              nullptr);
        // The window's pending messages are handled before the shared GDI objects are made for it.
        program->PumpUntilIdle();
        InitSharedGdiObjects(CWnd::FromHandle(window));
        dc = CDC::FromHandle(GetDC(window));
        document = new CVeloraDoc;
        plan.document = document;
        // The plan area is 580 × 500 pixels, with the separators just left of it (x = 180) and
        // just below it (y = 530).
        plan.m_planArea.SetRect(200, 20, 780, 520);
        plan.m_dFactorX = plan.m_dFactorY = 1.0;
        plan.m_nSeparatorX = 180;
        plan.m_nSeparatorY = 530;
        CurrentModuleState = 5;
        LoadPlanTree(floor, PlanZoneFilter{});
        // Ready only when the plan tree holds 1,000 spaces and 4,000 walls.
        ready = CurrentPlanFloor && PlanSpaceTotal == Columns * Rows && PlanWallTotal == 4 * Columns * Rows;
    }
};

// Built on the first call and shared by all four benchmarks. It is never destroyed, so every
// benchmark reuses the same model, window and drawing.
Setup& TheSetup()
{
    static Setup* setup = new Setup; // lives as long as the benchmark
    return *setup;
}

void BM_PlanTreeLoad(benchmark::State& state)
{
    Setup& setup = TheSetup();
    if (!setup.ready) {
        state.SkipWithError("the generated floor did not load");
        return;
    }
    // When Round returns false, the loop below ends.
    PairedRounds rounds(state);
    std::vector<float> copied;
    for (auto _ : state)
        if (!rounds.Round(
                [&] {
                    // Each round reloads the whole tree. The round counts as a success only when
                    // all 1,000 spaces come back.
                    LoadPlanTree(setup.floor, PlanZoneFilter{});
                    return PlanSpaceTotal == Columns * Rows;
                },
                [&] {
                    // The spaces' outlines copied as they come.
                    copied.clear();
                    // As read here, each geometry block holds a 4-byte count n followed by n
                    // points of three floats each. For n = 4, that means 48 bytes copied into 12
                    // floats.
                    for (SHORT s = 0; s < CurrentPlanFloor->spaceCount; ++s) {
                        const auto* block = static_cast<const std::byte*>(
                            TESSARO_GETGEOMETRYBYREFIDX(1, CurrentPlanFloor->spaces[s].reference - 1, 0));
                        int32_t n = 0;
                        std::memcpy(&n, block, 4);
                        const size_t at = copied.size();
                        copied.resize(at + 3 * static_cast<size_t>(n));
                        std::memcpy(copied.data() + at, block + 4, 12 * static_cast<size_t>(n));
                    }
                    return !copied.empty();
                },
                "loading failed"))
            break;
    // Both counters come from the tree as it stands after the last load.
    state.counters["walls"] = PlanWallTotal;
    state.counters["openings"] = PlanOpeningTotal;
}
BENCHMARK(BM_PlanTreeLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlanDraw(benchmark::State& state)
{
    Setup& setup = TheSetup();
    if (!setup.ready) {
        state.SkipWithError("the generated floor did not load");
        return;
    }
    PairedRounds rounds(state);
    for (auto _ : state)
        if (!rounds.Round(
                [&] {
                    // The whole window is drawn. The round succeeds only if a region was recorded
                    // for each of the 4,000 walls.
                    setup.plan.DrawFloorPlan(setup.dc, CRect(0, 0, 800, 560));
                    return setup.plan.m_nWallRgns == 4 * Columns * Rows;
                },
                [&] {
                    // The floor is the cost of filling the plan area white with the shared brush.
                    setup.dc->FillRect(&setup.plan.m_planArea, &SharedDrawing->whiteBrush);
                    return true;
                },
                "drawing failed"))
            break;
}
BENCHMARK(BM_PlanDraw)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the plan draws, in its order: the floor's and spaces' outlines in a
// dotted grey pen round an 8 x 8 pattern, each wall's band in its colour
// (outline and fill) followed by its openings' lines.
struct PlanShapes {
    // The kind decides how Draw renders a shape. Outlines are filled with the dotted tile and
    // stroked dashed. Bands are filled and stroked in their colour. Lines are only stroked, at
    // their width.
    struct Shape {
        enum Kind { Outline, Band, Line } kind;
        COLORREF colour;
        double width;
        std::vector<POINT> points;
    };
    std::vector<Shape> shapes;
};

// Reads the global CurrentPlanFloor together with the drawing's scale and window. It must
// therefore follow a DrawFloorPlan that has laid those out.
PlanShapes ShapesOf(const CPlanDrawing& plan)
{
    PlanShapes out;
    const PlanFloor* floor = CurrentPlanFloor;
    auto outline = [&](const PlanPoint* points, int count) {
        PlanShapes::Shape shape{PlanShapes::Shape::Outline, RGB(128, 128, 128), 1, {}};
        for (int i = 0; i < count; ++i)
            shape.points.push_back(plan.PlanToPixel(points[i]));
        out.shapes.push_back(std::move(shape));
    };
    outline(floor->points, floor->pointCount);
    for (SHORT s = 0; s < floor->spaceCount; ++s)
        outline(floor->spaces[s].points, floor->spaces[s].pointCount);
    const double scale = plan.m_fPlanScale;
    // These map plan coordinates to pixels without rounding, and y is flipped. With scale 2,
    // minimum x 0 and left 200, a plan x of 10 gives pixel 220.
    auto endX = [&](const PlanPoint& p) {
        return scale * (p.x - double(plan.m_planWindow[PlanMinX])) + plan.m_planArea.left;
    };
    auto endY = [&](const PlanPoint& p) {
        return plan.m_planArea.bottom - scale * (p.y - double(plan.m_planWindow[PlanMinY]));
    };
    // The average of the two factors, times 4.5, is truncated. Factors of 1 and 1 give 4.5, which
    // becomes 4.
    const double width = std::trunc((ScreenSizeFactorX + ScreenSizeFactorY) * 4.5 / 2.0);
    for (SHORT s = 0; s < floor->spaceCount; ++s)
        for (SHORT w = 0; w < floor->spaces[s].wallCount; ++w) {
            const PlanWall& wall = floor->spaces[s].walls[w];
            const double x0 = endX(wall.points[0]), y0 = endY(wall.points[0]);
            const double x1 = endX(wall.points[1]), y1 = endY(wall.points[1]);
            // t is the band's half thickness: 2 pixels for kind 1 and 2√2 ≈ 2.83 pixels otherwise.
            const double angle = LineAngleDegrees(x0, y0, x1, y1),
                         t = wall.kind == 1 ? 2.0 : 2.0 * std::sqrt(2.0);
            // Offsets an end by t, turned by the given amount from the wall's angle. Pixel y grows
            // downwards, hence the minus. Adding 0.5 before the cast rounds non-negative values to
            // the nearest pixel.
            auto at = [&](double x, double y, double turn) {
                return POINT{static_cast<int16_t>(x + t * std::cos(angle + turn) + 0.5),
                             static_cast<int16_t>(y - t * std::sin(angle + turn) + 0.5)};
            };
            const double quarter = 3.14159265358979323846 / 2;
            // The corners go out along one side and back along the other, so the four points trace
            // the band without crossing.
            out.shapes.push_back(
                {PlanShapes::Shape::Band,
                 GetPlanElementColor(static_cast<int16_t>(wall.command), 0),
                 1,
                 {at(x0, y0, quarter), at(x1, y1, quarter), at(x1, y1, -quarter), at(x0, y0, -quarter)}});
            // Each opening becomes a two-point line at the pen width worked out above, with its
            // ends rounded to pixels.
            for (SHORT o = 0; o < wall.windowCount; ++o)
                out.shapes.push_back({PlanShapes::Shape::Line,
                                      GetPlanElementColor(static_cast<int16_t>(wall.windows[o].command), 0),
                                      width,
                                      {plan.PlanToPixelRounded(wall.windows[o].points[0]),
                                       plan.PlanToPixelRounded(wall.windows[o].points[1])}});
        }
    return out;
}

// The shapes drawn by Cairo as a program drawing them one by one would: a
// path each, the source and the pen's dashes set when they change.
class CairoPlan {
public:
    explicit CairoPlan(int width, int height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
          m_cairo(cairo_create(m_surface))
    {
        // Cairo antialiasing is switched off here.
        cairo_set_antialias(m_cairo, CAIRO_ANTIALIAS_NONE);
        m_tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
        auto* bits = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_tile));
        const int stride = cairo_image_surface_get_stride(m_tile) / 4;
        // A pixel is grey where (x + y) % 4 == 0. Row 0 is grey at x = 0 and 4, and row 1 at x = 3
        // and 7. The stride is divided by 4 because each RGB24 pixel takes four bytes.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                bits[y * stride + x] = (x + y) % 4 == 0 ? 0x808080 : 0xFFFFFF;
        // Cairo requires this after pixels have been written directly into a surface's data.
        cairo_surface_mark_dirty(m_tile);
        m_pattern = cairo_pattern_create_for_surface(m_tile);
        // Repeat tiles the 8 × 8 pattern over the whole surface, and nearest filtering keeps its
        // dots sharp.
        cairo_pattern_set_extend(m_pattern, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(m_pattern, CAIRO_FILTER_NEAREST);
    }
    ~CairoPlan()
    {
        // Everything is released in the reverse order of creation, the pattern before the tile it
        // uses.
        cairo_pattern_destroy(m_pattern);
        cairo_surface_destroy(m_tile);
        cairo_destroy(m_cairo);
        cairo_surface_destroy(m_surface);
    }
    // A copy would destroy the same Cairo objects twice.
    CairoPlan(const CairoPlan&) = delete;
    CairoPlan& operator=(const CairoPlan&) = delete;

    void Draw(const PlanShapes& plan)
    {
        cairo_t* cr = m_cairo;
        const double dots[] = {3, 3};
        // Starting at -1 makes the first shape always set the dash. After that the dash changes
        // only when the kind changes: dotted (3 on, 3 off) for outlines, solid for everything
        // else.
        int kind = -1;
        for (const PlanShapes::Shape& shape : plan.shapes) {
            if (shape.kind != kind) {
                kind = shape.kind;
                cairo_set_dash(cr, dots, shape.kind == PlanShapes::Shape::Outline ? 2 : 0, 0);
            }
            // Adding 0.5 centres each point on its pixel, so a 1-pixel stroke covers whole pixels.
            cairo_move_to(cr, shape.points[0].x + 0.5, shape.points[0].y + 0.5);
            for (size_t i = 1; i < shape.points.size(); ++i)
                cairo_line_to(cr, shape.points[i].x + 0.5, shape.points[i].y + 0.5);
            auto colour = [&](COLORREF c) {
                cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
            };
            // Lines are only stroked. The stroke uses up the path, so the next shape starts
            // afresh.
            if (shape.kind == PlanShapes::Shape::Line) {
                cairo_set_line_width(cr, shape.width);
                colour(shape.colour);
                cairo_stroke(cr);
                continue;
            }
            cairo_close_path(cr);
            cairo_set_line_width(cr, 1);
            if (shape.kind == PlanShapes::Shape::Outline)
                cairo_set_source(cr, m_pattern);
            else
                colour(shape.colour);
            // The fill keeps the path, so the same outline is then stroked in the shape's colour
            // over the pattern or fill.
            cairo_fill_preserve(cr);
            colour(shape.colour);
            cairo_stroke(cr);
        }
        cairo_surface_flush(m_surface);
    }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cairo;
    cairo_surface_t* m_tile = nullptr;
    cairo_pattern_t* m_pattern = nullptr;
};

void BM_PlanDrawBesideCairo(benchmark::State& state)
{
    Setup& setup = TheSetup();
    if (!setup.ready) {
        state.SkipWithError("the generated floor did not load");
        return;
    }
    // Drawn once so that the layout ShapesOf reads matches this 800 × 560 drawing. The shapes are
    // then built outside the timed rounds.
    setup.plan.DrawFloorPlan(setup.dc, CRect(0, 0, 800, 560));
    const PlanShapes shapes = ShapesOf(setup.plan);
    CairoPlan cairo(800, 560);
    {
        // Scoped so that rounds ends before the ratio counter is read below.
        PairedRounds rounds(state);
        for (auto _ : state)
            if (!rounds.Round(
                    [&] {
                        setup.plan.DrawFloorPlan(setup.dc, CRect(0, 0, 800, 560));
                        return setup.plan.m_nWallRgns == 4 * Columns * Rows;
                    },
                    [&] {
                        cairo.Draw(shapes);
                        return true;
                    },
                    "drawing failed"))
                break;
    }
    // A missing ratio counts as 0. The target is met only for 0 < ratio ≤ 1, so 0.8 gives 1 while
    // 1.2 or no ratio gives 0.
    const double ratio = state.counters.count("ratio") ? double(state.counters["ratio"]) : 0;
    state.counters["ratio_in_target"] = ratio > 0 && ratio <= 1.0 ? 1 : 0;
    state.counters["shapes"] = static_cast<double>(shapes.shapes.size());
}
BENCHMARK(BM_PlanDrawBesideCairo)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlanHitTest(benchmark::State& state)
{
    Setup& setup = TheSetup();
    if (!setup.ready) {
        state.SkipWithError("the generated floor did not load");
        return;
    }
    // Drawing fills the region arrays that the hit test and the floor use.
    setup.plan.DrawFloorPlan(setup.dc, CRect(0, 0, 800, 560));
    // A point on the building's middle.
    const CPoint point = setup.plan.m_planArea.CenterPoint();
    std::vector<RECT> boxes;
    auto addBoxes = [&](const CKAPRgn* array, int16_t count) {
        for (int16_t i = 0; i < count; ++i) {
            RECT box;
            array[i].GetRgnBox(&box);
            boxes.push_back(box);
        }
    };
    // The boxes are gathered once, outside the rounds: openings, then walls, then spaces.
    addBoxes(setup.plan.m_pOpeningRgns, setup.plan.m_nOpeningRgns);
    addBoxes(setup.plan.m_pWallRgns, setup.plan.m_nWallRgns);
    addBoxes(setup.plan.m_pSpaceRgns, setup.plan.m_nSpaceRgns);
    PairedRounds rounds(state);
    size_t hits = 0;
    for (auto _ : state)
        if (!rounds.Round(
                [&] {
                    // The last round's number of hits is kept for the counter.
                    hits = setup.plan.PlanHitTest(point).size();
                    return hits > 0;
                },
                [&] {
                    // The floor checks the point against every box's rectangle. DoNotOptimize
                    // keeps the count from being removed.
                    int inside = 0;
                    for (const RECT& box : boxes)
                        inside += PtInRect(&box, point) ? 1 : 0;
                    benchmark::DoNotOptimize(inside);
                    return true;
                },
                "the hit test found nothing"))
            break;
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_PlanHitTest)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
