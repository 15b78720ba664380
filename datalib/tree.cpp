// The component tree and the active components.
#include "tree.h"

#include "expriva/expriva.h"
#include "keyvant/keyvant.h"
#include "processor.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

using namespace qenvyn;
using namespace tessaro;

IMPLEMENT_DYNAMIC(CVYNTreeNode, CObject)

namespace tessaro {

IMPLEMENT_DYNAMIC(CVYNTreeList, CObject)

CVYNTreeList::~CVYNTreeList()
{
    // The nodes are destroyed and their cells go back to the free list here; the blocks themselves
    // are released afterwards, when m_blocks is destroyed.
    RemoveAll();
}

void CVYNTreeList::Cell::DestroyNode()
{
    // A node made by Append(parent, command, reference) sits in the cell's own room, so only its
    // destructor is run. A node handed to Append(unique_ptr) was released from its pointer and
    // lives elsewhere, so it is deleted.
    if (node == Room())
        node->~CVYNTreeNode();
    else
        delete node;
    // A null node marks the cell as free, and IsPosition turns down any position whose cell has
    // none.
    node = nullptr;
}

void CVYNTreeList::AddBlock(std::size_t cells)
{
    // The cells are left uninitialised, and each one is cleared below before it joins the free
    // list.
    m_blocks.push_back(std::make_unique_for_overwrite<Cell[]>(cells));
    Cell* block = m_blocks.back().get();
    BringIntoMemory(block, cells * sizeof(Cell));
    // The block's address range is recorded so that IsCellOfBlocks can tell whether a position
    // points into some block.
    const Block added{reinterpret_cast<std::uintptr_t>(block), cells};
    // The insert keeps m_blockStarts sorted by start address, which is what the binary search in
    // IsCellOfBlocks relies on.
    m_blockStarts.insert(std::upper_bound(m_blockStarts.begin(), m_blockStarts.end(), added.start,
                                          [](std::uintptr_t at, const Block& b) { return at < b.start; }),
                         added);
    // Cells are pushed from the last one down, so the free list hands them out in ascending
    // address order: block[0] comes first, then block[1], and so on.
    for (std::size_t i = cells; i-- > 0;) {
        block[i].Clear();
        block[i].next = m_free;
        m_free = &block[i];
    }
    m_freeCount += cells;
}

// Pops the head of the free list. When the list is empty, a block of BlockSize (64) cells is added
// first, so a call can only fail if that allocation fails.
CVYNTreeList::Cell* CVYNTreeList::NewCell()
{
    if (!m_free)
        AddBlock(BlockSize);
    Cell* cell = m_free;
    m_free = cell->next;
    --m_freeCount;
    // This drops the free-list link that is still held in next, so the cell enters the list
    // unlinked.
    cell->Clear();
    return cell;
}

CVYNTreeList::Cell* CVYNTreeList::CellOfReference(LONG reference) const
{
    return m_byReference.Find(reference);
}

void CVYNTreeList::UnindexReference(LONG reference, const Cell* cell)
{
    m_byReference.Erase(reference, cell);
}

// Appends the cell at the tail and updates m_order and the index by command, so both keep list
// order. The index by parent is not updated; it is only marked stale and rebuilt by ChildrenOf.
POSITION CVYNTreeList::Link(Cell* cell)
{
    cell->prev = m_tail;
    if (m_tail)
        m_tail->next = cell;
    else
        m_head = cell;
    m_tail = cell;
    m_order.push_back(cell);
    m_byReference.Set(cell->node->m_Reference, cell, false);
    m_byCommand[cell->node->m_Command].push_back(ToPosition(cell));
    m_byParentMade = false;
    return ToPosition(cell);
}

// The list takes ownership through release(). Because the pointer is not the cell's room,
// DestroyNode will delete it.
POSITION CVYNTreeList::Append(std::unique_ptr<CVYNTreeNode> node)
{
    Cell* cell = NewCell();
    cell->node = node.release();
    return Link(cell);
}

POSITION CVYNTreeList::Append(LONG parentReference, LONG command, LONG reference)
{
    Cell* cell = NewCell();
    // The node is built in the cell's room with placement new, so no separate allocation is
    // needed.
    cell->node = new (cell->room) CVYNTreeNode(parentReference, command, reference);
    return Link(cell);
}

void CVYNTreeList::RemoveAll()
{
    // Every cell in use goes back to the free list and no block is freed. A position taken earlier
    // still points into a block, but its cell now has no node, so IsPosition rejects it until the
    // cell is handed out again.
    for (Cell* cell = m_head; cell;) {
        // The next pointer must be read first, because the cell's next field is overwritten with
        // the free-list link below.
        Cell* next = cell->next;
        cell->DestroyNode();
        cell->next = m_free;
        m_free = cell;
        ++m_freeCount;
        cell = next;
    }
    // Every index is emptied together with the list. Otherwise m_order, m_byReference or
    // m_byCommand would keep pointers to freed cells.
    m_head = m_tail = nullptr;
    m_order.clear();
    m_byReference.Clear();
    m_byCommand.clear();
    m_byParent.clear();
    m_byParentMade = false;
}

void CVYNTreeList::Remove(POSITION position)
{
    // A null position, a position outside the blocks, or a position on a free cell is ignored.
    if (!IsPosition(position))
        return;
    // Unlinks the cell from the list. When the cell has no predecessor, the head moves to its
    // successor; when it has no successor, the tail moves back to its predecessor.
    Cell* cell = ToCell(position);
    (cell->prev ? cell->prev->next : m_head) = cell->next;
    (cell->next ? cell->next->prev : m_tail) = cell->prev;
    // This erase scans m_order linearly, so removing a node costs time in proportion to the list
    // length.
    std::erase(m_order, cell);
    // The node's entries are taken out of the indexes while the node still exists, because its
    // reference and command are read from it.
    UnindexReference(cell->node->m_Reference, cell);
    if (auto it = m_byCommand.find(cell->node->m_Command); it != m_byCommand.end())
        std::erase(it->second, position);
    cell->DestroyNode();
    // The node pointer is nulled before the cell is linked into the free list, so a later
    // IsPosition on this position fails.
    cell->Clear();
    cell->next = m_free;
    m_free = cell;
    ++m_freeCount;
    m_byParentMade = false;
}

// The old reference is unindexed before the field changes. Otherwise the index would still map the
// old reference to this cell.
void CVYNTreeList::SetReference(POSITION position, LONG reference)
{
    if (!IsPosition(position))
        return;
    Cell* cell = ToCell(position);
    UnindexReference(cell->node->m_Reference, cell);
    cell->node->m_Reference = reference;
    m_byReference.Set(reference, cell, true);
    m_byParentMade = false;
}

// Only the node's parent field is changed and the index by parent marked stale. The
// m_ChildPositions arrays of the old and new parent nodes are left as they are, and callers adjust
// them themselves.
void CVYNTreeList::SetParentReference(POSITION position, LONG parent)
{
    if (!IsPosition(position))
        return;
    ToCell(position)->node->m_ParentReference = parent;
    m_byParentMade = false;
}

// upper_bound finds the first block that starts after the cell's address, so the block just before
// it is the only one that could hold the cell.
bool CVYNTreeList::IsCellOfBlocks(const Cell* cell) const
{
    const auto at = reinterpret_cast<std::uintptr_t>(cell);
    auto after = std::upper_bound(m_blockStarts.begin(), m_blockStarts.end(), at,
                                  [](std::uintptr_t address, const Block& b) { return address < b.start; });
    if (after == m_blockStarts.begin())
        return false;
    const Block& block = *std::prev(after);
    const std::uintptr_t offset = at - block.start;
    // The cell must lie within the block and on a cell boundary. For example, with a block at
    // start S, the address S + 3*sizeof(Cell) passes, while S + 3*sizeof(Cell) + 8 fails the
    // remainder test.
    return offset < block.cells * sizeof(Cell) && offset % sizeof(Cell) == 0;
}

bool CVYNTreeList::IsPosition(POSITION position) const
{
    // The three tests are: the position is not null, it points at a cell of some block, and that
    // cell holds a node (a free cell holds none).
    return position && IsCellOfBlocks(ToCell(position)) && ToCell(position)->node;
}

void CVYNTreeList::Reserve(int count)
{
    // A negative count is treated as 0.
    const auto total = static_cast<std::size_t>(std::max(count, 0));
    m_order.reserve(total);
    m_byReference.Reserve(total);
    const std::size_t inUse = m_order.size();
    // Only the shortfall is added. For example, with count 100, 30 cells in use and 10 free, one
    // block of 60 cells is added; with 40 free, nothing is added.
    if (total > inUse + m_freeCount)
        AddBlock(total - inUse - m_freeCount);
}

CVYNTreeNode* CVYNTreeList::NodeAt(POSITION position) const
{
    return IsPosition(position) ? ToCell(position)->node : nullptr;
}

CVYNTreeNode* CVYNTreeList::NodeByIndex(int i) const
{
    // m_order holds the cells in list order, so the index is 0-based and a lookup is constant
    // time.
    return i >= 0 && i < GetCount() ? m_order[static_cast<std::size_t>(i)]->node : nullptr;
}

POSITION CVYNTreeList::PositionByIndex(int i) const
{
    return i >= 0 && i < GetCount() ? ToPosition(m_order[static_cast<std::size_t>(i)]) : nullptr;
}

CVYNTreeNode* CVYNTreeList::NodeByReference(LONG reference) const
{
    Cell* cell = CellOfReference(reference);
    return cell ? cell->node : nullptr;
}

POSITION CVYNTreeList::PositionOfReference(LONG reference) const
{
    return ToPosition(CellOfReference(reference));
}

const std::vector<POSITION>& CVYNTreeList::PositionsOfCommand(LONG command) const
{
    // When the command has no nodes, a shared empty vector is returned, so callers always get a
    // valid reference and can test it with empty().
    static const std::vector<POSITION> none;
    auto it = m_byCommand.find(command);
    return it == m_byCommand.end() ? none : it->second;
}

const std::vector<CVYNTreeNode*>& CVYNTreeList::ChildrenOf(LONG parent) const
{
    // The index by parent is rebuilt from m_order in one pass after any change has marked it
    // stale. Each parent's vector therefore follows list order, and nodes with parent 0 are
    // gathered under key 0.
    if (!m_byParentMade) {
        m_byParent.clear();
        for (const Cell* cell : m_order)
            m_byParent[cell->node->m_ParentReference].push_back(cell->node);
        m_byParentMade = true;
    }
    static const std::vector<CVYNTreeNode*> none;
    auto it = m_byParent.find(parent);
    return it == m_byParent.end() ? none : it->second;
}

TreeState& TheTree()
{
    // The state is never deleted, so the tree's destructor never runs.
    static TreeState* state = new TreeState; // callers may come in until the process ends
    return *state;
}

LONG NthTreeReferenceOfCommand(LONG command, LONG value)
{
    const auto& positions = TheTree().tree.PositionsOfCommand(command);
    // value counts from 1: value 1 picks positions[0]. Zero, a negative value or a value beyond
    // the command's node count gives 0.
    if (value <= 0 || static_cast<std::size_t>(value) > positions.size())
        return 0;
    return TheTree().tree.NodeAt(positions[static_cast<std::size_t>(value - 1)])->m_Reference;
}

} // namespace tessaro

