#pragma once
// The map part of the realm's scripted session, once the client has entered
// the map a second time: a party member standing on the same map, a monster
// search result, markers on the minimap at the map's gate, and the daily
// stamp card with its icon. The records
// are due that many milliseconds after the map entry.
#include <cstdint>
#include <vector>

#include "tools/realm/field_events.h"

namespace realm {

// Fixed values of the script, for tests that check what arrived.
inline constexpr uint32_t kMapMateId = 9201;
inline constexpr char kMapMateName[] = "Mira";
inline constexpr int32_t kMapMateSlot = 1;
inline constexpr uint32_t kMapMateMap = 10010000;
inline constexpr uint8_t kMapMateX = 40;
inline constexpr uint8_t kMapMateY = 20;
inline constexpr uint8_t kMapMobCellsX[] = {20, 24};
inline constexpr uint8_t kMapMobCellsY[] = {40, 44};
inline constexpr uint8_t kMapMarkerX = 60;  // the sample map's gate
inline constexpr uint8_t kMapMarkerY = 50;
inline constexpr uint32_t kMapMarkerEffect = 1804;
inline constexpr uint32_t kMapDailyStamps = 3;

std::vector<FieldEvent> MapEventScript();

// Plays the script from the client's second map entry.
class MapSession {
public:
    template <typename SendGame>
    void Tick(uint32_t nowMs, bool mapEntered, SendGame&& sendGame) {
        if (!mapEntered && !player_.Started()) return;
        if (!player_.Started()) player_.Start(nowMs, MapEventScript());
        player_.Tick(nowMs, sendGame);
    }
    bool Done() const { return player_.Done(); }

private:
    FieldEventPlayer player_;
};

}  // namespace realm
