// The item detail window's possess and try-on buttons: which items show
// them, the possess menu's places, the road from the realm's items through
// the menu to the possession the realm reads (6050) and grants (6051), and
// the try-on opening the item's preview window.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "chara/partner_tables.h"
#include "services/log/log_lines.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/try_items_keeper.h"
#include "tools/status_samples.h"
#include "ui/framework/popup_menu.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/shop/try_on_windows.h"

namespace {

constexpr int32_t kRideOwlItem = 6785;       // a partner whose row may not possess
constexpr int32_t kFurnitureItem = 6786;     // a stool
constexpr int32_t kArrowItem = 6787;         // arrows take no partner
constexpr int32_t kHeadPartItem = 6788;      // a head part (kind 126)
constexpr uint32_t kOwnSwordSerial = 1563;   // right hand (place 14)
constexpr uint32_t kOwnArrowSerial = 1564;   // the pendant place (10)
constexpr uint32_t kOwnCoatSerial = 1565;    // armour (11)
// Serial of a dye record that the try-on test sends without the 0x1 flag, which ReceiveItems sets
// on the worn items.
constexpr uint32_t kUnjudgedDyeSerial = 1566;

// Each test works on a real connection to a game peer: items reach CItemManager as records the
// peer sends, Show opens the details on one of them, and a button click either opens a menu or
// window or sends a request that the peer answers. The item and partner tables are filled locally,
// since the details look up an item's kind there.
class ItemInfoActionsTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::StatusSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        // Field 168 of a partner item names its partner row: the owl's "2" leads to Sable owl and
        // the ride owl's "3" to Drake, both loaded below. Changing a row number in one table needs
        // the same change in the other.
        game_test::LoadItems({{static_cast<int32_t>(realm::kRealmOwlItem), "PARTNER", {{168, "2"}}},
                              {kRideOwlItem, "PARTNER", {{168, "3"}}},
                              {static_cast<int32_t>(realm::kRealmDyeItem), "USE", {{20, "3"}}},
                              {static_cast<int32_t>(realm::kRealmDanceBookItem), "USE", {}},
                              {kFurnitureItem, "FURNITURE", {}},
                              {kArrowItem, "ARROW", {}},
                              {kHeadPartItem, "PARTS_HEAD", {}},
                              {5002, "SHORT_SWORD", {}},
                              {5302, "ARMOR_UPPER", {}}});
        const std::string partners = "2,Sable owl,3001,0.8,0,1,BIRD,1\r\n3,Drake,3001,1.0,0,0,ANIMAL,1\r\n";
        ASSERT_TRUE(CPartnerTables::Instance().LoadPartnerTable(partners.data(), partners.size()));
        // The try-on window is a single instance that outlives a test, so it is closed and reset
        // here as well as in TearDown; otherwise a selector or open state from an earlier test
        // could decide an expectation.
        CTryOnWindow::Instance().Close();
        CTryOnWindow::Instance().Reset();
    }
    void TearDown() override {
        // Menus and windows go first, while the tables they were opened from are still loaded; the
        // base fixture is taken down last, the reverse of SetUp.
        ClosePopupMenus();
        CTryOnWindow::Instance().Close();
        CTryOnWindow::Instance().Reset();
        CPartnerTables::Instance().Clear();
        ItemWindowFixture::TearDown();
    }
    // The realm's three items and the own worn sword, arrows and coat.
    void ReceiveItems(bool worn) {
        std::vector<std::vector<uint8_t>> records = realm::TryItemsKeeper::InventoryRecords();
        if (worn) {
            // Each tuple is serial, item id and equipment place. The coat has to stay last,
            // because its serial is the one waited for below.
            for (const auto& [serial, itemId, place] : {std::tuple{kOwnSwordSerial, 5002u, uint8_t{14}},
                                                        std::tuple{kOwnArrowSerial, uint32_t{kArrowItem}, uint8_t{10}},
                                                        std::tuple{kOwnCoatSerial, 5302u, uint8_t{11}}}) {
                realm::RealmItem item = realm::RealmItemOf(serial, itemId, place);
                // The judged flag, set before the record is built from the item.
                item.flags = 0x1;
                records.push_back(realm::ItemUpdateRecord(item));
            }
        }
        // The records are sent in order, so finding the last serial means the earlier ones have
        // been handled too. Without worn items this relies on InventoryRecords ending with the
        // dance book.
        const uint32_t last = worn ? kOwnCoatSerial : realm::kRealmDanceBookSerial;
        // A failing ASSERT leaves only this helper, not the test that called it, so the test's own
        // lines still run afterwards.
        for (const std::vector<uint8_t>& record : records) ASSERT_TRUE(connection_.Peer().Send(record));
        ASSERT_TRUE(game_peer_test::PollUntil(
            [last] { return CItemManager::Instance().FindItem(static_cast<int32_t>(last)) != nullptr; }));
    }
    // The master row is found by item id and the owned record by serial; serial 0 opens the
    // details of an item the player does not own.
    static void Show(uint32_t itemId, uint32_t serial) {
        OpenItemInfo(100, 100, CItemContainer::Instance().Find(static_cast<int32_t>(itemId)), static_cast<int32_t>(serial), 0);
        ASSERT_TRUE(IsItemInfoOpen());
    }
    // Copies the texts out, so the result stays usable after the menu closes. No open menu gives
    // an empty list, the same as a menu without entries.
    static std::vector<std::u16string> MenuTexts() {
        std::vector<std::u16string> texts;
        const CPopupMenu* menu = GetCurrentPopupMenu();
        if (menu == nullptr) return texts;
        for (int32_t i = 0; i < menu->itemCount; ++i) texts.emplace_back(menu->items[i].text);
        return texts;
    }
    // Reading also empties the log, so a call whose result is dropped serves to discard earlier
    // lines.
    static std::vector<std::u16string> LogLines() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        ClearChatLogLines();
        return out;
    }
};

