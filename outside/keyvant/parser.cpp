// The keyword-definition file reader. The format is described in
// keyword-file-format.txt beside this file.
//
// One pass over the lines builds the tables; names that may be declared
// later (alias targets, symbol types given by name, symbol defaults) are
// resolved in a short second pass over what was collected. Any error stops
// the read, and the caller's vocabulary is replaced only after success.
#include "keyvant/vocabulary.h"
#include "rules.h"

#include "win/filesystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace keyvant::internal {

namespace {

struct ParseFailure {
    std::string message;
};

[[noreturn]] void Fail(std::string message)
{
    throw ParseFailure{std::move(message)};
}

// Fails with what a rule found wrong, if anything.
void Require(std::string fault)
{
    if (!fault.empty())
        Fail(std::move(fault));
}

std::string Quote(std::string_view s)
{
    return "\"" + std::string(s) + "\"";
}

// One field of a line: a bare word, a "quoted text", or name=value where the
// value is bare, quoted or a {braced expression}.
struct Field {
    enum class Form { Bare, Quoted, Braced };
    std::string_view key; // empty for a positional field
    std::string_view value;
    Form form = Form::Bare;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view ReadDelimited(std::string_view line, std::size_t& pos, char open, char close)
{
    std::size_t start = ++pos;
    int depth = 1;
    for (; pos < line.size(); ++pos) {
        if (line[pos] == open && open != close)
            ++depth;
        else if (line[pos] == close && --depth == 0)
            return line.substr(start, pos++ - start);
    }
    Fail(open == '"' ? "a quoted text is not closed on its line" : "an expression is not closed on its line");
}

std::string_view ReadBare(std::string_view line, std::size_t& pos, bool stopAtEquals)
{
    std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos]) && line[pos] != ';' &&
           !(stopAtEquals && line[pos] == '=')) {
        if (line[pos] == '"' || line[pos] == '{' || line[pos] == '}')
            Fail("unexpected " + std::string(1, line[pos]) + " inside " +
                 Quote(line.substr(start, pos + 1 - start)));
        ++pos;
    }
    return line.substr(start, pos - start);
}

std::vector<Field> SplitFields(std::string_view line)
{
    std::vector<Field> fields;
    std::size_t pos = 0;
    for (;;) {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        if (pos >= line.size() || line[pos] == ';')
            return fields;
        Field field;
        if (line[pos] == '"') {
            field.value = ReadDelimited(line, pos, '"', '"');
            field.form = Field::Form::Quoted;
        } else {
            std::string_view word = ReadBare(line, pos, true);
            if (pos < line.size() && line[pos] == '=') {
                if (word.empty())
                    Fail("an attribute has no name before =");
                field.key = word;
                ++pos;
                if (pos < line.size() && line[pos] == '"') {
                    field.value = ReadDelimited(line, pos, '"', '"');
                    field.form = Field::Form::Quoted;
                } else if (pos < line.size() && line[pos] == '{') {
                    field.value = ReadDelimited(line, pos, '{', '}');
                    field.form = Field::Form::Braced;
                } else {
                    field.value = ReadBare(line, pos, false);
                }
            } else {
                field.value = word;
            }
        }
        if (pos < line.size() && !IsBlank(line[pos]) && line[pos] != ';')
            Fail("fields must be separated by blanks");
        fields.push_back(field);
    }
}

long long ParseInteger(std::string_view text, long long low, long long high, std::string_view what)
{
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        Fail(std::string(what) + " must be a whole number, not " + Quote(text));
    if (value < low || value > high)
        Fail(std::string(what) + " " + std::string(text) + " is outside " + std::to_string(low) + ".." +
             std::to_string(high));
    return value;
}

float ParseReal(std::string_view text, std::string_view what)
{
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        Fail(std::string(what) + " must be a number, not " + Quote(text));
    return value;
}

bool StartsLikeNumber(std::string_view text)
{
    return !text.empty() &&
           ((text[0] >= '0' && text[0] <= '9') || text[0] == '-' || text[0] == '+' || text[0] == '.');
}

// Names are written bare in the generated files and in input files.
void CheckName(std::string_view name, std::size_t maxLength, bool allowHidden, std::string_view what)
{
    Require(NameFault(name, maxLength, allowHidden, what));
}

