// The look shop: the catalogue lists, hair selectors and equipment groups,
// the try-on set's rules (what an item takes off, what a take-off brings
// back, what the place icons show), counts and purchases; and the road from
// the realm's item list (kind 4) to the window and back to the purchase and
// the closing message the realm reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "chara/partner_tables.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "core/thread/frame_timer.h"
#include "data/daily_tables.h"
#include "data/look_soul_tables.h"
#include "data/picture_table.h"
#include "game/server_events.h"
#include "services/log/log_lines.h"
#include "tools/appearance_samples.h"
#include "tools/partner_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_choice_records.h"
#include "tools/realm/look_shop_keeper.h"
#include "tools/realm/shop_keeper.h"
#include "windows/appearance/free_shop_window.h"
#include "windows/item/tests/field_road_steps.h"
#include "windows/item/item_info.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using namespace free_shop;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

constexpr int kColPreviewColour = 20;
constexpr int kColPartnerNo = 168;

// The look goods of the tests: hair styles, dyes, clothes of several
// places, a two-handed gun, a pet, DEM parts, furniture and a partner.
void LoadLookGoods() {
    game_test::LoadItems({{5601, "USE", {}},
                          {5602, "USE", {}},
                          {5603, "USE", {}},
                          {5611, "USE", {{kColPreviewColour, "2"}}},
                          {5612, "USE", {{kColPreviewColour, "5"}}},
                          {5621, "ARMOR_UPPER", {}},
                          {5622, "ARMOR_LOWER", {}},
                          {5623, "HELM", {}},
                          {5624, "ONEPIECE", {}},
                          {5625, "ACCESORY_HEAD", {}},
                          {5626, "EXGUN", {}},
                          {5627, "PET", {}},
                          {5631, "ARMOR_UPPER", {}},
                          {5632, "ARMOR_LOWER", {}},
                          {5641, "PARTS_HEAD", {}},
                          {5642, "PARTS_BODY", {}},
                          {5643, "SETPARTS_BLOW", {}},
                          {60001, "FURNITURE", {}},
                          {5651, "PARTNER", {{kColPartnerNo, "1"}}}});
    // 5601: two styles of one group and one of another, for both sexes;
    // 5602 for sex 0 only; 5603 for sex 1.
    const std::string hair = "5601,2,3,0,10,Crop,Tousled,,\r\n5601,2,3,1,10,Crop,Combed,,\r\n5601,1,4,0,11,Side,Shaved,,\r\n"
                             "5602,0,5,0,12,Braid,Long,,\r\n5603,1,6,0,13,Bun,High,,\r\n";
    ASSERT_TRUE(CHairInfoContainer::Instance().Load(hair.data(), hair.size()));
}

std::vector<CatalogueRow> LookCatalogue() {
    return {{5601, 0, 1200}, {5602, 0, 1500}, {5603, 0, 900},  {5611, 0, 300},  {5612, 0, 300},
            {5621, 1, 800},  {5622, 1, 600},  {5623, 1, 400},  {5624, 1, 1500}, {5625, 1, 200},
            {5626, 1, 700},  {5627, 1, 100},  {5641, 1, 50},   {5643, 1, 90},   {60001, 2, 2000},
            {5651, 3, 3}};
}

World PlayerWearing(std::array<TryOnEntry, kPlaces> worn = {}) {
    World w;
    w.sex = 1;
    w.money = 1000;
    w.exHeld = 3;
    w.worn = worn;
    w.canWear = [](const ItemMasterRecord*, const ItemMasterRecord*) { return true; };
    return w;
}

class FreeShopModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadLookGoods();
        model_.SetCatalogue(LookCatalogue());
        model_.SetWorld(PlayerWearing());
    }
    // The list row showing the item (0 when it is not listed).
    int32_t RowOf(int32_t itemId) const {
        const auto& items = model_.TabItems(model_.Tab());
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->id == itemId) return static_cast<int32_t>(i) + 1;
        }
        return 0;
    }
    Model model_;
};

