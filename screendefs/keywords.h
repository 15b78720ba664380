// The keyword tables that the readers of the screen-definition files share:
// each reader takes one bare token from the stream and turns it into its
// number, or raises the table's parse error with the token.
#pragma once

#include "panorix/pxrecordtype.h"
#include "textrecordfile.h"

#include <cstdint>

namespace panorix {

int16_t ReadRecordType(CTextRecordFile& file);       // error 0
int16_t ReadJustification(CTextRecordFile& file);    // error 15
int32_t ReadFontType(CTextRecordFile& file);         // error 16
int16_t ReadArrowType(CTextRecordFile& file);        // error 17
int16_t ReadPlacement(CTextRecordFile& file);        // error 18
int16_t ReadWeatherFileType(CTextRecordFile& file);  // error 0
int16_t ReadSpreadMode(CTextRecordFile& file);       // error 20
int16_t ReadSpreadHeaderType(CTextRecordFile& file); // error 21
int16_t ReadSpreadKeyType(CTextRecordFile& file);    // error 22
int16_t ReadSpreadDisplay(CTextRecordFile& file);    // error 30
int16_t ReadComparison(CTextRecordFile& file);       // no error: 0 when unknown
int16_t ReadConditionType(CTextRecordFile& file);    // error 40

// The pen style of a token already read; -1 when unknown.
int16_t LineStyleOf(const char* token);

// The keyword of a record type as the command/keyword listing writes it.
CString RecordTypeText(int16_t recordType);

} // namespace panorix