namespace {

// commandList[0] holds the count and the commands follow from index 1. For example, {2, 5, 7} has
// two entries, so command 7 is found and command 3 is not.
bool InList(const LONG* commandList, LONG command)
{
    LONG count = commandList[0];
    for (LONG i = 1; i <= count; ++i)
        if (commandList[i] == command)
            return true;
    return false;
}

// The number of components of the model: no chain of parents is longer.
LONG ComponentCount()
{
    // Only commands with a positive symbol type and a positive instance limit count, and a
    // negative instance count adds nothing.
    LONG total = 0;
    for (LONG c = 1; c <= TheProcessor().commandCount; ++c) {
        CommandRecord command = CommandAt(c);
        if (command.SymbolType() > 0 && command.InstanceLimit() > 0)
            total += std::max<LONG>(command.InstanceCount(), 0);
    }
    return total;
}

// The parent field of a component, as the tree reads it (its absolute value).
LONG ParentField(LONG r)
{
    ReferenceRecord record = ReferenceAt(r);
    // A missing record gives 0, which the callers treat as "no parent".
    return record ? std::abs(record.Parent()) : 0;
}

// Each component of the tree's commands, in the order the tree takes them:
// its command, the command's first reference and its own.
template <class Visit> void ForEachTreeComponent(Visit visit)
{
    for (LONG c : TheTree().treeCommands) {
        CommandRecord command = CommandAt(c);
        if (!command)
            continue;
        // A first reference of 0 is read as 1. The components are then first, first+1, …,
        // first+InstanceCount-1.
        LONG first = command.FirstReference() == 0 ? 1 : command.FirstReference();
        for (LONG k = 0; k < command.InstanceCount(); ++k)
            visit(c, first, first + k);
    }
}

// Lowers the error flag of a component not yet taken into the tree.
void TakeIntoTree(LONG r, LONG* counter)
{
    ReferenceRecord record = ReferenceAt(r);
    if (!record)
        return;
    // Only a remainder of 2 or 3 is acted on. Subtracting 2 turns it into 0 or 1, so calling this
    // twice for the same component changes it and the counter only once.
    LONG flag = record.Flags() % reference::ErrorFlagModulus;
    if (flag == 2 || flag == 3) {
        NoteModelChanged();
        record.SetInt32(reference::Flags, record.Flags() - 2);
        if (counter)
            --*counter;
    }
}

void TagForReevaluation(LONG c, LONG r)
{
    // The processor's shared block is passed by pointer.
    VYNEXPTAGCOMPFORREEVAL(c, r, 0, 0, TheProcessor().block.data());
}

LONG CommandOfReference(LONG r)
{
    return GETVYNCOMMANDFROMREFERENCE(r);
}

void Activate(LONG c, LONG r)
{
    Processor& p = TheProcessor();
    auto i = static_cast<std::size_t>(c);
    // A command beyond the sized vector is ignored. This covers the case before CREATEVYNTREE has
    // sized it.
    if (i >= p.activeReferences.size())
        return;
    if (i < p.previousActiveReferences.size())
        p.previousActiveReferences[i] = p.activeReferences[i];
    p.activeReferences[i] = r;
    // Recording c makes later steps of the same walk skip this command, so each command is
    // activated at most once per walk.
    TheTree().visited.push_back(c);
}

bool Visited(LONG c)
{
    const auto& visited = TheTree().visited;
    // This is a linear search over the commands activated in the current walk.
    return std::find(visited.begin(), visited.end(), c) != visited.end();
}

const std::vector<LONG>& FollowedCommands()
{
    TreeState& state = TheTree();
    // The flag is set before the lookups, so names that GETVYNINFO does not resolve are left out
    // and never retried.
    if (!state.followedResolved) {
        state.followedResolved = true;
        for (const char* name :
             {"CONSTRUCTION", "LAYERS", "POLYGON", "WINDOW", "GLASS-TYPE", "GLASS-TYPE-CODE", "PUMP"}) {
            VynInfo info;
            info.commandName = name;
            if (GETVYNINFO(&info, 1) && info.command > 0)
                state.followedCommands.push_back(info.command);
        }
    }
    return state.followedCommands;
}

// Numbers the tree depth first from the roots; a node's children are the
// pending nodes whose parent is its reference, in the reverse of list order.
// The children are found by parent in one sorted table, and each node's
// child array is sized once.
void NumberDepthFirst(const std::vector<POSITION>& roots, const std::vector<POSITION>& pending)
{
    // The algorithm is a sort followed by an explicit stack. Each node is numbered as it is
    // popped, starting from 0, and its child array is filled from one contiguous run of the sorted
    // table.
    CVYNTreeList& tree = TheTree().tree;
    struct Child {
        LONG parent;
        std::int32_t order; // in the reverse of list order
        POSITION position;
    };
    std::vector<Child> children;
    children.reserve(pending.size());
    // The reserved room is brought in once before it is filled, as done for the list's blocks.
    BringIntoMemory(children.data(), children.capacity() * sizeof(Child));
    for (auto it = pending.rbegin(); it != pending.rend(); ++it)
        children.push_back(
            {tree.NodeAt(*it)->m_ParentReference, static_cast<std::int32_t>(children.size()), *it});
    // Sorting by parent, then by order, makes each parent's children one run in reverse list
    // order. For example, pending A(5), B(5), C(7) becomes (7,0,C), (5,1,B), (5,2,A), which sorts
    // to B, A under 5, then C under 7.
    std::sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
        return a.parent != b.parent ? a.parent < b.parent : a.order < b.order;
    });
    // A parent's children go to the first node of its reference numbered.
    std::vector<bool> taken(children.size(), false);
    SHORT number = 0;
    std::vector<POSITION> stack;
    for (POSITION root : roots) {
        stack.push_back(root);
        while (!stack.empty()) {
            CVYNTreeNode* node = tree.NodeAt(stack.back());
            stack.pop_back();
            node->m_DepthFirstPosition = number++;
            // This is a binary search for the first child of this node's reference.
            auto first =
                std::lower_bound(children.begin(), children.end(), node->m_Reference,
                                 [](const Child& child, LONG parent) { return child.parent < parent; });
            auto index = static_cast<std::size_t>(first - children.begin());
            // The node gets no children when none have its reference as parent, or when an earlier
            // node with the same reference already took them.
            if (first == children.end() || first->parent != node->m_Reference || taken[index])
                continue;
            taken[index] = true;
            auto last = std::find_if(first, children.end(),
                                     [&](const Child& child) { return child.parent != node->m_Reference; });
            // The child array is sized once to the length of the run, then filled in place.
            node->m_ChildPositions.SetSize(static_cast<int>(last - first));
            int i = 0;
            for (auto child = first; child != last; ++child)
                node->m_ChildPositions.SetAt(i++, child->position);
            // Children are pushed from last to first, so the first child is popped and numbered
            // first. In the example above, B is numbered before A.
            for (auto child = last; child != first;)
                stack.push_back((--child)->position);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Building the tree
// ---------------------------------------------------------------------------

void INITVYNTREECOMMANDS(const LONG* commandList)
{
    win::CallExport(ModuleName, __func__, [&] {
        // A null list or a negative count leaves the tree commands as they are. A count of 0
        // empties them.
        if (!commandList || commandList[0] < 0)
            return;
        auto& commands = TheTree().treeCommands;
        // Entries 1 to count are copied; entry 0 holds only the count.
        commands.assign(commandList + 1, commandList + 1 + commandList[0]);
    });
}

void CREATEVYNTREE(LONG* counter)
{
    win::CallExport(ModuleName, __func__, 0, [&] {
        TreeState& state = TheTree();
        Processor& p = TheProcessor();
        // The tree is rebuilt from scratch on each call.
        state.tree.RemoveAll();
        std::vector<POSITION> roots;
        std::vector<POSITION> pending;
        LONG bound = ComponentCount();
        int nodes = 0;
        // The nodes are counted ahead so that Reserve makes every cell at once and the appends
        // below add no blocks.
        for (LONG c : state.treeCommands)
            if (CommandRecord command = CommandAt(c))
                nodes += std::max<LONG>(command.InstanceCount(), 0);
        state.tree.Reserve(nodes);
        pending.reserve(static_cast<std::size_t>(nodes));
        BringIntoMemory(pending.data(), pending.capacity() * sizeof(POSITION));
        ForEachTreeComponent([&](LONG c, LONG first, LONG r) {
            POSITION position = state.tree.Append(ParentField(r), c, r);
            CVYNTreeNode* node = state.tree.NodeAt(position);
            if (first > 1) {
                // Bounded by the number of components, so a cycle of
                // parents ends.
                SHORT depth = 0;
                // Depth counts the ancestors and stops at bound. For example, parent chain 10 → 4
                // → 0 gives depth 2.
                for (LONG a = node->m_ParentReference; a > 0 && depth < bound; a = ParentField(a))
                    ++depth;
                node->m_Depth = depth;
            }
            (node->m_ParentReference <= 0 ? roots : pending).push_back(position);
            TagForReevaluation(c, r);
            TakeIntoTree(r, counter);
        });
        NumberDepthFirst(roots, pending);
        LONG n = p.commandCount;
        // The vectors have n+1 entries so they can be indexed by command number 1 to n; entry 0
        // stays unused.
        p.activeReferences.assign(static_cast<std::size_t>(n) + 1, 0);
        p.previousActiveReferences.assign(static_cast<std::size_t>(n) + 1, 0);
        for (LONG c = 1; c <= n; ++c) {
            CVYNTreeNode* first = GETFIRSTVYNNODEBYCOMMAND(c);
            // Each command starts with its first node in list order as the active component, or 0
            // when it has none.
            p.activeReferences[static_cast<std::size_t>(c)] = first ? first->m_Reference : 0;
        }
        return 0;
    });
}

SHORT INSERTVYNTREENODE(LONG parent, LONG command, LONG reference, LONG* counter)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        CVYNTreeList& tree = TheTree().tree;
        // NodeAt turns down a null position, so a parent of 0 or less, or a parent with no node,
        // gives no depth and no child link.
        POSITION parentPosition = parent > 0 ? tree.PositionOfReference(parent) : nullptr;
        auto node = std::make_unique<CVYNTreeNode>(parent, command, reference);
        if (CVYNTreeNode* parentNode = tree.NodeAt(parentPosition))
            node->m_Depth = static_cast<SHORT>(parentNode->m_Depth + 1);
        POSITION position = tree.Append(std::move(node));
        // The child is added to its parent's array only after Append, since the position exists
        // only then. Its depth-first number is not set here.
        if (CVYNTreeNode* parentNode = tree.NodeAt(parentPosition))
            parentNode->m_ChildPositions.Add(position);
        // Taken into the tree, under a parent or not.
        TakeIntoTree(reference, counter);
        // The new component becomes active in a fresh walk only when its command has no active
        // component yet.
        if (GETACTIVEVYNREFERENCE(command) <= 0)
            SETACTIVEVYNREFERENCE(reference, 0, 1);
        return SHORT{1};
    });
}

