#include "cache.h"

#include "win/atomicfile.h"
#include "win/filesystem.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace keyvant::internal {

namespace {

constexpr std::string_view Magic = "KVTCACHE";
constexpr std::uint16_t FormatVersion = 1;

// The tables are written field by field from these lists, and read back by
// the same lists, so the two cannot drift apart. A field added to a record
// must be added here and the format version raised.
static_assert(sizeof(Command) == 144 && sizeof(Keyword) == 264 && sizeof(SymbolType) == 48 &&
                  sizeof(Symbol) == 48 && sizeof(PseudoKeyword) == 64 && sizeof(HourlySubject) == 8,
              "a record of the vocabulary changed: keep its fields below and raise FormatVersion");

template <class Visit> void Fields(Visit& visit, Command& c)
{
    visit(c.index), visit(c.name), visit(c.shortName), visit(c.longName), visit(c.symbolType);
    visit(c.instanceLimit), visit(c.linkCode), visit(c.parentLinkCode), visit(c.libraryCode);
    visit(c.firstKeyword), visit(c.keywordsPerSet), visit(c.keywordSets), visit(c.typeIndicator);
    visit(c.blockLength);
}

template <class Visit> void Fields(Visit& visit, Keyword& k)
{
    visit(k.index), visit(k.command), visit(k.keywordSet), visit(k.name), visit(k.longName);
    visit(k.dataType), visit(k.units), visit(k.elements), visit(k.textLength), visit(k.valueLength);
    visit(k.valuePosition), visit(k.symbolType), visit(k.subtypes), visit(k.packedSubtypes);
    visit(k.minimum), visit(k.maximum), visit(k.libraryCode);
    visit(k.defaultValue.kind), visit(k.defaultValue.number), visit(k.defaultValue.symbol);
    visit(k.defaultValue.text);
    visit(k.label), visit(k.presentation), visit(k.prompt);
}

template <class Visit> void Fields(Visit& visit, SymbolType& t)
{
    visit(t.type), visit(t.name), visit(t.firstSymbol), visit(t.count);
}

template <class Visit> void Fields(Visit& visit, Symbol& s)
{
    visit(s.index), visit(s.type), visit(s.name), visit(s.value);
}

template <class Visit> void Fields(Visit& visit, PseudoKeyword& p)
{
    visit(p.index), visit(p.name), visit(p.dataType), visit(p.units), visit(p.elements);
    visit(p.symbolType), visit(p.relativeGenerations), visit(p.command);
}

template <class Visit> void Fields(Visit& visit, HourlySubject& h)
{
    visit(h.symbolType), visit(h.seriesCount);
}

template <class Visit> void Tables(Visit& visit, Vocabulary& v)
{
    visit(v.sourceName), visit(v.commands), visit(v.keywords), visit(v.symbolTypes), visit(v.symbols);
    visit(v.pseudoKeywords), visit(v.hourlySubjects);
}

template <class Visit> void Stamp(Visit& visit, SourceStamp& s)
{
    visit(s.fileName), visit(s.size), visit(s.seconds), visit(s.nanoseconds);
}

class Writer {
public:
    void Raw(std::uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            m_bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    void operator()(std::int32_t& value) { Raw(static_cast<std::uint32_t>(value), 4); }
    void operator()(std::uint64_t& value) { Raw(value, 8); }
    void operator()(std::int64_t& value) { Raw(static_cast<std::uint64_t>(value), 8); }
    void operator()(float& value) { Raw(std::bit_cast<std::uint32_t>(value), 4); }
    void operator()(DefaultKind& kind) { Raw(static_cast<std::uint32_t>(kind), 4); }
    void operator()(std::string& text)
    {
        Raw(text.size(), 4);
        m_bytes += text;
    }
    template <std::size_t N> void operator()(std::array<int, N>& values)
    {
        for (int& value : values)
            (*this)(value);
    }
    template <class Record> void operator()(std::vector<Record>& records)
    {
        Raw(records.size(), 4);
        for (Record& record : records)
            Fields(*this, record);
    }

    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
};

struct Damaged {
    std::string why;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    std::uint64_t Raw(int bytes)
    {
        Need(static_cast<std::size_t>(bytes));
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_bytes[m_at++])) << (8 * i);
        return value;
    }
    void operator()(std::int32_t& value)
    {
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(Raw(4)));
    }
    void operator()(std::uint64_t& value) { value = Raw(8); }
    void operator()(std::int64_t& value) { value = static_cast<std::int64_t>(Raw(8)); }
    void operator()(float& value) { value = std::bit_cast<float>(static_cast<std::uint32_t>(Raw(4))); }
    void operator()(DefaultKind& kind)
    {
        std::uint64_t value = Raw(4);
        if (value > static_cast<std::uint64_t>(DefaultKind::Expression))
            throw Damaged{"a default of an unknown kind"};
        kind = static_cast<DefaultKind>(value);
    }
    void operator()(std::string& text)
    {
        std::size_t length = static_cast<std::size_t>(Raw(4));
        Need(length);
        text.assign(m_bytes.substr(m_at, length));
        m_at += length;
    }
    template <std::size_t N> void operator()(std::array<int, N>& values)
    {
        for (int& value : values)
            (*this)(value);
    }
    template <class Record> void operator()(std::vector<Record>& records)
    {
        std::uint64_t count = Raw(4);
        records.clear();
        // Every record takes at least a byte, so a count the rest cannot hold is a damage, not an allocation.
        Need(static_cast<std::size_t>(count));
        for (std::uint64_t i = 0; i < count; ++i)
            Fields(*this, records.emplace_back());
    }

    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    void Need(std::size_t bytes) const
    {
        if (bytes > m_bytes.size() - m_at)
            throw Damaged{"it ends early"};
    }

    std::string_view m_bytes;
    std::size_t m_at = 0;
};

