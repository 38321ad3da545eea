/*
 * Drives a stage editor scene: it loads the stage list, shows one stage's map, spawn points and
 * targets, and writes edits back. `_date` holds the whole list and `_info` the stage being edited;
 * after a load the two share the placements, while score, bullet, gun, map and mode reach `_date`
 * only through Save. Maps, target models and markers are addressed by their index in
 * `obj_map_model`, `obj_target_model` and `obj_pos`, and those indices are the numbers stored in
 * the stage data. Markers must exist before targets can be placed on them.
 */
#include "game/editor/EditorManager.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "framework/shell/resource/CResManager.h"
#include "game/editor/Editor_File.h"
#include "platform/core/AppFacts.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/anim/PathMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// How long Co_Step_Stage keeps further presses locked out after a step.
constexpr float STEP_STAGE_SECONDS = 0.5f;
constexpr float TARGET_SCALE = 2.0f;
constexpr float MARKER_RADIUS = 0.55f;
// Set on each marker by Build_Markers and checked by Pick_Spawn_Point; the two must agree or no
// point can be picked.
const char* const OBSTACLE_TAG = "Obstacle";
const eng::Color FIELD_ERROR_COLOR{1.0f, 0.55f, 0.55f, 1.0f};
const eng::Color STATUS_COLOR{0.78f, 0.86f, 0.96f, 1.0f};
const eng::Color STATUS_ERROR_COLOR{1.0f, 0.45f, 0.4f, 1.0f};

std::string Map_Path(int a_nMap) { return "Prefabs/Map/map_" + std::to_string(a_nMap); }

// Gives both the template's file name and the node's name: 7 becomes "obj_007".
std::string Target_Name(int a_nNum) {
  char oKey[32];
  std::snprintf(oKey, sizeof(oKey), "obj_%03d", a_nNum);
  return oKey;
}

bool Template_Exists(const std::string& a_oPath) { return eng::ResolveResourcePath(a_oPath, {".json"}).has_value(); }

// Looks at direct children only. A map model has an "obj_pos" node of its own further down, which
// a search of the whole subtree could return instead of the editor's group.
eng::Node* Child_Named(eng::Node* a_pParent, const std::string& a_oName) {
  if (a_pParent == nullptr) return nullptr;
  for (const auto& oChild : a_pParent->Children())
    if (oChild->GetName() == a_oName) return oChild.get();
  return nullptr;
}

// Lists a node before its children, siblings in order. Build_Markers numbers the spawn points in
// this order and stages store those numbers, so another order would move the targets of saved
// stages.
void Collect_Below(eng::Node* a_pNode, std::vector<eng::Node*>& a_oOut) {
  for (const auto& oChild : a_pNode->Children()) {
    a_oOut.push_back(oChild.get());
    Collect_Below(oChild.get(), a_oOut);
  }
}

// A missing node or component is logged and gives an empty handle, so the editor still runs with
// part of its form absent. Users of these handles therefore test them first.
template <class T>
eng::Handle<T> Find_Ref(eng::Node* a_pRoot, const char* a_pName) {
  eng::Node* pNode = a_pRoot != nullptr ? a_pRoot->FindInSubtree(a_pName) : nullptr;
  T* pComponent = pNode != nullptr ? pNode->GetComponent<T>() : nullptr;
  if (pComponent == nullptr) eng::LogError(std::string("EditorScene: no ") + a_pName + " below Canvas");
  return eng::Handle<T>(pComponent);
}

// Models stand still in the editor: a moving target is placed where its path begins.
void Hold_Still(eng::Node* a_pModel) {
  for (eng::PathMover* pMover : a_pModel->GetComponentsInChildren<eng::PathMover>(true)) pMover->SetEnabled(false);
}

void Set_Field_Text(const eng::Handle<eng::InputField>& a_oField, int a_nValue) {
  if (eng::InputField* pField = a_oField.Get()) pField->SetTextWithoutNotify(std::to_string(a_nValue));
}

}  // namespace

// Only the colour of each marker material is exposed as a field; the rest of the material stays as
// the class sets it.
void EditorManager::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("Nomal", Nomal.color);
  a_oVisitor.Field("Select", Select.color);
  a_oVisitor.Field("on", on.color);
}

