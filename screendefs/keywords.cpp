#include "keywords.h"

#include "pxexception.h"

#include <cstring>
#include <optional>
#include <span>

namespace panorix {

namespace {

struct Keyword {
    const char* text;
    int32_t value;
};

// Record type 11 (the data-navigation window) has no keyword of its own: the
// screen file names none for it.
constexpr Keyword RecordKeywords[] = {
    {"END", 0},        {"MENU", 1},         {"NAVBAR", 2},          {"DATAWIN", 3},
    {"DIAGWIN", 4},    {"CTRLWIN", 5},      {"MODDLG", 6},          {"NONMODDLG", 7},
    {"MODTABDLG", 8},  {"NONMODTABDLG", 9}, {"TABPAGE", 10},        {"LABEL", 12},
    {"EDIT", 13},      {"NAVEDIT", 14},     {"COMBO", 15},          {"BUTTON", 16},
    {"BMPBUTTON", 17}, {"ICONBUTTON", 18},  {"CHECKBOX", 19},       {"RADIOFIRST", 20},
    {"RADIONEXT", 21}, {"STATIC", 22},      {"BITMAP", 23},         {"METAFILE", 24},
    {"GRAPH", 25},     {"SPREAD", 26},      {"SPREADHEADER", 27},   {"MAPCOMBO", 28},
    {"LINE", 29},      {"RECT", 30},        {"VYNCOMMANDLIST", 31}, {"VYNCOMKEYLIST", 32},
    {"TREECTRL", 33},  {"ICONINSTALL", 34}, {"CASE", 35},           {"ENDCASE", 36},
    {"ICONCASE", 37},
};

constexpr Keyword Justifications[] = {{"LEFT", 0}, {"RIGHT", 2}, {"CENTER", 6}};

constexpr Keyword FontTypes[] = {
    {"STD", 1},          {"BOLD", 2},      {"SMALL", 4},         {"LARGE", 8},      {"MENU", 16},
    {"SUBMENU", 32},     {"TOOL", 64},     {"VSMALL", 128},      {"DATATYPE", 256}, {"VDATATYPE", 512},
    {"UNDERLINE", 1024}, {"ITALIC", 2048}, {"ITALIC_UND", 4096},
};

constexpr Keyword ArrowTypes[] = {{"NONE", 0}, {"THIN", 1}, {"THICK", 2}};

constexpr Keyword Placements[] = {
    {"TOPLEFT", 0},     {"TOPCENTER", 1},   {"TOPRIGHT", 2},      {"RIGHTTOP", 3},   {"RIGHTCENTER", 4},
    {"RIGHTBOTTOM", 5}, {"BOTTOMRIGHT", 6}, {"BOTTOMCENTER", 7},  {"BOTTOMLEFT", 8}, {"LEFTBOTTOM", 9},
    {"LEFTCENTER", 10}, {"LEFTTOP", 11},    {"MIDDLECENTER", 12},
};

constexpr Keyword LineStyles[] = {{"SOLID", 0}, {"DASH", 1}, {"DOT", 2}, {"DASHDOT", 3}, {"DASHDOTDOT", 4}};

constexpr Keyword WeatherFileTypes[] = {{"TMY", 1},  {"TRY", 2},  {"CTZ", 3},  {"CZ2", 4},
                                        {"WYEC", 5}, {"TMY2", 6}, {"CTMY", 7}, {"WYEC2", 8}};

constexpr Keyword SpreadModes[] = {{"NORMAL", 0}, {"TRANSPOSE", 1}};

constexpr Keyword SpreadHeaderTypes[] = {
    {"NONE", 0},         {"NUMBERS", 1},  {"MONTHLONG", 2}, {"MONTHSHORT", 3}, {"WEEKDAYLONG", 4},
    {"WEEKDAYSHORT", 5}, {"HOURLY", 6},   {"XYZ", 7},       {"ANGLE", 8},      {"BLOCKS", 9},
    {"STEPS", 10},       {"SERVICE", 11}, {"YEAR", 12},
};

constexpr Keyword SpreadKeyTypes[] = {
    {"NONE", 0}, {"SINGLE_FILL", 1}, {"SINGLE_NO_FILL", 2}, {"PAIR", 3}, {"TRIPLET", 4}};

constexpr Keyword SpreadDisplays[] = {{"ACTIVE", 0}, {"ALL", 1}};

constexpr Keyword Comparisons[] = {{"=", 0}, {"<", 1}, {">", 2}, {"<=", 3}, {">=", 4}, {"!=", 5}};

constexpr Keyword ConditionTypes[] = {{"VALUE", 0},  {"DEFAULT", 1},    {"SYMIDX", 2},  {"required", 3},
                                      {"unused", 4}, {"no_default", 5}, {"unfilled", 6}};

// Case-sensitive, first match in table order.
std::optional<int32_t> Find(std::span<const Keyword> table, const char* token)
{
    for (const Keyword& keyword : table) {
        if (std::strcmp(keyword.text, token) == 0)
            return keyword.value;
    }
    return std::nullopt;
}

int32_t ReadKeyword(CTextRecordFile& file, std::span<const Keyword> table, int16_t errorCode)
{
    CString token;
    file.ReadToken(token, 0);
    std::optional<int32_t> value = Find(table, token);
    if (!value)
        ThrowPXException(errorCode, file.GetFileName(), token);
    return *value;
}

} // namespace

int16_t ReadRecordType(CTextRecordFile& file)
{
    return static_cast<int16_t>(ReadKeyword(file, RecordKeywords, 0));
}

int16_t ReadJustification(CTextRecordFile& file)
{
    return static_cast<int16_t>(ReadKeyword(file, Justifications, 15));
}

int32_t ReadFontType(CTextRecordFile& file)
{
    return ReadKeyword(file, FontTypes, 16);
}

int16_t ReadArrowType(CTextRecordFile& file)
{
    return static_cast<int16_t>(ReadKeyword(file, ArrowTypes, 17));
}

int16_t ReadPlacement(CTextRecordFile& file)
{
    return static_cast<int16_t>(ReadKeyword(file, Placements, 18));
}

int16_t ReadWeatherFileType(CTextRecordFile& file)
{
    return static_cast<int16_t>(ReadKeyword(file, WeatherFileTypes, 0));
}

int16_t ReadSpreadMode(CTextRecordFile& file)
{
    return static_cast<int16_t>(ReadKeyword(file, SpreadModes, 20));
}

int16_t ReadSpreadHeaderType(CTextRecordFile& file)
{
    return static_cast<int16_t>(ReadKeyword(file, SpreadHeaderTypes, 21));
}

int16_t ReadSpreadKeyType(CTextRecordFile& file)
{
    return static_cast<int16_t>(ReadKeyword(file, SpreadKeyTypes, 22));
}

int16_t ReadSpreadDisplay(CTextRecordFile& file)
{
    return static_cast<int16_t>(ReadKeyword(file, SpreadDisplays, 30));
}

int16_t ReadComparison(CTextRecordFile& file)
{
    CString token;
    file.ReadToken(token, 0);
    return static_cast<int16_t>(Find(Comparisons, token).value_or(0));
}

int16_t ReadConditionType(CTextRecordFile& file)
{
    return static_cast<int16_t>(ReadKeyword(file, ConditionTypes, 40));
}

int16_t LineStyleOf(const char* token)
{
    return static_cast<int16_t>(Find(LineStyles, token).value_or(-1));
}

CString RecordTypeText(int16_t recordType)
{
    if (recordType == PX_ICONINSTALL || recordType == PX_ICONCASE)
        return CString();
    const char* text = nullptr;
    if (recordType == PX_DATANAVWIN) {
        text = "NAVBAR";
    } else {
        for (const Keyword& keyword : RecordKeywords) {
            if (keyword.value == recordType) {
                text = keyword.text;
                break;
            }
        }
    }
    if (!text)
        return CString();
    int width = 0;
    switch (recordType) {
    case PX_DATAWIN:
    case PX_DIAGWIN:
    case PX_MODDLG:
    case PX_NONMODDLG:
    case PX_MODTABDLG:
        width = 12;
        break;
    case PX_EDIT:
    case PX_NAVEDIT:
    case PX_COMBO:
    case PX_BITMAP:
    case PX_SPREAD:
        width = 8;
        break;
    default:
        break;
    }
    CString padded;
    padded.Format("%-*s", width, text);
    return padded;
}

} // namespace panorix
