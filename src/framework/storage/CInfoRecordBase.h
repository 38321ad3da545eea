#pragma once
// The versioned info records: a version and four typed maps from text keys to
// values. Two families share this layout: the framework's records on
// CCommonBaseInfo and the game's on CBaseInfo. Concrete records add named
// properties that read a fixed key with a default and write it back (a first
// write fixes the key's place in its map). The byte format is in
// CMsgPackSerializer.h.
//
// Records are plain values owned by their storages; copy and move freely.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "framework/storage/COrderedMap.h"
#include "platform/core/WallClock.h"

using CBoolMap = COrderedMap<std::string, bool>;
using CIntMap = COrderedMap<std::string, std::int32_t>;
using CFloatMap = COrderedMap<std::string, float>;
using CStringMap = COrderedMap<std::string, std::string>;

// A record's version. Both fields may be absent (nil in a file); a record made
// by the program carries its version text and an empty extra map.
struct STVersion {
  std::optional<std::string> m_oVersion;
  std::optional<CStringMap> m_oExtraInfoList;

  STVersion() = default;
  explicit STVersion(std::string a_oVersion) : m_oVersion(std::move(a_oVersion)), m_oExtraInfoList(CStringMap{}) {}
  bool operator==(const STVersion&) const = default;
};

class CInfoRecordBase {
 public:
  virtual ~CInfoRecordBase() = default;
  CInfoRecordBase(const CInfoRecordBase&) = default;
  CInfoRecordBase(CInfoRecordBase&&) = default;
  CInfoRecordBase& operator=(const CInfoRecordBase&) = default;
  CInfoRecordBase& operator=(CInfoRecordBase&&) = default;

  // Called just before the record is written. The base does nothing.
  virtual void OnBeforeSerialize() {}
  // Called just after the record is read. A map absent from the file is already
  // empty when this runs (the decoder never leaves a map unset), so the base
  // has nothing left to do.
  virtual void OnAfterDeserialize() {}

  STVersion m_stVersion;
  CBoolMap m_oBoolList;
  CIntMap m_oIntList;
  CFloatMap m_oFloatList;
  CStringMap m_oStringList;

 protected:
  explicit CInfoRecordBase(const std::string& a_oVersion) : m_stVersion(a_oVersion) {}

  bool GetBool(const std::string& a_oKey, bool a_bDefault) const { return m_oBoolList.Get(a_oKey, a_bDefault); }
  std::int32_t GetInt(const std::string& a_oKey, std::int32_t a_nDefault) const {
    return m_oIntList.Get(a_oKey, a_nDefault);
  }
  float GetFloat(const std::string& a_oKey, float a_fDefault) const { return m_oFloatList.Get(a_oKey, a_fDefault); }
  std::string GetString(const std::string& a_oKey, const std::string& a_oDefault) const {
    return m_oStringList.Get(a_oKey, a_oDefault);
  }
  void SetBool(const std::string& a_oKey, bool a_bValue) { m_oBoolList.Set(a_oKey, a_bValue); }
  void SetInt(const std::string& a_oKey, std::int32_t a_nValue) { m_oIntList.Set(a_oKey, a_nValue); }
  void SetFloat(const std::string& a_oKey, float a_fValue) { m_oFloatList.Set(a_oKey, a_fValue); }
  void SetString(const std::string& a_oKey, const std::string& a_oValue) { m_oStringList.Set(a_oKey, a_oValue); }

  // The date-time in a text key, or nullopt when the key is absent, empty or not
  // a "yyyyMMdd HH:mm:ss" text (the last with a warning naming a_oRecordName).
  std::optional<eng::SystemTime> ReadTimeKey(const std::string& a_oRecordName, const std::string& a_oKey) const;
  void WriteTimeKey(const std::string& a_oKey, eng::SystemTime a_oTime);
};

// Base of the framework's records (CCommonAppInfo, CCommonUserInfo, CCommonGameInfo).
class CCommonBaseInfo : public CInfoRecordBase {
 protected:
  using CInfoRecordBase::CInfoRecordBase;
};

// Base of the game's records (CAppInfo, CUserInfo, CGameInfo).
class CBaseInfo : public CInfoRecordBase {
 protected:
  using CInfoRecordBase::CInfoRecordBase;
};

// The version text of every record the program creates.
inline constexpr const char* G_VERSION_INFO_RECORD = "1.0.0";
