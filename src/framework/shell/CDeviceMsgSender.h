#pragma once
// The app's side of the device message bridge: commands sent to the native
// plug-in as (command, message) texts. The plug-in's sender implements Send;
// tests use a fake. Replies reach the callback on the main thread, at most once
// per send; a command without a reply never calls it. Main thread only.
#include <functional>
#include <string>

class CDeviceMsgSender {
 public:
  using CReplyCallback = std::function<void(const std::string& a_oCmd, const std::string& a_oMsg)>;

  virtual ~CDeviceMsgSender() = default;

  virtual void Send(const std::string& a_oCmd, const std::string& a_oMsg, CReplyCallback a_oCallback) = 0;

  // "GetStoreVersion" with the JSON {"AppID", "Version", "Timeout"} (texts; the
  // time-out in seconds as its shortest decimal text, "30" for 30). The reply is
  // the JSON {"Result": "True"|"False", "Version": store version}.
  void SendGetStoreVersionMsg(const std::string& a_oAppID, const std::string& a_oVersion, float a_fTimeout,
                              CReplyCallback a_oCallback);

  // "True" / "False".
  static std::string BoolText(bool a_bValue) { return a_bValue ? "True" : "False"; }
  // The shortest decimal text that reads back as the value, a point as
  // separator whatever the locale: "30", "0.5".
  static std::string FloatText(float a_fValue);

  static constexpr const char* CMD_GET_STORE_VERSION = "GetStoreVersion";
};
