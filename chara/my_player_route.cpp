// The own player's route following: the local route of the node graph
// walked node by node with corners cut where a straight line allows, and the
// hand-over to the gates of the world route.
#include <cmath>

#include "chara/chara_manager.h"
#include "chara/chara_picking.h"
#include "chara/member_follow.h"
#include "chara/my_player.h"
#include "chara/route_window_hooks.h"

namespace {

// Both ends are inclusive: 10000000 and 10999999 count as gates, 11000000 does not.
constexpr int32_t kGateFirst = 10000000;
constexpr int32_t kGateLast = 10999999;
bool IsGate(int32_t id) { return id >= kGateFirst && id <= kGateLast; }
// Must equal the number the route hooks write in ReserveTalk, which is spelled there as a plain 6.
constexpr int32_t kReserveTalk = 6;
constexpr int32_t kTalkApproachRange = 3;

void (*g_routeConfirmHook)() = nullptr;
void (*g_routeDisplayHook)() = nullptr;

}  // namespace

// There is one slot, so a second call replaces the earlier hook; null switches it off, since the
// run function checks before calling.
void SetRouteConfirmHook(void (*hook)()) { g_routeConfirmHook = hook; }

void RunRouteConfirmHook() {
    if (g_routeConfirmHook != nullptr) g_routeConfirmHook();
}

void SetRouteDisplayHook(void (*hook)()) { g_routeDisplayHook = hook; }

void RunRouteDisplayHook() {
    if (g_routeDisplayHook != nullptr) g_routeDisplayHook();
}

// The world position is cut to 16-bit integers, dropping the fraction, so the cell's world
// coordinates must fit that range.
void CMyPlayerChara::WalkTo(RouteCell cell) {
    const Vector3 c = GetCharaWorld().CellToWorld(cell.x, cell.y);
    MoveTo(static_cast<int16_t>(c.x), static_cast<int16_t>(c.z), -1, GetRunStyle() ? 7 : 6);
}

// A character to talk to stands on the goal: the walk ends at the nearest
// cell within reach of it that a straight line leads to, else at the goal.
RouteCell CMyPlayerChara::ApproachCell(RouteCell goal) const {
    const CharaWorld& world = GetCharaWorld();
    CellPos near;
    // No cell within reach leaves `near` unused and the goal itself is walked to.
    if (!FindApproachCell(GetCellX(), GetCellY(), goal.x, goal.y, kTalkApproachRange, world.GridWidth(),
                          world.GridHeight(), &near))
        return goal;
    return RouteCell{near.x, near.y};
}

// Searches the local path, then takes one of three ways: wait for a confirmation, follow the path
// at once, or start the world route when the search has just asked for one.
void CMyPlayerChara::StartRoute(RouteCell goal, bool goalFlag, bool confirm) {
    CharaWorld& world = GetCharaWorld();
    following_ = 0;
    if (world.GetNodeCount() == 0) {
        world.AddLogText("GAME_ROUTESEARCH_ERROR3");
        return;
    }
    // Read before FindPath because the search can turn the flag on. Off before and on after means
    // that this very search needs a world route; in the other cases the local path is followed.
    const bool finalBefore = world.WorldRoute().finalTarget;
    world.FindPath(&route_, RouteCell{GetCellX(), GetCellY()}, goal, goalFlag);
    if (route_.empty()) {
        world.WorldRoute().Clear();
        ReturnToIdle();
        return;
    }
    goal_ = goal;
    // The goal and final cell are kept but following_ stays 0, so the player stands idle until a
    // later call starts the route.
    if (confirm) {
        ReturnToIdle();
        world.WorldRoute().finalCellX = goal.x;
        world.WorldRoute().finalCellY = goal.y;
        world.AskRouteConfirm();
        RunRouteConfirmHook();
        return;
    }
    if (finalBefore || !world.WorldRoute().finalTarget) {
        BeginFollowRoute();
        return;
    }
    // Kept so that the last leg, after the gates, can look the character up again and reserve the
    // talk anew.
    if (world.reservedAction == kReserveTalk) world.WorldRoute().finalTargetId = world.reservedTargetId;
    world.WorldRoute().finalCellX = goal.x;
    world.WorldRoute().finalCellY = goal.y;
    // No gate has been passed yet, hence false. The call comes back into StartRoute with a gate's
    // cell, but finalTarget is then already set, so that inner call follows its path instead of
    // recursing further.
    AdvanceWorldRoute(false);
}

void CMyPlayerChara::BeginFollowRoute() {
    CharaWorld& world = GetCharaWorld();
    // A reservation whose character is not present is dropped, otherwise ContinueRoute would end
    // the walk beside the goal for a talk that cannot happen.
    if (FindClientChara(world.reservedTargetId) == nullptr) {
        world.reservedTargetId = 0;
        world.reservedAction = 0;
    }
    following_ = 1;
    ContinueRoute(false);
}

