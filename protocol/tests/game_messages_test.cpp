// Game server records in, game state out, through the game receive table:
// item drop results, character motions, the player's warp, screen commands
// and the logout answer; malformed and out-of-range records are dropped and
// the parser keeps the connection (it returns 0).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "services/log/deferred_event_queue.h"
#include "services/log/log_lines.h"
#include "app/logout_sequence.h"
#include "app/map_change.h"
#include "chara/chara_manager.h"
#include "chara/player.h"
#include "chara/chara_move.h"
#include "chara/client_chara.h"
#include "chara/my_player_entry.h"
#include "core/fs/client_log.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "field/env_effect.h"
#include "field/env_slots.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "game/ground_items.h"
#include "game/item_manager.h"
#include "game/member_manager.h"
#include "game/picked_items.h"
#include "game/player_actions.h"
#include "game/server_events.h"
#include "media/theater_screen.h"
#include "media/sound_bgm.h"
#include "media/sound_manager.h"
#include "session/game_dispatch.h"
#include "game/tests/game_fixture.h"
#include "tools/realm/game_peer.h"
#include "session/chara_detail_queue.h"
#include "windows/minigame/hart_trans_status.h"
#include "windows/status/battle_status.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/war/abyss_mission.h"
#include "protocol/tests/test_ids.h"

namespace {

using realm::GameRecordWriter;

// The number in a key is the result byte negated as a signed byte: 253 is -3 and picks
// GAME_SMSG_ITEM_DROPERR3, 240 is -16 and picks the two rows of 16, which come out as two lines.
// Codes such as -12 have no row here, and the tests expect them in the client log instead, so
// adding a row can change what they prove.
constexpr char kGameTexts[] =
    "GAME_SMSG_ITEM_DROPERR3,\"drop err 3\"\n"
    "GAME_SMSG_ITEM_DROPERR11,\"drop err 11\"\n"
    "GAME_SMSG_ITEM_DROPERR15,\"drop err 15\"\n"
    "GAME_SMSG_ITEM_DROPERR16_0,\"drop err 16 a\"\n"
    "GAME_SMSG_ITEM_DROPERR16_1,\"drop err 16 b\"\n"
    "GAME_SMSG_ITEM_DROPERR21,\"drop err 21\"\n"
    "GAME_SMSG_LOGOUT_GOLEMERR1,\"golem err 1\"\n"
    "GAME_SMSG_MAPCHNAGE_ERR4,\"map change err 4\"\n";

using protocol_test::kOwnId;

// Feeds finished records to ParseGameServerMessage and reads the results from process-wide
// singletons. Those outlive a test, so whatever a test changes must be reset in SetUp or TearDown,
// or by the test itself as it does for ground items and the party.
class GameMessagesTest : public ::testing::Test {
protected:
    // The table is loaded with sizeof minus 1 so that the terminating null of the array is not
    // read as text. The ground grid starts as 0 by 0; a test that depends on cell limits sets its
    // own size after the own player has entered.
    void SetUp() override {
        ASSERT_TRUE(GetTextTable().Load(kGameTexts, sizeof kGameTexts - 1));
        InitGameTasks();
        ClearChatLogLines();
        GetDeferredEventQueue().Reset();
        CItemManager::Instance().ClearAll();
        CGroundAttribute::SetGridSize(0, 0);
        CloseBattleStatusWnd();
        CloseCharaInfoWindows();
        ClearCharaMoveGoals();
        SetClientLogCaption(u"client");
        GetClientLog().ResetPath();
    }
    // Runs also after a failed assertion, so it undoes what a test may have left half done: a
    // logout that was started and never finished, or a map change whose own CancelMapChange was
    // not reached. The player is released before the root task is killed.
    void TearDown() override {
        ReleaseMyPlayer();
        KillRootTask();
        ResetLogoutSequence();
        InstallLogoutRequests();
        CItemManager::Instance().ClearAll();
        GetDeferredEventQueue().Reset();
        CGroundAttribute::SetGridSize(0, 0);
        GetTextTable().Clear();
        ClearChatLogLines();
        CancelMapChange();
        ClearCharaMoveGoals();
        GetClientLog().ResetPath();
    }

    // Enters the own player through the realm's character record, as a login would, with the
    // record's other fields at their defaults. ASSERT_NE can stand only in a function that returns
    // void, so the tests fetch the player from CCharaMngForCli afterwards.
    static void EnterOwnPlayer() {
        realm::EnteringCharacter chara;
        chara.objectId = kOwnId;
        Parse(realm::GamePeer::MyCharacterInfoRecord(chara));
        ASSERT_NE(CCharaMngForCli::GetMyPlayer(), nullptr);
    }
    // Returns the parser's own answer. Warp (4610) and map change (4605) records answer 1 whether
    // they were applied or dropped, so the tests for those have to look at the state to tell the
    // two apart.
    static int32_t Parse(const std::vector<uint8_t>& record) {
        return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    }
    static std::vector<std::u16string> ChatTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }
    // Takes the low byte of each two-byte unit, so 64 00 becomes "d"; a character outside ASCII
    // would lose its high byte. An odd byte at the end is skipped, and an empty path gives an
    // empty text.
    static std::string ClientLogText() {
        const std::string& path = GetClientLog().GetPath();
        if (path.empty()) return {};
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::string text;  // the log is UTF-16LE; these lines are ASCII
        const std::string bytes = s.str();
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(bytes[i]);
        return text;
    }
};

