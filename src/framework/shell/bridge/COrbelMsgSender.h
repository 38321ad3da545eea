#pragma once
// Sends the app's commands to the device plug-in, each as a (command, message)
// pair of texts through the plug-in's one entry point. A reply callback, when
// given, is first registered with CDeviceMsgReceiver under the command, so it
// runs once on the main thread when the reply arrives (a second send of a
// command still waiting keeps the first callback).
//
// Encodings (CDeviceMsgSender::BoolText, FloatText): booleans "True" / "False";
// numbers as their shortest decimal text, a point as separator whatever the
// locale ("30", "0.5"); maps as compact JSON objects of strings.
//
// Also the operations that do not go through the plug-in: the store review (its
// fallback opens the store page), mail and the share sheet.
//
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/shell/CDeviceMsgSender.h"
#include "framework/shell/base/CSingleton.h"

enum class EOrientation { NONE = -1, PORTRAIT = 0, PORTRAIT_UPSIDE_DOWN = 1, LANDSCAPE_LEFT = 2, LANDSCAPE_RIGHT = 3, MAX_VALUE = 4 };

class COrbelMsgSender : public CSingleton<COrbelMsgSender>, public CDeviceMsgSender {
 public:
  using CShareCallback = std::function<void(bool a_bIsSuccess, const std::string& a_oTargetApp)>;

  static constexpr const char* CMD_INIT = "Init";
  static constexpr const char* CMD_GET_DEVICE_ID = "GetDeviceID";
  static constexpr const char* CMD_GET_COUNTRY_CODE = "GetCountryCode";
  static constexpr const char* CMD_SET_ADS_TRACKING_ENABLE = "SetAdsTrackingEnable";
  static constexpr const char* CMD_INIT_ADS = "InitAds";
  static constexpr const char* CMD_LOAD_RESUME_ADS = "LoadResumeAds";
  static constexpr const char* CMD_SHOW_RESUME_ADS = "ShowResumeAds";
  static constexpr const char* CMD_INDICATOR = "Indicator";
  static constexpr const char* CMD_VIBRATE = "Vibrate";
  static constexpr const char* CMD_SHOW_TOAST = "ShowToast";
  static constexpr const char* CMD_SHOW_ALERT = "ShowAlert";
  static constexpr const char* CMD_TRACKING = "Tracking";
  static constexpr const char* KEY_SHARE_MSG_CALLBACK = "OrbelMSShareMsgCallback";
  static constexpr const char* MAIL_URL_FMT = "mailto:{0}?subject={1}&body={2}";

  // CDeviceMsgSender: registers the callback (if any), then hands the pair to the plug-in.
  void Send(const std::string& a_oCmd, const std::string& a_oMsg, CReplyCallback a_oCallback) override;

  void SendInitMsg(const std::string& a_oBuildMode, EOrientation a_eOrientation);
  void SendGetDeviceIDMsg(CReplyCallback a_oCallback);
  void SendGetCountryCodeMsg(CReplyCallback a_oCallback);
  void SendSetAdsTrackingEnableMsg(bool a_bIsEnable);
  // "AdmobIDs" is the JSON array text of the ids, or empty for no ids.
  void SendInitAdsMsg(const std::string& a_oResumeAdsID, const std::vector<std::string>& a_oTestDeviceIDList,
                      CReplyCallback a_oCallback);
  void SendLoadResumeAdsMsg(CReplyCallback a_oCallback);
  void SendShowResumeAdsMsg(CReplyCallback a_oCallback);
  void SendIndicatorMsg(bool a_bIsShow);
  void SendShowToastMsg(const std::string& a_oMsg);
  void SendShowAlertMsg(const std::string& a_oTitle, const std::string& a_oMsg, const std::string& a_oOKBtnText,
                        const std::string& a_oCancelBtnText, CReplyCallback a_oCallback);
  // "Datas" is the JSON text of the map, or empty for an empty map.
  void SendTrackingMsg(const std::string& a_oName, const std::map<std::string, std::string>& a_oDataList,
                       bool a_bIsStart);

  // The store's review flow; on any error opens the project's store URL.
  void SendShowReviewMsg();
  // Opens the mail link to a_oRecipient with the escaped title and the body
  // that names the app, version, platform, device and the stored device id.
  void SendMailMsg(const std::string& a_oRecipient, const std::string& a_oTitle, const std::string& a_oMsg);
  // The desktop has no share sheet: the callback gets (false, "") on the main
  // thread under KEY_SHARE_MSG_CALLBACK, once.
  void SendShareMsg(const std::string& a_oMsg, CShareCallback a_oCallback, const std::string& a_oFilePath = "");

  // The mail link SendMailMsg opens.
  static std::string MakeMailURL(const std::string& a_oRecipient, const std::string& a_oTitle,
                                 const std::string& a_oBody);
  // Percent-encodes all but the unreserved characters (RFC 3986).
  static std::string EscapeURIData(const std::string& a_oText);

  // A sender for holders that keep a shared pointer (the sound manager): each
  // send goes to the current instance.
  static std::shared_ptr<CDeviceMsgSender> SharedSender();

 private:
  CShareCallback m_oShareCallback;
};
