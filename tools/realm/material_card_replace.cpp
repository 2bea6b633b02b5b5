#include "tools/realm/material_card_replace.h"

#include <algorithm>

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint16_t kReplaceOpen = 7600, kReplaceOpened = 7601, kReplaceClose = 7602;
constexpr uint16_t kInsert = 7606, kInserted = 7607, kRemove = 7611, kRemoved = 7612, kClear = 7613, kCleared = 7614;
constexpr uint16_t kSwap = 7616, kSwapped = 7617, kSlotState = 7621, kLock = 7625, kLocked = 7626;
constexpr uint16_t kUnlock = 7627, kUnlocked = 7628, kSimpleSet = 7630, kSimpleFailed = 7631;
constexpr uint16_t kComboSet = 7632, kComboFailed = 7633;
constexpr uint16_t kItemRecord = 2023, kItemDeleted = 2510, kItemSlots = 2517;
constexpr uint32_t kSlotLockFlag = 0x20;
constexpr uint16_t kSwordSlots = 7;

// What the sample cards give (the client's iris_card.csv rows of the same ids).
struct ReplaceCard {
    uint32_t id;
    std::array<int16_t, 7> attack;
    std::array<std::pair<uint32_t, int16_t>, 2> vectors;
};
constexpr ReplaceCard kReplaceCards[] = {
    {9001, {10, 0, 0, 0, 0, 0, 0}, {{{1, 5}, {2, 3}}}},
    {9002, {0, 5, 0, 0, 0, 3, 0}, {{{2, 4}, {0, 0}}}},
    {9003, {12, 0, 0, 0, 0, 0, 0}, {{{1, 2}, {0, 0}}}},
    {9005, {0, 0, 9, 0, 0, 0, 0}, {{{1, 3}, {3, 2}}}},
};
// The sample combinations (iris_combination.csv): id and members.
constexpr std::pair<uint16_t, std::array<uint32_t, 2>> kReplaceCombos[] = {
    {1, {9001, 9002}}, {2, {9003, 9005}}, {3, {9001, 9003}}};

const ReplaceCard* CardInfo(uint32_t id) {
    for (const ReplaceCard& c : kReplaceCards) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

uint16_t ReplaceRecordId(const std::vector<uint8_t>& r) {
    return r.size() >= 2 ? static_cast<uint16_t>(r[0] << 8 | r[1]) : 0;
}

uint32_t ReplaceU32(const std::vector<uint8_t>& r, size_t at) {
    if (r.size() < at + 4) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

uint16_t ReplaceU16(const std::vector<uint8_t>& r, size_t at) {
    return r.size() < at + 2 ? 0 : static_cast<uint16_t>(r[at] << 8 | r[at + 1]);
}

RealmItem ReplaceItem(uint32_t serial, uint32_t itemId, int16_t count) {
    RealmItem item = RealmItemOf(serial, itemId, 2, count);
    item.flags = 1;  // identified
    return item;
}

std::vector<uint8_t> ResultRecord(uint16_t id, int32_t result) {
    return GameRecordWriter(id).U32(static_cast<uint32_t>(result)).Record();
}

std::vector<uint8_t> SmallResultRecord(uint16_t id, int8_t result) {
    return GameRecordWriter(id).U8(static_cast<uint8_t>(result)).Record();
}

}  // namespace

CardReplaceSession::CardReplaceSession() {
    RealmItem sword = ReplaceItem(kCardSwordSerial, 5002, 1);
    sword.slotCount = kSwordSlots;
    sword.cards[0] = 9001;
    sword.cards[1] = 9003;
    items_ = {sword, ReplaceItem(1134, 9005, 2), ReplaceItem(1137, 9003, 3), ReplaceItem(1138, 9002, 1)};
    nextSerial_ = 1139;
}

RealmItem* CardReplaceSession::Sword() { return FindSerial(kCardSwordSerial); }

RealmItem* CardReplaceSession::FindSerial(uint32_t serial) {
    auto it = std::find_if(items_.begin(), items_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
    return it != items_.end() ? &*it : nullptr;
}

RealmItem* CardReplaceSession::FindCard(uint32_t cardId) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [cardId](const RealmItem& i) { return i.itemId == cardId && i.serial != kCardSwordSerial; });
    return it != items_.end() ? &*it : nullptr;
}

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

