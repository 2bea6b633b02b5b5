// Status value records through the game receive table: current and maximum
// values over the character's status words, a hit breaking off a logout,
// and the experience line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_init.h"
#include "services/log/log_lines.h"
#include "app/logout_sequence.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "game/member_manager.h"
#include "nmw/pack.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_peer.h"
#include "protocol/tests/test_ids.h"

namespace {

using realm::GameRecordWriter;

using protocol_test::kOwnId;

// The B and J formats end in a space that separates the parts, so a line without a page part reads
// "Gained [B12 J3 ]" with the space left before the bracket. The %s of the last text takes the
// joined parts.
constexpr char kStatusValuesTexts[] =
    "GAME_LOG_CANCELED_LOGOUT,\"logout cancelled\"\n"
    "GAME_PLAYER_ANNOUNCE_EXP_BASE,\"B%d \"\n"
    "GAME_PLAYER_ANNOUNCE_EXP_JOB,\"J%d \"\n"
    "GAME_PLAYER_ANNOUNCE_EXP_PAGE,\"P%d\"\n"
    "GAME_PLAYER_ANNOUNCE_EXP_TAG2,\"Gained [%s]\"\n";

// Each test gets its own text table, task tree and empty chat log. These are process-wide, so
// whatever a test changes has to be undone in TearDown or the next test would start from it.
class StatusValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GetTextTable().Load(kStatusValuesTexts, sizeof kStatusValuesTexts - 1));
        InitGameTasks();
        ClearChatLogLines();
    }
    void TearDown() override {
        ReleaseMyPlayer();
        KillRootTask();
        ResetLogoutSequence();
        InstallLogoutRequests();
        GetTextTable().Clear();
        ClearChatLogLines();
    }
    // Brings the player in with a character record through the same Parse the tests use. It
    // returns null when no character manager exists afterwards, so callers assert on the result
    // before using it.
    static CMyPlayerChara* EnterOwnPlayer() {
        realm::EnteringCharacter chara;
        chara.objectId = kOwnId;
        Parse(realm::GamePeer::MyCharacterInfoRecord(chara));
        return CCharaMngForCli::Get() ? CCharaMngForCli::Get()->GetMyPlayerChara() : nullptr;
    }
    // Returns the dispatcher's result. The tests expect 0 for dropped records too, so a 0 alone
    // does not show that a record took effect.
    static int32_t Parse(const std::vector<uint8_t>& record) {
        return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    }
    // Builds the shape shared by records 540 (current values) and 545 (maximum values): character
    // id, packed count, that many 64-bit values, then a 32-bit fourth value. The count comes from
    // the list itself, so a list of four is well formed and only exceeds the limit.
    static std::vector<uint8_t> Values(uint16_t id, uint32_t chara, const std::vector<uint64_t>& values,
                                       uint32_t fourth) {
        GameRecordWriter w(id);
        w.U32(chara);
        uint8_t prefix[9];
        // The packing call fills prefix and returns the number of bytes used. It is an argument of
        // Raw, so it has finished before Raw reads the buffer.
        w.Raw(prefix, nmw_pack_length(prefix, sizeof prefix, 0, static_cast<uint32_t>(values.size())));
        for (uint64_t v : values) w.U64(v);
        return w.U32(fourth).Record();
    }
    static std::vector<std::u16string> ChatTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }
};

