/*
 * Records 16-bit sound through OpenAL's capture interface. Enumeration supplies device names, and
 * one of them, or an empty name for the default device, opens a capture object that owns the
 * OpenAL device. After Start the sound gathers in OpenAL's ring, and the caller polls Read to
 * append what has arrived.
 */
#include <AL/al.h>
#include <AL/alc.h>

#include <cstring>

#include "platform/os/unicode.h"
#include "platform/sound/sound_capture.h"

namespace platform::sound {

namespace {

// Half a second of sound waits in OpenAL's ring between two reads.
constexpr uint32_t kRingDivisor = 2;

class OpenALCapture final : public SoundCapture {
public:
    OpenALCapture(ALCdevice* device, uint32_t rate, uint16_t channels)
        : device_(device), rate_(rate), channels_(channels) {}
    ~OpenALCapture() override {
        Stop();
        alcCaptureCloseDevice(device_);
    }

    uint32_t Rate() const override { return rate_; }
    uint16_t Channels() const override { return channels_; }
    bool Start() override {
        alcCaptureStart(device_);
        // alcCaptureStart returns nothing, so the device's error state tells whether it worked.
        started_ = alcGetError(device_) == ALC_NO_ERROR;
        return started_;
    }
    void Stop() override {
        if (started_) alcCaptureStop(device_);
        started_ = false;
    }
    // Does not wait: with nothing captured it returns 0 and leaves out unchanged. The result
    // counts frames, not values, so 441 stereo frames append 882 values.
    size_t Read(std::vector<int16_t>* out) override {
        ALCint available = 0;
        alcGetIntegerv(device_, ALC_CAPTURE_SAMPLES, 1, &available);
        if (available <= 0) return 0;
        const size_t at = out->size();
        out->resize(at + static_cast<size_t>(available) * channels_);
        alcCaptureSamples(device_, out->data() + at, available);
        return static_cast<size_t>(available);
    }

private:
    ALCdevice* device_;
    uint32_t rate_;
    uint16_t channels_;
    bool started_ = false;
};

}  // namespace

// The capture list is a run of names each ended by a zero byte, the run
// ended by an empty name.
std::vector<CaptureDeviceEntry> EnumerateOpenALCaptureDevices() {
    std::vector<CaptureDeviceEntry> entries;
    const char* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    const char* preferred = alcGetString(nullptr, ALC_CAPTURE_DEFAULT_DEVICE_SPECIFIER);
    for (const char* name = list; name && *name; name += std::strlen(name) + 1) {
        CaptureDeviceEntry entry{Utf8ToUtf16(name).text, name};
        // The default device is moved to the front; the others keep OpenAL's order. A null list
        // gives an empty result.
        if (preferred && entry.displayName == preferred) {
            entries.insert(entries.begin(), std::move(entry));
        } else {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

std::unique_ptr<SoundCapture> OpenOpenALCaptureDevice(const std::string& displayName, uint32_t rate,
                                                      uint16_t channels, std::string* error) {
    const ALCenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // OpenAL picks its default device for a null name. The ring size is in frames, so 44100 Hz
    // gives 22050.
    ALCdevice* device = alcCaptureOpenDevice(displayName.empty() ? nullptr : displayName.c_str(), rate, format,
                                             static_cast<ALCsizei>(rate / kRingDivisor));
    if (!device) {
        if (error) *error = "cannot open the capture device";
        return nullptr;
    }
    return std::make_unique<OpenALCapture>(device, rate, channels);
}

}  // namespace platform::sound
