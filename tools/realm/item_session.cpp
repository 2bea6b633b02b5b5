/*
 * Keeps a scripted character's bag, warehouses, bank and gold in memory and answers binary client
 * requests against them. A request is a byte vector whose first two bytes are a big-endian id.
 * ItemSession::Answer offers it to the specialised keepers first, then handles the warehouse,
 * shop, delivery, choice and synthesis ids itself, collecting reply records in sending order. Item
 * uses, warehouse puts, deliveries, sales and syntheses all take their pieces through TakeFromBag.
 * The constructor fills the state from sample builders such as RealmBag, whose fixed serials later
 * offers refer to again. DescribeItemRequest only turns a request into a text line and changes
 * nothing.
 */
#include "tools/realm/item_session.h"

#include "tools/realm/chip_warehouse_session.h"

#include "tools/realm/another_book_keeper.h"

#include <algorithm>
#include <ctime>

#include "tools/craft_samples.h"
#include "tools/realm/equip_keeper.h"
#include "tools/realm/item_choice_records.h"
#include "tools/realm/look_shop_keeper.h"
#include "tools/realm/own_equipment.h"
#include "tools/realm/own_partner.h"
#include "tools/realm/set_expansion_records.h"
#include "tools/realm/shop_keeper.h"

namespace realm {

namespace {

constexpr uint32_t kSessionItemIdentified = 0x1;
constexpr int kRealmItemUse = 2500;
constexpr uint16_t kRealmItemUseHit = 2502;
constexpr int16_t kRealmItemUseRefused = -1;

// Reads four bytes, high byte first. A read that would pass the end gives 0 instead of failing, so
// callers that must tell a real 0 from a short record check the size themselves.
uint32_t Be32At(const std::vector<uint8_t>& r, size_t at) {
    if (at + 4 > r.size()) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

// Builds an identified item; extra flags are added to the identified bit and cannot clear it.
// Entries meant for a warehouse get their place overwritten with 31 by the caller.
RealmItem Known(uint32_t serial, uint32_t itemId, int16_t count, uint32_t flags = 0) {
    RealmItem item = RealmItemOf(serial, itemId, 2, count);
    item.flags = kSessionItemIdentified | flags;
    return item;
}

// A piece with durability as it is worn: the pair in the list's words 42
// and 43 and in the whole record, so a repair's answer starts from it (a
// piece whose table gives it durability and that carries no pair shows at
// 0 of 0 in the mender's list).
RealmItem WornPiece(uint32_t serial, uint32_t itemId, uint16_t durability, uint16_t maxDurability) {
    RealmItem item = Known(serial, itemId, 1);
    // Sizes the list to 44 words so that indices 42 and 43 exist; this has to come before the
    // writes below. WornBlade relies on it too when it sets word 4.
    item.words.assign(44, 0);
    item.words[42] = durability;
    item.words[43] = maxDurability;
    item.durability = durability;
    item.maxDurability = maxDurability;
    return item;
}

// The knight's blade as it is worn: 80 of 100 durability, strength 7
// where the table says 5 (the list's columns 17, 55 and 56).
RealmItem WornBlade(uint32_t serial) {
    RealmItem item = WornPiece(serial, 5301, 80, 100);
    item.words[4] = 7;
    return item;
}

// The guard mail: 60 of its table's 80.
RealmItem WornMail(uint32_t serial) { return WornPiece(serial, 5302, 60, 80); }

}  // namespace

// Removes the whole entry when count reaches or exceeds what the stack holds, else lowers the
// stack. Taking 1 from 12 leaves 11 and reports the new count; taking 12 erases the entry and
// reports the removal. The iterator must point at an entry of this bag, not at its end, and count
// must be positive, which callers see to. After an erase the iterator is dead, so callers copy
// whatever they still need first.
std::vector<uint8_t> TakeFromBag(std::vector<RealmItem>& bag, std::vector<RealmItem>::iterator it, int16_t count) {
    // Copied before the erase, which destroys the entry the serial is read from.
    const uint32_t serial = it->serial;
    if (count >= it->count) {
        bag.erase(it);
        return WordRecord(2510, serial);
    }
    it->count = static_cast<int16_t>(it->count - count);
    return ItemCountRecord(serial, static_cast<uint16_t>(it->count));
}

// UseItem takes 0 as a refusal, so an item becomes usable there once it has a healing value here.
uint64_t RealmHealingOf(uint32_t itemId) {
    switch (itemId) {
        case 5001: return 60;  // the healing potion
        case 100: return 15;   // an apple
        default: return 0;
    }
}

// Expects the serial at offset 2 and the user at offset 6; a record under 12 bytes gets no answer
// at all. A successful use yields four records in order: the start, the hit, the new values and
// the bag change.
std::vector<std::vector<uint8_t>> ItemSession::UseItem(const std::vector<uint8_t>& r) {
    if (r.size() < 12) return {};
    const uint32_t serial = Be32At(r, 2), user = Be32At(r, 6);
    auto it = std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
    // An unknown serial and an item that does not heal both come out as 0 and share the refusal
    // below, which names item 0 when the serial was not found.
    const uint64_t healing = it == bag_.end() ? 0 : RealmHealingOf(it->itemId);
    if (healing == 0) return {ItemUseResultRecord(it == bag_.end() ? 0 : it->itemId, kRealmItemUseRefused, user, 0)};
    const uint32_t itemId = it->itemId;
    std::vector<std::vector<uint8_t>> out;
    out.push_back(ItemUseResultRecord(itemId, 0, user, 0));
    RealmItemHit hit;
    hit.itemId = itemId;
    hit.results = {0};
    hit.userId = user;
    hit.targets = {user};
    hit.d = {0};
    out.push_back(ItemUseHitRecord(kRealmItemUseHit, hit));
    // Caps the result at the maximum: at 70 of 100, a healing of 60 gives 100, not 130. The update
    // comes before the values record is built, so that record carries the new number.
    own_.current[0] = std::min(own_.maximum[0], own_.current[0] + healing);
    out.push_back(CharaValuesRecord(540, user, own_.current, own_.fourth));
    // Comes last because it may erase the entry that the iterator points at.
    out.push_back(TakeFromBag(bag_, it, 1));
    return out;
}

std::vector<RealmItem> RealmBag() {
    // Serials 1005 and 1007 are named again by UnlockOfferRecord, and 1009 is looked up by
    // TimedCandleRecords, so renumbering them here means changing those places too. Entries 1011
    // and 1012 carry the flags that PlainBagItemCount leaves out.
    std::vector<RealmItem> bag = {Known(1001, 5001, 12),       Known(1002, 5002, 1),  Known(1003, 5003, 1),  Known(1004, 100, 25),
            WornBlade(1005),             Known(1006, 5103, 3),  WornMail(1007),  Known(1008, 5105, 40),
            Known(1009, 5303, 1),        Known(1010, 5107, 7),  Known(1011, 5108, 1, 0x80),
            Known(1012, 5109, 2, 0x40),
            // The stylist's lottery tickets (look_shop_keeper.h keeps their counts).
            Known(kStarTicketSerial, kStarTicketId, 3), Known(kFestivalTicketSerial, kFestivalTicketId, 1)};
    // The stylist's look place tickets (look_shop_keeper.h keeps their counts).
    for (size_t k = 0; k < kLookExtendTicketIds.size(); ++k) {
        // The three ticket arrays are read in parallel by index, so serials and counts need at
        // least as many elements as the ids.
        bag.push_back(Known(kLookExtendTicketSerials[k], kLookExtendTicketIds[k], kLookExtendTicketCounts[k]));
    }
    // The partner worn in place 18 and its items stay with the list.
    for (const RealmItem& item : OwnPartnerItems()) bag.push_back(item);
    for (const RealmItem& item : AnotherBookItems()) bag.push_back(item);
    for (const RealmItem& item : ChipWarehouseBagItems()) bag.push_back(item);
    return bag;
}

// These serials lie below 200000100, where the session starts numbering new warehouse entries, so
// the two ranges do not collide. Each entry needs place 31, since Known builds items for the bag.
std::vector<RealmItem> RealmWarehouse() {
    RealmItem sword = Known(200000001, 5002, 1);
    sword.place = 31;
    RealmItem potions = Known(200000002, 5001, 30);
    potions.place = 31;
    RealmItem candle = Known(200000003, 5303, 1);
    candle.place = 31;
    return {sword, potions, candle};
}

// The opening comes first, then one record per entry, then the end marker. An empty warehouse
// still gets its opening and end, so the client's list is closed in either case.
std::vector<std::vector<uint8_t>> WarehouseOpeningRecords(uint32_t warehouseId, const std::vector<RealmItem>& items) {
    std::vector<std::vector<uint8_t>> records;
    records.push_back(WarehouseOpenRecord({warehouseId, 0, 300, 200, 0x3}, kRealmBankBalance));
    for (const RealmItem& item : items) records.push_back(ItemRecordMessage(2552, item));
    records.push_back(EmptyRecord(2553));
    return records;
}

// Builds the starting contents, not a session's current ones: id 0 gives the sample entries and
// any other id an empty list. Once entries may have moved, callers pass the live list to the other
// overload.
std::vector<std::vector<uint8_t>> WarehouseOpeningRecords(uint32_t warehouseId) {
    return WarehouseOpeningRecords(warehouseId, warehouseId == 0 ? RealmWarehouse() : std::vector<RealmItem>{});
}

std::vector<std::vector<uint8_t>> DeliveryOpeningRecords(int32_t points) {
    return {WordRecord(8220, static_cast<uint32_t>(points)), EmptyRecord(8300)};
}

std::vector<uint8_t> UnlockOfferRecord() {
    // The numbers here are bag serials, with no counts beside them, whereas the reward pick lists
    // item ids with one count for each. The kind, 2 here and 3 there, matches the value
    // choiceOffered_ holds while that list waits for its answer.
    return ItemSelectListRecord("Item unlock", {1005, 1007}, {}, 2, 1,
                                "The item's hidden properties will be unlocked.");
}

std::vector<uint8_t> RewardPickRecord() {
    // Ids and counts pair up by position: the second id, 5001, goes with 10 pieces. Both lists
    // must keep the same length when a reward is added.
    return ItemSelectListRecord("Choose your reward", {5302, 5001, 5303, 5105, 5301, 5107, 5108}, {1, 10, 2, 5, 1, 3, 1},
                                3, 1, "This reward goes to your bag.");
}

std::vector<RealmItem> BrandtTradeOffer() { return {Known(3001, 5302, 1), Known(3002, 5001, 4)}; }

std::vector<std::vector<uint8_t>> TradeOpeningRecords(const std::string& partner, bool asked,
                                                      const std::vector<RealmItem>& offer, uint64_t gold) {
    // The start record leads, so that the partner's items and gold arrive in a trade that is
    // already open; the states go last, with both sides at zero.
    std::vector<std::vector<uint8_t>> records;
    records.push_back(TradeStartRecord(partner, asked ? 1 : 0));
    for (const RealmItem& item : offer) records.push_back(ItemRecordMessage(2590, item));
    records.push_back(TradeMoneyRecord(gold));
    records.push_back(TradeStatesRecord({0, 0}, {0, 0}));
    return records;
}

std::vector<std::vector<uint8_t>> TradeStartRecords() {
    return TradeOpeningRecords(kTradePartnerName, false, BrandtTradeOffer(), kTradePartnerGold);
}

ItemSession::ItemSession() : bag_(RealmBag()), gold_(kRealmStartGold), golemGoods_(RealmGolemGoods()) {
    warehouses_[0] = RealmWarehouse();
    // The empty list makes 100 a key of the map. A transport is accepted only for a place that is
    // already a key, so without this line nothing could be moved there before that warehouse had
    // been listed.
    warehouses_[kRealmSecondWarehouse] = {};
    // The transform and recycle pieces go with the session's own bag.
    for (const RealmItem& item : TransformPieces()) bag_.push_back(item);
    for (const RealmItem& item : RecyclePieces()) bag_.push_back(item);
    // The list replaces every item the client holds: the worn equipment the
    // character entered with stays on it.
    for (const RealmItem& item : OwnEquipmentItems()) bag_.push_back(item);
}

// Dispatches one request and returns the records to send back, in order. The keepers are asked
// first and the first one to claim the record ends the search; ids that nobody handles give an
// empty result. A record too short for its branch usually falls through the same way.
std::vector<std::vector<uint8_t>> ItemSession::Answer(const std::vector<uint8_t>& r) {
    if (r.size() < 2) return {};
    const int id = (r[0] << 8) | r[1];
    std::vector<std::vector<uint8_t>> out;
    // Joins two 32-bit reads, the high word first. Callers check for at least 10 bytes, as a
    // missing half would read as 0.
    const auto u64At = [&r](size_t at) {
        return static_cast<uint64_t>(Be32At(r, at)) << 32 | Be32At(r, at + 4);
    };
    // Refers to the warehouse shown when the request arrived. The listing branch below changes
    // shownWarehouse_, so it looks its list up again instead of using this reference.
    std::vector<RealmItem>& shown = warehouses_[shownWarehouse_];
    if (AnswerGolemHock(r, out)) return out;
    if (AnswerGolemSearch(r, out)) return out;
    if (AnswerGolemWarehouse(r, out)) return out;
    if (AnswerGarden(r, out)) return out;
    // These three keepers signal a match by returning records, not by a flag. Each assignment
    // replaces out, which loses nothing because an unclaimed request has produced no records so
    // far.
    if (out = AnswerEquipRequest(r, bag_); !out.empty()) return out;
    if (out = transform_.Answer(r, bag_); !out.empty()) return out;
    if (out = recycle_.Answer(r, bag_, static_cast<uint32_t>(std::time(nullptr))); !out.empty()) return out;
    // The mender also reads id 1530 for her reset question, so she has to be asked before the
    // choice branch further down, which handles the same id.
    if (AnswerGolemShop(r, out) || AnswerSmith(r, out) || AnswerReinforce(r, out) || AnswerMender(r, out) ||
        AnswerSmithImprove(r, out) || AnswerSetExpansion(r, out) || AnswerItemExchange(r, out)) {
        return out;
    }
    if (id == kRealmItemUse) return UseItem(r);
    if (id == 2556 && r.size() >= 8) {  // put in: serial, count
        const uint32_t serial = Be32At(r, 2);
        const uint16_t count = static_cast<uint16_t>(r[6] << 8 | r[7]);
        auto it = std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
        // The count is unsigned and compared with a signed 16-bit stack, so anything above 32767
        // is refused here. That is why the later casts to int16_t cannot turn it negative.
        if (it == bag_.end() || count == 0 || count > it->count) {
            out.push_back(WarehouseResultRecord(2557, -5));
            return out;
        }
        out.push_back(WarehouseResultRecord(2557, 0));
        // Built before TakeFromBag, which may erase the entry the item id is read from. The new
        // serial is used up even if the pieces then join an existing stack.
        RealmItem stored = Known(nextWarehouseSerial_++, it->itemId, static_cast<int16_t>(count));
        stored.place = 31;
        out.push_back(TakeFromBag(bag_, it, static_cast<int16_t>(count)));
        // A new entry for an item the warehouse lacks; a stack it holds grows
        // on the client by the answer alone.
        auto same = std::find_if(shown.begin(), shown.end(), [&stored](const RealmItem& i) { return i.itemId == stored.itemId; });
        if (same == shown.end()) {
            shown.push_back(stored);
            out.push_back(ItemRecordMessage(2552, stored));
            out.push_back(EmptyRecord(2553));
        } else {
            // Putting 2 potions in beside the sample stack of 30 makes 32 under the old serial,
            // and no entry record is sent.
            same->count = static_cast<int16_t>(same->count + count);
        }
    } else if (id == 1538) {
        AnswerShopBuy(r, out);
    } else if (id == 1540) {
        AnswerShopSell(r, out);
    } else if (id == 2554 && r.size() >= 8) {  // take out
        out.push_back(WarehouseResultRecord(2555, 0));
    } else if (id == 2559 && r.size() >= 10) {  // deposit
        bank_ += u64At(2);
        out.push_back(WarehouseMoneyRecord(2560, bank_));
    } else if (id == 2561 && r.size() >= 10) {  // withdraw
        const uint64_t amount = u64At(2);
        // Takes at most what is there, since the balance is unsigned and would wrap below zero.
        // Asking for 2000000 from 1234567 leaves 0.
        bank_ -= std::min(bank_, amount);
        out.push_back(WarehouseMoneyRecord(2562, bank_));
    } else if (id == 2558 && r.size() >= 6) {  // another warehouse (or the shown one again)
        shownWarehouse_ = Be32At(r, 2);
        // An id not seen before gets an empty list from the map's operator[], so the answer is an
        // opening without entries.
        out = WarehouseOpeningRecords(shownWarehouse_, warehouses_[shownWarehouse_]);
    } else if (id == 2563 && r.size() >= 7) {  // transport: place, serials, counts
        // Set before the request is checked, so a transport that moves nothing also lets Tick send
        // Brandt's trade request.
        transportSeen_ = true;
        const uint32_t place = Be32At(r, 2);
        const size_t n = r[6];
        // The layout is id (2 bytes), place (4), n (1), n serials, n again, then n 16-bit counts.
        // With two items the second n sits at 15 and the record needs 20 bytes.
        const size_t countsAt = 7 + 4 * n;
        // The second n must equal the first, or the counts would be read from the wrong offset.
        // Moving into the shown warehouse is turned down because source and target would be the
        // same vector, changed while iterators into it are in use.
        if (countsAt >= r.size() || r[countsAt] != n || countsAt + 1 + 2 * n > r.size() ||
            !warehouses_.count(place) || place == shownWarehouse_) {
            return out;
        }
        // Both references stay valid together, because map elements do not move when others are
        // looked up or added.
        std::vector<RealmItem>& target = warehouses_[place];
        for (size_t i = 0; i < n; ++i) {
            const uint32_t serial = Be32At(r, 7 + 4 * i);
            // A value of 0x8000 or more turns negative here and is skipped by the check for less
            // than 1.
            const auto count = static_cast<int16_t>(r[countsAt + 1 + 2 * i] << 8 | r[countsAt + 2 + 2 * i]);
            auto it = std::find_if(shown.begin(), shown.end(), [serial](const RealmItem& x) { return x.serial == serial; });
            if (it == shown.end() || count < 1 || count > it->count) continue;
            RealmItem moved = *it;
            moved.count = count;
            // A whole stack keeps its serial; a part needs a new one, so that the two stacks stay
            // distinct. Moving 10 of the 30 sample potions leaves 20 under the old serial and
            // makes a stack of 10 with the next free one. The copy was taken above because the
            // erase destroys the original.
            if (count == it->count) {
                shown.erase(it);
            } else {
                it->count = static_cast<int16_t>(it->count - count);
                moved.serial = nextWarehouseSerial_++;
            }
            target.push_back(moved);
        }
        // Lists the shown warehouse again in full, after all moves, instead of reporting each
        // change.
        out = WarehouseOpeningRecords(shownWarehouse_, shown);
    } else if (id == 8302 && r.size() >= 3) {  // delivery: serials, counts
        const size_t n = r[2];
        // The same layout as the transport but without a place, so everything sits four bytes
        // earlier: with two items the second n is at 11 and 16 bytes are needed.
        const size_t countsAt = 3 + 4 * n;
        if (countsAt >= r.size() || r[countsAt] != n || countsAt + 1 + 2 * n > r.size()) {
            out.push_back(WordRecord(8303, static_cast<uint32_t>(-1)));
            return out;
        }
        for (size_t i = 0; i < n; ++i) {
            const uint32_t serial = Be32At(r, 3 + 4 * i);
            const auto count = static_cast<int16_t>(r[countsAt + 1 + 2 * i] << 8 | r[countsAt + 2 + 2 * i]);
            auto it = std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& x) { return x.serial == serial; });
            if (it == bag_.end() || count < 1 || count > it->count) continue;
            // Each piece is worth 10 points, so giving 3 raises the starting 1500 to 1530. Entries
            // with an unknown serial or a bad count are skipped without stopping the rest.
            points_ += 10 * count;
            out.push_back(TakeFromBag(bag_, it, count));
        }
        // The total goes out once, after all the removals and ahead of the success result, even if
        // no entry was accepted.
        out.push_back(WordRecord(8220, static_cast<uint32_t>(points_)));
        out.push_back(WordRecord(8303, 0));
    } else if (AnswerTrade(r, out)) {
        // The trade's end brings the steward's delivery, once.
        if (id == 2582 && !deliverySent_) {
            deliverySent_ = true;
            for (std::vector<uint8_t>& record : DeliveryOpeningRecords(points_)) out.push_back(std::move(record));
        }
    } else if (id == 8301) {  // the delivery closed: the unlock offer follows
        // Only the first close finds 0 here. The state runs 0, 2, 3, -1 and does not return to 0,
        // so closing another delivery cannot restart the offers.
        if (choiceOffered_ == 0) {
            choiceOffered_ = 2;
            out.push_back(UnlockOfferRecord());
        }
    } else if (id == 1530 && r.size() >= 8) {  // a choice (or -1)
        const int32_t value = static_cast<int32_t>(Be32At(r, 2));
        // A cancel (-1) skips the result record but still moves on to the next step, so the
        // sequence cannot get stuck on a declined list.
        if (choiceOffered_ == 2) {
            // The unlock is done (or cancelled); the reward pick follows.
            if (value != -1) out.push_back(ItemChoiceResultRecord(0));
            choiceOffered_ = 3;
            out.push_back(RewardPickRecord());
        } else if (choiceOffered_ == 3) {
            if (value != -1) out.push_back(ItemChoiceResultRecord(0));
            // Not 0, because that would let the next 8301 begin the offers again.
            choiceOffered_ = -1;  // both offers made
            // The reward comes with a purse; the cook at the stove teaches two
            // recipes and starts a paid synthesis of cooking; when it ends he
            // hands over his recipe book.
            gold_ += kRewardPurse;
            out.push_back(MoneyRecord(gold_));
            out.push_back(KnownRecipesRecord());
            out.push_back(SynthesisOpenRecord());
        }
    } else if (id == 5049) {
        if (!recipeBookSent_) {
            recipeBookSent_ = true;
            // A record of just the id, high byte first: 5102 goes out as 0x13, 0xEE.
            out.push_back({static_cast<uint8_t>(5102 >> 8), static_cast<uint8_t>(5102 & 0xFF)});
        }
    } else if (id == 5046) {  // synthesis: recipe ids, variants, counts
        const std::vector<std::vector<uint8_t>> made = Synthesise(r);
        out.insert(out.end(), made.begin(), made.end());
    }
    return out;
}

