/*
 * Splits paths and rebuilds them, and wraps a few Windows calls that viewer windows share. Every
 * path getter and MakePathFromParts go through the one splitter, Split. MakePathFromParts fills
 * each null part from the path's own split before joining the parts again. The other helpers keep
 * no shared state: each reads or sets a control, menu, help window, metafile or rectangle
 * directly.
 */
#include "base/viewhelpers.h"

#include "res/lumiraids.h"

#include "win/help.h"

#include <cstdarg>
#include <cstring>
#include <string>

namespace {

struct PathParts {
    std::string drive, folder, name, extension;
};

// Splits a path into four parts, for example "C:\A\B.TXT" gives "C:", "\A\", "B" and ".TXT". A
// null path is treated as empty, so every part comes back empty.
PathParts Split(const char* path)
{
    std::string text = path ? path : "";
    PathParts parts;
    std::size_t start = 0;
    if (text.size() >= 2 && text[1] == ':') {
        parts.drive = text.substr(0, 2);
        start = 2;
    }
    std::size_t slash = text.find_last_of("\\/");
    std::size_t nameStart = start;
    // The folder is taken only when the last slash lies at or after the drive. It runs through
    // that slash, so the name starts just past it.
    if (slash != std::string::npos && slash >= start) {
        parts.folder = text.substr(start, slash + 1 - start);
        nameStart = slash + 1;
    }
    std::string name = text.substr(nameStart);
    // The dot is searched in the name only, so a dot inside a folder never starts an extension.
    // For "archive.tar.gz" the extension is ".gz"; for ".ini" the name is empty.
    std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        parts.extension = name.substr(dot);
        name.erase(dot);
    }
    parts.name = name;
    return parts;
}

} // namespace

CString GetPathDrive(const char* path)
{
    return Split(path).drive.c_str();
}

CString GetPathFolder(const char* path)
{
    return Split(path).folder.c_str();
}

CString GetPathName(const char* path)
{
    return Split(path).name.c_str();
}

CString GetPathExtension(const char* path)
{
    return Split(path).extension.c_str();
}

BOOL MakePathFromParts(CString& path, const char* drive, const char* folder, const char* name,
                       const char* extension)
{
    PathParts own = Split(path);
    // A null argument keeps the path's own part. ChangeExtension(path "C:\A\B.TXT", "DOC") gives
    // "C:\A\" + "B" + "." + "DOC", which is "C:\A\B.DOC".
    std::string joined = drive ? drive : own.drive;
    std::string folderPart = folder ? folder : own.folder;
    joined += folderPart;
    if (!folderPart.empty() && folderPart.back() != '\\' && folderPart.back() != '/')
        joined += '\\';
    joined += name ? name : own.name;
    std::string extensionPart = extension ? extension : own.extension;
    if (!extensionPart.empty() && extensionPart.front() != '.')
        joined += '.';
    joined += extensionPart;
    // The length is checked before anything is assigned, so on FALSE the path keeps its old text.
    if (static_cast<int>(joined.size()) > MaxJoinedPath)
        return FALSE;
    path = joined.c_str();
    return TRUE;
}

BOOL ChangeDrive(CString& path, const char* drive)
{
    // A null drive becomes "" rather than staying null, so it clears the drive instead of keeping
    // it; the folder and extension wrappers below do the same.
    return MakePathFromParts(path, drive ? drive : "", nullptr, nullptr, nullptr);
}

BOOL ChangeFolder(CString& path, const char* folder)
{
    return MakePathFromParts(path, nullptr, folder ? folder : "", nullptr, nullptr);
}

BOOL ChangeExtension(CString& path, const char* extension)
{
    return MakePathFromParts(path, nullptr, nullptr, nullptr, extension ? extension : "");
}

int16_t FormatString(CString& string, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format ? format : "", args);
    va_end(args);
    string += text;
    // Only the appended text is measured, not the whole string. The length is capped at 32767 so
    // it fits the int16_t result.
    return static_cast<int16_t>(std::min(text.GetLength(), 32767));
}