TEST_F(FreeShopModelTest, HairListStyleGroupsAndSelectors) {
    model_.LayoutTab(kTabHair);
    // Sex 1 sees 5601 and 5603 (5602 is for sex 0 only), sorted by name.
    ASSERT_EQ(model_.HairItems().size(), 2u);
    EXPECT_EQ(model_.Rows()[0].text, u"-");
    EXPECT_NE(RowOf(5601), 0);
    EXPECT_NE(RowOf(5603), 0);
    EXPECT_EQ(RowOf(5602), 0);
    EXPECT_FALSE(model_.StyleArrowsEnabled()) << "no hair row chosen";
    model_.Select(RowOf(5601));
    // Keys 10, 10, 11: two groups, the first holding two variants.
    ASSERT_EQ(model_.Groups().size(), 2u);
    EXPECT_EQ(model_.Groups()[0].variants.size(), 2u);
    EXPECT_EQ(model_.Groups()[1].variants.size(), 1u);
    EXPECT_TRUE(model_.StyleArrowsEnabled());
    EXPECT_TRUE(model_.VariantArrowsEnabled());
    model_.StepSelector(1, 1);
    EXPECT_EQ(model_.CurrentVariant()->subStyle, 1);
    model_.StepSelector(1, 1);
    EXPECT_EQ(model_.CurrentVariant()->subStyle, 0) << "wraps to the first variant";
    model_.StepSelector(0, 0);
    EXPECT_EQ(model_.GroupIndex(), 1) << "left from the first group wraps to the last";
    EXPECT_FALSE(model_.VariantArrowsEnabled());
    // Colour: none, then a left step wraps to the last dye; buying needs one.
    EXPECT_EQ(model_.CurrentColour(), nullptr);
    EXPECT_FALSE(model_.ApplyEnabled());
    model_.StepSelector(2, 0);
    ASSERT_NE(model_.CurrentColour(), nullptr);
    EXPECT_EQ(model_.CurrentColour()->id, 5612);
    EXPECT_TRUE(model_.ApplyEnabled());
    EXPECT_EQ(model_.ChosenPrice(), 300);
    EXPECT_EQ(model_.HairItemPrice(), 1200);
    // A name search narrows the hair list.
    model_.SearchByName(u"5603");
    ASSERT_EQ(model_.HairItems().size(), 1u);
    EXPECT_EQ(model_.HairItems()[0]->id, 5603);
}

TEST_F(FreeShopModelTest, DemPlayersSeeNoHairAndNoColourArrows) {
    World w = PlayerWearing();
    w.demMode = true;
    model_.SetWorld(w);
    model_.LayoutTab(kTabHair);
    EXPECT_EQ(model_.Rows().size(), 1u);
    EXPECT_FALSE(model_.ColourArrowsEnabled());
    model_.StepSelector(2, 1);
    EXPECT_EQ(model_.ColourIndex(), 0);
}

TEST_F(FreeShopModelTest, EquipmentGroupsAndSearch) {
    model_.LayoutTab(kTabEquip);
    EXPECT_EQ(model_.Group(), 0);
    EXPECT_EQ(GroupKind(0, false), 59);
    EXPECT_NE(RowOf(5621), 0) << "group 0 is the upper armour";
    EXPECT_EQ(RowOf(5622), 0);
    model_.SetGroup(46);
    EXPECT_NE(RowOf(5626), 0) << "the last group also takes the EXGUN kind";
    model_.SearchByName(u"Item562");
    EXPECT_EQ(model_.Group(), -1);
    EXPECT_NE(RowOf(5621), 0);
    EXPECT_NE(RowOf(5624), 0);
    EXPECT_EQ(RowOf(5626), 0) << "a search does not find the EXGUN kind";
    model_.SearchByName(u"");
    EXPECT_EQ(model_.Group(), 0);
    // A row the player cannot wear is grey, and shows the refusal line.
    World w = PlayerWearing();
    w.canWear = [](const ItemMasterRecord* item, const ItemMasterRecord*) { return item->id != 5621; };
    model_.SetWorld(w);
    EXPECT_EQ(model_.Rows()[static_cast<size_t>(RowOf(5621))].colour, kGrey);
    model_.Select(RowOf(5621));
    EXPECT_TRUE(model_.CantEquipShown());
    EXPECT_FALSE(model_.ApplyEnabled());
}