LONG CHECKVYNTREECONTENTS(LONG command, LONG* counter, SHORT followFlag)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&] {
        Processor& p = TheProcessor();
        // An out-of-range command, a null counter, or a counter of 0 or less returns 0 and leaves
        // the counter untouched.
        if (command < 1 || command > p.commandCount || !counter || *counter <= 0)
            return LONG{0};
        std::vector<LONG> local{command};
        if (HasModel() && followFlag) {
            // local grows while it is being walked, so commands reached through keywords are
            // searched in turn, breadth first, and each command appears in it once.
            for (std::size_t i = 0; i < local.size(); ++i) {
                CommandRecord record = CommandAt(local[i]);
                LONG first = GlobalFirstKeyword(record);
                // The keyword count is taken across all keyword sets, and the product is computed
                // in 64 bits.
                LONG keywords = std::int64_t{record.KeywordCount()} * record.KeywordSets();
                for (LONG k = first; k < first + keywords; ++k) {
                    KeywordRecord keyword = KeywordAt(k);
                    if (!keyword || !IsSymbolDataType(keyword.DataType()))
                        continue;
                    LONG c = GETVYNCOMMANDFROMSYMBOLTYPE(keyword.SymbolType());
                    if (c > 0 && std::find(local.begin(), local.end(), c) == local.end())
                        local.push_back(c);
                }
            }
        }
        // The commands found are checked first, then the tree's remaining commands, so the result
        // favours the asked command and those it names.
        std::vector<LONG> order = local;
        for (LONG c : TheTree().treeCommands)
            if (std::find(local.begin(), local.end(), c) == local.end())
                order.push_back(c);
        LONG result = 0;
        auto& queue = TheTree().requiredKeyQueue;
        for (LONG c : order) {
            CommandRecord record = CommandAt(c);
            if (!record || record.SymbolType() <= 0)
                continue;
            LONG first = record.FirstReference();
            // The scan of a command's components stops at the first missing record.
            for (LONG r = first; r < first + record.InstanceCount(); ++r) {
                ReferenceRecord component = ReferenceAt(r);
                if (!component)
                    break;
                LONG flag = component.Flags() % reference::ErrorFlagModulus;
                if (flag != 2 && flag != 3)
                    continue;
                // The result is the first component with an error flag of 2 or 3 in this order, or
                // 0 when there is none.
                if (result == 0)
                    result = r;
                // A reference enters the queue once, however many times it is checked.
                if (std::find(queue.begin(), queue.end(), r) == queue.end())
                    queue.push_back(r);
                // A component not yet in the tree is inserted under its raw parent field.
                // INSERTVYNTREENODE lowers its flag and the counter.
                if (!TheTree().tree.NodeByReference(r)) {
                    INSERTVYNTREENODE(component.Parent(), c, r, counter);
                    TagForReevaluation(c, r);
                }
            }
        }
        *counter = 0;
        return result;
    });
}

