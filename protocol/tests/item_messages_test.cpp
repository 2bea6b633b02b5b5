// Item lists, item updates, pick-up answers, trade and warehouse records in,
// item manager and window state out, through the game receive table; records
// that fail their checks change no item, no money and no offer, and the
// parser keeps the connection (it returns 0).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/log/deferred_event_queue.h"
#include "game/ground_items.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "core/task/task.h"
#include "protocol/charge_shop.h"
#include "protocol/item_services.h"
#include "protocol/trade.h"
#include "windows/charge_shop/charge_shop_manager.h"
#include "windows/social/gift_mng.h"
#include "windows/item/item_exchange_session.h"
#include "windows/item/item_info.h"
#include "windows/item/item_transform.h"
#include "windows/item/potential_force_session.h"
#include "windows/item/reinforce_window.h"
#include "windows/item/repair_window.h"
#include "ui/framework/msg_box.h"
#include "platform/font/font.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/ui_state.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"
#include "windows/guide/map_icon_wnd.h"
#include "windows/trade/trade_manager.h"
#include "windows/warehouse/warehouse_manager.h"
#include "protocol/tests/test_ids.h"

namespace {

using realm::GameRecordWriter;
using realm::RealmItem;

// Runs item, trade, warehouse, shop, repair, reinforcement and gift records through
// ParseGameServerMessage and reads the outcome from the managers, chat log, client log, boxes and
// event queue. The managers are singletons shared by the tests, so the fixtures reset them and
// replace some outgoing sends with counters. The first fixture covers items, trade and warehouse;
// the second adds the item services on top of it. Many tests first put good state in place and
// then send a bad record, so that an unwanted change can be seen.
constexpr char kItemTexts[] =
    "GAME_SMSG_ITEM_PICKUPERR0,\"pick err 0\"\n"
    "GAME_SMSG_ITEM_PICKUPERR2,\"pick err 2\"\n"
    "GAME_SMSG_ITEM_PICKUPERR16,\"pick err 16\"\n"
    "GAME_SMSG_TRADE_REQERR1,\"req err 1\"\n"
    "GAME_SMSG_TRADE_REQERR15,\"req err 15\"\n"
    "GAME_TRADE_REQ,\"Trade with %s?\"\n"
    "GAME_SMSG_TRADE_ERR1,\"trade err 1\"\n"
    "GAME_SMSG_TRADE_ERR8,\"trade err 8\"\n"
    "GAME_SMSG_WAREHOUSE_ERR1,\"ware err 1\"\n"
    "GAME_SMSG_WAREHOUSE_ERR4,\"ware err 4\"\n"
    "GAME_SMSG_WAREHOUSE_ERR99,\"ware err 99\"\n"
    "GAME_WARE_CHARGEITEM_NO_MOVE,\"charge item\"\n"
    "GAME_WARE_NAME_0,\"Main\"\n"
    "GAME_WARE_NAME_1,\"Second\"\n";

using protocol_test::kPotion;
using protocol_test::kSword;
// Loaded with the PARTS_HEAD type, which makes the list handler treat it as an appearance item.
constexpr uint32_t kDemHead = 1006;

class ItemMessagesTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        // Only these four ids have master records. Tests use other ids, such as 777777, to stand
        // for an unknown item.
        game_test::LoadItems({{static_cast<int32_t>(kPotion), "POTION", {}},
                              {static_cast<int32_t>(kSword), "SWORD", {}},
                              {static_cast<int32_t>(kDemHead), "PARTS_HEAD", {}},
                              {10022700, "POTION", {}}});
        game_test::LoadTexts(kItemTexts);
        items().ClearAll();
        // Hooks set by a test capture its local variables by reference, so they must not be called
        // after that test has returned.
        GetItemWindowHooks() = ItemWindowHooks{};
        CGardenIconWnd::Instance().Reset();
        CTradeMng::Instance().Reset();
        CWarehouseManager::Instance().Reset();
        ClearGroundItems();
        GetDeferredEventQueue().Reset();
        // These replacements count the answers and empty offers in place of sending them. They
        // capture the fixture, so TearDown has to put the default sends back before it is
        // destroyed.
        GetTradeSends().answer = [this](int32_t a) {
            answers_.push_back(a);
            return 0;
        };
        GetTradeSends().emptyOffer = [this] {
            ++emptyOffers_;
            return 0;
        };
    }
    void TearDown() override {
        items().ClearAll();
        GetTradeSends() = DefaultTradeSends();
        CTradeMng::Instance().Reset();
        CWarehouseManager::Instance().Reset();
        ClearGroundItems();
        GetDeferredEventQueue().Reset();
        GetTextTable().Clear();
    }

    static CItemManager& items() { return CItemManager::Instance(); }
    static int32_t Parse(const std::vector<uint8_t>& record) {
        return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    }
    // The store pointer is used unchecked, so pass only a kind that has a store. The serials come
    // out in store order, which some tests compare.
    static std::vector<uint32_t> Serials(int32_t store) {
        std::vector<uint32_t> out;
        for (const ItemRecord& r : *items().GetStoreByKind(store)) out.push_back(r.Serial);
        return out;
    }
    static std::vector<std::u16string> ChatTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }
    static RealmItem Item(uint32_t serial, uint32_t itemId, uint8_t place, int16_t count = 1) {
        return realm::RealmItemOf(serial, itemId, place, count);
    }
    // A held set that a bad record must leave alone.
    static void HoldThreeItems() {
        // Location codes 2, 7 and 31 lead to the body bag, equipment slot 7 and the special bag,
        // so one record fills three kinds of place.
        ASSERT_EQ(Parse(realm::ItemListShortRecord({Item(1, kPotion, 2, 5), Item(2, kSword, 7), Item(3, kPotion, 31)})),
                  0);
        // A fatal check in a helper returns only from the helper; the calling test carries on.
        ASSERT_EQ(Serials(kStoreBody), (std::vector<uint32_t>{1}));
    }
    static void ExpectThreeItemsHeld() {
        EXPECT_EQ(Serials(kStoreBody), (std::vector<uint32_t>{1}));
        EXPECT_EQ(Serials(kStoreSpecial), (std::vector<uint32_t>{3}));
        ASSERT_NE(items().GetEquipSlot(7), nullptr);
        EXPECT_EQ(items().GetEquipSlot(7)->Serial, 2u);
        ASSERT_NE(items().FindItem(1), nullptr);
        // The count is checked as well as the serial, since a bad record could keep serial 1 but
        // overwrite its fields.
        EXPECT_EQ(items().FindItem(1)->Count, 5);
    }

    // Trade request answers the client would have sent, in order.
    std::vector<int32_t> answers_;
    // Number of empty offers sent, raised once per call of the replaced send.
    int32_t emptyOffers_ = 0;
};

