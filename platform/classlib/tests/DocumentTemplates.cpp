// Documents saved and opened through their archives, the save prompt, a
// single-document template's New and Open with their failure paths, and the
// recent-file list.
#include "classlib.h"
#include "classlib/frameworkids.h"
#include "harness/harness.h"
#include "harness/headless.h"
#include "resources/WindowIds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A note: a text and a count. A store can be made to fail half-way.
class CNoteDoc : public CDocument {
    DECLARE_DYNCREATE(CNoteDoc)
public:
    CString m_strText;
    DWORD m_nCount = 0;
    BOOL m_bFailStore = FALSE;
    int m_nNewCalls = 0;

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_strText;
            if (m_bFailStore)
                AfxThrowFileException(CFileException::diskFull);
            ar << m_nCount;
        } else {
            ar >> m_strText;
            ar >> m_nCount;
        }
    }
    void DeleteContents() override
    {
        m_strText.Empty();
        m_nCount = 0;
    }
    BOOL OnNewDocument() override
    {
        ++m_nNewCalls;
        return CDocument::OnNewDocument();
    }
};
IMPLEMENT_DYNCREATE(CNoteDoc, CDocument)

class CNoteView : public CView {
    DECLARE_DYNCREATE(CNoteView)
public:
    int m_nInitialUpdates = 0;
    CRect m_lastPainted; // the clip box of the last paint

    void OnDraw(CDC* dc) override { dc->GetClipBox(&m_lastPainted); }
    void OnInitialUpdate() override
    {
        ++m_nInitialUpdates;
        CView::OnInitialUpdate();
    }
};
IMPLEMENT_DYNCREATE(CNoteView, CView)

