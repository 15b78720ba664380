// The About box with its team list and license text, and the splash window:
// where they stand, what they draw and where, and how the dialogs lead to
// each other.
#include "app/aboutdlg.h"
#include "base/drawing.h"

#include "harness/headless.h"
#include "harness/scratch.h"
#include "win/userrecording.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds screen options whose system font cell is fontWidth x fontHeight, leaving every other
// option at its default; the splash test checks that the program built from them reports exactly
// that cell.
harness::ScreenOptions Screen(int fontWidth, int fontHeight)
{
    harness::ScreenOptions options;
    options.systemFontWidth = fontWidth;
    options.systemFontHeight = fontHeight;
    return options;
}

// The texts a window drew, with where they stand, and the lines.
class TextLog : public gdi::internal::DcRecorder {
public:
    // One TextOut call: the first two arguments as the position, and the text that stands between
    // them and the last argument.
    struct Drawn {
        int x, y;
        std::string text;
    };
    // Keeps TextOut calls and the MoveTo and LineTo calls and ignores every other call. For
    // TextOut, sscanf reads x and y and %n stores the offset where the text begins; the text runs
    // up to the last ", ", so an argument string "335, 137, Version 1, 9" gives x 335, y 137 and
    // the text "Version 1". A line call is kept whole, as its name, a space and its arguments, so
    // that HasRule can match it as text.
    void Record(HDC, std::string_view call, std::string_view arguments) override
    {
        std::string args(arguments);
        if (call == "TextOut") {
            int x = 0, y = 0, at = 0;
            std::sscanf(args.c_str(), "%d, %d, %n", &x, &y, &at);
            std::string text = args.substr(at, args.rfind(", ") - at);
            texts.push_back({x, y, text});
        } else if (call == "MoveTo" || call == "LineTo") {
            lines.push_back(std::string(call) + " " + args);
        }
    }
    // Where the text stands; {-1, -1} when it was not drawn.
    std::pair<int, int> At(const std::string& text) const
    {
        // The first match wins, so a text drawn twice reports the place where it was drawn first.
        for (const Drawn& d : texts)
            if (d.text == text)
                return {d.x, d.y};
        return {-1, -1};
    }
    // True when a horizontal line from x1 to x2 at y was drawn, that is, a MoveTo to (x1, y)
    // followed directly by a LineTo to (x2, y); a call logged between the two, or a line drawn the
    // other way, does not count.
    bool HasRule(int x1, int x2, int y) const
    {
        std::string from = "MoveTo " + std::to_string(x1) + ", " + std::to_string(y);
        std::string to = "LineTo " + std::to_string(x2) + ", " + std::to_string(y);
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == from && lines[i + 1] == to)
                return true;
        return false;
    }
    std::vector<Drawn> texts;
    std::vector<std::string> lines;
};

// The attach is checked, but the log is returned either way; if the attach failed, the log simply
// stays empty and the later checks fail on it.
std::shared_ptr<TextLog> RecordWindow(HWND window)
{
    auto log = std::make_shared<TextLog>();
    EXPECT_TRUE(user::internal::AttachWindowRecorder(window, log));
    return log;
}

// Paints the window again, as its own handler does, into the recorder.
std::shared_ptr<TextLog> Repaint(harness::HeadlessProgram& program, HWND window)
{
    // The log is attached before the invalidate, so the paint that PumpUntilIdle runs is the one
    // recorded.
    auto log = RecordWindow(window);
    InvalidateRect(window, nullptr, TRUE);
    program.PumpUntilIdle();
    return log;
}

class AboutBox : public ::testing::Test {
protected:
    // Clearing both cell sizes keeps metrics read in one About box test from carrying over into
    // the next.
    AboutBox() { ScreenCharWidth = ScreenCharHeight = 0; }
    harness::HeadlessProgram program;
};

} // namespace

