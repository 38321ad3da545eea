/*
 * Plays background music through one player made in Awake, and effects through per-key lists of
 * players that grow on demand. An effect play resolves its clip, gets a player from FindFXSnd,
 * sets volume, mute and position, and then starts it. The effect volume and mute are kept in
 * fields as well as pushed to existing players, so players made later start with the same
 * settings. Vibration shares the class but none of the player state.
 */
#include "framework/shell/sound/CSndManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "framework/shell/CDeviceMsgSender.h"
#include "framework/shell/KCDefine.h"
#include "framework/shell/base/CSceneManager.h"
#include "framework/shell/resource/CResManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/DeviceVibration.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace {

// The engine's approximate float compare: within 1e-6 of the larger magnitude,
// and at least 8 times the smallest positive float.
bool IsApprox(float a_fLhs, float a_fRhs) {
  // For 100 and 100.00005 the tolerance is about 0.0001, so they match. The floor matters at zero:
  // without it, 0 against 0 would give a tolerance of 0 and fail the strict comparison below.
  float fTolerance = std::max(1e-6f * std::max(std::fabs(a_fLhs), std::fabs(a_fRhs)),
                              std::numeric_limits<float>::denorm_min() * 8.0f);
  return std::fabs(a_fRhs - a_fLhs) < fTolerance;
}

bool IsApprox(const glm::vec3& a_stLhs, const glm::vec3& a_stRhs) {
  return IsApprox(a_stLhs.x, a_stRhs.x) && IsApprox(a_stLhs.y, a_stRhs.y) && IsApprox(a_stLhs.z, a_stRhs.z);
}

std::shared_ptr<const eng::AudioClip> ClipOf(const std::string& a_oPath) {
  return CResManager::Inst().GetRes<eng::AudioClip>(a_oPath);
}

}  // namespace

void CSndManager::Awake() {
  CSingleton<CSndManager>::Awake();
  m_oBGSnd = CreateSnd(KCDefine::U_OBJ_P_G_BG_SND, BG_SND_NAME);
}

// Builds a player under the manager's node and fills in whatever the template lacks, so the result
// has both a CSnd and an audio source.
CSnd* CSndManager::CreateSnd(const std::string& a_oTemplatePath, const std::string& a_oName) {
  eng::World* pWorld = GetNode()->GetWorld();
  eng::Node* pNode = nullptr;
  if (auto oTemplate = CResManager::Inst().GetRes<STObjTemplate>(a_oTemplatePath))
    pNode = oTemplate->Instantiate(*pWorld, GetNode());
  if (pNode == nullptr) {
    // The template is missing (logged by the loader): a bare player still plays.
    pNode = GetNode()->CreateChild(a_oName);
    pNode->AddComponent<eng::AudioSource>();
  }
  pNode->SetName(a_oName);
  pNode->SetLocalPosition(glm::vec3(0.0f));
  CSnd* pSnd = pNode->GetComponent<CSnd>();
  if (pSnd == nullptr) pSnd = pNode->AddComponent<CSnd>();
  if (pNode->GetComponentInChildren<eng::AudioSource>(true) == nullptr) pNode->AddComponent<eng::AudioSource>();
  // The CSnd may have woken before a source was added above; looking it up here also records its
  // 3D blend before the first play.
  pSnd->AudioSrc();
  return pSnd;
}

bool CSndManager::IsPlayingBGSnd() const { return m_oBGSnd && m_oBGSnd->IsPlaying(); }
bool CSndManager::IsMuteBGSnd() const { return m_oBGSnd && m_oBGSnd->IsMute(); }
float CSndManager::BGSndVolume() const { return m_oBGSnd ? m_oBGSnd->Volume() : 0.0f; }

void CSndManager::SetIsMuteBGSnd(bool a_bIsMute) {
  if (m_oBGSnd) m_oBGSnd->SetMute(a_bIsMute);
}

void CSndManager::SetBGSndVolume(float a_fVolume) {
  if (m_oBGSnd) m_oBGSnd->SetVolume(a_fVolume);
}

