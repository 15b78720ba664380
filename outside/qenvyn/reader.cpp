#include "reader.h"

#include "keyvant/units.h"
#include "library_file.h"
#include "vyn_syntax.h"
#include "win/atomicfile.h"
#include "win/exports.h"
#include "win/filesystem.h"
#include "win/modules.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace qenvyn {

namespace {

namespace kv = keyvant::internal;
using vyn::Assignment;
using vyn::Diagnostic;
using vyn::Element;
using vyn::Statement;

constexpr std::string_view VlSuffix = "-VL";

std::string Upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return out;
}

// A text of a name field of the block: `words` 4-character words, blanks
// around it removed.
std::string BlockText(const ProcessorBlock& block, std::size_t wordsField, std::size_t field)
{
    std::int32_t words = std::clamp(block.Int32(wordsField), 0, std::int32_t{block::NameWidth / 4});
    std::string_view text = block.Text(field, static_cast<std::size_t>(words) * 4);
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(TrimmedText(text.substr(first)));
}

internal::ExpressionKeeper& Keeper()
{
    static internal::ExpressionKeeper keeper = nullptr;
    return keeper;
}

// Where a keyword's values go: a component's storage (status, stated value,
// value in effect) or a command's user defaults (status word, value).
struct Site {
    int command = 0;             // the governing command
    std::int32_t reference = 0;  // 0 for a default
    std::int32_t statusBase = 0; // the status cell of position 1, element 0
    std::int32_t blockLength = 0;
    bool userDefault = false;
    int set = 1;
};

// References by U-name and symbol type, in one table probed in place: a
// model of thousands of components is indexed for every file read, so no
// node is allocated per component. The names are viewed in place: in the
// model's symbol table, whose records stay where they are while a loader
// lives, or for a component a statement of the file made, in the file's
// text, which stays as it is while the file loads (and lies near the
// statements that name the component, which a symbol's record does not);
// with each reference goes the statement of the file that made it.
// The first reference inserted for a name and type stays; the
// entries of one name lie along one probe sequence in the order they were
// inserted, so the first found for a name of any type is the first
// inserted.
class ReferenceIndex {
public:
    static constexpr std::uint32_t NoStatement = UINT32_MAX;

    const std::int32_t* Find(std::string_view name, std::int32_t type) const
    {
        const Slot* slot = Probe(name, &type);
        return slot ? &slot->reference : nullptr;
    }
    const std::int32_t* FindAny(std::string_view name) const
    {
        const Slot* slot = Probe(name, nullptr);
        return slot ? &slot->reference : nullptr;
    }
    // The reference Find gives with the statement that made it
    // (NoStatement for none); nothing when there is none.
    struct Entry {
        std::int32_t reference;
        std::uint32_t statement;
        std::string_view name; // the name as the index holds it
    };
    std::optional<Entry> FindEntry(std::string_view name, std::int32_t type) const
    {
        const Slot* slot = Probe(name, &type);
        if (!slot)
            return std::nullopt;
        return Entry{slot->reference, slot->statement, std::string_view(slot->name, slot->size)};
    }
    bool Contains(std::string_view name, std::int32_t type) const { return Find(name, type) != nullptr; }

    // `reference` is above 0; `hash` is NameHash(name).
    void Insert(std::string_view name, std::uint64_t hash, std::int32_t reference, std::int32_t type,
                std::uint32_t statement)
    {
        if ((m_count + 1) * 4 > m_slots.size() * 3)
            Grow(std::max<std::size_t>(64, m_slots.size() * 2));
        for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            Slot& slot = m_slots[at];
            if (slot.reference == 0) {
                slot = {name.data(),
                        static_cast<std::uint32_t>(name.size()),
                        static_cast<std::uint32_t>(hash),
                        reference,
                        type,
                        statement};
                ++m_count;
                return;
            }
            if (slot.Is(hash, name) && slot.type == type)
                return;
        }
    }
    // Asks for the entry where the name of NameHash `hash` is looked for
    // first to be fetched into the cache.
    void Prefetch(std::uint64_t hash) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[hash & m_mask]);
    }
    // Room for `count` keys in all without growing.
    void Reserve(std::size_t count)
    {
        std::size_t size = std::max<std::size_t>(64, m_slots.size());
        while (size * 3 < count * 4)
            size *= 2;
        if (size > m_slots.size())
            Grow(size);
    }
    // Empties the table; it keeps its room.
    void Clear()
    {
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
        m_count = 0;
    }

private:
    struct Slot {
        const char* name = nullptr;
        std::uint32_t size = 0;
        std::uint32_t hash = 0; // the low half of the key's hash
        std::int32_t reference = 0;
        std::int32_t type = 0;
        std::uint32_t statement = NoStatement;
        bool Is(std::uint64_t keyHash, std::string_view key) const
        {
            return hash == static_cast<std::uint32_t>(keyHash) && SameText(std::string_view(name, size), key);
        }
    };
    // The first entry of the name (and of `*type`, when given).
    const Slot* Probe(std::string_view name, const std::int32_t* type) const
    {
        if (m_slots.empty())
            return nullptr;
        const std::uint64_t hash = NameHash(name);
        for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            const Slot& slot = m_slots[at];
            if (slot.reference == 0)
                return nullptr;
            if (slot.Is(hash, name) && (!type || slot.type == *type))
                return &slot;
        }
    }
    void Grow(std::size_t size)
    {
        // The larger table is brought into memory at one call.
        std::vector<Slot> grown;
        grown.reserve(size);
        PopulateForWriting(grown.data(), size * sizeof(Slot));
        grown.resize(size);
        std::vector<Slot> old = std::exchange(m_slots, std::move(grown));
        m_mask = size - 1;
        m_count = 0;
        // From an empty slot on, round the table: the entries of each probe
        // sequence are inserted again in the order they lie in it.
        std::size_t start = 0;
        while (start < old.size() && old[start].reference != 0)
            ++start;
        for (std::size_t i = 0; i < old.size(); ++i) {
            const Slot& slot = old[(start + i) % old.size()];
            if (slot.reference != 0)
                Insert(std::string_view(slot.name, slot.size),
                       NameHash(std::string_view(slot.name, slot.size)), slot.reference, slot.type,
                       slot.statement);
        }
    }
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};

// The tables a loader indexes the model and the statements in; kept from
// one read to the next, they keep their room.
struct LoaderTables {
    ReferenceIndex components;      // by U-name and symbol type
    std::vector<std::int32_t> refs; // the component of each statement, 0 none
    std::vector<int> governing;     // the governing command of each statement's component
    std::vector<int> state;         // 0 values not loaded, 1 loading, 2 loaded
};

// Loads statements into the model, listing what it cannot load.
class Loader {
public:
    Loader(Model& model, std::vector<Diagnostic>& diagnostics, LoaderTables& tables)
        : m_model(model), m_vocabulary(model.GetVocabulary()), m_diagnostics(diagnostics),
          m_components(tables.components), m_refs(tables.refs), m_governing(tables.governing),
          m_state(tables.state)
    {
        m_components.Clear();
        m_refs.clear();
        m_governing.clear();
        m_state.clear();
        IndexComponents();
    }

    void SetUserLibrary(std::string path) { m_userLibraryPath = std::move(path); }

    // `parameters`, `setDefaults`: whether the statements hold any of those
    // blocks, which are looked for among them only then.
    void Load(std::span<const Statement> statements, bool parameters, bool setDefaults)
    {
        for (const Statement& statement : parameters ? statements : std::span<const Statement>{})
            if (statement.kind == Statement::Kind::Parameters)
                LoadParameters(statement);
        m_refs.assign(statements.size(), 0);
        m_governing.assign(statements.size(), 0);
        m_state.assign(statements.size(), 0);
        m_components.Reserve(m_componentCount + statements.size());
        CreateComponents(statements);
        for (const Statement& statement : setDefaults ? statements : std::span<const Statement>{})
            if (statement.kind == Statement::Kind::SetDefault) {
                LoadSetDefault(statement);
                m_userDefaultsLoaded = true;
            }
        m_statements = statements;
        for (std::size_t i = 0; i < statements.size(); ++i) {
            PrefetchLike(i + LikeAhead);
            PrefetchStorage(i + LikeAhead);
            LoadValues(i);
        }
    }

