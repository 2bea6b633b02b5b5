#include "protocol/navigation.h"

#include <algorithm>
#include <climits>

#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "data/misc_tables.h"
#include "platform/os/clock.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/shortcut_tool.h"
#include "windows/guide/mission_windows.h"
#include "windows/guide/navigation_windows.h"

namespace {

constexpr int32_t kNavigationNotice = 8;

// Rewrites the event's progress entry from the received words (its new
// mark cleared); null when the event has no progress row.
EventProgressEntry* RewriteProgress(uint32_t eventId, wire::Span<uint32_t> words) {
    if (!CEventProgressContainer::Instance().Find(static_cast<int32_t>(eventId))) return nullptr;
    EventProgressEntry& e = EventNavigation::Instance().progress[eventId];
    e.words = {};
    for (int32_t i = 0; i < std::min<int32_t>(words.count, 4); ++i) e.words[static_cast<size_t>(i)] = words[i];
    e.fresh = false;
    return &e;
}

std::vector<int32_t> MissionProgressOf(wire::Span<uint16_t> progress) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < std::min<int32_t>(progress.count, 3); ++i) out.push_back(progress[i]);
    return out;
}

}  // namespace

int32_t OnEventNaviList(const RecordView<EventNaviListMsg>& msg) {
    EventNaviWindow& w = GetEventNaviWnd();
    const wire::ByteSpan difficulties = msg.Get<navi::Difficulties>();
    const wire::Span<uint32_t> ids = msg.Get<navi::EventIds>();
    // Pages count from 1 on the wire; any page number fits without overflow.
    const int64_t page = static_cast<int64_t>(msg.Get<navi::Page>()) - 1;
    w.page = static_cast<int32_t>(std::min<int64_t>(page, INT32_MAX));
    w.difficulties.assign(difficulties.data, difficulties.data + difficulties.count);
    w.eventIds.assign(ids.data, ids.data + ids.count);
    w.open = true;
    ++w.redraws;
    return 0;
}

int32_t OnNavigationTargetClear(const RecordView<NavigationTargetClearMsg>& msg) {
    if (msg.Get<navi::Flag>() != 0) EventNavigation::Instance().ClearTarget();
    return 0;
}

int32_t OnEventProgress(const RecordView<EventProgressMsg>& msg) {
    EventNavigation& nav = EventNavigation::Instance();
    const uint32_t id = msg.Get<navi::EventId>();
    if (!RewriteProgress(id, msg.Get<navi::Progress>())) {
        nav.ClearTarget();
        nav.keptEventId = id;
        return 0;
    }
    NavigationDataWindow& w = GetNavigationWnd();
    w.open = true;
    w.selectedEvent = id;
    ++w.redraws;
    ++nav.targetUpdates;
    ++nav.npcMarkUpdates;
    nav.currentEvent = id;
    return 0;
}

int32_t OnEventProgressClear(const RecordView<EventProgressClearMsg>& msg) {
    const uint32_t id = msg.Get<navi::EventId>();
    EventProgressEntry* entry = RewriteProgress(id, msg.Get<navi::Progress>());
    if (!entry) return 0;
    entry->cleared = true;
    NavigationDataWindow& w = GetNavigationWnd();
    if (w.open) {
        ++w.redraws;
        ShowMsgBox(nullptr, LookupTextF("%s", "GAME_NAVIGATION_DATA_CLEAR").c_str(), false, kMsgBoxOk, 0, 0, 0,
                   nullptr, kNavigationClearBoxId);
        EventNavigation::Instance().keptEventId = id;
    }
    ShortcutToolNotice::Set(kNavigationNotice, 1);
    return 0;
}

int32_t OnEventNaviResult(const RecordView<EventNaviResultMsg>& msg) {
    EventNavigation& nav = EventNavigation::Instance();
    if (msg.Get<navi::Result>() == 0) {
        const auto it = nav.progress.find(nav.currentEvent);
        if (it != nav.progress.end()) it->second.fresh = false;
    }
    ++GetEventNaviWnd().redraws;
    return 0;
}

int32_t OnMissionList(const RecordView<MissionListMsg>& msg) {
    MissionState& m = GetMissionState();
    const wire::Span<uint32_t> ids = msg.Get<navi::MissionIds>();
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
    m.receiptTime = platform::TimeGetTime();
    TakeMissionStep(m, static_cast<int32_t>(msg.Get<navi::MissionId>()), msg.Get<navi::Step>(),
                    MissionProgressOf(msg.Get<navi::MissionProgress>()));
    RefreshMissionWnd();
    return 0;
}

int32_t OnMissionProgress(const RecordView<MissionProgressMsg>& msg) {
    TakeMissionStep(GetMissionState(), static_cast<int32_t>(msg.Get<navi::MissionId>()), msg.Get<navi::Step>(),
                    MissionProgressOf(msg.Get<navi::MissionProgress>()));
    RefreshMissionWnd();
    return 0;
}

int32_t OnMissionStateOnly(const RecordView<MissionStateOnlyMsg>& msg) {
    const uint8_t state = msg.Get<navi::State>();
    if (state == kMissionStateNone) {
        ResetMissionState();
        return 0;
    }
    MissionState& m = GetMissionState();
    m.missionId = static_cast<int32_t>(msg.Get<navi::MissionId>());
    m.state = state;
    RefreshMissionWnd();
    return 0;
}
