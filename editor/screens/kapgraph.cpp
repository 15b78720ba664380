/*
 * Draws two kinds of graph into a window through the graph kit's numbered entries: a
 * construction's hourly heat transfer with its running total, and a glass type's optical
 * properties across ten angles. CKAPGraph::Create opens a kit graph on its window and keeps its
 * handle. Each paint resolves the commands and keywords it needs (cached for the run in the static
 * GraphKeywords that Keywords returns), reads the model's data, turns it into GraphValues and
 * hands them with a GraphLayout to DrawGraph. Every kit call goes through Call, which returns a
 * given failure value when the kit lacks the entry and, while SetGraphKitCallLog has set a log,
 * records the entry number with its numeric and text arguments. OnDestroy closes the kit page
 * before the window goes.
 */
#include "screens/kapgraph.h"

#include "base/drawing.h"
#include "screens/kapcontrolbase.h"

#include "graphkit/graphkit.h"
#include "keyvant/keyvant.h"
#include "kitentry.h"
#include "panorix/pxcontrol.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

using namespace graphkit::entry;

namespace {

// --- The kit's entries, each call logged while a log is set ------------------

std::vector<GraphKitCall>* g_callLog = nullptr;

// Records one argument of a logged call: arithmetic values as doubles, text pointers as strings
// with null kept as an empty string; any other pointer type is left out.
template <class Argument> void Note(GraphKitCall& call, Argument argument)
{
    if constexpr (std::is_arithmetic_v<Argument>)
        call.numbers.push_back(static_cast<double>(argument));
    else if constexpr (std::is_same_v<Argument, const char*>)
        call.texts.emplace_back(argument ? argument : "");
    // Windows and result buffers are no arguments of the drawing.
}

// Calls the entry when the kit has it; `failure` otherwise.
template <class Procedure, class Result, class... Args> Result Call(WORD number, Result failure, Args... args)
{
    // Logging happens before the entry is looked up, so a call the kit cannot answer is still
    // recorded.
    if (g_callLog) {
        GraphKitCall& call = g_callLog->emplace_back();
        call.entry = number;
        (Note(call, args), ...);
    }
    // When the entry is absent, `failure` is returned without calling anything. Every caller
    // passes -1 or DoubleResult{} there, so that first value after the entry number is never a kit
    // argument.
    auto procedure = KitEntry<Procedure>(graphkit::ModuleName, number);
    return procedure ? procedure(args...) : failure;
}

// Adds the elements of an array argument to the call just logged.
template <class T> void NoteElements(const T* items, int count)
{
    // Attaches to the last logged call, so it must run right after the Call whose array it
    // describes; with an empty log nothing is added.
    if (g_callLog && !g_callLog->empty())
        for (int k = 0; k < count; ++k)
            g_callLog->back().numbers.push_back(static_cast<double>(items[k]));
}

double WindowSize(WORD number, HWND window)
{
    // Stays 0 when the kit lacks the entry, since the call is then never made.
    double size = 0;
    Call<WindowSizeProc>(number, DoubleResult{}, window, &size);
    return size;
}

double ViewportSize(WORD number)
{
    double size = 0;
    Call<ViewportSizeProc>(number, DoubleResult{}, &size);
    return size;
}

using int16 = std::int16_t;

// --- The graphs ----------------------------------------------------------------

constexpr int Hours = 20;
constexpr int Angles = 10;
constexpr int GlassLayersMax = 5;
constexpr int16 PlotCode = 97;
// The kit's label font (kind, alignment, colour), horizontal and vertical.
constexpr int16 LabelKind = 3;
constexpr int16 BelowAlignment = 2;
constexpr int16 RightAlignment = 12;

// Where a graph's parts stand, in fractions of the page's width W and
// height H, and its series' codes and names.
struct GraphLayout {
    // Position and size of the legend box, as fractions of W and H; legendRows is the number of
    // rows its names are spread over.
    double legendX, legendY, legendWidth, legendHeight;
    int16 legendRows;
    // Parallel lists, one entry per series: DrawGraph passes names.size() as the legend count and
    // reads data.series entries of colours and styles, so neither list may be shorter than the
    // series.
    std::vector<int16> colours, styles;
    std::vector<const char*> names;
    double left, right, bottom, top; // the plot area
    int16 horizontalDivisions;
    double horizontalLabelsX; // the first horizontal label
    // The value added from one horizontal label to the next: 1 hour for the construction graph, 10
    // degrees for the glass graph.
    double horizontalStep;
    int16 horizontalCount;
    double valueLabelsX;
    // Decimal places of the value-axis labels.
    int16 decimals;
    ValueAxis values;
};

// The commands and keywords the graphs read, found once for the run.
struct GraphKeywords {
    // Index of the CONSTRUCTION command; glass is that of GLASS-TYPE-CODE, and the remaining
    // fields are keyword indexes within GLASS-TYPE-CODE.
    int16 construction = 0;
    int16 glass = 0;
    int16 layers = 0;
    int16 solar = 0, visible = 0;
    std::array<int16, GlassLayersMax> absorptance{};
    int16 elements = 0; // the fewest elements of the optical keywords
    bool found = false;

