#pragma once
// The realm's material windows: the player carries a short sword and a helm
// to improve, slot stones, reinforcement crystals and charms, and stacks of
// two Iris cards to assemble. The scene sends these items and opens one of
// the three material windows (5090 the card slot extension, 5070 the DEM
// reinforcement, 5130 the card assembly); a request (5091, 5071, 5131) is
// granted: the materials and supports are used up, the item gains its slot
// or level, or the cards become their next card; the answer (5092, 5072,
// 5132) follows, then a fresh list. Serials 1120-1132, 1135 and 1136.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

enum class MaterialScene { kNone = 0, kExtension = 1, kReinforce = 2, kAssemble = 3 };

// Sample item ids of the materials and charms (the tables in tools/material_samples.*).
inline constexpr uint32_t kSlotStoneId = 7101, kSlotLuckId = 7102, kSlotGuardId = 7103;
inline constexpr uint32_t kPowerCrystalId = 7201, kFireCrystalId = 7202, kBoostLuckId = 7203, kBoostKeepId = 7204;
inline constexpr uint32_t kCardLuckId = 7301, kCardGuardId = 7302;
// Iris cards and the cards their assembly yields.
inline constexpr uint32_t kAssembleCardId = 9003, kAssembleNextCardId = 9005;
inline constexpr uint32_t kMaterialSwordSerial = 1120, kMaterialHelmSerial = 1121;
inline constexpr uint32_t kMaterialCardSerial = 1129;

class MaterialSession {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    MaterialSession();
    // The items of the scene, then the window's list.
    Records OpeningRecords(MaterialScene scene) const;
    // The list message of a window (5090, 5070, 5130) over what is held now.
    std::vector<uint8_t> ListRecord(MaterialScene scene) const;
    Records Answer(const std::vector<uint8_t>& record);
    static std::string Describe(const std::vector<uint8_t>& record);
    const std::vector<RealmItem>& Items() const { return items_; }
    int32_t Closes() const { return closes_; }

private:
    RealmItem* Find(uint32_t serial);
    RealmItem* FindId(uint32_t itemId);
    // Uses up one of the item (by id); its record (count or delete), none when not held.
    void UseUp(uint32_t itemId, int16_t count, Records& out);

    std::vector<RealmItem> items_;
    uint32_t nextSerial_ = 1135;
    int32_t closes_ = 0;
};

}  // namespace realm