// Runs the result byte of record 2001 through its three outcomes: silence, one or more chat lines,
// or an entry in the client log.
TEST_F(GameMessagesTest, ItemDropResultsShowTheirTextsOrLogTheCode) {
    struct Case {
        uint8_t result;
        std::vector<std::u16string> lines;
    };
    // 0 and 255 (-1) show nothing. 244 (-12) also leaves the chat empty, but it is the one the log
    // check after the loop looks for.
    const Case cases[] = {
        {0, {}},
        {255, {}},
        {253, {u"drop err 3"}},
        {245, {u"drop err 11"}},
        {241, {u"drop err 15"}},
        {240, {u"drop err 16 a", u"drop err 16 b"}},
        {235, {u"drop err 21"}},
        {244, {}},
    };
    // The chat lines are cleared before each pass, so a case sees only the lines of its own
    // record.
    for (const Case& c : cases) {
        ClearChatLogLines();
        EXPECT_EQ(Parse(GameRecordWriter(2001).U32(7).U8(c.result).Record()), 0);
        EXPECT_EQ(ChatTexts(), c.lines) << int(c.result);
    }
    // 244 is read as 244 - 256 = -12. The blank after the bracket belongs to the message and is no
    // padding: -5 has one blank as well in the map change test.
    EXPECT_NE(ClientLogText().find("drop_item, error code [ -12]"), std::string::npos)
        << "a code without a text goes to the client log as a signed byte";
}

// 254 is -2 as a signed byte: it takes the item with that id out of the item manager, here 42, and
// needs no row in the text table.
TEST_F(GameMessagesTest, ItemDropResult254RemovesTheItemSilently) {
    game_test::LoadItems({{1001, "POTION", {}}});
    ASSERT_NE(CItemManager::Instance().AddItemFromFields(42, 1001, 2, 1, 0, 0, 0, 0, 0, 1), 0u);
    ASSERT_NE(CItemManager::Instance().FindItem(42), nullptr);
    EXPECT_EQ(Parse(GameRecordWriter(2001).U32(43).U8(253).Record()), 0);
    EXPECT_NE(CItemManager::Instance().FindItem(42), nullptr) << "an error result keeps the item";
    EXPECT_EQ(Parse(GameRecordWriter(2001).U32(42).U8(254).Record()), 0);
    EXPECT_EQ(CItemManager::Instance().FindItem(42), nullptr);
    // The result byte is missing. Item 42 is gone by now, so only the return value shows that the
    // short record did no harm.
    EXPECT_EQ(Parse(GameRecordWriter(2001).U32(42).Record()), 0) << "a short record is dropped";
}

// The last byte of record 4636 chooses between playing at once (0) and posting an event (1). No
// character 555 has been entered, and the event is posted all the same: the id is not looked up at
// this point.
TEST_F(GameMessagesTest, PlayMotionDeferredPostsEvent29WithSpeedTenDefault) {
    EXPECT_EQ(Parse(GameRecordWriter(4636).U32(555).U16(77).U8(1).U32(0).U8(1).Record()), 0);
    DeferredEvent* event = GetDeferredEventQueue().Front();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->type, 29);
    int32_t words[5] = {};
    // The event data is raw bytes, so the words are copied out instead of being read through a
    // cast pointer. The order differs from the record: a leading 0, then id, motion, loop flag and
    // speed.
    std::memcpy(words, event->data, sizeof words);
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(words[1], 555);
    EXPECT_EQ(words[2], 77);
    EXPECT_EQ(words[3], 1);
    EXPECT_EQ(words[4], 10) << "speed 0 plays at 10";
}

