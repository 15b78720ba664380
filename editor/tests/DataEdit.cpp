// The data-bound edit on a view of the sample project: its creation from a
// screen definition's record, its keys, its navigation and its quick menu.
#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/messages.h"
#include "commands/editcommit.h"
#include "commands/quickmenus.h"
#include "screens/frameservices.h"
#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"
#include "screens/kaptabdlg.h"
#include "screens/screenservices.h"
#include "viewhost.h"
#include "vynnames.h"

#include "expriva/records.h"
#include "panorix/panorix.h"
#include "panorix/pxcontrol.h"
#include "panorix/pxwindows.h"
#include "tessaro/tessaro.h"
#include "win/gdiinternal.h"
#include "win/memory.h"
#include "win/userrecording.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A parent that counts the messages its controls send it.
class CCountingParent : public CWnd {
public:
    int editChars = 0;
    std::vector<WPARAM> focused; // WM_CTRLFOCUS

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_EDITCHAR)
            ++editChars;
        else if (message == WM_CTRLFOCUS)
            focused.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The texts drawn on a window's device contexts, with where they stand.
class TextLog : public gdi::internal::DcRecorder {
public:
    struct Drawn {
        int x, y;
        std::string text;
    };
    void Record(HDC, std::string_view call, std::string_view arguments) override
    {
        if (call != "TextOut")
            return;
        std::string args(arguments);
        int x = 0, y = 0, at = 0;
        std::sscanf(args.c_str(), "%d, %d, %n", &x, &y, &at);
        texts.push_back({x, y, args.substr(at, args.rfind(", ") - at)});
    }
    std::vector<Drawn> texts;
};

class DataEdit : public ViewHost {
protected:
    void SetUp() override
    {
        ViewHost::SetUp();
        // Design units are pixels, the full-screen factors 2 and 1.5.
        ScreenCharWidth = DesignCharWidth;
        ScreenCharHeight = DesignCharHeight;
        ScreenSizeFactorX = 2.0f;
        ScreenSizeFactorY = 1.5f;
    }

    // An edit of a record bound to a value, made on the view.
    CKAPEdit* MakeEdit(CWnd* parent, int16_t type, int16_t command, int16_t keyword, int16_t dataType,
                       int16_t precision, UINT id = 12010, int16_t nameField = 0)
    {
        CPXControl item;
        item.m_nID = static_cast<int16_t>(id);
        item.m_nType = type;
        item.m_nX = 10;
        item.m_nY = 10;
        item.m_nWidth = 80;
        item.m_nHeight = 16;
        item.m_nCommand = command;
        item.m_nKeyword = keyword;
        item.m_nDataType = dataType;
        item.m_nDataType2 = dataType;
        item.m_nPrecision = precision;
        item.m_bEnabled = 1;
        item.m_dwFont = FontNormal;
        auto* edit = new CKAPEdit;
        EXPECT_TRUE(edit->CreateFromItem(parent, item, 0, 0, nameField, 400, 300));
        return edit;
    }
    static CString TextOf(CWnd* window)
    {
        CString text;
        window->GetWindowText(text);
        return text;
    }

    // The window's rectangle in its parent's client area.
    static CRect PlacedIn(CWnd* window)
    {
        CRect rect;
        window->GetWindowRect(rect);
        window->GetParent()->ScreenToClient(rect);
        return rect;
    }
};