// The order matters. Build_Models needs the roots from Find_Refs, Load_Map needs the path and the
// status text, and Change_Map comes last because it reads the map number written just before it
// and needs the map models. No stage is loaded here: the form shows a stage number, but `_info` is
// filled by Load_Stage.
void EditorManager::Start() {
  CComponent::Start();
  Find_Refs();
  Build_Models();
  Wire_Buttons();
  m_file_path = editor_file::Output_Path();
  _date = Load_Map();
  Set_Target_Txt();
  Fit_Views();
  Camera_Mid();
  Set_Field_Text(input_stage, m_select_num);
  Set_Field_Text(input_map, 0);
  Change_Map();
}

void EditorManager::Find_Refs() {
  eng::World* pWorld = GetNode()->GetWorld();
  m_obj_root = eng::Handle<eng::Node>(pWorld->FindNode("ObjRoot"));
  m_canvas = eng::Handle<eng::Node>(pWorld->FindNode("Canvas"));
  m_main_camera = eng::Handle<eng::Node>(pWorld->FindNode("Main Camera"));
  Obj_Camera = eng::Handle<eng::Node>(pWorld->FindNode("Obj Camera"));
  if (!m_obj_root) eng::LogError("EditorScene: no ObjRoot");
  m_obj_pos_root = eng::Handle<eng::Node>(Child_Named(m_obj_root.Get(), "obj_pos"));
  // The group is created when the scene lacks it, so markers have a parent as long as ObjRoot
  // exists.
  if (!m_obj_pos_root && m_obj_root) m_obj_pos_root = eng::Handle<eng::Node>(m_obj_root->CreateChild("obj_pos"));
  m_preview_root = eng::Handle<eng::Node>(Child_Named(m_obj_root.Get(), "obj_preview"));
  if (!m_preview_root && m_obj_root) m_preview_root = eng::Handle<eng::Node>(m_obj_root->CreateChild("obj_preview"));

  eng::Node* pCanvas = m_canvas.Get();
  input_stage = Find_Ref<eng::InputField>(pCanvas, "input_stage");
  input_score = Find_Ref<eng::InputField>(pCanvas, "input_score");
  input_bullet = Find_Ref<eng::InputField>(pCanvas, "input_bullet");
  input_map = Find_Ref<eng::InputField>(pCanvas, "input_map");
  drop_type = Find_Ref<eng::Dropdown>(pCanvas, "drop_type");
  drop_mode = Find_Ref<eng::Dropdown>(pCanvas, "drop_mode");
  txt_spawn = Find_Ref<eng::Text>(pCanvas, "txt_spawn");
  input_obj = Find_Ref<eng::InputField>(pCanvas, "input_obj");
  btn_obj = Find_Ref<eng::Button>(pCanvas, "btn_obj");
  btn_map = Find_Ref<eng::Button>(pCanvas, "btn_map");
  txt_save = Find_Ref<eng::Text>(pCanvas, "txt_save");
}

// Each listener holds a handle to the editor instead of a bare pointer and does nothing once the
// editor is gone. A button that is absent from the canvas is skipped without a message.
void EditorManager::Wire_Buttons() {
  eng::Handle<EditorManager> oSelf(this);
  auto Wire = [&](const char* a_pName, std::function<void(EditorManager*)> a_oAction) {
    eng::Node* pNode = m_canvas ? m_canvas->FindInSubtree(a_pName) : nullptr;
    eng::Button* pButton = pNode != nullptr ? pNode->GetComponent<eng::Button>() : nullptr;
    if (pButton == nullptr) return;
    pButton->onClick.AddListener([oSelf, a_oAction] {
      if (EditorManager* pSelf = oSelf.Get()) a_oAction(pSelf);
    });
  };
  Wire("btn_obj", [](EditorManager* a_pSelf) { a_pSelf->Select_Target(); });
  Wire("btn_map", [](EditorManager* a_pSelf) { a_pSelf->Change_Map(); });
  Wire("btn_load", [](EditorManager* a_pSelf) { a_pSelf->Load_Stage(); });
  Wire("btn_save", [](EditorManager* a_pSelf) { a_pSelf->Save(); });
  Wire("btn_step_save", [](EditorManager* a_pSelf) { a_pSelf->Step_Save(); });
  Wire("btn_step_stage", [](EditorManager* a_pSelf) { a_pSelf->Step_Stage(); });
  Wire("btn_top", [](EditorManager* a_pSelf) { a_pSelf->Camera_Top(); });
  Wire("btn_mid", [](EditorManager* a_pSelf) { a_pSelf->Camera_Mid(); });
  Wire("btn_spawn", [](EditorManager* a_pSelf) { a_pSelf->Spawn_Target(); });
  Wire("btn_destroy", [](EditorManager* a_pSelf) { a_pSelf->Destroy_Target(); });
  Wire("btn_obj_prev", [](EditorManager* a_pSelf) { a_pSelf->Select_Target(true); });
  Wire("btn_obj_next", [](EditorManager* a_pSelf) { a_pSelf->Select_Target(false); });
}

