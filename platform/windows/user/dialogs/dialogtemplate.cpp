// Reading and writing dialog templates in their binary form.
#include "win/dialogtemplate.h"

#include "win/controldefs.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace dialogtemplate {

namespace {

// Indexed by the class byte minus ButtonClassByte; Encode and ReadItem both rely on this order.
constexpr std::array<const char*, 6> ClassesByByte = {"button",  "edit",      "static",
                                                      "listbox", "scrollbar", "combobox"};

// Writes little-endian values, low byte first.
class Writer {
public:
    void Byte(BYTE value) { m_bytes.push_back(value); }
    void Word(WORD value)
    {
        Byte(static_cast<BYTE>(value & 0xFF));
        Byte(static_cast<BYTE>(value >> 8));
    }
    void Dword(DWORD value)
    {
        Word(static_cast<WORD>(value & 0xFFFF));
        Word(static_cast<WORD>(value >> 16));
    }
    // Text is written followed by a zero byte, so text with an embedded zero reads back cut short.
    void String(const std::string& text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        Byte(0);
    }
    // An ordinal is written as 0xFF followed by a word; a name is written as its characters and a
    // zero byte.
    void Name(const NameOrOrdinal& name)
    {
        if (name.ordinal) {
            Byte(0xFF);
            Word(*name.ordinal);
        } else {
            String(name.name);
        }
    }
    // Moves the bytes out, leaving the writer empty.
    std::vector<BYTE> Take() { return std::move(m_bytes); }

private:
    std::vector<BYTE> m_bytes;
};

// Each read checks the bounds; on failure it records why and returns false, and Decode then gives
// up.
class Reader {
public:
    explicit Reader(std::span<const BYTE> bytes) : m_bytes(bytes) {}

    bool Byte(BYTE& value)
    {
        if (m_at >= m_bytes.size())
            return Fail("the template ends early");
        value = m_bytes[m_at++];
        return true;
    }
    bool Word(WORD& value)
    {
        BYTE low = 0, high = 0;
        if (!Byte(low) || !Byte(high))
            return false;
        value = static_cast<WORD>(low | (high << 8));
        return true;
    }
    bool Short(std::int16_t& value)
    {
        WORD word = 0;
        if (!Word(word))
            return false;
        value = static_cast<std::int16_t>(word);
        return true;
    }
    bool Dword(DWORD& value)
    {
        WORD low = 0, high = 0;
        if (!Word(low) || !Word(high))
            return false;
        value = low | (static_cast<DWORD>(high) << 16);
        return true;
    }
    bool String(std::string& text)
    {
        auto begin = m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at);
        // Searches for the terminator from the current position, and m_at never passes the end, so
        // the range is valid.
        auto end = std::find(begin, m_bytes.end(), BYTE(0));
        if (end == m_bytes.end())
            return Fail("a text in the template has no end");
        text.assign(begin, end);
        m_at += static_cast<std::size_t>(end - begin) + 1;
        return true;
    }
    bool Name(NameOrOrdinal& name)
    {
        // A leading 0xFF marks an ordinal; otherwise the name is read as text, which is empty when
        // the first byte is 0.
        if (m_at < m_bytes.size() && m_bytes[m_at] == 0xFF) {
            ++m_at;
            WORD ordinal = 0;
            if (!Word(ordinal))
                return false;
            name.ordinal = ordinal;
            return true;
        }
        return String(name.name);
    }
    bool Bytes(std::size_t count, std::vector<BYTE>& to)
    {
        // Comparing what remains, rather than m_at + count, keeps the test from overflowing.
        if (m_bytes.size() - m_at < count)
            return Fail("the template ends early");
        to.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at),
                  m_bytes.begin() + static_cast<std::ptrdiff_t>(m_at + count));
        m_at += count;
        return true;
    }
    bool Fail(const char* why)
    {
        // Only the first failure is kept; returning false lets callers write `return
        // in.Fail(...)`.
        if (m_error.empty())
            m_error = why;
        return false;
    }
    const std::string& Error() const { return m_error; }

private:
    std::span<const BYTE> m_bytes;
    std::size_t m_at = 0;
    std::string m_error;
};