class CNotesApp : public CWinApp {
public:
    CNotesApp() : CWinApp("Notes") {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CNotesApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

class Documents : public ::testing::Test {
protected:
    harness::HeadlessProgram program;
    CNotesApp app;
    std::filesystem::path directory = std::filesystem::path(program.Drives().DriveC()) / "NOTES";

    Documents() { std::filesystem::create_directories(directory); }

    std::string HostFile(const char* name) const
    {
        std::ifstream in(directory / name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void WriteHostFile(const char* name, const std::string& bytes) const
    {
        std::ofstream(directory / name, std::ios::binary) << bytes;
    }
    std::string LastBox() const
    {
        return program.MessageBoxesShown().empty() ? std::string() : program.MessageBoxesShown().back().text;
    }
};

TEST_F(Documents, SavingSetsThePathAndTitleAndOpeningReadsItBack)
{
    CNoteDoc saved;
    saved.m_bAutoDelete = FALSE;
    saved.m_strText = "north wall";
    saved.m_nCount = 7;
    saved.SetModifiedFlag();
    ASSERT_TRUE(saved.DoSave("C:\\NOTES\\OFFICE.NOT"));
    EXPECT_FALSE(saved.IsModified());
    EXPECT_EQ(saved.GetPathName(), "C:\\NOTES\\OFFICE.NOT");
    EXPECT_EQ(saved.GetTitle(), "OFFICE.NOT") << "the title is the path's file name";

    CNoteDoc opened;
    opened.m_bAutoDelete = FALSE;
    ASSERT_TRUE(opened.OnOpenDocument("C:\\NOTES\\OFFICE.NOT"));
    EXPECT_EQ(opened.m_strText, "north wall");
    EXPECT_EQ(opened.m_nCount, 7u);
    EXPECT_FALSE(opened.IsModified());
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

TEST_F(Documents, AFailedSaveKeepsTheOldFileThePathAndTheModifiedFlag)
{
    CNoteDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_strText = "old";
    ASSERT_TRUE(doc.DoSave("C:\\NOTES\\OFFICE.NOT"));
    std::string before = HostFile("OFFICE.NOT");

    doc.m_strText = "new and longer";
    doc.SetModifiedFlag();
    doc.m_bFailStore = TRUE;
    program.AnswerMessageBox("full", IDOK);
    EXPECT_FALSE(doc.DoSave("C:\\NOTES\\OTHER.NOT"));
    EXPECT_EQ(LastBox(), "Destination disk drive is full.");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "C:\\NOTES\\OFFICE.NOT") << "a failed Save As keeps the old name";
    EXPECT_FALSE(std::filesystem::exists(directory / "OTHER.NOT"));

    program.AnswerMessageBox("full", IDOK);
    EXPECT_FALSE(doc.DoSave(doc.GetPathName()));
    EXPECT_EQ(HostFile("OFFICE.NOT"), before) << "the old file stays byte for byte";
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(Documents, SaveModifiedAsksOnlyWhenModifiedAndFollowsTheAnswer)
{
    struct Case {
        const char* name;
        int answer;
        BOOL failStore;
        BOOL result;
        BOOL modifiedAfter;
        bool written;
    };
    const Case cases[] = {
        {"Yes saves", IDYES, FALSE, TRUE, FALSE, true},
        {"No goes on without saving", IDNO, FALSE, TRUE, TRUE, false},
        {"Cancel stops", IDCANCEL, FALSE, FALSE, TRUE, false},
        {"Yes with a failing save stops", IDYES, TRUE, FALSE, TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(directory / "PLAN.NOT");
        CNoteDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.SetPathName("C:\\NOTES\\PLAN.NOT");
        EXPECT_TRUE(doc.SaveModified()) << "an unmodified document does not ask";
        EXPECT_TRUE(program.MessageBoxesShown().empty());

        doc.m_strText = "roof";
        doc.m_bFailStore = c.failStore;
        doc.SetModifiedFlag();
        program.AnswerMessageBox("Save Changes to PLAN.NOT?", c.answer);
        if (c.failStore)
            program.AnswerMessageBox("full", IDOK);
        EXPECT_EQ(doc.SaveModified(), c.result);
        EXPECT_EQ(doc.IsModified(), c.modifiedAfter);
        EXPECT_EQ(std::filesystem::exists(directory / "PLAN.NOT"), c.written);
        ASSERT_FALSE(program.MessageBoxesShown().empty());
        EXPECT_EQ(program.MessageBoxesShown().front().text, "Save Changes to PLAN.NOT?");
        EXPECT_EQ(program.MessageBoxesShown().front().type & (MB_TYPEMASK | MB_ICONMASK),
                  MB_YESNOCANCEL | MB_ICONQUESTION);
        EXPECT_EQ(program.MessageBoxesShown().front().caption, "Notes") << "the program's name";
        const_cast<std::vector<messagebox::Request>&>(program.MessageBoxesShown()).clear();
    }
}

class Templates : public Documents {
protected:
    CSingleDocTemplate* docTemplate = new CSingleDocTemplate(
        IDR_NOTES, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CNoteView));

    Templates() { app.AddDocTemplate(docTemplate); }
    ~Templates() override
    {
        if (auto* doc = docTemplate->GetOnlyDocument())
            doc->OnCloseDocument();
        program.PumpUntilIdle();
    }

    CNoteDoc* Doc() const { return static_cast<CNoteDoc*>(docTemplate->GetOnlyDocument()); }
    void SaveNote(const char* name, const char* text)
    {
        CNoteDoc note;
        note.m_bAutoDelete = FALSE;
        note.m_strText = text;
        ASSERT_TRUE(note.OnSaveDocument(CString("C:\\NOTES\\") + name));
    }
};

TEST_F(Templates, NewMakesTheOneDocumentWithItsFrameAndViewAndOpenReusesIt)
{
    app.OnFileNew();
    CNoteDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Note") << "the template's document name";
    EXPECT_EQ(doc->m_nNewCalls, 1);
    POSITION at = doc->GetFirstViewPosition();
    ASSERT_NE(at, nullptr);
    CFrameWnd* frame = doc->GetNextView(at)->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_TRUE(frame->IsWindowVisible());
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, "Notes - Note");

    auto* view = static_cast<CNoteView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_nInitialUpdates, 1);
    program.PumpUntilIdle();
    view->m_lastPainted.SetRectEmpty();

    SaveNote("B.NOT", "east");
    EXPECT_EQ(app.OpenDocumentFile("C:\\NOTES\\B.NOT"), doc) << "the one document is reused";
    EXPECT_EQ(doc->m_strText, "east");
    // The reused frame's view shows the new contents, all of it repainted.
    EXPECT_EQ(view->m_nInitialUpdates, 2);
    program.PumpUntilIdle();
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(view->m_lastPainted, client);
    EXPECT_EQ(doc->GetPathName(), "C:\\NOTES\\B.NOT");
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, "Notes - B.NOT");
    EXPECT_TRUE(program.MessageBoxesShown().empty()) << LastBox();
    app.OnFileNew();
    EXPECT_EQ(view->m_nInitialUpdates, 3) << "so is it for a new document in it";
}

TEST_F(Templates, SavingAnUntitledDocumentAsksForANameAndCancellingSavesNothing)
{
    app.OnFileNew();
    CNoteDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    POSITION at = doc->GetFirstViewPosition();
    CFrameWnd* frame = doc->GetNextView(at)->GetParentFrame();
    doc->m_strText = "ground floor";
    doc->SetModifiedFlag();

    program.WhenIdle([&] { program.Key(VK_ESCAPE); });
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), "");

