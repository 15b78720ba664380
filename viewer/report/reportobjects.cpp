/*
 * Implements the graph and table objects a report page holds: each has a name, a placement and a
 * data request, and the base class owns that request's value block. A graph fills in its colors,
 * patterns, symbols, legend and axes from a graph type, which it either keeps as set or works out
 * from how many series rows are in use and how many points each has. Both objects read and write
 * their settings through the reportio text format, skipping or dropping fields that older file
 * versions held. Drawing goes through hooks kept in one shared ObjectDrawing.
 */
#include "report/reportobjects.h"

#include <algorithm>

// The base is only dynamic, but graphs and tables are dyncreate, so they can be made from their
// run-time class.
IMPLEMENT_DYNAMIC(CLumiraObject, CObject)
IMPLEMENT_DYNCREATE(CLumiraGraph, CLumiraObject)
IMPLEMENT_DYNCREATE(CLumiraTable, CLumiraObject)

namespace {

// Each array is indexed by series row, so reordering an entry changes that row's default look.
constexpr std::array<int16_t, 13> DefaultColors = {9, 12, 10, 1, 7, 2, 13, 4, 11, 3, 14, 5, 6};
// Used in place of DefaultColors only for graph type 3.
constexpr std::array<int16_t, 12> BarChart3DColors = {1, 4, 2, 9, 3, 12, 5, 10, 6, 13, 14, 11};
// Patterns and symbols from these tables apply only to graph type 5; every other type gets 0 for
// each row.
constexpr std::array<int16_t, 13> DefaultPatterns = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2};
constexpr std::array<int16_t, 13> DefaultSymbols = {9, 13, 3, 5, 7, 0, 1, 8, 12, 2, 4, 6, 11};

} // namespace

// An empty name and a zero rectangle, still with an initialized request.
CLumiraObject::CLumiraObject() : CLumiraObject("", 0.0, 0.0, 0.0, 0.0) {}

CLumiraObject::CLumiraObject(const char* name, double x, double y, double width, double height)
    : m_strName(name), m_x(x), m_y(y), m_width(width), m_height(height)
{
    // Initializes the request that the destructor's FreeRequestValues later releases.
    InitDataRequest(m_request);
}

CLumiraObject::~CLumiraObject()
{
    FreeRequestValues(m_request);
}

// Copies what graph and table have in common; their own CopyFrom calls this first.
void CLumiraObject::CopyBase(const CLumiraObject& other)
{
    m_strName = other.m_strName;
    m_x = other.m_x;
    m_y = other.m_y;
    m_width = other.m_width;
    m_height = other.m_height;
    // The own block is released before the overwrite would lose its pointer; when both requests
    // point at the same block it is not freed here.
    if (m_request.values != other.m_request.values)
        FreeRequestValues(m_request);
    m_request = other.m_request;
    // The value block stays with its request: a copy holds none, so that no
    // block is freed twice.
    m_request.values = nullptr;
}

// ---- Graph ----

CLumiraGraph::CLumiraGraph() : CLumiraObject()
{
    SetDefaults();
}

CLumiraGraph::CLumiraGraph(const char* name, double x, double y, double width, double height)
    : CLumiraObject(name, x, y, width, height)
{
    SetDefaults();
}

// SetDefaults runs first, so fields that CopyFrom does not copy, such as the titles, keep their
// default values.
CLumiraGraph::CLumiraGraph(const CLumiraGraph& other) : CLumiraObject()
{
    SetDefaults();
    CopyFrom(other);
}

void CLumiraGraph::SetDefaults()
{
    m_title1 = TextItem(0.5, 0.98);
    m_title2 = TextItem(0.5, 0.94);
    m_yLabels.font.alignment = 260;
    m_y2Labels.font.alignment = 256;
    m_xAxis.kind = 0;
    m_yAxis.kind = 6;
    m_y2Axis.kind = 6;
    m_seriesColor = DefaultColors;
    m_seriesPattern = DefaultPatterns;
    m_seriesSymbol = DefaultSymbols;
    // Distances default to the row index: 0, 1, 2 and so on.
    for (size_t i = 0; i < m_seriesDistance.size(); ++i)
        m_seriesDistance[i] = static_cast<double>(i);
    // Flags 0 keeps nothing, so the legend, origin, axes and series looks are all set for the type
    // inferred from the fresh request.
    ApplyGraphTypeDefaults(0);
}

