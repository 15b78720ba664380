// Resources: scripts compiled at build time into the system's binary forms,
// a malformed script refused with its file and line, resources found by
// module (the program's own, then the library module's), and the calls that
// load strings, bitmaps, icons, cursors, accelerator tables and dialogs.
#include "TestWindows.h"

#include "resources/ResourceIds.h"

#include "harness/scratch.h"
#include "win/dialogtemplate.h"
#include "win/kernel.h"
#include "win/userinternal.h"

#include <cstdio>
#include <cstring>
#include <sys/wait.h>

using namespace testwindows;

namespace {

// This program as a module: its resources are the script linked into it.
HINSTANCE Self()
{
    // The module is registered on the first call only; every later call returns the same handle,
    // so each test sees the one instance that FindResource and the loaders search.
    static HINSTANCE self = modules::Register("RESTESTS.EXE", reinterpret_cast<const void*>(&Self));
    return self;
}

// Returns a copy of a resource's bytes, or an empty vector when FindResource finds nothing. The
// copy is taken while the block is locked, before UnlockResource and FreeResource release it, so
// the vector does not depend on the block staying loaded.
std::vector<BYTE> BytesOf(HINSTANCE instance, LPCSTR name, LPCSTR type)
{
    HRSRC resource = FindResource(instance, name, type);
    if (!resource)
        return {};
    HGLOBAL block = LoadResource(instance, resource);
    const auto* bytes = static_cast<const BYTE*>(LockResource(block));
    std::vector<BYTE> copy(bytes, bytes + SizeofResource(instance, resource));
    UnlockResource(block);
    FreeResource(block);
    return copy;
}

// Turns a list of small ints into bytes, so the expected binary forms can be written out byte by
// byte.
std::vector<BYTE> Bytes(std::initializer_list<int> values)
{
    return std::vector<BYTE>(values.begin(), values.end());
}
// Appends the text together with its terminating zero, as the menu format stores each item's text.
void Append(std::vector<BYTE>& to, const char* text)
{
    to.insert(to.end(), text, text + std::strlen(text) + 1);
}

// Ends its dialog with the button pressed.
BOOL EndingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // Any other message, or a command from another control, returns FALSE so the dialog manager
    // handles it; only IDOK and IDCANCEL end the dialog, and the button's id becomes the dialog's
    // result.
    if (message != WM_COMMAND || (wParam != IDOK && wParam != IDCANCEL))
        return FALSE;
    EndDialog(dialog, static_cast<int>(wParam));
    return TRUE;
}

// Holds the compiler's exit code and everything it printed; a status of -1 means the program could
// not be started or did not exit normally.
struct RunResult {
    int status = -1;
    std::string output;
};

// Runs the resource compiler on a script.
RunResult CompileScript(const std::string& script, const std::string& output)
{
    // Each path is wrapped in single quotes for the shell, and 2>&1 merges standard error into the
    // pipe, so the diagnostics the tests look for end up in output.
    std::string command = std::string("'") + RC_PROGRAM + "' '" + script + "' '" + output + "' 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
    int status = ::pclose(pipe);
    // Only a normal exit gives a real code; a process ended by a signal is reported as -1, which
    // fails every EXPECT_EQ(status, 1).
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

// --- The compiler's checks ---

TEST(ResourceCompiler, AMalformedScriptFailsWithItsFileAndLineAndWritesNothing)
{
    harness::TemporaryDirectory scratch;
    RunResult run =
        CompileScript(std::string(RESOURCE_FIXTURES) + "/malformed/missingcomma.rc", scratch.File("out.cpp"));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("malformed/missingcomma.rc:6: expected ','"), std::string::npos) << run.output;
    // The directory stays empty: a failed compile must not leave a partial out.cpp behind.
    EXPECT_EQ(scratch.Count(), 0u);
}

TEST(ResourceCompiler, EachFaultOfAScriptIsReportedAtItsLine)
{
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1, 1, WS_NOSUCH\nEND\n", 3,
         "unknown name 'WS_NOSUCH'"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  WIDGET \"a\", 1, 0, 0, 1, 1\nEND\n", 3,
         "unknown control statement 'WIDGET'"},
        {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 1, 1\n", 3, "the dialog has no END"},
        {"\n1 RCDATA\nBEGIN\nEND\n", 2, "unknown resource type 'RCDATA'"},
        {"STRINGTABLE\nBEGIN\n 1 \"open\nEND\n", 3, "a string has no closing quote"},
        {"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", 4, "string 1 is defined twice"},
        {"STRINGTABLE\nBEGIN\n 1 \"bad \\q escape\"\nEND\n", 3, "unknown escape \\q"},
        {"STRINGTABLE\nBEGIN\n 1 \"a UTF-8 \xC2\xB0\"\nEND\n", 3, "a string holds UTF-8"},
        {"1 MENU\nBEGIN\n  POPUP \"&File\"\n  BEGIN\n  END\nEND\n", 4, "the popup has no items"},
        {"1 MENU\nBEGIN\n  MENUITEM \"a\", 1, BOLD\nEND\n", 3, "expected a menu item option after ','"},
        {"1 ACCELERATORS\nBEGIN\n  \"a\", 1, SHIFT\nEND\n", 3, "SHIFT and CONTROL need VIRTKEY"},
        {"1 ACCELERATORS\nBEGIN\n  \"abc\", 1\nEND\n", 3, "one character or ^ and a letter"},
        {"1 BITMAP \"missing.bmp\"\n", 1, "cannot find the file \"missing.bmp\""},
        {"1 BITMAP \"notabitmap.txt\"\n", 1, "\"notabitmap.txt\" is not a bitmap file"},
        {"1 ICON \"notabitmap.txt\"\n", 1, "is not an icon file"},
        {"#include \"nothere.h\"\n", 1, "cannot find the include file \"nothere.h\""},
        {"#define PAIR(a, b) a\n1 DIALOG PAIR(1, 2), 0, 1, 1\n", 2, "takes arguments"},
        {"#ifdef X\n1 BITMAP \"a.bmp\"\n", 1, "#if without #endif"},
        {"\n/* open\n\n", 2, "a comment has no end"},
        {"1 DIALOG 0, 0, 10, 100000\nBEGIN\nEND\n", 1, "a coordinate does not fit 16 bits"},
        {"1 DIALOG 0, 0, 10, 10 BEGIN END\n1 DIALOG 0, 0, 10, 10 BEGIN END\n", 2, "already named 1"},
        {"A DIALOG 0, 0, 10, 10 BEGIN END\na DIALOG 0, 0, 10, 10 BEGIN END\n", 2, "already named A"},
        {"1 DIALOG 0, 0, 10, 10 BEGIN\n CONTROL \"a\", 1, WIDGET, 0, 0, 0, 1, 1\nEND\n", 2,
         "not a control class"},
    };
    // The bitmap and icon cases name notabitmap.txt, so it is written into the scratch directory
    // beside case.rc; the missing.bmp case relies on that name never being written.
    harness::TemporaryDirectory scratch;
    scratch.Write("notabitmap.txt", "plain text, long enough to be taken for a header");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Every case overwrites the same case.rc, so the expected prefix is built from the path
        // Write returns.
        std::string script = scratch.Write("case.rc", c.script);
        RunResult run = CompileScript(script, scratch.File("case.cpp"));
        EXPECT_EQ(run.status, 1);
        std::string expected = script + ":" + std::to_string(c.line) + ": ";
        // rfind with a start position of 0 only matches at the very beginning, so the test checks
        // that the output starts with "path:line: ". For the RCDATA case that prefix is
        // "<scratch>/case.rc:2: ", because the script's first line is empty.
        EXPECT_EQ(run.output.rfind(expected, 0), 0u) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

