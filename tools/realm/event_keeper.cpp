/*
 * Keeps one player's event state and turns client records into answers. Answer reads the record
 * number, checks the fields, changes the members and returns the records to send, in order; an
 * empty result means nothing is sent. The bingo claim bits and progress feed Card, which serves
 * both the entry record and the update after a claim. The theater and candidate list records
 * depend on no member.
 */
#include "tools/realm/event_keeper.h"

#include <string>

#include "nmw/pack.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/record_lists.h"

namespace realm {

namespace {

// Cards 1-9 of the sample bingo table; cells 0, 1, 2 and 4 are complete
// (each card needs 1, cards 5 and 9 need 2).
const std::vector<uint32_t> kRealmBingoCards{1, 2, 3, 4, 5, 6, 7, 8, 9};

struct RealmTheaterEntry {
    uint32_t key, itemId;
    const char* first;
    const char* second;
};
constexpr RealmTheaterEntry kRealmTheaterEntries[] = {
    {120, 6201, "Harbour waltz", "Evening show"},
    {40, 5001, "The lantern thief", "Matinee (bring a potion)"},
    {310, 6202, "Harbour waltz", "Late show"},
    {620, 6201, "Closing night", "Past the limit"},
    {75, 9999999, "Puppet parade", "Morning show"},
    {210, 5003, "Knights of the gate", "Afternoon show"},
};

}  // namespace

// Both card records share this body and differ only in their number. The claimed bits fit the
// single byte because Answer refuses rewards of 8 and above.
std::vector<uint8_t> EventKeeper::Card(uint16_t id) const {
    GameRecordWriter w(id);
    WriteU32s(w, kRealmBingoCards);
    WriteU32s(w, progress_);
    w.U8(static_cast<uint8_t>(claimed_));
    return w.Record();
}

std::vector<std::vector<uint8_t>> EventKeeper::BingoRecords() const { return {Card(9230)}; }

std::vector<std::vector<uint8_t>> EventKeeper::TheaterRecords() {
    std::vector<std::vector<uint8_t>> out;
    out.push_back(TheaterListRecord(kRealmTheaterListId, kRealmTheaterKeyLimit));
    for (const RealmTheaterEntry& e : kRealmTheaterEntries) out.push_back(TheaterEntryRecord(e.key, e.itemId, e.first, e.second));
    out.push_back(TheaterReadyRecord(kRealmTheaterListId));
    return out;
}

std::vector<uint8_t> EventKeeper::HartTransOpenRecord() { return GameRecordWriter(8880).Record(); }

std::vector<std::vector<uint8_t>> EventKeeper::Answer(const uint8_t* record, int length, uint32_t nowSeconds) {
    uint16_t id = 0;
    if (nmw_get_u16(record, length, 0, &id) < 0) return {};
    std::vector<std::vector<uint8_t>> out;
    if (id == 9232) {
        uint16_t reward = 0;
        uint32_t item = 0, title = 0;
        // All three fields are read before a member changes, so a short claim leaves the state as
        // it was.
        if (nmw_get_u16(record, length, 2, &reward) < 0 || nmw_get_u32(record, length, 4, &item) < 0 ||
            nmw_get_u32(record, length, 8, &title) < 0) {
            return {};
        }
        lastReward_ = reward;
        lastItem_ = item;
        lastTitle_ = title;
        // The range test comes first and keeps the shift within eight bits. With no bits set, a
        // claim of reward 3 sets 0x08; a second claim of 3 gets result 2 and no new card. The last
        // claim's fields are kept even when it is refused.
        if (reward >= 8 || (claimed_ & (1u << reward)) != 0) {
            out.push_back(GameRecordWriter(9233).U8(2).U16(reward).U32(item).U32(title).U8(static_cast<uint8_t>(claimed_)).Record());
            return out;
        }
        claimed_ |= 1u << reward;
        out.push_back(GameRecordWriter(9233).U8(0).U16(reward).U32(item).U32(title).U8(static_cast<uint8_t>(claimed_)).Record());
        // The player's next task is done meanwhile: the diagonal 0-4-8 is complete.
        progress_[8] = 2;
        out.push_back(Card(9231));
    } else if (id == 8881) {
        ++listClosings_;
    } else if (id == 8882) {
        uint32_t target = 0;
        if (nmw_get_u32(record, length, 2, &target) < 0) return {};
        // The member is wider than the id, so -1 for no candidate cannot collide with a real id.
        target_ = target;
        // The lobby lists its candidates with job class 0 or 1 (see the lobby peer); the
        // transfer takes the class of the candidate's id.
        const auto job = static_cast<uint8_t>(target % 2);
        // The record carries the end time, not the duration: a clock of 10000 gives 12400. An odd
        // id such as 7 gives job 1.
        out.push_back(
            GameRecordWriter(8883).U8(0).U32(nowSeconds + kRealmHartTransSeconds).U16(kRealmHartTransRate).U8(job).Record());
    } else if (id == 616) {
        uint32_t notice = 0;
        // Numbers from 32 up are dropped because the shift needs a bit inside the 32-bit mask.
        // Notice 5 and then notice 0 give 0x20 and then 0x21; a repeat is answered with the same
        // bits.
        if (nmw_get_u32(record, length, 2, &notice) < 0 || notice >= 32) return {};
        seenNotices_ |= 1u << notice;
        out.push_back(PlayerValueRecord(0, seenNotices_));
    } else if (id == 8884) {
        ++releases_;
        target_ = -1;
        out.push_back(GameRecordWriter(8885).U8(0).Record());
    }
    return out;
}

}  // namespace realm
