/*
 * Works out which recipes a crafting skill can offer and how many of each can be asked for.
 * BuildEntries filters the recipe table against the bags, using the skill, level and paid mode set
 * beforehand, and leaves the maxima at 0, so RecalcMaxCounts has to follow it. ChangeCount edits
 * one count and then recalculates all entries, because they compete for the same materials and
 * gold. Request turns the chosen entries into parallel arrays.
 */
#include "windows/item/synthesis_state.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "data/crafting_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"

namespace {

constexpr int32_t kJudgedOnly = 1;
// Bounds how many entries a single recipe can expand into.
constexpr size_t kMostVariants = 1024;

// Recipe columns under the names this window gives them.
int32_t SkillOf(const RecipeRow& r) { return r.category; }
int32_t SkillLevelOf(const RecipeRow& r) { return r.subCategory; }
int32_t FeeOf(const RecipeRow& r) { return r.value8; }
int32_t ToolOf(const RecipeRow& r) { return r.value9; }

// Stackable items never count as variant material, nor does an item without a master record.
bool IsVariantMaterial(int32_t skillId, const ItemMasterRecord* m) {
    return skillId == kSyntheVariantSkill && m != nullptr && (m->itemFlags & kItemFlagStackable) == 0;
}

// One pool of material: what the bags hold against what the chosen counts of all entries take from
// it.
struct SyntheUsage {
    int64_t held = 0;
    int64_t used = 0;
};

}  // namespace

int32_t SyntheLevelState(int32_t level, int32_t min, int32_t max) {
    if (level < min) return 1;
    if (level > max) return 2;
    return 0;
}

void SyntheState::Clear() { *this = SyntheState(); }

void SyntheState::BuildEntries(const SynthePlayer& player) {
    entries.clear();
    const CItemManager& items = CItemManager::Instance();
    const CItemContainer& masters = CItemContainer::Instance();
    const std::map<int32_t, RecipeRow>& rows = CItemRecipeContainer::Instance().Rows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const RecipeRow& row = it->second;
        if (SkillOf(row) != skillId || SkillLevelOf(row) > skillLevel) continue;
        int32_t lacking = 0;
        bool oneHeld = false;
        for (size_t m = 0; m < 4; ++m) {
            if (row.materialId[m] <= 0) continue;
            if (items.CountItem(row.materialId[m], kJudgedOnly, 0) < row.materialCount[m]) {
                ++lacking;
            } else {
                oneHeld = true;
            }
        }
        const int32_t tool = ToolOf(row);
        int32_t unmet = lacking;
        // With the tool in the bags a recipe may pass with no material covered; otherwise at least
        // one must be. Two materials, one of them lacking, and no tool required give 1 unmet need
        // and the recipe is listed; a missing tool makes it 2 and the recipe is dropped.
        if (!(tool > 0 && items.CountItem(tool, kJudgedOnly, 0) >= 1)) {
            if (tool > 0) ++unmet;
            if (!oneHeld) continue;
        }
        if (unmet >= 2) continue;
        std::vector<int32_t> variants;
        if (skillId == kSyntheVariantSkill) {
            for (size_t m = 0; m < 4; ++m) {
                const ItemMasterRecord* master = row.materialId[m] > 0 ? masters.Find(row.materialId[m]) : nullptr;
                if (!IsVariantMaterial(skillId, master)) continue;
                for (uint32_t look : items.CollectItemLooks(row.materialId[m], kJudgedOnly)) {
                    if (variants.size() >= kMostVariants) break;
                    variants.push_back(static_cast<int32_t>(look));
                }
                // The first variant material alone decides how the recipe splits into entries.
                break;
            }
        }
        SyntheEntry entry;
        entry.recipeId = row.id;
        for (size_t m = 0; m < 4; ++m) {
            if (row.materialId[m] <= 0) continue;
            entry.materials[m] = masters.Find(row.materialId[m]);
            entry.needed[m] = row.materialCount[m];
        }
        entry.tool = tool > 0 ? masters.Find(tool) : nullptr;
        // Outside the paid mode the fee is 0, which also switches off the gold test in
        // RecalcMaxCounts.
        entry.fee = paidMode != 0 ? FeeOf(row) : 0;
        if (player.present) {
            entry.baseLevelState = SyntheLevelState(player.baseLevel, row.levelMin, row.levelMax);
            entry.jobLevelState = SyntheLevelState(player.jobLevel, row.jobLevelMin, row.jobLevelMax);
        }
        // A recipe without variants still gets one entry, under variant 0.
        if (variants.empty()) variants.push_back(0);
        for (int32_t v : variants) {
            entry.variant = v;
            entries.push_back(entry);
        }
    }
}

