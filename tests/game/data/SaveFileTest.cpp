// The three layers of a save file: the MS-NRBF envelope, AES-128-CBC with
// PKCS #7, Base64 (its own tests are with the engine core). The reference files under fixtures/ were made outside this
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
#include "platform/core/Base64.h"
#include "platform/core/FileSystem.h"

namespace {

using namespace game_data;

// Checks each layer of a save on its own and then the whole chain. The envelope tests compare
// exact bytes and lengths, then break one byte or cut the stream and look for a word of the
// reason. The cipher tests use known vectors, then round trips through Base64. The last tests run
// full files through EncodeSaveFile and DecodeSaveFile, where the layers nest: text is encrypted,
// turned into Base64 and put in the envelope, and decoding undoes this from the outside in.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  // Appending char by char keeps zero bytes, where a string built from a C literal would end at
  // the first one. The cast brings values such as 0xFF into a char, which may be signed.
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// A missing fixture fails the test by name but doesn't stop it: the caller goes on with an empty
// string.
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

// Each byte of the length carries seven bits, lowest group first, and its top bit says that
// another byte follows. 300 is 2 * 128 + 44, so the first byte is 44 with the top bit set, 0xAC,
// and the second is 2. 127 is the last length that fits one byte, and 16384 is the first that
// needs three.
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
    // The 23 fixed bytes are the 22 in front of the length field and the end record after the
    // text. "abc" gives 23 + 1 + 3 = 27 bytes, so its end record stands at offset 26.
    EXPECT_EQ(file.size(), 23 + c.field.size() + c.length);
    std::string error;
    auto back = DecodeEnvelope(file, error);
    ASSERT_TRUE(back) << c.length << ": " << error;
    EXPECT_EQ(back->size(), c.length);
  }
}

// The offsets below hold for the 27-byte stream of "abc" only. Length 0x40 claims 64 bytes where 4
// are left, and a lone 0x80 promises a length byte that never comes. In the last case the literal
// is split because "\xFFb" would be read as one longer hex escape.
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
    // A new string for each case, so a reason left by the case before can't satisfy the search.
    std::string error;
    EXPECT_FALSE(DecodeEnvelope(c.bytes, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  // A stream reader stops at the message end; what follows is not part of the stream.
  std::string error;
  // Starts at a value neither call should give, so the checks show that the count is written, also
  // when it is 0.
  std::size_t trailing = 99;
  EXPECT_TRUE(DecodeEnvelope(good + "junk", error, true, &trailing));
  EXPECT_EQ(trailing, 4u);
  EXPECT_TRUE(DecodeEnvelope(good, error, true, &trailing));
  EXPECT_EQ(trailing, 0u);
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
  // 31 bytes aren't a whole number of blocks, so the length is refused with its own message, apart
  // from the padding error below.
  EXPECT_FALSE(Aes128CbcDecrypt(key, iv, cipher.substr(0, 31), &error));
  EXPECT_NE(error.find("16-byte"), std::string::npos);
  std::string otherKey = key;
  otherKey[0] ^= 1;
  // A wrong key almost always breaks the padding; this pair is known to.
  EXPECT_FALSE(Aes128CbcDecrypt(otherKey, iv, cipher, &error));
  EXPECT_NE(error.find("padding"), std::string::npos) << error;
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
    auto cipher = eng::Base64Decode(b64);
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
    // One side must be a std::string: comparing two const char* would compare addresses, not text.
    std::string json = Fixture(stem == std::string("Game") ? "game_reference.json" : "player_reference.json");
    DecodedSave decoded = DecodeSaveFile(file);
    ASSERT_EQ(decoded.status, DecodedSave::Status::Ok) << decoded.error;
    EXPECT_EQ(decoded.json, json);
    // Equal bytes are possible because the key and IV are fixed; a random IV would change the file
    // with each save.
    EXPECT_EQ(EncodeSaveFile(json), file) << stem;
  }
}

TEST(SaveFileBytes, DecodingNamesTheLayerThatFailed) {
  std::string good = EncodeSaveFile("{}");
  DecodedSave ok = DecodeSaveFile(good);
  ASSERT_EQ(ok.status, DecodedSave::Status::Ok);
  EXPECT_EQ(ok.json, "{}");
  // An envelope around no text has a status of its own, apart from Broken.
  EXPECT_EQ(DecodeSaveFile(EncodeEnvelope("")).status, DecodedSave::Status::Empty);

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  std::string cipherOfBadUtf8 = AESCrypto::Encrypt("{\"a\":\"\xC0\xAF\"}");
  std::string b64 = AESCrypto::Encrypt("{}");
  // Dropping four characters removes a whole Base64 group, so the text still decodes, but to 15
  // bytes instead of 16. The failure then belongs to the cipher's length check and not to Base64.
  std::string truncatedB64 = b64.substr(0, b64.size() - 4);
  std::string flipped = data_test::WithDamagedLastBlock(good);
  // Each row is sound in the layers outside the one it breaks, so decoding gets as far as the
  // layer whose reason is expected.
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
