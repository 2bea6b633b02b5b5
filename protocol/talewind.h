/*
 * Declares the wire layout of the book's records and the handlers that take them. The tag structs
 * give a field its wire type and a name for Get, and the order inside each Msg is the order of the
 * fields in the record. A tag can serve several messages, so its meaning depends on the handler
 * that reads it.
 */
#pragma once
// The another-world book: its pages, pieces, making, switching and removal
// of the active page, the talewind point distribution, and the active pages
// of players.
#include <cstdint>

#include "session/message_layout.h"

namespace talewind {
struct Result : wire::u8 {};
struct Page : wire::u16 {};
struct InUseMode : wire::u8 {};
struct SkillIds : wire::u16s<6> {};
struct Levels : wire::bytes<6> {};
struct ItemIds : wire::u16s<6> {};
struct Amounts : wire::u64s<6> {};
struct Points : wire::u64 {};
// The book update reads this as the point pool, the piece result as the value handed to
// ApplyPieces.
struct Value64 : wire::u64 {};
struct PageIds : wire::u16s<7> {};
// Read as the piece masks of the entries in PageIds, matched by index.
struct PageValues : wire::u64s<7> {};
// Read as the entries' levels, not as flags.
struct PageFlags : wire::bytes<7> {};
// The level of the entry just made; together with the page it finds the table row.
struct Variant : wire::u8 {};
struct PlayerId : wire::u32 {};
}  // namespace talewind

using TalewindPageStateMsg = wire::Msg<9120, talewind::InUseMode, talewind::Page>;
using TalewindSkillListMsg = wire::Msg<9121, talewind::SkillIds, talewind::Levels>;
using TalewindDistributeResultMsg =
    wire::Msg<9123, talewind::Result, talewind::ItemIds, talewind::Amounts, talewind::Points>;
using TalewindBookUpdateMsg = wire::Msg<9125, wire::rep<4, wire::u8>, talewind::Value64, talewind::PageIds,
                                        talewind::PageValues, talewind::PageFlags, wire::rep<6, wire::u64s<7>>>;
using TalewindPieceResultMsg = wire::Msg<9127, talewind::Result, talewind::Page, talewind::Value64>;
using TalewindMakeResultMsg = wire::Msg<9129, talewind::Result, talewind::Page, talewind::Variant>;
using TalewindPageChangeResultMsg = wire::Msg<9131, talewind::Result, talewind::Page>;
using TalewindPageRemoveResultMsg = wire::Msg<9133, talewind::Result, talewind::Page>;
using TalewindPlayerPageMsg = wire::Msg<9134, talewind::PlayerId, talewind::Page>;

int32_t OnTalewindPageState(const RecordView<TalewindPageStateMsg>& msg);
int32_t OnTalewindSkillList(const RecordView<TalewindSkillListMsg>& msg);
int32_t OnTalewindDistributeResult(const RecordView<TalewindDistributeResultMsg>& msg);
int32_t OnTalewindBookUpdate(const RecordView<TalewindBookUpdateMsg>& msg);
int32_t OnTalewindPieceResult(const RecordView<TalewindPieceResultMsg>& msg);
int32_t OnTalewindMakeResult(const RecordView<TalewindMakeResultMsg>& msg);
int32_t OnTalewindPageChangeResult(const RecordView<TalewindPageChangeResultMsg>& msg);
// Uses only the result: the page in the record is not read, since a removal always ends with no
// page equipped.
int32_t OnTalewindPageRemoveResult(const RecordView<TalewindPageRemoveResultMsg>& msg);
int32_t OnTalewindPlayerPage(const RecordView<TalewindPlayerPageMsg>& msg);
