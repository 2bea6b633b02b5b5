/*
 * Answers whether the own player may act now, and holds the state of the action in progress. Each
 * rule runs a fixed row of tests; the first that fails refuses and may write its reason to the
 * client log, so the order of tests decides which reason is seen. The setters, the rules and the
 * resets share one state block, and the reserved action and target id are also copied to the
 * character world. The resets at the end take that state back, hide the markers and, where asked,
 * tell the server.
 */
#include "game/player_actions.h"

#include <string>
#include <string_view>

#include "services/desktop_view.h"
#include "services/log/log_lines.h"
#include "services/logout_request.h"
#include "field/map_change_request.h"
#include "services/window_registry.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/text/text_table.h"
#include "effect/effect.h"
#include "effect/effect_manager.h"
#include "field/camera.h"
#include "game/furniture_placement.h"
#include "game/server_events.h"
#include "session/game_send.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_window.h"

namespace {

PlayerActionState g_state;
// Zero silences the reasons only; the rules refuse just the same.
int32_t g_reasonLog = 0;

// The mask contains the kOutOfBody bit, so a rule that tests BadStatus refuses an out-of-body
// player without a test of its own.
constexpr uint32_t kBadStatus0 = 0x2001CE;
constexpr uint32_t kOutOfBody = 0x200000;

const CClientBaseChara* AsClient(const CCharacter* c) { return dynamic_cast<const CClientBaseChara*>(c); }

// Refuses with a reason for the client log (empty: silent).
bool Refuse(const char16_t* reason) {
    // The result is false in each case, so a rule can return this call directly. A null reason is
    // how a rule refuses without a log line even while logging is on.
    if (g_reasonLog != 0 && reason != nullptr) WriteClientLogByMode(reason, 1, 0, 0, 1);
    return false;
}

const CClientBaseChara* RidePetOf(const CClientBaseChara& c) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    return m != nullptr && c.GetRidePetId() > 0 ? m->FindRidePet(c.GetRidePetId()) : nullptr;
}
// A casting ride pet blocks its rider like the rider's own skill. Without a pet, or when the
// manager does not find it, the answer is false.
bool RidePetCasts(const CClientBaseChara& c) {
    const CClientBaseChara* pet = RidePetOf(c);
    return pet != nullptr && pet->GetActionState() == 5;
}
// Wider than open windows: GetBusyWindowState also answers non-zero for the castle flight camera
// and for a seated player, so the rules that call this refuse then too.
bool Event() { return IsEventCommandWaiting() || GetBusyWindowState() != 0; }
// Any non-zero action state counts here. AttackRule and CanMyPlayerUseSkill let some states pass
// and therefore test the state themselves.
bool SkillBusy(const CClientBaseChara& c) { return c.GetActionState() != 0 || RidePetCasts(c); }
bool BadStatus(const CClientBaseChara& c) {
    return (c.GetStatusWord(0) & kBadStatus0) != 0 || (c.GetStatusWord(1) & 0x100) != 0;
}
bool IsHeld(const CClientBaseChara& c) { return (c.GetStatusWord(6) & 0x40) != 0; }
bool OutOfBody(const CClientBaseChara& c) { return (c.GetStatusWord(0) & kOutOfBody) != 0; }
bool AwaitingPickup(const CClientBaseChara& c) {
    // Being one's own possession host marks the wait to be picked up. IsPossessing is true then as
    // well, so a rule that refuses on IsPossessing covers this case already.
    return c.IsPossessing() && c.GetPossessionHostId() == c.GetObjectIdSigned();
}
bool LongRange(const CClientBaseChara& c) {
    // The long-range state exists on the own player's class only; for another character the cast
    // gives null and the answer is false.
    const auto* me = dynamic_cast<const CMyPlayerChara*>(&c);
    return me != nullptr && me->GetLongRangeState() != 0;
}
bool Jumping(const CClientBaseChara& c) { return c.GetJumpKind() != 0; }

// Capacity or payload over (the manager shows each message once).
bool LoadOver() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr && manager->IsLoadOver(false);
}

// The next load test shows its message again.
void ResetLoadOverShown() {
    // Called before LoadOver where each attempt should bring the message up again. Without it the
    // manager, having shown the message once, would refuse in silence.
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->ResetLoadOverShown();
}