    bool Resolve()
    {
        // A failed lookup leaves found false, so the next paint tries again.
        if (found)
            return true;
        VynInfo info;
        info.commandName = "CONSTRUCTION";
        if (!GETVYNINFO(&info, 0) || info.command <= 0)
            return false;
        int16 constructionFound = info.command;
        // Returns the keyword's command, or 0 when the lookup fails, leaving `index` and
        // `elementsOut` untouched in that case.
        auto keyword = [](const char* name, int16& index, int16* elementsOut) {
            VynInfo info;
            info.commandName = "GLASS-TYPE-CODE";
            info.keywordName = name;
            if (!GETVYNINFO(&info, 0) || info.command <= 0 || info.keyword <= 0)
                return int16{0};
            index = info.keyword;
            if (elementsOut)
                *elementsOut = std::min(*elementsOut, info.elements);
            return info.command;
        };
        int16 fewest = INT16_MAX;
        // NLAYER alone is required; a missing TSOL, TVIS or ABS-n keyword leaves its index 0,
        // which ReadGlassValues later refuses.
        int16 glassFound = keyword("NLAYER", layers, nullptr);
        if (glassFound <= 0)
            return false;
        keyword("TSOL", solar, &fewest);
        keyword("TVIS", visible, &fewest);
        const char* absorptanceNames[GlassLayersMax] = {"ABS-1", "ABS-2", "ABS-3", "ABS-4", "ABS-5"};
        for (int k = 0; k < GlassLayersMax; ++k)
            keyword(absorptanceNames[k], absorptance[static_cast<size_t>(k)], &fewest);
        construction = constructionFound;
        glass = glassFound;
        // With none of the optical keywords found, elements is 0, which makes ReadGlass return
        // before reading anything.
        elements = fewest == INT16_MAX ? int16{0} : fewest;
        found = true;
        return true;
    }
};

GraphKeywords& Keywords()
{
    static GraphKeywords keywords;
    return keywords;
}

std::optional<ConstructionResponse> ReadConstructionResponse(const GraphKeywords& keywords)
{
    // Without an active construction (reference 0 or below) no graph is drawn.
    LONG active = GETACTIVEVYNREFERENCE(keywords.construction);
    if (active <= 0)
        return std::nullopt;
    const auto* block =
        static_cast<const std::byte*>(VYNGETAAPTRVIANSAVE(keywords.construction, 0, active, 0));
    if (!block)
        return std::nullopt;
    ConstructionResponse response;
    // The block holds the count at byte 4, the ratio at byte 8 and the float values from byte 12;
    // memcpy avoids alignment assumptions.
    std::memcpy(&response.count, block + 4, sizeof response.count);
    std::memcpy(&response.ratio, block + 8, sizeof response.ratio);
    // Only the values the graph shows are read.
    int shown = std::clamp<int32_t>(response.count, 0, Hours);
    response.values.resize(static_cast<size_t>(shown));
    if (shown > 0)
        std::memcpy(response.values.data(), block + 12, sizeof(float) * static_cast<size_t>(shown));
    return response;
}

// Every element of the active glass type's keyword; nothing when it cannot
// be read.
std::optional<std::vector<float>> ReadGlassValues(int16 command, int16 keyword, int16 elements)
{
    if (keyword <= 0)
        return std::nullopt;
    // At least one element is allocated, so a count of 0 still gives the retrieval a buffer.
    std::vector<float> values(static_cast<size_t>(std::max<int16>(elements, 1)));
    if (!VYNRETRIEVEDATA(command, keyword, values.data(), -1, -1, -1, 0, -1, -1, -1, -1, 0, 2))
        return std::nullopt;
    return values;
}

std::optional<GlassReadings> ReadGlass(const GraphKeywords& keywords)
{
    GlassReadings readings;
    readings.elements = keywords.elements;
    // Too few elements for ten angles returns readings holding only the count, not nullopt;
    // GlassOpticalProperties then refuses them.
    if (readings.elements < Angles)
        return readings;
    float layers = 0;
    if (!VYNRETRIEVEDATA(keywords.glass, keywords.layers, &layers, -1, 0, -1, 0, -1, -1, -1, -1, 0, 2))
        return std::nullopt;
    readings.layers = layers;
    auto solar = ReadGlassValues(keywords.glass, keywords.solar, keywords.elements);
    auto visible = ReadGlassValues(keywords.glass, keywords.visible, keywords.elements);
    if (!solar || !visible)
        return std::nullopt;
    readings.solarTransmittance = *solar;
    readings.visibleTransmittance = *visible;
    // The panes, rounded as a person counts them; none for a value that is
    // no count.
    const float panes = std::isfinite(layers) ? std::clamp(layers + 0.4f, 0.0f, float(GlassLayersMax)) : 0.0f;
    const int count = static_cast<int>(panes);
    // Any pane whose absorptance cannot be read fails the whole graph.
    for (int k = 0; k < count; ++k) {
        auto absorptance =
            ReadGlassValues(keywords.glass, keywords.absorptance[static_cast<size_t>(k)], keywords.elements);
        if (!absorptance)
            return std::nullopt;
        readings.absorptance.push_back(*absorptance);
    }
    return readings;
}

GraphLayout ConstructionLayout(const GraphValues& data)
{
    // The value axis is scaled to the last value, the cumulative total at the final hour, which is
    // the largest since transfers are taken as magnitudes.
    GraphLayout layout{.legendX = 0.008,
                       .legendY = 0.03,
                       .legendWidth = 0.984,
                       .legendHeight = 0.13,
                       .legendRows = 1,
                       .colours = {0, 12},
                       .styles = {0, 2},
                       .names = {"Heat Transfer at Hour X", "Cumulative Heat Transfer"},
                       .left = 0.09,
                       .right = 0.95,
                       .bottom = 0.25,
                       .top = 0.9,
                       .horizontalDivisions = Hours,
                       // Hour 0 stands at the axis's origin, and each hour
                       // under its own tick.
                       .horizontalLabelsX = 0.09,
                       .horizontalStep = 1.0,
                       .horizontalCount = Hours + 1,
                       .valueLabelsX = 0.075,
                       .decimals = 2,
                       .values = ConstructionValueAxis(data.values.back())};
    return layout;
}

GraphLayout GlassLayout()
{
    // A fixed 0 to 1 value axis in five steps of 0.2, as every plotted value is a fraction.
    return {
        .legendX = 0.01,
        .legendY = 0.015,
        .legendWidth = 0.98,
        .legendHeight = 0.195,
        .legendRows = 2,
        .colours = {0, 12, 9, 10},
        .styles = {2, 1, 0, 3},
        .names = {"Solar Transmittance", "Solar Reflectance", "Solar Absorptance", "Visible Transmittance"},
        .left = 0.08,
        .right = 0.95,
        .bottom = 0.3,
        .top = 0.92,
        .horizontalDivisions = Angles - 1,
        // The angles are labelled from the axis's origin.
        .horizontalLabelsX = 0.08,
        .horizontalStep = 10.0,
        .horizontalCount = Angles,
        .valueLabelsX = 0.065,
        .decimals = 1,
        .values = {.minimum = 0.0, .maximum = 1.0, .step = 0.2, .divisions = 5}};
}

// The graph's calls on the kit: the legend, the axes with their labels,
// then the data and its lines.
void DrawGraph(int16 handle, const GraphLayout& layout, const GraphValues& data)
{
    // The viewport is selected first so that the sizes read next are those of this graph's page.
    Call<SelectViewportProc>(SelectViewport, int16{-1}, handle, int16{0});
    const double W = ViewportSize(ViewportWidth);
    const double H = ViewportSize(ViewportHeight);
    Call<BeginDrawingProc>(BeginDrawing, int16{-1});
    Call<ClearViewportProc>(ClearViewport, int16{-1}, int16{1});
    Call<FontProc>(Font, int16{-1}, int16{2}, int16{0}, int16{75}, int16{0});

    const auto count = static_cast<int16>(layout.names.size());
    Call<LegendProc>(Legend, int16{-1}, layout.legendX * W, layout.legendY * H, layout.legendWidth * W,
                     layout.legendHeight * H, count, layout.legendRows, int16{8}, LabelKind, int16{0},
                     int16{0}, layout.colours.data(), layout.styles.data(), layout.names.data());
    // The array arguments are logged after the Legend call so they attach to its record.
    NoteElements(layout.colours.data(), count);
    NoteElements(layout.styles.data(), count);
    if (g_callLog)
        for (const char* name : layout.names)
            g_callLog->back().texts.emplace_back(name);

    const double x0 = layout.left * W, y0 = layout.bottom * H;
    const double width = (layout.right - layout.left) * W, height = (layout.top - layout.bottom) * H;
    // One division per tick: 20 divisions give 21 hour labels at 0 to 20, while the glass graph's
    // 9 divisions give 10 angle labels at 0 to 90.
    const double spacing = width / layout.horizontalDivisions;
    const ValueAxis& axis = layout.values;
    Call<AxisProc>(Axis, int16{-1}, x0, y0, width, 0.034 * H, layout.horizontalDivisions, int16{0}, int16{2},
                   0);
    Call<AxisProc>(Axis, int16{-1}, x0, y0, height, 0.011 * W, axis.divisions, int16{0}, int16{6}, 0);
    Call<NumberLabelsProc>(NumbersAlongX, int16{-1}, layout.horizontalLabelsX * W, y0 - 0.09 * H, spacing,
                           0.0, 0.0, 0.0, layout.horizontalStep, int16{0}, layout.horizontalCount, LabelKind,
                           BelowAlignment, int16{0});
    // One label more than divisions, so both ends of the value axis are labelled.
    Call<NumberLabelsProc>(NumbersAlongY, int16{-1}, layout.valueLabelsX * W, y0 - 0.015 * H,
                           height / axis.divisions, 0.0, 0.0, 0.0, axis.step, layout.decimals,
                           static_cast<int16>(axis.divisions + 1), LabelKind, RightAlignment, int16{0});

    const double range = axis.maximum - axis.minimum;
    Call<DataSizeProc>(DataSize, int16{-1}, data.points, data.series);
    // A zero range would divide by zero, so the scale falls back to 1.
    Call<ValueScaleProc>(ValueScale, int16{-1}, range > 0 ? height / range : 1.0);
    Call<WordsProc>(Colours, int16{-1}, data.series, layout.colours.data());
    NoteElements(layout.colours.data(), data.series);
    Call<WordsProc>(Patterns, int16{-1}, data.series, layout.styles.data());
    NoteElements(layout.styles.data(), data.series);
    Call<ValuesProc>(Values, int16{-1}, data.points, data.series, data.values.data());
    NoteElements(data.values.data(), static_cast<int>(data.values.size()));
    Call<LinesProc>(Lines, int16{-1}, x0, y0, spacing, PlotCode, int16{0});
}

bool IsReserved(float value)
{
    return ISVYNRESERVEDVALUE(value) != 0;
}

} // namespace

