// The PDF printer behind a printer device context: its page set-up, the
// page being drawn, and the document being written.
#pragma once

#include "picturefiles.h"

#include "win/atomicfile.h"
#include "win/gdisurface.h"
#include "win/print.h"

#include <memory>
#include <string>
#include <vector>

namespace gdi {

// A run of text drawn on a page that the document keeps as text: what it
// shows, and the ink its glyphs painted on the page's picture with the
// pixels that ink covered, in the order painted. When the page ends, a run
// whose ink still stands whole is taken off the picture and shown as text
// over it; a run that something drawn later covered stays in the picture,
// so the page shows what was drawn, in the order it was drawn.
struct TextOnPage {
    internal::PageText text;
    struct Ink {
        int y, left, right; // right excluded
    };
    std::vector<Ink> ink;
    std::vector<internal::Pixel> covered;

    // Notes the pixels [left, right) of a row about to be inked.
    void Cover(int y, int left, int right, const internal::Pixel* row)
    {
        ink.push_back(Ink{y, left, right});
        covered.insert(covered.end(), row + left, row + right);
    }
};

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

    // A run of text about to be drawn on the page, to be kept as text; null
    // when no document is being written.
    TextOnPage* KeepText();

    void SetAbortProc(ABORTPROC procedure) { m_abortProc = procedure; }
    // Banding: the whole page is one band; the call after it ends the page.
    int NextBand(HDC self, RECT* band);

private:
    void ClearPage();
    // The runs of text whose ink still stands, in the order drawn, taken
    // off the page's picture.
    std::vector<internal::PageText> TextStillStanding();
    void Close(); // ends the document without writing it

    PageSetup m_setup;
    std::string m_defaultOutput;
    internal::Surface m_page;
    std::vector<TextOnPage> m_text;
    std::unique_ptr<hostfs::AtomicFile> m_file;
    std::unique_ptr<internal::PdfDocument> m_pdf;
    bool m_writeFailed = false;
    bool m_pageStarted = false;
    bool m_pageMade = false;
    bool m_bandGiven = false;
    ABORTPROC m_abortProc = nullptr;
};

} // namespace gdi
