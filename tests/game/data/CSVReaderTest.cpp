// The CSV reader: splitting (checked against PCRE2 running the reader's own
// patterns), cell kinds, typed reads, and the table lookups of DataManager.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <gtest/gtest.h>
#include <pcre2.h>

#include <random>
#include <string>
#include <vector>

#include "game/data/CSVReader.h"
#include "game/data/DataManager.h"
#include "game/data/DataTestSupport.h"
#include "platform/core/Log.h"

namespace {

// Splits like a regular-expression split: the pieces between successive matches.
std::vector<std::string> PcreSplit(const char* pattern, std::string_view subject) {
  int errorCode;
  PCRE2_SIZE errorOffset;
  pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0, &errorCode,
                                 &errorOffset, nullptr);
  EXPECT_NE(re, nullptr) << pattern;
  pcre2_match_data* match = pcre2_match_data_create_from_pattern(re, nullptr);
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    // Searching the whole subject from an offset, not a cut-off remainder, keeps the match offsets
    // relative to its start and lets a pattern look at the text before the offset.
    int rc = pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, 0, match, nullptr);
    if (rc < 0) break;
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(match);
    pieces.emplace_back(subject.substr(start, ov[0] - start));
    start = ov[1];  // neither pattern matches the empty text
  }
  // The rest after the last match is added even when empty, so text without a match gives one
  // piece and a trailing separator gives an empty last piece.
  pieces.emplace_back(subject.substr(start));
  pcre2_match_data_free(match);
  pcre2_code_free(re);
  return pieces;
}

std::vector<std::string> Strings(const std::vector<std::string_view>& views) { return {views.begin(), views.end()}; }

TEST(CSVReader, SplittingMatchesThePatternsOnAnyText) {
  // The fixed seed produces the same 4000 random texts on each run, so a failure can be repeated.
  std::mt19937 rng(20260304);
  // This is a plain character array with no terminating zero, so sizeof gives exactly the number
  // of usable characters.
  const char alphabet[] = {'a', ',', '"', '\r', '\n', '\\', ' ', '5'};
  std::vector<std::string> texts = {"", ",", "\"", "\r\n\r\n", "\n\r\n", "a,\"b,c\",d", "\"\"\"", ",\",\",\"",
                                    "x\r\ry\n\nz"};
  for (int i = 0; i < 4000; ++i) {
    std::string t;
    for (int n = static_cast<int>(rng() % 40); n > 0; --n) t += alphabet[rng() % sizeof(alphabet)];
    texts.push_back(t);
  }
  for (const auto& text : texts) {
    auto lines = CSVReader::Split_Lines(text);
    // Cells are compared on the lines the reader itself cut, so the line split has to match first.
    // ASSERT ends the test at the first difference instead of reporting it for thousands of texts.
    ASSERT_EQ(Strings(lines), PcreSplit(CSVReader::LINE_SPLIT_RE, text)) << testing::PrintToString(text);
    for (auto line : lines)
      ASSERT_EQ(Strings(CSVReader::Split_Cells(line)), PcreSplit(CSVReader::SPLIT_RE, line))
          << testing::PrintToString(std::string(line));
  }
}

