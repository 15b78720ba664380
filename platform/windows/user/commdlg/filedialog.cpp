// Open and Save As: a file name typed or picked from the files of the
// current directory that match the chosen filter, directories entered by a
// double click, drives from a combo box. The dialog works in the program's
// current drive and directory, which it leaves where the user ended unless
// OFN_NOCHANGEDIR.
#include "commdlg/commondialog.h"

#include "win/dos.h"
#include "win/filesystem.h"
#include "win/text.h"

#include <cstring>
#include <vector>

namespace user::commdlg {

namespace {

bool HasWildcard(const std::string& text)
{
    // Any '*' or '?' makes Accept treat the typed text as a pattern rather than a name.
    return text.find_first_of("*?") != std::string::npos;
}

bool IsDirectory(const std::string& path)
{
    dosfs::FileStatus status;
    // True only when the path can be read and it is marked as a subdirectory.
    return dosfs::Stat(path, status) == 0 && (status.attributes & _A_SUBDIR);
}

bool Exists(const std::string& path)
{
    dosfs::FileStatus status;
    return dosfs::Stat(path, status) == 0;
}

// Where the name begins: after the last separator or the drive's colon.
std::size_t NameOffset(const std::string& path)
{
    // For example, "c:\dos\a.txt" gives 7, "a:x.txt" gives 2, and "x.txt" gives 0.
    std::size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? 0 : separator + 1;
}

// A DOS name: at most eight characters, a dot and three, none of them
// forbidden.
bool ValidName(const std::string& name)
{
    // Empty names and the two directory entries "." and ".." are never valid file names.
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find_first_of("\"*?<>|+=,;[] /\\:") != std::string::npos)
        return false;
    // For example, "report.txt" has a 6-character stem and a 3-character extension and passes.
    // "longername.c" fails on its 10-character stem, ".txt" fails on its empty stem, and "a.b.c"
    // fails on its second dot. "abc." passes with an empty extension.
    std::size_t dot = name.find('.');
    std::size_t stem = dot == std::string::npos ? name.size() : dot;
    if (stem == 0 || stem > 8)
        return false;
    return dot == std::string::npos ||
           (name.find('.', dot + 1) == std::string::npos && name.size() - dot - 1 <= 3);
}

std::string CurrentPath()
{
    char current[260] = "";
    _getcwd(current, sizeof current);
    return current;
}

// Works on the caller's OPENFILENAME in place. Store writes the answer into it, and the hook's
// FileNameOK message passes its address.
class FileDialog : public CommonDialog {
public:
    FileDialog(OPENFILENAME& record, bool saving) : m_record(record), m_saving(saving) {}

protected:
    void Initialise(HWND dialog) override
    {
        SetWindowText(dialog, m_record.lpstrTitle ? m_record.lpstrTitle : (m_saving ? "Save As" : "Open"));
        // Open's label for this control is left as the template has it.
        if (m_saving)
            SetDlgItemText(dialog, stc2, "Save File as &Type:");
        ReadFilters();
        for (const auto& [description, pattern] : m_filters)
            SendDlgItemMessage(dialog, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.c_str()));
        if (!m_filters.empty()) {
            // nFilterIndex counts from 1. A value of 0, or one past the end, picks the first
            // filter: with two filters, 3 gives index 0.
            m_filterIndex = m_record.nFilterIndex >= 1 && m_record.nFilterIndex <= m_filters.size()
                                ? static_cast<int>(m_record.nFilterIndex) - 1
                                : 0;
            SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, static_cast<WPARAM>(m_filterIndex), 0);
            m_pattern = m_filters[static_cast<std::size_t>(m_filterIndex)].second;
        }
        // The read-only box can be hidden, yet it is still checked from OFN_READONLY, and Store
        // still reads it.
        ShowItem(dialog, chx1, !(m_record.Flags & OFN_HIDEREADONLY));
        CheckDlgButton(dialog, chx1, (m_record.Flags & OFN_READONLY) ? 1 : 0);
        ShowItem(dialog, psh15, (m_record.Flags & OFN_SHOWHELP) != 0);
        // The lists are filled before the edit is set, so they already show the current directory
        // and pattern.
        Refresh(dialog);
        std::string start = m_record.lpstrFile ? m_record.lpstrFile : "";
        // With no starting name, the edit shows the pattern instead.
        SetDlgItemText(dialog, edt1, start.empty() ? m_pattern.c_str() : start.c_str());
        // The whole text is selected (0 to 0xFFFF), so the first key typed replaces it.
        SendDlgItemMessage(dialog, edt1, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }

