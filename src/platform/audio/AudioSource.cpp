/*
 * Keeps the playing state of sound sources and turns their settings and position into volume and
 * pan for the audio device. Play starts the clip and keeps its voice; Update then advances the
 * time, detects the end and reapplies gain and pan each frame. When there is no device, or it gave
 * no voice, the frame clock decides when a sound ends. One-shots are tracked in a separate list,
 * apart from the main clip. The enabled listener in the current world serves as the ear for
 * spatial sound.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace eng {

namespace {

std::vector<AudioListener*>& Listeners() {
  static std::vector<AudioListener*> list;
  return list;
}

float FrameDeltaTime() { return Time::Instance().DeltaTime(); }

}  // namespace

void AudioListener::OnEnable() { Listeners().push_back(this); }
void AudioListener::OnDisable() { Listeners().erase(std::remove(Listeners().begin(), Listeners().end(), this), Listeners().end()); }

// With several enabled listeners in the current world, the one enabled first wins. Listeners of
// other worlds are passed over.
AudioListener* AudioListener::Active() {
  World* world = World::Current();
  for (AudioListener* l : Listeners())
    if (l->GetNode()->GetWorld() == world) return l;
  return nullptr;
}

void AudioSource::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("clip", clipName);
  v.Field("playOnAwake", playOnAwake);
  v.Field("loop", loop);
  v.Field("volume", volume);
  v.Field("mute", mute);
  v.Field("pitch", pitch);
  v.Field("spatialBlend", spatialBlend);
  v.Field("minDistance", minDistance);
  v.Field("maxDistance", maxDistance);
}

void AudioSource::SetClipName(const std::string& name) {
  clipName = resolvedName_ = name;
  SetClip(name.empty() ? nullptr : LoadAudioClip(name));
  resolvedName_ = clipName = name;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the clip that is already in place does not interrupt it.
  if (clip != clip_) Stop();
  clip_ = std::move(clip);
  clipName = resolvedName_ = clip_ ? clip_->name : std::string();
}

void AudioSource::Awake() {
  if (!clipName.empty() && !clip_) SetClipName(clipName);
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  // clipName is also a plain field that can change without SetClipName, so a name not yet resolved
  // is loaded here.
  if (clipName != resolvedName_) SetClipName(clipName);
  Stop();
  if (!clip_) return;
  // Set before asking for a voice: the source counts as playing even if no device or channel is
  // available.
  playing_ = true;
  paused_ = false;
  time_ = 0.0f;
  if (AudioDevice* d = AudioDevice::Current()) {
    voice_ = d->Play(clip_, loop, pitch);
    Apply(voice_);
  }
}

// Ends the main clip only; one-shots play on. An empty voice is ignored by the device, so calling
// this on an idle source does no harm.
void AudioSource::Stop() {
  if (AudioDevice* d = AudioDevice::Current()) d->Stop(voice_);
  voice_ = Voice{};
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
}

void AudioSource::Pause() {
  if (!playing_) return;
  // playing_ stays true during a pause; Update checks both flags and leaves the time where it is.
  paused_ = true;
  if (AudioDevice* d = AudioDevice::Current()) d->Pause(voice_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (AudioDevice* d = AudioDevice::Current()) d->Resume(voice_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
  if (!clip) return;
  Voice voice;
  if (AudioDevice* d = AudioDevice::Current()) voice = d->Play(clip, false, pitch);
  // The remaining time is in real seconds, so pitch is divided out: a 2 second clip at pitch 2
  // lasts 1 second.
  OneShot shot{voice, volumeScale, clip->lengthSeconds / std::clamp(pitch, 0.05f, 8.0f)};
  oneShots_.push_back(shot);
  if (voice) {
    // Volume and pan of a one-shot are set here once; Update does not follow later movement for
    // it.
    float gain = 0, pan = 0;
    ComputeGainAndPan(gain, pan);
    AudioDevice::Current()->SetVolumeAndPan(voice, mute ? 0.0f : gain * volumeScale, pan);
  }
}

// Mixes flat and positional sound by spatialBlend. With minDistance 2 and a distance of 8 the
// attenuation is 2 / 8 = 0.25; at blend 0.5 the gain is scaled by 0.5 + 0.5 * 0.25 = 0.625.
// Without a listener the sound stays flat and centred.
void AudioSource::ComputeGainAndPan(float& gain, float& pan) const {
  gain = std::clamp(volume, 0.0f, 1.0f);
  pan = 0.0f;
  float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  AudioListener* listener = AudioListener::Active();
  if (blend <= 0.0f || !listener) return;
  const Node* ln = listener->GetNode();
  glm::vec3 offset = GetNode()->GetPosition() - ln->GetPosition();
  float distance = glm::length(offset);
  float attenuation = 1.0f;
  float minD = std::max(minDistance, 1e-3f);
  if (distance >= maxDistance)
    attenuation = 0.0f;
  else if (distance > minD)
    attenuation = minD / distance;
  // A source at the listener's own position has no direction, so it stays centred and the division
  // by zero is avoided.
  float side = distance > 1e-4f ? glm::dot(offset / distance, ln->Right()) : 0.0f;
  gain *= (1.0f - blend) + blend * attenuation;
  pan = blend * side;
}

void AudioSource::Apply(const Voice& voice) const {
  AudioDevice* d = AudioDevice::Current();
  if (!d || !voice) return;
  float gain = 0, pan = 0;
  ComputeGainAndPan(gain, pan);
  d->SetVolumeAndPan(voice, mute ? 0.0f : gain, pan);
}

void AudioSource::Update() {
  float dt = FrameDeltaTime();
  AudioDevice* d = AudioDevice::Current();
  if (playing_ && !paused_ && clip_) {
    // Uses the same pitch limits as the mixer device, so the clock keeps pace with the resampled
    // sound.
    time_ += dt * std::clamp(pitch, 0.05f, 8.0f);
    // With a device the mixer knows when the sound ended; without, the clock does.
    bool ended = d && voice_ ? !d->IsPlaying(voice_) : (!loop && time_ >= clip_->lengthSeconds);
    // A long frame can cover several rounds: with a 0.5 second clip, 1.2 wraps to 0.2. The length
    // check prevents an endless loop on an empty clip.
    if (loop && clip_->lengthSeconds > 0.0f)
      while (time_ >= clip_->lengthSeconds) time_ -= clip_->lengthSeconds;
    if (ended) {
      playing_ = false;
      voice_ = Voice{};
      time_ = 0.0f;
    } else {
      Apply(voice_);
    }
  }
  // Pitch is already accounted for in remaining, so plain frame time is subtracted.
  for (OneShot& s : oneShots_) s.remaining -= dt;
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [d](const OneShot& s) { return d && s.voice ? !d->IsPlaying(s.voice) : s.remaining <= 0.0f; }),
                  oneShots_.end());
}

void AudioSource::OnDisable() {
  Stop();
  // Stop does not reach the one-shots, so their voices are stopped here before the list is
  // dropped.
  if (AudioDevice* d = AudioDevice::Current())
    for (const OneShot& s : oneShots_) d->Stop(s.voice);
  oneShots_.clear();
}

void AudioSource::OnDestroy() { Stop(); }

// Creates a temporary node that the world destroys shortly after the clip's length has passed. The
// returned pointer must not be kept beyond that. Null without a clip or a current world.
AudioSource* PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, const glm::vec3& position, float volume) {
  World* world = World::Current();
  if (!clip || !world) return nullptr;
  Node* node = world->CreateNode("One shot audio");
  node->SetPosition(position);
  auto* source = node->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->spatialBlend = 1.0f;
  source->volume = volume;
  source->Play();
  world->Destroy(node, clip->lengthSeconds + 0.05f);
  return source;
}

void RegisterAudioComponents() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ComponentRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace eng