CLumiraObject* CLumiraGraph::Clone() const
{
    // The graph's CopyFrom skips the titles, so Clone copies them after the copy constructor has
    // set them to their defaults.
    auto* copy = new CLumiraGraph(*this);
    copy->m_title1 = m_title1;
    copy->m_title2 = m_title2;
    return copy;
}

void CLumiraGraph::CopyFrom(const CLumiraGraph& other)
{
    // Copying onto itself is skipped, which also keeps CopyBase from freeing the object's own
    // value block.
    if (this == &other)
        return;
    CopyBase(other);
    m_legend = other.m_legend;
    m_xLabels = other.m_xLabels;
    m_yLabels = other.m_yLabels;
    m_y2Labels = other.m_y2Labels;
    m_xAxis = other.m_xAxis;
    m_yAxis = other.m_yAxis;
    m_y2Axis = other.m_y2Axis;
    m_graphType = other.m_graphType;
    m_graphStyle = other.m_graphStyle;
    m_useDistances = other.m_useDistances;
    m_hasY2Axis = other.m_hasY2Axis;
    m_viewParam1 = other.m_viewParam1;
    m_viewParam2 = other.m_viewParam2;
    m_pointSpacing = other.m_pointSpacing;
    m_barWidth = other.m_barWidth;
    m_logParam1 = other.m_logParam1;
    m_logParam2 = other.m_logParam2;
    m_logParam3 = other.m_logParam3;
    m_radius = other.m_radius;
    m_xMax = other.m_xMax;
    m_xMin = other.m_xMin;
    m_yMax = other.m_yMax;
    m_yMin = other.m_yMin;
    m_y2Max = other.m_y2Max;
    m_y2Min = other.m_y2Min;
    m_originX = other.m_originX;
    m_originY = other.m_originY;
    m_seriesColor = other.m_seriesColor;
    m_seriesPattern = other.m_seriesPattern;
    m_seriesSymbol = other.m_seriesSymbol;
    m_seriesAux = other.m_seriesAux;
    m_seriesDistance = other.m_seriesDistance;
    m_pointGroups = other.m_pointGroups;
}

// A stored type of 0 or more is returned unchanged; a negative one means the type is inferred from
// the request.
int16_t CLumiraGraph::GetGraphType() const
{
    if (m_graphType >= 0)
        return m_graphType;
    // n counts the series rows that have a slot, and highest is the largest of those slots.
    int n = 0;
    int highest = -1;
    for (int row = 0; row < hourlux::DataRows; ++row) {
        int slot = m_request.series[row].slot;
        if (slot >= 0) {
            ++n;
            highest = std::max(highest, slot);
        }
    }
    int points = m_request.pointsPerSeries;
    // Examples: one series with 1 point gives 2; three series with 1 point give 9; any count with
    // 10 points gives 2; 8760 points with slots 0 and 1 give 5, and with slot 0 only give 0. No
    // series with 1 point falls through to 2.
    if (n == 1 && points == 1)
        return 2;
    if (n > 1 && points == 1)
        return 9;
    if (points < 24)
        return 2;
    if (highest == 0)
        return 0;
    return 5;
}

