/*
 * Gets the printer host by casting the application object; null otherwise.
 */
#include "report/printerhost.h"

ReportPrinterHost* ReportPrinter()
{
    return dynamic_cast<ReportPrinterHost*>(AfxGetApp());
}
