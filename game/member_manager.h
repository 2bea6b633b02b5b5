#pragma once
// The member lists the game server fills: the party, the block list, the
// ring (guild), the abyss team and the partner-protect room. Each keeps its
// entries in list order, sorts them by the friend window's column modes and
// learns of changes only from the servers' messages. The friend list keeps
// its own slots (friend_list.h). Main thread only.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct MemberEntry {
    int32_t head = 0;  // slot, position or presence value of the list
    std::u16string name;
    int32_t jobId = -1;
    int32_t charaId = 0;
    int32_t level = 0;
    std::array<int32_t, 4> tierLevels{};  // job levels of tiers 0..3
    int32_t online = 0;
    int32_t mapId = 0;
    uint8_t gridX = 255, gridY = 255;  // party: the loading picture grid cell
    int32_t archValue = -1;
    // Party.
    int32_t cellX = 0, cellY = 0;
    int32_t hp = 0, hpMax = 0, gauge2 = 0, gauge2Max = 0, gauge1 = 0, gauge1Max = 0;
    std::array<uint32_t, 11> statusWords{};
    // Friends, party and ring.
    uint8_t race = 0;
    // Friends: the friend's comment.
    std::u16string comment;
    // Ring.
    uint8_t sex = 0;
    int32_t rank = 0;  // bits 0 and 1 master and sub-master; bits 0 and 3 may kick
    // Abyss team.
    int32_t further = 0;
    std::array<uint8_t, 2> abyssBytes{};
    std::array<int32_t, 2> abyssValues{};
    // Partner-protect room.
    int32_t partnerItemId = 0, partnerLevel = 0, partnerByte = 0, partnerEquipLevel = 0, partnerTransformed = 0;
    int32_t ready = 0;  // the member's ready state
};

// The windows the lists refresh; the window layer installs them.
struct MemberWindowHooks {
    std::function<void(int32_t tab)> refreshTab;             // when the friend window shows it
    std::function<void(int32_t tab, int32_t id)> relayoutTab;
    std::function<void()> rebuildPartyMemberWindows;
    std::function<void(const MemberEntry& entry)> updateInfoWindows;
    std::function<void(const MemberEntry& entry)> closeInfoWindows;
    std::function<bool()> partyMemberWindowsOff;  // the "PartyMemberInfoWnd" option
};
MemberWindowHooks& GetMemberWindowHooks();

class CMemberMng {
public:
    virtual ~CMemberMng() = default;
    virtual bool IsMemberActive(int32_t id) const;
    virtual bool Contains(int32_t id) const;
    bool IsFlaggedMember(int32_t id) const;
    virtual void Clear();
    // Sorts by the sort mode and refreshes the window; false for a mode the
    // list does not handle (nothing changes).
    virtual bool Refresh();
    void RefreshWindow() const;
    // The request of the friend window's menu on a member (removal question,
    // party kick, ring kick); false when nothing was asked or sent.
    virtual bool Request(int32_t /*id*/) { return false; }
    // The own leave of the list (party and ring).
    virtual void ConfirmLeave() {}
    void SetSortMode(int32_t mode) { sortMode_ = mode; }
    int32_t SortMode() const { return sortMode_; }

    MemberEntry* FindMember(int32_t id);
    const MemberEntry* FindMember(int32_t id) const;
    const std::list<MemberEntry>& Entries() const { return entries_; }
    // Appends unless the character id is listed already.
    MemberEntry* Append(MemberEntry entry);
    void RemoveByHead(int32_t head);
    void RemoveById(int32_t id);
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

protected:
    explicit CMemberMng(int32_t tab) : tab_(tab) {}
    // The removal question of a member ("GAME_FRIEND_DEL" with its name) in
    // a friend message box; false for an id not listed.
    bool AskRemoval(int32_t id) const;
    bool SortBase(int32_t mode);
    // Sorts so that a later entry goes ahead of an earlier one exactly when
    // goesAhead(later, earlier) holds (the lists' merge sort).
    void SortBy(const std::function<bool(const MemberEntry&, const MemberEntry&)>& goesAhead);

    std::list<MemberEntry> entries_;
    int32_t sortMode_ = 0;
    int32_t tab_;
};

