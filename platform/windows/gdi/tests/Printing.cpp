#include "harness/harness.h"
#include "harness/scratch.h"
#include "win/gdi.h"
#include "win/profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

DEVMODE ModeFor(short paper, short orientation)
{
    DEVMODE mode{};
    std::strcpy(mode.dmDeviceName, PdfPrinterName);
    mode.dmSpecVersion = DM_SPECVERSION;
    mode.dmSize = sizeof(DEVMODE);
    mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    mode.dmPaperSize = paper;
    mode.dmOrientation = orientation;
    return mode;
}

struct PdfPage {
    double width = 0, height = 0;
};

// The media boxes of a PDF's pages, in the order the file holds them.
std::vector<PdfPage> PagesOf(const std::string& pdf)
{
    std::vector<PdfPage> pages;
    std::regex page(R"(/Type /Page\b[^>]*?/MediaBox \[ *0 0 ([0-9.]+) ([0-9.]+) *\])");
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), page); it != std::sregex_iterator(); ++it)
        pages.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return pages;
}

class Printing : public ::testing::Test {
protected:
    std::string Content(const std::string& name) const
    {
        std::ifstream in(fs::path(drives.DriveC()) / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    harness::TestDrives drives;
};

TEST_F(Printing, ATwoPagePrintIsAPdfWhosePagesHaveThePaperSizeAndOrientation)
{
    struct Case {
        const char* what;
        bool withMode;
        short paper, orientation;
        int widthMm, lengthMm; // as the page lies
        double widthPt, lengthPt;
    };
    const Case cases[] = {
        {"no device mode: Letter", false, 0, 0, 216, 279, 612, 792},
        {"A4 landscape", true, DMPAPER_A4, DMORIENT_LANDSCAPE, 297, 210, 841.89, 595.28},
        {"Legal portrait", true, DMPAPER_LEGAL, DMORIENT_PORTRAIT, 216, 356, 612, 1008},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DEVMODE mode = ModeFor(c.paper, c.orientation);
        HDC dc = CreateDC(PdfPrinterDriver, PdfPrinterName, "C:\\REPORT.PDF", c.withMode ? &mode : nullptr);
        ASSERT_TRUE(dc);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
        EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), c.widthMm);
        EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), c.lengthMm);
        EXPECT_NEAR(GetDeviceCaps(dc, HORZRES), c.widthPt * 300 / 72, 1);
        EXPECT_NEAR(GetDeviceCaps(dc, VERTRES), c.lengthPt * 300 / 72, 1);

        DOCINFO info{sizeof(DOCINFO), "Report", nullptr};
        EXPECT_GT(StartDoc(dc, &info), 0);
        for (int page = 0; page < 2; ++page) {
            EXPECT_GT(StartPage(dc), 0);
            EXPECT_EQ(GetPixel(dc, 400, 400), RGB(255, 255, 255)) << "each page starts blank";
            Rectangle(dc, 300, 300, 1200, 900);
            TextOut(dc, 320, 320, "Loads", 5);
            EXPECT_EQ(GetPixel(dc, 300, 400), RGB(0, 0, 0)) << "drawn at the printer's resolution";
            EXPECT_GT(EndPage(dc), 0);
        }
        EXPECT_GT(EndDoc(dc), 0);
        EXPECT_TRUE(DeleteDC(dc));

        std::string pdf = Content("REPORT.PDF");
        ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
        std::vector<PdfPage> pages = PagesOf(pdf);
        ASSERT_EQ(pages.size(), 2u);
        for (const PdfPage& page : pages) {
            EXPECT_NEAR(page.width, c.widthPt, 0.5);
            EXPECT_NEAR(page.height, c.lengthPt, 0.5);
        }
    }
}

TEST_F(Printing, AFixedMappingModeMeasuresInThePrintersInches)
{
    HDC dc = CreateDC(PdfPrinterDriver, PdfPrinterName, "C:\\REPORT.PDF", nullptr);
    ASSERT_TRUE(dc);
    struct Case {
        int mode;
        POINT inch; // one inch right and down, in the mode's units
    };
    const Case cases[] = {
        {MM_LOENGLISH, {100, -100}}, {MM_HIMETRIC, {2540, -2540}}, {MM_TWIPS, {1440, -1440}}};
    for (const Case& c : cases) {
        SetMapMode(dc, c.mode);
        POINT point = c.inch;
        LPtoDP(dc, &point, 1);
        EXPECT_EQ(point.x, 300) << c.mode;
        EXPECT_EQ(point.y, 300) << c.mode;
    }
    DeleteDC(dc);
}

