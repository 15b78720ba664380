// Linkages between components of one type, a component's children and the
// keyword values that name it, and the relations saved to re-create a
// component together with what belongs to it.
#include "expriva/expriva.h"
#include "processor.h"
#include "relations.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <bit>
#include <cstring>

using namespace qenvyn;
using namespace tessaro;

namespace tessaro {

// Holds the relation and visited lists that CollectRelations appends to in record mode.
// VYNLOADCHILDANDORASSIGNMENTRECREATIONINFO resets and fills them, and
// VYNGETCHILDANDORASSIGNMENTRECREATIONINFO reads them back by index, so those reads only make
// sense after a load. The object is allocated once and never deleted.
RecreationLists& TheRecreationLists()
{
    static RecreationLists* lists = new RecreationLists; // callers may come in until the process ends
    return *lists;
}

} // namespace tessaro

namespace {

// The references of a command's components.
struct Components {
    // The defaults make an empty range, with last below first, so loops from first to last run
    // zero times for a missing command.
    LONG first = 0;
    LONG last = -1;
    // References of zero or below never count, even when the range itself reaches them.
    bool Contains(LONG r) const { return r >= first && r <= last && r > 0; }
};

// Spans InstanceCount references starting at FirstReference. For example, first reference 5 with 3
// instances gives 5..7. A command with no record gives the empty default.
Components ComponentsOf(LONG c)
{
    CommandRecord command = CommandAt(c);
    if (!command)
        return {};
    return {command.FirstReference(), command.FirstReference() + command.InstanceCount() - 1};
}

// Component r of command c (0 the first, -1 the active one), with r
// resolved in place; an empty record when it is none of c's components.
ReferenceRecord OwnComponent(LONG c, LONG& r)
{
    if (!ValidCommand(c))
        return {};
    // r is taken by reference so callers can compare against the resolved value afterwards, as
    // VYNGETSETLINKAGE does with t.
    r = ResolveReference(c, r, false);
    return ComponentsOf(c).Contains(r) ? ReferenceAt(r) : ReferenceRecord{};
}

// One value read as the queries read it: element e, list element le, block 2.
struct Value {
    // Status 0 is treated throughout as no value. bits holds the raw 32 bits, which are compared
    // as integers or reinterpreted as a float.
    SHORT status = 0;
    std::int32_t bits = 0;
};

Value ReadValue(LONG c, LONG k, LONG r, SHORT e, SHORT le)
{
    Value value;
    value.status = VYNRETRIEVEDATA(c, k, &value.bits, r, e, le, 0, -1, -1, -1, -1, 0, 2);
    return value;
}

// The TYPE value of a component; status 0 when the command has no TYPE or it
// cannot be read.
Value TypeValue(LONG c, LONG r)
{
    // A type index of zero or below means there is no TYPE keyword, and the result is the default
    // with status 0.
    LONG type = VYNGETTYPECOMMANDKEYWORDIDX(c);
    return type > 0 ? ReadValue(c, type, r, 0, -1) : Value{};
}

// ---------------------------------------------------------------------------
// Linkages
// ---------------------------------------------------------------------------

// A component, its parent, the parent's parent and so on while the parent
// field is positive; a loop of parents ends the chain.
std::vector<LONG> ParentChain(LONG x)
{
    // The chain starts with x itself, and each step rereads the record of the last reference
    // added. Example: 7 with parent 4, 4 with parent 2 and 2 with parent 0 gives {7, 4, 2}. If 2's
    // parent were 7, the find would stop the walk at that same chain.
    std::vector<LONG> chain{x};
    for (ReferenceRecord record = ReferenceAt(x); record && record.Parent() > 0;
         record = ReferenceAt(chain.back())) {
        if (std::find(chain.begin(), chain.end(), record.Parent()) != chain.end())
            break;
        chain.push_back(record.Parent());
    }
    return chain;
}

// Whether j comes before r in the tree: the chains are compared from their
// roots down, and the first place where they differ holds the smaller
// reference in j's chain. Chains of unequal length are aligned at their
// roots, so nothing is read past the end of the shorter one; when one chain
// runs out before they differ, the shorter one comes first.
bool Precedes(const std::vector<LONG>& chainOfJ, const std::vector<LONG>& chainOfR)
{
    // Index size - i walks both chains from the root end. Example: {9, 3, 1} against {6, 5, 1}
    // agree on 1, then 3 < 5, so j precedes. {3, 1} against {6, 3, 1} agree throughout, so the
    // shorter one precedes. Identical chains give false.
    std::size_t common = std::min(chainOfJ.size(), chainOfR.size());
    for (std::size_t i = 1; i <= common; ++i) {
        LONG a = chainOfJ[chainOfJ.size() - i];
        LONG b = chainOfR[chainOfR.size() - i];
        if (a != b)
            return a < b;
    }
    return chainOfJ.size() < chainOfR.size();
}

// Whether linking r to x would close a loop of linkages among the
// components, followed from every component but r.
bool LinkageLoops(const Components& components, LONG r, LONG x)
{
    // A component is Unknown until a walk reaches it, OnWalk while the current walk holds it, and
    // Ends once its walk is known to stop. Over all starts, each component is stepped through at
    // most once.
    enum : char { Unknown, OnWalk, Ends };
    std::vector<char> state(static_cast<std::size_t>(components.last - components.first + 1), Unknown);
    // The successor of a component is its linkage, except that r takes x, as if the new link were
    // already stored.
    auto next = [&](LONG y) -> LONG {
        if (y == r)
            return x;
        ReferenceRecord record = ReferenceAt(y);
        return record ? record.Linkage() : 0;
    };
    std::vector<LONG> walk;
    for (LONG start = components.first; start <= components.last; ++start) {
        if (start == r)
            continue;
        walk.clear();
        // A walk stops on a zero or negative linkage, or on one outside the range. Example: with r
        // = 5, x = 6 and 6 linked to 5, the walk from 6 marks 6, then 5, then next(5) is 6 again,
        // which is OnWalk, so a loop is reported.
        for (LONG y = start; y > 0 && components.Contains(y); y = next(y)) {
            char& seen = state[static_cast<std::size_t>(y - components.first)];
            if (seen == OnWalk)
                return true;
            // Reaching a component already proven to end means this walk ends too.
            if (seen == Ends)
                break;
            seen = OnWalk;
            walk.push_back(y);
        }
        // Marking the whole walk Ends after it finishes lets later starts stop early when they
        // join it.
        for (LONG y : walk)
            state[static_cast<std::size_t>(y - components.first)] = Ends;
    }
    return false;
}

// Writes the references into the caller's symbol list: only the int32 at
// byte 34 of each entry, and the count.
void WriteReferences(void* list, const std::vector<LONG>& references)
{
    auto* bytes = static_cast<std::byte*>(list);
    // At most VynSymbolListCapacity entries are written, and the count stored is that capped
    // number, not the size of the vector.
    LONG n = std::min<LONG>(static_cast<LONG>(references.size()), VynSymbolListCapacity);
    for (LONG i = 0; i < n; ++i)
        StoreInt32(bytes + std::size_t(i) * VynSymbolListEntrySize + VynSymbolListIndexOffset,
                   references[static_cast<std::size_t>(i)]);
    StoreInt32(bytes + VynSymbolListCountOffset, n);
}

// ---------------------------------------------------------------------------
// Children and assignments
// ---------------------------------------------------------------------------

// The relations of one component, without those of its relations: its
// children in command and reference order, then the values of its symbol
// keywords that name components.
std::vector<SavedRelation> DirectRelations(LONG c, LONG r, bool children, bool assignments)
{
    std::vector<SavedRelation> relations;
    CommandRecord command = CommandAt(c);
    // Children are found only when the command has a positive link code and r is one of its
    // components. Every command whose parent link code matches is then scanned.
    if (children && command.LinkCode() > 0 && ComponentsOf(c).Contains(r)) {
        for (LONG t = 1; t <= TheProcessor().commandCount; ++t) {
            CommandRecord child = CommandAt(t);
            if (child.ParentLinkCode() != command.LinkCode() || child.InstanceCount() <= 0)
                continue;
            Components kin = ComponentsOf(t);
            for (LONG k = kin.first; k <= kin.last; ++k) {
                ReferenceRecord record = ReferenceAt(k);
                // An empty record ends the scan of that command's range.
                if (!record)
                    break;
                if (record.Parent() == r)
                    relations.push_back({1, t, k, r, 0, 0});
            }
        }
    }
    // Assignments need a positive reference; children were already gathered above.
    if (!assignments || r <= 0)
        return relations;
    LONG first = GETFIRSTVYNKEYWORD(c, r);
    LONG count = GETNUMKEYWORDSFROMVYNCOMMAND(c);
    // The first > 0 test in the condition skips the loop when the component has no keyword set.
    for (LONG k = first; first > 0 && k < first + count; ++k) {
        KeywordRecord keyword = KeywordAt(k);
        // Only symbol keywords with a symbol type below 100 can name a component.
        if (!keyword || !IsSymbolDataType(keyword.DataType()) || keyword.SymbolType() >= 100)
            continue;
        auto consider = [&](SHORT e, SHORT le, LONG element) {
            Value value = ReadValue(c, k, r, e, le);
            // A value counts only if it has library or entered status, nonzero bits, and bits that
            // do not read as a reserved value when taken as a float. The command and reference it
            // names are then derived from the symbol index.
            if ((value.status != StatusLibrary && value.status != StatusEntered) || value.bits == 0 ||
                ISVYNRESERVEDVALUE(std::bit_cast<float>(value.bits)))
                return;
            LONG t = GETVYNCOMMANDFROMSYMBOLIDX(value.bits);
            relations.push_back({0, t, GETVYNREFIDXFROMCOMSYMIDXS(t, value.bits), r, k, element});
        };
        // Data types above 10 are read as lists, one value per defined entry. Others are read as
        // arrays of ValueLength elements. In both cases the element index is saved with the
        // relation.
        if (keyword.DataType() > 10) {
            LONG defined = VYNARRAYORLISTMAXORNUMDEFINED(c, k, r, 0, 0, -1, 0);
            for (LONG l = 0; l < defined; ++l)
                consider(0, static_cast<SHORT>(l), l);
        } else {
            for (LONG e = 0; e < keyword.ValueLength(); ++e)
                consider(static_cast<SHORT>(e), -1, e);
        }
    }
    return relations;
}

bool Visited(const RecreationLists& lists, LONG r)
{
    // visitedIndex answers lookups while visited keeps the order. Visit updates both, so they stay
    // in step.
    return lists.visitedIndex.count(r) != 0;
}

void Visit(RecreationLists& lists, LONG r)
{
    lists.visited.push_back(r);
    lists.visitedIndex.insert(r);
}

// Counts the direct children and assignments of a component. With the
// record flag it saves, depth first, every relation of the component and of
// the components it reaches (each expanded once: the visited list); without
// it the first `capacity` children go to `out`.
SHORT CollectRelations(LONG c, LONG r, bool children, bool assignments, bool record, LONG capacity, LONG* out)
{
    if (!ValidCommand(c))
        return 0;
    r = ResolveReference(c, r, false);
    std::vector<SavedRelation> direct = DirectRelations(c, r, children, assignments);
    // Without the record flag nothing is saved. The count of all direct relations is returned even
    // when it exceeds capacity, and child references go to out at the position counted over all
    // relations.
    if (!record) {
        LONG n = 0;
        for (const SavedRelation& relation : direct)
            if (++n <= capacity && out && relation.isChild)
                out[n - 1] = relation.reference;
        return static_cast<SHORT>(direct.size());
    }
    RecreationLists& lists = TheRecreationLists();
    // Marking the start component visited keeps it from being expanded again when a relation leads
    // back to it.
    Visit(lists, r);
    struct Expansion {
        std::vector<SavedRelation> relations;
        std::size_t next = 0;
    };
    auto size = static_cast<SHORT>(direct.size());
    // An explicit stack of pending relation lists replaces recursion, so deep trees don't grow the
    // call stack. Each entry remembers the next relation to take.
    std::vector<Expansion> stack;
    stack.push_back({std::move(direct), 0});
    while (!stack.empty()) {
        // top is not used after the push below, since push_back may move the elements it refers
        // to.
        Expansion& top = stack.back();
        if (top.next == top.relations.size()) {
            stack.pop_back();
            continue;
        }
        SavedRelation relation = top.relations[top.next++];
        // Every relation is saved, even one leading to a visited component; only the expansion is
        // skipped. As a result, a component's relations follow right after the relation that first
        // reaches it, in depth-first order.
        lists.relations.push_back(relation);
        if (ValidCommand(relation.command) && relation.reference > 0 && !Visited(lists, relation.reference)) {
            Visit(lists, relation.reference);
            stack.push_back(
                {DirectRelations(relation.command, relation.reference, children, assignments), 0});
        }
    }
    // The result is the direct count of the start component only, not the number of relations
    // saved.
    return size;
}

} // namespace

