// A program for looking at PRISMA in the real window: the sample building
// in 3-D, turned with the arrow keys (Page Up and Page Down move the eye
// nearer and farther), switched to the plan of its ground floor and back
// with Tab, drawn as a wire frame, in colours or shaded in turn with M;
// a click highlights the component under the mouse. "/plan" on the command
// line starts with the plan. Built beside the image, never installed.
#include "SampleBuilding.h"
#include "classlib.h"
#include "keyvant/keyvant.h"
#include "prisma/prisma.h"
#include "win/display.h"
#include "win/gdi.h"
#include "win/user.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* ViewClass = "View3DDemo";

struct View {
    bool plan = false;
    SHORT azimuth = 30, elevation = 65, distance = 60, renderMode = 1;
    SHORT planDistance = 45;
    std::unique_ptr<sample::PlanTree> tree;
    std::string status = "Arrows turn, Page Up/Down move, Tab plan, M render mode, click picks";
};
View view;

// Fill and frame colours of the 18 kinds as 8-bit channels; PRISMA takes
// them doubled, as the editor hands them over.
void SetColours()
{
    const int fills[18][3] = {
        {200, 200, 200}, {225, 235, 245}, {120, 140, 120}, {120, 140, 120}, {215, 195, 160}, {190, 190, 205},
        {150, 130, 110}, {170, 80, 60},   {220, 220, 220}, {160, 160, 160}, {200, 200, 200}, {140, 130, 120},
        {110, 170, 225}, {150, 100, 60},  {90, 90, 90},    {90, 90, 90},    {90, 90, 90},    {90, 90, 90}};
    for (SHORT kind = 0; kind < 18; ++kind) {
        LONG values[6];
        for (int i = 0; i < 3; ++i) {
            values[i] = 2 * fills[kind][i];
            values[3 + i] = 2 * 60;
        }
        THREEDSETCOLORS(kind, values);
        const LONG highlight[6] = {2 * 255, 2 * 200, 0, 0, 0, 0};
        THREEDSETCOLORS(static_cast<SHORT>(kind + 18), highlight);
    }
    const SHORT flags[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    THREEDSETDISPLAYFLAGS(flags);
}

void SetUpScene()
{
    if (view.plan)
        THREEDSETUPFLOORPLANDATA(1, -1, -1, -1, 1, 0, view.tree ? view.tree->Floor() : nullptr);
    else
        THREEDSETUPDATA();
}

void Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    RECT picture = client;
    picture.bottom = static_cast<decltype(picture.bottom)>(client.bottom - 24);
    SetUpScene();
    if (view.plan)
        THREEDSETCONTROLDATA(50, 30, 100, 40, view.azimuth, 0, view.planDistance, 0, 0, 15);
    else
        THREEDSETCONTROLDATA(50, 30, 100, 40, view.azimuth, view.elevation, view.distance, 0, view.renderMode,
                             15);
    CDC context;
    context.Attach(dc);
    THREEDDRAW(&context, &picture);
    context.Detach();
    SelectClipRgn(dc, HRGN());
    RECT line{client.left, picture.bottom, client.right, client.bottom};
    SetBkColor(dc, RGB(192, 192, 192));
    SetTextColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_LEFT);
    ExtTextOut(dc, 6, line.top + 4, ETO_OPAQUE, &line, view.status.c_str(),
               static_cast<UINT>(view.status.size()), nullptr);
    EndPaint(window, &paint);
}

void Pick(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    POINT point;
    point.x = static_cast<decltype(point.x)>(x);
    point.y = static_cast<decltype(point.y)>(y);
    LONG references[100] = {};
    CDC context;
    context.Attach(dc);
    SHORT found = THREEDSELECTPOINT(&context, &point, 100, references);
    context.Detach();
    ReleaseDC(window, dc);
    char text[160];
    if (found > 0) {
        std::snprintf(text, sizeof text, "%d facets under the mouse; component %ld highlighted", found,
                      static_cast<long>(references[0]));
        THREEDSETHILITE(references[0]);
        THREEDRESETDATA();
    } else {
        std::snprintf(text, sizeof text, "Nothing under the mouse");
    }
    view.status = text;
    InvalidateRect(window, nullptr, FALSE);
}

LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
            view.azimuth = static_cast<SHORT>((view.azimuth + 350) % 360);
            break;
        case VK_RIGHT:
            view.azimuth = static_cast<SHORT>((view.azimuth + 10) % 360);
            break;
        case VK_UP:
            view.elevation = static_cast<SHORT>(view.elevation > 5 ? view.elevation - 5 : 0);
            break;
        case VK_DOWN:
            view.elevation = static_cast<SHORT>(view.elevation < 175 ? view.elevation + 5 : 180);
            break;
        case VK_PRIOR:
            view.distance = static_cast<SHORT>(view.distance > 15 ? view.distance - 5 : 10);
            break;
        case VK_NEXT:
            view.distance = static_cast<SHORT>(view.distance + 5);
            break;
        case VK_TAB:
            view.plan = !view.plan;
            THREEDRESETDATA();
            break;
        case 'M':
            view.renderMode = static_cast<SHORT>(view.renderMode == 1 ? -1 : view.renderMode + 1);
            break;
        default:
            return 0;
        }
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        Pick(window, static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        return 0;
    case WM_DESTROY:
        THREEDCLOSE();
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// Reads a copy of the installed sample (the reader writes its listing
// beside the file it reads).
bool ReadSample()
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error) / "view3d_demo";
    fs::create_directories(folder, error);
    fs::copy_file(fs::path(VIEW3D_DRIVE_C) / "VELORA/PROJECTS/SAMPLE/SAMPLE.INP", folder / "OFFICE.INP",
                  fs::copy_options::overwrite_existing, error);
    return !error && sample::ReadProject("Z:" + folder.string() + "/", "OFFICE.INP") == 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "/plan") == 0 || std::strcmp(argv[i], "/PLAN") == 0)
            view.plan = true;
    // Drive C is the build's installation image.
    setenv("VELORA_DRIVE_C", VIEW3D_DRIVE_C, 0);
    display::Start("PRISMA view");
    if (!AfxStartModules() || LOADVYNKEYFILE("C:\\VELORA\\QENZ\\VYNKEYS.DEF", "VYNKEYS.DEF", nullptr) != 1 ||
        TESSAROINITIALIZE() != 1 || !ReadSample()) {
        std::fprintf(stderr, "view3d demo: the sample project could not be read\n");
        return 1;
    }
    view.tree = std::make_unique<sample::PlanTree>(sample::FirstFloor());
    THREEDINIT();
    SetColours();
    THREEDSETHILITE(-1);

    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ViewProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.lpszClassName = ViewClass;
    if (!RegisterClass(&wc))
        return 1;
    HWND main = CreateWindow(ViewClass, "PRISMA view: the sample office", WS_OVERLAPPEDWINDOW, 40, 30, 760,
                             560, nullptr, nullptr, nullptr, nullptr);
    if (!main)
        return 1;
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);
    MSG message;
    while (GetMessage(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    display::Stop();
    return static_cast<int>(message.wParam);
}
