/*
 * Builds a report page from a chosen layout, copies a page, and reads or writes a page with its
 * objects in the report text file. The layout constructor shrinks a drawing area for the titles
 * and the legend, then places one graph or table in each used cell. Cells come either from a
 * regular grid or from the fixed three-cell table. Duplicate copies each object through its own
 * Clone. SerializeText handles each object's name, rectangle and kind itself, and on loading uses
 * the kind to create the right class before that object reads its own part.
 */
#include "report/reportpage.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CLumiraPage, CObject)

namespace {

struct Grid {
    int columns;
    int rows;
};

// The grid of a layout; layouts 3 and 4 are no grids (0 x 0).
Grid LayoutGrid(int layout)
{
    // Columns by rows for each grid layout; layouts 3, 4 and unknown numbers fall to 0 x 0, which
    // tells the constructor to use ThreeCells instead.
    switch (layout) {
    case 0:
        return {1, 1};
    case 1:
        return {2, 1};
    case 2:
        return {1, 2};
    case 5:
        return {2, 2};
    case 6:
        return {3, 2};
    case 7:
        return {1, 3};
    case 8:
        return {3, 3};
    case 9:
        return {3, 4};
    case 10:
        return {6, 4};
    case 11:
        return {4, 3};
    default:
        return {0, 0};
    }
}

// Layouts 3 and 4: x, width, y, height of each cell as fractions of the area.
constexpr double ThreeCells[2][3][4] = {
    {{0, 0.5, 0, 1}, {0.5, 0.5, 0.5, 0.5}, {0.5, 0.5, 0, 0.5}},
    {{0, 0.5, 0.5, 0.5}, {0, 0.5, 0, 0.5}, {0.5, 0.5, 0, 1}},
};

void BoldArial(FontRecord& font, int16_t size)
{
    // Only the face, size and fixed style values change; the font's current alignment is passed
    // back in and so is kept.
    MakeFontRecord(font, "Arial", size, font.alignment, 2, 32, 0, 3, 0);
}

} // namespace

CLumiraPage::CLumiraPage() = default;

int CLumiraPage::CellCount(int layout)
{
    // Layouts 3 and 4 have three cells of unequal size; any unknown layout gives a 0 x 0 grid and
    // so 0 cells, and the page gets no objects.
    if (layout == 3 || layout == 4)
        return 3;
    Grid grid = LayoutGrid(layout);
    return grid.columns * grid.rows;
}

CLumiraPage::CLumiraPage(const PageLayout& layout)
{
    BoldArial(m_title1.font, 125);
    BoldArial(m_title2.font, 100);
    m_title1.text = m_title1Template = layout.title1;
    m_title2.text = m_title2Template = layout.title2;
    m_duplication = layout.duplicationKey > 0 ? 1 : 0;
    m_duplicationKey = layout.duplicationKey;

    // The area starts inside a 0.02 margin; each non-empty title takes 0.04 off the height, so two
    // titles leave 0.88.
    double x0 = 0.02, y0 = 0.02, width = 0.96, height = 0.96;
    if (!layout.title1.IsEmpty())
        height -= 0.04;
    if (!layout.title2.IsEmpty())
        height -= 0.04;
    if (layout.legendShown) {
        LegendRecord& legend = m_legend;
        legend.visible = 1;
        // Each case reserves a 0.1 strip; y grows upward, so the top legend (case 2) only shrinks
        // the height, while the bottom one (case 3) also raises y0. Any other position leaves the
        // legend visible with its own rectangle and the area unchanged.
        switch (layout.legendPosition) {
        case 0:
            legend.x = 0.02, legend.y = 0.02, legend.width = 0.1, legend.height = 0.96;
            x0 += 0.1;
            width -= 0.1;
            break;
        case 1:
            legend.x = 0.88, legend.y = 0.02, legend.width = 0.1, legend.height = 0.96;
            width -= 0.1;
            break;
        case 2:
            legend.x = 0.02, legend.y = 0.88, legend.width = 0.96, legend.height = 0.1;
            height -= 0.1;
            break;
        case 3:
            legend.x = 0.02, legend.y = 0.02, legend.width = 0.96, legend.height = 0.1;
            y0 += 0.1;
            height -= 0.1;
            break;
        default:
            break;
        }
    }

    const int cells = CellCount(layout.layout);
    const Grid grid = LayoutGrid(layout.layout);
    int graphs = 0, tables = 0;
    // The loop stops at the shorter of the layout's cell count and the cells handed in. An empty
    // cell keeps its place in the grid but gets no object.
    for (int i = 0; i < cells && i < static_cast<int>(layout.cells.size()); ++i) {
        int16_t kind = layout.cells[static_cast<size_t>(i)];
        if (kind != PageLayout::Graph && kind != PageLayout::Table)
            continue;
        double x, y, w, h;
        if (grid.columns > 0) {
            int column = i % grid.columns, row = i / grid.columns;
            w = width / grid.columns;
            h = height / grid.rows;
            x = x0 + column * w;
            // Rows count from the top: in layout 5 (2 x 2), i = 2 gives column 0, row 1, and y =
            // y0 + (1 - 2/2) * height = y0, the bottom row.
            y = y0 + (1.0 - double(row + 1) / grid.rows) * height;
        } else {
            // Reached only for layouts 3 and 4, whose row in ThreeCells is picked by layout - 3.
            // Here i stays below 3 because CellCount gives 3.
            const double* f = ThreeCells[layout.layout - 3][i];
            x = x0 + f[0] * width;
            w = f[1] * width;
            y = y0 + f[2] * height;
            h = f[3] * height;
        }
        char name[16];
        if (kind == PageLayout::Graph) {
            // Graphs and tables are numbered apart, so cells graph, table, graph give Graph1,
            // Table1, Graph2.
            std::snprintf(name, sizeof name, "Graph%d", ++graphs);
            m_objects.Add(new CLumiraGraph(name, x, y, w, h));
        } else {
            std::snprintf(name, sizeof name, "Table%d", ++tables);
            m_objects.Add(new CLumiraTable(name, x, y, w, h));
        }
    }
}

