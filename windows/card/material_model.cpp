/*
 * Works out what a player may combine in three material families and what the choice would give.
 * MaterialRequest::Open sorts the offered items into bases and materials, and Rebuild turns the
 * bases into rows. Choosing a base then fills the materials, choosing a material fills the
 * supports, and choosing a support marks the rows that clash with it. slots_ holds row numbers
 * into lists_, so refilling a list goes with emptying the slots that point into it. The fill steps
 * read the family's shared request again, so it must still hold what Rebuild was given.
 */
#include "windows/card/material_model.h"

#include <algorithm>
#include <set>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/crafting_tables.h"
#include "data/enhance_tables.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"

namespace {

namespace mm {

// Slot enchantment kinds, card assembly kinds and boost kinds.
constexpr int32_t kSlotMaterial = 1, kSlotRateUp = 2, kSlotPrevent = 3;
constexpr int32_t kCardRateUp = 1, kCardPrevent = 2;
constexpr int32_t kBoostElementFirst = 5, kBoostElementLast = 10, kBoostRateUp = 11, kBoostNotReset = 12;
constexpr int32_t kBoostElementNotKeep = 13, kBoostElementRateUp = 14;
// A support rate equal to this counts as certain; IsCertainRateUp and FailLevel test for equality,
// not for "at least".
constexpr int32_t kCertain = 10000;
constexpr int32_t kMaxReinforceLevel = 30;
constexpr int32_t kMaxSlotCount = 10, kCardItemType = 57, kMaxCardItemSlots = 5;
constexpr uint32_t kFlagBit6 = 1u << 6, kFlagBit7 = 1u << 7;

int32_t SlotCountOf(const ItemRecord& r) { return r.Pair0[2]; }
// The level is read as a signed 16-bit number, so a stored 0xFFFF comes out as -1, which Base()
// then raises to 0.
int32_t LevelOf(const ItemRecord& r) { return static_cast<int16_t>(r.Pair0[1]); }
// The item's grade: the signed 8-bit level column of its table row.
int32_t GradeOf(const ItemMasterRecord* m) { return m != nullptr ? m->equipLevel : 0; }

bool IsElementKind(int32_t kind) { return kind >= kBoostElementFirst && kind <= kBoostElementLast; }

std::u16string Text(const char* key) { return LookupTextF("%s", key); }

std::u16string Filled(const char* key, std::initializer_list<TextArgument> args) {
    return FillTextArguments(Text(key), args);
}

// A reinforcement status line: the label, and "+ n" or "- n" for a non-zero gain.
MaterialStatusLine GainLine(const char* label, int32_t gain) {
    MaterialStatusLine line;
    line.label = Text(label);
    if (gain >= 1) {
        line.value = FillTextArguments(u"+ %d", {TextArgument::Number(gain)});
        line.valueColour = material_colour::kPositive;
    } else if (gain < 0) {
        // The minus sign is in the format, so the number is negated: a gain of -3 shows as "- 3".
        // Widening to 64 bits first keeps the negation from overflowing at the lowest int32_t.
        line.value = FillTextArguments(u"- %d", {TextArgument::Number(-static_cast<int64_t>(gain))});
        line.valueColour = material_colour::kNegative;
    }
    return line;
}

// row[level] is the gain of the step from that level to the next, so going from 3 to 5 adds row[3]
// and row[4]. A null row gives 0, and the sum stops at level 30 whatever the target.
int32_t SumIncrements(const int32_t* row, int32_t from, int32_t to) {
    int32_t sum = 0;
    if (row == nullptr) return 0;
    for (int32_t level = std::max(from, 0); level < to && level < mm::kMaxReinforceLevel; ++level) sum += row[level];
    return sum;
}

// The set hands over its ids in ascending order and without duplicates, so a stack offered twice
// makes one row. These rows carry serial 0 because they stand for an item id, not for one
// particular item.
void AddIds(std::vector<MaterialRow>& list, const std::set<int32_t>& ids) {
    for (int32_t id : ids) list.push_back(MaterialRow{id, 0, 0});
}

}  // namespace mm

}  // namespace

// ---- request records ----

bool MaterialRequest::Open(MaterialFamily family, const uint32_t* serials, int32_t count, uint32_t newFee,
                           uint8_t newBpFlag, int16_t newBonusRate) {
    // The old contents go first, so a call that returns false has still replaced the previous
    // request.
    bases.clear();
    materials.clear();
    fee = newFee;
    bpFlag = newBpFlag;
    bonusRate = newBonusRate;
    for (int32_t i = 0; i < count; ++i) {
        const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(serials[i]));
        // A serial that no longer resolves to an item is dropped, and the rest of the request goes
        // on without it.
        if (item == nullptr) continue;
        const auto id = static_cast<int32_t>(item->ItemId);
        // An item found in the family's own table is a material or support; whatever is not found
        // there becomes a base.
        bool isMaterial = false;
        switch (family) {
            case MaterialFamily::kExtension: isMaterial = CSlotEnchantContainer::Instance().Find(id) != nullptr; break;
            case MaterialFamily::kReinforce: isMaterial = CItemBoostContainer::Instance().Find(id) != nullptr; break;
            case MaterialFamily::kAssemble: isMaterial = CCardAssemblyContainer::Instance().Find(id) != nullptr; break;
        }
        if (isMaterial) {
            materials.push_back(item->ItemId);
        } else if (family != MaterialFamily::kAssemble) {
            // Extension and reinforcement change one particular item, so the base is kept by
            // serial. Assembly works on a kind of card, so its bases are item ids and a second
            // copy of the same card is not added again.
            bases.push_back(serials[i]);
        } else if (std::find(bases.begin(), bases.end(), item->ItemId) == bases.end()) {
            bases.push_back(item->ItemId);
        }
    }
    return !bases.empty();
}