// A record's design units become the edit's rectangle: 3 right and 2 down
// inside the frame the dialog draws, 4 narrower and 3 lower; a NAVEDIT
// is 5 narrower, 2 lower and 2 further right; negative positions and sizes
// count from the parent's right and bottom; the float factors stretch the
// design units first.
TEST_F(DataEdit, AnEditFromARecordIsPlacedByItsDesignUnits)
{
    auto space = static_cast<int16_t>(VynCommandIndex("SPACE"));
    auto height = static_cast<int16_t>(VynKeywordIndex("SPACE", "HEIGHT"));
    const struct {
        int16_t type, x, y, width, height, floatScaling;
        int yOffset;
        CRect placed;
    } cases[] = {
        {ControlTypeEdit, 10, 20, 50, 16, 0, 5, {13, 27, 59, 40}},
        {ControlTypeNavEdit, 10, 20, 50, 16, 0, 5, {15, 27, 56, 38}},
        {ControlTypeEdit, -60, -30, -10, 16, 0, 0, {343, 272, 386, 285}},
        {ControlTypeEdit, 10, 20, 50, 16, 1, 0, {23, 32, 119, 53}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.x << "," << c.y);
        CPXControl item;
        item.m_nID = 12001;
        item.m_nType = c.type;
        item.m_nX = c.x;
        item.m_nY = c.y;
        item.m_nWidth = c.width;
        item.m_nHeight = c.height;
        item.m_nCommand = space;
        item.m_nKeyword = height;
        item.m_nDataType = 1;
        item.m_nDataType2 = 1;
        item.m_bEnabled = 1;
        item.m_dwFont = FontNormal;
        auto* edit = new CKAPEdit;
        ASSERT_TRUE(edit->CreateFromItem(view, item, c.yOffset, c.floatScaling, 0, 400, 300));
        EXPECT_EQ(PlacedIn(edit), c.placed);
        EXPECT_TRUE(edit->GetStyle() & ES_RIGHT) << "a number is right-aligned";
        edit->DestroyWindow();
    }
}

// The record's binding: help and status ids, the element placed by the
// data type, a prompt from the keyword's default data when the record has
// none, and status 100 for a setting.
TEST_F(DataEdit, AnEditFromARecordTakesItsBindingAndPrompt)
{
    auto site = static_cast<int16_t>(VynCommandIndex("SITE-PARAMETERS"));
    auto latitude = static_cast<int16_t>(VynKeywordIndex("SITE-PARAMETERS", "LATITUDE"));
    CPXControl item;
    item.m_nID = 12002;
    item.m_nID2 = 77;
    item.m_nID3 = 78;
    item.m_nType = ControlTypeEdit;
    item.m_nWidth = 50;
    item.m_nHeight = 16;
    item.m_nCommand = site;
    item.m_nKeyword = latitude;
    item.m_nDataType = 11;
    item.m_nElement = 2;
    item.m_nTarget = 5;
    item.m_bEnabled = 1;
    auto* edit = new CKAPEdit;
    ASSERT_TRUE(edit->CreateFromItem(view, item, 0, 0, 0, 400, 300));
    EXPECT_EQ(edit->m_binding.helpId, 77);
    EXPECT_EQ(edit->m_binding.statusId, 78);
    EXPECT_EQ(edit->m_binding.arrayElement, -1);
    EXPECT_EQ(edit->m_binding.listElement, 2);
    EXPECT_EQ(edit->m_binding.target, 0) << "only a NAVEDIT navigates";
    EXPECT_EQ(edit->m_binding.prompt, CString("Enter the site latitude, north positive."));
    EXPECT_EQ(edit->m_bProgramCreated, 1);
    edit->DestroyWindow();

    item.m_strText7 = "Its own prompt";
    item.m_nCommand = 0;
    item.m_nKeyword = 10; // the project title
    item.m_nDataType = 0;
    edit = new CKAPEdit;
    ASSERT_TRUE(edit->CreateFromItem(view, item, 0, 0, 0, 400, 300));
    EXPECT_EQ(edit->m_binding.prompt, CString("Its own prompt"));
    EXPECT_EQ(edit->m_binding.valueStatus, 100);
    EXPECT_FALSE(edit->GetStyle() & ES_RIGHT) << "a text is not right-aligned";
    edit->DestroyWindow();
}

