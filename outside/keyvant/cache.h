// The vocabulary cache: a loaded vocabulary kept in a file of its own beside
// the screen definitions, so a later load whose keyword file has not changed
// reads the tables instead of parsing the text again.
//
// The file, little-endian throughout:
//   "KVTCACHE", a 16-bit format version;
//   the stamp of the keyword file it was made from: the file name the caller
//   gave (a text), the size (64 bits), the modification time in seconds
//   (64 bits) and nanoseconds (32 bits);
//   the vocabulary: its source name, then each table as a 32-bit count and
//   its records, every field in the order of its record type, numbers as
//   32 bits (floats by their bits), texts as a 32-bit length and the bytes;
//   a 32-bit FNV-1a checksum of everything before it.
// A cache is written whole to a temporary and renamed over the old one, so a
// reader sees the old cache or the new, never part of one.
#pragma once

#include "keyvant/vocabulary.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace keyvant::internal {

// What makes a cache belong to a keyword file.
struct SourceStamp {
    std::string fileName; // as the caller named the keyword file
    std::uint64_t size = 0;
    std::int64_t seconds = 0;
    std::int32_t nanoseconds = 0;

    bool operator==(const SourceStamp&) const = default;
};

// The stamp of the keyword file at a DOS path; false when it cannot be read.
INTERNAL_API bool StampOf(std::string_view path, std::string_view fileName, SourceStamp& stamp);

enum class CacheRead {
    Taken,   // `out` holds the vocabulary
    Missing, // no cache file
    Stale,   // made from another keyword file, or another version of it
    Damaged, // unreadable, cut short, failing its checksum, or holding tables the text could not give; `why`
             // says how
};

// Reads the cache at a DOS path for a keyword file of that stamp; `out` is
// changed only when the cache is taken.
CacheRead ReadVocabularyCache(std::string_view cachePath, const SourceStamp& stamp, Vocabulary& out,
                              std::string& why);
// The same for the bytes of a cache file.
CacheRead ParseVocabularyCache(std::string_view bytes, const SourceStamp& stamp, Vocabulary& out,
                               std::string& why);
// The checksum that ends a cache: FNV-1a of the bytes before it.
INTERNAL_API std::uint32_t CacheChecksum(std::string_view bytes);
// Writes the cache; false with `why` when it cannot be written (the old
// cache, if any, stays as it was).
[[nodiscard]] INTERNAL_API bool WriteVocabularyCache(std::string_view cachePath, const SourceStamp& stamp,
                                                     const Vocabulary& vocabulary, std::string& why);

} // namespace keyvant::internal
