/*
 * Answers the card slot requests for one carried sword and keeps its slots and the carried card
 * stacks in step. A record enters Answer, which reads its id and fields, checks them against
 * items_, moves cards between slots and stacks, and returns the reply records in order. SlotCards
 * gives the filled slots as a list without gaps; a change edits a copy of that list and writes it
 * back to the sword. Changed then sends the new slots and the three states that SlotState works
 * out from them, so it has to come last.
 */
#include "tools/realm/material_card_replace.h"

#include <algorithm>

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint16_t kSlotsReplaceOpen = 7600, kSlotsReplaceOpened = 7601, kSlotsReplaceClose = 7602;
constexpr uint16_t kSlotsInsert = 7606, kSlotsInserted = 7607, kSlotsRemove = 7611, kSlotsRemoved = 7612, kSlotsClear = 7613, kSlotsCleared = 7614;
constexpr uint16_t kSlotsSwap = 7616, kSlotsSwapped = 7617, kSlotsSlotState = 7621, kSlotsLock = 7625, kSlotsLocked = 7626;
constexpr uint16_t kSlotsUnlock = 7627, kSlotsUnlocked = 7628, kSlotsSimpleSet = 7630, kSlotsSimpleFailed = 7631;
constexpr uint16_t kSlotsComboSet = 7632, kSlotsComboFailed = 7633;
constexpr uint16_t kSlotsItemRecord = 2023, kSlotsItemDeleted = 2510, kSlotsItemSlots = 2517;
// Sits in the sword's flags beside the identified bit, so locking turns 1 into 0x21 and unlocking
// turns it back.
constexpr uint32_t kSlotsSlotLockFlag = 0x20;
constexpr uint16_t kSlotsSwordSlots = 7;

// What the sample cards give (the client's iris_card.csv rows of the same ids).
struct SlotsCard {
    uint32_t id;
    // Indexed by element, 0 to 6. SlotState adds these up over the slots, and the simple set takes
    // a value above 0 as giving that element.
    std::array<int16_t, 7> attack;
    // Pairs of ability vector and value; vector 0 marks an unfilled pair, which SlotState skips.
    std::array<std::pair<uint32_t, int16_t>, 2> vectors;
};
// The row order matters to the simple set, which walks this table from the top and may run out of
// free slots before a later row.
constexpr SlotsCard kSlotsCards[] = {
    {9001, {10, 0, 0, 0, 0, 0, 0}, {{{1, 5}, {2, 3}}}},
    {9002, {0, 5, 0, 0, 0, 3, 0}, {{{2, 4}, {0, 0}}}},
    {9003, {12, 0, 0, 0, 0, 0, 0}, {{{1, 2}, {0, 0}}}},
    {9005, {0, 0, 9, 0, 0, 0, 0}, {{{1, 3}, {3, 2}}}},
};
// The sample combinations (iris_combination.csv): id and members.
constexpr std::pair<uint16_t, std::array<uint32_t, 2>> kSlotsCombos[] = {
    {1, {9001, 9002}}, {2, {9003, 9005}}, {3, {9001, 9003}}};

