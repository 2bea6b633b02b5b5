/*
 * Passes server messages on to the windows that show their values: theater list, world gauge,
 * stamp book and monster guide. A handler reads typed fields from its record view, bounds counts
 * and ids, stores or forwards the values, then opens or refreshes the window. The theater messages
 * build on one another: one opens the list, the next adds an entry, the last posts a deferred
 * event if its id is the one being waited for. The monster guide handlers also work on shared
 * guide state. Every handler returns 0, even when it drops the message.
 */
#include "protocol/info_windows.h"

#include <algorithm>
#include <vector>

#include "data/misc_tables.h"
#include "services/log/deferred_event_queue.h"
#include "chara/own_player_values.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "session/server_link.h"
#include "ui/framework/window_actions.h"
#include "windows/war/knight_war_gauge.h"
#include "windows/war/knight_war_gauge_wnd.h"
#include "windows/guide/collect_stamp_wnd.h"
#include "data/monster_npc_tables.h"
#include "windows/guide/info_gauges.h"
#include "windows/guide/monster_guide_state.h"
#include "windows/minigame/theater_list.h"

namespace {

constexpr size_t kTheaterTextChars = 128;
// Two gauge values are stored as remainders of this, so they stay within 0 to 4.
constexpr uint32_t kGaugeSteps = 5;

}  // namespace

int32_t OnTheaterList(const RecordView<TheaterListMsg>& msg) {
    using namespace info_msgs;
    OpenTheaterListWnd(msg.Get<Pair>(0), msg.Get<Pair>(1));
    return 0;
}

// An entry without one of its texts is dropped.
int32_t OnTheaterEntry(const RecordView<TheaterEntryMsg>& msg) {
    using namespace info_msgs;
    const wire::ByteSpan first = msg.Get<Title>(), second = msg.Get<Text>();
    // Both spans are tested before either is converted, so an entry with only half its texts never
    // reaches the list.
    if (first.data == nullptr || second.data == nullptr) return 0;
    const std::u16string firstText = ReceivedText(first.Text(), kTheaterTextChars);
    const std::u16string secondText = ReceivedText(second.Text(), kTheaterTextChars);
    // The two text pointers refer to locals and are valid only until this handler returns.
    AddTheaterListEntry(static_cast<int32_t>(msg.Get<Pair>(0)), static_cast<int32_t>(msg.Get<Pair>(1)), &firstText,
                        &secondText);
    return 0;
}

int32_t OnTheaterReady(const RecordView<TheaterReadyMsg>& msg) {
    using namespace info_msgs;
    const uint32_t id = msg.Get<TheaterId>();
    // Zero is tested on its own, so an id of 0 posts nothing even while the waiting id is 0 as
    // well. The event carries no data.
    if (id != 0 && id == GetTheaterListWaitingId()) PostDeferredEvent(kDeferredTheaterReady, nullptr, 0);
    return 0;
}

