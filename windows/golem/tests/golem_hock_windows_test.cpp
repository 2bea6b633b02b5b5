// The golem purchase shop's windows: the roads from the realm's messages to
// the owner's set-up and to a customer's window, and back to the records the
// peer reads; the row colours, the limit and catalogue rules, the partner
// questions.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/game_init.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "tools/golem_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/shop_samples.h"
#include "ui/framework/msg_box.h"
#include "windows/golem/golem_hock_set.h"
#include "windows/golem/golem_hock_windows.h"
#include "windows/golem/golem_shop.h"
#include "windows/golem/golem_shop_manager.h"
#include "windows/item/quantity_dialog.h"
#include "windows/item/tests/field_road_steps.h"
#include "windows/golem/tests/golem_window_fixture.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Columns filled in the item rows that SetUp loads. Item 5001 gets 1 in column 17 and 100 in
// column 6; item 5002 has a value in column 6 but none in column 17.
constexpr int kHockColStack = 17;
constexpr int kHockColPrice = 6;
constexpr int32_t kHockBoxAnswerCtrl = 9;
constexpr int32_t kHockCancelAnswer = 2;

// Builds a row of the wanted list. The wanted count travels in Stamp1Word, not in Count, which
// keeps its initial value here.
ItemRecord HockWantRow(uint32_t itemId, uint16_t wanted) {
    ItemRecord r{};
    r.Serial = 0xFFFFFFFFu;
    r.ItemId = itemId;
    r.Stamp1Word = wanted;
    return r;
}

// Builds a stack lying in the offer. Its amount is in Count, so a wanted row and an offered stack
// of the same record type carry their numbers in different fields.
ItemRecord HockOffered(uint32_t serial, uint32_t itemId, int16_t count) {
    ItemRecord r{};
    r.Serial = serial;
    r.ItemId = itemId;
    r.Count = count;
    return r;
}

// Calls the colour rule directly, without a window, a realm or an item table, so a failure here
// points to the rule itself rather than to the refresh of a row.
TEST(GolemHockRowColourTest, NamesShowHowMuchOfTheWantedCountIsOffered) {
    // One call of the rule and its result. With entry false the call gets a null row, and wanted
    // then plays no part.
    struct Case {
        const char* what;
        bool entry;
        uint16_t wanted;
        bool cannotSell;
        std::vector<ItemRecord> offer;
        uint32_t colour;
    };
    // The rule adds up the stacks with the row's item id: 3 of 5 gives the partial colour, 2 + 3 =
    // 5 the full one. A wanted count of 0 turns the name grey even with 3 offered, and an item
    // that can't be sold is grey with an empty offer.
    const Case cases[] = {
        {"no entry", false, 5, false, {}, 0xFF86411Fu},
        {"nothing offered", true, 5, false, {}, 0xFF86411Fu},
        {"three of five", true, 5, false, {HockOffered(1, 5001, 3)}, 0xFFFF6347u},
        {"five of five in two stacks", true, 5, false, {HockOffered(1, 5001, 2), HockOffered(2, 5001, 3)}, 0xFFFF0033u},
        {"another item offered", true, 5, false, {HockOffered(1, 5002, 5)}, 0xFF86411Fu},
        {"not owned", true, 5, true, {}, 0xFF5F5F5Fu},
        {"wanted no more", true, 0, false, {HockOffered(1, 5001, 3)}, 0xFF5F5F5Fu},
    };
    for (const Case& c : cases) {
        // The row asks for item 5001 in each case, so the offer of five 5002 must leave the name
        // in its plain colour.
        const ItemRecord row = HockWantRow(5001, c.wanted);
        EXPECT_EQ(golem_hock_layout::RowNameColour(c.entry ? &row : nullptr, c.cannotSell, c.offer), c.colour) << c.what;
    }
}

