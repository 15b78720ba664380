// The delete dialog: the texts of its information area and the rows of its
// option groups as the counts stand, and on the sample project a deletion
// through the dialog's own controls that settles the walls naming the
// construction deleted, and the refusal of a space that has walls.
#include "apphost.h"
#include "creationanswers.h"
#include "vynnames.h"

#include "dialogs/deletedlg.h"
#include "dialogs/renamelinkdlg.h"
#include "screens/kapcombo.h"

#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// The information area and the option rows, from the counts alone
// ---------------------------------------------------------------------------

struct Counts {
    // Every count starts at zero except reassignable, so a case links can be reassigned unless it
    // sets reassignable = 0, as the "links that would loop" cases do. The designated initializers
    // in the cases below must name these fields in this order.
    int16_t children = 0, linked = 0, reassignable = 1, search = 0, referring = 0;
    int16_t required = 0, optional = 0, requiredFixed = 0, optionalFixed = 0, substitutes = 0;
    int32_t ownLink = 0;
    const char* ownLinkName = "";
    int candidates = 0;
};

// Writes the counts straight into the dialog's members, so the composing and row code below reads
// the test's numbers rather than anything looked up in a project.
void SetCounts(CDeleteDlg& dialog, const Counts& counts)
{
    dialog.m_nChildren = counts.children;
    dialog.m_nLinked = counts.linked;
    dialog.m_nLinksReassignable = counts.reassignable;
    dialog.m_nSearchResult = counts.search;
    dialog.m_nReferringComponents = counts.referring;
    dialog.m_nRequired = counts.required;
    dialog.m_nOptional = counts.optional;
    dialog.m_nRequiredFixed = counts.requiredFixed;
    dialog.m_nOptionalFixed = counts.optionalFixed;
    dialog.m_nSubstitutes = counts.substitutes;
    dialog.m_lOwnLink = counts.ownLink;
    dialog.m_strOwnLinkName = counts.ownLinkName;
    // The list is emptied first, so calling this twice on one dialog never leaves more than
    // `candidates` entries. The entries are 100, 101, … and so stay distinct.
    dialog.m_aLinkCandidates.RemoveAll();
    for (int i = 0; i < counts.candidates; ++i)
        dialog.m_aLinkCandidates.Add(100 + i);
    // Blocked when any child exists, any required assignment is fixed, or the search count is
    // nonzero. For example, {.search = 2} blocks, while {.optionalFixed = 1} alone does not.
    dialog.m_bBlocked = counts.children > 0 || counts.requiredFixed > 0 || counts.search != 0;
}

// The texts of the lines from the first that equals `from` up to (not
// including) the first that equals `to`.
std::vector<std::string> Section(const CDeleteDlg& dialog, const char* from, const char* to)
{
    // Holds the collected texts in order. It is empty when no line equals `from`.
    std::vector<std::string> texts;
    // Once set, this stays true, so every line after the first match is kept, including later
    // repeats of `from`.
    bool in = false;
    for (const DeleteInfoLine& line : dialog.m_aInfoLines) {
        // Copied into a std::string so that == below compares characters.
        std::string text(line.text);
        // The `to` test runs before the `from` test, so a line equal to both ends the section
        // without being added. With `to` null, the section runs to the last line.
        if (to && text == to)
            break;
        in = in || text == from;
        if (in)
            texts.push_back(text);
    }
    // Returned by value. Each call builds a fresh vector from the dialog's current lines.
    return texts;
}

TEST(DeleteDialogTexts, CountLinesPutThePluralOnTheNounOrOnTheVerb)
{
    // The noun is passed with its leading space and follows the number directly. A count of 1
    // keeps the noun singular and uses "exists".
    EXPECT_EQ(std::string(DeleteCountLine(1, " child component")), "1 child component exists.");
    // Any count other than 1 adds "s" to the noun and uses "exist", as 2 and 12 show.
    EXPECT_EQ(std::string(DeleteCountLine(2, " linked component")), "2 linked components exist.");
    EXPECT_EQ(std::string(DeleteCountLine(12, " keyword assignment")), "12 keyword assignments exist.");
}

