// Partner-protect room records through the game receive table: the room
// list with its caution text, entering, editing and leaving rooms, the
// member list and its master, and a game from start to result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/banned_word_list.h"
#include "data/partner_tables.h"
#include "game/member_manager.h"
#include "game/partner_protect.h"
#include "game/server_events.h"
#include "protocol/partner_protect.h"
#include "protocol/reply_sends.h"
#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/my_player.h"
#include "protocol/field_appearance.h"
#include "protocol/field_objects.h"
#include "protocol/tests/message_fixture.h"
#include "tools/partner_protect_samples.h"
#include "tools/realm/partner_protect_realm.h"
#include "tools/realm/player_records.h"
#include "tools/realm/layout_records.h"
#include "tools/realm/team_room_records.h"
#include "platform/os/clock.h"
#include "ui/toolkit/ctrl_base.h"
#include "windows/login/info_images.h"

namespace {

using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::TextBytes;
using realm::TextList;
using realm::U16List;
using realm::U32List;

// ERR keys close with the signed result code, so success, ERR0, can have a text just as failures
// such as ERR-2 do. The change-master row takes the member who leaves first and the new master
// second.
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

// The hooks flip flags and count calls, and the tests read those to see which window the room
// logic opened, closed or refreshed. Notices are kept by text key, not by text.
class PartnerProtectMessagesTest : public message_test::MessageTest {
protected:
    PartnerProtectMessagesTest() : MessageTest(kPartnerProtectTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        CPartnerProtectMng::Reset();
        CloseSimpleImage();
        CPPMemberMng::GetInstance().Clear();
        GetReplySends().partnerProtectList = [this](int32_t page, int32_t search, int32_t flag) {
            return lists_.push_back({page, search, flag}), 0;
        };
        // The room senders are copied before a test replaces one, as the room list test does, and
        // TearDown puts the copy back.
        senders_ = GetPartnerProtectRoomSenders();
        // The family's windows as the hooks see them.
        PartnerProtectWindowHooks& h = GetPartnerProtectWindowHooks();
        // Starting from a fresh set drops hooks left from before; the ones not assigned below keep
        // their default.
        h = PartnerProtectWindowHooks{};
        h.openList = [this] { listOpen_ = true; };
        h.isListOpen = [this] { return listOpen_; };
        h.closeList = [this] { listOpen_ = false; };
        h.runListUpdate = [this] { ++listUpdates_; };
        h.openMenu = [this] { menuOpen_ = true; };
        h.closeMenu = [this] { menuOpen_ = false; };
        h.showMember = [this] { memberOpen_ = true; };
        h.closeMember = [this] { memberOpen_ = false; };
        h.openResult = [this] { resultOpen_ = true; };
        h.notice = [this](const char* key) { notices_.push_back(key); };
    }
    // The list recorder and the window hooks hold lambdas that point at this fixture, so they are
    // replaced before it goes away.
    void TearDown() override {
        GetReplySends() = DefaultReplySends();
        GetPartnerProtectWindowHooks() = PartnerProtectWindowHooks{};
        GetPartnerProtectRoomSenders() = senders_;
        CPPMemberMng::GetInstance().Clear();
        CPartnerProtectMng::Reset();
        CloseSimpleImage();
        MessageTest::TearDown();
    }
    // Room ids count up from 10, so the second name gets room 11. The three bytes become member
    // count, member limit and password flag, 40 the stage entry and 5 the in-stage value; 4 and 1
    // are the page count and the current page.
    static std::vector<uint8_t> Rooms(int8_t result, const TextList& names) {
        std::vector<realm::RealmPartnerProtectRoom> rooms;
        for (size_t i = 0; i < names.size(); ++i) {
            rooms.push_back({static_cast<uint32_t>(10 + i), names[i], "master", "hello", {1, 2, 3}, 40, 5});
        }
        return realm::PartnerProtectRoomListRecord(static_cast<uint8_t>(result), 4, 1, rooms);
    }
    // The second value is the key by which later records name the member, and 700 is the partner's
    // item id.
    static std::vector<uint8_t> Member(uint32_t chara, uint8_t key, const std::string& name) {
        return LayoutRecord<PartnerProtectMemberJoinMsg>(chara, key, TextBytes(name), 700u, 1, 2, 3, 4, 0);
    }
    // The last value is the master's member key, not a character id.
    static std::vector<uint8_t> Join(int8_t result, uint8_t masterKey) {
        return LayoutRecord<PartnerProtectRoomJoinResultMsg>(static_cast<uint8_t>(result), TextBytes("Keep"),
                                                             TextBytes("c"), 1, masterKey);
    }
    std::vector<std::array<int32_t, 3>> lists_;
    bool listOpen_ = false, menuOpen_ = false, memberOpen_ = false, resultOpen_ = false;
    int32_t listUpdates_ = 0;
    PartnerProtectRoomSenders senders_;
    std::vector<std::string> notices_;
};

TEST_F(PartnerProtectMessagesTest, RoomListWithCautionTextAndErrors) {
    // The word is loaded before the room list arrives, because names are checked when the list is
    // parsed. A name that contains the word is replaced as a whole, so no part of "a badword room"
    // is left.
    const std::string words = "badword\n";
    GetBannedWordList().Load(u"\r\n", reinterpret_cast<const uint8_t*>(words.data()), words.size());
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    // A sender that returns 0 lets RequestList answer kSent without a connection.
    GetPartnerProtectRoomSenders().list = [](int32_t, int32_t, int32_t) { return 0; };
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectListReloadMsg>()), 0);
    // The flag is 255, the byte form of the -1 that RequestList is given below.
    EXPECT_EQ(lists_, (std::vector<std::array<int32_t, 3>>{{0, -1, 0xFF}}));

    // A request leaves the manager busy until its answer is parsed. The answers below each follow
    // a request of their own, since otherwise the checks of IsBusy would prove nothing.
    ASSERT_EQ(CPartnerProtectMng::RequestList(0, -1, -1), PPRequest::kSent);
    ASSERT_EQ(Parse(Rooms(0, {"fine", "a badword room"})), 0);
    EXPECT_FALSE(CPartnerProtectMng::IsBusy());
    ASSERT_EQ(rooms.page.size(), 2u);
    EXPECT_EQ(rooms.page[0].name, u"fine");
    EXPECT_EQ(rooms.page[1].name, u"(hidden)");
    EXPECT_EQ(rooms.page[1].roomId, 11);
    EXPECT_EQ(rooms.page[1].memberCount, 1);
    EXPECT_EQ(rooms.page[1].memberLimit, 2);
    EXPECT_EQ(rooms.page[1].passwordFlag, 3);
    EXPECT_EQ(rooms.page[1].stageEntryId, 40);
    EXPECT_EQ(rooms.page[1].inStage, 5);
    EXPECT_EQ(rooms.pageCount, 4);
    EXPECT_EQ(rooms.currentPage, 1);
    EXPECT_TRUE(listOpen_);

    ASSERT_EQ(CPartnerProtectMng::RequestList(0, -1, -1), PPRequest::kSent);
    EXPECT_EQ(Parse(Rooms(-1, {})), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"list -1"}));
    EXPECT_TRUE(rooms.page.empty());
    EXPECT_FALSE(CPartnerProtectMng::IsBusy()) << "a failed answer frees the next request";

    ASSERT_EQ(CPartnerProtectMng::RequestList(0, -1, -1), PPRequest::kSent);
    // One name stands against two entries in the other lists. The rooms are dropped as a whole
    // instead of being filled halfway, and the busy state still ends.
    std::vector<uint8_t> shortNames = LayoutRecord<PartnerProtectRoomListMsg>(
        0, 1, 0, TextList{"one"}, U32List{1, 2}, TextList{"m", "m"}, ByteList{1, 1}, ByteList{1, 1}, ByteList{1, 1},
        U32List{1, 1}, TextList{"c", "c"}, ByteList{1, 1});
    EXPECT_EQ(Parse(shortNames), 0);
    EXPECT_TRUE(rooms.page.empty()) << "fewer names than rooms";
    EXPECT_FALSE(CPartnerProtectMng::IsBusy());
    // The word list is global and this class's TearDown has no line for it, so it is emptied here.
    GetBannedWordList().Clear();
}

