// The own character's entry (message 511) read from its wire form through
// the game receive table.
#include <gtest/gtest.h>

#include <string>

#include "app/desktop/desktop.h"
#include "app/game_init.h"
#include "services/log/log_lines.h"
#include "app/server_change.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/own_player_info.h"
#include "chara/my_player_entry.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "data/title_tables.h"
#include "field/map_services.h"
#include "protocol/chara_entry.h"
#include "services/game_entry_state.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_peer.h"
#include "windows/login/chara_select.h"
#include "windows/social/chat_input.h"

namespace {

// The %d of the second text takes the points of the record, while the %s of the fourth has no
// value to take and must reach the chat log as it stands.
constexpr char kCharaEntryTexts[] =
    "GAME_NCPOINT_RESETTIME1,\"reset on %d/%d/%d %d h\"\n"
    "GAME_NCPOINT_RESETTIME2,\"%d points\"\n"
    "GAME_NCPOINT_RESETTIME3,\"line three\"\n"
    "GAME_NCPOINT_RESETTIME4,\"line four %s\"\n";

// The first field is the title id that the title test sends, and the third is the name it expects
// back.
constexpr char kTitles[] = "1,0,Wanderer,0,first title,0,0,0\n";

class CharaEntryTest : public ::testing::Test {
protected:
    // The text table, the entry values, the chat log and the state flags are shared by the whole
    // process, so each test puts them back to a known start before any record is read.
    void SetUp() override {
        // The length leaves out the closing zero of the literal, which is not part of the table
        // text.
        ASSERT_TRUE(GetTextTable().Load(kCharaEntryTexts, sizeof kCharaEntryTexts - 1));
        InitGameTasks();
        ResetOwnEntryValues();
        ClearChatLogLines();
        // With all flags cleared here, bit 0x4 in the creation test can only have been set by the
        // entry itself.
        GameStateFlags = 0;
        SetServerChangeInProgress(false);
        InstallServerChangeView();
    }
    // Releases the player that an entry made before the root task is killed, then empties the
    // shared tables, so the next test starts with no player and no lines.
    void TearDown() override {
        ReleaseMyPlayer();
        KillRootTask();
        GetTextTable().Clear();
        ClearChatLogLines();
        SetServerChangeInProgress(false);
    }

    // Lets the realm side write the record and hands it to the real parser, so both sides of the
    // wire form are tried at once. The ASSERT leaves only this helper when it fails; the calling
    // test goes on and meets the missing values itself.
    static void Receive(const realm::EnteringCharacter& chara) {
        const std::vector<uint8_t> record = realm::GamePeer::MyCharacterInfoRecord(chara);
        ASSERT_EQ(ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size())), 0);
    }
    static size_t ChatLines() { return GetChatLogLines().size(); }
};

TEST_F(CharaEntryTest, CreatesTheOwnPlayerFromTheRecord) {
    realm::EnteringCharacter chara;
    chara.objectId = 4321;
    chara.characterId = 77;
    chara.name = "Ilse";
    chara.looks[0] = 3;  // race
    chara.looks[1] = 1;  // form
    chara.looks[2] = 1;  // sex
    // Both bytes differ, so a reader that took a single byte or swapped the two would not give
    // 0x1234 back.
    chara.looks[3] = 0x1234;  // a u16 look value
    chara.mapId = 20020000;
    chara.cellX = 12;
    chara.cellY = 34;
    chara.direction = 3;
    chara.status = {100, 120, 3, 4, 5, 6, 7, 8};
    // The amount needs more than 32 bits: a reader that kept only the low word would return 5.
    chara.money = 0x1'0000'0005ull;
    chara.points = 9;
    chara.equipment = {501, 502};
    chara.value35 = 7;
    chara.value36 = 2;
    Receive(chara);

    CCharacter* player = CCharaMngForCli::GetMyPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetObjectId(), 4321u);
    EXPECT_EQ(player->GetCellX(), 12);
    EXPECT_EQ(player->GetCellY(), 34);
    // Direction 3 on the wire becomes degrees, 45 for each step: 3 * 45 = 135.
    EXPECT_FLOAT_EQ(player->GetDirection(), 135.0f);
    // One record feeds several stores: the values the player is created with, the own player's
    // info and the entry values. Each is checked apart, since they are read through separate
    // getters.
    const MyPlayerCreateValues& create = GetMyPlayerCreateValues();
    EXPECT_EQ(create.name, u"Ilse");
    EXPECT_EQ(create.looks[0], 3);
    EXPECT_EQ(create.looks[3], 0x1234);
    EXPECT_EQ(create.mapId, 20020000);
    // The first four look values come back here by name: looks[0] as race, looks[1] as form,
    // looks[2] as sex and looks[3] as hair style.
    const CharaBaseInfo& own = GetOwnPlayerInfo().base;
    EXPECT_EQ(own.race, 3) << "the item and window rules read the own race";
    EXPECT_EQ(own.form, 1);
    EXPECT_EQ(own.sex, 1);
    EXPECT_EQ(own.hairStyle, 0x1234);
    const MyPlayerEntryValues& entry = GetMyPlayerEntryValues();
    EXPECT_EQ(entry.characterId, 77u);
    EXPECT_EQ(entry.status[1], 120u);
    EXPECT_EQ(entry.money, 0x1'0000'0005ull);
    EXPECT_EQ(entry.points, 9u);
    EXPECT_EQ(entry.equipment, (std::vector<uint32_t>{501, 502}));
    // The mark follows value35, which is 7 here; the title test leaves value35 at its default and
    // finds no mark.
    EXPECT_TRUE(entry.markSet);
    EXPECT_EQ(entry.value35, 7u);
    EXPECT_EQ(entry.value36, 2);
    EXPECT_EQ(GetCurrentMapId(), 20020000) << "the field map is told the map that comes";
    EXPECT_NE(GameStateFlags & 0x4u, 0u) << "the map change has begun";
}

