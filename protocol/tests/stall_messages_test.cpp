// Stall records in, the players' stall boards, stall data and item state
// out, through the game receive table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/my_player_entry.h"
#include "chara/chara_manager.h"
#include "core/text/banned_word_list.h"
#include "core/task/task.h"
#include "field/ground_attribute.h"
#include "game/item_manager.h"
#include "game/member_lists.h"
#include "game/tests/game_fixture.h"
#include "protocol/stall.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"
#include "windows/shop/stall_item_store.h"
#include "windows/shop/stall_windows.h"
#include "protocol/tests/test_ids.h"

namespace {

using realm::RealmItem;

// Sends stall records through the game receive table and checks three places they end up: the
// board on each player, the shared StallItemStore behind the stall windows, and the sale memory
// kept for owned items. A comment record writes the player's board first, and a later browse
// record copies that comment into the store. Item records then fill the store under serials moved
// into a range of their own. SetUp enters the own player, which the board and ownership tests rely
// on.
constexpr char kStallTexts[] =
    "GAME_SMSG_STALL_ACS_ERR1,\"acs 1\"\n"
    "GAME_SMSG_STALL_ACS_ERR13,\"acs 13\"\n"
    "GAME_SMSG_STALL_VEN_OPEN_ERR2,\"open 2\"\n"
    "GAME_SMSG_STALL_VEN_ERR3,\"ven 3\"\n"
    "GAME_SMSG_STALL_VEN_CLOSE_ERR6,\"close 6\"\n"
    "GAME_SMSG_STALL_VEN_CLOSE_ERR8,\"close 8\"\n"
    "GAME_SMSG_STALL_VEN_DEAL_ERR10,\"deal 10\"\n";

using protocol_test::kOwnId;
using protocol_test::kOtherId;
using protocol_test::kPotion;

class StallMessagesTest : public game_test::LogFixture {
protected:
    // Items and texts are loaded before any record is parsed, and the tasks are set up before the
    // own character enters. The chat log is cleared last, so lines logged during entry do not
    // count in a test.
    void SetUp() override {
        game_test::LoadItems({{static_cast<int32_t>(kPotion), "POTION", {}}});
        game_test::LoadTexts(kStallTexts);
        InitGameTasks();
        realm::EnteringCharacter own;
        own.objectId = kOwnId;
        ASSERT_EQ(Parse(realm::GamePeer::MyCharacterInfoRecord(own)), 0);
        CItemManager::Instance().ClearAll();
        StallItemStore::Instance() = StallItemStore();
        ClearChatLogLines();
    }
    // The player is released before the root task is killed. The grid size is static, so it goes
    // back to 0 after the test that sets it to 64.
    void TearDown() override {
        ReleaseMyPlayer();
        KillRootTask();
        CItemManager::Instance().ClearAll();
        StallItemStore::Instance() = StallItemStore();
        BlockList::GetInstance().Clear();
        CGroundAttribute::SetGridSize(0, 0);
        GetTextTable().Clear();
    }
    static int32_t Parse(const std::vector<uint8_t>& record) {
        return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    }
    // Reads the log without emptying it, so a test that compares line by line has to clear the log
    // itself.
    static std::vector<std::u16string> ChatTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }
    static RealmItem Item(uint32_t serial, uint32_t itemId, int16_t count) {
        RealmItem i;
        i.serial = serial;
        i.itemId = itemId;
        i.count = count;
        return i;
    }
};

TEST_F(StallMessagesTest, ResultTextsByMessage) {
    struct Case {
        uint16_t id;
        int32_t result;
        std::vector<std::u16string> lines;
    };
    // Most messages refuse with negative codes, so 6401 with -13 picks ERR13, but the close answer
    // 6422 uses positive ones: 6 and 8 have texts and 7 is silent. Codes just past a text, such as
    // -14 or -11, log nothing.
    const Case cases[] = {
        {6401, -1, {u"acs 1"}},  {6401, -13, {u"acs 13"}}, {6401, -14, {}},       {6401, 1, {}},
        {6411, -2, {u"open 2"}}, {6414, -3, {u"ven 3"}},   {6414, -4, {}},        {6422, 6, {u"close 6"}},
        {6422, 7, {}},           {6422, 8, {u"close 8"}},  {6427, -10, {u"deal 10"}}, {6427, -11, {}},
    };
    for (const Case& c : cases) {
        ClearChatLogLines();
        // 6411 also carries the stall comment, so it needs its own builder instead of the plain
        // result record.
        const std::vector<uint8_t> record = c.id == 6411 ? realm::StallSetupOpenRecord(c.result, "x")
                                                         : realm::StallResultRecord(c.id, c.result);
        EXPECT_EQ(Parse(record), 0);
        EXPECT_EQ(ChatTexts(), c.lines) << c.id << " " << c.result;
    }
    EXPECT_FALSE(CStallWnd::Instance().IsOpen()) << "a refused set-up opens no window";
}

