// The controls through which a value is chosen, on the sample project: what
// a combo box lists for its binding and which entry it shows, its widening
// while dropped down, its refusal on a library component, a check box
// storing its project setting, the status panes while a control has the
// focus; screen dialogs and a coded one with a list box editing a list
// keyword, driven as a user drives them.
#include "apphost.h"
#include "commands/editcommit.h"
#include "creationanswers.h"
#include "librarycomponent.h"
#include "dialogs/createdlgs.h"
#include "plan/floorplanindex.h"
#include "screens/kapcombo.h"
#include "screens/kapcontrols.h"
#include "screens/kapdlg.h"
#include "screens/kaplistbox.h"
#include "screens/screenservices.h"
#include "screens/vynlists.h"
#include "viewhost.h"
#include "vynnames.h"

#include "panorix/panorix.h"
#include "panorix/pxlibrary.h"
#include "qenvyn/qenvyn.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"
#include "win/messagebox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

class ChoiceControls : public ViewHost {
protected:
    void SetUp() override
    {
        ViewHost::SetUp();
        LoadFloorKeywordIndices(nullptr);
    }
    void TearDown() override
    {
        EditTrackingOn = trackingBefore;
        // What the tests stored is not to be saved.
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        ViewHost::TearDown();
    }

    CKAPComboBox* MakeCombo(UINT id, int16_t dataType, LONG command, LONG keyword, int16_t symbolType = 0,
                            int16_t requiredEntry = 0)
    {
        auto* combo = new CKAPComboBox;
        EXPECT_TRUE(combo->Create(0, CRect(10, 10, 150, 120), view, id, ControlTypeCombo, dataType, 1, 21, "",
                                  static_cast<int16_t>(command), static_cast<int16_t>(keyword), 1, symbolType, 1,
                                  0, 0, 0, 0, 0, 0, 1, requiredEntry));
        return combo;
    }
    static std::vector<std::string> Entries(CComboBox* combo)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            texts.emplace_back(text);
        }
        return texts;
    }
    static bool Lists(const std::vector<std::string>& texts, const char* text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The symbol type of the keyword's values.
    static int16_t SymbolTypeOf(LONG command, LONG keyword)
    {
        VynInfo info;
        info.command = static_cast<SHORT>(command);
        info.keyword = static_cast<SHORT>(keyword);
        return GETVYNINFOFROMKEYIDX(&info) ? info.symbolType : int16_t{0};
    }

    int16_t trackingBefore = EditTrackingOn;
};

// The name list shows the active component and what may be done with it;
// a user component may be renamed and, when its type links, relinked, a
// library component neither.
TEST_F(ChoiceControls, AComponentNameListOffersTheActionsOfItsActiveComponent)
{
    LONG command = VynCommandIndex("SPACE");
    auto* project = static_cast<CVeloraDoc*>(frame->GetActiveDocument());
    ASSERT_TRUE(ISVYNCOMPONENTLINKABLE(command, -1)) << "a SPACE links";
    for (bool library : {false, true}) {
        SCOPED_TRACE(library ? "library component" : "user component");
        std::optional<LibraryComponent> predefined;
        if (library)
            predefined.emplace(command, GETACTIVEVYNREFERENCE(command));
        ASSERT_EQ(ISVYNUSERSYMBOL(command, -1, 0, -1, -1, -1, -1) == 0, library);
        CKAPComboBox* combo = MakeCombo(11600, 2, command, ComponentNameKeyword);
        std::vector<std::string> texts = Entries(combo);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "Open office ground");
        EXPECT_EQ(static_cast<LONG>(combo->GetItemData(0)), GETACTIVEVYNREFERENCE(command));
        EXPECT_EQ(Lists(texts, "- rename -"), !library);
        EXPECT_EQ(Lists(texts, "- edit/view link -"), !library);
        EXPECT_EQ(Lists(texts, "- create a copy -"), VYNCANCREATEANOTHER(command) > 0);
        EXPECT_EQ(Lists(texts, "- save to library -"), project->UserLibraryFileExists() != 0);
        EXPECT_EQ(texts.back(), "- check for errors -");
        EXPECT_TRUE(Lists(texts, "- delete -"));
        EXPECT_EQ(combo->GetCurSel(), 0);
        EXPECT_EQ(combo->SendMessage(WM_GETVALUESTATUS), -2);
        combo->DestroyWindow();
    }
    EXPECT_TRUE(ISVYNUSERSYMBOL(command, -1, 0, -1, -1, -1, -1)) << "a user component again";
}

