// Stored values as the screens show them: numbers and symbols with the
// labels of the reserved values, the values bound by screen definitions,
// the range check of a typed number, and the labels of components.
#include "screens/valuetext.h"
#include "screens/componenttypes.h"
#include "screens/controlservices.h"
#include "screens/frameservices.h"
#include "screens/screenservices.h"
#include "screens/vynindex.h"

#include "base/drawing.h"
#include "base/inifile.h"
#include "base/utilities.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "panorix/pxsymbols.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"
#include "tessaro/treenode.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace {

using qenvyn::ValueNoDefault;
using qenvyn::ValueRequired;
using qenvyn::ValueSimDefaulted;
using qenvyn::ValueUnused;

// Keywords that hold no value of a screen: not implemented, the units label.
constexpr int32_t NotImplemented = 10000;
// FormatControlValue tests these two keywords before any data-type branch, so neither is ever read
// from the model.
constexpr int32_t UnitsLabelKeyword = 20004;
// Room for a text TESSARO hands out: 143 characters and a NUL.
constexpr std::size_t TextCapacity = 144;
// Days per month, indexed from 0 for January. February is listed with 28 and serves only as the
// limit in the month and day message.
constexpr int16_t MonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Uses exact float equality against the four qenvyn markers, so only those exact values count as
// reserved.
BOOL IsReserved(float value)
{
    return value == ValueRequired || value == ValueUnused || value == ValueNoDefault ||
           value == ValueSimDefaulted;
}

// The label of a reserved or missing value, in the order the tests are
// made; null for a value to print.
const char* StatusLabel(float value, BOOL missing)
{
    // Unused is tested before the missing flag, so an unused value keeps its own label even when
    // the read reported nothing.
    if (value == ValueUnused)
        return "- unused -";
    if (missing)
        return "- undefined -";
    if (value == ValueSimDefaulted)
        return "- simulation defaulted -";
    if (value == ValueNoDefault)
        return "- no default -";
    if (value == ValueRequired)
        return "- required -";
    return nullptr;
}

// Maps any code outside -1..7 to -1; for example, 9 becomes -1 and the number then prints with
// "%g".
int16_t ValidPrecision(int16_t precision)
{
    return precision < -1 || precision > 7 ? int16_t{-1} : precision;
}

// A code of 2 prints 3.14159 as "3.14". A code of -1 uses "%g", which prints 1234567 as
// "1.23457e+06".
void PrintNumber(CString& text, double value, int16_t precision)
{
    precision = ValidPrecision(precision);
    if (precision < 0)
        text.Format("%g", value);
    else
        text.Format("%.*f", static_cast<int>(precision), value);
}

// Thousands commas are always requested here, including for the limit in range messages.
void FormatNumber(CString& text, float value, int16_t precision)
{
    FormatNumberText(text, value, precision, TRUE);
}

// Null parts are skipped, so a component or keyword name that could not be read leaves the message
// without it.
void AppendText(CString& text, const char* part)
{
    if (part)
        text += part;
}

// Room for a symbol's name from either library.
constexpr std::size_t SymbolNameRoom = SymbolNameLength + 1;

