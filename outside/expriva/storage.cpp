/*
 * Carries out the evaluator's stores and keeps what lets them be undone. Each model word it writes
 * goes through Evaluator::Write, which logs the old bits for rolling back the current edit, and
 * through StoreWord, which moves the content fingerprint and feeds the open checkpoints' log. A
 * Store handles one VYNEXPSETDATA request. It finds the command, component and keyword cells,
 * dispatches on the value kind, records the modification, passes the result on to the components
 * that follow, and evaluates or puts off what depends on it. A keyword's status, value and third
 * cells lie one block of L_ cells apart.
 */
#include "storage.h"

#include "expriva/expriva.h"
#include "win/filesystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace expriva {

using namespace qenvyn;

Evaluator& TheEvaluator()
{
    // Never deleted, so the evaluator outlives static destruction while late callers still come
    // in.
    static Evaluator* evaluator = new Evaluator; // callers may come in until the process ends
    return *evaluator;
}

void Evaluator::Write(const ModelView& model, std::byte* at, std::int32_t bits)
{
    std::byte* base = model.Arena().base;
    // A write into another arena starts the log afresh, because offsets logged for the previous
    // model would point into the new one.
    if (m_logArena != base) {
        m_log.clear();
        m_logArena = base;
    }
    // Each write appends a record, so a word written twice has two of them. The first holds the
    // word's bits from before the edit, which EditChangedWords and the reverse rollback both rely
    // on.
    m_log.push_back({static_cast<std::uint32_t>(at - base), LoadInt32(at)});
    StoreWord(base, at, bits);
}

// Used by Write and by Install's rollback alike, so the fingerprint and the checkpoints track
// both, while only Write adds to the edit's log. Writing the same bits leaves the fingerprint
// unchanged.
void Evaluator::StoreWord(const std::byte* base, std::byte* at, std::int32_t bits)
{
    const std::int32_t old = LoadInt32(at);
    const auto offset = static_cast<std::uint32_t>(at - base);
    m_fingerprint ^= internal::ContentWordChange(offset, old, bits);
    NoteWordChange(base, offset, old, bits);
    StoreInt32(at, bits);
}

std::int32_t Evaluator::BeginCheckpoint()
{
    // A rewound model is first brought back to its current bits, so the new checkpoint starts from
    // what is really there.
    ReplayCheckpoint();
    // The outermost checkpoint starts a fresh log; a nested one only marks where its own records
    // begin.
    if (m_checkpointMarks.empty())
        m_checkpointLog.clear();
    m_checkpointMarks.push_back(m_checkpointLog.size());
    return CheckpointDepth();
}

void Evaluator::NoteWordChange(const std::byte* base, std::uint32_t offset, std::int32_t old,
                               std::int32_t bits)
{
    // Nothing is logged when no checkpoint is open or when the word keeps its bits.
    if (m_checkpointMarks.empty() || old == bits)
        return;
    // A model in another arena is another model: what was logged of the
    // first no longer applies (its checkpoints come back another way).
    if (m_checkpointArena != base) {
        m_checkpointLog.clear();
        // Every open checkpoint then starts at the head of the new, empty log.
        std::fill(m_checkpointMarks.begin(), m_checkpointMarks.end(), 0);
        m_checkpointArena = base;
    }
    m_checkpointLog.push_back({offset, old});
}

bool Evaluator::EndCheckpoint(CheckpointEnd how)
{
    if (m_checkpointMarks.empty())
        return false;
    ReplayCheckpoint();
    // The mark is capped at the log's size, because an arena switch may have emptied the log below
    // it.
    const std::size_t mark = std::min(m_checkpointMarks.back(), m_checkpointLog.size());
    m_checkpointMarks.pop_back();
    bool putBack = false;
    // A put-back happens only when asked for, only when something was logged since the mark, and
    // only into the arena the log belongs to.
    if (how == CheckpointEnd::PutBack && mark < m_checkpointLog.size() && m_block) {
        ModelView model(m_block);
        if (model.Arena().base == m_checkpointArena) {
            // Newest first, each word ends with the bits it had before its
            // first change; the fingerprint moves back with it.
            for (std::size_t i = m_checkpointLog.size(); i > mark; --i) {
                // Records hold old bits, so a word that went A to B to C has records A then B.
                // Newest first, B is written and then A, and the word ends as it was when the
                // checkpoint began.
                const Change& change = m_checkpointLog[i - 1];
                if (std::byte* at = ResolveFarPointer(model.Arena(), change.offset, 4)) {
                    const std::int32_t now = LoadInt32(at);
                    m_fingerprint ^= internal::ContentWordChange(change.offset, now, change.bits);
                    StoreInt32(at, change.bits);
                    putBack = putBack || now != change.bits;
                }
            }
            // Expressions, names and linkages may be others again, and
            // nothing put back waits for its dependants.
            m_deferred.clear();
            StructureChanged();
            LinkagesChanged();
            TellProcessorNamesChanged();
        }
    }
    // Keep, under an outer checkpoint, leaves the records for that checkpoint to give back. Any
    // other ending drops them from the mark on, and the last checkpoint to close empties the log.
    if (how != CheckpointEnd::Keep || m_checkpointMarks.empty())
        m_checkpointLog.resize(m_checkpointMarks.empty() ? 0 : mark);
    return putBack;
}

void Evaluator::RewindCheckpoint(std::int32_t depth)
{
    if (depth < 1 || depth > CheckpointDepth() || !m_block)
        return;
    ModelView model(m_block);
    if (model.Arena().base != m_checkpointArena)
        return;
    // A first rewind starts from the log's end; a later one goes on from where the previous one
    // stopped.
    if (m_replay.empty())
        m_rewoundTo = m_checkpointLog.size();
    // Rewinding to a checkpoint deeper than one already reached changes nothing, because its mark
    // lies above m_rewoundTo.
    const std::size_t mark = std::min(m_checkpointMarks[static_cast<std::size_t>(depth - 1)], m_rewoundTo);
    for (; m_rewoundTo > mark; --m_rewoundTo) {
        const Change& change = m_checkpointLog[m_rewoundTo - 1];
        std::byte* at = ResolveFarPointer(model.Arena(), change.offset, 4);
        // The current bits are saved, as 0 for a word that no longer resolves, so m_replay keeps
        // one entry for each log record walked.
        m_replay.push_back(at ? LoadInt32(at) : 0);
        // The old bits go in through StoreInt32, outside the fingerprint and the checkpoint log,
        // since a rewind only serves to take a picture.
        if (at)
            StoreInt32(at, change.bits);
    }
}

void Evaluator::ReplayCheckpoint()
{
    if (m_replay.empty())
        return;
    ModelView model(m_block);
    // Oldest first, so that a word changed twice ends with its newest bits.
    for (std::size_t i = 0; i < m_replay.size(); ++i) {
        // m_replay was filled walking down, so its last entry belongs to log record m_rewoundTo.
        // With records 2 to 4 rewound, m_replay holds the bits of 4, 3 and 2, and i = 0 restores
        // record 2 from m_replay[2].
        const Change& change = m_checkpointLog[m_rewoundTo + i];
        if (std::byte* at = ResolveFarPointer(model.Arena(), change.offset, 4))
            StoreInt32(at, m_replay[m_replay.size() - 1 - i]);
    }
    m_replay.clear();
    m_rewoundTo = m_checkpointLog.size();
}

void Evaluator::Install(bool keep)
{
    // Values rolled back no longer wait for their dependants, and may have
    // been expressions again.
    if (!keep) {
        m_deferred.clear();
        if (!m_log.empty())
            StructureChanged();
    }
    if (!keep && !m_log.empty() && m_block) {
        ModelView model(m_block);
        // Restored only into the arena the changes were made in.
        if (model.Arena().base == m_logArena) {
            // Newest first through StoreWord: each word ends with its bits from before the edit,
            // and the fingerprint and checkpoints follow, while the rollback itself is not logged.
            for (auto change = m_log.rbegin(); change != m_log.rend(); ++change)
                if (std::byte* at = ResolveFarPointer(model.Arena(), change->offset, 4))
                    StoreWord(model.Arena().base, at, change->bits);
            // Names may have changed back: the processor re-reads them.
            TellProcessorNamesChanged();
        }
    }
    // Keeping and rolling back both end the edit: the log is emptied and the list counts as
    // installed, so the next tracked store begins a new one.
    m_log.clear();
    m_modsInstalled = true;
}