// --- What the script compiled to ---

TEST(CompiledResources, ControlStatementsGiveTheirClassesAndDefaultStyles)
{
    // IDD_EVERY holds one control of each statement the compiler knows; decoding it back shows the
    // class and style each statement produced.
    std::vector<BYTE> bytes = BytesOf(Self(), MAKEINTRESOURCE(IDD_EVERY), RT_DIALOG);
    std::string error;
    std::optional<dialogtemplate::Template> form = dialogtemplate::Decode(bytes, &error);
    ASSERT_TRUE(form) << error;
    EXPECT_EQ(form->style, WS_POPUP | WS_BORDER | WS_SYSMENU);
    EXPECT_EQ(form->menu.ordinal, std::optional<WORD>(IDM_MAIN));
    EXPECT_EQ(form->className, "EVERYCLASS");
    EXPECT_EQ(form->caption, "");

    constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
    struct Expected {
        const char* className;
        const char* text;
        WORD id;
        DWORD style;
    };
    // Controls written without an id get 0xFFFF, which is -1 stored in a WORD. The order of this
    // table has to match the script's order, because items are compared by index.
    const Expected expected[] = {
        {"static", "Left", IDC_LABEL, Child | SS_LEFT | WS_GROUP},
        {"static", "Right", 0xFFFF, Child | SS_RIGHT | WS_GROUP},
        {"static", "Centre", 0xFFFF, Child | SS_CENTER | SS_NOPREFIX},
        {"button", "Push", IDOK, Child | BS_PUSHBUTTON | WS_TABSTOP},
        {"button", "Default", IDCANCEL, Child | BS_DEFPUSHBUTTON | WS_TABSTOP},
        {"button", "Check", IDC_ALPHA, Child | BS_CHECKBOX | WS_TABSTOP},
        {"button", "Auto check", IDC_ALPHA, Child | BS_AUTOCHECKBOX | WS_TABSTOP},
        {"button", "Radio", IDC_RED, Child | BS_RADIOBUTTON | WS_TABSTOP},
        {"button", "Auto radio", IDC_GREEN, Child | BS_AUTORADIOBUTTON | WS_TABSTOP},
        {"button", "Group", IDC_GROUP, Child | BS_GROUPBOX},
        {"edit", "", IDC_EDIT, Child | WS_TABSTOP | ES_AUTOHSCROLL},
        {"listbox", "", IDC_LIST,
         Child | 0x0001 | 0x0002 /* LBS_NOTIFY | LBS_SORT */ | WS_BORDER | WS_VSCROLL},
        {"combobox", "", IDC_COMBO, Child | 0x0003 /* CBS_DROPDOWNLIST */ | WS_TABSTOP},
        {"scrollbar", "", IDC_SCROLL, Child | SBS_VERT},
        {"static", "App", IDC_PICTURE, Child | SS_ICON},
        {"kapbutton", "Custom", IDC_CUSTOM, Child | BS_OWNERDRAW | WS_TABSTOP},
        {"static", "", 0xFFFF, Child | SS_BLACKFRAME},
    };
    ASSERT_EQ(form->items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].text);
        const dialogtemplate::Item& item = form->items[i];
        EXPECT_EQ(item.className, expected[i].className);
        EXPECT_EQ(item.text.name, expected[i].text);
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.style, expected[i].style);
    }
    EXPECT_EQ(form->items[0].x, 1);
    EXPECT_EQ(form->items[0].cy, 4);
    // The last control is the black frame; its negative coordinates show that signed positions
    // survive encoding.
    EXPECT_EQ(form->items.back().x, -1);
    EXPECT_EQ(form->items.back().y, -2);
    // Index 14 is the SS_ICON control named "App" in the table above.
    EXPECT_EQ(form->items[14].cx, 0); // an icon takes its size from the icon
}

