// Icons: the system's, drawn through their masks; icons made from bits and
// read from resource images; the icon of a static control and of an
// iconic window's class.
#include "TestWindows.h"

#include <cstring>

using namespace testwindows;

namespace {

// The window is filled with this colour, so wherever an icon's mask leaves the screen showing, a
// pixel reads Teal.
constexpr COLORREF Teal = RGB(0, 128, 128);

class Icons : public Program {
protected:
    // The fill runs after the pump, so it comes after the window's pending messages are handled.
    // The DC is kept for the whole test and is released in the destructor.
    Icons()
    {
        window = TopLevel("W", 0, 0, 200, 100);
        program.PumpUntilIdle();
        dc = GetDC(window);
        HBRUSH teal = CreateSolidBrush(Teal);
        RECT all{0, 0, 200, 100};
        FillRect(dc, &all, teal);
        DeleteObject(teal);
    }
    ~Icons() override { ReleaseDC(window, dc); }

    HWND window;
    HDC dc;
};

TEST_F(Icons, TheSystemIconsDrawTheirPicturesAndLeaveTheirCornersClear)
{
    struct Case {
        const char* what;
        LPCSTR name;
        int x, y;
        COLORREF colour;
    };
    // Each x and y is an offset from the icon's top-left corner, which is drawn at (100, 50).
    const Case cases[] = {
        {"application corner", IDI_APPLICATION, 0, 0, Teal},
        {"application caption", IDI_APPLICATION, 15, 6, RGB(0, 0, 128)},
        {"application inside", IDI_APPLICATION, 15, 20, RGB(255, 255, 255)},
        {"application outline", IDI_APPLICATION, 1, 3, RGB(0, 0, 0)},
        {"stop sign's cut corner", IDI_HAND, 1, 1, Teal},
        {"stop sign's outline", IDI_HAND, 15, 0, RGB(0, 0, 0)},
        {"stop sign's rim", IDI_HAND, 15, 1, RGB(255, 255, 255)},
        {"stop sign's face", IDI_HAND, 4, 16, RGB(255, 0, 0)},
        {"stop sign's S", IDI_HAND, 6, 9, RGB(255, 255, 255)},
        {"question corner", IDI_QUESTION, 0, 0, Teal},
        {"question disc", IDI_QUESTION, 3, 15, RGB(0, 255, 0)},
        {"question mark", IDI_QUESTION, 15, 15, RGB(255, 255, 255)},
        {"exclamation disc", IDI_EXCLAMATION, 5, 15, RGB(255, 255, 0)},
        {"exclamation mark", IDI_EXCLAMATION, 14, 6, RGB(0, 0, 0)},
        {"asterisk disc", IDI_ASTERISK, 5, 15, RGB(0, 0, 255)},
        {"asterisk's dot", IDI_ASTERISK, 15, 6, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        HICON icon = LoadIcon(nullptr, c.name);
        ASSERT_TRUE(icon) << c.what;
        // A system icon loads to the same handle each time.
        EXPECT_EQ(LoadIcon(nullptr, c.name), icon) << "loaded once: " << c.what;
        EXPECT_TRUE(DrawIcon(dc, 100, 50, icon));
        EXPECT_EQ(program.PixelAt(100 + c.x, 50 + c.y), c.colour) << c.what;
        // Repainting teal after each case keeps one icon's pixels out of the next case.
        RECT all{0, 0, 200, 100};
        HBRUSH teal = CreateSolidBrush(Teal);
        FillRect(dc, &all, teal);
        DeleteObject(teal);
    }
    EXPECT_FALSE(LoadIcon(nullptr, MAKEINTRESOURCE(32517))) << "no such system icon";
    // A loaded system icon can't be destroyed, and the draw after it shows it still works.
    EXPECT_FALSE(DestroyIcon(LoadIcon(nullptr, IDI_HAND))) << "a loaded icon stays";
    EXPECT_TRUE(DrawIcon(dc, 0, 0, LoadIcon(nullptr, IDI_HAND)));
}

TEST_F(Icons, EachPixelIsTheImageTheScreenOrTheScreenInverted)
{
    // One row of four pixels: AND 0011, XOR 0101 (rows of whole words).
    const BYTE andBits[2] = {0x30, 0x00};
    const BYTE xorBits[2] = {0x50, 0x00};
    // The icon is 4 by 1 with one plane at one bit. Pixel 0 has AND 0 and XOR 0, giving black.
    // Pixel 1 has AND 0 and XOR 1, giving white. Pixel 2 has AND 1 and XOR 0, leaving the screen.
    // Pixel 3 has AND 1 and XOR 1, inverting the screen, so teal (0,128,128) becomes
    // (255,127,127).
    HICON icon = CreateIcon(nullptr, 4, 1, 1, 1, andBits, xorBits);
    ASSERT_TRUE(icon);
    EXPECT_TRUE(DrawIcon(dc, 10, 10, icon));
    EXPECT_EQ(program.PixelAt(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(program.PixelAt(11, 10), RGB(255, 255, 255));
    EXPECT_EQ(program.PixelAt(12, 10), Teal) << "clear";
    EXPECT_EQ(program.PixelAt(13, 10), RGB(255, 127, 127)) << "inverted";
    EXPECT_EQ(program.PixelAt(14, 10), Teal) << "nothing beyond the icon";

    // Once destroyed, the handle can't be destroyed or drawn again.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(dc, 10, 10, icon));
    EXPECT_FALSE(CreateIcon(nullptr, 4, 1, 4, 1, andBits, xorBits)) << "planar images are not taken";
    // A width of zero is refused too.
    EXPECT_FALSE(CreateIcon(nullptr, 0, 1, 1, 1, andBits, xorBits));
}

// An icon resource's image: 8 by 2 at one bit a pixel, rows bottom up.
std::vector<BYTE> ResourceImage(BYTE topRow, BYTE bottomRow, BYTE topMask, BYTE bottomMask)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 8;
    // The height is twice the rows because the mask's two rows follow the image's two rows.
    header.biHeight = 4; // the image's rows and the mask's
    header.biPlanes = 1;
    header.biBitCount = 1;
    std::vector<BYTE> bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    // Two palette entries in blue, green, red, reserved order: index 0 is black and index 1 is
    // red.
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0, 255, 0}); // black, red
    // Each row is padded to four bytes, and the bottom row comes first.
    bytes.insert(bytes.end(), {bottomRow, 0, 0, 0, topRow, 0, 0, 0});
    bytes.insert(bytes.end(), {bottomMask, 0, 0, 0, topMask, 0, 0, 0});
    return bytes;
}

TEST_F(Icons, AResourceImageIsReadBottomUpWithItsColoursAndMask)
{
    // Top row 0x80 sets pixel 0 to red. Bottom row 0x40 sets pixel 1 to red. Mask 0x0F is 0 for
    // pixels 0 to 3 and 1 for pixels 4 to 7, so pixel 5 shows the teal screen.
    std::vector<BYTE> image = ResourceImage(0x80, 0x40, 0x0F, 0x0F);
    HICON icon = user::internal::IconFromImage(image);
    ASSERT_TRUE(icon);
    DrawIcon(dc, 20, 20, icon);
    EXPECT_EQ(program.PixelAt(20, 20), RGB(255, 0, 0)) << "top row, first pixel";
    EXPECT_EQ(program.PixelAt(21, 20), RGB(0, 0, 0));
    EXPECT_EQ(program.PixelAt(21, 21), RGB(255, 0, 0)) << "bottom row, second pixel";
    EXPECT_EQ(program.PixelAt(25, 21), Teal) << "masked";

    std::vector<BYTE> truncated(image.begin(), image.end() - 1);
    EXPECT_FALSE(user::internal::IconFromImage(truncated));
    std::vector<BYTE> oddHeight = image;
    // Byte 8 is the low byte of biHeight. A height of 3 can't be split evenly between the image
    // and the mask.
    oddHeight[8] = 3;
    EXPECT_FALSE(user::internal::IconFromImage(oddHeight)) << "no room for a mask";
    std::vector<BYTE> threeBits = image;
    // Byte 14 is biBitCount, and three bits a pixel is refused.
    threeBits[14] = 3;
    EXPECT_FALSE(user::internal::IconFromImage(threeBits));
    EXPECT_FALSE(user::internal::IconFromImage({}));
}

TEST_F(Icons, AGroupOffersTheImageOfTheSystemSizeWithTheMostColours)
{
    // A 14-byte group entry: width, height, colour count, reserved, planes 1, bit count, a
    // 256-byte resource size, then the image id.
    auto entry = [](BYTE size, WORD bits, WORD id) {
        return std::vector<BYTE>{
            size, size, 0, 0, 1, 0, static_cast<BYTE>(bits), 0, 0, 1, 0, 0, static_cast<BYTE>(id), 0};
    };
    // The header: reserved, type 1 for icons, then three entries.
    std::vector<BYTE> group = {0, 0, 1, 0, 3, 0};
    for (const auto& e : {entry(16, 8, 1), entry(32, 4, 2), entry(32, 1, 3)})
        group.insert(group.end(), e.begin(), e.end());
    // Of the 32-pixel entries, image 2 at 4 bits beats image 3 at 1 bit. Image 1's 8 bits don't
    // count because it is 16 pixels.
    EXPECT_EQ(user::internal::PickIconImage(group), WORD{2});

    std::vector<BYTE> cursors = group;
    // Type 2 marks a cursor group, which gives no image.
    cursors[2] = 2;
    EXPECT_EQ(user::internal::PickIconImage(cursors), std::nullopt);
    std::vector<BYTE> truncated(group.begin(), group.end() - 1);
    EXPECT_EQ(user::internal::PickIconImage(truncated), std::nullopt);
}

TEST_F(Icons, AnIconControlDrawsItsIcon)
{
    // The 10 by 10 size asked for is replaced by the icon's size.
    HWND control = CreateWindow("static", "", WS_CHILD | WS_VISIBLE | SS_ICON, 40, 20, 10, 10, window,
                                HMENU(1), nullptr, nullptr);
    RECT size;
    GetClientRect(control, &size);
    EXPECT_EQ(size.right, 32) << "an icon control takes the icon's size";
    EXPECT_EQ(size.bottom, 32);
    HICON hand = LoadIcon(nullptr, IDI_HAND);
    SendMessage(control, STM_SETICON, hand.value(), 0);
    // The handle comes back in the low word of the result.
    EXPECT_EQ(HICON(static_cast<WORD>(SendMessage(control, STM_GETICON, 0, 0))), hand);
    program.PumpUntilIdle();
    // (4,16) is the stop sign's red face. (1,1) is its cut corner, where the control's background
    // shows instead of teal.
    EXPECT_EQ(program.PixelAt(40 + 4, 20 + 16), RGB(255, 0, 0));
    EXPECT_EQ(program.PixelAt(40 + 1, 20 + 1), GetSysColor(COLOR_WINDOW)) << "its background where clear";
}

TEST_F(Icons, AnIconicWindowShowsItsClassIconAndIsToldToPaintTheIcon)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = LoggingProc;
    wc.hIcon = LoadIcon(nullptr, IDI_ASTERISK);
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
    wc.lpszClassName = "WithIcon";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND withIcon = CreateWindow("WithIcon", "I", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 100, 200, 150,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND without = TopLevel("N", 300, 300, 200, 150, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    program.PumpUntilIdle();
    // Only painting and erasing messages are logged, so the log holds just what minimizing caused.
    LogOnly({WM_PAINT, WM_PAINTICON, WM_ERASEBKGND, WM_ICONERASEBKGND});
    ShowWindow(withIcon, SW_MINIMIZE);
    ShowWindow(without, SW_MINIMIZE);
    program.PumpUntilIdle();
    Log log = TakeLog();
    // The log names these two messages by number.
    EXPECT_NE(std::find(log.begin(), log.end(), "0x0026 I"), log.end()) << "WM_PAINTICON";
    EXPECT_NE(std::find(log.begin(), log.end(), "0x0027 I"), log.end()) << "WM_ICONERASEBKGND";
    EXPECT_EQ(std::find(log.begin(), log.end(), "WM_PAINT I"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "WM_PAINT N"), log.end())
        << "no class icon: it paints itself";

    RECT place;
    GetWindowRect(withIcon, &place);
    EXPECT_EQ(program.PixelAt(place.left + 5, place.top + 15), RGB(0, 0, 255)) << "the asterisk's disc";
    // The icon's corner is clear, so the desktop colour shows there.
    EXPECT_EQ(program.PixelAt(place.left, place.top), GetSysColor(COLOR_BACKGROUND)) << "the desktop shows";
}

} // namespace
