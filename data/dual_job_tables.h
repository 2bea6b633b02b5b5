#pragma once
// Dual jobs and the skills each dual job teaches.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>

struct DualJobRecord {
    int32_t id = -1;
    int32_t jobId = -1;
    int32_t value3 = -1, value4 = -1;
    int32_t equipJobId = -1;
    std::u16string name;
    std::u16string text;
};

struct DualSkillRecord {
    int32_t dualJobId = -1;
    int32_t skillId = -1;
    int32_t group = -1;
    int8_t levels[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t levelCount = 255;  // 255 in the "absent" record
};

class CDualJobInfoContainer {
public:
    bool Load(const char* text, size_t size);
    // A copy of the record; the all -1 record with empty texts when absent.
    DualJobRecord Find(int32_t id) const;
    // A copy of every row, keyed by id.
    std::map<int32_t, DualJobRecord> CopyDualJobInfoMap() const { return rows_; }
    static CDualJobInfoContainer& Instance();

private:
    std::map<int32_t, DualJobRecord> rows_;
};

class CDualSkillInfoContainer {
public:
    using Groups = std::map<int32_t, std::list<DualSkillRecord>>;
    bool Load(const char* text, size_t size);
    // The dual job's skills by group; empty when the dual job has none.
    Groups GetGroups(int32_t dualJobId) const;
    // The first record of the skill over the groups in ascending order; the
    // "absent" record (every field -1, level count 255) when none.
    DualSkillRecord FindSkill(int32_t dualJobId, int32_t skillId) const;
    static CDualSkillInfoContainer& Instance();

private:
    std::map<int32_t, Groups> rows_;
};
