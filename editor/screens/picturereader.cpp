/*
 * Reads picture files: it loads a file's bytes whole, then checks them as a device-independent
 * bitmap or as a placeable metafile. The reader builds the result only after every header size,
 * count and offset has been checked against the span. The anonymous-namespace helpers do the
 * unaligned little-endian reads and the overflow-free range checks that both readers depend on.
 * The bitmap reader widens a core header into an information header, and the metafile reader takes
 * the metafile's length from its own header.
 */
#include "screens/picturereader.h"

#include "win/lfile.h"

#include <cstring>

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr DWORD InfoHeaderSize = 40;
constexpr DWORD CoreHeaderSize = 12;
constexpr std::size_t PlaceableHeaderSize = 22;
constexpr std::size_t MetafileHeaderSize = 18;
constexpr DWORD PlaceableKey = 0x9AC6CDD7;
constexpr UINT ReadBlockSize = 32768;
// The largest global memory block, which holds the whole bitmap.
constexpr std::size_t LargestPictureFile = 16u << 20;

// A little-endian value at `offset`; the caller has checked that it fits.
template <class T> T At(std::span<const BYTE> bytes, std::size_t offset)
{
    T value{};
    // memcpy instead of a cast, since offsets such as 10 or 14 need not be aligned for T.
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

bool Fits(std::span<const BYTE> bytes, std::size_t offset, std::size_t length)
{
    // Written as a subtraction after the offset test, so offset plus length can never wrap around.
    return offset <= bytes.size() && length <= bytes.size() - offset;
}

// The information header at `offset`, a core header widened into one.
std::optional<BITMAPINFOHEADER> InfoHeader(std::span<const BYTE> file, std::size_t offset)
{
    if (!Fits(file, offset, 4))
        return std::nullopt;
    DWORD size = At<DWORD>(file, offset);
    // Only the two known header sizes pass; the second Fits makes sure the whole header lies
    // inside the file before it is copied.
    if ((size != InfoHeaderSize && size != CoreHeaderSize) || !Fits(file, offset, size))
        return std::nullopt;
    if (size == InfoHeaderSize)
        return At<BITMAPINFOHEADER>(file, offset);
    BITMAPCOREHEADER core = At<BITMAPCOREHEADER>(file, offset);
    // A core header has no colour-used count or image size, so those stay 0 and are filled in
    // later by ReadDibPicture.
    BITMAPINFOHEADER info{};
    info.biSize = CoreHeaderSize;
    info.biWidth = core.bcWidth;
    info.biHeight = core.bcHeight;
    info.biPlanes = core.bcPlanes;
    info.biBitCount = core.bcBitCount;
    return info;
}

// The number of colours the table holds, or nothing when the header's count
// does not fit its depth.
std::optional<uint32_t> ColourCount(const BITMAPINFOHEADER& header)
{
    uint32_t count = header.biClrUsed;
    if (header.biBitCount <= 8) {
        // At 8 bits the table holds at most 256 entries; a zero count means the full table, as the
        // format defines.
        uint32_t most = 1u << header.biBitCount;
        if (count == 0)
            count = most;
        if (count > most)
            return std::nullopt;
    }
    // Depths above 8 carry no table unless biClrUsed names one, and that table is still capped at
    // the limit.
    if (count > PictureColourLimit)
        return std::nullopt;
    return count;
}

} // namespace

