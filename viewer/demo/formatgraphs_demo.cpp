// Format Graphs in the real window on a shipped report over the sample's
// run, at its Data Series page: the sample is simulated first when its
// results or key file are missing, its run and weather file are chosen,
// View Report opens the report named on the command line ("Monthly Loads"
// when none is) and Format Graphs opens on its first page.
#include "sampledemo.h"

namespace {

class CFormatGraphsDemo : public CSampleReportDemo {
protected:
    void OnReportPosted() override { m_pMainWnd->PostMessage(WM_COMMAND, ID_FORMAT_GRAPHS); }
};

CFormatGraphsDemo theApp;

} // namespace