    // A library entry's values into an existing component (sub-command 4).
    bool LoadEntryInto(int command, std::int32_t reference, const LibraryEntry& entry, int line,
                       const LibraryFile& file)
    {
        return ApplyEntry(command, reference, entry, line, file);
    }

private:
    // The component of each statement that makes one, in the order of the
    // file. Making them writes no command's defaults.
    void CreateComponents(std::span<const Statement> statements)
    {
        Model::DefaultsHold hold(m_model);
        std::optional<std::uint64_t> hash; // of the statement's U-name, found ahead
        for (std::size_t i = 0; i < statements.size(); ++i) {
            if (statements[i].kind != Statement::Kind::Component) {
                hash.reset();
                continue;
            }
            // The entries of the loader's and the model's indexes the next
            // U-name goes in are fetched into the cache while this component
            // is made: the tables are too large for the cache, and their
            // places are random.
            std::optional<std::uint64_t> next;
            if (i + 1 < statements.size() && statements[i + 1].kind == Statement::Kind::Component &&
                statements[i + 1].named) {
                next = NameHash(statements[i + 1].name);
                m_components.Prefetch(*next);
                m_model.PrefetchUserName(*next);
            }
            if (hash)
                m_statementName = {statements[i].name, *hash};
            m_refs[i] = CreateFromStatement(statements[i], static_cast<std::uint32_t>(i), m_governing[i]);
            m_statementName.reset();
            hash = next;
        }
    }

    // The entry of the index a statement's LIKE names is fetched into the
    // cache a few statements ahead of its values, when it names another
    // component than the statement before (whose LIKE is found among the
    // components last found).
    static constexpr std::size_t LikeAhead = 4;
    void PrefetchLike(std::size_t i) const
    {
        if (i >= m_statements.size())
            return;
        const Statement& statement = m_statements[i];
        if (statement.like.empty() || (i > 0 && statement.like == m_statements[i - 1].like))
            return;
        m_components.Prefetch(NameHash(statement.like));
    }

    // The storage of a statement's component is fetched into the cache, for
    // writing, a few statements ahead of its values: made long before, with
    // thousands of others after it, it has left the cache, and each value
    // writes three of its lines. A large component's first lines only.
    void PrefetchStorage(std::size_t i) const
    {
        if (i >= m_refs.size() || m_refs[i] == 0)
            return;
        constexpr std::size_t Line = 64, MostBytes = 1024;
        const std::size_t bytes = std::min<std::size_t>(
            std::size_t(ComponentBlocks * m_model.Command(m_governing[i]).BlockLength()) * 4, MostBytes);
        const std::byte* storage = m_model.Cell(m_model.Reference(m_refs[i]).StorageBase());
        for (std::size_t at = 0; at < bytes; at += Line)
            __builtin_prefetch(storage + at, 1);
    }

    void Report(int line, std::string message) { m_diagnostics.push_back({line, std::move(message)}); }
    // Reported at `line`; the whole statement is left out of the model.
    void RefuseStatement(const Statement& statement, int line, std::string message)
    {
        m_diagnostics.push_back({line, std::move(message), false, statement.line, statement.lastLine});
    }
    // Listed with the errors, though the line was read.
    void Notice(int line, std::string message) { m_diagnostics.push_back({line, std::move(message), true}); }

    static std::string Key(std::int32_t type, std::string_view name)
    {
        std::string key = std::to_string(type);
        key += '\x01';
        key += name;
        return key;
    }

    // The live components of the model, by symbol type and U-name.
    void IndexComponents()
    {
        const Layout& layout = m_model.GetLayout();
        m_typeCommand.assign(kv::MaxComponentSymbolType + 2, 0);
        for (int c = 1; c <= layout.commandCount; ++c) {
            // Parameters count as PARAMETER's instances but have no references.
            if (layout.Command(c).governing != c || c == parameter::Command)
                continue;
            CommandRecord command = m_model.Command(c);
            std::int32_t type = command.SymbolType();
            if (type > 0 && type <= kv::MaxComponentSymbolType && m_typeCommand[type] == 0)
                m_typeCommand[type] = c;
            for (std::int32_t r = command.FirstReference();
                 r < command.FirstReference() + command.InstanceCount(); ++r)
                Remember(type, r, ReferenceIndex::NoStatement);
        }
    }

    void Remember(std::int32_t type, std::int32_t r, std::uint32_t statement)
    {
        std::int32_t s = m_model.Reference(r).Symbol();
        if (s <= 0)
            return;
        std::string_view name = TrimmedText(m_model.Symbol(s).Name());
        m_components.Insert(name, NameHash(name), r, type, statement);
        ++m_componentCount;
    }

    // A component made just now from `name` (without its trailing blanks,
    // of NameHash `hash`): its symbol's name is that name padded, so the
    // index views as much of it as the name is long, without passing over
    // the blanks of a record just written; or, made by a statement that
    // names it, the name where the file's text has it.
    void RememberMade(std::int32_t type, std::int32_t r, std::uint32_t statement, std::string_view name,
                      std::uint64_t hash)
    {
        std::int32_t s = m_model.Reference(r).Symbol();
        if (s <= 0)
            return;
        const bool inText = statement != ReferenceIndex::NoStatement && m_statementName &&
                            m_statementName->first.data() == name.data();
        m_components.Insert(inText ? name : m_model.Symbol(s).Name().substr(0, name.size()), hash, r, type,
                            statement);
        ++m_componentCount;
    }

    int CommandOfWord(std::string_view word)
    {
        // A file names a few commands over and over: the last ones found are
        // asked first.
        for (const auto& [name, index] : m_recentCommands)
            if (index != 0 && SameText(name, word))
                return index;
        const kv::Command* command = m_vocabulary.FindCommand(word);
        if (!command && word.size() > VlSuffix.size() &&
            word.substr(word.size() - VlSuffix.size()) == VlSuffix)
            command = m_vocabulary.FindCommand(word.substr(0, word.size() - VlSuffix.size()));
        if (!command)
            return 0;
        // The word is kept as the vocabulary spells it, which outlives the
        // texts read; a word that is spelled otherwise is looked up each time.
        std::rotate(m_recentCommands.rbegin(), m_recentCommands.rbegin() + 1, m_recentCommands.rend());
        m_recentCommands.front() = {command->name, command->index};
        return command->index;
    }

    // The keyword `name` of keyword set `set` of command `g` as the
    // vocabulary finds it (its index in `k`), null when it has none. The
    // statements of a command name the same few keywords over and over: the
    // keyword last found under a place chosen by the name's length and ends
    // is tried first.
    const kv::Keyword* KeywordOf(int g, int set, std::string_view name, int& k)
    {
        constexpr std::size_t Places = 16;
        auto find = [&] {
            k = m_vocabulary.FindKeyword(*m_vocabulary.CommandAt(g), set, name);
            return k > 0 ? m_vocabulary.KeywordAt(k) : nullptr;
        };
        if (g < 1 || name.empty())
            return find();
        if (m_keywordGuesses.size() <= std::size_t(g))
            m_keywordGuesses.resize(std::size_t(g) + 1);
        auto& guesses = m_keywordGuesses[std::size_t(g)];
        if (guesses.empty())
            guesses.resize(Places);
        const std::size_t place = (name.size() + 3u * static_cast<unsigned char>(name.front()) +
                                   5u * static_cast<unsigned char>(name.back())) %
                                  Places;
        KeywordGuess& guess = guesses[place];
        if (guess.keyword && guess.set == set && SameText(guess.keyword->name, name)) {
            k = guess.index;
            return guess.keyword;
        }
        const kv::Keyword* keyword = find();
        if (keyword)
            guess = {set, k, keyword};
        return keyword;
    }

    int Governing(int c) const { return GoverningCommandOf(m_model, c); }