namespace {

// A graph without axes, where its axes take the type's defaults.
void NoAxes(CLumiraGraph& graph, bool axes)
{
    // When the caller keeps its axes, the axis types are left as they are.
    if (axes)
        graph.m_xAxis.axisType = graph.m_yAxis.axisType = graph.m_y2Axis.axisType = 6;
}

// A graph seen in three dimensions along its X axis.
void ThreeDimensionalX(CLumiraGraph& graph, bool axes)
{
    // Sets the view angles even when the axes are kept; angle1 works out to 1.5 × 25 = 37.5.
    graph.m_viewParam1 = 25;
    graph.m_viewParam2 = 30;
    if (axes) {
        graph.m_xAxis.axisType = 1;
        graph.m_xAxis.length = 0.87;
        // Takes the Y axis length, which ApplyGraphTypeDefaults has already set, so this must run
        // after InitAxis.
        graph.m_xAxis.depth = graph.m_yAxis.length;
        graph.m_xAxis.angle2 = 30;
        graph.m_xAxis.angle1 = 1.5 * graph.m_viewParam1;
        graph.m_yAxis.axisType = graph.m_y2Axis.axisType = 6;
    }
}

// The style and view of each graph type.
void ApplyTypeStyle(CLumiraGraph& graph, int16_t type, bool axes)
{
    // Only the fields named in a case change; the other fields keep whatever the earlier steps
    // left.
    switch (type) {
    case 0:
        graph.m_graphStyle = 0;
        break;
    case 1:
        graph.m_graphStyle = 0;
        graph.m_viewParam1 = 75;
        graph.m_viewParam2 = 60;
        break;
    case 2:
        graph.m_graphStyle = 2;
        graph.m_barWidth = 0.2;
        break;
    case 3:
        graph.m_graphStyle = 2;
        graph.m_barWidth = 0.2;
        ThreeDimensionalX(graph, axes);
        break;
    case 4:
        graph.m_graphStyle = 8;
        break;
    case 6:
        graph.m_graphStyle = 65;
        graph.m_logParam1 = 1.0;
        break;
    case 7:
        graph.m_graphStyle = 65;
        graph.m_logParam1 = 1.0;
        graph.m_logParam2 = 0.25;
        graph.m_logParam3 = 1.0;
        break;
    case 9:
        graph.m_graphStyle = 0;
        NoAxes(graph, axes);
        break;
    case 10:
        graph.m_graphStyle = 0;
        graph.m_viewParam1 = 75;
        graph.m_viewParam2 = 45;
        NoAxes(graph, axes);
        break;
    case 11:
        graph.m_graphStyle = 1;
        graph.m_radius = 0.4;
        break;
    case 12:
        graph.m_graphStyle = 0;
        graph.m_useDistances = 1;
        break;
    case 14:
        graph.m_graphStyle = 0;
        ThreeDimensionalX(graph, axes);
        break;
    // Also taken by any type number without a case of its own.
    default: // 5, 8, 13
        graph.m_graphStyle = 97;
        break;
    }
}

} // namespace

// Each Keep flag set in flags protects that group of settings from being reset.
void CLumiraGraph::ApplyGraphTypeDefaults(int16_t flags)
{
    const int16_t type = GetGraphType();
    if (!(flags & KeepLegend)) {
        // The legend is set up before the origin, since the origin is worked out from the legend's
        // height.
        InitLegend(m_legend, type, m_request.seriesRowsInUse, 0, flags);
        if (!(flags & KeepPositions)) {
            // Types 9 and 10 are centered above the legend; with a legend height of 0.1 the origin
            // is (0.5, 0.55) and the radius is 0.4.
            if (type == 9 || type == 10) {
                m_originX = 0.5;
                m_originY = 0.5 + m_legend.height / 2;
                m_radius = 0.45 - m_legend.height / 2;
            } else {
                m_originX = 0.06;
                // Other types start 0.06 above the legend's top; a legend at 0.02 with height 0.1
                // gives an origin Y of 0.18.
                m_originY = m_legend.y + m_legend.height + 0.06;
            }
        }
    }
    // Without KeepAxes the axes are reinitialized, and the type's style may then change their
    // types.
    const bool axes = !(flags & KeepAxes);
    if (axes) {
        InitAxis(0, flags, m_xAxis);
        InitAxis(6, flags, m_yAxis);
        InitAxis(6, flags, m_y2Axis);
        if (!(flags & KeepPositions)) {
            m_xAxis.length = 0.9;
            // Ends the Y axis at 0.9 of the page: with an origin Y of 0.18 the length is 0.72.
            m_yAxis.length = 0.9 - m_originY;
            m_xAxis.tick = 0.012;
            m_yAxis.tick = 0.009;
        }
    }
    // Runs after the axes have been set up, so the type's own axis settings are not overwritten by
    // InitAxis.
    ApplyTypeStyle(*this, type, axes);
    for (int row = 0; row < hourlux::DataRows; ++row) {
        if (!(flags & KeepColors))
            m_seriesColor[row] = type == 3 ? BarChart3DColors[row] : DefaultColors[row];
        if (!(flags & KeepPatterns))
            m_seriesPattern[row] = type == 5 ? DefaultPatterns[row] : 0;
        if (!(flags & KeepSymbols))
            m_seriesSymbol[row] = type == 5 ? DefaultSymbols[row] : 0;
    }
    // Reset whatever the flags are.
    m_pointGroups = 1;
}

