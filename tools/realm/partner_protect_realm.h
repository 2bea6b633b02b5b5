#pragma once
// The realm's partner-protect rooms: two rooms wait on the list (Rosa's
// "Gate keepers" without a password, Ivo's "Quiet well" with the password
// "fox"); the player may view and join them or open a room of his own. In a
// room, getting ready (the master is always ready) takes it to a short
// stage: the start (9079), two waves with a respawn wait between them, and
// the cleared result (9082).
// With a stage map set (the realm program sets one), the ready moves the
// character onto the stage map (kind 17) first; there the room's master
// starts the stage (the player with 9078 when he leads the room, else Rosa
// or Ivo a few seconds after the arrival). On the stage the protected gate
// stone (a combat NPC) loses HP wave by wave beside a wall the party placed,
// the partner falls and waits to come back (9084, answered by 9085), the
// party may break its wall (9083: it falls at once), and
// after the result's OK the character goes back to the map it came from. Without a stage map (the
// tests) the whole stage follows the ready at once.
// Everything the client sends is kept for the tests.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmProtectOpenRoomId = 31;
inline constexpr uint32_t kRealmProtectLockedRoomId = 32;
inline constexpr const char* kRealmProtectPassword = "fox";
inline constexpr uint32_t kRealmProtectRewardItemId = 5001;
inline constexpr uint32_t kRealmProtectStageMapId = 110010000;  // map kind 17
inline constexpr uint32_t kRealmProtectTargetId = 110101;      // the gate stone (combat NPC 110002)
inline constexpr uint32_t kRealmProtectTargetKind = 110002;
inline constexpr uint64_t kRealmProtectTargetHp = 1000;
inline constexpr uint32_t kRealmProtectWallId = 110102;        // a placed wall (the training dummy, 110001)
inline constexpr uint32_t kRealmProtectWallKind = 110001;
inline constexpr uint32_t kRealmProtectPartnerId = 20901;      // the own partner on the stage (pet kind 23)
inline constexpr uint64_t kRealmProtectPartnerHp = 500;

// Where the character stands: its object id, name, and the map and cell the
// stage sends it back to.
struct PartnerProtectOwn {
    uint32_t charaId = 1;
    uint32_t objectId = 0;
    std::string name;
    uint32_t mapId = 0;
    uint8_t cellX = 50, cellY = 50;
};

struct PartnerProtectHeard {
    uint16_t id = 0;
    std::vector<std::string> texts;  // byte arrays without their zero byte
    std::vector<uint32_t> values;    // the numbers in order
};

class PartnerProtectRealm {
public:
    static bool Handles(uint16_t id);
    // The list's first page, unasked (9050).
    static std::vector<uint8_t> ReloadRecord();
    // The answers to a record of the client.
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record, const PartnerProtectOwn& own);
    // The stage's first half (start, the gate stone and the partner, first
    // wave, points, the partner falls and waits) and its second half (the
    // last wave and the cleared result). ownObjectId owns the partner.
    static std::vector<std::vector<uint8_t>> StageStartRecords(uint32_t ownObjectId);
    static std::vector<std::vector<uint8_t>> StageEndRecords();
    const std::vector<PartnerProtectHeard>& Heard() const { return heard_; }
    bool InRoom() const { return inRoom_; }
    int32_t ResultCloses() const { return resultCloses_; }

    // The stage map the ready moves the character to (0: the stage plays at
    // once where the room is).
    void SetStageMap(uint32_t mapId) { stageMapId_ = mapId; }
    // Once a frame of the realm: the arrival on the stage map (mapEntries
    // counts the client's map entries), the master's start when another
    // leads the room, and the stage's second half.
    using Sender = std::function<bool(const std::vector<uint8_t>&)>;
    void Tick(uint32_t nowMs, int32_t mapEntries, const PartnerProtectOwn& own, const Sender& send);
    // Another master takes the room the character joined to the stage map
    // (the map change, in *record); false when there is nothing to do.
    bool MasterTakesRoomToStage(std::vector<uint8_t>* record);
    enum class Stage { kNone, kMoving, kOnMap, kRunning, kEnded };
    Stage StageState() const { return stage_; }

private:
    std::vector<uint8_t> ListRecord() const;
    std::vector<uint8_t> MembersRecord(uint32_t roomId) const;
    void StartStage(const PartnerProtectOwn& own, std::vector<std::vector<uint8_t>>* out);

    std::vector<PartnerProtectHeard> heard_;
    bool inRoom_ = false;
    bool master_ = false;
    uint32_t roomId_ = 0;
    std::string roomName_;
    int32_t resultCloses_ = 0;
    uint32_t stageMapId_ = 0;
    Stage stage_ = Stage::kNone;
    int32_t entriesAtMove_ = -1;
    uint32_t stageAt_ = 0;  // when the next step of the stage is due (0: not set yet)
    bool wallBroken_ = false;
};

}  // namespace realm
