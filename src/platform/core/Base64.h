#pragma once
// Base64 with the standard alphabet and "=" padding, no line breaks: the one
// codec of the save files, the info files and the developer tool.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

std::size_t Base64EncodedSize(std::size_t bytes);
void AppendBase64(std::string& out, std::string_view bytes);
std::string Base64Encode(std::string_view bytes);
// Strict: the length is a multiple of 4, only the alphabet, "=" only as the last
// one or two characters. No white space.
std::optional<std::string> Base64Decode(std::string_view text);
// As Base64Decode after dropping blanks, tabs and line breaks anywhere in the
// text (files edited by hand or written with a final line break).
std::optional<std::string> Base64DecodeSkippingBlanks(std::string_view text);

}  // namespace eng
