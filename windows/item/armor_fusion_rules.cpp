/*
 * Decides which bag items may lend their look or their abilities to each other, what the fused
 * item then demands of its wearer, and which items the two fusion lists hold. The pair rules read
 * records and change nothing; the two state objects keep the lists. Build must run first: it
 * copies the matching bag items, and BuildAbilityList then searches those copies for the chosen
 * serial and collects its partners. Because the lists are copies, a later change in the bag shows
 * up after the next Build.
 */
#include "windows/item/armor_fusion_rules.h"

#include <algorithm>
#include <initializer_list>

#include "data/item_container.h"
#include "game/item_manager.h"

namespace armor_fusion {

const ItemMasterRecord* LookMasterOf(const ItemRecord& r) {
    const int32_t id = LookItemIdOf(r);
    if (id < 1) return nullptr;
    const ItemMasterRecord* look = CItemContainer::Instance().Find(id);
    // The table's default record stands for an unknown id, so it is turned into null and the item
    // counts as having no given look.
    return look == &CItemContainer::DefaultRecord() ? nullptr : look;
}

// The look in force: the given one, else the item's own record. The result is null when there is
// no given look and Master is null.
const ItemMasterRecord* GivenLookOf(const ItemRecord& r) {
    const ItemMasterRecord* look = LookMasterOf(r);
    return look != nullptr ? look : r.Master;
}

int32_t GivenLookIdOf(const ItemRecord& r) {
    // Tests the record and not just the id, so a look id without a record falls back to the item's
    // own id, in step with GivenLookOf.
    return LookMasterOf(r) != nullptr ? LookItemIdOf(r) : static_cast<int32_t>(r.ItemId);
}

}  // namespace armor_fusion

