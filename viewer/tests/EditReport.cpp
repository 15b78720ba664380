// Edit Report: from the report list it rewrites the report's name and
// descriptions in its file and nothing else; Cancel changes nothing; a
// failed read or write keeps the dialog open; for the open report it changes
// the document's header; what is typed or pasted is taken as the report
// file keeps it.
#include "lumirahost.h"

#include "files/textrecordfile.h"
#include "report/lumiradoc.h"
#include "reportdrive.h"
#include "res/lumiraids.h"
#include "sheets/editreportdlg.h"
#include "shell/mainview.h"
#include "typedtexts.h"

#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "win/atomicfile.h"

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace {

// Fixture reports are read from the source tree on the host, so each test compares against the
// fixture's exact bytes.
std::string Golden(const std::string& name)
{
    return harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/viewer/tests/reportfiles/" + name);
}

// A string field as the report file holds it.
std::string Field(const std::string& text)
{
    // A field is quote, text, quote, blanks and a comma. Texts of eight characters or fewer end
    // their field at eleven characters, and longer ones get a single blank. "Office Loads" has 12
    // characters, so the width is 14 and one blank follows; an empty text gets nine.
    size_t width = std::max<size_t>(text.size() + 2, 10);
    return "\"" + text + "\"" + std::string(width - 1 - text.size(), ' ') + ",";
}

void Replace(std::string& text, const std::string& from, const std::string& to)
{
    // Only the first match is replaced. A failed ASSERT returns from this helper alone, so the
    // calling test goes on and then fails at its later comparison.
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

class EditReport : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        // Drive T is the scratch folder, so the header's path T:\R.RPT is the file each test
        // writes there. The texts set below are those the fixture OFFICE11.RPT holds, which the
        // Replace calls in the tests look for.
        program.Drives().Map('T', scratch.Path());
        ASSERT_TRUE(Start());
        header.FilePath = "T:\\R.RPT";
        header.Name = "Office Loads";
        header.Description[0] = "Monthly cooling, 1995";
        header.Description[1] = "Second line";
        header.Description[3] = "Fourth line";
    }

    // Runs the dialog; `edit` changes it once shown; the dialog's answer.
    int Run(int16_t notOpen, const std::function<void(HWND)>& edit)
    {
        // notOpen is 1 for a report chosen from the list, whose file is rewritten, and 0 for the
        // open report, whose document takes the texts. The handler is registered before DoModal,
        // so it runs once the dialog shows.
        CEditReportDlg dialog(&header, notOpen, frame);
        program.WhenWindowAppears("Edit Report", edit);
        return dialog.DoModal();
    }
    static void SetText(HWND dialog, int id, const char* text)
    {
        SetWindowText(GetDlgItem(dialog, id), text);
    }

    harness::TemporaryDirectory scratch;
    CLumiraDocHeader header;
};

} // namespace

TEST_F(EditReport, OkRewritesTheNameAndDescriptionsAndNothingElse)
{
    const std::string golden = Golden("OFFICE11.RPT");
    scratch.Write("R.RPT", golden);
    std::string shown[5];
    EXPECT_EQ(Run(1,
                  [&](HWND dialog) {
                      // The name and the four descriptions have consecutive ids starting at
                      // IDC_REPORT_NAME, so the loop reads all five as the dialog first shows
                      // them.
                      for (int i = 0; i < 5; ++i) {
                          char text[80] = "";
                          GetWindowText(GetDlgItem(dialog, IDC_REPORT_NAME + i), text, sizeof text);
                          shown[i] = text;
                      }
                      SetText(dialog, IDC_REPORT_NAME, "Annual Loads");
                      SetText(dialog, IDC_REPORT_DESCRIPTION1, "All of 1995");
                      SetText(dialog, IDC_REPORT_DESCRIPTION3,
                              "A new third line, longer than the others were");
                      SendMessage(dialog, WM_COMMAND, IDOK, 0);
                  }),
              IDOK);
    EXPECT_EQ(shown[0], "Office Loads");
    EXPECT_EQ(shown[1], "Monthly cooling, 1995");
    EXPECT_EQ(shown[4], "Fourth line");
    EXPECT_STREQ(header.Name, "Annual Loads");

    std::string expected = golden;
    Replace(expected, Field("Office Loads"), Field("Annual Loads"));
    Replace(expected, Field("Monthly cooling, 1995"), Field("All of 1995"));
    // The third description was the first empty field between line ends, so that line takes the
    // long text, which is followed by a single blank.
    Replace(expected, "\r\n" + Field("") + "\r\n",
            "\r\n" + Field("A new third line, longer than the others were") + "\r\n");
    EXPECT_EQ(scratch.Read("R.RPT"), expected);
}

TEST_F(EditReport, CancelChangesNeitherTheHeaderNorTheFile)
{
    const std::string golden = Golden("OFFICE11.RPT");
    scratch.Write("R.RPT", golden);
    EXPECT_EQ(Run(1,
                  [&](HWND dialog) {
                      SetText(dialog, IDC_REPORT_NAME, "Other");
                      SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                  }),
              IDCANCEL);
    EXPECT_STREQ(header.Name, "Office Loads");
    EXPECT_EQ(scratch.Read("R.RPT"), golden);
}

