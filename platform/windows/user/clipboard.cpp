// The clipboard: the data of each format in the order it was set, the
// owner and the window that has it open.
#include "win/clipboard.h"

#include "win/gdi.h"
#include "win/memory.h"
#include "win/user.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

namespace {

struct Entry {
    UINT format;
    HANDLE data; // null: promised, rendered on request
};

struct Clipboard {
    bool open = false;
    HWND openedBy;
    HWND owner;
    std::vector<Entry> entries;
    std::vector<std::string> registered; // format 0xC000 + i
};

Clipboard& TheClipboard()
{
    // Never destroyed: windows may empty it from static destructors of other modules.
    static auto* clipboard = new Clipboard;
    return *clipboard;
}

constexpr UINT FirstRegisteredFormat = 0xC000;

// Frees what a format's handle holds, as the clipboard owns it.
void Free(UINT format, HANDLE data)
{
    if (!data)
        return;
    switch (format) {
    case CF_BITMAP:
    case CF_DSPBITMAP:
    case CF_PALETTE:
        DeleteObject(HGDIOBJ(data));
        return;
    case CF_METAFILEPICT:
    case CF_DSPMETAFILEPICT: {
        HGLOBAL block(data);
        if (const void* locked = GlobalLock(block)) {
            if (GlobalSize(block) >= sizeof(METAFILEPICT)) {
                METAFILEPICT picture;
                std::memcpy(&picture, locked, sizeof picture);
                DeleteMetaFile(picture.hMF);
            }
            GlobalUnlock(block);
        }
        GlobalFree(block);
        return;
    }
    default:
        if (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST)
            DeleteObject(HGDIOBJ(data));
        else if (format < CF_PRIVATEFIRST || format > CF_PRIVATELAST)
            GlobalFree(HGLOBAL(data));
        return;
    }
}

Entry* Find(UINT format)
{
    auto& entries = TheClipboard().entries;
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.format == format; });
    return it == entries.end() ? nullptr : &*it;
}

} // namespace

BOOL OpenClipboard(HWND window)
{
    Clipboard& clipboard = TheClipboard();
    if (clipboard.open || (window && !IsWindow(window)))
        return FALSE;
    clipboard.open = true;
    clipboard.openedBy = window;
    return TRUE;
}

BOOL CloseClipboard()
{
    Clipboard& clipboard = TheClipboard();
    if (!clipboard.open)
        return FALSE;
    clipboard.open = false;
    clipboard.openedBy = HWND();
    return TRUE;
}

BOOL EmptyClipboard()
{
    Clipboard& clipboard = TheClipboard();
    if (!clipboard.open)
        return FALSE;
    if (clipboard.owner && IsWindow(clipboard.owner))
        SendMessage(clipboard.owner, WM_DESTROYCLIPBOARD, 0, 0);
    std::vector<Entry> entries = std::exchange(clipboard.entries, {});
    for (const Entry& entry : entries)
        Free(entry.format, entry.data);
    clipboard.owner = clipboard.openedBy;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    Clipboard& clipboard = TheClipboard();
    // The owner renders a promised format while another window has the clipboard open.
    if (!clipboard.open || format == 0)
        return nullptr;
    if (Entry* entry = Find(format)) {
        if (entry->data != data)
            Free(format, entry->data);
        entry->data = data;
    } else {
        clipboard.entries.push_back(Entry{format, data});
    }
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    Clipboard& clipboard = TheClipboard();
    if (!clipboard.open)
        return nullptr;
    Entry* entry = Find(format);
    if (!entry)
        return nullptr;
    if (!entry->data && clipboard.owner && IsWindow(clipboard.owner)) {
        SendMessage(clipboard.owner, WM_RENDERFORMAT, format, 0);
        entry = Find(format);
    }
    return entry ? entry->data : HANDLE();
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    return Find(format) ? TRUE : FALSE;
}

int CountClipboardFormats()
{
    return static_cast<int>(TheClipboard().entries.size());
}

UINT EnumClipboardFormats(UINT format)
{
    Clipboard& clipboard = TheClipboard();
    if (!clipboard.open || clipboard.entries.empty())
        return 0;
    if (format == 0)
        return clipboard.entries.front().format;
    auto& entries = clipboard.entries;
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.format == format; });
    if (it == entries.end() || ++it == entries.end())
        return 0;
    return it->format;
}

HWND GetClipboardOwner()
{
    Clipboard& clipboard = TheClipboard();
    return clipboard.owner && IsWindow(clipboard.owner) ? clipboard.owner : HWND();
}

HWND GetOpenClipboardWindow()
{
    return TheClipboard().openedBy;
}

UINT RegisterClipboardFormat(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    auto& registered = TheClipboard().registered;
    for (std::size_t i = 0; i < registered.size(); ++i)
        if (::strcasecmp(registered[i].c_str(), name) == 0)
            return FirstRegisteredFormat + static_cast<UINT>(i);
    if (registered.size() >= 0x3FFF)
        return 0;
    registered.emplace_back(name);
    return FirstRegisteredFormat + static_cast<UINT>(registered.size() - 1);
}

int GetClipboardFormatName(UINT format, LPSTR name, int size)
{
    auto& registered = TheClipboard().registered;
    if (format < FirstRegisteredFormat || format - FirstRegisteredFormat >= registered.size() || !name ||
        size <= 0)
        return 0;
    const std::string& text = registered[format - FirstRegisteredFormat];
    int copied = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(name, text.data(), static_cast<std::size_t>(copied));
    name[copied] = 0;
    return copied;
}