TEST(Splash, StandsCentredTenPixelsLowAndIsScaledOnlyByTheFontHeight)
{
    struct Case {
        int fontWidth, fontHeight;
        int width, height, offset;
    };
    // Only a height other than 16 rescales. At 8 x 20 the splash is 500 x 8 / 7 = 571 wide and 455
    // x 20 / 16 = 568 high (568.75 cut down), with an offset of 20 x 20 / 16 = 25. At 9 x 16 it
    // keeps 500 x 455 despite the wider cell, and at 6 x 12 it becomes 428 x 341 with an offset of
    // 15. Halving the offset together with the screen height stands the window half the offset
    // below centre.
    const Case cases[] = {
        {7, 16, 500, 455, 20},
        {8, 20, 571, 568, 25},
        {9, 16, 500, 455, 20}, // the height alone decides
        {6, 12, 428, 341, 15},
    };
    for (const Case& c : cases) {
        harness::HeadlessProgram program(Screen(c.fontWidth, c.fontHeight));
        // The constructor registers its class only while the name is empty, so emptying it makes
        // the class be registered afresh in each new headless program.
        SponsorWndClassName.Empty(); // a new run
        CSponsorWnd splash(FALSE);
        ASSERT_TRUE(splash.m_hWnd) << c.fontHeight;
        program.PumpUntilIdle();
        int fullWidth = GetSystemMetrics(SM_CXFULLSCREEN), fullHeight = GetSystemMetrics(SM_CYFULLSCREEN);
        harness::WindowState state = program.State(splash.m_hWnd);
        SCOPED_TRACE(testing::Message() << c.fontWidth << " x " << c.fontHeight);
        EXPECT_EQ(state.window.right - state.window.left, c.width);
        EXPECT_EQ(state.window.bottom - state.window.top, c.height);
        EXPECT_EQ(state.window.left, fullWidth / 2 - c.width / 2);
        EXPECT_EQ(state.window.top, (fullHeight + c.offset) / 2 - c.height / 2);
        // The constructor reads these from its own client DC before it decides whether to scale.
        EXPECT_EQ(ScreenCharHeight, c.fontHeight) << "the splash read the system font's metrics";
        EXPECT_EQ(ScreenCharWidth, c.fontWidth);
        splash.DestroyWindow();
    }
}

TEST(Splash, IsABorderedPopupWithoutTitleTopmostWhenAskedOfAClassRegisteredOnce)
{
    harness::HeadlessProgram program;
    SponsorWndClassName.Empty();
    CSponsorWnd topmost(TRUE);
    // The second construction finds the name already set and must reuse the first registration.
    CString registered = SponsorWndClassName;
    CSponsorWnd plain(FALSE);
    EXPECT_EQ(SponsorWndClassName, registered) << "registered on first use only";

    harness::WindowState state = program.State(topmost.m_hWnd);
    // The constructor passes no window name, so the window's text is empty.
    EXPECT_EQ(state.text, "");
    // WS_CAPTION is in the mask so that its absence is checked together with the three styles
    // asked for.
    EXPECT_EQ(state.style & (WS_POPUP | WS_VISIBLE | WS_BORDER | WS_CAPTION),
              static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_BORDER));
    EXPECT_TRUE(state.exStyle & WS_EX_TOPMOST);
    EXPECT_FALSE(program.State(plain.m_hWnd).exStyle & WS_EX_TOPMOST);

    WNDCLASS windowClass{};
    // The class was registered with a style alone, so it must carry no cursor, no background brush
    // and no icon.
    ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), registered, &windowClass));
    EXPECT_EQ(windowClass.style, static_cast<UINT>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));
    EXPECT_FALSE(windowClass.hCursor);
    EXPECT_FALSE(windowClass.hbrBackground);
    EXPECT_FALSE(windowClass.hIcon);
}

