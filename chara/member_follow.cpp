#include "chara/member_follow.h"

#include <cstdlib>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/chara_picking.h"
#include "chara/chara_world.h"
#include "chara/my_player.h"
#include "data/world_map_tables.h"
#include "field/map_change_request.h"
#include "field/world_node_manager.h"
#include "game/member_manager.h"
#include "game/player_actions.h"
#include "session/game_send.h"

namespace {

// A followed member may stay out of sight this long after an update was due.
constexpr float kMemberFollowPatience = -10.0f;
constexpr float kMemberFollowStep = 1.0f;
constexpr float kMemberFollowGateWait = 5.0f;
constexpr int32_t kMemberFollowApproach = 3;

float& MemberFollowTimer() {
    static float timer = 0.0f;
    return timer;
}

struct FollowedMember {
    int32_t mapId = 0;
    RouteCell cell{};  // the last cell the party list heard of
};

// The party list's entry of the member, when it is marked present.
bool FindPresentPartyMember(int32_t memberId, FollowedMember* member) {
    const MemberEntry* entry = CPartyMng::GetInstance().FindMember(memberId);
    if (entry == nullptr || entry->online == 0) return false;
    member->mapId = entry->mapId;
    member->cell = RouteCell{entry->cellX, entry->cellY};
    return true;
}

void LeaveBattleToFollow() {
    SendBattleStance(0);
    SetContinuousAttack(0);
}

// Of the maps sharing the member's map name, the one to walk to: the
// member's own map unless the overlap table lists others; then the listed
// map of the same area that the world route reaches at the lowest cost.
int32_t ChooseFollowMap(int32_t memberMap, RouteCell from) {
    const std::vector<MapNameOverlapEntry> listed = CMapNameOverlapContainer::Instance().Find(memberMap);
    if (listed.empty()) return memberMap;
    for (const MapNameOverlapEntry& entry : listed)
        if (entry.mapId == memberMap) return memberMap;
    int32_t best = memberMap;
    int32_t bestCost = -1;
    for (const MapNameOverlapEntry& entry : listed) {
        if (entry.mapId / 100 != memberMap / 100) continue;
        WorldRoute route;
        int32_t cost = 0;
        if (!CWorldNodeManager::Instance().SearchWorldRoute(from, entry.mapId, route, &cost)) continue;
        if (bestCost < 0 || cost < bestCost) {
            best = entry.mapId;
            bestCost = cost;
        }
    }
    return best;
}

// The member stands on this map: a walk to its cell (its character's cell
// when it is in sight), or to a cell near it beside an event cell.
void FollowOnThisMap(CMyPlayerChara& me, int32_t memberId, RouteCell target) {
    CharaWorld& world = GetCharaWorld();
    WorldRouteState& route = world.WorldRoute();
    const RouteCell at{me.GetCellX(), me.GetCellY()};
    if (const CClientBaseChara* chara = FindClientChara(memberId)) target = RouteCell{chara->GetCellX(), chara->GetCellY()};
    if (target == at || target == me.GetGoalCell()) return;
    int32_t eventId = -1;
    world.IsCellFree(target, 0, &eventId);
    if (eventId > 0) {
        if (std::abs(target.x - at.x) < kMemberFollowApproach && std::abs(target.y - at.y) < kMemberFollowApproach) return;
        CellPos near;
        if (FindApproachCell(at.x, at.y, target.x, target.y, kMemberFollowApproach, world.GridWidth(), world.GridHeight(),
                             &near))
            target = RouteCell{near.x, near.y};
    }
    LeaveBattleToFollow();
    route.Clear();
    me.StartRoute(target, false, false);
    if (!route.gates.empty()) MemberFollowTimer() = kMemberFollowGateWait;
    route.followMode = true;
    route.followMemberId = memberId;
}

// The member is on another map: the world route there, unless the route
// already leads to it.
void FollowToOtherMap(CMyPlayerChara& me, int32_t memberId, int32_t memberMap) {
    CharaWorld& world = GetCharaWorld();
    WorldRouteState& route = world.WorldRoute();
    if (!route.gates.empty() && route.destinationMap / 100 == memberMap / 100) return;
    const RouteCell at{me.GetCellX(), me.GetCellY()};
    const int32_t targetMap = ChooseFollowMap(memberMap, at);
    if (!CWorldNodeManager::Instance().SearchRoute(at, targetMap, true, true)) {
        me.StopRouteSearch(false);
        return;
    }
    world.TakeSearchedRoute();
    LeaveBattleToFollow();
    route.followMode = true;
    route.followMemberId = memberId;
    me.AdvanceWorldRoute(false);
}

}  // namespace

void ResetMemberFollowTimer() { MemberFollowTimer() = 0.0f; }

float GetMemberFollowTimer() { return MemberFollowTimer(); }

void UpdateMemberFollow(CMyPlayerChara& me, float seconds) {
    CharaWorld& world = GetCharaWorld();
    WorldRouteState& route = world.WorldRoute();
    if (!route.followMode || IsMapChangeInProgress()) return;
    float& timer = MemberFollowTimer();
    timer -= seconds;
    if (timer > 0.0f) return;
    const int32_t memberId = route.followMemberId;
    FollowedMember member;
    if (!FindPresentPartyMember(memberId, &member)) {
        if (timer < kMemberFollowPatience) {
            world.AddLogText("GAME_ROUTESEARCH_TRACE_ERROR0");
            route.followMode = false;
            me.StopRouteSearch(false);
        }
        return;
    }
    if (world.GetNodeCount() == 0) {
        world.AddLogText("GAME_ROUTESEARCH_ERROR3");
        route.followMode = false;
        me.StopRouteSearch(false);
        return;
    }
    timer = kMemberFollowStep;
    if (!CanMyPlayerMove(&me)) return;
    if (member.mapId == world.GetCurrentMapId()) {
        FollowOnThisMap(me, memberId, member.cell);
    } else if (member.mapId > 0) {
        FollowToOtherMap(me, memberId, member.mapId);
    }
}
