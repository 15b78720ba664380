// The editor's program-wide state in one record: every flag, setting, cache
// and shared object of the core that outlives a call. The names the rest of
// the program reads and writes (InStartup, ProjectDirectory, SharedDrawing,
// ...) are references to its members, declared beside the code they belong
// to and bound where that code is defined, at constant initialisation
// (constinit), so no initialiser of another file ever sees one unbound; each
// member starts at the value a new process has. The screens, dialogs and geometry keep records of their
// own (screenstate.h, geometrystate.h).
#pragma once

#include "base/drawing.h"
#include "classlib.h"
#include "res/veloraids.h"
#include "typedarrays.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CSimStatDlg;

struct CoreState {
    // The application (veloraapp.h).
    int16_t InStartup = 0;
    int16_t AltNavBarLayout = 0;
    int16_t ScreenDataLoaded = 0;
    int16_t LibraryDataLoaded = 0;
    UINT ViewerStartResult = 0;
    int16_t LastBuildingModule = 4;
    HINSTANCE VeloraInstance;
    int16_t StatusCommandWidth = 0;
    int16_t StatusKeywordWidth = 0;
    int16_t StatusValueSourceWidth = 80;
    int16_t DrawIconButtons = 1;
    CString NonHourlyKeyCommand;
    CString NonHourlyKeyText;
    CString TemplateDirectory;   // inifile.h
    CString SponsorWndClassName; // aboutdlg.h

    // The project (veloradoc.h).
    CString ProjectDirectory;
    CString ProjectName;
    int16_t AbortProjectLoad = 0;
    int16_t OutsideProjectSetting = 0;
    int32_t ComponentTreeChangeCounter = 0;
    int16_t CurrentModuleState = 0;

    // The main frame, navigation and the screens' commands (mainframe.h,
    // navigation.h, screencommands.h, screenservices.h).
    int16_t TreeWindowOpen = 0;
    int32_t LastPaneCommand = -1;
    int32_t LastPaneKeyword = -1;
    int32_t LastPaneValueStatus = -1;
    int16_t ExpressionListingSwitch = 0;
    int16_t FlushExpressionFileSwitch = 0;
    int16_t PlantDiagramState = 17;
    int32_t HolidaysCommand = 0;
    int32_t HolidayMonthsKeyword = 0;
    int32_t HolidayDaysKeyword = 0;
    int16_t SkipLocateRebuild = 0;
    std::array<WORD, ID_QUICK_LAST - ID_QUICK_FIRST + 1> QuickMenuFlags{}; // the quick menus' enabled items

    // Edits (editcommit.h).
    int16_t EditTrackingOn = 1;
    int16_t ReevaluatingComponents = 0;
    int16_t RequiredPromptDepth = 0;
    int16_t DiagramDataChanged = 0;
    int16_t PlantDataChanged = 0;
    int16_t GeometryUpdatesEnabled = 1;
    CLongArray ChangedSymbolCommands;

    // The names of the open library written into the data library's lookup
    // table: the table, the library and how many rows it got.
    std::byte* BoundTable = nullptr;
    int16_t CurrentLibraryIndex = -1;
    int32_t WrittenRows = 0;

    // The run (simrun.h, nonhourlykey.h).
    CSimStatDlg* SimStatusWindow = nullptr;
    int32_t SimStatusLastPhase = -1;
    int16_t NonHourlyKeyID = 0;

    // Drawing (drawing.h). The shared objects and the symbol-list buffer
    // are owned here: ResetEditorState deletes them.
    int16_t FullScreenWidth = 0;
    int16_t UsableScreenHeight = 0;
    int16_t ScreenCharWidth = 0;
    int16_t ScreenCharHeight = 0;
    int16_t ScreenScaleOn = 1;
    float ScreenSizeFactorX = 1;
    float ScreenSizeFactorY = 1;
    float CharWidthRatio = 1;
    float CharHeightRatio = 1;
    int16_t DefaultDialogBackground = 1;
    int16_t BlackDiagramBackground = 1;
    BYTE* SymbolListBuffer = nullptr;
    SharedDrawingObjects* SharedDrawing = nullptr;
    int16_t TextColorRed[TextColorStates] = {};
    int16_t TextColorGreen[TextColorStates] = {};
    int16_t TextColorBlue[TextColorStates] = {};
    int16_t BayWidth = 0;
    int16_t BayHeight = 0;
    int16_t PlanColors[5][2][3] = {}; // [kind][active][red, green, blue]
    // The background the plan colours were read for (-1: not read) and the
    // count of the program's writes to VELORA.INI when they were.
    int16_t PlanColorsBackground = -1;
    uint32_t PlanColorsIniWrites = 0;
    uint32_t IniWrites = 0; // inifile.h
};

extern CoreState TheCoreState;

// The rooms above this one (the screens, the dialogs) keep records of their
// own; each registers the function that resets it, once, from a namespace-
// scope initialiser of the file that defines its record.
bool RegisterStateReset(void (*reset)());

// Puts the core's record and the screens', dialogs' and geometry's back to
// their start values, as a new process has them, and releases what they own:
// for a program that runs the editor more than once (the tests), between two
// runs, with no window of the editor left. The controls' window classes must
// go before the next run too, as the window manager's reset takes them: a
// class is registered again only when missing, and that is when it keeps
// the system's procedure.
void ResetEditorState();
