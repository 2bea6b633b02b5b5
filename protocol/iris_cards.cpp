/*
 * Applies the server's answers about iris cards to the replacement window, the combination panel
 * and the lottery window. Most answers carry one result: 0 means success, and negative values
 * select a log text. The card moves share one helper that either marks the changed slot or ends
 * the window's waiting state. The data message gathers a complete slot state and hands it over in
 * one call. The replacement window may have been closed before an answer arrives, so handlers
 * check that it is open before changing it.
 */
#include "protocol/iris_cards.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "services/log/log_lines.h"
#include "core/text/text_table.h"
#include "game/item_manager.h"
#include "protocol/event_words.h"
#include "protocol/system_line.h"
#include "ui/framework/msg_box.h"
#include "windows/appearance/iris_gacha_window.h"
#include "windows/card/iris_card_multi_sys_wnd.h"
#include "windows/card/iris_card_replace_wnd.h"
#include "windows/item/item_info.h"

namespace {

// Results -1.. map to the log keys given in order; false for another result.
bool LogReplaceError(int32_t result, std::initializer_list<int32_t> logNumbers) {
    // Counts down one step per listed number, so with {2, 3, 4} result -1 logs text 2, -2 logs
    // text 3 and -3 logs text 4, while -4 runs off the list and gives false. The order of the list
    // is therefore the mapping.
    int32_t code = -1;
    for (int32_t n : logNumbers) {
        if (result == code--) {
            LogSystemLine(LookupTextF("GAME_CARDREPLACE_ERRLOG_%d", n));
            return true;
        }
    }
    return false;
}

// The answer to a card moved into or out of a slot: success marks the
// changed slot; every failure (listed or not) makes the window usable again.
void CardMoved(int32_t result, int32_t effectKind, std::initializer_list<int32_t> logNumbers) {
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    if (result == 0) {
        if (window.IsOpen()) {
            // The answer carries no slot, so the slot comes from the window's own model.
            window.FocusSlot(window.Model().AffectedSlot());
            window.PlaySlotEffect(effectKind);
        }
        return;
    }
    // A positive result is neither success nor failure here: nothing is logged and the window goes
    // on waiting.
    if (result > 0) return;
    // The return value is ignored on purpose, since an unlisted failure must end the waiting as
    // well.
    LogReplaceError(result, logNumbers);
    if (window.IsOpen()) window.EndWaiting();
}

// Copies a received list into a vector. Const and reference are stripped from the element type,
// because indexing may yield a const reference and a vector cannot hold that.
template <class Span>
auto ToVector(Span s) {
    return std::vector<std::remove_cv_t<std::remove_reference_t<decltype(s[0])>>>(s.data, s.data + s.count);
}

}  // namespace

int32_t OnCardSelectPutResult(const RecordView<CardSelectPutResultMsg>& msg) {
    // The byte is read as signed, so 255 on the wire is -1, the only value that gets a line.
    if (static_cast<int8_t>(msg.Get<iris_card::SmallResult>()) == -1) {
        LogSystemLine(LookupTextF("GAME_CARDSELECTWND_PUT_ERR%d", -1));
    }
    return 0;
}

int32_t OnCardSelectRemoveResult(const RecordView<CardSelectRemoveResultMsg>& msg) {
    if (static_cast<int8_t>(msg.Get<iris_card::SmallResult>()) == -1) {
        LogSystemLine(LookupTextF("GAME_CARDSELECTWND_REMOVE_ERR%d", -1));
    }
    return 0;
}

int32_t OnCardReplaceOpenResult(const RecordView<CardReplaceOpenResultMsg>& msg) {
    const auto result = static_cast<int32_t>(msg.Get<iris_card::Result>());
    if (result == 0) {
        // The window opens for the item the item details window shows.
        const int32_t serial = GetItemInfoRequest().serial;
        // The player may no longer have the item when the answer comes; then no window opens and
        // no line is written.
        if (serial > 0 && CItemManager::Instance().FindItem(serial) != nullptr) {
            OpenIrisCardReplaceWnd(static_cast<uint32_t>(serial), GetItemInfoRequest().overlayItemId);
        }
        return 0;
    }
    // -1 logs text 0, -2 text 1, -3 text 9 and -4 text 11; other results stay silent.
    LogReplaceError(result, {0, 1, 9, 11});
    return 0;
}

int32_t OnCardInsertResult(const RecordView<CardInsertResultMsg>& msg) {
    // Plays effect 0 on success; -1 to -3 log texts 2 to 4.
    CardMoved(static_cast<int32_t>(msg.Get<iris_card::Result>()), 0, {2, 3, 4});
    return 0;
}

int32_t OnCardRemoveResult(const RecordView<CardRemoveResultMsg>& msg) {
    // Plays effect 1, unlike the insert and put answers; -1 logs text 5 and -2 text 6.
    CardMoved(static_cast<int32_t>(msg.Get<iris_card::Result>()), 1, {5, 6});
    return 0;
}

int32_t OnCardClearResult(const RecordView<CardClearResultMsg>& msg) {
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    // With the window closed even a failure is not logged.
    if (!window.IsOpen()) return 0;
    const auto result = static_cast<int8_t>(msg.Get<iris_card::SmallResult>());
    if (result == 0) {
        window.ResetSlotPage();
        window.PlayLockEffect();
        window.RefreshSlotMarks();
        return 0;
    }
    // -1 gives text 0 and -2 gives text 1, as in -(-2) - 1 = 1.
    if (result == -1 || result == -2) LogSystemLine(LookupTextF("GAME_CARDREPLACE_CLEAR_ERR_%d", -result - 1));
    // Failures without a text free the window too; a positive result leaves it waiting.
    if (result < 0) window.EndWaiting();
    return 0;
}

