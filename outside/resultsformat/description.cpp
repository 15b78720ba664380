/*
 * Turns a line-based text description into the bytes of a results file or weather file. Each line
 * is split into blank-separated fields and read through a Line cursor. Every error message starts
 * with "name:N: ". The first word of a line is a keyword, and its handler fills one shared
 * ResultsFile; a LOCATION line instead records a weather site. Once all lines are read, the
 * weekday of January 1 is derived if no JAN1 line gave it. The content then goes to
 * FormatWeatherFile when a site was given, else to FormatResultsFile, which enforces the format's
 * limits.
 */
#include "resultsformat/description.h"

#include "resultsformat/weather.h"

#include "bytes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace resultsformat {

namespace {

// The blank-separated fields of a line; a quoted field may hold blanks.
std::vector<std::string> SplitLine(const std::string& line, const std::string& where)
{
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (true) {
        i = line.find_first_not_of(" \t\r", i);
        // A ';' where a field would start ends the line. So blank lines and ';' comment lines give
        // no fields, and the caller skips them.
        if (i == std::string::npos || line[i] == ';')
            return fields;
        // A quoted field keeps both its quotes, which Name strips later. It ends at the next
        // quote, so a name cannot contain a quote, and text right after the closing quote starts a
        // new field.
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                throw FormatError(where + "a quoted name is not closed");
            fields.push_back(line.substr(i, end + 1 - i));
            i = end + 1;
        } else {
            std::size_t end = line.find_first_of(" \t\r", i);
            fields.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
            // When no blank follows, end is npos. find_first_not_of from npos then returns npos,
            // which ends the loop.
            i = end;
        }
    }
}

// A cursor over one line's fields: each reader takes the field at m_next and advances. Fail
// prefixes the message with m_where, which the caller builds as "name:N: ".
class Line {
public:
    Line(std::vector<std::string> fields, std::string where)
        : m_fields(std::move(fields)), m_where(std::move(where))
    {
    }