TEST(CompiledResources, DialogOptionsMenusAndAcceleratorsHaveTheSystemsBinaryForms)
{
    // Decode is called without an error string; ASSERT_TRUE alone guards against a template that
    // fails to decode.
    std::optional<dialogtemplate::Template> form =
        dialogtemplate::Decode(BytesOf(Self(), MAKEINTRESOURCE(IDD_FORM), RT_DIALOG));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->style, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(form->caption, "A \"form\"");
    EXPECT_EQ(form->pointSize, 8);
    EXPECT_EQ(form->faceName, "MS Sans Serif");
    EXPECT_EQ(form->x, 10);
    EXPECT_EQ(form->cy, 80);
    ASSERT_EQ(form->items.size(), 6u);
    // The fourth item is an auto radio button, and its style is expected to carry no WS_TABSTOP.
    EXPECT_EQ(form->items[3].style, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON); // NOT WS_TABSTOP

    // The menu: a header of two zero words; items as flags, id (not for a
    // popup) and text, the last of each level marked with MF_END (0x80).
    std::vector<BYTE> menu = Bytes({0, 0, 0, 0, 0x10, 0});
    // The first item is a popup, flagged 0x10 in its low byte; the popup has no id, so its text
    // comes straight after the flags word.
    Append(menu, "&File");
    // Each id is written low byte first, matching the little-endian words of the format.
    for (int byte : {0, 0, IDM_OPEN & 0xFF, IDM_OPEN >> 8})
        menu.push_back(static_cast<BYTE>(byte));
    Append(menu, "&Open...\tCtrl+O");
    // A separator is a flags word of 0, an id of 0 and an empty string, which gives five zero
    // bytes.
    for (int byte : {0, 0, 0, 0, 0})
        menu.push_back(static_cast<BYTE>(byte)); // the separator
    // 0x81 combines the 0x80 end mark with 0x01, the grayed flag.
    for (int byte : {0x81, 0, IDM_EXIT & 0xFF, IDM_EXIT >> 8})
        menu.push_back(static_cast<BYTE>(byte)); // GRAYED, last of the popup
    Append(menu, "E&xit");
    // 0x88 combines the end mark with 0x08, the checked flag; the 0x40 high byte gives 0x4000, the
    // help flag, which LoadMenu later reports as MF_HELP | MF_CHECKED.
    for (int byte : {0x88, 0x40, IDM_HELP & 0xFF, IDM_HELP >> 8})
        menu.push_back(static_cast<BYTE>(byte)); // HELP, CHECKED, last of the bar
    Append(menu, "&Help");
    EXPECT_EQ(BytesOf(Self(), MAKEINTRESOURCE(IDM_MAIN), RT_MENU), menu);

    // Accelerators: flags, key and command, five bytes each, the last marked.
    std::vector<BYTE> table = Bytes({
        FVIRTKEY | FCONTROL,
        'O',
        0,
        IDM_OPEN & 0xFF,
        IDM_OPEN >> 8, //
        0,
        'X' - '@',
        0,
        IDM_EXIT & 0xFF,
        IDM_EXIT >> 8, //
        FVIRTKEY,
        VK_F1,
        0,
        IDM_HELP & 0xFF,
        IDM_HELP >> 8, //
        FALT,
        'f',
        0,
        IDM_SEARCH & 0xFF,
        IDM_SEARCH >> 8, //
        0x80 | FVIRTKEY | FALT | FNOINVERT,
        VK_F4,
        0,
        0x60,
        0xF0, //
    });
    EXPECT_EQ(BytesOf(Self(), MAKEINTRESOURCE(IDA_MAIN), RT_ACCELERATOR), table);
}

TEST(CompiledResources, IconsAndCursorsAreGroupsOfNumberedImages)
{
    // The icon file's two images, numbered from 1, and the group listing
    // them with the planes and bit counts of their headers.
    std::vector<BYTE> group = BytesOf(Self(), "App", RT_GROUP_ICON);
    // A 6-byte header (reserved word, type 1 for icons, count 2) is followed by one 14-byte entry
    // per image.
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    EXPECT_EQ(std::vector<BYTE>(group.begin(), group.begin() + 6), Bytes({0, 0, 1, 0, 2, 0}));
    // An entry holds width, height, colour count, a reserved byte, planes, bit count, the image
    // size as a four-byte little-endian value, then the image's resource number. Here 0x30 + 0x01
    // * 256 gives 304.
    EXPECT_EQ(std::vector<BYTE>(group.begin() + 6, group.begin() + 20),
              Bytes({32, 32, 2, 0, 1, 0, 1, 0, 0x30, 0x01, 0, 0, 1, 0})); // 304 bytes, image 1
    EXPECT_EQ(std::vector<BYTE>(group.begin() + 20, group.end()),
              Bytes({16, 16, 2, 0, 1, 0, 1, 0, 176, 0, 0, 0, 2, 0})); // 176 bytes, image 2
    // The images are RT_ICON resources numbered 1 and 2 in the file's order, so number 2 is the 16
    // by 16 image of 176 bytes named in the group.
    std::vector<BYTE> image = BytesOf(Self(), MAKEINTRESOURCE(2), RT_ICON);
    ASSERT_EQ(image.size(), 176u);
    EXPECT_EQ(image[0], 40); // the image starts with its bitmap header
    EXPECT_EQ(image[4], 16);

    // A cursor image starts with its hot spot; the group counts those bytes
    // and gives the height of image and mask.
    std::vector<BYTE> cursors = BytesOf(Self(), MAKEINTRESOURCE(IDC_POINTER), RT_GROUP_CURSOR);
    // Type 2 marks a cursor group. Its single entry gives width 32 and height 64, because image
    // and mask are stacked, then 1 plane and 1 bit. The size is 0x134, or 308: the 304 image bytes
    // plus the 4 bytes of hot spot.
    EXPECT_EQ(cursors, Bytes({0, 0, 2, 0, 1, 0, 32, 0, 64, 0, 1, 0, 1, 0, 0x34, 0x01, 0, 0, 1, 0}));
    std::vector<BYTE> cursor = BytesOf(Self(), MAKEINTRESOURCE(1), RT_CURSOR);
    ASSERT_EQ(cursor.size(), 308u);
    // The first two words are the hot spot (5, 7); the 40 after them starts the bitmap header.
    EXPECT_EQ(std::vector<BYTE>(cursor.begin(), cursor.begin() + 5), Bytes({5, 0, 7, 0, 40}));

    // A bitmap is its file without the file header.
    std::vector<BYTE> bitmap = BytesOf(Self(), MAKEINTRESOURCE(IDB_SMALL), RT_BITMAP);
    // The file is 126 bytes; its 14-byte file header is dropped, so the resource begins with the
    // 40-byte info header.
    ASSERT_EQ(bitmap.size(), 126u - 14);
    EXPECT_EQ(bitmap[0], 40);
}