TEST_F(ItemMessagesTest, ShortListRebuildsBagsAndPlacesByLocation) {
    std::vector<uint32_t> masks;
    // Keeps one mask per refresh, so both the number of refreshes and their contents can be
    // checked.
    GetItemWindowHooks().itemsChanged = [&masks](uint32_t mask) { masks.push_back(mask); };
    // Of these nine items three are stored: serial 1 in the body bag, 2 in equipment slot 7 and 3
    // in the special bag.
    const std::vector<RealmItem> list = {Item(1, kPotion, 2, 5), Item(2, kSword, 7),     Item(3, kPotion, 31),
                                         Item(4, kPotion, 0),    Item(5, kPotion, 20),  Item(6, kPotion, 33),
                                         Item(7, kPotion, 35),   Item(8, kPotion, 1),   Item(9, 777777, 2)};
    EXPECT_EQ(Parse(realm::ItemListShortRecord(list)), 0);
    EXPECT_EQ(Serials(kStoreBody), (std::vector<uint32_t>{1})) << "codes 0, 1, 20, 33, 35 and unknown ids are not stored";
    EXPECT_EQ(Serials(kStoreSpecial), (std::vector<uint32_t>{3}));
    EXPECT_EQ(items().GetEquipSlot(7)->Serial, 2u);
    EXPECT_EQ(items().FindItem(1)->Count, 5);
    // The whole list causes one refresh, not one per item.
    ASSERT_EQ(masks.size(), 1u);
    // The mask has bits only for the locations that took an item; codes such as 0 or 33 leave no
    // bit.
    EXPECT_EQ(masks[0], LocationBit(2) | LocationBit(7) | LocationBit(31));

    // An empty list empties everything and still refreshes, with mask 0.
    EXPECT_EQ(Parse(realm::ItemListShortRecord({})), 0);
    EXPECT_TRUE(Serials(kStoreBody).empty());
    // An emptied equipment slot is still a record, with serial 0, and not a null pointer.
    EXPECT_EQ(items().GetEquipSlot(7)->Serial, 0u);
    ASSERT_EQ(masks.size(), 2u);
    EXPECT_EQ(masks[1], 0u);
}

TEST_F(ItemMessagesTest, FullListCarriesTheWordColumnsAndFilesAppearanceItems) {
    RealmItem sword = Item(10, kSword, 2);
    // The 44 words are columns 13 to 56, so index k is column 13 + k: index 27 is column 40 and
    // index 43 is column 56.
    sword.words.assign(44, 0);
    sword.words[0] = 0x1234;       // column 13: packed 15
    sword.words[4] = 0x0202;       // column 17: packed 18 (word 2)
    sword.words[27] = 0x01F0;      // column 40: packed 48, low byte sign-extended
    sword.words[33] = 0x0155;      // column 46: packed 54, low byte
    sword.words[43] = 0x0BBB;      // column 56: packed 64 (word 1)
    // Serials 12 and 13 share code 7. The appearance item is dropped and the sword takes the slot,
    // so code 7 has no conflict.
    const std::vector<RealmItem> list = {sword, Item(11, kDemHead, 6), Item(12, kDemHead, 7), Item(13, kSword, 7)};
    EXPECT_EQ(Parse(realm::ItemListRecord(list)), 0);
    const ItemRecord* r = items().FindItem(10);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Stamp0Word, 0x1234);
    EXPECT_EQ(r->Words[2], 0x0202);
    // From 0x01F0 only the low byte 0xF0 is used; its top bit is set, so widening it with its sign
    // gives 0xFFF0.
    EXPECT_EQ(r->Words[38], 0xFFF0);
    // Here 0x0155 is cut to its low byte 0x55, without widening.
    EXPECT_EQ(r->Bytes[0], 0x55);
    EXPECT_EQ(r->Words[1], 0x0BBB);
    EXPECT_EQ(items().GetExtraSlot(0)->Serial, 11u) << "an appearance item with code 6 takes appearance slot 0";
    EXPECT_EQ(items().FindDemPartBySerial(12), nullptr) << "an appearance item with code 7 is not stored";
    EXPECT_EQ(items().GetEquipSlot(7)->Serial, 13u) << "another item with code 7 takes equipment slot 1";
}

TEST_F(ItemMessagesTest, AListWithAShortColumnOrCutShortChangesNoItem) {
    HoldThreeItems();
    // Column 2 (item ids) has one entry for two serials.
    GameRecordWriter w(2521);
    // Raw writes the count byte in front of each numeric column by hand, which lets the test give
    // a column a count that disagrees with the serial column.
    const uint8_t two = 2, one = 1;
    const uint8_t places[2] = {2, 2};
    w.Raw(&two, 1).U32(20).U32(21).Raw(&one, 1).U32(kPotion).Bytes(places, 2).Raw(&two, 1).U32(0).U32(0);
    // The remaining columns all have two entries, so the id column is the only reason to refuse
    // the record.
    for (int k = 0; k < 4; ++k) w.Raw(&two, 1).U16(0).U16(0);
    w.Bytes(places, 2).Raw(&two, 1).U16(1).U16(1).Bytes(places, 2);
    EXPECT_EQ(Parse(w.Record()), 0);
    ExpectThreeItemsHeld();
    std::vector<uint8_t> cut = realm::ItemListShortRecord({Item(30, kPotion, 2)});
    // Three bytes go from the end, so the record stops inside its last fields while its beginning
    // stays readable.
    cut.resize(cut.size() - 3);
    EXPECT_EQ(Parse(cut), 0);
    ExpectThreeItemsHeld();
    // The client log names the short column and both counts, which shows that the first record
    // failed for the intended reason.
    EXPECT_NE(ClientLogText().find(u"column 2 has 1 of 2 entries"), std::u16string::npos);
}

