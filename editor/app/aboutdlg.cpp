/*
 * Paints the version block shared by the about box and the splash window, the development team
 * list, and fills the license dialog's text. DrawVersionBlock fills the window grey, draws the
 * bevel and two stretched bitmaps, then hands one set of fonts to DrawAboutTexts or
 * DrawSplashTexts according to `aboutBox`. Positions go through X and Y, so the layout scales with
 * the system font cell, whose metrics are read on first use. Each drawing entry point saves the
 * device context and restores it before returning. The about box opens the team and license
 * dialogs modally from its two buttons.
 */
#include "app/aboutdlg.h"

#include "base/drawing.h"
#include "res/aboutids.h"

#include <cstring>

namespace {

// The notices and credits: texts of this project, roles and organisations.
const char* const CopyrightNotice[2] = {"Copyright \xA9 the VELORA developers", "All rights reserved."};
const char* const VersionText = "Release 1.0 for Linux";
const char* const TrademarkNotice = "VELORA and LUMIRA are names of this suite.";
const char* const Sponsors[2] = {"Energy Research Fund", "Buildings Programme"};

// `count` must match the length of `lines`, since the drawing loop reads `lines[i]` for every i
// below it.
struct CreditBlock {
    const char* heading;
    const char* const* lines;
    int count;
};
const char* const MajorContributors[3] = {"Simulation Group", "Building Science Lab", "Software Group"};
const char* const AdditionalContributors[1] = {"Field Test Partners"};
// The order is the order drawn; a rule follows each block except the one at index 2, so the last
// block ends without one.
const CreditBlock CreditBlocks[3] = {
    {"Sponsors", Sponsors, 2},
    {"Major Contributors", MajorContributors, 3},
    {"Additional Contributors", AdditionalContributors, 1},
};

const char* const EngineOrganisations[2] = {"Simulation Group", "Building Science Lab"};
const char* const InterfaceOrganisations[2] = {"Software Group", "Interface Studio"};
const char* const DocumentationOrganisation = "Technical Writers";

struct DevTeamGroup {
    const char* organisation;
    const char* people[4];
    int count;
};
// `people` holds four slots at most; unused slots stay null and are never read, because the loop
// stops at `count`.
const DevTeamGroup DevTeam[7] = {
    {"Project Group", {"Project lead", "Software architect", "Release engineer"}, 3},
    {"Simulation Group", {"Loads engineer", "Weather data engineer"}, 2},
    {"Building Science Lab", {"Data library engineer"}, 1},
    {"Geometry Group", {"3-D view engineer"}, 1},
    {"Software Group", {"Screen designer", "Dialog engineer", "Graphics engineer", "Usability reviewer"}, 4},
    {"Results Group", {"Report page engineer", "Graph engineer"}, 2},
    {"Technical Writing Group", {"Technical writer", "Test engineer", "Help author"}, 3},
};

// Design units to pixels by the system font's cell.
int X(int n)
{
    return ScaleX(n);
}
int Y(int n)
{
    return ScaleY(n);
}

// The height is passed as a positive cell height in pixels, and a width of 0 lets the font mapper
// pick the width to suit it.
void MakeFont(CFont& font, const char* face, int weight, int height)
{
    font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

// Text standing on y: centred on x, or starting or ending there.
void Text(CDC* dc, CFont& font, UINT align, int x, int y, const char* text)
{
    // Selects the font on every call and adds TA_BOTTOM, so `y` is always the bottom of the text
    // whatever horizontal alignment is asked for.
    dc->SelectObject(&font);
    dc->SetTextAlign(align | TA_BOTTOM);
    dc->TextOut(x, y, text, static_cast<int>(std::strlen(text)));
}

void StretchBitmap(CDC* dc, UINT id, int x, int y, int width, int height)
{
    CBitmap bitmap;
    // A bitmap that fails to load draws nothing and leaves the context untouched.
    if (!bitmap.LoadBitmap(id))
        return;
    BITMAP size{};
    bitmap.GetObject(sizeof size, &size);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    // The whole bitmap is stretched to the target box, whatever its own size.
    dc->StretchBlt(x, y, width, height, &memory, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    // Put back the memory context's old bitmap before `memory` and `bitmap` are destroyed at the
    // end of scope.
    memory.SelectObject(old);
}

// The five fonts of the version block and its rule pen.
struct VersionFonts {
    // Roles: a is regular body text, b the smaller trademark line, c bold headings and
    // organisations, d the large bold splash text, e bold credit lines.
    VersionFonts()
    {
        MakeFont(a, "Arial", 550, Y(16));
        MakeFont(b, "Arial", 550, Y(14));
        MakeFont(c, "Arial Bold", 600, Y(16));
        MakeFont(d, "Arial Bold", 600, Y(22));
        MakeFont(e, "Arial Bold", 600, Y(18));
    }
    CFont a, b, c, d, e;
    CPen rule{PS_SOLID, 1, RGB(0, 0, 0)};
};

void Rule(CDC* dc, VersionFonts& fonts, int x1, int x2, int y)
{
    DrawLine(dc, &fonts.rule, x1, y, x2, y);
}

// Draws three nested lines per side: white on the left and top, grey on the bottom and right,
// giving a raised edge. For i = 0 the light line runs from (0, height-3) up to (0, 0), then across
// to (width-2, 0).
void DrawBevel(CDC* dc, int width, int height)
{
    CPen light(PS_SOLID, 1, RGB(255, 255, 255));
    CPen shadow(PS_SOLID, 1, RGB(128, 128, 128));
    dc->SelectObject(&light);
    for (int i = 0; i < 3; ++i) {
        dc->MoveTo(i, height - i - 3);
        dc->LineTo(i, i);
        dc->LineTo(width - i - 2, i);
    }
    dc->SelectObject(&shadow);
    for (int i = 0; i < 3; ++i) {
        dc->MoveTo(i + 1, height - i - 3);
        dc->LineTo(width - i - 3, height - i - 3);
        dc->LineTo(width - i - 3, i);
    }
    // The pens go before the caller restores the context: select a stock one.
    dc->SelectStockObject(BLACK_PEN);
}

void DrawAboutTexts(CDC* dc, VersionFonts& f, int width, int height, int centre, int bannerTop)
{
    // Places the "Version 1" baseline below the banner: 40 units of banner height, a gap of 2 and
    // the 16-unit font height.
    int y1 = Y(2) + Y(40) + bannerTop + Y(16);
    Text(dc, f.c, TA_CENTER, centre, y1, "Version 1");
    int y2 = y1 + Y(18), y3 = y2 + Y(18), y4 = y3 + Y(18);
    Text(dc, f.a, TA_CENTER, centre, y2, CopyrightNotice[0]);
    Text(dc, f.a, TA_CENTER, centre, y3, CopyrightNotice[1]);
    Text(dc, f.a, TA_CENTER, centre, y4, VersionText);
    int rule = y4 + Y(8);
    Rule(dc, f, centre - X(125), centre + X(125), rule);
    for (const CreditBlock& block : CreditBlocks) {
        // Each heading sits 20 units below the previous rule and each line a further 20 units;
        // e.g. Sponsors puts its heading at rule+20, its lines at rule+40 and rule+60, and the
        // next rule at rule+65.
        int y = rule + Y(20);
        Text(dc, f.a, TA_CENTER, centre, y, block.heading);
        for (int i = 0; i < block.count; ++i) {
            y += Y(20);
            Text(dc, f.e, TA_CENTER, centre, y, block.lines[i]);
        }
        if (&block != &CreditBlocks[2]) {
            rule = y + Y(5);
            Rule(dc, f, centre - X(125), centre + X(125), rule);
        }
    }

    // The credits at the bottom, placed by the character height alone.
    int yB = height - Y(10), yD = yB - Y(17), yR2 = yD - Y(21), yR1 = yR2 - Y(17), yH = yR1 - Y(17);
    // The bottom stack is built upward from height-10: documentation row, two organisation rows,
    // then the headings at yH. The rule is 20 units above the headings, with the right-aligned
    // trademark 3 units higher.
    Rule(dc, f, Y(15), width - Y(15), yH - Y(20));
    Text(dc, f.b, TA_RIGHT, width - Y(20), yH - Y(23), TrademarkNotice);
    Text(dc, f.a, TA_LEFT, Y(17), yH, "Calculation Engine:");
    // The interface column starts just left of the window's middle, and its organisations are
    // indented 10 units past that.
    Text(dc, f.a, TA_LEFT, width / 2 - Y(2), yH, "User Interface:");
    Text(dc, f.a, TA_LEFT, Y(17), yD, "Documentation:");
    Text(dc, f.c, TA_LEFT, Y(27), yR1, EngineOrganisations[0]);
    Text(dc, f.c, TA_LEFT, Y(27), yR2, EngineOrganisations[1]);
    Text(dc, f.c, TA_LEFT, width / 2 + Y(8), yR1, InterfaceOrganisations[0]);
    Text(dc, f.c, TA_LEFT, width / 2 + Y(8), yR2, InterfaceOrganisations[1]);
    Text(dc, f.c, TA_LEFT, Y(27), yB, DocumentationOrganisation);
}

void DrawSplashTexts(CDC* dc, VersionFonts& f, int width, int height, int centre, int bannerTop)
{
    int y1 = Y(5) + Y(40) + bannerTop + Y(22);
    Text(dc, f.d, TA_CENTER, centre, y1, "Version 1");
    int y2 = y1 + Y(27) + Y(48), y3 = y2 + Y(18), y4 = y3 + Y(20);
    Text(dc, f.a, TA_CENTER, centre, y2, CopyrightNotice[0]);
    Text(dc, f.a, TA_CENTER, centre, y3, CopyrightNotice[1]);
    Text(dc, f.a, TA_CENTER, centre, y4, VersionText);

    // The sponsors at the bottom, centred in the window; the rules' ends in
    // pixels.
    int middle = width / 2, yB = height - Y(8);
    Text(dc, f.b, TA_CENTER, middle, yB, TrademarkNotice);
    Rule(dc, f, 30, width - 30, yB - Y(21));
    // The sponsors are stacked upward from the trademark line, between two rules at 21 and 95
    // units above it.
    Text(dc, f.d, TA_CENTER, middle, yB - Y(29), Sponsors[1]);
    Text(dc, f.d, TA_CENTER, middle, yB - Y(52), Sponsors[0]);
    Text(dc, f.a, TA_CENTER, middle, yB - Y(76), "Sponsors");
    Rule(dc, f, 30, width - 30, yB - Y(95));
}

// A license line; an empty one has no entry of its own.
CString LicenseString(UINT id)
{
    // When loading fails, the text is an empty string; a longer resource string is cut to fit the
    // 256-byte buffer.
    char text[256];
    if (!::LoadString(AfxGetResourceHandle(), id, text, sizeof text))
        text[0] = '\0';
    return text;
}

} // namespace

void DrawVersionBlock(CDC* dc, const RECT& windowRect, BOOL aboutBox)
{
    // A zero character height means the metrics are not yet read; they are read here once, before
    // any scaling.
    if (ScreenCharHeight == 0)
        ReadTextMetrics(dc);
    int saved = dc->SaveDC();
    int width = windowRect.right - windowRect.left;
    int height = windowRect.bottom - windowRect.top;
    // The window rectangle includes the caption, so its height is subtracted (plus one) to get the
    // painted height.
    if (aboutBox)
        height = height + 1 - GetSystemMetrics(SM_CYCAPTION);
    // The midpoint of the area right of the picture; e.g. width 600 with X(170) = 170 gives 430/2
    // + 170 = 385.
    int centre = (width - X(170)) / 2 + X(170); // of the text column right of the picture

    CBrush face(RGB(192, 192, 192));
    CRect all(0, 0, width, height);
    dc->FillRect(&all, &face);
    dc->SetBkMode(TRANSPARENT);
    DrawBevel(dc, width, height);

    int bannerTop = aboutBox ? Y(8) : Y(70);
    StretchBitmap(dc, IDB_BUILDING, aboutBox ? X(20) : X(30), Y(10), X(160), Y(331));
    StretchBitmap(dc, IDB_BANNER, centre - X(108), bannerTop, X(227), Y(40));

    // Declared after SaveDC, so the fonts are destroyed only after RestoreDC has deselected them.
    VersionFonts fonts;
    if (aboutBox)
        DrawAboutTexts(dc, fonts, width, height, centre, bannerTop);
    else
        DrawSplashTexts(dc, fonts, width, height, centre, bannerTop);
    dc->RestoreDC(saved);
}

void DrawDevTeamList(CDC* dc)
{
    if (ScreenCharHeight == 0)
        ReadTextMetrics(dc);
    int saved = dc->SaveDC();
    CFont person, organisation;
    MakeFont(person, "Arial", 550, Y(16));
    MakeFont(organisation, "Arial Bold", 600, Y(16));
    dc->SetBkMode(TRANSPARENT);

    // Each organisation sits 26 units below the previous line, its people 16 units apart and
    // indented 20 units further.
    int y = 0;
    for (const DevTeamGroup& group : DevTeam) {
        y += Y(26);
        Text(dc, organisation, TA_LEFT, Y(15), y, group.organisation);
        for (int i = 0; i < group.count; ++i) {
            y += Y(16);
            Text(dc, person, TA_LEFT, Y(35), y, group.people[i]);
        }
    }
    dc->RestoreDC(saved);
}

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_WM_PAINT()
ON_COMMAND(IDC_DEVTEAM, OnDevTeam)
ON_COMMAND(IDC_VIEWLICENSE, OnViewLicense)
END_MESSAGE_MAP()

BOOL CAboutDlg::OnInitDialog()
{
    CenterWindow();
    return CDialog::OnInitDialog();
}

void CAboutDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect window;
    // Screen coordinates; only the width and height are used.
    GetWindowRect(&window);
    DrawVersionBlock(&dc, window, TRUE);
}

void CAboutDlg::OnDevTeam()
{
    CDevTeamDlg dialog(this);
    dialog.DoModal();
}

void CAboutDlg::OnViewLicense()
{
    CLicenseTextDlg dialog(this);
    dialog.DoModal();
}

CDevTeamDlg::CDevTeamDlg(CWnd* parent) : CDialog(IDD_DEVTEAM, parent) {}

BEGIN_MESSAGE_MAP(CDevTeamDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CDevTeamDlg::OnInitDialog()
{
    CenterWindow();
    return CDialog::OnInitDialog();
}

void CDevTeamDlg::OnPaint()
{
    CPaintDC dc(this);
    DrawDevTeamList(&dc);
}

CLicenseTextDlg::CLicenseTextDlg(CWnd* parent) : CDialog(IDD_LICENSETEXT, parent) {}

BEGIN_MESSAGE_MAP(CLicenseTextDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CLicenseTextDlg::OnInitDialog()
{
    CenterWindow();
    BOOL result = CDialog::OnInitDialog();
    CWnd* edit = GetDlgItem(IDC_LICENSETEXT);
    if (!edit)
        return result;
    // Each later id adds CR LF and then its text, so an empty or missing string leaves a blank
    // line.
    CString text = LicenseString(IDS_LICENSE_FIRST);
    for (UINT id = IDS_LICENSE_FIRST + 1; id <= IDS_LICENSE_LAST; ++id) {
        text += "\r\n";
        text += LicenseString(id);
    }
    if (SharedDrawing) // made with the main frame
        edit->SetFont(*GetStyleFont(FontDialog, 0, 1), TRUE);
    edit->SetWindowText(text);
    return result;
}

void CLicenseTextDlg::OnPaint()
{
    // Constructing the paint context validates the update region, so the paint message is not sent
    // again.
    CPaintDC dc(this); // the controls draw themselves
}
