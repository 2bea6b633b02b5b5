// Item, item use, equipment look and money records through the game receive
// table: the item manager and the windows that follow an item, the equip
// and move answers' texts and client-log lines, the money lines, and the
// equipment look of the own player through the deferred event queue; records
// that fail their checks change no item and no money.
#include <gtest/gtest.h>

#include "chara/own_player_info.h"
#include "game/item_manager.h"
#include "game/player_actions.h"
#include "game/server_events.h"
#include "protocol/tests/own_player_fixture.h"
#include "windows/card/iris_card_replace_wnd.h"
#include "windows/garden/fly_garden_state.h"
#include "windows/item/item_change_windows.h"
#include "windows/item/quantity_dialog.h"
#include "windows/partner/partner_detail_wnd.h"
#include "protocol/tests/test_ids.h"

namespace item_update_messages_tests {

using namespace own_player_test;
using realm::RealmItem;

// The number that ends an error key is matched against the negated result: -5 from an equip answer
// shows GAME_SMSG_ITEM_EQUIPERR5. The tests also send results that have no entry here, so adding a
// key can change which of them stay silent or go to the client log.
constexpr char kItemUpdateTexts[] =
    "GAME_SMSG_ITEM_EQUIPERR5,\"equip err 5\"\n"
    "GAME_SMSG_ITEM_EQUIPERR32,\"equip err 32\"\n"
    "GAME_SMSG_ITEM_MOVEERR3,\"move err 3\"\n"
    "GAME_SMSG_ITEM_USEERR5,\"use err 5\"\n"
    "GAME_SMSG_SKILL_USEERR14,\"skill err 14\"\n"
    "GAME_SMSG_ITEM_CHG_ORDERID_R_RESULT2,\"order err 2\"\n"
    "GAME_GET_MONEY,\"+%d\"\n"
    "GAME_LOSE_MONEY,\"-%d\"\n";

using protocol_test::kPotion;
using protocol_test::kSword;

// Item manager, window hooks, refresh counter and gold are shared by the whole process, so SetUp
// puts each into a known state before a test relies on exact counts or differences.
class ItemUpdateMessagesTest : public Fixture {
protected:
    ItemUpdateMessagesTest() : Fixture(kItemUpdateTexts) {}
    void SetUp() override {
        Fixture::SetUp();
        game_test::LoadItems({{static_cast<int32_t>(kPotion), "POTION", {}}, {static_cast<int32_t>(kSword), "SWORD", {}}});
        Items().ClearAll();
        GetItemWindowHooks() = ItemWindowHooks{};
        // Must follow the reset of the hooks above, which would wipe it. The lambda holds this
        // fixture, so it may not outlive the test.
        GetItemWindowHooks().itemsChanged = [this](uint32_t mask) { masks_.push_back(mask); };
        ResetItemChangeWindows();
        ResetPartnerDetailRecords();
        FlyGardenState::Instance().Reset();
        CloseIrisCardReplaceWnd();
        // Money lines show the difference to the gold held, so a first record of 500 reads "+500"
        // only when starting from 0.
        GetOwnPlayerInfo().holdings.gold = 0;
    }
    void TearDown() override {
        Items().ClearAll();
        // Drops the lambda that captured this fixture before the fixture is destroyed.
        GetItemWindowHooks() = ItemWindowHooks{};
        GetOwnPlayerInfo().holdings.gold = 0;
        Fixture::TearDown();
    }
    static CItemManager& Items() { return CItemManager::Instance(); }
    static RealmItem Item(uint32_t serial, uint32_t itemId, uint8_t place, int16_t count = 1) {
        return realm::RealmItemOf(serial, itemId, place, count);
    }
    // Leaves serial 1 as five potions and serial 2 as one sword, both at place 2. A failed ASSERT
    // in here returns from this helper only, and the calling test runs on.
    void HoldPotionAndSword() {
        ASSERT_EQ(Parse(realm::ItemReceivedRecord(0, Item(1, kPotion, 2, 5))), 0);
        ASSERT_EQ(Parse(realm::ItemReceivedRecord(0, Item(2, kSword, 2))), 0);
        ASSERT_NE(Items().FindItem(2), nullptr);
    }
    // One entry for each call of the itemsChanged hook, in order; it starts empty because gtest
    // builds a new fixture for each test.
    std::vector<uint32_t> masks_;
};

TEST_F(ItemUpdateMessagesTest, ReceivedAndUpdatedRecordsGoToTheItemManager) {
    EXPECT_EQ(Parse(realm::ItemReceivedRecord(0, Item(1, kPotion, 2, 5))), 0);
    ASSERT_NE(Items().FindItem(1), nullptr);
    EXPECT_EQ(Items().FindItem(1)->Count, 5);
    // Comparing the whole vector also proves that one receipt notifies exactly once, with the bit
    // of place 2.
    EXPECT_EQ(masks_, (std::vector<uint32_t>{LocationBit(2)}));
    EXPECT_EQ(Parse(realm::ItemReceivedRecord(2, Item(3, kPotion, 2))), 0);
    EXPECT_EQ(Items().FindItem(3), nullptr) << "kind 2 is ignored";

    // The count in an update replaces the held one: 5 becomes 9, not 14.
    std::vector<uint8_t> update = realm::ItemRecordMessage(2516, Item(1, kPotion, 2, 9));
    EXPECT_EQ(Parse(update), 0);
    EXPECT_EQ(Items().FindItem(1)->Count, 9);
    EXPECT_EQ(GetPartnerDetailRefreshes(), 1);

    // A record whose byte field ends inside the item is dropped.
    std::vector<uint8_t> bytes = realm::ItemRecordBytes(Item(1, kPotion, 2, 2));
    // The byte field is written with length 20, so the record itself is well formed and only the
    // item inside is short. Its count of 2 would show below if any of it were applied.
    bytes.resize(20);
    EXPECT_EQ(Parse(realm::GameRecordWriter(2516).Bytes(bytes.data(), 20).Record()), 0);
    EXPECT_EQ(Items().FindItem(1)->Count, 9);
    EXPECT_EQ(GetPartnerDetailRefreshes(), 1);
}

TEST_F(ItemUpdateMessagesTest, RemovalAndCountsRouteWarehouseSerialsToTheGarden) {
    HoldPotionAndSword();
    // The use window is opened on the potion and the move is set up for the sword, so each record
    // below can be seen to end only what hangs on its own serial.
    CItemUseMsgWnd::Instance().Open(1);
    CMoveItem::Instance().Setup(2, nullptr, 4, 2, 6, 0);

    // The garden warehouse's own road (its list and window) is the garden windows' test.
    EXPECT_EQ(Parse(realm::ItemCountRecord(650000000, 7)), 0);
    EXPECT_EQ(Parse(realm::WordRecord(2510, 650000000)), 0);
    EXPECT_NE(Items().FindItem(1), nullptr) << "a warehouse serial touches only the warehouse list";

    // The new count replaces the old one, 1 to 4, and the sword stays held although its pending
    // move is dropped.
    EXPECT_EQ(Parse(realm::ItemCountRecord(2, 4)), 0);
    EXPECT_EQ(Items().FindItem(2)->Count, 4);
    EXPECT_EQ(CMoveItem::Instance().Serial(), 0u) << "the pending move of the item is cancelled";
    // Removing the potion also closes the use window that was opened on its serial.
    EXPECT_EQ(Parse(realm::WordRecord(2510, 1)), 0);
    EXPECT_EQ(Items().FindItem(1), nullptr);
    EXPECT_FALSE(CItemUseMsgWnd::Instance().IsOpen());
    // Earlier records have already refreshed the windows, so the checks below compare with this
    // value and not with zero.
    const int32_t refreshes = GetPartnerDetailRefreshes();
    EXPECT_EQ(Parse(realm::WordRecord(2510, 99)), 0);
    EXPECT_EQ(GetPartnerDetailRefreshes(), refreshes + 1) << "an unknown serial still refreshes the windows";
    EXPECT_EQ(Parse(realm::ItemCountRecord(99, 4)), 0);
    EXPECT_EQ(GetPartnerDetailRefreshes(), refreshes + 1) << "an unknown serial's count is ignored";
}

TEST_F(ItemUpdateMessagesTest, FlagsNamesSlotsAndBytesOfHeldItemsOnly) {
    HoldPotionAndSword();
    EXPECT_EQ(Parse(realm::ItemFlagsRecord(2, 0x41)), 0);
    EXPECT_EQ(Parse(realm::ItemNameRecord(2, "Dawn")), 0);
    // The two values land in Values[0] and Values[1], and the trailing 2 is kept apart in
    // Pair0[2].
    EXPECT_EQ(Parse(realm::ItemSlotsRecord(2, {7, 8}, 2)), 0);
    EXPECT_EQ(Parse(realm::ItemExtraBytesRecord(2, 0xA, 0xB)), 0);
    const ItemRecord* sword = Items().FindItem(2);
    EXPECT_EQ(sword->ItemFlags, 0x41u);
    EXPECT_EQ(std::u16string(sword->CustomName), u"Dawn");
    EXPECT_EQ(sword->Values[1], 8u);
    EXPECT_EQ(sword->Byte2, 0xA);
    EXPECT_EQ(sword->Byte3, 0xB);
    EXPECT_EQ(sword->Values[0], 7u);
    EXPECT_EQ(sword->Pair0[2], 2) << "the slot count";

    // Serial 9 is not held. Each of the four kinds must be accepted by the parser without creating
    // an item for it.
    for (const auto& r : {realm::ItemFlagsRecord(9, 1), realm::ItemNameRecord(9, "X"), realm::ItemSlotsRecord(9, {1}, 1),
                          realm::ItemExtraBytesRecord(9, 1, 1)}) {
        EXPECT_EQ(Parse(r), 0);
    }
    EXPECT_EQ(Items().FindItem(9), nullptr);
    // All eleven values are 5, so Values[1] still being 8 shows that the record was dropped whole
    // and not cut to the capacity.
    EXPECT_EQ(Parse(realm::ItemSlotsRecord(2, std::vector<uint32_t>(11, 5), 11)), 0);
    EXPECT_EQ(Items().FindItem(2)->Values[1], 8u) << "eleven slot values are past the capacity";
}

TEST_F(ItemUpdateMessagesTest, EquipAndMoveAnswers) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    HoldPotionAndSword();
    struct Case {
        int8_t result;
        const char16_t* line;  // null: none
        // Whether the client log gains an "item_equip" line; a result may have neither this nor a
        // chat line, as -26 does.
        bool logged;
    };
    for (const Case c : {Case{-1, nullptr, false}, Case{-26, nullptr, false}, Case{-5, u"equip err 5", false},
                         Case{-32, u"equip err 32", false}, Case{-28, nullptr, true}, Case{4, nullptr, true}}) {
        ClearChatLogLines();
        // Starts the log text anew, so that a line written for an earlier case is not found again
        // in this one.
        GetClientLog().ResetPath();
        EXPECT_EQ(Parse(realm::ItemEquipResultRecord(2, 7, c.result, 1)), 0);
        EXPECT_EQ(ChatTexts(), c.line ? std::vector<std::u16string>{c.line} : std::vector<std::u16string>{})
            << int(c.result);
        EXPECT_EQ(ClientLogText().find(u"item_equip") != std::u16string::npos, c.logged) << int(c.result);
        // Serial 0 marks an empty slot: none of these results may put the sword into slot 7.
        EXPECT_EQ(Items().GetEquipSlot(7)->Serial, 0u) << int(c.result);
    }
    EXPECT_EQ(GetOwnPlayerValues().handValues[0], 1u) << "result 4 still sets the hand values";
    GetClientLog().ResetPath();
    EXPECT_EQ(Parse(realm::ItemEquipResultRecord(2, 7, 3, 0)), 0);
    EXPECT_EQ(Items().GetEquipSlot(7)->Serial, 0u) << "result 3 refreshes the look without equipping";
    // The same serial and slot as before, now with result 0, the one answer here that fills the
    // slot.
    EXPECT_EQ(Parse(realm::ItemEquipResultRecord(2, 7, 0, 0)), 0);
    EXPECT_EQ(Items().GetEquipSlot(7)->Serial, 2u);
    EXPECT_EQ(GetOwnPlayerValues().handValues[1], 0u);
    EXPECT_EQ(ClientLogText().find(u"item_equip"), std::u16string::npos) << "answers 0 and 3 are no errors";

