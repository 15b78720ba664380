// Raster operations on pixel values. A binary operation (drawing mode) R2_x
// is the truth table x - 1 over pen P = 1100 and destination D = 1010; a
// ternary operation is the truth table in bits 16-23 of its code over
// pattern P = 11110000, source S = 11001100 and destination D = 10101010.
// Both are evaluated bitwise on whole pixels, so every colour channel (and a
// monochrome pixel's all-or-nothing value) follows the same table.
#pragma once

#include "win/gdisurface.h"

namespace gdi {

using internal::Pixel;
using internal::PixelMask;

// Evaluates a 2-input truth table: bit (p << 1 | d) of `table`.
constexpr Pixel EvaluateRop2Table(unsigned table, Pixel p, Pixel d)
{
    Pixel result = 0;
    if (table & 1)
        result |= ~p & ~d;
    if (table & 2)
        result |= ~p & d;
    if (table & 4)
        result |= p & ~d;
    if (table & 8)
        result |= p & d;
    return result & PixelMask;
}

constexpr Pixel ApplyRop2(int mode, Pixel pen, Pixel destination)
{
    return EvaluateRop2Table(static_cast<unsigned>(mode - 1) & 15, pen, destination);
}

// Evaluates a 3-input truth table: bit (p << 2 | s << 1 | d) of `index`.
constexpr Pixel EvaluateRop3(unsigned index, Pixel p, Pixel s, Pixel d)
{
    switch (index) {
    case 0x00:
        return 0;
    case 0xFF:
        return PixelMask;
    case 0xCC:
        return s;
    case 0xF0:
        return p;
    case 0xAA:
        return d;
    case 0x55:
        return ~d & PixelMask;
    case 0x33:
        return ~s & PixelMask;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0x5A:
        return p ^ d;
    case 0xC0:
        return p & s;
    case 0xBB:
        return (~s | d) & PixelMask;
    case 0x44:
        return s & ~d & PixelMask;
    case 0x11:
        return ~(s | d) & PixelMask;
    case 0xFB:
        return (p | ~s | d) & PixelMask;
    case 0xB8: // "PSDPxax": source selects pattern or destination
        return ((p ^ d) & s) ^ p;
    case 0xE2: // "DSPDxax"
        return ((p ^ d) & s) ^ d;
    default:
        break;
    }
    Pixel result = 0;
    for (unsigned term = 0; term < 8; ++term) {
        if (!(index & (1u << term)))
            continue;
        Pixel pp = term & 4 ? p : ~p;
        Pixel ss = term & 2 ? s : ~s;
        Pixel dd = term & 1 ? d : ~d;
        result |= pp & ss & dd;
    }
    return result & PixelMask;
}

constexpr unsigned Rop3Index(DWORD rop)
{
    return (rop >> 16) & 0xFF;
}
// Whether the result depends on the source, the pattern, the destination.
constexpr bool Rop3UsesSource(unsigned index)
{
    return ((index >> 2) ^ index) & 0x33;
}
constexpr bool Rop3UsesPattern(unsigned index)
{
    return ((index >> 4) ^ index) & 0x0F;
}
constexpr bool Rop3UsesDestination(unsigned index)
{
    return ((index >> 1) ^ index) & 0x55;
}

} // namespace gdi
