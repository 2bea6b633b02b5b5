// Trance records through the game receive table: errors shown or silent, a
// trancer entering its host's place and hidden there, its release onto a
// cell with the own player's line, the catalogue and status transfer, and
// the own player's item trance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/player.h"
#include "engine3d/model.h"
#include "field/ground_attribute.h"
#include "game/item_manager.h"
#include "protocol/trance.h"
#include "protocol/tests/game_message_fixture.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/trance_records.h"
#include "windows/card/iris_card_replace_wnd.h"
#include "windows/item/item_info.h"
#include "windows/status/trans_windows.h"
#include "protocol/tests/test_ids.h"

namespace {

using protocol_test::kOwnId;

using protocol_test::kOtherId;

class TranceMessagesTest : public protocol_test::GameMessageTest {
protected:
    // The base fixture comes first, then texts and grid, and the two players last. Both pointers
    // are asserted, because each test uses them without checking again.
    void SetUp() override {
        GameMessageTestOn::SetUp();
        UseTexts(
            "GAME_SMSG_TRANCE_TRANCEERR3,\"host is busy\"\nGAME_LOG_REMOVE_POSSESS_EQUIP,\"%s released\"\n"
            "GAME_POSSESS_PLACE_1,\"right hand\"\nGAME_TRANSSTATUSWND_ERR-1,\"cannot transfer\"\n"
            "GAME_TRANSSTATUSWND_ERR-2,\"transfer failed\"\n");
        // Cells run from 0 to 19 on this grid. The release test depends on the size twice: for the
        // world position of a cell and for x 20 being the first column off the map.
        CGroundAttribute::SetGridSize(20, 20);
        CTransCatalogManager::Instance().Clear();
        CloseIrisCardReplaceWnd();
        me_ = EnterOwnPlayer();
        ASSERT_NE(me_, nullptr);
        other_ = AddOtherPlayer(kOtherId);
        ASSERT_NE(other_, nullptr);
    }
    // The catalogue, the windows and the grid size are shared by the whole process, so they are
    // put back before the base fixture takes the players down.
    void TearDown() override {
        CloseTransWindows();
        CTransCatalogManager::Instance().Clear();
        CloseIrisCardReplaceWnd();
        CGroundAttribute::SetGridSize(0, 0);
        GameMessageTestOn::TearDown();
    }
    // Reads the flag on the model itself, so the character must already have a model.
    static bool Hidden(CClientBaseChara* c) { return (c->GetModel()->flags & dxModel::kHidden) != 0; }
    // Both players are borrowed; they are set in SetUp and must not be deleted by a test.
    CMyPlayerChara* me_ = nullptr;
    CPlayer* other_ = nullptr;
};

TEST_F(TranceMessagesTest, ErrorsAreShownOrSilent) {
    // The arguments are the trancer, the host and a signed value: below zero it is an error, and
    // from 0 to 3 it is the place. An error's key uses the value without its sign, so -3 finds
    // TRANCEERR3, while -99 and -4 have no text here.
    EXPECT_EQ(Parse(realm::TranceRecord(kOtherId, kOwnId, -99)), 0);
    EXPECT_EQ(Parse(realm::TranceRecord(kOtherId, kOwnId, -4)), 0) << "no text: the client log only";
    EXPECT_TRUE(ChatTexts().empty());
    EXPECT_EQ(Parse(realm::TranceRecord(kOtherId, kOwnId, -3)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"host is busy"});
    EXPECT_FALSE(other_->IsPossessing());
    EXPECT_EQ(Parse(realm::TranceRecord(kOtherId, kOwnId, 4)), 0) << "a place past 3 is dropped";
    EXPECT_FALSE(other_->IsPossessing());
}

TEST_F(TranceMessagesTest, ATrancerEntersItsHostAndIsReleasedOntoACell) {
    // The link is kept on both sides: the trancer stores its host and seat index, and the host
    // stores the trancer's id under that place. The checks below cover both, since a release has
    // to undo both.
    EXPECT_EQ(Parse(realm::TranceRecord(kOtherId, kOwnId, 1)), 0);
    EXPECT_TRUE(other_->IsPossessing());
    EXPECT_EQ(other_->GetPossessionHostId(), static_cast<int32_t>(kOwnId));
    EXPECT_EQ(other_->GetSeatHostId(), static_cast<int32_t>(kOwnId));
    EXPECT_EQ(other_->GetSeatIndex(), 1);
    EXPECT_EQ(me_->GetCarriedId(1), static_cast<int32_t>(kOtherId));
    EXPECT_TRUE(Hidden(other_)) << "a plain host carries the trancer unseen";
    EXPECT_FALSE(IsIrisCardReplaceWndOpen()) << "the own player is involved";

    // After the two ids come the place 1, the cell 7, 8 and the direction 2, which ends up as 90
    // degrees.
    EXPECT_EQ(Parse(realm::TranceReleaseRecord(kOtherId, kOwnId, 1, 7, 8, 2)), 0);
    EXPECT_FALSE(other_->IsPossessing());
    EXPECT_EQ(other_->GetSeatHostId(), -1);
    EXPECT_FALSE(Hidden(other_));
    EXPECT_EQ(other_->GetCellX(), 7);
    EXPECT_EQ(other_->GetCellY(), 8);
    // A cell is 100 units wide and the origin is the middle of the map, so the centre of column 7
    // is 750 - 1000 = -250.
    EXPECT_FLOAT_EQ(other_->GetPosition().x, 7 * 100 + 50 - 20 * 50);
    EXPECT_FLOAT_EQ(other_->GetDirection(), 90.0f);
    // An empty place on the host reads 0, while a trancer without a host reads -1.
    EXPECT_EQ(me_->GetCarriedId(1), 0);
    // The %s is filled with the name of the place, here GAME_POSSESS_PLACE_1.
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"right hand released"});

    // Released again from an empty place: no line; off the map: dropped.
    EXPECT_EQ(Parse(realm::TranceReleaseRecord(kOtherId, kOwnId, 1, 3, 3, 0)), 0);
    // Reading the chat texts does not take them out, so a size of 1 is still the line of the first
    // release. The release did move the trancer to column 3, which the record with column 20 then
    // leaves alone.
    EXPECT_EQ(ChatTexts().size(), 1u);
    EXPECT_EQ(Parse(realm::TranceReleaseRecord(kOtherId, kOwnId, 1, 20, 3, 0)), 0);
    EXPECT_EQ(other_->GetCellX(), 3);
}

