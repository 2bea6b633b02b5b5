/*
 * Declares the wire fields of the navigation and mission messages as small tag types, joins them
 * with a message number into message layouts, and declares one handler for each layout. A handler
 * reads a field by naming its tag, so tags such as EventId or MissionId can serve several messages
 * while their place is set by each layout's own field list.
 */
#pragma once
// Event navigation (a category's events, the navigated event's state, its
// clearing and the present) and missions (the offered list, the current
// mission's step, state and progress).
#include <cstdint>

#include "session/message_layout.h"

namespace navi {
struct Category : wire::u32 {};
// Travels with StepMasks and is handed on with its own count, as the two lengths differ.
struct EventFlags : wire::bytes<18> {};
struct StepMasks : wire::u32s<72> {};
struct Flag : wire::u32 {};
struct EventId : wire::u32 {};
// Four words, the width of the mask array the handlers fill from it.
struct Progress : wire::u32s<4> {};
struct Result : wire::u32 {};
struct Value : wire::u32 {};
struct MissionIds : wire::u32s<100> {};
struct MissionId : wire::u32 {};
struct Step : wire::u16 {};
// Compared with kMissionStateNone in OnMissionStateOnly, where that value means a full reset.
struct State : wire::u8 {};
// Unsigned 16-bit values, widened to int32_t when they are stored.
struct MissionProgress : wire::u16s<3> {};
struct Time : wire::u32 {};
}  // namespace navi

using EventNaviListMsg = wire::Msg<7853, navi::Category, navi::EventFlags, navi::StepMasks>;
using NavigationTargetClearMsg = wire::Msg<7855, navi::Flag>;
using EventProgressMsg = wire::Msg<7856, navi::EventId, navi::Progress>;
using EventProgressClearMsg = wire::Msg<7858, navi::EventId, navi::Progress>;
using EventNaviResultMsg = wire::Msg<7860, navi::Result>;
using MissionListMsg = wire::Msg<6660, navi::Value, navi::MissionIds>;
using MissionListCloseMsg = wire::Msg<6662>;
using MissionStateMsg = wire::Msg<6663, navi::MissionId, navi::Step, navi::State, navi::MissionProgress, navi::Time>;
using MissionProgressMsg = wire::Msg<6664, navi::MissionId, navi::Step, navi::MissionProgress>;
using MissionStateOnlyMsg = wire::Msg<6665, navi::MissionId, navi::State>;

int32_t OnEventNaviList(const RecordView<EventNaviListMsg>& msg);
int32_t OnNavigationTargetClear(const RecordView<NavigationTargetClearMsg>& msg);
int32_t OnEventProgress(const RecordView<EventProgressMsg>& msg);
int32_t OnEventProgressClear(const RecordView<EventProgressClearMsg>& msg);
int32_t OnEventNaviResult(const RecordView<EventNaviResultMsg>& msg);
int32_t OnMissionList(const RecordView<MissionListMsg>& msg);
int32_t OnMissionListClose(const RecordView<MissionListCloseMsg>& msg);
int32_t OnMissionState(const RecordView<MissionStateMsg>& msg);
int32_t OnMissionProgress(const RecordView<MissionProgressMsg>& msg);
// The one mission handler that can clear the mission state instead of updating it.
int32_t OnMissionStateOnly(const RecordView<MissionStateOnlyMsg>& msg);
