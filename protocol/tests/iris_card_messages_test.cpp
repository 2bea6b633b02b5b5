// Iris card records in, card window state and texts out, through the game
// receive table; answers for a closed window change no window but still add
// their text where the message has one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/log/deferred_event_queue.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "protocol/iris_cards.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"
#include "ui/framework/msg_box.h"
#include "windows/appearance/iris_gacha_window.h"
#include "windows/card/iris_card_windows.h"
#include "windows/item/item_info.h"

namespace {

using realm::GameRecordWriter;

constexpr char kIrisCardTexts[] =
    "GAME_CARDSELECTWND_PUT_ERR-1,\"put err\"\n"
    "GAME_CARDREPLACE_ERRLOG_0,\"log 0\"\n"
    "GAME_CARDREPLACE_ERRLOG_2,\"log 2\"\n"
    "GAME_CARDREPLACE_ERRLOG_6,\"log 6\"\n"
    "GAME_CARDREPLACE_ERRLOG_8,\"log 8\"\n"
    "GAME_CARDREPLACE_CLEAR_ERR_1,\"clear 1\"\n"
    "GAME_IRISCARD_COMBI_ERR-4,\"combi 4\"\n"
    "GAME_IRISGACHA_RESULT_ERR-2,\"gacha 2\"\n"
    "GAME_IRISGACHA_RESULT_ERR-3,\"gacha 3\"\n";

class IrisCardMessagesTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        game_test::LoadItems({{1002, "SWORD", {}}});
        game_test::LoadTexts(kIrisCardTexts);
        CItemManager::Instance().ClearAll();
        CIrisCardReplaceWnd::Instance().Reset();
        CIrisCardMultiSysWnd::Instance().Reset();
        CloseIrisGachaWindows();
        SetCardCombinePending(false);
        GetDeferredEventQueue().Reset();
        CloseAllMsgBoxes();
    }
    void TearDown() override {
        CItemManager::Instance().ClearAll();
        GetDeferredEventQueue().Reset();
        CloseAllMsgBoxes();
        GetTextTable().Clear();
    }
    static int32_t Parse(const std::vector<uint8_t>& record) {
        return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    }
    static std::vector<uint8_t> U32Record(uint16_t id, int32_t v) {
        return GameRecordWriter(id).U32(static_cast<uint32_t>(v)).Record();
    }
    static std::vector<uint8_t> U8Record(uint16_t id, int32_t v) {
        return GameRecordWriter(id).U8(static_cast<uint8_t>(v)).Record();
    }
    static std::vector<std::u16string> ChatTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }
};

TEST_F(IrisCardMessagesTest, ReplaceAnswersReselectOrResetTheOpenWindow) {
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    struct Case {
        std::vector<uint8_t> record;
        const char16_t* text;
        int32_t reselects, resets, mode;
    };
    window.OpenForItem(1, 1002, false);
    const Case cases[] = {
        {U32Record(7607, 0), nullptr, 1, 0, 0}, {U32Record(7612, 0), nullptr, 2, 0, 1},
        {U32Record(7607, -1), u"log 2", 2, 1, 1}, {U32Record(7612, -2), u"log 6", 2, 2, 1},
        {U32Record(7617, -3), u"log 8", 2, 3, 1}, {U32Record(7617, -4), nullptr, 2, 3, 1},
        {U32Record(7617, 0), nullptr, 3, 3, 0},
    };
    for (const Case& c : cases) {
        ClearChatLogLines();
        EXPECT_EQ(Parse(c.record), 0);
        EXPECT_EQ(ChatTexts(), c.text ? std::vector<std::u16string>{c.text} : std::vector<std::u16string>{});
        EXPECT_EQ(window.Reselects(), c.reselects);
        EXPECT_EQ(window.Resets(), c.resets);
        EXPECT_EQ(window.LastRefreshMode(), c.mode);
    }
    window.Close();
    ClearChatLogLines();
    EXPECT_EQ(Parse(U32Record(7607, -1)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"log 2"})) << "the text is still added";
    EXPECT_EQ(window.Resets(), 3);
}

TEST_F(IrisCardMessagesTest, ClearAndLockOnlyReachAnOpenWindow) {
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    EXPECT_EQ(Parse(U8Record(7614, -2)), 0);
    EXPECT_TRUE(ChatTexts().empty()) << "a closed window gets nothing, errors included";
    EXPECT_EQ(Parse(U32Record(7626, 0)), 0);
    EXPECT_FALSE(window.Locked());
    window.OpenForItem(1, 1002, false);
    window.RequestClear();
    EXPECT_EQ(Parse(U8Record(7614, -2)), 0);
    EXPECT_FALSE(window.ClearRequested());
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"clear 1"}));
    EXPECT_EQ(Parse(U8Record(7614, 0)), 0);
    EXPECT_EQ(window.SlotClears(), 1);
    EXPECT_EQ(Parse(U32Record(7626, 0)), 0);
    EXPECT_TRUE(window.Locked());
    EXPECT_EQ(Parse(U32Record(7628, 1)), 0);
    EXPECT_TRUE(window.Locked()) << "a refused unlock keeps the lock";
    EXPECT_EQ(Parse(U32Record(7628, 0)), 0);
    EXPECT_FALSE(window.Locked());
}

