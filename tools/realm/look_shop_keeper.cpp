/*
 * Answers what the client asks of the realm's stylist and remembers the result for the session. An
 * event request brings a greeting and a question, and the answer to it opens the look shop, the
 * card lottery or the kept looks. Draws, purchases and look changes then arrive as separate
 * records, read from offset 2, behind the message id. Handlers return the records to send, in
 * sending order; a record too short to read gives an empty list and changes no state. Tickets,
 * looks and counters live in the keeper, and the realm's main loop reads the close counters to
 * time its next windows.
 */
#include "tools/realm/look_shop_keeper.h"

#include <cstdio>
#include <string>

#include "nmw/pack.h"
#include "tools/realm/event_script_records.h"
#include "tools/realm/event_step_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_choice_records.h"
#include "tools/realm/player_records.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

constexpr uint16_t kLookShopNoMotion = 0xFFFF;
constexpr uint16_t kLookShopEventStart = 1500;
constexpr uint16_t kLookShopEventEnd = 1501;
constexpr uint8_t kLookShopListKind = 4;
// Capacity of both purchase arrays, item ids and counts alike.
constexpr int kLookShopMaxItems = 14;
constexpr uint32_t kLotteryValue = 1;

// Appends to the caller's list, so the spoken line keeps its place among the records around it,
// framed by 1015 and 1018.
void StylistSays(LookShopKeeper::Records& out, const std::string& line) {
    out.push_back(GameRecordWriter(1015).Record());
    out.push_back(TalkLinesRecord(kLookShopNpcId, 0, {line}, kLookShopNoMotion, kLookShopNpcName, 0xFFFFFFFFu, 0));
    out.push_back(GameRecordWriter(1018).Record());
}

// The cards a pack deals, by the pack's card list (the sample iris_card.csv:
// list 1 the two stars, list 2 eight creatures and a relic).
std::vector<uint32_t> PackDeal(uint32_t packKind, uint32_t packId, uint32_t deal) {
    if (packKind == 0 && packId == 1) return {9001, 9002};
    static constexpr uint32_t kCreatures[8] = {9101, 9102, 9103, 9104, 9105, 9106, 9107, 9108};
    std::vector<uint32_t> cards;
    // Five neighbours on a ring of eight, the start moving by three each deal: deal 0 gives 9101
    // to 9105, deal 1 gives 9104 to 9108, deal 2 wraps to 9107, 9108, 9101, 9102, 9103. No card
    // repeats within a deal.
    for (uint32_t i = 0; i < 5; ++i) cards.push_back(kCreatures[(deal * 3 + i) % 8]);
    return cards;
}

// Which packs take which tickets (the sample iris_gacha_window.csv).
bool PackTakes(uint32_t packKind, uint32_t packId, uint32_t ticketId) {
    if (packKind == 0 && packId == 1) return ticketId == kStarTicketId;
    if (packKind == 0 && packId == 2) return ticketId == kStarTicketId || ticketId == kFestivalTicketId;
    if (packKind == 1 && packId == 1) return ticketId == kFestivalTicketId;
    // An unknown pack takes no ticket, so OnDraw refuses it before a ticket is spent.
    return false;
}

}  // namespace

std::vector<uint8_t> IrisGachaOpenRecord(bool deferred) {
    GameRecordWriter w(7640);
    w.U32(kLotteryValue);
    WriteU32s(w, {});
    return w.U8(deferred ? 1 : 0).Record();
}

std::vector<uint8_t> IrisGachaResultRecord(int32_t result, const std::vector<uint32_t>& cardIds) {
    GameRecordWriter w(7642);
    // The signed result travels as its 32-bit pattern: -1 is written as 0xFFFFFFFF.
    w.U32(static_cast<uint32_t>(result)).U32(0).U32(0).U32(0);
    WriteU32s(w, cardIds);
    return w.Record();
}

