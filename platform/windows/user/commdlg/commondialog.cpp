// The machinery every common dialog runs on.
#include "commdlg/commondialog.h"

#include "win/modules.h"
#include "win/resources.h"

#include <unordered_map>

namespace user::commdlg {

namespace {

// The reason the last common dialog failed, shared by every dialog in this module; Run clears it
// first, so a dialog that ran to its end leaves 0 for CommDlgExtendedError.
DWORD lastError = 0;

std::unordered_map<WORD, CommonDialog*>& Running()
{
    // Maps a dialog window's handle value to the object running it; an entry is added at
    // WM_INITDIALOG and removed at WM_NCDESTROY. It is allocated once and never deleted, so it is
    // not destroyed when the program exits.
    static auto* running = new std::unordered_map<WORD, CommonDialog*>;
    return *running;
}

// This library as a module, whose resources hold the system's templates.
HINSTANCE SystemModule()
{
    // Computed on the first call and kept for the rest of the run.
    static HINSTANCE self = modules::Register("USER.DLL", reinterpret_cast<const void*>(&SystemModule));
    return self;
}

// The template's block, loaded as the choice says; null with the error set.
HGLOBAL LoadTemplate(const TemplateChoice& choice)
{
    // A block the program loaded is returned as it stands; Run never frees it, because it stays
    // the program's.
    if (choice.block) {
        if (!choice.handle)
            SetError(CDERR_NOTEMPLATE);
        return choice.handle;
    }
    // The system's template: the class library's when it is loaded (a
    // module's own script may override it there), else this library's.
    LPCSTR name = MAKEINTRESOURCE(choice.systemOrdinal);
    HINSTANCE instance = resources::LibraryModule();
    // The class library's template is used only when that library is loaded and holds this
    // ordinal; otherwise this library's own is used.
    if (!instance || !FindResource(instance, name, RT_DIALOG))
        instance = SystemModule();
    // A named template from the program replaces the system's. It needs both a module and a name,
    // and each missing one gets its own error.
    if (choice.programs) {
        if (!choice.instance) {
            SetError(CDERR_NOHINSTANCE);
            return HGLOBAL();
        }
        if (!choice.name) {
            SetError(CDERR_NOTEMPLATE);
            return HGLOBAL();
        }
        instance = choice.instance;
        name = choice.name;
    }
    HRSRC found = FindResource(instance, name, RT_DIALOG);
    if (!found) {
        SetError(CDERR_FINDRESFAILURE);
        return HGLOBAL();
    }
    HGLOBAL loaded = LoadResource(instance, found);
    if (!loaded)
        SetError(CDERR_LOADRESFAILURE);
    return loaded;
}

} // namespace

void SetError(DWORD error)
{
    lastError = error;
}

DWORD LastError()
{
    return lastError;
}

// For example, a record of 40 bytes that says 40 when 40 is expected gives true and error 0; a
// null record gives false with CDERR_STRUCTSIZE.
bool RecordFits(const void* record, DWORD size, std::size_t expected)
{
    SetError(record && size == expected ? 0 : CDERR_STRUCTSIZE);
    return LastError() == 0;
}

TemplateChoice ChooseTemplate(WORD systemOrdinal, bool byHandle, HGLOBAL handle, bool byName,
                              HINSTANCE instance, LPCSTR name)
{
    TemplateChoice choice;
    choice.systemOrdinal = systemOrdinal;
    // When both flags are set, the handle wins over the name; when neither is set, only the system
    // ordinal is used.
    if (byHandle) {
        choice.block = true;
        choice.handle = handle;
    } else if (byName) {
        choice.programs = true;
        choice.instance = instance;
        choice.name = name;
    }
    return choice;
}

int CommonDialog::Run(HWND owner, const TemplateChoice& choice, HookProcedure hook, LPARAM record)
{
    SetError(0);
    HGLOBAL form = LoadTemplate(choice);
    if (!form)
        return 0;
    // Stored before the dialog is created, because WM_INITDIALOG arrives inside
    // DialogBoxIndirectParam and Procedure reads both at that point.
    m_hook = hook;
    m_record = record;
    int result = DialogBoxIndirectParam(choice.programs ? choice.instance : HINSTANCE(), form, owner,
                                        Procedure, reinterpret_cast<LPARAM>(this));
    // Only templates loaded here are freed; a block the program supplied is left to the program.
    if (!choice.block)
        FreeResource(form);
    if (result == -1) {
        SetError(CDERR_DIALOGFAILURE);
        return 0;
    }
    return result;
}

BOOL CommonDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // At WM_INITDIALOG, lParam is the `this` that Run passed. The object is registered before
    // Initialise, so messages sent while filling the controls can find it.
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<CommonDialog*>(lParam);
        Running()[dialog.value()] = self;
        self->Initialise(dialog);
        // The hook sees WM_INITDIALOG with the caller's record in place of lParam, and its answer
        // becomes the dialog's.
        if (self->m_hook)
            return static_cast<BOOL>(self->m_hook(dialog, message, wParam, self->m_record));
        return TRUE;
    }
    auto it = Running().find(dialog.value());
    // Messages that arrive before WM_INITDIALOG, or after WM_NCDESTROY, belong to no object and
    // get default handling.
    if (it == Running().end())
        return FALSE;
    CommonDialog* self = it->second;
    if (message == WM_NCDESTROY) {
        // Erased at the window's last message, so a later window with the same handle value cannot
        // reach this object.
        Running().erase(it);
        return FALSE;
    }
    // A nonzero answer from the hook claims the message, so the dialog's own handling is skipped,
    // OK and Cancel included.
    if (self->m_hook && self->m_hook(dialog, message, wParam, lParam))
        return TRUE;
    if (message == WM_COMMAND && wParam == IDOK) {
        self->Accept(dialog);
        return TRUE;
    }
    if (message == WM_COMMAND && wParam == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (message == WM_COMMAND && wParam == pshHelp) {
        // The owner gives the help, told with the caller's record.
        static const UINT help = RegisterWindowMessage("commdlg_help");
        // Registered once. The owner is told the dialog's handle and the caller's record; with no
        // owner, Help does nothing.
        if (HWND owner = GetWindow(dialog, GW_OWNER))
            SendMessage(owner, help, dialog.value(), self->m_record);
        return TRUE;
    }
    if (message == WM_COMMAND)
        return self->Command(dialog, static_cast<int>(wParam), HIWORD(lParam)) ? TRUE : FALSE;
    return self->Other(dialog, message, wParam, lParam);
}

std::string ItemText(HWND dialog, int id)
{
    // Longer text is cut to 259 characters.
    char text[260] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

void ShowItem(HWND dialog, int id, bool shown)
{
    if (HWND item = GetDlgItem(dialog, id))
        ShowWindow(item, shown ? SW_SHOW : SW_HIDE);
}

void EnableItem(HWND dialog, int id, bool enabled)
{
    if (HWND item = GetDlgItem(dialog, id))
        EnableWindow(item, enabled ? TRUE : FALSE);
}

int Tell(HWND dialog, const std::string& text, UINT style)
{
    // A caption longer than 127 characters is cut.
    char caption[128] = "";
    GetWindowText(dialog, caption, sizeof caption);
    return MessageBox(dialog, text.c_str(), caption, style);
}

} // namespace user::commdlg

DWORD CommDlgExtendedError()
{
    return user::commdlg::LastError();
}
