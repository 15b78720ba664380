// The input-file writer: the whole model as a VYN input file, in the order
// TESSARO.INI gives, walked from the processor's tables. The language it
// writes is described in vyn-input-language.txt beside this file.
#include "writer.h"

#include "classlib.h"
#include "expriva/expriva.h"
#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "processor.h"
#include "tessaro/tessaro.h"
#include "win/profilesection.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace qenvyn;

namespace tessaro {

namespace {

// Values, "&D" and expressions move to a continuation line when the line
// would grow past this many characters.
constexpr std::size_t WrapColumn = 77;
constexpr std::string_view ContinuationIndent = "         "; // nine blanks
constexpr std::string_view KeywordIndent = "   ";
constexpr std::string_view ClosingLine = "   ..";
constexpr std::string_view DefaultMarker = "&D";
constexpr std::size_t ProfileValueSize = 260;

std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return upper;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && Upper(a) == Upper(b);
}

// The shortest decimal text that reads back as the same float, in fixed or
// exponent form as "%g" would write it (1234567, 0.1, 1e+20), so a value
// typed with seven digits keeps them all.
std::string Number(float value)
{
    char text[32];
    auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
    return error == std::errc{} ? std::string(text, end) : std::string("0");
}

// One keyword line as it is built: the text so far and where the line that
// the wrapping rule measures began.
struct LineBuilder {
    std::string text;
    std::size_t lineStart = 0;

    void Wrapped(std::string_view piece, bool quoted = false)
    {
        if (text.size() - lineStart + piece.size() + (quoted ? 2 : 0) > WrapColumn) {
            lineStart = text.size();
            text += '\n';
            text += ContinuationIndent;
        }
        if (quoted)
            text += '"';
        text += piece;
        if (quoted)
            text += '"';
    }

