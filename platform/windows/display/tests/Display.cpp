// The display without a host display: which display a run gets, the
// picture fitted, scaled and sent in changed parts, host keys and text, a
// host window on SDL's dummy driver turning host events into messages, and
// the host's wait woken by the program's own descriptors.
#include "../hostwindow.h"
#include "../waker.h"

#include "harness/headless.h"

#include "win/display.h"
#include "win/gdi.h"
#include "win/gdiinternal.h"
#include "win/userinput.h"
#include "win/userinternal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Last: the X11 names it brings (None, Status) would clash with the test framework's.
#include <SDL2/SDL_syswm.h>

using namespace display;
using namespace display::internal;
using gdi::internal::Pixel;
using gdi::internal::Surface;

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(DisplayChoice, TheEnvironmentChoosesAndHeadlessAlwaysWins)
{
    struct Case {
        const char* velora;
        const char* x11;
        const char* wayland;
        Choice expected;
        bool noted;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, Choice::Headless, false},
        {nullptr, ":0", nullptr, Choice::Sdl, false},
        {"", nullptr, "wayland-0", Choice::Sdl, false},
        {"headless", ":0", nullptr, Choice::Headless, false},
        {"HEADLESS", ":0", "wayland-0", Choice::Headless, false},
        {"sdl", nullptr, nullptr, Choice::Sdl, false},
        {"x11", ":0", nullptr, Choice::Sdl, true},
        {"x11", nullptr, nullptr, Choice::Headless, true},
        {nullptr, "", "", Choice::Headless, false},
    };
    for (const Case& c : cases) {
        std::string note;
        EXPECT_EQ(ChooseDisplay(c.velora, c.x11, c.wayland, &note), c.expected)
            << (c.velora ? c.velora : "(unset)") << " " << (c.x11 ? c.x11 : "-");
        EXPECT_EQ(!note.empty(), c.noted) << note;
    }
}

TEST(DisplayPicture, TheScreenFitsAnyWindowWithItsProportionsAndPointsMapBack)
{
    struct Case {
        int windowWidth, windowHeight;
        Viewport expected;
    };
    const Case cases[] = {
        {1024, 768, {0, 0, 1024, 768, {}}},
        {2048, 1536, {0, 0, 2048, 1536, {}}},
        {1200, 768, {88, 0, 1024, 768, {}}},
        {1024, 900, {0, 66, 1024, 768, {}}},
        {512, 384, {0, 0, 512, 384, {}}},
        {100, 1, {49, 0, 1, 1, {}}},
        {0, 768, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitScreen(1024, 768, c.windowWidth, c.windowHeight), c.expected)
            << c.windowWidth << " x " << c.windowHeight;

    Viewport doubled = FitScreen(1024, 768, 2048, 1536);
    POINT p = ScreenPointOf(doubled, 1024, 768, 201, 99);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 49);
    Viewport barred = FitScreen(1024, 768, 1200, 768);
    p = ScreenPointOf(barred, 1024, 768, 10, 10); // in the bar left of the picture
    EXPECT_EQ(p.x, 0);
    p = ScreenPointOf(barred, 1024, 768, 1199, 900); // beyond the picture
    EXPECT_EQ(p.x, 1023);
    EXPECT_EQ(p.y, 767);
}

TEST(DisplayPicture, OnlyChangedTilesAreTakenAndEachChangeOnce)
{
    Surface screen(300, 100, false, 0x00808080);
    ScreenDamage damage;
    std::vector<RECT> taken = damage.Take(screen);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_TRUE(SameRect(taken[0], RECT{0, 0, 300, 100}));
    EXPECT_TRUE(damage.Take(screen).empty());

    screen.Row(20)[100] = 0x00FF0000;    // one tile
    screen.Row(20)[140] = 0x00FF0000;    // the tile right of it
    for (int y = 40; y < 70; ++y)        // a column down three tile rows,
        screen.Row(y)[290] = 0x0000FF00; // at the right edge's narrow tile
    taken = damage.Take(screen);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_TRUE(SameRect(taken[0], RECT{64, 16, 192, 32}));
    EXPECT_TRUE(SameRect(taken[1], RECT{256, 32, 300, 80}));
    EXPECT_TRUE(damage.Take(screen).empty());

    damage.Forget();
    EXPECT_EQ(damage.Take(screen).size(), 1u);
}

