#include "reportdrive.h"

#include "harness/treepaths.h"
#include "resultsformat/description.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace reportdrive {

void WriteFile(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void Prepare(const std::string& driveC)
{
    const fs::path velora = fs::path(driveC) / "VELORA";
    const fs::path source = harness::SourceTree();
    // The installation's reports make way for the fixtures.
    fs::remove_all(velora / "REPORTS");
    fs::create_directories(velora / "REPORTS");
    for (const auto& report : fs::directory_iterator(source / "viewer/tests/reports"))
        fs::copy_file(report.path(), velora / "REPORTS" / report.path().filename(),
                      fs::copy_options::overwrite_existing);

    // The projects: the sample where the installation puts it, the goldens
    // of every version two levels down, one project in the root itself.
    const fs::path projects = velora / "PROJECTS";
    const fs::path goldens = source / "editor/app/tests/projects";
    // The installation's own projects and weather files make way for these.
    fs::remove_all(projects);
    fs::remove_all(velora / "WEATHER");
    fs::create_directories(projects / "SAMPLE");
    fs::copy_file(source / "data/PROJECTS/SAMPLE/SAMPLE.VLP", projects / "SAMPLE/SAMPLE.VLP",
                  fs::copy_options::overwrite_existing);
    for (const char* version : {"1", "2", "3", "5"}) {
        fs::path folder = projects / "GOLDEN" / (std::string("V") + version);
        fs::create_directories(folder);
        fs::copy_file(goldens / (std::string("VERSION") + version + ".VLP"),
                      folder / (std::string("VERSION") + version + ".VLP"),
                      fs::copy_options::overwrite_existing);
    }
    fs::copy_file(goldens / "SETTINGS.VLP", projects / "GOLDEN/SETTINGS.VLP",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(goldens / "VERSION5.VLP", projects / "LOOSE.VLP", fs::copy_options::overwrite_existing);

    // Results of the sample's run: hourly loads and EEI data (the non-hourly
    // loads are missing); EEI data of VERSION1 too.
    auto eei = resultsformat::FormatDescribedFile(
        "KIND eei\nCOMPONENT \"BLDG\"\nENTRY 1 1 \"BLDG\" CONSTANT 1\n", "EEI");
    std::string eeiBytes(reinterpret_cast<const char*>(eei.data()), eei.size());
    WriteFile((projects / "SAMPLE/SAMPLE.LIN").string(), "hourly loads");
    WriteFile((projects / "SAMPLE/SAMPLE.EEI").string(), eeiBytes);
    WriteFile((projects / "GOLDEN/V1/VERSION1.EEI").string(), eeiBytes);

    // The weather tree; the list reads no weather file.
    for (const char* file : {"USA/CHICAGO.BIN", "USA/DENVER.BIN", "EUROPE/PARIS.BIN"})
        WriteFile((velora / "WEATHER" / file).string(), "weather");

    WriteFile((fs::path(driveC) / "WINDOWS/Lumira.INI").string(),
              std::string("[SelectedResults]\r\nNumEntries=2\r\nEntry1=") + Version1 + "\r\nEntry2=" +
                  Sample + "\r\n[SelectedWeather]\r\nNumEntries=1\r\nEntry1=" + Chicago + "\r\n");
}

} // namespace reportdrive
