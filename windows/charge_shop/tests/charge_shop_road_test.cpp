// The cash shop, its gift window and the point shop over a game connection
// answered by the realm's shops: the opening (1600, 1580) through the
// deferred event, the window's category request and the catalogue it shows,
// clicks into the cart, the confirmation and the purchase the realm reads
// field by field (1620, 1675, 1586), the close notices and the answers.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "game/friend_list.h"
#include "game/server_events.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/util/item_record.h"
#include "tools/realm/cash_shop_session.h"
#include "tools/realm/game_peer.h"
#include "tools/shop_samples.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/tests/sample_pictures.h"
#include "windows/charge_shop/charge_shop_manager.h"
#include "windows/charge_shop/point_shop_manager.h"
#include "windows/item/tests/field_road_steps.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/shop/try_on_windows.h"

namespace {

using game_peer_test::PollUntil;
using Shop = CCatalogueShopWindow;

// Plays both ends of a shop visit: simulated mouse and keyboard input on the client, and a
// realm::CashShopSession that reads the client's records and builds the replies. A test enters a
// character, opens one shop with OpenCashShop or OpenPointShop, clicks, then calls ShopAnswers
// with the id of the record the clicks should have sent. What the realm read stays in shop_, so a
// test can compare the record with what the window showed. The managers and the friend list are
// shared by the whole process, so they are reset both before and after each test.
class ChargeShopRoadTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // The item and shop texts are joined so that one Load brings in both; the window labels
        // and chat lines compared below come out of this table.
        const std::string texts = tools::ItemSampleTexts() + tools::ShopSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        // The shops' goods and the item that lets the point shop pay from the bank.
        const std::string rows = tools::ChargeShopSampleItemRows() +
                                 tools::FullItemRow({{0, "10037800"}, {2, "10037800"}, {3, "Bank card"}, {5, "USE"}});
        ASSERT_TRUE(CItemContainer::Instance().Load(rows.data(), rows.size(), 65001));
        // Rental flags are loaded apart from the item rows. The blue row name and the refused gift
        // both need an item flagged here.
        const std::string rental = "6705,1\r\n";
        ASSERT_TRUE(CItemContainer::Instance().LoadRentalFlags(rental.data(), rental.size()));
        InitGameTasks();
        CChargeShopManager::Instance().Reset();
        CPointShopManager::Instance().Reset();
        CFriendlistMng::GetInstance().Clear();
        ClearChatLogLines();
    }
    // The managers are reset first and the base fixture is torn down last, the reverse of SetUp,
    // so the shops are cleared before the field and the fixture go.
    void TearDown() override {
        CChargeShopManager::Instance().Reset();
        CPointShopManager::Instance().Reset();
        CFriendlistMng::GetInstance().Clear();
        field_road_test::LeaveField();
        ItemWindowFixture::TearDown();
    }
    void Enter() {
        field_road_test::EnterOwnCharacter(connection_, 0);
        if (HasFatalFailure()) return;
    }
    // The realm answers the client's next record of the id.
    void ShopAnswers(uint16_t id) {
        // AwaitAnswer gives null when no such record came, and the id in the message tells which
        // one was missing. A failed ASSERT leaves only this helper, so the calling test still runs
        // on.
        const std::vector<uint8_t>* request = connection_.AwaitAnswer(id);
        ASSERT_NE(request, nullptr) << id;
        // One request can have several records as its answer; they are sent in the order the
        // session lists them.
        for (const std::vector<uint8_t>& r : shop_.Answer(*request)) ASSERT_TRUE(connection_.Peer().Send(r));
    }
    // The opening record, the window a frame later and its first category.
    void OpenCashShop() {
        ASSERT_TRUE(connection_.Peer().Send(shop_.CashOpeningRecord()));
        // The record only queues the opening, so the poll has to run the deferred events itself;
        // without that call the window would not appear and the poll would run out.
        ASSERT_TRUE(PollUntil([] {
            ProcessDeferredEvents();
            return IsChargeShopOpen();
        }));
        // The window asks for its category on its own once it opens. The catalogue is filled by
        // the reply, so the helper returns only when all five entries are there and rows can be
        // clicked.
        ShopAnswers(1610);
        ASSERT_TRUE(PollUntil([] { return CChargeShopManager::Instance().Catalog().size() == 5; }));
    }
    // The flag chooses between the shop that charges gold and the one that charges points. Both
    // take the same road as the cash shop, with 1582 as the category request and two entries in
    // the reply.
    void OpenPointShop(bool gold) {
        ASSERT_TRUE(connection_.Peer().Send(shop_.PointOpeningRecord(gold)));
        ASSERT_TRUE(PollUntil([] {
            ProcessDeferredEvents();
            return IsPointShopOpen();
        }));
        ShopAnswers(1582);
        ASSERT_TRUE(PollUntil([] { return CPointShopManager::Instance().Catalog().size() == 2; }));
    }
    // The OK of the message box the window asked.
    void AnswerBox() {
        // Checked first because the click needs a box to aim at. With several boxes open, the
        // newest one is answered.
        ASSERT_FALSE(GetOpenMsgBoxes().empty());
        hand_->Click(test_hand::NewestMsgBoxButton(true));
    }
    // Copies the texts out in log order, oldest first, so back() is the latest line and a
    // whole-vector comparison also proves that nothing else was logged.
    static std::vector<std::u16string> Chat() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }

    realm::CashShopSession shop_;
};

