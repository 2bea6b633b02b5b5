// The look change: the kept looks' rules as tables (counters, places used
// and left, server indexes, the request gap, hair name indexes) and the
// window's road through the realm: the stylist's looks (691) open the
// window with the own character's current look first, a chosen hair goes
// out as its server index (692), and the realm's answer (693) closes the
// window while the new look (528) dresses the own character.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/my_player_entry.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "data/look_soul_tables.h"
#include "services/log/log_lines.h"
#include "tools/appearance_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/look_shop_keeper.h"
#include "windows/appearance/look_change_list.h"
#include "windows/appearance/look_change_window.h"
#include "windows/item/tests/item_window_fixture.h"

namespace look_change_tests {

// ---- the rules ----

TEST(LookChangeListTest, CountersFollowTheEntriesAndTheListStopsAtTwentyOne) {
    LookChangeList l;
    l.Reset();
    l.AddCurrentLook(OwnLookCodes{7, 3, 0, 2}, 0);
    struct Add {
        int32_t kind;
        int16_t id, variant;
        int64_t seconds;
    };
    for (const Add& a : {Add{0, 8, -1, -1}, Add{1, 4, 0, -1}, Add{1, 5, 1, 300}, Add{1, -1, -1, -1}, Add{1, 6, 0, 0},
                         Add{2, 9, -1, -1}, Add{2, -1, -1, -1}}) {
        EXPECT_TRUE(l.AddEntry(a.kind, a.id, a.variant, a.seconds, 0));
    }
    // With the current look first, a counter counts the server's entries.
    EXPECT_EQ(l.Count(0), 1);
    EXPECT_EQ(l.Count(1), 3) << "three server hairs, the empty place not";
    EXPECT_EQ(l.Count(2), 1) << "an empty colour does not count";
    EXPECT_EQ(l.TimeLimitedHairs(), 2) << "300 s and expired both have a limit";
    EXPECT_EQ(l.FirstEmptyHairPlace(), 2) << "the 8-bit hair count when the empty place came";
    EXPECT_EQ(l.Used(1), 1);
    EXPECT_FALSE(l.AddEntry(3, 1, -1, -1, 0));
    for (int i = 0; i < 30; ++i) l.AddEntry(0, 20, -1, -1, 0);
    EXPECT_EQ(l.Entries(0).size(), 21u) << "the current look and 20 from the server";
}

TEST(LookChangeListTest, PlacesUsedAndLeftCountTimeLimitedHairsApart) {
    struct Case {
        int32_t permanent, limited;
        int32_t used, left;
    };
    const Case cases[] = {{20, 0, 20, 0}, {18, 2, 18, 2}, {5, 0, 5, 15}, {0, 0, 0, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.permanent * 100 + c.limited);
        LookChangeList l;
        l.Reset();
        l.AddCurrentLook(OwnLookCodes{1, 1, 0, 1}, 0);
        for (int32_t i = 0; i < c.permanent; ++i) l.AddEntry(1, 1, 0, -1, 0);
        for (int32_t i = 0; i < c.limited; ++i) l.AddEntry(1, 2, 0, 100, 0);
        EXPECT_EQ(l.Used(1), c.used);
        EXPECT_EQ(l.ExtensionsLeft(1), c.left);
    }
}

TEST(LookChangeListTest, ARowSendsItsServerIndexAndTheCurrentLookKeeps) {
    LookChangeList l;
    l.Reset();
    l.AddCurrentLook(OwnLookCodes{1, 2, 0, 3}, 0);
    l.AddEntry(1, 10, 0, -1, 0);
    l.AddEntry(1, -1, -1, -1, 0);  // an empty place: no row, but a server index
    l.AddEntry(1, 12, 0, -1, 0);
    struct Case {
        int32_t row;
        std::optional<uint8_t> index;
    };
    for (const Case& c : {Case{0, 255}, Case{1, 0}, Case{2, 2}, Case{3, std::nullopt}}) {
        EXPECT_EQ(l.ServerIndexOfRow(1, c.row), c.index) << c.row;
    }
    ASSERT_NE(l.Row(1, 2), nullptr);
    EXPECT_EQ(l.Row(1, 2)->id, 12);
}

TEST(LookChangeListTest, ListsAreAskedForAtMostOnceASecond) {
    LookChangeList l;
    EXPECT_TRUE(l.AllowRequest(5000));
    EXPECT_FALSE(l.AllowRequest(5999));
    EXPECT_TRUE(l.AllowRequest(6000));
    EXPECT_TRUE(l.AllowRequest(0xFFFFFFFFu)) << "a tick that wrapped counts forward";
}

TEST(LookChangeListTest, HairNameIndexesBySex) {
    struct Case {
        int32_t style, sex;
        std::optional<int32_t> own;
        int32_t index;
    };
    const Case cases[] = {{0, 0, {}, 2}, {8, 0, {}, 5}, {9, 0, {}, 9}, {0, 1, {}, 1}, {14, 1, {}, 0},
                          {5, 1, {}, 5}, {7, 1, {}, 2}, {3, 2, {}, 3}, {0, -1, 1, 1}, {0, -1, {}, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetHairNameIndex(c.style, c.sex, c.own), c.index) << c.style << " " << c.sex;
    }
}

// ---- the window on the realm's road ----

class LookChangeRoadTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::AppearanceSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string hairs = tools::AppearanceSampleHairInfo();
        ASSERT_TRUE(CHairInfoContainer::Instance().Load(hairs.data(), hairs.size()));
        InitGameTasks();
        LookChangeList::Instance().Reset();
        ClearChatLogLines();
    }
    void TearDown() override {
        CloseLookChangeWnd();
        CloseAllMsgBoxes();
        ReleaseMyPlayer();
        KillRootTask();
        ClearChatLogLines();
        ItemWindowFixture::TearDown();
    }
};

