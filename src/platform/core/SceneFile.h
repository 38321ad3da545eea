#pragma once
// Node trees as data: templates ("Prefabs/Popup/Popup_Stage") and scene files
// ("Scenes/<name>"), both JSON files under the assets folder (comments allowed).
//
// A node:
//   { "name": "btn_play", "active": true, "tag": "Untagged", "layer": 5,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Button", "target": { "node": "Frame/img_bg" } } ],
//     "children": [ ... ] }
// A child may instead be { "template": "Prefabs/Other", "name": ..., "position": ... }:
// a copy of that template with the given overrides.
// A scene file: { "nodes": [ node, node, ... ] }.
//
// References inside a tree: { "node": "A/B" } is the node reached from the tree's
// root by child names (in a scene file the path starts with a top-level node's
// name; "" is the root itself); add "component": "TypeName" for a component of
// that node (without it: the first component of the expected kind). Written
// copies use index paths ("#0/2") so repeated names stay unambiguous.
//
// Errors (malformed JSON, unknown component types, bad fields, unresolved
// references, missing files) are logged naming the file and the problem; what can
// be built is built.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class World;
class Scene;
class Node;

// Builds a node tree from JSON into `world` under `parent` (null: top level of
// the active scene). `source` names the file in error messages. Components wake
// only after the whole tree exists and its references are resolved.
Node* BuildNodeTree(World& world, const nlohmann::json& data, Node* parent, const std::string& source);

// The JSON of a live tree, references inside it as index paths; references
// outside it are listed in `externals` and written as { "external": index }.
nlohmann::json WriteNodeTree(const Node& root, std::vector<class Object*>* externals = nullptr);

// Cached, parsed template by resource path; null (logged) when missing or broken.
std::shared_ptr<const nlohmann::json> LoadTemplate(const std::string& resourcePath);
// A copy of the template, or null (logged).
Node* InstantiateTemplate(World& world, const std::string& resourcePath, Node* parent = nullptr);
void ClearTemplateCache();

bool SceneFileExists(const std::string& sceneName);
bool LoadSceneFile(World& world, Scene& scene, const std::string& sceneName);

}  // namespace eng
