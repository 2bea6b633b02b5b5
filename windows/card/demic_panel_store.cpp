/*
 * Keeps the chips laid on the panel's pages, the stock they come from and the sums they give. The
 * cells of a placed chip share a key, and its anchor cell stands for it when it is counted, saved
 * or taken off. PlaceChip and LiftChip change only the page and the effects of neighbours, so
 * their callers must also move stock, counters and the chip's own effect; loading and resetting a
 * page handle these themselves. Init comes first, as it empties the pages.
 */
#include "windows/card/demic_panel_store.h"

#include <algorithm>
#include <cstdio>

#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "data/chip_tables.h"
#include "effect/skill_records.h"
#include "game/item_manager.h"

namespace demic {

// Wire pages 100 and 101 are kept at 6 and 7, so pages_ is indexed without a gap. Anything that is
// no page gives -1, which LoadDemicPage and others refuse.
int32_t PageFromWire(int32_t wirePage) {
    if (wirePage == 100) return 6;
    if (wirePage == 101) return 7;
    return wirePage >= 0 && wirePage < kPages ? wirePage : -1;
}

int32_t PageToWire(int32_t page) {
    if (page == 6) return 100;
    if (page == 7) return 101;
    return page;
}

// Indexes groups_ and picks the effect in ApplyChipEffect: 0 adds to the status sums, 1 to the
// skills, 2 fills the single type 30 slot. Types with -1 are not counted.
int32_t ChipGroupOfType(int32_t type) {
    if (type >= 10 && type <= 15) return 0;
    if (type >= 20 && type <= 23) return 1;
    if (type == 30) return 2;
    return -1;
}

bool IsEngageChip(const ChipRecord& chip) { return chip.chipId == kEngageChipId || chip.kind == kEngageChipType; }

}  // namespace demic

namespace {

using demic::kCells;
using demic::kColumns;

// The order in which cells are released: a square growing from the top-left
// corner (column k down to row k, then row k back to column 0).
const std::array<int32_t, kCells>& DemicReleaseRank() {
    static const std::array<int32_t, kCells> rank = [] {
        std::array<int32_t, kCells> r{};
        int32_t n = 0;
        // Step k adds the border that widens the square to k + 1 cells a side. The corner gets 0,
        // then (column 1, row 0), (1, 1) and (0, 1) get 1, 2 and 3, so four released cells open
        // the top-left 2 by 2 square.
        for (int32_t k = 0; k < kColumns; ++k) {
            for (int32_t row = 0; row <= k; ++row) r[static_cast<size_t>(row * kColumns + k)] = n++;
            for (int32_t column = k - 1; column >= 0; --column) r[static_cast<size_t>(k * kColumns + column)] = n++;
        }
        return r;
    }();
    return rank;
}

bool IsSkillChipType(int32_t type) { return type >= 20 && type <= 23; }

const SkillEffectRecord* DemicSkillRecord(int32_t skillId) {
    return skillId > 0 ? FindSkillEffectRecord(static_cast<int16_t>(skillId), 1) : nullptr;
}

std::array<int16_t, 3> DemicChipSkills(const ChipRecord& chip) { return {chip.value20, chip.value21, chip.value22}; }

// The four orthogonal neighbours of a cell that lie on the page.
std::vector<int32_t> DemicNeighbours(int32_t cell) {
    std::vector<int32_t> out;
    const int32_t column = cell % kColumns;
    const int32_t row = cell / kColumns;
    // Without the column tests the last cell of a row would count the first cell of the next row
    // as its neighbour.
    if (column + 1 < kColumns) out.push_back(cell + 1);
    if (column > 0) out.push_back(cell - 1);
    if (row > 0) out.push_back(cell - kColumns);
    if (row + 1 < kColumns) out.push_back(cell + kColumns);
    return out;
}

void DemicLine(const char* text) { std::fputs(text, stdout); }

}  // namespace

DemicPanelStore& DemicPanelStore::Instance() {
    static DemicPanelStore store;
    return store;
}

void DemicPanelStore::Clear() {
    DemicPanelHooks hooks = std::move(hooks_);
    *this = DemicPanelStore();
    hooks_ = std::move(hooks);
}

// Normal pages share one running count: with releasedCells_ at kCells + 4, page 0 is open and page
// 1 has the cells of rank 0 to 3. An extra page is open or shut as a whole by its flag.
bool DemicPanelStore::IsReleased(int32_t page, int32_t cell) const {
    if (cell < 0 || cell >= kCells) return false;
    if (page >= demic::kNormalPages) return extraFlags_[static_cast<size_t>((page - demic::kNormalPages) & 1)];
    return page * kCells + DemicReleaseRank()[static_cast<size_t>(cell)] < releasedCells_;
}

void DemicPanelStore::Init(int32_t releasedCells, bool page6, bool page7) {
    // A second init starts over: the pages are emptied without returning
    // their chips, since the stock is rebuilt from the bags.
    DemicPanelHooks hooks = std::move(hooks_);
    const int32_t current = currentPage;
    *this = DemicPanelStore();
    hooks_ = std::move(hooks);
    currentPage = current;
    BuildChipCategoryNames();
    BuildChipStock();
    // Set before the pages are reset, because ClearPageCells marks each cell through IsReleased
    // and would otherwise go by the default values.
    releasedCells_ = releasedCells;
    extraFlags_ = {page6, page7};
    stacking_ = releasedCells >= demic::kStackingReleasedCells;
    for (int32_t p = 0; p < demic::kPages; ++p) {
        ResetDemicPage(p, true);
        pages_[static_cast<size_t>(p)].editMode = 0;
    }
}

