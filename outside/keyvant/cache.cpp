/*
 * Turns a loaded Vocabulary into a little-endian byte image and reads one back. Before taking an
 * image it checks that its tables are ones the text parser could have produced. Writer, Reader and
 * Sizer are visitors driven by the same Fields, Tables and Stamp lists, so writing, reading and
 * sizing walk the fields in one order. ParseVocabularyCache checks the magic, then the format
 * version and source stamp (a mismatch there is Stale). It then reads the tables into a local,
 * checks the trailing checksum and the end of the input, runs CheckTables and builds indexes, and
 * only then replaces `out`. Every fault is thrown as Damaged and turned into CacheRead::Damaged at
 * the single catch.
 */
#include "cache.h"

#include "rules.h"

#include "win/atomicfile.h"
#include "win/filesystem.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace keyvant::internal {

namespace {

// A file without these opening bytes is reported as damaged, not stale.
constexpr std::string_view Magic = "KVTCACHE";
// A different version gives Stale, so a cache of another format is rebuilt from the text rather
// than reported as broken.
constexpr std::uint16_t FormatVersion = 1;

// The tables are written field by field from these lists, and read back by
// the same lists, so the two cannot drift apart. A field added to a record
// must be added here and the format version raised.
static_assert(sizeof(Command) == 144 && sizeof(Keyword) == 264 && sizeof(SymbolType) == 48 &&
                  sizeof(Symbol) == 48 && sizeof(PseudoKeyword) == 64 && sizeof(HourlySubject) == 8,
              "a record of the vocabulary changed: keep its fields below and raise FormatVersion");

// The order of the visits here is the order of the bytes in the file, for the writer, the reader
// and the sizer alike.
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

// The source name comes first, then the six tables. The reader fills a fresh Vocabulary in this
// same order.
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
    // Writes the lowest byte first whatever the host order, and drops bits above `bytes`. For
    // example, 0x0102 in 2 bytes gives 02 01.
    void Raw(std::uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            m_bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    // The cast keeps the two's-complement bits, so -1 is written as FF FF FF FF and the reader's
    // cast restores it.
    void operator()(std::int32_t& value) { Raw(static_cast<std::uint32_t>(value), 4); }
    void operator()(std::uint64_t& value) { Raw(value, 8); }
    void operator()(std::int64_t& value) { Raw(static_cast<std::uint64_t>(value), 8); }
    // A float is written by its bits, so NaN and infinities survive the trip; CheckKeyword and
    // DefaultFits reject them on the way in.
    void operator()(float& value) { Raw(std::bit_cast<std::uint32_t>(value), 4); }
    void operator()(DefaultKind& kind) { Raw(static_cast<std::uint32_t>(kind), 4); }
    void operator()(std::string& text)
    {
        Raw(text.size(), 4);
        m_bytes += text;
    }
    // No count is written for a fixed array, because its length is fixed by the type on both
    // sides.
    template <std::size_t N> void operator()(std::array<int, N>& values)
    {
        for (int& value : values)
            (*this)(value);
    }
    // A list is written as its count, then each record through its Fields list. Fields calls back
    // into this writer for each field.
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

// Thrown by the reader and by every check. It is caught only in ParseVocabularyCache, whose caller
// gets `why`.
struct Damaged {
    std::string why;
};

// The bytes the writer gives a record of empty texts and lists: the least any
// record of its kind takes in a cache.
class Sizer {
public:
    void operator()(std::int32_t&) { m_bytes += 4; }
    void operator()(std::uint64_t&) { m_bytes += 8; }
    void operator()(std::int64_t&) { m_bytes += 8; }
    void operator()(float&) { m_bytes += 4; }
    void operator()(DefaultKind&) { m_bytes += 4; }
    // A text counts only its 4-byte length and a list only its 4-byte count. For example,
    // HourlySubject's two 4-byte fields give a smallest record of 8 bytes.
    void operator()(std::string&) { m_bytes += 4; }
    template <std::size_t N> void operator()(std::array<int, N>&) { m_bytes += 4 * N; }
    template <class Record> void operator()(std::vector<Record>&) { m_bytes += 4; }

    std::size_t Bytes() const { return m_bytes; }

private:
    std::size_t m_bytes = 0;
};

template <class Record> std::size_t SmallestRecord()
{
    // Computed once per record type, on first use, from a value-initialised record.
    static const std::size_t bytes = [] {
        Sizer sizer;
        Record record{};
        Fields(sizer, record);
        return sizer.Bytes();
    }();
    return bytes;
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    std::uint64_t Raw(int bytes)
    {
        // Need comes before the pointer is formed, so `at` never points past the end of the input.
        Need(static_cast<std::size_t>(bytes));
        // Composed from the highest byte down, which the compiler makes one load.
        const auto* at = reinterpret_cast<const unsigned char*>(m_bytes.data() + m_at);
        m_at += static_cast<std::size_t>(bytes);
        std::uint64_t value = 0;
        // Bytes are assembled from the last down. For example, bytes 02 01 give (0x01 << 8) | 0x02
        // = 0x0102, matching the writer's order.
        for (int i = bytes; i-- > 0;)
            value = (value << 8) | at[i];
        return value;
    }
    void operator()(std::int32_t& value)
    {
        // Narrowing through uint32 first makes the fourth byte's top bit the sign again.
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(Raw(4)));
    }
    void operator()(std::uint64_t& value) { value = Raw(8); }
    void operator()(std::int64_t& value) { value = static_cast<std::int64_t>(Raw(8)); }
    void operator()(float& value) { value = std::bit_cast<float>(static_cast<std::uint32_t>(Raw(4))); }
    void operator()(DefaultKind& kind)
    {
        std::uint64_t value = Raw(4);
        // Any value above the highest known kind is rejected here, so the switch in DefaultFits
        // only sees enumerated kinds.
        if (value > static_cast<std::uint64_t>(DefaultKind::Expression))
            throw Damaged{"a default of an unknown kind"};
        kind = static_cast<DefaultKind>(value);
    }
    void operator()(std::string& text)
    {
        std::size_t length = static_cast<std::size_t>(Raw(4));
        // The length is checked against the bytes left before substr, so a false length throws
        // instead of reading past the input.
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
        // A count the rest cannot hold at the records' smallest is a damage,
        // not an allocation; one it can hold is allocated once.
        Need(static_cast<std::size_t>(count) * SmallestRecord<Record>());
        // The count was bounded just above, so this reserve asks only for memory the remaining
        // bytes could actually fill. For example, a count of 1,000,000 HourlySubjects needs
        // 8,000,000 bytes left, and a shorter tail throws first.
        records.reserve(static_cast<std::size_t>(count));
        for (std::uint64_t i = 0; i < count; ++i)
            Fields(*this, records.emplace_back());
    }

    // Checked after the checksum, so bytes trailing the checksum make the cache damaged.
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    void Need(std::size_t bytes) const
    {
        // Comparing with what is left, not `m_at + bytes`, means a huge request cannot wrap around
        // and pass the check.
        if (bytes > m_bytes.size() - m_at)
            throw Damaged{"it ends early"};
    }

    std::string_view m_bytes;
    std::size_t m_at = 0;
};

// A cache is outside input: its checksum shows only that it was not cut or
// changed by chance. Before it is taken, its tables must keep every rule the
// text's reader keeps, so that what later code walks by count, index and
// cell position lies where the text would have put it.
void Require(std::string fault)
{
    // The *Fault helpers return an empty text when there is no fault.
    if (!fault.empty())
        throw Damaged{std::move(fault)};
}

// What a range check is about: "keyword AREA units"; its text is made only
// for a message.
struct Subject {
    std::string_view kind;
    std::string_view name = {};
    std::string_view field = {};

