/*
 * Reports the component's lifetime and enabled state to the AudioSystem as +1 and -1 steps on two
 * counts, which decide whether the master volume or silence reaches the mixer.
 */
#include "engine/audio/AudioListener.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

namespace {
// Null once the engine or its AudioSystem is gone, which the disable and destroy paths must
// survive.
AudioSystem* SystemOrNull() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindSubsystem<AudioSystem>() : nullptr;
}
}  // namespace

void AudioListener::SetVolume(float volume) {
    AudioSystem::Current().SetMasterVolume(volume);
}

float AudioListener::volume() {
    return AudioSystem::Current().masterVolume();
}

void AudioListener::Awake() {
    AudioSystem::Current().ListenerAdded(1);
}

void AudioListener::OnEnable() {
    AudioSystem::Current().ListenerEnabled(1);
}

void AudioListener::OnDisable() {
    if (AudioSystem* s = SystemOrNull()) s->ListenerEnabled(-1);
}

void AudioListener::OnDestroy() {
    if (AudioSystem* s = SystemOrNull()) s->ListenerAdded(-1);
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::AudioListener, "AudioListener") {}