// Typed keys by the binding: an integer takes digits and '-', '.' and the
// characters that pass at once, no exponent; a name refuses blanks and
// punctuation but '-', '.', '_' and '~'; a text stops at its limit, and one
// at its limit is typed over once selected; a NAVEDIT takes nothing. The
// parent hears of every character taken.
TEST_F(DataEdit, TypedKeysAreFilteredByTheBindingAndTheParentHearsOfEachTaken)
{
    auto space = static_cast<int16_t>(VynCommandIndex("SPACE"));
    auto height = static_cast<int16_t>(VynKeywordIndex("SPACE", "HEIGHT"));
    CCountingParent parent;
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), view, 900));
    const struct {
        int16_t type, command, keyword, dataType, precision, nameField;
        const char* typed;
        const char* shown;
        int taken;
        const char* before = ""; // the text, all of it selected, before the keys
    } cases[] = {
        {ControlTypeEdit, space, height, 1, 0, 0, "1-.e#x", "1-.#", 4},
        {ControlTypeEdit, space, height, 1, 1, 0, "2e-E5", "2e-E5", 5},
        {ControlTypeEdit, space, 0, 4, 20, 1, "a b-c.d_e~f!(", "ab-c.d_e~f", 10},
        {ControlTypeEdit, 0, 10, 0, 3, 0, "abcd", "abc", 3}, // the project's title, 3 at most
        {ControlTypeEdit, 0, 10, 0, 3, 0, "xyzw", "xyz", 3, "abc"},
        {ControlTypeEdit, space, 0, 4, 3, 1, "xy", "xy", 2, "abc"}, // a name at its limit
        {ControlTypeNavEdit, space, height, 1, 0, 0, "12x", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CKAPEdit* edit = MakeEdit(&parent, c.type, c.command, c.keyword, c.dataType, c.precision, 12011,
                                  c.nameField);
        edit->SetWindowText(c.before);
        edit->SetSel(0, -1);
        parent.editChars = 0;
        for (const char* key = c.typed; *key; ++key)
            edit->SendMessage(WM_CHAR, static_cast<WPARAM>(*key), 0);
        EXPECT_STREQ(TextOf(edit), c.shown);
        EXPECT_EQ(parent.editChars, c.taken);
        edit->SetModify(FALSE);
        edit->DestroyWindow();
    }
    parent.DestroyWindow();
}

// Enter on a NAVEDIT and a double click on it go to its target; the view
// that held it is replaced on the way, the edit with it.
TEST_F(DataEdit, ANavEditGoesToItsTargetOnEnterOrADoubleClick)
{
    auto space = static_cast<int16_t>(VynCommandIndex("SPACE"));
    auto height = static_cast<int16_t>(VynKeywordIndex("SPACE", "HEIGHT"));
    for (UINT message : {WM_CHAR, WM_LBUTTONDBLCLK}) {
        SCOPED_TRACE(message);
        CurrentModuleState = 0;
        frame->NavigateTo(0);
        program.PumpUntilIdle();
        view = frame->GetActiveView();
        CPXControl item;
        item.m_nID = 12012;
        item.m_nType = ControlTypeNavEdit;
        item.m_nWidth = 80;
        item.m_nHeight = 16;
        item.m_nCommand = space;
        item.m_nKeyword = height;
        item.m_nDataType = 1;
        item.m_nDataType2 = 1;
        item.m_nTarget = 5;
        item.m_bEnabled = 1;
        auto* edit = new CKAPEdit;
        ASSERT_TRUE(edit->CreateFromItem(view, item, 0, 0, 0, 400, 300));
        HWND window = edit->m_hWnd;
        ::SendMessage(window, message, message == WM_CHAR ? '\r' : 0, 0);
        program.PumpUntilIdle();
        EXPECT_EQ(CurrentModuleState, 5);
        EXPECT_FALSE(::IsWindow(window)) << "went with the view it was on";
    }
}

// A target goes to the frame's navigation: a module state only from a
// control of the database navigation bar's ids, a tab dialog on the page
// named.
TEST_F(DataEdit, APressedTargetGoesToTheFramesNavigation)
{
    CurrentModuleState = 0;
    EXPECT_FALSE(PressTarget(5, 12000));
    program.PumpUntilIdle();
    EXPECT_EQ(CurrentModuleState, 0) << "a state is no target of this control";
    EXPECT_FALSE(PressTarget(0, 11999));

    EXPECT_TRUE(PressTarget(5, 10050));
    program.PumpUntilIdle();
    EXPECT_EQ(CurrentModuleState, 5);

    // A bitmap button whose press replaces the view it is on goes with it.
    frame->NavigateTo(0);
    program.PumpUntilIdle();
    auto* button = new CKAPBmpButton;
    ASSERT_TRUE(button->Create("NOBITMAP", 0, CRect(10, 10, 60, 40), frame->GetActiveView(), 10050, 0, 5, 1, 50,
                               "", "", 1, 0, 0, 0));
    HWND buttonWindow = button->m_hWnd;
    ::SendMessage(buttonWindow, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    program.PumpUntilIdle();
    EXPECT_EQ(CurrentModuleState, 5);
    EXPECT_FALSE(::IsWindow(buttonWindow));

    CPXTabDlgSheet* sheet = PXGETTABDLGWINDOW(3135);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_nID, 3914);
    int16_t activePage = 0;
    HWND sheetWindow{};
    auto look = [&] {
        for (std::vector<HWND> open = ScreenDialogWindows(); HWND each : open)
            if (auto* tabs = dynamic_cast<CKAPTabDlg*>(CWnd::FromHandlePermanent(each))) {
                sheetWindow = each;
                if (auto* page = dynamic_cast<CKAPTabDlgPage*>(tabs->GetActivePage()))
                    activePage = page->m_nPageId;
                tabs->PostMessage(WM_COMMAND, IDCANCEL);
            }
    };
    if (sheet->m_bModal)
        program.WhenIdle(look);
    EXPECT_TRUE(PressTarget(3135, 12000));
    if (!sheet->m_bModal)
        look();
    program.PumpUntilIdle();
    EXPECT_TRUE(sheetWindow);
    EXPECT_EQ(activePage, 3135);
}

