// The model QENVYN holds: its tables in the arena, built from the vocabulary
// KEYVANT has loaded, and what the processor's functions do to them.
#pragma once

#include "arena.h"
#include "layout.h"
#include "qenvyn/records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qenvyn {

class Model {
public:
    // Reserves the arena for `vocabulary` and writes the block and the
    // empty tables; false when the vocabulary's model does not fit.
    bool Start(const keyvant::internal::Vocabulary& vocabulary);
    void Release();
    bool Started() const { return m_arena.Reserved(); }

    FarPointer BlockHandle() const { return m_layout.block; }
    ArenaView View() const { return m_arena.View(); }
    const Layout& GetLayout() const { return m_layout; }
    const keyvant::internal::Vocabulary& GetVocabulary() const { return *m_vocabulary; }
    ProcessorBlock Block() const { return ProcessorBlock(m_arena.At(m_layout.block)); }

    // Empties every table and fills them afresh from the vocabulary.
    // `keepStorage`, as a file is read as a new model: the symbols,
    // references and storage slots the last model's components held are left
    // as they are until ClearKeptStorage, since the file's components take
    // most of them again and each is written whole as it is made;
    // ClearKeptStorage clears those not taken, and the model is then as
    // Reset alone leaves it.
    void Reset(bool keepStorage = false);
    void ClearKeptStorage();
    // The units of the model's numbers, as the last read or new model left
    // them in the unit flags (which the caller overwrites before each read).
    // The keywords' limits and the commands' number defaults are held in
    // these units: the vocabulary's metric ones are converted for an
    // English model.
    bool Metric() const { return m_metric; }
    void SetMetric(bool metric);
    // A metric number of the units index in the model's units.
    float InModelUnits(int unitsIndex, float metric) const;
    // Whether any command has a component.
    bool HasComponents() const;
    // Symbol names were changed by another module: the index of U-names is
    // read again before the next new name is checked.
    void NamesChanged() { m_namesStale = true; }

    // Sub-commands; each reads its inputs from the block and answers there.
    std::int32_t CreateComponent();
    // Sub-command 5 with its inputs given, as the reader makes a file's
    // components: a component of command `c` named `name` under `parent`
    // (0 for none); `nameHash` is NameHash of the name without its trailing
    // blanks. Its reference, 0 when it cannot be made.
    std::int32_t CreateComponent(int c, std::int32_t parent, std::string_view name, std::uint64_t nameHash);
    // Asks for the entry of the index of U-names where a name of NameHash
    // `hash` is looked for first to be fetched into the cache.
    void PrefetchUserName(std::uint64_t hash) const
    {
        if (!m_userNames.empty())
            __builtin_prefetch(&m_userNames[static_cast<std::uint32_t>(hash) & (m_userNames.size() - 1)]);
    }
    std::int32_t FillDefaults();
    // Sub-command 1: the polygons of the building's components and the
    // response of its constructions, for the whole model or one component
    // (and what stands on it). The number of components left without.
    std::int32_t RecalculateGeometry();
    // Records of the components the last recalculation left without
    // geometry (qenvyn/qenvyn.h lays them out).
    const std::vector<std::byte>& GeometryErrors() const { return m_geometryErrors; }

    // The lines of the input file the last read or import refused, each
    // counted once; lines only noticed, read all the same, are not counted.
    std::int32_t RefusedLines() const { return m_refusedLines; }
    void SetRefusedLines(std::int32_t lines) { m_refusedLines = lines; }

    // Fills component `reference` of `command` with its defaults; with
    // `keepOwnValues`, values entered, linked or from a library stay.
    // Without, its storage is written whole, as it would be from zeros;
    // `zeroed`: the storage is known to hold only zeros, and is not cleared
    // first where only some of it is written.
    bool FillComponentDefaults(int command, std::int32_t reference, bool keepOwnValues, bool zeroed = false);