// With a last byte of 0 the motion starts within the Parse call, and nothing may land in the
// deferred queue.
TEST_F(GameMessagesTest, PlayMotionAtOnceOnAKnownCharacterOnly) {
    EnterOwnPlayer();
    CCharacter* me = CCharaMngForCli::GetMyPlayer();
    EXPECT_EQ(Parse(GameRecordWriter(4636).U32(kOwnId).U16(121).U8(1).U32(25).U8(0).Record()), 0);
    // The speed is sent in tenths: 25 plays at 2.5. That also makes the default of 10 in the
    // deferred case the normal speed of 1.0.
    EXPECT_FLOAT_EQ(me->GetMotionSpeed(), 2.5f);
    // The number names the action's file, as the deferred play does.
    EXPECT_EQ(me->GetMotionName(), "121");
    EXPECT_EQ(me->GetMotion(), 1);
    EXPECT_TRUE(me->IsMotionLooping());
    // Speed 40 would read as 4.0 had the record reached the own player by mistake, so the
    // unchanged 2.5 proves that it did not.
    EXPECT_EQ(Parse(GameRecordWriter(4636).U32(kOwnId + 1).U16(12).U8(0).U32(40).U8(0).Record()), 0)
        << "an unknown character is dropped and the connection kept";
    EXPECT_FLOAT_EQ(me->GetMotionSpeed(), 2.5f);
    EXPECT_EQ(GetDeferredEventQueue().Front(), nullptr);
}

// Record 4610 carries a cell and a direction code but no character id; it places the own player.
// The answer is 1 even when there is no player to place.
TEST_F(GameMessagesTest, PlayerWarpPlacesTheOwnPlayerOnTheCellAndReturnsOne) {
    EXPECT_EQ(Parse(GameRecordWriter(4610).U8(1).U8(1).U8(2).Record()), 1) << "also without an own player";
    EnterOwnPlayer();
    CGroundAttribute::SetGridSize(10, 8);
    CCharacter* me = CCharaMngForCli::GetMyPlayer();
    EXPECT_EQ(Parse(GameRecordWriter(4610).U8(3).U8(4).U8(2).Record()), 1);
    EXPECT_EQ(me->GetCellX(), 3);
    EXPECT_EQ(me->GetCellY(), 4);
    // A cell is 100 units wide, the map is centred on the origin, and z falls as the row grows.
    // Cell (3, 4) on a 10 by 8 grid gives x = 350 - 500 = -150 and z = 400 - 450 = -50, the middle
    // of the cell. Direction code 2 is 90 degrees, so one step of the code is 45.
    EXPECT_FLOAT_EQ(me->GetPosition().x, 3 * 100 + 50 - 10 * 50);
    EXPECT_FLOAT_EQ(me->GetPosition().z, 8 * 50 - (4 * 100 + 50));
    EXPECT_FLOAT_EQ(me->GetDirection(), 90.0f);
    struct Bad {
        uint8_t x, y, direction;
    };
    // Each entry has one value just past its limit: columns run 0 to 9, rows 0 to 7 and direction
    // codes 0 to 7. The cell and direction of the good warp must survive all three.
    for (const Bad& bad : {Bad{10, 0, 0}, Bad{0, 8, 0}, Bad{1, 1, 8}}) {
        EXPECT_EQ(Parse(GameRecordWriter(4610).U8(bad.x).U8(bad.y).U8(bad.direction).Record()), 1);
        EXPECT_EQ(me->GetCellX(), 3) << "a cell off the map or a bad direction code is dropped";
        EXPECT_FLOAT_EQ(me->GetDirection(), 90.0f);
    }
}

// The first word of record 6800 selects the command: 10 announces the text, 20 names a movie for
// the theater screen and 31 fades the music out.
TEST_F(GameMessagesTest, ScreenCommandsAnnounceAndFadeTheMusic) {
    // The fixture does not reset the balloon count, so the test compares against the count it
    // started with.
    const int32_t balloons = GetChatBalloonCount();
    EXPECT_EQ(Parse(GameRecordWriter(6800).U32(10).Text("Doors open at noon").Record()), 0);
    EXPECT_EQ(GetChatBalloonCount(), balloons + 1);
    EXPECT_EQ(GetLastChatBalloonText(), u"Doors open at noon");
    const std::vector<std::u16string> logged = ChatTexts();
    EXPECT_NE(std::find(logged.begin(), logged.end(), u"Doors open at noon"), logged.end())
        << "a system announcement is kept in the chat log";

    CCtrl_SndBGM* music = CMgr_3DSound::GetInstance().GetBGMControl();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(Parse(GameRecordWriter(6800).U32(31).Text("").Record()), 0);
    EXPECT_EQ(music->GetFadeMode(), CCtrl_SndBGM::kFadeOut);

    // 11 and 30 lie next to the handled commands 10 and 31. Unhandled numbers are accepted with 0
    // and raise no balloon even though they carry a text.
    for (uint32_t other : {0u, 11u, 30u, 99u}) {
        EXPECT_EQ(Parse(GameRecordWriter(6800).U32(other).Text("x").Record()), 0);
        EXPECT_EQ(GetChatBalloonCount(), balloons + 1) << other;
    }
    EXPECT_EQ(Parse(GameRecordWriter(6800).U32(20).Text("movie.wmv").Record()), 0);
    EXPECT_FALSE(GetTheaterScreen().IsReady()) << "a screen whose model is missing stays closed";
}

