#pragma once
// The friend list: up to 100 entries kept by index, filled and updated from
// the lobby's friend messages, and the own friend record.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Tier of a job id: last digit 1 → 0, 3 → 1, 5 → 2, 7 → 3; job 120 → 3;
// anything else 0.
int32_t GetJobTier(int32_t job);

struct FriendEntry {
    int32_t index = 0;
    uint32_t characterId = 0;
    std::u16string name;
    uint8_t status = 0;
    int32_t job = 0;
    int32_t baseLevel = 0;
    std::array<int32_t, 4> jobLevels{};
    uint8_t online = 0;
    uint32_t mapId = 0;
    std::u16string comment;
};

struct FriendInfo {
    std::u16string name;
    uint8_t status = 0;
    int32_t job = 0;
    int32_t baseLevel = 0;
    int32_t jobLevel = 0;
    uint32_t mapId = 0;
    uint8_t online = 0;
    std::u16string comment;
};

class CFriendlistMng {
public:
    static constexpr int32_t kMaxFriends = 100;
    static constexpr size_t kMaxCommentChars = 256;
    static constexpr int32_t kHiddenJob = -100;  // job of a friend whose status is 3

    static CFriendlistMng& GetInstance();

    // Makes an entry at the first free index (false when the list is full
    // or the id is held already).
    bool AddFriend(uint32_t character_id, const std::u16string& name = {});
    // The removed entry's name, or nothing when the id is not held.
    std::optional<std::u16string> RemoveFriend(uint32_t character_id);
    void SetFriendInfo(uint32_t character_id, const FriendInfo& info);
    void SetFriendLevel(uint32_t character_id, int32_t job, int32_t base_level, int32_t job_level);
    void SetFriendMap(uint32_t character_id, uint32_t map_id);
    void SetFriendOnline(uint32_t character_id, uint8_t online);
    void SetFriendComment(uint32_t character_id, const std::u16string& comment);

    const FriendEntry* Find(uint32_t character_id) const;
    int32_t Count() const;
    // The character ids of the entries, by index.
    std::vector<uint32_t> CharacterIds() const;
    void Clear();
    // Counts the changes that ask the friend-list window to redraw.
    int32_t RedrawRequests() const { return redraws_; }
    // Asks the friend-list window to show the own entry anew.
    void RequestOwnEntryRefresh() { ++ownEntryRefreshes_; }
    int32_t OwnEntryRefreshes() const { return ownEntryRefreshes_; }

    // The own friend record.
    uint8_t ownStatus = 0;
    std::u16string ownComment;
    // Kind of the register window waiting for an id answer (0 friend, 1 ring,
    // 2 party), -1 when none waits.
    int32_t pendingRegisterKind = -1;

private:
    FriendEntry* Entry(uint32_t character_id);
    FriendEntry* EntryOrNew(uint32_t character_id);
    void Redraw() { ++redraws_; }

    std::array<std::optional<FriendEntry>, kMaxFriends> entries_;
    int32_t redraws_ = 0;
    int32_t ownEntryRefreshes_ = 0;
};

// The friend-list window's own entry shown anew (the window reads the
// request when it is built).
void RefreshFriendlistOwnEntry();
