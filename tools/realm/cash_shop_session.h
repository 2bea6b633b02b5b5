#pragma once
// The realm's cash shop and point shop. The cash shop (1600) has two
// categories with 5,000 in cash; each category's entries come on request
// (1610 answered with 1615, one 1616 per entry, 1617), a purchase (1620)
// puts the items into the bag (serials 1520-1539) and answers the new
// balance (1621), a gift (1675) is answered with its result and the balance
// (1676). The point shop (1580) sells for points (1,200) or gold (50,000 with
// 20,000 in the bank), its categories come the same way (1582: 1583-1585), a
// purchase (1586) fills the bag and is answered with result 0 (1587) and, in
// points, the new total (2542). The chat lines "/vcashshop" and "/ncshop"
// open the shops. Closes are 1601 and 1581.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmCandyItem = 6701, kRealmCoatItem = 6702, kRealmLanternItem = 6703;
inline constexpr uint32_t kRealmWaveItem = 6704, kRealmWingsItem = 6705, kRealmPassItem = 6706;
inline constexpr uint32_t kRealmTonicItem = 6711, kRealmRingItem = 6712, kRealmCloverItem = 6713;

struct ShopPurchaseLine {
    uint32_t itemId = 0, count = 0, price = 0;
};

class CashShopSession {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    static constexpr int32_t kCashBalance = 5000;
    // The cash shop's opening with the balance the session keeps.
    std::vector<uint8_t> CashOpeningRecord() const;
    // The point shop's opening: points, or gold with the bank.
    std::vector<uint8_t> PointOpeningRecord(bool gold);
    Records Answer(const std::vector<uint8_t>& record);
    // The opening a chat line asks for ("/vcashshop", "/ncshop"); empty for other lines.
    Records AnswerChat(const std::string& line);
    static std::string Describe(const std::vector<uint8_t>& record);

    const std::vector<ShopPurchaseLine>& LastPurchase() const { return lastPurchase_; }
    const std::string& LastGiftReceiver() const { return lastReceiver_; }
    const std::string& LastGiftMessage() const { return lastMessage_; }
    uint32_t LastClientBalance() const { return lastClientBalance_; }
    uint8_t LastPayFromBank() const { return lastPayFromBank_; }
    int32_t Closes() const { return closes_; }

private:
    Records Deliver(const std::vector<ShopPurchaseLine>& lines);
    std::vector<ShopPurchaseLine> lastPurchase_;
    std::string lastReceiver_, lastMessage_;
    uint32_t lastClientBalance_ = 0;
    uint8_t lastPayFromBank_ = 0;
    int32_t cash_ = kCashBalance;
    int64_t points_ = 1200;
    bool gold_ = false;
    uint32_t nextSerial_ = 1520;
    int32_t closes_ = 0;
};

}  // namespace realm