TEST(Splash, KeepsWhatItDrewWithoutAPaintHandler)
{
    harness::HeadlessProgram program;
    SponsorWndClassName.Empty();
    CSponsorWnd splash(FALSE);
    // After an invalidate and a pump, the pixels drawn during construction are still expected to
    // be there; the positions below assume the 500 x 455 design size.
    InvalidateRect(splash.m_hWnd, nullptr, TRUE);
    program.PumpUntilIdle();

    CRect client;
    splash.GetClientRect(&client);
    POINT origin{0, 0};
    ClientToScreen(splash.m_hWnd, &origin);
    auto pixel = [&](int x, int y) { return program.PixelAt(origin.x + x, origin.y + y); };
    EXPECT_EQ(pixel(0, 0), RGB(255, 255, 255)) << "the bevel's light edge";
    EXPECT_EQ(pixel(2, 100), RGB(255, 255, 255));
    EXPECT_EQ(pixel(497, 100), RGB(128, 128, 128)) << "its shadow, drawn for the window's width";
    EXPECT_EQ(pixel(480, 20), RGB(192, 192, 192)) << "the face";
    // The banner's navy ground, below its light rule, at the text column.
    int centre = (500 - 170) / 2 + 170;
    // With centre 335 this samples the point x 230, y 90.
    EXPECT_EQ(pixel(centre - 108 + 3, 70 + 20), RGB(0, 0, 128));
    // The picture's ground: green below the tower's front corner.
    EXPECT_EQ(pixel(30 + 80, 10 + 321), RGB(0, 128, 0));
}

TEST(Splash, LaysOutItsTextsFromTheBannerAndTheBottom)
{
    harness::HeadlessProgram program;
    SponsorWndClassName.Empty();
    CSponsorWnd splash(FALSE);
    // The splash drew during construction, before any recorder could be attached, so the block is
    // drawn again here into the log.
    auto log = RecordWindow(splash.m_hWnd);
    {
        CClientDC dc(&splash);
        CRect window;
        splash.GetWindowRect(&window);
        DrawVersionBlock(&dc, window, FALSE);
    }
    // centre is (500 - 170) / 2 + 170 = 335, middle is half the 500 width, and bottom is 8 above
    // the 455 height, at 447.
    int centre = 335, middle = 250, bottom = 455 - 8;
    // The version line stands at 5 + 40 + 70 + 22 = 137. The texts below it step down by 27 + 48,
    // then 18, then 20, while the sponsor texts are laid out upward from bottom.
    EXPECT_EQ(log->At("Version 1"), std::make_pair(centre, 5 + 40 + 70 + 22));
    EXPECT_EQ(log->At("Sponsors"), std::make_pair(middle, bottom - 76));
    // The indexes below depend on the order in which the texts are drawn: [1] to [3] step down
    // from 137, and [4] to [6] step up from 447.
    ASSERT_GE(log->texts.size(), 8u);
    EXPECT_EQ(log->texts[1].y, 137 + 27 + 48) << "the copyright notice";
    EXPECT_EQ(log->texts[2].y, 137 + 27 + 48 + 18);
    EXPECT_EQ(log->texts[3].y, 137 + 27 + 48 + 18 + 20) << "the version";
    EXPECT_EQ(log->texts[4].y, bottom) << "the trademark notice";
    EXPECT_EQ(log->texts[5].y, bottom - 29) << "the second sponsor";
    EXPECT_EQ(log->texts[6].y, bottom - 52) << "the first";
    // Two rules across the block from x 30 to x 470, at y 426 and y 352.
    EXPECT_TRUE(log->HasRule(30, 470, bottom - 21));
    EXPECT_TRUE(log->HasRule(30, 470, bottom - 95));
}