// Issues one walk per call. With dropFirst the front node counts as reached. For nodes A and B the
// calls walk to A, to B, to the goal, and the fourth finds the route already empty, which means
// the goal itself was reached.
void CMyPlayerChara::ContinueRoute(bool dropFirst) {
    CharaWorld& world = GetCharaWorld();
    if (following_ != 0) {
        bool ranOut = false;
        if (dropFirst) {
            if (route_.empty()) ranOut = true;
            else route_.pop_front();
        }
        if (!ranOut) {
            // Runs before the front node is read, since it can drop that node or empty the route,
            // in which case the goal is walked to directly.
            ShortcutRoute();
            if (!route_.empty()) {
                const RouteNode* node = world.FindNode(route_.front().nodeId);
                if (node == nullptr) {
                    StopRouteSearch(false);
                    return;
                }
                WalkTo(RouteCell{node->x, node->y});
                world.SetCurrentNode(node->id, GetPosition());
                return;
            }
            // With no current node, GetRemainingRouteLength measures straight to goal_.
            world.SetCurrentNode(-1, Vector3{});
            WalkTo(world.reservedAction == kReserveTalk ? ApproachCell(goal_) : goal_);
            return;
        }
    }
    if (following_ != 0) SetArrived(true);
    WorldRouteState& route = world.WorldRoute();
    // Gates left over mean that the goal just reached belongs to a gate, not to the end of the
    // journey. The flag marks the world route as unfinished until AdvanceWorldRoute clears it.
    if (!route.gates.empty()) {
        route.continueFlag = true;
        return;
    }
    if (route.continueFlag) return;
    // Following a member has no end of its own: the goal is voided and the player idles, while
    // following_ and the world route stay as they are.
    if (route.followMode) {
        goal_ = RouteCell{-1, -1};
        ReturnToIdle();
        return;
    }
    world.PlayOwnCharaMarkerEffect(1);
    StopRouteSearch(true);
    ReturnToIdle();
}

// Drops leading nodes that the player can bypass in a straight line from the present cell, and
// finally the whole route if the goal can be reached that way. True when something was dropped.
bool CMyPlayerChara::ShortcutRoute() {
    const CharaWorld& world = GetCharaWorld();
    const RouteCell me{GetCellX(), GetCellY()};
    int32_t nearEvent = -1;
    // Called for the event id it hands back; the result is ignored. When the player and the goal
    // share an event, the nodes are kept as searched.
    world.IsCellFree(me, 0, &nearEvent);
    if (nearEvent > 0) {
        int32_t goalEvent = -1;
        world.IsCellFree(goal_, 0, &goalEvent);
        if (goalEvent == nearEvent) return false;
    }
    if (route_.empty()) return false;
    const RouteNode* q = world.FindNode(route_.front().nodeId);
    if (q == nullptr) return false;
    bool dropped = false;
    for (auto it = std::next(route_.begin()); it != route_.end();) {
        const RouteNode* p = world.FindNode(it->nodeId);
        if (p == nullptr) {
            ++it;
            continue;
        }
        const RouteCell pc{p->x, p->y};
        const RouteCell qc{q->x, q->y};
        // The front node goes only if passing it is strictly longer than going direct and the
        // direct line is walkable. With straight-line distances, from (0,0) via (3,0) to (3,4) is
        // 7 against 5, so it may go; via (3,0) to (6,0) is 6 against 6, so it stays.
        if (!(CellDistance(pc, qc) + CellDistance(qc, me) > CellDistance(pc, me)) ||
            !world.IsLineWalkable(me, pc, -1, true, false))
            break;
        // erase returns the entry after the removed one, which is the current one, so the
        // increment is needed to move on.
        it = route_.erase(std::prev(it));
        ++it;
        q = p;
        dropped = true;
    }
    // The loop removes only entries before the current one, so at least one is left and front() is
    // valid here.
    q = world.FindNode(route_.front().nodeId);
    if (q != nullptr) {
        int32_t goalId = -1;
        world.GetCellEventId(goal_.x, goal_.y, &goalId);
        // A goal lying on a gate passes that gate's id to the line test; other goals pass -1.
        const int32_t allowed = IsGate(goalId) ? goalId : -1;
        const RouteCell qc{q->x, q->y};
        if (CellDistance(goal_, qc) + CellDistance(qc, me) > CellDistance(goal_, me) &&
            world.IsLineWalkable(me, goal_, allowed, allowed > 0, false)) {
            route_.clear();
            dropped = true;
        }
    }
    return dropped;
}