std::vector<uint8_t> SynthesisOpenRecord() {
    return {static_cast<uint8_t>(5045 >> 8), static_cast<uint8_t>(5045 & 0xFF),
            static_cast<uint8_t>(tools::kCraftSampleSkill >> 8), static_cast<uint8_t>(tools::kCraftSampleSkill & 0xFF),
            static_cast<uint8_t>(tools::kCraftSampleSkillLevel), 1, 0};
}

std::vector<uint8_t> KnownRecipesRecord() {
    // Recipes 11 and 12 (bits 10 and 11 of the first word).
    const uint64_t word = uint64_t{3} << 10;
    std::vector<uint8_t> r = {static_cast<uint8_t>(5100 >> 8), static_cast<uint8_t>(5100 & 0xFF), 1};
    // Writes the word high byte first. Recipe n uses bit n - 1, so 11 and 12 give 0xC00, sent as
    // six zero bytes, then 0x0C and 0x00.
    for (int shift = 56; shift >= 0; shift -= 8) r.push_back(static_cast<uint8_t>(word >> shift));
    return r;
}

// Handles the recipes in request order on the live bag, so materials used by an earlier one are
// gone for a later one. A recipe that is unknown, has a count of 0 or lacks materials is skipped
// silently, and the others go on.
std::vector<std::vector<uint8_t>> ItemSession::Synthesise(const std::vector<uint8_t>& r) {
    std::vector<std::vector<uint8_t>> out;
    const size_t n = r.size() > 2 ? r[2] : 0;
    // Past the ids (from offset 3) come a length byte, the variants at 4 bytes each and another
    // length byte. For one recipe the count sits at 13 and the record needs 15 bytes. The variants
    // are stepped over, not used.
    const size_t countsAt = 3 + 4 * n + 1 + 4 * n + 1;
    if (n == 0 || r.size() < countsAt + 2 * n) return out;
    for (size_t i = 0; i < n; ++i) {
        const auto recipeId = static_cast<int>(Be32At(r, 3 + 4 * i));
        const int count = r[countsAt + 2 * i] << 8 | r[countsAt + 2 * i + 1];
        const auto& recipes = tools::CraftSampleRecipes();
        auto recipe = std::find_if(recipes.begin(), recipes.end(), [recipeId](const tools::CraftRecipe& c) { return c.id == recipeId; });
        if (recipe == recipes.end() || count < 1) continue;
        // Every material must be held for the whole count, or nothing is made.
        bool enough = true;
        // Only counts, adding up all stacks of an item, and takes nothing yet. With checking and
        // taking in separate loops, a shortage in the last material cannot leave the earlier ones
        // already spent.
        for (const auto& [itemId, each] : recipe->materials) {
            int held = 0;
            for (const RealmItem& item : bag_) {
                if (static_cast<int>(item.itemId) == itemId) held += item.count;
            }
            enough = enough && held >= each * count;
        }
        if (!enough) continue;
        for (const auto& material : recipe->materials) {
            const auto itemId = material.first;
            int left = material.second * count;
            // Draws on one stack after another; a used-up stack is erased, so the next search
            // finds the one behind it. Needing 30 from stacks of 25 and 12 takes 25, then 5, and
            // leaves 7. Each step adds its own bag record.
            while (left > 0) {
                auto it = std::find_if(bag_.begin(), bag_.end(), [itemId](const RealmItem& item) { return static_cast<int>(item.itemId) == itemId; });
                if (it == bag_.end()) break;
                const int taken = std::min<int>(left, it->count);
                out.push_back(TakeFromBag(bag_, it, static_cast<int16_t>(taken)));
                left -= taken;
            }
        }
        // The product arrives as a new entry with its own serial, even if the bag already holds
        // that item; Purchase, by contrast, looks for a stack to grow.
        RealmItem made = Known(nextBagSerial_++, static_cast<uint32_t>(recipe->product.first), static_cast<int16_t>(count));
        bag_.push_back(made);
        out.push_back(ItemRecordMessage(2023, made));
    }
    return out;
}