// The text lives in a 4096-byte heap of the edit's own, which goes with the
// window; no text grows past 4095 characters, whatever limit it was given.
TEST_F(DataEdit, AnEditKeepsItsTextInAHeapOfItsOwn)
{
    CKAPEdit* edit = MakeEdit(view, ControlTypeEdit, 0, 10, 0, 5000);
    HGLOBAL heap = edit->m_hHeap;
    ASSERT_TRUE(heap);
    EXPECT_EQ(GlobalSize(heap), 4096u);
    std::string full(4095, 'x');
    edit->SetWindowText(full.c_str());
    EXPECT_GE(memory::LocalHeapUsed(heap), 4096u);
    edit->SendMessage(WM_CHAR, 'y', 0);
    EXPECT_EQ(edit->GetWindowTextLength(), 4095);
    edit->SetModify(FALSE);
    edit->DestroyWindow();
    EXPECT_EQ(GlobalSize(heap), 0u) << "freed with the window";
}

// The quick menu's commands by the binding: help always; the comment and
// the default for a value of the model, its user default unless it is a
// text, its reset once it was entered, the schedule editor, and its
// expression for a single value.
TEST_F(DataEdit, TheQuickMenuOffersTheCommandsOfTheBinding)
{
    auto space = static_cast<int16_t>(VynCommandIndex("SPACE"));
    auto height = static_cast<int16_t>(VynKeywordIndex("SPACE", "HEIGHT"));
    float value = 3.5f;
    ASSERT_GT(VYNSETDATA(space, height, &value, -1, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1), 0);
    const struct {
        int16_t command, keyword, dataType;
        uint16_t mask;
    } cases[] = {
        {UnboundCommand, UnboundCommand, 1, 0x30},
        {0, 10, 0, 0x30},
        {space, height, 1, 0x2bf},
        {space, 0, 4, 0xb6}, // the name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        CKAPEdit* edit = MakeEdit(view, ControlTypeEdit, c.command, c.keyword, c.dataType, 2);
        EXPECT_EQ(edit->QuickMenuMask(), c.mask);
        edit->DestroyWindow();
    }
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
}

// A right click selects the whole text and opens the quick menu for the
// main window, with the edit focused for its commands; Alt+F1 opens it too.
TEST_F(DataEdit, ARightClickOrAltF1OpensTheQuickMenu)
{
    auto space = static_cast<int16_t>(VynCommandIndex("SPACE"));
    auto height = static_cast<int16_t>(VynKeywordIndex("SPACE", "HEIGHT"));
    CKAPEdit* edit = MakeEdit(view, ControlTypeEdit, space, height, 1, 2);
    std::vector<HWND> owners;
    menus::Handler previous = menus::SetHandler([&](const menus::Request& request) {
        owners.push_back(request.owner);
        request.close();
        return true;
    });
    edit->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(CWnd::GetFocus(), edit);
    int start = -1, end = -1;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, edit->GetWindowTextLength());
    EXPECT_GT(end, 0);
    edit->SendMessage(WM_SYSKEYDOWN, VK_F1, 0x20000000);
    menus::SetHandler(previous);
    EXPECT_EQ(owners, (std::vector<HWND>{frame->m_hWnd, frame->m_hWnd}));
    edit->DestroyWindow();
}

