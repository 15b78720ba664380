/*
 * Keeps a sparse grid model: cell texts and per-cell choice lists in maps keyed by (column, row),
 * and types, colours, fonts and locks in `Layers`, where the latest setting covering a cell wins.
 * Sizes, widths, frozen counts and the scrolled position feed `Spans`, which lays out the header,
 * then the frozen indexes, then the scrolled ones from the left column or top row. `CellRect`,
 * `CellAt` and `VisibleEnd` all read that layout. `KeepPositionInRange` runs after size and frozen
 * changes. `ScrollTo` and `BringIntoView` also need the area size, because their upper limit
 * depends on how much fits.
 */
#include "grid.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace spread {

Grid::Grid()
{
    // Puts a default type in the all-cells layer, so every cell has a type until a column, row or
    // cell setting with a later stamp replaces it.
    m_types.Set(AllIndex, AllIndex, std::make_shared<const CellType>());
}

void Grid::SetColumns(Index count)
{
    m_columns = std::max<Index>(count, 0);
    // Only texts and own items past the new count are dropped; layered settings, widths and edges
    // stay, and apply again if the count grows back.
    std::erase_if(m_texts, [&](const auto& entry) { return entry.first.first > m_columns; });
    std::erase_if(m_ownItems, [&](const auto& entry) { return entry.first.first > m_columns; });
    // Clamps the left column and active column to the new count.
    KeepPositionInRange();
}

void Grid::SetRows(Index count)
{
    m_rows = std::max<Index>(count, 0);
    std::erase_if(m_texts, [&](const auto& entry) { return entry.first.second > m_rows; });
    std::erase_if(m_ownItems, [&](const auto& entry) { return entry.first.second > m_rows; });
    KeepPositionInRange();
}

bool Grid::IsCell(Index column, Index row) const
{
    // Data cells only: indexes are 1-based, and header indexes fail here.
    return column >= 1 && column <= m_columns && row >= 1 && row <= m_rows;
}

bool Grid::IsAddressable(Index column, Index row) const
{
    // Accepts the header row or column, and the corner when both are headers, so `SetText` can
    // label headers.
    bool columnOk = column == HeaderIndex || (column >= 1 && column <= m_columns);
    bool rowOk = row == HeaderIndex || (row >= 1 && row <= m_rows);
    return columnOk && rowOk;
}

std::string Grid::Text(Index column, Index row) const
{
    // There is no range check, so header keys read the same way; a missing entry reads as empty.
    auto it = m_texts.find({column, row});
    return it == m_texts.end() ? std::string() : it->second;
}

void Grid::SetText(Index column, Index row, std::string text)
{
    if (!IsAddressable(column, row))
        return;
    // An empty text erases the entry, which keeps the map sparse. `Text` returns empty either way.
    if (text.empty())
        m_texts.erase({column, row});
    else
        m_texts[{column, row}] = std::move(text);
}

void Grid::Clear(Index column, Index row)
{
    // There is no addressable check; erasing a missing key does nothing.
    m_texts.erase({column, row});
}

void Grid::SetNumber(Index column, Index row, double value)
{
    CellType type = TypeOf(column, row);
    char text[64];
    // Number cells print a fixed count of decimals, clamped to 0..15: decimals 2 turns 3.14159
    // into "3.14". Other kinds use %g, so 1234567 becomes "1.23457e+06".
    if (type.kind == CellKind::Number)
        std::snprintf(text, sizeof text, "%.*f", std::clamp(type.decimals, 0, 15), value);
    else
        std::snprintf(text, sizeof text, "%g", value);
    SetText(column, row, text);
}

std::string Grid::Value(Index column, Index row) const
{
    if (TypeOf(column, row).kind != CellKind::Choice)
        return Text(column, row);
    // The decimal index of the stored text in the item list. A text not found in the items gives
    // empty.
    int chosen = ChosenItem(column, row);
    return chosen < 0 ? std::string() : std::to_string(chosen);
}

