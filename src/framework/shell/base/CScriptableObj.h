#pragma once
// A read-only data asset of type T, loaded on first use from a readable JSON
// text asset (a resource path without extension, for example
// "Scriptables/Global/G_ProjInfoTable"). Create(path) stores the path and
// returns Inst; Inst loads the asset on first access, then runs the asset's
// creation hook (Awake, the table's set-up step) once.
//
// T derives from CScriptableObj<T>, declares `friend class CScriptableObj<T>;`,
// names its usual asset in `static constexpr const char* DEF_FILE_PATH` (used
// when Inst comes before Create) and reads its fields in LoadFields. A missing
// or malformed asset logs an error naming the path and leaves every field at
// its default. Creation registers the instance with the engine's service
// registry: ShutdownServices destroys it at exit, ResetServices in tests (both
// also forget the path given to Create). Main thread only.
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "framework/storage/CAssetFieldReader.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"

template <typename T>
class CScriptableObj {
 public:
  CScriptableObj(const CScriptableObj&) = delete;
  CScriptableObj& operator=(const CScriptableObj&) = delete;

  static T& Create(const std::string& a_oFilePath) {
    m_oFilePath = a_oFilePath;
    return Inst();
  }

  static T& Inst() {
    if (m_tInst == nullptr) {
      if (m_oFilePath.empty()) m_oFilePath = T::DEF_FILE_PATH;
      m_tInst = new T();
      eng::RegisterService(typeid(T).name(), [] { DestroyInst(); });
      m_tInst->LoadAsset(m_oFilePath);
      m_tInst->Awake();
    }
    return *m_tInst;
  }

  static bool IsCreated() { return m_tInst != nullptr; }
  static const std::string& FilePath() { return m_oFilePath; }
  static void DestroyInst() {
    T* pInst = m_tInst;
    m_tInst = nullptr;
    m_oFilePath.clear();
    delete pInst;
  }

 protected:
  CScriptableObj() = default;
  virtual ~CScriptableObj() = default;

  virtual void LoadFields(CAssetFieldReader& a_oReader) = 0;
  virtual void Awake() {}

 private:
  void LoadAsset(const std::string& a_oFilePath) {
    auto oText = eng::LoadTextAsset(a_oFilePath);
    if (!oText) return;
    nlohmann::json oJson = nlohmann::json::parse(*oText, nullptr, false);
    if (oJson.is_discarded() || !oJson.is_object()) {
      eng::LogError(a_oFilePath + ": not a JSON object; every field keeps its default");
      return;
    }
    CAssetFieldReader oReader(oJson, a_oFilePath);
    LoadFields(oReader);
    oReader.ReportUnknownKeys();
  }

  static inline T* m_tInst = nullptr;
  static inline std::string m_oFilePath;
};