void DemicPanelStore::SetDemicPageEditMode(int32_t page, bool on) {
    if (page < 0 || page >= demic::kPages) return;
    pages_[static_cast<size_t>(page)].editMode = on ? 1 : 0;
}

// Finds the gauge layer an amount lies in, which is the stack's bonus level, and the remainder
// within it. Without a chip or gauge record the level is 0, and 4 chips give remainder 3.
ChipLevel DemicPanelStore::ComputeChipLevel(int32_t chipId, int32_t amount) const {
    const ChipRecord* chip = CChipContainer::Instance().Find(chipId);
    const ChipAmountGageRecord* gauge = chip ? CChipAmountGageContainer::Instance().Find(chip->gageId) : nullptr;
    if (!gauge) return ChipLevel{amount - 1, 0, 0};
    const ChipLayerPosition at = LocateChipLayer(*gauge, amount);
    return ChipLevel{at.remainder, at.layer, at.size};
}

// Lays the model around its centre without looking at what it covers; cells off the page are cut
// away. The caller must check for overlap first, and apply counts and effect afterwards under the
// new p.lastKey.
int32_t DemicPanelStore::PlaceChipUnchecked(int32_t chipId, int32_t amount, int32_t page,
                                            const ChipModelRecord* model, int32_t column, int32_t row) {
    if (!model || page < 0 || page >= demic::kPages) return -1;
    DemicPage& p = pages_[static_cast<size_t>(page)];
    const int32_t key = p.lastKey + 1;
    const int32_t remainder = ComputeChipLevel(chipId, amount).remainder;
    for (int32_t r = 0; r < kColumns; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            const uint8_t shape = model->cells[r][c];
            if (shape == 0) continue;
            const int32_t tc = column - model->centreColumn + c;
            const int32_t tr = row - model->centreRow + r;
            if (tc < 0 || tc >= kColumns || tr < 0 || tr >= kColumns) continue;
            DemicCell& cell = p.cells[static_cast<size_t>(tr * kColumns + tc)];
            cell.shapeValue = shape;
            cell.amount = static_cast<int16_t>(amount);
            cell.chipId = static_cast<int16_t>(chipId);
            cell.remainder = remainder;
            cell.key = key;
        }
    }
    p.lastKey = key;
    RefreshEngagedFlags(page, key, chipId);
    return 0;
}

