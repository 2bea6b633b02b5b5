/*
 * Defines the wire layout of each garden, house furniture and seat message, and declares the
 * handler that consumes it. A layout is a message id followed by its fields in wire order, and the
 * handlers read those fields by position, with a second index inside a repeated group. Inserting
 * or reordering a field therefore shifts the positions used in the handlers. Numbers are declared
 * unsigned, and the handlers cast those that may be negative.
 */
#pragma once
// The flying garden and house messages: the garden entry (7140), its part
// slots (7161) and creation window (7220); the house furniture (list 7151,
// placed 7171, motion 7176, removed 7181, moved 7186); the garden warehouse
// (7200, 7205, 7206, 7207, results 7211 and 7216); and the seats of houses
// and castle maps (results 7222 and 8293, changes 7223 and 8294).
#include <cstdint>

#include "session/message_layout.h"

using GardenEnterMsg =
    wire::Msg<7140, wire::u32, wire::rep<3, wire::u8>, wire::u32s<10>, wire::bytes<10>, wire::u8>;
using HouseFurnitureListMsg = wire::Msg<7151, wire::u32, wire::rep<3, wire::u32s<200>>, wire::bytes<200>,
                                        wire::rep<7, wire::u16s<200>>, wire::strs<72, 200>>;
using GardenPartSetMsg = wire::Msg<7161, wire::u32, wire::u32, wire::u8>;
using HouseFurnitureSetMsg =
    wire::Msg<7171, wire::rep<3, wire::u32>, wire::u8, wire::rep<7, wire::u16>, wire::bytes<73>>;
using HouseFurnitureMotionMsg = wire::Msg<7176, wire::u32, wire::u16, wire::u16, wire::u32>;
using HouseFurnitureRemoveMsg = wire::Msg<7181, wire::u32>;
using HouseFurnitureMoveMsg = wire::Msg<7186, wire::u32, wire::rep<6, wire::u16>>;
using GardenWarehouseOpenMsg = wire::Msg<7200, wire::u32>;
using GardenWarehouseClearMsg = wire::Msg<7205>;
using GardenWarehouseItemMsg = wire::Msg<7206, wire::bytes<512>>;
using GardenWarehouseShowMsg = wire::Msg<7207>;
using GardenWarehouseTakeResultMsg = wire::Msg<7211, wire::u32>;
using GardenWarehousePutResultMsg = wire::Msg<7216, wire::u32>;
using GardenCreateOpenMsg = wire::Msg<7220, wire::u32>;
using HouseSeatResultMsg = wire::Msg<7222, wire::rep<3, wire::u32>>;
using HouseSeatChangedMsg = wire::Msg<7223, wire::rep<3, wire::u32>>;
using FCastleSeatResultMsg = wire::Msg<8293, wire::rep<3, wire::u32>>;
using FCastleSeatChangedMsg = wire::Msg<8294, wire::rep<3, wire::u32>>;


// Takes at most eight parts, sets the housing mode and then posts the warp into the garden.
int32_t OnGardenEnter(const RecordView<GardenEnterMsg>& msg);
int32_t OnHouseFurnitureList(const RecordView<HouseFurnitureListMsg>& msg);
// The fields are item id, slot and a byte stored with the part; an out-of-range slot is not
// stored.
int32_t OnGardenPartSet(const RecordView<GardenPartSetMsg>& msg);
// Creates one piece and, if its object id belongs to a mannequin slot, dresses it as well.
int32_t OnHouseFurnitureSet(const RecordView<HouseFurnitureSetMsg>& msg);
int32_t OnHouseFurnitureMotion(const RecordView<HouseFurnitureMotionMsg>& msg);
// Also frees the mannequin slot tied to the object, if there is one.
int32_t OnHouseFurnitureRemove(const RecordView<HouseFurnitureRemoveMsg>& msg);
int32_t OnHouseFurnitureMove(const RecordView<HouseFurnitureMoveMsg>& msg);
int32_t OnGardenWarehouseOpen(const RecordView<GardenWarehouseOpenMsg>& msg);
int32_t OnGardenWarehouseClear(const RecordView<GardenWarehouseClearMsg>& msg);
// Adds one item per message.
int32_t OnGardenWarehouseItem(const RecordView<GardenWarehouseItemMsg>& msg);
int32_t OnGardenWarehouseShow(const RecordView<GardenWarehouseShowMsg>& msg);
int32_t OnGardenWarehouseTakeResult(const RecordView<GardenWarehouseTakeResultMsg>& msg);
int32_t OnGardenWarehousePutResult(const RecordView<GardenWarehousePutResultMsg>& msg);
int32_t OnGardenCreateOpen(const RecordView<GardenCreateOpenMsg>& msg);
// Concerns the own player; the changed messages name a character by id.
int32_t OnHouseSeatResult(const RecordView<HouseSeatResultMsg>& msg);
int32_t OnHouseSeatChanged(const RecordView<HouseSeatChangedMsg>& msg);
int32_t OnFCastleSeatResult(const RecordView<FCastleSeatResultMsg>& msg);
int32_t OnFCastleSeatChanged(const RecordView<FCastleSeatChangedMsg>& msg);
