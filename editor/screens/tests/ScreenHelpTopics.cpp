// Every definition PANORIX loaded names a help topic (the number after its
// id), and the installed help has that topic with a title and a text: Topic
// Help of a control without a topic of its own shows it.
#include "screenwalk.h"

#include "panorix/panorix.h"

#include "win/help.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr const char* InstalledHelp = "C:\\VELORA\\VELORA.HLP";

// The help topic of the definition behind a walked screen; a tab page also
// gives its sheet's.
struct DefinedTopic {
    int16_t topic = 0;
    std::string what;
};

std::vector<DefinedTopic> TopicsOf(const WalkScreen& screen)
{
    switch (screen.kind) {
    case WalkKind::Menu:
        return {{PXGETMENU(screen.target)->m_nValue1, screen.Trace()}};
    case WalkKind::NavBar:
        return {{PXGETNAVBAR(screen.target)->m_nValue1, screen.Trace()}};
    case WalkKind::DataWindow:
        return {{PXGETDATAWINDOW(screen.target, -1)->m_nValue1, screen.Trace()}};
    case WalkKind::DiagramWindow:
        return {{PXGETDIAGWINDOW(screen.target, -1)->m_nValue1, screen.Trace()}};
    case WalkKind::Dialog:
        return {{PXGETDLGWINDOW(screen.id)->m_nValue1, screen.Trace()}};
    case WalkKind::TabPage: {
        std::vector<DefinedTopic> topics{{PXGETTABDLGPAGE(screen.id)->m_nValue1, screen.Trace()}};
        if (const CPXTabDlgSheet* sheet = PXGETTABDLGWINDOW(screen.id))
            topics.push_back({sheet->m_nValue1, "the sheet of " + screen.Trace()});
        return topics;
    }
    }
    return {};
}

class ScreenHelpTopics : public ScreenWalk {};

} // namespace

TEST_F(ScreenHelpTopics, EveryDefinitionHasAHelpTopicWithText)
{
    size_t checked = 0;
    for (WalkKind kind : {WalkKind::Menu, WalkKind::NavBar, WalkKind::DataWindow, WalkKind::DiagramWindow,
                          WalkKind::Dialog, WalkKind::TabPage}) {
        std::vector<WalkScreen> screens = LoadedScreens(kind);
        EXPECT_FALSE(screens.empty());
        for (const WalkScreen& screen : screens)
            for (const DefinedTopic& defined : TopicsOf(screen)) {
                SCOPED_TRACE(defined.what);
                ++checked;
                EXPECT_GT(defined.topic, 0) << "no help topic";
                ::WinHelp(frame->m_hWnd, InstalledHelp, HELP_CONTEXT, static_cast<std::uintptr_t>(defined.topic));
                std::optional<help::Topic> shown = help::Shown();
                ASSERT_TRUE(shown);
                EXPECT_EQ(shown->context, static_cast<DWORD>(defined.topic));
                EXPECT_NE(shown->title, "Help topic does not exist.");
                EXPECT_FALSE(shown->title.empty());
                EXPECT_FALSE(shown->text.empty());
            }
    }
    EXPECT_GT(checked, 0u);
    ::WinHelp(frame->m_hWnd, InstalledHelp, HELP_QUIT, 0);
}
