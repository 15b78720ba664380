// Reading the results files the viewer opens: their content by the path
// and kind of a ResultsFileInfo, the entry table GETREPORTINDICES fills,
// and the calendar the data of a file follow.
#pragma once

#include "calendar.h"
#include "include/hourlux/hourlux.h"

#include "resultsformat/results.h"

#include <memory>

namespace hourlux {

// The file a record names, open for reading its series. A file is indexed
// and its checksum checked once; later calls take it as it was opened while
// its stamp (size, time, identity) stays the same, and open it anew when
// that changes. Throws resultsformat::FormatError when it is missing or
// damaged, or when its content is not of the record's kind.
std::shared_ptr<const resultsformat::ResultsReader> OpenRecordFile(const ResultsFileInfo& info);

// Fills the record's component names, entry table and weather year from
// the file's content; its path, name and kind stay.
void FillEntryTable(ResultsFileInfo& info, const resultsformat::ResultsFile& file);

// The calendar of a file's data: January 1's weekday by the record's
// weather year when it is valid (the viewer may have given a weather file
// one), else the file's own; the holidays are the file's. A calendar is
// made once for each weekday and set of holidays and shared.
std::shared_ptr<const Calendar> CalendarOf(const ResultsFileInfo& info,
                                           const resultsformat::ResultsHeader& header);

} // namespace hourlux
