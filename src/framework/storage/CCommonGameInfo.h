/*
 * Gives typed access to game settings that the base class keeps under text keys. Each getter
 * supplies the fallback for a missing key, and each setter writes the same key its getter reads.
 * The class has no fields of its own, so the keyed values are its whole state.
 */
#pragma once
// The framework's game record: consent, first start, tutorial and sound settings.
// A missing key reads its default below (false, 0); the storage's first-run
// record sets IsFirstStart, IsDisableVibrate, IsDisableNoti and both volumes.
#include <string>

#include "framework/storage/CInfoRecordBase.h"

class CCommonGameInfo : public CCommonBaseInfo {
 public:
  // These names identify the values in a record. If one is changed, a record holding the old name
  // falls back to the getter's default.
  static inline const std::string KEY_IS_AGREE = "IsAgree";
  static inline const std::string KEY_IS_FIRST_START = "IsFirstStart";
  static inline const std::string KEY_IS_COMPLETE_TUTORIAL = "IsCompleteTutorial";
  static inline const std::string KEY_IS_MUTE_BG_SND = "IsMuteBGSnd";
  static inline const std::string KEY_IS_MUTE_FX_SNDS = "IsMuteFXSnds";
  static inline const std::string KEY_IS_DISABLE_VIBRATE = "IsDisableVibrate";
  static inline const std::string KEY_IS_DISABLE_NOTI = "IsDisableNoti";
  static inline const std::string KEY_BG_SND_VOLUME = "BGSndVolume";
  static inline const std::string KEY_FX_SNDS_VOLUME = "FXSndsVolume";

  CCommonGameInfo() : CCommonBaseInfo(G_VERSION_INFO_RECORD) {}

  bool IsAgree() const { return GetBool(KEY_IS_AGREE, false); }
  void SetIsAgree(bool a_bValue) { SetBool(KEY_IS_AGREE, a_bValue); }
  bool IsFirstStart() const { return GetBool(KEY_IS_FIRST_START, false); }
  void SetIsFirstStart(bool a_bValue) { SetBool(KEY_IS_FIRST_START, a_bValue); }
  bool IsCompleteTutorial() const { return GetBool(KEY_IS_COMPLETE_TUTORIAL, false); }
  void SetIsCompleteTutorial(bool a_bValue) { SetBool(KEY_IS_COMPLETE_TUTORIAL, a_bValue); }
  // Muting is kept apart from the volume, so switching it on and off leaves the stored volume
  // unchanged.
  bool IsMuteBGSnd() const { return GetBool(KEY_IS_MUTE_BG_SND, false); }
  void SetIsMuteBGSnd(bool a_bValue) { SetBool(KEY_IS_MUTE_BG_SND, a_bValue); }
  bool IsMuteFXSnds() const { return GetBool(KEY_IS_MUTE_FX_SNDS, false); }
  void SetIsMuteFXSnds(bool a_bValue) { SetBool(KEY_IS_MUTE_FX_SNDS, a_bValue); }
  // The flag is negative: a record without this key reads as vibration allowed, although the
  // first-run record sets it to true. IsDisableNoti works the same way.
  bool IsDisableVibrate() const { return GetBool(KEY_IS_DISABLE_VIBRATE, false); }
  void SetIsDisableVibrate(bool a_bValue) { SetBool(KEY_IS_DISABLE_VIBRATE, a_bValue); }
  bool IsDisableNoti() const { return GetBool(KEY_IS_DISABLE_NOTI, false); }
  void SetIsDisableNoti(bool a_bValue) { SetBool(KEY_IS_DISABLE_NOTI, a_bValue); }
  float BGSndVolume() const { return GetFloat(KEY_BG_SND_VOLUME, 0.0f); }
  // The value is passed on as given, with no range applied here.
  void SetBGSndVolume(float a_fValue) { SetFloat(KEY_BG_SND_VOLUME, a_fValue); }
  float FXSndsVolume() const { return GetFloat(KEY_FX_SNDS_VOLUME, 0.0f); }
  void SetFXSndsVolume(float a_fValue) { SetFloat(KEY_FX_SNDS_VOLUME, a_fValue); }
};