SHORT HAVEVYNREFSTOCHECKFORREQKEYS()
{
    return win::CallExport(ModuleName, __func__,
                           [&]() -> SHORT { return TheTree().requiredKeyQueue.empty() ? 0 : 1; });
}

LONG GETNEXTVYNREFTOCHECKREQKEYSOF()
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        auto& queue = TheTree().requiredKeyQueue;
        if (queue.empty())
            return 0;
        // The queue is first in, first out, so references come back in the order they were queued.
        LONG r = queue.front();
        queue.pop_front();
        return r;
    });
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

SHORT GETVYNTREENUMNODES()
{
    return win::CallExport(ModuleName, __func__,
                           [&]() -> SHORT { return static_cast<SHORT>(TheTree().tree.GetCount()); });
}

CVYNTreeNode* GETVYNTREENODEBYINDEX(SHORT i)
{
    return win::CallExport(ModuleName, __func__,
                           [&]() -> CVYNTreeNode* { return TheTree().tree.NodeByIndex(i); });
}

CVYNTreeNode* GETVYNTREENODEBYPOSITION(POSITION position)
{
    return win::CallExport(ModuleName, __func__,
                           [&]() -> CVYNTreeNode* { return TheTree().tree.NodeAt(position); });
}

CVYNTreeNode* GETFIRSTVYNNODEBYCOMMAND(LONG command)
{
    return win::CallExport(ModuleName, __func__, [&]() -> CVYNTreeNode* {
        const auto& positions = TheTree().tree.PositionsOfCommand(command);
        return positions.empty() ? nullptr : TheTree().tree.NodeAt(positions.front());
    });
}