IrisCardExtensionRequest& IrisCardExtensionRequest::Get() {
    static IrisCardExtensionRequest request;
    return request;
}

DemReinforceRequest& DemReinforceRequest::Get() {
    static DemReinforceRequest request;
    return request;
}

IrisCardAssembleRequest& IrisCardAssembleRequest::Get() {
    static IrisCardAssembleRequest request;
    return request;
}

// Returns the one request the family shares across the client, by reference: a later Open changes
// what the model's fill steps see.
MaterialRequest& GetMaterialRequest(MaterialFamily family) {
    switch (family) {
        case MaterialFamily::kExtension: return IrisCardExtensionRequest::Get();
        case MaterialFamily::kReinforce: return DemReinforceRequest::Get();
        case MaterialFamily::kAssemble: break;
    }
    return IrisCardAssembleRequest::Get();
}

// ---- the model ----

void MaterialModel::Rebuild(const MaterialRequest& request) {
    for (auto& list : lists_) list.clear();
    // -1 means an empty slot; 0 is a real row, the first of its list.
    slots_.fill(-1);
    marks_.clear();
    bpFlag_ = request.bpFlag;
    bonusRate_ = request.bonusRate;
    fee_ = request.fee;
    std::vector<MaterialRow>& bases = lists_[kBaseList];
    for (uint32_t value : request.bases) {
        // The meaning of a base value depends on the family: a card id for assembly, an item
        // serial for the other two. A card without an assembly result cannot be a base.
        if (family_ == MaterialFamily::kAssemble) {
            const IrisCardRecord* card = CIrisCardContainer::Instance().Find(static_cast<int32_t>(value));
            if (card != nullptr && card->assembleResultId > 0) bases.push_back(MaterialRow{card->id, 0, 0});
            continue;
        }
        const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(value));
        if (item == nullptr || (item->ItemFlags & mm::kFlagBit7) != 0) continue;
        if (family_ == MaterialFamily::kExtension) {
            const int32_t type = item->Master != nullptr ? item->Master->kind : 0;
            if (mm::SlotCountOf(*item) >= mm::kMaxSlotCount) continue;
            // Items of type 57 stop at 5 slots, other types at 10: with 5 slots already, a type 57
            // item is left out while another type is still listed.
            if (type == mm::kCardItemType && mm::SlotCountOf(*item) >= mm::kMaxCardItemSlots) continue;
        } else {
            // Reinforcement also refuses items with flag bit 6 and those already at level 30, on
            // top of the bit 7 test that extension shares.
            if ((item->ItemFlags & mm::kFlagBit6) != 0 || mm::LevelOf(*item) >= mm::kMaxReinforceLevel) continue;
        }
        bases.push_back(MaterialRow{static_cast<int32_t>(item->ItemId), static_cast<int32_t>(item->Serial),
                                    static_cast<int32_t>(item->Value1)});
    }
}

// Base and material slots use the list of the same number, while the support slots share the one
// support list. Null covers a bad slot, an empty slot and a row past the end. The pointer goes
// stale as soon as that list is refilled.
const MaterialRow* MaterialModel::SlotRow(int32_t slot) const {
    if (slot < 0 || slot >= static_cast<int32_t>(slots_.size())) return nullptr;
    const int32_t list = slot >= kSupport1 ? kSupportList : slot;
    const int32_t row = slots_[static_cast<size_t>(slot)];
    const std::vector<MaterialRow>& rows = lists_[static_cast<size_t>(list)];
    if (row < 0 || row >= static_cast<int32_t>(rows.size())) return nullptr;
    return &rows[static_cast<size_t>(row)];
}

bool MaterialModel::Marked(int32_t row) const {
    return row >= 0 && row < static_cast<int32_t>(marks_.size()) && marks_[static_cast<size_t>(row)] != 0;
}

// Looks at the supports after the first, so the row standing in support 1 is not reported here.
bool MaterialModel::Highlighted(int32_t row) const {
    if (row < 0) return false;
    for (int32_t s = kSupport1 + 1; s < kSupport1 + SupportSlots(); ++s) {
        if (slots_[static_cast<size_t>(s)] == row) return true;
    }
    return false;
}

