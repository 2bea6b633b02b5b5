// The partner-protect manager's requests: one at a time, busy only when the
// request went out, freed by the answer or the time limit; the texts as
// UTF-8 with their zero byte and their limits; only code 0 enters a room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/chara_world.h"
#include "data/partner_tables.h"
#include "field/camera.h"
#include "field/map_env_record.h"
#include "game/partner_protect.h"
#include "platform/os/clock.h"

namespace {

// Drives the static manager CPartnerProtectMng and checks what it sends and what state it keeps.
// In the fixture, the global room senders are replaced by lambdas that file each outgoing call as
// one of these records and return a result the test picks, so a test can follow a request from
// call to sender to answer. The later tests use no fixture and look at damage phases, stage skills
// and the view modes. Manager, hooks, camera, fog record, chara world and skill container are
// shared by the whole process, so the tests reset or put back what they change.
struct SentRecord {
    std::string what;
    std::vector<std::vector<uint8_t>> texts;
    std::vector<int32_t> values;
};

class PartnerProtectRoomsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy, taken before the senders below overwrite the global ones.
        saved_ = GetPartnerProtectRoomSenders();
        CPartnerProtectMng::Reset();
        PartnerProtectRoomSenders& s = GetPartnerProtectRoomSenders();
        s.list = [this](int32_t page, int32_t stage, int32_t difficulty) {
            return Record("list", {}, {page, stage, difficulty});
        };
        s.createOpen = [this] { return Record("createOpen", {}, {}); };
        // Each text comes as a pointer and a byte count. The ranges are copied into vectors, so a
        // record stays readable after the call's buffers are gone. The order is name, comment,
        // password, which gives texts[0] to texts[2].
        s.create = [this](const uint8_t* n, int32_t nc, const uint8_t* c, int32_t cc, const uint8_t* p, int32_t pc,
                          int32_t entry, int32_t limit) {
            return Record("create", {{n, n + nc}, {c, c + cc}, {p, p + pc}}, {entry, limit});
        };
        s.edit = [this](const uint8_t* n, int32_t nc, const uint8_t* c, int32_t cc, const uint8_t* p, int32_t pc,
                        int32_t entry, int32_t limit) {
            return Record("edit", {{n, n + nc}, {c, c + cc}, {p, p + pc}}, {entry, limit});
        };
        s.roomInfo = [this](int32_t room) { return Record("info", {}, {room}); };
        s.join = [this](int32_t room, const uint8_t* p, int32_t pc) { return Record("join", {{p, p + pc}}, {room}); };
        s.ready = [this](int32_t value) { return Record("ready", {}, {value}); };
        s.listClose = [this] { return Record("listClose", {}, {}); };
        GetPartnerProtectWindowHooks() = PartnerProtectWindowHooks{};
    }
    void TearDown() override {
        // The recording senders capture this object, so they must be gone before it is destroyed.
        GetPartnerProtectRoomSenders() = saved_;
        // Tests put lambdas here that hold references to their local counters, which no longer
        // exist at this point. The hooks are emptied before Reset runs manager code again.
        GetPartnerProtectWindowHooks() = PartnerProtectWindowHooks{};
        CPartnerProtectMng::Reset();
    }
    // The return value goes back to the manager as the sender's result, so sendResult_ decides
    // whether the request counts as sent.
    int32_t Record(const char* what, std::vector<std::vector<uint8_t>> texts, std::vector<int32_t> values) {
        sent_.push_back({what, std::move(texts), std::move(values)});
        return sendResult_;
    }
    // Builds the expected wire form of an ASCII text: its bytes and one closing zero, so "Keep"
    // gives five bytes.
    static std::vector<uint8_t> Bytes(const std::string& s) {
        std::vector<uint8_t> b(s.begin(), s.end());
        b.push_back(0);
        return b;
    }
    PartnerProtectRoomSenders saved_;
    std::vector<SentRecord> sent_;
    // 0 means the request went out; the failed-send test uses -5.
    int32_t sendResult_ = 0;
};

