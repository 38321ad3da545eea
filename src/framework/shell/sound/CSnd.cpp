/*
 * Drives one engine audio source and keeps a pause flag beside it. The setters and the play
 * controls go through AudioSrc(), which searches again while the handle is empty; the const
 * getters only read the handle and answer false or 0 without a source.
 */
#include "framework/shell/sound/CSnd.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Node.h"

void CSnd::Awake() {
  CComponent::Awake();
  AudioSrc();
}

eng::AudioSource* CSnd::AudioSrc() {
  if (m_oAudioSrc.IsEmpty() && GetNode() != nullptr) {
    m_oAudioSrc = GetNode()->GetComponentInChildren<eng::AudioSource>(true);
    if (m_oAudioSrc) {
      m_oAudioSrc->playOnAwake = false;
      // Must be read at lookup, before PlaySnd writes 0 into the source for a 2D sound.
      m_fSpatialBlend3D = m_oAudioSrc->spatialBlend;
    }
  }
  return m_oAudioSrc.Get();
}

bool CSnd::IsPlaying() const { return m_oAudioSrc && m_oAudioSrc->IsPlaying(); }
bool CSnd::IsMute() const { return m_oAudioSrc && m_oAudioSrc->mute; }
float CSnd::Volume() const { return m_oAudioSrc ? m_oAudioSrc->volume : 0.0f; }

void CSnd::SetMute(bool a_bIsMute) {
  if (auto* pSrc = AudioSrc()) pSrc->mute = a_bIsMute;
}

void CSnd::SetVolume(float a_fVolume) {
  if (auto* pSrc = AudioSrc()) pSrc->volume = a_fVolume;
}

void CSnd::PlaySnd(std::shared_ptr<const eng::AudioClip> a_oClip, bool a_bIsLoop, bool a_bIs3DSnd) {
  eng::AudioSource* pSrc = AudioSrc();
  if (pSrc == nullptr) return;
  pSrc->SetClip(std::move(a_oClip));
  pSrc->loop = a_bIsLoop;
  pSrc->spatialBlend = a_bIs3DSnd ? m_fSpatialBlend3D : 0.0f;
  m_bIsPause = false;
  pSrc->Play();
}

void CSnd::ResumeSnd() {
  m_bIsPause = false;
  if (auto* pSrc = AudioSrc()) pSrc->UnPause();
}

void CSnd::PauseSnd() {
  // Tells a paused player from a finished one, so FindFXSnd does not hand it out again.
  m_bIsPause = true;
  if (auto* pSrc = AudioSrc()) pSrc->Pause();
}

void CSnd::StopSnd() {
  m_bIsPause = false;
  if (auto* pSrc = AudioSrc()) pSrc->Stop();
}

