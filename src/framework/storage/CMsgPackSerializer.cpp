/*
 * Turns info records into positional MessagePack arrays and back. The formatters choose at compile
 * time between a bare record and the union of a base; the union adds a type key and then uses the
 * same concrete-record code as the bare form. Fields carry no names, so the order of calls in a
 * writer and the position numbers in its reader must stay in step. The only state passed along is
 * the reader's offset and the writer's buffer. An exception can leave a partly written value in
 * that buffer.
 */
#include "framework/storage/CMsgPackSerializer.h"

#include <algorithm>
#include <type_traits>

namespace {

constexpr std::uint32_t NUM_STANDARD_FIELDS = 5;
// Must stay IDX_USER_INFO_ITEMS + 1, because the writer emits 5 standard fields, 71 - 5 = 66 nils
// and one map. With another count a decoder would misjudge where the record ends.
constexpr std::uint32_t NUM_USER_INFO_FIELDS = 72;
constexpr std::uint32_t IDX_USER_INFO_ITEMS = 71;

[[noreturn]] void ThrowRepeatedKey(const std::string& a_oKey) {
  throw CMsgPackException("An item with the same key has already been added. Key: " + a_oKey);
}

// Map entries need at least two bytes each, so a lying header cannot make us
// reserve more than the data could hold.
std::size_t ReserveFor(const CMsgPackReader& a_oReader, std::uint32_t a_nCount) {
  // A header claiming 1000 entries with 10 bytes left reserves 5; the read loop then throws when
  // the data runs out.
  return std::min<std::size_t>(a_nCount, a_oReader.Remaining() / 2);
}

std::string ReadKey(CMsgPackReader& a_oReader) {
  if (a_oReader.IsNextNil()) throw CMsgPackException("a map key is nil (Parameter 'key')");
  return a_oReader.ReadString();
}

template <typename V, typename ReadValue>
COrderedMap<std::string, V> ReadTextKeyMap(CMsgPackReader& a_oReader, ReadValue a_oReadValue) {
  COrderedMap<std::string, V> oMap;
  // Nil becomes an empty map here, so callers that keep nil apart from empty must take the nil
  // themselves before calling.
  if (a_oReader.TryReadNil()) return oMap;
  std::uint32_t nCount = a_oReader.ReadMapHeader();
  oMap.reserve(ReserveFor(a_oReader, nCount));
  for (std::uint32_t i = 0; i < nCount; ++i) {
    std::string oKey = ReadKey(a_oReader);
    auto tValue = a_oReadValue(a_oReader);
    // TryAdd moves from the key only when it inserts, so on a duplicate oKey still holds its text
    // for the message.
    if (!oMap.TryAdd(std::move(oKey), std::move(tValue))) ThrowRepeatedKey(oKey);
  }
  return oMap;
}

CBoolMap ReadBoolMap(CMsgPackReader& a_oReader) {
  return ReadTextKeyMap<bool>(a_oReader, [](CMsgPackReader& r) { return r.ReadBool(); });
}
CIntMap ReadIntMap(CMsgPackReader& a_oReader) {
  return ReadTextKeyMap<std::int32_t>(a_oReader, [](CMsgPackReader& r) { return r.ReadInt32(); });
}
CFloatMap ReadFloatMap(CMsgPackReader& a_oReader) {
  return ReadTextKeyMap<float>(a_oReader, [](CMsgPackReader& r) { return r.ReadFloat(); });
}
CStringMap ReadStringMap(CMsgPackReader& a_oReader) {
  // A nil text value reads as an empty text.
  return ReadTextKeyMap<std::string>(a_oReader,
                                     [](CMsgPackReader& r) { return r.ReadNullableString().value_or(""); });
}

CItemCountMap ReadItemMap(CMsgPackReader& a_oReader) {
  CItemCountMap oMap;
  if (a_oReader.TryReadNil()) return oMap;
  std::uint32_t nCount = a_oReader.ReadMapHeader();
  oMap.reserve(ReserveFor(a_oReader, nCount));
  for (std::uint32_t i = 0; i < nCount; ++i) {
    // Read in its own statement because the key comes first in the data, and two reads as
    // arguments of one call would have no fixed order.
    std::int32_t nKey = a_oReader.ReadInt32();
    if (!oMap.TryAdd(static_cast<EItemKinds>(nKey), a_oReader.ReadInt32())) ThrowRepeatedKey(std::to_string(nKey));
  }
  return oMap;
}

// The header counts pairs, not values: a map of 3 entries announces 3 and is followed by 6 values,
// each key just before its value.
void WriteMap(CMsgPackWriter& a_oWriter, const CBoolMap& a_oMap) {
  a_oWriter.WriteMapHeader(static_cast<std::uint32_t>(a_oMap.size()));
  for (auto& [oKey, bValue] : a_oMap) {
    a_oWriter.WriteString(oKey);
    a_oWriter.WriteBool(bValue);
  }
}
void WriteMap(CMsgPackWriter& a_oWriter, const CIntMap& a_oMap) {
  a_oWriter.WriteMapHeader(static_cast<std::uint32_t>(a_oMap.size()));
  for (auto& [oKey, nValue] : a_oMap) {
    a_oWriter.WriteString(oKey);
    a_oWriter.WriteInt(nValue);
  }
}
void WriteMap(CMsgPackWriter& a_oWriter, const CFloatMap& a_oMap) {
  a_oWriter.WriteMapHeader(static_cast<std::uint32_t>(a_oMap.size()));
  for (auto& [oKey, fValue] : a_oMap) {
    a_oWriter.WriteString(oKey);
    a_oWriter.WriteFloat(fValue);
  }
}
void WriteMap(CMsgPackWriter& a_oWriter, const CStringMap& a_oMap) {
  a_oWriter.WriteMapHeader(static_cast<std::uint32_t>(a_oMap.size()));
  for (auto& [oKey, oValue] : a_oMap) {
    a_oWriter.WriteString(oKey);
    a_oWriter.WriteString(oValue);
  }
}
// Keys are stored as enumerator numbers, so renumbering EItemKinds would change the meaning of
// data already written.
void WriteMap(CMsgPackWriter& a_oWriter, const CItemCountMap& a_oMap) {
  a_oWriter.WriteMapHeader(static_cast<std::uint32_t>(a_oMap.size()));
  for (auto& [eKey, nValue] : a_oMap) {
    a_oWriter.WriteInt(static_cast<std::int32_t>(eKey));
    a_oWriter.WriteInt(nValue);
  }
}
// Keeps unset apart from empty: an unset map gives the byte c0, an empty one gives 80.
template <typename M>
void WriteOptionalMap(CMsgPackWriter& a_oWriter, const std::optional<M>& a_oMap) {
  if (a_oMap) {
    WriteMap(a_oWriter, *a_oMap);
  } else {
    a_oWriter.WriteNil();
  }
}

template <typename T, typename ReadElement>
std::optional<std::vector<T>> ReadList(CMsgPackReader& a_oReader, ReadElement a_oReadElement) {
  if (a_oReader.TryReadNil()) return std::nullopt;
  std::uint32_t nCount = a_oReader.ReadArrayHeader();
  std::vector<T> oList;
  // An element takes at least one byte, so the bytes left bound the reservation: a claim of 1000
  // with 20 bytes left reserves 20.
  oList.reserve(std::min<std::size_t>(nCount, a_oReader.Remaining()));
  for (std::uint32_t i = 0; i < nCount; ++i) oList.push_back(a_oReadElement(a_oReader));
  return oList;
}

template <typename T, typename WriteElement>
void WriteList(CMsgPackWriter& a_oWriter, const std::optional<std::vector<T>>& a_oList, WriteElement a_oWrite) {
  if (!a_oList) {
    a_oWriter.WriteNil();
    return;
  }
  a_oWriter.WriteArrayHeader(static_cast<std::uint32_t>(a_oList->size()));
  for (const auto& oElement : *a_oList) a_oWrite(a_oWriter, oElement);
}

// Writes positions 0 to 4 without a header; the caller must already have written an array header
// that counts them.
void WriteStandardFields(CMsgPackWriter& a_oWriter, const CInfoRecordBase& a_oRecord) {
  CMsgPackFormatter<STVersion>::Write(a_oWriter, a_oRecord.m_stVersion);
  WriteMap(a_oWriter, a_oRecord.m_oBoolList);
  WriteMap(a_oWriter, a_oRecord.m_oIntList);
  WriteMap(a_oWriter, a_oRecord.m_oFloatList);
  WriteMap(a_oWriter, a_oRecord.m_oStringList);
}

// Reads position a_nIdx of a standard record; false when it is not one of the five.
bool ReadStandardField(CMsgPackReader& a_oReader, std::uint32_t a_nIdx, CInfoRecordBase& a_oRecord) {
  switch (a_nIdx) {
    // Nil is an error at this position, while the map positions below accept it as an empty map.
    case 0: a_oRecord.m_stVersion = CMsgPackFormatter<STVersion>::Read(a_oReader); return true;
    case 1: a_oRecord.m_oBoolList = ReadBoolMap(a_oReader); return true;
    case 2: a_oRecord.m_oIntList = ReadIntMap(a_oReader); return true;
    case 3: a_oRecord.m_oFloatList = ReadFloatMap(a_oReader); return true;
    case 4: a_oRecord.m_oStringList = ReadStringMap(a_oReader); return true;
    // Nothing has been consumed here, so the caller must still read or skip the value.
    default: return false;
  }
}

// The array length decides how many fields are filled: with 3 elements the version, bool map and
// int map are read, and the float and text maps stay as the constructor left them.
template <typename T>
std::unique_ptr<T> ReadConcreteRecord(CMsgPackReader& a_oReader) {
  if (a_oReader.TryReadNil()) return nullptr;
  std::uint32_t nCount = a_oReader.ReadArrayHeader();
  auto pRecord = std::make_unique<T>();
  // Fields absent from the file are absent from the record, not constructor values.
  pRecord->m_stVersion.m_oVersion.reset();
  pRecord->m_stVersion.m_oExtraInfoList.reset();
  for (std::uint32_t i = 0; i < nCount; ++i) {
    if (ReadStandardField(a_oReader, i, *pRecord)) continue;
    if constexpr (std::is_same_v<T, CUserInfo>) {
      if (i == IDX_USER_INFO_ITEMS) {
        pRecord->m_oNumItemsList = ReadItemMap(a_oReader);
        continue;
      }
    }
    // For a user record this takes positions 5 to 70 and 72 onwards. The value must be consumed
    // even though it is unused, or the next position would be read from it.
    a_oReader.Skip();
  }
  // Not reached when a field throws; the unique_ptr then frees the half-filled record and the hook
  // does not run.
  pRecord->OnAfterDeserialize();
  return pRecord;
}

template <typename T>
void WriteConcreteRecord(CMsgPackWriter& a_oWriter, T* a_pRecord) {
  if (a_pRecord == nullptr) {
    a_oWriter.WriteNil();
    return;
  }
  // Runs before the header and the first field, so whatever the hook changes in the record is part
  // of the output.
  a_pRecord->OnBeforeSerialize();
  if constexpr (std::is_same_v<T, CUserInfo>) {
    a_oWriter.WriteArrayHeader(NUM_USER_INFO_FIELDS);
    WriteStandardFields(a_oWriter, *a_pRecord);
    // Appends the 66 filler nils straight to the vector the writer itself appends to, which works
    // because a nil is the single byte c0.
    a_oWriter.Buffer().insert(a_oWriter.Buffer().end(), IDX_USER_INFO_ITEMS - NUM_STANDARD_FIELDS, 0xc0);
    WriteMap(a_oWriter, a_pRecord->m_oNumItemsList);
  } else {
    a_oWriter.WriteArrayHeader(NUM_STANDARD_FIELDS);
    WriteStandardFields(a_oWriter, *a_pRecord);
  }
}

// The union of a base: its name in errors and its three members by type key.
template <typename TBase, typename TApp, typename TUser, typename TGame>
struct CUnionFormat {
  static void Write(CMsgPackWriter& a_oWriter, TBase* a_pRecord, const char* a_pBaseName) {
    if (a_pRecord == nullptr) {
      a_oWriter.WriteNil();
      return;
    }
    // The record's own array follows as the second element, so a CUserInfo begins 92 01 dc 00 48:
    // two elements, key 1, then an array of 72.
    a_oWriter.WriteArrayHeader(2);
    // The casts also accept classes derived from a member, and the first match decides the key.
    // The keys must match the cases in Read.
    if (auto* pApp = dynamic_cast<TApp*>(a_pRecord)) {
      a_oWriter.WriteInt(0);
      WriteConcreteRecord(a_oWriter, pApp);
    } else if (auto* pUser = dynamic_cast<TUser*>(a_pRecord)) {
      a_oWriter.WriteInt(1);
      WriteConcreteRecord(a_oWriter, pUser);
    } else if (auto* pGame = dynamic_cast<TGame*>(a_pRecord)) {
      a_oWriter.WriteInt(2);
      WriteConcreteRecord(a_oWriter, pGame);
    } else {
      throw CMsgPackException(std::string("the record is not a member of the union ") + a_pBaseName);
    }
  }