// The same record is sent twice, before and after StartLogoutSequence, so the running logout is
// the only difference between silence and the text. 0xFF is -1, which picks
// GAME_SMSG_LOGOUT_GOLEMERR1.
TEST_F(GameMessagesTest, LogoutResultReachesTheRunningLogoutOnly) {
    EXPECT_EQ(Parse(GameRecordWriter(32).U8(0xFF).Record()), 0);
    EXPECT_TRUE(ChatTexts().empty()) << "no logout runs";
    StartLogoutSequence(1, 1);
    EXPECT_EQ(Parse(GameRecordWriter(32).U8(0xFF).Record()), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"golem err 1"}));
}

// Positions here are signed world units, not cells, and travel as 16-bit two's complement: -250
// goes out as 0xFF06.
std::vector<uint8_t> MoveRecord(uint32_t id, int16_t x, int16_t z, uint16_t direction, uint16_t kind) {
    return GameRecordWriter(4601)
        .U32(id)
        .U16(static_cast<uint16_t>(x))
        .U16(static_cast<uint16_t>(z))
        .U16(direction)
        .U16(kind)
        .Record();
}

// An accepted move puts the character on the sent point at once and records the kind as its move
// goal. The position can therefore be checked right after Parse, without running any frames.
TEST_F(GameMessagesTest, CharaMovesByKindAndDropsBadOnes) {
    EnterOwnPlayer();
    CCharacter* me = CCharaMngForCli::GetMyPlayer();
    EXPECT_EQ(Parse(MoveRecord(kOwnId, 150, -250, 90, 6)), 0);
    EXPECT_FLOAT_EQ(me->GetPosition().x, 150.0f);
    EXPECT_FLOAT_EQ(me->GetPosition().z, -250.0f);
    EXPECT_FLOAT_EQ(me->GetDirection(), 90.0f);
    EXPECT_EQ(GetCharaMoveGoal(*me).kind, 6) << "kind 6 walks";
    EXPECT_EQ(me->GetActionState(), 0) << "a move is no skill: the own player stays free to act";

    // x stays at 150 while z goes from -250 to 750, so the travel is straight along +z and the
    // derived direction is exactly 0. 0xFFFF is the one value above 359 that is accepted.
    EXPECT_EQ(Parse(MoveRecord(kOwnId, 150, 750, 0xFFFF, 7)), 0);
    EXPECT_FLOAT_EQ(me->GetDirection(), 0.0f) << "0xFFFF faces the way of travel (+z)";
    EXPECT_EQ(GetCharaMoveGoal(*me).kind, 7) << "kind 7 runs";
    EXPECT_EQ(me->GetActionState(), 0);
    EXPECT_EQ(Parse(MoveRecord(kOwnId, 0, 0, 45, 16)), 0);
    EXPECT_FLOAT_EQ(GetCharaMoveGoal(*me).speedFactor, 5.0f);

    // Direction 360, kinds 0 and 24, and an id nobody has. The player stands at x 0 from the move
    // before, so a bad record that was applied to it would show as x 9.
    for (const auto& bad : {MoveRecord(kOwnId, 9, 9, 360, 6), MoveRecord(kOwnId, 9, 9, 10, 0),
                            MoveRecord(kOwnId, 9, 9, 10, 24), MoveRecord(kOwnId + 5, 9, 9, 10, 6)}) {
        EXPECT_EQ(Parse(bad), 0);
        EXPECT_FLOAT_EQ(me->GetPosition().x, 0.0f) << "dropped";
    }
}

// Record 4506 returns a character to idle and, when its last byte is set, also places it on a
// cell. Record 4602 corrects the position in world units.
TEST_F(GameMessagesTest, CellWarpAndMoveCorrectionPutTheCharacterBack) {
    EnterOwnPlayer();
    CGroundAttribute::SetGridSize(10, 10);
    CCharacter* me = CCharaMngForCli::GetMyPlayer();
    // A state other than 0 is set first; otherwise the return to idle could not be seen.
    me->SetActionState(2);
    EXPECT_EQ(Parse(GameRecordWriter(4506).U32(kOwnId).U8(2).U8(3).U8(0).Record()), 0);
    EXPECT_EQ(me->GetActionState(), 0) << "back to idle";
    EXPECT_EQ(me->GetMotion(), 1);
    // 50 is the column the own player entered with. It lies outside the 10 by 10 grid, which is
    // set only after the entry, and it stays until a record with the flag replaces it.
    EXPECT_EQ(me->GetCellX(), 50) << "without the flag the cell stays";
    EXPECT_EQ(Parse(GameRecordWriter(4506).U32(kOwnId).U8(2).U8(3).U8(1).Record()), 0);
    EXPECT_EQ(me->GetCellX(), 2);
    EXPECT_FLOAT_EQ(me->GetPosition().x, 2 * 100 + 50 - 10 * 50);
    EXPECT_EQ(Parse(GameRecordWriter(4506).U32(kOwnId).U8(10).U8(3).U8(1).Record()), 0);
    EXPECT_EQ(me->GetCellX(), 2) << "a cell off the map is dropped";

    // This record does not carry the own id and still moves the own player. The point is the
    // middle of cell (2, 3): x = 250 - 500 = -250 and z = 500 - 350 = 150, so the cell set by the
    // warp remains correct.
    EXPECT_EQ(Parse(GameRecordWriter(4602).U8(0).U32(0).U16(static_cast<uint16_t>(-250)).U16(150).Record()), 0);
    EXPECT_FLOAT_EQ(me->GetPosition().x, -250.0f);
    EXPECT_FLOAT_EQ(me->GetPosition().z, 150.0f);
    EXPECT_EQ(me->GetCellX(), 2);
    EXPECT_EQ(me->GetCellY(), 3);
}