GraphValues ConstructionHeatTransfer(const ConstructionResponse& response)
{
    // Point 0 is zeros for hour 0, and the response value k becomes point k + 1, giving 21 points
    // of two series.
    GraphValues data{Hours + 1, 2, {0.0, 0.0}};
    double transfer = 0, cumulative = 0;
    for (int k = 0; k < Hours; ++k) {
        // Beyond the given values each hour's transfer is the previous one times the ratio: values
        // -3 and 2 with ratio 0.5 give transfers 3, 2, 1, 0.5 and totals 3, 5, 6, 6.5. With no
        // values at all every transfer stays 0.
        if (k < response.count && static_cast<size_t>(k) < response.values.size())
            transfer = std::fabs(response.values[static_cast<size_t>(k)]);
        else
            transfer *= response.ratio;
        cumulative += transfer;
        data.values.push_back(transfer);
        data.values.push_back(cumulative);
    }
    return data;
}

ValueAxis ConstructionValueAxis(double lastCumulative)
{
    ValueAxis axis{0.0, lastCumulative, 0.0, 0};
    NiceAxisRange(axis.maximum, axis.minimum, axis.step);
    // Rounds the step count: were the range 0 to 14 by 2, this gives 7.5 and so 7 divisions.
    const double steps = axis.step != 0 ? (axis.maximum - axis.minimum) / axis.step + 0.5 : 0.0;
    int divisions = std::isfinite(steps) ? static_cast<int>(std::clamp(steps, 0.0, 1000.0)) : 0;
    // More than five divisions halves them by doubling the step and raising the maximum to match:
    // 7 divisions by 2 become 4 by 4, with the maximum at 16.
    if (divisions > 5) {
        divisions = (divisions + 1) / 2;
        axis.step *= 2;
        axis.maximum = divisions * axis.step + axis.minimum;
    }
    // The value labels are spaced by the divisions: a range the rounding
    // left without a step still has one.
    axis.divisions = static_cast<int16>(std::max(divisions, 1));
    return axis;
}

