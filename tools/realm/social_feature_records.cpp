/*
 * Encodes social messages as byte records: each function starts a writer with the message id,
 * appends the fields in a fixed order and returns the finished bytes. No state is kept between
 * calls, and values are written as given.
 */
#include "tools/realm/social_feature_records.h"

#include "tools/realm/game_peer.h"
#include "tools/realm/record_lists.h"

namespace realm {

std::vector<uint8_t> IdNameRecord(uint16_t id, uint32_t charaId, const std::string& name) {
    return GameRecordWriter(id).U32(charaId).Text(name).Record();
}

// A negative result goes out as its two's complement: -1 becomes 0xFFFFFFFF.
std::vector<uint8_t> ResultRecord(uint16_t id, int32_t result) {
    return GameRecordWriter(id).U32(static_cast<uint32_t>(result)).Record();
}

std::vector<uint8_t> BingoCardRecord(uint16_t id, const std::vector<uint32_t>& numbers,
                                     const std::vector<uint32_t>& states, uint8_t value) {
    GameRecordWriter w(id);
    WriteU32s(w, numbers);
    WriteU32s(w, states);
    w.U8(value);
    return w.Record();
}

// The three zero fields hold their places, so the value stays at its offset.
std::vector<uint8_t> BingoRewardResultRecord(int8_t result, uint8_t value) {
    return GameRecordWriter(9233).U8(static_cast<uint8_t>(result)).U16(0).U32(0).U32(0).U8(value).Record();
}

// Posts are sent by column, not by row: all times, then all authors, titles and bodies. Entry n of
// each list belongs to post n, so the four must grow together.
std::vector<uint8_t> BbsPageRecord(uint32_t value, const std::vector<RealmBbsPost>& posts) {
    GameRecordWriter w(6921);
    w.U32(value);
    std::vector<uint32_t> times;
    std::vector<std::string> authors, titles, bodies;
    for (const RealmBbsPost& p : posts) {
        times.push_back(p.time);
        authors.push_back(p.author);
        titles.push_back(p.title);
        bodies.push_back(p.body);
    }
    WriteU32s(w, times);
    WriteStrings(w, authors);
    WriteStrings(w, titles);
    WriteStrings(w, bodies);
    return w.Record();
}

std::vector<uint8_t> MobSearchListRecord(const std::vector<uint32_t>& monsterIds) {
    GameRecordWriter w(1686);
    WriteU32s(w, monsterIds);
    return w.Record();
}

// Cell n is xs[n] with ys[n]; the lengths are not compared here, so the caller passes lists of
// equal size.
std::vector<uint8_t> SearchCellsRecord(uint16_t id, const std::vector<uint8_t>& xs, const std::vector<uint8_t>& ys) {
    GameRecordWriter w(id);
    WriteBytes(w, xs);
    WriteBytes(w, ys);
    return w.Record();
}

}  // namespace realm