    // Sub-command 5, as the editor creates components, with the name's hash
    // the index of U-names was asked ahead with.
    // `statement`: the file's statement that makes it, NoStatement for none.
    std::int32_t Create(int c, std::string_view name, std::int32_t parent, std::uint32_t statement)
    {
        std::string_view trimmed = TrimmedText(name);
        const std::uint64_t hash = m_statementName && statement != ReferenceIndex::NoStatement &&
                                           m_statementName->first.size() == trimmed.size()
                                       ? m_statementName->second
                                       : NameHash(trimmed);
        std::int32_t r = m_model.CreateComponent(c, parent, name, hash);
        if (r == 0)
            return 0;
        RememberMade(m_model.Command(Governing(c)).SymbolType(), r, statement, trimmed, hash);
        return r;
    }

    // A name for a component written without one: its command's name, with
    // a number when that is taken.
    std::string NameFor(int g)
    {
        std::string base(TrimmedText(m_model.Command(g).Name()));
        std::int32_t type = m_model.Command(g).SymbolType();
        std::string name = base;
        for (int n = 2; m_components.Contains(name, type); ++n)
            name = base + " " + std::to_string(n);
        return name;
    }

    // The component statement `index` makes, and its governing command in `g`.
    std::int32_t CreateFromStatement(const Statement& statement, std::uint32_t index, int& g)
    {
        int c = CommandOfWord(statement.command);
        if (c == 0) {
            RefuseStatement(statement, statement.line,
                            "Unknown command " + std::string(statement.command) + ".");
            CloseOpenParents(statement.line);
            return 0;
        }
        g = Governing(c);
        if (c == parameter::Command || g == 0 || m_model.Command(g).SymbolType() <= 0) {
            RefuseStatement(statement, statement.line,
                            std::string(statement.command) + " cannot be written as a component.");
            return 0;
        }
        CommandRecord command = m_model.Command(g);
        std::int32_t parentLink = command.ParentLinkCode();
        std::int32_t parent = 0;
        if (parentLink > 0) {
            auto open = std::find_if(m_openParents.rbegin(), m_openParents.rend(),
                                     [&](const auto& entry) { return entry.second == parentLink; });
            if (open != m_openParents.rend()) {
                parent = open->first;
                m_openParents.erase(open.base(), m_openParents.end());
            }
            // Without a component of its parent type open above it, it has
            // no parent, as the editor writes such components: ahead of the
            // components of their parent type.
        } else if (command.LinkCode() > 0) {
            m_openParents.clear();
            m_closedParents.clear();
            m_closedAtLine = 0;
        }
        const std::string made = statement.named ? std::string() : NameFor(g);
        const std::string_view name = statement.named ? statement.name : made;
        if (!IsWritableText(name) || TrimmedText(name).empty() || name.size() > symbol::NameWidth) {
            RefuseStatement(statement, statement.line, "\"" + std::string(name) + "\" cannot be a U-name.");
            return 0;
        }
        std::int32_t r = Create(c, name, parent, index);
        if (r == 0) {
            RefuseStatement(statement, statement.line,
                            m_components.FindAny(name)
                                ? "The U-name \"" + std::string(name) + "\" is used twice."
                                : "No room for the " + std::string(TrimmedText(command.Name())) + " \"" +
                                      std::string(name) + "\".");
            return 0;
        }
        if (command.LinkCode() > 0)
            m_openParents.emplace_back(r, command.LinkCode());
        // Kept, but listed, when the file put it within the components its
        // parent would stand under (a window in a space whose walls are
        // closed): its parent is missing there. One written ahead of them all
        // stands alone by intent.
        if (parentLink > 0 && parent == 0) {
            const std::string kept =
                "The " + std::string(TrimmedText(command.Name())) + " \"" + std::string(name) + "\" ";
            if (AnyOfTypeOrAbove(m_closedParents, parentLink, true))
                Notice(statement.line, kept + "follows the unknown command of line " +
                                           std::to_string(m_closedAtLine) + ": it is kept without a parent.");
            else if (AnyOfTypeOrAbove(m_openParents, parentLink, false))
                Notice(statement.line,
                       kept + "follows no component it may stand under: it is kept without a parent.");
        }
        return r;
    }

    // An unknown command may have been meant for any component: what was
    // open above it is closed, so that the components after it are not
    // taken for children of one before it. Those that would have been are
    // listed, kept without a parent, until a component that stands under
    // none opens anew.
    void CloseOpenParents(int line)
    {
        if (m_openParents.empty())
            return;
        m_closedParents.insert(m_closedParents.end(), m_openParents.begin(), m_openParents.end());
        m_openParents.clear();
        m_closedAtLine = line;
    }

    // Whether one of `parents` is of the parent type `parentLink` (with
    // `itself`) or of a type that type stands under, at any depth. Asked
    // only for a component without a parent.
    bool AnyOfTypeOrAbove(const std::vector<std::pair<std::int32_t, std::int32_t>>& parents,
                          std::int32_t parentLink, bool itself) const
    {
        if (parents.empty())
            return false;
        auto open = [&](std::int32_t link) {
            return std::any_of(parents.begin(), parents.end(),
                               [&](const auto& entry) { return link > 0 && entry.second == link; });
        };
        if (itself && open(parentLink))
            return true;
        const Layout& layout = m_model.GetLayout();
        std::int32_t link = parentLink;
        for (int depth = 0; depth < layout.commandCount && link > 0; ++depth) {
            std::int32_t above = 0;
            for (int c = 1; c <= layout.commandCount && above == 0; ++c)
                if (layout.Command(c).governing == c && m_model.Command(c).LinkCode() == link)
                    above = m_model.Command(c).ParentLinkCode();
            link = above;
            if (open(link))
                return true;
        }
        return false;
    }

    // ---------------------------------------------------------------- parameters

    void LoadParameters(const Statement& statement)
    {
        const Layout& layout = m_model.GetLayout();
        std::byte* table = m_model.View().base + layout.parameterTable;
        for (const vyn::Parameter& parameter : statement.parameters) {
            std::int32_t count = LoadInt32(table + parameter::TableCount);
            if (parameter.name.empty() || parameter.name.size() > parameter::NameWidth ||
                !IsWritableText(parameter.name)) {
                Report(parameter.line,
                       "\"" + std::string(parameter.name) + "\" cannot be a parameter's name.");
                continue;
            }
            bool known = false;
            for (std::int32_t i = 0; i < count && !known; ++i)
                known = TrimmedText(
                            ParameterRecord(table + parameter::FirstRecord + std::size_t(i) * parameter::Size)
                                .Name()) == parameter.name;
            if (known) {
                Report(parameter.line,
                       "The parameter \"" + std::string(parameter.name) + "\" is defined twice.");
                continue;
            }
            if (count >= layout.parameterCapacity) {
                Report(parameter.line, "No room for the parameter \"" + std::string(parameter.name) + "\".");
                continue;
            }
            ParameterRecord record(table + parameter::FirstRecord + std::size_t(count) * parameter::Size);
            std::memset(record.data(), 0, parameter::Size);
            record.SetText(parameter::Name, parameter::NameWidth, parameter.name);
            const Element& value = parameter.value;
            float number = 0;
            if (value.kind == Element::Kind::Word && ParseNumber(value.text, number)) {
                record.SetInt32(parameter::ValueType, 1);
                record.SetFloat(parameter::Value, number);
            } else if ((value.kind == Element::Kind::Quoted || value.kind == Element::Kind::Word) &&
                       value.text.size() <= parameter::ValueWidth && IsWritableText(value.text)) {
                record.SetInt32(parameter::ValueType, 0);
                record.SetText(parameter::Value, parameter::ValueWidth, value.text);
            } else {
                Report(parameter.line, "The parameter \"" + std::string(parameter.name) +
                                           "\" needs a number or a text in quotes.");
                continue;
            }
            StoreInt32(table + parameter::TableCount, count + 1);
            CommandRecord command = m_model.Command(parameter::Command);
            command.SetInt32(command::InstanceCount, command.InstanceCount() + 1);
        }
    }

    // ---------------------------------------------------------------- values