void CLumiraGraph::ResetYRanges()
{
    m_yMax = m_yMin = m_y2Max = m_y2Min = NotSet;
}

// ---- Table ----

const char* const CLumiraTable::TotalWords[5] = {"Total", "Average", "Minimum", "Maximum", "Extreme"};

// Tables take no graph type, so their defaults are only the titles, the label alignment and the
// filters.
CLumiraTable::CLumiraTable() : CLumiraObject()
{
    SetDefaults();
}

CLumiraTable::CLumiraTable(const char* name, double x, double y, double width, double height)
    : CLumiraObject(name, x, y, width, height)
{
    SetDefaults();
}

// Unlike the graph, the table's CopyFrom copies the titles, so the copy constructor alone gives a
// full copy.
CLumiraTable::CLumiraTable(const CLumiraTable& other) : CLumiraObject()
{
    SetDefaults();
    CopyFrom(other);
}

void CLumiraTable::SetDefaults()
{
    m_title1 = TextItem(0.5, 0.98);
    m_title2 = TextItem(0.5, 0.96);
    m_topLeftLabel.font.alignment = 16;
    // One hourly filter is in use, and each filter's range end month and day start at 0.
    m_request.hourlyFiltersInUse = 1;
    for (HourlyFilter& filter : m_request.filters) {
        filter.rangeEndMonth = 0;
        filter.rangeEndDay = 0;
    }
}

CLumiraObject* CLumiraTable::Clone() const
{
    return new CLumiraTable(*this);
}

void CLumiraTable::CopyFrom(const CLumiraTable& other)
{
    if (this == &other)
        return;
    // CopyBase hands over the request without its value block.
    CopyBase(other);
    m_transpose = other.m_transpose;
    m_showGrandTotal = other.m_showGrandTotal;
    m_grandTotalKind = other.m_grandTotalKind;
    m_title1 = other.m_title1;
    m_title2 = other.m_title2;
    m_topLeftLabel = other.m_topLeftLabel;
    m_underColumnTitles = other.m_underColumnTitles;
    m_rightOfRowTitles = other.m_rightOfRowTitles;
    m_line3 = other.m_line3;
    m_line4 = other.m_line4;
    m_rowLabels = other.m_rowLabels;
    m_columnLabels = other.m_columnLabels;
    m_bodyFont = other.m_bodyFont;
    m_pointGroups = other.m_pointGroups;
}

// ---- The objects' parts of the report file ----

using namespace reportio;

namespace {

// Before version 2: a count and its integers, of which the first 13 are kept.
void ReadOldShorts(CReportFile& file, int16_t* values)
{
    // Every stored value is read, even past 13, so the file position ends after the whole list.
    int16_t count = 0;
    ExchangeBounded(file, count, 0, INT16_MAX, "Number of values");
    for (int i = 0; i < count; ++i) {
        int16_t value = 0;
        Exchange(file, value);
        // With null values the list is read and discarded.
        if (values && i < 13)
            values[i] = value;
    }
}

void ReadOldDoubles(CReportFile& file, double* values)
{
    int16_t count = 0;
    ExchangeBounded(file, count, 0, INT16_MAX, "Number of values");
    for (int i = 0; i < count; ++i) {
        double value = 0;
        Exchange(file, value);
        // There is no discarding form here, so values must hold 13 doubles.
        if (i < 13)
            values[i] = value;
    }
}

bool IsStoredGraphType(int type)
{
    // Types 8 and 13 are never written, and values outside -1 to 14 are not accepted on loading.
    return type >= -1 && type <= 14 && type != 8 && type != 13;
}

} // namespace

