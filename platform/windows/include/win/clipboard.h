// The clipboard within a program: one set of data by format, an owner (the
// window that emptied it last) and one window at a time that has it open.
// The data handed to the clipboard is the clipboard's: it frees the global
// memory, bitmaps, palettes and metafiles of a picture when it is emptied.
#pragma once

#include "win/exports.h"
#include "win/handles.h"
#include "win/types.h"

// Standard formats
inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_METAFILEPICT = 3;
inline constexpr UINT CF_SYLK = 4;
inline constexpr UINT CF_DIF = 5;
inline constexpr UINT CF_TIFF = 6;
inline constexpr UINT CF_OEMTEXT = 7;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_PALETTE = 9;
inline constexpr UINT CF_PENDATA = 10;
inline constexpr UINT CF_RIFF = 11;
inline constexpr UINT CF_WAVE = 12;
inline constexpr UINT CF_OWNERDISPLAY = 0x0080;
inline constexpr UINT CF_DSPTEXT = 0x0081;
inline constexpr UINT CF_DSPBITMAP = 0x0082;
inline constexpr UINT CF_DSPMETAFILEPICT = 0x0083;
inline constexpr UINT CF_PRIVATEFIRST = 0x0200;
inline constexpr UINT CF_PRIVATELAST = 0x02FF;
inline constexpr UINT CF_GDIOBJFIRST = 0x0300;
inline constexpr UINT CF_GDIOBJLAST = 0x03FF;

PLATFORM_API BOOL OpenClipboard(HWND window);
PLATFORM_API BOOL CloseClipboard();
// Frees what the clipboard holds (the previous owner hears
// WM_DESTROYCLIPBOARD) and makes the window that opened it the owner.
PLATFORM_API BOOL EmptyClipboard();
// A null handle promises the format: the owner is asked for it with
// WM_RENDERFORMAT when a program wants it.
PLATFORM_API HANDLE SetClipboardData(UINT format, HANDLE data);
PLATFORM_API HANDLE GetClipboardData(UINT format);
PLATFORM_API BOOL IsClipboardFormatAvailable(UINT format);
PLATFORM_API int CountClipboardFormats();
// The format after `format` (0: the first), or 0 after the last.
PLATFORM_API UINT EnumClipboardFormats(UINT format);
PLATFORM_API HWND GetClipboardOwner();
PLATFORM_API HWND GetOpenClipboardWindow();
// Formats by name: the same name gives the same number (0xC000 and up).
PLATFORM_API UINT RegisterClipboardFormat(LPCSTR name);
PLATFORM_API int GetClipboardFormatName(UINT format, LPSTR name, int size);
