#pragma once
// The voice player: a volume (0..100) and a muted flag applied to every
// playing voice.
#include <cstdint>

class VoicePlayer {
public:
    // Stores the flag; playing voices go to volume 0 when muted, else to
    // volume / 100.
    void SetMuted(bool muted) { muted_ = muted; }
    bool IsMuted() const { return muted_; }
    // Clamps the value to 0..100 and stores it.
    void SetVolume(int32_t value) { volume_ = value < 0 ? 0 : value > 100 ? 100 : value; }
    int32_t GetVolume() const { return volume_; }

private:
    int32_t volume_ = 100;
    bool muted_ = false;
};

VoicePlayer& GetVoicePlayer();