// The focused edit's prompt stands in the status bar's first pane and its
// binding in the others; its parent hears of the focus; leaving clears them.
TEST_F(DataEdit, TheFocusedEditShowsItsPromptAndBindingInTheStatusBar)
{
    Stop();
    ASSERT_TRUE(WriteIniInt("options", "StatusVYNComWd", 60));
    ASSERT_TRUE(WriteIniInt("options", "StatusVYNKeyWd", 70));
    ASSERT_TRUE(WriteIniInt("options", "StatusVYNDTWd", 80));
    ASSERT_TRUE(Start());
    view = frame->GetActiveView();
    auto space = static_cast<int16_t>(VynCommandIndex("SPACE"));
    auto height = static_cast<int16_t>(VynKeywordIndex("SPACE", "HEIGHT"));
    CCountingParent parent;
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), view, 901));
    CKAPEdit* edit = MakeEdit(&parent, ControlTypeEdit, space, height, 1, 2, 12013);
    edit->m_binding.prompt = "The height";
    LastPaneCommand = LastPaneKeyword = LastPaneValueStatus = -1;
    edit->SetFocus();
    CString pane;
    frame->m_wndStatusBar.GetPaneText(0, pane);
    EXPECT_STREQ(pane, "The height");
    EXPECT_EQ(LastPaneCommand, space);
    EXPECT_EQ(LastPaneKeyword, height);
    EXPECT_EQ(LastPaneValueStatus, edit->m_binding.valueStatus);
    EXPECT_EQ(parent.focused, std::vector<WPARAM>{12013});

    parent.SetFocus();
    frame->m_wndStatusBar.GetPaneText(0, pane);
    EXPECT_STREQ(pane, "");
    EXPECT_EQ(LastPaneCommand, 0);
    EXPECT_EQ(LastPaneKeyword, 0);
    edit->DestroyWindow();
    parent.DestroyWindow();
}