  static std::unique_ptr<TBase> Read(CMsgPackReader& a_oReader, const char* a_pBaseName) {
    if (a_oReader.TryReadNil()) return nullptr;
    if (a_oReader.ReadArrayHeader() != 2)
      throw CMsgPackException(std::string("Invalid Union data was detected. Type:global::") + a_pBaseName);
    switch (a_oReader.ReadInt32()) {
      case 0: return ReadConcreteRecord<TApp>(a_oReader);
      case 1: return ReadConcreteRecord<TUser>(a_oReader);
      case 2: return ReadConcreteRecord<TGame>(a_oReader);
      // An unknown key is not an error: its record is skipped, which leaves the reader behind the
      // union, and the result is nullptr as for nil.
      default: a_oReader.Skip(); return nullptr;
    }
  }
};

using CCommonUnion = CUnionFormat<CCommonBaseInfo, CCommonAppInfo, CCommonUserInfo, CCommonGameInfo>;
using CGameUnion = CUnionFormat<CBaseInfo, CAppInfo, CUserInfo, CGameInfo>;

// The struct readers return by value and have no nullptr to stand for nil. This only peeks, so the
// array header is still there to be read.
void RequireNotNil(CMsgPackReader& a_oReader) {
  if (a_oReader.IsNextNil()) throw CMsgPackException("typecode is null, struct not supported");
}

}  // namespace

