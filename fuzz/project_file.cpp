// The editor's project file as a person or another program may hand it to
// File Open, and the text record file it is read through: the first byte
// chooses
//   0: the project opened as the editor opens it (its settings, then the
//      input file it names; any notice that asks is answered Continue);
//   1: the text record file read field by field, a text, an integer and a
//      real in turn, up to its end.
// Any text opens, or fails with the file exception of its first bad field;
// nothing crashes, hangs or leaks.
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "base/textrecordfile.h"
#include "installation.h"
#include "screens/kapcontrols.h"

#include "panorix/panorix.h"

#include "harness/scratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct Installation : fuzz::Installation {
    harness::TemporaryDirectory projects; // drive T
};

Installation* TheInstallation = nullptr;

// The notice of a missing input file or of input errors waits for a
// person: it is answered Continue as soon as its loop runs.
void AnswerNotice(HWND, UINT, UINT, DWORD)
{
    if (HWND notice = GetActiveWindow())
        PostMessage(notice, WM_COMMAND, IDOK, 0);
}

void OpenProject()
{
    UINT timer = SetTimer(HWND{}, 0, 0, AnswerNotice);
    {
        CVeloraDoc doc;
        doc.OnOpenDocument("T:\\PROJ.VLP");
    }
    KillTimer(HWND{}, timer);
    AbortProjectLoad = 0;
}

void ReadFields()
{
    try {
        velora::CTextRecordFile file("T:\\PROJ.VLP", velora::CTextRecordFile::modeLoad);
        // Every field takes a character at least: the file's size bounds them.
        for (DWORD field = 0; field <= file.GetLength(); ++field) {
            switch (field % 3) {
            case 0:
                (void)file.ReadString();
                break;
            case 1:
                (void)file.ReadInteger();
                break;
            case 2:
                (void)file.ReadReal();
                break;
            }
        }
    } catch (CException* e) {
        e->Delete();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheInstallation = new Installation;
    Installation& installation = *TheInstallation;
    installation.drives.Map('T', installation.projects.Path());
    // What the main frame sets up at the start for the dialogs.
    if (!PXINITALLDATA(0))
        std::abort();
    HWND window = CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
    InitSharedGdiObjects(CWnd::FromHandle(window));
    RegisterControlClasses();
    LoadTemplateDirectory();
    // The input files the seeds name, beside the project.
    if (!WRITEVYNTOFILE("T:\\PROJ.INP"))
        std::abort();
    for (const char* input : {"/data/PROJECTS/SAMPLE/SAMPLE.INP", "/data/DEFAULT/DEFAULT.INP"}) {
        std::string text = harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + input);
        installation.projects.Write(std::string_view(input).substr(std::string_view(input).rfind('/') + 1),
                                    text);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    TheInstallation->projects.Write("PROJ.VLP", TheInstallation->Begin(data, size));
    if (data[0] % 2 == 0)
        OpenProject();
    else
        ReadFields();
    return 0;
}
