// The evaluator's storage: values stored into the processor's cells by data
// type and value kind, the modification list of the current edit, the error
// list of the last store or evaluation, and the log of every cell changed
// since the edit began, which rolls them back exactly.
#pragma once

#include "expression.h"
#include "expriva/records.h"
#include "model.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace expriva {

struct StoreRequest {
    std::int32_t command = 0;
    std::int32_t keyword = 0;
    std::int32_t element = -1;
    std::int32_t reference = 0;
    const void* value = nullptr;
    std::int32_t length = 0; // of a text; 0: a NUL-terminated text, or a 32-bit cell (below)
    std::int32_t kind = 0;
    // The value is a float32 rather than the keyword's own form (the list
    // box of a number list, the geometry code).
    bool valueIsFloat = false;
    bool evaluatorFlag = false;
    // The store goes into the modification list (every caller asks so).
    bool recordModification = true;
    // What depends on the value is evaluated at once; otherwise (edits not
    // tracked, or a store that a later one completes) at the next evaluation.
    bool evaluateNow = true;
    // The edit is tracked: a tracked store after the values were installed
    // begins the next edit's modification list. Untracked stores (values
    // consistent only together, evaluated at the end) add to the list.
    bool tracked = true;
    // Words every caller passes as 0; a store with any of them set is refused.
    bool reservedOptions = false;
    void* block = nullptr;
};

class Graph;
struct Site;

// An expression kept under its handle. Its text is kept as given.
struct Expression {
    std::string text;
    expr::Program program;
    std::int32_t status = 0;
    // Where it was stored: the value of a component (4, 6, 10), or the
    // default of a command's keyword element (2, 8), which every component
    // taking the default holds.
    std::int32_t command = 0;
    std::int32_t keyword = 0;
    std::int32_t element = 0;
    std::int32_t reference = 0;
};

// A value node of the dependency graph: a component's keyword, or a
// parameter (reference ParameterNode, keyword its index).
constexpr std::int32_t ParameterNode = -1;
constexpr std::uint64_t NodeKey(std::int32_t reference, std::int32_t keyword)
{
    return (std::uint64_t{static_cast<std::uint32_t>(reference)} << 32) | static_cast<std::uint32_t>(keyword);
}

// How an evaluation goes: whether the values it changes go into the
// modification list, whether its faults go into the error list (otherwise
// they are only counted), and whether what depends on an evaluated value is
// evaluated after it.
struct Evaluation {
    bool record = true;
    bool report = true;
    bool follow = true;
};

// The components tagged for evaluation, as NodeReference names them, each
// with whether its own expressions are evaluated too. Tags are appended as
// they come (a whole tree of components is tagged at a time) and sorted into
// one entry a component, its own flag set by any of its tags, when they are
// looked up or have doubled since.
class TaggedComponents {
public:
    struct Tag {
        std::int32_t node;
        bool own;
    };

    void Add(std::int32_t node, bool own)
    {
        m_tags.push_back({node, own});
        if (m_tags.size() >= 2 * m_merged + 1024)
            Merge();
    }
    void Clear()
    {
        m_tags.clear();
        m_merged = 0;
    }
    // The tags, one a component, in ascending order of node.
    const std::vector<Tag>& Merged()
    {
        Merge();
        return m_tags;
    }
    // The component's tag, null when it has none; the tags are merged.
    const Tag* Find(std::int32_t node) const;

private:
    void Merge();

    std::vector<Tag> m_tags;
    std::size_t m_merged = 0; // the leading tags that are merged
};

class Evaluator {
public:
    Evaluator();
    ~Evaluator();

    // The status of the stored value; 0 when refused (with an error record).
    std::int32_t SetData(const StoreRequest& request);
    std::int32_t CopyComponent(std::int32_t command, std::int32_t source, std::int32_t target);

    std::byte* Modifications() { return m_mods.data(); }
    void ResetModifications();
    bool AddModification(std::int32_t c, std::int32_t k, std::int32_t e, std::int32_t r, std::int32_t kind,
                         std::int32_t status, std::int32_t extra);
    // A project setting's change (command 0), made outside the model and
    // whole at once: its record begins the list afresh in place of an edit
    // already installed or another setting's change, and the list counts as
    // installed after it, so that the next store or setting begins afresh
    // too. Inside an edit not yet installed it is appended to that edit's.
    bool AddSettingModification(std::int32_t k, std::int32_t e, std::int32_t r, std::int32_t extra);
    // Keeps (true) or restores (false) every cell changed since the edit
    // began, and begins a new one.
    void Install(bool keep);
    // Ends the edit without touching the cells: the model's memory may go.
    void ForgetEdit();
    // Whether a word written since the edit began now holds other bits than
    // before it: a store of the value already there changes nothing.
    bool EditChangedWords() const;
    // What the words written into the model hold, as a fingerprint: each
    // word that takes other bits, by a store, an evaluation or a rollback,
    // changes it by the marks of its old and its new bits.
    std::uint64_t ContentFingerprint() const { return m_fingerprint; }

