#pragma once
// Sound capture from the system's audio input devices: a list of devices
// (a friendly name for people, a display name that opens the device), and a
// device opened for 16-bit PCM at a given rate and channel count that
// collects what it hears from Start to Stop.
//
// Two backends, chosen with the sound device's (SelectSoundBackend): OpenAL
// Soft's capture interface, and a headless one whose devices a test
// installs and feeds (HeadlessCaptureSource).
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform::sound {

struct CaptureDeviceEntry {
    std::u16string friendlyName;
    std::string displayName;
};

class SoundCapture {
public:
    virtual ~SoundCapture() = default;
    virtual uint32_t Rate() const = 0;
    virtual uint16_t Channels() const = 0;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    // Appends every sample captured since the last call (interleaved 16-bit)
    // and returns how many sample frames it appended.
    virtual size_t Read(std::vector<int16_t>* out) = 0;
};

// The audio input devices of the selected backend, the default one first.
std::vector<CaptureDeviceEntry> EnumerateCaptureDevices();
// Opens the device of that display name; null (with *error set) when it is
// not there or cannot capture 16-bit PCM at that rate (1 or 2 channels).
std::unique_ptr<SoundCapture> OpenCaptureDevice(const std::string& displayName, uint32_t rate, uint16_t channels,
                                                std::string* error);

// A headless input device: listed while it exists; what a test pushes is
// what the opened device hears while it is started.
class HeadlessCaptureSource {
public:
    HeadlessCaptureSource(std::u16string friendlyName, std::string displayName);
    ~HeadlessCaptureSource();
    HeadlessCaptureSource(const HeadlessCaptureSource&) = delete;
    HeadlessCaptureSource& operator=(const HeadlessCaptureSource&) = delete;

    // Samples at the opened device's rate and channel count; dropped while
    // no opened device is started.
    void Push(std::span<const int16_t> samples);
    bool IsCapturing() const;

    const CaptureDeviceEntry& Entry() const { return entry_; }

private:
    friend class HeadlessCapture;
    CaptureDeviceEntry entry_;
    mutable std::mutex lock_;
    bool capturing_ = false;
    std::vector<int16_t> heard_;
};

// The OpenAL backend's own calls (the selected-backend functions above use them).
std::vector<CaptureDeviceEntry> EnumerateOpenALCaptureDevices();
std::unique_ptr<SoundCapture> OpenOpenALCaptureDevice(const std::string& displayName, uint32_t rate,
                                                      uint16_t channels, std::string* error);

}  // namespace platform::sound
