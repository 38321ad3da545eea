#pragma once
// One sound player: a component over the audio source found below its node
// when it is created (whose play-when-created option it switches off). The
// sound manager keeps players and reuses them; a paused player stays reserved
// until it is resumed or stopped. Main thread only.
#include <memory>

#include "framework/shell/base/CComponent.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace eng {
struct AudioClip;
}

class CSnd : public CComponent {
 public:
  bool IsPause() const { return m_bIsPause; }
  bool IsPlaying() const;
  bool IsMute() const;
  void SetMute(bool a_bIsMute);
  float Volume() const;
  void SetVolume(float a_fVolume);
  // Null when the node has no audio source.
  eng::AudioSource* AudioSrc();

  // Plays from the start. A 2D sound is not placed in space; a 3D one gets the
  // spatial blend the source was made with back (a player reused after a 2D
  // play would otherwise stay flat).
  void PlaySnd(std::shared_ptr<const eng::AudioClip> a_oClip, bool a_bIsLoop, bool a_bIs3DSnd);
  void ResumeSnd();
  void PauseSnd();
  void StopSnd();

 protected:
  void Awake() override;

 private:
  eng::Handle<eng::AudioSource> m_oAudioSrc;
  bool m_bIsPause = false;
  float m_fSpatialBlend3D = 1.0f;
};