// The position in each list is the map or target number. That is why a failed instantiation ends
// the loop instead of skipping one entry: with map_1 skipped, map_2 would land at index 1 and
// stages would show the wrong map.
void EditorManager::Build_Models() {
  eng::World& oWorld = *GetNode()->GetWorld();
  eng::Node* pRoot = m_obj_root.Get();
  if (pRoot == nullptr) return;
  // Every template there is, in number order, until the first gap: a new map or
  // target needs no change here.
  for (int i = 0; Template_Exists(Map_Path(i)); ++i) {
    auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>(Map_Path(i));
    eng::Node* pMap = oTemplate ? oTemplate->Instantiate(oWorld, pRoot, false) : nullptr;
    if (pMap == nullptr) break;
    pMap->SetName("map_" + std::to_string(i));
    obj_map_model.emplace_back(pMap);
  }
  eng::Node* pPreview = m_preview_root.Get();
  for (int i = 0; Template_Exists("Prefabs/Target/" + Target_Name(i)); ++i) {
    auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>("Prefabs/Target/" + Target_Name(i));
    eng::Node* pTarget = oTemplate ? oTemplate->Instantiate(oWorld, pPreview, false) : nullptr;
    if (pTarget == nullptr) break;
    pTarget->SetName(Target_Name(i));
    pTarget->SetLocalPosition(glm::vec3(0.0f));
    Hold_Still(pTarget);
    obj_target_model.emplace_back(pTarget);
  }
}

// The list is handed on even when loading failed; the failure shows only in the status text.
Stage_Datas EditorManager::Load_Map() {
  editor_file::Load_Result stResult = editor_file::Load(m_file_path);
  Show_Status(stResult.message, !stResult.ok);
  return std::move(stResult.list);
}

// Writes the given list as a whole. The form's values are not read here; the overload without
// arguments does that first.
void EditorManager::Save(const Stage_Datas& list) {
  if (auto oError = editor_file::Save(m_file_path, list)) {
    eng::LogError(*oError);
    Show_Status(*oError, true);
    return;
  }
  Show_Status("Saved " + std::to_string(list.datas.size()) + " stages to " + m_file_path, false);
}

void EditorManager::Show_Status(const std::string& a_oText, bool a_bIsError) {
  if (eng::Text* pText = txt_save.Get()) {
    pText->SetText(a_oText);
    pText->SetColor(a_bIsError ? STATUS_ERROR_COLOR : STATUS_COLOR);
  }
}

void EditorManager::Flag_Field(const eng::Handle<eng::InputField>& a_oField, bool a_bIsError) {
  eng::InputField* pField = a_oField.Get();
  if (pField == nullptr) return;
  if (eng::Graphic* pGraphic = pField->targetGraphic.Get()) pGraphic->SetColor(a_bIsError ? FIELD_ERROR_COLOR : eng::Color::White());
}

// Returns `a_nLast` when the text is not an integer, and colours the field to match. With "abc" in
// the field and 3 as the last value, the result is 3, the field turns red and `a_pIsOk` receives
// false. A good number clears the colour, so callers that also check a range must flag the field
// after this call.
int EditorManager::Read_Int(const eng::Handle<eng::InputField>& a_oField, int a_nLast, bool* a_pIsOk) {
  std::optional<int> oValue;
  if (eng::InputField* pField = a_oField.Get()) oValue = editor_file::Parse_Int(pField->GetText());
  Flag_Field(a_oField, !oValue);
  if (a_pIsOk != nullptr) *a_pIsOk = oValue.has_value();
  return oValue.value_or(a_nLast);
}