// ---------------------------------------------------------------------------
// The exports
// ---------------------------------------------------------------------------

SHORT ISVYNCOMPONENTLINKABLE(LONG c, LONG r)
{
    // Returns 1 when the command has symbol type 1 to 98 and more than one instance, r resolves to
    // a positive reference, and either the command has no TYPE keyword or another component has
    // the same TYPE bits as r. Otherwise it returns 0.
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        if (!ValidCommand(c))
            return 0;
        CommandRecord command = CommandAt(c);
        if (command.SymbolType() < 1 || command.SymbolType() > 98 || command.InstanceCount() <= 1)
            return 0;
        r = ResolveReference(c, r, false);
        if (r <= 0)
            return 0;
        if (VYNGETTYPECOMMANDKEYWORDIDX(c) == 0)
            return 1;
        Value own = TypeValue(c, r);
        // With a TYPE keyword, r's own TYPE must be readable, or nothing can match it.
        if (command.FirstReference() <= 0 || own.status == 0)
            return 0;
        Components components = ComponentsOf(c);
        for (LONG j = components.first; j <= components.last; ++j) {
            if (j == r)
                continue;
            Value other = TypeValue(c, j);
            if (other.status != 0 && other.bits == own.bits)
                return 1;
        }
        return 0;
    });
}

