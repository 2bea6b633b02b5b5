// Character detail records through the game receive table: a player's name,
// looks, equipment, weapons, texts and titles applied, banned and blocked
// sign texts emptied, the own player's details held for a running event, and
// the detail request queue released by every answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/event_world.h"
#include "services/settings/client_settings.h"
#include "chara/chara_detail.h"
#include "chara/player.h"
#include "core/text/banned_word_list.h"
#include "game/member_manager.h"
#include "game/server_events.h"
#include "protocol/tests/game_message_fixture.h"
#include "session/chara_detail_queue.h"
#include "tools/realm/chara_detail_records.h"
#include "protocol/tests/test_ids.h"

namespace {

using protocol_test::kOwnId;

using protocol_test::kOtherId;

// Gives each test an own player and one other player on the map, then feeds detail records to
// them. The state word, the word and block lists and the request queue are shared, so they are
// cleared on both sides of a test where it uses them.
class CharaDetailMessagesTest : public protocol_test::GameMessageTest {
protected:
    void SetUp() override {
        GameMessageTestOn::SetUp();
        // With no event flag set, details for the own player are applied at once; one test sets
        // the flag to see them held.
        ClientStateWord = 0;
        // Leftover requests would disturb the test that counts outstanding ones.
        ClearCharaDetailQueue();
        const std::string words = "badword\r\n";
        // The list arrives as raw bytes, split at the given line ending, so "badword" becomes its
        // one entry.
        GetBannedWordList().Load(u"\r\n", reinterpret_cast<const uint8_t*>(words.data()), words.size());
        me_ = EnterOwnPlayer();
        ASSERT_NE(me_, nullptr);
        other_ = AddOtherPlayer(kOtherId);
        ASSERT_NE(other_, nullptr);
    }
    void TearDown() override {
        ClientStateWord = 0;
        GetBannedWordList().Clear();
        CBlockListMng::GetInstance().Clear();
        ClearCharaDetailQueue();
        GameMessageTestOn::TearDown();
    }
    // Builds a record whose values each show a conversion: a short equipment list, a banned word
    // in one sign only, bond 255, a server value with its top bit set and two titles out of four.
    static realm::RealmCharaDetail Detail(uint32_t id, const std::string& name) {
        realm::RealmCharaDetail d;
        d.objectId = id;
        d.charaId = 77;
        d.name = name;
        // Only the middle value is 2, so a form of 2 proves which of the three was used.
        d.looks123 = {1, 2, 1};
        d.equipment = {11, 12, 13};
        // The first list is the left weapon and the second the right one. Two graphics come before
        // the type, so left graphic 1 is 22 and the right type is 4.
        d.weapons = {std::vector<uint16_t>{21, 22, 3}, std::vector<uint16_t>{31, 32, 4}, std::vector<uint16_t>{}};
        d.textA = "alpha";
        d.sign = "Buying ore";
        d.secondSign = "Selling badword";
        d.secondSignFlag = 1;
        d.bond = 255;
        d.serverValue = 0xFFFE;
        d.titles = {5, 6};
        return d;
    }
    // Plain pointers that this fixture never deletes; SetUp stops on null, so the tests use them
    // unchecked.
    CMyPlayerChara* me_ = nullptr;
    CPlayer* other_ = nullptr;
};

TEST_F(CharaDetailMessagesTest, APlayersDetailsAreApplied) {
    realm::RealmCharaDetail detail = Detail(kOtherId, "Ilse");
    // Four different numbers, so first and second hair, or style and colour, cannot be swapped
    // unnoticed.
    detail.hairStyle = 4;
    detail.hairColour = 9;
    detail.secondHairStyle = 6;
    detail.secondHairColour = 11;
    EXPECT_EQ(Parse(realm::CharaDetailFullRecord(detail)), 0);
    const CharaDetailRecord& d = other_->GetDetail();
    EXPECT_EQ(other_->GetName(), u"Ilse");
    EXPECT_EQ(other_->GetBaseInfo().form, 2);
    EXPECT_EQ(other_->GetBaseInfo().hairStyle, 4);
    EXPECT_EQ(other_->GetBaseInfo().hairColour, 9);
    EXPECT_EQ(other_->GetBaseInfo().secondHairStyle, 6) << "the second hair reaches the figure";
    EXPECT_EQ(other_->GetBaseInfo().secondHairColour, 11);
    EXPECT_EQ(d.charaId, 77u);
    EXPECT_EQ(d.equipment[2], 13u);
    EXPECT_EQ(d.equipment[13], 0u) << "fewer than 14 models leave the rest 0";
    EXPECT_EQ(other_->GetLeftWeaponGraphic(1), 22);
    EXPECT_EQ(other_->GetRightWeaponType(), 4);
    EXPECT_EQ(d.textA, u"alpha");
    EXPECT_EQ(d.signText, u"Buying ore");
    EXPECT_EQ(d.secondSignText, u"") << "a banned word empties that text only";
    EXPECT_EQ(d.bondValue, 0) << "255 is stored as 0";
    // 0xFFFE is read as a signed 16-bit number: 65534 - 65536 = -2.
    EXPECT_EQ(other_->GetServerValue(), -2);
    EXPECT_EQ(other_->GetBattleInfo().titles, (std::array<uint32_t, 4>{5, 6, 0, 0}));
}

TEST_F(CharaDetailMessagesTest, ABlockedPlayersSignTextsAreEmpty) {
    CBlockListMng::GetInstance().Add(u"Grim");
    auto detail = Detail(kOtherId, "Grim");
    // Replaces the sign with the banned word, so only the block on the name can empty it.
    detail.secondSign = "fine";
    EXPECT_EQ(Parse(realm::CharaDetailFullRecord(detail)), 0);
    EXPECT_EQ(other_->GetDetail().signText, u"");
    EXPECT_EQ(other_->GetDetail().secondSignText, u"");
}

// While an event runs, the record is posted as a deferred command and the character stays as it
// was. Running that command later applies the same details.
TEST_F(CharaDetailMessagesTest, TheOwnDetailsWaitForARunningEvent) {
    ClientStateWord = kClientStateInEvent;
    EXPECT_EQ(Parse(realm::CharaDetailFullRecord(Detail(kOwnId, "Rowan II"))), 0);
    EXPECT_NE(me_->GetName(), u"Rowan II");
    DeferredEvent* posted = GetDeferredEventQueue().Front();
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->type, COMM_CHG_CHRFIGURE);
    // Running the command needs an event world. The previous one is kept in saved and handed back
    // afterwards, so the swap does not outlast this test.
    auto saved = SetEventWorld(std::make_unique<ShellEventWorld>());
    RunEventCommand(COMM_CHG_CHRFIGURE, posted->data, sizeof posted->data);
    SetEventWorld(std::move(saved));
    EXPECT_EQ(me_->GetName(), u"Rowan II");
    EXPECT_EQ(me_->GetDetail().equipment[0], 11u);
}

