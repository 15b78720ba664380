// The printer a report's pages are laid out for. It is the program's (its
// application object's), which the report reaches through this interface:
// the application implements it.
#pragma once

#include "classlib.h"

#include <cstdint>

class ReportPrinterHost {
public:
    // The printer's DEVMODE fields; nothing happens without a DEVMODE.
    virtual void SetPrinterOrientation(int16_t value) = 0;
    virtual void SetPrinterPaperSize(int16_t value) = 0;
    // The paper's size in hundredths of an inch, its orientation and paper
    // id, each given only when asked for; FALSE without a DEVMODE, or
    // without a DEVNAMES (then orientation and paper id are given).
    virtual BOOL GetPrinterPage(CSize* size, int16_t* orientation, int16_t* paper) = 0;
    // Takes the system's default printer as the program's printer.
    virtual void SelectDefaultPrinter() = 0;

protected:
    ~ReportPrinterHost() = default;
};

// The running program's printer host: its application object, when that
// implements the interface; else null.
ReportPrinterHost* ReportPrinter();
