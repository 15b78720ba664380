// The editor's benchmarks' generated project: the vocabulary and the model
// library started, a building of about `components` components written as
// C:\BENCH\GEN.INP in the drive C at `driveC` (a host directory), read, and
// saved by the editor's document as C:\BENCH\GEN.VLP. True when saved.
#pragma once

#include "GeneratedBuilding.h"
#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "app/veloradoc.h"
#include "base/inifile.h"

#include "harness/headless.h"
#include "harness/scratch.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

inline constexpr const char* GeneratedProjectPath = "C:\\BENCH\\GEN.VLP";

// The project of an input text: the vocabulary and the model library
// started, `input` written as <stem>.INP in the folder C:\<folder>\ of the
// drive C at `driveC`, read as the editor imports an input file, and saved
// by the editor's document as <stem>.VLP beside it, titled `title` and
// naming `weatherFile` (a weather file below the weather path, without its
// extension; empty for none). True when saved.
inline bool SaveProjectOfInput(const std::string& driveC, const std::string& folder, const std::string& stem,
                               const std::string& input, const char* title, const char* weatherFile = "")
{
    if (LOADVYNKEYFILE("C:\\VELORA\\QENZ\\VYNKEYS.DEF", "VYNKEYS.DEF", nullptr) != 1 || TESSAROINITIALIZE() != 1)
        return false;
    const auto* vocabulary = keyvant::internal::LoadedVocabulary();
    static LONG treeCommands[3];
    treeCommands[0] = 2;
    treeCommands[1] = vocabulary->FindCommand("FLOOR")->index;
    treeCommands[2] = vocabulary->FindCommand("SPACE")->index;
    INITVYNTREECOMMANDS(treeCommands);
    LoadTemplateDirectory();
    if (!WriteIniInt("options", "VYNErrorAction", 4))
        return false;
    std::string hostFolder = folder;
    std::replace(hostFolder.begin(), hostFolder.end(), '\\', '/');
    std::error_code made;
    std::filesystem::create_directories(driveC + "/" + hostFolder, made);
    harness::WriteHostFile(driveC + "/" + hostFolder + "/" + stem + ".INP", input);
    const std::string directory = "C:\\" + folder + "\\";
    const std::string inputFile = stem + ".INP";
    TESSAROINITFILEDIRINFO(directory.c_str(), "C:\\VELORA\\QENZ\\", inputFile.c_str());
    if (READQENVYNINPUTFILE(0, 0, 0, 12) != 0)
        return false;
    CVeloraDoc doc;
    doc.m_strProjectTitle = title;
    doc.m_strInputFile = inputFile.c_str();
    doc.m_strInputDir = directory.c_str();
    doc.m_strWeatherFile = weatherFile;
    return doc.OnSaveDocument((directory + stem + ".VLP").c_str()) != 0;
}

// The same for a project of its own input text, saved at
// GeneratedProjectPath.
inline bool SaveGeneratedInput(const std::string& driveC, const std::string& input)
{
    return SaveProjectOfInput(driveC, "BENCH", "GEN", input, "Generated");
}

inline bool SaveGeneratedProject(const std::string& driveC, int components)
{
    return SaveGeneratedInput(driveC, generated::Building(components));
}

// The headless program the editor's benchmarks run in, for as long as they
// run.
inline harness::HeadlessProgram& BenchProgram()
{
    static auto* program = [] {
        AfxStartModules();
        return new harness::HeadlessProgram;
    }();
    return *program;
}

// The editor started headless, without asking for missing components, on
// the project at `project` (by default the one saved at
// GeneratedProjectPath), gone to the module state; its main frame, null
// when a step failed.
inline CMainFrame* StartEditorOnGeneratedProject(std::unique_ptr<CVeloraApp>& app, int16_t state,
                                                 const char* project = GeneratedProjectPath)
{
    harness::HeadlessProgram& program = BenchProgram();
    if (!WriteIniInt("options", "ConfirmExistence", 0) || !WriteIniInt("options", "StartupHelpDialog", 0))
        return nullptr;
    app = std::make_unique<CVeloraApp>();
    program.WhenWindowAppears("Open Velora Project", [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDOK, 0); });
    if (!app->InitInstance())
        return nullptr;
    program.PumpUntilIdle();
    CMainFrame* frame = GetMainFrame();
    if (!frame || !app->OpenDocumentFile(project))
        return nullptr;
    program.PumpUntilIdle();
    frame->NavigateTo(state);
    program.PumpUntilIdle();
    CDocument* document = frame->GetActiveDocument();
    return document && document->GetPathName().CompareNoCase(project) == 0 ? frame : nullptr;
}