// Record 4670 turns a character to whole degrees, 0 to 359, at once or through event 55, depending
// on its last byte. The deferred event carries the id and the degrees, and the direction does not
// change until the event is handled.
TEST_F(GameMessagesTest, DirectionAndScaleOfACharacter) {
    EnterOwnPlayer();
    CCharacter* me = CCharaMngForCli::GetMyPlayer();
    EXPECT_EQ(Parse(GameRecordWriter(4670).U32(kOwnId).U16(135).U8(0).Record()), 0);
    EXPECT_FLOAT_EQ(me->GetDirection(), 135.0f);
    EXPECT_EQ(Parse(GameRecordWriter(4670).U32(kOwnId).U16(270).U8(1).Record()), 0);
    EXPECT_FLOAT_EQ(me->GetDirection(), 135.0f) << "a deferred turn waits for its event";
    DeferredEvent* event = GetDeferredEventQueue().Front();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->type, 55);
    int32_t words[2] = {};
    std::memcpy(words, event->data, sizeof words);
    EXPECT_EQ(words[0], static_cast<int32_t>(kOwnId));
    EXPECT_EQ(words[1], 270);
    EXPECT_EQ(Parse(GameRecordWriter(4670).U32(kOwnId).U16(360).U8(0).Record()), 0);
    EXPECT_FLOAT_EQ(me->GetDirection(), 135.0f) << "360 degrees and more are dropped";

    // The scale is sent in thousandths, so 1500 ends at 1.5. The change is carried on by
    // AdvanceScaleChange, which is why the test advances it before reading the scale.
    EXPECT_EQ(Parse(GameRecordWriter(527).U32(kOwnId).U32(1500).U32(0).Record()), 0);
    me->AdvanceScaleChange(1.0f);
    EXPECT_FLOAT_EQ(me->GetCurrentScale(), 1.5f);
}

// Row 20 and run speed 330 are fixed; the parameters are the fields the handler checks. A host of
// 0xFFFFFFFF with seat 0 is a player linked to nobody.
std::vector<uint8_t> PlayerAppear(uint32_t id, uint8_t x, uint8_t direction, uint32_t host, uint8_t seat) {
    return GameRecordWriter(4620).U32(id).U8(x).U8(20).U16(330).U8(direction).U32(host).U8(seat).U32(90).U32(100).Record();
}

TEST_F(GameMessagesTest, OtherPlayersAndMonstersComeIntoView) {
    EnterOwnPlayer();
    CGroundAttribute::SetGridSize(64, 64);
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    EXPECT_EQ(Parse(PlayerAppear(5001, 21, 2, 0xFFFFFFFF, 0)), 0);
    CPlayer* other = manager->FindOtherPlayer(5001);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetCellX(), 21);
    EXPECT_EQ(other->GetRunSpeed(), 330);

    // One fault per record: direction code 8, seat 4, and column 64 on a grid that ends at 63. The
    // seat case names player 5001 as host, who is already in view, so the seat is the only reason
    // left to drop it.
    for (const auto& bad : {PlayerAppear(5002, 21, 8, 0xFFFFFFFF, 0), PlayerAppear(5003, 21, 1, 5001, 4),
                            PlayerAppear(5004, 64, 1, 0xFFFFFFFF, 0)}) {
        EXPECT_EQ(Parse(bad), 0);
    }
    EXPECT_EQ(manager->FindOtherPlayer(5002), nullptr) << "a direction code past 7 is dropped";
    EXPECT_EQ(manager->FindOtherPlayer(5003), nullptr) << "a link seat past 3 is dropped";
    EXPECT_EQ(manager->FindOtherPlayer(5004), nullptr) << "a cell off the map is dropped";

    // The last two values of a monster's record are 64 bits wide, while those of a player's are
    // 32.
    EXPECT_EQ(Parse(GameRecordWriter(4640).U32(17001).U32(10).U8(22).U8(23).U16(200).U8(3).U64(50).U64(60).Record()), 0);
    ASSERT_NE(manager->FindMonster(17001), nullptr);
    EXPECT_EQ(manager->FindMonster(17001)->GetCellY(), 23);
    // Record 4601 is the same one that moves players: the id alone decides which character it
    // reaches.
    EXPECT_EQ(Parse(GameRecordWriter(4601).U32(17001).U16(100).U16(200).U16(90).U16(7).Record()), 0);
    EXPECT_FLOAT_EQ(manager->FindMonster(17001)->GetPosition().x, 100.0f) << "moves reach the monster";
}