TEST_F(ItemMessagesTest, GardenIconFollowsTheKeyItem) {
    EXPECT_EQ(Parse(realm::ItemListShortRecord({Item(1, 10022700, 2)})), 0);
    EXPECT_TRUE(CGardenIconWnd::Instance().HasKey());
    EXPECT_FALSE(CGardenIconWnd::Instance().HasSubKey());
    // No ground item with this id was added in this test, and the answer must still be accepted.
    EXPECT_EQ(Parse(realm::PickUpResultRecord(1000000005, -1)), 0);
    EXPECT_EQ(Parse(realm::ItemListShortRecord({})), 0);
    // The key state is worked out again from each list, so a list without the item takes the key
    // away.
    EXPECT_FALSE(CGardenIconWnd::Instance().HasKey());
}

TEST_F(ItemMessagesTest, ItemUpdateAndItemRecordStoreOrIgnore) {
    HoldThreeItems();
    EXPECT_EQ(Parse(realm::ItemUpdateRecord(Item(40, kPotion, 2, 3))), 0);
    // A serial not held yet goes to the end of its bag.
    EXPECT_EQ(Serials(kStoreBody), (std::vector<uint32_t>{1, 40}));
    EXPECT_EQ(Parse(realm::ItemUpdateRecord(Item(41, kSword, 20))), 0) << "kind 20 has no store";
    EXPECT_EQ(items().FindItem(41), nullptr);
    EXPECT_EQ(Parse(realm::ItemUpdateRecord(Item(42, kSword, 19))), 0);
    // Code 19 is an equipment slot, while code 20 just above has no place to go.
    EXPECT_EQ(items().GetEquipSlot(19)->Serial, 42u);

    // 2023 replaces the item of the same serial in place.
    EXPECT_EQ(Parse(realm::ItemRecordMessage(2023, Item(1, kPotion, 2, 9))), 0);
    EXPECT_EQ(Serials(kStoreBody), (std::vector<uint32_t>{1, 40}));
    EXPECT_EQ(items().FindItem(1)->Count, 9);
    // A cut record inside the field changes nothing.
    std::vector<uint8_t> bytes = realm::ItemRecordBytes(Item(1, kPotion, 2, 77));
    // The record around the item is well formed and only the item bytes inside are short, so the
    // item reader has to notice it. Had the item been applied, the count would be 77.
    bytes.resize(20);
    EXPECT_EQ(Parse(GameRecordWriter(2023).Bytes(bytes.data(), static_cast<int>(bytes.size())).Record()), 0);
    EXPECT_EQ(items().FindItem(1)->Count, 9);
    EXPECT_NE(ClientLogText().find(u"message 2023: item record unreadable"), std::u16string::npos);
}

TEST_F(ItemMessagesTest, PickUpAnswersRemoveShowOrLog) {
    constexpr uint32_t kGround = 1000000007;
    // The ground item and the name entry are set up apart because the answers treat them
    // differently: any of the refusals below leaves the item, but the first answer already drops
    // the entry.
    AddGroundItem(static_cast<int32_t>(kGround), static_cast<int32_t>(kPotion), 1, 1, 1, 0, 0, 0, u"", 0);
    items().AddPossessionEntry(static_cast<int32_t>(kGround), 1, u"Tamsin");
    // Zero is a refusal here, not a success; -1 further down is the answer that takes the item off
    // the ground.
    EXPECT_EQ(Parse(realm::PickUpResultRecord(kGround, 0)), 0);
    EXPECT_FALSE(items().FindPossessionEntry(static_cast<int32_t>(kGround)).has_value()) << "the answer drops it";
    EXPECT_NE(FindGroundItem(static_cast<int32_t>(kGround)), nullptr) << "a refusal keeps the ground item";
    EXPECT_EQ(Parse(realm::PickUpResultRecord(kGround, -2)), 0);
    EXPECT_EQ(Parse(realm::PickUpResultRecord(kGround, -16)), 0);
    EXPECT_EQ(Parse(realm::PickUpResultRecord(kGround, -99)), 0);
    EXPECT_EQ(Parse(realm::PickUpResultRecord(kGround, 5)), 0);
    // The text number is the result without its sign, so -16 finds the key ending in 16. Results
    // -99 and 5 add no chat line.
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"pick err 0", u"pick err 2", u"pick err 16"}));
    EXPECT_NE(ClientLogText().find(u"pickup_item, error code [ 5]"), std::u16string::npos);
    EXPECT_EQ(Parse(realm::PickUpResultRecord(kGround, -1)), 0);
    EXPECT_EQ(FindGroundItem(static_cast<int32_t>(kGround)), nullptr);
    // The record holds the id but no result.
    EXPECT_EQ(Parse(GameRecordWriter(2022).U32(kGround).Record()), 0) << "a short record is dropped";
}

TEST_F(ItemMessagesTest, TradeRequestsFromBlockedAndOtherNames) {
    EXPECT_EQ(Parse(realm::TradeRequestedRecord("Mira")), 0);
    EXPECT_TRUE(CTradeMng::Instance().RequestBoxShown());
    EXPECT_EQ(CTradeMng::Instance().RequestBoxText(), u"Trade with Mira?");
    EXPECT_TRUE(CTradeMng::Instance().Busy());
    // Receiving a request only shows the box; no answer is sent until the player chooses.
    EXPECT_TRUE(answers_.empty());
    // A refusal ends the busy state as well as adding its text.
    EXPECT_EQ(Parse(realm::TradeRequestResultRecord(-15)), 0);
    EXPECT_FALSE(CTradeMng::Instance().Busy());
    EXPECT_EQ(Parse(realm::TradeRequestResultRecord(-16)), 0);
    EXPECT_EQ(Parse(realm::TradeRequestResultRecord(-1)), 0);
    // Result -16 adds nothing, so the texts of -15 and -1 stand next to each other.
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"req err 15", u"req err 1"}));
    EXPECT_EQ(Parse(realm::EmptyRecord(2588)), 0);
    EXPECT_FALSE(CTradeMng::Instance().RequestBoxShown());
}

