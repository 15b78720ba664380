// Hourly Results Filtering in the real window, on a default filter, or with
// "july" on the command line on July at hourly steps, or with "search" on a
// week found by its peak daily sum over a date range. Save Filter writes
// into the filter folder of LUMIRA.INI; closing the dialog ends the program.
#include "base/shared.h"
#include "sheets/filterdlgs.h"

#include <cstring>

namespace {

class CFilterDemo : public CWinApp {
public:
    CFilterDemo() : CWinApp("Hourly Results Filtering") {}
    BOOL InitInstance() override
    {
        InitSharedGdiObjects(CWnd::GetDesktopWindow());
        HourlyFilter filter;
        SetDefaultFilter(filter);
        const CString choice = m_lpCmdLine ? m_lpCmdLine : "";
        if (choice.CompareNoCase("july") == 0) {
            std::strcpy(filter.description, "July at hourly steps");
            filter.displayPeriod = hourlux::PeriodMonth;
            filter.month = 6;
        } else if (choice.CompareNoCase("search") == 0) {
            std::strcpy(filter.description, "The week of the peak daily sum");
            filter.userDefined = 0;
            filter.timeStep = hourlux::StepDaily;
            filter.periodFilter = 2;
            filter.dataDescription = 3;
        }
        {
            CHourlyFilterDlg dialog(&filter, nullptr);
            dialog.DoModal();
        }
        DeleteSharedGdiObjects();
        return FALSE;
    }
};

CFilterDemo theApp;

} // namespace