TEST(DisplayPicture, APartScaledAloneMatchesTheWholePictureScaledAtOnce)
{
    Surface screen(50, 30, false);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x)
            screen.Row(y)[x] = static_cast<Pixel>((x * 5) << 16 | (y * 8) << 8 | ((x + y) & 1) * 255);
    for (auto [width, height] :
         {std::pair{100, 60}, std::pair{77, 46}, std::pair{131, 60}, std::pair{50, 30}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        Viewport viewport = FitScreen(50, 30, width, height);
        std::vector<std::uint32_t> whole(static_cast<std::size_t>(width * height), 0);
        std::vector<std::uint32_t> parts(whole.size(), 0);
        ScaleNearest(screen, RECT{0, 0, 50, 30}, viewport, whole.data(), width);
        for (RECT part : {RECT{0, 0, 17, 11}, RECT{17, 0, 50, 11}, RECT{0, 11, 33, 30}, RECT{33, 11, 50, 30}})
            ScaleNearest(screen, part, viewport, parts.data(), width);
        EXPECT_TRUE(whole == parts);
        // Every host pixel of the picture shows the screen pixel under it.
        for (int y = viewport.y; y < viewport.y + viewport.height; y += 7)
            for (int x = viewport.x; x < viewport.x + viewport.width; x += 5) {
                POINT source = ScreenPointOf(viewport, 50, 30, x, y);
                ASSERT_EQ(whole[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF,
                          screen.At(source.x, source.y));
            }
    }
    // At twice the size a screen pixel is a square of four.
    std::vector<std::uint32_t> doubled(100 * 60);
    ScaleNearest(screen, RECT{0, 0, 50, 30}, FitScreen(50, 30, 100, 60), doubled.data(), 100);
    EXPECT_EQ(doubled[2 * 100 * 7 + 2 * 9] & 0xFFFFFF, screen.At(9, 7));
    EXPECT_EQ(doubled[(2 * 7 + 1) * 100 + 2 * 9 + 1] & 0xFFFFFF, screen.At(9, 7));
}

TEST(DisplayPicture, APartOfTheScreenFillsItsWindowAndNothingBesideItIsWritten)
{
    Surface screen(50, 30, false);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x)
            screen.Row(y)[x] = static_cast<Pixel>(x << 16 | y << 8);
    Area area{10, 5, 20, 10};
    for (auto [width, height] : {std::pair{20, 10}, std::pair{40, 20}, std::pair{33, 10}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        Viewport viewport = FitArea(area, width, height);
        // The host picture has exactly the window's pixels: the sanitizer
        // sees a write beside it.
        std::vector<std::uint32_t> host(static_cast<std::size_t>(width * height), 0);
        RECT written = ScaleNearest(screen, RECT{0, 0, 50, 30}, viewport, host.data(), width);
        EXPECT_TRUE(SameRect(written, RECT{static_cast<std::int16_t>(viewport.x), 0,
                                           static_cast<std::int16_t>(viewport.x + viewport.width),
                                           static_cast<std::int16_t>(height)}));
        EXPECT_EQ(host[static_cast<std::size_t>(viewport.x)] & 0xFFFFFF, screen.At(10, 5));
        for (int y = 0; y < height; y += 3)
            for (int x = viewport.x; x < viewport.x + viewport.width; x += 4) {
                POINT source = ScreenPointOf(viewport, 50, 30, x, y);
                ASSERT_EQ(host[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF,
                          screen.At(source.x, source.y));
            }
        POINT corner = ScreenPointOf(viewport, 50, 30, width + 5, height + 5);
        EXPECT_EQ(corner.x, 29);
        EXPECT_EQ(corner.y, 14);
    }
    // A change beside the area is not the window's.
    std::vector<std::uint32_t> host(20 * 10, 0);
    EXPECT_TRUE(
        SameRect(ScaleNearest(screen, RECT{0, 0, 10, 30}, FitArea(area, 20, 10), host.data(), 20), RECT{}));
}

TEST(DisplayPlacement, AProgramsHostWindowTakesItsWindowsPlaceOnTheHostsDesktop)
{
    RECT maximised{-4, -4, 1028, 772}; // its frame lies beyond the screen
    RECT main{24, 24, 924, 572}, dialog{300, 200, 700, 500}, beyond{900, 700, 1200, 900};
    RECT nothing{0, 0, 0, 0}, offScreen{-300, 100, -10, 200};
    struct Case {
        const char* what;
        std::vector<RECT> windows;
        Area desktop;
        Area area;
        Area place;
    };
    const Case cases[] = {
        {"a maximised main window fills the screen",
         {maximised, dialog},
         {0, 0, 1024, 768},
         {0, 0, 1024, 768},
         {0, 0, 1024, 768}},
        {"a main window at its place", {main}, {0, 0, 1024, 768}, {24, 24, 900, 548}, {24, 24, 900, 548}},
        {"with a dialog beside it",
         {main, beyond},
         {0, 0, 1024, 768},
         {24, 24, 1000, 744},
         {24, 24, 1000, 744}},
        {"empty and off-screen windows count for nothing",
         {nothing, offScreen, dialog},
         {0, 0, 1024, 768},
         {300, 200, 400, 300},
         {300, 200, 400, 300}},
        {"the screen centred on a larger desktop below its panel",
         {main},
         {0, 32, 1920, 1048},
         {24, 24, 900, 548},
         {472, 196, 900, 548}},
        {"scaled down on a smaller desktop",
         {main},
         {0, 0, 512, 384},
         {24, 24, 900, 548},
         {12, 12, 450, 274}},
        {"a desktop not known is the screen", {main}, {}, {24, 24, 900, 548}, {24, 24, 900, 548}},
        {"no window: the whole screen", {}, {0, 0, 1024, 768}, {}, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Area area = ProgramArea(1024, 768, c.windows);
        EXPECT_EQ(area, c.area);
        Area place = HostWindowPlace(area, 1024, 768, c.desktop);
        EXPECT_EQ(place, c.place) << place.x << "," << place.y << " " << place.width << " x " << place.height;
    }
}

// A host window the user drags takes the program's windows along: by as many
// screen pixels as it moved on a desktop that shows the screen at its size,
// by the scale undone on a smaller one, and no further than the screen's edge.
TEST(DisplayPlacement, ADraggedHostWindowMovesTheProgramsWindowsAlong)
{
    Area main{24, 24, 900, 548};
    struct Case {
        const char* what;
        int dx, dy;
        Area desktop;
        POINT move;
    };
    const Case cases[] = {
        {"at the screen's size", 50, -20, {0, 32, 1920, 1048}, {50, -20}},
        {"scaled down by half", 25, -5, {0, 0, 512, 384}, {50, -10}},
        {"to the screen's edge and no further", 500, -100, {0, 0, 1024, 768}, {100, -24}},
        {"not moved", 0, 0, {0, 0, 1024, 768}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        POINT move = ScreenMoveOf(main, c.dx, c.dy, 1024, 768, c.desktop);
        EXPECT_EQ((std::vector<int>{move.x, move.y}), (std::vector<int>{c.move.x, c.move.y}));
    }
    POINT none = ScreenMoveOf(Area{}, 50, 50, 1024, 768, {});
    EXPECT_EQ((std::vector<int>{none.x, none.y}), (std::vector<int>{0, 0})) << "nothing shown, nothing moves";
}

// A cursor's four kinds of pixel, one to a bit of a byte: black, white,
// clear and inverted become the host cursor's data and mask bits.
TEST(DisplayCursor, ACursorsMasksBecomeTheHostCursorsPlanes)
{
    //                   black white clear inverted (then four more clear)
    std::vector<BYTE> andMask{0b00111111}, xorMask{0b01010000};
    HostCursorPlanes planes = HostCursorPlanesOf(andMask, xorMask);
    EXPECT_EQ(planes.data, std::vector<BYTE>{0b10010000});
    EXPECT_EQ(planes.mask, std::vector<BYTE>{0b11000000});
}

TEST(DisplayKeys, HostKeysBecomeVirtualKeysAndHostTextWindows1252)
{
    struct Case {
        SDL_Keycode keycode;
        int key;
        bool extended;
    };
    const Case cases[] = {
        {SDLK_a, 'A', false},
        {SDLK_z, 'Z', false},
        {SDLK_7, '7', false},
        {SDLK_F1, VK_F1, false},
        {SDLK_F10, VK_F10, false},
        {SDLK_RETURN, VK_RETURN, false},
        {SDLK_KP_ENTER, VK_RETURN, true},
        {SDLK_LEFT, VK_LEFT, true},
        {SDLK_DELETE, VK_DELETE, true},
        {SDLK_LALT, VK_MENU, false},
        {SDLK_RCTRL, VK_CONTROL, true},
        {SDLK_SEMICOLON, 0xBA, false},
        {SDLK_MINUS, 0xBD, false},
        {SDLK_KP_0, VK_NUMPAD0, false},
        {SDLK_KP_9, VK_NUMPAD9, false},
        {0xF6 /* a key typing o-umlaut */, 0, false},
        {SDLK_AUDIOPLAY, 0, false},
    };
    for (const Case& c : cases) {
        bool extended = !c.extended;
        EXPECT_EQ(VirtualKeyOf(c.keycode, &extended), c.key) << "keycode " << c.keycode;
        EXPECT_EQ(extended, c.extended) << "keycode " << c.keycode;
    }
    EXPECT_EQ(Text1252Of("caf\xC3\xA9 \xE2\x82\xAC 5"), "caf\xE9 \x80 5");
    EXPECT_EQ(Text1252Of("\xE6\x97\xA5!"), "?!"); // no form in 1252
    EXPECT_EQ(Text1252Of("a\xFF"
                         "b\xC3"),
              "ab"); // malformed bytes go
}

// A host window on SDL's dummy driver: a framebuffer in memory, no window.
class DummyHostWindow : public testing::Test {
protected:
    DummyHostWindow()
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        std::string error;
        window = HostWindow::Open("test", &error);
        EXPECT_TRUE(window) << error;
        WNDCLASS wc{};
        wc.lpfnWndProc = NoteInput;
        wc.lpszClassName = "Host";
        RegisterClass(&wc);
        Seen().clear();
    }
    ~DummyHostWindow() override { window.reset(); }

    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Message&) const = default;
    };
    static std::vector<Message>& Seen()
    {
        static std::vector<Message> seen;
        return seen;
    }
    static LRESULT NoteInput(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_CHAR ||
            message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP ||
            message == WM_INITMENU)
            Seen().push_back({message, wParam, lParam});
        return DefWindowProc(handle, message, wParam, lParam);
    }
    void Push(SDL_Event event)
    {
        SDL_PushEvent(&event);
        window->Wait();
    }

    static harness::ScreenOptions SmallScreen()
    {
        harness::ScreenOptions options;
        options.width = 640;
        options.height = 480;
        return options;
    }
    // A pixel of the host window's picture.
    COLORREF HostPixel(int x, int y) const
    {
        SDL_Surface* surface = SDL_GetWindowSurface(window->Host());
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x], surface->format, &r, &g,
                   &b);
        return RGB(r, g, b);
    }

    harness::HeadlessProgram program{SmallScreen()};
    std::unique_ptr<HostWindow> window;
};

