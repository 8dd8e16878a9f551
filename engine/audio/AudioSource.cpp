/*
 * Turns the component's settings into voices in the AudioSystem's mixer and holds on to their ids:
 * one for the main clip and a list for the one-shots laid over it. Setters store a value and call
 * Refresh, which pushes the combined settings to those voices. The mixer drops finished voices by
 * itself, so a held id may be stale and is checked there when it matters.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

namespace {
// Null without a running engine or AudioSystem; setters then still store their value, and Play
// passes it on later.
AudioMixer* MixerOrNull() {
    Engine* e = Engine::CurrentOrNull();
    AudioSystem* s = e ? e->FindSubsystem<AudioSystem>() : nullptr;
    return s ? &s->mixer() : nullptr;
}
}  // namespace

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("AudioSource on '") + gameObject()->Path() + "': " + what +
                 " on a disabled source (or inactive object) is ignored");
    return false;
}

void AudioSource::Refresh() {
    AudioMixer* m = MixerOrNull();
    if (!m) return;
    // Mute is sent as zero gain rather than a pause, so the voices run on and unmuting picks up
    // where the sound would have been.
    const float gain = mute_ ? 0.0f : volume_;
    if (voice_) m->Update(voice_, {gain, pitch_, loop_, paused_});
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& s) { return !m->Exists(s.voice); }),
                    oneShots_.end());
    // One-shots never loop, whatever loop_ says. With volume 0.5 and scale 0.8 the voice gets gain
    // 0.4.
    for (const OneShot& s : oneShots_) m->Update(s.voice, {gain * s.scale, pitch_, false, paused_});
}

void AudioSource::SetVolume(float value) {
    volume_ = std::clamp(value, 0.0f, 1.0f);
    Refresh();
}

void AudioSource::SetMute(bool value) {
    mute_ = value;
    Refresh();
}

void AudioSource::SetPitch(float value) {
    pitch_ = std::clamp(value, 0.0f, 3.0f);
    Refresh();
}

void AudioSource::SetLoop(bool value) {
    loop_ = value;
    Refresh();
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioSystem& audio = AudioSystem::Current();
    AudioMixer& m = audio.mixer();
    // Stop the old voice before its id is overwritten, or it would sound on with nothing left to
    // stop it by.
    if (voice_) m.Stop(voice_);
    paused_ = false;
    // A tune is only made where it is heard.
    if (audio.deviceOpen()) clip.Prepare();
    // An empty clip makes Start return 0, which leaves the source with no main voice.
    voice_ = m.Start(clip.shared(), {mute_ ? 0.0f : volume_, pitch_, loop_, false});
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot") || !oneShot.valid()) return;
    AudioSystem& audio = AudioSystem::Current();
    AudioMixer& m = audio.mixer();
    if (audio.deviceOpen()) oneShot.Prepare();
    const float scale = std::max(0.0f, volumeScale);
    // On a paused source the one-shot starts paused too, and waits for UnPause.
    uint32_t id =
        m.Start(oneShot.shared(), {(mute_ ? 0.0f : volume_) * scale, pitch_, false, paused_});
    if (id) oneShots_.push_back({id, scale});
    // The new voice already has its settings; this drops ended one-shots, so the list does not
    // keep growing on a source that is triggered often.
    Refresh();
}

void AudioSource::Stop() {
    AudioMixer* m = MixerOrNull();
    if (m) {
        if (voice_) m->Stop(voice_);
        for (const OneShot& s : oneShots_) m->Stop(s.voice);
    }
    // The ids are forgotten even when there is no mixer to tell.
    voice_ = 0;
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    paused_ = true;
    Refresh();
}

void AudioSource::UnPause() {
    paused_ = false;
    Refresh();
}

bool AudioSource::isPlaying() const {
    AudioMixer* m = MixerOrNull();
    if (!m || paused_) return false;
    if (voice_ && m->Exists(voice_)) return true;
    for (const OneShot& s : oneShots_)
        if (m->Exists(s.voice)) return true;
    return false;
}

float AudioSource::time() const {
    AudioMixer* m = MixerOrNull();
    // A voice that has ended reads as 0, because Position returns 0 for an unknown id.
    return m && voice_ ? m->Position(voice_) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip.valid()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine

using engine::AudioSource;

// Volume, mute, pitch and loop are registered with their setters, so values are clamped where
// needed and reach playing voices. A changed clip is only picked up by the next Play.
KERBSIDE_COMPONENT(AudioSource, "AudioSource") {
    type.Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
        .Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch)
        .Property("loop", &AudioSource::loop, &AudioSource::SetLoop)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause);
}
