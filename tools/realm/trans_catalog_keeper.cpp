/*
 * Answers catalogue messages from a fixed table of offers and keeps no state, so the same request
 * gets the same answer each time. Answer reads the message id and either sends the entries chosen
 * by Page or looks up one offer for its status. The entry id sent with a page is the key by which
 * a later pick finds its offer again. Records too short for their fields get an empty answer.
 */
#include "tools/realm/trans_catalog_keeper.h"

#include <algorithm>

#include "nmw/pack.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/trance_records.h"

namespace realm {

namespace {

constexpr uint16_t kMsgCatalogRequest = 6030;
constexpr uint16_t kMsgCatalogPick = 6033;
constexpr size_t kOffersPerPage = 5;

}  // namespace

// Pages are cut in table order, so moving a row can move an offer to another page. Serials must be
// distinct, since the entry id is derived from them, and not below kRealmOfferFirstSerial, which
// is subtracted from them unsigned.
const std::vector<RealmOffer>& RealmOffers() {
    static const std::vector<RealmOffer> offers = {
        {0, 1500, 6651, "Brandt of the Oakshield ring", 12, 9},
        {0, 1501, 6652, "Wren", 14, 11},
        {0, 1502, 6653, "Marla, who keeps a stall by the gate", 9, 12},
        {0, 1503, 6654, "Rowan", 16, 8},
        {0, 1504, 6655, "Ilse", 11, 14},
        {0, 1505, 6656, "Rosa", 13, 13},
        {0, 1506, 6657, "Ivo", 10, 10},
        {1, 1507, 6652, "Brandt of the Oakshield ring", 12, 9},
        {1, 1508, 6656, "Wren", 14, 11},
        {1, 1509, 6651, "Maren the stylist", 15, 10},
        {3, 1510, 0, "A traveller from afar", 8, 8},
    };
    return offers;
}

bool TransCatalogKeeper::Handles(uint16_t id) { return id == kMsgCatalogRequest || id == kMsgCatalogPick; }

std::vector<RealmOffer> TransCatalogKeeper::Page(uint8_t place, uint16_t page, uint16_t* shownPage) {
    std::vector<RealmOffer> atPlace;
    for (const RealmOffer& o : RealmOffers()) {
        if (o.place == place) atPlace.push_back(o);
    }
    // Rounds up: seven offers give (7 + 4) / 5 = 2 pages and three give 1. An empty place would
    // give 0 and is raised to 1, because a shown page of 0 would make the subtraction below wrap.
    const auto pages = static_cast<uint16_t>(std::max<size_t>(1, (atPlace.size() + kOffersPerPage - 1) / kOffersPerPage));
    *shownPage = page == 0 ? pages : page;
    const size_t first = (static_cast<size_t>(*shownPage) - 1) * kOffersPerPage;
    // A page past the end has no entries, though shownPage still holds the number asked for. Page
    // 2 of seven offers starts at index 5 and holds the last two.
    if (first >= atPlace.size()) return {};
    return std::vector<RealmOffer>(atPlace.begin() + static_cast<std::ptrdiff_t>(first),
                                   atPlace.begin() + static_cast<std::ptrdiff_t>(std::min(first + kOffersPerPage, atPlace.size())));
}

std::vector<std::vector<uint8_t>> TransCatalogKeeper::Answer(const std::vector<uint8_t>& record) {
    const auto* bytes = record.data();
    const int length = static_cast<int>(record.size());
    uint16_t id = 0;
    if (nmw_get_u16(bytes, length, 0, &id) < 0) return {};
    std::vector<std::vector<uint8_t>> answers;
    if (id == kMsgCatalogRequest) {
        uint8_t place = 0;
        uint16_t page = 0;
        // The getters return the position after the value they read, or a negative number on
        // failure, so each result is checked before it serves as the next offset.
        const int pos = nmw_get_u8(bytes, length, 2, &place);
        if (pos < 0 || nmw_get_u16(bytes, length, pos, &page) < 0) return {};
        uint16_t shown = 0;
        for (const RealmOffer& o : Page(place, page, &shown)) {
            answers.push_back(TransCatalogEntryRecord(o.EntryId(), o.owner, RealmItemOf(o.serial, o.itemId, 2)));
        }
        // Sent after the entries, and also when there are none, so a readable page request always
        // gets at least this record.
        answers.push_back(TransCatalogPageRecord(static_cast<int16_t>(shown)));
        return answers;
    }
    // Any id other than the page request is read as a pick, so callers should filter with Handles
    // first.
    uint32_t entryId = 0, itemId = 0;
    const int pos = nmw_get_u32(bytes, length, 2, &entryId);
    if (pos < 0 || nmw_get_u32(bytes, length, pos, &itemId) < 0) return {};
    RealmTransStatus status;
    status.a = entryId;
    status.b = itemId;
    // The refusal is set in advance and only a matching offer overwrites it. An unknown entry
    // therefore still gets its two ids echoed, with the other fields at their defaults.
    status.result = -1;
    for (const RealmOffer& o : RealmOffers()) {
        if (o.EntryId() != entryId) continue;
        // Level, attack pair, magic pair, six values and HP, MP, SP: a
        // stronger offer the further down its list.
        const auto k = static_cast<uint16_t>(o.serial - kRealmOfferFirstSerial);
        status.result = 0;
        // For serial 1507 k is 7, which gives 27 here, 37 as the first value and 890, 275 and 150
        // as the words.
        status.c = static_cast<uint8_t>(20 + k);
        status.values = {static_cast<uint16_t>(30 + k), 0, 0, static_cast<uint16_t>(42 + k), 0, 0,
                         static_cast<uint16_t>(18 + k), static_cast<uint16_t>(26 + k), static_cast<uint16_t>(55 + k),
                         static_cast<uint16_t>(40 + k), static_cast<uint16_t>(12 + k), static_cast<uint16_t>(9 + k),
                         static_cast<uint16_t>(5 + k), 0};
        status.words = {static_cast<uint32_t>(820 + 10 * k), static_cast<uint32_t>(240 + 5 * k), 150};
        status.d = o.cellX;
        status.e = o.cellY;
        break;
    }
    answers.push_back(TransStatusRecord(status));
    return answers;
}

}  // namespace realm