TEST_F(AboutBox, IsCentredAndMeasuredFromItsHeightLessTheCaptionWithItsButtonsOverThePaint)
{
    bool checked = false;
    program.WhenWindowAppears("About Velora", [&](HWND about) {
        harness::WindowState state = program.State(about);
        int width = state.window.right - state.window.left, height = state.window.bottom - state.window.top;
        EXPECT_EQ(state.window.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
        EXPECT_EQ(state.window.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);

        auto log = Repaint(program, about);
        // The paint height is the window height less the caption, plus one. The credit rows are
        // then laid out upward from it: the last row 10 above it, Documentation 17 higher, then
        // steps of 21, 17 and 17 up to the heading row, with a rule 20 above that row.
        int paintHeight = height + 1 - GetSystemMetrics(SM_CYCAPTION);
        int yB = paintHeight - 10, yD = yB - 17, yR2 = yD - 21, yR1 = yR2 - 17, yH = yR1 - 17;
        EXPECT_EQ(log->At("Documentation:"), std::make_pair(17, yD));
        EXPECT_EQ(log->At("Calculation Engine:"), std::make_pair(17, yH));
        EXPECT_EQ(log->At("User Interface:"), std::make_pair(width / 2 - 2, yH));
        EXPECT_TRUE(log->HasRule(15, width - 15, yH - 20));
        // The credits are centred to the right of a 170-wide column; a dialog 430 wide, for
        // example, would have centre 130 + 170 = 300.
        int centre = (width - 170) / 2 + 170;
        // y1 is 66, so the first rule falls at 66 + 54 + 8 = 128, Sponsors at 148, the next rule
        // at 148 + 45 = 193, Major Contributors at 213 and Additional Contributors at 278 + 20 =
        // 298.
        int y1 = 2 + 40 + 8 + 16;
        EXPECT_EQ(log->At("Version 1"), std::make_pair(centre, y1));
        int rule = y1 + 3 * 18 + 8;
        EXPECT_TRUE(log->HasRule(centre - 125, centre + 125, rule));
        EXPECT_EQ(log->At("Sponsors"), std::make_pair(centre, rule + 20));
        rule += 20 + 2 * 20 + 5;
        EXPECT_TRUE(log->HasRule(centre - 125, centre + 125, rule));
        EXPECT_EQ(log->At("Major Contributors"), std::make_pair(centre, rule + 20));
        rule += 20 + 3 * 20 + 5;
        EXPECT_EQ(log->At("Additional Contributors"), std::make_pair(centre, rule + 20));

        // IDOK, and the two command ids that the next test posts to open the team list (108) and
        // the license (110).
        for (int id : {IDOK, 108, 110}) {
            HWND button = GetDlgItem(about, id);
            ASSERT_TRUE(button) << id;
            RECT rect;
            GetWindowRect(button, &rect);
            EXPECT_TRUE(IsWindowVisible(button)) << id;
            // window.top + paintHeight + caption works out to the dialog's bottom + 1, so each
            // button must end within the dialog.
            EXPECT_LT(rect.bottom, state.window.top + paintHeight + GetSystemMetrics(SM_CYCAPTION)) << id;
        }
        checked = true;
        // Posting IDOK ends DoModal, which must then return IDOK.
        program.Post(about, WM_COMMAND, IDOK);
    });
    CAboutDlg about;
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_TRUE(checked);
}

TEST_F(AboutBox, DevTeamShowsTheTeamListAndViewLicenseTheLicenseCentredOverIt)
{
    RECT aboutRect{};
    std::vector<std::string> opened;
    // Three handlers share the title "About Velora". The test expects them to be taken in turn,
    // posting 108, then 110, then IDOK, and the final check on opened requires exactly that order.
    program.WhenWindowAppears("About Velora", [&](HWND about) {
        GetWindowRect(about, &aboutRect);
        program.Post(about, WM_COMMAND, 108);
    });
    program.WhenWindowAppears("Velora Development Team", [&](HWND team) {
        opened.push_back("team");
        RECT rect;
        GetWindowRect(team, &rect);
        // The team list must share the About box's horizontal centre and be owned by it.
        EXPECT_EQ((rect.left + rect.right) / 2, (aboutRect.left + aboutRect.right) / 2);
        EXPECT_EQ(GetWindow(team, GW_OWNER), FindWindow(nullptr, "About Velora"));
        auto log = Repaint(program, team);
        // Seven organisations, each with its people: 3, 2, 1, 1, 4, 2 and 3.
        const int people[] = {3, 2, 1, 1, 4, 2, 3};
        // Seven organisation rows and sixteen person rows make the 23 texts.
        ASSERT_EQ(log->texts.size(), 23u);
        std::size_t row = 0;
        int y = 0;
        // Each organisation row comes 26 below the row above it and each person row 16 below; the
        // first organisation is at 26, its people at 42, 58 and 74, and the second organisation at
        // 100.
        for (int count : people) {
            y += 26;
            EXPECT_EQ(log->texts[row].x, 15) << "organisation row " << row;
            EXPECT_EQ(log->texts[row++].y, y);
            for (int i = 0; i < count; ++i) {
                y += 16;
                EXPECT_EQ(log->texts[row].x, 35) << "person row " << row;
                EXPECT_EQ(log->texts[row++].y, y);
            }
        }
        program.Post(team, WM_COMMAND, IDOK);
    });
    program.WhenWindowAppears("About Velora", [&](HWND about) { program.Post(about, WM_COMMAND, 110); });
    program.WhenWindowAppears("Velora License Agreement", [&](HWND license) {
        opened.push_back("license");
        EXPECT_EQ(GetWindow(license, GW_OWNER), FindWindow(nullptr, "About Velora"));
        program.Post(license, WM_COMMAND, IDOK);
    });
    program.WhenWindowAppears("About Velora", [&](HWND about) { program.Post(about, WM_COMMAND, IDOK); });
    CAboutDlg about;
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_EQ(opened, (std::vector<std::string>{"team", "license"}));
}

TEST_F(AboutBox, TheLicenseJoins140EntriesWith139LineBreaksInAReadOnlyEditInTheDialogFont)
{
    CWnd frame;
    // This popup gives InitSharedGdiObjects a window, so that the dialog font can be compared
    // below; the objects and the window are released after the dialog returns.
    frame.Attach(CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{}, HINSTANCE{}, nullptr));
    InitSharedGdiObjects(&frame);
    std::string text;
    program.WhenWindowAppears("Velora License Agreement", [&](HWND license) {
        HWND edit = GetDlgItem(license, 112);
        ASSERT_TRUE(edit);
        EXPECT_TRUE(GetWindowLong(edit, GWL_STYLE) & ES_READONLY);
        EXPECT_EQ(HFONT(static_cast<WORD>(SendMessage(edit, WM_GETFONT, 0, 0))),
                  static_cast<HFONT>(*GetStyleFont(FontDialog, 0, 1)));
        // Room is made for the terminating zero, then the string is cut down to the count that
        // GetWindowText reports.
        text.resize(GetWindowTextLength(edit) + 1);
        text.resize(GetWindowText(edit, text.data(), static_cast<int>(text.size())));
        program.Post(license, WM_COMMAND, IDOK);
    });
    CLicenseTextDlg license;
    EXPECT_EQ(license.DoModal(), IDOK);
    DeleteSharedGdiObjects();
    frame.DestroyWindow();

    char first[256], last[256];
    // Strings 431 to 570 are 140 entries, so joining them takes 139 breaks; the text must start
    // with the first entry and end with the last.
    ASSERT_TRUE(LoadString(AfxGetResourceHandle(), 431, first, sizeof first));
    ASSERT_TRUE(LoadString(AfxGetResourceHandle(), 570, last, sizeof last));
    std::size_t breaks = 0;
    // Searching on from at + 2 steps past each "\r\n", so no break is counted twice.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++breaks;
    EXPECT_EQ(breaks, 139u);
    EXPECT_EQ(text.substr(0, std::strlen(first) + 2), std::string(first) + "\r\n");
    EXPECT_EQ(text.substr(text.size() - std::strlen(last) - 2), "\r\n" + std::string(last));
}