// Filled by position in the rules below, so a change in the order of the fields must be made in
// each caller's list too. A null text makes that refusal silent.
struct AccessTexts {
    const char16_t* none;
    const char16_t* event;
    const char16_t* dead;
    const char16_t* possessing;
    const char16_t* skill;
    const char16_t* item;
};

// With busyWindows false an open window does not refuse, but a waiting event command still does.
bool AccessRule(const CCharacter* player, bool busyWindows, const AccessTexts& t) {
    const CClientBaseChara* c = AsClient(player);
    if (c == nullptr) return Refuse(t.none);
    if (IsEventCommandWaiting() || (busyWindows && GetBusyWindowState() != 0)) return Refuse(t.event);
    if (c->IsDead()) return Refuse(t.dead);
    if (c->IsPossessing()) return Refuse(t.possessing);
    if (SkillBusy(*c)) return Refuse(t.skill);
    if (c->GetItemUseState() != 0) return Refuse(t.item);
    if (OutOfBody(*c)) return Refuse(nullptr);
    return true;
}

struct AttackTexts {
    const char16_t* none;
    const char16_t* dead;
    const char16_t* waiting;
    const char16_t* possessing;
    const char16_t* attacking;
    const char16_t* skill;
    const char16_t* event;
    const char16_t* load;
    const char16_t* status;
};

// Shared by the melee and long-range rules, which differ in their texts only. The load test runs
// without ResetLoadOverShown, so repeated attack attempts do not bring its message back by
// themselves.
bool AttackRule(const CCharacter* player, const AttackTexts& t) {
    const CClientBaseChara* c = AsClient(player);
    if (c == nullptr) return Refuse(t.none);
    if (c->IsDead()) return Refuse(t.dead);
    if (LongRange(*c)) return Refuse(nullptr);
    if (g_state.awaitingAttackResult != 0) return Refuse(t.waiting);
    if (c->IsPossessing()) return Refuse(t.possessing);
    if (c->IsAttacking()) return Refuse(t.attacking);
    const int32_t s = c->GetActionState();
    // Action states 3, 4 and 5 block an attack; states 1 and 2 pass, unlike in SkillBusy.
    if (s == 3 || s == 4 || s == 5 || RidePetCasts(*c)) return Refuse(t.skill);
    if (Event()) return Refuse(t.event);
    if (LoadOver()) return Refuse(t.load);
    if (BadStatus(*c)) return Refuse(t.status);
    return !IsHeld(*c);
}

struct ItemTexts {
    const char16_t* none;
    const char16_t* dead;
    const char16_t* using_;
    const char16_t* event;
    const char16_t* longRange;
    const char16_t* skill;
    const char16_t* pickup;
    const char16_t* status;
};

// Both item rules end here. With warp set, a warp state other than 0 also refuses, after the other
// tests and without a log line.
bool UseItemRule(const CCharacter* player, bool warp) {
    static const ItemTexts t{u"自キャラ不在：アイテム使用不可\n",         u"死亡中：アイテム使用不可\n",
                             u"アイテム使用中：アイテム使用不可\n",       u"イベント中：アイテム使用不可\n",
                             u"遠距離攻撃処理中：アイテム使用不可\n",     u"スキル使用中：アイテム使用不可\n",
                             u"拾われ待ち中：アイテム使用不可\n",         u"状態異常：アイテム使用不可\n"};
    const CClientBaseChara* c = AsClient(player);
    if (c == nullptr) return Refuse(t.none);
    if (c->IsDead()) return Refuse(t.dead);
    if (c->GetItemUseState() != 0) return Refuse(t.using_);
    if (Event()) return Refuse(t.event);
    if (LongRange(*c)) return Refuse(t.longRange);
    if (SkillBusy(*c)) return Refuse(t.skill);
    if (AwaitingPickup(*c)) return Refuse(t.pickup);
    if (BadStatus(*c)) return Refuse(t.status);
    // The held and warp tests give no reason, so a refusal here leaves nothing in the log.
    return !IsHeld(*c) && (!warp || c->GetWarpState() == 0);
}

