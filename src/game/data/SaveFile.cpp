/*
 * Wraps a record's JSON text into the bytes of a save file and unwraps it again. Writing lays down
 * a fixed prefix, a variable-length byte count, the Base64 cipher text and one end byte; reading
 * walks the same layers in order and stops at the first broken one. DecodeEnvelope hands back a
 * view into the caller's bytes, so that buffer must outlive the view. No state is kept between
 * calls.
 */
#include "game/data/SaveFile.h"

#include <cstdint>
#include <cstring>

#include "game/data/AESCrypto.h"
#include "game/data/Json.h"
#include "platform/core/Base64.h"

namespace game_data {
namespace {

constexpr unsigned char kSerializedStreamHeader = 0x00;
constexpr unsigned char kBinaryObjectString = 0x06;
constexpr unsigned char kMessageEnd = 0x0B;

// Header record, then the string record's type and object id.
constexpr unsigned char kPrefix[] = {
    kSerializedStreamHeader, 0x01, 0x00, 0x00, 0x00,  // root id 1
    0xFF, 0xFF, 0xFF, 0xFF,                          // header id -1
    0x01, 0x00, 0x00, 0x00,                          // major version 1
    0x00, 0x00, 0x00, 0x00,                          // minor version 0
    kBinaryObjectString, 0x01, 0x00, 0x00, 0x00,     // object id 1
};

// Copies with memcpy because the offsets are not aligned. The caller must have checked that four
// bytes are there from `at` on.
int32_t ReadInt32(std::string_view bytes, std::size_t at) {
  uint32_t v;
  std::memcpy(&v, bytes.data() + at, 4);  // little-endian on every target we build for
  return static_cast<int32_t>(v);
}

}  // namespace

void AppendLengthPrefix(std::string& out, std::size_t length) {
  auto v = static_cast<uint32_t>(length);
  // The low seven bits go first and a set high bit says that more follow: 300 is written as 0xAC
  // 0x02.
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

std::string EncodeEnvelope(std::string_view text) {
  std::string out;
  out.reserve(sizeof(kPrefix) + 5 + text.size() + 1);
  out.append(reinterpret_cast<const char*>(kPrefix), sizeof(kPrefix));
  AppendLengthPrefix(out, text.size());
  out += text;
  out += static_cast<char>(kMessageEnd);
  return out;
}

std::optional<std::string_view> DecodeEnvelope(std::string_view bytes, std::string& error, bool checkUtf8,
                                               std::size_t* trailingBytes) {
  auto fail = [&](const char* why) -> std::optional<std::string_view> {
    error = why;
    return std::nullopt;
  };
  // 17 bytes cover the last header read below, four bytes at offset 13.
  if (bytes.size() < 17 || static_cast<unsigned char>(bytes[0]) != kSerializedStreamHeader)
    return fail("no serialization header record at the start");
  int32_t rootId = ReadInt32(bytes, 1);
  if (ReadInt32(bytes, 9) != 1 || ReadInt32(bytes, 13) != 0) return fail("unsupported stream version (not 1.0)");
  std::size_t at = 17;
  if (at + 5 > bytes.size() || static_cast<unsigned char>(bytes[at]) != kBinaryObjectString)
    return fail("the stream's object is not a string record");
  int32_t objectId = ReadInt32(bytes, at + 1);
  if (objectId != rootId) return fail("the string record is not the stream's root object");
  at += 5;
  uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (at >= bytes.size()) return fail("the string length is cut off");
    // The fifth byte may add bits 28 to 30 only. The mask also refuses its continuation bit, so
    // the loop never reads a sixth byte.
    if (shift == 28 && (static_cast<unsigned char>(bytes[at]) & 0xF8) != 0)
      return fail("the string length does not fit in 31 bits");
    auto b = static_cast<unsigned char>(bytes[at++]);
    length |= uint32_t{b & 0x7Fu} << shift;
    if (!(b & 0x80)) break;
  }
  // `at` is never past the end here, so the subtraction cannot wrap, and `length` is added to `at`
  // only once it is known to fit.
  if (length > bytes.size() - at) return fail("the string is cut off");
  std::string_view text = bytes.substr(at, length);
  at += length;
  if (at >= bytes.size() || static_cast<unsigned char>(bytes[at]) != kMessageEnd)
    return fail("no message end record after the string");
  if (checkUtf8 && !IsValidUtf8(text)) return fail("the string is not valid UTF-8");
  if (trailingBytes) *trailingBytes = bytes.size() - at - 1;
  return text;
}

std::string EncodeSaveFile(std::string_view json) {
  // PKCS #7 always pads, so the cipher text and its Base64 have known sizes and
  // the Base64 can be written straight into the stream after its length.
  std::size_t textSize = eng::Base64EncodedSize((json.size() / 16 + 1) * 16);
  std::string out;
  out.reserve(sizeof(kPrefix) + 5 + textSize + 1);
  out.append(reinterpret_cast<const char*>(kPrefix), sizeof(kPrefix));
  AppendLengthPrefix(out, textSize);
  std::size_t textStart = out.size();
  AESCrypto::Append_Encrypted(out, json);
  // The length is already in the stream, so text of another size would contradict it. For example,
  // 16 bytes of JSON pad to 32 bytes of cipher text.
  if (out.size() - textStart != textSize) return {};
  out += static_cast<char>(kMessageEnd);
  return out;
}

DecodedSave DecodeSaveFile(std::string_view bytes) {
  DecodedSave result;
  auto text = DecodeEnvelope(bytes, result.error, false, &result.trailingBytes);  // Base64 admits ASCII only
  if (!text) return result;
  // The status starts as Broken, so the failing returns around this one need only `error`.
  if (text->empty()) {
    result.status = DecodedSave::Status::Empty;
    return result;
  }
  auto plain = AESCrypto::Decrypt(*text, &result.error);
  if (!plain) return result;
  if (!IsValidUtf8(*plain)) {
    result.error = "the decrypted text is not valid UTF-8";
    return result;
  }
  result.status = DecodedSave::Status::Ok;
  result.json = std::move(*plain);
  return result;
}

}  // namespace game_data