// --- Finding and loading ---

TEST(ModuleResources, NamesAreNumbersOrTextsWithoutCase)
{
    struct Case {
        LPCSTR name;
        LPCSTR type;
        bool found;
    };
    // "#100" names the number 100 as text, and "#14" names the type RT_GROUP_ICON the same way.
    // The two AboutBox cases show that a text name matches regardless of case. A name that exists
    // under another type is still not found.
    const Case cases[] = {
        {MAKEINTRESOURCE(IDD_FORM), RT_DIALOG, true},
        {"#100", RT_DIALOG, true},
        {"AboutBox", RT_DIALOG, true},
        {"aboutbox", RT_DIALOG, true},
        {"#101", RT_MENU, false},
        {MAKEINTRESOURCE(99), RT_DIALOG, false},
        {"AboutBox", RT_MENU, false},
        {"App", "#14", true},
        {"NoSuchBox", RT_DIALOG, false},
    };
    for (const Case& c : cases) {
        // An ordinal is traced by its number, because such a name is not a string that can be
        // printed.
        SCOPED_TRACE(resources::IsOrdinal(c.name) ? std::to_string(resources::OrdinalOf(c.name)) : c.name);
        EXPECT_EQ(bool(FindResource(Self(), c.name, c.type)), c.found);
    }
    // A null instance searches no module, so even a name that exists is not found.
    EXPECT_FALSE(FindResource(HINSTANCE(), "AboutBox", RT_DIALOG));
}

TEST(ModuleResources, ALoadedResourceIsCountedAndFreedAtTheLastFree)
{
    HRSRC resource = FindResource(Self(), "AboutBox", RT_DIALOG);
    ASSERT_TRUE(resource);
    // Finding the same name with different case gives the identical HRSRC, not a second handle.
    EXPECT_EQ(FindResource(Self(), "ABOUTBOX", RT_DIALOG), resource);
    EXPECT_GT(SizeofResource(Self(), resource), 20u);
    HGLOBAL first = LoadResource(Self(), resource);
    HGLOBAL second = LoadResource(Self(), resource);
    ASSERT_TRUE(first);
    // A second load of the same resource returns the same handle and counts one more load.
    EXPECT_EQ(second, first);
    EXPECT_EQ(GlobalSize(first), SizeofResource(Self(), resource));
    // FreeResource returns FALSE when it succeeds; after this first free one load is still
    // outstanding, so the block stays usable.
    EXPECT_FALSE(FreeResource(first));
    EXPECT_NE(LockResource(first), nullptr); // still loaded once
    UnlockResource(first);
    EXPECT_FALSE(FreeResource(first));
    // The second free drops the count to zero, so the handle's kind becomes Free; a third free
    // then returns TRUE, because the handle is no longer a resource.
    EXPECT_EQ(handles::KindOf(first.value()), handles::Kind::Free);
    EXPECT_TRUE(FreeResource(first)); // no longer a resource
}

class TwoModules : public testing::Test {
protected:
    TwoModules() : library(LoadLibrary("RESTEST.DLL")) {}
    ~TwoModules() override
    {
        // The library module is cleared before the library is freed, so no later test searches a
        // freed module. The first test also depends on starting with no library module set.
        resources::SetLibraryModule(HINSTANCE());
        FreeLibrary(library);
    }
    harness::HeadlessProgram program;
    HINSTANCE library;
};

TEST_F(TwoModules, AModuleFindsItsOwnResourcesFirstThenTheLibrarysOnes)
{
    ASSERT_GE(library.value(), HINSTANCE_ERROR);
    char text[64];
    // Before SetLibraryModule is called, only the program itself is searched, so a string that
    // only the library has is not found and 0 is returned.
    EXPECT_EQ(LoadString(Self(), IDS_ONLY_LIBRARY, text, sizeof text), 0); // no library module yet

    resources::SetLibraryModule(library);
    EXPECT_GT(LoadString(Self(), IDS_ONLY_LIBRARY, text, sizeof text), 0);
    EXPECT_STREQ(text, "Only the library's");
    // IDS_SHARED exists in both modules; the program's own copy wins when the program is asked.
    LoadString(Self(), IDS_SHARED, text, sizeof text);
    EXPECT_STREQ(text, "The program's shared string");
    LoadString(library, IDS_SHARED, text, sizeof text);
    EXPECT_STREQ(text, "The library's shared string");
    // The search only goes from the program to the library: asking the library never falls back to
    // the program.
    EXPECT_EQ(LoadString(library, IDS_PROGRAM, text, sizeof text), 0); // the program is not searched
    LoadString(Self(), IDS_SECOND_SCRIPT, text, sizeof text);          // a module compiled from two scripts
    EXPECT_STREQ(text, "From the library's second script");

    HRSRC box = FindResource(Self(), "LibraryBox", RT_DIALOG);
    ASSERT_TRUE(box);
    // ModuleOfResource reports the module that actually holds a resource, even though it was found
    // through Self().
    EXPECT_EQ(resources::ModuleOfResource(box), library);
    EXPECT_EQ(resources::ModuleOfResource(FindResource(Self(), "AboutBox", RT_DIALOG)), Self());

    // When the library's dialog appears, Enter presses its default button, so EndingDialog ends it
    // with IDOK.
    program.WhenWindowAppears("The library's", [this](HWND) { program.Key(VK_RETURN); });
    EXPECT_EQ(DialogBox(Self(), "LibraryBox", HWND(), EndingDialog), IDOK);
}