// The bound value of the command's active component, through the second
// hop when one is given: the whole array or list for a negative element,
// else one element. Room is never less than one element nor less than
// TESSARO can copy for the keyword. The status, 0 when nothing was read.
SHORT ReadBoundValue(int32_t command, int32_t keyword, int16_t element, int16_t dataType,
                     int16_t elementCount, int32_t secondCommand, int32_t secondKeyword,
                     std::vector<std::byte>& buffer)
{
    // Data types up to 10 are arrays: the element goes to the array slot and the list slot gets
    // -1. For other types the roles swap.
    BOOL inArray = dataType <= 10;
    auto arrayElement = static_cast<SHORT>(inArray ? element : 0);
    auto listElement = static_cast<SHORT>(inArray ? -1 : element);
    std::size_t count = 1;
    // A negative element reads the whole array or list. The count is the largest of 1, the
    // screen's element count and the model's defined maximum, so 50 elements need 50 words.
    if (element < 0) {
        LONG known = VYNARRAYORLISTMAXORNUMDEFINED(command, keyword, -1, 1, 0, -1, 0);
        count = static_cast<std::size_t>(std::max<LONG>({1, elementCount, known}));
    }
    // Four bytes per element, but never less than TextCapacity: 50 elements take 200 bytes, while
    // 10 elements still get 144. Zero-filling keeps a short text NUL-terminated.
    buffer.assign(std::max<std::size_t>(count * 4, TextCapacity), std::byte{0});
    // With a second hop, the first read takes element 0 and list -1, and the caller's array and
    // list elements go to the second command and keyword instead.
    BOOL hop = secondCommand > 0;
    return VYNRETRIEVEDATA(command, keyword, buffer.data(), -1, hop ? SHORT{0} : arrayElement,
                           hop ? SHORT{-1} : listElement, 0, hop ? secondCommand : -1,
                           hop ? secondKeyword : -1, arrayElement, listElement, 0, 2);
}

// Copies the first four bytes, since the buffer may not be aligned for an int32. The buffer always
// holds at least 144 bytes.
int32_t FirstWord(const std::vector<std::byte>& buffer)
{
    int32_t word = 0;
    std::memcpy(&word, buffer.data(), sizeof word);
    return word;
}

// A missing setting shows "Error". Data type 0 is text, 1 a 16-bit integer, 3 a float, and any
// other type a double. Each is copied out of the setting's bytes.
void FormatProjectSetting(CString& text, int16_t id, int16_t dataType, int16_t precision)
{
    const void* setting = CurrentProjectSetting(id);
    if (!setting) {
        text = "Error";
        return;
    }
    if (dataType == 0) {
        text = CurrentProjectSettingText(id);
    } else if (dataType == 1) {
        int16_t value = 0;
        std::memcpy(&value, setting, sizeof value);
        text.Format("%d", value);
    } else if (dataType == 3) {
        float value = 0;
        std::memcpy(&value, setting, sizeof value);
        PrintNumber(text, value, precision);
    } else {
        double value = 0;
        std::memcpy(&value, setting, sizeof value);
        PrintNumber(text, value, precision);
    }
}

// A month keyword and the day keyword that makes a date with it, of one
// command: SCHEDULE's MONTH and DAY lists, in each of its keyword sets, and
// RUN-PERIOD's beginning and end.
struct DateKeywords {
    // Command and keyword indexes as resolved by VynIndex.
    int16_t command = 0;
    int16_t month = 0;
    int16_t day = 0;
    bool listed = false; // lists, read at the list element checked
};

// The table also covers DESIGN-DAY and the HOLIDAYS month and day lists. It is built on the first
// call that resolves at least one pair. If nothing resolves, it stays empty and is rebuilt on the
// next call.
const std::vector<DateKeywords>& Dates()
{
    static std::vector<DateKeywords> dates;
    if (!dates.empty())
        return dates;
    std::vector<DateKeywords> found;
    // A pair is added only when both keywords resolve in the given keyword set. A half-resolved
    // pair is dropped.
    auto add = [&found](const char* command, const char* month, const char* day, int16_t set, bool listed) {
        VynIndex monthIndex{command, month, set};
        VynIndex dayIndex{command, day, set};
        if (monthIndex.Resolve() && dayIndex.Resolve())
            found.push_back({monthIndex.command, monthIndex.keyword, dayIndex.keyword, listed});
    };
    VynIndex schedule{"SCHEDULE"};
    if (schedule.Resolve()) {
        // At least one keyword set is tried, even when the model reports none.
        int16_t sets = std::max<int16_t>(1, GETVYNNUMKEYWORDSETS(schedule.command));
        for (int16_t set = 1; set <= sets; ++set)
            add("SCHEDULE", "MONTH", "DAY", set, true);
    }
    add("RUN-PERIOD", "BEGIN-MONTH", "BEGIN-DAY", 1, false);
    add("RUN-PERIOD", "END-MONTH", "END-DAY", 1, false);
    add("DESIGN-DAY", "MONTH", "DAY", 1, false);
    add("HOLIDAYS", "MONTHS", "DAYS", 1, true);
    dates = std::move(found);
    return dates;
}

