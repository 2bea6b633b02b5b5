// Group records through the game receive table: story-field rooms (mode 3)
// and another-world teams, their members, flags, leaving and results.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "core/task/task.h"
#include "game/tests/game_fixture.h"
#include "protocol/group_rooms.h"
#include "protocol/tests/game_message_helpers.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/group_room_records.h"
#include "tools/realm/record_lists.h"
#include "windows/minigame/another_order_list.h"
#include "windows/minigame/another_world.h"
#include "platform/font/font.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/war/story_field_room_wnd.h"
#include "windows/war/story_field_rooms.h"
#include "protocol/tests/test_ids.h"

namespace {

using message_test::Lines;
using message_test::Parse;

using realm::ScalarRecord;

using protocol_test::kOwnCharaId;

// Encoded group records go through Parse, and the tests then read back what the handlers left in
// the shared room manager, the another-world team, the room window and the chat log. The group
// mode decides where a member record lands: mode 3 fills the story-field room, mode 1 the team.
// That state is global, so SetUp rebuilds it for each test, while within a test the records build
// on one another and their order matters. Lines() hands over the chat lines gathered since its
// last call, so a check sees just what the records after the previous call logged.
constexpr char kGroupRoomTexts[] =
    "GAME_STORYFIELD_ROOMEDIT_CREATE_ERR0,\"room made\"\n"
    "GAME_STORYFIELD_ROOM_WND_TITLE,\"Room\"\n"
    "GAME_GROUP_IN,\"%s joined\"\n"
    "GAME_GROUP_OUT_KICK,\"%s was kicked\"\n"
    "GAME_GROUP_OUT_WHO_REASON1,\"%s left\"\n"
    "GAME_GROUP_OUT_REASON3,\"you left (3)\"\n"
    "GAME_GROUP_STATE_CHANGE_ERROR-3,\"state -3\"\n"
    "GAME_GROUP_STATE_CHANGE_ERROR-1,\"state -1\"\n"
    "GAME_GROUP_START_ERROR-6,\"start -6\"\n";

// The own character must have its name and id before a test starts: the room-made record carries
// neither, so the handler takes both from the player set up here.
class GroupRoomMessagesTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        game_test::LoadTexts(kGroupRoomTexts);
        InitGameTasks();
        realm::EnteringCharacter own;
        own.name = "Rowan";
        ASSERT_EQ(Parse(realm::GamePeer::MyCharacterInfoRecord(own)), 0);
        CCharaMngForCli::Get()->GetMyPlayerChara()->SetCharaId(kOwnCharaId);
        // Job id 0 is the value the handlers store as -100, which the room creation test relies
        // on.
        GetOwnPlayerInfo().base.jobId = 0;
        GetGroupInfo() = GroupInfo{};
        CStoryFieldRoomMng::Instance().Clear();
        vanta::GetUIState() = vanta::UIState{};
        // The desktop has to be registered and created before a test runs, because several of them
        // open the room window.
        vanta::CCtrlDesktop::SetInstance(&desktop_);
        ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                  nullptr, 0),
                  1);
        ResetAnotherWorld();
        // Drops whatever setup logged, so the first Lines() call of a test starts from an empty
        // log.
        ClearChatLogLines();
    }
    // The room window is closed while its desktop still exists. GoogleTest runs TearDown even
    // after a failed ASSERT in SetUp, so the desktop may not have been created, hence the check.
    void TearDown() override {
        CloseStoryFieldRoomWnd();
        if (desktop_.IsCreated()) desktop_.Destroy();
        vanta::GetUIState() = vanta::UIState{};
        ReleaseMyPlayer();
        KillRootTask();
        GetOwnPlayerInfo() = OwnPlayerInfo{};
        GetTextTable().Clear();
    }
    // The two value lists differ in length on purpose. The handler joins them by position and
    // fills the gap with 0, so values1[2] = 3 with no partner in values2 becomes the pair {3, 0}.
    static realm::GroupMemberRecordValues Member(uint8_t slot, uint32_t charaId, const std::string& name) {
        realm::GroupMemberRecordValues m;
        m.groupId = 50;
        m.slot = slot;
        m.charaId = charaId;
        m.name = name;
        m.values1 = {1, 2, 3, 4};
        m.values2 = {5, 6};
        return m;
    }

    // Declaration order matters: the scope object refers to *fonts_, so the font system must be
    // built first. Destruction runs in reverse, which lets desktop_ go while the fonts are still
    // there.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    vanta::CCtrlDesktop desktop_;
};

