/*
 * Handles the server's book, piece, make, page and skill records: each handler reads its fields
 * through the record view, writes them into the shared book or a player object, then refreshes the
 * windows that show them. Every handler returns 0, also when the server refused the request or no
 * player was found. Those that answer a request of the book go through AnsweredBook, while the
 * distribution result fetches the book directly. A non-zero result ends such a handler before the
 * book takes any new values. State is written before the views are refreshed, because the refresh
 * calls take no data of their own.
 */
#include "protocol/talewind.h"

#include <algorithm>
#include <string>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/own_player.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/another_tables.h"
#include "protocol/system_line.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/shortcut_wnd.h"
#include "windows/minigame/another_book.h"
#include "windows/minigame/another_book_actions.h"
#include "windows/minigame/another_distribute_wnd.h"
#include "windows/minigame/another_talewind_wnd.h"
#include "windows/minigame/another_world.h"
#include "windows/status/equip_window.h"
#include "windows/status/skill_wnd.h"
#include "windows/status/trans_migration_wnd.h"

namespace {

constexpr int32_t kTalewindSkillList = 8;
// The limit for the filled lines and for the make handler's fallback text, counted in UTF-16
// units.
constexpr size_t kTalewindLineChars = 255;

// The text of family formatted with the signed result, itself filled with
// the result.
void LogResult(const char* family, uint8_t result) {
    // The byte is a signed number on the wire: 255 becomes -1, so the key looked up ends in ERR-1
    // and not in ERR255.
    const int32_t signedResult = static_cast<int8_t>(result);
    const std::u16string line =
        FillTextArguments(LookupTextF(family, signedResult), {TextArgument::Number(signedResult)}, kTalewindLineChars);
    LogSystemLine(line);
}

// The skill window, the shortcut skills and icons.
void RefreshSkillViews() {
    RefreshSkillWndAndShortcuts();
    RefreshShortcutIcons(UINT32_MAX);
}

// An entry made, equipped or removed changes the skills the bar holds: its
// icons are rebuilt and, while it is open, laid out again.
void RefreshShortcutBarForEntry(bool skillWindowToo) {
    if (skillWindowToo) {
        RefreshSkillViews();
    } else {
        RefreshShortcutIcons(UINT32_MAX);
    }
    if (IsShortcutWndOpen()) CShortcutWnd::Instance().LayoutIcons();
}

// The page value as the player object keeps it (0xFFFF is none).
int32_t PageValue(uint16_t page) { return static_cast<int16_t>(page); }

// Reports the answer before the caller acts on the result, so a refusal counts as an answer just
// as a success does.
AnotherTalewindBook& AnsweredBook() {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    book.AnswerArrived();
    return book;
}

void RefreshOpenBook() { CAnotherTalewindWnd::Instance().Refresh(); }

}  // namespace

int32_t OnTalewindPageState(const RecordView<TalewindPageStateMsg>& msg) {
    CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) return 0;
    own->SetInUseMode(msg.Get<talewind::InUseMode>());
    own->SetServerValue(PageValue(msg.Get<talewind::Page>()));
    UpdateEquipWindowExtraButtons();
    RefreshSkillViews();
    return 0;
}

int32_t OnTalewindSkillList(const RecordView<TalewindSkillListMsg>& msg) {
    CMyPlayerChara* own = OwnPlayerChara();
    if (own == nullptr) return 0;
    const wire::Span<uint16_t> ids = msg.Get<talewind::SkillIds>();
    const wire::ByteSpan levels = msg.Get<talewind::Levels>();
    // The two lists carry their own counts, so only complete pairs are passed on: 6 ids with 4
    // levels give 4 skills.
    own->SetSkillKind(kTalewindSkillList, ids.data, levels.data, std::min(ids.count, levels.count));
    RefreshSkillViews();
    return 0;
}

