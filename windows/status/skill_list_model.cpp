/*
 * Turns a player's job, learned skills and points into plain data for display, holding no state of
 * its own. Job facts become a tab input and then the tabs with their pages, while
 * BuildSkillEntries walks the learned tables and passes each skill through AddSkillListEntry. The
 * caller owns the map of chosen levels: building entries reads and fills it, and
 * TrackLearnedSkillLevels shifts it when a learned level rises, so entries show the shifted level
 * only if they are built afterwards. The remaining functions stand apart and work out the point
 * gauge, the weapon text keys and the wrapped description lines.
 */
#include "windows/status/skill_list_model.h"

#include <algorithm>

#include "chara/my_player.h"
#include "effect/skill_records.h"
#include "services/util/job_tests.h"

namespace {

constexpr int32_t kJokerJob = 120;
constexpr uint32_t kLevelFixedFlag = 0x400;

// Tab bits in tab order: the table each shows and its picture index.
struct SkillTabBit {
    uint32_t bit;
    int32_t table;
};
// A row's position is both its place among the tabs and its picture index, so moving a row changes
// both. Row 3, for example, has bit 0x8 and shows table 6 with picture 3.
constexpr SkillTabBit kSkillTabBits[kSkillTableCount] = {
    {0x1, 0}, {0x2, 1}, {0x4, 2}, {0x8, 6}, {0x10, 3}, {0x20, 7}, {0x40, 8}, {0x80, 4}, {0x100, 5},
};

// The level is clamped before it is narrowed to a byte; without that, 256 would wrap to 0.
const SkillEffectRecord* SkillListRecord(int32_t id, int32_t level) {
    return FindSkillEffectRecord(static_cast<int16_t>(id), static_cast<uint8_t>(std::clamp(level, 1, 255)));
}

// Second-tier jobs list only their own branch's table: one ending in 3
// never shows table 2, one ending in 5 never table 1.
bool SkillTableSkipped(int32_t table, const SkillListInput& in) {
    if (IsSecondTierJob(in.jobId)) {
        if (table == 2 && in.jobId % 10 == 3) return true;
        if (table == 1 && in.jobId % 10 == 5) return true;
    }
    // Modes 4 and 5 are third tier jobs without a dual job; with one the mode is 6 or 7 and table
    // 3 stays in.
    return table == 3 && (in.jobMode == 4 || in.jobMode == 5);
}

// Appends one table's skills in three passes over the same slots: learned ones, then unlearned
// ones whose levels are reached, then the rest. Each slot matches exactly one pass, so none is
// listed twice. in.skills must not be null; BuildSkillEntries checks it first.
void AddSkillTableEntries(int32_t t, const SkillListInput& in, SkillLevelMap& selected,
                          std::vector<SkillListEntry>& out) {
    const LearnedSkillTable& s = *in.skills;
    const size_t k = static_cast<size_t>(t);
    for (int32_t pass = 1; pass <= 3; ++pass) {
        for (size_t i = 0; i < static_cast<size_t>(LearnedSkillTable::kPerKind); ++i) {
            const int32_t id = s.ids[k][i];
            if (id == 0) continue;
            // Read as a signed byte, so a stored 0x80 or above turns negative and counts as not
            // learned.
            const int32_t learned = static_cast<int8_t>(s.levels[k][i]);
            const int32_t needBase = static_cast<int8_t>(s.second[k][i]);
            const int32_t needJob = static_cast<int8_t>(s.third[k][i]);
            // A job requirement of 0 never counts as reached, so such an unlearned skill falls to
            // the last pass even when the base level is high enough.
            const bool reached = in.baseLevel >= needBase && in.jobLevel >= needJob && needJob > 0;
            if (pass == 1 && learned <= 0) continue;
            if (pass == 2 && (learned > 0 || !reached)) continue;
            if (pass == 3 && (learned > 0 || reached)) continue;
            // Unlearned skills of table 7 are left out, and those of table 8 are listed only for
            // isDem.
            if ((t == 7 && learned <= 0) || (t == 8 && learned <= 0 && !in.isDem)) continue;
            // An unlearned skill has no level to look up, so its level 1 record stands in for
            // maxLevel and the flags.
            const SkillEffectRecord* record = SkillListRecord(id, learned > 0 ? learned : 1);
            if (record == nullptr) continue;
            bool show = pass != 3;
            if ((needBase == 0 && needJob == 0) || learned >= record->maxLevel) show = false;
            // Points are in thirds: a learned skill needs at least one third to go up, a new one a
            // whole point. With 2 thirds, learned skills can be raised but new ones can't.
            bool raise = show && (learned > 0 ? in.points > 0 : in.points >= 3);
            bool selectable = SkillLevelSelectable(*record);
            // Tables 7 and 8 get no raise button whatever the points; table 7 skills also keep a
            // chosen level regardless of their record.
            if (t == 7 || t == 8) {
                show = raise = false;
                if (t == 7) selectable = true;
            }
            AddSkillListEntry(out, selected, in.listLayout, id, learned, raise, show, selectable);
        }
        // Partner skills come right after the learned skills of table 0 and before the learnable
        // ones. They skip the record lookup, and their chosen level is overwritten with the
        // current one on each build.
        if (pass == 1 && t == 0) {
            for (const LearnedSkillTable::PartnerSkill& extra : s.partnerSkills) {
                const int8_t level = static_cast<int8_t>(std::clamp(extra.value, -128, 127));
                if (level > 0) selected[extra.skillId] = level;
                if (level > 0 || in.listLayout) out.push_back({extra.skillId, level, level, 0, 0});
            }
        }
    }
}

}  // namespace