TEST_F(DummyHostWindow, HostMouseKeysAndTextArriveAsTheSystemsMessages)
{
    ASSERT_TRUE(window);
    HWND target = CreateWindow("Host", "T", WS_POPUP | WS_VISIBLE, 40, 30, 200, 100, nullptr, nullptr,
                               nullptr, nullptr);
    window->Present(); // the host window takes the popup's place and size
    program.PumpUntilIdle();
    Seen().clear();

    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 10;
    event.motion.y = 10;
    Push(event);
    event = SDL_Event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = 10;
    event.button.y = 10;
    Push(event);
    event = SDL_Event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_a;
    event.key.keysym.scancode = SDL_SCANCODE_A;
    Push(event);
    event = SDL_Event{};
    event.type = SDL_TEXTINPUT;
    std::strcpy(event.text.text, "a");
    Push(event);
    std::strcpy(event.text.text, "\xC3\xA9"); // typed by no key of the layout
    Push(event);
    event = SDL_Event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_KP_7;
    Push(event);
    event = SDL_Event{};
    event.type = SDL_TEXTINPUT;
    std::strcpy(event.text.text, "7");
    Push(event);
    program.PumpUntilIdle();
    // The key's character comes once, by translation; the other as it came.
    EXPECT_EQ(Seen(), (std::vector<Message>{{WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)},
                                            {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10)},
                                            {WM_KEYDOWN, 'A', 1},
                                            {WM_CHAR, 'a', 1},
                                            {WM_CHAR, 0xE9, 1},
                                            {WM_KEYDOWN, VK_NUMPAD0 + 7, 1},
                                            {WM_CHAR, '7', 1}}));

    // The host's close button closes the program's window.
    event = SDL_Event{};
    event.type = SDL_QUIT;
    Push(event);
    program.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(target));
}

