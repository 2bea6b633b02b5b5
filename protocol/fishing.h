#pragma once
// The fishing messages of the castle's fishing spots: the water value
// (8550), a catch (8551), errors (8553), the spot's information (8555), the
// bait window (8557) and the fish guide book (8560, 8563, 8565).
#include <cstdint>

#include "session/message_layout.h"

using FishingWaterValueMsg = wire::Msg<8550, wire::u32, wire::u8>;
using FishingResultMsg = wire::Msg<8551, wire::bytes<2>, wire::u32s<2>, wire::u8>;
using FishingErrorMsg = wire::Msg<8553, wire::u8>;
using FishingSpotInfoMsg = wire::Msg<8555, wire::u32, wire::u8, wire::u8>;
using FishingBaitEquipResultMsg = wire::Msg<8557, wire::u32, wire::u8>;
using FishGuideBookOpenMsg = wire::Msg<8560>;
using FishGuideBookPageAnswerMsg = wire::Msg<8563, wire::u16, wire::u8>;
using FishGuideBookRewardResultMsg = wire::Msg<8565, wire::u8>;

int32_t OnFishingWaterValue(const RecordView<FishingWaterValueMsg>& msg);
int32_t OnFishingResult(const RecordView<FishingResultMsg>& msg);
int32_t OnFishingError(const RecordView<FishingErrorMsg>& msg);
int32_t OnFishingSpotInfo(const RecordView<FishingSpotInfoMsg>& msg);
int32_t OnFishingBaitEquipResult(const RecordView<FishingBaitEquipResultMsg>& msg);
int32_t OnFishGuideBookOpen(const RecordView<FishGuideBookOpenMsg>& msg);
int32_t OnFishGuideBookPage(const RecordView<FishGuideBookPageAnswerMsg>& msg);
int32_t OnFishGuideBookRewardResult(const RecordView<FishGuideBookRewardResultMsg>& msg);
