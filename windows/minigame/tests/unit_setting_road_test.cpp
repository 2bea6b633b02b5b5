// The unit setting window on its real road: the realm's another-world group
// opens the order list, its unit button opens the unit setting window on
// the rift's units, a double click and a drop send 9150 to the game peer,
// whose unit keeper reads it field by field and answers 9151 through the
// receive table; the units' effects follow the members; OK hands the
// formation back to the group, closing undoes every change on the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "chara/partner_tables.h"
#include "data/area_tables.h"
#include "data/item_container.h"
#include "data/story_tables.h"
#include "game/item_manager.h"
#include "platform/font/font.h"
#include "platform/window/messages.h"
#include "protocol/group_rooms.h"
#include "protocol/tests/own_player_fixture.h"
#include "session/tests/game_peer_connection.h"
#include "tools/another_world_samples.h"
#include "tools/partner_samples.h"
#include "tools/realm/another_group_keeper.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/unit_setting_keeper.h"
#include "tools/ui_resource_samples.h"
#include "tools/unit_setting_samples.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/framework/tests/icon_pictures.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/minigame/tests/another_world_state.h"
#include "windows/minigame/another_order_list.h"
#include "windows/minigame/another_world.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/unit_setting_wnd.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

// The tests wait for this id and also count it in the peer's log, so both uses have to name the
// same request.
constexpr uint16_t kSlotRequest = 9150;

// A label without text reads as an empty string, so a comparison fails as a plain mismatch and no
// string is built from a null pointer.
std::u16string LabelText(const vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }

// Each test gets a new fixture and with it a keeper with an empty formation, while the tables,
// windows and item manager are singletons that live on between tests. SetUp therefore fills them
// and TearDown empties them again. The keeper sees a request only when a test hands it over, so a
// test decides when the server answers and what it reads.
class UnitSettingRoadTest : public own_player_test::Fixture {
protected:
    UnitSettingRoadTest() : Fixture(Texts()) {}
    static const char* Texts() {
        // The base class constructor takes a bare pointer before any member of this class exists.
        // The function-local static keeps the characters alive for the whole run, where a local
        // string would leave the pointer dangling.
        static const std::string texts = tools::AnotherWorldTexts() + tools::UnitSettingSampleTexts() +
                                         "GAME_UNITSETTING_NO_EFFECT,\"No effect\"\r\n";
        return texts.c_str();
    }
    // ASSERT_TRUE can only stand in a function returning void, and on failure it leaves this
    // helper, not its caller.
    static void LoadTable(bool ok) { ASSERT_TRUE(ok); }
    void SetUp() override {
        Fixture::SetUp();
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        const std::string captures = tools::AnotherWorldCaptureRows();
        LoadTable(CCaptureContainer::Instance().Load(captures.data(), captures.size()));
        const std::string items = tools::UnitSettingSampleItemRows();
        LoadTable(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        const std::string partners = tools::PartnerSampleInfoRows();
        LoadTable(CPartnerTables::Instance().LoadPartnerTable(partners.data(), partners.size()));
        CStoryUnitContainer& units = CStoryUnitContainer::Instance();
        // Each pair joins a member function pointer with the rows it loads, so the five tables
        // share one loading path. The braced list owns the row strings and lives until the loop
        // ends, which keeps data() valid during each call.
        for (const auto& [load, rows] :
             {std::pair{&CStoryUnitContainer::LoadBase, tools::UnitSettingSampleUnitRows()},
              std::pair{&CStoryUnitContainer::LoadEffect, tools::UnitSettingSampleEffects()},
              std::pair{&CStoryUnitContainer::LoadCombination, tools::UnitSettingSampleConditionSets()},
              std::pair{&CStoryUnitContainer::LoadCondition, tools::UnitSettingSampleRanges()},
              std::pair{&CStoryUnitContainer::LoadEffectOne, tools::UnitSettingSampleEffectLines()}}) {
            LoadTable((units.*load)(rows.data(), rows.size()));
        }
        pictures_ = std::make_unique<ScopedIconPictures>();
        hand_ = std::make_unique<test_hand::Hand>();
        hand_->CheckReach(true);
        minigame_test::ResetAnotherWorldState();
        ASSERT_NE(EnterOwnPlayer(), nullptr);
        CItemManager::Instance().ClearAll();
        // The bag is filled with the same item records the realm would send, read by the real
        // parser. This comes after ClearAll and before any window opens; the four partners it
        // holds become the four candidates the first test counts.
        for (const realm::RealmItem& item : realm::UnitSettingKeeper::BagItems()) {
            ASSERT_EQ(Parse(realm::ItemUpdateRecord(item)), 0);
        }
        // The connection comes last, once tables and player are ready. OpenFromOrderList sends
        // through the peer straight away, so SetUp waits until the peer has its client.
        connection_.Open();
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        // The connection goes first, then the windows, and only then the tables and item data they
        // were built on. Every singleton filled by SetUp has to be emptied here, or its content
        // would reach the next test.
        connection_.Close();
        CloseAnotherWorldWnds();
        ResetAnotherWorld();
        GetGroupInfo() = GroupInfo{};
        hand_.reset();
        pictures_.reset();
        WindowParamDoc::Instance().Clear();
        CCaptureContainer::Instance() = CCaptureContainer{};
        CItemContainer::Instance() = CItemContainer{};
        CPartnerTables::Instance().Clear();
        CItemManager::Instance().ClearAll();
        Fixture::TearDown();
    }
    // The order list of the realm's group, and its unit button pressed.
    CUnitSettingWnd& OpenFromOrderList() {
        for (const auto& r : realm::AnotherGroupKeeper::OpeningRecords()) EXPECT_TRUE(connection_.Peer().Send(r));
        // The open window alone does not show that the group's records were read, so the wait also
        // covers the third member's id.
        EXPECT_TRUE(PollUntil([] { return IsAnotherOrderListWndOpen() && GetAnotherWorldTeam().members[2].charaId != 0; }));
        return PressUnitButton();
    }
    // Also used alone to reopen the unit window while the order list is still up. The singleton is
    // returned whether or not the press opened it, so callers check IsUnitSettingWndOpen
    // themselves.
    CUnitSettingWnd& PressUnitButton() {
        CAnotherOrderListWnd::Instance().UpdateSelection();
        hand_->Click(CAnotherOrderListWnd::Instance().UnitButton());
        return CUnitSettingWnd::Instance();
    }
    // The client's next 9150, read as the realm reads it, and the keeper's answer.
    std::vector<uint8_t> AnswerSlot() {
        // Plays the server for one request: wait for it, let the keeper answer, then wait until
        // the window has taken the answer in. Without a request it returns an empty vector, so a
        // following size check fails too.
        const std::vector<uint8_t>* r = connection_.AwaitAnswer(kSlotRequest);
        EXPECT_NE(r, nullptr);
        if (r == nullptr) return {};
        // The bytes are copied before anything is sent, so the returned record does not depend on
        // the storage behind the pointer.
        const std::vector<uint8_t> record = *r;
        for (const auto& answer : keeper_.Answer(record)) EXPECT_TRUE(connection_.Peer().Send(answer));
        // The closed window is tested first and ends the wait by itself; otherwise the model must
        // have no request outstanding before the test goes on.
        EXPECT_TRUE(PollUntil([] { return !IsUnitSettingWndOpen() || !CUnitSettingWnd::Instance().Model().Pending(); }));
        return record;
    }
    // The player drags the icon onto the slot's frame.
    void DropOnSlot(CUnitSettingWnd& w, int32_t iconId, int32_t slot) {
        // The slot index runs through the whole formation of nine: slot 2 is still in the first
        // unit, slot 5 already lies in another one.
        hand_->Drag(test_hand::ControlById(w, iconId), test_hand::At(w, w.MemberRect(slot)));
    }
    // The window's boxes answer with OK.
    void AnswerBoxOk() { hand_->Click(test_hand::NewestMsgBoxButton()); }

    // The scoped font system refers to the object held here, so this member has to be declared
    // before it; members are destroyed in reverse order.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<ScopedIconPictures> pictures_;  // the icons' pictures: a press on one drags it
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
    realm::UnitSettingKeeper keeper_;
};

TEST_F(UnitSettingRoadTest, TwoFoxesHuntAsAPackAndOkHandsTheFormationToTheGroup) {
    CUnitSettingWnd& w = OpenFromOrderList();
    ASSERT_TRUE(IsUnitSettingWndOpen());
    EXPECT_EQ(w.OwnerMode(), 3);
    EXPECT_EQ(w.OwnerId(), tools::kSampleRiftCapture);
    EXPECT_FALSE(CAnotherOrderListWnd::Instance().IsEnabled()) << "the order list waits";
    ASSERT_EQ(w.Candidates().size(), 4u);
    EXPECT_EQ(LabelText(w.UnitLabel(0, 2)), u"No effect");

    // The first fox by a double click: the first free slot of the first unit.
    hand_->DoubleClick(test_hand::ControlById(w, kUnitSettingCandidateIconId));
    std::vector<uint8_t> sent = AnswerSlot();
    // The unit stands at byte 2, the member at byte 3 and the partner's serial in bytes 4 to 7,
    // which makes eight bytes.
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[2], 0) << "unit";
    EXPECT_EQ(sent[3], 0) << "member";
    EXPECT_EQ(Be32(sent, 4), realm::kRealmUnitPartnerSerials[0]);
    EXPECT_TRUE(w.MemberIcon(0).IsVisible());
    EXPECT_EQ(w.MemberIcon(0).serial, static_cast<int32_t>(realm::kRealmUnitPartnerSerials[0]));
    EXPECT_EQ(w.CandidateIcon(0).dragEnabled, 0) << "a member is not dragged again";