// Adds the purchase shop's item table, manager and windows to the golem fixture. The manager is a
// singleton that outlives a test, so it is reset on both sides, and the helpers below bring a shop
// to a known open state.
class GolemHockWindowsTest : public GolemWindowFixture {
protected:
    void SetUp() override {
        GolemWindowFixture::SetUp();
        // The names checked later, such as Item5001, belong to these ids. Rows with 1 in the stack
        // column include the potions and the food, which the tests offer by the amount.
        game_test::LoadItems({{5001, "POTION", {{kHockColStack, "1"}, {kHockColPrice, "100"}}},
                              {5002, "SHORT_SWORD", {{kHockColPrice, "1000"}}},
                              {5003, "HELM", {{kHockColPrice, "100"}}},
                              {100, "FOOD", {{kHockColStack, "1"}}},
                              {5301, "SWORD", {}},
                              {5302, "ARMOR_UPPER", {}},
                              {5303, "USE", {}},
                              {5103, "USE", {{kHockColStack, "1"}}},
                              {5105, "USE", {{kHockColStack, "1"}}},
                              {5107, "USE", {{kHockColStack, "1"}}},
                              {5108, "USE", {}},
                              {5109, "USE", {}}});
        CGolemHockMng::Instance().Reset();
        CGolemShopManager::Instance().SetOpenFlag(false);
        ResetGolemHockWindowPlaces();
        RegisterGolemHockWindows();
        BuildGolemHockCategoryMenu();
        // The owner's test searches the chat log for a line of text; a line left by an earlier
        // test would let it pass too soon.
        ClearChatLogLines();
    }
    // The windows are closed while the manager still holds their data; the reset and the way out
    // of the field come after.
    void TearDown() override {
        CloseGolemHockWindows();
        CGolemHockMng::Instance().Reset();
        field_road_test::LeaveField();
        ItemWindowFixture::TearDown();
    }
    // The player clicks the bag grid's last icon: the entry with the focus
    // loses it (a single click on an icon without a picture does nothing else).
    void LeaveEntry() { hand_->Click(CGolemHockSetWnd::Instance().GridIcon(9)); }
    // The player types an amount into a money entry and leaves it.
    void EnterAmount(const vanta::CCtrlBase& entry, std::u16string_view amount) {
        // Typing alone does not hand the amount over. The entry passes it on when it loses the
        // focus, so the helper leaves it before the caller checks the manager.
        TypeMoney(entry, amount);
        LeaveEntry();
        EXPECT_NE(vanta::CCtrlBase::GetFocus(), &entry) << "the entry lost the focus";
    }
    void EnterWithBag() {
        field_road_test::EnterOwnCharacter(connection_, realm::kRealmStartGold);
        // An ASSERT that fails inside a called function ends that function alone. Without this
        // check the bag would be sent to a character who never entered.
        if (HasFatalFailure()) return;
        ReceiveBag();
    }
    // A click on Wren's golem asks for its purchase shop (6140); the realm answers.
    void OpenWrensShop() {
        SendGolemAccess(static_cast<int32_t>(realm::kRealmHockGolemId));
        // A null answer means that the request did not come; the assertion stops the helper before
        // the pointer is followed.
        const std::vector<uint8_t>* access = connection_.AwaitAnswer(6140);
        ASSERT_NE(access, nullptr);
        PeerAnswers(*access);
        // Wren's golem wants four kinds of item. Waiting for the four rows makes sure the list has
        // arrived before a test reads a row by its index.
        ASSERT_TRUE(PollUntil([] { return CGolemHockMng::Instance().purchase.size() == 4; }));
        ASSERT_TRUE(IsGolemHockOpen());
        // The window has to be the active one before the simulated clicks that follow.
        CGolemHockWnd::Instance().Activate();
    }
    // The own golem's purchase shop order is done (6170): the realm opens the set-up.
    void OpenOwnSetUp() {
        // The record is just its number in two bytes, high byte first: 0x18 * 256 + 0x1A = 6144 +
        // 26 = 6170.
        PeerAnswers({0x18, 0x1A});
        ASSERT_TRUE(PollUntil([] { return IsGolemHockSetupOpen(); }));
        CGolemHockSetWnd::Instance().Activate();
    }
    // The open box closes and its answer reaches the window.
    void Answer(bool ok) {
        // Stops here when no box is open, since the click below needs the newest box to find its
        // button.
        ASSERT_FALSE(GetOpenMsgBoxes().empty());
        hand_->Click(test_hand::NewestMsgBoxButton(ok));
    }
    // GetText may return null, and a string can't be built from a null pointer, so null becomes an
    // empty text.
    static std::u16string Text(const vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }
};

