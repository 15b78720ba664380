// Helpers many viewer windows share: DOS path parts, appending formatted
// text, combo-box exchange by item data, the context-help pop-up and help
// topics, metafiles played through a device-context object, and window
// rectangles by kind.
#pragma once

#include "classlib.h"

#include <cstdint>

// The parts of a DOS path: drive ("C:"), folder (with its last backslash),
// name without extension, extension with its dot; a missing part is empty.
CString GetPathDrive(const char* path);
CString GetPathFolder(const char* path);
CString GetPathName(const char* path);
CString GetPathExtension(const char* path);

// Longest path the joins make, without its terminating zero.
inline constexpr int MaxJoinedPath = 128;

// Joins the parts given (a null part is the path's own) into the path, a
// backslash after a folder that lacks one and a dot before an extension that
// lacks one; FALSE, and the path unchanged, when the result would not fit.
BOOL MakePathFromParts(CString& path, const char* drive, const char* folder, const char* name,
                       const char* extension);
BOOL ChangeDrive(CString& path, const char* drive);
BOOL ChangeFolder(CString& path, const char* folder);
BOOL ChangeExtension(CString& path, const char* extension);

// Appends the printf-style text to the string; the text's length.
int16_t FormatString(CString& string, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Saving: the value is the item data of the selected item (unchanged when
// none is selected); loading: selects the first item of that data, or none.
void DDX_CBItemData(CDataExchange* pDX, int nIDC, DWORD& value);

// The context-help pop-up (menu 6) of a control, its commands going to the
// control: at the mouse for a right-button press on it (which focuses it),
// else at its top-left corner; opening leftwards right of the screen's middle.
void ShowHelpMenu(const MSG& message, CWnd* owner);
// Opens the application's help at a topic; the focus comes back after.
void ShowHelpTopic(UINT topic);

// Plays a metafile on the object's output context, window origins and
// extents through the object, so that a preview context rescales them.
int PlayMetafileThroughDC(CDC* dc, HMETAFILE metafile);

// 0 client, 1 client on the screen, 2 window (screen), 3 window converted
// by the window's screen-to-client mapping, 4 window of its first child.
void GetRectByKind(CWnd* window, int kind, CRect& rect);

// The wait cursor while a scope runs.
struct WaitCursor {
    WaitCursor() { AfxGetApp()->BeginWaitCursor(); }
    ~WaitCursor() { AfxGetApp()->EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