TEST_F(ChargeShopRoadTest, TheCashShopShowsItsCatalogueAndBuysTheCart) {
    Enter();
    OpenCashShop();
    CChargeShopWindow& w = CChargeShopManager::Instance().Window();
    EXPECT_EQ(w.CategoryName(), u"Festival looks");
    EXPECT_EQ(w.RowName(0), u"Festival coat");
    EXPECT_EQ(w.RowPrice(0), u"1,500");
    EXPECT_EQ(w.RowSummary(0), u"A coat for the lantern festival.\nWarm and bright.");
    EXPECT_EQ(w.RowNameColour(1), 0xFF0099FFu) << "the rental wings in blue";
    EXPECT_EQ(w.RowNameColour(0), 0xFF000000u);
    EXPECT_TRUE(w.RowShown(3));
    // Figure 3 is the balance, 4 the cart's total and 5 what is left after paying; the point
    // shop's figures use the same numbers.
    EXPECT_EQ(w.FigureText(3), u"5,000");
    // The wheel scrolls one row at a time, to the second entry at most.
    const vanta::Rect abs = w.GetAbsRect();
    hand_->Wheel(test_hand::At(abs.left + 10, abs.top + 10), -1);
    // Five entries in four rows leave one step of scrolling, so this second notch must change
    // nothing: row 0 stays on entry 1 and row 3 on entry 4, the last.
    hand_->Wheel(test_hand::At(abs.left + 10, abs.top + 10), -1);
    EXPECT_EQ(w.RowName(0), u"Rental wings");
    EXPECT_EQ(w.RowName(3), u"Star candy");

    // The candy's typed quantity, then the coat's up button a row higher.
    hand_->Click(w.RowEdit(3));
    hand_->Type(u"3");
    EXPECT_EQ(std::u16string(w.RowEdit(3).GetText()), u"3") << "the quantity edit takes digits";
    // Enter commits the typed quantity to the cart. It must not also act as the dialog's own
    // Enter, which the next check guards.
    hand_->Key(platform::VK_RETURN);
    ASSERT_TRUE(IsChargeShopOpen()) << "Enter in a quantity keeps the shop open";
    EXPECT_EQ(CChargeShopManager::Instance().CountCartLines(), 1) << "the quantity went into the cart";
    // The first row's icon holds the focus now; the wheel still scrolls the shop.
    hand_->Wheel(test_hand::At(abs.left + 10, abs.top + 10), 1);
    EXPECT_EQ(w.RowName(0), u"Festival coat");
    // Button ids run by visible row, not by catalogue entry: kFirstUp plus 0 means the coat only
    // because the list was scrolled back to the top.
    hand_->Click(test_hand::ControlById(w, Shop::kFirstUp));
    EXPECT_EQ(CChargeShopManager::Instance().CountCartLines(), 2);
    EXPECT_EQ(w.CartIcon(0).badgeValue, 3);
    // Three candies at 120 make 360, and the coat at 1,500 brings the total to 1,860; 5,000 less
    // 1,860 leaves 3,140.
    EXPECT_EQ(w.FigureText(4), u"1,860");
    EXPECT_EQ(w.FigureText(5), u"3,140");
    // The boxes are counted as a difference, so one left open by an earlier click does not upset
    // the check.
    const size_t boxes = GetOpenMsgBoxes().size();
    hand_->Click(test_hand::ControlById(w, Shop::kBuy));
    EXPECT_EQ(GetOpenMsgBoxes().size(), boxes + 1) << "the confirmation";
    EXPECT_TRUE(IsChargeShopOpen()) << "nothing is bought before the OK";
    AnswerBox();
    ShopAnswers(1620);
    ASSERT_EQ(shop_.LastPurchase().size(), 2u);
    EXPECT_EQ(shop_.LastPurchase()[0].itemId, realm::kRealmCandyItem);
    EXPECT_EQ(shop_.LastPurchase()[0].count, 3u);
    EXPECT_EQ(shop_.LastPurchase()[0].price, 120u);
    EXPECT_EQ(shop_.LastPurchase()[1].itemId, realm::kRealmCoatItem);
    EXPECT_EQ(shop_.LastPurchase()[1].count, 1u);
    EXPECT_EQ(shop_.LastPurchase()[1].price, 1500u);
    // The purchase record also carries the balance the client believed it had, which is the figure
    // before the cart is paid.
    EXPECT_EQ(shop_.LastClientBalance(), 5000u);
    EXPECT_FALSE(IsChargeShopOpen()) << "the purchase closes the shop";
    EXPECT_NE(connection_.AwaitAnswer(1601), nullptr) << "and tells the server";
    // The new balance and the bought goods travel back over the connection after the window has
    // closed, so both are polled for instead of being read at once.
    ASSERT_TRUE(PollUntil([] { return CChargeShopManager::Instance().Balance() == 3140; }));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1521) != nullptr; }));
}

