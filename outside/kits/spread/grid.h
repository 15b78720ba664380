// What a grid holds, apart from its window: its cells and their texts,
// types, colours, fonts and locks; its column widths and row heights; the
// headers, frozen columns and rows, the scrolled position and the active
// cell; and where each cell lies in a cell area of a given size.
#pragma once

#include "celltype.h"
#include "spread/spread.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace spread {

using Index = std::int32_t;
using CellKey = std::pair<Index, Index>; // column, row

// A setting given to a cell, a column, a row or all cells: the one given
// last that covers a cell holds for it.
template <typename T> class Layers {
public:
    void Set(Index column, Index row, T value)
    {
        Stamped stamped{std::move(value), ++m_stamp};
        if (column == AllIndex && row == AllIndex) {
            m_all = std::move(stamped);
            m_columns.clear();
            m_rows.clear();
            m_cells.clear();
        } else if (row == AllIndex) {
            m_columns[column] = std::move(stamped);
        } else if (column == AllIndex) {
            m_rows[row] = std::move(stamped);
        } else {
            m_cells[{column, row}] = std::move(stamped);
        }
    }
    const T* At(Index column, Index row) const
    {
        const Stamped* best = m_all ? &*m_all : nullptr;
        auto consider = [&](const auto& map, const auto& key) {
            auto it = map.find(key);
            if (it != map.end() && (!best || it->second.stamp > best->stamp))
                best = &it->second;
        };
        consider(m_columns, column);
        consider(m_rows, row);
        consider(m_cells, CellKey{column, row});
        return best ? &best->value : nullptr;
    }
    void ForgetCell(Index column, Index row) { m_cells.erase({column, row}); }

private:
    struct Stamped {
        T value;
        std::uint64_t stamp = 0;
    };
    std::uint64_t m_stamp = 0;
    std::optional<Stamped> m_all;
    std::map<Index, Stamped> m_columns;
    std::map<Index, Stamped> m_rows;
    std::map<CellKey, Stamped> m_cells;
};

// A rectangle of pixel coordinates, as the system's 16-bit RECT holds them.
inline RECT MakeRect(int left, int top, int right, int bottom)
{
    return RECT{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom)};
}

struct Colours {
    COLORREF back;
    COLORREF text;
};

// One column or row in view: its index and its pixel span in the cell area.
struct Span {
    Index index;
    int start;
    int end;
};

class Grid {
public:
    Grid();

    // Size
    Index Columns() const { return m_columns; }
    Index Rows() const { return m_rows; }
    void SetColumns(Index count);
    void SetRows(Index count);
    bool IsCell(Index column, Index row) const;
    // A cell, a header cell or the corner.
    bool IsAddressable(Index column, Index row) const;

    // Texts
    std::string Text(Index column, Index row) const;
    void SetText(Index column, Index row, std::string text);
    void Clear(Index column, Index row);
    void SetNumber(Index column, Index row, double value);
    // The cell's value as the kit reads it: a choice cell's chosen item as
    // its index in decimal (empty when none), any other cell's text.
    std::string Value(Index column, Index row) const;
    // Chooses a choice cell's item by its index in decimal; other cells take
    // the text as it is.
    void SetValue(Index column, Index row, const std::string& text);
    // Texts of a block, cells separated by tabs and rows by CR LF.
    void SetBlockText(Index column, Index row, Index column2, Index row2, std::string_view text);

    // Types, choice items, colours, fonts, locks
    CellType TypeOf(Index column, Index row) const;
    void SetType(Index column, Index row, const CellType& type);
    const std::vector<std::string>& ItemsOf(Index column, Index row) const;
    std::vector<std::string>& OwnItems(Index column, Index row); // the cell's own copy
    int ChosenItem(Index column, Index row) const;               // -1 when none
    Colours ColoursOf(Index column, Index row, Colours fallback) const;
    void SetColours(Index column, Index row, Colours colours) { m_colours.Set(column, row, colours); }
    HFONT FontOf(Index column, Index row) const;
    void SetFont(Index column, Index row, HFONT font) { m_fonts.Set(column, row, font); }
    bool IsLocked(Index column, Index row) const;
    void SetLocked(Index column, Index row, bool locked) { m_locks.Set(column, row, locked); }
    bool IsEditable(Index column, Index row) const;