// Null means the id has no row; SlotState then leaves that card out of its sums.
const SlotsCard* SlotsCardInfo(uint32_t id) {
    for (const SlotsCard& c : kSlotsCards) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

// The high byte comes first: 0x1D 0xB0 reads as 7600. A record under two bytes gives 0, which no
// case in Answer or Describe matches.
uint16_t SlotsRecordId(const std::vector<uint8_t>& r) {
    return r.size() >= 2 ? static_cast<uint16_t>(r[0] << 8 | r[1]) : 0;
}

// Gives 0 when the record ends too soon; no carried item has serial 0, so a cut-off serial finds
// nothing. The bytes are widened to unsigned before the shift, since 0x80 or more shifted by 24
// does not fit a signed int.
uint32_t SlotsU32(const std::vector<uint8_t>& r, size_t at) {
    if (r.size() < at + 4) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

uint16_t SlotsU16(const std::vector<uint8_t>& r, size_t at) {
    return r.size() < at + 2 ? 0 : static_cast<uint16_t>(r[at] << 8 | r[at + 1]);
}

RealmItem SlotsItem(uint32_t serial, uint32_t itemId, int16_t count) {
    RealmItem item = RealmItemOf(serial, itemId, 2, count);
    item.flags = 1;  // identified
    return item;
}

std::vector<uint8_t> SlotsResult(uint16_t id, int32_t result) {
    return GameRecordWriter(id).U32(static_cast<uint32_t>(result)).Record();
}

// The one-byte form, for the answer to a clear and for failed simple and combination sets; -1 goes
// out as 0xFF.
std::vector<uint8_t> SlotsSmallResult(uint16_t id, int8_t result) {
    return GameRecordWriter(id).U8(static_cast<uint8_t>(result)).Record();
}

}  // namespace

// Card 9001 starts in the sword alone, so it needs a new stack when it first comes out. The sword
// is put in here and no other method removes it, which is what lets the lock branch of Answer use
// it without a null check.
CardReplaceSession::CardReplaceSession() {
    RealmItem sword = SlotsItem(kCardSwordSerial, 5002, 1);
    sword.slotCount = kSlotsSwordSlots;
    sword.cards[0] = 9001;
    sword.cards[1] = 9003;
    items_ = {sword, SlotsItem(1134, 9005, 2), SlotsItem(1137, 9003, 3), SlotsItem(1138, 9002, 1)};
    nextSerial_ = 1139;
}

RealmItem* CardReplaceSession::Sword() { return FindSerial(kCardSwordSerial); }

// The pointer refers into items_, so adding or erasing an item can invalidate it.
RealmItem* CardReplaceSession::FindSerial(uint32_t serial) {
    auto it = std::find_if(items_.begin(), items_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
    return it != items_.end() ? &*it : nullptr;
}

// Passes over the sword, so TakeCard cannot use it up. GiveCard adds to a stack found here before
// it starts another, so a card id has at most one stack and the first match is the right one.
RealmItem* CardReplaceSession::FindCard(uint32_t cardId) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [cardId](const RealmItem& i) { return i.itemId == cardId && i.serial != kCardSwordSerial; });
    return it != items_.end() ? &*it : nullptr;
}

// Leaves out empty slots, so an index in the result is the slot number only while the filled slots
// run on from slot 0. Answer keeps them that way by writing each new list from the front.
std::vector<uint32_t> CardReplaceSession::SlotCards() const {
    std::vector<uint32_t> cards;
    for (const RealmItem& i : items_) {
        if (i.serial != kCardSwordSerial) continue;
        for (uint32_t c : i.cards) {
            if (c != 0) cards.push_back(c);
        }
    }
    return cards;
}

// When the id is not carried, items_ and out stay untouched, so callers can use the call itself as
// the test for a carried card.
bool CardReplaceSession::TakeCard(uint32_t cardId, Records& out) {
    RealmItem* card = FindCard(cardId);
    if (card == nullptr) return false;
    if (card->count <= 1) {
        out.push_back(WordRecord(kSlotsItemDeleted, card->serial));
        // Copied because remove_if shifts the elements that card points into while the comparison
        // still needs the serial.
        const uint32_t serial = card->serial;
        items_.erase(std::remove_if(items_.begin(), items_.end(), [serial](const RealmItem& i) { return i.serial == serial; }),
                     items_.end());
        return true;
    }
    card->count = static_cast<int16_t>(card->count - 1);
    out.push_back(ItemCountRecord(card->serial, static_cast<uint16_t>(card->count)));
    return true;
}

// A held stack needs just a count record, which names a serial and a count. A new stack is sent as
// a whole item record, because its serial has to be tied to a card id first.
void CardReplaceSession::GiveCard(uint32_t cardId, Records& out) {
    if (RealmItem* held = FindCard(cardId)) {
        held->count = static_cast<int16_t>(held->count + 1);
        out.push_back(ItemCountRecord(held->serial, static_cast<uint16_t>(held->count)));
        return;
    }
    // A new stack takes the lowest serial of the scene that is free.
    uint32_t serial = 0;
    for (uint32_t s : {1134u, 1137u, 1138u, 1139u}) {
        if (FindSerial(s) == nullptr) {
            serial = s;
            break;
        }
    }
    // Four serials face the four ids of the card table with one stack each, so one is left for
    // each of those ids. Without a free serial no stack is added and no record is sent.
    if (serial == 0) return;
    items_.push_back(SlotsItem(serial, cardId, 1));
    out.push_back(ItemRecordMessage(kSlotsItemRecord, items_.back()));
}