TEST_F(CharaEntryTest, TheRealmsStatusRecordsAfterEntryFillTheOwnBarsLevelsAndJob) {
    realm::EnteringCharacter chara;
    chara.values.level = 23;
    chara.values.jobLevel = 9;
    chara.values.jobId = 120;  // a joker: the job of the third tier
    chara.values.tierLevels = {10, 0, 0, 9};
    chara.values.current = {0x1'0000'0064ull, 70, 20};  // HP above 32 bits
    chara.values.maximum = {0x1'0000'00C8ull, 90, 40};
    chara.values.fourth = 5;
    chara.values.fourthMaximum = 8;
    Receive(chara);
    // The entry has to come first, because it creates the character whose bars and levels these
    // records fill.
    for (const std::vector<uint8_t>& record : realm::GamePeer::OwnStatusRecords(chara)) {
        ASSERT_EQ(ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size())), 0);
    }
    const OwnPlayerInfo& own = GetOwnPlayerInfo();
    // HP is split into 32-bit halves: 0x1'0000'0064 gives 0x64 and 1, and its maximum
    // 0x1'0000'00C8 gives 0xC8 and 1. The other values take one word each, current before maximum,
    // and the last two words stay 0.
    EXPECT_EQ(own.status.words, (std::array<int32_t, 12>{0x64, 1, 0xC8, 1, 70, 90, 20, 40, 5, 8, 0, 0}))
        << "the heads-up windows' words: HP low and high, maxima, MP, SP, the fourth value";
    EXPECT_EQ(own.base.level, 23);
    EXPECT_EQ(own.base.jobId, 120) << "the job";
    // This field takes tierLevels[0], which is 10, and not the sent job level of 9.
    EXPECT_EQ(own.base.jobLevel, 10) << "the novice's level of old";
    EXPECT_EQ(own.base.thirdTierLevel, 9) << "the job's own tier";
    // The manager hands out the base character type, so the cast also proves that the entry built
    // the client class that holds hit points and levels.
    auto* me = dynamic_cast<CClientBaseChara*>(CCharaMngForCli::GetMyPlayer());
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->GetHitPoints(), 0x1'0000'0064ll) << "the character's own bars read the same values";
    EXPECT_EQ(me->GetMaxHitPoints(), 0x1'0000'00C8ll);
    EXPECT_EQ(me->GetBaseInfo().level, 23);
    EXPECT_EQ(me->GetBaseInfo().jobId, 120);
    EXPECT_EQ(me->GetJobLevel(), 9);
}

TEST_F(CharaEntryTest, TheEntryRecordsStatusWordsReachTheCharacterToo) {
    realm::EnteringCharacter chara;
    // The first four words are HP low, HP high, maximum low and maximum high, so 300, 0 reads as
    // 300 and 400, 0 as 400.
    chara.status = {300, 0, 400, 0, 5, 6, 7, 8};
    Receive(chara);
    auto* me = dynamic_cast<CClientBaseChara*>(CCharaMngForCli::GetMyPlayer());
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->GetHitPoints(), 300);
    EXPECT_EQ(me->GetMaxHitPoints(), 400);
    EXPECT_EQ(GetOwnPlayerInfo().status.words[5], 6);
}