// The partner of a month or day keyword in the active component of its
// command (a list's at the list element), rounded; 0 when the keyword is
// neither or the partner holds no month 1-12 (day 1-31).
int16_t DatePartner(int32_t keyword, int16_t listElement, BOOL& keywordIsDay)
{
    // The first entry that holds the keyword wins. The partner is read from the command's active
    // component (reference -1).
    for (const DateKeywords& date : Dates()) {
        if (keyword != date.month && keyword != date.day)
            continue;
        keywordIsDay = keyword == date.day;
        float partner = 0;
        if (VYNRETRIEVEDATA(date.command, keywordIsDay ? date.month : date.day, &partner, -1, 0,
                            date.listed ? listElement : int16_t{-1}, 0, -1, -1, -1, -1, 0, 2) <= 0)
            return 0;
        // A day's partner must be a month from 1 to 12; a month's partner must be a day from 1 to
        // 31. Values outside that range, or a failed read, give 0.
        float highest = keywordIsDay ? 12.0f : 31.0f;
        if (!(partner >= 1.0f && partner <= highest))
            return 0;
        // A month partner is turned into a zero-based index by subtracting 0.5 and truncating, so
        // 3.0 gives 2. A day partner is rounded, so 14.6 gives 15.
        return static_cast<int16_t>(keywordIsDay ? partner - 0.5f : partner + 0.5f);
    }
    return 0;
}

// The month and day rule: a day past its month's length, or a month too
// short for its day. The code (0, 2 or 5) with the month's length as limit.
int16_t CheckMonthAndDay(int32_t keyword, float value, int16_t listElement, float& limit)
{
    BOOL keywordIsDay = FALSE;
    int16_t partner = DatePartner(keyword, listElement, keywordIsDay);
    if (partner == 0)
        return 0;
    // A typed month becomes zero-based the same way (2 gives 1), and a typed day is rounded. The
    // partner supplies the other half of the date.
    int16_t month = keywordIsDay ? partner : static_cast<int16_t>(value - 0.5f);
    int16_t day = keywordIsDay ? static_cast<int16_t>(value + 0.5f) : partner;
    // If IsValidDayOfMonth rejects the pair, the limit is that month's length, for example 30 for
    // index 3. The code is then 2 when a day was typed and 5 when a month was typed.
    if (month < 0 || month > 11 || IsValidDayOfMonth(month, day))
        return 0;
    limit = MonthLength[month];
    return keywordIsDay ? 2 : 5;
}

// Codes 1 to 4 come from VYNRANGECHECK. Any other code, including CheckMonthAndDay's 5, gets the
// month and day text.
const char* RuleText(int16_t code)
{
    switch (code) {
    case 1:
        return "Error:  Input value must be >= ";
    case 2:
        return "Error:  Input value must be <= ";
    case 3:
        return "Error:  Input value must be > ";
    case 4:
        return "Caution:  It is recommended that the input value be <= ";
    default:
        return "Error:  Before selection of this month, the day value must be <= ";
    }
}

const char* KeywordName(int32_t keyword)
{
    // The keyword minus one is passed to KVTGETKEYWORDNAME.
    return KVTGETKEYWORDNAME(static_cast<SHORT>(keyword - 1), 1);
}

// The symbol value of a symbol keyword of the component; 0 unread.
int32_t SymbolValue(int32_t command, int32_t keyword, int32_t reference)
{
    // Returns 0 both for a failed read and for a reserved word, so callers cannot tell these apart
    // from a symbol value of 0.
    LONG symbol = 0;
    if (VYNRETRIEVEDATA(command, keyword, &symbol, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2) <= 0 ||
        IsReserved(std::bit_cast<float>(symbol)))
        return 0;
    return VYNSYMBOLINDEXTOVALUE(symbol);
}