// As the desktop paints the cash shop, the caption's icons come after the
// background picture, which covers the caption band as well.
TEST_F(ChargeShopRoadTest, TheCaptionIconsStandOverTheBackgroundPicture) {
    vyr_test::SamplePictures pictures;
    // The picture files are written before the shop opens, so that its window has textures to
    // draw; an icon without a texture would be skipped below.
    std::string error;
    ASSERT_TRUE(tools::WriteShopSampleFiles(pictures.Root().string(), &error)) << error;
    Enter();
    OpenCashShop();
    CChargeShopWindow& w = CChargeShopManager::Instance().Window();
    // The quads come in painting order, so a higher index lies over a lower one. The whole test
    // rests on comparing these indices.
    const std::vector<vanta::DrawQuad2D> quads = vyr_test::SamplePictures::Paint(w);
    const vanta::Rect abs = w.GetAbsRect();
    // The quads at the point, of the width or wider.
    const auto at = [&quads](int32_t x, int32_t y, int32_t width) {
        std::vector<size_t> found;
        for (size_t i = 0; i < quads.size(); ++i) {
            if (quads[i].x == static_cast<float>(x) && quads[i].y == static_cast<float>(y) &&
                quads[i].width >= static_cast<float>(width))
                found.push_back(i);
        }
        return found;
    };
    // The window's rectangle starts below the caption, so the background's top edge is
    // captionHeight higher. The width of 500 keeps narrower quads at the same corner out of the
    // result.
    const std::vector<size_t> background = at(abs.left, abs.top - w.captionHeight, 500);
    ASSERT_EQ(background.size(), 1u) << "the sample background, 600 pixels wide";
    int32_t icons = 0;
    for (int32_t i = 0; i < w.BtnIconCount(); ++i) {
        const vanta::CtrlButtonIcon* icon = w.BtnIcon(i);
        // An icon with no picture paints nothing and cannot be compared. The count makes sure that
        // at least one icon was really checked.
        if (icon->current == nullptr || icon->current->texture == nullptr) continue;
        ++icons;
        const std::vector<size_t> drawn = at(abs.left + icon->rect.left, abs.top + icon->rect.top, icon->rect.Width());
        ASSERT_FALSE(drawn.empty()) << "caption icon " << i;
        // The last quad at the icon's corner is the one that stays visible, so that is the one
        // which must come after the background.
        EXPECT_GT(drawn.back(), background.front()) << "caption icon " << i << " over the background";
    }
    EXPECT_GT(icons, 0) << "the close icon";
}