// Labels, prompts and long names become quoted fields of the generated files.
std::string CheckQuotedText(const Field& field, std::string_view what)
{
    if (field.form == Field::Form::Braced)
        Fail(std::string(what) + " cannot be an expression");
    Require(QuotedTextFault(field.value, what));
    return std::string(field.value);
}

// The attributes of one record, each to be taken once.
class Attributes {
public:
    Attributes(const std::vector<Field>& fields, std::size_t positional, std::string_view record)
    {
        std::size_t count = 0;
        for (const Field& field : fields) {
            if (field.key.empty()) {
                if (!m_attributes.empty())
                    Fail("positional field " + Quote(field.value) + " after the attributes of " +
                         std::string(record));
                ++count;
                continue;
            }
            for (const Field* seen : m_attributes)
                if (seen->key == field.key)
                    Fail("attribute " + std::string(field.key) + " given twice");
            m_attributes.push_back(&field);
        }
        if (count != positional)
            Fail(std::string(record) + " takes " + std::to_string(positional) +
                 " fields before its attributes, not " + std::to_string(count));
        m_used.assign(m_attributes.size(), false);
    }

    const Field* Take(std::string_view key)
    {
        for (std::size_t i = 0; i < m_attributes.size(); ++i)
            if (m_attributes[i]->key == key) {
                m_used[i] = true;
                return m_attributes[i];
            }
        return nullptr;
    }

    std::optional<long long> TakeInteger(std::string_view key, long long low, long long high)
    {
        const Field* field = Take(key);
        if (!field)
            return std::nullopt;
        return ParseInteger(field->value, low, high, key);
    }

    void CheckAllUsed(std::string_view record) const
    {
        for (std::size_t i = 0; i < m_attributes.size(); ++i)
            if (!m_used[i])
                Fail("unknown attribute " + std::string(m_attributes[i]->key) + " of " + std::string(record));
    }

private:
    std::vector<const Field*> m_attributes;
    std::vector<bool> m_used;
};

std::vector<int> ParseSlashList(std::string_view text, std::size_t maxCount, int low, int high,
                                std::string_view what)
{
    std::vector<int> values;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = text.find('/', start);
        std::string_view part =
            text.substr(start, slash == std::string_view::npos ? text.npos : slash - start);
        values.push_back(static_cast<int>(ParseInteger(part, low, high, what)));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    if (values.size() > maxCount)
        Fail(std::string(what) + " takes at most " + std::to_string(maxCount) + " values");
    return values;
}

// A name given where a symbol type is expected, resolved once everything is read.
struct PendingSymbolType {
    int line = 0;
    std::string reference; // a number, a symbol-type name or a command name
};

class Parser {
public:
    Parser(std::string_view fileName) : m_fileName(fileName) { m_vocabulary.sourceName = fileName; }

    bool Run(std::string_view text, Vocabulary& out, LoadError& error)
    {
        try {
            std::size_t start = 0;
            while (start <= text.size()) {
                std::size_t end = text.find('\n', start);
                if (end == std::string_view::npos)
                    end = text.size();
                ++m_line;
                ParseLine(text.substr(start, end - start));
                start = end + 1;
            }
            m_line = 0;
            FinishCommand();
            Resolve();
        } catch (const ParseFailure& failure) {
            error = LoadError{m_fileName, m_line, failure.message};
            return false;
        }
        m_vocabulary.BuildIndexes();
        out = std::move(m_vocabulary);
        return true;
    }

private:
    // What is resolved of a keyword once the whole file is read; one per keyword.
    struct PendingKeyword {
        int line = 0;
        std::string symbolType; // empty: given as a number
        std::string defaultSymbol;
        bool explicitPosition = false;
    };
    struct PendingCommand {
        int line = 0;
        std::string alias;
        std::vector<int> setStarts; // 0-based positions in keywords of each set's first keyword
        std::vector<int> nextCell;  // next free cell of each set
        std::vector<std::unordered_set<std::string>> names; // keyword names of each set
        int spares = 0;
    };

