// Star gifts: the closed and open gift panels, the three boxes of the current
// set and the progress bar. The current set is the three gifts after the last
// complete set of claims; once the star-gift table has no further set, the
// panel keeps showing the last set it has (all claimed).
#include <algorithm>
#include <optional>
#include <string>

#include "game/data/DataManager.h"
#include "game/main/CGiftInfo.h"
#include "game/main/SubMainSceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// The `clear` of gift `num`, or nullopt when the table has no such gift (or a
// broken row, logged).
std::optional<int> Gift_Clear(int a_nNum) {
  try {
    if (const Csv_Row* pRow = DataManager::Find_Num_Row(DataManager::star_gift_data, a_nNum))
      return pRow->Integer("clear");
  } catch (const Csv_Error& e) {
    eng::LogError(std::string("Star gifts: ") + e.what());
  }
  return std::nullopt;
}

}  // namespace

int SubMainSceneManager::Star_Total() {
  int nTotal = 0;
  for (const Clear_Data& oClear : DataManager::Game_Data.clear_Datas) nTotal += oClear.m_star;
  return nTotal;
}

int SubMainSceneManager::Gift_Base() {
  int c = static_cast<int>(DataManager::Game_Data.main_gift.size());
  int b = c - c % GIFT_SET;
  // Past the table's last set: stay on the last set the table has.
  while (b > 0 && !Gift_Clear(b + GIFT_SET - 1)) b -= GIFT_SET;
  return b;
}

void SubMainSceneManager::Set_Gift() {
  Gift_Popup(false);
  Set_Gift_Txt();
  Set_Gift_Slider();
}

void SubMainSceneManager::Set_Gift_Txt() {
  int b = Gift_Base();
  std::string oText = std::to_string(Star_Total()) + "/" + std::to_string(Gift_Clear(b + GIFT_SET - 1).value_or(0));
  if (auto* pText = txt_gift_close_star.Get()) pText->SetText(oText);
  if (auto* pText = txt_gift_open_star.Get()) pText->SetText(oText);
  for (int i = 0; i < GIFT_SET && i < static_cast<int>(obj_gift_open.size()); ++i)
    if (CGiftInfo* pBox = obj_gift_open[i].Get()) pBox->Init(i, -1);
  Check_New();
}

void SubMainSceneManager::Set_Gift_Slider() {
  eng::Slider* pSlider = slider_gift_open.Get();
  if (pSlider == nullptr) return;
  int nLast = Gift_Base() + GIFT_SET - 1;
  float fMin = static_cast<float>(Gift_Clear(nLast - GIFT_SET).value_or(0));
  float fMax = static_cast<float>(Gift_Clear(nLast).value_or(0));
  pSlider->SetMinValue(fMin);
  if (fMax <= fMin) fMax = fMin + 1.0f;
  pSlider->SetMaxValue(fMax);
  pSlider->SetValue(std::clamp(static_cast<float>(Star_Total()), fMin, fMax));
}

void SubMainSceneManager::Gift_Popup(bool isOpen) {
  if (auto* pClosed = obj_main_gift_close.Get()) pClosed->GetNode()->SetActive(!isOpen);
  if (eng::Node* pOpen = obj_main_gift_open.Get()) pOpen->SetActive(isOpen);
  if (eng::Node* pBubble = CGiftInfo::open.Get()) pBubble->SetActive(false);
}

void SubMainSceneManager::Check_New() {
  bool bNew = false;
  for (const auto& oBox : obj_gift_open)
    if (oBox && oBox->Is_New()) bNew = true;
  if (auto* pNew = img_gift_close_new.Get()) pNew->GetNode()->SetActive(bNew);
}
