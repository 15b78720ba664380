#include "fontcache.h"
#include "fontengine.h"

#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using fonts::LogicalFont;

namespace {

LogicalFont Face(const char* name, int height, int weight = 0, bool italic = false, int escapement = 0)
{
    LogicalFont font;
    font.faceName = name;
    font.height = height;
    font.weight = weight;
    font.italic = italic;
    font.escapement = font.orientation = escapement;
    return font;
}

// The fonts a start realises, and the kinds the engine makes them by: the
// system font's scale, a raster face's strike (and its bold, overstruck),
// a scaled outline, outlines of every family and style, a rotated one.
std::vector<LogicalFont> Requests()
{
    LogicalFont decorated = Face("Arial", -13);
    decorated.underline = decorated.strikeOut = true;
    return {Face("System", 0),
            Face("MS Sans Serif", -11),
            Face("MS Sans Serif", -11, 700),
            Face("MS Sans Serif", 15),
            Face("Arial", -13),
            Face("Arial", 20, 700, true),
            Face("Times New Roman", -16, 0, true),
            Face("Courier New", -13),
            Face("Arial", -16, 0, false, 900),
            decorated};
}

// Everything a font gives: its measures, advances and the glyphs of the
// characters `drawn` picks.
struct Snapshot {
    std::string face;
    std::vector<int> measures;
    std::vector<int> advances;
    std::vector<std::vector<int>> glyphs;
    bool operator==(const Snapshot&) const = default;
};

template <typename Pick> Snapshot SnapshotOf(const fonts::RealizedFont& font, Pick drawn)
{
    const fonts::TextMetrics& m = font.Metrics();
    Snapshot s{font.FaceName(),
               {m.height,
                m.ascent,
                m.descent,
                m.internalLeading,
                m.externalLeading,
                m.aveCharWidth,
                m.weight,
                m.overhang,
                m.digitizedAspectX,
                m.digitizedAspectY,
                m.firstChar,
                m.lastChar,
                m.defaultChar,
                m.breakChar,
                m.italic,
                m.underlined,
                m.struckOut,
                m.pitchAndFamily,
                m.charSet,
                font.MaxCharWidth(),
                font.Escapement(),
                font.UnderlinePosition(),
                font.StrikeoutPosition(),
                font.LineThickness()},
               {},
               {}};
    for (int ch = 0; ch < 256; ++ch) {
        s.advances.push_back(font.Advance(static_cast<unsigned char>(ch)));
        if (!drawn(ch))
            continue;
        const fonts::Glyph& g = font.GlyphOf(static_cast<unsigned char>(ch));
        std::vector<int> glyph{ch, g.left, g.top, g.width, g.rows, g.pitch, g.advanceX, g.advanceY};
        glyph.insert(glyph.end(), g.bits.begin(), g.bits.end());
        s.glyphs.push_back(std::move(glyph));
    }
    return s;
}

bool Even(int ch)
{
    return ch % 2 == 0;
}
bool Every(int)
{
    return true;
}

std::string FileOf(const harness::TemporaryDirectory& dir)
{
    return dir.File(fonts::cache::FileName);
}

} // namespace

