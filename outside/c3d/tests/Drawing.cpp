// A box drawn through the current device context: hidden faces stay
// hidden, the wire frame fills nothing, and every facet drawn leaves a back
// reference with its screen outline, nearest first.
#include "c3d/c3d.h"
#include "harness/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int Size = 200;
constexpr COLORREF Background = RGB(255, 255, 255);

// The faces of a box from (0, 0, 0) to (100, 100, 100), each in a colour
// of its own: front (z 0), top (y 100), left (x 0) face an eye at
// (-200, 250, -300); back, bottom and right are hidden.
struct Face {
    const char* name;
    std::array<int, 4> corners; // indexes into the box's corners
    COLORREF colour;
    bool seen;
};
const Face Faces[] = {
    {"front", {0, 1, 3, 2}, RGB(255, 0, 0), true},  {"back", {4, 5, 7, 6}, RGB(0, 255, 0), false},
    {"top", {2, 3, 7, 6}, RGB(0, 0, 255), true},    {"bottom", {0, 1, 5, 4}, RGB(255, 255, 0), false},
    {"left", {0, 2, 6, 4}, RGB(0, 255, 255), true}, {"right", {1, 3, 7, 5}, RGB(255, 0, 255), false},
};

class Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, Size, Size, nullptr, nullptr,
                              nullptr, nullptr);
        ASSERT_TRUE(window);
        program.PumpUntilIdle();
        dc = GetDC(window);
        _INIT3D(0);
        _SETBACKREFERENCES(1);
        collection = _NEWCOLLECTION(1);
        C3DHandle group = _NEWGROUP(1);
        c3d::StoreInt32(collection + c3d::CollectionGroups, static_cast<std::int32_t>(group));
        C3DPoint corners[8];
        for (int i = 0; i < 8; ++i)
            _SETPT3D(&corners[i], (i & 1) * 100 * FixedOne, ((i >> 1) & 1) * 100 * FixedOne,
                     ((i >> 2) & 1) * 100 * FixedOne);
        for (const Face& face : Faces) {
            std::byte facet[c3d::FacetRecordSize];
            SHORT indexes[4];
            for (int i = 0; i < 4; ++i)
                indexes[i] = static_cast<SHORT>(face.corners[static_cast<std::size_t>(i)]);
            ASSERT_EQ(_MAKEPOLYFACET(facet, 4, indexes, corners), 1);
            std::byte attributes[c3d::PatchAttributesSize] = {};
            const int channels[3] = {GetRValue(face.colour), GetGValue(face.colour), GetBValue(face.colour)};
            for (int i = 0; i < 3; ++i)
                c3d::StoreInt16(attributes + c3d::attributes::Fill + 2 * i,
                                static_cast<SHORT>(2 * channels[i]));
            c3d::StoreInt16(attributes + c3d::attributes::Frame, -1); // no frame line
            ASSERT_EQ(_NEWPATCH(group, 0, 8, corners, 1, facet, attributes, _GETMATRIX(1)), 0);
        }
    }
    void TearDown() override
    {
        _DISPOSECOLLECTION(collection);
        _PURGEBACKREFS();
        ReleaseDC(window, dc);
        DestroyWindow(window);
        EXPECT_EQ(c3d::internal::LiveGroups(), 0u);
    }

    // Over the background, before the box: `mark` in black, when given.
    void Draw(SHORT mode, int eyeX = -200, const RECT* mark = nullptr)
    {
        RECT all{0, 0, Size, Size};
        HBRUSH white = CreateSolidBrush(Background);
        FillRect(dc, &all, white);
        DeleteObject(white);
        if (mark)
            FillRect(dc, mark, HBRUSH(GetStockObject(BLACK_BRUSH)));
        C3DPoint eye, target;
        _SETPT3D(&eye, eyeX * FixedOne, 250 * FixedOne, -300 * FixedOne);
        _SETPT3D(&target, 50 * FixedOne, 50 * FixedOne, 50 * FixedOne);
        _SETCURRENTDC(dc);
        _SETCENTER(Size / 2 * FixedOne, Size / 2 * FixedOne);
        _AIMCAMERA(&eye, &target, 40 * FixedOne, 0);
        _COMBINEREFERENCEFRAMES();
        std::byte* copy = collection;
        ASSERT_EQ(_CLONECOLLECTION(&copy), 0);
        if (mode >= 0)
            _INITZPOLY(&all);
        _XFRENDERCOLLECTION(copy, _GETMATRIX(2), nullptr, mode);
        if (mode >= 0)
            _TERMZPOLY();
        _DISPOSECOLLECTION(copy);
    }

    // Draws in a paint of the columns from `left` to `right` (the part a
    // submenu uncovered), with the picture's rectangle selected as the
    // paint's clip region.
    void PaintColumn(SHORT mode, int left, int right)
    {
        RECT strip{static_cast<std::int16_t>(left), 0, static_cast<std::int16_t>(right), Size};
        InvalidateRect(window, &strip, FALSE);
        PAINTSTRUCT paint;
        HDC painting = BeginPaint(window, &paint);
        HRGN picture = CreateRectRgn(0, 0, Size, Size);
        SelectClipRgn(painting, picture);
        DeleteObject(picture);
        std::swap(dc, painting);
        Draw(mode);
        std::swap(dc, painting);
        EndPaint(window, &paint);
    }

    // Adds a black triangle of the corners given to the box's group, in a
    // patch of its own: its edges without a fill, or its face without edges.
    enum class Black { Edges, Face };
    void AddTriangle(const std::array<std::array<int, 3>, 3>& at, Black black)
    {
        C3DPoint corners[3];
        for (std::size_t i = 0; i < 3; ++i)
            _SETPT3D(&corners[i], at[i][0] * FixedOne, at[i][1] * FixedOne, at[i][2] * FixedOne);
        std::byte facet[c3d::FacetRecordSize];
        const SHORT indexes[3] = {0, 1, 2};
        ASSERT_EQ(_MAKEPOLYFACET(facet, 3, indexes, corners), 1);
        std::byte attributes[c3d::PatchAttributesSize] = {};
        c3d::StoreInt16(attributes + (black == Black::Edges ? c3d::attributes::Fill : c3d::attributes::Frame),
                        -1);
        const auto group = static_cast<C3DHandle>(c3d::LoadInt32(collection + c3d::CollectionGroups));
        ASSERT_EQ(_NEWPATCH(group, 0, 3, corners, 1, facet, attributes, _GETMATRIX(1)), 0);
    }

    std::set<COLORREF> ColoursOnScreen() const
    {
        std::set<COLORREF> colours;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                colours.insert(program.PixelAt(x, y));
        return colours;
    }

    std::vector<COLORREF> Picture() const
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                pixels.push_back(program.PixelAt(x, y));
        return pixels;
    }

    // Every back-reference record's facet and outline, in list order.
    static std::vector<std::vector<int>> BackReferences()
    {
        std::vector<std::vector<int>> records;
        for (const std::byte* record = _GETBACKREFLIST(); record;
             record = c3d::internal::ResolveBackReference(
                 static_cast<C3DHandle>(c3d::LoadInt32(record + c3d::backref::Next)))) {
            std::vector<int> fields{c3d::LoadInt16(record + c3d::backref::Group),
                                    c3d::LoadInt32(record + c3d::backref::Facet)};
            for (int i = 0; i < 2 * c3d::LoadInt16(record + c3d::backref::PointCount); ++i)
                fields.push_back(c3d::LoadInt16(record + c3d::backref::Points + 2 * std::size_t(i)));
            records.push_back(fields);
        }
        return records;
    }

    harness::HeadlessProgram program;
    HWND window;
    HDC dc;
    std::byte* collection = nullptr;
};

