// Synthesis, recipe and bonus state records through the game receive table,
// with the player's shop state and the character manager's flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "data/crafting_tables.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "protocol/bonus_state.h"
#include "protocol/item_services.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/layout_records.h"
#include "ui/framework/request_boxes.h"
#include "windows/card/material_window.h"
#include "windows/item/recipe_window.h"
#include "windows/status/bonus_state_wnd.h"

namespace {

using message_test::Texts;
using realm::LayoutRecord;
using realm::TextBytes;
using realm::U32List;
using realm::U64List;

constexpr char kSynthesisBonusTexts[] =
    "GAME_SYNTHE_FULL_ITEM,\"bags full\"\n"
    "GAME_SYNTHE_HAVENT_ITEM,\"nothing to make\"\n";

// Ids of the two items loaded in SetUp. The tests hold only ore, which makes herb the item the
// player lacks.
constexpr uint32_t kOre = 1002;
constexpr uint32_t kHerb = 1003;

// A recipe row: id, category (column 5), one material (columns 10 and 11).
std::string RecipeRow(int32_t id, int32_t category, uint32_t material, int32_t count) {
    // A row has 42 columns, and those not set below stay "0".
    std::vector<std::string> c(42, "0");
    c[0] = std::to_string(id);
    c[5] = std::to_string(category);
    c[10] = std::to_string(material);
    c[11] = std::to_string(count);
    std::string row;
    // The comma is left out only while row is empty. This works because the first cell is a
    // printed number and so never empty.
    for (const std::string& s : c) row += (row.empty() ? "" : ",") + s;
    return row + "\n";
}

// Loads two items and three recipes, then clears the bags, the known recipes and the bonus strip,
// all of which are shared by the whole process and would carry over from one test to the next.
class SynthesisBonusMessagesTest : public message_test::MessageTest {
protected:
    SynthesisBonusMessagesTest() : MessageTest(kSynthesisBonusTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        game_test::LoadItems({{kOre, "ORE", {}}, {kHerb, "HERB", {}}});
        const std::string rows = RecipeRow(500, 7, kOre, 3) + RecipeRow(501, 7, kHerb, 1) + RecipeRow(502, 8, kOre, 1);
        ASSERT_TRUE(CItemRecipeContainer::Instance().Load(rows.data(), rows.size()));
        CItemManager::Instance().ClearAll();
        GetRecipeKnownSet().Clear();
        CloseBonusStateWnd();
    }
    void TearDown() override {
        // Puts the default send functions back, so that a test which replaces them does not affect
        // later ones.
        GetItemServiceSends() = DefaultItemServiceSends();
        CItemManager::Instance().ClearAll();
        CloseBonusStateWnd();
        MessageTest::TearDown();
    }
    // Fills the bags through a real item list record, numbering the serials from 10 so that no two
    // items share one. The assertion inside needs a void function, and its failure leaves only
    // this helper, not the calling test.
    static void Hold(std::vector<std::pair<uint32_t, int16_t>> items) {
        std::vector<realm::RealmItem> list;
        uint32_t serial = 10;
        for (const auto& [id, count] : items) {
            realm::RealmItem item;
            item.serial = serial++;
            item.itemId = id;
            item.count = count;
            list.push_back(item);
        }
        ASSERT_EQ(Parse(realm::ItemListShortRecord(list)), 0);
    }
};

TEST_F(SynthesisBonusMessagesTest, LearnedRecipesAreReplacedAndAdded) {
    // Word 0 bit 1 is recipe 2; word 1 bit 0 is recipe 65.
    EXPECT_EQ(Parse(LayoutRecord<RecipeListMsg>(U64List{2, 1})), 0);
    const RecipeKnownSet& known = GetRecipeKnownSet();
    EXPECT_EQ(known.SizeInBits(), 128);
    EXPECT_TRUE(known.IsKnown(2));
    EXPECT_TRUE(known.IsKnown(65));
    EXPECT_FALSE(known.IsKnown(1));
    // 100 is word 1 bit 35 and 128 is word 1 bit 63, the last one held. 129 would need a third
    // word, and 0 lies below the first recipe.
    EXPECT_EQ(Parse(LayoutRecord<RecipeAddMsg>(U32List{100, 128, 129, 0})), 0);
    EXPECT_TRUE(known.IsKnown(100));
    EXPECT_TRUE(known.IsKnown(128));
    EXPECT_FALSE(known.IsKnown(129)) << "only the full list grows the set";
    // Had the list been taken, the set would now hold 51 * 64 = 3264 bits.
    EXPECT_EQ(Parse(LayoutRecord<RecipeListMsg>(U64List(51, 1))), 0);
    EXPECT_EQ(known.SizeInBits(), 128) << "51 words exceed the field";
}

TEST_F(SynthesisBonusMessagesTest, BonusStateAddsRemovesAndOffersTheItemAgain) {
    EXPECT_EQ(Parse(LayoutRecord<BonusStateMsg>(9u, kOre, 5u, 0u, TextBytes(""))), 0) << "no own player";
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    // A reference, so the checks below see each later record's effect without fetching the list
    // again.
    const auto& bonuses = me->GetBonusList();
    EXPECT_TRUE(bonuses.empty());
    EXPECT_EQ(Parse(LayoutRecord<BonusStateMsg>(1u, kOre, 5u, 0u, TextBytes("x"))), 0);
    // A first number of 0 does not end a bonus as long as the second is above 0. Only a record
    // with both at 0 removes it.
    EXPECT_EQ(Parse(LayoutRecord<BonusStateMsg>(2u, kHerb, 0u, 9u, TextBytes(""))), 0);
    // The update is found by key 1 and made in place, so the entry keeps its position in front of
    // key 2.
    EXPECT_EQ(Parse(LayoutRecord<BonusStateMsg>(1u, kOre, 6u, 1u, TextBytes(""))), 0);
    ASSERT_EQ(bonuses.size(), 2u);
    EXPECT_EQ(bonuses[0], (BonusEntry{1u, kOre, 6u, 1u})) << "a known bonus is updated";
    EXPECT_EQ(bonuses[1], (BonusEntry{2u, kHerb, 0u, 9u}));
    // Reads the icons afresh on each call. The checks search for single keys, so further icons in
    // the strip would not disturb them.
    const auto shownKeys = [] {
        std::vector<int32_t> keys;
        for (const auto& icon : CBonusStateWnd::Instance().Icons()) keys.push_back(icon->bonusKey);
        return keys;
    };
    ASSERT_TRUE(IsBonusStateWndOpen()) << "the bonus strip shows the bonuses";
    const std::vector<int32_t> shown = shownKeys();
    EXPECT_NE(std::find(shown.begin(), shown.end(), 1), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), 2), shown.end());

    // The item id in the ending record decides about the offer, not the one stored with the bonus:
    // key 2 was kept with herb, yet item 0 opens no box.
    EXPECT_EQ(Parse(LayoutRecord<BonusStateMsg>(2u, 0u, 0u, 0u, TextBytes(""))), 0);
    ASSERT_EQ(bonuses.size(), 1u);
    const std::vector<int32_t> left = shownKeys();
    EXPECT_EQ(std::find(left.begin(), left.end(), 2), left.end()) << "an ended bonus leaves the strip";
    EXPECT_TRUE(GetOpenMsgBoxes().empty()) << "item 0 offers nothing";
    // One ore in the bags is what suppresses the offer when bonus 1 ends next.
    Hold({{kOre, 1}});
    EXPECT_EQ(Parse(LayoutRecord<BonusStateMsg>(1u, kOre, 0u, 0u, TextBytes(""))), 0);
    EXPECT_TRUE(bonuses.empty());
    EXPECT_TRUE(GetOpenMsgBoxes().empty()) << "the player still owns the item";
    // Key 3 was never in the list, but its ending still opens a box, since the player holds no
    // herb.
    EXPECT_EQ(Parse(LayoutRecord<BonusStateMsg>(3u, kHerb, 0u, 0u, TextBytes(""))), 0);
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    // The cast gives null for any other kind of box, so the assertion below also checks the type.
    const auto* box = dynamic_cast<const CContinueMsgBox*>(GetOpenMsgBoxes()[0]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->itemId, kHerb);
    EXPECT_EQ(box->continueType, 0) << "an ended bonus asks to continue it (1547), it offers no purchase";
    EXPECT_EQ(box->autoCloseMs, kBonusContinueBoxMs);
}

TEST_F(SynthesisBonusMessagesTest, ShopStateNeedsTheOwnPlayer) {
    EXPECT_EQ(Parse(LayoutRecord<PlayerShopStateMsg>(1, 2, 3)), 0) << "no own player: nothing kept";
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    // Still 0 after entering, so the earlier record was discarded and not saved for the player to
    // come.
    EXPECT_EQ(me->GetShopStateA(), 0);
    EXPECT_EQ(Parse(LayoutRecord<PlayerShopStateMsg>(1, 2, 3)), 0);
    EXPECT_EQ(me->GetShopStateA(), 1);
    EXPECT_EQ(me->GetShopStateB(), 2);
    EXPECT_EQ(me->GetShopStateFlag(), 3);
    // This flag is kept by the character manager, not by the player.
    EXPECT_EQ(Parse(LayoutRecord<CharaManagerFlagMsg>(5)), 0);
    EXPECT_EQ(CCharaMngForCli::Get()->GetLockHintFlag(), 5);
}

}  // namespace
