#pragma once
// The sound manager: one persistent node that plays every sound of the app. One
// background player ("BGSnd") and effect players ("FXSnd") grouped by sound key
// and reused, at most 10 per key: while ten players of a key are busy, another
// play of that key plays nothing. Players are never destroyed.
//
// Sounds are addressed by the key the resource manager caches the clip under:
// a resource path ("Sounds/Global/G_TouchEnd"), loaded on first use, or the
// bare name of a clip preloaded from a folder ("BottleCrush").
//
// An effect played without a position, or at the main camera's position, is a
// 2D sound; elsewhere it is a 3D sound at that point. Without a main camera an
// effect without a position still plays, in 2D.
//
// Vibration: Vibrate() asks the device for a default buzz; the rich form sends
// "Vibrate" to the device bridge when one is set, and otherwise (the desktop)
// asks the device for a buzz of that duration and intensity (logged, and a
// plugged-in game controller rumbles). Both do nothing while IsDisableVibrate.
// A persistent singleton (CSingleton). Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/shell/base/CSingleton.h"
#include "framework/shell/sound/CSnd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CDeviceMsgSender;

enum class EVibrateType { NONE = -1, SELECTION = 0, NOTIFICATION = 1, IMPACT = 2, MAX_VALUE = 3 };
enum class EVibrateStyle { NONE = -1, LIGHT = 0, MEDIUM = 1, HEAVY = 2, MAX_VALUE = 3 };

class CSndManager : public CSingleton<CSndManager> {
 public:
  static constexpr int MAX_NUM_FX_SNDS_PER_PATH = 10;
  static constexpr const char* BG_SND_NAME = "BGSnd";
  static constexpr const char* FX_SND_NAME = "FXSnd";
  static constexpr const char* VIBRATE_CMD = "Vibrate";
  static constexpr float DEF_VIBRATE_DURATION = 0.4f;

  bool IsPlayingBGSnd() const;
  bool IsMuteBGSnd() const;
  void SetIsMuteBGSnd(bool a_bIsMute);
  float BGSndVolume() const;
  void SetBGSndVolume(float a_fVolume);
  bool IsMuteFXSnds() const { return m_bIsMuteFXSnds; }
  void SetIsMuteFXSnds(bool a_bIsMute);
  float FXSndsVolume() const { return m_fFXSndsVolume; }
  void SetFXSndsVolume(float a_fVolume);
  bool IsDisableVibrate = false;

  CSnd* PlayBGSnd(const std::string& a_oPath, bool a_bIsLoop = true);
  // A volume of 0 plays at the effect volume. Null when every player of the
  // key is busy or the clip is missing.
  CSnd* PlayFXSnd(const std::string& a_oPath, float a_fVolume = 0.0f, bool a_bIsLoop = false);
  CSnd* PlayFXSnd(const std::string& a_oPath, const glm::vec3& a_stPos, float a_fVolume = 0.0f,
                  bool a_bIsLoop = false);
  // A fire-and-forget 3D clip at the effect volume; nothing while effects are muted.
  void PlayOneShotSnd(const std::string& a_oPath, const glm::vec3& a_stPos);

  void ResumeBGSnd();
  void PauseBGSnd();
  void StopBGSnd();
  void ResumeFXSnds();
  void PauseFXSnds();
  void StopFXSnds();

  void Vibrate();
  // Duration (seconds) and intensity are clamped to 0..1.
  void Vibrate(float a_fDuration, EVibrateType a_eType, EVibrateStyle a_eStyle, float a_fIntensity);
  // The bridge "Vibrate" goes to; null (the default) buzzes the device directly.
  void SetDeviceMsgSender(std::shared_ptr<CDeviceMsgSender> a_oSender) { m_oDeviceMsgSender = std::move(a_oSender); }

  CSnd* BGSnd() const { return m_oBGSnd.Get(); }
  const std::string& BGSndPath() const { return m_oBGSndPath; }
  // The effect players made for a key so far.
  std::vector<CSnd*> FXSnds(const std::string& a_oPath) const;

 protected:
  void Awake() override;

 private:
  CSnd* FindFXSnd(const std::string& a_oPath);
  CSnd* CreateSnd(const std::string& a_oTemplatePath, const std::string& a_oName);
  CSnd* PlayFXSndAt(const std::string& a_oPath, std::optional<glm::vec3> a_stPos, float a_fVolume, bool a_bIsLoop);
  template <typename F>
  void ForEachFXSnd(F a_oFunc) const {
    for (const auto& [oPath, oSnds] : m_oFXSndListContainer)
      for (const auto& oSnd : oSnds)
        if (CSnd* pSnd = oSnd.Get()) a_oFunc(pSnd);
  }

  bool m_bIsMuteFXSnds = false;
  float m_fFXSndsVolume = 1.0f;
  eng::Handle<CSnd> m_oBGSnd;
  std::string m_oBGSndPath;
  std::map<std::string, std::vector<eng::Handle<CSnd>>> m_oFXSndListContainer;
  std::shared_ptr<CDeviceMsgSender> m_oDeviceMsgSender;
};

// Registers CSnd and CSndManager for scene and template files and gives the
// scene managers their effect player (the back key's click).
void RegisterSndComponents();