TEST_F(Printing, DocumentsThatDoNotEndLeaveTheOldFileAndBadRequestsAreRefused)
{
    std::ofstream(fs::path(drives.DriveC()) / "REPORT.PDF") << "old report";
    HDC dc = CreateDC(PdfPrinterDriver, PdfPrinterName, PdfPrinterPort, nullptr);
    ASSERT_TRUE(dc);
    EXPECT_EQ(StartDoc(dc, nullptr), SP_ERROR) << "the port alone names no file";
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);

    DOCINFO info{sizeof(DOCINFO), "Report", "C:\\REPORT.PDF"};
    EXPECT_GT(StartDoc(dc, &info), 0);
    EXPECT_EQ(StartDoc(dc, &info), SP_ERROR) << "one document at a time";
    StartPage(dc);
    Rectangle(dc, 10, 10, 100, 100);
    EndPage(dc);
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(Content("REPORT.PDF"), "old report");

    EXPECT_GT(StartDoc(dc, &info), 0);
    StartPage(dc);
    DeleteDC(dc);
    EXPECT_EQ(Content("REPORT.PDF"), "old report") << "a context deleted mid-document";

    DEVMODE mode = ModeFor(DMPAPER_LAST + 1, DMORIENT_PORTRAIT);
    EXPECT_FALSE(CreateDC(PdfPrinterDriver, PdfPrinterName, "C:\\X.PDF", &mode));
    mode = ModeFor(DMPAPER_A4, 3);
    EXPECT_FALSE(CreateDC(PdfPrinterDriver, PdfPrinterName, "C:\\X.PDF", &mode));
    EXPECT_FALSE(CreateDC("NOSUCH", "Some printer", "LPT1:", nullptr));
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(StartDoc(screen, &info), SP_ERROR);
    DeleteDC(screen);

    for (int paper = DMPAPER_FIRST; paper <= DMPAPER_LAST; ++paper)
        EXPECT_GT(PaperSizeDimensions(paper).width, 0) << paper;
    EXPECT_EQ(PaperSizeDimensions(0).width, 0);
}

struct AbortLog {
    int calls = 0;
    int cancelAt = 0; // the call that answers FALSE; 0 for none
    HDC dc;
};
AbortLog* theAbortLog = nullptr;

BOOL CountingAbortProc(HDC dc, int code)
{
    AbortLog& log = *theAbortLog;
    ++log.calls;
    EXPECT_EQ(dc, log.dc);
    EXPECT_EQ(code, 0);
    return log.calls != log.cancelAt;
}

TEST_F(Printing, TheAbortProcedureIsAskedAtEveryPageAndMayCancel)
{
    std::ofstream(fs::path(drives.DriveC()) / "REPORT.PDF") << "old report";
    HDC dc = CreateDC(PdfPrinterDriver, PdfPrinterName, "C:\\REPORT.PDF", nullptr);
    AbortLog log{0, 2, dc};
    theAbortLog = &log;
    EXPECT_GT(SetAbortProc(dc, CountingAbortProc), 0);
    EXPECT_GT(StartDoc(dc, nullptr), 0);
    StartPage(dc);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_EQ(log.calls, 1);
    StartPage(dc);
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    EXPECT_EQ(log.calls, 2);
    EXPECT_EQ(StartPage(dc), SP_ERROR) << "the document is gone";
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_EQ(Content("REPORT.PDF"), "old report");

    // A procedure that lets the document go on: the pending page is asked for too.
    log = AbortLog{0, 0, dc};
    EXPECT_GT(StartDoc(dc, nullptr), 0);
    StartPage(dc);
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(PagesOf(Content("REPORT.PDF")).size(), 1u);
    DeleteDC(dc);

    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(SetAbortProc(screen, CountingAbortProc), SP_ERROR);
    DeleteDC(screen);
    theAbortLog = nullptr;
}

