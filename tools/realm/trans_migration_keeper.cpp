/*
 * Answers the transmigration messages and remembers the last choice, the rewards claimed and the
 * level reached. Answer switches on the message id, and a claim shows up in later opening records
 * because both use the same list. A record too short for its fields gets no answer and leaves the
 * state as it was. Nothing here resets the state, so it lasts as long as the keeper object.
 */
#include "tools/realm/trans_migration_keeper.h"

#include "nmw/pack.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/status_feature_records.h"

namespace realm {

namespace {

constexpr uint16_t kMsgMigrationOpen = 7900;
constexpr uint16_t kMsgMigrationChoose = 7902;
constexpr uint16_t kMsgMigrationClaim = 7903;
constexpr uint16_t kMsgMigrationClaimed = 7904;
constexpr uint16_t kMsgMigrationNext = 7905;
constexpr uint16_t kMsgMigrationLevel = 7906;
constexpr uint8_t kMigrationLastLevel = 110;
constexpr uint8_t kMigrationRefused = 0x80 | 1;  // -127: no further level

}  // namespace

bool TransMigrationKeeper::Handles(uint16_t id) {
    return id == kMsgMigrationOpen || id == kMsgMigrationChoose || id == kMsgMigrationClaim || id == kMsgMigrationNext;
}

std::vector<uint8_t> TransMigrationKeeper::OpenRecord() const { return TransMigrationInfoRecord(0, claimed_); }

std::vector<std::vector<uint8_t>> TransMigrationKeeper::Answer(const std::vector<uint8_t>& record) {
    const uint8_t* bytes = record.data();
    const int length = static_cast<int>(record.size());
    uint16_t id = 0;
    if (nmw_get_u16(bytes, length, 0, &id) < 0) return {};
    switch (id) {
        case kMsgMigrationOpen:
            return {OpenRecord()};
        case kMsgMigrationChoose: {
            // The ids are read into a local vector, so a record that breaks off after one or two
            // of them does not damage the choice already kept.
            std::vector<uint8_t> ids(3);
            int pos = 2;
            for (uint8_t& v : ids) {
                pos = nmw_get_u8(bytes, length, pos, &v);
                if (pos < 0) return {};
            }
            chosen_ = ids;
            return {};
        }
        case kMsgMigrationClaim: {
            uint8_t reward = 0;
            uint32_t itemId = 0;
            const int pos = nmw_get_u8(bytes, length, 2, &reward);
            if (pos < 0 || nmw_get_u32(bytes, length, pos, &itemId) < 0) return {};
            // Added to the list that OpenRecord sends, so the next opening already shows it. The
            // item id is not stored, only echoed in the answer.
            claimed_.push_back(reward);
            return {GameRecordWriter(kMsgMigrationClaimed).U8(0).U8(reward).U32(itemId).Record()};
        }
        case kMsgMigrationNext:
            // The level starts at 100, so ten requests reach 110. The eleventh is refused, with
            // the unchanged level in the same record.
            if (level_ >= kMigrationLastLevel) return {GameRecordWriter(kMsgMigrationLevel).U8(kMigrationRefused).U8(level_).Record()};
            ++level_;
            return {GameRecordWriter(kMsgMigrationLevel).U8(0).U8(level_).Record()};
        default:
            return {};
    }
}

}  // namespace realm
