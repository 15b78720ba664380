#include "classlib/text.h"

#include <cstring>
#include <strings.h>

// Provisional: plain byte rules until the kernel's Windows-1252 collation and
// case tables are in place.
namespace classlib {

int CollateText(const char* a, const char* b, bool ignoreCase)
{
    a = a ? a : "";
    b = b ? b : "";
    return ignoreCase ? ::strcasecmp(a, b) : std::strcmp(a, b);
}

void UpperCaseText(char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
}

void LowerCaseText(char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] >= 'A' && text[i] <= 'Z')
            text[i] = static_cast<char>(text[i] - 'A' + 'a');
    }
}

} // namespace classlib