    // An expression's text in braces. Its own line feeds are kept; a line of
    // it too long to read back is reported, and written all the same.
    void Expression(std::string expression, LONG element)
    {
        std::erase(expression, '\r');
        if (expression.empty())
            return;
        std::string enclosed = "{" + expression + "}";
        if (text.size() - lineStart + enclosed.size() > WrapColumn) {
            text += '\n';
            std::size_t firstLine = std::min(expression.find('\n'), expression.size());
            if (element > 0 && ContinuationIndent.size() + firstLine < WrapColumn)
                text += ContinuationIndent;
        }
        text += enclosed;
        std::size_t lastFeed = text.rfind('\n');
        lineStart = lastFeed == std::string::npos ? 0 : lastFeed;
        for (std::size_t from = 0; from <= enclosed.size();) {
            std::size_t to = std::min(enclosed.find('\n', from), enclosed.size());
            if (to - from > WrapColumn) {
                AfxMessageBox("Expression too long.  Modify VYN input file before retrieving this file again",
                              MB_OK);
                break;
            }
            from = to + 1;
        }
    }
};

std::string ExpressionText(LONG c, LONG k, LONG element, LONG r, LONG status, LONG typeValue)
{
    std::string text(ExpressionTextCapacity, '\0');
    if (TESSAROGETEXPRESSIONTEXT(c, k, element, r, text.data(), status, typeValue) == 0)
        return {};
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The name of symbol `s`, blanks at the end removed, quoted when `quoted`;
// empty for an index outside the model's symbols.
std::string SymbolWord(std::int32_t s, bool quoted)
{
    Processor& p = TheProcessor();
    LONG bound = p.counts ? LoadInt32(p.counts + counts::SecondSymbolBound) : 0;
    SymbolRecord symbol = s >= 1 && s <= bound ? SymbolAt(s) : SymbolRecord{};
    if (!symbol)
        return {};
    std::string name(TrimmedText(symbol.Name()));
    return quoted ? "\"" + name + "\"" : name;
}

std::string KeywordName(const KeywordRecord& keyword)
{
    return std::string(keyword.Text(0, command::NameWidth));
}

// The characters of text literal cells, blanks at the end removed.
std::string LiteralAt(std::int64_t cell, LONG cells)
{
    std::string text;
    for (LONG i = 0; i < cells; ++i) {
        std::byte* at = CellAt(cell + i);
        for (int j = 0; j < 4; ++j)
            text += at ? static_cast<char>(at[j]) : ' ';
    }
    return std::string(TrimmedText(text));
}

// The cell of a component's value of keyword `k` in block 0 (its status).
std::int64_t StatusCell(LONG c, LONG k, LONG r)
{
    CommandRecord command = CommandAt(c);
    KeywordRecord keyword = KeywordAt(k);
    ReferenceRecord record = ReferenceAt(r);
    if (!command || !keyword || !record)
        return -1;
    return ComponentCell(record.StorageBase(), command.FirstValueOffset(), keyword.ValuePosition(), 0,
                         command.BlockLength());
}

// The statuses of one component's values, as GETVYNDATATYPE gives them,
// with the component's storage found once.
class ComponentStatuses {
public:
    ComponentStatuses(LONG c, LONG r)
        : m_parameters(c == parameter::Command), m_valid(ValidCommand(c)), m_command(CommandAt(c)),
          m_base(m_valid ? ValueStorageBase(c, r) : 0), m_arena(TheProcessor().arena),
          m_workArray(TheProcessor().workArray)
    {
        // The component's block of statuses, found once when it lies whole
        // in the arena; a cell outside it is read on its own.
        if (!m_parameters && m_valid && m_base > 0 && m_command.BlockLength() > 0) {
            m_blockCells = m_command.BlockLength();
            std::int64_t handle = std::int64_t{m_workArray} + std::int64_t{m_base} * 4;
            if (m_workArray != 0 && handle + std::int64_t{m_blockCells} * 4 <= std::int64_t{UINT32_MAX})
                m_block = ResolveFarPointer(m_arena, static_cast<FarPointer>(handle),
                                            static_cast<std::uint32_t>(m_blockCells) * 4);
            // Its statuses are read keyword by keyword, far apart in the
            // model's memory from the last component's: asked for at once.
            if (m_block)
                for (std::int64_t at = 0; at < m_blockCells * 4; at += 64)
                    __builtin_prefetch(m_block + at);
            // The values the writer is given lie two blocks on (those in
            // effect); read here when all three blocks lie in the arena and
            // the command has components, as VYNRETRIEVEDATA asks.
            CommandRecord governing = CommandAt(GoverningCommand(c));
            if (m_block && governing && governing.InstanceCount() > 0 &&
                handle + std::int64_t{m_blockCells} * 12 <= std::int64_t{UINT32_MAX} &&
                ResolveFarPointer(m_arena, static_cast<FarPointer>(handle),
                                  static_cast<std::uint32_t>(m_blockCells) * 12))
                m_values = m_block + std::size_t(m_blockCells) * 8;
        }
    }

    // The elements of a number or component keyword that is no list as
    // VYNRETRIEVEDATA gives them for the writer (in `values`; none when it
    // gives nothing); false when they are to be asked for.
    bool Values(const LineKeyword& keyword, std::vector<std::int32_t>& values) const
    {
        if (!m_values || keyword.status < 0 || IsListDataType(keyword.type) || IsTextDataType(keyword.type))
            return false;
        values.assign(std::size_t(std::max<LONG>(keyword.length, 1)), 0);
        auto status =
            static_cast<SHORT>(LoadInt32(m_block + std::size_t(keyword.status) * 4) % StatusModulus);
        if (keyword.length <= 0 || status == 0) {
            values.clear();
        } else if (status >= StatusCommandDefault && status <= StatusLinkedExpression) {
            // The keyword's cells end within the block.
            for (LONG e = 0; e < keyword.length; ++e)
                values[std::size_t(e)] = LoadInt32(m_values + std::size_t(keyword.status + e) * 4);
        }
        return true;
    }

    LONG Of(const KeywordRecord& keyword, LONG e) const
    {
        if (m_parameters)
            return HasModel() ? StatusEntered : 0;
        if (!m_valid || !keyword)
            return 0;
        return StatusAt(m_command, m_base, keyword, static_cast<SHORT>(e));
    }

    // The same for a keyword of a block's lines, its cells read here: most
    // of a component's keywords hold nothing to write, and each is asked.
    LONG Of(const LineKeyword& keyword, LONG e) const
    {
        if (m_parameters)
            return HasModel() ? StatusEntered : 0;
        if (!m_valid || keyword.status < 0 || m_base <= 0)
            return 0;
        std::int64_t cell = m_base + keyword.status;
        if (e > 0) {
            bool text = IsTextDataType(keyword.type);
            if (keyword.type < 11 && !text && keyword.length > 1 && e < keyword.length)
                cell += e;
            else if (text && keyword.elementCells > 0 && keyword.length > keyword.elementCells &&
                     e < keyword.length / keyword.elementCells)
                cell += std::int64_t{e} * keyword.elementCells;
        }
        std::int64_t inBlock = cell - m_base;
        std::int32_t value = m_block && inBlock >= 0 && inBlock < m_blockCells
                                 ? LoadInt32(m_block + std::size_t(inBlock) * 4)
                                 : Cell(cell);
        auto status = static_cast<SHORT>(value % StatusModulus);
        return status >= StatusCommandDefault && status <= StatusLinkedExpression ? status : SHORT{0};
    }

    // The component's block of statuses, null when it has none found.
    const std::byte* Block() const { return m_block; }

    // The last element of `keyword` (its first alone for a list, a text or
    // a single value) whose status is among `admitted` (a bit for each
    // status), -1 for none.
    LONG LastAdmitted(const LineKeyword& keyword, std::uint32_t admitted) const
    {
        bool single = IsListDataType(keyword.type) || IsTextDataType(keyword.type) || keyword.length <= 1;
        LONG elements = single ? 1 : keyword.length;
        if (m_block && keyword.status >= 0 && keyword.status + elements <= m_blockCells) {
            // An element's status is the cell after the one before.
            const std::byte* at = m_block + std::size_t(keyword.status) * 4;
            for (LONG e = elements - 1; e >= 0; --e) {
                std::int32_t value = LoadInt32(at + std::size_t(e) * 4);
                if (value >= 0 && (admitted >> (value % StatusModulus)) & 1)
                    return e;
            }
            return -1;
        }
        for (LONG e = elements - 1; e >= 0; --e)
            if ((admitted >> Of(keyword, e)) & 1)
                return e;
        return -1;
    }

private:
    // A cell of the work array as CellAt finds it, 0 outside the arena.
    std::int32_t Cell(std::int64_t cell) const
    {
        if (m_workArray == 0 || cell < 0)
            return 0;
        std::int64_t handle = std::int64_t{m_workArray} + cell * 4;
        if (handle > std::int64_t{UINT32_MAX})
            return 0;
        std::byte* at = ResolveFarPointer(m_arena, static_cast<FarPointer>(handle), 4);
        return at ? LoadInt32(at) : 0;
    }

    bool m_parameters;
    bool m_valid;
    CommandRecord m_command;
    LONG m_base;
    ArenaView m_arena;
    FarPointer m_workArray;
    std::byte* m_block = nullptr; // the cell at m_base, null when not found
    std::int64_t m_blockCells = 0;
    std::byte* m_values = nullptr; // the first cell of the third block, null when not found
};

// The values of a number or symbol keyword of a component into `values`:
// its elements, or the defined elements of its list.
void ElementValues(LONG c, LONG k, LONG r, const KeywordRecord& keyword, std::vector<std::int32_t>& values)
{
    LONG n = IsListDataType(keyword.DataType()) ? VYNARRAYORLISTMAXORNUMDEFINED(c, k, r, 0, 0, -1, 0)
                                                : keyword.ValueLength();
    if (IsListDataType(keyword.DataType()))
        n = std::min(n, VYNARRAYORLISTMAXORNUMDEFINED(c, k, r, 1, 0, -1, 0));
    values.assign(static_cast<std::size_t>(std::max<LONG>(n, 1)), 0);
    if (n <= 0 || VYNRETRIEVEDATA(c, k, values.data(), r, -1, -1, 0, 0, 0, 0, 0, 0, 2) == 0)
        values.clear();
    else
        values.resize(static_cast<std::size_t>(n));
}

void ShowListOfLiterals(std::string_view writer)
{
    std::string text = "TESSARO: " + std::string(writer) + " Error:  Cannot write list of literal values.";
    AfxMessageBox(text.c_str(), MB_OK);
}

} // namespace

// ---------------------------------------------------------------------------
// Output and shared pieces
// ---------------------------------------------------------------------------

void VynOutput::Write(std::string_view text)
{
    if (!text.empty())
        m_file.Write(text.data(), static_cast<UINT>(text.size()));
}

void VynOutput::Line(std::string_view text)
{
    m_scratch.assign(text);
    m_scratch += '\n';
    Write(m_scratch);
}

bool WritableStatuses::Admits(LONG status) const
{
    switch (status) {
    case StatusLibrary:
    case StatusLibraryExpression:
        return library;
    case StatusEntered:
    case StatusEnteredExpression:
        return entered;
    case StatusUserDefault:
    case StatusUserDefaultExpression:
        return userDefault;
    case StatusLinked:
    case StatusLinkedExpression:
        return linked;
    default:
        return false;
    }
}

bool HasWritableValue(LONG c, LONG r, const WritableStatuses& flags)
{
    KeywordBlock block = KeywordBlockOf(c, r);
    ComponentStatuses statuses(c, r);
    for (LONG k = block.first; k < block.first + block.count; ++k) {
        KeywordRecord keyword = KeywordAt(k);
        if (!keyword)
            continue;
        LONG elements = IsListDataType(keyword.DataType()) || IsTextDataType(keyword.DataType())
                            ? 1
                            : std::max<LONG>(keyword.ValueLength(), 1);
        for (LONG e = 0; e < elements; ++e)
            if (flags.Admits(statuses.Of(keyword, e)))
                return true;
    }
    return false;
}

KeywordBlock KeywordBlockOf(LONG c, LONG r)
{
    CommandRecord command = CommandAt(c);
    if (!command)
        return {};
    KeywordBlock block{GlobalFirstKeyword(command), command.KeywordCount()};
    // Only a command with several keyword sets has a block per TYPE; with
    // one set the TYPE value chooses nothing (its block is the command's).
    if (command.TypeIndicator() < -1) {
        CellValue type = ReadKeywordCell(c, block.first, r, 0, -1, 2);
        SymbolRecord symbol =
            type.status > 0 && !IsReservedBits(type.bits) ? SymbolAt(type.bits) : SymbolRecord{};
        if (symbol && symbol.Value() >= 1 && symbol.Value() <= command.KeywordSets())
            block.first += (symbol.Value() - 1) * command.KeywordCount();
    }
    return block;
}

std::string ComponentCommandWord(LONG written, LONG named)
{
    std::string word;
    AppendComponentCommandWord(word, written, named);
    return word;
}

void AppendComponentCommandWord(std::string& text, LONG written, LONG named)
{
    std::string_view field = CommandAt(named).Name();
    bool settings =
        written < 4 || (named != written && named >= 1 && named <= 4) || field.substr(0, 11) == "RUN-PERIOD ";
    if (settings) {
        text += TrimmedText(field);
        text += "-VL";
    } else {
        text += field;
    }
}

std::string LibraryCommandWord(LONG written, LONG named)
{
    std::string_view field = CommandAt(named).Name();
    if ((named >= 1 && named <= 4) || written < 4) {
        std::string word = std::string(TrimmedText(field)) + "-VL";
        word.resize(std::max<std::size_t>(word.size(), command::NameWidth), ' ');
        return word;
    }
    return std::string(field);
}

const LineKeywords::Block& LineKeywords::Of(LONG c, const KeywordBlock& block)
{
    auto [found, added] = m_blocks.try_emplace({c, block.first, block.count});
    if (!added)
        return found->second;
    CommandRecord command = CommandAt(c);
    for (LONG j = 0; j < block.count; ++j) {
        LONG k = block.first + j;
        KeywordRecord keyword = KeywordAt(k);
        if (!keyword || keyword.Text(0, command::NameWidth).starts_with('*'))
            continue;
        if (j > 0 && keyword.ValuePosition() <= KeywordAt(k - 1).ValuePosition())
            continue;
        std::int32_t type = keyword.DataType();
        if (!IsNumberDataType(type) && !IsComponentSymbolDataType(type) && !IsTextDataType(type))
            continue;
        LineKeyword& line = found->second.keywords.emplace_back();
        line.k = k;
        line.record = keyword;
        line.type = type;
        line.length = keyword.ValueLength();
        line.elementCells = keyword.TextElementCells();
        // Where its status lies in a component's storage, as ValueCell finds
        // it: none when its cells would reach past the command's block.
        if (command) {
            std::int64_t cells = IsListDataType(type) ? 1 : std::max<LONG>(line.length, 1);
            std::int64_t first = std::int64_t{command.FirstValueOffset()} + keyword.ValuePosition() - 1;
            if (keyword.ValuePosition() >= 1 && first + cells <= command.BlockLength())
                line.status = first;
        }
        // The cells ComponentStatuses::LastAdmitted reads in the block.
        if (line.status >= 0) {
            bool single = IsListDataType(type) || IsTextDataType(type) || line.length <= 1;
            for (LONG e = 0; e < (single ? 1 : line.length); ++e) {
                found->second.cells.push_back(static_cast<std::int32_t>(line.status + e));
                found->second.cellKeywords.push_back(
                    static_cast<std::uint32_t>(found->second.keywords.size() - 1));
            }
        }
    }
    return found->second;
}

void WriteReference(VynOutput& out, LONG c, LONG r, const WritableStatuses& flags, LineKeywords* keywords)
{
    KeywordBlock block = KeywordBlockOf(c, r);
    ComponentStatuses statuses(c, r);
    Processor& p = TheProcessor();
    LONG symbolBound = p.counts ? LoadInt32(p.counts + counts::SecondSymbolBound) : 0;
    std::uint32_t admitted = 0; // a bit for each status written
    for (LONG status = StatusCommandDefault; status <= StatusLinkedExpression; ++status)
        if (flags.Admits(status))
            admitted |= std::uint32_t{1} << status;
    LineKeywords own;
    LineKeywords& kept = keywords ? *keywords : own;
    LineBuilder line; // its room kept from line to line, and for the next component
    line.text.swap(kept.lineRoom);
    std::vector<std::int32_t>& values = kept.valueRoom;
    const LineKeywords::Block& lines = kept.Of(c, block);
    // The keywords with an element to write: most of a component's have
    // none, found cell by cell in its block when it has one.
    std::vector<std::uint32_t>& written = kept.writtenRoom;
    written.clear();
    if (const std::byte* cells = statuses.Block()) {
        for (std::size_t i = 0; i < lines.cells.size(); ++i) {
            std::int32_t value = LoadInt32(cells + std::size_t(lines.cells[i]) * 4);
            if (value >= 0 && (admitted >> (value % StatusModulus)) & 1 &&
                (written.empty() || written.back() != lines.cellKeywords[i]))
                written.push_back(lines.cellKeywords[i]);
        }
    } else {
        for (std::size_t i = 0; i < lines.keywords.size(); ++i)
            written.push_back(static_cast<std::uint32_t>(i));
    }
    for (std::uint32_t i : written) {
        const LineKeyword& entry = lines.keywords[i];
        // The last element to write, -1 for none.
        LONG last = statuses.LastAdmitted(entry, admitted);
        if (last < 0)
            continue;
        std::int32_t type = entry.type;
        bool list = IsListDataType(type);
        bool number = IsNumberDataType(type);
        bool text = IsTextDataType(type);
        LONG k = entry.k;
        const KeywordRecord& keyword = entry.record;
        std::string_view name = keyword.Text(0, command::NameWidth);

        line.text.assign(KeywordIndent);
        line.lineStart = 0;
        line.text += name;
        line.text += " = ";
        if (text) {
            LONG elementCells = keyword.TextElementCells();
            LONG literals = elementCells > 0 ? keyword.ValueLength() / elementCells : 1;
            if (list)
                line.text += "( ";
            if (literals > 1) {
                ShowListOfLiterals("WriteReference()");
            } else {
                LONG status = statuses.Of(keyword, 0);
                if (status == StatusLibraryExpression || status == StatusEnteredExpression) {
                    line.Expression(ExpressionText(c, k, 0, r, status, -1), 0);
                } else {
                    std::int64_t cell = StatusCell(c, k, r);
                    CommandRecord command = CommandAt(c);
                    line.text += "*" + LiteralAt(cell + command.BlockLength(), keyword.ValueLength()) + "*";
                }
            }
            if (list)
                line.text += " )";
        } else {
            if (!statuses.Values(entry, values))
                ElementValues(c, k, r, keyword, values);
            LONG listStatus = list ? statuses.Of(keyword, 0) : 0;
            LONG count = list ? static_cast<LONG>(values.size()) : last + 1;
            bool parenthesised = list || keyword.ValueLength() > 1;
            if (parenthesised)
                line.text += "( ";
            for (LONG e = 0; e < count && e < static_cast<LONG>(values.size()); ++e) {
                LONG status = list ? listStatus : statuses.Of(keyword, e);
                std::int32_t bits = values[static_cast<std::size_t>(e)];
                // Every defined element keeps its place, a list's last one
                // too when it holds no value of its own (&D below).
                if (e > 0)
                    line.text += ", ";
                if (!flags.Admits(status)) {
                    line.Wrapped(DefaultMarker);
                } else if (status == StatusLibraryExpression || status == StatusEnteredExpression) {
                    line.Expression(ExpressionText(c, k, e, r, status, -1), e);
                } else if (IsReservedBits(bits)) {
                    line.Wrapped(DefaultMarker);
                } else if (number) {
                    line.Wrapped(Number(std::bit_cast<float>(bits)));
                } else if (bits >= 1 && bits <= symbolBound) {
                    SymbolRecord symbol = SymbolAt(bits);
                    if (symbol)
                        line.Wrapped(TrimmedText(symbol.Name()), symbol.Type() <= 99);
                    else
                        line.Wrapped({});
                    LONG keywordType = keyword.SymbolType();
                    if (keywordType != 0 && symbol.Type() != keywordType &&
                        VYNSYMBOLVALUETYPETOINDEX(symbol.Value(), keywordType) == 0) {
                        std::string message = "Writing errant symbol value: '" + line.text + "'";
                        AfxMessageBox(message.c_str(), MB_OK);
                    }
                }
            }
            if (parenthesised)
                line.text += " )";
        }
        line.text += '\n';
        out.Write(line.text);
    }
    line.text.swap(kept.lineRoom);
    out.Line(ClosingLine);
}

// ---------------------------------------------------------------------------
// The whole file
// ---------------------------------------------------------------------------

namespace {

// TESSARO.INI as one write reads it: each section is read whole the first
// time one of its keys is asked for and kept for the write, so a component's
// children and the command order are looked up without reading the file
// again.
class WriterSettings {
public:
    explicit WriterSettings(std::string path) : m_path(std::move(path)) {}