std::optional<GraphValues> GlassOpticalProperties(const GlassReadings& readings)
{
    auto enough = [](const std::vector<float>& values) { return values.size() >= Angles; };
    // Each series, including every pane's absorptance, must hold all ten angles.
    if (readings.elements < Angles || !enough(readings.solarTransmittance) ||
        !enough(readings.visibleTransmittance) ||
        !std::all_of(readings.absorptance.begin(), readings.absorptance.end(), enough))
        return std::nullopt;
    GraphValues data{Angles, 4, {}};
    for (size_t angle = 0; angle < Angles; ++angle) {
        float solar = readings.solarTransmittance[angle];
        float visible = readings.visibleTransmittance[angle];
        double absorbed = 0;
        bool absorbedKnown = true;
        for (const std::vector<float>& layer : readings.absorptance) {
            // The absorbed total counts as known only when every pane's value at this angle is
            // given.
            absorbedKnown = absorbedKnown && !IsReserved(layer[angle]);
            absorbed += layer[angle];
        }
        // A value not given yet is no point of the graph, nor is what is
        // computed from it.
        auto shown = [](bool given, double value) { return given ? value : graphkit::MissingValue; };
        data.values.push_back(shown(!IsReserved(solar), solar));
        // Reflectance is what is neither transmitted nor absorbed: solar 0.6 with panes absorbing
        // 0.1 and 0.05 gives 0.25. With no panes the absorbed total is 0 and known.
        data.values.push_back(shown(absorbedKnown && !IsReserved(solar), 1.0 - solar - absorbed));
        data.values.push_back(shown(absorbedKnown, absorbed));
        data.values.push_back(shown(!IsReserved(visible), visible));
    }
    return data;
}

