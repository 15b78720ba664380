#include "draw/tabledraw.h"

#include "base/graphkitcalls.h"
#include "draw/graphdraw.h"
#include "draw/textitems.h"
#include "report/datarequest.h"

#include <algorithm>
#include <cmath>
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

} // namespace

BOOL CLumiraTable::Draw()
{
    const double W = GraphKit::ViewportWidth();
    const double H = GraphKit::ViewportHeight();
    const DataRequest& request = m_request;

    // Layout 1-2.
    Rect F{Truncated(0.02 * W), Truncated(0.98 * H), Truncated(0.98 * W), Truncated(0.02 * H)};
    int top = F.top;
    for (const TextItem* title : {&m_title1, &m_title2})
        if (DrawTextItem(W, H, *title))
            top = std::min(top, GetTextItemRect(W, H, *title).bottom - 1);
    F.top = top;

    // 4. Columns and rows, regrouped in 32 bits; a grouping that leaves no
    // value per column is not made.
    const int s = request.seriesRowsInUse;
    int p = request.pointsPerSeries;
    int c = s;
    const int groups = m_pointGroups;
    const int blockPoints = request.pointsPerSeries;
    if (groups > 1 && int32_t(blockPoints) * s / groups >= 1) {
        c = groups;
        p = static_cast<int>(int32_t(blockPoints) * s / groups);
    }
    const bool grouped = c != s;

    // 3.
    if (!request.status || s <= 0 || p <= 0 || !request.values || request.assignedSeries <= 0) {
        const int height = F.top - F.bottom;
        const int width = F.right - F.left;
        DrawTableLine(F.left, F.top - height / 10, F.right, F.top - height / 10, m_underColumnTitles);
        DrawTableLine(F.left + width / 10, F.top, F.left + width / 10, F.bottom, m_rightOfRowTitles);
        return FALSE;
    }

    const int withTotal = m_showGrandTotal ? 1 : 0;
    const int across = m_transpose ? p + withTotal : c;
    const int down = m_transpose ? c : p + withTotal;
    TextLabels& topLabels = m_transpose ? m_rowLabels : m_columnLabels;
    TextLabels& leftLabels = m_transpose ? m_columnLabels : m_rowLabels;
    const int16_t kind = std::clamp<int16_t>(m_grandTotalKind, 0, 4);
    const char* totalWord = TotalWords[kind];

    // 5.
    const KitSize corner = GetTextItemSize(m_topLeftLabel);
    const KitSize leftExtent = GetTextLabelsExtent(false, leftLabels);
    const KitSize topExtent = GetTextLabelsExtent(true, topLabels);
    int M = std::max<int>(corner.width, leftExtent.width);
    int N = std::max<int>(corner.height, topExtent.height);
    if (m_showGrandTotal && !m_transpose)
        M = std::max<int>(M, GetTextItemSize(Word(totalWord, leftLabels.font)).width);
    if (m_showGrandTotal && m_transpose)
        N = std::max<int>(N, GetTextItemSize(Word(totalWord, topLabels.font)).height);

    // 6.
    Rect D{F.left + Truncated(1.2 * M), F.top - Truncated(1.2 * N), F.right, F.bottom};
    const int cw = (D.right - D.left) / across;
    const int ch = std::abs(D.top - D.bottom) / down;
    topLabels.spacing = cw;
    leftLabels.spacing = ch;

    // 7.
    const int dx = topExtent.width / across - cw;
    const int dy = leftExtent.height / down - ch;
    const int shiftX = dx < 0 ? dx / 2 : 0;
    const int shiftY = dy < 0 ? dy / 2 : 0;
    D.left += shiftX;
    D.right += shiftX;
    D.top += shiftY;
    D.bottom += shiftY;

    // 8.
    DrawTextItemAt(static_cast<int16_t>(F.left), static_cast<int16_t>(F.top + corner.height - N), AlignTop,
                   m_topLeftLabel);
    const int topLabelsY = F.top + topExtent.height - N;
    DrawTextLabels(static_cast<int16_t>(F.left + Truncated(1.2 * M) + shiftX + cw),
                   static_cast<int16_t>(topLabelsY), AlignTopRight, true, topLabels);
    const int leftLabelsX = F.left;
    DrawTextLabels(static_cast<int16_t>(leftLabelsX),
                   static_cast<int16_t>(F.top + shiftY - Truncated(1.2 * N)), AlignTop, false, leftLabels);

    // 9.
    if (m_showGrandTotal) {
        const TextItem word = Word(totalWord, m_rowLabels.font);
        if (m_transpose)
            DrawTextItemAt(static_cast<int16_t>(D.left + (across - 1) * cw), static_cast<int16_t>(topLabelsY),
                           AlignTop, word);
        else
            DrawTextItemAt(static_cast<int16_t>(leftLabelsX), static_cast<int16_t>(D.top - (down - 1) * ch),
                           AlignTop, word);
    }

    // 10.
    DrawTableLine(F.left, F.top - 1.1 * N, F.right, F.top - 1.1 * N, m_underColumnTitles);
    DrawTableLine(F.left + 1.1 * M, F.top, F.left + 1.1 * M, F.bottom, m_rightOfRowTitles);

    // Values 1. Every column has its decimals and its total.
    ApplyFontToGraph(m_bodyFont);
    std::vector<int> decimals(static_cast<size_t>(c), -999);
    std::vector<Total> totals(static_cast<size_t>(c));
    const int16_t bodyKind = m_bodyFont.textKind;
    const int16_t bodyColour = m_bodyFont.color;

    // 2-4. The block is read series by series, a running index r walking it.
    int32_t r = 0;
    int assigned = 0;
    for (int row = 0; row < hourlux::DataRows && assigned < request.assignedSeries; ++row) {
        const SeriesSpec& spec = request.series[row];
        if (spec.slot < 0)
            continue;
        // The row's decimals: its own, else from the range of its values
        // when it asks for that, else none.
        int rowDecimals = spec.decimals;
        if (rowDecimals == -999) {
            rowDecimals = 0;
            if (spec.w6 == 1) {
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
                rowDecimals = DecimalPlaces(largest, smallest, 3);
            }
        }
        for (int i = 0; i < blockPoints; ++i, ++r) {
            const int column = grouped ? static_cast<int>(r / p) : assigned;
            if (column >= c)
                continue; // past the whole groups, or more rows than in use
            const int place = grouped ? static_cast<int>(r % p) : i;
            if (decimals[static_cast<size_t>(column)] == -999)
                decimals[static_cast<size_t>(column)] = rowDecimals;
            const double v = hourlux::SeriesValue(request, assigned, i);
            const int kc = m_transpose ? place : column;
            const int kr = m_transpose ? column : place;
            GraphKit::Text(D.left + double(cw) * (kc + 1), D.top - double(ch) * kr, bodyKind, AlignTopRight,
                           bodyColour, Formatted(v, decimals[static_cast<size_t>(column)]));
            if (m_showGrandTotal)
                totals[static_cast<size_t>(column)].Add(kind, v);
        }
        ++assigned;
    }

    // 5.
    if (m_showGrandTotal) {
        for (int k = 0; k < c; ++k) {
            const CString text = Formatted(totals[static_cast<size_t>(k)].Result(kind),
                                           std::max(decimals[static_cast<size_t>(k)], 0));
            if (m_transpose)
                GraphKit::Text(D.left + double(cw) * (p + 1), D.top - double(ch) * k, bodyKind, AlignTopRight,
                               bodyColour, text);
            else
                GraphKit::Text(D.left + double(cw) * (k + 1), D.top - double(ch) * p, bodyKind, AlignTopRight,
                               bodyColour, text);
        }
    }
    return TRUE;
}