// The steps common to both equip rules. Only item-use state 2, the wait for the result, blocks
// equipping; the other item-use states pass. The caller must have checked the character for null.
bool EquipSteps(const CClientBaseChara& c, bool withPossession) {
    if (g_state.awaitingAttackResult != 0) return Refuse(u"攻撃結果待ち中：アイテム装備不可\n");
    if (LongRange(c)) return Refuse(u"遠距離攻撃処理中：アイテム装備不可\n");
    if (SkillBusy(c)) return Refuse(u"スキル使用中：アイテム装備不可\n");
    if (c.GetItemUseState() == 2) return Refuse(u"アイテム使用結果待ち中：アイテム装備不可\n");
    if (withPossession && c.IsPossessing()) return Refuse(u"憑依中：アイテム装備不可\n");
    if (c.IsDead()) return Refuse(u"死亡中：アイテム装備不可\n");
    if (OutOfBody(c)) return Refuse(nullptr);
    return c.GetWarpState() == 0;
}

// A negative id means that no marker was made. The effect manager may also no longer know the id,
// so callers test for null.
CEffect* MarkerEffect(int32_t id) { return id >= 0 ? CEffectManager::Instance().FindEffect(id) : nullptr; }

void ShowMarker(int32_t id, bool on) {
    if (CEffect* e = MarkerEffect(id)) e->SetVisible(on);
}

}  // namespace

PlayerActionState& GetPlayerActionState() { return g_state; }

void ResetPlayerActionStateBlock() {
    // The marker ids outlive the reset because they are the only link to effects that the effect
    // manager still holds. Cleared, those effects could no longer be hidden or moved.
    const PlayerActionState markers = g_state;
    g_state = PlayerActionState{};
    g_state.destinationMarker = markers.destinationMarker;
    g_state.targetMarkers[0] = markers.targetMarkers[0];
    g_state.targetMarkers[1] = markers.targetMarkers[1];
}

// The character code keeps its own copy of the reserved action and target
// (the own player's arrival reads them there).
void SetReservedAction(int32_t action) {
    g_state.reservedAction = action;
    // Both copies must change together, so the action should be set through this function and not
    // in the state block directly.
    GetCharaWorld().reservedAction = action;
}
int32_t GetReservedAction() { return g_state.reservedAction; }

void SetActionMode(int32_t mode) {
    g_state.actionMode = mode;
    // Leaving a mode drops the cursor that belonged to it; entering another mode keeps the icon
    // until SetCursorIcon changes it.
    if (mode == kModeNormal) g_state.cursorIcon = 0;
}
int32_t GetActionMode() { return g_state.actionMode; }
void SetContinuousAttack(int32_t on) { g_state.continuousAttack = on != 0 ? 1 : 0; }
int32_t GetContinuousAttack() { return g_state.continuousAttack; }
void SetReservedTargetId(int32_t id) {
    g_state.reservedTargetId = id;
    GetCharaWorld().reservedTargetId = id;
}
int32_t GetReservedTargetId() { return g_state.reservedTargetId; }
void SetReservedCell(int32_t x, int32_t y) {
    g_state.reservedCellX = x;
    g_state.reservedCellY = y;
}
void SetReservedItem(int32_t serial) { g_state.reservedItem = serial; }
int32_t GetReservedItem() { return g_state.reservedItem; }
int32_t GetMarkedTargetId() { return g_state.markedTargetId; }
void SetCursorIcon(int32_t icon) { g_state.cursorIcon = icon; }
int32_t GetCursorIcon() { return g_state.cursorIcon; }

bool IsPlayerInActionMode() { return g_state.actionMode != 0; }
void SetPlayerActionMode(int32_t mode) { SetActionMode(mode); }
void ResetPlayerActionState() { ResetMyPlayerActionState(); }

// Any non-zero value is stored as 1. While it is set, attacks, moves, skills and equipping are
// refused, until an answer, StopMyPlayerActions with cancels or CheckAttackTarget clears it.
void SetAwaitingAttackResult(int32_t state) { g_state.awaitingAttackResult = state != 0 ? 1 : 0; }
int32_t GetAwaitingAttackResult() { return g_state.awaitingAttackResult; }
void SetCurrentAttackTarget(uint32_t target) { g_state.attackTargetId = static_cast<int32_t>(target); }
uint32_t GetCurrentAttackTarget() { return static_cast<uint32_t>(g_state.attackTargetId); }
void SetReservedSkill(int32_t skill, int32_t level) {
    g_state.reservedSkill = skill;
    // A level without a skill has no meaning: skill 0 with level 5 stores level 0.
    g_state.reservedSkillLevel = skill != 0 ? level : 0;
}
int32_t GetReservedSkill() { return g_state.reservedSkill; }
int32_t GetReservedSkillLevel() { return g_state.reservedSkillLevel; }

