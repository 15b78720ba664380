// Points, rectangles and sizes as the system's records hold them.
//
// The fields are 16-bit, as the records were: a RECT is 8 bytes and a POINT
// 4, so records that embed them keep their sizes and a POINT packs into the
// low 32 bits of a message parameter. Coordinates of the graphics interface
// are 16-bit anyway; calls take plain int arguments, compute in int and store
// into these fields only at the end. Write `RECT r; r.left = x;` or
// `SetRect`-style helpers rather than brace lists from int variables (those
// would be narrowing conversions).
#pragma once

#include "win/types.h"

struct POINT {
    std::int16_t x;
    std::int16_t y;
};

struct SIZE {
    std::int16_t cx;
    std::int16_t cy;
};

struct RECT {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
};

static_assert(sizeof(POINT) == 4 && sizeof(SIZE) == 4 && sizeof(RECT) == 8);

using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPSIZE = SIZE*;

// A point packed in the low 32 bits of a message parameter or a DWORD result:
// x in the low word, y in the high word, both signed.
constexpr POINT MAKEPOINT(std::uintptr_t packed)
{
    return POINT{static_cast<std::int16_t>(packed & 0xFFFF),
                 static_cast<std::int16_t>((packed >> 16) & 0xFFFF)};
}