    std::int32_t ErrorCount() const { return m_errorCount; }
    std::byte* Errors() { return m_errors.data(); }
    void ClearErrors() { m_errorCount = 0; }
    void AddError(std::int32_t keyword, std::int32_t element, std::int32_t reference,
                  std::string_view message);

    void RememberBlock(void* block)
    {
        if (block)
            m_block = block;
    }
    void* Block() const { return m_block; }

    // Expressions under their handles.
    std::int32_t AddExpression(Expression expression);
    const Expression* FindExpression(std::int32_t handle) const;
    // Its text and a NUL into `out`; the text's length, 0 when unknown.
    std::int32_t ExpressionText(std::int32_t handle, char* out) const;
    void ClearExpressions();

    // Evaluates the expressions of the nodes in `own` and every expression
    // that depends, directly or not, on a node in `own` or `changed`, each
    // after what it reads. A fault in the expression of `direct` is reported
    // at its characters; the others by component. The number of faults.
    // Values changed earlier whose evaluation was put off are evaluated too.
    std::int32_t Reevaluate(const ModelView& model, const std::vector<std::uint64_t>& own,
                            const std::vector<std::uint64_t>& changed, std::int32_t direct = 0);
    // Puts the evaluation of what depends on `nodes` off to the next one.
    void Defer(const std::vector<std::uint64_t>& nodes) { m_deferred.insert(nodes.begin(), nodes.end()); }
    // Every expression of the model (node reference 0), or of one component
    // (as NodeReference names it), with what was put off when it follows
    // dependants.
    std::int32_t EvaluateAll(const ModelView& model, std::int32_t nodeReference, Evaluation how = {});
    // Tags a component (as NodeReference names it): what reads its values is
    // evaluated by EvaluateTagged, and with `own` its own expressions too.
    void Tag(std::int32_t nodeReference, bool own) { m_tagged.Add(nodeReference, own); }
    // The tagged components, what was put off, and the component `extra`
    // (0 none) with its own expressions.
    std::int32_t EvaluateTagged(const ModelView& model, std::int32_t extra);
    // The most values (parameters and keyword values) one expression may
    // read; 0 or less: no limit.
    void SetDependencyLimit(std::int32_t limit) { m_dependencyLimit = limit; }
    std::int32_t DependencyLimit() const { return m_dependencyLimit; }
    // The listings are written beside the input file the block names (its
    // directory at +144, its name at +272), under the input file's name
    // with the listing's extension: OFFICE.INP gives OFFICE.EVL and
    // OFFICE.DEP. Before an input file is named they go to the fallback
    // name in the current directory.
    static constexpr const char* ListingFileName = "EXPEVAL.LST";
    static constexpr const char* ListingExtension = ".EVL";
    static constexpr const char* DependencyFileName = "EXPDEP.LST";
    static constexpr const char* DependencyExtension = ".DEP";
    std::string ListingPath(const char* extension, const char* fallback) const;
    // The evaluation listing: a line for every value an evaluation gives,
    // appended while it is switched on, flushed after each line when asked.
    // False when the file cannot be opened; the listing is then off.
    bool SetListing(bool on, bool flushEachLine);
    // The dependency listing: every expression where it stands, with what
    // it reads; the file is replaced whole. False when it cannot be written.
    bool DumpDependencies();
    // Forgets the expressions held by a component, named by its symbol.
    std::int32_t RemoveBySymbol(const ModelView& model, std::int32_t symbol);
    // The component at reference `removed` is gone and those after it, up
    // to `last`, moved down one reference: the expressions, tags and put-off
    // values follow them.
    void ComponentRemoved(std::int32_t removed, std::int32_t last);
    // The dependency graph is kept between calls while the model's shape
    // (its components, symbols and parameters) stays and nothing here
    // changed which cells hold expressions; these say that something did.
    void StructureChanged();
    // A component's own expression (4, 6, 10) now stands at its cell: added
    // to the kept graph in place where it can be.
    void SiteStored(std::int32_t handle);
    // The components whose linkage (LIKE) names `leader`, in reference
    // order. Found in one pass over the references and kept while the
    // model's shape stays and no linkage is set.
    const std::vector<std::int32_t>& Followers(const ModelView& model, std::int32_t leader);
    // A component's linkage was set: the followers are found again.
    void LinkagesChanged() { m_followers.reset(); }
    std::size_t EditMark() const { return m_log.size(); }
    void RollBackTo(const ModelView& model, std::size_t mark);

