#pragma once
// The game peer's scripted field: a small set of other players, NPCs and
// monsters placed around the own character once the client has entered the
// map, then moved and removed on a timetable, so that a client shows other
// characters on the field.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace realm {

// The own character's object id is this plus its lobby slot (0..3); the
// field's other players lie above every such id.
inline constexpr uint32_t kOwnObjectIdBase = 1001;
inline constexpr uint32_t kOwnObjectIdLast = kOwnObjectIdBase + 3;

// The two other players of the field, each with its own name.
struct FieldPlayer {
    uint32_t id;
    const char* name;
};
inline constexpr FieldPlayer kFieldPlayers[] = {{2001, "Brandt"}, {2002, "Wren"}};
static_assert(kFieldPlayers[0].id > kOwnObjectIdLast && kFieldPlayers[1].id > kOwnObjectIdLast);

// A third player who keeps a stall beside the own character (stall_keeper.h
// places her); not one of the field players above.
inline constexpr uint32_t kStallKeeperId = 2003;
inline constexpr const char* kStallKeeperName = "Marla";
// The comment over her open stall (her stall board).
inline constexpr char kStallKeeperComment[] = "Marla's curiosities";

// The field's NPC (an NPC id of the sample "npc.csv", which NPC ids start at
// 10,000,000).
inline constexpr uint32_t kFieldNpcId = 10000001;
// The merchant beside it (an NPC id of the sample "npc2.csv"; shop_keeper.h).
inline constexpr uint32_t kFieldMerchantId = 10000002;
// The stylist beside the merchant (look_shop_keeper.h).
inline constexpr uint32_t kFieldStylistId = 10000003;
// The smith a little apart, left of the player (item_session.h).
inline constexpr uint32_t kFieldSmithId = 10000004;
// The mender right of the player (mender_keeper.h).
inline constexpr uint32_t kFieldMenderId = 10000061;

// The name of a field player or of the stall keeper; null for any other id.
const char* FieldPlayerName(uint32_t id);

// One record of the script, due that many milliseconds after the map entry.
struct FieldStep {
    uint32_t atMs = 0;
    std::vector<uint8_t> record;
};

// The meadow's timetable around the own character's cell on a map of the
// given side (cells; the world's origin lies in the map's middle).
std::vector<FieldStep> FieldCharacterScript(uint8_t cellX, uint8_t cellY, uint16_t mapSide);

// Which characters a map holds: the meadow (10010000) its whole cast, the
// ford (10011000) a player resting by the stones and a rabbit; any other map
// (the stage, the story field, the garden, ...) none of these, its own
// session places what it has.
inline constexpr uint32_t kFieldMeadowMapId = 10010000;
inline constexpr uint32_t kFieldFordMapId = 10011000;
std::vector<FieldStep> FieldCharacterScriptOfMap(uint32_t mapId, uint8_t cellX, uint8_t cellY, uint16_t mapSide);

// The map the player stands on and the cell it arrived at: set at the
// entry, then by every map change (4605) the peer sends.
struct FieldMapPlace {
    uint32_t mapId = 0;
    uint8_t cellX = 0;
    uint8_t cellY = 0;
    // Takes the map and cell of a map change record; other records are left.
    void Note(const std::vector<uint8_t>& record);
};

// Plays the timetable from a start time: each tick sends the records that
// are due (a record the connection has no room for waits for the next tick).
class FieldCharacters {
public:
    // The map's timetable around the cell (empty on a map without a cast).
    void Start(uint32_t nowMs, uint32_t mapId, uint8_t cellX, uint8_t cellY, uint16_t mapSide);
    template <typename Send>
    void Tick(uint32_t nowMs, Send&& send) {
        while (next_ < steps_.size() && nowMs - startMs_ >= steps_[next_].atMs) {
            if (!send(steps_[next_].record)) return;
            ++next_;
        }
    }
    bool Started() const { return started_; }
    bool Done() const { return next_ >= steps_.size(); }
    size_t Sent() const { return next_; }

private:
    std::vector<FieldStep> steps_;
    size_t next_ = 0;
    uint32_t startMs_ = 0;
    bool started_ = false;
};

}  // namespace realm
