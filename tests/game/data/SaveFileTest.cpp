// The three layers of a save file: the MS-NRBF envelope, AES-128-CBC with
// PKCS #7, Base64. The reference files under fixtures/ were made outside this
// code (a short Python envelope writer and `openssl enc -aes-128-cbc` under the
// default password), so reading and writing them proves the layers against an
// independent implementation.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "game/data/DataTestSupport.h"
#include "game/data/AESCrypto.h"
#include "game/data/SaveFile.h"
#include "platform/core/FileSystem.h"

namespace {

using namespace game_data;

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

std::string Fixture(const std::string& name) {
  auto bytes = eng::fs::ReadFile(data_test::FixtureDir() + "/" + name);
  EXPECT_TRUE(bytes) << name;
  return bytes.value_or("");
}

TEST(SaveEnvelope, ThreeLetterTextIsTheDocumentedBytes) {
  std::string expected = Bytes({0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00,
                                0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x03, 0x61, 0x62, 0x63, 0x0B});
  EXPECT_EQ(EncodeEnvelope("abc"), expected);
  std::string error;
  auto text = DecodeEnvelope(expected, error);
  ASSERT_TRUE(text) << error;
  EXPECT_EQ(*text, "abc");
}

TEST(SaveEnvelope, LengthFieldUsesSevenBitGroups) {
  struct Case {
    std::size_t length;
    std::string field;
  };
  for (const Case& c : {Case{0, Bytes({0x00})}, Case{127, Bytes({0x7F})}, Case{128, Bytes({0x80, 0x01})},
                        Case{300, Bytes({0xAC, 0x02})}, Case{16384, Bytes({0x80, 0x80, 0x01})}}) {
    std::string text(c.length, 'x');
    std::string file = EncodeEnvelope(text);
    EXPECT_EQ(file.substr(22, c.field.size()), c.field) << c.length;
    EXPECT_EQ(file.size(), 23 + c.field.size() + c.length);
    std::string error;
    auto back = DecodeEnvelope(file, error);
    ASSERT_TRUE(back) << c.length << ": " << error;
    EXPECT_EQ(back->size(), c.length);
  }
}

TEST(SaveEnvelope, BrokenStreamsAreRejectedWithTheReason) {
  std::string good = EncodeEnvelope("abc");
  auto with = [&](std::size_t at, int byte) {
    std::string s = good;
    s[at] = static_cast<char>(byte);
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "serialization header"},
      {"not a header record", with(0, 0x01), "serialization header"},
      {"other version", with(9, 0x02), "version"},
      {"not a string record", with(17, 0x07), "string record"},
      {"other object id", with(18, 0x02), "root object"},
      {"length past the end", with(22, 0x40), "cut off"},
      {"cut in the length", good.substr(0, 22) + "\x80", "cut off"},
      {"length over 31 bits", good.substr(0, 22) + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), "31 bits"},
      {"no message end", good.substr(0, good.size() - 1), "message end"},
      {"wrong end record", with(26, 0x0C), "message end"},
      {"text not UTF-8", EncodeEnvelope("a\xFF" "b"), "UTF-8"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeEnvelope(c.bytes, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  // A stream reader stops at the message end; what follows is not part of the stream.
  std::string error;
  EXPECT_TRUE(DecodeEnvelope(good + "junk", error));
}

TEST(SaveCipher, MatchesTheStandardCbcVectorAndPadsAWholeBlock) {
  // SP 800-38A F.2.1, first block; PKCS #7 then adds one block of padding.
  std::string key = Bytes({0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f,
                           0x3c});
  std::string iv = Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  std::string plain = Bytes({0x6b, 0xc1, 0xbe, 0xe2, 0x2e, 0x40, 0x9f, 0x96, 0xe9, 0x3d, 0x7e, 0x11, 0x73, 0x93,
                             0x17, 0x2a});
  std::string cipher = Aes128CbcEncrypt(key, iv, plain);
  ASSERT_EQ(cipher.size(), 32u);
  EXPECT_EQ(cipher.substr(0, 16), Bytes({0x76, 0x49, 0xab, 0xac, 0x81, 0x19, 0xb2, 0x46, 0xce, 0xe9, 0x8e, 0x9b,
                                         0x12, 0xe9, 0x19, 0x7d}));
  EXPECT_EQ(Aes128CbcDecrypt(key, iv, cipher), plain);

  std::string error;
  EXPECT_FALSE(Aes128CbcDecrypt(key, iv, cipher.substr(0, 31), &error));
  EXPECT_NE(error.find("16-byte"), std::string::npos);
  std::string otherKey = key;
  otherKey[0] ^= 1;
  // A wrong key almost always breaks the padding; this pair is known to.
  EXPECT_FALSE(Aes128CbcDecrypt(otherKey, iv, cipher, &error));
  EXPECT_NE(error.find("padding"), std::string::npos) << error;
}

TEST(SaveCipher, Base64IsStandardAndStrict) {
  EXPECT_EQ(Base64Encode(""), "");
  EXPECT_EQ(Base64Encode("f"), "Zg==");
  EXPECT_EQ(Base64Encode("fo"), "Zm8=");
  EXPECT_EQ(Base64Encode("foo"), "Zm9v");
  EXPECT_EQ(Base64Encode("\xfb\xff"), "+/8=");
  EXPECT_EQ(Base64Decode("Zm9vYg=="), "foob");
  EXPECT_EQ(Base64Decode("+/8="), "\xfb\xff");
  for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zm9v\n", "Zm 9", "Zg==Zg==", "Zm-_", "Z=g="})
    EXPECT_FALSE(Base64Decode(bad)) << bad;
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
    bits = (bits << 6) | static_cast<uint32_t>(v);
    if (++count % 4 == 0) out += {static_cast<char>(bits >> 16), static_cast<char>(bits >> 8), static_cast<char>(bits)};
  }
  if (count % 4 >= 2) out += static_cast<char>(bits >> (count % 4 == 2 ? 4 : 10));
  if (count % 4 == 3) out += static_cast<char>(bits >> 2);
  return out;
}

TEST(SaveCipher, Base64AgreesWithAPlainCodecOnEveryByteAtEveryPlace) {
  // Long enough for the vector paths (32 characters a step) and their scalar tails.
  std::string bytes;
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
      for (int c = 0; c < 256; ++c) {
        std::string text = good;
        text[at] = static_cast<char>(c);
        if (Base64Decode(text) != PlainBase64Decode(text) && ++mismatches <= 5)
          ADD_FAILURE() << "byte " << c << " at " << at << " of " << good;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(SaveCipher, TextCipherUsesTheDefaultPasswordKeyAndIv) {
  if (!AESCrypto::Is_Default_Password()) GTEST_SKIP() << "reference values need the default password";
  // Made with openssl enc -aes-128-cbc, key and IV the first 16 password characters.
  EXPECT_EQ(AESCrypto::Encrypt("abc"), "3DJztRuFVwZBD2HKE/z87w==");
  EXPECT_EQ(AESCrypto::Encrypt(""), "Z8mAzSWZg/T7PHao/PHf0w==");
  EXPECT_EQ(AESCrypto::Decrypt("3DJztRuFVwZBD2HKE/z87w=="), "abc");
}

TEST(SaveCipher, RoundTripsAnyTextAndAlwaysWholeBlocks) {
  // Long texts are encrypted and encoded a piece of 3072 bytes at a time (the
  // texts below are n + 5 bytes long).
  for (std::size_t n : {0, 1, 15, 16, 17, 1000, 3066, 3067, 3068, 6139, 20000}) {
    std::string plain;
    for (std::size_t i = 0; i < n; ++i) plain += static_cast<char>('a' + i % 26);
    plain += "\xc3\xa9\xe0\xb8\x81";  // non-ASCII text survives as UTF-8 bytes
    std::string b64 = DataManager::AESEncrypt128(plain);
    auto cipher = Base64Decode(b64);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size() % 16, 0u);
    EXPECT_GE(cipher->size(), 16u);
    EXPECT_EQ(DataManager::AESDecrypt128(b64), plain);
  }
}

TEST(SaveFileBytes, ReferenceFilesDecodeAndReencodeByteForByte) {
  if (!AESCrypto::Is_Default_Password()) GTEST_SKIP() << "reference files need the default password";
  for (const char* stem : {"Game", "Player"}) {
    std::string file = Fixture(std::string(stem) + ".dat");
    std::string json = Fixture(stem == std::string("Game") ? "game_reference.json" : "player_reference.json");
    DecodedSave decoded = DecodeSaveFile(file);
    ASSERT_EQ(decoded.status, DecodedSave::Status::Ok) << decoded.error;
    EXPECT_EQ(decoded.json, json);
    EXPECT_EQ(EncodeSaveFile(json), file) << stem;
  }
}

TEST(SaveFileBytes, DecodingNamesTheLayerThatFailed) {
  std::string good = EncodeSaveFile("{}");
  DecodedSave ok = DecodeSaveFile(good);
  ASSERT_EQ(ok.status, DecodedSave::Status::Ok);
  EXPECT_EQ(ok.json, "{}");
  EXPECT_EQ(DecodeSaveFile(EncodeEnvelope("")).status, DecodedSave::Status::Empty);

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  std::string cipherOfBadUtf8 = AESCrypto::Encrypt("{\"a\":\"\xC0\xAF\"}");
  std::string b64 = AESCrypto::Encrypt("{}");
  std::string truncatedB64 = b64.substr(0, b64.size() - 4);
  std::string flipped = data_test::WithDamagedLastBlock(good);
  const Case cases[] = {
      {"envelope", good.substr(0, 10), "header"},
      {"base64", EncodeEnvelope("not*base64"), "Base64"},
      {"short cipher", EncodeEnvelope(truncatedB64.empty() ? "AAAA" : truncatedB64), "16-byte"},
      {"padding", flipped, "padding"},
      {"utf-8", EncodeEnvelope(cipherOfBadUtf8), "UTF-8"},
  };
  for (const Case& c : cases) {
    DecodedSave d = DecodeSaveFile(c.bytes);
    EXPECT_EQ(d.status, DecodedSave::Status::Broken) << c.name;
    EXPECT_NE(d.error.find(c.reason), std::string::npos) << c.name << ": " << d.error;
  }
}

}  // namespace