void DDX_CBItemData(CDataExchange* pDX, int nIDC, DWORD& value)
{
    HWND combo = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        LRESULT selected = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
        // With no selection, CB_GETCURSEL gives CB_ERR and the value is left as it was.
        if (selected != CB_ERR)
            value =
                static_cast<DWORD>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
        return;
    }
    // Loading scans the items in order and selects the first one whose item data equals the value.
    // If none matches, CB_SETCURSEL with -1 clears the selection.
    LRESULT count = ::SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item) {
        if (static_cast<DWORD>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0)) == value) {
            ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
            return;
        }
    }
    ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void ShowHelpMenu(const MSG& message, CWnd* owner)
{
    if (!owner || !owner->m_hWnd)
        return;
    POINT point{};
    if (message.message == WM_RBUTTONDOWN) {
        owner->SetFocus();
        // Each coordinate is cast through int16_t so that a negative client position keeps its
        // sign. The point is then converted from the message window's client space to the screen.
        point.x = static_cast<int16_t>(LOWORD(message.lParam));
        point.y = static_cast<int16_t>(HIWORD(message.lParam));
        ::ClientToScreen(message.hwnd ? message.hwnd : owner->m_hWnd, &point);
    } else {
        RECT r{};
        owner->GetWindowRect(&r);
        point.x = r.left;
        point.y = r.top;
    }
    // Past half the screen width the menu is right-aligned at the point, so it opens leftwards.
    UINT flags = point.x > GetSystemMetrics(SM_CXFULLSCREEN) / 2 ? TPM_RIGHTALIGN : TPM_LEFTBUTTON;
    HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_HELPMENU));
    if (!menu)
        return;
    ::TrackPopupMenu(::GetSubMenu(menu, 0), flags, point.x, point.y, 0, owner->m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

void ShowHelpTopic(UINT topic)
{
    HWND focus = ::GetFocus();
    CWinApp* app = AfxGetApp();
    CWnd* main = AfxGetMainWnd();
    ::WinHelp(main ? main->m_hWnd : HWND(), app ? app->m_pszHelpFilePath : nullptr, HELP_CONTEXT, topic);
    // Whatever held the focus before WinHelp got it back afterwards.
    if (focus)
        ::SetFocus(focus);
}

namespace {

int PlayRecord(HDC, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data)
{
    auto* dc = reinterpret_cast<CDC*>(data);
    auto parameter = [record](int index) {
        int16_t value = 0;
        // Metafile parameters are 16-bit words; memcpy reads them without assuming alignment. A
        // SETWINDOWORG or SETWINDOWEXT record stores y before x, hence parameter(1) as x and
        // parameter(0) as y.
        std::memcpy(&value, reinterpret_cast<const BYTE*>(record->rdParm) + index * 2, sizeof value);
        return static_cast<int>(value);
    };
    if (record->rdFunction == META_SETWINDOWORG)
        dc->SetWindowOrg(parameter(1), parameter(0));
    else if (record->rdFunction == META_SETWINDOWEXT)
        dc->SetWindowExt(parameter(1), parameter(0));
    else
        PlayMetaFileRecord(dc->m_hDC, table, record, static_cast<UINT>(objects));
    // Returning nonzero keeps EnumMetaFile going through every record.
    return 1;
}

} // namespace

int PlayMetafileThroughDC(CDC* dc, HMETAFILE metafile)
{
    EnumMetaFile(dc->m_hDC, metafile, PlayRecord, reinterpret_cast<LPARAM>(dc));
    // Returns 1 whatever EnumMetaFile reports.
    return 1;
}

void GetRectByKind(CWnd* window, int kind, CRect& rect)
{
    // A kind outside 0 to 4 leaves the rect untouched.
    switch (kind) {
    case 0:
        window->GetClientRect(&rect);
        break;
    case 1:
        window->GetClientRect(&rect);
        window->ClientToScreen(&rect);
        break;
    case 2:
        window->GetWindowRect(&rect);
        break;
    case 3:
        window->GetWindowRect(&rect);
        window->ScreenToClient(&rect);
        break;
    case 4:
        // With no child window, the rect is left untouched.
        if (CWnd* child = window->GetWindow(GW_CHILD))
            child->GetWindowRect(&rect);
        break;
    }
}
