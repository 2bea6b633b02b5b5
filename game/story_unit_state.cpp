/*
 * Holds the one shared state of the story field and its unit part: who stands in the formation,
 * and each unit's orders, revival countdown and last reported status. The setters store what they
 * are given within the slot and unit limits, and some then ask the windows to refresh. The lookups
 * read the same arrays and maps. A countdown is stored with its start tick and worked out when it
 * is asked for, rather than counted down by a timer.
 */
#include "game/story_unit_state.h"

#include <algorithm>

StoryUnitState& StoryUnitState::Get() {
    static StoryUnitState state;
    return state;
}

void StoryUnitState::Reset() {
    // The effects must stop before the assignment below, which discards the instance ids needed to
    // stop them.
    StopGimmickEffects(-1);
    StopWallEffects();
    *this = StoryUnitState{};
}

bool StoryUnitState::ContainsUnit(int32_t id) {
    if (id < 0) return false;
    StoryFieldWorld& world = GetStoryFieldWorld();
    const int32_t kind = world.MapKind();
    if (kind == kMapKindStoryField || (kind == kMapKindAnotherWorld && world.CaptureActive())) {
        for (const FormationSlot& slot : Get().formation) {
            if (slot.memberId == id) return true;
        }
    }
    return world.OrderListContains(id);
}

void StoryUnitState::SetFormation(const int32_t* ids, const uint8_t* attributesA, const uint8_t* attributesB,
                                  int32_t count) {
    if (ids == nullptr) return;
    // Slots from count on keep their old members, and a count above 9 is cut to 9.
    const int32_t n = std::clamp(count, 0, kSlots);
    for (int32_t i = 0; i < n; ++i) {
        FormationSlot& slot = formation[static_cast<size_t>(i)];
        slot.memberId = ids[i];
        if (attributesA) slot.attributeA = attributesA[i];
        if (attributesB) slot.attributeB = attributesB[i];
    }
    GetStoryFieldWorld().RefreshItemWindows();
}

void StoryUnitState::SetUnitOrders(const uint8_t* reaction, const uint8_t* battle, const uint8_t* move,
                                   int32_t count) {
    const int32_t n = std::clamp(count, 0, kUnits);
    for (int32_t k = 0; k < n; ++k) {
        UnitOrder& order = orders[static_cast<size_t>(k)];
        if (reaction) order.reaction = reaction[k];
        if (battle) order.battle = battle[k];
        if (move) order.move = move[k];
    }
}

void StoryUnitState::SetUnitOrder(int32_t unit, uint8_t reaction, uint8_t battle, uint8_t move) {
    if (unit < 0 || unit >= kUnits) return;
    UnitOrder& order = orders[static_cast<size_t>(unit)];
    order.reaction = reaction;
    order.battle = battle;
    order.move = move;
}

void StoryUnitState::ClearUnitOrders() { orders = {}; }

void StoryUnitState::ResetUnitOrders() {
    for (UnitOrder& order : orders) {
        order.revivable = 0;
        order.countdownStart = static_cast<uint32_t>(-1);
        order.reviveCountdown = 0;
    }
}

void StoryUnitState::SetReviveCountdown(int32_t unit, int32_t seconds) {
    if (unit < 0 || unit >= kUnits) return;
    UnitOrder& order = orders[static_cast<size_t>(unit)];
    order.reviveCountdown = static_cast<int16_t>(seconds);
    order.countdownStart = GetStoryFieldWorld().Now();
    // 0 makes the unit revivable at once, a positive value starts the countdown, and a negative
    // one leaves IsDown false.
    order.revivable = seconds == 0 ? 1 : 0;
}

// Reading also writes: with 30 seconds set and 12400 ms passed the result is 18, but once nothing
// is left the unit is marked revivable here. -1 means an invalid unit or one without a status.
int32_t StoryUnitState::GetReviveCountdown(int32_t unit) {
    if (unit < 0 || unit >= kUnits || FindUnitStatus(unit) == nullptr) return -1;
    UnitOrder& order = orders[static_cast<size_t>(unit)];
    const auto elapsed = static_cast<int32_t>((GetStoryFieldWorld().Now() - order.countdownStart) / 1000);
    const int32_t left = order.reviveCountdown - elapsed;
    if (left > 0) return left;
    order.revivable = 1;
    order.countdownStart = 0;
    order.reviveCountdown = 0;
    return 0;
}

void StoryUnitState::UpdateUnitStatus(int32_t unit, const std::array<int32_t, 3>& memberValues, int32_t present,
                                      int32_t x, int32_t y, const std::array<uint8_t, 3>& health) {
    if (unit < 0 || unit >= kUnits) return;
    // Has to be taken before units[unit], which inserts a missing entry. A count that changed asks
    // for the full window refresh, an equal one only for the title.
    const int32_t before = GetUnitCount();
    UnitStatus& status = units[unit];
    status.unitIndex = unit;
    if (present >= 0) status.present = present;
    status.x = static_cast<uint8_t>(x);
    status.y = static_cast<uint8_t>(y);
    for (size_t m = 0; m < 3; ++m) {
        if (memberValues[m] >= 0) status.memberValues[m] = memberValues[m];
    }
    status.health = health;
    const StoryFieldWindowHooks& hooks = GetStoryFieldWindowHooks();
    if (!hooks.unitWindowExists || !hooks.unitWindowExists()) return;
    if (GetUnitCount() == before) {
        if (hooks.refreshUnitTitle) hooks.refreshUnitTitle();
    } else if (hooks.refreshUnitWindow) {
        hooks.refreshUnitWindow();
    }
}

const UnitStatus* StoryUnitState::FindUnitStatus(int32_t unit) const {
    const auto it = units.find(unit);
    return it == units.end() ? nullptr : &it->second;
}

// The highest known index plus one, not the number of entries: if only unit 2 was reported, the
// count is 3.
int32_t StoryUnitState::GetUnitCount() const { return units.empty() ? 0 : units.rbegin()->first + 1; }

bool StoryUnitState::UnitHasMembers(int32_t unit) const {
    if (unit < 0 || unit >= kUnits) return false;
    // Unit 2, for example, covers slots 6 to 8.
    for (int32_t m = 0; m < 3; ++m) {
        if (formation[static_cast<size_t>(unit * 3 + m)].memberId > 0) return true;
    }
    return false;
}
