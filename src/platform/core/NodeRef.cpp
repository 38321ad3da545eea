/*
 * Turns text such as "Enemy/Gun#2" into a list of names plus a match number, then searches the
 * scene trees for that node. FindNode hands one countdown to each Walk, so matches add up across
 * roots and scenes. Walk tests a node's own name first and leaves the outer names to HasAncestors.
 */
#include "platform/core/NodeRef.h"

#include <charconv>

#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace eng {
namespace {

// Whether `node`'s ancestors, read upwards, contain names[0..count) in order
// (innermost ancestor matched against the innermost name first).
bool HasAncestors(const Node* node, const std::vector<std::string>& names, std::size_t count) {
  const Node* n = node->GetParent();
  while (count > 0 && n) {
    // Ancestors that do not match are skipped, so gaps are allowed. Taking the nearest match loses
    // nothing, since it leaves the most ancestors for the remaining names.
    if (n->GetName() == names[count - 1]) --count;
    n = n->GetParent();
  }
  return count == 0;
}

// Pre-order walk; returns the match once `left` reaches 0.
Node* Walk(Node* node, const NodeRef& ref, int& left) {
  // Returning here leaves out the whole subtree too.
  if (node->IsDestroyRequested()) return nullptr;
  // The decrement comes last so that only full matches count.
  if (node->GetName() == ref.names.back() && HasAncestors(node, ref.names, ref.names.size() - 1) && --left == 0)
    return node;
  for (const auto& child : node->Children())
    if (Node* found = Walk(child.get(), ref, left)) return found;
  return nullptr;
}

}  // namespace

std::optional<NodeRef> ParseNodeRef(std::string_view text, std::string& error) {
  NodeRef ref;
  std::size_t hash = text.rfind('#');
  if (hash != std::string_view::npos) {
    std::string_view digits = text.substr(hash + 1);
    int k = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    // The number must use up all the text after '#': "2x" stops early and is rejected, as is a
    // value too big for int.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || k < 1) {
      error = "'" + std::string(text) + "': '#' must be followed by a whole number >= 1";
      return std::nullopt;
    }
    ref.index = k;
    text = text.substr(0, hash);
  }
  std::size_t start = 0;
  while (true) {
    std::size_t slash = text.find('/', start);
    std::string_view part = text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty()) {
      error = "'" + std::string(text) + "': empty node name";
      return std::nullopt;
    }
    ref.names.emplace_back(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return ref;
}

Node* FindNode(const World& world, const NodeRef& ref) {
  // Walk reads names.back(), so an empty list must stop here.
  if (ref.names.empty() || ref.index < 1) return nullptr;
  int left = ref.index;
  for (Scene* scene : world.AllScenes())
    for (const auto& root : scene->Roots())
      if (Node* found = Walk(root.get(), ref, left)) return found;
  return nullptr;
}

}  // namespace eng
