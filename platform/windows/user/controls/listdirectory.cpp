// Directory listings in list boxes: LB_DIR's files, subdirectories and
// drives, and the dialog calls that fill a list from a path and read a
// choice back.
#include "controls/controls.h"

#include "win/dos.h"
#include "win/filesystem.h"

#include "win/text.h"

#include <algorithm>
#include <cstring>

namespace user::controls {

namespace {

constexpr unsigned FileAttributes = DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE;

} // namespace

// The directory part of a search pattern, with its separator ("C:\DATA\"
// of "C:\DATA\*.TXT"), or empty.
std::string DirectoryPart(const std::string& pattern)
{
    std::size_t cut = pattern.find_last_of("\\:/");
    return cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
}

// Adds the plain files first, then "[name]" subdirectories, then "[-x-]" drives. It returns the
// index of the last string added, or LB_ERR if nothing was added. In a sorted list that index is
// where the string landed, not the end of the list.
LRESULT ListDirectory(HWND list, UINT attributes, const char* spec)
{
    std::string pattern = spec && *spec ? spec : "*.*";
    LRESULT last = LB_ERR;
    auto add = [&](const std::string& text) {
        LRESULT index = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // A failed add returns a negative value such as LB_ERR or LB_ERRSPACE, which leaves last
        // unchanged.
        if (index >= 0)
            last = index;
    };
    bool exclusive = (attributes & DDL_EXCLUSIVE) != 0;
    find_t found{};
    // Without DDL_EXCLUSIVE, files are listed every time. With it, files are listed only when some
    // file attribute bit is asked for, so DDL_EXCLUSIVE|DDL_DIRECTORY lists only directories.
    if (!exclusive || (attributes & FileAttributes)) {
        // Only the hidden and system bits are passed to the search, because DOS returns normal,
        // read-only and archive files whatever is asked.
        unsigned searched = attributes & (DDL_HIDDEN | DDL_SYSTEM);
        for (unsigned result = _dos_findfirst(pattern.c_str(), searched, &found); result == 0;
             result = _dos_findnext(&found)) {
            unsigned attrib = static_cast<unsigned char>(found.attrib);
            // Directories are skipped here; the DDL_DIRECTORY pass lists them.
            if (attrib & _A_SUBDIR)
                continue;
            // An exclusive listing keeps only files carrying a requested attribute:
            // DDL_EXCLUSIVE|DDL_READONLY lists just the read-only files.
            if (exclusive && !(attrib & attributes & FileAttributes))
                continue;
            add(found.name);
        }
    }
    if (attributes & DDL_DIRECTORY) {
        // Subdirectories are searched under "*.*" in the pattern's directory, so "C:\DATA\*.TXT"
        // still lists every subdirectory of C:\DATA.
        std::string all = DirectoryPart(pattern) + "*.*";
        for (unsigned result = _dos_findfirst(all.c_str(), _A_SUBDIR | (attributes & DDL_HIDDEN), &found);
             result == 0; result = _dos_findnext(&found)) {
            // "." is dropped and ".." is kept, becoming "[..]".
            if ((found.attrib & _A_SUBDIR) && std::strcmp(found.name, ".") != 0)
                add(std::string("[") + found.name + "]");
        }
    }
    if (attributes & DDL_DRIVES) {
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            // The entry text uses the lower-case letter while the drive is queried by its
            // upper-case one. A drive is listed when it has a root.
            if (!dosfs::DriveRoot(static_cast<char>(letter - 'a' + 'A')).empty())
                add(std::string("[-") + letter + "-]");
        }
    }
    return last;
}

} // namespace user::controls

int DlgDirList(HWND dialog, LPSTR path, int listId, int staticId, UINT attributes)
{
    std::string spec = path ? path : "";
    bool wild = spec.find_first_of("*?") != std::string::npos;
    std::string file;
    // A spec with no wildcards that _chdir accepts is a directory to enter. Anything else is split
    // into a directory and a file pattern.
    if (!spec.empty() && !wild && _chdir(spec.c_str()) == 0) {
        file = "*.*"; // a directory: its files
    } else {
        std::string directory = user::controls::DirectoryPart(spec);
        file = spec.substr(directory.size());
        // A drive letter is consumed first. For example, "b:\work\*.c" selects drive 2 and leaves
        // the directory "\work\" and the file pattern "*.c".
        if (directory.size() >= 2 && directory[1] == ':') {
            if (_chdrive(text1252::Upper(directory[0]) - 'A' + 1) != 0)
                return FALSE;
            // Any failure in changing drive or directory returns FALSE before path or the controls
            // are touched.
            directory.erase(0, 2);
        }
        // The trailing separator is dropped unless the directory is the bare root, so "\work\"
        // becomes "\work" but "\" stays "\".
        if (directory.size() > 1 && (directory.back() == '\\' || directory.back() == '/'))
            directory.pop_back();
        if (!directory.empty() && _chdir(directory.c_str()) != 0)
            return FALSE;
    }
    if (file.empty())
        file = "*.*";
    // path is overwritten with the bare pattern that is listed next.
    if (path)
        std::strcpy(path, file.c_str());
    if (listId) {
        SendDlgItemMessage(dialog, listId, LB_RESETCONTENT, 0, 0);
        // DDL_POSTMSGS is masked off. The pattern is relative, so it is read against the directory
        // just made current.
        SendDlgItemMessage(dialog, listId, LB_DIR, attributes & ~DDL_POSTMSGS,
                           reinterpret_cast<LPARAM>(file.c_str()));
    }
    if (staticId) {
        char current[144] = "";
        _getcwd(current, sizeof current);
        SetDlgItemText(dialog, staticId, current);
    }
    return TRUE;
}

// Reads the selected entry and undoes ListDirectory's forms: "[-c-]" gives "c:" and "[name]" gives
// "name\". It returns TRUE for a drive or a directory and FALSE for a file. With no selection it
// empties chosen and returns FALSE.
BOOL DlgDirSelect(HWND dialog, LPSTR chosen, int listId)
{
    HWND list = GetDlgItem(dialog, listId);
    LRESULT index = SendMessage(list, LB_GETCURSEL, 0, 0);
    if (!list || index < 0) {
        if (chosen)
            *chosen = '\0';
        return FALSE;
    }
    // The buffer is sized one past the reported length for the terminator. It is then cut to the
    // count LB_GETTEXT returns, and a negative count is treated as 0.
    std::string text(
        static_cast<std::size_t>(std::max<LRESULT>(0, SendMessage(list, LB_GETTEXTLEN, index, 0))) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        std::max<LRESULT>(0, SendMessage(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data())))));
    std::string answer;
    BOOL isPlace = FALSE;
    if (text.size() == 5 && text.compare(0, 2, "[-") == 0 && text.compare(3, 2, "-]") == 0) {
        answer = std::string(1, text[2]) + ":";
        isPlace = TRUE;
    } else if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
        answer = text.substr(1, text.size() - 2) + "\\";
        isPlace = TRUE;
    } else {
        answer = text;
        // A file name with no dot gets one appended: "README" is returned as "README.".
        if (answer.find('.') == std::string::npos)
            answer += '.';
    }
    if (chosen)
        std::strcpy(chosen, answer.c_str());
    return isPlace;
}