// The keys SDL makes up as the host's keyboard comes or goes (to make its
// key state the keyboard's) move the key state and reach no window, and the
// keyboard taken for a moment (the window manager's switch key, pressed
// with Alt) breaks Alt off from the menu bar: no menu opens.
TEST_F(DummyHostWindow, KeysTheHostMakesUpReachNoWindowAndOpenNoMenu)
{
    ASSERT_TRUE(window);
    HWND target = CreateWindow("Host", "T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
    window->Present();
    program.PumpUntilIdle();
    ASSERT_EQ(GetActiveWindow(), target);
    // One of the host's own events, as SDL hands it over before what it makes of it.
    auto hostEvent = [&](int type, int focusMode = NotifyNormal) {
        SDL_SysWMmsg message{};
        SDL_VERSION(&message.version);
        message.subsystem = SDL_SYSWM_X11;
        message.msg.x11.event.type = type;
        if (type == FocusIn || type == FocusOut) {
            message.msg.x11.event.xfocus.mode = focusMode;
            message.msg.x11.event.xfocus.detail = NotifyNonlinear;
        }
        SDL_Event event{};
        event.type = SDL_SYSWMEVENT;
        event.syswm.msg = &message;
        Push(event);
    };
    auto alt = [&](bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = SDLK_LALT;
        event.key.keysym.scancode = SDL_SCANCODE_LALT;
        Push(event);
    };
    struct Step {
        const char* name;
        std::function<void()> events;
        std::vector<UINT> heard;
        bool altDown;
    };
    const Step steps[] = {
        {"the keyboard comes with Alt held", [&] { hostEvent(FocusIn), alt(true); }, {}, true},
        {"Alt let go as the keyboard goes", [&] { hostEvent(FocusOut), alt(false); }, {}, false},
        {"Alt pressed in the window", [&] { hostEvent(KeyPress), alt(true); }, {WM_SYSKEYDOWN}, true},
        {"the keyboard is taken for a moment and Alt released after",
         [&] {
             hostEvent(FocusOut, NotifyGrab);
             hostEvent(FocusIn, NotifyUngrab);
             user::internal::QueueKey(VK_MENU, false); // heard, as the host gives it back
         },
         {WM_SYSKEYUP},
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Seen().clear();
        step.events();
        program.PumpUntilIdle();
        std::vector<UINT> heard;
        for (const Message& seen : Seen())
            heard.push_back(seen.message);
        EXPECT_EQ(heard, step.heard);
        EXPECT_EQ(GetKeyState(VK_MENU) < 0, step.altDown);
    }
}

TEST_F(DummyHostWindow, TheScreenIsShownInTheHostWindow)
{
    ASSERT_TRUE(window);
    window->Present();
    HDC screen = GetDC(nullptr);
    RECT box{100, 50, 140, 70};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(screen, &box, red);
    DeleteObject(red);
    ReleaseDC(nullptr, screen);
    window->Present();
    SDL_Surface* surface = SDL_GetWindowSurface(window->Host());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 640);
    EXPECT_EQ(HostPixel(100, 50), RGB(255, 0, 0));
    EXPECT_EQ(HostPixel(139, 69), RGB(255, 0, 0));
    EXPECT_EQ(HostPixel(140, 70), program.PixelAt(140, 70));
}

// Where another program's window stood over the host window, the host
// keeps nothing of the program's picture: it says the window is exposed,
// and all of the screen's picture is shown again, the part that did not
// change since it was last shown too.
TEST_F(DummyHostWindow, AnExposedHostWindowShowsTheScreenAgainWhereAnotherProgramsWindowStood)
{
    ASSERT_TRUE(window);
    CreateWindow("Host", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                 nullptr);
    program.PumpUntilIdle();
    window->Present();
    SDL_Event event{};
    event.type = SDL_USEREVENT; // what the host said of the window's showing is taken in
    Push(event);
    window->Present();
    SDL_Surface* surface = SDL_GetWindowSurface(window->Host());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 640) << "the screen, unscaled";
    SDL_Rect stood{100, 80, 200, 60};
    SDL_FillRect(surface, &stood, SDL_MapRGB(surface->format, 0, 0, 128)); // the other window's caption
    event = SDL_Event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    Push(event);
    int differing = 0;
    for (int y = stood.y; y < stood.y + stood.h; ++y)
        for (int x = stood.x; x < stood.x + stood.w; ++x)
            differing += HostPixel(x, y) != program.PixelAt(x, y);
    EXPECT_EQ(differing, 0) << "host pixels that are not the screen's";
}