TEST_F(Printing, ProgramsPrintThroughEscapesAsWell)
{
    DEVMODE mode = ModeFor(DMPAPER_A4, DMORIENT_LANDSCAPE);
    HDC dc = CreateDC(PdfPrinterDriver, PdfPrinterName, "C:\\BANDS.PDF", &mode);
    ASSERT_TRUE(dc);
    auto supported = [&](HDC on, std::int16_t escape) {
        return Escape(on, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr);
    };
    for (int escape : {NEWFRAME, NEXTBAND, STARTDOC, ENDDOC, ABORTDOC, SETABORTPROC, GETPHYSPAGESIZE})
        EXPECT_NE(supported(dc, static_cast<std::int16_t>(escape)), 0) << escape;
    EXPECT_EQ(supported(dc, 999), 0);
    EXPECT_EQ(Escape(dc, 999, 0, nullptr, nullptr), 0) << "an escape the printer does not have";

    POINT page{};
    EXPECT_GT(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &page), 0);
    EXPECT_EQ(page.x, GetDeviceCaps(dc, HORZRES));
    EXPECT_EQ(page.y, GetDeviceCaps(dc, VERTRES));
    EXPECT_GT(page.x, page.y) << "landscape";

    AbortLog log{0, 0, dc};
    theAbortLog = &log;
    EXPECT_GT(Escape(dc, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(CountingAbortProc), nullptr), 0);
    EXPECT_GT(Escape(dc, STARTDOC, 6, "Report", nullptr), 0);
    // A page in bands: the whole page, then an empty band that ends it.
    RECT band{};
    EXPECT_GT(Escape(dc, NEXTBAND, 0, nullptr, &band), 0);
    EXPECT_EQ(band.right - band.left, page.x);
    EXPECT_EQ(band.bottom - band.top, page.y);
    Rectangle(dc, 100, 100, 600, 400);
    EXPECT_GT(Escape(dc, NEXTBAND, 0, nullptr, &band), 0);
    EXPECT_TRUE(band.right <= band.left && band.bottom <= band.top);
    // A page ended by NEWFRAME.
    Ellipse(dc, 100, 100, 600, 400);
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    EXPECT_EQ(log.calls, 2);
    std::vector<PdfPage> pages = PagesOf(Content("BANDS.PDF"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NEAR(pages[0].width, 297 * 72 / 25.4, 1);
    DeleteDC(dc);
    theAbortLog = nullptr;

    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_NE(supported(screen, QUERYESCSUPPORT), 0);
    EXPECT_EQ(supported(screen, NEWFRAME), 0);
    EXPECT_EQ(Escape(screen, GETPHYSPAGESIZE, 0, nullptr, &page), 0);
    DeleteDC(screen);
}

// The words of a PDF's pages (poppler's pdftotext) with their boxes in
// points from the page's top left.
struct Word {
    double left = 0, top = 0, right = 0, bottom = 0;
};
std::map<std::string, Word> PdfWords(const std::string& hostPath)
{
    harness::ProgramRun run = harness::RunToEnd("/usr/bin/pdftotext", {"-bbox", hostPath, "-"});
    std::map<std::string, Word> words;
    std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), word);
         it != std::sregex_iterator(); ++it)
        words[(*it)[5]] =
            Word{std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])};
    return words;
}

// The dark pixels of a box of a page: their bounds and how many they are.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
};
template <class Dark> Ink InkIn(const RECT& box, Dark dark)
{
    Ink ink;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (dark(x, y)) {
                ink = Ink{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
                          std::max(ink.bottom, y), ink.count + 1};
            }
    return ink;
}

// The first page of a PDF drawn at 300 dots per inch in greys (poppler's
// pdftoppm), one byte a pixel; empty when it cannot be drawn.
struct Grey {
    int width = 0, height = 0;
    std::string pixels;
};
Grey DrawnFirstPage(const std::string& hostPath)
{
    harness::TemporaryDirectory scratch;
    harness::ProgramRun run =
        harness::RunToEnd("/usr/bin/pdftoppm", {"-r", "300", "-gray", "-singlefile", "-f", "1", "-l", "1",
                                                hostPath, scratch.File("page")});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    std::istringstream in(scratch.Read("page.pgm"));
    std::string magic;
    int most = 0;
    Grey page;
    in >> magic >> page.width >> page.height >> most;
    in.get();
    page.pixels.assign(std::istreambuf_iterator<char>(in), {});
    if (magic != "P5" || most != 255 || page.pixels.size() != std::size_t(page.width) * page.height)
        return {};
    return page;
}

