/*
 * Sets up and serializes the small records shared by report pages, graphs and tables: fonts,
 * placed texts, legends, row and column labels, label sets and axes. The Init and default
 * functions put a record into a known state, filling an empty font face from its family. The
 * Serialize functions pass each field through the reportio exchanges in a fixed file order. The
 * version argument picks which fields a file holds. Fields missing from older versions keep their
 * current values, and obsolete ones are read and dropped.
 */
#include "files/reportrecords.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<COLORREF, 16> ColorTable = {
    RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
    RGB(128, 0, 0),     RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
    RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255)};

constexpr const char* WeekDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
constexpr const char* WeekDayAbbreviations[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* Months[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
constexpr const char* MonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* LoadComponents[] = {
    "Total Load",     "Wall Cond",     "Roof Cond",      "Glss & Frm Cond", "Glass Solar",
    "Door Cond",      "Int. Surfaces", "Undergrnd Surf", "Occup To Space",  "Light To Space",
    "Equip To Space", "Proc To Space", "Infiltration"};

} // namespace

COLORREF ColorIndexRgb(int index)
{
    // Any index outside 0-15, such as -1 or 16, falls back to the first entry, black.
    return index >= 0 && index < 16 ? ColorTable[static_cast<size_t>(index)] : ColorTable[0];
}

void MakeFontRecord(FontRecord& font, const char* faceName, int16_t size, int16_t alignment, int16_t family,
                    int16_t style, int16_t pitch, int16_t textKind, int16_t color)
{
    font.faceName = faceName;
    font.size = size;
    font.alignment = alignment;
    font.family = family;
    font.style = style;
    font.pitch = pitch;
    font.textKind = textKind;
    font.color = color;
    // Only families 1-3 fill the face, so an empty face with family 4 or 5 stays empty.
    if (font.faceName.IsEmpty())
        SetFaceFromFamily(font);
}

void SetFaceFromFamily(FontRecord& font)
{
    switch (font.family) {
    case 1:
        font.faceName = "Times New Roman";
        break;
    case 2:
        font.faceName = "Arial";
        break;
    case 3:
        font.faceName = "Courier New";
        break;
    default:
        break;
    }
}

LegendRecord::LegendRecord(int16_t keepHidden)
{
    // Graph type 5 with no series leaves a fresh legend hidden with no rows or labels, flags 8 and
    // a 9-point Arial font.
    InitLegend(*this, 5, 0, keepHidden, 0);
}

void InitLegend(LegendRecord& legend, int16_t graphType, int16_t seriesCount, int16_t keepHidden, int16_t)
{
    // The emptiness test runs before the resize below, so only a legend receiving its first labels
    // has its visibility set from keepHidden; a legend that already has labels keeps its
    // visibility.
    if (seriesCount <= 0) {
        legend.visible = 0;
        legend.rows = 0;
    } else if (legend.labels.empty()) {
        legend.visible = keepHidden ? 0 : 1;
    }
    FontRecord font;
    font.size = 90;
    font.alignment = 8;
    font.family = 2;
    SetFaceFromFamily(font);
    legend.font = font;
    legend.flags = graphType == 5 ? 8 : 0;
    legend.extra = 1;
    // The label list is cut or padded with empty strings to the series count, or emptied when that
    // count is negative.
    legend.labels.resize(static_cast<size_t>(std::max<int16_t>(seriesCount, 0)));
}

int LabelSet::GetLabelCount() const
{
    // For string styles the list decides: style 4 holding 12 month names gives 12 whatever count
    // says.
    return style == 2 || style == 4 || style == 6 ? static_cast<int>(labels.size()) : count;
}

void InitLabelSet(LabelSet& set)
{
    // Copying the font into a default set and assigning it back resets every other field in one
    // step.
    LabelSet fresh;
    fresh.font = set.font;
    set = fresh;
}

void SetDefaultLabels(int kind, int startDay, LabelSet& set)
{
    set.labels.clear();
    set.style = 4;
    auto weekFrom = [&](const char* const* names) {
        for (int i = 0; i < 7; ++i)
            set.labels.emplace_back(names[((startDay % 7 + 7) % 7 + i) % 7]);
    };
    switch (kind) {
    case 0:
        // This makes 25 entries, hours 0 to 24. All are blank except 3, 6 and 9 (each twice), N at
        // 12 and M at 24.
        for (int hour = 0; hour <= 24; ++hour) {
            const char* text = " ";
            if (hour == 3 || hour == 15)
                text = "3";
            else if (hour == 6 || hour == 18)
                text = "6";
            else if (hour == 9 || hour == 21)
                text = "9";
            else if (hour == 12)
                text = "N";
            else if (hour == 24)
                text = "M";
            set.labels.emplace_back(text);
        }
        break;
    case 1:
        weekFrom(WeekDays);
        break;
    case 2:
        weekFrom(WeekDayAbbreviations);
        break;
    case 3:
        set.labels.assign(std::begin(Months), std::end(Months));
        break;
    case 4:
        set.labels.assign(std::begin(MonthAbbreviations), std::end(MonthAbbreviations));
        break;
    case 5:
        set.labels.assign(std::begin(LoadComponents), std::end(LoadComponents));
        break;
    default:
        break;
    }
}

void InitAxis(int16_t kind, int16_t flags, AxisRecord& axis)
{
    // KeepPositions preserves x, y, length and tick, and KeepColors preserves flags and style3d.
    // Every other field is always reset.
    if (!(flags & KeepPositions)) {
        axis.x = axis.y = 0.0;
        axis.length = axis.tick = NotSet;
    }
    axis.divisions = axis.minorTicks = -1;
    axis.kind = kind;
    if (!(flags & KeepColors)) {
        axis.flags = 0;
        axis.style3d = 8;
    }
    axis.flags2 = axis.axisType = 0;
    axis.depth = axis.angle1 = axis.angle2 = NotSet;
    axis.depthStep = 0.01;
    axis.count3d1 = axis.count3d2 = axis.flag3d = 0;
    axis.radius = NotSet;
}

int16_t GetAxisDivisions(const AxisRecord& axis)
{
    // A negative count means automatic and reports as 0, so -1 gives 0 divisions.
    return axis.divisions < 0 ? int16_t(0) : axis.divisions;
}

int16_t GetAxisMinorTicks(const AxisRecord& axis)
{
    return axis.minorTicks < 0 ? int16_t(0) : axis.minorTicks;
}

// ---- The records' parts of the report file ----

using namespace reportio;

void SerializeFont(CReportFile& file, int16_t version, FontRecord& font)
{
    Label(file, "Font");
    // Files before version 2 have no face name, so after such a load the face is rebuilt from the
    // family at the end.
    if (version >= 2)
        Exchange(file, font.faceName);
    // The file order (size, family, style, pitch, textKind, alignment, color) differs from the
    // declaration order. Existing files depend on it, so it must stay.
    for (int16_t* field :
         {&font.size, &font.family, &font.style, &font.pitch, &font.textKind, &font.alignment, &font.color})
        Exchange(file, *field);
    Break(file);
    if (IsLoading(file) && version < 2)
        SetFaceFromFamily(font);
}

void SerializeTextItem(CReportFile& file, int16_t version, TextItem& item)
{
    Exchange(file, item.text);
    Exchange(file, item.x);
    Exchange(file, item.y);
    Break(file);
    SerializeFont(file, version, item.font);
}

namespace {

// A count of strings, then each string. A list read grows a string at a
// time, as the file holds them: a count the file does not back up fails at
// the end of the file, never before with a list of that size.
void ExchangeStrings(CReportFile& file, StringList& strings)
{
    int16_t count = static_cast<int16_t>(strings.size());
    // When loading, the count comes from the file, and a negative count refuses the file before
    // any string is read.
    ExchangeBounded(file, count, 0, INT16_MAX, "Number of labels");
    if (!IsLoading(file)) {
        for (CString& text : strings)
            Exchange(file, text);
        return;
    }
    // A loaded list replaces the old one instead of extending it.
    strings.clear();
    for (int16_t i = 0; i < count; ++i) {
        CString text;
        Exchange(file, text);
        strings.push_back(text);
    }
}

} // namespace

void SerializeLegend(CReportFile& file, int16_t version, LegendRecord& legend)
{
    Label(file, "Legend");
    Exchange(file, legend.visible);
    Exchange(file, legend.x);
    Exchange(file, legend.y);
    // The extra field exists only from version 11. Older files leave it at its current value, 1
    // after construction.
    if (version >= 11)
        Exchange(file, legend.extra);
    Break(file);
    ExchangeStrings(file, legend.labels);
    Break(file);
    Exchange(file, legend.rows);
    // Files before version 5 hold an integer here that is read and dropped.
    if (version < 5)
        SkipInteger(file);
    Exchange(file, legend.flags);
    Exchange(file, legend.width);
    Exchange(file, legend.height);
    Break(file);
    SerializeFont(file, version, legend.font);
}

void SerializeTextLabels(CReportFile& file, int16_t version, TextLabels& labels)
{
    if (version >= 7) {
        Exchange(file, labels.start);
        Exchange(file, labels.spacing);
    } else {
        // Files before version 7 hold an integer and four reals in place of start and spacing.
        // These are read and dropped, so start and spacing keep their current values.
        SkipInteger(file);
        for (int i = 0; i < 4; ++i)
            SkipReal(file);
    }
    Break(file);
    SerializeFont(file, version, labels.font);
    Break(file);
    Label(file, "Text Labels");
    ExchangeStrings(file, labels.labels);
}

void SerializeLabelSet(CReportFile& file, int16_t version, LabelSet& set)
{
    // Files before version 5 carry two reals on each side of the count, all read and dropped.
    if (version < 5)
        SkipReal(file), SkipReal(file);
    Exchange(file, set.count);
    if (version < 5)
        SkipReal(file), SkipReal(file);
    Break(file);
    SerializeFont(file, version, set.font);
    Exchange(file, set.style);
    // A loaded style outside 0-6 is treated as 0, so no labels are drawn from an unknown style.
    if (IsLoading(file) && (set.style < 0 || set.style > 6))
        set.style = 0;
    if (version < 5)
        SkipReal(file);
    ExchangeStrings(file, set.labels);
    Exchange(file, set.decimals);
    Exchange(file, set.firstValue);
    Exchange(file, set.step);
    Exchange(file, set.extent);
    Exchange(file, set.kitWord);
    Exchange(file, set.offset);
    // Files before version 4 end the set with one more real, read and dropped.
    if (version < 4)
        SkipReal(file);
}

void SerializeAxis(CReportFile& file, int16_t version, AxisRecord& axis)
{
    // Only files before version 5 store the position, as do the three-dimensional counts below.
    // Newer files leave these fields at their current values.
    if (version < 5) {
        Exchange(file, axis.x);
        Exchange(file, axis.y);
    }
    Exchange(file, axis.length);
    Exchange(file, axis.tick);
    for (int16_t* field :
         {&axis.divisions, &axis.minorTicks, &axis.kind, &axis.flags, &axis.flags2, &axis.axisType})
        Exchange(file, *field);
    // A loaded axis type outside 0-5 is turned into 6.
    if (IsLoading(file) && (axis.axisType < 0 || axis.axisType > 5))
        axis.axisType = 6;
    Exchange(file, axis.depth);
    Exchange(file, axis.angle1);
    Exchange(file, axis.angle2);
    Exchange(file, axis.depthStep);
    if (version < 5) {
        Exchange(file, axis.count3d1);
        Exchange(file, axis.count3d2);
        Exchange(file, axis.flag3d);
    }
    Exchange(file, axis.style3d);
    if (version < 5)
        SkipReal(file), SkipInteger(file);
    Exchange(file, axis.radius);
    // Files before version 5 close the axis with three integers, which are read and dropped.
    if (version < 5)
        SkipInteger(file), SkipInteger(file), SkipInteger(file);
}
