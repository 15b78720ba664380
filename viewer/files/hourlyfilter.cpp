/*
 * Keeps the hourly filter's index texts and its default, copy, comparison and text form.
 * SetDefaultFilter zeroes the record before filling it, and CopyFilter zeroes the description's
 * tail, so CompareFilters can compare the fields after the description byte by byte.
 * SerializeFilter is one path for both reading and writing. It serves inside a report file and,
 * through LoadSaveFilterFile, as a whole filter file. ReadFilterDescription reads only the start
 * of such a file, to get a name to list.
 */
#include "files/hourlyfilter.h"

#include "files/reviewini.h"
#include "files/textrecordfile.h"

#include <algorithm>
#include <cstring>

namespace filtertext {
namespace {

// Each table is indexed by the value the filter stores in the matching field; the spans below
// expose them with their sizes.
constexpr const char* DisplayPeriodTexts[] = {"Year", "Season", "Month", "Week", "Day", "Hour"};
constexpr const char* TimeStepTexts[] = {"Annual", "Seasonal", "Monthly", "Weekly", "Daily", "Hourly"};
constexpr const char* WeekDayTexts[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                        "Thursday", "Friday", "Saturday"};
constexpr const char* SeasonTexts[] = {"Winter", "Spring", "Summer", "Fall"};
constexpr const char* MonthTexts[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
// There are 24 entries; index h names hour h of the day, so 0 is midnight to 1 AM.
constexpr const char* HourRangeTexts[] = {
    "12AM - 1AM", "1AM - 2AM", "2AM - 3AM", "3AM - 4AM",  "4AM - 5AM",   "5AM - 6AM",
    "6AM - 7AM",  "7AM - 8AM", "8AM - 9AM", "9AM - 10AM", "10AM - 11AM", "11AM - Noon",
    "Noon - 1PM", "1PM - 2PM", "2PM - 3PM", "3PM - 4PM",  "4PM - 5PM",   "5PM - 6PM",
    "6PM - 7PM",  "7PM - 8PM", "8PM - 9PM", "9PM - 10PM", "10PM - 11PM", "11PM - 12AM"};
constexpr const char* PeriodFilterTexts[] = {
    "Peak Hourly Value", "Minimum Hourly Value", "Peak Daily Sum",   "Minimum Daily Sum",
    "Peak Weekly Sum",   "Minimum Weekly Sum",   "Peak Monthly Sum", "Minimum Monthly Sum",
    "Peak Seasonal Sum", "Minimum Seasonal Sum"};
constexpr const char* StartHourTexts[] = {
    "Midnight", "1 AM", "2 AM", "3 AM", "4 AM", "5 AM", "6 AM", "7 AM", "8 AM", "9 AM", "10 AM", "11 AM",
    "Noon",     "1 PM", "2 PM", "3 PM", "4 PM", "5 PM", "6 PM", "7 PM", "8 PM", "9 PM", "10 PM", "11 PM"};
// Index h names the end of hour h, so 23 is Midnight, the end hour the default gives every range.
constexpr const char* EndHourTexts[] = {
    "1 AM", "2 AM", "3 AM", "4 AM", "5 AM", "6 AM", "7 AM", "8 AM", "9 AM", "10 AM", "11 AM", "Noon",
    "1 PM", "2 PM", "3 PM", "4 PM", "5 PM", "6 PM", "7 PM", "8 PM", "9 PM", "10 PM", "11 PM", "Midnight"};
// There are eight day types, the eighth being holidays.
constexpr const char* DayTypeTexts[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Hol"};
constexpr const char* DataDescriptionTexts[] = {
    "Single",           "Peak",         "Minimum",         "Sum",         "Average",         "Daily Peak",
    "Daily Minimum",    "Daily Sum",    "Daily Average",   "Weekly Peak", "Weekly Minimum",  "Weekly Sum",
    "Weekly Average",   "Monthly Peak", "Monthly Minimum", "Monthly Sum", "Monthly Average", "Seasonal Peak",
    "Seasonal Minimum", "Seasonal Sum", "Seasonal Average"};
constexpr const char* DescriptionFilterTexts[] = {"Peak", "Minimum", "Peak Sum", "Minimum Sum"};

} // namespace

const std::span<const char* const> DisplayPeriods{DisplayPeriodTexts};
const std::span<const char* const> TimeSteps{TimeStepTexts};
const std::span<const char* const> WeekDays{WeekDayTexts};
const std::span<const char* const> Seasons{SeasonTexts};
const std::span<const char* const> Months{MonthTexts};
const std::span<const char* const> HourRanges{HourRangeTexts};
const std::span<const char* const> PeriodFilters{PeriodFilterTexts};
const std::span<const char* const> StartHours{StartHourTexts};
const std::span<const char* const> EndHours{EndHourTexts};
const std::span<const char* const> DayTypes{DayTypeTexts};
const std::span<const char* const> DataDescriptions{DataDescriptionTexts};
const std::span<const char* const> DescriptionFilters{DescriptionFilterTexts};

} // namespace filtertext

void SetDefaultFilter(HourlyFilter& filter)
{
    // Every field not set below stays 0, such as each start hour (Midnight) and the range start
    // month. Zeroing the whole record, padding included, also keeps CompareFilters' bytewise tail
    // comparison from seeing leftover bytes.
    std::memset(&filter, 0, sizeof filter);
    filter.kind = 1;
    std::strcpy(filter.description, "Hourly data for the week of Jan. 1 (default)");
    filter.displayPeriod = hourlux::PeriodWeek;
    filter.timeStep = hourlux::StepHourly;
    filter.userDefined = 1;
    // Every day type is included in each of the three day selections.
    std::fill(std::begin(filter.periodFilterDays), std::end(filter.periodFilterDays), int16_t(1));
    filter.periodFilterEndHour = 23;
    filter.rangeEndMonth = 11;
    filter.rangeEndDay = 30;
    filter.rangeEndHour = 23;
    std::fill(std::begin(filter.descriptionDays), std::end(filter.descriptionDays), int16_t(1));
    filter.descriptionEndHour = 23;
    std::fill(std::begin(filter.descriptionFilterDays), std::end(filter.descriptionFilterDays), int16_t(1));
    filter.descriptionFilterEndHour = 23;
}

void CopyFilter(HourlyFilter* destination, const HourlyFilter* source)
{
    if (!destination || !source || destination == source)
        return;
    HourlyFilter copy = *source;
    // The description as text: what follows its terminator is not carried.
    std::memset(copy.description, 0, sizeof copy.description);
    // At most FilterDescriptionLength characters, up to the first terminator, are kept; the rest
    // of the array is zero.
    std::memcpy(copy.description, source->description, strnlen(source->description, FilterDescriptionLength));
    *destination = copy;
}

BOOL CompareFilters(const HourlyFilter& a, const HourlyFilter& b)
{
    // The description is compared as text: strncmp stops at the terminator, so bytes after it do
    // not matter.
    if (a.kind != b.kind || std::strncmp(a.description, b.description, sizeof a.description) != 0)
        return FALSE;
    auto tail = [](const HourlyFilter& f) { return reinterpret_cast<const char*>(&f.displayPeriod); };
    // Every byte from displayPeriod to the end of the record is compared, padding included, so a
    // new field placed after displayPeriod joins the comparison with no change here.
    constexpr size_t tailSize = sizeof(HourlyFilter) - offsetof(HourlyFilter, displayPeriod);
    return std::memcmp(tail(a), tail(b), tailSize) == 0;
}

// ---- The filter text and filter files ----

using namespace reportio;

void SerializeFilter(HourlyFilter& f, CReportFile& file)
{
    // The same calls read or write, so their order is the file's layout; reordering any step makes
    // files written before unreadable.
    Break(file);
    Label(file, "Filter Data");
    Exchange(file, f.kind);
    // Only a filter of kind 1 has its fields in the file: one of another
    // kind is written as it is read, by its kind alone.
    if (f.kind != 1)
        return;
    // This leaves room for FilterDescriptionLength characters and the terminator.
    ExchangeChars(file, f.description, FilterDescriptionLength + 1);
    for (int16_t* field : {&f.displayPeriod, &f.timeStep, &f.userDefined, &f.season, &f.month, &f.day,
                           &f.hour, &f.periodFilter})
        Exchange(file, *field);
    // Each of the three day arrays holds one value per hourlux::DayTypes day type.
    ExchangeShorts(file, f.periodFilterDays, hourlux::DayTypes);
    for (int16_t* field :
         {&f.periodFilterStartHour, &f.periodFilterEndHour, &f.rangeStartMonth, &f.rangeStartDay,
          &f.rangeStartHour, &f.rangeEndMonth, &f.rangeEndDay, &f.rangeEndHour, &f.dataDescription})
        Exchange(file, *field);
    ExchangeShorts(file, f.descriptionDays, hourlux::DayTypes);
    Exchange(file, f.descriptionStartHour);
    Exchange(file, f.descriptionEndHour);
    Exchange(file, f.descriptionFilter);
    ExchangeShorts(file, f.descriptionFilterDays, hourlux::DayTypes);
    Exchange(file, f.descriptionFilterStartHour);
    Exchange(file, f.descriptionFilterEndHour);
    Exchange(file, f.weekStartDay);
}

namespace {

CString FilterFolder()
{
    return GetReviewIniString("paths", "filterPath");
}

} // namespace

void LoadSaveFilterFile(HourlyFilter& filter, CString name, BOOL load)
{
    // The name carries no extension and the configured filter extension is appended;
    // ReadFilterDescription instead takes a name that already has one.
    CString path = FilterFolder() + name + GetReviewIniString("defaultExtensions", "filterExt");
    lumira::CTextRecordFile file;
    // Without modeLoad the file is opened for saving.
    if (!file.Open(path, load ? lumira::CTextRecordFile::modeLoad : 0))
        AfxThrowFileException(CFileException::generic, -1, path);
    SerializeFilter(filter, file);
    // This happens only on loading: a saved filter keeps an empty description.
    if (load && filter.description[0] == '\0')
        std::strncpy(filter.description, name, FilterDescriptionLength);
    file.Close();
}

CString ReadFilterDescription(CString fileName)
{
    CString path = FilterFolder() + fileName;
    lumira::CTextRecordFile file;
    if (!file.Open(path, lumira::CTextRecordFile::modeLoad))
        AfxThrowFileException(CFileException::generic, -1, path);
    // The first integer, the filter's kind, is passed over; the string after it is taken as the
    // description.
    file.ReadInteger();
    CString description = file.ReadString();
    file.Close();
    // A longer description is cut to the FilterDescriptionLength characters a filter keeps.
    if (description.GetLength() > FilterDescriptionLength)
        description = description.Left(FilterDescriptionLength);
    return description.IsEmpty() ? fileName : description;
}
