/*
 * Parses clip data into tracks of timed keys, samples them, and writes the results to nodes.
 * ParseKeyframeClip drops what it can't use and leaves each kept track with at least one key in
 * time order, which Sample relies on without checking. A player turns its running time into clip
 * time with ClipTime, then passes that to ClipBinding::Apply, which samples each bound track.
 * Clips are shared through the cache, so what belongs to one animated tree is kept in the binding.
 */
#include "platform/anim/KeyframeClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimDataFile.h"
#include "platform/anim/StateGraph.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/ResourceCache.h"

namespace eng {

namespace {

ResourceCache<KeyframeClip>& ClipCache() {
  static ResourceCache<KeyframeClip> cache;
  return cache;
}

bool ParseProperty(const std::string& name, ClipProperty& out) {
  static const std::pair<const char*, ClipProperty> kNames[] = {{"position", ClipProperty::Position},
                                                                {"rotation", ClipProperty::Rotation},
                                                                {"scale", ClipProperty::Scale},
                                                                {"active", ClipProperty::Active}};
  for (auto& [n, p] : kNames)
    if (name == n) {
      out = p;
      return true;
    }
  return false;
}

// Components are written as they pass, so a bad third number leaves the first two changed;
// ParseKey then rejects the whole key.
bool ReadVec3(const nlohmann::json& j, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// One key; false (logged) when it cannot be used.
bool ParseKey(const nlohmann::json& k, ClipProperty property, const std::string& source, const std::string& where,
              ClipKey& key) {
  if (!k.is_object()) {
    animdata::Bad(source, where, "{ \"time\": ..., \"value\": ... }", k);
    return false;
  }
  animdata::CheckKeys(source, k, {"time", "value", "ease"}, where + ".");
  auto t = k.find("time");
  if (t == k.end() || !t->is_number() || !std::isfinite(t->get<double>()) || t->get<double>() < 0) {
    // A missing member is reported as JSON null, since there is no value to print.
    animdata::Bad(source, where + ".time", "a number of seconds >= 0", t == k.end() ? nlohmann::json() : *t);
    return false;
  }
  key.time = t->get<float>();
  auto v = k.find("value");
  nlohmann::json found = v == k.end() ? nlohmann::json() : *v;
  if (property == ClipProperty::Active) {
    if (!found.is_boolean()) {
      animdata::Bad(source, where + ".value", "true or false", found);
      return false;
    }
    // The flag is stored as 1 or 0 in a vector, so active tracks share the key type of the others.
    key.value = glm::vec3(found.get<bool>() ? 1.0f : 0.0f);
  } else if (!ReadVec3(found, key.value)) {
    animdata::Bad(source, where + ".value", "[x, y, z]", found);
    return false;
  }
  std::string ease;
  if (animdata::ReadText(source, k, "ease", ease, where + ".")) {
    // An unknown easing doesn't cost the key: it keeps its default, Linear.
    if (auto e = TryParseEase(ease)) key.ease = *e;
    else animdata::Error(source, where + ".ease: unknown easing '" + ease + "' (Linear used)");
  }
  return true;
}

}  // namespace

glm::vec3 ClipTrack::Sample(float t) const {
  // The two end tests also cover a track with a single key and guarantee a key on both sides of
  // `t` below.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than `t`: with keys at 0, 1 and 2, t = 1.5 gives the pair 1 and 2
  // and u = 0.5. Of two keys at the same inner time, the later in the list wins at that time,
  // which allows a sudden jump.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const ClipKey& k) { return x < k.time; });
  const ClipKey& b = *next;
  const ClipKey& a = *(next - 1);
  if (property == ClipProperty::Active) return a.value;
  float span = b.time - a.time;
  float u = span > 0.0f ? (t - a.time) / span : 1.0f;
  // The earlier key's easing shapes the span; the last key's easing is therefore never used.
  if (a.ease != Ease::Linear) u = EaseValue(a.ease, u);
  return a.value + (b.value - a.value) * u;
}

float KeyframeClip::ClipTime(float stateTime, bool looping) const {
  if (length <= 0.0f || stateTime <= 0.0f) return 0.0f;
  if (!looping) return std::min(stateTime, length);
  // With length 2, time 5 gives 1, and exactly 2 gives 0, so a loop shows its first frame at the
  // seam.
  return std::fmod(stateTime, length);
}

std::shared_ptr<KeyframeClip> ParseKeyframeClip(const nlohmann::json& data, const std::string& source) {
  auto clip = std::make_shared<KeyframeClip>();
  clip->source = source;
  if (!data.is_object()) {
    animdata::Bad(source, "(top)", "an object", data);
    return clip;
  }
  animdata::CheckKeys(source, data, {"loop", "length", "tracks"});
  animdata::ReadBool(source, data, "loop", clip->loop);
  // The negative start value means that no length was given, which keeps an explicit 0 distinct.
  float length = -1.0f;
  if (animdata::ReadNumber(source, data, "length", length) && length < 0.0f) {
    animdata::Bad(source, "length", "a number of seconds >= 0", data["length"]);
    // ReadNumber has already stored the refused value, so the marker must be put back.
    length = -1.0f;
  }
  auto tracks = data.find("tracks");
  if (tracks != data.end() && !tracks->is_array()) {
    animdata::Bad(source, "tracks", "a list of tracks", *tracks);
  } else if (tracks != data.end()) {
    for (std::size_t i = 0; i < tracks->size(); ++i) {
      const nlohmann::json& tj = (*tracks)[i];
      std::string where = "tracks[" + std::to_string(i) + "]";
      if (!tj.is_object()) {
        animdata::Bad(source, where, "a track object", tj);
        continue;
      }
      animdata::CheckKeys(source, tj, {"path", "property", "keys"}, where + ".");
      ClipTrack track;
      animdata::ReadText(source, tj, "path", track.path, where + ".");
      std::string property;
      if (!animdata::ReadText(source, tj, "property", property, where + ".") ||
          !ParseProperty(property, track.property)) {
        // The presence test is needed because operator[] on a constant JSON object requires the
        // key to exist.
        animdata::Bad(source, where + ".property", "position, rotation, scale or active",
                      tj.contains("property") ? tj["property"] : nlohmann::json());
        continue;
      }
      auto keys = tj.find("keys");
      if (keys == tj.end() || !keys->is_array()) {
        animdata::Bad(source, where + ".keys", "a list of keys", keys == tj.end() ? nlohmann::json() : *keys);
        continue;
      }
      for (std::size_t k = 0; k < keys->size(); ++k) {
        ClipKey key;
        if (ParseKey((*keys)[k], track.property, source, where + ".keys[" + std::to_string(k) + "]", key))
          track.keys.push_back(key);
      }
      // An empty track must not get through: Sample and the length calculation below both read its
      // first or last key.
      if (track.keys.empty()) {
        animdata::Error(source, where + ".keys: no usable key (track left out)");
        continue;
      }
      if (!std::is_sorted(track.keys.begin(), track.keys.end(),
                          [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; })) {
        animdata::Error(source, where + ".keys: times are not in ascending order (sorted)");
        // The stable sort keeps keys with equal times in file order, so a jump between them keeps
        // its direction.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
      }
      clip->tracks.push_back(std::move(track));
    }
  }
  float lastKey = 0.0f;
  // Keys are sorted by now, so each track's last key is also its latest.
  for (const ClipTrack& t : clip->tracks) lastKey = std::max(lastKey, t.keys.back().time);
  // With a last key at 1.5, a length of 2 holds that pose for another 0.5 s, while a length of 1
  // cuts the clip short.
  clip->length = length >= 0.0f ? length : lastKey;
  return clip;
}

std::shared_ptr<const KeyframeClip> LoadKeyframeClip(const std::string& resourcePath) {
  return ClipCache().Get(resourcePath, [](const std::string& path) -> std::shared_ptr<const KeyframeClip> {
    auto data = animdata::LoadObject(path, "key-frame clip");
    // Null is returned only when no JSON object could be loaded; an object with bad parts still
    // gives a clip, perhaps without tracks.
    if (!data) return nullptr;
    return ParseKeyframeClip(*data, path);
  });
}

void ClearAnimDataCache() {
  // Players that already hold a clip keep it through their shared pointer and go on with the old
  // data.
  ClipCache().Clear();
  ClearStateGraphCache();
}

void ClipBinding::Bind(std::shared_ptr<const KeyframeClip> clip, Node* root) {
  // Holding the clip keeps its tracks alive, which the raw track pointers in the targets depend
  // on.
  clip_ = std::move(clip);
  targets_.clear();
  // Set even when nothing can be bound, so a caller testing IsBound doesn't repeat the lookup and
  // its log messages every frame.
  bound_ = true;
  if (!clip_ || !root) return;
  for (const ClipTrack& track : clip_->tracks) {
    Node* n = track.path.empty() ? root : root->Find(track.path);
    if (!n) {
      LogError(clip_->source + ": track path '" + track.path + "' names no node below '" + root->GetPath() +
               "' (track skipped)");
      continue;
    }
    targets_.push_back({Handle<Node>(n), &track});
  }
}

void ClipBinding::Apply(float t) const {
  for (const Target& target : targets_) {
    Node* n = target.node.Get();
    // A node destroyed after binding leaves an empty handle, and its track is passed over.
    if (!n) continue;
    // Tracks are applied in file order, so when two drive the same property of one node, the later
    // one decides.
    glm::vec3 v = target.track->Sample(t);
    switch (target.track->property) {
      case ClipProperty::Position: n->SetLocalPosition(v); break;
      case ClipProperty::Rotation: n->SetLocalEulerAngles(v); break;
      case ClipProperty::Scale: n->SetLocalScale(v); break;
      case ClipProperty::Active: n->SetActive(v.x >= 0.5f); break;
    }
  }
}

}  // namespace eng
