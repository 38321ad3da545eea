// The stage editor on its shipped scene, headless with the host's null devices:
// a real stage list file in a temporary folder, the form driven through its
// fields and commands, spawn points picked with injected pointer presses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/base/FrameworkComponents.h"
#include "game/data/RecordJson.h"
#include "game/editor/EditorManager.h"
#include "game/editor/Editor_File.h"
#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace {

// Runs the real editor scene against a stage list in a temporary folder. A test usually writes a
// list first, opens the scene, sets fields and calls the editor's commands, then compares three
// things: the editor's list in memory, the loaded stage and the file read back. Spawn points are
// picked through the top camera with injected presses, which take effect when a frame runs. The
// last two tests need no scene and call the file functions directly.
Stage_Data Stage(int a_nStage, std::initializer_list<Spawn_Info> a_oSpawn = {}) {
  Stage_Data stStage;
  stStage.stage = a_nStage;
  // The score follows from the number, so a stage can be told from its neighbours: stage 2 has
  // 200, which the field tests rely on.
  stStage.score = 100 * a_nStage;
  stStage.bullet = 3;
  stStage.spawn = Spawn_List(a_oSpawn);
  return stStage;
}

// Each stage gets one placement derived from its number, target and point alike: stage 3 holds {3,
// 3, false}. The remainder keeps both below 12.
Stage_Datas Stages(std::initializer_list<int> a_oNumbers) {
  Stage_Datas stList;
  for (int n : a_oNumbers) stList.datas.push_back(Stage(n, {{n % 12, n % 12, false}}));
  return stList;
}

std::vector<int> Numbers(const Stage_Datas& a_stList) {
  std::vector<int> oNumbers;
  for (const auto& s : a_stList.datas) oNumbers.push_back(s.stage);
  return oNumbers;
}