TEST_F(PartnerProtectMessagesTest, CreatingEntersTheRoomAndMembersFollowTheirMaster) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    me->SetCharaId(77);
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    CPPMemberMng& members = CPPMemberMng::GetInstance();
    // No create request is sent in this test, so an open list and a pending room name are set by
    // hand.
    listOpen_ = true;
    rooms.pending.name = u"Mine";

    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectRoomCreateResultMsg>(static_cast<uint8_t>(-2))), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"create -2"}));
    EXPECT_FALSE(rooms.inRoom);
    EXPECT_TRUE(listOpen_);

    // Success makes the pending room the current one and the own player its master, raises the
    // warning notice and swaps the list for the menu. The record carries just a result, so the
    // name can come from the pending room alone.
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectRoomCreateResultMsg>(0)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"created"}));
    EXPECT_EQ(notices_, (std::vector<std::string>{"GAME_PARTNERPROTECT_LIST_WARNING"}));
    notices_.clear();
    EXPECT_TRUE(rooms.inRoom);
    EXPECT_EQ(rooms.current.name, u"Mine") << "the room asked for becomes the room entered";
    EXPECT_EQ(members.masterId, me->GetCharaId());
    EXPECT_TRUE(CPartnerProtectMng::IsRoomMaster());
    EXPECT_FALSE(listOpen_);
    EXPECT_TRUE(menuOpen_);

    // Keys 0, 1 and 2 go to characters 77, 501 and 502. The first matches the own player's id,
    // which is why it joins without a chat line.
    ASSERT_EQ(Parse(Member(static_cast<uint32_t>(me->GetCharaId()), 0, "Me")), 0);
    ASSERT_EQ(Parse(Member(501, 1, "Ann")), 0);
    ASSERT_EQ(Parse(Member(502, 2, "Bo")), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"Ann came", u"Bo came"})) << "the own entry is not announced";
    EXPECT_EQ(members.FindByKey(1)->partnerItemId, 700);

    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectMemberReadyMsg>(2, 1)), 0);
    EXPECT_EQ(members.FindByKey(2)->ready, 1);
    // The first value is the key of the member who leaves, the second that of the master
    // afterwards. Key 2 is Bo, who did not lead until now, so the text names both and the ready
    // mark set just above is cleared.
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectMemberLeaveMsg>(1, 2)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"Ann left, Bo leads"}));
    EXPECT_EQ(members.masterId, 502);
    EXPECT_EQ(members.FindByKey(2)->ready, 0) << "the new master is not ready";
    // Key 2 leads already, so the plain text for leaving is used and masterId does not move.
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectMemberLeaveMsg>(0, 2)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"Me left"})) << "the master stays";
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectMemberLeaveMsg>(9, 2)), 0);
    EXPECT_TRUE(TakeChatTexts().empty()) << "an unknown member";

    // The edit changes the current room in place. Its notice is the single one in the list because
    // the creation warning was cleared above.
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectRoomEditResultMsg>(0, TextBytes("New"), TextBytes("cm"), 1, 9u, 2)), 0);
    EXPECT_EQ(rooms.current.name, u"New");
    EXPECT_EQ(rooms.current.passwordFlag, 1);
    EXPECT_EQ(rooms.current.stageEntryId, 9);
    EXPECT_EQ(rooms.current.memberLimit, 2);
    EXPECT_EQ(members.FindByKey(2)->ready, 0);
    EXPECT_EQ(notices_, (std::vector<std::string>{"GAME_PARTNERPROTECT_ROOMEDIT_NOTIFY"}));

    // Creation closed the list, so it is marked open again for the refresh that follows leaving.
    listOpen_ = true;
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectRoomOutMsg>(0, TextBytes("New"))), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"out of New"}));
    // Leaving empties the member list and sets the master to 0 and the current room id to -1, the
    // values that stand for none.
    EXPECT_EQ(members.Count(), 0);
    EXPECT_EQ(members.masterId, 0);
    EXPECT_FALSE(rooms.inRoom);
    EXPECT_FALSE(menuOpen_);
    EXPECT_EQ(rooms.current.roomId, -1);
    EXPECT_EQ(listUpdates_, 1) << "the open list asks for its page again";
}