void CLumiraGraph::SerializeText(CReportFile& file, int16_t version)
{
    // A graph's data request comes first in its part of the file; a table's comes last.
    SerializeDataRequest(m_request, file, version);
    if (version >= 2) {
        Break(file);
        Label(file, "Color Data");
        // Each series array is exchanged as exactly 13 entries.
        ExchangeShorts(file, m_seriesColor.data(), 13);
        Break(file);
        Label(file, "Pattern Data");
        ExchangeShorts(file, m_seriesPattern.data(), 13);
        Break(file);
        Label(file, "Symbol Data");
        ExchangeShorts(file, m_seriesSymbol.data(), 13);
        Break(file);
        Label(file, "Aux Data");
        ExchangeShorts(file, m_seriesAux.data(), 13);
        Break(file);
        Label(file, "Distance Data");
        ExchangeDoubles(file, m_seriesDistance.data(), 13);
    } else if (IsLoading(file)) {
        ReadOldShorts(file, m_seriesColor.data());
        ReadOldShorts(file, m_seriesPattern.data());
        ReadOldShorts(file, m_seriesSymbol.data());
        ReadOldShorts(file, nullptr);
        ReadOldShorts(file, m_seriesAux.data());
        ReadOldDoubles(file, m_seriesDistance.data());
    }
    Break(file);
    Label(file, "Title1");
    SerializeTextItem(file, version, m_title1);
    Break(file);
    Label(file, "Title2");
    SerializeTextItem(file, version, m_title2);
    Break(file);
    SerializeLegend(file, version, m_legend);
    Break(file);
    Label(file, "X Labels");
    SerializeLabelSet(file, version, m_xLabels);
    Break(file);
    Label(file, "Y Labels");
    SerializeLabelSet(file, version, m_yLabels);
    Break(file);
    Label(file, "Y2 Labels");
    SerializeLabelSet(file, version, m_y2Labels);
    const char* axisLabels[] = {"Axis 1", "Axis 2", "Axis 3"};
    AxisRecord* axes[] = {&m_xAxis, &m_yAxis, &m_y2Axis};
    for (int i = 0; i < 3; ++i) {
        Break(file, 2);
        Label(file, axisLabels[i]);
        SerializeAxis(file, version, *axes[i]);
    }

    Break(file, 2);
    Label(file, "Graph Data");
    // Types 8 and 13 are saved as -1, so on loading the type is inferred again.
    int16_t type = m_graphType == 8 || m_graphType == 13 ? int16_t(-1) : m_graphType;
    Exchange(file, type);
    // A value that is not a stored type leaves m_graphType as it was before loading.
    if (IsLoading(file) && IsStoredGraphType(type))
        m_graphType = type;
    Exchange(file, m_graphStyle);
    Exchange(file, m_useDistances);
    Exchange(file, m_hasY2Axis);
    // Files before version 5 hold reals that are no longer kept, and files before version 4 hold
    // one before each origin value; these are skipped in place so the later fields line up.
    const bool old5 = version < 5, old4 = version < 4;
    if (old5)
        SkipReal(file);
    Exchange(file, m_viewParam1);
    Exchange(file, m_viewParam2);
    if (old5)
        SkipReal(file);
    for (double* field : {&m_barWidth, &m_logParam1, &m_logParam2, &m_logParam3, &m_radius})
        Exchange(file, *field);
    if (old5)
        SkipReal(file), SkipReal(file);
    for (double* field : {&m_xMax, &m_xMin, &m_yMax, &m_yMin, &m_y2Max, &m_y2Min})
        Exchange(file, *field);
    if (old4)
        SkipReal(file);
    Exchange(file, m_originX);
    if (old4)
        SkipReal(file);
    Exchange(file, m_originY);
    if (old5)
        SkipReal(file);
    // Files before version 11 leave m_pointGroups as it was.
    if (version >= 11)
        Exchange(file, m_pointGroups);
}