TEST_F(LookChangeRoadTest, TheStylistsLooksAreChosenSentAndWorn) {
    realm::EnteringCharacter own;
    own.looks[2] = 1;  // female
    ASSERT_TRUE(connection_.Peer().Send(realm::GamePeer::MyCharacterInfoRecord(own)));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return OwnPlayerExists(); }));
    ASSERT_TRUE(connection_.Peer().Send(realm::StylistLookListRecord()));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return IsLookChangeWndOpen(); }));
    CLookChangeWnd& w = CLookChangeWnd::Instance();
    const LookChangeList& list = LookChangeList::Instance();
    ASSERT_EQ(list.Entries(1).size(), 5u) << "the current hair, then the stylist's four";
    EXPECT_EQ(std::u16string(w.UsedStatic(0).GetText()), u"2 / 20");
    EXPECT_EQ(std::u16string(w.UsedStatic(1).GetText()), u"2 / 20") << "time-limited hairs count apart";
    EXPECT_EQ(std::u16string(w.RowStatic(0).GetText()), u"-") << "the current look keeps";
    EXPECT_FALSE(w.OkButton().IsEnabled());

    w.SelectTab(1);
    EXPECT_EQ(w.CurrentTab(), 1);
    EXPECT_EQ(std::u16string(w.RowStatic(2).GetText()), u"Crop / Combed");
    EXPECT_EQ(w.RowStatic(2).textColour, 0xFFFFFF99u) << "90061 seconds left";
    EXPECT_EQ(w.RowStatic(4).textColour, 0xFF888888u) << "its time is over";
    EXPECT_TRUE(w.SelectRow(2));
    EXPECT_EQ(w.Chosen(1).id, 3);
    EXPECT_EQ(w.Chosen(1).variant, 1);
    EXPECT_EQ(std::u16string(w.ValueStatic(1).GetText()), u"Crop / Combed");
    w.Update();
    EXPECT_TRUE(w.OkButton().IsEnabled());
    EXPECT_TRUE(w.CancelButton().IsEnabled());

    // Cancel goes back to the current look; choosing again and OK asks.
    w.CancelChoice();
    EXPECT_EQ(w.Selection(1), 0);
    w.Update();
    EXPECT_FALSE(w.OkButton().IsEnabled());
    ASSERT_TRUE(w.SelectRow(2));
    w.ShowConfirm();
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_NE(GetOpenMsgBoxes()[0]->text.find(u"Crop / Combed"), std::u16string::npos);
    GetOpenMsgBoxes()[0]->OnOK();
    const std::vector<uint8_t>* change = connection_.AwaitAnswer(692);
    ASSERT_NE(change, nullptr);
    ASSERT_GE(change->size(), 5u);
    EXPECT_EQ((*change)[2], 255) << "the face is kept";
    EXPECT_EQ((*change)[3], 1) << "the stylist's second hair";
    EXPECT_EQ((*change)[4], 255);

    // The realm's answer closes the window; the new look dresses the character.
    ASSERT_TRUE(game_peer_test::PollUntil([] { return !IsLookChangeWndOpen(); }));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return OwnPlayerChara()->Look().e == 3; }));
    EXPECT_EQ(OwnPlayerChara()->Look().g, 1);
    EXPECT_EQ(connection_.Peer().Stylist().LookChanges(), 1);
    ASSERT_FALSE(GetChatLogLines().empty());
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"Your look has changed.");
}

TEST_F(LookChangeRoadTest, AnExpiredHairIsRefusedAndTheWindowStaysOpen) {
    realm::EnteringCharacter own;
    ASSERT_TRUE(connection_.Peer().Send(realm::GamePeer::MyCharacterInfoRecord(own)));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return OwnPlayerExists(); }));
    ASSERT_TRUE(connection_.Peer().Send(realm::StylistLookListRecord()));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return IsLookChangeWndOpen(); }));
    CLookChangeWnd& w = CLookChangeWnd::Instance();
    w.SelectTab(1);
    ASSERT_TRUE(w.SelectRow(4));
    w.ShowConfirm();
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    GetOpenMsgBoxes()[0]->OnOK();
    ASSERT_NE(connection_.AwaitAnswer(692), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return !GetChatLogLines().empty(); }));
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"The look could not be changed.");
    EXPECT_TRUE(IsLookChangeWndOpen());
    EXPECT_EQ(connection_.Peer().Stylist().LookChanges(), 0);
}

}  // namespace look_change_tests
