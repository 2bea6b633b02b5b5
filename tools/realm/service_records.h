#pragma once
// Records of the game server's navigation, recruitment, mission, Hart
// transfer, job switch, map object text and map grid messages for the
// realm's scripts and the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

std::vector<uint8_t> JobSwitchOpenRecord(uint16_t job, uint8_t v1, uint8_t v2, uint16_t v5,
                                         const std::vector<uint16_t>& skills, const std::vector<uint8_t>& flags);
// 3002 (text input) and 3004 (text): a map object id and a text.
std::vector<uint8_t> MapObjectTextRecord(uint16_t id, uint32_t objectId, const std::string& text);
std::vector<uint8_t> MemberMapGridRecord(uint32_t charaId, uint32_t mapId, uint8_t x, uint8_t y, uint8_t value);
std::vector<uint8_t> MissionListRecord(uint32_t value, const std::vector<uint32_t>& ids);
std::vector<uint8_t> MissionStateRecord(uint32_t missionId, uint16_t step, uint8_t state,
                                        const std::vector<uint16_t>& progress, uint32_t time);
std::vector<uint8_t> MissionProgressRecord(uint32_t missionId, uint16_t step, const std::vector<uint16_t>& progress);
std::vector<uint8_t> MissionStateOnlyRecord(uint32_t missionId, uint8_t state);
struct RealmRecruit {
    uint32_t id = 0;
    uint32_t mapId = 0;
    uint8_t level = 1;
    std::string name;
    std::string title;
    std::string comment;
};
// 7071; `dropLastComment` leaves the last entry's comment out.
std::vector<uint8_t> RecruitListRecord(uint8_t kind, uint32_t page, uint32_t pages,
                                       const std::vector<RealmRecruit>& entries, bool dropLastComment = false);
std::vector<uint8_t> RecruitJoinResultRecord(int32_t result);
std::vector<uint8_t> RecruitJoinRequestRecord(uint32_t requesterId, const std::string& name);
// 7853: a category's flag byte per event ordinal and four step masks each.
std::vector<uint8_t> EventNaviCategoryRecord(uint32_t category, const std::vector<uint8_t>& flags,
                                             const std::vector<uint32_t>& masks);
// 7856 (progress) and 7858 (cleared).
std::vector<uint8_t> EventProgressRecord(uint16_t id, uint32_t eventId, const std::vector<uint32_t>& words);
std::vector<uint8_t> HartTransStartRecord(int8_t result, uint32_t endTime, uint16_t value, uint8_t kind);
std::vector<uint8_t> HartTransEndRecord(int8_t result);

}  // namespace realm