// The order and ranges the lookups rely on, as the text's reader leaves them.
void CheckTables(const Vocabulary& v)
{
    auto numbered = [](const auto& records, const char* what) {
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].index != static_cast<int>(i + 1))
                throw Damaged{std::string(what) + " out of order"};
    };
    numbered(v.commands, "commands");
    numbered(v.keywords, "keywords");
    numbered(v.symbols, "symbols");
    const long long keywordCount = static_cast<long long>(v.keywords.size());
    for (const Command& command : v.commands) {
        // Several sets only with keywords in each (every set begins with its TYPE).
        if (command.keywordSets < 1 || command.keywordsPerSet < 0 || command.firstKeyword < 1 ||
            (command.keywordSets > 1 && command.keywordsPerSet == 0))
            throw Damaged{"command " + command.name + " has impossible keyword sets"};
        long long total = static_cast<long long>(command.keywordsPerSet) * command.keywordSets;
        if (total > 0 && command.firstKeyword - 1LL + total > keywordCount)
            throw Damaged{"command " + command.name + " has keywords beyond the table"};
        for (const Keyword& keyword : v.KeywordsOf(command))
            if (keyword.keywordSet < 1 || keyword.keywordSet > command.keywordSets)
                throw Damaged{"keyword " + keyword.name + " is in a set its command does not have"};
    }
    const long long symbolCount = static_cast<long long>(v.symbols.size());
    for (const SymbolType& type : v.symbolTypes)
        if (type.count < 0 || type.firstSymbol < 1 || type.firstSymbol - 1LL + type.count > symbolCount)
            throw Damaged{"symbol type " + type.name + " has symbols beyond the table"};
}

} // namespace

std::uint32_t CacheChecksum(std::string_view bytes)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (unsigned char byte : bytes)
        hash = (hash ^ byte) * 16777619u;
    return hash;
}

bool StampOf(std::string_view path, std::string_view fileName, SourceStamp& stamp)
{
    struct stat st {};
    if (::stat(dosfs::HostPath(path).c_str(), &st) != 0)
        return false;
    stamp = SourceStamp{std::string(fileName), static_cast<std::uint64_t>(st.st_size),
                        static_cast<std::int64_t>(st.st_mtim.tv_sec),
                        static_cast<std::int32_t>(st.st_mtim.tv_nsec)};
    return true;
}

CacheRead ReadVocabularyCache(std::string_view cachePath, const SourceStamp& stamp, Vocabulary& out,
                              std::string& why)
{
    std::string hostPath = dosfs::HostPath(cachePath);
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return CacheRead::Missing;
    std::ifstream file(hostPath, std::ios::binary);
    if (!S_ISREG(st.st_mode) || !file) {
        why = S_ISREG(st.st_mode) ? "it cannot be opened" : "it is not a file";
        return CacheRead::Damaged;
    }
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        why = "it cannot be read";
        return CacheRead::Damaged;
    }
    return ParseVocabularyCache(bytes, stamp, out, why);
}

CacheRead ParseVocabularyCache(std::string_view bytes, const SourceStamp& stamp, Vocabulary& out,
                               std::string& why)
{
    try {
        if (bytes.size() < Magic.size() + 2 + 4 || bytes.substr(0, Magic.size()) != Magic)
            throw Damaged{"it is not a vocabulary cache"};
        std::string_view body = bytes.substr(0, bytes.size() - 4);
        Reader reader(bytes.substr(Magic.size()));
        if (reader.Raw(2) != FormatVersion)
            return CacheRead::Stale;
        SourceStamp cached;
        Stamp(reader, cached);
        if (cached != stamp)
            return CacheRead::Stale;
        Vocabulary vocabulary;
        Tables(reader, vocabulary);
        if (static_cast<std::uint32_t>(reader.Raw(4)) != CacheChecksum(body) || !reader.AtEnd())
            throw Damaged{"its checksum does not match"};
        CheckTables(vocabulary);
        vocabulary.BuildIndexes();
        out = std::move(vocabulary);
        return CacheRead::Taken;
    } catch (const Damaged& damage) {
        why = damage.why;
        return CacheRead::Damaged;
    }
}

bool WriteVocabularyCache(std::string_view cachePath, const SourceStamp& stamp, const Vocabulary& vocabulary,
                          std::string& why)
{
    Writer writer;
    writer.Bytes() += Magic;
    writer.Raw(FormatVersion, 2);
    SourceStamp written = stamp;
    Stamp(writer, written);
    // The lists take their records as they take them back; the vocabulary is not changed.
    Tables(writer, const_cast<Vocabulary&>(vocabulary));
    writer.Raw(CacheChecksum(writer.Bytes()), 4);

    const std::string& bytes = writer.Bytes();
    if (int error = hostfs::AtomicFile::WriteWhole(dosfs::HostPath(cachePath), bytes.data(), bytes.size())) {
        why = std::strerror(error);
        return false;
    }
    return true;
}

} // namespace keyvant::internal
