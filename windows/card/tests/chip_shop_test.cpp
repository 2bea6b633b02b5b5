// The DEM chip shop over a game connection answered by the realm's shop:
// the types (1590), the opening's list request (1592) and its exhibits
// (1593-1595), the basket's rules as tables, and a purchase read by the
// realm (1596, then 1591 as the window closes).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/player_actions.h"
#include "game/tests/game_fixture.h"
#include "platform/font/font.h"
#include "platform/os/message_box.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "session/tests/game_peer_connection.h"
#include "tools/item_samples.h"
#include "tools/realm/chip_shop_session.h"
#include "tools/realm/chip_warehouse_session.h"
#include "tools/realm/layout_records.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_command_list.h"
#include "ui/toolkit/ui_state.h"
#include "windows/card/chip_shop.h"

namespace {

// The two refusals the tests look for in the chat log: the first when an eleventh basket slot is
// asked for, the second when owned items and basket slots together reach their limit.
constexpr char kShopTexts[] =
    "GAME_SHOP_CANT_TRADE_ONCE,\"ten kinds at most\"\n"
    "GAME_SMSG_WAREHOUSE_ERR5,\"bag full\"\n";

// SetUp loads the red chip as stacking and the core chip as not stacking, so the two ids stand for
// the two ways the basket counts.
constexpr int32_t kShopRedItem = 6351, kShopCoreItem = 6353;

// Runs the client's shop against session_: the client's request crosses connection_, PeerAnswers
// hands it to the session and sends the records back, and the test polls until the shop's state
// shows them. The shop's manager and window are singletons that outlive the fixture, so what a
// test leaves in them, in the item manager or in the interface state can reach the next one.
class ChipShopTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        vanta::GetUIState() = vanta::UIState{};
        game_test::LoadTexts(kShopTexts);
        hand_ = std::make_unique<test_hand::Hand>();
        std::string items;
        // Columns 0 and 2 both carry the id, 3 the name and 17 the stacking flag; the "0" there is
        // what makes the core chip take one slot per unit.
        for (const auto& [id, name, stacks] : {std::tuple{kShopRedItem, "Red chip", true}, std::tuple{6352, "Blue chip", true},
                                                std::tuple{kShopCoreItem, "Core chip", false}}) {
            items += tools::FullItemRow({{0, std::to_string(id)}, {2, std::to_string(id)}, {3, name},
                                         {5, "DEMIC_CHIP"}, {17, stacks ? "1" : "0"}});
        }
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 65001));
        CItemManager::Instance().ClearAll();
        connection_.Open();
        // Opening the connection does not yet mean the client has arrived. OpenShop sends a record
        // as its first step, so the wait belongs here.
        ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        // The window closes while the connection and the hand still exist, because a closing shop
        // still sends 1591. A test may have closed the shop already, so this also runs with no
        // window open.
        CloseChipShop();
        connection_.Close();
        CItemManager::Instance().ClearAll();
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
        GetTextTable().Clear();
    }
    // Waits for the client's request of that id and sends the session's records in the order the
    // session gives them. A failed ASSERT leaves only this helper: the test is marked as failed,
    // but the caller goes on with its next line.
    void PeerAnswers(uint16_t requestId) {
        const std::vector<uint8_t>* request = connection_.AwaitAnswer(requestId);
        ASSERT_NE(request, nullptr);
        for (const std::vector<uint8_t>& r : session_.Answer(*request)) ASSERT_TRUE(connection_.Peer().Send(r));
    }
    // The realm's types, the window as the deferred event opens it, and the first type's exhibits.
    void OpenShop(int64_t holding1, int64_t holding2) {
        ASSERT_TRUE(connection_.Peer().Send(realm::ChipShopSession::OpeningRecord()));
        CDemChipShopMng& shop = CDemChipShopMng::Instance();
        ASSERT_TRUE(game_peer_test::PollUntil([&] { return shop.TypeNames().size() == 2; }));
        // The holdings are set directly instead of coming from the realm, so each test picks its
        // own budget. They are in place before the window opens and first shows them.
        shop.SetHolding1(holding1);
        shop.SetHolding2(holding2);
        OpenChipShop();
        ASSERT_TRUE(IsChipShopOpen());
        // Opening the window is what makes the client ask with 1592. The exhibits arrive only
        // after this answer, hence the second wait.
        PeerAnswers(1592);
        ASSERT_TRUE(game_peer_test::PollUntil([&] { return shop.Exhibits().size() == 2; }));
    }
    // A count typed into a row's quantity edit and entered.
    void TypeQuantity(CDemChipShopWnd& w, int32_t row, std::u16string_view typed) {
        // The click gives the edit the focus, the characters go to the focused control, and Return
        // enters the count. An entered count replaces the row's count and is not added to it.
        hand_->Click(w.QuantityEdit(row));
        hand_->Type(typed);
        hand_->Key(platform::VK_RETURN);
    }
    static std::vector<std::u16string> ChatTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }
    // The counts of the used slots in basket order; an item id of 0 marks an empty slot. Three
    // core chips give {1, 1, 1}, a full stack of red ones gives {99}, so the size of the result is
    // the number of slots taken.
    static std::vector<int32_t> SlotCounts() {
        std::vector<int32_t> counts;
        for (const ChipShopBasketSlot& s : CDemChipShopMng::Instance().Basket()) {
            if (s.itemId != 0) counts.push_back(s.count);
        }
        return counts;
    }

    // Must stay declared before scopedFonts_, which dereferences it while being constructed.
    // Members are destroyed in reverse order, so the font system also outlives the scope that
    // refers to it.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
    realm::ChipShopSession session_;
};