// One continuous story: the offer built by a double click and a drag is the one whose bytes, price
// and effect on the realm are checked further down. A change to an early step shifts the later
// numbers.
TEST_F(GolemHockWindowsTest, CustomersRoadFromTheGolemsListToTheSaleTheRealmReads) {
    const GolemShopFonts fonts;
    // Needed for the drag of the food below; an icon without a picture would not start one.
    GiveIconsPictures();
    EnterWithBag();
    OpenWrensShop();
    CGolemHockWnd& w = CGolemHockWnd::Instance();
    CGolemHockMng& m = CGolemHockMng::Instance();
    EXPECT_EQ(m.golemId, realm::kRealmHockGolemId);
    EXPECT_EQ(m.purchaseLimit, static_cast<int64_t>(realm::kRealmHockLimit));
    // The bag grid holds only what the golem buys: potions, food, tonics.
    ASSERT_EQ(m.tabs[0].size(), 3u);
    EXPECT_EQ(w.BagIcon(0).serial, 1001);
    EXPECT_EQ(w.BagIcon(0).badgeValue, 12);
    EXPECT_EQ(Text(w.RowName(0)), u"Item5001");
    EXPECT_EQ(w.RowName(0).DisplayText(), u"Item5001") << "the name fits on its plate";
    EXPECT_EQ(w.RowName(0).frameStyle, 2);
    EXPECT_EQ(w.RowName(0).textColour, 0xFF86411Fu);
    // The lamp the player holds only locked: a grey name on the closed skin.
    EXPECT_TRUE(w.CannotSell(3));
    EXPECT_EQ(w.RowIcon(3).skinId, 1083);
    EXPECT_EQ(w.RowName(3).textColour, 0xFF5F5F5Fu);
    EXPECT_FALSE(w.SellButton().IsEnabled()) << "nothing offered yet";
    // A double click on twelve potions offers the five the golem wants.
    hand_->DoubleClick(w.BagIcon(0));
    ASSERT_EQ(m.offer.size(), 1u);
    EXPECT_EQ(m.offer[0].Count, 5);
    // The offer takes from the bag tab at once, before anything is sent: 12 - 5 = 7.
    EXPECT_EQ(m.tabs[0][0].Count, 7);
    EXPECT_EQ(w.OfferIcon(0).badgeValue, 5);
    EXPECT_EQ(w.RowName(0).textColour, 0xFFFF0033u) << "all it wants";
    // Ten of the food dragged to the offer, through the quantity dialog.
    ASSERT_EQ(w.BagIcon(1).serial, 1004);
    EXPECT_TRUE(w.BagIcon(1).HasPicture()) << "without a picture a press starts no drag";
    // Food is dropped on the second offer place because the potions hold the first. The drop opens
    // the quantity dialog, and nothing joins the offer until it is answered.
    hand_->Drag(w.BagIcon(1), w.OfferIcon(1));
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    AnswerQuantity(u"10");
    ASSERT_EQ(m.offer.size(), 2u);
    EXPECT_EQ(w.RowName(1).textColour, 0xFFFF6347u) << "ten of thirty";
    // Five potions at 40 and ten of the food at 8 make 200 + 80 = 280, the sum the player's gold
    // must rise by below.
    EXPECT_EQ(m.purchaseTotal, 5 * 40 + 10 * 8);
    ASSERT_TRUE(w.SellButton().IsEnabled());
    hand_->Click(test_hand::ControlById(w, kIdOk));
    const std::vector<uint8_t>* sale = connection_.AwaitAnswer(6183);
    ASSERT_NE(sale, nullptr);
    // Bytes 0 and 1 hold the record number, so the golem id starts at 2. After it come four lists,
    // each led by its own count byte: item ids at 6, serials at 15, amounts at 24 and prices at
    // 29.
    EXPECT_EQ(Be32(*sale, 2), realm::kRealmHockGolemId);
    EXPECT_EQ((*sale)[6], 2) << "two kinds";
    EXPECT_EQ(Be32(*sale, 7), 5001u);
    EXPECT_EQ(Be32(*sale, 11), 100u);
    EXPECT_EQ((*sale)[15], 2);
    EXPECT_EQ(Be32(*sale, 16), 1001u);
    EXPECT_EQ(Be32(*sale, 20), 1004u);
    EXPECT_EQ((*sale)[24], 2);
    EXPECT_EQ(Be16(*sale, 25), 5u);
    EXPECT_EQ(Be16(*sale, 27), 10u);
    EXPECT_EQ((*sale)[29], 2);
    // Prices take eight bytes each, from 30 and from 38. The checks read the low four bytes, at 34
    // and 42.
    EXPECT_EQ(Be32(*sale, 34), 40u);
    EXPECT_EQ(Be32(*sale, 42), 8u);
    // The window closes as soon as the sale is sent; the realm has not answered yet.
    EXPECT_FALSE(IsGolemHockOpen());
    EXPECT_NE(connection_.AwaitAnswer(6181), nullptr) << "the close follows the sale";
    // Until now the peer has merely received the sale. This call lets it act on it, and the gold
    // and the bag change afterwards.
    PeerAnswers(*sale);
    ASSERT_TRUE(PollUntil([] { return GetOwnPlayerInfo().holdings.gold == realm::kRealmStartGold + 280; }));
    // The realm's own wants go down by what was sold: potions 5 - 5 = 0, food 30 - 10 = 20.
    EXPECT_EQ(session_.HockWants()[0].wanted, 0);
    EXPECT_EQ(session_.HockWants()[1].wanted, 20);
    // The lookup is tested for null first, as the poll may run at a moment when the item is not in
    // the bag.
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1001) != nullptr &&
                                      CItemManager::Instance().FindItem(1001)->Count == 7; }));
}

