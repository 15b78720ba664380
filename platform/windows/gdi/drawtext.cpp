// Formatted text in a rectangle: lines, word breaks, tabs, alignment and
// mnemonic prefixes, drawn through the context's own calls so that a
// recorded or metafile context sees the text runs it is made of.
#include "text.h"
#include "win/gdiinternal.h"

#include "win/gdi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace gdi;

namespace {

// One display line with the offset, within that line, of the character whose mnemonic is
// underlined.
struct Line {
    std::string text;
    int underlined = -1; // the prefixed character, or -1
};

class Formatter {
public:
    // Tab stops are set a number of average character widths apart. The count comes from bits 8 to
    // 15 of the format when DT_TABSTOP is set and is 8 otherwise. The result is never below one
    // unit.
    Formatter(HDC dc, UINT format, const TEXTMETRIC& metrics) : m_dc(dc), m_format(format)
    {
        int perTab = (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8;
        m_tabInterval = std::max(1, perTab * metrics.tmAveCharWidth);
    }

    int Width(std::string_view text) const
    {
        int count = static_cast<int>(text.size());
        DWORD extent = (m_format & DT_EXPANDTABS)
                           ? GetTabbedTextExtent(m_dc, text.data(), count, 1, &m_tabInterval)
                           : GetTextExtent(m_dc, text.data(), count);
        // The width is the low word of the extent, read as a signed 16-bit value, so a width past
        // 32767 comes out negative.
        return static_cast<std::int16_t>(LOWORD(extent));
    }

    void Draw(int x, int y, const Line& line) const
    {
        int count = static_cast<int>(line.text.size());
        // One tab interval is repeated across the line, with tabs measured from the line's own x.
        if (m_format & DT_EXPANDTABS)
            TabbedTextOut(m_dc, x, y, line.text.data(), count, 1, &m_tabInterval, x);
        else
            TextOut(m_dc, x, y, line.text.data(), count);
    }

    // Splits text into display lines; `prefix` is the display position of
    // the underlined character in the whole text, or -1.
    std::vector<Line> Lines(const std::string& text, int prefix, int width) const
    {
        std::vector<Line> lines;
        std::size_t start = 0;
        for (;;) {
            // With DT_SINGLELINE the whole text is one paragraph, and any CR or LF characters in
            // it stay in the drawn line.
            std::size_t end =
                (m_format & DT_SINGLELINE) ? std::string::npos : text.find_first_of("\r\n", start);
            std::size_t paragraphEnd = end == std::string::npos ? text.size() : end;
            BreakParagraph(text, start, paragraphEnd, prefix, width, lines);
            if (end == std::string::npos)
                break;
            // "\r\n" counts as one break, and a lone CR or LF as one too. For example, "a\r\nb"
            // resumes at index 3. Text ending in a break yields a final empty line.
            start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        return lines;
    }

private:
    void BreakParagraph(const std::string& text, std::size_t from, std::size_t to, int prefix, int width,
                        std::vector<Line>& lines) const
    {
        // `prefix` is an index into the whole text; it becomes an offset within the line only when
        // it falls in [begin, end).
        auto add = [&](std::size_t begin, std::size_t end) {
            Line line;
            line.text = text.substr(begin, end - begin);
            if (prefix >= static_cast<int>(begin) && prefix < static_cast<int>(end))
                line.underlined = prefix - static_cast<int>(begin);
            lines.push_back(std::move(line));
        };
        // Without word breaking, or for an empty paragraph, the paragraph is one line; an empty
        // paragraph still takes a line.
        if (!(m_format & DT_WORDBREAK) || from == to) {
            add(from, to);
            return;
        }
        std::size_t position = from;
        while (position < to) {
            // The longest run of whole words that fits; a word wider than the
            // rectangle takes a line of its own.
            std::size_t best = std::string::npos;
            // The candidate ends are just before each space that follows a non-space, plus the
            // paragraph end. The first candidate that is too wide stops the search, because widths
            // only grow as the run lengthens.
            for (std::size_t i = position + 1; i <= to; ++i) {
                if (i < to && !(text[i] == ' ' && text[i - 1] != ' '))
                    continue;
                if (Width(std::string_view(text).substr(position, i - position)) > width)
                    break;
                best = i;
            }
            // Not even the first word fits, so the line runs to the next space or to the paragraph
            // end, whichever comes first.
            if (best == std::string::npos) {
                best = text.find(' ', position);
                best = best == std::string::npos || best > to ? to : best;
            }
            add(position, best);
            position = best;
            // Spaces at a break are skipped so the next line starts on a word; a prefix falling on
            // a skipped space is not underlined.
            while (position < to && text[position] == ' ')
                ++position;
        }
    }

    HDC m_dc;
    UINT m_format;
    int m_tabInterval;
};

// Removes the prefix marks: "&&" shows one ampersand, "&x" underlines x.
std::string WithoutPrefixes(std::string_view text, int& underlined)
{
    // A trailing lone '&' is kept as it is. When several "&x" marks appear, the last one sets the
    // underlined position.
    std::string shown;
    underlined = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&')
                underlined = static_cast<int>(shown.size());
        }
        shown += text[i];
    }
    return shown;
}

// The mnemonic's underline, one unit below the baseline, painted with the
// context's own calls so that a metafile keeps it too.
void Underline(HDC hdc, int x, int y, int width, int ascent)
{
    // A zero or negative width draws nothing.
    if (width <= 0)
        return;
    RECT line;
    line.left = static_cast<std::int16_t>(x);
    // The rectangle covers the single row at y + ascent + 1.
    line.top = static_cast<std::int16_t>(y + ascent + 1);
    line.right = static_cast<std::int16_t>(x + width);
    line.bottom = static_cast<std::int16_t>(y + ascent + 2);
    // An opaque ExtTextOut with no characters fills the rectangle with the background colour. The
    // text colour is made the background for that fill and then put back.
    COLORREF background = SetBkColor(hdc, GetTextColor(hdc));
    ExtTextOut(hdc, x, y, ETO_OPAQUE, &line, "", 0, nullptr);
    SetBkColor(hdc, background);
}

} // namespace

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format)
{
    DeviceContext* dc = LookupDC(hdc);
    // Fails on an unknown context, a missing rectangle, or null text with a nonzero count.
    if (!dc || !rect || (!text && count != 0))
        return 0;
    // A negative count means the text ends at a NUL. Either way the length is capped at 0x7FFF
    // characters.
    std::string_view all = text ? std::string_view(text, count < 0 ? strnlen(text, 0x7FFF)
                                                                   : std::min<std::size_t>(count, 0x7FFF))
                                : std::string_view();
    // Copying gives Trace a NUL-terminated string, which a counted view does not guarantee.
    std::string copy(all);
    dc->Trace("DrawText", copy.c_str(), static_cast<int>(all.size()), rect, format);
    if (format & DT_TABSTOP)
        format &= 0xFF; // the high byte is the tab size
    TEXTMETRIC metrics{};
    // Without text metrics there is no line height, so nothing is drawn and the call returns 0.
    if (!gdi::internal::GetTextMetricsExceptWidest(hdc, &metrics))
        return 0;
    int lineHeight = metrics.tmHeight + ((format & DT_EXTERNALLEADING) ? metrics.tmExternalLeading : 0);

    int prefix = -1;
    // With DT_NOPREFIX the text is shown as given and `prefix` stays -1, so nothing is underlined.
    std::string shown = (format & DT_NOPREFIX) ? copy : WithoutPrefixes(all, prefix);
    Formatter formatter(hdc, format, metrics);
    // Word breaking uses the rectangle's width.
    std::vector<Line> lines = formatter.Lines(shown, prefix, rect->right - rect->left);
    int height = lineHeight * static_cast<int>(lines.size());

    // DT_CALCRECT only measures. It moves the right edge to fit the widest line and the bottom to
    // fit all lines, then returns the height without drawing.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, formatter.Width(line.text));
        rect->right = static_cast<std::int16_t>(rect->left + widest);
        rect->bottom = static_cast<std::int16_t>(rect->top + height);
        return height;
    }

    int y = rect->top;
    // Vertical placement applies only to single-line text; several lines always start at the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineHeight;
    }
    // The clip is narrowed to the rectangle inside SaveDC, so RestoreDC(-1) at the end undoes
    // exactly that.
    bool clip = !(format & DT_NOCLIP);
    if (clip) {
        SaveDC(hdc);
        IntersectClipRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
    }
    // Each line's x is computed for its left edge and y for its top, so the alignment is forced to
    // left/top and restored afterwards.
    UINT align = GetTextAlign(hdc);
    if (align != (TA_LEFT | TA_TOP))
        SetTextAlign(hdc, TA_LEFT | TA_TOP);
    for (const Line& line : lines) {
        int width = formatter.Width(line.text);
        int x = rect->left;
        // A line wider than the rectangle gets a negative leftover, so centring places it left of
        // the rectangle.
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - width;
        formatter.Draw(x, y, line);
        if (line.underlined >= 0) {
            std::string_view s(line.text);
            // The underline spans from the width before the character to the width through it. For
            // example, widths of 14 and 21 give a 7-unit underline at x + 14.
            int before = formatter.Width(s.substr(0, static_cast<std::size_t>(line.underlined)));
            int through = formatter.Width(s.substr(0, static_cast<std::size_t>(line.underlined) + 1));
            Underline(hdc, x + before, y, through - before, metrics.tmAscent);
        }
        y += lineHeight;
    }
    if (align != (TA_LEFT | TA_TOP))
        SetTextAlign(hdc, align);
    if (clip)
        RestoreDC(hdc, -1);
    // Returns the height of all lines, including any that fell outside the clip.
    return height;
}