SkillTabInput SkillTabInputOf(int32_t jobId, bool isDem, bool hasJointJob, bool hasDualJob, bool hasBookPages) {
    SkillTabInput in;
    in.jobId = jobId;
    in.isDem = isDem;
    in.hasJointJob = hasJointJob;
    in.hasDualJob = hasDualJob;
    in.isAdvanced = IsSecondTierJob(jobId) || IsThirdTierJob(jobId);
    in.isThirdTier = IsThirdTierJob(jobId);
    in.isJoker = jobId == kJokerJob;
    // Book pages count only for a third tier job or isDem; for others the flag is dropped here.
    in.hasBookPages = (in.isThirdTier || isDem) && hasBookPages;
    return in;
}

SkillTabs BuildSkillTabs(const SkillTabInput& in) {
    uint32_t bits = 0;
    if (in.isDem) {
        bits = 0x1 | (in.hasBookPages ? 0x40 : 0);
    } else {
        // 0x101 gives every other job tables 0 and 5. A third tier job adds tables 1 and 2, while
        // a second tier job adds table 3 and just one of those two.
        bits = 0x101;
        if (in.isAdvanced && !in.isJoker) {
            if (in.isThirdTier) {
                bits |= 0x6;
            } else {
                bits |= 0x10 | (IsTechnicalJob(in.jobId) ? 0x4 : 0x2);
            }
        }
        if (in.hasJointJob) bits |= 0x80;
        if (in.isThirdTier) {
            bits |= 0x8;
            if (in.hasDualJob) bits |= 0x20;
            if (in.hasBookPages) bits |= 0x40;
        }
    }
    SkillTabs tabs;
    tabs.tables.fill(-1);
    tabs.images.fill(-1);
    for (int32_t i = 0; i < kSkillTableCount; ++i) {
        if ((bits & kSkillTabBits[i].bit) == 0) continue;
        tabs.tables[static_cast<size_t>(tabs.count)] = kSkillTabBits[i].table;
        tabs.images[static_cast<size_t>(tabs.count)] = i;
        ++tabs.count;
    }
    // Rounds up to full pages: a third tier job with joint job, dual job and book pages has 8
    // tabs, so (8 + 6) / 7 gives 2 pages.
    tabs.pageCount = tabs.count <= kSkillTabsPerPage ? 1 : (tabs.count + kSkillTabsPerPage - 1) / kSkillTabsPerPage;
    return tabs;
}

int32_t SkillTabsOnPage(const SkillTabs& tabs, int32_t page) {
    if (tabs.pageCount <= 1) return tabs.count;
    if (page < tabs.pageCount - 1) return kSkillTabsPerPage;
    // A remainder of 0 means the last page is full, not empty. With 8 tabs the last page holds 1.
    return tabs.count % kSkillTabsPerPage == 0 ? kSkillTabsPerPage : tabs.count % kSkillTabsPerPage;
}

int32_t SkillListLayoutWidth(int32_t tabsOnPage, int32_t pageButtons) {
    // Seven tabs and one page button give 7 * 66 + 17 = 479, then 499.
    const int32_t width = tabsOnPage < 6 ? 340 : tabsOnPage * 66 + 17;
    return width + 20 * pageButtons;
}

