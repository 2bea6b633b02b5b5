/*
 * Takes in the bingo card, the bulletin board pages and the map searches. The bingo handlers write
 * the shared BingoState and then refresh its window, the board handler builds posts from parallel
 * lists, and the search handlers replace marks that are kept apart for monsters and bosses. Lists
 * in one message have their own counts, so each pairing settles what a missing partner means: a
 * card cell falls back to 0, while posts and map marks stop at the shortest list.
 */
#include "protocol/bingo_board.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/member_lists.h"
#include "protocol/notice_box.h"
#include "services/util/shared_helpers.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_table.h"
#include "data/title_tables.h"
#include "platform/os/clock.h"
#include "protocol/system_line.h"
#include "session/game_send.h"
#include "session/server_link.h"
#include "ui/framework/msg_box.h"
#include "windows/guide/map_search.h"
#include "windows/guide/mob_search_list.h"
#include "windows/minigame/bingo_state.h"
#include "windows/minigame/bingo_wnd.h"
#include "windows/social/bbs_wnd.h"

namespace {

constexpr size_t kAuthorChars = 17;
constexpr size_t kTitleChars = 255;
constexpr size_t kBodyChars = 4095;

// Cell k takes card number k and progress k; a progress array shorter
// than the numbers gives the missing cells a progress of 0.
template <class M>
void FillCard(const RecordView<M>& msg, bool firstFill) {
    using namespace bingo_board;
    BingoState& state = BingoState::Instance();
    const wire::Span<uint32_t> numbers = msg.template Get<Numbers>();
    const wire::Span<uint32_t> progress = msg.template Get<States>();
    // Stops at the end of the list or of the card, whichever comes first; cells beyond a short
    // number list keep their earlier contents.
    for (int32_t k = 0; k < numbers.count && k < BingoState::kCells; ++k) {
        state.cardNumbers[static_cast<size_t>(k)] = static_cast<int32_t>(numbers[k]);
        state.SetProgress(k, k < progress.count ? static_cast<int32_t>(progress[k]) : 0);
    }
    state.SetClaimedByte(msg.template Get<Value>());
    // Runs after the cells and the claimed byte are stored, so it sees the new card. An update
    // skips it.
    if (firstFill) state.SyncShownFlags();
    RefreshBingoWnd();
}

// The format must take exactly three ints, and the result is cut at 47 characters. Widening char
// by char is enough because the formats used here yield plain ASCII.
std::u16string Digits(const char* format, int32_t a, int32_t b, int32_t c) {
    char text[48];
    std::snprintf(text, sizeof text, format, a, b, c);
    return std::u16string(text, text + std::strlen(text));
}

// "YYYY/MM/DD(day) hh:mm:ss" in local time; empty for time 0.
std::u16string PostDate(uint32_t seconds) {
    if (seconds == 0) return {};
    const platform::LocalTime t = platform::LocalTimeOfEpoch(seconds);
    // Short numbers are padded with zeros: year 2024, month 3 and day 5 give 2024/03/05. The name
    // of the day comes from the text table by weekday number.
    return Digits("%.4d/%.2d/%.2d", t.year, t.month, t.day) + u"(" + LookupTextF("MISC_DAY_%d", t.weekday) + u") " +
           Digits("%.2d:%.2d:%.2d", t.hour, t.minute, t.second);
}

// A text holding a banned word is shown as the caution text.
std::u16string Screened(const char* utf8, size_t chars) {
    std::u16string text = ReceivedText(utf8, chars);
    // The whole text is replaced, not just the word that was found.
    if (ContainsBannedWord(text, true)) text = LookupTextF("GAME_NGWORD_CAUTION");
    return text;
}

// Marks at (x[k], y[k]) for every x that has its y.
std::vector<MapCell> Cells(wire::ByteSpan xs, wire::ByteSpan ys) {
    std::vector<MapCell> cells;
    // Five x values with four y values give four marks.
    const int32_t n = std::min(xs.count, ys.count);
    for (int32_t k = 0; k < n; ++k) cells.emplace_back(xs.data[k], ys.data[k]);
    return cells;
}

}  // namespace

int32_t OnBingoCard(const RecordView<BingoCardMsg>& msg) {
    FillCard(msg, true);
    return 0;
}

int32_t OnBingoCardUpdate(const RecordView<BingoCardUpdateMsg>& msg) {
    FillCard(msg, false);
    return 0;
}

