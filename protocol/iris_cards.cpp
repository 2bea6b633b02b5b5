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
#include "windows/card/iris_card_windows.h"
#include "windows/item/item_info.h"

namespace {

// Results -1.. map to the keys given; a hit resets the replacement window.
bool ShowReplaceError(int32_t result, std::initializer_list<int32_t> logNumbers) {
    int32_t code = -1;
    for (int32_t n : logNumbers) {
        if (result == code--) {
            LogSystemLine(LookupTextF("GAME_CARDREPLACE_ERRLOG_%d", n));
            return true;
        }
    }
    return false;
}

// The answer to a card moved into or out of a slot.
void CardMoved(int32_t result, int32_t refreshMode, std::initializer_list<int32_t> logNumbers) {
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    if (result == 0) {
        if (window.IsOpen()) window.Reselect(refreshMode);
    } else if (ShowReplaceError(result, logNumbers) && window.IsOpen()) {
        window.ResetSelection();
    }
}

template <class Span>
auto ToVector(Span s) {
    return std::vector<std::remove_cv_t<std::remove_reference_t<decltype(s[0])>>>(s.data, s.data + s.count);
}

std::vector<uint8_t> BytesOf(wire::ByteSpan s) { return std::vector<uint8_t>(s.data, s.data + s.count); }

}  // namespace

int32_t OnCardSelectPutResult(const RecordView<CardSelectPutResultMsg>& msg) {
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
        const int32_t serial = GetItemInfoRequest().serial;
        const ItemRecord* item = CItemManager::Instance().FindItem(serial);
        if (!item) return 0;
        // The slot count is packed field 10, the slot values field 11.
        CIrisCardReplaceWnd::Slots slots;
        slots.count = item->Pair0[2];
        std::copy(std::begin(item->Values), std::end(item->Values), slots.values.begin());
        CIrisCardReplaceWnd::Instance().OpenForItem(static_cast<uint32_t>(serial), item->ItemId,
                                                    (item->ItemFlags & kItemRecordLocked) != 0, slots);
        return 0;
    }
    ShowReplaceError(result, {0, 1, 9, 11});
    return 0;
}

int32_t OnCardInsertResult(const RecordView<CardInsertResultMsg>& msg) {
    CardMoved(static_cast<int32_t>(msg.Get<iris_card::Result>()), 0, {2, 3, 4});
    return 0;
}

int32_t OnCardRemoveResult(const RecordView<CardRemoveResultMsg>& msg) {
    CardMoved(static_cast<int32_t>(msg.Get<iris_card::Result>()), 1, {5, 6});
    return 0;
}

int32_t OnCardClearResult(const RecordView<CardClearResultMsg>& msg) {
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    if (!window.IsOpen()) return 0;
    const auto result = static_cast<int8_t>(msg.Get<iris_card::SmallResult>());
    if (result == -1 || result == -2) {
        LogSystemLine(LookupTextF("GAME_CARDREPLACE_CLEAR_ERR_%d", -result - 1));
        window.CancelClearRequest();
    } else if (result == 0) {
        window.ClearSlots();
    }
    return 0;
}

int32_t OnCardPutResult(const RecordView<CardPutResultMsg>& msg) {
    CardMoved(static_cast<int32_t>(msg.Get<iris_card::Result>()), 0, {7, 2, 8});
    return 0;
}

int32_t OnCardReplaceData(const RecordView<CardReplaceDataMsg>& msg) {
    using namespace iris_card;
    const uint8_t mode = msg.Get<Mode>();
    if (CIrisCardMultiSysWnd::Instance().IsOpen() && mode == 0) CIrisCardMultiSysWnd::Instance().Refresh();
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    if (!window.IsOpen()) return 0;
    if (IsCardCombinePending()) {
        window.Reselect(0);
        SetCardCombinePending(false);
    }
    CardReplaceLists lists;
    lists.mode = mode;
    lists.cardSerials = ToVector(msg.Get<CardSerials>());
    lists.cardSlots = ToVector(msg.Get<CardSlots>());
    lists.cardKinds = BytesOf(msg.Get<CardKinds>());
    lists.itemSerials = ToVector(msg.Get<ItemSerials>());
    lists.itemValues = ToVector(msg.Get<ItemValues>());
    lists.values1 = ToVector(msg.Get<Values1>());
    lists.values2 = ToVector(msg.Get<Values2>());
    lists.values3 = ToVector(msg.Get<Values3>());
    window.TakeLists(std::move(lists));
    return 0;
}

int32_t OnCardSlotLockResult(const RecordView<CardSlotLockResultMsg>& msg) {
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    if (msg.Get<iris_card::Result>() != 0 || !window.IsOpen()) return 0;
    window.SetLocked(true);
    if (CIrisCardMultiSysWnd::Instance().IsOpen()) CIrisCardMultiSysWnd::Instance().Refresh();
    return 0;
}

int32_t OnCardSlotUnlockResult(const RecordView<CardSlotUnlockResultMsg>& msg) {
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    if (msg.Get<iris_card::Result>() == 0 && window.IsOpen()) window.SetLocked(false);
    return 0;
}

int32_t OnCardCombineSelectResult(const RecordView<CardCombineSelectResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<iris_card::SmallResult>());
    if (result >= 0) return 0;
    SetCardCombinePending(false);
    if (CIrisCardReplaceWnd::Instance().IsOpen()) CIrisCardReplaceWnd::Instance().ResetSelection();
    LogSystemLine(LookupTextF("GAME_CARDREPLACE_ERRLOG_%d", 1 - result));
    return 0;
}

int32_t OnCardCombineResult(const RecordView<CardCombineResultMsg>& msg) {
    const auto result = static_cast<int8_t>(msg.Get<iris_card::SmallResult>());
    if (result > -1 || result < -4) return 0;
    LogSystemLine(LookupTextF("GAME_IRISCARD_COMBI_ERR%d", result));
    SetCardCombinePending(false);
    if (CIrisCardReplaceWnd::Instance().IsOpen()) CIrisCardReplaceWnd::Instance().ResetSelection();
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
        if (result == -2) {
            ShowMsgBox(nullptr, LookupTextF("GAME_IRISGACHA_ITEMSLOT_MAX_ERR_POP").c_str(), true, kMsgBoxOk, 0, 0, 0,
                       nullptr, 1);
        }
        ShowIrisGachaResult({});
        return 0;
    }
    const std::vector<uint32_t> ids = ToVector(msg.Get<ItemIds>());
    ShowIrisGachaResult(std::vector<int32_t>(ids.begin(), ids.end()));
    return 0;
}