void CMsgPackFormatter<STVersion>::Write(CMsgPackWriter& a_oWriter, const STVersion& a_stVersion) {
  // Both positions are written even when unset: version "1.0" without an extra map gives 92 a3 31
  // 2e 30 c0.
  a_oWriter.WriteArrayHeader(2);
  if (a_stVersion.m_oVersion) {
    a_oWriter.WriteString(*a_stVersion.m_oVersion);
  } else {
    a_oWriter.WriteNil();
  }
  WriteOptionalMap(a_oWriter, a_stVersion.m_oExtraInfoList);
}

STVersion CMsgPackFormatter<STVersion>::Read(CMsgPackReader& a_oReader) {
  RequireNotNil(a_oReader);
  std::uint32_t nCount = a_oReader.ReadArrayHeader();
  STVersion stVersion;
  for (std::uint32_t i = 0; i < nCount; ++i) {
    if (i == 0) {
      stVersion.m_oVersion = a_oReader.ReadNullableString();
    } else if (i == 1) {
      // Nil leaves the optional untouched, while an empty map sets it; ReadStringMap alone would
      // return an empty map for both.
      if (!a_oReader.TryReadNil()) stVersion.m_oExtraInfoList = ReadStringMap(a_oReader);
    } else {
      a_oReader.Skip();
    }
  }
  return stVersion;
}