TEST(LibraryLoading, ALibraryFreedForTheLastTimeIsGoneAndLoadsAfresh)
{
    harness::HeadlessProgram program;
    HINSTANCE first = LoadLibrary("RESTEST.DLL");
    ASSERT_GE(first.value(), HINSTANCE_ERROR);
    // Loading an already loaded library gives the same instance and adds one to its count; the two
    // FreeLibrary calls that follow balance the two loads.
    EXPECT_EQ(LoadLibrary("RESTEST.DLL"), first);
    FreeLibrary(first);
    EXPECT_EQ(GetModuleHandle("RESTEST"), first) << "still loaded once";
    FreeLibrary(first);
    EXPECT_FALSE(GetModuleHandle("RESTEST")) << "gone with its last FreeLibrary";

    // After the module is gone, loading it again must work from scratch, and its resources must be
    // readable again.
    HINSTANCE again = LoadLibrary("RESTEST.DLL");
    ASSERT_GE(again.value(), HINSTANCE_ERROR);
    EXPECT_EQ(GetModuleHandle("RESTEST"), again);
    char text[64];
    EXPECT_GT(LoadString(again, IDS_ONLY_LIBRARY, text, sizeof text), 0);
    EXPECT_STREQ(text, "Only the library's");
    FreeLibrary(again);
}

TEST(ResourceLoading, LoadStringCopiesWhatFitsAndFindsNothingForAMissingString)
{
    struct Case {
        UINT id;
        int size;
        int length;
        const char* text;
    };
    // A buffer of size n copies at most n - 1 characters plus a terminator: size 8 gives "The
    // pro", 7 characters, and size 1 gives only the terminator. The IDS_LONGEST case expects 255
    // even though the buffer holds 300. Ids 16, 0 and 999 all give 0, whether the block exists
    // with an empty string or there is no block at all.
    const Case cases[] = {
        {IDS_PROGRAM, 64, 17, "The program's own"},
        {IDS_PROGRAM, 8, 7, "The pro"},
        {IDS_PROGRAM, 1, 0, ""},
        {IDS_ESCAPES, 64, 39, "Tab\there, quote\"s, \"doubled\", AA\\ and \xB0"},
        {IDS_LONGEST, 300, 255, nullptr},
        {16, 64, 0, ""},  // in a block of strings, itself empty
        {0, 64, 0, ""},   // before the first
        {999, 64, 0, ""}, // in no block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        char text[300];
        // The buffer is filled with 'x' first, so a missing terminator shows up at text[length]
        // instead of passing by chance.
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(LoadString(Self(), c.id, text, c.size), c.length);
        if (c.text) {
            EXPECT_STREQ(text, c.text);
        }
        EXPECT_EQ(text[c.length], '\0');
    }
    // A null buffer gets nothing copied, and 0 is returned.
    EXPECT_EQ(LoadString(Self(), IDS_PROGRAM, nullptr, 10), 0);
}