    ClearChatLogLines();
    // Result -3 has a text and goes to the chat; -9 has none and goes to the client log. The chat
    // check below expects exactly one line for the two.
    EXPECT_EQ(Parse(realm::ItemMoveResultRecord(1, -3, 0xFF)), 0);
    EXPECT_EQ(Parse(realm::ItemMoveResultRecord(1, -9, 0xFF)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"move err 3"}));
    EXPECT_NE(ClientLogText().find(u"item_move, error code [ -9]"), std::u16string::npos);
    EXPECT_EQ(Items().FindItem(1)->Place, 2) << "0xFF moves nothing";
    // With result 0 the last value is the new place, so the potion goes from 2 to 31.
    EXPECT_EQ(Parse(realm::ItemMoveResultRecord(1, 0, 31)), 0);
    EXPECT_EQ(Items().FindItem(1)->Place, 31);
}

TEST_F(ItemUpdateMessagesTest, MoneyLinesFollowTheDifference) {
    // From 0 to 500 gives "+500", the repeated 500 gives no line, and 500 to 120 gives "-380".
    EXPECT_EQ(Parse(realm::MoneyRecord(500)), 0);
    EXPECT_EQ(Parse(realm::MoneyRecord(500)), 0);
    EXPECT_EQ(Parse(realm::MoneyRecord(120)), 0);
    EXPECT_EQ(GetOwnPlayerInfo().holdings.gold, 120);
    // Value 0 adds no line, while 2 picks the text whose key ends in RESULT2.
    EXPECT_EQ(Parse(realm::WordRecord(2539, 0)), 0);
    EXPECT_EQ(Parse(realm::WordRecord(2539, 2)), 0);
    // With 1 the record's own text is shown; with 0 that text is ignored and "check loot ok"
    // appears instead.
    EXPECT_EQ(Parse(realm::LootNoticeRecord(1, "You found a chest")), 0);
    EXPECT_EQ(Parse(realm::LootNoticeRecord(0, "unused")), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"+500", u"-380", u"order err 2", u"You found a chest",
                                                        u"check loot ok"}));
    // One byte short, the amount 9 can't be read. Parse still returns 0, so the unchanged gold is
    // the real check.
    std::vector<uint8_t> cut = realm::MoneyRecord(9);
    cut.pop_back();
    EXPECT_EQ(Parse(cut), 0);
    EXPECT_EQ(GetOwnPlayerInfo().holdings.gold, 120) << "a money record cut short changes nothing";
}