void CSndManager::SetIsMuteFXSnds(bool a_bIsMute) {
  m_bIsMuteFXSnds = a_bIsMute;
  ForEachFXSnd([a_bIsMute](CSnd* a_pSnd) { a_pSnd->SetMute(a_bIsMute); });
}

void CSndManager::SetFXSndsVolume(float a_fVolume) {
  m_fFXSndsVolume = a_fVolume;
  // This also replaces a volume that a caller passed for a sound still playing; the next play sets
  // it anew.
  ForEachFXSnd([a_fVolume](CSnd* a_pSnd) { a_pSnd->SetVolume(a_fVolume); });
}

CSnd* CSndManager::PlayBGSnd(const std::string& a_oPath, bool a_bIsLoop) {
  CSnd* pSnd = m_oBGSnd.Get();
  if (pSnd == nullptr) return nullptr;
  // Asking for the track already playing lets it run on without a restart, and the new loop flag
  // is ignored.
  if (pSnd->IsPlaying() && m_oBGSndPath == a_oPath) return pSnd;
  m_oBGSndPath = a_oPath;
  pSnd->PlaySnd(ClipOf(a_oPath), a_bIsLoop, false);
  return pSnd;
}

CSnd* CSndManager::FindFXSnd(const std::string& a_oPath) {
  auto& oSnds = m_oFXSndListContainer[a_oPath];
  // The list grows to its limit before anything is reused: plays 1 to 10 of a key each make a
  // player, even if earlier ones are idle, and the 11th is the first to look for a free one.
  if (static_cast<int>(oSnds.size()) >= MAX_NUM_FX_SNDS_PER_PATH) {
    for (const auto& oSnd : oSnds)
      if (CSnd* pSnd = oSnd.Get(); pSnd != nullptr && !pSnd->IsPause() && !pSnd->IsPlaying()) return pSnd;
    return nullptr;
  }
  CSnd* pSnd = CreateSnd(KCDefine::U_OBJ_P_G_FX_SND, FX_SND_NAME);
  oSnds.emplace_back(pSnd);
  return pSnd;
}

CSnd* CSndManager::PlayFXSnd(const std::string& a_oPath, float a_fVolume, bool a_bIsLoop) {
  // At the main camera's position: a 2D sound. Without a main camera it is 2D all the same.
  eng::Camera* pMainCamera = eng::Camera::Main();
  std::optional<glm::vec3> stPos;
  if (pMainCamera != nullptr) stPos = pMainCamera->GetNode()->GetPosition();
  return PlayFXSndAt(a_oPath, stPos, a_fVolume, a_bIsLoop);
}

CSnd* CSndManager::PlayFXSnd(const std::string& a_oPath, const glm::vec3& a_stPos, float a_fVolume, bool a_bIsLoop) {
  return PlayFXSndAt(a_oPath, a_stPos, a_fVolume, a_bIsLoop);
}

CSnd* CSndManager::PlayFXSndAt(const std::string& a_oPath, std::optional<glm::vec3> a_stPos, float a_fVolume,
                               bool a_bIsLoop) {
  // Resolved before a player is sought, so a missing clip adds no player to the list.
  auto oClip = ClipOf(a_oPath);
  if (!oClip) return nullptr;
  CSnd* pSnd = FindFXSnd(a_oPath);
  if (pSnd == nullptr) return nullptr;
  // Zero means "use the effect volume", and other values replace it rather than scale it: with an
  // effect volume of 0.5, passing 0 plays at 0.5 and passing 0.8 plays at 0.8.
  pSnd->SetVolume(IsApprox(a_fVolume, 0.0f) ? m_fFXSndsVolume : a_fVolume);
  pSnd->SetMute(m_bIsMuteFXSnds);
  bool bIs3DSnd = false;
  if (a_stPos) {
    pSnd->GetNode()->SetPosition(*a_stPos);
    eng::Camera* pMainCamera = eng::Camera::Main();
    // PlayFXSnd without a position passes the camera's own position, so it compares equal here and
    // comes out 2D. An explicit position with no main camera stays 3D.
    bIs3DSnd = pMainCamera == nullptr || !IsApprox(*a_stPos, pMainCamera->GetNode()->GetPosition());
  } else {
    // A reused player may still stand where an earlier 3D sound left it.
    pSnd->GetNode()->SetLocalPosition(glm::vec3(0.0f));
  }
  pSnd->PlaySnd(oClip, a_bIsLoop, bIs3DSnd);
  return pSnd;
}