    void ParseLine(std::string_view line)
    {
        std::vector<Field> fields = SplitFields(line);
        if (fields.empty())
            return;
        if (!fields[0].key.empty() || fields[0].form != Field::Form::Bare)
            Fail("a line must begin with its record name");
        std::string_view record = fields[0].value;
        fields.erase(fields.begin());
        if (record != "SYMBOL")
            m_inSymbolList = false;
        using Handler = void (Parser::*)(const std::vector<Field>&);
        static constexpr std::pair<std::string_view, Handler> records[] = {
            {"SYMBOL-TYPE", &Parser::SymbolTypeRecord}, {"SYMBOL", &Parser::SymbolRecord},
            {"PSEUDO", &Parser::PseudoRecord},          {"SUBJECT", &Parser::SubjectRecord},
            {"COMMAND", &Parser::CommandRecord},        {"SET", &Parser::SetRecord},
            {"KEYWORD", &Parser::KeywordRecord},        {"SPARE", &Parser::SpareRecord},
        };
        for (const auto& [name, handler] : records)
            if (record == name)
                return (this->*handler)(fields);
        Fail("unknown record " + Quote(record));
    }

    void SymbolTypeRecord(const std::vector<Field>& fields)
    {
        Attributes attributes(fields, 2, "SYMBOL-TYPE");
        attributes.CheckAllUsed("SYMBOL-TYPE");
        SymbolType type;
        type.type =
            static_cast<int>(ParseInteger(fields[0].value, FirstListSymbolType, 32767, "symbol type"));
        CheckName(fields[1].value, MaxSymbolName, false, "symbol type name");
        type.name = fields[1].value;
        // The symbol type's name labels its records in PANORIX's symbols file,
        // where this label ends the table.
        if (type.name.rfind("END_SYMBOL_TABLE", 0) == 0)
            Fail("a symbol type name cannot begin with END_SYMBOL_TABLE");
        for (const SymbolType& other : m_vocabulary.symbolTypes)
            if (other.type == type.type || other.name == type.name)
                Fail("symbol type " + std::to_string(type.type) + " " + type.name + " is declared twice");
        type.firstSymbol = static_cast<int>(m_vocabulary.symbols.size()) + 1;
        m_vocabulary.symbolTypes.push_back(type);
        m_symbolNames.clear();
        m_inSymbolList = true;
    }

    void SymbolRecord(const std::vector<Field>& fields)
    {
        if (!m_inSymbolList)
            Fail("SYMBOL outside the list of a SYMBOL-TYPE");
        Attributes attributes(fields, 2, "SYMBOL");
        attributes.CheckAllUsed("SYMBOL");
        SymbolType& type = m_vocabulary.symbolTypes.back();
        Symbol symbol;
        CheckName(fields[0].value, MaxSymbolName, true, "symbol name");
        symbol.name = fields[0].value;
        symbol.value = static_cast<int>(ParseInteger(fields[1].value, INT32_MIN, INT32_MAX, "symbol value"));
        symbol.type = type.type;
        if (!m_symbolNames.insert(symbol.name).second)
            Fail("symbol " + symbol.name + " is listed twice in " + type.name);
        if (m_vocabulary.symbols.size() >= MaxSymbolIndex)
            Fail("more than " + std::to_string(MaxSymbolIndex) + " predefined symbols");
        symbol.index = static_cast<int>(m_vocabulary.symbols.size()) + 1;
        m_vocabulary.symbols.push_back(symbol);
        ++type.count;
    }

    void PseudoRecord(const std::vector<Field>& fields)
    {
        Attributes attributes(fields, 3, "PSEUDO");
        PseudoKeyword pseudo;
        pseudo.index = static_cast<int>(ParseInteger(fields[0].value, 0, 32767, "pseudo-keyword index"));
        if (pseudo.index != 0 && pseudo.index < FirstPseudoKeywordIndex)
            Fail("a pseudo-keyword index is 0 or 20000 and above, not " + std::to_string(pseudo.index));
        CheckName(fields[1].value, MaxKeywordName, false, "pseudo-keyword name");
        pseudo.name = fields[1].value;
        pseudo.dataType = static_cast<int>(ParseInteger(fields[2].value, 0, 20, "data type"));
        pseudo.units = static_cast<int>(attributes.TakeInteger("units", 0, MaxUnits).value_or(0));
        pseudo.elements = static_cast<int>(attributes.TakeInteger("count", 1, MaxCount).value_or(1));
        if (const Field* sym = attributes.Take("sym")) {
            if (sym->value == "SELF")
                pseudo.relativeGenerations = 0;
            else if (sym->value == "PARENT")
                pseudo.relativeGenerations = 1;
            else if (sym->value == "GRAND-PARENT")
                pseudo.relativeGenerations = 2;
            else
                pseudo.symbolType = static_cast<int>(ParseInteger(sym->value, 0, 32767, "sym"));
        }
        if (const Field* command = attributes.Take("command"))
            m_pendingPseudoCommands.push_back({m_line, std::string(command->value)});
        else
            m_pendingPseudoCommands.push_back({m_line, ""});
        attributes.CheckAllUsed("PSEUDO");
        for (const PseudoKeyword& other : m_vocabulary.pseudoKeywords)
            if (other.name == pseudo.name && other.index == pseudo.index)
                Fail("pseudo-keyword " + pseudo.name + " is declared twice");
        m_vocabulary.pseudoKeywords.push_back(pseudo);
    }

