/*
 * Keeps a count for each card and answers page, take-out and closing requests from it. The place
 * table gives the starting counts and the layout of the pages, while held_ has the live counts, so
 * a page built after a take-out already shows the lower number. Only Answer changes counts after
 * construction.
 */
#include "tools/realm/card_holder_session.h"

#include <algorithm>

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint16_t kHolderPage = 7650, kHolderList = 7651, kHolderOwner = 7652, kHolderClose = 7653,
                   kHolderTakeOut = 7655, kHolderTakeOutAnswer = 7656, kHolderStored = 7660;
constexpr uint16_t kCollectionPage = 2001;
constexpr size_t kAlbumSlots = 18, kCollectionSlots = 100;

// Where the sample card table puts each card: page key and slot.
struct HolderCardPlace {
    uint32_t cardId;
    uint16_t pageKey;
    uint8_t slot;
    int32_t held;
};
// Cards with a count of 0 are listed too, because PageRecord can show only cards that have a place
// here.
constexpr HolderCardPlace kHolderPlaces[] = {
    {9003, 1, 0, 1}, {9001, 1, 1, 2}, {9002, 1, 2, 1}, {9004, 1, 3, 0}, {9005, 1, 4, 3},
    {9006, 1, 5, 0}, {9007, 1, 6, 1}, {9008, 1, 7, 0}, {9009, 1, 8, 1}, {9010, 2, 0, 1},
    {9011, 1001, 0, 1}, {9012, 2001, 0, 1}, {9013, 2001, 1, 2},
};
// Filed into the holder when it closes: the stars are taken, the golem
// is refused (result 3).
constexpr std::pair<uint32_t, uint16_t> kFiledCards[] = {{0, 9001}, {0, 9002}, {3, 9006}};

uint16_t HolderRecordId(const std::vector<uint8_t>& r) {
    return r.size() < 2 ? 0 : static_cast<uint16_t>(r[0] << 8 | r[1]);
}

}  // namespace

CardHolderSession::CardHolderSession() {
    for (const HolderCardPlace& p : kHolderPlaces) held_[p.cardId] = p.held;
}

// Looks up without inserting, so an unknown card reads as 0 and the map stays unchanged.
int32_t CardHolderSession::Held(uint32_t cardId) const {
    const auto it = held_.find(cardId);
    return it == held_.end() ? 0 : it->second;
}

std::vector<uint8_t> CardHolderSession::PageRecord(uint16_t pageKey) const {
    // Slots without a card stay 0, and a page key not in the table gives 18 zeros. At the start
    // page 1 reads 1, 2, 1, 0, 3, 0, 1, 0, 1 and then nine zeros.
    std::vector<uint8_t> counts(pageKey == kCollectionPage ? kCollectionSlots : kAlbumSlots, 0);
    for (const HolderCardPlace& p : kHolderPlaces) {
        if (p.pageKey == pageKey && p.slot < counts.size()) {
            counts[p.slot] = static_cast<uint8_t>(std::clamp(Held(p.cardId), 0, 127));
        }
    }
    GameRecordWriter w(kHolderList);
    w.U32(0);
    w.Bytes(counts.data(), static_cast<int>(counts.size()));
    return w.Record();
}

CardHolderSession::Records CardHolderSession::OpeningRecords() const {
    return {GameRecordWriter(kHolderOwner).Text(kRealmCardHolderName).Record(), PageRecord(1)};
}

CardHolderSession::Records CardHolderSession::Answer(const std::vector<uint8_t>& r) {
    switch (HolderRecordId(r)) {
        case kHolderPage:
            if (r.size() < 4) return {};
            return {PageRecord(static_cast<uint16_t>(r[2] << 8 | r[3]))};
        case kHolderTakeOut: {
            if (r.size() < 7) return {};
            const uint32_t cardId = static_cast<uint32_t>(r[2]) << 24 | r[3] << 16 | r[4] << 8 | r[5];
            const int32_t count = r[6];
            int32_t& held = held_[cardId];
            // All or nothing: with three of card 9005 held, taking two leaves one, and a second
            // request for two is refused with the count unchanged. A count of 0 is refused as
            // well.
            const bool granted = count > 0 && held >= count;
            if (granted) held -= count;
            return {GameRecordWriter(kHolderTakeOutAnswer).U32(granted ? 0u : 0xFFFFFFFFu).Record()};
        }
        case kHolderClose: {
            ++closes_;
            // Later closings are counted but file nothing, so the cards are added only once.
            if (closes_ != 1) return {};
            std::vector<uint32_t> codes;
            std::vector<uint16_t> ids;
            // The two lists run in parallel, one code for each id. Only code 0 raises a count:
            // with nothing taken out, 9001 goes from 2 to 3 and 9006 stays at 0.
            for (const auto& [code, id] : kFiledCards) {
                codes.push_back(code);
                ids.push_back(id);
                if (code == 0) ++held_[id];
            }
            GameRecordWriter w(kHolderStored);
            w.U32(0);
            WriteU32List(w, codes);
            WriteU16List(w, ids);
            return {w.Record()};
        }
        default: return {};
    }
}

// Uses the same length checks as Answer, so a record too short to be answered gives an empty
// string.
std::string CardHolderSession::Describe(const std::vector<uint8_t>& r) {
    switch (HolderRecordId(r)) {
        case kHolderPage:
            return r.size() >= 4 ? "game server: card holder page " + std::to_string(r[2] << 8 | r[3]) + " asked" : "";
        case kHolderTakeOut:
            if (r.size() < 7) return "";
            return "game server: card holder take-out of " +
                   std::to_string(static_cast<uint32_t>(r[2]) << 24 | r[3] << 16 | r[4] << 8 | r[5]) + " x" +
                   std::to_string(r[6]);
        case kHolderClose: return "game server: card holder closed";
        default: return "";
    }
}

}  // namespace realm