TEST_F(DummyHostWindow, TheHostWindowShowsTheProgramsWindowsAtTheirPlaceAndAppearsWithThem)
{
    ASSERT_TRUE(window);
    window->Present();
    EXPECT_TRUE(SDL_GetWindowFlags(window->Host()) & SDL_WINDOW_HIDDEN) << "no window of the program yet";

    HWND main = CreateWindow("Host", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    program.PumpUntilIdle();
    window->Present();
    EXPECT_FALSE(SDL_GetWindowFlags(window->Host()) & SDL_WINDOW_HIDDEN);
    // The dummy display's desktop is 1024 x 768: the 640 x 480 screen lies
    // centred on it at (192, 144).
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window->Host(), &x, &y);
    SDL_GetWindowSize(window->Host(), &width, &height);
    EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{232, 174, 300, 200}));
    SDL_Surface* surface = SDL_GetWindowSurface(window->Host());
    ASSERT_NE(surface, nullptr);
    Uint8 r, g, b;
    SDL_GetRGB(static_cast<Uint32*>(surface->pixels)[0], surface->format, &r, &g, &b);
    EXPECT_EQ(RGB(r, g, b), program.PixelAt(40, 30)) << "the window's corner";

    ShowWindow(main, SW_SHOWMAXIMIZED);
    program.PumpUntilIdle();
    window->Present();
    SDL_GetWindowPosition(window->Host(), &x, &y);
    SDL_GetWindowSize(window->Host(), &width, &height);
    EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{192, 144, 640, 480}))
        << "a maximised window fills the screen";

    ShowWindow(main, SW_SHOWNORMAL);
    ShowWindow(main, SW_MINIMIZE);
    program.PumpUntilIdle();
    window->Present();
    SDL_GetWindowSize(window->Host(), &width, &height);
    EXPECT_EQ((std::vector<int>{width, height}), (std::vector<int>{640, 480}))
        << "the program's icon is the host's: the host window keeps its place";
}