TEST_F(FreeShopModelTest, AOnePieceTakesOffBothArmoursUntilItComesOff) {
    std::array<TryOnEntry, kPlaces> worn{};
    worn[5] = {901, 5631, 0};  // upper armour, place 11
    worn[6] = {902, 5632, 0};  // lower armour, place 12
    model_.SetWorld(PlayerWearing(worn));
    model_.LayoutTab(kTabEquip);
    EXPECT_EQ(model_.Set()[5], (TryOnEntry{901, 5631, 0}));
    model_.SearchByName(u"Item5624");
    model_.Select(RowOf(5624));
    EXPECT_EQ(model_.Set()[5], (TryOnEntry{0, 5624, 0}));
    EXPECT_EQ(model_.Set()[6].itemId, 0) << "the one-piece takes the lower place too";
    EXPECT_EQ(model_.PlaceIcons()[6].itemId, 5624) << "and shows there, covering it";
    EXPECT_FALSE(model_.PlaceIcons()[6].draggable);
    bool any = false;
    EXPECT_EQ(model_.AllBuyTotal(&any), 1500);
    EXPECT_TRUE(any);
    model_.TakeOffPlace(11);
    EXPECT_EQ(model_.Set()[5], (TryOnEntry{901, 5631, 0}));
    EXPECT_EQ(model_.Set()[6], (TryOnEntry{902, 5632, 0})) << "the worn armour comes back";
    EXPECT_EQ(model_.Selection(), 0) << "the list returns to the - row";
    model_.AllBuyTotal(&any);
    EXPECT_FALSE(any) << "worn items only: nothing to buy";
}

TEST_F(FreeShopModelTest, TakeOffsAndIconsOfCoveredPlaces) {
    model_.LayoutTab(kTabEquip);
    model_.SearchByName(u"Item5625");
    model_.Select(RowOf(5625));  // a head accessory: place 6, also shown on the hidden place-7 icon
    EXPECT_EQ(model_.Set()[0].itemId, 5625);
    EXPECT_EQ(model_.PlaceIcons()[0].itemId, 5625);
    EXPECT_TRUE(model_.PlaceIcons()[0].draggable);
    EXPECT_EQ(model_.PlaceIcons()[1].coveredBy, 0);
    model_.TakeOffPlace(6);
    EXPECT_LE(model_.Set()[0].itemId, 0);
    EXPECT_EQ(model_.Set()[1].itemId, -1) << "place 7 stays empty";
    EXPECT_EQ(model_.PlaceIcons()[0].itemId, 0);
    EXPECT_EQ(model_.Selection(), 0) << "the list returns to the - row";
    // A pet (no group lists it) is tried on but never shown on the icons.
    model_.TryOnItem(5627);
    EXPECT_EQ(model_.Set()[12].itemId, 5627);
    for (const PlaceIcon& icon : model_.PlaceIcons()) EXPECT_NE(icon.itemId, 5627);
}