    // Columns and rows
    int ColumnWidth(Index column) const;
    int RowHeight(Index row) const;
    void SetColumnWidth(Index column, int pixels);
    void SetRowHeight(Index row, int pixels);
    bool RowHeaderShown() const { return m_rowHeaderShown; }
    bool ColumnHeaderShown() const { return m_columnHeaderShown; }
    void ShowRowHeader(bool shown) { m_rowHeaderShown = shown; }
    void ShowColumnHeader(bool shown) { m_columnHeaderShown = shown; }
    Index FrozenColumns() const { return m_frozenColumns; }
    Index FrozenRows() const { return m_frozenRows; }
    void SetFrozen(Index columns, Index rows);
    int EdgeWidth(Index column) const; // a line at the column's right edge, 0 none
    void SetEdge(Index column, int width);
    // Header texts the caller did not set: letters for columns, numbers for rows.
    std::string HeaderText(Index column, Index row) const;

    // Position
    Index LeftColumn() const { return m_leftColumn; }
    Index TopRow() const { return m_topRow; }
    void ScrollTo(Index leftColumn, Index topRow, int areaWidth, int areaHeight);
    Index MaxLeftColumn(int areaWidth) const;
    Index MaxTopRow(int areaHeight) const;
    std::pair<Index, Index> Active() const { return {m_activeColumn, m_activeRow}; }
    bool HasActive() const { return IsCell(m_activeColumn, m_activeRow); }
    void SetActive(Index column, Index row);
    // Scrolls so that the cell shows as the position asks.
    void BringIntoView(Index column, Index row, ViewPosition position, int areaWidth, int areaHeight);

    // Layout in a cell area of the given size
    std::vector<Span> ColumnSpans(int areaWidth) const;
    std::vector<Span> RowSpans(int areaHeight) const;
    std::optional<RECT> CellRect(Index column, Index row, int areaWidth, int areaHeight) const;
    // The cell under a point: HeaderIndex for a header, nothing outside the cells.
    std::optional<CellKey> CellAt(int x, int y, int areaWidth, int areaHeight) const;
    // The first scrolled cell in view, and the last cell wholly in view.
    CellKey VisibleStart() const { return {m_leftColumn, m_topRow}; }
    CellKey VisibleEnd(int areaWidth, int areaHeight) const;
    int TotalWidth() const;

private:
    static std::vector<Span> Spans(Index frozen, Index first, Index count, bool header, int headerSize,
                                   int limit, const std::function<int(Index)>& size);
    void KeepPositionInRange();

    Index m_columns = 0;
    Index m_rows = 0;
    std::map<CellKey, std::string> m_texts;
    std::map<CellKey, std::vector<std::string>> m_ownItems;
    Layers<std::shared_ptr<const CellType>> m_types;
    Layers<Colours> m_colours;
    Layers<HFONT> m_fonts;
    Layers<bool> m_locks;
    int m_defaultWidth = 64;
    int m_defaultHeight = 20;
    int m_rowHeaderWidth = 40;
    int m_headerHeight = 20;
    std::map<Index, int> m_widths;
    std::map<Index, int> m_heights;
    std::map<Index, int> m_edges;
    bool m_rowHeaderShown = true;
    bool m_columnHeaderShown = true;
    Index m_frozenColumns = 0;
    Index m_frozenRows = 0;
    Index m_leftColumn = 1;
    Index m_topRow = 1;
    Index m_activeColumn = 1;
    Index m_activeRow = 1;
};

} // namespace spread
