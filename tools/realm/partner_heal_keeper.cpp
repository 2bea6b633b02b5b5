/*
 * Puts the partner on the field as three records: its appearance, its values and its heal timer.
 * The values record names the partner by its serial, while the appearance uses the object id.
 */
#include "tools/realm/partner_heal_keeper.h"

#include <algorithm>

#include "tools/realm/field_object_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/own_partner.h"
#include "tools/realm/field_state_records.h"

namespace realm {

namespace {

constexpr uint16_t kPartnerHealMsgTimer = 8595;
constexpr uint16_t kPartnerHealMsgValues = 8590;
// The same 240 and 300 stand first in the two arrays below, because both records describe one
// partner; change them together.
constexpr uint64_t kPartnerHealHp = 240;
constexpr uint64_t kPartnerHealMaxHp = 300;
// Its current HP, MP and SP and their maxima (8590).
constexpr uint32_t kPartnerHealNow[3] = {240, 80, 45};
constexpr uint32_t kPartnerHealMost[3] = {300, 100, 90};

}  // namespace

std::vector<std::vector<uint8_t>> PartnerOnFieldRecords(uint32_t ownerObjectId, uint8_t cellX, uint8_t cellY) {
    RealmPet partner;
    partner.objectId = kRealmPartnerObjectId;
    partner.kind = kRealmPartnerPetKind;
    partner.ownerId = ownerObjectId;
    // One cell on, where none of the field's other characters stands.
    partner.cellX = cellX;
    // The sum is made as an int and capped, so cell 255 stays 255 where a byte would wrap to 0.
    partner.cellY = static_cast<uint8_t>(std::min(cellY + 1, 255));
    partner.direction = 4;
    partner.hp = kPartnerHealHp;
    partner.maxHp = kPartnerHealMaxHp;
    GameRecordWriter values(kPartnerHealMsgValues);
    values.U32(kRealmPartnerSerial);
    WriteU32List(values, {kPartnerHealNow[0], kPartnerHealNow[1], kPartnerHealNow[2]});
    WriteU32List(values, {kPartnerHealMost[0], kPartnerHealMost[1], kPartnerHealMost[2]});
    return {PetAppearRecord(partner), values.Record(),
            GameRecordWriter(kPartnerHealMsgTimer).U32(0).U32(static_cast<uint32_t>(kRealmPartnerHealSeconds)).Record()};
}

}  // namespace realm