TEST_F(ItemMessagesTest, TradeWindowOffersStatesAndCancel) {
    // The name has 41 characters and is kept as 32, which ends it after "Past".
    EXPECT_EQ(Parse(realm::TradeStartRecord("AVeryLongPartnerNameThatRunsPastThirtyTwo", 1)), 0);
    CTradeMng& trade = CTradeMng::Instance();
    ASSERT_TRUE(trade.WindowOpen());
    EXPECT_FALSE(trade.WindowShown()) << "deferred event 22 shows it";
    EXPECT_EQ(trade.PartnerName().size(), 32u);
    EXPECT_TRUE(trade.Asked());
    // A fatal check, since the next line reads through the pointer.
    ASSERT_NE(GetDeferredEventQueue().Front(), nullptr);
    EXPECT_EQ(GetDeferredEventQueue().Front()->type, kEventTradeWindow);

    EXPECT_EQ(Parse(realm::ItemRecordMessage(2590, Item(5, kSword, 2))), 0);
    ASSERT_EQ(trade.PartnerItems().size(), 1u);
    // Serial 5 is held as 400000005: 400000000 is added to the partner's serials, so this item
    // cannot be taken for an own item with serial 5.
    EXPECT_EQ(trade.PartnerItems()[0].Serial, 400000005u);
    std::vector<uint8_t> bad = realm::ItemRecordBytes(Item(6, kSword, 2));
    // Ten bytes are too few for an item record.
    bad.resize(10);
    EXPECT_EQ(Parse(GameRecordWriter(2590).Bytes(bad.data(), 10).Record()), 0);
    EXPECT_EQ(trade.PartnerItems().size(), 1u) << "an unreadable partner item is not added";
    // The amount needs more than 32 bits; read as a 32-bit value it would come out as 0x23456789.
    EXPECT_EQ(Parse(realm::TradeMoneyRecord(0x123456789ull)), 0);
    EXPECT_EQ(trade.PartnerMoney(), 0x123456789ull);

    // Byte 0 of the first array drives the two buttons: 1 leaves only the decide button enabled,
    // and 0 in the next record leaves only the confirm button. The second array holds the
    // partner's states.
    EXPECT_EQ(Parse(realm::TradeStatesRecord({1, 0}, {0, 0})), 0);
    EXPECT_FALSE(trade.ConfirmEnabled());
    EXPECT_TRUE(trade.DecideEnabled());
    EXPECT_EQ(Parse(GameRecordWriter(2585).Bytes("\0", 1).Bytes("\1\1", 2).Record()), 0);
    EXPECT_TRUE(trade.ConfirmEnabled()) << "a one-byte array gives its byte 0";
    EXPECT_FALSE(trade.DecideEnabled());
    EXPECT_EQ(trade.PartnerStates()[0], 1);
    // The second array would set the partner's state to 0. It stays 1, so the record is dropped
    // whole and not applied in part.
    EXPECT_EQ(Parse(GameRecordWriter(2585).Bytes("", 0).Bytes("\0\0", 2).Record()), 0);
    EXPECT_EQ(trade.PartnerStates()[0], 1) << "an empty array has no byte 0: the record is dropped";

    // 2592 takes away the partner's items and 2588 closes the window, so clearing the items alone
    // does not end the trade.
    EXPECT_EQ(Parse(realm::EmptyRecord(2592)), 0);
    EXPECT_TRUE(trade.PartnerItems().empty());
    EXPECT_EQ(Parse(realm::EmptyRecord(2588)), 0);
    EXPECT_FALSE(trade.WindowOpen());
}

TEST_F(ItemMessagesTest, TradeErrorsResetAndResendTheEmptyOffer) {
    CTradeMng& trade = CTradeMng::Instance();
    // One item and 500 in money give the first error something to reset.
    trade.SetOwnOffer({{1, 2}}, 500);
    EXPECT_EQ(Parse(realm::TradeErrorRecord(-7)), 0);
    EXPECT_TRUE(ChatTexts().empty()) << "-7 has no text";
    EXPECT_TRUE(trade.OwnItems().empty());
    EXPECT_EQ(trade.OwnMoney(), 0u);
    // Each trade error sends one empty offer, whether or not it has a text.
    EXPECT_EQ(emptyOffers_, 1);
    EXPECT_EQ(Parse(realm::TradeErrorRecord(-8)), 0);
    EXPECT_EQ(Parse(realm::TradeErrorRecord(-1)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"trade err 8", u"trade err 1"}));
    // Three errors give three offers, -7 included; the record without a result below adds none.
    EXPECT_EQ(emptyOffers_, 3);
    EXPECT_EQ(Parse(GameRecordWriter(2583).Record()), 0) << "a record without its result is dropped";
    EXPECT_EQ(emptyOffers_, 3);
}

TEST_F(ItemMessagesTest, WarehouseOpensFillsAndShows) {
    CWarehouseManager& ware = CWarehouseManager::Instance();
    // The money is above 32 bits, so losing its high half would leave 2.
    EXPECT_EQ(Parse(realm::WarehouseOpenRecord({1, 2, 3, 4, 5}, 0x100000002ull)), 0);
    EXPECT_TRUE(ware.WindowOpen());
    // The window opens hidden, takes its items one record at a time and appears only with 2553.
    EXPECT_FALSE(ware.WindowShown());
    EXPECT_EQ(ware.Money(), 0x100000002ull);
    EXPECT_EQ(ware.Values()[4], 5u);
    EXPECT_EQ(Parse(realm::ItemRecordMessage(2552, Item(70, kSword, 2))), 0);
    // Two bytes cannot hold an item, so the count below stays at the one good item.
    EXPECT_EQ(Parse(GameRecordWriter(2552).Bytes("\1\2", 2).Record()), 0);
    ASSERT_EQ(ware.Items().size(), 1u) << "an unreadable warehouse item is not added";
    // Set by hand, so that the test can see 2553 clear it.
    ware.SetBusy(true);
    EXPECT_EQ(Parse(realm::EmptyRecord(2553)), 0);
    EXPECT_TRUE(ware.WindowShown());
    EXPECT_FALSE(ware.Busy());
    // 2562 replaces the amount; it does not add to it, as the total becomes 77.
    EXPECT_EQ(Parse(realm::WarehouseMoneyRecord(2562, 77)), 0);
    EXPECT_EQ(ware.Money(), 77u);
    // The record carries 32 bits of an amount that needs 64; taking it anyway would change 77 to
    // 5.
    EXPECT_EQ(Parse(GameRecordWriter(2560).U32(5).Record()), 0) << "a cut money record changes nothing";
    EXPECT_EQ(ware.Money(), 77u);
}