TEST_F(PartnerProtectMessagesTest, JoinTakesTheMasterByKeyAndInfoMayCloseTheMemberWindow) {
    // The member record comes before the join answer because the answer names the master just by
    // key 3, which has to be found among the members to get character 600.
    ASSERT_EQ(Parse(Member(600, 3, "Lead")), 0);
    EXPECT_EQ(Parse(Join(-3, 3)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"join -3"}));
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    EXPECT_FALSE(rooms.inRoom);
    EXPECT_EQ(Parse(Join(5, 3)), 0) << "a code above 0 is no success either";
    EXPECT_FALSE(rooms.inRoom);
    EXPECT_FALSE(menuOpen_);
    // Code 5 has no text row here, so whatever it logged is thrown away before the success line is
    // checked.
    TakeChatTexts();
    EXPECT_EQ(Parse(Join(0, 3)), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"in Keep"}));
    EXPECT_EQ(notices_, (std::vector<std::string>{"GAME_PARTNERPROTECT_LIST_WARNING"}));
    notices_.clear();
    EXPECT_EQ(CPPMemberMng::GetInstance().masterId, 600);
    EXPECT_EQ(rooms.current.name, u"Keep");

    // The lists are matched by position, one element for a member, so the second member gets
    // partner item 2. The lists' length gives the member count, and the second value, 1, is the
    // in-stage value.
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectRoomInfoMsg>(0, 1, TextList{"x", "y"}, U32List{1, 2}, ByteList{1, 2},
                                                            ByteList{1, 2}, ByteList{1, 2}, ByteList{1, 2})),
              0);
    ASSERT_EQ(rooms.viewedMembers.size(), 2u);
    EXPECT_EQ(rooms.viewedMembers[1].partnerItemId, 2);
    EXPECT_EQ(rooms.viewed.memberCount, 2);
    EXPECT_EQ(rooms.viewed.inStage, 1);
    EXPECT_TRUE(memberOpen_);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"info 0"}));
    // The same failed record is parsed twice. Without memberWindowRefresh the member window stays
    // open and no notice is raised; with it the window closes, the notice appears and the flag is
    // cleared, so it serves one answer.
    const auto broken = LayoutRecord<PartnerProtectRoomInfoMsg>(static_cast<uint8_t>(-2), 0, TextList{}, U32List{},
                                                                ByteList{}, ByteList{}, ByteList{}, ByteList{});
    EXPECT_EQ(Parse(broken), 0);
    EXPECT_TRUE(memberOpen_) << "the request did not come from the member window";
    rooms.memberWindowRefresh = true;
    EXPECT_EQ(Parse(broken), 0);
    EXPECT_FALSE(memberOpen_);
    EXPECT_FALSE(rooms.memberWindowRefresh);
    EXPECT_EQ(notices_, (std::vector<std::string>{"GAME_PARTNERPROTECT_ROOM_INFO_BREAK_MSG"}));
}

