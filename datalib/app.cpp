// TESSARO's application object: it loads the processor when the library is
// loaded, and refuses the library when the processor cannot be loaded.
#include "classlib.h"
#include "processor.h"
#include "tree.h"

#include <string>

namespace {

class CTessaroApp : public CWinApp {
public:
    CTessaroApp() : CWinApp("tessaro.dll") {}

    BOOL InitInstance() override
    {
        SetDialogBkColor(0x00C0C0C0, 0x00000000); // light grey, black text
        // The processor is taken from this library's own directory, never
        // from a search path.
        char path[_MAX_PATH] = "";
        int length = GetModuleFileName(AfxGetInstanceHandle(), path, sizeof path);
        std::string directory(path, static_cast<std::size_t>(length > 0 ? length : 0));
        directory.erase(directory.find_last_of('\\') + 1);
        HINSTANCE library = LoadLibrary((directory + "QENVYN.DLL").c_str());
        if (library.value() <= HINSTANCE_ERROR) {
            CString message;
            message.Format("Unable to load QENVYN.dll (return value: %d)", library.value());
            AfxMessageBox(message);
            return FALSE;
        }
        tessaro::TheProcessor().library = library;
        return TRUE;
    }

    int ExitInstance() override
    {
        tessaro::Processor& processor = tessaro::TheProcessor();
        if (processor.library.value() > HINSTANCE_ERROR)
            FreeLibrary(processor.library);
        processor = tessaro::Processor{};
        // The tree and its companions go with the library.
        tessaro::TreeState& tree = tessaro::TheTree();
        tree.tree.RemoveAll();
        tree.treeCommands.clear();
        tree.requiredKeyQueue.clear();
        tree.visited.clear();
        return CWinApp::ExitInstance();
    }
};

CTessaroApp theApp;

} // namespace
