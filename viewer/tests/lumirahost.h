// The viewer run headless in a test: a new application object started
// through its whole start-up with a command line and show command, and shut
// down again so that a test can start it once more, with the viewer's state
// put back to a new process's at the end of each test.
#pragma once

#include "base/viewerstate.h"
#include "shell/lumiraapp.h"
#include "shell/mainframe.h"

#include "harness/headless.h"

#include <gtest/gtest.h>

#include <memory>

class LumiraHost : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AfxStartModules()); }
    void TearDown() override
    {
        Stop();
        AfxStopModules();
        ResetViewerState();
    }

    // Runs the start-up; its answer.
    BOOL Start(const char* commandLine = "", int show = SW_SHOWNORMAL)
    {
        if (!app)
            app = std::make_unique<CLumiraApp>();
        return Run(commandLine, show);
    }
    BOOL Run(const char* commandLine, int show)
    {
        app->m_lpCmdLine = const_cast<LPSTR>(commandLine);
        // The installed program's help file, whose topics the tests open.
        app->m_pszHelpFilePath = "C:\\VELORA\\LUMIRA.HLP";
        app->m_nCmdShow = show;
        started = app->InitInstance();
        program.PumpUntilIdle();
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        return started;
    }
    // Starts the viewer with its one printer writing into C:\PAGE.PDF, and
    // paints the view it shows.
    void StartPrintingIntoPdf()
    {
        ASSERT_TRUE(WriteProfileString("windows", "device", "PDF file,PDFFILE,C:\\PAGE.PDF"));
        ASSERT_TRUE(Start());
        ASSERT_NE(frame->GetActiveView(), nullptr);
        Paint(frame->GetActiveView());
    }
    // The program gone idle: the command-UI updates of the frame and bars.
    void Idle()
    {
        program.PumpUntilIdle();
        app->OnIdle(0);
        program.PumpUntilIdle();
    }
    // A command of the frame, as a menu or a bar sends it, and what it
    // leaves to do.
    void Command(UINT id)
    {
        frame->SendMessage(WM_COMMAND, id);
        program.PumpUntilIdle();
    }
    // The view painted whole, twice: a page the first paint builds is played
    // by the second.
    void Paint(CView* view)
    {
        for (int i = 0; i < 2; ++i) {
            view->Invalidate();
            view->UpdateWindow();
            program.PumpUntilIdle();
        }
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
        UnregisterClass(LumiraWindowClass, app->m_hInstance);
        app.reset();
        frame = nullptr;
    }

    harness::HeadlessProgram program;
    std::unique_ptr<CLumiraApp> app;
    BOOL started = FALSE;
    CMainFrame* frame = nullptr;
};
