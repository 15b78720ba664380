// The small records of every report page, graph and table: the font of a
// text, a placed text, a legend, a table's row or column labels, a graph's
// label sets and axes. Positions are fractions of the box they belong to (a
// page or an object) from its lower-left corner, y upwards. Every record owns
// its strings; copies are deep.
#pragma once

#include "classlib.h"
#include "files/reportio.h"

#include <cstdint>
#include <vector>

using StringList = std::vector<CString>;

// The mark of a value not set yet (a title not placed, an automatic range).
inline constexpr double NotSet = -99999.0;

struct FontRecord {
    CString faceName;       // empty: the face follows the family
    int16_t size = 100;     // tenths of a point
    int16_t family = 2;     // 1 roman, 2 swiss, 3 modern, 4 script, 5 decorative
    int16_t style = 0;      // 16 italic, 32 bold, 64 underline
    int16_t pitch = 0;      // 128 fixed
    int16_t textKind = 3;   // handed to the graph kit with every text
    int16_t alignment = 274; // 2 centred, 4 right; 8 baseline, 16 top; 32/64 turned; 256
    int16_t color = 0;      // colour index 0-15

    bool operator==(const FontRecord&) const = default;
};

// Colour indexes 0-15 as red, green and blue.
COLORREF ColorIndexRgb(int index);

// Fills every field; an empty face then comes from the family.
void MakeFontRecord(FontRecord& font, const char* faceName, int16_t size, int16_t alignment, int16_t family,
                    int16_t style, int16_t pitch, int16_t textKind, int16_t color);
// Families 1-3 name their face; the others leave it.
void SetFaceFromFamily(FontRecord& font);

struct TextItem {
    TextItem() = default;
    TextItem(double x, double y) : x(x), y(y) {}

    CString text;
    double x = 0.0;
    double y = 0.0;
    FontRecord font;

    bool operator==(const TextItem&) const = default;
};

struct LegendRecord {
    explicit LegendRecord(int16_t keepHidden = 0);

    int16_t visible = 0;
    double x = 0.0;
    double y = 0.0;
    StringList labels; // one per data series
    int16_t rows = 0;
    int16_t flags = 0; // 1 border, 2 coloured text, 4 background, 8 line patterns, 16 symbols
    double width = 0.0;
    double height = 0.0;
    FontRecord font;
    int16_t extra = 1;

    bool operator==(const LegendRecord&) const = default;
};

// With no series the legend is hidden; a legend that gets its first labels
// shows unless kept hidden. The font, flags and label count follow the
// graph type and series.
void InitLegend(LegendRecord& legend, int16_t graphType, int16_t seriesCount, int16_t keepHidden, int16_t flags);

// A table's row or column labels; a label may hold several lines (carriage
// returns) and "##RUN" with a slot digit.
struct TextLabels {
    double start = 0.0;
    double spacing = NotSet;
    FontRecord font;
    StringList labels;

    bool operator==(const TextLabels&) const = default;
};

struct LabelSet {
    double x = 0.0;
    double y = 0.0;
    FontRecord font;
    int16_t style = 0; // 0 none, 1-2 two-length forms, 3 numbers along X, 4 strings along X, 5/6 along Y
    double spacing = 0.0;
    StringList labels;
    int16_t count = 0;
    int16_t decimals = -999;
    double firstValue = 0.0;
    double step = 1.0;
    double offset = 0.0;
    double extent = 0.0;
    int16_t kitWord = 0;

    // The number of strings for the string styles (2, 4, 6), else `count`.
    int GetLabelCount() const;
    bool operator==(const LabelSet&) const = default;
};

// Every field but the font back to its default, the labels emptied.
void InitLabelSet(LabelSet& set);
// The labels of a kind (0 hours, 1 weekdays, 2 their abbreviations, 3
// months, 4 their abbreviations, 5 the hourly load components; weekdays
// from `startDay`, 0 Sunday), style 4; other kinds leave none.
void SetDefaultLabels(int kind, int startDay, LabelSet& set);

struct AxisRecord {
    double x = 0.0;
    double y = 0.0;
    double length = NotSet;
    double tick = NotSet;
    int16_t divisions = -1; // -1 automatic
    int16_t minorTicks = -1;
    int16_t kind = 2;
    int16_t flags = 0;
    int16_t flags2 = 0;
    int16_t axisType = 0; // 0 plain, 1 three-dimensional, 2-5 further forms, 6 none
    double depth = NotSet;
    double angle1 = NotSet;
    double angle2 = NotSet;
    double depthStep = 0.01;
    int16_t count3d1 = 0;
    int16_t count3d2 = 0;
    int16_t flag3d = 0;
    int16_t style3d = 8;
    double radius = NotSet;

    bool operator==(const AxisRecord&) const = default;
};

// Flags of ApplyGraphTypeDefaults and InitAxis: what stays as it is.
enum GraphDefaultsKeep : int16_t {
    KeepPositions = 2,
    KeepLegend = 16,
    KeepAxes = 64,
    KeepColors = 1024,
    KeepPatterns = 2048,
    KeepSymbols = 4096,
};

void InitAxis(int16_t kind, int16_t flags, AxisRecord& axis);
// The value, 0 when automatic (negative).
int16_t GetAxisDivisions(const AxisRecord& axis);
int16_t GetAxisMinorTicks(const AxisRecord& axis);

// The records' parts of the report file, in both directions; `version` is
// the version of the file being read.
void SerializeFont(CReportFile& file, int16_t version, FontRecord& font);
void SerializeTextItem(CReportFile& file, int16_t version, TextItem& item);
void SerializeLegend(CReportFile& file, int16_t version, LegendRecord& legend);
void SerializeTextLabels(CReportFile& file, int16_t version, TextLabels& labels);
void SerializeLabelSet(CReportFile& file, int16_t version, LabelSet& set);
void SerializeAxis(CReportFile& file, int16_t version, AxisRecord& axis);