// Makes the stage named in the form the edited one. A number that is not in the list adds an empty
// stage to `_date` in memory; the file does not change until something saves.
void EditorManager::Load_Stage() {
  bool bIsOk = false;
  int n = Read_Int(input_stage, m_select_num, &bIsOk);
  if (!bIsOk) return;
  m_select_num = n;
  auto it = std::find_if(_date.datas.begin(), _date.datas.end(), [n](const Stage_Data& s) { return s.stage == n; });
  if (it == _date.datas.end()) {
    Stage_Data stNew;
    stNew.stage = n;
    _date.datas.push_back(std::move(stNew));
    // Taken afresh, because adding an element can invalidate the iterator found before.
    it = std::prev(_date.datas.end());
  }
  // The edit copy shares the stored stage's placements; its other fields reach
  // the stored stage on Save.
  _info = it->DeepCopy();
  // Cleared before All_Spawn, which would otherwise highlight the point selected in the previous
  // stage.
  select_pos = {};
  // Must come before Change_Map, which takes the map number from the form field and not from
  // `_info`.
  Set_Stage_Txt();
  Change_Map();
  // Needed even after Change_Map, which returns early when the new stage uses the map already
  // shown and would leave the previous stage's targets standing.
  All_Spawn();
}

void EditorManager::Set_Stage_Txt() {
  Set_Field_Text(input_stage, _info.stage);
  Set_Field_Text(input_score, _info.score);
  Set_Field_Text(input_bullet, _info.bullet);
  Set_Field_Text(input_map, _info.map);
  // The fields now hold stored values, so marks left by earlier bad input no longer apply.
  for (const auto* pField : {&input_stage, &input_score, &input_bullet, &input_map}) Flag_Field(*pField, false);
  // The enumeration's value is used as the option index, so the dropdown's options must stand in
  // the order of the enumeration. Save casts the index back the same way.
  if (eng::Dropdown* pDrop = drop_type.Get()) pDrop->SetValueWithoutNotify(static_cast<int>(_info.eGun));
  if (eng::Dropdown* pDrop = drop_mode.Get()) pDrop->SetValueWithoutNotify(static_cast<int>(_info.mode));
}

// Shows the map named in the form and rebuilds what depends on it. `_info.map` is left alone; Save
// takes the number over.
void EditorManager::Change_Map() {
  bool bIsOk = false;
  int nMap = Read_Int(input_map, m_shown_map < 0 ? 0 : m_shown_map, &bIsOk);
  if (bIsOk && (nMap < 0 || nMap >= static_cast<int>(obj_map_model.size()))) {
    // A number without a map model is refused like a text that is no number.
    Flag_Field(input_map, true);
    // Going back to the shown map leaves the view as it was. With five maps and map 2 shown,
    // entering 9 marks the field and shows map 2 again.
    nMap = m_shown_map;
  }
  for (auto& oMap : obj_map_model)
    if (eng::Node* pMap = oMap.Get()) pMap->SetActive(false);
  eng::Node* pShown = nMap >= 0 && nMap < static_cast<int>(obj_map_model.size()) ? obj_map_model[nMap].Get() : nullptr;
  if (pShown != nullptr) pShown->SetActive(true);
  // For the same map the markers, the selection and the cameras are kept. An empty marker list
  // does not count as built, so such a map goes through the steps below again.
  if (nMap == m_shown_map && !obj_pos.empty()) return;
  m_shown_map = nMap;
  // Markers come first: Place_Cameras frames them and All_Spawn puts the targets at their
  // positions.
  Build_Markers(pShown);
  Place_Cameras(pShown);
  All_Spawn();
}

// Replaces the markers with one per node below the map's "obj_pos". A map without that node ends
// up with no markers, and its stages then show no targets.
void EditorManager::Build_Markers(eng::Node* a_pMap) {
  eng::World* pWorld = GetNode()->GetWorld();
  for (auto& oMarker : obj_pos)
    if (eng::Node* pMarker = oMarker.Get()) pWorld->Destroy(pMarker);
  obj_pos.clear();
  // The selected marker has just been destroyed, so the selection goes with it.
  select_pos = {};
  eng::Node* pRoot = m_obj_pos_root.Get();
  eng::Node* pPoints = a_pMap != nullptr ? a_pMap->FindInSubtree("obj_pos") : nullptr;
  if (pRoot == nullptr || pPoints == nullptr) return;
  std::vector<eng::Node*> oPoints;
  Collect_Below(pPoints, oPoints);
  for (std::size_t i = 0; i < oPoints.size(); ++i) {
    eng::Node* pMarker = pRoot->CreateChild("pos_" + std::to_string(i));
    pMarker->SetTag(OBSTACLE_TAG);
    // World position, because the marker hangs below another parent than the map's point.
    pMarker->SetPosition(oPoints[i]->GetPosition());
    pMarker->SetLocalScale(glm::vec3(MARKER_RADIUS * 2.0f, 0.12f, MARKER_RADIUS * 2.0f));
    auto* pRenderer = pMarker->AddComponent<eng::MeshRenderer>();
    pRenderer->SetMeshName("Primitive/Cylinder");
    pRenderer->material = Nomal;
    // The collider is what the ray in Pick_Spawn_Point hits; without it a marker could be seen but
    // not selected.
    auto* pCollider = pMarker->AddComponent<eng::SphereCollider>();
    pCollider->SetRadius(0.5f);
    obj_pos.emplace_back(pMarker);
  }
}