TEST_F(CharaEntryTest, NoMarkWithoutValue35AndTheTitleFromTheTable) {
    ASSERT_TRUE(CCharaTitleContainer::Instance().LoadTitles(kTitles, sizeof kTitles - 1));
    realm::EnteringCharacter chara;
    chara.titleId = 1;
    Receive(chara);
    EXPECT_FALSE(GetMyPlayerEntryValues().markSet);
    EXPECT_EQ(GetMyPlayerEntryValues().titleText, u"Wanderer");
    // The second entry must overwrite the text with an empty one; otherwise "Wanderer" would stay
    // from the first.
    chara.titleId = 2;  // not in the table
    Receive(chara);
    EXPECT_TRUE(GetMyPlayerEntryValues().titleText.empty());
}

TEST_F(CharaEntryTest, PointResetNoticeOnlyWithinSevenDaysAndOncePerStart) {
    struct Case {
        uint32_t seconds;
        size_t lines;
    };
    // Seven days are 7 * 86400 = 604800 seconds. That limit still counts, one second more does
    // not, 0 means no notice, and 1 is the smallest value that shows it. A notice is four lines,
    // one for each table text.
    for (const Case& c : {Case{604800, 4}, Case{604801, 0}, Case{0, 0}, Case{1, 4}}) {
        // The notice comes once per start, so the values go back to their start before each case;
        // otherwise the last case would stay silent after the first had shown it.
        ResetOwnEntryValues();
        ClearChatLogLines();
        realm::EnteringCharacter chara;
        chara.points = 250;
        chara.pointResetSeconds = c.seconds;
        Receive(chara);
        ASSERT_EQ(ChatLines(), c.lines) << c.seconds;
        if (c.lines == 0) continue;
        EXPECT_EQ(std::u16string(GetChatLogLines()[1]->text), u"250 points");
        EXPECT_EQ(std::u16string(GetChatLogLines()[3]->text), u"line four %s") << "a table text is no format";
        // The same record again must leave the count at 4 and not raise it to 8.
        Receive(chara);
        EXPECT_EQ(ChatLines(), c.lines) << "a second entry shows no notice";
    }
}

TEST_F(CharaEntryTest, BattleKindAndFlagBitReachTheShortcutMenu) {
    realm::EnteringCharacter chara;
    chara.battleKind = -1;
    // 0x81 has bits 7 and 0 set: the whole value is kept in charaFlags, while flagBit0 and
    // entryModeValue show bit 0 alone.
    chara.flags = 0x81;
    Receive(chara);
    EXPECT_EQ(GetOwnEntryValues().battleKind, -1);
    EXPECT_EQ(GetOwnEntryValues().charaFlags, 0x81u);
    EXPECT_TRUE(GetOwnEntryValues().flagBit0);
    EXPECT_EQ(GetGameEntryState().entryModeFlag, -1);
    EXPECT_EQ(GetGameEntryState().entryModeValue, 1);
}

// The world's knight-war flag rides on the entry: it opens job channel 5 in
// the chat line's channel menu and the job chat log's sixth button.
TEST_F(CharaEntryTest, TheKnightWarFlagOfTheWorldIsKeptForTheJobChannels) {
    SetWorldKnightWarFlag(0);
    realm::EnteringCharacter chara;
    chara.knightWarFlag = 1;
    Receive(chara);
    EXPECT_EQ(GetWorldKnightWarFlag(), 1);
    ReleaseMyPlayer();
    // A 0 must overwrite the 1 of the entry before, so the flag follows the world last entered.
    chara.knightWarFlag = 0;
    Receive(chara);
    EXPECT_EQ(GetWorldKnightWarFlag(), 0) << "a world without a knight war";
}

TEST_F(CharaEntryTest, TellsTheSelectionAndFinishesAServerChange) {
    ASSERT_NE(CreateCharaSelectTask(), nullptr);
    // The entry must find a change under way to have one to finish.
    SetServerChangeInProgress(true);
    realm::EnteringCharacter chara;
    chara.cellX = 9;
    chara.cellY = 8;
    chara.direction = 5;
    Receive(chara);
    bool told = false;
    // Looks through the whole list, so other notices before or after the login one do not matter.
    for (const auto& notice : GetCharaSelectNotices()) told = told || notice.first == kCharaSelectMsgGameLoggedIn;
    EXPECT_TRUE(told);
    EXPECT_EQ(GetServerChangeState(), 5);
}

TEST_F(CharaEntryTest, ACutRecordIsDroppedWithoutAPlayer) {
    std::vector<uint8_t> record = realm::GamePeer::MyCharacterInfoRecord(realm::EnteringCharacter{});
    // With its last three bytes gone the record no longer reads in full, and no player may be
    // built from the part that did arrive.
    record.resize(record.size() - 3);
    ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    EXPECT_EQ(CCharaMngForCli::GetMyPlayer(), nullptr);
}

}  // namespace
