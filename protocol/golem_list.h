#pragma once
// The golem list (6370 entry, 6371 removal, 6372 open) with its search
// (6381 hit, 6382 end), the stamp cards (8050 every-day icon, 8053 login and
// campaign stamps) and the daily dungeon list (8055).
#include <cstdint>

#include "session/message_layout.h"

namespace golem_list {
struct GolemId : wire::u32 {};
struct Name : wire::bytes<32> {};
struct Comment : wire::bytes<256> {};
struct Value1 : wire::u32 {};
struct Value2 : wire::u8 {};
struct Value3 : wire::u32 {};
struct Ignored : wire::u32 {};
struct Filter : wire::u32 {};
struct IconValue : wire::u8 {};
struct Campaign : wire::u16 {};
struct StampValue : wire::u32 {};
struct Kind : wire::u8 {};
struct DungeonValue : wire::u32 {};
struct DungeonCodes : wire::bytes<5> {};
}  // namespace golem_list

using GolemListEntryMsg = wire::Msg<6370, golem_list::GolemId, golem_list::Name, golem_list::Comment,
                                    golem_list::Value1, golem_list::Value2, golem_list::Value3>;
using GolemListRemoveMsg = wire::Msg<6371, golem_list::GolemId, golem_list::Ignored>;
using GolemListOpenMsg = wire::Msg<6372, golem_list::Filter>;
using GolemSearchHitMsg = wire::Msg<6381, golem_list::GolemId>;
using GolemSearchEndMsg = wire::Msg<6382>;
using EveryDayIconValueMsg = wire::Msg<8050, golem_list::IconValue>;
using LoginStampCardMsg = wire::Msg<8053, golem_list::Campaign, golem_list::StampValue, golem_list::Kind>;
using DailyDungeonListMsg = wire::Msg<8055, golem_list::DungeonValue, golem_list::DungeonCodes>;

// Deferred event 57 opens the daily dungeon window: the code count, the
// value and one word per code.
constexpr int32_t kEventDailyDungeon = 57;

int32_t OnGolemListEntry(const RecordView<GolemListEntryMsg>& msg);
int32_t OnGolemListRemove(const RecordView<GolemListRemoveMsg>& msg);
int32_t OnGolemListOpen(const RecordView<GolemListOpenMsg>& msg);
int32_t OnGolemSearchHit(const RecordView<GolemSearchHitMsg>& msg);
int32_t OnGolemSearchEnd(const RecordView<GolemSearchEndMsg>& msg);
int32_t OnEveryDayIcon(const RecordView<EveryDayIconValueMsg>& msg);
int32_t OnLoginStampCard(const RecordView<LoginStampCardMsg>& msg);
int32_t OnDailyDungeonList(const RecordView<DailyDungeonListMsg>& msg);