void EditorManager::Place_Cameras(eng::Node* a_pMap) {
  if (a_pMap == nullptr) return;
  if (eng::Node* pStart = a_pMap->FindInSubtree("start_pos"); pStart != nullptr && m_main_camera)
    m_main_camera->SetPosition(pStart->GetPosition());
  if (!Obj_Camera || obj_pos.empty()) return;
  // The bounds start inside out, so the first marker sets both corners.
  glm::vec3 oMin(1e9f), oMax(-1e9f);
  for (const auto& oMarker : obj_pos) {
    oMin = glm::min(oMin, oMarker->GetPosition());
    oMax = glm::max(oMax, oMarker->GetPosition());
  }
  glm::vec3 oCentre = (oMin + oMax) * 0.5f;
  // Stands 30 units above the highest marker and, with the pitch of 90 degrees set next, looks
  // straight down at the centre.
  Obj_Camera->SetPosition(glm::vec3(oCentre.x, oMax.y + 30.0f, oCentre.z));
  Obj_Camera->SetEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));
  if (auto* pCamera = Obj_Camera->GetComponent<eng::Camera>()) {
    float fHalfDepth = (oMax.z - oMin.z) * 0.5f + 2.0f;
    float fHalfWidth = (oMax.x - oMin.x) * 0.5f + 2.0f;
    float fAspect = pCamera->Aspect(eng::AppFacts::Instance().screenWidth, eng::AppFacts::Instance().screenHeight);
    // The orthographic size is half the visible height, so the half width is divided by the aspect
    // ratio before the larger need wins. Markers spanning 10 in depth and 32 in width give 7 and
    // 18 with the margin of 2; at an aspect of 1.5 the width needs 12, and 12 is used.
    pCamera->orthographicSize = std::max(fHalfDepth, fAspect > 0.0f ? fHalfWidth / fAspect : fHalfWidth);
  }
}

void EditorManager::Mark(eng::Node* a_pMarker, const eng::Material& a_stMaterial) {
  if (a_pMarker == nullptr) return;
  if (auto* pRenderer = a_pMarker->GetComponent<eng::MeshRenderer>()) pRenderer->material = a_stMaterial;
}

bool EditorManager::Has_Placement(int a_nPos) const {
  return std::any_of(_info.spawn.begin(), _info.spawn.end(), [a_nPos](const Spawn_Info& s) { return s.pos == a_nPos; });
}

// The index returned here is the number stored in Spawn_Info::pos. A node that is not one of the
// current markers gives -1.
int EditorManager::Marker_Index(const eng::Node* marker) const {
  for (std::size_t i = 0; i < obj_pos.size(); ++i)
    if (obj_pos[i].Get() == marker) return static_cast<int>(i);
  return -1;
}

bool EditorManager::Is_Top_View() const { return Obj_Camera && Obj_Camera->IsActiveInHierarchy(); }

// Rebuilds the target copies and marker colours from `_info.spawn`. The colouring runs in three
// passes: all markers plain, then Spawn colours the occupied ones, then the selected one is
// coloured last so that its highlight wins.
void EditorManager::All_Spawn() {
  eng::World* pWorld = GetNode()->GetWorld();
  for (auto& [nPos, oCopy] : obj_Spawn)
    if (eng::Node* pCopy = oCopy.Get()) pWorld->Destroy(pCopy);
  obj_Spawn.clear();
  for (auto& oMarker : obj_pos) Mark(oMarker.Get(), Nomal);
  for (const Spawn_Info& stInfo : _info.spawn) Spawn(stInfo);
  if (eng::Node* pSelected = select_pos.Get()) Mark(pSelected, Select);
}

