/*
 * Describes eleven messages as a number with a list of field tags, and declares one handler for
 * each. A handler reads a field by its tag, with an index where the tag repeats. Several tags
 * serve more than one message, Result and Value among them, so a change of width in one reaches
 * every message that lists it.
 */
#pragma once
// Trance (one character entering another's body at one of four places), the
// item trance of the own player, the linked characters of any character,
// and the transformation catalogue and status transfer.
#include <cstdint>

#include "game/trans_catalog.h"  // the catalogue items' serials
#include "session/message_layout.h"

namespace trance_msgs {
struct Trancer : wire::u32 {};
struct Host : wire::u32 {};
// Below zero it reports an error in 6011, 6051 and 6053. Otherwise it is the place in 6011 and the
// link slot in the other two.
struct Result : wire::u8 {};  // read as i8
// 0 to 3; a release with a higher place is dropped.
struct Place : wire::u8 {};
// Index 0 is x, index 1 is y.
struct Cell : wire::rep<2, wire::u8> {};
// 0 to 7, in steps of 45 degrees.
struct Direction : wire::u8 {};
struct Duration : wire::u32 {};
struct Value : wire::u32 {};
struct Name : wire::bytes<512> {};
struct Item : wire::bytes<512> {};
struct Page : wire::u16 {};  // read as i16
struct Pair : wire::rep<2, wire::u32> {};
struct C : wire::u8 {};
struct Words : wire::u32s<3> {};
// Each value is turned into a signed 16-bit number, so 65535 is read as -1.
struct Values : wire::u16s<14> {};
struct Tail : wire::rep<2, wire::u8> {};  // D, E
struct Serial : wire::u32 {};
struct CharaId : wire::u32 {};
struct Slot : wire::u8 {};
// Handed to UpdateLink in this order, the first as a signed number.
struct LinkValues : wire::rep<3, wire::u32> {};
struct ShowValues : wire::rep<3, wire::u8> {};  // A, B, a byte not read
}  // namespace trance_msgs

using TranceMsg = wire::Msg<6011, trance_msgs::Trancer, trance_msgs::Host, trance_msgs::Result>;
using TranceReleaseMsg = wire::Msg<6016, trance_msgs::Trancer, trance_msgs::Host, trance_msgs::Place,
                                   trance_msgs::Cell, trance_msgs::Direction>;
using TranceCastTimeMsg = wire::Msg<6020, trance_msgs::Duration>;
using TransCatalogEntryMsg = wire::Msg<6031, trance_msgs::Value, trance_msgs::Name, trance_msgs::Item>;
using TransCatalogPageMsg = wire::Msg<6032, trance_msgs::Page>;
using TransStatusMsg = wire::Msg<6034, trance_msgs::Result, trance_msgs::Pair, trance_msgs::C, trance_msgs::Words,
                                 trance_msgs::Values, trance_msgs::Tail>;
using TransItemInfoMsg = wire::Msg<6036, trance_msgs::Value, trance_msgs::Item>;
using ItemTranceMsg = wire::Msg<6051, trance_msgs::Serial, trance_msgs::Result, trance_msgs::Value>;
using ItemTranceReleaseMsg = wire::Msg<6053, trance_msgs::Result>;
using CharaLinkMsg = wire::Msg<6054, trance_msgs::CharaId, trance_msgs::Slot, trance_msgs::LinkValues>;
using CharaLinkShowMsg = wire::Msg<7390, trance_msgs::CharaId, trance_msgs::ShowValues>;

// The handlers return 0 in every case, also for a message they drop.
int32_t OnTrance(const RecordView<TranceMsg>& msg);
int32_t OnTranceRelease(const RecordView<TranceReleaseMsg>& msg);
int32_t OnTranceCastTime(const RecordView<TranceCastTimeMsg>& msg);
int32_t OnTransCatalogEntry(const RecordView<TransCatalogEntryMsg>& msg);
int32_t OnTransCatalogPage(const RecordView<TransCatalogPageMsg>& msg);
int32_t OnTransStatus(const RecordView<TransStatusMsg>& msg);
int32_t OnTransItemInfo(const RecordView<TransItemInfoMsg>& msg);
int32_t OnItemTrance(const RecordView<ItemTranceMsg>& msg);
int32_t OnItemTranceRelease(const RecordView<ItemTranceReleaseMsg>& msg);
int32_t OnCharaLink(const RecordView<CharaLinkMsg>& msg);
int32_t OnCharaLinkShow(const RecordView<CharaLinkShowMsg>& msg);

