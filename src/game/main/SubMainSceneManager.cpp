/*
 * Brings the main scene up and ties its named nodes to the manager. Awake reads the game's data if
 * that has not been done, finds the references, attaches the button actions, asks for the banner
 * and starts the login routine. Start then shows the main panel and fills in coins, map, gifts and
 * lives. The steps lean on one another: the gun table sizes the display model lists, and a button
 * can be wired only once it is found. After that, control arrives through button clicks and the
 * back key.
 */
#include "game/main/SubMainSceneManager.h"

#include <string>

#include "framework/services/ads/CAdsManager.h"
#include "framework/shell/KCDefine.h"
#include "framework/shell/popup/CNavStackManager.h"
#include "game/popups/Func.h"
#include "platform/core/MainLoop.h"
#include "game/data/DataManager.h"
#include "game/main/CGiftInfo.h"
#include "platform/core/NodeRef.h"
#include "platform/core/World.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

using NodeRef = SubMainSceneManager::NodeRef;

// A missing node gives an empty list, so loops over the result need no check of their own. The
// order is the one GetComponentsInChildren returns.
template <typename T>
std::vector<eng::Handle<T>> FindList(eng::Node* a_oRoot, std::string_view a_oName) {
  std::vector<eng::Handle<T>> oList;
  if (eng::Node* pNode = eng::FindBelow(a_oRoot, a_oName))
    for (T* pItem : pNode->GetComponentsInChildren<T>(true)) oList.emplace_back(pItem);
  return oList;
}

// "prefix0", "prefix1", ... up to the first missing name, or exactly `a_nCount`
// entries (absent ones empty) when a count is given.
std::vector<NodeRef> FindNumbered(eng::Node* a_oRoot, const std::string& a_oPrefix, int a_nCount = -1) {
  std::vector<NodeRef> oList;
  // Without a count the loop has no limit of its own and ends at the first missing name. With a
  // count an absent node is still stored, so entry i keeps standing for number i.
  for (int i = 0; a_nCount < 0 || i < a_nCount; ++i) {
    eng::Node* pNode = eng::FindBelow(a_oRoot, a_oPrefix + std::to_string(i));
    if (pNode == nullptr && a_nCount < 0) break;
    oList.emplace_back(pNode);
  }
  return oList;
}

// A parent goes in before its children: A with child B, followed by C, gives A, B, C. The starting
// node itself is left out.
void CollectBelow(eng::Node* a_oNode, std::vector<NodeRef>& a_oOut) {
  for (const auto& oChild : a_oNode->Children()) {
    a_oOut.emplace_back(oChild.get());
    CollectBelow(oChild.get(), a_oOut);
  }
}

int CountGunRows(EGun a_eGun) {
  int nCount = 0;
  for (const Csv_Row& oRow : DataManager::gun_data) {
    // A row whose type is absent or not an integer is skipped, so three good rows of this kind and
    // one without a type count as three.
    const Csv_Cell* pType = oRow.Find("type");
    if (pType != nullptr && pType->Is_Integer() && pType->Integer() == static_cast<int>(a_eGun)) ++nCount;
  }
  return nCount;
}

}  // namespace

void SubMainSceneManager::Awake() {
  MainSceneManager::Awake();
  instance = this;
  // The sprites the main screen names by bare key (page backgrounds, icons, gift boxes).
  // Opened on its own, without the start-up scenes (a development run): the game's
  // records and tables are read here.
  if (!IsInit) DataManager::Get_Data();
  for (const char* pFolder : {"Sprites/UI/Bg", "Sprites/UI/Icons", "Sprites/UI/Boxes"}) eng::PreloadBitmapFolder(pFolder);
  // Needs the tables read above, since the rows of gun_data size the display model lists. It must
  // also precede Wire_Buttons, which passes over references that are still empty.
  Find_Refs();
  Wire_Buttons();
  Show_Banner();
  Check_First_Start();
  StartRoutine(Co_Login());
}

