// Pictures written to host files: PNG snapshots and PDF documents. Their
// code and the host's drawing library live in a module of their own, loaded
// the first time a program writes one, so that a program that never prints
// or saves a picture never loads them.
#pragma once

#include "win/exports.h"
#include "win/gdiregion.h"
#include "win/gdisurface.h"

namespace gdi::internal {

// A PDF document being written, one page picture at a time. Destroyed
// before Finish, it is left unfinished (its writer's file is discarded).
class INTERNAL_API PdfDocument {
public:
    enum class Added { Yes, OutOfMemory, NotWritten };

    virtual ~PdfDocument() = default;
    // Adds a page showing the whole picture at `dotsPerInch`.
    virtual Added AddPage(const Surface& page, int dotsPerInch) = 0;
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
