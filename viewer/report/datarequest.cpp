/*
 * Keeps the fixed table of open results files and the data requests that read from them. Open
 * files fill slots from 0 with no gaps, since closing one shifts the later ones down, and the
 * count is the run of filled slots. For each file, the version it had when its report indices were
 * read is stored, so rewritten files can be found and read again. Results paths are classified by
 * extension, request and series records are reset and serialized by report-file version, and the
 * number of points a series holds is worked out here.
 */
#include "report/datarequest.h"

#include "files/hourlyfilter.h"
#include "report/reportstate.h"

#include "win/filesystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <sys/stat.h>

constinit ResultsFileTable& ResultsFiles = TheReportState.ResultsFiles;

namespace {

ResultsFileTable& Table()
{
    return ResultsFiles;
}

// The version of the file a record names as it is now; none when the file is
// not there.
std::optional<resultsformat::FileStamp> VersionNow(const ResultsFileInfo& info)
{
    // The path is taken only up to the length of the path field, even when it has no terminating
    // zero.
    std::string hostPath;
    struct stat status {};
    if (!dosfs::ExistingHostPath(std::string_view(info.path, strnlen(info.path, sizeof info.path)), hostPath,
                                 status))
        return std::nullopt;
    return resultsformat::StampOfStatus(status);
}

// Whether the record's entry table was read from the version of its file
// there is now.
bool ReadFromVersionNow(const ResultsFileInfo& info)
{
    const auto& versions = TheReportState.ReadVersions;
    const auto read = versions.find(&info);
    // A record counts as current only when a version was stored and equals the one now; a file
    // missing both then and now compares equal, as two empty optionals do.
    return read != versions.end() && read->second == VersionNow(info);
}

void PointsMessage(const char* text)
{
    ::MessageBox(nullptr, text, "EXTOBJCT - GetNumberOfPoints()", MB_OK | MB_ICONSTOP);
}

// Points of a display period at a time step; 0 after the message.
int16_t PointsOfPeriod(int16_t period, int16_t step)
{
    struct Cell {
        int16_t step;
        int16_t points;
    };
    // Points per period by step, looked up in the period's row: a month at step 4 gives 31 and at
    // step 5 gives 744; a step not in the row shows a message and gives 0.
    static constexpr Cell Year[] = {{0, 1}, {2, 12}, {3, 54}, {4, 365}};
    static constexpr Cell Month[] = {{2, 1}, {3, 6}, {4, 31}, {5, 744}};
    static constexpr Cell Week[] = {{3, 1}, {4, 7}, {5, 168}};
    static constexpr Cell Day[] = {{4, 1}, {5, 24}};
    static constexpr Cell Hour[] = {{5, 1}};
    std::span<const Cell> cells;
    switch (period) {
    case hourlux::PeriodYear:
        cells = Year;
        break;
    case hourlux::PeriodSeason:
        PointsMessage("Invalid display period (RDP_Season).");
        return 0;
    case hourlux::PeriodMonth:
        cells = Month;
        break;
    case hourlux::PeriodWeek:
        cells = Week;
        break;
    case hourlux::PeriodDay:
        cells = Day;
        break;
    case hourlux::PeriodHour:
        cells = Hour;
        break;
    default:
        PointsMessage("Invalid display period.");
        return 0;
    }
    for (const Cell& cell : cells)
        if (cell.step == step)
            return cell.points;
    PointsMessage(period == hourlux::PeriodYear && step == hourlux::StepSeasonal
                      ? "Invalid time step (RTS_Seasonal)."
                      : "Invalid time step.");
    return 0;
}

} // namespace

int16_t FindFreeResultsSlot()
{
    // Returns -1 when all ResultsSlots slots are taken.
    for (int16_t slot = 0; slot < hourlux::ResultsSlots; ++slot)
        if (!Table()[static_cast<size_t>(slot)])
            return slot;
    return -1;
}

