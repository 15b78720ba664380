// The system's cursors as pictures of their own, 32 by 32 like a module's
// cursors of the system's size, so that the display and snapshots show the
// cursor a program asks for and never a host's theme: the arrow white in a
// black outline, the others black in a white rim, so that each shows on a
// dark background and on a light one.
#include "win/cursors.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string_view>

namespace user::internal {
namespace {

constexpr int Size = 32;
constexpr int Centre = 15;

enum class Ink : char { Clear, Black, White };

class CursorCanvas {
public:
    CursorCanvas() { m_ink.fill(Ink::Clear); }

    void Set(int x, int y, Ink ink)
    {
        if (x >= 0 && x < Size && y >= 0 && y < Size)
            m_ink[static_cast<std::size_t>(y * Size + x)] = ink;
    }
    Ink At(int x, int y) const
    {
        if (x < 0 || x >= Size || y < 0 || y >= Size)
            return Ink::Clear;
        return m_ink[static_cast<std::size_t>(y * Size + x)];
    }

    // Rows of a drawing from (left, top): '#' black, 'o' white, others clear.
    void Draw(int left, int top, std::initializer_list<std::string_view> rows)
    {
        int y = top;
        for (std::string_view row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (row[i] == '#' || row[i] == 'o')
                    Set(left + static_cast<int>(i), y, row[i] == '#' ? Ink::Black : Ink::White);
            }
            ++y;
        }
    }

    // A black line of `length` steps each way from (x, y) along (dx, dy).
    void Stem(int x, int y, int dx, int dy, int length)
    {
        for (int step = -length; step <= length; ++step)
            Set(x + step * dx, y + step * dy, Ink::Black);
    }

    // A filled black arrowhead whose tip is at (x, y), pointing along
    // (dx, dy), `length` steps deep, its sides at 45 degrees to its axis.
    void Head(int x, int y, int dx, int dy, int length)
    {
        const double norm = std::hypot(dx, dy), ux = dx / norm, uy = dy / norm;
        const double deepest = length * norm + 0.01;
        for (int py = 0; py < Size; ++py) {
            for (int px = 0; px < Size; ++px) {
                const double vx = x - px, vy = y - py;
                const double along = vx * ux + vy * uy, across = std::fabs(vx * uy - vy * ux);
                if (along >= -0.01 && along <= deepest && across <= along + 0.01)
                    Set(px, py, Ink::Black);
            }
        }
    }

    // An arrow with a head at both ends, through the centre along (dx, dy).
    void DoubleArrow(int dx, int dy, int length)
    {
        Stem(Centre, Centre, dx, dy, length);
        Head(Centre + length * dx, Centre + length * dy, dx, dy, 4);
        Head(Centre - length * dx, Centre - length * dy, -dx, -dy, 4);
    }

    // Every clear pixel beside a black one (of its eight neighbours) turns white.
    void Rim()
    {
        CursorCanvas before = *this;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                if (before.At(x, y) != Ink::Clear)
                    continue;
                for (int ny = y - 1; ny <= y + 1; ++ny)
                    for (int nx = x - 1; nx <= x + 1; ++nx)
                        if (before.At(nx, ny) == Ink::Black)
                            Set(x, y, Ink::White);
            }
        }
    }

    CursorPicture Picture(int hotX, int hotY) const
    {
        CursorPicture picture;
        picture.hotX = hotX;
        picture.hotY = hotY;
        picture.width = picture.height = Size;
        constexpr std::size_t Stride = Size / 8;
        picture.andMask.assign(Stride * Size, 0);
        picture.xorMask.assign(Stride * Size, 0);
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * Stride + static_cast<std::size_t>(x / 8);
                const auto bit = static_cast<BYTE>(0x80 >> (x % 8));
                if (At(x, y) == Ink::Clear)
                    picture.andMask[at] |= bit;
                else if (At(x, y) == Ink::White)
                    picture.xorMask[at] |= bit;
            }
        }
        return picture;
    }

private:
    std::array<Ink, Size * Size> m_ink;
};

