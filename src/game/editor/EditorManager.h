#pragma once
// EditorManager: the stage editor of the scene "EditorScene" (longshot --editor).
//
// At start it copies every map template ("Prefabs/Map/map_0", map_1, ... until
// one is missing) and every target template ("Prefabs/Target/obj_000", ...)
// under "ObjRoot", finds its form below "Canvas" by node names, and reads the
// stage list file (editor_file::Output_Path()). The designer loads a stage by
// number, edits it on the form, picks spawn points in the top view, places the
// chosen target model on them and saves: the whole list is written at once.
//
// Spawn point markers: the shown map's spawn points (every node below the map's
// own "obj_pos", depth first) get one marker each below ObjRoot's "obj_pos"
// (tag "Obstacle", a sphere collider, a disc coloured with `Nomal`, `Select`
// or `on`), so a ray from the top camera picks them; marker i is spawn point i.
//
// Number fields that do not hold a decimal integer (and a map number without a
// map model) keep their last value; the field turns the error colour until it
// is read again with a good value. Main thread only.
#include <string>
#include <utility>
#include <vector>

#include "framework/shell/base/CComponent.h"
#include "game/data/GameRecords.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

class EditorManager : public CComponent {
 public:
  static inline const std::string SCENE_NAME = "EditorScene";

  Stage_Datas _date;
  Stage_Data _info;
  int m_select_num = 1;
  eng::Material Nomal;
  eng::Material Select;
  eng::Material on;
  eng::Handle<eng::Node> select_pos;
  std::vector<eng::Handle<eng::Node>> obj_pos;
  eng::Handle<eng::InputField> input_stage;
  eng::Handle<eng::InputField> input_score;
  eng::Handle<eng::InputField> input_bullet;
  eng::Handle<eng::InputField> input_map;
  eng::Handle<eng::Dropdown> drop_type;
  eng::Handle<eng::Dropdown> drop_mode;
  eng::Handle<eng::Text> txt_spawn;
  eng::Handle<eng::InputField> input_obj;
  eng::Handle<eng::Button> btn_obj;
  eng::Handle<eng::Button> btn_map;
  std::vector<eng::Handle<eng::Node>> obj_map_model;
  std::vector<eng::Handle<eng::Node>> obj_target_model;
  std::vector<std::pair<int, eng::Handle<eng::Node>>> obj_Spawn;
  int selet_target = 0;
  eng::Handle<eng::Node> Obj_Camera;
  eng::Handle<eng::Text> txt_save;
  std::string PlayerDataName = "stage";

  // The form's commands.
  void Load_Stage();
  void Save();
  void Step_Save();
  void Step_Stage();
  void Camera_Top();
  void Camera_Mid();
  void Spawn_Target();
  void Destroy_Target();
  void Select_Target(bool isnext);
  void Select_Target();
  void Change_Map();
  void All_Spawn();
  void Set_Target_Txt();
  void Set_Stage_Txt();

  // The stage list of the file (created empty when missing).
  Stage_Datas Load_Map();
  // Writes `list` as the whole file and shows the outcome on txt_save.
  void Save(const Stage_Datas& list);
  void Spawn(const Spawn_Info& info);

  // The spawn point picking of one frame (also run by Update).
  void Pick_Spawn_Point();
  // Index of `marker` in obj_pos, or -1.
  int Marker_Index(const eng::Node* marker) const;
  const std::string& File_Path() const { return m_file_path; }
  bool Is_Top_View() const;
  // Fits both cameras' view to the screen above the form's panel ("img_panel"),
  // whatever the canvas height; run at start and when the canvas changes size.
  void Fit_Views();

  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Find_Refs();
  void Wire_Buttons();
  void Build_Models();
  void Build_Markers(eng::Node* a_pMap);
  void Mark(eng::Node* a_pMarker, const eng::Material& a_stMaterial);
  bool Has_Placement(int a_nPos) const;
  // Reads a number field: the value, or `a_nLast` with the field in the error colour.
  int Read_Int(const eng::Handle<eng::InputField>& a_oField, int a_nLast, bool* a_pIsOk = nullptr);
  void Flag_Field(const eng::Handle<eng::InputField>& a_oField, bool a_bIsError);
  void Show_Status(const std::string& a_oText, bool a_bIsError);
  void Place_Cameras(eng::Node* a_pMap);
  void Show_View_Caption(bool a_bIsTop);
  eng::Routine Co_Step_Stage();

  eng::Handle<eng::Node> m_obj_root;
  eng::Handle<eng::Node> m_canvas;
  eng::Handle<eng::Node> m_main_camera;
  eng::Handle<eng::Node> m_obj_pos_root;
  eng::Handle<eng::Node> m_preview_root;
  std::string m_file_path;
  int m_shown_map = -1;
  bool m_is_stepping = false;
  glm::vec2 m_fitted_canvas{0.0f};
};

// Registers the editor's component types.
void RegisterEditorComponents();
