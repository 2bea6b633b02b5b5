#include "tools/realm/own_skills.h"

#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint16_t kOwnSkillsLearn = 551;
constexpr uint16_t kOwnSkillsLevelUp = 555;
constexpr uint16_t kOwnSkillsLearnResult = 552;
constexpr uint16_t kOwnSkillsLevelUpResult = 556;
constexpr uint8_t kOwnSkillsRefused = 251;
constexpr uint16_t kOwnSkillsThirdsToLearn = 3;

// The highest level of each sample skill (the skill table's records).
uint8_t OwnSkillMaxLevel(uint16_t id) {
    switch (id) {
        case 1: return 5;
        case 2: return 3;
        case 3: return 5;
        case 30: return 3;
        case 100: return 10;
        default: return 1;
    }
}

std::vector<uint8_t> OwnSkillListRecord(const std::vector<OwnSkillSlot>& slots, int32_t learned) {
    std::vector<RealmSkill> skills;
    for (const OwnSkillSlot& s : slots) skills.push_back(RealmSkill{s.id, s.level, s.needBase, s.needJob});
    return SkillListRecord(skills, 0, static_cast<uint8_t>(learned + 3));
}

}  // namespace

// Slash at 2 and Heal at 1 learned, Endurance (passive) at 1; Quick Step
// learnable at base level 5 and job level 3; Guard needs base level 20 and
// job level 10. Seven thirds: two points and one third.
OwnSkills::OwnSkills()
    : skills_{{1, 2, 1, 1}, {30, 1, 3, 2}, {100, 1, 1, 1}, {2, 0, 5, 3}, {3, 0, 20, 10}}, points_{7, 0, 0, 0} {}

std::vector<std::vector<uint8_t>> OwnSkills::EntryRecords() const {
    return {OwnSkillListRecord(skills_, learned_),
            SkillResultRecord(kOwnSkillsLevelUpResult, 0, points_, 0)};
}

std::vector<std::vector<uint8_t>> OwnSkills::Answer(uint16_t request, uint16_t skillId) {
    const bool learn = request == kOwnSkillsLearn;
    const uint16_t answer = learn ? kOwnSkillsLearnResult : kOwnSkillsLevelUpResult;
    if (!learn && request != kOwnSkillsLevelUp) return {};
    for (OwnSkillSlot& s : skills_) {
        if (s.id != skillId) continue;
        const uint16_t cost = learn ? kOwnSkillsThirdsToLearn : 1;
        const bool allowed = learn ? s.level == 0 : s.level > 0 && s.level < OwnSkillMaxLevel(s.id);
        if (!allowed || points_[0] < cost) break;
        points_[0] = static_cast<uint16_t>(points_[0] - cost);
        s.level = static_cast<uint8_t>(s.level + 1);
        ++(learn ? learned_ : raised_);
        return {OwnSkillListRecord(skills_, learned_),
                SkillResultRecord(answer, skillId, points_, 0)};
    }
    return {SkillResultRecord(answer, skillId, points_, kOwnSkillsRefused)};
}

}  // namespace realm