// Hairs, variants and hairSeconds are parallel lists: one index names the same hair in each, so
// they must grow together.
std::vector<uint8_t> StylistLooks::Record() const {
    return LookChoicesRecord({faces, hairs, variants}, hairSeconds, dyes);
}

// Built from fresh default looks, so places added to a keeper by extensions are not in it.
std::vector<uint8_t> StylistLookListRecord() { return StylistLooks{}.Record(); }

LookShopKeeper::Records LookShopKeeper::OnLookChange(const uint8_t* record, int length) {
    uint8_t face = 0, hair = 0, dye = 0;
    int pos = nmw_get_u8(record, length, 2, &face);
    if (pos >= 0) pos = nmw_get_u8(record, length, pos, &hair);
    if (pos >= 0) pos = nmw_get_u8(record, length, pos, &dye);
    if (pos < 0) return {};
    const auto fits = [](uint8_t index, size_t size) { return index == 255 || index < size; };
    // All three indexes are checked before any is applied, so a refusal leaves the look untouched.
    // The hair's range test must stay ahead of the hairSeconds lookup, which it guards. With the
    // starting looks, hair 1 gives style 3 variant 1, while hair 3 is refused because its time is
    // 0.
    if (!fits(face, looks_.faces.size()) || !fits(hair, looks_.hairs.size()) || !fits(dye, looks_.dyes.size()) ||
        (hair != 255 && looks_.hairSeconds[hair] == 0)) {
        return {GameRecordWriter(693).U8(0xFF).Record()};
    }
    if (face != 255) look_.face = looks_.faces[face];
    if (hair != 255) {
        look_.hairStyle = looks_.hairs[hair];
        look_.hairVariant = looks_.variants[hair];
    }
    if (dye != 255) look_.hairColour = looks_.dyes[dye];
    ++lookChanges_;
    std::printf("game server: look changed to face %u hair %u/%u dye %u\n", look_.face, look_.hairStyle,
                look_.hairVariant, look_.hairColour);
    std::fflush(stdout);
    return {GameRecordWriter(693).U8(0).Record(),
            LookValuesRecord(look_.hairStyle, look_.hairColour, look_.hairVariant, 0, look_.face)};
}

LookShopKeeper::Records LookShopKeeper::OnEventRequest(uint32_t objectId) {
    if (objectId != kLookShopNpcId) return {};
    // Only the event's start is sent here; its end follows from OnChoiceAnswer.
    Records out{EventRequestDoneRecord(0), EventEmptyRecord(kLookShopEventStart)};
    StylistSays(out, "A new look? Try anything on, dear.$ROr try your luck with the iris cards.");
    EventChoice choice;
    choice.title = "Stylist Maren asks";
    choice.entries = {"Try on a new look", "Draw iris cards", "Change to a look you keep", "Farewell"};
    choice.flags = {kStylistChoiceLook, kStylistChoiceLottery, kStylistChoiceChange, kStylistChoiceFarewell};
    choice.option = 1;
    out.push_back(EventChoiceRecord(choice));
    choiceOpen_ = true;
    return out;
}

LookShopKeeper::Records LookShopKeeper::OnChoiceAnswer(uint8_t answer) {
    if (!choiceOpen_) return {};
    // Cleared before answering, so one question takes one answer and a repeated one gets nothing.
    choiceOpen_ = false;
    Records out;
    if (answer == kStylistChoiceLook + 1) {
        out.push_back(ItemSelectListRecord("", {}, {}, kLookShopListKind, 0, ""));
    } else if (answer == kStylistChoiceLottery + 1) {
        out.push_back(IrisGachaOpenRecord(true));
    } else if (answer == kStylistChoiceChange + 1) {
        out.push_back(looks_.Record());
    } else {
        // Farewell lands here, and so does any byte other than 1, 2 or 3.
        StylistSays(out, "Come back when you fancy a change.");
    }
    out.push_back(EventEmptyRecord(kLookShopEventEnd));
    return out;
}

