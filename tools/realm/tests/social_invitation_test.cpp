// The realm's party invitation comes once a session: a declined one (its box
// blocks the screen's middle while it stands) is not sent again, whatever
// follows the decline.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tools/realm/social_events.h"
#include "tools/realm/social_lists.h"
#include "tools/realm/tests/record_id.h"

namespace {

constexpr uint16_t kPartyInviteId = 6602;
constexpr uint16_t kPartyDeclineId = 6607;

TEST(SocialInvitationTest, ADeclinedInvitationIsNotSentAgain) {
    realm::SocialSession session;
    std::vector<std::vector<uint8_t>> game;
    const auto toGame = [&game](const std::vector<uint8_t>& r) {
        game.push_back(r);
        return true;
    };
    const auto toLobby = [](const RealmRecord&) { return true; };
    const auto invitations = [&game] {
        return std::count_if(game.begin(), game.end(),
                             [](const std::vector<uint8_t>& r) { return realm_test::IdOf(r) == kPartyInviteId; });
    };
    session.Tick(1000, true, toGame, toLobby);
    session.Tick(9000, true, toGame, toLobby);
    ASSERT_EQ(invitations(), 1);

    // The client declines (twice, as its box does on the refusal and on its
    // close); the lists keep no party and answer nothing.
    realm::SocialLists lists;
    const std::vector<uint8_t> decline = {kPartyDeclineId >> 8, kPartyDeclineId & 0xFF, 0, 0, 0x07, 0xD1};
    realm::SocialOwn own;
    EXPECT_TRUE(lists.Answer(decline, own).empty());
    EXPECT_TRUE(lists.Answer(decline, own).empty());

    // Later ticks, map entry or not, over half an hour, send no second one.
    for (uint32_t now = 10000; now < 1800000; now += 5000) session.Tick(now, now % 2 == 0, toGame, toLobby);
    EXPECT_TRUE(session.Done());
    EXPECT_EQ(invitations(), 1);
}

}  // namespace
