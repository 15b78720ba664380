// A report's header: its name, four description lines and which results
// files it draws on, by source (a project run or a weather file) with each
// file's extension and label. The report list keeps one per report file,
// with the file's path and packed date and time; the report document embeds
// one. Also the tables a report file names things by: the results-file
// extensions with their labels and kinds, and the paper sizes.
#pragma once

#include "classlib.h"
#include "files/textrecordfile.h"
#include "typedarrays.h"

#include <cstdint>

// The results-file extensions a report names by index: 0 ".lin" .. 6
// ".eei", 7 any other.
inline constexpr int ResultsExtensionCount = 8;
const char* ResultsFileExtension(int index); // ".*" for 7 and outside
const char* ResultsFileLabel(int index);     // "File:" for 7 and outside
// 0 hourly (0-1), 1 non-hourly (2-4), 2 weather (5), 3 EEI (6), 7 otherwise.
int16_t ResultsFileKind(int index);

// Source labels.
inline constexpr const char* ProjectSourceLabel = "Project / Run:";
inline constexpr const char* WeatherSourceLabel = "Weather File:";

// The printer's paper size codes 1 to 41 by the names report files store.
const char* PaperSizeName(int code);   // "Letter" outside 1-41
int16_t PaperSizeId(const char* name); // 1 when no name is equal (with case)

class CLumiraDocHeader : public CObject {
    DECLARE_DYNAMIC(CLumiraDocHeader)
public:
    CLumiraDocHeader() = default;

    // The packed date and time as text, through the class library's time
    // format; year 1980 + date / 512, month bits 5-8, day bits 0-4, hour
    // bits 11-15 of the time, minute bits 5-10.
    CString FormatFileTime(const char* format) const;

    // Reads (loading) or writes the header fields of a report file; the
    // version read is the report's (no step of the header depends on it yet).
    void SerializeText(lumira::CTextRecordFile& file, int16_t version);
    // Empties every saved field.
    void Clear();
    // The name and the four description lines, as Edit Report edits them,
    // taken from another header.
    void TakeTexts(const CLumiraDocHeader& from);

    // Not saved: set by the report list.
    CString FilePath;
    uint16_t FileDate = 0;
    uint16_t FileTime = 0;

    CString Name;
    CString Description[4];
    int16_t NumSources = 0;
    CStringArray SourceLabels;
    int16_t NumFiles = 0;
    CIntArray FileSource;
    CIntArray FileExtension;
    CStringArray FileLabel;
    int16_t WeatherYear = 0;
};

// The settings after the version: the paper name (version 3 on) or the
// paper's width and height in inches (versions 1 and 2), landscape and print
// in black and white.
struct ReportSettings {
    int16_t version = 0;
    BOOL hasPaperName = FALSE;
    CString paperName;
    int16_t landscape = 0;
    int16_t printInBW = 1;
};

// The settings a report file holds after its version (none before version 1).
void ReadReportSettings(lumira::CTextRecordFile& file, ReportSettings& settings);

// The leading part of a report file as the report list reads it: version,
// settings (dropped) and header. Raises what the reading raises.
void ReadReportListing(lumira::CTextRecordFile& file, CLumiraDocHeader& header);