// The program draws its captions itself: the host window has no frame of
// the host's, and the host lists it by the program's caption.
TEST_F(DummyHostWindow, TheHostWindowHasNoFrameOfItsOwnAndIsListedByTheProgramsCaption)
{
    ASSERT_TRUE(window);
    EXPECT_TRUE(SDL_GetWindowFlags(window->Host()) & SDL_WINDOW_BORDERLESS);
    HWND main = CreateWindow("Host", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    program.PumpUntilIdle();
    window->Present();
    EXPECT_STREQ(SDL_GetWindowTitle(window->Host()), "Main");
    SetWindowText(main, "Caf\xE9 - sample.vlp");
    window->Present();
    EXPECT_STREQ(SDL_GetWindowTitle(window->Host()), "Caf\xC3\xA9 - sample.vlp");
}

TEST_F(DummyHostWindow, AHostWindowDraggedByTheUserStaysWhereItWasPut)
{
    ASSERT_TRUE(window);
    HWND main = CreateWindow("Host", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    program.PumpUntilIdle();
    window->Present();
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window->Host(), &x, &y);
    ASSERT_EQ((std::vector<int>{x, y}), (std::vector<int>{232, 174}));

    // The host's window manager moves the window, and says so.
    SDL_SetWindowPosition(window->Host(), 282, 164);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_MOVED;
    event.window.data1 = 282;
    event.window.data2 = 164;
    Push(event);
    program.PumpUntilIdle();
    RECT box;
    GetWindowRect(main, &box);
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}),
              (std::vector<int>{90, 20, 390, 220}));

    // The window changes: the host window follows it from where it is now.
    SetWindowPos(main, HWND(), 0, 0, 320, 200, SWP_NOMOVE | SWP_NOZORDER);
    program.PumpUntilIdle();
    window->Present();
    SDL_GetWindowPosition(window->Host(), &x, &y);
    SDL_GetWindowSize(window->Host(), &width, &height);
    EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{282, 164, 320, 200}));
}