TEST(DeleteDialogTexts, ChildAndLinkedSectionsSayWhatStandsInTheWay)
{
    // One table row per case: a trace name, the counts to install, and the exact lines expected.
    const struct {
        const char* name;
        Counts counts;
        std::vector<std::string> expected;
    } cases[] = {
        {"nothing",
         {},
         {"Child Components:", "No child components exist.",
          "Linked Components:", "No linked components exist."}},
        {"one child",
         {.children = 1},
         {"Child Components:", "1 child component exists.",
          "All child components must be reassigned to other parents before deletion can ",
          "be performed.  Select Edit - Attachments from the top menu bar or click the ",
          "Attachment (paper clip) button on the Building Navigation Bar to reassign ",
          "children to other parent components.", "Linked Components:", "No linked components exist."}},
        {"links that would loop",
         {.linked = 3, .reassignable = 0},
         {"Child Components:", "No child components exist.",
          "Linked Components:", "3 linked components exist.",
          "No linkage reassignments can be made without producing circularities.  ",
          "Therefore, if the component is deleted all links to the component being ",
          "deleted will be removed entirely."}},
    };
    // Each case gets a fresh dialog, so no lines or counts carry over from the previous case.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The dialog is never made modal here, so only ComposeInformation runs on the installed
        // counts.
        CDeleteDlg dialog(1, 1, nullptr);
        SetCounts(dialog, each.counts);
        dialog.ComposeInformation();
        // Bounded by the keyword heading, so this compares only the child and linked sections. The
        // keyword section is checked by the next test.
        EXPECT_EQ(Section(dialog, "Child Components:", "Keyword Assignments:"), each.expected);
    }
}

// The "one required, substitutes" case has one assignment in all and no "building components
// reference" line. The "required ones fixed" case has two assignments and does show that line,
// with referring still at 1.
TEST(DeleteDialogTexts, KeywordSectionCountsRequiredOptionalAndFixedAssignments)
{
    const struct {
        const char* name;
        Counts counts;
        std::vector<std::string> expected;
    } cases[] = {
        {"none", {}, {"Keyword Assignments:", "No keyword assignments exist."}},
        {"too many", {.search = 1}, {"Keyword Assignments:", "Over 100 keyword assignments exist."}},
        {"search failed",
         {.search = 2},
         {"Keyword Assignments:", "Error encountered searching for keyword assignments."}},
        {"one required, substitutes",
         {.referring = 1, .required = 1, .substitutes = 3},
         {"Keyword Assignments:", "1 keyword assignment exists.",
          "Of the 1 keyword assignment(s), 1 is required and none are optional.",
          "All keyword assignments can be reassigned to other building components."}},
        {"optional ones fixed",
         {.referring = 2, .required = 2, .optional = 1, .optionalFixed = 1, .substitutes = 3},
         {"Keyword Assignments:", "3 keyword assignments exist.",
          "2 building components reference the component selected for deletion.",
          "Of the 3 keyword assignment(s), 2 are required and 1 is optional.",
          "1 optional keyword assignment cannot be reassigned to another component.  ",
          "Any optional keyword assignments that cannot be reassigned will be",
          "reset during the course of deleting this building component."}},
        {"required ones fixed",
         {.referring = 1, .required = 2, .requiredFixed = 2, .substitutes = 1},
         {"Keyword Assignments:", "2 keyword assignments exist.",
          "1 building component reference the component selected for deletion.",
          "Of the 2 keyword assignment(s), 2 are required and none are optional.",
          "2 required keyword assignments cannot be reassigned to another component.  ",
          "All required keyword assignments that cannot be reassigned must be",
          "resolved before this building component can be deleted."}},
        {"both kinds fixed",
         {.referring = 3,
          .required = 1,
          .optional = 2,
          .requiredFixed = 1,
          .optionalFixed = 2,
          .substitutes = 2},
         {"Keyword Assignments:", "3 keyword assignments exist.",
          "3 building components reference the component selected for deletion.",
          "Of the 3 keyword assignment(s), 1 is required and 2 are optional.",
          "1 required and 2 optional keyword assignments cannot be reassigned.",
          "All required keyword assignments that cannot be reassigned must be",
          "resolved before this building component can be deleted."}},
        {"no substitute",
         {.referring = 2, .optional = 2},
         {"Keyword Assignments:", "2 keyword assignments exist.",
          "2 building components reference the component selected for deletion.",
          "Of the 2 keyword assignment(s), none are required and 2 are optional.",
          "No other building components can be substituted for the component",
          "being deleted.  Therefore all keyword assignments will be reset",
          "during the course of deleting this building component."}},
    };
    // Same loop as the child and linked test, but the section runs from the keyword heading to the
    // last line, since `to` is null.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        CDeleteDlg dialog(1, 1, nullptr);
        SetCounts(dialog, each.counts);
        dialog.ComposeInformation();
        // The total in "N keyword assignments exist." is required plus optional. For example, 2 +
        // 1 gives the "3 keyword assignments" of the "optional ones fixed" case.
        EXPECT_EQ(Section(dialog, "Keyword Assignments:", nullptr), each.expected);
    }
}

