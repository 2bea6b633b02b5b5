#pragma once
// A character's level-up and the own player's point balance and its
// notices.
#include <cstdint>

#include "session/message_layout.h"

namespace progress_msgs {
struct CharaId : wire::u32 {};
struct Levels : wire::rep<2, wire::u8> {};     // level, job level
struct Experience : wire::rep<2, wire::u32> {};  // experience, job experience
struct WideValues : wire::rep<2, wire::u64> {};
struct ClassValues : wire::rep<5, wire::u16> {};  // values 3 to 7
struct Kind : wire::u8 {};
struct Points : wire::u32 {};
struct PointKind : wire::u8 {};  // read as i8
struct Value : wire::u32 {};
struct Unread : wire::u32 {};
struct Text : wire::bytes<256> {};
}  // namespace progress_msgs

using CharaLevelUpMsg =
    wire::Msg<575, progress_msgs::CharaId, progress_msgs::Levels, progress_msgs::Experience,
              progress_msgs::WideValues, progress_msgs::ClassValues, progress_msgs::Kind>;
using PointUpdateMsg =
    wire::Msg<2542, progress_msgs::Points, progress_msgs::PointKind, progress_msgs::Value, progress_msgs::Unread>;
using Notice7336Msg = wire::Msg<7336, progress_msgs::Value, progress_msgs::Text>;

int32_t OnCharaLevelUp(const RecordView<CharaLevelUpMsg>& msg);
int32_t OnPointUpdate(const RecordView<PointUpdateMsg>& msg);
// The text is read and dropped.
int32_t OnNotice7336(const RecordView<Notice7336Msg>& msg);