bool ReadItem(Reader& in, Item& item)
{
    if (!in.Short(item.x) || !in.Short(item.y) || !in.Short(item.cx) || !in.Short(item.cy) ||
        !in.Word(item.id) || !in.Dword(item.style))
        return false;
    BYTE classByte = 0;
    if (!in.Byte(classByte))
        return false;
    if (classByte & 0x80) {
        // Any byte below ButtonClassByte wraps to a huge unsigned index and is rejected with the
        // others past the table.
        std::size_t index = classByte - ButtonClassByte;
        if (index >= ClassesByByte.size())
            return in.Fail("a control names an unknown system class");
        item.className = ClassesByByte[index];
    } else {
        std::string rest;
        // A byte without the high bit is the first character of the class name and the rest
        // follows; a zero byte means no class at all.
        if (classByte != 0 && !in.String(rest))
            return false;
        if (classByte == 0)
            return in.Fail("a control has no class");
        item.className = static_cast<char>(classByte) + rest;
    }
    if (!in.Name(item.text))
        return false;
    BYTE dataSize = 0;
    // Creation data is a length byte followed by that many bytes, so it holds at most 255.
    return in.Byte(dataSize) && in.Bytes(dataSize, item.data);
}

} // namespace

// The layout mirrors Decode: style, item count, the dialog's rectangle, menu, class, caption, the
// font when DS_SETFONT is set, then the items.
std::vector<BYTE> Encode(const Template& dialog)
{
    Writer out;
    out.Dword(dialog.style);
    // The count is capped at 255, and the loop below writes only that many items, so the two
    // agree.
    out.Byte(static_cast<BYTE>(std::min<std::size_t>(dialog.items.size(), 255)));
    for (std::int16_t value : {dialog.x, dialog.y, dialog.cx, dialog.cy})
        out.Word(static_cast<WORD>(value));
    // No menu is written as a single zero byte, which Decode reads as no menu.
    if (!dialog.menu.ordinal && dialog.menu.name.empty())
        out.Byte(0);
    else
        out.Name(dialog.menu);
    out.String(dialog.className);
    out.String(dialog.caption);
    if (dialog.style & DS_SETFONT) {
        out.Word(dialog.pointSize);
        out.String(dialog.faceName);
    }
    std::size_t count = 0;
    for (const Item& item : dialog.items) {
        if (++count > 255)
            break;
        for (std::int16_t value : {item.x, item.y, item.cx, item.cy})
            out.Word(static_cast<WORD>(value));
        out.Word(item.id);
        out.Dword(item.style);
        BYTE classByte = 0;
        for (std::size_t i = 0; i < ClassesByByte.size(); ++i) {
            // Names must match exactly, so "Button" is written as text rather than as a class
            // byte.
            if (item.className == ClassesByByte[i])
                classByte = static_cast<BYTE>(ButtonClassByte + i);
        }
        if (classByte)
            out.Byte(classByte);
        else
            out.String(item.className);
        out.Name(item.text);
        // The data is cut to 255 bytes so that it matches its length byte.
        out.Byte(static_cast<BYTE>(std::min<std::size_t>(item.data.size(), 255)));
        for (std::size_t i = 0; i < item.data.size() && i < 255; ++i)
            out.Byte(item.data[i]);
    }
    return out.Take();
}

std::optional<Template> Decode(std::span<const BYTE> bytes, std::string* error)
{
    Reader in(bytes);
    Template dialog;
    BYTE count = 0;
    bool read = in.Dword(dialog.style) && in.Byte(count) && in.Short(dialog.x) && in.Short(dialog.y) &&
                in.Short(dialog.cx) && in.Short(dialog.cy);
    if (read) {
        BYTE first = 0;
        if ((read = in.Byte(first))) {
            // For the menu's first byte, 0xFF is an ordinal, 0 is no menu, and anything else is
            // the first character of its name.
            if (first == 0xFF) {
                WORD ordinal = 0;
                read = in.Word(ordinal);
                dialog.menu.ordinal = ordinal;
            } else if (first != 0) {
                std::string rest;
                read = in.String(rest);
                dialog.menu.name = static_cast<char>(first) + rest;
            }
        }
    }
    // A bare terminator gives an empty class name, which CreateFromTemplate replaces with the
    // dialog class.
    read = read && in.String(dialog.className) && in.String(dialog.caption);
    if (read && (dialog.style & DS_SETFONT))
        read = in.Word(dialog.pointSize) && in.String(dialog.faceName);
    // Exactly `count` items are read; any bytes after them are ignored.
    for (int i = 0; read && i < count; ++i) {
        Item item;
        read = ReadItem(in, item);
        if (read)
            dialog.items.push_back(std::move(item));
    }
    if (!read) {
        // The error text is written only on failure.
        if (error)
            *error = in.Error();
        return std::nullopt;
    }
    return dialog;
}

} // namespace dialogtemplate