    program.WhenIdle([&] { program.TypeText("C:\\NOTES\\FLOOR\n"); });
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName().CompareNoCase("C:\\NOTES\\FLOOR.NOT"), 0)
        << doc->GetPathName() << ": the template's extension is added";
    EXPECT_EQ(doc->GetTitle().CompareNoCase("FLOOR.NOT"), 0);
    CFileStatus status;
    EXPECT_TRUE(CFile::GetStatus("C:\\NOTES\\FLOOR.NOT", status));
}

TEST_F(Templates, AnOpenThatFailsBeforeLoadingLeavesTheDocumentAsItWas)
{
    app.OnFileNew();
    CNoteDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    doc->SetPathName("C:\\NOTES\\KEEP.NOT");
    doc->m_strText = "unsaved";
    doc->SetModifiedFlag();

    program.AnswerMessageBox("Save Changes", IDNO);
    program.AnswerMessageBox("Cannot find this file", IDOK);
    EXPECT_EQ(app.OpenDocumentFile("C:\\NOTES\\MISSING.NOT"), nullptr);
    EXPECT_EQ(LastBox(),
              "C:\\NOTES\\MISSING.NOT\nCannot find this file.\nPlease verify that the correct path and file "
              "name are given.");
    EXPECT_EQ(Doc(), doc);
    EXPECT_EQ(doc->m_strText, "unsaved");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), "C:\\NOTES\\KEEP.NOT");
    EXPECT_EQ(doc->GetTitle(), "KEEP.NOT");

    program.AnswerMessageBox("Save Changes", IDCANCEL);
    SaveNote("B.NOT", "east");
    EXPECT_EQ(app.OpenDocumentFile("C:\\NOTES\\B.NOT"), nullptr) << "a cancelled prompt opens nothing";
    EXPECT_EQ(doc->m_strText, "unsaved");
}

TEST_F(Templates, AnOpenThatFailsHalfWayMakesTheDocumentNewAgain)
{
    app.OnFileNew();
    CNoteDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    SaveNote("GOOD.NOT", "west");
    ASSERT_EQ(app.OpenDocumentFile("C:\\NOTES\\GOOD.NOT"), doc);
    std::string good = HostFile("GOOD.NOT");
    WriteHostFile("SHORT.NOT", good.substr(0, good.size() - 2)); // the count cut short

    program.AnswerMessageBox("Unexpected file format", IDOK);
    EXPECT_EQ(app.OpenDocumentFile("C:\\NOTES\\SHORT.NOT"), nullptr);
    EXPECT_EQ(doc->m_strText, "") << "the half-loaded contents are gone";
    EXPECT_EQ(doc->m_nNewCalls, 2);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_EQ(doc->GetTitle(), "Note");
}

