/*
 * Builds the store version request as JSON text and hands it to the Send that a subclass
 * implements.
 */
#include "framework/shell/CDeviceMsgSender.h"

#include <charconv>

#include <nlohmann/json.hpp>

std::string CDeviceMsgSender::FloatText(float a_fValue) {
  char szText[32];
  auto stResult = std::to_chars(szText, szText + sizeof(szText), a_fValue);
  // to_chars writes no terminator, so the end pointer gives the length.
  return std::string(szText, stResult.ptr);
}

void CDeviceMsgSender::SendGetStoreVersionMsg(const std::string& a_oAppID, const std::string& a_oVersion,
                                              float a_fTimeout, CReplyCallback a_oCallback) {
  nlohmann::ordered_json oMsg = {{"AppID", a_oAppID},
                                 {"Version", a_oVersion},
                                 {"Timeout", FloatText(a_fTimeout)}};
  // Invalid UTF-8 becomes the replacement character; the default handler would throw.
  Send(CMD_GET_STORE_VERSION, oMsg.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), std::move(a_oCallback));
}
