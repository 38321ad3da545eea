#pragma once
// Audio sources and the listener.
//
// An AudioSource plays one clip at a time on a mixer channel: play, pause,
// unpause, stop, loop, volume, mute, pitch. A 2D source (spatialBlend 0) plays
// as it is; a 3D one (spatialBlend 1) is panned by its side of the listener and
// attenuated with distance: full volume up to minDistance, then falling as
// minDistance / distance, silent beyond maxDistance. Values in between blend.
// The listener is the first enabled AudioListener (on the main camera).
//
// Without an audio device (headless) a source still reports IsPlaying() for the
// clip's length on the frame clock, so game logic behaves the same.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace eng {

struct AudioClip;

class AudioListener : public Component {
 public:
  static AudioListener* Active();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class AudioSource : public Component {
 public:
  std::string clipName;       // resource path or clip name, resolved on wake and by SetClipName
  bool playOnAwake = false;
  bool loop = false;
  float volume = 1.0f;        // 0..1
  bool mute = false;
  float pitch = 1.0f;         // playback speed; 0.05..8
  float spatialBlend = 0.0f;  // 0 = 2D, 1 = 3D
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  void VisitFields(FieldVisitor& v) override;

  void SetClipName(const std::string& name);
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& GetClip() const { return clip_; }

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` once on its own channel alongside whatever this source plays.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return paused_; }
  // Seconds into the clip (virtual clock).
  float Time() const { return time_; }

  // The gain and pan (-1 left .. 1 right) this source has now, from the listener.
  void ComputeGainAndPan(float& gain, float& pan) const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Apply(const Voice& voice) const;

  std::shared_ptr<const AudioClip> clip_;
  std::string resolvedName_;
  Voice voice_;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  struct OneShot {
    Voice voice;
    float volume;
    float remaining;
  };
  std::vector<OneShot> oneShots_;
};

// Plays a clip at a world position (3D) on a temporary node that destroys itself
// when the clip ends. Returns the node's source (valid until then), or null when
// the clip is null.
AudioSource* PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, const glm::vec3& position, float volume = 1.0f);

void RegisterAudioComponents();

}  // namespace eng