void SetGraphKitCallLog(std::vector<GraphKitCall>* log)
{
    g_callLog = log;
}

IMPLEMENT_DYNAMIC(CKAPGraph, CWnd)

BEGIN_MESSAGE_MAP(CKAPGraph, CWnd)
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CKAPGraph::Create(CWnd* parent, const CPXControl& item, int16_t autoDelete)
{
    // PlacedRect receives the record's rectangle together with its two graph values.
    CRect rect(item.m_nX, item.m_nY, item.m_nX + item.m_nWidth, item.m_nY + item.m_nHeight);
    CRect placed = PlacedRect(rect, item.m_nGraphValue1, item.m_nGraphValue2);
    if (!CWnd::Create(nullptr, item.m_strText1, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, placed, parent,
                      static_cast<UINT>(item.m_nID)))
        return FALSE;
    m_nItemHelpId = item.m_nID2;
    m_nTopicHelpId = item.m_nID3;
    m_lCommand = item.m_nCommand;
    // With a keyword set, the kind comes from the command's keyword index; otherwise the record's
    // keyword is used as the kind directly.
    m_lGraphKind = item.m_bKeywordSet ? GETCOMMANDTYPEOFFSETKEYWORDINDEX(item.m_nCommand, item.m_nKeyword, -1)
                                      : item.m_nKeyword;
    m_lElement = item.m_nElement;
    m_bAutoDelete = autoDelete;
    HWND window = GetSafeHwnd();
    const double width = WindowSize(WindowWidth, window);
    const double height = WindowSize(WindowHeight, window);
    int16 status = 0;
    // When the kit lacks the entry the handle is -1, which OnPaint and OnDestroy both skip;
    // creation still succeeds.
    m_nGraphHandle = Call<OpenWindowGraphProc>(OpenWindowGraph, int16{-1}, window, 0.0, 0.0, width, height,
                                               1000.0, int16{0}, int16{5}, &status);
    return TRUE;
}

