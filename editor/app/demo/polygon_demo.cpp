// A program for looking at the polygon dialog in the real window:
//
//     POLYDEMO.EXE [0 | 1 | 2 | 3]
//
// The editor starts on the sample project, the project-open dialog answered
// by itself, and opens the Polygon Data dialog on the open office's polygon
// over the ground floor with its spaces, in the mode given: 0 Display
// Options, 1 Select Shape (a rectangle), 2 Add/Delete Vertex (the default)
// with a vertex about to be added, 3 Split Segment with a split point. Built beside the
// image, never installed; it runs on a linked copy of the image. A picture,
// on a machine without a screen:
//
//     scripts/snap polygon.png 30 build/release/demo/POLYDEMO.EXE 2
#include "app/veloradoc.h"
#include "demodrive.h"
#include "geometry/polyshapedlg.h"
#include "geometry/polyshapes.h"
#include "plan/geometrysettings.h"
#include "sampledemo.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <cstdlib>

namespace {

CVeloraApp demoApp;
int16_t demoMode = PolyModeAddDeleteVertex;

LONG Named(const char* command, const char* name)
{
    VynInfo info;
    info.commandName = command;
    if (!GETVYNINFO(&info, 0))
        return 0;
    LONG symbol = VYNSYMBOLNAMETOINDEX(name, GETSYMBOLTYPEFROMVYNCOMMAND(info.command));
    return symbol > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(info.command, symbol) : 0;
}

// Once the dialog shows: a vertex about to be added (an angle and distance
// from the current vertex), or a split point given by its Y.
void CALLBACK ShowPendingEdit(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    HWND window = FindWindow(nullptr, "'Open office plan' Polygon Data");
    auto* dialog = dynamic_cast<CPolyShapeDlg*>(CWnd::FromHandlePermanent(window));
    if (!dialog)
        return;
    if (demoMode == PolyModeAddDeleteVertex) {
        *GeometryFloatSetting(2034) = -135.0f;
        *GeometryFloatSetting(2035) = 6.0f;
        dialog->SyncAddPosition(0);
    } else if (demoMode == PolyModeSplitSegment) {
        *GeometryFloatSetting(2043) = 4.0f;
        dialog->SyncSplitPoint(SplitYEditId);
        dialog->DrawSplitRanges();
    }
    dialog->SendMessage(WM_REFRESHALL);
    if (dialog->m_pDiagram)
        dialog->m_pDiagram->Invalidate();
}

void CALLBACK OpenPolygonDialog(HWND, UINT, UINT id, DWORD)
{
    KillTimer(HWND{}, id);
    CMainFrame* frame = GetMainFrame();
    LONG floor = Named("FLOOR", "Ground floor");
    LONG space = Named("SPACE", "Open office ground");
    LONG polygon = Named("POLYGON", "Open office plan");
    if (!frame || floor <= 0 || space <= 0 || polygon <= 0)
        return;
    for (LONG reference : {floor, space, polygon})
        SETACTIVEVYNREFERENCE(reference, 0, 1);
    // The floor behind the polygon, with its spaces.
    *GeometryShortSetting(2025) = 1;
    *GeometryShortSetting(2026) = 1;
    if (demoMode == PolyModeSelectShape) {
        PolygonShapeIndex = 2;
        *GeometryFloatSetting(2011) = 16.0f;
        *GeometryFloatSetting(2012) = 12.0f;
    }
    SetTimer(HWND{}, 2, 1500, ShowPendingEdit);
    CPolyShapeDlg::LastMode = demoMode;
    CPolyShapeDlg dialog(0, frame);
    dialog.DoModal();
}

} // namespace

int main(int argc, char** argv)
{
    DemoDriveC driveC("polydemo");
    if (!driveC.Made())
        return 1;
    if (argc > 1)
        demoMode = static_cast<int16_t>(std::atoi(argv[1]) & 3);
    return RunOnSample(
        demoApp, 0, [](CMainFrame*) { SetTimer(HWND{}, 1, 3000, OpenPolygonDialog); }, false);
}