TEST_F(DummyHostWindow, TheHostWindowMinimisedAndRestoredTakesTheProgramAlong)
{
    ASSERT_TRUE(window);
    HWND main = CreateWindow("Host", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    HWND owned = CreateWindow("Host", "Owned", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 60, 200, 100, main,
                              nullptr, nullptr, nullptr);
    program.PumpUntilIdle();
    window->Present();
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(event);
    program.PumpUntilIdle();
    EXPECT_TRUE(IsIconic(main)); // the program's main window, though another was active
    EXPECT_FALSE(IsWindowVisible(owned));
    window->Present(); // the program's icon is the host's: nothing goes back and forth
    event.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(event);
    program.PumpUntilIdle();
    EXPECT_FALSE(IsIconic(main));
    EXPECT_TRUE(IsWindowVisible(owned));
}

// An icon's picture for the host: its colours where it draws, clear where
// the screen shows through or is inverted.
TEST(DisplayIcon, AnIconsPictureHasItsColoursAndIsClearWhereTheScreenShows)
{
    harness::HeadlessProgram program;
    // Rows of 32 pixels, 4 bytes each: the top half lets the screen through
    // but for an inverted corner; the bottom half is black on the left and
    // white on the right.
    std::vector<BYTE> andBits(32 * 4, 0), xorBits(32 * 4, 0);
    for (int y = 0; y < 16; ++y)
        std::fill_n(andBits.begin() + y * 4, 4, BYTE{0xFF});
    xorBits[0] = 0x80; // (0, 0) inverts the screen
    for (int y = 16; y < 32; ++y)
        std::fill_n(xorBits.begin() + y * 4 + 2, 2, BYTE{0xFF});
    HICON icon = CreateIcon(HINSTANCE(), 32, 32, 1, 1, andBits.data(), xorBits.data());
    ASSERT_TRUE(icon);
    HostIcon picture = HostIconOf(icon);
    ASSERT_EQ(picture.width, 32);
    ASSERT_EQ(picture.height, 32);
    ASSERT_EQ(picture.pixels.size(), 32u * 32u);
    const struct {
        int x, y;
        std::uint32_t argb;
    } cases[] = {{0, 0, 0},
                 {5, 3, 0},
                 {31, 15, 0},
                 {0, 16, 0xFF000000},
                 {15, 31, 0xFF000000},
                 {16, 16, 0xFFFFFFFF},
                 {31, 31, 0xFFFFFFFF}};
    for (const auto& c : cases)
        EXPECT_EQ(picture.pixels[static_cast<std::size_t>(c.y * 32 + c.x)], c.argb) << c.x << ", " << c.y;
    DestroyIcon(icon);
    EXPECT_TRUE(HostIconOf(icon).pixels.empty()) << "no icon any more";
}

// A pipe whose reading end stands for a socket with a request waiting.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe()
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    int Reading() const { return ends[0]; }
    void Fill() { EXPECT_EQ(::write(ends[1], "r", 1), 1); }
};

