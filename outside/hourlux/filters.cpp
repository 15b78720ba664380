#include "filters.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace hourlux {

namespace {

// A span of hours, [begin, end), counted from hour 1 of January 1 as 0; it
// may reach outside the year, whose hours have no values.
struct HourRange {
    int begin = 0;
    int end = 0;
};

// The five kinds of span a filter groups hours by.
enum class Group { Hour, Day, Week, Month, Season };

// Whether an hour of the day (0-23) lies from the starting hour to the
// ending hour; a span whose end comes before its start runs over midnight.
bool HourInSpan(int hourOfDay, int start, int end)
{
    start = std::clamp(start, 0, 23);
    end = std::clamp(end, 0, 23);
    return start <= end ? hourOfDay >= start && hourOfDay <= end : hourOfDay >= start || hourOfDay <= end;
}

// One of the filter's three choices of hours: day types and an hour span,
// kept as one bit per day type and per hour of the day, since every hour
// of a year may be asked.
class HourChoice {
public:
    HourChoice(const std::int16_t* days, int start, int end) // DayTypes flags
    {
        for (int type = 0; type < DayTypes; ++type)
            m_dayTypes |= (days[type] != 0 ? 1u : 0u) << type;
        for (int hour = 0; hour < 24; ++hour)
            m_hours |= (HourInSpan(hour, start, end) ? 1u : 0u) << hour;
    }

    bool PassesAll() const { return m_dayTypes == AllDayTypes && m_hours == AllHours; }
    bool Passes(const Calendar& calendar, int hour) const
    {
        return ((m_dayTypes >> calendar.DayType(hour / 24)) & (m_hours >> (hour % 24)) & 1u) != 0;
    }
    // Calls `take(hour)` for each hour of [begin, end) that passes, in
    // order: a day's type is looked up once for its hours.
    template <typename Take>
    void ForEachPassing(const Calendar& calendar, int begin, int end, Take take) const
    {
        for (int hour = begin; hour < end;) {
            const int day = hour / 24, dayEnd = std::min(end, day * 24 + 24);
            if ((m_dayTypes >> calendar.DayType(day)) & 1u) {
                if (m_hours == AllHours)
                    for (; hour < dayEnd; ++hour)
                        take(hour);
                else
                    for (; hour < dayEnd; ++hour)
                        if ((m_hours >> (hour - day * 24)) & 1u)
                            take(hour);
            }
            hour = dayEnd;
        }
    }

private:
    static constexpr std::uint32_t AllDayTypes = (1u << DayTypes) - 1, AllHours = (1u << 24) - 1;
    std::uint32_t m_dayTypes = 0, m_hours = 0;
};

int GroupOf(Group group, int hour, const Calendar& calendar, int weekStart)
{
    const int day = hour / 24;
    switch (group) {
    case Group::Hour:
        return hour;
    case Group::Day:
        return day;
    case Group::Week:
        return calendar.WeekStart(day, weekStart);
    case Group::Month:
        return MonthOf(day);
    case Group::Season:
        return SeasonOf(MonthOf(day));
    }
    return 0;
}

// Sums and extremes of the hours of one span that pass a choice.
struct Tally {
    int id = 0;
    int first = -1; // the first hour that passed
    int count = 0;
    double sum = 0;
    double peak = -std::numeric_limits<double>::infinity();
    double minimum = std::numeric_limits<double>::infinity();

