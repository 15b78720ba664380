// The component tree: a doubly linked list of nodes in the order they were
// appended, whose positions (pointers to list cells) stay valid until the
// list is emptied, with indexes by reference, by command and by parent so
// that look-ups do not walk the list. A node's parent is changed through
// SetParentReference only, which keeps the index by parent in step. A node
// the list makes itself lives in its cell; one handed to it is owned apart.
#pragma once

#include "referenceindex.h"
#include "tessaro/treenode.h"
#include "win/types.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tessaro {

class CVYNTreeList : public CObject {
    DECLARE_DYNAMIC(CVYNTreeList)
public:
    CVYNTreeList() = default;
    ~CVYNTreeList() override;

    // Makes room for `count` nodes in all, so that filling the list with
    // them grows nothing; the room is brought into memory at one call.
    void Reserve(int count);
    POSITION Append(std::unique_ptr<CVYNTreeNode> node);
    // Appends a node made in place in its cell.
    POSITION Append(LONG parentReference, LONG command, LONG reference);
    void RemoveAll();
    // Takes one node out of the list and destroys it; other positions stay
    // valid.
    void Remove(POSITION position);
    // Gives the node at `position` a new reference, keeping the index by
    // reference in step.
    void SetReference(POSITION position, LONG reference);
    // Gives the node at `position` another parent.
    void SetParentReference(POSITION position, LONG parent);

    int GetCount() const { return static_cast<int>(m_order.size()); }
    CVYNTreeNode* NodeAt(POSITION position) const;
    // The i-th node (0-based) in list order; null outside the list.
    CVYNTreeNode* NodeByIndex(int i) const;
    POSITION PositionByIndex(int i) const;
    CVYNTreeNode* NodeByReference(LONG reference) const;
    POSITION PositionOfReference(LONG reference) const;
    // The nodes of one command in list order.
    const std::vector<POSITION>& PositionsOfCommand(LONG command) const;
    // The nodes whose parent is `parent` (0: the top nodes) in list order.
    // The index is made in one walk of the list when first asked for after
    // a change.
    const std::vector<CVYNTreeNode*>& ChildrenOf(LONG parent) const;
    bool IsPosition(POSITION position) const;

private:
    // Left uninitialised when a block is made, so that its pages are first
    // touched when they are brought in at once.
    struct Cell {
        Cell* prev;
        Cell* next;
        CVYNTreeNode* node;
        // Room for a node the list makes itself.
        alignas(CVYNTreeNode) std::byte room[sizeof(CVYNTreeNode)];

        CVYNTreeNode* Room() { return reinterpret_cast<CVYNTreeNode*>(room); }
        void Clear() { prev = next = nullptr, node = nullptr; }
        // Destroys the cell's node, in place or owned apart.
        void DestroyNode();
    };
    // Cells are handed out of blocks; a cell in use holds its node, a free
    // one none.
    static constexpr std::size_t BlockSize = 64;
    struct Block {
        std::uintptr_t start;
        std::size_t cells;
    };

    Cell* NewCell();
    // Adds a block of `cells` free cells.
    void AddBlock(std::size_t cells);
    POSITION Link(Cell* cell);
    // Whether `cell` is a cell of one of the blocks, at a cell's place.
    bool IsCellOfBlocks(const Cell* cell) const;
    static POSITION ToPosition(Cell* cell) { return reinterpret_cast<POSITION>(cell); }
    static Cell* ToCell(POSITION position) { return reinterpret_cast<Cell*>(position); }
    Cell* CellOfReference(LONG reference) const;
    void UnindexReference(LONG reference, const Cell* cell);

    Cell* m_head = nullptr;
    Cell* m_tail = nullptr;
    Cell* m_free = nullptr;
    std::size_t m_freeCount = 0;
    std::vector<std::unique_ptr<Cell[]>> m_blocks;
    std::vector<Block> m_blockStarts; // the blocks, in ascending order of address
    std::vector<Cell*> m_order;
    ReferenceIndex<Cell> m_byReference;
    std::unordered_map<LONG, std::vector<POSITION>> m_byCommand;
    mutable std::unordered_map<LONG, std::vector<CVYNTreeNode*>> m_byParent;
    mutable bool m_byParentMade = false;
};

// The tree and its companions, which live as long as TESSARO.
struct TreeState {
    CVYNTreeList tree;
    std::vector<LONG> treeCommands;
    std::deque<LONG> requiredKeyQueue;
    std::vector<LONG> visited;
    std::vector<LONG> followedCommands;
    bool followedResolved = false;
};
TreeState& TheTree();

// The reference of the value-th node (from 1) of `command` in tree order, 0
// when there is none.
LONG NthTreeReferenceOfCommand(LONG command, LONG value);
// Whether every component of the tree stands under the parent its record
// names (a parent put back by a checkpoint leaves the tree behind).
bool TreeFollowsParents();

} // namespace tessaro
