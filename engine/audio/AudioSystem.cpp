/*
 * Finds clips by name, loading a WAV or a recipe on first use and caching the result, and owns the
 * mixer, the output device and the keeper of the background threads. Voices are moved on by one of
 * two clocks: the device's audio thread calling Mix while a device is open, or LateFrame calling
 * Advance while none is. Master volume and listener counts meet in RefreshGain, which sets the one
 * gain the mixer applies to every voice.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/AssetName.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Any WAV SDL reads, as float samples at the output rate with 1 or 2 channels.
AudioClip LoadWav(const std::filesystem::path& file, const std::string& name) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &format, &buffer, &length))
        throw std::runtime_error(file.string() + ": " + SDL_GetError());
    // Files with more than two channels are converted down to stereo, as the mixer reads only mono
    // or interleaved stereo.
    const int channels = std::min<int>(format.channels, 2);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), AudioMixer::kOutputRate) < 0) {
        SDL_FreeWAV(buffer);
        throw std::runtime_error(file.string() + ": " + SDL_GetError());
    }
    // SDL converts in place, so the buffer needs room for the data at its largest: 1000 bytes of
    // 16-bit mono hold 500 samples, which take 2000 bytes as floats.
    std::vector<Uint8> work(static_cast<size_t>(length) *
                            static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.len = static_cast<int>(length);
    cvt.buf = work.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        throw std::runtime_error(file.string() + ": " + SDL_GetError());
    // SDL sets len_cvt only when it converts; a file already in the target format keeps its
    // original length.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return AudioClip::FromSamples(name, AudioMixer::kOutputRate, channels, std::move(samples));
}

// Tunes take a good part of a second to make; they are made in the
// background so no scene waits for them. Short sounds are made at once.
constexpr double kBackgroundSeconds = 4.0;

AudioClip LoadRecipe(const std::filesystem::path& file, const std::string& name,
                     const std::shared_ptr<AudioClip::Makers>& makers) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::shared_ptr<const Synthesizer::Score> score;
    try {
        // The parser is told to throw on bad text and to skip comments. An unreadable file arrives
        // as empty text and fails here as well, so the rethrow below names the file in either
        // case.
        score = Synthesizer::Read(nlohmann::json::parse(ss.str(), nullptr, true, true));
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    // The length comes from the score without rendering it, which is what lets a long tune be
    // handed out at once. A score of exactly 4 s already counts as long.
    const size_t frames = Synthesizer::Frames(*score);
    if (static_cast<double>(frames) < kBackgroundSeconds * Synthesizer::kSampleRate)
        return AudioClip::FromSamples(name, Synthesizer::kSampleRate, 1,
                                      Synthesizer::RenderScore(*score));
    return AudioClip::OnDemand(
        name, Synthesizer::kSampleRate, 1, frames,
        [score] {
            // One tune at a time: making one needs several times its own size.
            static std::mutex oneAtATime;
            std::lock_guard<std::mutex> lock(oneAtATime);
            return Synthesizer::RenderScore(*score);
        },
        makers);
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine),
      root_(engine.config().assetRoot / "sounds"),
      makers_(std::make_shared<AudioClip::Makers>()) {}

AudioSystem::~AudioSystem() {
    // The device goes first so that its audio thread stops pulling from mixer_ before the members
    // are destroyed. Joining the makers then makes sure no rendering thread they hold outlives the
    // system.
    CloseDevice();
    makers_->JoinAll();
}

AudioSystem& AudioSystem::Current() {
    return Engine::Current().Subsystem<AudioSystem>();
}

bool AudioSystem::IsValidName(const std::string& name) {
    return AssetName::IsSafe(name);
}

AudioClip AudioSystem::Clip(const std::string& name) {
    // The cache comes before the files, so a clip registered under this name is returned even if a
    // sound file has the same name.
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // Names come from data files: they must not reach outside the sounds folder.
    if (!IsValidName(name)) throw std::runtime_error("\"" + name + "\" is not a sound name");
    const std::filesystem::path wav = root_ / (name + ".wav");
    const std::filesystem::path recipe = root_ / (name + ".json");
    AudioClip clip;
    if (std::filesystem::exists(wav))
        clip = LoadWav(wav, name);
    else if (std::filesystem::exists(recipe))
        clip = LoadRecipe(recipe, name, makers_);
    else
        throw std::runtime_error("no sound \"" + name + "\": neither " + wav.string() + " nor " +
                                 recipe.string() + " exists");
    // Only a successful load is cached; after an exception the next call tries the files again.
    clips_[name] = clip;
    return clip;
}

void AudioSystem::RegisterClip(const AudioClip& clip) {
    // Registering a name again replaces the cached clip, while handles given out earlier keep the
    // samples they share.
    if (clip.valid()) clips_[clip.name()] = clip;
}

bool AudioSystem::OpenDevice() {
    if (device_ && device_->isOpen()) return true;
    // The device object is kept after a failed attempt, so a later call can try to open it again.
    if (!device_) device_ = std::make_unique<AudioDevice>(mixer_);
    std::string error;
    if (!device_->Open(&error)) {
        Log::Warning("no sound device (" + error + "): the game carries on without sound");
        return false;
    }
    Log::Info("sound device open");
    return true;
}

void AudioSystem::CloseDevice() {
    if (device_) device_->Close();
}

bool AudioSystem::deviceOpen() const {
    return device_ && device_->isOpen();
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    RefreshGain();
}

bool AudioSystem::audible() const {
    // With two listeners and one enabled the game is heard; with one listener, disabled, it is
    // silent.
    return listeners_ == 0 || enabledListeners_ > 0;
}

void AudioSystem::ListenerAdded(int delta) {
    listeners_ = std::max(0, listeners_ + delta);
    RefreshGain();
}

void AudioSystem::ListenerEnabled(int delta) {
    enabledListeners_ = std::max(0, enabledListeners_ + delta);
    RefreshGain();
}

void AudioSystem::RefreshGain() {
    // Silence leaves masterVolume_ untouched, so the volume returns when a listener is enabled
    // again. Voices keep moving at zero gain.
    mixer_.SetMasterGain(audible() ? masterVolume_ : 0.0f);
}

void AudioSystem::LateFrame() {
    // With a device open, Mix already moves the voices; advancing them here too would run them at
    // about twice their speed.
    if (!deviceOpen()) mixer_.Advance(engine_.time().unscaledDeltaTime);
}

}  // namespace engine