class CPartyMng : public CMemberMng {
public:
    static CPartyMng& GetInstance();
    void Clear() override;
    bool Refresh() override;
    // Game message 6625: head 0 or above adds or renames, negative removes.
    void SetMember(int32_t head, int32_t id, const std::u16string& name);
    void SetMemberOnline(int32_t id, int32_t flag);
    void SetMemberGauges(int32_t id, int32_t hp, int32_t hpMax, int32_t g1, int32_t g1Max, int32_t g2, int32_t g2Max);
    void SetMemberLocation(int32_t id, int32_t mapId, int32_t cellX, int32_t cellY);
    void SetMemberJob(int32_t id, int32_t race, int32_t jobId, int32_t level, int32_t jobLevel);
    void SetMemberStatusWords(int32_t id, const std::array<uint32_t, 11>& words);
    void SetMemberGridCell(int32_t id, uint8_t x, uint8_t y);
    void SetMemberArchValue(int32_t id, int32_t value);
    void SetDropRule(int32_t rule);
    // Sends the party request on the member (6610) / the own leave (6605).
    bool Request(int32_t id) override;
    void ConfirmLeave() override;
    int32_t partyId = 0;
    int32_t dropRule = 0;
    // The own player's entry values taken when the own member is added.
    std::function<void(MemberEntry& own)> fillOwnEntry;
    std::function<int32_t()> ownCharaId;

protected:
    CPartyMng() : CMemberMng(2) {}
};

class CBlockListMng : public CMemberMng {
public:
    static constexpr int32_t kCapacity = 20;
    static CBlockListMng& GetInstance();
    void Clear() override;
    // Game message 8000: an entry's name is replaced, else a new one appended.
    void SetEntry(int32_t id, const std::u16string& name);
    void Add(const std::u16string& name) { SetEntry(0, name); }
    bool Request(int32_t id) override { return AskRemoval(id); }
    using CMemberMng::Contains;
    bool Contains(const std::u16string& name) const;
    bool HasRoom() const { return Count() < kCapacity; }
    // The name of the character being registered (the block list box).
    static void SetPendingName(const char16_t* name);
    static const std::u16string& GetPendingName();
    // The character whose removal was asked for (game message 8008), until
    // the server's answer removes it.
    static void SetPendingDeleteId(int32_t id);
    static int32_t GetPendingDeleteId();
    int32_t value = 0;
    std::array<uint8_t, 64> bytes{};

protected:
    CBlockListMng() : CMemberMng(3) {}
};

class CRingMng : public CMemberMng {
public:
    static CRingMng& GetInstance();
    void Clear() override;
    bool Refresh() override;
    void SetMember(int32_t head, int32_t id, const std::u16string& name, uint8_t race, uint8_t sex, int32_t rank);
    void SetMemberJob(int32_t id, int32_t jobId, int32_t level, int32_t jobLevel);
    void SetMemberRank(int32_t id, int32_t rank);
    // The online value as the server sends it (the ring keeps every value).
    void SetMemberOnline(int32_t id, int32_t flag);
    void SetRingValues(int32_t ringId, int32_t a, int32_t b, int32_t capacity);
    bool IsFull() const { return capacity > 0 && Count() >= capacity; }
    // Game message 575 and 580: the own entry takes the own player's job and levels.
    void UpdateMyEntry(int32_t ownId, int32_t jobId, int32_t level, const std::array<int32_t, 4>& tiers);
    bool IsMyPlayerLeader(int32_t ownId) const;
    // The kick question for a member; the own rank word decides whether it may be asked.
    // Returns the text key asked or written, or null when nothing happens.
    const char* Request(int32_t id, int32_t ownRank);
    // The kick question with the own entry's rank word, in a ring message box.
    bool Request(int32_t id) override;
    // The leave question ("GAME_RING_LEAVE_Q") in a ring message box.
    void ConfirmLeave() override;
    // The ring state messages: joined (code 0 organised, 1 entered) and left
    // (1 dissolved, 2 left, 3 kicked); the log text key or null.
    const char* Joined(int32_t code, int32_t id, int32_t a, int32_t b, int32_t cap);
    const char* Left(int32_t code);
    // The two error sets; the log text key or null.
    static const char* ErrorKey(int32_t set, int32_t code);
    // The emblem requests: rings whose emblem file the character manager did
    // not find, asked of the lobby server one at a time.
    void QueueEmblemRequest(uint32_t ringId, uint32_t version);
    // Once per frame of the character task: with pairs waiting, a running
    // countdown goes down by the frame time; else the first pair goes to the
    // sender and the countdown restarts at 3000 ms, so the first request
    // after a quiet spell leaves at once and the next ones 3 s apart. The
    // sender's result, 0 when nothing was sent.
    using EmblemRequestSender = int32_t (*)(uint32_t ringId, uint32_t version);
    int32_t PumpRequests(int32_t frameMs, EmblemRequestSender send);
    int32_t PumpRequests(int32_t frameMs) { return PumpRequests(frameMs, emblemSender_); }
    // Empties the queue; the countdown restarts at 0 (a map change).
    void ClearEmblemRequests();
    int32_t EmblemRequestsWaiting() const { return static_cast<int32_t>(emblemRequests_.size()); }
    // The lobby session installs its request sender while its context lives.
    static void SetEmblemRequestSender(EmblemRequestSender send) { GetInstance().emblemSender_ = send; }