void CKAPGraph::OnPaint()
{
    {
        // The kit draws into the window itself, once it is validated.
        CPaintDC dc(this);
    }
    GraphKeywords& keywords = Keywords();
    // A handle below 0 means no kit graph was opened.
    if (m_nGraphHandle < 0 || !keywords.Resolve())
        return;
    if (m_lGraphKind == ConstructionGraphKind) {
        // Nothing is drawn without a readable response; the kit's page keeps what it last showed.
        if (auto response = ReadConstructionResponse(keywords)) {
            GraphValues data = ConstructionHeatTransfer(*response);
            DrawGraph(m_nGraphHandle, ConstructionLayout(data), data);
        }
    } else if (m_lGraphKind == GlassGraphKind) {
        auto readings = ReadGlass(keywords);
        auto data = readings ? GlassOpticalProperties(*readings) : std::nullopt;
        if (data)
            DrawGraph(m_nGraphHandle, GlassLayout(), *data);
    }
}

void CKAPGraph::OnDestroy()
{
    // Set to -1 afterwards so a later call does not close the page twice.
    if (m_nGraphHandle != -1)
        Call<ClosePageProc>(ClosePage, int16{-1}, m_nGraphHandle);
    m_nGraphHandle = -1;
    CWnd::OnDestroy();
}

void CKAPGraph::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    // Deleting last, after the base class is done, so no member is touched after the object is
    // gone.
    if (m_bAutoDelete)
        delete this;
}

CWnd* CreateGraphControl(CWnd* parent, const CPXControl& record, const RecordPlacement&)
{
    // The graph is created with autoDelete 1, so once made it deletes itself after its window is
    // destroyed; nothing is thrown when memory runs out, and null is returned.
    auto* graph = new (std::nothrow) CKAPGraph;
    if (graph && !graph->Create(parent, record, 1)) {
        delete graph;
        return nullptr;
    }
    return graph;
}