    bool Command(HWND dialog, int id, UINT code) override
    {
        switch (id) {
        case lst1:
            if (code == LBN_SELCHANGE) {
                SetDlgItemText(dialog, edt1, SelectedText(dialog, lst1, LB_GETCURSEL, LB_GETTEXT).c_str());
            } else if (code == LBN_DBLCLK) {
                Accept(dialog);
            }
            return true;
        case lst2:
            if (code == LBN_DBLCLK) {
                std::string entry = SelectedText(dialog, lst2, LB_GETCURSEL, LB_GETTEXT);
                // Directory entries read "[name]", so "[..]" moves up a level. "[]" and other text
                // are ignored, but the lists are refreshed either way.
                if (entry.size() > 2 && entry.front() == '[' && entry.back() == ']')
                    _chdir(entry.substr(1, entry.size() - 2).c_str());
                Refresh(dialog);
            }
            return true;
        case cmb1:
            if (code == CBN_SELCHANGE) {
                int chosen = static_cast<int>(SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0));
                if (chosen >= 0 && chosen < static_cast<int>(m_filters.size())) {
                    m_filterIndex = chosen;
                    m_pattern = m_filters[static_cast<std::size_t>(chosen)].second;
                    // Choosing a filter replaces whatever was typed with that filter's patterns.
                    SetDlgItemText(dialog, edt1, m_pattern.c_str());
                    Refresh(dialog);
                }
            }
            return true;
        case cmb2:
            if (code == CBN_SELCHANGE) {
                // Entries read "c:".
                std::string entry = SelectedText(dialog, cmb2, CB_GETCURSEL, CB_GETLBTEXT);
                // For example, "c:" gives 'C' - 'A' + 1 = 3. The lists change only when _chdrive
                // returns 0.
                if (entry.size() == 2 && _chdrive(text1252::Upper(entry[0]) - 'A' + 1) == 0)
                    Refresh(dialog);
            }
            return true;
        default:
            return false;
        }
    }