void SubMainSceneManager::OnReceiveNavStackEvent(ENavStackEvent a_eEvent) {
  MainSceneManager::OnReceiveNavStackEvent(a_eEvent);
  // The manager is the bottom of the stack: the back key reaches it only when no
  // popup is open. On the main panel, outside the loading overlay, it asks
  // whether to leave the game.
  if (a_eEvent != ENavStackEvent::BACK_KEY_DOWN || ePanel != EPanel::MAIN) return;
  // With no img_loading in the scene the overlay counts as closed, and the question still opens.
  if (const eng::Image* pLoading = img_loading.Get(); pLoading != nullptr && pLoading->GetNode()->IsActiveInHierarchy())
    return;
  // The callback captures nothing, so the answer does not depend on this manager still being
  // there.
  Func::ShowQuitPopup([](CAlertPopup*, bool a_bIsOK) {
    if (!a_bIsOK) return;
    if (eng::MainLoop* pLoop = eng::MainLoop::Current()) pLoop->RequestQuit(0);
  });
}

void SubMainSceneManager::Start() {
  Changer_Panel(EPanel::MAIN, false);
  MainSceneManager::Start();
  Set_Main_Coin_Txt();
  Set_Stage_Info();
  // Closes the gift panel first, then fills the star text and boxes, which also refreshes the
  // new-gift marker, and last sets the progress bar.
  Set_Gift();
  Check_Page();
  Page_Txt();
  In_Life();
  Check_Life();
  Check_New();
}

void SubMainSceneManager::OnDestroy() {
  // Another manager may have taken over instance in its own Awake; an unconditional reset would
  // drop that one.
  if (instance == this) instance = nullptr;
  MainSceneManager::OnDestroy();
}