    void SubjectRecord(const std::vector<Field>& fields)
    {
        Attributes attributes(fields, 2, "SUBJECT");
        attributes.CheckAllUsed("SUBJECT");
        HourlySubject subject;
        subject.seriesCount = static_cast<int>(ParseInteger(fields[1].value, 1, MaxCount, "series count"));
        m_vocabulary.hourlySubjects.push_back(subject);
        m_pendingSubjects.push_back({m_line, std::string(fields[0].value)});
    }

    void CommandRecord(const std::vector<Field>& fields)
    {
        FinishCommand();
        Attributes attributes(fields, 2, "COMMAND");
        Command command;
        int expected = static_cast<int>(m_vocabulary.commands.size()) + 1;
        command.index = static_cast<int>(ParseInteger(fields[0].value, 1, 32767, "command index"));
        if (command.index != expected)
            Fail("command indexes run 1, 2, 3 ... without gaps: expected " + std::to_string(expected) +
                 ", found " + std::to_string(command.index));
        CheckName(fields[1].value, MaxCommandName, false, "command name");
        if (fields[1].value == "END")
            Fail("END cannot name a command: it ends the default-data file");
        command.name = fields[1].value;
        if (FindCommandByName(command.name))
            Fail("command " + command.name + " is declared twice");
        command.shortName = command.name.substr(0, MaxShortName);
        if (const Field* shortName = attributes.Take("short")) {
            CheckName(shortName->value, MaxShortName, false, "short name");
            command.shortName = shortName->value;
        }
        if (const Field* longName = attributes.Take("long"))
            command.longName = CheckQuotedText(*longName, "long name");
        command.linkCode = static_cast<int>(attributes.TakeInteger("link", 0, MaxLinkCode).value_or(0));
        command.parentLinkCode =
            static_cast<int>(attributes.TakeInteger("parent", 0, MaxLinkCode).value_or(0));
        command.libraryCode = static_cast<int>(attributes.TakeInteger("library", 0, 4).value_or(0));
        auto symbolType = attributes.TakeInteger("sym", 1, MaxComponentSymbolType);
        auto limit = attributes.TakeInteger("limit", 0, MaxInstanceLimit);
        PendingCommand pending;
        pending.line = m_line;
        if (const Field* alias = attributes.Take("alias")) {
            if (symbolType || limit)
                Fail("an alias takes the symbol type and limit of the command it stands for");
            pending.alias = alias->value;
            command.instanceLimit = -1; // set once the target is known
        } else {
            command.symbolType = static_cast<int>(symbolType.value_or(0));
            command.instanceLimit = static_cast<int>(limit.value_or(1));
            for (const Command& other : m_vocabulary.commands)
                if (command.symbolType != 0 && other.symbolType == command.symbolType && !other.IsAlias())
                    Fail("symbol type " + std::to_string(command.symbolType) +
                         " already names the components of " + other.name);
        }
        attributes.CheckAllUsed("COMMAND");
        command.firstKeyword = static_cast<int>(m_vocabulary.keywords.size()) + 1;
        m_commandsByName.emplace(command.name, command.index);
        m_vocabulary.commands.push_back(command);
        m_pendingCommands.push_back(pending);
        m_pendingCommands.back().setStarts.push_back(command.firstKeyword - 1);
        m_pendingCommands.back().nextCell.push_back(1);
        m_pendingCommands.back().names.emplace_back();
        m_explicitFirstSet = false;
    }

    Command& CurrentCommand(std::string_view record)
    {
        if (m_vocabulary.commands.empty())
            Fail(std::string(record) + " before the first COMMAND");
        Command& command = m_vocabulary.commands.back();
        if (!m_pendingCommands.back().alias.empty())
            Fail("the alias " + command.name + " has no keywords of its own");
        return command;
    }

