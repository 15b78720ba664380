#include "kepttext.h"

#include <cstring>
#include <string>

namespace common {

namespace {

bool IsControlCharacter(char ch)
{
    const auto code = static_cast<unsigned char>(ch);
    return code < 0x20 || code == 0x7F;
}

// The text on the clipboard; empty when it holds none.
std::string ClipboardText(HWND owner)
{
    std::string text;
    if (!OpenClipboard(owner))
        return text;
    HGLOBAL block(static_cast<WORD>(GetClipboardData(CF_TEXT).value()));
    if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
        text.assign(bytes, strnlen(bytes, GlobalSize(block)));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

} // namespace

char KeptTextCharacter(char ch)
{
    if (ch == '"')
        return '\'';
    return IsControlCharacter(ch) ? ' ' : ch;
}

CString KeptText(const char* text)
{
    std::string kept(text, std::strcspn(text, "\r\n"));
    for (char& ch : kept)
        ch = KeptTextCharacter(ch);
    return CString(kept.c_str());
}

UINT KeptTextTypedCharacter(UINT key)
{
    if (key > 0xFF || IsControlCharacter(static_cast<char>(key)))
        return key;
    return static_cast<unsigned char>(KeptTextCharacter(static_cast<char>(key)));
}

void PasteKeptText(CEdit& edit)
{
    if (edit.GetStyle() & ES_READONLY)
        return;
    const CString text = KeptText(ClipboardText(edit.m_hWnd).c_str());
    if (!text.IsEmpty())
        edit.ReplaceSel(text);
}

} // namespace common