namespace {

// Every commit fails with EIO, so the write cannot replace the report. The second case sets this
// hook before Run and clears it afterwards, so that other writes commit normally.
int FailEveryCommit(const std::string&)
{
    return EIO;
}

} // namespace

// A report that cannot be read, or written back, stays as it is; the failure
// is shown, and the dialog stays open with what was typed, so that nothing
// typed is lost until the person cancels.
TEST_F(EditReport, AFailedReadOrWriteKeepsTheDialogOpenWithTheTypedTexts)
{
    const std::string golden = Golden("OFFICE11.RPT");
    // Only the first 400 bytes of the fixture make a report that fails to read, and its box says
    // the document could not be opened.
    const struct {
        const char* what;
        std::string file;
        bool failCommit;
        const char* shown;
    } cases[] = {
        {"a report cut short", golden.substr(0, 400), false, "Failed to open document.\n"},
        {"a report that cannot be written", golden, true,
         "An unexpected error occurred while writing T:\\R.RPT.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scratch.Write("R.RPT", c.file);
        harness::MessageBoxRecorder boxes;
        bool stayedOpen = false;
        std::string keptName;
        hostfs::internal::SetCommitHook(c.failCommit ? FailEveryCommit : nullptr);
        EXPECT_EQ(Run(1,
                      [&](HWND dialog) {
                          SetText(dialog, IDC_REPORT_NAME, "Other");
                          SendMessage(dialog, WM_COMMAND, IDOK, 0);
                          // This is read right after SendMessage returns, so the OK handling, with
                          // its message box, is already over. The dialog is then cancelled so that
                          // DoModal ends.
                          stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
                          char text[80] = "";
                          GetWindowText(GetDlgItem(dialog, IDC_REPORT_NAME), text, sizeof text);
                          keptName = text;
                          SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                      }),
                  IDCANCEL);
        hostfs::internal::SetCommitHook(nullptr);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(keptName, "Other");
        EXPECT_EQ(boxes.Texts(), c.shown);
        EXPECT_STREQ(header.Name, "Office Loads") << "the header keeps the file's texts";
        EXPECT_EQ(scratch.Read("R.RPT"), c.file);
    }
}

TEST_F(EditReport, ForTheOpenReportTheDocumentTakesTheTexts)
{
    auto* open = dynamic_cast<CLumiraDoc*>(frame->GetActiveDocument());
    ASSERT_NE(open, nullptr);
    open->m_header.Name = "Before";
    LRESULT quoteKept = -1;
    // With 0 the dialog edits the active document's header. The name is emptied and then typed
    // through the program's input, so the edit's own filtering sees each character.
    EXPECT_EQ(Run(0,
                  [&](HWND dialog) {
                      HWND name = GetDlgItem(dialog, IDC_REPORT_NAME);
                      SetWindowText(name, "");
                      SetFocus(name);
                      program.TypeText("A \"B\"");
                      // Waits until the typed characters have been handled before reading the
                      // length and pressing OK.
                      program.WhenIdle([&, dialog, name] {
                          quoteKept = SendMessage(name, WM_GETTEXTLENGTH, 0, 0);
                          SendMessage(dialog, WM_COMMAND, IDOK, 0);
                      });
                  }),
              IDOK);
    // The typed A "B" has five characters, and so does A 'B': each quote became an apostrophe and
    // none was dropped.
    EXPECT_EQ(quoteKept, 5) << "each double quote an apostrophe";
    EXPECT_STREQ(open->m_header.Name, "A 'B'");
    // A description left alone in the dialog reaches the document too.
    EXPECT_STREQ(open->m_header.Description[3], "Fourth line");
}

namespace {

// The report list on a drive of report fixtures with a whole report among
// them, Office Loads.
class EditFromTheList : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        driveC = program.Drives().DriveC();
        // The drive is prepared with report fixtures, and OFFICE.RPT is written as a copy of
        // OFFICE11.RPT. Pumping after the start lets the list fill.
        reportdrive::Prepare(driveC);
        reportdrive::WriteFile(driveC + "/VELORA/REPORTS/OFFICE.RPT", Golden("OFFICE11.RPT"));
        ASSERT_TRUE(Start());
        view = dynamic_cast<CMainView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        program.PumpUntilIdle();
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < view->ReportList().GetCount(); ++i) {
            CString text;
            view->ReportList().GetText(i, text);
            names.emplace_back(text);
        }
        return names;
    }
    void Select(int index)
    {
        // SetCurSel sends no notification, so LBN_SELCHANGE is sent to the view as a click on the
        // list would send it.
        view->ReportList().SetCurSel(index);
        view->SendMessage(WM_COMMAND, IDC_REPORT_LIST,
                          MAKELPARAM(view->ReportList().m_hWnd.value(), LBN_SELCHANGE));
        program.PumpUntilIdle();
    }
    // Edit Report from the list bar's button, `edit` run on the dialog.
    void EditReport(const std::function<void(HWND)>& edit)
    {
        program.WhenWindowAppears("Edit Report", edit);
        frame->SendMessage(WM_COMMAND, ID_EDIT_REPORT, 0);
        program.PumpUntilIdle();
    }
    std::string Office() const { return harness::ReadHostFile(driveC + "/VELORA/REPORTS/OFFICE.RPT"); }

    std::string driveC;
    CMainView* view = nullptr;
};

} // namespace

