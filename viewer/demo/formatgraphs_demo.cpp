// Format Graphs in the real window on a shipped report over the sample's
// run, at its Data Series page: the sample is simulated first when its
// results or key file are missing, its run and weather file are chosen,
// View Report opens the report named on the command line ("Monthly Loads"
// when none is) and Format Graphs opens on its first page.
//
// A first word chooses something else to show: "/page" Format Page on its
// Titles page, "/legend" Format Page on its Legend page, "/graphtitles"
// Format Graphs on its Titles page, "/tabletitles" Format Tables on its
// Titles page, "/position" and "/alignment" the Position and Alignment
// dialogs of the page's first title.
#include "sampledemo.h"

#include "sheets/formatsheets.h"

#include <cstring>

namespace {

enum class Shown { DataSeries, Page, Legend, GraphTitles, TableTitles, Position, Alignment };

Shown TheShown = Shown::DataSeries;

// Once the sheet is up: its page chosen, or a title's dialog opened.
void OnSheetShown(HWND, UINT, UINT id, DWORD)
{
    ::KillTimer(HWND(), id);
    auto* sheet = dynamic_cast<CFormatSheetBase*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    if (!sheet)
        return;
    CPropertyPage* page =
        sheet->CPropertySheet::GetPage(TheShown == Shown::Legend ? 1 : sheet->GetPageCount() - 1);
    if (TheShown != Shown::Position && TheShown != Shown::Alignment) {
        sheet->SetActivePage(page);
        return;
    }
    // Format Page opens on its Titles page.
    page = sheet->GetActivePage();
    const int button = TheShown == Shown::Position ? IDC_TITLE1_POSITION : IDC_TITLE1_ALIGNMENT;
    if (page && page->GetDlgItem(button))
        page->PostMessage(WM_COMMAND, button,
                          MAKELPARAM(page->GetDlgItem(button)->m_hWnd.value(), BN_CLICKED));
}

class CFormatGraphsDemo : public CSampleReportDemo {
public:
    BOOL InitInstance() override
    {
        static const struct {
            const char* word;
            Shown shown;
        } words[] = {{"/page", Shown::Page},
                     {"/legend", Shown::Legend},
                     {"/graphtitles", Shown::GraphTitles},
                     {"/tabletitles", Shown::TableTitles},
                     {"/position", Shown::Position},
                     {"/alignment", Shown::Alignment}};
        const char* line = m_lpCmdLine ? m_lpCmdLine : "";
        for (const auto& each : words) {
            const size_t length = std::strlen(each.word);
            if (std::strncmp(line, each.word, length) == 0 && (line[length] == ' ' || line[length] == '\0')) {
                TheShown = each.shown;
                line += line[length] ? length + 1 : length;
            }
        }
        m_lpCmdLine = const_cast<LPSTR>(line);
        return CSampleReportDemo::InitInstance();
    }

protected:
    void OnReportPosted() override
    {
        UINT command = ID_FORMAT_GRAPHS;
        if (TheShown == Shown::Page || TheShown == Shown::Legend || TheShown == Shown::Position ||
            TheShown == Shown::Alignment)
            command = ID_FORMAT_PAGE;
        else if (TheShown == Shown::TableTitles)
            command = ID_FORMAT_TABLES;
        m_pMainWnd->PostMessage(WM_COMMAND, command);
        if (TheShown != Shown::DataSeries && TheShown != Shown::Page)
            ::SetTimer(HWND(), 1, 300, OnSheetShown);
    }
};

CFormatGraphsDemo theApp;

} // namespace
