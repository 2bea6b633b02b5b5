#pragma once
// The headless sound device: a software mixer that follows platform::GetClock().
// Every call first moves the buffers' cursors to the clock's present time,
// so a test that installs a ManualClock plays sound by stepping the clock.
// The mix is kept only while recording, as interleaved 16-bit stereo at the
// primary rate.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/backend_common.h"
#include "platform/sound/sound_device.h"
#include "platform/sound/sound_math.h"

namespace platform::sound {

struct HeadlessMixer;

// What the mixer does with one buffer right now.
struct HeadlessVoice {
    bool playing = false;
    bool looping = false;
    bool lost = false;
    uint32_t frequency = 0;
    float distanceGain = 1.0f;  // 3D roll-off alone
    StereoGains gains;          // volume, pan or 3D direction, roll-off together
};

class HeadlessSoundDevice final : public SoundDevice {
public:
    HeadlessSoundDevice();
    ~HeadlessSoundDevice() override;

    SoundResult SetCooperativeLevel(uint32_t level) override;
    SoundResult SetPrimaryFormat(const WaveFormat& format) override;
    SoundListener3D* GetListener() override;
    SoundResult CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>* out) override;
    SoundResult DuplicateSoundBuffer(SoundBuffer& source, std::unique_ptr<SoundBuffer>* out) override;

    // Moves every cursor to the clock's present time.
    void Sync();
    // Marks every buffer lost (as when another program takes the device).
    void LoseBuffers();
    // Keeps the mix from now on (and drops what was kept), or stops keeping it.
    void RecordMix(bool on);
    // The mix kept since the last call.
    std::vector<int16_t> TakeMix();
    ListenerValues Listener();
    WaveFormat PrimaryFormat();
    // Number of buffers that exist (duplicates included).
    size_t BufferCount();
    // The mixer's view of a buffer of this device; nothing for another's.
    std::optional<HeadlessVoice> Voice(SoundBuffer& buffer);

private:
    std::shared_ptr<HeadlessMixer> mixer_;
    std::unique_ptr<SoundListener3D> listener_;
};

SoundResult CreateHeadlessSoundDevice(std::unique_ptr<SoundDevice>* out);

}  // namespace platform::sound
