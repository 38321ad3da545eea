#include "framework/shell/CDeviceMsgSender.h"

#include <charconv>

#include <nlohmann/json.hpp>

void CDeviceMsgSender::SendGetStoreVersionMsg(const std::string& a_oAppID, const std::string& a_oVersion,
                                              float a_fTimeout, CReplyCallback a_oCallback) {
  char szTimeout[32];
  auto stResult = std::to_chars(szTimeout, szTimeout + sizeof(szTimeout), a_fTimeout);
  nlohmann::ordered_json oMsg = {{"AppID", a_oAppID},
                                 {"Version", a_oVersion},
                                 {"Timeout", std::string(szTimeout, stResult.ptr)}};
  Send(CMD_GET_STORE_VERSION, oMsg.dump(), std::move(a_oCallback));
}