namespace {

// The two count-prefixed u32 arrays of a shop request from offset 2 (ids or
// serials, then counts); false when the record is cut short or they differ.
bool ReadShopArrays(const std::vector<uint8_t>& r, std::vector<uint32_t>* first, std::vector<uint32_t>* counts) {
    size_t at = 2;
    for (std::vector<uint32_t>* list : {first, counts}) {
        if (at >= r.size()) return false;
        const size_t n = r[at++];
        // More than 10 entries fail the whole request, as does an array that would run past the
        // end.
        if (n > 10 || at + 4 * n > r.size()) return false;
        for (size_t i = 0; i < n; ++i) list->push_back(Be32At(r, at + 4 * i));
        at += 4 * n;
    }
    return first->size() == counts->size();
}

}  // namespace

// Checks every line before anything is bought: one unknown item or bad count drops the whole
// order, and no record is sent. The same silence follows when Purchase finds the gold short.
void ItemSession::AnswerShopBuy(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    std::vector<uint32_t> ids, counts;
    if (!ReadShopArrays(r, &ids, &counts)) return;
    uint64_t cost = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        const uint32_t price = ShopPriceOf(ids[i]);
        if (price == 0 || counts[i] == 0 || counts[i] > 999) return;  // not the merchant's goods: refused
        // The division rounds down per piece, before the count is applied: at a rate of 900, a
        // price of 15 gives 13 a piece and 39 for three. Widening to 64 bits first keeps the
        // product from overflowing.
        cost += static_cast<uint64_t>(price) * kShopRate / 1000 * counts[i];
    }
    std::vector<std::pair<uint32_t, int16_t>> bought;
    // The cast is lossless because the loop above limits each count to 999.
    for (size_t i = 0; i < ids.size(); ++i) bought.emplace_back(ids[i], static_cast<int16_t>(counts[i]));
    Purchase(bought, cost, out);
}

