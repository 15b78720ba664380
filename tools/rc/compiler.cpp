// The statements of a resource script and the binary forms they compile to.
#include "compiler.h"

#include "win/controldefs.h"
#include "win/dialogtemplate.h"
#include "win/resources.h"
#include "win/userdefs.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace rc {

namespace fs = std::filesystem;

namespace {

using resources::AcceleratorType;
using resources::BitmapType;
using resources::CursorType;
using resources::DialogType;
using resources::GroupCursorType;
using resources::GroupIconType;
using resources::IconType;
using resources::MenuType;
using resources::StringType;

// Menu item flags of the menu template.
constexpr std::uint16_t MenuGrayed = 0x0001;
constexpr std::uint16_t MenuInactive = 0x0002;
constexpr std::uint16_t MenuChecked = 0x0008;
constexpr std::uint16_t MenuPopup = 0x0010;
constexpr std::uint16_t MenuBarBreak = 0x0020;
constexpr std::uint16_t MenuBreak = 0x0040;
// Set only by MenuItems, on the first byte of each level's last item; it lies in the low byte of
// the flags word, which is written first, so OR-ing it into that single byte marks the item.
constexpr std::uint16_t MenuEnd = 0x0080;
constexpr std::uint16_t MenuHelp = 0x4000;

// Accelerator flags.
constexpr std::uint8_t AccelVirtualKey = 0x01;
constexpr std::uint8_t AccelNoInvert = 0x02;
constexpr std::uint8_t AccelShift = 0x04;
constexpr std::uint8_t AccelControl = 0x08;
constexpr std::uint8_t AccelAlt = 0x10;
// Set only on the final entry of an accelerator table, after the whole table is read, to mark
// where the table ends.
constexpr std::uint8_t AccelLast = 0x80;

// The default styles of the control statements.
constexpr DWORD ListBoxNotify = 0x0001;
constexpr DWORD ComboBoxSimple = 0x0001;

// Builds a resource's bytes little-endian: Word writes the low byte first and Dword the low word
// first, so Dword(0x12345678) appends 78 56 34 12. Take moves the buffer out, so it is called
// once, when the resource is complete.
class Bytes {
public:
    void Byte(std::uint8_t value) { m_bytes.push_back(value); }
    void Word(std::uint16_t value)
    {
        Byte(static_cast<std::uint8_t>(value & 0xFF));
        Byte(static_cast<std::uint8_t>(value >> 8));
    }
    void Dword(std::uint32_t value)
    {
        Word(static_cast<std::uint16_t>(value & 0xFFFF));
        Word(static_cast<std::uint16_t>(value >> 16));
    }
    // Appends the characters and then one zero byte, so an empty string costs exactly one byte, as
    // a menu separator's empty text does.
    void String(const std::string& text)
    {
        Append(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        Byte(0);
    }
    // By size and copy: GCC 12 at -O3 takes a range insert for an overflow.
    void Append(const std::uint8_t* from, std::size_t count)
    {
        // An empty append returns before resize and memcpy, so a zero count never reaches memcpy.
        if (count == 0)
            return;
        std::size_t at = m_bytes.size();
        m_bytes.resize(at + count);
        std::memcpy(m_bytes.data() + at, from, count);
    }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Reads little-endian with no bounds check; Bitmap and IconOrCursor check the file's size before
// each read they make.
std::uint16_t ReadWord(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
std::uint32_t ReadDword(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return ReadWord(bytes, at) | (static_cast<std::uint32_t>(ReadWord(bytes, at + 2)) << 16);
}

// Takes its copy by value and passes each byte through unsigned char, so bytes above 127 are valid
// toupper arguments; names and keywords compare case-insensitively through it.
std::string UpperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Compiles the token stream in one pass: Statement reads each top-level statement and adds its
// resources to m_out as it goes. Strings are the exception: they are gathered in m_strings and
// written after the last statement, because several STRINGTABLE statements may fill one block of
// sixteen.
class Compiler {
public:
    Compiler(const std::vector<Token>& tokens, const Location& end, std::vector<fs::path> fileDirs)
        : m_in(tokens, end), m_fileDirs(std::move(fileDirs))
    {
    }

    // String tables are written last, so they follow every other resource; m_out is moved out, so
    // Run is called once per Compiler.
    Compiled Run()
    {
        while (!m_in.AtEnd())
            Statement();
        WriteStringTables();
        return std::move(m_out);
    }

private:
    void Statement()
    {
        // STRINGTABLE is tested first because it has no name; every other statement is a name, a
        // type keyword, memory options, then a body read by the type's own method.
        if (m_in.TakeKeyword("STRINGTABLE")) {
            MemoryOptions();
            StringTable();
            return;
        }
        // Taken before the name, so a duplicate resource is reported where its statement starts.
        Location where = m_in.Where();
        Id name = ResourceName();
        const Token& type = m_in.Next("a resource type");
        std::string keyword = UpperCase(type.text);
        if (type.kind != TokenKind::Identifier)
            throw ScriptError(type.where,
                              "expected a resource type after the name, found '" + type.text + "'");
        MemoryOptions();
        if (keyword == "DIALOG")
            Add(DialogType, name, Dialog(), where);
        else if (keyword == "MENU")
            Add(MenuType, name, Menu(), where);
        else if (keyword == "ACCELERATORS")
            Add(AcceleratorType, name, Accelerators(), where);
        else if (keyword == "BITMAP")
            Add(BitmapType, name, Bitmap(), where);
        else if (keyword == "ICON")
            IconOrCursor(name, false, where);
        else if (keyword == "CURSOR")
            IconOrCursor(name, true, where);
        else
            throw ScriptError(type.where, "unknown resource type '" + type.text + "'");
    }

    // A number (an expression, a defined name) or a text name.
    Id ResourceName()
    {
        const Token* token = m_in.Peek();
        if (!token)
            m_in.Fail("the script ends where a name is expected");
        // An identifier that BuiltInSymbol does not accept is a text name, upper-cased, so about
        // and ABOUT name the same resource; every other token is read as an expression whose value
        // is the number.
        if (token->kind == TokenKind::Identifier && !BuiltInSymbol(token->text)) {
            m_in.Next("a name");
            return Id{0, UpperCase(token->text)};
        }
        if (token->kind == TokenKind::String) {
            m_in.Next("a name");
            if (token->text.empty())
                throw ScriptError(token->where, "a resource name is empty");
            return Id{0, UpperCase(token->text)};
        }
        // An empty name marks the Id as numeric; Add, Dialog and ControlText tell the two kinds
        // apart by that test.
        return Id{Word("a resource number"), ""};
    }

    // Loading and memory options of the 16-bit loader: accepted, and
    // meaningless here.
    void MemoryOptions()
    {
        // The || chain stops at the first keyword taken and the loop tries again, so any number of
        // options, in any order and repeated, is consumed.
        while (m_in.TakeKeyword("PRELOAD") || m_in.TakeKeyword("LOADONCALL") || m_in.TakeKeyword("FIXED") ||
               m_in.TakeKeyword("MOVEABLE") || m_in.TakeKeyword("DISCARDABLE") || m_in.TakeKeyword("PURE") ||
               m_in.TakeKeyword("IMPURE"))
            ;
    }

    // Rejects a second resource of the same type and name by a linear scan of everything added so
    // far. String tables do not pass through here, since WriteStringTables emits each block once.
    void Add(std::uint16_t type, const Id& name, std::vector<std::uint8_t> bytes, const Location& where)
    {
        for (const Resource& resource : m_out.resources) {
            if (resource.type == Id{type, ""} && resource.name == name)
                throw ScriptError(where, "a resource of this type is already named " +
                                             (name.name.empty() ? std::to_string(name.ordinal) : name.name));
        }
        m_out.resources.push_back(Resource{Id{type, ""}, name, std::move(bytes)});
    }

    // A number that must fit 16 bits, reported where its expression starts.
    std::uint16_t Word(const char* what)
    {
        Location where = m_in.Where();
        return Word(m_in.Expression(), what, where);
    }
    // Accepts -32768 through 65535, so signed and unsigned spellings both fit: -1 is stored as
    // 0xFFFF, while 65536 or -32769 fail.
    static std::uint16_t Word(long value, const char* what, const Location& where)
    {
        if (value < -32768 || value > 0xFFFF)
            throw ScriptError(where, std::string(what) + " does not fit 16 bits");
        return static_cast<std::uint16_t>(value);
    }
    // Unlike Word, only the signed range is allowed: 40000 fails here though Word would take it.
    std::int16_t Coordinate()
    {
        Location where = m_in.Where();
        long value = m_in.Expression();
        if (value < -32768 || value > 32767)
            throw ScriptError(where, "a coordinate does not fit 16 bits");
        return static_cast<std::int16_t>(value);
    }

    // BEGIN and { are interchangeable and End accepts either closer, so BEGIN ... } is also
    // accepted.
    bool Begin() { return m_in.TakeKeyword("BEGIN") || m_in.TakePunctuation('{'); }
    void ExpectBegin(const char* what)
    {
        if (!Begin())
            m_in.Fail(std::string("expected BEGIN or { to open ") + what);
    }
    bool End() { return m_in.TakeKeyword("END") || m_in.TakePunctuation('}'); }
    // Each block loop calls this before End, so a script that stops inside a block fails with the
    // block's name instead of reading past the tokens.
    void CheckNotAtEnd(const char* what)
    {
        if (m_in.AtEnd())
            m_in.Fail(std::string(what) + " has no END");
    }

    // STRINGTABLE: id, "text" pairs, gathered into blocks of sixteen.
    void StringTable()
    {
        ExpectBegin("the string table");
        for (;;) {
            CheckNotAtEnd("the string table");
            if (End())
                return;
            Location where = m_in.Where();
            std::uint16_t id = Word("a string id");
            // The comma is optional: TakePunctuation consumes one only if it is there.
            m_in.TakePunctuation(',');
            std::string text = m_in.ExpectString("the string");
            // WriteStringTables stores each length in one byte, which caps a string at 255
            // characters.
            if (text.size() > 255)
                throw ScriptError(where, "string " + std::to_string(id) + " is longer than 255 characters");
            // m_strings is shared by every STRINGTABLE statement, so an id may be defined once in
            // the whole script.
            if (!m_strings.emplace(id, text).second)
                throw ScriptError(where, "string " + std::to_string(id) + " is defined twice");
        }
    }

    // String id n goes in block n/16 at index n%16, and the block is resource number n/16+1: ids
    // 17 and 20 make resource 2 with texts at indexes 1 and 4. Each of the sixteen entries is a
    // length byte and its characters with no terminator, so an absent id is a single zero byte.
    void WriteStringTables()
    {
        std::map<std::uint16_t, std::vector<std::uint8_t>> blocks;
        for (auto it = m_strings.begin(); it != m_strings.end();) {
            std::uint16_t block = static_cast<std::uint16_t>(it->first / 16);
            Bytes bytes;
            for (std::uint16_t index = 0; index < 16; ++index) {
                auto found = m_strings.find(static_cast<std::uint16_t>(block * 16 + index));
                const std::string text = found == m_strings.end() ? "" : found->second;
                bytes.Byte(static_cast<std::uint8_t>(text.size()));
                bytes.Append(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
            }
            m_out.resources.push_back(
                Resource{Id{StringType, ""}, Id{static_cast<std::uint16_t>(block + 1), ""}, bytes.Take()});
            // m_strings is ordered by id, so skipping the ids of this block lands on the first id
            // of the next block that has any strings.
            while (it != m_strings.end() && it->first / 16 == block)
                ++it;
        }
    }

    // DIALOG x, y, cx, cy, its option statements, then its controls.
    std::vector<std::uint8_t> Dialog()
    {
        // The four coordinates come first, then the option statements in any order until an
        // unknown keyword; a repeated option overrides the earlier one.
        dialogtemplate::Template dialog;
        Place(dialog, "the dialog's");
        bool styled = false;
        DWORD style = 0;
        for (;;) {
            if (m_in.TakeKeyword("STYLE")) {
                style = m_in.Style(0);
                styled = true;
            } else if (m_in.TakeKeyword("CAPTION")) {
                dialog.caption = m_in.ExpectString("the caption");
            } else if (m_in.TakeKeyword("FONT")) {
                dialog.pointSize = Word("the point size");
                m_in.ExpectPunctuation(',', "after the point size");
                dialog.faceName = m_in.ExpectString("the face name");
            } else if (m_in.TakeKeyword("MENU")) {
                Id menu = ResourceName();
                // The name is copied even when empty; the ordinal is set only for a numeric menu.
                dialog.menu.name = menu.name;
                if (menu.name.empty())
                    dialog.menu.ordinal = menu.ordinal;
            } else if (m_in.TakeKeyword("CLASS")) {
                Id className = ResourceName();
                if (className.name.empty())
                    m_in.Fail("a dialog's class is a name");
                dialog.className = className.name;
            } else {
                break;
            }
        }
        // Without STYLE the default applies; WS_CAPTION and DS_SETFONT are added even to an
        // explicit STYLE when a caption or face name is given, and an empty face name adds no
        // DS_SETFONT.
        dialog.style = styled ? style : WS_POPUP | WS_BORDER | WS_SYSMENU;
        if (!dialog.caption.empty())
            dialog.style |= WS_CAPTION;
        if (!dialog.faceName.empty())
            dialog.style |= DS_SETFONT;
        ExpectBegin("the dialog's controls");
        for (;;) {
            CheckNotAtEnd("the dialog");
            if (End())
                break;
            dialog.items.push_back(Control());
            // Checked after each push, so the 256th control fails where its statement ends.
            if (dialog.items.size() > 255)
                m_in.Fail("a dialog holds at most 255 controls");
        }
        return dialogtemplate::Encode(dialog);
    }

    // One row of Control's table: the statement's keyword, the class it creates, the style added
    // to WS_CHILD | WS_VISIBLE, and whether a quoted text precedes the id.
    struct ControlKind {
        const char* keyword;
        const char* className;
        DWORD style;
        bool hasText;
    };

    dialogtemplate::Item Control()
    {
        static const ControlKind Kinds[] = {
            {"LTEXT", "static", SS_LEFT | WS_GROUP, true},
            {"RTEXT", "static", SS_RIGHT | WS_GROUP, true},
            {"CTEXT", "static", SS_CENTER | WS_GROUP, true},
            {"PUSHBUTTON", "button", BS_PUSHBUTTON | WS_TABSTOP, true},
            {"DEFPUSHBUTTON", "button", BS_DEFPUSHBUTTON | WS_TABSTOP, true},
            {"CHECKBOX", "button", BS_CHECKBOX | WS_TABSTOP, true},
            {"AUTOCHECKBOX", "button", BS_AUTOCHECKBOX | WS_TABSTOP, true},
            {"RADIOBUTTON", "button", BS_RADIOBUTTON | WS_TABSTOP, true},
            {"AUTORADIOBUTTON", "button", BS_AUTORADIOBUTTON | WS_TABSTOP, true},
            {"GROUPBOX", "button", BS_GROUPBOX, true},
            {"EDITTEXT", "edit", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
            {"LISTBOX", "listbox", ListBoxNotify | WS_BORDER, false},
            {"COMBOBOX", "combobox", ComboBoxSimple | WS_TABSTOP, false},
            {"SCROLLBAR", "scrollbar", SBS_HORZ, false},
        };
        // Every control's style starts from these; CONTROL, ICON and the trailing style of the
        // table's statements pass it on to Style as the starting value.
        constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
        dialogtemplate::Item item;
        const Token& keyword = m_in.Next("a control");
        // The generic form names its class and style itself, and its text may be a string or an
        // icon's name or number.
        if (keyword.kind == TokenKind::Identifier && UpperCase(keyword.text) == "CONTROL") {
            // CONTROL text, id, class, style, x, y, cx, cy
            item.text = ControlText();
            m_in.ExpectPunctuation(',', "after the control's text");
            item.id = Word("a control id");
            m_in.ExpectPunctuation(',', "after the control's id");
            item.className = ClassName();
            m_in.ExpectPunctuation(',', "after the control's class");
            item.style = m_in.Style(Child);
            m_in.ExpectPunctuation(',', "after the control's style");
            Place(item);
            return item;
        }
        // Width, height and style are optional, and the style may be given only after both width
        // and height.
        if (keyword.kind == TokenKind::Identifier && UpperCase(keyword.text) == "ICON") {
            // ICON name, id, x, y [, cx, cy [, style]]
            item.className = "static";
            item.text = ControlText();
            m_in.ExpectPunctuation(',', "after the icon's name");
            item.id = Word("a control id");
            m_in.ExpectPunctuation(',', "after the control's id");
            item.x = Coordinate();
            m_in.ExpectPunctuation(',', "after the control's x");
            item.y = Coordinate();
            item.style = Child | SS_ICON;
            if (m_in.TakePunctuation(',')) {
                item.cx = Coordinate();
                m_in.ExpectPunctuation(',', "after the control's width");
                item.cy = Coordinate();
                if (m_in.TakePunctuation(','))
                    item.style = m_in.Style(item.style);
            }
            return item;
        }
        const ControlKind* kind = nullptr;
        // The keywords are distinct, so at most one row matches even without a break.
        for (const ControlKind& candidate : Kinds) {
            if (keyword.kind == TokenKind::Identifier && UpperCase(keyword.text) == candidate.keyword)
                kind = &candidate;
        }
        if (!kind)
            throw ScriptError(keyword.where, "unknown control statement '" + keyword.text + "'");
        item.className = kind->className;
        // EDITTEXT, LISTBOX, COMBOBOX and SCROLLBAR take no text, so their statement starts with
        // the id.
        if (kind->hasText) {
            item.text.name = m_in.ExpectString("the control's text");
            m_in.ExpectPunctuation(',', "after the control's text");
        }
        item.id = Word("a control id");
        m_in.ExpectPunctuation(',', "after the control's id");
        Place(item);
        // The table's style replaces any style set before, and an optional trailing style is read
        // from it.
        item.style = Child | kind->style;
        if (m_in.TakePunctuation(','))
            item.style = m_in.Style(item.style);
        return item;
    }

    // x, y, width, height of a dialog or control.
    template <class Placed> void Place(Placed& placed, const std::string& whose = "the control's")
    {
        placed.x = Coordinate();
        m_in.ExpectPunctuation(',', ("after " + whose + " x").c_str());
        placed.y = Coordinate();
        m_in.ExpectPunctuation(',', ("after " + whose + " y").c_str());
        placed.cx = Coordinate();
        m_in.ExpectPunctuation(',', ("after " + whose + " width").c_str());
        placed.cy = Coordinate();
    }

    // A control's text: a string, or the number or name of an icon.
    dialogtemplate::NameOrOrdinal ControlText()
    {
        dialogtemplate::NameOrOrdinal text;
        const Token* token = m_in.Peek();
        // A quoted text is kept as written; otherwise ResourceName upper-cases a name or evaluates
        // a number into the ordinal.
        if (token && token->kind == TokenKind::String) {
            text.name = m_in.ExpectString("the control's text");
            return text;
        }
        Id id = ResourceName();
        if (id.name.empty())
            text.ordinal = id.ordinal;
        else
            text.name = id.name;
        return text;
    }

    std::string ClassName()
    {
        const Token& token = m_in.Next("the control's class");
        // A non-empty quoted class keeps its case; an empty one falls through to the list and
        // fails, because it is not an identifier.
        if (token.kind == TokenKind::String && !token.text.empty())
            return token.text;
        static const char* Predefined[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
        for (const char* name : Predefined) {
            if (token.kind == TokenKind::Identifier && UpperCase(token.text) == name) {
                // Lower-cased to match the class names of Control's table, so BUTTON becomes
                // button.
                std::string lower = name;
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                return lower;
            }
        }
        throw ScriptError(token.where, "'" + token.text + "' is not a control class");
    }

    // MENU: MENUITEM and POPUP statements, each level's last item marked.
    std::vector<std::uint8_t> Menu()
    {
        Bytes bytes;
        // The two zero words head the template; MenuItems then appends the top level.
        bytes.Word(0); // version
        bytes.Word(0); // header size
        MenuItems(bytes, "the menu");
        return bytes.Take();
    }

    // Popups nest at most this deep: far beyond any menu, well within the
    // stack.
    static constexpr int MaxPopupNesting = 32;

    // Items are gathered in their own buffer so the offset of the last item is known when END is
    // reached. A plain item is flags, id, zero-terminated text; a popup is flags, text, then its
    // whole nested level appended inside the popup item by the recursive call.
    void MenuItems(Bytes& bytes, const char* what, int nesting = 0)
    {
        Location begin = m_in.Where();
        ExpectBegin(what);
        std::vector<std::uint8_t> items;
        std::size_t lastFlags = 0; // offset of the last item's flags in `items`
        bool any = false;
        for (;;) {
            CheckNotAtEnd(what);
            if (End())
                break;
            Bytes item;
            if (m_in.TakeKeyword("MENUITEM")) {
                if (m_in.TakeKeyword("SEPARATOR")) {
                    item.Word(0);
                    // A separator is all zeros: flags 0, id 0 and the one zero byte of an empty
                    // text, 5 bytes.
                    item.Word(0);
                    item.String("");
                } else {
                    std::string text = m_in.ExpectString("the item's text");
                    m_in.ExpectPunctuation(',', "after the item's text");
                    std::uint16_t id = Word("a menu item id");
                    item.Word(MenuOptions());
                    item.Word(id);
                    item.String(text);
                }
            } else if (m_in.TakeKeyword("POPUP")) {
                if (nesting >= MaxPopupNesting)
                    m_in.Fail("popups nest too deeply");
                std::string text = m_in.ExpectString("the popup's text");
                item.Word(static_cast<std::uint16_t>(MenuOptions() | MenuPopup));
                item.String(text);
                MenuItems(item, "the popup", nesting + 1);
            } else {
                m_in.Fail("expected MENUITEM or POPUP" +
                          (m_in.AtEnd() ? std::string() : ", found '" + m_in.Peek()->text + "'"));
            }
            // Recorded before appending, since each item starts with its flags word: after "A"
            // with id 1 (6 bytes), the next item's flags sit at offset 6.
            lastFlags = items.size();
            std::vector<std::uint8_t> itemBytes = item.Take();
            items.insert(items.end(), itemBytes.begin(), itemBytes.end());
            any = true;
        }
        // A level with no items is refused, as lastFlags would have no item to mark.
        if (!any)
            throw ScriptError(begin, std::string(what) + " has no items");
        items[lastFlags] |= MenuEnd;
        bytes.Append(items.data(), items.size());
    }

    std::uint16_t MenuOptions()
    {
        static const std::pair<const char*, std::uint16_t> Options[] = {
            {"CHECKED", MenuChecked},       {"GRAYED", MenuGrayed},   {"INACTIVE", MenuInactive},
            {"MENUBARBREAK", MenuBarBreak}, {"MENUBREAK", MenuBreak}, {"HELP", MenuHelp},
        };
        std::uint16_t flags = 0;
        for (;;) {
            // A comma before an option is optional, but a comma must be followed by an option: ",
            // CHECKED," fails.
            bool comma = m_in.TakePunctuation(',');
            bool found = false;
            // Each pass tries every name once in table order, so GRAYED CHECKED takes GRAYED in
            // the first pass and CHECKED in the second.
            for (const auto& [name, flag] : Options) {
                if (m_in.TakeKeyword(name)) {
                    flags |= flag;
                    found = true;
                }
            }
            if (!found) {
                if (comma)
                    m_in.Fail("expected a menu item option after ','");
                return flags;
            }
        }
    }

    // ACCELERATORS: event, id [, type and options].
    std::vector<std::uint8_t> Accelerators()
    {
        Location begin = m_in.Where();
        ExpectBegin("the accelerator table");
        struct Accelerator {
            std::uint8_t flags;
            std::uint16_t key, id;
        };
        std::vector<Accelerator> table;
        for (;;) {
            CheckNotAtEnd("the accelerator table");
            if (End())
                break;
            Location where = m_in.Where();
            // CheckNotAtEnd has just run, so Peek returns a token here.
            const Token* event = m_in.Peek();
            std::string character;
            long key = 0;
            if (event->kind == TokenKind::String) {
                character = m_in.ExpectString("the key");
                // "^C" gives 'C' - 'A' + 1 = 3, its control code; a single character gives its
                // byte value; a number or expression gives itself.
                if (character.size() == 2 && character[0] == '^' &&
                    std::isalpha(static_cast<unsigned char>(character[1])))
                    key = std::toupper(static_cast<unsigned char>(character[1])) - 'A' + 1;
                else if (character.size() == 1)
                    key = static_cast<unsigned char>(character[0]);
                else
                    throw ScriptError(where, "an accelerator's key is one character or ^ and a letter");
            } else {
                key = m_in.Expression();
            }
            m_in.ExpectPunctuation(',', "after the accelerator's key");
            std::uint16_t id = Word("a command id");
            std::uint8_t flags = 0;
            bool ascii = false;
            while (m_in.TakePunctuation(',')) {
                if (m_in.TakeKeyword("VIRTKEY"))
                    flags |= AccelVirtualKey;
                else if (m_in.TakeKeyword("ASCII"))
                    ascii = true;
                else if (m_in.TakeKeyword("NOINVERT"))
                    flags |= AccelNoInvert;
                else if (m_in.TakeKeyword("SHIFT"))
                    flags |= AccelShift;
                else if (m_in.TakeKeyword("CONTROL"))
                    flags |= AccelControl;
                else if (m_in.TakeKeyword("ALT"))
                    flags |= AccelAlt;
                else
                    m_in.Fail("expected VIRTKEY, ASCII, NOINVERT, SHIFT, CONTROL or ALT");
            }
            if (ascii && (flags & AccelVirtualKey))
                throw ScriptError(where, "an accelerator is either VIRTKEY or ASCII");
            // ALT is allowed on an ASCII key, but SHIFT and CONTROL are not.
            if (!(flags & AccelVirtualKey) && (flags & (AccelShift | AccelControl)))
                throw ScriptError(where, "SHIFT and CONTROL need VIRTKEY");
            // A VIRTKEY character names a key, so "a" becomes 65, the same as "A".
            if ((flags & AccelVirtualKey) && character.size() == 1)
                key = std::toupper(static_cast<unsigned char>(character[0]));
            if ((flags & AccelVirtualKey) && character.size() == 2)
                throw ScriptError(where, "a ^ key is ASCII, not VIRTKEY");
            // The range check reports at the start of the entry, since the key was read before the
            // options.
            table.push_back({flags, Word(key, "an accelerator's key", where), id});
        }
        if (table.empty())
            throw ScriptError(begin, "the accelerator table is empty");
        // Each entry is 5 bytes: the flags byte, the key word, the id word.
        table.back().flags |= AccelLast;
        Bytes bytes;
        for (const Accelerator& accelerator : table) {
            bytes.Byte(accelerator.flags);
            bytes.Word(accelerator.key);
            bytes.Word(accelerator.id);
        }
        return bytes.Take();
    }

    // A file the script names: beside the script that names it, then in the
    // include folders.
    std::vector<std::uint8_t> ReadNamedFile(std::string* fileName)
    {
        const Token* token = m_in.Peek();
        if (!token || token->kind != TokenKind::String)
            m_in.Fail("expected a file name in quotes");
        m_in.Next("a file name");
        *fileName = token->raw;
        // The script's own folder is searched first, then the include folders in their order; the
        // first regular file found wins.
        std::vector<fs::path> places{fs::path(token->where.file).parent_path()};
        places.insert(places.end(), m_fileDirs.begin(), m_fileDirs.end());
        for (const fs::path& place : places) {
            fs::path candidate = place / token->raw;
            std::error_code refused; // a name the system refuses names no file here
            if (!fs::is_regular_file(candidate, refused))
                continue;
            std::ifstream in(candidate, std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
            // Reading to the end sets eof, so only a failure without eof counts as a read error.
            if (!in.good() && !in.eof())
                throw ScriptError(token->where, "cannot read \"" + token->raw + "\"");
            // Each file read is recorded in m_out.filesRead as an absolute, normalized path.
            m_out.filesRead.insert(fs::absolute(candidate).lexically_normal());
            return bytes;
        }
        throw ScriptError(token->where, "cannot find the file \"" + token->raw + "\"");
    }

    // A bitmap resource is the file without its 14-byte file header.
    std::vector<std::uint8_t> Bitmap()
    {
        Location where = m_in.Where();
        std::string name;
        std::vector<std::uint8_t> file = ReadNamedFile(&name);
        constexpr std::size_t FileHeader = 14, InfoHeader = 12; // the smallest (core) header
        // 26 bytes is the 14-byte file header plus the smallest info header; anything shorter, or
        // not starting with BM, is refused.
        if (file.size() < FileHeader + InfoHeader || file[0] != 'B' || file[1] != 'M')
            throw ScriptError(where, "\"" + name + "\" is not a bitmap file");
        std::uint32_t headerSize = ReadDword(file, FileHeader);
        if (headerSize != 12 && headerSize != 40)
            throw ScriptError(where, "\"" + name + "\" has a bitmap header of an unknown size");
        // A 1078-byte file gives a 1064-byte resource that starts with the info header.
        return std::vector<std::uint8_t>(file.begin() + FileHeader, file.end());
    }

    // An icon or cursor file: each image becomes a resource of its own,
    // numbered after those before it, and the group lists them.
    void IconOrCursor(const Id& name, bool cursor, const Location& where)
    {
        std::string fileName;
        std::vector<std::uint8_t> file = ReadNamedFile(&fileName);
        auto fail = [&](const std::string& why) { throw ScriptError(where, "\"" + fileName + "\" " + why); };
        // The 6-byte header is a zero word, the type (1 for icons, 2 for cursors) and the image
        // count; a directory of 16-byte entries follows.
        if (file.size() < 6 || ReadWord(file, 0) != 0 || ReadWord(file, 2) != (cursor ? 2 : 1))
            fail(cursor ? "is not a cursor file" : "is not an icon file");
        std::uint16_t count = ReadWord(file, 4);
        if (count == 0)
            fail("holds no images");
        if (file.size() < 6 + 16u * count)
            fail("ends inside its directory");
        Bytes group;
        group.Word(0);
        group.Word(cursor ? 2 : 1);
        group.Word(count);
        // A reference to the member counter, so image numbers continue across statements: files of
        // 3 and 2 icons get images 1 to 3 and 4 to 5.
        std::uint16_t& next = cursor ? m_nextCursor : m_nextIcon;
        for (std::uint16_t i = 0; i < count; ++i) {
            std::size_t entry = 6 + 16u * i;
            std::uint32_t size = ReadDword(file, entry + 8), offset = ReadDword(file, entry + 12);
            // offset is compared with the size before the subtraction so it cannot wrap, and at
            // least 16 bytes make the reads of planes and bit count at offset+12 and offset+14
            // fall inside the file.
            if (offset > file.size() || size > file.size() - offset || size < 16)
                fail("has an image outside the file");
            std::uint16_t planes = ReadWord(file, offset + 12), bitCount = ReadWord(file, offset + 14);
            std::uint16_t id = next++;
            Bytes image;
            if (cursor) { // the hot spot leads the image
                image.Word(ReadWord(file, entry + 4));
                image.Word(ReadWord(file, entry + 6));
            }
            image.Append(file.data() + offset, size);
            Add(cursor ? CursorType : IconType, Id{id, ""}, image.Take(), where);
            if (cursor) {
                group.Word(file[entry]);
                // The stored height covers both the image and its mask, so the directory's height
                // is doubled.
                group.Word(static_cast<std::uint16_t>(file[entry + 1] * 2)); // the image and its mask
                group.Word(planes);
                group.Word(bitCount);
                // The two hot-spot words were prepended, so the resource is 4 bytes larger than
                // the file's image.
                group.Dword(size + 4);
            } else {
                // Width, height, colour count and a zero byte, then planes and bit count from the
                // image itself, then the size; the id word follows, making 14 bytes per entry as
                // in the cursor branch.
                group.Byte(file[entry]);
                group.Byte(file[entry + 1]);
                group.Byte(file[entry + 2]);
                group.Byte(0);
                group.Word(planes);
                group.Word(bitCount);
                group.Dword(size);
            }
            group.Word(id);
        }
        // The group is added under the statement's name only after all its images are added.
        Add(cursor ? GroupCursorType : GroupIconType, name, group.Take(), where);
    }

    Cursor m_in;
    // The include folders, searched after the naming script's own folder.
    std::vector<fs::path> m_fileDirs;
    Compiled m_out;
    // Ordered by id, so WriteStringTables visits blocks in ascending order.
    std::map<std::uint16_t, std::string> m_strings;
    // The next number for an icon image; m_nextCursor plays the same part for cursors, and both
    // start at 1.
    std::uint16_t m_nextIcon = 1;
    std::uint16_t m_nextCursor = 1;
};

} // namespace

// Builds a Compiler over the tokens and runs it once; fileDirs is copied into it.
Compiled Compile(const std::vector<Token>& tokens, const Location& end, const std::vector<fs::path>& fileDirs)
{
    return Compiler(tokens, end, fileDirs).Run();
}

} // namespace rc