// Works on a copy of the page, so a refusal halfway leaves the real one as it was. Returns 0 for a
// new chip, 1 for a stack, 2 when an amount has to be asked for first, 3 when the stack would pass
// the skill's maximum and -1 for other refusals. force allows unreleased cells but not overlap.
int32_t DemicPanelStore::PlaceChip(int32_t mode, int32_t chipId, int32_t amount, int32_t page,
                                   const ChipModelRecord* model, int32_t column, int32_t row, bool force) {
    if (!model || page < 0 || page >= demic::kPages) return -1;
    const int32_t offColumn = column - model->centreColumn;
    const int32_t offRow = row - model->centreRow;
    if (offColumn < 0 || offRow < 0) {
        DemicLine("NO\n");
        return -1;
    }
    const ChipRecord* chip = CChipContainer::Instance().Find(chipId);
    if (!chip) return -1;
    bool hasShape = false;
    for (const auto& shapeRow : model->cells) {
        for (const uint8_t shape : shapeRow) hasShape = hasShape || shape != 0;
    }
    if (!hasShape) return -1;  // a chip without a model cannot lie anywhere
    DemicPage copy = pages_[static_cast<size_t>(page)];
    const bool onBoard = column >= 0 && column < kColumns && row >= 0 && row < kColumns;
    const DemicCell* pointed = onBoard ? &copy.cells[static_cast<size_t>(row * kColumns + column)] : nullptr;
    const bool ontoSameAnchor = pointed && pointed->IsAnchor() && pointed->chipId == chipId;
    bool stack = false;
    if (stacking_ && ontoSameAnchor && IsSkillChipType(chip->kind) && (mode == 1 || mode == 3)) {
        stack = true;
        // Mode 1 with spare chips only asks for the amount and changes nothing; mode 3 brings the
        // answer and stacks at once. With ctrl held or no spare chip, mode 1 also stacks at once.
        if (mode == 1) {
            const ChipStockEntry* entry = FindStock(chip->number);
            const int32_t spare = entry ? entry->spareCount : -1;
            const bool ctrl = hooks_.ctrlHeld && hooks_.ctrlHeld();
            if (spare >= 1 && !ctrl) {
                const SkillEffectRecord* skill = DemicSkillRecord(chip->value20);
                const ChipAmountGageRecord* gauge = CChipAmountGageContainer::Instance().Find(chip->gageId);
                if (!skill || !gauge || skill->maxLevel < 2) return -1;
                const int32_t useful = gauge->total[std::min<int32_t>(skill->maxLevel - 2, 8)] + 1;
                if (pointed->amount >= useful) return -1;
                // The stock row itself stands for one chip beside spareCount, hence the + 1. With
                // useful 10, 7 chips lying there and 1 spare, at most min(3, 2) = 2 can be added.
                const int32_t addable = std::min(useful - pointed->amount, spare + 1);
                if (hooks_.askStackAmount) hooks_.askStackAmount(chip->number, addable);
                return 2;
            }
        }
    } else if (mode == 3) {
        return -1;  // the dialog's answer no longer points at a stack
    }
    std::vector<int32_t> changed;
    char line[160];
    if (stack) {
        const SkillEffectRecord* skill = DemicSkillRecord(chip->value20);
        for (int32_t r = 0; r < kColumns; ++r) {
            for (int32_t c = 0; c < kColumns; ++c) {
                if (model->cells[r][c] == 0) continue;
                const int32_t tc = offColumn + c;
                const int32_t tr = offRow + r;
                if (tc >= kColumns || tr >= kColumns) return -1;
                DemicCell& cell = copy.cells[static_cast<size_t>(tr * kColumns + tc)];
                const int32_t total = cell.amount + amount;
                // Tested without the last chip, so a stack that just reaches the maximum passes
                // and one more chip gives 3. Cells already raised exist only in the copy and are
                // dropped.
                if (skill && skill->key + ComputeChipLevel(chipId, total - 1).level >= skill->maxLevel) return 3;
                cell.amount = static_cast<int16_t>(std::min<int32_t>(total, INT16_MAX));
                cell.remainder = ComputeChipLevel(chipId, cell.amount).remainder;
                changed.push_back(tr * kColumns + tc);
            }
        }
    } else {
        for (int32_t r = 0; r < kColumns; ++r) {
            for (int32_t c = 0; c < kColumns; ++c) {
                if (model->cells[r][c] != 0 && (c >= kColumns - offColumn || r >= kColumns - offRow)) {
                    std::snprintf(line, sizeof line, "CHIPEQUIP: failed chip over (id:%d)(x:%d)(y:%d)\n", chipId,
                                  column, row);
                    DemicLine(line);
                    return -1;
                }
            }
        }
        const int32_t key = copy.lastKey + 1;
        const int32_t remainder = ComputeChipLevel(chipId, amount).remainder;
        for (int32_t r = 0; r < kColumns; ++r) {
            for (int32_t c = 0; c < kColumns; ++c) {
                const uint8_t shape = model->cells[r][c];
                if (shape == 0) continue;
                const int32_t index = (offRow + r) * kColumns + offColumn + c;
                DemicCell& cell = copy.cells[static_cast<size_t>(index)];
                if (!cell.released && !force) {
                    std::snprintf(line, sizeof line,
                                  "CHIPEQUIP: failed panel no release (id:%d)(x:%d)(y:%d)(err:%d)\n", chipId, column,
                                  row, index);
                    DemicLine(line);
                    return -1;
                }
                if (cell.shapeValue != 0 || cell.chipId == demic::kEngageChipId) {
                    std::snprintf(line, sizeof line,
                                  "CHIPEQUIP: failed already chip equip (id:%d)(x:%d)(y:%d)(err:%d)\n", chipId,
                                  column, row, index);
                    DemicLine(line);
                    return -1;
                }
                cell.shapeValue = shape;
                cell.chipId = static_cast<int16_t>(chipId);
                cell.amount = static_cast<int16_t>(amount);
                cell.key = key;
                cell.remainder = remainder;
                changed.push_back(index);
            }
        }
        copy.lastKey = key;
    }
    std::snprintf(line, sizeof line, "CHIPEQUIP: successed (id:%d)(x:%d)(y:%d)\n", chipId, column, row);
    DemicLine(line);
    // The two calls below work on pages_, so the copy goes back first. Chips beside a new engage
    // chip were summed without it and have to be summed again.
    pages_[static_cast<size_t>(page)] = copy;
    if (!stack) {
        RefreshEngagedFlags(page, copy.lastKey, chipId);
        if (demic::IsEngageChip(*chip) && !changed.empty()) ReengageNeighbours(page, changed.front());
    }
    if (hooks_.cellChanged) {
        for (const int32_t cell : changed) hooks_.cellChanged(page, cell);
    }
    return stack ? 1 : 0;
}

// Gives all cells of one chip the same flag: 1 if at least one touches an engage chip and none is
// unreleased. Sums made with the old flag must be taken off before this runs, or the later removal
// will not match.
void DemicPanelStore::RefreshEngagedFlags(int32_t page, int32_t key, int32_t chipId) {
    if (chipId <= 0 || chipId == demic::kEngageChipId || key <= 0) return;
    DemicPage& p = Page(page);
    bool touches = false;
    bool unreleased = false;
    for (int32_t i = 0; i < kCells; ++i) {
        const DemicCell& cell = p.cells[static_cast<size_t>(i)];
        if (cell.key != key || cell.chipId != chipId) continue;
        if (!cell.released) unreleased = true;
        for (const int32_t n : DemicNeighbours(i)) {
            if (p.cells[static_cast<size_t>(n)].chipId == demic::kEngageChipId) touches = true;
        }
    }
    const uint8_t engaged = touches && !unreleased ? 1 : 0;
    for (DemicCell& cell : p.cells) {
        if (cell.key == key && cell.chipId == chipId) cell.engaged = engaged;
    }
}