// A first run fills the cache and leaves it written when it ends; the next
// one realises the same fonts from it without opening a face file, and
// what they measure and draw (the glyphs the cache holds, and those it does
// not, drawn then) is what fonts realised anew give.
TEST(FontCache, ACachedStartMeasuresAndDrawsAsAFreshOne)
{
    harness::TemporaryDirectory dir;
    ::setenv("VELORA_CACHE_DIR", dir.Path().c_str(), 1);
    const std::vector<LogicalFont> requests = Requests();

    pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        for (const LogicalFont& request : requests)
            if (auto font = fonts::Realize(request))
                SnapshotOf(*font, Even);
        std::exit(0); // as a program ends: the cache is written then
    }
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status));
    struct stat written {};
    ASSERT_EQ(::stat(FileOf(dir).c_str(), &written), 0) << "the first run wrote the cache";

    std::vector<std::shared_ptr<const fonts::RealizedFont>> cached;
    std::vector<Snapshot> even;
    for (const LogicalFont& request : requests) {
        cached.push_back(fonts::Realize(request));
        ASSERT_TRUE(cached.back()) << request.faceName;
        even.push_back(SnapshotOf(*cached.back(), Even));
    }
    EXPECT_EQ(fonts::OpenFaceFiles(), 0u) << "no face opened for what the cache holds";
    EXPECT_EQ(fonts::internal::HintedLoads(), 0u);
    EXPECT_FALSE(fonts::internal::RendererStarted()) << "nor the renderer started with its drivers";
    ASSERT_TRUE(fonts::internal::SaveCache());
    struct stat unchanged {};
    ASSERT_EQ(::stat(FileOf(dir).c_str(), &unchanged), 0);
    EXPECT_EQ(unchanged.st_ino, written.st_ino) << "a run that added nothing leaves the file as it was";

    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(requests[i].faceName + " " + std::to_string(requests[i].height));
        Snapshot all = SnapshotOf(*cached[i], Every); // the odd glyphs drawn now, from the face
        auto fresh = fonts::internal::RealizeMeasuringEveryAdvance(requests[i]);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(all, SnapshotOf(*fresh, Every));
        EXPECT_EQ(even[i], SnapshotOf(*fresh, Even));
    }
    EXPECT_GT(fonts::OpenFaceFiles(), 0u);
    EXPECT_TRUE(fonts::internal::RendererStarted());
    ASSERT_TRUE(fonts::internal::SaveCache());
    struct stat rewritten {};
    ASSERT_EQ(::stat(FileOf(dir).c_str(), &rewritten), 0);
    EXPECT_NE(rewritten.st_ino, written.st_ino) << "the glyphs drawn since were written";
    EXPECT_GT(rewritten.st_size, written.st_size);
}