// Reads the chosen base afresh on each call, so a changed or vanished item shows at once. Callers
// must test valid before using the numbers, since a missing base leaves the defaults.
MaterialModel::BaseInfo MaterialModel::Base() const {
    BaseInfo info;
    const MaterialRow* row = SlotRow(kBaseSlot);
    if (row == nullptr) return info;
    if (family_ == MaterialFamily::kAssemble) {
        const IrisCardRecord* card = CIrisCardContainer::Instance().Find(row->id);
        if (card == nullptr) return info;
        info.rank = std::clamp(card->cardLevel, 0, 3);
        info.klass = card->rarity;
        info.nextCard = card->assembleResultId;
        info.valid = true;
        return info;
    }
    const ItemRecord* item = CItemManager::Instance().FindItem(row->serial);
    if (item == nullptr) return info;
    // Rank, slot count and level are clamped because they index table columns later: the slot
    // count ends at 9, the last value from which a slot can still be added.
    info.slotCount = std::clamp(mm::SlotCountOf(*item), 0, mm::kMaxSlotCount - 1);
    info.level = std::clamp(mm::LevelOf(*item), 0, mm::kMaxReinforceLevel);
    info.type = item->Master != nullptr ? item->Master->kind : 0;
    info.grade = mm::GradeOf(item->Master);
    info.valid = true;
    return info;
}

// Returns -1 for an id outside the family's table. Kind numbers overlap between families (1 is the
// material for extension but the rate-up for assembly), so a kind means something only together
// with family_.
int32_t MaterialModel::SupportKind(int32_t id) const {
    switch (family_) {
        case MaterialFamily::kExtension: {
            const SlotEnchantRecord* r = CSlotEnchantContainer::Instance().Find(id);
            return r != nullptr ? r->kind : -1;
        }
        case MaterialFamily::kReinforce: {
            const ItemBoostRecord* r = CItemBoostContainer::Instance().Find(id);
            return r != nullptr ? r->kind : -1;
        }
        case MaterialFamily::kAssemble: break;
    }
    const CardAssemblyRecord* r = CCardAssemblyContainer::Instance().Find(id);
    return r != nullptr ? r->kind : -1;
}

// Gives the current and the target level of a reinforcement, capped at 30: level 28 with a step of
// 3 gives {28, 30}. Without a valid base and a known material both are 0.
std::pair<int32_t, int32_t> MaterialModel::Levels() const {
    const BaseInfo base = Base();
    const MaterialRow* material = SlotRow(kMaterialSlot);
    if (family_ != MaterialFamily::kReinforce || !base.valid || material == nullptr) return {0, 0};
    const ItemBoostRecord* r = CItemBoostContainer::Instance().Find(material->id);
    if (r == nullptr) return {0, 0};
    return {base.level, std::min(base.level + r->levelStep, mm::kMaxReinforceLevel)};
}

// The column read depends on the family: slot count for extension, target level for reinforcement,
// rank for assembly. At level 4 with a step of 1, a reinforcement support is rated by rates[5]. -1
// means there is no base or the id is unknown.
int32_t MaterialModel::SupportRate(int32_t id) const {
    const BaseInfo base = Base();
    if (!base.valid) return -1;
    switch (family_) {
        case MaterialFamily::kExtension: {
            const SlotEnchantRecord* r = CSlotEnchantContainer::Instance().Find(id);
            return r != nullptr ? r->values[base.slotCount] : -1;
        }
        case MaterialFamily::kReinforce: {
            const ItemBoostRecord* r = CItemBoostContainer::Instance().Find(id);
            if (r == nullptr) return -1;
            // The rates cover levels 0 to 29: at the target 30 none is certain.
            const int32_t target = Levels().second;
            return target < mm::kMaxReinforceLevel ? r->rates[target] : 0;
        }
        case MaterialFamily::kAssemble: break;
    }
    const CardAssemblyRecord* r = CCardAssemblyContainer::Instance().Find(id);
    return r != nullptr ? r->values[base.rank] : -1;
}

// For reinforcement just the plain rate-up kind qualifies; the element rate-up is a different kind
// and does not match.
bool MaterialModel::IsCertainRateUp(int32_t id) const {
    const int32_t kind = SupportKind(id);
    const int32_t rateUp = family_ == MaterialFamily::kExtension   ? mm::kSlotRateUp
                           : family_ == MaterialFamily::kReinforce ? mm::kBoostRateUp
                                                                   : mm::kCardRateUp;
    return kind == rateUp && SupportRate(id) == mm::kCertain;
}

// Two supports clash when they are of the same kind, or when one makes success certain and the
// other guards against failure, which would then have nothing to guard. The answer depends on the
// chosen base and material through SupportRate, so it must be asked again after either changes.
// Unknown ids clash with nothing.
bool MaterialModel::Conflicts(int32_t a, int32_t b) const {
    const int32_t kindA = SupportKind(a), kindB = SupportKind(b);
    if (kindA < 0 || kindB < 0) return false;
    if (kindA == kindB) return true;
    const int32_t guard = family_ == MaterialFamily::kExtension   ? mm::kSlotPrevent
                          : family_ == MaterialFamily::kReinforce ? mm::kBoostNotReset
                                                                  : mm::kCardPrevent;
    return (IsCertainRateUp(a) && kindB == guard) || (IsCertainRateUp(b) && kindA == guard);
}

// An empty slot gives 0, which the callers treat as no support by testing for ids above 0.
int32_t MaterialModel::SupportId(int32_t slot) const {
    const MaterialRow* row = SlotRow(slot);
    return row != nullptr ? row->id : 0;
}