    void Add(int hour, double value)
    {
        if (count++ == 0)
            first = hour;
        sum += value;
        peak = std::max(peak, value);
        minimum = std::min(minimum, value);
    }
};

// The tallies of the groups of [begin, end) by the hours `passes` takes,
// in the order their groups begin; groups without such hours are left out.
template <typename Passes>
std::vector<Tally> TallyGroups(std::span<const float> year, const Calendar& calendar, Group group,
                               int weekStart, int begin, int end, Passes passes)
{
    std::vector<Tally> tallies;
    auto TallyOf = [&](int id) -> Tally& {
        if (!tallies.empty() && tallies.back().id == id)
            return tallies.back();
        // Hours, days, weeks and months follow one another; only a season
        // (winter) comes back.
        if (group == Group::Season)
            for (Tally& t : tallies)
                if (t.id == id)
                    return t;
        tallies.push_back(Tally{});
        tallies.back().id = id;
        return tallies.back();
    };
    for (int hour = begin; hour < end; ++hour) {
        if (!passes(hour))
            continue;
        TallyOf(GroupOf(group, hour, calendar, weekStart)).Add(hour, year[std::size_t(hour)]);
    }
    return tallies;
}

// The tally a rule picks: the largest or smallest hourly value, or the
// largest or smallest sum; the earliest one on a tie.
const Tally* Pick(const std::vector<Tally>& tallies, bool bySum, bool peak)
{
    const Tally* best = nullptr;
    auto measure = [&](const Tally& t) { return bySum ? t.sum : peak ? t.peak : t.minimum; };
    for (const Tally& t : tallies)
        if (!best || (peak ? measure(t) > measure(*best) : measure(t) < measure(*best)))
            best = &t;
    return best;
}

// Whether an hour lies in the filter's date range; a range whose end comes
// before its start runs over the end of the year.
bool InDateRange(int hour, const HourlyFilter& f)
{
    const int start =
        DayOfYear(f.rangeStartMonth, f.rangeStartDay) * 24 + std::clamp<int>(f.rangeStartHour, 0, 23);
    const int end = DayOfYear(f.rangeEndMonth, f.rangeEndDay) * 24 + std::clamp<int>(f.rangeEndHour, 0, 23);
    return start <= end ? hour >= start && hour <= end : hour >= start || hour <= end;
}

// The hour the displayed period is placed by: the given start, or the hour
// the period filter finds; none when no hour passes the search.
std::optional<int> AnchorHour(std::span<const float> year, const Calendar& calendar, const HourlyFilter& f)
{
    if (f.userDefined)
        return DayOfYear(f.month, f.day) * 24 + std::clamp<int>(f.hour, 0, 23);
    const int rule = std::clamp<int>(f.periodFilter, 0, 9);
    const Group group = static_cast<Group>(rule / 2);
    const HourChoice choice{f.periodFilterDays, f.periodFilterStartHour, f.periodFilterEndHour};
    const std::vector<Tally> tallies =
        TallyGroups(year, calendar, group, f.weekStartDay, 0, HoursPerYear,
                    [&](int hour) { return InDateRange(hour, f) && choice.Passes(calendar, hour); });
    const Tally* found = Pick(tallies, group != Group::Hour, rule % 2 == 0);
    if (!found)
        return std::nullopt;
    return found->first;
}

HourRange WindowOf(int period, int anchor, const Calendar& calendar, int weekStart)
{
    const int day = anchor / 24;
    switch (period) {
    case PeriodYear:
        return {0, HoursPerYear};
    case PeriodMonth: {
        const int month = MonthOf(day);
        return {MonthStart(month) * 24, (MonthStart(month) + MonthDays[std::size_t(month)]) * 24};
    }
    case PeriodWeek: {
        const int first = calendar.WeekStart(day, weekStart);
        return {first * 24, (first + 7) * 24};
    }
    case PeriodDay:
        return {day * 24, day * 24 + 24};
    default:
        return {anchor, anchor + 1};
    }
}

// The spans of the window's points, padded with empty spans to `points`
// (a short month's missing days and hours).
std::vector<HourRange> StepsOf(int step, HourRange window, const Calendar& calendar, int weekStart,
                               int points)
{
    std::vector<HourRange> steps;
    steps.reserve(std::size_t(std::max(points, 0)));
    const int firstDay = window.begin / 24;
    const int endDay = (window.end + 23) / 24;
    switch (step) {
    case StepHourly:
        for (int hour = window.begin; hour < window.end; ++hour)
            steps.push_back({hour, hour + 1});
        break;
    case StepDaily:
        for (int day = firstDay; day < endDay; ++day)
            steps.push_back({day * 24, day * 24 + 24});
        break;
    case StepWeekly:
        for (int week = calendar.WeekStart(firstDay, weekStart); week < endDay; week += 7)
            steps.push_back({std::max(week, firstDay) * 24, std::min(week + 7, endDay) * 24});
        break;
    case StepMonthly:
        for (int month = MonthOf(std::max(firstDay, 0)); month < Months && MonthStart(month) < endDay;
             ++month)
            steps.push_back(
                {MonthStart(month) * 24, (MonthStart(month) + MonthDays[std::size_t(month)]) * 24});
        break;
    default:
        steps.push_back(window);
        break;
    }
    steps.resize(std::size_t(points), HourRange{});
    return steps;
}

double Statistic(const Tally& tally, int statistic)
{
    switch (statistic) {
    case 0:
        return tally.peak;
    case 1:
        return tally.minimum;
    case 2:
        return tally.sum;
    default:
        return tally.sum / tally.count;
    }
}

// The hours a filter's data description takes, and those its description
// filter chooses a span by; the same for every step.
struct DescriptionChoices {
    explicit DescriptionChoices(const HourlyFilter& f)
        : described(f.descriptionDays, f.descriptionStartHour, f.descriptionEndHour),
          filtered(f.descriptionFilterDays, f.descriptionFilterStartHour, f.descriptionFilterEndHour)
    {
    }
    HourChoice described, filtered;
};

// The value a step shows by the filter's data description, other than a
// statistic over the step's own hours (DescribedSteps gives those).
double StepValue(std::span<const float> year, const Calendar& calendar, const HourlyFilter& f,
                 const DescriptionChoices& choices, HourRange range, int anchor)
{
    const int begin = std::max(range.begin, 0), end = std::min(range.end, HoursPerYear);
    if (begin >= end)
        return MissingValue;
    const int description = f.dataDescription;
    if (f.timeStep == StepHourly || description <= 0)
        return year[std::size_t(anchor >= begin && anchor < end ? anchor : begin)];
    if (description > 20)
        return MissingValue;
    const HourChoice& described = choices.described;
    // Daily, weekly, monthly or seasonal: the statistic over one span of
    // the step, chosen by the description filter when the step holds more
    // than one.
    const Group group = static_cast<Group>((description - 5) / 4 + 1);
    const int statistic = (description - 5) % 4;
    const auto spans =
        TallyGroups(year, calendar, group, f.weekStartDay, begin, end, [](int) { return true; });
    int chosen = spans.empty() ? 0 : spans.front().id;
    if (spans.size() > 1) {
        const HourChoice& filtered = choices.filtered;
        const auto candidates = TallyGroups(year, calendar, group, f.weekStartDay, begin, end,
                                            [&](int hour) { return filtered.Passes(calendar, hour); });
        const int rule = std::clamp<int>(f.descriptionFilter, 0, 3);
        const Tally* pick = Pick(candidates, rule >= 2, rule % 2 == 0);
        if (!pick)
            return MissingValue;
        chosen = pick->id;
    }
    Tally within;
    for (int hour = begin; hour < end; ++hour)
        if (GroupOf(group, hour, calendar, f.weekStartDay) == chosen && described.Passes(calendar, hour))
            within.Add(hour, year[std::size_t(hour)]);
    return within.count ? Statistic(within, statistic) : MissingValue;
}

// Whether a step's value is a statistic over its hours that the data
// description takes (Peak, Minimum, Sum or Average).
bool DescribesStepHours(const HourlyFilter& f)
{
    return f.timeStep != StepHourly && f.dataDescription >= 1 && f.dataDescription <= 4;
}

// Where one step's values lie among the values a reduction reads.
struct Slice {
    std::size_t from = 0, to = 0;
    std::size_t Size() const { return to - from; }
};

// Reduces `Lanes` steps side by side by `step` from `first`: as far as the
// shortest of them together, each one's rest after it, every step's values
// in their order.
template <std::size_t Lanes, typename Step>
void ReduceSideBySide(const float* source, const Slice* slices, double* values, double first, Step step)
{
    const float* at[Lanes];
    double lane[Lanes];
    std::size_t common = slices[0].Size();
    for (std::size_t l = 0; l < Lanes; ++l) {
        at[l] = source + slices[l].from;
        common = std::min(common, slices[l].Size());
        lane[l] = first;
    }
    for (std::size_t i = 0; i < common; ++i)
        for (std::size_t l = 0; l < Lanes; ++l)
            lane[l] = step(lane[l], double(at[l][i]));
    for (std::size_t l = 0; l < Lanes; ++l) {
        for (std::size_t i = slices[l].from + common; i < slices[l].to; ++i)
            lane[l] = step(lane[l], double(source[i]));
        values[l] = lane[l];
    }
}

// Sums eight steps side by side, two to a vector of doubles: four hours of
// each pair of steps at a time are widened together and paired up, so that
// the widening, not only the additions, goes on for many values at once;
// each step's values are still added in the order of its hours.
void SumSideBySide(const float* source, const Slice* slices, double* values)
{
    using Floats = float __attribute__((vector_size(16)));
    using Doubles = double __attribute__((vector_size(16)));
    using FourDoubles = double __attribute__((vector_size(32)));
    constexpr std::size_t Lanes = 8;
    const float* at[Lanes];
    std::size_t common = slices[0].Size();
    for (std::size_t l = 0; l < Lanes; ++l) {
        at[l] = source + slices[l].from;
        common = std::min(common, slices[l].Size());
    }
    Doubles sums[Lanes / 2] = {};
    std::size_t i = 0;
    for (; i + 4 <= common; i += 4)
        for (std::size_t p = 0; p < Lanes / 2; ++p) {
            Floats first, second;
            std::memcpy(&first, at[2 * p] + i, sizeof first);
            std::memcpy(&second, at[2 * p + 1] + i, sizeof second);
            const FourDoubles a = __builtin_convertvector(first, FourDoubles);
            const FourDoubles b = __builtin_convertvector(second, FourDoubles);
            sums[p] += __builtin_shufflevector(a, b, 0, 4);
            sums[p] += __builtin_shufflevector(a, b, 1, 5);
            sums[p] += __builtin_shufflevector(a, b, 2, 6);
            sums[p] += __builtin_shufflevector(a, b, 3, 7);
        }
    for (std::size_t l = 0; l < Lanes; ++l) {
        double sum = sums[l / 2][l % 2];
        for (std::size_t k = slices[l].from + i; k < slices[l].to; ++k)
            sum += double(source[k]);
        values[l] = sum;
    }
}

// The values of steps whose filter DescribesStepHours. Each step's passing
// hours are its span of the year when every hour passes, else gathered in
// order; they are then reduced four steps side by side (sums eight), so
// that the steps' sums go on together rather than as one long chain of
// additions after another, while each step's values are still added in the
// order of its hours.
std::vector<double> DescribedSteps(std::span<const float> year, const Calendar& calendar,
                                   const HourChoice& described, const std::vector<HourRange>& steps,
                                   int statistic)
{
    const std::size_t count = steps.size();
    std::vector<Slice> slices(count);
    const bool whole = described.PassesAll();
    std::vector<float> gathered;
    std::span<const float> source = year;
    if (!whole) {
        std::size_t hours = 0;
        for (const HourRange& step : steps)
            hours += std::size_t(std::max(0, std::min(step.end, HoursPerYear) - std::max(step.begin, 0)));
        gathered.resize(hours);
        source = gathered;
    }
    std::size_t taken = 0;
    for (std::size_t s = 0; s < count; ++s) {
        const int begin = std::max(steps[s].begin, 0), end = std::min(steps[s].end, HoursPerYear);
        if (begin >= end)
            continue;
        if (whole) {
            slices[s] = {std::size_t(begin), std::size_t(end)};
            continue;
        }
        slices[s].from = taken;
        described.ForEachPassing(calendar, begin, end,
                                 [&](int hour) { gathered[taken++] = year[std::size_t(hour)]; });
        slices[s].to = taken;
    }
    auto reduce = [&](double first, auto step) {
        std::vector<double> value(count, first);
        std::size_t s = 0;
        if (statistic >= 2)
            for (; s + 8 <= count; s += 8)
                SumSideBySide(source.data(), slices.data() + s, value.data() + s);
        for (; s + 4 <= count; s += 4)
            ReduceSideBySide<4>(source.data(), slices.data() + s, value.data() + s, first, step);
        for (; s < count; ++s)
            ReduceSideBySide<1>(source.data(), slices.data() + s, value.data() + s, first, step);
        return value;
    };
    constexpr double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> values =
        statistic == 0   ? reduce(-infinity, [](double a, double v) { return std::max(a, v); })
        : statistic == 1 ? reduce(infinity, [](double a, double v) { return std::min(a, v); })
                         : reduce(0.0, [](double a, double v) { return a + v; });
    for (std::size_t s = 0; s < count; ++s) {
        const std::size_t n = slices[s].Size();
        if (n == 0)
            values[s] = MissingValue;
        else if (statistic == 3)
            values[s] /= double(n);
    }
    return values;
}

} // namespace

