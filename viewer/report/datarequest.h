// Results files and data requests: the application's table of open results
// files and its slot operations, and a report object's request for values
// (its series, hourly filters and strings), with the request's part of the
// report file. The records are HOURLUX's.
#pragma once

#include "classlib.h"
#include "files/reportio.h"
#include "hourlux/hourlux.h"

#include <array>
#include <cstdint>

// ---- Results files ----

// The results files a report reads, by slot; each entry is the results
// files' own (filled when a report's data are loaded).
using ResultsFileTable = std::array<ResultsFileInfo*, 8>;
extern ResultsFileTable& ResultsFiles;

// The first empty slot of the application's table, -1 when all 8 are used.
int16_t FindFreeResultsSlot();
// Frees the slot's record and moves the later ones down; nothing when empty.
void CloseResultsFile(int16_t slot);
void CloseAllResultsFiles();
// The number of leading filled slots.
int16_t CountResultsFiles();
// 1 when the file opens for reading, else 0.
int16_t FileExists(const char* path);
// The kind of a results file by its extension (hourlux::ResultsKind).
int16_t ResultsKindOfPath(const char* path);

// A run replaces the results files of a project whole, each under its old
// name: an open file's record, and the values read from it, describe the
// version of the file its entry table was read from. These three keep
// which version that was (its size, time of last change and identity on its
// disk), so that what the report shows can be brought up to a later run.
//
// Reads the entry table of the slot's file (GETREPORTINDICES, for an
// hourly, non-hourly or weather file: the kinds that have one) and remembers
// the version it read; 0 when the file cannot be read, its record then as it
// was.
SHORT ReadReportIndices(int16_t slot);
// Whether a run has rewritten, replaced or removed an open results file
// since its entry table was read (or a record's table was not read through
// ReadReportIndices). Only the files' status is taken: nothing is read.
bool ResultsFilesRewritten();
// Reads the entry table of every open results file that ResultsFilesRewritten
// finds rewritten again; FALSE when one of them cannot be read (what it is
// now is remembered, so that it is not tried again until it changes).
BOOL ReadRewrittenResultsFiles();

// ---- Requests ----

// The most points a series has: the hours of a leap year, the longest
// period a results file covers. A request's value block holds at most this
// many points of each of its 12 data series.
inline constexpr int MaxSeriesPoints = 8784;

void InitDataRequest(DataRequest& request);
void InitSeriesSpec(DataRequest& request, int row);
// The rows 0-11 assigned to a results file.
int16_t CountAssignedSeries(const SeriesSpec* series);
// The points per series, from row 0 and the results file its slot names; 0
// after a message ("EXTOBJCT - GetNumberOfPoints()") when it cannot be told,
// as for a non-hourly series whose point count lies outside 0 to
// MaxSeriesPoints.
int16_t GetNumberOfPoints(const DataRequest& request);
// The decimals with which values from `a` to `b` are shown, `wanted` at most.
int16_t DecimalPlaces(double a, double b, int16_t wanted);
// Null outside 0-14 and 0-2.
const char* GraphTypeName(int type);
const char* ResultsTypeName(int kind);
// Frees the request's value block.
void FreeRequestValues(DataRequest& request);

// The request's part of the report file ("Graph Data"). Counts beyond their
// arrays, points per series beyond MaxSeriesPoints and assigned series
// beyond the 12 data rows refuse the file: they size the value block.
void SerializeDataRequest(DataRequest& request, CReportFile& file, int16_t version);
void SerializeSeriesSpecs(SeriesSpec& series, CReportFile& file, int16_t version);
void SerializeStrings(char* string, CReportFile& file);