TEST_F(GroupRoomMessagesTest, CreatingARoomSeatsThePlayerAndOpensTheRoom) {
    // The record has no title, so it must come from the pending room that the handler turns into
    // the current one.
    CStoryFieldRoomMng::Instance().pending.title = u"Cave run";
    // Each pair is a field's size in bytes and its value: result 0, room id 50, a 3 that is not
    // checked below, then 7 and 9 for the two room values. The 9 is also expected as the current
    // story id.
    EXPECT_EQ(Parse(ScalarRecord(9181, {{1, 0}, {4, 50}, {1, 3}, {1, 7}, {4, 9}})), 0);
    CStoryFieldRoomMng& room = CStoryFieldRoomMng::Instance();
    EXPECT_EQ(room.roomId, 50u);
    EXPECT_EQ(room.roomValue, 7u);
    EXPECT_EQ(room.secondRoomValue, 9u);
    EXPECT_EQ(room.members[0].charaId, static_cast<uint32_t>(kOwnCharaId));
    EXPECT_EQ(room.members[0].name, u"Rowan");
    EXPECT_EQ(room.members[0].jobId, -100) << "job id 0 is stored as -100";
    EXPECT_EQ(room.members[0].byte, 255);
    EXPECT_EQ(room.title, u"Cave run") << "the pending room became the current one";
    EXPECT_EQ(room.currentStoryId, 9);
    EXPECT_EQ(room.mySlot, 0);
    EXPECT_TRUE(IsStoryFieldRoomWndOpen());
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"room made"}));
}