TEST_F(ChipShopTest, TheOpeningShowsTheFirstTypesExhibits) {
    OpenShop(5000, 100);
    CDemChipShopWnd& w = CDemChipShopWnd::Instance();
    EXPECT_EQ(w.TypeLabel(), u"Power chips");
    EXPECT_EQ(w.RowName(0), u"Red chip");
    EXPECT_EQ(w.RowPrice(0, 1), u"300");
    EXPECT_EQ(w.RowPrice(1, 1), u"1,200");
    EXPECT_EQ(CDemChipShopMng::Instance().Exhibits()[0].description, u"Raises strength.\nStacks up to 99.");
    EXPECT_TRUE(w.RowShown(1));
    EXPECT_FALSE(w.RowShown(2)) << "two exhibits, two rows";
    EXPECT_EQ(w.AmountText(0), u"5,000");
    // The state is 22 while the shop is open and must return to 0 on closing, so the test closes
    // the window itself instead of leaving that to TearDown.
    EXPECT_EQ(GetBusyWindowState(), 22) << "the open shop keeps the player from acting";
    CloseChipShop();
    EXPECT_EQ(GetBusyWindowState(), 0);
}

// The list moves one exhibit a notch with the wheel while the pointer is
// over the shop, whichever of its controls has the focus; beside the window
// the wheel leaves the rows where they are.
TEST_F(ChipShopTest, TheWheelScrollsTheExhibitsOnlyWithThePointerOverTheShop) {
    OpenShop(5000, 100);
    CDemChipShopWnd& w = CDemChipShopWnd::Instance();
    // Fed straight to the window without the peer: the two exhibits of the type and these four
    // make six, more than the window has rows, so the list can scroll.
    for (int32_t i = 0; i < 4; ++i) w.AddExhibit(10, 1, 6352, u"more");
    w.EndList();
    ASSERT_EQ(w.Exhibits().size(), 6u) << "more exhibits than rows";
    hand_->Click(w.QuantityEdit(0));  // the edit takes the focus
    ASSERT_EQ(vanta::CCtrlBase::GetActiveWindow(), &w);
    const vanta::Rect r = w.GetAbsRect();
    // Picks a point 30 pixels outside the window, on the left if there is room and otherwise on
    // the right: a left edge at 100 gives x = 70, one at 40 gives the right edge + 30.
    hand_->Wheel(platform::Point{r.left > 60 ? r.left - 30 : r.right + 30, r.top + 40}, -1);
    EXPECT_EQ(w.ListBar().position, 0) << "the pointer beside the window";
    EXPECT_EQ(w.RowName(0), u"Red chip");
    // One notch of -1 moves the bar from 0 to 1, and the top row then shows exhibit 1; the notch
    // of +1 below undoes it. The focus is still in the shop, so only the pointer's place differs
    // from the try before.
    hand_->Wheel(test_hand::At(w, platform::Point{400, 300}), -1);
    EXPECT_EQ(w.ListBar().position, 1);
    EXPECT_EQ(w.RowName(0), w.Exhibits()[1].name) << "the rows follow";
    hand_->Wheel(test_hand::At(w, platform::Point{400, 300}), 1);
    EXPECT_EQ(w.ListBar().position, 0);
    EXPECT_EQ(w.RowName(0), u"Red chip");
}

