/*
 * Carries a player's equipment look from a server record to the character, either directly or by
 * way of a byte block that can wait in the event queue. Encoding and decoding share one word
 * layout and must be changed together. Decoding checks every count against the block's size before
 * a record reaches the character manager, which does the actual change. The own player's hand
 * values are set on the way. The own model can also be rebuilt from the parts it already wears,
 * without a record.
 */
#include "chara/equip_view.h"

#include <algorithm>

#include "chara/chara_figure.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_player_values.h"

namespace {

// The item ids start at word 9 and the look values at word 9 + 14 = 23.
constexpr size_t kHeadWords = 9;
// Encoding does not check this limit, so a record with a longer list is written but refused on
// decoding.
constexpr uint32_t kLookListMax = 3;

void PutWord(std::vector<uint8_t>& out, uint32_t v) {
    // Low byte first whatever the machine's own order: 14 becomes 0E 00 00 00.
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// Does no range check; the caller must have compared the index with the block's size.
uint32_t WordAt(const uint8_t* data, size_t index) {
    const uint8_t* p = data + index * 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// A hand's three look values: normal motion table, costume motion table,
// weapon type (missing values 0).
CharaHandRecord EquipViewHand(const std::vector<uint16_t>& values) {
    // The 16 bits are read as signed, so 0xFFFF becomes -1.
    const auto at = [&](size_t i) { return i < values.size() ? static_cast<int16_t>(values[i]) : int16_t{0}; };
    return CharaHandRecord{at(0), at(1), at(2)};
}

}  // namespace

bool ApplyEquipView(const EquipViewRecord& record) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager == nullptr || manager->FindChara(record.objectId) == nullptr) return false;
    if (record.objectId == manager->GetMyPlayerId()) {
        // Widened with its sign before it turns unsigned, so -1 gives 0xFFFFFFFF in both hands and
        // not 255.
        const auto hands = static_cast<uint32_t>(static_cast<int32_t>(record.byte2));
        GetOwnPlayerValues().handValues = {hands, hands};
    }
    // The lists are the two hands and the riding motion tables; the look
    // item is the ride item, byte 1 its colour and byte 2 the table value.
    CharaEquipChange change;
    change.objectId = record.objectId;
    change.equipment = {};
    // The smaller of the two sizes limits the copy, and places beyond it keep the zero set above.
    std::copy_n(record.items.begin(), std::min<size_t>(record.items.size(), change.equipment.size()),
                change.equipment.begin());
    change.equipCount = EquipViewRecord::kItems;
    change.left = EquipViewHand(record.looks[0]);
    change.right = EquipViewHand(record.looks[1]);
    const CharaHandRecord riding = EquipViewHand(record.looks[2]);
    change.ridingTables = {riding.normalTable, riding.costumeTable};
    change.rideItemId = record.lookItemId;
    change.rideColour = static_cast<uint8_t>(record.byte1);
    change.tableValue = static_cast<uint8_t>(record.byte2);
    manager->ApplyCharaEquip(change);
    return true;
}

std::vector<uint8_t> EncodeEquipViewEvent(const EquipViewRecord& record) {
    std::vector<uint8_t> out;
    PutWord(out, 0);
    PutWord(out, static_cast<uint32_t>(record.objectId));
    PutWord(out, EquipViewRecord::kItems);
    for (const auto& list : record.looks) PutWord(out, static_cast<uint32_t>(list.size()));
    PutWord(out, record.lookItemId);
    // Both bytes go out as whole sign-extended words; the decoder's cast to int8_t takes the low
    // byte and so restores -1 from 0xFFFFFFFF.
    PutWord(out, static_cast<uint32_t>(static_cast<int32_t>(record.byte1)));
    PutWord(out, static_cast<uint32_t>(static_cast<int32_t>(record.byte2)));
    for (uint32_t id : record.items) PutWord(out, id);
    for (const auto& list : record.looks)
        for (uint16_t v : list) PutWord(out, v);
    return out;
}

bool DecodeEquipViewEvent(const uint8_t* data, size_t size, EquipViewRecord* out) {
    // The fixed part is (9 + 14) * 4 = 92 bytes, and the counts may be read only once it is known
    // to be there.
    if (data == nullptr || size < (kHeadWords + EquipViewRecord::kItems) * 4) return false;
    if (WordAt(data, 2) != EquipViewRecord::kItems) return false;
    size_t words = kHeadWords + EquipViewRecord::kItems;
    for (size_t k = 0; k < 3; ++k) {
        const uint32_t n = WordAt(data, 3 + k);
        // Checked before adding, so the total cannot exceed 23 + 9 = 32 words, or 128 bytes. Bytes
        // beyond the total are accepted and ignored.
        if (n > kLookListMax) return false;
        words += n;
    }
    if (size < words * 4) return false;
    // Filled as a local, so the caller's record stays untouched when decoding fails.
    EquipViewRecord r;
    r.objectId = static_cast<int32_t>(WordAt(data, 1));
    r.lookItemId = WordAt(data, 6);
    r.byte1 = static_cast<int8_t>(WordAt(data, 7));
    r.byte2 = static_cast<int8_t>(WordAt(data, 8));
    size_t at = kHeadWords;
    for (uint32_t& id : r.items) id = WordAt(data, at++);
    for (size_t k = 0; k < 3; ++k) {
        const uint32_t n = WordAt(data, 3 + k);
        for (uint32_t i = 0; i < n; ++i) r.looks[k].push_back(static_cast<uint16_t>(WordAt(data, at++)));
    }
    *out = r;
    return true;
}

bool ApplyEquipViewEvent(const uint8_t* data, size_t size) {
    EquipViewRecord record;
    return DecodeEquipViewEvent(data, size, &record) && ApplyEquipView(record);
}

void RefreshMyPlayerLook() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CClientBaseChara* me = manager ? manager->GetMyPlayerChara() : nullptr;
    if (me == nullptr) return;
    std::array<uint32_t, EquipViewRecord::kItems> ids{};
    // The ids are copied out first, so the rebuild does not read the equipment it is replacing.
    for (int32_t slot = 0; slot < EquipViewRecord::kItems; ++slot) ids[static_cast<size_t>(slot)] = me->GetPartId(slot);
    me->ApplyEquipment(ids.data(), EquipViewRecord::kItems, true, false, 0, true);
}
