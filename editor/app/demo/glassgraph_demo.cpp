// A program for looking at the glass graph of a screen dialog in the real
// window:
//
//     GLASSDEMO.EXE [construction]
//
// The editor starts on the sample project, gives it a double-glazed glass
// type code with its optical values at the ten angles of incidence, makes
// it the active one and goes to its screen dialog (2510): the dialog's
// edits over the graph of its solar transmittance, reflectance and
// absorptance and visible transmittance. With "construction" it shows
// instead the heat-transfer graph of the sample's first construction on
// the main-menu screen. Built beside the image, never installed. A picture, on a machine without a screen:
//
//     scripts/snap graph-2510.png 30 build/release/demo/GLASSDEMO.EXE
#include "base/messages.h"
#include "demodrive.h"
#include "sampledemo.h"

#include "screens/kapgraph.h"

#include "keyvant/keyvant.h"
#include "panorix/pxcontrol.h"
#include "tessaro/tessaro.h"

#include <cstring>

namespace {

CVeloraApp demoApp;

LONG KeywordOf(const char* name)
{
    VynInfo info;
    info.commandName = "GLASS-TYPE-CODE";
    info.keywordName = name;
    return GETVYNINFO(&info, 0) ? info.keyword : 0;
}

void SetValue(LONG glass, LONG reference, const char* keyword, float value, SHORT element)
{
    VYNSETDATA(glass, KeywordOf(keyword), &value, reference, 0, 0, 0, element, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
               1);
}

void CALLBACK ShowDialog(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    VynInfo info;
    info.commandName = "GLASS-TYPE-CODE";
    if (!GETVYNINFO(&info, 0))
        return;
    LONG glass = info.command;
    LONG reference = VYNCREATEOBJECT(glass, 0, "Double clear");
    // Two clear panes: transmittance falling off towards grazing incidence.
    const float solar[10] = {0.70f, 0.70f, 0.69f, 0.68f, 0.66f, 0.62f, 0.55f, 0.44f, 0.26f, 0.0f};
    const float visible[10] = {0.78f, 0.78f, 0.77f, 0.76f, 0.74f, 0.70f, 0.63f, 0.51f, 0.30f, 0.0f};
    const float outer[10] = {0.11f, 0.11f, 0.12f, 0.12f, 0.13f, 0.13f, 0.14f, 0.14f, 0.13f, 0.0f};
    const float inner[10] = {0.07f, 0.07f, 0.07f, 0.07f, 0.08f, 0.08f, 0.08f, 0.07f, 0.05f, 0.0f};
    SetValue(glass, reference, "NLAYER", 2, 0);
    for (SHORT angle = 0; angle < 10; ++angle) {
        SetValue(glass, reference, "TSOL", solar[angle], angle);
        SetValue(glass, reference, "TVIS", visible[angle], angle);
        SetValue(glass, reference, "ABS-1", outer[angle], angle);
        SetValue(glass, reference, "ABS-2", inner[angle], angle);
    }
    TESSAROINSTALLVALUES(1);
    LONG changes = 0;
    INSERTVYNTREENODE(0, glass, reference, &changes);
    SETACTIVEVYNREFERENCE(reference, 0, 1);
    if (CMainFrame* frame = GetMainFrame())
        frame->PostMessage(WM_NAVIGATE, 2510);
}

// The first construction made the active one and its graph put on the
// main-menu screen below its buttons, as a GRAPH record places it.
void CALLBACK ShowConstructionGraph(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    VynInfo info;
    info.commandName = "CONSTRUCTION";
    CMainFrame* frame = GetMainFrame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    if (!view || !GETVYNINFO(&info, 0))
        return;
    LONG construction = GETVYNFIRSTREFERENCEINDEX(info.command);
    LONG changes = 0;
    INSERTVYNTREENODE(0, info.command, construction, &changes);
    SETACTIVEVYNREFERENCE(construction, 0, 1);
    CPXControl record;
    record.m_nType = 25;
    record.m_nID = record.m_nID2 = record.m_nID3 = 26102;
    record.m_nCommand = info.command;
    record.m_nKeyword = static_cast<int16_t>(ConstructionGraphKind);
    record.m_nX = 230;
    record.m_nY = 500;
    record.m_nHeight = 130;
    record.m_nWidth = 560;
    CreateGraphControl(view, record, RecordPlacement{});
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("glassdemo");
    if (!driveC.Made())
        return 1;
    TIMERPROC show =
        argc > 1 && std::strcmp(argv[1], "construction") == 0 ? ShowConstructionGraph : ShowDialog;
    return RunOnSample(
        demoApp, 0, [show](CMainFrame*) { SetTimer(HWND{}, 1, 3000, show); }, false);
}