// Shows one placement. A point or target number outside the loaded lists is logged and passed
// over, but the placement stays in `_info.spawn` and is still saved.
void EditorManager::Spawn(const Spawn_Info& info) {
  if (info.pos < 0 || info.pos >= static_cast<int>(obj_pos.size()) || !obj_pos[info.pos]) {
    eng::LogError("Spawn: map " + std::to_string(m_shown_map) + " has no spawn point " + std::to_string(info.pos));
    return;
  }
  if (info.num < 0 || info.num >= static_cast<int>(obj_target_model.size()) || !obj_target_model[info.num]) {
    eng::LogError("Spawn: no target model " + Target_Name(info.num));
    return;
  }
  eng::Node* pMarker = obj_pos[info.pos].Get();
  eng::Node* pModel = obj_target_model[info.num].Get();
  eng::Node* pCopy = GetNode()->GetWorld()->Instantiate(*pModel, m_obj_root.Get());
  if (pCopy == nullptr) return;
  pCopy->SetName(Target_Name(info.num) + "_at_" + std::to_string(info.pos));
  Hold_Still(pCopy);
  pCopy->SetPosition(pMarker->GetPosition());
  // The copy hangs below another parent than the preview model, so the world rotation is set
  // explicitly.
  pCopy->SetRotation(pModel->GetRotation());
  pCopy->SetLocalScale(glm::vec3(TARGET_SCALE));
  // A copy made while the top view is on starts hidden, like those Camera_Top has hidden;
  // Camera_Mid shows it later.
  pCopy->SetActive(!Is_Top_View());
  Mark(pMarker, on);
  // Stored with its point number so that Destroy_Target can find the copy again.
  obj_Spawn.emplace_back(info.pos, eng::Handle<eng::Node>(pCopy));
}

void EditorManager::Show_View_Caption(bool a_bIsTop) {
  eng::Node* pCaption = m_canvas ? m_canvas->FindInSubtree("txt_view") : nullptr;
  if (auto* pText = pCaption != nullptr ? pCaption->GetComponent<eng::Text>() : nullptr)
    pText->SetText(a_bIsTop ? "Top view: tap a point to select it, tap it again to remove its target"
                            : "Normal view");
  // The preview stands in the normal view only.
  if (eng::Node* pLabel = m_canvas ? m_canvas->FindInSubtree("txt_preview") : nullptr) pLabel->SetActive(!a_bIsTop);
}

// The main camera is not switched off. Whether the top view is on is read from Obj Camera's active
// state alone, through Is_Top_View.
void EditorManager::Camera_Top() {
  Show_View_Caption(true);
  if (Obj_Camera) Obj_Camera->SetActive(true);
  for (auto& [nPos, oCopy] : obj_Spawn)
    if (eng::Node* pCopy = oCopy.Get()) pCopy->SetActive(false);
}

void EditorManager::Camera_Mid() {
  Show_View_Caption(false);
  if (m_main_camera) m_main_camera->SetActive(true);
  if (Obj_Camera) Obj_Camera->SetActive(false);
  for (auto& [nPos, oCopy] : obj_Spawn)
    if (eng::Node* pCopy = oCopy.Get()) pCopy->SetActive(true);
}

// Comparing the canvas size every frame catches a resized window without an event for it.
void EditorManager::Update() {
  if (eng::Node* pCanvas = m_canvas.Get(); pCanvas != nullptr && eng::RectTransform::Of(pCanvas)->GetSize() != m_fitted_canvas)
    Fit_Views();
  Pick_Spawn_Point();
}

// Keeps both cameras out of the strip at the bottom that the form panel covers.
void EditorManager::Fit_Views() {
  eng::Node* pCanvas = m_canvas.Get();
  eng::Node* pPanel = pCanvas != nullptr ? pCanvas->FindInSubtree("img_panel") : nullptr;
  if (pPanel == nullptr) return;
  m_fitted_canvas = eng::RectTransform::Of(pCanvas)->GetSize();
  if (m_fitted_canvas.y <= 0.0f) return;
  // A panel 270 high on a canvas 1080 high gives 0.25, so the cameras draw in the upper three
  // quarters. The limit of 0.9 leaves them at least a tenth of the height.
  float fBottom = std::clamp(eng::RectTransform::Of(pPanel)->GetSize().y / m_fitted_canvas.y, 0.0f, 0.9f);
  for (eng::Node* pNode : {m_main_camera.Get(), Obj_Camera.Get()})
    if (auto* pCamera = pNode != nullptr ? pNode->GetComponent<eng::Camera>() : nullptr)
      pCamera->viewportRect = glm::vec4(0.0f, fBottom, 1.0f, 1.0f - fBottom);
}