void SyntheState::RecalcMaxCounts(const SynthePlayer& player) {
    const CItemManager& items = CItemManager::Instance();
    bool reset = true;
    // Each pass may only lower counts, so the passes end.
    while (reset) {
        reset = false;
        const int64_t money = player.present ? player.gold : 0;
        const int64_t totalFee = TotalFee();
        std::map<std::pair<int32_t, int32_t>, SyntheUsage> usage;  // (item id, variant or 0)
        // Variant materials are pooled per variant, others per item id alone, so entries of
        // different variants still compete for a common stackable material. The material must not
        // be null; both loops check that first.
        auto keyOf = [this](const SyntheEntry& e, size_t m) {
            const ItemMasterRecord* master = e.materials[m];
            const int32_t variant = IsVariantMaterial(skillId, master) ? e.variant : 0;
            return std::make_pair(master->id, variant);
        };
        for (const SyntheEntry& e : entries) {
            for (size_t m = 0; m < 4; ++m) {
                if (e.materials[m] == nullptr) continue;
                const auto key = keyOf(e, m);
                auto [at, fresh] = usage.try_emplace(key);
                if (fresh) at->second.held = items.CountItem(key.first, kJudgedOnly, key.second);
                at->second.used += static_cast<int64_t>(e.needed[m]) * e.chosen;
            }
        }
        for (SyntheEntry& e : entries) {
            int64_t limit = std::numeric_limits<int64_t>::max();
            bool limited = false;
            for (size_t m = 0; m < 4; ++m) {
                if (e.materials[m] == nullptr) continue;
                const SyntheUsage& u = usage[keyOf(e, m)];
                // The pool is overdrawn, so the entries drawing on it fall to 0. Another pass then
                // rebuilds the sums, since this pass's still include the dropped counts.
                if (u.held < u.used) {
                    if (e.chosen != 0) reset = true;
                    e.chosen = 0;
                    continue;
                }
                int64_t need = 0;
                // A recipe may list one item in several places, so its needs are added up before
                // dividing.
                for (size_t k = 0; k < 4; ++k) {
                    if (e.materials[k] != nullptr && e.materials[k]->id == e.materials[m]->id) need += e.needed[k];
                }
                if (need <= 0) continue;
                // The entry's own share is given back before dividing. With 10 held, this entry
                // needing 2 with 3 chosen, and another taking 1, used is 7 and the limit is (10 -
                // (7 - 6)) / 2 = 4.
                const int64_t q = (u.held - (u.used - static_cast<int64_t>(e.chosen) * need)) / need;
                limit = std::min(limit, q);
                limited = true;
            }
            // Only an unchosen entry is tested, as a chosen one's fee is already in the total.
            // With 1000 gold and 600 committed, a fee of 500 exceeds the remaining 400 and the
            // maximum becomes 0.
            if (e.fee >= 1 && e.chosen == 0 && money - totalFee < e.fee) {
                e.maximum = 0;
            } else if (limited) {
                e.maximum = static_cast<int32_t>(std::clamp<int64_t>(limit, 0, kSyntheMaxCount));
            }
        }
    }
}

void SyntheState::ChangeCount(int32_t index, int32_t delta, const SynthePlayer& player) {
    if (index < 0 || index >= static_cast<int32_t>(entries.size())) return;
    SyntheEntry& e = entries[static_cast<size_t>(index)];
    e.chosen += delta;
    // With a maximum of 5, one step up from 5 gives 0 and one step down from 0 gives 5. A maximum
    // of 0 keeps the count at 0.
    if (e.chosen < 0) {
        e.chosen = e.maximum;
    } else if (e.chosen > e.maximum) {
        e.chosen = 0;
    }
    RecalcMaxCounts(player);
}

void SyntheState::UpdateLevelStates(const SynthePlayer& player) {
    // Without a player the earlier states stay, rather than being judged against level 0.
    if (!player.present) return;
    for (SyntheEntry& e : entries) {
        const RecipeRow* row = CItemRecipeContainer::Instance().Find(e.recipeId);
        if (row == nullptr) continue;
        e.baseLevelState = SyntheLevelState(player.baseLevel, row->levelMin, row->levelMax);
        e.jobLevelState = SyntheLevelState(player.jobLevel, row->jobLevelMin, row->jobLevelMax);
    }
}

int32_t SyntheState::ChosenTotal() const {
    int32_t total = 0;
    for (const SyntheEntry& e : entries) total += e.chosen;
    return total;
}

int64_t SyntheState::TotalFee() const {
    int64_t total = 0;
    for (const SyntheEntry& e : entries) {
        // The fee is charged once per chosen entry, whatever its count.
        if (e.chosen >= 1) total += e.fee;
    }
    return total;
}

SyntheRequest SyntheState::Request() const {
    SyntheRequest r;
    for (const SyntheEntry& e : entries) {
        if (e.chosen < 1) continue;
        r.recipeIds.push_back(static_cast<uint32_t>(e.recipeId));
        r.variants.push_back(static_cast<uint32_t>(e.variant));
        // The three arrays share their index. Counts are capped at 999, so they fit 16 bits.
        r.counts.push_back(static_cast<uint16_t>(e.chosen));
    }
    return r;
}

SyntheState& GetSyntheState() {
    static SyntheState state;
    return state;
}

SynthePlayer CurrentSynthePlayer() {
    SynthePlayer p;
    const CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) return p;
    p.present = true;
    p.gold = GetOwnPlayerInfo().holdings.gold;
    p.baseLevel = own->GetBaseInfo().level;
    p.jobLevel = own->GetCurrentJobLevel();
    return p;
}