TEST(ResourceLoading, LoadBitmapGivesTheBitmapWithItsColours)
{
    harness::HeadlessProgram program;
    HBITMAP bitmap = LoadBitmap(Self(), MAKEINTRESOURCE(IDB_SMALL));
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    ASSERT_GT(GetObject(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    // The bitmap is selected into a memory DC compatible with the screen so GetPixel can read it.
    // The old object is put back before DeleteDC and DeleteObject, so the bitmap is not deleted
    // while it is still selected.
    HDC screen = GetDC(HWND());
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(memory, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(memory, 0, 1), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(memory, 1, 1), RGB(0, 0, 255));
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(HWND(), screen);
    DeleteObject(bitmap);
    EXPECT_FALSE(LoadBitmap(Self(), "NoSuchBitmap"));
}

TEST(ResourceLoading, DISABLED_TheSystemsBitmapsLoadWithoutAModule)
{
    harness::HeadlessProgram program;
    constexpr WORD CloseBitmap = 32754; // OBM_CLOSE
    HBITMAP bitmap = LoadBitmap(HINSTANCE(), MAKEINTRESOURCE(CloseBitmap));
    EXPECT_TRUE(bitmap);
    DeleteObject(bitmap);
}

TEST(ResourceLoading, CursorsComeFromTheModuleAndTheSystemAlike)
{
    harness::HeadlessProgram program;
    HCURSOR cursor = LoadCursor(Self(), MAKEINTRESOURCE(IDC_POINTER));
    ASSERT_TRUE(cursor);
    // Loading the same cursor again returns the same handle rather than a new one.
    EXPECT_EQ(LoadCursor(Self(), MAKEINTRESOURCE(IDC_POINTER)), cursor);
    EXPECT_EQ(handles::KindOf(cursor.value()), handles::Kind::Cursor);
    EXPECT_FALSE(LoadCursor(Self(), "NoSuchCursor"));
    // With a null instance the system's own cursors are used; the arrow is a different handle from
    // the module's pointer.
    HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
    EXPECT_TRUE(arrow);
    EXPECT_NE(arrow, cursor);
}

// The file's image (rows from the bottom up) read as rows from the top: a
// bar down column 5 (white at its top), a bar along row 7, one inverted
// corner, the rest clear; the hot spot as the file gives it.
TEST(ResourceLoading, AModulesCursorKeepsItsHotSpotAndMasks)
{
    harness::HeadlessProgram program;
    std::optional<user::internal::CursorPicture> picture =
        user::internal::ModuleCursorPicture(LoadCursor(Self(), MAKEINTRESOURCE(IDC_POINTER)));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->hotX, 5);
    EXPECT_EQ(picture->hotY, 7);
    EXPECT_EQ(picture->width, 32);
    EXPECT_EQ(picture->height, 32);
    // Each mask row is 32 bits, or 4 bytes, so a 32-row mask is 128 bytes.
    ASSERT_EQ(picture->andMask.size(), 4u * 32);
    ASSERT_EQ(picture->xorMask.size(), 4u * 32);
    auto bits = [&](int x, int y) {
        // The most significant bit comes first. For x = 5, y = 0 the byte is mask[0] and the shift
        // is 7 - 5 = 2.
        auto bit = [&](const std::vector<BYTE>& mask) { return (mask[4 * y + x / 8] >> (7 - x % 8)) & 1; };
        return std::pair{bit(picture->andMask), bit(picture->xorMask)};
    };
    struct Case {
        int x, y;
        int andBit, xorBit;
    };
    // Each case gives the AND and XOR bits at a point of the top-down image described above the
    // test. AND 0, XOR 1 is the white top of the bar; AND 0, XOR 0 is black; AND 1, XOR 0 is
    // clear; AND 1, XOR 1 is the inverted corner at (31, 31).
    const Case cases[] = {
        {5, 0, 0, 1},  {5, 3, 0, 1},  {5, 4, 0, 0},   {5, 15, 0, 0}, {5, 16, 1, 0}, {0, 7, 0, 0},
        {10, 7, 0, 0}, {11, 7, 1, 0}, {31, 31, 1, 1}, {0, 0, 1, 0},  {31, 0, 1, 0}, {0, 31, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(bits(c.x, c.y), std::pair(c.andBit, c.xorBit));
    }
    // ModuleCursorPicture only gives a picture for a cursor loaded from a module; for a system
    // cursor it returns nothing.
    EXPECT_FALSE(user::internal::ModuleCursorPicture(LoadCursor(HINSTANCE(), IDC_ARROW)))
        << "the system's own";
}

class ModuleIcons : public Program {};

TEST_F(ModuleIcons, AModuleIconIsTheImageOfTheSystemSizeLoadedOnce)
{
    HWND window = TopLevel("W", 0, 0, 100, 100);
    program.PumpUntilIdle();
    HICON square = LoadIcon(Self(), "square");
    ASSERT_TRUE(square);
    // The name is matched regardless of case, and the icon is loaded once, so the second call
    // returns the same handle.
    EXPECT_EQ(LoadIcon(Self(), "SQUARE"), square) << "loaded once";
    EXPECT_NE(LoadIcon(Self(), "App"), square);
    EXPECT_FALSE(LoadIcon(Self(), "NoSuchIcon"));
    // DestroyIcon refuses a module's icon and returns FALSE, so the handle stays valid for the
    // drawing below.
    EXPECT_FALSE(DestroyIcon(square)) << "a module's icon stays";

    HDC dc = GetDC(window);
    RECT all{0, 0, 100, 100};
    // A system colour index plus one, passed as the brush, paints the window colour, which the
    // last pixel check compares against.
    FillRect(dc, &all, HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1)));
    EXPECT_TRUE(DrawIcon(dc, 10, 10, square));
    ReleaseDC(window, dc);
    // The 32 by 32 image (the 16 by 16 one is green): a blue band on top of
    // a red square, clear round it.
    EXPECT_EQ(program.PixelAt(10 + 16, 10 + 5), RGB(0, 0, 255));
    EXPECT_EQ(program.PixelAt(10 + 16, 10 + 20), RGB(255, 0, 0));
    EXPECT_EQ(program.PixelAt(10 + 27, 10 + 27), RGB(255, 0, 0));
    EXPECT_EQ(program.PixelAt(10 + 2, 10 + 2), GetSysColor(COLOR_WINDOW));

    // An icon control of a template names its icon and takes its size.
    dialogtemplate::Template form;
    form.style = WS_POPUP;
    form.cx = form.cy = 100;
    dialogtemplate::Item item;
    item.className = "static";
    // The control's text names the icon, given here as "Square" while the icon was loaded as
    // "square", so the lookup does not depend on case.
    item.text.name = "Square";
    item.id = IDC_PICTURE;
    item.style = WS_CHILD | WS_VISIBLE | SS_ICON;
    form.items.push_back(item);
    std::vector<BYTE> bytes = dialogtemplate::Encode(form);
    HWND dialog = CreateDialogIndirect(Self(), bytes.data(), HWND(), nullptr);
    ASSERT_TRUE(dialog);
    HWND picture = GetDlgItem(dialog, IDC_PICTURE);
    // STM_GETICON returns the handle in the low word of its result, and that handle must be the
    // very icon loaded above.
    EXPECT_EQ(HICON(static_cast<WORD>(SendMessage(picture, STM_GETICON, 0, 0))), square);
    RECT size{};
    GetClientRect(picture, &size);
    // The control was created with a width of 0, so its client width of 32 comes from the icon's
    // size.
    EXPECT_EQ(size.right, 32);
    DestroyWindow(dialog);
}