// With a system font other than 7 x 16 the text column follows the width
// and the credits' and team list's left edges follow the height alone.
TEST(VersionBlock, ScalesTheCreditsAndTheTeamListHorizontallyByTheFontHeight)
{
    harness::HeadlessProgram program(Screen(8, 20));
    ScreenCharWidth = ScreenCharHeight = 0; // read from the context drawn on
    HWND window = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 600, HWND{}, HMENU{},
                               HINSTANCE{}, nullptr);
    program.PumpUntilIdle();
    auto log = RecordWindow(window);
    {
        CClientDC dc(CWnd::FromHandle(window));
        DrawVersionBlock(&dc, CRect(0, 0, 430, 480), TRUE);
        DrawDevTeamList(&dc);
    }
    EXPECT_EQ(ScreenCharHeight, 20);
    // 170 x 8 / 7 = 194, so centre is (430 - 194) / 2 + 194 = 312, and the version line moves from
    // 2 + 40 + 8 + 16 to 2 + 50 + 10 + 20 = 82.
    int centre = (430 - 170 * 8 / 7) / 2 + 170 * 8 / 7;
    EXPECT_EQ(log->At("Version 1"), std::make_pair(centre, 2 + 50 + 10 + 20));
    // Rounding each step on its own gives y(10) = 12, y(17) = 21 and y(21) = 26. yH is therefore
    // 481 less the caption less 101, not the 102 that scaling the total of 82 would give.
    auto y = [](int n) { return n * 20 / 16; }; // each step scaled on its own
    int yH = 480 + 1 - GetSystemMetrics(SM_CYCAPTION) - y(10) - y(17) - y(21) - y(17) - y(17);
    // The left edges scale by the height alone, so 17 becomes 17 x 20 / 16 = 21, while the second
    // column stays 2 x 20 / 16 = 2 left of half the 430 width.
    EXPECT_EQ(log->At("Calculation Engine:"), std::make_pair(17 * 20 / 16, yH));
    EXPECT_EQ(log->At("User Interface:"), std::make_pair(215 - 2 * 20 / 16, yH));
    // The team list scales the same way: 15 and 26 become 18 and 32, and the person row's 35 and
    // 32 + 20 become 43 and 52.
    EXPECT_EQ(log->At("Project Group"), std::make_pair(15 * 20 / 16, 26 * 20 / 16));
    EXPECT_EQ(log->At("Project lead"), std::make_pair(35 * 20 / 16, 26 * 20 / 16 + 16 * 20 / 16));
    DestroyWindow(window);
}