void Print(HDC dc, int x, int y, const char* text)
{
    TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

HFONT Font(const char* face, int height, int escapement = 0, int weight = FW_NORMAL)
{
    return CreateFont(height, 0, escapement, escapement, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

TEST_F(Printing, PrintedTextIsTextInThePdfInEmbeddedFacesWhereThePageDrewIt)
{
    HDC dc = CreateDC(PdfPrinterDriver, PdfPrinterName, "C:\\TEXT.PDF", nullptr);
    ASSERT_TRUE(dc);
    DOCINFO info{sizeof(DOCINFO), "Text", nullptr};
    ASSERT_GT(StartDoc(dc, &info), 0);

    ASSERT_GT(StartPage(dc), 0);
    HFONT title = Font("Arial", -100, 0, FW_BOLD);
    HGDIOBJ before = SelectObject(dc, title);
    Print(dc, 300, 300, "Monthly Loads");
    const DWORD monthly = GetTextExtent(dc, "Monthly", 7);
    HFONT body = Font("Times New Roman", -50);
    SelectObject(dc, body);
    Print(dc, 300, 600,
          "Mean 20\xB0"
          "C, \x80"
          "12");
    // Drawn over: a later rectangle hides one run, an opaque run another.
    Print(dc, 300, 900, "Covered");
    Rectangle(dc, 280, 880, 1000, 1000);
    SetBkMode(dc, TRANSPARENT);
    Print(dc, 300, 1200, "Erased");
    SetBkMode(dc, OPAQUE);
    Print(dc, 300, 1200, "Written over it");
    HFONT upwards = Font("Arial", -60, 900);
    SelectObject(dc, upwards);
    Print(dc, 2000, 2500, "Upwards");
    // Clipped halfway through a word.
    SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 1500, 3300);
    SelectObject(dc, title);
    Print(dc, 1200, 1500, "Clipped");
    RestoreDC(dc, -1);
    // The page's own picture of its text, which the PDF must show alike.
    const RECT boxes[] = {{250, 250, 1300, 450},
                          {250, 550, 1300, 700},
                          {250, 1150, 1300, 1300},
                          {1900, 1800, 2300, 2600},
                          {1100, 1450, 2000, 1650}};
    std::vector<Ink> drawn;
    for (const RECT& box : boxes)
        drawn.push_back(InkIn(box, [&](int x, int y) { return GetPixel(dc, x, y) == RGB(0, 0, 0); }));
    ASSERT_GT(EndPage(dc), 0);

    ASSERT_GT(StartPage(dc), 0);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    Print(dc, 300, 300, "Second page");
    // 8-point "MS Sans Serif" at its screen size is a bitmap face.
    HFONT small = Font("MS Sans Serif", -11);
    SelectObject(dc, small);
    Print(dc, 300, 400, "Small print");
    HFONT fixed = Font("Courier New", -50);
    SelectObject(dc, fixed);
    SetTextColor(dc, RGB(255, 0, 0));
    Print(dc, 300, 500, "In red");
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    SelectObject(dc, before);
    DeleteDC(dc);
    for (HFONT font : {title, body, upwards, small, fixed})
        DeleteObject(font);

    const std::string pdf = (fs::path(drives.DriveC()) / "TEXT.PDF").string();
    ASSERT_TRUE(fs::exists("/usr/bin/pdftotext"))
        << "poppler-utils reads the PDF back: scripts/setup installs it";
    std::vector<std::string> pages = harness::PdfPagesText(pdf);
    ASSERT_EQ(pages.size(), 2u);
    for (const char* shown : {"Monthly Loads",
                              "Mean 20\xC2\xB0"
                              "C, \xE2\x82\xAC"
                              "12",
                              "Written over it", "Upwards"})
        EXPECT_NE(pages[0].find(shown), std::string::npos) << shown << " in:\n" << pages[0];
    for (const char* hidden : {"Covered", "Erased"})
        EXPECT_EQ(pages[0].find(hidden), std::string::npos) << hidden << " was drawn over";
    for (const char* shown : {"Second page", "Small print", "In red"})
        EXPECT_NE(pages[1].find(shown), std::string::npos) << shown << " in:\n" << pages[1];

    // Where the page drew it, at its size: the em of 100 dots is 24 points.
    std::map<std::string, Word> words = PdfWords(pdf);
    ASSERT_TRUE(words.contains("Monthly"));
    const Word& word = words["Monthly"];
    EXPECT_NEAR(word.left, 72, 0.5);
    EXPECT_NEAR(word.right - word.left, LOWORD(monthly) * 72.0 / 300, 1.5);
    EXPECT_NEAR(word.top, 72, 3);
    EXPECT_NEAR(word.bottom - word.top, 24 * 1.15, 3);

    // The PDF's page shows the text where the page's picture had it, at its
    // size and turn, clipped alike: the outlines' ink within a dot or two of
    // the hinted glyphs' and about as much of it.
    Grey page = DrawnFirstPage(pdf);
    ASSERT_EQ(page.width, 2550);
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        SCOPED_TRACE(i);
        Ink shown = InkIn(boxes[i], [&](int x, int y) {
            return static_cast<unsigned char>(page.pixels[std::size_t(y) * page.width + x]) < 128;
        });
        EXPECT_NEAR(shown.left, drawn[i].left, 2);
        EXPECT_NEAR(shown.top, drawn[i].top, 2);
        EXPECT_NEAR(shown.right, drawn[i].right, 2);
        EXPECT_NEAR(shown.bottom, drawn[i].bottom, 2);
        EXPECT_NEAR(shown.count, drawn[i].count, drawn[i].count / 20);
    }
    EXPECT_EQ(drawn[4].right, 1499) << "the clip cuts the word";

    // Every face is embedded: its row's "emb" column (the fifth from its
    // end) says yes.
    harness::ProgramRun fonts = harness::RunToEnd("/usr/bin/pdffonts", {pdf});
    std::istringstream rows(fonts.output);
    int faces = 0;
    bool listed = false;
    for (std::string row; std::getline(rows, row);) {
        if (row.starts_with("---")) {
            listed = true;
            continue;
        }
        std::istringstream columns(row);
        std::vector<std::string> fields{std::istream_iterator<std::string>(columns), {}};
        if (!listed || fields.size() < 6)
            continue;
        ++faces;
        EXPECT_EQ(fields[fields.size() - 5], "yes") << row;
    }
    EXPECT_GE(faces, 4) << fonts.output;
}

std::string WinIni(const char* section, const char* key)
{
    char value[128] = {};
    GetProfileString(section, key, "", value, sizeof value);
    return value;
}

TEST_F(Printing, TheInstallationsWinIniNamesTheSystemsPrinterBeforeAnyUse)
{
    std::string driverAndPort = std::string(PdfPrinterDriver) + "," + PdfPrinterPort;
    EXPECT_EQ(WinIni("windows", "device"), PdfPrinterName + ("," + driverAndPort));
    EXPECT_EQ(WinIni("devices", PdfPrinterName), driverAndPort);
    EXPECT_EQ(WinIni("PrinterPorts", PdfPrinterName), driverAndPort + ",15,45");
}

TEST_F(Printing, WinIniNamesTheSystemsPrinterAndKeepsTheUsersChoice)
{
    // A WIN.INI without printers gets the system's at the first use.
    ASSERT_TRUE(fs::remove(fs::path(drives.DriveC()) / "WINDOWS" / "WIN.INI"));
    ASSERT_EQ(WinIni("windows", "device"), "");
    PrinterName printer;
    ASSERT_TRUE(GetDefaultPrinter(printer));
    EXPECT_EQ(printer.device, PdfPrinterName);
    EXPECT_EQ(printer.driver, PdfPrinterDriver);
    EXPECT_EQ(printer.port, PdfPrinterPort);
    EXPECT_EQ(WinIni("windows", "device"), "PDF file,PDFFILE,FILE:");
    EXPECT_EQ(WinIni("devices", "PDF file"), "PDFFILE,FILE:");
    EXPECT_EQ(WinIni("PrinterPorts", "PDF file"), "PDFFILE,FILE:,15,45");
    HDC dc = CreateDC(printer.driver.c_str(), printer.device.c_str(), printer.port.c_str(), nullptr);
    EXPECT_TRUE(dc) << "the default printer is one CreateDC makes";
    DeleteDC(dc);

    // The user's own lines stay as they are.
    ASSERT_TRUE(WriteProfileString("devices", "Plotter", " HPPLOT , COM1: "));
    ASSERT_TRUE(WriteProfileString("devices", "Broken", ""));
    ASSERT_TRUE(WriteProfileString("windows", "device", "Plotter, HPPLOT, COM1:"));
    ASSERT_TRUE(GetDefaultPrinter(printer));
    EXPECT_EQ(printer.device, "Plotter");
    EXPECT_EQ(printer.driver, "HPPLOT");
    EXPECT_EQ(printer.port, "COM1:");
    std::vector<PrinterName> printers = InstalledPrinters();
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(printers[0].device, PdfPrinterName);
    EXPECT_EQ(printers[1].device, "Plotter");
    EXPECT_EQ(printers[1].port, "COM1:");

    ASSERT_TRUE(WriteProfileString("windows", "device", "Plotter"));
    EXPECT_FALSE(GetDefaultPrinter(printer)) << "a line without driver and port";
    EXPECT_EQ(WinIni("windows", "device"), "Plotter");
}

} // namespace