TEST_F(ItemMessagesTest, WarehouseMoveAnswers) {
    struct Case {
        uint16_t id;
        int32_t result;
        const char16_t* text;  // null: none
        bool closes;
    };
    // Results -1 and -4 find their own texts and -10 has the charge item text. The unlisted -9 and
    // 3 both fall back to text 99. Only 0, -4 and -10 leave the window open.
    const Case cases[] = {
        {2555, 0, nullptr, false},          {2557, -1, u"ware err 1", true},  {2555, -4, u"ware err 4", false},
        {2557, -10, u"charge item", false}, {2555, -9, u"ware err 99", true}, {2557, 3, u"ware err 99", true},
    };
    CWarehouseManager& ware = CWarehouseManager::Instance();
    for (const Case& c : cases) {
        ClearChatLogLines();
        // The window is opened again for each row, because the row before may have closed it.
        ware.OpenWindowHidden();
        ware.ShowWindow();
        ware.SetBusy(true);
        // The check on Begin also proves that the previous row's answer released its move.
        ASSERT_TRUE(ware.Moves().Begin({9, 1, true}));
        EXPECT_EQ(Parse(realm::WarehouseResultRecord(c.id, c.result)), 0);
        EXPECT_FALSE(ware.Busy()) << c.result;
        EXPECT_FALSE(ware.Moves().Pending().has_value()) << c.result;
        EXPECT_EQ(ware.WindowOpen(), !c.closes) << c.result;
        EXPECT_EQ(ChatTexts(), c.text ? std::vector<std::u16string>{c.text} : std::vector<std::u16string>{})
            << c.result;
    }
}

// The little-endian words of the first queued event, and its type.
std::vector<uint32_t> FrontEventWords(int32_t* type, size_t words) {
    const DeferredEvent* e = GetDeferredEventQueue().Front();
    // With an empty queue the type is left unchanged, so callers set it to 0 first.
    if (!e) return {};
    *type = e->type;
    std::vector<uint32_t> out;
    // Reads four bytes per word with no check against the event's size, so ask only for words that
    // lie within its data.
    for (size_t i = 0; i < words; ++i) {
        const uint8_t* p = e->data + 4 * i;
        // The top byte is made unsigned before its shift; as a signed int, a byte of 0x80 or more
        // would not fit. The reinforcement test reads 0xFFFFFFFF this way.
        out.push_back(static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24);
    }
    return out;
}

