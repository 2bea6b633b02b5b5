/*
 * Plays the three material windows over one list of carried items. OpeningRecords sends the items
 * and the list of the chosen window; after that, Answer takes each request, checks the item and
 * its material, changes items_, and returns the records that tell of it. A granted request gives
 * the used materials first, then the changed or new item, the result and a fresh list, which is
 * built last so that it shows what is still held. A refused one gives just a result of -1 and
 * changes nothing.
 */
#include "tools/realm/material_session.h"

#include <algorithm>

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint16_t kExtensionList = 5090, kExtensionAsk = 5091, kExtensionResult = 5092, kExtensionClose = 5093;
constexpr uint16_t kReinforceList = 5070, kReinforceAsk = 5071, kReinforceResult = 5072, kReinforceClose = 5073;
constexpr uint16_t kAssembleList = 5130, kAssembleAsk = 5131, kAssembleResult = 5132, kAssembleClose = 5133;
constexpr uint32_t kMaterialFee = 10;
constexpr uint16_t kItemRecord = 2023, kItemDeleted = 2510;

uint16_t MaterialRecordId(const std::vector<uint8_t>& r) {
    return r.size() >= 2 ? static_cast<uint16_t>(r[0] << 8 | r[1]) : 0;
}

// A field past the end of the record reads as 0. No carried item has serial or id 0, and UseUp
// ignores it, so left-out support fields do no more than go unused.
uint32_t MaterialU32(const std::vector<uint8_t>& r, size_t at) {
    if (r.size() < at + 4) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

RealmItem RealmMaterialItem(uint32_t serial, uint32_t itemId, int16_t count, uint16_t slots = 0) {
    RealmItem item = RealmItemOf(serial, itemId, 2, count);
    item.flags = 1;  // identified
    item.slotCount = slots;
    return item;
}

}  // namespace

// Neither 9005 nor 9002, the cards an assembly yields, is held at the start, so the first of each
// becomes a new stack.
MaterialSession::MaterialSession() {
    items_ = {RealmMaterialItem(kMaterialSwordSerial, 5002, 1, 1),
              RealmMaterialItem(kMaterialHelmSerial, 5003, 1, 0),
              RealmMaterialItem(1122, kSlotStoneId, 5),
              RealmMaterialItem(1123, kSlotLuckId, 2),
              RealmMaterialItem(1124, kSlotGuardId, 2),
              RealmMaterialItem(1125, kPowerCrystalId, 3),
              RealmMaterialItem(1126, kFireCrystalId, 2),
              RealmMaterialItem(1127, kBoostLuckId, 2),
              RealmMaterialItem(1128, kBoostKeepId, 2),
              RealmMaterialItem(kMaterialCardSerial, kAssembleCardId, 12),
              RealmMaterialItem(1130, 9001, 3),
              RealmMaterialItem(1131, kCardLuckId, 2),
              RealmMaterialItem(1132, kCardGuardId, 1)};
}