    // A string value; a missing or empty one takes the section's "default".
    // Values are cut as a profile read into a buffer of ProfileValueSize
    // cuts them.
    std::string String(const char* section, const std::string& key)
    {
        const Section& entries = SectionNamed(section);
        std::string_view value = ValueOf(entries, Upper(key));
        if (value.empty())
            value = ValueOf(entries, "DEFAULT");
        return std::string(value.substr(0, ProfileValueSize - 1));
    }
    int Int(const char* section, const char* key) const
    {
        return static_cast<int>(GetPrivateProfileInt(section, key, 0, m_path.c_str()));
    }

    bool IsChildCommand(std::string_view name)
    {
        if (!m_childrenRead) {
            m_childrenRead = true;
            int m = Int("Children", "MaxChild");
            for (int i = 1; i <= m; ++i)
                m_children.push_back(String("Children", "Child" + std::to_string(i)));
        }
        return std::any_of(m_children.begin(), m_children.end(),
                           [&](const std::string& child) { return EqualNoCase(child, name); });
    }

    // The child command names of the command named `name`, in order.
    const std::vector<std::string>& ChildNames(std::string_view field)
    {
        std::string key(TrimmedText(field.substr(0, command::NameWidth)));
        auto found = m_parentChild.find(key);
        if (found != m_parentChild.end())
            return found->second;
        std::vector<std::string> names;
        std::string value = String("Parent-Child", key);
        if (!EqualNoCase(value, "NONE")) {
            for (std::size_t from = 0; from <= value.size();) {
                std::size_t to = std::min(value.find(',', from), value.size());
                names.push_back(value.substr(from, to - from));
                from = to + 1;
            }
        }
        return m_parentChild.emplace(std::move(key), std::move(names)).first->second;
    }