void SetActionReasonLog(int32_t on) { g_reasonLog = on; }

// ---- rules ----

bool CanMyPlayerAccessNpc(const CCharacter* player) {
    return AccessRule(player, true,
                      {u"自キャラ不在：NPCアクセス不可\n", u"イベント中：NPCアクセス不可", u"死亡中：NPCアクセス不可\n",
                       u"憑依中：NPCアクセス不可\n", u"スキル使用中：NPCアクセス不可\n",
                       u"アイテム使用中：NPCアクセス不可\n"});
}

bool CanMyPlayerAccessNpc2(const CCharacter* player) {
    // False leaves out the window test, so this variant still allows access while a blocking
    // window is open.
    return AccessRule(player, false,
                      {u"自キャラ不在：NPCアクセス不可\n", u"イベント中：NPCアクセス不可", u"死亡中：NPCアクセス不可\n",
                       u"憑依中：NPCアクセス不可\n", u"スキル使用中：NPCアクセス不可\n",
                       u"アイテム使用中：NPCアクセス不可\n"});
}

bool CanMyPlayerAccessMapObject(const CCharacter* player) {
    return AccessRule(player, true,
                      {u"自キャラ不在：マップオブジェアクセス不可\n", u"イベント中：マップオブジェアクセス不可\n",
                       u"死亡中：マップオブジェアクセス不可\n", u"憑依中：マップオブジェアクセス不可\n",
                       u"スキル使用中：マップオブジェアクセス不可\n", u"アイテム使用中：マップオブジェアクセス不可\n"});
}

bool CanMyPlayerLongRangeAttack(const CCharacter* player) {
    // The last text is null, so a bad status refuses a long-range attack silently, while the melee
    // rule logs it.
    return AttackRule(player, {u"自キャラ不在：遠距離攻撃不可\n", u"死亡中：遠距離攻撃不可\n",
                               u"攻撃結果待ち：遠距離攻撃不可\n", u"憑依中：遠距離攻撃不可\n",
                               u"攻撃中：遠距離攻撃不可\n", u"スキル使用中：遠距離攻撃不可\n",
                               u"イベント中：遠距離攻撃不可\n",
                               u"キャパシティー・ペイロードオーバー：遠距離攻撃不可\n", nullptr});
}

bool CanMyPlayerMeleeAttack(const CCharacter* player) {
    return AttackRule(player, {u"自キャラ不在：近距離攻撃不可\n", u"死亡中：近距離攻撃不可\n",
                               u"攻撃結果待ち：近距離攻撃不可\n", u"憑依中：近距離攻撃不可\n",
                               u"攻撃中：近距離攻撃不可\n", u"スキル使用中：近距離攻撃不可\n",
                               u"イベント中：近距離攻撃不可\n",
                               u"キャパシティー・ペイロードオーバー：近距離攻撃不可\n", u"状態異常：近距離攻撃不可\n"});
}

