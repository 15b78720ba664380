// The PDF printer: pages drawn at the printer's resolution and written as
// the pages of a PDF file with Cairo.
#include "printer.h"

#include "dc.h"

#include "win/filesystem.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <unistd.h>

namespace gdi {

namespace {

// The 41 paper sizes by code: the name the printer gives each and its
// size, portrait, in tenths of a millimetre.
struct PaperRow {
    const char* name;
    PaperDimensions size;
};
constexpr std::array<PaperRow, DMPAPER_LAST> Papers = {{
    {"Letter", {2159, 2794}},
    {"Letter Small", {2159, 2794}},
    {"Tabloid", {2794, 4318}},
    {"Ledger", {4318, 2794}},
    {"Legal", {2159, 3556}},
    {"Statement", {1397, 2159}},
    {"Executive", {1842, 2667}},
    {"A3", {2970, 4200}},
    {"A4", {2100, 2970}},
    {"A4 Small", {2100, 2970}},
    {"A5", {1480, 2100}},
    {"B4", {2500, 3540}},
    {"B5", {1820, 2570}},
    {"Folio", {2159, 3302}},
    {"Quarto", {2150, 2750}},
    {"10 x 14 in.", {2540, 3556}},
    {"11 x 17 in.", {2794, 4318}},
    {"Note", {2159, 2794}},
    {"Envelope #9", {984, 2254}},
    {"Envelope #10", {1048, 2413}},
    {"Envelope #11", {1143, 2635}},
    {"Envelope #12", {1207, 2794}},
    {"Envelope #14", {1270, 2921}},
    {"C size sheet", {4318, 5588}},
    {"D size sheet", {5588, 8636}},
    {"E size sheet", {8636, 11176}},
    {"Envelope DL", {1100, 2200}},
    {"Envelope C3", {3240, 4580}},
    {"Envelope C4", {2290, 3240}},
    {"Envelope C5", {1620, 2290}},
    {"Envelope C6", {1140, 1620}},
    {"Envelope C65", {1140, 2290}},
    {"Envelope B4", {2500, 3530}},
    {"Envelope B5", {1760, 2500}},
    {"Envelope B6", {1760, 1250}},
    {"Envelope, 110 x 230 mm", {1100, 2300}},
    {"Envelope Monarch", {984, 1905}},
    {"Envelope", {921, 1651}},
    {"U.S. Standard Fanfold", {3778, 2794}},
    {"German Standard Fanfold", {2159, 3048}},
    {"German Legal Fanfold", {2159, 3302}},
}};

int Dots(int tenthsMm)
{
    return MulDivRound(tenthsMm, PageSetup::DotsPerInch, 254);
}

int WriteToFile(void* closure, const unsigned char* data, unsigned int length)
{
    return static_cast<hostfs::AtomicFile*>(closure)->Write(data, length);
}

} // namespace

bool PageSetup::From(const DEVMODE* mode, PageSetup& setup)
{
    int paper = DMPAPER_LETTER;
    bool landscape = false;
    PaperDimensions size = PaperSizeDimensions(paper);
    if (mode) {
        if (mode->dmFields & DM_PAPERSIZE) {
            paper = mode->dmPaperSize;
            size = PaperSizeDimensions(paper);
            if (size.width == 0)
                return false;
        }
        if (mode->dmFields & DM_PAPERWIDTH)
            size.width = mode->dmPaperWidth;
        if (mode->dmFields & DM_PAPERLENGTH)
            size.length = mode->dmPaperLength;
        if (size.width <= 0 || size.length <= 0)
            return false;
        if (mode->dmFields & DM_ORIENTATION) {
            if (mode->dmOrientation != DMORIENT_PORTRAIT && mode->dmOrientation != DMORIENT_LANDSCAPE)
                return false;
            landscape = mode->dmOrientation == DMORIENT_LANDSCAPE;
        }
    }
    setup.landscape = landscape;
    setup.widthTenthsMm = landscape ? size.length : size.width;
    setup.lengthTenthsMm = landscape ? size.width : size.length;
    return true;
}

int PageSetup::WidthDots() const
{
    return Dots(widthTenthsMm);
}

int PageSetup::LengthDots() const
{
    return Dots(lengthTenthsMm);
}

PrintJob::PrintJob(const PageSetup& setup, std::string output)
    : m_setup(setup), m_defaultOutput(std::move(output))
{
}

PrintJob::~PrintJob()
{
    Close();
}

internal::Surface& PrintJob::Page()
{
    if (!m_pageMade) {
        m_page = internal::Surface(m_setup.WidthDots(), m_setup.LengthDots(), false, internal::WhitePixel);
        m_pageMade = true;
    }
    return m_page;
}

TextOnPage* PrintJob::KeepText()
{
    if (!m_pdf)
        return nullptr;
    return &m_text.emplace_back();
}

std::vector<internal::PageText> PrintJob::TextStillStanding()
{
    // The last run first: taking it off the picture gives back what lay
    // under it, which an earlier run's ink may be.
    std::vector<internal::PageText> standing;
    for (auto run = m_text.rbegin(); run != m_text.rend(); ++run) {
        const internal::Pixel ink = run->text.colour;
        bool whole = !run->ink.empty();
        for (const TextOnPage::Ink& span : run->ink) {
            const internal::Pixel* row = m_page.Row(span.y);
            whole = whole && std::all_of(row + span.left, row + span.right,
                                         [&](internal::Pixel pixel) { return pixel == ink; });
        }
        if (!whole)
            continue;
        auto covered = run->covered.end();
        for (auto span = run->ink.rbegin(); span != run->ink.rend(); ++span) {
            covered -= span->right - span->left;
            std::copy(covered, covered + (span->right - span->left), m_page.Row(span->y) + span->left);
        }
        standing.push_back(std::move(run->text));
    }
    m_text.clear();
    std::reverse(standing.begin(), standing.end());
    return standing;
}

void PrintJob::ClearPage()
{
    m_text.clear();
    // A page not made yet is white when it is.
    if (m_pageMade)
        std::fill(m_page.Data(), m_page.Data() + static_cast<std::size_t>(m_page.Width()) * m_page.Height(),
                  internal::WhitePixel);
}

void PrintJob::Close()
{
    m_pdf.reset();
    m_file.reset(); // discards an uncommitted file
    m_text.clear();
    m_pageStarted = false;
}

int PrintJob::StartDoc(const DOCINFO* info)
{
    if (m_file)
        return SP_ERROR;
    std::string output = info && info->lpszOutput && *info->lpszOutput ? info->lpszOutput : m_defaultOutput;
    if (output.empty() || output == PdfPrinterPort)
        return SP_ERROR;
    std::string hostPath = dosfs::HostPath(output);
    if (hostPath.empty())
        return SP_ERROR;
    int error = 0;
    m_file = hostfs::AtomicFile::Open(hostPath, hostfs::AtomicFile::Mode::Create, error);
    if (!m_file)
        return SP_ERROR;
    m_writeFailed = false;
    const internal::PictureFiles* files = internal::LoadPictureFiles();
    if (!files) {
        Close();
        return SP_ERROR;
    }
    m_pdf.reset(files->openPdf(m_setup.WidthPoints(), m_setup.LengthPoints(),
                               info && info->lpszDocName ? info->lpszDocName : nullptr, WriteToFile,
                               m_file.get()));
    if (!m_pdf) {
        Close();
        return SP_OUTOFMEMORY;
    }
    ClearPage();
    return 1;
}

int PrintJob::StartPage()
{
    if (!m_pdf)
        return SP_ERROR;
    ClearPage();
    m_pageStarted = true;
    return 1;
}

int PrintJob::EndPage(HDC self)
{
    if (!m_pdf)
        return SP_ERROR;
    // The program may cancel here (its abort procedure may also have ended
    // the document itself).
    if (m_abortProc && !m_abortProc(self, 0)) {
        AbortDoc();
        return SP_APPABORT;
    }
    if (!m_pdf)
        return SP_APPABORT;
    std::vector<internal::PageText> text = TextStillStanding();
    internal::PdfDocument::Added added = m_pdf->AddPage(Page(), PageSetup::DotsPerInch, text);
    if (added == internal::PdfDocument::Added::OutOfMemory) {
        AbortDoc();
        return SP_OUTOFMEMORY;
    }
    ClearPage();
    m_pageStarted = false;
    m_bandGiven = false;
    if (added != internal::PdfDocument::Added::Yes) {
        AbortDoc();
        return SP_OUTOFDISK;
    }
    return 1;
}

int PrintJob::NextBand(HDC self, RECT* band)
{
    if (!m_pdf || !band)
        return SP_ERROR;
    if (!m_bandGiven) {
        m_bandGiven = true;
        *band = RECT{0, 0, static_cast<std::int16_t>(std::min(m_setup.WidthDots(), 0x7FFF)),
                     static_cast<std::int16_t>(std::min(m_setup.LengthDots(), 0x7FFF))};
        return 1;
    }
    *band = RECT{};
    return EndPage(self);
}

int PrintJob::EndDoc(HDC self)
{
    if (!m_pdf)
        return SP_ERROR;
    if (m_pageStarted) {
        int ended = EndPage(self);
        if (ended < 0)
            return ended;
    }
    bool written = m_pdf->Finish();
    m_pdf.reset();
    written = written && m_file->Commit() == 0;
    m_file.reset();
    return written ? 1 : SP_ERROR;
}

int PrintJob::AbortDoc()
{
    if (!m_file)
        return SP_ERROR;
    Close();
    return 1;
}

} // namespace gdi

