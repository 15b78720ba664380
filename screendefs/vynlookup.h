// Names of the VYN vocabulary turned into KEYVANT's indexes while a
// definition file is read; a name the vocabulary does not know is a parse
// error of the file being read.
#pragma once

#include "keyvant/keyvant.h"

#include "classlib.h"

#include <cstdint>

namespace panorix {

// The command alone (qualifier 1); error 27 with the command name.
VynInfo LookUpCommand(const CString& command, const char* context);
// Command and keyword with the qualifier; error `errorCode` (28 unless said)
// with "command / keyword", or with the command name alone for error 27.
VynInfo LookUpKeyword(const CString& command, const CString& keyword, int16_t qualifier, const char* context,
                      int16_t errorCode = 28);
// The insert of error 28.
CString CommandKeywordText(const CString& command, const CString& keyword);
// Whether a keyword written without a qualifier is relative to the command's
// keyword set: the command has two sets or more.
int16_t KeywordSetFlag(int16_t qualifier, int16_t command);

} // namespace panorix