// Needs the base slot set first, since the filter goes by the base's grade or type. Assembly has
// no material step, so its list stays empty.
void MaterialModel::FillMaterials() {
    lists_[kMaterialList].clear();
    const BaseInfo base = Base();
    if (!base.valid || family_ == MaterialFamily::kAssemble) return;
    std::set<int32_t> ids;
    for (uint32_t value : GetMaterialRequest(family_).materials) {
        const auto id = static_cast<int32_t>(value);
        if (family_ == MaterialFamily::kExtension) {
            const SlotEnchantRecord* r = CSlotEnchantContainer::Instance().Find(id);
            // The base's grade must lie within value3 to value4, both ends included.
            if (r != nullptr && r->kind == mm::kSlotMaterial && r->value3 <= base.grade && base.grade <= r->value4) {
                ids.insert(id);
            }
        } else {
            const ItemBoostRecord* r = CItemBoostContainer::Instance().Find(id);
            // Kinds 1 to 10 are the reinforcement materials; the higher ones are supports and come
            // in through FillSupports. A negative status index rules out a material for this item
            // type.
            if (r != nullptr && r->kind >= 1 && r->kind <= mm::kBoostElementLast &&
                GetReinforceStatusIndex(r->kind, base.type) >= 0) {
                ids.insert(id);
            }
        }
    }
    mm::AddIds(lists_[kMaterialList], ids);
}

void MaterialModel::FillSupports() {
    lists_[kSupportList].clear();
    // marks_ runs parallel to the support list, one entry a row, so the two are emptied and
    // resized together.
    marks_.clear();
    const BaseInfo base = Base();
    if (!base.valid) return;
    std::set<int32_t> ids;
    const MaterialRow* material = SlotRow(kMaterialSlot);
    const ItemBoostRecord* boost =
        material != nullptr ? CItemBoostContainer::Instance().Find(material->id) : nullptr;
    // With no material chosen, as in assembly, this is false and the plain supports apply.
    const bool element = boost != nullptr && mm::IsElementKind(boost->kind);
    for (uint32_t value : GetMaterialRequest(family_).materials) {
        const auto id = static_cast<int32_t>(value);
        switch (family_) {
            case MaterialFamily::kExtension: {
                const SlotEnchantRecord* r = CSlotEnchantContainer::Instance().Find(id);
                if (r == nullptr) break;
                // A rate-up with no rate at the base's slot count would do nothing and is left
                // out; the prevent kind is offered without looking at its rate.
                if ((r->kind == mm::kSlotRateUp && r->values[base.slotCount] > 0) || r->kind == mm::kSlotPrevent) {
                    ids.insert(id);
                }
                break;
            }
            case MaterialFamily::kReinforce: {
                const ItemBoostRecord* r = CItemBoostContainer::Instance().Find(id);
                // Level 30 takes no further reinforcement, and leaving here also keeps
                // rates[base.level] within levels 0 to 29.
                if (r == nullptr || base.level >= mm::kMaxReinforceLevel) break;
                const bool rated = r->rates[base.level] > 0;
                // An element material brings the element rate-up and not-keep supports, another
                // material the plain rate-up, both subject to a rate above 0. The not-reset
                // support goes with either.
                if (r->kind == mm::kBoostNotReset ||
                    (element && rated && (r->kind == mm::kBoostElementRateUp || r->kind == mm::kBoostElementNotKeep)) ||
                    (!element && rated && r->kind == mm::kBoostRateUp)) {
                    ids.insert(id);
                }
                break;
            }
            case MaterialFamily::kAssemble: {
                const CardAssemblyRecord* r = CCardAssemblyContainer::Instance().Find(id);
                if (r == nullptr) break;
                if ((r->kind == mm::kCardRateUp && r->values[base.rank] > 0) || r->kind == mm::kCardPrevent) {
                    ids.insert(id);
                }
                break;
            }
        }
    }
    mm::AddIds(lists_[kSupportList], ids);
    marks_.assign(lists_[kSupportList].size(), 0);
}

void MaterialModel::ChooseBase(int32_t row) {
    const int32_t rows = static_cast<int32_t>(lists_[kBaseList].size());
    // Rows in the old material and support lists mean nothing for a new base, so the slots are
    // emptied before the lists are refilled. A row out of range leaves the model with no base.
    for (int32_t& s : slots_) s = -1;
    slots_[kBaseSlot] = row >= 0 && row < rows ? row : -1;
    lists_[kMaterialList].clear();
    lists_[kSupportList].clear();
    marks_.clear();
    if (slots_[kBaseSlot] < 0) return;
    if (family_ == MaterialFamily::kAssemble) {
        FillSupports();
        return;
    }
    FillMaterials();
    // The first material is chosen at once, which also fills the supports. When no material fits,
    // the support list stays empty too.
    if (!lists_[kMaterialList].empty()) ChooseMaterial(0);
}

