/*
 * Holds what the server offers for reinforcement and works out the rules the window shows.
 * SetItemList sorts the offered serials into base items and materials, then opens or refreshes the
 * window; the window asks MaterialIdsFor and SupportIdsFor for its rows and keeps its support
 * picks in ReinforceSupportSlots. The functions in the reinforce namespace compute target level,
 * conflicts, gains, failure cost and bonus experience without changing the session. OnResult reads
 * the stored request, so that must be filled in before sending.
 */
#include "windows/item/reinforce_session.h"

#include <algorithm>
#include <set>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/crafting_tables.h"
#include "data/enhance_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "chara/own_player.h"
#include "services/log/log_lines.h"
#include "services/util/item_record.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/quit_window.h"
#include "windows/item/reinforce_window.h"

namespace reinforce {

namespace {

const ItemBoostRecord* BoostOf(int32_t itemId) { return itemId > 0 ? CItemBoostContainer::Instance().Find(itemId) : nullptr; }

bool IsCertainRateUp(const ItemBoostRecord& r, int32_t target) {
    return r.kind == kKindRateUp && SupportValueAt(r, target) == kFullRate;
}

// The exp table's band of an item level: 0 below A, 1 up to B, 2 above.
int32_t ReinforceExpBand(int32_t itemLevel, int32_t low, int32_t high) {
    // Both ends count as inside: for limits 10 and 20, levels 10 and 20 give 1, level 9 gives 0
    // and level 21 gives 2.
    if (itemLevel < low) return 0;
    return itemLevel <= high ? 1 : 2;
}

}  // namespace

int32_t LevelOf(const ItemRecord& r) { return static_cast<int16_t>(r.Pair0[1]); }

bool IsBaseCandidate(const ItemRecord& r) { return (r.ItemFlags & 0xC0u) == 0 && LevelOf(r) < kMaxLevel; }

int32_t TargetLevel(int32_t level, const ItemBoostRecord* material) {
    const int32_t step = material != nullptr ? material->levelStep : 0;
    // Level 28 with a step of 5 stops at 30; without a material the target equals the level.
    return std::clamp(level + step, 0, kMaxLevel);
}

int32_t SupportValueAt(const ItemBoostRecord& support, int32_t level) {
    // The rates are read at 0 to 29, so a level of 30 yields 0 and no support counts as certain
    // there.
    return level >= 0 && level < kMaxLevel ? support.rates[level] : 0;
}

// The answer is the same with a and b swapped, but it depends on the target: a rate-up support may
// reach the full rate at one level and not at another.
bool SupportsConflict(const ItemBoostRecord* a, const ItemBoostRecord* b, int32_t target) {
    if (a == nullptr || b == nullptr) return false;
    if (a->kind == b->kind) return true;
    return (IsCertainRateUp(*a, target) && b->kind == kKindNotReset) ||
           (IsCertainRateUp(*b, target) && a->kind == kKindNotReset);
}

int32_t FailKind(const ItemBoostRecord* a, const ItemBoostRecord* b, int32_t target) {
    int32_t kind = 0;
    // The conditions make the result independent of the order: a rate-up below the full rate with
    // a not-reset support gives 2 either way, and a 3 is not lowered again.
    for (const ItemBoostRecord* s : {a, b}) {
        if (s == nullptr) continue;
        if (SupportValueAt(*s, target) == kFullRate) {
            kind = 3;
        } else if (s->kind == kKindNotReset && kind < 2) {
            kind = 2;
        } else if (s->kind == kKindRateUp && kind < 1) {
            kind = 1;
        }
    }
    return kind;
}

int32_t StatusKind(const ItemBoostRecord& material, int32_t typeCode) {
    return GetReinforceStatusIndex(material.kind, typeCode);
}

int32_t StatusGain(const ItemBoostRecord& material, int32_t typeCode, int32_t level, int32_t target) {
    if (StatusKind(material, typeCode) < 0) return -1;
    const int32_t* gains = FindReinforceAmounts(material.kind, GetReinforceEquipClass(material.kind, typeCode));
    if (gains == nullptr) return -1;
    int32_t gain = 0;
    // Adds one table entry per level gained: from 3 to 5 that is gains[3] + gains[4]. Equal levels
    // give 0, which differs from the -1 for a material that does not apply.
    for (int32_t k = std::max(level, 0); k < target && k < kMaxLevel; ++k) gain += gains[k];
    return gain;
}

std::vector<StatusRiseLine> StatusLines(int32_t statusKind, int32_t gain) {
    std::vector<const char*> keys;
    switch (statusKind) {
        case 0: keys = {"GAME_ITEM_RISE_0"}; break;
        case 3: keys = {"GAME_ITEM_STATUS_0", "GAME_ITEM_STATUS_1", "GAME_ITEM_STATUS_2"}; break;
        case 4: keys = {"GAME_ITEM_STATUS_3"}; break;
        case 5: keys = {"GAME_ITEM_STATUS_4"}; break;
        case 6: keys = {"GAME_ITEM_STATUS_6"}; break;
        case 13: keys = {"GAME_ITEM_STATUS_14"}; break;
        case 14: keys = {"GAME_ITEM_STATUS_15"}; break;
        default: break;  // the element kinds show no line
    }
    std::vector<StatusRiseLine> lines;
    for (const char* key : keys) {
        StatusRiseLine line;
        line.name = LookupTextF("%s", key);
        line.nameColour = kTextColour;
        // A gain of 0 leaves the value empty but keeps the name; kind 3 repeats the same gain on
        // its three lines.
        if (gain > 0) line.value = FillTextArguments(u"+ %d", {TextArgument::Number(gain)});
        line.valueColour = kGainColour;
        lines.push_back(std::move(line));
    }
    return lines;
}

// Without a row for the base level, or with a level outside 0 to 29, the result is zeros and no
// warning. A missing job row costs only the second value. The limits in the base row pick the band
// for both rows.
BonusExp ComputeBonusExp(int32_t baseLevel, int32_t jobLevel, int32_t itemLevel, int32_t level, int32_t rate) {
    BonusExp out;
    const BoostExpRow* k = CItemBoostExpContainer::Instance().Find(baseLevel);
    if (k == nullptr || level < 0 || level >= kMaxLevel) return out;
    const int32_t band = ReinforceExpBand(itemLevel, k->low, k->high);
    const size_t at = static_cast<size_t>(level);
    const int32_t first = band == 0 ? k->baseBelow[at] : band == 1 ? k->baseWithin[at] : k->baseAbove[at];
    int32_t second = 0;
    if (const BoostExpRow* v = CItemBoostExpContainer::Instance().Find(jobLevel)) {
        second = band == 0 ? v->jobBelow[at] : band == 1 ? v->jobWithin[at] : v->jobAbove[at];
    }
    out.warning = band != 1;
    // Multiplied first, then divided (150 % of 3 is 4).
    out.first = static_cast<int32_t>(static_cast<int64_t>(rate) * first / 100);
    out.second = static_cast<int32_t>(static_cast<int64_t>(rate) * second / 100);
    return out;
}

}  // namespace reinforce