// The qualifier of a wall by where it lies: on the top, on the bottom, or
// elsewhere (the exterior wall's own id for its top).
int16_t WallQualifier(const VynIndex& wall, int32_t reference, int16_t topId)
{
    // Symbol value 2 gives string id 150 and value 1 gives the caller's id. Any other value,
    // including the 0 of an unread keyword, gives 149.
    switch (SymbolValue(wall.command, wall.keyword, reference)) {
    case 2:
        return 150;
    case 1:
        return topId;
    default:
        return 149;
    }
}

// Command and keyword indexes of the components ClassifyComponent can describe. The numbers the
// class hands out are string ids for GetPanorixString.
struct Classified {
    VynIndex fixedShade{"FIXED-SHADE"};
    VynIndex buildingShade{"BUILDING-SHADE"};
    VynIndex space{"SPACE", "ZONE-TYPE"};
    VynIndex exteriorWall{"EXTERIOR-WALL", "LOCATION"};
    VynIndex interiorWall{"INTERIOR-WALL", "LOCATION"};
    VynIndex undergroundWall{"UNDERGROUND-WALL", "LOCATION"};
    VynIndex window{"WINDOW"};
    VynIndex door{"DOOR"};

    BOOL Resolve()
    {
        BOOL all = TRUE;
        // Resolve is called before the && test, so every index is tried even after an earlier one
        // fails.
        for (VynIndex* index : {&fixedShade, &buildingShade, &space, &exteriorWall, &interiorWall,
                                &undergroundWall, &window, &door})
            all = index->Resolve() && all;
        return all;
    }
    // The kind of a wall's command, 0 for any other.
    int16_t WallKind(int32_t command) const
    {
        // Gives 143, 144 or 145 for exterior, interior and underground walls. This serves both as
        // a wall's kind and as the kind of an opening placed in such a wall.
        return command == exteriorWall.command      ? 143
               : command == interiorWall.command    ? 144
               : command == undergroundWall.command ? 145
                                                    : 0;
    }
};

} // namespace

CString& FormatNumberText(CString& text, float value, int16_t precision, BOOL commas)
{
    PrintNumber(text, value, precision);
    // Commas follow the same validated precision that PrintNumber used.
    if (commas)
        InsertThousandsCommas(text, value, ValidPrecision(precision));
    return text;
}

CString GetSymbolName(int32_t storedWord, int16_t symbolType)
{
    // With symbol type 100 or more, MAKELONG puts the type in the low word and the stored value in
    // the high word for PXGETSYMBOL.
    char name[SymbolNameRoom] = {};
    if (symbolType < 100)
        VYNSYMBOLINDEXTONAME(storedWord, name);
    else
        PXGETSYMBOL(MAKELONG(symbolType, storedWord), name);
    // Forcing a NUL into the last byte keeps the name bounded whichever library filled it.
    name[sizeof name - 1] = '\0';
    return name;
}

CString& FormatNumberOrStatus(CString& text, float value, int32_t valueStatus, int16_t precision)
{
    // A status below 1 means nothing stored was read, so the value always ends as a label: unused
    // or undefined.
    if (const char* label = StatusLabel(value, valueStatus < 1))
        text = label;
    else
        FormatNumber(text, value, precision);
    return text;
}

CString& FormatSymbolOrStatus(CString& text, int32_t storedWord, int32_t valueStatus, int16_t symbolType)
{
    // The stored word is a symbol index, but reserved markers are float patterns, so its bits are
    // tested as a float.
    if (const char* label = StatusLabel(std::bit_cast<float>(storedWord), valueStatus <= 0))
        text = label;
    else if ((text = GetSymbolName(storedWord, symbolType)).IsEmpty())
        text = "- symbol not found -";
    return text;
}