int32_t OnTalewindDistributeResult(const RecordView<TalewindDistributeResultMsg>& msg) {
    using namespace talewind;
    // This answer leaves the book's pending request alone.
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    const uint8_t result = msg.Get<Result>();
    // Only a success changes the pool and closes the distribution window; after a refusal the
    // window stays as it is. The result line below is logged in both cases.
    if (result == 0) {
        book.SetPool(static_cast<int64_t>(msg.Get<Points>()));
        const wire::Span<uint16_t> ids = msg.Get<ItemIds>();
        const wire::Span<uint64_t> amounts = msg.Get<Amounts>();
        book.ApplyDistribution(ids.data, amounts.data, std::min(ids.count, amounts.count));
        CloseAnotherDistributeWnd();
        RefreshOpenBook();
        RefreshTransMigrationAddWnd();
    }
    LogResult("GAME_ANOTHERDISTRIBUTEWND_RESULT_ERR%d", result);
    return 0;
}

int32_t OnTalewindBookUpdate(const RecordView<TalewindBookUpdateMsg>& msg) {
    using namespace talewind;
    AnotherTalewindBook& book = AnsweredBook();
    // The four leading bytes have no tags of their own and are read by position: result, tab,
    // page, page count.
    const uint8_t result = msg.Get<0>(0);
    if (result != 0) {
        LogResult("GAME_ANOTHERTALEWINDWND_UPDATE_ERR%d", result);
        book.Reset();
        return 0;
    }
    AnotherPageAnswer answer;
    answer.tab = msg.Get<0>(1);
    answer.page = msg.Get<0>(2);
    answer.pageCount = msg.Get<0>(3);
    answer.pool = msg.Get<Value64>();
    const wire::Span<uint16_t> ids = msg.Get<PageIds>();
    const wire::Span<uint64_t> masks = msg.Get<PageValues>();
    const wire::ByteSpan levels = msg.Get<PageFlags>();
    answer.count = ids.count;
    // The id list decides how many entries are read, capped at the answer's array size. A shorter
    // companion list reads as 0 for the entries it lacks, so no index runs past a list's end.
    for (int32_t k = 0; k < ids.count && k < AnotherPageAnswer::kEntries; ++k) {
        const size_t p = static_cast<size_t>(k);
        answer.ids[p] = ids[k];
        answer.pieceMasks[p] = k < masks.count ? masks[k] : 0;
        answer.levels[p] = k < levels.count ? levels.data[k] : 0;
        // Member 5 of the message is the repeated block: one list per skill, each indexed by
        // entry. Entry 2's value for skill 4 is therefore element 2 of list 4.
        for (int32_t j = 0; j < AnotherEntryRecord::kSkills; ++j) {
            const wire::Span<uint64_t> exps = msg.Get<5>(j);
            answer.skillExp[static_cast<size_t>(j)][p] = k < exps.count ? exps[k] : 0;
        }
    }
    book.ApplyPage(answer);
    // Until the window flow below has run once, a page whose first entry is filled selects the
    // current slot again, now with the new data in place.
    if (ids.count > 0 && ids[0] > 0 && book.openedOnce == 0)
        book.SelectSlot(book.selectedTab, book.selectedPage, book.selectedSlot);
    // A quiet answer fills the book without touching a window. The mark holds for one answer, and
    // the early return leaves openedOnce as it was.
    if (book.quietAnswer != 0) {
        book.quietAnswer = 0;
        return 0;
    }
    // An open book window is redrawn. If it is closed it opens, unless the mini window is showing.
    if (IsAnotherTalewindWndOpen()) {
        CAnotherTalewindWnd::Instance().Refresh();
    } else if (!IsAnotherTalewindMiniWndOpen()) {
        OpenAnotherTalewindWnd();
    }
    book.openedOnce = 1;
    AfterAnotherBookPageAnswer();
    return 0;
}

int32_t OnTalewindPieceResult(const RecordView<TalewindPieceResultMsg>& msg) {
    using namespace talewind;
    const uint8_t result = msg.Get<Result>();
    LogResult("GAME_ANOTHERTALEWINDWND_PIECE_ERR%d", result);
    AnotherTalewindBook& book = AnsweredBook();
    if (result != 0) return 0;
    if (IsAnotherTalewindWndOpen()) CAnotherTalewindWnd::Instance().PlayActionEffects();
    book.ApplyPieces(static_cast<int16_t>(msg.Get<Page>()), msg.Get<Value64>());
    RefreshOpenBook();
    return 0;
}

