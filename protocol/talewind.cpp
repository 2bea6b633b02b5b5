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
#include "windows/minigame/another_world.h"
#include "windows/status/equip_window.h"
#include "windows/status/skill_wnd.h"
#include "windows/status/status_feature_windows.h"

namespace {

constexpr int32_t kTalewindSkillList = 8;
constexpr size_t kTalewindLineChars = 255;

// The text of family formatted with the signed result, itself filled with
// the result.
void LogResult(const char* family, uint8_t result) {
    const int32_t signedResult = static_cast<int8_t>(result);
    const std::u16string line =
        FillTextArguments(LookupTextF(family, signedResult), {TextArgument::Number(signedResult)}, kTalewindLineChars);
    LogSystemLine(line);
}

// The skill window, the shortcut skills and icons, and the bar's layout.
void RefreshSkillViews() {
    RefreshSkillWndAndShortcuts();
    RefreshShortcutIcons(UINT32_MAX);
}

// The page value as the player object keeps it (0xFFFF is none).
int32_t PageValue(uint16_t page) { return static_cast<int16_t>(page); }

TalewindBook& AnsweredBook() {
    TalewindBook& book = GetTalewindBook();
    book.requestPending = false;
    return book;
}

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
    own->SetSkillKind(kTalewindSkillList, ids.data, levels.data, std::min(ids.count, levels.count));
    RefreshSkillViews();
    return 0;
}

int32_t OnTalewindDistributeResult(const RecordView<TalewindDistributeResultMsg>& msg) {
    using namespace talewind;
    TalewindBook& book = AnsweredBook();
    const uint8_t result = msg.Get<Result>();
    if (result == 0) {
        TalewindPoints() = msg.Get<Points>();
        const wire::Span<uint16_t> ids = msg.Get<ItemIds>();
        const wire::Span<uint64_t> amounts = msg.Get<Amounts>();
        book.distributed.clear();
        for (int32_t k = 0; k < std::min(ids.count, amounts.count); ++k)
            book.distributed.emplace_back(ids[k], amounts[k]);
        GetAnotherDistributeWnd().open = false;
        GetAnotherTalewindWnd().Refresh();
        GetTransMigrationAddWnd().Refresh();
    }
    LogResult("GAME_ANOTHERDISTRIBUTEWND_RESULT_ERR%d", result);
    return 0;
}

int32_t OnTalewindBookUpdate(const RecordView<TalewindBookUpdateMsg>& msg) {
    using namespace talewind;
    TalewindBook& book = AnsweredBook();
    const uint8_t result = msg.Get<0>(0);
    if (result != 0) {
        LogResult("GAME_ANOTHERTALEWINDWND_UPDATE_ERR%d", result);
        book.ResetPages();
        return 0;
    }
    book.pageCount = msg.Get<0>(1);
    book.value1 = msg.Get<0>(2);
    book.value2 = msg.Get<0>(3);
    book.value3 = msg.Get<Value64>();
    const wire::Span<uint16_t> ids = msg.Get<PageIds>();
    const wire::Span<uint64_t> values = msg.Get<PageValues>();
    const wire::ByteSpan flags = msg.Get<PageFlags>();
    book.pages.clear();
    for (int32_t k = 0; k < ids.count; ++k) {
        TalewindPage page;
        page.id = ids[k];
        page.value = k < values.count ? values[k] : 0;
        page.flag = k < flags.count ? flags.data[k] : 0;
        for (int j = 0; j < 6; ++j) {
            const wire::Span<uint64_t> further = msg.Get<5>(j);
            page.further[static_cast<size_t>(j)] = k < further.count ? further[k] : 0;
        }
        book.pages.push_back(page);
    }
    if (ids.count > 0 && ids[0] > 0 && !book.shownOnce) {
        const uint8_t firstFlag = flags.count > 0 ? flags.data[0] : 0;
        book.displayText = CAnotherPageContainer::Instance().GetText(book.pageCount, firstFlag).text;
    }
    if (book.skipRefresh) {
        book.skipRefresh = false;
        return 0;
    }
    AnotherWindow& window = GetAnotherTalewindWnd();
    if (window.open) {
        window.Refresh();
    } else if (!GetAnotherTalewindMiniWnd().open) {
        window.open = true;
        window.layout = "AnotherTalewindWin";
    }
    book.shownOnce = true;
    ++book.displayRefreshes;
    return 0;
}