    // A plain decimal of at most 15 digits ("12", "-0.25", ".5"): its digits
    // as a whole number, which a double holds exactly, divided by a power of
    // ten it holds exactly too, which rounds once, to the double nearest the
    // decimal, as strtod rounds it. False, with `value` as it was, for
    // anything else.
    static bool PlainDecimal(std::string_view text, double& value)
    {
        static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        constexpr int MostDigits = 15;
        const char* at = text.data();
        const char* end = at + text.size();
        const bool negative = at < end && *at == '-';
        at += negative ? 1 : 0;
        std::uint64_t digits = 0;
        int count = 0, decimals = 0;
        bool point = false;
        for (; at < end; ++at) {
            const char ch = *at;
            if (ch >= '0' && ch <= '9') {
                if (++count > MostDigits)
                    return false;
                digits = digits * 10 + static_cast<std::uint64_t>(ch - '0');
                decimals += point ? 1 : 0;
            } else if (ch == '.' && !point) {
                point = true;
            } else {
                return false;
            }
        }
        if (count == 0)
            return false;
        const double magnitude = static_cast<double>(digits) / PowersOfTen[decimals];
        value = negative ? -magnitude : magnitude;
        return true;
    }

    static bool ParseNumber(std::string_view text, float& out)
    {
        if (text.empty())
            return false;
        // Most numbers are plain decimals, read in place; others that
        // from_chars reads are read to the same double as strtod; what it
        // refuses or leaves a part of (a sign "+", hexadecimal, a number out
        // of range) goes to strtod.
        double value = 0;
        if (PlainDecimal(text, value)) {
            out = static_cast<float>(value);
            return true;
        }
        if (auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            error == std::errc{} && end == text.data() + text.size()) {
            if (!std::isfinite(value) || std::fabs(value) > 3.4e38)
                return false;
            out = static_cast<float>(value);
            return true;
        }
        // strtod reads up to a terminating zero: short words are copied to
        // the stack, longer ones to the heap.
        char shortCopy[64];
        std::string longCopy;
        const char* start = shortCopy;
        if (text.size() < sizeof shortCopy) {
            std::memcpy(shortCopy, text.data(), text.size());
            shortCopy[text.size()] = '\0';
        } else {
            longCopy.assign(text);
            start = longCopy.c_str();
        }
        char* end = nullptr;
        value = std::strtod(start, &end);
        if (end != start + text.size() || !std::isfinite(value) || std::fabs(value) > 3.4e38)
            return false;
        out = static_cast<float>(value);
        return true;
    }

    Site ComponentSite(int g, std::int32_t r) const
    {
        CommandRecord command = m_model.Command(g);
        Site site;
        site.command = g;
        site.reference = r;
        site.blockLength = command.BlockLength();
        site.statusBase = m_model.Reference(r).StorageBase() + command.FirstValueOffset();
        site.set = m_model.KeywordSetOf(command, m_model.Reference(r).StorageBase());
        return site;
    }

    Site DefaultSite(int g, int set) const
    {
        CommandRecord command = m_model.Command(g);
        Site site;
        site.command = g;
        site.blockLength = command.BlockLength();
        site.statusBase = command.DefaultStorage() - 1 + (set - 1) * DefaultBlocks * site.blockLength +
                          2 * site.blockLength;
        site.userDefault = true;
        site.set = set;
        return site;
    }

    std::int32_t StatusCell(const Site& site, int k, int element) const
    {
        return site.statusBase + m_model.Keyword(k).ValuePosition() - 1 + element;
    }

    void Put(const Site& site, int k, int element, std::int32_t status, std::int32_t bits)
    {
        std::int32_t cell = StatusCell(site, k, element);
        std::int32_t L = site.blockLength;
        if (site.userDefault) {
            StoreInt32(m_model.Cell(cell), (LoadInt32(m_model.Cell(cell)) & ~0xFFFF) | status);
            StoreInt32(m_model.Cell(cell + L), bits);
            return;
        }
        StoreInt32(m_model.Cell(cell), status);
        StoreInt32(m_model.Cell(cell + L), bits);
        if (status % 2 == 1)
            StoreInt32(m_model.Cell(cell + 2 * L), bits);
    }

    // The symbol a value names: a predefined symbol of the keyword's type,
    // a component of its type (from the default library when the model has
    // none of that name), else any symbol of that name.
    std::int32_t SymbolFor(const Element& element, std::int32_t type, int line)
    {
        bool predefinedType = type >= kv::FirstListSymbolType;
        if (predefinedType || element.kind == Element::Kind::Word) {
            if (int s = PredefinedSymbol(type, Upper(element.text)); s > 0)
                return s;
        }
        if (!predefinedType) {
            std::int32_t r = ComponentNamed(type, element.text, line);
            if (r > 0)
                return m_model.Reference(r).Symbol();
        }
        if (const std::int32_t* r = m_components.FindAny(element.text))
            return m_model.Reference(*r).Symbol();
        const std::string upper = Upper(element.text);
        for (const kv::Symbol& symbol : m_vocabulary.symbols)
            if (symbol.name == upper)
                return symbol.index;
        return 0;
    }

    // The vocabulary's symbol `name` of `type`, 0 when it has none; those
    // last found are asked first, as a file gives the same few (a
    // schedule's type, a wall's side) over and over.
    int PredefinedSymbol(std::int32_t type, const std::string& name)
    {
        for (const RecentSymbol& recent : m_recentSymbols)
            if (recent.symbol > 0 && recent.type == type && SameText(recent.name, name))
                return recent.symbol;
        int s = m_vocabulary.FindSymbol(type, name);
        if (s > 0) {
            std::rotate(m_recentSymbols.rbegin(), m_recentSymbols.rbegin() + 1, m_recentSymbols.rend());
            m_recentSymbols.front() = {type, s, m_vocabulary.symbols[std::size_t(s - 1)].name};
        }
        return s;
    }

    // `statement`, when given, is set to the statement of the file that made
    // the component (NoStatement for none).
    std::int32_t ComponentNamed(std::int32_t type, std::string_view name, int line,
                                std::uint32_t* statement = nullptr)
    {
        if (statement)
            *statement = ReferenceIndex::NoStatement;
        if (const auto found = RecentComponent(type, name)) {
            if (statement)
                *statement = found->statement;
            return found->reference;
        }
        if (type <= 0 || type > kv::MaxComponentSymbolType || m_typeCommand[type] == 0)
            return 0;
        return FromDefaultLibrary(m_typeCommand[type], name, line);
    }

    // The entry of the index for `name` and `type`. A file names the same
    // few components over and over (a schedule, a construction, the window
    // the others of a wall are like), so those last found are asked first:
    // the entry found first for a name and type stays while the index
    // lives.
    std::optional<ReferenceIndex::Entry> RecentComponent(std::int32_t type, std::string_view name)
    {
        for (const RecentEntry& recent : m_recentComponents)
            if (recent.type == type && recent.entry.reference != 0 && SameText(recent.entry.name, name))
                return recent.entry;
        std::optional<ReferenceIndex::Entry> found = m_components.FindEntry(name, type);
        if (found) {
            std::rotate(m_recentComponents.rbegin(), m_recentComponents.rbegin() + 1,
                        m_recentComponents.rend());
            m_recentComponents.front() = {type, *found};
        }
        return found;
    }

    // An unchanged component of the default library, which the files the
    // editor writes leave out: created from its entry.
    std::int32_t FromDefaultLibrary(int g, std::string_view name, int line)
    {
        if (!m_defaultLibraryTried) {
            m_defaultLibraryTried = true;
            if (std::string path = DefaultLibraryPath(); !path.empty())
                m_defaultLibrary.Load(path);
        }
        std::string key = Key(m_model.Command(g).SymbolType(), name);
        if (!m_defaultLibrary.Loaded() || m_loadingFromLibrary.count(key) != 0)
            return 0;
        std::optional<LibraryEntry> entry =
            m_defaultLibrary.Find(name, TrimmedText(m_model.Command(g).Name()));
        if (!entry)
            return 0;
        m_loadingFromLibrary.insert(key);
        std::int32_t r = Create(g, name, 0, ReferenceIndex::NoStatement);
        if (r > 0)
            ApplyEntry(g, r, *entry, line, m_defaultLibrary);
        else
            Report(line, "The " + std::string(TrimmedText(m_model.Command(g).Name())) + " \"" +
                             std::string(name) +
                             "\" of the default library cannot be added: its U-name is taken.");
        m_loadingFromLibrary.erase(key);
        return r;
    }

