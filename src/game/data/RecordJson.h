#pragma once
// The JSON form of the stored records: the player record and the progress
// record inside the save files, and the stage list. Written compact, keys are
// the field names in field order, enumerations and integers as JSON integers,
// real numbers always with a decimal point or exponent. Any thread.
//
// Reading follows RFC 8259 and ignores key order. Keys that the record lacks are
// skipped; a missing key leaves the field at its default. A value of the wrong
// kind (a text where a number belongs, a number outside 32 bits, a list element
// that is not an object) leaves that field at its default, or drops that list
// element, and is reported as an issue such as
// "clear_Datas[3].m_star: expected an integer, found a string". Text in the
// compact form written here takes a fast path with the same results.
#include <string>
#include <string_view>
#include <vector>

#include "game/data/GameRecords.h"

namespace game_data {

void AppendJson(std::string& out, const Player_Data& record);
void AppendJson(std::string& out, const Game_Data& record);
void AppendJson(std::string& out, const Stage_Datas& record);

template <class Record>
std::string ToJson(const Record& record) {
  std::string out;
  AppendJson(out, record);
  return out;
}

// Replaces `out` with the record read from `text` and returns true; or returns
// false with `error` saying what is wrong (not UTF-8, not JSON, not an object)
// and leaves `out` unchanged. Issues are appended to `issues` when given.
// `utf8Checked` skips the UTF-8 check for text that already passed it
// (DecodeSaveFile's output).
bool FromJson(std::string_view text, Player_Data& out, std::string& error, std::vector<std::string>* issues = nullptr,
              bool utf8Checked = false);
bool FromJson(std::string_view text, Game_Data& out, std::string& error, std::vector<std::string>* issues = nullptr,
              bool utf8Checked = false);
bool FromJson(std::string_view text, Stage_Datas& out, std::string& error, std::vector<std::string>* issues = nullptr,
              bool utf8Checked = false);

namespace detail {
// FromJson without its fast path for text in the compact form written above:
// the general reader alone, for tests that hold the two to the same results.
bool FromJsonGeneral(std::string_view text, Player_Data& out, std::string& error, std::vector<std::string>* issues);
bool FromJsonGeneral(std::string_view text, Game_Data& out, std::string& error, std::vector<std::string>* issues);
bool FromJsonGeneral(std::string_view text, Stage_Datas& out, std::string& error, std::vector<std::string>* issues);
}  // namespace detail

}  // namespace game_data
