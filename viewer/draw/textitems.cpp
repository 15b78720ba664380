/*
 * Puts text items, object titles, legends and label lists into the graph kit's viewport, and
 * measures them. Each draw or measure first selects the item's font with ApplyFontToGraph and only
 * then asks the kit for text, width or height, because the kit measures and draws in the font last
 * selected. Record positions are box fractions multiplied by W and H, and results are held to
 * 16-bit kit coordinates. DrawObjectTitles uses GetTextItemRect to move the second title under the
 * first when they would overlap. ChooseFontRecord converts a font record to the system font
 * dialog's form and back.
 */
#include "draw/textitems.h"

#include "base/graphkitcalls.h"
#include "base/shared.h"
#include "report/runnames.h"

#include "win/commdlg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Bits tested with & in GetTextItemRect: centred moves the left edge back by half the width,
// right-aligned by the whole width, and top makes the given y the top rather than the bottom.
constexpr int16_t Centred = 2;
constexpr int16_t RightAligned = 4;
constexpr int16_t Top = 16;

// A kit coordinate of a position or size in viewport units, truncated
// towards zero and held within the kit's 16 bits (a title placed far off
// the page, or a text of a wild size, stays at the edge of the range; NaN
// is 0).
int16_t Truncated(double value)
{
    // std::clamp passes NaN straight through, and converting NaN to an integer is undefined, so it
    // is caught first.
    if (std::isnan(value))
        return 0;
    // E.g. 40000.7 gives 32767 and -3.9 gives -3.
    return static_cast<int16_t>(std::clamp(value, double(INT16_MIN), double(INT16_MAX)));
}

// Drawing, rectangle and title calls act only on items with text and both box fractions zero or
// more.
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
    // Find works on the rest of the text, so `at` is relative to `from`. E.g. "A\rB" gives "A",
    // then `from` becomes 2 and "B" is pushed after the loop. A trailing '\r' adds an empty last
    // line, and an empty label gives one empty line.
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
    // MulDiv rounds through a 64-bit product. E.g. size 120 against a system font of 100 gives 120
    // percent; a system size of zero or less gives 100.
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
    // The caller's alignment replaces the font's here, but the font's own alignment still governs
    // measuring elsewhere.
    return GraphKit::Text(px, py, item.font.textKind, alignment, item.font.color, item.text) == 0;
}

KitRect GetTextItemRect(double W, double H, const TextItem& item)
{
    if (!Placed(item) || !ApplyFontToGraph(item.font))
        return {};
    const FontRecord& font = item.font;
    const int16_t w = Truncated(GraphKit::TextWidth(font.textKind, font.alignment, item.text));
    const int16_t h = Truncated(GraphKit::TextHeight(font.textKind, font.alignment, item.text));
    // E.g. x*W = 100 and w = 40 centred gives left 80 and right 120; y*H = 500 and h = 20
    // top-aligned gives bottom 480 and top 500.
    int16_t left = Truncated(item.x * W);
    if (font.alignment & Centred)
        left = static_cast<int16_t>(left - w / 2);
    else if (font.alignment & RightAligned)
        left = static_cast<int16_t>(left - w);
    int16_t bottom = Truncated(item.y * H);
    if (font.alignment & Top)
        bottom = static_cast<int16_t>(bottom - h);
    return {left, static_cast<int16_t>(bottom + h), static_cast<int16_t>(left + w), bottom};
}

std::optional<int16_t> DrawObjectTitles(double W, double H, const TextItem& first, const TextItem& second)
{
    std::optional<int16_t> lowest;
    // y grows upwards, so the smallest bottom is the lowest; INT16_MAX only seeds the first
    // comparison.
    auto drawn = [&](const KitRect& rect) { lowest = std::min(lowest.value_or(INT16_MAX), rect.bottom); };
    KitRect above{};
    if (DrawTextItem(W, H, first)) {
        above = GetTextItemRect(W, H, first);
        drawn(above);
    }
    KitRect rect = GetTextItemRect(W, H, second);
    // `above` stays all zero unless the first title was drawn, and `lowest` is set only then, so a
    // second title is never moved when the first is absent. The test is a strict rectangle
    // overlap.
    const bool covers = lowest && rect.left < above.right && above.left < rect.right &&
                        rect.bottom < above.top && above.bottom < rect.top;
    if (!covers) {
        if (DrawTextItem(W, H, second))
            drawn(rect);
        return lowest;
    }
    // E.g. a first title with bottom 480 and a second with top 495 gives down = 15, so the second
    // is drawn 15 lower with its top at 480.
    const double down = rect.top - above.bottom;
    if (DrawTextItemAt(Truncated(second.x * W), Truncated(Truncated(second.y * H) - down),
                       second.font.alignment, second)) {
        rect.top = Truncated(rect.top - down);
        rect.bottom = Truncated(rect.bottom - down);
        drawn(rect);
    }
    return lowest;
}