// Only the id and the column vary, so a dropped record differs from an accepted one in nothing but
// its column. The item kind 1001, the count 3 and the name are read back by the test.
std::vector<uint8_t> GroundItemRecord(uint32_t id, uint8_t x) {
    return GameRecordWriter(2005)
        .U32(id)
        .U32(1001)
        .U8(x)
        .U8(5)
        .U16(3)
        .U32(0)
        .U32(0)
        .U8(0)
        .Text("Ilse")
        .U32(1)
        .U8(0)
        .Record();
}

// A ground item leaves the map with record 2015 whoever picks it up. Its id is remembered as
// announced only when the own player is the picker and the id lies in the announced range.
TEST_F(GameMessagesTest, GroundItemsDropAndArePickedUp) {
    EnterOwnPlayer();
    CGroundAttribute::SetGridSize(16, 16);
    // The fixture clears neither of these lists, so the test empties both here and again at its
    // end.
    ClearGroundItems();
    ClearAnnouncedPickedItems();
    EXPECT_EQ(Parse(GroundItemRecord(1000000123, 4)), 0);
    const GroundItem* item = FindGroundItem(1000000123);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemId, 1001);
    EXPECT_EQ(item->count, 3);
    EXPECT_EQ(item->cellX, 4);
    EXPECT_EQ(item->possessorName, u"Ilse");
    EXPECT_EQ(item->judged, 1);
    EXPECT_EQ(Parse(GroundItemRecord(1000000124, 16)), 0);
    EXPECT_EQ(FindGroundItem(1000000124), nullptr) << "a cell off the map is dropped";

    // 77 is a valid ground item and is removed like the others, but it lies below the announced
    // range, where 1000000123 lies inside it.
    EXPECT_EQ(Parse(GroundItemRecord(77, 2)), 0);
    EXPECT_EQ(Parse(GameRecordWriter(2015).U32(77).U8(1).U32(kOwnId).Record()), 0);
    EXPECT_EQ(FindGroundItem(77), nullptr);
    EXPECT_TRUE(GetAnnouncedPickedItems().empty()) << "only ids of the announced range are told";
    EXPECT_EQ(Parse(GameRecordWriter(2015).U32(1000000123).U8(1).U32(kOwnId).Record()), 0);
    EXPECT_EQ(FindGroundItem(1000000123), nullptr);
    EXPECT_EQ(GetAnnouncedPickedItems(), std::vector<int32_t>{1000000123});
    // Here the id is in the range and the picker is somebody else, so the list keeps its single
    // entry.
    EXPECT_EQ(Parse(GroundItemRecord(1000000125, 2)), 0);
    EXPECT_EQ(Parse(GameRecordWriter(2015).U32(1000000125).U8(1).U32(kOwnId + 1).Record()), 0);
    EXPECT_EQ(GetAnnouncedPickedItems().size(), 1u) << "another picker is not announced";
    ClearGroundItems();
    ClearAnnouncedPickedItems();
}

// The cell (12, 34) and the change mode 2 are fixed, and the parameters are the fields the handler
// checks. The map id comes first here but sits at byte 8 in the posted event.
std::vector<uint8_t> MapChangeRecord(uint32_t mapId, uint8_t gridX, uint8_t gridY, uint8_t direction) {
    return GameRecordWriter(4605)
        .U32(mapId)
        .U8(12)
        .U8(34)
        .U8(direction)
        .U8(5)
        .U8(gridX)
        .U8(gridY)
        .U8(1)
        .U32(2)
        .Record();
}