int32_t OnWorldGauge(const RecordView<WorldGaugeMsg>& msg) {
    using namespace info_msgs;
    WorldGaugeRecord g;
    const auto values = msg.Get<GaugeValues>();
    // Copies at most four values; with a shorter list the remaining elements keep what the new
    // record started with.
    for (int32_t i = 0; i < std::min(values.count, 4); ++i) g.values[static_cast<size_t>(i)] = values[i];
    // The record takes the remainder, so 7 becomes 2, while the knight war gauge below takes the
    // same field unreduced.
    g.a = msg.Get<GaugeA>() % kGaugeSteps;
    g.b = msg.Get<GaugeTail>(0) % kGaugeSteps;
    const auto words = msg.Get<GaugeWords>();
    for (int32_t i = 0; i < std::min(words.count, 2); ++i) g.words[static_cast<size_t>(i)] = words[i];
    // Starts at tail index 1 because index 0 has already gone into the record above; indexes 1 to
    // 4 fill tail 0 to 3.
    for (int k = 0; k < 4; ++k) g.tail[static_cast<size_t>(k)] = msg.Get<GaugeTail>(k + 1);
    SetWorldGauge(g);
    // The knight war's world gauge: shares, the two worlds, the first
    // bonus pair and the groups' worlds.
    KnightWarGauge& gauge = GetKnightWarGauge();
    const std::vector<uint32_t> points(values.data, values.data + std::min(values.count, 4));
    // The shares are worked out for the group already held in the gauge, so that value must be
    // right before this call.
    gauge.shares = KnightWarShares(points, gauge.group);
    gauge.world1 = KnightWarWorldNumber(msg.Get<GaugeA>());
    gauge.world2 = KnightWarWorldNumber(msg.Get<GaugeTail>(0));
    // A missing bonus becomes 0, so the bonus of an earlier message does not linger.
    gauge.worldBonuses[0] = words.count > 0 ? words[0] : 0;
    gauge.worldBonuses[1] = words.count > 1 ? words[1] : 0;
    SetKWarGroupIds(static_cast<int32_t>(msg.Get<GaugeTail>(1)), static_cast<int32_t>(msg.Get<GaugeTail>(2)),
                    static_cast<int32_t>(msg.Get<GaugeTail>(3)), static_cast<int32_t>(msg.Get<GaugeTail>(4)));
    // Opened last, once both the gauge record and the knight war gauge hold the new values.
    OpenWorldGageWnd();
    return 0;
}

int32_t OnStampCard(const RecordView<StampCardMsg>& msg) {
    using namespace info_msgs;
    const auto stamps = msg.Get<Stamps>();
    const uint32_t card = msg.Get<CardId>();
    // Only cards 0 and 1 are accepted. The id is unsigned, so a -1 on the wire reads as 4294967295
    // and is dropped too.
    if (card <= 1) OnStampCardData(static_cast<int32_t>(card), stamps.data, stamps.count);
    return 0;
}

int32_t OnStampResult(const RecordView<StampResultMsg>& msg) {
    using namespace info_msgs;
    const uint32_t card = msg.Get<CardId>();
    if (card <= 1) OnStampAdded(static_cast<int32_t>(card), msg.Get<StampRow>(), msg.Get<StampIndex>());
    return 0;
}

int32_t OnMonsterGuideFlags(const RecordView<MonsterGuideFlagsMsg>& msg) {
    using namespace info_msgs;
    const auto flags = msg.Get<GuideFlags>();
    auto& words = GetMonsterGuideBits().words;
    // The shorter of the two lengths limits the copy: surplus flags are ignored, and words beyond
    // the received count keep their old content.
    std::copy_n(flags.data, std::min<size_t>(static_cast<size_t>(flags.count), words.size()), words.begin());
    return 0;
}

int32_t OnMonsterGuideEntry(const RecordView<MonsterGuideEntryMsg>& msg) {
    using namespace info_msgs;
    const uint32_t entry = msg.Get<GuideEntry>();
    if (entry == 0) return 0;
    // Valid entries run from 1 up to and including kMonsterGuideNumbers; 0 was dropped above
    // without a log line.
    if (entry > static_cast<uint32_t>(kMonsterGuideNumbers)) {
        WriteClientLogF(1, 0, "monster guide entry %u past the guide, dropped", entry);
        return 0;
    }
    // Registered before the refresh, so that the window is redrawn with the entry already in
    // place.
    RegisterMonsterGuideNumber(entry);
    RunWindowAction("RefreshMonsterGuideWnd");
    return 0;
}

int32_t OnMonsterGuideSearch(const RecordView<MonsterGuideSearchMsg>& msg) {
    using namespace info_msgs;
    // The window is closed before the search values change and opened again afterwards, so it
    // starts with the new search.
    RunWindowAction("CloseMonsterGuideWnd");
    MonsterGuideBits& guide = GetMonsterGuideBits();
    guide.searchValue1 = msg.Get<SearchByte>();
    guide.searchValue2 = msg.Get<SearchWord>();
    // Built from the values just stored, which keeps the guide bits and the search state in
    // agreement.
    GetMonsterGuideSearch() = MonsterGuideSearch{guide.searchValue1, static_cast<int32_t>(guide.searchValue2)};
    RunWindowAction("OpenMonsterGuideWnd");
    return 0;
}
