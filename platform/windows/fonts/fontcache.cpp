/*
 * Keeps the font engine's measures and glyph bitmaps in memory, by request key, and reads and
 * writes them as one checksummed file. The constructor loads the file through Reader and
 * ReadRecord, which check every count, index and glyph extent against the bytes left before
 * anything is used; on any failure the store starts empty. Find serves a record only while its
 * font files match their recorded identity, which FileStands checks lazily and at most once per
 * file per process. Add and the Note methods fill records and set m_added. Save then serializes
 * through Writer and WriteRecord, patches in the CRC-32 and renames a temporary file into place.
 */
#include "fontcache.h"

#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fonts::cache {

// One realisation in memory. Its files are indices into the file table of the Store that loaded or
// added it, so a record means nothing outside that store. ReadRecord rejects a record whose first
// slot is unused, so a single file always sits in the first slot.
struct Record {
    std::array<std::int32_t, 2> files{-1, -1}; // indices in the file table; -1 unused
    Layout layout;
    Advances advances{};
    int widest = Unmeasured;
    // Each glyph at 1 + its offset in `glyphBytes`; 0 for none.
    std::array<std::uint32_t, 256> glyphAt{};
    std::vector<std::uint8_t> glyphBytes;
    // Serialized writes records marked here before all others, so the MostRecords cap drops
    // records that were only loaded from disk first.
    bool used = false; // found or made by this process
};