void CMsgPackFormatter<STCommonCustomTypeWrapper>::Write(CMsgPackWriter& a_oWriter,
                                                         const STCommonCustomTypeWrapper& a_stWrapper) {
  // Counts the eight calls below, whose order gives cases 0 to 7 in Read. A new field needs a new
  // last call, a higher count and a new case.
  a_oWriter.WriteArrayHeader(8);
  WriteList(a_oWriter, a_stWrapper.m_oBoolList, [](CMsgPackWriter& w, bool b) { w.WriteBool(b); });
  WriteList(a_oWriter, a_stWrapper.m_oIntList, [](CMsgPackWriter& w, std::int32_t n) { w.WriteInt(n); });
  WriteList(a_oWriter, a_stWrapper.m_oFloatList, [](CMsgPackWriter& w, float f) { w.WriteFloat(f); });
  WriteList(a_oWriter, a_stWrapper.m_oStringList, [](CMsgPackWriter& w, const std::string& s) { w.WriteString(s); });
  WriteOptionalMap(a_oWriter, a_stWrapper.m_oBoolMapList);
  WriteOptionalMap(a_oWriter, a_stWrapper.m_oIntMapList);
  WriteOptionalMap(a_oWriter, a_stWrapper.m_oFloatMapList);
  WriteOptionalMap(a_oWriter, a_stWrapper.m_oStringMapList);
}

