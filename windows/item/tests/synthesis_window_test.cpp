// The synthesis and recipe windows: the count rules over shared materials,
// the recipe window's rates, and the road from the realm's cook (5045) to
// the rows, the chosen counts sent (5046, then 5049) and the bag the realm
// changes in answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "data/crafting_tables.h"
#include "tools/craft_samples.h"
#include "tools/sample_tables.h"
#include "chara/own_player_info.h"
#include "windows/item/recipe_list.h"
#include "windows/item/recipe_window.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/ui_command_list.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/item/synthesis_window.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

// A recipe of a skill (the sample's unless told) at level 1 from one apple: its results (the
// product first, then up to five others), each of weight 1.
std::string ExtraRecipeRow(int32_t id, const std::vector<int32_t>& results, int32_t skill = tools::kCraftSampleSkill) {
    std::vector<std::string> cols(42, "0");
    cols[0] = std::to_string(id);
    cols[1] = cols[3] = "1";
    cols[2] = "40";
    cols[4] = "30";
    cols[5] = std::to_string(skill);
    cols[6] = "1";
    cols[10] = "100";
    cols[11] = "1";
    const size_t at[6] = {18, 21, 24, 27, 30, 33};
    for (size_t k = 0; k < results.size() && k < 6; ++k) {
        cols[at[k]] = std::to_string(results[k]);
        cols[at[k] + 2] = "1";
    }
    std::string row;
    for (size_t i = 0; i < cols.size(); ++i) row += (i ? "," : "") + cols[i];
    return row + "\r\n";
}

TEST(RecipeWindowModelTest, RatesOfTheOtherResultsAndTheProduct) {
    struct Case {
        int16_t product;
        std::vector<int16_t> others;
        const char16_t* productText;
        const char16_t* firstOtherText;
    };
    for (const Case& c : {Case{3, {1, 1}, u"60%", u"20%"}, Case{1, {1, 1}, u"33.3...%", u"33.3...%"},
                          Case{7, {1}, u"87.5%", u"12.5%"}}) {
        RecipeRow row;
        row.productItemId[0] = 1;
        row.productValueB[0] = c.product;
        for (size_t i = 0; i < c.others.size(); ++i) {
            row.extraItemId[i] = static_cast<int32_t>(10 + i);
            row.extraValueB[i] = c.others[i];
        }
        float product = 0;
        const std::vector<RecipeOtherResult> others = RecipeOtherResults(row, &product);
        ASSERT_EQ(others.size(), c.others.size());
        EXPECT_EQ(RecipeRateText(product), c.productText) << c.product;
        EXPECT_EQ(RecipeRateText(others[0].share), c.firstOtherText) << c.product;
        EXPECT_EQ(others[0].firstGroup, 0) << "the second group's results";
    }
}

TEST(RecipeKnownSetTest, BitsInsideTheSetOnly) {
    RecipeKnownSet set;
    set.SetKnown(1, true);
    EXPECT_FALSE(set.IsKnown(1)) << "an empty set grows only by a full list";
    const uint64_t words[] = {0x1, 0x8000000000000000ull};
    set.Replace(words, 2);
    EXPECT_TRUE(set.IsKnown(1));
    EXPECT_TRUE(set.IsKnown(128));
    EXPECT_FALSE(set.IsKnown(0));
    EXPECT_FALSE(set.IsKnown(129));
    set.SetKnown(128, false);
    EXPECT_FALSE(set.IsKnown(128));
}

class SynthesisTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        // The fixture's items again with the cook's products (column 15: a
        // learnable recipe, 17: stackable).
        game_test::LoadItems({{5001, "POTION", {{17, "1"}}}, {5002, "SHORT_SWORD", {}}, {5003, "HELM", {}},
                              {100, "FOOD", {{17, "1"}}}, {5005, "USE", {}}, {5303, "USE", {}}, {5301, "SWORD", {}},
                              {5302, "ARMOR_UPPER", {}}, {5103, "USE", {{17, "1"}}}, {5105, "USE", {{17, "1"}}},
                              {5107, "USE", {{17, "1"}}}, {5108, "USE", {}}, {5109, "USE", {}},
                              {5401, "FOOD", {{15, "1"}, {17, "1"}}}, {5402, "POTION", {{15, "1"}, {17, "1"}}},
                              {5403, "FOOD", {{17, "1"}}}});
        const std::string recipes = tools::CraftSampleRecipeRows();
        ASSERT_TRUE(CItemRecipeContainer::Instance().Load(recipes.data(), recipes.size()));
        const std::string groups = tools::CraftSampleRecipeGroupRows();
        ASSERT_TRUE(CRecipeGroupContainer::Instance().Load(groups.data(), groups.size()));
        ASSERT_TRUE(CCharaMngForCli::Create());
        ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
        GetOwnPlayerInfo().holdings.gold = 100;
        GetRecipeKnownSet().Clear();
    }
    void TearDown() override {
        CloseRecipeListWindows();
        CloseRecipeWnd();
        CloseSyntheDlg();
        CCharaMngForCli::Destroy();
        GetOwnPlayerInfo().holdings.gold = 0;
        ItemWindowFixture::TearDown();
    }
    void CookOpens() {
        ReceiveBag();
        ASSERT_TRUE(connection_.Peer().Send(realm::SynthesisOpenRecord()));
        ASSERT_TRUE(PollUntil([] { return IsSyntheDlgOpen(); }));
    }
};

TEST_F(SynthesisTest, CookOpensTheRecipesTheBagAllowsHighestFirst) {
    CookOpens();
    const SyntheState& st = GetSyntheState();
    ASSERT_EQ(st.entries.size(), 4u);
    EXPECT_EQ(st.entries[0].recipeId, 14) << "a pie is lacking: offered, none to make";
    EXPECT_EQ(st.entries[0].maximum, 0);
    EXPECT_EQ(st.entries[1].recipeId, 13);
    EXPECT_EQ(st.entries[1].maximum, 5) << "25 apples, five each";
    EXPECT_EQ(st.entries[3].recipeId, 11);
    EXPECT_EQ(st.entries[3].fee, 30) << "the cook's synthesis is paid";
    CSyntheDlg& w = CSyntheDlg::Instance();
    EXPECT_TRUE(w.SlotAt(3).inUse);
    EXPECT_FALSE(w.SlotAt(4).inUse);
    EXPECT_EQ(w.Material(3, 0).master->id, 100);
    EXPECT_EQ(w.Material(3, 1).master->id, 5001);
    EXPECT_EQ(w.Tool(1).master->id, 5303);
    EXPECT_FALSE(w.More(0).IsEnabled()) << "nothing of recipe 14 can be made";
    EXPECT_TRUE(w.More(1).IsEnabled());
    EXPECT_FALSE(w.OkButton().IsEnabled()) << "no count chosen yet";
}

TEST_F(SynthesisTest, SharedMaterialsLowerTheOtherLimitsAndCountsWrap) {
    CookOpens();
    SyntheState& st = GetSyntheState();
    CSyntheDlg& w = CSyntheDlg::Instance();
    // Less on 0 wraps to the maximum: five candle-lit pies take all 25 apples.
    ClickButton(w, kSyntheLessFirst + 1);
    EXPECT_EQ(st.entries[1].chosen, 5);
    EXPECT_EQ(st.entries[3].maximum, 0) << "no apples left for the plain pie";
    EXPECT_EQ(st.entries[2].maximum, 0);
    ClickButton(w, kSyntheMoreFirst + 1);
    EXPECT_EQ(st.entries[1].chosen, 0) << "more on the maximum wraps to 0";
    ClickButton(w, kSyntheMoreFirst + 1);
    ClickButton(w, kSyntheMoreFirst + 1);
    EXPECT_EQ(st.entries[3].maximum, 5) << "15 apples left, three each; potions allow 12";
    EXPECT_EQ(st.entries[2].maximum, 6) << "12 potions, two each";
    EXPECT_EQ(w.SlotAt(1).totals[0], 10);
    EXPECT_TRUE(w.OkButton().IsEnabled());
}

TEST_F(SynthesisTest, FeesLimitWhatGoldAllows) {
    GetOwnPlayerInfo().holdings.gold = 60;
    CookOpens();
    SyntheState& st = GetSyntheState();
    CSyntheDlg& w = CSyntheDlg::Instance();
    ClickButton(w, kSyntheMoreFirst + 2);  // the strong potion, 50 G
    EXPECT_EQ(st.TotalFee(), 50);
    EXPECT_EQ(st.entries[3].maximum, 0) << "10 G left, the pie costs 30";
    EXPECT_EQ(st.entries[2].maximum, 6) << "a recipe in use keeps its limit";
}