// The comment goes on the player's stall board, which the overhead display
// shows while the stall is open; the sign steps back until the close.
TEST_F(StallMessagesTest, CommentsOverTheOwnPlayerAndUnknownIds) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    CMyPlayerChara* own = manager->GetMyPlayerChara();
    ASSERT_NE(own, nullptr);
    // The sign needs a text and must be showing first, or neither its stepping back nor its return
    // could be seen.
    own->SetSignBoardText(u"Open daily");
    own->MarkSignShown(1);
    // The record's second value, 3, is kept as the open flag, and the board shows while the stall
    // is open.
    EXPECT_EQ(Parse(realm::StallCommentRecord(kOwnId, 3, "Cheap potions")), 0);
    EXPECT_EQ(own->GetStallText(), u"Cheap potions");
    EXPECT_EQ(own->GetStallOpenFlag(), 3);
    EXPECT_TRUE(manager->ShowsStallBoard(own));
    EXPECT_FALSE(own->IsSignShown());
    EXPECT_EQ(Parse(realm::StallCommentRecord(4242, 1, "ghost")), 0) << "an id nobody has changes nothing";
    // Closing empties the comment and sets the flag to 0, but the sign's own text survives, which
    // is why the sign can come back.
    EXPECT_EQ(Parse(realm::StallIdRecord(6403, kOwnId)), 0);
    EXPECT_TRUE(own->GetStallText().empty());
    EXPECT_EQ(own->GetStallOpenFlag(), 0);
    EXPECT_FALSE(manager->ShowsStallBoard(own));
    EXPECT_TRUE(own->IsSignShown()) << "the sign is shown again";
}

// Another player's comment is what the browse window shows; a blocked
// player's stall opens with an empty comment but keeps its kind.
TEST_F(StallMessagesTest, AnOtherPlayersCommentFillsTheBrowseWindow) {
    CGroundAttribute::SetGridSize(64, 64);
    ASSERT_EQ(Parse(realm::GameRecordWriter(4620).U32(kOtherId).U8(21).U8(20).U16(330).U8(2).U32(0xFFFFFFFF).U8(0)
                        .U32(90).U32(100).Record()),
              0);
    CPlayer* other = CCharaMngForCli::Get()->FindOtherPlayer(static_cast<int32_t>(kOtherId));
    ASSERT_NE(other, nullptr);
    // The block list holds names, so the player needs one before blocking can match him.
    other->SetName(u"Mallory");
    EXPECT_EQ(Parse(realm::StallCommentRecord(kOtherId, 1, "Rare gems")), 0);
    EXPECT_EQ(other->GetStallText(), u"Rare gems");
    // The browse record carries only an id; the comment in the store comes from that player's
    // board.
    EXPECT_EQ(Parse(realm::StallIdRecord(6420, kOtherId)), 0);
    EXPECT_EQ(StallItemStore::Instance().comment, u"Rare gems");

    BlockList::GetInstance().Add(u"Mallory");
    // The same comment now comes from a blocked name. It must replace the old text with an empty
    // one, while kind 2 is still stored.
    EXPECT_EQ(Parse(realm::StallCommentRecord(kOtherId, 2, "Rare gems")), 0);
    EXPECT_TRUE(other->GetStallText().empty());
    EXPECT_EQ(other->GetStallOpenFlag(), 2);
    EXPECT_EQ(Parse(realm::StallIdRecord(6403, kOtherId)), 0);
    EXPECT_EQ(other->GetStallOpenFlag(), 0);
    EXPECT_FALSE(other->IsSignShown()) << "no sign text, no sign";
}

TEST_F(StallMessagesTest, SetupOpenResetsTheStoreAndTakesTheComment) {
    // Leaves an owner and an entry from an earlier stall behind, so the reset has something to
    // remove.
    StallItemStore::Instance().owner = 77;
    StallItemStore::Instance().stallList.push_back(StallEntry{});
    EXPECT_EQ(Parse(realm::StallSetupOpenRecord(0, "Welcome")), 0);
    EXPECT_TRUE(StallItemStore::Instance().stallList.empty());
    EXPECT_EQ(StallItemStore::Instance().comment, u"Welcome");
}

