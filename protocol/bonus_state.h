#pragma once
// The own player's bonus list (1630), its shop state (1685) and the
// character manager's flag (6705).
#include <cstdint>

#include "session/message_layout.h"

namespace bonus_state {
struct BonusId : wire::u32 {};
struct ItemId : wire::u32 {};
struct ValueC : wire::u32 {};
struct ValueD : wire::u32 {};
struct Text : wire::bytes<32> {};
struct ShopA : wire::u16 {};
struct ShopB : wire::u16 {};
struct ShopFlag : wire::u8 {};
struct Flag : wire::u8 {};
}  // namespace bonus_state

using BonusStateMsg = wire::Msg<1630, bonus_state::BonusId, bonus_state::ItemId, bonus_state::ValueC,
                                bonus_state::ValueD, bonus_state::Text>;
using PlayerShopStateMsg = wire::Msg<1685, bonus_state::ShopA, bonus_state::ShopB, bonus_state::ShopFlag>;
using CharaManagerFlagMsg = wire::Msg<6705, bonus_state::Flag>;

// The continue-buy box of a bonus whose item the player no longer owns
// closes by itself after this long.
constexpr uint32_t kBonusContinueBoxMs = 30000;

int32_t OnBonusState(const RecordView<BonusStateMsg>& msg);
int32_t OnPlayerShopState(const RecordView<PlayerShopStateMsg>& msg);
int32_t OnCharaManagerFlag(const RecordView<CharaManagerFlagMsg>& msg);