TEST_F(StatusValuesTest, CurrentAndMaximumValuesReplaceTheirWordsOnly) {
    CMyPlayerChara* me = EnterOwnPlayer();
    ASSERT_NE(me, nullptr);
    auto& words = me->GetStatusInfo().words;
    // 77 marks every word, so a word the record should leave alone can be told from one written as
    // 0.
    words.fill(77);
    // 0x200000005 is 2 * 2^32 + 5, so word 0 gets 5 and word 1 gets 2. The other two values go to
    // words 4 and 6, and the fourth to word 8.
    EXPECT_EQ(Parse(Values(540, kOwnId, {0x200000005ull, 30, 40}, 9)), 0);
    EXPECT_EQ(words[0], 5);
    EXPECT_EQ(words[1], 2) << "the high word of the 64-bit HP";
    EXPECT_EQ(words[4], 30);
    EXPECT_EQ(words[6], 40);
    EXPECT_EQ(words[8], 9);
    for (size_t kept : {2u, 3u, 5u, 7u, 9u, 10u, 11u}) EXPECT_EQ(words[kept], 77) << kept;

    // A single value is allowed: 1000 fills words 2 and 3 as low and high half, and the fourth
    // value still reaches word 9.
    EXPECT_EQ(Parse(Values(545, kOwnId, {1000}, 12)), 0);
    EXPECT_EQ(words[2], 1000);
    EXPECT_EQ(words[3], 0);
    EXPECT_EQ(words[5], 77) << "a value the record does not carry keeps its word";
    EXPECT_EQ(words[9], 12);

    // An absent character, a list over three and a short record are dropped.
    for (const auto& bad : {Values(540, kOwnId + 3, {1, 1, 1}, 1), Values(540, kOwnId, {1, 1, 1, 1}, 1),
                            GameRecordWriter(545).U32(kOwnId).Record()}) {
        // The result is 0 for these as well, so the words are the proof: either of the first two
        // records, if applied, would put 1 into word 0.
        EXPECT_EQ(Parse(bad), 0);
        EXPECT_EQ(words[0], 5);
        EXPECT_EQ(words[2], 1000);
    }
}

// The own player's party entry shows its gauges: new values reach it.
TEST_F(StatusValuesTest, TheOwnPartyEntryTakesTheNewValues) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    // The party is searched by the character id from the entry values, while the status records
    // name the player by object id kOwnId.
    const auto ownId = static_cast<int32_t>(GetMyPlayerEntryValues().characterId);
    CPartyMng& party = CPartyMng::GetInstance();
    party.SetMember(0, ownId, u"Rowan");
    ASSERT_NE(party.FindMember(ownId), nullptr);
    // Every maximum is twice its current value, so a swapped pair or a mixed-up gauge would show
    // in the checks below.
    EXPECT_EQ(Parse(Values(545, kOwnId, {900, 80, 70}, 0)), 0);
    EXPECT_EQ(Parse(Values(540, kOwnId, {450, 40, 35}, 0)), 0);
    const MemberEntry* e = party.FindMember(ownId);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->hp, 450);
    EXPECT_EQ(e->hpMax, 900);
    EXPECT_EQ(e->gauge1, 40);
    EXPECT_EQ(e->gauge1Max, 80);
    EXPECT_EQ(e->gauge2, 35);
    EXPECT_EQ(e->gauge2Max, 70);
    // TearDown does not touch the party, so the member is removed here.
    party.Clear();
}

TEST_F(StatusValuesTest, LosingHpBreaksOffTheLogoutGainingDoesNot) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    // Gives the player a known HP of 500 before the logout starts, so that the next record counts
    // as a gain.
    EXPECT_EQ(Parse(Values(540, kOwnId, {500, 0, 0}, 0)), 0);
    StartLogoutSequence(1, 1);
    ASSERT_TRUE(IsLogoutInProgress());
    EXPECT_EQ(Parse(Values(540, kOwnId, {600, 0, 0}, 0)), 0);
    EXPECT_TRUE(IsLogoutInProgress());
    // 599 is above the 500 held when the logout began but below the 600 just received, so the
    // comparison is with the last value and a loss of 1 is enough.
    EXPECT_EQ(Parse(Values(540, kOwnId, {599, 0, 0}, 0)), 0);
    EXPECT_FALSE(IsLogoutInProgress());
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"logout cancelled"}));
}

TEST_F(StatusValuesTest, ExperienceLineHasThePagePartOnlyWithPageExperience) {
    auto announce = [](uint64_t base, uint64_t job, uint64_t page) {
        return GameRecordWriter(568).U64(base).U64(job).U64(page).U8(2).Record();
    };
    // With all three amounts at 0 no line is written at all.
    EXPECT_EQ(Parse(announce(0, 0, 0)), 0);
    EXPECT_TRUE(ChatTexts().empty());
    // One amount above 0 is enough for a line, and base and job are then printed even when they
    // are 0.
    EXPECT_EQ(Parse(announce(0, 0, 5)), 0);
    EXPECT_EQ(Parse(announce(12, 3, 0)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"Gained [B0 J0 P5]", u"Gained [B12 J3 ]"}));
}

}  // namespace
