/*
 * Binds each message id to its list of fields, and declares one handler for each message. Most
 * fields are tag types of their own, so a handler asks for a field by type, and two fields with
 * the same wire type cannot be confused. The order of the types in an alias is part of the layout.
 */
#pragma once
// The bingo card, the bulletin board and the monster and boss searches that
// mark the map.
#include <cstdint>

#include "session/message_layout.h"

namespace bingo_board {
struct Numbers : wire::u32s<9> {};
// Progress by cell, paired by index with Numbers; the handler accepts a shorter list.
struct States : wire::u32s<9> {};
// Stored as the claimed byte of the bingo state.
struct Value : wire::u8 {};
struct Result : wire::u32 {};
struct Fee : wire::u32 {};  // the posting fee
// Epoch seconds, where 0 shows no date. Entry k belongs with entry k of the three string lists
// below.
struct Times : wire::u32s<5> {};
struct Authors : wire::strs<49, 5> {};
struct Titles : wire::strs<127, 5> {};
struct Bodies : wire::strs<1023, 5> {};
struct MonsterIds : wire::u32s<40> {};
// One byte for each coordinate; x and y at the same index make one mark.
struct MobCellsX : wire::bytes<30> {};
struct MobCellsY : wire::bytes<30> {};
struct BossCellsX : wire::bytes<10> {};
struct BossCellsY : wire::bytes<10> {};
}  // namespace bingo_board

using BingoCardMsg = wire::Msg<9230, bingo_board::Numbers, bingo_board::States, bingo_board::Value>;
using BingoCardUpdateMsg = wire::Msg<9231, bingo_board::Numbers, bingo_board::States, bingo_board::Value>;
using BingoRewardResultMsg = wire::Msg<9233, wire::u8, wire::u16, wire::u32, wire::u32, bingo_board::Value>;
using BbsOpenMsg = wire::Msg<6900, bingo_board::Fee>;
using BbsPostResultMsg = wire::Msg<6911, bingo_board::Result>;
using BbsPageMsg =
    wire::Msg<6921, wire::u32, bingo_board::Times, bingo_board::Authors, bingo_board::Titles, bingo_board::Bodies>;
using MobSearchListMsg = wire::Msg<1686, bingo_board::MonsterIds>;
using MobSearchResultMsg = wire::Msg<1688, bingo_board::MobCellsX, bingo_board::MobCellsY>;
using BossSearchResultMsg = wire::Msg<1690, bingo_board::BossCellsX, bingo_board::BossCellsY>;
using BossSearchClearMsg = wire::Msg<1691>;

int32_t OnBingoCard(const RecordView<BingoCardMsg>& msg);
int32_t OnBingoCardUpdate(const RecordView<BingoCardUpdateMsg>& msg);
int32_t OnBingoRewardResult(const RecordView<BingoRewardResultMsg>& msg);
int32_t OnBbsOpen(const RecordView<BbsOpenMsg>& msg);
int32_t OnBbsPostResult(const RecordView<BbsPostResultMsg>& msg);
int32_t OnBbsPage(const RecordView<BbsPageMsg>& msg);
int32_t OnMobSearchList(const RecordView<MobSearchListMsg>& msg);
int32_t OnMobSearchResult(const RecordView<MobSearchResultMsg>& msg);
int32_t OnBossSearchResult(const RecordView<BossSearchResultMsg>& msg);
int32_t OnBossSearchClear(const RecordView<BossSearchClearMsg>& msg);