TEST_F(SynthesisTest, OkSendsTheChosenCountsThenTheEndAndTheRealmChangesTheBag) {
    CookOpens();
    CSyntheDlg& w = CSyntheDlg::Instance();
    ClickButton(w, kSyntheMoreFirst + 3);
    ClickButton(w, kSyntheMoreFirst + 3);  // two apple pies
    ClickButton(w, kSyntheMoreFirst + 2);  // one strong potion
    ClickButton(w, kIdOk);
    EXPECT_FALSE(IsSyntheDlgOpen());
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(5046);
    ASSERT_NE(sent, nullptr);
    const std::vector<uint8_t>& r = *sent;
    ASSERT_EQ(r[2], 2u);
    EXPECT_EQ(Be32(r, 3), 12u) << "entry order: highest recipe first";
    EXPECT_EQ(Be32(r, 7), 11u);
    ASSERT_EQ(r[11], 2u);
    EXPECT_EQ(Be32(r, 12), 0u);
    ASSERT_EQ(r[20], 2u);
    EXPECT_EQ(Be16(r, 21), 1u);
    EXPECT_EQ(Be16(r, 23), 2u);
    EXPECT_NE(connection_.AwaitAnswer(5049), nullptr) << "the end follows the request";
    PeerAnswers(r);
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().CountItem(5401, 0, 0) == 2; }));
    EXPECT_EQ(CItemManager::Instance().CountItem(5402, 0, 0), 1);
    EXPECT_EQ(CItemManager::Instance().CountItem(100, 0, 0), 25 - 6 - 1);
    EXPECT_EQ(CItemManager::Instance().CountItem(5001, 0, 0), 12 - 2 - 2);
}

// The colours of the texts the window draws inside a box of its own (every
// tinted quad there: the rows' frames and pictures are drawn untinted).
std::vector<uint32_t> TextColoursIn(CSyntheDlg& w, const vanta::Rect& box) {
    vanta::GetUiCommandList().Begin();
    w.DrawAlt();
    vanta::GetUiCommandList().End();
    const vanta::Rect abs = w.GetAbsRect();
    std::vector<uint32_t> colours;
    for (const vanta::DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
        for (const vanta::DrawQuad2D& q : c.quads) {
            if (q.colour == 0xFFFFFFFFu) continue;  // frames and pictures, untinted
            const float midX = q.x + q.width / 2 - static_cast<float>(abs.left);
            const float midY = q.y + q.height / 2 - static_cast<float>(abs.top);
            if (midX >= box.left && midX < box.right && midY >= box.top && midY < box.bottom) colours.push_back(q.colour);
        }
    }
    return colours;
}

// Beside a material stands what the chosen count takes of it, only once a
// count is chosen and in the rows' brown; the chosen count stands in the
// count area left of its more and less buttons.
TEST_F(SynthesisTest, ARowShowsWhatItsCountTakesBesideEachMaterial) {
    vanta_test::ScopedHeadlessFontSlots slots;
    CookOpens();
    CSyntheDlg& w = CSyntheDlg::Instance();
    const int32_t b = 75 + 49 * 3;  // the apple pie's row
    const vanta::Rect besideApples{46, b - 37, 90, b}, besidePotions{126, b - 37, 170, b}, count{415, b - 37, 441, b};
    EXPECT_TRUE(TextColoursIn(w, besideApples).empty()) << "nothing chosen, nothing taken";
    EXPECT_FALSE(TextColoursIn(w, count).empty()) << "the count, 0";
    ClickButton(w, kSyntheMoreFirst + 3);
    ClickButton(w, kSyntheMoreFirst + 3);
    for (const vanta::Rect& box : {besideApples, besidePotions, count}) {
        const std::vector<uint32_t> colours = TextColoursIn(w, box);
        ASSERT_FALSE(colours.empty()) << box.left;
        for (uint32_t c : colours) EXPECT_EQ(c, 0xFF86411Fu) << box.left;
    }
    CloseSyntheDlg();  // before the font slots go
}

TEST_F(SynthesisTest, CancelEndsTheSynthesisOnce) {
    CookOpens();
    ClickButton(CSyntheDlg::Instance(), kIdCancel);
    EXPECT_FALSE(IsSyntheDlgOpen());
    EXPECT_TRUE(GetSyntheState().entries.empty());
    EXPECT_NE(connection_.AwaitAnswer(5049), nullptr);
    EXPECT_EQ(connection_.AwaitAnswer(5046), nullptr) << "nothing chosen, nothing sent";
    EXPECT_EQ(connection_.AwaitAnswer(5049), nullptr) << "one end only";
}

