#include "protocol/navigation.h"

#include <algorithm>
#include <array>
#include <climits>

#include "data/misc_tables.h"
#include "platform/os/clock.h"
#include "windows/guide/event_navi_wnd.h"
#include "windows/guide/navigation_windows.h"
#include "windows/guide/navigation_wnd.h"

namespace {

std::array<uint32_t, 4> NaviReceivedMasks(wire::Span<uint32_t> words) {
    std::array<uint32_t, 4> masks{};
    for (int32_t i = 0; i < std::min<int32_t>(words.count, 4); ++i) masks[static_cast<size_t>(i)] = words[i];
    return masks;
}

void TakeMissionProgress(MissionData& m, uint32_t missionId, uint16_t step, wire::Span<uint16_t> progress) {
    m.missionId = missionId;
    m.step = step;
    m.progress = {};
    for (int32_t i = 0; i < std::min<int32_t>(progress.count, 3); ++i) m.progress[static_cast<size_t>(i)] = progress[i];
    m.earlierStepsValue = 0;
    if (CMissionInfoContainer::Instance().Find(static_cast<int32_t>(missionId))) {
        for (int32_t s = 0; s < step; ++s) {
            const MissionStepEntry* row = CMissionDetailContainer::Instance().Find(static_cast<int32_t>(missionId), s);
            if (row && row->stepValue > 0) m.earlierStepsValue += row->stepValue;
        }
    }
    ++m.redraws;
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
    MissionData& m = GetMissionData();
    const wire::Span<uint32_t> ids = msg.Get<navi::MissionIds>();
    m.value = msg.Get<navi::Value>();
    m.offered.insert(m.offered.end(), ids.data, ids.data + ids.count);
    GetMissionListWnd().open = true;
    ++GetMissionListWnd().redraws;
    return 0;
}

int32_t OnMissionListClose(const RecordView<MissionListCloseMsg>&) {
    GetMissionListWnd().open = false;
    return 0;
}

int32_t OnMissionState(const RecordView<MissionStateMsg>& msg) {
    MissionData& m = GetMissionData();
    m.state = msg.Get<navi::State>();
    m.time = msg.Get<navi::Time>();
    m.receivedAt = platform::TimeGetTime();
    TakeMissionProgress(m, msg.Get<navi::MissionId>(), msg.Get<navi::Step>(), msg.Get<navi::MissionProgress>());
    return 0;
}

int32_t OnMissionProgress(const RecordView<MissionProgressMsg>& msg) {
    TakeMissionProgress(GetMissionData(), msg.Get<navi::MissionId>(), msg.Get<navi::Step>(),
                        msg.Get<navi::MissionProgress>());
    return 0;
}

int32_t OnMissionStateOnly(const RecordView<MissionStateOnlyMsg>& msg) {
    MissionData& m = GetMissionData();
    const uint8_t state = msg.Get<navi::State>();
    if (state == 0) {
        const int32_t redraws = m.redraws;
        m = MissionData{};
        m.redraws = redraws;
    }
    m.missionId = msg.Get<navi::MissionId>();
    m.state = state;
    ++m.redraws;
    return 0;
}