void MaterialModel::ChooseMaterial(int32_t row) {
    if (family_ == MaterialFamily::kAssemble || !HasBase()) return;
    const int32_t rows = static_cast<int32_t>(lists_[kMaterialList].size());
    // A row out of range empties the material slot, but the supports are still refilled below.
    slots_[kMaterialSlot] = row >= 0 && row < rows ? row : -1;
    // The support list is about to be rebuilt, so old row numbers could point at a different
    // support.
    for (int32_t s = kSupport1; s < static_cast<int32_t>(slots_.size()); ++s) slots_[static_cast<size_t>(s)] = -1;
    FillSupports();
}

void MaterialModel::ChooseSupport(int32_t row) {
    if (!HasBase() || row < 0 || row >= static_cast<int32_t>(lists_[kSupportList].size())) return;
    // Reinforcement rates depend on the target level, which is unknown until a material is chosen.
    if (family_ == MaterialFamily::kReinforce && SlotRow(kMaterialSlot) == nullptr) return;
    PlaceSupport(row);
    RedoMarks();
}

// Puts the new support in support 1 and moves or drops the older ones so that no clashing pair is
// left. ChooseSupport has checked the row already, and it redoes the marks afterwards.
void MaterialModel::PlaceSupport(int32_t row) {
    const int32_t newId = lists_[kSupportList][static_cast<size_t>(row)].id;
    auto& s = slots_;
    const size_t s1 = kSupport1, s2 = kSupport1 + 1, s3 = kSupport1 + 2;
    if (family_ == MaterialFamily::kReinforce) {
        if (s[s1] < 0) {
            s[s3] = s[s2];
            s[s2] = -1;
            s[s1] = row;
        } else {
            const int32_t newKind = SupportKind(newId);
            // Looks for the first slot that can be given up: an empty one, the same row or the
            // same kind. Just the supports before it move down, so from A, B, empty a new C gives
            // C, A, B. If B is of C's kind, the result is C, A, empty. When nothing can be given
            // up, support 1 alone is overwritten.
            size_t dropped = s.size();
            for (size_t k = s1; k <= s3; ++k) {
                const int32_t id = SupportId(static_cast<int32_t>(k));
                if (s[k] < 0 || s[k] == row || SupportKind(id) == newKind) {
                    dropped = k;
                    break;
                }
            }
            if (dropped != s.size()) {
                for (size_t k = dropped; k > s1; --k) s[k] = s[k - 1];
            }
            s[s1] = row;
        }
        // Supports the new one cannot stand beside leave.
        for (size_t k = s3; k > s1; --k) {
            // Support 1 is not tested, as it holds the new row; a second copy of that row further
            // down is emptied too.
            if (s[k] >= 0 && (s[k] == row || Conflicts(SupportId(static_cast<int32_t>(k)), newId))) s[k] = -1;
        }
        // Close the gaps so that supports 2 and 3 follow support 1.
        std::vector<int32_t> kept;
        for (size_t k = s1; k <= s3; ++k) {
            if (s[k] >= 0) kept.push_back(s[k]);
        }
        // For example C, empty, B becomes C, B, empty.
        for (size_t k = s1; k <= s3; ++k) s[k] = k - s1 < kept.size() ? kept[k - s1] : -1;
        return;
    }
    const int32_t old1 = s[s1];
    // Choosing the row already in support 1 changes nothing, and support 2 keeps its place.
    if (old1 < 0 || old1 == row) {
        s[s1] = row;
        if (old1 < 0) s[s2] = -1;
        return;
    }
    const int32_t oldId = SupportId(kSupport1);
    // When the two can stand together the older one moves to support 2, and whatever was there
    // drops out.
    if (!Conflicts(newId, oldId)) {
        s[s2] = old1;
    } else if (family_ == MaterialFamily::kAssemble && SupportKind(newId) != SupportKind(oldId)) {
        s[s2] = -1;  // the certain rate-up and the prevent never stand together
    } else if (s[s2] >= 0 && Conflicts(newId, SupportId(kSupport1 + 1))) {
        // A clash with the old support 1 means it is replaced, and support 2 stays unless it
        // clashes as well. In extension, with a rate-up and a prevent placed, a new rate-up below
        // 10000 keeps the prevent, while one at exactly 10000 removes it.
        s[s2] = -1;
    }
    s[s1] = row;
    if (s[s2] == row) s[s2] = -1;
}

// Marks the rows that clash with a placed support without being placed themselves. Two rate-ups
// share a kind, so placing one marks the others; a certain one marks the prevent rows too. It must
// run after each change to the support slots.
void MaterialModel::RedoMarks() {
    marks_.assign(lists_[kSupportList].size(), 0);
    if (!HasBase()) return;
    for (size_t r = 0; r < marks_.size(); ++r) {
        bool isSupport = false;
        bool conflict = false;
        for (int32_t k = kSupport1; k < kSupport1 + SupportSlots(); ++k) {
            if (slots_[static_cast<size_t>(k)] < 0) continue;
            if (slots_[static_cast<size_t>(k)] == static_cast<int32_t>(r)) isSupport = true;
            if (Conflicts(lists_[kSupportList][r].id, SupportId(k))) conflict = true;
        }
        marks_[r] = (!isSupport && conflict) ? 1 : 0;
    }
}