TEST_F(ItemUpdateMessagesTest, ItemUseAnswerEndsTheItemActionOnRefusal) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    struct Case {
        int16_t result;
        const char16_t* line;
    };
    // Results past -100 use the skill texts with 100 taken off: -114 becomes skill error 14. By
    // the same sum -122 would need a text 22, which the table lacks, so it is logged.
    for (const Case c : {Case{-114, u"skill err 14"}, Case{-5, u"use err 5"}, Case{-122, nullptr}, Case{-14, nullptr}}) {
        ClearChatLogLines();
        // Set again for every case, because the refusal before has already brought both states
        // back to 0.
        me->SetActionState(4);
        me->SetItemUseState(2);
        EXPECT_EQ(Parse(realm::ItemUseResultRecord(kPotion, c.result, kOwnId, 0)), 0);
        EXPECT_EQ(ChatTexts(), c.line ? std::vector<std::u16string>{c.line} : std::vector<std::u16string>{});
        EXPECT_EQ(me->GetActionState(), 0) << c.result;
        EXPECT_EQ(me->GetItemUseState(), 0) << c.result;
    }
    EXPECT_NE(ClientLogText().find(u"item_use, error code [ -122]"), std::u16string::npos);

    me->SetItemUseState(2);
    SetAwaitingAttackResult(1);
    // The last argument, 77, is the value the cast gauge's duration must take.
    EXPECT_EQ(Parse(realm::ItemUseResultRecord(kPotion, 0, kOwnId, 77)), 0);
    EXPECT_EQ(GetAwaitingAttackResult(), 0) << "the awaited answer frees the player";
    EXPECT_EQ(me->GetItemUseState(), 3) << "the potion's item action runs";
    EXPECT_EQ(me->GetActionTargetSkill(), -1);
    EXPECT_EQ(me->GetCastGaugeDuration(), 77u) << "the action gauge fills over value A";

    realm::RealmItemHit hit;
    hit.itemId = kPotion;
    hit.userId = kOwnId;
    hit.targets = {kOwnId};
    hit.results = {0};
    hit.lists = {{{5}, {0}, {0}}};
    hit.d = {0};
    // The three ids share one record layout, so the same hit is sent through each of them.
    for (uint16_t id : {2502, 2503, 2504}) EXPECT_EQ(Parse(realm::ItemUseHitRecord(id, hit)), 0);
    hit.targets.assign(17, kOwnId);
    EXPECT_EQ(Parse(realm::ItemUseHitRecord(2502, hit)), 0) << "seventeen targets are dropped";
}