    // KEYVANT's index of a command name, 0 when it names none.
    LONG CommandIndex(const std::string& name)
    {
        auto found = m_commands.find(name);
        if (found != m_commands.end())
            return found->second;
        std::string upper = Upper(name);
        VynInfo info{};
        info.commandName = upper.c_str();
        LONG c = !upper.empty() && GETVYNINFO(&info, 1) != 0 ? info.command : 0;
        m_commands.emplace(name, c);
        return c;
    }

private:
    // A section's values by upper-case key; the first of equal keys counts.
    using Section = std::unordered_map<std::string, std::string>;

    const Section& SectionNamed(const char* section)
    {
        auto found = m_sections.find(section);
        if (found != m_sections.end())
            return found->second;
        Section entries;
        for (auto& [key, value] : profile::SectionEntries(section, m_path.c_str()))
            entries.try_emplace(Upper(key), std::move(value));
        return m_sections.emplace(section, std::move(entries)).first->second;
    }

    static std::string_view ValueOf(const Section& entries, const std::string& key)
    {
        auto found = entries.find(key);
        return found != entries.end() ? std::string_view(found->second) : std::string_view{};
    }

    std::string m_path;
    std::unordered_map<std::string, Section> m_sections;
    bool m_childrenRead = false;
    std::vector<std::string> m_children;
    std::unordered_map<std::string, std::vector<std::string>> m_parentChild;
    std::unordered_map<std::string, LONG> m_commands;
};

// TESSARO.INI beside the library itself.
std::string SettingsPath()
{
    char path[_MAX_PATH] = "";
    int length = GetModuleFileName(AfxGetInstanceHandle(), path, sizeof path);
    std::string directory(path, static_cast<std::size_t>(length > 0 ? length : 0));
    directory.erase(directory.find_last_of('\\') + 1);
    return directory + "TESSARO.INI";
}

class InputFileWriter {
public:
    // `order`: the entries of the command order, which the file is written in.
    InputFileWriter(VynOutput& out, WriterSettings& settings, const std::vector<std::string>& order)
        : m_out(out), m_settings(settings)
    {
        FindLoopPass();
        IndexComponents();
        m_childCommands.resize(std::size_t(std::max<LONG>(TheProcessor().commandCount, 0)) + 1);
        FindParentTypes(order);
    }