bool ItemSession::Purchase(const std::vector<std::pair<uint32_t, int16_t>>& items, uint64_t cost,
                           std::vector<std::vector<uint8_t>>& out) {
    // Comes before any change, so a refusal leaves gold, bag and out untouched, and the
    // subtraction below cannot wrap.
    if (cost > gold_) return false;
    gold_ -= cost;
    out.push_back(MoneyRecord(gold_));
    for (const auto& [id, count] : items) {
        const uint32_t itemId = id;  // a variable, for the lambda: clang 14 cannot capture a binding
        // A stack of the same item in the bag grows; anything else arrives new.
        auto it = std::find_if(bag_.begin(), bag_.end(), [&](const RealmItem& x) { return x.itemId == itemId && x.count > 1; });
        if (it != bag_.end()) {
            // The sum is formed in 32 bits and capped at 9999 before it is narrowed, so it cannot
            // overflow the 16-bit count.
            it->count = static_cast<int16_t>(std::min<int32_t>(it->count + count, 9999));
            out.push_back(ItemCountRecord(it->serial, static_cast<uint16_t>(it->count)));
            continue;
        }
        bag_.push_back(Known(nextBagSerial_++, itemId, count));
        out.push_back(ItemUpdateRecord(bag_.back()));
    }
    return true;
}