void EditorManager::Pick_Spawn_Point() {
  const eng::Input& oInput = eng::Input::Instance();
  if (!oInput.GetPointerDown() || !Is_Top_View()) return;
  // A press on the form is the form's, not a pick through it.
  if (eng::EventSystem* pEvents = eng::EventSystem::Current(); pEvents != nullptr && pEvents->IsPointerOverUI(oInput.PointerPosition()))
    return;
  // Obj_Camera is known to be set here, because Is_Top_View has already returned true.
  auto* pCamera = Obj_Camera->GetComponent<eng::Camera>();
  eng::PhysicsWorld* pPhysics = eng::PhysicsWorld::Of(GetNode()->GetWorld());
  if (pCamera == nullptr || pPhysics == nullptr) return;
  auto oHit = pPhysics->Raycast(pCamera->ScreenPointToRay(oInput.PointerPosition()));
  eng::Node* pHit = oHit ? oHit->node.Get() : nullptr;
  // The tag alone is not enough: another node may carry it, and only a node in `obj_pos` has a
  // point number.
  if (pHit == nullptr || pHit->GetTag() != OBSTACLE_TAG || Marker_Index(pHit) < 0) return;
  // Tapping the selected point again removes its target. The point stays selected, so a new target
  // can be placed there at once; with nothing placed, the tap changes nothing.
  if (pHit == select_pos.Get()) {
    Destroy_Target();
    return;
  }
  // The highlight hid whether the old point was occupied, so its colour is worked out again from
  // the placements.
  if (eng::Node* pOld = select_pos.Get()) Mark(pOld, Has_Placement(Marker_Index(pOld)) ? on : Nomal);
  select_pos = eng::Handle<eng::Node>(pHit);
  Mark(pHit, Select);
}

// Places the chosen target at the selected point. Spawn recolours the marker as occupied, though
// it remains the selected one.
void EditorManager::Spawn_Target() {
  eng::Node* pSelected = select_pos.Get();
  if (pSelected == nullptr) return;
  if (selet_target < 0 || selet_target >= static_cast<int>(obj_target_model.size())) {
    // No such model to place: say so on the field instead of storing a placement the game cannot show.
    Flag_Field(input_obj, true);
    return;
  }
  Spawn_Info stInfo;
  stInfo.num = selet_target;
  stInfo.pos = Marker_Index(pSelected);
  // After Load_Stage this list is shared with the stored stage, so the placement is in `_date` at
  // once and Step_Save writes it too.
  _info.spawn.push_back(stInfo);
  Spawn(stInfo);
}

// Takes away the first placement at the selected point together with the first copy shown there.
// The copy may be absent, since Spawn makes none for a target number without a model.
void EditorManager::Destroy_Target() {
  eng::Node* pSelected = select_pos.Get();
  if (pSelected == nullptr) return;
  int nPos = Marker_Index(pSelected);
  auto it = std::find_if(_info.spawn.begin(), _info.spawn.end(), [nPos](const Spawn_Info& s) { return s.pos == nPos; });
  if (it == _info.spawn.end()) return;
  auto oCopy = std::find_if(obj_Spawn.begin(), obj_Spawn.end(), [nPos](const auto& e) { return e.first == nPos; });
  if (oCopy != obj_Spawn.end()) {
    if (eng::Node* pCopy = oCopy->second.Get()) GetNode()->GetWorld()->Destroy(pCopy);
    obj_Spawn.erase(oCopy);
  }
  _info.spawn.erase(it);
  Mark(pSelected, Nomal);
}

// Only the preview model with the chosen number is active. A number without a model hides them
// all.
void EditorManager::Set_Target_Txt() {
  if (eng::InputField* pField = input_obj.Get()) pField->SetTextWithoutNotify(std::to_string(selet_target));
  Flag_Field(input_obj, false);
  for (std::size_t i = 0; i < obj_target_model.size(); ++i)
    if (eng::Node* pModel = obj_target_model[i].Get()) pModel->SetActive(static_cast<int>(i) == selet_target);
}

