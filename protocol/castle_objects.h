/*
 * Pairs each message number with the ordered list of fields its record carries, and declares one
 * handler per layout. A handler receives a RecordView typed with that layout, so the list here
 * decides what it can read. The fields are bare wire types without names, so position alone tells
 * two u32 fields apart, and inserting or reordering one shifts those after it.
 */
#pragma once
// The flying castle's objects: the castle itself (set result 8253), garden
// furniture on castle maps (8280 to 8291), castle furniture with its part
// object and expansions (8320 to 8330), the attractions (8400 to 8421) and
// the lock results of all three (8290, 8328, 8421).
#include <cstdint>

#include "session/message_layout.h"

using FCastleSetResultMsg = wire::Msg<8253, wire::u32, wire::u32, wire::rep<3, wire::u16>>;
using GardenFurnitureAppearMsg = wire::Msg<8280, wire::rep<4, wire::u32>, wire::rep<6, wire::u16>, wire::u8,
                                           wire::u16, wire::bytes<73>, wire::u32>;
using GardenFurnitureSetResultMsg =
    wire::Msg<8282, wire::rep<5, wire::u32>, wire::rep<7, wire::u16>, wire::bytes<73>, wire::u32>;
using GardenFurnitureMotionMsg = wire::Msg<8284, wire::u32, wire::u16, wire::u16>;
using GardenFurnitureRemoveResultMsg = wire::Msg<8286, wire::u32, wire::u32>;
using GardenFurnitureMoveResultMsg = wire::Msg<8288, wire::u32, wire::u32, wire::rep<6, wire::u16>, wire::u32>;
using GardenFurnitureLockResultMsg = wire::Msg<8290, wire::rep<3, wire::u32>>;
using GardenFurnitureUseResultMsg = wire::Msg<8291, wire::u32>;
using FCastleFurnitureAppearMsg =
    wire::Msg<8320, wire::rep<5, wire::u32>, wire::rep<3, wire::u16>, wire::u8, wire::u32, wire::u16, wire::u16s<10>,
              wire::bytes<10>>;
using FCastleFurnitureSetResultMsg = wire::Msg<8322, wire::rep<4, wire::u32>, wire::rep<3, wire::u16>>;
using FCastleFurnitureRemoveResultMsg = wire::Msg<8324, wire::u32, wire::u32>;
using FCastleFurnitureMoveResultMsg = wire::Msg<8326, wire::u32, wire::u32, wire::rep<3, wire::u16>, wire::u32>;
using FCastleFurnitureLockResultMsg = wire::Msg<8328, wire::rep<3, wire::u32>>;
using FCastleFurnitureExpansionsMsg = wire::Msg<8330, wire::u32, wire::u16s<10>, wire::bytes<10>>;
using AttractionMapEnterMsg = wire::Msg<8400, wire::u32, wire::u32, wire::rep<4, wire::u8>>;
using AttractionAppearMsg =
    wire::Msg<8401, wire::rep<4, wire::u32>, wire::rep<3, wire::u16>, wire::u8, wire::u32, wire::u8>;
using AttractionModelMsg = wire::Msg<8402, wire::u32, wire::u32>;
using AttractionSetResultMsg = wire::Msg<8415, wire::rep<4, wire::u32>, wire::rep<3, wire::u16>, wire::u8>;
using AttractionRemoveResultMsg = wire::Msg<8417, wire::u32, wire::u32>;
using AttractionMoveResultMsg = wire::Msg<8419, wire::u32, wire::u32, wire::rep<3, wire::u16>>;
using AttractionLockResultMsg = wire::Msg<8421, wire::rep<3, wire::u32>>;

// The castle object and the offset of a castle furniture's part object.
inline constexpr int32_t kCastleObjectId = 69999;
// Added to an object id of 59999 this gives 69999, the castle's own id, so weigh both constants
// together when id ranges change.
inline constexpr int32_t kPartObjectOffset = 10000;

int32_t OnFCastleSetResult(const RecordView<FCastleSetResultMsg>& msg);
// The fields ahead of bytes<73> add up to 31 bytes here (16 + 12 + 1 + 2) against 34 in the set
// result (20 + 14), so the two records cannot share offsets.
int32_t OnGardenFurnitureAppear(const RecordView<GardenFurnitureAppearMsg>& msg);
int32_t OnGardenFurnitureSetResult(const RecordView<GardenFurnitureSetResultMsg>& msg);
int32_t OnGardenFurnitureMotion(const RecordView<GardenFurnitureMotionMsg>& msg);
int32_t OnGardenFurnitureRemoveResult(const RecordView<GardenFurnitureRemoveResultMsg>& msg);
// Carries six u16 where the castle furniture and attraction moves carry three; the attraction move
// also lacks the closing u32 of the other two.
int32_t OnGardenFurnitureMoveResult(const RecordView<GardenFurnitureMoveResultMsg>& msg);
int32_t OnGardenFurnitureLockResult(const RecordView<GardenFurnitureLockResultMsg>& msg);
int32_t OnGardenFurnitureUseResult(const RecordView<GardenFurnitureUseResultMsg>& msg);
// Ends with the same u16s<10> and bytes<10> pair that 8330 carries behind a single u32, so a
// change to that pair belongs in both layouts.
int32_t OnFCastleFurnitureAppear(const RecordView<FCastleFurnitureAppearMsg>& msg);
int32_t OnFCastleFurnitureSetResult(const RecordView<FCastleFurnitureSetResultMsg>& msg);
int32_t OnFCastleFurnitureRemoveResult(const RecordView<FCastleFurnitureRemoveResultMsg>& msg);
int32_t OnFCastleFurnitureMoveResult(const RecordView<FCastleFurnitureMoveResultMsg>& msg);
int32_t OnFCastleFurnitureLockResult(const RecordView<FCastleFurnitureLockResultMsg>& msg);
int32_t OnFCastleFurnitureExpansions(const RecordView<FCastleFurnitureExpansionsMsg>& msg);
int32_t OnAttractionMapEnter(const RecordView<AttractionMapEnterMsg>& msg);
// The set result 8415 has the same fields up to the first u8; this record goes on with a u32 and a
// second u8.
int32_t OnAttractionAppear(const RecordView<AttractionAppearMsg>& msg);
int32_t OnAttractionModel(const RecordView<AttractionModelMsg>& msg);
int32_t OnAttractionSetResult(const RecordView<AttractionSetResultMsg>& msg);
int32_t OnAttractionRemoveResult(const RecordView<AttractionRemoveResultMsg>& msg);
int32_t OnAttractionMoveResult(const RecordView<AttractionMoveResultMsg>& msg);
// Same three u32 as 8290 and 8328, but the number is part of the type, so the three layouts stay
// distinct.
int32_t OnAttractionLockResult(const RecordView<AttractionLockResultMsg>& msg);
