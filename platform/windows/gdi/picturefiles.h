// Pictures written to host files: PNG snapshots and PDF documents. Their
// code and the host's drawing library live in a module of their own, loaded
// the first time a program writes one, so that a program that never prints
// or saves a picture never loads them.
#pragma once

#include "win/exports.h"
#include "win/gdiregion.h"
#include "win/gdisurface.h"

#include <span>
#include <string>
#include <vector>

namespace gdi::internal {

// Characters a page shows as text: each drawn with an outline face at its
// own origin (in dots, on the baseline), in one colour, within the union
// of the clip's rectangles.
struct PageText {
    std::string facePath; // the outline face's file
    double emAcross = 0;  // the em in dots, across and down the glyphs
    double emDown = 0;
    int escapement = 0; // tenths of a degree, anticlockwise
    Pixel colour = 0;
    std::vector<Rect> clip;
    std::string text; // Windows-1252, one character for each origin
    struct Origin {
        int x = 0, y = 0;
    };
    std::vector<Origin> origins;
};

// A PDF document being written, one page picture at a time. Destroyed
// before Finish, it is left unfinished (its writer's file is discarded).
class INTERNAL_API PdfDocument {
public:
    enum class Added { Yes, OutOfMemory, NotWritten };

    virtual ~PdfDocument() = default;
    // Adds a page showing the whole picture at `dotsPerInch`, and the text
    // over it as text, searchable and with its faces embedded.
    virtual Added AddPage(const Surface& page, int dotsPerInch, std::span<const PageText> text) = 0;
    // Writes the document's end; false when it could not be written.
    virtual bool Finish() = 0;
};

// Where a document's bytes go: 0 when they were written.
using WriteBytes = int (*)(void* closure, const unsigned char* data, unsigned int length);

struct PictureFiles {
    // A PNG file of `part` of the surface (within it); false when none was written.
    bool (*writePng)(const Surface& surface, const Rect& part, const char* hostPath);
    // A PDF document of pages `widthPoints` by `lengthPoints` titled
    // `title` (null: untitled), written through `write`; null when it
    // cannot be made.
    PdfDocument* (*openPdf)(double widthPoints, double lengthPoints, const char* title, WriteBytes write,
                            void* closure);
};

// The module's functions, loaded on first use; null when the module cannot
// be loaded (the cause goes to the failure channel).
const PictureFiles* LoadPictureFiles();

// The module and its one entry, which answers its functions.
inline constexpr const char* PictureFilesLibrary = "GDIFILES.DLL";
inline constexpr const char* PictureFilesEntry = "PictureFilesOf";
using PictureFilesFunction = const PictureFiles* (*)();

} // namespace gdi::internal
