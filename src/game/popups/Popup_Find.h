#pragma once
// Element lookups shared by the game's popups beside eng::FindBelow (NodeRef.h,
// one node or component by exact name): every node of one name in hierarchy
// order. A missing element reads as an empty handle; the popups skip empty handles.
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataManager.h"
#include "platform/core/Node.h"
#include "platform/core/NodeRef.h"
#include "platform/core/Object.h"

namespace popup_find {

// Every node named `name` in the subtree of `root`, depth-first pre-order.
inline void All_Named(eng::Node* root, std::string_view name, std::vector<eng::Node*>& out) {
  if (root == nullptr) return;
  if (root->GetName() == name) out.push_back(root);
  for (const auto& oChild : root->Children()) All_Named(oChild.get(), name, out);
}

// The T of every node named `name` below `root`, in hierarchy order; a node
// without a T is skipped.
template <typename T>
std::vector<eng::Handle<T>> All(eng::Node* root, std::string_view name) {
  std::vector<eng::Node*> oNodes;
  All_Named(root, name, oNodes);
  std::vector<eng::Handle<T>> oOut;
  for (eng::Node* pNode : oNodes)
    if (T* pComp = pNode->GetComponent<T>()) oOut.emplace_back(pComp);
  return oOut;
}

// The picture of gun `num` of kind `gun`, by its path, so it loads whether or
// not the start scene preloaded the gun pictures.
inline std::string Gun_Sprite(EGun gun, int num) { return "Sprites/UI/Guns/" + DataManager::Get_Gun_Sprit_Key(gun, num); }

inline void Set_Shown(eng::Node* node, bool isShow) {
  if (node != nullptr) node->SetActive(isShow);
}
template <typename T>
void Set_Shown(const eng::Handle<T>& ref, bool isShow) {
  if (T* pComp = ref.Get()) pComp->GetNode()->SetActive(isShow);
}
inline void Set_Shown(const eng::Handle<eng::Node>& ref, bool isShow) { Set_Shown(ref.Get(), isShow); }

}  // namespace popup_find