LONG VYNGETSETLINKAGE(LONG c, LONG t, LONG r)
{
    // t = -1 reads r's linkage. t = 0 clears it, since the range check is skipped for zero. Any
    // other t must be another of c's components. Returns r after a store and 0 when nothing was
    // done.
    return win::CallExport(ModuleName, __func__, LONG{0}, [&]() -> LONG {
        ReferenceRecord record = OwnComponent(c, r);
        if (!record)
            return 0;
        if (t == -1)
            return record.Linkage();
        if (t == r || (t != 0 && !ComponentsOf(c).Contains(t)))
            return 0;
        // The model is marked changed before the word is written, and the linkage listeners are
        // told after.
        NoteModelChanged();
        StoreContentWord(record.data() + reference::Linkage, t);
        expriva::internal::ExprivaLinkageChanged();
        return r;
    });
}

SHORT VYNGETNUMLINKAGES(LONG c, LONG r, SHORT* followerCount, LONG* linkage, void* list, SHORT candidatesFlag)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        // All outputs are cleared first, so every early return leaves zeros.
        if (followerCount)
            *followerCount = 0;
        if (linkage)
            *linkage = 0;
        if (list)
            StoreInt32(static_cast<std::byte*>(list) + VynSymbolListCountOffset, 0);
        // Without a list nothing more is done and 0 is returned.
        ReferenceRecord own = list ? OwnComponent(c, r) : ReferenceRecord{};
        if (!own)
            return 0;
        Components components = ComponentsOf(c);
        if (linkage)
            *linkage = own.Linkage();
        Value type = TypeValue(c, r);
        // When r has no readable TYPE every component passes. Otherwise only components with
        // readable, equal TYPE bits pass.
        auto passes = [&](LONG j) {
            if (type.status == 0)
                return true;
            Value other = TypeValue(c, j);
            return other.status != 0 && other.bits == type.bits;
        };
        std::vector<LONG> chainOfR = ParentChain(r);
        std::vector<LONG> followers, unlinked, linked;
        SHORT count = 0;
        for (LONG j = components.first; j <= components.last; ++j) {
            ReferenceRecord record = ReferenceAt(j);
            if (!record)
                break;
            // Components linked to r are its followers and are never candidates. The others must
            // pass the TYPE test and come before r in tree order.
            if (record.Linkage() == r) {
                ++count;
                followers.push_back(j);
            } else if (j != r && passes(j) && Precedes(ParentChain(j), chainOfR)) {
                if (record.Linkage() == 0)
                    unlinked.push_back(j);
                else if (record.Linkage() > 0)
                    linked.push_back(j);
            }
        }
        if (followerCount)
            *followerCount = count;
        std::vector<LONG> output = std::move(followers);
        // With candidatesFlag, the followers are replaced by the unlinked candidates, followed by
        // the linked ones whose link from r would not close a loop.
        if (candidatesFlag) {
            output = std::move(unlinked);
            for (LONG x : linked)
                if (!LinkageLoops(components, r, x))
                    output.push_back(x);
        }
        // Only candidate mode can reach this 0: followers exist but no candidate is left. Without
        // the flag, count > 0 means output holds the followers.
        if (count > 0 && output.empty())
            return 0;
        WriteReferences(list, output);
        return 1;
    });
}