TEST_F(CharaDetailMessagesTest, EveryAnswerReleasesTheQueueAndBrokenOnesAreDropped) {
    for (uint32_t id = 6000; id < 6012; ++id) RequestCharaDetail(static_cast<int32_t>(id));
    // Read from the queue and not assumed to be 12, so the test does not depend on how many
    // requests may be open at once.
    const int32_t outstanding = GetCharaDetailQueue().Outstanding();
    ASSERT_GT(outstanding, 0);
    EXPECT_EQ(Parse(realm::CharaDetailFullRecord(Detail(9999, "Nobody"))), 0);
    EXPECT_EQ(GetCharaDetailQueue().Outstanding(), outstanding - 1) << "an absent character still releases it";
    auto tooMany = Detail(kOtherId, "Ilse");
    // 17 models are more than the record's list holds. Parse still returns 0, but no queue slot is
    // released and nothing is stored, so charaId stays 0 and not 77.
    tooMany.equipment.assign(17, 1);
    EXPECT_EQ(Parse(realm::CharaDetailFullRecord(tooMany)), 0);
    EXPECT_EQ(GetCharaDetailQueue().Outstanding(), outstanding - 1) << "a record past its list is dropped whole";
    EXPECT_EQ(other_->GetDetail().charaId, 0u);

    CharaDetailRecord decoded;
    // The encoded form must be complete: one byte less is refused, and the full length decodes.
    const std::vector<uint8_t> bytes = EncodeCharaDetail(other_->GetDetail());
    EXPECT_FALSE(DecodeCharaDetail(bytes.data(), bytes.size() - 1, &decoded));
    EXPECT_TRUE(DecodeCharaDetail(bytes.data(), bytes.size(), &decoded));
}

}  // namespace
