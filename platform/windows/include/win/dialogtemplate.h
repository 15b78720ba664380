// Dialog templates in the system's binary form, as the resource compiler
// writes them and the dialog manager reads them: the dialog's style, place
// and size in dialog units, its menu, class, caption and font, then each
// control's place, id, style, class, text and creation data.
#pragma once

#include "win/exports.h"
#include "win/types.h"
#include "win/userdefs.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dialogtemplate {

// The classes the binary form names by a byte.
inline constexpr BYTE ButtonClassByte = 0x80;
inline constexpr BYTE EditClassByte = 0x81;
inline constexpr BYTE StaticClassByte = 0x82;
inline constexpr BYTE ListBoxClassByte = 0x83;
inline constexpr BYTE ScrollBarClassByte = 0x84;
inline constexpr BYTE ComboBoxClassByte = 0x85;

// A name that may be a number (a menu, a control's text naming an icon).
struct NameOrOrdinal {
    std::string name;
    std::optional<WORD> ordinal;
    bool operator==(const NameOrOrdinal&) const = default;
};

struct Item {
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    DWORD style = 0;
    std::string className; // "button", "edit", "static", ... or a program's class
    NameOrOrdinal text;
    std::vector<BYTE> data; // creation data, passed as the create parameter
    bool operator==(const Item&) const = default;
};

// A visible child control of a template at (x, y), cx by cy dialog units.
inline Item Control(std::string className, std::string text, int id, DWORD style, int x = 0, int y = 0,
                    int cx = 0, int cy = 0)
{
    Item item;
    item.className = std::move(className);
    item.text.name = std::move(text);
    item.id = static_cast<WORD>(id);
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.x = static_cast<std::int16_t>(x);
    item.y = static_cast<std::int16_t>(y);
    item.cx = static_cast<std::int16_t>(cx);
    item.cy = static_cast<std::int16_t>(cy);
    return item;
}

struct Template {
    DWORD style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;    // empty: none
    std::string className; // empty: the system's dialog class
    std::string caption;
    WORD pointSize = 0; // with DS_SETFONT
    std::string faceName;
    std::vector<Item> items;
    bool operator==(const Template&) const = default;
};

// The binary form of a template (at most 255 controls).
INTERNAL_API std::vector<BYTE> Encode(const Template& dialog);
// Reads a binary template; nothing, with the reason in `error`, when it is
// truncated or malformed.
INTERNAL_API std::optional<Template> Decode(std::span<const BYTE> bytes, std::string* error = nullptr);

} // namespace dialogtemplate
