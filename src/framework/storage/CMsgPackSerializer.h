#pragma once
// The MessagePack formats of the info records and their helper records, and the
// serialiser entry points. Layouts (fields by position, no names):
//   STVersion        [version text|nil, extra map text->text|nil]
//   standard record  [version, bool map, int map, float map, text map]   (5)
//   CUserInfo        the standard five, 66 nils, then the item map int->int (72)
//   union of a base  nil, or [type key, record]: 0 app, 1 user, 2 game record
//   STCommonCustomTypeWrapper  [bool list, int list, float list, text list,
//                               bool map, int map, float map, text map] (8)
//   STCustomTypeWrapper        [] (elements skipped on read)
// Writers use the shortest forms, float32 for every float, and maps in their
// first-insertion order. Readers accept every MessagePack form of a field's type,
// skip positions they do not know, treat a missing or nil map as empty, and
// reject a repeated map key. A record's OnBeforeSerialize runs just before it is
// written, OnAfterDeserialize just after it is read.
//
// Errors are thrown as CMsgPackException by the formatters and turned into an
// error text by CMsgPackSerializer. Thread-safe (no shared state).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/storage/CAppInfo.h"
#include "framework/storage/CCommonAppInfo.h"
#include "framework/storage/CCommonGameInfo.h"
#include "framework/storage/CCommonUserInfo.h"
#include "framework/storage/CGameInfo.h"
#include "framework/storage/CMsgPackReader.h"
#include "framework/storage/CMsgPackWriter.h"
#include "framework/storage/CUserInfo.h"

// A registered helper format no info file uses: typed lists and maps.
struct STCommonCustomTypeWrapper {
  std::optional<std::vector<bool>> m_oBoolList;
  std::optional<std::vector<std::int32_t>> m_oIntList;
  std::optional<std::vector<float>> m_oFloatList;
  std::optional<std::vector<std::string>> m_oStringList;
  std::optional<CBoolMap> m_oBoolMapList;
  std::optional<CIntMap> m_oIntMapList;
  std::optional<CFloatMap> m_oFloatMapList;
  std::optional<CStringMap> m_oStringMapList;
  bool operator==(const STCommonCustomTypeWrapper&) const = default;
};

// The game's counterpart, with no fields.
struct STCustomTypeWrapper {
  bool operator==(const STCustomTypeWrapper&) const = default;
};

template <typename T>
struct CMsgPackFormatter;

template <>
struct CMsgPackFormatter<STVersion> {
  static void Write(CMsgPackWriter& a_oWriter, const STVersion& a_stVersion);
  static STVersion Read(CMsgPackReader& a_oReader);  // nil is an error
};

template <>
struct CMsgPackFormatter<STCommonCustomTypeWrapper> {
  static void Write(CMsgPackWriter& a_oWriter, const STCommonCustomTypeWrapper& a_stWrapper);
  static STCommonCustomTypeWrapper Read(CMsgPackReader& a_oReader);  // nil is an error
};

template <>
struct CMsgPackFormatter<STCustomTypeWrapper> {
  static void Write(CMsgPackWriter& a_oWriter, const STCustomTypeWrapper& a_stWrapper);
  static STCustomTypeWrapper Read(CMsgPackReader& a_oReader);  // nil is an error
};

// Records: a null record is written as nil and nil reads as nullptr.
template <typename T>
struct CMsgPackRecordFormatter {
  static void Write(CMsgPackWriter& a_oWriter, T* a_pRecord);
  static std::unique_ptr<T> Read(CMsgPackReader& a_oReader);
};

template <> struct CMsgPackFormatter<CCommonAppInfo> : CMsgPackRecordFormatter<CCommonAppInfo> {};
template <> struct CMsgPackFormatter<CCommonUserInfo> : CMsgPackRecordFormatter<CCommonUserInfo> {};
template <> struct CMsgPackFormatter<CCommonGameInfo> : CMsgPackRecordFormatter<CCommonGameInfo> {};
template <> struct CMsgPackFormatter<CAppInfo> : CMsgPackRecordFormatter<CAppInfo> {};
template <> struct CMsgPackFormatter<CUserInfo> : CMsgPackRecordFormatter<CUserInfo> {};
template <> struct CMsgPackFormatter<CGameInfo> : CMsgPackRecordFormatter<CGameInfo> {};
// The union forms of the two bases.
template <> struct CMsgPackFormatter<CCommonBaseInfo> : CMsgPackRecordFormatter<CCommonBaseInfo> {};
template <> struct CMsgPackFormatter<CBaseInfo> : CMsgPackRecordFormatter<CBaseInfo> {};

class CMsgPackSerializer {
 public:
  // The MessagePack bytes of a record (its OnBeforeSerialize runs first).
  template <typename T>
  static std::vector<std::uint8_t> Serialize(T& a_tRecord) {
    std::vector<std::uint8_t> oBytes;
    oBytes.reserve(256);
    CMsgPackWriter oWriter(oBytes);
    CMsgPackFormatter<T>::Write(oWriter, &a_tRecord);
    return oBytes;
  }

  // One record decoded from bytes. nullptr with *a_pError set when the bytes do
  // not hold such a record; nullptr with an empty error when they hold nil.
  // Bytes after the value are ignored.
  template <typename T>
  static std::unique_ptr<T> Deserialize(const std::uint8_t* a_pData, std::size_t a_nSize, std::string* a_pError) {
    if (a_pError) a_pError->clear();
    try {
      CMsgPackReader oReader(a_pData, a_nSize);
      return CMsgPackFormatter<T>::Read(oReader);
    } catch (const CMsgPackException& oException) {
      if (a_pError) *a_pError = oException.what();
      return nullptr;
    }
  }
  template <typename T>
  static std::unique_ptr<T> Deserialize(const std::vector<std::uint8_t>& a_oBytes, std::string* a_pError) {
    return Deserialize<T>(a_oBytes.data(), a_oBytes.size(), a_pError);
  }
};
