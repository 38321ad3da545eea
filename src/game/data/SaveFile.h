#pragma once
// The bytes of a save file, layer by layer:
//   record JSON text  ->  AES-128-CBC + Base64 (AESCrypto)  ->  MS-NRBF stream of one string.
// The stream is the serialization header record (root id 1, header id -1,
// version 1.0), a string object record (id 1, 7-bit encoded byte length, the
// UTF-8 text) and the message end record. Pure functions; any thread.
#include <optional>
#include <string>
#include <string_view>

namespace game_data {

// The MS-NRBF stream holding `text`.
std::string EncodeEnvelope(std::string_view text);
void AppendLengthPrefix(std::string& out, std::size_t length);
// The string a stream holds, or nullopt with `error` saying which record is
// broken. Bytes after the message end record are ignored, as a stream reader does;
// `trailingBytes`, when given, receives how many there are.
// The string must be UTF-8 unless `checkUtf8` is false (a caller that checks the
// text more strictly, such as the Base64 decoder of a save file).
std::optional<std::string_view> DecodeEnvelope(std::string_view bytes, std::string& error, bool checkUtf8 = true,
                                               std::size_t* trailingBytes = nullptr);

// A whole save file for the JSON text of a record; empty only when the cipher
// library fails.
std::string EncodeSaveFile(std::string_view json);

struct DecodedSave {
  enum class Status { Ok, Empty, Broken };
  Status status = Status::Broken;
  std::string json;   // Ok: the record's JSON text
  std::string error;  // Broken: what failed ("bad Base64", ...)
  std::size_t trailingBytes = 0;  // bytes after the stream's end (the game ignores them)
};
// Reads the layers back down to the JSON text (not parsed). A stream whose
// string is empty gives Status::Empty.
DecodedSave DecodeSaveFile(std::string_view bytes);

}  // namespace game_data
