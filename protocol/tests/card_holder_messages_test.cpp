// Card holder and DEM records through the game receive table: the holder's
// slots and results, the DEM cost window, the form change and the DEM IC
// panels with their answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chara/own_player_info.h"
#include "protocol/card_holder.h"
#include "protocol/demic_panel.h"
#include "protocol/game_support.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/layout_records.h"
#include "windows/card/card_holder.h"
#include "windows/card/dem_cost_wnd.h"
#include "windows/card/demic_panel_store.h"
#include "windows/partner/ai_custom_setting_wnd.h"
#include "windows/partner/partner_detail_wnd.h"
#include "windows/partner/simple_ai_setting_wnd.h"
#include "platform/font/font.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"

namespace {

using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::U16List;
using realm::U32List;

// The values are short and distinct, so a compared chat or box log shows which key was looked up.
constexpr char kCardHolderTexts[] =
    "GAME_CARDHOLDER_CREATE_ERR,\"create err\"\n"
    "GAME_CARDHOLDER_GET_ERR,\"get err\"\n"
    "GAME_CARDHOLDER_GET_OK,\"get ok\"\n"
    "GAME_CARDHOLDER_ERR_IN,\"err in\"\n"
    "GAME_DEMCOST_ERROR_0,\"cost 0\"\n"
    "GAME_DEMCOST_ERROR_3,\"cost 3\"\n"
    "GAME_DEMFORM_ERROR1,\"form 1\"\n"
    "GAME_DEMFORM_ERROR2,\"form 2\"\n"
    "GAME_DEMIC_RESET_ERROR_2,\"reset 2\"\n"
    "GAME_DEMIC_LOCK_ERROR_0,\"lock 0\"\n"
    "GAME_DEMIC_LOCK_ERROR_8,\"lock 8\"\n"
    "GAME_DEMIC_ENGAGE_ERROR_2,\"engage 2\"\n";

// A desktop with fonts for the tests whose windows are real windows; gone
// with the scope.
struct RealWindowDesktop {
    // The members are built before this body runs, so the font system is in place when the desktop
    // is created. The UI state is replaced first so that nothing carries over from an earlier
    // test.
    RealWindowDesktop() {
        vanta::GetUIState() = vanta::UIState{};
        vanta::CCtrlDesktop::SetInstance(&desktop);
        desktop.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768}, nullptr, 0);
    }
    ~RealWindowDesktop() {
        // A test can leave its scope after a failed Create, hence the check. Destroying the
        // desktop here in the body happens while the fonts still exist.
        if (desktop.IsCreated()) desktop.Destroy();
        vanta::GetUIState() = vanta::UIState{};
    }
    // The order of these three members matters: scopedFonts refers to *fonts, and destruction runs
    // in reverse, so the desktop goes first and the font system last.
    std::unique_ptr<platform::font::FontSystem> fonts = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts{*fonts};
    vanta::CCtrlDesktop desktop;
};

class CardHolderMessagesTest : public message_test::MessageTest {
protected:
    CardHolderMessagesTest() : MessageTest(kCardHolderTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        // These three objects are shared between tests; without the reset, a result list, an open
        // cost window or a panel page from one test would show up in the next.
        GetCardHolderState() = CardHolderState{};
        CDEMCostLimitWnd::Instance().Reset();
        DemicPanelStore::Instance().Clear();
    }
};

