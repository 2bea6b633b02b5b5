#pragma once
// The partner-protect rooms as the room messages keep them (least versions
// of the manager's room data and of the room windows): the one-request busy
// flag, the room list of the page shown, the room entered, the member
// preview, the play state with its wave and result list, and which windows
// are open with what they show. Drawing comes with the windows. Main
// thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/window_record.h"

struct PartnerProtectRoomEntry {
    std::u16string name;
    std::u16string masterName;
    std::u16string comment;
    uint32_t roomId = 0;
    std::array<uint8_t, 3> flags{};  // A, B, C
    uint32_t valueD = 0;
    uint8_t flagE = 0;
};

struct PartnerProtectRoom {
    std::u16string name;
    std::u16string comment;
    uint8_t flag1 = 0;
    uint32_t value = 0;
    uint8_t flag2 = 0;
};

struct PartnerProtectPreviewMember {
    std::u16string name;
    uint32_t id = 0;
    std::array<uint8_t, 4> flags{};
};

// One line of the result window: {kind, value, count}.
struct PartnerProtectResultLine {
    int32_t kind = 0;
    uint32_t value = 0;
    uint32_t count = 0;
    bool operator==(const PartnerProtectResultLine&) const = default;
};

struct PartnerProtectRooms {
    static constexpr int32_t kPlaying = 1;
    static constexpr int32_t kEnded = 2;

    bool busy = false;  // a room request waits for its answer
    bool searchActive = false;
    uint16_t page = 0;
    uint16_t pageCount = 0;
    std::vector<PartnerProtectRoomEntry> list;
    PartnerProtectRoom joined;   // the room last joined
    PartnerProtectRoom current;  // the room the player is in
    bool inRoom = false;
    uint32_t infoRoomId = 0;     // the room whose information is awaited (0 none)
    uint8_t infoValue = 0;
    std::vector<PartnerProtectPreviewMember> preview;
    // Play.
    int32_t playState = 0;
    uint32_t startValue = 0;
    uint8_t stage = 0;
    uint8_t wave = 0;
    int32_t bgmWave = -1;  // the wave whose start changes the music (-1 none)
    uint32_t value = 0;
    uint8_t endedEarly = 0;
    uint32_t endValue1 = 0;
    uint32_t endValue2 = 0;
    std::vector<PartnerProtectResultLine> results;
    std::u16string kickName;  // the member the friend list asked to kick
    uint32_t respawnWait = 0;
    uint32_t respawnStart = 0;
};
PartnerProtectRooms& GetPartnerProtectRooms();

// A room window of the family: open and how often it was redrawn, and the
// lines the list window shows.
struct PartnerProtectWindows {
    WindowRecord list;
    std::u16string listSearchLine;
    std::u16string listPageLine;
    int32_t listRefreshCommands = 0;
    WindowRecord set;
    WindowRecord edit;
    WindowRecord member;
    WindowRecord menu;
    WindowRecord respawn;
    WindowRecord result;
    WindowRecord picture;  // the picture window of a wave announcement
    std::u16string picturePath;
    uint32_t pictureMs = 0;
    int32_t pictureFade = 0;
};
PartnerProtectWindows& GetPartnerProtectWindows();
void ResetPartnerProtectRooms();