// A press elsewhere in the shop ends a quantity being typed: the edit loses
// the keyboard focus and the row shows the basket count again.
TEST_F(ChipShopTest, APressElsewhereInTheShopEndsTheQuantityEdit) {
    OpenShop(5000, 100);
    CDemChipShopWnd& w = CDemChipShopWnd::Instance();
    hand_->Click(w.QuantityEdit(0));
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &w.QuantityEdit(0));
    // A point inside the window but off the edit. Return was never pressed, so the basket must
    // stay empty.
    hand_->Click(test_hand::At(w, platform::Point{150, 30}));
    EXPECT_NE(vanta::CCtrlBase::GetFocus(), &w.QuantityEdit(0));
    EXPECT_EQ(CDemChipShopMng::Instance().CountUsedSlots(), 0) << "nothing entered";
}

TEST_F(ChipShopTest, BasketRulesForSingleAndStackedChips) {
    // The holdings are large enough that money never decides here: eleven core chips would cost
    // 13,200 and a stack of 99 red ones 29,700, both far below 100,000.
    OpenShop(100000, 1000);
    CDemChipShopWnd& w = CDemChipShopWnd::Instance();
    // The core chip (row 1) does not stack: one slot per unit.
    for (int i = 0; i < 3; ++i) hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstUp + 1));
    EXPECT_EQ(SlotCounts(), (std::vector<int32_t>{1, 1, 1}));
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstDown + 1));
    EXPECT_EQ(SlotCounts(), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(w.BasketIcon(1).slotItemId, kShopCoreItem);
    EXPECT_EQ(w.BasketIcon(2).slotItemId, 0) << "the basket is packed to the front";
    // The red chip (row 0) stacks in one slot: typed counts set it.
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstUp));
    // Two presses of Up make the stack 2; the typed 5 then sets it to 5, where adding would give
    // 7. A typed 0 takes the chip out again.
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstUp));
    TypeQuantity(w, 0, u"5");
    EXPECT_EQ(w.CountInBasket(0, 0), 5);
    TypeQuantity(w, 0, u"0");
    EXPECT_EQ(w.CountInBasket(0, 0), 0);
    // Down on a single chip not in the basket adds one.
    w.ResetBasket();
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstDown + 1));
    EXPECT_EQ(SlotCounts(), (std::vector<int32_t>{1}));
    // Ten slots at most; a stack stops at 99.
    w.ResetBasket();
    // The log is emptied first so that the comparison below proves exactly one message: ten clicks
    // fill ten slots and only the eleventh is refused.
    ClearChatLogLines();
    for (int i = 0; i < 11; ++i) hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstUp + 1));
    EXPECT_EQ(SlotCounts().size(), 10u);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"ten kinds at most"}));
    w.ResetBasket();
    TypeQuantity(w, 0, u"99");
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstUp));
    EXPECT_EQ(SlotCounts(), (std::vector<int32_t>{99}));
}

