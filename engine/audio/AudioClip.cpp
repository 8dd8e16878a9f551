#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/reflect/NamedAsset.h"

namespace engine {

AudioClip AudioClip::Load(const std::string& name) {
    return AudioSystem::Current().Clip(name);
}

AudioClip AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                 std::vector<float> samples) {
    if (channels < 1 || channels > 2) throw std::invalid_argument("a clip has 1 or 2 channels");
    if (sampleRate <= 0) throw std::invalid_argument("a clip's sample rate must be positive");
    auto d = std::make_shared<Data>();
    d->name = std::move(name);
    d->sampleRate = sampleRate;
    d->channels = channels;
    d->samples = std::move(samples);
    d->samples.resize(d->frames() * static_cast<size_t>(channels));
    return AudioClip(std::move(d));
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