    bool ValueBits(const kv::Keyword& keyword, const Element& element, std::int32_t& bits, int line)
    {
        int type = keyword.dataType;
        if (kv::IsSymbolType(type)) {
            if (element.kind == Element::Kind::Literal)
                return Refuse(line, keyword, "takes a name, not a text");
            std::int32_t s = SymbolFor(element, keyword.symbolType, line);
            if (s == 0)
                return Refuse(line, keyword,
                              "names \"" + std::string(element.text) + "\", which is not known");
            bits = s;
            return true;
        }
        float number = 0;
        if (element.kind != Element::Kind::Word || !ParseNumber(element.text, number))
            return Refuse(line, keyword, "takes a number, not " + std::string(element.text));
        if (kv::IsNumberType(type)) {
            if (m_entryUnitsDiffer && std::find(std::begin(ReservedValues), std::end(ReservedValues),
                                                number) == std::end(ReservedValues))
                number = static_cast<float>(
                    keyvant::units::Convert(keyword.units, number, !m_model.Metric(), m_model.Metric()));
            bits = std::bit_cast<std::int32_t>(number);
            // The limits as the model holds them: in its units.
            KeywordRecord limits = m_model.Keyword(keyword.index);
            if ((keyword.minimum != 0 || keyword.maximum != 0) &&
                (number < limits.Minimum() || number > limits.Maximum()))
                Report(line, keyword.name + " = " + std::string(element.text) + " lies outside its limits.");
            return true;
        }
        if (number != std::trunc(number))
            return Refuse(line, keyword, "takes a whole number");
        bits = static_cast<std::int32_t>(number);
        return true;
    }

    bool Refuse(int line, const kv::Keyword& keyword, const std::string& why)
    {
        Report(line, keyword.name + " " + why + ".");
        return false;
    }

    std::int32_t KeepExpression(const Site& site, int k, int element, std::int32_t status,
                                std::string_view text, int line)
    {
        internal::ExpressionKeeper keep = Keeper();
        if (!keep) {
            Report(line, "The expression cannot be kept: the evaluator is not loaded.");
            return 0;
        }
        char message[160] = {};
        std::int32_t handle = keep(site.command, k, element, site.reference, status, text.data(),
                                   static_cast<std::int32_t>(text.size()), message, sizeof message);
        if (handle <= 0)
            Report(line, "Expression of " + m_vocabulary.KeywordAt(k)->name + ": " + message);
        else
            m_expressionTexts[handle] = text;
        return handle;
    }

    // A list in fresh list space: its anchor, 0 when the space is full.
    std::int32_t NewList(const std::vector<std::int32_t>& elements)
    {
        std::byte* space = m_model.View().base + m_model.GetLayout().listSpace;
        std::int32_t next = LoadInt32(space + listspace::NextFree);
        std::int32_t end = LoadInt32(space + listspace::Capacity);
        auto capacity = static_cast<std::int32_t>(std::max<std::size_t>(elements.size(), 1));
        std::int32_t anchor = next + 1;
        if (std::int64_t{anchor} + 1 + capacity > end)
            return 0;
        StoreInt32(m_model.Cell(anchor - 1), static_cast<std::int32_t>(elements.size()));
        StoreInt32(m_model.Cell(anchor), capacity);
        for (std::size_t i = 0; i < elements.size(); ++i)
            StoreInt32(m_model.Cell(anchor + 1 + static_cast<std::int32_t>(i)), elements[i]);
        StoreInt32(space + listspace::NextFree, anchor + 1 + capacity);
        return anchor;
    }

    // The command's own default of a keyword element, as its bits.
    std::int32_t CommandDefaultBits(const Site& site, int k) const
    {
        CommandRecord command = m_model.Command(site.command);
        std::int32_t L = command.BlockLength();
        std::int32_t cell = command.DefaultStorage() - 1 + (site.set - 1) * DefaultBlocks * L +
                            m_model.Keyword(k).ValuePosition() - 1 + L;
        return LoadInt32(m_model.Cell(cell));
    }

    // One keyword line; `status` is 5 (entered), 3 (library) or 7 (default).
    void Assign(const Site& site, const Assignment& assignment, std::int32_t status)
    {
        int k = 0;
        const kv::Keyword* keyword = KeywordOf(site.command, site.set, assignment.keyword, k);
        if (!keyword || keyword->Hidden()) {
            Report(assignment.line, std::string(assignment.keyword) + " is not a keyword of " +
                                        m_vocabulary.CommandAt(site.command)->name + ".");
            return;
        }
        const auto& elements = assignment.elements;
        int type = keyword->dataType;
        if (kv::IsListType(type)) {
            if (site.userDefault)
                return Report(assignment.line, keyword->name + ": a list has no default of its own.");
            std::vector<std::int32_t> values;
            for (const Element& element : elements) {
                if (values.size() >= static_cast<std::size_t>(keyword->elements)) {
                    Report(element.line, keyword->name + " holds at most " +
                                             std::to_string(keyword->elements) +
                                             " values; the rest is left out.");
                    break;
                }
                std::int32_t bits = CommandDefaultBits(site, k);
                if (element.kind == Element::Kind::Expression)
                    Report(element.line, keyword->name + ": a list element cannot be an expression.");
                else if (element.kind != Element::Kind::Empty && element.kind != Element::Kind::Default &&
                         !ValueBits(*keyword, element, bits, element.line))
                    continue;
                values.push_back(bits);
            }
            std::int32_t anchor = NewList(values);
            if (anchor == 0)
                return Report(assignment.line, "No room for the list of " + keyword->name + ".");
            Put(site, k, 0, status, anchor);
            return;
        }
        if (kv::IsTextType(type)) {
            if (elements.size() != 1 || elements[0].kind != Element::Kind::Literal)
                return Report(assignment.line, keyword->name + " takes one text between asterisks.");
            const std::string_view text = elements[0].text;
            if (text.size() > static_cast<std::size_t>(keyword->textLength))
                Report(assignment.line, keyword->name + " holds at most " +
                                            std::to_string(keyword->textLength) +
                                            " characters; the rest is left out.");
            if (site.userDefault)
                return Report(assignment.line, keyword->name + ": a text has no default of its own.");
            std::string_view padded = text.substr(0, std::size_t(keyword->textLength));
            for (int cell = 0; cell < keyword->valueLength; ++cell) {
                std::byte word[4];
                StoreText(word, 4, padded.substr(std::min<std::size_t>(padded.size(), 4u * cell)));
                Put(site, k, cell, status, LoadInt32(word));
            }
            return;
        }
        int count = std::max(keyword->valueLength, 1);
        for (std::size_t e = 0; e < elements.size(); ++e) {
            const Element& element = elements[e];
            if (e >= static_cast<std::size_t>(count)) {
                Report(element.line, keyword->name + " holds at most " + std::to_string(count) +
                                         " values; the rest is left out.");
                break;
            }
            if (element.kind == Element::Kind::Empty || element.kind == Element::Kind::Default)
                continue;
            int i = static_cast<int>(e);
            if (element.kind == Element::Kind::Expression) {
                if (!kv::IsNumberType(type)) {
                    Report(element.line, keyword->name + ": only a number may be given by an expression.");
                    continue;
                }
                if (m_entryUnitsDiffer && !keyvant::units::SameInBoth(keyword->units)) {
                    Report(element.line, keyword->name + ": an expression in other units than the model's "
                                                         "cannot be converted; it is left out.");
                    continue;
                }
                std::int32_t handle = KeepExpression(site, k, i, status + 1, element.text, element.line);
                if (handle > 0)
                    Put(site, k, i, status + 1, handle);
                continue;
            }
            std::int32_t bits = 0;
            if (ValueBits(*keyword, element, bits, element.line))
                Put(site, k, i, status, bits);
        }
    }

    // The TYPE line first: it chooses the keyword set of the others.
    void AssignAll(int g, std::int32_t r, std::span<const Assignment> assignments, std::int32_t status)
    {
        Site site = ComponentSite(g, r);
        const kv::Keyword* type = TypeKeyword(g);
        for (const Assignment& assignment : assignments)
            if (type && SameText(assignment.keyword, type->name)) {
                Assign(site, assignment, status);
                Reselect(g, r, site);
            }
        for (const Assignment& assignment : assignments)
            if (!type || !SameText(assignment.keyword, type->name))
                Assign(site, assignment, status);
    }

