#include "tools/realm/map_events.h"

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/social_feature_records.h"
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
    return events;
}

}  // namespace realm
