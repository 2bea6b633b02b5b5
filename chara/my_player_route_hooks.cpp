/*
 * Connects the world route search to the own player through a hook object that the search's
 * manager calls. Requests to move, stop or start a route are passed on to the player's route
 * methods, while queries read the player's present state. The player is looked up anew on each
 * request, so the object itself holds no state and a missing player turns requests into no-ops.
 * Tracing a party member starts here too: the search decides whether it is possible, then the
 * shared world route is switched to follow mode.
 */
#include "chara/my_player_route_hooks.h"

#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/member_follow.h"
#include "chara/my_player.h"
#include "chara/route_window_hooks.h"
#include "effect/effect_manager.h"
#include "field/world_node_manager.h"
#include "game/member_lists.h"
#include "game/player_actions.h"
#include "session/game_send.h"

namespace {

CMyPlayerChara* Me() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
}

class OwnPlayerRouteHooks final : public WorldRouteHooks {
public:
    bool HasMyPlayer() const override { return Me() != nullptr; }
    RouteCell MyPlayerCell() const override {
        const CMyPlayerChara* me = Me();
        // Without a player the caller gets a default cell, so HasMyPlayer has to be asked to tell
        // the two apart.
        return me != nullptr ? RouteCell{me->GetCellX(), me->GetCellY()} : RouteCell{};
    }
    // The action rules decide the rest; a dead or leaving player stays.
    bool CanMyPlayerMove() const override {
        const CMyPlayerChara* me = Me();
        return me != nullptr && !me->IsDead() && me->GetLeavingState() == CClientBaseChara::kLeavingNone;
    }
    void MoveTo(const RouteCell& cell, bool exact) override {
        if (CMyPlayerChara* me = Me()) me->StartRoute(cell, exact, false);
    }
    void StartWorldRoute() override {
        // Has to come before the start, which goes straight on to read the gates of the world
        // route. It runs even without a player.
        GetCharaWorld().TakeSearchedRoute();
        if (CMyPlayerChara* me = Me()) me->StartWorldRoute();
    }
    void LeaveBattleStance() override {
        SendBattleStance(0);
        SetReservedSkill(0);
    }
    void StopRouteSearch() override {
        if (CMyPlayerChara* me = Me()) me->StopRouteSearch(false);
    }
    bool IsFollowingRoute() const override {
        const CMyPlayerChara* me = Me();
        return me != nullptr && me->IsFollowingRoute();
    }
    bool FindNpc(int32_t npcId, RouteCell* cell) const override {
        const CClientBaseChara* npc = FindClientChara(npcId);
        // The caller's cell is left untouched when the character is not present.
        if (npc == nullptr) return false;
        *cell = RouteCell{npc->GetCellX(), npc->GetCellY()};
        return true;
    }
    void ReserveTalk(int32_t npcId) override {
        GetCharaWorld().reservedAction = 6;
        GetCharaWorld().reservedTargetId = npcId;
    }
    void PlayMarkerEffect(int32_t effect) override {
        const CMyPlayerChara* me = Me();
        if (me == nullptr) return;
        const int32_t id = me->GetObjectIdSigned();
        CEffectManager::Instance().PlayEffectWithTarget(effect, me->GetPosition(), id, id, 1, -1.0f, true, nullptr);
    }
    bool IsPartyMemberPresent(int32_t memberId) const override {
        const MemberEntry* entry = CPartyMng::GetInstance().FindMember(memberId);
        return entry != nullptr && entry->online != 0;
    }
    void RefreshRouteDisplay() override { RunRouteDisplayHook(); }
    void ShowRouteForMap(int32_t) override {}
};

}  // namespace

void InstallOwnPlayerRouteHooks(bool on) {
    // Static because the manager keeps a pointer to it: the object must outlive this call.
    // Installing again passes the same object.
    static OwnPlayerRouteHooks hooks;
    CWorldNodeManager::Instance().SetHooks(on ? &hooks : nullptr);
}

bool StartPartyMemberTrace(int32_t memberId) {
    CWorldNodeManager& search = CWorldNodeManager::Instance();
    search.tracedMemberId = memberId;
    // Cleared first so that its value after StartTrace tells whether this attempt was accepted,
    // not an earlier one.
    search.traceActive = false;
    search.StartTrace();
    if (!search.traceActive) return false;
    WorldRouteState& route = GetCharaWorld().WorldRoute();
    // In this mode the end of a route hands back to member following instead of finishing the
    // journey. It is set only after acceptance, so a refusal leaves the world route as it was.
    route.followMode = true;
    route.followMemberId = memberId;
    ResetMemberFollowTimer();
    if (CMyPlayerChara* me = Me()) UpdateMemberFollow(*me, 0.0f);
    return true;
}
