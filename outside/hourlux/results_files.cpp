/*
 * Turns a viewer record into an open results reader, copies a file's content into the record's
 * fixed tables, and shares calendars. OpenRecordFile maps the record's kind to the format's kind
 * and takes a reader from a process-wide list of recently used files, keyed by host path and file
 * stamp. It then checks that the content holds that kind. FillEntryTable clears the record and
 * refills its names and entries, keeping at most 64 names and 1024 entries. CalendarOf keeps its
 * own recently used list under its own mutex, and each list holds at most 16 items.
 */
#include "results_files.h"

#include "verbix/numbering.h"
#include "win/filesystem.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace hourlux {

namespace {

// Stops at the first NUL or at `size`, so a path field with no NUL yields all of its 129
// characters.
std::string Field(const char* text, std::size_t size)
{
    return std::string(text, strnlen(text, size));
}

// KindOther and any value not listed fall through the switch to the throw.
resultsformat::FileKind FormatKindOf(std::int16_t kind, const std::string& path)
{
    switch (kind) {
    case KindHourly:
        return resultsformat::FileKind::Hourly;
    case KindNonHourly:
        return resultsformat::FileKind::NonHourly;
    case KindWeather:
        return resultsformat::FileKind::Weather;
    case KindEei:
        return resultsformat::FileKind::Eei;
    }
    throw resultsformat::FormatError(path + ": results files of kind " + std::to_string(kind) +
                                     " are not read");
}

// The whole field is zeroed first and at most 32 characters are copied, so the field always ends
// with a NUL; a 40-character name keeps its first 32.
void CopyName(char (&field)[NameSize], const std::string& name)
{
    std::memset(field, 0, NameSize);
    std::memcpy(field, name.data(), std::min<std::size_t>(name.size(), NameSize - 1));
}

// The results files opened lately, by host path, the most recently used
// first. The viewer shows a handful of files at a time (ResultsSlots), so a
// few more than that are kept.
class OpenedFiles {
public:
    // The file a DOS path names: the one kept while its stamp stays the
    // same, else opened anew.
    std::shared_ptr<const resultsformat::ResultsReader> Open(const std::string& path)
    {
        std::string hostPath;
        struct stat status {};
        // A path not found on the host is opened without being kept, so a later call looks for it
        // again.
        if (!dosfs::ExistingHostPath(path, hostPath, status))
            // Opening says why it cannot be read.
            return std::make_shared<const resultsformat::ResultsReader>(dosfs::HostPath(path));
        const resultsformat::FileStamp stamp = resultsformat::StampOfStatus(status);
        {
            std::lock_guard lock(m_mutex);
            auto kept = std::find_if(m_files.begin(), m_files.end(),
                                     [&](const auto& file) { return file.first == hostPath; });
            if (kept != m_files.end()) {
                // An unchanged stamp reuses the reader; splice moves the node to the front without
                // copying it.
                if (kept->second->Stamp() == stamp) {
                    m_files.splice(m_files.begin(), m_files, kept);
                    return kept->second;
                }
                // A changed stamp drops the old reader before the file is reopened below; callers
                // still holding it keep their copy alive.
                m_files.erase(kept);
            }
        }
        // Opened outside the lock: an opening reads the whole file.
        auto opened = std::make_shared<const resultsformat::ResultsReader>(hostPath);
        std::lock_guard lock(m_mutex);
        m_files.emplace_front(hostPath, opened);
        // The least recently used reader falls off the back once more than 16 are kept.
        if (m_files.size() > KeptFiles)
            m_files.pop_back();
        return opened;
    }

private:
    static constexpr std::size_t KeptFiles = 2 * ResultsSlots;
    std::mutex m_mutex;
    std::list<std::pair<std::string, std::shared_ptr<const resultsformat::ResultsReader>>> m_files;
};

} // namespace