CursorPicture Arrow()
{
    CursorCanvas c;
    c.Draw(0, 0,
           {
               "#",         "##",        "#o#",        "#oo#",        "#ooo#",     "#oooo#",   "#ooooo#",
               "#oooooo#",  "#ooooooo#", "#oooooooo#", "#ooooo#####", "#oo#oo#",   "#o# #oo#", "##  #oo#",
               "#    #oo#", "     #oo#", "      #oo#", "      #oo#",  "       ##",
           });
    return c.Picture(0, 0);
}

CursorPicture IBeam()
{
    CursorCanvas c;
    c.Draw(Centre - 3, Centre - 8, {"### ###", "   #"});
    c.Stem(Centre, Centre, 0, 1, 6);
    c.Draw(Centre - 3, Centre + 7, {"   #", "### ###"});
    c.Rim();
    return c.Picture(Centre, Centre);
}

CursorPicture Hourglass()
{
    CursorCanvas c;
    c.Draw(Centre - 7, Centre - 9,
           {
               "################", "#oooooooooooooo#", "################", " #oooooooooooo# ",
               " #o##########o# ", "  #o########o#  ", "   #o######o#   ", "    #o####o#    ",
               "     #o##o#     ", "      #oo#      ", "      #oo#      ", "     #oooo#     ",
               "    #oooooo#    ", "   #oooooooo#   ", "  #oooo##oooo#  ", " #ooo######ooo# ",
               " #o##########o# ", "################", "#oooooooooooooo#", "################",
           });
    c.Rim();
    return c.Picture(Centre, Centre);
}

CursorPicture Cross()
{
    CursorCanvas c;
    c.Stem(Centre, Centre, 1, 0, 10);
    c.Stem(Centre, Centre, 0, 1, 10);
    c.Rim();
    return c.Picture(Centre, Centre);
}

CursorPicture UpArrow()
{
    CursorCanvas c;
    constexpr int Tip = 4;
    c.Head(Centre, Tip, 0, -1, 6);
    for (int y = Tip + 6; y <= Centre + 10; ++y)
        c.Draw(Centre - 1, y, {"###"});
    c.Rim();
    return c.Picture(Centre, Tip);
}

// The icon's place while it is dragged: a white square in a black outline.
CursorPicture IconPlace()
{
    CursorCanvas c;
    for (int y = -8; y <= 8; ++y)
        for (int x = -8; x <= 8; ++x)
            c.Set(Centre + x, Centre + y, std::abs(x) == 8 || std::abs(y) == 8 ? Ink::Black : Ink::White);
    c.Rim();
    return c.Picture(Centre, Centre);
}

CursorPicture Sizing(std::initializer_list<std::array<int, 2>> directions)
{
    CursorCanvas c;
    for (auto [dx, dy] : directions)
        c.DoubleArrow(dx, dy, dx && dy ? 8 : 10);
    c.Rim();
    return c.Picture(Centre, Centre);
}

CursorPicture Make(int id)
{
    switch (id) {
    case 32513:
        return IBeam();
    case 32514:
        return Hourglass();
    case 32515:
        return Cross();
    case 32516:
        return UpArrow();
    case 32640:
        return Sizing({{1, 0}, {0, 1}});
    case 32641:
        return IconPlace();
    case 32642:
        return Sizing({{1, 1}});
    case 32643:
        return Sizing({{1, -1}});
    case 32644:
        return Sizing({{1, 0}});
    case 32645:
        return Sizing({{0, 1}});
    default:
        return Arrow();
    }
}

} // namespace

std::optional<CursorPicture> CursorPictureOf(HCURSOR cursor)
{
    if (std::optional<CursorPicture> own = ModuleCursorPicture(cursor))
        return own;
    const int id = SystemCursorId(cursor);
    if (!id)
        return std::nullopt;
    static auto* made = new std::map<int, CursorPicture>; // drawn once each, for the program's life
    auto known = made->find(id);
    if (known == made->end())
        known = made->emplace(id, Make(id)).first;
    return known->second;
}

} // namespace user::internal
