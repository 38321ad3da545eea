/*
 * Converts between instants and local calendar texts, and finds local midnights. Instants become
 * calendar fields through ToLocalTm, and fields become instants through FromLocalTm, so parsing
 * and both midnight functions share one treatment of zone changes. The work uses local variables
 * and localtime_r, which fills the caller's buffer instead of a shared one.
 */
#include "framework/storage/CDateTime.h"

#include <algorithm>
#include <ctime>

namespace {

using namespace std::chrono;

std::tm ToLocalTm(eng::SystemTime a_oTime) {
  // Rounds down before the conversion, so the result does not depend on how to_time_t treats
  // fractions.
  std::time_t nTime = system_clock::to_time_t(time_point_cast<seconds>(CDateTime::TruncateToSeconds(a_oTime)));
  std::tm stTm{};
  localtime_r(&nTime, &stTm);
  return stTm;
}

// Seconds east of UTC in force at that instant, daylight saving included: 32400 for UTC+9, -18000
// for UTC-5.
long ZoneOffsetAt(std::time_t a_nTime) {
  std::tm stLocal{};
  localtime_r(&a_nTime, &stLocal);
  return stLocal.tm_gmtoff;
}

// The instant of a local calendar time. Cheaper than mktime, which re-reads the
// zone settings on every call: read the fields as UTC, then take off the zone's
// offset, checked against the offset at the result. A time that occurs twice
// gets one of its instants; one skipped by a forward jump lands after the jump.
eng::SystemTime FromLocalTm(std::tm a_stTm) {
  std::time_t nAsUtc = timegm(&a_stTm);
  std::time_t nFirst = nAsUtc - ZoneOffsetAt(nAsUtc);
  std::time_t nSecond = nAsUtc - ZoneOffsetAt(nFirst);
  std::time_t nTime = nFirst;
  // The two guesses differ only near an offset change. With a jump from UTC-5 to UTC-4 at 02:00,
  // local 03:30 first gives 08:30 UTC, then 07:30, which checks out. The skipped 02:30 gives
  // 07:30, then 06:30, which does not; the later one wins and reads as 03:30 local.
  if (nSecond != nFirst) nTime = (nAsUtc - ZoneOffsetAt(nSecond) == nSecond) ? nSecond : std::max(nFirst, nSecond);
  return system_clock::from_time_t(nTime);
}

// Does no bounds check; the caller must make sure that a_nPos + a_nCount lies within the text.
bool ReadDigits(std::string_view a_oText, std::size_t a_nPos, std::size_t a_nCount, int& a_nValue) {
  a_nValue = 0;
  for (std::size_t i = a_nPos; i < a_nPos + a_nCount; ++i) {
    if (a_oText[i] < '0' || a_oText[i] > '9') return false;
    a_nValue = a_nValue * 10 + (a_oText[i] - '0');
  }
  return true;
}

}  // namespace

// Floor goes towards the past even before 1970: -0.5 s becomes -1 s, where a plain cast would give
// 0.
eng::SystemTime CDateTime::TruncateToSeconds(eng::SystemTime a_oTime) { return floor<seconds>(a_oTime); }

std::string CDateTime::Format(eng::SystemTime a_oTime, const char* a_pStrftimePattern) {
  std::tm stTm = ToLocalTm(a_oTime);
  char szBuffer[128];
  // strftime returns 0 when the text and its terminator don't fit in the buffer, which makes the
  // result empty.
  std::size_t nLength = std::strftime(szBuffer, sizeof(szBuffer), a_pStrftimePattern, &stTm);
  return std::string(szBuffer, nLength);
}

std::string CDateTime::ToDateTimeString(eng::SystemTime a_oTime) { return Format(a_oTime, "%Y%m%d %H:%M:%S"); }

std::string CDateTime::ToDefaultString(eng::SystemTime a_oTime) { return Format(a_oTime, "%m/%d/%Y %H:%M:%S"); }

std::optional<eng::SystemTime> CDateTime::ParseDateTimeString(std::string_view a_oText) {
  // The exact length is checked first, which makes the fixed positions read here and below valid.
  if (a_oText.size() != 17 || a_oText[8] != ' ' || a_oText[11] != ':' || a_oText[14] != ':') return std::nullopt;
  int nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMinute = 0, nSecond = 0;
  if (!ReadDigits(a_oText, 0, 4, nYear) || !ReadDigits(a_oText, 4, 2, nMonth) || !ReadDigits(a_oText, 6, 2, nDay) ||
      !ReadDigits(a_oText, 9, 2, nHour) || !ReadDigits(a_oText, 12, 2, nMinute) ||
      !ReadDigits(a_oText, 15, 2, nSecond))
    return std::nullopt;
  if (nYear < 1 || nMonth < 1 || nMonth > 12 || nHour > 23 || nMinute > 59 || nSecond > 59) return std::nullopt;
  // Refuses days the month lacks: "20230229 10:00:00" fails, while 20240229 passes. Without this,
  // timegm would roll the date over to 1 March.
  auto oDate = year_month_day{year{nYear}, month{static_cast<unsigned>(nMonth)}, day{static_cast<unsigned>(nDay)}};
  if (nDay < 1 || !oDate.ok()) return std::nullopt;
  std::tm stTm{};
  // tm counts years from 1900 and months from 0.
  stTm.tm_year = nYear - 1900;
  stTm.tm_mon = nMonth - 1;
  stTm.tm_mday = nDay;
  stTm.tm_hour = nHour;
  stTm.tm_min = nMinute;
  stTm.tm_sec = nSecond;
  return FromLocalTm(stTm);
}

eng::SystemTime CDateTime::StartOfDay(eng::SystemTime a_oTime) {
  std::tm stTm = ToLocalTm(a_oTime);
  stTm.tm_hour = 0;
  stTm.tm_min = 0;
  stTm.tm_sec = 0;
  return FromLocalTm(stTm);
}

eng::SystemTime CDateTime::StartOfYesterday(eng::SystemTime a_oTime) {
  std::tm stTm = ToLocalTm(a_oTime);
  // Steps back by a calendar day, not by 24 hours, which could miss midnight when the clocks
  // change. Month and year ends work out too: 1 March 2024 gives 29 February.
  auto oYesterday = sys_days{year_month_day{year{stTm.tm_year + 1900}, month{static_cast<unsigned>(stTm.tm_mon + 1)},
                                            day{static_cast<unsigned>(stTm.tm_mday)}}} -
                    days{1};
  year_month_day oDate{oYesterday};
  // Zeroed, so the hour, minute and second already stand for midnight.
  std::tm stStart{};
  stStart.tm_year = static_cast<int>(oDate.year()) - 1900;
  stStart.tm_mon = static_cast<int>(static_cast<unsigned>(oDate.month())) - 1;
  stStart.tm_mday = static_cast<int>(static_cast<unsigned>(oDate.day()));
  return FromLocalTm(stStart);
}
