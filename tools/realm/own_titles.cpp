/*
 * Keeps owned and new titles as two 64-bit words, title n at bit n - 1, and builds the title
 * answers from them. Earning sets a title's bit in both words and a seen mark clears it in the new
 * one only, so the title stays owned.
 */
#include "tools/realm/own_titles.h"

#include <algorithm>

#include "tools/realm/chara_action_records.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint32_t kOwnTitlesEarned = 5;
constexpr uint32_t kOwnTitlesSeeker = 4;
constexpr uint16_t kOwnTitlesProgress = 9244;
constexpr uint16_t kOwnTitlesRange1Words = 9547;

}  // namespace

std::vector<std::vector<uint8_t>> OwnTitles::EntryRecords() {
    std::vector<std::vector<uint8_t>> records;
    // The words go out before title 5 is added: on a first call owned is 0b111 and new 0b010, and
    // the next record carries 0b10111 and 0b10010.
    records.push_back(TitleFlagsRecord({}, {}, {ownedWord_}, {newWord_}));
    ownedWord_ |= uint64_t{1} << (kOwnTitlesEarned - 1);
    newWord_ |= uint64_t{1} << (kOwnTitlesEarned - 1);
    records.push_back(TitleTableRecord(kOwnTitlesRange1Words, {0}, {ownedWord_}, {newWord_}));
    return records;
}

std::vector<uint8_t> OwnTitles::AnswerSet(const uint32_t* ids, int32_t count) {
    ++sets_;
    shown_.fill(0);
    // The clamp makes a negative count copy nothing and keeps a large one within shown_; slots not
    // copied stay 0.
    std::copy_n(ids, std::clamp(count, 0, 4), shown_.begin());
    return TitleSetRecord(0, {shown_[0], shown_[1], shown_[2], shown_[3]});
}

std::vector<std::vector<uint8_t>> OwnTitles::AnswerWatch(uint32_t titleId) {
    ++watches_;
    if (titleId == 0) return {};
    GameRecordWriter w(kOwnTitlesProgress);
    w.U32(titleId);
    WriteU64List(w, titleId == kOwnTitlesSeeker ? std::vector<uint64_t>{3, 1} : std::vector<uint64_t>{});
    return {w.Record()};
}

std::vector<std::vector<uint8_t>> OwnTitles::Earn(uint32_t titleId) {
    if (titleId < 1 || titleId > 64) return {};
    const uint64_t bit = uint64_t{1} << (titleId - 1);
    if (ownedWord_ & bit) return {};
    ownedWord_ |= bit;
    newWord_ |= bit;
    return {TitleTableRecord(kOwnTitlesRange1Words, {0}, {ownedWord_}, {newWord_})};
}

void OwnTitles::Seen(uint32_t titleId) {
    if (titleId >= 1 && titleId <= 64) newWord_ &= ~(uint64_t{1} << (titleId - 1));
}

}  // namespace realm