// True steps down and false steps up, as the buttons btn_obj_prev and btn_obj_next pass it. The
// number stops at both ends: with five models, stepping up from 4 stays at 4 and stepping down
// from 0 stays at 0. Without models it is 0.
void EditorManager::Select_Target(bool isnext) {
  selet_target += isnext ? -1 : 1;
  int nCount = static_cast<int>(obj_target_model.size());
  if (selet_target < 1) selet_target = 0;
  if (selet_target >= nCount) selet_target = std::max(nCount - 1, 0);
  Set_Target_Txt();
}

// Takes any integer from the field. Whether a model has that number is checked later, in
// Spawn_Target.
void EditorManager::Select_Target() {
  bool bIsOk = false;
  int n = Read_Int(input_obj, selet_target, &bIsOk);
  if (!bIsOk) return;
  selet_target = n;
  Set_Target_Txt();
}

// Moves the form into `_info`, copies that into the stored stage with the form's number, adding
// the stage if needed, and writes the file. A field that cannot be read keeps its previous value
// and does not stop the save.
void EditorManager::Save() {
  bool bIsStageOk = false;
  int n = Read_Int(input_stage, _info.stage, &bIsStageOk);
  auto it = std::find_if(_date.datas.begin(), _date.datas.end(), [n](const Stage_Data& s) { return s.stage == n; });
  _info.stage = n;
  _info.score = Read_Int(input_score, _info.score);
  _info.bullet = Read_Int(input_bullet, _info.bullet);
  if (eng::Dropdown* pDrop = drop_type.Get()) _info.eGun = static_cast<EGun>(pDrop->GetValue());
  bool bIsMapOk = false;
  int nMap = Read_Int(input_map, _info.map, &bIsMapOk);
  if (bIsMapOk && (nMap < 0 || nMap >= static_cast<int>(obj_map_model.size()))) {
    Flag_Field(input_map, true);
    // A map number without a model is not stored; the stage keeps the map it had.
    nMap = _info.map;
  }
  _info.map = nMap;
  if (eng::Dropdown* pDrop = drop_mode.Get()) _info.mode = static_cast<EMode>(pDrop->GetValue());

  if (it == _date.datas.end()) {
    _date.datas.push_back(Stage_Data{});
    it = std::prev(_date.datas.end());
  }
  // The stored stage takes the form. Saved under another number than the one
  // loaded, it gets placements of its own (a copy), and the edit copy follows
  // the stage it was saved as: the loaded stage keeps its placements, and a
  // later save under yet another number adds a stage instead of renaming this one.
  Stage_Data& stStored = *it;
  stStored.stage = _info.stage;
  stStored.score = _info.score;
  stStored.bullet = _info.bullet;
  stStored.eGun = _info.eGun;
  stStored.map = _info.map;
  stStored.mode = _info.mode;
  // Still shared means saving under the number that was loaded, and the placements are already in
  // place. Loaded as 5 and saved as 8, the placements are copied to stage 8 and `_info` then
  // shares with 8.
  if (!stStored.spawn.Is_Shared_With(_info.spawn)) {
    stStored.spawn = _info.spawn;
    _info.spawn = stStored.spawn.Share();
  }
  Save(_date);
}

// Writes the stored list without reading the form, so a changed score or map that has not gone
// through Save is not included.
void EditorManager::Step_Save() { Save(_date); }

void EditorManager::Step_Stage() {
  if (m_is_stepping) return;
  // Set before the routine starts, so a second press cannot shift the stages twice.
  m_is_stepping = true;
  StartRoutine(Co_Step_Stage());
}

// Opens a gap at the last loaded number by moving that stage and all later ones up by one: with 2
// loaded, stages 1, 2, 3 become 1, 3, 4. The file is written with the gap; Load_Stage then finds
// no stage 2 and adds an empty one in memory, which reaches the file at the next save.
eng::Routine EditorManager::Co_Step_Stage() {
  int idx = m_select_num;
  for (Stage_Data& stStage : _date.datas)
    if (stStage.stage >= idx) ++stStage.stage;
  Step_Save();
  // Load_Stage reads its number from this field, which may hold something else by now.
  Set_Field_Text(input_stage, idx);
  Load_Stage();
  co_await eng::WaitSeconds(STEP_STAGE_SECONDS);
  m_is_stepping = false;
}

void RegisterEditorComponents() { eng::ComponentRegistry::Register<EditorManager>("EditorManager"); }
