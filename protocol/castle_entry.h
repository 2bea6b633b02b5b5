/*
 * Declares the castle messages and one handler for each. Unlike messages with tag types, the
 * fields here have no names and are read by position, so inserting or moving one shifts the
 * numbers used in the handlers. A repeated field takes a second index: Get<4>(1) is the second
 * number of field 4. Lists come with their own count, which may be lower than the capacity in the
 * type.
 */
#pragma once
// The flying castle's entry, list and information messages: the entry and
// the loading screen's ticket (8200, 8201, 8203), the castle list (8204,
// 8207, visit results 8209 and 8211), the castle information (8212, 8215 to
// 8231), the castle areas (8260, 8261, 8263) and the item delivery (8300,
// 8303).
#include <cstdint>

#include "session/message_layout.h"

using FCastleEnterMsg = wire::Msg<8200, wire::u32, wire::rep<3, wire::u8>, wire::u32, wire::u32s<3>,
                                  wire::rep<3, wire::u16>, wire::u8, wire::u32>;
using FCastleLoadingTicketMsg = wire::Msg<8201, wire::u32>;
using FCastleLoadingReleaseMsg = wire::Msg<8203, wire::u32>;
using FCastleListChangedMsg = wire::Msg<8204>;
using FCastleListPageMsg =
    wire::Msg<8207, wire::rep<3, wire::u32>, wire::u32s<15>, wire::u32s<15>, wire::bytes<15>, wire::strs<63, 15>,
              wire::strs<63, 15>, wire::strs<127, 15>>;
using FCastleVisitOwnResultMsg = wire::Msg<8209, wire::u32>;
using FCastleVisitResultMsg = wire::Msg<8211, wire::u32>;
using FCastleInfoMsg =
    wire::Msg<8212, wire::u8, wire::u32, wire::u32, wire::u8, wire::bytes<64>, wire::bytes<128>, wire::u32, wire::u32,
              wire::u64, wire::u32s<4>, wire::u32s<4>, wire::rep<3, wire::u32>>;
using FCastleRingValueMsg = wire::Msg<8215, wire::u8>;
using FCastleStateMsg = wire::Msg<8216, wire::u8>;
using FCastleLevelMsg = wire::Msg<8217, wire::u32, wire::u32>;
using FCastleRightMsg = wire::Msg<8218, wire::u8>;
using FCastleNameMsg = wire::Msg<8219, wire::bytes<64>>;
using FCastleMaterialPointsMsg = wire::Msg<8220, wire::u32>;
using FCastleSecondPointsMsg = wire::Msg<8221, wire::u32>;
using FCastleThirdPointsMsg = wire::Msg<8222, wire::u64>;
using FCastleFtLevelMsg = wire::Msg<8223, wire::u32, wire::u32>;
using FCastleSuLevelMsg = wire::Msg<8224, wire::u32, wire::u32>;
using FCastleBpLevelMsg = wire::Msg<8225, wire::u32, wire::u32>;
using FCastleDemLevelMsg = wire::Msg<8226, wire::u32, wire::u32>;
using FCastleBaseTime1Msg = wire::Msg<8227, wire::u32>;
using FCastleBaseTime2Msg = wire::Msg<8228, wire::u32>;
using FCastleBaseTime3Msg = wire::Msg<8229, wire::u32>;
using FCastleResetMsg = wire::Msg<8230, wire::u32>;
using FCastleValueMsg = wire::Msg<8231, wire::u32>;
using FCastleAreaAddMsg = wire::Msg<8260, wire::u32, wire::u32, wire::rep<3, wire::u16>>;
using FCastleAreaRemoveMsg = wire::Msg<8261, wire::u32>;
using FCastleAreaEnterResultMsg = wire::Msg<8263, wire::u32>;
using ItemDeliveryOpenMsg = wire::Msg<8300>;
using ItemDeliveryResultMsg = wire::Msg<8303, wire::u32>;

// Fields 0, 1 and 6 go into the warp record, field 2 is the ring id and field 3 the furniture
// list. Field 4 holds x, z and direction, in that order, and field 5 the hidden flag.
int32_t OnFCastleEnter(const RecordView<FCastleEnterMsg>& msg);
int32_t OnFCastleLoadingTicket(const RecordView<FCastleLoadingTicketMsg>& msg);
int32_t OnFCastleLoadingRelease(const RecordView<FCastleLoadingReleaseMsg>& msg);
int32_t OnFCastleListChanged(const RecordView<FCastleListChangedMsg>& msg);
// The first number of field 0 is the page's stamp and the other two go to BeginPage. Fields 1 to 6
// are parallel lists of at most 15 rows: ring id, level, access flag, ring name, castle name and
// comment.
int32_t OnFCastleListPage(const RecordView<FCastleListPageMsg>& msg);
int32_t OnFCastleVisitOwnResult(const RecordView<FCastleVisitOwnResultMsg>& msg);
int32_t OnFCastleVisitResult(const RecordView<FCastleVisitResultMsg>& msg);
int32_t OnFCastleInfo(const RecordView<FCastleInfoMsg>& msg);
int32_t OnFCastleRingValue(const RecordView<FCastleRingValueMsg>& msg);
int32_t OnFCastleState(const RecordView<FCastleStateMsg>& msg);
// Field 0 is the level and field 1 the value stored with it; the four section messages use the
// same order.
int32_t OnFCastleLevel(const RecordView<FCastleLevelMsg>& msg);
int32_t OnFCastleRight(const RecordView<FCastleRightMsg>& msg);
int32_t OnFCastleName(const RecordView<FCastleNameMsg>& msg);
int32_t OnFCastleMaterialPoints(const RecordView<FCastleMaterialPointsMsg>& msg);
int32_t OnFCastleSecondPoints(const RecordView<FCastleSecondPointsMsg>& msg);
int32_t OnFCastleThirdPoints(const RecordView<FCastleThirdPointsMsg>& msg);
int32_t OnFCastleFtLevel(const RecordView<FCastleFtLevelMsg>& msg);
int32_t OnFCastleSuLevel(const RecordView<FCastleSuLevelMsg>& msg);
int32_t OnFCastleBpLevel(const RecordView<FCastleBpLevelMsg>& msg);
int32_t OnFCastleDemLevel(const RecordView<FCastleDemLevelMsg>& msg);
int32_t OnFCastleBaseTime1(const RecordView<FCastleBaseTime1Msg>& msg);
int32_t OnFCastleBaseTime2(const RecordView<FCastleBaseTime2Msg>& msg);
int32_t OnFCastleBaseTime3(const RecordView<FCastleBaseTime3Msg>& msg);
// The field is a ring id, compared with the one stored on entry.
int32_t OnFCastleReset(const RecordView<FCastleResetMsg>& msg);
int32_t OnFCastleValue(const RecordView<FCastleValueMsg>& msg);
// The key comes first, then a second number passed on with it, then three signed 16-bit numbers
// sent as unsigned.
int32_t OnFCastleAreaAdd(const RecordView<FCastleAreaAddMsg>& msg);
int32_t OnFCastleAreaRemove(const RecordView<FCastleAreaRemoveMsg>& msg);
int32_t OnFCastleAreaEnterResult(const RecordView<FCastleAreaEnterResultMsg>& msg);
int32_t OnItemDeliveryOpen(const RecordView<ItemDeliveryOpenMsg>& msg);
int32_t OnItemDeliveryResult(const RecordView<ItemDeliveryResultMsg>& msg);