// Goes through the two questions three times: Cancel on the first, Cancel on the second, then OK
// on both. The offer must stay empty until the last round.
TEST_F(GolemHockWindowsTest, PartnerItemsAreAskedAboutTwiceAndCancelChangesNothing) {
    EnterWithBag();
    // The flag below is written into the client's own record, so the item must have arrived first.
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1010) != nullptr; }));
    // This bit makes the item a partner item. It is set before the shop opens, so that the double
    // click on it leads to the questions.
    CItemManager::Instance().FindItem(1010)->ItemFlags |= 0x800;
    OpenWrensShop();
    CGolemHockWnd& w = CGolemHockWnd::Instance();
    CGolemHockMng& m = CGolemHockMng::Instance();
    ASSERT_EQ(w.BagIcon(2).serial, 1010);
    w.Activate();  // the player's click on the window
    hand_->DoubleClick(w.BagIcon(2));
    ASSERT_TRUE(w.PartnerPending());
    Answer(false);
    EXPECT_TRUE(m.offer.empty()) << "Cancel on the first question";
    w.Activate();  // the player's click on the window
    hand_->DoubleClick(w.BagIcon(2));
    Answer(true);
    // The first OK brings another box instead of the offer, so the question is still pending and
    // the next answer goes to the newer box.
    ASSERT_TRUE(w.PartnerPending()) << "the second question";
    Answer(false);
    EXPECT_TRUE(m.offer.empty()) << "Cancel on the second question";
    w.Activate();  // the player's click on the window
    hand_->DoubleClick(w.BagIcon(2));
    Answer(true);
    Answer(true);
    ASSERT_EQ(m.offer.size(), 1u);
    EXPECT_EQ(m.offer[0].Count, 3) << "the three tonics the golem wants of seven";
}

