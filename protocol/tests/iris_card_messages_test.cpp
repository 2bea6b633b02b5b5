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
#include "windows/card/iris_card_multi_sys_wnd.h"
#include "windows/card/iris_card_replace_model.h"
#include "windows/card/iris_card_replace_wnd.h"
#include "windows/item/item_info.h"

namespace {

using realm::GameRecordWriter;

// Feeds hand-built game records to ParseGameServerMessage and checks what each one leaves behind:
// chat lines, open windows, the multi-system state, the front deferred event and the open boxes.
// That state lives in singletons, so SetUp resets it before a test sends records through Parse.
// The expected strings below are matched against the chat log in full, so an unexpected extra line
// fails a test as surely as a lost one.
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
    // These singletons outlive the fixture, so state left by an earlier test would otherwise show
    // up here as a false result.
    void SetUp() override {
        game_test::LoadItems({{1002, "SWORD", {}}});
        game_test::LoadTexts(kIrisCardTexts);
        CItemManager::Instance().ClearAll();
        CloseIrisCardReplaceWnd();
        CloseIrisGachaWindows();
        GetIrisMultiSysState() = IrisMultiSysState{};
        GetDeferredEventQueue().Reset();
        CloseAllMsgBoxes();
    }
    // The card windows and the multi-system state are not reset here; SetUp does that before the
    // next test.
    void TearDown() override {
        CItemManager::Instance().ClearAll();
        GetDeferredEventQueue().Reset();
        CloseAllMsgBoxes();
        GetTextTable().Clear();
    }
    static int32_t Parse(const std::vector<uint8_t>& record) {
        return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    }
    // A negative result travels as its two's complement: -1 goes out as 0xFFFFFFFF.
    static std::vector<uint8_t> U32Record(uint16_t id, int32_t v) {
        return GameRecordWriter(id).U32(static_cast<uint32_t>(v)).Record();
    }
    // Only the low byte is kept, so -4 goes out as 0xFC and gives "combi 4" only if the handler
    // reads the byte as signed.
    static std::vector<uint8_t> U8Record(uint16_t id, int32_t v) {
        return GameRecordWriter(id).U8(static_cast<uint8_t>(v)).Record();
    }
    static std::vector<std::u16string> ChatTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }
};

TEST_F(IrisCardMessagesTest, ReplaceAnswersForAClosedWindowOnlyLog) {
    struct Case {
        // A null text means that the record must add no chat line.
        std::vector<uint8_t> record;
        const char16_t* text;
    };
    // The number in a text key is not the result code: 7607 with -1 gives text 2, 7612 with -2
    // gives text 6 and 7617 with -3 gives text 8.
    const Case cases[] = {
        {U32Record(7607, 0), nullptr},        {U32Record(7607, -1), u"log 2"}, {U32Record(7612, -2), u"log 6"},
        {U32Record(7617, -3), u"log 8"},      {U32Record(7617, -4), nullptr},  {U32Record(7601, -1), u"log 0"},
        {U8Record(7614, -2), nullptr},  // the clear answer reaches an open window only
        {U32Record(7626, 0), nullptr},        {U32Record(7628, 0), nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each row, because the comparison below covers the whole log.
        ClearChatLogLines();
        EXPECT_EQ(Parse(c.record), 0);
        EXPECT_EQ(ChatTexts(), c.text ? std::vector<std::u16string>{c.text} : std::vector<std::u16string>{});
    }
    EXPECT_FALSE(IsIrisCardReplaceWndOpen());
}

TEST_F(IrisCardMessagesTest, EveryMultiSystemFailureClearsPending) {
    IrisMultiSysState& state = GetIrisMultiSysState();
    struct Case {
        std::vector<uint8_t> record;
        const char16_t* text;
        bool pendingAfter;
    };
    // The two messages mark success differently: 7633 with 0 and 7631 with 1, and both leave the
    // request pending.
    const Case cases[] = {
        {U8Record(7633, 0), nullptr, true},           {U8Record(7633, -4), u"combi 4", false},
        {U8Record(7633, -5), nullptr, false},         // no text of its own, freed all the same
        {U8Record(7631, 1), nullptr, true},           {U8Record(7631, -1), u"log 2", false},
    };
    for (const Case& c : cases) {
        ClearChatLogLines();
        // Set again for each row: a failure leaves it false, and the next failure row would then
        // pass without proving anything.
        state.pending = true;
        EXPECT_EQ(Parse(c.record), 0);
        EXPECT_EQ(ChatTexts(), c.text ? std::vector<std::u16string>{c.text} : std::vector<std::u16string>{});
        EXPECT_EQ(state.pending, c.pendingAfter);
    }
}

TEST_F(IrisCardMessagesTest, LotteryOpensAtOnceOrLaterAndShowsResults) {
    const uint8_t two = 2;
    // The byte 2 counts the card ids after it, 5 and 6. The last byte picks the road: 1 queues an
    // event, 0 opens the window at once.
    EXPECT_EQ(Parse(GameRecordWriter(7640).U32(9).Raw(&two, 1).U32(5).U32(6).U8(1).Record()), 0);
    EXPECT_FALSE(IsIrisGachaWndOpen());
    const DeferredEvent* e = GetDeferredEventQueue().Front();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, kEventIrisGacha);
    // The event holds 4-byte fields, low byte first, so one byte is enough for small values: the
    // count is at 4, the first id at 8, the second at 12.
    EXPECT_EQ(e->data[0], 9);
    EXPECT_EQ(e->data[4], 2);
    EXPECT_EQ(e->data[12], 6);
    EXPECT_EQ(Parse(GameRecordWriter(7640).U32(9).Raw(&two, 1).U32(5).U32(6).U8(0).Record()), 0);
    ASSERT_TRUE(IsIrisGachaWndOpen());

    // The first word is the result; the ids follow the count byte after four words.
    EXPECT_EQ(Parse(GameRecordWriter(7642).U32(0).U32(0).U32(0).U32(0).Raw(&two, 1).U32(5).U32(6).Record()), 0);
    ASSERT_TRUE(IsIrisGachaResultWndOpen());
    EXPECT_EQ(CIrisGachaResultWnd::Instance().Timeline().CardId(0), 5);
    EXPECT_EQ(CIrisGachaResultWnd::Instance().Timeline().CardId(1), 6);
    // A slot past the two drawn cards reads as 0.
    EXPECT_EQ(CIrisGachaResultWnd::Instance().Timeline().CardId(2), 0);
    CloseIrisGachaWindows();
    OpenIrisGachaWnd();
    CIrisGachaWnd& gacha = CIrisGachaWnd::Instance();
    const uint8_t zero = 0;
    // The lottery is hidden first, so that the failed draw has something to bring back.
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
    // The log is not cleared in this test, so the exact list also shows that opening the lottery
    // and the successful draw wrote no line.
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"gacha 3", u"gacha 2"}));
}

TEST_F(IrisCardMessagesTest, CardSelectResults) {
    EXPECT_EQ(Parse(U8Record(1532, -1)), 0);
    EXPECT_EQ(Parse(U8Record(1532, -2)), 0);
    EXPECT_EQ(Parse(U8Record(1533, 0)), 0);
    // Only 1532 with -1 adds a line; its -2 and the 1533 answer add none.
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"put err"}));
    EXPECT_EQ(Parse(GameRecordWriter(1532).Record()), 0) << "a record without its result is dropped";
}

}  // namespace