// A row's view button: the lantern stand stands on the try-on window's seat
// character, the coat goes back onto the outfit character.
TEST_F(ChargeShopRoadTest, TheLanternStandIsShownOnTheSeatAndTheCoatOnTheOutfit) {
    // A coat every race, sex and first job wears: the player may try it on.
    const std::string coat = tools::FullItemRow({{0, "6702"}, {2, "6702"}, {3, "Festival coat"}, {5, "COAT"}, {6, "100"},
                                                 {7, "30"}, {8, "20"}, {86, "1"}, {87, "1"}, {88, "1"}, {89, "1"},
                                                 {90, "1"}, {91, "1"}, {102, "1"}, {151, "1"}});
    // Loaded before the character enters and the shop opens, so the coat's view button is judged
    // by this row.
    ASSERT_TRUE(CItemContainer::Instance().Load(coat.data(), coat.size(), 65001));
    Enter();
    OpenCashShop();
    CChargeShopWindow& w = CChargeShopManager::Instance().Window();
    ASSERT_EQ(w.RowName(3), u"Lantern stand");
    hand_->Click(test_hand::ControlById(w, Shop::kFirstTry + 3));
    CTryOnWindow& tryOn = CTryOnWindow::Instance();
    ASSERT_TRUE(tryOn.IsOpen());
    // The selector tells which character is shown: 1 for the seat, 0 for the outfit. The second
    // click below must switch it back without the window being closed in between.
    EXPECT_EQ(tryOn.GetSelector(), 1) << "the furniture on the seat";
    ASSERT_TRUE(w.RowTryShown(0)) << "the character can wear the coat";
    hand_->Click(test_hand::ControlById(w, Shop::kFirstTry + 0));
    EXPECT_EQ(tryOn.GetSelector(), 0) << "the coat on the outfit";
    // The try-on window is a singleton that TearDown does not touch, so the test closes and resets
    // it itself; otherwise its state would reach the next test.
    CloseTryOnWindow();
    tryOn.Reset();
}

TEST_F(ChargeShopRoadTest, CategoriesStepAndTheMenuAsksForTheChosenOne) {
    Enter();
    OpenCashShop();
    CChargeShopWindow& w = CChargeShopManager::Instance().Window();
    // Stepping only sends a request. The rows change when the realm's reply arrives, so each step
    // is followed by ShopAnswers and a poll.
    hand_->Click(test_hand::ControlById(w, Shop::kNext));
    ShopAnswers(1610);
    ASSERT_TRUE(PollUntil([] { return CChargeShopManager::Instance().Catalog().size() == 2; }));
    EXPECT_EQ(w.CategoryName(), u"Travel goods");
    // Rows past the end of a shorter catalogue are hidden and their quantity edits emptied, so
    // nothing of the five-entry category stays behind.
    EXPECT_FALSE(w.RowShown(2)) << "two entries, two rows";
    EXPECT_EQ(w.RowEdit(2).GetText(), std::u16string(u""));
    hand_->Click(test_hand::ControlById(w, Shop::kNext));  // from the last back to the first
    ShopAnswers(1610);
    // The two categories are 11 and 12, so one more step from 12 has to wrap round to 11.
    ASSERT_TRUE(PollUntil([] { return CChargeShopManager::Instance().CurrentCategory() == 11; }));
    hand_->Click(test_hand::ControlById(w, Shop::kMenu));
    EXPECT_TRUE(w.MenuOpen());
    hand_->Click(test_hand::PopupMenuRow(1));  // the second category
    EXPECT_FALSE(w.MenuOpen());
    ShopAnswers(1610);
    ASSERT_TRUE(PollUntil([] { return CChargeShopManager::Instance().CurrentCategory() == 12; }));
}

