#pragma once
// The record ids the realm's field scripts (events, combat, the map's
// characters) send to the client, and the status change's word count.
#include <cstdint>

namespace realm {

inline constexpr uint16_t kMsgGroundItemAppear = 2005;
inline constexpr uint16_t kMsgGroundItemLeave = 2015;
inline constexpr uint16_t kMsgAttackResult = 4001;
inline constexpr uint16_t kMsgCharaMove = 4601;
inline constexpr uint16_t kMsgPlayMotion = 4636;
inline constexpr uint16_t kMsgMonsterAppear = 4640;
inline constexpr uint16_t kMsgMonsterLeave = 4645;
inline constexpr uint16_t kMsgCharaStatus = 5500;
inline constexpr int kStatusWords = 11;  // the status change's words

}  // namespace realm
