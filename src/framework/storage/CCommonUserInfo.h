#pragma once
// The framework's user record: coins and the user group.
#include <string>

#include "framework/storage/CInfoRecordBase.h"

enum class EUserType : int { NONE = -1, USER_A = 0, USER_B = 1, MAX_VALUE = 2 };

class CCommonUserInfo : public CCommonBaseInfo {
 public:
  static inline const std::string KEY_NUM_COINS = "NumCoins";
  static inline const std::string KEY_USER_TYPE = "UserType";

  CCommonUserInfo() : CCommonBaseInfo(G_VERSION_INFO_RECORD) {}

  int NumCoins() const { return GetInt(KEY_NUM_COINS, 0); }
  void SetNumCoins(int a_nNumCoins) { SetInt(KEY_NUM_COINS, a_nNumCoins); }
  // Stored as its int code; a code outside the enum reads back as that code.
  EUserType UserType() const { return static_cast<EUserType>(GetInt(KEY_USER_TYPE, -1)); }
  void SetUserType(EUserType a_eUserType) { SetInt(KEY_USER_TYPE, static_cast<int>(a_eUserType)); }
};