TEST_F(CardHolderMessagesTest, TheHolderListFillsOnlyTheSlotsThatWereSent) {
    // A result of -1 for the list is reported in a box, while the take-out results further down go
    // to the chat, so the two logs are taken separately.
    EXPECT_EQ(Parse(LayoutRecord<CardHolderListMsg>(static_cast<uint32_t>(-1), ByteList{})), 0);
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"create err"}));
    const CCardHolderWnd& window = CCardHolderWnd::Instance();
    // Two counts: the rest of the page is not held, and nothing past the
    // field is read.
    EXPECT_EQ(Parse(LayoutRecord<CardHolderListMsg>(0u, ByteList{3, 0xFF})), 0);
    EXPECT_EQ(window.Slot(0).count, 3);
    EXPECT_EQ(window.Slot(1).count, -1) << "counts are signed bytes";
    EXPECT_EQ(window.Slot(2).count, 0);
    // Slot 17 was not in the field, yet it has its page key and its own number: the page is laid
    // out in full, and just the counts come from the bytes sent.
    EXPECT_EQ(window.Slot(17).pageKey, 1);
    EXPECT_EQ(window.Slot(17).slot, 17);
    EXPECT_EQ(Parse(LayoutRecord<CardHolderListMsg>(0u, ByteList(100, 7))), 0);
    EXPECT_EQ(window.Slot(17).count, 7) << "a full field fills the 18 slots and no more";

    EXPECT_EQ(Parse(LayoutRecord<CardHolderOwnerMsg>(realm::TextBytes("Deck"))), 0);
    EXPECT_EQ(GetCardHolderState().ownerName, u"Deck");
    EXPECT_EQ(Parse(LayoutRecord<CardHolderOwnerMsg>(realm::TextBytes(std::string(47, 'x')))), 0);
    EXPECT_EQ(GetCardHolderState().ownerName.size(), 47u);

    EXPECT_EQ(Parse(LayoutRecord<CardHolderTakeOutResultMsg>(static_cast<uint32_t>(-1))), 0);
    EXPECT_EQ(Parse(LayoutRecord<CardHolderTakeOutResultMsg>(0u)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"get err", u"get ok"}));
}

TEST_F(CardHolderMessagesTest, StoredResultsPairCodesWithTheCardsSent) {
    // A reference to the live list, so it can be checked after each record without being fetched
    // again.
    std::vector<CardHolderResult>& results = GetCardHolderState().results;
    results.clear();
    // A nonzero first field refuses the batch: the box is shown, and the code and card that follow
    // are not stored.
    EXPECT_EQ(Parse(LayoutRecord<CardHolderStoredMsg>(1u, U32List{0}, U16List{9001})), 0);
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"err in"}));
    EXPECT_TRUE(results.empty());
    // Three codes for two cards: the third names no card and is dropped.
    EXPECT_EQ(Parse(LayoutRecord<CardHolderStoredMsg>(0u, U32List{0, 5, 0}, U16List{9001, 9002})), 0);
    // Code i belongs to card i, so 0 goes with 9001 and 5 with 9002. A card's own code may be
    // nonzero and the pair is still kept.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].result, 5);
    EXPECT_EQ(results[1].cardId, 9002);
    EXPECT_EQ(Parse(LayoutRecord<CardHolderStoredMsg>(0u, U32List{0}, U16List{9003})), 0);
    EXPECT_EQ(results.size(), 3u) << "the list grows until the result window's OK";
    results.clear();
}

