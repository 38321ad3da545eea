#pragma once
// Local date-time texts of the stored records and files.
//
// The record pattern is "yyyyMMdd HH:mm:ss" (four-digit year, two-digit month
// and day, one blank, 24-hour hour, minute, second; ASCII digits whatever the
// locale). Parsing is strict: a text that does not match the pattern or names
// a day that does not exist gives nullopt, and callers count it as empty.
// Times are eng::SystemTime; formatting drops sub-second parts. Thread-safe.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/WallClock.h"

class CDateTime {
 public:
  // "yyyyMMdd HH:mm:ss" in local time.
  static std::string ToDateTimeString(eng::SystemTime a_oTime);
  static std::optional<eng::SystemTime> ParseDateTimeString(std::string_view a_oText);

  // Local time formatted with a strftime pattern ("%Y_%m_%d %H_%M_%S" ...).
  static std::string Format(eng::SystemTime a_oTime, const char* a_pStrftimePattern);
  // The invariant default text form of a local time: "MM/dd/yyyy HH:mm:ss".
  static std::string ToDefaultString(eng::SystemTime a_oTime);

  // Local midnight of the day of a_oTime, and that minus one calendar day.
  static eng::SystemTime StartOfDay(eng::SystemTime a_oTime);
  static eng::SystemTime StartOfYesterday(eng::SystemTime a_oTime);

  // The time truncated to whole seconds (what a stored text keeps).
  static eng::SystemTime TruncateToSeconds(eng::SystemTime a_oTime);
};
