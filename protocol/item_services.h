#pragma once
// Item services offered by NPCs and items: repair (normal 5055 and maximum
// durability 5058) and reinforcement (5060 open, 5062 result). An opening
// message that finds nothing to offer answers with the service's close
// message after a message box naming the reason.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "session/message_layout.h"

namespace item_service {
struct ItemIds : wire::u32s<100> {};
struct Value1 : wire::u32 {};
struct Value2 : wire::u8 {};
struct Value3 : wire::u16 {};
struct Deferred : wire::u8 {};
struct Result : wire::u8 {};
struct ResultValues : wire::rep<3, wire::u16> {};
struct EntryBytes : wire::rep<3, wire::bytes<100>> {};
struct ForceValue1 : wire::u8 {};
struct ForceValue2 : wire::u16 {};
struct ForceResult : wire::u8 {};
struct ForceValue : wire::u16 {};
struct SynthesisId : wire::u16 {};
struct SynthesisValues : wire::rep<3, wire::u8> {};
struct RecipeEntries : wire::u64s<50> {};
struct RecipeIds : wire::u32s<100> {};
}  // namespace item_service

using RepairOpenMsg = wire::Msg<5055, item_service::ItemIds>;
using MaxRepairOpenMsg = wire::Msg<5058, item_service::ItemIds>;
using ReinforceOpenMsg = wire::Msg<5060, item_service::ItemIds, item_service::Value1, item_service::Value2,
                                   item_service::Value3, item_service::Deferred>;
using ReinforceResultMsg = wire::Msg<5062, item_service::Result, item_service::ResultValues>;

using PotentialForceOpenMsg = wire::Msg<8022, item_service::ItemIds, item_service::EntryBytes,
                                        item_service::ForceValue1, item_service::ForceValue2>;
using PotentialForceResultMsg = wire::Msg<8024, item_service::ForceResult, item_service::ForceValue>;

// Synthesis (5045 open) and recipes (5100 list, 5101 learned, 5102 open).
using SynthesisOpenMsg = wire::Msg<5045, item_service::SynthesisId, item_service::SynthesisValues>;
using RecipeListMsg = wire::Msg<5100, item_service::RecipeEntries>;
using RecipeAddMsg = wire::Msg<5101, item_service::RecipeIds>;
using RecipeListOpenMsg = wire::Msg<5102>;

int32_t OnRepairOpen(const RecordView<RepairOpenMsg>& msg);
int32_t OnMaxRepairOpen(const RecordView<MaxRepairOpenMsg>& msg);
int32_t OnReinforceOpen(const RecordView<ReinforceOpenMsg>& msg);
int32_t OnReinforceResult(const RecordView<ReinforceResultMsg>& msg);
int32_t OnPotentialForceOpen(const RecordView<PotentialForceOpenMsg>& msg);
int32_t OnPotentialForceResult(const RecordView<PotentialForceResultMsg>& msg);
int32_t OnSynthesisOpen(const RecordView<SynthesisOpenMsg>& msg);
int32_t OnRecipeList(const RecordView<RecipeListMsg>& msg);
int32_t OnRecipeAdd(const RecordView<RecipeAddMsg>& msg);
int32_t OnRecipeListOpen(const RecordView<RecipeListOpenMsg>& msg);

// Deferred event 26 opens the reinforcement window a frame later.
constexpr int32_t kEventReinforceList = 26;

// The close messages the handlers send; tests replace them.
struct ItemServiceSends {
    std::function<int32_t()> repairClose;     // 5057
    std::function<int32_t()> reinforceClose;  // 5063
    std::function<int32_t()> potentialForceClose;  // 8025
    std::function<int32_t()> reFortifyEnd;         // 8041
    std::function<int32_t()> fusionReleaseClose;   // 8153
};
ItemServiceSends& GetItemServiceSends();
// Sends a close message of the table (tests may have left it empty).
void SendServiceClose(const std::function<int32_t()>& send);

// The item table's name of an item the service names, empty without a row:
// service result lines begin with it.
std::u16string ServiceItemName(uint32_t itemId);
ItemServiceSends DefaultItemServiceSends();