// Each half breaks one bound while the other holds, so a disabled button can be put down to that
// bound.
TEST_F(GolemHockWindowsTest, SaleOverTheLimitOrTheGoldCeilingIsNotOffered) {
    EnterWithBag();
    OpenWrensShop();
    CGolemHockWnd& w = CGolemHockWnd::Instance();
    CGolemHockMng& m = CGolemHockMng::Instance();
    // Offers five potions at 40, a sale of 200. That amount is weighed against the bounds below.
    hand_->DoubleClick(w.BagIcon(0));
    ASSERT_TRUE(w.SellButton().IsEnabled());
    m.purchaseLimit = 100;
    // Fields written straight into the manager don't reach the window by themselves; the button's
    // state is worked out again in Refresh.
    w.Refresh(CGolemHockWnd::kAll, false);
    EXPECT_FALSE(w.SellButton().IsEnabled()) << "200 over a limit of 100";
    m.purchaseLimit = 1000;
    // The sale of 200 would end 100 above the ceiling, while the limit of 1000 leaves room for it.
    m.money = CGolemHockMng::kSaleMoneyCeiling - 100;
    w.Refresh(CGolemHockWnd::kAll, false);
    EXPECT_FALSE(w.SellButton().IsEnabled()) << "the gold would pass the ceiling";
    m.money = 0;
    w.Refresh(CGolemHockWnd::kAll, false);
    EXPECT_TRUE(w.SellButton().IsEnabled());
}

// Follows one registration from the realm's open message to the record sent back. Price, count and
// limit are entered by hand, and the same values are then looked for in the bytes and on the
// player's item.
TEST_F(GolemHockWindowsTest, OwnersRoadFromTheSetUpToTheRegistrationTheRealmReads) {
    const GolemShopFonts fonts;
    EnterWithBag();
    OpenOwnSetUp();
    CGolemHockSetWnd& w = CGolemHockSetWnd::Instance();
    CGolemHockMng& m = CGolemHockMng::Instance();
    EXPECT_EQ(vanta::CCtrlBase::GetFocus(), &w.OkButton()) << "the OK button takes the focus when the window opens";
    EXPECT_EQ(Text(w.CategoryLabel()), u"Food") << "category 4";
    EXPECT_EQ(w.CommentText(), u"Rowan buys potions");
    EXPECT_EQ(m.golemId, realm::kRealmOwnGolemSerial);
    EXPECT_EQ(m.purchaseLimit, static_cast<int64_t>(realm::kRealmStartGold)) << "no limit given: the gold";
    // One specimen of each kind: the locked and grouped items stay out.
    for (const ItemRecord& r : m.tabs[0]) {
        // The set-up shows kinds, not stacks: the twelve potions in the bag appear here with a
        // count of 1.
        EXPECT_EQ(r.Count, 1);
        EXPECT_NE(r.Serial, 1011u);
        EXPECT_NE(r.Serial, 1012u);
    }
    EXPECT_EQ(w.GridIcon(0).serial, 1001);
    EXPECT_EQ(w.GridIcon(0).badgeValue, 1);
    // Potions registered by a double click, wanted once; up makes it two.
    // The refresh that follows hands the focus back to OK.
    hand_->Click(w.CommentEdit());
    // Makes sure the focus has really left OK, or the check after the double click would prove
    // nothing.
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &w.CommentEdit());
    hand_->DoubleClick(w.GridIcon(0));
    ASSERT_EQ(m.purchase.size(), 1u);
    EXPECT_EQ(vanta::CCtrlBase::GetFocus(), &w.OkButton()) << "a refresh gives OK the focus";
    EXPECT_EQ(Text(w.RowName(0)), u"Item5001");
    EXPECT_EQ(w.RowName(0).DisplayText(), u"Item5001") << "the name fits on its plate";
    EXPECT_EQ(w.RowName(0).frameStyle, 2);
    EXPECT_EQ(m.GetPurchaseCount(0), 1);
    hand_->Click(test_hand::ControlById(w, CGolemHockSetWnd::kUpFirst));
    EXPECT_EQ(m.GetPurchaseCount(0), 2);
    // A price, then a count typed into the row.
    EnterAmount(w.PriceEdit(0), u"30");
    // A registered row keeps its price in Stamp1, beside the wanted count that GetPurchaseCount
    // returns.
    EXPECT_EQ(m.purchase[0].Stamp1, 30u);
    hand_->Click(w.CountEdit(0));
    // The typed digit replaces the 2 already in the entry; the count becomes 7 and not 27.
    hand_->Type(u"7");
    LeaveEntry();
    EXPECT_EQ(m.GetPurchaseCount(0), 7);
    // Seven potions at 30 each.
    EXPECT_EQ(m.purchaseTotal, 210);
    // A limit below a row's price keeps OK disabled.
    EnterAmount(w.LimitEdit(), u"20");
    // A limit of 20 is accepted as typed although a row costs 30. The rule shows in the OK button,
    // not in the entry.
    EXPECT_EQ(m.purchaseLimit, 20);
    EXPECT_FALSE(w.OkButton().IsEnabled());
    EnterAmount(w.LimitEdit(), u"1000");
    EXPECT_TRUE(w.OkButton().IsEnabled());
    // The blade registered, then sent back to its bag by a count of 0 and Enter.
    hand_->DoubleClick(w.GridIcon(0));
    // The potions left the grid when they were registered, so its first icon is now the blade and
    // the same click adds a second row.
    ASSERT_EQ(m.purchase.size(), 2u);
    hand_->Click(w.CountEdit(1));
    hand_->Type(u"0");
    LeaveEntry();
    ASSERT_EQ(m.purchase.size(), 1u);
    // A row taken out returns to the end of its tab, not to its former place.
    EXPECT_EQ(m.tabs[0].back().ItemId, 5002u);
    RetypeEdit(w.CommentEdit(), u"Potions wanted");
    hand_->Click(test_hand::ControlById(w, CGolemHockSetWnd::kOkButton));
    const std::vector<uint8_t>* set = connection_.AwaitAnswer(6173);
    ASSERT_NE(set, nullptr);
    // One kind was registered, so each list has a single element: the serial at 3, the wanted
    // count at 8, the price from 11 and the limit from 19. The last two are eight bytes wide and
    // are read in their low halves, at 15 and 23.
    EXPECT_EQ((*set)[2], 1) << "one kind";
    EXPECT_EQ(Be32(*set, 3), 1001u);
    EXPECT_EQ((*set)[7], 1);
    EXPECT_EQ(Be16(*set, 8), 7u);
    EXPECT_EQ((*set)[10], 1);
    EXPECT_EQ(Be32(*set, 15), 30u);
    EXPECT_EQ(Be32(*set, 23), 1000u) << "the limit";
    EXPECT_NE(connection_.AwaitAnswer(6172), nullptr) << "the close follows the registration";
    EXPECT_FALSE(IsGolemHockSetupOpen());
    EXPECT_TRUE(IsGolemShopOpen());
    PeerAnswers(*set);
    EXPECT_EQ(session_.OwnHockSerials(), (std::vector<uint32_t>{1001}));
    // The registration comes back on the player's own item: the wanted count in Stamp1Word and the
    // price in Stamp1, the same fields the purchase row uses.
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1001)->Stamp1Word == 7; }));
    EXPECT_EQ(CItemManager::Instance().FindItem(1001)->Stamp1, 30u);
    // The line may arrive after the item's change, so the whole log is searched on each poll
    // instead of its last line.
    ASSERT_TRUE(PollUntil([] {
        for (const auto& line : GetChatLogLines()) {
            if (std::u16string(line->text) == u"Your golem buys for you.") return true;
        }
        return false;
    }));
}