    // The second fox dropped on the third slot.
    DropOnSlot(w, kUnitSettingCandidateIconId + 1, 2);
    sent = AnswerSlot();
    ASSERT_EQ(sent.size(), 8u);
    // The member byte follows the slot the icon was dropped on, not the next free one, so slot 1
    // stays empty between the foxes.
    EXPECT_EQ(sent[3], 2);
    EXPECT_EQ(Be32(sent, 4), realm::kRealmUnitPartnerSerials[1]);
    EXPECT_EQ(LabelText(w.UnitLabel(0, 2)), u"Pack hunt");
    // The label shows 10 while the values total 11, so it does not simply print the sum.
    EXPECT_EQ(LabelText(w.UnitLabel(0, 3)), u"Attack + 10") << "the foxes' first values add up to 11";
    EXPECT_EQ(LabelText(w.UnitLabel(0, 4)), u"Defence + 8");
    EXPECT_EQ(LabelText(w.UnitLabel(0, 6)), u"Player / Partner");

    // A drop on the slot of another unit's fixed member is ignored.
    DropOnSlot(w, kUnitSettingCandidateIconId + 2, 5);
    // No polling is needed: a sent request would leave the model pending until its answer arrived.
    EXPECT_FALSE(w.Model().Pending());

    hand_->Click(test_hand::ControlById(w, kIdOk));
    AnswerBoxOk();
    EXPECT_FALSE(IsUnitSettingWndOpen());
    // Empty slots are zeros and keep their place, so the gap between the two foxes reaches the
    // group unchanged.
    const UnitFormation expected{static_cast<int32_t>(realm::kRealmUnitPartnerSerials[0]), 0,
                                 static_cast<int32_t>(realm::kRealmUnitPartnerSerials[1]), 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(GetAnotherWorldTeam().unitOrder, expected);
    EXPECT_TRUE(CAnotherOrderListWnd::Instance().IsEnabled());
    // Each placement went to the keeper when it was made. OK only passes the formation to the
    // group, and no further request is answered here.
    EXPECT_EQ(keeper_.Formation()[2], realm::kRealmUnitPartnerSerials[1]) << "the server already holds it";
}

TEST_F(UnitSettingRoadTest, ClosingUndoesEveryChangeOnTheServer) {
    // An owl leads the first unit: placed and applied.
    CUnitSettingWnd& w = OpenFromOrderList();
    ASSERT_TRUE(IsUnitSettingWndOpen());
    hand_->DoubleClick(test_hand::ControlById(w, kUnitSettingCandidateIconId + 2));
    AnswerSlot();
    hand_->Click(test_hand::ControlById(w, kIdOk));
    AnswerBoxOk();
    ASSERT_FALSE(IsUnitSettingWndOpen());
    ASSERT_EQ(GetAnotherWorldTeam().unitOrder[0], static_cast<int32_t>(realm::kRealmUnitPartnerSerials[2]));

    // The order list stayed open, so the button alone reopens the window; it now starts from the
    // formation with the owl in slot 0.
    PressUnitButton();
    ASSERT_TRUE(IsUnitSettingWndOpen());
    EXPECT_EQ(LabelText(w.UnitLabel(0, 2)), u"No effect") << "one owl alone";
    // The owl moves to the second slot, a fox takes the first.
    DropOnSlot(w, kUnitSettingMemberIconId, 1);
    // A move is a single request, and its one answer both fills slot 1 and empties slot 0.
    AnswerSlot();
    EXPECT_EQ(w.Model().Edited()[0], 0) << "the old slot empties with the answer";
    hand_->DoubleClick(test_hand::ControlById(w, kUnitSettingCandidateIconId));
    AnswerSlot();
    EXPECT_EQ(LabelText(w.UnitLabel(0, 2)), u"Sky and claw");

    hand_->Click(test_hand::CaptionIcon(w, vanta::kIconTypeClose));
    AnswerBoxOk();
    // One request per answer until the chain is through.
    const auto requests = [this] {
        // The log also holds the three placements made before closing (owl placed, owl moved, fox
        // placed), so only a rise in this count means something. The undo steps have their own
        // counter.
        const auto& ids = connection_.Peer().Log().received;
        return std::count(ids.begin(), ids.end(), kSlotRequest);
    };
    int32_t undoRequests = 0;
    while (IsUnitSettingWndOpen()) {
        const std::vector<uint8_t>* r = connection_.AwaitAnswer(kSlotRequest);
        ASSERT_NE(r, nullptr);
        ++undoRequests;
        // The count is taken before the answer goes out. Taken afterwards, it could already
        // include the next undo request, and the wait for a rise would run out.
        const auto before = requests();
        for (const auto& answer : keeper_.Answer(*r)) ASSERT_TRUE(connection_.Peer().Send(answer));
        // Each answer either brings the next request or closes the window. A stalled chain fails
        // the assertion and leaves the test, so the loop cannot spin.
        ASSERT_TRUE(PollUntil([&] { return !IsUnitSettingWndOpen() || requests() > before; }));
    }
    // The edited formation is fox, owl and the starting one is owl, empty: slot 0 is cleared, slot
    // 1 is cleared, then the owl returns to slot 0.
    EXPECT_EQ(undoRequests, 3) << "two slots emptied, the owl put back";
    EXPECT_FALSE(IsUnitSettingWndOpen());
    const std::array<uint32_t, 9> starting{realm::kRealmUnitPartnerSerials[2], 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(keeper_.Formation(), starting);
    EXPECT_EQ(GetAnotherWorldTeam().unitOrder[0], static_cast<int32_t>(realm::kRealmUnitPartnerSerials[2]))
        << "the group keeps its order";
    EXPECT_TRUE(CAnotherOrderListWnd::Instance().IsEnabled());
}

TEST_F(UnitSettingRoadTest, StrayAndRefusedAnswersChangeNothing) {
    CUnitSettingWnd& w = OpenFromOrderList();
    ASSERT_TRUE(IsUnitSettingWndOpen());
    // An answer nobody asked for.
    EXPECT_EQ(Parse(realm::GameRecordWriter(9151).U8(0).U32(realm::kRealmUnitPartnerSerials[3]).U8(1).U8(1).Record()), 0);
    EXPECT_EQ(w.Model().Edited(), UnitFormation{});
    // A request for an item the realm does not know is refused.
    hand_->DoubleClick(test_hand::ControlById(w, kUnitSettingCandidateIconId + 3));
    // AnswerSlot would pass the request on as it is; here it has to be changed before the keeper
    // reads it.
    const std::vector<uint8_t>* r = connection_.AwaitAnswer(kSlotRequest);
    ASSERT_NE(r, nullptr);
    std::vector<uint8_t> forged = *r;
    // Byte 7 is the last byte of the serial, so unit and member stay valid and only the item
    // becomes unknown.
    forged[7] = 99;
    for (const auto& answer : keeper_.Answer(forged)) ASSERT_TRUE(connection_.Peer().Send(answer));
    // A refusal has to end the wait as well, although it places nobody.
    ASSERT_TRUE(PollUntil([&w] { return !w.Model().Pending(); }));
    EXPECT_EQ(w.Model().Edited(), UnitFormation{});
    const std::vector<std::u16string> chat = ChatTexts();
    ASSERT_FALSE(chat.empty());
    EXPECT_EQ(chat.back(), u"That partner cannot be placed.");
}

// Pointing at a unit's first member names it the unit's leader.
TEST_F(UnitSettingRoadTest, PointingAtAUnitsFirstMemberNamesTheLeader) {
    CUnitSettingWnd& w = OpenFromOrderList();
    ASSERT_TRUE(IsUnitSettingWndOpen());
    // The fox is placed first because the tip is read from the member's icon, which has to be
    // visible.
    hand_->DoubleClick(test_hand::ControlById(w, kUnitSettingCandidateIconId));
    AnswerSlot();
    ASSERT_TRUE(w.MemberIcon(0).IsVisible());
    test_hand::TipReader tips(*hand_);
    EXPECT_EQ(tips.TipAt(w.MemberIcon(0)), u"Leader: Ember fox cub");
}

// A bag of 56 partners fills 12 candidate rows. The wheel moves them a row
// a notch only with the pointer over the window, whichever of its controls
// holds the focus; beside it the rows stay.
TEST_F(UnitSettingRoadTest, TheWheelScrollsTheCandidatesOnlyWithThePointerOverTheWindow) {
    constexpr uint32_t kFirstExtraSerial = 880001;
    // These 52 and the four partners from SetUp make 56. They are parsed before the window opens,
    // so its candidate list already contains them.
    for (uint32_t k = 0; k < 52; ++k) {
        ASSERT_EQ(Parse(realm::ItemUpdateRecord(realm::RealmItemOf(kFirstExtraSerial + k, tools::kUnitSampleItemIds[0], 2))),
                  0);
    }
    CUnitSettingWnd& w = OpenFromOrderList();
    ASSERT_TRUE(IsUnitSettingWndOpen());
    ASSERT_EQ(w.Candidates().size(), 56u);
    EXPECT_EQ(w.CandidateBar().max, 12) << "ceil(56 / 5) rows";
    // The click makes the window active, so the first wheel turn below shows that focus without
    // the pointer does not scroll.
    hand_->Click(test_hand::At(w, w.MemberRect(4)));
    ASSERT_EQ(vanta::CCtrlBase::GetActiveWindow(), &w);
    const int32_t firstShown = w.CandidateIcon(0).serial;

    const vanta::Rect r = w.GetAbsRect();
    // The point lies 30 pixels left of the window if there is room, otherwise 30 to its right: a
    // left edge of 100 gives 70, one of 40 gives the right edge plus 30.
    hand_->Wheel(platform::Point{r.left > 60 ? r.left - 30 : r.right + 30, r.top + 40}, -1);
    EXPECT_EQ(w.CandidateBar().position, 0) << "the pointer beside the window";
    EXPECT_EQ(w.CandidateIcon(0).serial, firstShown);

    hand_->Wheel(test_hand::At(w, w.MemberRect(4)), -1);
    EXPECT_EQ(w.CandidateBar().position, 1);
    // Five icons make a row, so one notch down brings candidate 5 to the first icon.
    EXPECT_EQ(w.CandidateIcon(0).serial, w.Candidates()[5]) << "the icons show the second row first";
    hand_->Wheel(test_hand::At(w, w.MemberRect(4)), 1);
    EXPECT_EQ(w.CandidateBar().position, 0);
    EXPECT_EQ(w.CandidateIcon(0).serial, firstShown);
}

}  // namespace