void MaterialModel::ClearSupportsFrom(int32_t slot) {
    auto& s = slots_;
    const int32_t last = kSupport1 + SupportSlots() - 1;
    // Reinforcement keeps its supports packed from support 1, so clearing the middle of A, B, C
    // gives A, C, empty. The other families move support 2 up when support 1 is cleared, and
    // otherwise just empty the slot.
    if (family_ == MaterialFamily::kReinforce || slot == kSupport1) {
        // The later supports move up one slot.
        for (int32_t k = slot; k < last; ++k) s[static_cast<size_t>(k)] = s[static_cast<size_t>(k + 1)];
        s[static_cast<size_t>(last)] = -1;
    } else {
        s[static_cast<size_t>(slot)] = -1;
    }
    RedoMarks();
}

// Clearing a slot takes along what was chosen on the strength of it: the base takes everything but
// the base list, the material takes the supports. The material list survives the latter, so
// another material can be picked. Slots past the family's supports are ignored.
void MaterialModel::ClearFrom(int32_t slot) {
    if (slot <= kBaseSlot) {
        slots_.fill(-1);
        lists_[kMaterialList].clear();
        lists_[kSupportList].clear();
        marks_.clear();
        return;
    }
    if (slot == kMaterialSlot) {
        for (int32_t k = kMaterialSlot; k < static_cast<int32_t>(slots_.size()); ++k) {
            slots_[static_cast<size_t>(k)] = -1;
        }
        lists_[kSupportList].clear();
        marks_.clear();
        return;
    }
    if (slot < kSupport1 + SupportSlots()) ClearSupportsFrom(slot);
}

// Assembly needs just its card, the other families a material as well; supports are optional.
bool MaterialModel::OkEnabled() const {
    if (family_ == MaterialFamily::kAssemble) return HasBase();
    return HasBase() && SlotRow(kMaterialSlot) != nullptr;
}

// Rates from 0 to 3 how well the chosen supports guard against failure, taking the best one rather
// than a sum: a rate-up below 10000 counts 1 and a prevent 2, so both together give 2.
int32_t MaterialModel::FailLevel() const {
    if (!HasBase()) return 0;
    const MaterialRow* material = SlotRow(kMaterialSlot);
    bool element = false;
    if (family_ == MaterialFamily::kReinforce) {
        const ItemBoostRecord* boost = material != nullptr ? CItemBoostContainer::Instance().Find(material->id) : nullptr;
        // Reinforcement supports are packed from support 1, so an empty support 1 means there are
        // none.
        if (boost == nullptr || SlotRow(kSupport1) == nullptr) return 0;
        element = mm::IsElementKind(boost->kind);
    }
    int32_t level = 0;
    for (int32_t k = kSupport1; k < kSupport1 + SupportSlots(); ++k) {
        const int32_t id = SupportId(k);
        const int32_t kind = id > 0 ? SupportKind(id) : -1;
        if (kind < 0) continue;
        int32_t here = 0;
        // Tested before the kind, so a rate of exactly 10000 gives the top level whichever kind
        // carries it.
        if (SupportRate(id) == mm::kCertain) {
            here = 3;
        } else if (family_ == MaterialFamily::kExtension) {
            here = kind == mm::kSlotPrevent ? 2 : kind == mm::kSlotRateUp ? 1 : 0;
        } else if (family_ == MaterialFamily::kAssemble) {
            here = kind == mm::kCardPrevent ? 2 : kind == mm::kCardRateUp ? 1 : 0;
        } else if (kind == mm::kBoostNotReset) {
            here = 2;
        } else if ((!element && kind == mm::kBoostRateUp) || (element && kind == mm::kBoostElementRateUp)) {
            here = 1;
        }
        level = std::max(level, here);
    }
    return level;
}