TEST_F(PartnerProtectMessagesTest, GameStartsRunsWavesAndEndsWithTheResultList) {
    // The columns are the announcement id, its text, a picture and the picture's time in
    // milliseconds. Row 1 leaves the picture out and so opens no image window.
    const std::string announces = "1,\"wave one\",\"\",0\n2,\"look$R here\",\"pic.png\",3000\n";
    ASSERT_TRUE(CPartnerProtectAnnounceContainer::Instance().Load(announces.data(), announces.size()));
    ASSERT_EQ(Parse(Member(600, 1, "Ann")), 0);
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    // The wave pictures open on the desktop (gone with the picture at the end).
    struct PictureDesktop {
        vanta::CCtrlDesktop desktop;
        PictureDesktop() { vanta::CCtrlDesktop::SetInstance(&desktop); }
        ~PictureDesktop() {
            CloseSimpleImage();
            if (desktop.IsCreated()) desktop.Destroy();
            vanta::CCtrlDesktop::SetInstance(nullptr);
        }
    } screen;
    ASSERT_EQ(screen.desktop.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1000, 700},
                                    nullptr, 0),
              1);
    // Time stands still unless the test moves it, so the picture's opening time can be compared
    // exactly. Locals end in reverse order, so the scoped clock is gone before the desktop above
    // is torn down.
    platform::ManualClock clock;
    clock.SetSeconds(100);
    platform::ScopedClock scopedClock(clock);
    CSimpleImageWindow& picture = CSimpleImageWindow::Instance();
    // The two values are the points and the number of waves. Starting also gives the member ready
    // value 2, which differs from the 1 of an ordinary ready record.
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectStartMsg>(5u, 2)), 0);
    EXPECT_EQ(rooms.stagePhase, 1);
    EXPECT_EQ(rooms.points, 5);
    EXPECT_EQ(rooms.waveCount, 2);
    EXPECT_EQ(CPPMemberMng::GetInstance().FindByKey(1)->ready, 2);

    // The first value is the wave number, the second the announcement id.
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectWaveMsg>(1, 1u)), 0);
    EXPECT_EQ(rooms.currentWave, 1);
    EXPECT_FALSE(IsSimpleImageOpen()) << "a row without a picture is an announcement";
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectWaveMsg>(2, 2u)), 0);
    ASSERT_TRUE(IsSimpleImageOpen());
    EXPECT_EQ(picture.path, u"pic.png");
    EXPECT_EQ(picture.displayMs, 3000u);
    EXPECT_EQ(picture.placement, kSimpleImageTop);
    EXPECT_EQ(picture.offsetY, 25);
    // The same announcement again while the picture shows restarts its time.
    const uint32_t firstOpened = picture.openedMs;
    clock.AdvanceSeconds(2);
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectWaveMsg>(2, 2u)), 0);
    EXPECT_TRUE(IsSimpleImageOpen());
    EXPECT_EQ(picture.openedMs, firstOpened + 2000u);
    TakeChatTexts();

    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectEndMsg>(1, 7u, 8u, 3, 40u, U32List{900, 901}, U16List{2, 5})), 0);
    EXPECT_EQ(rooms.stagePhase, 2);
    // The list opens with two rows made from single values, 3 under -2 and 40 under 0. A row under
    // 1 follows for each item with its count: 900 with 2 and 901 with 5.
    const std::vector<PPResultEntry> expected = {{-2, 0, 3}, {0, 0, 40}, {1, 900, 2}, {1, 901, 5}};
    EXPECT_EQ(rooms.result, expected);
    EXPECT_EQ(rooms.cleared, 1);
    EXPECT_EQ(rooms.resultNumber2, 7);
    EXPECT_EQ(rooms.resultNumber1, 8);
    EXPECT_TRUE(resultOpen_);
    EXPECT_FALSE(IsSimpleImageOpen()) << "the end closes the picture";
    std::vector<uint32_t> words;
    EXPECT_EQ(FrontEvent(&words, 3), COMM_JINGLE);
    EXPECT_EQ(words[2], kPartnerProtectEarlyEndSound);

    // The jingle is removed first, or the check for an empty queue would find it. The next record
    // has one item but no counts; it raises no event, and the four rows of the valid one stay.
    GetDeferredEventQueue().Reset();
    EXPECT_EQ(Parse(LayoutRecord<PartnerProtectEndMsg>(0, 7u, 8u, 3, 40u, U32List{900}, U16List{})), 0);
    EXPECT_EQ(FrontEvent(), 0) << "item counts shorter than the items: dropped";
    EXPECT_EQ(rooms.result.size(), 4u);
}