// A map change has two stages. Parse clears what belonged to the old map and posts event 15; the
// MapChangeRequest is filled only when ProcessDeferredEvents handles that event.
TEST_F(GameMessagesTest, MapChangeIsPostedAsEvent15AndRunsFromTheQueue) {
    // Everything set up here belongs to the old map and is checked after the Parse call. The
    // twenty detail requests are enough to leave some still waiting, as the ASSERT confirms.
    ApplyEnvironmentValue(80260000u, 1, 2);
    CAbyssMissionWnd::Instance().SetMission(3, 4, 5);
    CAbyssMissionWnd::Instance().SetTimeLimit(600);
    CHartTransStatusMng::Instance().Set(9000, 3, 1, 0, 10, false);
    for (int32_t id = 900; id < 920; ++id) RequestCharaDetail(id);
    ASSERT_FALSE(GetCharaDetailQueue().Waiting().empty());
    EXPECT_EQ(Parse(MapChangeRecord(20030000, 3, 4, 6)), 1);
    EXPECT_TRUE(GetCharaDetailQueue().Waiting().empty()) << "the detail requests of the old map are dropped";
    EXPECT_EQ(GetCharaDetailQueue().Outstanding(), 0);
    EXPECT_FALSE(CAbyssMissionWnd::Instance().Active()) << "another map ends the abyss mission and its timer";
    EXPECT_EQ(CAbyssMissionWnd::Instance().TimeLimit(), 0);
    EXPECT_EQ(CHartTransStatusMng::Instance().jobClass, -1) << "the status transfer state is emptied";
    EXPECT_FALSE(CFieldMap::Instance().EnvEffects().SlotValue(1, 2)) << "the pending environment values are cleared";
    EXPECT_NE(CurrentEnvironmentValue(), 80260000u);
    DeferredEvent* event = GetDeferredEventQueue().Front();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->type, 15);
    // Bytes 8 to 11 are the map id with the low byte first: 20030000 is 0x0131A230. The change
    // mode 2 follows as a 32-bit word at byte 16.
    const uint8_t expected[20] = {1, 12, 34, 6, 5, 3, 4, 1, 0x30, 0xA2, 0x31, 0x01, 0, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(std::memcmp(event->data, expected, sizeof expected), 0);
    ProcessDeferredEvents();
    const MapChangeRequest& change = GetMapChange();
    EXPECT_EQ(change.state, 1);
    EXPECT_EQ(change.mapId, 20030000);
    EXPECT_EQ(change.cellX, 12);
    EXPECT_EQ(change.cellY, 34);
    EXPECT_EQ(change.direction, 6);
    EXPECT_EQ(change.areaX, 3);
    EXPECT_EQ(change.changeMode, 2);
    // The request is a single global one, so it is cancelled before the next record is tried.
    CancelMapChange();

    EXPECT_EQ(Parse(MapChangeRecord(20030000, 0xFF, 0xFF, 0)), 1) << "no grid entry is allowed";
    ProcessDeferredEvents();
    CancelMapChange();
    // Map ids have up to nine digits: the stage (kind 17) and story field (kind 18) maps.
    for (const uint32_t mapId : {110010000u, 120740000u, 999999999u}) {
        EXPECT_EQ(Parse(MapChangeRecord(mapId, 1, 1, 0)), 1);
        ASSERT_NE(GetDeferredEventQueue().Front(), nullptr) << mapId;
        ProcessDeferredEvents();
        EXPECT_EQ(GetMapChange().mapId, static_cast<int32_t>(mapId));
        CancelMapChange();
    }
    // Grid column 20, a grid with only one of its two bytes set to 0xFF, direction code 8, and a
    // map id one above the largest accepted 999999999. The queue was drained by the loop before,
    // so an empty front means that nothing was posted.
    for (const auto& bad : {MapChangeRecord(20030000, 20, 0, 0), MapChangeRecord(20030000, 0xFF, 3, 0),
                            MapChangeRecord(20030000, 1, 1, 8), MapChangeRecord(1000000000, 1, 1, 0)}) {
        EXPECT_EQ(Parse(bad), 1);
        EXPECT_EQ(GetDeferredEventQueue().Front(), nullptr) << "a place out of range is dropped";
    }
}

// 0xFC is -4 and has a row in the text table; 0xFB is -5, has none and goes to the client log. The
// chat is not cleared in between, so its size staying at 1 shows that the second code added no
// line.
TEST_F(GameMessagesTest, MapChangeErrorsAndTheForcedLogout) {
    EXPECT_EQ(Parse(GameRecordWriter(4607).U8(0xFC).Record()), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"map change err 4"}));
    EXPECT_EQ(Parse(GameRecordWriter(4607).U8(0xFB).Record()), 0);
    EXPECT_EQ(ChatTexts().size(), 1u);
    EXPECT_NE(ClientLogText().find("mapchange_err, error code [ -5]"), std::string::npos);
    // The reason is kept as a signed byte: 0xFE is -2.
    EXPECT_EQ(Parse(GameRecordWriter(4608).U8(0xFE).Record()), 0);
    EXPECT_EQ(GetForcedLogoutReason(), -2);
}

// Eleven status words and one trailing word. Apart from the first, each word holds its own index,
// so word 1 is 1 and word 9 is 9, that is 0x8 + 0x1. The tint check in the next test depends on
// these bits.
std::vector<uint8_t> StatusRecord(uint32_t id, uint32_t firstWord) {
    GameRecordWriter w(5500);
    w.U32(id);
    for (uint32_t i = 0; i < 11; ++i) w.U32(i == 0 ? firstWord : i);
    return w.U32(9).Record();
}