// A choice on a component of a library is refused with a beep: the stored
// value stays, in the model and in the box.
TEST_F(ChoiceControls, AChoiceOnALibraryComponentBeepsAndLeavesItsValue)
{
    LONG space = VynCommandIndex("SPACE");
    LONG zoneType = VynKeywordIndex("SPACE", "ZONE-TYPE");
    auto stored = [&] {
        int32_t word = 0;
        VYNRETRIEVEDATA(space, zoneType, &word, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return std::pair{word, GETVYNDATATYPE(space, zoneType, 0, -1, 0)};
    };
    const auto before = stored();
    EditTrackingOn = 1;
    TESSARORESETMODSTRUCT();
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
    LibraryComponent predefined(space, GETACTIVEVYNREFERENCE(space));
    CKAPComboBox* combo = MakeCombo(11606, 2, space, zoneType, SymbolTypeOf(space, zoneType));
    int shown = combo->GetCurSel();
    ASSERT_GE(shown, 0);
    EXPECT_EQ(static_cast<int32_t>(combo->GetItemData(shown)), before.first);
    int other = -1;
    for (int i = 0; i < combo->GetCount() && other < 0; ++i)
        if (i != shown && static_cast<int32_t>(combo->GetItemData(i)) < ComboRename)
            other = i;
    ASSERT_GE(other, 0) << "another zone type to choose";
    int beeps = messagebox::BeepCount();
    combo->SetCurSel(other);
    combo->SendMessage(WM_STOREVALUE);
    EXPECT_EQ(messagebox::BeepCount(), beeps + 1);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(combo->GetCurSel(), shown) << "the stored value shown again";
    EXPECT_EQ(velora::vynlists::ModificationCount(), 0);
    EXPECT_FALSE(frame->GetActiveDocument()->IsModified());
    combo->DestroyWindow();
}

// Without tracked edits a keyword's list offers no creation, but for the
// POLYGON of a SPACE, whose creation assigns the polygon. Names that begin
// with '*' are never listed; the action entries stay.
TEST_F(ChoiceControls, AKeywordListOffersCreationWhileTrackedAndHidesStarredNames)
{
    LONG holidays = VynCommandIndex("HOLIDAYS");
    LONG made = VYNCREATEOBJECT(holidays, 0, "*Hidden days");
    LONG changes = 0;
    ASSERT_TRUE(made > 0 && INSERTVYNTREENODE(0, holidays, made, &changes));
    struct Case {
        const char* command;
        const char* keyword;
        int16_t tracking;
        bool create;
    };
    const Case cases[] = {
        {"WINDOW", "GLASS-TYPE", 1, true},
        {"WINDOW", "GLASS-TYPE", 0, false},
        {"SPACE", "POLYGON", 0, true},
        {"FLOOR", "POLYGON", 0, false},
        {"BUILD-PARAMETERS", "HOLIDAYS", 1, true}, // its one component's name is starred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.keyword + (c.tracking ? " tracked" : ""));
        EditTrackingOn = c.tracking;
        LONG command = VynCommandIndex(c.command);
        LONG keyword = VynKeywordIndex(c.command, c.keyword);
        CKAPComboBox* combo = MakeCombo(11601, 3, command, keyword, SymbolTypeOf(command, keyword));
        std::vector<std::string> texts = Entries(combo);
        EXPECT_EQ(Lists(texts, "- create -"), c.create);
        for (const std::string& text : texts)
            EXPECT_NE(text.front(), '*');
        if (holidays == command || keyword == VynKeywordIndex("BUILD-PARAMETERS", "HOLIDAYS")) {
            for (const std::string& text : texts)
                EXPECT_EQ(text.substr(0, 2), "- ") << "only action entries";
            EXPECT_TRUE(Lists(texts, "- undefined -"));
        }
        combo->DestroyWindow();
    }
}

// A symbol list is filled in the order: undefined, create, the symbols; the
// stored symbol is shown, and a control asking for required entries shows
// no default.
TEST_F(ChoiceControls, AKeywordListShowsItsStoredSymbolButNoDefaultWhenAskingForRequiredEntries)
{
    LONG window = VynCommandIndex("WINDOW");
    LONG glass = VynKeywordIndex("WINDOW", "GLASS-TYPE");
    EditTrackingOn = 1;
    CKAPComboBox* combo = MakeCombo(11602, 3, window, glass, SymbolTypeOf(window, glass));
    std::vector<std::string> texts = Entries(combo);
    ASSERT_GE(texts.size(), 3u);
    int32_t stored = 0;
    ASSERT_GT(VYNRETRIEVEDATA(window, glass, &stored, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2), 0);
    int selected = combo->GetCurSel();
    ASSERT_GE(selected, 0);
    EXPECT_EQ(static_cast<int32_t>(combo->GetItemData(selected)), stored);
    EXPECT_EQ(texts[static_cast<std::size_t>(selected)], "Office glazing");
    if (combo->m_bUndefinedAllowed) {
        EXPECT_EQ(texts[0], "- undefined -");
    }
    combo->DestroyWindow();

    // ZONE-TYPE of the space is its default.
    LONG space = VynCommandIndex("SPACE");
    LONG zoneType = VynKeywordIndex("SPACE", "ZONE-TYPE");
    ASSERT_GT(zoneType, 0);
    SHORT status = GETVYNDATATYPE(space, zoneType, 0, -1, 0);
    ASSERT_TRUE(status == 1 || status == 2) << "a default in the sample";
    for (int16_t required : {0, 1}) {
        SCOPED_TRACE(required);
        CKAPComboBox* zone = MakeCombo(11603, 2, space, zoneType, SymbolTypeOf(space, zoneType), required);
        ASSERT_GT(zone->GetCount(), 0);
        if (required) {
            EXPECT_EQ(zone->GetCurSel(), -1);
        } else {
            ASSERT_GE(zone->GetCurSel(), 0);
            CString shown;
            zone->GetLBText(zone->GetCurSel(), shown);
            EXPECT_STREQ(shown, "CONDITIONED");
        }
        zone->DestroyWindow();
    }
}

// A store the data library refuses is never shown as stored: nothing is
// committed or marked changed, and the control shows what is stored again.
// Here the heat exchanger the edit and the box were showing is deleted before the
// store, which the library then refuses without a reason; a refusal with
// one (a text holding '*') still shows it.
TEST_F(ChoiceControls, AStoreTheDataLibraryRefusesIsNeverShownAsStored)
{
    const LONG exchanger = VynCommandIndex("HEAT-EXCHANGER");
    const LONG capacity = VynKeywordIndex("HEAT-EXCHANGER", "CAPACITY");
    const LONG loop = VynKeywordIndex("HEAT-EXCHANGER", "HOT-LOOP");
    ASSERT_EQ(GETNUMVYNCOMMANDOCCURENCES(exchanger), 0) << "the sample has no heat exchanger";
    const LONG made = VYNCREATEOBJECT(exchanger, 0, "Exchanger 1");
    LONG changes = 0;
    ASSERT_TRUE(made > 0 && INSERTVYNTREENODE(0, exchanger, made, &changes));
    SETACTIVEVYNREFERENCE(made, 0, 1);
    VYNPOSTCREATEOBJECT(exchanger, made);
    EditTrackingOn = 1;
    auto* edit = new CKAPEdit;
    ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 30), view, 804, ControlTypeEdit, 1, 1,
                             0, "", static_cast<int16_t>(exchanger), static_cast<int16_t>(capacity), 1, 0, 0,
                             -1, 0, 0, 0, 0));
    CKAPComboBox* combo = MakeCombo(11604, 3, exchanger, loop, SymbolTypeOf(exchanger, loop));
    int chosen = -1;
    for (int i = 0; i < combo->GetCount() && chosen < 0; ++i)
        if (static_cast<int32_t>(combo->GetItemData(i)) > 0 &&
            static_cast<int32_t>(combo->GetItemData(i)) < 9990)
            chosen = i;
    ASSERT_GE(chosen, 0) << "a loop to choose";
    ASSERT_EQ(DELETEVYNCOMPONENT(exchanger, made), 0);
    ASSERT_LE(GETACTIVEVYNREFERENCE(exchanger), 0);
    CDocument* document = frame->GetActiveDocument();
    document->SetModifiedFlag(FALSE);
    TESSARORESETMODSTRUCT();

    edit->SetWindowText("250");
    edit->SetModify(TRUE);
    EXPECT_EQ(edit->StoreValue(), 1) << "no range refusal";
    CString text;
    edit->GetWindowText(text);
    EXPECT_STREQ(text, "") << "no value to show";
    EXPECT_FALSE(document->IsModified());

    combo->SetCurSel(chosen);
    combo->SendMessage(WM_STOREVALUE);
    program.PumpUntilIdle();
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(velora::vynlists::ModificationCount(), 0);
    EXPECT_TRUE(program.MessageBoxesShown().empty());
    edit->DestroyWindow();
    combo->DestroyWindow();

    const LONG title = VynCommandIndex("TITLE");
    const LONG line1 = VynKeywordIndex("TITLE", "LINE-1");
    char before[144] = "";
    VYNRETRIEVEDATA(title, line1, before, -1, -1, -1, 0, -1, -1, -1, -1, 0, 2);
    edit = new CKAPEdit;
    ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), view, 805, ControlTypeEdit, 4, 1,
                             80, "", static_cast<int16_t>(title), static_cast<int16_t>(line1), 1, 0, -1, -1,
                             0, 0, 0, 0));
    program.AnswerMessageBox("A text may not hold '*'", IDOK);
    edit->SetWindowText("Offices * 2");
    edit->SetModify(TRUE);
    EXPECT_EQ(edit->StoreValue(), 1);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_NE(program.MessageBoxesShown()[0].text.find("is being reset"), std::string::npos);
    edit->GetWindowText(text);
    EXPECT_STREQ(text, before);
    EXPECT_FALSE(document->IsModified());
    edit->DestroyWindow();
}