namespace {

constexpr char Magic[8] = {'V', 'L', 'F', 'O', 'N', 'T', 'S', '\n'};
// The checksum sits right after the magic, at byte 8, and covers everything from byte 12 to the
// end.
constexpr std::size_t ChecksumAt = sizeof Magic;
constexpr std::size_t CheckedFrom = ChecksumAt + 4;
// No cache of this engine comes near it; a larger file is not one.
constexpr std::size_t LargestFile = 64u << 20;
// A glyph's placement and size before its bits: left, top, width, rows,
// pitch, advanceX, advanceY.
constexpr std::size_t GlyphHead = 7 * 4;
// The largest face the engine sizes for a program (26.6 pixels): an em of
// 4096 pixels, the largest height a request is given, and at most four
// times that across, past the widest average width (4096 pixels) a request
// stretches a face to. A record sized past them was not written by the
// engine, and drawing a glyph it does not hold at its size would take
// minutes.
constexpr std::int64_t LargestEm = 4096 * 64;
// In 26.6 units LargestEm is 262144, so pixelX may reach 1048576; ReadRecord rejects anything
// beyond these limits.
constexpr std::int64_t LargestWidth = 4 * LargestEm;

// Folds seconds and nanoseconds into one count, so each time in FileIdentity compares as a single
// field: 1 s and 5 ns gives 1000000005.
std::int64_t Nanoseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Appends each value exactly as it lies in memory, in the machine's own byte order and with no
// padding; Bytes and Text put a 32-bit length before the data.
class Writer {
public:
    void U32(std::uint32_t v) { Raw(&v, sizeof v); }
    void I32(std::int32_t v) { Raw(&v, sizeof v); }
    void I64(std::int64_t v) { Raw(&v, sizeof v); }
    void Bytes(std::span<const std::uint8_t> bytes)
    {
        U32(static_cast<std::uint32_t>(bytes.size()));
        Raw(bytes.data(), bytes.size());
    }
    void Text(const std::string& text)
    {
        Bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }
    void Raw(const void* data, std::size_t size)
    {
        auto* bytes = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    }
    std::vector<std::uint8_t> out;
};

// Reads what a Writer wrote, each read checked against what is left: once
// one runs past the end, every read gives zero and the reader has failed.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : m_at(bytes.data()), m_end(bytes.data() + bytes.size())
    {
    }
    std::uint32_t U32() { return Fixed<std::uint32_t>(); }
    std::int32_t I32() { return Fixed<std::int32_t>(); }
    std::int64_t I64() { return Fixed<std::int64_t>(); }
    // Returns a view into the input, not a copy, so the view is valid only while the constructor's
    // buffer lives; ReadRecord copies glyph bytes out for that reason.
    std::span<const std::uint8_t> Bytes()
    {
        std::size_t size = U32();
        if (!m_ok || size > Left()) {
            m_ok = false;
            return {};
        }
        std::span<const std::uint8_t> bytes(m_at, size);
        m_at += size;
        return bytes;
    }
    std::string Text()
    {
        auto bytes = Bytes();
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
    std::size_t Left() const { return static_cast<std::size_t>(m_end - m_at); }
    bool Ok() const { return m_ok; }
    // True only when every byte was consumed without a failure, so Load rejects a file with bytes
    // left over.
    bool Done() const { return m_ok && m_at == m_end; }

private:
    // Copies through memcpy because the position need not be aligned for T. A short read leaves
    // the position unchanged, returns zero, and makes every later read fail.
    template <typename T> T Fixed()
    {
        T v{};
        if (!m_ok || Left() < sizeof v) {
            m_ok = false;
            return v;
        }
        std::memcpy(&v, m_at, sizeof v);
        m_at += sizeof v;
        return v;
    }
    const std::uint8_t* m_at;
    const std::uint8_t* m_end;
    bool m_ok = true;
};

// The measures in the order the file holds them.
template <typename Visit> void EachMeasure(Layout& l, Visit visit)
{
    // One visitor walks the fields both for writing and for reading, so the order on disk cannot
    // differ between WriteRecord and ReadRecord. Byte and bool fields pass through an int so that
    // each takes a four-byte slot. On reading, a byte keeps only its low eight bits, and any
    // nonzero value becomes true.
    TextMetrics& m = l.metrics;
    for (int* v : {&m.height, &m.ascent, &m.descent, &m.internalLeading, &m.externalLeading, &m.aveCharWidth,
                   &m.weight, &m.overhang, &m.digitizedAspectX, &m.digitizedAspectY, &l.underline,
                   &l.strikeout, &l.lineThickness})
        visit(*v);
    for (std::uint8_t* v :
         {&m.firstChar, &m.lastChar, &m.defaultChar, &m.breakChar, &m.pitchAndFamily, &m.charSet}) {
        int value = *v;
        visit(value);
        *v = static_cast<std::uint8_t>(value);
    }
    for (bool* v : {&m.italic, &m.underlined, &m.struckOut, &l.strike}) {
        int value = *v;
        visit(value);
        *v = value != 0;
    }
}

void WriteRecord(Writer& w, const std::string& key, const Record& record,
                 const std::array<std::int32_t, 2>& files)
{
    w.Text(key);
    for (std::int32_t file : files)
        w.I32(file);
    // A copy, because EachMeasure takes the layout by non-const reference even when it only reads.
    Layout layout = record.layout;
    EachMeasure(layout, [&](int& v) { w.I32(v); });
    w.I64(layout.pixelX);
    w.I64(layout.pixelY);
    for (int advance : record.advances)
        w.I32(advance);
    w.I32(record.widest);
    for (std::uint32_t at : record.glyphAt)
        w.U32(at);
    w.Bytes(record.glyphBytes);
}

// A glyph's placement and size at `at` in a record's glyph bytes, checked to
// lie whole inside them; empty when it does not.
std::optional<std::array<std::int32_t, 7>> GlyphHeadAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Written as two comparisons so that adding GlyphHead to `at` cannot wrap around.
    if (at > bytes.size() || bytes.size() - at < GlyphHead)
        return std::nullopt;
    std::array<std::int32_t, 7> head{};
    std::memcpy(head.data(), bytes.data() + at, GlyphHead);
    auto [left, top, width, rows, pitch, advanceX, advanceY] = head;
    // Bits are one per pixel, with each row padded to whole bytes. A width of 10 needs a pitch of
    // 2, so a glyph of 10 by 12 pixels holds 24 bytes after its 28-byte head.
    if (width < 0 || rows < 0 || width > 4096 || rows > 4096 || pitch != (width + 7) / 8)
        return std::nullopt;
    if (bytes.size() - at - GlyphHead < static_cast<std::size_t>(pitch) * static_cast<std::size_t>(rows))
        return std::nullopt;
    return head;
}

