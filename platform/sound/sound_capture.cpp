/*
 * Lists and opens audio inputs, passing the work to OpenAL when that backend is selected and
 * otherwise serving it from a registry of live headless sources. A source joins the registry when
 * constructed and leaves it when destroyed. Samples go from Push into the source's own queue and
 * out through Read on an opened device, under the source's lock; the registry has a separate one.
 * Queue and capturing flag live in the source, so devices opened on the same source share both.
 */
#include "platform/sound/sound_capture.h"

#include <algorithm>

#include "platform/sound/sound_device.h"

namespace platform::sound {

namespace {

std::mutex g_sourcesLock;
std::vector<HeadlessCaptureSource*> g_sources;

bool IsCapturableFormat(uint32_t rate, uint16_t channels) {
    return (channels == 1 || channels == 2) && rate >= 1000 && rate <= 192000;
}

}  // namespace

// A device opened on a headless source; the source outlives it.
class HeadlessCapture final : public SoundCapture {
public:
    HeadlessCapture(HeadlessCaptureSource* source, uint32_t rate, uint16_t channels)
        : source_(source), rate_(rate), channels_(channels) {}
    ~HeadlessCapture() override { Stop(); }

    uint32_t Rate() const override { return rate_; }
    uint16_t Channels() const override { return channels_; }
    bool Start() override {
        std::lock_guard hold(source_->lock_);
        source_->capturing_ = true;
        return true;
    }
    // Leaves the queued samples in place, so Read can still fetch them after stopping.
    void Stop() override {
        std::lock_guard hold(source_->lock_);
        source_->capturing_ = false;
    }
    size_t Read(std::vector<int16_t>* out) override {
        std::lock_guard hold(source_->lock_);
        // Counts whole frames only: with 5 stereo samples queued this is 2, so 4 samples move out
        // and the fifth waits for its partner.
        const size_t frames = source_->heard_.size() / channels_;
        out->insert(out->end(), source_->heard_.begin(), source_->heard_.begin() + frames * channels_);
        source_->heard_.erase(source_->heard_.begin(), source_->heard_.begin() + frames * channels_);
        return frames;
    }

private:
    HeadlessCaptureSource* source_;
    uint32_t rate_;
    uint16_t channels_;
};

HeadlessCaptureSource::HeadlessCaptureSource(std::u16string friendlyName, std::string displayName)
    : entry_{std::move(friendlyName), std::move(displayName)} {
    std::lock_guard hold(g_sourcesLock);
    g_sources.push_back(this);
}

HeadlessCaptureSource::~HeadlessCaptureSource() {
    std::lock_guard hold(g_sourcesLock);
    g_sources.erase(std::remove(g_sources.begin(), g_sources.end(), this), g_sources.end());
}

void HeadlessCaptureSource::Push(std::span<const int16_t> samples) {
    std::lock_guard hold(lock_);
    if (capturing_) heard_.insert(heard_.end(), samples.begin(), samples.end());
}

bool HeadlessCaptureSource::IsCapturing() const {
    std::lock_guard hold(lock_);
    return capturing_;
}

std::vector<CaptureDeviceEntry> EnumerateCaptureDevices() {
    if (SelectedSoundBackend() == SoundBackend::OpenAL) return EnumerateOpenALCaptureDevices();
    // Held through the loop because a source's destructor takes the same lock to unregister, so no
    // pointer dies during the copy.
    std::lock_guard hold(g_sourcesLock);
    std::vector<CaptureDeviceEntry> entries;
    for (const HeadlessCaptureSource* source : g_sources) entries.push_back(source->Entry());
    return entries;
}

std::unique_ptr<SoundCapture> OpenCaptureDevice(const std::string& displayName, uint32_t rate, uint16_t channels,
                                                std::string* error) {
    // Checked ahead of the backend choice, so both get the same limits; it also keeps zero
    // channels from the division in Read.
    if (!IsCapturableFormat(rate, channels)) {
        if (error) *error = "unsupported capture format";
        return nullptr;
    }
    if (SelectedSoundBackend() == SoundBackend::OpenAL) {
        return OpenOpenALCaptureDevice(displayName, rate, channels, error);
    }
    std::lock_guard hold(g_sourcesLock);
    // With equal display names, the source registered first wins.
    for (HeadlessCaptureSource* source : g_sources) {
        if (source->Entry().displayName == displayName) return std::make_unique<HeadlessCapture>(source, rate, channels);
    }
    if (error) *error = "no such capture device";
    return nullptr;
}

}  // namespace platform::sound