// A comparable copy of an option row. The caption is held as std::string so that EXPECT_EQ
// compares text, and the defaulted == compares id, caption and boxLeft.
struct Row {
    UINT id;
    std::string caption;
    int boxLeft;
    bool operator==(const Row&) const = default;
};

// Converts every row in order, so a missing, extra or reordered row makes the comparison fail.
std::vector<Row> Rows(const std::vector<DeleteOptionRow>& rows)
{
    std::vector<Row> out;
    for (const DeleteOptionRow& row : rows)
        out.push_back({row.id, std::string(row.caption), row.boxLeft});
    return out;
}

// In these expected rows, only the "Reassign … to:" row has a nonzero boxLeft. The longer "all"
// caption sits further right: 175 against 155.
TEST(DeleteDialogTexts, LinkageRowsDependOnTheLinkedCountAndTheOwnLink)
{
    const struct {
        const char* name;
        Counts counts;
        std::vector<Row> expected;
    } cases[] = {
        {"one linked, with an own link",
         {.linked = 1, .ownLink = 7, .ownLinkName = "Base wall", .candidates = 2},
         {{31952, "Break linkage to the component being deleted", 0}, {31953, "Reassign link to:", 155}}},
        {"two linked, with an own link",
         {.linked = 2, .ownLink = 7, .ownLinkName = "Base wall", .candidates = 2},
         {{31950, "Reassign all linkages to: Base wall", 0},
          {31951, "Prompt for each reassignment or link breakage", 0},
          {31952, "Break all linkages to the component being deleted", 0},
          {31953, "Reassign all links to:", 175}}},
        {"two linked, no own link",
         {.linked = 2, .candidates = 1},
         {{31951, "Prompt for each reassignment or link breakage", 0},
          {31952, "Break all linkages to the component being deleted", 0},
          {31953, "Reassign all links to:", 175}}},
        {"links that would loop", {.linked = 2, .reassignable = 0, .candidates = 1}, {}},
        {"none linked", {}, {}},
    };
    // LinkageRows is called without ComposeInformation, so the rows come from the installed counts
    // alone.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        CDeleteDlg dialog(1, 1, nullptr);
        SetCounts(dialog, each.counts);
        // With reassignable at 0, or nothing linked, the expected list is empty. The own-link row
        // 31950 appears only in the case that sets ownLink, and it carries ownLinkName in its
        // caption.
        EXPECT_EQ(Rows(dialog.LinkageRows()), each.expected);
    }
}

// A required assignment removes the reset row (31961), and more than one assignment adds the
// prompt row (31960) and the "all" wording. Without substitutes, or with a required one fixed, no
// row is offered.
TEST(DeleteDialogTexts, KeywordRowsDependOnTheAssignmentsAndTheSubstitutes)
{
    const struct {
        const char* name;
        Counts counts;
        std::vector<Row> expected;
    } cases[] = {
        {"one required", {.required = 1, .substitutes = 2}, {{31962, "Reassign keyword reference to:", 235}}},
        {"one optional",
         {.optional = 1, .substitutes = 2},
         {{31961, "Reset keyword reference to the component being deleted", 0},
          {31962, "Reassign keyword reference to:", 235}}},
        {"several, one required",
         {.required = 1, .optional = 2, .substitutes = 2},
         {{31960, "Prompt for each keyword reassignment or reset", 0},
          {31962, "Reassign all keyword references to:", 255}}},
        {"several optional",
         {.optional = 3, .substitutes = 2},
         {{31960, "Prompt for each keyword reassignment or reset", 0},
          {31961, "Reset all keyword references to the component being deleted", 0},
          {31962, "Reassign all keyword references to:", 255}}},
        {"no substitute", {.optional = 3}, {}},
        {"a required one fixed", {.required = 2, .requiredFixed = 1, .substitutes = 2}, {}},
    };
    // Also reads only the installed counts. The box offsets here are 235 for the single caption
    // and 255 for the "all" caption.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        CDeleteDlg dialog(1, 1, nullptr);
        SetCounts(dialog, each.counts);
        EXPECT_EQ(Rows(dialog.KeywordRows()), each.expected);
    }
}

