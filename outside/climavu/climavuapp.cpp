#include "climavuapp.h"

#include "climavuids.h"
#include "epw.h"

#include "win/commdlg.h"
#include "win/filesystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace climavu {

namespace {

// The list's columns, in dialog units from its left edge: file, type,
// location, latitude, longitude, time zone, year.
constexpr int ListTabStops[] = {60, 96, 192, 240, 290, 320};
constexpr int ListTabStopCount = static_cast<int>(std::size(ListTabStops));
constexpr const char* ListHeadings = "File\tType\tLocation\tLatitude\tLongitude\tZone\tYear";
constexpr int ListRows = 10;
constexpr int Margin = 8;
constexpr int ListTextMargin = 2; // where a list box starts its items' text

const char* FileNameOf(const std::string& path)
{
    std::size_t slash = path.rfind('\\');
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

std::string Degrees(float value, char positive, char negative)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %c", std::abs(value), value < 0 ? negative : positive);
    return text;
}

std::string ListLine(const InstalledWeatherFile& file)
{
    std::string line = std::string(FileNameOf(file.path)) + "\t" + file.type + "\t";
    if (!file.problem.empty())
        return line + "(cannot be read)";
    const resultsformat::WeatherHeader& header = file.header;
    line += header.location + "\t" + Degrees(header.latitude, 'N', 'S') + "\t" +
            Degrees(header.longitude, 'W', 'E') + "\t" + std::to_string(header.timeZone) + "\t";
    return line + (header.year == 0 ? std::string("typical") : std::to_string(header.year));
}

// The list's tab stops in pixels, as the list box turns its dialog units.
std::vector<int> TabStopPixels()
{
    int unit = LOWORD(GetDialogBaseUnits());
    std::vector<int> stops;
    for (int stop : ListTabStops)
        stops.push_back(stop * unit / 4);
    return stops;
}

bool SamePath(const std::string& a, const std::string& b)
{
    return lstrcmpi(a.c_str(), b.c_str()) == 0;
}

// A DOS file name of one to eight letters, digits, '_' or '-'.
bool IsFileStem(const std::string& name)
{
    return !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

std::string UpperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return text;
}

// The file stem an EPW file's name suggests: its letters and digits, upper
// case, at most eight.
std::string SuggestedStem(const std::string& source)
{
    std::string name = FileNameOf(source);
    name = name.substr(0, name.find('.'));
    std::string stem;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) && stem.size() < 8)
            stem += c;
    return UpperCase(stem);
}

// An Open or Save As dialog's record: a path that must exist, no read-only
// box.
OPENFILENAME FileDialogRecord(HWND owner, const char* filter, char* file, DWORD size, const char* title)
{
    OPENFILENAME record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = owner;
    record.lpstrFilter = filter;
    record.nFilterIndex = 1;
    record.lpstrFile = file;
    record.nMaxFile = size;
    record.lpstrTitle = title;
    record.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return record;
}

bool Exists(const std::string& path)
{
    dosfs::FileStatus status;
    return dosfs::Stat(path, status) == 0;
}

} // namespace

std::string VeloraIniPath()
{
    char module[_MAX_PATH] = "";
    GetModuleFileName(AfxGetInstanceHandle(), module, sizeof module);
    std::string path = module;
    return path.substr(0, path.rfind('\\') + 1) + "VELORA.INI";
}

// The view

IMPLEMENT_DYNCREATE(CWeatherView, CView)

BEGIN_MESSAGE_MAP(CWeatherView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_LBN_SELCHANGE(IDC_WEATHER_LIST, OnSelectionChanged)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
END_MESSAGE_MAP()

int CWeatherView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS |
                  LBS_NOINTEGRALHEIGHT;
    if (!m_list.Create(style, CRect(0, 0, 0, 0), this, IDC_WEATHER_LIST))
        return -1;
    m_list.SendMessage(LB_SETTABSTOPS, ListTabStopCount, reinterpret_cast<LPARAM>(ListTabStops));
    Refresh();
    return 0;
}

CRect CWeatherView::ListRectangle() const
{
    CRect client;
    GetClientRect(&client);
    int line = HIWORD(GetDialogBaseUnits());
    int top = line + Margin / 2;
    return CRect(Margin, top, std::max<int>(Margin, client.right - Margin), top + ListRows * line + 2);
}

void CWeatherView::OnSize(UINT, int, int)
{
    m_list.MoveWindow(ListRectangle());
}

void CWeatherView::OnSetFocus(CWnd*)
{
    // The keys choose in the list.
    m_list.SetFocus();
}