using namespace gdi;

PaperDimensions PaperSizeDimensions(int paperSize)
{
    if (paperSize < DMPAPER_FIRST || paperSize > DMPAPER_LAST)
        return {};
    return Papers[static_cast<std::size_t>(paperSize - 1)].size;
}

const char* PrinterPaperName(int paperSize)
{
    if (paperSize < DMPAPER_FIRST || paperSize > DMPAPER_LAST)
        return nullptr;
    return Papers[static_cast<std::size_t>(paperSize - 1)].name;
}

namespace {

PrintJob* JobOf(HDC hdc)
{
    DeviceContext* dc = LookupDC(hdc);
    return dc && dc->kind == DcKind::Printer ? dc->printJob.get() : nullptr;
}

template <class Call> int OnJob(HDC hdc, const char* name, Call&& call)
{
    PrintJob* job = JobOf(hdc);
    if (!job)
        return SP_ERROR;
    LookupDC(hdc)->Trace(name);
    return call(*job);
}

} // namespace

int StartDoc(HDC hdc, const DOCINFO* info)
{
    return OnJob(hdc, "StartDoc", [&](PrintJob& job) { return job.StartDoc(info); });
}

int StartPage(HDC hdc)
{
    return OnJob(hdc, "StartPage", [](PrintJob& job) { return job.StartPage(); });
}

int EndPage(HDC hdc)
{
    return OnJob(hdc, "EndPage", [&](PrintJob& job) { return job.EndPage(hdc); });
}

int EndDoc(HDC hdc)
{
    return OnJob(hdc, "EndDoc", [&](PrintJob& job) { return job.EndDoc(hdc); });
}

int SetAbortProc(HDC hdc, ABORTPROC procedure)
{
    return OnJob(hdc, "SetAbortProc", [&](PrintJob& job) {
        job.SetAbortProc(procedure);
        return 1;
    });
}

int AbortDoc(HDC hdc)
{
    return OnJob(hdc, "AbortDoc", [](PrintJob& job) { return job.AbortDoc(); });
}
