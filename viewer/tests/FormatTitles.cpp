// Position and Alignment over a title, a legend and an object, the font
// dialog over a font record, and the Titles and Legend pages of the three
// format sheets in page and object mode: what each control shows and
// enables, that every change is in the report at once and marks it
// modified, and that values out of range keep the dialog open.
#include "lumirahost.h"
#include "samplereport.h"

#include "draw/textitems.h"
#include "files/textrecordfile.h"
#include "report/lumiradoc.h"
#include "res/lumiraids.h"
#include "sheets/formatsheets.h"
#include "sheets/posaligndlgs.h"
#include "sheets/titlespages.h"
#include "typedtexts.h"

#include "harness/messageboxes.h"
#include "harness/scratch.h"
#include "win/commdlg.h"
#include "win/help.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class FormatTitles : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        ASSERT_TRUE(Start());
        document = std::make_unique<CLumiraDoc>();
        auto* page = new CLumiraPage;
        page->m_title1.text = "Monthly Loads";
        page->m_title2.text = "Office";
        page->m_legend.visible = 1;
        page->m_legend.labels = {CString("Heating"), CString("Lights"), CString("Fans")};
        auto* graph = new CLumiraGraph("", 0.0, 0.5, 0.5, 0.5);
        graph->m_title1.text = "Graph Title";
        graph->m_legend.labels = {CString("One")};
        page->m_objects.Add(graph);
        auto* table = new CLumiraTable("", 0.0, 0.0, 0.5, 0.5);
        table->m_title1.text = "Table Title";
        table->m_topLeftLabel.text = "Month";
        page->m_objects.Add(table);
        page->m_objects.Add(new CLumiraGraph("Loads", 0.5, 0.5, 0.5, 0.5));
        document->m_pages.Add(page);
        document->m_pages.Add(new CLumiraPage);
    }
    void TearDown() override
    {
        sheet.reset();
        document.reset();
        LumiraHost::TearDown();
    }

    CLumiraPage& Page(int index = 0) { return *document->m_pages[index]; }
    CLumiraGraph& Graph(int object = 0) { return *static_cast<CLumiraGraph*>(Page().m_objects[object]); }
    CLumiraTable& Table() { return *static_cast<CLumiraTable*>(Page().m_objects[1]); }

    // A sheet over a page, modeless, on the page of that type.
    template <class Sheet, class Shown> Shown& Open(Shown Sheet::*member, int16_t pageIndex = 0)
    {
        auto* made = new Sheet(document.get(), pageIndex, frame);
        sheet.reset(made);
        EXPECT_TRUE(sheet->Create(frame));
        program.PumpUntilIdle();
        EXPECT_TRUE(sheet->SetActivePage(&(made->*member)));
        program.PumpUntilIdle();
        return made->*member;
    }
    // The user chooses another object in the sheet's name row.
    void ChooseObject(int item)
    {
        CComboBox* names = static_cast<CComboBox*>(sheet->GetDlgItem(IDC_FORMAT_OBJECT_NAME));
        names->SetCurSel(item);
        sheet->SendMessage(WM_COMMAND, IDC_FORMAT_OBJECT_NAME,
                           MAKELPARAM(names->m_hWnd.value(), CBN_SELCHANGE));
        program.PumpUntilIdle();
    }
    // A click in the middle of a control of a page.
    void Click(CWnd& page, int id)
    {
        RECT place{};
        ::GetWindowRect(page.GetDlgItem(id)->m_hWnd, &place);
        program.Click((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        program.PumpUntilIdle();
    }
    bool Enabled(CWnd& page, int id) { return program.State(page.GetDlgItem(id)->m_hWnd).enabled; }
    bool Visible(CWnd& page, int id) { return program.State(page.GetDlgItem(id)->m_hWnd).visible; }
    void Type(CWnd& page, int id, const char* text)
    {
        page.GetDlgItem(id)->SetWindowText(text);
        program.PumpUntilIdle();
    }
    static std::string ItemText(HWND dialog, int id)
    {
        char text[100] = "";
        ::GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }

    std::unique_ptr<CLumiraDoc> document;
    std::unique_ptr<CFormatSheetBase> sheet;
};

// A title's place has no size: Width and Height are disabled; a legend's
// has one. 0 and 100 are taken, anything outside or unreadable keeps the
// dialog open with the class library's message until a good value is given.
TEST_F(FormatTitles, PositionTakesPercentsWithinTheRangeAndKeepsTheDialogOpenOtherwise)
{
    struct Case {
        bool withSize;
        int edit;
        const char* typed;
        const char* message; // null: taken
        double stored;       // the fraction the field holds afterwards
    } cases[] = {
        {false, IDC_POSITION_X, "100", nullptr, 1.0},
        {false, IDC_POSITION_Y, "0", nullptr, 0.0},
        {false, IDC_POSITION_X, "100.5", "Please enter a number between 0 and 100.", 0.5},
        {true, IDC_POSITION_WIDTH, "100.5", "Please enter a number between 0 and 100.", 0.5},
        {true, IDC_POSITION_HEIGHT, "-1", "Please enter a number between 0 and 100.", 0.5},
        {true, IDC_POSITION_Y, "high", "Please enter a number.", 0.5},
        {true, IDC_POSITION_HEIGHT, "12.5", nullptr, 0.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.edit));
        double x = 0.2, y = 0.4, width = 0.3, height = 0.25;
        std::vector<std::string> shown;
        bool sizeEnabled = false, openAfterRefusal = false;
        program.WhenWindowAppears("Position", [&](HWND dialog) {
            for (int id : {IDC_POSITION_X, IDC_POSITION_Y, IDC_POSITION_WIDTH, IDC_POSITION_HEIGHT})
                shown.push_back(ItemText(dialog, id));
            sizeEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_POSITION_WIDTH)) &&
                          ::IsWindowEnabled(::GetDlgItem(dialog, IDC_POSITION_HEIGHT));
            ::SetDlgItemText(dialog, c.edit, c.typed);
            ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
            if (!c.message)
                return;
            openAfterRefusal = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
            ::SetDlgItemText(dialog, c.edit, "50");
            ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        if (c.message)
            program.AnswerMessageBox(c.message, IDOK);
        const size_t boxes = program.MessageBoxesShown().size();
        BOOL taken = FALSE;
        if (c.withSize) {
            taken = EditPositionAndSize(x, y, width, height, frame);
        } else {
            TextItem title(x, y);
            taken = EditTextItemPosition(title, frame);
            x = title.x;
            y = title.y;
        }
        EXPECT_TRUE(taken);
        EXPECT_EQ(sizeEnabled, c.withSize);
        const std::vector<std::string> percents = c.withSize
                                                      ? std::vector<std::string>{"20", "40", "30", "25"}
                                                      : std::vector<std::string>{"20", "40", "", ""};
        EXPECT_EQ(shown, percents);
        EXPECT_EQ(program.MessageBoxesShown().size(), boxes + (c.message ? 1 : 0));
        EXPECT_EQ(openAfterRefusal, c.message != nullptr);
        const double after = c.edit == IDC_POSITION_X       ? x
                             : c.edit == IDC_POSITION_Y     ? y
                             : c.edit == IDC_POSITION_WIDTH ? width
                                                            : height;
        EXPECT_DOUBLE_EQ(after, c.stored);
    }

    // Cancel changes nothing.
    double x = 0.2, y = 0.4, width = 0.3, height = 0.25;
    program.WhenWindowAppears("Position", [](HWND dialog) {
        ::SetDlgItemText(dialog, IDC_POSITION_X, "70");
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(EditPositionAndSize(x, y, width, height, frame));
    EXPECT_DOUBLE_EQ(x, 0.2);
}

// The three choices are read from the word (Midpoint before Right, Baseline
// before Top, -90 before +90) and the word is rebuilt from them alone.
TEST_F(FormatTitles, AlignmentReadsTheChoicesAndRebuildsTheWordFromThem)
{
    struct Case {
        int16_t alignment;
        std::vector<int> checked; // horizontal, vertical, orientation
        std::vector<int> clicked;
        int16_t stored;
    } cases[] = {
        {6, {IDC_ALIGN_MIDPOINT, IDC_ALIGN_BOTTOM, IDC_ALIGN_NORMAL}, {}, 2},
        {274, {IDC_ALIGN_MIDPOINT, IDC_ALIGN_TOP, IDC_ALIGN_NORMAL}, {}, 18},
        {4 | 8 | 16 | 32 | 64, {IDC_ALIGN_RIGHT, IDC_ALIGN_BASELINE, IDC_ALIGN_MINUS90}, {}, 4 | 8 | 64},
        {0,
         {IDC_ALIGN_LEFT, IDC_ALIGN_BOTTOM, IDC_ALIGN_NORMAL},
         {IDC_ALIGN_RIGHT, IDC_ALIGN_PLUS90},
         4 | 32},
        {274, {IDC_ALIGN_MIDPOINT, IDC_ALIGN_TOP, IDC_ALIGN_NORMAL}, {IDC_ALIGN_LEFT, IDC_ALIGN_BASELINE}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        TextItem title(0.5, 0.98);
        title.font.alignment = c.alignment;
        std::vector<int> checked;
        program.WhenWindowAppears("Alignment", [&](HWND dialog) {
            for (int id = IDC_ALIGN_LEFT; id <= IDC_ALIGN_PLUS90; ++id)
                if (::IsDlgButtonChecked(dialog, id))
                    checked.push_back(id);
            for (int id : c.clicked) {
                RECT place{};
                ::GetWindowRect(::GetDlgItem(dialog, id), &place);
                program.Click(place.left + 6, (place.top + place.bottom) / 2);
            }
            program.WhenIdle([dialog] { ::SendMessage(dialog, WM_COMMAND, IDOK, 0); });
        });
        EXPECT_TRUE(EditTextItemAlignment(title, frame));
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(title.font.alignment, c.stored);
    }
}

// The font dialog opens on the record's face, size and colour; OK stores
// the choice with the family and pitch of the face chosen; Cancel keeps all.
TEST_F(FormatTitles, TheFontDialogEditsAFontRecord)
{
    FontRecord font;
    MakeFontRecord(font, "", 120, 274, 2, 0, 0, 3, 12);
    std::vector<std::string> shown;
    program.WhenWindowAppears("Font", [&](HWND dialog) {
        const LRESULT colour = ::SendDlgItemMessage(dialog, cmb4, CB_GETCURSEL, 0, 0);
        char name[40] = "";
        ::SendDlgItemMessage(dialog, cmb4, CB_GETLBTEXT, WPARAM(colour), reinterpret_cast<LPARAM>(name));
        shown = {ItemText(dialog, cmb1), ItemText(dialog, cmb3), name};
        ::SendDlgItemMessage(dialog, cmb1, CB_SELECTSTRING, WPARAM(-1),
                             reinterpret_cast<LPARAM>("Courier New"));
        ::SendDlgItemMessage(dialog, cmb2, CB_SELECTSTRING, WPARAM(-1),
                             reinterpret_cast<LPARAM>("Bold Italic"));
        ::SetDlgItemText(dialog, cmb3, "14");
        ::CheckDlgButton(dialog, chx2, 1);
        ::SendDlgItemMessage(dialog, cmb4, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("Blue"));
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(ChooseFontRecord(font));
    EXPECT_EQ(shown, (std::vector<std::string>{"Arial", "12", "Red"}));
    EXPECT_STREQ(font.faceName, "Courier New");
    EXPECT_EQ(font.family, 3);
    EXPECT_EQ(font.pitch, 128);
    EXPECT_EQ(font.style, 16 | 32 | 64);
    EXPECT_EQ(font.size, 140);
    EXPECT_EQ(font.color, 9);
    EXPECT_EQ(font.alignment, 274);

    const FontRecord before = font;
    program.WhenWindowAppears("Font", [](HWND dialog) {
        ::SendDlgItemMessage(dialog, cmb1, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("Arial"));
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(ChooseFontRecord(font));
    EXPECT_EQ(font, before);
}

// Format Page edits the page's two titles (no third row); each change is in
// the report at once; clearing a title disables its buttons at once; the
// Position dialog of a title has no size; opening changes nothing.
TEST_F(FormatTitles, FormatPageEditsThePagesTwoTitles)
{
    CTitlesPage& titles = Open(&CFormatPageSheet::m_titlesPage);
    EXPECT_FALSE(document->IsModified());
    for (int id :
         {IDC_TITLE3_LABEL, IDC_TITLE3_TEXT, IDC_TITLE3_FONT, IDC_TITLE3_POSITION, IDC_TITLE3_ALIGNMENT})
        EXPECT_FALSE(Visible(titles, id)) << id;
    CString shown;
    titles.GetDlgItem(IDC_TITLE1_TEXT)->GetWindowText(shown);
    EXPECT_STREQ(shown, "Monthly Loads");

    Type(titles, IDC_TITLE1_TEXT, "");
    EXPECT_STREQ(Page().m_title1.text, "");
    EXPECT_TRUE(document->IsModified());
    for (int id : {IDC_TITLE1_FONT, IDC_TITLE1_POSITION, IDC_TITLE1_ALIGNMENT})
        EXPECT_FALSE(Enabled(titles, id)) << id;
    EXPECT_TRUE(Enabled(titles, IDC_TITLE2_POSITION));

    Type(titles, IDC_TITLE1_TEXT, "Annual Loads");
    EXPECT_STREQ(Page().m_title1.text, "Annual Loads");
    bool sizeEnabled = true;
    program.WhenWindowAppears("Position", [&](HWND dialog) {
        sizeEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_POSITION_WIDTH));
        ::SetDlgItemText(dialog, IDC_POSITION_X, "25");
        ::SetDlgItemText(dialog, IDC_POSITION_Y, "90");
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    Click(titles, IDC_TITLE1_POSITION);
    EXPECT_FALSE(sizeEnabled);
    EXPECT_DOUBLE_EQ(Page().m_title1.x, 0.25);
    EXPECT_DOUBLE_EQ(Page().m_title1.y, 0.9);

    document->SetModifiedFlag(FALSE);
    program.WhenWindowAppears("Font", [](HWND dialog) {
        ::SendDlgItemMessage(dialog, cmb1, CB_SELECTSTRING, WPARAM(-1),
                             reinterpret_cast<LPARAM>("Times New Roman"));
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    Click(titles, IDC_TITLE1_FONT);
    EXPECT_STREQ(Page().m_title1.font.faceName, "Times New Roman");
    EXPECT_EQ(Page().m_title1.font.family, 1);
    EXPECT_TRUE(document->IsModified());

    // Cancel keeps what the page wrote; it stays enabled while the pages change.
    EXPECT_TRUE(program.State(::GetDlgItem(sheet->m_hWnd, IDCANCEL)).enabled);
    EXPECT_TRUE(program.State(::GetDlgItem(sheet->m_hWnd, IDOK)).enabled);
    sheet->SendMessage(WM_COMMAND, IDCANCEL);
    program.PumpUntilIdle();
    EXPECT_STREQ(Page().m_title1.text, "Annual Loads");
}

// In object mode the titles are the chosen object's; a table's top-left
// label is Title 3, whose Position and Alignment stay disabled even after
// its text is typed.
TEST_F(FormatTitles, ObjectTitlesFollowTheNameRowAndATableHasATopLeftLabel)
{
    CTitlesPage& tableTitles = Open(&CFormatTablesSheet::m_titlesPage);
    EXPECT_EQ(tableTitles.m_titles[0], &Table().m_title1);
    EXPECT_EQ(tableTitles.m_titles[2], &Table().m_topLeftLabel);
    for (int id : {IDC_TITLE3_LABEL, IDC_TITLE3_TEXT, IDC_TITLE3_FONT})
        EXPECT_TRUE(Visible(tableTitles, id)) << id;
    CString label;
    tableTitles.GetDlgItem(IDC_TITLE3_LABEL)->GetWindowText(label);
    EXPECT_STREQ(label, "Title &3:");
    Type(tableTitles, IDC_TITLE3_TEXT, "Zone");
    EXPECT_STREQ(Table().m_topLeftLabel.text, "Zone");
    EXPECT_TRUE(Enabled(tableTitles, IDC_TITLE3_FONT));
    EXPECT_FALSE(Enabled(tableTitles, IDC_TITLE3_POSITION));
    EXPECT_FALSE(Enabled(tableTitles, IDC_TITLE3_ALIGNMENT));
    // An object title not placed yet keeps its text's buttons.
    EXPECT_TRUE(Enabled(tableTitles, IDC_TITLE1_ALIGNMENT));
    EXPECT_FALSE(Enabled(tableTitles, IDC_TITLE2_FONT));

    CTitlesPage& graphTitles = Open(&CFormatGraphsSheet::m_titlesPage);
    EXPECT_EQ(graphTitles.m_titles[0], &Graph(0).m_title1);
    EXPECT_EQ(graphTitles.m_titles[2], nullptr);
    EXPECT_FALSE(Visible(graphTitles, IDC_TITLE3_TEXT));
    ChooseObject(1); // "Loads"
    EXPECT_EQ(graphTitles.m_titles[0], &Graph(2).m_title1);
    CString shown;
    graphTitles.GetDlgItem(IDC_TITLE1_TEXT)->GetWindowText(shown);
    EXPECT_STREQ(shown, "");
    Type(graphTitles, IDC_TITLE1_TEXT, "Second");
    EXPECT_STREQ(Graph(2).m_title1.text, "Second");
    EXPECT_STREQ(Graph(0).m_title1.text, "Graph Title");

    // A page without graphs: no titles, nothing enabled, nothing changed.
    document->SetModifiedFlag(FALSE);
    CTitlesPage& none = Open(&CFormatGraphsSheet::m_titlesPage, 1);
    EXPECT_EQ(none.m_titles[0], nullptr);
    EXPECT_FALSE(Enabled(none, IDC_TITLE1_TEXT));
    EXPECT_FALSE(Enabled(none, IDC_TITLE1_FONT));
    EXPECT_FALSE(document->IsModified());
}

// What a person can type or paste into a graph's two titles on the Titles
// page: each edit shows what the report keeps at once (a pasted tab or
// other control character as a blank, a double quote as an apostrophe,
// characters above 127 as they are, no more than the file keeps), the graph
// takes it, and the report saved and opened again holds it.
TEST_F(FormatTitles, WhatIsTypedOrPastedIntoATitleIsWhatTheReportOpensWith)
{
    harness::TemporaryDirectory scratch;
    program.Drives().Map('T', scratch.Path());
    const std::vector<typedtexts::Entry> entries =
        typedtexts::Entries(lumira::CTextRecordFile::QuotedTextLimit);
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.what);
        CTitlesPage& titles = Open(&CFormatGraphsSheet::m_titlesPage);
        std::vector<std::string> shown;
        for (int id : {IDC_TITLE1_TEXT, IDC_TITLE2_TEXT})
            shown.push_back(typedtexts::EnterInto(program, titles.GetDlgItem(id)->m_hWnd, entry));
        const std::vector<std::string> expected(2, entry.kept);
        EXPECT_EQ(shown, expected) << "what the edits show";
        EXPECT_EQ(std::string(Graph(0).m_title1.text), entry.kept);
        EXPECT_EQ(std::string(Graph(0).m_title2.text), entry.kept);
        sheet.reset();
        harness::MessageBoxRecorder boxes;
        ASSERT_TRUE(document->OnSaveDocument("T:\\TITLES.RPT")) << boxes.Texts();
        CLumiraDoc opened;
        opened.m_bAutoDelete = FALSE;
        ASSERT_TRUE(opened.OnOpenDocument("T:\\TITLES.RPT")) << boxes.Texts();
        ASSERT_EQ(opened.m_pages.GetSize(), 2);
        const auto* graph = dynamic_cast<const CLumiraGraph*>(opened.m_pages[0]->m_objects[0]);
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(std::string(graph->m_title1.text), entry.kept);
        EXPECT_EQ(std::string(graph->m_title2.text), entry.kept);
    }
}

// The Legend page: the style word is rebuilt from the five boxes; Draw
// Legend off disables every other control; a label cell left changes that
// label at once; the page's legend in page mode, the chosen graph's in
// object mode, none on a page without graphs.
TEST_F(FormatTitles, TheLegendPageEditsTheLegendOfThePageOrOfTheGraph)
{
    CLegendPage* opened = &Open(&CFormatPageSheet::m_legendPage);
    EXPECT_EQ(opened->m_pLegend, &Page().m_legend);
    EXPECT_FALSE(document->IsModified());
    EXPECT_STREQ(opened->m_grid.CellText(1, 2), "Lights");

    struct Case {
        int16_t before;
        int clicked;
        int16_t after;
    } cases[] = {
        {0, IDC_LEGEND_SYMBOLS, 16},
        {0, IDC_LEGEND_LINE_PATTERNS, 8},
        {1 | 2 | 4 | 32 | 256, IDC_LEGEND_COLORED_TEXT, 1 | 4},
        {31, IDC_LEGEND_BORDER, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        Page().m_legend.flags = c.before;
        CLegendPage& shown = Open(&CFormatPageSheet::m_legendPage);
        Click(shown, c.clicked);
        EXPECT_EQ(Page().m_legend.flags, c.after);
    }

    CLegendPage& legend = Open(&CFormatPageSheet::m_legendPage);
    Type(legend, IDC_LEGEND_ROWS, "2");
    EXPECT_EQ(Page().m_legend.rows, 2);
    // Emptied to type anew: nothing yet; a text that is no number is
    // refused with the class library's message and keeps the sheet on the
    // page when OK is pressed.
    Type(legend, IDC_LEGEND_ROWS, "");
    EXPECT_EQ(Page().m_legend.rows, 2);
    EXPECT_TRUE(program.MessageBoxesShown().empty());
    program.AnswerMessageBox("Please enter an integer.", IDOK);
    sheet->SendMessage(WM_COMMAND, IDOK);
    program.PumpUntilIdle();
    EXPECT_EQ(program.MessageBoxesShown().size(), 1u);
    ASSERT_TRUE(::IsWindow(sheet->m_hWnd));
    EXPECT_EQ(sheet->GetActivePage(), &legend);
    EXPECT_EQ(Page().m_legend.rows, 2);
    Type(legend, IDC_LEGEND_ROWS, "3");
    EXPECT_EQ(Page().m_legend.rows, 3);

    document->SetModifiedFlag(FALSE);
    legend.m_grid.SetText(1, 2, "Lighting");
    spread::EditEnded ended{1, 2, 1};
    legend.SendMessage(spread::EditEndedMessage, IDC_LEGEND_LABELS, reinterpret_cast<LPARAM>(&ended));
    EXPECT_STREQ(Page().m_legend.labels[1], "Lighting");
    EXPECT_TRUE(document->IsModified());

    Click(legend, IDC_LEGEND_DRAW);
    EXPECT_EQ(Page().m_legend.visible, 0);
    EXPECT_TRUE(Enabled(legend, IDC_LEGEND_DRAW));
    for (int id :
         {IDC_LEGEND_BORDER, IDC_LEGEND_COLORED_TEXT, IDC_LEGEND_BACKGROUND, IDC_LEGEND_LINE_PATTERNS,
          IDC_LEGEND_SYMBOLS, IDC_LEGEND_ROWS, IDC_LEGEND_FONT, IDC_LEGEND_POSITION, IDC_LEGEND_LABELS})
        EXPECT_FALSE(Enabled(legend, id)) << id;

    // The legend has a size in the Position dialog.
    Click(legend, IDC_LEGEND_DRAW);
    program.WhenWindowAppears("Position", [](HWND dialog) {
        ::SetDlgItemText(dialog, IDC_POSITION_WIDTH, "40");
        ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    Click(legend, IDC_LEGEND_POSITION);
    EXPECT_DOUBLE_EQ(Page().m_legend.width, 0.4);

    CLegendPage& graphLegend = Open(&CFormatGraphsSheet::m_legendPage);
    EXPECT_EQ(graphLegend.m_pLegend, &Graph(0).m_legend);
    EXPECT_STREQ(graphLegend.m_grid.CellText(1, 1), "One");
    ChooseObject(1);
    EXPECT_EQ(graphLegend.m_pLegend, &Graph(2).m_legend);

    document->SetModifiedFlag(FALSE);
    CLegendPage& none = Open(&CFormatGraphsSheet::m_legendPage, 1);
    EXPECT_EQ(none.m_pLegend, nullptr);
    for (int id : {IDC_LEGEND_DRAW, IDC_LEGEND_SYMBOLS, IDC_LEGEND_LABELS})
        EXPECT_FALSE(Enabled(none, id)) << id;
    none.SendMessage(WM_COMMAND, IDC_LEGEND_POSITION);
    EXPECT_FALSE(document->IsModified());
}

// Topic Help from the pop-up of a right click on a page's edit or check
// box opens the page's topic; the dialogs have theirs.
TEST_F(FormatTitles, ThePagesAndDialogsHaveTheirTopics)
{
    const size_t before = help::Requests().size();
    auto rightClick = [this](CWnd& page, int id) {
        RECT place{};
        ::GetWindowRect(page.GetDlgItem(id)->m_hWnd, &place);
        program.ChooseMenuItem("Topic Help");
        program.Click(place.left + 5, (place.top + place.bottom) / 2, VK_RBUTTON);
        program.PumpUntilIdle();
    };
    rightClick(Open(&CFormatPageSheet::m_titlesPage), IDC_TITLE2_TEXT);
    rightClick(Open(&CFormatPageSheet::m_legendPage), IDC_LEGEND_SYMBOLS);
    program.WhenWindowAppears("Position", [](HWND dialog) {
        ::SendMessage(dialog, WM_COMMAND, ID_TOPIC_HELP, 0);
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    TextItem item(0.5, 0.5);
    EditTextItemPosition(item, frame);
    program.WhenWindowAppears("Alignment", [](HWND dialog) {
        ::SendMessage(dialog, WM_COMMAND, ID_TOPIC_HELP, 0);
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EditTextItemAlignment(item, frame);
    const std::vector<help::Request> requests = help::Requests();
    ASSERT_EQ(requests.size(), before + 4);
    std::vector<DWORD> contexts;
    for (size_t i = before; i < requests.size(); ++i)
        contexts.push_back(requests[i].context);
    EXPECT_EQ(contexts, (std::vector<DWORD>{113, 114, 105, 106}));
}

class FormatPageCommand : public SampleReportHost {};

// The report view's Format Page: a sheet that does not end with OK gives
// the page its title texts back (other changes stay); OK keeps the new
// texts as the page's saved titles. A title left as it was keeps its saved
// text, which on a repeated page is the text without the component's name.
TEST_F(FormatPageCommand, TheTitleTextsComeBackUnlessTheSheetEndsWithOk)
{
    CReportView* view = View("Monthly Loads");
    ASSERT_NE(view, nullptr);
    CLumiraPage& page = *view->GetDocument()->m_pages[0];
    const CString title1 = page.m_title1.text, title2 = page.m_title2.text;
    ASSERT_FALSE(title1.IsEmpty());
    // As a repeated page has it: the name put into the shown title only.
    page.m_title2Template = "<name> loads";
    struct Case {
        int ending;
        const char* typed2; // null: Title 2 left as it is
        const char* title1;
        const char* template1;
        const char* title2;
        const char* template2;
    } cases[] = {
        {IDCANCEL, "Typed", title1, title1, title2, "<name> loads"},
        {IDOK, nullptr, "Loads by Month", "Loads by Month", title2, "<name> loads"},
        {IDOK, "", "Loads by Month", "Loads by Month", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        program.WhenWindowAppears("Format Page", [&](HWND window) {
            auto* sheet = dynamic_cast<CFormatPageSheet*>(CWnd::FromHandlePermanent(window));
            ASSERT_NE(sheet, nullptr);
            sheet->m_titlesPage.GetDlgItem(IDC_TITLE1_TEXT)->SetWindowText("Loads by Month");
            if (c.typed2)
                sheet->m_titlesPage.GetDlgItem(IDC_TITLE2_TEXT)->SetWindowText(c.typed2);
            EXPECT_STREQ(page.m_title1.text, "Loads by Month");
            page.m_title1.x = 0.4;
            sheet->PostMessage(WM_COMMAND, c.ending);
        });
        view->pageDrawn = 1;
        frame->SendMessage(WM_COMMAND, ID_FORMAT_PAGE);
        EXPECT_EQ(view->pageDrawn, 0);
        program.PumpUntilIdle();
        EXPECT_STREQ(page.m_title1.text, c.title1);
        EXPECT_STREQ(page.m_title1Template, c.template1);
        EXPECT_STREQ(page.m_title2.text, c.title2);
        EXPECT_STREQ(page.m_title2Template, c.template2);
        EXPECT_DOUBLE_EQ(page.m_title1.x, 0.4);
    }
    EXPECT_TRUE(view->GetDocument()->IsModified());
    program.AnswerMessageBox("Save Changes", IDNO);
}

} // namespace
