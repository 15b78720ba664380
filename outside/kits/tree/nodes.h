// The nodes of one tree and the lists that prepare them, apart from any
// window: handles, numbering, user data copies and the rows that show.
#pragma once

#include "tree/tree.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tree {

// What a node carries, as prepared in a list and kept in the tree.
struct NodeContent {
    std::string text;
    std::optional<std::vector<std::byte>> data; // the caller's bytes, copied
    int picture = -1;                           // -1: none
    int marker = -1;                            // a two-state picture, -1: none
};

struct Node {
    NodeHandle handle = 0;
    Node* parent = nullptr;
    std::vector<Node*> children;
    NodeContent content;
};

struct Row {
    Node* node;
    int level;
};

class Nodes {
public:
    Node* Find(NodeHandle handle) const;

    // Inserts the first `count` entries of a list as the last children of
    // `parent` (null: roots), numbered from Count() on. False, with nothing
    // inserted, when the list is unknown or shorter than `count`.
    bool Insert(Node* parent, int count, ListHandle list);
    void RemoveChildren(Node& node);
    void RemoveAll();

    int Count() const { return static_cast<int>(m_numbered.size()); }
    Node* OfNumber(int number) const;
    int NumberOf(const Node& node) const;

    // The rows shown from top to bottom: every root, and under a node its children.
    std::vector<Row> Rows() const;

    ListHandle AllocList(int count);
    bool FreeList(ListHandle list);
    // The entry at `position` of a list, null when either is unknown.
    NodeContent* ListEntry(ListHandle list, int position);

private:
    void Forget(Node& node);

    std::unordered_map<NodeHandle, Node> m_nodes; // elements stay in place
    std::vector<Node*> m_roots;
    std::vector<Node*> m_numbered; // in the order of insertion
    std::map<ListHandle, std::vector<NodeContent>> m_lists;
};

} // namespace tree