    void Entry(const std::string& entry)
    {
        if (Upper(std::string_view(entry).substr(0, 6)) == "WRITE:") {
            m_out.Line(std::string_view(entry).substr(6));
        } else if (Upper(std::string_view(entry).substr(0, 8)) == "LINEFEED") {
            m_out.Line("");
        } else if (EqualNoCase(entry, "PARAMETER")) {
            WriteParameterBlock();
        } else if (LONG c = CommandOf(entry)) {
            WriteVYNCommand(c, entry, 0);
        }
    }

private:
    // A component under a parent: its command and reference.
    struct Child {
        LONG parent = 0;
        LONG command = 0;
        LONG reference = 0;
    };

    // `parent`: the parent component's reference, 0 for a command named in
    // the command order; `children`: the parent's children.
    void WriteVYNCommand(LONG named, const std::string& name, LONG parent,
                         std::span<const Child> children = {})
    {
        CommandRecord namedRecord = CommandAt(named);
        if (!namedRecord)
            return;
        LONG c = namedRecord.InstanceLimit() < 0 ? -namedRecord.InstanceLimit() : named;
        CommandRecord command = CommandAt(c);
        if (!command)
            return;
        WriteVYNDefaults(c);
        if (command.SymbolType() > 0) {
            int passes = c == m_loopCommand && m_loopPrimary != 0 ? 2 : 1;
            for (int pass = 0; pass < passes; ++pass) {
                if (parent == 0) {
                    bool child = m_settings.IsChildCommand(name);
                    for (LONG i = 0; i < command.InstanceCount(); ++i) {
                        LONG r = command.FirstReference() + i;
                        ReferenceRecord record = ReferenceAt(r);
                        if (!record || (passes == 2 && !IsInLoopPass(r, pass)))
                            continue;
                        if (record.Parent() == 0 || (record.Parent() > 0 && !child))
                            WriteWithChildren(c, r, named);
                    }
                } else {
                    for (const Child& entry : children)
                        if (entry.command == c && (passes == 1 || IsInLoopPass(entry.reference, pass)))
                            WriteWithChildren(c, entry.reference, named);
                }
            }
        } else if (command.FirstReference() > 0) {
            WriteInstances(c);
        }
    }

    void WriteWithChildren(LONG c, LONG r, LONG named)
    {
        // A component is written once, wherever else the order would reach
        // it again.
        if (r < 0)
            return;
        if (std::size_t(r) >= m_written.size())
            m_written.resize(std::size_t(r) + 1);
        if (m_written[std::size_t(r)])
            return;
        m_written[std::size_t(r)] = true;
        WriteComponent(c, r, named);
        std::span<const Child> children = ChildrenOf(c, r);
        for (const auto& [child, childName] : ChildCommands(named))
            WriteVYNCommand(child, childName, r, children);
    }

    // The child commands of a command as TESSARO.INI orders them, with the
    // names they are written under; found once per command and write (the
    // table has a place for every command from the start, so that the lists
    // stay where they are while they are walked).
    const std::vector<std::pair<LONG, std::string>>& ChildCommands(LONG named)
    {
        static const std::vector<std::pair<LONG, std::string>> none;
        if (named < 0 || std::size_t(named) >= m_childCommands.size())
            return none;
        auto& children = m_childCommands[std::size_t(named)];
        if (!children) {
            children.emplace();
            for (const std::string& childName : m_settings.ChildNames(CommandAt(named).Name()))
                if (LONG child = m_settings.CommandIndex(childName))
                    children->emplace_back(child, childName);
        }
        return *children;
    }

    void WriteComponent(LONG c, LONG r, LONG named)
    {
        CommandRecord command = CommandAt(c);
        ReferenceRecord record = ReferenceAt(r);
        SymbolRecord symbol = command.SymbolType() > 0 ? SymbolAt(record.Symbol()) : SymbolRecord{};
        std::string_view uName = symbol ? TrimmedText(symbol.Name()) : std::string_view{};

        LONG link = 0;
        if (symbol && record.Symbol() > PredefinedSymbolCount())
            link = symbol.LibraryLink();
        std::string entryName = link > 0 ? LinkEntryName(link) : std::string{};

        if (!ShouldWrite(c, r, record, uName, link))
            return;
        if (command.LinkCode() > 0)
            OpenParentType(command.LinkCode());

        std::string& header = m_header;
        header.clear();
        if (!uName.empty()) {
            header += '"';
            header += uName;
            header += "\" = ";
        }
        AppendComponentCommandWord(header, c, named);
        m_out.Line(header);
        if (link > 0)
            m_out.Line(std::string(KeywordIndent) + "LIBRARY-ENTRY \"" + entryName + "\"");
        LONG linkage = record.Linkage();
        if (linkage >= command.FirstReference() &&
            linkage < command.FirstReference() + command.InstanceCount()) {
            ReferenceRecord liked = ReferenceAt(linkage);
            SymbolRecord likedSymbol = liked ? SymbolAt(liked.Symbol()) : SymbolRecord{};
            std::string likedName =
                likedSymbol ? std::string(TrimmedText(likedSymbol.Name())) : std::string{};
            m_out.Line(std::string(KeywordIndent) + "LIKE = \"" + likedName + "\"");
        }
        WritableStatuses flags;
        flags.entered = true;
        flags.library = link == 0;
        WriteReference(m_out, c, r, flags, &m_lineKeywords);
    }

    // Whether a component differs from what the processor would find by
    // its name in the default library.
    bool ShouldWrite(LONG c, LONG r, const ReferenceRecord& record, std::string_view uName, LONG link)
    {
        if (link > 0 || record.Parent() != 0 || record.Linkage() != 0 || HasChildren(c, r))
            return true;
        // One entered element of an array makes the component differ from
        // its library entry.
        WritableStatuses entered;
        entered.entered = true;
        if (HasWritableValue(c, r, entered))
            return true;
        // What is left is written unless the default library holds the
        // component under its name (values from a library entry that is
        // gone are written out with it).
        return PXUNAMEINLIBRARY(std::string(uName).c_str(), static_cast<int16_t>(c), 0) == FALSE;
    }

    std::string LinkEntryName(LONG link)
    {
        Processor& p = TheProcessor();
        if (!p.libraryLinks || !p.libraryLinkCounts ||
            link > LoadInt32(p.libraryLinkCounts + librarylink::CountsUsed))
            return {};
        LibraryLinkRecord record(p.libraryLinks + std::size_t(link - 1) * librarylink::Size);
        return std::string(TrimmedText(record.EntryName()));
    }