int32_t SkillJobMode(int32_t jobId, bool hasJointJob, bool hasDualJob) {
    const int32_t joint = hasJointJob ? 1 : 0;
    if (IsSecondTierJob(jobId)) return 2 + joint;
    // The dual job matters only in the third tier; with both extra jobs the mode is 7.
    if (IsThirdTierJob(jobId)) return (hasDualJob ? 6 : 4) + joint;
    return joint;
}

bool SkillLevelSelectable(const SkillEffectRecord& record) {
    return record.active == 1 && (record.flags & kLevelFixedFlag) == 0;
}

void AddSkillListEntry(std::vector<SkillListEntry>& out, SkillLevelMap& selected, bool listLayout, int32_t skillId,
                       int32_t learned, bool canRaise, bool showRaise, bool selectable) {
    SkillListEntry e;
    e.skillId = skillId;
    e.learnedLevel = static_cast<int8_t>(learned);
    e.canRaise = canRaise ? 1 : 0;
    e.showRaise = showRaise ? 1 : 0;
    if (learned <= 0) {
        // The grid layout drops unlearned skills here, so its entries are learned skills only.
        if (!listLayout) return;
        e.selectedLevel = static_cast<int8_t>(learned);
        out.push_back(e);
        return;
    }
    const auto it = selected.find(skillId);
    if (it != selected.end() && selectable) {
        // The stored choice is capped only in the entry, not in the map. A choice of 5 with 3
        // learned shows 3, and shows 5 again once 5 is learned.
        e.selectedLevel = static_cast<int8_t>(std::min<int32_t>(it->second, learned));
    } else {
        // A first sighting or a skill without a selectable level starts at the learned level,
        // replacing any older choice.
        selected[skillId] = static_cast<int8_t>(learned);
        e.selectedLevel = static_cast<int8_t>(learned);
    }
    out.push_back(e);
}

std::vector<SkillListEntry> BuildSkillEntries(const SkillListInput& in, SkillLevelMap& selected) {
    std::vector<SkillListEntry> out;
    if (in.skills == nullptr) return out;
    for (int32_t t = 0; t < kSkillTableCount; ++t) {
        // The list layout builds one table; the grid runs through them by table number, which
        // differs from tab order.
        if (in.listLayout && t != in.currentTable) continue;
        if (SkillTableSkipped(t, in)) continue;
        AddSkillTableEntries(t, in, selected, out);
    }
    return out;
}

SkillPointGauge SkillPointsGauge(int32_t thirds) {
    SkillPointGauge g;
    g.whole = thirds / 3;
    g.wholeLit = g.whole >= 1;
    // Pips light from the first: 7 thirds give 2 whole points and one pip, 5 give 1 whole and
    // both.
    for (int32_t i = 0; i < 2; ++i) g.pips[static_cast<size_t>(i)] = i < thirds % 3;
    return g;
}

void TrackLearnedSkillLevels(const LearnedSkillTable& skills, int32_t table, SkillLevelMap& known,
                             SkillLevelMap& selected) {
    if (table < 0 || table >= kSkillTableCount) return;
    const size_t k = static_cast<size_t>(table);
    for (size_t i = 0; i < static_cast<size_t>(LearnedSkillTable::kPerKind); ++i) {
        const int32_t id = skills.ids[k][i];
        const int32_t learned = static_cast<int8_t>(skills.levels[k][i]);
        if (id == 0 || learned <= 0 || SkillListRecord(id, learned) == nullptr) continue;
        const auto was = known.find(id);
        const auto chosen = selected.find(id);
        // Only a rise over a level already in known moves the choice: known 5, chosen 3, now
        // learned 7 gives 3 + 2 = 5. A skill seen for the first time is just recorded.
        if (was != known.end() && was->second < learned && chosen != selected.end()) {
            chosen->second = static_cast<int8_t>(chosen->second + (learned - was->second));
        }
        known[id] = static_cast<int8_t>(learned);
    }
}