void Grid::SetValue(Index column, Index row, const std::string& text)
{
    if (TypeOf(column, row).kind != CellKind::Choice) {
        SetText(column, row, text);
        return;
    }
    const auto& items = ItemsOf(column, row);
    char* end = nullptr;
    long index = std::strtol(text.c_str(), &end, 10);
    // The whole text must parse as a base-10 number. With items {a, b, c}, "2" stores "c", while
    // "", "2x", "-1" and "5" clear the cell.
    bool number = !text.empty() && end && *end == '\0';
    if (number && index >= 0 && static_cast<std::size_t>(index) < items.size())
        SetText(column, row, items[static_cast<std::size_t>(index)]);
    else
        Clear(column, row);
}

// Fills cells row by row from the text. Tracing "a\tb\r\nc" from (1,1) to (2,2): (1,1)="a",
// (2,1)="b", (1,2)="c". Fields beyond the block are dropped. Cells the text does not reach keep
// their text. An empty field clears its cell.
void Grid::SetBlockText(Index column, Index row, Index column2, Index row2, std::string_view text)
{
    // Header indexes come before data indexes: the block runs header, 1, 2, ...
    auto next = [](Index index) { return index == HeaderIndex ? 1 : index + 1; };
    // When the last index is the header, only the header is in range; otherwise the header and
    // every index up to the last are.
    auto within = [](Index index, Index last) {
        return last == HeaderIndex ? index == HeaderIndex : index == HeaderIndex || index <= last;
    };
    Index r = row;
    std::size_t start = 0;
    // Using `<=` lets an empty last line through. A trailing CR LF therefore clears the first cell
    // of the next row, if that row is in the block.
    while (within(r, row2) && start <= text.size()) {
        std::size_t lineEnd = text.find("\r\n", start);
        std::string_view line =
            text.substr(start, lineEnd == std::string_view::npos ? lineEnd : lineEnd - start);
        Index c = column;
        std::size_t cellStart = 0;
        while (within(c, column2) && cellStart <= line.size()) {
            std::size_t tab = line.find('\t', cellStart);
            SetText(
                c, r,
                std::string(line.substr(cellStart, tab == std::string_view::npos ? tab : tab - cellStart)));
            if (tab == std::string_view::npos)
                break;
            cellStart = tab + 1;
            c = next(c);
        }
        if (lineEnd == std::string_view::npos)
            break;
        start = lineEnd + 2;
        r = next(r);
    }
}

CellType Grid::TypeOf(Index column, Index row) const
{
    const auto* type = m_types.At(column, row);
    // A copy of the covering type; a missing layer or a null pointer gives a default `CellType`.
    return type && *type ? **type : CellType();
}

void Grid::SetType(Index column, Index row, const CellType& type)
{
    m_types.Set(column, row, std::make_shared<const CellType>(type));
    // A cell's own items give way to the items of its new type.
    std::erase_if(m_ownItems, [&](const auto& entry) {
        return (column == AllIndex || entry.first.first == column) &&
               (row == AllIndex || entry.first.second == row);
    });
}

const std::vector<std::string>& Grid::ItemsOf(Index column, Index row) const
{
    // The cell's own list wins, then the covering type's items, then a static empty list. The
    // returned reference lasts only while that list or type is not removed or replaced.
    auto own = m_ownItems.find({column, row});
    if (own != m_ownItems.end())
        return own->second;
    const auto* type = m_types.At(column, row);
    static const std::vector<std::string> none;
    return type && *type ? (*type)->items : none;
}

std::vector<std::string>& Grid::OwnItems(Index column, Index row)
{
    auto own = m_ownItems.find({column, row});
    if (own == m_ownItems.end())
        own = m_ownItems.emplace(CellKey{column, row}, ItemsOf(column, row)).first;
    return own->second;
}