namespace {

using fonts::cache::Store;

const std::string Stamp = "renderer 1";

fonts::cache::Layout SomeLayout()
{
    fonts::cache::Layout layout;
    layout.metrics.height = 13;
    layout.metrics.ascent = 11;
    layout.metrics.italic = true;
    layout.pixelX = 704;
    layout.pixelY = 640;
    return layout;
}

fonts::cache::Advances SomeAdvances()
{
    fonts::cache::Advances advances;
    advances.fill(fonts::cache::Unmeasured);
    advances['A'] = 8;
    return advances;
}

// A store in `dir` with one record made from `face`, and a glyph of 'A',
// written.
void WriteOne(const std::string& dir, const std::string& face, const std::string& key = "key")
{
    Store store(dir, Stamp);
    const std::string files[] = {face};
    fonts::cache::Record* record = store.Add(key, files, SomeLayout(), SomeAdvances(), 9);
    ASSERT_TRUE(record);
    fonts::Glyph glyph;
    glyph.left = 1;
    glyph.top = 9;
    glyph.width = 9;
    glyph.rows = 2;
    glyph.pitch = 2;
    glyph.bits = {0xFF, 0x80, 0x81, 0x00};
    glyph.advanceX = 8;
    store.NoteGlyph(record, 'A', glyph);
    ASSERT_TRUE(store.Save());
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Replace(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A cache file's bytes with its checksum made to hold again.
std::string Rechecked(std::string bytes)
{
    auto crc = static_cast<std::uint32_t>(::crc32(
        ::crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()) + 12, uInt(bytes.size() - 12)));
    std::memcpy(bytes.data() + 8, &crc, 4);
    return bytes;
}

// A cache file's bytes with a face's size (26.6 pixels across and down)
// changed from `from` to `to`.
using FaceSize = std::array<std::int64_t, 2>;
std::string Resized(std::string bytes, FaceSize from, FaceSize to)
{
    std::size_t at = bytes.find(std::string(reinterpret_cast<const char*>(from.data()), sizeof from));
    if (at == std::string::npos) {
        ADD_FAILURE() << "the file holds no face of that size";
        return {};
    }
    bytes.replace(at, sizeof to, reinterpret_cast<const char*>(to.data()), sizeof to);
    return Rechecked(bytes);
}

// The size of the face WriteOne writes.
FaceSize Written()
{
    return {SomeLayout().pixelX, SomeLayout().pixelY};
}

} // namespace

// A record sized past what its request asks, as a damaged file whose
// checksum still holds may hold it, is not served: the font is realised
// anew and draws at its own size, as a fresh one does.
TEST(FontCache, ARecordSizedPastItsRequestIsRealisedAnew)
{
    harness::TemporaryDirectory dir;
    ::setenv("VELORA_CACHE_DIR", dir.Path().c_str(), 1);
    fonts::internal::ReadCacheAnew();
    const LogicalFont request = Face("Arial", -13);
    ASSERT_TRUE(fonts::Realize(request));
    ASSERT_TRUE(fonts::internal::SaveCache());
    const std::string path = dir.File(fonts::cache::FileName);
    // An em of 13 pixels, drawn at 4096.
    std::string damaged = Resized(harness::ReadHostFile(path), {13 * 64, 13 * 64}, {13 * 64, 4096 * 64});
    ASSERT_FALSE(damaged.empty());
    ASSERT_TRUE(harness::WriteHostFile(path, damaged));

    fonts::internal::ReadCacheAnew();
    auto served = fonts::Realize(request);
    ASSERT_TRUE(served);
    auto fresh = fonts::internal::RealizeMeasuringEveryAdvance(request);
    ASSERT_TRUE(fresh);
    auto letter = [](int ch) { return ch == 'W'; };
    EXPECT_EQ(SnapshotOf(*served, letter), SnapshotOf(*fresh, letter));
}

// A record is served as it was written, for the files it was made from, and
// only while each stands as it did: a face file rewritten, touched, put
// back by another file with its times, or removed, leaves it unused.
TEST(FontCache, ARecordIsServedWhileItsFontFilesStandAsTheyDid)
{
    struct Change {
        const char* what;
        void (*apply)(const std::string& face);
    };
    const Change changes[] = {
        {"rewritten", [](const std::string& face) { Replace(face, "other"); }},
        {"touched",
         [](const std::string& face) {
             timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
             ::utimensat(AT_FDCWD, face.c_str(), times, 0);
         }},
        {"replaced by a copy with its times",
         [](const std::string& face) {
             fs::copy_file(face, face + ".new");
             struct stat was {};
             ::stat(face.c_str(), &was);
             timespec times[2] = {was.st_atim, was.st_mtim};
             ::utimensat(AT_FDCWD, (face + ".new").c_str(), times, 0);
             fs::rename(face + ".new", face);
         }},
        {"removed", [](const std::string& face) { fs::remove(face); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        harness::TemporaryDirectory dir;
        const std::string face = dir.Write("face.ttf", "outline");
        WriteOne(dir.Path(), face);

        Store read(dir.Path(), Stamp);
        const std::string files[] = {face};
        auto found = read.Find("key", files);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->layout.metrics.height, 13);
        EXPECT_TRUE(found->layout.metrics.italic);
        EXPECT_EQ(found->layout.pixelX, 704);
        EXPECT_EQ(found->advances['A'], 8);
        EXPECT_EQ(found->advances['B'], fonts::cache::Unmeasured);
        EXPECT_EQ(found->widest, 9);
        fonts::Glyph glyph;
        ASSERT_TRUE(read.GlyphOf(found->record, 'A', glyph));
        EXPECT_EQ(glyph.bits, (std::vector<std::uint8_t>{0xFF, 0x80, 0x81, 0x00}));
        EXPECT_EQ(glyph.width, 9);
        EXPECT_FALSE(read.GlyphOf(found->record, 'B', glyph));
        const std::string otherFiles[] = {dir.Write("other.ttf", "outline")};
        EXPECT_FALSE(read.Find("key", otherFiles)) << "made from another file";
        const std::string twoFiles[] = {face, face};
        EXPECT_FALSE(read.Find("key", twoFiles)) << "made from one file, not two";

        change.apply(face);
        EXPECT_FALSE(Store(dir.Path(), Stamp).Find("key", files));
    }
}

// A cache file that is not whole, not one, or written by another format or
// renderer, is not read, and the next one written in its place is whole.
TEST(FontCache, ACacheFileNotWhollyRightIsIgnoredAndWrittenAnew)
{
    struct Damage {
        const char* what;
        std::string (*apply)(std::string bytes);
        std::string stamp = Stamp;
        std::uint32_t version = Store::FormatVersion;
    };
    // A file of the format whose checksum holds but whose table of files
    // counts more than it holds.
    auto overcounted = [](std::string bytes) {
        std::string head = bytes.substr(0, 12);
        std::string body;
        auto u32 = [&body](std::uint32_t v) { body.append(reinterpret_cast<const char*>(&v), 4); };
        u32(Store::FormatVersion);
        u32(static_cast<std::uint32_t>(Stamp.size()));
        body += Stamp;
        u32(0xFFFFFFF0u);
        auto crc = static_cast<std::uint32_t>(
            ::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
        std::memcpy(head.data() + 8, &crc, 4);
        return head + body;
    };
    const Damage damages[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut to its first bytes", [](std::string bytes) { return bytes.substr(0, 10); }},
        {"cut in half", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"its last byte cut", [](std::string bytes) { return bytes.substr(0, bytes.size() - 1); }},
        {"a byte changed",
         [](std::string bytes) {
             bytes[bytes.size() / 2] ^= 0x10;
             return bytes;
         }},
        {"another file", [](std::string) { return std::string("[fonts]\nsize=12\n"); }},
        {"counts beyond its end", +overcounted},
        // Faces sized as no request sizes one: drawing a glyph the record
        // does not hold would take minutes and gigabytes.
        {"a face a million pixels high",
         [](std::string bytes) {
             return Resized(bytes, Written(), {704, 1000000 * 64});
         }},
        {"a face a million pixels wide",
         [](std::string bytes) {
             return Resized(bytes, Written(), {1000000 * 64, 640});
         }},
        {"a face of a negative size",
         [](std::string bytes) {
             return Resized(bytes, Written(), {-64, 640});
         }},
        {"another renderer's", [](std::string bytes) { return bytes; }, "renderer 2"},
        {"another format's", [](std::string bytes) { return bytes; }, Stamp, Store::FormatVersion + 1},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        harness::TemporaryDirectory dir;
        const std::string face = dir.Write("face.ttf", "outline");
        WriteOne(dir.Path(), face);
        Replace(FileOf(dir), damage.apply(Contents(FileOf(dir))));

        const std::string files[] = {face};
        Store read(dir.Path(), damage.stamp, damage.version);
        EXPECT_EQ(read.Records(), 0u);
        EXPECT_FALSE(read.Find("key", files));
        ASSERT_TRUE(read.Add("key", files, SomeLayout(), SomeAdvances(), 9));
        ASSERT_TRUE(read.Save());
        EXPECT_TRUE(Store(dir.Path(), damage.stamp, damage.version).Find("key", files)) << "written anew";
    }
}

// Where the folder cannot be made or written, nothing is left behind.
TEST(FontCache, NothingIsWrittenWhereTheFolderCannotBeMade)
{
    harness::TemporaryDirectory dir;
    const std::string face = dir.Write("face.ttf", "outline");
    const std::string place = dir.Write("file", "a file, not a folder") + "/cache";
    Store store(place, Stamp);
    const std::string files[] = {face};
    ASSERT_TRUE(store.Add("key", files, SomeLayout(), SomeAdvances(), 9));
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

// Two processes writing the cache at once each leave a whole file, which
// a reader finds whole at every moment; no temporary file is left.
TEST(FontCache, TwoWritersLeaveOneWholeFile)
{
    harness::TemporaryDirectory dir;
    const std::string face = dir.Write("face.ttf", "outline");
    WriteOne(dir.Path(), face, "first");
    std::vector<pid_t> writers;
    for (const char* key : {"one", "two"}) {
        pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            for (int round = 0; round < 100; ++round) {
                Store store(dir.Path(), Stamp);
                const std::string files[] = {face};
                fonts::cache::Record* record =
                    store.Add(key + std::to_string(round), files, SomeLayout(), SomeAdvances(), round);
                fonts::Glyph large;
                large.width = 160;
                large.rows = 100;
                large.pitch = 20;
                large.bits.assign(2000, static_cast<std::uint8_t>(round));
                store.NoteGlyph(record, 'W', large);
                if (!store.Save())
                    ::_exit(1);
            }
            ::_exit(0);
        }
        writers.push_back(writer);
    }
    int torn = 0;
    for (int read = 0; read < 200; ++read)
        torn += Store(dir.Path(), Stamp).Records() == 0 ? 1 : 0;
    for (pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(torn, 0) << "reads that found no whole file";
    EXPECT_GE(Store(dir.Path(), Stamp).Records(), 2u) << "the first record and a writer's last";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2)
        << "the face and the cache";
}

// The cache lives where the environment says, else in the user's cache
// folder; an empty setting turns it off.
TEST(FontCache, TheFolderIsTheOneSetElseTheUsersCacheFolder)
{
    struct Case {
        const char* set;
        const char* xdg;
        const char* home;
        std::string folder;
    };
    const Case cases[] = {
        {"/tmp/mine", "/xdg", "/home/u", "/tmp/mine"},
        {"", "/xdg", "/home/u", ""},
        {nullptr, "/xdg", "/home/u", "/xdg/velora"},
        {nullptr, "relative", "/home/u", "/home/u/.cache/velora"},
        {nullptr, nullptr, "/home/u", "/home/u/.cache/velora"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        for (auto [name, value] : {std::pair{"VELORA_CACHE_DIR", c.set}, std::pair{"XDG_CACHE_HOME", c.xdg},
                                   std::pair{"HOME", c.home}})
            value ? ::setenv(name, value, 1) : ::unsetenv(name);
        EXPECT_EQ(fonts::cache::Folder(), c.folder) << (c.set ? c.set : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

// The file keeps a bounded number of records, those the last run found or
// made before the others.
TEST(FontCache, TheFileKeepsTheRecordsLastUsedUpToItsMost)
{
    harness::TemporaryDirectory dir;
    const std::string files[] = {dir.Write("face.ttf", "outline")};
    const std::size_t most = Store::MostRecords;
    {
        Store first(dir.Path(), Stamp);
        for (std::size_t i = 0; i < most + 20; ++i)
            ASSERT_TRUE(first.Add("old" + std::to_string(i), files, SomeLayout(), SomeAdvances(), 9));
        ASSERT_TRUE(first.Save());
    }
    std::string found;
    {
        Store next(dir.Path(), Stamp);
        ASSERT_EQ(next.Records(), most);
        // The last of the records kept in the keys' order: the first left out
        // were the order to decide.
        std::set<std::string> keys;
        for (std::size_t i = 0; i < most + 20; ++i)
            keys.insert("old" + std::to_string(i));
        for (auto key = keys.rbegin(); key != keys.rend() && found.empty(); ++key)
            if (next.Find(*key, files))
                found = *key;
        ASSERT_FALSE(found.empty());
        ASSERT_TRUE(next.Add("new", files, SomeLayout(), SomeAdvances(), 9));
        ASSERT_TRUE(next.Save());
    }
    Store last(dir.Path(), Stamp);
    EXPECT_EQ(last.Records(), most);
    EXPECT_TRUE(last.Find("new", files));
    EXPECT_TRUE(last.Find(found, files)) << "used by the run before";
}