// Works from the slots as they stand in items_. For the starting slots 9001 and 9003, element 0
// gets 10 + 12 = 22, vector 1 gets 5 + 2 = 7, vector 2 gets 3, and combination 3 is listed because
// both its members are present.
std::vector<uint8_t> CardReplaceSession::SlotState(uint8_t context) const {
    const std::vector<uint32_t> cards = SlotCards();
    std::array<int16_t, 7> attack{};
    std::vector<std::pair<uint32_t, int16_t>> vectors;
    for (uint32_t id : cards) {
        const SlotsCard* info = SlotsCardInfo(id);
        if (info == nullptr) continue;
        for (size_t e = 0; e < 7; ++e) attack[e] = static_cast<int16_t>(attack[e] + info->attack[e]);
        for (const auto& entry : info->vectors) {
            const auto vector = entry.first;
            const auto value = entry.second;
            if (vector == 0) continue;
            // The same vector on several cards merges into one entry, in order of first
            // appearance.
            auto it = std::find_if(vectors.begin(), vectors.end(), [&](const auto& v) { return v.first == vector; });
            if (it == vectors.end()) {
                vectors.emplace_back(vector, value);
            } else {
                it->second = static_cast<int16_t>(it->second + value);
            }
        }
    }
    // The totals of the worn equipment (contexts 1 and 2) add a base of their own.
    const int16_t base = context == 0 ? 0 : static_cast<int16_t>(context * 4);
    for (int16_t& a : attack) {
        if (a != 0 || base != 0) a = static_cast<int16_t>(a + base);
    }
    // The ids, values, levels and the two released lists run in parallel: one index means the same
    // vector in each, so they must be filled together.
    std::vector<uint32_t> ids, released, releasedValues;
    std::vector<uint16_t> values, combos;
    std::vector<uint8_t> levels;
    for (const auto& [vector, value] : vectors) {
        ids.push_back(vector);
        values.push_back(static_cast<uint16_t>(value));
        // A level is gained every three points, from 1 up to a cap of 9: value 3 gives level 2, 7
        // gives 3, and 24 or more gives 9.
        levels.push_back(static_cast<uint8_t>(std::min<int>(value / 3 + 1, 9)));
        // Each vector releases one ability: STR_UP, PAYLOAD_FIX_UP, VIT_UP.
        released.push_back(vector == 1 ? 11u : vector == 2 ? 49u : 14u);
        releasedValues.push_back(static_cast<uint32_t>(vector == 2 ? value * 25 : value));
    }
    for (const auto& [combo, members] : kSlotsCombos) {
        // Slot order and distance do not count, and a card set twice does not list its combination
        // twice.
        const bool all = std::all_of(members.begin(), members.end(), [&](uint32_t m) {
            return std::find(cards.begin(), cards.end(), m) != cards.end();
        });
        if (all) combos.push_back(combo);
    }
    GameRecordWriter w(kSlotsSlotState);
    w.U8(context);
    WriteU32List(w, ids);
    WriteU16List(w, values);
    w.Bytes(levels.data(), static_cast<int>(levels.size()));
    WriteU32List(w, released);
    WriteU32List(w, releasedValues);
    WriteU16List(w, combos);
    WriteU16List(w, std::vector<uint16_t>(attack.begin(), attack.end()));
    WriteU16List(w, std::vector<uint16_t>(7, 0));
    return w.Record();
}

// Reads the slots back from items_, so the sword's cards must be written before the call. The list
// has ten places; those past the filled slots stay 0.
void CardReplaceSession::Changed(Records& out) const {
    GameRecordWriter slots(kSlotsItemSlots);
    slots.U32(kCardSwordSerial);
    std::vector<uint32_t> values(10, 0);
    const std::vector<uint32_t> cards = SlotCards();
    std::copy(cards.begin(), cards.end(), values.begin());
    WriteU32List(slots, values);
    slots.U16(kSlotsSwordSlots);
    out.push_back(slots.Record());
    for (uint8_t context = 0; context < 3; ++context) out.push_back(SlotState(context));
}

// Sends the items whole, so that later count and delete records can refer to them by serial alone.
CardReplaceSession::Records CardReplaceSession::OpeningRecords() const {
    Records records;
    for (const RealmItem& item : items_) records.push_back(ItemRecordMessage(kSlotsItemRecord, item));
    return records;
}