    // Instances of a command whose components carry no names: only entered
    // literal values are written.
    void WriteInstances(LONG c)
    {
        CommandRecord command = CommandAt(c);
        LONG L = command.BlockLength();
        LONG first = GlobalFirstKeyword(command);
        KeywordRecord firstKeyword = KeywordAt(first);
        Processor& p = TheProcessor();
        LONG symbolBound = p.counts ? LoadInt32(p.counts + counts::SecondSymbolBound) : 0;
        for (LONG i = 0; i < command.InstanceCount(); ++i) {
            m_out.Line(command.Name());
            for (LONG j = 0; j < command.KeywordCount(); ++j) {
                KeywordRecord keyword = KeywordAt(first + j);
                if (!keyword || !firstKeyword)
                    continue;
                std::int32_t type = keyword.DataType();
                bool list = IsListDataType(type);
                std::int64_t statusCell = std::int64_t{command.FirstReference()} +
                                          command.FirstValueOffset() + keyword.ValuePosition() -
                                          firstKeyword.ValuePosition() + std::int64_t{4} * L * i;
                std::byte* status = CellAt(statusCell);
                if (!status || LoadInt32(status) % StatusModulus != StatusEntered)
                    continue;
                std::int64_t valueCell = statusCell + L + (list ? L : 0);
                std::vector<std::int32_t> values;
                if (list) {
                    std::byte* anchor = CellAt(valueCell);
                    std::int64_t at = anchor ? LoadInt32(anchor) : 0;
                    std::byte* defined = CellAt(at - 1);
                    std::byte* capacity = CellAt(at);
                    LONG n = defined && capacity ? std::min(LoadInt32(defined), LoadInt32(capacity)) : 0;
                    for (LONG e = 0; e < n; ++e)
                        if (std::byte* item = CellAt(at + 1 + e))
                            values.push_back(LoadInt32(item));
                } else if (!IsTextDataType(type)) {
                    for (LONG e = 0; e < std::max<LONG>(keyword.ValueLength(), 1); ++e)
                        if (std::byte* item = CellAt(valueCell + e))
                            values.push_back(LoadInt32(item));
                }
                LineBuilder line;
                line.text = std::string(KeywordIndent) + KeywordName(keyword) + " = ";
                if (IsTextDataType(type)) {
                    LONG elementCells = keyword.TextElementCells();
                    if (elementCells > 0 && keyword.ValueLength() / elementCells > 1)
                        ShowListOfLiterals("WriteVYNCommand()");
                    else
                        line.text += (list ? "( *" : "*") + LiteralAt(valueCell, keyword.ValueLength()) +
                                     (list ? "* )" : "*");
                } else if (IsNumberDataType(type) || IsComponentSymbolDataType(type)) {
                    bool number = IsNumberDataType(type);
                    bool quoted = keyword.SymbolType() <= 99;
                    auto word = [&](std::int32_t bits) {
                        if (IsReservedBits(bits))
                            return std::string(DefaultMarker);
                        if (number)
                            return Number(std::bit_cast<float>(bits));
                        return bits >= 1 && bits <= symbolBound ? SymbolWord(bits, quoted) : std::string{};
                    };
                    if (values.size() > 1) {
                        // A list keeps every defined element; an array ends
                        // before its first element without a value.
                        std::size_t n = list
                                            ? values.size()
                                            : static_cast<std::size_t>(
                                                  std::find_if(values.begin(), values.end(), IsReservedBits) -
                                                  values.begin());
                        line.text += "( ";
                        for (std::size_t e = 0; e < n; ++e) {
                            if (e > 0)
                                line.text += ", ";
                            line.Wrapped(word(values[e]));
                        }
                        line.text += " )";
                    } else if (!values.empty()) {
                        line.text += list ? "( " + word(values[0]) + " )" : word(values[0]);
                    }
                } else {
                    continue;
                }
                m_out.Line(line.text);
            }
            m_out.Line(ClosingLine);
        }
    }

    // The defaults the user set for a command (SET-DEFAULT), one block per
    // TYPE, then those of its child commands; once per command and write.
    void WriteVYNDefaults(LONG c)
    {
        if (c < 0)
            return;
        if (std::size_t(c) >= m_writtenDefaults.size())
            m_writtenDefaults.resize(std::size_t(c) + 1);
        if (m_writtenDefaults[std::size_t(c)])
            return;
        m_writtenDefaults[std::size_t(c)] = true;
        CommandRecord command = CommandAt(c);
        if (!command)
            return;
        bool ownStorage = c <= 1 || command.DefaultStorage() > CommandAt(c - 1).DefaultStorage();
        if (command.KeywordCount() > 0 && ownStorage && WriteDefaultBlocks(c, command))
            m_out.Line("");
        for (const std::string& childName : m_settings.ChildNames(command.Name()))
            if (LONG child = m_settings.CommandIndex(childName))
                WriteVYNDefaults(child);
    }