class EditorTest : public ::testing::Test {
 protected:
  // Services, facts and scene statics are global to the process, so each test begins by resetting
  // them. Components are registered and paths set here because the scene is loaded only later, in
  // Open.
  EditorTest() {
    eng::ResetServices();
    eng::ResetAppFacts();
    eng::RegisterEngineComponents();
    RegisterFrameworkComponents();
    RegisterEditorComponents();
    CSceneManager::ResetStatics();
    // The process id keeps parallel test runs apart, and the counter keeps apart the tests within
    // one process.
    m_oRoot = std::filesystem::temp_directory_path() /
              ("longshot-editor-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_nCounter++));
    std::filesystem::remove_all(m_oRoot);
    std::filesystem::create_directories(m_oRoot);
    eng::AppFacts::Instance().persistentDataPath = (m_oRoot / "data").string();
    eng::AppFacts::Instance().assetsPath = std::string(LONGSHOT_SOURCE_DIR) + "/assets";
    eng::AppFacts::Instance().screenWidth = 540;
    eng::AppFacts::Instance().screenHeight = 960;
    // The "out" folder isn't created here, so the first save has to make it.
    m_oFile = (m_oRoot / "out" / "stage.json").string();
    editor_file::Output_Override = m_oFile;
  }
  ~EditorTest() override {
    // The host goes while the world and services it was made with still exist. A test that never
    // opened the scene has a null host, which reset accepts.
    m_oHost.reset();
    editor_file::Output_Override.clear();
    eng::ResetServices();
    CSceneManager::ResetStatics();
    std::filesystem::remove_all(m_oRoot);
  }

  // Save gives a value that tests true on failure. Call this before Open, because the editor reads
  // the list when its scene starts. A failed assertion leaves only this helper, and the test
  // itself goes on.
  void Write(const Stage_Datas& a_stList) { ASSERT_FALSE(editor_file::Save(m_oFile, a_stList)); }
  // Reads from disk and not from the editor, so it shows what was really saved. On a missing or
  // unreadable file the test is marked as failed and the list comes back as far as it was filled.
  Stage_Datas Read_Back() {
    Stage_Datas stList;
    std::string oError;
    auto oText = eng::fs::ReadFile(m_oFile);
    EXPECT_TRUE(oText && game_data::FromJson(*oText, stList, oError)) << oError;
    return stList;
  }

  // The host must exist before Frames is called, since each step pumps its events. Two frames give
  // the scene's components time to start. The result is null if the scene has no such node or
  // component.
  EditorManager* Open() {
    eng::HostOptions o;
    o.headless = true;
    m_oHost = eng::Host::Create(m_oWorld, o);
    EXPECT_TRUE(m_oWorld.LoadScene(EditorManager::SCENE_NAME));
    Frames(2);
    eng::Node* pNode = m_oWorld.FindNode("EditorManager");
    return pNode != nullptr ? pNode->GetComponent<EditorManager>() : nullptr;
  }
  void Frames(int a_nFrames) {
    for (int i = 0; i < a_nFrames; ++i) {
      m_oHost->PumpEvents();
      // A fixed step of 1/30 second keeps the tests independent of the machine's speed.
      m_oLoop.Frame(1.0f / 30.0f);
    }
  }
  static void Type(const eng::Handle<eng::InputField>& a_oField, const std::string& a_oText) {
    a_oField->SetText(a_oText);
  }
  // A press on spawn point marker `a_nPos` as the top camera shows it.
  void Touch(EditorManager& a_oEditor, int a_nPos) {
    auto* pCamera = a_oEditor.Obj_Camera->GetComponent<eng::Camera>();
    // Projecting the marker through the camera gives the pixel to press, so the test doesn't
    // depend on the layout of the map. at() throws on a marker number that doesn't exist.
    glm::vec3 oAt = pCamera->WorldToScreenPoint(a_oEditor.obj_pos.at(a_nPos)->GetPosition());
    eng::Input::Instance().InjectPointerDown(glm::vec2(oAt));
    eng::Input::Instance().InjectPointerUp(glm::vec2(oAt));
    Frames(1);
  }
  static glm::vec4 Color_Of(const eng::Handle<eng::Node>& a_oMarker) {
    return a_oMarker->GetComponent<eng::MeshRenderer>()->material.color;
  }

  std::filesystem::path m_oRoot;
  std::string m_oFile;
  static inline int s_nCounter = 0;
  // The order of these members matters: the loop is built from the world, so the world has to be
  // declared first, and members are destroyed in reverse, so the world outlives both the host and
  // the loop.
  eng::World m_oWorld;
  std::unique_ptr<eng::Host> m_oHost;
  eng::MainLoop m_oLoop{m_oWorld, eng::LoopOptions{}};
};

TEST_F(EditorTest, WithoutAFileStartsEmptyAndCreatesTheEmptyList) {
  EditorManager* pEditor = Open();
  ASSERT_NE(pEditor, nullptr);
  EXPECT_TRUE(pEditor->_date.datas.empty());
  EXPECT_EQ(eng::fs::ReadFile(m_oFile).value_or(""), R"({"datas":[]})");
  // The scene holds every map and target template, and the shown map's spawn points.
  EXPECT_GE(pEditor->obj_map_model.size(), 1u);
  EXPECT_GE(pEditor->obj_target_model.size(), 1u);
  EXPECT_FALSE(pEditor->obj_pos.empty());
  EXPECT_EQ(pEditor->obj_pos.front()->GetTag(), "Obstacle");
  EXPECT_NE(pEditor->txt_save->GetText().find(m_oFile), std::string::npos);
}

// Loading a number that isn't in the list appends a blank stage in memory, and Save then brings it
// to the file. The expected list is built anew, so it shares no placements with the editor's.
TEST_F(EditorTest, AnUnknownStageIsAppendedAndTheFileReadsBackEqual) {
  Write(Stages({1, 2}));
  EditorManager* pEditor = Open();
  Type(pEditor->input_stage, "7");
  pEditor->Load_Stage();
  EXPECT_EQ(Numbers(pEditor->_date), (std::vector<int>{1, 2, 7}));
  EXPECT_EQ(pEditor->input_score->GetText(), "0");
  pEditor->Save();
  Stage_Datas stExpected = Stages({1, 2});
  Stage_Data stNew;
  stNew.stage = 7;
  stExpected.datas.push_back(stNew);
  EXPECT_EQ(Read_Back(), stExpected);
  EXPECT_EQ(Read_Back(), pEditor->_date);
  EXPECT_NE(pEditor->txt_save->GetText().find(m_oFile), std::string::npos);
}

TEST_F(EditorTest, TouchingTheSelectedPointAgainRemovesItsPlacement) {
  Write(Stages({1}));
  EditorManager* pEditor = Open();
  pEditor->Load_Stage();
  pEditor->Camera_Top();
  Frames(1);
  Touch(*pEditor, 4);
  ASSERT_EQ(pEditor->select_pos.Get(), pEditor->obj_pos[4].Get());
  EXPECT_EQ(Color_Of(pEditor->obj_pos[4]), pEditor->Select.color);

  pEditor->selet_target = 2;
  // Puts the chosen target on the selected point: target 2 on point 4 gives {2, 4, false}, behind
  // the placement that stage 1 came with.
  pEditor->Spawn_Target();
  ASSERT_EQ(pEditor->_info.spawn.size(), 2u);
  EXPECT_EQ(pEditor->_info.spawn[1], (Spawn_Info{2, 4, false}));
  EXPECT_EQ(pEditor->obj_Spawn.size(), 2u);
  EXPECT_FALSE(pEditor->obj_Spawn.back().second->IsActiveSelf());  // copies hide in the top view
  EXPECT_EQ(Color_Of(pEditor->obj_pos[4]), pEditor->on.color);

  // Another point: the old one goes back to `on`, it has a placement.
  Touch(*pEditor, 5);
  EXPECT_EQ(Color_Of(pEditor->obj_pos[4]), pEditor->on.color);
  // The selection is on point 5 by now, so the first press only selects point 4 again and the
  // second one removes its placement.
  Touch(*pEditor, 4);
  Touch(*pEditor, 4);
  EXPECT_EQ(pEditor->_info.spawn.size(), 1u);
  EXPECT_EQ(pEditor->obj_Spawn.size(), 1u);
  EXPECT_EQ(Color_Of(pEditor->obj_pos[4]), pEditor->Nomal.color);
  // The placement was removed from the stored stage too (they share the list).
  EXPECT_EQ(pEditor->_date.datas[0].spawn.size(), 1u);

  // In the normal view presses pick nothing.
  pEditor->Camera_Mid();
  Frames(1);
  Touch(*pEditor, 6);
  // Removing the placement left point 4 selected, and the press on 6 hasn't changed that.
  EXPECT_EQ(pEditor->select_pos.Get(), pEditor->obj_pos[4].Get());
}

TEST_F(EditorTest, InsertRenumbersTheStagesFromTheLoadedOneOn) {
  Write(Stages({1, 2, 3, 4, 5}));
  EditorManager* pEditor = Open();
  Type(pEditor->input_stage, "3");
  pEditor->Load_Stage();
  pEditor->Step_Stage();
  // Stages 3, 4 and 5 moved up by one and were saved at once. The new stage 3 is so far only in
  // memory, at the end of the list, and reaches the file with the next Save.
  EXPECT_EQ(Numbers(Read_Back()), (std::vector<int>{1, 2, 4, 5, 6}));
  EXPECT_EQ(Numbers(pEditor->_date), (std::vector<int>{1, 2, 4, 5, 6, 3}));
  EXPECT_EQ(pEditor->input_stage->GetText(), "3");
  EXPECT_TRUE(pEditor->_info.spawn.empty());
  // The old stage 3, now 4, kept its placement.
  EXPECT_EQ(pEditor->_date.datas[2].spawn.size(), 1u);
  pEditor->Save();
  EXPECT_EQ(Numbers(Read_Back()), (std::vector<int>{1, 2, 4, 5, 6, 3}));
}

// Saving under a number that isn't in the list adds a stage with the form's values and its own
// copy of the placements. If the copies shared one list, the placement made at the end would show
// up in all three stages and not just in stage 9.
TEST_F(EditorTest, SavingUnderOtherNumbersAddsStagesAndLeavesTheLoadedOneAlone) {
  Write(Stages({3}));
  EditorManager* pEditor = Open();
  Type(pEditor->input_stage, "3");
  pEditor->Load_Stage();
  Type(pEditor->input_stage, "7");
  pEditor->Save();
  Type(pEditor->input_stage, "9");
  pEditor->Save();
  Stage_Datas stFile = Read_Back();
  ASSERT_EQ(Numbers(stFile), (std::vector<int>{3, 7, 9}));
  for (const auto& s : stFile.datas) EXPECT_EQ(s.spawn, (Spawn_List{{3, 3, false}})) << "stage " << s.stage;

  // Placements made now belong to the stage last saved, not to stage 3 or 7.
  pEditor->Camera_Top();
  Frames(1);
  Touch(*pEditor, 1);
  pEditor->Spawn_Target();
  EXPECT_EQ(pEditor->_date.datas[0].spawn.size(), 1u);
  EXPECT_EQ(pEditor->_date.datas[1].spawn.size(), 1u);
  EXPECT_EQ(pEditor->_date.datas[2].spawn.size(), 2u);
}

TEST_F(EditorTest, SelectTargetStaysWithinTheModels) {
  EditorManager* pEditor = Open();
  const int nLast = static_cast<int>(pEditor->obj_target_model.size()) - 1;
  ASSERT_GE(nLast, 2);
  struct Case {
    int from;
    bool isnext;
    // isnext true steps down and false steps up: from 2 they lead to 1 and 3. At 0 and at the last
    // model the number stays where it is.
    int to;
  } oCases[] = {{0, true, 0}, {1, true, 0}, {2, true, 1}, {2, false, 3}, {nLast, false, nLast}, {nLast, true, nLast - 1}};
  for (const Case& c : oCases) {
    pEditor->selet_target = c.from;
    pEditor->Select_Target(c.isnext);
    EXPECT_EQ(pEditor->selet_target, c.to) << c.from << (c.isnext ? " back" : " on");
    EXPECT_EQ(pEditor->input_obj->GetText(), std::to_string(c.to));
    EXPECT_TRUE(pEditor->obj_target_model[c.to]->IsActiveSelf());
  }
}

// A field that can't be used marks itself by colour and leaves the stored stage 2 as it was: score
// 200, bullet 3, map 0. "99" and "-1" are integers, but no map has such a number.
TEST_F(EditorTest, AFieldThatHoldsNoNumberKeepsItsValue) {
  Write(Stages({1, 2}));
  EditorManager* pEditor = Open();
  Type(pEditor->input_stage, "2");
  pEditor->Load_Stage();
  const eng::Color stNormal = pEditor->input_score->targetGraphic->GetColor();
  struct Case {
    eng::Handle<eng::InputField> field;
    std::string text;
  } oCases[] = {{pEditor->input_score, "12a"}, {pEditor->input_bullet, ""}, {pEditor->input_map, "99"},
                {pEditor->input_map, "-1"}, {pEditor->input_stage, "1.5"}, {pEditor->input_score, "1 2"}};
  for (const Case& c : oCases) {
    Type(c.field, c.text);
    pEditor->Save();
    // Taken after Save, since adding a stage could move the list's elements and leave an earlier
    // reference dangling.
    const Stage_Data& stStored = pEditor->_date.datas[1];
    EXPECT_EQ(Numbers(pEditor->_date), (std::vector<int>{1, 2})) << c.text;
    EXPECT_EQ(stStored.score, 200) << c.text;
    EXPECT_EQ(stStored.bullet, 3) << c.text;
    EXPECT_EQ(stStored.map, 0) << c.text;
    EXPECT_FALSE(c.field->targetGraphic->GetColor() == stNormal) << c.text;
    // Writes the stored values back into the form and restores the colour, so the next case starts
    // with only its own field wrong.
    pEditor->Set_Stage_Txt();
    EXPECT_TRUE(c.field->targetGraphic->GetColor() == stNormal) << c.text;
  }
  // A stage number that is no number loads nothing.
  Type(pEditor->input_stage, "x");
  pEditor->Load_Stage();
  EXPECT_EQ(pEditor->m_select_num, 2);
  EXPECT_EQ(pEditor->_date.datas.size(), 2u);
  // And a target number that is none leaves the chosen model.
  pEditor->selet_target = 1;
  Type(pEditor->input_obj, "two");
  // Without an argument, the number comes from the text of input_obj instead of a step up or down.
  pEditor->Select_Target();
  EXPECT_EQ(pEditor->selet_target, 1);
}

// The lists' templates come from the scene file, inactive: an open list must
// still stand at its dropdown, not at the canvas's edge.
TEST_F(EditorTest, AnOpenListStandsBelowItsDropdown) {
  EditorManager* pEditor = Open();
  for (eng::Dropdown* pDrop : {pEditor->drop_type.Get(), pEditor->drop_mode.Get()}) {
    pDrop->Show();
    std::vector<eng::Node*> oItems = pDrop->ShownItems();
    ASSERT_EQ(oItems.size(), 2u);
    glm::vec3 oDrop[4], oItem[4];
    eng::RectTransform::Of(pDrop->GetNode())->GetWorldCorners(oDrop);
    eng::RectTransform::Of(oItems[0])->GetWorldCorners(oItem);
    // Corner 0 is the bottom left, 1 the top left and 2 the top right, with y growing upwards. For
    // a dropdown from y 100 to 130, the first item's top must lie between 70 and 130.
    const float fHeight = oDrop[1].y - oDrop[0].y;
    EXPECT_LT(oItem[1].y, oDrop[1].y) << pDrop->GetNode()->GetName();
    EXPECT_GT(oItem[1].y, oDrop[0].y - fHeight) << pDrop->GetNode()->GetName();
    // The sum of opposite corners is twice the centre, so the two centres may differ by half the
    // dropdown's height.
    EXPECT_NEAR(oItem[0].x + oItem[2].x, oDrop[0].x + oDrop[2].x, fHeight) << pDrop->GetNode()->GetName();
    pDrop->Hide();
    Frames(1);
  }
}

TEST_F(EditorTest, TheFormStaysCentredAndTheViewsEndAtItsPanelOnAnyScreen) {
  EditorManager* pEditor = Open();
  ASSERT_NE(pEditor, nullptr);
  const struct {
    int width, height;
    float canvasHeight;  // the canvas expands to the screen's aspect
  } oScreens[] = {{540, 960, 1280}, {720, 1560, 1560}, {1440, 1920, 1280}};
  for (const auto& c : oScreens) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    eng::AppFacts::Instance().screenWidth = c.width;
    eng::AppFacts::Instance().screenHeight = c.height;
    // The new screen size is only picked up as frames run, so the layout is measured after them.
    Frames(2);
    for (eng::Node* pNode : {pEditor->Obj_Camera.Get(), m_oWorld.FindNode("Main Camera")}) {
      const glm::vec4 oView = pNode->GetComponent<eng::Camera>()->viewportRect;
      // The panel is 560 canvas units high, and the views begin at its top edge: at 560 / 1280 =
      // 0.4375 of the screen, or at about 0.359 on the tall screen with its 1560 units. Together
      // with the next check, each view fills the rest up to the top.
      EXPECT_NEAR(oView.y, 560.0f / c.canvasHeight, 1e-3f) << pNode->GetName();
      EXPECT_NEAR(oView.y + oView.w, 1.0f, 1e-3f) << pNode->GetName();
    }
    // The panel spans the screen; the controls stay in the middle.
    glm::vec3 oPanel[4], oSave[4];
    eng::RectTransform::Of(m_oWorld.FindNode("img_panel"))->GetWorldCorners(oPanel);
    eng::RectTransform::Of(m_oWorld.FindNode("btn_save"))->GetWorldCorners(oSave);
    EXPECT_NEAR(oPanel[0].x, 0.0f, 0.5f);
    EXPECT_NEAR(oPanel[2].x, static_cast<float>(c.width), 0.5f);
    EXPECT_NEAR((oSave[0].x + oSave[2].x) / 2, c.width / 2.0f, 0.5f);
  }
}