// The basket count of a row stands centred in its box under the quantity
// edit, however many digits it has.
TEST_F(ChipShopTest, TheBasketCountIsCentredInItsBox) {
    vanta_test::ScopedHeadlessFontSlots slots;  // the shop's edits take their font when it opens
    OpenShop(100000, 1000);
    CDemChipShopWnd& w = CDemChipShopWnd::Instance();
    TypeQuantity(w, 0, u"12");
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstUp + 1));
    ASSERT_EQ(w.CountInBasket(0, 0), 12);
    ASSERT_EQ(w.CountInBasket(0, 1), 1);
    // The click on row 1 took the focus away from the edit of row 0. That matters because a row
    // shows its basket count only when its quantity is not being typed.
    ASSERT_NE(vanta::CCtrlBase::GetFocus(), &w.QuantityEdit(0));
    // DrawAlt is called between Begin and End so that its quads are recorded, and the glyph
    // positions can be measured from them without rendering a picture.
    vanta::GetUiCommandList().Begin();
    w.DrawAlt();
    vanta::GetUiCommandList().End();
    const vanta::Rect abs = w.GetAbsRect();
    for (int32_t row : {0, 1}) {
        // The box is 28 by 14 pixels and repeats every 88 pixels: its top lies 136 below the
        // window's top for row 0 and 224 for row 1.
        const vanta::Rect box{abs.left + 543, abs.top + 136 + 88 * row, abs.left + 571, abs.top + 150 + 88 * row};
        // The bounds start inside out, so the first matching glyph sets all four and later ones
        // only widen them.
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        int32_t glyphs = 0;
        for (const vanta::DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
            for (const vanta::DrawQuad2D& q : c.quads) {
                const float midY = q.y + q.height / 2;
                // Keeps white quads near the box and skips the rest. The margins, 8 pixels up and
                // down and 20 sideways, are wider than the box on purpose: a badly placed digit is
                // still measured and fails the centring check instead of dropping out unseen.
                if (q.colour != 0xffffffffu || midY < box.top - 8 || midY > box.bottom + 8 || q.x < box.left - 20 ||
                    q.x > box.right + 20) {
                    continue;
                }
                left = std::min(left, q.x);
                right = std::max(right, q.x + q.width);
                top = std::min(top, q.y);
                bottom = std::max(bottom, q.y + q.height);
                ++glyphs;
            }
        }
        // Row 0 shows "12" and row 1 shows "1". A stray white quad near the box would change this
        // number, so the check comes before the margins are compared.
        ASSERT_EQ(glyphs, row == 0 ? 2 : 1) << "row " << row;
        // Equal margins mean centred: digits 12 pixels wide in the 28-pixel box leave 8 on each
        // side. One pixel of difference is allowed for rounding.
        EXPECT_NEAR(left - box.left, box.right - right, 1.0f) << "row " << row << ": as far from both edges";
        EXPECT_NEAR(top - box.top, box.bottom - bottom, 1.0f) << "row " << row << ": as far from top and bottom";
    }
    CloseChipShop();  // before the font slots go
}

TEST_F(ChipShopTest, OwnedItemsAndSlotsTogetherStopAtNinetyNine) {
    // Fills the bag with 95 red chips, each a record with its own serial. The basket below takes
    // core chips, so the limit counts owned items of another kind too.
    for (int32_t i = 0; i < 95; ++i) {
        ItemRecord r{};
        r.Serial = static_cast<uint32_t>(1360 + i);  // only in this test's item manager
        r.ItemId = static_cast<uint32_t>(kShopRedItem);
        r.Count = 1;
        r.Place = 2;
        CItemManager::Instance().PutItemRecord(r);
    }
    OpenShop(100000, 1000);
    CDemChipShopWnd& w = CDemChipShopWnd::Instance();
    ClearChatLogLines();
    // Five clicks each take a slot and the sixth is refused with the bag's text. Five slots are
    // well under the basket's own ten, so it is the bag that stops it.
    for (int i = 0; i < 6; ++i) hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstUp + 1));
    EXPECT_EQ(SlotCounts().size(), 5u);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"bag full"}));
}

TEST_F(ChipShopTest, ABasketOverAHoldingTurnsItsBalanceRedAndCannotBeBought) {
    // A red chip costs 300 of the first holding: three leave 1,000 - 900 = 100, the fourth makes
    // the balance -200. Up is not refused for lack of money; the basket may exceed the holding,
    // and only the purchase is blocked until Down brings it back to 900.
    OpenShop(1000, 100);
    CDemChipShopWnd& w = CDemChipShopWnd::Instance();
    for (int i = 0; i < 3; ++i) hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstUp));  // 900 of 1,000
    EXPECT_TRUE(w.BuyButton().IsEnabled());
    EXPECT_EQ(w.AmountText(2), u"100");
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstUp));  // 1,200
    EXPECT_EQ(w.AmountText(2), u"-200");
    EXPECT_EQ(w.AmountColour(2), 0xffff0000u);
    EXPECT_EQ(w.AmountColour(1), 0xffffffffu) << "totals stay white";
    EXPECT_FALSE(w.BuyButton().IsEnabled());
    EXPECT_FALSE(w.Buy()) << "the buy checks again";  // the rule behind the disabled button
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstDown));
    EXPECT_TRUE(w.BuyButton().IsEnabled());
    EXPECT_EQ(w.AmountColour(2), 0xffffffffu);
}

TEST_F(ChipShopTest, AmountsAreClampedAndGrouped) {
    struct Case {
        int64_t amount;
        const char16_t* shown;
    };
    // The amount is limited to nine digits on either side of zero before the separators go in, so
    // 1,500,000,000 shows as 999,999,999.
    for (const Case& c : {Case{1500000000, u"999,999,999"}, Case{-2000000000, u"-999,999,999"}, Case{1234, u"1,234"},
                          Case{0, u"0"}}) {
        EXPECT_EQ(ChipShopAmountText(c.amount), c.shown) << c.amount;
    }
}