CString& FormatKeywordValue(int16_t source, BOOL numeric, int32_t command, int32_t keyword, int32_t reference,
                            int16_t element, int16_t precision, int16_t symbolType, CString& text,
                            BOOL showSource)
{
    int32_t word = 0;
    // Source 0 reads the current value, passing the element as both array and list element.
    // Otherwise VYNRETRIEVEDEFAULT is asked, with a flag that is true only for source 1. The
    // returned status drives both the label and the appended source.
    SHORT status =
        source == 0
            ? VYNRETRIEVEDATA(command, keyword, &word, reference, element, element, 0, -1, -1, -1, -1, 0, 2)
            : VYNRETRIEVEDEFAULT(source == 1, command, keyword, &word, element, reference, -1);
    if (numeric)
        FormatNumberOrStatus(text, std::bit_cast<float>(word), status, precision);
    else
        FormatSymbolOrStatus(text, word, status, symbolType);
    if (showSource)
        AppendValueSource(text, status);
    return text;
}

int16_t FormatControlValue(CString& text, int32_t command, int32_t keyword, int16_t element,
                           int16_t precision, int16_t dataType, int16_t elementCount, int16_t symbolType,
                           int16_t, int32_t secondCommand, int32_t secondKeyword)
{
    text.Empty();
    std::vector<std::byte> buffer;
    // The not-implemented marker wins over every other test, on either the command or the keyword.
    if (command == NotImplemented || keyword == NotImplemented) {
        text = "NOTIMP";
    } else if (command != 0 && keyword == UnitsLabelKeyword) {
        // The element is used as the units index, in the metric or English system that TESSARO
        // reports. A null string leaves the text empty.
        if (const CString* units = PXGETUNITSSTRING(element, TESSAROINPUTMETRIC()))
            text = *units;
    } else if (IsNumericDataType(dataType, command != 0)) {
        if (command == 0) {
            FormatProjectSetting(text, static_cast<int16_t>(keyword), dataType, precision);
        } else {
            // A number the engine works out, and one that a component the
            // first keyword names would hold when it names none, say so.
            int16_t status = ReadBoundValue(command, keyword, element, dataType, elementCount, secondCommand,
                                            secondKeyword, buffer);
            // Only the first word is shown, even when a whole array was read.
            float value = status > 0 ? std::bit_cast<float>(FirstWord(buffer)) : 0.0f;
            // A reserved value of a successful read shows nothing, except the simulation-defaulted
            // one. A failed read shows its label only through a second hop; otherwise the text
            // stays empty.
            if (status > 0 && (!IsReserved(value) || value == ValueSimDefaulted))
                FormatNumberOrStatus(text, value, status, precision);
            else if (status <= 0 && secondCommand > 0)
                FormatNumberOrStatus(text, value, status, precision);
        }
    } else if (command == 0) {
        // An unbound non-numeric value can only be a text setting; any other data type shows
        // "Error".
        if (dataType == 0)
            FormatProjectSetting(text, static_cast<int16_t>(keyword), dataType, precision);
        else
            text = "Error";
    } else if (IsTextDataType(dataType, keyword, TRUE)) {
        // Text is read whatever the status. The zero-filled buffer keeps a failed read from
        // leaving old bytes.
        ReadBoundValue(command, keyword, element, dataType, elementCount, secondCommand, secondKeyword,
                       buffer);
        if (!IsReserved(std::bit_cast<float>(FirstWord(buffer)))) {
            const char* stored = reinterpret_cast<const char*>(buffer.data());
            // The length is capped at one byte less than the buffer, so text without a NUL still
            // stays inside it.
            text = CString(stored, static_cast<int>(strnlen(stored, buffer.size() - 1)));
        }
    } else {
        if (ReadBoundValue(command, keyword, element, dataType, elementCount, secondCommand, secondKeyword,
                           buffer) > 0 &&
            !IsReserved(std::bit_cast<float>(FirstWord(buffer))))
            text = GetSymbolName(FirstWord(buffer), symbolType);
        // Covers a failed read, a reserved word and an unnamed symbol alike.
        if (text.IsEmpty())
            text = "(None)";
    }
    return 1;
}

