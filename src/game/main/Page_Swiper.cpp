/*
 * Maps the scroll bar's value to a page and back, so the stage map comes to rest on a page. Setup
 * fills pos with one bar value per page. A drag sets curpos at its start and targetpos at its end,
 * and Update moves the bar towards targetpos outside drags. After a drag the scene manager
 * refreshes its page state from my_page.
 */
#include "game/main/Page_Swiper.h"

#include <algorithm>

#include "game/data/DataManager.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/Fields.h"
#include "platform/ui/Slider.h"

void Page_Swiper::VisitFields(eng::FieldVisitor& v) {
  CComponent::VisitFields(v);
  v.Ref("scrollbar", scrollbar);
  v.Field("speed", speed);
}

void Page_Swiper::Awake() {
  CComponent::Awake();
  instance = this;
  Setup();
}

void Page_Swiper::OnDestroy() {
  if (instance == this) instance = nullptr;
  CComponent::OnDestroy();
}

void Page_Swiper::Setup() {
  size = SubMainSceneManager::Page_Count(static_cast<int>(DataManager::Stage_Date.datas.size()));
  int nClears = static_cast<int>(DataManager::Game_Data.clear_Datas.size());
  // 45 clears at 20 stages a page give page 2. Once everything is cleared the division points past
  // the last page, hence the limit.
  my_page = std::min(nClears / SubMainSceneManager::PAGE_STAGES, size - 1);
  // One page has no neighbours: no distance between pages, no page step.
  distance = size > 1 ? 1.0f / static_cast<float>(size - 1) : 0.0f;
  pos.assign(static_cast<std::size_t>(size), 0.0f);
  for (int i = 0; i < size; ++i) pos[i] = static_cast<float>(i) * distance;
  Set_Page(my_page);
}

void Page_Swiper::Set_Page(int page) {
  my_page = std::clamp(page, 0, size - 1);
  targetpos = pos[static_cast<std::size_t>(my_page)];
}

float Page_Swiper::SetPos(float value) {
  for (int i = 0; i < size; ++i) {
    float p = pos[static_cast<std::size_t>(i)];
    if (p - distance / 2 < value && value < p + distance / 2) {
      my_page = i;
      return p;
    }
  }
  return 0.0f;
}

void Page_Swiper::Update() {
  eng::Scrollbar* pBar = scrollbar.Get();
  if (isdrag || pBar == nullptr) return;
  float fValue = pBar->GetValue();
  float fNext = fValue + (targetpos - fValue) * GLIDE;
  if (fNext != fValue) pBar->SetValue(fNext);
}

void Page_Swiper::OnBeginDrag(eng::PointerEventData&) {
  // SetPos also sets my_page, so a drag begun in mid-glide counts from the page under the bar, not
  // from the glide's target.
  curpos = scrollbar ? SetPos(scrollbar->GetValue()) : 0.0f;
}

void Page_Swiper::OnDrag(eng::PointerEventData&) { isdrag = true; }

void Page_Swiper::OnEndDrag(eng::PointerEventData& e) { End_Drag(e.delta.x); }

void Page_Swiper::End_Drag(float lastDeltaX) {
  isdrag = false;
  targetpos = scrollbar ? SetPos(scrollbar->GetValue()) : 0.0f;
  // Exact comparison works because SetPos returns pos entries unchanged. Equal values mean the
  // drag ended on its starting page, so the flick decides.
  if (targetpos == curpos && size > 1) {
    if (lastDeltaX > FLICK_PIXELS && curpos - distance >= 0.0f && my_page > 0) {
      targetpos = curpos - distance;
      my_page -= 1;
    } else if (lastDeltaX < -FLICK_PIXELS && curpos + distance <= 1.01f && my_page < size - 1) {
      targetpos = curpos + distance;
      my_page += 1;
    }
  }
  if (SubMainSceneManager* pManager = SubMainSceneManager::instance) {
    pManager->Check_Page();
    pManager->Page_Txt();
  }
}
