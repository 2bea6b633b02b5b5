// The another-world order list: the real road from the realm's group
// (8101, 9181, 9188, 8102) through the capture window's choice (9202 ->
// 9203 and the members' ready marks) to the start (9200 -> 9201), the
// member's ready mark (9197 -> 9198), the leader's popup (9195), the group
// kinds' layouts and the group record's rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "core/fs/settings_store.h"
#include "core/fs/tests/local_files_fixture.h"
#include "app/test_hand/test_hand.h"
#include "data/area_tables.h"
#include "data/item_container.h"
#include "platform/font/font.h"
#include "platform/window/messages.h"
#include "protocol/group_rooms.h"
#include "protocol/tests/own_player_fixture.h"
#include "session/tests/game_peer_connection.h"
#include "windows/minigame/tests/another_world_state.h"
#include "windows/minigame/tests/peer_records.h"
#include "tools/another_world_samples.h"
#include "tools/realm/another_group_keeper.h"
#include "tools/realm/record_lists.h"
#include "tools/ui_resource_samples.h"
#include "data/story_tables.h"
#include "tools/unit_setting_samples.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/minigame/another_capture.h"
#include "windows/minigame/another_order_list.h"
#include "windows/minigame/another_world.h"
#include "windows/war/ancient_arch_state.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Turns a null text into an empty string, since a u16string must not be built from a null pointer.
// Empty member lines can then be compared with u"".
std::u16string OrderText(const vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }

