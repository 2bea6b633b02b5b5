#pragma once
// The realm's character's skills: its basic table (learned, learnable and
// not yet learnable skills) and its skill points, sent on entry; a learn
// (551) or level-up (555) request spends points (three thirds to learn, one
// to raise) and is answered with the result and the table again.
#include <array>
#include <cstdint>
#include <vector>


namespace realm {

// A slot of the table: the skill, its learned level (0: not learned) and the
// base and job levels it needs.
struct OwnSkillSlot {
    uint16_t id = 0;
    uint8_t level = 0;
    uint8_t needBase = 0;
    uint8_t needJob = 0;
};

class OwnSkills {
public:
    OwnSkills();
    // The skill table (550, table 0) and the points (a level-up answer with result 0).
    std::vector<std::vector<uint8_t>> EntryRecords() const;
    // The answer to 551 (learn) or 555 (raise) for a skill: refused with 251
    // for a skill not in the table, at its highest level or without points.
    std::vector<std::vector<uint8_t>> Answer(uint16_t request, uint16_t skillId);

    const std::vector<OwnSkillSlot>& Skills() const { return skills_; }
    const std::array<uint16_t, 4>& Points() const { return points_; }
    int32_t Learned() const { return learned_; }
    int32_t Raised() const { return raised_; }

private:
    std::vector<OwnSkillSlot> skills_;
    std::array<uint16_t, 4> points_{};
    int32_t learned_ = 0;
    int32_t raised_ = 0;
};

}  // namespace realm
