// Partner-protect room records through the game receive table: the room
// list with its caution text, entering, editing and leaving rooms, the
// member list and its master, and a game from start to result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/banned_word_list.h"
#include "data/partner_tables.h"
#include "game/member_manager.h"
#include "game/server_events.h"
#include "protocol/partner_protect.h"
#include "protocol/reply_sends.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/layout_records.h"
#include "tools/realm/team_room_records.h"
#include "windows/partner/partner_protect_rooms.h"

namespace {

using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::TextBytes;
using realm::TextList;
using realm::U16List;
using realm::U32List;

constexpr char kPartnerProtectTexts[] =
    "GAME_NGWORD_CAUTION,\"(hidden)\"\n"
    "GAME_PARTNERPROTECT_ROOM_LIST_ERR-1,\"list -1\"\n"
    "GAME_PARTNERPROTECT_LIST_SEARCH_OFF,\"search off\"\n"
    "GAME_PARTNERPROTECT_ROOM_CREATE_ERR0,\"created\"\n"
    "GAME_PARTNERPROTECT_ROOM_CREATE_ERR-2,\"create -2\"\n"
    "GAME_PARTNERPROTECT_LIST_WARNING,\"warning\"\n"
    "GAME_PARTNERPROTECT_ROOM_JOIN_ERR0,\"in %s\"\n"
    "GAME_PARTNERPROTECT_ROOM_JOIN_ERR-3,\"join -3\"\n"
    "GAME_PARTNERPROTECT_ROOM_JOIN,\"%s came\"\n"
    "GAME_PARTNERPROTECT_ROOM_DELETE,\"%s left\"\n"
    "GAME_PARTNERPROTECT_ROOM_CHANGE_MASTER,\"%s left, %s leads\"\n"
    "GAME_PARTNERPROTECT_ROOM_OUT_ERR0,\"out of %s\"\n"
    "GAME_PARTNERPROTECT_ROOM_INFO_ERR-2,\"info -2\"\n"
    "GAME_PARTNERPROTECT_ROOM_INFO_ERR0,\"info 0\"\n"
    "GAME_PARTNERPROTECT_ROOM_INFO_BREAK_MSG,\"room gone\"\n"
    "GAME_PARTNERPROTECT_ROOMEDIT_NOTIFY,\"edited\"\n"
    "GAME_PARTNERPROTECT_END,\"ended early\"\n";

class PartnerProtectMessagesTest : public message_test::MessageTest {
protected:
    PartnerProtectMessagesTest() : MessageTest(kPartnerProtectTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        ResetPartnerProtectRooms();
        CPPMemberMng::GetInstance().Clear();
        GetReplySends().partnerProtectList = [this](int32_t page, int32_t search, int32_t flag) {
            return lists_.push_back({page, search, flag}), 0;
        };
    }
    void TearDown() override {
        GetReplySends() = DefaultReplySends();
        CPPMemberMng::GetInstance().Clear();
        ResetPartnerProtectRooms();
        MessageTest::TearDown();
    }
    static std::vector<uint8_t> Rooms(int8_t result, const TextList& names) {
        std::vector<realm::RealmPartnerProtectRoom> rooms;
        for (size_t i = 0; i < names.size(); ++i) {
            rooms.push_back({static_cast<uint32_t>(10 + i), names[i], "master", "hello", {1, 2, 3}, 40, 5});
        }
        return realm::PartnerProtectRoomListRecord(static_cast<uint8_t>(result), 4, 1, rooms);
    }
    static std::vector<uint8_t> Member(uint32_t chara, uint8_t key, const std::string& name) {
        return LayoutRecord<PartnerProtectMemberJoinMsg>(chara, key, TextBytes(name), 700u, 1, 2, 3, 4, 0);
    }
    static std::vector<uint8_t> Join(int8_t result, uint8_t masterKey) {
        return LayoutRecord<PartnerProtectRoomJoinResultMsg>(static_cast<uint8_t>(result), TextBytes("Keep"),
                                                             TextBytes("c"), 1, masterKey);
    }
    std::vector<std::array<int32_t, 3>> lists_;
};

TEST_F(PartnerProtectMessagesTest, RoomListWithCautionTextAndErrors) {
    const std::string words = "badword\n";
    GetBannedWordList().Load(u"\r\n", reinterpret_cast<const uint8_t*>(words.data()), words.size());
    PartnerProtectRooms& rooms = GetPartnerProtectRooms();
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectListReloadMsg>()), 0);
    EXPECT_EQ(lists_, (std::vector<std::array<int32_t, 3>>{{0, -1, 0xFF}}));

    rooms.busy = true;
    ASSERT_EQ(Parse(Rooms(0, {"fine", "a badword room"})), 0);
    EXPECT_FALSE(rooms.busy);
    ASSERT_EQ(rooms.list.size(), 2u);
    EXPECT_EQ(rooms.list[0].name, u"fine");
    EXPECT_EQ(rooms.list[1].name, u"(hidden)");
    EXPECT_EQ(rooms.list[1].roomId, 11u);
    EXPECT_EQ(rooms.list[1].flags, (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(rooms.pageCount, 4);
    EXPECT_TRUE(GetPartnerProtectWindows().list.IsOpen());
    EXPECT_EQ(GetPartnerProtectWindows().listSearchLine, u"search off");
    EXPECT_EQ(GetPartnerProtectWindows().listPageLine, u"2/4");

    rooms.busy = true;
    EXPECT_EQ(Parse(Rooms(-1, {})), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"list -1"}));
    EXPECT_TRUE(rooms.list.empty());
    EXPECT_FALSE(rooms.busy) << "a failed answer frees the next request";

    rooms.busy = true;
    std::vector<uint8_t> shortNames = LayoutRecord<PartnerProtectRoomListMsg>(
        0, 1, 0, TextList{"one"}, U32List{1, 2}, TextList{"m", "m"}, ByteList{1, 1}, ByteList{1, 1}, ByteList{1, 1},
        U32List{1, 1}, TextList{"c", "c"}, ByteList{1, 1});
    EXPECT_EQ(Parse(shortNames), 0);
    EXPECT_TRUE(rooms.list.empty()) << "fewer names than rooms";
    EXPECT_FALSE(rooms.busy);
    GetBannedWordList().Clear();
}

