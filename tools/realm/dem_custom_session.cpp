/*
 * Keeps a character's parts and cost figures and answers the requests that change them. The
 * constructor builds the parts from the row table; the two openings send the current state, and
 * Answer then checks a request's length and passes its value to PutOn, TakeOff or Raise. A part's
 * place field alone tells whether it is worn: 2 means the bag, another value the part place.
 * FindPart gives the handlers a pointer into parts_, which stays valid because the list does not
 * grow after construction.
 */
#include "tools/realm/dem_custom_session.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint16_t kDemMsgItemRecord = 2516;
constexpr uint16_t kDemMsgMoveResult = 2531;
constexpr uint16_t kDemMsgEquipResult = 2536;
constexpr uint16_t kDemMsgCurrentValues = 540;
constexpr uint16_t kDemMsgCostInfo = 7770;
constexpr uint16_t kDemMsgCostClose = 7771;
constexpr uint16_t kDemMsgCostRaise = 7772;
constexpr uint16_t kDemMsgCostResult = 7773;
constexpr uint16_t kDemMsgPartSwitchOpen = 7810;
constexpr uint16_t kDemMsgPartSwitchClose = 7811;
constexpr uint16_t kDemMsgPartEquip = 7815;
constexpr uint16_t kDemMsgPartRemove = 7816;
constexpr uint8_t kDemBag = 2;
constexpr uint16_t kDemCellsPerCost = 9;

uint16_t DemRecordId(const std::vector<uint8_t>& r) { return r.size() >= 2 ? static_cast<uint16_t>(r[0] << 8 | r[1]) : 0; }

uint32_t DemBe32(const std::vector<uint8_t>& r, size_t at) {
    return (static_cast<uint32_t>(r[at]) << 24) | (static_cast<uint32_t>(r[at + 1]) << 16) |
           (static_cast<uint32_t>(r[at + 2]) << 8) | r[at + 3];
}

// The part place a part of an item kind is worn in.
uint8_t DemPlaceOfKind(std::string_view kind) {
    if (kind == "PARTS_HEAD") return 6;
    if (kind == "PARTS_BODY") return 11;
    if (kind == "PARTS_LEG") return 12;
    if (kind == "PARTS_BACK") return 13;
    return 14;  // the arm parts and set parts
}

// Searches the same table the constructor used, so each part held has a row; 0 is left for ids
// outside the table.
uint8_t DemPlaceOfItem(uint32_t itemId) {
    for (const RealmDemPartRow& row : kRealmDemPartRows) {
        if (row.itemId == itemId) return DemPlaceOfKind(row.kind);
    }
    return 0;
}

std::vector<uint8_t> DemMoveRecord(uint32_t serial, uint8_t place) {
    return GameRecordWriter(kDemMsgMoveResult).U32(serial).U8(0).U8(place).Record();
}

std::vector<uint8_t> DemEquipRecord(uint32_t serial, uint8_t place, uint8_t kind) {
    return GameRecordWriter(kDemMsgEquipResult).U32(serial).U8(place).U8(kind).U32(0).Record();
}

}  // namespace

DemCustomSession::DemCustomSession() {
    uint32_t serial = kRealmDemPartFirstSerial;
    int16_t n = 0;
    // Serials follow the row order: the first row gets 1680 and the last of the twelve 1691, so
    // inserting a row shifts the serials after it.
    for (const RealmDemPartRow& row : kRealmDemPartRows) {
        RealmItem part = RealmItemOf(serial++, row.itemId, row.place);
        part.flags = 1;  // judged
        // n counts all rows, not just the worn ones. The first worn row is the ninth, the old
        // visor, so it gets P1 360, P3 9, P15 9, P16 18 and P19 9.
        ++n;
        // The worn parts carry values the window sums: P1 (tenths), P3, P15..P19.
        if (row.place != kDemBag) part.partParams = {static_cast<int16_t>(40 * n), 0, n, 0, 0, 0, 0, 0, 0, 0, 0,
                                                     0, 0, 0, static_cast<int16_t>(n), static_cast<int16_t>(2 * n),
                                                     3, -1, static_cast<int16_t>(n)};
        parts_.push_back(part);
    }
}

RealmItem* DemCustomSession::FindPart(uint32_t serial) {
    const auto it = std::find_if(parts_.begin(), parts_.end(), [serial](const RealmItem& p) { return p.serial == serial; });
    return it != parts_.end() ? &*it : nullptr;
}

DemCustomSession::Records DemCustomSession::PartRecords() const {
    Records records;
    for (const RealmItem& part : parts_) records.push_back(ItemRecordMessage(kDemMsgItemRecord, part));
    return records;
}

DemCustomSession::Records DemCustomSession::PartSwitchOpening() const {
    Records records = PartRecords();
    records.push_back(GameRecordWriter(kDemMsgPartSwitchOpen).Record());
    return records;
}

// Cost and further raise are sent as they stand, so reopening after a raise shows the new figures.
DemCustomSession::Records DemCustomSession::CostOpening(uint32_t ownObjectId) const {
    return {CharaValuesRecord(kDemMsgCurrentValues, ownObjectId, {420, 180, 60}, kRealmDemEp),
            GameRecordWriter(kDemMsgCostInfo).U16(cost_).U16(further_).Record()};
}

