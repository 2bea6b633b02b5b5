/*
 * Quest records from the server update two stores: the list of offered quests and the own player's
 * single QuestState. Changes of the QuestState go through ChangeQuest, which does nothing without
 * an own player and refreshes the quest window after the change. The offer list and the quest
 * window record post a deferred event instead. A full state record and a clear both rebuild the
 * QuestState from its defaults, so values that must survive are copied across by hand.
 */
#include "protocol/quest.h"

#include <algorithm>
#include <array>

#include "services/log/deferred_event_queue.h"
#include "chara/chara_manager.h"
#include "chara/quest_state.h"
#include "game/server_events.h"
#include "windows/guide/quest_windows.h"

namespace {

// The own quest record while the own player exists, else null.
QuestState* OwnQuest() { return CCharaMngForCli::GetMyPlayer() ? &GetOwnQuestState() : nullptr; }

// Copies the received elements (at most three) over the first ones.
void CopyQuestList(std::array<int32_t, 3>& out, wire::Span<uint32_t> in) {
    // A short list leaves the tail untouched: {7} copied over {1, 2, 3} gives {7, 2, 3}. Elements
    // past the third are dropped.
    const int32_t n = std::min<int32_t>(in.count, static_cast<int32_t>(out.size()));
    for (int32_t i = 0; i < n; ++i) out[static_cast<size_t>(i)] = static_cast<int32_t>(in[i]);
}

// Runs a change of the own record and the quest window refresh after it.
template <typename Change>
int32_t ChangeQuest(Change&& change) {
    // The change runs before this function returns, which is why the callers' lambdas may capture
    // the message by reference.
    QuestState* state = OwnQuest();
    if (!state) return 0;
    change(*state);
    RefreshQuestWnd();
    return 0;
}

}  // namespace

int32_t OnQuestList(const RecordView<QuestListMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<quest::Ids>();
    std::vector<QuestOffer>& offers = GetQuestOfferList();
    // The new list replaces the old one. The event is posted even for an empty list, so its
    // receiver also learns that no offers remain.
    offers.clear();
    for (int32_t i = 0; i < ids.count; ++i) offers.push_back({static_cast<int32_t>(ids[i]), -1});
    PostDeferredEvent(COMM_QUESTLIST, nullptr, 0);
    return 0;
}

int32_t OnQuestState(const RecordView<QuestStateMsg>& msg) {
    return ChangeQuest([&msg](QuestState& s) {
        // The copy must be taken before the reset, because s refers to the live record and its
        // values are gone after the next line. The current counts are not carried over and return
        // to their default.
        const QuestState kept = s;
        s = QuestState{};
        s.questId = static_cast<int32_t>(msg.Get<quest::QuestId>());
        // Zero-filled first, so an NPC that the record leaves out reads 0.
        std::array<int32_t, 3> npcs{};
        CopyQuestList(npcs, msg.Get<quest::Npcs>());
        s.clientNpc = npcs[0];
        s.fromNpc = npcs[1];
        s.toNpc = npcs[2];
        s.state = msg.Get<quest::State>();
        CopyQuestList(s.places, msg.Get<quest::Places>());
        CopyQuestList(s.targets, msg.Get<quest::Targets>());
        // One received list fills both bounds: a count of 5 gives a least and a most count of 5.
        CopyQuestList(s.leastCounts, msg.Get<quest::Counts>());
        CopyQuestList(s.mostCounts, msg.Get<quest::Counts>());
        s.timeLimit = static_cast<int32_t>(msg.Get<quest::TimeLimit>());
        // Only the low 32 bits of the experience values are kept.
        s.expReward = static_cast<int32_t>(static_cast<uint32_t>(msg.Get<quest::Experience>()));
        s.jobExpReward = static_cast<int32_t>(static_cast<uint32_t>(msg.Get<quest::JobExperience>()));
        s.goldReward = static_cast<int32_t>(msg.Get<quest::Gold>());
        s.questPoints = kept.questPoints;
        s.adjustTime = kept.adjustTime;
        s.keptValue = kept.keptValue;
    });
}

int32_t OnQuestWindow(const RecordView<QuestWindowMsg>&) {
    PostDeferredEvent(COMM_QUESTRECV, nullptr, 0);
    return 0;
}

int32_t OnQuestPoints(const RecordView<QuestPointsMsg>& msg) {
    // ChangeQuest returns 0 whether or not it ran, so the player is checked here too; otherwise
    // the list points would be refreshed without an own player.
    if (!OwnQuest()) return 0;
    ChangeQuest([&msg](QuestState& s) {
        s.questPoints = msg.Get<quest::QuestPoints>();
        s.adjustTime = static_cast<int32_t>(msg.Get<quest::AdjustTime>());
        s.keptValue = static_cast<int32_t>(msg.Get<quest::KeptValue>());
    });
    RefreshQuestListPoints();
    return 0;
}

int32_t OnQuestCounts(const RecordView<QuestCountsMsg>& msg) {
    // Counts that a shorter list does not reach keep their previous values.
    return ChangeQuest([&msg](QuestState& s) { CopyQuestList(s.currentCounts, msg.Get<quest::Counts>()); });
}

int32_t OnQuestTimeLimit(const RecordView<QuestTimeLimitMsg>& msg) {
    return ChangeQuest([&msg](QuestState& s) { s.timeLimit = static_cast<int32_t>(msg.Get<quest::TimeLimit>()); });
}

int32_t OnQuestAdjustTime(const RecordView<QuestAdjustTimeMsg>& msg) {
    return ChangeQuest([&msg](QuestState& s) { s.adjustTime = static_cast<int32_t>(msg.Get<quest::AdjustTime>()); });
}

int32_t OnQuestKeptValue(const RecordView<QuestKeptValueMsg>& msg) {
    return ChangeQuest([&msg](QuestState& s) { s.keptValue = static_cast<int32_t>(msg.Get<quest::KeptValue>()); });
}

int32_t OnQuestStateOnly(const RecordView<QuestStateOnlyMsg>& msg) {
    return ChangeQuest([&msg](QuestState& s) { s.state = msg.Get<quest::State>(); });
}

int32_t OnQuestClear(const RecordView<QuestClearMsg>&) {
    return ChangeQuest([](QuestState& s) {
        // A default record replaces the current one, with four values carried over. The time limit
        // survives here, whereas a full state record overwrites it.
        QuestState cleared;
        cleared.questPoints = s.questPoints;
        cleared.timeLimit = s.timeLimit;
        cleared.adjustTime = s.adjustTime;
        cleared.keptValue = s.keptValue;
        s = cleared;
    });
}