    std::array<int32_t, 5> leaderIds{};
    int32_t ringId = 0;
    int8_t castleState = 0;  // the ring's flying-castle state
    int32_t valueA = 0, valueB = 0, capacity = 0;

protected:
    CRingMng() : CMemberMng(1) {}

private:
    static constexpr int32_t kEmblemRequestSpacingMs = 3000;
    std::deque<std::pair<uint32_t, uint32_t>> emblemRequests_;
    int32_t emblemCountdownMs_ = 0;
    EmblemRequestSender emblemSender_ = nullptr;
};

class CAbyssTeamMng : public CMemberMng {
public:
    static CAbyssTeamMng& GetInstance();
    void Clear() override;
    bool Refresh() override;
    // Game message 8955: slot 0 is the team record, another slot the first
    // entry with that head value; the job id only while the stored one is 0
    // or above.
    void UpdateMember(int32_t slot, int32_t jobId, int32_t level, int32_t jobLevel, int32_t mapId, int32_t further);
    // Game message 8951: the tails of the slot's entries, or the team values.
    void SetMemberValues(int8_t slot, uint8_t a, uint8_t b, uint8_t v1, uint8_t v2);
    void SetTeamValues(int8_t a, uint8_t b, uint8_t c);
    MemberEntry team;
    std::array<int32_t, 3> teamValues{};

protected:
    CAbyssTeamMng() : CMemberMng(5) {}
};

// The own partner's values the room list shows.
struct PartnerValues {
    int8_t level = 0, transformed = 0, partnerByte = 0, equipLevel = 0;
};

class CPPMemberMng : public CMemberMng {
public:
    static CPPMemberMng& GetInstance();
    void Clear() override;
    bool Refresh() override;
    // The own entry takes the worn partner's item id and values (all 0
    // without a worn partner of kind 85).
    void UpdateMyPartner(int32_t ownId, int32_t wornPartnerItemId, int32_t wornKind, const PartnerValues& values);
    MemberEntry* FindByKey(int32_t key);
    // Every member's ready state.
    void SetAllReady(int32_t state);
    int32_t value = 0;
    int32_t masterId = 0;  // the room master's character id

protected:
    CPPMemberMng() : CMemberMng(6) {}
};

// The ring emblem upload: reads "<base>/data/sprite/emblem/<name>" and
// sends it (message 6875); a missing file sends an empty emblem, a file
// over 8192 bytes nothing (with "GAME_RING_EMBLEM_SZ_OVER"), and a name
// that is not a plain file name of that folder nothing. False when nothing
// was sent.
constexpr size_t kRingEmblemBytesMax = 8192;
bool UploadRingEmblem(const std::u16string& fileName);
// Sends the empty emblem (the ring's emblem removed); false when it did not go out.
bool RemoveRingEmblem();
// The sender of the upload; null restores the session's.
void SetRingEmblemUploadSender(std::function<int32_t(const std::string& bytes)> send);

// The friend window's state text of a friend state 0..12, empty otherwise.
std::u16string GetFriendStateText(int32_t state);

// One lobby room record (the chat room and the minigame room): the room the
// player is in (room id 0: none), set and cleared by the lobby's room
// answers.
struct ChatRoomInfo {
    int16_t roomId = 0;
    int16_t members = 0;
    std::u16string title;
    std::u16string text;
    uint8_t ownerFlag = 0;
    void Set(int16_t id, int16_t count, const std::u16string& t, const std::u16string& x, uint8_t owner);
    void Clear() { *this = ChatRoomInfo{}; }
};
ChatRoomInfo& GetChatRoomInfo();
ChatRoomInfo& GetMinigameRoomInfo();
