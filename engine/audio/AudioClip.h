#pragma once
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/reflect/FieldCodec.h"

namespace engine {

// A sound: float samples (interleaved when stereo) at a sample rate. Shared
// and read-only; this class is a cheap handle, and an empty one plays
// nothing. Clips come from the running engine's AudioSystem by name
// (assets/sounds/<name>.wav, or a synthesiser recipe <name>.json) or are made
// from samples in code.
class AudioClip {
public:
    struct Data {
        std::string name;
        int sampleRate = 44100;
        int channels = 1;
        // Only to be read once ready() (data() waits for it).
        std::vector<float> samples;
        // False while the samples are still being made in the background (see
        // Rendering); such a clip plays on as silence until they are there.
        bool ready() const { return ready_.load(std::memory_order_acquire); }
        size_t frames() const {
            if (!ready()) return framesToCome_;
            return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
        }
        float length() const {
            return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate)
                                  : 0.0f;
        }

        std::atomic<bool> ready_{true};
        size_t framesToCome_ = 0;
        std::shared_future<void> made_;
        // Set for a clip made only once asked for (OnDemand): starts making it.
        std::function<void(const std::shared_ptr<const Data>&)> begin_;
        mutable std::once_flag begun_;
    };

    // Who runs the threads that make on-demand clips: `Adopt` takes one and
    // joins it later, or refuses (returns false) once it is closing, and the
    // clip is then made where it is asked for.
    class Makers {
    public:
        bool Adopt(std::thread& worker);
        void JoinAll();

    private:
        std::mutex mutex_;
        std::vector<std::thread> threads_;
        bool closed_ = false;
    };

    AudioClip() = default;
    explicit AudioClip(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

    // The running engine's clip of that name, loaded on first use. Throws
    // std::runtime_error naming the file when it is missing or unreadable.
    static AudioClip Load(const std::string& name);
    // A clip from samples; 1 or 2 channels. Register it with the AudioSystem
    // to find it by name (and copy objects that refer to it).
    static AudioClip FromSamples(std::string name, int sampleRate, int channels,
                                 std::vector<float> samples);
    // A clip of `frames` frames whose samples `make` produces on a thread of
    // its own, so a long one (a tune) costs nothing where it is loaded. Its
    // length is known at once; until the samples are there it plays as
    // silence (time runs on as usual). The returned thread is the caller's to
    // join. Whatever `make` returns is cut or padded to `frames`.
    static AudioClip Rendering(std::string name, int sampleRate, int channels, size_t frames,
                               std::function<std::vector<float>()> make, std::thread& worker);
    // The same, but nothing is made until the clip is asked for: played where
    // it is heard (Prepare) or its samples read (data()). A tune nobody hears
    // (no sound device, a headless run) then costs neither time nor memory.
    static AudioClip OnDemand(std::string name, int sampleRate, int channels, size_t frames,
                              std::function<std::vector<float>()> make,
                              std::shared_ptr<Makers> makers);
    // Starts making an on-demand clip's samples in the background (once).
    void Prepare() const;

    bool valid() const { return data_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::string& name() const;
    float length() const { return data_ ? data_->length() : 0.0f; }
    int channels() const { return data_ ? data_->channels : 0; }
    // Waits for the samples of a clip still being made.
    const Data* data() const;
    const std::shared_ptr<const Data>& shared() const { return data_; }
    bool operator==(const AudioClip& o) const { return data_ == o.data_; }

private:
    std::shared_ptr<const Data> data_;
};

// In data: the clip's name as text, or null. A name that does not load is a
// load error.
template <>
struct FieldCodec<AudioClip> {
    static constexpr const char* Name = "audio clip";
    static AudioClip Read(const nlohmann::json& j, LoadContext& c);
    static nlohmann::json Write(const AudioClip& v, SaveContext& c);
};

}  // namespace engine