// The library list of the project settings never lists the program's own
// library, the first; it lists the others by the file names a project
// keeps of its user library.
TEST_F(ChoiceControls, TheLibraryListOffersTheLibrariesButTheFirstByFileName)
{
    auto* combo = new CKAPComboBox;
    ASSERT_TRUE(combo->Create(0, CRect(10, 10, 150, 120), view, 31515, ControlTypeCombo, 0, 1, 21, "", 0, 20,
                              1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0));
    int16_t libraries = PXGETNUMBEROFLIBRARIES();
    ASSERT_GE(libraries, 2);
    std::vector<std::string> fileNames;
    for (int16_t i = 1; i < libraries; ++i) {
        CString fileName = PXGETLIBRARY(i, 0)->m_strFileName;
        fileName.MakeUpper();
        fileNames.emplace_back(fileName);
    }
    EXPECT_EQ(Entries(combo), fileNames);
    combo->DestroyWindow();
}

// An entry too wide for the box opens the list wider and moved left to end
// 3 pixels inside the parent, never left of 3; closing puts it back.
TEST_F(ChoiceControls, ADropDownTooNarrowForItsWidestEntryOpensWiderInsideTheParent)
{
    struct Case {
        std::size_t length;
        bool clipped; // the box reaches from 3 to 3 short of the parent's right
    };
    const Case cases[] = {{25, false}, {90, true}};
    const int16_t parentWidth = 400;
    for (const Case& c : cases) {
        std::string entry(c.length, 'W');
        SCOPED_TRACE(c.length);
        auto* combo = new CKAPComboBox;
        ASSERT_TRUE(combo->Create(0, CRect(300, 10, 340, 200), view, 11604, ControlTypeCombo, 0, 1, 21, "", 10000,
                                  10000, 1, 0, 1, 0, 0, parentWidth, 0, 0, 0, 0, 0));
        combo->AddString("Short");
        combo->AddString(entry.c_str());
        CRect home;
        combo->GetWindowRect(&home);
        view->ScreenToClient(&home);
        combo->ShowDropDown(TRUE);
        CRect open;
        combo->GetWindowRect(&open);
        view->ScreenToClient(&open);
        EXPECT_EQ(combo->SendMessage(WM_ISDROPPEDDOWN), 1);
        EXPECT_GT(open.Width(), home.Width());
        EXPECT_EQ(open.right, parentWidth - 3);
        if (c.clipped)
            EXPECT_EQ(open.left, 3);
        else
            EXPECT_GT(open.left, 3);
        combo->ShowDropDown(FALSE);
        CRect closed;
        combo->GetWindowRect(&closed);
        view->ScreenToClient(&closed);
        EXPECT_EQ(closed, home);
        EXPECT_EQ(combo->SendMessage(WM_ISDROPPEDDOWN), 0);
        combo->DestroyWindow();
    }
}