    // Checkpoints around a stretch of work that may be given back whole (a
    // dialog's Cancel), nested: while one is open, every word of the model
    // that takes other bits, by a store, an evaluation, a rollback or a word
    // TESSARO writes itself (NoteWordChange), has its old bits logged. Its
    // depth, 1 for the outermost.
    std::int32_t BeginCheckpoint();
    // How the innermost checkpoint ends.
    enum class CheckpointEnd { Keep, PutBack, Forget };
    // Keep: what changed stays (an outer checkpoint still holds it); PutBack:
    // every word logged since it began gets its old bits again, and the
    // fingerprint with them; Forget: the model came back some other way (its
    // log no longer means anything). Whether a word was put back.
    bool EndCheckpoint(CheckpointEnd how);
    std::int32_t CheckpointDepth() const { return static_cast<std::int32_t>(m_checkpointMarks.size()); }
    // A word TESSARO writes itself, `offset` bytes from the arena's base,
    // goes from `old` to `bits`.
    void NoteWordChange(const std::byte* base, std::uint32_t offset, std::int32_t old, std::int32_t bits);
    // Puts the words back, without the fingerprint, to what they held when
    // the checkpoint of depth `depth` began (from where an earlier rewind
    // left them); Replay gives every word rewound its bits again. For a
    // picture of the model as it was, taken between the two.
    void RewindCheckpoint(std::int32_t depth);
    void ReplayCheckpoint();

private:
    friend class Store;
    // The components whose stores are being passed on to their followers,
    // outermost first: a loop of linkages ends at the first repeat.
    std::vector<std::int32_t> m_passingOn;
    friend class Graph;
    struct Shape {
        const std::byte* base = nullptr;
        std::int32_t symbols = 0;
        std::int32_t parameters = 0;
        std::int64_t components = 0;
        bool operator==(const Shape&) const = default;
    };
    static Shape ShapeOf(const ModelView& model);
    // The kept graph, built again when the model's shape changed.
    Graph& CurrentGraph(const ModelView& model);
    // Evaluates the graph's sites `roots` and what depends on them.
    std::int32_t EvaluateFrom(const ModelView& model, Graph& graph, const std::vector<std::size_t>& roots,
                              std::int32_t direct, Evaluation how = {});
    // Evaluates one site of the graph and stores its value; the fault that
    // kept it from one, if any.
    std::optional<expr::Fault> EvaluateSite(const ModelView& model, const Graph& graph, const Site& site,
                                            Evaluation how);
    // The sites that own, or read, the nodes whose evaluation was put off;
    // they are no longer put off.
    void TakeDeferred(const Graph& graph, std::vector<std::size_t>& roots);
    // Writes one cell (or any 32-bit word of the arena) and logs its old value.
    void Write(const ModelView& model, std::byte* at, std::int32_t bits);
    // Puts the word at `at` of the arena at `base` to `bits`, with the
    // content fingerprint.
    void StoreWord(const std::byte* base, std::byte* at, std::int32_t bits);

    struct Change {
        std::uint32_t offset; // from the arena's base
        std::int32_t bits;
    };
    std::vector<Change> m_log;
    std::byte* m_logArena = nullptr;
    // The checkpoints' log (old bits first written since the outermost
    // began) and where each checkpoint's part of it starts.
    std::vector<Change> m_checkpointLog;
    std::vector<std::size_t> m_checkpointMarks;
    const std::byte* m_checkpointArena = nullptr;
    // Rewound: the log's entries from m_rewoundTo on hold their old bits,
    // and m_replay the bits each had, newest first.
    std::size_t m_rewoundTo = 0;
    std::vector<std::int32_t> m_replay;
    std::uint64_t m_fingerprint = 0;
    // The values of the modification list's edit were installed: the list
    // stays for its readers until the next tracked store.
    bool m_modsInstalled = false;
    alignas(4) std::array<std::byte, modlist::Size> m_mods{};
    alignas(4) std::array<std::byte, errorlist::RecordSize * errorlist::Capacity> m_errors{};
    std::int32_t m_errorCount = 0;
    void* m_block = nullptr;
    std::unordered_map<std::int32_t, Expression> m_expressions;
    std::int32_t m_nextHandle = 1;
    TaggedComponents m_tagged;
    std::unique_ptr<Graph> m_graph;
    Shape m_shape;
    std::unordered_set<std::uint64_t> m_deferred;
    std::unique_ptr<std::unordered_map<std::int32_t, std::vector<std::int32_t>>> m_followers; // leader ->
    Shape m_followersShape;
    std::int32_t m_dependencyLimit = 0;
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> m_listing;
    bool m_flushListing = false;
};

Evaluator& TheEvaluator();

// How the dependency graph names a component: its reference, or for a
// command without names, -1000 minus the command.
std::int32_t NodeReference(const ModelView& model, std::int32_t command, std::int32_t reference);

} // namespace expriva
