// Deleting a component. The processor keeps the components of a type in
// consecutive reference records, so the gap a deleted component leaves is
// closed, and every reference above it is lowered by one wherever it is
// kept: parent fields, linkages, the component tree, the active components
// and the ones remembered before them, the reference lists, the saved
// relations and the evaluator's expressions. What named the deleted
// component itself (its children, the keyword values naming it, linkages
// and parent fields) is deleted, reset or cleared, never left pointing at
// the component that takes its reference.
#include "editing.h"
#include "expriva/expriva.h"
#include "processor.h"
#include "qenvyn/qenvyn.h"
#include "relations.h"
#include "tessaro/tessaro.h"
#include "tree.h"
#include "win/modules.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <unordered_set>

using namespace qenvyn;
using namespace tessaro;

namespace {

// The renumbering of one deletion: `removed` is gone and the references
// after it, up to `last`, move down by one.
struct Gap {
    LONG removed = 0;
    LONG last = 0;

    // The reference that `reference` becomes; 0 for the removed one.
    LONG Renumbered(LONG reference) const
    {
        if (reference == removed)
            return 0;
        return reference > removed && reference <= last ? reference - 1 : reference;
    }
    // The same for a field that keeps a sign beside the reference.
    std::int32_t RenumberedField(std::int32_t field) const
    {
        LONG renumbered = Renumbered(std::abs(field));
        return field < 0 ? -renumbered : renumbered;
    }
    // A list of references: the removed one leaves it, the others follow.
    template <typename List> void RenumberList(List& list) const
    {
        std::erase(list, removed);
        for (auto& reference : list)
            reference = Renumbered(reference);
    }
};

struct Doomed {
    LONG command = 0; // governing
    LONG symbol = 0;
};

LONG LastReference(const CommandRecord& command)
{
    return command.FirstReference() + command.InstanceCount() - 1;
}

// The component and all its descendants (over the child types' parent
// fields), the component last and every child before its parent.
std::vector<Doomed> ComponentWithDescendants(LONG g, LONG r)
{
    std::vector<std::pair<LONG, LONG>> found{{g, r}}; // command, reference
    std::unordered_set<LONG> seen{r};
    for (std::size_t i = 0; i < found.size(); ++i) {
        CommandRecord parentType = CommandAt(found[i].first);
        if (parentType.LinkCode() <= 0)
            continue;
        for (LONG t = 1; t <= TheProcessor().commandCount; ++t) {
            CommandRecord childType = CommandAt(t);
            if (childType.InstanceLimit() < 0 || childType.SymbolType() <= 0 ||
                childType.ParentLinkCode() != parentType.LinkCode())
                continue;
            for (LONG k = childType.FirstReference(); k <= LastReference(childType); ++k) {
                ReferenceRecord record = ReferenceAt(k);
                if (!record)
                    break;
                if (std::abs(record.Parent()) == found[i].second && seen.insert(k).second)
                    found.emplace_back(t, k);
            }
        }
    }
    std::vector<Doomed> doomed;
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        doomed.push_back({it->first, ReferenceAt(it->second).Symbol()});
    return doomed;
}

// ---------------------------------------------------------------------------
// The keyword values that name the component
// ---------------------------------------------------------------------------

LONG StoreThroughEvaluator(LONG c, LONG k, LONG r, SHORT element, void* value, SHORT kind,
                           SHORT evaluatorFlag)
{
    return VYNEXPSETDATA(c, k, element, r, value, 0, 0, 0, kind, value ? 1 : 0, 1, evaluatorFlag, 0, 0, 0, 0,
                         0, TheProcessor().block.data(), 0);
}

std::int32_t ReadBits(LONG c, LONG k, LONG r, SHORT element, SHORT listElement, SHORT* status)
{
    std::int32_t bits = 0;
    *status = VYNRETRIEVEDATA(c, k, &bits, r, element, listElement, 0, -1, -1, -1, -1, 0, 2);
    return bits;
}

// A single value naming the symbol goes back to its default; a user default
// naming it is removed first. Should the default itself name the symbol,
// the value is left undefined.
void ResetValue(const NamingValue& named, LONG symbol)
{
    auto element = static_cast<SHORT>(named.element);
    float required = ValueRequired;
    if (named.status == StatusUserDefault || named.status == StatusUserDefaultExpression)
        StoreThroughEvaluator(named.command, named.keyword, named.reference, element, &required, 7, 1);
    SHORT status = 0;
    if (ReadBits(named.command, named.keyword, named.reference, element, -1, &status) == symbol &&
        status != 0)
        StoreThroughEvaluator(named.command, named.keyword, named.reference, element, &required, 0, 0);
    if (ReadBits(named.command, named.keyword, named.reference, element, -1, &status) == symbol &&
        status != 0)
        StoreThroughEvaluator(named.command, named.keyword, named.reference, element, nullptr, 0, 0);
}

// A list element naming the symbol leaves the list: the elements after it
// move down and the list is one shorter.
void RemoveListElement(const NamingValue& named)
{
    LONG defined = VYNARRAYORLISTMAXORNUMDEFINED(named.command, named.keyword, named.reference, 0, 0, -1, 0);
    for (LONG l = named.listElement + 1; l < defined; ++l)
        CopyListElement(named.command, named.keyword, static_cast<SHORT>(l), static_cast<SHORT>(l - 1),
                        named.reference, 0, false);
    VYNARRAYORLISTMAXORNUMDEFINED(named.command, named.keyword, named.reference, 0, 0,
                                  std::max<LONG>(defined - 1, 0), 0);
}

void ResetValuesNaming(LONG symbolType, LONG symbol)
{
    std::vector<NamingValue> values;
    ForEachValueNaming(symbolType, symbol, true, [&](const NamingValue& named) {
        values.push_back(named);
        return true;
    });
    // Later list elements first, so that the earlier ones keep their place.
    std::stable_sort(values.begin(), values.end(), [](const NamingValue& a, const NamingValue& b) {
        return std::tie(a.command, a.reference, a.keyword, b.listElement) <
               std::tie(b.command, b.reference, b.keyword, a.listElement);
    });
    for (const NamingValue& named : values) {
        if (named.listElement >= 0)
            RemoveListElement(named);
        else
            ResetValue(named, symbol);
    }
}

// A user default (SET-DEFAULT) that names the symbol and that no component
// took is dropped from the default storage, so that no new component takes
// it.
void DropUserDefaultsNaming(LONG symbolType, LONG symbol)
{
    for (LONG x = 1; x <= TheProcessor().commandCount; ++x) {
        CommandRecord command = CommandAt(x);
        if (command.InstanceLimit() < 0 || command.DefaultStorage() <= 0)
            continue;
        std::int64_t L = command.BlockLength();
        for (LONG set = 1; set <= command.KeywordSets(); ++set) {
            LONG first = GlobalFirstKeyword(command) + (set - 1) * command.KeywordCount();
            std::int64_t userDefaults =
                std::int64_t{command.DefaultStorage()} - 1 + (set - 1) * DefaultBlocks * L + 2 * L;
            for (LONG k = first; k < first + command.KeywordCount(); ++k) {
                KeywordRecord keyword = KeywordAt(k);
                if (!keyword || !IsComponentSymbolDataType(keyword.DataType()) ||
                    keyword.SymbolType() != symbolType || keyword.ValuePosition() < 1)
                    continue;
                LONG cells =
                    IsListDataType(keyword.DataType()) ? 1 : std::max<LONG>(keyword.ValueLength(), 1);
                for (LONG e = 0; e < cells && keyword.ValuePosition() - 1 + e < L; ++e) {
                    std::byte* status = CellAt(userDefaults + keyword.ValuePosition() - 1 + e);
                    std::byte* value = CellAt(userDefaults + keyword.ValuePosition() - 1 + e + L);
                    if (!status || !value || LoadInt32(value) != symbol)
                        continue;
                    LONG held = LoadInt32(status) % StatusModulus;
                    if (held == StatusUserDefault || held == StatusUserDefaultExpression) {
                        StoreInt32(status, LoadInt32(status) - held);
                        StoreInt32(value, 0);
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Renumbering
// ---------------------------------------------------------------------------

void RemoveTreeNode(const Gap& gap)
{
    CVYNTreeList& tree = TheTree().tree;
    POSITION position = tree.PositionOfReference(gap.removed);
    if (CVYNTreeNode* node = tree.NodeAt(position)) {
        if (CVYNTreeNode* parent =
                node->m_ParentReference > 0 ? tree.NodeByReference(node->m_ParentReference) : nullptr) {
            auto& children = parent->m_ChildPositions;
            for (int i = children.GetSize() - 1; i >= 0; --i)
                if (children[i] == position)
                    children.RemoveAt(i);
        }
        tree.Remove(position);
    }
    // In rising order, so that each reference is free when a node takes it.
    for (LONG r = gap.removed + 1; r <= gap.last; ++r)
        if (POSITION moved = tree.PositionOfReference(r))
            tree.SetReference(moved, r - 1);
    for (int i = 0; i < tree.GetCount(); ++i)
        tree.SetParentReference(tree.PositionByIndex(i),
                                gap.RenumberedField(tree.NodeByIndex(i)->m_ParentReference));
}

// Parent fields and linkages of every component: those naming the deleted
// component are cleared, those above it lowered.
void RenumberRecords(const Gap& gap)
{
    for (LONG t = 1; t <= TheProcessor().commandCount; ++t) {
        CommandRecord command = CommandAt(t);
        if (command.InstanceLimit() < 0 || command.SymbolType() <= 0)
            continue;
        for (LONG k = command.FirstReference(); k <= LastReference(command); ++k) {
            ReferenceRecord record = ReferenceAt(k);
            if (!record)
                break;
            record.SetInt32(reference::Parent, gap.RenumberedField(record.Parent()));
            record.SetInt32(reference::Linkage, gap.RenumberedField(record.Linkage()));
        }
    }
}

void CloseGap(CommandRecord command, const Gap& gap)
{
    for (LONG r = gap.removed; r < gap.last; ++r)
        std::memcpy(ReferenceAt(r).data(), ReferenceAt(r + 1).data(), reference::Size);
    std::memset(ReferenceAt(gap.last).data(), 0, reference::Size);
    command.SetInt32(command::InstanceCount, command.InstanceCount() - 1);
}

void RetireSymbol(SymbolRecord symbol, const CommandRecord& command)
{
    LONG value = symbol.Value();
    for (LONG r = command.FirstReference(); r <= LastReference(command); ++r)
        if (SymbolRecord other = SymbolAt(ReferenceAt(r).Symbol()); other && other.Value() > value)
            other.SetInt32(symbol::Value, other.Value() - 1);
    std::string name = " Del: " + std::string(symbol.Name().substr(0, 26));
    symbol.SetInt32(symbol::Type, symbol::RetiredType);
    symbol.SetInt32(symbol::Retired1, -1);
    symbol.SetInt32(symbol::Retired2, -1);
    symbol.SetInt32(symbol::Value, 0);
    symbol.SetText(symbol::Name, symbol::NameWidth, name);
    using NamesChanged = void (*)() noexcept;
    if (auto tell = reinterpret_cast<NamesChanged>(
            GetProcAddress(TheProcessor().library, qenvyn::internal::NamesChangedEntry)))
        tell();
}

// The active components follow their references; the deleted one's command
// takes the component remembered before it, else the one below it, else the
// one now at its reference.
void RenumberActiveComponents(LONG c, const Gap& gap, const CommandRecord& command)
{
    Processor& p = TheProcessor();
    if (p.activeReferences.empty())
        return;
    std::vector<std::size_t> lost;
    for (std::size_t i = 0; i < p.activeReferences.size(); ++i) {
        if (p.activeReferences[i] == gap.removed)
            lost.push_back(i);
        else
            p.activeReferences[i] = gap.Renumbered(p.activeReferences[i]);
    }
    for (LONG& previous : p.previousActiveReferences)
        previous = gap.Renumbered(previous);
    if (lost.empty())
        return;
    auto own = static_cast<std::size_t>(c);
    LONG previous = own < p.previousActiveReferences.size() ? p.previousActiveReferences[own] : 0;
    LONG next = 0;
    if (previous > 0)
        next = previous;
    else if (gap.removed != command.FirstReference())
        next = gap.removed - 1;
    else if (command.InstanceCount() > 0)
        next = gap.removed;
    for (std::size_t i : lost)
        p.activeReferences[i] = 0;
    if (next > 0)
        SETACTIVEVYNREFERENCE(next, 0, 1);
    for (std::size_t i : lost)
        if (p.activeReferences[i] == 0)
            p.activeReferences[i] = next;
}

void RenumberKeptReferences(const Gap& gap)
{
    gap.RenumberList(TheProcessor().referenceList);
    gap.RenumberList(TheTree().requiredKeyQueue);
    RecreationLists& lists = TheRecreationLists();
    gap.RenumberList(lists.visited);
    lists.visitedIndex = {lists.visited.begin(), lists.visited.end()};
    for (SavedRelation& relation : lists.relations) {
        relation.reference = gap.Renumbered(relation.reference);
        relation.relating = gap.Renumbered(relation.relating);
    }
}

// Deletes one component that has no children left.
void DeleteOne(LONG c, LONG g, LONG r)
{
    CommandRecord command = CommandAt(g);
    SymbolRecord symbol = SymbolAt(ReferenceAt(r).Symbol());
    LONG s = ReferenceAt(r).Symbol();
    Gap gap{r, LastReference(command)};
    VYNEXPREMOVEDEPLISTBYSYMBOL(s);
    ResetValuesNaming(command.SymbolType(), s);
    DropUserDefaultsNaming(command.SymbolType(), s);
    RemoveTreeNode(gap);
    RenumberRecords(gap);
    CloseGap(command, gap);
    if (symbol)
        RetireSymbol(symbol, command);
    expriva::internal::ExprivaComponentRemoved(gap.removed, gap.last);
    RenumberKeptReferences(gap);
    RenumberActiveComponents(c, gap, command);
    VYNEXPADDVYNMOD(0, VYNGETTYPECOMMANDKEYWORDIDX(c), c, 0, 5, 1, TheProcessor().block.data());
}

} // namespace

SHORT DELETEVYNCOMPONENT(LONG c, LONG r)
{
    return win::CallExport(ModuleName, __func__, SHORT{-1}, [&]() -> SHORT {
        // Parameters are numbered by their place in their own table, and a
        // reference of another type is not this command's to delete.
        if (!ValidCommand(c) || c == parameter::Command)
            return -1;
        LONG g = GoverningCommand(c);
        CommandRecord command = CommandAt(g);
        if (!command || command.SymbolType() <= 0)
            return -1;
        if (r == -1)
            r = TheProcessor().activeReferences.empty() ? 0 : ActiveReference(c);
        if (r < command.FirstReference() || r > LastReference(command) || !ReferenceAt(r))
            return -1;
        NoteModelChanged();
        NoteContentChanged();
        std::vector<Doomed> doomed = ComponentWithDescendants(g, r);
        for (std::size_t i = 0; i < doomed.size(); ++i) {
            // Found again by its U-name: deleting the others may have moved it.
            LONG reference = GETVYNREFIDXFROMCOMSYMIDXS(doomed[i].command, doomed[i].symbol);
            bool itself = i + 1 == doomed.size();
            if (reference > 0)
                DeleteOne(itself ? c : doomed[i].command, doomed[i].command, reference);
        }
        VYNEXPEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 1);
        return 0;
    });
}