bool CanMyPlayerMove(const CCharacter* player) {
    const CClientBaseChara* c = AsClient(player);
    if (c == nullptr) return false;
    if (SkillBusy(*c)) return Refuse(u"スキル使用中：移動不可\n");
    const int32_t item = c->GetItemUseState();
    // State 1 blocks moving except while furniture is being placed, when the player may still
    // walk. States 2 and 4 block in every mode; state 3 passes this test.
    if ((item == 1 && g_state.actionMode != kModePlaceFurniture) || item == 2 || item == 4)
        return Refuse(u"アイテム使用中：移動不可\n");
    if (LongRange(*c)) return Refuse(u"遠距離攻撃中：移動不可\n");
    // These reservations wait for the walk that is already under way, and a new move would take
    // the player away from its goal. Other reservations go on to the tests below.
    switch (g_state.reservedAction) {
        case kReserveSkillChara:
        case kReserveSkillGround: return Refuse(u"移動後にスキルを使用：移動不可\n");
        case kReserveItemChara:
        case kReserveItemGround: return Refuse(u"移動後にアイテムを使用：移動不可\n");
        case kReserveLongRange: return Refuse(u"移動後に遠距離攻撃：移動不可\n");
        case kReserveNpc: return Refuse(u"移動後にNPCアクセス：移動不可\n");
        default: break;
    }
    if (Event()) return Refuse(u"イベント中：移動不可\n");
    if (c->IsAttacking()) return Refuse(u"攻撃中：移動不可\n");
    if (g_state.awaitingAttackResult != 0) return Refuse(u"攻撃結果待ち：移動不可\n");
    if (c->IsPossessing()) return Refuse(u"憑依中：移動不可\n");
    if (c->IsDead()) return Refuse(u"死亡中：移動不可\n");
    if (!c->CanAct()) return Refuse(u"状態異常：移動不可\n");
    // Asking this rule has an effect: once the tests above pass, a running logout is cancelled,
    // even if a test below then refuses. Call it for a real attempt to move, not merely to draw a
    // state.
    if (IsLogoutRunning()) CancelRunningLogout();
    if (c->IsTrading()) return Refuse(u"トレード中：移動不可\n");
    if (Jumping(*c) || c->KeepsDirection()) return Refuse(nullptr);
    if (g_state.actionMode != kModeNormal && g_state.actionMode != kModePlaceFurniture) return Refuse(nullptr);
    // Only warp state 2 stops a move, whereas the other rules that look at the warp state require
    // it to be 0.
    return c->GetWarpState() != 2;
}

bool CanMyPlayerUseSkill(const CCharacter* player, int32_t skill) {
    const CClientBaseChara* c = AsClient(player);
    if (c == nullptr) return Refuse(u"自キャラ不在：スキル使用不可\n");
    if (IsMapChangeInProgress()) return Refuse(nullptr);
    if (c->IsDead()) return Refuse(u"死亡中：スキル使用不可\n");
    if (LongRange(*c)) return Refuse(u"遠距離攻撃中：スキル使用不可\n");
    if (g_state.awaitingAttackResult != 0) return Refuse(u"攻撃結果待ち中：スキル使用不可\n");
    if (c->IsAttacking()) return Refuse(u"攻撃中：スキル使用不可\n");
    const int32_t s = c->GetActionState();
    // States 0 and 1 are free for a new skill. The one exception to a busy state is skill 3311 in
    // state 3: it passes there but is refused in state 4 like the others.
    const bool busy = (s != 0 && s != 1) || RidePetCasts(*c);
    if (busy && !(skill == 3311 && s == 3)) return Refuse(u"スキル使用中：スキル使用不可\n");
    if (Jumping(*c)) return Refuse(u"回り込み中：スキル使用不可\n");
    if (Event()) return Refuse(u"イベント中：スキル使用不可\n");
    if (AwaitingPickup(*c)) return Refuse(u"拾われ待ち中：スキル使用不可\n");
    // These three skills stay usable with the load exceeded. For the others the reset comes first,
    // so each attempt shows the player the message again.
    if (skill != 2395 && skill != 3360 && skill != 3361) {
        ResetLoadOverShown();
        if (LoadOver()) return Refuse(u"ペイロード・キャパシティーオーバー：スキル使用不可\n");
    }
    if (g_state.actionMode == kModePlaceFurniture) return Refuse(nullptr);
    // Skills test one more status bit, in word 5, than the other rules that call BadStatus.
    if (BadStatus(*c) || (c->GetStatusWord(5) & 0x2) != 0) return Refuse(u"状態異常：スキル使用不可\n");
    if (IsHeld(*c)) return Refuse(nullptr);
    return c->GetWarpState() == 0;
}

bool CanMyPlayerUseItem(const CCharacter* player) { return UseItemRule(player, false); }
bool CanMyPlayerUseItem2(const CCharacter* player) { return UseItemRule(player, true); }

