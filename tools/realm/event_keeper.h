#pragma once
// The realm's event desk: the bingo card (9230 at entry with the first row
// complete and three lines one cell short; a claim, 9232, is answered with
// 9233 and the next cell done, 9231, which completes the diagonal), the
// theater schedule (6810, five entries 6811 of which one lies past the key
// limit, 6812), and the status transfer (8880 opens the candidate list; a
// choice, 8882, starts the transfer with 8883; a release, 8884, ends it with
// 8885). A notice reported seen, 616, is answered with the player's seen-notice
// bits, 617.
#include <cstdint>
#include <vector>

namespace realm {

inline constexpr uint32_t kRealmTheaterListId = 31;
inline constexpr uint32_t kRealmTheaterKeyLimit = 500;
inline constexpr uint32_t kRealmHartTransSeconds = 2400;  // 40 minutes
inline constexpr uint16_t kRealmHartTransRate = 250;

class EventKeeper {
public:
    static bool Handles(uint16_t id) {
        return id == 9232 || id == 8881 || id == 8882 || id == 8884 || id == 616;
    }
    std::vector<std::vector<uint8_t>> BingoRecords() const;
    static std::vector<std::vector<uint8_t>> TheaterRecords();
    static std::vector<uint8_t> HartTransOpenRecord();
    // The answers to a client record; nowSeconds is the server clock.
    std::vector<std::vector<uint8_t>> Answer(const uint8_t* record, int length, uint32_t nowSeconds);

    uint32_t ClaimedBits() const { return claimed_; }
    // The last claim's fields (reward, item, title); -1 before any.
    int32_t ClaimedReward() const { return lastReward_; }
    uint32_t ClaimedItem() const { return lastItem_; }
    uint32_t ClaimedTitle() const { return lastTitle_; }
    // The transfer's candidate (-1 none) and the closings of the list.
    int64_t TransferTarget() const { return target_; }
    int32_t ListClosings() const { return listClosings_; }
    int32_t Releases() const { return releases_; }
    uint32_t SeenNotices() const { return seenNotices_; }

private:
    std::vector<uint8_t> Card(uint16_t id) const;

    std::vector<uint32_t> progress_{1, 1, 1, 0, 2, 0, 0, 0, 1};
    uint32_t claimed_ = 0;
    int32_t lastReward_ = -1;
    uint32_t lastItem_ = 0, lastTitle_ = 0;
    int64_t target_ = -1;
    int32_t listClosings_ = 0;
    int32_t releases_ = 0;
    uint32_t seenNotices_ = 0;
};

}  // namespace realm