TEST_F(ChargeShopRoadTest, ARentalItemAsksFirstAndCannotBeAGift) {
    Enter();
    OpenCashShop();
    CChargeShopWindow& w = CChargeShopManager::Instance().Window();
    hand_->Click(test_hand::ControlById(w, Shop::kFirstUp + 1));  // the rental wings
    // Clears whatever box adding the wings may have opened, so that the counts below start from
    // zero.
    CloseAllMsgBoxes();
    hand_->Click(test_hand::ControlById(w, CChargeShopWindow::kGift));
    // The refusal comes before the gift window is made; the single box is all the player sees.
    EXPECT_FALSE(CChargeShopManager::Instance().GiftWindow().IsCreated());
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u) << "gifts refuse rental items";
    CloseAllMsgBoxes();
    hand_->Click(test_hand::ControlById(w, Shop::kBuy));
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u) << "the rental warning";
    // The first OK only accepts the rental warning. The count stays at one because the
    // confirmation replaces that box, and a second OK would be needed to buy.
    AnswerBox();
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u) << "then the confirmation in its place";
    EXPECT_TRUE(IsChargeShopOpen());
}

TEST_F(ChargeShopRoadTest, AGiftGoesToTheFriendPickedWithItsMessage) {
    Enter();
    OpenCashShop();
    CChargeShopManager& m = CChargeShopManager::Instance();
    CChargeShopWindow& w = m.Window();
    hand_->Click(test_hand::ControlById(w, Shop::kFirstUp));  // the coat
    hand_->Click(test_hand::ControlById(w, CChargeShopWindow::kGift));
    ASSERT_TRUE(m.GiftWindow().IsCreated());
    EXPECT_TRUE(m.GiftFlag());
    CChargeShopGiftWindow& gift = m.GiftWindow();
    // With an empty friend list the menu answers in the chat and makes no picker.
    hand_->Click(test_hand::ControlById(gift, CChargeShopGiftWindow::kFriendMenu));
    EXPECT_EQ(Chat(), (std::vector<std::u16string>{u"You have no friends to send a gift to."}));
    EXPECT_FALSE(m.FriendWindow().IsCreated());
    // Cleared because the next check compares the whole log, not only its last line.
    ClearChatLogLines();
    hand_->Click(test_hand::ControlById(gift, CChargeShopGiftWindow::kOk));
    EXPECT_EQ(Chat(), (std::vector<std::u16string>{u"Choose the friend who receives the gift."}));

    // The friends are added while the gift window is already open, so the picker has to read the
    // list each time it is made.
    ASSERT_TRUE(CFriendlistMng::GetInstance().AddFriend(2001, u"Brandt"));
    ASSERT_TRUE(CFriendlistMng::GetInstance().AddFriend(2002, u"Ilse"));
    hand_->Click(test_hand::ControlById(gift, CChargeShopGiftWindow::kFriendMenu));
    ASSERT_TRUE(m.FriendWindow().IsCreated());
    EXPECT_EQ(m.FriendWindow().Names().GetCount(), 2);
    // A press over the gift window keeps the picker, one elsewhere closes it.
    CloseGiftPickerUnlessOver(&gift);
    EXPECT_TRUE(m.FriendWindow().IsCreated());
    // Picks by position counted from zero: 0 is Brandt and 1 is Ilse. Choosing also closes the
    // picker.
    m.FriendWindow().Choose(1);
    EXPECT_FALSE(m.FriendWindow().IsCreated());
    EXPECT_EQ(gift.Receiver(), u"Ilse");
    gift.MessageEdit().SetText(u"Happy festival!");
    const std::u16string confirm = gift.ConfirmationText(u"Rowan");
    EXPECT_NE(confirm.find(u"Rowan sends\nIlse receives"), std::u16string::npos) << std::string(confirm.begin(), confirm.end());
    EXPECT_NE(confirm.find(u"\u3000Festival coat 1 pc.\n"), std::u16string::npos);
    // The sentence writes the sum without a thousands separator, unlike the price column, which
    // shows 1,500.
    EXPECT_NE(confirm.find(u"Rowan pays 1500 cash."), std::u16string::npos);
    hand_->Click(test_hand::ControlById(gift, CChargeShopGiftWindow::kOk));
    AnswerBox();
    // A gift goes out as record 1675, with the receiver and the message beside the cart, where an
    // ordinary purchase uses 1620.
    ShopAnswers(1675);
    EXPECT_EQ(shop_.LastGiftReceiver(), "Ilse");
    EXPECT_EQ(shop_.LastGiftMessage(), "Happy festival!");
    ASSERT_EQ(shop_.LastPurchase().size(), 1u);
    EXPECT_EQ(shop_.LastPurchase()[0].itemId, realm::kRealmCoatItem);
    EXPECT_FALSE(IsChargeShopOpen());
    EXPECT_FALSE(m.GiftWindow().IsCreated()) << "the shop's close takes the gift window";
    // The sender pays: 5,000 less the coat's 1,500 leaves 3,500.
    ASSERT_TRUE(PollUntil([&] { return m.Balance() == 3500; }));
    EXPECT_EQ(Chat().back(), u"The gift was sent.");
}