DemCustomSession::Records DemCustomSession::PutOn(uint32_t serial) {
    RealmItem* part = FindPart(serial);
    // An unknown serial and a part already worn get the same refusal: place 0 and kind -1, sent as
    // 255.
    if (part == nullptr || part->place != kDemBag) return {DemEquipRecord(serial, 0, static_cast<uint8_t>(-1))};
    const uint8_t place = DemPlaceOfItem(part->itemId);
    Records out;
    // The part worn there goes back into the bag first.
    for (RealmItem& worn : parts_) {
        if (worn.place == place) {
            worn.place = kDemBag;
            out.push_back(DemMoveRecord(worn.serial, kDemBag));
        }
    }
    // Set only after the loop, or the part would match its own new place and be sent back to the
    // bag. With serial 1680 put on, 1688 leaves place 6 first and then 1680 takes it; 1687 goes to
    // the empty place 13 and gives just one record.
    part->place = place;
    out.push_back(DemEquipRecord(serial, place, 2));
    return out;
}

DemCustomSession::Records DemCustomSession::TakeOff(uint32_t serial) {
    RealmItem* part = FindPart(serial);
    // Unlike PutOn, a request that cannot be met gets no answer at all.
    if (part == nullptr || part->place == kDemBag) return {};
    // Kept because the result record names the place the part left, which the next line
    // overwrites.
    const uint8_t place = part->place;
    part->place = kDemBag;
    return {DemMoveRecord(serial, kDemBag), DemEquipRecord(serial, place, 3)};
}

DemCustomSession::Records DemCustomSession::Raise(uint16_t amount) {
    // -3: more EP than the character has (error text 2); -4: at the maximum (text 3).
    if (amount == 0 || amount > kRealmDemEp) {
        return {GameRecordWriter(kDemMsgCostResult).U8(static_cast<uint8_t>(-4)).U16(cost_).U16(further_).U16(cells_).Record()};
    }
    if (further_ == 0) {
        return {GameRecordWriter(kDemMsgCostResult).U8(static_cast<uint8_t>(-4)).U16(cost_).U16(further_).U16(cells_).Record()};
    }
    // Every ten EP spent raise the cost by one (at least one), up to the maximum.
    const uint16_t step = std::min<uint16_t>(further_, static_cast<uint16_t>(std::max(1, amount / 10)));
    // Cost and further raise move by the same step, so their sum stays 20 and the cost stops
    // there. An amount of 30 at the start gives step 3: cost 15, further raise 5 and 135 cells. An
    // amount of 5 gives the minimum step 1: cost 13, further raise 7 and 117 cells.
    cost_ = static_cast<uint16_t>(cost_ + step);
    further_ = static_cast<uint16_t>(further_ - step);
    cells_ = static_cast<uint16_t>(cost_ * kDemCellsPerCost);
    return {GameRecordWriter(kDemMsgCostResult).U8(0).U16(cost_).U16(further_).U16(cells_).Record()};
}

DemCustomSession::Records DemCustomSession::Answer(const std::vector<uint8_t>& r) {
    switch (DemRecordId(r)) {
        case kDemMsgPartSwitchClose:
            ++partSwitchCloses_;
            return {};
        case kDemMsgCostClose:
            ++costCloses_;
            return {};
        case kDemMsgPartEquip:
            // A serial fills bytes 2 to 5, so the record needs 6 bytes; a shorter one is dropped
            // without an answer.
            return r.size() >= 6 ? PutOn(DemBe32(r, 2)) : Records{};
        case kDemMsgPartRemove:
            return r.size() >= 6 ? TakeOff(DemBe32(r, 2)) : Records{};
        case kDemMsgCostRaise:
            return r.size() >= 4 ? Raise(static_cast<uint16_t>(r[2] << 8 | r[3])) : Records{};
        default:
            return {};
    }
}

std::string DemCustomSession::Describe(const std::vector<uint8_t>& r) {
    char line[96];
    switch (DemRecordId(r)) {
        case kDemMsgPartSwitchClose: return "game server: DEM part switch closed";
        case kDemMsgCostClose: return "game server: DEM cost window closed";
        case kDemMsgPartEquip:
            if (r.size() < 6) return "game server: DEM part put on (short record)";
            std::snprintf(line, sizeof line, "game server: DEM part put on %u", DemBe32(r, 2));
            return line;
        case kDemMsgPartRemove:
            if (r.size() < 6) return "game server: DEM part taken off (short record)";
            std::snprintf(line, sizeof line, "game server: DEM part taken off %u", DemBe32(r, 2));
            return line;
        case kDemMsgCostRaise:
            if (r.size() < 4) return "game server: DEM cost raise (short record)";
            std::snprintf(line, sizeof line, "game server: DEM cost raise with %u EP", static_cast<unsigned>(r[2] << 8 | r[3]));
            return line;
        default:
            return {};
    }
}

}  // namespace realm