    [[noreturn]] void Fail(const std::string& what) const { throw FormatError(m_where + what); }
    bool AtEnd() const { return m_next >= m_fields.size(); }
    const std::string& Word()
    {
        if (AtEnd())
            Fail("the line ends early");
        return m_fields[m_next++];
    }
    double Number()
    {
        const std::string& word = Word();
        std::size_t used = 0;
        double value = 0;
        try {
            // stod stops at the first character it cannot use. The used count must cover the whole
            // word, so "1.5x" is refused. A word stod throws on, with no digits or out of range,
            // counts as unused.
            value = std::stod(word, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // isfinite also refuses words stod accepts, such as "inf" and "nan".
        if (used != word.size() || !std::isfinite(value))
            Fail("\"" + word + "\" is not a number");
        return value;
    }
    std::int16_t Integer(int low, int high)
    {
        double value = Number();
        // Whole and inside the bounds: "3.0" gives 3, "3.5" fails. Callers pass bounds within
        // int16, so the cast below is exact.
        if (value != std::floor(value) || value < low || value > high)
            Fail("expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        return static_cast<std::int16_t>(value);
    }
    // A quoted name, or "-" for none.
    std::string Name()
    {
        const std::string& word = Word();
        if (word == "-")
            return "";
        if (word.size() < 2 || word.front() != '"')
            Fail("expected a quoted name or -");
        // Drops the two quotes: the field "SPACE-1" in quotes gives SPACE-1. An empty quoted field
        // also gives "", as "-" does.
        return word.substr(1, word.size() - 2);
    }
    void End() const
    {
        // Called where a line must hold nothing more, so trailing words are refused rather than
        // ignored.
        if (!AtEnd())
            Fail("unexpected \"" + m_fields[m_next] + "\"");
    }

private:
    std::vector<std::string> m_fields;
    std::string m_where;
    std::size_t m_next = 0;
};

// A year of hourly values: CONSTANT x, RAMP first step, CYCLE v... (repeated
// through the year) or MONTHLY v1..v12.
std::vector<float> HourlyValues(Line& line)
{
    // One float per hour, HoursPerYear of them, hour 1 of January 1 at index 0.
    std::vector<float> values(HoursPerYear);
    std::string how = line.Word();
    if (how == "CONSTANT") {
        values.assign(HoursPerYear, static_cast<float>(line.Number()));
    } else if (how == "RAMP") {
        // Hour index h starts at 0. RAMP 10 0.5 gives 10 in the first hour and 10 + 0.5 × 8759 =
        // 4389.5 in the last.
        double first = line.Number(), step = line.Number();
        for (int h = 0; h < HoursPerYear; ++h)
            values[h] = static_cast<float>(first + step * h);
    } else if (how == "CYCLE") {
        std::vector<double> cycle;
        // CYCLE takes every remaining field, so the End call below always passes for it.
        while (!line.AtEnd())
            cycle.push_back(line.Number());
        if (cycle.empty())
            line.Fail("CYCLE needs values");
        // The cycle repeats from its start: with 24 values, h = 25 gets cycle[1], the second hour
        // of the second day.
        for (int h = 0; h < HoursPerYear; ++h)
            values[h] = static_cast<float>(cycle[h % cycle.size()]);
    } else if (how == "MONTHLY") {
        // The twelve month lengths sum to 365, and 365 × 24 = 8760, so h ends exactly at the
        // vector's size. Exactly twelve numbers are read.
        static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int h = 0;
        for (int days : Days) {
            float value = static_cast<float>(line.Number());
            for (int i = 0; i < days * 24; ++i)
                values[h++] = value;
        }
    } else {
        line.Fail("unknown values \"" + how + "\" (CONSTANT, RAMP, CYCLE or MONTHLY)");
    }
    line.End();
    return values;
}

FileKind KindNamed(Line& line)
{
    std::string kind = line.Word();
    if (kind == "hourly")
        return FileKind::Hourly;
    if (kind == "non-hourly")
        return FileKind::NonHourly;
    if (kind == "weather")
        return FileKind::Weather;
    if (kind == "eei")
        return FileKind::Eei;
    // Fail never returns, so no value is needed after it.
    line.Fail("unknown kind \"" + kind + "\" (hourly, non-hourly, weather or eei)");
}

std::vector<std::byte> FormatWeather(const ResultsFile& results, const WeatherHeader& site,
                                     const std::string& name)
{
    WeatherFile weather;
    weather.header = site;
    // The year and weekday come from the YEAR and JAN1 lines, not from LOCATION, which gives only
    // the site.
    weather.header.year = results.header.year;
    weather.header.jan1Weekday = results.header.jan1Weekday;
    // WeatherHoursOf fills the hours from the entries and returns a non-empty message when they do
    // not fit.
    std::string problem = detail::WeatherHoursOf(results, weather.hours);
    if (!problem.empty())
        throw FormatError(name + ": " + problem +
                          " (a weather file has the report numbers 1 to 9, once each)");
    return FormatWeatherFile(weather);
}

} // namespace

std::vector<std::byte> FormatDescribedFile(std::string_view description, const std::string& name)
{
    ResultsFile file;
    std::optional<WeatherHeader> site;
    // Records whether JAN1 appeared, so a weekday given as 0 (Sunday) is not replaced by the
    // derived one.
    bool weekdayGiven = false;
    std::istringstream in{std::string(description)};
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Lines are counted from 1, and every line counts, including blank ones, so the number
        // matches the line in the description.
        std::string where = name + ":" + std::to_string(++number) + ": ";
        Line line(SplitLine(text, where), where);
        if (line.AtEnd())
            continue;
        std::string keyword = line.Word();
        if (keyword == "KIND") {
            file.header.kind = KindNamed(line);
        } else if (keyword == "YEAR") {
            // Year 0 means no calendar year. The formatter later refuses any other year outside
            // FirstValidYear..LastValidYear.
            file.header.year = line.Integer(0, LastValidYear);
        } else if (keyword == "JAN1") {
            file.header.jan1Weekday = line.Integer(0, 6);
            weekdayGiven = true;
        } else if (keyword == "HOLIDAYS") {
            while (!line.AtEnd())
                file.header.holidays.push_back(line.Integer(1, DaysPerYear));
        } else if (keyword == "COMPONENT") {
            file.header.componentNames.push_back(line.Name());
        } else if (keyword == "ENTRY") {
            HourlyEntry entry;
            entry.reportNumber = line.Integer(INT16_MIN, INT16_MAX);
            entry.variableNumber = line.Integer(INT16_MIN, INT16_MAX);
            std::string component = line.Name();
            const auto& names = file.header.componentNames;
            // A named component must come from an earlier COMPONENT line. The first matching name
            // gives the index. With "-" the entry keeps nameIndex -1.
            if (!component.empty()) {
                auto found = std::find(names.begin(), names.end(), component);
                if (found == names.end())
                    line.Fail("no COMPONENT \"" + component + "\" before this line");
                entry.nameIndex = static_cast<std::int16_t>(found - names.begin());
            }
            entry.values = HourlyValues(line);
            file.entries.push_back(std::move(entry));
        } else if (keyword == "RECORD") {
            NonHourlyRecord record;
            record.componentName = line.Name();
            // The 13 integers fill key[0] to key[12] in order, then a ":" field must follow.
            for (std::int16_t& integer : record.key)
                integer = line.Integer(INT16_MIN, INT16_MAX);
            if (line.Word() != ":")
                line.Fail("expected \":\" after the 13 integers");
            while (!line.AtEnd())
                record.values.push_back(line.Number());
            file.records.push_back(std::move(record));
        } else if (keyword == "LOCATION") {
            WeatherHeader header;
            header.location = line.Name();
            header.latitude = static_cast<float>(line.Number());
            header.longitude = static_cast<float>(line.Number());
            header.timeZone = line.Integer(-12, 12);
            line.End();
            // A later LOCATION line replaces an earlier one.
            site = header;
        } else {
            line.Fail("unknown line \"" + keyword + "\"");
        }
    }
    // Derived only for a calendar year. With year 0 and no JAN1 line, the weekday stays 0.
    if (!weekdayGiven && IsValidYear(file.header.year))
        file.header.jan1Weekday = static_cast<std::int16_t>(Jan1Weekday(file.header.year));
    // Only formatting errors are caught here and prefixed with the name. Errors from the lines
    // were thrown earlier and already carry "name:N: ".
    try {
        if (site)
            return FormatWeather(file, *site, name);
        return FormatResultsFile(file);
    } catch (const FormatError& error) {
        throw FormatError(name + ": " + error.what());
    }
}

} // namespace resultsformat