TEST_F(ChargeShopRoadTest, AGiftTooLongForItsRecordKeepsTheShopOpen) {
    Enter();
    OpenCashShop();
    CChargeShopManager& m = CChargeShopManager::Instance();
    hand_->Click(test_hand::ControlById(m.Window(), Shop::kFirstUp));
    hand_->Click(test_hand::ControlById(m.Window(), CChargeShopWindow::kGift));
    // Sixteen three-byte characters: within 18 characters, past 47 bytes.
    m.GiftWindow().SetReceiver(std::u16string(16, u'\u3042'));
    // Purchase is called directly, without the confirmation box. Sixteen characters of three bytes
    // make 48 bytes, one too many, and a refusal must leave the shop, the gift window and the cart
    // as they were.
    EXPECT_FALSE(m.Purchase());
    EXPECT_TRUE(IsChargeShopOpen());
    EXPECT_TRUE(m.GiftWindow().IsCreated());
    EXPECT_EQ(m.CountCartLines(), 1);
    // Nineteen one-byte letters are far below the byte limit, so only the separate limit of 18
    // characters can refuse them.
    m.GiftWindow().SetReceiver(std::u16string(19, u'a'));
    EXPECT_FALSE(m.Purchase()) << "nineteen characters";
    m.GiftWindow().SetReceiver(std::u16string(15, u'\u3042'));
    EXPECT_TRUE(m.Purchase()) << "forty-five bytes and the NUL fit";
    ShopAnswers(1675);
    // The size counts bytes: 15 characters of three bytes each arrive as 45, so the name was not
    // cut on the way.
    EXPECT_EQ(shop_.LastGiftReceiver().size(), 45u);
}

