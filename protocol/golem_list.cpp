/*
 * Forwards the golem list, item search, stamp card and daily dungeon messages to their windows and
 * stores. List entries, removals and search hits all address GolemSearchList by golem id, while
 * the daily dungeon list is posted as a deferred event. Fields are read by tag type, so their
 * order in a layout can change without touching these handlers.
 */
#include "protocol/golem_list.h"

#include <string>

#include "core/text/text_table.h"
#include "protocol/event_words.h"
#include "session/server_link.h"
#include "windows/golem/golem_list.h"
#include "windows/golem/golem_search_list.h"
#include "windows/guide/stamp_cards.h"

namespace {

constexpr size_t kGolemListNameChars = 19;
constexpr size_t kCommentChars = 256;

}  // namespace

int32_t OnGolemListEntry(const RecordView<GolemListEntryMsg>& msg) {
    using namespace golem_list;
    // Both text limits are passed with one extra character: 20 for the name and 257 for the
    // comment.
    GolemSearchList::Instance().AddGolem(static_cast<int32_t>(msg.Get<GolemId>()),
                                         ReceivedText(msg.Get<Name>().Text(), kGolemListNameChars + 1),
                                         ReceivedText(msg.Get<Comment>().Text(), kCommentChars + 1), msg.Get<Value1>(),
                                         msg.Get<Value2>(), msg.Get<Value3>());
    return 0;
}

int32_t OnGolemListRemove(const RecordView<GolemListRemoveMsg>& msg) {
    GolemSearchList::Instance().RemoveGolem(static_cast<int32_t>(msg.Get<golem_list::GolemId>()));
    return 0;
}

int32_t OnGolemListOpen(const RecordView<GolemListOpenMsg>& msg) {
    OpenGolemListWnd(msg.Get<golem_list::Filter>());
    return 0;
}

int32_t OnGolemSearchHit(const RecordView<GolemSearchHitMsg>& msg) {
    GolemSearchList::Instance().MarkItemMatch(msg.Get<golem_list::GolemId>());
    return 0;
}

int32_t OnGolemSearchEnd(const RecordView<GolemSearchEndMsg>&) {
    EndGolemItemSearch();
    return 0;
}

int32_t OnEveryDayIcon(const RecordView<EveryDayIconValueMsg>& msg) {
    // Only the value 1 shows the icon; any other hides it.
    ShowEveryDayIcon(msg.Get<golem_list::IconValue>() == 1);
    return 0;
}

int32_t OnLoginStampCard(const RecordView<LoginStampCardMsg>& msg) {
    using namespace golem_list;
    OnLoginStampState(msg.Get<Campaign>(), msg.Get<StampValue>(), msg.Get<Kind>());
    return 0;
}

int32_t OnDailyDungeonList(const RecordView<DailyDungeonListMsg>& msg) {
    const wire::ByteSpan codes = msg.Get<golem_list::DungeonCodes>();
    EventWords words;
    // The count goes first so the reader knows how many codes follow: three codes post five words,
    // 3, the value and the codes.
    words.Word(static_cast<uint32_t>(codes.count)).Word(msg.Get<golem_list::DungeonValue>());
    for (int32_t i = 0; i < codes.count; ++i) words.Word(codes.data[i]);
    words.Post(kEventDailyDungeon);
    return 0;
}
