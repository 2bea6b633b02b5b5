#pragma once
// The partner-protect rooms as the client keeps them: the page of rooms last
// listed, the room the player asked for, is in and looks at, the member lines
// of the viewed room, the stage's points, waves and result, and the one
// request at a time that the busy flag allows. Room passwords pass through
// the join and create requests only: they are never kept or written to a log.
// The windows of the family register their hooks; this layer never includes
// them. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/member_manager.h"

// One room: the list page, the room entered, asked for and looked at.
struct RoomRecord {
    std::u16string name;
    std::u16string masterName;
    std::u16string comment;
    int32_t memberCount = 0;
    int32_t memberLimit = 0;
    int32_t passwordFlag = 0;  // non-zero: the room has a password
    int32_t inStage = 0;       // non-zero: the room plays its stage
    int32_t stageEntryId = -1;
    int32_t roomId = -1;
    void Assign(const RoomRecord& other) { *this = other; }
};

// One line of the stage result: kind -2 cleared with a rank, -1 failed,
// 0 points, 1 an item (id and count).
struct PPResultEntry {
    int32_t kind = 0;
    int32_t itemId = 0;
    int32_t value = 0;
    bool operator==(const PPResultEntry&) const = default;
};

// What the family's windows do when the manager tells them; each hook may be
// empty (no window registered).
struct PartnerProtectWindowHooks {
    std::function<void()> openList;          // 9052: open or activate the list window
    std::function<void()> refreshList;       // the page changed
    std::function<void()> closeList;
    std::function<bool()> isListOpen;
    std::function<void()> runListUpdate;     // the list window asks for its page again
    std::function<void()> openCreate;        // the server let the player create a room
    std::function<void()> openMenu;          // open, or activate and refresh
    std::function<void()> closeMenu;
    std::function<void()> refreshMenuStatus;
    std::function<void()> updateMenuLayout;
    std::function<void()> reloadMenuSkills;
    std::function<void()> closeEdit;
    std::function<void()> showMember;        // open the member window or refresh it
    std::function<void()> closeMember;
    std::function<void()> openResult;
    std::function<void()> openCamera;
    std::function<void(int32_t seconds)> startRespawn;
    std::function<void()> closeRespawn;
    std::function<void()> closePicture;      // the wave announcement's picture window
    std::function<void(const char* key)> notice;  // an OK box without owner showing the key's text
};
PartnerProtectWindowHooks& GetPartnerProtectWindowHooks();

// The room data of the manager.
struct PartnerProtectRoomState {
    std::vector<RoomRecord> page;
    int32_t pageCount = 0;
    int32_t currentPage = 0;
    RoomRecord current;
    RoomRecord pending;
    RoomRecord viewed;
    std::vector<MemberEntry> viewedMembers;  // 9062's member lines
    int32_t points = 0;
    int32_t waveCount = 0;
    int32_t currentWave = 0;
    std::vector<PPResultEntry> result;
    int32_t resultNumber1 = 0;
    int32_t resultNumber2 = 0;
    int32_t cleared = 0;
    int32_t stagePhase = 0;  // 0 before the stage, 1 running, 2 ended
    bool inRoom = false;
    bool memberWindowRefresh = false;  // the last room information came from the member window
    int32_t kickSlot = -1;
    std::u16string kickName;
    // The protected target and the placed objects.
    int32_t protectedTarget = 0;
    int64_t lastHp = 0;
    int32_t damagePhase = 0;
    std::map<int32_t, int32_t> placedCounts;  // by skill id
    int32_t placedTotal = 0;
};

// Answer codes of the room messages: bit 7 marks a failure.
inline bool IsPartnerProtectFailure(int32_t code) { return static_cast<int8_t>(code) < 0; }

namespace partner_protect_rooms {
// The longest texts a room request carries, with their zero byte.
constexpr int32_t kNameBytes = 46;
constexpr int32_t kCommentBytes = 136;
constexpr int32_t kPasswordBytes = 16;
// How long a request may stay unanswered before another may go out.
constexpr uint32_t kBusyLimitMs = 15000;
constexpr int32_t kStageMapKind = 17;
constexpr int32_t kLastWaveMusic = 1156;
}  // namespace partner_protect_rooms

// The request results of the manager.
enum class PPRequest { kSent, kBusy, kTooLong, kNotSent };

// The senders the manager uses; the session's by default (tests and the
// realm's scripted peers leave them as they are).
struct PartnerProtectRoomSenders {
    std::function<int32_t(int32_t page, int32_t stage, int32_t difficulty)> list;
    std::function<int32_t()> createOpen;
    std::function<int32_t(const uint8_t*, int32_t, const uint8_t*, int32_t, const uint8_t*, int32_t, int32_t,
                          int32_t)>
        create;
    std::function<int32_t(const uint8_t*, int32_t, const uint8_t*, int32_t, const uint8_t*, int32_t, int32_t,
                          int32_t)>
        edit;
    std::function<int32_t(int32_t roomId)> roomInfo;
    std::function<int32_t(int32_t roomId, const uint8_t*, int32_t)> join;
    std::function<int32_t(int32_t value)> ready;
    std::function<int32_t()> listClose;
};
PartnerProtectRoomSenders& GetPartnerProtectRoomSenders();
