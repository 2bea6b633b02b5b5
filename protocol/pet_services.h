/*
 * Describes each item-service message as a typed record and declares the handler that receives it.
 * A wire::Msg ties a message number to its fields in record order, and a RecordView of that type
 * is the one argument of the handler. The field structs add no members to their wire base; their
 * distinct names let a handler ask for a field by type. Several are shared between messages, so a
 * changed width alters the layout of each message that lists it.
 */
#pragma once
// Item-improvement services: pet repair (4801, 4810, 4815, 4818), DEM part
// reinforcement (5070, 5072), re-fortification (8040-8047), iris card slot
// extension (5090, 5092) and the recycle service with its delivery and
// events (8800-8824).
#include <cstdint>

#include "session/message_layout.h"

namespace pet_service {
struct Serial : wire::u32 {};
// ValueA64 and ValueB64 have the same width but are two types, since message 4801 holds both and
// each has to be named apart.
struct ValueA64 : wire::u64 {};
struct ValueB64 : wire::u64 {};
// Shared by 4810, 4815, 5070, 5090, 8800 and 8801, so its width can't be altered for one of them
// alone.
struct Value : wire::u32 {};
struct PetIds : wire::u32s<100> {};
struct PetNames : wire::strs<63, 100> {};
// The ids, names and values of message 4810 are all declared with the extent 100; keep the three
// equal when one is changed.
struct PetValues : wire::u32s<100> {};
struct Params : wire::u16s<8> {};
struct PetId : wire::u32 {};
struct ValueA8 : wire::u8 {};
struct ValueB32 : wire::u32 {};
struct ValueC8 : wire::u8 {};
struct Ids : wire::u32s<100> {};
struct Result : wire::u8 {};
// Occurs twice in message 5072, so the type alone does not tell the two fields apart; reading one
// takes its position.
struct Ignored16 : wire::u16 {};
struct Data : wire::bytes<10> {};
struct FortifyValues : wire::u16s<15> {};
struct Result32 : wire::u32 {};
struct Byte : wire::u8 {};
struct Word : wire::u16 {};
struct EventNumber : wire::u32 {};
// Unsigned 32 bits reach 4,294,967,295, above the 1,000,000,000 of kRecycleResultBoxPoints; that
// constant is int64_t, so comparing the two keeps the full value.
struct Points : wire::u32 {};
struct Rate : wire::u16 {};
struct DeliveryA : wire::u16 {};
struct DeliveryB : wire::u16 {};
struct WorldPoints : wire::u64 {};
}  // namespace pet_service

using PetItemValuesMsg = wire::Msg<4801, pet_service::Serial, pet_service::ValueA64, pet_service::ValueB64>;
using PetRepairListMsg =
    wire::Msg<4810, pet_service::Value, pet_service::PetIds, pet_service::PetNames, pet_service::PetValues>;
using PetRepairParamsMsg = wire::Msg<4815, pet_service::Value, pet_service::Params>;
using PetValuesMsg =
    wire::Msg<4818, pet_service::PetId, pet_service::ValueA8, pet_service::ValueB32, pet_service::ValueC8>;
using DemReinforceListMsg = wire::Msg<5070, pet_service::Ids, pet_service::Value>;
using DemReinforceResultMsg = wire::Msg<5072, pet_service::Result, pet_service::Ignored16, pet_service::Ignored16>;
using CardExtensionListMsg =
    wire::Msg<5090, pet_service::Ids, pet_service::Value, pet_service::Byte, pet_service::Word>;
using CardExtensionResultMsg = wire::Msg<5092, pet_service::Result, pet_service::Word>;
using ReFortifyListMsg = wire::Msg<8040, pet_service::Ids>;
using ReFortifyDataMsg = wire::Msg<8043, pet_service::Data>;
using ReFortifyValuesMsg = wire::Msg<8045, pet_service::FortifyValues>;
using ReFortifyResultMsg = wire::Msg<8047, pet_service::Result32>;
using RecycleEventStartMsg = wire::Msg<8800, pet_service::EventNumber, pet_service::Value>;
using RecycleEventEndMsg = wire::Msg<8801, pet_service::EventNumber, pet_service::Value>;
using RecyclePointsMsg = wire::Msg<8802, pet_service::Points>;
using RecycleOpenInfoMsg = wire::Msg<8811, pet_service::Rate, pet_service::Points>;
using RecycleDeliveryInfoMsg =
    wire::Msg<8820, pet_service::Rate, pet_service::Points, pet_service::DeliveryA, pet_service::DeliveryB>;
using RecycleResultMsg = wire::Msg<8823, pet_service::Result, pet_service::Rate, pet_service::Points>;
using RecycleWorldPointMsg = wire::Msg<8824, pet_service::WorldPoints>;

// Deferred event 36 opens the re-fortify list window: the count, then the
// serials.
constexpr int32_t kEventReFortifyList = 36;
// The points from which a delivery's result box is shown.
constexpr int64_t kRecycleResultBoxPoints = 1000000000;

int32_t OnPetItemValues(const RecordView<PetItemValuesMsg>& msg);
int32_t OnPetRepairList(const RecordView<PetRepairListMsg>& msg);
int32_t OnPetRepairParams(const RecordView<PetRepairParamsMsg>& msg);
int32_t OnPetValues(const RecordView<PetValuesMsg>& msg);
int32_t OnDemReinforceList(const RecordView<DemReinforceListMsg>& msg);
int32_t OnDemReinforceResult(const RecordView<DemReinforceResultMsg>& msg);
int32_t OnCardExtensionList(const RecordView<CardExtensionListMsg>& msg);
int32_t OnCardExtensionResult(const RecordView<CardExtensionResultMsg>& msg);
int32_t OnReFortifyList(const RecordView<ReFortifyListMsg>& msg);
int32_t OnReFortifyData(const RecordView<ReFortifyDataMsg>& msg);
int32_t OnReFortifyValues(const RecordView<ReFortifyValuesMsg>& msg);
int32_t OnReFortifyResult(const RecordView<ReFortifyResultMsg>& msg);
// The start and end records have the same two fields, but the number is part of the type, so a
// view of 8800 does not fit the handler of 8801.
int32_t OnRecycleEventStart(const RecordView<RecycleEventStartMsg>& msg);
int32_t OnRecycleEventEnd(const RecordView<RecycleEventEndMsg>& msg);
int32_t OnRecyclePoints(const RecordView<RecyclePointsMsg>& msg);
int32_t OnRecycleOpen(const RecordView<RecycleOpenInfoMsg>& msg);
int32_t OnRecycleDelivery(const RecordView<RecycleDeliveryInfoMsg>& msg);
int32_t OnRecycleResult(const RecordView<RecycleResultMsg>& msg);
int32_t OnRecycleWorldPoint(const RecordView<RecycleWorldPointMsg>& msg);
