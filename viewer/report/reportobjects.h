// The objects of a report page: the common base (a name, a rectangle in
// fractions of the page, two titles and a data request) and its two kinds,
// the graph and the table, with their defaults, copies and file parts.
#pragma once

#include "classlib.h"
#include "files/reportrecords.h"
#include "report/datarequest.h"

#include <array>
#include <cstdint>

class CLumiraObject : public CObject {
    DECLARE_DYNAMIC(CLumiraObject)
public:
    // The object's kind in the report file.
    enum { TypeGraph = 1, TypeTable = 2 };

    CLumiraObject();
    CLumiraObject(const char* name, double x, double y, double width, double height);
    CLumiraObject(const CLumiraObject&) = delete;
    CLumiraObject& operator=(const CLumiraObject&) = delete;
    ~CLumiraObject() override;

    // Draws the object into the graph kit's selected viewport (the page view
    // selects the object's own); whether data were drawn.
    virtual BOOL Draw() { return FALSE; }
    virtual void SerializeText(CReportFile& file, int16_t version) = 0;
    virtual int16_t ObjectType() const = 0;
    // A copy of the same kind, titles included.
    virtual CLumiraObject* Clone() const = 0;

    CString m_strName;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_width = 0.0;
    double m_height = 0.0;
    TextItem m_title1{NotSet, NotSet};
    TextItem m_title2{NotSet, NotSet};
    DataRequest m_request{}; // zeroed first: InitDataRequest leaves some words as they are

protected:
    // Name, rectangle and the whole request (the value pointer with it: copies
    // are made only while no value blocks are held).
    void CopyBase(const CLumiraObject& other);
};

class CLumiraGraph : public CLumiraObject {
    DECLARE_DYNCREATE(CLumiraGraph)
public:
    CLumiraGraph();
    CLumiraGraph(const char* name, double x, double y, double width, double height);
    CLumiraGraph(const CLumiraGraph& other);

    // Everything but the object titles.
    void CopyFrom(const CLumiraGraph& other);
    // The stored type, or the type the data suggest when automatic (-1).
    int16_t GetGraphType() const;
    void SetGraphType(int16_t type) { m_graphType = type; }
    // The defaults the graph type brings; `flags` (GraphDefaultsKeep) keep
    // parts as they are.
    void ApplyGraphTypeDefaults(int16_t flags);
    void ResetYRanges();

    // Titles, axes, labels, legend and the chart of the loaded values; FALSE
    // when the request held no data (titles and bare axes drawn).
    BOOL Draw() override;
    void SerializeText(CReportFile& file, int16_t version) override;
    int16_t ObjectType() const override { return TypeGraph; }
    CLumiraObject* Clone() const override;

    LegendRecord m_legend{0};
    LabelSet m_xLabels;
    LabelSet m_yLabels;
    LabelSet m_y2Labels;
    AxisRecord m_xAxis;
    AxisRecord m_yAxis;
    AxisRecord m_y2Axis;
    std::array<int16_t, 13> m_seriesColor;
    std::array<int16_t, 13> m_seriesPattern;
    std::array<int16_t, 13> m_seriesSymbol;
    std::array<int16_t, 13> m_seriesAux{};
    std::array<double, 13> m_seriesDistance;
    int16_t m_graphType = -1;
    int16_t m_graphStyle = 0;
    int16_t m_useDistances = 0;
    int16_t m_hasY2Axis = 0;
    double m_viewParam1 = NotSet;
    double m_viewParam2 = NotSet;
    double m_pointSpacing = NotSet;
    double m_barWidth = NotSet;
    double m_logParam1 = NotSet;
    double m_logParam2 = NotSet;
    double m_logParam3 = NotSet;
    double m_radius = NotSet;
    double m_xMax = NotSet;
    double m_xMin = NotSet;
    double m_yMax = NotSet;
    double m_yMin = NotSet;
    double m_y2Max = NotSet;
    double m_y2Min = NotSet;
    double m_originX = 0.0;
    double m_originY = 0.0;
    int16_t m_pointGroups = 1;

private:
    void SetDefaults();
};

struct TableLine {
    int16_t drawn = 1;
    int16_t width = 2;
    int16_t color = 0;

    bool operator==(const TableLine&) const = default;
};

class CLumiraTable : public CLumiraObject {
    DECLARE_DYNCREATE(CLumiraTable)
public:
    // The words that label a grand total, by kind.
    static const char* const TotalWords[5];

    CLumiraTable();
    CLumiraTable(const char* name, double x, double y, double width, double height);
    CLumiraTable(const CLumiraTable& other);

    // Everything, the object titles included.
    void CopyFrom(const CLumiraTable& other);

    // Titles, labels, lines, values and totals; FALSE when the request held
    // no data (titles and the two lines drawn).
    BOOL Draw() override;
    void SerializeText(CReportFile& file, int16_t version) override;
    int16_t ObjectType() const override { return TypeTable; }
    CLumiraObject* Clone() const override;

    int16_t m_transpose = 0;
    int16_t m_showGrandTotal = 0;
    int16_t m_grandTotalKind = 0; // 0 sum, 1 average, 2 minimum, 3 maximum, 4 extreme
    TextItem m_topLeftLabel{0.02, 0.92};
    TableLine m_underColumnTitles;
    TableLine m_rightOfRowTitles;
    TableLine m_line3;
    TableLine m_line4;
    TextLabels m_rowLabels;
    TextLabels m_columnLabels;
    FontRecord m_bodyFont;
    int16_t m_pointGroups = 1;

private:
    void SetDefaults();
};

// How graphs and tables are drawn: by the drawing room, which fills this
// record when the program starts; before, Draw draws nothing (FALSE).
struct ObjectDrawing {
    BOOL (*graph)(CLumiraGraph& graph) = nullptr;
    BOOL (*table)(CLumiraTable& table) = nullptr;
};
ObjectDrawing& TheObjectDrawing();