TEST_F(FreeShopModelTest, DemSetFormEmptiesThePartsAndCoversTheirIcons) {
    World w = PlayerWearing();
    w.demMode = true;
    w.demParts[0] = {801, 5641, 0};
    w.demParts[1] = {802, 5642, 0};
    model_.SetWorld(w);
    model_.LayoutTab(kTabEquip);
    EXPECT_EQ(model_.Set()[0].itemId, 5641);
    EXPECT_EQ(model_.Set()[2], (TryOnEntry{0, 0, 0})) << "an empty DEM slot";
    model_.SetGroup(4);  // the first set form
    model_.Select(RowOf(5643));
    for (size_t i : {0u, 1u, 2u, 3u, 5u}) EXPECT_EQ(model_.Set()[i], (TryOnEntry{0, 0, 0})) << i;
    EXPECT_EQ(model_.Set()[4], (TryOnEntry{0, 5643, 0}));
    const auto icons = model_.DemPlaceIcons();
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i].itemId, 5643) << i;
        EXPECT_EQ(icons[i].draggable, i == 4) << i;
    }
}

TEST_F(FreeShopModelTest, CountsWrapAndPurchasesCheckTheHoldings) {
    struct CountCase {
        int32_t set;
        int32_t step;
        int32_t expected;
    };
    for (const CountCase c : {CountCase{0, 0, 99}, CountCase{100, 0, 1}, CountCase{99, 1, 1}, CountCase{1, -1, 99},
                              CountCase{42, 0, 42}}) {
        model_.SetCount(c.set);
        model_.StepCount(c.step);
        EXPECT_EQ(model_.Count(), c.expected) << c.set << " " << c.step;
    }
    struct BuyCase {
        int32_t tab;
        int32_t item;
        int64_t money, ex;
        int32_t count;
        bool sends;
        const char* refusal;
    };
    const BuyCase cases[] = {
        {kTabEquip, 5621, 800, 0, 1, true, nullptr},
        {kTabEquip, 5621, 799, 0, 1, false, "GAME_SMSG_RECV_SHORTOFMONEY_TEXT"},
        {kTabPartner, 5651, 0, 3, 1, true, nullptr},
        {kTabPartner, 5651, 1000000, 2, 1, false, "GAME_FREESHOP_PRICE_EX_OVER"},
        {kTabFurniture, 60001, 4000, 0, 2, true, nullptr},
        {kTabFurniture, 60001, 4000, 0, 3, false, "GAME_SMSG_RECV_SHORTOFMONEY_TEXT"},
    };
    for (const BuyCase& c : cases) {
        World w = PlayerWearing();
        w.money = c.money;
        w.exHeld = c.ex;
        model_.SetWorld(w);
        model_.LayoutTab(c.tab);
        if (c.tab == kTabEquip) model_.SearchByName(u"Item" + std::u16string(u"5621"));
        model_.Select(RowOf(c.item));
        model_.SetCount(c.count);
        const BuyDecision d = model_.BuyChoice();
        EXPECT_EQ(d.Sends(), c.sends) << c.item << " " << c.money;
        if (c.sends) {
            EXPECT_EQ(d.itemIds, std::vector<uint32_t>{static_cast<uint32_t>(c.item)});
            EXPECT_EQ(d.counts, std::vector<uint16_t>{static_cast<uint16_t>(c.tab == kTabFurniture ? c.count : 1)});
        } else {
            ASSERT_NE(d.refusalKey, nullptr);
            EXPECT_STREQ(d.refusalKey, c.refusal);
        }
    }
    // A price times the count past the 64-bit range is refused, not wrapped.
    std::vector<CatalogueRow> rows = LookCatalogue();
    rows.push_back({60001, 2, INT64_MAX / 2});
    rows.erase(std::find_if(rows.begin(), rows.end(), [](const CatalogueRow& r) { return r.itemId == 60001; }));
    model_.SetCatalogue(rows);
    World rich = PlayerWearing();
    rich.money = INT64_MAX;
    model_.SetWorld(rich);
    model_.LayoutTab(kTabFurniture);
    model_.Select(RowOf(60001));
    model_.SetCount(3);
    EXPECT_FALSE(model_.BuyChoice().Sends());
    EXPECT_EQ(model_.ChosenPrice(), 0);
}

// ---- the road through the realm ----

class FreeShopRoadTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::AppearanceSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        InitGameTasks();
        LoadLookGoods();
        std::string catalogue;
        for (const CatalogueRow& r : LookCatalogue()) {
            catalogue += std::to_string(r.itemId) + "," + std::to_string(r.category) + "," + std::to_string(r.price) + "\r\n";
        }
        ASSERT_TRUE(CItemChoiceContainer::Instance().Load(catalogue.data(), catalogue.size()));
        ClearChatLogLines();
    }
    void TearDown() override {
        CloseFreeShopWindow();
        field_road_test::LeaveField();
        ItemWindowFixture::TearDown();
    }
    // The own character on the field, then the realm's item list of kind 4,
    // which opens the shop a frame later.
    void EnterAndOpenShop() {
        field_road_test::EnterOwnCharacter(connection_, realm::kRealmStartGold);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(connection_.Peer().Send(realm::ItemSelectListRecord("", {}, {}, 4, 0, "")));
        ASSERT_TRUE(PollUntil([] {
            ProcessDeferredEvents();
            return IsFreeShopWindowOpen();
        }));
    }
};

TEST_F(FreeShopRoadTest, TheRealmOpensTheShopAndReadsThePurchaseAndTheClose) {
    ASSERT_NO_FATAL_FAILURE(EnterAndOpenShop());
    CFreeShopWindow& w = CFreeShopWindow::Instance();
    EXPECT_EQ(w.Model().Tab(), kTabHair);
    EXPECT_EQ(std::u16string(w.category.GetText()), u"Hair styles and dyes");
    EXPECT_GE(w.list.GetCount(), 2) << "the - row and the hair styles";
    EXPECT_EQ(std::u16string(w.gold.GetText()), u"5,000");
    // The equipment tab: the upper armour group, its row tried on and bought.
    hand_->Click(test_hand::TabOf(w.tabs, kTabEquip));
    EXPECT_EQ(w.Model().Tab(), kTabEquip);
    EXPECT_TRUE(w.allBuy.IsVisible());
    ASSERT_EQ(w.list.GetCount(), 2);
    EXPECT_EQ(std::u16string(w.list.GetItemText(1)), u"Item5621");
    // A right click on the row shows the item's information at the pointer.
    const platform::Point click = test_hand::ListRow(w.list, 1).Point();
    hand_->RightClick(test_hand::ListRow(w.list, 1));
    ASSERT_TRUE(IsItemInfoOpen());
    EXPECT_EQ(CItemInfo::Instance().GetAbsRect().top, click.y) << "the information opens at the pointer";
    CloseItemInfo();
    hand_->Click(test_hand::ListRow(w.list, 1));
    EXPECT_EQ(w.Model().Set()[5].itemId, 5621);
    EXPECT_EQ(w.placeIcons[5].serial, 0);
    EXPECT_EQ(std::u16string(w.price.GetText()), u"800");
    EXPECT_TRUE(w.apply.IsEnabled());
    hand_->Click(test_hand::ControlById(w, kFreeShopApply));
    const std::vector<uint8_t>* buy = connection_.AwaitAnswer(1573);
    ASSERT_NE(buy, nullptr);
    // ids [5621], counts [1].
    ASSERT_EQ(buy->size(), 2u + 1 + 4 + 1 + 2);
    EXPECT_EQ((*buy)[2], 1);
    EXPECT_EQ(Be32(*buy, 3), 5621u);
    EXPECT_EQ((*buy)[7], 1);
    EXPECT_EQ((*buy)[8] << 8 | (*buy)[9], 1);
    ASSERT_TRUE(PollUntil([this] { return connection_.Peer().Stylist().Purchases().size() == 1; }));
    EXPECT_EQ(connection_.Peer().Stylist().Purchases()[0].itemIds, std::vector<uint32_t>{5621});
    // Too dear: the log says so and nothing goes out.
    hand_->Click(test_hand::TabOf(w.tabs, kTabFurniture));
    hand_->Click(test_hand::ListRow(w.list, 1));
    hand_->Click(test_hand::ControlById(w, kFreeShopUp));
    hand_->Click(test_hand::ControlById(w, kFreeShopUp));
    EXPECT_EQ(std::u16string(w.countEdit.GetText()), u"3");
    EXPECT_EQ(std::u16string(w.price.GetText()), u"6,000");
    EXPECT_EQ(w.price.textColour, 0xFFFF0033u);
    hand_->Click(test_hand::ControlById(w, kFreeShopApply));
    ASSERT_FALSE(GetChatLogLines().empty());
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"You do not have enough gold.");
    // Opening again only activates; closing tells the realm with an empty purchase.
    OpenFreeShopWindow();
    EXPECT_EQ(w.Model().Tab(), kTabFurniture);
    CloseFreeShopWindow();
    const std::vector<uint8_t>* closed = connection_.AwaitAnswer(1573);
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->size(), 2u + 1 + 1);
    ASSERT_TRUE(PollUntil([this] { return connection_.Peer().Stylist().Closes() == 1; }));
    EXPECT_EQ(connection_.Peer().Stylist().Purchases().size(), 1u);
}