TEST_F(ChargeShopRoadTest, ThePointShopInGoldPaysFromTheBankWithItsFee) {
    Enter();
    // The bank item is put into the bags before the shop opens; holding it is what enables the
    // bank check box.
    ItemRecord bankItem{};
    bankItem.Serial = 1530;
    bankItem.ItemId = CPointShopManager::kBankItem;
    bankItem.Count = 1;
    bankItem.Place = 3;
    CItemManager::Instance().PutItemRecord(bankItem);
    OpenPointShop(true);
    CPointShopManager& m = CPointShopManager::Instance();
    CPointShopWindow& w = m.Window();
    EXPECT_EQ(w.CategoryName(), u"Tonics");
    EXPECT_EQ(w.RowPrice(1), u"1,500 G");
    EXPECT_EQ(w.FigureText(3), u"50,000 G");
    // Figure 6 is the gold in the bank, while figure 3 is the gold the character carries.
    EXPECT_EQ(w.FigureText(6), u"20,000 G");
    EXPECT_TRUE(w.BankCheck().IsVisible());
    EXPECT_TRUE(w.BankCheck().IsEnabled()) << "the bags hold the bank item";
    EXPECT_TRUE(w.QuantityTakesThreeDigits());
    // The point shop's control ids are the shared shop ids plus 10000, so the row offset comes on
    // top of that: the 1 is the second row.
    hand_->Click(test_hand::ControlById(w, Shop::kFirstUp + 10000 + 1));  // the gold ring
    hand_->Click(test_hand::ControlById(w, CPointShopWindow::kBankCheck));
    EXPECT_TRUE(m.PayFromBank());
    // Paying from the bank adds a tenth as its fee: 1,500 plus 150 is 1,650. The rest is then
    // counted from the bank's gold, 20,000 less 1,650, which is 18,350.
    EXPECT_EQ(w.FigureText(4), u"1,650 G");
    EXPECT_EQ(w.FigureText(5), u"18,350 G");
    EXPECT_EQ(w.FigureColour(3), 0xFF808080u) << "the balance greys";
    hand_->Click(test_hand::ControlById(w, Shop::kBuy + 10000));
    AnswerBox();
    ShopAnswers(1586);
    ASSERT_EQ(shop_.LastPurchase().size(), 1u);
    EXPECT_EQ(shop_.LastPurchase()[0].itemId, realm::kRealmRingItem);
    // The choice travels inside the purchase record, so the realm knows which of the two balances
    // to charge.
    EXPECT_EQ(shop_.LastPayFromBank(), 1);
    EXPECT_FALSE(IsPointShopOpen());
    EXPECT_NE(connection_.AwaitAnswer(1581), nullptr);
}

TEST_F(ChargeShopRoadTest, ThePointShopInPointsFollowsThePointUpdate) {
    Enter();
    OpenPointShop(false);
    CPointShopManager& m = CPointShopManager::Instance();
    CPointShopWindow& w = m.Window();
    EXPECT_EQ(w.RowPrice(0), u"150");
    EXPECT_FALSE(w.BankCheck().IsVisible());
    EXPECT_FALSE(w.QuantityTakesThreeDigits());
    hand_->Click(w.RowEdit(0));
    hand_->Type(u"3");
    hand_->Key(platform::VK_RETURN);
    ASSERT_TRUE(IsPointShopOpen()) << "Enter in a quantity keeps the shop open";
    // Three at 150 points each make 450.
    EXPECT_EQ(w.FigureText(4), u"450");
    // The update is called directly and not sent by the realm. It must redo the figures of the
    // open window: 400 less 450 is -50, shown in red.
    OnPointShopPointUpdate(400);
    EXPECT_EQ(w.FigureText(3), u"400");
    EXPECT_EQ(w.FigureText(5), u"-50");
    EXPECT_EQ(w.FigureColour(5), 0xFFFF0000u);
    // The refusal happens on the client, and the shop stays open with its cart.
    EXPECT_FALSE(m.Purchase()) << "not enough points";
    EXPECT_TRUE(IsPointShopOpen());
    if (!GetOpenMsgBoxes().empty()) AnswerBox();  // the refusal's box
    hand_->Click(test_hand::ControlById(w, Shop::kCancel + 10000));
    EXPECT_FALSE(IsPointShopOpen());
    // Leaving by Cancel owes the server the same close notice, 1581, as closing by a purchase.
    EXPECT_NE(connection_.AwaitAnswer(1581), nullptr);
}

}  // namespace