TEST_F(ItemUpdateMessagesTest, EquipmentLookOfOthersAtOnceOfTheOwnPlayerThroughTheQueue) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    CPlayer* other = PlaceOtherPlayer();
    ASSERT_NE(other, nullptr);
    realm::RealmEquipView view;
    view.objectId = kOtherId;
    view.items = {11, 12, 13};
    // The first entry is the left hand and the second the right: 4 and 5 are the left graphics, 2
    // its weapon type.
    view.looks = {{{4, 5, 2}, {6, 7, 3}, {}}};
    view.byte2 = 1;
    EXPECT_EQ(Parse(realm::EquipViewRecord(view)), 0);
    EXPECT_EQ(other->GetPartId(1), 12u);
    EXPECT_EQ(other->GetLeftWeaponGraphic(1), 5);
    EXPECT_EQ(other->GetRightWeaponGraphic(0), 6);
    EXPECT_EQ(other->GetLeftWeaponType(), 2) << "each hand's third value is its weapon type";
    EXPECT_EQ(other->GetRightWeaponType(), 3);
    EXPECT_EQ(other->Figure().tableValues, (std::array<int32_t, 2>{1, 1})) << "byte 2 is the table value";
    // The other player's look is applied inside Parse, so nothing may be left waiting.
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 0u);

    // Only the id and items change. Looks and byte2 carry over, which is why type 3 and hand
    // values of 1 are expected after the queue runs.
    view.objectId = kOwnId;
    view.items = {21, 22};
    EXPECT_EQ(Parse(realm::EquipViewRecord(view)), 0);
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    EXPECT_NE(me->GetPartId(1), 22u) << "the own look waits for its event";
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 1u);
    ProcessDeferredEvents();
    EXPECT_EQ(me->GetPartId(1), 22u);
    EXPECT_EQ(me->GetRightWeaponType(), 3);
    EXPECT_EQ(GetOwnPlayerValues().handValues, (std::array<uint32_t, 2>{1, 1}));

    // Still addressed to the own player, so an accepted record would have left one event waiting.
    view.looks[0] = {1, 2, 3, 4};
    EXPECT_EQ(Parse(realm::EquipViewRecord(view)), 0);
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 0u) << "four look values are past the capacity";
    // The oversized entry has to go first, or the record would be dropped before its unknown id is
    // looked up.
    view.looks[0] = {};
    view.objectId = 77777;
    EXPECT_EQ(Parse(realm::EquipViewRecord(view)), 0);
    EXPECT_NE(ClientLogText().find(u"unknown character 77777"), std::u16string::npos);
}

}  // namespace item_update_messages_tests
