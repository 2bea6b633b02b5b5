#include "tools/realm/map_events.h"

#include <algorithm>

#include "tools/realm/player_records.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_choice_records.h"
#include "tools/realm/social_feature_records.h"
#include "tools/realm/service_records.h"
#include "tools/realm/social_records.h"

namespace realm {

std::vector<FieldEvent> MapEventScript() {
    constexpr uint16_t kMobSearchResult = 1688;
    std::vector<FieldEvent> events;
    events.push_back({1500, PartyMemberRecord(kMapMateSlot, kMapMateId, kMapMateName)});
    events.push_back({1600, PartyMemberPositionRecord(kMapMateId, kMapMateMap, kMapMateX, kMapMateY)});
    events.push_back({2000, SearchCellsRecord(kMobSearchResult, {kMapMobCellsX[0], kMapMobCellsX[1]},
                                              {kMapMobCellsY[0], kMapMobCellsY[1]})});
    // The marker lasts five seconds on the minimap: it comes back a few times.
    for (uint32_t at : {2500u, 7500u, 12500u, 17500u, 22500u}) {
        events.push_back({at, MiniMapMarkerRecord(kMapMarkerX, kMapMarkerY, kMapMarkerEffect)});
    }
    // The daily stamp card: the icon, then the card with its third stamp new.
    events.push_back({3000, GameRecordWriter(8050).U8(1).Record()});
    events.push_back({3500, GameRecordWriter(8053).U16(0).U32(kMapDailyStamps).U8(2).Record()});
    // The stamp book is on (the flags word keeps the monster guide given at
    // the entry); its first card: the special row's first three stamps, row A
    // whole, row B but its last stamp.
    events.push_back({4000, AccountFlagsRecord(kRealmGuideAccountFlag | 0x4)});
    events.push_back({4100, StampCardRecord(0, {0x7, 0x3FF, 0x1FF})});
    // The player sends in list order: in time order, so the card is not held
    // back behind the last marker.
    std::stable_sort(events.begin(), events.end(),
                     [](const FieldEvent& a, const FieldEvent& b) { return a.atMs < b.atMs; });
    return events;
}

std::vector<uint8_t> RecaptureGaugeRecord() {
    std::vector<uint32_t> ids;
    std::vector<uint8_t> percents;
    for (const RealmRecaptureGauge& g : kMapRecaptureGauges) {
        ids.push_back(g.mapId);
        percents.push_back(g.percent);
    }
    GameRecordWriter w(7116);
    PutU32s(w, ids);
    PutBytes(w, percents);
    return w.Record();
}

std::vector<uint8_t> CampaignStampRecord() {
    return GameRecordWriter(8053).U16(kMapCampaignId).U32(kMapCampaignStamps).U8(2).Record();
}

namespace {

uint32_t NaviU32(const std::vector<uint8_t>& r, size_t at) {
    if (r.size() < at + 4) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

}  // namespace

std::vector<uint8_t> NaviAnswers::CategoryRecord(uint32_t category) const {
    if (category == 1) {
        const uint8_t present = presentTaken_ ? 0 : 0x4;
        return EventNaviCategoryRecord(1, {0x1, 0x1, static_cast<uint8_t>(0x3 | present), 0x0},
                                       {0x3, 0, 0x1, 0, 0, 0, 0, 0, 0x1, 0, 0x1, 0, 0, 0, 0, 0});
    }
    if (category == 2) return EventNaviCategoryRecord(2, {0x1}, {0x1, 0, 0, 0});
    return EventNaviCategoryRecord(category, {}, {});
}

std::vector<std::vector<uint8_t>> NaviAnswers::Answer(const std::vector<uint8_t>& r, std::string* line) {
    if (r.size() < 2) return {};
    const int id = r[0] << 8 | r[1];
    const uint32_t value = NaviU32(r, 2);
    switch (id) {
        case 7850:
        case 7852:
            *line = "game server: event navigation category " + std::to_string(value) + " asked";
            return {CategoryRecord(value)};
        case 7851: *line = "game server: event navigation closed"; return {};
        case 7854:
            *line = "game server: navigation started at " + std::to_string(value);
            if (value == kNaviStartedEvent || value == kNaviStartedEvent + 1) {
                return {EventProgressRecord(7856, value, {0x3, 0, 0x1, 0})};
            }
            return {};
        case 7857: *line = "game server: navigation ended"; return {};
        case 7859:
            *line = "game server: navigation present asked for " + std::to_string(value);
            presentTaken_ = presentTaken_ || value == kNaviPresentEvent;
            return {GameRecordWriter(7860).U32(value == kNaviPresentEvent ? 0 : 1).Record()};
        case 7861: *line = "game server: navigation help asked for " + std::to_string(value); return {};
        default: return {};
    }
}

}  // namespace realm