TEST_F(Drawing, HiddenFacesOfABoxStayHidden)
{
    Draw(0);
    std::set<COLORREF> colours = ColoursOnScreen();
    for (const Face& face : Faces)
        EXPECT_EQ(colours.count(face.colour), face.seen ? 1u : 0u) << face.name;
    EXPECT_EQ(program.PixelAt(Size / 2, Size / 2), RGB(255, 0, 0)) << "the front face covers the centre";
    EXPECT_EQ(program.PixelAt(1, 1), Background) << "what was there before stays around the box";
}

// The depth pass draws into a copy of what the context shows, which it puts
// back with the box drawn in: a mark above the box stays where it was.
TEST_F(Drawing, TheDepthPassLeavesWhatWasThereBeforeInPlace)
{
    const RECT mark{10, 4, 40, 8};
    Draw(0, -200, &mark);
    EXPECT_EQ(program.PixelAt(20, 5), RGB(0, 0, 0));
    EXPECT_EQ(program.PixelAt(20, Size - 1 - 5), Background);
}

TEST_F(Drawing, TheWireFrameFillsNothing)
{
    Draw(-1);
    EXPECT_EQ(program.PixelAt(Size / 2, Size / 2), Background);
    // The right face, hidden when filled, is drawn last: its edges show.
    EXPECT_EQ(ColoursOnScreen().count(RGB(255, 0, 255)), 1u);
}