    // While a hold lives (the reader making a file's components, between
    // which nothing writes the commands' default storage), a new component's
    // defaults are copied from the image of its command's defaults without
    // comparing that storage again once it was compared in this hold.
    class DefaultsHold {
    public:
        explicit DefaultsHold(Model& model) : m_model(model)
        {
            m_model.m_defaultsHeld = true;
            ++m_model.m_holds;
        }
        ~DefaultsHold() { m_model.m_defaultsHeld = false; }
        DefaultsHold(const DefaultsHold&) = delete;
        DefaultsHold& operator=(const DefaultsHold&) = delete;

    private:
        Model& m_model;
    };

    // The keyword set (1-based) that the TYPE value of the component whose
    // storage starts at `storageBase` chooses; 1 when it chooses none.
    // Inline for the commands whose TYPE chooses none, asked for every
    // component the reader loads.
    int KeywordSetOf(const CommandRecord& command, std::int32_t storageBase) const
    {
        return command.TypeIndicator() >= -1 ? 1 : TypedKeywordSetOf(command, storageBase);
    }

    // Accessors of the tables as they stand (here, so that the loops of the
    // reader and the writer that call them for every value inline them).
    CommandRecord Command(int c) const
    {
        return CommandRecord(m_arena.At(m_layout.commandTable) + std::size_t(c - 1) * command::Size);
    }
    SymbolRecord Symbol(std::int32_t s) const
    {
        return SymbolRecord(m_arena.At(m_layout.workArray) + std::size_t(s - 1) * symbol::Size);
    }
    KeywordRecord Keyword(std::int32_t k) const
    {
        return KeywordRecord(m_arena.At(m_layout.workArray) +
                             std::size_t(k + m_layout.firstKeywordRecord - 2) * keyword::Size);
    }
    ReferenceRecord Reference(std::int32_t r) const
    {
        return ReferenceRecord(m_arena.At(m_layout.workArray) + std::size_t(r - 1) * reference::Size);
    }
    std::byte* Cell(std::int64_t i) const { return m_arena.At(m_layout.workArray) + i * 4; }

private:
    // KeywordSetOf for a command whose TYPE may choose a set.
    int TypedKeywordSetOf(const CommandRecord& command, std::int32_t storageBase) const;
    void WriteBlock();
    void WriteCommands();
    void WriteKeywords();
    void WriteSymbols();
    // The commands' defaults; after a change of units only those that
    // depend on them.
    void WriteDefaults(bool unitsChanged = false);
    void WriteDefault(const keyvant::internal::Keyword& keyword, std::int32_t setCell,
                      std::int32_t blockLength);
    // `fresh` says whether the slot was never handed out since the model
    // was emptied.
    std::int32_t FreeStorage(int governing, bool& fresh) const;
    bool IsLiveReference(std::int32_t r) const;
    // Whether `r` is a live component of governing command `g`.
    bool IsLiveReferenceOf(std::int32_t r, int g) const;
    bool MayBeParentOf(std::int32_t parent, int governing) const;
    int CommandOfReference(std::int32_t r) const;
    // The reference range CommandOfReference found last: a file's components
    // name the same few parents one after the other.
    mutable Layout::ReferenceRange m_lastRange;
    // Rebuilds the index of U-names when names changed since it was built,
    // or (`grow`) in a larger table when it is half full.
    void RefreshUserNames(bool grow = false);
    // `field`: the name blank-padded to the symbol's width; `hash`: the low
    // half of NameHash of the name without its trailing blanks.
    std::int32_t FindOrAddSymbol(std::string_view field, std::uint32_t hash, std::int32_t type, bool& added);