// The fee is 500. With 700 in hand the limit can be at most 200 once the catalogue is chosen.
TEST_F(GolemHockWindowsTest, TheCatalogueFeeBoundsTheLimitAndTheBox) {
    EnterWithBag();
    OpenOwnSetUp();
    CGolemHockSetWnd& w = CGolemHockSetWnd::Instance();
    CGolemHockMng& m = CGolemHockMng::Instance();
    // Written behind the window's back with no refresh; the click on the box must work from the
    // manager's present values.
    m.money = 700;
    m.purchaseLimit = 700;
    hand_->Click(w.CatalogueBox());
    EXPECT_TRUE(m.catalogue);
    EXPECT_EQ(m.purchaseLimit, 200) << "lowered to the money less the fee";
    EXPECT_EQ(w.LimitEdit().maximum, 200);
    EXPECT_FALSE(w.CatalogueBox().IsEnabled()) << "700 less 500 is below 500";
    // An amount above the maximum is cut down to it: 650 becomes 200 in the manager and in the
    // entry alike.
    EnterAmount(w.LimitEdit(), u"650");
    EXPECT_EQ(m.purchaseLimit, 200);
    EXPECT_EQ(w.LimitEdit().value, 200);
}

// A wheel turn while a price is being typed takes the price, then scrolls
// the rows under the pointer.
TEST_F(GolemHockWindowsTest, AWheelTurnTakesTheTypedPriceThenScrolls) {
    EnterWithBag();
    OpenOwnSetUp();
    CGolemHockSetWnd& w = CGolemHockSetWnd::Instance();
    CGolemHockMng& m = CGolemHockMng::Instance();
    hand_->DoubleClick(w.GridIcon(0));
    // The second click meets another item, since the first one moved up the grid. Row 0 is the
    // potions, row 1 the blade.
    hand_->DoubleClick(w.GridIcon(0));
    ASSERT_EQ(m.purchase.size(), 2u);
    // Seven copies of the blade make nine rows, more than the window shows, so there is something
    // to scroll. Each copy gets a serial of its own.
    for (uint32_t i = 0; i < 7; ++i) {
        m.purchase.push_back(m.purchase[1]);
        m.purchase.back().Serial = 6000 + i;
    }
    w.Refresh();
    // TypeMoney leaves the focus in the entry, so the price is still pending when the wheel turns.
    TypeMoney(w.PriceEdit(0), u"30");
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &w.PriceEdit(0));
    const vanta::Rect abs = w.GetAbsRect();
    hand_->Wheel(test_hand::At(abs.right - 40, abs.top + 60), -1);
    // The order matters: had the rows moved first, the entry of row 0 would have stood for the
    // blade, and the 30 would have gone to the wrong item.
    EXPECT_EQ(m.purchase[0].Stamp1, 30u) << "the typed price is taken first";
    EXPECT_EQ(Text(w.RowName(0)), u"Item5002") << "then the rows scrolled by one";
}