    bool WriteDefaultBlocks(LONG c, const CommandRecord& command)
    {
        Processor& p = TheProcessor();
        LONG symbolBound = p.counts ? LoadInt32(p.counts + counts::SecondSymbolBound) : 0;
        LONG indicator = command.TypeIndicator();
        LONG types = std::max<LONG>(indicator < 0 ? -indicator : indicator, 1);
        LONG first = GlobalFirstKeyword(command);
        LONG count = command.KeywordCount();
        LONG L = command.DefaultBlockLength();
        LONG typeSymbolType = indicator != 0 ? KeywordAt(first).SymbolType() : 0;
        bool any = false;
        for (LONG t = 0; t < types; ++t) {
            LONG blockFirst = first + (indicator < 0 ? t * count : 0);
            bool headerWritten = false;
            for (LONG j = indicator != 0 ? 1 : 0; j < count; ++j) {
                LONG k = blockFirst + j;
                KeywordRecord keyword = KeywordAt(k);
                if (!keyword || IsListDataType(keyword.DataType()))
                    continue;
                if (j > 0 && keyword.ValuePosition() <= KeywordAt(k - 1).ValuePosition())
                    continue;
                std::int32_t type = keyword.DataType();
                bool number = IsNumberDataType(type);
                bool symbolic = IsComponentSymbolDataType(type);
                bool text = IsTextDataType(type);
                if (!number && !symbolic && !text)
                    continue;
                // The user's default of element e: its status word and value.
                std::int64_t statusBase = std::int64_t{command.DefaultStorage()} - 1 +
                                          std::int64_t{t} * DefaultBlocks * L + 2 * L +
                                          keyword.ValuePosition() - 1;
                auto statusOf = [&](LONG e) {
                    std::byte* at = CellAt(statusBase + e);
                    return at ? LoadInt32(at) % StatusModulus : 0;
                };
                auto valueOf = [&](LONG e) {
                    std::byte* at = CellAt(statusBase + L + e);
                    return at ? LoadInt32(at) : 0;
                };
                LONG elements = text ? 1 : std::max<LONG>(keyword.ValueLength(), 1);
                LONG last = -1;
                for (LONG e = elements - 1; e >= 0 && last < 0; --e) {
                    LONG s = statusOf(e);
                    if (s == StatusUserDefault || s == StatusUserDefaultExpression)
                        last = e;
                }
                if (last < 0)
                    continue;
                if (!headerWritten) {
                    headerWritten = true;
                    m_out.Line("SET-DEFAULT FOR " + std::string(command.Name()));
                    if (indicator != 0) {
                        LONG s = VYNSYMBOLVALUETYPETOINDEX(t + 1, typeSymbolType);
                        if (s > 0)
                            m_out.Line(std::string(KeywordIndent) + "TYPE = " + SymbolWord(s, false));
                    }
                }
                LineBuilder line;
                line.text = std::string(KeywordIndent) + KeywordName(keyword) + " = ";
                if (text) {
                    LONG elementCells = keyword.TextElementCells();
                    if (elementCells > 0 && keyword.ValueLength() / elementCells > 1)
                        ShowListOfLiterals("WriteVYNDefaults()");
                    else if (statusOf(0) == StatusUserDefaultExpression)
                        line.Expression(ExpressionText(c, k, 0, 0, StatusUserDefaultExpression, t + 1), 0);
                    else
                        line.text += "*" + LiteralAt(statusBase + L, keyword.ValueLength()) + "*";
                } else {
                    bool parenthesised = elements > 1;
                    bool quoted = keyword.SymbolType() <= 99;
                    if (parenthesised)
                        line.text += "( ";
                    for (LONG e = 0; e <= last; ++e) {
                        if (e > 0)
                            line.text += ", ";
                        LONG s = statusOf(e);
                        std::int32_t bits = valueOf(e);
                        if (s == StatusUserDefaultExpression)
                            line.Expression(ExpressionText(c, k, e, 0, s, t + 1), e);
                        else if (s != StatusUserDefault)
                            line.Wrapped(DefaultMarker);
                        else if (number)
                            line.Wrapped(Number(std::bit_cast<float>(bits)));
                        else if (bits >= 1 && bits <= symbolBound)
                            line.Wrapped(SymbolWord(bits, quoted));
                    }
                    if (parenthesised)
                        line.text += " )";
                }
                m_out.Line(line.text);
            }
            if (headerWritten) {
                m_out.Line(ClosingLine);
                any = true;
            }
        }
        return any;
    }

    void WriteParameterBlock()
    {
        LONG n = ParameterCount();
        std::size_t width = 12;
        for (LONG i = 1; i <= n; ++i)
            if (ParameterRecord record = ParameterAt(i))
                width = std::max(width, TrimmedText(record.Name()).size());
        for (LONG i = 1; i <= n; ++i) {
            ParameterRecord record = ParameterAt(i);
            if (!record)
                continue;
            std::string name(TrimmedText(record.Name()));
            std::string value =
                record.ValueType() == 1
                    ? Number(record.Float(parameter::Value))
                    : "\"" + std::string(TrimmedText(record.Text(parameter::Value, parameter::ValueWidth))) +
                          "\"";
            m_out.Line("PARAMETER");
            m_out.Line(std::string(KeywordIndent) + "\"" + name + "\"" +
                       std::string(width - name.size(), ' ') + " = " + value + "  ..");
        }
    }

    // A reader puts a component under the component of its parent type open
    // above it, so one without a parent is read back without one only where
    // no component of its parent type, nor of a type that stands above that,
    // is open. Whatever the order, its place is then ahead of the first
    // component of any of those types: there they are written, the deepest
    // types first (a window before the walls, which would take it), each
    // followed by its children.
    struct ParentType {
        LONG command = 0;                // a governing command whose components may have a parent
        std::vector<std::int32_t> above; // the link codes of its parent type and those above it
        LONG named = 0;                  // the command the order names it under, 0 for none
        bool parentlessWritten = false;
    };

    void FindParentTypes(const std::vector<std::string>& order)
    {
        LONG n = TheProcessor().commandCount;
        auto governingOf = [&](std::int32_t link) -> LONG {
            for (LONG c = 1; c <= n; ++c)
                if (CommandRecord command = CommandAt(c);
                    command && command.InstanceLimit() >= 0 && command.LinkCode() == link)
                    return c;
            return 0;
        };
        for (LONG c = 1; c <= n; ++c) {
            CommandRecord command = CommandAt(c);
            if (!command || command.SymbolType() <= 0 || command.InstanceLimit() < 0 ||
                command.ParentLinkCode() <= 0)
                continue;
            ParentType type{c, {}, 0, false};
            for (std::int32_t link = command.ParentLinkCode();
                 link > 0 && type.above.size() < std::size_t(n);) {
                type.above.push_back(link);
                LONG parent = governingOf(link);
                link = parent ? CommandAt(parent).ParentLinkCode() : 0;
            }
            m_parentTypes.push_back(std::move(type));
        }
        // Only the commands the order names are written, under the name of
        // their first entry.
        for (const std::string& entry : order) {
            LONG named = CommandOf(entry);
            CommandRecord namedRecord = CommandAt(named);
            if (!namedRecord)
                continue;
            LONG c = namedRecord.InstanceLimit() < 0 ? -namedRecord.InstanceLimit() : named;
            for (ParentType& type : m_parentTypes)
                if (type.command == c && type.named == 0)
                    type.named = named;
        }
        // The deepest first.
        std::stable_sort(
            m_parentTypes.begin(), m_parentTypes.end(),
            [](const ParentType& a, const ParentType& b) { return a.above.size() > b.above.size(); });
    }

    // The command an entry of the order names, 0 for none (a text, an empty
    // line, the parameters or a name that is no command's).
    LONG CommandOf(const std::string& entry)
    {
        if (entry.empty() || Upper(std::string_view(entry).substr(0, 6)) == "WRITE:" ||
            Upper(std::string_view(entry).substr(0, 8)) == "LINEFEED" || EqualNoCase(entry, "PARAMETER"))
            return 0;
        return m_settings.CommandIndex(entry);
    }

    // Before the first component of link code `link` is written: the
    // components without a parent of every type that stands under it.
    void OpenParentType(std::int32_t link)
    {
        if (std::find(m_openedLinks.begin(), m_openedLinks.end(), link) != m_openedLinks.end())
            return;
        m_openedLinks.push_back(link);
        for (ParentType& type : m_parentTypes) {
            if (type.parentlessWritten || type.named == 0 ||
                std::find(type.above.begin(), type.above.end(), link) == type.above.end())
                continue;
            type.parentlessWritten = true;
            CommandRecord command = CommandAt(type.command);
            for (LONG i = 0; i < command.InstanceCount(); ++i) {
                LONG r = command.FirstReference() + i;
                if (ReferenceRecord record = ReferenceAt(r); record && record.Parent() == 0)
                    WriteWithChildren(type.command, r, type.named);
            }
        }
    }

