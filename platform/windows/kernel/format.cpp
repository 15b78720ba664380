// MulDiv and wsprintf.
#include "win/text.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    std::int64_t magnitude = (product < 0 ? -product : product);
    std::int64_t divisor = denominator < 0 ? -static_cast<std::int64_t>(denominator) : denominator;
    std::int64_t quotient = (magnitude + divisor / 2) / divisor;
    if ((product < 0) != (denominator < 0))
        quotient = -quotient;
    if (quotient > INT_MAX || quotient < INT_MIN)
        return -1;
    return static_cast<int>(quotient);
}

namespace {

constexpr std::size_t FormatLimit = 1024;

struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    int precision = -1;
};

void Pad(std::string& out, const std::string& field, const Conversion& spec, bool numeric)
{
    std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
    std::size_t padding = field.size() < width ? width - field.size() : 0;
    if (spec.leftAlign) {
        out += field;
        out.append(padding, ' ');
    } else if (spec.zeroPad && numeric) {
        // Zeros go after a sign.
        std::size_t sign = !field.empty() && field[0] == '-' ? 1 : 0;
        out += field.substr(0, sign);
        out.append(padding, '0');
        out += field.substr(sign);
    } else {
        out.append(padding, ' ');
        out += field;
    }
}

// A width or precision, digit by digit: past what the output can hold it
// stays there, so no field is larger than the output and nothing overflows.
int Accumulate(int value, char digit)
{
    return std::min(value * 10 + (digit - '0'), static_cast<int>(FormatLimit));
}

} // namespace

int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments)
{
    if (!buffer)
        return 0;
    std::string out;
    for (const char* p = format ? format : ""; *p && out.size() < FormatLimit; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char* start = p++;
        Conversion spec;
        for (;; ++p) {
            if (*p == '-')
                spec.leftAlign = true;
            else if (*p == '0')
                spec.zeroPad = true;
            else
                break;
        }
        while (*p >= '0' && *p <= '9')
            spec.width = Accumulate(spec.width, *p++);
        if (*p == '.') {
            spec.precision = 0;
            while (*++p >= '0' && *p <= '9')
                spec.precision = Accumulate(spec.precision, *p);
        }
        if (*p == 'l' || *p == 'h')
            ++p;
        char number[32];
        switch (*p) {
        case 'd':
        case 'i':
            std::snprintf(number, sizeof number, "%d", va_arg(arguments, int));
            Pad(out, number, spec, true);
            break;
        case 'u':
            std::snprintf(number, sizeof number, "%u", va_arg(arguments, unsigned));
            Pad(out, number, spec, true);
            break;
        case 'x':
        case 'X':
            std::snprintf(number, sizeof number, *p == 'x' ? "%x" : "%X", va_arg(arguments, unsigned));
            Pad(out, number, spec, true);
            break;
        case 'c':
            Pad(out, std::string(1, static_cast<char>(va_arg(arguments, int))), spec, false);
            break;
        case 's': {
            const char* s = va_arg(arguments, const char*);
            std::string field = s ? s : "(null)";
            if (spec.precision >= 0 && field.size() > static_cast<std::size_t>(spec.precision))
                field.resize(static_cast<std::size_t>(spec.precision));
            Pad(out, field, spec, false);
            break;
        }
        case '%':
            out += '%';
            break;
        case 0:
            --p; // a lone "%" at the end is written as it stands
            out += start;
            break;
        default: // not a conversion: written as it stands
            out.append(start, p + 1);
            break;
        }
    }
    if (out.size() > FormatLimit)
        out.resize(FormatLimit);
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    return static_cast<int>(out.size());
}

int wsprintf(LPSTR buffer, LPCSTR format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int length = wvsprintf(buffer, format, arguments);
    va_end(arguments);
    return length;
}