    // The TYPE keyword of a command (the first of its first set), null when
    // it has none; asked of the vocabulary once a read for each command.
    const kv::Keyword* TypeKeyword(int g)
    {
        if (g < 1)
            return nullptr;
        if (m_typeKeywords.size() <= std::size_t(g))
            m_typeKeywords.resize(std::size_t(g) + 1);
        TypeKeywordOf& known = m_typeKeywords[std::size_t(g)];
        if (!known.asked) {
            CommandRecord command = m_model.Command(g);
            known.keyword = command.TypeIndicator() == 0
                                ? nullptr
                                : m_vocabulary.KeywordAt(command.FirstKeyword() -
                                                         m_model.GetLayout().firstKeywordRecord + 1);
            known.asked = true;
        }
        return known.keyword;
    }

    // After the TYPE value changed: the defaults of the keyword set it chose.
    void Reselect(int g, std::int32_t r, Site& site)
    {
        Site now = ComponentSite(g, r);
        if (now.set != site.set)
            m_model.FillComponentDefaults(g, r, true);
        site = now;
    }

    // An entry of a library in other units than the model's has its
    // numbers converted to the model's.
    bool ApplyEntry(int g, std::int32_t r, const LibraryEntry& entry, int line, const LibraryFile& file)
    {
        std::vector<Diagnostic> found;
        vyn::Script script;
        const Statement& body = vyn::ParseEntryBody(entry.body, entry.bodyLine, found, script);
        std::size_t before = m_diagnostics.size();
        m_entryUnitsDiffer = file.Metric() != m_model.Metric();
        AssignAll(g, r, body.assignments, StatusLibrary);
        m_entryUnitsDiffer = false;
        for (std::size_t i = before; i < m_diagnostics.size(); ++i)
            found.push_back(m_diagnostics[i]);
        m_diagnostics.resize(before);
        for (const Diagnostic& problem : found)
            Report(line, "In the library entry \"" + entry.name + "\" of " + file.Path() + ", line " +
                             std::to_string(problem.line) + ": " + problem.message);
        return found.empty();
    }

    // ---------------------------------------------------------------- defaults

    void LoadSetDefault(const Statement& statement)
    {
        int c = CommandOfWord(statement.command);
        int g = c ? Governing(c) : 0;
        if (g == 0) {
            RefuseStatement(statement, statement.line,
                            "Unknown command " + std::string(statement.command) + ".");
            return;
        }
        CommandRecord command = m_model.Command(g);
        int set = 1;
        const kv::Keyword* typeKeyword = TypeKeyword(g);
        for (const Assignment& assignment : statement.assignments) {
            if (!typeKeyword || assignment.keyword != typeKeyword->name)
                continue;
            int s = assignment.elements.empty() ? 0
                                                : m_vocabulary.FindSymbol(typeKeyword->symbolType,
                                                                          Upper(assignment.elements[0].text));
            if (s == 0) {
                RefuseStatement(statement, assignment.line, "Unknown TYPE for SET-DEFAULT.");
                return;
            }
            int value = m_vocabulary.symbols[std::size_t(s - 1)].value;
            if (command.TypeIndicator() < -1 && value >= 1 && value <= command.KeywordSets())
                set = value;
        }
        Site site = DefaultSite(g, set);
        for (const Assignment& assignment : statement.assignments)
            if (!typeKeyword || assignment.keyword != typeKeyword->name)
                Assign(site, assignment, StatusUserDefault);
    }

    // ---------------------------------------------------------------- components

    void LoadValues(std::size_t i)
    {
        const Statement& statement = m_statements[i];
        std::int32_t r = m_refs[i];
        if (m_state[i] != 0 || r == 0)
            return;
        m_state[i] = 1;
        int g = m_governing[i];
        // Defaults set by SET-DEFAULT reach it now (without one, it holds
        // the defaults it was created with).
        if (m_userDefaultsLoaded)
            m_model.FillComponentDefaults(g, r, true);
        if (!statement.entry.empty())
            LoadLinkedEntry(g, r, statement);
        if (!statement.like.empty())
            Follow(g, r, statement);
        AssignAll(g, r, statement.assignments, StatusEntered);
        m_state[i] = 2;
    }

    void LoadLinkedEntry(int g, std::int32_t r, const Statement& statement)
    {
        if (!m_userLibraryTried) {
            m_userLibraryTried = true;
            // The named library may be the default one (the editor names it
            // while a project has no user library): its entries then link
            // as the default library's, never as a user library's.
            if (!m_userLibraryPath.empty() &&
                dosfs::HostPath(m_userLibraryPath) != dosfs::HostPath(DefaultLibraryPath()))
                m_userLibrary.Load(m_userLibraryPath);
        }
        if (!m_defaultLibraryTried) {
            m_defaultLibraryTried = true;
            if (std::string path = DefaultLibraryPath(); !path.empty())
                m_defaultLibrary.Load(path);
        }
        std::string_view command = TrimmedText(m_model.Command(g).Name());
        bool user = true;
        std::optional<LibraryEntry> entry;
        if (m_userLibrary.Loaded())
            entry = m_userLibrary.Find(statement.entry, command);
        if (!entry && m_defaultLibrary.Loaded()) {
            user = false;
            entry = m_defaultLibrary.Find(statement.entry, command);
        }
        if (!entry) {
            Report(statement.entryLine,
                   "The library entry \"" + std::string(statement.entry) + "\" is in no library.");
            return;
        }
        ApplyEntry(g, r, *entry, statement.entryLine, user ? m_userLibrary : m_defaultLibrary);
        if (!Link(r, statement.entry, user))
            Report(statement.entryLine,
                   "No room for the link to the library entry \"" + std::string(statement.entry) + "\".");
    }

    bool Link(std::int32_t r, std::string_view name, bool user)
    {
        const Layout& layout = m_model.GetLayout();
        std::byte* counts = m_model.View().base + layout.libraryLinkCounts;
        std::int32_t used = LoadInt32(counts + librarylink::CountsUsed);
        std::int32_t s = m_model.Reference(r).Symbol();
        if (s <= 0 || used < 0 || used >= LoadInt32(counts + librarylink::CountsCapacity) ||
            name.size() > librarylink::EntryNameWidth)
            return false;
        LibraryLinkRecord record(m_model.View().base + layout.libraryLinks +
                                 std::size_t(used) * librarylink::Size);
        record.SetText(librarylink::EntryName, librarylink::EntryNameWidth, name);
        record.SetInt32(librarylink::UserLibrary, user ? 1 : 0);
        record.SetInt32(librarylink::Symbol, s);
        m_model.Symbol(s).SetInt32(symbol::LibraryLink, used + 1);
        StoreInt32(counts + librarylink::CountsUsed, used + 1);
        return true;
    }

    // LIKE: the values the other component holds of its own become this
    // one's linked values (status 9, an expression 10).
    void Follow(int g, std::int32_t r, const Statement& statement)
    {
        CommandRecord command = m_model.Command(g);
        std::uint32_t of = ReferenceIndex::NoStatement;
        std::int32_t target = ComponentNamed(command.SymbolType(), statement.like, statement.likeLine, &of);
        if (target == r || target == 0) {
            Report(statement.likeLine, "LIKE names \"" + std::string(statement.like) + "\", " +
                                           (target == r ? "the component itself." : "which is not known."));
            return;
        }
        if (of != ReferenceIndex::NoStatement) {
            if (m_state[of] == 1) {
                Report(statement.likeLine,
                       "LIKE \"" + std::string(statement.like) + "\" goes round in a circle.");
                return;
            }
            LoadValues(of);
        }
        m_model.Reference(r).SetInt32(reference::Linkage, target);
        Site from = ComponentSite(g, target);
        Site to = ComponentSite(g, r);
        // The TYPE keyword (the first of the set) first: it chooses the
        // keyword set of the others.
        const LinkedSet& linked = LinkedCellsOf(g, from.set);
        bool typeFirst = command.TypeIndicator() != 0 && command.KeywordCount() > 0;
        std::size_t typeCells = typeFirst ? linked.typeCells : 0;
        // Copying writes this component alone: the list of the other's
        // cells stays as it is.
        const std::vector<OwnCell>& own = OwnCellsOf(from, linked);
        std::size_t next = 0;
        for (; next < own.size() && own[next].index < typeCells; ++next)
            CopyLinkedCell(from, to, linked.cells[own[next].index], own[next].status);
        Reselect(g, r, to);
        for (; next < own.size(); ++next)
            CopyLinkedCell(from, to, linked.cells[own[next].index], own[next].status);
    }

