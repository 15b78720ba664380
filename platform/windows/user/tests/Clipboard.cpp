// The clipboard within a program: text and metafile pictures, ownership,
// promised formats and what emptying frees.
#include "TestWindows.h"

#include "win/clipboard.h"
#include "win/gdiinternal.h"
#include "win/memory.h"
#include "win/userinternal.h"

#include <cstring>
#include <string>
#include <vector>

using namespace testwindows;

namespace {

class Clipboard : public Program {
protected:
    ~Clipboard() override
    {
        // The clipboard lives as long as the process: leave it empty and closed.
        OnMessage(Handler());
        CloseClipboard();
        OpenClipboard(HWND());
        EmptyClipboard();
        CloseClipboard();
    }
};

HGLOBAL Text(const char* text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(std::strlen(text) + 1));
    std::strcpy(static_cast<char*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    return block;
}

std::string TextOf(HANDLE data)
{
    HGLOBAL block(data);
    const char* text = static_cast<const char*>(GlobalLock(block));
    std::string result = text ? text : "";
    GlobalUnlock(block);
    return result;
}

void Draw(HDC dc)
{
    Rectangle(dc, 2, 2, 30, 20);
    TextOut(dc, 4, 4, "Kit", 3);
}

std::vector<gdi::internal::Pixel> Pixels(HDC dc)
{
    const gdi::internal::Surface* surface = gdi::internal::SurfaceOf(dc);
    return std::vector<gdi::internal::Pixel>(surface->Data(),
                                             surface->Data() + surface->Width() * surface->Height());
}

// A 40 x 30 memory context on a colour bitmap, white.
struct Picture {
    Picture()
    {
        HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, 40, 30);
        previous = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, 40, 30, WHITENESS);
        DeleteDC(screen);
    }
    ~Picture()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

} // namespace

TEST_F(Clipboard, TextPassesFromOneWindowToAnother)
{
    HWND a = TopLevel("A", 0, 0, 50, 50), b = TopLevel("B", 60, 0, 50, 50);
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_FALSE(OpenClipboard(b)) << "one window at a time";
    EXPECT_EQ(GetOpenClipboardWindow(), a);
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL text = Text("Wall U 0.35");
    EXPECT_EQ(SetClipboardData(CF_TEXT, text), HANDLE(text));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_FALSE(GetClipboardData(CF_TEXT)) << "only while open";
    EXPECT_EQ(GetClipboardOwner(), a);
    ASSERT_TRUE(OpenClipboard(b));
    EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "Wall U 0.35");
    EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
    CloseClipboard();
    EXPECT_FALSE(OpenClipboard(HWND(static_cast<WORD>(0x7FF0)))) << "not a window";
}

TEST_F(Clipboard, AMetafilePictureIsPlayedAsDrawnAndFreedWhenEmptied)
{
    HWND a = TopLevel("A", 0, 0, 50, 50), b = TopLevel("B", 60, 0, 50, 50);
    HDC recording = CreateMetaFile(nullptr);
    Draw(recording);
    HMETAFILE metafile = CloseMetaFile(recording);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    METAFILEPICT picture{MM_TEXT, 40, 30, metafile};
    std::memcpy(GlobalLock(block), &picture, sizeof picture);
    GlobalUnlock(block);
    OpenClipboard(a);
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, block);
    SetClipboardData(CF_TEXT, Text("kit"));
    CloseClipboard();

    ASSERT_TRUE(OpenClipboard(b));
    HGLOBAL pasted(GetClipboardData(CF_METAFILEPICT));
    ASSERT_TRUE(pasted);
    METAFILEPICT got;
    std::memcpy(&got, GlobalLock(pasted), sizeof got);
    GlobalUnlock(pasted);
    EXPECT_EQ(got.xExt, 40);
    Picture played, direct;
    Draw(direct.dc);
    EXPECT_TRUE(PlayMetaFile(played.dc, got.hMF));
    EXPECT_EQ(Pixels(played.dc), Pixels(direct.dc));

    std::vector<HWND> told;
    OnMessage([&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROYCLIPBOARD)
            told.push_back(window);
        return std::nullopt;
    });
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(told, std::vector<HWND>{a}) << "the owner hears that its data is gone";
    EXPECT_EQ(GetClipboardOwner(), b);
    EXPECT_FALSE(DeleteMetaFile(metafile)) << "the clipboard freed the picture's metafile";
    EXPECT_EQ(CountClipboardFormats(), 0);
    CloseClipboard();
}

TEST_F(Clipboard, APromisedFormatIsRenderedByItsOwnerWhenAsked)
{
    HWND a = TopLevel("A", 0, 0, 50, 50), b = TopLevel("B", 60, 0, 50, 50);
    OpenClipboard(a);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, HANDLE());
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    OnMessage([&](HWND window, UINT message, WPARAM format, LPARAM) -> std::optional<LRESULT> {
        if (window == a && message == WM_RENDERFORMAT && format == CF_TEXT) {
            SetClipboardData(CF_TEXT, Text("rendered"));
            return 0;
        }
        return std::nullopt;
    });
    OpenClipboard(b);
    EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "rendered");
    CloseClipboard();
}

TEST_F(Clipboard, RegisteredFormatsKeepTheirNumbers)
{
    UINT kit = RegisterClipboardFormat("Velora kit");
    EXPECT_GE(kit, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("VELORA KIT"), kit);
    EXPECT_NE(RegisterClipboardFormat("Other"), kit);
    char name[32];
    EXPECT_EQ(GetClipboardFormatName(kit, name, sizeof name), 10);
    EXPECT_STREQ(name, "Velora kit");
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT, name, sizeof name), 0);
}

namespace {

TEST_F(Clipboard, TextGoesToTheHostAtTheCloseAndTheHostsNewTextComesBackOnce)
{
    HWND a = TopLevel("A", 0, 0, 100, 100);
    std::vector<std::string> published;
    std::optional<std::string> hostText;
    user::internal::SetHostClipboardText({[&](const std::string& text) { published.push_back(text); },
                                          [&] { return std::exchange(hostText, std::nullopt); }});

    ASSERT_TRUE(OpenClipboard(a));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Text("two\r\nlines \xE9"));
    EXPECT_TRUE(published.empty()); // not before the close
    CloseClipboard();
    EXPECT_EQ(published, std::vector<std::string>{"two\r\nlines \xE9"});
    // Opening to read publishes nothing again.
    OpenClipboard(a);
    CloseClipboard();
    EXPECT_EQ(published.size(), 1u);

    // Another host program copies: its text replaces the clipboard's, owned by no window.
    LogOnly({WM_DESTROYCLIPBOARD});
    hostText = "from the host";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(TakeLog(), Log{"0x0307 A"});
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "from the host");
    EXPECT_EQ(GetClipboardOwner(), HWND());
    CloseClipboard();
    user::internal::SetHostClipboardText({});
}

} // namespace