TEST_F(GroupRoomMessagesTest, MembersJoinGetFlagsAndLeaveTheRoom) {
    GetGroupInfo().mode = 3;
    // A member record with the player's own id sets mySlot to its slot. Slot 1 makes the player an
    // ordinary member here, since slot 0 is the leader's.
    EXPECT_EQ(Parse(realm::GroupMemberRecord(Member(1, kOwnCharaId, "Rowan"))), 0);
    EXPECT_EQ(CStoryFieldRoomMng::Instance().mySlot, 1);
    EXPECT_TRUE(Lines().empty()) << "the player is never announced";
    auto ann = Member(2, 77, "Ann");
    ann.jobId = 0;
    EXPECT_EQ(Parse(realm::GroupMemberRecord(ann)), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Ann joined"}));
    CStoryFieldRoomMng& room = CStoryFieldRoomMng::Instance();
    EXPECT_EQ(room.members[2].jobId, -100);
    EXPECT_EQ(room.members[2].pairs[2], (std::pair<uint32_t, uint32_t>{3, 0}));
    EXPECT_EQ(Parse(realm::GroupMemberRecord(Member(9, 78, "Out"))), 0);
    EXPECT_EQ(Parse(realm::GroupMemberRecord(Member(3, 79, "Bob"))), 0);
    // Throws away the join lines of the last two records, so the checks below see only the
    // departures.
    Lines();

    // The fields are slot, bit number and on/off: bit 4 switched on gives 1 << 4 = 0x10, and the
    // next record clears it again.
    EXPECT_EQ(Parse(ScalarRecord(9199, {{1, 2}, {1, 4}, {1, 1}})), 0);
    EXPECT_EQ(room.members[2].flags, 0x10u);
    EXPECT_EQ(Parse(ScalarRecord(9199, {{1, 2}, {1, 4}, {1, 0}})), 0);
    EXPECT_EQ(room.members[2].flags, 0u);
    EXPECT_EQ(Parse(ScalarRecord(9199, {{1, 2}, {1, 40}, {1, 1}})), 0);
    EXPECT_EQ(room.members[2].flags, 0u) << "a bit past the flag word changes nothing";
    // Record 9198 starts with a result and names no slot. The flag goes to the player's own slot,
    // 1 since the first member record, and bit 0 gives the value 1.
    EXPECT_EQ(Parse(ScalarRecord(9198, {{1, 0}, {1, 0}, {1, 1}})), 0);
    EXPECT_EQ(room.members[1].flags, 1u) << "the own ready flag";

    // The window is opened by hand so that its closing at the end of the test can be seen.
    OpenStoryFieldRoomWnd();
    ASSERT_TRUE(IsStoryFieldRoomWndOpen());
    EXPECT_EQ(Parse(ScalarRecord(9191, {{1, 2}, {1, 5}})), 0);
    EXPECT_EQ(room.members[2].name, u"Ann") << "reason 5 changes nothing";
    // Reason 2 is tried with the player as leader. The slot is put back to 1 afterwards, because
    // the last record must match the player's own slot.
    room.mySlot = 0;
    EXPECT_EQ(Parse(ScalarRecord(9191, {{1, 2}, {1, 2}})), 0);
    EXPECT_EQ(room.members[2].name, u"Ann") << "the leader ignores reason 2";
    room.mySlot = 1;
    EXPECT_EQ(Parse(ScalarRecord(9191, {{1, 2}, {1, 1}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Ann left"}));
    EXPECT_EQ(room.members[2].name, u"Bob") << "the members behind move up";
    // Slot 2 now means Bob, who moved up from slot 3 when Ann left. The record holds result 0, the
    // slot and a last value of 0.
    EXPECT_EQ(Parse(ScalarRecord(9196, {{1, 0}, {1, 2}, {4, 0}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Bob was kicked"}));
    // A departure of the own slot takes the text meant for the player, chosen by reason 3, and
    // closes the room window.
    EXPECT_EQ(Parse(ScalarRecord(9191, {{1, 1}, {1, 3}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"you left (3)"}));
    EXPECT_FALSE(IsStoryFieldRoomWndOpen());
}

TEST_F(GroupRoomMessagesTest, AnotherWorldTeamUsesTheOrderList) {
    GetGroupInfo().mode = 1;
    AnotherWorldTeam& team = GetAnotherWorldTeam();
    EXPECT_EQ(Parse(realm::GroupMemberRecord(Member(0, kOwnCharaId, "Rowan"))), 0);
    EXPECT_EQ(Parse(realm::GroupMemberRecord(Member(1, 77, "Ann"))), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Ann joined"})) << "an own slot of 0 announces in a team";
    EXPECT_EQ(team.members[1].name, u"Ann");
    // 0xFF is read as a signed byte, -1. The text table does have a line for state -1, so the
    // silence comes from the handler and not from a lacking text.
    EXPECT_EQ(Parse(ScalarRecord(9198, {{1, 0xFF}, {1, 0}, {1, 1}})), 0);
    EXPECT_TRUE(Lines().empty()) << "-1 shows nothing in a team";
    // As a signed byte 0xFD is 253 - 256 = -3, and that number picks the text key.
    EXPECT_EQ(Parse(ScalarRecord(9198, {{1, 0xFD}, {1, 0}, {1, 1}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"state -3"}));
    EXPECT_EQ(Parse(ScalarRecord(9201, {{1, 0xFA}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"start -6"}));
    // Result 0 means the start was accepted; the refused start above logged 0xFA as -6. One close
    // is counted over the whole test.
    EXPECT_EQ(Parse(ScalarRecord(9201, {{1, 0}})), 0);
    EXPECT_FALSE(IsAnotherOrderListWndOpen());
    EXPECT_EQ(team.closes, 1);
}

TEST_F(GroupRoomMessagesTest, RoomListAndInfo) {
    realm::GroupRoomListEntry keep{"Keep", 12, "Bob", ""};
    keep.memberCount = 3;
    keep.memberLimit = 8;
    keep.passwordFlag = 1;
    keep.storyId = 7401;
    keep.playing = 1;
    // The leading numbers are the result, the page total 5 and the current page 2. The first entry
    // leaves its counts and flags at their defaults; the second sets them to distinct values to
    // show where they land.
    EXPECT_EQ(Parse(realm::GroupRoomListRecord(0, 5, 2, {{"Cave", 11, "Ann", "come"}, keep})), 0);
    const CStoryFieldRoomMng& rooms = CStoryFieldRoomMng::Instance();
    ASSERT_EQ(rooms.list.size(), 2u);
    EXPECT_EQ(rooms.currentPage, 2);
    EXPECT_EQ(rooms.totalPages, 5);
    EXPECT_EQ(rooms.list[1].roomId, 12u);
    EXPECT_EQ(rooms.list[0].leader, u"Ann");
    EXPECT_EQ(rooms.list[1].memberCount, 3);
    EXPECT_EQ(rooms.list[1].memberLimit, 8);
    EXPECT_EQ(rooms.list[1].passwordFlag, 1);
    EXPECT_EQ(rooms.list[1].storyId, 7401u);
    EXPECT_EQ(rooms.list[1].playing, 1);
    // Result 1 refuses the page, so neither its empty list nor its page total of 9 may replace
    // what is stored.
    EXPECT_EQ(Parse(realm::GroupRoomListRecord(1, 9, 9, {})), 0);
    EXPECT_EQ(rooms.list.size(), 2u) << "a refused page keeps the list";
    EXPECT_EQ(rooms.totalPages, 5);

    realm::GroupInfoRecordValues info;
    info.groupId = 60;
    info.title = "Cave run";
    info.finished = 1;
    EXPECT_EQ(Parse(realm::GroupInfoRecord(info)), 0);
    ASSERT_TRUE(IsStoryFieldRoomWndOpen());
    // The window caption comes from the text table, while the title in the record goes to the room
    // manager.
    EXPECT_EQ(std::u16string(CStoryFieldRoomWnd::Instance().GetText()), u"Room");
    EXPECT_EQ(CStoryFieldRoomMng::Instance().title, u"Cave run");
    EXPECT_EQ(CStoryFieldRoomMng::Instance().finished, 1);
}

}  // namespace