void CloseResultsFile(int16_t slot)
{
    auto& table = Table();
    if (slot < 0 || slot >= hourlux::ResultsSlots || !table[static_cast<size_t>(slot)])
        return;
    // The version record is removed with the entry, so a later file allocated at this address is
    // not taken for current.
    TheReportState.ReadVersions.erase(table[static_cast<size_t>(slot)]);
    delete table[static_cast<size_t>(slot)];
    // Later entries shift down one and the last slot is emptied, keeping filled slots contiguous
    // for CountResultsFiles; with slots 0 to 3 filled, closing 1 moves 2 and 3 to 1 and 2. Callers
    // holding slot numbers must lower those above it, as PackResultsFiles does.
    std::move(table.begin() + slot + 1, table.end(), table.begin() + slot);
    table.back() = nullptr;
}

void CloseAllResultsFiles()
{
    // Closing from the top means no entry is shifted.
    for (int16_t slot = hourlux::ResultsSlots - 1; slot >= 0; --slot)
        CloseResultsFile(slot);
}

int16_t CountResultsFiles()
{
    int16_t count = 0;
    // Counts filled slots from 0 up to the first empty one.
    while (count < hourlux::ResultsSlots && Table()[static_cast<size_t>(count)])
        ++count;
    return count;
}

int16_t FileExists(const char* path)
{
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead))
        return 0;
    file.Close();
    return 1;
}

SHORT ReadReportIndices(int16_t slot)
{
    ResultsFileInfo* info =
        slot >= 0 && slot < hourlux::ResultsSlots ? Table()[static_cast<size_t>(slot)] : nullptr;
    if (!info)
        return 0;
    // Taken before the read: a run that replaces the file while it is read
    // is seen at the next look.
    std::optional<resultsformat::FileStamp> version = VersionNow(*info);
    // Only hourly, non-hourly and weather files have indices to read; other kinds count as read,
    // and the version is stored whatever the result.
    const bool indexed = info->kind == hourlux::KindHourly || info->kind == hourlux::KindNonHourly ||
                         info->kind == hourlux::KindWeather;
    const SHORT read = indexed ? GETREPORTINDICES(info) : SHORT{1};
    TheReportState.ReadVersions[info] = version;
    return read;
}

bool ResultsFilesRewritten()
{
    const int16_t files = CountResultsFiles();
    for (int16_t slot = 0; slot < files; ++slot)
        if (!ReadFromVersionNow(*Table()[static_cast<size_t>(slot)]))
            return true;
    return false;
}

BOOL ReadRewrittenResultsFiles()
{
    BOOL read = TRUE;
    const int16_t files = CountResultsFiles();
    for (int16_t slot = 0; slot < files; ++slot)
        if (!ReadFromVersionNow(*Table()[static_cast<size_t>(slot)]) && !ReadReportIndices(slot))
            read = FALSE;
    return read;
}

int16_t ResultsKindOfPath(const char* path)
{
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    // The extension is the text after the last dot unless a backslash follows it, so a dot in a
    // folder name gives no extension; "PLAN.LIN" is hourly, since case is ignored.
    if (!dot || std::strchr(dot, '\\'))
        return hourlux::KindOther;
    CString extension(dot);
    extension.MakeLower();
    if (extension == ".lin" || extension == ".sin")
        return hourlux::KindHourly;
    if (extension == ".lrp" || extension == ".srp" || extension == ".erp")
        return hourlux::KindNonHourly;
    if (extension == ".bin")
        return hourlux::KindWeather;
    if (extension == ".eei")
        return hourlux::KindEei;
    return hourlux::KindOther;
}

void InitDataRequest(DataRequest& request)
{
    request.status = request.pointsPerSeries = request.assignedSeries = 0;
    request.seriesRowsInUse = request.hasKeySeries = request.hourlyFiltersInUse = request.stringsInUse = 0;
    request.values = nullptr;
    std::memset(request.strings, 0, sizeof request.strings);
    for (int row = 0; row < hourlux::SeriesRows; ++row)
        InitSeriesSpec(request, row);
    for (HourlyFilter& filter : request.filters)
        SetDefaultFilter(filter);
}

