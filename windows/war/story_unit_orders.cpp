/*
 * Turns clicks in the story unit windows into requests to the server and works out what those
 * windows show. Requests go through a replaceable set of send functions; a negative result counts
 * as failure. A request that was sent sets its window's pending flag, and while that flag is set
 * further clicks of that window are refused. Orders carry reaction, battle and move together, so
 * changing one resends the other two from the unit's current order. The remaining functions only
 * compute positions, sizes, images and member counts from their arguments.
 */
#include "windows/war/story_unit_orders.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "game/story_unit_state.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "windows/war/story_field.h"

namespace {

constexpr int32_t kStoryMoveLeftInset = 5;
constexpr int32_t kStoryMoveTopInset = 16;

StoryUnitSends DefaultStoryUnitSends() {
    StoryUnitSends s;
    s.order = [](int32_t unit, int32_t reaction, int32_t battle, int32_t move) {
        return SendStoryUnitOrder(unit, reaction, battle, move);
    };
    s.revive = [](int32_t unit) { return SendStoryUnitThink(unit); };
    s.moveTarget = [](int32_t unit, int32_t x, int32_t y) { return SendStoryUnitMove(unit, x, y); };
    return s;
}

void StoryUnitSystemLine(const char* key) { AddLogMessage(0, LookupTextF("%s", key).c_str()); }

// Sends an order for the unit with the window's pending flag; 1 when sent.
int32_t SendStoryOrder(int32_t unit, int32_t reaction, int32_t battle, int32_t move) {
    // The flag is set only after a successful send, so a failed one leaves the window free to try
    // again.
    if (GetStoryUnitSends().order(unit, reaction, battle, move) < 0) return 0;
    GetStoryFieldState().unit.pending = true;
    return 1;
}

}  // namespace

// Returns a reference to the one shared set, so a caller can replace single functions;
// ResetStoryUnitSends puts the defaults back.
StoryUnitSends& GetStoryUnitSends() {
    static StoryUnitSends sends = DefaultStoryUnitSends();
    return sends;
}

void ResetStoryUnitSends() { GetStoryUnitSends() = DefaultStoryUnitSends(); }

// Cycles 0, 1, 2, 0; a value above 2 also goes back to 0.
uint8_t NextStoryUnitMode(uint8_t mode) { return mode >= 2 ? 0 : static_cast<uint8_t>(mode + 1); }

int32_t RunStoryUnitCommand(int32_t id, const StoryUnitCommandContext& context) {
    StoryFieldState& windows = GetStoryFieldState();
    if (windows.unit.pending) return 0;
    StoryUnitState& state = StoryUnitState::Get();
    // Revive has three consecutive ids, one per unit. It is handled before the IsDown test below,
    // which would refuse a unit that is down.
    if (id >= kStoryUnitReviveId && id < kStoryUnitReviveId + 3) {
        if (GetStoryUnitSends().revive(id - kStoryUnitReviveId) < 0) return 0;
        windows.unit.pending = true;
        return 1;
    }
    if (id < kStoryUnitReactionId || id >= kStoryUnitReviveId) return 0;
    // Ids run in groups of three, one group per button and one id per unit: offset 7 from the
    // first id gives button 2, unit 1.
    const int32_t button = (id - kStoryUnitReactionId) / 3;
    const int32_t unit = (id - kStoryUnitReactionId) % 3;
    // The point is picked on the minimap's image: it must be there.
    if (button == 3 && context.openMiniMap && !context.openMiniMap()) {
        StoryUnitSystemLine("GAME_MINIMAP_OPENERROR");
        return 0;
    }
    // The order is read only for a unit that has a status; otherwise the click is dropped without
    // a message.
    if (state.FindUnitStatus(unit) == nullptr) return 0;
    const UnitOrder& order = state.orders[static_cast<size_t>(unit)];
    if (order.IsDown()) {
        StoryUnitSystemLine("GAME_STORYFIELDUNIT_ERRMSG_DEAD");
        return 0;
    }
    switch (button) {
    case 0:
        return SendStoryOrder(unit, NextStoryUnitMode(order.reaction), order.battle, order.move);
    case 1:
        return SendStoryOrder(unit, order.reaction, NextStoryUnitMode(order.battle), order.move);
    case 2:
        return SendStoryOrder(unit, order.reaction, order.battle, 0);
    default:
        // The move window opens only once the order with move 1 has been sent.
        if (SendStoryOrder(unit, order.reaction, order.battle, 1) == 0) return 0;
        if (context.openMoveWnd) context.openMoveWnd(unit);
        return 1;
    }
}