TEST_F(CardHolderMessagesTest, DemCostWindowAndAnswers) {
    // The cost window is a real window: it needs a desktop and fonts.
    RealWindowDesktop screen;
    ASSERT_TRUE(screen.desktop.IsCreated());
    EXPECT_EQ(Parse(LayoutRecord<DemCostInfoMsg>(10, 5)), 0);
    CDEMCostLimitWnd& window = CDEMCostLimitWnd::Instance();
    EXPECT_FALSE(window.IsOpen()) << "ignored without an own player";
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    // The limit has to be set before the info record, which takes the window's cells from it. 163
    // is one more than two pages of 81 cells, so a third page is needed.
    GetOwnPlayerInfo().base.costLimit = 163;
    // A second field of 0 sets the maximum flag, and the window then shows the word MAX.
    EXPECT_EQ(Parse(LayoutRecord<DemCostInfoMsg>(10, 0)), 0);
    EXPECT_TRUE(window.IsOpen());
    EXPECT_TRUE(window.Model().maxFlag);
    EXPECT_EQ(window.Model().cells, 163);
    EXPECT_EQ(window.Model().pages, 3);
    EXPECT_EQ(window.StaticText(CDEMCostLimitWnd::kMaximumId), u"MAX");

    // Result 0 accepts the raise: the maximum becomes 10 + 4 = 14, the maximum flag is cleared by
    // the nonzero 4, and 170 replaces the cost limit.
    EXPECT_EQ(Parse(LayoutRecord<DemCostResultMsg>(0, 10, 4, 170)), 0);
    EXPECT_EQ(window.Model().maximum, 14);
    EXPECT_FALSE(window.Model().maxFlag);
    EXPECT_EQ(GetOwnPlayerInfo().base.costLimit, 170);
    struct Case {
        uint8_t result;
        Texts log;
    };
    EXPECT_LT(window.RequestRaise(1), 0) << "no game connection here";
    EXPECT_FALSE(window.RaisePending()) << "a raise that was not sent waits for nothing";
    // The result is a signed byte: 255 is -1 and looks up text 0, 252 is -4 and looks up text 3.
    // 200 has no text, so nothing is printed, but the button is disabled there too.
    for (const Case& c : {Case{255, {u"cost 0"}}, Case{252, {u"cost 3"}}, Case{200, {}}}) {
        EXPECT_EQ(Parse(LayoutRecord<DemCostResultMsg>(c.result, 1, 1, 1)), 0);
        EXPECT_EQ(TakeChatTexts(), c.log);
        EXPECT_FALSE(window.RaisePending());
        EXPECT_FALSE(window.RaiseButton().IsEnabled());
    }
    EXPECT_EQ(GetOwnPlayerInfo().base.costLimit, 170) << "a refused raise keeps the cells";
    // The window is a singleton that outlives this scope, so it is reset while its desktop still
    // exists; screen destroys the desktop on return.
    window.Reset();
}

TEST_F(CardHolderMessagesTest, FormChangeClosesThePartnerWindowsOnSuccess) {
    // The partner status window is a real window: it needs a desktop and fonts.
    RealWindowDesktop screen;
    ASSERT_TRUE(screen.desktop.IsCreated());
    OpenPartnerDetailWnd(1);
    OpenSimpleAISettingWnd();
    ASSERT_TRUE(IsSimpleAISettingWndOpen());
    // Two different refusals, 254 and 3, have their own texts and leave the partner window open;
    // the result 0 below closes both windows.
    EXPECT_EQ(Parse(LayoutRecord<DemFormResultMsg>(254, 0)), 0);
    EXPECT_EQ(Parse(LayoutRecord<DemFormResultMsg>(3, 0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"form 2", u"form 1"}));
    EXPECT_TRUE(CPartnerDetailWnd::Instance().IsOpen());
    EXPECT_EQ(Parse(LayoutRecord<DemFormResultMsg>(0, 0)), 0);
    EXPECT_FALSE(CPartnerDetailWnd::Instance().IsOpen());
    EXPECT_FALSE(IsSimpleAISettingWndOpen());
}

TEST_F(CardHolderMessagesTest, DemicPagesByWireNumber) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    // 405 cells are five full pages of 81, so the last cell of page 4 is released while page 7 is
    // not. The 1 and 0 that follow become the flags of the two extra pages.
    EXPECT_EQ(Parse(LayoutRecord<DemicInitMsg>(405, 1, 0)), 0);
    EXPECT_TRUE(store.Stacking());
    EXPECT_TRUE(store.ExtraPageFlag(0));
    EXPECT_FALSE(store.ExtraPageFlag(1));
    EXPECT_EQ(store.Page(4).cells[80].released, 1);
    EXPECT_EQ(store.Page(7).cells[0].released, 0);
    // Engage chips are laid from any page message; 101 is page 7.
    EXPECT_EQ(Parse(LayoutRecord<DemicPageMsg>(101, U16List{0, 10000}, U16List{0, 1})), 0);
    EXPECT_EQ(store.Page(7).engageCount, 1);
    EXPECT_EQ(store.Page(7).engageSlots[0], 1);
    EXPECT_EQ(Parse(LayoutRecord<DemicPageMsg>(3, U16List{10000}, U16List{0})), 0);
    EXPECT_EQ(store.Page(3).engageCount, 1);
    EXPECT_EQ(store.lastNormalPage, 3);
    // A number naming no page and arrays longer than a page are dropped.
    EXPECT_EQ(Parse(LayoutRecord<DemicPageMsg>(9, U16List{10000}, U16List{1})), 0);
    // A page has cells 0 to 80, so 82 elements is the shortest list that is too long. The last
    // normal page staying at 3 shows that the dropped messages did not select a page either.
    EXPECT_EQ(Parse(LayoutRecord<DemicPageMsg>(2, U16List(82, 10000), U16List(82, 1))), 0);
    EXPECT_EQ(store.Page(2).engageCount, 0) << "82 cells exceed the field";
    EXPECT_EQ(store.lastNormalPage, 3);
}