bool Evaluator::EditChangedWords() const
{
    if (m_log.empty() || !m_block)
        return false;
    ModelView model(m_block);
    if (model.Arena().base != m_logArena)
        return false;
    // A word's first record holds what it was before the edit.
    std::unordered_set<std::uint32_t> seen;
    // A word written 5, then 7, then 5 again has records 5 and 7. The first, 5, matches what the
    // word now holds, so it counts as unchanged.
    for (const Change& change : m_log) {
        if (!seen.insert(change.offset).second)
            continue;
        if (const std::byte* at = ResolveFarPointer(model.Arena(), change.offset, 4);
            at && LoadInt32(at) != change.bits)
            return true;
    }
    return false;
}

void Evaluator::ForgetEdit()
{
    // The words stay as they are; they can no longer be rolled back.
    m_log.clear();
    m_logArena = nullptr;
}

std::string Evaluator::ListingPath(const char* extension, const char* fallback) const
{
    // Reads one blank-padded name field of the block, at most NameWidth bytes, with leading and
    // trailing blanks removed.
    auto field = [&](std::size_t offset) {
        const char* text = static_cast<const char*>(m_block) + offset;
        std::string value(text, strnlen(text, block::NameWidth));
        // An all-blank field makes find_first_not_of give npos, and the min with the size then
        // erases it all.
        value.erase(0, std::min(value.find_first_not_of(' '), value.size()));
        value.erase(value.find_last_not_of(' ') + 1);
        return value;
    };
    // With no block or an empty file name, the fixed file name is used in the current directory.
    std::string name = m_block ? field(block::ThirdName) : std::string{};
    if (name.empty())
        return fallback;
    std::string directory = field(block::FirstName);
    // A drive letter, or a directory that already ends in a separator, gets no separator added.
    if (!directory.empty() && directory.back() != '\\' && directory.back() != ':')
        directory += '\\';
    std::size_t dot = name.find_last_of('.');
    // Only a dot after the last separator starts an extension: "C:\A.B\FILE" keeps its name whole,
    // while "OFFICE.INP" becomes "OFFICE".
    if (dot != std::string::npos && name.find_first_of("\\:", dot) == std::string::npos)
        name.erase(dot);
    return directory + name + extension;
}

bool Evaluator::SetListing(bool on, bool flushEachLine)
{
    m_flushListing = flushEachLine;
    if (!on) {
        m_listing.reset();
        return true;
    }
    // A listing already open is kept; switching it on again does not reopen it, and the file is
    // appended to rather than replaced.
    if (!m_listing) {
        std::string path = dosfs::HostPath(ListingPath(ListingExtension, ListingFileName));
        m_listing.reset(path.empty() ? nullptr : std::fopen(path.c_str(), "ae"));
    }
    return m_listing != nullptr;
}

void Evaluator::ResetModifications()
{
    // The changes made so far stay in the model; forgetting the edit only drops what was needed to
    // roll them back.
    StoreInt32(m_mods.data() + modlist::Count, 0);
    m_modsInstalled = false;
    ForgetEdit();
}

bool Evaluator::AddModification(std::int32_t c, std::int32_t k, std::int32_t e, std::int32_t r,
                                std::int32_t kind, std::int32_t status, std::int32_t extra)
{
    std::int32_t n = LoadInt32(m_mods.data() + modlist::Count);
    // A negative or full count drops the record, and the count stays where it was.
    if (n < 0 || static_cast<std::size_t>(n) >= modlist::Capacity)
        return false;
    std::byte* at = m_mods.data() + modlist::FirstRecord + std::size_t(n) * modlist::RecordSize;
    StoreInt32(at + modlist::Command, c);
    StoreInt32(at + modlist::Keyword, k);
    StoreInt32(at + modlist::Element, e);
    StoreInt32(at + modlist::Reference, r);
    StoreInt32(at + modlist::ValueKind, kind);
    StoreInt32(at + modlist::Status, status);
    StoreInt32(at + modlist::Extra, extra);
    StoreInt32(m_mods.data() + modlist::Count, n + 1);
    return true;
}

bool Evaluator::AddSettingModification(std::int32_t k, std::int32_t e, std::int32_t r, std::int32_t extra)
{
    // The setting owns the list when it begins it: an installed edit is cleared first. With
    // ownership the list is marked installed, so the next tracked store clears it in turn. A
    // setting appended to an edit in progress leaves that edit open: after three stores not yet
    // installed, the setting becomes the fourth record and the edit goes on.
    const bool ownList = m_modsInstalled || LoadInt32(m_mods.data() + modlist::Count) == 0;
    if (m_modsInstalled)
        StoreInt32(m_mods.data() + modlist::Count, 0);
    // Command 0, kind -1 and status 0 mark a setting's record.
    const bool added = AddModification(0, k, e, r, -1, 0, extra);
    if (ownList)
        m_modsInstalled = true;
    return added;
}

void Evaluator::AddError(std::int32_t keyword, std::int32_t element, std::int32_t reference,
                         std::string_view message)
{
    // Errors past the capacity are dropped silently, and the count stays at the capacity.
    if (m_errorCount < 0 || static_cast<std::size_t>(m_errorCount) >= errorlist::Capacity)
        return;
    std::byte* at = m_errors.data() + std::size_t(m_errorCount) * errorlist::RecordSize;
    StoreInt32(at + errorlist::Keyword, keyword);
    StoreInt32(at + errorlist::Element, element);
    StoreInt32(at + errorlist::Reference, reference);
    // The field is zeroed and then given at most MessageWidth - 1 bytes, so the message always
    // ends in a NUL.
    std::size_t n = std::min(message.size(), errorlist::MessageWidth - 1);
    std::memset(at + errorlist::Message, 0, errorlist::MessageWidth);
    std::memcpy(at + errorlist::Message, message.data(), n);
    ++m_errorCount;
}

namespace {

// Reserved values are compared by their bits, so the float markers are kept as words.
constexpr std::int32_t RequiredBits = std::bit_cast<std::int32_t>(ValueRequired);
constexpr std::int32_t NoDefaultBits = std::bit_cast<std::int32_t>(ValueNoDefault);
constexpr std::int32_t FreshListCapacity = 5;
// The longest text of a number, whole number or symbol name.
constexpr std::size_t MaxValueText = 63;
// No list grows beyond this many elements.
constexpr std::int32_t MaxListElements = 1 << 20;

bool IsExpressionKind(std::int32_t kind)
{
    return kind == 2 || kind == 4 || kind == 6 || kind == 8 || kind == 10;
}

std::string Format(const char* format, double a, double b = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

constexpr std::string_view NameRefusal = "A name may not be blank or hold quotes or control characters.";

std::int32_t WithStatus(std::int32_t word, std::int32_t status)
{
    // Keeps the word's bits outside the StatusModulus - 1 mask and ORs in `status`.
    return (word & ~(StatusModulus - 1)) | status;
}

} // namespace

// One store: the model, the request and where its value lies.
class Store {
public:
    Store(Evaluator& evaluator, const StoreRequest& request)
        : m_evaluator(evaluator), m_request(request), m_model(request.block)
    {
    }

    std::int32_t Run();
    // Gives the list whose block-1 cell is `h` list space of its own.
    bool CopyList(std::int64_t h, std::int32_t capacity)
    {
        // For CopyComponent: these entry points set only the command and block length that their
        // helpers read.
        m_command = m_model.Command(m_request.command);
        L_ = m_command.BlockLength();
        return RelocateList(h, capacity);
    }
    // The keyword set of the component whose storage starts at `base`.
    int ComponentKeywordSet(std::int64_t base)
    {
        m_command = m_model.Command(m_request.command);
        L_ = m_command.BlockLength();
        return KeywordSetOf(base);
    }

private:
    void Record(std::int32_t keyword, std::int32_t reference, std::int32_t status)
    {
        // The record carries the request's element and kind, not anything belonging to the keyword
        // or reference passed in.
        if (m_request.recordModification)
            m_evaluator.AddModification(m_request.command, keyword, m_request.element, reference,
                                        m_request.kind, status, 0);
    }
    // Evaluates what depends on the changed nodes, or puts it off.
    void Follow(const std::vector<std::uint64_t>& own, const std::vector<std::uint64_t>& changed)
    {
        // When put off, both sets go to the deferred list for the next evaluation.
        if (m_request.evaluateNow) {
            m_evaluator.Reevaluate(m_model, own, changed);
        } else {
            m_evaluator.Defer(own);
            m_evaluator.Defer(changed);
        }
    }
    std::int32_t Refuse(std::string_view message)
    {
        // Error records count elements from 1, so the whole value (-1) reports as 0.
        m_evaluator.AddError(m_request.keyword, m_request.element + 1, m_request.reference, message);
        return 0;
    }
    void Write(std::byte* at, std::int32_t bits) { m_evaluator.Write(m_model, at, bits); }
    void WriteCell(std::int64_t cell, std::int32_t bits)
    {
        if (std::byte* at = m_model.Cell(cell))
            Write(at, bits);
    }
    std::int32_t CellBits(std::int64_t cell) const
    {
        std::byte* at = m_model.Cell(cell);
        return at ? LoadInt32(at) : 0;
    }