CVYNTreeNode* GETVYNNODEBYREFERENCE(LONG reference)
{
    return win::CallExport(ModuleName, __func__,
                           [&]() -> CVYNTreeNode* { return TheTree().tree.NodeByReference(reference); });
}

CVYNTreeNode* GETVYNNODEBYCOMMANDREFERENCE(LONG command, LONG n)
{
    return win::CallExport(ModuleName, __func__, [&]() -> CVYNTreeNode* {
        if (!ISVALIDVYNCOMMAND(command))
            return nullptr;
        // n is an offset from the command's first reference: n 0 names the first component.
        return TheTree().tree.NodeByReference(CommandAt(command).FirstReference() + n);
    });
}

SHORT ISVYNRELATED(LONG a, LONG b)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        CVYNTreeList& tree = TheTree().tree;
        // Walks up from `of` through parent references. The walk is bounded by the node count so a
        // cycle of parents ends, and an ancestor of 0 or less never matches.
        auto isAncestor = [&](LONG ancestor, LONG of) {
            CVYNTreeNode* node = tree.NodeByReference(of);
            for (int steps = 0; node && steps < tree.GetCount(); ++steps) {
                if (node->m_ParentReference == ancestor && ancestor > 0)
                    return true;
                node = node->m_ParentReference > 0 ? tree.NodeByReference(node->m_ParentReference) : nullptr;
            }
            return false;
        };
        // The result is 1 when either reference is an ancestor of the other in the tree.
        return isAncestor(a, b) || isAncestor(b, a) ? 1 : 0;
    });
}