TEST(CSVReader, CellKindsFollowTheirText) {
  struct Case {
    const char* raw;  // the cell as it stands in the file
    Csv_Cell expected;
  };
  // Surrounding blanks do not stop a cell from being a number, but a decimal point or exponent
  // makes it real even when the value is whole. In the cell "\"7"\" the outer quotes go first,
  // leaving \"7"\, and removing the backslashes leaves "7" with its quotes, which is text. The
  // smallest integer is written as a subtraction because 2147483648 does not fit an int literal.
  const Case cases[] = {
      {"5", Csv_Cell(5)},
      {"5.0", Csv_Cell(5.0f)},
      {" 5 ", Csv_Cell(5)},
      {"\t-12\r", Csv_Cell(-12)},
      {"+7", Csv_Cell(7)},
      {"\"abc\"", Csv_Cell(std::string("abc"))},
      {"a\\b", Csv_Cell(std::string("ab"))},
      {"\"\\\"7\"\\\"", Csv_Cell(std::string("\"7\""))},  // quotes go before backslashes
      {"", Csv_Cell(std::string())},
      {"\"\"", Csv_Cell(std::string())},
      {"0.5", Csv_Cell(0.5f)},
      {" -1.5e2 ", Csv_Cell(-150.0f)},
      {".5", Csv_Cell(0.5f)},
      {"5.", Csv_Cell(5.0f)},
      {"2147483647", Csv_Cell(2147483647)},
      {"-2147483648", Csv_Cell(-2147483647 - 1)},
      {"2147483648", Csv_Cell(2147483648.0f)},  // past 32 bits: a real number
      {"1e39", Csv_Cell(std::string("1e39"))},  // past float range: text
      {"inf", Csv_Cell(std::string("inf"))},
      {"nan", Csv_Cell(std::string("nan"))},
      {"0x10", Csv_Cell(std::string("0x10"))},
      {"1e", Csv_Cell(std::string("1e"))},
      {"1 2", Csv_Cell(std::string("1 2"))},
      {"- 5", Csv_Cell(std::string("- 5"))},
      {"1,5", Csv_Cell(std::string("1,5"))},
      {"say \"\"hi\"\"", Csv_Cell(std::string("say \"\"hi"))},  // inner quotes stay
  };
  // Cleaning runs before the kind is chosen, so a number in quotes still becomes a number.
  for (const Case& c : cases)
    EXPECT_EQ(Csv_Cell::From_Text(CSVReader::Clean_Cell(c.raw)), c.expected) << c.raw;
}

TEST(CSVReader, TableRowsAndLineRules) {
  struct Case {
    const char* name;
    const char* text;
    // Each row is a list of name and cell pairs in column order, so the comparison also checks the
    // order and that absent cells have no entry.
    std::vector<std::vector<std::pair<std::string, Csv_Cell>>> rows;
  };
  using Cells = std::vector<std::pair<std::string, Csv_Cell>>;
  // The first-cell rule looks at the raw text: ,a is skipped, but a line starting with "" is kept
  // with an empty num. Lines are cut before quotes are considered, so the quoted break case gives
  // the lines "1 and 2",3. The first has one cell, which cleans to 1, and the second gives 2 and
  // 3. Column names are not cleaned as cells are, apart from the byte order mark.
  const Case cases[] = {
      {"empty", "", {}},
      {"header only", "num,name", {}},
      {"header and break", "num,name\n", {}},
      {"lf", "num,name\n1,a\n2,b", {Cells{{"num", Csv_Cell(1)}, {"name", Csv_Cell(std::string("a"))}},
                                     Cells{{"num", Csv_Cell(2)}, {"name", Csv_Cell(std::string("b"))}}}},
      {"crlf and trailing break", "num,name\r\n1,a\r\n2,b\r\n",
       {Cells{{"num", Csv_Cell(1)}, {"name", Csv_Cell(std::string("a"))}},
        Cells{{"num", Csv_Cell(2)}, {"name", Csv_Cell(std::string("b"))}}}},
      {"quoted comma", "num,name\n1,\"x,y\"", {Cells{{"num", Csv_Cell(1)}, {"name", Csv_Cell(std::string("x,y"))}}}},
      {"empty first cell skipped", "num,name\n,a\n\"\",b", {Cells{{"num", Csv_Cell(std::string())},
                                                                    {"name", Csv_Cell(std::string("b"))}}}},
      {"blank lines skipped", "num\n\n\n3\n\n", {Cells{{"num", Csv_Cell(3)}}}},
      {"extra cells ignored, missing cells absent", "a,b\n1,2,3\n4", {Cells{{"a", Csv_Cell(1)}, {"b", Csv_Cell(2)}},
                                                                       Cells{{"a", Csv_Cell(4)}}}},
      {"repeated column name replaces", "a,a\n1,2", {Cells{{"a", Csv_Cell(2)}}}},
      {"header kept as it stands", "\"num\", x\n1,2", {Cells{{"\"num\"", Csv_Cell(1)}, {" x", Csv_Cell(2)}}}},
      {"line break inside quotes ends the line", "a,b\n\"1\n2\",3",
       {Cells{{"a", Csv_Cell(1)}}, Cells{{"a", Csv_Cell(2)}, {"b", Csv_Cell(3)}}}},
      {"byte order mark", "\xEF\xBB\xBFnum\n1", {Cells{{"num", Csv_Cell(1)}}}},
  };
  for (const Case& c : cases) {
    Csv_Table table = CSVReader::Parse(c.text, "t");
    // ASSERT keeps the loop below from indexing past the expected rows when the counts differ.
    ASSERT_EQ(table.size(), c.rows.size()) << c.name;
    for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].Cells(), c.rows[i]) << c.name << " row " << i;
  }
}

