// How an edit's text is laid out in lines, where characters stand, and
// how the edit draws itself.
#include "controls/edit.h"
#include "win/gdiinternal.h"

#include <algorithm>

namespace user::controls {

namespace {

// Whether a multi-line edit wraps its lines at the formatting rectangle.
bool Wraps(const EditState& edit)
{
    // Single-line edits never wrap, and a multi-line edit with ES_AUTOHSCROLL scrolls sideways
    // instead of wrapping.
    return edit.Multiline() && !(edit.Style() & ES_AUTOHSCROLL);
}

int FormatWidth(const EditState& edit)
{
    // A rectangle whose right edge lies left of its left edge counts as zero wide, so callers
    // never get a negative width.
    return std::max(0, edit.format.right - edit.format.left);
}

// How many characters of `text` fit in `width`, at least one.
std::size_t FittingLength(const EditMeasure& measure, std::string_view text, int width)
{
    // Binary search for the longest prefix that fits. Starting low at 1 returns one character even
    // when that character alone is wider than `width`, so wrapping always moves forward. Rounding
    // `middle` up keeps the loop from stalling when high is low + 1. For example, with "abcd" and
    // room for two characters: middle 3 fails and high becomes 2; middle 2 fits and low becomes 2.
    std::size_t low = 1, high = text.size();
    while (low < high) {
        std::size_t middle = (low + high + 1) / 2;
        if (measure.Width(text.substr(0, middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// Breaks one paragraph (the text between line breaks) into lines that fit.
void WrapParagraph(EditState& edit, const EditMeasure& measure, std::size_t start, std::size_t length)
{
    std::string_view text(edit.text.Text());
    int width = FormatWidth(edit);
    while (length > 0) {
        std::string_view rest = text.substr(start, length);
        if (measure.Width(rest) <= width) {
            edit.lines.push_back({start, length, 0});
            return;
        }
        std::size_t fits = FittingLength(measure, rest, width);
        // Break after the last blank that fits; a word longer than the line breaks where it must.
        std::size_t cut = fits;
        // For rest "one two three" with fits 9, cut steps back to 8, just after the second blank,
        // which gives the line "one two ".
        while (cut > 0 && rest[cut] != ' ' && rest[cut - 1] != ' ')
            --cut;
        // No blank lies within reach, so the break falls at the widest prefix, inside the word.
        if (cut == 0)
            cut = fits;
        // These blanks can run past `fits`, so a line may hang wider than the rectangle by its
        // trailing blanks.
        while (cut < rest.size() && rest[cut] == ' ')
            ++cut; // the blanks at the break stay at the end of the line
        edit.lines.push_back({start, cut, 0});
        start += cut;
        length -= cut;
    }
    // Reached only when the cuts used up the paragraph exactly. LayOut drops this empty line again
    // when it directly follows the one before.
    edit.lines.push_back({start, 0, 0});
}

} // namespace

// Measures on the screen's device context (null window) with the edit's font, or the system font
// when it has none. The destructor puts the old font back and releases the context; the class
// cannot be copied, so the release happens once.
EditMeasure::EditMeasure(const EditState& edit)
    : m_edit(edit), m_dc(GetDC(HWND())),
      m_previous(SelectObject(m_dc, edit.font ? HGDIOBJ(edit.font) : GetStockObject(SYSTEM_FONT)))
{
    TEXTMETRIC metrics{};
    gdi::internal::GetTextMetricsExceptWidest(m_dc, &metrics);
    // Kept at least 1 because PositionAt and VisibleLines divide by the line height that LayOut
    // copies from here.
    m_lineHeight = std::max<int>(metrics.tmHeight, 1);
}

EditMeasure::~EditMeasure()
{
    SelectObject(m_dc, m_previous);
    ReleaseDC(HWND(), m_dc);
}

int EditMeasure::Width(std::string_view text) const
{
    if (text.empty())
        return 0;
    if (text.find('\t') == std::string_view::npos)
        return LOWORD(GetTextExtent(m_dc, text.data(), static_cast<int>(text.size())));
    const std::vector<int>& stops = m_edit.tabStops;
    // With no stops set, a count of 0 and a null array leave the default tab stops in force.
    return LOWORD(GetTabbedTextExtent(m_dc, text.data(), static_cast<int>(text.size()),
                                      static_cast<int>(stops.size()),
                                      stops.empty() ? nullptr : stops.data()));
}

void LayOut(EditState& edit)
{
    EditMeasure measure(edit);
    edit.lineHeight = measure.LineHeight();
    edit.lines.clear();
    const std::string& text = edit.text.Text();
    // A single-line edit is one line over the whole text, including any "\r\n" it holds.
    if (!edit.Multiline()) {
        edit.lines.push_back({0, text.size(), 0});
        return;
    }
    std::size_t start = 0;
    for (;;) {
        // Splits at each "\r\n". An empty paragraph, or the text after a final break, still gets a
        // line of length 0, so a caret there has a line to stand on.
        std::size_t end = text.find("\r\n", start);
        std::size_t length = (end == std::string::npos ? text.size() : end) - start;
        if (Wraps(edit) && length > 0) {
            WrapParagraph(edit, measure, start, length);
            // A paragraph that wrapped exactly leaves an empty last line; the break belongs to its last line.
            if (edit.lines.back().length == 0 && edit.lines.size() > 1 &&
                edit.lines[edit.lines.size() - 2].start + edit.lines[edit.lines.size() - 2].length ==
                    edit.lines.back().start)
                edit.lines.pop_back();
        } else {
            edit.lines.push_back({start, length, 0});
        }
        if (end == std::string::npos)
            break;
        // The break belongs to the paragraph's last line, wrapped or not.
        edit.lines.back().breakLength = 2;
        start = end + 2;
    }
    int last = static_cast<int>(edit.lines.size()) - 1;
    // Keeps the top line inside the new line list after the text has shrunk.
    edit.firstLine = std::clamp(edit.firstLine, 0, std::max(last, 0));
}

std::size_t LineOf(const EditState& edit, std::size_t position)
{
    auto after = std::upper_bound(edit.lines.begin(), edit.lines.end(), position,
                                  [](std::size_t p, const EditLine& line) { return p < line.start; });
    return after == edit.lines.begin() ? 0 : static_cast<std::size_t>(after - edit.lines.begin() - 1);
}

int LineIndent(const EditState& edit, const EditMeasure& measure, std::size_t line)
{
    DWORD alignment = edit.Style() & (ES_CENTER | ES_RIGHT);
    // ES_LEFT is no alignment bit at all, and single-line edits are never indented.
    if (!edit.Multiline() || alignment == ES_LEFT || line >= edit.lines.size())
        return 0;
    const EditLine& shown = edit.lines[line];
    int width = measure.Width(std::string_view(edit.text.Text()).substr(shown.start, shown.length));
    int slack = std::max(0, FormatWidth(edit) - width);
    // For a 200-pixel rectangle and a 50-pixel line, ES_CENTER indents 75 and ES_RIGHT indents
    // 150. Lines wider than the rectangle are not indented.
    return alignment == ES_CENTER ? slack / 2 : slack;
}

POINT PointOf(const EditState& edit, const EditMeasure& measure, std::size_t position)
{
    std::size_t line = LineOf(edit, position);
    const EditLine& shown = edit.lines[line];
    // A position inside the line's break characters stands at the line's end.
    std::size_t within = std::min(position - shown.start, shown.length);
    int x = edit.format.left - edit.xOffset + LineIndent(edit, measure, line) +
            measure.Width(std::string_view(edit.text.Text()).substr(shown.start, within));
    // Lines above the top line give a negative y.
    int y = edit.format.top + (static_cast<int>(line) - edit.firstLine) * edit.lineHeight;
    return POINT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

std::size_t PositionInLine(const EditState& edit, const EditMeasure& measure, std::size_t line, int x)
{
    const EditLine& shown = edit.lines[line];
    std::string_view text = std::string_view(edit.text.Text()).substr(shown.start, shown.length);
    // From here on, x is measured from where the line's text begins.
    x -= edit.format.left - edit.xOffset + LineIndent(edit, measure, line);
    // The boundary nearest x: the first whose character's middle lies beyond it.
    std::size_t low = 0, high = text.size();
    while (low < high) {
        std::size_t middle = (low + high) / 2;
        int before = measure.Width(text.substr(0, middle));
        int after = measure.Width(text.substr(0, middle + 1));
        // With characters 10 pixels wide, x 14 falls before the middle of 'b' (15) and gives
        // boundary 1, while x 16 gives boundary 2. Any x left of the text gives 0, and any x past
        // it gives the line's length.
        if (x < (before + after + 1) / 2)
            high = middle;
        else
            low = middle + 1;
    }
    // A wrapped line's trailing blank is no place to stand after: that is the next line's start.
    if (low == text.size() && low > 0 && shown.breakLength == 0 && line + 1 < edit.lines.size())
        --low;
    return shown.start + low;
}

std::size_t PositionAt(const EditState& edit, const EditMeasure& measure, POINT point)
{
    int offset = point.y - edit.format.top;
    // Rounds down for points above the rectangle: with 16-pixel lines, offset -5 gives row -1,
    // where truncation would have given row 0.
    int row = offset < 0 ? (offset - edit.lineHeight + 1) / edit.lineHeight : offset / edit.lineHeight;
    // Points above the first line or below the last fall on those lines.
    int line = std::clamp(edit.firstLine + row, 0, static_cast<int>(edit.lines.size()) - 1);
    return PositionInLine(edit, measure, static_cast<std::size_t>(line), point.x);
}

int VisibleLines(const EditState& edit)
{
    // A rectangle 100 pixels high with 16-pixel lines shows 6 lines; the partly shown seventh does
    // not count. At least one line always counts.
    return std::max(1, (edit.format.bottom - edit.format.top) / std::max(edit.lineHeight, 1));
}

bool ScrollToCaret(EditState& edit)
{
    EditMeasure measure(edit);
    bool scrolled = false;
    if (edit.Multiline()) {
        int line = static_cast<int>(LineOf(edit, edit.caret));
        int first = edit.firstLine;
        if (line < first)
            first = line;
        else if (line >= first + VisibleLines(edit))
            first = line - VisibleLines(edit) + 1;
        scrolled = first != edit.firstLine;
        edit.firstLine = first;
    }
    if (Wraps(edit)) {
        scrolled = scrolled || edit.xOffset != 0;
        edit.xOffset = 0;
        return scrolled;
    }
    // Out of view sideways: a third of the width more comes into view. A
    // caret on the right edge after a line that fits (a right-aligned one,
    // or one exactly as wide) is in view while the line shows whole.
    int width = FormatWidth(edit);
    // The caret's x in unscrolled text, measured from the rectangle's left edge.
    int x = PointOf(edit, measure, edit.caret).x - edit.format.left + edit.xOffset;
    int offset = edit.xOffset;
    std::size_t line = LineOf(edit, edit.caret);
    const EditLine& shown = edit.lines[line];
    bool wholeLineShown =
        offset == 0 && x == width &&
        LineIndent(edit, measure, line) +
                measure.Width(std::string_view(edit.text.Text()).substr(shown.start, shown.length)) <=
            width;
    if (x < offset)
        offset = std::max(0, x - width / 3);
    else if (x >= offset + width && !wholeLineShown)
        offset = x - width + width / 3;
    // A non-wrapping multi-line edit always has ES_AUTOHSCROLL, so this applies only to
    // single-line edits.
    if (!(edit.Style() & ES_AUTOHSCROLL) && !edit.Multiline())
        offset = 0;
    scrolled = scrolled || offset != edit.xOffset;
    edit.xOffset = offset;
    return scrolled;
}

namespace {

void DrawRun(const EditState& edit, HDC dc, int x, int y, int tabOrigin, std::string_view run)
{
    if (run.empty())
        return;
    const std::vector<int>& stops = edit.tabStops;
    // The line's origin is passed as the tab origin, so tabs in the runs drawn after a selection
    // split still line up with the stops of the whole line.
    TabbedTextOut(dc, x, y, run.data(), static_cast<int>(run.size()), static_cast<int>(stops.size()),
                  stops.empty() ? nullptr : stops.data(), tabOrigin);
}

} // namespace

void Paint(EditState& edit, HDC dc)
{
    RECT client;
    GetClientRect(edit.window, &client);
    SelectedFont font(dc, edit.font);
    HBRUSH background = AskColours(edit.window, dc, CTLCOLOR_EDIT);
    FillRect(dc, &client, background ? background : GetSysColorBrush(COLOR_WINDOW));
    // Applied after AskColours, so grey text wins over the colour set there for a disabled edit.
    if (!IsWindowEnabled(edit.window))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    // Saved so the text colour can be restored after each highlighted run.
    COLORREF textColour = GetTextColor(dc);
    // Transparent text keeps the highlight fill under selected characters.
    SetBkMode(dc, TRANSPARENT);

    EditMeasure measure(edit);
    IntersectClipRect(dc, edit.format.left, edit.format.top, edit.format.right, edit.format.bottom);
    bool showSelection = edit.focused || (edit.Style() & ES_NOHIDESEL);
    std::size_t selectionStart = edit.SelectionStart(), selectionEnd = edit.SelectionEnd();
    std::string_view text(edit.text.Text());
    // One line past the visible count is drawn, so a partly shown bottom line appears, cut off by
    // the clip rectangle.
    int last = std::min<int>(static_cast<int>(edit.lines.size()), edit.firstLine + VisibleLines(edit) + 1);
    for (int index = edit.firstLine; index < last; ++index) {
        const EditLine& line = edit.lines[static_cast<std::size_t>(index)];
        int y = edit.format.top + (index - edit.firstLine) * edit.lineHeight;
        int origin =
            edit.format.left - edit.xOffset + LineIndent(edit, measure, static_cast<std::size_t>(index));
        std::string_view shown = text.substr(line.start, line.length);
        // The selection is clamped into each line, so lines outside it get an empty range and draw
        // in one run. Break characters are never highlighted.
        std::size_t from = std::clamp(selectionStart, line.start, line.start + line.length) - line.start;
        std::size_t to = std::clamp(selectionEnd, line.start, line.start + line.length) - line.start;
        if (!showSelection || from == to) {
            DrawRun(edit, dc, origin, y, origin, shown);
            continue;
        }
        int left = origin + measure.Width(shown.substr(0, from));
        int right = origin + measure.Width(shown.substr(0, to));
        DrawRun(edit, dc, origin, y, origin, shown.substr(0, from));
        RECT selected{static_cast<std::int16_t>(left), static_cast<std::int16_t>(y),
                      static_cast<std::int16_t>(right), static_cast<std::int16_t>(y + edit.lineHeight)};
        // The highlight spans a full line height from the start of the selected text to its end.
        FillRect(dc, &selected, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        DrawRun(edit, dc, left, y, origin, shown.substr(from, to - from));
        SetTextColor(dc, textColour);
        DrawRun(edit, dc, right, y, origin, shown.substr(to));
    }
}

} // namespace user::controls
