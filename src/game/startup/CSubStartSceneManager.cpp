/*
 * Animates the loading text and gauge from the frame update, while start-up events only move the
 * gauge's ceiling. The dots run on unscaled time and the gauge on the delta passed in, so a
 * changed time scale needn't affect both alike.
 */
#include "game/startup/CSubStartSceneManager.h"

#include <algorithm>

#include "framework/storage/CStringTable.h"
#include "platform/core/Fields.h"
#include "platform/core/Time.h"

void CSubStartSceneManager::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CStartSceneManager::VisitFields(a_oVisitor);
  a_oVisitor.Ref("m_oLoadingText", m_oLoadingText);
  a_oVisitor.Ref("m_oGaugeImg", m_oGaugeImg);
  a_oVisitor.Ref("m_oLoadingImg", m_oLoadingImg);
}

void CSubStartSceneManager::Awake() {
  CStartSceneManager::Awake();
  // A full interval at the start makes the first update advance the dots at once.
  m_fSkipTime = DOT_INTERVAL;
  if (!IsInit) return;
  if (m_oLoadingText.Get() != nullptr) m_oLoadingText->SetText("Loading");
  if (m_oGaugeImg.Get() != nullptr) m_oGaugeImg->SetFillAmount(0.0f);
}

void CSubStartSceneManager::Setup() {
  CStartSceneManager::Setup();
  UpdateLoadingText();
}

void CSubStartSceneManager::OnUpdate(float a_fDeltaTime) {
  CStartSceneManager::OnUpdate(a_fDeltaTime);
  m_fSkipTime += eng::Time::Instance().UnscaledDeltaTime();
  if (eng::Image* pGauge = m_oGaugeImg.Get()) {
    // At 0.02 s a frame adds 0.03; the ceiling stops the gauge until a later event raises it.
    pGauge->SetFillAmount(std::clamp(pGauge->GetFillAmount() + a_fDeltaTime * GAUGE_SPEED, 0.0f, m_fMaxPercent));
  }
  if (m_fSkipTime >= DOT_INTERVAL) {
    m_nNumDots = (m_nNumDots + 1) % 3;
    m_fSkipTime = 0.0f;
    UpdateLoadingText();
  }
}

void CSubStartSceneManager::OnReceiveStartSceneEvent(EStartSceneEvent a_eEvent) {
  // Event value 0 allows 0.25 and value 1 allows 0.5; from 3 on the result stays 1.
  m_fMaxPercent = std::clamp((static_cast<float>(a_eEvent) + 1.0f) * 0.25f, 0.0f, 1.0f);
}

void CSubStartSceneManager::UpdateLoadingText() {
  if (m_oLoadingText.Get() == nullptr) return;
  const std::string oDot = CStringTable::Inst().GetString("START_SM_DOT_TEXT");
  m_oStringBuilder = "Loading";
  for (int i = 0; i <= m_nNumDots; ++i) m_oStringBuilder += oDot;
  m_oLoadingText->SetText(m_oStringBuilder);
}
