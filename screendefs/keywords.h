// The keyword tables that the readers of the screen-definition files share:
// each reader takes one bare token from the stream and turns it into its
// number, or raises the table's parse error with the token.
#pragma once

#include "textrecordfile.h"

#include <cstdint>

namespace panorix {

// Record types of the screen and control files; the control types the
// editor switches on are among them.
enum PXRecordType : int16_t {
    PX_END = 0,
    PX_MENU = 1,
    PX_NAVBAR = 2,
    PX_DATAWIN = 3,
    PX_DIAGWIN = 4,
    PX_CTRLWIN = 5,
    PX_MODDLG = 6,
    PX_NONMODDLG = 7,
    PX_MODTABDLG = 8,
    PX_NONMODTABDLG = 9,
    PX_TABPAGE = 10,
    PX_DATANAVWIN = 11,
    PX_LABEL = 12,
    PX_EDIT = 13,
    PX_NAVEDIT = 14,
    PX_COMBO = 15,
    PX_BUTTON = 16,
    PX_BMPBUTTON = 17,
    PX_ICONBUTTON = 18,
    PX_CHECKBOX = 19,
    PX_RADIOFIRST = 20,
    PX_RADIONEXT = 21,
    PX_STATIC = 22,
    PX_BITMAP = 23,
    PX_METAFILE = 24,
    PX_GRAPH = 25,
    PX_SPREAD = 26,
    PX_SPREADHEADER = 27,
    PX_MAPCOMBO = 28,
    PX_LINE = 29,
    PX_RECT = 30,
    PX_VYNCOMMANDLIST = 31,
    PX_VYNCOMKEYLIST = 32,
    PX_TREECTRL = 33,
    PX_ICONINSTALL = 34,
    PX_CASE = 35,
    PX_ENDCASE = 36,
    PX_ICONCASE = 37,
};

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
