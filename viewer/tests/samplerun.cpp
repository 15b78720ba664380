/*
 * Runs the installed sample project as a calculation run: the vocabulary is loaded, TESSARO reads
 * the input and writes the standard input file, LOADRIX simulates the year with the given weather,
 * and the golden key file is copied beside the results. Run stops at the first failing stage and
 * names it, returning empty on success; ChooseSample then points Lumira.INI at the sample and the
 * default Weather file.
 */
#include "samplerun.h"

#include "keyvant/keyvant.h"
#include "loadrix/loadrix.h"
#include "tessaro/tessaro.h"

#include "harness/treepaths.h"
#include "win/filesystem.h"

#include <fstream>

namespace samplerun {

std::string Run(const char* weather)
{
    if (LOADVYNKEYFILE("C:\\VELORA\\QENZ\\VYNKEYS.DEF", "VYNKEYS.DEF", nullptr) != 1)
        return "the vocabulary";
    if (TESSAROINITIALIZE() != 1)
        return "TESSARO";
    TESSAROINITFILEDIRINFO(Folder, "C:\\VELORA\\QENZ\\", "SAMPLE.INP");
    // Short-circuiting keeps reading, dependency evaluation and writing in order and skips the
    // rest after any failure.
    if (READQENVYNINPUTFILE(0, 0, 0, 0) != 0 || TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0) != 0 ||
        WRITEVYNSTDFILE() != 0)
        return "the standard input file";
    if (RUNLOADSSIMULATION(Folder, "C:\\VELORA\\QENZ\\", "SAMPLE", weather, nullptr, 1) != 0)
        return "the simulation";
    // VELORA writes the key file beside the project after the run; its
    // writer is held to the sample's golden key file.
    std::ifstream golden(std::string(harness::SourceTree()) + "/editor/app/tests/projects/SAMPLE.NHK",
                         std::ios::binary);
    std::ofstream key(dosfs::HostPath(std::string(Folder) + "SAMPLE.NHK"), std::ios::binary);
    if (!golden || !(key << golden.rdbuf()) || !key.flush())
        return "the key file";
    return {};
}

void ChooseSample(const std::string& driveC)
{
    std::ofstream(driveC + "/WINDOWS/Lumira.INI", std::ios::binary)
        << "[SelectedResults]\r\nNumEntries=1\r\nEntry1=c:\\velora\\projects\\sample\\sample.vlp\r\n"
           "[SelectedWeather]\r\nNumEntries=1\r\nEntry1="
        << Weather << "\r\n";
}

} // namespace samplerun