int32_t RunStoryUnitMenuChoice(int32_t unit, int32_t kind, int32_t choice) {
    const StoryFieldState& windows = GetStoryFieldState();
    // A menu can outlast the state it was opened in, so the window and its pending flag are
    // checked again when the choice arrives.
    if (!windows.unit.IsOpen() || windows.unit.pending || choice < 0 || choice > 2) return 0;
    const StoryUnitState& state = StoryUnitState::Get();
    if (state.FindUnitStatus(unit) == nullptr || unit < 0 || unit >= StoryUnitState::kUnits) return 0;
    const UnitOrder& order = state.orders[static_cast<size_t>(unit)];
    if (kind == 0) return SendStoryOrder(unit, choice, order.battle, order.move);
    if (kind == 1) return SendStoryOrder(unit, order.reaction, choice, order.move);
    return 0;
}

platform::Rect PlaceStoryUnitMenu(platform::Rect menu, int32_t x, int32_t y, const platform::Rect& desktop) {
    menu.Offset(x - menu.left, y - menu.top);
    // A menu past the right or bottom edge is pushed back by the overhang: left 900, width 200 and
    // a desktop ending at 1000 give left 800.
    if (menu.right > desktop.right) menu.Offset(desktop.right - menu.right, 0);
    if (menu.bottom > desktop.bottom) menu.Offset(0, desktop.bottom - menu.bottom);
    return menu;
}

StoryMoveArea FitStoryMoveArea(int32_t imageWidth, int32_t imageHeight, int32_t gridWidth, int32_t gridHeight) {
    StoryMoveArea a;
    a.area = imageWidth > 128 || imageHeight > 128 ? 256 : 128;
    // Centres the grid in the square: a grid 100 wide in a 128 area starts at 14. A grid larger
    // than the area starts at 0.
    a.offsetX = std::max(0, (a.area - gridWidth) / 2);
    a.offsetY = std::max(0, (a.area - gridHeight) / 2);
    return a;
}

int32_t RunStoryMoveClick(int32_t unit, const StoryMoveArea& area, int32_t px, int32_t py, int32_t gridWidth,
                          int32_t gridHeight) {
    StoryWindowLink& move = GetStoryFieldState().unitMove;
    // Converts window pixels to grid cells. With offsetX 14 the first column is at px 19, so px 25
    // gives x 6.
    const int32_t x = px - (area.offsetX + kStoryMoveLeftInset);
    const int32_t y = py - (area.offsetY + kStoryMoveTopInset);
    if (x < 0 || x >= gridWidth || y < 0 || y >= gridHeight || move.pending) return 0;
    if (GetStoryUnitSends().moveTarget(unit, x, y) < 0) return 0;
    move.pending = true;
    return 1;
}

int32_t StoryUnitDamageImage(int32_t health) {
    // The limits belong to the worse state: 25 is heavy, 26 to 50 is light, and from 51 there is
    // no damage image.
    if (health <= 0) return kStoryUnitDamageDown;
    if (health <= 25) return kStoryUnitDamageHeavy;
    if (health <= 50) return kStoryUnitDamageLight;
    return 0;
}

int32_t StoryUnitBarSprite(int32_t health) {
    if (health > 50) return kStoryUnitBarHigh;
    if (health > 25) return kStoryUnitBarMiddle;
    return kStoryUnitBarLow;
}

StoryUnitCount CountStoryUnitMembers(const StoryUnitState& state,
                                     const std::function<const StoryUnitTypeMembers*(int32_t unit)>& typeOf,
                                     int32_t style) {
    StoryUnitCount count;
    for (int32_t k = 0; k < StoryUnitState::kUnits; ++k) {
        const StoryUnitTypeMembers* type = typeOf ? typeOf(k) : nullptr;
        const UnitStatus* status = state.FindUnitStatus(k);
        if (type == nullptr || status == nullptr) continue;
        bool leaderGiven = false;
        for (int32_t m = 0; m < 3; ++m) {
            const StoryUnitTypeMember& member = (*type)[static_cast<size_t>(m)];
            StoryUnitMemberLook& look = count.members[static_cast<size_t>(k * 3 + m)];
            // Members of kind 2 exist only if the formation slot is filled; the others need an NPC
            // id. Slots are numbered unit * 3 + member, so unit 1, member 2 is slot 5.
            look.exists = member.kind == 2 ? state.formation[static_cast<size_t>(k * 3 + m)].memberId > 0
                                           : member.npcId > 0;
            if (!look.exists) continue;
            ++count.total;
            const int32_t health = status->health[static_cast<size_t>(m)];
            look.alive = health > 0;
            if (look.alive) {
                ++count.alive;
                // The leader is the first living member of the unit. With health 0, 40, 80 the
                // second member leads, and the unit adds 3 to total and 2 to alive. Style 2 marks
                // no leader.
                if (!leaderGiven && style != 2) look.leader = true;
                leaderGiven = true;
            }
            if (style != 2) look.damageImage = StoryUnitDamageImage(health);
            look.barSprite = StoryUnitBarSprite(health);
        }
    }
    return count;
}

int32_t StoryUnitWndHeight(int32_t unitCount, int32_t rowStep, int32_t baseHeight) {
    // The base height already holds the first unit, so 0 and 1 units give the same height; 3 units
    // with step 40 and base 100 give 180.
    return std::max(0, unitCount - 1) * rowStep + baseHeight;
}