// Runs after the engage chip was laid or lifted, since the new flags are read from the cells.
void DemicPanelStore::ReengageNeighbours(int32_t page, int32_t cell) {
    if (cell < 0 || cell >= kCells) return;
    DemicPage& p = Page(page);
    std::vector<int32_t> done;
    for (const int32_t n : DemicNeighbours(cell)) {
        const DemicCell& near = p.cells[static_cast<size_t>(n)];
        if (near.chipId <= 0 || near.chipId == demic::kEngageChipId) continue;
        if (std::find(done.begin(), done.end(), near.key) != done.end()) continue;
        done.push_back(near.key);
        const ChipRecord* chip = CChipContainer::Instance().Find(near.chipId);
        if (!chip) continue;
        const int32_t key = near.key;
        // The effect comes off with the old flag and goes back on with the new one. A status bonus
        // of 3 that becomes engaged loses 3 and gains 6; with the flag renewed first, 6 would come
        // off instead.
        ApplyChipEffect(*chip, false, key, page, true, -1);
        RefreshEngagedFlags(page, key, chip->chipId);
        ApplyChipEffect(*chip, true, key, page, true, -1);
    }
}

// With add or scan, the engaged state is read from the chip's cells, which must still lie on the
// page. A lifted chip has none left, so its removal runs without scan and relies on movingEngaged
// holding the state LiftChip reported. Engage chips only fill a slot.
void DemicPanelStore::ApplyChipEffect(const ChipRecord& chip, bool add, int32_t key, int32_t page, bool scan,
                                      int32_t engageCell) {
    if (demic::IsEngageChip(chip)) {
        SetEngageSlot(add, page, engageCell);
        return;
    }
    bool engaged = movingEngaged;
    if (add || scan) {
        engaged = false;
        const DemicPage& p = Page(page);
        for (const DemicCell& cell : p.cells) {
            if (cell.key != key || cell.chipId != chip.chipId) continue;
            if (!cell.released) return;  // a chip on an unreleased cell gives nothing
            if (cell.engaged) engaged = true;
        }
    } else if (page >= demic::kNormalPages && !extraFlags_[static_cast<size_t>(page - demic::kNormalPages)] &&
               demic::ChipGroupOfType(chip.kind) == 0) {
        return;
    }
    const int32_t group = demic::ChipGroupOfType(chip.kind);
    if (group == 0) {
        ApplyStatusChip(chip, add, engaged);
    } else if (group == 1) {
        for (const int16_t skill : DemicChipSkills(chip)) {
            if (skill > 0) ApplySkillChip(static_cast<uint16_t>(skill), add, engaged);
        }
    } else if (group == 2) {
        ApplyType30Chip(chip, add, key, page);
    }
}

// An engaged chip counts double both ways: a bonus of 4 adds 8 and later takes 8 off. Sums may go
// below zero here; BuildEstimate cuts them for output.
void DemicPanelStore::ApplyStatusChip(const ChipRecord& chip, bool add, bool engaged) {
    const int32_t times = (engaged ? 2 : 1) * (add ? 1 : -1);
    for (size_t i = 0; i < statuses_.size(); ++i) {
        statuses_[i] = static_cast<int16_t>(std::clamp<int32_t>(statuses_[i] + times * chip.bonus[i], INT16_MIN,
                                                                INT16_MAX));
    }
}

// level stops at the skill's maximum and the excess goes to overflow, so that a removal uses up
// the excess before the level falls. A plain chip is one step, an engaged one two.
void DemicPanelStore::ApplySkillChip(uint16_t skillId, bool add, bool engaged) {
    const SkillEffectRecord* record = DemicSkillRecord(skillId);
    const int32_t maximum = record ? record->maxLevel : 0;
    const int32_t e = engaged ? 1 : 0;
    auto it = std::find_if(skills_.begin(), skills_.end(),
                           [skillId](const DemicSkillEntry& s) { return s.skillId == skillId; });
    if (add) {
        if (it == skills_.end()) {
            if (static_cast<int32_t>(skills_.size()) >= demic::kMaxSkills) return;
            skills_.push_back(maximum >= 1 + e ? DemicSkillEntry{skillId, 1 + e, 0} : DemicSkillEntry{skillId, 1, e});
        } else if (it->level + e < maximum) {
            it->level += 1 + e;
        } else if (it->level >= maximum) {
            it->overflow += 1 + e;
        } else {
            // Only an engaged chip one level below the maximum gets here: with maximum 5, level 4
            // becomes 5 and the second step makes overflow 1.
            it->level += e;
            it->overflow += 1;
        }
        return;
    }
    if (it == skills_.end()) return;
    if (it->overflow == 0) {
        it->level -= 1 + e;
    } else {
        // Undoes that split: from level 5 and overflow 1, an engaged removal reaches -1, which is
        // set to 0 and costs one level, leaving 4.
        it->overflow -= 1 + e;
        if (it->overflow < 0) {
            it->overflow = 0;
            it->level -= 1;
        }
    }
    if (it->level <= 0) skills_.erase(it);
}

// One slot serves this group, so removal just clears it; CheckChipTypeLimit refuses a second chip.
// An engaged chip puts value9 in the slot and keeps its own id beside it, so the flags must be
// fresh before this runs.
void DemicPanelStore::ApplyType30Chip(const ChipRecord& chip, bool add, int32_t key, int32_t page) {
    if (!add) {
        type30Id_ = 0;
        engagedType30Id_ = 0;
        return;
    }
    type30Id_ = chip.chipId;
    engagedType30Id_ = 0;
    for (const DemicCell& cell : Page(page).cells) {
        if (cell.key != key || cell.chipId != chip.chipId) continue;
        if (cell.engaged) {
            type30Id_ = chip.value9;
            engagedType30Id_ = chip.chipId;
            return;
        }
        if (!cell.released) {
            type30Id_ = 0;
            return;
        }
    }
}