TEST_F(ItemMessagesTest, ShopListsAndEventCommandsPostTheirEvents) {
    struct Case {
        std::vector<uint8_t> record;
        int32_t type;
        std::vector<uint32_t> words;
    };
    // In the three sound events the second word tells them apart: 0 plays, 1 stops and 2 changes.
    // The shop events carry only the low half of the 64-bit values, so 0x500000006 appears as 6
    // and 0x900000003 as 3.
    const Case cases[] = {
        {realm::EventValueRequestRecord(77), 9, {0, 77}},
        {realm::EventSoundPlayRecord(2030, 1, 0, 80, 5), 8, {0, 0, 2030, 1, 0, 80, 5}},
        {realm::EventSoundStopRecord(2030), 8, {0, 1, 2030}},
        {realm::EventSoundChangeRecord(2030, 9, 3), 8, {0, 2, 2030, 9, 3}},
        {realm::ShopBuyListRecord(4, {1001, 1002}, 0x500000006ull, 0x700000008ull, 2), 18,
         {0, 4, 2, 6, 8, 2, 0, 0, 1001, 1002, 0}},
        {realm::ShopSellListRecord(4, 5, 0x900000003ull), 19, {4, 5, 3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so that the front event belongs to the record just parsed.
        GetDeferredEventQueue().Reset();
        EXPECT_EQ(Parse(c.record), 0);
        int32_t type = 0;
        EXPECT_EQ(FrontEventWords(&type, c.words.size()), c.words) << c.type;
        EXPECT_EQ(type, c.type);
    }

    // Fourteen item ids are past the buy list's limit: nothing is posted.
    GetDeferredEventQueue().Reset();
    EXPECT_EQ(Parse(realm::ShopBuyListRecord(4, std::vector<uint32_t>(14, 1001), 1, 2, 0)), 0);
    EXPECT_EQ(GetDeferredEventQueue().Front(), nullptr);
}

// Value C of each shop list becomes the own player's shop value; a list
// past its limit changes nothing.
TEST_F(ItemMessagesTest, ShopListsSetTheOwnPlayersShopValue) {
    // The tasks must exist before the own character record creates the player that the shop lists
    // write to.
    InitGameTasks();
    ASSERT_EQ(Parse(realm::GamePeer::MyCharacterInfoRecord(realm::EnteringCharacter{})), 0);
    const CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(Parse(realm::ShopBuyListRecord(4, {1001, 1002}, 0x500000006ull, 0x700000008ull, 2)), 0);
    // The player keeps all 64 bits, while the event posted by the same list holds only the low
    // half, 8.
    EXPECT_EQ(me->GetShopValue(), 0x700000008ull);
    EXPECT_EQ(Parse(realm::ShopSellListRecord(4, 5, 0x900000003ull)), 0);
    EXPECT_EQ(me->GetShopValue(), 0x900000003ull) << "the last list's value C";
    EXPECT_EQ(Parse(realm::ShopBuyListRecord(4, std::vector<uint32_t>(14, 1001), 1, 2, 0)), 0);
    // Had the oversized list been applied, the value would be 2.
    EXPECT_EQ(me->GetShopValue(), 0x900000003ull);
    GetDeferredEventQueue().Reset();
    // The player is released before the root task is killed, in the reverse order of the set-up.
    ReleaseMyPlayer();
    KillRootTask();
}

// Adds the repair, reinforcement, charge shop and gift side to the item fixture. Each override
// calls its base version: SetUp first, so that items and texts exist, and TearDown last.
class ItemServiceMessagesTest : public ItemMessagesTest {
protected:
    void SetUp() override {
        ItemMessagesTest::SetUp();
        game_test::LoadTexts(
            "GAME_REPAIR_HAVENT_ITEM,\"nothing to repair\"\n"
            "GAME_REINFORCE_OK,\" reinforced\"\n"
            "GAME_REINFORCE_ERR0,\" failed\"\n"
            "GAME_REINFORCE_ERR4,\"err 4\"\n"
            "GAME_REINFORCE_ERR5,\"err 5\"\n"
            "GAME_REINFORCE_ERR5_DLG,\"err 5 box\"\n");
        RepairState::Instance().Reset();
        ReinforceSession::Instance().Reset();
        CloseAllMsgBoxes();
        // Counts the end messages of the repair dialogue in place of sending them. The function
        // captures the fixture, so TearDown restores the default.
        GetItemServiceSends().repairClose = [this] {
            ++repairCloses_;
            return 0;
        };
    }
    void TearDown() override {
        GetItemServiceSends() = DefaultItemServiceSends();
        CloseAllMsgBoxes();
        ItemMessagesTest::TearDown();
    }
    int32_t repairCloses_ = 0;
};

TEST_F(ItemServiceMessagesTest, ARepairListWithoutRepairableItemsEndsTheDialogue) {
    EXPECT_EQ(Parse(realm::RepairOpenRecord(5055, {})), 0);
    EXPECT_FALSE(IsRepairWndOpen());
    EXPECT_EQ(repairCloses_, 1) << "an empty list answers with the end message";
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    // The sword and the potion take no repair (no maximum durability in
    // their rows): the maximum repair list is refused the same way.
    EXPECT_EQ(Parse(realm::RepairOpenRecord(5058, {kSword, kPotion})), 0);
    EXPECT_FALSE(IsRepairWndOpen());
    EXPECT_EQ(RepairState::Instance().Count(), 0);
    // The counter runs through the whole test: one end message for each refused list.
    EXPECT_EQ(repairCloses_, 2);
    EXPECT_EQ(GetOpenMsgBoxes().size(), 2u);
}

TEST_F(ItemServiceMessagesTest, ReinforceOpensAtOnceOrThroughEvent26) {
    ReinforceSession& session = ReinforceSession::Instance();
    ItemRecord sword{};
    // The serial is given the same number as the item id, so the record's first entry finds this
    // item in the bag, while 99999 finds nothing.
    sword.Serial = kSword;
    sword.ItemId = kSword;
    sword.Place = 2;
    sword.Count = 1;
    items().PutItemRecord(sword);
    // The last argument chooses the road: 0 fills the session at once and 1 posts an event.
    EXPECT_EQ(Parse(realm::ReinforceOpenRecord({kSword, 99999}, 7, 0xFF, 0xFFFE, 0)), 0);
    EXPECT_EQ(session.baseSerials, (std::vector<uint32_t>{kSword})) << "an item the bag lacks is dropped";
    EXPECT_EQ(session.price, 7u);
    EXPECT_EQ(session.bonus, 0xFF);
    EXPECT_EQ(session.rate, 0xFFFE) << "the rate is unsigned";
    // Cleared so that the empty list below shows the second record left the session alone.
    session.Reset();
    EXPECT_EQ(Parse(realm::ReinforceOpenRecord({kSword, kPotion}, 7, 0xFF, 0xFFFE, 1)), 0);
    EXPECT_TRUE(session.baseSerials.empty()) << "deferred";
    int32_t type = 0;
    // The first word is the number of ids. The potion is carried along though the bag lacks it, so
    // the event road does not filter what it queues. As signed values 0xFF and 0xFFFE are -1 and
    // -2, hence the F digits in front.
    EXPECT_EQ(FrontEventWords(&type, 6), (std::vector<uint32_t>{2, 7, 0xFFFFFFFF, 0xFFFFFFFE, kSword, kPotion}))
        << "the bonus and the rate are widened with their sign";
    EXPECT_EQ(type, kEventReinforceList);
}

TEST_F(ItemServiceMessagesTest, ReinforceResults) {
    ReinforceSession& session = ReinforceSession::Instance();
    // The result record does not name an item, so the texts take the name from the request kept in
    // the session.
    session.request.baseItemId = 1002;
    // 1 is success and 0 is failure; both texts start with a space because they follow the item
    // name.
    EXPECT_EQ(Parse(realm::ReinforceResultRecord(1, 0)), 0);
    EXPECT_EQ(Parse(realm::ReinforceResultRecord(0, 0)), 0);
    EXPECT_EQ(Parse(realm::ReinforceResultRecord(-5, 44)), 0);
    EXPECT_EQ(session.rate, 44) << "-5 brings the new rate";
    EXPECT_EQ(Parse(realm::ReinforceResultRecord(-4, 0)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"Item1002 reinforced", u"Item1002 failed", u"err 5", u"err 4"}));
    ASSERT_GE(GetOpenMsgBoxes().size(), 2u);
}

TEST_F(ItemServiceMessagesTest, TransformAnswersAndTheExchangeWindow) {
    game_test::LoadTexts(
        "GAME_ITEMTRANS_ERROR,\"trans err\"\n"
        "GAME_ITEMTRANS_ERROR_EVENT,\"trans event\"\n"
        "GAME_ITEMTRANS_ERROR_FLAG,\"trans flag\"\n");
    // Which answers close the material window is the window tests' road.
    struct Case {
        uint16_t id;
        int32_t result;
        const char16_t* text;
        bool closes;
    };
    // The two messages disagree on -2: 7871 gives the flag text and 7873 the general error. Both
    // give no text for 0, and an unlisted result such as 5 falls back to the general error.
    const Case cases[] = {
        {7871, -3, u"trans err", false},  {7871, 5, u"trans err", false}, {7871, -2, u"trans flag", true},
        {7871, -14, u"trans event", true}, {7871, 0, nullptr, true},      {7873, -2, u"trans err", false},
        {7873, -14, u"trans event", true}, {7873, 0, nullptr, true},
    };
    int32_t refreshes = 0;
    GetItemWindowHooks().itemsChanged = [&refreshes](uint32_t) { ++refreshes; };
    for (const Case& c : cases) {
        ClearChatLogLines();
        EXPECT_EQ(Parse(GameRecordWriter(c.id).U32(static_cast<uint32_t>(c.result)).Record()), 0);
        EXPECT_EQ(ChatTexts(), c.text ? std::vector<std::u16string>{c.text} : std::vector<std::u16string>{});
    }
    // One refresh for each of the eight rows, failures included.
    EXPECT_EQ(refreshes, 8) << "every answer refreshes the item windows";

    ItemExChgSession& exchange = ItemExChgSession::Instance();
    exchange.Reset();
    // An empty record serves as a marker: if the session were rebuilt, this single entry would go.
    exchange.SetCandidates({ItemRecord{}});
    EXPECT_EQ(Parse(GameRecordWriter(1552).U32(0).Record()), 0);
    EXPECT_EQ(exchange.Candidates().size(), 1u) << "a closed window is not rebuilt";
    EXPECT_EQ(Parse(GameRecordWriter(1550).U32(9).Record()), 0);
    // Unlike 1552, 1550 acts without an open window: it stores the id and clears the old
    // candidates.
    EXPECT_EQ(exchange.ExchangeId(), 9) << "the session starts over for the exchange id";
    EXPECT_TRUE(exchange.Candidates().empty());
}

// The release answer ends at the item detail window that asked for it: done
// and the event refusal close it, another refusal leaves it for a new try.
TEST_F(ItemServiceMessagesTest, ReleaseAnswersCloseTheItemDetailWindow) {
    vanta::GetUIState() = vanta::UIState{};
    // The detail window needs a desktop to open on. This one lives on the stack, so it is
    // destroyed and the UI state reset before the test returns.
    vanta::CCtrlDesktop desktop;
    vanta::CCtrlDesktop::SetInstance(&desktop);
    ASSERT_EQ(desktop.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768}, nullptr, 0),
              1);
    const std::unique_ptr<platform::font::FontSystem> fonts = platform::font::CreateHeadlessFontSystem();
    // Declared after the font system it refers to, so it is destroyed first and never outlives it.
    const platform::font::ScopedFontSystem scopedFonts{*fonts};
    HoldThreeItems();
    const ItemRecord* potion = items().FindItem(1);
    ASSERT_NE(potion, nullptr);
    for (const auto& [result, closes] : {std::pair{-2, false}, std::pair{0, true}, std::pair{-14, true}}) {
        // Opened in each round, since two of the three answers close it. After -2 the window is
        // still open and is simply asked for again.
        OpenItemInfo(0, 0, potion->Master, 1, 0);
        ASSERT_TRUE(IsItemInfoOpen());
        EXPECT_EQ(Parse(GameRecordWriter(7873).U32(static_cast<uint32_t>(result)).Record()), 0);
        EXPECT_EQ(IsItemInfoOpen(), !closes) << result;
    }
    CloseItemInfo();
    desktop.Destroy();
    vanta::GetUIState() = vanta::UIState{};
}

