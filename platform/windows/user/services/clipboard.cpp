// The clipboard: the data of each format in the order it was set, the
// owner and the window that has it open.
#include "win/clipboard.h"

#include "win/gdi.h"
#include "win/memory.h"
#include "win/user.h"
#include "win/userinternal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

namespace {

// A single clipboard shared by every call here holds each format's handle in the order it was set,
// the owning window, the window that has it open, and the names of registered formats.
// OpenClipboard first lets text copied by the host program replace the contents. EmptyClipboard
// sends WM_DESTROYCLIPBOARD to the old owner, frees every handle and makes the opener the new
// owner. SetClipboardData stores or replaces a handle, and a null handle promises data that
// GetClipboardData asks the owner for with WM_RENDERFORMAT. CloseClipboard hands CF_TEXT to the
// host only if the clipboard was emptied or given text while open.
struct Entry {
    UINT format;
    HANDLE data; // null: promised, rendered on request
};

// Calls that read or change entries check open first, except the availability and count queries.
// openedBy becomes owner at EmptyClipboard.
struct Clipboard {
    bool open = false;
    bool changed = false; // emptied or given text while open: the host hears at the close
    HWND openedBy;
    HWND owner;
    std::vector<Entry> entries;
    std::vector<std::string> registered; // format 0xC000 + i
    user::internal::HostClipboardText host;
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
    // A promised entry holds nothing yet, so there is nothing to free.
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
        // The metafile inside the picture is deleted only when the block is large enough to hold a
        // METAFILEPICT. The block itself is freed either way.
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
        // Handles of private formats are never freed here. Every other format outside the GDI
        // object range is freed as a global block.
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
    // The pointer lasts only until entries changes, since a push_back may move the vector.
    return it == entries.end() ? nullptr : &*it;
}

void FreeAll(Clipboard& clipboard)
{
    // The owner hears before anything is freed, while its data is still there.
    if (clipboard.owner && IsWindow(clipboard.owner))
        SendMessage(clipboard.owner, WM_DESTROYCLIPBOARD, 0, 0);
    // The list is taken out before the frees, so the clipboard already reads as empty while they
    // run.
    std::vector<Entry> entries = std::exchange(clipboard.entries, {});
    for (const Entry& entry : entries)
        Free(entry.format, entry.data);
}

// Text another host program copied takes the clipboard's place, owned by no window.
void TakeHostText()
{
    Clipboard& clipboard = TheClipboard();
    // An open clipboard is left alone so its data does not change under the caller.
    if (clipboard.open || !clipboard.host.fetch)
        return;
    std::optional<std::string> text = clipboard.host.fetch();
    if (!text)
        return;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text->size() + 1));
    if (!block)
        return;
    if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, text->c_str(), text->size() + 1);
        GlobalUnlock(block);
    }
    // Host text replaces everything, the owner's promised formats included.
    FreeAll(clipboard);
    clipboard.owner = HWND();
    clipboard.entries.push_back(Entry{CF_TEXT, HANDLE(block)});
}

// The program's text, as the clipboard holds it when it is closed.
void PublishText(Clipboard& clipboard)
{
    Entry* entry = Find(CF_TEXT);
    if (!clipboard.host.publish || !entry || !entry->data)
        return;
    HGLOBAL block(entry->data);
    auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes)
        return;
    // strnlen is bounded by the block's size, so text with no terminator stops at the block's end.
    std::string text(bytes, strnlen(bytes, GlobalSize(block)));
    GlobalUnlock(block);
    clipboard.host.publish(text);
}

} // namespace

namespace user::internal {

void SetHostClipboardText(HostClipboardText host)
{
    TheClipboard().host = std::move(host);
}

} // namespace user::internal

BOOL OpenClipboard(HWND window)
{
    Clipboard& clipboard = TheClipboard();
    // A null window may open the clipboard. A second open fails even for the same window.
    if (clipboard.open || (window && !IsWindow(window)))
        return FALSE;
    TakeHostText();
    clipboard.open = true;
    clipboard.changed = false;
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
    // Reading and resetting the flag in one step means each batch of changes is published once.
    if (std::exchange(clipboard.changed, false))
        PublishText(clipboard);
    return TRUE;
}

BOOL EmptyClipboard()
{
    Clipboard& clipboard = TheClipboard();
    if (!clipboard.open)
        return FALSE;
    FreeAll(clipboard);
    // The owner may become null if the clipboard was opened with no window.
    clipboard.owner = clipboard.openedBy;
    clipboard.changed = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    Clipboard& clipboard = TheClipboard();
    // The owner renders a promised format while another window has the clipboard open.
    if (!clipboard.open || format == 0)
        return nullptr;
    // Only CF_TEXT marks a change, because text is all the host is given.
    if (format == CF_TEXT)
        clipboard.changed = true;
    if (Entry* entry = Find(format)) {
        // Setting the handle a format already has does not free it.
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
    // Only promised entries with a live owner are rendered. The entry is looked up again because
    // the owner's SetClipboardData call may have moved the vector.
    if (!entry->data && clipboard.owner && IsWindow(clipboard.owner)) {
        SendMessage(clipboard.owner, WM_RENDERFORMAT, format, 0);
        entry = Find(format);
    }
    return entry ? entry->data : HANDLE();
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    TakeHostText();
    return Find(format) ? TRUE : FALSE;
}

int CountClipboardFormats()
{
    TakeHostText();
    return static_cast<int>(TheClipboard().entries.size());
}

UINT EnumClipboardFormats(UINT format)
{
    Clipboard& clipboard = TheClipboard();
    if (!clipboard.open || clipboard.entries.empty())
        return 0;
    // Passing 0 starts the walk, and each later call returns the format set after the one passed.
    // For formats set in the order 1 then 2, passing 2 gives 0.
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
    // Names match without regard to case, so registering "RTF" after "rtf" returns the same
    // number.
    for (std::size_t i = 0; i < registered.size(); ++i)
        if (::strcasecmp(registered[i].c_str(), name) == 0)
            return FirstRegisteredFormat + static_cast<UINT>(i);
    // The limit keeps registered numbers between 0xC000 and 0xFFFE.
    if (registered.size() >= 0x3FFF)
        return 0;
    registered.emplace_back(name);
    return FirstRegisteredFormat + static_cast<UINT>(registered.size() - 1);
}

int GetClipboardFormatName(UINT format, LPSTR name, int size)
{
    auto& registered = TheClipboard().registered;
    // For example, format 0xC001 with two names registered reads the name at index 1.
    if (format < FirstRegisteredFormat || format - FirstRegisteredFormat >= registered.size() || !name ||
        size <= 0)
        return 0;
    const std::string& text = registered[format - FirstRegisteredFormat];
    // With size 4 and the name "Rich Text", the call copies "Ric" and returns 3.
    int copied = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(name, text.data(), static_cast<std::size_t>(copied));
    name[copied] = 0;
    return copied;
}