void CSndManager::PlayOneShotSnd(const std::string& a_oPath, const glm::vec3& a_stPos) {
  // One-shot clips are not in the player lists, so a later mute, pause or stop of the effects does
  // not reach them; mute has to be checked up front.
  if (m_bIsMuteFXSnds) return;
  if (auto oClip = ClipOf(a_oPath)) eng::PlayClipAtPoint(oClip, a_stPos, m_fFXSndsVolume);
}

void CSndManager::ResumeBGSnd() {
  if (m_oBGSnd) m_oBGSnd->ResumeSnd();
}
void CSndManager::PauseBGSnd() {
  if (m_oBGSnd) m_oBGSnd->PauseSnd();
}
void CSndManager::StopBGSnd() {
  if (m_oBGSnd) m_oBGSnd->StopSnd();
}
void CSndManager::ResumeFXSnds() {
  ForEachFXSnd([](CSnd* a_pSnd) { a_pSnd->ResumeSnd(); });
}
void CSndManager::PauseFXSnds() {
  ForEachFXSnd([](CSnd* a_pSnd) { a_pSnd->PauseSnd(); });
}
void CSndManager::StopFXSnds() {
  // Stopping also clears the pause flag, which makes paused players available for reuse.
  ForEachFXSnd([](CSnd* a_pSnd) { a_pSnd->StopSnd(); });
}

std::vector<CSnd*> CSndManager::FXSnds(const std::string& a_oPath) const {
  std::vector<CSnd*> oSnds;
  // Uses find, not operator[], so asking about an unknown key adds no empty list.
  if (auto it = m_oFXSndListContainer.find(a_oPath); it != m_oFXSndListContainer.end())
    for (const auto& oSnd : it->second)
      if (CSnd* pSnd = oSnd.Get()) oSnds.push_back(pSnd);
  return oSnds;
}

void CSndManager::Vibrate() {
  if (IsDisableVibrate) return;
  eng::VibrateDevice({DEF_VIBRATE_DURATION, 1.0f});
}

void CSndManager::Vibrate(float a_fDuration, EVibrateType a_eType, EVibrateStyle a_eStyle, float a_fIntensity) {
  if (IsDisableVibrate) return;
  float fDuration = std::clamp(a_fDuration, 0.0f, 1.0f);
  float fIntensity = std::clamp(a_fIntensity, 0.0f, 1.0f);
  if (!m_oDeviceMsgSender) {
    eng::VibrateDevice({fDuration, fIntensity});
    return;
  }
  // The ordered type keeps the fields in the order written. All values travel as text: IMPACT with
  // HEAVY gives "2" for both Type and Style.
  nlohmann::ordered_json oMsg;
  oMsg["Type"] = std::to_string(static_cast<int>(a_eType));
  oMsg["Style"] = std::to_string(static_cast<int>(a_eStyle));
  oMsg["Duration"] = CDeviceMsgSender::FloatText(fDuration);
  oMsg["Intensity"] = CDeviceMsgSender::FloatText(fIntensity);
  m_oDeviceMsgSender->Send(VIBRATE_CMD, oMsg.dump(), nullptr);
}

void RegisterSndComponents() {
  // The Has checks let this function run more than once without registering a name twice.
  if (!eng::ComponentRegistry::Has("CSnd")) eng::ComponentRegistry::Register<CSnd>("CSnd");
  if (!eng::ComponentRegistry::Has("CSndManager")) eng::ComponentRegistry::Register<CSndManager>("CSndManager");
  // The manager is looked up when the hook fires, not when it is set.
  CSceneManager::Hooks().PlayEffectSnd = [](const std::string& a_oPath) { CSndManager::Inst().PlayFXSnd(a_oPath); };
}