    // A cell of a keyword's value as LIKE copies it (a list's anchor is the
    // list's one cell).
    struct LinkedCell {
        int keyword = 0;
        int element = 0;
        std::int32_t position = 0; // from a block's first cell
        bool list = false;
    };
    // The cells of the keywords of one set of a command, in their order.
    struct LinkedSet {
        int command = 0;
        int set = 0;
        std::size_t typeCells = 0; // those of the first keyword
        std::vector<LinkedCell> cells;
    };

    // The cells of set `set` of command `g`, found in the vocabulary once
    // per read rather than once per component that follows another; a
    // keyword the vocabulary does not have has none.
    const LinkedSet& LinkedCellsOf(int g, int set)
    {
        for (const LinkedSet& linked : m_linkedCells)
            if (linked.command == g && linked.set == set)
                return linked;
        CommandRecord command = m_model.Command(g);
        int k0 = command.FirstKeyword() - m_model.GetLayout().firstKeywordRecord + 1;
        int first = k0 + (set - 1) * command.KeywordCount();
        LinkedSet linked{g, set, 0, {}};
        for (int k = first; k < first + command.KeywordCount(); ++k) {
            const kv::Keyword* keyword = m_vocabulary.KeywordAt(k);
            if (!keyword)
                continue;
            bool list = kv::IsListType(keyword->dataType);
            int cells = list ? 1 : std::max(keyword->valueLength, 1);
            std::int32_t position = m_model.Keyword(k).ValuePosition() - 1;
            for (int e = 0; e < cells; ++e)
                linked.cells.push_back({k, e, position + e, list});
            if (k == first)
                linked.typeCells = linked.cells.size();
        }
        return m_linkedCells.emplace_back(std::move(linked));
    }

    // A cell of `linked` that the other component holds a value of its own
    // in (entered, from a library or linked itself), which LIKE copies.
    struct OwnCell {
        std::size_t index = 0; // in the set's cells
        std::int32_t status = 0;
    };
    // The cells of `linked` the component `from` holds values of its own in,
    // in their order. A component whose values are loaded is written no more
    // while the file loads (values go to the component being loaded alone),
    // so those found for the component followed last serve the next that
    // follows it, as the windows of a wall follow its first.
    const std::vector<OwnCell>& OwnCellsOf(const Site& from, const LinkedSet& linked)
    {
        if (m_ownCells.reference == from.reference && m_ownCells.linked == &linked)
            return m_ownCells.cells;
        m_ownCells.reference = from.reference;
        m_ownCells.linked = &linked;
        m_ownCells.cells.clear();
        // The arena does not move: the other component's status cells are
        // read from where its first one lies.
        const std::byte* statuses = m_model.Cell(from.statusBase);
        for (std::size_t i = 0; i < linked.cells.size(); ++i) {
            std::int32_t status =
                LoadInt32(statuses + std::int64_t{linked.cells[i].position} * 4) % StatusModulus;
            if (status < StatusLibrary || status > StatusLinkedExpression || status == StatusUserDefault ||
                status == StatusUserDefaultExpression)
                continue;
            m_ownCells.cells.push_back({i, status});
        }
        return m_ownCells.cells;
    }

    void CopyLinkedCell(const Site& from, const Site& to, const LinkedCell& cell, std::int32_t status)
    {
        const int k = cell.keyword;
        const int e = cell.element;
        std::int32_t L = from.blockLength;
        std::int32_t source = from.statusBase + cell.position;
        std::int32_t stated = LoadInt32(m_model.Cell(source + L));
        std::int32_t effect = LoadInt32(m_model.Cell(source + 2 * L));
        if (status % 2 == 0) {
            auto text = m_expressionTexts.find(stated);
            std::int32_t handle = text == m_expressionTexts.end()
                                      ? 0
                                      : KeepExpression(to, k, e, StatusLinkedExpression, text->second, 0);
            if (handle > 0) {
                Put(to, k, e, StatusLinkedExpression, handle);
                return;
            }
            stated = effect;
        } else if (cell.list) {
            std::vector<std::int32_t> elements;
            std::int32_t count = LoadInt32(m_model.Cell(stated - 1));
            for (std::int32_t i = 0; i < count; ++i)
                elements.push_back(LoadInt32(m_model.Cell(stated + 1 + i)));
            stated = NewList(elements);
            if (stated == 0)
                return;
        }
        Put(to, k, e, StatusLinked, stated);
    }

    Model& m_model;
    const kv::Vocabulary& m_vocabulary;
    std::vector<Diagnostic>& m_diagnostics;
    ReferenceIndex& m_components;
    std::size_t m_componentCount = 0;
    std::vector<int> m_typeCommand; // the command of each component symbol type
    std::vector<std::pair<std::int32_t, std::int32_t>> m_openParents; // reference, link code
    // Those an unknown command closed, and its line; cleared when a
    // component that stands under none opens.
    std::vector<std::pair<std::int32_t, std::int32_t>> m_closedParents;
    int m_closedAtLine = 0;
    std::span<const Statement> m_statements;
    std::vector<std::int32_t>& m_refs;
    std::vector<int>& m_governing;
    std::vector<int>& m_state;
    bool m_userDefaultsLoaded = false; // a SET-DEFAULT of the file was loaded
    std::unordered_map<std::int32_t, std::string> m_expressionTexts;
    std::string m_userLibraryPath;
    LibraryFile m_userLibrary;
    LibraryFile m_defaultLibrary;
    bool m_userLibraryTried = false;
    bool m_defaultLibraryTried = false;
    std::unordered_set<std::string> m_loadingFromLibrary;
    bool m_entryUnitsDiffer = false; // while an entry in the other units is applied
    // While a statement's component is made: its U-name and the name's hash.
    std::optional<std::pair<std::string_view, std::uint64_t>> m_statementName;
    // The vocabulary's symbols last found by name, with their names there.
    struct RecentSymbol {
        std::int32_t type = 0;
        int symbol = 0;
        std::string_view name;
    };
    std::array<RecentSymbol, 4> m_recentSymbols{};
    // The components last found by name, with the index's entries.
    struct RecentEntry {
        std::int32_t type = 0;
        ReferenceIndex::Entry entry{0, ReferenceIndex::NoStatement, {}};
    };
    std::array<RecentEntry, 4> m_recentComponents{};
    // The commands last found by their words, as the vocabulary spells them.
    std::array<std::pair<std::string_view, int>, 4> m_recentCommands{};
    // By governing command and a place chosen by the name: the keyword last
    // found there.
    struct KeywordGuess {
        int set = 0;
        int index = 0;
        const kv::Keyword* keyword = nullptr;
    };
    std::vector<std::vector<KeywordGuess>> m_keywordGuesses;
    // By governing command: its TYPE keyword, once asked.
    struct TypeKeywordOf {
        bool asked = false;
        const kv::Keyword* keyword = nullptr;
    };
    std::vector<TypeKeywordOf> m_typeKeywords;
    // By governing command and keyword set: the cells LIKE copies (in a
    // deque, where they stay put while others are added).
    std::deque<LinkedSet> m_linkedCells;
    // The component followed last, the set of its cells and those of them it
    // holds values of its own in.
    struct {
        std::int32_t reference = 0;
        const LinkedSet* linked = nullptr;
        std::vector<OwnCell> cells;
    } m_ownCells;
};