std::shared_ptr<const resultsformat::ResultsReader> OpenRecordFile(const ResultsFileInfo& info)
{
    // Made on the first call and shared by all later calls.
    static OpenedFiles opened;
    const std::string path = Field(info.path, sizeof info.path);
    // The kind is checked before any file is touched, so an unread kind throws at once.
    const resultsformat::FileKind kind = FormatKindOf(info.kind, path);
    std::shared_ptr<const resultsformat::ResultsReader> file = opened.Open(path);
    // This is checked on every call, so a kept reader is checked again too.
    if (file->Content().header.kind != kind)
        throw resultsformat::FormatError(path + ": the file holds results of kind " +
                                         std::to_string(int(file->Content().header.kind)) + ", not of kind " +
                                         std::to_string(info.kind) + " as its extension says");
    return file;
}

void FillEntryTable(ResultsFileInfo& info, const resultsformat::ResultsFile& file)
{
    // Everything is cleared first, so names and entries past the new counts read as zero.
    std::memset(info.componentNames, 0, sizeof info.componentNames);
    std::memset(info.nameIndex, 0, sizeof info.nameIndex);
    std::memset(info.reportNumber, 0, sizeof info.reportNumber);
    std::memset(info.variableNumber, 0, sizeof info.variableNumber);
    std::memset(info.own, 0, sizeof info.own);

    // A non-hourly file names its components in its records.
    std::vector<std::string> names = file.header.componentNames;
    for (const auto& record : file.records)
        if (!record.componentName.empty() && names.size() < MaxComponents &&
            std::find(names.begin(), names.end(), record.componentName) == names.end())
            names.push_back(record.componentName);
    for (std::size_t i = 0; i < names.size() && i < MaxComponents; ++i)
        CopyName(info.componentNames[i], names[i]);

    int count = 0;
    if (file.header.kind == resultsformat::FileKind::NonHourly) {
        // Each record becomes one entry, in file order, with its name index set to -1 when the
        // record has no name or its name was not kept among the 64.
        for (const auto& record : file.records) {
            if (count == MaxEntries)
                break;
            const auto named = std::find(names.begin(), names.end(), record.componentName);
            info.reportNumber[count] = record.key[0];
            info.variableNumber[count] = record.key[1];
            info.nameIndex[count] = record.componentName.empty() || named == names.end()
                                        ? -1
                                        : std::int16_t(named - names.begin());
            ++count;
        }
    } else {
        const bool weather = file.header.kind == resultsformat::FileKind::Weather;
        for (const auto& entry : file.entries) {
            if (count == MaxEntries)
                break;
            info.reportNumber[count] = entry.reportNumber;
            // The viewer lists only entries whose numbers are both above 0.
            info.variableNumber[count] = weather ? verbix::WeatherVariableNumber : entry.variableNumber;
            info.nameIndex[count] = entry.nameIndex;
            ++count;
        }
    }
    // The count is at most 1024, so it fits the 16-bit field.
    info.entryCount = static_cast<std::int16_t>(count);
    // An invalid year is stored as 0.
    info.weatherYear = resultsformat::IsValidYear(file.header.year) ? file.header.year : 0;
}

std::shared_ptr<const Calendar> CalendarOf(const ResultsFileInfo& info,
                                           const resultsformat::ResultsHeader& header)
{
    const int jan1 = resultsformat::IsValidYear(info.weatherYear)
                         ? resultsformat::Jan1Weekday(info.weatherYear)
                         : header.jan1Weekday;
    // The calendars made lately, the most recently used first: a report
    // asks for the same few years again and again.
    struct Made {
        int jan1;
        std::vector<std::int16_t> holidays;
        std::shared_ptr<const Calendar> calendar;
    };
    static std::mutex mutex;
    static std::list<Made> made;
    constexpr std::size_t KeptCalendars = 2 * ResultsSlots;
    std::lock_guard lock(mutex);
    // A calendar matches only when the weekday and the whole holiday list, element by element, are
    // equal.
    auto kept = std::find_if(made.begin(), made.end(),
                             [&](const Made& m) { return m.jan1 == jan1 && m.holidays == header.holidays; });
    if (kept == made.end()) {
        // The calendar is built while the lock is held, so two threads asking at once share one.
        made.push_front({jan1, header.holidays, std::make_shared<const Calendar>(jan1, header.holidays)});
        if (made.size() > KeptCalendars)
            made.pop_back();
    } else {
        made.splice(made.begin(), made, kept);
    }
    // The front is either the calendar just found or the one just made.
    return made.front().calendar;
}

} // namespace hourlux