// This looks up by serial and FindId by item id. Requests name the item to improve by serial but
// their materials by id, so the two must not be mixed up. Both pointers refer into items_ and may
// not outlive an erase or an append.
RealmItem* MaterialSession::Find(uint32_t serial) {
    auto it = std::find_if(items_.begin(), items_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
    return it != items_.end() ? &*it : nullptr;
}

RealmItem* MaterialSession::FindId(uint32_t itemId) {
    auto it = std::find_if(items_.begin(), items_.end(), [itemId](const RealmItem& i) { return i.itemId == itemId; });
    return it != items_.end() ? &*it : nullptr;
}

// An id of 0 or one not held is passed over without a record, which is how optional supports are
// handled. A stack no larger than count is deleted whole, so a caller that needs the full amount
// must check it beforehand, as the assembly does.
void MaterialSession::UseUp(uint32_t itemId, int16_t count, Records& out) {
    auto it = std::find_if(items_.begin(), items_.end(), [itemId](const RealmItem& i) { return i.itemId == itemId; });
    if (itemId == 0 || it == items_.end()) return;
    if (it->count <= count) {
        // The record is made before the erase, which invalidates the iterator.
        out.push_back(WordRecord(kItemDeleted, it->serial));
        items_.erase(it);
        return;
    }
    it->count = static_cast<int16_t>(it->count - count);
    out.push_back(ItemCountRecord(it->serial, static_cast<uint16_t>(it->count)));
}

std::vector<uint8_t> MaterialSession::ListRecord(MaterialScene scene) const {
    // Each window is offered the items it works on and its materials.
    std::vector<uint32_t> serials;
    for (const RealmItem& item : items_) {
        const uint32_t id = item.itemId;
        const bool improvable = item.serial == kMaterialSwordSerial || item.serial == kMaterialHelmSerial;
        // The id ranges part the materials of the windows. At the start the extension lists
        // serials 1120 to 1124, the reinforcement 1120, 1121 and 1125 to 1128, and the assembly
        // 1129 to 1132. The last branch takes every other scene, kNone included, which
        // OpeningRecords turns away before it gets here.
        const bool wanted = scene == MaterialScene::kExtension   ? improvable || (id >= 7101 && id <= 7199)
                            : scene == MaterialScene::kReinforce ? improvable || (id >= 7201 && id <= 7299)
                                                                 : (id >= 9001 && id <= 9999) || (id >= 7301 && id <= 7399);
        if (wanted) serials.push_back(item.serial);
    }
    const uint16_t id = scene == MaterialScene::kExtension   ? kExtensionList
                        : scene == MaterialScene::kReinforce ? kReinforceList
                                                             : kAssembleList;
    GameRecordWriter w(id);
    WriteU32List(w, serials);
    w.U32(kMaterialFee);
    // The card windows offer experience (the BP flag) at the usual rate.
    if (scene != MaterialScene::kReinforce) w.U8(1).U16(0);
    return w.Record();
}

MaterialSession::Records MaterialSession::OpeningRecords(MaterialScene scene) const {
    Records records;
    if (scene == MaterialScene::kNone) return records;
    // The items go ahead of the list because the list names them by serial alone.
    for (const RealmItem& item : items_) records.push_back(ItemRecordMessage(kItemRecord, item));
    records.push_back(ListRecord(scene));
    return records;
}

MaterialSession::Records MaterialSession::Answer(const std::vector<uint8_t>& r) {
    Records out;
    switch (MaterialRecordId(r)) {
        case kExtensionAsk: {
            RealmItem* base = Find(MaterialU32(r, 2));
            // The material at offset 6 has to be held, while the supports after it are not
            // checked. Nine slots are the limit, so the sword, which starts with one, can gain
            // eight.
            if (base == nullptr || FindId(MaterialU32(r, 6)) == nullptr || base->slotCount >= 9) {
                out.push_back(GameRecordWriter(kExtensionResult).U8(static_cast<uint8_t>(-1)).U16(0).Record());
                break;
            }
            base->slotCount = static_cast<uint16_t>(base->slotCount + 1);
            // Copied before UseUp, whose erase can shift the elements that base points into.
            const RealmItem changed = *base;
            for (size_t at : {size_t{6}, size_t{10}, size_t{14}}) UseUp(MaterialU32(r, at), 1, out);
            out.push_back(ItemRecordMessage(kItemRecord, changed));
            out.push_back(GameRecordWriter(kExtensionResult).U8(1).U16(0).Record());
            out.push_back(ListRecord(MaterialScene::kExtension));
            break;
        }
        case kReinforceAsk: {
            RealmItem* base = Find(MaterialU32(r, 2));
            if (base == nullptr || FindId(MaterialU32(r, 6)) == nullptr) {
                out.push_back(GameRecordWriter(kReinforceResult).U8(static_cast<uint8_t>(-1)).U16(0).U16(0).Record());
                break;
            }
            // The sample crystals raise the level by one.
            base->reinforceLevel = static_cast<int16_t>(std::min(base->reinforceLevel + 1, 30));
            const RealmItem changed = *base;
            for (size_t at : {size_t{6}, size_t{10}, size_t{14}, size_t{18}}) UseUp(MaterialU32(r, at), 1, out);
            out.push_back(ItemRecordMessage(kItemRecord, changed));
            out.push_back(GameRecordWriter(kReinforceResult).U8(1).U16(0).U16(0).Record());
            out.push_back(ListRecord(MaterialScene::kReinforce));
            break;
        }
        case kAssembleAsk: {
            const uint32_t cardId = MaterialU32(r, 2);
            RealmItem* cards = FindId(cardId);
            // Card 9003 takes ten for one 9005; other ids take two for one 9002. From the start,
            // 12 of 9003 leave 2, too few for a second go, and 3 of 9001 leave 1.
            const int16_t needed = cardId == kAssembleCardId ? 10 : 2;
            if (cards == nullptr || cards->count < needed) {
                out.push_back(GameRecordWriter(kAssembleResult).U8(static_cast<uint8_t>(-1)).U16(0).Record());
                break;
            }
            UseUp(cardId, needed, out);
            for (size_t at : {size_t{6}, size_t{10}}) UseUp(MaterialU32(r, at), 1, out);
            const uint32_t next = cardId == kAssembleCardId ? kAssembleNextCardId : 9002;
            // Looked up after UseUp has run, since an erase there would invalidate an earlier
            // pointer.
            if (RealmItem* held = FindId(next)) {
                held->count = static_cast<int16_t>(held->count + 1);
                out.push_back(ItemCountRecord(held->serial, static_cast<uint16_t>(held->count)));
            } else if (nextSerial_ <= 1136) {
                items_.push_back(RealmMaterialItem(nextSerial_++, next, 1));
                out.push_back(ItemRecordMessage(kItemRecord, items_.back()));
            }
            out.push_back(GameRecordWriter(kAssembleResult).U8(1).U16(0).Record());
            out.push_back(ListRecord(MaterialScene::kAssemble));
            break;
        }
        // Closing a window gets no reply and is only counted, in one total for the three windows.
        case kExtensionClose:
        case kReinforceClose:
        case kAssembleClose: ++closes_; break;
        default: break;
    }
    return out;
}

// Static and based on the request alone, so it says what was asked for and not whether it was
// granted. Ids it does not list give an empty string.
std::string MaterialSession::Describe(const std::vector<uint8_t>& r) {
    switch (MaterialRecordId(r)) {
        case kExtensionAsk:
            return "game server: card slot extension of " + std::to_string(MaterialU32(r, 2)) + " with " +
                   std::to_string(MaterialU32(r, 6));
        case kReinforceAsk:
            return "game server: DEM reinforcement of " + std::to_string(MaterialU32(r, 2)) + " with " +
                   std::to_string(MaterialU32(r, 6));
        case kAssembleAsk: return "game server: card assembly of " + std::to_string(MaterialU32(r, 2));
        case kExtensionClose: return "game server: card slot extension closed";
        case kReinforceClose: return "game server: DEM reinforcement closed";
        case kAssembleClose: return "game server: card assembly closed";
        default: return "";
    }
}

}  // namespace realm
