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
    void SetUp() override {
        GameMessageTestOn::SetUp();
        UseTexts(
            "GAME_SMSG_TRANCE_TRANCEERR3,\"host is busy\"\nGAME_LOG_REMOVE_POSSESS_EQUIP,\"%s released\"\n"
            "GAME_POSSESS_PLACE_1,\"right hand\"\nGAME_TRANSSTATUSWND_ERR-1,\"cannot transfer\"\n"
            "GAME_TRANSSTATUSWND_ERR-2,\"transfer failed\"\n");
        CGroundAttribute::SetGridSize(20, 20);
        ResetTransWindows();
        CloseIrisCardReplaceWnd();
        me_ = EnterOwnPlayer();
        ASSERT_NE(me_, nullptr);
        other_ = AddOtherPlayer(kOtherId);
        ASSERT_NE(other_, nullptr);
    }
    void TearDown() override {
        ResetTransWindows();
        CloseIrisCardReplaceWnd();
        CGroundAttribute::SetGridSize(0, 0);
        GameMessageTestOn::TearDown();
    }
    static bool Hidden(CClientBaseChara* c) { return (c->GetModel()->flags & dxModel::kHidden) != 0; }
    CMyPlayerChara* me_ = nullptr;
    CPlayer* other_ = nullptr;
};

TEST_F(TranceMessagesTest, ErrorsAreShownOrSilent) {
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
    EXPECT_EQ(Parse(realm::TranceRecord(kOtherId, kOwnId, 1)), 0);
    EXPECT_TRUE(other_->IsPossessing());
    EXPECT_EQ(other_->GetPossessionHostId(), static_cast<int32_t>(kOwnId));
    EXPECT_EQ(other_->GetSeatHostId(), static_cast<int32_t>(kOwnId));
    EXPECT_EQ(other_->GetSeatIndex(), 1);
    EXPECT_EQ(me_->GetCarriedId(1), static_cast<int32_t>(kOtherId));
    EXPECT_TRUE(Hidden(other_)) << "a plain host carries the trancer unseen";
    EXPECT_FALSE(IsIrisCardReplaceWndOpen()) << "the own player is involved";

    EXPECT_EQ(Parse(realm::TranceReleaseRecord(kOtherId, kOwnId, 1, 7, 8, 2)), 0);
    EXPECT_FALSE(other_->IsPossessing());
    EXPECT_EQ(other_->GetSeatHostId(), -1);
    EXPECT_FALSE(Hidden(other_));
    EXPECT_EQ(other_->GetCellX(), 7);
    EXPECT_EQ(other_->GetCellY(), 8);
    EXPECT_FLOAT_EQ(other_->GetPosition().x, 7 * 100 + 50 - 20 * 50);
    EXPECT_FLOAT_EQ(other_->GetDirection(), 90.0f);
    EXPECT_EQ(me_->GetCarriedId(1), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"right hand released"});

    // Released again from an empty place: no line; off the map: dropped.
    EXPECT_EQ(Parse(realm::TranceReleaseRecord(kOtherId, kOwnId, 1, 3, 3, 0)), 0);
    EXPECT_EQ(ChatTexts().size(), 1u);
    EXPECT_EQ(Parse(realm::TranceReleaseRecord(kOtherId, kOwnId, 1, 20, 3, 0)), 0);
    EXPECT_EQ(other_->GetCellX(), 3);
}

TEST_F(TranceMessagesTest, ASelfTranceHidesAnotherPlayerOnly) {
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
    EXPECT_EQ(Parse(realm::TransItemInfoRecord(4, item)), 0);
    const TransWindows& w = GetTransWindows();
    ASSERT_EQ(w.catalog.size(), 2u);
    EXPECT_EQ(w.catalog[0].name, u"Wolf");
    EXPECT_EQ(w.catalog[0].item.Serial, 5u + kTransCatalogSerialBase);
    EXPECT_EQ(w.catalog[1].name, u"");
    EXPECT_EQ(GetItemInfoRequest().serial, static_cast<int32_t>(5u + kTransCatalogSerialBase));
    EXPECT_EQ(Parse(realm::TransCatalogPageRecord(-2)), 0);
    EXPECT_EQ(w.catalogPage, -2);

    realm::RealmTransStatus s;
    s.result = 3;
    EXPECT_EQ(Parse(realm::TransStatusRecord(s)), 0);
    EXPECT_FALSE(w.statusOpen);
    EXPECT_EQ(w.statusCloses, 0) << "result 3 does nothing";
    s.result = 0;
    s.a = 8;
    s.b = 9;
    s.c = 1;
    s.words = {1, 2, 3};
    s.values = {4, 5};
    s.d = 6;
    s.e = 7;
    EXPECT_EQ(Parse(realm::TransStatusRecord(s)), 0);
    EXPECT_TRUE(w.statusOpen);
    EXPECT_EQ(w.status.words, (std::array<uint32_t, 3>{1, 2, 3}));
    EXPECT_EQ(w.status.values[1], 5);
    EXPECT_EQ(w.status.values[2], 0);
    EXPECT_EQ(w.status.e, 7);
    EXPECT_EQ(w.statusPair, (std::array<uint32_t, 2>{8, 9}));
    s.result = -1;
    EXPECT_EQ(Parse(realm::TransStatusRecord(s)), 0);
    EXPECT_FALSE(w.statusOpen);
    EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"cannot transfer"});
    s.result = -2;
    EXPECT_EQ(Parse(realm::TransStatusRecord(s)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"transfer failed"});
}

TEST_F(TranceMessagesTest, AnItemTranceOfAnUnownedItemClearsTheLink) {
    EXPECT_EQ(Parse(realm::ItemTranceRecord(777, 2, 9)), 0);
    EXPECT_EQ(me_->GetBattleInfo().tranceForm, (std::array<int32_t, 2>{2, 0}));
    EXPECT_EQ(me_->GetLinkId(2), 0);
    EXPECT_EQ(Parse(realm::ItemTranceReleaseRecord(1)), 0);
    EXPECT_EQ(me_->GetBattleInfo().tranceForm, (std::array<int32_t, 2>{1, 0}));
    EXPECT_EQ(Parse(realm::CharaLinkShowRecord(kOwnId, 4, 5)), 0);
    EXPECT_EQ(me_->GetBattleInfo().linkDisplay, (std::array<int32_t, 3>{1, 4, 5}));
}

}  // namespace
