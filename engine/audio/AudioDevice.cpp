#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/audio/AudioMixer.h"

namespace engine {

namespace {
constexpr int kChunkFrames = 1024;

void HookCallback(void* user, Uint8* stream, int len) {
    static_cast<AudioDevice*>(user)->Fill(stream, len);
}
}  // namespace

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open(std::string* error) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // No format changes allowed: SDL converts if the card wants something
    // else, so Fill always writes 16-bit stereo.
    if (Mix_OpenAudioDevice(AudioMixer::kOutputRate, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) !=
        0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    scratch_.assign(static_cast<size_t>(kChunkFrames) * 8, 0.0f);
    open_ = true;
    // The mixer replaces SDL_mixer's music player; SDL_mixer's own channels
    // stay silent and are mixed on top.
    Mix_HookMusic(HookCallback, this);
    return true;
}

void AudioDevice::Close() {
    if (!open_) return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void AudioDevice::Fill(unsigned char* stream, int bytes) {
    const int frames = bytes / 4;
    if (scratch_.size() < static_cast<size_t>(frames) * 2)
        scratch_.resize(static_cast<size_t>(frames) * 2);
    mixer_.Mix(scratch_.data(), frames);
    for (int k = 0; k < frames * 2; ++k) {
        float s = std::clamp(scratch_[static_cast<size_t>(k)], -1.0f, 1.0f);
        const int16_t v = static_cast<int16_t>(std::lround(s * 32767.0f));
        std::memcpy(stream + static_cast<size_t>(k) * 2, &v, 2);
    }
}

}  // namespace engine