// A row's material is shown, never dragged away, also in a second synthesis
// (a closed icon forgets what its window told it).
TEST_F(SynthesisTest, AMaterialIsNeverDraggedAlsoInASecondSynthesis) {
    GiveIconsPictures();  // a press on an icon with a picture starts a drag where dragging is allowed
    for (int32_t opening = 0; opening < 2; ++opening) {
        CookOpens();
        const CSyntheIcon& apples = CSyntheDlg::Instance().Material(3, 0);
        ASSERT_NE(apples.master, nullptr) << opening;
        hand_->Press(apples);
        EXPECT_NE(vanta::GetCaptureCtrl(), &apples) << "no drag in synthesis " << opening;
        hand_->Release();
        ClickButton(CSyntheDlg::Instance(), kIdCancel);
        ASSERT_FALSE(IsSyntheDlgOpen());
    }
}

TEST_F(SynthesisTest, RecipeButtonShowsTheRowsRecipeWithItsRates) {
    CookOpens();
    const uint64_t learned[] = {uint64_t{1} << 10};  // recipe 11
    GetRecipeKnownSet().Replace(learned, 1);
    ClickButton(CSyntheDlg::Instance(), kSyntheRecipeFirst + 3);
    ASSERT_TRUE(IsRecipeWndOpen());
    CRecipeWnd& w = CRecipeWnd::Instance();
    EXPECT_EQ(GetRecipeWndState().recipes, (std::vector<int32_t>{11, 13})) << "both recipes of the apple pie";
    EXPECT_EQ(w.CurrentIndex(), 0);
    EXPECT_EQ(w.Product().master->id, 5401);
    EXPECT_EQ(w.MainRate(), u"80%");
    EXPECT_EQ(w.OtherIcon(0).master->id, 5403);
    EXPECT_EQ(w.OtherRate(0), u"20%");
    EXPECT_TRUE(w.OtherIcon(0).secondGroup);
    EXPECT_TRUE(w.LearnShown());
    EXPECT_FALSE(w.EventShown());
    EXPECT_EQ(w.MaterialIcon(0).master->id, 100);
    EXPECT_TRUE(w.Collapsed()) << "cooking takes every level: no skill section";
    EXPECT_EQ(w.ToolIcon().master, nullptr);
    EXPECT_EQ(w.ToolIcon().GetColor(), 0x80808080u) << "no tool: the empty icon is tinted grey";
    hand_->Click(w.Pages().nextButton);  // in the collapsed window, too
    EXPECT_EQ(w.CurrentIndex(), 1);
    EXPECT_EQ(w.ToolIcon().master->id, 5303);
    EXPECT_EQ(w.ToolIcon().GetColor(), 0xFFFFFFFFu);
    EXPECT_FALSE(w.LearnShown());
}

}  // namespace