// Checks the rules as plain functions, without a window or connection. It loads its own table, in
// which 6788 is a bullet, while the fixture's table makes the same id a head part.
TEST(ItemInfoActionRules, PossessPlacesAndTheCarrierFormsSeats) {
    game_test::LoadItems({{5002, "SHORT_SWORD", {}}, {6787, "ARROW", {}}, {6788, "BULLET", {}}, {6789, "CARD", {}},
                          {6790, "THROW", {}}, {5302, "ARMOR_UPPER", {}}});
    const auto item = [](int32_t id) { return CItemContainer::Instance().Find(id); };
    struct Case {
        bool carrier;
        // The index is the possess place, and a null entry is a place with nothing worn.
        std::array<const ItemMasterRecord*, 4> worn;
        std::vector<int32_t> answers;
    };
    // An answer is 109 plus the place's index: the sword at 0 gives 109 and the coat at 3 gives
    // 112, while the empty place 1 and the arrows at 2 are left out. Bullets, cards, thrown items
    // and arrows give no answer at all. The carrier form offers its three seats, 119 to 121, even
    // with nothing worn.
    const Case cases[] = {
        {false, {item(5002), nullptr, item(6787), item(5302)}, {109, 112}},
        {false, {item(6788), item(6789), item(6790), item(6787)}, {}},
        {false, {nullptr, nullptr, nullptr, nullptr}, {}},
        {true, {nullptr, nullptr, nullptr, nullptr}, {119, 120, 121}},
    };
    for (const Case& c : cases) EXPECT_EQ(ItemInfoPossessAnswers(c.carrier, c.worn), c.answers);
    PartnerTableRow row;
    row.rideClass = 1;
    EXPECT_TRUE(ItemInfoPartnerPossessable(&row));
    row.rideClass = 0;
    EXPECT_FALSE(ItemInfoPartnerPossessable(&row));
    // An item without a partner row is refused, not read through the null pointer.
    EXPECT_FALSE(ItemInfoPartnerPossessable(nullptr));
}

TEST_F(ItemInfoActionsTest, TheOwlPossessesAWornPlaceThroughTheMenu) {
    ReceiveItems(true);
    Show(realm::kRealmOwlItem, realm::kRealmOwlSerial);
    CItemInfo& info = CItemInfo::Instance();
    EXPECT_TRUE(info.PossessShown());
    EXPECT_FALSE(info.TryOnShown()) << "a partner is not tried on";

    ClickButton(info, kItemInfoPossess);
    ASSERT_TRUE(IsPopupMenuOpen());
    // Of the four places only two remain: the sword worn at 14 is possess place 0 and the coat
    // worn at 11 is possess place 3.
    EXPECT_EQ(MenuTexts(), (std::vector<std::u16string>{LookupTextF("GAME_POSSESS_PLACE_%d", 0),
                                                         LookupTextF("GAME_POSSESS_PLACE_%d", 3)}))
        << "the arrows' place takes no partner, the empty left hand neither";
    // Answers count by place, not by position in the menu: the coat is the second entry, yet its
    // answer is the first one plus 3.
    GetCurrentPopupMenu()->Choose(kItemInfoPossessFirst + 3);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(6050);
    ASSERT_NE(sent, nullptr);
    // The serial stands big-endian in bytes 2 to 5, after the two-byte message number, and the
    // place follows in byte 6.
    EXPECT_EQ(game_peer_test::Be32(*sent, 2), realm::kRealmOwlSerial);
    EXPECT_EQ((*sent)[6], 3);
    // The peer handles the request on its own time, so its state is polled. Place and serial
    // together show that the realm took the same partner to the same place that was sent.
    ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().TryItems().PossessedPlace() == 3; }));
    EXPECT_EQ(connection_.Peer().TryItems().PossessedSerial(), realm::kRealmOwlSerial);

    // The menu is opened a second time because the choice above ended the first; only an open menu
    // can show that closing the details takes it along.
    ClickButton(info, kItemInfoPossess);
    ASSERT_TRUE(IsPopupMenuOpen());
    CloseItemInfo();
    EXPECT_FALSE(IsPopupMenuOpen()) << "the menu goes with its window";
}

