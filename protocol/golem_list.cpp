#include "protocol/golem_list.h"

#include <string>

#include "core/text/text_table.h"
#include "protocol/event_words.h"
#include "session/server_link.h"
#include "ui/framework/msg_box.h"
#include "windows/golem/golem_list.h"
#include "windows/guide/stamp_cards.h"

namespace {

constexpr size_t kGolemListNameChars = 19;
constexpr size_t kCommentChars = 256;

}  // namespace

int32_t OnGolemListEntry(const RecordView<GolemListEntryMsg>& msg) {
    using namespace golem_list;
    GolemListEntry entry;
    entry.golemId = msg.Get<GolemId>();
    entry.name = ReceivedText(msg.Get<Name>().Text(), kGolemListNameChars + 1);
    entry.comment = ReceivedText(msg.Get<Comment>().Text(), kCommentChars + 1);
    entry.value1 = msg.Get<Value1>();
    entry.value2 = msg.Get<Value2>();
    entry.value3 = msg.Get<Value3>();
    GolemSearchList::Instance().AddEntry(std::move(entry));
    return 0;
}

int32_t OnGolemListRemove(const RecordView<GolemListRemoveMsg>& msg) {
    const uint32_t id = msg.Get<golem_list::GolemId>();
    if (static_cast<int32_t>(id) < 0) return 0;
    GolemSearchList::Instance().RemoveGolem(id);
    CGolemListWnd::Instance().RebuildList();
    return 0;
}

int32_t OnGolemListOpen(const RecordView<GolemListOpenMsg>& msg) {
    GolemSearchList& list = GolemSearchList::Instance();
    list.SetFilter(msg.Get<golem_list::Filter>());
    CGolemListWnd& window = CGolemListWnd::Instance();
    window.RebuildList();
    if (window.IsOpen()) {
        window.Activate();
        list.ClearHitMarks();
    } else {
        window.Open();
    }
    return 0;
}

int32_t OnGolemSearchHit(const RecordView<GolemSearchHitMsg>& msg) {
    const uint32_t id = msg.Get<golem_list::GolemId>();
    if (id != 0) GolemSearchList::Instance().MoveHitsToFront(id);
    return 0;
}

int32_t OnGolemSearchEnd(const RecordView<GolemSearchEndMsg>&) {
    CGolemListWnd& window = CGolemListWnd::Instance();
    if (!window.IsOpen()) return 0;
    GolemSearchList& list = GolemSearchList::Instance();
    if (!list.HitArrived()) {
        const std::u16string text = LookupTextF("GAME_GOLEMLIST_SEARCHLIST_NOTITEM_ERR");
        ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
        return 0;
    }
    window.RebuildSearchList();
    list.EndSearch();
    return 0;
}

int32_t OnEveryDayIcon(const RecordView<EveryDayIconValueMsg>& msg) {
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
    words.Word(static_cast<uint32_t>(codes.count)).Word(msg.Get<golem_list::DungeonValue>());
    for (int32_t i = 0; i < codes.count; ++i) words.Word(codes.data[i]);
    words.Post(kEventDailyDungeon);
    return 0;
}