private:
    // The filter's pairs; blanks around a pattern (as a filter written
    // "Files (*.inp) | *.inp |" gives them) are not part of it.
    void ReadFilters()
    {
        // The filter is a series of NUL-terminated strings, read in pairs until an empty
        // description. For example, "Text (*.txt)\0*.txt\0All\0*.*\0\0" gives two pairs.
        const char* at = m_record.lpstrFilter;
        while (at && *at) {
            std::string description = at;
            at += description.size() + 1;
            std::string given = at;
            at += given.size() + 1;
            std::string pattern;
            for (char ch : given) {
                if (ch != ' ')
                    pattern += ch;
            }
            // Blanks are removed from anywhere in the pattern, so "*.inp " becomes "*.inp", and an
            // empty pattern becomes "*.*". Only the description is trimmed at its ends.
            m_filters.emplace_back(Trimmed(description), pattern.empty() ? "*.*" : pattern);
            // An empty pattern ends the list, after its pair has been added.
            if (given.empty())
                break;
        }
    }

    static std::string Trimmed(std::string text)
    {
        // Only spaces are removed; tabs stay.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        while (!text.empty() && text.front() == ' ')
            text.erase(0, 1);
        return text;
    }

    static std::string SelectedText(HWND dialog, int id, UINT getSelection, UINT getText)
    {
        LRESULT index = SendDlgItemMessage(dialog, id, getSelection, 0, 0);
        char text[260] = "";
        // With no selection, the index is negative, and the answer is empty.
        if (index >= 0)
            SendDlgItemMessage(dialog, id, getText, static_cast<WPARAM>(index),
                               reinterpret_cast<LPARAM>(text));
        return text;
    }

    // The lists again for the current directory and pattern (each of the
    // patterns a filter names, separated by semicolons).
    void Refresh(HWND dialog)
    {
        SendDlgItemMessage(dialog, lst1, LB_RESETCONTENT, 0, 0);
        std::size_t start = 0;
        // The patterns are split at each ';'. For example, "*.txt;*.doc" lists "*.txt" (end 5,
        // next start 6) and then "*.doc". Empty pieces, such as the one after a trailing ';', are
        // skipped.
        while (start <= m_pattern.size()) {
            std::size_t end = m_pattern.find(';', start);
            std::string one =
                m_pattern.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!one.empty())
                SendDlgItemMessage(dialog, lst1, LB_DIR, DDL_READWRITE,
                                   reinterpret_cast<LPARAM>(one.c_str()));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        SendDlgItemMessage(dialog, lst2, LB_RESETCONTENT, 0, 0);
        // The second list holds directories only, never files.
        SendDlgItemMessage(dialog, lst2, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE,
                           reinterpret_cast<LPARAM>("*.*"));
        SetDlgItemText(dialog, stc1, CurrentPath().c_str());
        SendDlgItemMessage(dialog, cmb2, CB_RESETCONTENT, 0, 0);
        // Drives 0 to 25 appear as "a:" to "z:", and a drive type of zero means there is no drive.
        // _getdrive counts from 1, hence drive + 1.
        for (int drive = 0; drive < 26; ++drive) {
            if (!GetDriveType(drive))
                continue;
            char name[3] = {static_cast<char>('a' + drive), ':', '\0'};
            LRESULT at = SendDlgItemMessage(dialog, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            if (drive + 1 == _getdrive())
                SendDlgItemMessage(dialog, cmb2, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        }
    }

    // The lists again, and the pattern in the name's edit.
    void ShowPattern(HWND dialog)
    {
        Refresh(dialog);
        SetDlgItemText(dialog, edt1, m_pattern.c_str());
        SelectName(dialog);
    }

    // The name's edit focused with its text selected, for typing over.
    static void SelectName(HWND dialog)
    {
        SetFocus(GetDlgItem(dialog, edt1));
        SendDlgItemMessage(dialog, edt1, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }

    // OK: a pattern or a directory changes the lists; a file name is checked
    // as the flags ask and ends the dialog.
    void Accept(HWND dialog) override
    {
        std::string typed = Trimmed(ItemText(dialog, edt1));
        // OK with an empty edit does nothing.
        if (typed.empty())
            return;
        if (HasWildcard(typed)) {
            std::vector<char> path(typed.begin(), typed.end());
            // Sixteen spare bytes, because DlgDirList writes into this buffer. On success, it has
            // moved to any directory named in the text and leaves only the file part, which
            // becomes the pattern. Passing 0 for both lists leaves the filling to ShowPattern.
            path.resize(typed.size() + 16, '\0');
            if (DlgDirList(dialog, path.data(), 0, 0, 0)) {
                m_pattern = path.data();
                ShowPattern(dialog);
            }
            return;
        }
        if (IsDirectory(typed) && _chdir(typed.c_str()) == 0) {
            // The drive is changed after _chdir because DOS keeps a current directory for each
            // drive. For example, "d:\src" first sets d:'s directory and then makes d: current.
            if (typed.size() >= 2 && typed[1] == ':')
                _chdrive(text1252::Upper(typed[0]) - 'A' + 1);
            ShowPattern(dialog);
            return;
        }
        std::string path = dosfs::FullPath(typed);
        std::size_t nameAt = NameOffset(path);
        std::string name = path.substr(nameAt);
        // The default extension is added only when the name has no dot at all. With "txt",
        // "report" becomes "report.txt", while "report." is left as it is.
        if (name.find('.') == std::string::npos && m_record.lpstrDefExt && *m_record.lpstrDefExt)
            path += std::string(".") + m_record.lpstrDefExt;
        // The name is taken again so that the check below sees any added extension.
        name = path.substr(nameAt);
        // OFN_NOVALIDATE skips the DOS-name check, but an empty path is still refused.
        if (path.empty() || (!(m_record.Flags & OFN_NOVALIDATE) && !ValidName(name))) {
            Tell(dialog, typed + "\nThis file name is not valid.", MB_OK | MB_ICONEXCLAMATION);
            SelectName(dialog);
            return;
        }
        std::string directory = path.substr(0, nameAt);
        // The trailing separator is dropped, except from a root. For example, "c:\dos\" becomes
        // "c:\dos", while "c:\" stays as it is.
        if (directory.size() > 3)
            directory.pop_back();
        if (!IsDirectory(directory)) {
            Tell(dialog, typed + "\nPath does not exist.\nPlease verify the correct path was given.",
                 MB_OK | MB_ICONEXCLAMATION);
            SelectName(dialog);
            return;
        }
        // The checks run in this order: the file must exist, then creation is confirmed, then
        // replacement is confirmed when saving. A "No" to either question keeps the dialog open.
        bool exists = Exists(path);
        if (!exists && (m_record.Flags & OFN_FILEMUSTEXIST)) {
            Tell(dialog, name + "\nFile not found.\nPlease verify the correct filename was given.",
                 MB_OK | MB_ICONEXCLAMATION);
            SelectName(dialog);
            return;
        }
        if (!exists && (m_record.Flags & OFN_CREATEPROMPT) &&
            Tell(dialog, name + "\nThis file does not exist.\nDo you want to create it?",
                 MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        if (exists && m_saving && (m_record.Flags & OFN_OVERWRITEPROMPT) &&
            Tell(dialog, path + " already exists.\nDo you want to replace it?",
                 MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
        if (m_record.lpfnHook && (m_record.Flags & OFN_ENABLEHOOK)) {
            static const UINT fileOk = RegisterWindowMessage("commdlg_FileNameOK");
            // The record is filled before the hook is asked, so the hook sees the chosen path. It
            // stays filled even when the hook refuses the name.
            if (!Store(path, nameAt, dialog))
                return;
            if (m_record.lpfnHook(dialog, fileOk, 0, reinterpret_cast<LPARAM>(&m_record))) {
                SelectName(dialog); // the hook refused the name
                return;
            }
            EndDialog(dialog, IDOK);
            return;
        }
        if (Store(path, nameAt, dialog))
            EndDialog(dialog, IDOK);
    }

    // The chosen path into the caller's record; false, with the dialog
    // ended, when its buffer is too small.
    bool Store(const std::string& path, std::size_t nameAt, HWND dialog)
    {
        // For example, "c:\a.txt" needs 9 bytes. With nMaxFile 8, the needed size 9 is written as
        // a WORD into the buffer's first two bytes, and the dialog ends with IDABORT, so the
        // caller gets FALSE.
        if (!m_record.lpstrFile || path.size() + 1 > m_record.nMaxFile) {
            SetError(FNERR_BUFFERTOOSMALL);
            if (m_record.lpstrFile && m_record.nMaxFile >= 2) {
                auto needed = static_cast<WORD>(path.size() + 1);
                std::memcpy(m_record.lpstrFile, &needed, sizeof needed);
            }
            EndDialog(dialog, IDABORT);
            return false;
        }
        // The terminating NUL is copied too.
        std::memcpy(m_record.lpstrFile, path.c_str(), path.size() + 1);
        std::string name = path.substr(nameAt);
        std::size_t dot = name.rfind('.');
        m_record.nFileOffset = static_cast<WORD>(nameAt);
        // The offset points just past the name's last dot. For example, "c:\dos\a.txt" gives 7 + 1
        // + 1 = 9, the 't'. A name with no dot gives path.size(), the terminator's offset, and a
        // name ending in '.' gives 0.
        m_record.nFileExtension = static_cast<WORD>(dot == std::string::npos ? path.size()
                                                    : dot + 1 == name.size() ? 0
                                                                             : nameAt + dot + 1);
        if (m_record.lpstrFileTitle && m_record.nMaxFileTitle > 0)
            lstrcpyn(m_record.lpstrFileTitle, name.c_str(), static_cast<int>(m_record.nMaxFileTitle));
        std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
        // Both flags are cleared first, so each run reports only this choice.
        m_record.Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
        if (IsDlgButtonChecked(dialog, chx1))
            m_record.Flags |= OFN_READONLY;
        // The comparison ignores case. A name with no extension counts as different whenever a
        // default extension is set.
        if (m_record.lpstrDefExt && text1252::Compare(extension, m_record.lpstrDefExt, true) != 0)
            m_record.Flags |= OFN_EXTENSIONDIFFERENT;
        if (!m_filters.empty())
            m_record.nFilterIndex = static_cast<DWORD>(m_filterIndex + 1);
        return true;
    }

    OPENFILENAME& m_record;
    bool m_saving;
    std::vector<std::pair<std::string, std::string>> m_filters; // description, patterns
    int m_filterIndex = 0;
    std::string m_pattern = "*.*";
};

BOOL RunFileDialog(OPENFILENAME* record, bool saving)
{
    // A null record is passed with size 0, so RecordFits reports CDERR_STRUCTSIZE.
    if (!RecordFits(record, record ? record->lStructSize : 0, sizeof(OPENFILENAME)))
        return FALSE;
    if ((record->Flags & OFN_ENABLEHOOK) && !record->lpfnHook) {
        SetError(CDERR_NOHOOK);
        return FALSE;
    }
    if (record->Flags & OFN_ALLOWMULTISELECT)
        win::SayUnfinished("USER", "GetOpenFileName", "OFN_ALLOWMULTISELECT: one file is chosen");
    // Saved before the initial directory is applied, so OFN_NOCHANGEDIR restores the state as it
    // was before the call.
    int startDrive = _getdrive();
    std::string startDirectory = CurrentPath();
    if (record->lpstrInitialDir && *record->lpstrInitialDir) {
        std::string initial = record->lpstrInitialDir;
        if (initial.size() >= 2 && initial[1] == ':')
            _chdrive(text1252::Upper(initial[0]) - 'A' + 1);
        _chdir(initial.c_str());
    }
    // With a template handle the instance field holds it.
    TemplateChoice choice = ChooseTemplate(
        FILEOPENORD, record->Flags & OFN_ENABLETEMPLATEHANDLE, HGLOBAL(record->hInstance.value()),
        record->Flags & OFN_ENABLETEMPLATE, record->hInstance, record->lpTemplateName);
    FileDialog dialog(*record, saving);
    HookProcedure hook = (record->Flags & OFN_ENABLEHOOK) ? record->lpfnHook : nullptr;
    // The hook's record is the caller's OPENFILENAME.
    int result = dialog.Run(record->hwndOwner, choice, hook, reinterpret_cast<LPARAM>(record));
    if (record->Flags & OFN_NOCHANGEDIR) {
        _chdrive(startDrive);
        _chdir(startDirectory.c_str());
    }
    // IDCANCEL, IDABORT and a failed start all give FALSE; only the error code tells them apart.
    return result == IDOK ? TRUE : FALSE;
}

} // namespace

} // namespace user::commdlg

// Open and Save As share RunFileDialog and differ only in the saving flag.
BOOL GetOpenFileName(OPENFILENAME* ofn)
{
    return win::CallExport("USER", "GetOpenFileName", FALSE,
                           [&] { return user::commdlg::RunFileDialog(ofn, false); });
}

BOOL GetSaveFileName(OPENFILENAME* ofn)
{
    return win::CallExport("USER", "GetSaveFileName", FALSE,
                           [&] { return user::commdlg::RunFileDialog(ofn, true); });
}

short GetFileTitle(LPCSTR file, LPSTR title, WORD size)
{
    // Returns -1 for a null path, for a path ending in a separator, and for a name with a
    // wildcard.
    if (!file)
        return -1;
    std::string path = file;
    std::string name = path.substr(user::commdlg::NameOffset(path));
    if (name.empty() || name.find_first_of("*?") != std::string::npos)
        return -1;
    // When the buffer is too small, the answer is the size needed, NUL included. For example,
    // "c:\dos\a.txt" with size 5 gives 6; a name that is copied gives 0.
    if (!title || size < name.size() + 1)
        return static_cast<short>(name.size() + 1);
    std::memcpy(title, name.c_str(), name.size() + 1);
    return 0;
}