TEST_F(ItemInfoActionsTest, NothingWornToPossessIsRefusedInTheLog) {
    ReceiveItems(false);
    Show(realm::kRealmOwlItem, realm::kRealmOwlSerial);
    // Drops whatever was logged while the items arrived, so the comparison below sees only what
    // the click wrote.
    LogLines();
    ClickButton(CItemInfo::Instance(), kItemInfoPossess);
    EXPECT_FALSE(IsPopupMenuOpen());
    EXPECT_EQ(LogLines(), (std::vector<std::u16string>{u"Nothing is worn that could be possessed."}));
}

TEST_F(ItemInfoActionsTest, WhoShowsThePossessButton) {
    ReceiveItems(false);
    // A copy, not a pointer into the manager, since the whole bag is replaced from it further
    // down.
    ItemRecord locked = *CItemManager::Instance().FindItem(static_cast<int32_t>(realm::kRealmOwlSerial));
    struct Case {
        uint32_t itemId, serial;
        bool shown;
        const char* why;
    };
    const Case cases[] = {
        {realm::kRealmOwlItem, realm::kRealmOwlSerial, true, "owned, its row may possess"},
        {realm::kRealmOwlItem, 0, false, "not owned"},
        {static_cast<uint32_t>(kRideOwlItem), 0, false, "its row may not possess"},
        {realm::kRealmDyeItem, realm::kRealmDyeSerial, false, "no partner"},
    };
    for (const Case& c : cases) {
        Show(c.itemId, c.serial);
        EXPECT_EQ(CItemInfo::Instance().PossessShown(), c.shown) << c.why;
    }
    // Same item and serial as the first case, so the lock bit 0x80 alone turns the shown button
    // into a hidden one. The bag now holds just this record.
    locked.ItemFlags |= 0x80;
    CItemManager::Instance().ReplaceAllFromRecords({locked});
    Show(realm::kRealmOwlItem, realm::kRealmOwlSerial);
    EXPECT_FALSE(CItemInfo::Instance().PossessShown()) << "a locked partner";
}

// A refresh follows the shown item: when its serial came to hold another
// item, to the first bag item of the shown item's name; with none, the
// window stays as it was.
TEST_F(ItemInfoActionsTest, ARefreshFollowsTheShownItemByItsNameWhenItsSerialHoldsAnother) {
    ReceiveItems(false);
    CItemManager& items = CItemManager::Instance();
    const int32_t dyeSerial = static_cast<int32_t>(realm::kRealmDyeSerial);
    // A copy of the first dye under a new serial gives the bag two items of the same name, which
    // is what the refresh searches by.
    ItemRecord second = *items.FindItem(dyeSerial);
    second.Serial = 1570;
    ASSERT_NE(items.PutItemRecord(second), 0u);
    Show(realm::kRealmDyeItem, realm::kRealmDyeSerial);
    CItemInfo& info = CItemInfo::Instance();
    // Kept to compare by address later: the window must still point at the dye's row after its
    // serial has moved.
    const ItemMasterRecord* dye = info.Master();

    // Puts a book under the dye's serial, as when a serial is given to another item. The bag then
    // holds a book under the old serial and a dye under 1570, so the refresh has to move to 1570.
    ItemRecord changed = *items.FindItem(dyeSerial);
    changed.ItemId = realm::kRealmDanceBookItem;
    ASSERT_NE(items.PutItemRecord(changed), 0u);
    RefreshItemInfo();
    ASSERT_TRUE(IsItemInfoOpen());
    EXPECT_EQ(info.Serial(), 1570) << "the other dye of the bag";
    EXPECT_EQ(info.Master(), dye);
    // The request is checked apart from the window, because a request left at the old serial would
    // make the buttons act on the book.
    EXPECT_EQ(GetItemInfoRequest().serial, 1570) << "the buttons act on it";

    // No dye is left: nothing changes.
    second.ItemId = realm::kRealmDanceBookItem;
    ASSERT_NE(items.PutItemRecord(second), 0u);
    RefreshItemInfo();
    ASSERT_TRUE(IsItemInfoOpen());
    EXPECT_EQ(info.Serial(), 1570);
    EXPECT_EQ(info.Master(), dye);

    // The serial is gone from the bag: the window closes.
    items.RemoveItem(1570);
    // A serial that holds another item keeps the window open, but one that is gone closes it, even
    // though other items remain in the bag.
    RefreshItemInfo();
    EXPECT_FALSE(IsItemInfoOpen());
}