void ItemSession::AnswerShopSell(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    std::vector<uint32_t> serials, counts;
    if (!ReadShopArrays(r, &serials, &counts)) return;
    // The removals are held back so that the money record, whose total is known only after the
    // loop, can go out ahead of them.
    std::vector<std::vector<uint8_t>> taken;
    for (size_t i = 0; i < serials.size(); ++i) {
        const uint32_t serial = serials[i];
        auto it = std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& x) { return x.serial == serial; });
        if (it == bag_.end() || counts[i] == 0 || static_cast<int32_t>(counts[i]) > it->count) continue;
        const uint64_t unit = static_cast<uint64_t>(ShopPriceOf(it->itemId)) * kShopRate / 1000;
        // A piece whose unit price is above the cap stays in the bag, while the other lines of the
        // sale are still handled.
        if (unit > kShopSellCap) continue;
        gold_ += unit * counts[i];
        taken.push_back(TakeFromBag(bag_, it, static_cast<int16_t>(counts[i])));
    }
    out.push_back(MoneyRecord(gold_));
    for (auto& record : taken) out.push_back(std::move(record));
}

// Only reads the record, so it can be called before or after Answer. Some cases return an empty
// line for a short record; others print 0 for a number that is cut off, since Be32At gives 0 past
// the end.
std::string DescribeItemRequest(const std::vector<uint8_t>& r) {
    if (r.size() < 2) return {};
    const int id = (r[0] << 8) | r[1];
    switch (id) {
        case 2538: {
            // Two count-prefixed u32 arrays: the serials, then their places.
            const uint32_t count = r.size() >= 3 ? r[2] : 0;
            std::string line = "game server: bag order received (" + std::to_string(count) + " items):";
            // Stops after 100 serials to bound the line, while the number in brackets is still the
            // full count sent.
            for (uint32_t i = 0; i < count && i < 100; ++i) line += " " + std::to_string(Be32At(r, 3 + 4 * i));
            return line;
        }
        case 2530:
            if (r.size() < 9) return {};
            return "game server: item move " + std::to_string(Be32At(r, 2)) + " to place " + std::to_string(r[6]) +
                   " count " + std::to_string(r[7] << 8 | r[8]);
        case 2535:
            if (r.size() < 7) return {};
            return "game server: item equip " + std::to_string(Be32At(r, 2)) + " to place " + std::to_string(r[6]);
        case 2000: return "game server: item drop " + std::to_string(Be32At(r, 2));
        case kRealmItemUse:
            if (r.size() < 12) return {};
            return "game server: item use " + std::to_string(Be32At(r, 2)) + " on " + std::to_string(Be32At(r, 6));
        case 2556: return "game server: warehouse put " + std::to_string(Be32At(r, 2));
        case 2554: return "game server: warehouse take " + std::to_string(Be32At(r, 2));
        case 2551: return "game server: warehouse closed";
        case 5046:
            if (r.size() < 7) return {};
            return "game server: synthesis of " + std::to_string(r[2]) + " recipes, first " + std::to_string(Be32At(r, 3));
        case 5049: return "game server: synthesis ended";
        case 5081:
        case 5087:
            if (r.size() < 10) return {};
            return std::string("game server: ") + (id == 5081 ? "armor" : "DEM part") + " fusion of " +
                   std::to_string(Be32At(r, 2)) + " onto " + std::to_string(Be32At(r, 6));
        case 5085: return "game server: armor fusion ended";
        case 5061:
            if (r.size() < 18) return {};
            return "game server: reinforce " + std::to_string(Be32At(r, 2)) + " with " + std::to_string(Be32At(r, 6)) +
                   " charms " + std::to_string(Be32At(r, 10)) + " " + std::to_string(Be32At(r, 14));
        case 5063: return "game server: reinforce ended";
        case 8021: return "game server: potential force asked for " + std::to_string(Be32At(r, 2));
        case 8042: return "game server: re-fortify asked for " + std::to_string(Be32At(r, 2));
        case 8363: return "game server: set expansion ended";
        case 1553: return "game server: item exchange ended";
        case 1551:
            if (r.size() < 14) return {};
            return "game server: item exchange of " + std::to_string(Be32At(r, 6)) + " into " +
                   std::to_string(Be32At(r, 10));
        case 8364:
        case 8366:
            if (r.size() < 8) return {};
            return std::string("game server: set expansion ") + (id == 8364 ? "details of " : "to ") +
                   std::to_string(r[6] << 8 | r[7]);
        case 8044:
        case 8046:
            if (r.size() < 7) return {};
            return std::string("game server: re-fortify ") + (id == 8044 ? "pick" : "request") + " for " +
                   std::to_string(Be32At(r, 2)) + " with " + std::to_string(r[6]) + " picks";
        case 8023:
            return "game server: potential force of " + std::to_string(Be32At(r, 2)) + " with " +
                   std::to_string(Be32At(r, 6));
        case 8025: return "game server: potential force ended";
        case 8041: return "game server: re-fortify ended";
        case 8153: return "game server: fusion release list ended";
        case 8151: return "game server: fusion release of " + std::to_string(Be32At(r, 2));
        case 2558: return "game server: warehouse listed " + std::to_string(Be32At(r, 2));
        case 2563:
            if (r.size() < 7) return {};
            return "game server: warehouse transport to " + std::to_string(Be32At(r, 2)) + " of " +
                   std::to_string(r[6]) + " items";
        case 8301: return "game server: item delivery closed";
        case 8302: return "game server: item delivery of " + std::to_string(r.size() > 2 ? r[2] : 0) + " items";
        case 1530:
            if (r.size() < 8) return {};
            return "game server: item choice " + std::to_string(static_cast<int32_t>(Be32At(r, 2))) + " count " +
                   std::to_string(r[6] << 8 | r[7]);
        case 1538: return "game server: shop purchase of " + std::to_string(r.size() > 2 ? r[2] : 0) + " kinds";
        case 1540: return "game server: shop sale of " + std::to_string(r.size() > 2 ? r[2] : 0) + " items";
        case 1541: return "game server: shop closed";
        case 6140: return "game server: golem shop opened " + std::to_string(r.size() >= 6 ? Be32At(r, 2) : 0);
        case 6143: return "game server: golem shop closed";
        case 6120: return "game server: golem sell shop ordered";
        case 6147: return "game server: golem shop purchase of " + std::to_string(r.size() > 6 ? r[6] : 0) + " kinds";
        case 6122: return "game server: golem shop set-up closed";
        case 6123: return "game server: golem shop set up with " + std::to_string(r.size() > 2 ? r[2] : 0) + " goods";
        case 6170: return "game server: golem purchase shop ordered";
        case 6172: return "game server: golem purchase set-up closed";
        case 6173:
            return "game server: golem purchase shop set up with " + std::to_string(r.size() > 2 ? r[2] : 0) + " kinds";
        case 6181: return "game server: golem purchase shop closed";
        case 6373: return "game server: golem search closed";
        case 6130: return "game server: golem warehouse ordered";
        case 6132: return "game server: golem warehouse closed";
        case 6136:
            return "game server: golem warehouse take of " + std::to_string(r.size() >= 8 ? (r[6] << 8 | r[7]) : 0);
        case 8512: return "game server: harvest box closed";
        case 8513: return "game server: harvest box take of " + std::to_string(r.size() >= 7 ? r[6] : 0);
        case 6380: return "game server: golem item search " + std::to_string(r.size() >= 6 ? Be32At(r, 2) : 0);
        case 6183:
            return "game server: golem purchase shop sale of " + std::to_string(r.size() > 6 ? r[6] : 0) + " kinds";
        case 2570: return "game server: trade request to " + std::to_string(Be32At(r, 2));
        case 2581: return "game server: trade decided " + std::to_string(r.size() > 2 ? r[2] : 0);
        case 2580: return "game server: trade lock " + std::to_string(r.size() > 2 ? r[2] : 0);
        case 2587: return "game server: trade offer";
        case 2582: return "game server: trade cancelled";
        case 2573: return "game server: trade request answered " + std::to_string(r.size() > 2 ? r[2] : 0);
        case 7870:
        case 7872: return DescribeTransformRequest(r);
        case 8810:
        case 8821:
        case 8822: return DescribeRecycleRequest(r);
        // Ids unknown here go on to the garden's describer, so its result decides whether a line
        // is printed.
        default: return DescribeGardenRequest(r);
    }
}

size_t PlainBagItemCount(const std::vector<RealmItem>& bag) {
    constexpr uint32_t kListedLast = 0x80 | 0x40;
    // An item with flags 0x81 is left out because its 0x80 bit meets the mask, while one with just
    // 0x01 counts. Items at another place, such as worn pieces, are left out whatever their flags.
    return static_cast<size_t>(std::count_if(bag.begin(), bag.end(), [](const RealmItem& item) {
        return item.place == 2 && (item.flags & kListedLast) == 0;
    }));
}

std::vector<std::vector<uint8_t>> ItemSession::TimedCandleRecords() {
    constexpr uint32_t kCandleSerial = 1009;
    // One of each unit, 90061 seconds in all, so days, hours, minutes and seconds are all
    // non-zero.
    constexpr int32_t kCandleSeconds = 86400 + 3600 + 60 + 1;
    auto it = std::find_if(bag_.begin(), bag_.end(), [](const RealmItem& i) { return i.serial == kCandleSerial; });
    if (it == bag_.end()) return {};
    // Written to the bag's own entry, not to a copy, so a bag list sent later carries the time as
    // well.
    it->remainSeconds = kCandleSeconds;
    return {ItemRecordMessage(2023, *it)};
}

}  // namespace realm
