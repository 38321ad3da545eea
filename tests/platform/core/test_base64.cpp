/*
 * Checks the encoder and both decoders against fixed pairs, then against a simple reference
 * decoder defined here. The reference states the accepted language, so a change to the rules must
 * be made in both places. Random-looking bytes of many lengths test round trips, and single-byte
 * damage tests rejection.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Base64.h"

namespace eng {
namespace {

TEST(Base64, IsStandardAndStrict) {
  EXPECT_EQ(Base64Encode(""), "");
  EXPECT_EQ(Base64Encode("f"), "Zg==");
  EXPECT_EQ(Base64Encode("fo"), "Zm8=");
  EXPECT_EQ(Base64Encode("foo"), "Zm9v");
  EXPECT_EQ(Base64Encode("\xfb\xff"), "+/8=");
  EXPECT_EQ(Base64Decode("Zm9vYg=="), "foob");
  EXPECT_EQ(Base64Decode("+/8="), "\xfb\xff");
  // Covers missing, excess and misplaced padding, blanks, joined encodings and the URL alphabet,
  // none of which the strict decoder accepts.
  for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zm9v\n", "Zm 9", "Zg==Zg==", "Zm-_", "Z=g="})
    EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(Base64, SkippingBlanksDropsOnlyBlanksAndLineBreaks) {
  const std::pair<const char*, const char*> valid[] = {
      {"", ""}, {"QUJD\n", "ABC"}, {" QU JD\r\n", "ABC"}, {"QQ==\t", "A"}, {"\n\n", ""}};
  for (const auto& [text, plain] : valid) EXPECT_EQ(Base64DecodeSkippingBlanks(text), plain) << text;
  // Blanks are dropped before the group rules apply, so wrong padding still fails. A vertical tab
  // does not count as a blank.
  for (const char* bad : {"QQ=", "Q===", "QQ==QQ==", "QU-D", "QUJ", "QUJD=", "=QUJ", "\xc3\xa9" "123", "QU\vJD"})
    EXPECT_FALSE(Base64DecodeSkippingBlanks(bad)) << bad;
}

// Base64 the slow obvious way, with the same rules: whole groups of four, one or
// two "=" at the very end only, leftover bits of the last character ignored.
std::optional<std::string> PlainBase64Decode(std::string_view text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  while (pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  if (pad > 2) return std::nullopt;
  uint32_t bits = 0;
  int count = 0;
  std::string out;
  for (char c : text.substr(0, text.size() - pad)) {
    std::size_t v = alphabet.find(c);
    if (v == std::string::npos) return std::nullopt;
    // Older bits fall off the top of the 32-bit value; at most the last 24 are needed.
    bits = (bits << 6) | static_cast<uint32_t>(v);
    if (++count % 4 == 0) out += {static_cast<char>(bits >> 16), static_cast<char>(bits >> 8), static_cast<char>(bits)};
  }
  // Two leftover characters hold 12 bits, so the byte sits above 4 spare bits. Three hold 18, with
  // the first byte at bit 10 and the second at bit 2.
  if (count % 4 >= 2) out += static_cast<char>(bits >> (count % 4 == 2 ? 4 : 10));
  if (count % 4 == 3) out += static_cast<char>(bits >> 2);
  return out;
}

TEST(Base64, AgreesWithAPlainCodecOnEveryByteAtEveryPlace) {
  // Long enough for the vector paths (32 characters a step) and their scalar tails.
  std::string bytes;
  // 167 is odd, so the 200 values are all different before the pattern could repeat at 256.
  for (int i = 0; i < 200; ++i) bytes += static_cast<char>((i * 167 + 13) & 0xFF);
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    std::string text = Base64Encode(bytes.substr(0, n));
    ASSERT_EQ(PlainBase64Decode(text), bytes.substr(0, n)) << "encoding " << n << " bytes";
    ASSERT_EQ(Base64Decode(text), bytes.substr(0, n)) << n;
  }
  int mismatches = 0;
  for (std::size_t n : {72, 73, 74}) {  // no, two and one "="
    const std::string good = Base64Encode(bytes.substr(0, n));
    for (std::size_t at = 0; at < good.size(); ++at) {
      // Tries all 256 values at each position, including "=" and bytes outside ASCII, and expects
      // the same result or refusal from both decoders.
      for (int c = 0; c < 256; ++c) {
        std::string text = good;
        text[at] = static_cast<char>(c);
        // Every mismatch is counted, but only the first five are printed.
        if (Base64Decode(text) != PlainBase64Decode(text) && ++mismatches <= 5)
          ADD_FAILURE() << "byte " << c << " at " << at << " of " << good;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace eng