class Accelerators : public Program {
protected:
    Accelerators()
    {
        // The window's menu bar is the script's menu.
        HGLOBAL menu = LoadResource(Self(), FindResource(Self(), MAKEINTRESOURCE(IDM_MAIN), RT_MENU));
        // The menu is built from the locked bytes and then the block is released. Tests that check
        // WM_INITMENU compare against GetMenu, so this bar must be in place first.
        SetMenu(window, LoadMenuIndirect(LockResource(menu)));
        UnlockResource(menu);
        FreeResource(menu);
        program.PumpUntilIdle();
        // Records only the command and menu-preparation messages as text, so tests can compare the
        // exact sequence. For WM_INITMENUPOPUP, the low word of lParam is the popup's index and
        // the high word marks the system menu.
        OnMessage([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            std::string entry;
            if (message == WM_COMMAND || message == WM_SYSCOMMAND)
                entry = std::string(message == WM_COMMAND ? "WM_COMMAND " : "WM_SYSCOMMAND ") +
                        std::to_string(wParam) + " " + std::to_string(LOWORD(lParam)) + " " +
                        std::to_string(HIWORD(lParam));
            else if (message == WM_INITMENU)
                entry = HMENU(static_cast<WORD>(wParam)) == GetMenu(window) ? "WM_INITMENU bar"
                                                                            : "WM_INITMENU system";
            else if (message == WM_INITMENUPOPUP)
                entry = "WM_INITMENUPOPUP " + std::to_string(LOWORD(lParam)) + " " +
                        std::to_string(HIWORD(lParam));
            else
                return std::nullopt;
            sent.push_back(entry);
            // This disables Open while its popup is being prepared, which is after
            // TranslateAccelerator has already matched the key.
            if (message == WM_INITMENUPOPUP && disableOpen)
                EnableMenuItem(GetMenu(window), IDM_OPEN, MF_BYCOMMAND | MF_GRAYED);
            // Returning 0 for WM_SYSCOMMAND keeps the default handling from acting, so Alt+F4 does
            // not close the window that the later cases still need.
            return message == WM_SYSCOMMAND ? std::optional<LRESULT>(0)
                                            : std::nullopt; // Alt+F4 closes nothing
        });
    }
    ~Accelerators() override { OnMessage(nullptr); }

