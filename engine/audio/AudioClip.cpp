/*
 * Creates sound clips whose samples are there at once, are rendered on a thread started right
 * away, or are rendered on first use. The last two state their length beforehand, and Make fills
 * in the samples and then signals ready_ and made_. data() starts a pending render and blocks
 * until it is done; Prepare gets one going ahead of time. Makers collects the threads of on-demand
 * clips so that they can be joined together.
 */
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

namespace {
// Makes the samples into `d` and lets every waiter and the mixer see them.
void Make(AudioClip::Data& d, const std::function<std::vector<float>()>& make,
          std::promise<void>& done) {
    std::vector<float> samples;
    try {
        samples = make();
    } catch (const std::exception& e) {
        Log::Error("sound \"" + d.name + "\" could not be made, it stays silent: " + e.what());
    }
    // Holds the result to the announced length: 100 stereo frames give 200 samples, with a shorter
    // result padded with zeros and a longer one cut. After a caught exception the vector is empty,
    // so the clip becomes all silence.
    samples.resize(d.framesToCome_ * static_cast<size_t>(d.channels));
    d.samples = std::move(samples);
    // Released after the samples are in place, so a thread that sees ready_ through an acquire
    // load also sees them.
    d.ready_.store(true, std::memory_order_release);
    done.set_value();
}

std::shared_ptr<AudioClip::Data> ToCome(std::string name, int sampleRate, int channels,
                                        size_t frames, std::shared_ptr<std::promise<void>>& done) {
    auto d = NewData(std::move(name), sampleRate, channels);
    d->framesToCome_ = frames;
    d->ready_.store(false, std::memory_order_relaxed);
    done = std::make_shared<std::promise<void>>();
    d->made_ = done->get_future().share();
    return d;
}
}  // namespace

AudioClip AudioClip::Rendering(std::string name, int sampleRate, int channels, size_t frames,
                               std::function<std::vector<float>()> make, std::thread& worker) {
    std::shared_ptr<std::promise<void>> done;
    auto d = ToCome(std::move(name), sampleRate, channels, frames, done);
    // The thread shares ownership of the data, so the clip may be dropped while it renders. The
    // caller has to join worker before destroying it.
    worker = std::thread([d, done, make = std::move(make)] { Make(*d, make, *done); });
    return AudioClip(std::move(d));
}

AudioClip AudioClip::OnDemand(std::string name, int sampleRate, int channels, size_t frames,
                              std::function<std::vector<float>()> make,
                              std::shared_ptr<Makers> makers) {
    std::shared_ptr<std::promise<void>> done;
    auto d = ToCome(std::move(name), sampleRate, channels, frames, done);
    // The thread holds the clip, not the clip itself (that would never let it go).
    d->begin_ = [done, make = std::move(make),
                 makers = std::move(makers)](const std::shared_ptr<const Data>& self) {
        auto clip = std::const_pointer_cast<Data>(self);
        std::thread worker([clip, done, make] { Make(*clip, make, *done); });
        // Adopt moves the thread out only when it returns true. Otherwise it is joined here, and
        // the caller of Prepare waits for the whole render.
        if (!makers || !makers->Adopt(worker)) worker.join();
    };
    return AudioClip(std::move(d));
}

void AudioClip::Prepare() const {
    // call_once lets many threads ask at the same time and still starts a single render, which
    // matters because a promise can be set only once.
    if (data_ && data_->begin_) std::call_once(data_->begun_, data_->begin_, data_);
}

bool AudioClip::Makers::Adopt(std::thread& worker) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return false;
    threads_.push_back(std::move(worker));
    return true;
}

void AudioClip::Makers::JoinAll() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Closing under the lock means no thread can slip in after the swap. Joining happens
        // outside it, so a late Adopt is refused without waiting for the renders.
        closed_ = true;
        threads.swap(threads_);
    }
    for (std::thread& t : threads) t.join();
}

const AudioClip::Data* AudioClip::data() const {
    Prepare();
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
