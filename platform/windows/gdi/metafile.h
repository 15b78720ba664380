// Metafiles: the recording a metafile context makes, the metafiles behind
// their handles, and the check that a metafile's bytes hold together.
//
// A metafile is kept as 16-bit words in file order (header, records, end
// record), so that a record can be handed to a caller as METARECORD.
#pragma once

#include "dc.h"

#include <bit>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

static_assert(std::endian::native == std::endian::little, "metafile words are kept in file order");

constexpr int MetaHeaderWords = 9;
// A record's parameters live at word 3 of it; its size counts every word.
constexpr int MetaRecordHeaderWords = 3;
// A metafile is at most this large (in words), so a bad size fails early.
constexpr DWORD MaxMetafileWords = 64u * 1024 * 1024;

// The brush origin travels in a metafile as a comment escape whose bytes
// are this tag and the origin's x and y (16-bit, little-endian): the
// metafile format has no record of its own for it, and a player that does
// not know the tag passes over a comment.
constexpr char BrushOriginTag[8] = {'B', 'R', 'U', 'S', 'H', 'O', 'R', 'G'};
constexpr std::size_t BrushOriginCommentSize = sizeof BrushOriginTag + 4;

class MetafileWriter {
public:
    explicit MetafileWriter(std::string fileName);
    ~MetafileWriter();
    MetafileWriter(const MetafileWriter&) = delete;
    MetafileWriter& operator=(const MetafileWriter&) = delete;

    // A call reported through the context's trace, written as its record
    // when it has a plain one: the arguments in reverse order, one word each
    // or two for a double word.
    void Record(std::string_view call, std::span<const MetaArgument> arguments);
    void Write(WORD function, std::span<const WORD> parameters);

    // Selecting a pen, brush or font records its creation the first time it
    // appears, then its selection by object index.
    void Select(WORD handle);
    void SelectPalette(WORD handle);
    // A deleted object leaves the metafile's table.
    void Deleted(WORD handle);

    // An escape with its bytes, as a program asked it.
    void Escape(WORD escape, std::span<const BYTE> data);
    // SetBrushOrg, as the comment above.
    void BrushOrigin(int x, int y);

    void TextOut(int x, int y, std::string_view text);
    void ExtTextOut(int x, int y, UINT options, const RECT* rect, std::string_view text, const int* widths);
    void Poly(WORD function, const POINT* points, int count);
    void PolyPolygon(const POINT* points, const int* counts, int polygons);
    // A rectangle painted with a brush: the brush selected, a pattern copy,
    // and the context's own brush selected again.
    void FillWithBrush(WORD brush, WORD currentBrush, int x, int y, int width, int height, DWORD rop);

    // A call on a region: the region written as a new object (regions
    // change, so each call carries its own), the record with the region's
    // index first and then `more`, and the region object deleted again.
    // `brush`, when given, goes into the table after the region.
    void RegionCall(WORD function, const Region& region, WORD brush, std::span<const WORD> more);

    // Pixels copied into the metafile as a 24-bit device-independent bitmap
    // (the `from` rectangle of `image`), drawn stretched to the logical box:
    // a DIB stretch-blit record, or a stretch-DIB one.
    void StretchedImage(WORD function, DWORD rop, int x, int y, int width, int height, const Surface& image,
                        const Rect& from);

    // The finished metafile: header, records and the end record. The
    // writer is spent: its words become the metafile's without a copy.
    std::vector<WORD> Finish(WORD type);
    const std::string& FileName() const { return m_fileName; }

private:
    void SelectBy(WORD function, WORD handle);
    int SlotOf(WORD handle) const;
    int CreateRecord(WORD handle);
    int FreeSlot(WORD handle);

    std::string m_fileName;
    // The metafile's words: room for the header, which Finish fills, then
    // the records.
    std::vector<WORD> m_words;
    std::vector<WORD> m_slots; // handle of each object index, 0 when free
    DWORD m_maxRecord = 0;
};

// Every open metafile context hears of deleted objects.
void NotifyObjectDeleted(WORD handle);

// Checks a metafile's bytes: the header, every record's size within the
// whole, an end record. Returns the words up to the end record.
std::optional<std::vector<WORD>> CheckMetafile(std::span<const BYTE> bytes, std::string* error = nullptr);

// Metafiles behind handles.
HMETAFILE RegisterMetafile(std::vector<WORD> words);
const std::vector<WORD>* MetafileWords(HMETAFILE metafile);
bool ForgetMetafile(HMETAFILE metafile);

// Reads a file's bytes (a DOS path); nothing when it cannot be read.
std::optional<std::vector<BYTE>> ReadWholeFile(std::string_view dosPath);
[[nodiscard]] bool WriteWholeFile(std::string_view dosPath, std::span<const BYTE> bytes);

inline std::span<const BYTE> BytesOf(const std::vector<WORD>& words)
{
    return std::span<const BYTE>(reinterpret_cast<const BYTE*>(words.data()), words.size() * 2);
}

} // namespace gdi
