// The editor run headless in a test: a new application object started
// through its whole start-up (the project-open dialog answered by a
// script), and shut down again so that a test can start it once more.
// Every test leaves the editor's state as a new process has it, so the
// tests of a suite share one process.
#pragma once

#include "app/mainframe.h"
#include "app/veloraapp.h"
#include "app/veloradoc.h"
#include "base/editorstate.h"
#include "base/inifile.h"

#include "harness/headless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class AppHost : public ::testing::Test {
protected:
    // The editor on a screen of its own size and fonts.
    explicit AppHost(harness::ScreenOptions screen = {}) : program(std::move(screen)) {}

    // The installed viewer is left alone: VELORA looks for it in a folder
    // without it, unless a test points LUMIRAPath elsewhere. The start-up
    // notice the installation switches on is off unless a test asks for it.
    void SetUp() override
    {
        ASSERT_TRUE(AfxStartModules());
        ASSERT_TRUE(WriteIniString("paths", "LUMIRAPath", "C:\\NOVIEWER\\"));
        ASSERT_TRUE(WriteIniInt("options", "StartupHelpDialog", 0));
    }
    void TearDown() override
    {
        Stop();
        AfxStopModules();
        ResetEditorState();
    }

    // Runs the start-up, answering the project-open dialog with `button`
    // (after `atOpenDialog`, when given); the start-up's answer.
    BOOL Start(int button = IDOK, const char* commandLine = "", std::function<void(HWND)> atOpenDialog = {})
    {
        app = std::make_unique<CVeloraApp>();
        app->m_lpCmdLine = const_cast<LPSTR>(commandLine);
        program.WhenWindowAppears("Open Velora Project", [button, atOpenDialog](HWND dialog) {
            if (atOpenDialog)
                atOpenDialog(dialog);
            PostMessage(dialog, WM_COMMAND, button, 0);
        });
        started = app->InitInstance();
        program.PumpUntilIdle();
        frame = GetMainFrame();
        return started;
    }
    // Opens the sample project with navigation accepting every target
    // without asking for the components it lacks; callers check with
    // ASSERT_NO_FATAL_FAILURE.
    void StartOnSample()
    {
        ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 0));
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
    }
    // Clicks the window as a person does: near its left edge, half-way down.
    void ClickOn(HWND window)
    {
        RECT place{};
        ::GetWindowRect(window, &place);
        program.Click(place.left + 4, (place.top + place.bottom) / 2);
    }
    // Replaces the text of an edit as a person does: the whole text selected,
    // the new one typed, then the key that leaves it (Enter stores a
    // number's edit).
    void TypeIntoEdit(CWnd* edit, const std::string& text, int leave = VK_RETURN)
    {
        ASSERT_NE(edit, nullptr);
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, MAKELPARAM(0, -1));
        program.TypeText(text);
        program.Key(leave);
        program.PumpUntilIdle();
    }
    // Chooses the entry of a drop-down list as a person does: a click opens
    // the list, a click on the entry's row chooses it.
    void ChooseInList(CComboBox& combo, const char* entry)
    {
        int index = combo.FindStringExact(-1, entry);
        ASSERT_GE(index, 0) << entry;
        ClickOn(combo.m_hWnd);
        program.PumpUntilIdle();
        ASSERT_TRUE(combo.GetDroppedState()) << "the list is down";
        RECT dropped{};
        combo.SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        auto row = static_cast<int>(combo.SendMessage(CB_GETITEMHEIGHT, 0));
        program.Click(dropped.left + 4, dropped.top + 1 + index * row + row / 2);
        program.PumpUntilIdle();
    }
    // How many pixels of the screen rectangle have the colour.
    int CountColour(const RECT& place, COLORREF colour)
    {
        int found = 0;
        for (int y = place.top; y < place.bottom; ++y)
            for (int x = place.left; x < place.right; ++x)
                found += program.PixelAt(x, y) == colour ? 1 : 0;
        return found;
    }
    // The screen's pixels over a window, row by row.
    std::vector<COLORREF> PixelsOver(HWND window)
    {
        RECT box;
        ::GetWindowRect(window, &box);
        return program.PixelsIn(box);
    }
    // How many pixels of two pictures of one place differ.
    static std::size_t DifferingPixels(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b)
    {
        std::size_t count = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            count += a[i] != b[i];
        return count;
    }
    // What a button's width leaves beside its text on each side, and the
    // average character width of its font: a button whose text runs edge to
    // edge leaves less than a character.
    struct TextRoom {
        std::string text;
        int room = 0;
        int averageCharWidth = 0;
    };
    static TextRoom RoomBesideText(HWND button)
    {
        TextRoom measured;
        char text[128] = {};
        ::GetWindowText(button, text, sizeof text);
        for (const char* at = text; *at; ++at)
            if (*at != '&')
                measured.text += *at;
        RECT client{};
        ::GetClientRect(button, &client);
        HDC dc = ::GetDC(button);
        HGDIOBJ before =
            ::SelectObject(dc, HFONT(static_cast<WORD>(::SendMessage(button, WM_GETFONT, 0, 0))));
        TEXTMETRIC metrics{};
        ::GetTextMetrics(dc, &metrics);
        int width =
            LOWORD(::GetTextExtent(dc, measured.text.c_str(), static_cast<int>(measured.text.size())));
        ::SelectObject(dc, before);
        ::ReleaseDC(button, dc);
        measured.room = (client.right - width) / 2;
        measured.averageCharWidth = metrics.tmAveCharWidth;
        return measured;
    }
    // Shuts down and closes the main window, as the program's exit does.
    void Stop()
    {
        if (!app)
            return;
        if (started)
            app->ExitInstance();
        started = FALSE;
        if (CWnd* main = app->m_pMainWnd)
            main->SendMessage(WM_CLOSE);
        program.PumpUntilIdle();
        UnregisterClass(MainWindowClass, app->m_hInstance);
        app.reset();
        frame = nullptr;
    }

    harness::HeadlessProgram program;
    std::unique_ptr<CVeloraApp> app;
    BOOL started = FALSE;
    CMainFrame* frame = nullptr;
};

// The sample project open for a test that changes it: what the test stored
// is not saved when the editor closes.
class SampleHost : public AppHost {
protected:
    using AppHost::AppHost;

    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartOnSample());
    }
    void TearDown() override
    {
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
    }
};

// The editor beside the installed results viewer, which it starts as a
// program of its own; the sample project opens without the creation prompts.
// What a test stored is not saved, and a viewer a failed step left behind
// goes with the test.
class RealViewerHost : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_TRUE(WriteIniString("paths", "LUMIRAPath", "C:\\VELORA\\"));
        ASSERT_TRUE(WriteIniInt("options", "ConfirmExistence", 0));
    }
    void TearDown() override
    {
        if (frame && frame->GetActiveDocument())
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
        AppHost::TearDown();
        if (HWND viewer = Viewer())
            PostMessage(viewer, WM_CLOSE, 0, 0);
    }
    static HWND Viewer() { return FindWindow(ViewerWindowClass, nullptr); }
};