CLumiraPage* CLumiraPage::Duplicate() const
{
    auto* copy = new CLumiraPage;
    copy->m_title1 = m_title1;
    copy->m_title2 = m_title2;
    copy->m_legend = m_legend;
    copy->m_duplication = m_duplication;
    copy->m_duplicationKey = m_duplicationKey;
    copy->m_isDuplicate = m_isDuplicate;
    copy->m_duplicateCount = m_duplicateCount;
    // Null entries are skipped rather than copied.
    for (int i = 0; i < m_objects.GetSize(); ++i)
        if (const CLumiraObject* object = m_objects[i])
            copy->m_objects.Add(object->Clone());
    return copy;
}

using namespace reportio;

void CLumiraPage::SerializeText(CReportFile& file, int16_t version)
{
    const bool loading = IsLoading(file);
    // The titles are written with their templates' texts.
    TextItem title1 = m_title1, title2 = m_title2;
    // Only the local copies take the template texts, so the page's shown titles stay as they are.
    if (!loading) {
        title1.text = m_title1Template;
        title2.text = m_title2Template;
    }
    Label(file, "Title1");
    SerializeTextItem(file, version, title1);
    Label(file, "Title2");
    SerializeTextItem(file, version, title2);
    // A loaded title's text becomes both the shown text and its template.
    if (loading) {
        m_title1 = title1;
        m_title2 = title2;
        m_title1Template = m_title1.text;
        m_title2Template = m_title2.text;
    }
    SerializeLegend(file, version, m_legend);
    // Files before version 9 have no duplication data, and loading them leaves these fields as
    // they were.
    if (version >= 9) {
        Break(file);
        Label(file, "Page Duplication Data");
        Exchange(file, m_duplication);
        Exchange(file, m_duplicationKey);
        Break(file);
    }

    Break(file);
    Section(file, "Review Object Array");
    int16_t count = static_cast<int16_t>(m_objects.GetSize());
    ExchangeBounded(file, count, 0, INT16_MAX, "Number of objects");
    if (!loading) {
        for (int i = 0; i < count; ++i) {
            CLumiraObject* object = m_objects[i];
            Break(file, 2);
            Section(file, object->ObjectType() == CLumiraObject::TypeGraph ? "Graph Object" : "Table Object");
            Exchange(file, object->m_strName);
            Exchange(file, object->m_x);
            Exchange(file, object->m_y);
            Exchange(file, object->m_width);
            Exchange(file, object->m_height);
            int16_t type = object->ObjectType();
            Exchange(file, type);
            object->SerializeText(file, version);
        }
        return;
    }
    // Loading replaces the page's objects, deleting the old ones.
    m_objects.DeleteAll();
    for (int i = 0; i < count; ++i) {
        CString name;
        double x = 0, y = 0, width = 0, height = 0;
        Exchange(file, name);
        Exchange(file, x);
        Exchange(file, y);
        Exchange(file, width);
        Exchange(file, height);
        int16_t type = 0;
        // The kind is bounded to graph or table, so any object that is not a graph is made a
        // table.
        ExchangeBounded(file, type, CLumiraObject::TypeGraph, CLumiraObject::TypeTable, "Object type");
        CLumiraObject* object = nullptr;
        if (type == CLumiraObject::TypeGraph)
            object = new CLumiraGraph(name, x, y, width, height);
        else
            object = new CLumiraTable(name, x, y, width, height);
        m_objects.Add(object);
        object->SerializeText(file, version);
    }
}