    // Empty parts are skipped: {"the number of symbols"} stays as it is, and {"keyword", "AREA",
    // "units"} gives "keyword AREA units".
    std::string Text() const
    {
        std::string text(kind);
        for (std::string_view part : {name, field})
            if (!part.empty())
                text.append(" ").append(part);
        return text;
    }
};

// The bounds are inclusive. Taking long long lets sizes and int fields share one check without
// overflow.
void InRange(long long value, long long low, long long high, const Subject& subject)
{
    if (value < low || value > high)
        throw Damaged{subject.Text() + " is " + std::to_string(value) + ", outside " + std::to_string(low) +
                      ".." + std::to_string(high)};
}

template <class Records> void CheckNumbered(const Records& records, const char* what)
{
    // Indexes are 1-based and follow position: the third record must carry index 3. Later lookups
    // by index rely on this.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].index != static_cast<int>(i + 1))
            throw Damaged{std::string(what) + " out of order"};
}

// Symbol types and their symbols, each type's symbols together in file
// order; unique names and types are the indexes' to find.
void CheckSymbolTables(const Vocabulary& v)
{
    InRange(static_cast<long long>(v.symbols.size()), 0, MaxSymbolIndex, {"the number of symbols"});
    // The 1-based index where the next type's symbols must begin.
    int next = 1;
    for (const SymbolType& type : v.symbolTypes) {
        InRange(type.type, FirstListSymbolType, 32767, {"symbol type", type.name});
        Require(NameFault(type.name, MaxSymbolName, false, "symbol type name"));
        // `rfind` at position 0 is a prefix test, so any name starting with END_SYMBOL_TABLE is
        // refused, not just that exact name.
        if (type.name.rfind("END_SYMBOL_TABLE", 0) == 0)
            throw Damaged{"symbol type " + type.name + " has a reserved name"};
        // Types must cover the symbols contiguously. For example, types of 3 and 2 symbols start
        // at 1 and 4, and leave next at 6. The 1LL keeps the sum from overflowing int.
        if (type.firstSymbol != next || type.count < 0 ||
            next - 1LL + type.count > static_cast<long long>(v.symbols.size()))
            throw Damaged{"symbol type " + type.name + " has symbols beyond the table"};
        next += type.count;
        // SymbolsOf is called only after the bounds above, so its range lies inside the table.
        for (const Symbol& symbol : v.SymbolsOf(type)) {
            Require(NameFault(symbol.name, MaxSymbolName, true, "symbol name"));
            if (symbol.type != type.type)
                throw Damaged{"symbol " + symbol.name + " does not belong to " + type.name};
        }
    }
    // Catches symbols after the last type, which no type's range reached.
    if (next - 1 != static_cast<int>(v.symbols.size()))
        throw Damaged{"symbols lie outside their symbol types"};
    // The comparison over pairs is quadratic in the number of types.
    for (std::size_t i = 0; i < v.symbolTypes.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (v.symbolTypes[i].name == v.symbolTypes[j].name)
                throw Damaged{"symbol type " + v.symbolTypes[i].name + " is declared twice"};
}

bool DefaultFits(const Vocabulary& v, const Keyword& k)
{
    const DefaultValue& d = k.defaultValue;
    // The number must be finite whatever the kind, even where the kind does not use it.
    if (!std::isfinite(d.number))
        return false;
    switch (d.kind) {
    case DefaultKind::Symbol: {
        // A symbol default must be a list type's symbol. For example, a list with firstSymbol 10
        // and count 3 accepts 10 to 12.
        const SymbolType* list = ListType(v, k.symbolType);
        return d.text.empty() && k.symbolType >= FirstListSymbolType && list &&
               d.symbol >= list->firstSymbol && d.symbol < list->firstSymbol + list->count;
    }
    case DefaultKind::Text:
        // A text default may be no longer than the keyword's len.
        return d.symbol == 0 && IsTextType(k.dataType) && static_cast<int>(d.text.size()) <= k.textLength;
    case DefaultKind::Expression:
        return d.symbol == 0 && d.text.size() <= MaxExpression;
    case DefaultKind::Number:
        return d.symbol == 0 && d.text.empty() && IsNumberType(k.dataType);
    case DefaultKind::NoDefault:
        return d.symbol == 0 && d.text.empty() && d.number == ValueNoDefault;
    case DefaultKind::Required:
        return d.symbol == 0 && d.text.empty() && d.number == ValueRequired;
    case DefaultKind::Unused:
        return d.symbol == 0 && d.text.empty() && d.number == ValueUnused;
    case DefaultKind::SimulationDefaulted:
        return d.symbol == 0 && d.text.empty() && d.number == ValueSimDefaulted;
    }
    return false;
}

void CheckKeyword(const Vocabulary& v, const Keyword& k)
{
    Require(NameFault(k.name, MaxKeywordName, true, "keyword name"));
    Require(DataTypeFault(k.dataType));
    const bool text = IsTextType(k.dataType);
    InRange(k.units, 0, MaxUnits, {"keyword", k.name, "units"});
    InRange(k.elements, 1, MaxCount, {"keyword", k.name, "count"});
    InRange(k.textLength, text ? 1 : 0, text ? MaxTextLength : 0, {"keyword", k.name, "len"});
    // Values are stored in 4-byte cells: a text of len 10 takes (10+3)/4 = 3 cells, so count 2
    // gives 6. A number takes one cell per element.
    if (k.valueLength != k.elements * (text ? (k.textLength + 3) / 4 : 1))
        throw Damaged{"keyword " + k.name + " has a value length its count and len do not give"};
    InRange(k.valuePosition, 1, MaxValuePosition, {"keyword", k.name, "pos"});
    for (int code : k.subtypes)
        InRange(code, 0, MaxSubtype, {"keyword", k.name, "subtype"});
    // The three codes are packed in base 1024. For example, subtypes 1, 2, 3 give 1 + 2048 +
    // 3145728 = 3147777.
    if (k.packedSubtypes != k.subtypes[0] + 1024 * k.subtypes[1] + 1024 * 1024 * k.subtypes[2])
        throw Damaged{"keyword " + k.name + " has packed subtypes its subtypes do not give"};
    // No limits are two zeros; limits given are ones a range check applies.
    const bool limits = k.minimum != 0.0f || k.maximum != 0.0f;
    if (!std::isfinite(k.minimum) || !std::isfinite(k.maximum) || k.minimum > k.maximum ||
        (limits && (!IsNumberType(k.dataType) || !LimitsApply(k))))
        throw Damaged{"keyword " + k.name + " has impossible limits"};
    // Only library codes 0 and 4 are accepted for keywords; commands allow 0 to 4.
    if (k.libraryCode != 0 && k.libraryCode != 4)
        throw Damaged{"keyword " + k.name + " has library code " + std::to_string(k.libraryCode)};
    Require(SymbolUseFault(v, k));
    if (!DefaultFits(v, k))
        throw Damaged{"keyword " + k.name + " has a default its data type cannot hold"};
    // The number is written out only for a message.
    if (k.defaultValue.kind == DefaultKind::Number &&
        !DefaultNumberFault(k, k.defaultValue.number, {}).empty())
        Require(DefaultNumberFault(k, k.defaultValue.number, std::to_string(k.defaultValue.number)));
    Require(QuotedTextFault(k.longName, "long name"));
    Require(QuotedTextFault(k.label, "label"));
    Require(QuotedTextFault(k.prompt, "prompt"));
    // Each presentation value must fit in a signed 16-bit range.
    for (int value : k.presentation)
        InRange(value, -32768, 32767, {"keyword", k.name, "help or data"});
}

// The commands and their keywords: every keyword belongs to one command, in
// command order, set after set, and lies within its command's block.
void CheckCommands(const Vocabulary& v)
{
    if (v.commands.empty())
        throw Damaged{"it holds no command"};
    InRange(static_cast<long long>(v.keywords.size()), 0, MaxKeywordIndex, {"the number of keywords"});
    // Marks component symbol types already claimed by a command. `std::exchange` returns the old
    // mark, so a second claim throws.
    std::array<bool, MaxComponentSymbolType + 1> componentTypes{};
    long long nextKeyword = 1;
    for (const Command& c : v.commands) {
        Require(NameFault(c.name, MaxCommandName, false, "command name"));
        Require(NameFault(c.shortName, MaxShortName, false, "short name"));
        Require(QuotedTextFault(c.longName, "long name"));
        if (c.name == "END")
            throw Damaged{"command END has a reserved name"};
        InRange(c.linkCode, 0, MaxLinkCode, {"command", c.name, "link"});
        InRange(c.parentLinkCode, 0, MaxLinkCode, {"command", c.name, "parent"});
        InRange(c.libraryCode, 0, 4, {"command", c.name, "library"});
        if (c.IsAlias()) {
            // Past the last command the limit names none, and the least
            // int has no negation to look up.
            const bool namesACommand = c.instanceLimit >= -static_cast<long long>(v.commands.size());
            const Command* target = namesACommand ? v.CommandAt(c.AliasTarget()) : nullptr;
            // An alias must point to a different, non-alias command with the same symbol type, and
            // it has one empty keyword set.
            if (!target || target->IsAlias() || target == &c || c.symbolType != target->symbolType ||
                c.keywordSets != 1 || c.keywordsPerSet != 0)
                throw Damaged{"command " + c.name + " is an alias of no command it can stand for"};
        } else {
            InRange(c.instanceLimit, 0, MaxInstanceLimit, {"command", c.name, "limit"});
            InRange(c.symbolType, 0, MaxComponentSymbolType, {"command", c.name, "sym"});
            if (c.symbolType != 0 &&
                std::exchange(componentTypes[static_cast<std::size_t>(c.symbolType)], true))
                throw Damaged{"command " + c.name +
                              " names its components with another command's symbol type"};
        }
        // Several sets only with keywords in each (every set begins with its TYPE).
        if (c.keywordSets < 1 || c.keywordSets > MaxCount || c.keywordsPerSet < 0 ||
            (c.keywordSets > 1 && c.keywordsPerSet == 0))
            throw Damaged{"command " + c.name + " has impossible keyword sets"};
        // Commands' keywords are contiguous and in command order, with no gaps or overlaps.
        if (c.firstKeyword != nextKeyword)
            throw Damaged{"command " + c.name + " does not begin where the command before it ends"};
        // For example, 3 keywords per set in 2 sets is 6 keywords, so the next command must begin
        // 6 further on.
        nextKeyword += static_cast<long long>(c.keywordsPerSet) * c.keywordSets;
        if (nextKeyword - 1 > static_cast<long long>(v.keywords.size()))
            throw Damaged{"command " + c.name + " has keywords beyond the table"};
        std::span<const Keyword> keywords = v.KeywordsOf(c);
        int blockLength = 0;
        for (std::size_t i = 0; i < keywords.size(); ++i) {
            const Keyword& k = keywords[i];
            // `perSet` is only used inside the loop. The loop runs only when the command has
            // keywords, so it is never zero there.
            const auto perSet = static_cast<std::size_t>(c.keywordsPerSet);
            // The set number is `i / perSet + 1`. For example, with 3 per set, the keyword at i =
            // 4 is in set 2. With several sets, each set's first keyword must be TYPE.
            if (k.command != c.index || k.keywordSet != static_cast<int>(i / perSet) + 1 ||
                (c.keywordSets > 1 && i % perSet == 0 && k.name != "TYPE"))
                throw Damaged{"keyword " + k.name + " is not in its place among the keywords of " + c.name};
            CheckKeyword(v, k);
            // The block ends at the farthest cell any keyword reaches. For example, position 5
            // with length 3 reaches cell 7.
            blockLength = std::max(blockLength, k.valuePosition + k.valueLength - 1);
        }
        if (c.blockLength != blockLength)
            throw Damaged{"command " + c.name + " has a block length its keywords do not give"};
        bool hasType = !keywords.empty() && keywords[0].name == "TYPE";
        // The indicator is the negated set count when the first keyword is TYPE, so 2 sets give
        // -2; otherwise it is 0.
        if (c.typeIndicator != (hasType ? -c.keywordSets : 0))
            throw Damaged{"command " + c.name + " has a TYPE indicator its keywords do not give"};
        Require(TypeValuesFault(v, c));
    }
    // Catches keywords after the last command's range.
    if (nextKeyword - 1 != static_cast<long long>(v.keywords.size()))
        throw Damaged{"keywords lie outside every command"};
}

void CheckPseudoKeywordsAndSubjects(const Vocabulary& v)
{
    for (const PseudoKeyword& p : v.pseudoKeywords) {
        // Index 0 is exempt from the range that every other index must keep.
        if (p.index != 0)
            InRange(p.index, FirstPseudoKeywordIndex, 32767, {"pseudo-keyword", p.name, "index"});
        Require(NameFault(p.name, MaxKeywordName, false, "pseudo-keyword name"));
        InRange(p.dataType, 0, 20, {"pseudo-keyword", p.name, "data type"});
        InRange(p.units, 0, MaxUnits, {"pseudo-keyword", p.name, "units"});
        InRange(p.elements, 1, MaxCount, {"pseudo-keyword", p.name, "count"});
        InRange(p.symbolType, 0, 32767, {"pseudo-keyword", p.name, "sym"});
        InRange(p.relativeGenerations, -1, 2, {"pseudo-keyword", p.name, "generations"});
        InRange(p.command, 0, static_cast<long long>(v.commands.size()),
                {"pseudo-keyword", p.name, "command"});
    }
    for (const HourlySubject& subject : v.hourlySubjects) {
        InRange(subject.seriesCount, 1, MaxCount, {"a subject's series count"});
        // Types below the first list type must name a component type; the others must name a list
        // type.
        if (subject.symbolType < FirstListSymbolType ? !ComponentTypeExists(v, subject.symbolType)
                                                     : !ListType(v, subject.symbolType))
            throw Damaged{"subject symbol type " + std::to_string(subject.symbolType) +
                          " is neither a component type nor a list"};
    }
}

void CheckTables(const Vocabulary& v)
{
    // Numbering is checked first, because SymbolsOf, KeywordsOf and CommandAt find records by
    // index. Symbol tables come before commands because keyword checks look up list types.
    CheckNumbered(v.commands, "commands");
    CheckNumbered(v.keywords, "keywords");
    CheckNumbered(v.symbols, "symbols");
    CheckSymbolTables(v);
    CheckCommands(v);
    CheckPseudoKeywordsAndSubjects(v);
}

} // namespace

std::uint32_t CacheChecksum(std::string_view bytes)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t left = bytes.size();
    // Eight bytes a turn: the same chain of steps with less loop around it.
    for (; left >= 8; left -= 8, at += 8)
        for (int i = 0; i < 8; ++i)
            hash = (hash ^ at[i]) * 16777619u;
    for (; left > 0; --left, ++at)
        hash = (hash ^ *at) * 16777619u;
    return hash;
}

