// The road of a person through the screens, by clicks on the buttons as the
// installation defines them: from the main menu to Locate Site, through
// every building module by the bars, then Run Calculations and Review
// Results, each button leading where its caption says. The real results
// viewer stands beside the editor, as installed.
#include "apphost.h"

#include "base/inifile.h"
#include "screens/navbars.h"

#include "panorix/panorix.h"

#include "win/filesystem.h"

#include <filesystem>
#include <string>

namespace {

class ScreenRoad : public RealViewerHost {
protected:
    // The child of `parent`, at any depth, that shows `caption`.
    static HWND ButtonCaptioned(HWND parent, const std::string& caption)
    {
        for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            char text[128] = {};
            ::GetWindowText(child, text, sizeof text);
            if (caption == text)
                return child;
            if (HWND inner = ButtonCaptioned(child, caption))
                return inner;
        }
        return HWND{};
    }
    // Clicks the middle of the button with that caption in `parent`, as a
    // person does, and lets what it starts run.
    void Press(HWND parent, const std::string& caption)
    {
        HWND button = ButtonCaptioned(parent, caption);
        ASSERT_TRUE(button) << "no button '" << caption << "'";
        ASSERT_TRUE(::IsWindowVisible(button) && ::IsWindowEnabled(button)) << caption;
        RECT place{};
        ::GetWindowRect(button, &place);
        program.Click((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        program.PumpUntilIdle();
    }
    HWND View() const
    {
        CView* view = frame->GetActiveView();
        return view ? view->m_hWnd : HWND{};
    }
    // The state shown, its button pressed (and so disabled) on its bar, and
    // its data window's controls made from the state's own definition.
    void ExpectModule(int16_t state, CVLNavBar& bar, const std::string& caption)
    {
        EXPECT_EQ(CurrentModuleState, state) << caption;
        HWND button = ButtonCaptioned(bar.m_hWnd, caption);
        bar.OnUpdateCmdUI(frame, TRUE);
        EXPECT_FALSE(::IsWindowEnabled(button)) << caption << " shown pressed";
        const CPXDataWin* definition = PXGETDATAWINDOW(state, -1);
        ASSERT_NE(definition, nullptr) << caption;
        for (int i = 0; i < definition->m_rootCase.m_controls.GetSize(); ++i) {
            const CPXControl* control = definition->m_rootCase.m_controls.GetAt(i);
            if (control->m_nID >= 12000 && control->m_nID <= 18999) {
                EXPECT_TRUE(program.FindById(frame->m_hWnd, control->m_nID))
                    << caption << ": control " << control->m_nID << " of window " << definition->m_nID;
                break;
            }
        }
    }
};

TEST_F(ScreenRoad, FromTheMainMenuThroughEveryModuleToTheResults)
{
    ASSERT_NO_FATAL_FAILURE(StartOnSample());
    HWND viewer{};
    ASSERT_TRUE(program.PumpUntil([&] {
        return (viewer = FindWindow(ViewerWindowClass, nullptr)) != HWND{};
    })) << "the viewer starts beside the editor";
    ASSERT_EQ(CurrentModuleState, 0);

    // The main menu's first button.
    ASSERT_NO_FATAL_FAILURE(Press(View(), "Locate Site"));
    ASSERT_NO_FATAL_FAILURE(ExpectModule(1, frame->m_wndNavBar, "Locate Site"));

    // Building View on the module bar leads to the module last shown, as the
    // installation starts it the 3-D view.
    ASSERT_NO_FATAL_FAILURE(Press(frame->m_wndNavBar.m_hWnd, "Building View"));
    EXPECT_EQ(CurrentModuleState, GetIniInt("options", "DefaultBldgModule", 0));

    // Every building module by its bar, in the bar's order.
    const struct {
        const char* caption;
        int16_t state;
    } modules[] = {
        {"Spreadsheet", 3},      {"3-D View", 4},       {"Floor View", 5},        {"Zone Loads", 13},
        {"Water-Side HVAC", 17}, {"Air-Side HVAC", 33}, {"Utility Services", 35},
    };
    for (const auto& module : modules) {
        SCOPED_TRACE(module.caption);
        ASSERT_NO_FATAL_FAILURE(Press(frame->m_wndNavBar2.m_hWnd, module.caption));
        ASSERT_NO_FATAL_FAILURE(ExpectModule(module.state, frame->m_wndNavBar2, module.caption));
    }

    // Back to the main menu, whose Describe Building leads to the module
    // last shown.
    ASSERT_NO_FATAL_FAILURE(Press(frame->m_wndNavBar.m_hWnd, "Main Menu"));
    EXPECT_EQ(CurrentModuleState, 0);
    ASSERT_NO_FATAL_FAILURE(Press(View(), "Describe Building"));
    EXPECT_EQ(CurrentModuleState, 35);

    // Run Calculations opens the run's dialog; OK runs the sample.
    bool runAsked = false;
    program.WhenWindowAppears("Run Calculations", [&](HWND dialog) {
        runAsked = true;
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    program.AnswerMessageBox("which it does not simulate yet", IDOK); // the sample's pumps
    ASSERT_NO_FATAL_FAILURE(Press(frame->m_wndNavBar.m_hWnd, "Run Calculations"));
    EXPECT_TRUE(runAsked);
    EXPECT_TRUE(std::filesystem::exists(
        dosfs::HostPath(static_cast<const char*>(ProjectDirectory + ProjectName + ".LRP"))))
        << "the run wrote its results";

    // Review Results brings the viewer up from its icon.
    ASSERT_TRUE(program.PumpUntil([&] { return IsIconic(viewer) != FALSE; }));
    ASSERT_NO_FATAL_FAILURE(Press(frame->m_wndNavBar.m_hWnd, "Review Results"));
    EXPECT_TRUE(program.PumpUntil([&] { return !IsIconic(viewer); })) << "Review Results shows the viewer";
}

} // namespace
