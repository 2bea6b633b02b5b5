#pragma once
// Records of the game server's skill messages for the realm's scripts and
// the tests: a skill's start or refusal, its cancellation, the per-target
// results, the ground-cell effects and the area results.
#include <array>
#include <cstdint>
#include <vector>

namespace realm {

struct RealmSkillStart {
    uint16_t skillId = 0;
    int8_t result = 0;
    uint32_t casterId = 0;
    uint32_t castTime = 0;
    uint32_t targetId = 0;
    uint8_t cellX = 255, cellY = 255;
    uint8_t key = 0;
    uint8_t lastByte = 0;
};
std::vector<uint8_t> SkillStartRecord(const RealmSkillStart& start);
std::vector<uint8_t> SkillCancelRecord(uint32_t charaId);

struct RealmSkillResult {
    uint16_t skillId = 0;
    std::vector<uint8_t> results;
    uint32_t casterId = 0;
    uint32_t extraId = 0;  // 5010 only
    std::vector<uint32_t> targets;
    uint8_t byte1 = 255, byte2 = 255;
    std::vector<uint64_t> a, b, c;
    std::vector<uint32_t> d;
    uint8_t key = 0;
};
// 5005, 5010 (with the extra id) or 5015.
std::vector<uint8_t> SkillResultRecord(uint16_t id, const RealmSkillResult& result);
std::vector<uint8_t> SkillCellEffectsRecord(uint16_t skillId, const std::vector<uint8_t>& xs,
                                            const std::vector<uint8_t>& ys,
                                            const std::array<std::vector<uint8_t>, 7>& layers);
std::vector<uint8_t> SkillAreaResultRecord(uint32_t key, const std::vector<uint32_t>& targets,
                                           const std::vector<uint64_t>& a, const std::vector<uint32_t>& d);

}  // namespace realm