void InitSeriesSpec(DataRequest& request, int row)
{
    SeriesSpec& s = request.series[row];
    int16_t keep = s.w54; // not reset
    std::memset(&s, 0, sizeof s);
    s.w54 = keep;
    s.w0 = 1;
    // A slot and filterIndex of -1 mark a row with no file or filter; CountAssignedSeries does not
    // count such a row, and GetNumberOfPoints rejects it.
    s.slot = -1;
    s.filterIndex = -1;
    s.w6 = 1;
    s.w7 = 1;
    s.w8 = -1;
    s.firstNameKey = 1;
    s.w12 = 1;
    s.w13 = -1;
    s.scale = 0.0;
    s.decimals = -999;
    s.factor = 1.0f;
}

int16_t CountAssignedSeries(const SeriesSpec* series)
{
    int16_t count = 0;
    for (int row = 0; row < hourlux::DataRows; ++row)
        if (series[row].slot >= 0)
            ++count;
    return count;
}

int16_t GetNumberOfPoints(const DataRequest& request)
{
    // Only row 0 decides the count. Kinds other than hourly, weather and EEI use the row's own
    // pointCount, checked against MaxSeriesPoints; those three kinds use the period and step of
    // the row's filter.
    const SeriesSpec& row = request.series[0];
    if (row.slot < 0) {
        PointsMessage("Invalid results file index.");
        return 0;
    }
    const ResultsFileInfo* file =
        row.slot < hourlux::ResultsSlots ? Table()[static_cast<size_t>(row.slot)] : nullptr;
    if (!file) {
        PointsMessage("No active results files loaded.");
        return 0;
    }
    if (file->kind != hourlux::KindHourly && file->kind != hourlux::KindWeather &&
        file->kind != hourlux::KindEei) {
        if (row.reportNumber < 0 || row.pointCount < 0 || row.pointCount > MaxSeriesPoints) {
            PointsMessage("Invalid data series");
            return 0;
        }
        return row.pointCount;
    }
    if (row.filterIndex < 0 || row.filterIndex >= hourlux::FiltersPerRequest) {
        PointsMessage("Invalid filter array index.");
        return 0;
    }
    const HourlyFilter& filter = request.filters[row.filterIndex];
    return PointsOfPeriod(filter.displayPeriod, filter.timeStep);
}

int16_t DecimalPlaces(double a, double b, int16_t wanted)
{
    a = std::fabs(a);
    b = std::fabs(b);
    if (a < 1e-11)
        a = 100;
    if (b < 1e-11)
        b = 100;
    a *= 1.001;
    b *= 1.001;
    int n = wanted + 6;
    double t = 1e-6;
    // n starts at wanted + 6 and drops once for each power of ten from 1e-6 up to the smaller
    // magnitude, then is capped at 6 minus the larger one's digit count. For 2.5, 40 and wanted 2,
    // n falls from 8 to 1 as t reaches 10, and the cap of 6 - 2 = 4 leaves 1.
    while (t <= a && t <= b && n > 0) {
        t *= 10;
        --n;
    }
    if (n > 0) {
        int k = static_cast<int>(std::log10(std::max(a, b))) + 1;
        int limit = 6 - k;
        if (n > limit)
            n = limit < 0 ? 0 : limit;
    }
    return static_cast<int16_t>(n);
}

const char* GraphTypeName(int type)
{
    static constexpr const char* Names[] = {
        "Area Fill - 2D",       "Area Fill - 3D", "Bar Chart - 2D",   "Bar Chart - 3D",
        "High-Low-Close Graph", "Line Graph",     "Log-Linear Graph", "Log-Log Graph",
        "Non-Hourly Report",    "Pie Chart - 2D", "Pie Chart - 3D",   "Polar Graph",
        "Scatter Plot",         "Table",          "Tape Graph"};
    // Indexes 0 to 14 give a name; anything else gives null.
    return type >= 0 && type < 15 ? Names[type] : nullptr;
}

const char* ResultsTypeName(int kind)
{
    switch (kind) {
    case 0:
        return "Hourly";
    case 1:
        return "Non-Hourly";
    case 2:
        return "Weather";
    default:
        return nullptr;
    }
}