// Makes the row the new A. Say A is a rate-up and B a not-reset support. Picking B's row swaps the
// two if they go together. Picking another rate-up conflicts with A by kind, so B stays unless the
// new one is certain at the target. Picking the row already in A changes nothing.
void ReinforceSupportSlots::Pick(int32_t row, const std::vector<int32_t>& ids, int32_t target) {
    auto record = [&ids](int32_t r) -> const ItemBoostRecord* {
        return r >= 0 && r < static_cast<int32_t>(ids.size()) ? reinforce::BoostOf(ids[static_cast<size_t>(r)]) : nullptr;
    };
    if (row < 0 || row >= static_cast<int32_t>(ids.size()) || row == a) return;
    const ItemBoostRecord* picked = record(row);
    if (a >= 0 && !reinforce::SupportsConflict(picked, record(a), target)) {
        b = a;
    } else if (b >= 0 && (b == row || reinforce::SupportsConflict(picked, record(b), target))) {
        b = -1;
    }
    if (b == row) b = -1;
    a = row;
}

void ReinforceSupportSlots::ClearA() {
    a = b;
    b = -1;
}

bool ReinforceSupportSlots::Dimmed(int32_t row, const std::vector<int32_t>& ids, int32_t target) const {
    if (row == a || row == b || row < 0 || row >= static_cast<int32_t>(ids.size())) return false;
    auto record = [&ids](int32_t r) -> const ItemBoostRecord* {
        return r >= 0 && r < static_cast<int32_t>(ids.size()) ? reinforce::BoostOf(ids[static_cast<size_t>(r)]) : nullptr;
    };
    const ItemBoostRecord* mine = record(row);
    // An empty slot has row -1, for which record gives null, and null conflicts with nothing.
    return reinforce::SupportsConflict(mine, record(a), target) || reinforce::SupportsConflict(mine, record(b), target);
}

