// The bytes of the info files: forms, layouts, decoding rules and errors.
#include <gtest/gtest.h>

#include <msgpack.hpp>

#include <limits>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/shell/CFunc.h"
#include "framework/storage/CMsgPackRegister.h"
#include "framework/storage/CMsgPackSerializer.h"

namespace {

using fw_test::Bytes;
using fw_test::Hex;

// The version array of a record made by the program: ["1.0.0", {}].
const std::string kVersion = "92 a5 31 2e 30 2e 30 80";

// Checks the serialised records byte by byte, in both directions. Expected bytes are written as
// hex text: Repeat builds long runs of it, Write collects what a writer emits, and Decode reads
// bytes back and passes on the error text. The record tests share one layout, an array with the
// version first and then the bool, int, float and string maps. Further tests cover unions,
// wrappers, malformed input and exchange with msgpack-cxx. Since files already saved depend on
// these bytes, a changed expectation here means a changed file format.
std::string Repeat(const std::string& a_oHexByte, int a_nCount) {
  std::string oText;
  // The blank goes only between bytes, to match the text that Hex gives: "c0" three times is "c0
  // c0 c0".
  for (int i = 0; i < a_nCount; ++i) oText += (i ? " " : "") + a_oHexByte;
  return oText;
}

// A null result has two meanings: broken data, with an error text, or nil and unknown union types,
// with an empty one. Callers have to look at both.
template <typename T>
std::unique_ptr<T> Decode(const std::vector<std::uint8_t>& a_oBytes, std::string* a_pError = nullptr) {
  std::string oError;
  auto pRecord = CMsgPackSerializer::Deserialize<T>(a_oBytes, &oError);
  // The text is copied out even when empty, so a string reused from an earlier failure does not
  // keep the old message.
  if (a_pError) *a_pError = oError;
  return pRecord;
}

// Starts with an empty buffer on each call, so the result holds only what the given function
// wrote.
std::vector<std::uint8_t> Write(const std::function<void(CMsgPackWriter&)>& a_oWrite) {
  std::vector<std::uint8_t> oBytes;
  CMsgPackWriter oWriter(oBytes);
  a_oWrite(oWriter);
  return oBytes;
}

TEST(MsgPackFormat, FrameworkUserRecordIsTheDocumented23Bytes) {
  CCommonUserInfo oInfo;
  oInfo.SetUserType(EUserType::USER_A);
  auto oBytes = CMsgPackSerializer::Serialize(oInfo);
  // The leading 95 opens an array of five. The version takes 9 bytes with it, the empty bool map
  // 1, the int map with UserType 11, and the two empty maps 2, which makes 23.
  EXPECT_EQ(Hex(oBytes), "95 92 a5 31 2e 30 2e 30 80 80 81 a8 55 73 65 72 54 79 70 65 00 80 80");
  EXPECT_EQ(CFunc::EncodeBase64(oBytes), "lZKlMS4wLjCAgIGoVXNlclR5cGUAgIA=");
}

TEST(MsgPackFormat, RecordLayouts) {
  CCommonGameInfo oGame;
  EXPECT_EQ(Hex(CMsgPackSerializer::Serialize(oGame)), "95 " + kVersion + " 80 80 80 80");

  CUserInfo oUser;
  // dc 00 48 opens an array of 72: the version, four maps, 66 nils for unused positions and the
  // item map at index 71. The nils must stay, because a value is found by its position.
  EXPECT_EQ(Hex(CMsgPackSerializer::Serialize(oUser)),
            "dc 00 48 " + kVersion + " 80 80 80 80 " + Repeat("c0", 66) + " 80");
  oUser.m_oNumItemsList.Set(EItemKinds::GOODS_COIN, 300);
  // The coin kind is written as the number 0 and 300 as cd 01 2c, since 0x012c is 300.
  EXPECT_EQ(Hex(CMsgPackSerializer::Serialize(oUser)),
            "dc 00 48 " + kVersion + " 80 80 80 80 " + Repeat("c0", 66) + " 81 00 cd 01 2c");

  // The game record's item map is not part of the file.
  CGameInfo oGameInfo;
  oGameInfo.m_oNumItemsList.Set(EItemKinds::GOODS_COIN, 5);
  EXPECT_EQ(Hex(CMsgPackSerializer::Serialize(oGameInfo)), "95 " + kVersion + " 80 80 80 80");

  // A whole-number float stays float32: 1.0 is ca 3f 80 00 00, never 01.
  oGame.SetBGSndVolume(1.0f);
  // The float map is the third of the four. Its key header ab means a text of 11 bytes, the length
  // of "BGSndVolume".
  EXPECT_EQ(Hex(CMsgPackSerializer::Serialize(oGame)),
            "95 " + kVersion + " 80 80 81 ab 42 47 53 6e 64 56 6f 6c 75 6d 65 ca 3f 80 00 00 80");
}

TEST(MsgPackFormat, ShortestForms) {
  struct Case {
    std::function<void(CMsgPackWriter&)> m_oWrite;
    std::string m_oHex;
  };
  // The values sit on both sides of each change of form: 127 fits in one byte and 128 needs cc,
  // -32 fits and -33 needs d0. Floats keep their five bytes whatever the value.
  const Case oCases[] = {
      {[](CMsgPackWriter& w) { w.WriteInt(0); }, "00"},
      {[](CMsgPackWriter& w) { w.WriteInt(127); }, "7f"},
      {[](CMsgPackWriter& w) { w.WriteInt(128); }, "cc 80"},
      {[](CMsgPackWriter& w) { w.WriteInt(255); }, "cc ff"},
      {[](CMsgPackWriter& w) { w.WriteInt(300); }, "cd 01 2c"},
      {[](CMsgPackWriter& w) { w.WriteInt(65535); }, "cd ff ff"},
      {[](CMsgPackWriter& w) { w.WriteInt(65536); }, "ce 00 01 00 00"},
      {[](CMsgPackWriter& w) { w.WriteInt(2147483647); }, "ce 7f ff ff ff"},
      {[](CMsgPackWriter& w) { w.WriteInt(-1); }, "ff"},
      {[](CMsgPackWriter& w) { w.WriteInt(-32); }, "e0"},
      {[](CMsgPackWriter& w) { w.WriteInt(-33); }, "d0 df"},
      {[](CMsgPackWriter& w) { w.WriteInt(-128); }, "d0 80"},
      {[](CMsgPackWriter& w) { w.WriteInt(-129); }, "d1 ff 7f"},
      {[](CMsgPackWriter& w) { w.WriteInt(-32768); }, "d1 80 00"},
      {[](CMsgPackWriter& w) { w.WriteInt(-32769); }, "d2 ff ff 7f ff"},
      {[](CMsgPackWriter& w) { w.WriteInt(std::numeric_limits<std::int32_t>::min()); }, "d2 80 00 00 00"},
      {[](CMsgPackWriter& w) { w.WriteFloat(1.0f); }, "ca 3f 80 00 00"},
      {[](CMsgPackWriter& w) { w.WriteFloat(0.0f); }, "ca 00 00 00 00"},
      {[](CMsgPackWriter& w) { w.WriteFloat(-2.5f); }, "ca c0 20 00 00"},
      {[](CMsgPackWriter& w) { w.WriteBool(false); }, "c2"},
      {[](CMsgPackWriter& w) { w.WriteBool(true); }, "c3"},
      {[](CMsgPackWriter& w) { w.WriteNil(); }, "c0"},
      {[](CMsgPackWriter& w) { w.WriteString(""); }, "a0"},
      {[](CMsgPackWriter& w) { w.WriteArrayHeader(15); }, "9f"},
      {[](CMsgPackWriter& w) { w.WriteArrayHeader(16); }, "dc 00 10"},
      {[](CMsgPackWriter& w) { w.WriteArrayHeader(65536); }, "dd 00 01 00 00"},
      {[](CMsgPackWriter& w) { w.WriteMapHeader(15); }, "8f"},
      {[](CMsgPackWriter& w) { w.WriteMapHeader(16); }, "de 00 10"},
      {[](CMsgPackWriter& w) { w.WriteMapHeader(70000); }, "df 00 01 11 70"},
  };
  for (const auto& stCase : oCases) EXPECT_EQ(Hex(Write(stCase.m_oWrite)), stCase.m_oHex);

  // Text headers by UTF-8 byte count.
  const std::pair<std::size_t, std::string> oTexts[] = {
      {31, "bf"}, {32, "d9 20"}, {40, "d9 28"}, {255, "d9 ff"}, {256, "da 01 00"}, {65535, "da ff ff"},
      {65536, "db 00 01 00 00"}};
  for (const auto& [nSize, oHeader] : oTexts) {
    auto oBytes = Write([&](CMsgPackWriter& w) { w.WriteString(std::string(nSize, 'x')); });
    // Hex text for n bytes is 3n - 1 characters long, so (length + 1) / 3 gives n: "d9 20" has 5
    // characters and 2 bytes. This must hold before the resize, which would pad a result that is
    // too short with zeros.
    ASSERT_EQ(oBytes.size(), nSize + (oHeader.size() + 1) / 3);
    // Cuts off the text itself and leaves the header.
    oBytes.resize((oHeader.size() + 1) / 3);
    EXPECT_EQ(Hex(oBytes), oHeader) << nSize;
  }
  // Count bytes, not characters: 20 two-byte characters are 40 bytes.
  std::string oKorean;
  for (int i = 0; i < 20; ++i) oKorean += "\xc3\xa9";
  // The byte at index 1 is the length after d9; 0x28 is 40, where counting characters would give
  // 20.
  EXPECT_EQ(Write([&](CMsgPackWriter& w) { w.WriteString(oKorean); })[1], 0x28);
}

TEST(MsgPackFormat, MapsKeepFirstInsertionOrderOnBothSides) {
  CCommonUserInfo oInfo;
  oInfo.m_oIntList.Set("b", 1);
  oInfo.m_oIntList.Set("a", 2);
  oInfo.m_oIntList.Set("c", 3);
  oInfo.m_oIntList.Set("a", 4);  // replacing keeps the place
  // The order is b, a, c, neither sorted nor moved by the second write to "a", which shows its new
  // value 4 in the old place.
  EXPECT_EQ(Hex(CMsgPackSerializer::Serialize(oInfo)),
            "95 " + kVersion + " 80 83 a1 62 01 a1 61 04 a1 63 03 80 80");

  // Reading keeps the file's order, also past the size where the map indexes its keys.
  CCommonUserInfo oMany;
  // Counting down gives an order that sorting the keys would not produce, so a map that sorted
  // them would fail the check on k40.
  for (int i = 40; i > 0; --i) oMany.m_oIntList.Set("k" + std::to_string(i), i);
  auto pRead = Decode<CCommonUserInfo>(CMsgPackSerializer::Serialize(oMany));
  ASSERT_NE(pRead, nullptr);
  EXPECT_TRUE(pRead->m_oIntList == oMany.m_oIntList);
  EXPECT_EQ(pRead->m_oIntList.begin()->first, "k40");
  // A lookup by key has to work as well as the order once the map is this large.
  EXPECT_EQ(pRead->m_oIntList.Get("k7", 0), 7);
}

TEST(MsgPackFormat, EveryRecordRoundTrips) {
  // Fills the part common to the records through their base class.
  auto oFill = [](CInfoRecordBase& a_oRecord) {
    // The extra list is an optional and must hold a value here. A new record has one, but a record
    // decoded from an empty array does not.
    a_oRecord.m_stVersion.m_oExtraInfoList->Set("Build", "7");
    a_oRecord.m_oBoolList.Set("On", true);
    // -70000 is below -32768, so it needs the 32-bit form; the text of 300 bytes likewise needs a
    // two-byte length.
    a_oRecord.m_oIntList.Set("Neg", -70000);
    a_oRecord.m_oFloatList.Set("Half", 0.5f);
    a_oRecord.m_oStringList.Set("Text", std::string(300, 'y'));
  };
  // The record is taken by value because it gets filled here. A failed ASSERT leaves only this
  // lambda, so the remaining records are still checked.
  auto oCheck = [&](auto oRecord) {
    using T = decltype(oRecord);
    oFill(oRecord);
    auto oBytes = CMsgPackSerializer::Serialize(oRecord);
    std::string oError;
    auto pRead = Decode<T>(oBytes, &oError);
    ASSERT_NE(pRead, nullptr) << oError;
    EXPECT_EQ(pRead->m_stVersion, oRecord.m_stVersion);
    EXPECT_TRUE(pRead->m_oBoolList == oRecord.m_oBoolList);
    EXPECT_TRUE(pRead->m_oIntList == oRecord.m_oIntList);
    EXPECT_TRUE(pRead->m_oFloatList == oRecord.m_oFloatList);
    EXPECT_TRUE(pRead->m_oStringList == oRecord.m_oStringList);
    // Writing the result again must give the same bytes. This is also what covers the item map of
    // the user record, which has no comparison of its own above.
    EXPECT_EQ(CMsgPackSerializer::Serialize(*pRead), oBytes);
  };
  oCheck(CCommonAppInfo{});
  oCheck(CCommonUserInfo{});
  oCheck(CCommonGameInfo{});
  oCheck(CAppInfo{});
  oCheck(CGameInfo{});
  CUserInfo oUser;
  oUser.m_oNumItemsList.Set(EItemKinds::GOODS_COIN, 12);
  // A negative kind number must keep its sign through the file.
  oUser.m_oNumItemsList.Set(static_cast<EItemKinds>(-5), 1);
  oCheck(oUser);
}

TEST(MsgPackFormat, ShortArrayLeavesTheLaterMapsEmpty) {
  // [version, {"IsAgree": true}, {}]
  auto oBytes = Bytes({0x93, 0x92, 0xa1, 0x32, 0x80, 0x81, 0xa7, 'I', 's', 'A', 'g', 'r', 'e', 'e', 0xc3, 0x80});
  std::string oError;
  auto pInfo = Decode<CCommonGameInfo>(oBytes, &oError);
  ASSERT_NE(pInfo, nullptr) << oError;
  EXPECT_EQ(pInfo->m_stVersion.m_oVersion, "2");
  EXPECT_TRUE(pInfo->IsAgree());
  EXPECT_TRUE(pInfo->m_oFloatList.empty());
  EXPECT_TRUE(pInfo->m_oStringList.empty());
  // An absent volume reads as 0.0 and not as the 1.0 of a first run.
  EXPECT_EQ(pInfo->BGSndVolume(), 0.0f);

  // An empty array: nothing is present, not even the version.
  auto pEmpty = Decode<CCommonUserInfo>(Bytes({0x90}));
  ASSERT_NE(pEmpty, nullptr);
  EXPECT_FALSE(pEmpty->m_stVersion.m_oVersion.has_value());
  EXPECT_FALSE(pEmpty->m_stVersion.m_oExtraInfoList.has_value());
  // Missing version parts are written as nil but missing maps as empty maps, and the array is back
  // at its full length of five.
  EXPECT_EQ(Hex(CMsgPackSerializer::Serialize(*pEmpty)), "95 92 c0 c0 80 80 80 80");
}

TEST(MsgPackFormat, ReadersAcceptEveryFormOfAType) {
  // Version with an extra third position; int 5 as int32; float 2 as float64 and
  // 3 as a plain int; text in str16; a nil text value; map16 for one entry;
  // then unknown positions 5 and 6 holding nested values.
  auto oBytes = Bytes({0x97,
                       0x93, 0xc0, 0xc0, 0x81, 0xa1, 'x', 0x01,
                       0xc0,
                       0xde, 0x00, 0x01, 0xa1, 'n', 0xd2, 0x00, 0x00, 0x00, 0x05,
                       0x82, 0xa1, 'd', 0xcb, 0x40, 0x00, 0, 0, 0, 0, 0, 0, 0xa1, 'i', 0x03,
                       0x82, 0xda, 0x00, 0x01, 's', 0xa2, 'o', 'k', 0xa1, 'z', 0xc0,
                       0x92, 0x81, 0xa1, 'q', 0x93, 0x01, 0x02, 0x03, 0xc4, 0x02, 0xff, 0xff,
                       0xd6, 0x01, 0x00, 0x00, 0x00, 0x00});
  std::string oError;
  auto pInfo = Decode<CCommonUserInfo>(oBytes, &oError);
  ASSERT_NE(pInfo, nullptr) << oError;
  EXPECT_FALSE(pInfo->m_stVersion.m_oVersion.has_value());
  // Nil in place of a map reads as an empty map, whereas nil in place of the version is an error,
  // as the decoding tests show.
  EXPECT_TRUE(pInfo->m_oBoolList.empty());
  EXPECT_EQ(pInfo->m_oIntList.Get("n", 0), 5);
  EXPECT_EQ(pInfo->m_oFloatList.Get("d", 0), 2.0f);
  EXPECT_EQ(pInfo->m_oFloatList.Get("i", 0), 3.0f);
  EXPECT_EQ(pInfo->m_oStringList.Get("s", ""), "ok");
  // The key is present with an empty text; a dropped entry would have returned "absent".
  EXPECT_EQ(pInfo->m_oStringList.Get("z", "absent"), "");

  // A user record from a shorter layout has no item map; one with more than 72
  // positions is read as well.
  auto pShort = Decode<CUserInfo>(Bytes({0x95, 0x92, 0xa1, 0x31, 0x80, 0x80, 0x80, 0x80, 0x80}));
  ASSERT_NE(pShort, nullptr);
  EXPECT_TRUE(pShort->m_oNumItemsList.empty());
  CUserInfo oUser;
  oUser.m_oNumItemsList.Set(EItemKinds::GOODS_COIN, 9);
  auto oLong = CMsgPackSerializer::Serialize(oUser);
  // Index 2 is the low byte of the array length dc 00 48. Going from 72 to 74 promises two more
  // values, which are the text and the array appended below.
  oLong[2] = 0x4a;  // 74 positions
  oLong.push_back(0xa1);
  oLong.push_back('!');
  oLong.push_back(0x93);
  oLong.insert(oLong.end(), {0x01, 0x02, 0x03});
  auto pLong = Decode<CUserInfo>(oLong, &oError);
  ASSERT_NE(pLong, nullptr) << oError;
  EXPECT_EQ(pLong->m_oNumItemsList.Get(EItemKinds::GOODS_COIN, 0), 9);
}

TEST(MsgPackFormat, DecodingErrors) {
  struct Case {
    std::vector<std::uint8_t> m_oBytes;
    std::string m_oMessage;
  };
  // The rows damage one place each: a nil version, a repeated key, a wrong type, a number or key
  // that is not allowed, or data that stops early. Codes appear in decimal, so 195 is c3 and 202
  // is ca. 80 00 00 00 is 2147483648, one more than an int can hold. The text header db ff ff ff
  // ff announces 4294967295 bytes with none left.
  const Case oCases[] = {
      {Bytes({0x95, 0xc0, 0x80, 0x80, 0x80, 0x80}), "typecode is null, struct not supported"},
      {Bytes({0x95, 0x92, 0xa1, 0x31, 0x80, 0x80, 0x82, 0xa1, 'k', 0x01, 0xa1, 'k', 0x02, 0x80, 0x80}),
       "An item with the same key has already been added. Key: k"},
      {Bytes({0x95, 0x92, 0xa1, 0x31, 0x80, 0xc3, 0x80, 0x80, 0x80}),
       "Unexpected msgpack code 195 (true) encountered."},
      {Bytes({0x95, 0x92, 0xa1, 0x31, 0x80, 0x80, 0x81, 0xa1, 'k', 0xca, 0, 0, 0, 0, 0x80, 0x80}),
       "Unexpected msgpack code 202 (float 32) encountered."},
      {Bytes({0x95, 0x92, 0xa1, 0x31, 0x80, 0x80, 0x81, 0xa1, 'k', 0xce, 0x80, 0, 0, 0, 0x80, 0x80}),
       "integer 2147483648 does not fit a 32-bit int"},
      {Bytes({0x95, 0x92, 0xa1, 0x31, 0x80, 0x81, 0xc0, 0xc3, 0x80, 0x80, 0x80}), "a map key is nil"},
      {Bytes({0xa1, 'x'}), "Unexpected msgpack code 161 (fixstr) encountered."},
      {Bytes({0x95, 0x92, 0xa5, 0x31, 0x2e}), "MessagePack data ends"},
      {Bytes({0x95, 0x92, 0xa1, 0x31, 0x80, 0x80, 0x80, 0x80, 0x81, 0xdb, 0xff, 0xff, 0xff, 0xff}),
       "MessagePack data ends"},
      {Bytes({}), "MessagePack data ends"},
  };
  for (const auto& stCase : oCases) {
    std::string oError;
    EXPECT_EQ(Decode<CCommonUserInfo>(stCase.m_oBytes, &oError), nullptr);
    // A search and not a comparison, because the message may carry more text around this part.
    EXPECT_NE(oError.find(stCase.m_oMessage), std::string::npos) << Hex(stCase.m_oBytes) << " -> " << oError;
  }

  // A repeated item kind in the user record's item map.
  auto oUser = CMsgPackSerializer::Serialize(*std::make_unique<CUserInfo>());
  // The last byte is the empty item map, 80. As 82 it announces two entries, and the bytes added
  // are kind 0 with 1 and kind 0 with 2.
  oUser.back() = 0x82;
  oUser.insert(oUser.end(), {0x00, 0x01, 0x00, 0x02});
  std::string oError;
  EXPECT_EQ(Decode<CUserInfo>(oUser, &oError), nullptr);
  EXPECT_EQ(oError, "An item with the same key has already been added. Key: 0");

  // Nil is no record, and no error.
  EXPECT_EQ(Decode<CCommonAppInfo>(Bytes({0xc0}), &oError), nullptr);
  // oError still held the message about the repeated key before this call, so an empty text shows
  // that nil cleared it.
  EXPECT_TRUE(oError.empty());
}

TEST(MsgPackFormat, UnionForms) {
  CCommonGameInfo oGame;
  CCommonBaseInfo& oBase = oGame;
  // Through a reference to the base type the record is wrapped in a pair of type key and record;
  // the same object passed as its own type has no such wrapper.
  EXPECT_EQ(Hex(CMsgPackSerializer::Serialize(oBase)), "92 02 95 " + kVersion + " 80 80 80 80");
  CUserInfo oUser;
  CBaseInfo& oGameBase = oUser;
  // Keys belong to their base type: 1 is CUserInfo here and CCommonUserInfo under CCommonBaseInfo
  // below.
  EXPECT_EQ(Hex(CMsgPackSerializer::Serialize(oGameBase)).substr(0, 14), "92 01 dc 00 48");

  CCommonUserInfo oCommonUser;
  oCommonUser.SetNumCoins(3);
  auto oBytes = Bytes({0x92, 0x01});
  auto oRecord = CMsgPackSerializer::Serialize(oCommonUser);
  oBytes.insert(oBytes.end(), oRecord.begin(), oRecord.end());
  std::string oError;
  auto pBase = Decode<CCommonBaseInfo>(oBytes, &oError);
  // The cast shows that the key chose the actual type of the object and not just its fields.
  auto* pUser = dynamic_cast<CCommonUserInfo*>(pBase.get());
  ASSERT_NE(pUser, nullptr) << oError;
  EXPECT_EQ(pUser->NumCoins(), 3);

  // An unknown type key skips the record and gives none; nil gives none.
  oBytes[1] = 0x07;
  EXPECT_EQ(Decode<CCommonBaseInfo>(oBytes, &oError), nullptr);
  EXPECT_TRUE(oError.empty());
  EXPECT_EQ(Decode<CBaseInfo>(Bytes({0xc0}), &oError), nullptr);
  EXPECT_TRUE(oError.empty());

  // A union must have exactly two positions, so three and one are both refused with the name of
  // the base type.
  EXPECT_EQ(Decode<CCommonBaseInfo>(Bytes({0x93, 0x00, 0xc0, 0xc0}), &oError), nullptr);
  EXPECT_EQ(oError, "Invalid Union data was detected. Type:global::CCommonBaseInfo");
  EXPECT_EQ(Decode<CBaseInfo>(Bytes({0x91, 0x00}), &oError), nullptr);
  EXPECT_EQ(oError, "Invalid Union data was detected. Type:global::CBaseInfo");
}

TEST(MsgPackFormat, WrapperRecords) {
  auto oWrite = [](const auto& a_stWrapper) {
    // decay_t removes the const and the reference, since the formatters are chosen by the plain
    // type.
    return Write([&](CMsgPackWriter& w) { CMsgPackFormatter<std::decay_t<decltype(a_stWrapper)>>::Write(w, a_stWrapper); });
  };
  // The eight fields are optional, and an unset one is written as nil so that the others keep
  // their positions.
  EXPECT_EQ(Hex(oWrite(STCommonCustomTypeWrapper{})), "98 " + Repeat("c0", 8));
  EXPECT_EQ(Hex(oWrite(STCustomTypeWrapper{})), "90");

  STCommonCustomTypeWrapper stWrapper;
  stWrapper.m_oBoolList = std::vector<bool>{true};
  stWrapper.m_oIntList = std::vector<std::int32_t>{-1, 300};
  stWrapper.m_oFloatList = std::vector<float>{1.0f};
  stWrapper.m_oStringList = std::vector<std::string>{"a"};
  // The optional needs an empty map before an entry can be set through the arrow.
  stWrapper.m_oIntMapList = CIntMap{};
  stWrapper.m_oIntMapList->Set("k", 1);
  auto oBytes = oWrite(stWrapper);
  EXPECT_EQ(Hex(oBytes), "98 91 c3 92 ff cd 01 2c 91 ca 3f 80 00 00 91 a1 61 c0 81 a1 6b 01 c0 c0");
  CMsgPackReader oReader(oBytes.data(), oBytes.size());
  EXPECT_EQ(CMsgPackFormatter<STCommonCustomTypeWrapper>::Read(oReader), stWrapper);

  // The empty wrapper skips whatever its array holds; nil is an error for both.
  auto oSkipped = Bytes({0x93, 0x01, 0x91, 0x02, 0x81, 0xa1, 'x', 0xc0, 0x2a});
  CMsgPackReader oSkipReader(oSkipped.data(), oSkipped.size());
  CMsgPackFormatter<STCustomTypeWrapper>::Read(oSkipReader);
  // Getting 42 proves that the reader stopped right behind the skipped array, nested values
  // included; one byte more or less would have read something else.
  EXPECT_EQ(oSkipReader.ReadInt32(), 42);
  auto oNil = Bytes({0xc0});
  for (int i = 0; i < 2; ++i) {
    // Each pass needs its own reader, as the one before has already been used.
    CMsgPackReader oNilReader(oNil.data(), oNil.size());
    try {
      if (i == 0) CMsgPackFormatter<STCustomTypeWrapper>::Read(oNilReader);
      if (i == 1) CMsgPackFormatter<STCommonCustomTypeWrapper>::Read(oNilReader);
      // Reached only when nothing was thrown. It records the failure without ending the test, so
      // the other wrapper is still tried.
      ADD_FAILURE() << "nil read as a wrapper";
    } catch (const CMsgPackException& oException) {
      EXPECT_STREQ(oException.what(), "typecode is null, struct not supported");
    }
  }
}

TEST(MsgPackFormat, AnotherMessagePackLibraryReadsAndWritesTheFiles) {
  // Our bytes through msgpack-cxx.
  CUserInfo oUser;
  oUser.m_oFloatList.Set("f", 1.0f);
  oUser.m_oStringList.Set("s", "text");
  oUser.m_oNumItemsList.Set(EItemKinds::GOODS_COIN, 70000);
  auto oBytes = CMsgPackSerializer::Serialize(oUser);
  // The handle owns the decoded tree, and oRoot and all references below point into it, so it must
  // outlive them.
  msgpack::object_handle oHandle = msgpack::unpack(reinterpret_cast<const char*>(oBytes.data()), oBytes.size());
  const msgpack::object& oRoot = oHandle.get();
  ASSERT_EQ(oRoot.type, msgpack::type::ARRAY);
  // The length is asserted first because the checks below index the array up to 71.
  ASSERT_EQ(oRoot.via.array.size, 72u);
  EXPECT_EQ(oRoot.via.array.ptr[0].via.array.ptr[0].as<std::string>(), "1.0.0");
  const auto& oFloat = oRoot.via.array.ptr[3].via.map.ptr[0].val;
  EXPECT_EQ(oFloat.type, msgpack::type::FLOAT32);
  EXPECT_EQ(oFloat.as<float>(), 1.0f);
  // Positions 5 to 70 are the 66 nils between the string map and the item map.
  for (int i = 5; i < 71; ++i) EXPECT_EQ(oRoot.via.array.ptr[i].type, msgpack::type::NIL);
  EXPECT_EQ(oRoot.via.array.ptr[71].via.map.ptr[0].val.as<int>(), 70000);

  // msgpack-cxx's bytes (floats as float64) through our reader.
  msgpack::sbuffer oBuffer;
  msgpack::packer<msgpack::sbuffer> oPacker(oBuffer);
  oPacker.pack_array(5);
  oPacker.pack_array(2);
  oPacker.pack(std::string("9.9"));
  // Nil stands for the extra version list here, and further down for the whole string map; both
  // must be accepted.
  oPacker.pack_nil();
  oPacker.pack_map(1);
  oPacker.pack(std::string("IsAgree"));
  oPacker.pack(true);
  oPacker.pack_map(0);
  oPacker.pack_map(1);
  oPacker.pack(std::string("FXSndsVolume"));
  // 0.25 is exact in both float sizes, so the comparison below needs no tolerance.
  oPacker.pack_double(0.25);
  oPacker.pack_nil();
  std::vector<std::uint8_t> oForeign(oBuffer.data(), oBuffer.data() + oBuffer.size());
  std::string oError;
  auto pGame = Decode<CCommonGameInfo>(oForeign, &oError);
  ASSERT_NE(pGame, nullptr) << oError;
  EXPECT_EQ(pGame->m_stVersion.m_oVersion, "9.9");
  EXPECT_TRUE(pGame->IsAgree());
  EXPECT_EQ(pGame->FXSndsVolume(), 0.25f);
}

TEST(MsgPackFormat, RegistrationRunsOnce) {
  // The result is not checked because another test may have registered already; only the later
  // call is certain to be a repeat and must return false.
  CMsgPackRegister::RegisterMsgPack();
  EXPECT_TRUE(CMsgPackRegister::IsRegistered());
  EXPECT_FALSE(CMsgPackRegister::RegisterMsgPack());
}

}  // namespace
