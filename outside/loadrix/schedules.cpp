/*
 * Expands annual schedules into hourly values for a 365-day year and provides that year's day
 * arithmetic. Schedules::Index builds a named SCHEDULE once by walking its week schedules up to
 * their end dates. It fills each day from the day schedule of the kind Calendar::KindOf gives that
 * day, then caches the 8760 values by name. KindOf checks the design span first, then holidays,
 * then the weekday. Any missing or malformed piece of the model is refused with InputError.
 */
#include "schedules.h"

#include <cmath>

namespace loadrix {

namespace {

[[noreturn]] void Refuse(const std::string& what)
{
    throw InputError(what);
}

// The 24 values of a day schedule: VALUES x SCALE + BIAS.
std::vector<float> DayValues(const StandardInput& input, const std::string& name)
{
    const Component* day = input.Find("DAY-SCHEDULE", name);
    if (!day)
        Refuse("The day schedule \"" + name + "\" is not in the model.");
    const Value* values = day->Find("VALUES");
    if (!values || values->kind != Value::Kind::List || values->items.size() != 24)
        Refuse("The day schedule \"" + name + "\" has no 24 hourly values the simulation can use.");
    // SCALE defaults to 1 and BIAS to 0; a value of 0.5 with SCALE 2 and BIAS 0.1 gives 1.1.
    double scale = day->Number("SCALE").value_or(1), bias = day->Number("BIAS").value_or(0);
    std::vector<float> hours;
    for (const Value& v : values->items) {
        if (!v.IsNumber())
            Refuse("The day schedule \"" + name + "\" has an hour without a value.");
        hours.push_back(static_cast<float>(v.number * scale + bias));
    }
    return hours;
}

} // namespace

int Jan1Weekday(int year)
{
    // Days from 1 January of year 1 (a Monday) in the Gregorian calendar.
    long y = year - 1;
    long days = 365 * y + y / 4 - y / 100 + y / 400;
    // The +1 shifts from Monday as day 0 to Sunday as 0. For 2023: y is 2022, days is
    // 738030+505-20+5 = 738520, and 738521 % 7 is 0, a Sunday.
    return static_cast<int>((days + 1) % 7);
}

int DayOfYear(int month, int day)
{
    // February always has 28 days, so 29 February gives -1.
    if (month < 1 || month > 12 || day < 1 || day > MonthDays[month - 1])
        return -1;
    int before = 0;
    for (int m = 0; m < month - 1; ++m)
        before += MonthDays[m];
    // For example, 1 March gives 31 + 28 + 1 - 1 = 59.
    return before + day - 1;
}

void MonthAndDay(int dayOfYear, int& month, int& day)
{
    month = 1;
    // Days past 364 stay in December, so 365 gives December 32; 59 gives March 1.
    while (month < 12 && dayOfYear >= MonthDays[month - 1]) {
        dayOfYear -= MonthDays[month - 1];
        ++month;
    }
    day = dayOfYear + 1;
}

DayKind Calendar::KindOf(int dayOfYear) const
{
    // A design span overrides holidays and weekdays; with both ends at -1, no day of the year
    // falls inside it.
    if (dayOfYear >= designFirstDay && dayOfYear <= designLastDay)
        return designKind;
    // A holiday vector shorter than the year treats the uncovered days as ordinary days.
    if (std::size_t(dayOfYear) < holiday.size() && holiday[std::size_t(dayOfYear)])
        return Holiday;
    // Sunday is 0 in the calendar and 6 among the kinds.
    return static_cast<DayKind>((WeekdayOf(dayOfYear) + 6) % 7);
}

int Schedules::Index(const StandardInput& input, const Calendar& calendar, const std::string& name)
{
    // A cached name returns the same index without re-reading the model, even when a different
    // calendar is passed.
    if (auto found = m_index.find(name); found != m_index.end())
        return found->second;
    const Component* annual = input.Find("SCHEDULE", name);
    if (!annual)
        Refuse("The schedule \"" + name + "\" is not in the model.");
    const loadrix::Value* weeks = annual->Find("WEEK-SCHEDULES");
    const loadrix::Value* months = annual->Find("MONTH");
    const loadrix::Value* days = annual->Find("DAY");
    auto isList = [](const loadrix::Value* v) { return v && v->kind == loadrix::Value::Kind::List; };
    // MONTH and DAY need at least one entry per week schedule; any extra entries are ignored.
    if (!isList(weeks) || !isList(months) || !isList(days) || weeks->items.empty() ||
        months->items.size() < weeks->items.size() || days->items.size() < weeks->items.size())
        Refuse("The schedule \"" + name + "\" has no week schedules with end dates.");

    std::vector<float> values(HoursPerYear, 0.0f);
    std::map<std::string, std::vector<std::vector<float>>> weekDays;
    int from = 0;
    // The loop stops once the year is covered, so week entries after that point are never checked.
    for (std::size_t i = 0; i < weeks->items.size() && from < DaysPerYear; ++i) {
        const loadrix::Value& week = weeks->items[i];
        const loadrix::Value& month = months->items[i];
        const loadrix::Value& day = days->items[i];
        int last = month.IsNumber() && day.IsNumber() ? DayOfYear(static_cast<int>(std::lround(month.number)),
                                                                  static_cast<int>(std::lround(day.number)))
                                                      : -1;
        if (!week.IsName() || last < 0)
            Refuse("The schedule \"" + name + "\" has a week without a week schedule or a valid end date.");
        auto& kinds = weekDays[week.text];
        if (kinds.empty()) {
            const Component* w = input.Find("WEEK-SCHEDULE", week.text);
            const loadrix::Value* list = w ? w->Find("DAY-SCHEDULES") : nullptr;
            // The design days' schedules are needed only for design days.
            const std::size_t needed = calendar.designFirstDay >= 0 ? 10 : 8;
            if (!list || list->kind != loadrix::Value::Kind::List || list->items.size() < needed)
                Refuse("The week schedule \"" + week.text + "\" has no day schedule for each kind of day.");
            for (std::size_t k = 0; k < needed; ++k) {
                if (!list->items[k].IsName())
                    Refuse("The week schedule \"" + week.text +
                           "\" has a kind of day without a day schedule.");
                kinds.push_back(DayValues(input, list->items[k].text));
            }
        }
        // A week whose end date lies before `from` fills nothing, and `from` never moves back.
        // Weeks ending June 30 and then December 31 fill days 0–180 and 181–364.
        for (int d = from; d <= last; ++d)
            for (int h = 0; h < 24; ++h)
                values[std::size_t(d * 24 + h)] = kinds[std::size_t(calendar.KindOf(d))][std::size_t(h)];
        from = std::max(from, last + 1);
    }
    // Any day left uncovered by the end dates refuses the schedule.
    if (from < DaysPerYear)
        Refuse("The schedule \"" + name + "\" ends before December 31.");
    m_values.push_back(std::move(values));
    // The index is the position in m_values that Value reads.
    int index = static_cast<int>(m_values.size()) - 1;
    m_index.emplace(name, index);
    return index;
}

} // namespace loadrix