TEST(CSVReader, ReadingACellAsAnotherKindFailsNamingTheCell) {
  Csv_Table table = CSVReader::Parse("num,reload,name\n1,2,abc\n2,0.5,\"7\"", "gun");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].Integer("reload"), 2);
  EXPECT_FLOAT_EQ(table[1].Real("reload"), 0.5f);
  // Display accepts a cell of any of the kinds used here. This one was quoted in the file but
  // became the integer 7, which is why Text fails on it further down.
  EXPECT_EQ(table[1].Display("name"), "7");
  EXPECT_EQ(table[1].Display("reload"), "0.5");
  try {
    table[1].Integer("reload");
    // FAIL is reached only if the read above did not throw.
    FAIL() << "a real cell read as an integer";
  } catch (const Csv_Error& e) {
    EXPECT_STREQ(e.what(), "gun line 3 column 'reload': expected an integer, found the real number '0.5'");
  }
  // An integer cell is not widened to a real number, so a column with mixed spellings such as 2
  // and 0.5 has to be read according to each cell's kind.
  EXPECT_THROW(table[0].Real("reload"), Csv_Error);
  EXPECT_THROW(table[0].Integer("name"), Csv_Error);
  EXPECT_THROW(table[1].Text("name"), Csv_Error);
  try {
    table[0].Get("piece");
    FAIL() << "a missing column";
  } catch (const Csv_Error& e) {
    EXPECT_STREQ(e.what(), "gun line 2: no column 'piece'");
  }
}

class CsvResourceTest : public data_test::DataFolderTest {};

TEST_F(CsvResourceTest, ReadsTheResourceUnderCsvAndReportsAMissingOne) {
  WriteAsset("Csv/gun.csv", "num,type\n0,1\n");
  Csv_Table gun = CSVReader::Read("gun");
  ASSERT_EQ(gun.size(), 1u);
  EXPECT_EQ(gun[0].Integer("type"), 1);
  eng::LogCapture log;
  // A missing resource gives an empty table and a logged error, not an exception, so callers that
  // need rows must check for them.
  EXPECT_TRUE(CSVReader::Read("nothing").empty());
  EXPECT_TRUE(log.Contains("Csv/nothing", eng::LogType::Error));
}

