#pragma once
// Fusion and assembly services: armor fusion (5080, 5082, 5086), iris card
// assembly (5130, 5132), fusion release (8150, 8152) and the potential
// force item list (8020). The handlers pass the data to the service's
// window; result texts are chosen by the result as the windows show them.
#include <cstdint>

#include "session/message_layout.h"

namespace fusion {
struct Result : wire::u8 {};
struct Serials : wire::u32s<100> {};
struct Value1 : wire::u32 {};
struct Value2 : wire::u8 {};
struct Value3 : wire::u16 {};
struct Value : wire::u16 {};
struct Deferred : wire::u8 {};
}  // namespace fusion

using ArmorFusionResetMsg = wire::Msg<5080>;
using ArmorFusionResultMsg = wire::Msg<5082, fusion::Result>;
using DemArmorFusionResetMsg = wire::Msg<5086>;
using IrisCardAssembleListMsg =
    wire::Msg<5130, fusion::Serials, fusion::Value1, fusion::Value2, fusion::Value3>;
using IrisCardAssembleResultMsg = wire::Msg<5132, fusion::Result, fusion::Value>;
using PotentialForceListMsg = wire::Msg<8020, fusion::Serials, fusion::Deferred>;
using FusionReleaseListMsg = wire::Msg<8150, fusion::Serials, fusion::Deferred>;
using FusionReleaseResultMsg = wire::Msg<8152, fusion::Result>;

// Deferred events 37 and 38 open the potential force and fusion release
// list windows a frame later: the count, then the serials.
constexpr int32_t kEventPotentialForceList = 37;
constexpr int32_t kEventFusionReleaseList = 38;

int32_t OnArmorFusionReset(const RecordView<ArmorFusionResetMsg>& msg);
int32_t OnArmorFusionResult(const RecordView<ArmorFusionResultMsg>& msg);
int32_t OnDemArmorFusionReset(const RecordView<DemArmorFusionResetMsg>& msg);
int32_t OnIrisCardAssembleList(const RecordView<IrisCardAssembleListMsg>& msg);
int32_t OnIrisCardAssembleResult(const RecordView<IrisCardAssembleResultMsg>& msg);
int32_t OnPotentialForceList(const RecordView<PotentialForceListMsg>& msg);
int32_t OnFusionReleaseList(const RecordView<FusionReleaseListMsg>& msg);
int32_t OnFusionReleaseResult(const RecordView<FusionReleaseResultMsg>& msg);