// A host riding a pet with a seat bone for the place shows its trancer
// there, and the trancer takes up the host's motion through the host's seat
// table for that place.
TEST_F(TranceMessagesTest, ATrancerOnARideSeatPlaysTheHostsSeatAction) {
    constexpr uint32_t kRideId = 105;
    CPlayer* ride = AddOtherPlayer(kRideId);
    ASSERT_NE(ride, nullptr);
    dxSkeleton& bones = ride->GetModel()->skeleton;
    // With these two bones place 1 finds a seat, while place 2, used at the end of the test, finds
    // none.
    ASSERT_TRUE(bones.InitFromNames(std::vector<std::string>{"s_chara", "s_chara2"}));
    me_->SetRidePetId(static_cast<int32_t>(kRideId));
    ASSERT_TRUE(me_->IsRiding());
    // For place 1 the host uses row 5 of the seat table. Its own motion is 6, so the trancer must
    // get the name in column 6 of that row, "371".
    me_->Figure().seatMotion[1] = 5;
    me_->PlayAction(121, 6, true, true, false);
    // Seat table 5: motion 1 sits as "361", motion 6 as "371".
    const std::string table = "-1,1,2,3,4,5,6\r\n5,361,,,,,371\r\n";
    // Has to be loaded before the trance record, since the trancer's motion name is looked up when
    // it takes its seat.
    CCharaMngForCli::Get()->MngTables().LoadActionTables(table.data(), table.size(), nullptr, 0);

    EXPECT_EQ(Parse(realm::TranceRecord(kOtherId, kOwnId, 1)), 0);
    EXPECT_FALSE(Hidden(other_)) << "seated on the ride's seat bone";
    EXPECT_EQ(other_->GetMotionName(), "371");
    EXPECT_EQ(other_->GetMotion(), 6);
    EXPECT_TRUE(other_->IsMotionLooping());

    // Without a seat bone for the place the trancer is carried unseen and
    // keeps its motion (on the ride seat its own action took the seat table).
    other_->PlayAction(111, 1, true, true, false);
    // Still seated at place 1, the trancer's own motion 1 goes through row 5 as well and gives the
    // name in column 1.
    EXPECT_EQ(other_->GetMotionName(), "361");
    // The trancer changes from place 1 to place 2 without a release in between.
    EXPECT_EQ(Parse(realm::TranceRecord(kOtherId, kOwnId, 2)), 0);
    EXPECT_TRUE(Hidden(other_));
    EXPECT_EQ(other_->GetMotionName(), "361");
    // The tables belong to the shared character manager and TearDown does not clear them, so they
    // are unloaded here.
    CCharaMngForCli::Get()->MngTables().LoadActionTables(nullptr, 0, nullptr, 0);
}

TEST_F(TranceMessagesTest, ASelfTranceHidesAnotherPlayerOnly) {
    // Trancer and host are the same id, so there is no other character to carry the trancer.
    EXPECT_EQ(Parse(realm::TranceRecord(kOtherId, kOtherId, 0)), 0);
    EXPECT_TRUE(Hidden(other_));
    EXPECT_EQ(Parse(realm::TranceRecord(kOwnId, kOwnId, 0)), 0);
    EXPECT_FALSE(Hidden(me_));
}