int Grid::ChosenItem(Index column, Index row) const
{
    std::string text = Text(column, row);
    if (text.empty())
        return -1;
    const auto& items = ItemsOf(column, row);
    // With duplicate items, the first matching index is returned.
    auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

Colours Grid::ColoursOf(Index column, Index row, Colours fallback) const
{
    const Colours* colours = m_colours.At(column, row);
    return colours ? *colours : fallback;
}

HFONT Grid::FontOf(Index column, Index row) const
{
    const HFONT* font = m_fonts.At(column, row);
    // A null font when no layer covers the cell.
    return font ? *font : HFONT();
}

bool Grid::IsLocked(Index column, Index row) const
{
    const bool* locked = m_locks.At(column, row);
    return locked && *locked;
}

bool Grid::IsEditable(Index column, Index row) const
{
    // Header cells are never editable; data cells also need to be unlocked and of a type that
    // allows editing.
    return IsCell(column, row) && !IsLocked(column, row) && TypeOf(column, row).Editable();
}

int Grid::ColumnWidth(Index column) const
{
    // A hidden row header takes no width.
    if (column == HeaderIndex)
        return m_rowHeaderShown ? m_rowHeaderWidth : 0;
    auto it = m_widths.find(column);
    return it == m_widths.end() ? m_defaultWidth : it->second;
}

int Grid::RowHeight(Index row) const
{
    if (row == HeaderIndex)
        return m_columnHeaderShown ? m_headerHeight : 0;
    auto it = m_heights.find(row);
    return it == m_heights.end() ? m_defaultHeight : it->second;
}

void Grid::SetColumnWidth(Index column, int pixels)
{
    // Negative sizes become 0. Indexes below 1 other than the header and `AllIndex` are ignored.
    pixels = std::max(pixels, 0);
    if (column == HeaderIndex) {
        m_rowHeaderWidth = pixels;
    } else if (column == AllIndex) {
        m_defaultWidth = pixels;
        // Forgets per-column widths so every column takes the new default.
        m_widths.clear();
    } else if (column >= 1) {
        m_widths[column] = pixels;
    }
}

void Grid::SetRowHeight(Index row, int pixels)
{
    pixels = std::max(pixels, 0);
    if (row == HeaderIndex) {
        m_headerHeight = pixels;
    } else if (row == AllIndex) {
        m_defaultHeight = pixels;
        m_heights.clear();
    } else if (row >= 1) {
        m_heights[row] = pixels;
    }
}

void Grid::SetFrozen(Index columns, Index rows)
{
    // Frozen counts may exceed the column or row count; layout loops cap them with `std::min`.
    m_frozenColumns = std::max<Index>(columns, 0);
    m_frozenRows = std::max<Index>(rows, 0);
    KeepPositionInRange();
}

int Grid::EdgeWidth(Index column) const
{
    auto it = m_edges.find(column);
    return it == m_edges.end() ? 0 : it->second;
}

void Grid::SetEdge(Index column, int width)
{
    // A width of 0 or less removes the edge.
    if (width > 0)
        m_edges[column] = width;
    else
        m_edges.erase(column);
}

std::string Grid::HeaderText(Index column, Index row) const
{
    auto it = m_texts.find({column, row});
    // A set text wins over the generated label; the corner is empty unless set.
    if (it != m_texts.end())
        return it->second;
    if (row == HeaderIndex && column >= 1) {
        std::string letters;
        // Bijective base 26: 1 is "A", 26 is "Z", 27 is "AA". For 28: (27 % 26) gives 'B', then
        // n=1 gives 'A', so the result is "AB".
        for (Index n = column; n > 0; n = (n - 1) / 26)
            letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
        return letters;
    }
    if (column == HeaderIndex && row >= 1)
        return std::to_string(row);
    return {};
}

void Grid::KeepPositionInRange()
{
    // The area size is unknown here, so the upper bound is the last index, not `MaxLeftColumn`.
    // The `std::max` keeps `clamp`'s low bound from exceeding its high bound when everything is
    // frozen.
    m_leftColumn = std::clamp(m_leftColumn, m_frozenColumns + 1, std::max(m_frozenColumns + 1, m_columns));
    m_topRow = std::clamp(m_topRow, m_frozenRows + 1, std::max(m_frozenRows + 1, m_rows));
    // With no columns or rows, the active cell is left as it is.
    if (m_columns > 0)
        m_activeColumn = std::clamp(m_activeColumn, Index(1), m_columns);
    if (m_rows > 0)
        m_activeRow = std::clamp(m_activeRow, Index(1), m_rows);
}

// The smallest left column that still shows the last column wholly. With an area of 300, a header
// of 40 and ten 64-pixel columns, room is 260, and columns 10 down to 7 use 256, so the result is
// 7. If even the last column does not fit, the result is the last column.
Index Grid::MaxLeftColumn(int areaWidth) const
{
    int room = areaWidth - ColumnWidth(HeaderIndex);
    for (Index c = 1; c <= std::min(m_frozenColumns, m_columns); ++c)
        room -= ColumnWidth(c);
    Index left = std::max(m_columns, m_frozenColumns + 1);
    for (Index c = m_columns; c > m_frozenColumns; --c) {
        room -= ColumnWidth(c);
        if (room < 0)
            break;
        left = c;
    }
    return left;
}

// Same as `MaxLeftColumn`, for rows and the column header.
Index Grid::MaxTopRow(int areaHeight) const
{
    int room = areaHeight - RowHeight(HeaderIndex);
    for (Index r = 1; r <= std::min(m_frozenRows, m_rows); ++r)
        room -= RowHeight(r);
    Index top = std::max(m_rows, m_frozenRows + 1);
    for (Index r = m_rows; r > m_frozenRows; --r) {
        room -= RowHeight(r);
        if (room < 0)
            break;
        top = r;
    }
    return top;
}

void Grid::ScrollTo(Index leftColumn, Index topRow, int areaWidth, int areaHeight)
{
    // The upper bound depends on the area, so scrolling past the point where the end fits is
    // pulled back.
    m_leftColumn =
        std::clamp(leftColumn, m_frozenColumns + 1, std::max(m_frozenColumns + 1, MaxLeftColumn(areaWidth)));
    m_topRow = std::clamp(topRow, m_frozenRows + 1, std::max(m_frozenRows + 1, MaxTopRow(areaHeight)));
}

void Grid::SetActive(Index column, Index row)
{
    // No range check; `HasActive` tells whether the pair is a data cell.
    m_activeColumn = column;
    m_activeRow = row;
}

namespace {

// The first scrolled index that shows `wanted` wholly after the frozen ones,
// scrolling the least from `first`.
Index LeastScroll(Index wanted, Index first, Index frozen, int room, const std::function<int(Index)>& size)
{
    // Frozen indexes are always shown, so no scroll is needed.
    if (wanted <= frozen)
        return first;
    if (wanted < first)
        return wanted;
    int used = 0;
    for (Index i = first; i <= wanted; ++i)
        used += size(i);
    // Drops leading indexes until the span fits. With 64-pixel sizes, room 200, first 1 and wanted
    // 5, the total of 320 drops to 192 at first=3. If the wanted index alone is too big, the loop
    // stops at the wanted index.
    while (used > room && first < wanted)
        used -= size(first++);
    return first;
}

} // namespace

void Grid::BringIntoView(Index column, Index row, ViewPosition position, int areaWidth, int areaHeight)
{
    Index left = m_leftColumn;
    Index top = m_topRow;
    // Room left for the scrolled part after the header and frozen indexes.
    int roomX = areaWidth - ColumnWidth(HeaderIndex);
    for (Index c = 1; c <= std::min(m_frozenColumns, m_columns); ++c)
        roomX -= ColumnWidth(c);
    int roomY = areaHeight - RowHeight(HeaderIndex);
    for (Index r = 1; r <= std::min(m_frozenRows, m_rows); ++r)
        roomY -= RowHeight(r);
    auto width = [this](Index c) { return ColumnWidth(c); };
    auto height = [this](Index r) { return RowHeight(r); };
    switch (position) {
    // Each index is set only when it is not frozen. `ScrollTo` may still pull it back near the
    // end, so the cell need not land exactly at the top left.
    case CellAtTopLeft:
        if (column > m_frozenColumns)
            left = column;
        [[fallthrough]];
    case RowAtTop:
        if (row > m_frozenRows)
            top = row;
        break;
    // Scrolls the least needed to show the column and the row. `RowVisible` and unknown positions
    // handle only the row.
    case AnyPosition:
        left = LeastScroll(column, left, m_frozenColumns, roomX, width);
        [[fallthrough]];
    case RowVisible:
    default:
        top = LeastScroll(row, top, m_frozenRows, roomY, height);
        break;
    }
    ScrollTo(left, top, areaWidth, areaHeight);
}

std::vector<Span> Grid::Spans(Index frozen, Index first, Index count, bool header, int headerSize, int limit,
                              const std::function<int(Index)>& size)
{
    // Spans touch end to end and are half-open. Adding stops once a span starts at or past the
    // limit, so the last span may extend past the area.
    std::vector<Span> spans;
    int at = 0;
    if (header && headerSize > 0) {
        spans.push_back({HeaderIndex, 0, headerSize});
        at = headerSize;
    }
    auto add = [&](Index i) {
        spans.push_back({i, at, at + size(i)});
        at += size(i);
    };
    for (Index i = 1; i <= std::min(frozen, count) && at < limit; ++i)
        add(i);
    for (Index i = std::max(first, frozen + 1); i <= count && at < limit; ++i)
        add(i);
    return spans;
}

std::vector<Span> Grid::ColumnSpans(int areaWidth) const
{
    return Spans(m_frozenColumns, m_leftColumn, m_columns, m_rowHeaderShown, m_rowHeaderWidth, areaWidth,
                 [this](Index c) { return ColumnWidth(c); });
}

std::vector<Span> Grid::RowSpans(int areaHeight) const
{
    return Spans(m_frozenRows, m_topRow, m_rows, m_columnHeaderShown, m_headerHeight, areaHeight,
                 [this](Index r) { return RowHeight(r); });
}

std::optional<RECT> Grid::CellRect(Index column, Index row, int areaWidth, int areaHeight) const
{
    auto columns = ColumnSpans(areaWidth);
    auto rows = RowSpans(areaHeight);
    auto c = std::find_if(columns.begin(), columns.end(), [&](const Span& s) { return s.index == column; });
    auto r = std::find_if(rows.begin(), rows.end(), [&](const Span& s) { return s.index == row; });
    // Only laid-out indexes are found; a cell scrolled away or beyond the area gives nothing.
    if (c == columns.end() || r == rows.end())
        return std::nullopt;
    return MakeRect(c->start, r->start, c->end, r->end);
}

std::optional<CellKey> Grid::CellAt(int x, int y, int areaWidth, int areaHeight) const
{
    auto find = [](const std::vector<Span>& spans, int at) -> std::optional<Index> {
        for (const Span& s : spans) {
            // The end is exclusive, so a point on a boundary belongs to the later span.
            if (at >= s.start && at < s.end)
                return s.index;
        }
        return std::nullopt;
    };
    auto column = find(ColumnSpans(areaWidth), x);
    auto row = find(RowSpans(areaHeight), y);
    if (!column || !row)
        return std::nullopt;
    return CellKey{*column, *row};
}

CellKey Grid::VisibleEnd(int areaWidth, int areaHeight) const
{
    auto last = [](const std::vector<Span>& spans, int limit, Index fallback) {
        std::optional<Index> whole, any;
        for (const Span& s : spans) {
            if (s.index == HeaderIndex)
                continue;
            if (!any)
                any = s.index;
            if (s.end <= limit)
                whole = s.index;
        }
        // Prefers the last data span ending within the area, then the first data span (which may
        // be frozen), then the scrolled start. With header 40 and 64-pixel columns in 300, column
        // 4 ends at 296 and is the result.
        return whole ? *whole : any ? *any : fallback;
    };
    return {last(ColumnSpans(areaWidth), areaWidth, m_leftColumn),
            last(RowSpans(areaHeight), areaHeight, m_topRow)};
}

int Grid::TotalWidth() const
{
    // Ignores scrolling and freezing; edge widths are not added.
    int total = ColumnWidth(HeaderIndex);
    for (Index c = 1; c <= m_columns; ++c)
        total += ColumnWidth(c);
    return total;
}

} // namespace spread
