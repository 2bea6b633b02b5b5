#pragma once
// The realm's stylist: an NPC beside the merchant whose talk opens the look
// shop (the item list of kind 4). The shop's purchases (1573) are kept and
// answered (1531); an empty purchase says that the player closed the shop.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// An NPC id of the sample "npc2.csv".
inline constexpr uint32_t kLookShopNpcId = 10000003;
inline constexpr const char* kLookShopNpcName = "Stylist Maren";

// One purchase as the realm read it: item ids and counts.
struct LookShopPurchase {
    std::vector<uint32_t> itemIds;
    std::vector<uint16_t> counts;
};

class LookShopKeeper {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    // The client's event request: the greeting and the look shop, nothing
    // for any other object.
    Records OnEventRequest(uint32_t objectId);
    // A purchase (1573, without the length header): the answer, or nothing
    // for the closing message or a malformed record.
    Records OnPurchase(const uint8_t* record, int length);
    const std::vector<LookShopPurchase>& Purchases() const { return purchases_; }
    int32_t Closes() const { return closes_; }

private:
    std::vector<LookShopPurchase> purchases_;
    int32_t closes_ = 0;
};

}  // namespace realm
