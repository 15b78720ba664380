/*
 * Draws and measures a graph's text items, legends and label rows through GraphKit, scaling
 * fractional positions by the plot's W and H. Every function applies its font with
 * ApplyFontToGraph first, returning false or an empty size or rect when that fails, and label rows
 * have their run references replaced before use.
 */
#include "textitems.h"

#include "graphkitcalls.h"
#include "runnames.h"
#include "shared.h"

#include <algorithm>
#include <vector>

namespace {

// Bits of a font's alignment read by GetTextItemRect; with neither horizontal bit the anchor is
// the text's left edge.
constexpr int16_t Centred = 2;
constexpr int16_t RightAligned = 4;
constexpr int16_t Top = 16;

int16_t Truncated(double value)
{
    return static_cast<int16_t>(value);
}

// Empty text or a negative coordinate keeps an item off the graph and out of GetTextItemRect.
bool Placed(const TextItem& item)
{
    return !item.text.IsEmpty() && item.x >= 0.0 && item.y >= 0.0;
}

// A label with its run references replaced, cut into its lines.
std::vector<CString> LabelLines(const CString& label)
{
    CString text = label;
    ReplaceRunNames(text);
    std::vector<CString> lines;
    int from = 0;
    // Each pass searches the text after from: "A\rB" yields A, then the last push adds B; a
    // trailing \r leaves an empty last line.
    for (int at; (at = CString(text.Mid(from)).Find('\r')) >= 0; from += at + 1)
        lines.push_back(text.Mid(from, at));
    lines.push_back(text.Mid(from));
    return lines;
}

} // namespace

bool ApplyFontToGraph(const FontRecord& font)
{
    if (!font.faceName.IsEmpty())
        GraphKit::FontFace(font.family, font.faceName);
    // Size is turned into a percent of the system font's tenths of a point: size 90 with 120 gives
    // 75; without a positive system size 100 is used.
    const int16_t percent =
        SysFontTenthsPt > 0 ? static_cast<int16_t>(MulDiv(font.size, 100, SysFontTenthsPt)) : int16_t(100);
    return GraphKit::Font(font.family, font.style, percent, font.pitch) == 0;
}

bool DrawTextItem(double W, double H, const TextItem& item)
{
    if (!Placed(item) || !ApplyFontToGraph(item.font))
        return false;
    return GraphKit::Text(item.x * W, item.y * H, item.font.textKind, item.font.alignment, item.font.color,
                          item.text) == 0;
}

bool DrawTextItemAt(int16_t px, int16_t py, int16_t alignment, const TextItem& item)
{
    if (!Placed(item) || !ApplyFontToGraph(item.font))
        return false;
    return GraphKit::Text(px, py, item.font.textKind, alignment, item.font.color, item.text) == 0;
}

KitRect GetTextItemRect(double W, double H, const TextItem& item)
{
    if (!Placed(item) || !ApplyFontToGraph(item.font))
        return {};
    const FontRecord& font = item.font;
    const int16_t w = Truncated(GraphKit::TextWidth(font.textKind, font.alignment, item.text));
    const int16_t h = Truncated(GraphKit::TextHeight(font.textKind, font.alignment, item.text));
    int16_t left = Truncated(item.x * W);
    // Centred text 60 wide anchored at 200 starts at 170; right-aligned it would start at 140.
    if (font.alignment & Centred)
        left = static_cast<int16_t>(left - w / 2);
    else if (font.alignment & RightAligned)
        left = static_cast<int16_t>(left - w);
    int16_t bottom = Truncated(item.y * H);
    // With the Top bit the anchor is the text's top, so its bottom is h lower; the rect is left,
    // bottom + h, left + w, bottom.
    if (font.alignment & Top)
        bottom = static_cast<int16_t>(bottom - h);
    return {left, static_cast<int16_t>(bottom + h), static_cast<int16_t>(left + w), bottom};
}

KitSize GetTextItemSize(const TextItem& item)
{
    if (item.text.IsEmpty() || !ApplyFontToGraph(item.font))
        return {};
    const FontRecord& font = item.font;
    return {Truncated(GraphKit::TextWidth(font.textKind, font.alignment, item.text)),
            Truncated(GraphKit::TextHeight(font.textKind, font.alignment, item.text))};
}

bool DrawLegend(double W, double H, const std::array<int16_t, 13>& colors,
                const std::array<int16_t, 13>& patterns, const LegendRecord& legend)
{
    if (!legend.visible || legend.labels.empty() || !ApplyFontToGraph(legend.font))
        return false;
    // The kit reads a colour and a pattern per label: at most the graph's 13.
    const auto count = static_cast<int16_t>(std::min<size_t>(legend.labels.size(), colors.size()));
    // The pointers point into the labels' own strings and are used only within this call.
    std::vector<const char*> texts;
    for (const CString& label : legend.labels)
        texts.push_back(label);
    const FontRecord& font = legend.font;
    return GraphKit::Legend(legend.x * W, legend.y * H, legend.width * W, legend.height * H, count,
                            legend.rows, legend.flags, font.textKind, font.alignment, font.color,
                            colors.data(), patterns.data(), texts.data()) == 0;
}

bool DrawTextLabels(int16_t px, int16_t py, int16_t alignment, bool horizontal, const TextLabels& labels)
{
    if (labels.labels.empty() || !ApplyFontToGraph(labels.font))
        return false;
    const FontRecord& font = labels.font;
    for (size_t k = 0; k < labels.labels.size(); ++k) {
        // Label k lies start + k × spacing along the row: start 10 and spacing 25 put the third at
        // 60, added to px when horizontal, subtracted from py otherwise.
        const double along = labels.start + labels.spacing * static_cast<double>(k);
        double x = horizontal ? px + along : px;
        double y = horizontal ? py : py - along;
        for (const CString& line : LabelLines(labels.labels[k])) {
            if (GraphKit::Text(x, y, font.textKind, alignment, font.color, line) != 0)
                return false;
            y -= GraphKit::TextHeight(font.textKind, font.alignment, line);
        }
    }
    return true;
}

KitSize GetTextLabelsExtent(bool horizontal, const TextLabels& labels)
{
    if (labels.labels.empty() || !ApplyFontToGraph(labels.font))
        return {};
    const FontRecord& font = labels.font;
    double width = 0.0;
    double height = 0.0;
    for (const CString& label : labels.labels) {
        CString text = label;
        ReplaceRunNames(text);
        // The 1.1 factor widens each measure by a tenth: width 50 counts as 55.
        const double w = 1.1 * GraphKit::TextWidth(font.textKind, font.alignment, text);
        const double h = 1.1 * GraphKit::TextHeight(font.textKind, font.alignment, text);
        const double lines = CountLineBreaks(text) + 1;
        // Side by side, widths add and the tallest label, by its line count, sets the height;
        // stacked, heights add per label and the widest sets the width.
        if (horizontal) {
            width += w;
            height = std::max(height, lines * h);
        } else {
            width = std::max(width, w);
            height += h;
        }
    }
    return {Truncated(width), Truncated(height)};
}
