#include "tools/realm/equip_keeper.h"

#include <algorithm>

#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint16_t kEquipKeeperMove = 2530;
constexpr uint16_t kEquipKeeperMoveResult = 2531;
constexpr uint16_t kEquipKeeperEquip = 2535;
constexpr uint16_t kEquipKeeperEquipResult = 2536;
constexpr uint8_t kEquipKeeperFirstPlace = 6;
constexpr uint8_t kEquipKeeperLastPlace = 19;
constexpr uint8_t kEquipKeeperNoMove = 0xFF;
constexpr uint8_t kEquipKeeperRefused = 0xFF;  // -1
// Place 0 asks for the item's own place (a double click in the bag); the
// realm knows it for its blades: the right hand.
constexpr uint8_t kEquipKeeperItsOwnPlace = 0;
constexpr uint8_t kEquipKeeperRightHand = 8;

uint8_t EquipKeeperOwnPlaceOf(uint32_t itemId) {
    return itemId == 5002 || itemId == 5301 ? kEquipKeeperRightHand : kEquipKeeperItsOwnPlace;
}

uint16_t EquipKeeperId(const std::vector<uint8_t>& r) { return r.size() < 2 ? 0 : static_cast<uint16_t>(r[0] << 8 | r[1]); }

uint32_t EquipKeeperSerial(const std::vector<uint8_t>& r) {
    return static_cast<uint32_t>(r[2]) << 24 | static_cast<uint32_t>(r[3]) << 16 | static_cast<uint32_t>(r[4]) << 8 | r[5];
}

bool IsWornPlace(uint8_t place) { return place >= kEquipKeeperFirstPlace && place <= kEquipKeeperLastPlace; }

std::vector<uint8_t> MoveResult(uint32_t serial, uint8_t result, uint8_t place) {
    return GameRecordWriter(kEquipKeeperMoveResult).U32(serial).U8(result).U8(place).Record();
}

std::vector<uint8_t> EquipResult(uint32_t serial, uint8_t place, uint8_t result) {
    return GameRecordWriter(kEquipKeeperEquipResult).U32(serial).U8(place).U8(result).U32(0).Record();
}

}  // namespace

bool IsEquipRequest(const std::vector<uint8_t>& r) {
    const uint16_t id = EquipKeeperId(r);
    return (id == kEquipKeeperEquip && r.size() >= 7) || (id == kEquipKeeperMove && r.size() >= 9 && r[6] == kRealmBagPlace);
}

std::vector<std::vector<uint8_t>> AnswerEquipRequest(const std::vector<uint8_t>& r, std::vector<RealmItem>& bag) {
    if (!IsEquipRequest(r)) return {};
    const uint32_t serial = EquipKeeperSerial(r);
    uint8_t place = r[6];
    auto item = std::find_if(bag.begin(), bag.end(), [serial](const RealmItem& i) { return i.serial == serial; });
    if (place == kEquipKeeperItsOwnPlace && item != bag.end() && EquipKeeperId(r) == kEquipKeeperEquip) {
        place = EquipKeeperOwnPlaceOf(item->itemId);
    }
    if (EquipKeeperId(r) == kEquipKeeperMove) {
        // Taken off: a worn item goes back into the bag.
        if (item == bag.end()) return {};
        if (!IsWornPlace(item->place)) return {MoveResult(serial, kEquipKeeperRefused, kEquipKeeperNoMove)};
        item->place = kRealmBagPlace;
        return {MoveResult(serial, 0, kRealmBagPlace)};
    }
    // Put on: an item of the bag into a worn place; what the place held goes
    // into the bag first, so the client keeps it.
    if (item == bag.end()) return {};
    if (item->place != kRealmBagPlace || !IsWornPlace(place)) return {EquipResult(serial, place, kEquipKeeperRefused)};
    std::vector<std::vector<uint8_t>> out;
    for (RealmItem& worn : bag) {
        if (worn.place != place) continue;
        worn.place = kRealmBagPlace;
        out.push_back(MoveResult(worn.serial, 0, kRealmBagPlace));
    }
    item->place = place;
    out.push_back(EquipResult(serial, place, 0));
    return out;
}

}  // namespace realm
