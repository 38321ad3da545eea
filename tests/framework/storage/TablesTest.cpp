// The CSV dialect, the string and value tables, localised paths and the shipped tables.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "framework/FrameworkTestSupport.h"
#include "framework/shell/KCDefine.h"
#include "framework/storage/CLocalizeFunc.h"
#include "framework/storage/CSVParser.h"
#include "platform/core/Log.h"

namespace {

using fw_test::FrameworkTest;

// Exercises CSV parsing and the two shared tables built on it, one of texts and one of typed
// values, up to the data shipped with the program. CSVParser splits the text and normalises cells;
// the tables then store the rows, and a row's Replace column decides whether an existing key
// changes. Localised texts are loaded over the base table under the same rule. The tables keep
// their content between loads, so the localisation tests call DestroyInst before each new start.
class TablesTest : public FrameworkTest {};

TEST(CSVDialect, LineBreaks) {
  // Both "\r\n" and "\n\r" count as one break, as do a lone "\n" and a lone "\r". The run "\n\r\n"
  // after e is therefore two breaks, which leaves one empty line before f.
  auto oLines = CSVParser::SplitLines("a\r\nb\n\rc\nd\re\n\r\nf");
  EXPECT_EQ(oLines, (std::vector<std::string_view>{"a", "b", "c", "d", "e", "", "f"}));
  EXPECT_EQ(CSVParser::SplitLines("").size(), 1u);
  EXPECT_TRUE(CSVParser::Parse("ID,String,Replace").empty());
  EXPECT_TRUE(CSVParser::Parse("").empty());
}

TEST(CSVDialect, CommaSplitMatchesTheQuotedCommaPattern) {
  // A comma separates cells only when an even number of quotes follows it up to the end of the
  // line. In A,"x, y",0 the commas have 2, 1 and 0 quotes after them, so the middle one stays
  // inside its cell. The count also settles unbalanced quotes: in a,"b one quote follows the
  // comma, so it does not split.
  const std::regex oPattern(",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))");
  std::mt19937 oRandom(7);
  const char kAlphabet[] = {'a', ',', '"', ' ', 'b'};
  for (int nRound = 0; nRound < 2000; ++nRound) {
    std::string oLine;
    int nLength = static_cast<int>(oRandom() % 16);
    for (int i = 0; i < nLength; ++i) oLine += kAlphabet[oRandom() % sizeof(kAlphabet)];
    std::vector<std::string> oExpected(std::sregex_token_iterator(oLine.begin(), oLine.end(), oPattern, -1),
                                       std::sregex_token_iterator());
    // The regex split drops an empty last piece.
    if (!oLine.empty() && oLine.back() == ',') oExpected.push_back("");
    auto oCells = CSVParser::SplitCells(oLine);
    EXPECT_EQ(std::vector<std::string>(oCells.begin(), oCells.end()), oExpected) << "[" << oLine << "]";
  }
}

TEST(CSVDialect, RowsAndCells) {
  auto oRows = CSVParser::Parse(
      "ID,String,Replace\n"
      "A,\"x, y\",0\n"
      ",skipped,1\n"
      "\n"
      "B,only two\n"
      "C,a,1,extra cell");
  ASSERT_EQ(oRows.size(), 3u);
  EXPECT_EQ(*oRows[0].Find("String"), "x, y");
  EXPECT_EQ(oRows[0].m_nLine, 2);
  EXPECT_EQ(*oRows[1].Find("ID"), "B");
  // A short row is kept, and Find returns null for the column it lacks, so callers must check
  // before dereferencing.
  EXPECT_EQ(oRows[1].Find("Replace"), nullptr);
  EXPECT_EQ(oRows[1].m_nLine, 5);
  EXPECT_EQ(oRows[2].m_oCells.size(), 3u);

  // Numeric cells are parsed and written back in one form, so 007 becomes 7. Whole numbers within
  // 32 bits keep all their digits; the others here are cut to seven significant digits, as
  // 1234567.8 becomes 1234568. The comma in a quoted 1,000 is dropped, while text that is only
  // partly a number, such as 12abc, is left alone.
  const std::pair<const char*, const char*> oCells[] = {
      {"a\\nb", "a\nb"},      {"007", "7"},          {"0.50", "0.5"},      {"+5", "5"},
      {" 12 ", "12"},         {"-0", "0"},           {"1e8", "1E+08"},     {"1234567.8", "1234568"},
      {"0.0001", "0.0001"},   {"0.00001", "1E-05"},  {"3000000000", "3E+09"}, {".5", "0.5"},
      {"\"\"quoted\"", "quoted"}, {"\"1,000\"", "1000"}, {"12abc", "12abc"}, {"1.2.3", "1.2.3"},
      {"e5", "e5"},           {"0x10", "0x10"},      {"inf", "inf"},       {"", ""},
      {"2147483647", "2147483647"}, {"-2147483648", "-2147483648"}, {"Hello", "Hello"}};
  for (const auto& [pCell, pExpected] : oCells) EXPECT_EQ(CSVParser::NormalizeCell(pCell), pExpected) << pCell;
}

TEST_F(TablesTest, StringTableRules) {
  auto& oTable = CStringTable::Inst();
  oTable.LoadStrings(
      "ID,String,Replace\n"
      "KEEP,first,0\n"
      "KEEP,second,0\n"
      "SWAP,first,0\n"
      "SWAP,second,1\n"
      "LINES,a\\nb,0\n"
      "NUM,007,0\n");
  EXPECT_EQ(oTable.GetString("KEEP"), "first");
  EXPECT_EQ(oTable.GetString("SWAP"), "second");
  EXPECT_EQ(oTable.GetString("LINES"), "a\nb");
  EXPECT_EQ(oTable.GetString("NUM"), "7");
  // A missing key comes back as its own text, so later checks take the key itself as the sign that
  // nothing is stored.
  EXPECT_EQ(oTable.GetString("MISSING_KEY"), "MISSING_KEY");

  // A localised table changes base texts only where it says replace.
  oTable.LoadStrings("ID,String,Replace\nKEEP,localised,0\nSWAP,localised,1\nNEW,added,0");
  EXPECT_EQ(oTable.GetString("KEEP"), "first");
  EXPECT_EQ(oTable.GetString("SWAP"), "localised");
  EXPECT_EQ(oTable.GetString("NEW"), "added");

  oTable.AddString("KEEP", "direct", false);
  EXPECT_EQ(oTable.GetString("KEEP"), "first");
  oTable.AddString("KEEP", "direct", true);
  EXPECT_EQ(oTable.GetString("KEEP"), "direct");
  oTable.RemoveString("KEEP");
  EXPECT_EQ(oTable.GetString("KEEP"), "KEEP");
  oTable.Reset();
  EXPECT_TRUE(oTable.StringList().empty());
}

TEST_F(TablesTest, BadRowsEndTheLoadAndKeepTheRowsBefore) {
  auto& oTable = CStringTable::Inst();
  eng::LogCapture oLog;
  oTable.LoadStrings("ID,String,Replace\nA,a,0\nB,b,yes\nC,c,0", "strings.csv");
  EXPECT_EQ(oTable.GetString("A"), "a");
  // The text of B is fine, but its Replace cell is not an integer, so the row is not stored. C is
  // valid and still missing, because the load stops at the first bad row.
  EXPECT_EQ(oTable.GetString("B"), "B");
  EXPECT_EQ(oTable.GetString("C"), "C");
  EXPECT_TRUE(oLog.Contains("strings.csv line 3: \"Replace\" is 'yes', expected an integer", eng::LogType::Error));

  oLog.Clear();
  oTable.LoadStrings("ID,String,Replace\nD,d", "short.csv");
  EXPECT_EQ(oTable.GetString("D"), "D");
  EXPECT_TRUE(oLog.Contains("short.csv line 2: \"Replace\" is missing", eng::LogType::Error));

  oLog.Clear();
  // An absent file is passed over silently, while an absent resource logs an error.
  oTable.LoadStringsFromFile(DataPath("absent.csv"));
  EXPECT_TRUE(oLog.Entries().empty());
  oTable.LoadStringsFromRes("Tables/Global/StringInfo/Absent");
  EXPECT_TRUE(oLog.Contains("missing text resource 'Tables/Global/StringInfo/Absent'", eng::LogType::Error));
}

TEST_F(TablesTest, ValueTableTypes) {
  auto& oTable = CValueTable::Inst();
  // ValueType picks the list: 0 bool, 1 int, 2 float, 3 string. Types 9 and -1 are skipped without
  // ending the load, as the WHOLE row after them shows.
  auto stLists = oTable.LoadValues(
      "ID,Value,Replace,ValueType\n"
      "FLAG,true,0,0\n"
      "FLAG2,FALSE,0,0\n"
      "COUNT,007,0,1\n"
      "RATE,0.50,0,2\n"
      "RATE,0.75,1,2\n"
      "NAME,hello,0,3\n"
      "IGNORED,x,0,9\n"
      "IGNORED2,x,0,-1\n"
      "WHOLE,3,0,2\n");
  // stLists is a local object, yet its list has the same address as the table's, so its members
  // are references and reads through it see the live table.
  EXPECT_EQ(&stLists.m_oIntList, &oTable.ValueLists().m_oIntList);
  EXPECT_TRUE(oTable.GetBool("FLAG"));
  EXPECT_FALSE(oTable.GetBool("FLAG2", true));
  EXPECT_EQ(oTable.GetInt("COUNT"), 7);
  EXPECT_EQ(oTable.GetFloat("RATE"), 0.75f);
  EXPECT_EQ(oTable.GetFloat("WHOLE"), 3.0f);
  EXPECT_EQ(oTable.GetString("NAME"), "hello");
  EXPECT_EQ(oTable.GetString("IGNORED", "default"), "default");
  EXPECT_EQ(oTable.GetInt("ABSENT", -4), -4);
  // Nine rows give six entries: RATE appears twice but is one key, and the two ignored rows add
  // nothing.
  EXPECT_EQ(stLists.m_oBoolList.size() + stLists.m_oIntList.size() + stLists.m_oFloatList.size() +
                stLists.m_oStringList.size(),
            6u);

  const std::pair<const char*, const char*> oBad[] = {
      {"BAD,maybe,0,0", "\"Value\" is 'maybe', expected True or False"},
      {"BAD,1.5,0,1", "\"Value\" is '1.5', expected a 32-bit integer"},
      {"BAD,fast,0,2", "\"Value\" is 'fast', expected a real number"},
      {"BAD,1,0,int", "\"ValueType\" is 'int', expected an integer"},
      {"BAD,1,no,1", "\"Replace\" is 'no', expected an integer"},
  };
  for (const auto& [pRow, pMessage] : oBad) {
    eng::LogCapture oLog;
    oTable.LoadValues(std::string("ID,Value,Replace,ValueType\nBEFORE,1,1,1\n") + pRow + "\nAFTER,1,0,1", "v.csv");
    EXPECT_TRUE(oLog.Contains(std::string("v.csv line 3: ") + pMessage, eng::LogType::Error)) << pRow;
    EXPECT_EQ(oTable.GetInt("BEFORE"), 1);
    EXPECT_EQ(oTable.GetInt("AFTER", -1), -1);
  }
  oTable.RemoveInt("COUNT");
  EXPECT_EQ(oTable.GetInt("COUNT"), 0);
  oTable.Reset();
  EXPECT_FALSE(oTable.GetBool("FLAG"));
}

TEST(LocalizePaths, SuffixReplacesEveryOccurrenceOfTheFileName) {
  EXPECT_EQ(CLocalizeFunc::GetLocalizePath("Tables/Global/StringInfo/G_StringTable_Common", "Korean"),
            "Tables/Global/StringInfo/G_StringTable_Common_Korean");
  // The folder has the same name as the file, so it gets the suffix too.
  EXPECT_EQ(CLocalizeFunc::GetLocalizePath("Images/Logo/Logo", "Thai"), "Images/Logo_Thai/Logo_Thai");
  EXPECT_EQ(CLocalizeFunc::GetLocalizePath("Images/Logo.png", "KR"), "Images/Logo_KR.png");
  EXPECT_EQ(CLocalizeFunc::GetLocalizePath("Base", "English", "KR"), "Base_English");
  EXPECT_EQ(CLocalizeFunc::GetLocalizePath("Base", "Unknown", "KR"), "Base_KR");
  EXPECT_EQ(CLocalizeFunc::GetLocalizePath("Base", "", "KR"), "Base_KR");

  EXPECT_EQ(CLocalizeFunc::GetLanguageName(0), "Afrikaans");
  EXPECT_EQ(CLocalizeFunc::GetLanguageName(10), "English");
  EXPECT_EQ(CLocalizeFunc::GetLanguageName(23), "Korean");
  EXPECT_EQ(CLocalizeFunc::GetLanguageName(36), "Thai");
  EXPECT_EQ(CLocalizeFunc::GetLanguageName(41), "ChineseTraditional");
  // Code 42 is the "Unknown" entry: an index outside the list gets its name and an unlisted name
  // gets its code, but it does not count as valid.
  EXPECT_EQ(CLocalizeFunc::GetLanguageName(42), "Unknown");
  EXPECT_EQ(CLocalizeFunc::GetLanguageName(-1), "Unknown");
  EXPECT_EQ(CLocalizeFunc::GetLanguageCode("SerboCroatian"), 31);
  EXPECT_EQ(CLocalizeFunc::GetLanguageCode("Klingon"), 42);
  EXPECT_FALSE(CLocalizeFunc::IsValidLanguageCode(42));
  EXPECT_TRUE(CLocalizeFunc::IsValidLanguageCode(0));
}

TEST_F(TablesTest, LocalisedStringsByLanguageThenCountryThenEnglish) {
  UseOwnAssets();
  WriteAsset("Tables/Global/StringInfo/G_StringTable_Common.csv", "ID,String,Replace\nHI,base,0\nONLY,base only,0");
  WriteAsset("Tables/Global/StringInfo/G_StringTable_Common_English.csv", "ID,String,Replace\nHI,english,1");
  WriteAsset("Tables/Global/StringInfo/G_StringTable_Common_KR.csv", "ID,String,Replace\nHI,kr,1");
  WriteAsset("Tables/Global/StringInfo/G_StringTable_Common_Korean.csv", "ID,String,Replace\nHI,korean,1");

  struct Case {
    int m_nLanguage;
    const char* m_pCountry;
    const char* m_pText;
  };
  // The country is tried only when the language is 42, "Unknown"; JP has no table, so it falls to
  // English. Code 36 is Thai, which has no table here either, and it goes straight to English
  // although a KR table exists.
  const Case oCases[] = {{42, "KR", "kr"}, {42, "JP", "english"}, {23, "US", "korean"},
                         {36, "KR", "english"}, {42, "", "english"}};
  for (const auto& stCase : oCases) {
    CStringTable::DestroyInst();
    CStringTable::Inst().LoadStringsFromRes(KCDefine::U_TABLE_P_G_COMMON_STRING);
    // Language and country must be set before SetupLocalizeStrings runs, since it chooses the
    // table from them.
    CCommonAppInfoStorage::Inst().AppInfo().SetLanguage(stCase.m_nLanguage);
    CCommonAppInfoStorage::Inst().SetCountryCode(stCase.m_pCountry);
    CLocalizeFunc::SetupLocalizeStrings();
    EXPECT_EQ(CStringTable::Inst().GetString("HI"), stCase.m_pText) << stCase.m_nLanguage << "/" << stCase.m_pCountry;
    EXPECT_EQ(CStringTable::Inst().GetString("ONLY"), "base only");
  }
}

TEST_F(TablesTest, ShippedTablesLoadCleanAndHoldEveryKeyTheProgramReads) {
  eng::LogCapture oLog;
  auto& oValues = CValueTable::Inst();
  oValues.LoadValuesFromRes(KCDefine::U_TABLE_P_G_COMMON_VALUE);
  // Looking in the typed list also checks ValueType: a key shipped with another type would sit in
  // a different list and fail.
  for (const char* pKey : {"DEF_DELAY_FULLSCREEN_ADS", "DEF_DELAY_RESUME_ADS", "OFFSET_V_ALERT_P_TITLE",
                           "OFFSET_V_ALERT_P_BTN", "OFFSET_H_ALERT_P_BTN", "OFFSET_V_ALERT_P_BG", "OFFSET_H_ALERT_P_BG",
                           "EXTRA_OFFSET_V_ALERT_P_TITLE", "EXTRA_OFFSET_V_ALERT_P_MSG", "EXTRA_OFFSET_V_ALERT_P_BTN"})
    EXPECT_TRUE(oValues.ValueLists().m_oFloatList.contains(pKey)) << pKey;
  for (const char* pKey : {"QUALITY_LEVEL", "DESKTOP_TARGET_FRAME_RATE", "MOBILE_TARGET_FRAME_RATE"})
    EXPECT_TRUE(oValues.ValueLists().m_oIntList.contains(pKey)) << pKey;
  EXPECT_TRUE(oValues.ValueLists().m_oBoolList.contains("MULTI_TOUCH_ENABLE"));

  const char* kStringKeys[] = {"START_SM_DOT_TEXT", "ALERT_P_TITLE", "ALERT_P_OK_BTN_TEXT",
                               "ALERT_P_CANCEL_BTN_TEXT", "UPDATE_P_MSG", "QUIT_P_MSG"};
  std::map<std::string, std::string> oQuitTexts;
  for (const char* pSuffix : {"", "_English", "_Korean", "_Thai"}) {
    // A fresh instance per table keeps a key loaded from one table from hiding its absence in the
    // next.
    CStringTable::DestroyInst();
    std::string oPath = KCDefine::U_TABLE_P_G_COMMON_STRING + pSuffix;
    auto& oStrings = CStringTable::Inst().LoadStringsFromRes(oPath);
    for (const char* pKey : kStringKeys) EXPECT_TRUE(oStrings.contains(pKey)) << oPath << " " << pKey;
    oQuitTexts[pSuffix] = CStringTable::Inst().GetString("QUIT_P_MSG");
  }
  EXPECT_EQ(oQuitTexts.size(), 4u);
  EXPECT_NE(oQuitTexts["_Korean"], oQuitTexts["_English"]);
  EXPECT_NE(oQuitTexts["_Thai"], oQuitTexts["_English"]);
  // The instance still holds the last table of the loop, the Thai one. Line breaks in the file end
  // a row, so this newline can only come from a \n escape in the cell.
  EXPECT_NE(CStringTable::Inst().GetString("UPDATE_P_MSG").find('\n'), std::string::npos);
  EXPECT_TRUE(oLog.Entries().empty()) << oLog.Entries().front().message;
}

}  // namespace