    // Sends the key message to TranslateAccelerator with the modifiers held.
    bool Translate(UINT message, WPARAM key, std::vector<int> held, LPARAM lParam = 0)
    {
        // The modifiers are really pressed, so TranslateAccelerator reads the held Ctrl, Shift or
        // Alt from the key state, not from the message.
        for (int modifier : held)
            program.KeyDown(modifier);
        program.PumpUntilIdle();
        // sent is cleared after the pump that follows the key presses, so it only holds what
        // TranslateAccelerator itself caused.
        sent.clear();
        MSG msg{window, message, key, lParam, 0, {0, 0}};
        bool translated = TranslateAccelerator(window, table, &msg);
        for (int modifier : held)
            program.KeyUp(modifier);
        program.PumpUntilIdle();
        return translated;
    }
    // The fields are initialised in this order before the constructor's body runs, so window
    // exists when SetMenu is called and table is loaded before any Translate.
    HWND window = TopLevel("A", 0, 0, 200, 100, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
    HACCEL table = LoadAccelerators(Self(), MAKEINTRESOURCE(IDA_MAIN));
    std::vector<std::string> sent;
    bool disableOpen = false;
};

TEST_F(Accelerators, KeysOfTheTableBecomeCommandsAsTheMenusAllow)
{
    ASSERT_TRUE(table);
    using Log = std::vector<std::string>;
    struct Case {
        const char* what;
        UINT message;
        WPARAM key;
        std::vector<int> held;
        LPARAM lParam;
        bool translated;
        Log sent;
    };
    // 2000, 2002 and 2003 are the command numbers of Open, Help and Search as this log prints
    // them. A WM_CHAR with Ctrl held does not match a VIRTKEY entry, while the ^X entry matches as
    // a character. Grayed Exit is translated but sends nothing. F1, an item of the bar itself,
    // gets no WM_INITMENUPOPUP. 0x20000000 sets the bit meaning Alt was down.
    const Case cases[] = {
        {"Ctrl+O",
         WM_KEYDOWN,
         'O',
         {VK_CONTROL},
         0,
         true,
         {"WM_INITMENU bar", "WM_INITMENUPOPUP 0 0", "WM_COMMAND 2000 0 1"}},
        {"O alone", WM_KEYDOWN, 'O', {}, 0, false, {}},
        {"Ctrl+Shift+O", WM_KEYDOWN, 'O', {VK_CONTROL, VK_SHIFT}, 0, false, {}},
        {"Ctrl+O typed", WM_CHAR, 'O', {VK_CONTROL}, 0, false, {}},
        {"^X typed: a grayed item", WM_CHAR, 'X' - '@', {VK_CONTROL}, 0, true, {}},
        {"F1: an item of the bar",
         WM_KEYDOWN,
         VK_F1,
         {},
         0,
         true,
         {"WM_INITMENU bar", "WM_COMMAND 2002 0 1"}},
        {"F1 released", WM_KEYUP, VK_F1, {}, 0, false, {}},
        {"Alt+f: in no menu", WM_SYSCHAR, 'f', {}, 0x20000000, true, {"WM_COMMAND 2003 0 1"}},
        {"f", WM_CHAR, 'f', {}, 0, false, {}},
        {"Alt+F4: the system menu's",
         WM_SYSKEYDOWN,
         VK_F4,
         {},
         0x20000000,
         true,
         {"WM_INITMENU system", "WM_INITMENUPOPUP 0 1", "WM_SYSCOMMAND 61536 0 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Translate(c.message, c.key, c.held, c.lParam), c.translated);
        EXPECT_EQ(sent, c.sent);
    }

    // An item the program disables as its menu is prepared is not sent.
    disableOpen = true;
    // The key is still reported as translated, but the disabled item's WM_COMMAND is missing from
    // the log.
    EXPECT_TRUE(Translate(WM_KEYDOWN, 'O', {VK_CONTROL}));
    EXPECT_EQ(sent, (Log{"WM_INITMENU bar", "WM_INITMENUPOPUP 0 0"}));

    // An icon gets the system menu's commands and those of no menu only.
    ShowWindow(window, SW_MINIMIZE);
    program.PumpUntilIdle();
    // Open is enabled again first, so an empty log below comes from the window being minimized and
    // not from the item being grayed.
    EnableMenuItem(GetMenu(window), IDM_OPEN, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_TRUE(Translate(WM_KEYDOWN, 'O', {VK_CONTROL}));
    EXPECT_EQ(sent, Log{});
    EXPECT_TRUE(Translate(WM_SYSCHAR, 'f', {}, 0x20000000));
    EXPECT_EQ(sent, Log{"WM_COMMAND 2003 0 1"});

    // FreeResource on the accelerator table's handle returns FALSE, the success result.
    EXPECT_FALSE(FreeResource(HGLOBAL(table.value())));
}

// Released, Alt opens the menu bar only when no other key went down while it
// was held, whoever took that key: an accelerator or a control.
TEST_F(Accelerators, ReleasingAltOpensTheMenuBarOnlyAfterAltAlone)
{
    // A drop-down combo box takes Alt+Down itself; it is given id 7 as a child of the window.
    HWND combo = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 100, 80, window,
                              HMENU(WORD(7)), nullptr, nullptr);
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    const std::string keyMenu = "WM_SYSCOMMAND " + std::to_string(SC_KEYMENU) + " 0 0";
    const struct {
        const char* what;
        HWND focus;
        int key; // pressed while Alt is held, or 0
        bool opens;
    } cases[] = {
        {"Alt alone", window, 0, true},
        {"Alt+F4, an accelerator", window, VK_F4, false},
        {"Alt+Down in a combo box", combo, VK_DOWN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetFocus(c.focus);
        program.PumpUntilIdle();
        sent.clear();
        program.KeyDown(VK_MENU);
        if (c.key)
            program.Key(c.key);
        program.KeyUp(VK_MENU);
        MSG msg;
        // Each message goes to TranslateAccelerator first; only a message it does not take is
        // translated and dispatched, as in an ordinary message loop.
        while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
            if (!TranslateAccelerator(window, table, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        // SC_KEYMENU with lParam 0 is what releasing Alt sends; it is expected exactly once for
        // Alt alone and never after another key.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), keyMenu), c.opens ? 1 : 0);
    }
    // This checks that the Alt+Down case really reached the combo box, so the case without a menu
    // is not passing for some other reason.
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "the combo box took Alt+Down";
    DestroyWindow(combo);
}

class NamedDialogs : public Program {};

TEST_F(NamedDialogs, LoadByNumberAndByName)
{
    HWND dialog = CreateDialogParam(Self(), MAKEINTRESOURCE(IDD_FORM), HWND(), nullptr, 0);
    ASSERT_TRUE(dialog);
    char caption[32];
    GetWindowText(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "A \"form\"");
    EXPECT_TRUE(GetDlgItem(dialog, IDC_GREEN));
    DestroyWindow(dialog);

    // A template's menu is the dialog's menu bar, above its client area.
    dialog = CreateDialog(Self(), "MenuBox", HWND(), nullptr);
    ASSERT_TRUE(dialog);
    // The template names a menu with two items on its bar.
    EXPECT_EQ(GetMenuItemCount(GetMenu(dialog)), 2);
    RECT client{}, units{0, 0, 100, 40};
    GetClientRect(dialog, &client);
    MapDialogRect(dialog, &units);
    // The template's 100 by 40 dialog units, mapped to pixels, equal the client area exactly, so
    // the menu bar takes space outside the client area and not from it.
    EXPECT_EQ(client.bottom, units.bottom);
    EXPECT_EQ(client.right, units.right);
    DestroyWindow(dialog);

    EXPECT_FALSE(CreateDialog(Self(), "NoSuchBox", HWND(), nullptr));
    // DialogBox returns -1 when the template is missing, as opposed to 0 from CreateDialog.
    EXPECT_EQ(DialogBox(Self(), "NoSuchBox", HWND(), nullptr), -1);
    program.WhenWindowAppears("About", [this](HWND) { program.Key(VK_RETURN); });
    // The name is given in lower case and still matches "AboutBox"; EndingDialog returns IDOK
    // after Enter.
    EXPECT_EQ(DialogBoxParam(Self(), "aboutbox", HWND(), EndingDialog, 0), IDOK);
}

class Menus : public Program {};

TEST_F(Menus, LoadByNumberOrNameAndForAClass)
{
    HMENU menu = LoadMenu(Self(), MAKEINTRESOURCE(IDM_MAIN));
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 2), static_cast<UINT>(IDM_EXIT));
    // GetMenuState returns the item's flags, which match the bytes checked in the menu test:
    // grayed Exit, and Help with help and checked set.
    EXPECT_EQ(GetMenuState(menu, IDM_EXIT, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, IDM_HELP, MF_BYCOMMAND), MF_HELP | MF_CHECKED);
    DestroyMenu(menu);
    // "#200" names the number 200 as text.
    EXPECT_TRUE(LoadMenu(Self(), "#200")) << "a number as text";
    EXPECT_FALSE(LoadMenu(Self(), "NoSuchMenu"));

    // A class's menu goes to its top-level windows that are given none.
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = Self();
    wc.lpszMenuName = MAKEINTRESOURCE(IDM_MAIN);
    wc.lpszClassName = "WithMenu";
    ASSERT_TRUE(RegisterClass(&wc));
    // The window is created with a null menu, so it takes the class's IDM_MAIN.
    HWND frame = CreateWindow("WithMenu", "Frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, HWND(), HMENU(),
                              Self(), nullptr);
    ASSERT_TRUE(GetMenu(frame));
    EXPECT_EQ(GetMenuItemCount(GetMenu(frame)), 2);
    RECT client;
    GetClientRect(frame, &client);
    RECT expected{0, 0, 300, 200};
    AdjustWindowRect(&expected, WS_OVERLAPPEDWINDOW, TRUE);
    // AdjustWindowRect with bMenu TRUE gives the frame and menu size added around a 200-pixel
    // client area. A window 200 pixels tall therefore keeps 200 minus that amount as its client
    // height.
    EXPECT_EQ(client.bottom, 200 - (expected.bottom - expected.top - 200));
}