TEST_F(TranceMessagesTest, CatalogueAndStatusTransfer) {
    realm::RealmItem item;
    item.serial = 5;
    item.itemId = 20001;
    EXPECT_EQ(Parse(realm::TransCatalogEntryRecord(3, "Wolf", item)), 0);
    // This record has no name field, so its catalogue entry is stored with an empty name.
    EXPECT_EQ(Parse(realm::TransItemInfoRecord(4, item)), 0);
    const CTransCatalogManager& catalogue = CTransCatalogManager::Instance();
    ASSERT_EQ(catalogue.Count(), 2);
    EXPECT_EQ(catalogue.EntryAt(0)->entryId, 3);
    EXPECT_EQ(catalogue.EntryAt(0)->name, u"Wolf");
    // Catalogue items are stored under their serial plus a base, and both the lookup and the item
    // info request use the shifted value.
    EXPECT_EQ(catalogue.EntryAt(0)->item.Serial, 5u + kTransCatalogSerialBase);
    EXPECT_EQ(catalogue.EntryAt(1)->name, u"");
    EXPECT_EQ(catalogue.FindItemBySerial(5u + kTransCatalogSerialBase), &catalogue.EntryAt(0)->item);
    EXPECT_EQ(GetItemInfoRequest().serial, static_cast<int32_t>(5u + kTransCatalogSerialBase));

    // A serial that would leave the catalogue's range (or wrap past 32 bits)
    // is dropped rather than shown under another store's serial.
    for (const uint32_t serial : {999999998u, 0xFFFFFFF0u}) {
        item.serial = serial;
        EXPECT_EQ(Parse(realm::TransCatalogEntryRecord(6, "Hawk", item)), 0);
    }
    // The highest serial that fits: with the base added it is exactly kTransCatalogSerialLast, and
    // 999999998 above is one too many. The entry lands at index 2, so the two dropped ones left no
    // gap.
    item.serial = 999999997u;
    EXPECT_EQ(Parse(realm::TransCatalogEntryRecord(7, "Owl", item)), 0);
    ASSERT_EQ(catalogue.Count(), 3);
    EXPECT_EQ(catalogue.EntryAt(2)->item.Serial, kTransCatalogSerialLast);

    realm::RealmTransStatus s;
    s.result = 3;
    EXPECT_EQ(Parse(realm::TransStatusRecord(s)), 0);
    EXPECT_FALSE(IsTransStatusWndOpen()) << "result 3 does nothing";
    // The two failures are shown in different places: -1 opens a message box and -2 writes to the
    // chat.
    s.result = -1;
    EXPECT_EQ(Parse(realm::TransStatusRecord(s)), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"cannot transfer"});
    s.result = -2;
    EXPECT_EQ(Parse(realm::TransStatusRecord(s)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"transfer failed"});
}

TEST(TransStatusRows, ValuesComeFromTheirFieldsAndShowAboveZero) {
    // Row 0 shows the first argument, -3. Row 1 pairs s[0] with s[3] as "4-9", row 2 pairs s[6]
    // with s[7] as "0-3", row 3 is s[8], and rows 7 and 8 are s[12] and s[13]. The list of three
    // fills rows 9 to 11. A -1 in a result would mean that a wrong index was read.
    const std::vector<int16_t> s = {4, -1, -1, 9, -1, -1, 0, 3, 10, 11, 12, 13, -5, 15};
    const TransStatusRows rows = BuildTransStatusRows(-3, {100, 0, 7}, s);
    struct Case {
        int32_t row;
        const char16_t* text;
        bool shown;
    };
    // A row shows when its value is above zero, so -5 and 0 are hidden; the pair "0-3" shows
    // because its second value is 3.
    for (const Case& c : {Case{0, u"-3", false}, Case{1, u"4-9", true}, Case{2, u"0-3", true}, Case{3, u"10", true},
                          Case{7, u"-5", false}, Case{8, u"15", true}, Case{9, u"100", true}, Case{10, u"0", false},
                          Case{11, u"7", true}}) {
        EXPECT_EQ(rows[static_cast<size_t>(c.row)].Text(), c.text) << "row " << c.row;
        EXPECT_EQ(rows[static_cast<size_t>(c.row)].Shown(), c.shown) << "row " << c.row;
    }
    const TransStatusRows shortRows = BuildTransStatusRows(1, {5}, {2});
    EXPECT_EQ(shortRows[1].Text(), u"2-0") << "missing values read 0";
    EXPECT_FALSE(shortRows[1].Shown()) << "a pair shows by its second value";
    EXPECT_EQ(shortRows[11].value, 0);
}

TEST_F(TranceMessagesTest, AnItemTranceOfAnUnownedItemClearsTheLink) {
    // The own player holds no item 777. The 2 is still kept as the first trance form value, while
    // the second value and link 2 read 0.
    EXPECT_EQ(Parse(realm::ItemTranceRecord(777, 2, 9)), 0);
    EXPECT_EQ(me_->GetBattleInfo().tranceForm, (std::array<int32_t, 2>{2, 0}));
    EXPECT_EQ(me_->GetLinkId(2), 0);
    EXPECT_EQ(Parse(realm::ItemTranceReleaseRecord(1)), 0);
    EXPECT_EQ(me_->GetBattleInfo().tranceForm, (std::array<int32_t, 2>{1, 0}));
    // The display becomes a leading 1 followed by the record's two values, 4 and 5.
    EXPECT_EQ(Parse(realm::CharaLinkShowRecord(kOwnId, 4, 5)), 0);
    EXPECT_EQ(me_->GetBattleInfo().linkDisplay, (std::array<int32_t, 3>{1, 4, 5}));
}

}  // namespace