int32_t OnCardPutResult(const RecordView<CardPutResultMsg>& msg) {
    // The numbers are not in ascending order: -1 logs text 7, -2 text 2 (shared with the insert
    // answer) and -3 text 8.
    CardMoved(static_cast<int32_t>(msg.Get<iris_card::Result>()), 0, {7, 2, 8});
    return 0;
}

int32_t OnCardReplaceData(const RecordView<CardReplaceDataMsg>& msg) {
    using namespace iris_card;
    const uint8_t context = msg.Get<Mode>();
    // Comes before the open check, so the combination panel learns the context even when the
    // replacement window is closed.
    IrisMultiSysSlotState(context);
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    if (!window.IsOpen()) return 0;
    IrisSlotState state;
    state.context = context;
    state.vectorIds = ToVector(msg.Get<CardSerials>());
    // The wire words are unsigned but the state holds signed ones, so 65535 becomes -1. The lists
    // below are converted in the same way.
    for (uint16_t v : ToVector(msg.Get<CardSlots>())) state.vectorValues.push_back(static_cast<int16_t>(v));
    const wire::ByteSpan levels = msg.Get<CardKinds>();
    for (int32_t i = 0; i < levels.count; ++i) state.vectorLevels.push_back(static_cast<int8_t>(levels.data[i]));
    for (uint32_t v : ToVector(msg.Get<ItemSerials>())) state.releaseIds.push_back(static_cast<int32_t>(v));
    for (uint32_t v : ToVector(msg.Get<ItemValues>())) state.releaseValues.push_back(static_cast<int32_t>(v));
    for (uint16_t v : ToVector(msg.Get<Values1>())) state.combinationIds.push_back(static_cast<int16_t>(v));
    const auto attack = msg.Get<Values2>();
    const auto defence = msg.Get<Values3>();
    // Bounded by both the seven array places and the received count; places not received keep the
    // state's starting values.
    for (int32_t i = 0; i < 7 && i < attack.count; ++i) state.attack[static_cast<size_t>(i)] = static_cast<int16_t>(attack[i]);
    for (int32_t i = 0; i < 7 && i < defence.count; ++i) {
        state.defence[static_cast<size_t>(i)] = static_cast<int16_t>(defence[i]);
    }
    window.ApplySlotState(state);
    return 0;
}

int32_t OnCardSlotLockResult(const RecordView<CardSlotLockResultMsg>& msg) {
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    if (msg.Get<iris_card::Result>() != 0 || !window.IsOpen()) return 0;
    window.SetLockedByAnswer(true);
    // Once the slots are locked the combination panel is closed, if it exists.
    if (CIrisCardMultiSysWnd::Instance().IsCreated()) CIrisCardMultiSysWnd::Instance().StartClose();
    return 0;
}

int32_t OnCardSlotUnlockResult(const RecordView<CardSlotUnlockResultMsg>& msg) {
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    if (msg.Get<iris_card::Result>() == 0 && window.IsOpen()) window.SetLockedByAnswer(false);
    return 0;
}

int32_t OnCardCombineSelectResult(const RecordView<CardCombineSelectResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<iris_card::SmallResult>());
    if (result >= 0) return 0;
    IrisMultiSysRequestFailed();
    // The text number is one more than the size of the error: -1 gives text 2, -3 gives text 4.
    LogSystemLine(LookupTextF("GAME_CARDREPLACE_ERRLOG_%d", 1 - result));
    return 0;
}

int32_t OnCardCombineResult(const RecordView<CardCombineResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<iris_card::SmallResult>());
    if (result >= 0) return 0;
    // Every failure frees the panel and the window; the four known ones are told.
    if (result >= -4) LogSystemLine(LookupTextF("GAME_IRISCARD_COMBI_ERR%d", result));
    IrisMultiSysRequestFailed();
    return 0;
}

int32_t OnIrisGachaOpen(const RecordView<IrisGachaOpenMsg>& msg) {
    using namespace iris_card;
    const wire::Span<uint32_t> ids = msg.Get<ItemIds>();
    // The window uses neither the value nor the ids.
    if (msg.Get<Deferred>() == 0) {
        OpenIrisGachaWnd();
        return 0;
    }
    EventWords words;
    // The event holds the value, the number of ids and then the ids, so three ids make five words.
    words.Word(msg.Get<LotteryValue>()).Word(static_cast<uint32_t>(ids.count));
    for (int32_t i = 0; i < ids.count; ++i) words.Word(ids[i]);
    words.Post(kEventIrisGacha);
    return 0;
}

int32_t OnIrisGachaResult(const RecordView<IrisGachaResultMsg>& msg) {
    using namespace iris_card;
    const auto result = static_cast<int32_t>(msg.Get<GachaValues>(0));
    if (result < 0) {
        LogSystemLine(LookupTextF("GAME_IRISGACHA_RESULT_ERR%d", result));
        // Result -2 shows a message box in addition to the log line.
        if (result == -2) {
            ShowMsgBox(nullptr, LookupTextF("GAME_IRISGACHA_ITEMSLOT_MAX_ERR_POP").c_str(), true, kMsgBoxOk, 0, 0, 0,
                       nullptr, 1);
        }
        // A failure hands over an empty list, so the lottery window is told of the outcome either
        // way.
        ShowIrisGachaResult({});
        return 0;
    }
    const std::vector<uint32_t> ids = ToVector(msg.Get<ItemIds>());
    ShowIrisGachaResult(std::vector<int32_t>(ids.begin(), ids.end()));
    return 0;
}