// A removal leaves its slot number in refillSlot and the next addition takes that slot if it is
// free, so a moved engage chip keeps its place. Otherwise the first free slot is used. The number
// serves one addition only.
void DemicPanelStore::SetEngageSlot(bool add, int32_t page, int32_t cell) {
    DemicPage& p = Page(page);
    if (add) {
        int32_t slot = refillSlot;
        if (slot < 0 || slot >= demic::kEngageSlots || p.engageSlots[static_cast<size_t>(slot)] != -1) {
            slot = p.engageSlots[0] == -1 ? 0 : (p.engageSlots[1] == -1 ? 1 : -1);
        }
        refillSlot = -1;
        if (slot < 0) return;  // both slots taken
        p.engageSlots[static_cast<size_t>(slot)] = cell;
        ++p.engageCount;
        return;
    }
    for (int32_t slot = 0; slot < demic::kEngageSlots; ++slot) {
        if (p.engageSlots[static_cast<size_t>(slot)] != cell) continue;
        p.engageSlots[static_cast<size_t>(slot)] = -1;
        refillSlot = slot;
        if (p.engageCount > 0) --p.engageCount;
        return;
    }
}

void DemicPanelStore::ClearPageCells(int32_t page, bool keepEngage) {
    DemicPage& p = Page(page);
    int32_t lastKey = 0;
    for (int32_t i = 0; i < kCells; ++i) {
        DemicCell& cell = p.cells[static_cast<size_t>(i)];
        if (keepEngage && cell.chipId == demic::kEngageChipId) {
            lastKey = std::max(lastKey, cell.key);
            continue;
        }
        cell = DemicCell{};
        cell.released = IsReleased(page, i) ? 1 : 0;
    }
    // Kept engage chips keep their keys; new chips must not share them.
    p.lastKey = lastKey;
}

// Gives the chips back to the stock one by one, as a stack on the page is amount chips there. With
// full the engage chips go too and their slots are freed; otherwise both stay.
void DemicPanelStore::ResetDemicPage(int32_t page, bool full) {
    if (page < 0 || page >= demic::kPages) return;
    DemicPage& p = pages_[static_cast<size_t>(page)];
    for (int32_t i = 0; i < kCells; ++i) {
        DemicCell& cell = p.cells[static_cast<size_t>(i)];
        if (!cell.IsAnchor() || cell.chipId <= 0 || cell.chipId == demic::kEngageChipId) continue;
        const ChipRecord* chip = CChipContainer::Instance().Find(cell.chipId);
        if (!chip) continue;
        for (int32_t n = 0; n < cell.amount; ++n) ReturnToStock(chip->number);
        AddToGroup(chip->chipId, -cell.amount);
        // Reads the engaged state from the cells, so it has to come before ClearPageCells.
        ApplyChipEffect(*chip, false, cell.key, page, true, i);
        cell.remainder = 0;
        if (IsSkillChipType(chip->kind)) DropSkillBonus(i, page);
    }
    if (full) {
        p.engageSlots = {-1, -1};
        p.engageCount = 0;
    }
    ClearPageCells(page, !full);
}

// Takes the chip under a cell off the page and reports it, with the engaged state that the cells
// can no longer show afterwards. Stock and the chip's own effect stay as they are. An empty cell
// or bad index gives the default result.
DemicLiftedChip DemicPanelStore::LiftChip(int32_t page, int32_t cell) {
    DemicLiftedChip lifted;
    if (page < 0 || page >= demic::kPages || cell < 0 || cell >= kCells) return lifted;
    DemicPage& p = pages_[static_cast<size_t>(page)];
    const DemicCell picked = p.cells[static_cast<size_t>(cell)];
    if (picked.key <= 0 || picked.chipId <= 0) return lifted;
    lifted.chipId = picked.chipId;
    lifted.amount = picked.amount;
    lifted.key = picked.key;
    lifted.engaged = picked.engaged != 0;
    for (int32_t i = 0; i < kCells; ++i) {
        DemicCell& c = p.cells[static_cast<size_t>(i)];
        if (c.key != picked.key || c.chipId != picked.chipId) continue;
        if (c.IsAnchor() || c.chipId == demic::kEngageChipId) lifted.anchorCell = i;
        // released belongs to the place and not to the chip, so it is put back.
        const uint8_t released = c.released;
        c = DemicCell{};
        c.released = released;
        if (hooks_.cellChanged) hooks_.cellChanged(page, i);
    }
    // Only now is the engage chip gone from the cells, so the neighbours' flags come out right.
    if (lifted.chipId == demic::kEngageChipId && lifted.anchorCell >= 0) ReengageNeighbours(page, lifted.anchorCell);
    return lifted;
}

// Lowers only the placed counts and leaves spareCount alone, because LoadDemicPage raises only the
// placed counts; ResetDemicPage returns chips to the stock instead. The caller must have checked
// the page number.
void DemicPanelStore::UnloadDemicPage(int32_t page) {
    DemicPage& p = pages_[static_cast<size_t>(page)];
    for (int32_t i = 0; i < kCells; ++i) {
        const DemicCell& cell = p.cells[static_cast<size_t>(i)];
        if (!cell.IsAnchor() || cell.chipId <= 0 || cell.chipId == demic::kEngageChipId) continue;
        const ChipRecord* chip = CChipContainer::Instance().Find(cell.chipId);
        if (!chip) continue;
        AddPlacedCount(chip->number, -cell.amount);
        AddToGroup(chip->chipId, -cell.amount);
        ApplyChipEffect(*chip, false, cell.key, page, true, i);
        DropSkillBonus(i, page);
    }
    p.engageSlots = {-1, -1};
    p.engageCount = 0;
    ClearPageCells(page, false);
}