bool CanMyPlayerDropItem(const CCharacter* player) {
    const CClientBaseChara* c = AsClient(player);
    if (c == nullptr) return false;
    if (Event()) return Refuse(u"イベント中：アイテムドロップ不可\n");
    // Only the wait for an item result blocks dropping; an item use in state 1 does not.
    if (c->GetItemUseState() == 2) return Refuse(u"アイテム使用結果待ち中：アイテムドロップ不可\n");
    if (c->IsPossessing()) return Refuse(u"憑依中：アイテムドロップ不可\n");
    if (c->IsDead()) return Refuse(u"死亡中：アイテムドロップ不可\n");
    if (OutOfBody(*c)) return Refuse(u"幽体離脱中：アイテムドロップ不可\n");
    return c->GetWarpState() == 0;
}

bool CanMyPlayerMoveItem(const CCharacter* player) {
    const CClientBaseChara* c = AsClient(player);
    if (c == nullptr) return false;
    if (Event()) return Refuse(u"イベント中：アイテム移動不可\n");
    if (c->GetItemUseState() == 2) return Refuse(u"アイテム使用結果待ち中：アイテム移動不可\n");
    if (c->IsPossessing()) return Refuse(u"憑依中：アイテム移動不可\n");
    if (c->IsDead()) return Refuse(u"死亡中：アイテム移動不可\n");
    // The same tests as for dropping, but being out of body is refused without a reason in the
    // log.
    if (OutOfBody(*c)) return Refuse(nullptr);
    return c->GetWarpState() == 0;
}

bool CanMyPlayerEquipItemNow(const CCharacter* player) {
    const CClientBaseChara* c = AsClient(player);
    // Skips the event and window test and the possession test that CanMyPlayerEquipItem adds; the
    // other steps are the same.
    return c != nullptr && EquipSteps(*c, false);
}

bool CanMyPlayerEquipItem(const CCharacter* player) {
    const CClientBaseChara* c = AsClient(player);
    if (c == nullptr) return false;
    if (Event()) return Refuse(u"イベント中：アイテム装備不可\n");
    return EquipSteps(*c, true);
}

bool CanMyPlayerPickUpItem(const CCharacter* player) {
    const CClientBaseChara* c = AsClient(player);
    if (c == nullptr) return false;
    if (Event()) return Refuse(u"イベント中：アイテムを拾えません\n");
    if (c->IsPossessing()) return Refuse(u"憑依中：アイテムを拾えません\n");
    if (c->IsDead()) return Refuse(u"死亡中：アイテムを拾えません\n");
    // Narrower than BadStatus: two bits of word 0 stop a pick-up. A word of 0x40 refuses, while
    // 0x2 passes here though BadStatus would refuse it.
    if ((c->GetStatusWord(0) & (kOutOfBody | 0x40)) != 0) return Refuse(u"状態異常：アイテムを拾えません\n");
    return c->GetWarpState() == 0;
}

bool CanMyPlayerPossess(const CCharacter* player) {
    const CClientBaseChara* c = AsClient(player);
    if (c == nullptr) return false;
    if (Event()) return Refuse(u"イベント中：憑依不可\n");
    if (c->IsPossessing()) return Refuse(u"憑依中：憑依不可\n");
    if (c->IsDead()) return Refuse(u"死亡中：憑依不可\n");
    // As for skills, the reset makes the load message appear on each attempt to possess.
    ResetLoadOverShown();
    if (LoadOver()) return Refuse(u"キャパシティー・ペイロードオーバー：憑依不可\n");
    if (BadStatus(*c)) return Refuse(u"状態異常：憑依不可\n");
    return c->GetWarpState() == 0;
}

