/*
 * Turns received navigation and mission messages into calls on the guide windows. The event
 * navigation handlers decode their fields and hand them straight on, passing ids through a range
 * filter and, for the two progress messages, widening the words into a fixed array of four. The
 * mission handlers work on the one shared MissionState: they write into it first and then open or
 * refresh the window that shows it, so the window finds the new values.
 */
#include "protocol/navigation.h"

#include <algorithm>
#include <array>
#include <climits>

#include "data/misc_tables.h"
#include "platform/os/clock.h"
#include "windows/guide/event_navi_wnd.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/shortcut_tool.h"
#include "windows/guide/mission_windows.h"
#include "windows/guide/navigation_wnd.h"

namespace {

// Words that did not arrive stay zero and words past the fourth are dropped, so callers get four
// masks whatever the count.
std::array<uint32_t, 4> NaviReceivedMasks(wire::Span<uint32_t> words) {
    std::array<uint32_t, 4> masks{};
    for (int32_t i = 0; i < std::min<int32_t>(words.count, 4); ++i) masks[static_cast<size_t>(i)] = words[i];
    return masks;
}

// The result is as long as the received list, up to three, and is not padded: two received values
// give a vector of two.
std::vector<int32_t> MissionProgressOf(wire::Span<uint16_t> progress) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < std::min<int32_t>(progress.count, 3); ++i) out.push_back(progress[i]);
    return out;
}

// Ids of the wire above the int range read as none.
int32_t NaviReceivedId(uint32_t id) { return id > static_cast<uint32_t>(INT32_MAX) ? 0 : static_cast<int32_t>(id); }

}  // namespace

int32_t OnEventNaviList(const RecordView<EventNaviListMsg>& msg) {
    const wire::ByteSpan flags = msg.Get<navi::EventFlags>();
    const wire::Span<uint32_t> masks = msg.Get<navi::StepMasks>();
    OnEventNaviCategoryData(NaviReceivedId(msg.Get<navi::Category>()), flags.data, flags.count, masks.data, masks.count);
    return 0;
}

int32_t OnNavigationTargetClear(const RecordView<NavigationTargetClearMsg>& msg) {
    OnNaviMarksEnd(msg.Get<navi::Flag>());
    return 0;
}

int32_t OnEventProgress(const RecordView<EventProgressMsg>& msg) {
    OnNaviState(NaviReceivedId(msg.Get<navi::EventId>()), NaviReceivedMasks(msg.Get<navi::Progress>()));
    return 0;
}

int32_t OnEventProgressClear(const RecordView<EventProgressClearMsg>& msg) {
    OnNaviCleared(NaviReceivedId(msg.Get<navi::EventId>()), NaviReceivedMasks(msg.Get<navi::Progress>()));
    return 0;
}

int32_t OnEventNaviResult(const RecordView<EventNaviResultMsg>& msg) {
    OnNaviPresentResult(msg.Get<navi::Result>());
    return 0;
}

int32_t OnMissionList(const RecordView<MissionListMsg>& msg) {
    MissionState& m = GetMissionState();
    const wire::Span<uint32_t> ids = msg.Get<navi::MissionIds>();
    // The entry value and the offered ids must be in the state before the window opens below.
    m.entryItem = static_cast<int32_t>(msg.Get<navi::Value>());
    for (int32_t i = 0; i < ids.count; ++i) m.offered.push_back(static_cast<int32_t>(ids[i]));
    OpenMissionListWnd();
    return 0;
}

int32_t OnMissionListClose(const RecordView<MissionListCloseMsg>&) {
    CloseMissionListWnd();
    return 0;
}

int32_t OnMissionState(const RecordView<MissionStateMsg>& msg) {
    MissionState& m = GetMissionState();
    m.state = msg.Get<navi::State>();
    m.timeValue = msg.Get<navi::Time>();
    // The local clock is read beside the received time value, so that time passed since arrival
    // can be measured against it.
    m.receiptTime = platform::TimeGetTime();
    TakeMissionStep(m, static_cast<int32_t>(msg.Get<navi::MissionId>()), msg.Get<navi::Step>(),
                    MissionProgressOf(msg.Get<navi::MissionProgress>()));
    RefreshMissionWnd();
    return 0;
}

// Takes a step and its progress alone; the state byte, time value and receipt time keep what the
// last OnMissionState stored.
int32_t OnMissionProgress(const RecordView<MissionProgressMsg>& msg) {
    TakeMissionStep(GetMissionState(), static_cast<int32_t>(msg.Get<navi::MissionId>()), msg.Get<navi::Step>(),
                    MissionProgressOf(msg.Get<navi::MissionProgress>()));
    RefreshMissionWnd();
    return 0;
}

int32_t OnMissionStateOnly(const RecordView<MissionStateOnlyMsg>& msg) {
    const uint8_t state = msg.Get<navi::State>();
    // The none state drops the mission as a whole, so the id sent along is not read.
    if (state == kMissionStateNone) {
        ResetMissionState();
        return 0;
    }
    MissionState& m = GetMissionState();
    // Only the id and state change here; step and progress are left as they were.
    m.missionId = static_cast<int32_t>(msg.Get<navi::MissionId>());
    m.state = state;
    RefreshMissionWnd();
    return 0;
}
