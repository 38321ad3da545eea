/*
 * Runs the prize slot of a stage, from table rows to a stored prize. Awake collects the elements,
 * then Init copies the stage's four prizes into items, guns and vals, which the drawing code and
 * Result index by prize number. Update moves the idle reel until e_stat becomes Start; from then
 * on Co_Spin alone moves the strip. The path of a win is Touch_Slot, the ad callback Reward_Item,
 * Co_Spin and Result, which saves the prize before the reward popup opens.
 */
#include "game/popups/CStagePopup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/services/ads/CAdsManager.h"
#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "game/popups/Popup_Find.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"


std::array<Gift_Info, CStagePopup::PRIZES> CStagePopup::Prizes_Of(const Csv_Table& table, int stage) {
  std::array<Gift_Info, PRIZES> oPrizes{};
  const int nSelector = Selector(stage);
  std::size_t nFound = 0;
  for (const Csv_Row& oRow : table) {
    try {
      if (oRow.Integer("num") != nSelector) continue;
      if (nFound >= oPrizes.size()) {
        eng::LogWarning("Csv/start_roul: more than four slot rows for selector " + std::to_string(nSelector) +
                        "; the extra rows are not used");
        break;
      }
      // All three cells are read before nFound moves on, so a row that throws leaves its place to
      // the next good one: good, bad, good fills prizes 0 and 1.
      oPrizes[nFound] = Gift_Info{static_cast<Gift_Type>(oRow.Integer("type")), oRow.Integer("gun_num"),
                                  oRow.Integer("val")};
      ++nFound;
    } catch (const Csv_Error& oError) {
      eng::LogWarning(std::string("Csv/start_roul: a slot row is skipped: ") + oError.what());
    }
  }
  return oPrizes;
}

// Any overshoot is dropped at the wrap: 80 - 25 = 55 gives 455, and so would 60 - 25 = 35. Spins
// lose nothing, because their heights land on 55 exactly.
float CStagePopup::Step_Down(float height, float by) {
  height -= by;
  return height <= WRAP_AT ? WRAP_TO : height;
}

// Replays the steps of Co_Spin, so both must use the same start, step and count. 56 steps of 25
// are 1400 units, three cycles of 400 plus 200: prize 0 starts at 105 and stops at 305, prize 3
// goes from 405 to 205.
float CStagePopup::Spin_End(int select) {
  float fHeight = Spin_Start(select);
  for (int i = 0; i < SPIN_STEPS; ++i) fHeight = Step_Down(fHeight, SPIN_STEP);
  return fHeight;
}

float CStagePopup::Idle_Shown(float height) {
  // Cell centres lie at SPIN_BASE + k * CELL_PITCH. Going down from the centre
  // above, the reel stays there until the last IDLE_GLIDE of the pitch.
  const float fBelow = SPIN_BASE + CELL_PITCH * std::floor((height - SPIN_BASE) / CELL_PITCH);
  // fRun is the part of the pitch already travelled. Height 120 lies between centres 205 and 105:
  // fRun is 0.85, fGlide 0.5, fEase 0.5, so 155 is shown. At 140 fRun is 0.65, the glide has not
  // begun and 205 is shown.
  const float fRun = 1.0f - std::clamp((height - fBelow) / CELL_PITCH, 0.0f, 1.0f);
  const float fGlide = std::clamp((fRun - (1.0f - IDLE_GLIDE)) / IDLE_GLIDE, 0.0f, 1.0f);
  const float fEase = fGlide * fGlide * (3.0f - 2.0f * fGlide);
  const float fShown = fBelow + CELL_PITCH * (1.0f - fEase);
  // Above the wrap height the picture is the one a cycle (four cells) lower.
  return fShown > WRAP_TO ? fShown - PRIZES * CELL_PITCH : fShown;
}

void CStagePopup::Awake() {
  CPopup::Awake();
  eng::Node* pRoot = ContentsRoot();
  btn_close = eng::FindBelow<eng::Button>(pRoot, "btn_close");
  btn_play = eng::FindBelow<eng::Button>(pRoot, "btn_play");
  txt_level = eng::FindBelow<eng::Text>(pRoot, "txt_level");
  obj_slot = eng::FindBelow<eng::Button>(pRoot, "obj_slot");
  obj_slot_items = eng::FindBelow(pRoot, "item");
  gift_item = eng::FindBelow(pRoot, "gift_item");
  img_slot_select = eng::FindBelow(pRoot, "img_slot_select");
  obj_lock = eng::FindBelow(pRoot, "obj_lock");
  obj_unlock = eng::FindBelow(pRoot, "obj_unlock");
  eng::Node* pSlot = obj_slot ? obj_slot->GetNode() : nullptr;
  // The lists follow hierarchy order, and Init pairs entry c with num[c], so the order of the
  // cells in the layout decides which prize each one shows.
  img_slot_items = popup_find::All<eng::Image>(pSlot, "img_slot_item");
  txt_slot_items = popup_find::All<eng::Text>(pSlot, "txt_slot_txt");
  // The numbering must have no gaps: the search ends at the first missing index, and a cell's
  // place in the list is its prize number.
  for (int i = 0;; ++i) {
    eng::Node* pCell = eng::FindBelow(gift_item.Get(), "img_slot_item_" + std::to_string(i));
    if (pCell == nullptr) break;
    img_gift_items.emplace_back(pCell);
  }

  eng::Handle<CStagePopup> oSelf(this);
  if (eng::Button* pButton = btn_close.Get()) pButton->onClick.AddListener([oSelf] {
      if (CStagePopup* pSelf = oSelf.Get(); pSelf != nullptr && !pSelf->IsClose()) pSelf->Close();
    });
  if (eng::Button* pButton = obj_slot.Get()) pButton->onClick.AddListener([oSelf] {
      // No IsClose test is needed here, since Touch_Slot makes it itself.
      if (CStagePopup* pSelf = oSelf.Get()) pSelf->Touch_Slot();
    });
}