STCommonCustomTypeWrapper CMsgPackFormatter<STCommonCustomTypeWrapper>::Read(CMsgPackReader& a_oReader) {
  RequireNotNil(a_oReader);
  std::uint32_t nCount = a_oReader.ReadArrayHeader();
  STCommonCustomTypeWrapper stWrapper;
  // Assigns only for a non-nil value, so nil keeps the target at nullopt. The lists need no such
  // step because ReadList returns nullopt itself.
  auto oReadMapOrNil = [&](auto& a_oTarget, auto a_oReadMap) {
    if (!a_oReader.TryReadNil()) a_oTarget = a_oReadMap(a_oReader);
  };
  for (std::uint32_t i = 0; i < nCount; ++i) {
    switch (i) {
      case 0: stWrapper.m_oBoolList = ReadList<bool>(a_oReader, [](CMsgPackReader& r) { return r.ReadBool(); }); break;
      case 1:
        stWrapper.m_oIntList = ReadList<std::int32_t>(a_oReader, [](CMsgPackReader& r) { return r.ReadInt32(); });
        break;
      case 2: stWrapper.m_oFloatList = ReadList<float>(a_oReader, [](CMsgPackReader& r) { return r.ReadFloat(); }); break;
      case 3:
        // A nil element becomes an empty text, so writing the list again gives a0 in its place,
        // not c0.
        stWrapper.m_oStringList =
            ReadList<std::string>(a_oReader, [](CMsgPackReader& r) { return r.ReadNullableString().value_or(""); });
        break;
      case 4: oReadMapOrNil(stWrapper.m_oBoolMapList, ReadBoolMap); break;
      case 5: oReadMapOrNil(stWrapper.m_oIntMapList, ReadIntMap); break;
      case 6: oReadMapOrNil(stWrapper.m_oFloatMapList, ReadFloatMap); break;
      case 7: oReadMapOrNil(stWrapper.m_oStringMapList, ReadStringMap); break;
      default: a_oReader.Skip(); break;
    }
  }
  return stWrapper;
}

void CMsgPackFormatter<STCustomTypeWrapper>::Write(CMsgPackWriter& a_oWriter, const STCustomTypeWrapper&) {
  // Even with no fields the array header is needed, since Read rejects nil.
  a_oWriter.WriteArrayHeader(0);
}

STCustomTypeWrapper CMsgPackFormatter<STCustomTypeWrapper>::Read(CMsgPackReader& a_oReader) {
  RequireNotNil(a_oReader);
  std::uint32_t nCount = a_oReader.ReadArrayHeader();
  for (std::uint32_t i = 0; i < nCount; ++i) a_oReader.Skip();
  return {};
}

// The static type picks the layout: a CUserInfo written as CBaseInfo gets the union wrapper,
// written as CUserInfo only its bare array. Data must be read back with the same T.
template <typename T>
void CMsgPackRecordFormatter<T>::Write(CMsgPackWriter& a_oWriter, T* a_pRecord) {
  if constexpr (std::is_same_v<T, CCommonBaseInfo>) {
    CCommonUnion::Write(a_oWriter, a_pRecord, "CCommonBaseInfo");
  } else if constexpr (std::is_same_v<T, CBaseInfo>) {
    CGameUnion::Write(a_oWriter, a_pRecord, "CBaseInfo");
  } else {
    WriteConcreteRecord(a_oWriter, a_pRecord);
  }
}

// The caller owns the result. For the two bases nullptr can mean an unknown type key as well as
// nil.
template <typename T>
std::unique_ptr<T> CMsgPackRecordFormatter<T>::Read(CMsgPackReader& a_oReader) {
  if constexpr (std::is_same_v<T, CCommonBaseInfo>) {
    return CCommonUnion::Read(a_oReader, "CCommonBaseInfo");
  } else if constexpr (std::is_same_v<T, CBaseInfo>) {
    return CGameUnion::Read(a_oReader, "CBaseInfo");
  } else {
    return ReadConcreteRecord<T>(a_oReader);
  }
}

// The member bodies are defined in this source file, so other sources can link only to the types
// instantiated here. A new record type needs a line here and a CMsgPackFormatter specialisation in
// the header.
template struct CMsgPackRecordFormatter<CCommonAppInfo>;
template struct CMsgPackRecordFormatter<CCommonUserInfo>;
template struct CMsgPackRecordFormatter<CCommonGameInfo>;
template struct CMsgPackRecordFormatter<CAppInfo>;
template struct CMsgPackRecordFormatter<CUserInfo>;
template struct CMsgPackRecordFormatter<CGameInfo>;
template struct CMsgPackRecordFormatter<CCommonBaseInfo>;
template struct CMsgPackRecordFormatter<CBaseInfo>;