int32_t OnTalewindPieceResult(const RecordView<TalewindPieceResultMsg>& msg) {
    using namespace talewind;
    const uint8_t result = msg.Get<Result>();
    LogResult("GAME_ANOTHERTALEWINDWND_PIECE_ERR%d", result);
    TalewindBook& book = AnsweredBook();
    if (result != 0) return 0;
    AnotherWindow& window = GetAnotherTalewindWnd();
    if (window.open) ++window.pageDisplays;
    if (TalewindPage* page = book.FindPage(msg.Get<Page>())) page->value = msg.Get<Value64>();
    return 0;
}

int32_t OnTalewindMakeResult(const RecordView<TalewindMakeResultMsg>& msg) {
    using namespace talewind;
    TalewindBook& book = AnsweredBook();
    const int32_t result = static_cast<int8_t>(msg.Get<Result>());
    const uint16_t pageId = msg.Get<Page>();
    const uint8_t variant = msg.Get<Variant>();
    const std::u16string name = CAnotherPageContainer::Instance().GetText(pageId, variant).text;
    std::u16string line;
    if (result != 0) {
        line = FillTextArguments(LookupTextF("GAME_ANOTHERTALEWINDWND_MAKE_ERR%d", result),
                                 {TextArgument::Number(result)}, kTalewindLineChars);
    } else if (!name.empty()) {
        line = FillTextArguments(LookupTextF("GAME_ANOTHERTALEWINDWND_MAKE_ERR0"),
                                 {TextArgument::Text(name.c_str()), TextArgument::Number(variant)}, kTalewindLineChars);
    }
    if (line.empty()) line = LookupTextF("GAME_ANOTHERTALEWINDWND_MAKE_ERR-1").substr(0, kTalewindLineChars);
    LogSystemLine(line);
    if (result != 0) return 0;
    if (TalewindPage* page = book.FindPage(pageId)) page->made = true;
    AnotherWindow& window = GetAnotherTalewindWnd();
    if (window.open) {
        ++window.pageDisplays;
        window.Refresh();
        window.selectionA = window.selectionB = -1;
    }
    RefreshShortcutIcons(UINT32_MAX);
    RefreshSkillWndAndShortcuts();
    return 0;
}

int32_t OnTalewindPageChangeResult(const RecordView<TalewindPageChangeResultMsg>& msg) {
    using namespace talewind;
    TalewindBook& book = AnsweredBook();
    const uint8_t result = msg.Get<Result>();
    LogResult("GAME_ANOTHERTALEWINDWND_CHANGE_ERR%d", result);
    if (result != 0) return 0;
    const int32_t page = PageValue(msg.Get<Page>());
    if (CMyPlayerChara* own = OwnPlayerChara()) own->SetServerValue(page);
    book.activePage = page;
    RefreshSkillViews();
    return 0;
}

int32_t OnTalewindPageRemoveResult(const RecordView<TalewindPageRemoveResultMsg>& msg) {
    TalewindBook& book = AnsweredBook();
    const uint8_t result = msg.Get<talewind::Result>();
    LogResult("GAME_ANOTHERTALEWINDWND_REMOVE_ERR%d", result);
    if (result != 0) return 0;
    if (CMyPlayerChara* own = OwnPlayerChara()) own->SetServerValue(-1);
    book.activePage = -1;
    GetAnotherTalewindWnd().Refresh();
    RefreshSkillViews();
    return 0;
}

int32_t OnTalewindPlayerPage(const RecordView<TalewindPlayerPageMsg>& msg) {
    using namespace talewind;
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CPlayer* player = manager ? manager->FindPlayer(static_cast<int32_t>(msg.Get<PlayerId>())) : nullptr;
    if (player != nullptr) player->SetServerValue(PageValue(msg.Get<Page>()));
    return 0;
}
