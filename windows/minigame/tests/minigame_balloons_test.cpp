// The minigame room's chat balloons: one per speaker, a new line restarts
// it, and at most one balloon runs out a frame.
#include <gtest/gtest.h>

#include "windows/minigame/minigame_balloons.h"

namespace {

TEST(MinigameBalloonsTest, ALineReplacesTheSpeakersBalloonAndOneBalloonGoesAFrame) {
    ClearMinigameChatBalloons();
    SetChatBalloon(u"Brandt", u"deal");
    SetChatBalloon(u"Wren", u"hi");
    AgeChatBalloons(2000.0f);
    SetChatBalloon(u"Brandt", u"again");  // replaced, its time restarts
    ASSERT_EQ(MinigameChatBalloons().size(), 2u);
    EXPECT_EQ(FindChatBalloon(u"Brandt")->text, u"again");
    EXPECT_GT(FindChatBalloon(u"Brandt")->remainingMs, FindChatBalloon(u"Wren")->remainingMs);

    SetChatBalloon(u"Mira", u"yo");
    AgeChatBalloons(2000.0f);  // Wren's balloon runs out
    EXPECT_EQ(FindChatBalloon(u"Wren"), nullptr);
    AgeChatBalloons(5000.0f);  // Brandt's and Mira's both run out: one this frame, one the next
    EXPECT_EQ(MinigameChatBalloons().size(), 1u);
    AgeChatBalloons(0.0f);
    EXPECT_TRUE(MinigameChatBalloons().empty());
}

}  // namespace