TEST_F(ItemServiceMessagesTest, PotentialForceOffersAndResults) {
    game_test::LoadTexts(
        "GAME_POTENTIALFORCE_OK,\" awakened\"\n"
        "GAME_POTENTIALFORCE_ERR2,\"force 2\"\n"
        "GAME_POTENTIALFORCE_ERR6,\"force 6\"\n");
    PotentialForceSession& session = PotentialForceSession::Instance();
    session.Reset();
    // Three ids but the second byte column holds two entries: dropped.
    GameRecordWriter bad(8022);
    const uint8_t three = 3;
    // The three byte columns hold 3, 2 and 3 entries, so the middle one disagrees with the three
    // ids.
    bad.Raw(&three, 1).U32(kSword).U32(kPotion).U32(kSword).Bytes("abc", 3).Bytes("ab", 2).Bytes("abc", 3).U8(1).U16(2);
    EXPECT_EQ(Parse(bad.Record()), 0);
    EXPECT_TRUE(session.Offers().empty());

    GameRecordWriter good(8022);
    const uint8_t two = 2;
    // The low byte 0xFD is read as signed, which makes the lowest change -3 and not 253.
    const uint8_t types[] = {0, 5}, lows[] = {1, 0xFD}, highs[] = {2, 4};
    good.Raw(&two, 1).U32(kSword).U32(kPotion).Bytes(types, 2).Bytes(lows, 2).Bytes(highs, 2).U8(1).U16(120);
    EXPECT_EQ(Parse(good.Record()), 0);
    ASSERT_EQ(session.Offers().size(), 2u);
    EXPECT_EQ(session.Offers()[1].itemId, static_cast<int32_t>(kPotion));
    EXPECT_EQ(session.Offers()[1].type, 5);
    EXPECT_EQ(session.Offers()[1].lowest, -3) << "the changes are signed";
    EXPECT_EQ(session.Offers()[1].highest, 4);
    EXPECT_TRUE(session.BonusMode());
    EXPECT_EQ(session.Rate(), 120);

    // As a signed byte 0xFA is -6, so this answer shows "force 6" besides bringing the rate 33.
    // The 0xFE below is -2 and shows "force 2".
    EXPECT_EQ(Parse(GameRecordWriter(8024).U8(0xFA).U16(33).Record()), 0);
    EXPECT_EQ(session.Rate(), 33) << "250 brings the new rate";
    EXPECT_EQ(Parse(GameRecordWriter(8024).U8(0xFE).U16(0).Record()), 0);
    // The item has to be in the bag before it can be offered and chosen; a result of 0 would mean
    // it was not added.
    ASSERT_NE(CItemManager::Instance().AddItemFromFields(91, kSword, 2, 1, 0, 0, 0, 0, 0, 1), 0u);
    const uint32_t offered[] = {91};
    session.SetItemList(offered, 1);
    session.ChooseItem(0);
    session.SendRequest();  // the answer names the item the request was for
    EXPECT_EQ(Parse(GameRecordWriter(8024).U8(0).U16(0).Record()), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"force 6", u"force 2", u"Item1002 awakened"}));
}

