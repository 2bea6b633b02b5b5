#include "tools/realm/look_shop_keeper.h"

#include <cstdio>

#include "nmw/pack.h"
#include "tools/realm/event_script_records.h"
#include "tools/realm/event_step_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_choice_records.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

constexpr uint16_t kLookShopNoMotion = 0xFFFF;
constexpr uint16_t kLookShopEventStart = 1500;
constexpr uint16_t kLookShopEventEnd = 1501;
constexpr uint8_t kLookShopListKind = 4;
constexpr int kLookShopMaxItems = 14;

}  // namespace

LookShopKeeper::Records LookShopKeeper::OnEventRequest(uint32_t objectId) {
    if (objectId != kLookShopNpcId) return {};
    Records out{EventRequestDoneRecord(0), EventEmptyRecord(kLookShopEventStart)};
    out.push_back(GameRecordWriter(1015).Record());
    out.push_back(TalkLinesRecord(kLookShopNpcId, kLookShopNoMotion, {"A new look? Try anything on, dear."}, 0,
                                  kLookShopNpcName, 0xFFFFFFFFu, 0));
    out.push_back(GameRecordWriter(1018).Record());
    out.push_back(ItemSelectListRecord("", {}, {}, kLookShopListKind, 0, ""));
    out.push_back(EventEmptyRecord(kLookShopEventEnd));
    return out;
}

LookShopKeeper::Records LookShopKeeper::OnPurchase(const uint8_t* record, int length) {
    LookShopPurchase p;
    p.itemIds.resize(kLookShopMaxItems);
    p.counts.resize(kLookShopMaxItems);
    int ids = kLookShopMaxItems;
    int counts = kLookShopMaxItems;
    int pos = nmw_get_u32_array(record, length, 2, p.itemIds.data(), &ids);
    if (pos >= 0) pos = nmw_get_u16_array(record, length, pos, p.counts.data(), &counts);
    if (pos < 0) return {};
    p.itemIds.resize(static_cast<size_t>(ids));
    p.counts.resize(static_cast<size_t>(counts));
    if (p.itemIds.empty()) {
        ++closes_;
        std::printf("game server: look shop closed\n");
        std::fflush(stdout);
        return {};
    }
    for (size_t i = 0; i < p.itemIds.size(); ++i) {
        std::printf("game server: look shop sold %u x%u\n", p.itemIds[i], i < p.counts.size() ? p.counts[i] : 0u);
    }
    std::fflush(stdout);
    purchases_.push_back(std::move(p));
    return {ItemChoiceResultRecord(0)};
}

}  // namespace realm