void SubMainSceneManager::Find_Refs() {
  eng::Node* pUI = SubNode(ENodeRef::UI_ROOT);
  eng::Node* pLeft = SubNode(ENodeRef::LEFT_UI_ROOT);
  eng::Node* pRight = SubNode(ENodeRef::RIGHT_UI_ROOT);
  eng::Node* pTop = SubNode(ENodeRef::TOP_UI_ROOT);
  eng::Node* pTopmost = SubNode(ENodeRef::TOPMOST_UI_ROOT);
  eng::Node* pObjBase = SubNode(ENodeRef::OBJ_BASE);
  eng::Node* pObjRoot = SubNode(ENodeRef::OBJ_ROOT);

  Scope_Camera = eng::FindBelow<eng::Camera>(Base(), "Scope_Camera");

  obj_ui_main = eng::FindBelow(pUI, "obj_ui_main");
  txt_main_stage = eng::FindBelow<eng::Text>(pUI, "txt_main_stage");
  scroll_stage = eng::FindBelow<eng::ScrollRect>(pUI, "scroll_stage");
  obj_ui_game = eng::FindBelow(pUI, "obj_ui_game");
  obj_scope = eng::FindBelow<eng::Image>(pUI, "obj_scope");
  obj_game_cross = eng::FindBelow<eng::Image>(pUI, "obj_game_cross");
  obj_game_shotgun = eng::FindBelow<eng::Image>(pUI, "obj_game_shotgun");

  obj_left_main = eng::FindBelow(pLeft, "obj_left_main");
  btn_main_stage_prev = eng::FindBelow<eng::Button>(pLeft, "btn_main_stage_prev");
  btn_main_gun_ads = eng::FindBelow<eng::Button>(pLeft, "btn_main_gun_ads");
  obj_left_game = eng::FindBelow(pLeft, "obj_left_game");

  obj_right_main = eng::FindBelow(pRight, "obj_right_main");
  btn_main_gun = eng::FindBelow<eng::Button>(pRight, "btn_main_gun");
  btn_main_stage_next = eng::FindBelow<eng::Button>(pRight, "btn_main_stage_next");
  obj_right_game = eng::FindBelow(pRight, "obj_right_game");
  btn_game_gun = eng::FindBelow<eng::Button>(pRight, "btn_game_gun");
  obj_game_gun_slot = eng::FindBelow(pRight, "obj_game_gun_slot");
  scroll_game_gun = eng::FindBelow<eng::ScrollRect>(pRight, "scroll_game_gun");
  btn_game_gun_back = eng::FindBelow<eng::Button>(pRight, "btn_game_gun_back");

  obj_top_main = eng::FindBelow(pTop, "obj_top_main");
  obj_coin_anim = eng::FindBelow(pTop, "obj_coin_anim");
  coin_anims = FindList<eng::Image>(pTop, "obj_coin_anim");
  img_main_coin = eng::FindBelow<eng::Image>(pTop, "img_main_coin");
  txt_main_coin = eng::FindBelow<eng::Text>(pTop, "txt_main_coin");
  btn_main_setting = eng::FindBelow<eng::Button>(pTop, "btn_main_setting");
  // This node is both the closed gift panel and the button that opens the other one: Gift_Popup
  // hides it while obj_main_gift_open is shown.
  obj_main_gift_close = eng::FindBelow<eng::Button>(pTop, "obj_main_gift_close");
  img_gift_close_new = eng::FindBelow<eng::Image>(pTop, "img_gift_close_new");
  img_gift_close_star = eng::FindBelow<eng::Image>(pTop, "img_gift_close_star");
  txt_gift_close_star = eng::FindBelow<eng::Text>(pTop, "txt_gift_close_star");
  obj_main_gift_open = eng::FindBelow(pTop, "obj_main_gift_open");
  img_gift_open_star = eng::FindBelow<eng::Image>(pTop, "img_gift_open_star");
  txt_gift_open_star = eng::FindBelow<eng::Text>(pTop, "txt_gift_open_star");
  slider_gift_open = eng::FindBelow<eng::Slider>(pTop, "slider_gift_open");
  // The order matters here: Set_Gift_Txt passes each of the first three boxes its index in this
  // list.
  obj_gift_open = FindList<CGiftInfo>(pTop, "obj_main_gift_open");
  btn_gift_close = eng::FindBelow<eng::Button>(pTop, "btn_gift_close");
  txt_life_time = eng::FindBelow<eng::Text>(pTop, "txt_life_time");
  txt_life = eng::FindBelow<eng::Text>(pTop, "txt_life");
  obj_top_game = eng::FindBelow(pTop, "obj_top_game");
  txt_game_stat_score = eng::FindBelow<eng::Text>(pTop, "txt_game_stat_score");
  slider_game_stat = eng::FindBelow<eng::Slider>(pTop, "slider_game_stat");
  li_img_stars = FindList<eng::Image>(pTop, "obj_star");
  obj_game_score = eng::FindBelow(pTop, "obj_game_score");
  txt_game_score = eng::FindBelow<eng::Text>(pTop, "txt_game_score");
  obj_game_time = eng::FindBelow(pTop, "obj_game_time");
  slider_game_time = eng::FindBelow<eng::Slider>(pTop, "slider_game_time");
  txt_game_time = eng::FindBelow<eng::Text>(pTop, "txt_game_time");
  btn_game_setting = eng::FindBelow<eng::Button>(pTop, "btn_game_setting");
  txt_game_bullet = eng::FindBelow<eng::Text>(pTop, "txt_game_bullet");

  img_loading = eng::FindBelow<eng::Image>(pTopmost, "img_loading");
  slider_loading = eng::FindBelow<eng::Slider>(pTopmost, "slider_loading");
  txt_loading_title = eng::FindBelow<eng::Text>(pTopmost, "txt_loading_title");

  obj_player = eng::FindBelow(pObjRoot, "obj_player");
  // Passing the row count keeps index and gun number in step. With three sniper rows and no
  // "sniper_model_1", the list still has three entries and the middle one is empty.
  obj_sniper_model = FindNumbered(pObjRoot, "sniper_model_", CountGunRows(EGun::SNIPER));
  obj_shotgun_model = FindNumbered(pObjRoot, "shotgun_model_", CountGunRows(EGun::SHOTGUN));
  obj_map_model = FindNumbered(pObjRoot, "map_");
  // CollectBelow appends, so the list is emptied first; the other lists are replaced by
  // assignment.
  obj_pos.clear();
  if (eng::Node* pPos = eng::FindBelow(pObjBase, "obj_pos")) CollectBelow(pPos, obj_pos);
  // No count here, so a gap ends the list: sniper_0, sniper_1 and sniper_3 give two entries. Names
  // are matched whole, so "sniper_model_0" is not picked up.
  obj_sniper_player = FindNumbered(pObjRoot, "sniper_");
  obj_shotgun_player = FindNumbered(pObjRoot, "shotgun_");

  // The groups copy the handles as they are now, so this has to come after the searches above;
  // earlier, the copies would be empty.
  obj_main = {obj_ui_main, obj_left_main, obj_right_main, obj_top_main};
  obj_game = {obj_ui_game, obj_left_game, obj_right_game, obj_top_game};
  Find_Play_Refs();
}

