/*
 * Reads two tables into ordered maps and answers lookups with copies, so callers never hold
 * references into the maps. The first map has one record per dual job; the second nests skill
 * lists by dual job and then by group. Each container has one shared instance, which must be
 * loaded before lookups find anything.
 */
#include "data/dual_job_tables.h"

#include "data/table_decl.h"

bool CDualJobInfoContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &DualJobRecord::id, TableLayout{"dualjob_info.csv"}, text, size,
                          [](const TableRow& r) {
                              DualJobRecord d;
                              d.id = r.Int(0);
                              d.name = r.Text(1);
                              d.jobId = r.Int(2);
                              d.value3 = r.Int(3);
                              d.value4 = r.Int(4);
                              d.equipJobId = r.Int(5);
                              d.text = r.Text(6);
                              return std::optional<DualJobRecord>(std::move(d));
                          });
}

DualJobRecord CDualJobInfoContainer::Find(int32_t id) const {
    const DualJobRecord* row = FindIntKeyRecord(rows_, id);
    return row ? *row : DualJobRecord{};
}

CDualJobInfoContainer& CDualJobInfoContainer::Instance() {
    static CDualJobInfoContainer instance;
    return instance;
}

bool CDualSkillInfoContainer::Load(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"dualjob_skill_learn.csv"}, [&](const TableRow& r) {
        DualSkillRecord s;
        s.dualJobId = r.Int(0);
        s.skillId = r.Int(1);
        s.group = r.Int(3);
        uint8_t count = 0;
        // Ten columns fill the ten slots of levels, stopping at the first one that is not
        // positive. Columns holding 5, 10, 0, 20 give levels 5, 10 and a count of 2; the 20 is
        // ignored and the other slots stay -1.
        for (int32_t k = 4; k <= 13; ++k) {
            const int8_t level = r.Int8(k);
            if (level <= 0) break;
            s.levels[count++] = level;
        }
        s.levelCount = count;
        // Rows are appended, so repeated skills stay in file order and a second Load adds to what
        // is there.
        rows_[s.dualJobId][s.group].push_back(s);
    });
}

CDualSkillInfoContainer::Groups CDualSkillInfoContainer::GetGroups(int32_t dualJobId) const {
    const Groups* groups = FindIntKeyRecord(rows_, dualJobId);
    return groups ? *groups : Groups{};
}

DualSkillRecord CDualSkillInfoContainer::FindSkill(int32_t dualJobId, int32_t skillId) const {
    if (const Groups* groups = FindIntKeyRecord(rows_, dualJobId)) {
        for (const auto& [group, skills] : *groups) {
            for (const DualSkillRecord& s : skills) {
                // With duplicates in one group, the row read first wins.
                if (s.skillId == skillId) return s;
            }
        }
    }
    return DualSkillRecord{};
}

CDualSkillInfoContainer& CDualSkillInfoContainer::Instance() {
    static CDualSkillInfoContainer instance;
    return instance;
}
