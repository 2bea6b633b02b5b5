/*
 * Teaches the motions 40 to 42, each at most once. OfferRecord builds the offer, and the client's
 * choice comes back to Answer, which returns the records to send and sends nothing itself. What
 * was learned and how often the offer was declined live in the keeper object and last as long as
 * it does.
 */
#include "tools/realm/motion_try_keeper.h"

#include <algorithm>

#include "nmw/pack.h"
#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint16_t kMsgMotionOffer = 7402;
constexpr uint16_t kMsgMotionChoose = 7403;
constexpr uint16_t kMsgMotionResult = 7404;
constexpr uint16_t kMsgActionBit = 7434;
constexpr uint16_t kMotionNoChoice = 0xFFFF;
constexpr uint16_t kFirstLessonMotion = 40;
constexpr uint16_t kLastLessonMotion = 42;
constexpr uint32_t kMotionRefusedKnown = static_cast<uint32_t>(-2);
constexpr uint32_t kMotionRefusedOther = static_cast<uint32_t>(-1);

}  // namespace

bool MotionTryKeeper::Handles(uint16_t id) { return id == kMsgMotionChoose; }

std::vector<uint8_t> MotionTryKeeper::OfferRecord() { return GameRecordWriter(kMsgMotionOffer).U32(kRealmMotionSet).Record(); }

std::vector<std::vector<uint8_t>> MotionTryKeeper::Answer(const std::vector<uint8_t>& record) {
    const uint8_t* bytes = record.data();
    const int length = static_cast<int>(record.size());
    uint16_t id = 0;
    uint16_t motion = 0;
    // A negative result means the record is too short, so neither field is used unless it was
    // really read.
    if (nmw_get_u16(bytes, length, 0, &id) < 0 || id != kMsgMotionChoose) return {};
    if (nmw_get_u16(bytes, length, 2, &motion) < 0) return {};
    if (motion == kMotionNoChoice) {
        ++declined_;
        return {};
    }
    if (motion < kFirstLessonMotion || motion > kLastLessonMotion)
        return {GameRecordWriter(kMsgMotionResult).U32(kMotionRefusedOther).U16(motion).Record()};
    // Choosing 41 twice grants it first and gives -2 the second time, so learned_ never holds a
    // motion twice.
    if (std::find(learned_.begin(), learned_.end(), motion) != learned_.end())
        return {GameRecordWriter(kMsgMotionResult).U32(kMotionRefusedKnown).U16(motion).Record()};
    learned_.push_back(motion);
    return {GameRecordWriter(kMsgMotionResult).U32(0).U16(motion).Record(),
            GameRecordWriter(kMsgActionBit).U8(0).U32(motion).Record()};
}

}  // namespace realm