std::optional<DibPicture> ReadDibPicture(std::span<const BYTE> file)
{
    // Without the "BM" signature the information header is taken to start at byte 0.
    bool fileHeader = file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
    if (fileHeader && file.size() < FileHeaderSize)
        return std::nullopt;
    std::size_t infoAt = fileHeader ? FileHeaderSize : 0;
    std::optional<BITMAPINFOHEADER> read = InfoHeader(file, infoAt);
    if (!read)
        return std::nullopt;
    BITMAPINFOHEADER header = *read;
    bool core = header.biSize == CoreHeaderSize;
    int depth = header.biBitCount;
    if (header.biPlanes != 1 || header.biCompression != BI_RGB ||
        (depth != 1 && depth != 4 && depth != 8 && depth != 24))
        return std::nullopt;
    if (header.biWidth <= 0 || header.biHeight <= 0 || header.biWidth > PictureSideLimit ||
        header.biHeight > PictureSideLimit)
        return std::nullopt;
    std::optional<uint32_t> colours = ColourCount(header);
    if (!colours)
        return std::nullopt;

    // Each row is padded to a multiple of four bytes; for example, width 10 at 4 bits gives 40
    // bits, then (40 + 31) / 32 = 2 words, which is 8 bytes.
    std::size_t rowBytes = ((static_cast<std::size_t>(header.biWidth) * depth + 31) / 32) * 4;
    std::size_t needed = rowBytes * static_cast<std::size_t>(header.biHeight);
    // A zero biSizeImage, which uncompressed bitmaps may carry, falls back to the size the rows
    // need.
    std::size_t imageSize = header.biSizeImage ? header.biSizeImage : needed;
    if (imageSize < needed)
        return std::nullopt;

    std::size_t entrySize = core ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
    std::size_t tableAt = infoAt + header.biSize;
    // The colour count is at most 256 and the entries are 3 or 4 bytes, so this sum cannot
    // overflow.
    std::size_t tableEnd = tableAt + *colours * entrySize;
    if (!Fits(file, tableAt, *colours * entrySize))
        return std::nullopt;
    // The file header's pixel offset sits at byte 10, inside the 14 bytes already known to exist.
    std::size_t bitsAt = fileHeader ? At<DWORD>(file, 10) : tableEnd;
    if (bitsAt < tableEnd || !Fits(file, bitsAt, imageSize))
        return std::nullopt;

    DibPicture picture;
    picture.colours.resize(*colours);
    for (uint32_t i = 0; i < *colours; ++i) {
        const BYTE* entry = file.data() + tableAt + i * entrySize;
        // Only the first three bytes are copied, blue, green and red in both entry forms, so a
        // three-byte core entry and a four-byte entry give the same result with the reserved byte
        // 0.
        picture.colours[i] = RGBQUAD{entry[0], entry[1], entry[2], 0};
    }
    picture.bits.assign(file.begin() + static_cast<std::ptrdiff_t>(bitsAt),
                        file.begin() + static_cast<std::ptrdiff_t>(bitsAt + imageSize));
    // The stored header always describes four-byte colour entries and exact counts, whichever
    // header form the file had.
    header.biSize = InfoHeaderSize;
    header.biClrUsed = *colours;
    header.biSizeImage = static_cast<DWORD>(imageSize);
    picture.header = header;
    return picture;
}

std::optional<PlaceableMetafile> ReadPlaceableMetafile(std::span<const BYTE> file)
{
    // With at least 40 bytes, every fixed offset read below lies inside the span.
    if (file.size() < PlaceableHeaderSize + MetafileHeaderSize || At<DWORD>(file, 0) != PlaceableKey)
        return std::nullopt;
    PlaceableMetafile picture;
    picture.bounds.left = At<int16_t>(file, 6);
    picture.bounds.top = At<int16_t>(file, 8);
    picture.bounds.right = At<int16_t>(file, 10);
    picture.bounds.bottom = At<int16_t>(file, 12);
    if (picture.bounds.right <= picture.bounds.left || picture.bounds.bottom <= picture.bounds.top)
        return std::nullopt;
    std::span<const BYTE> metafile = file.subspan(PlaceableHeaderSize);
    // The metafile header gives its own size in words, so 18 bytes must read as 9.
    if (At<WORD>(metafile, 2) != MetafileHeaderSize / 2)
        return std::nullopt;
    // Only the low 16 bits of the word count are used; 100 words, for example, gives 200 bytes.
    std::size_t length = static_cast<std::size_t>(At<DWORD>(metafile, 6) & 0xFFFF) * 2;
    if (length < MetafileHeaderSize || length > metafile.size())
        return std::nullopt;
    picture.metafile.assign(metafile.begin(), metafile.begin() + static_cast<std::ptrdiff_t>(length));
    return picture;
}

std::optional<std::vector<BYTE>> ReadPictureFile(const char* path)
{
    HFILE file = _lopen(path, READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR)
        return std::nullopt;
    std::vector<BYTE> bytes;
    bool read = true;
    for (;;) {
        std::size_t at = bytes.size();
        // The size is checked before each new block is added, so the loop stops once more than the
        // limit has been read.
        if (at > LargestPictureFile) {
            read = false;
            break;
        }
        bytes.resize(at + ReadBlockSize);
        UINT got = _lread(file, bytes.data() + at, ReadBlockSize);
        if (got == static_cast<UINT>(HFILE_ERROR)) {
            read = false;
            break;
        }
        // The buffer is trimmed to what was actually read; a read of 0 bytes marks the end of the
        // file.
        bytes.resize(at + got);
        if (got == 0)
            break;
    }
    _lclose(file);
    if (!read)
        return std::nullopt;
    return bytes;
}