// ---------------------------------------------------------------------------
// On the sample project, through the dialog's controls
// ---------------------------------------------------------------------------

class DeleteDialog : public SampleHost {
protected:
    // The symbol index the CONSTRUCTION keyword of the wall holds.
    LONG ConstructionOf(const char* command, const char* wall)
    {
        // Starts at 0, so a retrieval that writes nothing makes the result 0.
        LONG value = 0;
        // The trailing arguments are passed exactly as the glass-type count below passes them. The
        // result is compared with symbol indices, which is why SymbolOf exists.
        VYNRETRIEVEDATA(VynCommandIndex(command), VynKeywordIndex(command, "CONSTRUCTION"), &value,
                        ComponentNamed(command, wall), 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return value;
    }
    LONG SymbolOf(const char* command, const char* name)
    {
        // Keyword values in these tests are compared as symbol indices, not component references,
        // so this converts a named component's reference into its symbol index.
        return VYNCOMREFTOSYMBOLINDEX(VynCommandIndex(command), ComponentNamed(command, name), 0, 0, 0, 0, 0);
    }
    CDeleteDlg* OpenDialog()
    {
        // Gives nullptr whenever the active window is not a CDeleteDlg, for example while a
        // message box or a link dialog is on top.
        return dynamic_cast<CDeleteDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
    }
    // Returns a null handle when the dialog has no control with that id. OptionControls relies on
    // this to list which option controls exist.
    HWND Control(CDeleteDlg* dialog, int id) { return program.FindById(dialog->GetSafeHwnd(), id); }
    // The dialog runs; it offers no option, Delete is pressed and refused
    // (its message answered by the caller's script), and Cancel ends it.
    void PressDeleteOnABlockedDialog(CDeleteDlg& dialog)
    {
        // The queued callbacks run while DoModal below pumps messages. A failed ASSERT inside one
        // only leaves that lambda, so the callers wrap this method in ASSERT_NO_FATAL_FAILURE.
        program.WhenIdle([this] {
            CDeleteDlg* open = OpenDialog();
            ASSERT_NE(open, nullptr);
            EXPECT_TRUE(open->m_bBlocked);
            // An empty list means no control in the 31950–31963 range exists while the dialog is
            // blocked.
            EXPECT_EQ(OptionControls(open), std::vector<int>{});
            ClickOn(Control(open, IDOK));
        });
        // Runs after the refusal's message box has been answered. Finding the dialog still active
        // shows that Delete did not end it.
        program.WhenIdle([this] {
            CDeleteDlg* open = OpenDialog();
            ASSERT_NE(open, nullptr) << "the dialog closed";
            open->PostMessage(WM_PRESSCANCEL);
        });
        // Only the posted cancel ends the dialog, so IDCANCEL confirms the refusal left it
        // running.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // Drains whatever the dialog's closing left queued before the caller inspects message
        // boxes and data.
        program.PumpUntilIdle();
    }
    std::vector<int> OptionControls(CDeleteDlg* dialog)
    {
        std::vector<int> ids;
        // Tries each id from 31950 to 31963 inclusive and keeps the ones present, in ascending
        // order.
        for (int id = 31950; id <= 31963; ++id)
            if (Control(dialog, id))
                ids.push_back(id);
        return ids;
    }
};

// The user opens the dialog on one construction, chooses the flat roof that
// the two roofs name instead, picks the outer wall as their substitute and
// presses Delete: the roofs name the outer wall, kept when a later edit is
// rolled back.
TEST_F(DeleteDialog, ReassigningTheKeywordReferencesLeavesNoValueNamingTheDeletedConstruction)
{
    // Every reference and symbol is taken before the dialog opens. The component passed to the
    // dialog is the outer wall, and the flat roof is chosen inside it.
    LONG construction = VynCommandIndex("CONSTRUCTION");
    LONG outerWall = ComponentNamed("CONSTRUCTION", "Outer wall");
    LONG flatRoof = ComponentNamed("CONSTRUCTION", "Flat roof");
    ASSERT_GT(outerWall, 0);
    ASSERT_GT(flatRoof, 0);
    LONG outerWallSymbol = SymbolOf("CONSTRUCTION", "Outer wall");
    LONG flatRoofSymbol = SymbolOf("CONSTRUCTION", "Flat roof");
    // Both roofs must name the flat roof beforehand, or the reassignment checks below would prove
    // nothing.
    ASSERT_EQ(ConstructionOf("EXTERIOR-WALL", "Roof open office"), flatRoofSymbol);
    ASSERT_EQ(ConstructionOf("EXTERIOR-WALL", "Roof meeting room"), flatRoofSymbol);
    // Taken before the deletion so the check after it can confirm that exactly one construction
    // went.
    SHORT constructions = GETNUMVYNCOMMANDOCCURENCES(construction);

    CDeleteDlg dialog(construction, outerWall, frame);
    program.WhenIdle([&] {
        CDeleteDlg* open = OpenDialog();
        ASSERT_NE(open, nullptr);
        // Switches the dialog from the outer wall to the flat roof through the component box. The
        // next callback checks that m_lReference followed.
        ChooseIn(open->m_pComponentBox, flatRoof);
    });
    program.WhenIdle([&] {
        CDeleteDlg* open = OpenDialog();
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->m_lReference, flatRoof);
        // The two roofs give two assignments, counted as required plus optional.
        EXPECT_EQ(open->m_nRequired + open->m_nOptional, 2);
        EXPECT_EQ(open->m_nLinkageOption, -1);
        ASSERT_TRUE(Control(open, 31962));
        ASSERT_NE(open->m_pSubstituteBox, nullptr);
        // FindItemData gives a negative index when no item carries that data, so the component
        // being deleted must not be offered as its own substitute.
        EXPECT_LT(open->m_pSubstituteBox->FindItemData(flatRoofSymbol), 0) << "the deleted one is offered";
        ChooseIn(open->m_pSubstituteBox, outerWallSymbol);
    });
    program.WhenIdle([&] {
        CDeleteDlg* open = OpenDialog();
        ASSERT_NE(open, nullptr);
        // Choosing in the box selected its option.
        EXPECT_EQ(open->m_nKeywordOption, 2);
        // Reads the button's own state, not just the member, so the control and m_nKeywordOption
        // must agree.
        EXPECT_EQ(SendMessage(Control(open, 31962), BM_GETCHECK, 0, 0), BST_CHECKED);
        ClickOn(Control(open, IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    program.PumpUntilIdle();
    // An empty list means the deletion raised no message box at all.
    EXPECT_TRUE(program.MessageBoxesShown().empty());

    EXPECT_EQ(ComponentNamed("CONSTRUCTION", "Flat roof"), 0);
    // Exactly one fewer construction: only the flat roof went.
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(construction), constructions - 1);
    // Re-read after the deletion, so the check does not depend on the outer wall keeping the
    // symbol index it had before.
    outerWallSymbol = SymbolOf("CONSTRUCTION", "Outer wall");
    for (const char* roof : {"Roof open office", "Roof meeting room"})
        EXPECT_EQ(ConstructionOf("EXTERIOR-WALL", roof), outerWallSymbol) << roof;
    // The edit of the deletion was ended: rolling back the next one keeps
    // the substitute.
    TESSAROINSTALLVALUES(0);
    // Same check as above, made after the rollback.
    for (const char* roof : {"Roof open office", "Roof meeting room"})
        EXPECT_EQ(ConstructionOf("EXTERIOR-WALL", roof), outerWallSymbol) << roof;
}

// Two constructions follow the flat roof. The user chooses the outer wall
// as their new link in the box beside "Reassign all links to:", clicks the
// keyword group's reassign button (which leaves the linkage choice alone),
// chooses the outer wall for the roofs and presses Delete: both follow the
// outer wall.
TEST_F(DeleteDialog, TheLinksOfTheFollowersAreReassignedToTheChosenComponent)
{
    // Flat roof is deleted here directly. Its followers, Partition and Ground slab, are the linked
    // components.
    LONG construction = VynCommandIndex("CONSTRUCTION");
    LONG outerWall = ComponentNamed("CONSTRUCTION", "Outer wall");
    LONG flatRoof = ComponentNamed("CONSTRUCTION", "Flat roof");
    ASSERT_GT(outerWall, 0);
    ASSERT_GT(flatRoof, 0);
    for (const char* follower : {"Partition", "Ground slab"})
        ASSERT_GT(VYNGETSETLINKAGE(construction, flatRoof, ComponentNamed("CONSTRUCTION", follower)), 0);
    LONG outerWallSymbol = SymbolOf("CONSTRUCTION", "Outer wall");

    CDeleteDlg dialog(construction, flatRoof, frame);
    program.WhenIdle([&] {
        CDeleteDlg* open = OpenDialog();
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->m_nLinked, 2);
        // The comparison is exact, so any option control appearing or vanishing fails the test.
        EXPECT_EQ(OptionControls(open), (std::vector<int>{31951, 31952, 31953, 31954, 31960, 31962, 31963}));
        ChooseIn(open->m_pLinkTargetBox, outerWall);
    });
    program.WhenIdle([&] {
        CDeleteDlg* open = OpenDialog();
        ASSERT_NE(open, nullptr);
        // Choosing a target in the link box selected option 3, whose button, 31953, is checked
        // below.
        EXPECT_EQ(open->m_nLinkageOption, 3);
        ClickOn(Control(open, 31962));
    });
    program.WhenIdle([&] {
        CDeleteDlg* open = OpenDialog();
        ASSERT_NE(open, nullptr);
        // Clicking the keyword group's button left the linkage choice checked. The keyword prompt,
        // 31960, is now unchecked, since 31962 took its place.
        EXPECT_EQ(SendMessage(Control(open, 31953), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessage(Control(open, 31962), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessage(Control(open, 31960), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        ChooseIn(open->m_pSubstituteBox, outerWallSymbol);
    });
    program.WhenIdle([&] {
        CDeleteDlg* open = OpenDialog();
        ASSERT_NE(open, nullptr);
        ClickOn(Control(open, IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    program.PumpUntilIdle();
    // An empty list means the reassignment raised no message.
    EXPECT_TRUE(program.MessageBoxesShown().empty());

    EXPECT_EQ(ComponentNamed("CONSTRUCTION", "Flat roof"), 0);
    // Re-read after the deletion, since the check below compares against the outer wall's current
    // reference.
    outerWall = ComponentNamed("CONSTRUCTION", "Outer wall");
    for (const char* follower : {"Partition", "Ground slab"})
        EXPECT_EQ(VYNGETSETLINKAGE(construction, -1, ComponentNamed("CONSTRUCTION", follower)), outerWall)
            << follower;
}

// With "Prompt for each reassignment or link breakage" each follower, made
// the active one, gets a link dialog of its own; left unchanged there, the
// links still stand and Delete fails with the linkages' text, the zone kept
// and active again.
TEST_F(DeleteDialog, PromptingForEachLinkAsksForEveryFollowerInTurn)
{
    // Two zones follow the deleted zone. The order of `followers` is the order in which the
    // prompts must come, since `asked` is compared with it as it stands.
    LONG zone = VynCommandIndex("ZONE");
    LONG deleted = ComponentNamed("ZONE", "Meeting room first zone");
    std::vector<LONG> followers = {ComponentNamed("ZONE", "Meeting room ground zone"),
                                   ComponentNamed("ZONE", "Open office first zone")};
    ASSERT_GT(deleted, 0);
    for (LONG follower : followers)
        ASSERT_GT(VYNGETSETLINKAGE(zone, deleted, follower), 0);
    std::vector<LONG> asked;
    // Each call queues one answer for one link dialog. It records which zone is active while that
    // dialog is open, then cancels the dialog, leaving the link unchanged.
    auto answerLinkDialog = [&] {
        program.WhenIdle([&] {
            auto* link = dynamic_cast<CRenameLinkDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
            ASSERT_NE(link, nullptr) << "no link dialog";
            asked.push_back(GETACTIVEVYNREFERENCE(zone));
            link->PostMessage(WM_PRESSCANCEL);
        });
    };
    // The refusal checked at the end begins with this phrase.
    program.AnswerMessageBox("Error resolving linkages", IDOK);
    // Cleared first, so the IsModified check at the end shows the failed deletion left the
    // document unmodified.
    frame->GetActiveDocument()->SetModifiedFlag(FALSE);
    CDeleteDlg dialog(zone, deleted, frame);
    program.WhenIdle([&] {
        CDeleteDlg* open = OpenDialog();
        ASSERT_NE(open, nullptr);
        ASSERT_TRUE(Control(open, 31951)) << "no prompt offered";
        // When offered, the prompt option is the one checked on opening, so pressing Delete at
        // once takes the prompting path.
        EXPECT_EQ(SendMessage(Control(open, 31951), BM_GETCHECK, 0, 0), BST_CHECKED);
        ClickOn(Control(open, IDOK));
    });
    // Queued twice, once for each follower, after the click that starts the prompting.
    answerLinkDialog();
    answerLinkDialog();
    // Runs after both link dialogs and the refusal. The dialog must still be open for the cancel
    // to end it.
    program.WhenIdle([&] {
        CDeleteDlg* open = OpenDialog();
        ASSERT_NE(open, nullptr) << "the dialog closed";
        open->PostMessage(WM_PRESSCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    program.PumpUntilIdle();
    // The order matters: each follower was made active in the order of `followers`.
    EXPECT_EQ(asked, followers);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].text,
              "Error resolving linkages to the component being deleted.");
    EXPECT_EQ(ComponentNamed("ZONE", "Meeting room first zone"), deleted);
    // After prompting made each follower active in turn, the deleted zone is active again.
    EXPECT_EQ(GETACTIVEVYNREFERENCE(zone), deleted);
    EXPECT_FALSE(frame->GetActiveDocument()->IsModified()) << "nothing changed: Exit asks nothing";
}

// With "Prompt for each keyword reassignment or reset" every roof naming
// the flat roof gets a dialog of its own, in which the user chooses the
// outer wall: then the flat roof goes.
TEST_F(DeleteDialog, PromptingForEachKeywordReferenceAsksForEveryReferringValue)
{
    LONG construction = VynCommandIndex("CONSTRUCTION");
    LONG flatRoof = ComponentNamed("CONSTRUCTION", "Flat roof");
    ASSERT_GT(flatRoof, 0);
    LONG outerWallSymbol = SymbolOf("CONSTRUCTION", "Outer wall");
    std::vector<LONG> asked;
    // Each call queues the answer for one keyword dialog. It checks the dialog's mode, records the
    // referring component, chooses the outer wall and presses OK.
    auto answerValueDialog = [&] {
        program.WhenIdle([&] {
            auto* value = dynamic_cast<CRenameLinkDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
            ASSERT_NE(value, nullptr) << "no keyword reference dialog";
            EXPECT_EQ(value->m_nMode, CRenameLinkDlg::KeywordReference);
            asked.push_back(value->m_lReferringComponent);
            ChooseIn(value->m_pChoiceBox, outerWallSymbol);
            value->PostMessage(WM_PRESSOK);
        });
    };
    CDeleteDlg dialog(construction, flatRoof, frame);
    program.WhenIdle([&] {
        CDeleteDlg* open = OpenDialog();
        ASSERT_NE(open, nullptr);
        // When offered, the keyword prompt is the option checked on opening.
        ASSERT_TRUE(Control(open, 31960)) << "no prompt offered";
        EXPECT_EQ(SendMessage(Control(open, 31960), BM_GETCHECK, 0, 0), BST_CHECKED);
        ClickOn(Control(open, IDOK));
    });
    // Two answers for the two roofs that name the flat roof. A third dialog would find no queued
    // answer.
    answerValueDialog();
    answerValueDialog();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    program.PumpUntilIdle();
    EXPECT_TRUE(program.MessageBoxesShown().empty());
    std::vector<LONG> roofs = {ComponentNamed("EXTERIOR-WALL", "Roof open office"),
                               ComponentNamed("EXTERIOR-WALL", "Roof meeting room")};
    // Both lists are sorted before comparing, so the roofs may be asked in either order, but each
    // must be asked exactly once.
    std::sort(asked.begin(), asked.end());
    std::sort(roofs.begin(), roofs.end());
    EXPECT_EQ(asked, roofs);
    EXPECT_EQ(ComponentNamed("CONSTRUCTION", "Flat roof"), 0);
    // Re-read after the deletion, as in the first sample test.
    outerWallSymbol = SymbolOf("CONSTRUCTION", "Outer wall");
    for (const char* roof : {"Roof open office", "Roof meeting room"})
        EXPECT_EQ(ConstructionOf("EXTERIOR-WALL", roof), outerWallSymbol) << roof;
}

// The only glass type is named by the windows' required GLASS-TYPE, which no
// other component can take over: no option is offered, Delete refuses with
// the text of those assignments and the windows keep their glass.
TEST_F(DeleteDialog, ARequiredReferenceThatCannotBeReassignedIsRefused)
{
    LONG glassType = VynCommandIndex("GLASS-TYPE");
    LONG glazing = ComponentNamed("GLASS-TYPE", "Office glazing");
    ASSERT_GT(glazing, 0);
    // Exactly one glass type exists, so no other component can take over the required references.
    ASSERT_EQ(GETNUMVYNCOMMANDOCCURENCES(glassType), 1);
    LONG symbol = SymbolOf("GLASS-TYPE", "Office glazing");
    LONG window = VynCommandIndex("WINDOW");
    LONG glassKeyword = VynKeywordIndex("WINDOW", "GLASS-TYPE");
    // Counts the windows whose GLASS-TYPE holds the glazing's symbol. A retrieval that returns 0
    // is not counted.
    auto windowsNamingIt = [&] {
        int naming = 0;
        // CREATEVYNREFERENCELIST returns the count that bounds the loop, and the list is read by
        // position through GETVYNREFERENCEINLIST.
        for (SHORT j = 0, count = CREATEVYNREFERENCELIST(window, -1); j < count; ++j) {
            LONG value = 0;
            if (VYNRETRIEVEDATA(window, glassKeyword, &value, GETVYNREFERENCEINLIST(j), 0, -1, 0, -1, -1, -1,
                                -1, 0, 2) != 0 &&
                value == symbol)
                ++naming;
        }
        // Pairs with the create above. It runs after the loop on each call, so the count can be
        // taken again after the refusal.
        DELETEVYNREFERENCELIST();
        return naming;
    };
    int naming = windowsNamingIt();
    // More than one window is required so that the refusal uses the plural wording expected below.
    ASSERT_GT(naming, 1);

    program.AnswerMessageBox("cannot be reassigned", IDOK);
    CDeleteDlg dialog(glassType, glazing, frame);
    // The whole run of the blocked dialog must pass, or the message checks below are not reached.
    ASSERT_NO_FATAL_FAILURE(PressDeleteOnABlockedDialog(dialog));
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    // The expected text is the same sentences as the information area's required-fixed lines, run
    // together into one string, with the count of windows at its head.
    EXPECT_EQ(
        program.MessageBoxesShown()[0].text,
        std::to_string(naming) +
            " required keyword assignments cannot be reassigned to another component.  All required "
            "keyword assignments that cannot be reassigned must be resolved before this building component "
            "can be deleted.");
    EXPECT_EQ(ComponentNamed("GLASS-TYPE", "Office glazing"), glazing);
    // The windows still name the glazing, as many as before.
    EXPECT_EQ(windowsNamingIt(), naming);
}

// A space with walls offers no option and is refused with the children's
// text; nothing changes.
TEST_F(DeleteDialog, ASpaceWithWallsIsRefusedWithTheChildrensText)
{
    LONG space = VynCommandIndex("SPACE");
    LONG office = ComponentNamed("SPACE", "Open office ground");
    ASSERT_GT(office, 0);
    // Both counts are taken before the dialog opens, so the checks at the end show that neither
    // spaces nor walls were deleted.
    SHORT spaces = GETNUMVYNCOMMANDOCCURENCES(space);
    SHORT walls = GETNUMVYNCOMMANDOCCURENCES(VynCommandIndex("EXTERIOR-WALL"));
    program.AnswerMessageBox("child component", IDOK);
    CDeleteDlg dialog(space, office, frame);
    ASSERT_NO_FATAL_FAILURE(PressDeleteOnABlockedDialog(dialog));

    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    std::string text = program.MessageBoxesShown()[0].text;
    // Searched with find rather than compared whole, since the message begins with the number of
    // walls. The plural wording requires more than one child, and `<< text` prints the whole
    // message on failure.
    EXPECT_NE(text.find(" child components exist.  All child components must be reassigned to other parents "
                        "before deletion can be performed.  Select Edit - Attachments"),
              std::string::npos)
        << text;
    EXPECT_EQ(ComponentNamed("SPACE", "Open office ground"), office);
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(space), spaces);
    // The walls are children of the space, and their count is unchanged as well.
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(VynCommandIndex("EXTERIOR-WALL")), walls);
}

} // namespace