bool ReadRecord(Reader& r, std::string& key, Record& record, std::size_t fileCount)
{
    key = r.Text();
    for (std::int32_t& file : record.files) {
        file = r.I32();
        // Indices are checked against the file table already read, so later lookups into m_files
        // by these indices need no further check.
        if (file < -1 || file >= static_cast<std::int64_t>(fileCount))
            return false;
    }
    if (record.files[0] < 0)
        return false;
    EachMeasure(record.layout, [&](int& v) { v = r.I32(); });
    record.layout.pixelX = r.I64();
    record.layout.pixelY = r.I64();
    if (record.layout.pixelX < 0 || record.layout.pixelX > LargestWidth || record.layout.pixelY < 0 ||
        record.layout.pixelY > LargestEm)
        return false;
    for (int& advance : record.advances)
        advance = r.I32();
    record.widest = r.I32();
    for (std::uint32_t& at : record.glyphAt)
        at = r.U32();
    auto bytes = r.Bytes();
    // One check covers every read above, since a failed read only yields zeros and the failure
    // stays set.
    if (!r.Ok())
        return false;
    // Each stored offset is 1 past its glyph's start. Every offset must name a whole glyph inside
    // this record's bytes before the record is accepted.
    for (std::uint32_t at : record.glyphAt)
        if (at != 0 && !GlyphHeadAt(bytes, at - 1))
            return false;
    record.glyphBytes.assign(bytes.begin(), bytes.end());
    return true;
}