namespace {

TEST_F(SynthesisTest, TheEndBringsTheRecipeBookWithStarsAndSearches) {
    CookOpens();
    ASSERT_TRUE(connection_.Peer().Send(realm::KnownRecipesRecord()));
    ASSERT_TRUE(PollUntil([] { return GetRecipeKnownSet().IsKnown(12); }));
    ClickButton(CSyntheDlg::Instance(), kIdCancel);
    const std::vector<uint8_t>* end = connection_.AwaitAnswer(5049);
    ASSERT_NE(end, nullptr);
    PeerAnswers(*end);
    ASSERT_TRUE(PollUntil([] { return IsRecipeListDlgOpen(); }));
    CRecipeListDlg& w = CRecipeListDlg::Instance();
    EXPECT_EQ(w.GroupName(), u"Cooking") << "group 0 shows first";
    w.SelectGroup(5);
    EXPECT_EQ(w.List().rows.size(), 2u) << "no such group: nothing changes";
    w.SelectGroup(0);
    ASSERT_EQ(w.List().rows.size(), 2u);
    EXPECT_EQ(w.List().rows[0].productItemId, 5402) << "first met walking down from recipe 14";
    EXPECT_EQ(w.List().rows[0].recipeId, 12) << "the smallest recipe id of the product";
    EXPECT_EQ(w.List().rows[0].learnedState, 2) << "one of two learned: a grey star";
    EXPECT_EQ(w.LearnedSum(), 2);
    EXPECT_EQ(w.RecipeSum(), 4);
    EXPECT_FALSE(w.LevelShown()) << "cooking takes every level";
    w.ChooseRow(1);
    ASSERT_TRUE(IsRecipeWndOpen());
    EXPECT_EQ(GetRecipeWndState().recipes, (std::vector<int32_t>{11, 13}));
    w.SetMode(1);
    w.SetSearchType(1);
    ASSERT_TRUE(w.SearchMaterial(100, 0));
    ASSERT_EQ(w.List().rows.size(), 2u) << "each product once";
    EXPECT_EQ(w.List().rows[0].productItemId, 5401);
    EXPECT_EQ(w.List().rows[0].recipeCount, 2) << "the star counts every recipe of the product";
    EXPECT_FALSE(w.SearchMaterial(5303, 0)) << "a tool is no material";
}

TEST_F(SynthesisTest, ThePlayerFindsARecipeOfTheSampleItemsByPartOfItsName) {
    // The sample item tables as the client reads them.
    std::string items;
    for (const auto& [name, text] : tools::SampleGameTables()) {
        if (name == "item.csv" || name == "item2.csv") items += text + "\r\n";
    }
    ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
    OpenRecipeListDlg();
    ASSERT_TRUE(IsRecipeListDlgOpen());
    CRecipeListDlg& w = CRecipeListDlg::Instance();
    hand_->Click(test_hand::ControlById(w, 1914));  // the search mode
    ASSERT_EQ(w.Mode(), 1);
    hand_->Click(w.SearchEdit());
    hand_->Type(u"p");
    hand_->Key(platform::VK_RETURN);
    CRecipeSearchListWnd& found = CRecipeSearchListWnd::Instance();
    ASSERT_TRUE(found.IsOpen()) << "the search found nothing";
    EXPECT_EQ(found.Found(), (std::vector<int32_t>{5401, 5402})) << "the cooking products whose names hold a p";

    // A double click on the strong potion's row: the book lists its recipes.
    hand_->DoubleClick(test_hand::ListRow(found.Rows(), 1));
    EXPECT_FALSE(found.IsOpen());
    ASSERT_FALSE(w.List().rows.empty());
    EXPECT_EQ(w.List().rows[0].productItemId, 5402);
}

// The group button's menu offers every catalogue group in ascending id, in
// the menu colour; a chosen group whose name is too long for its box shows
// the name cut with the leader and lists its products.
TEST_F(SynthesisTest, TheGroupMenuOffersEveryGroupAndALongNameEndsInTheLeader) {
    vanta_test::ScopedHeadlessFontSlots slots;
    const std::string texts = tools::ItemSampleTexts() + "FONT_3POINT_LEADER,\"...\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    const std::u16string longName = u"Cooking of the far northern mountain villages";
    const std::string groups = tools::CraftSampleRecipeGroupRows() + "1200,Cooking of the far northern mountain villages," +
                               std::to_string(tools::kCraftSampleSkill) + ",1\r\n";
    ASSERT_TRUE(CRecipeGroupContainer::Instance().Load(groups.data(), groups.size()));
    OpenRecipeListDlg();
    ASSERT_TRUE(IsRecipeListDlgOpen());
    CRecipeListDlg& w = CRecipeListDlg::Instance();
    EXPECT_EQ(w.GroupNameShown(), u"Cooking") << "a name that fits shows whole";
    hand_->Click(test_hand::ControlById(w, 1906));  // the group button
    const CPopupMenu* menu = GetCurrentPopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->itemCount, 2);
    EXPECT_EQ(menu->items[0].command, 1) << "group 0";
    EXPECT_EQ(menu->items[1].command, 1201) << "group 1200";
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(menu->items[i].colourIndex, 82) << i;
    hand_->Click(test_hand::PopupMenuRow(1));
    EXPECT_EQ(w.GroupName(), longName);
    const std::u16string& shown = w.GroupNameShown();
    ASSERT_GT(shown.size(), 3u);
    EXPECT_LT(shown.size(), longName.size());
    EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
    EXPECT_EQ(longName.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0) << "the name's start stays";
    EXPECT_EQ(w.List().rows.size(), 2u) << "the group's products";
    CloseRecipeListWindows();  // before the font slots go
}