// A kind without a stock row keeps its count in rememberedPlaced_, from where ReturnToStock puts
// it back into a new row.
void DemicPanelStore::AddPlacedCount(int32_t chipItemId, int32_t amount) {
    auto it = std::find_if(stock_.begin(), stock_.end(),
                           [chipItemId](const ChipStockEntry& e) { return e.chipItemId == chipItemId; });
    if (it != stock_.end()) {
        it->placedCount = std::max(0, it->placedCount + amount);
        return;
    }
    int32_t& remembered = rememberedPlaced_[chipItemId];
    remembered = std::max(0, remembered + amount);
}

// chipIds[i] is the chip whose centre lies on cell i, 0 for none. Both arrays need count entries,
// or kCells if count is larger.
void DemicPanelStore::LoadDemicPage(int32_t page, const uint16_t* chipIds, const uint16_t* amounts, int32_t count) {
    if (page < 0 || page >= demic::kPages) return;
    const int32_t n = std::clamp(count, 0, kCells);
    UnloadDemicPage(page);
    DemicPage& p = pages_[static_cast<size_t>(page)];
    // Engage chips go first, because PlaceChipUnchecked sets the engaged flags from those already
    // lying there. Any beyond kEngageSlots are left out.
    for (int32_t i = 0; i < n; ++i) {
        if (chipIds[i] != static_cast<uint16_t>(demic::kEngageChipId) || p.engageCount >= demic::kEngageSlots) continue;
        DemicCell& cell = p.cells[static_cast<size_t>(i)];
        p.engageSlots[p.engageCount++] = i;
        cell.chipId = demic::kEngageChipId;
        cell.shapeValue = 101;
        cell.amount = 1;
        cell.key = ++p.lastKey;
    }
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = chipIds[i];
        if (id == 0 || id == demic::kEngageChipId) continue;
        const ChipRecord* chip = CChipContainer::Instance().Find(id);
        if (!chip) continue;
        const ChipModelRecord* model = CChipModelContainer::Instance().Find(chip->modelId);
        if (!model) continue;
        const int32_t amount = std::clamp<int32_t>(amounts[i], 1, INT16_MAX);
        const int32_t column = i % kColumns;
        const int32_t row = i / kColumns;
        // A chip that would cover another one is dropped: the page's
        // bookkeeping goes by anchor cells.
        bool free = true;
        for (int32_t r = 0; r < kColumns && free; ++r) {
            for (int32_t c = 0; c < kColumns; ++c) {
                if (model->cells[r][c] == 0) continue;
                const int32_t tc = column - model->centreColumn + c;
                const int32_t tr = row - model->centreRow + r;
                if (tc < 0 || tc >= kColumns || tr < 0 || tr >= kColumns) continue;
                if (p.cells[static_cast<size_t>(tr * kColumns + tc)].chipId != 0) {
                    free = false;
                    break;
                }
            }
        }
        // The centre must be an anchor, a value above 100: a chip without one would lie there
        // without being counted off or saved.
        if (!free || !(model->cells[model->centreRow % kColumns][model->centreColumn % kColumns] > 100)) continue;
        if (PlaceChipUnchecked(id, amount, page, model, column, row) != 0) continue;
        AddPlacedCount(chip->number, amount);
        AddToGroup(chip->chipId, amount);
        ApplyChipEffect(*chip, true, p.lastKey, page, true, i);
        if (IsSkillChipType(chip->kind)) UpdateSkillBonus(chip->chipId, i, page);
    }
    // Sets how far TurnNormalPage can go, so the normal page loaded last decides the range.
    if (page < demic::kNormalPages) lastNormalPage = page;
}

// The entry is found by skill, cell and page and overwritten, not added to, so a repeated call
// changes nothing. A level of 0, or a cell that no longer holds the chip, removes it.
void DemicPanelStore::UpdateSkillBonus(int32_t chipId, int32_t cell, int32_t page) {
    const ChipRecord* chip = CChipContainer::Instance().Find(chipId);
    if (!chip || cell < 0 || cell >= kCells) return;
    const DemicCell& c = Page(page).cells[static_cast<size_t>(cell)];
    const int32_t bonus = c.chipId == chipId && c.amount > 0 ? ComputeChipLevel(chipId, c.amount).level : 0;
    for (const int16_t skill : DemicChipSkills(*chip)) {
        if (skill <= 0) continue;
        const auto id = static_cast<uint16_t>(skill);
        auto it = std::find_if(bonuses_.begin(), bonuses_.end(), [&](const DemicSkillBonus& b) {
            return b.skillId == id && b.cell == cell && b.page == page;
        });
        if (it != bonuses_.end()) {
            if (bonus > 0) {
                it->levels = bonus;
            } else {
                bonuses_.erase(it);
            }
        } else if (bonus > 0) {
            bonuses_.push_back(DemicSkillBonus{id, cell, bonus, page});
        }
    }
}

void DemicPanelStore::DropSkillBonus(int32_t cell, int32_t page) {
    std::erase_if(bonuses_, [&](const DemicSkillBonus& b) { return b.cell == cell && b.page == page; });
}

