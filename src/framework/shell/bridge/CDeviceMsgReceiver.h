#pragma once
// Receives the device plug-in's replies and hands each one, on the main thread,
// to the callback registered for its command.
//
// A reply is the JSON text {"Cmd": command, "Msg": reply text}. HandleDeviceMsg
// may run on any thread: it parses the text and posts the pair to the schedule
// manager's queue under "DeviceMRHandleMsgCallback_<command>". A text that does
// not parse, is not an object, or lacks a string "Cmd" or "Msg" is dropped with a
// warning logged on the main thread. On the main thread the registered callback
// is removed and then called with (command, message); a reply for a command
// without a callback (unsolicited, or a second reply) is dropped.
//
// One pending callback per command: AddCallback keeps the first one registered
// until its reply arrives or RemoveCallback. AddCallback, RemoveCallback and the
// callbacks: main thread only.
#include <functional>
#include <map>
#include <string>

#include "framework/shell/base/CSingleton.h"

class CDeviceMsgReceiver : public CSingleton<CDeviceMsgReceiver> {
 public:
  using CCallback = std::function<void(const std::string& a_oCmd, const std::string& a_oMsg)>;

  static constexpr const char* KEY_HANDLE_MSG_CALLBACK = "DeviceMRHandleMsgCallback_";

  // False when a callback is already pending for the command (the first stays).
  bool AddCallback(const std::string& a_oCmd, CCallback a_oCallback);
  void RemoveCallback(const std::string& a_oCmd);
  bool HasCallback(const std::string& a_oCmd) const;

  // Any thread.
  static void HandleDeviceMsg(const std::string& a_oMsg);

 protected:
  void Awake() override;

 private:
  void OnHandleMsg(const std::string& a_oCmd, const std::string& a_oMsg);

  std::map<std::string, CCallback> m_oCallbackList;
};
