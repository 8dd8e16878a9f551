#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include "engine/core/Log.h"

#include "engine/audio/AudioSystem.h"
#include "engine/reflect/NamedAsset.h"

namespace engine {

AudioClip AudioClip::Load(const std::string& name) {
    return AudioSystem::Current().Clip(name);
}

namespace {
std::shared_ptr<AudioClip::Data> NewData(std::string name, int sampleRate, int channels) {
    if (channels < 1 || channels > 2) throw std::invalid_argument("a clip has 1 or 2 channels");
    if (sampleRate <= 0) throw std::invalid_argument("a clip's sample rate must be positive");
    auto d = std::make_shared<AudioClip::Data>();
    d->name = std::move(name);
    d->sampleRate = sampleRate;
    d->channels = channels;
    return d;
}
}  // namespace

AudioClip AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                 std::vector<float> samples) {
    auto d = NewData(std::move(name), sampleRate, channels);
    d->samples = std::move(samples);
    d->samples.resize(d->frames() * static_cast<size_t>(channels));
    return AudioClip(std::move(d));
}

AudioClip AudioClip::Rendering(std::string name, int sampleRate, int channels, size_t frames,
                               std::function<std::vector<float>()> make, std::thread& worker) {
    auto d = NewData(std::move(name), sampleRate, channels);
    d->framesToCome_ = frames;
    d->ready_.store(false, std::memory_order_relaxed);
    auto done = std::make_shared<std::promise<void>>();
    d->made_ = done->get_future().share();
    worker = std::thread([d, done, make = std::move(make)] {
        std::vector<float> samples;
        try {
            samples = make();
        } catch (const std::exception& e) {
            Log::Error("sound \"" + d->name + "\" could not be made, it stays silent: " + e.what());
        }
        samples.resize(d->framesToCome_ * static_cast<size_t>(d->channels));
        d->samples = std::move(samples);
        d->ready_.store(true, std::memory_order_release);
        done->set_value();
    });
    return AudioClip(std::move(d));
}

const AudioClip::Data* AudioClip::data() const {
    if (data_ && !data_->ready()) data_->made_.wait();
    return data_.get();
}

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

AudioClip FieldCodec<AudioClip>::Read(const nlohmann::json& j, LoadContext&) {
    return ReadAssetByName<AudioClip>(j, "a sound name");
}

nlohmann::json FieldCodec<AudioClip>::Write(const AudioClip& v, SaveContext&) {
    return WriteAssetName(v);
}

}  // namespace engine