// Stack bonuses from all pages are added and the sum is cut at the maximum: maximum 5, level 3 and
// bonuses 1 and 2 give 5. overflow is not shown.
int32_t DemicPanelStore::ShownSkillLevel(size_t index) const {
    if (index >= skills_.size()) return 0;
    const DemicSkillEntry& entry = skills_[index];
    const SkillEffectRecord* record = DemicSkillRecord(entry.skillId);
    if (!record) return 0;
    int32_t level = entry.level;
    for (const DemicSkillBonus& b : bonuses_) {
        if (b.skillId == entry.skillId) level += b.levels;
    }
    return std::min<int32_t>(record->maxLevel, level);
}

// Status chips are limited by the count the caller passes, skill chips by the number of skills
// listed, and type 30 by its own counter. A type outside the groups passes.
bool DemicPanelStore::CheckChipTypeLimit(int32_t type, int32_t placedCount) {
    const char* refusal = nullptr;
    const int32_t group = demic::ChipGroupOfType(type);
    if (group == 0 && placedCount >= demic::kStatusChipLimit) refusal = "GAME_DEMIC_PANEL_IN_ERROR_0";
    if (group == 1 && static_cast<int32_t>(skills_.size()) >= demic::kMaxSkills) refusal = "GAME_DEMIC_PANEL_IN_ERROR_4";
    if (group == 2 && groups_[2] >= 1) refusal = "GAME_DEMIC_PANEL_IN_ERROR_2";
    if (!refusal) return true;
    if (hooks_.refuse) hooks_.refuse(refusal);
    return false;
}

bool DemicPanelStore::CheckChipLevel(int32_t requiredLevel) {
    const int32_t level = hooks_.ownLevel ? hooks_.ownLevel() : 0;
    if (level >= requiredLevel) return true;
    if (hooks_.refuse) hooks_.refuse("GAME_DEMIC_PANEL_IN_ERROR_3");
    return false;
}

// Starts the placed counts at 0, so pages have to be loaded after it. The status sums start from
// 5, to which the chips then add.
void DemicPanelStore::BuildChipStock() {
    statuses_.fill(5);
    type30Id_ = 0;
    requestIdle = true;
    stock_.clear();
    rememberedPlaced_.clear();
    const CItemManager& items = CItemManager::Instance();
    const auto& rows = CChipContainer::Instance().Rows();
    for (int32_t kind = 2; kind <= 5; ++kind) {
        const ItemStore* store = items.GetStoreByKind(kind);
        if (!store) continue;
        for (const ItemRecord& item : *store) {
            if ((item.ItemFlags & 1u) == 0 || item.Count <= 0) continue;
            if (rows.find(static_cast<int32_t>(item.ItemId)) == rows.end()) continue;
            // The first chip makes the row and only further ones raise spareCount, so a Count of 3
            // gives one row with spareCount 2. Equal ids from several stores join in one row.
            for (int32_t n = 0; n < item.Count; ++n) {
                const int32_t id = static_cast<int32_t>(item.ItemId);
                auto it = std::find_if(stock_.begin(), stock_.end(),
                                       [id](const ChipStockEntry& e) { return e.chipItemId == id; });
                if (it != stock_.end()) {
                    ++it->spareCount;
                } else {
                    stock_.push_back(ChipStockEntry{id, 0, 0});
                }
            }
        }
    }
}

void DemicPanelStore::BuildChipCategoryNames() {
    for (int32_t i = 0; i < demic::kCategories; ++i) {
        categoryNames_[static_cast<size_t>(i)] = LookupTextF("GAME_DEMIC_CHIP_LIST_%d", i);
    }
}

// Copies the rows, so the list stays as it is after stock changes until it is built again. An
// empty list puts firstRow_ at 0.
void DemicPanelStore::BuildFilteredChipList(int32_t first) {
    filtered_.clear();
    const int32_t type = demic::kCategoryTypes[static_cast<size_t>(category_)];
    const auto& rows = CChipContainer::Instance().Rows();
    for (const ChipStockEntry& entry : stock_) {
        auto it = rows.find(entry.chipItemId);
        if (it != rows.end() && it->second.kind == type) filtered_.push_back(entry);
    }
    firstRow_ = std::clamp(first, 0, std::max(0, static_cast<int32_t>(filtered_.size()) - 1));
}

void DemicPanelStore::SelectChipCategory(int32_t index) {
    category_ = ((index % demic::kCategories) + demic::kCategories) % demic::kCategories;
    BuildFilteredChipList(0);
}

const ChipStockEntry* DemicPanelStore::FindStock(int32_t chipItemId) const {
    for (const ChipStockEntry& e : stock_) {
        if (e.chipItemId == chipItemId) return &e;
    }
    return nullptr;
}

// From spareCount 2 and placedCount 0, three calls give 1 and 1, then 0 and 2, then no row and a
// remembered 3. A kind without a row is ignored.
void DemicPanelStore::TakeFromStock(int32_t chipItemId) {
    auto it = std::find_if(stock_.begin(), stock_.end(),
                           [chipItemId](const ChipStockEntry& e) { return e.chipItemId == chipItemId; });
    if (it == stock_.end()) return;
    if (it->spareCount <= 0) {
        // The kind's last chip: the row goes, its placed count is kept.
        rememberedPlaced_[chipItemId] = it->placedCount + 1;
        stock_.erase(it);
        return;
    }
    --it->spareCount;
    ++it->placedCount;
}