TEST_F(PartnerProtectRoomsTest, ARequestWaitsForItsAnswerBeforeTheNextGoesOut) {
    // Time moves only through the Advance calls below, so the limit can be met to the millisecond.
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    using Request = PPRequest (*)();
    // The names are the same strings the recording senders pass to Record, which lets the loop
    // compare them. The lambdas capture nothing, so they convert to plain function pointers.
    const std::vector<std::pair<const char*, Request>> requests = {
        {"list", [] { return CPartnerProtectMng::RequestList(2, 7, -1); }},
        {"createOpen", [] { return CPartnerProtectMng::RequestCreateOpen(); }},
        {"create", [] { return CPartnerProtectMng::RequestCreate(u"n", u"c", u"", 3, 4); }},
        {"edit", [] { return CPartnerProtectMng::RequestEdit(u"n", u"c", u"", 3, 4); }},
        {"info", [] { return CPartnerProtectMng::RequestRoomInfo(9, false); }},
        {"join", [] { return CPartnerProtectMng::RequestJoin(9, u""); }},
        {"ready", [] { return CPartnerProtectMng::RequestReady(1); }},
    };
    for (const auto& [name, request] : requests) {
        SCOPED_TRACE(name);
        sent_.clear();
        ASSERT_EQ(request(), PPRequest::kSent);
        EXPECT_TRUE(CPartnerProtectMng::IsBusy());
        // The inner loop tries all the requests, the one under way included. The count of one
        // after it shows that a refused request does not reach a sender.
        for (const auto& [other, second] : requests) EXPECT_EQ(second(), PPRequest::kBusy) << other;
        ASSERT_EQ(sent_.size(), 1u);
        EXPECT_EQ(sent_[0].what, name);
        // The limit itself already counts as expired: one millisecond short is still busy, the
        // next one is free. Running out the time here also frees the manager for the next turn of
        // the outer loop.
        clock.AdvanceMilliseconds(partner_protect_rooms::kBusyLimitMs - 1);
        EXPECT_TRUE(CPartnerProtectMng::IsBusy());
        clock.AdvanceMilliseconds(1);
        EXPECT_FALSE(CPartnerProtectMng::IsBusy()) << "an unanswered request stops blocking after the limit";
    }
    EXPECT_EQ(sent_[0].values, (std::vector<int32_t>{1})) << "the last request of the table: ready with 1";

    sent_.clear();
    ASSERT_EQ(CPartnerProtectMng::RequestList(2, 7, -1), PPRequest::kSent);
    EXPECT_EQ(sent_[0].values, (std::vector<int32_t>{2, 7, 255})) << "any difficulty goes out as 255";
    CPartnerProtectMng::OnRoomListResult(-1);
    EXPECT_FALSE(CPartnerProtectMng::IsBusy()) << "a failed answer frees the next request";
    ASSERT_EQ(CPartnerProtectMng::RequestReady(1), PPRequest::kSent);
    // Closing the list does not wait its turn: it sends listClose while the ready request is still
    // unanswered.
    CPartnerProtectMng::OnListClosed();
    EXPECT_FALSE(CPartnerProtectMng::IsBusy()) << "closing the list frees it too";
    EXPECT_EQ(sent_.back().what, "listClose");
}

TEST_F(PartnerProtectRoomsTest, AFailedSendLeavesTheManagerFree) {
    sendResult_ = -5;
    // Because the failed join leaves nothing pending, the room info request below gets kNotSent
    // and not kBusy.
    EXPECT_EQ(CPartnerProtectMng::RequestJoin(4, u"pw"), PPRequest::kNotSent);
    EXPECT_FALSE(CPartnerProtectMng::IsBusy());
    EXPECT_EQ(CPartnerProtectMng::RequestRoomInfo(4, true), PPRequest::kNotSent);
    EXPECT_FALSE(CPartnerProtectMng::Rooms().memberWindowRefresh) << "no request out: nothing to refresh";
    sendResult_ = 0;
    // The same call with the same true argument now sets memberWindowRefresh, so the flag hangs on
    // the send having worked.
    EXPECT_EQ(CPartnerProtectMng::RequestRoomInfo(4, true), PPRequest::kSent);
    EXPECT_TRUE(CPartnerProtectMng::Rooms().memberWindowRefresh);
}