SHORT GETNUMVYNCHILDRENINLIST(LONG parent, const LONG* commandList)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        if (!commandList)
            return 0;
        SHORT n = 0;
        // Uses the index by parent, so parent 0 counts top nodes whose command is in the list.
        for (const CVYNTreeNode* node : TheTree().tree.ChildrenOf(parent))
            if (InList(commandList, node->m_Command))
                ++n;
        return n;
    });
}

CVYNTreeNode* GETNTHVYNCHILDINLIST(LONG parent, SHORT n, const LONG* commandList, LONG* position)
{
    return win::CallExport(ModuleName, __func__, [&]() -> CVYNTreeNode* {
        if (!commandList)
            return nullptr;
        SHORT seen = 0;
        for (CVYNTreeNode* node : TheTree().tree.ChildrenOf(parent)) {
            if (!InList(commandList, node->m_Command))
                continue;
            // n counts from 0 among the matching children.
            if (seen++ == n) {
                if (position)
                    for (LONG j = 1; j <= commandList[0]; ++j)
                        if (commandList[j] == node->m_Command) {
                            *position = j - 1;
                            break;
                        }
                return node;
            }
        }
        return nullptr;
    });
}

SHORT GETNUMVYNOBJECTSINLIST(const LONG* commandList)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        if (!commandList)
            return 0;
        LONG n = 0;
        for (LONG j = 1; j <= commandList[0]; ++j)
            if (std::find(commandList + 1, commandList + j, commandList[j]) == commandList + j)
                n += static_cast<LONG>(TheTree().tree.PositionsOfCommand(commandList[j]).size());
        return static_cast<SHORT>(n);
    });
}

