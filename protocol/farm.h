/*
 * Pairs each farm message number with its field layout and its handler, and holds the constants
 * that link plots to map objects. The list limits in the layouts bound what one record can carry:
 * 8500 has room for 40 plots, the same number as kFarmPlots. The two should be changed together,
 * as the handler walks all plots against the received lists.
 */
#pragma once
// The farm messages: the farm's unit level (8403), its plots (8500, 8501,
// 8502), sowing and crop care results (8504, 8506, 8508, 8510), the harvest
// box (8511, 8514) and the farm guide book (8515, 8518, 8520, 8522).
#include <cstdint>

#include "session/message_layout.h"

using FarmUnitLevelMsg = wire::Msg<8403, wire::u32, wire::u8>;
using FarmPlotsMsg = wire::Msg<8500, wire::rep<8, wire::u32s<40>>>;
using FarmPlotMsg = wire::Msg<8501, wire::rep<9, wire::u32>>;
using FarmPlotValuesMsg = wire::Msg<8502, wire::rep<5, wire::u32>>;
using FarmSowResultMsg = wire::Msg<8504, wire::u32>;
using FarmCropActionResultMsg = wire::Msg<8506, wire::u32>;
using FarmCropAction2ResultMsg = wire::Msg<8508, wire::u32>;
using FarmCropListMsg = wire::Msg<8510, wire::u32, wire::u32s<20>, wire::bytes<20>>;
using HarvestBoxListMsg = wire::Msg<8511, wire::u32s<50>, wire::bytes<50>>;
using HarvestBoxTakeResultMsg = wire::Msg<8514, wire::u32, wire::u32, wire::u8>;
using FarmGuideBookOpenMsg = wire::Msg<8515>;
using FarmGuideBookPageMsg = wire::Msg<8518, wire::u32, wire::u8, wire::u8, wire::u16s<8>>;
using FarmGuideBookResultMsg = wire::Msg<8520, wire::u32>;
using FarmGuideBookRewardResultMsg = wire::Msg<8522, wire::u32, wire::u32, wire::u8>;

// The farm's plots and their objects.
inline constexpr int32_t kFarmPlots = 40;
// Plot objects take the ids from 95000 to 95039, one for each index, so other objects must stay
// out of that range.
inline constexpr int32_t kFarmPlotObjectBase = 95000;
// Compared with the current map's kind, so that a level change sets up plots only while the player
// is on a farm map.
inline constexpr int32_t kFarmMapKind = 14;
inline constexpr int32_t kSowMotion = 208;

int32_t OnFarmUnitLevel(const RecordView<FarmUnitLevelMsg>& msg);
// Sets every plot, clearing those that the record does not list, whereas 8501 replaces a single
// one.
int32_t OnFarmPlots(const RecordView<FarmPlotsMsg>& msg);
int32_t OnFarmPlot(const RecordView<FarmPlotMsg>& msg);
// Changes values of an existing plot without creating its object again.
int32_t OnFarmPlotValues(const RecordView<FarmPlotValuesMsg>& msg);
int32_t OnFarmSowResult(const RecordView<FarmSowResultMsg>& msg);
int32_t OnFarmCropActionResult(const RecordView<FarmCropActionResultMsg>& msg);
int32_t OnFarmCropAction2Result(const RecordView<FarmCropAction2ResultMsg>& msg);
// The lists are read only when the result is 0.
int32_t OnFarmCropList(const RecordView<FarmCropListMsg>& msg);
int32_t OnHarvestBoxList(const RecordView<HarvestBoxListMsg>& msg);
int32_t OnHarvestBoxTakeResult(const RecordView<HarvestBoxTakeResultMsg>& msg);
int32_t OnFarmGuideBookOpen(const RecordView<FarmGuideBookOpenMsg>& msg);
// Has an effect only while the guide book is open.
int32_t OnFarmGuideBookPage(const RecordView<FarmGuideBookPageMsg>& msg);
int32_t OnFarmGuideBookResult(const RecordView<FarmGuideBookResultMsg>& msg);
int32_t OnFarmGuideBookRewardResult(const RecordView<FarmGuideBookRewardResultMsg>& msg);