// Returns the code of the first match, or 0 when nothing blocks. The order of the rows decides,
// not the size of the code: with the windows of 17 and 13 both blocking, the answer is 17 because
// its row comes first.
int32_t GetBusyWindowState() {
    struct Busy {
        int32_t code;
        std::string_view names[3];
    };
    // In test order; the names are the windows' registry names (the golem,
    // item-use, chip shop, expansion shop and farm windows register under
    // their class names). Windows that
    // block only in some state (the item-use box without its pass-through
    // flag, the hair try-on in its mode 2, the another-world order list and
    // the story field room on an entry with flag bit 0) answer that through
    // their registry entry's blocksActions test.
    static const Busy kBusy[] = {
        {1, {"CGolemSellShopSetWnd"}}, {2, {"CGolemSellShopWnd"}},
        {3, {"CGolemHockSetWnd"}},     {4, {"CGolemHockWnd"}},
        {5, {"TradeWnd"}},             {6, {"CGolemWHouseWnd"}},
        {7, {"NpcChoiceWin", "ClientChoiceWin", "RideChoiceWin"}},
        {8, {"SyntheDlg"}},            {9, {"RepairWnd"}},
        {10, {"StallWnd"}},            {11, {"StallSellWnd"}},
        {12, {"ReinforceWnd"}},        {17, {"IrisCardExtensionWnd"}},
        {18, {"IrisCardAssembleWnd"}}, {13, {"ArmorFusionWnd"}},
        {24, {"DemReinforceWnd"}},     {21, {"DemArmorFusionWnd"}},
        {14, {"HairBinderWnd"}},       {15, {"JobSwitchWnd", "JobSwitchFinishWnd"}},
        {16, {"CItemUseMsgWnd"}},       {19, {"IrisCardReplaceWnd"}},
        {20, {"DemicWnd"}},            {22, {"CDemChipShopWnd"}},
        {23, {"EventNaviWnd"}},        {26, {"ItemTransWnd", "TransSelectWnd", "ItemTransListWnd"}},
        {25, {"ReFortifyListWnd", "ReFortifyWnd"}},
        {27, {"PotentialForceListWnd", "PotentialForceWnd"}},
        {28, {"FusionReleaseListWnd"}},
    };
    // A table of its own because the camera test, code 29, has its place between the two.
    static const Busy kBusyAfterCamera[] = {
        {31, {"SetExpansionWnd"}}, {30, {"CGetExpansionWnd"}},   {32, {"CSowSeedWnd"}},
        {33, {"CCropInfoWnd"}},    {34, {"CCropListWnd"}},        {35, {"FaceChangeViewWnd"}},
        {36, {"HairTryOnWindow"}}, {37, {"BrowserWnd"}},    {39, {"AnotherOrderListWnd"}},
        {40, {"StoryFieldRoomWnd"}}, {41, {"MannequinWindow"}}, {42, {"FreeShopWindow"}},
    };
    auto open = [](const Busy& b) {
        // Rows with fewer than three names leave the remaining slots empty, and those are skipped.
        // One blocking name is enough for the row's code.
        for (std::string_view n : b.names)
            if (!n.empty() && IsGameWindowBlockingActions(n)) return true;
        return false;
    };
    for (const Busy& b : kBusy)
        if (open(b)) return b.code;
    if (GetMainCamera().GetMode() == kCameraModeCastleFlight) return 29;
    for (const Busy& b : kBusyAfterCamera)
        if (open(b)) return b.code;
    const CCharacter* me = CCharaMngForCli::GetMyPlayer();
    // Tested last, so a blocking window or the flight camera hides the seated code 38.
    if (me != nullptr && me->IsSeated()) return 38;
    return 0;
}

// ---- resets ----

void HideDestinationMarker() {
    g_state.destinationShown = false;
    // The effect is hidden and not destroyed, and its id stays in the state for the next use.
    ShowMarker(g_state.destinationMarker, false);
}

void ClearMarkedTarget() {
    g_state.targetMarkersShown = false;
    for (int32_t id : g_state.targetMarkers) ShowMarker(id, false);
    // -1 means that no target is marked. The hidden markers keep their last owner until
    // SetMarkedTarget gives them a new one.
    g_state.markedTargetId = -1;
}

void ResetMyPlayerActionState() {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CClientBaseChara* me = m != nullptr ? m->GetMyPlayerChara() : nullptr;
    // Without a character only the mode can be taken back; the furniture state below stays as it
    // is.
    if (me == nullptr) {
        SetActionMode(kModeNormal);
        return;
    }
    // Only state 1 is taken back, for the skill as for the item. Later states stay, such as item
    // state 2, which waits for a result.
    if (me->GetActionState() == 1) me->SetActionState(0);
    if (me->GetItemUseState() == 1) me->SetItemUseState(0);
    SetActionMode(kModeNormal);
    g_state.placementItem = 0;
    CloseFurnitureSetting();
    if (g_state.movingFurniture != 0) {
        // The furniture being moved was hidden, so both of its possible objects are shown and
        // marked as placed again. For a moved id of 12 these are 12 and 10012; an id that is not
        // found is skipped. This must run before the id is cleared below.
        for (int32_t id : {g_state.movedFurnitureId, g_state.movedFurnitureId + 10000})
            if (auto* f = dynamic_cast<CFurniture*>(m->FindFurniture(id))) {
                f->SetHiddenFlag(false);
                f->GetValues().placed = 1;
            }
        g_state.movingFurniture = 0;
        g_state.movedFurnitureId = -1;
    }
}