namespace {

// Whether a text editor shows the byte as a character of the code page: not
// a control byte, nor one of the five it leaves undefined.
bool Printable1252(unsigned char byte)
{
    return byte >= 0x20 && byte != 0x7F && byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 &&
           byte != 0x9D;
}

bool HexDigit(char ch)
{
    return std::isxdigit(static_cast<unsigned char>(ch)) != 0;
}

// A message as the listing shows it: a byte that is not printable as \xHH.
// A backslash stays as it is (the listing names DOS paths), unless it and
// the three characters after it would read as that form; then it is \x5C
// itself, so that every \x and two hex digits in the listing is one byte.
std::string ShownAsText(std::string_view text)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const bool readsAsEscape = byte == '\\' && at + 3 < text.size() && text[at + 1] == 'x' &&
                                   HexDigit(text[at + 2]) && HexDigit(text[at + 3]);
        if (Printable1252(byte) && !readsAsEscape) {
            shown += text[at];
            continue;
        }
        shown += "\\x";
        shown += Digits[byte >> 4];
        shown += Digits[byte & 0xF];
    }
    return shown;
}

} // namespace

// QENVYN.OUT beside the input file: every error with its line, and their
// number. Written whole or not at all.
void WriteErrorListing(const std::string& directory, const std::string& fileName,
                       const std::vector<Diagnostic>& diagnostics)
{
    std::string listing = "QENVYN input errors in " + ShownAsText(fileName) + "\r\n";
    for (const Diagnostic& diagnostic : diagnostics)
        listing +=
            "Line " + std::to_string(diagnostic.line) + ": " + ShownAsText(diagnostic.message) + "\r\n";
    listing += std::to_string(diagnostics.size()) + " error(s).";
    const auto notices = std::count_if(diagnostics.begin(), diagnostics.end(),
                                       [](const Diagnostic& diagnostic) { return diagnostic.notice; });
    if (notices == 1)
        listing += " 1 of them a notice only: its line is read.";
    else if (notices > 1)
        listing += " " + std::to_string(notices) + " of them notices only: their lines are read.";
    listing += "\r\n";
    // A listing that cannot be written must not leave an older one to be
    // read as this file's: the old one goes, and the cause is recorded. One
    // that says what the listing in place says already is not written again.
    std::string path = directory + ErrorListingName;
    std::string hostPath = dosfs::HostPath(path);
    std::string held;
    if (ReadOpenFile(::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), held) && held == listing)
        return;
    if (int error = hostfs::AtomicFile::WriteWhole(hostPath, listing.data(), listing.size())) {
        win::DebugLine(win::FailureChannel, "QENVYN", "WriteErrorListing",
                       path + ": " + std::strerror(error));
        if (int removal = dosfs::Remove(path); removal != 0 && removal != ENOENT)
            win::DebugLine(win::FailureChannel, "QENVYN", "WriteErrorListing",
                           path + ": the older listing stays: " + std::strerror(removal));
    }
}

// The lines the errors that are more than notices left out of the model,
// each once: a statement refused whole counts all its lines.
std::int32_t RefusedLines(const std::vector<Diagnostic>& diagnostics)
{
    std::vector<std::pair<int, int>> leftOut;
    for (const Diagnostic& diagnostic : diagnostics)
        if (!diagnostic.notice)
            leftOut.emplace_back(diagnostic.firstLeftOut ? diagnostic.firstLeftOut : diagnostic.line,
                                 std::max(diagnostic.line, diagnostic.lastLeftOut));
    std::sort(leftOut.begin(), leftOut.end());
    std::int32_t lines = 0;
    int counted = 0; // the last line counted
    for (auto [first, last] : leftOut) {
        first = std::max(first, counted + 1);
        if (last >= first) {
            lines += last - first + 1;
            counted = last;
        }
    }
    return lines;
}

} // namespace

std::int32_t ReadInputFile(Model& model, bool asNewModel)
{
    ProcessorBlock block = model.Block();
    std::string directory = BlockText(block, block::FirstNameWords, block::FirstName);
    std::string fileName = BlockText(block, block::ThirdNameWords, block::ThirdName);
    if (!directory.empty() && directory.back() != '\\' && directory.back() != '/')
        directory += '\\';
    // The file's text and its statements are read into buffers kept from
    // the last read, so that reading a model again allocates and touches no
    // fresh memory; the statements view the text.
    static std::string text;
    static vyn::Script script;
    static LoaderTables tables;
    if (fileName.empty() || !ReadDosFile(directory + fileName, text))
        return -1;
    // The sub-command fields are the editor's; they are put back as they were.
    std::array<std::byte, block::LibraryNameWords - block::SubCommand> subCommand;
    std::memcpy(subCommand.data(), block.data() + block::SubCommand, subCommand.size());
    // As a new model, the storage of the last model's components is written
    // again as the file's components take it, and what they do not take is
    // cleared when the file is loaded, however the loading ends.
    if (asNewModel)
        model.Reset(true);
    struct KeptStorage {
        Model& model;
        ~KeptStorage() { model.ClearKeptStorage(); }
    } keptStorage{model};
    std::vector<Diagnostic> diagnostics;
    vyn::Units units;
    vyn::Parse(text, 1, diagnostics, script, &units);
    std::span<const Statement> statements = script.Statements();
    // A file that does not say its units is in those the caller wrote.
    std::byte* unitFlags = model.View().base + model.GetLayout().unitFlags;
    bool metric = units.given ? units.metric : LoadInt32(unitFlags) == 1;
    if (!asNewModel && model.HasComponents() && metric != model.Metric()) {
        // Its numbers would be taken for the model's units: nothing is
        // imported, and the model keeps its own.
        auto name = [](bool m) { return std::string(m ? "metric" : "English"); };
        diagnostics.push_back({1, "The file is in " + name(metric) + " units and the model in " +
                                      name(model.Metric()) + " units: nothing was imported."});
        statements = {};
        metric = model.Metric();
    }
    // The defaults and limits the loader uses are in the file's units.
    StoreInt32(unitFlags, metric ? 1 : 0);
    model.SetMetric(metric);
    {
        Loader loader(model, diagnostics, tables);
        loader.SetUserLibrary(BlockText(block, block::LibraryNameWords, block::LibraryName));
        loader.Load(statements, script.Count(Statement::Kind::Parameters) != 0,
                    script.Count(Statement::Kind::SetDefault) != 0);
    }
    std::memcpy(block.data() + block::SubCommand, subCommand.data(), subCommand.size());
    block.SetInt32(block::ReadFlag, 0);
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    WriteErrorListing(directory, fileName, diagnostics);
    model.SetRefusedLines(RefusedLines(diagnostics));
    return static_cast<std::int32_t>(diagnostics.size());
}

void UseExpressionKeeper(internal::ExpressionKeeper keeper)
{
    Keeper() = keeper;
}

std::int32_t LoadLibraryEntry(Model& model)
{
    ProcessorBlock block = model.Block();
    std::int32_t row = block.Int32(block::SubArgument);
    int c = block.Int32(block::SubCommandIndex);
    std::int32_t r = block.Int32(block::SubReference);
    block.SetInt32(block::SubReference, 0);
    int g = GoverningCommandOf(model, c);
    if (g == 0 || c == parameter::Command)
        return 0;
    CommandRecord command = model.Command(g);
    if (command.SymbolType() <= 0 || r < command.FirstReference() ||
        r >= command.FirstReference() + command.InstanceCount())
        return 0;
    const std::byte* table = model.View().base + model.GetLayout().libraryTable;
    if (row < 1 || row > std::min<std::int32_t>(LoadInt32(table), librarytable::Rows))
        return 0;
    const std::byte* record = table + 4 + std::size_t(row - 1) * librarytable::RowSize;
    std::string_view name = TrimmedText(LoadText(record, symbol::NameWidth));
    std::int32_t line = LoadInt32(record + symbol::NameWidth);
    LibraryFile file;
    if (!file.Load(BlockText(block, block::LibraryNameWords, block::LibraryName)))
        return 0;
    std::optional<LibraryEntry> entry = file.AtLine(line);
    if (!entry || entry->name != name)
        return 0;
    std::vector<Diagnostic> diagnostics;
    LoaderTables tables;
    Loader loader(model, diagnostics, tables);
    loader.LoadEntryInto(g, r, *entry, line, file);
    block.SetInt32(block::SubReference, r);
    return 1;
}

} // namespace qenvyn