TEST_F(PartnerProtectMessagesTest, CreatingEntersTheRoomAndMembersFollowTheirMaster) {
    const CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    PartnerProtectRooms& rooms = GetPartnerProtectRooms();
    CPPMemberMng& members = CPPMemberMng::GetInstance();
    GetPartnerProtectWindows().list.Open();

    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectRoomCreateResultMsg>(static_cast<uint8_t>(-2))), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"create -2"}));
    EXPECT_FALSE(rooms.inRoom);
    EXPECT_TRUE(GetPartnerProtectWindows().list.IsOpen());

    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectRoomCreateResultMsg>(0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"created"}));
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"warning"}));
    EXPECT_TRUE(rooms.inRoom);
    EXPECT_EQ(members.masterId, me->GetCharaId());
    EXPECT_FALSE(GetPartnerProtectWindows().list.IsOpen());
    EXPECT_TRUE(GetPartnerProtectWindows().menu.IsOpen());

    ASSERT_EQ(Parse(Member(static_cast<uint32_t>(me->GetCharaId()), 0, "Me")), 0);
    ASSERT_EQ(Parse(Member(501, 1, "Ann")), 0);
    ASSERT_EQ(Parse(Member(502, 2, "Bo")), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"Ann came", u"Bo came"})) << "the own entry is not announced";
    EXPECT_EQ(members.FindByKey(1)->partnerItemId, 700);

    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectMemberReadyMsg>(2, 1)), 0);
    EXPECT_EQ(members.FindByKey(2)->ready, 1);
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectMemberLeaveMsg>(1, 2)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"Ann left, Bo leads"}));
    EXPECT_EQ(members.masterId, 502);
    EXPECT_EQ(members.FindByKey(2)->ready, 0) << "the new master is not ready";
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectMemberLeaveMsg>(0, 2)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"Me left"})) << "the master stays";
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectMemberLeaveMsg>(9, 2)), 0);
    EXPECT_TRUE(TakeChatTexts().empty()) << "an unknown member";

    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectRoomEditResultMsg>(0, TextBytes("New"), TextBytes("cm"), 1, 9u, 2)), 0);
    EXPECT_EQ(rooms.current.name, u"New");
    EXPECT_EQ(members.FindByKey(2)->ready, 0);
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"edited"}));

    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectRoomOutMsg>(0, TextBytes("New"))), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"out of New"}));
    EXPECT_EQ(members.Count(), 0);
    EXPECT_EQ(members.masterId, 0);
    EXPECT_FALSE(rooms.inRoom);
}

