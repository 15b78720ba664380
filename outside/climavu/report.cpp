#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace climavu {

namespace {

constexpr const char* MonthNames[13] = {"January",  "February", "March",  "April",     "May",
                                        "June",     "July",     "August", "September", "October",
                                        "November", "December", "Year"};
constexpr const char* MonthLetters = "JFMAMJJASOND";

// The table's value columns: two heading lines and how a value is written.
struct Column {
    const char* heading;
    const char* unit;
    const char* format;
    double WeatherSummary::*value;
};
constexpr const char* Celsius = "\xB0"
                                "C";
constexpr Column Columns[] = {
    {"Mean", Celsius, "%.1f", &WeatherSummary::meanDryBulb},
    {"Min", Celsius, "%.1f", &WeatherSummary::minDryBulb},
    {"Max", Celsius, "%.1f", &WeatherSummary::maxDryBulb},
    {"Humidity", "%", "%.0f", &WeatherSummary::meanHumidity},
    {"Solar", "kWh/m\xB2", "%.1f", &WeatherSummary::totalGlobal},
    {"Wind", "m/s", "%.1f", &WeatherSummary::meanWind},
};
constexpr int ColumnCount = static_cast<int>(std::size(Columns));

// The device's pixels for one screen pixel: lines stay visible on a printer.
int LineUnit(CDC& dc)
{
    return std::max(1, dc.GetDeviceCaps(LOGPIXELSX) / 96);
}

int LineHeight(CDC& dc)
{
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

int TextWidth(CDC& dc, const char* text)
{
    return dc.GetTextExtent(text, static_cast<int>(std::strlen(text))).cx;
}

void Text(CDC& dc, int x, int y, const std::string& text)
{
    dc.TextOut(x, y, text.c_str(), static_cast<int>(text.size()));
}

// Text whose right end is at x.
void TextRight(CDC& dc, int x, int y, const std::string& text)
{
    Text(dc, x - TextWidth(dc, text.c_str()), y, text);
}

struct TableLayout {
    int padding = 0;
    int line = 0;
    int monthWidth = 0;
    int columnWidth = 0;
    int Width() const { return monthWidth + ColumnCount * columnWidth; }
    int Height() const { return line * 15 + 2 * padding; } // two heading lines, twelve months, the year
};

TableLayout LayOutTable(CDC& dc)
{
    TableLayout layout;
    layout.padding = TextWidth(dc, "0") / 2 + 1;
    layout.line = LineHeight(dc);
    layout.monthWidth = TextWidth(dc, "September") + 2 * layout.padding;
    int widest = TextWidth(dc, "-000.0");
    for (const Column& column : Columns)
        widest = std::max({widest, TextWidth(dc, column.heading), TextWidth(dc, column.unit)});
    layout.columnWidth = widest + 3 * layout.padding;
    return layout;
}

// A point of a device's 16-bit coordinates.
POINT Point(int x, int y)
{
    using Coordinate = decltype(POINT::x);
    return {static_cast<Coordinate>(x), static_cast<Coordinate>(y)};
}

std::string Formatted(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The temperatures the plot's scale spans: whole tens around the year's.
std::pair<int, int> TemperatureScale(const WeatherReport& report)
{
    float low = report.days[0].low, high = report.days[0].high;
    for (const DayTemperatures& day : report.days) {
        low = std::min(low, day.low);
        high = std::max(high, day.high);
    }
    int bottom = static_cast<int>(std::floor(low / 10)) * 10;
    int top = static_cast<int>(std::ceil(high / 10)) * 10;
    return {bottom, std::max(top, bottom + 10)};
}

} // namespace

WeatherReport MakeReport(const std::string& path, const resultsformat::WeatherFile& weather)
{
    WeatherReport report;
    report.path = path;
    report.header = weather.header;
    report.months = MonthlySummaries(weather);
    report.days = DailyTemperatures(weather);
    return report;
}

std::string DescribeSite(const resultsformat::WeatherHeader& header)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.2f\xB0 %c, %.2f\xB0 %c, time zone %d, ", std::fabs(header.latitude),
                  header.latitude < 0 ? 'S' : 'N', std::fabs(header.longitude),
                  header.longitude < 0 ? 'E' : 'W', static_cast<int>(header.timeZone));
    std::string site = text;
    site += header.year == 0 ? "typical year" : "year " + std::to_string(header.year);
    return site;
}

CSize MonthlyTableSize(CDC& dc)
{
    TableLayout layout = LayOutTable(dc);
    return CSize(layout.Width(), layout.Height());
}