TEST_F(IrisCardMessagesTest, OpenResultUsesTheShownItem) {
    realm::RealmItem item;
    item.serial = 77;
    item.itemId = 1002;
    item.flags = kItemRecordLocked;
    ASSERT_EQ(Parse(realm::ItemListShortRecord({item})), 0);
    OpenItemInfo(0, 0, CItemManager::Instance().FindItem(77)->Master, 77, 0);
    EXPECT_EQ(Parse(U32Record(7601, -1)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"log 0"}));
    const uint32_t slotValues[2] = {5001, 5002};
    CItemManager::Instance().SetItemSlots(77, slotValues, 2, 3);
    EXPECT_EQ(Parse(U32Record(7601, 0)), 0);
    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    ASSERT_TRUE(window.IsOpen());
    EXPECT_EQ(window.ItemId(), 1002u);
    EXPECT_TRUE(window.Locked());
    EXPECT_EQ(window.ItemSlots().count, 3);
    EXPECT_EQ(window.ItemSlots().values[1], 5002u);
}

TEST_F(IrisCardMessagesTest, CombinationResultsAndReplaceData) {
    SetCardCombinePending(true);
    EXPECT_EQ(Parse(U8Record(7633, -5)), 0);
    EXPECT_TRUE(ChatTexts().empty());
    EXPECT_TRUE(IsCardCombinePending()) << "-5 is no combination error";
    EXPECT_EQ(Parse(U8Record(7633, -4)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"combi 4"}));
    EXPECT_FALSE(IsCardCombinePending());
    ClearChatLogLines();
    SetCardCombinePending(true);
    EXPECT_EQ(Parse(U8Record(7631, -1)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"log 2"})) << "-1 gives text 2";
    EXPECT_FALSE(IsCardCombinePending());

    CIrisCardReplaceWnd& window = CIrisCardReplaceWnd::Instance();
    window.OpenForItem(1, 1002, false);
    CIrisCardMultiSysWnd::Instance().Open();
    SetCardCombinePending(true);
    GameRecordWriter data(7621);
    const uint8_t two = 2, zero = 0;
    const uint8_t kinds[2] = {4, 5};
    data.U8(0).Raw(&two, 1).U32(11).U32(12).Raw(&two, 1).U16(1).U16(2).Bytes(kinds, 2);
    for (int i = 0; i < 5; ++i) data.Raw(&zero, 1);
    EXPECT_EQ(Parse(data.Record()), 0);
    EXPECT_EQ(window.Lists().cardSerials, (std::vector<uint32_t>{11, 12}));
    EXPECT_EQ(window.Lists().cardKinds, (std::vector<uint8_t>{4, 5}));
    EXPECT_FALSE(IsCardCombinePending());
    EXPECT_EQ(CIrisCardMultiSysWnd::Instance().Refreshes(), 1);
}

TEST_F(IrisCardMessagesTest, LotteryOpensAtOnceOrLaterAndShowsResults) {
    const uint8_t two = 2;
    EXPECT_EQ(Parse(GameRecordWriter(7640).U32(9).Raw(&two, 1).U32(5).U32(6).U8(1).Record()), 0);
    EXPECT_FALSE(IsIrisGachaWndOpen());
    const DeferredEvent* e = GetDeferredEventQueue().Front();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, kEventIrisGacha);
    EXPECT_EQ(e->data[0], 9);
    EXPECT_EQ(e->data[4], 2);
    EXPECT_EQ(e->data[12], 6);
    EXPECT_EQ(Parse(GameRecordWriter(7640).U32(9).Raw(&two, 1).U32(5).U32(6).U8(0).Record()), 0);
    ASSERT_TRUE(IsIrisGachaWndOpen());

    EXPECT_EQ(Parse(GameRecordWriter(7642).U32(0).U32(0).U32(0).U32(0).Raw(&two, 1).U32(5).U32(6).Record()), 0);
    ASSERT_TRUE(IsIrisGachaResultWndOpen());
    EXPECT_EQ(CIrisGachaResultWnd::Instance().Timeline().CardId(0), 5);
    EXPECT_EQ(CIrisGachaResultWnd::Instance().Timeline().CardId(1), 6);
    EXPECT_EQ(CIrisGachaResultWnd::Instance().Timeline().CardId(2), 0);
    CloseIrisGachaWindows();
    OpenIrisGachaWnd();
    CIrisGachaWnd& gacha = CIrisGachaWnd::Instance();
    const uint8_t zero = 0;
    gacha.ShowWindow(0);
    gacha.forceHidden = 1;
    EXPECT_EQ(Parse(GameRecordWriter(7642).U32(static_cast<uint32_t>(-3)).U32(0).U32(0).U32(0).Raw(&zero, 1).Record()),
              0);
    EXPECT_TRUE(gacha.IsVisible()) << "a failed draw brings the lottery back";
    EXPECT_EQ(gacha.forceHidden, 0);
    EXPECT_FALSE(IsIrisGachaResultWndOpen());
    EXPECT_TRUE(GetOpenMsgBoxes().empty()) << "-3 shows only the text";
    EXPECT_EQ(Parse(GameRecordWriter(7642).U32(static_cast<uint32_t>(-2)).U32(0).U32(0).U32(0).Raw(&zero, 1).Record()),
              0);
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"gacha 3", u"gacha 2"}));
}

TEST_F(IrisCardMessagesTest, CardSelectResults) {
    EXPECT_EQ(Parse(U8Record(1532, -1)), 0);
    EXPECT_EQ(Parse(U8Record(1532, -2)), 0);
    EXPECT_EQ(Parse(U8Record(1533, 0)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"put err"}));
    EXPECT_EQ(Parse(GameRecordWriter(1532).Record()), 0) << "a record without its result is dropped";
}

}  // namespace