CVYNTreeNode* GETNTHVYNOBJECTINLIST(SHORT n, const LONG* commandList)
{
    return win::CallExport(ModuleName, __func__, [&]() -> CVYNTreeNode* {
        if (!commandList || n < 0)
            return nullptr;
        CVYNTreeList& tree = TheTree().tree;
        SHORT seen = 0;
        for (int i = 0; i < tree.GetCount(); ++i) {
            CVYNTreeNode* node = tree.NodeByIndex(i);
            // The walk follows list order, and n counts from 0 among the nodes whose command is in
            // the list.
            if (InList(commandList, node->m_Command) && seen++ == n)
                return node;
        }
        return nullptr;
    });
}

// ---------------------------------------------------------------------------
// Reassigning a parent and activating
// ---------------------------------------------------------------------------

SHORT VYNREASSIGNCHILD(LONG child, LONG symbol)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        if (!HasModel() || symbol <= 0 || child <= 0)
            return SHORT{0};
        // The symbol gives the new parent's command and then its reference; a failure at either
        // step gives 0.
        LONG parentCommand = GETVYNCOMMANDFROMSYMBOLIDX(symbol);
        LONG parent = parentCommand > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(parentCommand, symbol) : 0;
        ReferenceRecord record = ReferenceAt(child);
        LONG childCommand = CommandOfReference(child);
        if (parent <= 0 || !record || childCommand <= 0)
            return SHORT{0};
        // The new parent must be of the child's parent type ...
        CommandRecord childType = CommandAt(childCommand);
        CommandRecord parentType = CommandAt(parentCommand);
        if (childType.ParentLinkCode() <= 0 || parentType.LinkCode() != childType.ParentLinkCode())
            return SHORT{0};
        // ... and neither the child nor one of its descendants.
        LONG bound = ComponentCount();
        LONG steps = 0;
        // Walks up from the new parent, with the walk bounded so a cycle ends. If the child is
        // found, the move would make the child its own ancestor.
        for (LONG a = parent; a > 0 && steps <= bound; a = ParentField(a), ++steps)
            if (a == child)
                return SHORT{0};
        // The old parent is read as ParentField reads it, through the absolute value.
        LONG old = std::abs(record.Parent());
        NoteModelChanged();
        // The record's parent is written before the tree is changed.
        StoreContentWord(record.data() + reference::Parent, parent);
        CVYNTreeList& tree = TheTree().tree;
        POSITION position = tree.PositionOfReference(child);
        if (CVYNTreeNode* oldNode = old > 0 ? tree.NodeByReference(old) : nullptr) {
            auto& children = oldNode->m_ChildPositions;
            // Walking backwards keeps the indices of entries not yet checked valid while entries
            // are removed.
            for (int i = children.GetSize() - 1; i >= 0; --i)
                if (children[i] == position)
                    children.RemoveAt(i);
        }
        if (CVYNTreeNode* newNode = tree.NodeByReference(parent); newNode && position)
            newNode->m_ChildPositions.Add(position);
        // Changes only the tree node's parent field and marks the index by parent stale; m_Depth
        // is not recomputed.
        tree.SetParentReference(position, parent);
        return SHORT{1};
    });
}

