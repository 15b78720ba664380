// The readers of the picture files the picture controls show: a
// device-independent bitmap file and a placeable metafile file. Both take the
// file's bytes whole and check every size, count and offset their headers
// give against them before anything is taken; a header that does not add up
// gives nothing.
#pragma once

#include "classlib.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The largest picture side and colour table taken.
inline constexpr int32_t PictureSideLimit = 8192;
inline constexpr uint32_t PictureColourLimit = 256;

// A bitmap as the picture control keeps it: the information header (a core
// header is widened into one: its colour count and image size filled in),
// one four-byte entry per colour and the bits.
struct DibPicture {
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colours;
    std::vector<BYTE> bits;
};

// A bitmap file: the 14-byte "BM" header (optional), a 40-byte information
// or 12-byte core header, the colour table and the bits (at the offset the
// file header gives, else right after the table). Refused: another header
// size, planes other than 1, compression, a depth other than 1, 4, 8 or 24
// bits, a side of 0 or beyond the limit, more colours than the depth has or
// than the limit, an image size below what the rows need, and a table or
// bits reaching beyond the file or the bits overlapping the headers.
std::optional<DibPicture> ReadDibPicture(std::span<const BYTE> file);

// The bytes of a placeable metafile file: its bounding box and the metafile
// after the 22-byte header, its size in words taken from the metafile's
// header (the low 16 bits). Refused: a file shorter than the two headers, a
// placeable key that is wrong, an empty bounding box, a metafile header
// size other than 9 words, and a metafile longer than the file or shorter
// than its header.
struct PlaceableMetafile {
    RECT bounds{};
    std::vector<BYTE> metafile;
};
std::optional<PlaceableMetafile> ReadPlaceableMetafile(std::span<const BYTE> file);

// The bytes of a file of the DOS namespace, read in blocks of at most 32768
// bytes; nothing when it cannot be opened or read, or is larger than a
// global memory block may be.
std::optional<std::vector<BYTE>> ReadPictureFile(const char* path);