int16_t CheckValueRange(int32_t command, int32_t keyword, float value, int16_t precision, CString& message,
                        int16_t listElement)
{
    message.Empty();
    // Reserved values are refused before any range rule, since storing one would change its
    // meaning.
    if (ISVYNRESERVEDVALUE(value)) {
        message = "Entered value is not allowed because this value has special";
        message += " meaning to the program.  Please enter another value.";
        return 0;
    }
    float limit = 0;
    int16_t code = VYNRANGECHECK(keyword, value, &limit);
    // The month and day rule runs only when the model's own check passes.
    if (code == 0)
        code = CheckMonthAndDay(keyword, value, listElement, limit);
    if (code == 0)
        return 1;
    // Only code 4 is a caution. With DisplayCautions unset or 0, the value is accepted silently
    // and the message stays empty.
    BOOL accepted = code == 4;
    if (accepted && GetIniInt("options", "DisplayCautions", 0) == 0)
        return 1;
    // The message reads, for example: Range Checking Violation for <label> '<name>' <KEYWORD>:
    // followed by a new line and "Error:  Input value must be <= 31". The name is taken from the
    // active component (reference -1).
    message = "Range Checking Violation for " + GetCommandLabel(command) + " '";
    AppendText(message, GetComponentName(command, -1));
    message += "' ";
    AppendText(message, KeywordName(keyword));
    message += ":\n";
    message += RuleText(code);
    CString number;
    FormatNumber(number, limit, precision);
    message += number;
    return accepted ? 1 : 0;
}

int16_t AcceptTypedNumber(int32_t command, int32_t keyword, const CString& text, int16_t precision,
                          int16_t listElement)
{
    CString message;
    const int16_t accepted =
        CheckValueRange(command, keyword, ParseNumberText(text), precision, message, listElement);
    if (!message.IsEmpty())
        AfxMessageBox(message);
    return accepted;
}

const char* GetComponentName(int32_t command, int32_t reference)
{
    // A static buffer is zeroed on each call, so a failed read cannot leave the previous name
    // behind. Keyword 0 is read as the component's name.
    static char name[TextCapacity];
    std::memset(name, 0, sizeof name);
    if (VYNRETRIEVEDATA(command, 0, name, reference, 0, -1, 0, -1, -1, -1, -1, 0, 2) <= 0)
        return nullptr;
    name[sizeof name - 1] = '\0';
    return name;
}

CString GetCommandLabel(int32_t command)
{
    int16_t type = CommandComponentType(command);
    // Catalogue types map to string ids from 720 upward, so type 3 reads string 723. Otherwise the
    // command's own name is used, or an empty string.
    if (type >= 0)
        return GetPanorixString(static_cast<int16_t>(720 + type));
    const char* name = KVTGETCOMMANDNAME(static_cast<SHORT>(command - 1), 1);
    return name ? name : "";
}