void DrawMonthlyTable(CDC& dc, CPoint at, const WeatherReport& report)
{
    TableLayout layout = LayOutTable(dc);
    int unit = LineUnit(dc);
    CPen rule(PS_SOLID, unit, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&rule);
    dc.SetBkMode(TRANSPARENT);

    auto columnRight = [&](int c) {
        return at.x + layout.monthWidth + (c + 1) * layout.columnWidth - layout.padding;
    };
    int y = at.y;
    Text(dc, at.x + layout.padding, y + layout.line, "Month");
    for (int c = 0; c < ColumnCount; ++c) {
        TextRight(dc, columnRight(c), y, Columns[c].heading);
        TextRight(dc, columnRight(c), y + layout.line, Columns[c].unit);
    }
    y += 2 * layout.line + layout.padding;
    dc.MoveTo(at.x, y - layout.padding / 2);
    dc.LineTo(at.x + layout.Width(), y - layout.padding / 2);
    for (int m = 0; m < 13; ++m) {
        if (m == 12) {
            y += layout.padding;
            dc.MoveTo(at.x, y - layout.padding / 2);
            dc.LineTo(at.x + layout.Width(), y - layout.padding / 2);
        }
        Text(dc, at.x + layout.padding, y, MonthNames[m]);
        for (int c = 0; c < ColumnCount; ++c)
            TextRight(dc, columnRight(c), y,
                      Formatted(Columns[c].format, report.months[m].*Columns[c].value));
        y += layout.line;
    }
    dc.SelectObject(oldPen);
}

void DrawDailyPlot(CDC& dc, const CRect& area, const WeatherReport& report)
{
    const int unit = LineUnit(dc);
    const int line = LineHeight(dc);
    auto [bottom, top] = TemperatureScale(report);
    dc.SetBkMode(TRANSPARENT);

    Text(dc, area.left, area.top,
         std::string("Daily dry-bulb temperature, ") + Celsius + ": mean, lowest to highest");
    int labelWidth = TextWidth(dc, "-00") + TextWidth(dc, "0");
    CRect plot(area.left + labelWidth, area.top + line + line / 2, area.right - unit,
               area.bottom - line - unit * 2);
    if (plot.Width() < 2 * resultsformat::DaysPerYear / 10 || plot.Height() < 2 * line)
        return;

    auto yOf = [&](double t) {
        return plot.bottom - static_cast<int>(std::lround((t - bottom) * plot.Height() / (top - bottom)));
    };
    auto xOfDay = [&](double day) {
        return plot.left + static_cast<int>(std::lround(day * plot.Width() / resultsformat::DaysPerYear));
    };

    // The scale: a line every ten degrees, the freezing point darker.
    CPen grid(PS_SOLID, unit, RGB(192, 192, 192));
    CPen zero(PS_SOLID, unit, RGB(128, 128, 128));
    CPen* oldPen = dc.SelectObject(&grid);
    for (int t = bottom; t <= top; t += 10) {
        dc.SelectObject(t == 0 ? &zero : &grid);
        dc.MoveTo(plot.left, yOf(t));
        dc.LineTo(plot.right, yOf(t));
        TextRight(dc, plot.left - TextWidth(dc, "0") / 2, yOf(t) - line / 2, std::to_string(t));
    }

    // Each day's range as one band.
    std::vector<POINT> band;
    band.reserve(2 * resultsformat::DaysPerYear);
    for (int d = 0; d < resultsformat::DaysPerYear; ++d)
        band.push_back(Point(xOfDay(d + 0.5), yOf(report.days[d].high)));
    for (int d = resultsformat::DaysPerYear - 1; d >= 0; --d)
        band.push_back(Point(xOfDay(d + 0.5), yOf(report.days[d].low)));
    CBrush bandBrush(RGB(255, 192, 128));
    CPen bandEdge(PS_SOLID, 1, RGB(255, 192, 128));
    CBrush* oldBrush = dc.SelectObject(&bandBrush);
    dc.SelectObject(&bandEdge);
    dc.Polygon(band.data(), static_cast<int>(band.size()));

    std::vector<POINT> mean;
    mean.reserve(resultsformat::DaysPerYear);
    for (int d = 0; d < resultsformat::DaysPerYear; ++d)
        mean.push_back(Point(xOfDay(d + 0.5), yOf(report.days[d].mean)));
    CPen meanPen(PS_SOLID, unit, RGB(255, 0, 0));
    dc.SelectObject(&meanPen);
    dc.Polyline(mean.data(), static_cast<int>(mean.size()));

    // The frame, the months' bounds and their letters.
    CPen framePen(PS_SOLID, unit, RGB(0, 0, 0));
    dc.SelectObject(&framePen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(plot.left, plot.top, plot.right + unit, plot.bottom + unit);
    int day = 0;
    for (int m = 0; m < 12; ++m) {
        int x = xOfDay(day);
        dc.MoveTo(x, plot.bottom);
        dc.LineTo(x, plot.bottom + line / 3);
        char letter[2] = {MonthLetters[m], 0};
        int middle = xOfDay(day + DaysInMonth[m] / 2.0);
        Text(dc, middle - TextWidth(dc, letter) / 2, plot.bottom + unit * 2, letter);
        day += DaysInMonth[m];
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

} // namespace climavu
