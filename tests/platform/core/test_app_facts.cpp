/*
 * Checks that a locale's language is found with letter case, encoding and modifier ignored.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/AppFacts.h"

namespace {

TEST(AppFacts, TheLanguageOfALocaleIsNamedByItsLanguageCode) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // The region decides only for Chinese: zh_TW is Traditional, while zh_CN and plain zh are
  // Simplified. An empty locale counts as English, an unlisted code as "Unknown".
  for (const Case& c : {Case{"ko_KR.UTF-8", "Korean"}, Case{"th_TH", "Thai"}, Case{"en_GB.UTF-8@euro", "English"},
                        Case{"C.UTF-8", "English"}, Case{"POSIX", "English"}, Case{"", "English"},
                        Case{"zh_TW.UTF-8", "ChineseTraditional"}, Case{"zh_CN", "ChineseSimplified"},
                        Case{"zh", "ChineseSimplified"}, Case{"PT_br", "Portuguese"}, Case{"nb_NO", "Norwegian"},
                        Case{"xx_YY", "Unknown"}, Case{"de@euro", "German"}}) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(eng::LanguageOfLocale(c.locale), c.language);
  }
}

}  // namespace
