#pragma once
// Page_Swiper: the paged scroller of the stage map. It sits on the scroll view
// and drives its horizontal bar, whose value runs from 0 (first page) to 1 (last
// page). Each frame the bar glides a tenth of the way to the current page's
// value, except while a drag is in progress; a drag that ends past half a page
// settles on that page, otherwise a flick of more than 18 px turns one page.
//
// With a single page there is no page step: the page stays 0 whatever is asked.
#include <vector>

#include "framework/shell/base/CComponent.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvents.h"

namespace eng {
class Scrollbar;
}

class Page_Swiper : public CComponent,
                    public eng::BeginDragHandler,
                    public eng::DragHandler,
                    public eng::EndDragHandler {
 public:
  static constexpr float FLICK_PIXELS = 18.0f;
  static constexpr float GLIDE = 0.1f;

  static inline Page_Swiper* instance = nullptr;

  eng::Handle<eng::Scrollbar> scrollbar;
  int size = 5;
  std::vector<float> pos;
  float distance = 0.0f;
  float targetpos = 0.0f;
  float curpos = 0.0f;
  bool isdrag = false;
  int my_page = 0;
  float speed = 0.5f;

  int MY_PAGE() const { return my_page; }
  int SIZE() const { return size; }

  // Pages for the current stage list and the page of the next stage to play.
  void Setup();
  // Glides to `page` (limited to the pages there are).
  void Set_Page(int page);
  // The bar value of the page under `value`, setting my_page; 0 (my_page kept)
  // when no page is within half a page.
  float SetPos(float value);

  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;
  // The drag's end with its last movement (the swipe rule), for the handler and tests.
  void End_Drag(float lastDeltaX);

  void VisitFields(eng::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
