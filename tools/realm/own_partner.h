#pragma once
// The realm's partner: the ember fox the character wears in equipment place
// 18, with its weapon, costume and two foods in the bag. At entry the game
// server sends the partner record (8570), its status (8571) and the meal
// list (8600); it previews (8572 -> 8573) and commits (8574 -> 8575) the
// guidance points the player distributes, equips the partner (8586 ->
// 8587 and a new record), changes the meal list (8601 -> 8602), feeds it
// (8603 -> 8604), and asks for the text of a talk line (8607) whose
// percentage the client reports (8605, 8606), logging the answer (8608).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

inline constexpr uint32_t kRealmPartnerSerial = 1041;
inline constexpr uint32_t kRealmPartnerItemId = 5651;
inline constexpr uint32_t kRealmPartnerWeaponSerial = 1042;
inline constexpr uint32_t kRealmPartnerWeaponId = 5652;
inline constexpr uint32_t kRealmPartnerCostumeSerial = 1043;
inline constexpr uint32_t kRealmPartnerCostumeId = 5653;
inline constexpr uint32_t kRealmPartnerFishSerial = 1044;
inline constexpr uint32_t kRealmPartnerFishId = 5654;
inline constexpr uint32_t kRealmPartnerCakeSerial = 1045;
inline constexpr uint32_t kRealmPartnerCakeId = 5655;
inline constexpr uint16_t kRealmPartnerPoints = 12;

// The partner item (place 18) and its items in the bag.
std::vector<RealmItem> OwnPartnerItems();

class OwnPartner {
public:
    // The partner's record, status and meal list.
    std::vector<std::vector<uint8_t>> EntryRecords() const;
    // The answers to a partner record of the client (empty for other ids).
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record);
    static bool Handles(uint16_t id);

    const std::array<uint8_t, 6>& Guidance() const { return guidance_; }
    uint16_t Points() const { return points_; }
    uint32_t Weapon() const { return weapon_; }
    uint32_t Costume() const { return costume_; }
    const std::vector<uint32_t>& Meals() const { return meals_; }
    // The talk lines the client answered (8608): situation and text.
    const std::vector<std::pair<uint32_t, std::string>>& TalkLines() const { return talkLines_; }

private:
    std::vector<uint8_t> InfoRecord() const;
    std::vector<uint8_t> StatusValuesRecord(uint16_t id, const std::array<uint8_t, 6>& guidance, bool result,
                                            uint8_t resultCode) const;

    std::array<uint8_t, 6> guidance_{10, 8, 6, 4, 2, 1};
    uint16_t points_ = kRealmPartnerPoints;
    uint32_t weapon_ = kRealmPartnerWeaponId;
    uint32_t costume_ = 0;
    uint32_t mealLeft_ = 3700;
    std::vector<uint32_t> meals_{kRealmPartnerFishId};
    std::vector<std::pair<uint32_t, std::string>> talkLines_;
};

}  // namespace realm