SHORT SETACTIVEVYNREFERENCE(LONG r, SHORT keywordsOnly, SHORT freshWalk)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        Processor& p = TheProcessor();
        TreeState& state = TheTree();
        if (p.activeReferences.empty() || r <= 0)
            return SHORT{0};
        // A fresh walk forgets which commands the last walk activated. The nested calls below pass
        // 0, so they share this walk.
        if (freshWalk)
            state.visited.clear();
        LONG c = CommandOfReference(r);
        // A command already activated in this walk stops the call, and the call returns 0.
        if (c <= 0 || Visited(c))
            return SHORT{0};
        // A reference in its command's range but past its components names
        // none: the active components stay as they are.
        if (std::int64_t{r} >= std::int64_t{CommandAt(c).FirstReference()} + CommandAt(c).InstanceCount())
            return SHORT{0};
        LONG n = p.commandCount;
        if (keywordsOnly == 0) {
            CommandRecord command = CommandAt(c);
            if (command.LinkCode() > 0) {
                // For each child type linked to c, if its active component is not already under r,
                // the first component of that type whose raw parent field equals r becomes active.
                for (LONG i = 1; i <= n; ++i) {
                    CommandRecord child = CommandAt(i);
                    if (child.SymbolType() <= 0 || child.InstanceLimit() <= 0 ||
                        child.ParentLinkCode() != command.LinkCode() || child.InstanceCount() <= 0)
                        continue;
                    if (GETVYNPARENTREFIDX(ActiveReference(i)) == r)
                        continue;
                    LONG first = child.FirstReference();
                    for (LONG k = first; k < first + child.InstanceCount(); ++k) {
                        ReferenceRecord record = ReferenceAt(k);
                        if (!record)
                            break;
                        if (record.Parent() == r) {
                            if (ActiveReference(i) != k)
                                Activate(i, k);
                            break;
                        }
                    }
                }
            }
            CVYNTreeList& tree = state.tree;
            CVYNTreeNode* node = tree.NodeByReference(r);
            // A component of a type outside the tree (the construction, layers
            // or glass type a wall names) has no node to walk from: it becomes
            // the active one of its type by itself.
            if (!node && ActiveReference(c) != r && !Visited(c))
                Activate(c, r);
            // Walks from r's node up to the root and activates each ancestor's command with that
            // ancestor. The walk is bounded by the node count plus one.
            for (int steps = 0; node && steps <= tree.GetCount(); ++steps) {
                LONG nc = node->m_Command;
                if (nc >= 1 && nc <= n && ActiveReference(nc) != node->m_Reference && !Visited(nc))
                    Activate(nc, node->m_Reference);
                node = node->m_ParentReference > 0 ? tree.NodeByReference(node->m_ParentReference) : nullptr;
            }
        }
        CommandRecord command = CommandAt(c);
        LONG first = GlobalFirstKeyword(command);
        const auto& followed = FollowedCommands();
        // Only the keywords of the first set are checked, and only symbol keywords whose target is
        // one of the followed commands.
        for (LONG k = first; k < first + command.KeywordCount(); ++k) {
            KeywordRecord keyword = KeywordAt(k);
            if (!keyword || !IsSymbolDataType(keyword.DataType()))
                continue;
            LONG target = GETVYNCOMMANDFROMSYMBOLTYPE(keyword.SymbolType());
            if (target <= 0 || std::find(followed.begin(), followed.end(), target) == followed.end())
                continue;
            CellValue value = ReadKeywordCell(c, k, ActiveReference(c), 0, 0, 2);
            if (value.status <= 0 || value.bits <= 0)
                continue;
            LONG named = GETVYNREFIDXFROMCOMSYMIDXS(target, value.bits);
            // Each component named this way is activated in turn, sharing the visited list so the
            // recursion cannot return to a command.
            if (named > 0)
                SETACTIVEVYNREFERENCE(named, 0, 0);
        }
        return SHORT{1};
    });
}

LONG GETACTIVEVYNREFERENCE(LONG command)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        Processor& p = TheProcessor();
        // Returns 0 before CREATEVYNTREE has sized the vector, and for a command out of range.
        if (p.activeReferences.empty() || command < 1 || command > p.commandCount)
            return 0;
        return p.activeReferences[static_cast<std::size_t>(command)];
    });
}

bool tessaro::TreeFollowsParents()
{
    bool follows = true;
    ForEachTreeComponent([&](LONG, LONG, LONG r) {
        const CVYNTreeNode* node = TheTree().tree.NodeByReference(r);
        // A component with no node or no record counts as following. follows never turns true
        // again once it is false, though every component is still visited.
        follows = follows && (!node || !ReferenceAt(r) || node->m_ParentReference == ParentField(r));
    });
    return follows;
}
