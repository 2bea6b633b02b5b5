#pragma once
// Values of the sound device model: result codes, buffer capability bits,
// status and play flags, 3D modes, and the PCM wave format. The numbers are
// the ones the client's sound code was written against.
#include <cstdint>
#include <optional>

namespace platform::sound {

using SoundResult = int32_t;
inline constexpr SoundResult DS_OK = 0;
inline constexpr SoundResult DSERR_GENERIC = -1;
inline constexpr SoundResult DSERR_INVALIDPARAM = -2;
inline constexpr SoundResult DSERR_INVALIDCALL = -3;
inline constexpr SoundResult DSERR_BUFFERLOST = -4;
inline constexpr SoundResult DSERR_PRIOLEVELNEEDED = -5;
inline constexpr SoundResult DSERR_NODRIVER = -6;
inline constexpr SoundResult DSERR_UNSUPPORTED = -7;
inline constexpr bool Succeeded(SoundResult r) { return r >= 0; }

// Buffer capability bits.
inline constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
inline constexpr uint32_t DSBCAPS_STATIC = 0x2;
inline constexpr uint32_t DSBCAPS_CTRL3D = 0x10;
inline constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
inline constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
inline constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
inline constexpr uint32_t DSBCAPS_CTRLPOSITIONNOTIFY = 0x100;
inline constexpr uint32_t DSBCAPS_CTRLFX = 0x200;
inline constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;
inline constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;
inline constexpr uint32_t DSBCAPS_LOCDEFER = 0x40000;

// Status bits and play flags.
inline constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
inline constexpr uint32_t DSBSTATUS_BUFFERLOST = 0x2;
inline constexpr uint32_t DSBSTATUS_LOOPING = 0x4;
inline constexpr uint32_t DSBPLAY_LOOPING = 0x1;

inline constexpr uint32_t DSSCL_NORMAL = 1;
inline constexpr uint32_t DSSCL_PRIORITY = 2;

// Volumes in hundredths of a decibel, pans from full left to full right,
// frequencies in Hz.
inline constexpr int32_t DSBVOLUME_MIN = -10000;
inline constexpr int32_t DSBVOLUME_MAX = 0;
inline constexpr int32_t DSBPAN_LEFT = -10000;
inline constexpr int32_t DSBPAN_RIGHT = 10000;
inline constexpr uint32_t DSBFREQUENCY_MIN = 100;
inline constexpr uint32_t DSBFREQUENCY_MAX = 200000;
inline constexpr uint32_t DSBSIZE_MIN = 4;
inline constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

// 3D processing modes and when a 3D setting takes effect.
inline constexpr uint32_t DS3DMODE_NORMAL = 0;
inline constexpr uint32_t DS3DMODE_HEADRELATIVE = 1;
inline constexpr uint32_t DS3DMODE_DISABLE = 2;
inline constexpr uint32_t DS3D_IMMEDIATE = 0;
inline constexpr uint32_t DS3D_DEFERRED = 1;

inline constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
    uint16_t formatTag = WAVE_FORMAT_PCM;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    friend bool operator==(const WaveFormat&, const WaveFormat&) = default;
};

// A PCM format the devices can play: 1 or 2 channels of 8 or 16 bits, a
// block alignment and byte rate that agree with them, and a rate in range.
bool IsPlayablePcm(const WaveFormat& format);
// The format with block alignment and byte rate computed from the rest.
WaveFormat MakePcmFormat(uint16_t channels, uint32_t rate, uint16_t bits);

struct BufferDesc {
    uint32_t flags = 0;
    uint32_t bufferBytes = 0;  // 0 for the primary buffer
    std::optional<WaveFormat> format;  // none for the primary buffer
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

}  // namespace platform::sound