// Waits (at most a few seconds, never in a run that works) until `done`.
template <typename Done> bool Eventually(Done done)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

TEST(DescriptorWaker, WakesOnceWhenADescriptorBecomesReadableAndNotOnceDisarmed)
{
    std::atomic<int> wakes = 0;
    DescriptorWaker waker([&] { ++wakes; });
    Pipe quiet, request;
    waker.Arm({quiet.Reading(), request.Reading()});
    request.Fill();
    EXPECT_TRUE(Eventually([&] { return wakes == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the request is still unread
    waker.Disarm();
    EXPECT_EQ(wakes, 1) << "one wake an arming, though the descriptor stays readable";

    // Disarmed, nothing is watched; armed again, what waits wakes at once.
    Pipe later;
    waker.Arm({later.Reading()});
    waker.Disarm();
    later.Fill();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(wakes, 1);
    waker.Arm({later.Reading()});
    EXPECT_TRUE(Eventually([&] { return wakes == 2; }));
    waker.Disarm();
    EXPECT_EQ(wakes, 2);
}

TEST_F(DummyHostWindow, AReadableEventSourceEndsTheHostsWait)
{
    ASSERT_TRUE(window);
    Pipe request;
    int source = user::internal::AddEventSource({request.Reading(), [] {}});
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    DescriptorWaker waker(WakeHostWait);
    waker.Arm(user::internal::EventDescriptors());
    request.Fill();
    // Woken long before the wait would end of itself.
    EXPECT_EQ(SDL_WaitEventTimeout(&event, 5000), 1);
    EXPECT_EQ(event.type, SDL_USEREVENT);
    waker.Disarm();
    user::internal::RemoveEventSource(source);
}

// A window that answers a request to close by staying, as a box that is up may.
LRESULT StaysOnClose(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_CLOSE ? 0 : DefWindowProc(handle, message, wParam, lParam);
}

// The terminate signal ends a program with a host window at once, as it
// ends one without: it is no request to close a window, which a window that
// is up may answer by staying. In a fresh process, which the signal ends.
TEST(HostWindowDeathTest, TheTerminateSignalEndsTheProgramWhateverItsWindowsDo)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            harness::HeadlessProgram program;
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            std::unique_ptr<HostWindow> window = HostWindow::Open("test", nullptr);
            WNDCLASS wc{};
            wc.lpfnWndProc = StaysOnClose;
            wc.lpszClassName = "Stays";
            RegisterClass(&wc);
            HWND box = CreateWindow("Stays", "Box", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40, 30,
                                    200, 100, nullptr, nullptr, nullptr, nullptr);
            program.PumpUntilIdle();
            ::raise(SIGTERM);
            for (int turn = 0; window && turn < 3; ++turn) {
                window->Wait();
                program.PumpUntilIdle();
            }
            std::_Exit(window && IsWindow(box) ? 0 : 1);
        },
        testing::KilledBySignal(SIGTERM), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(DisplayStart, AHostDisplayThatCannotBeOpenedLeavesTheProgramHeadlessWithOneLine)
{
    ::setenv("VELORA_DISPLAY", "sdl", 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-driver");
    testing::internal::CaptureStderr();
    Kind kind = Start("test");
    std::string said = testing::internal::GetCapturedStderr();
    ::setenv("VELORA_DISPLAY", "headless", 1);
    EXPECT_EQ(kind, Kind::Headless);
    EXPECT_EQ(Current(), Kind::Headless);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("No display could be opened"), std::string::npos) << said;
}

// SDL would fall back to a window in memory; with no display named, no window is opened at all.
TEST(DisplayStart, WithNoDisplayNamedNoHostWindowIsMadeAtAll)
{
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    std::string error;
    EXPECT_FALSE(HostWindow::Open("test", &error));
    EXPECT_NE(error.find("DISPLAY"), std::string::npos) << error;
}

} // namespace