BOOL ClassifyComponent(int32_t reference, int16_t& kind, int16_t& qualifier)
{
    // The indexes are kept across calls and resolved again on each call. Kind and qualifier are
    // cleared before any early return.
    static Classified indexes;
    indexes.Resolve();
    kind = qualifier = 0;
    int32_t command = GETVYNCOMMANDFROMREFERENCE(reference);
    if (command <= 0)
        return FALSE;
    if (command == indexes.fixedShade.command || command == indexes.buildingShade.command) {
        // Fixed shades get 153 and building shades 154; both take 155 as qualifier.
        kind = command == indexes.fixedShade.command ? 153 : 154;
        qualifier = 155;
    } else if (command == indexes.space.command) {
        LONG zoneType = 0;
        if (VYNRETRIEVEDATA(command, indexes.space.keyword, &zoneType, reference, 0, -1, 0, -1, -1, -1, -1, 0,
                            2) > 0 &&
            !IsReserved(std::bit_cast<float>(zoneType)) && zoneType > 0) {
            // A positive stored zone-type word is carried as kind 155 plus the word, so word 7
            // gives 162. FormatComponentLabel subtracts 155 again to name the symbol. Without a
            // zone type, the kind is plain 148.
            kind = static_cast<int16_t>(155 + zoneType);
            qualifier = 148;
        } else {
            kind = 148;
        }
    } else if (command == indexes.exteriorWall.command) {
        kind = 143;
        qualifier = WallQualifier(indexes.exteriorWall, reference, 151);
    } else if (command == indexes.interiorWall.command || command == indexes.undergroundWall.command) {
        const VynIndex& wall =
            command == indexes.interiorWall.command ? indexes.interiorWall : indexes.undergroundWall;
        kind = indexes.WallKind(command);
        qualifier = WallQualifier(wall, reference, 152);
    } else if (command == indexes.window.command || command == indexes.door.command) {
        BOOL window = command == indexes.window.command;
        CVYNTreeNode* node = GETVYNNODEBYREFERENCE(reference);
        // A missing node or a parent that is not a wall gives wall kind 0.
        int16_t wallKind = node ? indexes.WallKind(GETVYNCOMMANDFROMREFERENCE(node->m_ParentReference)) : 0;
        int16_t opening = window ? 146 : 147;
        // Inside a wall the opening becomes the qualifier: a window in an exterior wall gives kind
        // 143 and qualifier 146. On its own, the opening is the kind and the qualifier is 0.
        kind = wallKind ? wallKind : opening;
        qualifier = wallKind ? opening : int16_t{0};
    } else {
        return FALSE;
    }
    // Every branch that reaches this point already had a positive command.
    return command > 0;
}

int16_t FormatComponentLabel(int32_t reference, CString& text, int16_t separator)
{
    int16_t kind = 0;
    int16_t qualifier = 0;
    CString description;
    if (ClassifyComponent(reference, kind, qualifier)) {
        // Kinds above 155 are the zone-type words packed by ClassifyComponent, named through
        // PANORIX's symbol of that type and value.
        if (kind > 155) {
            LONG symbol = kind - 155;
            char name[SymbolNameRoom] = {};
            if (PXGETSYMBOL(MAKELONG(VYNSYMBOLINDEXTOTYPE(symbol), VYNSYMBOLINDEXTOVALUE(symbol)), name))
                description = name;
        } else {
            description = GetPanorixString(kind);
        }
        if (qualifier != 0) {
            CString qualifierText = GetPanorixString(qualifier);
            // The space goes in only when both parts have text.
            if (!description.IsEmpty() && !qualifierText.IsEmpty())
                description += " ";
            description += qualifierText;
        }
    }
    int32_t command = GETVYNCOMMANDFROMREFERENCE(reference);
    // The fallbacks are the catalogue name, then the reference number itself, so the description
    // is never empty.
    if (description.IsEmpty()) {
        int16_t type = CommandComponentType(command);
        if (type >= 0)
            description = GetPanorixString(static_cast<int16_t>(720 + type));
    }
    if (description.IsEmpty())
        description.Format("%ld", static_cast<long>(reference));
    text += description;
    // Any nonzero separator gives " '".
    text += separator == 0 ? "\t" : " '";
    const char* name = GETVYNNODEBYREFERENCE(reference) ? GetComponentName(command, reference) : nullptr;
    // The description and separator are already appended when 0 is returned for a missing node or
    // an empty name.
    if (!name || !*name)
        return 0;
    text += name;
    return 1;
}

int16_t FormatKeywordLabel(int32_t keyword, int16_t element, int32_t reference, CString& text)
{
    // Separator 1 opens the quote that "', " closes, giving for example: <desc> '<name>',
    // <KEYWORD>[2]. On failure, the text keeps what FormatComponentLabel appended.
    if (!FormatComponentLabel(reference, text, 1))
        return 0;
    text += "', ";
    AppendText(text, KeywordName(keyword));
    VynInfo info;
    info.keyword = static_cast<SHORT>(keyword);
    // The element is bracketed only for keywords with more than one element and a non-negative
    // element. A failed info lookup omits it.
    if (GETVYNINFOFROMKEYIDX(&info) && info.elements > 1 && element >= 0) {
        CString bracket;
        bracket.Format("[%d]", element);
        text += bracket;
    }
    return 1;
}