void CWeatherView::Refresh()
{
    std::string chosen = m_report ? m_report->path : std::string();
    m_files = ListInstalledWeather(VeloraIniPath());
    m_list.ResetContent();
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        int item = m_list.AddString(ListLine(m_files[i]).c_str());
        m_list.SetItemData(item, static_cast<DWORD>(i));
    }
    if (chosen.empty() || !Choose(chosen)) {
        m_report.reset();
        m_problem.clear();
        Invalidate();
    }
}

bool CWeatherView::Choose(const std::string& path)
{
    for (int item = 0; item < m_list.GetCount(); ++item) {
        if (SamePath(m_files[m_list.GetItemData(item)].path, path)) {
            m_list.SetCurSel(item);
            ShowChosen();
            return true;
        }
    }
    return false;
}

void CWeatherView::OnSelectionChanged()
{
    ShowChosen();
}

void CWeatherView::ShowChosen()
{
    m_report.reset();
    m_problem.clear();
    int item = m_list.GetCurSel();
    if (item >= 0) {
        const InstalledWeatherFile& file = m_files[m_list.GetItemData(item)];
        m_problem = file.problem;
        if (m_problem.empty()) {
            // The list read the headers only: damage in the hours shows here.
            try {
                m_report = MakeReport(file.path, ReadInstalledWeather(file.path));
            } catch (const resultsformat::FormatError& error) {
                m_problem = error.what();
            }
        }
        std::string title = std::string(ProgramTitle) + " - " + FileNameOf(file.path);
        if (CFrameWnd* frame = GetParentFrame())
            frame->SetWindowText(title.c_str());
    }
    Invalidate();
}

BOOL CWeatherView::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!m_report)
        return FALSE;
    pInfo->SetMaxPage(1);
    return DoPreparePrinting(pInfo);
}

void CWeatherView::OnPrint(CDC* pDC, CPrintInfo*)
{
    DrawReportPage(*pDC, *m_report);
}

void CWeatherView::OnDraw(CDC* pDC)
{
    CDC& dc = *pDC;
    CRect client;
    GetClientRect(&client);
    CRect list = ListRectangle();
    std::vector<int> stops = TabStopPixels();
    int origin = list.left + 1 + ListTextMargin;
    dc.SetBkMode(TRANSPARENT);
    dc.TabbedTextOut(origin, Margin / 4, ListHeadings, static_cast<int>(std::strlen(ListHeadings)),
                     static_cast<int>(stops.size()), stops.data(), origin);

    int line = HIWORD(GetDialogBaseUnits());
    int top = list.bottom + Margin;
    if (!m_report) {
        std::string note = !m_problem.empty()
                               ? m_problem
                               : "Choose a weather file to see its months and its daily temperatures.";
        dc.TextOut(Margin, top, note.c_str(), static_cast<int>(note.size()));
        return;
    }
    const WeatherReport& report = *m_report;
    std::string title = report.path + "   " + report.header.location + ", " + DescribeSite(report.header);
    dc.TextOut(Margin, top, title.c_str(), static_cast<int>(title.size()));
    top += line + Margin;
    CSize table = MonthlyTableSize(dc);
    DrawMonthlyTable(dc, CPoint(Margin, top), report);
    CRect plot(Margin + table.cx + 3 * Margin, top, client.right - Margin, top + table.cy);
    DrawDailyPlot(dc, plot, report);
}

// The import dialog

CImportDialog::CImportDialog(const std::string& source, CWnd* pParent)
    : CDialog(IDD_IMPORT, pParent), m_source(source), m_directories(WeatherDirectories(VeloraIniPath())),
      m_extension(WeatherExtension(VeloraIniPath()))
{
}

BOOL CImportDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_IMPORT_SOURCE, m_source.c_str());
    for (const WeatherDirectory& directory : m_directories)
        SendDlgItemMessage(IDC_IMPORT_DIRECTORIES, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(directory.path.c_str()));
    // The first weather type's directory, where VELORA's lists look first.
    SendDlgItemMessage(IDC_IMPORT_DIRECTORIES, LB_SETCURSEL, m_directories.size() > 1 ? 1 : 0, 0);
    SetDlgItemText(IDC_IMPORT_NAME, SuggestedStem(m_source).c_str());
    SendDlgItemMessage(IDC_IMPORT_NAME, EM_LIMITTEXT, 8, 0);
    SetDlgItemText(IDC_IMPORT_EXTENSION, m_extension.c_str());
    return TRUE;
}