SHORT VYNGETNUMCHILDRENANDORASSIGNMENTS(LONG c, LONG r, SHORT record, SHORT children, SHORT assignments)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        // With record set, this expands the component and saves into the shared lists. Otherwise
        // it only counts direct relations.
        return CollectRelations(c, r, children != 0, assignments != 0, record != 0, 0, nullptr);
    });
}

SHORT VYNGETCHILDREFS(LONG c, SHORT capacity, LONG* references, LONG r)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        // Returns 1 only when the number of children equals capacity exactly. With capacity 4,
        // three or five children give 0, though up to four are still written.
        SHORT n = CollectRelations(c, r, true, false, false, capacity, references);
        return static_cast<SHORT>(n == capacity ? 1 : 0);
    });
}

LONG VYNLOADCHILDANDORASSIGNMENTRECREATIONINFO(LONG c, LONG r, SHORT children, SHORT assignments,
                                               LONG* childCount, LONG* assignmentCount)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&]() -> LONG {
        RecreationLists& lists = TheRecreationLists();
        // Resetting the lists clears both the relations and the visited entries, so each load
        // starts a fresh walk.
        lists = RecreationLists{};
        if (childCount)
            *childCount = 0;
        if (assignmentCount)
            *assignmentCount = 0;
        if (!ValidCommand(c))
            return 0;
        // Called for its side effect of filling the lists; its count is not used.
        VYNGETNUMCHILDRENANDORASSIGNMENTS(c, r, 1, children, assignments);
        // Re-creating them must leave every type within its instance limit.
        for (LONG t = 1; t <= TheProcessor().commandCount; ++t) {
            CommandRecord command = CommandAt(t);
            std::unordered_set<LONG> saved;
            for (const SavedRelation& relation : lists.relations)
                if (relation.command == t)
                    saved.insert(relation.reference);
            // Adds the distinct references saved for each command to its instance count, in 64
            // bits to avoid overflow. Example: limit 10, 8 instances and 3 distinct saved
            // references give 11, so -1 is returned and the lists are left filled.
            if (command.InstanceLimit() > 0 &&
                std::int64_t{command.InstanceCount()} + std::int64_t(saved.size()) > command.InstanceLimit())
                return -1;
        }
        // Each saved relation adds one to the child count or the assignment count. Repeats count
        // again, matching the returned total.
        for (const SavedRelation& relation : lists.relations)
            if (LONG* out = relation.isChild ? childCount : assignmentCount)
                ++*out;
        return static_cast<LONG>(lists.relations.size());
    });
}

