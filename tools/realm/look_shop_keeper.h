#pragma once
// The realm's stylist: an NPC beside the merchant who asks whether the
// player wants a new look (the look shop: the item list of kind 4) or to
// draw iris cards (the card lottery, 7640). The shop's purchases (1573) are
// kept and answered (1531); an empty purchase says that the player closed
// the shop. She also keeps looks for the character (691) and changes to the
// chosen ones (692 answered by 693 and the new look, 528). The lottery takes the realm's tickets (the bag's 5641 and 5642):
// a draw (7641) of a held ticket on a pack that takes it uses the ticket up
// (its count record) and deals the pack's cards (7642); the closing (7643)
// is counted.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// An NPC id of the sample "npc2.csv".
inline constexpr uint32_t kLookShopNpcId = 10000003;
inline constexpr const char* kLookShopNpcName = "Stylist Maren";

// The lottery's tickets and the bag serials the realm gives them.
inline constexpr uint32_t kStarTicketId = 5641;
inline constexpr uint32_t kFestivalTicketId = 5642;
inline constexpr uint32_t kStarTicketSerial = 1031;
inline constexpr uint32_t kFestivalTicketSerial = 1032;

// The stylist's question's entries (the answer 1527 is the entry + 1).
inline constexpr uint8_t kStylistChoiceLook = 0;
inline constexpr uint8_t kStylistChoiceLottery = 1;
inline constexpr uint8_t kStylistChoiceChange = 2;
inline constexpr uint8_t kStylistChoiceFarewell = 3;

// The looks the stylist keeps for the character (691): faces 3 and 4; hair
// style 3 (variants 0 and 1, the second for 90061 seconds), 4 and 5 (its
// time over); dyes 2 and 5. Extensions add to them.
struct StylistLooks {
    std::vector<uint16_t> faces = {3, 4};
    std::vector<uint16_t> hairs = {3, 3, 4, 5};
    std::vector<uint16_t> variants = {0, 1, 0, 0};
    std::vector<uint32_t> hairSeconds = {0xFFFFFFFFu, 90061, 0xFFFFFFFFu, 0};
    std::vector<uint8_t> dyes = {2, 5};
    std::vector<uint8_t> Record() const;
};
std::vector<uint8_t> StylistLookListRecord();

// The look place tickets (face, hair, hair colour) and their bag serials.
inline constexpr std::array<uint32_t, 3> kLookExtendTicketIds = {16017200, 16004200, 16004201};
inline constexpr std::array<uint32_t, 3> kLookExtendTicketSerials = {1330, 1331, 1332};
inline constexpr std::array<int16_t, 3> kLookExtendTicketCounts = {1, 2, 1};

// The look the character wears after the stylist's changes.
struct StylistLook {
    uint16_t face = 0, hairStyle = 0, hairVariant = 0;
    uint8_t hairColour = 0;
};

// A draw as the realm read it.
struct LotteryDraw {
    uint32_t packKind = 0, packId = 0, ticketId = 0;
    int32_t result = 0;
};

// The lottery's opening (7640): deferred (event 50) or at once.
std::vector<uint8_t> IrisGachaOpenRecord(bool deferred);
// A draw's result (7642).
std::vector<uint8_t> IrisGachaResultRecord(int32_t result, const std::vector<uint32_t>& cardIds);

// One purchase as the realm read it: item ids and counts.
struct LookShopPurchase {
    std::vector<uint32_t> itemIds;
    std::vector<uint16_t> counts;
};

class LookShopKeeper {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    // The client's event request: the greeting and the question, nothing
    // for any other object.
    Records OnEventRequest(uint32_t objectId);
    bool ChoiceOpen() const { return choiceOpen_; }
    // The answer to the question (1527's byte): the look shop, the lottery
    // or a farewell.
    Records OnChoiceAnswer(uint8_t answer);
    // A draw (7641 without the length header): the ticket's count record and
    // the result; a refusal (-1) for a ticket not held or a pack that does
    // not take it.
    Records OnDraw(const uint8_t* record, int length);
    void OnLotteryClosed();
    // A look change (692): the chosen indexes (255 keeps) applied, the
    // answer (693) and the new look (528); an index past a list is refused.
    Records OnLookChange(const uint8_t* record, int length);
    const StylistLook& Look() const { return look_; }
    // The kept looks (690 asks for them again).
    std::vector<uint8_t> LookListRecord() const { return looks_.Record(); }
    const StylistLooks& Looks() const { return looks_; }
    // The place extensions (694, 696, 698 without the length header): a
    // ticket used up (its count record or 2510) and the answer (695, 697,
    // 699); without the ticket the answer is -4.
    Records OnLookExtend(uint16_t messageId, const uint8_t* record, int length);
    int32_t ExtendTicketsLeft(int32_t kind) const { return extendTickets_[static_cast<size_t>(kind)]; }
    int32_t Extensions() const { return extensions_; }
    int32_t LookChanges() const { return lookChanges_; }
    const std::vector<LotteryDraw>& Draws() const { return draws_; }
    int32_t LotteryCloses() const { return lotteryCloses_; }
    int32_t TicketsLeft(uint32_t ticketId) const;
    // A purchase (1573, without the length header): the answer, or nothing
    // for the closing message or a malformed record.
    Records OnPurchase(const uint8_t* record, int length);
    const std::vector<LookShopPurchase>& Purchases() const { return purchases_; }
    int32_t Closes() const { return closes_; }

private:
    std::vector<LookShopPurchase> purchases_;
    int32_t closes_ = 0;
    bool choiceOpen_ = false;
    std::vector<LotteryDraw> draws_;
    int32_t lotteryCloses_ = 0;
    int32_t starTickets_ = 3;
    int32_t festivalTickets_ = 1;
    uint32_t nextDeal_ = 0;
    StylistLook look_;
    int32_t lookChanges_ = 0;
    StylistLooks looks_;
    std::array<int32_t, 3> extendTickets_ = {kLookExtendTicketCounts[0], kLookExtendTicketCounts[1],
                                             kLookExtendTicketCounts[2]};
    int32_t extensions_ = 0;
};

}  // namespace realm
