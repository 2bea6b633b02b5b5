#pragma once
// The friend list: the lobby server's friends of the player, one member
// entry each with a slot number 0..99 as its head value, the friend state
// (0 offline .. 12) as its online value, the friend's race and comment; and
// the own friend record (state and comment). Filled and changed only by the
// lobby's friend messages. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/member_manager.h"

// Tier of a job id: last digit 1 → 0, 3 → 1, 5 → 2, 7 → 3; job 120 → 3;
// anything else 0.
int32_t GetJobTier(int32_t job);

// What lobby message 220 tells of one friend.
struct FriendInfo {
    std::u16string name;
    uint8_t race = 0;
    int32_t jobId = 0;  // the wire's 16 bits, sign-extended by SetFriend
    int32_t level = 0;
    int32_t jobLevel = 0;
    uint32_t mapId = 0;
    uint8_t state = 0;  // friend state 0..12
    std::u16string comment;
};

class CFriendlistMng : public CMemberMng {
public:
    static constexpr int32_t kSlots = 100;
    static constexpr size_t kCommentChars = 255;     // a friend's comment
    static constexpr size_t kOwnCommentChars = 127;  // the own comment
    static constexpr int32_t kHiddenJob = -100;      // job of a friend of race 3
    static constexpr int32_t kRaceHidingJob = 3;

    CFriendlistMng() : CMemberMng(0) {}
    static CFriendlistMng& GetInstance();

    void Clear() override;
    // Modes 5 and 6 sort by map id; the others as every list.
    bool Refresh() override;

    // Lobby 213: a new entry with the id at the lowest free slot (0 when all
    // 100 are taken) and the name, when known; false when the id is listed.
    bool AddFriend(uint32_t characterId, const std::u16string& name = {});
    // Lobby 216: the removed entry's name, or nothing for an id not listed.
    std::optional<std::u16string> RemoveFriend(uint32_t characterId);
    // Lobby 220: the entry filled anew (it keeps its slot) or a new one.
    void SetFriend(uint32_t characterId, const FriendInfo& info);
    // Lobby 227 and game 570: the level, each tier level that is not -1, and
    // the job id unless the friend is of race 3 and the job id not negative.
    void SetFriendLevels(uint32_t characterId, int32_t level, const std::array<int32_t, 4>& tierLevels,
                         int16_t jobId);
    void SetFriendMap(uint32_t characterId, uint32_t mapId);
    // Lobby 242: at most 255 characters.
    void SetFriendComment(uint32_t characterId, const std::u16string& comment);
    // Lobby 237: state 0 (offline) clears the levels, job, map and comment.
    void SetFriendState(uint32_t characterId, uint8_t state);

    // The removal question of the friend window's menu ("GAME_FRIEND_DEL"
    // with the friend's name); false for an id not listed.
    bool Request(int32_t id) override { return AskRemoval(id); }
    // The answer of a friend request box (lobby 212): 1 accepted, 0 refused.
    int32_t AnswerFriendRequest(uint32_t characterId, uint32_t answer);
    // The own comment: a text that differs from the stored one (cut to 127
    // characters) is stored and sent (lobby 240); an unchanged one sends
    // nothing. The sender's result, 0 for an unchanged text.
    int32_t SetMyComment(const std::u16string& text);
    // The own state: stored and sent (lobby 235).
    int32_t SetMyState(uint8_t state);

    // The character ids of the entries in list order.
    std::vector<uint32_t> CharacterIds() const;
    // Counts the requests to show the own entry anew.
    void RequestOwnEntryRefresh() { ++ownEntryRefreshes_; }
    int32_t OwnEntryRefreshes() const { return ownEntryRefreshes_; }

    // The own friend record.
    uint8_t ownState = 0;
    std::u16string ownComment;
    // Kind of the register window waiting for an id answer (0 friend, 1 ring,
    // 2 party), -1 when none waits.
    int32_t pendingRegisterKind = -1;

private:
    int32_t LowestFreeSlot() const;

    int32_t ownEntryRefreshes_ = 0;
};

// The friend-list window's own entry shown anew (the window reads the
// request when it is built).
void RefreshFriendlistOwnEntry();
