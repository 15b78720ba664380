// The answers a user gives to the dialogs of a component's creation.
#pragma once

#include "dialogs/createdlgs.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/kapdlg.h"
#include "screens/kapedit.h"

#include "screens/valuetext.h"

#include "harness/headless.h"
#include "tessaro/tessaro.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// An entry of a list: its text and item data.
struct ListEntry {
    std::string text;
    LONG data;
    bool operator==(const ListEntry&) const = default;
};

inline std::vector<ListEntry> Entries(CKAPComboBox* box)
{
    std::vector<ListEntry> entries;
    for (int i = 0; box && i < box->GetCount(); ++i) {
        CString text;
        box->GetLBText(i, text);
        entries.push_back({std::string(text), static_cast<LONG>(box->GetItemData(i))});
    }
    return entries;
}

// Every component of the command in TESSARO's order, by name.
inline std::vector<ListEntry> ComponentsOf(LONG command)
{
    std::vector<ListEntry> components;
    for (SHORT j = 0, count = CREATEVYNREFERENCELIST(command, -1); j < count; ++j) {
        LONG reference = GETVYNREFERENCEINLIST(j);
        components.push_back({GetComponentName(command, reference), reference});
    }
    DELETEVYNREFERENCELIST();
    return components;
}

// What a user does in a coded dialog's controls: types a name into the
// Create Component dialog's name edit, chooses the entry with the item data
// in a list (the choice reaches the dialog as the list reports it), ticks a
// check box.
inline void TypeName(CCreateDlg& dialog, const char* name)
{
    ASSERT_NE(dialog.m_pNameEdit, nullptr);
    dialog.m_pNameEdit->SetWindowText(name);
}
inline void ChooseIn(CKAPComboBox* box, int32_t data)
{
    ASSERT_NE(box, nullptr);
    int index = box->FindItemData(data);
    ASSERT_GE(index, 0) << "no entry with item data " << data << " of " << box->GetCount();
    box->SetCurSel(index);
    box->SendMessage(WM_STOREVALUE);
}
inline void Tick(CKAPButton* check, int16_t ticked)
{
    if (check)
        check->SetCheck(ticked);
}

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

// The required keywords or values dialog, told from the bars, which are
// dialog windows too, by its screen.
inline bool IsRequiredValuesDialog(HWND window)
{
    auto* dialog = dynamic_cast<CKAPDlg*>(CWnd::FromHandlePermanent(window));
    return dialog && dialog->m_nScreenId == 31645;
}

// The required keywords or values dialog, `count` times, closed without OK
// or Cancel and its values left unset: registered after the other dialogs'
// steps, which come first. (A new space has no schedules, so it asks for
// them.)
inline void AnswerRequiredDialogs(harness::HeadlessProgram& program, int count, int& asked)
{
    for (int i = 0; i < count; ++i)
        program.WhenWindowAppears(IsRequiredValuesDialog, [&asked](HWND window) {
            ++asked;
            static_cast<CKAPDlg*>(CWnd::FromHandlePermanent(window))->OnDismiss();
        });
}