    void PassToFollowers();
    void PassTo(std::int32_t follower);
    std::int32_t StoreInFollower(std::int32_t follower, std::int32_t element, std::int32_t kind,
                                 const void* value, std::int32_t length = 0);
    std::int32_t StoreParameter();
    std::int32_t Rename();
    std::int32_t StoreValue(std::int32_t status);
    std::int32_t StoreListElement(std::int32_t status);
    std::int32_t StoreUserDefault();
    std::int32_t StoreExpression();
    // Components of the command in the keyword's set, by storage base and
    // reference.
    template <typename Visit> void ForEachComponent(Visit&& visit);
    std::int32_t ResetToDefault(int firstElement, int elements);
    enum class ValueForm { Float, Cell, Text };
    ValueForm FormOfValue(std::int32_t dataType) const;
    bool ParseCell(std::int32_t dataType, std::int32_t& bits);
    bool ParseTextCell(bool number, bool symbol, std::int32_t& bits);
    bool ParseText(std::string_view& text, std::size_t limit);
    bool CheckRange(std::int32_t bits, int element);
    int KeywordSetOf(std::int64_t base) const;
    std::int64_t DefaultSetCell(int set) const
    {
        // Each keyword set's defaults fill DefaultBlocks blocks of L_ cells, starting at the
        // 1-based DefaultStorage: storage 101, set 2, 3 blocks and 20 cells give cell 160. The
        // command default lies in the set's first block and the user default two blocks further
        // on.
        return std::int64_t{m_command.DefaultStorage()} - 1 + std::int64_t{set - 1} * DefaultBlocks * L_;
    }
    bool RelocateList(std::int64_t h, std::int32_t needed);

