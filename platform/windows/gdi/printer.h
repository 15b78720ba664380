// The PDF printer behind a printer device context: its page set-up, the
// page being drawn, and the document being written.
#pragma once

#include "win/atomicfile.h"
#include "win/gdisurface.h"
#include "win/print.h"

#include <memory>
#include <string>

namespace gdi {

namespace internal {
class PdfDocument;
}

// The paper a printer context prints on, from its DEVMODE.
struct PageSetup {
    static constexpr int DotsPerInch = 300;

    int widthTenthsMm = 0; // as the page lies: landscape swaps width and length
    int lengthTenthsMm = 0;
    bool landscape = false;

    // The set-up a DEVMODE asks for (null: Letter, portrait); false when
    // it asks for a paper or orientation the printer does not have.
    static bool From(const DEVMODE* mode, PageSetup& setup);

    int WidthDots() const;
    int LengthDots() const;
    double WidthPoints() const { return widthTenthsMm * 72.0 / 254.0; }
    double LengthPoints() const { return lengthTenthsMm * 72.0 / 254.0; }
};

class PrintJob {
public:
    PrintJob(const PageSetup& setup, std::string output);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    const PageSetup& Setup() const { return m_setup; }
    // What the context draws on: the page at the printer's resolution,
    // white. It is made when first asked for: a context made only to read
    // the printer's measures never fills one.
    internal::Surface& Page();

    // The calls' results (above 0, or an SP_ code). `self` is the context
    // the abort procedure is told of.
    int StartDoc(const DOCINFO* info);
    int StartPage();
    int EndPage(HDC self);
    int EndDoc(HDC self);
    int AbortDoc();
    bool Printing() const { return m_pdf != nullptr; }

    void SetAbortProc(ABORTPROC procedure) { m_abortProc = procedure; }
    // Banding: the whole page is one band; the call after it ends the page.
    int NextBand(HDC self, RECT* band);

private:
    void ClearPage();
    void Close(); // ends the document without writing it

    PageSetup m_setup;
    std::string m_defaultOutput;
    internal::Surface m_page;
    std::unique_ptr<hostfs::AtomicFile> m_file;
    std::unique_ptr<internal::PdfDocument> m_pdf;
    bool m_writeFailed = false;
    bool m_pageStarted = false;
    bool m_pageMade = false;
    bool m_bandGiven = false;
    ABORTPROC m_abortProc = nullptr;
};

} // namespace gdi