namespace {

using namespace armor_fusion;

bool FusionKindIn(int32_t kind, std::initializer_list<int32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool FusionFlagsFree(const ItemRecord& r) { return (r.ItemFlags & (kInstanceBit6 | kInstanceBit7)) == 0; }

// Bit 9 lifts the restriction of bit 6 here, while in FusionLookRestricted the same bit on a given
// look is what restricts.
bool FusionMasterRestricted(const ItemMasterRecord& m) {
    return (m.itemFlags & kMasterRestrict6) != 0 && (m.itemFlags & kMasterRestrict9) == 0;
}

bool FusionLookRestricted(const ItemRecord& r) {
    const ItemMasterRecord* look = LookMasterOf(r);
    return look != nullptr && (look->itemFlags & kMasterRestrict9) != 0;
}

// The common part of both candidate rules, besides the kind.
bool FusionUsable(const ItemRecord& r) {
    // The null test must stay first, since the later terms read through Master. The callers also
    // rely on it when they read the kind after this returned true.
    return r.Master != nullptr && (r.ItemFlags & kJudged) != 0 && (r.ItemFlags & (kTroubled | kInstanceBit9)) == 0 &&
           (r.Master->itemFlags & kMasterNoFusion) == 0 && r.TimerFlag != 1 && r.RemainSeconds < 1 &&
           FusionFlagsFree(r);
}

// The first kind is the ability item's, the second the look's, and the table is not symmetric:
// ability 72 goes with look 56, but ability 56 does not go with look 72. Equal kinds pair, except
// two joint symbols.
bool FusionKindPairs(int32_t a, int32_t m) {
    if (a == m) return a != kJointSymbolKind;
    switch (m) {
        case 54: return a == 55 || a == 72;
        case 55: return a == 54 || a == 72;
        case 56: return a == 72;
        case 57: return a == 81;
        case 63: return a == 70 || a == 77;
        case 70: return a == 77;
        default: return false;
    }
}

bool FusionPartners(const ItemMasterRecord* m) { return m != nullptr && m->kind >= 84 && m->kind <= 88; }

// Visits the bag stores (2..5) in order.
template <typename Visit>
void ForEachFusionBagItem(Visit&& visit) {
    for (int32_t code = 2; code <= 5; ++code) {
        const ItemStore* store = CItemManager::Instance().GetStoreByKind(code);
        if (store == nullptr) continue;
        for (const ItemRecord& r : *store) visit(r);
    }
}

bool DemPartAccepts(int32_t partKind, int32_t abilityKind) {
    switch (partKind) {
        case 118: return FusionKindIn(abilityKind, {98, 99, 101, 108, 109});
        case 119: return FusionKindIn(abilityKind, {93, 94});
        case 120: return FusionKindIn(abilityKind, {95, 96, 100});
        case 121: return FusionKindIn(abilityKind, {102, 103, 104, 105});
        case 122: case 123: case 124: case 125:
            // Kinds 122 to 125 take what the part four below takes, plus what 127 takes. Part 123
            // accepts 94 through 119 and 68 through 127, but not 95.
            return DemPartAccepts(partKind - 4, abilityKind) || DemPartAccepts(127, abilityKind);
        case 127: return FusionKindIn(abilityKind, {59, 68, 75, 76, 78, 79});
        default: return false;
    }
}

}  // namespace

bool IsArmorFusionKind(int32_t k) {
    return (k >= 54 && k <= 61) || k == 63 || k == 64 || (k >= 67 && k <= 82) || (k >= 93 && k <= 109) ||
           (k >= 112 && k <= 117) || k == 130;
}

bool IsArmorFusionCandidate(const ItemRecord& r) { return FusionUsable(r) && IsArmorFusionKind(r.Master->kind); }

bool CanArmorFuse(const ItemRecord& ability, const ItemRecord& look) {
    const ItemMasterRecord* a = ability.Master;
    if (a == nullptr || look.Master == nullptr) return false;
    // An item that already wears another look is judged by that look, not by its own record.
    const ItemMasterRecord* m = GivenLookOf(look);
    if (!FusionKindPairs(a->kind, m->kind)) return false;
    if ((a->itemFlags & kMasterBothHands) != (m->itemFlags & kMasterBothHands)) return false;
    if (FusionMasterRestricted(*m)) return false;
    if (FusionLookRestricted(ability)) return false;
    // All of the ability item's low four bits must be present in the look: 0x3 against 0x7 passes,
    // 0x3 against 0x1 fails. The sex and race masks below need just one common bit.
    const uint32_t condition = a->assignMask & 0xF;
    if ((condition & (m->assignMask & 0xF)) != condition) return false;
    if ((a->sexMask & m->sexMask) == 0 || (a->raceMask & m->raceMask) == 0) return false;
    // One common bit in any of the four job masks is enough; the pair is refused when all four
    // have none.
    if ((a->jobMask0 & m->jobMask0) == 0 && (a->jobMask1 & m->jobMask1) == 0 && (a->jobMask2 & m->jobMask2) == 0 &&
        (a->jobMask3 & m->jobMask3) == 0) {
        return false;
    }
    // The range matters when the ability item has one: it must then equal the look's, unless the
    // kind is one of those listed.
    return a->range <= 0 || a->range == m->range || FusionKindIn(a->kind, {102, 103, 104, 105, 117});
}

// The mask getters from here on share one rule: the base keeps its own mask for kinds 84 to 88,
// otherwise the bits common to both remain, so 0x3 with 0x6 leaves 0x2. A null record gives 0.
uint32_t GetFusedRaceMask(const ItemMasterRecord* b, const ItemMasterRecord* l) {
    if (b == nullptr || l == nullptr) return 0;
    return FusionPartners(b) ? b->raceMask : (b->raceMask & l->raceMask);
}

uint32_t GetFusedSexMask(const ItemMasterRecord* b, const ItemMasterRecord* l) {
    if (b == nullptr || l == nullptr) return 0;
    return FusionPartners(b) ? b->sexMask : (b->sexMask & l->sexMask);
}

uint32_t GetFusedNoviceJokerMask(const ItemMasterRecord* b, const ItemMasterRecord* l) {
    if (b == nullptr || l == nullptr) return 0;
    return FusionPartners(b) ? b->jobMask0 : (b->jobMask0 & l->jobMask0);
}

uint32_t GetFusedFighterMask(const ItemMasterRecord* b, const ItemMasterRecord* l) {
    if (b == nullptr || l == nullptr) return 0;
    return FusionPartners(b) ? b->jobMask1 : (b->jobMask1 & l->jobMask1);
}

uint32_t GetFusedSpellUserMask(const ItemMasterRecord* b, const ItemMasterRecord* l) {
    if (b == nullptr || l == nullptr) return 0;
    return FusionPartners(b) ? b->jobMask2 : (b->jobMask2 & l->jobMask2);
}

uint32_t GetFusedBackpackerMask(const ItemMasterRecord* b, const ItemMasterRecord* l) {
    if (b == nullptr || l == nullptr) return 0;
    return FusionPartners(b) ? b->jobMask3 : (b->jobMask3 & l->jobMask3);
}

// Works on the low seven bits of flags2. A null record still writes 0, so the caller's variable is
// set whenever out is given.
void GetFusedJointJobSet(const ItemMasterRecord* b, const ItemMasterRecord* l, uint32_t* out) {
    if (out == nullptr) return;
    if (b == nullptr || l == nullptr) {
        *out = 0;
        return;
    }
    *out = FusionPartners(b) ? (b->flags2 & 0x7F) : (b->flags2 & l->flags2 & 0x7F);
}

int32_t GetFusedEquipLevel(const ItemMasterRecord* b, const ItemMasterRecord* l) {
    if (b == nullptr || l == nullptr) return 0;
    // The stricter level wins: base 30 with look 45 gives 45.
    return FusionPartners(b) ? b->equipLevel : std::max<int32_t>(b->equipLevel, l->equipLevel);
}

int32_t GetFusedTalewindValue(const ItemMasterRecord* b, const ItemMasterRecord* l) {
    if (b == nullptr || l == nullptr) return 0;
    if (FusionPartners(b)) return b->talewindKind;
    // Zero means the record sets no value, so the other one's counts: 0 with 4 gives 4. Two set
    // values keep their common bits: 6 with 3 gives 2.
    if (b->talewindKind != 0 && l->talewindKind != 0) return b->talewindKind & l->talewindKind;
    return b->talewindKind != 0 ? b->talewindKind : l->talewindKind;
}

// Compares each fused value with the base's own. The joint set is compared with the masked flags2,
// because the getter drops the higher bits and they would otherwise read as a change.
bool FusionChangesRequirements(const ItemMasterRecord& b, const ItemMasterRecord& l) {
    uint32_t joint = 0;
    GetFusedJointJobSet(&b, &l, &joint);
    return GetFusedEquipLevel(&b, &l) != b.equipLevel || GetFusedRaceMask(&b, &l) != b.raceMask ||
           GetFusedSexMask(&b, &l) != b.sexMask || GetFusedNoviceJokerMask(&b, &l) != b.jobMask0 ||
           GetFusedFighterMask(&b, &l) != b.jobMask1 || GetFusedSpellUserMask(&b, &l) != b.jobMask2 ||
           GetFusedBackpackerMask(&b, &l) != b.jobMask3 || joint != (b.flags2 & 0x7F) ||
           GetFusedTalewindValue(&b, &l) != b.talewindKind;
}

bool IsDemFusionPartKind(int32_t k) { return (k >= 118 && k <= 125) || k == 127; }

// With anyKind the kind test falls away and the common usability rules remain.
bool IsDemFusionCandidate(const ItemRecord& r, bool anyKind) {
    return FusionUsable(r) && (anyKind || IsDemFusionPartKind(r.Master->kind));
}

bool CanDemFuse(const ItemRecord& ability, const ItemRecord& part) {
    if (ability.Master == nullptr || part.Master == nullptr) return false;
    return DemPartAccepts(part.Master->kind, ability.Master->kind);
}

// ---- the lists ----

ArmorFusionState& ArmorFusionState::Instance() {
    static ArmorFusionState state;
    return state;
}

void ArmorFusionState::Build() {
    candidates.clear();
    lookList.clear();
    abilityList.clear();
    // The list of candidates must be complete before the looks are chosen, as a look's partner may
    // come later in the bag.
    ForEachFusionBagItem([this](const ItemRecord& r) {
        if ((r.ItemFlags & kJudged) != 0 && FusionFlagsFree(r) && IsArmorFusionCandidate(r)) candidates.push_back(r);
    });
    for (const ItemRecord& m : candidates) {
        if (m.Master == nullptr || m.Master->kind == kJointSymbolKind || FusionLookRestricted(m) ||
            FusionMasterRestricted(*m.Master)) {
            continue;
        }
        // A look is offered if at least one other candidate can take it. The serial test keeps an
        // item from being its own partner.
        const bool taken = std::any_of(candidates.begin(), candidates.end(), [&m](const ItemRecord& b) {
            return b.Serial != m.Serial && b.Master != nullptr && FusionFlagsFree(b) && CanArmorFuse(b, m);
        });
        if (taken) lookList.push_back(m);
    }
}

void ArmorFusionState::BuildAbilityList(int32_t lookSerial) {
    abilityList.clear();
    auto look = std::find_if(candidates.begin(), candidates.end(),
                             [lookSerial](const ItemRecord& r) { return static_cast<int32_t>(r.Serial) == lookSerial; });
    // Serials are compared as signed numbers; one below 1 or not among the candidates leaves the
    // list empty.
    if (lookSerial < 1 || look == candidates.end() || look->Master == nullptr) return;
    for (const ItemRecord& r : candidates) {
        if (r.Serial != look->Serial && r.Master != nullptr && FusionFlagsFree(r) && CanArmorFuse(r, *look)) {
            abilityList.push_back(r);
        }
    }
}

DemArmorFusionState& DemArmorFusionState::Instance() {
    static DemArmorFusionState state;
    return state;
}

void DemArmorFusionState::Build() {
    partList.clear();
    allList.clear();
    abilityList.clear();
    ForEachFusionBagItem([this](const ItemRecord& r) {
        // Unlike the armor lists, these take no item with a given look and need all four low
        // assignMask bits set.
        if (r.Master == nullptr || (r.ItemFlags & kJudged) == 0 || LookItemIdOf(r) >= 1 ||
            (r.Master->assignMask & 0xF) != 0xF || r.RemainSeconds >= 1 || !FusionFlagsFree(r)) {
            return;
        }
        if (IsDemFusionCandidate(r, false)) partList.push_back(r);
        // A part that passed the line above lands here as well, since this list has no kind test.
        if (IsDemFusionCandidate(r, true)) allList.push_back(r);
    });
}

void DemArmorFusionState::BuildAbilityList(int32_t partSerial) {
    abilityList.clear();
    auto part = std::find_if(partList.begin(), partList.end(),
                             [partSerial](const ItemRecord& r) { return static_cast<int32_t>(r.Serial) == partSerial; });
    if (partSerial < 1 || part == partList.end() || part->Master == nullptr) return;
    // Abilities come from the list of all kinds, because the kinds a part accepts are not part
    // kinds themselves.
    for (const ItemRecord& r : allList) {
        if (r.Master != nullptr && r.Serial != part->Serial && FusionFlagsFree(r) && CanDemFuse(r, *part)) {
            abilityList.push_back(r);
        }
    }
}

// A record without Master skips the first test and is judged by its given look alone.
bool ArmorFusionLookShown(const ItemRecord& r) {
    if (r.Master != nullptr && (r.Master->kind == kJointSymbolKind || FusionMasterRestricted(*r.Master))) return false;
    return !FusionLookRestricted(r);
}

bool ArmorFusionAbilityShown(const ItemRecord& r) { return !FusionLookRestricted(r); }

// The master restriction is not tested for the part; in this fusion it is tested on the ability
// side, in armor fusion on the look side.
bool DemFusionPartShown(const ItemRecord& r) {
    if (r.Master != nullptr && r.Master->kind == kJointSymbolKind) return false;
    return !FusionLookRestricted(r);
}

bool DemFusionAbilityShown(const ItemRecord& r) {
    if (r.Master != nullptr && FusionMasterRestricted(*r.Master)) return false;
    return !FusionLookRestricted(r);
}
