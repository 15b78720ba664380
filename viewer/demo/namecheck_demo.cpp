// LUMIRA in the real window on the shipped report "Space Loads" over the
// sample's run (simulated first when its results are missing):
//     NAMECHKD.EXE names    the key file of the run lacks the space "Meeting
//                           room first": Fix Missing Names comes up
//     NAMECHKD.EXE page N   page N (from 1) of the report, the second page
//                           repeated for every space
#include "shell/lumiraapp.h"
#include "viewreport.h"

#include "tests/samplerun.h"

#include "win/filesystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The run's key file, without the last space when asked.
bool WriteKeyFile(bool withoutSpace)
{
    const std::string path = dosfs::HostPath("C:\\VELORA\\PROJECTS\\SAMPLE\\SAMPLE.NHK");
    std::stringstream read;
    read << std::ifstream(path, std::ios::binary).rdbuf();
    std::string bytes = read.str();
    const std::string four = "KEYOBJ,  2070,  \"Space\",  4\r\n", gone = "      \"Meeting room first\"\r\n";
    if (withoutSpace && bytes.find(four) != std::string::npos && bytes.find(gone) != std::string::npos) {
        bytes.replace(bytes.find(four), four.size(), "KEYOBJ,  2070,  \"Space\",  3\r\n");
        bytes.erase(bytes.find(gone), gone.size());
    }
    return static_cast<bool>(std::ofstream(path, std::ios::binary) << bytes);
}

class CNameCheckDemo : public CLumiraApp {
public:
    BOOL InitInstance() override
    {
        if (!AfxStartModules())
            return FALSE;
        // A fresh run writes the whole key file.
        const std::string failed = samplerun::Run();
        if (!failed.empty()) {
            AfxMessageBox(("The sample could not be run: " + failed).c_str());
            return FALSE;
        }
        const std::string mode = m_lpCmdLine ? m_lpCmdLine : "";
        const bool names = mode.rfind("names", 0) == 0;
        const int page = mode.rfind("page ", 0) == 0 ? std::atoi(mode.c_str() + 5) : 1;
        if (!WriteKeyFile(names))
            return FALSE;
        samplerun::ChooseSample(dosfs::HostPath("C:\\"));
        if (!CLumiraApp::InitInstance())
            return FALSE;
        ViewReport(m_pMainWnd, "Space Loads", page - 1);
        return TRUE;
    }
};

CNameCheckDemo theApp;

} // namespace
