#pragma once
// The game peer's scripted field events around the own character once the
// client has entered the map: a status change, an attack with its result, a
// motion, a map change to another cell of the same map, and an apple dropped
// on the ground beside the new cell, where it lies until the client picks it
// up (the peer answers the pick-up). The records are due that many
// milliseconds after the map entry.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace realm {

struct FieldEvent {
    uint32_t atMs = 0;
    std::vector<uint8_t> record;
};

// Where the events happen: the own character and its place on entry.
struct FieldEventPlace {
    uint32_t ownObjectId = 0;
    uint32_t mapId = 0;
    uint8_t cellX = 0;
    uint8_t cellY = 0;
};

// Fixed values of the script, for tests that check what arrived.
inline constexpr uint32_t kFieldEventStatusWord = 0x10;  // W1 of the status change
inline constexpr uint32_t kFieldEventTargetId = 10001;  // a monster id
inline constexpr uint32_t kFieldEventGroundItemId = 1000000123;
inline constexpr uint32_t kFieldEventGroundItem = 100;  // the sample item table's "Apple"
inline constexpr uint32_t kFieldEventGroundItemAtMs = 4500;
inline constexpr uint32_t kFieldEventAppleSerial = 7000;  // its serial in the inventory
inline constexpr uint16_t kFieldEventMotion = 72;
inline constexpr uint8_t kFieldEventCellStep = 3;  // the map change moves the character this many cells

std::vector<FieldEvent> FieldEventScript(const FieldEventPlace& place);
// A move of the character onto a map at a cell (4605).
std::vector<uint8_t> MapChangeRecord(uint32_t mapId, uint8_t cellX, uint8_t cellY);
// The answer to a pick-up of the ground item: it leaves the ground, picked
// up by the character.
std::vector<uint8_t> GroundItemPickedRecord(uint32_t groundId, uint32_t pickerId);

// Plays a timetable from a start time: each tick sends the records that are
// due (a record the connection has no room for waits for the next tick).
class FieldEventPlayer {
public:
    void Start(uint32_t nowMs, std::vector<FieldEvent> events);
    template <typename Send>
    void Tick(uint32_t nowMs, Send&& send) {
        while (next_ < events_.size() && nowMs - startMs_ >= events_[next_].atMs) {
            if (!send(events_[next_].record)) return;
            ++next_;
        }
    }
    bool Started() const { return !events_.empty(); }
    bool Done() const { return next_ >= events_.size(); }
    // Whether the event due at that time has gone out.
    bool SentEvent(uint32_t atMs) const {
        for (size_t i = 0; i < next_; ++i) {
            if (events_[i].atMs == atMs) return true;
        }
        return false;
    }

private:
    std::vector<FieldEvent> events_;
    size_t next_ = 0;
    uint32_t startMs_ = 0;
};

}  // namespace realm
