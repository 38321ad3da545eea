// Records, their defaults, and their JSON form.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/data/GameRecords.h"
#include "game/data/Json.h"
#include "game/data/KDefine.h"
#include "game/data/RecordJson.h"
#include "platform/core/AppFacts.h"

namespace {

using game_data::FromJson;
using game_data::ToJson;

// A new game owns gun 0 of each kind unlocked, whereas a bare Gun_Data is locked. The reader falls
// back on the bare form for a list element with missing keys, so such a gun comes back locked.
TEST(GameRecords, DefaultsAreTheStartingState) {
  Game_Data game;
  EXPECT_EQ(game.life, 5);
  ASSERT_EQ(game.gun_Datas.size(), 2u);
  EXPECT_EQ(game.gun_Datas[0], (Gun_Data{EGun::SNIPER, 0, 0, false}));
  EXPECT_EQ(game.gun_Datas[1], (Gun_Data{EGun::SHOTGUN, 0, 0, false}));
  EXPECT_TRUE(Gun_Data{}.islock);
  EXPECT_TRUE(Player_Data{}.s_install_time.empty());
  EXPECT_EQ(Gift_Info{}.type, Gift_Type::NONE);
}

TEST(GameRecords, RewardKindsAndGunKindsAreNumberedApart) {
  EXPECT_EQ(static_cast<int>(Gift_Type::SHOTGUN), 2);
  EXPECT_EQ(static_cast<int>(EGun::SHOTGUN), 1);
  EXPECT_EQ(To_EGun(Gift_Type::SNIPER), EGun::SNIPER);
  // Everything except SNIPER maps to SHOTGUN, including NONE and COIN, so callers must rule out
  // rewards that are not guns before they convert.
  for (Gift_Type other : {Gift_Type::NONE, Gift_Type::SHOTGUN, Gift_Type::COIN, Gift_Type::KEY, Gift_Type::ADS})
    EXPECT_EQ(To_EGun(other), EGun::SHOTGUN);
  // Gun kind 1 read as a reward kind is SNIPER: the conversion must not be a cast.
  EXPECT_EQ(static_cast<Gift_Type>(EGun::SHOTGUN), Gift_Type::SNIPER);
  EXPECT_EQ(To_Gift_Type(EGun::SHOTGUN), Gift_Type::SHOTGUN);
}

TEST(GameRecords, DeepCopySharesTheSpawnListOnly) {
  Stage_Data source;
  source.stage = 4;
  source.score = 300;
  source.spawn = {{0, 2, false}};
  // Plain fields are copied while the spawn list becomes one list with two handles. The steps
  // below edit it from each side: a push through the copy shows in the source, and an erase
  // through the source moves num 3 to the front of the copy.
  Stage_Data copy = source.DeepCopy();
  EXPECT_EQ(copy, source);
  copy.spawn.push_back({3, 7, false});
  copy.score = 999;
  EXPECT_EQ(source.spawn.size(), 2u);
  EXPECT_EQ(source.score, 300);
  source.spawn.erase(source.spawn.begin());
  EXPECT_EQ(copy.spawn[0].num, 3);

  // Sharing works from an empty list too, and a plain copy does not share.
  Stage_Data empty;
  Stage_Data emptyCopy = empty.DeepCopy();
  emptyCopy.spawn.push_back({1, 1, false});
  EXPECT_EQ(empty.spawn.size(), 1u);
  // Source holds one spawn at this point, two minus the erased one, so a size of 1 after the push
  // shows that plain copying made a separate list.
  Stage_Data plain = source;
  plain.spawn.push_back({9, 9, false});
  EXPECT_EQ(source.spawn.size(), 1u);
  EXPECT_FALSE(plain.spawn.Is_Shared_With(source.spawn));
  // Assigning a shared handle makes a stored stage take the edited list itself.
  Stage_Data stored;
  // Share hands out the same list instead of a copy, so clearing it through the other handle
  // empties the stored stage too.
  stored.spawn = copy.spawn.Share();
  copy.spawn.clear();
  EXPECT_TRUE(stored.spawn.empty());
}

TEST(GameRecords, InfoFilePathsFollowTheDataFolder) {
  eng::ResetAppFacts();
  eng::AppFacts::Instance().persistentDataPath = "/data/here";
  // The path is built when called: the folder was set only just before, and the call already
  // follows it.
  EXPECT_EQ(KDefine::B_DATA_P_GAME_INFO(), "/data/here/longshot/GameInfo.bytes");
  EXPECT_EQ(std::string(KDefine::G_POPUP_GAME_MAP), "Prefabs/Popup/Popup_Game_Map");
  eng::ResetAppFacts();
}

TEST(RecordJson, NewRecordsAreWrittenInFieldOrderWithoutSpaces) {
  // The whole text is compared, so adding, renaming or reordering a field changes the saved form
  // and fails here. Enums are written as numbers, and a real zero as 0.0.
  EXPECT_EQ(ToJson(Player_Data{}),
            R"({"s_install_time":"","m_session":0,"b_Mute_Efx":false,"b_Mute_Snd":false,"b_first":false,"m_play_time":0.0})");
  EXPECT_EQ(ToJson(Game_Data{}),
            R"({"life":5,"coin":0,"clear_Datas":[],"my_sniper":0,"my_shotgun":0,"ads_date_time":"","life_date_time":"",)"
            R"("gun_Datas":[{"eGun":0,"m_num":0,"piese":0,"islock":false},{"eGun":1,"m_num":0,"piese":0,"islock":false}],)"
            R"("main_gift":[],"game_gift":[],"_Bufs":[],"key":0,"ads_count":0})");
  Game_Data g;
  g.clear_Datas = {{3, 2, false}};
  g._Bufs = {{5, 1, {Gift_Type::COIN, 0, 2}}};
  std::string json = ToJson(g);
  EXPECT_NE(json.find(R"("clear_Datas":[{"m_stage":3,"m_star":2,"is_crown":false}])"), std::string::npos);
  EXPECT_NE(json.find(R"("_Bufs":[{"m_stage":5,"m_select":1,"info":{"type":3,"gun_num":0,"val":2}}])"),
            std::string::npos);
}

TEST(RecordJson, StageListMatchesTheEditorsForm) {
  const std::string text =
      R"({"datas":[{"stage":1,"score":300,"bullet":5,"eGun":0,"map":0,"spawn":[{"num":0,"pos":2,"broken":false},)"
      R"({"num":3,"pos":7,"broken":false}],"mode":0}]})";
  Stage_Datas list;
  std::string error;
  ASSERT_TRUE(FromJson(text, list, error)) << error;
  ASSERT_EQ(list.datas.size(), 1u);
  EXPECT_EQ(list.datas[0].spawn.size(), 2u);
  EXPECT_EQ(list.datas[0].spawn[1].pos, 7);
  // Comparing with the input character for character also fixes key order and spacing, which a
  // record comparison would miss.
  EXPECT_EQ(ToJson(list), text);
}

TEST(RecordJson, RecordsRoundTripWithListOrder) {
  Game_Data g;
  g.life = 0;
  g.coin = -7;
  // Stages run from 200 down to 1, so a reader or writer that sorted them would be noticed. Stage
  // 200 gets 200 % 3 + 1 = 3 stars and a crown.
  for (int i = 200; i > 0; --i) g.clear_Datas.push_back({i, i % 3 + 1, i % 2 == 0});
  g.gun_Datas.push_back({EGun::SHOTGUN, 5, 12, true});
  g.main_gift = {2, 0, 1};
  g.game_gift = {9, 3};
  g.ads_date_time = "20260304 05:06:07";
  g.key = 3;
  g.ads_count = 2;
  Game_Data back;
  std::string error;
  ASSERT_TRUE(FromJson(ToJson(g), back, error)) << error;
  EXPECT_EQ(back, g);

  Player_Data p;
  p.s_install_time = "20260101";
  p.m_session = 2147483647;
  p.b_Mute_Snd = true;
  // These values strain the text form of a float: 0.1 has no exact binary form, 3.4e38 is near the
  // largest float, 1e-40 is below the smallest normal one, and the last is negative zero. Enough
  // digits must be written to find the same float again.
  for (float t : {0.1f, 1234.5f, 3.4e38f, 1e-40f, -0.0f}) {
    p.m_play_time = t;
    Player_Data pb;
    ASSERT_TRUE(FromJson(ToJson(p), pb, error)) << error;
    EXPECT_EQ(pb, p) << t;
  }

  Stage_Datas list;
  for (int s = 1; s <= 3; ++s) {
    Stage_Data d;
    d.stage = s;
    d.eGun = EGun::SHOTGUN;
    d.mode = EMode::TIME;
    d.spawn = {{s, 0, false}, {0, s, true}};
    list.datas.push_back(d);
  }
  Stage_Datas lb;
  ASSERT_TRUE(FromJson(ToJson(list), lb, error)) << error;
  EXPECT_EQ(lb, list);
}

TEST(RecordJson, TextsAreEscapedAndUnicodeIsKept) {
  Player_Data p;
  // Holds a quote, a backslash, a slash, two control characters with short escapes, one without,
  // and a three-byte UTF-8 character.
  p.s_install_time = "q\"b\\s/\n\t\x01 \xe0\xb8\x81";
  std::string json = ToJson(p);
  EXPECT_NE(json.find(R"("q\"b\\s/\n\t\u0001 )"), std::string::npos) << json;
  Player_Data back;
  std::string error;
  ASSERT_TRUE(FromJson(json, back, error)) << error;
  EXPECT_EQ(back.s_install_time, p.s_install_time);
  // Escaped forms that other writers use.
  ASSERT_TRUE(FromJson(R"({"s_install_time":"\u0e01\ud83d\ude00\/x"})", back, error)) << error;
  EXPECT_EQ(back.s_install_time, "\xe0\xb8\x81\xf0\x9f\x98\x80/x");
}

TEST(RecordJson, UnknownKeysAreDroppedAndMissingKeysDefault) {
  Game_Data g;
  std::string error;
  ASSERT_TRUE(FromJson(R"({"coin":12,"future":{"a":[1,{"b":null}]},"gun_Datas":[{"m_num":4,"x":1}]})", g, error))
      << error;
  EXPECT_EQ(g.coin, 12);
  EXPECT_EQ(g.life, 5);
  // A list in the text replaces the default list instead of adding to it: the two starting guns
  // are gone, and the single element fills its missing keys from a bare Gun_Data, hence SNIPER and
  // locked.
  ASSERT_EQ(g.gun_Datas.size(), 1u);
  EXPECT_EQ(g.gun_Datas[0], (Gun_Data{EGun::SNIPER, 4, 0, true}));
  EXPECT_EQ(ToJson(g).find("future"), std::string::npos);

  // Key order does not matter; a missing spawn list is empty; a missing broken flag is false.
  Stage_Datas list;
  ASSERT_TRUE(FromJson(R"({"datas":[{"mode":1,"spawn":[{"pos":3}],"stage":8},{"stage":9}]})", list, error));
  EXPECT_EQ(list.datas[0].stage, 8);
  EXPECT_EQ(list.datas[0].mode, EMode::TIME);
  EXPECT_FALSE(list.datas[0].spawn[0].broken);
  EXPECT_TRUE(list.datas[1].spawn.empty());
  // The list still holds two stages from the read above, so an empty result shows that reading
  // replaces old content.
  ASSERT_TRUE(FromJson(R"({"datas":[]})", list, error));
  EXPECT_TRUE(list.datas.empty());
}

TEST(RecordJson, ValuesOfTheWrongKindKeepTheDefaultAndAreReported) {
  Game_Data g;
  std::string error;
  std::vector<std::string> issues;
  // A value of the wrong kind does not fail the read. A field keeps its default, a bad list
  // element is left out, and an object with one bad field stays in the list with that field at its
  // default. The whole number -0 is accepted without a report.
  ASSERT_TRUE(FromJson(R"({"life":"9","coin":3.0,"key":1.5,"ads_count":4294967296,"main_gift":[1,"x",2],)"
                       R"("clear_Datas":[{"m_stage":1,"m_star":null},7],"_Bufs":{},"my_sniper":-0})",
                       g, error, &issues))
      << error;
  EXPECT_EQ(g.life, 5);
  EXPECT_EQ(g.coin, 3);  // a whole number written with a fraction is still that integer
  EXPECT_EQ(g.key, 0);
  // 4294967296 is 2^32 and would wrap to 0 in 32 bits, the same as the default; only the issue
  // list below shows that it was refused.
  EXPECT_EQ(g.ads_count, 0);
  EXPECT_EQ(g.main_gift, (std::vector<int>{1, 2}));
  ASSERT_EQ(g.clear_Datas.size(), 1u);
  EXPECT_EQ(g.clear_Datas[0].m_star, 0);
  EXPECT_TRUE(g._Bufs.empty());
  // Issues come in the order of the text, each with the path of its value. An index counts
  // positions in the input, so main_gift[1] names the dropped "x" even though the record now has 2
  // at that place.
  std::vector<std::string> expected = {
      "life: expected an integer, found a string",
      "key: expected a 32-bit integer, found 1.5",
      "ads_count: expected a 32-bit integer, found 4294967296",
      "main_gift[1]: expected an integer, found a string",
      "clear_Datas[0].m_star: expected an integer, found null",
      "clear_Datas[1]: expected an object, found a number",
      "_Bufs: expected an array, found an object",
  };
  EXPECT_EQ(issues, expected);
}

TEST(RecordJson, TextsThatAreNotAJsonObjectFailAndLeaveTheRecord) {
  Player_Data p;
  p.m_session = 42;
  // Covers valid JSON that is not an object, stray or missing punctuation, malformed numbers and
  // literals, raw control characters and unknown escapes in texts, and bytes that are not UTF-8.
  // Several hold a readable m_session of 1 before the error, so the 42 shows that no value reaches
  // the record until the whole text has passed.
  for (const char* bad : {"", " ", "[]", "null", "{", R"({"m_session":1,})", R"({"m_session":01})",
                          R"({"m_session":1} x)", R"({"m_session" 1})", R"({"s_install_time":"a)",
                          "{\"s_install_time\":\"a\nb\"}", R"({"s_install_time":"\x"})", R"({'m_session':1})",
                          R"({"m_session":-})", R"({"m_session":1.})", R"({"m_session":.5})", R"({"b_first":tru})",
                          "{\"s_install_time\":\"\xff\"}", R"({"m_session":NaN})"}) {
    std::string error;
    EXPECT_FALSE(FromJson(bad, p, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
    EXPECT_EQ(p.m_session, 42) << bad;
  }
  // Deep nesting in an unknown key is refused without exhausting the stack.
  std::string deep = "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  std::string error;
  // The brackets are balanced, so depth is the only ground for refusing the text, and the error
  // has to say so.
  EXPECT_FALSE(FromJson(deep, p, error));
  EXPECT_NE(error.find("nested"), std::string::npos) << error;
}

TEST(RecordJson, AcceptsWhatOtherJsonWritersProduce) {
  // Any number form for a real field, white space between tokens, a repeated key (last wins).
  Player_Data p;
  std::string error;
  ASSERT_TRUE(FromJson(" {\n \"m_play_time\" : 1.25E+2 ,\t\"m_session\":3,\"m_session\":4}\r\n", p, error)) << error;
  // 1.25E+2 is 125, which a float holds exactly, so plain equality is enough.
  EXPECT_EQ(p.m_play_time, 125.0f);
  EXPECT_EQ(p.m_session, 4);
  // Our text reads back through a general-purpose JSON parser with the same values.
  Game_Data g;
  g.clear_Datas = {{1, 3, false}};
  auto j = nlohmann::json::parse(ToJson(g));
  EXPECT_EQ(j["clear_Datas"][0]["m_star"], 3);
  EXPECT_EQ(j["gun_Datas"][1]["eGun"], 1);
}

// Reads `text` with FromJson (which tries a fast path for compact text first) and
// with the general reader alone; both must give the same verdict, error, issues and record.
template <class R>
void ExpectSameAsGeneralReader(const std::string& text) {
  // Both records start from defaults, so they can be compared even when the two readers refuse the
  // text.
  R fast{}, general{};
  std::string fastError, generalError;
  std::vector<std::string> fastIssues, generalIssues;
  bool fastOk = FromJson(text, fast, fastError, &fastIssues);
  bool generalOk = game_data::detail::FromJsonGeneral(text, general, generalError, &generalIssues);
  // Fatal, because comparing the rest means little once the verdicts differ. It ends this call
  // only, and the remaining edits still run.
  ASSERT_EQ(fastOk, generalOk) << text;
  EXPECT_EQ(fastError, generalError) << text;
  EXPECT_EQ(fastIssues, generalIssues) << text;
  EXPECT_EQ(fast, general) << text;
}

// The compact form of `record`, and texts one edit away from it: every scalar
// value replaced by forms the fast path must leave to the general reader (or
// read the same), a space put in and a byte taken out at every place.
template <class R>
void ExpectCompactEditsReadAsTheGeneralReaderReadsThem(const R& record) {
  const std::string compact = ToJson(record);
  ExpectSameAsGeneralReader<R>(compact);
  // Around the limits of int, one step inside and one step outside; whole numbers written with a
  // fraction or exponent; malformed numbers; 3.4e39, too large for a float; a text with an escape
  // and one with a raw tab; and values of other kinds. Every value goes into every field, so most
  // land where a different kind is expected.
  const char* values[] = {"0",   "-0",   "01",  "-",   "1.0",    "1e2",    "-1E-0",   "2147483647", "2147483648",
                          "-2147483648",   "-2147483649",   "12345678901", "\"7\"",   "\"a\\u0041\"", "\"a\tb\"",
                          "null", "tru",  "false", "[]", "{}", "0.5", "3.4e39", "1.", ".5"};
  for (std::size_t at = 1; at < compact.size(); ++at) {
    char before = compact[at - 1];
    // A value follows a colon, an opening bracket, or a comma not followed by a quote, since a
    // quote after a comma starts the next key. Colons inside a time text match as well; those
    // edits break the text, and both readers must refuse it alike.
    bool valueStart = before == ':' || before == '[' || (before == ',' && compact[at] != '"');
    // Objects and lists are left out because the cut below ends at the first delimiter, which
    // would lie inside them. Their own scalars are reached later in the loop.
    if (valueStart && compact[at] != '{' && compact[at] != '[') {
      // For an empty list this is the closing bracket itself, so the value becomes its first
      // element: [] turns into [0].
      std::size_t end = compact.find_first_of(",}]", at);
      for (const char* v : values) ExpectSameAsGeneralReader<R>(compact.substr(0, at) + v + compact.substr(end));
    }
    ExpectSameAsGeneralReader<R>(compact.substr(0, at) + " " + compact.substr(at));
    ExpectSameAsGeneralReader<R>(compact.substr(0, at - 1) + compact.substr(at));
  }
  // The loop puts spaces only between bytes, so white space after the closing brace is tried
  // separately.
  ExpectSameAsGeneralReader<R>(compact + "\n");
}

TEST(RecordJson, CompactTextReadsAsTheGeneralReaderReadsIt) {
  Game_Data g;
  // The lists are filled so that the edits also reach the fields of nested records, negative
  // numbers and both boolean values.
  g.clear_Datas = {{1, 3, true}, {2, 0, false}};
  g.gun_Datas = {{EGun::SHOTGUN, 4, 9, true}};
  g.main_gift = {5, -6};
  g._Bufs = {{3, 1, {Gift_Type::KEY, 2, 7}}};
  g.ads_date_time = "20260304 05:06:07";
  ExpectCompactEditsReadAsTheGeneralReaderReadsThem(g);
  Player_Data p;
  p.s_install_time = "20260101";
  p.m_play_time = 12.5f;
  ExpectCompactEditsReadAsTheGeneralReaderReadsThem(p);
  Stage_Datas list;
  Stage_Data stage;
  stage.stage = 2;
  stage.spawn = {{1, 2, true}, {0, 3, false}};
  // The second stage is left at its defaults, which puts an empty spawn list next to a filled one.
  list.datas = {stage, Stage_Data{}};
  ExpectCompactEditsReadAsTheGeneralReaderReadsThem(list);
}

TEST(Utf8, ABadSequenceIsFoundAnywhereInALongText) {
  // Long plain text is checked many bytes at a step; what is not plain must be
  // found at every place, across the steps, and good sequences kept.
  const std::string plain(200, 'a');
  for (std::size_t at = 0; at < plain.size(); ++at) {
    // In order: a byte that UTF-8 never uses, a continuation byte without a lead, an overlong
    // slash, an encoded surrogate, and a three-byte character missing its last byte, followed by a
    // plain letter or the end of the text.
    for (const char* bad : {"\xff", "\x80", "\xc0\xaf", "\xed\xa0\x80", "\xe0\xb8"}) {
      std::string text = plain;
      // Replace clips the count at the end of the text, so at 199 a longer sequence overwrites the
      // last byte and extends the text.
      text.replace(at, std::strlen(bad), bad);
      EXPECT_FALSE(game_data::IsValidUtf8(text)) << "at " << at << ": " << bad;
    }
    std::string good = plain;
    // Inserted whole, so the character also straddles any step boundary at each of its inner bytes
    // as the position moves on.
    good.insert(at, "\xe0\xb8\x81");
    EXPECT_TRUE(game_data::IsValidUtf8(good)) << at;
  }
}

TEST(JsonWriter, RealsAlwaysCarryAPointOrExponent) {
  struct Case {
    float value;
    const char* text;
  };
  // A whole value gets .0 added, while 1e+20 already has an exponent and stays as it is. JSON has
  // no form for infinity, so 0.0 is written in its place.
  for (const Case& c : {Case{0.0f, "0.0"}, Case{5.0f, "5.0"}, Case{0.5f, "0.5"}, Case{-2.0f, "-2.0"},
                        Case{1e20f, "1e+20"}, Case{0.1f, "0.1"}, Case{std::numeric_limits<float>::infinity(), "0.0"}}) {
    std::string out;
    game_data::AppendReal(out, c.value);
    EXPECT_EQ(out, c.text) << c.value;
  }
}

}  // namespace
