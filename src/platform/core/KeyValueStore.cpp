/*
 * Keeps typed values in a map and mirrors them to one JSON file. The constructor loads the file,
 * setters and deletions change only the map and dirty_, and Save writes the whole map back. The
 * JSON shape carries the kind: an integer is an int, a string is text, and an object with a number
 * under "f" is a float. Getters never convert between kinds.
 */
#include "platform/core/KeyValueStore.h"

#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/AppFacts.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/WallClock.h"

namespace eng {
namespace {

std::string BrokenSuffix() {
  std::time_t t = std::chrono::system_clock::to_time_t(Now());
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof(buf), ".broken-%Y%m%d-%H%M%S", &tm);
  return buf;
}
}  // namespace

KeyValueStore& KeyValueStore::Instance() {
  return ServiceInstance<KeyValueStore>("KeyValueStore", [] {
    // The constructor loads at once, so the data path must be known before the store is built.
    if (AppFacts::Instance().persistentDataPath.empty()) InitAppFacts();
    return new KeyValueStore(fs::Join(AppFacts::Instance().persistentDataPath, "prefs.json"));
  });
}

// Does not save first: changes still dirty are lost unless SaveIfDirty ran before.
void KeyValueStore::Reset() { detail::ServiceSlot<KeyValueStore>::Drop(); }

void KeyValueStore::SaveLoadedIfDirty() {
  // Checking first keeps a frame end from creating and loading a store that nobody used.
  if (ServiceExists<KeyValueStore>()) Instance().SaveIfDirty();
}

KeyValueStore::KeyValueStore(std::string filePath) : path_(std::move(filePath)) { Load(); }

void KeyValueStore::Load() {
  fs::RemoveLeftoverTemporaries(path_);
  auto text = fs::ReadFile(path_);
  if (!text) return;
  // The last argument turns parse exceptions off; bad text yields a discarded value instead.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    // Moving the file away keeps its content from being overwritten by the next Save. Valid JSON
    // with a root other than an object also ends up here.
    std::string aside = path_ + BrokenSuffix();
    fs::Rename(path_, aside);
    LogError("key-value store " + path_ + " is not valid JSON; set aside as " + aside);
    return;
  }
  for (auto& [key, v] : j.items()) {
    Value val;
    if (v.is_number_integer()) {
      val.kind = Value::Int;
      val.i = v.get<int>();
    } else if (v.is_object() && v.contains("f") && v["f"].is_number()) {
      val.kind = Value::Float;
      val.f = v["f"].get<float>();
    } else if (v.is_string()) {
      val.kind = Value::String;
      val.s = v.get<std::string>();
    } else {
      LogWarning("key-value store " + path_ + ": key '" + key + "' has an unknown value kind; ignored");
      continue;
    }
    // Written straight into the map, so loading leaves the store not dirty.
    values_[key] = std::move(val);
  }
}

bool KeyValueStore::Save() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [key, v] : values_) {
    switch (v.kind) {
      case Value::Int: j[key] = v.i; break;
      // Load has no branch for a bare 1.5, so it is stored as {"f": 1.5}.
      case Value::Float: j[key] = {{"f", v.f}}; break;
      case Value::String: j[key] = v.s; break;
    }
  }
  // On failure dirty_ stays true, and the next SaveIfDirty tries again.
  if (!fs::WriteFileAtomic(path_, j.dump(1))) return false;
  dirty_ = false;
  return true;
}

bool KeyValueStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void KeyValueStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  // The kind must match too: a key last written by SetFloat gives the default here.
  return it != values_.end() && it->second.kind == Value::Int ? it->second.i : defaultValue;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Value::Float ? it->second.f : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Value::String ? it->second.s : defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  Value v;
  v.kind = Value::Int;
  v.i = value;
  // Replaces the whole entry, so a key that held text becomes an int.
  values_[key] = v;
  dirty_ = true;
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
  Value v;
  v.kind = Value::Float;
  v.f = value;
  values_[key] = v;
  dirty_ = true;
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  Value v;
  v.kind = Value::String;
  v.s = value;
  values_[key] = std::move(v);
  dirty_ = true;
}

}  // namespace eng
