#pragma once
// Attack messages from the server: attack results for any attacker, the
// battle stance and attack state value of a character, and the own player's
// charged (long-range) attack.
#include <cstdint>

#include "session/message_layout.h"

namespace attack_msgs {
struct Attacker : wire::u32 {};
struct Target : wire::u32 {};
struct Targets : wire::u32s<10> {};
struct Kind : wire::u8 {};
struct Values : wire::rep<3, wire::u64> {};      // the first, second and third value
struct ValueLists : wire::rep<3, wire::u64s<10>> {};
struct Tail : wire::rep<3, wire::u32> {};        // result code, delay, a value not read
struct ResultCodes : wire::u32s<10> {};
struct FlagBytes : wire::bytes<10> {};
struct Trailing : wire::rep<3, wire::u32> {};    // delay, a value not read, trailing 0
struct Trailing1 : wire::u8 {};
struct CharaId : wire::u32 {};
struct Stance : wire::u8 {};
struct ChargeMs : wire::u32 {};
struct Ignored : wire::u8 {};
struct Value : wire::u8 {};
}  // namespace attack_msgs

using AttackResultMsg = wire::Msg<4001, attack_msgs::Attacker, attack_msgs::Target, attack_msgs::Kind,
                                  attack_msgs::Values, attack_msgs::Tail>;
using AttackResultsMsg = wire::Msg<4002, attack_msgs::Attacker, attack_msgs::Targets, attack_msgs::Kind,
                                   attack_msgs::ValueLists, attack_msgs::ResultCodes, attack_msgs::FlagBytes,
                                   attack_msgs::Trailing, attack_msgs::Trailing1>;
using BattleStanceMsg4006 = wire::Msg<4006, attack_msgs::CharaId, attack_msgs::Stance>;
using LongRangeAttackStartMsg = wire::Msg<4011, attack_msgs::Target, attack_msgs::ChargeMs>;
using LongRangeAttackEndMsg = wire::Msg<4016, attack_msgs::Ignored>;
using LongRangeGaugeRestartMsg = wire::Msg<4018>;
using AttackStateValueMsg = wire::Msg<4031, attack_msgs::CharaId, attack_msgs::Value>;

int32_t OnAttackResult(const RecordView<AttackResultMsg>& msg);
int32_t OnAttackResults(const RecordView<AttackResultsMsg>& msg);
int32_t OnBattleStance(const RecordView<BattleStanceMsg4006>& msg);
int32_t OnLongRangeAttackStart(const RecordView<LongRangeAttackStartMsg>& msg);
int32_t OnLongRangeAttackEnd(const RecordView<LongRangeAttackEndMsg>& msg);
int32_t OnLongRangeGaugeRestart(const RecordView<LongRangeGaugeRestartMsg>& msg);
int32_t OnAttackStateValue(const RecordView<AttackStateValueMsg>& msg);

// The motion the own player charges with, by weapon type.
int32_t ChargeMotionOfWeapon(int32_t weaponType);
