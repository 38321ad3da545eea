#pragma once
// The manager of the dialog sample scene "DialogSample" (a data file under
// assets/Scenes): buttons that open a two-button and a one-button alert, queue
// three toasts, hold the busy indicator for two seconds, and open the consent
// popup in its Korean and EU forms; a button cycles the language of the texts
// (English, Korean, Thai). The last answer shows at the bottom. Like the
// framework sample it stands alone: it marks the app as started and lends the
// scene's popup and topmost roots to the screen layers. Main thread only.
#include <string>

#include "framework/shell/base/CSceneManager.h"
#include "platform/core/Tween.h"

class CDialogSampleSceneManager : public CSceneManager {
 public:
  static inline const std::string SCENE_NAME = "DialogSample";

  std::string SceneName() const override { return SCENE_NAME; }

  void OpenAlert(bool a_bIsTwoButtons);
  void ShowToasts();
  void HoldIndicator();
  void OpenAgreePopup(bool a_bIsEU);
  void NextLanguage();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void LoadLanguage();
  void SetText(const char* a_pNodeName, const std::string& a_oText);

  int m_nLanguage = 0;
  eng::Tween m_oIndicatorDelay;
};
