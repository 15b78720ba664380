// The viewer's report files as a person may hand them to File Open or keep
// them in the report folder: the first byte chooses
//   0: the report opened as the viewer opens it, its values then loaded
//      (the value blocks its requests ask for are made and filled, with no
//      results file open), every page drawn as the report view prints it
//      to a memory context, and what opened saved and opened again;
//   1: the leading part the report list reads of every report file.
// Any text opens or is refused with a message; nothing crashes, hangs,
// leaks or asks for more memory than the report can use, and a report the
// viewer saves always opens again.
#include "base/graphkitcalls.h"
#include "files/docheader.h"
#include "files/textrecordfile.h"
#include "harness/treepaths.h"
#include "report/lumiradoc.h"
#include "shell/reportview.h"
#include "viewer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Every page of a report, drawn by the report view as it prints: the page
// built and drawn through the graph kit, then played on the context in the
// view's mapping, once before and once after the kit page is open.
void DrawPages(CLumiraDoc& doc)
{
    HDC screen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(screen));
    HBITMAP paper = ::CreateCompatibleBitmap(screen, 204, 264);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, paper);
    dc.m_bPrinting = TRUE;
    {
        CReportView view;
        doc.AddView(&view);
        for (int page = 0; page < doc.m_pages.GetSize(); ++page) {
            view.currentPage = static_cast<int16_t>(page);
            view.DiscardPage();
            for (int played = 0; played < 2; ++played) {
                view.OnPrepareDC(&dc);
                view.OnDraw(&dc);
            }
        }
        view.DiscardPage();
    }
    ::SelectObject(dc.m_hDC, old);
    ::DeleteObject(paper);
    ::DeleteDC(dc.Detach());
}

void OpenReport()
{
    CLumiraDoc doc;
    if (!doc.OnOpenDocument("T:\\IN.RPT"))
        return;
    (void)doc.LoadData(-1);
    DrawPages(doc);
    if (!doc.OnSaveDocument("T:\\OUT.RPT"))
        std::abort();
    CLumiraDoc again;
    if (!again.OnOpenDocument("T:\\OUT.RPT"))
        std::abort(); // the viewer wrote a report it refuses
}

void ReadListing()
{
    lumira::CTextRecordFile file;
    try {
        file.OpenOrThrow("T:\\IN.RPT", lumira::CTextRecordFile::modeLoad);
        CLumiraDocHeader header;
        ReadReportListing(file, header);
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::TheViewer();
    // The drive C of these targets holds no modules: the kit is loaded from
    // beside the program, else from the build's installation image.
    if (!GetModuleHandle(graphkit::ModuleName) && LoadLibrary(graphkit::ModuleName).value() < 32) {
        const std::string image =
            std::string("Z:") + harness::BuildTree() + "/drive_c/VELORA/" + graphkit::ModuleName;
        if (LoadLibrary(image.c_str()).value() < 32)
            std::abort();
    }
    if (GraphKit::Initialise() < 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzz::TheViewer().BeginChosen("IN.RPT", data, size);
    if (data[0] % 2 == 0)
        OpenReport();
    else
        ReadListing();
    return 0;
}
