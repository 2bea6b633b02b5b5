#pragma once
// Records of the game server's event commands (music, choices, fades,
// effects, motion flags, camera work, voice, scale and tint) for the realm's
// scripts and the tests.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// The commands of one or more u32 values, or none: 1514, 1517, 1518, 1562,
// 1564, 1565, 1569 (four values), 1571.
std::vector<uint8_t> EventWordsRecord(uint16_t id, const std::vector<uint32_t>& values);
std::vector<uint8_t> EventMusicPlayRecord(uint32_t music, uint8_t a, uint8_t b, uint32_t c);

struct EventChoice {
    std::string title;
    std::vector<std::string> entries;
    std::vector<uint8_t> flags;
    std::string caption;
    uint8_t option = 0;
    uint32_t talkSeconds = 0;
};
std::vector<uint8_t> EventChoiceRecord(const EventChoice& choice);
std::vector<uint8_t> EventFadeRecord(uint8_t direction, uint8_t a, uint8_t b, uint32_t c, uint8_t d);
std::vector<uint8_t> EventHidePlayerRecord(uint8_t a, uint8_t b);

struct EventEffect {
    uint32_t owner = 0;
    uint32_t effectId = 0;
    uint32_t eventKey = 0;
    uint8_t cellX = 0;
    uint8_t cellY = 0;
    uint16_t height = 0;
    uint32_t speed = 0;
    uint8_t shown = 1;
    uint8_t repeat = 0;
    uint8_t deferred = 1;
};
std::vector<uint8_t> EventEffectRecord(const EventEffect& effect);
std::vector<uint8_t> EventMotionFlagsRecord(uint32_t mode, uint32_t flags, uint8_t deferred);

// c1..c6, the deferred flag, c7, the selector, c8, c9.
struct EventCameraWork {
    std::array<uint16_t, 6> c{};
    uint8_t deferred = 1;
    uint8_t c7 = 0;
    uint8_t selector = 0;
    uint16_t c8 = 0;
    uint32_t c9 = 0;
};
std::vector<uint8_t> EventCameraWorkRecord(const EventCameraWork& work);
std::vector<uint8_t> EventCameraScriptRecord(uint32_t script, uint8_t deferred);
std::vector<uint8_t> EventEffectStopRecord(uint32_t effectId, uint32_t eventKey, uint8_t deferred);
std::vector<uint8_t> EventVoiceRecord(uint32_t voiceId, uint8_t value);
std::vector<uint8_t> EventScreenTintRecord(uint8_t mode, uint32_t ms, uint32_t form);

}  // namespace realm