KitSize GetTextItemSize(const TextItem& item)
{
    // Only the text and font count here; the item's place is ignored, unlike GetTextItemRect.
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
        // E.g. start 0 and spacing 30 put label 2 at 60: 60 right of px when horizontal, else at
        // py - 60.
        const double along = labels.start + labels.spacing * static_cast<double>(k);
        double x = horizontal ? px + along : px;
        double y = horizontal ? py : py - along;
        for (const CString& line : LabelLines(labels.labels[k])) {
            // The first kit failure stops the loop and returns false, leaving the labels already
            // drawn on the page.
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
        const double w = 1.1 * GraphKit::TextWidth(font.textKind, font.alignment, text);
        const double h = 1.1 * GraphKit::TextHeight(font.textKind, font.alignment, text);
        // The width is measured on the whole text with run names replaced, without splitting it
        // into lines. E.g. horizontal labels 50 and 30 wide sum to 88 after the tenth is added.
        const double lines = CountLineBreaks(text) + 1;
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

bool ChooseFontRecord(FontRecord& font)
{
    constexpr int16_t Italic = 16, Bold = 32, Underline = 64, FixedPitch = 128;
    LOGFONT logical{};
    HDC screen = ::GetDC(HWND());
    const int pixelsPerInch = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(HWND(), screen);
    // font.size is in tenths of a point, and a negative lfHeight asks for character height in
    // pixels. E.g. 120 at 96 pixels per inch gives -16.
    logical.lfHeight = static_cast<int16_t>(::MulDiv(-font.size, pixelsPerInch, 720));
    logical.lfWeight = (font.style & Bold) ? FW_BOLD : FW_NORMAL;
    logical.lfItalic = (font.style & Italic) ? 1 : 0;
    logical.lfUnderline = (font.style & Underline) ? 1 : 0;
    BYTE pitchAndFamily = font.pitch == FixedPitch ? FIXED_PITCH : VARIABLE_PITCH;
    // Families 1 to 5 go into the high nibble as the Windows FF_ values (0x10 to 0x50).
    if (font.family >= 1 && font.family <= 5)
        pitchAndFamily = static_cast<BYTE>(pitchAndFamily | (16 * font.family));
    logical.lfPitchAndFamily = pitchAndFamily;
    ::lstrcpyn(logical.lfFaceName, font.faceName, 32);

    CHOOSEFONT choice{};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = ::GetActiveWindow();
    choice.lpLogFont = &logical;
    choice.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    choice.rgbColors = ColorIndexRgb(font.color);
    if (!::ChooseFont(&choice))
        return false;

    int16_t style = 0;
    if (logical.lfUnderline)
        style |= Underline;
    if (logical.lfWeight > FW_NORMAL)
        style |= Bold;
    if (logical.lfItalic)
        style |= Italic;
    font.style = style;
    font.pitch = (logical.lfPitchAndFamily & 0x03) == FIXED_PITCH ? FixedPitch : int16_t(0);
    const int family = logical.lfPitchAndFamily & 0xF0;
    // Only 0x10 to 0x40 map back to 1 to 4; any other family, such as 0 or 0x50, becomes 5.
    font.family = family >= 0x10 && family <= 0x40 ? static_cast<int16_t>(family / 16) : int16_t(5);
    font.faceName = logical.lfFaceName;
    // CHOOSEFONT reports iPointSize in tenths of a point, the same unit as font.size.
    font.size = static_cast<int16_t>(choice.iPointSize);
    font.color = 0;
    // The chosen colour must match one of the 16 indexed colours exactly; otherwise the 0 set
    // above remains.
    for (int16_t index = 0; index < 16; ++index)
        if (ColorIndexRgb(index) == choice.rgbColors) {
            font.color = index;
            break;
        }
    return true;
}