// Reads items, guns and vals, so Init must fill them first. A coin prize changes only the text and
// a gun hides it; a prize of any other type leaves the cell as it was.
void CStagePopup::Draw_Prize(int prize, eng::Image* image, eng::Text* text) const {
  const auto eType = static_cast<Gift_Type>(items[static_cast<std::size_t>(prize)]);
  if (eType == Gift_Type::COIN) {
    if (text != nullptr) {
      text->SetText("x" + std::to_string(vals[static_cast<std::size_t>(prize)]));
      text->GetNode()->SetActive(true);
    }
  } else if (eType == Gift_Type::SHOTGUN || eType == Gift_Type::SNIPER) {
    if (image != nullptr)
      image->SetSprite(popup_find::Gun_Sprite(To_EGun(eType), guns[static_cast<std::size_t>(prize)]));
    if (text != nullptr) text->GetNode()->SetActive(false);
  }
}

void CStagePopup::Init(int _stage) {
  m_stage = _stage;
  popup_find::Set_Shown(obj_lock, m_stage < SLOT_STAGE);
  popup_find::Set_Shown(obj_unlock, m_stage >= SLOT_STAGE);

  const auto oPrizes = Prizes_Of(DataManager::start_roul_data, m_stage);
  for (std::size_t r = 0; r < oPrizes.size(); ++r) {
    items[r] = static_cast<int>(oPrizes[r].type);
    guns[r] = oPrizes[r].gun_num;
    vals[r] = oPrizes[r].val;
  }

  // The strip repeats prizes so that the picture matches across the wrap: cell 3 draws prize
  // num[3] = 0, cell 4 prize 1 again. Extra cells, or a missing text, are tolerated.
  for (std::size_t c = 0; c < num.size() && c < img_slot_items.size(); ++c) {
    eng::Text* pText = c < txt_slot_items.size() ? txt_slot_items[c].Get() : nullptr;
    if (num[c] >= 0 && num[c] < PRIZES) Draw_Prize(num[c], img_slot_items[c].Get(), pText);
  }
  for (std::size_t i = 0; i < img_gift_items.size() && i < static_cast<std::size_t>(PRIZES); ++i) {
    eng::Node* pCell = img_gift_items[i].Get();
    if (pCell == nullptr) continue;
    const auto eType = static_cast<Gift_Type>(items[i]);
    if (eType == Gift_Type::COIN) {
      if (auto* pText = pCell->GetComponentInChildren<eng::Text>(true))
        pText->SetText("x" + std::to_string(vals[i]));
    } else if (eType == Gift_Type::SHOTGUN || eType == Gift_Type::SNIPER) {
      if (auto* pImage = pCell->GetComponentInChildren<eng::Image>(true))
        pImage->SetSprite(popup_find::Gun_Sprite(To_EGun(eType), guns[i]));
    }
  }
  // Hide them all first, so that only the stored prize's cell is shown below.
  for (const auto& oCell : img_gift_items) popup_find::Set_Shown(oCell, false);

  const Rule_Buf* pStored = nullptr;
  for (const Rule_Buf& oBuf : DataManager::Game_Data._Bufs)
    if (oBuf.m_stage == m_stage) {
      pStored = &oBuf;
      break;
    }
  popup_find::Set_Shown(gift_item, pStored != nullptr);
  popup_find::Set_Shown(obj_slot, pStored == nullptr);
  // A stored index outside the cells still shows the panel, but with no cell lit.
  if (pStored != nullptr && pStored->m_select >= 0 && static_cast<std::size_t>(pStored->m_select) < img_gift_items.size())
    popup_find::Set_Shown(img_gift_items[static_cast<std::size_t>(pStored->m_select)], true);

  if (eng::Text* pText = txt_level.Get()) pText->SetText(std::to_string(m_stage));

  if (eng::Button* pButton = btn_play.Get()) {
    eng::Handle<CStagePopup> oSelf(this);
    // Added on each call, unlike the listeners of Awake, so this relies on Init running once per
    // popup.
    pButton->onClick.AddListener([oSelf] {
      CStagePopup* pSelf = oSelf.Get();
      if (pSelf == nullptr || pSelf->IsClose()) return;
      if (SubMainSceneManager* pMain = SubMainSceneManager::instance) pMain->Start_Game(pSelf->m_stage);
      // The handle is read again because Start_Game may already have closed or destroyed this
      // popup.
      if (CStagePopup* pStill = oSelf.Get(); pStill != nullptr && !pStill->IsClose()) pStill->Close();
    });
  }
}