// The whole text has to be the number: spaces, a plus sign, a fraction or a hex prefix give no
// value. 2147483648 is one above the largest 32-bit int and gives none either, instead of wrapping
// round.
TEST(EditorFileTest, ParsesOnlyDecimalIntegers) {
  struct Case {
    const char* text;
    std::optional<int> value;
  } oCases[] = {{"12", 12},         {"-3", -3},          {"0", 0},     {"", std::nullopt},
                {" 1", std::nullopt}, {"+1", std::nullopt}, {"1.0", std::nullopt}, {"0x10", std::nullopt},
                {"2147483647", 2147483647}, {"2147483648", std::nullopt}};
  for (const Case& c : oCases) EXPECT_EQ(editor_file::Parse_Int(c.text), c.value) << '"' << c.text << '"';
}

TEST(EditorFileTest, AFileThatIsNoStageListIsSetAsideNotOverwritten) {
  std::filesystem::path oDir = std::filesystem::temp_directory_path() / ("longshot-editor-file-" + std::to_string(::getpid()));
  std::filesystem::remove_all(oDir);
  std::filesystem::create_directories(oDir);
  std::string oPath = (oDir / "stage.json").string();
  // Valid JSON up to the point where it is cut off, as after an interrupted write.
  ASSERT_TRUE(eng::fs::WriteFileAtomic(oPath, "{\"datas\":[{\"stage\":1,"));
  editor_file::Load_Result stResult = editor_file::Load(oPath);
  EXPECT_TRUE(stResult.list.datas.empty());
  EXPECT_FALSE(eng::fs::Exists(oPath));
  int nAside = 0;
  // rfind with start 0 can match only at the beginning of the name, so this counts files with that
  // prefix, whatever suffix follows.
  for (const auto& oEntry : std::filesystem::directory_iterator(oDir))
    if (oEntry.path().filename().string().rfind("stage.json.broken-", 0) == 0) ++nAside;
  EXPECT_EQ(nAside, 1);
  EXPECT_NE(stResult.message.find("set aside"), std::string::npos);

  // A file with only white space counts as an empty list, not as a broken one: it stays in place
  // with its bytes unchanged. The fallback "?" makes the check fail if the file is gone.
  ASSERT_TRUE(eng::fs::WriteFileAtomic(oPath, " \n"));
  EXPECT_TRUE(editor_file::Load(oPath).list.datas.empty());
  EXPECT_EQ(eng::fs::ReadFile(oPath).value_or("?"), " \n");
  std::filesystem::remove_all(oDir);
}

}  // namespace
