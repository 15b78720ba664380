// What the screens ask of the main frame and the open project. Each call
// goes through the record at the end, which the frame and the commands fill
// when the program starts; before, a call answers as it does without a main
// frame.
#pragma once

#include <cstdint>
#include <string>

class CDocument;
class CWnd;

// The navigation-bar flags of the current module (0 without a main frame).
int16_t MainFrameNavBarFlags();
// The pixels the status bar and the bars of the navigation-bar flags take
// (0 without a main frame).
int MainFrameBarsHeight(int16_t flags);
// Whether the View menu's Data Window option is on.
int16_t MainFrameDataWindowShown();
// Goes to a module state (0-37), screen-defined dialog (2500-2999), tab
// dialog (3000-3999) or screen command (31000-31999) as the frame's
// navigation does; the result of its last step, 0 without a main frame.
long MainFrameNavigateTo(unsigned target);
// The navigation's check that the components a target needs exist, asked
// with the owner of its prompt; TRUE without a main frame.
int16_t MainFrameEnsureModuleComponents(uint16_t target, CWnd* owner);
// A screen button's command (31000-31999) through the main frame; 0
// without one.
long MainFrameScreenButtonCommand(unsigned id);
// While the main frame shows its status bar: the focused control's prompt
// in the first pane and the command, keyword and source of its value in
// the others ("", 0, 0, 0 clears them).
void MainFrameShowControlStatus(const char* prompt, int32_t valueStatus, int32_t command, int32_t keyword);

// The quick menu of the data-bound controls and diagrams: bit i of the mask
// enables command 220 + i; the menu "QuickMenu" (kind 0) or "QuickMenu1" to
// "QuickMenu3" is tracked at a screen point for the main window. Done by
// the quick commands.
void SetQuickMenuFlags(uint16_t mask);
void ShowQuickMenu(int x, int y, unsigned trackFlags, int16_t kind);

// The module the main frame shows; 4 is the building's 3-D view.
extern int16_t& CurrentModuleState;
// The command of the main component of a module state (state 4: the shade
// command of setting 451); done by the navigation.
int32_t ModuleStateToCommand(int16_t state);
// 1 while the component tree window of Tree List exists; the window clears
// it when it goes.
extern int16_t& TreeWindowOpen;

// The frame's recalculation of the geometry, while updates are on.
void RecalculateFrameGeometry();
// After a component was deleted: the database navigation bar's selections
// cleared (when shown), the geometry, the 3-D data and the lookup caches
// made again.
void ResetAfterComponentDeletion();

// A checkpoint of the open project's settings, its modified state and the
// model, for a dialog that may be cancelled; null without a project. Ended
// by EndProjectCheckpoint, the last taken first: `giveBack` puts back what
// was there when it was taken and has the frame and the views show it;
// otherwise what changed stays.
void* BeginProjectCheckpoint();
void EndProjectCheckpoint(void* checkpoint, bool giveBack);

// The site's latitude and longitude of the project document a view shows;
// false when the document is not the project's.
bool ProjectSiteLocation(CDocument* document, float& latitude, float& longitude);
// The project's 32-bit setting of the id (the map's bounds) in the project
// document a view shows (0 for an id that names no 32-bit setting), and its
// change (as the document's SetProjectData).
int32_t ProjectLongSetting(CDocument* document, int16_t id);
int16_t SetProjectSetting(CDocument* document, const void* value, int16_t id);
// The storage of the current project document's setting of the id; null
// without a document or such a setting.
void* CurrentProjectSetting(int16_t id);
// The storage of the setting of the id in the project document (null: the
// current one); null without such a document or setting.
void* ProjectSettingOf(CDocument* document, int16_t id);
// Stores a typed text as the current project document's setting of the id,
// converted to the setting's own type: 1 when stored, 0 when unchanged,
// refused or no such setting.
int16_t StoreCurrentProjectSetting(const char* text, int16_t id);

// The frame's part (the project's settings and site included), filled by
// the frame; the navigation's and the quick menu's part, filled by the
// commands; and what the locate-site map asks (sitemap.h), filled by both.
struct FrameServices {
    int16_t (*navBarFlags)() = nullptr;
    int (*barsHeight)(int16_t flags) = nullptr;
    int16_t (*dataWindowShown)() = nullptr;
    long (*navigateTo)(unsigned target) = nullptr;
    long (*screenButtonCommand)(unsigned id) = nullptr;
    void (*showControlStatus)(const char* prompt, int32_t valueStatus, int32_t command,
                              int32_t keyword) = nullptr;
    void (*recalculateGeometry)() = nullptr;
    void (*resetAfterComponentDeletion)() = nullptr;
    bool (*projectSiteLocation)(CDocument* document, float& latitude, float& longitude) = nullptr;
    int32_t (*projectLongSetting)(CDocument* document, int16_t id) = nullptr;
    int16_t (*setProjectSetting)(CDocument* document, const void* value, int16_t id) = nullptr;
    void* (*projectSettingOf)(CDocument* document, int16_t id) = nullptr;
    int16_t (*storeCurrentProjectSetting)(const char* text, int16_t id) = nullptr;
    std::string (*projectWeatherFileName)(CDocument* document) = nullptr;
    void* (*beginProjectCheckpoint)() = nullptr;
    void (*endProjectCheckpoint)(void* checkpoint, bool giveBack) = nullptr;

    int16_t (*ensureModuleComponents)(uint16_t target, CWnd* owner) = nullptr;
    int32_t (*moduleStateToCommand)(int16_t state) = nullptr;
    void (*setQuickMenuFlags)(uint16_t mask) = nullptr;
    void (*showQuickMenu)(int x, int y, unsigned trackFlags, int16_t kind) = nullptr;
    int (*runWeatherFileDialog)(float minLatitude, float maxLatitude, float minLongitude, float maxLongitude,
                                CWnd* parent) = nullptr;
};
FrameServices& TheFrameServices();