// Runs the order list against a peer that stands in for the realm. Tests either send the keeper's
// opening records and let it answer, or write the group state directly with Group() and open the
// window themselves.
class AnotherOrderListTest : public own_player_test::Fixture {
protected:
    AnotherOrderListTest() : Fixture(Texts()) {}
    // Called before the base class exists, hence static, and the text is kept in a static local so
    // that the pointer passed to the base stays valid.
    static const char* Texts() {
        static const std::string texts = tools::AnotherWorldTexts();
        return texts.c_str();
    }
    void SetUp() override {
        Fixture::SetUp();
        base_ = std::make_unique<vyr_test::TempBaseDirectory>("another_order");
        std::filesystem::create_directories(base_->root() / "data");
        SettingsStore::Init(nullptr, "vyrwnd");
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        const std::string captures = tools::AnotherWorldCaptureRows();
        ASSERT_TRUE(CCaptureContainer::Instance().Load(captures.data(), captures.size()));
        const std::string items = tools::AnotherWorldItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        hand_ = std::make_unique<test_hand::Hand>();
        hand_->CheckReach(true);
        minigame_test::ResetAnotherWorldState();
        // The own player is entered after the state reset and before the connection opens, since
        // the opening records lead to a list that shows this player's name on the first line.
        ASSERT_NE(EnterOwnPlayer(), nullptr);
        connection_.Open();
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    // The connection is closed first so that no record can reopen or change a window during the
    // cleanup. The windows go before the tables they show, and the singletons get fresh containers
    // for the next test.
    void TearDown() override {
        connection_.Close();
        CloseAnotherWorldWnds();
        minigame_test::ResetAnotherWorldState();
        hand_.reset();
        WindowParamDoc::Instance().Clear();
        CCaptureContainer::Instance() = CCaptureContainer{};
        CItemContainer::Instance() = CItemContainer{};
        base_.reset();
        Fixture::TearDown();
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return. A failed send
    // therefore stops the remaining sends, while the calling test runs on with the failure noted.
    void SendAll(const std::vector<std::vector<uint8_t>>& records) {
        for (const auto& r : records) ASSERT_TRUE(connection_.Peer().Send(r));
    }
    std::vector<uint8_t> Received(uint16_t id) const { return minigame_test::LastReceived(connection_.Peer(), id); }
    size_t Count(uint16_t id) const { return minigame_test::ReceivedCount(connection_.Peer(), id); }
    // Waits for the client's record and lets the realm's keeper answer it.
    std::vector<uint8_t> AnswerRecord(uint16_t id) {
        EXPECT_TRUE(PollUntil([this, id] { return !Received(id).empty(); })) << id;
        const std::vector<uint8_t> record = Received(id);
        SendAll(keeper_.Answer(record));
        return record;
    }
    // A group set up by hand: kind, own place, members (ready bits), mode.
    static void Group(uint8_t kind, int8_t own, int32_t mode, uint32_t capture, const std::vector<uint32_t>& flags) {
        GroupInfo& info = GetGroupInfo();
        info.mode = kind;
        info.ownSlot = own;
        info.groupByte = 4;
        info.groupValue = capture;
        AnotherWorldTeam& team = GetAnotherWorldTeam();
        team.captureMode = mode;
        static const char16_t* kNames[4] = {u"Rowan", u"Brandt", u"Marla", u"Ilse"};
        for (size_t k = 0; k < flags.size(); ++k)
            team.members[k] = AnotherWorldMember{static_cast<uint32_t>(100 + k), kNames[k], flags[k], 0};
    }

    // Declared before scopedFonts_, which refers to it: construction follows this order and
    // destruction reverses it.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    std::unique_ptr<vyr_test::TempBaseDirectory> base_;
    game_peer_test::GamePeerConnection connection_;
    realm::AnotherGroupKeeper keeper_;
};

TEST_F(AnotherOrderListTest, TheLeaderChoosesACaptureAndStartsOnceAllAreReady) {
    SendAll(realm::AnotherGroupKeeper::OpeningRecords());
    // The records arrive one after another, so the window can be open before the group is
    // complete. The wait therefore asks for the third member as well.
    ASSERT_TRUE(PollUntil([] { return IsAnotherOrderListWndOpen() && GetAnotherWorldTeam().members[2].charaId != 0; }));
    CAnotherOrderListWnd& w = CAnotherOrderListWnd::Instance();
    // Refreshes the shown texts and buttons from the team record before they are compared.
    w.UpdateSelection();
    EXPECT_EQ(GetAnotherWorldTeam().captureMode, 1) << "the leader";
    EXPECT_EQ(OrderText(w.Member(0)), CCharaMngForCli::GetMyPlayer()->GetName());
    EXPECT_EQ(OrderText(w.Member(1)), u"Brandt");
    EXPECT_EQ(OrderText(w.Member(2)), u"Marla");
    EXPECT_EQ(OrderText(w.TagMember()), u"Members 3 / 4");
    EXPECT_EQ(OrderText(w.Capture()), u"Rift of embers");
    EXPECT_FALSE(w.OkButton().IsEnabled()) << "Brandt and Marla are not ready";
    EXPECT_TRUE(w.UnitIcon(0).IsEnabled());
    EXPECT_FALSE(w.UnitIcon(3).IsEnabled()) << "kind 2 edits the first row only";
    EXPECT_EQ(w.OkImage(), 3436) << "the start button";

    // The capture button opens the capture window over the disabled list.
    hand_->Click(test_hand::ControlById(w, kAnotherOrderCaptureId));
    ASSERT_TRUE(IsAnotherCaptureWndOpen());
    EXPECT_FALSE(w.IsEnabled());
    EXPECT_EQ(CAncientArchInfoMng::Instance().another, 1);
    CAnotherCaptureWnd& capture = CAnotherCaptureWnd::Instance();
    EXPECT_EQ(capture.List().GetCurSel(), 0) << "the group's capture is preselected";
    hand_->Click(test_hand::ListRow(capture.List(), 1));
    hand_->Click(capture.OkButton());
    // The keeper's answer to this record brings the new capture and the members' ready marks,
    // which is what enables the start further down.
    const std::vector<uint8_t> chosen = AnswerRecord(9202);
    ASSERT_EQ(chosen.size(), 6u);
    EXPECT_EQ(Be32(chosen, 2), static_cast<uint32_t>(tools::kSampleMirrorCapture));
    // Two effects are awaited together because they come from separate records: the closing of the
    // capture window and the ready mark of the last member. Waiting for the closing alone could
    // read the OK button too early.
    ASSERT_TRUE(PollUntil([] { return !IsAnotherCaptureWndOpen() && GetAnotherWorldTeam().members[2].flags == 1; }));
    EXPECT_TRUE(w.IsEnabled()) << "the capture window's closing gives the list back";
    EXPECT_EQ(OrderText(w.Category()), u"Tales of the rift");
    EXPECT_EQ(OrderText(w.Capture()), u"Mirror hall depths");
    EXPECT_TRUE(w.OkButton().IsEnabled()) << "both members are ready";
    EXPECT_TRUE(w.UnitButton().IsEnabled());

    hand_->Click(w.OkButton());
    // Two bytes are the bare header: the start request carries no data, as the realm already knows
    // the group and its capture.
    EXPECT_EQ(AnswerRecord(9200).size(), 2u);
    ASSERT_TRUE(PollUntil([] { return !IsAnotherOrderListWndOpen(); })) << "the start closes the windows";
    EXPECT_EQ(GetGroupInfo().groupId, 0u) << "and the group record is reset";
    EXPECT_EQ(keeper_.Starts(), 1);
}

TEST_F(AnotherOrderListTest, OkWaitsForEveryOtherMember) {
    // The own place is 0 and its flag is 0 too, so the test also shows that the leader's own mark
    // does not hold back the start. Of the other two, just the third member is missing.
    Group(2, 0, 1, tools::kSampleRiftCapture, {0, 1, 0});
    OpenAnotherOrderListWnd();
    CAnotherOrderListWnd& w = CAnotherOrderListWnd::Instance();
    EXPECT_FALSE(w.OkButton().IsEnabled()) << "Marla is not ready";
    EXPECT_FALSE(AnotherGroupAllReady());
    GetAnotherWorldTeam().members[2].flags = 1;
    // The flag was changed in memory and no record came to trigger a refresh, so the window has to
    // be updated by hand before the button is read.
    w.UpdateSelection();
    EXPECT_TRUE(AnotherGroupAllReady()) << "the own member does not count";
    EXPECT_TRUE(w.OkButton().IsEnabled());
}

TEST_F(AnotherOrderListTest, AMembersReadyButtonFollowsTheOwnMark) {
    // Own place 1 and mode 2 make this the view of an ordinary member, where the OK button toggles
    // the own ready mark instead of starting.
    Group(2, 1, 2, tools::kSampleRiftCapture, {0, 0, 0});
    OpenAnotherOrderListWnd();
    CAnotherOrderListWnd& w = CAnotherOrderListWnd::Instance();
    EXPECT_EQ(w.OkImage(), 3426) << "ready";
    EXPECT_TRUE(w.OkButton().IsEnabled());
    EXPECT_TRUE(w.UnitButton().IsEnabled());
    hand_->Click(w.OkButton());
    const std::vector<uint8_t> ready = AnswerRecord(9197);
    ASSERT_EQ(ready.size(), 4u);
    EXPECT_EQ(ready[2], 0);
    // The last byte is the state asked for and not the current one: 1 while not ready, 0 on the
    // second click.
    EXPECT_EQ(ready[3], 1) << "to become ready";
    // The button's images follow the mark that comes back from the realm, not the click, so the
    // test waits for the answer before it looks at them.
    ASSERT_TRUE(PollUntil([] { return AnotherGroupOwnReady(); }));
    EXPECT_EQ(w.OkImage(), 3431) << "now the withdrawing images";
    EXPECT_FALSE(w.UnitButton().IsEnabled()) << "no unit changes while ready";
    hand_->Click(w.OkButton());
    // Counted, because the first 9197 is still in the log and would satisfy a wait for the id
    // alone. This request is not answered; its content is what matters.
    ASSERT_TRUE(PollUntil([this] { return Count(9197) == 2; }));
    EXPECT_EQ(Received(9197)[3], 0) << "withdraws";
}

TEST_F(AnotherOrderListTest, OnlyTheLeaderGetsTheMemberPopupAndNeverOnTheFirstLine) {
    Group(2, 1, 2, 0, {0, 0, 0});
    OpenAnotherOrderListWnd();
    CAnotherOrderListWnd& w = CAnotherOrderListWnd::Instance();
    hand_->RightClick(test_hand::At(w, w.MemberRect(2)));
    EXPECT_FALSE(w.PopupOpen()) << "a member has no popup";
    // The window is closed before the group is rewritten, so the leader's part starts from a
    // window opened with the new place and mode.
    CloseAnotherOrderListWnd();

    Group(2, 0, 1, 0, {0, 0, 0});
    OpenAnotherOrderListWnd();
    CAnotherOrderListWnd& leader = CAnotherOrderListWnd::Instance();
    hand_->RightClick(test_hand::At(leader, leader.MemberRect(0)));
    EXPECT_FALSE(leader.PopupOpen()) << "never on the leader's own line";
    hand_->RightClick(test_hand::At(leader, leader.MemberRect(5)));
    EXPECT_FALSE(leader.PopupOpen()) << "nor on an empty line";
    hand_->RightClick(test_hand::At(leader, leader.MemberRect(2)));
    ASSERT_TRUE(leader.PopupOpen());
    EXPECT_EQ(leader.PopupMember(), 2);
    hand_->Click(test_hand::PopupMenuRow(0));  // the menu's one row
    EXPECT_FALSE(leader.PopupOpen());
    const std::vector<uint8_t> kick = AnswerRecord(9195);
    // Two bytes of header, one byte for the member's place and four for the character id make
    // seven. Place 2 holds id 100 + 2 = 102.
    ASSERT_EQ(kick.size(), 7u);
    EXPECT_EQ(kick[2], 2);
    EXPECT_EQ(Be32(kick, 3), 102u);
    // The line is emptied by the realm's answer and not by the menu click, so the member is still
    // there until that record has come in.
    ASSERT_TRUE(PollUntil([] { return GetAnotherWorldTeam().members[2].charaId == 0; }));
    EXPECT_EQ(OrderText(leader.Member(2)), u"");
}

TEST_F(AnotherOrderListTest, GroupKindsShapeTheWindow) {
    Group(0, 0, 1, tools::kSampleRiftCapture, {0, 1});
    OpenAnotherOrderListWnd();
    CAnotherOrderListWnd& w = CAnotherOrderListWnd::Instance();
    // The height of the kind without units is the measure for the next window, which must be
    // taller by its unit rows.
    const int32_t plain = w.Height();
    EXPECT_FALSE(w.UnitButton().IsVisible()) << "kind 0 has no units";
    EXPECT_FALSE(w.UnitIcon(0).IsVisible());
    EXPECT_FALSE(w.UnitLabel(0).IsVisible());
    CloseAnotherOrderListWnd();

    Group(1, 0, 1, tools::kSampleRiftCapture, {0, 1});
    OpenAnotherOrderListWnd();
    CAnotherOrderListWnd& one = CAnotherOrderListWnd::Instance();
    EXPECT_GT(one.Height(), plain) << "room for the units";
    EXPECT_EQ(OrderText(one.Member(0)), u"") << "kind 1 lists no members";
    EXPECT_EQ(OrderText(one.TagMember()), u"");
    // Two members were written above, yet kind 1 counts just one and leaves the member lines
    // empty.
    EXPECT_EQ(GetAnotherWorldTeam().memberCount, 1);
    // Index 8 is the last of the nine icons, so the third row can be edited too, unlike in kind 2.
    // The labels count from one: index 2 reads "Unit 3".
    EXPECT_TRUE(one.UnitIcon(8).IsEnabled()) << "kind 1 edits every row";
    EXPECT_EQ(OrderText(one.UnitLabel(2)), u"Unit 3");
}

TEST_F(AnotherOrderListTest, TheUnitTableMarksItsSlotsWithTheMarkedFrame) {
    // The rift's three units mark their leader slots (the first of each row).
    const std::string units = tools::UnitSettingSampleUnitRows();
    ASSERT_TRUE(CStoryUnitContainer::Instance().LoadBase(units.data(), units.size()));
    struct Case {
        uint8_t kind;
        int32_t slot;
        int32_t skin;
    };
    // The rows are three icons wide, so slots 0, 3 and 6 begin them. In kind 1 slots 0 and 6 get
    // the marked frame 1085 and slot 1 the plain 1082. In kind 2 only the first row is editable,
    // so slot 3 shows 1083 although it begins a row.
    for (const Case c : {Case{1, 0, 1085}, Case{1, 1, 1082}, Case{1, 6, 1085}, Case{2, 0, 1085}, Case{2, 2, 1082},
                         Case{2, 3, 1083}}) {
        Group(c.kind, 0, 1, tools::kSampleRiftCapture, {0, 1});
        OpenAnotherOrderListWnd();
        EXPECT_EQ(CAnotherOrderListWnd::Instance().UnitIcon(c.slot).skinId, c.skin)
            << "kind " << int{c.kind} << " slot " << c.slot;
        // Closed on each pass so that the next kind is laid out by a new opening.
        CloseAnotherOrderListWnd();
    }
    // The unit table is loaded in this test and not in SetUp, so it is emptied here and later
    // tests see no marked slots.
    CStoryUnitContainer::Instance() = CStoryUnitContainer{};
}

TEST_F(AnotherOrderListTest, TheRecordsRules) {
    AnotherWorldTeam& team = GetAnotherWorldTeam();
    // The search covers the nine places wherever the unit stands: 7 is found at index 3, while 6
    // and -1 are not in the order.
    team.unitOrder = {5, 0, 0, 7, 0, 0, 0, 0, 9};
    EXPECT_TRUE(AnotherGroupContainsUnit(7));
    EXPECT_FALSE(AnotherGroupContainsUnit(-1));
    EXPECT_FALSE(AnotherGroupContainsUnit(6));
    // Replaces the whole order. Unit 8 was not in the old one, so finding it shows that the new
    // order is in use.
    SetAnotherGroupUnitOrder({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_TRUE(AnotherGroupContainsUnit(8));
    EXPECT_TRUE(AnotherGroupAllReady()) << "true while the window is closed";
    EXPECT_FALSE(AnotherGroupOwnReady());

    // The leader leaves: the own character moves up to the first place and leads.
    Group(2, 1, 2, tools::kSampleRiftCapture, {0, 0, 0});
    OpenAnotherOrderListWnd();
    SendAll({realm::ScalarRecord(9191, {{1, 0}, {1, 1}})});
    // The place drops from 1 to 0 once the record has been handled. The member list moves up with
    // it, so Brandt, second before, is first now, and the mode changes from 2 to 1.
    ASSERT_TRUE(PollUntil([] { return GetGroupInfo().ownSlot == 0; }));
    EXPECT_EQ(team.captureMode, 1);
    EXPECT_EQ(team.members[0].name, u"Brandt");
    EXPECT_EQ(OrderText(CAnotherOrderListWnd::Instance().Member(0)), u"Brandt");
}

}  // namespace