    void SetRecord(const std::vector<Field>& fields)
    {
        Command& command = CurrentCommand("SET");
        PendingCommand& pending = m_pendingCommands.back();
        Attributes attributes(fields, 1, "SET");
        int number = static_cast<int>(ParseInteger(fields[0].value, 1, 32767, "keyword set"));
        auto like = attributes.TakeInteger("like", 1, 32767);
        attributes.CheckAllUsed("SET");
        int keywordsSoFar = static_cast<int>(m_vocabulary.keywords.size()) - (command.firstKeyword - 1);
        if (number == 1) {
            if (keywordsSoFar != 0 || m_explicitFirstSet || like)
                Fail("SET 1 may only open the keywords of a command");
            m_explicitFirstSet = true;
            return;
        }
        if (number != command.keywordSets + 1)
            Fail("keyword sets are numbered in order: expected SET " +
                 std::to_string(command.keywordSets + 1));
        ++command.keywordSets;
        pending.setStarts.push_back(static_cast<int>(m_vocabulary.keywords.size()));
        pending.nextCell.push_back(1);
        pending.names.emplace_back();
        pending.spares = 0;
        if (like) {
            if (*like >= number)
                Fail("a set can only be like an earlier one");
            int from = pending.setStarts[*like - 1];
            int to = pending.setStarts[*like];
            for (int k = from; k < to; ++k) {
                Keyword copy = m_vocabulary.keywords[k];
                copy.keywordSet = number;
                PendingKeyword pendingCopy = m_pendingKeywords[k];
                AppendKeyword(std::move(copy), std::move(pendingCopy));
            }
        }
    }

    void SpareRecord(const std::vector<Field>& fields)
    {
        CurrentCommand("SPARE");
        Attributes attributes(fields, 1, "SPARE");
        attributes.CheckAllUsed("SPARE");
        int count = static_cast<int>(ParseInteger(fields[0].value, 1, 1000, "spare count"));
        for (int i = 0; i < count; ++i) {
            Keyword spare;
            spare.name = "*SPARE" + std::to_string(++m_pendingCommands.back().spares);
            spare.dataType = 1;
            spare.valueLength = 1; // one cell, like any single number
            spare.defaultValue = DefaultValue{DefaultKind::Unused, ValueUnused, 0, {}};
            spare.keywordSet = m_vocabulary.commands.back().keywordSets;
            AppendKeyword(std::move(spare), PendingKeyword{m_line, {}, {}, false});
        }
    }

    void KeywordRecord(const std::vector<Field>& fields)
    {
        Command& command = CurrentCommand("KEYWORD");
        Attributes attributes(fields, 2, "KEYWORD");
        Keyword keyword;
        CheckName(fields[0].value, MaxKeywordName, true, "keyword name");
        keyword.name = fields[0].value;
        keyword.keywordSet = command.keywordSets;
        keyword.dataType = static_cast<int>(ParseInteger(fields[1].value, 0, 32767, "data type"));
        Require(DataTypeFault(keyword.dataType));
        keyword.units = static_cast<int>(attributes.TakeInteger("units", 0, MaxUnits).value_or(0));
        keyword.elements = static_cast<int>(attributes.TakeInteger("count", 1, MaxCount).value_or(1));
        keyword.libraryCode = static_cast<int>(attributes.TakeInteger("lib", 0, 4).value_or(0));
        if (keyword.libraryCode != 0 && keyword.libraryCode != 4)
            Fail("lib is 4 (a value from a library entry) or 0");
        auto textLength = attributes.TakeInteger("len", 1, MaxTextLength);
        if (IsTextType(keyword.dataType) != textLength.has_value())
            Fail(IsTextType(keyword.dataType) ? "a text keyword needs len= (characters)"
                                              : "only text keywords take len=");
        keyword.textLength = static_cast<int>(textLength.value_or(0));
        keyword.valueLength =
            keyword.elements * (IsTextType(keyword.dataType) ? (keyword.textLength + 3) / 4 : 1);
        auto position = attributes.TakeInteger("pos", 1, MaxValuePosition);
        if (const Field* subtypes = attributes.Take("subtype")) {
            std::vector<int> codes = ParseSlashList(subtypes->value, 3, 0, MaxSubtype, "subtype");
            std::copy(codes.begin(), codes.end(), keyword.subtypes.begin());
            keyword.packedSubtypes =
                keyword.subtypes[0] + 1024 * keyword.subtypes[1] + 1024 * 1024 * keyword.subtypes[2];
        }
        ReadLimits(attributes, keyword);
        PendingKeyword pending{m_line, {}, {}, false};
        if (const Field* sym = attributes.Take("sym")) {
            if (StartsLikeNumber(sym->value))
                keyword.symbolType = static_cast<int>(ParseInteger(sym->value, 1, 32767, "sym"));
            else
                pending.symbolType = sym->value;
        }
        if (const Field* value = attributes.Take("default"))
            ReadDefault(*value, keyword, pending);
        if (const Field* longName = attributes.Take("long"))
            keyword.longName = CheckQuotedText(*longName, "long name");
        if (const Field* label = attributes.Take("label"))
            keyword.label = CheckQuotedText(*label, "label");
        else
            keyword.label = keyword.longName;
        if (const Field* prompt = attributes.Take("prompt"))
            keyword.prompt = CheckQuotedText(*prompt, "prompt");
        keyword.presentation[0] = static_cast<int>(attributes.TakeInteger("help", -32768, 32767).value_or(0));
        if (const Field* data = attributes.Take("data")) {
            std::vector<int> values = ParseSlashList(data->value, 3, -32768, 32767, "data");
            std::copy(values.begin(), values.end(), keyword.presentation.begin() + 1);
        }
        attributes.CheckAllUsed("KEYWORD");
        if (position)
            keyword.valuePosition = static_cast<int>(*position);
        pending.explicitPosition = position.has_value();
        AppendKeyword(std::move(keyword), std::move(pending));
    }