// A choice control shows its prompt in the status bar's first pane while it
// has the focus, and takes the panes back when it loses it.
TEST_F(ChoiceControls, AChoiceControlClearsTheStatusPanesWhenItLosesTheFocus)
{
    Stop();
    ASSERT_TRUE(WriteIniInt("options", "StatusVYNComWd", 60));
    ASSERT_TRUE(WriteIniInt("options", "StatusVYNKeyWd", 70));
    ASSERT_TRUE(Start());
    view = frame->GetActiveView();
    LONG space = VynCommandIndex("SPACE");
    LONG zoneType = VynKeywordIndex("SPACE", "ZONE-TYPE");
    CKAPComboBox* combo = MakeCombo(11607, 2, space, zoneType, SymbolTypeOf(space, zoneType));
    combo->m_binding.prompt = "The zone type";
    auto* box = new CKAPButton;
    ASSERT_TRUE(box->Create("Switch", 0, CRect(10, 40, 120, 60), view, 11608, 0, ControlTypeCheckBox, 1, 0,
                            "The switch", 1, 0, 0, 501, 0, 0, 0, 0));
    auto* push = new CKAPButton;
    ASSERT_TRUE(push->Create("Push", 0, CRect(10, 70, 120, 90), view, 11609, 0, ControlTypeButton, 1, 0,
                             "The button", 1, 0, 0, 0, 0, 10000, 0, 0));
    auto* list = new CKAPListBox;
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | LBS_MULTIPLESEL,
                             CRect(160, 10, 260, 100), view, 11610, 1, 0, "The list", 10000, 10000, 1, 0, 1,
                             0, 0, -1, 0, 0));
    const struct {
        CWnd* control;
        const char* prompt;
        LONG command; // shown in the panes while focused
    } cases[] = {{combo, "The zone type", space},
                 {box, "The switch", 0},
                 {push, "The button", 0},
                 {list, "The list", 0}};
    // A plain window that takes the focus from them.
    CWnd elsewhere;
    ASSERT_TRUE(
        elsewhere.Create(nullptr, "elsewhere", WS_CHILD | WS_VISIBLE, CRect(300, 10, 340, 40), view, 11611));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        c.control->SetFocus();
        EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), c.prompt);
        EXPECT_EQ(LastPaneCommand, c.command);
        LastPaneCommand = LastPaneKeyword = -1;
        elsewhere.SetFocus();
        EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), " ");
        EXPECT_EQ(LastPaneCommand, 0);
        EXPECT_EQ(LastPaneKeyword, 0);
    }
    for (const auto& c : cases)
        c.control->DestroyWindow();
    elsewhere.DestroyWindow();
}