TEST_F(FreeShopRoadTest, APartnerIsSoldOnlyOnceItsFigureIsShown) {
    const std::string partners = tools::PartnerSampleInfoRows();  // partner 1 wears picture 30002
    ASSERT_TRUE(CPartnerTables::Instance().LoadPartnerTable(partners.data(), partners.size()));
    const std::string none = "40001,,,,,03_12_00\r\n";
    ASSERT_TRUE(CPictContainer::Instance().Load(none.data(), none.size(), 65001, 0));
    ASSERT_NO_FATAL_FAILURE(EnterAndOpenShop());
    CFreeShopWindow& w = CFreeShopWindow::Instance();
    hand_->Click(test_hand::TabOf(w.tabs, kTabPartner));
    ASSERT_EQ(w.list.GetCount(), 2);
    hand_->Click(test_hand::ListRow(w.list, 1));
    EXPECT_EQ(std::u16string(w.price.GetText()), u"3");
    EXPECT_FALSE(w.apply.IsEnabled()) << "no picture for the partner: nothing to show, nothing to sell";

    // With its picture the partner stands on the preview and can be bought,
    // also after the "-" row blanked the preview.
    const std::string pictures = "30002,,,,,03_12_00\r\n";
    ASSERT_TRUE(CPictContainer::Instance().Load(pictures.data(), pictures.size(), 65001, 0));
    hand_->Click(test_hand::ListRow(w.list, 0));
    // Row 0 shows no figure and no shadow; the figure stays in its slot, so
    // the slot's stage still stands in the preview.
    const auto* blank = dynamic_cast<const CClientBaseChara*>(CCharaMngForCli::Get()->FindWindowChara(kFreeShopPreviewSlot));
    ASSERT_NE(blank, nullptr) << "the slot keeps its figure";
    EXPECT_NE(blank->GetModel()->flags & dxModel::kHidden, 0u) << "row 0 shows no figure";
    EXPECT_EQ(blank->GetPreviewShadow(), 0) << "row 0 casts no shadow";
    hand_->Click(test_hand::ListRow(w.list, 1));
    EXPECT_TRUE(w.apply.IsEnabled());
    const auto* figure = dynamic_cast<const CClientBaseChara*>(CCharaMngForCli::Get()->FindWindowChara(kFreeShopPreviewSlot));
    ASSERT_NE(figure, nullptr) << "the partner is shown again";
    EXPECT_EQ(figure->GetModel()->flags & dxModel::kHidden, 0u) << "the partner is shown again";
    EXPECT_EQ(figure->GetPreviewShadow(), 1) << "with its shadow";
    EXPECT_EQ(figure->GetCurrentEquipment()[0], 30002u) << "its picture";
    // Back on the equipment tab the own figure is shown again too.
    hand_->Click(test_hand::TabOf(w.tabs, kTabEquip));
    EXPECT_NE(CCharaMngForCli::Get()->FindWindowChara(kFreeShopPreviewSlot), nullptr);
}