ReinforceSession& ReinforceSession::Instance() {
    static ReinforceSession session;
    return session;
}

std::vector<int32_t> ReinforceSession::MaterialIdsFor(int32_t typeCode) const {
    // The set drops repeats, since materialIds has one entry per offered serial, and puts the ids
    // in ascending order.
    std::set<int32_t> ids;
    for (int32_t id : materialIds) {
        const ItemBoostRecord* r = reinforce::BoostOf(id);
        if (r != nullptr && reinforce::StatusKind(*r, typeCode) >= 0) ids.insert(id);
    }
    return {ids.begin(), ids.end()};
}

std::vector<int32_t> ReinforceSession::SupportIdsFor(int32_t level) const {
    std::set<int32_t> ids;
    for (int32_t id : materialIds) {
        const ItemBoostRecord* r = reinforce::BoostOf(id);
        if (r == nullptr) continue;
        if ((r->kind == reinforce::kKindRateUp && reinforce::SupportValueAt(*r, level) > 0) ||
            r->kind == reinforce::kKindNotReset) {
            ids.insert(id);
        }
    }
    return {ids.begin(), ids.end()};
}

// An item is a material when its id has a boost record, otherwise a base item; serials that are no
// longer owned are skipped. The request is left alone here, because OpenReinforceWnd reads
// pendingReselect from it.
void ReinforceSession::SetItemList(const std::vector<uint32_t>& serials, uint32_t newPrice, uint8_t newBonus,
                                   uint16_t newRate) {
    baseSerials.clear();
    materialIds.clear();
    price = newPrice;
    bonus = newBonus;
    rate = newRate;
    for (uint32_t serial : serials) {
        const ItemRecord* item = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
        if (item == nullptr) continue;
        if (reinforce::BoostOf(static_cast<int32_t>(item->ItemId)) != nullptr) {
            materialIds.push_back(static_cast<int32_t>(item->ItemId));
        } else {
            baseSerials.push_back(serial);
        }
    }
    if (baseSerials.empty()) {
        ToggleReinforceWnd();
        return;
    }
    OpenReinforceWnd(vanta::CCtrlBase::GetDesktop());
    if (IsReinforceResultWndOpen()) CReinforceResultWnd::Instance().Activate();
}

// A result of 1 is success and 0 a failed attempt; both lead to the result window. Of the other
// values, -5 keeps the reinforcement window open and the rest close it.
void ReinforceSession::OnResult(int8_t result, uint16_t value) {
    CReinforceWnd& window = CReinforceWnd::Instance();
    if (result == 1 || result == 0) {
        const char* key = result == 1 ? "GAME_REINFORCE_OK" : "GAME_REINFORCE_ERR0";
        if (result == 1) {
            window.SelectSlot(0);
        } else {
            window.RefreshLists();
        }
        // SetResult does nothing before the result window is created, so the opening comes first.
        OpenReinforceResultWnd();
        CReinforceResultWnd::Instance().SetResult(request.baseSerial, request.baseItemId, request.baseFusedId, result);
        const ItemMasterRecord* m = request.baseItemId > 0 ? CItemContainer::Instance().Find(request.baseItemId) : nullptr;
        // The default record is told apart by its address; an item that resolves to it gets no log
        // line.
        if (m != nullptr && m != &CItemContainer::DefaultRecord()) {
            AddLogMessage(0, (m->name + LookupTextF("%s", key)).c_str());
        }
        return;
    }
    if (result >= -5 && result <= -1) {
        // A result of -3 reads the text GAME_REINFORCE_ERR3; -5 shows a separate text in the box
        // but logs this line.
        const std::u16string line = LookupTextF("GAME_REINFORCE_ERR%d", -result);
        AddLogMessage(0, line.c_str());
        const std::u16string box = result == -5 ? LookupTextF("GAME_REINFORCE_ERR5_DLG") : line;
        ShowMsgBox(nullptr, box.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
    }
    if (result == -5) {
        // Refused for the rate: the window comes back with the new one.
        rate = value;
        window.ShowAgain();
        CReinforceWnd::RefreshTexts();
        CloseGaugeWnd();
        return;
    }
    ToggleReinforceWnd();
}

int32_t ReinforceActiveBonusRate() { return GetActiveEntryRate(); }
