#pragma once
// Metering of the character detail requests (game message 524): a few go
// out at once, at most ten are unanswered on the wire, the rest wait in a
// first-in, first-out queue drained as answers arrive and once a second.
#include <cstdint>
#include <deque>

class CharaDetailQueue {
public:
    static constexpr int32_t kOutstandingDirect = 5;
    static constexpr int32_t kOnWireMax = 10;

    // -1: the caller sends the request now; 0: queued (or already queued).
    int32_t Request(int32_t charaId);
    // Once per clock second: sends queued ids up to the on-wire limit.
    // -1 when it stopped at that limit, else 0.
    int32_t Pump();
    void Answered();
    int32_t Cancel(int32_t charaId);
    int32_t Clear();

    int32_t Outstanding() const { return outstanding_; }
    int32_t OnWire() const { return onWire_; }
    const std::deque<int32_t>& Waiting() const { return queue_; }

private:
    void SendOldest();

    std::deque<int32_t> queue_;
    int32_t outstanding_ = 0;
    int32_t onWire_ = 0;
    int64_t lastPumpSecond_ = -1;
};

// The game session's queue.
CharaDetailQueue& GetCharaDetailQueue();
int32_t RequestCharaDetail(int32_t charaId);
int32_t PumpCharaDetailQueue();
void OnCharaDetailAnswered();
int32_t CancelCharaDetail(int32_t charaId);
int32_t ClearCharaDetailQueue();