TEST_F(Templates, TheRecentFileListKeepsEachFileOnceNewestFirstAndSurvivesARestart)
{
    app.LoadStdProfileSettings(3);
    EXPECT_TRUE(app.GetRecentFileList().empty());
    for (const char* path :
         {"C:\\NOTES\\A.NOT", "C:\\NOTES\\B.NOT", "C:\\NOTES\\C.NOT", "c:\\notes\\a.not", "C:\\NOTES\\D.NOT"})
        app.AddToRecentFileList(path);
    const std::vector<CString> expected{"C:\\NOTES\\D.NOT", "c:\\notes\\a.not", "C:\\NOTES\\C.NOT"};
    EXPECT_EQ(app.GetRecentFileList(), expected);
    app.SaveStdProfileSettings();

    char first[64] = "";
    GetPrivateProfileString("Recent File List", "File1", "", first, sizeof first, app.m_pszProfileName);
    EXPECT_STREQ(first, "C:\\NOTES\\D.NOT");
    app.LoadStdProfileSettings(0);
    EXPECT_TRUE(app.GetRecentFileList().empty());
    app.LoadStdProfileSettings(3);
    EXPECT_EQ(app.GetRecentFileList(), expected) << "read back as the next start reads it";
}

TEST_F(Templates, TheFileMenuShowsTheRecentFilesAndOpensThem)
{
    app.LoadStdProfileSettings(4);
    app.OnFileNew();
    ASSERT_NE(Doc(), nullptr);
    POSITION at = Doc()->GetFirstViewPosition();
    CFrameWnd* frame = Doc()->GetNextView(at)->GetParentFrame();
    app.m_pMainWnd = frame;
    CMenu* file = frame->GetMenu()->GetSubMenu(0);
    auto items = [&] {
        frame->SendMessage(WM_INITMENUPOPUP, file->m_hMenu.value(), MAKELPARAM(0, FALSE));
        std::vector<std::string> texts;
        for (UINT i = 0; i < file->GetMenuItemCount(); ++i) {
            char text[64] = "";
            file->GetMenuString(i, text, sizeof text, MF_BYPOSITION);
            UINT state = file->GetMenuState(i, MF_BYPOSITION);
            texts.push_back(std::string(text) + (state & MF_GRAYED ? " (grayed)" : ""));
        }
        return texts;
    };
    EXPECT_EQ(items(), (std::vector<std::string>{"&New", "&Open...", "&Save", "", "Recent File (grayed)"}));

    SaveNote("B&C.NOT", "south");
    ASSERT_EQ(app.OpenDocumentFile("C:\\NOTES\\B&C.NOT"), Doc());
    app.AddToRecentFileList("C:\\NOTES\\GONE.NOT");
    EXPECT_EQ(items(), (std::vector<std::string>{"&New", "&Open...", "&Save", "", "&1 C:\\NOTES\\GONE.NOT",
                                                 "&2 C:\\NOTES\\B&&C.NOT"}));

    program.AnswerMessageBox("Cannot find this file", IDOK);
    frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
    EXPECT_EQ(app.GetRecentFileList(), std::vector<CString>{"C:\\NOTES\\B&C.NOT"})
        << "a file that does not open leaves";
    EXPECT_EQ(items(), (std::vector<std::string>{"&New", "&Open...", "&Save", "", "&1 C:\\NOTES\\B&&C.NOT"}));
    Doc()->m_strText = "changed";
    frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
    EXPECT_EQ(Doc()->m_strText, "south");
}

} // namespace

