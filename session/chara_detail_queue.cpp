/*
 * Decides whether a character detail request may go out at once or must wait, and sends the
 * waiting ones later. Request counts and sorts them, Answered passes a freed place to the oldest
 * waiting id, and Pump fills free places once per clock second. All share two counters, and the
 * caller must do the send itself when Request returns -1.
 */
#include "session/chara_detail_queue.h"

#include <algorithm>

#include "platform/os/clock.h"
#include "session/game_session.h"
#include "session/sessions.h"

namespace {

int64_t ClockSecond() {
    platform::Clock& clock = platform::GetClock();
    const int64_t frequency = clock.CounterFrequency();
    // Without a usable frequency the second stays 0, so Pump drains once and later sends depend on
    // Answered.
    return frequency > 0 ? clock.Counter() / frequency : 0;
}

}  // namespace

int32_t CharaDetailQueue::Request(int32_t charaId) {
    ++outstanding_;
    // The count is raised before the test, so from an empty start requests one to four go out
    // directly and the fifth, making the count 5, is queued.
    if (outstanding_ < kOutstandingDirect && onWire_ < kOnWireMax) {
        ++onWire_;
        return -1;
    }
    if (std::find(queue_.begin(), queue_.end(), charaId) == queue_.end()) queue_.push_back(charaId);
    return 0;
}

void CharaDetailQueue::SendOldest() {
    const int32_t id = queue_.front();
    queue_.pop_front();
    // A failed send still counts as on the wire; the map entry clears it.
    SendCharaDetailRequest(GetGameSession().link.connection, static_cast<uint32_t>(id));
}

int32_t CharaDetailQueue::Pump() {
    const int64_t second = ClockSecond();
    if (second == lastPumpSecond_) return 0;
    lastPumpSecond_ = second;
    while (!queue_.empty() && onWire_ < kOnWireMax) {
        SendOldest();
        if (outstanding_ > 0) --outstanding_;
        ++onWire_;
    }
    return onWire_ >= kOnWireMax ? -1 : 0;
}

void CharaDetailQueue::Answered() {
    if (onWire_ > 0) --onWire_;
    if (!queue_.empty()) {
        // The freed place is taken again at once: with ten on the wire the count goes 10, 9, 10.
        ++onWire_;
        SendOldest();
    }
    if (outstanding_ > 0) --outstanding_;
}

int32_t CharaDetailQueue::Cancel(int32_t charaId) {
    const auto it = std::find(queue_.begin(), queue_.end(), charaId);
    // Only a waiting id can be withdrawn; one already sent keeps its place until answered.
    if (it != queue_.end()) {
        queue_.erase(it);
        if (outstanding_ > 0) --outstanding_;
    }
    return 0;
}

int32_t CharaDetailQueue::Clear() {
    outstanding_ = 0;
    onWire_ = 0;
    queue_.clear();
    return 0;
}

CharaDetailQueue& GetCharaDetailQueue() {
    static CharaDetailQueue queue;
    return queue;
}

int32_t RequestCharaDetail(int32_t charaId) { return GetCharaDetailQueue().Request(charaId); }
int32_t PumpCharaDetailQueue() { return GetCharaDetailQueue().Pump(); }
void OnCharaDetailAnswered() { GetCharaDetailQueue().Answered(); }
int32_t CancelCharaDetail(int32_t charaId) { return GetCharaDetailQueue().Cancel(charaId); }
int32_t ClearCharaDetailQueue() { return GetCharaDetailQueue().Clear(); }

void RunDelayedGameSends() { PumpCharaDetailQueue(); }
