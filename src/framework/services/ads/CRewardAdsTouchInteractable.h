#pragma once
// Put on a button that offers a rewarded ad: the button (and the selectable
// controls below it) is interactable exactly while the ads manager reports a
// rewarded ad of m_eAdsType loaded. Checked when the component starts or is
// enabled, then every 0.5 s of real time (late update from the schedule
// manager). Off a mobile platform, before the ads are initialised or with
// rewarded ads switched off, the button stays disabled. Main thread only.
#include "framework/shell/base/CUIComponent.h"
#include "framework/storage/CPluginInfoTable.h"

class CRewardAdsTouchInteractable : public CUIComponent {
 public:
  static constexpr float CHECK_INTERVAL = 0.5f;

  EAdsType m_eAdsType = EAdsType::NONE;

  void OnLateUpdate(float a_fDeltaTime) override;
  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

  // Whether the button currently takes touches.
  bool IsInteractable() const { return m_bIsInteractable; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void Refresh();

  float m_fSkipTime = 0.0f;
  bool m_bIsInteractable = false;
};
