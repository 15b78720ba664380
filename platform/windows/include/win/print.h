// Printers: the device mode a program keeps, and the calls that print a
// document page by page.
//
// The system has one printer, "PDF file" on the driver "PDFFILE": a raster
// printer of 300 dots per inch with the 41 paper sizes in both orientations,
// whose pages are written as a PDF file to the output the document names
// (DOCINFO's output, else the output given to CreateDC). The file appears
// whole when the document ends; a document that is aborted, or whose context
// is deleted before it ends, leaves an existing file as it was. WIN.INI
// names it as the system's set-up does (see GetDefaultPrinter).
#pragma once

#include "win/exports.h"
#include "win/handles.h"
#include "win/types.h"

#include <cstddef>
#include <string>
#include <vector>

inline constexpr const char* PdfPrinterName = "PDF file";
inline constexpr const char* PdfPrinterDriver = "PDFFILE";
inline constexpr const char* PdfPrinterPort = "FILE:";

inline constexpr int CCHDEVICENAME = 32;
inline constexpr WORD DM_SPECVERSION = 0x030A;

// Which fields of a DEVMODE are set.
inline constexpr DWORD DM_ORIENTATION = 0x00000001;
inline constexpr DWORD DM_PAPERSIZE = 0x00000002;
inline constexpr DWORD DM_PAPERLENGTH = 0x00000004;
inline constexpr DWORD DM_PAPERWIDTH = 0x00000008;
inline constexpr DWORD DM_SCALE = 0x00000010;
inline constexpr DWORD DM_COPIES = 0x00000100;
inline constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
inline constexpr DWORD DM_PRINTQUALITY = 0x00000400;
inline constexpr DWORD DM_COLOR = 0x00000800;
inline constexpr DWORD DM_DUPLEX = 0x00001000;
inline constexpr DWORD DM_YRESOLUTION = 0x00002000;
inline constexpr DWORD DM_TTOPTION = 0x00004000;

inline constexpr short DMORIENT_PORTRAIT = 1;
inline constexpr short DMORIENT_LANDSCAPE = 2;

inline constexpr short DMPAPER_FIRST = 1;
inline constexpr short DMPAPER_LETTER = 1;
inline constexpr short DMPAPER_LEGAL = 5;
inline constexpr short DMPAPER_A3 = 8;
inline constexpr short DMPAPER_A4 = 9;
inline constexpr short DMPAPER_A5 = 11;
inline constexpr short DMPAPER_LAST = 41;

struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;        // sizeof(DEVMODE)
    WORD dmDriverExtra; // bytes of the driver's own that follow
    DWORD dmFields;     // DM_ flags
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength; // tenths of a millimetre, with DM_PAPERLENGTH
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
};
static_assert(sizeof(DEVMODE) == 68);
static_assert(offsetof(DEVMODE, dmFields) == 40);
static_assert(offsetof(DEVMODE, dmOrientation) == 44);
static_assert(offsetof(DEVMODE, dmPaperSize) == 46);
static_assert(offsetof(DEVMODE, dmTTOption) == 66);

struct DOCINFO {
    short cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput; // a DOS path; null for the output given to CreateDC
};

// Results of the document calls.
inline constexpr int SP_ERROR = -1;
inline constexpr int SP_APPABORT = -2;
inline constexpr int SP_USERABORT = -3;
inline constexpr int SP_OUTOFDISK = -4;
inline constexpr int SP_OUTOFMEMORY = -5;

// Escapes: what a program asks a device for by number. The PDF printer
// answers these; a metafile context records every escape (MFCOMMENT is the
// one players pass over), and other contexts answer 0.
inline constexpr int NEWFRAME = 1;           // EndPage, and the next page begins
inline constexpr int ABORTDOC = 2;           // AbortDoc
inline constexpr int NEXTBAND = 3;           // out: RECT, the whole page, then an empty one that ends it
inline constexpr int QUERYESCSUPPORT = 8;    // in: int16 escape; nonzero when answered
inline constexpr int SETABORTPROC = 9;       // in: the ABORTPROC
inline constexpr int STARTDOC = 10;          // in: the document's name (count characters)
inline constexpr int ENDDOC = 11;            // EndDoc
inline constexpr int GETPHYSPAGESIZE = 12;   // out: POINT, the paper in device units
inline constexpr int GETPRINTINGOFFSET = 13; // out: POINT, where printing starts on the paper
inline constexpr int GETSCALINGFACTOR = 14;  // out: POINT, log2 of the scaling (none here)
inline constexpr int MFCOMMENT = 15;         // in: bytes kept in a metafile as a comment
inline constexpr int SETCOPYCOUNT = 17;      // in: int16 copies asked; out: int16 copies made (1)

// Called while a document prints (at the end of every page) with 0, or an
// SP_ code; FALSE cancels the document, whose page calls then answer
// SP_APPABORT.
using ABORTPROC = BOOL (*)(HDC dc, int code);

// A paper size: its width and length in tenths of a millimetre, portrait.
struct PaperDimensions {
    int width = 0;
    int length = 0;
};
// DMPAPER_FIRST to DMPAPER_LAST; zeros for any other code.
PLATFORM_API PaperDimensions PaperSizeDimensions(int paperSize);
// The name the printer gives a paper size ("Letter", "A4", ...); null for a
// code outside DMPAPER_FIRST to DMPAPER_LAST.
PLATFORM_API const char* PrinterPaperName(int paperSize);

// A job number above 0, or SP_ERROR (no output named, or it cannot be
// written, or a document is already open on the context).
PLATFORM_API int StartDoc(HDC dc, const DOCINFO* info);
// A page starts blank; EndPage adds it to the document. Above 0, or SP_ERROR.
PLATFORM_API int StartPage(HDC dc);
PLATFORM_API int EndPage(HDC dc);
// Writes the document's file. Above 0, or SP_ERROR (no document, or the file
// could not be written: an old file stays as it was).
PLATFORM_API int EndDoc(HDC dc);
// Drops the document; an old file stays as it was.
PLATFORM_API int AbortDoc(HDC dc);
// The abort procedure of a printer context's documents: above 0, or SP_ERROR.
PLATFORM_API int SetAbortProc(HDC dc, ABORTPROC procedure);
// Above 0 when done, 0 when the device does not have the escape, or an SP_
// code from the document calls it stands for.
PLATFORM_API int Escape(HDC dc, int escape, int count, LPCSTR inData, void* outData);

// A printer as WIN.INI names it: [windows] device= "device,driver,port",
// [devices] "device=driver,port", [PrinterPorts] "device=driver,port,15,45".
struct PrinterName {
    std::string device, driver, port;
};
// The default printer of [windows] device=. When WIN.INI has no such line,
// the system's printer is installed first: the three lines are written
// where they are missing (lines already there are kept) and it is the
// default. False when the line does not name a device, driver and port, or
// the printer's lines could not be written.
PLATFORM_API bool GetDefaultPrinter(PrinterName& printer);
// The printers [devices] lists, in its order (well-formed lines only).
PLATFORM_API std::vector<PrinterName> InstalledPrinters();
