#pragma once
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

// The sound card through SDL_mixer: opens the default output (or whatever
// SDL_AUDIODRIVER names) at 44.1 kHz 16-bit stereo and feeds it from the
// mixer on SDL's audio thread. Owned by the AudioSystem.
class AudioDevice {
public:
    explicit AudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False with SDL's reason in `error` when no device could be opened.
    bool Open(std::string* error);
    // Stops feeding the device and closes it; safe when not open.
    void Close();
    bool isOpen() const { return open_; }
    // Called by SDL's audio thread with room for `bytes` of output.
    void Fill(unsigned char* stream, int bytes);

private:
    AudioMixer& mixer_;
    bool open_ = false;
    std::vector<float> scratch_;
};

}  // namespace engine