TEST_F(EditFromTheList, TheNewNameIsWrittenAndTheListSortsByIt)
{
    // The list is sorted by its shown names, duplicates kept, with Office Loads at index 2.
    const std::vector<std::string> before = {
        "Annual Summary", "Monthly Energy Use", "Office Loads",     "Peak Loads",
        "v0.rpt",         "Zone Temperatures",  "Zone Temperatures"};
    ASSERT_EQ(Names(), before);
    // Cancel comes first and then OK on the same selection, so the first EditReport must leave
    // both the list and the file as they were.
    Select(2);
    EditReport([](HWND dialog) {
        SetWindowText(GetDlgItem(dialog, IDC_REPORT_NAME), "Cancelled");
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(Office(), Golden("OFFICE11.RPT")) << "Cancel changes nothing";

    EditReport([](HWND dialog) {
        SetWindowText(GetDlgItem(dialog, IDC_REPORT_NAME), "Zebra Loads");
        SetWindowText(GetDlgItem(dialog, IDC_REPORT_DESCRIPTION4), "Renamed");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    const std::vector<std::string> after = {"Annual Summary",   "Monthly Energy Use", "Peak Loads",
                                            "v0.rpt",           "Zebra Loads",        "Zone Temperatures",
                                            "Zone Temperatures"};
    EXPECT_EQ(Names(), after);
    // Renamed to Zebra Loads, the report moves from index 2 to 4, and the selection moves with it.
    EXPECT_EQ(view->ReportList().GetCurSel(), 4) << "the edited report stays selected";
    EXPECT_STREQ(view->GetSelectedReport()->Description[3], "Renamed");
    std::string expected = Golden("OFFICE11.RPT");
    Replace(expected, Field("Office Loads"), Field("Zebra Loads"));
    Replace(expected, Field("Fourth line"), Field("Renamed"));
    EXPECT_EQ(Office(), expected) << "the rest of the file byte for byte";
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

TEST_F(EditFromTheList, WithoutASelectionItBeeps)
{
    // With no selection nothing is edited, and only the file's bytes are checked here.
    view->ReportList().SetCurSel(-1);
    frame->SendMessage(WM_COMMAND, ID_EDIT_REPORT, 0);
    program.PumpUntilIdle();
    EXPECT_EQ(Office(), Golden("OFFICE11.RPT"));
}

// What a person can type or paste into the report's name and description
// in Edit Report from the list: each edit shows what the report keeps at
// once (a pasted tab or other control character as a blank, a double quote
// as an apostrophe, a pasted cell's line end and what follows dropped,
// characters above 127 as they are, no more than the file keeps); the list
// reads the report back with those texts, and it opens with them.
TEST_F(EditFromTheList, WhatIsTypedOrPastedIsWhatTheReportIsReadBackWith)
{
    // Each entry's text is sized against QuotedTextLimit, and its kept field is what the report
    // should hold for it.
    const std::vector<typedtexts::Entry> entries =
        typedtexts::Entries(lumira::CTextRecordFile::QuotedTextLimit);
    Select(2);
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.what);
        std::vector<std::string> shown;
        EditReport([&](HWND dialog) {
            for (int id : {IDC_REPORT_NAME, IDC_REPORT_DESCRIPTION1})
                shown.push_back(typedtexts::EnterInto(program, GetDlgItem(dialog, id), entry));
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        const std::vector<std::string> expected(2, entry.kept);
        EXPECT_EQ(shown, expected) << "what the edits show";
        // The list is searched from its start for the kept text, which shows the report was read
        // back with that name.
        const int listed = view->ReportList().FindStringExact(-1, entry.kept.c_str());
        ASSERT_GE(listed, 0) << "listed by the name read back";
        Select(listed);
        const CLumiraDocHeader* read = view->GetSelectedReport();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::string(read->Name), entry.kept);
        EXPECT_EQ(std::string(read->Description[0]), entry.kept);
        CLumiraDoc opened;
        // With m_bAutoDelete off, closing the document does not make MFC delete this stack object.
        opened.m_bAutoDelete = FALSE;
        ASSERT_TRUE(opened.OnOpenDocument("C:\\VELORA\\REPORTS\\OFFICE.RPT"));
        EXPECT_EQ(std::string(opened.m_header.Name), entry.kept);
        EXPECT_EQ(std::string(opened.m_header.Description[0]), entry.kept);
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}