TEST_F(PartnerProtectMessagesTest, JoinTakesTheMasterByKeyAndInfoMayCloseTheMemberWindow) {
    ASSERT_EQ(Parse(Member(600, 3, "Lead")), 0);
    EXPECT_EQ(Parse(Join(-3, 3)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"join -3"}));
    EXPECT_FALSE(GetPartnerProtectRooms().inRoom);
    EXPECT_EQ(Parse(Join(0, 3)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"in Keep"}));
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"warning"}));
    EXPECT_EQ(CPPMemberMng::GetInstance().masterId, 600);
    EXPECT_EQ(GetPartnerProtectRooms().current.name, u"Keep");

    PartnerProtectWindows& windows = GetPartnerProtectWindows();
    PartnerProtectRooms& rooms = GetPartnerProtectRooms();
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectRoomInfoMsg>(0, 1, TextList{"x", "y"}, U32List{1, 2}, ByteList{1, 2},
                                                            ByteList{1, 2}, ByteList{1, 2}, ByteList{1, 2})),
              0);
    EXPECT_EQ(rooms.preview.size(), 2u);
    EXPECT_TRUE(windows.member.IsOpen());
    EXPECT_EQ(TakeChatTexts(), (Texts{u"info 0"}));
    const auto broken = LayoutRecord<PartnerProtectRoomInfoMsg>(static_cast<uint8_t>(-2), 0, TextList{}, U32List{},
                                                                ByteList{}, ByteList{}, ByteList{}, ByteList{});
    EXPECT_EQ(Parse(broken), 0);
    EXPECT_TRUE(windows.member.IsOpen()) << "not waiting for this room";
    rooms.infoRoomId = 12;
    EXPECT_EQ(Parse(broken), 0);
    EXPECT_FALSE(windows.member.IsOpen());
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"room gone"}));
}

TEST_F(PartnerProtectMessagesTest, GameStartsRunsWavesAndEndsWithTheResultList) {
    const std::string announces = "1,\"wave one\",\"\",0\n2,\"look$R here\",\"pic.png\",3000\n";
    ASSERT_TRUE(CPartnerProtectAnnounceContainer::Instance().Load(announces.data(), announces.size()));
    ASSERT_EQ(Parse(Member(600, 1, "Ann")), 0);
    PartnerProtectRooms& rooms = GetPartnerProtectRooms();
    PartnerProtectWindows& windows = GetPartnerProtectWindows();
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectStartMsg>(5u, 2)), 0);
    EXPECT_EQ(rooms.playState, PartnerProtectRooms::kPlaying);
    EXPECT_EQ(rooms.stage, 2);
    EXPECT_EQ(CPPMemberMng::GetInstance().FindByKey(1)->ready, 2);

    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectWaveMsg>(1, 1u)), 0);
    EXPECT_EQ(rooms.wave, 1);
    EXPECT_FALSE(windows.picture.IsOpen()) << "a row without a picture is an announcement";
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectWaveMsg>(2, 2u)), 0);
    EXPECT_TRUE(windows.picture.IsOpen());
    EXPECT_EQ(windows.picturePath, u"pic.png");
    EXPECT_EQ(windows.pictureMs, 3000u);
    TakeChatTexts();

    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectEndMsg>(1, 7u, 8u, 3, 40u, U32List{900, 901}, U16List{2, 5})), 0);
    EXPECT_EQ(rooms.playState, PartnerProtectRooms::kEnded);
    const std::vector<PartnerProtectResultLine> expected = {{254, 0, 3}, {0, 0, 40}, {1, 900, 2}, {1, 901, 5}};
    EXPECT_EQ(rooms.results, expected);
    EXPECT_TRUE(windows.result.IsOpen());
    EXPECT_FALSE(windows.picture.IsOpen());
    std::vector<uint32_t> words;
    EXPECT_EQ(FrontEvent(&words, 3), COMM_JINGLE);
    EXPECT_EQ(words[2], kPartnerProtectEarlyEndSound);

    GetDeferredEventQueue().Reset();
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectEndMsg>(0, 7u, 8u, 3, 40u, U32List{900}, U16List{})), 0);
    EXPECT_EQ(FrontEvent(), 0) << "item counts shorter than the items: dropped";
    EXPECT_EQ(rooms.results.size(), 4u);
}

}  // namespace
