// What the common dialogs share: the reason the last one failed, the
// template one runs on (the program's, or the system's own), and a modal
// dialog whose hook procedure sees every message before the dialog does.
#pragma once

#include "win/commdlg.h"
#include "win/user.h"

#include <cstddef>
#include <string>

namespace user::commdlg {

void SetError(DWORD error);
DWORD LastError();
// Clears the error; false, with CDERR_STRUCTSIZE, when the caller's record
// is missing or says another size.
bool RecordFits(const void* record, DWORD size, std::size_t expected);

// Where a dialog's template comes from.
struct TemplateChoice {
    bool programs = false; // the program's template by name in `instance`
    HINSTANCE instance;
    LPCSTR name = nullptr;
    bool block = false; // a template the program loaded itself
    HGLOBAL handle;
    WORD systemOrdinal = 0; // else the system's own
};

// The choice a caller's flags make: its loaded template (`byHandle`), its
// template by name in its module (`byName`), else the system's.
TemplateChoice ChooseTemplate(WORD systemOrdinal, bool byHandle, HGLOBAL handle, bool byName,
                              HINSTANCE instance, LPCSTR name);

// The base of every common dialog: Run shows it modally and answers IDOK
// or IDCANCEL (0 with the error set when it could not be shown).
class CommonDialog {
public:
    virtual ~CommonDialog() = default;
    int Run(HWND owner, const TemplateChoice& choice, HookProcedure hook, LPARAM record);

protected:
    // Fills the controls; the hook hears WM_INITDIALOG after this.
    virtual void Initialise(HWND dialog) = 0;
    // OK: checks the choices and ends the dialog with IDOK, or says what is
    // wrong and stays.
    virtual void Accept(HWND dialog) = 0;
    // Any other command from a control; true when the dialog took it.
    // Cancel ends every dialog by itself.
    virtual bool Command(HWND dialog, int id, UINT code) = 0;
    // Any other message, as a dialog procedure answers it.
    virtual BOOL Other(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

private:
    static BOOL Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    HookProcedure m_hook = nullptr;
    LPARAM m_record = 0;
};

// Small helpers over the controls of a dialog.
std::string ItemText(HWND dialog, int id);
void ShowItem(HWND dialog, int id, bool shown);
void EnableItem(HWND dialog, int id, bool enabled);
// A message box over the dialog with its caption.
int Tell(HWND dialog, const std::string& text, UINT style);

} // namespace user::commdlg
