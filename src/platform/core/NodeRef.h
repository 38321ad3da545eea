#pragma once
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
#include <vector>

namespace eng {

class Node;
class World;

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