TEST_F(ChipShopTest, TypeArrowsWrapAndABuyReachesTheRealmBeforeTheClose) {
    OpenShop(100000, 1000);
    CDemChipShopWnd& w = CDemChipShopWnd::Instance();
    // Next on the last type wraps to the type of id 0 (none here: the index stays) and asks again.
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kNext));
    // Each arrow press sends a new 1592, and the label and rows are checked only after the realm's
    // answer has reached the window.
    PeerAnswers(1592);
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return w.TypeLabel() == u"Deft chips"; }));
    EXPECT_EQ(w.RowName(0), u"Blue chip");
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kPrevious));
    PeerAnswers(1592);
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return w.TypeLabel() == u"Power chips"; }));
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kPrevious));
    // The request is taken by hand here, not through PeerAnswers, because the test reads the
    // wanted type from it: a 32-bit value right after the two-byte record id.
    const std::vector<uint8_t>* wrap = connection_.AwaitAnswer(1592);
    ASSERT_NE(wrap, nullptr);
    EXPECT_EQ(game_peer_test::Be32(*wrap, 2), 2u) << "previous on the first type asks for the last";
    for (const std::vector<uint8_t>& r : session_.Answer(*wrap)) ASSERT_TRUE(connection_.Peer().Send(r));
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return w.RowName(0) == u"Blue chip"; }));
    // Four blue chips typed into the row's quantity, then Buy.
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kFirstEdit + 0));
    hand_->Type(u"4");
    hand_->Key(platform::VK_RETURN);
    ASSERT_EQ(w.Basket()[0].count, 4) << "the typed quantity went into the basket";
    hand_->Click(test_hand::ControlById(w, CDemChipShopWnd::kBuy));
    EXPECT_FALSE(IsChipShopOpen());
    const std::vector<uint8_t>* buy = connection_.AwaitAnswer(1596);
    ASSERT_NE(buy, nullptr);
    // The session has to process the purchase before LastPurchase can report it as pairs of item
    // id and count, here 6352 and 4.
    for (const std::vector<uint8_t>& r : session_.Answer(*buy)) ASSERT_TRUE(connection_.Peer().Send(r));
    EXPECT_EQ(session_.LastPurchase(), (std::vector<std::pair<uint32_t, uint32_t>>{{6352u, 4u}}));
    ASSERT_NE(connection_.AwaitAnswer(1591), nullptr) << "the close follows the purchase";
    EXPECT_TRUE(w.Basket()[0].itemId == 0) << "the basket is emptied";
}

// Takes the place of the system's message box so that no real dialog waits for a press: it keeps
// each box as "title|text" and answers at once as if OK had been chosen.
class ChipShopNameListBox final : public platform::MessageBoxBackend {
public:
    int Show(std::u16string_view text, std::u16string_view title, uint32_t) override {
        shown.emplace_back(std::u16string(title) + u"|" + std::u16string(text));
        return platform::IDOK;
    }
    std::vector<std::u16string> shown;
};

TEST_F(ChipShopTest, TypesWithoutNamesAreReportedInASystemBox) {
    ChipShopNameListBox box;
    platform::SetMessageBoxBackend(&box);
    static constexpr RecordField kFields[] = {FU32s(64), FStrs(127, 64)};
    // Two type ids with an empty name list. The counts disagree, so the client must report the
    // error and keep no names.
    ASSERT_TRUE(connection_.Peer().Send(realm::WriteLayoutRecord(1590, kFields, 2, {realm::U32List{1, 2}, realm::TextList{}})));
    // The result is held in a variable so that the backend is taken off before the check on it can
    // leave the test; the box is a local object and must not stay registered after it is gone.
    const bool shown = game_peer_test::PollUntil([&] { return !box.shown.empty(); });
    platform::SetMessageBoxBackend(nullptr);
    ASSERT_TRUE(shown);
    EXPECT_EQ(box.shown, (std::vector<std::u16string>{u"error|CDemChipShopMng::SetTypeNames() : namelist error"}));
    EXPECT_TRUE(CDemChipShopMng::Instance().TypeNames().empty());
}

}  // namespace
