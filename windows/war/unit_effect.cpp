/*
 * Works out which unit effect three members earn together and builds the texts that describe it.
 * Owner id and member serials are resolved to a table key, items and partner keys; the partner
 * keys pick the effect, and the members' summed numbers then pick the value shown on each of its
 * lines. Matching and evaluation take the story tables as a parameter and keep no state, while the
 * entry points that start from items or an owner id read the global containers, which must be
 * loaded first.
 */
#include "windows/war/unit_effect.h"

#include <algorithm>
#include <set>
#include <string>

#include "chara/partner_tables.h"
#include "core/text/text_table.h"
#include "data/area_tables.h"
#include "data/item_container.h"
#include "data/story_tables.h"
#include "game/item_manager.h"
#include "services/util/item_record.h"

namespace {

// StoryUnitEffect::values: three condition set ids, then three line ids.
constexpr int32_t kUnitEffectConditions = 3;
constexpr int32_t kUnitEffectFirstLine = 3;
// Target flags of a line.
constexpr uint32_t kUnitTargetPlayer = 1, kUnitTargetPartner = 2, kUnitTargetUnit = 4;

// The six ways of handing an effect's three conditions to the three members.
constexpr int32_t kUnitConditionOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

// One hit on partner id, race or classification is enough for a set to count, so a single partner
// can satisfy several sets at once.
std::set<int32_t> SatisfiedConditionSets(const CStoryUnitContainer& tables, const UnitPartnerKey& p) {
    std::set<int32_t> ids;
    for (const auto& [id, set] : tables.Combinations()) {
        if (set.bigIds.count(p.partnerId) != 0 || set.races.count(p.race) != 0 ||
            set.smallIds.count(p.classification) != 0) {
            ids.insert(id);
        }
    }
    return ids;
}

// Tries every assignment because a fixed order can miss a fit. With conditions 5, 7, 0, a first
// member satisfying both 5 and 7 and a second satisfying only 5, the order 0, 1, 2 fails but 1, 0,
// 2 succeeds.
bool UnitEffectFits(const StoryUnitEffect& effect, const std::array<std::set<int32_t>, 3>& satisfied) {
    for (const auto& order : kUnitConditionOrders) {
        bool all = true;
        for (size_t l = 0; l < 3 && all; ++l) {
            const int32_t condition = effect.values[order[l]];
            // Condition 0 asks for nothing, so even an empty slot, whose set has no ids, can take
            // it.
            all = condition == 0 || satisfied[l].count(condition) != 0;
        }
        if (all) return true;
    }
    return false;
}

// Both ends of each range are inclusive, and all three sums must lie inside theirs.
bool RangeHolds(const StoryUnitCondition& c, int32_t a, int32_t b, int32_t sum3) {
    return a >= c.values[1] && a <= c.values[2] && b >= c.values[3] && b <= c.values[4] && sum3 >= c.values[5] &&
           sum3 <= c.values[6];
}

// The separator goes in only when text already precedes it, so the first target never starts with
// one.
void AppendTargetText(std::u16string& target, const char* key, bool separated) {
    if (separated && !target.empty()) target += LookupTextF("GAME_UNITSETTING_TARGET_SEPARATE");
    target += LookupTextF("%s", key);
}

// Widening char by char is enough here, since std::to_string yields only ASCII digits and a minus
// sign.
std::u16string UnitDecimal(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::optional<UnitPartnerKey> UnitPartnerOf(const ItemRecord* item) {
    if (item == nullptr || item->Master == nullptr) return std::nullopt;
    const PartnerTableRow* row = CPartnerTables::Instance().FindPartner(item->Master->modelNo);
    if (row == nullptr) return std::nullopt;
    return UnitPartnerKey{row->partnerId, row->race, row->partnerKind};
}

// Picks the fitting effect with the most non-zero conditions, or -1 when none fits. Starting best
// at -1 lets an effect with no conditions match too, even with three empty slots.
int32_t MatchUnitEffect(const CStoryUnitContainer& tables, const UnitPartners& partners) {
    std::array<std::set<int32_t>, 3> satisfied;
    for (size_t i = 0; i < 3; ++i) {
        if (partners[i]) satisfied[i] = SatisfiedConditionSets(tables, *partners[i]);
    }
    int32_t best = -1, result = -1;
    for (const auto& [id, effect] : tables.Effects()) {
        const auto count = static_cast<int32_t>(
            std::count_if(effect.values, effect.values + kUnitEffectConditions, [](int32_t c) { return c != 0; }));
        // The strict comparison keeps the first effect met among those with equal counts, so the
        // iteration order of the table decides ties.
        if (count <= best || !UnitEffectFits(effect, satisfied)) continue;
        result = id;
        best = count;
        // No later effect can have more than three conditions.
        if (best == kUnitEffectConditions) break;
    }
    return result;
}

int32_t MatchUnitEffect(const std::array<const ItemRecord*, 3>& items) {
    UnitPartners partners;
    for (size_t i = 0; i < 3; ++i) partners[i] = UnitPartnerOf(items[i]);
    return MatchUnitEffect(CStoryUnitContainer::Instance(), partners);
}

// Starts from the line's base value and lets each holding range replace it. Ranges are not
// exclusive: if the second and fourth both hold, the fourth one's value is returned. A missing
// line gives 0.
int32_t GetEffectLineValue(const CStoryUnitContainer& tables, int32_t tableKey, int32_t lineId, int32_t sumA,
                           int32_t sumB, int32_t sumC) {
    const StoryUnitEffectOne* line = tables.Find(tableKey, lineId);
    if (line == nullptr) return 0;
    int32_t value = line->value4;
    for (size_t k = 0; k < 5; ++k) {
        const StoryUnitCondition* range = tables.FindCondition(line->first[k]);
        if (range != nullptr && RangeHolds(*range, sumA, sumB, sumC)) value = line->second[k];
    }
    return value;
}

StoryUnitEffectTexts EvaluateUnitEffect(const CStoryUnitContainer& tables, int32_t tableKey,
                                        const UnitEffectMembers& members) {
    StoryUnitEffectTexts texts;
    texts.name = LookupTextF("GAME_UNITSETTING_NO_EFFECT");
    UnitPartners partners;
    // An unowned member loses its partner here and is skipped in the sums below, whereas an owned
    // member without a partner still adds to them.
    for (size_t i = 0; i < 3; ++i) partners[i] = members[i].owned ? members[i].partner : std::nullopt;
    const int32_t effectId = MatchUnitEffect(tables, partners);
    const StoryUnitEffect* effect = effectId >= 0 ? tables.FindEffect(effectId) : nullptr;
    if (effect == nullptr) return texts;
    texts.name = effect->name;
    int32_t sumA = 0, sumB = 0, sumC = 0;
    for (const UnitEffectMember& m : members) {
        if (!m.owned) continue;
        sumA += m.rank;
        sumB += m.value1;
        sumC += m.value2;
    }
    for (size_t l = 0; l < 3; ++l) {
        const int32_t lineId = effect->values[kUnitEffectFirstLine + static_cast<int32_t>(l)];
        const StoryUnitEffectOne* line = tables.Find(tableKey, lineId);
        // The first missing line ends the list, so later lines stay unset even if their ids exist.
        if (line == nullptr) break;
        texts.lines[l] =
            line->text + u" " + UnitDecimal(GetEffectLineValue(tables, tableKey, lineId, sumA, sumB, sumC));
        // Only the first line supplies the target text. Flags of 5 give the unit text, the
        // separator, then the player text.
        if (l != 0) continue;
        if ((line->flags & kUnitTargetUnit) != 0) AppendTargetText(texts.more, "GAME_UNITSETTING_TARGET_UNIT", false);
        if ((line->flags & kUnitTargetPlayer) != 0) AppendTargetText(texts.more, "GAME_UNITSETTING_TARGET_PLAYER", true);
        if ((line->flags & kUnitTargetPartner) != 0) {
            AppendTargetText(texts.more, "GAME_UNITSETTING_TARGET_PARTNER", true);
        }
    }
    return texts;
}

// Story fields are searched first, so an id present in both containers takes its key from the
// story field.
std::optional<int32_t> UnitEffectTableKey(int32_t ownerId) {
    if (const StoryCaptureRecord* field = CStoryFieldContainer::Instance().Find(ownerId)) return field->value24;
    if (const CaptureRecord* capture = CCaptureContainer::Instance().Find(ownerId)) return capture->value22;
    return std::nullopt;
}

StoryUnitEffectTexts ComputeUnitEffect(int32_t ownerId, const UnitTriples* triples) {
    const std::optional<int32_t> key = triples != nullptr ? UnitEffectTableKey(ownerId) : std::nullopt;
    if (!key) {
        StoryUnitEffectTexts texts;
        texts.name = LookupTextF("GAME_UNITSETTING_NO_EFFECT");
        return texts;
    }
    UnitEffectMembers members;
    for (size_t i = 0; i < 3; ++i) {
        const UnitMemberTriple& t = (*triples)[i];
        const ItemRecord* item = t.serial != 0 ? CItemManager::Instance().FindItem(t.serial) : nullptr;
        // A zero serial or an item no longer found leaves the slot default-constructed, and the
        // other members are still evaluated.
        if (item == nullptr) continue;
        // The cast makes the rank signed: a byte of 255 enters the sum as -1.
        members[i] = UnitEffectMember{true, UnitPartnerOf(item), static_cast<int8_t>(item->Byte2), t.value1, t.value2};
    }
    return EvaluateUnitEffect(CStoryUnitContainer::Instance(), *key, members);
}