int32_t OnTalewindMakeResult(const RecordView<TalewindMakeResultMsg>& msg) {
    using namespace talewind;
    AnotherTalewindBook& book = AnsweredBook();
    // Kept signed for the same reason as in LogResult; this handler builds its own line because a
    // success names the entry and its level.
    const int32_t result = static_cast<int8_t>(msg.Get<Result>());
    const int32_t entryId = static_cast<int16_t>(msg.Get<Page>());
    const uint8_t level = msg.Get<Variant>();
    std::u16string line;
    if (result != 0) {
        line = FillTextArguments(LookupTextF("GAME_ANOTHERTALEWINDWND_MAKE_ERR%d", result),
                                 {TextArgument::Number(result)}, kTalewindLineChars);
    } else {
        // Without a table row for this entry and level the line stays empty and the ERR-1 text is
        // logged instead. The book still takes the new entry, since that depends on the result
        // alone.
        const AnotherPageRecord row = AnotherPageRecord::Find(entryId, level);
        if (row.Exists())
            line = FillTextArguments(LookupTextF("GAME_ANOTHERTALEWINDWND_MAKE_ERR0"),
                                     {TextArgument::Text(row.name.c_str()), TextArgument::Number(level)},
                                     kTalewindLineChars);
    }
    if (line.empty()) line = LookupTextF("GAME_ANOTHERTALEWINDWND_MAKE_ERR-1").substr(0, kTalewindLineChars);
    LogSystemLine(line);
    if (result != 0) return 0;
    book.ApplyMake(entryId, level);
    if (IsAnotherTalewindWndOpen()) {
        CAnotherTalewindWnd::Instance().PlayActionEffects();
        CAnotherTalewindWnd::Instance().Refresh();
        // The result box is asked for only with the book window open, and after its refresh.
        GetAnotherBookActions().AskConfirm(AnotherBookActions::kMakeResult, -1);
    }
    // Only the icons are rebuilt here; the page change and the removal refresh the skill window as
    // well.
    RefreshShortcutBarForEntry(false);
    return 0;
}

int32_t OnTalewindPageChangeResult(const RecordView<TalewindPageChangeResultMsg>& msg) {
    using namespace talewind;
    AnotherTalewindBook& book = AnsweredBook();
    const uint8_t result = msg.Get<Result>();
    LogResult("GAME_ANOTHERTALEWINDWND_CHANGE_ERR%d", result);
    if (result != 0) return 0;
    const int32_t entryId = PageValue(msg.Get<Page>());
    // The own player may be absent, in which case the book still changes. The value is set before
    // the skill views are refreshed further down.
    if (CMyPlayerChara* own = OwnPlayerChara()) own->SetServerValue(entryId);
    book.ApplyChange(entryId);
    RefreshOpenBook();
    RefreshShortcutBarForEntry(true);
    return 0;
}

int32_t OnTalewindPageRemoveResult(const RecordView<TalewindPageRemoveResultMsg>& msg) {
    AnotherTalewindBook& book = AnsweredBook();
    const uint8_t result = msg.Get<talewind::Result>();
    LogResult("GAME_ANOTHERTALEWINDWND_REMOVE_ERR%d", result);
    if (result != 0) return 0;
    // -1 is what PageValue makes of 0xFFFF, the value for no page.
    if (CMyPlayerChara* own = OwnPlayerChara()) own->SetServerValue(-1);
    book.equipped.Reset();
    book.equippedId = -1;  // nothing is equipped: the book names no entry
    RefreshOpenBook();
    RefreshShortcutBarForEntry(true);
    return 0;
}

int32_t OnTalewindPlayerPage(const RecordView<TalewindPlayerPageMsg>& msg) {
    using namespace talewind;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    // A null manager or a player it doesn't find leaves nothing to update, and the record is
    // dropped.
    CPlayer* player = manager ? manager->FindPlayer(static_cast<int32_t>(msg.Get<PlayerId>())) : nullptr;
    if (player != nullptr) player->SetServerValue(PageValue(msg.Get<Page>()));
    return 0;
}