bool CardReplaceSession::TakeCard(uint32_t cardId, Records& out) {
    RealmItem* card = FindCard(cardId);
    if (card == nullptr) return false;
    if (card->count <= 1) {
        out.push_back(WordRecord(kItemDeleted, card->serial));
        const uint32_t serial = card->serial;
        items_.erase(std::remove_if(items_.begin(), items_.end(), [serial](const RealmItem& i) { return i.serial == serial; }),
                     items_.end());
        return true;
    }
    card->count = static_cast<int16_t>(card->count - 1);
    out.push_back(ItemCountRecord(card->serial, static_cast<uint16_t>(card->count)));
    return true;
}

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
    if (serial == 0) return;
    items_.push_back(ReplaceItem(serial, cardId, 1));
    out.push_back(ItemRecordMessage(kItemRecord, items_.back()));
}

std::vector<uint8_t> CardReplaceSession::SlotState(uint8_t context) const {
    const std::vector<uint32_t> cards = SlotCards();
    std::array<int16_t, 7> attack{};
    std::vector<std::pair<uint32_t, int16_t>> vectors;
    for (uint32_t id : cards) {
        const ReplaceCard* info = CardInfo(id);
        if (info == nullptr) continue;
        for (size_t e = 0; e < 7; ++e) attack[e] = static_cast<int16_t>(attack[e] + info->attack[e]);
        for (const auto& [vector, value] : info->vectors) {
            if (vector == 0) continue;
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
    std::vector<uint32_t> ids, released, releasedValues;
    std::vector<uint16_t> values, combos;
    std::vector<uint8_t> levels;
    for (const auto& [vector, value] : vectors) {
        ids.push_back(vector);
        values.push_back(static_cast<uint16_t>(value));
        levels.push_back(static_cast<uint8_t>(std::min<int>(value / 3 + 1, 9)));
        // Each vector releases one ability: STR_UP, PAYLOAD_FIX_UP, VIT_UP.
        released.push_back(vector == 1 ? 11u : vector == 2 ? 49u : 14u);
        releasedValues.push_back(static_cast<uint32_t>(vector == 2 ? value * 25 : value));
    }
    for (const auto& [combo, members] : kReplaceCombos) {
        const bool all = std::all_of(members.begin(), members.end(), [&](uint32_t m) {
            return std::find(cards.begin(), cards.end(), m) != cards.end();
        });
        if (all) combos.push_back(combo);
    }
    GameRecordWriter w(kSlotState);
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

void CardReplaceSession::Changed(Records& out) const {
    GameRecordWriter slots(kItemSlots);
    slots.U32(kCardSwordSerial);
    std::vector<uint32_t> values(10, 0);
    const std::vector<uint32_t> cards = SlotCards();
    std::copy(cards.begin(), cards.end(), values.begin());
    WriteU32List(slots, values);
    slots.U16(kSwordSlots);
    out.push_back(slots.Record());
    for (uint8_t context = 0; context < 3; ++context) out.push_back(SlotState(context));
}

CardReplaceSession::Records CardReplaceSession::OpeningRecords() const {
    Records records;
    for (const RealmItem& item : items_) records.push_back(ItemRecordMessage(kItemRecord, item));
    return records;
}

CardReplaceSession::Records CardReplaceSession::Answer(const std::vector<uint8_t>& r) {
    Records out;
    RealmItem* sword = Sword();
    auto setCards = [&](const std::vector<uint32_t>& cards) {
        sword->cards.fill(0);
        std::copy_n(cards.begin(), std::min<size_t>(cards.size(), kSwordSlots), sword->cards.begin());
    };
    switch (ReplaceRecordId(r)) {
        case kReplaceOpen:
            if (sword == nullptr || ReplaceU32(r, 2) != kCardSwordSerial) {
                out.push_back(ResultRecord(kReplaceOpened, -1));
                break;
            }
            out.push_back(ResultRecord(kReplaceOpened, 0));
            for (uint8_t context = 0; context < 3; ++context) out.push_back(SlotState(context));
            break;
        case kInsert: {
            const RealmItem* card = FindSerial(ReplaceU32(r, 2));
            std::vector<uint32_t> cards = SlotCards();
            if (card == nullptr || card->serial == kCardSwordSerial || cards.size() >= kSwordSlots) {
                out.push_back(ResultRecord(kInserted, card == nullptr ? -2 : -1));
                break;
            }
            cards.push_back(card->itemId);
            TakeCard(card->itemId, out);
            setCards(cards);
            out.push_back(ResultRecord(kInserted, 0));
            Changed(out);
            break;
        }
        case kRemove: {
            const uint16_t slot = ReplaceU16(r, 2);
            std::vector<uint32_t> cards = SlotCards();
            if (locked_ || slot >= cards.size()) {
                out.push_back(ResultRecord(kRemoved, -1));
                break;
            }
            const uint32_t removed = cards[slot];
            cards.erase(cards.begin() + slot);
            setCards(cards);
            GiveCard(removed, out);
            out.push_back(ResultRecord(kRemoved, 0));
            Changed(out);
            break;
        }
        case kSwap: {
            const RealmItem* card = FindSerial(ReplaceU32(r, 2));
            const uint16_t slot = ReplaceU16(r, 6);
            std::vector<uint32_t> cards = SlotCards();
            if (locked_ || card == nullptr || card->serial == kCardSwordSerial || slot >= cards.size()) {
                out.push_back(ResultRecord(kSwapped, -1));
                break;
            }
            const uint32_t in = card->itemId, back = cards[slot];
            cards[slot] = in;
            TakeCard(in, out);
            GiveCard(back, out);
            setCards(cards);
            out.push_back(ResultRecord(kSwapped, 0));
            Changed(out);
            break;
        }
        case kClear: {
            if (locked_) {
                out.push_back(SmallResultRecord(kCleared, -1));
                break;
            }
            for (uint32_t c : SlotCards()) GiveCard(c, out);
            setCards({});
            out.push_back(SmallResultRecord(kCleared, 0));
            Changed(out);
            break;
        }
        case kLock:
        case kUnlock: {
            locked_ = ReplaceRecordId(r) == kLock;
            sword->flags = locked_ ? (sword->flags | kSlotLockFlag) : (sword->flags & ~kSlotLockFlag);
            out.push_back(ItemRecordMessage(kItemRecord, *sword));
            out.push_back(ResultRecord(locked_ ? kLocked : kUnlocked, 0));
            break;
        }
        case kSimpleSet: {
            // Fills the free slots with carried cards that give the ability
            // vector (or the element) asked for.
            const uint16_t vector = ReplaceU16(r, 2), element = ReplaceU16(r, 4);
            std::vector<uint32_t> cards = SlotCards();
            bool any = false;
            for (const ReplaceCard& info : kReplaceCards) {
                const bool gives = vector != 0xFFFF ? std::any_of(info.vectors.begin(), info.vectors.end(),
                                                                  [&](const auto& v) { return v.first == vector; })
                                                    : element < 7 && info.attack[element] > 0;
                while (gives && cards.size() < kSwordSlots && TakeCard(info.id, out)) {
                    cards.push_back(info.id);
                    any = true;
                }
            }
            if (!any) {
                out.push_back(SmallResultRecord(kSimpleFailed, -1));
                break;
            }
            setCards(cards);
            Changed(out);
            break;
        }
        case kComboSet: {
            const uint16_t combo = ReplaceU16(r, 2);
            const uint8_t start = r.size() > 4 ? r[4] : 0;
            const auto it = std::find_if(std::begin(kReplaceCombos), std::end(kReplaceCombos),
                                         [combo](const auto& c) { return c.first == combo; });
            std::vector<uint32_t> cards = SlotCards();
            if (it == std::end(kReplaceCombos) || start >= cards.size() || start + 2 > kSwordSlots) {
                out.push_back(SmallResultRecord(kComboFailed, -1));
                break;
            }
            // The start card stays; the other member goes into the next slot.
            const uint32_t other = it->second[0] == cards[start] ? it->second[1] : it->second[0];
            Records taken;
            if (!TakeCard(other, taken)) {
                out.push_back(SmallResultRecord(kComboFailed, -2));
                break;
            }
            out.insert(out.end(), taken.begin(), taken.end());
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
        case kReplaceClose: ++closes_; break;
        default: break;
    }
    return out;
}

std::string CardReplaceSession::Describe(const std::vector<uint8_t>& r) {
    switch (ReplaceRecordId(r)) {
        case kReplaceOpen: return "game server: card slots of " + std::to_string(ReplaceU32(r, 2));
        case kReplaceClose: return "game server: card slots closed";
        case kInsert: return "game server: card insert " + std::to_string(ReplaceU32(r, 2));
        case kRemove: return "game server: card remove slot " + std::to_string(ReplaceU16(r, 2));
        case kSwap:
            return "game server: card swap " + std::to_string(ReplaceU32(r, 2)) + " slot " +
                   std::to_string(ReplaceU16(r, 6));
        case kClear: return "game server: card slots cleared";
        case kLock: return "game server: card slots locked";
        case kUnlock: return "game server: card slots unlocked";
        case kSimpleSet:
            return "game server: card simple set " + std::to_string(ReplaceU16(r, 2)) + " " +
                   std::to_string(ReplaceU16(r, 4));
        case kComboSet:
            return "game server: card combination " + std::to_string(ReplaceU16(r, 2)) + " from slot " +
                   std::to_string(r.size() > 4 ? r[4] : 0);
        default: return "";
    }
}

}  // namespace realm
