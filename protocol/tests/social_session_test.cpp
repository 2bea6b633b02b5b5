// The realm's scripted social session through the client's receive tables:
// the chat line, the whisper, the party invitation and the quest update show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/settings/client_settings.h"
#include "chara/quest_state.h"
#include "protocol/tests/social_messages_fixture.h"
#include "session/lobby_dispatch.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/social_events.h"
#include "ui/framework/request_boxes.h"

namespace {

// Runs the realm's session script by hand-fed times, collects the records it emits and only then
// plays them into the client. Two callbacks sort the records by connection, because game and lobby
// records go through different parse functions. The checks then read the chat log, the open
// message boxes and the quest state.
constexpr char kSocialSessionTexts[] =
    "GAME_PARTY_REQ_TITLE,\"Party\"\n"
    "GAME_PARTY_REQ_PARTY,\"%s: %s invites you\"\n";

class SocialSessionTest : public social_test::SocialMessagesTest {
protected:
    SocialSessionTest() : SocialMessagesTest(kSocialSessionTexts) {}
    // The quest state is not part of what the base fixture clears, so it is reset here before the
    // base TearDown runs.
    void TearDown() override {
        GetOwnQuestState() = QuestState{};
        SocialMessagesTest::TearDown();
    }
};

TEST_F(SocialSessionTest, TheScriptShowsItsLinesTheInvitationAndTheQuest) {
    GetClientSettings().block.SettingsFlags = 0;  // whispers go to the chat log
    realm::SocialSession session;
    std::vector<std::vector<uint8_t>> game;
    std::vector<std::vector<uint8_t>> lobby;
    const auto toGame = [&game](const std::vector<uint8_t>& r) {
        game.push_back(r);
        return true;
    };
    const auto toLobby = [&lobby](const RealmRecord& r) {
        lobby.push_back(r.Data());
        return true;
    };
    // The false argument stands for a player not yet on the map; the script must hold its records
    // back until it turns true.
    session.Tick(100, false, toGame, toLobby);
    EXPECT_TRUE(game.empty()) << "nothing before the map entry";
    // The speaker stands in view, named by his details, as the realm places him.
    ASSERT_EQ(Parse(realm::FieldCharacterScript(10, 10, 0).front().record), 0);
    // The client learns the speaker's name from this record, so it has to arrive before the chat
    // lines.
    ASSERT_EQ(Parse(realm::GamePeer::CharaDetailRecord(realm::kSocialSpeakerId, realm::kSocialSpeakerName)), 0);
    session.Tick(1000, true, toGame, toLobby);
    // The jump from 1000 to 20000 is enough for the script to finish, as Done confirms.
    session.Tick(20000, true, toGame, toLobby);
    ASSERT_TRUE(session.Done());
    ASSERT_EQ(lobby.size(), 1u);

    for (const auto& r : game) ASSERT_EQ(Parse(r), 0);
    for (const auto& r : lobby) {
        ASSERT_EQ(ParseLobbyServerMessage(NmwConnHandle{}, r.data(), static_cast<int32_t>(r.size())), 0);
    }
    const std::vector<std::u16string> lines = ChatTexts();
    const auto has = [&lines](const std::u16string& t) {
        return std::find(lines.begin(), lines.end(), t) != lines.end();
    };
    EXPECT_TRUE(has(u"Well met! Fine weather for a hunt."));
    EXPECT_TRUE(has(u"Psst, meet me by the well."));
    EXPECT_TRUE(has(u"Quest updated: rabbits 2 of 3"));
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    // The invitation's two arguments fill the text in order: "Wayfarers", then "Brandt".
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Wayfarers: Brandt invites you");
    EXPECT_EQ(GetOwnQuestState().questId, static_cast<int32_t>(realm::kSocialQuestId));
    EXPECT_EQ(GetOwnQuestState().currentCounts[0], 2);
}

}  // namespace
