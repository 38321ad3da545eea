#pragma once
// Localised resource paths and the start-up load of the device's strings.
//
// The localised path of a base path for a suffix (a language name or a country
// code) replaces every occurrence of the base path's file name with
// "<file name>_<suffix>": "Tables/Global/StringInfo/G_StringTable_Common" for
// "Korean" is ".../G_StringTable_Common_Korean". Language codes are those of
// CCommonAppInfo's Language: 0 "Afrikaans" ... 41 "ChineseTraditional", 42
// "Unknown". Main thread only.
#include <string>
#include <string_view>

class CLocalizeFunc {
 public:
  static constexpr int NUM_LANGUAGES = 42;  // codes 0..41 name languages

  // The name of a language code; "Unknown" for 42 and any code outside 0..42.
  static std::string GetLanguageName(int a_nLanguage);
  // The code of a language name, or 42 when the name is not one.
  static int GetLanguageCode(std::string_view a_oLanguageName);
  static bool IsValidLanguageCode(int a_nLanguage) { return a_nLanguage >= 0 && a_nLanguage < NUM_LANGUAGES; }
  // Not empty and not "Unknown".
  static bool IsValidLanguageName(std::string_view a_oLanguageName);

  static std::string GetLocalizePath(const std::string& a_oBasePath, const std::string& a_oSuffix);
  // The localised path of a_oBasePath for the language when its name is valid,
  // else for the country code.
  static std::string GetLocalizePath(const std::string& a_oBasePath, const std::string& a_oLanguageName,
                                     const std::string& a_oCountryCode);
  // A text resource exists at the path.
  static bool IsExistsTextRes(const std::string& a_oResPath);

  // The string table path for a language and country: the localised common
  // table when such a resource exists, else the English table.
  static std::string GetLocalizeStringsPath(const std::string& a_oLanguageName, const std::string& a_oCountryCode);
  // Loads the strings of the stored Language (CCommonAppInfo) or, failing that,
  // of the CountryCode (CCommonAppInfoStorage) into the string table.
  static void SetupLocalizeStrings();
};
