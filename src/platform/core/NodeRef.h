#pragma once
// Nodes by name. Below a known root (how components find their elements):
//   FindBelow(root, name)     the first node of exactly that name in root's
//                             subtree (root included, depth-first pre-order)
//   FindBelow<T>(root, name)  a handle to the T on that node (T = Node: the
//                             node itself); empty when the node or its T is missing
// A null root finds nothing.
//
// References to nodes by name, as scripts and tools write them:
//   NAME       the first node of exactly that name
//   A/B        the first node named B anywhere below a node named A (any depth;
//              A/B/C: a C below a B below an A)
//   NAME#K     the K-th match (from 1) of either form
// Matches are counted in a depth-first pre-order walk of every loaded scene in
// World::AllScenes order (the scene of nodes kept across loads last), inactive
// nodes included, nodes whose destruction was requested skipped. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace eng {

class World;

inline Node* FindBelow(Node* root, std::string_view name) {
  return root != nullptr ? root->FindInSubtree(name) : nullptr;
}

template <typename T>
Handle<T> FindBelow(Node* root, std::string_view name) {
  Node* node = FindBelow(root, name);
  if constexpr (std::is_same_v<T, Node>) {
    return Handle<Node>(node);
  } else {
    return Handle<T>(node != nullptr ? node->GetComponent<T>() : nullptr);
  }
}

struct NodeRef {
  std::vector<std::string> names;  // outermost first; the last one is the node's own name
  int index = 1;                   // which match, from 1
};

// Reads a reference; nullopt with `error` saying what is wrong (an empty name,
// a '#' not followed by a whole number >= 1).
std::optional<NodeRef> ParseNodeRef(std::string_view text, std::string& error);

// The reference's node, or null.
Node* FindNode(const World& world, const NodeRef& ref);

}  // namespace eng
