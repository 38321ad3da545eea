/*
 * Turns a language code or country code into the path of a localised resource and chooses the
 * string table to load. A code becomes a name through a fixed array, and the name, or else the
 * country code, becomes a file-name suffix. SetupLocalizeStrings runs this chain on the values in
 * CCommonAppInfoStorage, so they must be set before it is called.
 */
#include "framework/storage/CLocalizeFunc.h"

#include <array>

#include "framework/shell/KCDefine.h"
#include "framework/storage/CCommonAppInfoStorage.h"
#include "framework/storage/CStringTable.h"
#include "platform/core/Resources.h"

namespace {

// The index is the language code, so moving or inserting a name changes what stored codes mean.
// "Unknown" must stay last, at index NUM_LANGUAGES.
constexpr std::array<const char*, 43> LANGUAGE_NAMES{
    "Afrikaans", "Arabic",     "Basque",    "Belarusian", "Bulgarian",     "Catalan",       "Chinese",
    "Czech",     "Danish",     "Dutch",     "English",    "Estonian",      "Faroese",       "Finnish",
    "French",    "German",     "Greek",     "Hebrew",     "Hungarian",     "Icelandic",     "Indonesian",
    "Italian",   "Japanese",   "Korean",    "Latvian",    "Lithuanian",    "Norwegian",     "Polish",
    "Portuguese", "Romanian",  "Russian",   "SerboCroatian", "Slovak",     "Slovenian",     "Spanish",
    "Swedish",   "Thai",       "Turkish",   "Ukrainian",  "Vietnamese",    "ChineseSimplified",
    "ChineseTraditional", "Unknown"};

// Drops the folder, then the last extension: "A/icon.png" gives "icon". A name that starts with
// its only dot stays whole, and a path ending in '/' gives an empty name.
std::string FileNameWithoutExtension(const std::string& a_oPath) {
  std::size_t nSlash = a_oPath.find_last_of('/');
  std::string oName = nSlash == std::string::npos ? a_oPath : a_oPath.substr(nSlash + 1);
  std::size_t nDot = oName.rfind('.');
  return (nDot == std::string::npos || nDot == 0) ? oName : oName.substr(0, nDot);
}

}  // namespace

std::string CLocalizeFunc::GetLanguageName(int a_nLanguage) {
  if (a_nLanguage < 0 || a_nLanguage >= static_cast<int>(LANGUAGE_NAMES.size())) return "Unknown";
  return LANGUAGE_NAMES[static_cast<std::size_t>(a_nLanguage)];
}

int CLocalizeFunc::GetLanguageCode(std::string_view a_oLanguageName) {
  // The loop stops before index 42, so "Unknown" and unlisted names both give NUM_LANGUAGES.
  for (std::size_t i = 0; i < NUM_LANGUAGES; ++i)
    if (a_oLanguageName == LANGUAGE_NAMES[i]) return static_cast<int>(i);
  return NUM_LANGUAGES;
}

bool CLocalizeFunc::IsValidLanguageName(std::string_view a_oLanguageName) {
  return !a_oLanguageName.empty() && a_oLanguageName != "Unknown";
}

std::string CLocalizeFunc::GetLocalizePath(const std::string& a_oBasePath, const std::string& a_oSuffix) {
  std::string oFileName = FileNameWithoutExtension(a_oBasePath);
  // An empty name would match at nStart without moving it on, and the loop below would never end.
  if (oFileName.empty()) return a_oBasePath;
  std::string oReplacement = oFileName + "_" + a_oSuffix;
  std::string oPath;
  std::size_t nStart = 0;
  // The search covers folders too: "icon/icon.png" for "Korean" becomes
  // "icon_Korean/icon_Korean.png". nStart steps past each match in the base path, so inserted text
  // is not searched again.
  for (std::size_t nPos; (nPos = a_oBasePath.find(oFileName, nStart)) != std::string::npos;
       nStart = nPos + oFileName.size())
    oPath += a_oBasePath.substr(nStart, nPos - nStart) + oReplacement;
  return oPath + a_oBasePath.substr(nStart);
}

std::string CLocalizeFunc::GetLocalizePath(const std::string& a_oBasePath, const std::string& a_oLanguageName,
                                           const std::string& a_oCountryCode) {
  return GetLocalizePath(a_oBasePath, IsValidLanguageName(a_oLanguageName) ? a_oLanguageName : a_oCountryCode);
}

bool CLocalizeFunc::IsExistsTextRes(const std::string& a_oResPath) {
  return eng::TryLoadTextAsset(a_oResPath).has_value();
}

std::string CLocalizeFunc::GetLocalizeStringsPath(const std::string& a_oLanguageName,
                                                  const std::string& a_oCountryCode) {
  std::string oPath = GetLocalizePath(KCDefine::U_TABLE_P_G_COMMON_STRING, a_oLanguageName, a_oCountryCode);
  return IsExistsTextRes(oPath) ? oPath : KCDefine::U_TABLE_P_G_ENGLISH_COMMON_STRING;
}

void CLocalizeFunc::SetupLocalizeStrings() {
  auto& oStorage = CCommonAppInfoStorage::Inst();
  std::string oPath =
      GetLocalizeStringsPath(GetLanguageName(oStorage.AppInfo().Language()), oStorage.CountryCode());
  CStringTable::Inst().LoadStringsFromRes(oPath);
}
