// File New's New Project dialog (the screen-defined dialog 2520). Its fields
// are settings of the project File New is about to start, while the project
// still open is the current document: they are held here, never stored
// into the open project. They start empty, as a new project's settings are,
// and once the new project is open the fields the person filled in are
// stored into it; an empty field leaves the new project's own value.
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>
#include <vector>

class CNewProjectDlg : public CKAPDlg {
public:
    explicit CNewProjectDlg(CWnd* parent);

    // The screen's controls, its edits bound to project settings made plain
    // text fields of this dialog.
    CWnd* CreateScreenControls(int16_t firstTime) override;
    // Done: what the fields hold is taken before the dialog closes.
    void OnOK() override;

    // Stores what the person typed into the project now current, through
    // the same conversion and checks as a typed setting.
    void StoreEntries() const;

private:
    struct Entry {
        UINT control = 0;
        int16_t setting = 0;
        CString typed;
    };
    std::vector<Entry> m_entries;
};