TEST_F(GolemHockWindowsTest, RowsFollowTheHeightAndTheWheel) {
    EnterWithBag();
    OpenOwnSetUp();
    CGolemHockSetWnd& w = CGolemHockSetWnd::Instance();
    CGolemHockMng& m = CGolemHockMng::Instance();
    // 341 - 19 = 322, and 322 / 46 is exactly 7.
    EXPECT_EQ(w.VisibleRows(), (341 - 19) / 46);
    hand_->DoubleClick(w.GridIcon(0));
    hand_->DoubleClick(w.GridIcon(0));
    ASSERT_EQ(m.purchase.size(), 2u);
    for (uint32_t i = 0; i < 7; ++i) {
        // The copies are potions here, so the blade in row 1 is the one row with its name. Seeing
        // it on top means a scroll of exactly one row.
        m.purchase.push_back(m.purchase[0]);
        m.purchase.back().Serial = 6000 + i;
    }
    w.Refresh();
    EXPECT_TRUE(w.PriceEdit(6).IsVisible());
    EXPECT_FALSE(w.PriceEdit(7).IsVisible()) << "seven rows fit in 341 pixels";
    const vanta::Rect abs = w.GetAbsRect();
    hand_->Wheel(test_hand::At(abs.right - 40, abs.top + 60), -1);
    EXPECT_EQ(Text(w.RowName(0)), u"Item5002") << "the rows scrolled by one";
    // A turn the other way would bring Item5001 back to the top if the window took it.
    hand_->Wheel(test_hand::At(abs.right + 40, abs.top + 60), 1);
    EXPECT_EQ(Text(w.RowName(0)), u"Item5002") << "outside the window";
    constexpr uint32_t kKeepPlace = 0x2 | 0x4 | 0x10;
    // 19 + 184 = 203 pixels hold exactly four rows. One pixel less leaves 183, and the division
    // drops the part row, so three remain.
    w.SetWindowPos(0, 0, 0, w.Width(), 19 + 46 * 4, kKeepPlace);
    EXPECT_EQ(w.VisibleRows(), 4);
    w.SetWindowPos(0, 0, 0, w.Width(), 19 + 46 * 4 - 1, kKeepPlace);
    EXPECT_EQ(w.VisibleRows(), 3);
    EXPECT_FALSE(w.PriceEdit(3).IsVisible());
}

}  // namespace