    static void ReadLimits(Attributes& attributes, Keyword& keyword)
    {
        const Field* minimum = attributes.Take("min");
        const Field* maximum = attributes.Take("max");
        if (!minimum && !maximum)
            return;
        if (!IsNumberType(keyword.dataType))
            Fail("only number keywords take min= and max=");
        // The processor keeps no "no limit": a missing one would count as 0.
        if (!minimum || !maximum)
            Fail("min= and max= go together");
        keyword.minimum = ParseReal(minimum->value, "min");
        keyword.maximum = ParseReal(maximum->value, "max");
        if (keyword.minimum > keyword.maximum)
            Fail("min is above max");
        // A range check applies the limits only when one of them rounds up to
        // something other than 0.
        if (!LimitsApply(keyword))
            Fail("limits whose ceilings are both 0 are never applied; widen them or leave them out");
    }

    static void ReadDefault(const Field& value, Keyword& keyword, PendingKeyword& pending)
    {
        DefaultValue& result = keyword.defaultValue;
        if (value.form == Field::Form::Braced) {
            if (value.value.size() > MaxExpression)
                Fail("a default expression is longer than " + std::to_string(MaxExpression) + " characters");
            result = DefaultValue{DefaultKind::Expression, 0.0f, 0, std::string(value.value)};
        } else if (value.form == Field::Form::Quoted) {
            if (!IsTextType(keyword.dataType))
                Fail("only text keywords take a quoted default");
            if (static_cast<int>(value.value.size()) > keyword.textLength)
                Fail("the default text is longer than len=");
            result = DefaultValue{DefaultKind::Text, 0.0f, 0, std::string(value.value)};
        } else if (value.value == "REQUIRED") {
            result = DefaultValue{DefaultKind::Required, ValueRequired, 0, {}};
        } else if (value.value == "UNUSED") {
            result = DefaultValue{DefaultKind::Unused, ValueUnused, 0, {}};
        } else if (value.value == "NO-DEFAULT") {
            result = DefaultValue{DefaultKind::NoDefault, ValueNoDefault, 0, {}};
        } else if (value.value == "SIM-DEFAULT") {
            result = DefaultValue{DefaultKind::SimulationDefaulted, ValueSimDefaulted, 0, {}};
        } else if (StartsLikeNumber(value.value)) {
            if (!IsNumberType(keyword.dataType))
                Fail("only number keywords take a number as default");
            float number = ParseReal(value.value, "default");
            Require(DefaultNumberFault(keyword, number, value.value));
            result = DefaultValue{DefaultKind::Number, number, 0, {}};
        } else {
            if (!IsSymbolType(keyword.dataType))
                Fail("only symbol keywords take a symbol as default");
            result = DefaultValue{DefaultKind::Symbol, 0.0f, 0, std::string(value.value)};
            pending.defaultSymbol = value.value;
        }
    }

