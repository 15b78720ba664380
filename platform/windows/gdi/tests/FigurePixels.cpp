// Ellipses, round rectangles, pies and chords drawn over a table of boxes,
// pens, brushes, drawing modes and clips, each group of pictures pinned by
// a hash of its pixels: any change to what these figures paint shows here,
// with the group that moved.
#include "Canvas.h"

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Box {
    int left, top, right, bottom;
};

// Empty, tiny, odd and even, thin, partly off the canvas, given backwards.
constexpr Box Boxes[] = {
    {10, 10, 10, 10}, {10, 10, 11, 11},   {10, 10, 12, 12}, {10, 10, 13, 15}, {5, 5, 25, 12},
    {4, 4, 60, 50},   {-20, -10, 40, 30}, {80, 50, 30, 10}, {2, 30, 94, 33},  {40, 2, 43, 60},
};

struct Figure {
    const char* name;
    std::function<void(HDC, const Box&)> draw;
};

// A radial's end on a side of the box, or at its centre.
int Along(int from, int to, int eighths)
{
    return from + (to - from) * eighths / 8;
}

std::vector<Figure> Figures()
{
    auto radials = [](auto call, int startX, int startY, int endX, int endY) {
        return [=](HDC dc, const Box& b) {
            call(dc, b.left, b.top, b.right, b.bottom, Along(b.left, b.right, startX),
                 Along(b.top, b.bottom, startY), Along(b.left, b.right, endX), Along(b.top, b.bottom, endY));
        };
    };
    return {
        {"Ellipse", [](HDC dc, const Box& b) { Ellipse(dc, b.left, b.top, b.right, b.bottom); }},
        {"RoundRect 10x6",
         [](HDC dc, const Box& b) { RoundRect(dc, b.left, b.top, b.right, b.bottom, 10, 6); }},
        {"RoundRect 90x90",
         [](HDC dc, const Box& b) { RoundRect(dc, b.left, b.top, b.right, b.bottom, 90, 90); }},
        {"RoundRect 1x1",
         [](HDC dc, const Box& b) { RoundRect(dc, b.left, b.top, b.right, b.bottom, 1, 1); }},
        {"Pie quarter", radials(Pie, 8, 4, 4, 0)},
        {"Pie three quarters", radials(Pie, 4, 0, 8, 4)},
        {"Pie whole", radials(Pie, 8, 3, 8, 3)},
        {"Chord quarter", radials(Chord, 8, 4, 4, 0)},
        {"Chord three quarters", radials(Chord, 4, 0, 8, 4)},
        {"Chord slanted", radials(Chord, 1, 8, 7, 0)},
    };
}

struct PenChoice {
    const char* name;
    int style, width;
};
constexpr PenChoice Pens[] = {
    {"no pen", PS_NULL, 0},    {"1 pixel", PS_SOLID, 1},  {"dotted", PS_DOT, 1},
    {"2 pixels", PS_SOLID, 2}, {"5 pixels", PS_SOLID, 5}, {"5 pixels inside", PS_INSIDEFRAME, 5},
};

std::uint64_t Hash(std::uint64_t hash, const Canvas& canvas)
{
    const gdi::internal::Surface* surface = gdi::internal::SurfaceOf(canvas.dc);
    const auto* bytes = reinterpret_cast<const unsigned char*>(surface->Data());
    std::size_t size =
        static_cast<std::size_t>(surface->Width()) * surface->Height() * sizeof(*surface->Data());
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    return hash;
}