std::vector<MaterialStatusLine> MaterialModel::StatusLines() const {
    std::vector<MaterialStatusLine> lines;
    const BaseInfo base = Base();
    if (!base.valid) return lines;
    if (family_ == MaterialFamily::kAssemble) {
        // The use and get lines: the cards given up and the card gained.
        static constexpr int32_t kCardsUsed[4] = {10, 2, 2, 2};
        const MaterialRow* row = SlotRow(kBaseSlot);
        const ItemMasterRecord* card = CItemContainer::Instance().Find(row->id);
        const ItemMasterRecord* next = CItemContainer::Instance().Find(base.nextCard);
        // Both names are needed, so an unknown card on either side leaves the list empty rather
        // than half filled.
        if (card == nullptr || next == nullptr || base.nextCard <= 0) return lines;
        MaterialStatusLine use;
        use.label = mm::Filled("GAME_IRIS_CARD_ASSEMBLE_USE_NUM", {TextArgument::Text(card->name.c_str())});
        use.value = FillTextArguments(u"%d", {TextArgument::Number(kCardsUsed[base.rank])});
        use.valueColour = material_colour::kNegative;
        MaterialStatusLine get;
        get.label = mm::Filled("GAME_IRIS_CARD_ASSEMBLE_GET_NUM", {TextArgument::Text(next->name.c_str())});
        get.value = u"1";
        get.valueColour = material_colour::kPositive;
        lines.push_back(use);
        lines.push_back(get);
        return lines;
    }
    const MaterialRow* material = SlotRow(kMaterialSlot);
    if (material == nullptr) return lines;
    if (family_ == MaterialFamily::kExtension) {
        if (CSlotEnchantContainer::Instance().Find(material->id) == nullptr) return lines;
        MaterialStatusLine slot;
        slot.label = mm::Text("GAME_ITEM_STATUS_21");
        slot.value = u"+ 1";
        slot.valueColour = material_colour::kPositive;
        lines.push_back(slot);
        MaterialStatusLine count;
        // Shows the slot count before and after, so a base with 3 slots is filled in with 3 and 4.
        // This line has no label.
        count.value = mm::Filled("GAME_REINFORCE_COUNT_NUM", {TextArgument::Number(base.slotCount),
                                                              TextArgument::Number(base.slotCount + 1)});
        lines.push_back(count);
        return lines;
    }
    const ItemBoostRecord* boost = CItemBoostContainer::Instance().Find(material->id);
    if (boost == nullptr) return lines;
    // The column decides which labels appear below, while the selector decides which row of
    // amounts is summed.
    int32_t column = GetReinforceStatusIndex(boost->kind, base.type);
    const int32_t selector = GetReinforceEquipClass(boost->kind, base.type);
    const int32_t* main = selector >= 0 ? FindReinforceAmounts(boost->kind, selector) : nullptr;
    const int32_t* second = nullptr;
    // Item types 122 to 125 gain two amounts from boost kinds 2 to 4: the first from class 0, the
    // second from the item's own class. Columns 26 to 28 stand for these pairs, so kind 3 gives
    // 27.
    if (base.type >= 122 && base.type <= 125 && boost->kind >= 2 && boost->kind <= 4) {
        column = 24 + boost->kind;
        second = main;
        main = FindReinforceAmounts(boost->kind, 0);
    }
    if (column < 0 || main == nullptr) return lines;
    // The cap matters near the top: level 29 with a step of 2 ends at 30 and adds row[29] alone.
    const int32_t end = std::min(base.level + boost->levelStep, mm::kMaxReinforceLevel);
    const int32_t gain = mm::SumIncrements(main, base.level, end);
    const int32_t secondGain = mm::SumIncrements(second, base.level, end);
    struct Single {
        int32_t column;
        const char* label;
    };
    static constexpr Single kSingle[] = {
        {0, "GAME_ITEM_RISE_0"},    {1, "GAME_ITEM_RISE_1"},    {2, "GAME_ITEM_RISE_2"},
        {4, "GAME_ITEM_STATUS_3"},  {5, "GAME_ITEM_STATUS_4"},  {6, "GAME_ITEM_STATUS_6"},
        {13, "GAME_ITEM_STATUS_14"}, {14, "GAME_ITEM_STATUS_15"}, {19, "GAME_ITEM_ATTR_1"},
        {20, "GAME_ITEM_ATTR_2"},   {21, "GAME_ITEM_ATTR_3"},   {22, "GAME_ITEM_ATTR_4"},
        {23, "GAME_ITEM_ATTR_5"},   {24, "GAME_ITEM_ATTR_6"},   {25, "GAME_DEM_REINFORCE_EFFECT_UP"}};
    for (const Single& s : kSingle) {
        if (s.column == column) lines.push_back(mm::GainLine(s.label, gain));
    }
    // These columns raise three values by the same gain, one line each; column 26 adds a fourth
    // line with the second amount.
    if (column == 3 || column == 26) {
        for (const char* label : {"GAME_ITEM_STATUS_0", "GAME_ITEM_STATUS_1", "GAME_ITEM_STATUS_2"}) {
            lines.push_back(mm::GainLine(label, gain));
        }
        if (column == 26) lines.push_back(mm::GainLine("GAME_ITEM_STATUS_4", secondGain));
    } else if (column == 27) {
        lines.push_back(mm::GainLine("GAME_ITEM_STATUS_3", gain));
        lines.push_back(mm::GainLine("GAME_ITEM_STATUS_6", secondGain));
    } else if (column == 28) {
        lines.push_back(mm::GainLine("GAME_ITEM_STATUS_14", gain));
        lines.push_back(mm::GainLine("GAME_ITEM_STATUS_15", secondGain));
    }
    return lines;
}

