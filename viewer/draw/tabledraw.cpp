#include "draw/tabledraw.h"

#include "base/graphkitcalls.h"
#include "draw/graphdraw.h"
#include "draw/textitems.h"
#include "report/datarequest.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

bool DrawTableLine(double x1, double y1, double x2, double y2, const TableLine& line)
{
    if (!line.drawn)
        return false;
    return GraphKit::Line(x1, y1, x2, y2, 4, line.width, line.color) == 0;
}

namespace {

constexpr int16_t AlignTop = 16;
constexpr int16_t AlignTopRight = 20;

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

int Truncated(double value)
{
    return static_cast<int>(value);
}

CString Formatted(double value, int decimals)
{
    CString text;
    text.Format("%10.*f", std::clamp(decimals, 0, 15), value);
    return text;
}

// A word in a label list's font, as a text item to measure and draw.
TextItem Word(const char* text, const FontRecord& font)
{
    TextItem item;
    item.text = text;
    item.font = font;
    return item;
}

// The grand total of one column.
struct Total {
    double value = 0.0;
    bool negative = false; // of the extreme
    bool started = false;
    int count = 0;

    // Each column's minimum, maximum or extreme starts at its own first
    // value; missing values join no total.
    void Add(int16_t kind, double v)
    {
        if (IsMissingValue(v))
            return;
        ++count;
        switch (kind) {
        case 2:
            value = started ? std::min(value, v) : v;
            break;
        case 3:
            value = started ? std::max(value, v) : v;
            break;
        case 4:
            if (!started || std::fabs(v) > value) {
                value = std::fabs(v);
                negative = v < 0;
            }
            break;
        default:
            value += v;
            break;
        }
        started = true;
    }