// 6415 keeps the count and price on the owned record for the next set-up;
// the owned count itself stays.
TEST_F(StallMessagesTest, RememberedSalesOnlyForOwnItems) {
    RealmItem potion = Item(12, kPotion, 10);
    ASSERT_EQ(Parse(realm::ItemListShortRecord({potion})), 0);
    // Serial 12 is owned with a count of 10. The 4 pieces at 900 go into the sale memory beside
    // the item, so the 10 stays.
    EXPECT_EQ(Parse(realm::StallItemSoldRecord(12, 4, 900)), 0);
    EXPECT_EQ(CItemManager::Instance().FindItem(12)->Count, 10);
    EXPECT_EQ(GetOwnedStallMemory(12).count, 4);
    EXPECT_EQ(GetOwnedStallMemory(12).price, 900);
    EXPECT_EQ(Parse(realm::StallItemSoldRecord(13, 1, 5)), 0);
    EXPECT_EQ(GetOwnedStallMemory(13).count, 0) << "a serial the player does not own is ignored";
    // The record is four bytes short. Its values 1 and 5 differ from the stored 4 and 900, so a
    // count written before the cut was noticed would show.
    std::vector<uint8_t> cut = realm::StallItemSoldRecord(12, 1, 5);
    cut.resize(cut.size() - 4);
    EXPECT_EQ(Parse(cut), 0);
    EXPECT_EQ(GetOwnedStallMemory(12).count, 4) << "a cut record changes nothing";
}

TEST_F(StallMessagesTest, BrowsingListsCountsAndRemovesItems) {
    // No player with id 555 has entered, yet the store still takes it as the stall's owner.
    EXPECT_EQ(Parse(realm::StallIdRecord(6420, 555)), 0);
    StallItemStore& store = StallItemStore::Instance();
    EXPECT_EQ(store.owner, 555u);

    // Listed items are stored under 500,000,000 plus their serial, so this one becomes 500000012
    // and cannot clash with serial 12 in the player's own bag.
    RealmItem listed = Item(12, kPotion, 3);
    listed.saleCount = 3;
    listed.salePrice = 40;
    EXPECT_EQ(Parse(realm::ItemRecordMessage(6424, listed)), 0);
    // SetUp loads a master record for the potion alone, so item 999999 cannot be resolved.
    EXPECT_EQ(Parse(realm::ItemRecordMessage(6424, Item(14, 999999, 1))), 0);
    ASSERT_NE(store.FindItem(500000012), nullptr);
    EXPECT_EQ(store.FindNode(500000012)->price, 40);
    EXPECT_EQ(store.FindItem(500000014), nullptr) << "an item without a master record is not listed";
    listed.saleCount = 8;
    // Sending the serial again updates its node, from 3 to 8, and the list stays at one entry.
    EXPECT_EQ(Parse(realm::ItemRecordMessage(6424, listed)), 0);
    EXPECT_EQ(store.FindNode(500000012)->count, 8) << "the listed serial is overwritten";
    EXPECT_NE(store.FindItem(500000012)->Master, nullptr);
    EXPECT_EQ(store.stallList.size(), 1u);

    EXPECT_EQ(Parse(realm::StallItemCountRecord(12, 2)), 0);
    EXPECT_EQ(store.FindNode(500000012)->count, 2) << "serial 12 addresses 500,000,012";
    // This serial already includes the offset; adding it a second time would miss the entry.
    EXPECT_EQ(Parse(realm::StallItemCountRecord(500000012, 6)), 0);
    EXPECT_EQ(store.FindNode(500000012)->count, 6) << "a serial in the browse range is used unchanged";
    // Removal accepts the short serial too and turns 12 into 500000012 before the lookup.
    EXPECT_EQ(Parse(realm::StallIdRecord(6429, 12)), 0);
    EXPECT_EQ(store.FindItem(500000012), nullptr);

    EXPECT_EQ(Parse(realm::StallResultRecord(6422, 7)), 0);
    // The log has not been cleared since SetUp, so this also shows that none of the browse records
    // above logged a line.
    EXPECT_TRUE(ChatTexts().empty());
}

}  // namespace
