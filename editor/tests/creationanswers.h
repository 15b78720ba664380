// The answers a user gives to the dialogs of a component's creation.
#pragma once

#include "dialogs/createdlgs.h"
#include "screens/kapdlg.h"

#include "harness/headless.h"

#include <gtest/gtest.h>

#include <functional>

// Answers the Create Component dialog of that caption: `fill` sets what the
// user chose.
inline void WhenCreateDialog(harness::HeadlessProgram& program, const char* caption,
                             std::function<void(CCreateDlg&)> fill)
{
    program.WhenWindowAppears(caption, [fill](HWND window) {
        auto* dialog = static_cast<CCreateDlg*>(CWnd::FromHandlePermanent(window));
        fill(*dialog);
        dialog->PostMessage(WM_PRESSOK);
    });
}

// The required keywords or values dialog, `count` times, closed without OK
// or Cancel and its values left unset: registered after the other dialogs'
// steps, which come first. (A new space has no schedules, so it asks for
// them.) The dialog is told from the bars, which are dialog windows too, by
// its screen.
inline void AnswerRequiredDialogs(harness::HeadlessProgram& program, int count, int& asked)
{
    auto isRequiredDialog = [](HWND window) {
        auto* dialog = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(window));
        return dialog && dialog->m_nScreenId == 31645;
    };
    for (int i = 0; i < count; ++i)
        program.WhenWindowAppears(isRequiredDialog, [&asked](HWND window) {
            ++asked;
            static_cast<CKAPDlg*>(CWnd::FromHandlePermanent(window))->OnDismiss();
        });
}