TEST(Splash, OpensTopmostAsTheSettingsSayAndClosesOnce)
{
    harness::HeadlessProgram program;
    SponsorWndClassName.Empty();
    struct Case {
        const char* ini;
        bool topmost;
    };
    // The empty file leaves SponsorTopmost at its default of 0, so only an explicit 1 makes the
    // splash topmost.
    const Case cases[] = {
        {"[options]\nSponsorTopmost=1\n", true}, {"[options]\nSponsorTopmost=0\n", false}, {"", false}};
    for (const Case& c : cases) {
        // Each case rewrites VELORA.INI before opening, so each open sees that case's setting.
        harness::WriteHostFile(program.Drives().DriveC() + "/VELORA/VELORA.INI", c.ini);
        CSponsorWnd* splash = OpenSponsorWindow();
        ASSERT_TRUE(splash && splash->m_hWnd) << c.ini;
        HWND window = splash->m_hWnd;
        EXPECT_EQ((program.State(window).exStyle & WS_EX_TOPMOST) != 0, c.topmost) << c.ini;
        // Closing destroys the window, frees the object and clears the caller's pointer.
        CloseSponsorWindow(splash);
        EXPECT_EQ(splash, nullptr);
        EXPECT_FALSE(IsWindow(window));
        CloseSponsorWindow(splash); // nothing left to close
    }
}