// A click on a check box stores the state the click gives it, records the
// change as a project setting's, and leaves the box showing it.
TEST_F(ChoiceControls, ACheckBoxClickStoresTheOppositeOfItsStateAndShowsIt)
{
    constexpr int16_t setting = 501; // a switch of the plan view, 0 or 1
    for (int16_t before : {0, 1}) {
        SCOPED_TRACE(before);
        ASSERT_TRUE(frame->GetActiveDocument());
        auto* project = static_cast<CVeloraDoc*>(frame->GetActiveDocument());
        ASSERT_TRUE(project->SetProjectData(&before, setting) || *static_cast<int16_t*>(
                                                                     project->GetProjectDataPtr(setting)) == before);
        auto* box = new CKAPButton;
        ASSERT_TRUE(box->Create("Switch", 0, CRect(10, 10, 120, 30), view, 11605, 0, ControlTypeCheckBox, 1, 0, "",
                                1, 0, 0, setting, 0, 0, 0, 0));
        EXPECT_EQ(box->GetCheck(), before) << "shows the setting";
        box->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
        box->SendMessage(WM_LBUTTONUP, 0, MAKELONG(5, 5));
        int16_t after = *static_cast<int16_t*>(project->GetProjectDataPtr(setting));
        EXPECT_EQ(after, before ? 0 : 1);
        EXPECT_EQ(box->GetCheck(), after);
        using namespace velora::vynlists;
        int32_t count = ModificationCount();
        ASSERT_GT(count, 0);
        Modification last = ModificationAt(count - 1);
        EXPECT_EQ(last.command, 0);
        EXPECT_EQ(last.keyword, setting);
        box->DestroyWindow();
    }
}

} // namespace