std::pair<int32_t, int32_t> MaterialModel::Experience(int32_t baseLevel, int32_t jobLevel, int32_t activeRate,
                                                      bool* outsideBand) const {
    // Set before the early returns, so the caller gets a defined answer even when there is no
    // experience to give.
    if (outsideBand != nullptr) *outsideBand = false;
    const BaseInfo base = Base();
    if (bpFlag_ == 0 || !base.valid || family_ == MaterialFamily::kReinforce) return {0, 0};
    // Both rates are percentages with 100 as the neutral value, so only one 100 may stay in the
    // sum: 150 and 120 give 170. The 64-bit type also keeps the multiplication below from
    // overflowing.
    const int64_t rate = static_cast<int64_t>(activeRate) + bonusRate_ - 100;
    int64_t baseExp = 0, jobExp = 0;
    if (family_ == MaterialFamily::kAssemble) {
        // Classes 1 to 4 become indexes 0 to 3, and values outside are drawn to the nearest end.
        const size_t klass = static_cast<size_t>(std::clamp(base.klass - 1, 0, 3));
        const size_t rank = static_cast<size_t>(base.rank);
        const CardAssemblyExpRow* a = CCardAssemblyExpContainer::Instance().Find(baseLevel);
        const CardAssemblyExpRow* b = CCardAssemblyExpContainer::Instance().Find(jobLevel);
        baseExp = a != nullptr ? a->base[klass][rank] : 0;
        jobExp = b != nullptr ? b->job[klass][rank] : 0;
    } else {
        const SlotEnchantExpRow* a = CSlotEnchantExpContainer::Instance().Find(baseLevel);
        const SlotEnchantExpRow* b = CSlotEnchantExpContainer::Instance().Find(jobLevel);
        // The grade band comes from the base level's row, so without it neither amount can be
        // worked out. A missing job row costs just the job experience.
        if (a == nullptr) return {0, 0};
        const size_t c = static_cast<size_t>(base.slotCount);
        const bool below = base.grade < a->low, above = base.grade > a->high;
        if (outsideBand != nullptr) *outsideBand = below || above;
        // The base level's band also picks the job column, so both amounts come from the same side
        // of the band.
        baseExp = below ? a->baseBelow[c] : above ? a->baseAbove[c] : a->baseWithin[c];
        if (b != nullptr) jobExp = below ? b->jobBelow[c] : above ? b->jobAbove[c] : b->jobWithin[c];
    }
    // The division drops the fraction: a rate of 170 on 33 gives 5610 / 100, which is 56.
    return {static_cast<int32_t>(rate * baseExp / 100), static_cast<int32_t>(rate * jobExp / 100)};
}

// Supports are stored by kind at fixed places, not in the order of their slots, so a prevent
// standing in support 1 still goes to supports[1]. Places without a support keep their default, as
// does the whole record when there is no base.
MaterialLastRequest MaterialModel::BuildRequest() const {
    MaterialLastRequest request;
    const MaterialRow* base = SlotRow(kBaseSlot);
    if (base == nullptr) return request;
    request.baseItemId = base->id;
    request.baseSerial = base->serial;
    request.baseValue = base->value;
    if (const MaterialRow* material = SlotRow(kMaterialSlot)) request.materialId = material->id;
    if (family_ == MaterialFamily::kAssemble) request.nextCardId = std::max(Base().nextCard, 0);
    for (int32_t k = kSupport1; k < kSupport1 + SupportSlots(); ++k) {
        const int32_t id = SupportId(k);
        const int32_t kind = id > 0 ? SupportKind(id) : -1;
        switch (family_) {
            case MaterialFamily::kExtension:
                if (kind == mm::kSlotRateUp) request.supports[0] = id;
                if (kind == mm::kSlotPrevent) request.supports[1] = id;
                break;
            case MaterialFamily::kAssemble:
                if (kind == mm::kCardRateUp) request.supports[0] = id;
                if (kind == mm::kCardPrevent) request.supports[1] = id;
                break;
            case MaterialFamily::kReinforce:
                if (kind == mm::kBoostElementNotKeep) request.supports[0] = id;
                if (kind == mm::kBoostRateUp || kind == mm::kBoostElementRateUp) request.supports[1] = id;
                if (kind == mm::kBoostNotReset) request.supports[2] = id;
                break;
        }
    }
    return request;
}

// Replays an earlier choice through the same Choose calls a player's picks use, so the filters and
// clashes apply again. Rebuild must have filled the base list first. A base that is gone leaves
// the model untouched.
void MaterialModel::Preselect(const MaterialLastRequest& last) {
    auto find = [this](int32_t list, int32_t id, int32_t serial) {
        const std::vector<MaterialRow>& rows = lists_[static_cast<size_t>(list)];
        for (size_t r = 0; r < rows.size(); ++r) {
            // A serial above 0 decides alone and the id is then ignored, which tells apart two
            // bases with the same item id.
            if (serial > 0 ? rows[r].serial == serial : rows[r].id == id) return static_cast<int32_t>(r);
        }
        return -1;
    };
    const bool assemble = family_ == MaterialFamily::kAssemble;
    const int32_t baseRow = assemble ? find(kBaseList, last.baseItemId, 0) : find(kBaseList, 0, last.baseSerial);
    if ((assemble ? last.baseItemId : last.baseSerial) <= 0 || baseRow < 0) return;
    ChooseBase(baseRow);
    if (!assemble) {
        if (last.materialId <= 0) return;
        const int32_t materialRow = find(kMaterialList, last.materialId, 0);
        // Leaving here keeps the first material that ChooseBase picked, with no supports placed.
        if (materialRow < 0) return;
        ChooseMaterial(materialRow);
    }
    for (int32_t id : last.supports) {
        const int32_t row = id > 0 ? find(kSupportList, id, 0) : -1;
        // Each support enters at support 1 and pushes the earlier one down, so the last one stored
        // ends up first. Those no longer offered are passed over.
        if (row >= 0) ChooseSupport(row);
    }
}
