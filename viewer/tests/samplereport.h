// The viewer started on the sample's run (run first on the test's drive C
// and chosen in LUMIRA.INI), with View Report on a report of its list by
// name, as a user opens the shipped reports.
#pragma once

#include "lumirahost.h"

#include "report/datarequest.h"
#include "res/lumiraids.h"
#include "samplerun.h"
#include "shell/mainview.h"
#include "shell/reportview.h"

#include <string>

class SampleReportHost : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        const std::string failed = samplerun::Run();
        ASSERT_EQ(failed, "") << "the sample's run";
        samplerun::ChooseSample(program.Drives().DriveC());
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        CloseAllResultsFiles();
        LumiraHost::TearDown();
    }

    // View Report on the report of that name in the list; the page view, or
    // null when the list or the report is not there.
    CReportView* View(const char* name)
    {
        auto* list = dynamic_cast<CMainView*>(frame->GetActiveView());
        if (!list)
            return nullptr;
        CHelpListBox& reports = list->ReportList();
        const int found = reports.FindStringExact(-1, name);
        if (found < 0)
            return nullptr;
        reports.SetCurSel(found);
        list->SendMessage(WM_COMMAND, IDC_REPORT_LIST, MAKELPARAM(reports.m_hWnd.value(), LBN_SELCHANGE));
        frame->SendMessage(WM_COMMAND, ID_VIEW_REPORT);
        program.PumpUntilIdle();
        return dynamic_cast<CReportView*>(frame->GetActiveView());
    }
};
