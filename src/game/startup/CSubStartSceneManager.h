#pragma once
// The game's start scene: the loading text with its cycling dots and the gauge,
// which fills at 1.5 per second up to the ceiling the chain's last event allows
// (25 % per event, 100 % from the permission step on).
#include <string>

#include "framework/shell/startup/CStartSceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class CSubStartSceneManager : public CStartSceneManager {
 public:
  static constexpr float DOT_INTERVAL = 0.5f;
  static constexpr float GAUGE_SPEED = 1.5f;

  eng::Handle<eng::Text> m_oLoadingText;
  eng::Handle<eng::Image> m_oGaugeImg;
  eng::Handle<eng::Node> m_oLoadingImg;
  int m_nNumDots = 0;
  float m_fSkipTime = 0.0f;
  float m_fMaxPercent = 0.0f;
  std::string m_oStringBuilder;

  void OnReceiveStartSceneEvent(EStartSceneEvent a_eEvent) override;
  void OnUpdate(float a_fDeltaTime) override;
  void VisitFields(eng::FieldVisitor& a_oVisitor) override;

 protected:
  void Awake() override;
  void Setup() override;

 private:
  void UpdateLoadingText();
};