TEST_F(CardHolderMessagesTest, DemicSaveAnswersRunThePendingPageMove) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    EXPECT_EQ(Parse(LayoutRecord<DemicInitMsg>(0, 0, 0)), 0);
    // Even with empty arrays, a page message makes page 2 the last normal page, which the move
    // back from page 0 relies on below.
    EXPECT_EQ(Parse(LayoutRecord<DemicPageMsg>(2, U16List{}, U16List{})), 0);
    EXPECT_EQ(Parse(LayoutRecord<DemicEditStartMsg>(0, 0)), 0);
    EXPECT_EQ(store.Page(0).editMode, 1);
    // Stands for a save still waiting for its answer. The page move is stored in pendingOp
    // beforehand, and the successful answer carries it out, ends editing and sets requestIdle
    // again.
    store.requestIdle = false;
    store.pendingOp = DemicPendingOp::kPreviousPage;
    EXPECT_EQ(Parse(LayoutRecord<DemicPageSaveMsg>(0, 0)), 0);
    EXPECT_EQ(store.Page(0).editMode, 0);
    EXPECT_EQ(store.currentPage, 2) << "page 0 turns back to the last normal page";
    EXPECT_TRUE(store.requestIdle);
    // The operation is set anew before each answer. From page 2, the next page is 0.
    store.pendingOp = DemicPendingOp::kNextPage;
    EXPECT_EQ(Parse(LayoutRecord<DemicPageSaveMsg>(2, 0)), 0);
    EXPECT_EQ(store.currentPage, 0);
    store.pendingOp = DemicPendingOp::kExtraPage;
    // The extra page move takes its target from this index: 1 leads to page 7.
    store.extraPageIndex = 1;
    EXPECT_EQ(Parse(LayoutRecord<DemicPageSaveMsg>(0, 0)), 0);
    EXPECT_EQ(store.currentPage, 7);
    EXPECT_EQ(store.Page(7).editMode, 0);

    // A refused save must set requestIdle again as well, or the panel would go on waiting. Of the
    // three refusals, two have a chat text and the third shows its number in a box.
    store.requestIdle = false;
    EXPECT_EQ(Parse(LayoutRecord<DemicPageSaveMsg>(0, 255)), 0);
    EXPECT_EQ(Parse(LayoutRecord<DemicPageSaveMsg>(0, 246)), 0);
    EXPECT_EQ(Parse(LayoutRecord<DemicPageSaveMsg>(0, 247)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"lock 0", u"lock 8"}));
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"-9"}));
    EXPECT_TRUE(store.requestIdle);
}

TEST_F(CardHolderMessagesTest, DemicEditStartAndEngageAnswers) {
    DemicPanelStore& store = DemicPanelStore::Instance();
    store.requestIdle = false;
    // The wire field is an unsigned byte, so -3 travels as 253 and is read back as signed. The
    // refusal leaves page 4 out of edit mode.
    EXPECT_EQ(Parse(LayoutRecord<DemicEditStartMsg>(4, static_cast<uint8_t>(-3))), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"reset 2"}));
    EXPECT_EQ(store.Page(4).editMode, 0);
    EXPECT_TRUE(store.requestIdle);

    // Set to false again because the edit answer above made it true; otherwise the last check
    // would pass without the engage answer doing anything.
    store.requestIdle = false;
    EXPECT_EQ(Parse(LayoutRecord<DemicEngageMsg>(0, static_cast<uint8_t>(-2))), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"engage 2"}));
    EXPECT_FALSE(CDEMCostLimitWnd::Instance().RaisePending());
    EXPECT_TRUE(store.requestIdle);
}

}  // namespace