    void AppendKeyword(Keyword keyword, PendingKeyword pending)
    {
        if (m_vocabulary.keywords.size() >= static_cast<std::size_t>(MaxKeywordIndex))
            Fail("more than " + std::to_string(MaxKeywordIndex) + " keywords");
        Command& command = m_vocabulary.commands.back();
        PendingCommand& pendingCommand = m_pendingCommands.back();
        int set = keyword.keywordSet;
        if (!pendingCommand.names[set - 1].insert(keyword.name).second)
            Fail("keyword " + keyword.name + " appears twice in keyword set " + std::to_string(set) + " of " +
                 command.name);
        int& nextCell = pendingCommand.nextCell[set - 1];
        if (!pending.explicitPosition)
            keyword.valuePosition = nextCell;
        nextCell = std::max(nextCell, keyword.valuePosition + keyword.valueLength);
        command.blockLength = std::max(command.blockLength, nextCell - 1);
        keyword.index = static_cast<int>(m_vocabulary.keywords.size()) + 1;
        keyword.command = command.index;
        m_vocabulary.keywords.push_back(std::move(keyword));
        m_pendingKeywords.push_back(std::move(pending));
    }

    // Checks the keyword sets of the command just read and settles its counts.
    void FinishCommand()
    {
        if (m_vocabulary.commands.empty() || m_finished == m_vocabulary.commands.size())
            return;
        m_finished = m_vocabulary.commands.size();
        Command& command = m_vocabulary.commands.back();
        const PendingCommand& pending = m_pendingCommands.back();
        int saved = m_line;
        m_line = pending.line;
        int total = static_cast<int>(m_vocabulary.keywords.size()) - (command.firstKeyword - 1);
        std::vector<int> ends(pending.setStarts.begin() + 1, pending.setStarts.end());
        ends.push_back(static_cast<int>(m_vocabulary.keywords.size()));
        command.keywordsPerSet = ends[0] - pending.setStarts[0];
        for (int s = 0; s < command.keywordSets; ++s) {
            int count = ends[s] - pending.setStarts[s];
            if (count != command.keywordsPerSet)
                Fail("every keyword set of " + command.name + " must have the same number of keywords: set " +
                     std::to_string(s + 1) + " has " + std::to_string(count) + ", set 1 has " +
                     std::to_string(command.keywordsPerSet));
            if (command.keywordSets > 1 &&
                (count == 0 || m_vocabulary.keywords[pending.setStarts[s]].name != "TYPE"))
                Fail("keyword set " + std::to_string(s + 1) + " of " + command.name +
                     " must begin with its TYPE keyword");
        }
        bool hasType = total > 0 && m_vocabulary.keywords[command.firstKeyword - 1].name == "TYPE";
        command.typeIndicator = hasType ? -command.keywordSets : 0;
        m_line = saved;
    }

    const Command* FindCommandByName(std::string_view name) const
    {
        auto it = m_commandsByName.find(std::string(name));
        return it == m_commandsByName.end() ? nullptr : &m_vocabulary.commands[it->second - 1];
    }

    const SymbolType* FindListType(int type) const { return ListType(m_vocabulary, type); }

    int FindSymbolByName(int type, std::string_view name) const
    {
        const SymbolType* list = FindListType(type);
        for (int s = list ? list->firstSymbol : 1; list && s < list->firstSymbol + list->count; ++s)
            if (m_vocabulary.symbols[s - 1].name == name)
                return s;
        return 0;
    }

    int ResolveSymbolTypeName(std::string_view reference) const
    {
        if (StartsLikeNumber(reference))
            return static_cast<int>(ParseInteger(reference, 1, 32767, "symbol type"));
        for (const SymbolType& type : m_vocabulary.symbolTypes)
            if (type.name == reference)
                return type.type;
        if (const Command* command = FindCommandByName(reference)) {
            const Command& owner =
                command->IsAlias() ? m_vocabulary.commands[command->AliasTarget() - 1] : *command;
            if (owner.symbolType == 0)
                Fail("command " + owner.name + " has no named components to refer to");
            return owner.symbolType;
        }
        Fail("no symbol type or command is called " + Quote(reference));
    }