CardReplaceSession::Records CardReplaceSession::Answer(const std::vector<uint8_t>& r) {
    Records out;
    RealmItem* sword = Sword();
    // Replaces all the slots: the fill with 0 comes first, or a shorter list would leave the old
    // last card behind.
    auto setCards = [&](const std::vector<uint32_t>& cards) {
        sword->cards.fill(0);
        std::copy_n(cards.begin(), std::min<size_t>(cards.size(), kSlotsSwordSlots), sword->cards.begin());
    };
    switch (SlotsRecordId(r)) {
        case kSlotsReplaceOpen:
            if (sword == nullptr || SlotsU32(r, 2) != kCardSwordSerial) {
                out.push_back(SlotsResult(kSlotsReplaceOpened, -1));
                break;
            }
            out.push_back(SlotsResult(kSlotsReplaceOpened, 0));
            for (uint8_t context = 0; context < 3; ++context) out.push_back(SlotState(context));
            break;
        case kSlotsInsert: {
            const RealmItem* card = FindSerial(SlotsU32(r, 2));
            std::vector<uint32_t> cards = SlotCards();
            // Refuses before anything changes: -2 for a serial that is not carried, -1 for the
            // sword itself or when seven slots are filled.
            if (card == nullptr || card->serial == kCardSwordSerial || cards.size() >= kSlotsSwordSlots) {
                out.push_back(SlotsResult(kSlotsInserted, card == nullptr ? -2 : -1));
                break;
            }
            // The id is read before TakeCard, which may erase the stack that card points to.
            cards.push_back(card->itemId);
            TakeCard(card->itemId, out);
            setCards(cards);
            out.push_back(SlotsResult(kSlotsInserted, 0));
            Changed(out);
            break;
        }
        case kSlotsRemove: {
            const uint16_t slot = SlotsU16(r, 2);
            std::vector<uint32_t> cards = SlotCards();
            if (locked_ || slot >= cards.size()) {
                out.push_back(SlotsResult(kSlotsRemoved, -1));
                break;
            }
            const uint32_t removed = cards[slot];
            cards.erase(cards.begin() + slot);
            // The slots are written before GiveCard, which may append to items_ and so move the
            // sword away from this pointer. Removing slot 0 at the start moves 9003 up to slot 0
            // and gives 9001 a new stack with serial 1139.
            setCards(cards);
            GiveCard(removed, out);
            out.push_back(SlotsResult(kSlotsRemoved, 0));
            Changed(out);
            break;
        }
        case kSlotsSwap: {
            const RealmItem* card = FindSerial(SlotsU32(r, 2));
            const uint16_t slot = SlotsU16(r, 6);
            std::vector<uint32_t> cards = SlotCards();
            if (locked_ || card == nullptr || card->serial == kCardSwordSerial || slot >= cards.size()) {
                out.push_back(SlotsResult(kSlotsSwapped, -1));
                break;
            }
            const uint32_t in = card->itemId, back = cards[slot];
            cards[slot] = in;
            TakeCard(in, out);
            GiveCard(back, out);
            setCards(cards);
            out.push_back(SlotsResult(kSlotsSwapped, 0));
            Changed(out);
            break;
        }
        case kSlotsClear: {
            if (locked_) {
                out.push_back(SlotsSmallResult(kSlotsCleared, -1));
                break;
            }
            for (uint32_t c : SlotCards()) GiveCard(c, out);
            setCards({});
            out.push_back(SlotsSmallResult(kSlotsCleared, 0));
            Changed(out);
            break;
        }
        case kSlotsLock:
        case kSlotsUnlock: {
            // Both ids share this branch, so the id is read again to tell them apart. While
            // locked_ is set, remove, swap and clear answer -1.
            locked_ = SlotsRecordId(r) == kSlotsLock;
            sword->flags = locked_ ? (sword->flags | kSlotsSlotLockFlag) : (sword->flags & ~kSlotsSlotLockFlag);
            out.push_back(ItemRecordMessage(kSlotsItemRecord, *sword));
            out.push_back(SlotsResult(locked_ ? kSlotsLocked : kSlotsUnlocked, 0));
            break;
        }
        case kSlotsSimpleSet: {
            // Fills the free slots with carried cards that give the ability
            // vector (or the element) asked for.
            const uint16_t vector = SlotsU16(r, 2), element = SlotsU16(r, 4);
            std::vector<uint32_t> cards = SlotCards();
            bool any = false;
            for (const SlotsCard& info : kSlotsCards) {
                // A vector field of 0xFFFF means the request asks by element. The check for an
                // element under 7 must stay ahead of the lookup to keep the index inside attack.
                const bool gives = vector != 0xFFFF ? std::any_of(info.vectors.begin(), info.vectors.end(),
                                                                  [&](const auto& v) { return v.first == vector; })
                                                    : element < 7 && info.attack[element] > 0;
                // The free slot is checked before TakeCard, so no card is taken without a place
                // for it. Vector 1 asked for at the start takes three 9003 and two 9005, which
                // fills the seven slots with the two already set.
                while (gives && cards.size() < kSlotsSwordSlots && TakeCard(info.id, out)) {
                    cards.push_back(info.id);
                    any = true;
                }
            }
            // Success has no result record of its own; the records from Changed are the answer.
            if (!any) {
                out.push_back(SlotsSmallResult(kSlotsSimpleFailed, -1));
                break;
            }
            setCards(cards);
            Changed(out);
            break;
        }
        case kSlotsComboSet: {
            const uint16_t combo = SlotsU16(r, 2);
            const uint8_t start = r.size() > 4 ? r[4] : 0;
            const auto it = std::find_if(std::begin(kSlotsCombos), std::end(kSlotsCombos),
                                         [combo](const auto& c) { return c.first == combo; });
            std::vector<uint32_t> cards = SlotCards();
            // The start slot must be filled and have another slot after it, so 5 is the highest
            // start accepted.
            if (it == std::end(kSlotsCombos) || start >= cards.size() || start + 2 > kSlotsSwordSlots) {
                out.push_back(SlotsSmallResult(kSlotsComboFailed, -1));
                break;
            }
            // The start card stays; the other member goes into the next slot.
            const uint32_t other = it->second[0] == cards[start] ? it->second[1] : it->second[0];
            Records taken;
            // Comes before any card is put back, so a refusal with -2 leaves slots and stacks as
            // they were.
            if (!TakeCard(other, taken)) {
                out.push_back(SlotsSmallResult(kSlotsComboFailed, -2));
                break;
            }
            out.insert(out.end(), taken.begin(), taken.end());
            // Combination 1 from slot 0 at the start keeps 9001, takes the single 9002 and returns
            // 9003 from slot 1 to its stack, which grows from 3 to 4.
            if (start + 1u < cards.size()) {
                GiveCard(cards[start + 1u], out);
                cards[start + 1u] = other;
            } else {
                cards.push_back(other);
            }
            setCards(cards);
            Changed(out);
            break;
        }
        case kSlotsReplaceClose: ++closes_; break;
        default: break;
    }
    return out;
}

