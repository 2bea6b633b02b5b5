#include "protocol/quest.h"

#include <algorithm>
#include <array>

#include "services/log/deferred_event_queue.h"
#include "chara/chara_manager.h"
#include "chara/quest_state.h"
#include "game/server_events.h"
#include "windows/guide/quest_windows.h"

namespace {

// The own quest state while the own player exists, else null.
QuestState* OwnState() { return CCharaMngForCli::GetMyPlayer() ? &GetOwnQuestState() : nullptr; }

// Copies the received elements (at most three) over the first ones.
void CopyList(std::array<uint32_t, 3>& out, wire::Span<uint32_t> in) {
    const int32_t n = std::min<int32_t>(in.count, static_cast<int32_t>(out.size()));
    for (int32_t i = 0; i < n; ++i) out[static_cast<size_t>(i)] = in[i];
}

// Runs a change of the own state and the quest refresh after it.
template <typename Change>
int32_t ChangeState(Change&& change) {
    QuestState* state = OwnState();
    if (!state) return 0;
    change(*state);
    RefreshQuestWindows();
    return 0;
}

}  // namespace

int32_t OnQuestList(const RecordView<QuestListMsg>& msg) {
    PostDeferredEvent(COMM_QUESTLIST, nullptr, 0);
    const wire::Span<uint32_t> ids = msg.Get<quest::Ids>();
    CQuestListWnd::Instance().ReplaceOffered(ids.data, ids.count);
    return 0;
}

int32_t OnQuestState(const RecordView<QuestStateMsg>& msg) {
    return ChangeState([&msg](QuestState& s) {
        const QuestState kept = s;
        s = QuestState{};
        s.questId = msg.Get<quest::QuestId>();
        s.kind = msg.Get<quest::Kind>();
        CopyList(s.targetIds, msg.Get<quest::Targets>());
        CopyList(s.counts, msg.Get<3>(0));
        CopyList(s.required, msg.Get<3>(1));
        CopyList(s.targetValues, msg.Get<3>(2));
        CopyList(s.baseTargetValues, msg.Get<3>(2));
        s.valueA = msg.Get<quest::ValueA>();
        s.valueB = msg.Get<quest::ValueB>();
        s.valueC = msg.Get<quest::ValueC>();
        s.valueD = msg.Get<quest::ValueD>();
        s.timerValue = kept.timerValue;
        s.time = kept.time;
        s.progress = kept.progress;
    });
}

int32_t OnQuestListEnd(const RecordView<QuestListEndMsg>&) {
    PostDeferredEvent(COMM_QUESTRECV, nullptr, 0);
    return 0;
}

int32_t OnQuestTimer(const RecordView<QuestTimerMsg>& msg) {
    if (!OwnState()) return 0;
    ChangeState([&msg](QuestState& s) {
        s.timerValue = msg.Get<quest::TimerValue>();
        s.time = msg.Get<quest::Time>();
        s.progress = msg.Get<quest::Progress>();
    });
    CQuestListWnd::Instance().RefreshTimer();
    return 0;
}

int32_t OnQuestCounts(const RecordView<QuestCountsMsg>& msg) {
    return ChangeState([&msg](QuestState& s) { CopyList(s.counts, msg.Get<quest::Counts>()); });
}

int32_t OnQuestFlags(const RecordView<QuestFlagsMsg>& msg) {
    return ChangeState([&msg](QuestState& s) { s.flags = msg.Get<quest::Flags>(); });
}

int32_t OnQuestTime(const RecordView<QuestTimeMsg>& msg) {
    return ChangeState([&msg](QuestState& s) { s.time = msg.Get<quest::Time>(); });
}

int32_t OnQuestProgress(const RecordView<QuestProgressMsg>& msg) {
    return ChangeState([&msg](QuestState& s) { s.progress = msg.Get<quest::Progress>(); });
}

int32_t OnQuestKind(const RecordView<QuestKindMsg>& msg) {
    return ChangeState([&msg](QuestState& s) { s.kind = msg.Get<quest::Kind>(); });
}

int32_t OnQuestClear(const RecordView<QuestClearMsg>&) {
    return ChangeState([](QuestState& s) { s = QuestState{}; });
}