    Evaluator& m_evaluator;
    const StoreRequest& m_request;
    ModelView m_model;
    CommandRecord m_command;
    KeywordRecord m_keyword;
    std::int32_t m_dataType = 0;
    std::int64_t m_base = 0; // the component's storage base
    // The component's block length: one keyword's status, value and third cells lie L_ cells
    // apart.
    std::int64_t L_ = 0;
    std::int64_t m_valueCell = 0; // status cell of the keyword's first element
    int m_set = 1;                // the keyword's set
};

std::int32_t Store::Run()
{
    // An empty ModelView, with no arena, block, command table or work array, refuses every store.
    if (!m_model)
        return Refuse("No model is loaded.");
    if (m_request.command == parameter::Command)
        return StoreParameter();
    m_command = m_model.Command(m_request.command);
    CommandRecord governing = m_model.Command(m_model.Governing(m_request.command));
    // An unknown command and a chain of negative limits that does not end are both refused here.
    if (!m_command || !governing)
        return Refuse("Unknown command.");
    // A command with a symbol type has components, each with storage of its own; any other command
    // has a single storage at its first reference.
    if (governing.SymbolType() > 0) {
        if (!m_model.IsComponentOf(m_request.command, m_request.reference))
            return Refuse("No such component.");
        m_base = m_model.Reference(m_request.reference).StorageBase();
    } else {
        m_base = governing.FirstReference();
    }
    // Keyword 0 renames the component, whatever the element.
    if (m_request.keyword == 0)
        return Rename();
    // -1 is the whole value (of a list: its first element); no other
    // negative element names one.
    if (m_request.element < -1)
        return Refuse("No such element.");
    if (!m_model.OwnsKeyword(m_command, m_request.keyword))
        return Refuse("The keyword does not belong to the component's command.");
    m_keyword = m_model.Keyword(m_request.keyword);
    m_dataType = m_keyword.DataType();
    L_ = m_command.BlockLength();
    std::int64_t offset = m_command.FirstValueOffset();
    // A list keyword holds one cell, the anchor of its list space; any other keyword holds
    // ValueLength cells, and all of them must lie inside the block after the geometry slots. An
    // offset of 4, a position of 3 and 2 cells need an L_ of at least 8.
    std::int64_t cells = IsListDataType(m_dataType) ? 1 : m_keyword.ValueLength();
    if (m_keyword.ValuePosition() < 1 || cells < 1 || offset < GeometrySlots ||
        offset + m_keyword.ValuePosition() - 1 + cells > L_ || m_base <= 0)
        return Refuse("The keyword has no storage in this component.");
    m_valueCell = m_base + offset + m_keyword.ValuePosition() - 1;
    // The set is the keyword's place among the command's sets: with 10 keywords to a set, a
    // keyword 22 past the first lies in set 3. The max keeps a keyword count of 0 from dividing by
    // zero.
    m_set = static_cast<int>((m_request.keyword - m_model.FirstKeyword(m_command)) /
                             std::max(m_command.KeywordCount(), 1)) +
            1;

    // A value stored over an expression, or a default that reaches the
    // components taking it, changes which cells hold expressions.
    if (m_request.kind == KindUserDefault) {
        m_evaluator.StructureChanged();
    } else if (!IsExpressionKind(m_request.kind)) {
        for (std::int64_t i = 0; i < cells; ++i)
            if (IsExpressionKind(CellBits(m_valueCell + i) % StatusModulus)) {
                m_evaluator.StructureChanged();
                break;
            }
    }
    std::int32_t status = 0;
    // Expressions leave here: StoreExpression records, follows and rolls back on its own.
    if (IsExpressionKind(m_request.kind))
        return StoreExpression();
    // Kinds 0 and 5 are stored as entered values; the three copy kinds keep the status they carry.
    if (m_request.kind == KindUserDefault)
        status = StoreUserDefault();
    else if (m_request.kind == 0 || m_request.kind == 5)
        status = StoreValue(StatusEntered);
    else if (m_request.kind == StatusCommandDefault || m_request.kind == StatusLibrary ||
             m_request.kind == StatusLinked)
        status = StoreValue(m_request.kind); // copied with the status it had
    else
        return Refuse("Unknown kind of value.");
    // A status of 0 means the store was refused, so nothing is recorded or followed.
    if (status > 0) {
        Record(m_request.keyword, m_request.reference, status);
        // A user default reaches the components itself in StoreUserDefault, so it is not passed to
        // followers.
        if (m_request.kind != KindUserDefault)
            PassToFollowers();
        // What reads the value follows it; a single value may also have
        // been given by a default expression again.
        std::uint64_t node =
            NodeKey(NodeReference(m_model, m_request.command, m_request.reference), m_request.keyword);
        // A user default may change every component of the set that takes it, so each of them is a
        // changed node.
        if (m_request.kind == KindUserDefault) {
            std::vector<std::uint64_t> nodes;
            ForEachComponent([&](std::int64_t, std::int32_t r) {
                nodes.push_back(NodeKey(NodeReference(m_model, m_request.command, r), m_request.keyword));
            });
            Follow(nodes, nodes);
        } else {
            Follow({node}, {node});
        }
    }
    return status;
}

template <typename Visit> void Store::ForEachComponent(Visit&& visit)
{
    // Walks the governing command's instances and skips components whose type puts them in another
    // keyword set, since their cells hold other keywords.
    CommandRecord governing = m_model.Command(m_model.Governing(m_request.command));
    if (governing.SymbolType() > 0) {
        std::int32_t first = governing.FirstReference();
        for (std::int32_t r = first; r < first + governing.InstanceCount(); ++r)
            if (m_model.IsComponentOf(m_request.command, r))
                if (ReferenceRecord record = m_model.Reference(r);
                    KeywordSetOf(record.StorageBase()) == m_set)
                    visit(std::int64_t{record.StorageBase()}, r);
    } else if (KeywordSetOf(m_base) == m_set) {
        visit(m_base, m_request.reference);
    }
}

// An expression: kept under a fresh handle, which block 1 of the value holds
// (a default expression: the default storage and every component taking
// the default), and evaluated with what depends on it. Refused, with
// nothing changed, when its text is malformed or its evaluation fails.
std::int32_t Store::StoreExpression()
{
    // Only single numbers take an expression; lists and other data types are refused before
    // anything is written.
    if (!IsNumberDataType(m_dataType) || IsListDataType(m_dataType))
        return Refuse("Only a number may be given by an expression.");
    int e = std::max(m_request.element, 0);
    if (e >= m_keyword.ValueLength())
        return Refuse("No such element.");
    std::string_view text;
    if (!m_request.value)
        return Refuse("No expression.");
    // A text that is too long is reported at the limit's position with reference 0, which marks an
    // error inside an expression text.
    if (!ParseText(text, expr::MaxTextLength)) {
        m_evaluator.AddError(static_cast<std::int32_t>(expr::MaxTextLength),
                             static_cast<std::int32_t>(expr::MaxTextLength), 0,
                             "The expression is longer than 4095 characters.");
        return 0;
    }
    expr::Program program;
    if (auto fault = expr::Parse(text, program)) {
        // Parse faults keep their character positions in the error record.
        m_evaluator.AddError(fault->first, fault->last, 0, fault->message);
        return 0;
    }
    // The log mark and the modification count are taken before any write, so a failed evaluation
    // can undo both.
    std::size_t mark = m_evaluator.EditMark();
    std::int32_t modifications = LoadInt32(m_evaluator.m_mods.data() + modlist::Count);
    std::int32_t status = m_request.kind;
    // The expression a value or default holds, stored there again, keeps
    // its handle: the model stays as it was.
    auto handleFor = [&](std::int64_t holder, std::int32_t heldStatus) {
        // Reuse needs the same status, text and site. The holder then keeps its handle and its
        // words are written with the bits they already hold, so the fingerprint is unchanged.
        // Otherwise a fresh handle takes the parsed program, which is moved, so handleFor runs
        // only once per store.
        if (heldStatus == status)
            if (const Expression* held = m_evaluator.FindExpression(CellBits(holder + L_));
                held && held->text == text && held->status == status && held->command == m_request.command &&
                held->keyword == m_request.keyword && held->element == e &&
                held->reference == m_request.reference)
                return CellBits(holder + L_);
        return m_evaluator.AddExpression({std::string(text), std::move(program), status, m_request.command,
                                          m_request.keyword, e, m_request.reference});
    };
    std::int32_t handle = 0;
    std::vector<std::uint64_t> nodes;
    // The value's place past FirstValueOffset, which is the same in the default storage as in a
    // component.
    std::int64_t position = m_valueCell - m_base - m_command.FirstValueOffset() + e;
    if (status == StatusLibraryExpression || status == StatusEnteredExpression ||
        status == StatusLinkedExpression) {
        // A component's own expression: its status goes in the status cell and its handle in block
        // 1.
        std::int64_t cell = m_valueCell + e;
        handle = handleFor(cell, CellBits(cell) % StatusModulus);
        WriteCell(cell, WithStatus(CellBits(cell), status));
        WriteCell(cell + L_, handle);
        nodes.push_back(
            NodeKey(NodeReference(m_model, m_request.command, m_request.reference), m_request.keyword));
        m_evaluator.SiteStored(handle);
    } else {
        // A default expression changes the default storage and the components that take it, not
        // only this component.
        m_evaluator.StructureChanged();
        // The user's default (8) or the command's (2).
        std::int64_t setCell = DefaultSetCell(m_set);
        // A user default expression goes into the set's third block, a command default expression
        // into its first.
        std::int64_t statusCell =
            status == StatusUserDefaultExpression ? setCell + 2 * L_ + position : setCell + position;
        if (!m_model.Cell(statusCell) || !m_model.Cell(statusCell + L_))
            return Refuse("The command has no default storage.");
        // Default statuses are read from the low 16 bits of the default cells, not modulo
        // StatusModulus as in a component's cells.
        std::int32_t userStatus = CellBits(setCell + 2 * L_ + position) & 0xFFFF;
        bool userDefault = userStatus == StatusUserDefault || userStatus == StatusUserDefaultExpression;
        handle = handleFor(statusCell, CellBits(statusCell) & 0xFFFF);
        WriteCell(statusCell, (CellBits(statusCell) & ~0xFFFF) | status);
        WriteCell(statusCell + L_, handle);
        // A command default expression reaches no component while a user
        // default stands before it.
        if (status == StatusUserDefaultExpression || !userDefault)
            ForEachComponent([&](std::int64_t base, std::int32_t r) {
                // Only components whose cell still takes a default get the new handle; entered,
                // library and linked values stay.
                std::int64_t cell = base + m_command.FirstValueOffset() + position;
                std::int32_t current = CellBits(cell) % StatusModulus;
                if (current != StatusCommandDefault && current != StatusCommandDefaultExpression &&
                    current != StatusUserDefault && current != StatusUserDefaultExpression)
                    return;
                WriteCell(cell, WithStatus(CellBits(cell), status));
                WriteCell(cell + L_, handle);
                nodes.push_back(NodeKey(NodeReference(m_model, m_request.command, r), m_request.keyword));
            });
    }
    Record(m_request.keyword, m_request.reference, status);
    // An expression is evaluated at once even where evaluation is put off:
    // whether it is kept depends on it.
    if (m_evaluator.Reevaluate(m_model, nodes, nodes, handle) > 0) {
        // On faults, every word written since the mark is rolled back, handles included, and so is
        // the modification count; the error records stay to say why.
        m_evaluator.RollBackTo(m_model, mark);
        StoreInt32(m_evaluator.m_mods.data() + modlist::Count, modifications);
        return 0;
    }
    // A default has already reached every component that takes it, followers included, so only a
    // component's own expression is passed on.
    if (status == StatusLibraryExpression || status == StatusEnteredExpression ||
        status == StatusLinkedExpression)
        PassToFollowers();
    return status;
}

// A component that follows this one (LIKE) takes what was stored, as a file
// read gives it: a value the leader holds of its own (3 to 6, 9, 10) as a
// linked value (9, an expression 10), a default as its own default again.
// Only values the follower has not set itself follow: its entered and
// library values stay, and its TYPE is its own. The followers' own
// followers follow in turn. What a follower's store reports does not
// replace the leader's errors.
void Store::PassToFollowers()
{
    CommandRecord governing = m_model.Command(m_model.Governing(m_request.command));
    // Only components have followers, and only a real keyword is passed on.
    if (governing.SymbolType() <= 0 || m_request.keyword <= 0)
        return;
    std::int64_t place = m_request.keyword - m_model.FirstKeyword(m_command);
    // With a type indicator, the first keyword of each set is the type, which a follower keeps as
    // its own: with 10 keywords to a set, places 0, 10 and 20 are skipped.
    if (m_command.TypeIndicator() != 0 && place % std::max(m_command.KeywordCount(), 1) == 0)
        return;
    // The references being passed on right now, innermost last. A leader already on this stack is
    // not passed to again, so a loop of links ends.
    auto& passing = m_evaluator.m_passingOn;
    if (std::find(passing.begin(), passing.end(), m_request.reference) != passing.end())
        return;
    // A copy: a store may change the model's shape (a new symbol) and with
    // it the kept followers.
    std::vector<std::int32_t> followers = m_evaluator.Followers(m_model, m_request.reference);
    if (followers.empty())
        return;
    passing.push_back(m_request.reference);
    // The count is set back afterwards, so the followers' records are overwritten by the next
    // error instead of being reported as the leader's.
    std::int32_t errors = m_evaluator.m_errorCount;
    for (std::int32_t r : followers) {
        ReferenceRecord record = m_model.Reference(r);
        // Each follower is checked again, because an earlier follower's store may have changed the
        // model since the list was made.
        if (r != m_request.reference && record && record.Linkage() == m_request.reference &&
            std::find(passing.begin(), passing.end(), r) == passing.end() &&
            m_model.IsComponentOf(m_request.command, r) && KeywordSetOf(record.StorageBase()) == m_set)
            PassTo(r);
    }
    m_evaluator.m_errorCount = errors;
    passing.pop_back();
}

const std::vector<std::int32_t>& Evaluator::Followers(const ModelView& model, std::int32_t leader)
{
    Shape shape = ShapeOf(model);
    // The leader-to-followers map is rebuilt whenever the model's shape differs from the one it
    // was built for. The vector returned lives in that map, so a later call may invalidate it.
    if (!m_followers || shape != m_followersShape) {
        m_followers = std::make_unique<std::unordered_map<std::int32_t, std::vector<std::int32_t>>>();
        m_followersShape = shape;
        for (std::int32_t c = 1; c <= model.CommandCount(); ++c) {
            CommandRecord command = model.Command(c);
            if (model.Governing(c) != c || command.SymbolType() <= 0)
                continue;
            std::int32_t first = command.FirstReference();
            for (std::int32_t r = first; r < first + command.InstanceCount(); ++r)
                if (ReferenceRecord record = model.Reference(r); record && record.Linkage() > 0)
                    (*m_followers)[record.Linkage()].push_back(r);
        }
    }
    // Static, so the reference returned for a leader without followers stays valid.
    static const std::vector<std::int32_t> none;
    auto found = m_followers->find(leader);
    return found == m_followers->end() ? none : found->second;
}

void Store::PassTo(std::int32_t follower)
{
    // The distance from the leader's storage to the follower's, so `cell + at` is the follower's
    // copy of the leader's cell.
    std::int64_t at = m_model.Reference(follower).StorageBase() - m_base; // from the leader's cells
    auto own = [&](std::int64_t cell) {
        // True for values the follower set itself, which are never overwritten.
        std::int32_t status = CellBits(cell + at) % StatusModulus;
        return status >= StatusLibrary && status <= StatusEnteredExpression;
    };
    auto linked = [&](std::int64_t cell) {
        std::int32_t status = CellBits(cell + at) % StatusModulus;
        return status == StatusLinked || status == StatusLinkedExpression;
    };
    auto leaderHolds = [&](std::int64_t cell) {
        // The values the leader passes on are its own and its linked ones, not defaults.
        std::int32_t status = CellBits(cell) % StatusModulus;
        return status >= StatusLibrary && status <= StatusLinkedExpression && status != StatusUserDefault &&
               status != StatusUserDefaultExpression;
    };
    if (IsListDataType(m_dataType)) {
        if (own(m_valueCell))
            return;
        std::int32_t anchor = CellBits(m_valueCell + L_);
        // The block-1 anchor points at the list's capacity word; the defined count lies one cell
        // before it and the elements come after it.
        bool noList = m_model.IsReserved(anchor) || anchor <= 0 || !m_model.Cell(anchor - 1);
        // When the leader has nothing to pass, a follower holding a linked value is put back to
        // its default by storing the required marker as a number.
        if (!leaderHolds(m_valueCell) || noList) {
            if (linked(m_valueCell))
                StoreInFollower(follower, 0, 0, &RequiredBits);
            return;
        }
        std::int32_t defined = std::max(CellBits(anchor - 1), 0);
        // The leader's defined elements are stored one by one as linked values, and the first
        // refusal stops the copy.
        for (std::int32_t i = 0; i < defined; ++i) {
            std::int32_t bits = CellBits(std::int64_t{anchor} + 1 + i);
            if (StoreInFollower(follower, i, StatusLinked, &bits) == 0)
                return;
        }
        // A longer list of the follower's is cut to the leader's length.
        std::int32_t copy = CellBits(m_valueCell + L_ + at);
        // Only a follower list longer than the leader's is touched: its defined count is set to
        // the leader's.
        if (defined > 0 && copy > 0 && CellBits(copy - 1) > defined)
            WriteCell(copy - 1, defined);
        return;
    }
    // Texts stay: no command whose components may follow one another has
    // one.
    if (IsTextDataType(m_dataType))
        return;
    // The element stored, or every element for -1.
    int length = std::max(m_keyword.ValueLength(), 1);
    int first = m_request.element >= 0 ? m_request.element : 0;
    // Element 2 of a 3-element value passes element 2 only; -1 passes elements 0 to 2.
    int last = m_request.element >= 0 ? std::min(m_request.element, length - 1) : length - 1;
    for (int e = first; e <= last; ++e) {
        std::int64_t cell = m_valueCell + e;
        if (own(cell))
            continue;
        if (!leaderHolds(cell)) {
            if (linked(cell))
                StoreInFollower(follower, e, 0, &RequiredBits);
            continue;
        }
        // An expression is passed as its text, so the follower gets a handle and an evaluation of
        // its own.
        if (IsExpressionKind(CellBits(cell) % StatusModulus)) {
            if (const Expression* expression = m_evaluator.FindExpression(CellBits(cell + L_)))
                StoreInFollower(follower, e, StatusLinkedExpression, expression->text.data(),
                                static_cast<std::int32_t>(expression->text.size()));
        } else {
            std::int32_t bits = CellBits(cell + L_);
            StoreInFollower(follower, e, StatusLinked, &bits);
        }
    }
}

std::int32_t Store::StoreInFollower(std::int32_t follower, std::int32_t element, std::int32_t kind,
                                    const void* value, std::int32_t length)
{
    // A copy of the leader's request, with the follower's reference and the value to pass. The
    // float and evaluator flags are cleared so the value is read by its kind. The follower's Run
    // may pass on to its own followers in turn.
    StoreRequest request = m_request;
    request.reference = follower;
    request.element = element;
    request.kind = kind;
    request.value = value;
    request.length = length;
    request.valueIsFloat = false;
    request.evaluatorFlag = false;
    return Store(m_evaluator, request).Run();
}

// The text handed with the request, at most `limit` characters.
bool Store::ParseText(std::string_view& text, std::size_t limit)
{
    const char* chars = static_cast<const char*>(m_request.value);
    if (!chars)
        return false;
    // A given length is taken as it stands. Without one, at most limit + 1 bytes are scanned, so a
    // text one longer than the limit is caught without reading further: a limit of 63 reads at
    // most 64 bytes.
    std::size_t n =
        m_request.length > 0 ? static_cast<std::size_t>(m_request.length) : strnlen(chars, limit + 1);
    if (n > limit)
        return false;
    text = std::string_view(chars, n);
    return true;
}

// How the request hands its value: a float32 (value kind 0, or the caller's
// float flag), the value's own 32-bit cell (a copy with the status it had,
// or a symbol index), or a text to parse. A text without its length is
// NUL-terminated; no more of it is ever read.
Store::ValueForm Store::FormOfValue(std::int32_t dataType) const
{
    // The float flag takes precedence over every kind, the copy kinds included.
    if (m_request.kind == 0 || m_request.valueIsFloat)
        return ValueForm::Float;
    if (m_request.kind == StatusCommandDefault || m_request.kind == StatusLibrary ||
        m_request.kind == StatusLinked)
        return ValueForm::Cell;
    // A given length always means text; a symbol keyword without one takes the symbol's index from
    // the cell.
    if (m_request.length > 0)
        return ValueForm::Text;
    return IsSymbolDataType(dataType) ? ValueForm::Cell : ValueForm::Text;
}

// The 32-bit cell of a number, integer or symbol value; false (with an error
// record) when it cannot be stored.
bool Store::ParseCell(std::int32_t dataType, std::int32_t& bits)
{
    bool number = IsNumberDataType(dataType);
    bool symbol = IsSymbolDataType(dataType);
    switch (FormOfValue(dataType)) {
    case ValueForm::Float: {
        float value = LoadFloat(static_cast<const std::byte*>(m_request.value));
        bits = std::bit_cast<std::int32_t>(value);
        // A reserved value is stored as it stands for every data type, before any other test.
        if (m_model.IsReserved(bits))
            return true;
        if (!std::isfinite(value)) {
            Refuse("Not a number.");
            return false;
        }
        if (number)
            return true;
        if (symbol) {
            Refuse("A symbol value cannot be given as a number.");
            return false;
        }
        // A whole-number keyword takes a float only when it has no fraction and lies within 2e9,
        // inside the int32 range.
        if (value != std::trunc(value) || std::fabs(value) > 2e9f) {
            Refuse("The value must be a whole number.");
            return false;
        }
        bits = static_cast<std::int32_t>(value);
        return true;
    }
    case ValueForm::Cell:
        bits = LoadInt32(static_cast<const std::byte*>(m_request.value));
        // A number handed as its cell is refused when its bits are no finite float, unless they
        // are a reserved value.
        if (number && !m_model.IsReserved(bits) && !std::isfinite(std::bit_cast<float>(bits))) {
            Refuse("Not a number.");
            return false;
        }
        break;
    case ValueForm::Text:
        if (!ParseTextCell(number, symbol, bits))
            return false;
        break;
    }
    if (symbol && !m_model.IsReserved(bits)) {
        // A keyword whose symbols are report subjects takes any subject: a
        // fixed one or the name of a component of a subject type.
        SymbolRecord record = m_model.Symbol(bits);
        // A subject keyword takes a symbol of another type when both types appear in the
        // hourly-report subject table.
        bool subject = record && m_model.IsReportSubjectType(m_keyword.SymbolType()) &&
                       m_model.IsReportSubjectType(record.Type());
        if (!record || (record.Type() != m_keyword.SymbolType() && !subject)) {
            Refuse("The symbol may not be given here.");
            return false;
        }
    }
    return true;
}

// A number, a whole number or a symbol's name given as text. Numbers may
// carry the thousands commas the screens show them with.
bool Store::ParseTextCell(bool number, bool symbol, std::int32_t& bits)
{
    std::string_view text;
    if (!ParseText(text, MaxValueText)) {
        Refuse("The value is too long.");
        return false;
    }
    std::string copy(TrimmedText(text));
    // Commas are dropped from numbers and whole numbers; symbol names keep theirs.
    if (number || !symbol)
        std::erase(copy, ',');
    char* end = nullptr;
    if (number) {
        float value = std::strtof(copy.c_str(), &end);
        if (copy.empty() || *end != '\0' || !std::isfinite(value)) {
            Refuse("Not a number.");
            return false;
        }
        bits = std::bit_cast<std::int32_t>(value);
        return true;
    }
    if (symbol) {
        bits = 0;
        // A name longer than the symbol field cannot match, so no symbol is scanned. Otherwise the
        // first symbol of the keyword's type whose trimmed name equals the text is taken.
        for (std::int32_t s = 1; s <= m_model.SymbolCount() && copy.size() <= symbol::NameWidth; ++s) {
            SymbolRecord record = m_model.Symbol(s);
            if (record && record.Type() == m_keyword.SymbolType() && TrimmedText(record.Name()) == copy) {
                bits = s;
                return true;
            }
        }
        Refuse("No symbol of that name may be given here.");
        return false;
    }
    long value = std::strtol(copy.c_str(), &end, 10);
    // The whole trimmed text must be the number: "12x" and an empty text are both refused.
    if (copy.empty() || *end != '\0' || value < INT32_MIN || value > INT32_MAX) {
        Refuse("Not a whole number.");
        return false;
    }
    bits = static_cast<std::int32_t>(value);
    return true;
}

bool Store::CheckRange(std::int32_t bits, int element)
{
    if (!IsNumberDataType(m_dataType) || m_model.IsReserved(bits))
        return true;
    float minimum = m_keyword.Minimum();
    float maximum = m_keyword.Maximum();
    // Limits that both round up to 0 mean there is no range: a minimum of -0.5 and a maximum of 0
    // let every value through.
    if (std::ceil(minimum) == 0.0f && std::ceil(maximum) == 0.0f)
        return true;
    float value = std::bit_cast<float>(bits);
    // A value out of range only adds an error record; the result tells the caller.
    if (value < minimum)
        m_evaluator.AddError(m_request.keyword, element + 1, m_request.reference,
                             Format("The value %g is below the minimum of %g.", value, minimum));
    else if (value > maximum)
        m_evaluator.AddError(m_request.keyword, element + 1, m_request.reference,
                             Format("The value %g is above the maximum of %g.", value, maximum));
    else
        return true;
    return false;
}

std::int32_t Store::StoreValue(std::int32_t status)
{
    if (IsListDataType(m_dataType))
        return StoreListElement(status);
    int length = m_keyword.ValueLength();
    if (IsTextDataType(m_dataType)) {
        // A whole text, or one element of a text array.
        int elementCells = m_keyword.TextElementCells();
        int first = 0;
        int cells = length;
        // An element of a text array: 8 cells of 2 make 4 elements, and element 3 covers cells 6
        // and 7.
        if (m_request.element >= 0 && elementCells > 0 && length > elementCells) {
            if (m_request.element >= length / elementCells)
                return Refuse("No such element.");
            first = m_request.element * elementCells;
            cells = elementCells;
        }
        if (m_request.kind == 0) {
            // As a number, a text takes only the required marker, which puts its default back.
            if (m_request.value && LoadInt32(static_cast<const std::byte*>(m_request.value)) == RequiredBits)
                return ResetToDefault(first, cells);
            return Refuse("A text cannot be given as a number.");
        }
        std::string_view text;
        // Four characters to a cell.
        if (!ParseText(text, std::size_t(cells) * 4))
            return Refuse(Format("The text is longer than %g characters.", cells * 4.0));
        if (std::any_of(text.begin(), text.end(),
                        [](char ch) { return ch == '*' || static_cast<unsigned char>(ch) < 0x20; }))
            return Refuse("A text may not hold '*' or control characters.");
        for (int i = 0; i < cells; ++i) {
            std::byte word[4];
            // Cell i takes characters 4i to 4i + 3. `from` is clamped, so cells past the text's
            // end get what StoreText makes of an empty text.
            std::size_t from = std::min<std::size_t>(text.size(), std::size_t(i) * 4);
            StoreText(word, 4, text.substr(from));
            std::int64_t cell = m_valueCell + first + i;
            WriteCell(cell, WithStatus(CellBits(cell), status));
            WriteCell(cell + L_, LoadInt32(word));
            // The value goes into block 1 and block 2 alike.
            WriteCell(cell + 2 * L_, LoadInt32(word));
        }
        return status;
    }

    int e = std::max(m_request.element, 0);
    if (e >= length)
        return Refuse("No such element.");
    std::int64_t cell = m_valueCell + e;
    // Kind 0 without a value makes the element undefined, yet it still reports as entered.
    if (m_request.kind == 0 && !m_request.value) {
        // Undefined: no status, the cells cleared.
        WriteCell(cell, WithStatus(CellBits(cell), StatusNone));
        WriteCell(cell + L_, 0);
        WriteCell(cell + 2 * L_, 0);
        return StatusEntered;
    }
    if (!m_request.value)
        return Refuse("No value.");
    std::int32_t bits = 0;
    if (!ParseCell(m_dataType, bits))
        return 0;
    // The required marker given as a number puts the default back: on every element for -1,
    // otherwise on that element only.
    if (bits == RequiredBits && m_request.kind == 0)
        return ResetToDefault(m_request.element < 0 ? 0 : e, m_request.element < 0 ? length : 1);
    WriteCell(cell, WithStatus(CellBits(cell), status));
    WriteCell(cell + L_, bits);
    WriteCell(cell + 2 * L_, bits);
    // A value out of range stays stored; its error record is all that reports it.
    CheckRange(bits, e);
    return status;
}

// Moves the list whose block-1 cell is `h` to fresh list space with room for
// `needed` elements; a list not there yet starts empty.
bool Store::RelocateList(std::int64_t h, std::int32_t needed)
{
    std::byte* space = m_model.ListSpace();
    if (!space)
        return false;
    std::int32_t anchor = CellBits(h);
    // An anchor that is reserved, not positive or does not resolve means no list yet, so nothing
    // is copied.
    bool fresh =
        m_model.IsReserved(anchor) || anchor <= 0 || !m_model.Cell(anchor - 1) || !m_model.Cell(anchor);
    std::int32_t defined = fresh ? 0 : std::max(CellBits(anchor - 1), 0);
    std::int32_t capacity = fresh ? 0 : std::max(CellBits(anchor), 0);
    defined = std::min(defined, capacity);
    // Room for `needed` elements and at least 5 more than before: a full list of 5 asked to take a
    // sixth gets capacity 10, which is 12 cells with its count and capacity words.
    std::int32_t newCapacity = std::max({needed, capacity + FreshListCapacity, FreshListCapacity});
    std::int64_t next = LoadInt32(space + listspace::NextFree);
    std::int64_t end = LoadInt32(space + listspace::Capacity);
    // The new space must end before the list space's capacity, and its last cell must resolve;
    // otherwise nothing is written.
    if (next <= 0 || next + newCapacity + 2 >= end || !m_model.Cell(next + newCapacity + 1))
        return false;
    // The next-free word moves through Write, so a rollback gives the space back; the old space is
    // left where it was.
    Write(space + listspace::NextFree, static_cast<std::int32_t>(next + newCapacity + 2));
    WriteCell(next, defined);
    WriteCell(next + 1, newCapacity);
    for (std::int32_t i = 0; i < newCapacity; ++i)
        WriteCell(next + 2 + i, i < defined ? CellBits(std::int64_t{anchor} + 1 + i) : 0);
    // Blocks 1 and 2 both point at the new capacity word.
    WriteCell(h, static_cast<std::int32_t>(next + 1));
    WriteCell(h + L_, static_cast<std::int32_t>(next + 1));
    return true;
}

std::int32_t Store::StoreListElement(std::int32_t status)
{
    if (m_dataType == 14)
        return Refuse("A list of texts cannot be stored.");
    int e = std::max(m_request.element, 0);
    // A list holds at most the keyword's element count.
    if (e >= (m_keyword.ValueLength() > 0 ? m_keyword.ValueLength() : MaxListElements))
        return Refuse("No such element.");
    // Kind 0 without a value, or with the required marker, puts the whole list back to its
    // default.
    if (m_request.kind == 0 &&
        (!m_request.value || LoadInt32(static_cast<const std::byte*>(m_request.value)) == RequiredBits))
        return ResetToDefault(0, 1);
    if (!m_request.value)
        return Refuse("No value.");
    std::int32_t bits = 0;
    if (!ParseCell(m_dataType, bits))
        return 0;
    std::int64_t h = m_valueCell + L_;
    std::int32_t anchor = CellBits(h);
    bool noList =
        m_model.IsReserved(anchor) || anchor <= 0 || !m_model.Cell(anchor - 1) || !m_model.Cell(anchor);
    // The defined count is clamped to between 0 and the capacity before it bounds the gap checked
    // below.
    std::int32_t defined =
        noList ? 0 : std::clamp(CellBits(anchor - 1), std::int32_t{0}, std::max(CellBits(anchor), 0));
    // When there is no list yet, or the element lies beyond its capacity, the list moves to fresh
    // space with room for at least e + 1 elements.
    if (noList || e >= CellBits(anchor)) {
        if (!RelocateList(h, e + 1))
            return Refuse("The list space is full.");
        anchor = CellBits(h);
    }
    if (!m_model.Cell(std::int64_t{anchor} + 1 + e))
        return Refuse("The list space is full.");
    WriteCell(std::int64_t{anchor} + 1 + e, bits);
    // Storing inside the list leaves its length alone; storing past its end makes the list end at
    // that element.
    if (CellBits(anchor - 1) < e + 1)
        WriteCell(anchor - 1, e + 1);
    WriteCell(m_valueCell, WithStatus(CellBits(m_valueCell), status));
    // Elements between the last defined one and this one now count as
    // defined with what their cells hold (0 in fresh list space): where that
    // lies outside the keyword's range the store is refused with the range
    // message for the first of them, so the edit is reset rather than kept
    // with values nobody typed.
    for (int gap = defined; gap < e; ++gap)
        if (!CheckRange(CellBits(std::int64_t{anchor} + 1 + gap), gap))
            break;
    CheckRange(bits, e);
    return status;
}

int Store::KeywordSetOf(std::int64_t base) const
{
    // Only a type indicator below -1 splits the keywords into sets; otherwise every component uses
    // set 1.
    if (m_command.TypeIndicator() >= -1)
        return 1;
    KeywordRecord type = m_model.Keyword(m_model.FirstKeyword(m_command));
    if (!type)
        return 1;
    std::int64_t cell = base + m_command.FirstValueOffset() + type.ValuePosition() - 1;
    std::int32_t status = CellBits(cell) % StatusModulus;
    // A type cell that holds no value gives set 1.
    if (status < StatusCommandDefault || status > StatusLinkedExpression)
        return 1;
    // The set is the Value of the symbol the type keyword holds in block 2. No symbol, or a value
    // outside 1 to KeywordSets, gives set 1.
    SymbolRecord symbol = m_model.Symbol(CellBits(cell + 2 * L_));
    std::int32_t value = symbol ? symbol.Value() : 0;
    return value >= 1 && value <= m_command.KeywordSets() ? value : 1;
}

// Puts the keyword's default back: the user default when one is set, else
// the command's own.
std::int32_t Store::ResetToDefault(int firstElement, int elements)
{
    m_evaluator.StructureChanged(); // a default expression may stand there again
    std::int64_t setCell = DefaultSetCell(m_set);
    bool list = IsListDataType(m_dataType);
    std::int32_t result = StatusCommandDefault;
    for (int i = firstElement; i < firstElement + elements; ++i) {
        std::int64_t position = m_valueCell - m_base - m_command.FirstValueOffset() + i;
        std::int64_t from = setCell + 2 * L_;
        // Each element takes the user default where one is set, and the command's default
        // otherwise.
        std::int32_t status = CellBits(from + position) & 0xFFFF;
        if (status != StatusUserDefault && status != StatusUserDefaultExpression) {
            from = setCell;
            status = CellBits(from + position) & 0xFFFF;
        }
        std::int32_t value = CellBits(from + L_ + position);
        // A list's value cell is its anchor, which a default cannot supply, so it becomes the
        // no-default marker unless it is a reserved value.
        if (list && !m_model.IsReserved(value))
            value = NoDefaultBits;
        bool expression = status == StatusCommandDefaultExpression || status == StatusUserDefaultExpression;
        std::int64_t cell = m_valueCell + i;
        WriteCell(cell, WithStatus(CellBits(cell), status));
        WriteCell(cell + L_, value);
        // For a default expression, block 2 holds the no-default marker until an evaluation gives
        // the value.
        WriteCell(cell + 2 * L_, expression ? NoDefaultBits : value);
        // The status returned is the first element's, unless that element has none.
        if (i == firstElement && status != StatusNone)
            result = status;
    }
    return result;
}

std::int32_t Store::StoreUserDefault()
{
    if (IsListDataType(m_dataType) || IsTextDataType(m_dataType))
        return Refuse("This keyword takes no user default.");
    int e = std::max(m_request.element, 0);
    if (e >= m_keyword.ValueLength() || !m_request.value)
        return Refuse("No such element.");
    std::int64_t position = m_valueCell - m_base - m_command.FirstValueOffset() + e;
    std::int64_t setCell = DefaultSetCell(m_set);
    std::int64_t statusCell = setCell + 2 * L_ + position;
    if (!m_model.Cell(statusCell) || !m_model.Cell(statusCell + L_))
        return Refuse("The command has no default storage.");
    // Only the evaluator flag together with the required marker removes the user default;
    // otherwise the value is parsed and stored as the default.
    bool remove =
        m_request.evaluatorFlag && LoadInt32(static_cast<const std::byte*>(m_request.value)) == RequiredBits;
    std::int32_t bits = 0;
    std::int32_t status = StatusUserDefault;
    if (remove) {
        WriteCell(statusCell, CellBits(statusCell) & ~0xFFFF);
        WriteCell(statusCell + L_, 0);
        // With the user default gone, components take the command default's status and value
        // again.
        status = CellBits(setCell + position) & 0xFFFF;
        bits = CellBits(setCell + L_ + position);
    } else {
        if (!ParseCell(m_dataType, bits))
            return 0;
        WriteCell(statusCell, (CellBits(statusCell) & ~0xFFFF) | StatusUserDefault);
        WriteCell(statusCell + L_, bits);
        CheckRange(bits, e);
    }
    // Components that take their value from a default take the new one.
    bool expression = status == StatusCommandDefaultExpression || status == StatusUserDefaultExpression;
    CommandRecord governing = m_model.Command(m_model.Governing(m_request.command));
    auto update = [&](std::int64_t base) {
        if (KeywordSetOf(base) != m_set)
            return;
        std::int64_t cell = base + m_command.FirstValueOffset() + position;
        std::int32_t current = CellBits(cell) % StatusModulus;
        if (current != StatusCommandDefault && current != StatusCommandDefaultExpression &&
            current != StatusUserDefault && current != StatusUserDefaultExpression)
            return;
        WriteCell(cell, WithStatus(CellBits(cell), status));
        WriteCell(cell + L_, bits);
        WriteCell(cell + 2 * L_, expression ? NoDefaultBits : bits);
    };
    // Every resolving reference of the governing command is offered the update, which itself skips
    // other sets and cells not taking a default.
    if (governing.SymbolType() > 0) {
        std::int32_t first = governing.FirstReference();
        for (std::int32_t r = first; r < first + governing.InstanceCount(); ++r)
            if (ReferenceRecord record = m_model.Reference(r))
                update(record.StorageBase());
    } else {
        update(m_base);
    }
    // A removal reports the command default's status, at least StatusCommandDefault.
    return remove ? std::max<std::int32_t>(status, StatusCommandDefault) : StatusUserDefault;
}

// Keyword 0: the component's U-name.
std::int32_t Store::Rename()
{
    std::string_view text;
    // Kind 0 hands a number, which cannot be a name.
    if (m_request.kind == 0 || !ParseText(text, symbol::NameWidth))
        return Refuse("A name has 1 to 32 characters.");
    text = TrimmedText(text);
    if (text.empty() || !IsWritableText(text))
        return Refuse(NameRefusal);
    std::int32_t own = m_model.Reference(m_request.reference).Symbol();
    SymbolRecord record = m_model.Symbol(own);
    if (!record)
        return Refuse("The component has no name.");
    std::byte field[symbol::NameWidth];
    // The name is compared and written as the padded field, so trailing blanks do not tell names
    // apart.
    StoreText(field, symbol::NameWidth, text);
    std::string_view name(reinterpret_cast<const char*>(field), symbol::NameWidth);
    for (std::int32_t s = 1; s <= m_model.SymbolCount(); ++s) {
        SymbolRecord other = m_model.Symbol(s);
        // A retired symbol's name may be taken again.
        if (s != own && other && other.Type() != symbol::RetiredType && other.Name() == name)
            return Refuse("The name is already used.");
    }
    // Written a word at a time through Write, so a rollback restores the old name.
    for (std::size_t i = 0; i < symbol::NameWidth; i += 4)
        Write(record.data() + symbol::Name + i, LoadInt32(field + i));
    TellProcessorNamesChanged();
    m_evaluator.StructureChanged(); // names the expressions read
    Record(0, m_request.reference, StatusEntered);
    return StatusEntered;
}

// A parameter: its name (keyword 0) or its value, by its 1-based index.
std::int32_t Store::StoreParameter()
{
    std::byte* table = m_model.ParameterTable();
    if (!table)
        return Refuse("There is no parameter table.");
    std::int32_t count = LoadInt32(table + parameter::TableCount);
    std::int32_t capacity = LoadInt32(table + parameter::TableCapacity);
    std::int32_t r = m_request.reference;
    if (r < 1 || r > count || r > capacity)
        return Refuse("No such parameter.");
    if (!m_request.value)
        return Refuse("No value.");
    // The record's handle is its offset from the arena base, resolved for a whole record so that
    // it cannot reach past the arena.
    auto handle = static_cast<std::int64_t>(table - m_model.Arena().base) + parameter::FirstRecord +
                  std::int64_t{r - 1} * parameter::Size;
    std::byte* at = ResolveFarPointer(m_model.Arena(), static_cast<FarPointer>(handle), parameter::Size);
    if (!at)
        return Refuse("No such parameter.");
    ParameterRecord record(at);
    std::byte field[parameter::ValueWidth];
    std::size_t where = parameter::Value;
    std::size_t width = parameter::ValueWidth;
    // A name (keyword 0), or the value of a parameter whose ValueType is not 1, is stored as text;
    // otherwise the value is parsed as a number.
    if (m_request.keyword == 0 || record.ValueType() != 1) {
        std::string_view text;
        if (m_request.kind == 0 || !ParseText(text, parameter::NameWidth))
            return Refuse("A parameter's name or text has 1 to 32 characters.");
        if (!IsWritableText(text) || (m_request.keyword == 0 && TrimmedText(text).empty()))
            return Refuse(NameRefusal);
        StoreText(field, parameter::NameWidth, text);
        if (m_request.keyword == 0) {
            where = parameter::Name;
            m_evaluator.StructureChanged(); // names the expressions read
        }
    } else {
        std::int32_t bits = 0;
        // The keyword is emptied so that nothing of an earlier keyword reaches ParseCell.
        m_keyword = KeywordRecord{};
        if (!ParseCell(1, bits))
            return 0;
        StoreInt32(field, bits);
        width = 4;
    }
    for (std::size_t i = 0; i < width; i += 4)
        Write(at + where + i, LoadInt32(field + i));
    // A parameter has no nodes of its own; only what reads it follows.
    Record(m_request.keyword, r, StatusEntered);
    // A parameter's value, or its name, is read by expressions.
    Follow({}, {NodeKey(ParameterNode, r)});
    return StatusEntered;
}

std::int32_t Evaluator::SetData(const StoreRequest& request)
{
    // Each store reports only its own errors.
    ClearErrors();
    RememberBlock(request.block);
    if (request.reservedOptions) {
        AddError(request.keyword, request.element + 1, request.reference, "Unknown store option.");
        return 0;
    }
    // A tracked store after the list was installed starts a new list.
    if (request.tracked && m_modsInstalled) {
        StoreInt32(m_mods.data() + modlist::Count, 0);
        m_modsInstalled = false;
    }
    return Store(*this, request).Run();
}

std::int32_t Evaluator::CopyComponent(std::int32_t c, std::int32_t source, std::int32_t target)
{
    ModelView model(m_block);
    // 1 means failure and 0 success; copying a component onto itself is refused.
    if (!model || source == target || !model.IsComponentOf(c, source) || !model.IsComponentOf(c, target))
        return 1;
    StructureChanged(); // the copy holds expressions of its own
    CommandRecord command = model.Command(c);
    std::int64_t L = command.BlockLength();
    std::int64_t from = model.Reference(source).StorageBase();
    std::int64_t to = model.Reference(target).StorageBase();
    // Every block of the component from FirstValueOffset on is copied word for word through Write,
    // while the target's geometry slots keep their own values.
    for (std::int64_t t = 0; t < ComponentBlocks; ++t)
        for (std::int64_t i = command.FirstValueOffset(); i < L; ++i) {
            std::byte* a = model.Cell(from + t * L + i);
            std::byte* b = model.Cell(to + t * L + i);
            if (a && b)
                Write(model, b, LoadInt32(a));
        }
    // Only the keywords of the component's own set have storage in it: the
    // other sets lay different keywords over the same cells.
    StoreRequest request;
    request.block = m_block;
    request.command = c;
    request.reference = target;
    // The set is read from the target after the copy, so the copied type decides which keywords'
    // storage the target holds.
    std::int64_t first =
        model.FirstKeyword(command) +
        std::int64_t{Store(*this, request).ComponentKeywordSet(to) - 1} * command.KeywordCount();
    std::int64_t end = first + command.KeywordCount();
    // Lists get list space of their own, with the same elements; a list
    // that was never given space has none to copy.
    for (std::int64_t k = first; k < end; ++k) {
        KeywordRecord keyword = model.Keyword(static_cast<std::int32_t>(k));
        if (!keyword || !IsListDataType(keyword.DataType()))
            continue;
        // The target's block-1 cell, which after the copy still points at the source's list space.
        std::int64_t h = to + command.FirstValueOffset() + keyword.ValuePosition() - 1 + L;
        std::byte* anchor = model.Cell(h);
        std::int32_t list = anchor ? LoadInt32(anchor) : 0;
        std::byte* cap = list > 0 && !model.IsReserved(list) ? model.Cell(list) : nullptr;
        if (!cap || !model.Cell(std::int64_t{list} - 1))
            continue;
        request.keyword = static_cast<std::int32_t>(k);
        Store store(*this, request);
        // The source's capacity is the room asked for. A failure returns 1 and leaves the words
        // copied so far in the edit.
        if (!store.CopyList(h, LoadInt32(cap)))
            return 1;
    }
    // The new component's expressions are its own: copies under new handles.
    for (std::int64_t k = first; k < end; ++k) {
        KeywordRecord keyword = model.Keyword(static_cast<std::int32_t>(k));
        if (!keyword || !IsNumberDataType(keyword.DataType()) || IsListDataType(keyword.DataType()))
            continue;
        for (std::int32_t e = 0; e < keyword.ValueLength(); ++e) {
            std::int64_t cell = to + command.FirstValueOffset() + keyword.ValuePosition() - 1 + e;
            std::byte* status = model.Cell(cell);
            std::byte* handle = model.Cell(cell + L);
            if (!status || !handle)
                continue;
            std::int32_t s = LoadInt32(status) % StatusModulus;
            if (s != StatusLibraryExpression && s != StatusEnteredExpression && s != StatusLinkedExpression)
                continue;
            const Expression* expression = FindExpression(LoadInt32(handle));
            if (!expression)
                continue;
            Expression copy = *expression;
            copy.reference = target;
            // The copy goes under a fresh handle, written into the target through Write.
            Write(model, handle, AddExpression(std::move(copy)));
        }
    }
    return 0;
}

} // namespace expriva
