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

#include <sys/stat.h>

#include <memory>
#include <string>

inline constexpr const char* GeneratedProjectPath = "C:\\BENCH\\GEN.VLP";

// The same for a project of its own input text.
inline bool SaveGeneratedInput(const std::string& driveC, const std::string& input)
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
    mkdir((driveC + "/BENCH").c_str(), 0755);
    harness::WriteHostFile(driveC + "/BENCH/GEN.INP", input);
    TESSAROINITFILEDIRINFO("C:\\BENCH\\", "C:\\VELORA\\QENZ\\", "GEN.INP");
    if (READQENVYNINPUTFILE(0, 0, 0, 12) != 0)
        return false;
    CVeloraDoc doc;
    doc.m_strProjectTitle = "Generated";
    doc.m_strInputFile = "GEN.INP";
    doc.m_strInputDir = "C:\\BENCH\\";
    return doc.OnSaveDocument(GeneratedProjectPath) != 0;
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
// the project saved at GeneratedProjectPath, gone to the module state; its
// main frame, null when a step failed.
inline CMainFrame* StartEditorOnGeneratedProject(std::unique_ptr<CVeloraApp>& app, int16_t state)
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
    if (!frame || !app->OpenDocumentFile(GeneratedProjectPath))
        return nullptr;
    program.PumpUntilIdle();
    frame->NavigateTo(state);
    program.PumpUntilIdle();
    CDocument* document = frame->GetActiveDocument();
    return document && document->GetPathName().CompareNoCase(GeneratedProjectPath) == 0 ? frame : nullptr;
}
