/*
 * Offers two dungeons together with a number of seconds and keeps a list of the choices that come
 * back. Answer repeats the offer for each request and returns no records for anything else; a
 * choice only adds to the list.
 */
#include "tools/realm/daily_dungeon_desk.h"

#include <cstdio>

#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint16_t kDailyRequest = 8054;
constexpr uint16_t kDailyOffer = 8055;
constexpr uint16_t kDailyChoice = 8056;

uint16_t DailyRecordId(const std::vector<uint8_t>& r) { return r.size() >= 2 ? static_cast<uint16_t>(r[0] << 8 | r[1]) : 0; }

}  // namespace

std::vector<uint8_t> DailyDungeonDesk::OfferRecord() {
    GameRecordWriter w(kDailyOffer);
    w.U32(kRealmDailySeconds);
    const uint8_t ids[] = {kRealmDailyCellar, kRealmDailyVault};
    w.Bytes(ids, 2);  // counted
    return w.Record();
}

std::vector<std::vector<uint8_t>> DailyDungeonDesk::Answer(const std::vector<uint8_t>& r) {
    const uint16_t id = DailyRecordId(r);
    if (id == kDailyRequest) return {OfferRecord()};
    // The byte is stored as it came, so repeated choices each add an entry in order of arrival.
    if (id == kDailyChoice && r.size() >= 3) choices_.push_back(r[2]);
    return {};
}

std::string DailyDungeonDesk::Describe(const std::vector<uint8_t>& r) {
    const uint16_t id = DailyRecordId(r);
    char line[80];
    if (id == kDailyRequest) {
        std::snprintf(line, sizeof line, "game server: daily dungeon asked for");
    } else if (id == kDailyChoice && r.size() >= 3) {
        std::snprintf(line, sizeof line, "game server: daily dungeon chosen %d", r[2]);
    } else {
        // Empty also for a choice record without its id byte.
        return {};
    }
    return line;
}

}  // namespace realm
