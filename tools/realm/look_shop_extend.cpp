// The stylist's look place extensions: a face or dye extension keeps one
// more look of its kind, a hair extension makes a time-limited hair
// permanent or keeps a new style in the place named (255: the next one).
// Each uses up one ticket of its kind from the bag.
#include <algorithm>
#include <cstdio>

#include "nmw/pack.h"
#include "session/game_msg_ids.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/look_shop_keeper.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint8_t kLookExtendNoTicket = 0xFC;  // -4
constexpr uint8_t kLookExtendRefused = 0xFF;   // -1
constexpr size_t kLookExtendPlaces = 20;
constexpr uint32_t kLookExtendUnlimited = 0xFFFFFFFFu;

// The next id a kind does not keep yet.
template <class T>
T NextLookId(const std::vector<T>& kept, T first) {
    T id = first;
    while (std::find(kept.begin(), kept.end(), id) != kept.end()) ++id;
    return id;
}

// A hair place extended: a limited one made permanent, an unused one given
// a new style; false when the place cannot be extended.
bool ExtendHairPlace(StylistLooks& looks, uint8_t place) {
    if (place < looks.hairs.size()) {
        if (looks.hairSeconds[place] == kLookExtendUnlimited) return false;
        looks.hairSeconds[place] = kLookExtendUnlimited;
        return true;
    }
    if (looks.hairs.size() >= kLookExtendPlaces) return false;
    looks.hairs.push_back(NextLookId<uint16_t>(looks.hairs, 6));
    looks.variants.push_back(0);
    looks.hairSeconds.push_back(kLookExtendUnlimited);
    return true;
}

}  // namespace

LookShopKeeper::Records LookShopKeeper::OnLookExtend(uint16_t messageId, const uint8_t* record, int length) {
    const int kind = messageId == kGameMsgFaceChange ? 0 : messageId == kGameMsgHairChange ? 1 : 2;
    uint8_t place = 255;
    if (kind == 1 && nmw_get_u8(record, length, 2, &place) < 0) return {};
    const auto answerId = static_cast<uint16_t>(messageId + 1);
    int32_t& left = extendTickets_[static_cast<size_t>(kind)];
    if (left <= 0) return {GameRecordWriter(answerId).U8(kLookExtendNoTicket).Record()};
    bool extended = true;
    if (kind == 0 && looks_.faces.size() < kLookExtendPlaces) {
        looks_.faces.push_back(NextLookId<uint16_t>(looks_.faces, 5));
    } else if (kind == 2 && looks_.dyes.size() < kLookExtendPlaces) {
        looks_.dyes.push_back(NextLookId<uint8_t>(looks_.dyes, 6));
    } else if (kind == 1) {
        extended = ExtendHairPlace(looks_, place);
    } else {
        extended = false;
    }
    if (!extended) return {GameRecordWriter(answerId).U8(kLookExtendRefused).Record()};
    --left;
    ++extensions_;
    const uint32_t serial = kLookExtendTicketSerials[static_cast<size_t>(kind)];
    std::printf("game server: look place extended (kind %d, place %u)\n", kind, place);
    std::fflush(stdout);
    return {left > 0 ? ItemCountRecord(serial, static_cast<uint16_t>(left)) : WordRecord(2510, serial),
            GameRecordWriter(answerId).U8(0).Record()};
}

}  // namespace realm
