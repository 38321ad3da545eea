#pragma once
// The persistent key-value store: int, float and text values by key, kept in
// "prefs.json" in the data folder. Set* marks the store dirty; Save() writes it
// atomically, and the main loop saves a dirty store at the end of every frame.
// A broken file is set aside as prefs.json.broken-<time> and the store starts empty.
// Main thread only.
#include <map>
#include <string>

namespace eng {

class KeyValueStore {
 public:
  // The process-wide store, loaded from AppFacts::Instance().persistentDataPath on first use.
  static KeyValueStore& Instance();
  // Drops the process-wide store so the next Instance() reloads (tests, data-dir change).
  static void Reset();
  // Saves the process-wide store when it was loaded and changed (the main loop's end of frame).
  static void SaveLoadedIfDirty();

  explicit KeyValueStore(std::string filePath);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool Save();
  bool SaveIfDirty() { return dirty_ ? Save() : true; }
  bool IsDirty() const { return dirty_; }
  const std::string& FilePath() const { return path_; }

 private:
  struct Value {
    enum Kind { Int, Float, String } kind = Int;
    int i = 0;
    float f = 0;
    std::string s;
  };
  void Load();
  std::string path_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

}  // namespace eng