void CancelMyPlayerAction() {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CClientBaseChara* me = m != nullptr ? m->GetMyPlayerChara() : nullptr;
    if (me == nullptr) return;
    g_state.continuousAttack = 0;
    // An attack under way is left to finish. Clearing the continuous flag first is enough to end
    // the series, and the stance, markers and reservation stay as they are.
    if (me->IsAttacking()) return;
    SendBattleStance(0);
    me->ReturnToIdle();
    if (me->GetActionState() == 1) me->SetActionState(0);
    if (me->GetItemUseState() == 1) me->SetItemUseState(0);
    SetActionMode(kModeNormal);
    HideDestinationMarker();
    ClearMarkedTarget();
    SetReservedAction(kReserveNone);
    g_state.placementItem = 0;
}

// Stops the route, the reservation, the continuous attack and the markers, and does so even
// without a character; the steps that need one are skipped. Unlike CancelMyPlayerAction it does
// not hold back during an attack.
void StopMyPlayerActions(bool sendCancels) {
    CharaWorld& world = GetCharaWorld();
    // The continue flag falls before the search is stopped and the route cleared, so the walk is
    // not taken up again in between.
    world.WorldRoute().continueFlag = false;
    CCharaMngForCli* m = CCharaMngForCli::Get();
    CMyPlayerChara* me = m != nullptr ? m->GetMyPlayerChara() : nullptr;
    if (me != nullptr) me->StopRouteSearch(false);
    world.WorldRoute().Clear();
    SendBattleStance(0);
    if (me != nullptr) me->SetMotionLock(0);
    SetReservedAction(kReserveNone);
    g_state.continuousAttack = 0;
    HideDestinationMarker();
    ClearMarkedTarget();
    // Without cancels the wait for an attack result remains set, so the server's answer is still
    // expected.
    if (!sendCancels) return;
    if (g_state.awaitingAttackResult != 0) {
        // The flag is cleared together with sending the cancel, so a second call does not send it
        // again.
        g_state.awaitingAttackResult = 0;
        SendActionCancel3990();
    }
    if (me != nullptr && me->GetLongRangeState() != 0) SendActionEnd4015();
}

// Ends the wait for an attack result when the target is gone, dead or no longer live. Otherwise
// the flag could stay set with no answer to come, and the rules would go on refusing attacks,
// moves and skills.
void CheckAttackTarget() {
    if (g_state.awaitingAttackResult == 0) return;
    CCharaMngForCli* m = CCharaMngForCli::Get();
    const CCharacter* target = m != nullptr ? m->FindChara(g_state.attackTargetId) : nullptr;
    const auto* client = AsClient(target);
    if (client != nullptr && client->IsLive() && !client->IsDead()) return;
    g_state.attackTargetId = -1;
    g_state.awaitingAttackResult = 0;
    g_state.continuousAttack = 0;
}

namespace {
// A popup menu or a control holding the mouse capture owns the mouse.
bool PopupOwnsMouse() { return IsPopupMenuOpen() || vanta::IsCtrlCaptureActive() != 0; }
}  // namespace

void SetMarkedTarget(int32_t id) {
    // Nothing is marked while the screen fades (a map change, an event's fade).
    if (GetScreenFadeMode() != 0) return;
    CCharaMngForCli* m = CCharaMngForCli::Get();
    // The markers move only when the mouse is free and the character is known.
    if (!PopupOwnsMouse() && m != nullptr && m->FindChara(id) != nullptr) {
        for (int32_t marker : g_state.targetMarkers) {
            if (CEffect* e = MarkerEffect(marker)) {
                // The same marker effects are handed from target to target; the owner is set
                // before they are shown, so they do not appear at the previous one.
                e->owner = id;
                e->SetVisible(true);
            }
        }
        g_state.targetMarkersShown = true;
    }
    // Stored even when the markers were not moved, so GetMarkedTargetId can name a target that has
    // no marker on screen.
    g_state.markedTargetId = id;
}