    // Primary circulation loops are written before all others.
    void FindLoopPass()
    {
        VynInfo info{};
        info.commandName = "CIRCULATION-LOOP";
        info.keywordName = "SUBTYPE";
        if (GETVYNINFO(&info, 1) == 0)
            return;
        m_loopCommand = info.command;
        m_loopSubtype = info.keyword;
        m_loopPrimary = VYNSYMBOLNAMETOINDEX("PRIMARY", info.symbolType);
    }

    bool IsInLoopPass(LONG r, int pass) const
    {
        CellValue value = ReadKeywordCell(m_loopCommand, m_loopSubtype, r, 0, -1, 2);
        if (value.status == 0)
            return false;
        return (value.bits == m_loopPrimary) == (pass == 0);
    }

    // Every component that has a parent, by parent, and within a parent by
    // command and reference as the tables hold them. Each component has a
    // place of its own (its command's first place and its instance), where
    // its children begin: they are found without a search.
    void IndexComponents()
    {
        LONG n = TheProcessor().commandCount;
        m_firstPlace.assign(std::size_t(std::max<LONG>(n, 0)) + 1, -1);
        std::vector<std::pair<LONG, LONG>> firstReferences; // and their commands
        std::int64_t places = 0;
        for (LONG c = 1; c <= n; ++c) {
            CommandRecord command = CommandAt(c);
            if (!command || command.SymbolType() <= 0 || command.InstanceLimit() < 0)
                continue;
            m_firstPlace[std::size_t(c)] = places;
            places += std::max<LONG>(command.InstanceCount(), 0);
            if (command.InstanceCount() > 0)
                firstReferences.emplace_back(command.FirstReference(), c);
        }
        std::sort(firstReferences.begin(), firstReferences.end());
        // The place of a parent's reference, -1 for none: its command's is
        // the one whose references begin last before it.
        auto placeOfParent = [&](LONG parent) -> std::int64_t {
            auto after = std::upper_bound(firstReferences.begin(), firstReferences.end(),
                                          std::pair<LONG, LONG>{parent, std::numeric_limits<LONG>::max()});
            return after == firstReferences.begin() ? -1 : PlaceOf(std::prev(after)->second, parent);
        };
        std::vector<std::pair<std::int64_t, Child>> children; // by the parent's place
        for (LONG c = 1; c <= n; ++c) {
            CommandRecord command = CommandAt(c);
            if (!command || command.SymbolType() <= 0 || command.InstanceLimit() < 0)
                continue;
            for (LONG i = 0; i < command.InstanceCount(); ++i) {
                LONG r = command.FirstReference() + i;
                ReferenceRecord record = ReferenceAt(r);
                if (!record || record.Parent() <= 0)
                    continue;
                // A parent that is no component's is asked for by none.
                if (std::int64_t place = placeOfParent(record.Parent()); place >= 0)
                    children.emplace_back(place, Child{record.Parent(), c, r});
            }
        }
        m_childStart.assign(std::size_t(places) + 1, 0);
        for (const auto& [place, child] : children)
            ++m_childStart[std::size_t(place) + 1];
        for (std::size_t i = 1; i < m_childStart.size(); ++i)
            m_childStart[i] += m_childStart[i - 1];
        std::vector<std::uint32_t> next(m_childStart.begin(), m_childStart.end() - 1);
        m_children.resize(children.size());
        for (const auto& [place, child] : children)
            m_children[next[std::size_t(place)]++] = child;
    }

    // The place of component `r` of command `c`, -1 when it is none of its.
    std::int64_t PlaceOf(LONG c, LONG r) const
    {
        if (c < 1 || std::size_t(c) >= m_firstPlace.size() || m_firstPlace[std::size_t(c)] < 0)
            return -1;
        CommandRecord command = CommandAt(c);
        LONG i = r - command.FirstReference();
        return i >= 0 && i < command.InstanceCount() ? m_firstPlace[std::size_t(c)] + i : -1;
    }

    std::span<const Child> ChildrenOf(LONG c, LONG r) const
    {
        std::int64_t place = PlaceOf(c, r);
        if (place < 0)
            return {};
        const std::uint32_t first = m_childStart[std::size_t(place)];
        return {m_children.data() + first, m_childStart[std::size_t(place) + 1] - first};
    }

    bool HasChildren(LONG c, LONG r) const { return !ChildrenOf(c, r).empty(); }

    VynOutput& m_out;
    WriterSettings& m_settings;
    std::vector<bool> m_writtenDefaults; // by command: its defaults are written
    LineKeywords m_lineKeywords;
    std::vector<bool> m_written;             // by reference: written already
    std::vector<Child> m_children;           // by parent
    std::string m_header;                    // a component's first line, its room kept
    std::vector<std::int64_t> m_firstPlace;  // by command: its first component's place, -1 for none
    std::vector<std::uint32_t> m_childStart; // by place: its first child in m_children, and the end
    std::vector<std::optional<std::vector<std::pair<LONG, std::string>>>> m_childCommands; // by command
    LONG m_loopCommand = 0;
    LONG m_loopSubtype = 0;
    LONG m_loopPrimary = 0;
    std::vector<ParentType> m_parentTypes;   // the deepest first
    std::vector<std::int32_t> m_openedLinks; // the link codes a component of has been written
};

} // namespace

} // namespace tessaro

SHORT WRITEVYNTOFILE(LPCSTR path)
{
    return win::CallExport(tessaro::ModuleName, __func__, SHORT{0}, [&] {
        // The order file decides what is written: a model with no order to
        // write it in (no TESSARO.INI, or MaxCommand missing) would leave an
        // empty file in place of the project, so the old file stays.
        tessaro::WriterSettings settings(tessaro::SettingsPath());
        int n = settings.Int("CommandOrder", "MaxCommand");
        if (tessaro::HasModel() && n <= 0)
            throw std::runtime_error("no command order in " + tessaro::SettingsPath() +
                                     ": the model is not written");
        // A file that cannot be created is reported: nothing was written.
        CStdioFile file;
        CFileException error;
        if (!path || !file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error))
            return SHORT{0};
        tessaro::VynOutput out(file);
        if (tessaro::HasModel()) {
            // A file that says nothing of its units is read as English: a
            // metric model says so, or it would come back as English.
            if (tessaro::TheProcessor().metric)
                out.Line("$UNITS METRIC");
            std::vector<std::string> order;
            for (int i = 1; i <= n; ++i)
                order.push_back(settings.String("CommandOrder", "Command" + std::to_string(i)));
            tessaro::InputFileWriter writer(out, settings, order);
            for (const std::string& entry : order)
                writer.Entry(entry);
        }
        // A write error raises the file exception; the old file then stays.
        file.Close();
        return SHORT{1};
    });
}