// The whole of a file no larger than LargestFile, read at once.
std::optional<std::vector<std::uint8_t>> ReadWhole(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes;
    struct stat about {};
    // Only a regular, non-empty file no larger than LargestFile is read. The buffer is sized once,
    // from fstat.
    if (::fstat(fd, &about) == 0 && S_ISREG(about.st_mode) && about.st_size > 0 &&
        static_cast<std::size_t>(about.st_size) <= LargestFile) {
        bytes.emplace(static_cast<std::size_t>(about.st_size));
        std::size_t got = 0;
        while (got < bytes->size()) {
            ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        // A file that shrank during reading ends the loop early on a zero-byte read, and it is
        // refused rather than kept in part.
        if (got != bytes->size())
            bytes.reset();
    }
    ::close(fd);
    return bytes;
}

bool MakeFolders(const std::string& folder)
{
    // The search starts at 1 so that the leading slash of an absolute path gives no empty first
    // part: for "/a/b" it makes "/a", then "/a/b". A part that already exists is accepted, and a
    // part made here gets owner-only access.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat about {};
    // mkdir also gives EEXIST when a plain file has that name, so a final stat confirms that the
    // path is a directory.
    return ::stat(folder.c_str(), &about) == 0 && S_ISDIR(about.st_mode);
}

// Loops because write may take fewer bytes than asked. A call interrupted by a signal is retried,
// and a zero-byte write counts as a failure so the loop cannot spin.
bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string Folder()
{
    // A set variable is returned even when it is empty, which leaves the store without a folder
    // and so turns off loading and saving. The other two variables are used only when they hold an
    // absolute path.
    if (const char* set = std::getenv("VELORA_CACHE_DIR"))
        return set;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/velora";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.cache/velora";
    return {};
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat about {};
    // stat follows a symbolic link, so the identity is that of the file the link points to.
    if (::stat(path.c_str(), &about) != 0)
        return std::nullopt;
    return FileIdentity{path,
                        static_cast<std::int64_t>(about.st_size),
                        Nanoseconds(about.st_mtim),
                        Nanoseconds(about.st_ctim),
                        static_cast<std::uint64_t>(about.st_ino),
                        static_cast<std::uint64_t>(about.st_dev)};
}

Store::Store(std::string folder, std::string stamp, std::uint32_t version)
    : m_folder(std::move(folder)), m_stamp(std::move(stamp)), m_version(version)
{
    // Load may fail after filling part of the tables, so both are cleared and nothing half-read
    // remains.
    if (!m_folder.empty() && !Load()) {
        m_files.clear();
        m_records.clear();
    }
    // Every loaded file starts as not yet looked at, so its stat waits until a record that needs
    // it is found or saved.
    m_fileStands.assign(m_files.size(), -1);
}

Store::~Store() = default;

bool Store::Load()
{
    auto bytes = ReadWhole(m_folder + "/" + FileName);
    // The magic and the CRC are checked before any field is parsed, so a torn or foreign file is
    // refused at once.
    if (!bytes || bytes->size() < CheckedFrom || std::memcmp(bytes->data(), Magic, sizeof Magic) != 0)
        return false;
    std::uint32_t checksum = 0;
    std::memcpy(&checksum, bytes->data() + ChecksumAt, sizeof checksum);
    std::span<const std::uint8_t> checked(bytes->data() + CheckedFrom, bytes->size() - CheckedFrom);
    if (checksum != ::crc32_z(::crc32_z(0, nullptr, 0), checked.data(), checked.size()))
        return false;
    Reader r(checked);
    // A different format version or renderer stamp discards the whole file.
    if (r.U32() != m_version || r.Text() != m_stamp)
        return false;
    std::uint32_t files = r.U32();
    // Each file entry takes at least 44 bytes: a 4-byte path length and five 8-byte fields. A
    // count above a 44th of what is left is refused before resize allocates for it.
    if (!r.Ok() || files > r.Left() / 44)
        return false;
    m_files.resize(files);
    for (FileIdentity& file : m_files) {
        file.path = r.Text();
        file.size = r.I64();
        file.modified = r.I64();
        file.changed = r.I64();
        file.inode = static_cast<std::uint64_t>(r.I64());
        file.device = static_cast<std::uint64_t>(r.I64());
    }
    std::uint32_t records = r.U32();
    // A record needs at least 2048 bytes for its 256 advances and 256 glyph offsets, which bounds
    // this count the same way.
    if (!r.Ok() || records > r.Left() / (256 * 8))
        return false;
    for (std::uint32_t i = 0; i < records; ++i) {
        std::string key;
        auto record = std::make_unique<Record>();
        if (!ReadRecord(r, key, *record, m_files.size()))
            return false;
        // A repeated key replaces the earlier record.
        m_records[std::move(key)] = std::move(record);
    }
    return r.Done();
}

bool Store::FileStands(std::int32_t index)
{
    auto at = static_cast<std::size_t>(index);
    // The result is cached: 1 when a fresh stat matches every recorded field, path included, and 0
    // when the file changed or is gone.
    if (m_fileStands[at] < 0)
        m_fileStands[at] = IdentityOf(m_files[at].path) == m_files[at] ? 1 : 0;
    return m_fileStands[at] == 1;
}

std::int32_t Store::FileIndex(const std::string& path)
{
    // An entry for the path that no longer stands is passed over. A changed file therefore gets a
    // new entry appended, while the old entry stays for records that still name it.
    for (std::size_t i = 0; i < m_files.size(); ++i)
        if (m_files[i].path == path && FileStands(static_cast<std::int32_t>(i)))
            return static_cast<std::int32_t>(i);
    auto identity = IdentityOf(path);
    if (!identity)
        return -1;
    m_files.push_back(std::move(*identity));
    m_fileStands.push_back(1);
    return static_cast<std::int32_t>(m_files.size() - 1);
}

std::optional<Found> Store::Find(const std::string& key, std::span<const std::string> paths)
{
    std::lock_guard lock(m_mutex);
    auto it = m_records.find(key);
    // A record has two slots, so more than two paths can never match.
    if (it == m_records.end() || paths.size() > it->second->files.size())
        return std::nullopt;
    Record& record = *it->second;
    for (std::size_t i = 0; i < record.files.size(); ++i) {
        std::int32_t file = record.files[i];
        // Slots past the given paths must be unused, so a record made from two files does not
        // match a request for its first file alone.
        if (i >= paths.size()) {
            if (file >= 0)
                return std::nullopt;
        } else if (file < 0 || m_files[static_cast<std::size_t>(file)].path != paths[i] ||
                   !FileStands(file)) {
            return std::nullopt;
        }
    }
    // Marked used so that Serialized keeps it ahead of records this run never touched. The
    // measures are returned as copies; the pointer is for later Note calls.
    record.used = true;
    return Found{&record, record.layout, record.advances, record.widest};
}

Record* Store::Add(const std::string& key, std::span<const std::string> paths, const Layout& layout,
                   const Advances& advances, int widest)
{
    // Without a folder nothing could be saved, so nothing is kept. A record holds one file or two.
    if (m_folder.empty() || paths.empty() || paths.size() > 2)
        return nullptr;
    std::lock_guard lock(m_mutex);
    auto record = std::make_unique<Record>();
    for (std::size_t i = 0; i < paths.size(); ++i)
        if ((record->files[i] = FileIndex(paths[i])) < 0)
            return nullptr;
    record->layout = layout;
    record->advances = advances;
    record->widest = widest;
    record->used = true;
    Record* added = record.get();
    auto& slot = m_records[key];
    // The replaced record is kept alive rather than destroyed, because callers may still hold its
    // pointer from Find or Add and note into it.
    if (slot)
        m_replaced.push_back(std::move(slot));
    slot = std::move(record);
    m_added = true;
    return added;
}

void Store::NoteAdvance(Record* record, unsigned char ch, int advance)
{
    std::lock_guard lock(m_mutex);
    // Only the first measure of a character is kept.
    if (record->advances[ch] == Unmeasured) {
        record->advances[ch] = advance;
        m_added = true;
    }
}

void Store::NoteWidest(Record* record, const Advances& advances, int widest)
{
    std::lock_guard lock(m_mutex);
    // Advances already measured win over those passed in, while widest is always replaced.
    for (std::size_t ch = 0; ch < advances.size(); ++ch)
        if (record->advances[ch] == Unmeasured && advances[ch] != Unmeasured)
            record->advances[ch] = advances[ch];
    record->widest = widest;
    m_added = true;
}

void Store::NoteGlyph(Record* record, unsigned char ch, const Glyph& glyph)
{
    std::lock_guard lock(m_mutex);
    // A character keeps the first glyph noted for it.
    if (record->glyphAt[ch] != 0)
        return;
    std::vector<std::uint8_t>& bytes = record->glyphBytes;
    // Offsets are stored 1 past the glyph's start so that 0 can mean none. The first glyph is
    // stored as 1 at offset 0; with a 28-byte head and 24 bytes of bits, the next glyph is stored
    // as 53.
    record->glyphAt[ch] = static_cast<std::uint32_t>(bytes.size() + 1);
    const std::array<std::int32_t, 7> head{glyph.left,  glyph.top,      glyph.width,   glyph.rows,
                                           glyph.pitch, glyph.advanceX, glyph.advanceY};
    auto* raw = reinterpret_cast<const std::uint8_t*>(head.data());
    bytes.insert(bytes.end(), raw, raw + GlyphHead);
    bytes.insert(bytes.end(), glyph.bits.begin(), glyph.bits.end());
    m_added = true;
}

bool Store::GlyphOf(const Record* record, unsigned char ch, Glyph& glyph) const
{
    std::lock_guard lock(m_mutex);
    if (record->glyphAt[ch] == 0)
        return false;
    std::size_t at = record->glyphAt[ch] - 1;
    // Checked again on reading, because a glyph noted in this process was never checked when it
    // was added.
    auto head = GlyphHeadAt(record->glyphBytes, at);
    if (!head)
        return false;
    glyph.left = (*head)[0];
    glyph.top = (*head)[1];
    glyph.width = (*head)[2];
    glyph.rows = (*head)[3];
    glyph.pitch = (*head)[4];
    glyph.advanceX = (*head)[5];
    glyph.advanceY = (*head)[6];
    // GlyphHeadAt has confirmed that pitch times rows bytes lie after the head, so this copy stays
    // inside the record.
    const std::uint8_t* bits = record->glyphBytes.data() + at + GlyphHead;
    glyph.bits.assign(bits,
                      bits + static_cast<std::size_t>(glyph.pitch) * static_cast<std::size_t>(glyph.rows));
    return true;
}

std::size_t Store::Records() const
{
    std::lock_guard lock(m_mutex);
    return m_records.size();
}

std::vector<std::uint8_t> Store::Serialized()
{
    // Only the records whose files still stand, with the table of their
    // files alone: those this process used first, then the others, up to
    // the most the file keeps.
    std::vector<std::int32_t> written(m_files.size(), -1);
    std::vector<const FileIdentity*> files;
    std::vector<std::pair<const std::string*, std::array<std::int32_t, 2>>> records;
    std::vector<const std::pair<const std::string, std::unique_ptr<Record>>*> kept;
    for (bool used : {true, false})
        for (const auto& entry : m_records)
            if (entry.second->used == used && kept.size() < MostRecords)
                kept.push_back(&entry);
    for (const auto* entry : kept) {
        const auto& [key, record] = *entry;
        // `written` maps an index in m_files to its index in the file being written, so only files
        // of written records enter the new table, each once. If records name files 5 and then 2,
        // file 5 becomes 0 and file 2 becomes 1.
        std::array<std::int32_t, 2> renumbered{-1, -1};
        bool stands = true;
        for (std::size_t i = 0; i < renumbered.size() && stands; ++i) {
            std::int32_t file = record->files[i];
            if (file < 0)
                continue;
            // A record is dropped as soon as one of its files no longer stands.
            stands = FileStands(file);
            auto at = static_cast<std::size_t>(file);
            if (stands && written[at] < 0) {
                written[at] = static_cast<std::int32_t>(files.size());
                files.push_back(&m_files[at]);
            }
            renumbered[i] = written[at];
        }
        if (stands)
            records.emplace_back(&key, renumbered);
    }
    Writer w;
    w.Raw(Magic, sizeof Magic);
    w.U32(0); // the checksum, once the rest is written
    w.U32(m_version);
    w.Text(m_stamp);
    w.U32(static_cast<std::uint32_t>(files.size()));
    for (const FileIdentity* file : files) {
        w.Text(file->path);
        w.I64(file->size);
        w.I64(file->modified);
        w.I64(file->changed);
        w.I64(static_cast<std::int64_t>(file->inode));
        w.I64(static_cast<std::int64_t>(file->device));
    }
    w.U32(static_cast<std::uint32_t>(records.size()));
    for (const auto& [key, files] : records)
        WriteRecord(w, *key, *m_records.at(*key), files);
    // The CRC covers everything after its own slot and is then patched in at byte 8, matching what
    // Load checks.
    std::uint32_t checksum =
        ::crc32_z(::crc32_z(0, nullptr, 0), w.out.data() + CheckedFrom, w.out.size() - CheckedFrom);
    std::memcpy(w.out.data() + ChecksumAt, &checksum, sizeof checksum);
    return std::move(w.out);
}

bool Store::Save()
{
    std::lock_guard lock(m_mutex);
    // With nothing added since the load or the last save, the file on disk already holds
    // everything.
    if (!m_added)
        return true;
    if (m_folder.empty() || !MakeFolders(m_folder))
        return false;
    std::vector<std::uint8_t> bytes = Serialized();
    std::string temporary = m_folder + "/" + FileName + ".XXXXXX";
    // mkstemp fills in the six X's with a unique name and creates the file, so two processes
    // saving at once never share a temporary.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool written = WriteAll(fd, bytes);
    // close is checked as well, since a write error may only be reported there.
    written = ::close(fd) == 0 && written;
    // rename replaces the old file in one step within the same folder. On any failure the
    // temporary is removed.
    if (!written || ::rename(temporary.c_str(), (m_folder + "/" + FileName).c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The flag is cleared only after success, so a failed save is tried again on the next call.
    m_added = false;
    return true;
}

} // namespace fonts::cache