// One hash for a figure with a pen: every box, with no brush, a solid and a
// hatched one, copied unclipped and XORed through a clip of two rectangles.
std::uint64_t HashOfGroup(const Figure& figure, const PenChoice& pen)
{
    Canvas canvas(96, 64, RGB(200, 200, 200));
    HPEN penObject = CreatePen(pen.style, pen.width, RGB(200, 0, 0));
    HBRUSH solid = CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH hatched = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 128, 0));
    HRGN clip = CreateRectRgn(0, 8, 50, 40);
    HRGN more = CreateRectRgn(30, 20, 90, 60);
    CombineRgn(clip, clip, more, RGN_OR);
    SelectObject(canvas.dc, penObject);
    SetBkColor(canvas.dc, RGB(255, 255, 0));
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (bool xorClipped : {false, true}) {
        SetROP2(canvas.dc, xorClipped ? R2_XORPEN : R2_COPYPEN);
        SelectClipRgn(canvas.dc, xorClipped ? clip : HRGN());
        for (HGDIOBJ brush : {GetStockObject(NULL_BRUSH), HGDIOBJ(solid), HGDIOBJ(hatched)}) {
            SelectObject(canvas.dc, brush);
            for (const Box& box : Boxes) {
                canvas.Fill(RGB(200, 200, 200));
                figure.draw(canvas.dc, box);
                hash = Hash(hash, canvas);
            }
        }
    }
    SelectClipRgn(canvas.dc, HRGN());
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    for (HGDIOBJ object :
         {HGDIOBJ(penObject), HGDIOBJ(solid), HGDIOBJ(hatched), HGDIOBJ(clip), HGDIOBJ(more)})
        DeleteObject(object);
    return hash;
}

// The pixels these figures have always had, figure by figure, pen by pen
// (in the order of `Figures()` and `Pens`).
const std::vector<std::vector<std::uint64_t>> Expected = {
    {0x948a90e2061ac7c8ull, 0x9b1c60fce1fcefedull, 0x33e758b689e1f375ull, 0x765cf742400d4301ull,
     0x4dc2fe9db311a414ull, 0x45a4cd125dee41eaull},
    {0xded80d54521ebc82ull, 0x18314e33e1d5abull, 0xa5221b727935e483ull, 0xc2ef859c979eaf24ull,
     0xd59940a167d0271cull, 0x7b219af063e90da9ull},
    {0x948a90e2061ac7c8ull, 0xc9224bd45692f75ull, 0x34019e7d0e9cadb5ull, 0xc6e298266300fd01ull,
     0xf7abbd062e1a9694ull, 0xd0fce58b1bbbf6aaull},
    {0x907433a81bafb106ull, 0x5b0d98380743cce9ull, 0xb4173659365873bull, 0xb3654dd4d5087fb8ull,
     0xb4a77f1acd67e1bbull, 0x3531c39d20bee20eull},
    {0xbc5e92d2220c6120ull, 0x73bb10068a3f0b56ull, 0xc330e6e94af2238aull, 0x56f9c04d53478c19ull,
     0x55fb7e4acfc98867ull, 0xf4ccd125e421ce32ull},
    {0xdcd1dfd6a201ba39ull, 0x3bacb1ccc61444c5ull, 0x5a122bae318677a1ull, 0xb5d492354fcf42e3ull,
     0xa21f56ab3b08893dull, 0xde2ec71fae996eddull},
    {0x948a90e2061ac7c8ull, 0x94379fae63b3a045ull, 0xb8811e96cf98b29full, 0x8a4a0591d734317ull,
     0xe42fe1203532aac5ull, 0x5344fbe753c1bbbbull},
    {0xcbedb950a3e28686ull, 0x6dbbb04939dede85ull, 0x1323f9c6f9a2905bull, 0x336f9e35e8f76b5full,
     0x3bd6edb1113d90a2ull, 0x13285036e43a6316ull},
    {0xeb424d74bd1f185eull, 0x6792ad8113582022ull, 0x5d32f2f805083af6ull, 0x141cb300d99f55b3ull,
     0xae8550b6c129fedbull, 0x1125018bf603de61ull},
    {0x8f9b73efbd8abf78ull, 0x5ff8874133f8cbb2ull, 0x75284639eec99e4cull, 0x81c7028631e428d7ull,
     0x4c7b2767b87ace0dull, 0xca64a5d6380ebc1bull},
};

} // namespace