    void Resolve()
    {
        ResolveAliases();
        for (std::size_t k = 0; k < m_pendingKeywords.size(); ++k) {
            const PendingKeyword& pending = m_pendingKeywords[k];
            m_line = pending.line;
            Keyword& keyword = m_vocabulary.keywords[k];
            if (!pending.symbolType.empty())
                keyword.symbolType = ResolveSymbolTypeName(pending.symbolType);
            Require(SymbolUseFault(m_vocabulary, keyword));
            if (!pending.defaultSymbol.empty()) {
                if (keyword.symbolType < FirstListSymbolType)
                    Fail("a default of a component-valued keyword cannot name a component");
                keyword.defaultValue.symbol = FindSymbolByName(keyword.symbolType, pending.defaultSymbol);
                if (keyword.defaultValue.symbol == 0)
                    Fail("the default " + pending.defaultSymbol + " is not a symbol of type " +
                         std::to_string(keyword.symbolType));
                keyword.defaultValue.text.clear();
            }
        }
        for (std::size_t c = 0; c < m_vocabulary.commands.size(); ++c) {
            m_line = m_pendingCommands[c].line;
            Require(TypeValuesFault(m_vocabulary, m_vocabulary.commands[c]));
        }
        for (std::size_t p = 0; p < m_vocabulary.pseudoKeywords.size(); ++p) {
            m_line = m_pendingPseudoCommands[p].first;
            const std::string& name = m_pendingPseudoCommands[p].second;
            if (name.empty())
                continue;
            const Command* command = FindCommandByName(name);
            if (!command)
                Fail("no command is called " + Quote(name));
            m_vocabulary.pseudoKeywords[p].command = command->index;
        }
        for (std::size_t s = 0; s < m_vocabulary.hourlySubjects.size(); ++s) {
            m_line = m_pendingSubjects[s].first;
            int type = ResolveSymbolTypeName(m_pendingSubjects[s].second);
            if (type < FirstListSymbolType ? !ComponentTypeExists(m_vocabulary, type) : !FindListType(type))
                Fail("subject symbol type " + std::to_string(type) +
                     " is neither a component type nor a list");
            m_vocabulary.hourlySubjects[s].symbolType = type;
        }
        m_line = 0;
        if (m_vocabulary.commands.empty())
            Fail("the file declares no command");
    }

    void ResolveAliases()
    {
        for (std::size_t c = 0; c < m_vocabulary.commands.size(); ++c) {
            const std::string& target = m_pendingCommands[c].alias;
            if (target.empty())
                continue;
            m_line = m_pendingCommands[c].line;
            const Command* aliased = FindCommandByName(target);
            if (!aliased || aliased->IsAlias() || aliased == &m_vocabulary.commands[c])
                Fail("alias " + m_vocabulary.commands[c].name +
                     " must name a command that is not an alias, not " + Quote(target));
            m_vocabulary.commands[c].instanceLimit = -aliased->index;
            m_vocabulary.commands[c].symbolType = aliased->symbolType;
        }
    }

    std::string m_fileName;
    int m_line = 0;
    Vocabulary m_vocabulary;
    bool m_inSymbolList = false;
    std::unordered_set<std::string> m_symbolNames; // names in the current symbol list
    bool m_explicitFirstSet = false;
    std::size_t m_finished = 0;
    std::unordered_map<std::string, int> m_commandsByName;
    std::vector<PendingCommand> m_pendingCommands;
    std::vector<PendingKeyword> m_pendingKeywords;
    std::vector<std::pair<int, std::string>> m_pendingPseudoCommands;
    std::vector<std::pair<int, std::string>> m_pendingSubjects;
};

} // namespace

bool ParseVocabulary(std::string_view text, std::string_view fileName, Vocabulary& out, LoadError& error)
{
    return Parser(fileName).Run(text, out, error);
}

bool ReadVocabularyFile(std::string_view path, Vocabulary& out, LoadError& error)
{
    std::ifstream file(dosfs::HostPath(path), std::ios::binary);
    if (!file) {
        error = LoadError{std::string(path), 0, "the keyword-definition file cannot be opened"};
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = LoadError{std::string(path), 0, "the keyword-definition file cannot be read"};
        return false;
    }
    return ParseVocabulary(text, path, out, error);
}

} // namespace keyvant::internal