// TESSARO's error list as lines: a keyword's error names its component and
// keyword, with the element from 2 on; an error inside an expression text
// (a reference of 1000 or less) gives its message alone. The text is
// appended to.
TEST_F(DataEdit, TheErrorListNamesTheComponentAndKeywordOfEachError)
{
    auto space = VynCommandIndex("SPACE");
    auto height = VynKeywordIndex("SPACE", "HEIGHT");
    float tooHigh = 500.0f;
    VYNSETDATA(space, height, &tooHigh, 0, 0, 0, EditTrackingOn, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    ASSERT_EQ(TESSAROGETNUMVYNERRORS(), 1);
    auto* record = static_cast<std::byte*>(TESSAROGETVYNERRORSTRUCT());
    ASSERT_NE(record, nullptr);
    LONG reference = GETACTIVEVYNREFERENCE(space);
    ASSERT_GT(reference, 1000);
    const struct {
        LONG keyword, element, reference;
        const char* lines;
    } cases[] = {
        {height, 1, reference, "Space 'Open office ground' HEIGHT:  Too high\n"},
        {height, 3, reference, "Space 'Open office ground' HEIGHT[3]:  Too high\n"},
        {height, 1, 1000, "Too high\n"},
    };
    namespace layout = expriva::errorlist;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        std::memcpy(record + layout::Keyword, &c.keyword, sizeof c.keyword);
        std::memcpy(record + layout::Element, &c.element, sizeof c.element);
        std::memcpy(record + layout::Reference, &c.reference, sizeof c.reference);
        std::memset(record + layout::Message, 0, layout::MessageWidth);
        std::memcpy(record + layout::Message, "Too high", 8);
        CString text("Errors:\n");
        EXPECT_EQ(FormatVynErrors(text), 1);
        EXPECT_STREQ(text, CString("Errors:\n") + c.lines);
    }
    TESSAROINSTALLVALUES(0);

    float fine = 3.0f;
    VYNSETDATA(space, height, &fine, 0, 0, 0, EditTrackingOn, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    ASSERT_EQ(TESSAROGETNUMVYNERRORS(), 0);
    CString text("kept");
    EXPECT_EQ(FormatVynErrors(text), 0);
    EXPECT_STREQ(text, "kept");
    TESSAROINSTALLVALUES(0);
}

// The run period's dialog as navigation opens it: 15 typed into its begin
// day with Enter is the model's entered value, drawn "E" over "V" beside
// the edit, the project modified; 32 typed and the field left is refused
// with the range message and both edit and model keep 15; the year has no
// thousands comma; a right click opens the quick menu.
TEST_F(DataEdit, TheRunPeriodDialogStoresATypedDayAndRefusesOneOutOfRange)
{
    LONG runPeriod = VynCommandIndex("RUN-PERIOD");
    LONG beginDay = VynKeywordIndex("RUN-PERIOD", "BEGIN-DAY");
    // The run period is made the active one, as its creation does.
    LONG changes = 0;
    CDocument* document = frame->GetActiveDocument();
    document->SetModifiedFlag(FALSE);
    auto log = std::make_shared<TextLog>();
    CString caption, dayShown, dayKept, yearShown;
    CRect dayRect;
    SHORT status = 0;
    float stored = 0, kept = 0;
    BOOL modified = FALSE;
    std::vector<HWND> menuOwners;
    menus::Handler previous;
    ASSERT_EQ(INSERTVYNTREENODE(0, runPeriod, GETVYNFIRSTREFERENCEINDEX(runPeriod), &changes), 1);
    ASSERT_TRUE(SETACTIVEVYNREFERENCE(GETVYNFIRSTREFERENCEINDEX(runPeriod), 0, 1));
    auto dialogItem = [](int id) {
        auto* dialog = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
        return dialog ? dialog->GetDlgItem(id) : nullptr;
    };
    auto typeInto = [this](CWnd* edit, const char* text, int leave) {
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, MAKELPARAM(0, -1));
        program.TypeText(text);
        program.Key(leave);
    };
    program.AnswerMessageBox("Range Checking Violation", IDOK);
    program.WhenIdle([&] {
        CWnd* day = dialogItem(12329);
        ASSERT_NE(day, nullptr);
        day->GetParent()->GetWindowText(caption);
        day->GetWindowRect(dayRect);
        day->GetParent()->ScreenToClient(dayRect);
        ASSERT_TRUE(user::internal::AttachWindowRecorder(day->GetParent()->m_hWnd, log));
        typeInto(day, "15", VK_RETURN);
    });
    program.WhenIdle([&] {
        CWnd* day = dialogItem(12329);
        ASSERT_NE(day, nullptr);
        user::internal::AttachWindowRecorder(day->GetParent()->m_hWnd, nullptr);
        status = VYNRETRIEVEDATA(runPeriod, beginDay, &stored, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        modified = frame->GetActiveDocument()->IsModified();
        day->GetWindowText(dayShown);
        typeInto(day, "32", VK_TAB);
    });
    program.WhenIdle([&] {
        CWnd* day = dialogItem(12329);
        ASSERT_NE(day, nullptr);
        day->GetWindowText(dayKept);
        VYNRETRIEVEDATA(runPeriod, beginDay, &kept, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        dialogItem(12330)->GetWindowText(yearShown);
        previous = menus::SetHandler([&](const menus::Request& request) {
            menuOwners.push_back(request.owner);
            request.close();
            return true;
        });
        CRect screen;
        day->GetWindowRect(screen);
        program.Click(screen.CenterPoint().x, screen.CenterPoint().y, VK_RBUTTON);
    });
    program.WhenIdle([&] {
        menus::SetHandler(previous);
        if (CWnd* day = dialogItem(12329))
            day->GetParent()->PostMessage(WM_PRESSOK);
    });
    frame->NavigateTo(2600);

    EXPECT_STREQ(caption, "Run Period: Year");
    EXPECT_EQ(status, 5);
    EXPECT_EQ(stored, 15.0f);
    EXPECT_STREQ(dayShown, "15");
    EXPECT_TRUE(modified);
    int sourceY = -1, kindY = -1;
    for (const TextLog::Drawn& drawn : log->texts)
        if (drawn.x < dayRect.left && drawn.y >= dayRect.top - 4 && drawn.y < dayRect.bottom) {
            if (drawn.text == "E")
                sourceY = drawn.y;
            else if (drawn.text == "V")
                kindY = drawn.y;
        }
    EXPECT_GE(sourceY, 0) << "\"E\" drawn beside the edit";
    EXPECT_GT(kindY, sourceY) << "\"V\" below it";

    const auto& boxes = program.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Range Checking Violation for Run Period 'Year' BEGIN-DAY:\n"
                             "Error:  Input value must be <= 31");
    EXPECT_STREQ(dayKept, "15");
    EXPECT_EQ(kept, 15.0f);
    EXPECT_EQ(yearShown.Find(','), -1) << yearShown;
    EXPECT_EQ(menuOwners, std::vector<HWND>{frame->m_hWnd});
    document->SetModifiedFlag(FALSE);
}

} // namespace