// The other results scroll with the wheel while the pointer is over the
// recipe window, whichever of its controls has the focus; beside the window
// the wheel leaves them where they are.
TEST_F(SynthesisTest, TheWheelScrollsTheOtherResultsOnlyWithThePointerOverTheWindow) {
    // Recipe 15 makes the strong potion with five other possible results.
    const std::string recipes = tools::CraftSampleRecipeRows() + ExtraRecipeRow(15, {5402, 5403, 5005, 5108, 5109, 5001});
    ASSERT_TRUE(CItemRecipeContainer::Instance().Load(recipes.data(), recipes.size()));
    ShowRecipeWndForItem(5402, 15, 1, -1, -1);
    ASSERT_TRUE(IsRecipeWndOpen());
    CRecipeWnd& w = CRecipeWnd::Instance();
    ASSERT_EQ(w.Others().size(), 5u);
    ASSERT_EQ(w.OtherIcon(0).master->id, 5403);
    hand_->Click(w.Pages().prevButton);  // the page control takes the focus
    hand_->Click(w.Pages().nextButton);
    ASSERT_EQ(GetRecipeWndState().recipes.at(static_cast<size_t>(w.CurrentIndex())), 15);
    ASSERT_EQ(vanta::CCtrlBase::GetActiveWindow(), &w);
    const vanta::Rect r = w.GetAbsRect();
    hand_->Wheel(platform::Point{r.left > 60 ? r.left - 30 : r.right + 30, r.top + 40}, -1);
    EXPECT_EQ(w.OtherIcon(0).master->id, 5403) << "the pointer beside the window";
    hand_->Wheel(test_hand::At(w, platform::Point{40, 60}), -1);
    EXPECT_EQ(w.OtherIcon(0).master->id, 5005) << "one result further";
    hand_->Wheel(test_hand::At(w, platform::Point{40, 60}), 1);
    EXPECT_EQ(w.OtherIcon(0).master->id, 5403);
}

// The rows scroll with the wheel while the pointer is over the synthesis
// window, whichever of its controls has the focus; beside the window the
// wheel leaves them where they are.
TEST_F(SynthesisTest, TheWheelScrollsTheRowsOnlyWithThePointerOverTheWindow) {
    // Four more apple recipes of the cook's skill: more entries than rows.
    std::string recipes = tools::CraftSampleRecipeRows();
    for (int32_t id = 21; id <= 24; ++id) recipes += ExtraRecipeRow(id, {5403});
    ASSERT_TRUE(CItemRecipeContainer::Instance().Load(recipes.data(), recipes.size()));
    CookOpens();
    const SyntheState& st = GetSyntheState();
    ASSERT_GT(st.entries.size(), static_cast<size_t>(kSyntheRows)) << "a list that can scroll";
    CSyntheDlg& w = CSyntheDlg::Instance();
    hand_->Click(w.More(1));  // the button takes the focus
    ASSERT_EQ(vanta::CCtrlBase::GetActiveWindow(), &w);
    const vanta::Rect r = w.GetAbsRect();
    hand_->Wheel(platform::Point{r.left > 60 ? r.left - 30 : r.right + 30, r.top + 40}, -1);
    EXPECT_EQ(w.ScrollPosition(), 0) << "the pointer beside the window";
    EXPECT_EQ(w.SlotAt(0).recipeId, st.entries[0].recipeId);
    hand_->Wheel(test_hand::At(w, platform::Point{40, 60}), -1);
    EXPECT_EQ(w.ScrollPosition(), 1);
    EXPECT_EQ(w.SlotAt(0).recipeId, st.entries[1].recipeId) << "the rows follow";
    hand_->Wheel(test_hand::At(w, platform::Point{40, 60}), 1);
    EXPECT_EQ(w.ScrollPosition(), 0);
    EXPECT_EQ(w.SlotAt(0).recipeId, st.entries[0].recipeId);
}