namespace {

TEST_F(Templates, TheFirstFrameIsTheMainWindowShownAsTheProgramWasStartedOnce)
{
    app.m_nCmdShow = SW_SHOWMAXIMIZED;
    app.OnFileNew();
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), app.m_pMainWnd);
    EXPECT_TRUE(IsZoomed(app.m_pMainWnd->m_hWnd));
    EXPECT_EQ(app.m_nCmdShow, -1) << "the show command is used up";
}

TEST_F(Templates, ClosingTheMainWindowAsksTheDocumentAndExitClosesIt)
{
    app.OnFileNew();
    CWnd* frame = app.m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    Doc()->SetModifiedFlag();
    program.AnswerMessageBox("Save Changes", IDCANCEL);
    frame->SendMessage(WM_CLOSE);
    ASSERT_NE(Doc(), nullptr) << "a cancelled prompt keeps the document";
    EXPECT_TRUE(IsWindow(frame->m_hWnd));

    program.AnswerMessageBox("Save Changes", IDNO);
    app.OnAppExit();
    program.PumpUntilIdle();
    EXPECT_EQ(Doc(), nullptr) << "the document closed with its frame";
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// Exits that come while a modal loop runs (another program's, a second one
// during a prompt) wait: the main window stays until the outermost loop has
// ended, then closes as one Exit would, its document asked once.
TEST_F(Templates, AnExitDuringAModalLoopClosesTheMainWindowOnceTheLoopHasEnded)
{
    app.OnFileNew();
    CWnd* frame = app.m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    HWND window = frame->m_hWnd;
    Doc()->SetModifiedFlag();
    bool keptDuringTheLoop = false;
    program.WhenWindowAppears("Question", [&](HWND box) {
        app.OnAppExit();
        frame->SendMessage(WM_CLOSE);
        keptDuringTheLoop = IsWindow(window) && app.m_pMainWnd == frame;
        PostMessage(box, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(frame->MessageBox("Go on?", "Question", MB_OKCANCEL), IDOK);
    EXPECT_TRUE(keptDuringTheLoop);
    EXPECT_TRUE(IsWindow(window)) << "the caller of the loop goes on with its windows";

    program.AnswerMessageBox("Save Changes", IDNO);
    program.PumpUntilIdle();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    int asked = 0;
    for (const auto& box : program.MessageBoxesShown())
        asked += box.text.find("Save Changes") != std::string::npos;
    EXPECT_EQ(asked, 1);
}

// The documents of every template are asked in turn, until one answer
// cancels.
TEST_F(Templates, SavingAllModifiedAsksTheDocumentOfEveryTemplateUntilOneIsCancelled)
{
    auto* second = new CSingleDocTemplate(IDR_NOTES, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CFrameWnd),
                                          RUNTIME_CLASS(CNoteView));
    app.AddDocTemplate(second);
    ASSERT_NE(docTemplate->OpenDocumentFile(nullptr), nullptr);
    ASSERT_NE(second->OpenDocumentFile(nullptr), nullptr);
    Doc()->SetModifiedFlag();
    second->GetOnlyDocument()->SetModifiedFlag();

    program.AnswerMessageBox("Save Changes", IDNO);
    program.AnswerMessageBox("Save Changes", IDCANCEL);
    EXPECT_FALSE(app.SaveAllModified());
    EXPECT_EQ(program.MessageBoxesShown().size(), 2u) << "the second template's document was asked too";

    program.AnswerMessageBox("Save Changes", IDCANCEL);
    EXPECT_FALSE(app.SaveAllModified());
    EXPECT_EQ(program.MessageBoxesShown().size(), 3u) << "a cancel stops the asking";

    Doc()->SetModifiedFlag(FALSE);
    program.AnswerMessageBox("Save Changes", IDNO);
    EXPECT_TRUE(app.SaveAllModified());
    second->GetOnlyDocument()->OnCloseDocument();
}

} // namespace
