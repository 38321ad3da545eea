/*
 * Covers text references to nodes, from parsing to lookup across scenes, and the splitting of
 * script lines into words. The fixture builds a small world of repeated names, and its helper
 * parses a reference, looks it up and turns the hit into "scene:path", so that expectations can be
 * plain string tables. The parser and splitter tests need no world.
 */
#include <gtest/gtest.h>

#include "platform/core/NodeRef.h"
#include "platform/core/ScriptLine.h"
#include "platform/core/World.h"

namespace eng {
namespace {

// Two scenes and a kept node, with "Ok" five times over:
//   Untitled: Menu{Panel{Ok}, Ok}, Popup{Panel{Ok}}   Two (active): Ok   kept: Keep{Ok}
class NodeRefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Node* menu = world.CreateNode("Menu");
    menu->CreateChild("Panel")->CreateChild("Ok");
    menu->CreateChild("Ok");
    world.CreateNode("Popup")->CreateChild("Panel")->CreateChild("Ok");
    Node* keep = world.CreateNode("Keep");
    keep->CreateChild("Ok");
    // Keep was created before scene "Two", but this call moves it to the kept scene, which is
    // searched after "Two".
    keep->SetDontDestroyOnLoad();
    // Nodes are created in the active scene, so the switch has to come before the last "Ok" is
    // made.
    world.SetActiveScene(world.CreateScene("Two"));
    world.CreateNode("Ok");
  }

  // Gives an empty string for a valid reference that matches nothing, and a separate marker for
  // one that fails to parse, so a parse failure cannot pass for an expected miss.
  std::string Find(const std::string& text) {
    std::string error;
    auto ref = ParseNodeRef(text, error);
    EXPECT_TRUE(ref) << text << ": " << error;
    if (!ref) return "(parse error)";
    Node* n = FindNode(world, *ref);
    return n ? n->GetScene()->GetName() + ":" + n->GetPath() : "";
  }

  World world;
};

TEST_F(NodeRefTest, FindsTheKthMatchInPreOrderOverAllScenes) {
  const struct {
    const char* ref;
    const char* found;  // scene:path, "" for none
  } cases[] = {
      {"Ok", "Untitled:Menu/Panel/Ok"},
      {"Ok#1", "Untitled:Menu/Panel/Ok"},
      {"Ok#2", "Untitled:Menu/Ok"},
      {"Ok#3", "Untitled:Popup/Panel/Ok"},
      {"Ok#9", ""},
      {"Menu", "Untitled:Menu"},
      {"Menu/Ok", "Untitled:Menu/Panel/Ok"},  // any depth below
      {"Menu/Ok#2", "Untitled:Menu/Ok"},
      {"Menu/Panel/Ok", "Untitled:Menu/Panel/Ok"},
      {"Menu/Panel/Ok#2", ""},
      {"Panel/Ok#2", "Untitled:Popup/Panel/Ok"},
      {"Popup/Ok", "Untitled:Popup/Panel/Ok"},
      {"Menu/Popup", ""},  // a sibling is not below
      {"Ok/Menu", ""},
      {"Panel/Menu/Ok", ""},  // the order of the names counts
      {"Keep/Ok", "DontDestroyOnLoad:Keep/Ok"},
      {"Missing", ""},
      {"ok", ""},  // names match exactly
  };
  for (const auto& c : cases) EXPECT_EQ(Find(c.ref), c.found) << c.ref;

  // Scenes in load order, the kept nodes' scene last.
  EXPECT_EQ(Find("Ok#4"), "Two:Ok");
  EXPECT_EQ(Find("Ok#5"), "DontDestroyOnLoad:Keep/Ok");
  EXPECT_EQ(Find("Ok#6"), "");
}

TEST_F(NodeRefTest, SkipsNodesBeingDestroyedAndFindsInactiveOnes) {
  // No Step follows, so Panel is only marked and still hangs in the tree. Its "Ok" must be skipped
  // too, which makes Menu/Ok the first match instead of the second.
  world.Destroy(world.FindNode("Menu")->Find("Panel"));
  world.FindNode("Popup")->SetActive(false);
  EXPECT_EQ(Find("Ok"), "Untitled:Menu/Ok");
  EXPECT_EQ(Find("Ok#2"), "Untitled:Popup/Panel/Ok");
}

TEST(NodeRefParse, RefusesMalformedReferences) {
  // Empty names are refused, and a # must be followed by digits alone that make a number of at
  // least 1.
  for (const char* bad : {"", "/Ok", "Ok/", "A//B", "#2", "Ok#", "Ok#0", "Ok#-1", "Ok#x", "Ok#1x", "Ok# 1"}) {
    std::string error;
    EXPECT_FALSE(ParseNodeRef(bad, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  std::string error;
  auto ref = ParseNodeRef("Main Camera/Lens#12", error);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->names, (std::vector<std::string>{"Main Camera", "Lens"}));
  EXPECT_EQ(ref->index, 12);
}

TEST(ScriptLine, SplitsWordsQuotesAndComments) {
  // A # opens a comment only where a word would start, so Item#2 stays whole. Quoted text joins
  // what touches it, and a backslash escapes only a quote or another backslash: a\b keeps its
  // backslash.
  const struct {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"# a comment", {}},
      {"frames 10", {"frames", "10"}},
      {"  tap \t btn_ok  # then wait\r", {"tap", "btn_ok"}},
      {"tap Item#2", {"tap", "Item#2"}},
      {"wait-text txt \"Hello world\" 5", {"wait-text", "txt", "Hello world", "5"}},
      {"tap \"Main Camera\"/Lens", {"tap", "Main Camera/Lens"}},
      {R"(text "say \"hi\" \\ ok")", {"text", "say \"hi\" \\ ok"}},
      {R"(text "a\b")", {"text", "a\\b"}},
      {"text \"\"", {"text", ""}},
      {"text \"# not a comment\"", {"text", "# not a comment"}},
  };
  for (const auto& c : cases) {
    // The leftover word proves that the splitter clears its output, even for a blank line.
    std::vector<std::string> words{"stale"};
    std::string error;
    EXPECT_TRUE(SplitScriptLine(c.line, words, error)) << c.line;
    EXPECT_EQ(words, c.words) << c.line;
  }
  std::vector<std::string> words;
  std::string error;
  EXPECT_FALSE(SplitScriptLine("text \"open", words, error));
  EXPECT_EQ(error, "unterminated quote");
}

}  // namespace
}  // namespace eng