TEST_F(Drawing, EachOutlineTakesItsFacesColourAndTheContextGetsItsPenBack)
{
    HPEN own = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    SelectObject(dc, own);
    Draw(-1);
    // Front and back are drawn over by the faces after them.
    std::set<COLORREF> colours = ColoursOnScreen();
    for (const Face& face : Faces) {
        const std::string_view name = face.name;
        if (name != "front" && name != "back") {
            EXPECT_EQ(colours.count(face.colour), 1u) << name;
        }
    }
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), HGDIOBJ(own));
    DeleteObject(own);
}

// A context clipped at one side draws the box at the same place and scale.
TEST_F(Drawing, TheScaleDoesNotFollowAClipAtOneSide)
{
    auto outline = [] {
        const std::byte* record = _GETBACKREFLIST();
        return std::vector<std::byte>(record, record + c3d::backref::Size(5));
    };
    Draw(0);
    const std::vector<std::byte> whole = outline();
    IntersectClipRect(dc, Size / 2 - 10, 0, Size, Size);
    Draw(0);
    EXPECT_EQ(outline(), whole);
    SelectClipRgn(dc, HRGN());
}

// A paint of a column (the part a submenu uncovered), with the picture's
// rectangle selected as its clip region, places the box where the whole
// drawing placed it, at the same scale.
TEST_F(Drawing, APaintOfAColumnPlacesTheBoxAsTheWholeDrawingDid)
{
    Draw(-1);
    const std::vector<std::vector<int>> whole = BackReferences();
    ASSERT_FALSE(whole.empty());
    PaintColumn(-1, 150, 170);
    EXPECT_EQ(BackReferences(), whole);
}

// The depth pass of a paint of a column draws the column's part of the
// whole drawing's picture, even of an edge that runs far off the picture:
// here one of a thin triangle before the box, without a fill, from the
// middle of the picture to a corner close to the eye, far to its right.
TEST_F(Drawing, APaintOfAColumnDrawsTheWholePicturesPartOfALongEdge)
{
    AddTriangle({{{-75, 150, -125}, {-75, 170, -125}, {-111, 246, -353}}}, Black::Edges);
    Draw(0);
    const std::vector<COLORREF> whole = Picture();

    const int left = 150, right = 170;
    PaintColumn(0, left, right);
    const std::vector<COLORREF> painted = Picture();
    int edge = 0, differing = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = left; x < right; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * Size + x);
            edge += whole[at] == RGB(0, 0, 0);
            differing += painted[at] != whole[at];
        }
    EXPECT_GT(edge, 0) << "the edge crosses the column";
    EXPECT_EQ(differing, 0);
}

