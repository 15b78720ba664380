// Texts, legends and label lists drawn through the graph kit into its
// selected viewport. W and H are the box's width and height in kit units,
// by which the records' box fractions are multiplied; kit rectangles and
// sizes are 16-bit, y upwards.
#pragma once

#include "files/reportrecords.h"

#include <array>
#include <cstdint>
#include <optional>

struct KitRect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;

    bool operator==(const KitRect&) const = default;
};

struct KitSize {
    int16_t width = 0;
    int16_t height = 0;

    bool operator==(const KitSize&) const = default;
};

// The font of the next texts: its face (when named), then the font itself,
// sized against the screen's system font. True when the kit took the font.
bool ApplyFontToGraph(const FontRecord& font);

// An item's text at its place in the box, in its font; false without
// drawing when the text is empty, the place negative or the font refused.
bool DrawTextItem(double W, double H, const TextItem& item);
// The same at a point in kit units, with the caller's alignment.
bool DrawTextItemAt(int16_t px, int16_t py, int16_t alignment, const TextItem& item);
// The rectangle the item's text covers where DrawTextItem puts it; all
// zero when it would not be drawn.
KitRect GetTextItemRect(double W, double H, const TextItem& item);
// An object's two titles, each at its place but the second, where it would
// cover the first, right under it. Returns the lowest bottom of the titles
// drawn (kit units), none when neither was drawn.
std::optional<int16_t> DrawObjectTitles(double W, double H, const TextItem& first, const TextItem& second);
// The width and height of the item's text; zero when it is empty or the
// font is refused.
KitSize GetTextItemSize(const TextItem& item);

// A legend in the box with a graph's 13 series colours and patterns; false
// when it is hidden, has no labels or its font is refused.
bool DrawLegend(double W, double H, const std::array<int16_t, 13>& colors,
                const std::array<int16_t, 13>& patterns, const LegendRecord& legend);

// A table's labels from (px, py): along x when `horizontal`, else downwards,
// each label's lines one under another, run references replaced. False
// when there are none, the font is refused or the kit fails.
bool DrawTextLabels(int16_t px, int16_t py, int16_t alignment, bool horizontal, const TextLabels& labels);
// The room the labels take: horizontal, their widths summed and the
// tallest; vertical, the widest and their heights summed (each with a tenth
// to spare).
KitSize GetTextLabelsExtent(bool horizontal, const TextLabels& labels);

// The system's font dialog over a font record: screen fonts with effects,
// the record's colour preselected. On OK the face, size, style, pitch,
// family and colour (the index of the chosen colour, 0 for one outside the
// sixteen) are stored and true returned; Cancel changes nothing.
bool ChooseFontRecord(FontRecord& font);
