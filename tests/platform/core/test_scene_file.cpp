/*
 * Loads small JSON templates and scenes from a temporary assets folder and compares the nodes,
 * fields and references that come out with the text that went in. Linker is the component the JSON
 * describes: its VisitFields supplies the key names, and its Awake records whether its target was
 * already set. The fixture registers Linker and points AppFacts at the folder before a test loads
 * anything. Bad content is checked through captured error logs as well as return values.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFile.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"

namespace eng {
namespace {

// Has plain values, a node reference, a component reference and a list of references, so one
// component covers these forms of JSON field.
class Linker : public Component {
 public:
  std::string label;
  float speed = 1.5f;
  glm::vec3 offset{0};
  Handle<Node> target;
  Handle<Linker> peer;
  std::vector<Handle<Node>> many;
  // VisitFields leaves this out, so JSON cannot set it; it turns true only when Awake runs with
  // target already resolved.
  bool awokeWithTarget = false;
  // The names are the JSON keys, so renaming one breaks the texts below. Plain values go through
  // Field and handles through Ref, which the JSON writes as objects with a node path.
  void VisitFields(FieldVisitor& v) override {
    Component::VisitFields(v);
    v.Field("label", label);
    v.Field("speed", speed);
    v.Field("offset", offset);
    v.Ref("target", target);
    v.Ref("peer", peer);
    v.Ref("many", many);
  }
  void Awake() override { awokeWithTarget = static_cast<bool>(target); }
};

// Base classes are constructed before members and destroyed after them, so world lives entirely
// within the lifetime of FreshServices.
class SceneFileTest : public ::testing::Test, private FreshServices {
 protected:
  void SetUp() override {
    ComponentRegistry::Register<Linker>("Linker");
    // The process id keeps test processes running at the same time out of each other's folder.
    // Tests within one process reuse the name, which works because TearDown removes the folder.
    dir = std::filesystem::temp_directory_path() / ("ls-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Prefabs");
    std::filesystem::create_directories(dir / "Scenes");
    AppFacts::Instance().assetsPath = dir.string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // A failed ASSERT here leaves only Write; the calling test records the failure and runs on.
  void Write(const std::string& rel, const std::string& text) { ASSERT_TRUE(fs::WriteFileAtomic((dir / rel).string(), text)); }
  std::filesystem::path dir;
  World world;
};

TEST_F(SceneFileTest, TemplateWithNestedNodesAndCrossReferences) {
  Write("Prefabs/Part.json", R"({ "name": "Part", "components": [ { "type": "Linker", "label": "part", "target": { "node": "Tip" } } ],
                                  "children": [ { "name": "Tip" } ] })");
  // The root's references name nodes that appear later in the text, so they can resolve only once
  // the children exist. Paths start at the node holding the component, and an empty path means
  // that node itself.
  Write("Prefabs/Popup.json", R"({
    // comments are allowed
    "name": "Popup", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
    "components": [ { "type": "Linker", "label": "root", "speed": 4, "offset": [1, 0, 0],
                      "target": { "node": "Frame/btn_play" },
                      "peer": { "node": "Frame/btn_play", "component": "Linker" },
                      "many": [ { "node": "Frame" }, { "node": "" } ] } ],
    "children": [ { "name": "Frame", "active": false,
                    "children": [ { "name": "btn_play", "tag": "Button", "components": [ { "type": "Linker", "label": "btn" } ] } ] },
                  { "template": "Prefabs/Part", "name": "PartCopy", "position": [0, 1, 0] } ] })");
  // Two copies of one template exist at once, so a lookup that took the first "btn_play" in the
  // world would fail the check on b.
  Node* a = InstantiateTemplate(world, "Prefabs/Popup");
  Node* b = InstantiateTemplate(world, "Prefabs/Popup");
  ASSERT_TRUE(a && b);
  auto* la = a->GetComponent<Linker>();
  EXPECT_EQ(la->label, "root");
  EXPECT_FLOAT_EQ(la->speed, 4.0f);
  EXPECT_EQ(la->offset, glm::vec3(1, 0, 0));
  EXPECT_EQ(la->target.Get(), a->Find("Frame/btn_play"));
  EXPECT_EQ(la->peer.Get(), a->Find("Frame/btn_play")->GetComponent<Linker>());
  ASSERT_EQ(la->many.size(), 2u);
  EXPECT_EQ(la->many[0].Get(), a->Find("Frame"));
  EXPECT_EQ(la->many[1].Get(), a);
  EXPECT_TRUE(la->awokeWithTarget) << "components wake after references resolve";
  EXPECT_EQ(b->GetComponent<Linker>()->target.Get(), b->Find("Frame/btn_play")) << "each copy points into itself";
  // Frame is inactive, yet the lookups above went through it: Find also descends into inactive
  // nodes.
  EXPECT_FALSE(a->Find("Frame")->IsActiveSelf());
  EXPECT_EQ(a->Find("Frame/btn_play")->GetTag(), "Button");
  EXPECT_EQ(a->GetLayer(), 5);
  EXPECT_NEAR(a->GetLocalEulerAngles().y, 90.0f, 1e-3f);
  // The nesting entry's name and position apply to the copy, so it is found as PartCopy and not as
  // Part.
  Node* part = a->Find("PartCopy");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetLocalPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(part->GetComponent<Linker>()->target.Get(), part->Find("Tip")) << "nested template resolves against itself";
  // A template under a parent keeps its local pose.
  Node* holder = world.CreateNode("holder");
  // If the world pose were kept instead, the copy's local x would be 1 - 10 = -9.
  holder->SetLocalPosition({10, 0, 0});
  Node* c = InstantiateTemplate(world, "Prefabs/Popup", holder);
  EXPECT_EQ(c->GetParent(), holder);
  EXPECT_EQ(c->GetLocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(SceneFileTest, BadContentIsLoggedWithFileAndProblem) {
  struct Case {
    const char* file;
    const char* text;
    const char* needle;
  };
  const Case cases[] = {
      {"Prefabs/Broken.json", R"({ "name": "x", )", "malformed JSON"},
      {"Prefabs/Unknown.json", R"({ "name": "x", "components": [ { "type": "NoSuchThing" } ] })", "unknown component type 'NoSuchThing'"},
      {"Prefabs/BadField.json", R"({ "name": "x", "components": [ { "type": "Linker", "speed": "fast" } ] })", "field 'speed': expected a number"},
      {"Prefabs/BadRef.json", R"({ "name": "x", "components": [ { "type": "Linker", "target": { "node": "Nope" } } ] })", "no node at path 'Nope'"},
  };
  for (const auto& c : cases) {
    Write(c.file, c.text);
    // A new capture for each case, so an error logged by an earlier one cannot satisfy the checks.
    LogCapture log;
    // Cuts the five characters of ".json": "Prefabs/BadRef.json" becomes "Prefabs/BadRef", the
    // form that InstantiateTemplate takes.
    std::string path = std::string(c.file).substr(0, std::string(c.file).size() - 5);
    Node* n = InstantiateTemplate(world, path);
    EXPECT_TRUE(log.Contains(c.needle, LogType::Error)) << c.file;
    EXPECT_TRUE(log.Contains(path, LogType::Error)) << "the message names " << path;
    // Broken.json does not parse, so nothing is required of its result. In the other cases one
    // component, field or reference is bad, and the node must still be built.
    if (std::string(c.file) != "Prefabs/Broken.json") {
      EXPECT_NE(n, nullptr) << "what can be built is built";
    }
  }
  LogCapture log;
  EXPECT_EQ(InstantiateTemplate(world, "Prefabs/Missing"), nullptr);
  EXPECT_TRUE(log.Contains("missing template 'Prefabs/Missing'", LogType::Error));
  EXPECT_FALSE(world.LoadScene("NoScene"));
}

TEST_F(SceneFileTest, SceneFileLoadsWithReferencesAcrossTopLevelNodes) {
  // Manager comes first but points into UI, its later sibling. The path begins at a top-level
  // node, so it resolves only after the whole scene has been built.
  Write("Scenes/Demo.json", R"({ "nodes": [
      { "name": "Manager", "components": [ { "type": "Linker", "target": { "node": "UI/Canvas/txt_title" } } ] },
      { "name": "UI", "children": [ { "name": "Canvas", "children": [ { "name": "txt_title" } ] } ] } ] })");
  ASSERT_TRUE(world.LoadScene("Demo"));
  Scene* s = world.GetActiveScene();
  EXPECT_EQ(s->GetName(), "Demo");
  ASSERT_EQ(s->GetRootNodes().size(), 2u);
  auto* l = world.FindNode("Manager")->GetComponent<Linker>();
  EXPECT_EQ(l->target.Get(), world.FindNode("txt_title"));
}

}  // namespace
}  // namespace eng
