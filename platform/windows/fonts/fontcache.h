// The font engine's store of what it computed, kept between runs in one
// file of the host's cache folder, so that a start whose fonts were seen
// before measures and draws text without loading a face or hinting a glyph.
//
// A record is a realisation of one request (its key, which the engine makes
// of everything the request holds and the system font's cell): its measures,
// the advances and widest advance measured so far, the glyphs drawn so far,
// and the font files it was made from as they stood then (path, size, times
// of modification and change, inode and device). A record is only served
// while each of its files still stands as it did; the whole file is only
// read when it was written by this format and by the renderer the engine
// names in its stamp. The file is read in one piece and checked whole (its
// checksum, every count and size against what is left) before anything in
// it is used; a file that fails is ignored and written anew once the
// process has something to add. It is written to a temporary file in the
// same folder and renamed over the old one, so that a reader, or another
// writer, only ever finds a whole file.
//
// The file: "VLFONTS\n", a CRC-32 of everything after it, the format
// version, the stamp, the table of font files and the records.
#pragma once

#include "fontengine.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fonts::cache {

// The folder the cache lives in: $VELORA_CACHE_DIR when it is set (empty
// turns caching off), else "velora" in $XDG_CACHE_HOME or in ~/.cache.
std::string Folder();
inline constexpr const char* FileName = "fonts.cache";

// A font file as it stands on the disk.
struct FileIdentity {
    std::string path;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    std::int64_t changed = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& path);

// A realisation's measures, and how its face is sized when a glyph must be
// drawn after all: a bitmap strike's one size, or an outline's pixel size.
struct Layout {
    TextMetrics metrics;
    int underline = 1;
    int strikeout = 1;
    int lineThickness = 1;
    bool strike = false;
    std::int64_t pixelX = 0; // 26.6
    std::int64_t pixelY = 0;
};

inline constexpr int Unmeasured = -1;
using Advances = std::array<int, 256>;

struct Record;

// What a record holds of its measures when it is found.
struct Found {
    Record* record = nullptr;
    Layout layout;
    Advances advances{};
    int widest = Unmeasured;
};

class Store {
public:
    static constexpr std::uint32_t FormatVersion = 1;
    // The most records the file keeps: the fonts of the process's last runs,
    // not every size a program ever asked.
    static constexpr std::size_t MostRecords = 128;

    // The store of `folder` (none when empty) for the renderer `stamp`
    // names, with what the file there holds when it is whole and of this
    // format and renderer.
    Store(std::string folder, std::string stamp, std::uint32_t version = FormatVersion);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The record of `key` made from the files `paths`, each still as it was;
    // empty when there is none.
    std::optional<Found> Find(const std::string& key, std::span<const std::string> paths);
    // A new record of `key` made from the files `paths` as they stand now,
    // in place of any before it; null when a file cannot be looked at.
    Record* Add(const std::string& key, std::span<const std::string> paths, const Layout& layout,
                const Advances& advances, int widest);

    void NoteAdvance(Record* record, unsigned char ch, int advance);
    void NoteWidest(Record* record, const Advances& advances, int widest);
    void NoteGlyph(Record* record, unsigned char ch, const Glyph& glyph);
    // The glyph a record holds of a character; false when it holds none.
    bool GlyphOf(const Record* record, unsigned char ch, Glyph& glyph) const;

    // Writes the file when anything was added since it was read; false when
    // that failed (nothing is left behind then).
    bool Save();
    // How many records the store holds.
    std::size_t Records() const;

private:
    bool Load();
    std::vector<std::uint8_t> Serialized();
    bool FileStands(std::int32_t index);
    std::int32_t FileIndex(const std::string& path);

    std::string m_folder;
    std::string m_stamp;
    std::uint32_t m_version;
    mutable std::mutex m_mutex;
    std::vector<FileIdentity> m_files;
    std::vector<std::int8_t> m_fileStands; // -1 not looked at yet, 0 changed, 1 as it was
    std::map<std::string, std::unique_ptr<Record>, std::less<>> m_records;
    std::vector<std::unique_ptr<Record>> m_replaced; // records fonts may still note into
    bool m_added = false;
};

} // namespace fonts::cache