void CStagePopup::Update() {
  CPopup::Update();
  if (e_stat == E_Roulette::Start) return;
  eng::Node* pStrip = obj_slot_items.Get();
  if (pStrip == nullptr) return;
  // The running height is taken from the strip once and then kept apart. Reading it back each
  // frame would return the resting height of Idle_Shown, and the reel would not get past its rest.
  if (!m_bIsIdleRunning) {
    m_fIdleHeight = pStrip->GetLocalPosition().y;
    m_bIsIdleRunning = true;
  }
  // At the default slot_speed of 1 a pitch of 100 takes 100 seconds, the last 30 of them gliding.
  m_fIdleHeight -= slot_speed * eng::Time::Instance().DeltaTime();
  if (m_fIdleHeight <= WRAP_AT) m_fIdleHeight = WRAP_TO;
  pStrip->SetLocalPosition({0.0f, Idle_Shown(m_fIdleHeight), 0.0f});
}

void CStagePopup::Touch_Slot() {
  // e_stat changes only when the ad reports back, so this test does not stop a second tap made
  // before that.
  if (m_stage < SLOT_STAGE || e_stat == E_Roulette::Start || IsClose()) return;
  eng::Handle<CStagePopup> oSelf(this);
  CAdsManager::Inst().ShowRewardAds(
      EAdsType::ADMOB,
      [oSelf](CAdsManager* a_oSender, const STAdsRewardItem& a_stItem, bool a_bIsSuccess) {
        if (CStagePopup* pSelf = oSelf.Get()) pSelf->Reward_Item(a_oSender, a_stItem, a_bIsSuccess);
      },
      nullptr);
}

void CStagePopup::Reward_Item(CAdsManager*, const STAdsRewardItem&, bool) {
  // A second report (a tap while the first ad's answer was on its way) must not
  // run a second spin: that would store the prize twice.
  if (e_stat == E_Roulette::Start || IsClose()) return;
  // Set before the routine starts: it turns away later reports and stops Update from moving the
  // strip against the spin.
  e_stat = E_Roulette::Start;
  // The prize is fixed before the spin, since Co_Spin derives its start height from it; the reel
  // only plays out the result.
  Selet_Num = eng::Random::Instance().Range(0, PRIZES);
  StartRoutine(Co_Spin());
  SubMainSceneManager::Play_FX("spin");
}

eng::Routine CStagePopup::Co_Spin() {
  eng::Handle<eng::Node> oStrip = obj_slot_items;
  if (eng::Node* pStrip = oStrip.Get()) pStrip->SetLocalPosition({0.0f, Spin_Start(Selet_Num), 0.0f});
  for (int nStep = 0; nStep < SPIN_STEPS; ++nStep) {
    // The handle is read again after each wait. Without a strip the steps still run their time and
    // the prize is still stored.
    if (eng::Node* pStrip = oStrip.Get()) {
      glm::vec3 stPos = pStrip->GetLocalPosition();
      const float fHeight = Step_Down(stPos.y, SPIN_STEP);
      // The exact comparison holds because Step_Down returns WRAP_TO itself on a wrap, and spins
      // start at 405 or lower, so no other step gives 455.
      pStrip->SetLocalPosition(fHeight == WRAP_TO ? glm::vec3(0.0f, WRAP_TO, 0.0f) : glm::vec3(stPos.x, fHeight, stPos.z));
    }
    co_await eng::WaitSeconds(SPIN_STEP_WAIT);
  }
  popup_find::Set_Shown(img_slot_select, true);
  SubMainSceneManager::Play_FX("Tick");
  co_await eng::WaitSeconds(SELECT_WAIT);
  Result();
}

void CStagePopup::Result() {
  // A popup closed during the spin stores no prize and opens nothing.
  if (IsClose()) return;
  const auto i = static_cast<std::size_t>(Selet_Num);
  Rule_Buf oBuf{m_stage, Selet_Num, Gift_Info{static_cast<Gift_Type>(items[i]), guns[i], vals[i]}};
  // Stored before the reward popup opens, because that popup reads the prize from the record. Init
  // finds the same entry when the stage is opened again.
  DataManager::Game_Data._Bufs.push_back(oBuf);
  DataManager::Save_Game_Data();
  Close();
  if (SubMainSceneManager* pMain = SubMainSceneManager::instance) pMain->Open_Popup_Rule_Reward(m_stage);
}

void CStagePopup::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CPopup::VisitFields(a_oVisitor);
  a_oVisitor.Field("slot_speed", slot_speed);
}
