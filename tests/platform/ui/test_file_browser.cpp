/*
 * Builds a small directory tree with links in the temp folder for each test and runs the folder
 * model and the dialog against it. The model tests call Reset, Enter, Choose and CheckName
 * directly. The dialog tests go through Open, press the row buttons or set a name, and count the
 * answers that the callbacks store in the fixture. One dialog can be open at a time and that state
 * is static, so teardown closes a leftover dialog before the tree and the scene go.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/FileBrowser.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// root/ a.txt, .hidden, Maps/ m1.json, Maps/Deep/, and outside/ secret.txt next to root.
class FileBrowserTest : public testing::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The process id and the test name keep test processes that run side by side out of each
    // other's trees. The remove_all below clears leftovers of an earlier run with the same id,
    // since one extra file would change the listings.
    base = fs::temp_directory_path() / ("file_browser_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    root = base / "root";
    fs::create_directories(root / "Maps" / "Deep");
    fs::create_directories(base / "outside");
    Touch(root / "a.txt");
    Touch(root / ".hidden");
    Touch(root / "Maps" / "m1.json");
    Touch(base / "outside" / "secret.txt");
    // Two links lead out of the root, one to a folder and one to a file, and the third stays
    // inside. That tells refusing links as such from refusing the place where they end.
    fs::create_directory_symlink(base / "outside", root / "linked_out");
    fs::create_symlink(base / "outside" / "secret.txt", root / "secret_link.txt");
    fs::create_symlink(root / "a.txt", root / "inner_link.txt");
  }
  void TearDown() override {
    // The callbacks capture this fixture, so an open dialog has to answer while the fixture is
    // alive and the base is still set up.
    if (FileBrowser::IsOpen()) FileBrowser::CancelOpen();
    Step();
    fs::remove_all(base);
    UiFixture::TearDown();
  }
  static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }

  // Puts "+" before folders, so one vector comparison checks kind, name and order together.
  static std::vector<std::string> Names(const FileBrowserModel& m) {
    std::vector<std::string> out;
    for (const auto& e : m.Entries()) out.push_back((e.folder ? "+" : "") + e.name);
    return out;
  }

  // Returns null when a dialog is already open; onCancel has then run before the call returns.
  FileBrowser* Open(FileBrowserMode mode, const std::string& initial) {
    FileBrowserRequest r;
    r.mode = mode;
    r.initialPath = initial;
    r.rootFolder = root.string();
    r.onConfirm = [this](const std::vector<std::string>& paths) { confirmed.push_back(paths); };
    r.onCancel = [this] { ++cancels; };
    return FileBrowser::Open(std::move(r));
  }

  fs::path base, root;
  std::vector<std::vector<std::string>> confirmed;
  int cancels = 0;
};

TEST_F(FileBrowserTest, TypedNamesThatCouldLeaveTheFolderAreRefused) {
  const struct {
    std::string name;
    bool ok;
  } cases[] = {
      {"stage.json", true}, {"name with spaces.txt", true}, {"..hidden-looking", true}, {"", false},
      {".", false},         {"..", false},                  {"../x", false},           {"a/b", false},
      {"..\\x", false},     {"/etc/passwd", false},         {std::string("a\x01", 2), false},
      {std::string("a\0b", 3), false}, {std::string(256, 'n'), false},
  };
  // CheckName returns the reason for a refusal, so an empty result means accepted.
  // "..hidden-looking" passes because two dots are refused as a whole name, not as a prefix. The
  // name with a zero byte is built with its length, or the string would end at "a".
  for (const auto& c : cases) EXPECT_EQ(FileBrowserModel::CheckName(c.name).empty(), c.ok) << c.name;
}

TEST_F(FileBrowserTest, ListsFoldersThenFilesAndNeverLeavesTheRoot) {
  FileBrowserModel m;
  ASSERT_TRUE(m.Reset(root.string(), ""));
  // Hidden entries and links leading outside are not listed; a link inside is.
  EXPECT_EQ(Names(m), (std::vector<std::string>{"+Maps", "a.txt", "inner_link.txt"}));
  EXPECT_EQ(m.DisplayFolder(), "/");
  EXPECT_FALSE(m.Enter(".."));
  EXPECT_FALSE(m.Enter("linked_out"));
  EXPECT_FALSE(m.Enter("a.txt"));
  ASSERT_TRUE(m.Enter("Maps"));
  EXPECT_EQ(m.DisplayFolder(), "/Maps");
  EXPECT_EQ(Names(m), (std::vector<std::string>{"+..", "+Deep", "m1.json"}));
  ASSERT_TRUE(m.Enter(".."));
  // The model reports the resolved path, so the expected side is resolved too: the temp folder may
  // itself be reached through a link.
  EXPECT_EQ(m.Folder(), fs::canonical(root));

  // An initial path outside the root, or a missing folder, is refused.
  EXPECT_FALSE(m.Reset((base / "outside").string(), root.string()));
  EXPECT_FALSE(m.Reset((base / "missing" / "x.txt").string(), root.string()));
  // A file as the initial path shows its folder and fills the name.
  ASSERT_TRUE(m.Reset((root / "Maps" / "new.json").string(), root.string()));
  EXPECT_EQ(m.DisplayFolder(), "/Maps");
  EXPECT_EQ(m.InitialName(), "new.json");
}

TEST_F(FileBrowserTest, ChoosingChecksWhatTheNameReaches) {
  FileBrowserModel m;
  ASSERT_TRUE(m.Reset(root.string(), ""));
  const struct {
    const char* name;
    bool mustExist;
    bool ok;
  } cases[] = {
      {"a.txt", true, true},            {"a.txt", false, true},  {"new.txt", false, true},
      {"new.txt", true, false},         {"Maps", false, false},  {"secret_link.txt", false, false},
      {"secret_link.txt", true, false}, {"linked_out", false, false}, {"inner_link.txt", true, true},
      {"../outside/secret.txt", false, false},
  };
  for (const auto& c : cases) {
    std::string why;
    auto chosen = m.Choose(c.name, c.mustExist, &why);
    // A path and a reason exclude each other. new.txt passes only without mustExist, while
    // secret_link.txt fails both ways, since writing through the link would land outside the root
    // just as reading would.
    EXPECT_EQ(chosen.has_value(), c.ok) << c.name << " " << c.mustExist;
    EXPECT_EQ(why.empty(), c.ok) << c.name;
    if (chosen) {
      EXPECT_EQ(chosen->parent_path(), fs::canonical(root)) << c.name;
    }
  }
}

TEST_F(FileBrowserTest, RowsNavigateAndConfirmAnswersOnce) {
  FileBrowser* browser = Open(FileBrowserMode::Load, root.string());
  ASSERT_NE(browser, nullptr);
  Step();
  // Tap the folder row, then the file row, by their buttons.
  Node* panel = browser->GetNode()->Find("Panel");
  ASSERT_NE(panel, nullptr);
  panel->FindInSubtree("folder_Maps")->GetComponent<Button>()->Press();
  EXPECT_EQ(browser->Model().DisplayFolder(), "/Maps");
  // The model changes folder within the press, but the label is read only after a frame has run.
  Step();
  EXPECT_EQ(panel->FindInSubtree("txt_folder")->GetComponent<Text>()->GetText(), "/Maps");
  panel->FindInSubtree("file_m1.json")->GetComponent<Button>()->Press();
  EXPECT_EQ(browser->FileName(), "m1.json");

  // A refused name keeps the dialog open and says why.
  browser->SetFileName("../a.txt");
  // From Maps this would reach root/a.txt, which exists inside the root. It is still refused,
  // because a typed name must not be a path.
  EXPECT_FALSE(browser->Confirm());
  EXPECT_FALSE(browser->Message().empty());
  EXPECT_TRUE(FileBrowser::IsOpen());

  browser->SetFileName("m1.json");
  panel->FindInSubtree("btn_ok")->GetComponent<Button>()->Press();
  ASSERT_EQ(confirmed.size(), 1u);
  EXPECT_EQ(confirmed[0], (std::vector<std::string>{(fs::canonical(root) / "Maps" / "m1.json").string()}));
  EXPECT_FALSE(FileBrowser::IsOpen());
  EXPECT_FALSE(FileBrowser::CancelOpen());
  // The dialog has answered and closed by now. This frame would expose a second answer given while
  // it is being torn down.
  Step();
  EXPECT_EQ(cancels, 0);
}

TEST_F(FileBrowserTest, CancelAndLostDialogsAnswerCancelOnce) {
  ASSERT_NE(Open(FileBrowserMode::Save, (root / "out.json").string()), nullptr);
  EXPECT_EQ(FileBrowser::Current()->FileName(), "out.json");
  // A second dialog is refused at once with its own cancel.
  EXPECT_EQ(Open(FileBrowserMode::Load, root.string()), nullptr);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(FileBrowser::CancelOpen());
  EXPECT_FALSE(FileBrowser::CancelOpen());
  Step();
  EXPECT_EQ(cancels, 2);
  EXPECT_TRUE(confirmed.empty());

  // A dialog destroyed with its scene still answers, once.
  FileBrowser* browser = Open(FileBrowserMode::Save, root.string());
  ASSERT_NE(browser, nullptr);
  world.Destroy(browser->GetNode());
  Step();
  EXPECT_EQ(cancels, 3);
  EXPECT_FALSE(FileBrowser::IsOpen());

  // Save takes a typed new name in the folder shown.
  ASSERT_NE(Open(FileBrowserMode::Save, root.string()), nullptr);
  FileBrowser::Current()->SetFileName("fresh.json");
  EXPECT_TRUE(FileBrowser::Current()->Confirm());
  ASSERT_EQ(confirmed.size(), 1u);
  EXPECT_EQ(confirmed[0][0], (fs::canonical(root) / "fresh.json").string());
  EXPECT_FALSE(fs::exists(root / "fresh.json"));  // the browser writes nothing
}

}  // namespace
}  // namespace eng