    Arena m_arena;
    Layout m_layout;
    // The tables that grow as components are made, brought into memory
    // ahead of their use: by governing command its components' storage and
    // references; the user symbols; the geometry cells.
    std::vector<Arena::Table> m_storageTables;      // the first run of slots
    std::vector<Arena::Table> m_otherStorageTables; // the rest
    std::vector<Arena::Table> m_referenceTables;
    Arena::Table m_symbolTable;
    Arena::Table m_geometryTable;
    void MakeTables();
    const keyvant::internal::Vocabulary* m_vocabulary = nullptr;
    // User symbols by the hash of their name (without trailing blanks), in one
    // table probed in place that keeps its room from model to model; a hit
    // is checked against the symbol's record.
    struct NameSlot {
        std::uint32_t hash = 0;
        std::int32_t symbol = 0; // 0: empty
    };
    std::vector<NameSlot> m_userNames;
    std::size_t m_userNameCount = 0;
    // The slot of the user symbol whose record is named `field` (a symbol
    // above 0), else the empty slot where that name goes.
    NameSlot& UserNameSlot(std::string_view field, std::uint32_t hash);
    void ClearUserNames();
    bool m_namesStale = false;
    bool m_metric = false;
    // Per command, the storage slots handed out so far in this model: those
    // above are free whatever was deleted since.
    std::vector<std::int32_t> m_slotsHandedOut;
    // What Reset left of the last model's components (keepStorage) until
    // ClearKeptStorage, each table from its start: by governing command
    // their references and storage slots, and the user symbols up to the
    // last one kept (0: none).
    struct KeptTables {
        std::vector<std::int32_t> references;
        std::vector<std::int32_t> slots;
        std::int32_t symbols = 0;
    };
    KeptTables m_kept;
    // Reset's regions to clear and to keep, kept for their room.
    std::vector<Arena::Region> m_clearedRegions;
    std::vector<Arena::Region> m_keptRegions;
    // What a component's storage holds once its defaults are filled in, per
    // governing command and keyword set, with the default storage it was
    // made from: copied while that storage is unchanged, instead of walking
    // every keyword for every component.
    struct DefaultImage {
        int set = 0;
        bool made = false;                // from the keyword records as they stand
        bool fits = false;                // the keywords' cells lie within the storage
        std::vector<std::byte> defaults;  // the set's default storage it was made from
        std::vector<std::byte> storage;   // the component's storage
        std::uint64_t comparedInHold = 0; // the hold it was last compared in
    };
    bool m_defaultsHeld = false;
    std::uint64_t m_holds = 0;                              // holds begun
    std::vector<std::vector<DefaultImage>> m_defaultImages; // by governing command
    // Writes the defaults of keyword set `set` of governing command `g` into
    // the storage at `storage` (`room` cells), as FillComponentDefaults
    // does; false, with nothing written, when a keyword's cell lies beyond
    // the room.
    bool WriteComponentDefaults(int g, int set, std::byte* storage, std::int64_t room,
                                bool keepOwnValues) const;
    // Symbol types that have predefined symbols, in ascending order.
    std::vector<std::int32_t> m_predefinedTypes;
    // The symbol type FindOrAddSymbol asked about last, and whether it is
    // among those.
    struct TypeAsked {
        std::int32_t type = INT32_MIN;
        bool predefined = false;
    };
    TypeAsked m_typeAsked;
    // The first geometry cell not handed out since the last recalculation
    // of the whole model.
    std::int32_t m_geometryNext = 0;
    std::vector<std::byte> m_geometryErrors;
    std::int32_t m_refusedLines = 0;
    friend class GeometryBuilder;
};

// A hash of a name taken eight characters at a time (a whole file's
// U-names are hashed as it loads), its bits mixed at the end so that the
// low ones a table is probed by depend on every character.
std::uint64_t NameHash(std::string_view name);

// Commands 1..N, with a bounded walk over negative limits: 0 when the chain
// does not end at a command with a limit of its own. Inline, as the reader
// asks it for every statement and value.
inline int GoverningCommandOf(const Model& model, int command)
{
    const Layout& layout = model.GetLayout();
    return command >= 1 && command <= layout.commandCount ? layout.Command(command).governing : 0;
}

} // namespace qenvyn