// The realm's stage on a stage map: the gate stone, which the room's stage
// entry names as guarded, becomes the protected target (shown with every
// show flag; the wall does not), its HP drives the damage phase and the
// gauge, the placed wall is counted until its state value changes or it
// goes, and the fallen partner is the own player's.
TEST_F(PartnerProtectMessagesTest, TheStageWatchesItsTargetAndCountsThePlacedObjects) {
    // The map kind decides whether a combat NPC can become the target: 17 counts as a stage map
    // and 1, set near the end, does not.
    struct StageWorld : CharaWorld {
        int32_t kind = 17;
        int32_t GetMapKind() const override { return kind; }
    } world;
    SetCharaWorld(&world);
    // Both tables are loaded before the stage records arrive: the skill rows tie a placed dummy to
    // a skill, and the stage rows name what a stage guards.
    const std::string skills = tools::PartnerProtectSampleSkillRows();
    ASSERT_TRUE(CPartnerProtectSkillContainer::Instance().Load(skills.data(), skills.size()));
    const std::string stages = tools::PartnerProtectSampleStageRows();
    ASSERT_TRUE(CPartnerProtectContainer::Instance().Load(stages.data(), stages.size()));
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    int32_t menuRefreshes = 0;
    GetPartnerProtectWindowHooks().refreshMenuStatus = [&] { ++menuRefreshes; };

    // A room whose stage entry is unknown guards nothing.
    rooms.current.stageEntryId = 99;
    ASSERT_EQ(Parse(realm::PartnerProtectRealm::StageStartRecords(realm::EnteringCharacter{}.objectId)[1]), 0);
    EXPECT_EQ(rooms.protectedTarget, 0);
    ASSERT_EQ(Parse(LayoutRecord<CombatNpcLeaveMsg>(realm::kRealmProtectTargetId)), 0);

    rooms.current.stageEntryId = 1;
    for (const std::vector<uint8_t>& record : realm::PartnerProtectRealm::StageStartRecords(realm::EnteringCharacter{}.objectId)) {
        ASSERT_EQ(Parse(record), 0);
    }
    EXPECT_EQ(rooms.protectedTarget, static_cast<int32_t>(realm::kRealmProtectTargetId))
        << "the stage entry names the gate stone; the wall is not guarded";
    CClientBaseChara* stone = CCharaMngForCli::Get()->FindCombatNpc(rooms.protectedTarget);
    ASSERT_NE(stone, nullptr);
    // 31 is 1 + 2 + 4 + 8 + 16, five show flags set together.
    EXPECT_EQ(stone->GetShowCode(), 31);
    EXPECT_EQ(rooms.placedTotal, 1);
    EXPECT_EQ(rooms.placedCounts[5602], 1) << "counted for the first skill placing the dummy";
    EXPECT_GE(menuRefreshes, 2) << "each combat NPC refreshed the menu";
    // The fallen partner is found through the own player's pet id, which the stage records have
    // set.
    EXPECT_EQ(me->GetPetId(), static_cast<int32_t>(realm::kRealmProtectPartnerId));
    CClientBaseChara* partner = CCharaMngForCli::Get()->FindPet(me->GetPetId());
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->GetHitPoints(), 0) << "the partner fell before the respawn wait";

    // The ratio is current HP over the maximum, 700 / 1000. The phase is worked out in
    // WatchTargetHp, so a call follows whenever new HP has been parsed.
    EXPECT_FLOAT_EQ(CPartnerProtectMng::TargetHpRatio(), 0.7f);
    CPartnerProtectMng::WatchTargetHp();
    EXPECT_EQ(rooms.damagePhase, 1) << "700 of 1000";
    EXPECT_EQ(rooms.lastHp, 700);
    for (const std::vector<uint8_t>& record : realm::PartnerProtectRealm::StageEndRecords()) ASSERT_EQ(Parse(record), 0);
    CPartnerProtectMng::WatchTargetHp();
    EXPECT_EQ(rooms.damagePhase, 2) << "450 of 1000";
    // 250 of 1000 is exactly 0.25, so the bound of the last phase is inclusive.
    ASSERT_EQ(Parse(realm::CharaValuesRecord(540, realm::kRealmProtectTargetId, {250, 0, 0}, 0)), 0);
    CPartnerProtectMng::WatchTargetHp();
    EXPECT_EQ(rooms.damagePhase, 3) << "a quarter is the last phase";

    // State value 1 takes the wall out of the count and 0 puts it back, so the total follows the
    // present state. The wall is counted again when it leaves, and its leaving lowers the total to
    // 0.
    ASSERT_EQ(Parse(LayoutRecord<CombatNpcValueMsg>(realm::kRealmProtectWallId, 1u)), 0);
    EXPECT_EQ(rooms.placedTotal, 0) << "a wall with a state value is not counted";
    ASSERT_EQ(Parse(LayoutRecord<CombatNpcValueMsg>(realm::kRealmProtectWallId, 0u)), 0);
    EXPECT_EQ(rooms.placedTotal, 1);
    ASSERT_EQ(Parse(LayoutRecord<CombatNpcLeaveMsg>(realm::kRealmProtectWallId)), 0);
    EXPECT_EQ(rooms.placedTotal, 0);
    ASSERT_EQ(Parse(LayoutRecord<CombatNpcLeaveMsg>(realm::kRealmProtectTargetId)), 0);
    EXPECT_FLOAT_EQ(CPartnerProtectMng::TargetHpRatio(), 0.0f) << "a target gone leaves the gauge empty";

    // Off the stage maps no combat NPC is taken for the target.
    CPartnerProtectMng::OnMapEntered(1);
    world.kind = 1;
    for (const std::vector<uint8_t>& record : realm::PartnerProtectRealm::StageStartRecords(realm::EnteringCharacter{}.objectId)) {
        ASSERT_EQ(Parse(record), 0);
    }
    EXPECT_EQ(rooms.protectedTarget, 0);
    // The world object is a local, so the global pointer to it is cleared before the scope ends.
    // The two containers are shared by the whole process and are replaced by empty ones to keep
    // the sample rows out of later tests.
    SetCharaWorld(nullptr);
    CPartnerProtectSkillContainer::Instance() = CPartnerProtectSkillContainer{};
    CPartnerProtectContainer::Instance() = CPartnerProtectContainer{};
    rooms.current.stageEntryId = -1;
}

}  // namespace