// A joint symbol tried on greys the rows its job may not wear; taking it
// off at its place icon colours them again, the selection kept.
TEST_F(FreeShopRoadTest, TakingTheJointSymbolOffRecoloursTheRows) {
    constexpr int kColJointJobNo = 22;
    std::vector<game_test::ItemRow> goods = {{5621, "ARMOR_UPPER", {}}, {5628, "JOINT_SYMBOL", {{kColJointJobNo, "41"}}}};
    game_test::LoadItems(goods);
    const std::string catalogue = "5621,1,800\r\n5628,1,100\r\n";
    ASSERT_TRUE(CItemChoiceContainer::Instance().Load(catalogue.data(), catalogue.size()));
    ASSERT_NO_FATAL_FAILURE(EnterAndOpenShop());
    CFreeShopWindow& w = CFreeShopWindow::Instance();
    hand_->Click(test_hand::TabOf(w.tabs, kTabEquip));
    constexpr int32_t kSymbolGroup = 23;
    ASSERT_EQ(GroupKind(kSymbolGroup, false), 81);
    hand_->Click(w.group);
    hand_->Click(test_hand::PopupMenuRow(kSymbolGroup));
    ASSERT_EQ(w.list.GetCount(), 2);
    hand_->Click(test_hand::ListRow(w.list, 1));
    ASSERT_EQ(w.Model().Set()[4].itemId, 5628) << "the symbol is tried at place 10";
    hand_->Click(w.group);
    hand_->Click(test_hand::PopupMenuRow(0));
    ASSERT_EQ(std::u16string(w.list.GetItemText(1)), u"Item5621");
    EXPECT_EQ(w.list.GetItemColour(1), kGrey) << "the symbol's job may not wear the armour";
    hand_->Click(test_hand::ListRow(w.list, 1));
    EXPECT_EQ(w.list.GetItemColour(1), kGrey);

    hand_->DoubleClick(w.placeIcons[4]);
    EXPECT_NE(w.Model().Set()[4].itemId, 5628) << "the symbol came off";
    EXPECT_EQ(w.list.GetItemColour(1), kWhite) << "without the symbol the armour may be worn";
    EXPECT_EQ(w.list.GetCurSel(), 1);
}

// The wheel over the preview zooms it while a list row the player chose
// holds the focus; the wheel over the list scrolls the list instead.
TEST_F(FreeShopRoadTest, TheWheelOverThePreviewZoomsWhateverHoldsTheFocus) {
    ASSERT_NO_FATAL_FAILURE(EnterAndOpenShop());
    CFreeShopWindow& w = CFreeShopWindow::Instance();
    hand_->Click(test_hand::TabOf(w.tabs, kTabEquip));
    hand_->Click(test_hand::ListRow(w.list, 1));
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &w.list);
    const vanta::Rect box = w.PreviewBox();
    ASSERT_GT(box.right - box.left, 8);
    SetFrameDeltaTime(0.02f);
    const float before = w.Camera().GetZoom();
    hand_->Wheel(test_hand::At(w, platform::Rect{box.left, box.top, box.right, box.bottom}), 1);
    const float zoomed = w.Camera().GetZoom();
    EXPECT_GT(zoomed, before) << "a notch away from the player over the preview";
    hand_->Wheel(w.list, 1);
    EXPECT_FLOAT_EQ(w.Camera().GetZoom(), zoomed) << "the wheel over the list";
    hand_->Wheel(test_hand::At(w.GetAbsRect().left - 40, w.GetAbsRect().top + 10), 1);
    EXPECT_FLOAT_EQ(w.Camera().GetZoom(), zoomed) << "the wheel beside the window";
    SetFrameDeltaTime(0.0f);
}

}  // namespace
