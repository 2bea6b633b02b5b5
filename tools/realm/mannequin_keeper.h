#pragma once
// The realm's mannequins: the character owns five slots, slots 0 and 1 open
// (slot 0 dressed in the linen blouse), the rest closed; the bag holds
// clothes to dress them (6810..6815), option items (6820..6824) and one
// mannequin key (16023000). The keeper fills the client's store (7230, 7231,
// 7232), opens the manager (7233), answers the setting button (7235 with
// 7236), keeps the dress-up window's result (7238: answered by 7239, the new
// look 7231 and the changed places 7232), opens a slot with the key (7240:
// 7241), registers options (7242..7250: 7243..7251) and counts closings
// (7237).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

inline constexpr uint32_t kMannequinKeyItemId = 16023000;
inline constexpr uint32_t kMannequinKeySerial = 1580;
inline constexpr uint32_t kMannequinFirstBagSerial = 1581;  // 1581..1591 the bag's clothes and option items
inline constexpr uint32_t kMannequinWornSerial = 1595;       // slot 0's blouse

// The bag items the mannequins use.
std::vector<RealmItem> MannequinBagItems();

// One dress-up result as the realm read it.
struct MannequinLookSent {
    uint8_t slot = 0, race = 0, sex = 0;
    uint32_t scale = 0;
    uint16_t motion = 0, face = 0;
    uint8_t emotion = 0;
    uint16_t hairStyle = 0, hairVariant = 0;
    uint8_t hairColour = 0;
    std::array<uint8_t, 3> privileges{};
    std::string speech;
    std::vector<int32_t> changes;
};

// One option registration as the realm read it.
struct MannequinOptionSent {
    uint16_t messageId = 0;
    uint8_t position = 0;
    uint32_t serial = 0;
    std::vector<uint32_t> values;  // the message's remaining fields
};

class MannequinKeeper {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    MannequinKeeper();

    // The store's records (7230, the open slots' looks and items).
    Records StoreRecords() const;
    // The store, then the manager's opening (7233).
    Records ManagerRecords() const;
    // A message of the mannequin windows (without the length header).
    Records OnMessage(uint16_t id, const uint8_t* record, int length);

    const std::vector<MannequinLookSent>& Looks() const { return looks_; }
    const std::vector<MannequinOptionSent>& Options() const { return options_; }
    const std::vector<uint8_t>& Settings() const { return settings_; }
    const std::vector<std::array<uint32_t, 2>>& SlotOpens() const { return slotOpens_; }
    int32_t Closes() const { return closes_; }
    uint32_t OpenMask() const { return openMask_; }

private:
    Records OnLook(const uint8_t* record, int length);
    Records OnSlotOpen(const uint8_t* record, int length);
    Records OnOption(uint16_t id, const uint8_t* record, int length);
    std::vector<uint8_t> LookRecord(uint8_t slot) const;

    uint32_t openMask_ = 0x3;
    bool keyHeld_ = true;
    std::array<MannequinLookSent, 5> stored_{};
    std::array<std::array<uint32_t, 14>, 5> worn_{};  // serial per place index
    std::vector<MannequinLookSent> looks_;
    std::vector<MannequinOptionSent> options_;
    std::vector<uint8_t> settings_;
    std::vector<std::array<uint32_t, 2>> slotOpens_;
    int32_t closes_ = 0;
};

}  // namespace realm
