#pragma once
// The realm's story field: a short team battle at the old mill. The opening
// (7357 the field with its time, the formation of two units and their
// orders; 7358 the gimmicks; 7362 the timed "rout the bandits" row; 7364 the
// two units' status; 7363 the bandit captain as a cast) and the answers to
// the unit window's requests: an order (9154 -> 9155, and each order given
// routs one more bandit: 7362 counts up), a move target (9156 -> 9157, the
// unit's new cell in 7364) and a revive (9159 -> 9160). When the last bandit
// is routed the row turns to its cleared kind and the field ends (7359).
// The choice of the field comes before it (--story-select): the open fields
// and the offer of story kind 2 (7350, 7351, 7352); the choice (7353) is
// answered with the visitor list (7354: the own character, nothing keeping
// it out, and each other party member, kept out by the field's conditions);
// the entry (7356) moves the character onto the story field map.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmStoryFieldId = 1;
// The old mill's story field map (a map of kind 18; its files are the sample map's).
inline constexpr uint32_t kRealmStoryMapId = 120740000;
// The fields open to the party: the old mill (field 1) and the mill's bandits.
inline constexpr std::array<uint32_t, 2> kRealmStoryOpenFields{1, 7401};
inline constexpr uint32_t kRealmStoryKind = 2;
inline constexpr uint32_t kRealmStoryGimmickBandits = 9001;
inline constexpr uint32_t kRealmStoryGimmickMill = 9002;
inline constexpr int32_t kRealmStoryBandits = 3;
// Formation members: the realm's item serials of the story field units.
inline constexpr std::array<uint32_t, 3> kRealmStoryMembers{1160, 1161, 1162};

class StoryFieldSession {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    Records OpeningRecords() const;
    // The field (7357): also sent ahead of the move onto its map, so that the
    // windows the map opens know the field (the information window's title).
    std::vector<uint8_t> FieldRecord() const;
    // The move onto the story field map (4605), at the cell given.
    static std::vector<uint8_t> MapChangeRecord(uint8_t cellX, uint8_t cellY);
    Records Answer(const std::vector<uint8_t>& record);
    static std::string Describe(const std::vector<uint8_t>& record);
    // The offer of the story field window: the fields open to the party and
    // kind 2 with no category or field given.
    static Records SelectionRecords();
    void SetOwnCharacter(uint32_t characterId) { ownCharacterId_ = characterId; }
    // The party the player leads or joined (the own character among them);
    // empty when the player plays alone. Each other member is listed with
    // the visitors, kept out by the field's conditions (flag 4).
    void SetParty(std::vector<uint32_t> memberIds) { party_ = std::move(memberIds); }
    // The field chosen (7353) and entered (7356; -1 when the window was left).
    int32_t Chosen() const { return chosen_; }
    bool Entered() const { return entered_; }
    const std::vector<uint32_t>& EntrySerials() const { return entrySerials_; }
    // The orders (reaction, battle, move) the realm holds for a unit.
    const std::array<uint8_t, 3>& Orders(int32_t unit) const { return orders_[static_cast<size_t>(unit)]; }
    int32_t Routed() const { return routed_; }
    bool Ended() const { return ended_; }

private:
    Records AnswerChoice(const std::vector<uint8_t>& record);
    std::array<std::array<uint8_t, 3>, 3> orders_{};
    std::array<std::array<uint8_t, 2>, 3> cells_{{{20, 20}, {24, 22}, {0, 0}}};
    int32_t routed_ = 0;
    bool ended_ = false;
    uint32_t ownCharacterId_ = 1;
    int32_t chosen_ = 0;
    bool entered_ = false;
    std::vector<uint32_t> entrySerials_;
    std::vector<uint32_t> party_;
};

}  // namespace realm
