#pragma once
// Speech balloons: every chat line, notice and announcement that reaches the
// screen goes through ShowChatBalloon, which logs it and, where the speaker
// and the settings allow, shows it as a balloon over the speaking character
// or as a panel at the top of the screen. One record per speaker lives in
// the balloon list until it expires or its character goes. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ChatBalloon {
    static constexpr size_t kTextChars = 127;
    int32_t speakerId = 0;
    std::u16string text;  // "$R" already a line break; at most 127 characters
    uint32_t colour = 0xFFFFFFFFu;
    int32_t width = 0;
    int32_t height = 0;
    std::array<int32_t, 4> frame{};  // left, top, right, bottom
    float screenX = 0, screenY = 0;
    float depth = 0;
    uint32_t expiry = 0;
    int32_t dead = 0;
    std::array<int32_t, 10> frameVariants{};
};

constexpr int32_t kBalloonAnnouncement = 0;
constexpr int32_t kBalloonLargeAnnouncement = -14;
constexpr int32_t kBalloonNotice = -9;
constexpr int32_t kBalloonPartyLine = -3;
constexpr uint32_t kBalloonColourCharacter = 0xFFFFFFFFu;
constexpr uint32_t kBalloonColourParty = 0xFF4FD1FFu;
constexpr uint32_t kBalloonColourAnnouncement = 0xFFFF659Bu;

// What the balloons read of the world; the shell installs them.
struct BalloonHooks {
    std::function<uint32_t()> tick;  // the millisecond tick
    std::function<std::pair<int32_t, int32_t>(const std::u16string& text, int32_t fontSlot, int32_t wrap)> extent;
    std::function<int32_t()> desktopRight;
    std::function<uint32_t(int32_t id)> kindFlags;       // the object kind bits
    std::function<bool(int32_t id)> charaExists;
    // The overhead screen point (x, y, depth) of a character's head.
    std::function<std::array<float, 3>(int32_t id)> overheadPoint;
    std::function<int32_t(const std::u16string& name)> partyMemberObjectId;  // 0 when none is live
    std::function<bool(int32_t petId)> isOwnPartner;  // the own player's pet of kind 23
    std::function<int32_t()> frameVariant;            // 0, 1 or 2
};
BalloonHooks& GetBalloonHooks();
BalloonHooks DefaultBalloonHooks();

// Returns 0. log: write the line to the chat log; name: the speaker's name
// when the message names it (or null); duration: milliseconds, 0 computed.
int32_t ShowChatBalloon(int32_t speakerId, const std::u16string& text, int32_t log, const char16_t* name,
                        uint32_t duration);
void UpdateChatBalloons();
// Deletes every record, forgets the last line and empties the chat log's
// line stores.
void ClearChatBalloons();
const std::vector<std::unique_ptr<ChatBalloon>>& ChatBalloonList();
// The last non-empty line handed to ShowChatBalloon and how many there were
// (the shell's tests read them).
const std::u16string& GetLastChatBalloonText();
int32_t GetChatBalloonCount();
