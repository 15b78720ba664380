// The demos' way to a shipped report over the sample's run: the sample is
// simulated first when its results or key file are missing, then its run
// and weather file are chosen in LUMIRA.INI.
#pragma once

#include "classlib.h"
#include "shell/lumiraapp.h"
#include "viewreport.h"

#include "tests/samplerun.h"

#include "win/filesystem.h"

#include <filesystem>
#include <string>

// False, after a message, when the sample could not be run.
inline bool PrepareSampleRun()
{
    if (!std::filesystem::exists(dosfs::HostPath("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.LRP")) ||
        !std::filesystem::exists(dosfs::HostPath("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.NHK"))) {
        const std::string failed = samplerun::Run();
        if (!failed.empty()) {
            AfxMessageBox(("The sample could not be run: " + failed).c_str());
            return false;
        }
    }
    samplerun::ChooseSample(dosfs::HostPath("C:\\"));
    return true;
}

// LUMIRA on the sample's run with View Report on the report the command
// line names ("Monthly Loads" when it names none); `OnReportPosted` runs
// once View Report is on its way.
class CSampleReportDemo : public CLumiraApp {
public:
    BOOL InitInstance() override
    {
        if (!AfxStartModules() || !PrepareSampleRun())
            return FALSE;
        const CString report = m_lpCmdLine && *m_lpCmdLine ? CString(m_lpCmdLine) : CString("Monthly Loads");
        if (!CLumiraApp::InitInstance())
            return FALSE;
        if (ViewReport(m_pMainWnd, report))
            OnReportPosted();
        return TRUE;
    }

protected:
    virtual void OnReportPosted() {}
};
