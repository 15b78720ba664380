// The fields of report and filter files as the document model exchanges
// them with the viewer's text record file: each operation reads when the
// file is loading and writes otherwise, with the stream widths of the
// record file (strings the larger of length + 2 and 10, integers 8, reals 9
// narrowed to single precision). Labels, breaks and sections are written
// only; reading passes over them.
#pragma once

#include "classlib.h"

#include <cstdint>

namespace lumira {
class CTextRecordFile;
}
using CReportFile = lumira::CTextRecordFile;

namespace reportio {

bool IsLoading(const CReportFile& file);

void Exchange(CReportFile& file, int16_t& value);
void Exchange(CReportFile& file, double& value);
void Exchange(CReportFile& file, float& value);
void Exchange(CReportFile& file, CString& text);
// Into a fixed field of `size` bytes: a longer text keeps what fits.
void ExchangeChars(CReportFile& file, char* text, int size);
void ExchangeShorts(CReportFile& file, int16_t* values, int count);
void ExchangeDoubles(CReportFile& file, double* values, int count);

// A count or index read from the file: a value outside [lowest, highest]
// (judged before any 16-bit truncation) refuses the file, naming the field.
void ExchangeBounded(CReportFile& file, int16_t& value, int lowest, int highest, const char* field);

// Reading: a value that is read and dropped.
void SkipInteger(CReportFile& file);
void SkipReal(CReportFile& file);
void SkipString(CReportFile& file);

// Writing only.
void Break(CReportFile& file, int count = 1);
void Label(CReportFile& file, const char* text);
void Section(CReportFile& file, const char* title);

// Refuses the file: the field's value is out of range (code 6), said as
// "Points per series '32767' is out of range (0 to 8784)".
[[noreturn]] void RefuseField(CReportFile& file, const char* field, long value, int lowest, int highest);

} // namespace reportio
