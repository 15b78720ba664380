// The walk over every screen dialog (2500-2999) and every page of every tab
// dialog (3000-3999) the installation defines, on the sample project: each
// opened by the editor's navigation in each of its cases, its controls where
// the definition puts them with their labels, units and letters, one value
// of each kind edited and one refused, then closed with Esc.
#include "screenwalk.h"

#include "screens/kapdlg.h"
#include "screens/kaptabdlg.h"

#include "panorix/panorix.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>

namespace {

class ScreenWalkDialogs : public ScreenWalk {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        // Navigation checks what each dialog needs and asks to create it.
        ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 1));
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
    }

    static bool IsModal(const WalkScreen& screen)
    {
        if (screen.kind == WalkKind::Dialog) {
            const CPXDlgWin* dialog = PXGETDLGWINDOW(screen.target);
            return dialog && dialog->m_bModal;
        }
        const CPXTabDlgSheet* sheet = PXGETTABDLGWINDOW(screen.target);
        return sheet && sheet->m_bModal;
    }

    // Whether the window shows the definition: its screen dialog, or its
    // tab dialog.
    static bool Shows(const WalkScreen& screen, HWND handle)
    {
        CWnd* window = CWnd::FromHandlePermanent(handle);
        if (auto* dialog = dynamic_cast<CKAPDlg*>(window))
            return screen.kind == WalkKind::Dialog && dialog->m_nScreenId == screen.target;
        if (auto* sheet = dynamic_cast<CKAPTabDlg*>(window))
            return screen.kind == WalkKind::TabPage && sheet->m_nTabDlgId == screen.sheet;
        return false;
    }

    // Where a record's window belongs in its dialog or page: design units
    // scaled to the screen's characters; records placed from the right or
    // bottom edge are left to the check of lying inside.
    static CRect DialogPlace(const CPXControl& record)
    {
        if (record.m_nX < 0 || record.m_nY < 0 || record.m_nWidth <= 0 || record.m_nHeight <= 0)
            return {};
        return {ScaleX(record.m_nX), ScaleY(record.m_nY), ScaleX(record.m_nX + record.m_nWidth),
                ScaleY(record.m_nY + record.m_nHeight)};
    }

    // The records' checks and edits on the open window, then its close.
    void CheckOpen(const WalkScreen& screen, const CaseRoute& route, CWnd* window)
    {
        CWnd* owner = window;
        if (auto* sheet = dynamic_cast<CKAPTabDlg*>(window)) {
            auto* page = dynamic_cast<CKAPTabDlgPage*>(sheet->GetActivePage());
            ASSERT_NE(page, nullptr) << "no page shown";
            EXPECT_EQ(page->m_nPageId, screen.id) << "the tab dialog opened on another page";
            owner = page;
        }
        auto painted = PaintRecorded(owner);
        const auto records = RouteRecords(route);
        CheckRecordWindows(owner, records, DialogPlace, *painted);
        for (ControlKind kind : EditEachKind(owner, records, findings))
            kinds.insert(kind);
        EXPECT_TRUE(CloseScreen(screen, window)) << "Esc and Cancel left it open";
    }

    // Opens the definition by navigation and checks it while it is open:
    // a modal one inside its own loop. False when it did not come up.
    bool WalkRoute(const WalkScreen& screen, const CaseRoute& route)
    {
        bool opened = false;
        if (IsModal(screen)) {
            program.WhenWindowAppears([&screen](HWND window) { return Shows(screen, window); },
                                      [&](HWND window) {
                                          opened = true;
                                          CheckOpen(screen, route, CWnd::FromHandlePermanent(window));
                                      });
            OpenScreen(screen);
        } else if (CWnd* window = OpenScreen(screen)) {
            opened = true;
            CheckOpen(screen, route, window);
        }
        program.PumpUntilIdle();
        return opened;
    }

    // Every route through the definition's cases, each opened afresh. The
    // values a route needs go into the active component; when there is none
    // yet, the first opening makes it.
    void Walk(const WalkScreen& screen)
    {
        SCOPED_TRACE(screen.Trace());
        for (const CaseRoute& route : CaseRoutes(*screen.root)) {
            SCOPED_TRACE(route.Trace());
            EXPECT_TRUE(route.reachable) << "a case no value reaches";
            if (!route.reachable)
                continue;
            std::string why;
            if (!route.settings.empty() && !ApplyRoute(route, &why)) {
                CaseRoute plain;
                plain.cases = {route.cases.front()};
                ASSERT_TRUE(WalkRoute(screen, plain)) << "it did not open";
                if (!ApplyRoute(route, &why)) {
                    ADD_FAILURE() << why;
                    continue;
                }
            }
            ASSERT_TRUE(WalkRoute(screen, route)) << "it did not open";
        }
    }

    void Report()
    {
        for (const std::string& note : findings.notes)
            std::printf("walk: %s\n", note.c_str());
    }

    WalkFindings findings;
    std::set<ControlKind> kinds;
};

// The walk finds what the installation defines today; a definition added to
// the screen file is walked as well, by the same enumeration.
TEST_F(ScreenWalkDialogs, EveryDialogDefinitionIsFound)
{
    EXPECT_GE(LoadedCount(WalkKind::Dialog), 18u);
    std::set<int16_t> sheets;
    for (const WalkScreen& page : LoadedScreens(WalkKind::TabPage)) {
        EXPECT_NE(page.sheet, 0) << page.Trace();
        sheets.insert(page.sheet);
    }
    EXPECT_GE(LoadedCount(WalkKind::TabPage), 48u);
    EXPECT_GE(sheets.size(), 19u);
}

TEST_F(ScreenWalkDialogs, EveryScreenDialogOpensShowsAndEdits)
{
    for (const WalkScreen& screen : LoadedScreens(WalkKind::Dialog))
        Walk(screen);
    EXPECT_TRUE(kinds.count(ControlKind::Edit));
    EXPECT_TRUE(kinds.count(ControlKind::Combo));
    Report();
}

TEST_F(ScreenWalkDialogs, EveryTabPageOpensShowsAndEdits)
{
    for (const WalkScreen& screen : LoadedScreens(WalkKind::TabPage))
        Walk(screen);
    EXPECT_TRUE(kinds.count(ControlKind::Edit));
    EXPECT_TRUE(kinds.count(ControlKind::Combo));
    Report();
}

} // namespace
