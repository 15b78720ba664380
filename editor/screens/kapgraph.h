// The graph controls of the screens: a construction's heat transfer and a
// glass's optical properties, drawn through the graph kit.
#pragma once

#include "screens/screenpaint.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CPXControl;

// The graph kinds a GRAPH record names in its keyword slot.
inline constexpr int32_t ConstructionGraphKind = 2;
inline constexpr int32_t GlassGraphKind = 3;

class CKAPGraph : public CWnd {
    DECLARE_DYNAMIC(CKAPGraph)
public:
    CKAPGraph() = default;

    // The window of a GRAPH record: its position and size by the program's
    // unit factors when the record's first graph value is set, then by the
    // screen scale factors when its second is; the graph opened on it.
    // Nonzero when the window was made.
    BOOL Create(CWnd* parent, const CPXControl& item, int16_t autoDelete);

    int16_t m_nItemHelpId = 0;
    int16_t m_nTopicHelpId = 0;
    int32_t m_lCommand = 0;
    int32_t m_lGraphKind = 0;
    int32_t m_lElement = 0;
    int16_t m_bAutoDelete = 0;
    int16_t m_nGraphHandle = -1; // the kit's graph on the window; -1 none

protected:
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// The graph control of a GRAPH record, deleting itself with its window;
// null while none could be made.
CWnd* CreateGraphControl(CWnd* parent, const CPXControl& record, const RecordPlacement& placement);

// What a graph shows: `points` rows of `series` values, point by point,
// the series of a point side by side.
struct GraphValues {
    int16_t points = 0;
    int16_t series = 0;
    std::vector<double> values;
};

// The construction's response as its storage block holds it: the count of
// hourly values, the common ratio of the series after them, and the values.
struct ConstructionResponse {
    int32_t count = 0;
    float ratio = 0;
    std::vector<float> values;
};
// The heat transfer at hours 0 to 20 and its running sum: the absolute
// response values hour by hour, then each hour the one before times the
// common ratio.
GraphValues ConstructionHeatTransfer(const ConstructionResponse& response);

// The vertical scale of the construction graph: a rounded range from 0 to
// the last cumulative value, in at most 5 divisions (always at least one).
struct ValueAxis {
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    int16_t divisions = 0;
};
ValueAxis ConstructionValueAxis(double lastCumulative);

// A glass type's values at the angles of incidence 0 to 90 degrees (every
// keyword's first 10 elements), as read from the model.
struct GlassReadings {
    int16_t elements = 0; // the fewest elements of the optical keywords
    float layers = 0;     // NLAYER
    std::vector<float> solarTransmittance, visibleTransmittance;
    std::vector<std::vector<float>> absorptance; // ABS-1 on, one per pane counted
};
// Solar transmittance, reflectance and absorptance and visible
// transmittance at the 10 angles; nothing when a keyword holds fewer than
// 10 elements. A reserved value (one not given yet) is the kit's missing
// value, and so is what is computed from it.
std::optional<GraphValues> GlassOpticalProperties(const GlassReadings& readings);

// One call of the graph kit by a graph control: its entry's number, its
// numeric arguments in order (the elements of its arrays after them) and
// its texts. While a log is set, every call is added to it before it is
// made; null stops the logging.
struct GraphKitCall {
    WORD entry = 0;
    std::vector<double> numbers;
    std::vector<std::string> texts;
};
void SetGraphKitCallLog(std::vector<GraphKitCall>* log);