    double Result(int16_t kind) const
    {
        if (kind == 4)
            return negative ? -value : value;
        if (kind == 1)
            return count > 0 ? value / count : 0.0;
        return value;
    }
};

// Layout 5: the sizes of the labels, and the room M across and N down
// that the row and column labels take, the top-left label and the grand
// total's word included.
struct TableLabelSizes {
    KitSize corner;
    KitSize leftExtent;
    KitSize topExtent;
    int M = 0;
    int N = 0;
};

TableLabelSizes MeasureTableLabels(const CLumiraTable& table, const char* totalWord,
                                   const TextLabels& topLabels, const TextLabels& leftLabels)
{
    TableLabelSizes sizes;
    sizes.corner = GetTextItemSize(table.m_topLeftLabel);
    sizes.leftExtent = GetTextLabelsExtent(false, leftLabels);
    sizes.topExtent = GetTextLabelsExtent(true, topLabels);
    sizes.M = std::max<int>(sizes.corner.width, sizes.leftExtent.width);
    sizes.N = std::max<int>(sizes.corner.height, sizes.topExtent.height);
    if (table.m_showGrandTotal && !table.m_transpose)
        sizes.M = std::max<int>(sizes.M, GetTextItemSize(Word(totalWord, leftLabels.font)).width);
    if (table.m_showGrandTotal && table.m_transpose)
        sizes.N = std::max<int>(sizes.N, GetTextItemSize(Word(totalWord, topLabels.font)).height);
    return sizes;
}

// Where the table's cells lie: the rectangle of the values below and right
// of the labels, the width and height of one cell, and the shift that
// centres labels wider or taller than their cells.
struct TableCells {
    Rect D;
    int cw = 0;
    int ch = 0;
    int shiftX = 0;
    int shiftY = 0;
};

// Layout 6-7: the cells in what the labels leave, moved back by half the
// labels' overhang; the labels spaced one cell apart.
TableCells PlaceTableCells(const Rect& F, const TableLabelSizes& sizes, int across, int down,
                           TextLabels& topLabels, TextLabels& leftLabels)
{
    TableCells cells;
    cells.D = Rect{F.left + Truncated(1.2 * sizes.M), F.top - Truncated(1.2 * sizes.N), F.right, F.bottom};
    cells.cw = (cells.D.right - cells.D.left) / across;
    cells.ch = std::abs(cells.D.top - cells.D.bottom) / down;
    topLabels.spacing = cells.cw;
    leftLabels.spacing = cells.ch;

    const int dx = sizes.topExtent.width / across - cells.cw;
    const int dy = sizes.leftExtent.height / down - cells.ch;
    cells.shiftX = dx < 0 ? dx / 2 : 0;
    cells.shiftY = dy < 0 ? dy / 2 : 0;
    cells.D.left += cells.shiftX;
    cells.D.right += cells.shiftX;
    cells.D.top += cells.shiftY;
    cells.D.bottom += cells.shiftY;
    return cells;
}

// Layout 8-10: the top-left label, the column and row labels, the grand
// total's word past the last column or row, and the lines under the column
// labels and right of the row labels.
void DrawTableLabels(CLumiraTable& table, const Rect& F, const TableLabelSizes& sizes,
                     const TableCells& cells, int across, int down, const char* totalWord,
                     TextLabels& topLabels, TextLabels& leftLabels)
{
    const int M = sizes.M;
    const int N = sizes.N;
    DrawTextItemAt(static_cast<int16_t>(F.left), static_cast<int16_t>(F.top + sizes.corner.height - N),
                   AlignTop, table.m_topLeftLabel);
    const int topLabelsY = F.top + sizes.topExtent.height - N;
    DrawTextLabels(static_cast<int16_t>(F.left + Truncated(1.2 * M) + cells.shiftX + cells.cw),
                   static_cast<int16_t>(topLabelsY), AlignTopRight, true, topLabels);
    const int leftLabelsX = F.left;
    DrawTextLabels(static_cast<int16_t>(leftLabelsX),
                   static_cast<int16_t>(F.top + cells.shiftY - Truncated(1.2 * N)), AlignTop, false,
                   leftLabels);

    if (table.m_showGrandTotal) {
        const TextItem word = Word(totalWord, table.m_rowLabels.font);
        if (table.m_transpose)
            DrawTextItemAt(static_cast<int16_t>(cells.D.left + (across - 1) * cells.cw),
                           static_cast<int16_t>(topLabelsY), AlignTop, word);
        else
            DrawTextItemAt(static_cast<int16_t>(leftLabelsX),
                           static_cast<int16_t>(cells.D.top - (down - 1) * cells.ch), AlignTop, word);
    }

    DrawTableLine(F.left, F.top - 1.1 * N, F.right, F.top - 1.1 * N, table.m_underColumnTitles);
    DrawTableLine(F.left + 1.1 * M, F.top, F.left + 1.1 * M, F.bottom, table.m_rightOfRowTitles);
}

// The decimals of a series row: its own, else from the range of its values
// when it asks for that, else none.
int RowDecimals(const DataRequest& request, const SeriesSpec& spec, int assigned, int blockPoints)
{
    if (spec.decimals != -999)
        return spec.decimals;
    if (spec.w6 != 1)
        return 0;
    double largest = 0.0, smallest = 0.0;
    bool any = false;
    for (int i = 0; i < blockPoints; ++i) {
        const double v = hourlux::SeriesValue(request, assigned, i);
        if (IsMissingValue(v))
            continue;
        largest = any ? std::max(largest, v) : v;
        smallest = any ? std::min(smallest, v) : v;
        any = true;
    }
    return DecimalPlaces(largest, smallest, 3);
}

// The values laid out: c columns of p places (a column a series, or a
// regrouping of the block read series by series), the decimals and totals
// of every column.
struct TableValues {
    int c = 0;
    int p = 0;
    bool grouped = false;
    std::vector<int> decimals;
    std::vector<Total> totals;
};

// Values 2-4: every value drawn in its cell with its column's decimals (those
// of the column's first row) and added to the column's total. The block is
// read series by series, a running index r walking it.
void DrawTableValues(const CLumiraTable& table, const TableCells& cells, int16_t kind, TableValues& values)
{
    const DataRequest& request = table.m_request;
    const int blockPoints = request.pointsPerSeries;
    const int16_t bodyKind = table.m_bodyFont.textKind;
    const int16_t bodyColour = table.m_bodyFont.color;
    int32_t r = 0;
    int assigned = 0;
    for (int row = 0; row < hourlux::DataRows && assigned < request.assignedSeries; ++row) {
        const SeriesSpec& spec = request.series[row];
        if (spec.slot < 0)
            continue;
        const int rowDecimals = RowDecimals(request, spec, assigned, blockPoints);
        for (int i = 0; i < blockPoints; ++i, ++r) {
            const int column = values.grouped ? static_cast<int>(r / values.p) : assigned;
            if (column >= values.c)
                continue; // past the whole groups, or more rows than in use
            const int place = values.grouped ? static_cast<int>(r % values.p) : i;
            int& decimals = values.decimals[static_cast<size_t>(column)];
            if (decimals == -999)
                decimals = rowDecimals;
            const double v = hourlux::SeriesValue(request, assigned, i);
            const int kc = table.m_transpose ? place : column;
            const int kr = table.m_transpose ? column : place;
            GraphKit::Text(cells.D.left + double(cells.cw) * (kc + 1), cells.D.top - double(cells.ch) * kr,
                           bodyKind, AlignTopRight, bodyColour, Formatted(v, decimals));
            if (table.m_showGrandTotal)
                values.totals[static_cast<size_t>(column)].Add(kind, v);
        }
        ++assigned;
    }
}

// Values 5: each column's grand total past its last place.
void DrawGrandTotals(const CLumiraTable& table, const TableCells& cells, int16_t kind,
                     const TableValues& values)
{
    const int16_t bodyKind = table.m_bodyFont.textKind;
    const int16_t bodyColour = table.m_bodyFont.color;
    for (int k = 0; k < values.c; ++k) {
        const CString text = Formatted(values.totals[static_cast<size_t>(k)].Result(kind),
                                       std::max(values.decimals[static_cast<size_t>(k)], 0));
        if (table.m_transpose)
            GraphKit::Text(cells.D.left + double(cells.cw) * (values.p + 1),
                           cells.D.top - double(cells.ch) * k, bodyKind, AlignTopRight, bodyColour, text);
        else
            GraphKit::Text(cells.D.left + double(cells.cw) * (k + 1),
                           cells.D.top - double(cells.ch) * values.p, bodyKind, AlignTopRight, bodyColour,
                           text);
    }
}

// The table's titles, labels, lines, values and totals: CLumiraTable::Draw.
BOOL DrawTable(CLumiraTable& table)
{
    const double W = GraphKit::ViewportWidth();
    const double H = GraphKit::ViewportHeight();
    const DataRequest& request = table.m_request;

    // Layout 1-2.
    Rect F{Truncated(0.02 * W), Truncated(0.98 * H), Truncated(0.98 * W), Truncated(0.02 * H)};
    if (const std::optional<int16_t> bottom = DrawObjectTitles(W, H, table.m_title1, table.m_title2))
        F.top = std::min<int>(F.top, *bottom - 1);

    // 4. Columns and rows, regrouped in 32 bits; a grouping that leaves no
    // value per column is not made.
    const int s = request.seriesRowsInUse;
    TableValues values;
    values.p = request.pointsPerSeries;
    values.c = s;
    const int groups = table.m_pointGroups;
    const int blockPoints = request.pointsPerSeries;
    if (groups > 1 && int32_t(blockPoints) * s / groups >= 1) {
        values.c = groups;
        values.p = static_cast<int>(int32_t(blockPoints) * s / groups);
    }
    values.grouped = values.c != s;
    const int c = values.c;
    const int p = values.p;

    // 3.
    if (!request.status || s <= 0 || p <= 0 || !request.values || request.assignedSeries <= 0) {
        const int height = F.top - F.bottom;
        const int width = F.right - F.left;
        DrawTableLine(F.left, F.top - height / 10, F.right, F.top - height / 10, table.m_underColumnTitles);
        DrawTableLine(F.left + width / 10, F.top, F.left + width / 10, F.bottom, table.m_rightOfRowTitles);
        return FALSE;
    }

    const int withTotal = table.m_showGrandTotal ? 1 : 0;
    const int across = table.m_transpose ? p + withTotal : c;
    const int down = table.m_transpose ? c : p + withTotal;
    TextLabels& topLabels = table.m_transpose ? table.m_rowLabels : table.m_columnLabels;
    TextLabels& leftLabels = table.m_transpose ? table.m_columnLabels : table.m_rowLabels;
    const int16_t kind = std::clamp<int16_t>(table.m_grandTotalKind, 0, 4);
    const char* totalWord = CLumiraTable::TotalWords[kind];

    // 5-10.
    const TableLabelSizes sizes = MeasureTableLabels(table, totalWord, topLabels, leftLabels);
    const TableCells cells = PlaceTableCells(F, sizes, across, down, topLabels, leftLabels);
    DrawTableLabels(table, F, sizes, cells, across, down, totalWord, topLabels, leftLabels);

    // Values 1. Every column has its decimals and its total.
    ApplyFontToGraph(table.m_bodyFont);
    values.decimals.assign(static_cast<size_t>(c), -999);
    values.totals.assign(static_cast<size_t>(c), Total{});

    // 2-4.
    DrawTableValues(table, cells, kind, values);
    // 5.
    if (table.m_showGrandTotal)
        DrawGrandTotals(table, cells, kind, values);
    return TRUE;
}

[[maybe_unused]] const bool TableDrawingInstalled = (TheObjectDrawing().table = &DrawTable, true);

} // namespace