namespace {

// A coded dialog of the tests: the months of the active HOLIDAYS, by number,
// in a list box bound to its MONTHS.
class CHolidayMonthsDlg : public CKAPDlg {
public:
    CHolidayMonthsDlg(int16_t command, int16_t keyword)
        : CKAPDlg(31999, 31999, nullptr), command(command), keyword(keyword)
    {
    }
    BOOL OnInitDialog() override
    {
        CKAPDlg::OnInitDialog();
        PlaceCodedDialog(200, 300);
        list = new CKAPListBox;
        list->Create(
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_MULTIPLESEL,
            CRect(10, 10, 150, 280), this, 31950, 1, 0, "", command, keyword, 30, 11, 1, 1, 0, -1, 0, 0);
        for (int month = 1; month <= 12; ++month)
            list->SetItemData(list->AddString(std::to_string(month).c_str()), static_cast<DWORD>(month));
        list->OnRefreshValue();
        return TRUE;
    }

    int16_t command;
    int16_t keyword;
    CKAPListBox* list = nullptr;
};

// Screen dialogs of the sample project driven as a user drives them.
class ScreenChoices : public SampleHost {
protected:
    static CKAPDlg* ActiveDialog()
    {
        return dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
    }
    // Chooses the entry of the item data in the dialog's combo box and has
    // it applied, as the dialog does on the change of selection; returns
    // when the choice and what it ran are done.
    static void Choose(CWnd* dialog, int id, int32_t data)
    {
        auto* combo = dynamic_cast<CKAPComboBox*>(dialog->GetDlgItem(id));
        ASSERT_NE(combo, nullptr);
        int index = combo->FindItemData(data);
        ASSERT_GE(index, 0) << data;
        combo->SetCurSel(index);
        combo->SendMessage(WM_STOREVALUE);
    }
    // Clicks the middle of the dialog's control.
    void ClickOn(CWnd* dialog, int id)
    {
        CWnd* control = dialog->GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        AppHost::ClickOn(control->m_hWnd);
    }
};

// The building's holidays: "- create -" runs the creation (the sample has
// none), the new component is chosen and stored as entered; "- undefined -"
// takes the choice back.
TEST_F(ScreenChoices, TheHolidaysBoxCreatesAndStoresANewComponentAndUndefinedResetsIt)
{
    LONG build = VynCommandIndex("BUILD-PARAMETERS");
    LONG holidays = VynKeywordIndex("BUILD-PARAMETERS", "HOLIDAYS");
    LONG holidaysCommand = VynCommandIndex("HOLIDAYS");
    ASSERT_EQ(GETNUMVYNCOMMANDOCCURENCES(holidaysCommand), 0);
    // The building's parameters are the dialog's component.
    // The building's parameters, outside the tree, given the node their
    // creation gives them: the dialog's component.
    ASSERT_EQ(CREATEVYNREFERENCELIST(build, -1), 1);
    LONG building = GETVYNREFERENCEINLIST(0);
    LONG changes = 0;
    ASSERT_EQ(INSERTVYNTREENODE(0, build, building, &changes), 1);
    ASSERT_TRUE(SETACTIVEVYNREFERENCE(building, 0, 1));
    auto storedWord = [&] {
        int32_t word = 0;
        VYNRETRIEVEDATA(build, holidays, &word, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return word;
    };
    CKAPDlg* dialog = nullptr;
    CString shown;
    int32_t created = 0, stored = 0;
    SHORT createdStatus = 0, undefinedStatus = 0;
    int undefinedSelection = -1;
    // The creation's dialog, answered while the choice runs.
    program.WhenIdle([&] {
        dialog = ActiveDialog();
        ASSERT_NE(dialog, nullptr);
        program.WhenWindowAppears("Create Holidays", [](HWND window) {
            auto* create = dynamic_cast<CCreateDlg*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(create, nullptr);
            TypeName(*create, "Public holidays");
            create->PostMessage(WM_PRESSOK);
        });
        Choose(dialog, 12337, ComboCreate);
        created = GETACTIVEVYNREFERENCE(holidaysCommand);
        stored = storedWord();
        createdStatus = GETVYNDATATYPE(build, holidays, 0, -1, 0);
        auto* combo = static_cast<CKAPComboBox*>(dialog->GetDlgItem(12337));
        combo->GetLBText(combo->GetCurSel(), shown);
        Choose(dialog, 12337, ComboUndefined);
        undefinedStatus = GETVYNDATATYPE(build, holidays, 0, -1, 0);
        undefinedSelection = combo->GetCurSel();
        dialog->PostMessage(WM_PRESSOK);
    });
    frame->NavigateTo(2505);
    ASSERT_GT(created, 0);
    EXPECT_EQ(stored, VYNCOMREFTOSYMBOLINDEX(holidaysCommand, created, 0, 0, 0, 0, 0));
    EXPECT_EQ(createdStatus, 5);
    EXPECT_STREQ(shown, "Public holidays");
    EXPECT_NE(undefinedStatus, 5);
    EXPECT_EQ(undefinedSelection, 0) << "- undefined -";
    EXPECT_TRUE(frame->GetActiveDocument()->IsModified());
}

// The project data's check box and radio button store their settings with
// a modification record of command 0; Done closes the dialog.
TEST_F(ScreenChoices, TheProjectDataCheckBoxAndRadioButtonStoreTheirSettings)
{
    auto* project = static_cast<CVeloraDoc*>(frame->GetActiveDocument());
    int16_t checkSetting = 0, radioSetting = 0, checkBefore = 0, checkAfter = 0, radioAfter = -1;
    bool checkShown = false, radioShown = false, recorded = false;
    auto setting = [project](int16_t id) { return *static_cast<int16_t*>(project->GetProjectDataPtr(id)); };
    program.WhenIdle([&] {
        CKAPDlg* dialog = ActiveDialog();
        ASSERT_NE(dialog, nullptr);
        auto* box = dynamic_cast<CKAPButton*>(dialog->GetDlgItem(29011));
        auto* radio = dynamic_cast<CKAPButton*>(dialog->GetDlgItem(29018));
        ASSERT_TRUE(box && radio);
        checkSetting = box->m_binding.keyword;
        radioSetting = radio->m_binding.keyword;
        ASSERT_TRUE(project->GetProjectDataPtr(checkSetting) && project->GetProjectDataPtr(radioSetting));
        checkBefore = setting(checkSetting);
        EXPECT_EQ(box->GetCheck(), checkBefore ? 1 : 0) << "shows its setting";
        ClickOn(dialog, 29011);
        ClickOn(dialog, 29018);
    });
    program.WhenIdle([&] {
        CKAPDlg* dialog = ActiveDialog();
        ASSERT_NE(dialog, nullptr);
        checkAfter = setting(checkSetting);
        radioAfter = setting(radioSetting);
        checkShown = static_cast<CButton*>(dialog->GetDlgItem(29011))->GetCheck() == (checkAfter ? 1 : 0);
        radioShown = static_cast<CButton*>(dialog->GetDlgItem(29018))->GetCheck() == 1;
        using namespace velora::vynlists;
        for (int32_t i = 0, n = ModificationCount(); i < n; ++i)
            recorded = recorded || (ModificationAt(i).command == 0 && ModificationAt(i).keyword == radioSetting);
        ClickOn(dialog, IDOK);
    });
    frame->NavigateTo(2517);
    EXPECT_EQ(checkAfter, checkBefore ? 0 : 1);
    EXPECT_EQ(radioAfter, 1);
    EXPECT_TRUE(checkShown);
    EXPECT_TRUE(radioShown);
    EXPECT_TRUE(recorded);
    EXPECT_EQ(ActiveDialog(), nullptr) << "Done closed it";
}

// Clicks on the months of a list box in a coded dialog add them to the list
// keyword in the order clicked; a click on a chosen one removes it and moves
// the later ones down; the list shows what is stored.
TEST_F(ScreenChoices, AListBoxInACodedDialogAddsAndRemovesTheElementsClicked)
{
    LONG holidays = VynCommandIndex("HOLIDAYS");
    LONG months = VynKeywordIndex("HOLIDAYS", "MONTHS");
    LONG made = VYNCREATEOBJECT(holidays, 0, "Holidays");
    LONG changes = 0;
    ASSERT_TRUE(made > 0 && INSERTVYNTREENODE(0, holidays, made, &changes));
    SETACTIVEVYNREFERENCE(made, 0, 1);
    VYNPOSTCREATEOBJECT(holidays, made);
    auto stored = [&] {
        std::vector<float> values;
        LONG count = VYNARRAYORLISTMAXORNUMDEFINED(holidays, months, -1, 0, 0, -1, 0);
        for (LONG i = 0; i < count; ++i) {
            float value = 0;
            VYNRETRIEVEDATA(holidays, months, &value, -1, -1, static_cast<SHORT>(i), 0, -1, -1, -1, -1, 0, 2);
            values.push_back(value);
        }
        return values;
    };
    CHolidayMonthsDlg dialog(static_cast<int16_t>(holidays), static_cast<int16_t>(months));
    auto click = [&](int month) {
        ASSERT_NE(dialog.list, nullptr);
        CRect item;
        dialog.list->SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(month - 1), reinterpret_cast<LPARAM>(&item));
        dialog.list->ClientToScreen(&item);
        program.Click(item.left + 4, item.CenterPoint().y);
    };
    std::vector<float> added, removed;
    std::vector<int> shown;
    // One click at a time, each stored before the next.
    for (int month : {3, 5, 7})
        program.WhenIdle([&click, month] { click(month); });
    program.WhenIdle([&] {
        added = stored();
        click(3);
    });
    program.WhenIdle([&] {
        removed = stored();
        // What the list shows after a refresh: the elements stored.
        dialog.list->SetSel(-1, TRUE);
        dialog.list->OnRefreshValue();
        for (int i = 0; i < dialog.list->GetCount(); ++i)
            if (dialog.list->GetSel(i) > 0)
                shown.push_back(i + 1);
        dialog.PostMessage(WM_PRESSOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(added, (std::vector<float>{3, 5, 7}));
    EXPECT_EQ(removed, (std::vector<float>{5, 7}));
    EXPECT_EQ(shown, (std::vector<int>{5, 7}));
    EXPECT_TRUE(frame->GetActiveDocument()->IsModified());
}

} // namespace