int32_t OnBingoRewardResult(const RecordView<BingoRewardResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<0>());
    // An error leaves the claimed byte and the window untouched; result 2 logs the text
    // GAME_BINGO_REWARD_ERR2.
    if (result != 0) {
        LogSystemLine(LookupTextF("GAME_BINGO_REWARD_ERR%d", result));
        return 0;
    }
    BingoState::Instance().SetClaimedByte(msg.Get<bingo_board::Value>());
    RefreshBingoWnd();
    return 0;
}

int32_t OnBbsOpen(const RecordView<BbsOpenMsg>& msg) {
    OnBbsOpened(static_cast<int32_t>(msg.Get<bingo_board::Fee>()));
    return 0;
}

int32_t OnBbsPostResult(const RecordView<BbsPostResultMsg>& msg) {
    // Calls the overload that takes a plain number, not this handler again.
    OnBbsPostResult(static_cast<int32_t>(msg.Get<bingo_board::Result>()));
    return 0;
}

int32_t OnBbsPage(const RecordView<BbsPageMsg>& msg) {
    using namespace bingo_board;
    const wire::Span<uint32_t> times = msg.Get<Times>();
    const wire::Span<const char*> authors = msg.Get<Authors>();
    const wire::Span<const char*> titles = msg.Get<Titles>();
    const wire::Span<const char*> bodies = msg.Get<Bodies>();
    std::vector<BbsPost> posts;
    const int32_t n = std::min({times.count, authors.count, titles.count, bodies.count});
    for (int32_t k = 0; k < n; ++k) {
        // The block check uses the name as received. Screened may swap it for the caution text,
        // which would no longer match a blocked name.
        const std::u16string author = ReceivedText(authors[k], kAuthorChars);
        if (IsBlockedName(author.c_str())) continue;
        posts.push_back(BbsPost{Screened(authors[k], kAuthorChars - 1), Screened(titles[k], kTitleChars),
                                PostDate(times[k]), Screened(bodies[k], kBodyChars)});
    }
    // Blocked authors are left out, so a page can hold fewer posts than the message did; an empty
    // page is still passed on.
    OnBbsPage(std::move(posts));
    return 0;
}

int32_t OnMobSearchList(const RecordView<MobSearchListMsg>& msg) {
    const wire::Span<uint32_t> ids = msg.Get<bingo_board::MonsterIds>();
    // An empty list is the error answer, and the stored search list is not replaced.
    if (ids.count == 0) {
        // A word, not a question: the box holds nothing up.
        ShowMsgBox(nullptr, LookupTextF("GAME_MOBSEARCH_LIST_ERR").c_str(), false, kMsgBoxOk, 0, 0, 0, nullptr, 1);
        return 0;
    }
    SetMobSearchList(ids.data, ids.count);
    return 0;
}

int32_t OnMobSearchResult(const RecordView<MobSearchResultMsg>& msg) {
    using namespace bingo_board;
    MapSearchMarks& marks = GetMapSearchMarks();
    // The old marks go before the result is checked, so a search that finds nothing also clears
    // them. The time stamp is renewed in both cases.
    marks.monsters.clear();
    marks.monsterStampMs = platform::TimeGetTime();
    if (msg.Get<MobCellsX>().count == 0) {
        ShowNoticeBox(LookupTextF("GAME_MOBSEARCH_ERR_NOT"));
        return 0;
    }
    marks.monsters = Cells(msg.Get<MobCellsX>(), msg.Get<MobCellsY>());
    return 0;
}

int32_t OnBossSearchResult(const RecordView<BossSearchResultMsg>& msg) {
    using namespace bingo_board;
    MapSearchMarks& marks = GetMapSearchMarks();
    // Cleared ahead of the check, as for monsters, but no time stamp is taken here.
    marks.bosses.clear();
    if (msg.Get<BossCellsX>().count == 0) {
        ShowNoticeBox(LookupTextF("GAME_BOSSSEARCH_ERR_NOT"));
        return 0;
    }
    marks.bosses = Cells(msg.Get<BossCellsX>(), msg.Get<BossCellsY>());
    return 0;
}

int32_t OnBossSearchClear(const RecordView<BossSearchClearMsg>&) {
    GetMapSearchMarks().bosses.clear();
    return 0;
}
