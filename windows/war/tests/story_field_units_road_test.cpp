// The story field entry's formation on its real road: the story field
// window's unit button hands the entry's formation to the unit setting
// window (owner mode 1) and waits; each double click sends 9150 to the game
// peer, whose unit keeper answers 9151 through the receive table; OK writes
// the formation into the entry and gives the window back showing it, and the
// visitor list's entry (7356) carries its serials; closing undoes the
// changes on the server and keeps the entry's formation. The room window is
// the other owner (mode 2), and a room's new story (9203) empties the
// formation on the server. Then the story field windows' device-loss hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "data/item_container.h"
#include "data/story_tables.h"
#include "game/item_manager.h"
#include "game/member_manager.h"
#include "platform/window/messages.h"
#include "protocol/group_rooms.h"
#include "protocol/tests/own_player_fixture.h"
#include "services/device_resource_hooks.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/story_field_session.h"
#include "tools/realm/unit_setting_keeper.h"
#include "tools/unit_setting_samples.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/tex_font.h"
#include "windows/war/story_field.h"
#include "windows/war/story_field_entry.h"
#include "windows/war/story_field_room_list_wnd.h"
#include "windows/war/story_field_room_wnd.h"
#include "windows/war/story_field_rooms.h"
#include "windows/war/story_field_wnd.h"
#include "windows/war/story_visitor_wnd.h"
#include "windows/war/tests/story_session_fixture.h"
#include "windows/war/tests/war_window_fixture.h"
#include "windows/war/unit_setting_wnd.h"

namespace {

using game_peer_test::Be32;

constexpr uint16_t kUnitsSlotRequest = 9150;
const auto kFox = static_cast<int32_t>(realm::kRealmUnitPartnerSerials[0]);
const auto kAshFox = static_cast<int32_t>(realm::kRealmUnitPartnerSerials[1]);

class StoryFieldUnitsRoadTest : public StorySessionRoadTest {
protected:
    StoryFieldUnitsRoadTest() : StorySessionRoadTest(Texts()) {}
    static const char* Texts() {
        static const std::string texts = tools::UnitSettingSampleTexts() + "FONT_3POINT_LEADER,\"...\"\r\n";
        return texts.c_str();
    }
    void SetUp() override {
        Fixture::SetUp();
        desktop_.Open(Texts());
        ResetStoryFieldState();
        StoryFieldEntryState::Get().Reset();
        CPartyMng::GetInstance().Clear();
        CStoryFieldRoomMng::Instance().Clear();
        LoadStorySampleTables();
        const std::string items = tools::UnitSettingSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        ASSERT_NE(EnterOwnPlayer(), nullptr);
        CItemManager::Instance().ClearAll();
        for (const realm::RealmItem& item : realm::UnitSettingKeeper::BagItems()) {
            ASSERT_EQ(Parse(realm::ItemUpdateRecord(item)), 0);
        }
        connection_.Open();
        ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        connection_.Close();
        CloseUnitSettingWnd();
        CloseStoryVisitorListWnd();
        CloseStoryFieldWnd();
        CloseStoryFieldRoomWnd();
        desktop_.Close();
        ResetStoryFieldState();
        StoryFieldEntryState::Get().Reset();
        CStoryFieldRoomMng::Instance().Clear();
        GetGroupInfo() = GroupInfo{};
        CItemContainer::Instance() = CItemContainer{};
        CItemManager::Instance().ClearAll();
        Fixture::TearDown();
    }
    // The client's next 9150 as the realm reads it, answered by the unit keeper.
    std::vector<uint8_t> AnswerSlot() {
        const std::vector<uint8_t>* r = connection_.AwaitAnswer(kUnitsSlotRequest);
        EXPECT_NE(r, nullptr);
        if (r == nullptr) return {};
        const std::vector<uint8_t> record = *r;
        Deliver(units_.Answer(record));
        return record;
    }
    // The player's OK in the newest question box.
    void AnswerBoxOk() { desktop_.Hand().Click(test_hand::NewestMsgBoxButton(true)); }
    // The realm's offer and the unit button of the story field window on
    // the old mill (field 1, open, with its two units).
    CStoryFieldWnd& OfferAndPressUnits() {
        Deliver(realm::StoryFieldSession::SelectionRecords());
        CStoryFieldWnd& w = CStoryFieldWnd::Instance();
        EXPECT_TRUE(w.IsCreated());
        EXPECT_TRUE(w.unitButton.IsEnabled()) << "field 1 is open and has editable members";
        desktop_.Hand().Click(w.unitButton);
        return w;
    }

