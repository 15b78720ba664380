// Strings of the system: Windows-1252 case rules and collation, and the
// small string and arithmetic helpers programs call.
//
// lstrcmp and lstrcmpi compare by sort keys, not bytes: letters by their base
// letter whatever their case and accent, digits before letters, punctuation
// before digits; equal keys are told apart by accent, then (lstrcmp only) by
// case, lower case first.
#pragma once

#include "win/exports.h"
#include "win/types.h"

#include <cstdarg>
#include <string_view>

PLATFORM_API int lstrcmp(LPCSTR a, LPCSTR b);
PLATFORM_API int lstrcmpi(LPCSTR a, LPCSTR b);
PLATFORM_API LPSTR lstrcpy(LPSTR to, LPCSTR from);
// Copies at most size - 1 characters and always terminates.
PLATFORM_API LPSTR lstrcpyn(LPSTR to, LPCSTR from, int size);
PLATFORM_API LPSTR lstrcat(LPSTR to, LPCSTR from);
PLATFORM_API int lstrlen(LPCSTR text);

// Convert a string in place and return it. A "pointer" whose high word is 0
// carries a single character in its low byte, which is converted and
// returned the same way.
PLATFORM_API LPSTR AnsiUpper(LPSTR text);
PLATFORM_API LPSTR AnsiLower(LPSTR text);
PLATFORM_API UINT AnsiUpperBuff(LPSTR text, UINT length);
PLATFORM_API UINT AnsiLowerBuff(LPSTR text, UINT length);
PLATFORM_API LPSTR AnsiNext(LPCSTR current);
PLATFORM_API LPSTR AnsiPrev(LPCSTR start, LPCSTR current);

PLATFORM_API BOOL IsCharAlpha(char c);
PLATFORM_API BOOL IsCharAlphaNumeric(char c);
PLATFORM_API BOOL IsCharUpper(char c);
PLATFORM_API BOOL IsCharLower(char c);

// number × numerator / denominator with a 64-bit intermediate, rounded to
// the nearest integer (halves away from zero); -1 when the denominator is 0
// or the result does not fit.
PLATFORM_API int MulDiv(int number, int numerator, int denominator);

// printf-style formatting without floating point: %c %d %i %u %x %X %s and
// %%, with the flags "-" and "0", a width, a precision for strings and the
// size prefix "l" (which reads the same 32-bit value). Writes at most 1024
// characters and a terminating zero; returns the number written.
PLATFORM_API int wsprintf(LPSTR buffer, LPCSTR format, ...);
PLATFORM_API int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);

namespace text1252 {

PLATFORM_API char Upper(char c);
PLATFORM_API char Lower(char c);
// <0, 0 or >0 by the collation above.
PLATFORM_API int Compare(std::string_view a, std::string_view b, bool ignoreCase);
// Whether two texts are the same letters regardless of case (not of accent):
// how names are matched in the file namespace and in profile files.
PLATFORM_API bool EqualIgnoringCase(std::string_view a, std::string_view b);

} // namespace text1252
