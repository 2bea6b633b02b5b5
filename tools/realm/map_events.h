#pragma once
// The map part of the realm's scripted session, once the client has entered
// the map a second time: a party member standing on the same map, a monster
// search result, markers on the minimap at the map's gate, the daily
// stamp card with its icon, and the monster stamp book's first card. The records
// are due that many milliseconds after the map entry.
#include <cstdint>
#include <string>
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

// The campaign stamp card of campaign 1 ("Harvest festival") with two
// stamps, the second pressed new (8053, --campaign-stamps 1).
inline constexpr uint16_t kMapCampaignId = 1;
inline constexpr uint32_t kMapCampaignStamps = 2;
std::vector<uint8_t> CampaignStampRecord();

// The recapture gauges of three areas of the third continent, map id and
// percentage each (7116, --map-gauges 1).
struct RealmRecaptureGauge {
    uint32_t mapId;
    uint8_t percent;
};
inline constexpr RealmRecaptureGauge kMapRecaptureGauges[] = {{12021000, 37}, {12022000, 100}, {12023000, 64}};
std::vector<uint8_t> RecaptureGaugeRecord();

// The event guide the realm keeps: category 1 holds "Getting started"
// (under way: its first step done, the second open), "Ford crossing" (not
// started), "Meadow harvest" (cleared, its present waiting) and "The far
// isle" (not available); category 2 "Lost letters" (under way).
inline constexpr uint32_t kNaviStartedEvent = 7001;  // the first step of "Getting started"
inline constexpr uint32_t kNaviPresentEvent = 7021;  // the step of "Meadow harvest"
class NaviAnswers {
public:
    // The answers to the client's event guide requests (7850 and 7852 the
    // category's data, 7854 the navigated event's state, 7859 the present)
    // and a line for the terminal; nothing for other records.
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record, std::string* line);
    // 7853 for a category number (1 or 2; others have no events).
    std::vector<uint8_t> CategoryRecord(uint32_t category) const;

private:
    bool presentTaken_ = false;
};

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