TEST_F(PartnerProtectRoomsTest, TextsGoOutAsUtf8WithTheirZeroByteWithinTheirLimits) {
    struct Case {
        std::u16string name, comment, password;
        PPRequest expected;
    };
    const std::u16string sixteenWide(16, u'\u6c34');  // three bytes each: 48 + 1
    const std::u16string fifteenWide(15, u'\u6c34');  // 45 + 1
    // The limits count UTF-8 bytes with the zero, not characters. A comment of 135 letters makes
    // 136 bytes and passes, 136 letters make 137 and fail. A password of 15 letters makes 16 bytes
    // and passes, 16 letters make 17 and fail.
    const std::vector<Case> cases = {
        {u"Keep", u"hello", u"", PPRequest::kSent},
        {fifteenWide, u"", u"abc", PPRequest::kSent},
        {sixteenWide, u"", u"", PPRequest::kTooLong},
        {u"n", std::u16string(136, u'c'), u"", PPRequest::kTooLong},
        {u"n", std::u16string(135, u'c'), u"", PPRequest::kSent},
        {u"n", u"", std::u16string(15, u'p'), PPRequest::kSent},
        {u"n", u"", std::u16string(16, u'p'), PPRequest::kTooLong},
    };
    for (const Case& c : cases) {
        // Only the size of the narrowed copy is used, so cutting the wide characters to one byte
        // does not matter. The trace shows the name's length in UTF-16 units.
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()).size());
        sent_.clear();
        EXPECT_EQ(CPartnerProtectMng::RequestCreate(c.name, c.comment, c.password, 12, 4), c.expected);
        // A case that was sent leaves the manager busy. Without this the next case would get kBusy
        // and its text length would not be judged.
        CPartnerProtectMng::ClearBusy();
        EXPECT_EQ(sent_.size(), c.expected == PPRequest::kSent ? 1u : 0u);
    }
    sent_.clear();
    ASSERT_EQ(CPartnerProtectMng::RequestEdit(u"Keep", u"hi", u"abc", 12, 4), PPRequest::kSent);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].texts[0], Bytes("Keep"));
    EXPECT_EQ(sent_[0].texts[1], Bytes("hi"));
    EXPECT_EQ(sent_[0].texts[2], Bytes("abc"));
    EXPECT_EQ(sent_[0].values, (std::vector<int32_t>{12, 4}));
    CPartnerProtectMng::ClearBusy();

    sent_.clear();
    ASSERT_EQ(CPartnerProtectMng::RequestJoin(5, u""), PPRequest::kSent);
    EXPECT_EQ(sent_[0].texts[0], (std::vector<uint8_t>{0})) << "no password is a single zero byte";
    CPartnerProtectMng::ClearBusy();
    ASSERT_EQ(CPartnerProtectMng::RequestJoin(5, u"abc"), PPRequest::kSent);
    // The list is not cleared between the two joins, so the second one is at index 1. The overlong
    // password after it is refused before the sender, which keeps the size at 2.
    EXPECT_EQ(sent_[1].texts[0], Bytes("abc"));
    CPartnerProtectMng::ClearBusy();
    EXPECT_EQ(CPartnerProtectMng::RequestJoin(5, std::u16string(16, u'x')), PPRequest::kTooLong);
    EXPECT_EQ(sent_.size(), 2u);
}

TEST_F(PartnerProtectRoomsTest, OnlyCodeZeroEntersTheRoom) {
    int32_t menus = 0;
    GetPartnerProtectWindowHooks().openMenu = [&] { ++menus; };
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    // Entering copies the pending room into the current one, so the pending values are what the
    // checks after code 0 look for.
    rooms.pending.name = u"Keep";
    rooms.pending.roomId = 31;
    // The positive codes matter as much as the negative ones: a check for less than zero alone
    // would let 1, 127 and 255 in.
    for (int32_t code : {-1, -128, 1, 127, 255}) {
        // A request is sent in each turn so that the answer has something to free. The kSent of
        // the following turn depends on that too.
        ASSERT_EQ(CPartnerProtectMng::RequestJoin(31, u""), PPRequest::kSent);
        CPartnerProtectMng::OnEnterRoomResult(code);
        EXPECT_FALSE(CPartnerProtectMng::IsBusy()) << code;
        EXPECT_FALSE(rooms.inRoom) << code;
    }
    EXPECT_EQ(menus, 0);
    // The refusals left the pending room untouched, so code 0 still finds it. No request is out at
    // this moment, and entering does not need one.
    CPartnerProtectMng::OnEnterRoomResult(0);
    EXPECT_TRUE(rooms.inRoom);
    EXPECT_EQ(rooms.current.name, u"Keep");
    EXPECT_EQ(rooms.current.roomId, 31);
    EXPECT_EQ(menus, 1);
    CPartnerProtectMng::LeaveRoom();
    EXPECT_FALSE(rooms.inRoom);
    // -1 marks both the room and the stage entry as unset after leaving.
    EXPECT_EQ(rooms.current.roomId, -1);
    EXPECT_EQ(rooms.current.stageEntryId, -1);
}

