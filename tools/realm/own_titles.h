#pragma once
// The realm's character's titles: it owns Newcomer (1), Wanderer (2) and
// Brave (3) with Wanderer still new, and holds the start-up title
// Traveller (200001); Rune Seeker (4) is the one to earn, with the progress
// of its conditions. On entry the owned and new words go out, then Sharp
// Eye (5) is earned, so the notice shows at the game entry. A set (9240) is
// answered with the stored ids, a watch (9243) with the progress, and a
// seen mark (9548) clears the new bit. A confirmed job switch earns Dragon
// Bane (6) in play, so its notice shows over the field.
#include <array>
#include <cstdint>
#include <vector>

namespace realm {

class OwnTitles {
public:
    // The full words (9545) and the earned title (9547).
    std::vector<std::vector<uint8_t>> EntryRecords();
    // 9240: the four ids, answered with 9241 (result 0 and the ids).
    std::vector<uint8_t> AnswerSet(const uint32_t* ids, int32_t count);
    // 9243: 9244 with the watched title's progress (nothing for 0).
    std::vector<std::vector<uint8_t>> AnswerWatch(uint32_t titleId);
    // 9548: the new mark goes.
    void Seen(uint32_t titleId);
    // A title of the first range (1..64) earned now: the words (9547) with
    // it owned and new; nothing when it was owned already.
    std::vector<std::vector<uint8_t>> Earn(uint32_t titleId);

    const std::array<uint32_t, 4>& Shown() const { return shown_; }
    uint64_t NewWord() const { return newWord_; }
    int32_t Sets() const { return sets_; }
    int32_t Watches() const { return watches_; }

private:
    uint64_t ownedWord_ = 0b111;
    uint64_t newWord_ = 0b010;
    std::array<uint32_t, 4> shown_{};
    int32_t sets_ = 0;
    int32_t watches_ = 0;
};

}  // namespace realm