std::vector<const char*> SkillWeaponKeys(uint32_t mask) {
    struct WeaponKey {
        uint32_t bits;
        const char* key;
        bool shortWeapon;
    };
    static constexpr WeaponKey kKeys[] = {
        {0x2, "GAME_SKILL_INFO_W_SWORD", true},          {0x4, "GAME_SKILL_INFO_W_SSWORD", true},
        {0x8, "GAME_SKILL_INFO_W_MACE", true},           {0x10, "GAME_SKILL_INFO_W_AXE", true},
        {0x20, "GAME_SKILL_INFO_W_SPEAR", true},         {0x40, "GAME_SKILL_INFO_W_THROW", false},
        {0x80, "GAME_SKILL_INFO_W_BOW", false},          {0x100, "GAME_SKILL_INFO_W_SHIELD", false},
        {0xC200, "GAME_SKILL_INFO_W_GUN", false},        {0x400, "GAME_SKILL_INFO_W_BAG", false},
        {0x800, "GAME_SKILL_INFO_W_CLAW", true},         {0x1000, "GAME_SKILL_INFO_W_RAPIER", true},
        {0x2000, "GAME_SKILL_INFO_W_KNUCKLE", true},     {0x30000, "GAME_SKILL_INFO_W_INSTRUMENT", false},
        {0x40000, "GAME_SKILL_INFO_W_ROPE", false},      {0x80000, "GAME_SKILL_INFO_W_CARD", false},
        {0x100000, "GAME_SKILL_INFO_W_EMPTY", false},    {0x200000, "GAME_SKILL_INFO_W_BOOK", false},
        {0x400000, "GAME_SKILL_INFO_W_STAFF", false},    {0x800000, "GAME_SKILL_INFO_W_BLOW", false},
        {0x1000000, "GAME_SKILL_INFO_W_SLASH", false},   {0x2000000, "GAME_SKILL_INFO_W_STAB", false},
        {0x4000000, "GAME_SKILL_INFO_W_LONGRANGE", false}, {0x8000000, "GAME_SKILL_INFO_W_TWOHANDSWORD", false},
        {0x10000000, "GAME_SKILL_INFO_W_TWOHANDMACE", false}, {0x20000000, "GAME_SKILL_INFO_W_TWOHANDAXE", false},
        {0x40000000, "GAME_SKILL_INFO_W_TWOHANDSPEAR", false},
    };
    // Must equal the combined bits of the rows marked shortWeapon, since those rows are skipped
    // when the joint entry is used.
    constexpr uint32_t kShortWeapons = 0x383E;
    std::vector<const char*> keys;
    if (mask == 0) return {"GAME_SKILL_INFO_W_NONE"};
    const bool allShort = (mask & kShortWeapons) == kShortWeapons;
    if (allShort) keys.push_back("GAME_SKILL_INFO_W_SHORTWEAPON");
    for (const WeaponKey& w : kKeys) {
        if (allShort && w.shortWeapon) continue;
        // One shared bit is enough, so a row with several bits still gives one key. Mask 0x38BE
        // yields the short weapon entry and then the bow; a mask with only bits outside the table
        // yields an empty list.
        if ((mask & w.bits) != 0) keys.push_back(w.key);
    }
    return keys;
}

std::vector<std::u16string> WrapSkillDescription(const std::u16string& text,
                                                 const std::function<int32_t(const std::u16string&)>& fits) {
    std::u16string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'$' && i + 1 < text.size() && text[i + 1] == u'R') {
            plain.push_back(u'\n');
            ++i;
        } else {
            plain.push_back(text[i]);
        }
    }
    std::vector<std::u16string> lines;
    size_t start = 0;
    // The test includes the end position so that a trailing break still gives an empty last line:
    // "a$R" becomes "a" and "". Empty text gives one empty line.
    while (start <= plain.size()) {
        const size_t end = std::min(plain.find(u'\n', start), plain.size());
        std::u16string piece = plain.substr(start, end - start);
        // A piece wider than the box: one character less than what fits
        // becomes a line, never less than one character.
        bool cut = false;
        while (!piece.empty() && fits(piece) < static_cast<int32_t>(piece.size())) {
            // Taking at least one character guarantees the loop ends even if fits answers 0. Ten
            // characters where four fit become lines of 3, 3 and 4.
            const size_t take = static_cast<size_t>(std::max(1, fits(piece) - 1));
            lines.push_back(piece.substr(0, take));
            piece.erase(0, take);
            cut = true;
        }
        // An empty piece is kept as a blank line unless cutting used it up, which would otherwise
        // add a stray line.
        if (!cut || !piece.empty()) lines.push_back(piece);
        if (end >= plain.size()) break;
        start = end + 1;
    }
    return lines;
}
