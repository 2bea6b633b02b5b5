/*
 * Builds the records for the character's states, timed bonus and emotions. Nothing here is stored
 * between calls. OwnStateRecords pairs the state words, tied to the caller's object id, with the
 * fixed bonus, while OwnEmotionRecords needs no id.
 */
#include "tools/realm/own_states.h"

#include "tools/realm/game_peer.h"
#include "tools/realm/status_feature_records.h"

namespace realm {

namespace {
constexpr uint16_t kOwnStatesMsgStatus = 5500;
constexpr uint16_t kOwnStatesMsgBonus = 1630;
}  // namespace

std::array<uint32_t, 11> OwnStateWords() {
    std::array<uint32_t, 11> words{};
    words[0] = 0x801;  // two buffs (bits 0 and 11), neither keeps the character from acting
    words[3] = 0x10;   // a raised value
    words[4] = 0x1;    // a lowered value
    words[7] = 0x4;    // a guard
    return words;
}

std::vector<uint8_t> StateWordsRecord(uint32_t objectId, const std::array<uint32_t, 11>& words) {
    GameRecordWriter w(kOwnStatesMsgStatus);
    w.U32(objectId);
    for (uint32_t word : words) w.U32(word);
    // One more zero word closes the record after the eleven state words.
    return w.U32(0).Record();
}

std::vector<uint8_t> BonusStateRecord(uint32_t bonusId, uint32_t itemId, uint32_t startSeconds, uint32_t endSeconds) {
    return GameRecordWriter(kOwnStatesMsgBonus).U32(bonusId).U32(itemId).U32(startSeconds).U32(endSeconds).Text("").Record();
}

std::vector<std::vector<uint8_t>> OwnStateRecords(uint32_t objectId) {
    // Start 0 with end 1800 differs from the pair of zeros that removes a bonus.
    return {StateWordsRecord(objectId, OwnStateWords()), BonusStateRecord(kOwnBonusId, kOwnBonusItemId, 0, kOwnBonusSeconds)};
}

std::vector<std::vector<uint8_t>> OwnEmotionRecords() {
    return {EmotionWordsRecord(7400, {kOwnEmotionBits}), EmotionWordsRecord(7430, {kOwnActionBits})};
}

}  // namespace realm