TEST_F(ItemInfoActionsTest, TheTryOnButtonOpensTheItemsPreview) {
    ReceiveItems(false);
    Show(realm::kRealmDyeItem, realm::kRealmDyeSerial);
    CItemInfo& info = CItemInfo::Instance();
    ASSERT_TRUE(info.TryOnShown());
    EXPECT_TRUE(info.TryOnEnabled());
    EXPECT_FALSE(info.TryOnShowsEquipment());
    vanta::Rect at;
    info.TryOnButton().GetRect(&at);
    EXPECT_EQ(at, (vanta::Rect{230, 29, 293, 47}));
    ClickButton(info, kItemInfoTryOn);
    EXPECT_TRUE(CTryOnWindow::Instance().IsOpen()) << "a dye opens the equipment try-on";
    // Selector 0 is the equipment view and 1, expected for the furniture below, the seat.
    EXPECT_EQ(CTryOnWindow::Instance().GetSelector(), 0);
    // Closed here so that the open window after the next click can only come from the furniture.
    CTryOnWindow::Instance().Close();

    // Furniture shows the seat; a book has nothing to try on.
    Show(static_cast<uint32_t>(kFurnitureItem), 0);
    ASSERT_TRUE(info.TryOnShown());
    ClickButton(info, kItemInfoTryOn);
    EXPECT_TRUE(CTryOnWindow::Instance().IsOpen());
    EXPECT_EQ(CTryOnWindow::Instance().GetSelector(), 1);
    Show(realm::kRealmDanceBookItem, realm::kRealmDanceBookSerial);
    EXPECT_FALSE(info.TryOnShown());

    // An unjudged dye keeps its button hidden.
    realm::RealmItem unjudged = realm::RealmItemOf(kUnjudgedDyeSerial, realm::kRealmDyeItem, 2);
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemUpdateRecord(unjudged)));
    ASSERT_TRUE(game_peer_test::PollUntil(
        [] { return CItemManager::Instance().FindItem(static_cast<int32_t>(kUnjudgedDyeSerial)) != nullptr; }));
    // Same item id as the dye that showed the button at the start, so only the record behind the
    // serial makes the difference.
    Show(realm::kRealmDyeItem, kUnjudgedDyeSerial);
    EXPECT_FALSE(info.TryOnShown());
}

// The details are the try-on windows' opener: a part's try-on opens at
// (12, 44) inside the details while no place is kept for it.
TEST_F(ItemInfoActionsTest, ThePartTryOnOpensOverTheDetails) {
    // The shell registers the details as an opener at start-up.
    TryOnOpener opener;
    // Reports the details' rectangle only while they are open; false tells the caller there is no
    // opener to place a window by.
    opener.rect = [](vanta::Rect* out) {
        if (!IsItemInfoOpen()) return false;
        *out = CItemInfo::Instance().GetAbsRect();
        return true;
    };
    RegisterTryOnOpener(try_on_opener::kItemInfo, std::move(opener));
    // Stands for no kept place. With a kept place the window would not have to open at the offset
    // from the details checked below.
    TryOnItemInfoPlace() = platform::Point{-1, -1};
    GetItemActionRules().ownPlayer = [] {  // a novice, who may wear the part
        OwnEquipView own;
        own.exists = true;
        own.level = 1;
        return own;
    };
    ReceiveItems(false);
    Show(static_cast<uint32_t>(kHeadPartItem), 0);
    CItemInfo& info = CItemInfo::Instance();
    ASSERT_TRUE(info.TryOnShown());
    ClickButton(info, kItemInfoTryOn);
    CPartTryOnWindow& part = CPartTryOnWindow::Instance();
    ASSERT_TRUE(part.IsOpen()) << "a part opens the part try-on";
    // The part has a window of its own, and the equipment try-on must stay closed beside it.
    EXPECT_FALSE(CTryOnWindow::Instance().IsOpen());
    const vanta::Rect details = info.GetAbsRect();
    const vanta::Rect at = part.GetAbsRect();
    // Measured from the details' actual rectangle, not from the position asked for: with details
    // at left 100 and top 100 the part opens at 112 and 144.
    EXPECT_EQ(at.left, details.left + 12);
    EXPECT_EQ(at.top, details.top + 44);
    // TearDown closes only the equipment try-on, so this test has to close and reset the part
    // window itself.
    part.Close();
    part.Reset();
    // The registration outlives the test; an empty opener takes the callback out again for the
    // tests that follow.
    RegisterTryOnOpener(try_on_opener::kItemInfo, TryOnOpener{});
}

}  // namespace