TEST(FigurePixels, EveryFigureKeepsItsPixels)
{
    std::vector<Figure> figures = Figures();
    std::vector<std::vector<std::uint64_t>> actual;
    std::ostringstream table;
    for (const Figure& figure : figures) {
        actual.emplace_back();
        table << "    {";
        for (const PenChoice& pen : Pens) {
            actual.back().push_back(HashOfGroup(figure, pen));
            table << (&pen == Pens ? "" : ", ") << "0x" << std::hex << actual.back().back() << std::dec
                  << "ull";
        }
        table << "},\n";
    }
    bool complete = Expected.size() == figures.size();
    for (std::size_t f = 0; complete && f < figures.size(); ++f) {
        complete = Expected[f].size() == std::size(Pens);
        for (std::size_t p = 0; complete && p < std::size(Pens); ++p)
            EXPECT_EQ(actual[f][p], Expected[f][p])
                << figures[f].name << " with " << Pens[p].name << " paints other pixels";
    }
    if (!complete || actual != Expected)
        ADD_FAILURE() << "the table of pixels, for a figure added or changed on purpose:\n" << table.str();
}

// A one-pixel styled pen dashes the outline of every closed figure: ink and
// gaps together cover exactly the solid outline, in the share of the
// pattern, and a clip changes nothing of where the dashes lie.
TEST(FigurePixels, StyledPensDashTheOutlinesOfFigures)
{
    constexpr COLORREF Yellow = RGB(255, 255, 0);
    struct Style {
        const char* name;
        int style;
        double inkShare; // of the pattern's pixels
    };
    constexpr Style Styles[] = {{"dotted", PS_DOT, 0.5}, {"dashed", PS_DASH, 0.75}};
    const std::vector<Figure> figures = Figures();
    const Box box{4, 4, 70, 44};
    for (const Figure& figure : figures) {
        if (std::string(figure.name) == "RoundRect 1x1")
            continue; // a plain rectangle
        for (const Style& style : Styles) {
            SCOPED_TRACE(std::string(figure.name) + ", " + style.name);
            auto draw = [&](Canvas& canvas, int penStyle, int mode, HRGN clip) {
                Selected pen(canvas.dc, CreatePen(penStyle, 1, Red));
                SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
                SetBkColor(canvas.dc, Yellow);
                SetBkMode(canvas.dc, mode);
                SelectClipRgn(canvas.dc, clip);
                figure.draw(canvas.dc, box);
                SelectClipRgn(canvas.dc, HRGN());
            };
            Canvas solid(80, 50), opaque(80, 50), transparent(80, 50), clipped(80, 50);
            draw(solid, PS_SOLID, OPAQUE, HRGN());
            draw(opaque, style.style, OPAQUE, HRGN());
            draw(transparent, style.style, TRANSPARENT, HRGN());
            HRGN half = CreateRectRgn(0, 0, 37, 50);
            draw(clipped, style.style, OPAQUE, half);
            DeleteObject(half);
            int ink = 0, gaps = 0;
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 80; ++x) {
                    COLORREF drawn = opaque.At(x, y);
                    ASSERT_EQ(solid.At(x, y) == Red, drawn != White) << "at " << x << "," << y << "\n"
                                                                     << opaque.Picture();
                    ink += drawn == Red;
                    gaps += drawn == Yellow;
                    // Gaps leave what was there; where a stroke crosses
                    // itself (a whole pie's radial) its ink stays.
                    COLORREF through = transparent.At(x, y);
                    ASSERT_TRUE(drawn == Yellow ? through == White || through == Red : through == drawn)
                        << "at " << x << "," << y << "\n"
                        << transparent.Picture();
                    ASSERT_EQ(clipped.At(x, y), x < 37 ? drawn : White) << "at " << x << "," << y;
                }
            EXPECT_NEAR(static_cast<double>(ink) / (ink + gaps), style.inkShare, 0.1) << opaque.Picture();
        }
    }
}