TEST(DataManagerLookups, RankTextColourAndIconKey) {
  EXPECT_EQ(DataManager::Get_Rank_Txt(0), "B");
  EXPECT_EQ(DataManager::Get_Rank_Txt(1), "A");
  EXPECT_EQ(DataManager::Get_Rank_Txt(2), "S");
  EXPECT_EQ(DataManager::Get_Rank_Txt(3), "SS");
  // Rank 4 falls back to the text of rank 0, while rank 3 below shares the colour of rank 2.
  EXPECT_EQ(DataManager::Get_Rank_Txt(4), "B");
  EXPECT_EQ(DataManager::Get_Rank_Color(0), eng::Color(6 / 255.0f, 253 / 255.0f, 227 / 255.0f, 1));
  EXPECT_EQ(DataManager::Get_Rank_Color(1), eng::Color(1, 27 / 255.0f, 113 / 255.0f, 1));
  EXPECT_EQ(DataManager::Get_Rank_Color(3), DataManager::Get_Rank_Color(2));
  EXPECT_EQ(DataManager::Get_Rank_Color(2), eng::Color(251 / 255.0f, 232 / 255.0f, 5 / 255.0f, 1));
  // The number is padded to two digits and longer ones are kept whole. A minus sign stands outside
  // the padding, so -3 becomes -03.
  EXPECT_EQ(DataManager::Get_Gun_Sprit_Key(EGun::SHOTGUN, 3), "UI_Icon_Gun_Shotgun_03");
  EXPECT_EQ(DataManager::Get_Gun_Sprit_Key(EGun::SNIPER, 0), "UI_Icon_Gun_Sniper_00");
  EXPECT_EQ(DataManager::Get_Gun_Sprit_Key(EGun::SNIPER, 123), "UI_Icon_Gun_Sniper_123");
  EXPECT_EQ(DataManager::Get_Gun_Sprit_Key(EGun::SNIPER, -3), "UI_Icon_Gun_Sniper_-03");
  EXPECT_EQ(DataManager::Get_Gun_Sprit_Key(static_cast<EGun>(2), 1), "");
}

TEST(DataManagerLookups, RowsAndSpinCells) {
  // gun_data is shared by the whole program, so the test resets it before use and again at the end
  // to leave nothing for other tests.
  DataManager::Reset();
  DataManager::gun_data = CSVReader::Parse("num,type,tier\n0,0,0\n0,1,2\n1,1,3", "gun");
  ASSERT_NE(DataManager::Find_Gun_Row(EGun::SHOTGUN, 0), nullptr);
  // Both num and type must match: two rows have num 0, and type 1 selects the one with tier 2.
  // Find_Num_Row below goes by num alone.
  EXPECT_EQ(DataManager::Find_Gun_Row(EGun::SHOTGUN, 0)->Integer("tier"), 2);
  EXPECT_EQ(DataManager::Find_Gun_Row(EGun::SNIPER, 1), nullptr);
  EXPECT_EQ(DataManager::Find_Num_Row(DataManager::gun_data, 1)->Integer("tier"), 3);

  // The type column is numbered differently from the gun table: here 1 is a sniper, 2 a shotgun
  // and 3 coins, whereas type 1 in the gun table matched the shotgun.
  Csv_Table spin = CSVReader::Parse("num,type,gun_num,val\n0,3,0,50\n1,2,4,3\n0,1,2,5\n1,3,0,2\n1,3,0,4", "start_roul");
  // The last argument is the number of cells. Rows with num 0 fill them in file order, and the two
  // left over stay default.
  auto even = DataManager::Get_Spin_Cells(spin, 0, 4);
  ASSERT_EQ(even.size(), 4u);
  // The extra parentheses keep the preprocessor from taking the commas inside the braces as macro
  // argument separators.
  EXPECT_EQ(even[0], (Gift_Info{Gift_Type::COIN, 0, 50}));
  EXPECT_EQ(even[1], (Gift_Info{Gift_Type::SNIPER, 2, 5}));
  EXPECT_EQ(even[2], Gift_Info{});
  EXPECT_EQ(even[3], Gift_Info{});
  EXPECT_EQ(DataManager::Get_Spin_Cells(spin, 1, 3)[0], (Gift_Info{Gift_Type::SHOTGUN, 4, 3}));
  // Three rows have num 1, so two cells cannot hold them and the call throws rather than dropping
  // a row.
  EXPECT_THROW(DataManager::Get_Spin_Cells(spin, 1, 2), Csv_Error);
  DataManager::Reset();
}

}  // namespace