namespace {

void SerializeTableLine(CReportFile& file, int16_t version, TableLine& line)
{
    Exchange(file, line.drawn);
    // Four reals between drawn and width exist only in files before version 7.
    if (version < 7)
        for (int i = 0; i < 4; ++i)
            SkipReal(file);
    Exchange(file, line.width);
    Exchange(file, line.color);
}

// Before version 7: a text labels record, then four times an integer, four
// reals, a font and four integers, all dropped.
void SkipOldTableStyles(CReportFile& file, int16_t version)
{
    // The labels are read into a local so that they are consumed and then dropped.
    TextLabels labels;
    SerializeTextLabels(file, version, labels);
    for (int block = 0; block < 4; ++block) {
        SkipInteger(file);
        for (int i = 0; i < 4; ++i)
            SkipReal(file);
        FontRecord font;
        SerializeFont(file, version, font);
        for (int i = 0; i < 4; ++i)
            SkipInteger(file);
    }
}

// Values a table cannot show beyond its twelve columns of totals.
constexpr int16_t MaxTablePointGroups = 12;

} // namespace

void CLumiraTable::SerializeText(CReportFile& file, int16_t version)
{
    // Files from version 8 on hold the misc block between the two breaks.
    Break(file);
    if (version >= 8) {
        Break(file);
        Label(file, "Misc Table Data");
        Exchange(file, m_transpose);
        Exchange(file, m_showGrandTotal);
        Exchange(file, m_grandTotalKind);
        if (version >= 11) {
            Exchange(file, m_pointGroups);
            // A loaded point-groups value above 12 is cut to 12; values at or below it are kept as
            // they are.
            if (IsLoading(file) && m_pointGroups > MaxTablePointGroups)
                m_pointGroups = MaxTablePointGroups;
        }
        Break(file);
    }
    Break(file);
    Label(file, "Title 1");
    SerializeTextItem(file, version, m_title1);
    Break(file);
    Label(file, "Title 2");
    SerializeTextItem(file, version, m_title2);
    Break(file);
    Label(file, "Top Left label");
    SerializeTextItem(file, version, m_topLeftLabel);
    // Files before version 7 held three more text items after the top-left label, which are read
    // and dropped.
    if (version < 7 && IsLoading(file))
        for (int i = 0; i < 3; ++i) {
            TextItem dropped;
            SerializeTextItem(file, version, dropped);
        }
    const char* lineLabels[] = {"Line 1", "Line 2", "Line 3", "Line 4"};
    TableLine* lines[] = {&m_underColumnTitles, &m_rightOfRowTitles, &m_line3, &m_line4};
    for (int i = 0; i < 4; ++i) {
        Break(file, i == 0 ? 2 : 1);
        Label(file, lineLabels[i]);
        SerializeTableLine(file, version, *lines[i]);
    }
    Break(file, 2);
    Label(file, "Row Labels");
    SerializeTextLabels(file, version, m_rowLabels);
    Break(file);
    Label(file, "Column Labels");
    SerializeTextLabels(file, version, m_columnLabels);
    if (version >= 7) {
        Break(file, 2);
        Label(file, "Body Font");
        SerializeFont(file, version, m_bodyFont);
    } else if (IsLoading(file)) {
        // Old files replace the body font with a styles block, and only reading consumes it.
        SkipOldTableStyles(file, version);
    }
    SerializeDataRequest(m_request, file, version);
    // A trailing integer from version-7-earlier files is skipped after the request.
    if (version < 7)
        SkipInteger(file);
}

ObjectDrawing& TheObjectDrawing()
{
    // A single instance is created on first use and shared by all graphs and tables.
    static ObjectDrawing drawing;
    return drawing;
}

BOOL CLumiraGraph::Draw()
{
    // Draw returns FALSE while the hook for its kind of object is null.
    auto draw = TheObjectDrawing().graph;
    return draw ? draw(*this) : FALSE;
}

BOOL CLumiraTable::Draw()
{
    auto draw = TheObjectDrawing().table;
    return draw ? draw(*this) : FALSE;
}