SHORT VYNGETCHILDANDORASSIGNMENTRECREATIONINFO(SHORT i, SHORT* isChild, void* info)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        const auto& relations = TheRecreationLists().relations;
        // i indexes the lists left by the last load. Outside them, 0 is returned and nothing is
        // written.
        if (i < 0 || static_cast<std::size_t>(i) >= relations.size())
            return 0;
        const SavedRelation& relation = relations[static_cast<std::size_t>(i)];
        if (isChild)
            *isChild = relation.isChild != 0 ? 1 : 0;
        if (info) {
            // info receives five int32 values at offsets 0 to 16: command, reference, keyword,
            // element and relating.
            auto* out = static_cast<std::byte*>(info);
            StoreInt32(out + 0, relation.command);
            StoreInt32(out + 4, relation.reference);
            StoreInt32(out + 8, relation.keyword);
            StoreInt32(out + 12, relation.element);
            StoreInt32(out + 16, relation.relating);
        }
        return 1;
    });
}

namespace tessaro {

void ForEachValueNaming(LONG symbolType, LONG symbol, bool ownKeywordSet,
                        const std::function<bool(const NamingValue&)>& visit)
{
    // Each command with at least one component is searched keyword position by keyword position,
    // and within a position component by component.
    for (LONG x = 1; x <= TheProcessor().commandCount; ++x) {
        CommandRecord command = CommandAt(x);
        Components components = ComponentsOf(x);
        if (components.last < components.first)
            continue;
        // The first keyword of each component's set, or of the first set.
        std::vector<LONG> firsts;
        // ownKeywordSet selects each component's own keyword set. Otherwise every component uses
        // the command's global first keyword.
        for (LONG r = components.first; r <= components.last; ++r)
            firsts.push_back(ownKeywordSet ? GETFIRSTVYNKEYWORD(x, r) : GlobalFirstKeyword(command));
        for (LONG p = 0; p < command.KeywordCount(); ++p)
            for (LONG r = components.first; r <= components.last; ++r) {
                LONG first = firsts[static_cast<std::size_t>(r - components.first)];
                KeywordRecord keyword = first > 0 ? KeywordAt(first + p) : KeywordRecord{};
                if (!keyword)
                    continue;
                std::int32_t type = keyword.DataType();
                // A keyword is read when it has a component-symbol data type of the wanted symbol
                // type, or data type 2 with symbol type 0.
                if (!(IsComponentSymbolDataType(type) && keyword.SymbolType() == symbolType) &&
                    !(type == 2 && keyword.SymbolType() == 0))
                    continue;
                LONG k = first + p;
                bool list = IsListDataType(type);
                // A list is read as one element covering every defined entry. An array is read as
                // ValueLength elements with list element -1.
                LONG elements = list ? 1 : keyword.ValueLength();
                LONG listElements = list ? VYNARRAYORLISTMAXORNUMDEFINED(x, k, r, 0, 0, -1, 0) : 1;
                for (LONG e = 0; e < elements; ++e)
                    for (LONG l = 0; l < listElements; ++l) {
                        NamingValue named{x, k, e, list ? l : -1, r, 0};
                        Value value =
                            ReadValue(x, k, r, static_cast<SHORT>(e), static_cast<SHORT>(named.listElement));
                        named.status = value.status;
                        // visit is called only for readable values equal to symbol. Returning
                        // false stops the whole search, not just this keyword.
                        if (value.status != 0 && value.bits == symbol && !visit(named))
                            return;
                    }
            }
    }
}

} // namespace tessaro

