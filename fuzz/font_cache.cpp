// The font engine's cache file (fonts.cache in the host's cache folder) as
// another build, a full disk or a damaged one may leave it, read by the
// engine as a process's first font reads it. The harness writes the file's
// magic and checksum, so that every input reaches past them, and this
// machine's part of the file before the input; the first byte chooses where
// the input begins:
//   0: after this build's format version and stamp (the table of font files
//      and the records),
//   1: after this machine's table of font files (the records alone).
// The fonts a start realises are then realised, each asked for the
// advances and glyphs of a few characters, and what the engine adds is
// written back. Any file is read or ignored: nothing crashes, hangs, leaks
// or asks for more memory than a font needs. The seeds are the file the
// harness's start writes, cut where each kind of input begins.
#include "fontcache.h"
#include "fontengine.h"

#include "harness/scratch.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

fonts::LogicalFont Face(const char* name, int height, int weight = 0, bool italic = false, int escapement = 0)
{
    fonts::LogicalFont font;
    font.faceName = name;
    font.height = height;
    font.weight = weight;
    font.italic = italic;
    font.escapement = font.orientation = escapement;
    return font;
}

// A start's fonts and the kinds the engine makes them by: the system font's
// scale, a raster face's strike and its bold, outlines of every family, a
// rotated and a decorated one.
std::vector<fonts::LogicalFont> Requests()
{
    fonts::LogicalFont decorated = Face("Arial", -13);
    decorated.underline = decorated.strikeOut = true;
    return {Face("System", 0),
            Face("MS Sans Serif", -11),
            Face("MS Sans Serif", -11, 700),
            Face("Arial", 20, 700, true),
            Face("Times New Roman", -16),
            Face("Courier New", -13),
            Face("Arial", -16, 0, false, 900),
            decorated};
}

// What a font answers of a few characters (a font the cache does not
// serve renders each one), each glyph's ink read whole.
unsigned AskCharacters(const fonts::RealizedFont& font)
{
    unsigned seen = 0;
    for (unsigned char ch : {0x00, 0x20, 0x41, 0x57, 0x67, 0x80, 0xE9, 0xFF}) {
        seen += unsigned(font.Advance(ch));
        const fonts::Glyph& glyph = font.GlyphOf(ch);
        for (int y = 0; y < glyph.rows; ++y)
            for (int x = 0; x < glyph.width; ++x)
                seen += glyph.Ink(x, y) ? 1u : 0u;
    }
    return seen;
}

void RealizeAStartsFonts()
{
    for (const fonts::LogicalFont& request : Requests())
        if (auto font = fonts::Realize(request))
            (void)AskCharacters(*font);
}

constexpr std::size_t ChecksumAt = 8;
constexpr std::size_t CheckedFrom = 12;

struct Cache {
    Cache()
        : folder(std::filesystem::is_directory("/dev/shm")
                     ? harness::MakeProcessDirectory("/dev/shm/velora-fuzz-fonts")
                     : scratch.Path())
    {
        ::setenv("VELORA_CACHE_DIR", folder.c_str(), 1);
        // The file as this build writes it on this machine, whose parts
        // before the records are the inputs' beginnings.
        RealizeAStartsFonts();
        if (!fonts::internal::SaveCache())
            std::abort();
        std::string file = harness::ReadHostFile(Path());
        if (file.size() < CheckedFrom)
            std::abort();
        magic = file.substr(0, ChecksumAt);
        std::size_t at = CheckedFrom;
        auto u32 = [&] {
            std::uint32_t v = 0;
            if (file.size() - at < sizeof v)
                std::abort();
            std::memcpy(&v, file.data() + at, sizeof v);
            at += sizeof v;
            return v;
        };
        auto skip = [&](std::size_t bytes) {
            if (file.size() - at < bytes)
                std::abort();
            at += bytes;
        };
        u32(); // the version
        std::uint32_t length = u32();
        skip(length);
        stamp = file.substr(at - length, length);
        stamped = file.substr(CheckedFrom, at - CheckedFrom);
        for (std::uint32_t files = u32(); files > 0; --files)
            skip(u32() + 5 * 8);
        tabled = file.substr(CheckedFrom, at - CheckedFrom);
    }

    std::string Path() const { return folder + "/" + fonts::cache::FileName; }

    // The file of an input: the magic, the checksum and the part of this
    // machine's file the input follows.
    void Write(std::string_view before, std::string_view input) const
    {
        std::string checked = std::string(before) + std::string(input);
        std::uint32_t checksum = ::crc32_z(::crc32_z(0, nullptr, 0),
                                           reinterpret_cast<const Bytef*>(checked.data()), checked.size());
        std::string file = magic;
        file.append(reinterpret_cast<const char*>(&checksum), sizeof checksum);
        file += checked;
        if (!harness::WriteHostFile(Path(), file))
            std::abort();
    }

    harness::TemporaryDirectory scratch;
    std::string folder; // in memory where the host has a memory file system
    std::string magic;
    std::string stamp;
    std::string stamped; // the version and stamp
    std::string tabled;  // and the table of font files
};

Cache& TheCache()
{
    static Cache* cache = new Cache;
    return *cache;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheCache();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Cache& cache = TheCache();
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    cache.Write(data[0] % 2 == 0 ? cache.stamped : cache.tabled, input);
    // A file the reader refuses serves nothing: the engine would realise
    // every font anew, as it did at the start.
    if (fonts::cache::Store(cache.folder, cache.stamp).Records() == 0)
        return 0;
    fonts::internal::ReadCacheAnew();
    RealizeAStartsFonts();
    (void)fonts::internal::SaveCache();
    return 0;
}