int32_t LookShopKeeper::TicketsLeft(uint32_t ticketId) const {
    if (ticketId == kStarTicketId) return starTickets_;
    if (ticketId == kFestivalTicketId) return festivalTickets_;
    return 0;
}

LookShopKeeper::Records LookShopKeeper::OnDraw(const uint8_t* record, int length) {
    LotteryDraw d;
    int pos = nmw_get_u32(record, length, 2, &d.packKind);
    if (pos >= 0) pos = nmw_get_u32(record, length, pos, &d.packId);
    if (pos >= 0) pos = nmw_get_u32(record, length, pos, &d.ticketId);
    if (pos < 0) return {};
    // Points at the counter to spend; null for an id that is neither ticket, which the next test
    // catches before reading it.
    int32_t* left = d.ticketId == kStarTicketId ? &starTickets_ : d.ticketId == kFestivalTicketId ? &festivalTickets_ : nullptr;
    Records out;
    if (left == nullptr || *left <= 0 || !PackTakes(d.packKind, d.packId, d.ticketId)) {
        d.result = -1;
        out.push_back(IrisGachaResultRecord(-1, {}));
    } else {
        --*left;
        const uint32_t serial = d.ticketId == kStarTicketId ? kStarTicketSerial : kFestivalTicketSerial;
        // While tickets remain the new count is sent, otherwise 2510 with the serial: the first
        // star draw reports 2 left, the single festival ticket goes straight to 2510.
        out.push_back(*left > 0 ? ItemCountRecord(serial, static_cast<uint16_t>(*left)) : WordRecord(2510, serial));
        // The deal number advances only on a granted draw, whichever pack it was.
        out.push_back(IrisGachaResultRecord(0, PackDeal(d.packKind, d.packId, nextDeal_++)));
    }
    std::printf("game server: iris lottery draw pack %u/%u ticket %u result %d\n", d.packKind, d.packId, d.ticketId,
                d.result);
    std::fflush(stdout);
    // Refused draws are kept too, with result -1.
    draws_.push_back(d);
    return out;
}

void LookShopKeeper::OnLotteryClosed() {
    // The main loop holds back the unasked look change window until this is above zero when the
    // lottery scene runs as well.
    ++lotteryCloses_;
    std::printf("game server: iris lottery closed\n");
    std::fflush(stdout);
}

LookShopKeeper::Records LookShopKeeper::OnPurchase(const uint8_t* record, int length) {
    LookShopPurchase p;
    p.itemIds.resize(kLookShopMaxItems);
    p.counts.resize(kLookShopMaxItems);
    // Each length goes in as the capacity and comes back as the number read, to which the vectors
    // are then cut.
    int ids = kLookShopMaxItems;
    int counts = kLookShopMaxItems;
    int pos = nmw_get_u32_array(record, length, 2, p.itemIds.data(), &ids);
    if (pos >= 0) pos = nmw_get_u16_array(record, length, pos, p.counts.data(), &counts);
    if (pos < 0) return {};
    p.itemIds.resize(static_cast<size_t>(ids));
    p.counts.resize(static_cast<size_t>(counts));
    if (p.itemIds.empty()) {
        // A close is counted but not kept as a purchase; the main loop waits for it before opening
        // the lottery or the kept looks after the shop.
        ++closes_;
        std::printf("game server: look shop closed\n");
        std::fflush(stdout);
        return {};
    }
    for (size_t i = 0; i < p.itemIds.size(); ++i) {
        // The two lists may differ in length; an item without a count is printed as x0.
        std::printf("game server: look shop sold %u x%u\n", p.itemIds[i], i < p.counts.size() ? p.counts[i] : 0u);
    }
    std::fflush(stdout);
    purchases_.push_back(std::move(p));
    return {ItemChoiceResultRecord(0)};
}

}  // namespace realm