bool StampOf(std::string_view path, std::string_view fileName, SourceStamp& stamp)
{
    // Zeroed, so a failed stat leaves nothing stale behind.
    struct stat st {};
    if (::stat(dosfs::HostPath(path).c_str(), &st) != 0)
        return false;
    // The stamp stores the name the caller gave, not the path, so the same file loaded under
    // another name makes the cache Stale.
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
    // Only a missing file or directory counts as Missing. Any other stat failure leaves `st`
    // zeroed, so S_ISREG fails and it is reported as "not a file".
    if (::stat(hostPath.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return CacheRead::Missing;
    std::ifstream file(hostPath, std::ios::binary);
    if (!S_ISREG(st.st_mode) || !file) {
        why = S_ISREG(st.st_mode) ? "it cannot be opened" : "it is not a file";
        return CacheRead::Damaged;
    }
    // Read in one piece at the size the file had; a file that grew since is
    // read on to its end.
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Trims the buffer when the file shrank after stat.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    // When the first read filled the buffer without reaching end of file, the file grew, and the
    // rest is appended.
    if (!file.eof())
        bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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
        // The smallest possible input is the magic, the 2-byte version and the 4-byte checksum.
        if (bytes.size() < Magic.size() + 2 + 4 || bytes.substr(0, Magic.size()) != Magic)
            throw Damaged{"it is not a vocabulary cache"};
        // The checksum covers everything before it, magic included, just as the writer computed
        // it.
        std::string_view body = bytes.substr(0, bytes.size() - 4);
        Reader reader(bytes.substr(Magic.size()));
        // The version is checked before anything else is read, so a newer layout is never parsed
        // with this one's fields.
        if (reader.Raw(2) != FormatVersion)
            return CacheRead::Stale;
        SourceStamp cached;
        Stamp(reader, cached);
        if (cached != stamp)
            return CacheRead::Stale;
        // Tables are read into a local, so a throw at any point leaves `out` as it was.
        Vocabulary vocabulary;
        Tables(reader, vocabulary);
        // The checksum is checked only after all tables have parsed, so damage that breaks parsing
        // is reported by the reader's message instead.
        if (static_cast<std::uint32_t>(reader.Raw(4)) != CacheChecksum(body) || !reader.AtEnd())
            throw Damaged{"its checksum does not match"};
        CheckTables(vocabulary);
        // Duplicate names are found here, while the indexes are built, rather than in CheckTables.
        if (!vocabulary.BuildIndexes())
            throw Damaged{"a name is given twice"};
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
    // Stamp takes its record by non-const reference, so a copy is visited.
    SourceStamp written = stamp;
    Stamp(writer, written);
    // The lists take their records as they take them back; the vocabulary is not changed.
    Tables(writer, const_cast<Vocabulary&>(vocabulary));
    // A checksum of all bytes so far, which is the `body` that ParseVocabularyCache hashes.
    writer.Raw(CacheChecksum(writer.Bytes()), 4);

    const std::string& bytes = writer.Bytes();
    // A nonzero result is an error code, which strerror turns into `why`.
    if (int error = hostfs::AtomicFile::WriteWhole(dosfs::HostPath(cachePath), bytes.data(), bytes.size())) {
        why = std::strerror(error);
        return false;
    }
    return true;
}

} // namespace keyvant::internal