// Takes the next leg of the world route: to the next gate while there are any, then to the final
// target or back to member following. `arrived` means the front gate has been passed and can be
// struck off.
void CMyPlayerChara::AdvanceWorldRoute(bool arrived) {
    CharaWorld& world = GetCharaWorld();
    WorldRouteState& route = world.WorldRoute();
    route.continueFlag = false;
    bool reached = false;
    if (arrived && !route.gates.empty()) {
        route.gates.erase(route.gates.begin());
        if (route.gates.empty()) {
            reached = true;
        } else if (world.GateMapId(route.gates.front()) / 100 == world.GetCurrentMapId() / 100) {
            // Map ids are compared without their last two digits: 1203 and 1207 both give 12, so
            // the remaining gates are no longer needed.
            route.gates.clear();
            reached = true;
        } else {
            // The remaining gates are searched again from the present cell to the map of the last
            // gate; without such a map or route the search stops with its message.
            const int32_t lastMap = world.GateMapId(route.gates.back());
            if (lastMap == 0 || !world.BuildWorldRoute(RouteCell{GetCellX(), GetCellY()}, lastMap)) {
                StopRouteSearch(false);
                return;
            }
            route.continueFlag = false;
        }
    }
    if (!route.gates.empty()) {
        RouteCell cell;
        bool isCharacter = false;
        int32_t characterId = -1;
        if (world.FindGateCell(route.gates.front(), &cell, &isCharacter, &characterId)) {
            // A gate can be a character. Reserving the talk makes the last walk end within reach
            // of it instead of on its cell.
            if (isCharacter) {
                world.reservedAction = kReserveTalk;
                world.reservedTargetId = characterId;
            }
            StartRoute(cell, true, false);
            return;
        }
        route.gates.clear();
        ReturnToIdle();
        return;
    }
    if (IsFollowingRoute() || reached) {
        if (route.followMode) {
            goal_ = RouteCell{-1, -1};
            ResetMemberFollowTimer();
            // Zero seconds have passed; the call lets the following react at once rather than on
            // the next frame.
            UpdateMemberFollow(*this, 0.0f);
            return;
        }
        if (route.finalTarget) {
            const int32_t targetId = route.finalTargetId;
            RouteCell cell{route.finalCellX, route.finalCellY};
            const bool found = FindClientChara(targetId) != nullptr;
            if (found) {
                world.reservedAction = kReserveTalk;
                world.reservedTargetId = targetId;
            } else if (route.warpSearch) {
                cell = world.NearestGateCell(cell);
            }
            // The flag is off during StartRoute so that it can tell whether this search asks for
            // another world route. Id and flag are written back afterwards because an empty path
            // clears the whole world route state.
            route.finalTarget = false;
            StartRoute(cell, !found, false);
            route.finalTargetId = targetId;
            route.finalTarget = true;
            return;
        }
        world.PlayOwnCharaMarkerEffect(1);
        if (IsFollowingRoute()) {
            StopRouteSearch(true);
            ReturnToIdle();
            return;
        }
        // StopRouteSearch returns at once when nothing is being followed, so the state is cleared
        // directly here.
        route.Clear();
    }
    ReturnToIdle();
}

void CMyPlayerChara::StartWorldRoute() {
    GetCharaWorld().PlayOwnCharaMarkerEffect(0);
    AdvanceWorldRoute(false);
}

// Does nothing while no route is followed, leaving the world route untouched. `silent` suppresses
// the effect and the log line, not the clearing.
void CMyPlayerChara::StopRouteSearch(bool silent) {
    if (following_ == 0) return;
    CharaWorld& world = GetCharaWorld();
    if (!silent) {
        world.PlayOwnCharaMarkerEffect(2);
        world.AddLogText("GAME_ROUTESEARCH_STOP");
    }
    route_.clear();
    world.WorldRoute().Clear();
    following_ = 0;
    ResetMemberFollowTimer();
    world.SetCurrentNode(-1, Vector3{});
}

// Adds the leg lengths of the nodes still listed to the distance to the current node, or to the
// goal without one. Legs 10 and 5 with 3.5 to the node give 18.5, returned as 18.
int32_t CMyPlayerChara::GetRemainingRouteLength() const {
    const CharaWorld& world = GetCharaWorld();
    float total = 0;
    for (const RouteStep& step : route_) total += static_cast<float>(step.legLength);
    const RouteCell me{GetCellX(), GetCellY()};
    const RouteNode* node = world.GetCurrentNode() >= 0 ? world.FindNode(world.GetCurrentNode()) : nullptr;
    total += node != nullptr ? CellDistance(me, RouteCell{node->x, node->y}) : CellDistance(me, goal_);
    return static_cast<int32_t>(total);
}