TEST_F(PartnerProtectRoomsTest, TheLastWaveAndTheMapChangeResetTheStage) {
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    // Values other than zero are set first, so the zeros found later can only come from
    // OnMapEntered.
    rooms.waveCount = 3;
    rooms.points = 40;
    rooms.stagePhase = 2;
    CPartnerProtectMng::SetWave(2);
    EXPECT_EQ(rooms.currentWave, 2);
    int32_t respawnCloses = 0, menus = 0;
    GetPartnerProtectWindowHooks().closeRespawn = [&] { ++respawnCloses; };
    GetPartnerProtectWindowHooks().openMenu = [&] { ++menus; };
    // The stage values are cleared and the respawn window is closed even outside a room; only
    // opening the menu depends on inRoom.
    CPartnerProtectMng::OnMapEntered(1);
    EXPECT_EQ(rooms.points, 0);
    EXPECT_EQ(rooms.waveCount, 0);
    EXPECT_EQ(rooms.stagePhase, 0);
    EXPECT_EQ(respawnCloses, 1);
    EXPECT_EQ(menus, 0) << "not in a room";
    rooms.inRoom = true;
    CPartnerProtectMng::OnMapEntered(1);
    EXPECT_EQ(menus, 1);
}

}  // namespace

namespace {

TEST(PartnerProtectStageTest, TheTargetsDamagePhaseFollowsItsShareOfHp) {
    struct Case {
        int64_t hp, maxHp;
        int32_t phase;
    };
    // The edges belong to the worse phase: 76 of 100 is phase 0, 75 is phase 1, 50 is phase 2 and
    // 25 is phase 3. A maximum of 0 gives phase 3 and no division by zero. The last pair does not
    // fit in 32 bits; it is exactly three quarters, so phase 1.
    for (const Case c : {Case{100, 100, 0}, Case{76, 100, 0}, Case{75, 100, 1}, Case{51, 100, 1}, Case{50, 100, 2},
                         Case{26, 100, 2}, Case{25, 100, 3}, Case{0, 100, 3}, Case{5, 0, 3},
                         Case{3'000'000'000'000, 4'000'000'000'000, 1}}) {
        EXPECT_EQ(CPartnerProtectMng::DamagePhaseOf(c.hp, c.maxHp), c.phase) << c.hp << "/" << c.maxHp;
    }
}

TEST(PartnerProtectStageTest, StageSkillsBelongToTheRoomsStageAndTheirLevelRange) {
    // Skill 5602 for every stage at levels 1 to 3, 5604 for stage entry 7
    // only at level 2, 5603 on the second list; 5600 is the stage's own move.
    const std::string rows = "-1,5602,1,10,3,110001,0\r\n-1,5602,2,20,3,110001,0\r\n-1,5602,3,30,3,110001,0\r\n"
                             "-1,5603,1,40,0,110001,1\r\n7,5604,2,10,1,110001,0\r\n-1,5600,1,0,0,0,0\r\n";
    CPartnerProtectSkillContainer& skills = CPartnerProtectSkillContainer::Instance();
    // Load below changes the shared container, so its whole content is copied here and assigned
    // back at the end.
    const CPartnerProtectSkillContainer saved = skills;
    ASSERT_TRUE(skills.Load(rows.data(), rows.size()));
    CPartnerProtectMng::Reset();
    PartnerProtectRoomState& rooms = CPartnerProtectMng::Rooms();
    EXPECT_FALSE(CPartnerProtectMng::IsStageSkill(5602, 1)) << "not in a room";
    rooms.inRoom = true;
    rooms.current.stageEntryId = 7;
    struct Case {
        int32_t skill, level;
        bool stage;
    };
    // Level 0 and level 4 lie just outside the rows of 5602. 5600 has a row at level 1 and still
    // is no stage skill, so having a row is not enough; 9999 has none at all.
    for (const Case c : {Case{5602, 1, true}, Case{5602, 3, true}, Case{5602, 4, false}, Case{5602, 0, false},
                         Case{5604, 2, true}, Case{5604, 1, false}, Case{5600, 1, false}, Case{9999, 1, false}}) {
        EXPECT_EQ(CPartnerProtectMng::IsStageSkill(c.skill, c.level), c.stage) << c.skill << " level " << c.level;
    }
    // The 5604 row names entry 7, so changing the entry alone is enough to lose the skill. Rows
    // with -1 are not tied to an entry.
    rooms.current.stageEntryId = 8;
    EXPECT_FALSE(CPartnerProtectMng::IsStageSkill(5604, 2)) << "another stage's skill";
    EXPECT_TRUE(CPartnerProtectMng::IsSecondListSkill(5603));
    EXPECT_FALSE(CPartnerProtectMng::IsSecondListSkill(5602));
    EXPECT_FALSE(CPartnerProtectMng::IsSecondListSkill(9999));
    CPartnerProtectMng::Reset();
    skills = saved;
}

// The free view and the overview turn the map's fog off and hide the
// interface; back in the player or partner view the fog switch is what it
// was. Without the stage camera nothing changes; modes are kept in 0..3.
TEST(PartnerProtectStageTest, TheFreeViewsTurnTheFogOffAndThePlayerViewsBringItBack) {
    struct StageWorld : CharaWorld {
        int32_t GetMapKind() const override { return 17; }
    } world;
    SetCharaWorld(&world);
    CPartnerProtectMng::Reset();
    CCamera& camera = GetMainCamera();
    const int32_t savedMode = camera.GetMode();
    MapEnvRecord& env = MapEnvRecord::Instance();
    // The map's own fog is on, so a 0 read later is the work of the view mode.
    env.SetFogSwitch(1);

    camera.SetMode(6);
    CPartnerProtectMng::SetViewMode(2);
    EXPECT_EQ(CPartnerProtectMng::GetState(), 0) << "not the stage camera";
    EXPECT_EQ(env.GetFogBlock().fogOn, 1);

    camera.SetMode(24);
    struct Step {
        int32_t asked, mode;
        uint8_t fog;
        bool inStage;
    };
    // 7 is cut to 3 and -1 is raised to 0. The first two steps go from one free view straight to
    // another, and the third must still bring back fog 1. Saving the switch again at the second
    // step would store the 0 set by the first and lose the map's own value.
    for (const Step step : {Step{2, 2, 0, true}, Step{7, 3, 0, true}, Step{-1, 0, 1, false}, Step{1, 1, 1, false},
                            Step{3, 3, 0, true}, Step{1, 1, 1, false}}) {
        CPartnerProtectMng::SetViewMode(step.asked);
        EXPECT_EQ(CPartnerProtectMng::GetState(), step.mode) << "asked " << step.asked;
        EXPECT_EQ(env.GetFogBlock().fogOn, step.fog) << "asked " << step.asked;
        EXPECT_EQ(CPartnerProtectMng::IsInStage(), step.inStage) << "asked " << step.asked;
    }
    // A map whose fog is off keeps it off after a free view.
    env.SetFogSwitch(0);
    CPartnerProtectMng::SetViewMode(2);
    CPartnerProtectMng::SetViewMode(0);
    EXPECT_EQ(env.GetFogBlock().fogOn, 0);

    camera.SetMode(savedMode);
    // The world is a local object, so the global pointer to it must be cleared before the test
    // returns.
    SetCharaWorld(nullptr);
    CPartnerProtectMng::Reset();
}

// The free view comes back where the player left it, within a session; the
// reset at logout starts the next session's free view over at the middle.
TEST(PartnerProtectStageTest, TheLogoutResetStartsTheFreeViewOver) {
    struct StageWorld : CharaWorld {
        int32_t GetMapKind() const override { return 17; }
    } world;
    SetCharaWorld(&world);
    CPartnerProtectMng::Reset();
    CCamera& camera = GetMainCamera();
    const int32_t savedMode = camera.GetMode();
    const float savedZoom = camera.GetZoom();
    camera.SetMode(24);
    CPartnerProtectMng::SetViewMode(2);
    // The two values turn up as elements 0 and 2 of the camera point.
    CPartnerProtectMng::PanFreeView(300.0f, -200.0f);
    CPartnerProtectMng::TurnFreeView(0.5f);
    // Position, yaw and zoom are all moved off their starting values, so the checks after the
    // Reset would notice any one of them that was kept.
    camera.SetZoom(0.8f);
    CPartnerProtectMng::SetViewMode(0);
    CPartnerProtectMng::SetViewMode(2);
    EXPECT_FLOAT_EQ(CPartnerProtectMng::GetCameraPoint()[0], 300.0f) << "kept within the session";
    EXPECT_FLOAT_EQ(CPartnerProtectMng::GetCameraPoint()[2], -200.0f);
    CPartnerProtectMng::SetViewMode(0);

    CPartnerProtectMng::Reset();
    CPartnerProtectMng::SetViewMode(2);
    EXPECT_FLOAT_EQ(CPartnerProtectMng::GetCameraPoint()[0], 0.0f);
    EXPECT_FLOAT_EQ(CPartnerProtectMng::GetCameraPoint()[2], 0.0f);
    EXPECT_FLOAT_EQ(CPartnerProtectMng::GetFreeViewYaw(), 0.0f);
    // Entering the free view after a Reset sets the zoom to 0.5, although the camera still had
    // another value from before.
    EXPECT_FLOAT_EQ(camera.GetZoom(), 0.5f);
    // SetViewMode has no effect outside camera mode 24, so the free view is left before the old
    // camera mode is put back.
    CPartnerProtectMng::SetViewMode(0);

    camera.SetZoom(savedZoom);
    camera.SetMode(savedMode);
    SetCharaWorld(nullptr);
    CPartnerProtectMng::Reset();
}

}  // namespace
