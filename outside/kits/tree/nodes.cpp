/*
 * Keeps one tree's nodes in a map keyed by handle, with pointer vectors for the roots, each node's
 * children and the insertion order that gives node numbers. Lists are vectors of NodeContent keyed
 * by their own handles; Insert copies list entries into new nodes, so a list may be freed right
 * after. Removal drops a subtree from the numbering before erasing its nodes from the map.
 */
#include "nodes.h"

#include <algorithm>
#include <set>

namespace tree {

namespace {

// Handles of nodes and lists come from one counter for the whole kit, so a
// handle of a removed node or a freed list is never taken for a new one.
std::uint32_t NextHandle()
{
    static std::uint32_t next = 0;
    // Skips 0, which stands for no node or list: after 0xFFFFFFFF the counter wraps to 0 and is
    // bumped to 1.
    if (++next == 0)
        ++next;
    return next;
}

} // namespace

Node* Nodes::Find(NodeHandle handle) const
{
    auto found = m_nodes.find(handle);
    return found == m_nodes.end() ? nullptr : const_cast<Node*>(&found->second);
}

bool Nodes::Insert(Node* parent, int count, ListHandle list)
{
    auto found = m_lists.find(list);
    // Checked before any node is made, so a refusal inserts nothing; a count of 0 inserts nothing
    // and succeeds.
    if (found == m_lists.end() || count < 0 || static_cast<std::size_t>(count) > found->second.size())
        return false;
    std::vector<Node*>& siblings = parent ? parent->children : m_roots;
    for (int i = 0; i < count; ++i) {
        const NodeHandle handle = NextHandle();
        // Pointers to map elements stay valid through rehashing, so parent, children and numbering
        // can hold them.
        Node& node = m_nodes.try_emplace(handle).first->second;
        node.handle = handle;
        node.parent = parent;
        node.content = found->second[static_cast<std::size_t>(i)];
        siblings.push_back(&node);
        m_numbered.push_back(&node);
    }
    return true;
}

void Nodes::Forget(Node& node)
{
    for (Node* child : node.children)
        Forget(*child);
    m_nodes.erase(node.handle);
}

void Nodes::RemoveChildren(Node& node)
{
    if (node.children.empty())
        return;
    std::set<const Node*> gone;
    std::vector<const Node*> pending(node.children.begin(), node.children.end());
    while (!pending.empty()) {
        const Node* next = pending.back();
        pending.pop_back();
        gone.insert(next);
        pending.insert(pending.end(), next->children.begin(), next->children.end());
    }
    // Numbers close up: with nodes 0 to 5 where 2, 3 and 4 are removed, node 5 becomes number 2.
    std::erase_if(m_numbered, [&](const Node* n) { return gone.contains(n); });
    // The subtree is detached before Forget erases it; clear leaves the moved-from vector surely
    // empty.
    std::vector<Node*> children = std::move(node.children);
    node.children.clear();
    for (Node* child : children)
        Forget(*child);
}

void Nodes::RemoveAll()
{
    m_roots.clear();
    m_numbered.clear();
    m_nodes.clear();
}

Node* Nodes::OfNumber(int number) const
{
    if (number < 0 || number >= Count())
        return nullptr;
    return m_numbered[static_cast<std::size_t>(number)];
}

int Nodes::NumberOf(const Node& node) const
{
    auto found = std::find(m_numbered.begin(), m_numbered.end(), &node);
    return found == m_numbered.end() ? -1 : static_cast<int>(found - m_numbered.begin());
}

std::vector<Row> Nodes::Rows() const
{
    std::vector<Row> rows;
    rows.reserve(m_nodes.size());
    struct Pending {
        Node* node;
        int level;
    };
    std::vector<Pending> stack;
    // Roots and children are pushed in reverse, so rows come out parent first: roots A, B with A's
    // child C give A, C, B.
    for (auto root = m_roots.rbegin(); root != m_roots.rend(); ++root)
        stack.push_back({*root, 0});
    while (!stack.empty()) {
        Pending next = stack.back();
        stack.pop_back();
        rows.push_back({next.node, next.level});
        for (auto child = next.node->children.rbegin(); child != next.node->children.rend(); ++child)
            stack.push_back({*child, next.level + 1});
    }
    return rows;
}

ListHandle Nodes::AllocList(int count)
{
    if (count <= 0)
        return 0;
    ListHandle handle = NextHandle();
    m_lists.emplace(handle, std::vector<NodeContent>(static_cast<std::size_t>(count)));
    return handle;
}

bool Nodes::FreeList(ListHandle list)
{
    // True only for the first free of a list.
    return m_lists.erase(list) == 1;
}

NodeContent* Nodes::ListEntry(ListHandle list, int position)
{
    auto found = m_lists.find(list);
    if (found == m_lists.end() || position < 0 || static_cast<std::size_t>(position) >= found->second.size())
        return nullptr;
    return &found->second[static_cast<std::size_t>(position)];
}

} // namespace tree
