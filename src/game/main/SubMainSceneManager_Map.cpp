// The stage map: pages of stage cells, the page buttons and text, the coin burst
// from a cleared stage's cell, and the tap on a cell.
#include <algorithm>
#include <string>

#include "framework/shell/popup/CPopup.h"
#include "game/data/DataManager.h"
#include "game/main/CStageInfo.h"
#include "game/main/Page_Swiper.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/SceneFile.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

// Builds the pages of stage cells in the scroll view and keeps the page buttons and text in step
// with Page_Swiper, which holds the current page and the page count. Set_Stage_Info makes the
// pages and gathers their cells in cStageInfos, the list Find_Stage_Info searches. Move_Page and
// Show_Next_Page set a page and then refresh buttons and text. Tap_Stage leads from a cell to the
// stage popup or straight into the stage.
int SubMainSceneManager::Page_Count(int stages) { return stages < PAGE_STAGES ? 1 : stages / PAGE_STAGES; }

// Adds to the content and to cStageInfos without emptying them, so it belongs to a map that has no
// pages yet.
void SubMainSceneManager::Set_Stage_Info() {
  eng::ScrollRect* pScroll = scroll_stage.Get();
  eng::Node* pContent = pScroll != nullptr && pScroll->content ? pScroll->content->GetNode() : nullptr;
  if (pContent == nullptr) {
    eng::LogError("SubMainSceneManager: the stage map has no scroll view content; no pages built");
    return;
  }
  eng::World* pWorld = GetNode()->GetWorld();
  int nPages = Page_Count(static_cast<int>(DataManager::Stage_Date.datas.size()));
  // Pages side by side from the content's left edge; the content as wide as all of them.
  float fPageWidth = 0.0f;
  for (int k = 0; k < nPages; ++k) {
    eng::Node* pPage = eng::InstantiateTemplate(*pWorld, STAGE_PAGE_PATH, pContent);
    if (pPage == nullptr) return;
    pPage->SetLocalScale(glm::vec3(1.0f));
    if (auto* pRect = pPage->GetComponent<eng::RectTransform>()) {
      fPageWidth = pRect->GetSizeDelta().x;
      // Page k starts k widths from the left: at a width of 1000, page 2 stands at x = 2000, and
      // three pages make the content 3000 wide.
      pRect->SetAnchoredPosition(glm::vec2(fPageWidth * static_cast<float>(k), 0.0f));
    }
    if (auto* pObjStage = pPage->GetComponent<Obj_Stage>()) pObjStage->Init(k);
    for (CStageInfo* pCell : pPage->GetComponentsInChildren<CStageInfo>(true)) cStageInfos.emplace_back(pCell);
  }
  if (auto* pRect = pContent->GetComponent<eng::RectTransform>(); pRect != nullptr && fPageWidth > 0.0f)
    pRect->SetSizeDelta(glm::vec2(fPageWidth * static_cast<float>(nPages), pRect->GetSizeDelta().y));
  // The swiper is set up once the pages exist and the content has its full width.
  if (Page_Swiper::instance != nullptr) Page_Swiper::instance->Setup();
}

// The new page is not range-checked here; Check_Page hides the button that would lead past either
// end.
void SubMainSceneManager::Move_Page(bool isnext) {
  if (Page_Swiper* pSwiper = Page_Swiper::instance) pSwiper->Set_Page(pSwiper->my_page + (isnext ? 1 : -1));
  Check_Page();
  Page_Txt();
}

// Without a swiper the map counts as page 0 of 1, which hides both buttons.
void SubMainSceneManager::Check_Page() {
  Page_Swiper* pSwiper = Page_Swiper::instance;
  int nPage = pSwiper != nullptr ? pSwiper->my_page : 0;
  int nSize = pSwiper != nullptr ? pSwiper->size : 1;
  if (auto* pPrev = btn_main_stage_prev.Get()) pPrev->GetNode()->SetActive(nPage != 0);
  if (auto* pNext = btn_main_stage_next.Get()) pNext->GetNode()->SetActive(nPage < nSize - 1);
}

void SubMainSceneManager::Page_Txt() {
  Page_Swiper* pSwiper = Page_Swiper::instance;
  int nPage = pSwiper != nullptr ? pSwiper->my_page : 0;
  int nSize = pSwiper != nullptr ? pSwiper->size : 1;
  if (auto* pText = txt_main_stage.Get()) pText->SetText(std::to_string(nPage + 1) + "/" + std::to_string(nSize));
}

// Plays once per clear: Save_Clear raises Stage_Anim, and it drops here even if the stage has no
// cell, so a later return to the map shows no burst.
void SubMainSceneManager::Check_Stage_Aime() {
  if (!Stage_Anim) return;
  if (CStageInfo* pCell = Find_Stage_Info(my_stage)) Coin_Anim(pCell->GetNode()->GetPosition());
  Stage_Anim = false;
}

CStageInfo* SubMainSceneManager::Find_Stage_Info(int stage) const {
  for (const auto& oCell : cStageInfos)
    if (oCell && oCell->m_stage == stage) return oCell.Get();
  return nullptr;
}

void SubMainSceneManager::Show_Next_Page() {
  if (Page_Swiper* pSwiper = Page_Swiper::instance) {
    int nClears = static_cast<int>(DataManager::Game_Data.clear_Datas.size());
    // As many clears as one page holds lead to page index 1; the minimum keeps a fully cleared map
    // on its last page.
    pSwiper->Set_Page(std::min(nClears / PAGE_STAGES, pSwiper->size - 1));
  }
  Check_Page();
  Page_Txt();
}

void SubMainSceneManager::Tap_Stage(int m_stage) {
  if (eng::LoadTemplate(KDefine::G_POPUP_STAGE) != nullptr) {
    Open_Popup_Stage(m_stage);
    return;
  }
  // Without a stage popup the tap starts the stage.
  Start_Game(m_stage);
}