SHORT VYNGETNUMKEYWORDASSIGNMENTS(LONG c, LONG r, SHORT* referring, SHORT* required, SHORT* notRequired,
                                  SHORT* requiredFixed, SHORT* notRequiredFixed, void* records,
                                  SHORT capacity)
{
    return win::CallExport(ModuleName, __func__, SHORT{2}, [&]() -> SHORT {
        // All counts start at zero. 2 is returned for an invalid command, or when the component
        // has no symbol type, no symbol index, or no place in c's range.
        for (SHORT* count : {referring, required, notRequired, requiredFixed, notRequiredFixed})
            if (count)
                *count = 0;
        if (!ValidCommand(c))
            return 2;
        LONG s = GETSYMBOLTYPEFROMVYNCOMMAND(c);
        r = ResolveReference(c, r, false);
        LONG u = VYNCOMREFTOSYMBOLINDEX(c, r, 0, 0, 0, 0, 0);
        if (s <= 0 || u == 0 || !ComponentsOf(c).Contains(r))
            return 2;
        CommandRecord command = CommandAt(c);
        bool several = command.InstanceCount() > 1;
        bool typed = VYNGETTYPECOMMANDKEYWORDIDX(c) != 0;
        // The TYPE values another component could take the place with.
        std::vector<std::int32_t> types;
        // Other components' readable TYPE values are gathered only when c has several instances
        // and a TYPE keyword; r's own value is left out.
        if (several && typed) {
            Components components = ComponentsOf(c);
            for (LONG j = components.first; j <= components.last; ++j)
                if (Value type = TypeValue(c, j); j != r && type.status != 0)
                    types.push_back(type.bits);
        }
        auto bump = [](SHORT* count) {
            if (count)
                ++*count;
        };
        SHORT result = 0;
        SHORT written = 0;
        std::unordered_set<std::int64_t> counted;
        ForEachValueNaming(s, u, false, [&](const NamingValue& named) {
            // The capacity test comes before writing. 1 is returned only when another naming value
            // arrives after capacity records were taken, so an exact fit returns 0. With capacity
            // 0, the first match already returns 1.
            if (written >= capacity) {
                result = 1;
                return false;
            }
            // referring counts distinct components. The key packs the command into the high 32
            // bits and the reference, as unsigned, into the low 32.
            if (counted.insert((std::int64_t{named.command} << 32) | std::uint32_t(named.reference)).second)
                bump(referring);
            LONG subtypes[3] = {};
            SHORT subtypeCount = VYNGETSUBTYPEVALUES(named.keyword, subtypes);
            SHORT isRequired =
                VYNDEFAULTEQUALSREQUIRED(named.command, named.keyword, static_cast<SHORT>(named.element),
                                         named.reference, 0, 0) != 0
                    ? 1
                    : 0;
            // Replaceable means another component could take the place. That always holds with
            // several untyped instances. With several typed ones it holds when the keyword has no
            // subtypes or one of them equals another component's TYPE. It never holds with a
            // single instance.
            SHORT replaceable = 0;
            if (several && !typed)
                replaceable = 1;
            else if (several)
                replaceable =
                    subtypeCount == 0 || std::any_of(subtypes, subtypes + subtypeCount, [&](LONG v) {
                        return std::find(types.begin(), types.end(), v) != types.end();
                    });
            if (records) {
                // Each record takes KeywordAssignmentSize bytes. The fields written end at byte
                // 22, and the 16-bit fields are truncated from LONG.
                std::byte* at =
                    static_cast<std::byte*>(records) + std::size_t(written) * KeywordAssignmentSize;
                auto put16 = [&](std::size_t offset, LONG value) {
                    auto word = static_cast<std::int16_t>(value);
                    std::memcpy(at + offset, &word, 2);
                };
                put16(0, isRequired);
                put16(2, replaceable);
                put16(4, named.command);
                StoreInt32(at + 6, named.keyword);
                // For a list the list element is stored, otherwise the array element.
                put16(10, named.listElement >= 0 ? named.listElement : named.element);
                StoreInt32(at + 12, named.reference);
                put16(16, subtypes[0]);
                put16(18, subtypes[1]);
                put16(20, subtypes[2]);
            }
            ++written;
            bump(isRequired ? required : notRequired);
            // The fixed counts include only assignments that no other component could replace.
            if (!replaceable)
                bump(isRequired ? requiredFixed : notRequiredFixed);
            return true;
        });
        // Stays 0 when the search ran to the end.
        return result;
    });
}