// Reads the request alone, so the text is the same whether Answer grants or refuses it. The field
// offsets must match those in Answer; an id not listed gives an empty string.
std::string CardReplaceSession::Describe(const std::vector<uint8_t>& r) {
    switch (SlotsRecordId(r)) {
        case kSlotsReplaceOpen: return "game server: card slots of " + std::to_string(SlotsU32(r, 2));
        case kSlotsReplaceClose: return "game server: card slots closed";
        case kSlotsInsert: return "game server: card insert " + std::to_string(SlotsU32(r, 2));
        case kSlotsRemove: return "game server: card remove slot " + std::to_string(SlotsU16(r, 2));
        case kSlotsSwap:
            return "game server: card swap " + std::to_string(SlotsU32(r, 2)) + " slot " +
                   std::to_string(SlotsU16(r, 6));
        case kSlotsClear: return "game server: card slots cleared";
        case kSlotsLock: return "game server: card slots locked";
        case kSlotsUnlock: return "game server: card slots unlocked";
        case kSlotsSimpleSet:
            return "game server: card simple set " + std::to_string(SlotsU16(r, 2)) + " " +
                   std::to_string(SlotsU16(r, 4));
        case kSlotsComboSet:
            return "game server: card combination " + std::to_string(SlotsU16(r, 2)) + " from slot " +
                   std::to_string(r.size() > 4 ? r[4] : 0);
        default: return "";
    }
}

}  // namespace realm