// One record has to reach three places: the player's status words, the state list of the open info
// window and the battle status window.
TEST_F(GameMessagesTest, StatusWordsOfTheOwnPlayerAndTheBattleStatusWindow) {
    EnterOwnPlayer();
    auto* me = dynamic_cast<CClientBaseChara*>(CCharaMngForCli::GetMyPlayer());
    ASSERT_NE(me, nullptr);
    ASSERT_TRUE(OpenCharaInfoWnd(static_cast<int32_t>(kOwnId), nullptr));
    const CCharaInfoWnd* plate = FindCharaInfoWnd(static_cast<int32_t>(kOwnId));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->StateList().EntryCount(), 0);
    EXPECT_EQ(Parse(StatusRecord(kOwnId, 0x40)), 0);
    EXPECT_EQ(me->GetStatusWord(0), 0x40u);
    EXPECT_EQ(me->GetStatusWord(10), 10u);
    ASSERT_GT(plate->StateList().EntryCount(), 0) << "the plate takes the new words";
    ASSERT_TRUE(IsBattleStatusWndOpen());
    const auto& slots = CBattleStatusWnd::Instance().Slots();
    EXPECT_TRUE(std::any_of(slots.begin(), slots.end(), [](const BattleStateSlot& s) { return s.word == 0 && s.mask == 0x40; }));
    // slots is a reference to the window's own list, so its size is read afresh below; only this
    // copy keeps the earlier count.
    const size_t shown = slots.size();

    EXPECT_EQ(Parse(StatusRecord(kOwnId, 0x40)), 0);
    EXPECT_EQ(slots.size(), shown) << "unchanged words: the same strip";

    EXPECT_EQ(me->AmbientColours().Count(), 2u) << "word 1 bit 0x1 and word 9 bit 0x8 tint the character";
    EXPECT_GE(me->AmbientColours().GetCurrentIndex(), 0);

    EXPECT_EQ(Parse(StatusRecord(kOwnId + 7, 0x1)), 0) << "an unknown character is dropped";
    EXPECT_EQ(me->GetStatusWord(0), 0x40u);
    // Cutting four bytes removes exactly the trailing word. Word 0 would become 0x2 if the eleven
    // complete words were taken anyway.
    std::vector<uint8_t> shortRecord = StatusRecord(kOwnId, 0x2);
    shortRecord.resize(shortRecord.size() - 4);
    EXPECT_EQ(Parse(shortRecord), 0) << "a record without its trailing word is dropped";
    EXPECT_EQ(me->GetStatusWord(0), 0x40u);

    // Built by hand because StatusRecord can zero only the first word; the others would keep their
    // index and with it the bits that tint.
    GameRecordWriter cleared(5500);
    cleared.U32(kOwnId);
    for (uint32_t i = 0; i < 11; ++i) cleared.U32(0);
    EXPECT_EQ(Parse(cleared.U32(0).Record()), 0);
    EXPECT_EQ(me->AmbientColours().Count(), 0u) << "the condition's end takes its tint away";
}

// In a party the own entry's copy of the words decides whether they changed,
// and the entry takes new words together with the player.
TEST_F(GameMessagesTest, OwnStatusWordsInAPartyFollowTheOwnEntry) {
    EnterOwnPlayer();
    auto* me = dynamic_cast<CClientBaseChara*>(CCharaMngForCli::GetMyPlayer());
    ASSERT_NE(me, nullptr);
    CPartyMng& party = CPartyMng::GetInstance();
    // The party is a singleton the fixture does not touch, so it is cleared before and after.
    party.Clear();
    party.SetMember(0, static_cast<int32_t>(kOwnId), u"Own");
    // These are exactly the words StatusRecord builds for 0x40, while the player's own words are
    // still 0. Entry and player disagree on purpose, so the next record shows which of the two is
    // compared.
    party.SetMemberStatusWords(static_cast<int32_t>(kOwnId), {0x40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_EQ(me->GetStatusWord(0), 0u);

    EXPECT_EQ(Parse(StatusRecord(kOwnId, 0x40)), 0);
    EXPECT_EQ(me->GetStatusWord(0), 0u) << "the entry already holds these words: nothing changes";

    // Word 0 now differs from the entry, 0x80 against 0x40, so the whole set is taken by the
    // player and the entry alike.
    EXPECT_EQ(Parse(StatusRecord(kOwnId, 0x80)), 0);
    EXPECT_EQ(me->GetStatusWord(0), 0x80u);
    EXPECT_EQ(me->GetStatusWord(10), 10u);
    EXPECT_EQ(party.FindMember(static_cast<int32_t>(kOwnId))->statusWords[0], 0x80u);
    party.Clear();
}

}  // namespace