void DemicPanelStore::ReturnToStock(int32_t chipItemId) {
    auto it = std::find_if(stock_.begin(), stock_.end(),
                           [chipItemId](const ChipStockEntry& e) { return e.chipItemId == chipItemId; });
    if (it != stock_.end()) {
        ++it->spareCount;
        it->placedCount = std::max(0, it->placedCount - 1);
        return;
    }
    // Reverses that last step: a remembered 3 comes back as a row with no spare and 2 placed, and
    // the memory is erased because the row now holds the count.
    auto remembered = rememberedPlaced_.find(chipItemId);
    const int32_t placed = remembered != rememberedPlaced_.end() ? std::max(0, remembered->second - 1) : 0;
    if (remembered != rememberedPlaced_.end()) rememberedPlaced_.erase(remembered);
    stock_.push_back(ChipStockEntry{chipItemId, 0, placed});
}

void DemicPanelStore::AddToGroup(int32_t chipId, int32_t amount) {
    const ChipRecord* chip = CChipContainer::Instance().Find(chipId);
    if (!chip) return;
    const int32_t group = demic::ChipGroupOfType(chip->kind);
    if (group < 0) return;
    int32_t& counter = groups_[static_cast<size_t>(group)];
    counter = std::max(0, counter + amount);
}

DemicEstimateRequest DemicPanelStore::BuildEstimate() const {
    DemicEstimateRequest out;
    out.type30ChipId = static_cast<uint16_t>(type30Id_);
    for (int32_t i = 0; i < demic::kStatuses; ++i) {
        const int32_t value = statuses_[static_cast<size_t>(demic::kStatusDisplayOrder[static_cast<size_t>(i)])];
        out.statuses[static_cast<size_t>(i)] = static_cast<uint16_t>(std::clamp(value, 0, demic::kShownStatusMax));
    }
    for (size_t i = 0; i < skills_.size() && i < out.skillIds.size(); ++i) {
        out.skillIds[i] = skills_[i].skillId;
        out.skillLevels[i] = static_cast<uint16_t>(std::max(0, ShownSkillLevel(i)));
    }
    return out;
}

// Each chip is written only at its anchor cell; LoadDemicPage rebuilds the other cells from the
// model. Engage chips are left out.
DemicPageSave DemicPanelStore::BuildPageSave(int32_t page) const {
    DemicPageSave out;
    const DemicPage& p = Page(page);
    for (size_t i = 0; i < p.cells.size(); ++i) {
        const DemicCell& cell = p.cells[i];
        if (!cell.IsAnchor() || cell.chipId == demic::kEngageChipId) continue;
        out.chipIds[i] = static_cast<uint16_t>(cell.chipId);
        out.amounts[i] = static_cast<uint16_t>(cell.amount);
    }
    return out;
}

void DemicPanelStore::FillEstimateResult(const uint16_t* values, int32_t valueCount, const uint32_t* words,
                                         int32_t wordCount, uint32_t a, uint32_t b, int32_t weaponType) {
    // Values are read as signed, so 65535 becomes -1, and an index beyond the given count reads as
    // 0, which allows a short answer.
    const auto v = [&](int32_t i) -> int32_t {
        return i < valueCount ? static_cast<int16_t>(values[i]) : 0;
    };
    const auto w = [&](int32_t i) -> int64_t { return i < wordCount ? static_cast<int32_t>(words[i]) : 0; };
    // Picks one of three neighbouring values for both halves of a row: weapon type 26 gives
    // variant 2 and so values 3 and 6.
    int32_t variant = 0;
    if (weaponType == 25 || weaponType == 29) variant = 1;
    if (weaponType == 26 || weaponType == 27 || weaponType == 30 || weaponType == 31) variant = 2;
    // Rows are known by their position. A row with one value has -1 in front; a and b lose their
    // last digit, so 1234 becomes 123.
    estimate_ = {DemicEstimateRow{-1, w(0)},
                 {-1, w(1)},
                 {-1, w(2)},
                 {-1, static_cast<int32_t>(b) / 10},
                 {-1, static_cast<int32_t>(a) / 10},
                 {v(1 + variant), v(4 + variant)},
                 {v(7), v(8)},
                 {-1, v(13)},
                 {-1, v(14)},
                 {v(9), v(10)},
                 {v(11), v(12)},
                 {-1, v(15)},
                 {-1, v(16)},
                 {-1, v(17)},
                 {-1, v(18)}};
}

// Goes round the pages 0 to lastNormalPage: with three pages, one step back from 0 is ((0 - 1) % 3
// + 3) % 3 = 2. From an extra page it starts at the saved normal page.
void DemicPanelStore::TurnNormalPage(int32_t step) {
    const int32_t count = std::clamp(lastNormalPage, 0, demic::kNormalPages - 1) + 1;
    const int32_t from = currentPage < demic::kNormalPages ? currentPage : savedNormalPage;
    currentPage = ((from + step) % count + count) % count;
}

// The normal page is saved only when leaving one, so going from one extra page to the other and
// then closing it still leads back there.
void DemicPanelStore::ToggleExtraPage(int32_t index) {
    const int32_t extra = demic::kNormalPages + (index & 1);
    if (currentPage == extra) {
        currentPage = savedNormalPage;
        return;
    }
    if (currentPage < demic::kNormalPages) savedNormalPage = currentPage;
    currentPage = extra;
}