// A triangle before the box with one corner behind the eye: its two edges
// that reach behind the eye are cut where they leave what can be projected,
// so the wire frame draws each on the line its part ahead of the eye runs
// on, from the near corners out to the picture's right edge, where the
// depth pass frames it.
TEST_F(Drawing, AFacetReachingBehindTheEyeIsOutlinedWhereItsEdgesRun)
{
    AddTriangle({{{0, 100, -20}, {100, 100, -20}, {-175, 250, -475}}}, Black::Edges);
    auto black = [&] {
        std::vector<POINT> pixels;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if (program.PixelAt(x, y) == RGB(0, 0, 0))
                    pixels.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
        return pixels;
    };
    Draw(0);
    const std::vector<POINT> framed = black();
    Draw(-1);
    const std::vector<POINT> outlined = black();
    ASSERT_GT(framed.size(), 100u);
    auto near = [](const std::vector<POINT>& pixels, POINT point) {
        return std::any_of(pixels.begin(), pixels.end(), [&](POINT p) {
            return std::abs(p.x - point.x) <= 1 && std::abs(p.y - point.y) <= 1;
        });
    };
    // Seen from the eye the edges run from (152.2, 78.4) and (100, 93.4)
    // towards (113.4, 35.3) and (93.2, 39.0).
    EXPECT_TRUE(near(outlined, {Size - 1, 93})) << "the edge from the box's right corner";
    EXPECT_TRUE(near(outlined, {Size - 1, 135})) << "the edge from its left corner";
    int strays = 0, missing = 0;
    for (POINT p : outlined)
        strays += !near(framed, p);
    for (POINT p : framed)
        missing += !near(outlined, p);
    EXPECT_EQ(strays, 0) << "pixels of the wire frame off the edges";
    EXPECT_EQ(missing, 0) << "pixels of the edges the wire frame left out";
}

TEST_F(Drawing, EveryFacetLeavesAClosedOutlineNearestFirst)
{
    Draw(0);
    std::set<int> facets;
    int records = 0;
    const std::byte* record = _GETBACKREFLIST();
    ASSERT_TRUE(record);
    const int first = c3d::LoadInt32(record + c3d::backref::Facet);
    EXPECT_TRUE(Faces[first].seen) << "the first record is a face the eye sees, not " << Faces[first].name;
    for (; record; record = c3d::internal::ResolveBackReference(
                       static_cast<C3DHandle>(c3d::LoadInt32(record + c3d::backref::Next)))) {
        ++records;
        EXPECT_EQ(c3d::LoadInt16(record + c3d::backref::Group), 0);
        facets.insert(c3d::LoadInt32(record + c3d::backref::Facet));
        int count = c3d::LoadInt16(record + c3d::backref::PointCount);
        ASSERT_EQ(count, 5) << "four corners and the first again";
        EXPECT_EQ(c3d::LoadInt32(record + c3d::backref::Points),
                  c3d::LoadInt32(record + c3d::backref::Points + 16));
    }
    EXPECT_EQ(records, 6);
    EXPECT_EQ(facets, (std::set<int>{0, 1, 2, 3, 4, 5})) << "facet indexes follow the patches' order";
    _PURGEBACKREFS();
    EXPECT_EQ(_GETBACKREFLIST(), nullptr);
}

// A collection drawn again with nothing changed shows the same picture and
// leaves the same back references; a moved eye, another mode or a patch
// added to a group between two drawings shows at once.
TEST_F(Drawing, ADrawingAgainShowsWhatChangedSinceTheLast)
{
    for (SHORT mode : {SHORT(-1), SHORT(0)}) {
        Draw(mode);
        const std::vector<COLORREF> first = Picture();
        const auto records = BackReferences();
        ASSERT_FALSE(records.empty());
        Draw(mode);
        EXPECT_EQ(Picture(), first) << "mode " << mode;
        EXPECT_EQ(BackReferences(), records) << "mode " << mode;
        Draw(mode, -150);
        EXPECT_NE(Picture(), first) << "mode " << mode << ": the eye moved";
        EXPECT_NE(BackReferences(), records) << "mode " << mode << ": the eye moved";
        Draw(mode);
        EXPECT_EQ(Picture(), first) << "mode " << mode << ": the eye back";
    }
    Draw(-1);
    const std::vector<COLORREF> outline = Picture();
    Draw(0);
    EXPECT_NE(Picture(), outline) << "filled after the outline";

    // A black triangle in front of the box, in a patch of its own.
    AddTriangle({{{0, 0, -50}, {100, 0, -50}, {50, 100, -50}}}, Black::Face);
    Draw(0);
    EXPECT_EQ(BackReferences().size(), 7u) << "the six faces and the triangle";
    EXPECT_TRUE(ColoursOnScreen().count(RGB(0, 0, 0))) << "the new patch drawn";
}

} // namespace
