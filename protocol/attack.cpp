/*
 * Applies attack messages to characters, the charge gauge and the attack presentation. The two
 * result handlers share one presentation call: a single result passes the addresses of its lone
 * values, a list passes arrays of ten. The own player's charge runs through the long-range state:
 * a start message is accepted in state 1 and moves it to 2, and a negative target or the end
 * message returns it to 0. The handlers return 0 even when they find no character to change.
 */
#include "protocol/attack.h"

#include <algorithm>
#include <array>

#include "app/scene_tasks.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "core/fs/client_log.h"
#include "effect/skill_presentation.h"
#include "game/efi_sprites.h"
#include "game/player_actions.h"
#include "platform/os/clock.h"
#include "protocol/record_lists.h"
#include "session/game_send.h"

namespace {

// Caps the target count and sizes the arrays handed to the presentation, in step with the
// ten-entry lists of the layouts.
constexpr int32_t kMaxTargets = 10;
constexpr int32_t kIdleMotion = 1;

CCharacter* FindChara(uint32_t id) {
    // Gives null while there is no manager, so a caller's one null check covers that case too.
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager ? manager->FindChara(static_cast<int32_t>(id)) : nullptr;
}

// A list of the record copied into a full-size array; entries the list does
// not hold read as zero.
template <class T, class S>
std::array<T, kMaxTargets> Padded(const S& list) {
    return PaddedList<T, kMaxTargets>(list);
}

void StopGauge() { GetLongAtkGauge().active = false; }

// A result of the own player's attack ends its wait for the result, so that
// it may act (and attack again) once the result is shown.
void EndOwnAttackWait(uint32_t attackerId) {
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    // Results come for any attacker; without the id comparison another character's hit would end
    // the own player's wait.
    if (manager != nullptr && manager->GetMyPlayerId() == static_cast<int32_t>(attackerId)) SetAwaitingAttackResult(0);
}

}  // namespace

int32_t ChargeMotionOfWeapon(int32_t weaponType) {
    // Type 10 gives motion 36, type 12 gives 40, and a type outside 10 to 13 gives 4.
    if (weaponType == 10) return 36;
    if (weaponType >= 11 && weaponType <= 13) return 40;
    return 4;
}

int32_t OnAttackResult(const RecordView<AttackResultMsg>& msg) {
    using namespace attack_msgs;
    const uint32_t target = msg.Get<Target>();
    const int64_t a = static_cast<int64_t>(msg.Get<Values>(0));
    const int64_t b = static_cast<int64_t>(msg.Get<Values>(1));
    const int64_t c = static_cast<int64_t>(msg.Get<Values>(2));
    const uint32_t code = msg.Get<Tail>(0);
    const auto delay = static_cast<int32_t>(msg.Get<Tail>(1));
    EndOwnAttackWait(msg.Get<Attacker>());
    // One target, so the addresses of the locals serve as arrays of one element; the null stands
    // for no flags.
    PresentAttackResult(1, static_cast<int32_t>(msg.Get<Attacker>()), &target, msg.Get<Kind>(), &a, &b, &c, &code,
                        nullptr, delay, 0, -1, -1);
    return 0;
}

int32_t OnAttackResults(const RecordView<AttackResultsMsg>& msg) {
    using namespace attack_msgs;
    const auto targetList = msg.Get<Targets>();
    // The target list alone sets the count. The other lists carry their own counts and are padded
    // to ten, so reading that many entries stays in bounds: with three targets and two codes, the
    // third code reads as 0.
    const int32_t count = std::min(targetList.count, kMaxTargets);
    const auto targets = Padded<uint32_t>(targetList);
    const auto a = Padded<int64_t>(msg.Get<ValueLists>(0));
    const auto b = Padded<int64_t>(msg.Get<ValueLists>(1));
    const auto c = Padded<int64_t>(msg.Get<ValueLists>(2));
    const auto codes = Padded<uint32_t>(msg.Get<ResultCodes>());
    const wire::ByteSpan flagList = msg.Get<FlagBytes>();
    std::array<uint8_t, kMaxTargets> flags{};
    std::copy_n(flagList.data, std::min(flagList.count, kMaxTargets), flags.begin());
    EndOwnAttackWait(msg.Get<Attacker>());
    // An empty flag list goes out as null rather than as ten zeros, which keeps absent flags
    // distinct from flags of 0.
    PresentAttackResult(count, static_cast<int32_t>(msg.Get<Attacker>()), targets.data(), msg.Get<Kind>(), a.data(),
                        b.data(), c.data(), codes.data(), flagList.count > 0 ? flags.data() : nullptr,
                        static_cast<int32_t>(msg.Get<Trailing>(0)), 0, static_cast<int32_t>(msg.Get<Trailing>(2)),
                        msg.Get<Trailing1>());
    return 0;
}

int32_t OnBattleStance(const RecordView<BattleStanceMsg4006>& msg) {
    using namespace attack_msgs;
    // A dynamic_cast of null gives null, so the check below covers both a character that was not
    // found and one of another class.
    auto* chara = dynamic_cast<CClientBaseChara*>(FindChara(msg.Get<CharaId>()));
    if (chara == nullptr) return 0;
    chara->GetBattleInfo().battleStance = msg.Get<Stance>();
    return 0;
}

int32_t OnAttackStateValue(const RecordView<AttackStateValueMsg>& msg) {
    using namespace attack_msgs;
    auto* chara = dynamic_cast<CClientBaseChara*>(FindChara(msg.Get<CharaId>()));
    if (chara == nullptr) return 0;
    chara->GetBattleInfo().attackStateValue = msg.Get<Value>();
    return 0;
}

int32_t OnLongRangeAttackStart(const RecordView<LongRangeAttackStartMsg>& msg) {
    using namespace attack_msgs;
    CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return 0;
    const auto target = static_cast<int32_t>(msg.Get<Target>());
    // The id is unsigned on the wire, and 0xFFFFFFFF becomes -1 here. A negative target calls the
    // charge off.
    if (target < 0) {
        me->SetLongRangeState(0);
        StopGauge();
        return 0;
    }
    // In any other state, including 2 with a charge already under way, the motion, reserved target
    // and gauge are left as they are.
    if (me->GetLongRangeState() != 1) {
        // The player is no longer waiting for this charge.
        SendActionEnd4015();
        return 0;
    }
    me->PlayMotion(ChargeMotionOfWeapon(me->GetWeaponType()), false);
    SetReservedTargetId(target);
    CLongAtkGauge& gauge = GetLongAtkGauge();
    gauge.targetId = target;
    // The charge time is counted from the local clock at the moment this message is handled.
    gauge.Start(msg.Get<ChargeMs>(), platform::TimeGetTime());
    me->SetLongRangeState(2);
    return 0;
}

int32_t OnLongRangeAttackEnd(const RecordView<LongRangeAttackEndMsg>&) {
    if (CMyPlayerChara* me = OwnPlayerChara()) {
        me->SetLongRangeState(0);
        StopGauge();
        // The idle motion replaces the charge whatever the motion table allows.
        me->SetForceMotion(true);
        me->PlayMotion(kIdleMotion, true);
    }
    // Outside the check above, so the reserved skill is cleared even without an own player.
    SetReservedSkill(0);
    return 0;
}

int32_t OnLongRangeGaugeRestart(const RecordView<LongRangeGaugeRestartMsg>&) {
    // This handler leaves the long-range state and the reserved target alone.
    GetLongAtkGauge().RestartClock(platform::TimeGetTime());
    return 0;
}