void FreeRequestValues(DataRequest& request)
{
    // The pointer is reset, so a second call deletes null, which does nothing.
    delete[] request.values;
    request.values = nullptr;
}

// ---- The request's part of the report file ----

using namespace reportio;

void SerializeDataRequest(DataRequest& request, CReportFile& file, int16_t version)
{
    Break(file, 2);
    Section(file, "Graph Data");
    int16_t status = 0;
    // The stored status passes through a local, and the request's status is always 0 afterwards,
    // so a save writes 0.
    Exchange(file, status);
    request.status = 0;
    ExchangeBounded(file, request.pointsPerSeries, 0, MaxSeriesPoints, "Points per series");
    ExchangeBounded(file, request.assignedSeries, 0, hourlux::DataRows, "Assigned series");
    ExchangeBounded(file, request.seriesRowsInUse, 0, hourlux::SeriesRows, "Number of series rows");
    for (int row = 0; row < request.seriesRowsInUse; ++row)
        SerializeSeriesSpecs(request.series[row], file, version);

    Break(file, 2);
    Label(file, "Has Key Series");
    Exchange(file, request.hasKeySeries);
    // The key series is present only when its flag is nonzero, and it is stored in KeyRow.
    if (request.hasKeySeries)
        SerializeSeriesSpecs(request.series[hourlux::KeyRow], file, version);

    Break(file, 2);
    Label(file, "Number of Hourly Filters");
    ExchangeBounded(file, request.hourlyFiltersInUse, 0, hourlux::FiltersPerRequest,
                    "Number of hourly filters");
    for (int i = 0; i < request.hourlyFiltersInUse; ++i)
        SerializeFilter(request.filters[i], file);

    Break(file, 2);
    Label(file, "Number of Strings");
    ExchangeBounded(file, request.stringsInUse, 0, hourlux::RequestStrings, "Number of strings");
    for (int i = 0; i < request.stringsInUse; ++i)
        SerializeStrings(request.strings[i], file);
}

void SerializeSeriesSpecs(SeriesSpec& s, CReportFile& file, int16_t version)
{
    Break(file);
    Label(file, "Result Series Data");
    Exchange(file, s.w0);
    ExchangeBounded(file, s.slot, -1, hourlux::ResultsSlots - 1, "Results file slot");
    ExchangeBounded(file, s.filterIndex, -1, hourlux::FiltersPerRequest - 1, "Hourly filter index");
    Exchange(file, s.reportNumber);
    Exchange(file, s.variableNumber);
    // Files before version 6 hold an extra integer here and another after w14.
    if (version < 6)
        SkipInteger(file);
    for (int16_t* field :
         {&s.w5, &s.w6, &s.w7, &s.w8, &s.pointCount, &s.w10, &s.firstNameKey, &s.w12, &s.w13, &s.w14})
        Exchange(file, *field);
    if (version < 6)
        SkipInteger(file);
    // The record is packed: its scale and factor are exchanged through copies.
    double scale = s.scale;
    Exchange(file, scale);
    s.scale = scale;
    ExchangeChars(file, s.firstName, hourlux::NameSize);
    // The second name and its key exist from version 6, decimals from version 7 and factor from
    // version 10.
    if (version >= 6) {
        Exchange(file, s.secondNameKey);
        ExchangeChars(file, s.secondName, hourlux::NameSize);
    }
    Exchange(file, s.w54);
    Exchange(file, s.w55);
    if (version >= 7)
        Exchange(file, s.decimals);
    // A file older than version 10 loads with a factor of 1.0, the same value InitSeriesSpec
    // gives.
    float factor = version >= 10 || !IsLoading(file) ? s.factor : 1.0f;
    if (version >= 10)
        Exchange(file, factor);
    s.factor = factor;
}

void SerializeStrings(char* string, CReportFile& file)
{
    Break(file);
    Label(file, "String Data");
    ExchangeChars(file, string, hourlux::NameSize);
}