int PointsOf(int displayPeriod, int timeStep)
{
    switch (displayPeriod) {
    case PeriodYear:
        switch (timeStep) {
        case StepAnnual:
            return 1;
        case StepMonthly:
            return 12;
        case StepWeekly:
            return 54;
        case StepDaily:
            return 365;
        }
        return 0;
    case PeriodMonth: {
        constexpr int points[] = {1, 6, 31, 744};
        return timeStep >= StepMonthly && timeStep <= StepHourly ? points[timeStep - StepMonthly] : 0;
    }
    case PeriodWeek: {
        constexpr int points[] = {1, 7, 168};
        return timeStep >= StepWeekly && timeStep <= StepHourly ? points[timeStep - StepWeekly] : 0;
    }
    case PeriodDay:
        return timeStep == StepDaily ? 1 : timeStep == StepHourly ? 24 : 0;
    case PeriodHour:
        return timeStep == StepHourly ? 1 : 0;
    }
    return 0;
}

std::vector<double> ApplyFilter(std::span<const float> year, const Calendar& calendar,
                                const HourlyFilter& filter)
{
    const int points = PointsOf(filter.displayPeriod, filter.timeStep);
    if (points == 0)
        throw FilterError("the filter \"" + std::string(filter.description, strnlen(filter.description, 50)) +
                          "\" has display period " + std::to_string(filter.displayPeriod) +
                          " and time step " + std::to_string(filter.timeStep) + ", which give no points");
    const std::optional<int> anchor = AnchorHour(year, calendar, filter);
    if (!anchor)
        return std::vector<double>(std::size_t(points), MissingValue);
    const HourRange window = WindowOf(filter.displayPeriod, *anchor, calendar, filter.weekStartDay);
    const DescriptionChoices choices(filter);
    const std::vector<HourRange> steps =
        StepsOf(filter.timeStep, window, calendar, filter.weekStartDay, points);
    if (DescribesStepHours(filter))
        return DescribedSteps(year, calendar, choices.described, steps, filter.dataDescription - 1);
    std::vector<double> values;
    values.reserve(std::size_t(points));
    for (HourRange step : steps)
        values.push_back(StepValue(year, calendar, filter, choices, step, *anchor));
    return values;
}

} // namespace hourlux