TEST_F(ItemServiceMessagesTest, ChargeShopCategoriesItemsAndBalance) {
    CChargeShopManager& shop = CChargeShopManager::Instance();
    shop.Reset();
    GameRecordWriter open(1600);
    const uint8_t two = 2, one = 1;
    // The layout is the balance, a count with the names, then a count with the ids. The two lists
    // have their own counts, which is why they can differ in length.
    open.U32(500).Raw(&two, 1).Text("Hats").Text("Pets").Raw(&two, 1).U32(10).U32(20);
    EXPECT_EQ(Parse(open.Record()), 0);
    EXPECT_EQ(shop.Balance(), 500);
    ASSERT_EQ(shop.Categories().size(), 2u);
    EXPECT_EQ(shop.Categories()[1].name, u"Pets");
    int32_t type = 0;
    EXPECT_EQ(FrontEventWords(&type, 1), (std::vector<uint32_t>{0}));
    EXPECT_EQ(type, kEventChargeShopOpen);

    GameRecordWriter uneven(1600);
    uneven.U32(1).Raw(&two, 1).Text("A").Text("B").Raw(&one, 1).U32(30);
    EXPECT_EQ(Parse(uneven.Record()), 0);
    // "A" pairs with 30, and "B" is dropped because no id is left for it.
    ASSERT_EQ(shop.Categories().size(), 1u) << "names and ids pair up to the shorter list";
    EXPECT_EQ(shop.Categories()[0].id, 30);
    // The uneven record replaced the categories, so the good list is sent again to bring back
    // category 20 for the steps below.
    open = GameRecordWriter(1600);
    open.U32(500).Raw(&two, 1).Text("Hats").Text("Pets").Raw(&two, 1).U32(10).U32(20);
    EXPECT_EQ(Parse(open.Record()), 0);

    // Price first, then the item id.
    EXPECT_EQ(Parse(GameRecordWriter(1615).U32(20).Record()), 0);
    EXPECT_EQ(shop.CurrentCategory(), 20);
    EXPECT_EQ(Parse(GameRecordWriter(1616).U32(150).U32(kSword).Text("Sharp$Rand shiny").Record()), 0);
    // An item without a master record is still listed, with an empty name.
    EXPECT_EQ(Parse(GameRecordWriter(1616).U32(2).U32(777777).Text("").Record()), 0);
    ASSERT_EQ(shop.Catalog().size(), 2u);
    EXPECT_EQ(shop.Catalog()[0].price, 150);
    EXPECT_EQ(shop.Catalog()[0].name, u"Item1002");
    // The two characters "$R" become a line break.
    EXPECT_EQ(shop.Catalog()[0].description, u"Sharp\nand shiny");
    EXPECT_TRUE(shop.Catalog()[1].name.empty());
    EXPECT_EQ(Parse(realm::EmptyRecord(1617)), 0);
    EXPECT_EQ(Parse(GameRecordWriter(1615).U32(99).Record()), 0);
    EXPECT_TRUE(shop.Catalog().empty());
    // 99 is not one of the categories, so the current one stays at 20.
    EXPECT_EQ(shop.CurrentCategory(), 20);
    // The result comes first and the balance second, as in the gift answer 1676.
    EXPECT_EQ(Parse(GameRecordWriter(1621).U32(0).U32(120).Record()), 0);
    EXPECT_EQ(shop.Balance(), 120);
    EXPECT_EQ(shop.Remainder(), 120);
}

TEST_F(ItemServiceMessagesTest, GiftResults) {
    game_test::LoadTexts(
        "GAME_SMSG_GIFT_SYSTEM_RESULT0,\"gift sent\"\n"
        "GAME_SMSG_GIFT_SYSTEM_RESULT3,\"gift err 3\"\n"
        "GAME_SMSG_GIFT_SYSTEM_R_RESULT1,\"receive err\"\n");
    CChargeShopManager& shop = CChargeShopManager::Instance();
    shop.Reset();
    EXPECT_EQ(Parse(GameRecordWriter(1676).U32(0).U32(80).Record()), 0);
    EXPECT_EQ(shop.Balance(), 80);
    // The record carries 5 as its balance, but a failed result means that it is not taken over.
    EXPECT_EQ(Parse(GameRecordWriter(1676).U32(static_cast<uint32_t>(-3)).U32(5).Record()), 0);
    EXPECT_EQ(shop.Balance(), 80) << "a refused gift keeps the balance";
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"gift sent", u"gift err 3"}));
    // Success and refusal each open one box.
    EXPECT_EQ(GetOpenMsgBoxes().size(), 2u);

    CGiftMng& gifts = CGiftMng::GetInstance();
    // The fixture does not reset the gift manager, so the test empties it before use and again
    // when its gifts are no longer needed.
    gifts.Clear();
    const uint32_t items[1] = {5001};
    const uint16_t counts[1] = {2};
    gifts.OnGiftArrived(7, u"A", u"", items, 1, counts, 1, 0);
    gifts.OnGiftArrived(8, u"B", u"", items, 1, counts, 1, 0);
    // The result comes before the gift id: 0 keeps gift 7 in the list with nothing left unopened,
    // while 1 removes gift 8.
    EXPECT_EQ(Parse(GameRecordWriter(1681).U32(0).U32(7).Record()), 0);
    EXPECT_EQ(gifts.Find(7)->unopened, 0) << "received";
    EXPECT_EQ(Parse(GameRecordWriter(1681).U32(1).U32(8).Record()), 0);
    EXPECT_EQ(gifts.Find(8), nullptr) << "declined: gone";
    EXPECT_EQ(Parse(GameRecordWriter(1681).U32(5).U32(7).Record()), 0);
    EXPECT_NE(gifts.Find(7), nullptr) << "another result changes nothing";
    gifts.Clear();
    ClearChatLogLines();
    // The gifts have been cleared by now, so the refusal text does not depend on finding the gift.
    EXPECT_EQ(Parse(GameRecordWriter(1681).U32(static_cast<uint32_t>(-1)).U32(8).Record()), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"receive err"}));
}

}  // namespace