// Each listener holds a handle, not a bare this, and looks the manager up at the click, so a click
// after the manager is gone does nothing. Listeners are added, not replaced: a second call would
// run each action twice per click.
void SubMainSceneManager::Wire_Buttons() {
  eng::Handle<SubMainSceneManager> oSelf(this);
  auto Wire = [&](const Ref<eng::Button>& a_oButton, void (*a_pAction)(SubMainSceneManager*)) {
    if (eng::Button* pButton = a_oButton.Get()) {
      pButton->onClick.AddListener([oSelf, a_pAction] {
        if (SubMainSceneManager* pSelf = oSelf.Get()) a_pAction(pSelf);
      });
    }
  };
  Wire(btn_main_gun, [](SubMainSceneManager* a_oSelf) { a_oSelf->Open_Popup_Gun_Book(); });
  Wire(btn_main_setting, [](SubMainSceneManager* a_oSelf) { a_oSelf->Open_Popup_Main_Setting(); });
  Wire(btn_game_setting, [](SubMainSceneManager* a_oSelf) { a_oSelf->Open_Popup_Game_Setting(); });
  Wire(btn_main_stage_prev, [](SubMainSceneManager* a_oSelf) { a_oSelf->Move_Page(false); });
  Wire(btn_main_stage_next, [](SubMainSceneManager* a_oSelf) { a_oSelf->Move_Page(true); });
  Wire(btn_main_gun_ads, [](SubMainSceneManager* a_oSelf) { a_oSelf->Open_Popup_Main_Ads(); });
  Wire(obj_main_gift_close, [](SubMainSceneManager* a_oSelf) { a_oSelf->Gift_Popup(true); });
  Wire(btn_gift_close, [](SubMainSceneManager* a_oSelf) { a_oSelf->Gift_Popup(false); });
  Wire(btn_game_gun, [](SubMainSceneManager* a_oSelf) { a_oSelf->Scroll_Game_Gun(true); });
  Wire(btn_game_gun_back, [](SubMainSceneManager* a_oSelf) { a_oSelf->Scroll_Game_Gun(false); });
}

void SubMainSceneManager::Show_Banner() {
  CAdsManager& oAds = CAdsManager::Inst();
  oAds.LoadBannerAds(EAdsType::ADMOB);
  oAds.ShowBannerAds(EAdsType::ADMOB, nullptr);
}

// Reads the player record, so the data must be loaded by now. While b_first is false, the flag is
// set and saved, and the advertisement cool-down starts at 120 seconds. Later starts that read the
// saved flag return at once and leave m_ads_time as it was.
void SubMainSceneManager::Check_First_Start() {
  if (DataManager::Player_Data.b_first) return;
  DataManager::Player_Data.b_first = true;
  DataManager::Save_Player_Data();
  m_ads_time = FIRST_START_ADS_TIME;
}