void CImportDialog::OnOK()
{
    int chosen = static_cast<int>(SendDlgItemMessage(IDC_IMPORT_DIRECTORIES, LB_GETCURSEL, 0, 0));
    if (chosen < 0 || chosen >= static_cast<int>(m_directories.size())) {
        AfxMessageBox("Choose the weather directory to import into.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    char name[16] = "";
    ::GetDlgItemText(m_hWnd, IDC_IMPORT_NAME, name, sizeof name);
    if (!IsFileStem(name)) {
        AfxMessageBox("A file name has one to eight letters, digits, _ or -.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_directory = m_directories[chosen].path;
    m_target = m_directory + UpperCase(name) + UpperCase(m_extension);
    if (Exists(m_target)) {
        std::string question = m_target + " already exists.\nReplace it?";
        if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    EndDialog(IDOK);
}

// The frame

BEGIN_MESSAGE_MAP(CWeatherFrame, CFrameWnd)
ON_COMMAND(ID_FILE_IMPORT, OnImport)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdatePrint)
ON_COMMAND(ID_FILE_EXIT, OnExit)
END_MESSAGE_MAP()

void CWeatherFrame::OnImport()
{
    char source[_MAX_PATH] = "";
    OPENFILENAME open = FileDialogRecord(m_hWnd, "EPW Weather Files (*.epw)\0*.epw\0All Files (*.*)\0*.*\0",
                                         source, sizeof source, "Import EPW File");
    open.Flags |= OFN_FILEMUSTEXIST;
    if (!GetOpenFileName(&open))
        return;

    CImportDialog dialog(source, this);
    if (dialog.DoModal() != IDOK)
        return;
    BeginWaitCursor();
    std::string failure;
    try {
        if (!Exists(dialog.m_directory))
            dosfs::MakeDirectory(dialog.m_directory.substr(0, dialog.m_directory.size() - 1));
        ImportEpwFile(source, dialog.m_target);
    } catch (const ImportError& error) {
        failure = error.what();
    }
    EndWaitCursor();
    if (!failure.empty()) {
        std::string text = "The file was not imported.\n" + failure;
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONSTOP);
        return;
    }
    View()->Refresh();
    View()->Choose(dialog.m_target);
}

void CWeatherFrame::OnUpdatePrint(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(View() && View()->Report().has_value());
}

void CWeatherFrame::OnExit()
{
    SendMessage(WM_CLOSE);
}

void DrawReportPage(CDC& printer, const WeatherReport& report)
{
    const int dpi = printer.GetDeviceCaps(LOGPIXELSY);
    const int margin = dpi * 3 / 4;
    const int width = printer.GetDeviceCaps(HORZRES);
    CFont heading, body;
    heading.CreateFont(-14 * dpi / 72, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    body.CreateFont(-10 * dpi / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    printer.SetBkMode(TRANSPARENT);
    CFont* oldFont = printer.SelectObject(&heading);
    std::string title = report.header.location.empty() ? FileNameOf(report.path) : report.header.location;
    printer.TextOut(margin, margin, title.c_str(), static_cast<int>(title.size()));
    int y = margin + 14 * dpi / 72 * 2;
    printer.SelectObject(&body);
    int line = 10 * dpi / 72 * 3 / 2;
    std::string site = DescribeSite(report.header);
    printer.TextOut(margin, y, report.path.c_str(), static_cast<int>(report.path.size()));
    printer.TextOut(margin, y + line, site.c_str(), static_cast<int>(site.size()));
    y += 3 * line;
    DrawMonthlyTable(printer, CPoint(margin, y), report);
    y += MonthlyTableSize(printer).cy + dpi / 2;
    DrawDailyPlot(printer, CRect(margin, y, width - margin, y + dpi * 7 / 2), report);
    printer.SelectObject(oldFont);
}

// The program

BOOL CClimavuApp::MakeMainFrame()
{
    auto* frame = new CWeatherFrame;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CWeatherView);
    if (!frame->Create(nullptr, ProgramTitle, WS_OVERLAPPEDWINDOW, CRect(24, 24, 24 + 900, 24 + 548), nullptr,
                       MAKEINTRESOURCE(IDM_CLIMAVU), 0, &context))
        return FALSE;
    m_pMainWnd = frame;
    return TRUE;
}

BOOL CClimavuApp::InitInstance()
{
    if (!MakeMainFrame())
        return FALSE;
    m_pMainWnd->ShowWindow(m_nCmdShow);
    // A weather file named on the command line is chosen at once.
    std::string path = m_lpCmdLine ? m_lpCmdLine : "";
    path.erase(0, path.find_first_not_of(' '));
    path.erase(path.find_last_not_of(' ') + 1);
    if (!path.empty())
        static_cast<CWeatherFrame*>(m_pMainWnd)->View()->Choose(dosfs::FullPath(path));
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

} // namespace climavu