    realm::UnitSettingKeeper units_;
};

TEST_F(StoryFieldUnitsRoadTest, TheUnitButtonEditsTheEntryFormationThatTheEntrySends) {
    CStoryFieldWnd& field = OfferAndPressUnits();
    ASSERT_TRUE(IsUnitSettingWndOpen());
    CUnitSettingWnd& units = CUnitSettingWnd::Instance();
    EXPECT_EQ(units.OwnerMode(), 1);
    EXPECT_EQ(units.OwnerId(), 1) << "the field's id";
    EXPECT_FALSE(field.IsEnabled()) << "the story field window waits";
    EXPECT_EQ(units.Candidates().size(), 4u);

    // Two double clicks: the first unit's two editable members.
    units.UseIcon(kUnitSettingCandidateIconId);
    std::vector<uint8_t> sent = AnswerSlot();
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[2], 0) << "unit";
    EXPECT_EQ(sent[3], 0) << "member";
    EXPECT_EQ(Be32(sent, 4), static_cast<uint32_t>(kFox));
    units.UseIcon(kUnitSettingCandidateIconId + 1);
    sent = AnswerSlot();
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[3], 1);
    EXPECT_EQ(StoryFieldEntryState::Get().formation[0], 0) << "the entry changes only with the apply";

    desktop_.Hand().Click(test_hand::ControlById(units, kIdOk));
    AnswerBoxOk();
    EXPECT_FALSE(IsUnitSettingWndOpen());
    const std::array<int32_t, 9> formed{kFox, kAshFox, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(StoryFieldEntryState::Get().formation, formed);
    EXPECT_TRUE(field.IsEnabled());
    EXPECT_EQ(field.MemberSerial(0), kFox) << "the window shows the formation";
    EXPECT_EQ(field.MemberSerial(1), kAshFox);
    EXPECT_EQ(field.MemberSerial(2), 0);

    // The choice and the entry carry the formation to the server.
    desktop_.Hand().Click(field.okButton);
    const std::vector<uint8_t>* chosen = connection_.AwaitAnswer(7353);
    ASSERT_NE(chosen, nullptr);
    Deliver(session_.Answer(*chosen));
    ASSERT_TRUE(IsStoryVisitorListWndOpen());
    desktop_.Hand().Click(test_hand::ControlById(CStoryVisitorListWnd::Instance(), CStoryVisitorListWnd::kOkId));
    const std::vector<uint8_t>* entered = connection_.AwaitAnswer(7356);
    ASSERT_NE(entered, nullptr);
    session_.Answer(*entered);
    EXPECT_EQ(session_.EntrySerials(),
              (std::vector<uint32_t>{static_cast<uint32_t>(kFox), static_cast<uint32_t>(kAshFox), 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(StoryFieldUnitsRoadTest, ClosingUndoesTheChangesAndKeepsTheEntryFormation) {
    StoryFieldEntryState::Get().formation[0] = kFox;  // the server holds the fox already
    CStoryFieldWnd& field = OfferAndPressUnits();
    // The window's first category empties a formation left from before.
    const std::vector<uint8_t> emptied = AnswerSlot();
    EXPECT_EQ(Be32(emptied, 4), 0u);
    ASSERT_FALSE(StoryFieldEntryState::Get().HasFormation());
    ASSERT_TRUE(IsUnitSettingWndOpen());
    CUnitSettingWnd& units = CUnitSettingWnd::Instance();
    units.UseIcon(kUnitSettingCandidateIconId + 1);
    AnswerSlot();
    ASSERT_EQ(units.Model().Edited()[0], kAshFox);

    desktop_.Hand().Click(test_hand::CaptionIcon(units, 20));
    AnswerBoxOk();
    const std::vector<uint8_t> undo = AnswerSlot();
    ASSERT_EQ(undo.size(), 8u);
    EXPECT_EQ(undo[3], 0);
    EXPECT_EQ(Be32(undo, 4), 0u) << "the ash fox leaves slot 0 again";
    EXPECT_FALSE(IsUnitSettingWndOpen()) << "nothing to put back: the chain is through";
    EXPECT_FALSE(StoryFieldEntryState::Get().HasFormation());
    EXPECT_TRUE(field.IsEnabled()) << "the window comes back";
    EXPECT_EQ(field.MemberSerial(0), 0);
}

TEST_F(StoryFieldUnitsRoadTest, TheRoomWindowOwnsItsFormationUntilTheRoomsStoryChanges) {
    // A room on the mill's bandits with its three units.
    CStoryFieldRoomMng& rooms = CStoryFieldRoomMng::Instance();
    GetGroupInfo().mode = kGroupModeStoryRoom;
    rooms.roomId = 1460;
    rooms.currentStoryId = 7401;
    OpenStoryFieldRoomWnd();
    ASSERT_TRUE(IsStoryFieldRoomWndOpen());
    CStoryFieldRoomWnd& room = CStoryFieldRoomWnd::Instance();
    OpenStoryFieldRoomUnitSetting();
    ASSERT_TRUE(IsUnitSettingWndOpen());
    CUnitSettingWnd& units = CUnitSettingWnd::Instance();
    EXPECT_EQ(units.OwnerMode(), 2);
    EXPECT_EQ(units.OwnerId(), 7401);
    EXPECT_FALSE(room.IsEnabled());
    units.UseIcon(kUnitSettingCandidateIconId);
    AnswerSlot();
    desktop_.Hand().Click(test_hand::ControlById(units, kIdOk));
    AnswerBoxOk();
    EXPECT_FALSE(IsUnitSettingWndOpen());
    EXPECT_TRUE(room.IsEnabled());
    EXPECT_EQ(StoryFieldEntryState::Get().formation[0], kFox);

    // A refused story change keeps the formation; an accepted one empties it
    // on the server and makes its story the chosen field.
    EXPECT_EQ(Parse(realm::GameRecordWriter(9203).U8(0xFB).U32(7403).Record()), 0);
    EXPECT_EQ(StoryFieldEntryState::Get().formation[0], kFox);
    EXPECT_EQ(Parse(realm::GameRecordWriter(9203).U8(0).U32(7403).Record()), 0);
    const std::vector<uint8_t>* emptied = connection_.AwaitAnswer(kUnitsSlotRequest);
    ASSERT_NE(emptied, nullptr);
    EXPECT_EQ(*emptied, (std::vector<uint8_t>{0x23, 0xBE, 0, 0, 0, 0, 0, 0})) << "unit 0, member 0, empty";
    EXPECT_FALSE(StoryFieldEntryState::Get().HasFormation());
    EXPECT_EQ(StoryFieldEntryState::Get().chosenFieldId, 7403);
    EXPECT_EQ(rooms.currentStoryId, 7403);

    // Without a room window there is no owner to hand the formation back to.
    CloseStoryFieldRoomWnd();
    OpenStoryFieldRoomUnitSetting();
    EXPECT_FALSE(IsUnitSettingWndOpen());
}

TEST_F(StoryFieldUnitsRoadTest, TheStoryFieldWindowsAnswerADeviceLoss) {
    // Each of the four windows has its release and reload with the shell's
    // device-loss broadcast; closed windows hold nothing and do nothing.
    ClearDeviceResourceHooks();
    RegisterStoryFieldWindows();
    constexpr DeviceResourceOwner kOwners[] = {DeviceResourceOwner::kStoryFieldWnd, DeviceResourceOwner::kStoryFieldUnitWnd,
                                               DeviceResourceOwner::kStoryFieldRoomWnd,
                                               DeviceResourceOwner::kStoryFieldRoomEditWnd};
    for (const DeviceResourceOwner owner : kOwners) {
        const DeviceResourceHooks& hooks = GetDeviceResourceHooks(owner);
        ASSERT_TRUE(hooks.invalidate && hooks.restore) << static_cast<int32_t>(owner);
        hooks.invalidate();
        hooks.restore();
    }
    // The open story field window on the mill's bandits goes through a loss
    // and a restore and still shows its field.
    Deliver(realm::StoryFieldSession::SelectionRecords());
    CStoryFieldWnd& w = CStoryFieldWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    desktop_.Hand().Click(w.CategoryLabel());
    desktop_.Hand().Click(PopupMenuRow(1));  // the old mill's category
    ASSERT_NE(w.CurrentField(), nullptr);
    GetDeviceResourceHooks(DeviceResourceOwner::kStoryFieldWnd).invalidate();
    GetDeviceResourceHooks(DeviceResourceOwner::kStoryFieldWnd).restore();
    EXPECT_EQ(w.CurrentField()->id, 7401);
    EXPECT_EQ(w.StaticText(0), u"Old mill");
    ClearDeviceResourceHooks();
}

}  // namespace
