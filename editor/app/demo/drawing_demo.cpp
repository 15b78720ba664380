// A program for looking at the editor's drawing helpers in the real window:
// every shared font labelled with its style flag, both arrow kinds, raised
// and sunken bevelled rectangles, a sunken border and screen boxes, all
// drawn with the helpers and the shared objects. Built beside the image,
// never installed; it reads the image's VELORA.INI.
#include "base/drawing.h"
#include "demowindow.h"

#include "classlib.h"
#include "panorix/pxcase.h"
#include "win/display.h"
#include "win/gdi.h"
#include "win/user.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* DemoClass = "DrawingDemo";

struct FontSample {
    int16_t flags;
    int16_t stretched;
    const char* name;
};

const FontSample FontSamples[] = {
    {0x0001, 0, "normal"},    {0x0001, 1, "normal, stretched"},
    {0x0002, 0, "semi-bold"}, {0x0002, 1, "semi-bold, stretched"},
    {0x0010, 0, "title"},     {0x0020, 0, "heading"},
    {0x0040, 0, "label"},     {0x0004, 0, "dialog"},
    {0x0100, 0, "small"},     {0x0400, 0, "underlined"},
    {0x0800, 0, "italic"},    {0x1000, 0, "italic underlined"},
    {0x2000, 0, "fixed"},
};

void Label(CDC& dc, int x, int y, int16_t flags, int16_t stretched, const char* text)
{
    dc.SelectObject(GetStyleFont(flags, 0, stretched));
    dc.TextOut(x, y, text, static_cast<int>(std::strlen(text)));
}

CPXRect Box(int top, int left, int bottom, int right, int fill[3], int border[3], int width, int corner)
{
    CPXRect e;
    e.m_nTop = static_cast<int16_t>(top), e.m_nLeft = static_cast<int16_t>(left);
    e.m_nBottom = static_cast<int16_t>(bottom), e.m_nRight = static_cast<int16_t>(right);
    e.m_nFillRed = static_cast<int16_t>(fill[0]), e.m_nFillGreen = static_cast<int16_t>(fill[1]),
    e.m_nFillBlue = static_cast<int16_t>(fill[2]);
    e.m_nBorderRed = static_cast<int16_t>(border[0]), e.m_nBorderGreen = static_cast<int16_t>(border[1]),
    e.m_nBorderBlue = static_cast<int16_t>(border[2]);
    e.m_nBorderWidth = static_cast<int16_t>(width);
    e.m_nCornerWidth = e.m_nCornerHeight = static_cast<int16_t>(corner);
    e.m_bScale = 1;
    return e;
}

void Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(window, &paint);
    CDC dc;
    dc.Attach(hdc);
    SharedDrawingObjects& s = *SharedDrawing;
    RECT client;
    GetClientRect(window, &client);
    dc.FillRect(&client, &s.whiteBrush);
    dc.SetBkMode(TRANSPARENT);

    // The fonts, each labelled with the flag that chooses it.
    int y = 8;
    for (const FontSample& f : FontSamples) {
        char text[64];
        std::snprintf(text, sizeof text, "0x%04X %s", f.flags, f.name);
        Label(dc, 12, y, f.flags, f.stretched, text);
        y += GetStyleFontHeight(f.flags, 0, f.stretched) + 4;
    }
    Label(dc, 12, y, 0x0100, 0, "banner:");
    dc.SelectObject(&s.bannerFont);
    dc.TextOut(70, y, "Banner", 6);
    dc.SelectObject(&s.bannerBoldFont);
    dc.TextOut(170, y, "Banner bold", 11);
    // The two upward fonts, at the right edge of the list.
    dc.SelectObject(GetStyleFont(0x0080, 0, 0));
    dc.TextOut(300, 300, "0x0080 vertical label", 21);
    dc.SelectObject(GetStyleFont(0x0200, 0, 0));
    dc.TextOut(325, 300, "0x0200 small vertical", 21);

    // Arrows.
    int x0 = 370;
    Label(dc, x0, 8, 0x0040, 0, "Arrows: kind 1, kind 2, kind 0");
    DrawArrowLine(&dc, &s.blackPen, RGB(0, 0, 255), 1, x0, 40, x0 + 150, 40, 2, 2);
    DrawArrowLine(&dc, &s.blackPen, RGB(255, 0, 0), 2, x0, 70, x0 + 150, 100, 2, 2);
    DrawArrowLine(&dc, &s.bluePen, RGB(0, 0, 0), 0, x0, 120, x0 + 150, 120, 2, 2);
    DrawArrowLine(&dc, &s.greenPen, RGB(0, 128, 0), 2, x0 + 200, 120, x0 + 200, 30, 2, 2);

    // Bevels and a sunken border.
    Label(dc, x0, 140, 0x0040, 0, "Raised, sunken, outlined; sunken border");
    Draw3DRect(&dc, 165, 205, x0, x0 + 80, 2, FALSE, FALSE);
    Draw3DRect(&dc, 165, 205, x0 + 95, x0 + 175, 2, TRUE, FALSE);
    Draw3DRect(&dc, 165, 205, x0 + 190, x0 + 270, 3, TRUE, TRUE);
    DrawSunkenBorder(&dc, x0 + 4, 225, x0 + 266, 250);
    Label(dc, x0 + 8, 229, 0x0004, 0, "A field in a sunken border");

    // Screen boxes in design units (7 x 16 to the character cell).
    Label(dc, x0, 265, 0x0040, 0, "Screen boxes: filled, button face, rounded, frame only");
    int red[3] = {255, 200, 200}, black[3] = {0, 0, 0}, face[3] = {-2, -2, -2}, none[3] = {-1, -1, -1},
        blue[3] = {0, 0, 160}, skip[3] = {-3, -3, -3};
    CPXRect boxes[] = {
        Box(290, x0, 330, x0 + 60, red, black, 1, 0),
        Box(290, x0 + 75, 330, x0 + 135, face, skip, 1, 0),
        Box(290, x0 + 150, 330, x0 + 210, red, blue, 2, 12),
        Box(290, x0 + 225, 330, x0 + 285, none, none, 2, 0),
    };
    CWnd* wnd = CWnd::FromHandle(window);
    for (const CPXRect& box : boxes)
        DrawScreenBox(&dc, &box, wnd, 1, 1);

    dc.Detach();
    EndPaint(window, &paint);
}

} // namespace

int main()
{
    // Drive C is the build's installation image.
    setenv("VELORA_DRIVE_C", DEMO_DRIVE_C, 0);
    return RunDemoWindow(DemoClass, "Drawing helpers", 760, 460, Paint);
}