// The search list's scroll bar moves its rows; a chosen row fills the book;
// a later search that finds nothing at all empties the book with its notice.
TEST_F(SynthesisTest, TheSearchListScrollsWithItsBarAndAMissEmptiesTheBook) {
    // Eighty jams the book finds by name, each made from apples: more than
    // the list shows at once.
    std::vector<game_test::ItemRow> jams;
    std::string recipes = tools::CraftSampleRecipeRows();
    for (int32_t i = 0; i < 80; ++i) {
        const int32_t id = 9001 + i;
        jams.push_back({id, "FOOD", {{3, "Jam " + std::to_string(i)}, {178, "1"}}});
        recipes += ExtraRecipeRow(101 + i, {id});
    }
    game_test::LoadItems(jams);
    ASSERT_TRUE(CItemRecipeContainer::Instance().Load(recipes.data(), recipes.size()));
    OpenRecipeListDlg();
    ASSERT_TRUE(IsRecipeListDlgOpen());
    CRecipeListDlg& book = CRecipeListDlg::Instance();
    hand_->Click(test_hand::ControlById(book, 1914));  // the search mode
    hand_->Click(book.SearchEdit());
    hand_->Type(u"Jam");
    hand_->Key(platform::VK_RETURN);
    CRecipeSearchListWnd& found = CRecipeSearchListWnd::Instance();
    ASSERT_TRUE(found.IsOpen());
    ASSERT_EQ(found.Found().size(), 80u);
    ASSERT_LT(found.Rows().visibleRows, 80) << "more jams than rows";

    const vanta::CScrollBar& bar = found.ScrollBar();
    hand_->Click(test_hand::At(bar, platform::Point{bar.Width() / 2, bar.Height() - 4}));  // its down arrow
    EXPECT_EQ(bar.position, 1);
    EXPECT_EQ(found.Rows().top, 1) << "the rows follow the bar";
    hand_->DoubleClick(test_hand::ListRow(found.Rows(), 1));
    EXPECT_FALSE(found.IsOpen());
    ASSERT_EQ(book.List().rows.size(), 1u);
    EXPECT_EQ(book.List().rows[0].productItemId, 9002);

    hand_->Click(book.SearchEdit());
    hand_->Key(platform::VK_END);
    hand_->Type(u"zzz");
    hand_->Key(platform::VK_RETURN);
    EXPECT_FALSE(found.IsOpen()) << "nothing to list";
    EXPECT_TRUE(book.List().rows.empty()) << "the book is emptied with the notice";
    EXPECT_EQ(book.LearnedSum() + book.RecipeSum(), 0);
    hand_->Click(test_hand::NewestMsgBoxButton());
}

// A recipe whose skill has its levels in the book shows the skill, dimmed
// while the player lacks it.
TEST_F(SynthesisTest, TheRecipesSkillIsDimmedWhileThePlayerLacksIt) {
    constexpr int32_t kSmithing = 2020;
    const std::string groups = tools::CraftSampleRecipeGroupRows() + "1,Smithing," + std::to_string(kSmithing) + ",0\r\n";
    ASSERT_TRUE(CRecipeGroupContainer::Instance().Load(groups.data(), groups.size()));
    const std::string recipes = tools::CraftSampleRecipeRows() + ExtraRecipeRow(16, {5402}, kSmithing);
    ASSERT_TRUE(CItemRecipeContainer::Instance().Load(recipes.data(), recipes.size()));
    ShowRecipeWndForItem(5402, 16, 1, -1, -1);
    ASSERT_TRUE(IsRecipeWndOpen());
    CRecipeWnd& w = CRecipeWnd::Instance();
    ASSERT_FALSE(w.Collapsed());
    ASSERT_TRUE(w.SkillIcon().IsVisible());
    EXPECT_EQ(w.SkillIcon().dimmed, 1) << "not learned";
    CMyPlayerChara& me = *CCharaMngForCli::Get()->GetMyPlayerChara();
    me.GetSkillList().partnerSkills.push_back({kSmithing, 2, 0});
    ShowRecipeWndForItem(5402, 16, 1, -1, -1);
    EXPECT_EQ(w.SkillIcon().dimmed, 1) << "a partner's smithing counts at its own level only";
    me.GetSkillList().partnerSkills.push_back({kSmithing, 1, 1});
    ShowRecipeWndForItem(5402, 16, 1, -1, -1);
    EXPECT_EQ(w.SkillIcon().dimmed, 0) << "a partner grants it at the recipe's level";
    me.GetSkillList().partnerSkills.clear();
    const uint16_t ids[1] = {static_cast<uint16_t>(kSmithing)};
    const uint8_t levels[1] = {3}, none[1] = {0};
    me.SetSkillList(ids, levels, none, none, 1, 0, 0);
    ShowRecipeWndForItem(5402, 16, 1, -1, -1);
    EXPECT_EQ(w.SkillIcon().dimmed, 0) << "learned above the recipe's level";
}

}  // namespace
