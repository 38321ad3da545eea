#pragma once
// The ads sample scene's driver ("Scenes/AdsSample"): initialises the ads manager
// with sample unit ids, keeps all four formats loading, and wires the scene's
// buttons "btn_fullscreen", "btn_reward" and "btn_resume" to the shows; the
// outcome goes to the text "txt_result". Resume ads go straight to the ads SDK
// stand-in, as the native plug-in would pass them on. Main thread only.
#include <string>

#include "framework/shell/base/CComponent.h"

class CAdsSample : public CComponent {
 protected:
  void Start() override;

 private:
  void SetResult(const std::string& a_oText);
};
