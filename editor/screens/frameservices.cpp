// The screens' calls of the main frame, the open project and the commands,
// forwarded through the record the frame and the commands fill.
#include "screens/frameservices.h"
#include "screens/sitemap.h"

// The single record for the whole program, kept as a function-local static so it exists before the
// first caller reads it, whatever order the program's other statics are made in. The frame and the
// commands write their function pointers into this same object.
FrameServices& TheFrameServices()
{
    static FrameServices services;
    return services;
}

int16_t MainFrameNavBarFlags()
{
    auto flags = TheFrameServices().navBarFlags;
    // Each forwarder copies the pointer into a local and calls it only when it is set. While the
    // frame has not filled it, the call gives the fallback of a program without a main frame, 0
    // here.
    return flags ? flags() : 0;
}

int MainFrameBarsHeight(int16_t flags)
{
    auto height = TheFrameServices().barsHeight;
    return height ? height(flags) : 0;
}

int16_t MainFrameDataWindowShown()
{
    auto shown = TheFrameServices().dataWindowShown;
    return shown ? shown() : 0;
}

long MainFrameNavigateTo(unsigned target)
{
    auto navigate = TheFrameServices().navigateTo;
    return navigate ? navigate(target) : 0;
}

int16_t MainFrameEnsureModuleComponents(uint16_t target, CWnd* owner)
{
    auto ensure = TheFrameServices().ensureModuleComponents;
    // With no check installed the answer is 1, so a target counts as having its components and
    // navigation goes on rather than stopping.
    return ensure ? ensure(target, owner) : 1;
}

long MainFrameScreenButtonCommand(unsigned id)
{
    auto command = TheFrameServices().screenButtonCommand;
    return command ? command(id) : 0;
}

void MainFrameShowControlStatus(const char* prompt, int32_t valueStatus, int32_t command, int32_t keyword)
{
    if (auto show = TheFrameServices().showControlStatus)
        show(prompt, valueStatus, command, keyword);
}

void SetQuickMenuFlags(uint16_t mask)
{
    if (auto set = TheFrameServices().setQuickMenuFlags)
        set(mask);
}

void ShowQuickMenu(int x, int y, unsigned trackFlags, int16_t kind)
{
    if (auto show = TheFrameServices().showQuickMenu)
        show(x, y, trackFlags, kind);
}

int32_t ModuleStateToCommand(int16_t state)
{
    auto command = TheFrameServices().moduleStateToCommand;
    return command ? command(state) : 0;
}

void RecalculateFrameGeometry()
{
    if (auto recalculate = TheFrameServices().recalculateGeometry)
        recalculate();
}

void ResetAfterComponentDeletion()
{
    if (auto reset = TheFrameServices().resetAfterComponentDeletion)
        reset();
}

void* BeginProjectCheckpoint()
{
    auto begin = TheFrameServices().beginProjectCheckpoint;
    return begin ? begin() : nullptr;
}

void EndProjectCheckpoint(void* checkpoint, bool giveBack)
{
    // Nothing happens when no end call is installed or the checkpoint is null.
    // BeginProjectCheckpoint returns null without a project or a frame, so callers can always pair
    // the two calls without testing the checkpoint.
    if (auto end = TheFrameServices().endProjectCheckpoint; end && checkpoint)
        end(checkpoint, giveBack);
}

bool ProjectSiteLocation(CDocument* document, float& latitude, float& longitude)
{
    auto location = TheFrameServices().projectSiteLocation;
    // The && makes the result false both when no call is installed and when the installed call
    // answers false. In the first case latitude and longitude are left as the caller passed them.
    return location && location(document, latitude, longitude);
}

int32_t ProjectLongSetting(CDocument* document, int16_t id)
{
    auto setting = TheFrameServices().projectLongSetting;
    return setting ? setting(document, id) : 0;
}

int16_t SetProjectSetting(CDocument* document, const void* value, int16_t id)
{
    auto set = TheFrameServices().setProjectSetting;
    return set ? set(document, value, id) : 0;
}

void* CurrentProjectSetting(int16_t id)
{
    // A null document asks the installed call for the current project document's setting, as
    // ProjectSettingOf's rule for null says.
    return ProjectSettingOf(nullptr, id);
}

void* ProjectSettingOf(CDocument* document, int16_t id)
{
    auto setting = TheFrameServices().projectSettingOf;
    return setting ? setting(document, id) : nullptr;
}

int16_t StoreCurrentProjectSetting(const char* text, int16_t id)
{
    auto store = TheFrameServices().storeCurrentProjectSetting;
    return store ? store(text, id) : 0;
}

int RunWeatherFileDialog(float minLatitude, float maxLatitude, float minLongitude, float maxLongitude,
                         CWnd* parent)
{
    auto run = TheFrameServices().runWeatherFileDialog;
    return run ? run(minLatitude, maxLatitude, minLongitude, maxLongitude, parent) : 0;
}

std::string ProjectWeatherFileName(CDocument* document)
{
    auto name = TheFrameServices().projectWeatherFileName;
    // Without a frame the name is an empty string rather than a failure, so callers can test it
    // with empty().
    return name ? name(document) : std::string();
}
