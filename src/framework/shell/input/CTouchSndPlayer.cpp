/*
 * Plays a sound on press and, if m_bIsTouch still holds, on release, handing the path to the scene
 * manager's PlayEffectSnd hook; with no hook set nothing sounds.
 */
#include "framework/shell/input/CTouchSndPlayer.h"

#include "framework/shell/base/CSceneManager.h"

namespace {

void PlayEffect(const std::string& a_oPath) {
  if (a_oPath.empty()) return;
  if (auto& oPlay = CSceneManager::Hooks().PlayEffectSnd) oPlay(a_oPath);
}

}  // namespace

void CTouchSndPlayer::OnPointerEnter(eng::PointerEventData&) { m_bIsTouch = true; }
void CTouchSndPlayer::OnPointerExit(eng::PointerEventData&) { m_bIsTouch = false; }

void CTouchSndPlayer::OnPointerDown(eng::PointerEventData&) {
  PlayEffect(m_oBeginSndPath);
  // Makes a press count as touching even when no enter event came first.
  m_bIsTouch = true;
}

void CTouchSndPlayer::OnPointerUp(eng::PointerEventData&) {
  if (m_bIsTouch) PlayEffect(m_oEndSndPath);
  m_bIsTouch = false;
}

void CTouchSndPlayer::VisitFields(eng::FieldVisitor& a_oVisitor) {
  CUIComponent::VisitFields(a_oVisitor);
  a_oVisitor.Field("m_oBeginSndPath", m_oBeginSndPath);
  a_oVisitor.Field("m_oEndSndPath", m_oEndSndPath);
}
