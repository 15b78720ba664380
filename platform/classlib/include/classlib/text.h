// The class library's view of the system's text rules (collation and case
// of Windows-1252 text).
#pragma once

#include <cstddef>

namespace classlib {

int CollateText(const char* a, const char* b, bool ignoreCase);
void UpperCaseText(char* text, std::size_t length);
void LowerCaseText(char* text, std::size_t length);

} // namespace classlib
