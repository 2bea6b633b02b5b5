/*
 * Drives the whisper manager's slots through its public calls and reads back slot numbers, return
 * codes, lines and recent names. The tests make no desktop, and without one OpenWindow takes a
 * slot but creates no window. The manager is one shared object, so the fixture closes its slots
 * before and after a test and puts in a sender that records name and text in place of the lobby.
 */
#include "windows/social/whisper_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pa for 0, Pm for 12, Pt for 19: names that differ in one letter.
std::u16string Name(int i) { return u"P" + std::u16string(1, static_cast<char16_t>(u'a' + i)); }

class WhisperWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mng().CloseAll();
        Mng().sendWhisper = [this](const std::u16string& n, const std::u16string& t) {
            sent.push_back(n + u"|" + t);
            return 0;
        };
    }
    void TearDown() override { Mng().CloseAll(); }
    static CWhisperMng& Mng() { return CWhisperMng::GetInstance(); }
    std::vector<std::u16string> sent;
};

TEST_F(WhisperWindowsTest, TwentyWindowsAtMostAndOneWindowPerPartner) {
    // The lowest free slot is taken, so window i gets index i.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Mng().OpenWindow(Name(i)), i);
    EXPECT_EQ(Mng().OpenWindow(Name(3)), 3) << "the partner's open window is taken again";
    EXPECT_EQ(Mng().FindWindow(u"Stranger"), -2) << "all 20 open";
    EXPECT_EQ(Mng().OpenWindow(u"Stranger"), -1);
    EXPECT_EQ(Mng().ReceiveWhisper(u"Stranger", u"hi", true), CWhisperMng::Delivery::ToChatLog);
    // One free slot turns the answer for an unknown name from -2 into -1, and the next new window
    // takes slot 7.
    Mng().CloseWindow(7);
    EXPECT_EQ(Mng().FindWindow(u"Stranger"), -1);
    EXPECT_EQ(Mng().ReceiveWhisper(u"Stranger", u"hi", true), CWhisperMng::Delivery::NewWindow);
    EXPECT_EQ(Mng().FindWindow(u"Stranger"), 7);
    EXPECT_TRUE(Mng().Slot(7).locked) << "a window opened for a name keeps its partner";
}

TEST_F(WhisperWindowsTest, IncomingWhispersGoToThePartnersWindowOrTheChatLog) {
    EXPECT_EQ(Mng().ReceiveWhisper(u"Mira", u"one", false), CWhisperMng::Delivery::ToChatLog);
    EXPECT_EQ(Mng().FirstOpenWindow(), -1) << "with the window setting off nothing opens";
    Mng().OpenWindow(u"Mira");
    EXPECT_EQ(Mng().ReceiveWhisper(u"Mira", u"two", false), CWhisperMng::Delivery::ToWindow);
    EXPECT_EQ(Mng().ReceiveWhisper(u"mira", u"three", false), CWhisperMng::Delivery::ToChatLog)
        << "partner names compare with letter case";
    ASSERT_NE(Mng().Lines(u"Mira"), nullptr);
    // Of the three whispers just the text two came here: one arrived before the window was open,
    // and three was from mira.
    ASSERT_EQ(Mng().Lines(u"Mira")->size(), 1u);
    EXPECT_EQ(Mng().Lines(u"Mira")->back().kind, 1);
    EXPECT_EQ(WhisperLineColour(1), 0xFF00FF7Fu);
    EXPECT_TRUE(Mng().ShowUndelivered(u"Mira", u"not found"));
    EXPECT_EQ(Mng().Lines(u"Mira")->back().kind, 2);
    EXPECT_FALSE(Mng().ShowUndelivered(u"Tobin", u"not found"));
}

TEST_F(WhisperWindowsTest, SendingNeedsANameOfAtMostEighteenCharactersAndLocksThePartner) {
    const int32_t index = Mng().OpenWindow(u"");
    ASSERT_GE(index, 0);
    EXPECT_FALSE(Mng().Send(index, u"", u"hello"));
    EXPECT_EQ(Mng().Slot(index).lines.back().kind, 2);
    // 19 characters, one above the limit.
    EXPECT_FALSE(Mng().Send(index, std::u16string(19, u'n'), u"hello"));
    EXPECT_TRUE(sent.empty());
    Mng().SlotClosed(index);
    const int32_t fresh = Mng().OpenWindow(u"");
    EXPECT_TRUE(Mng().Send(fresh, u"Brandt", u"first"));
    EXPECT_TRUE(Mng().Slot(fresh).locked);
    // The typed name is ignored, so this message goes to Brandt too.
    EXPECT_TRUE(Mng().Send(fresh, u"Someone else", u"second")) << "a locked partner does not change";
    EXPECT_EQ(sent, (std::vector<std::u16string>{u"Brandt|first", u"Brandt|second"}));
    Mng().ReceiveWhisper(u"Brandt", u"answer", false);
    std::u16string line;
    // The answer is the newest line, but it is kind 1 and is passed over.
    ASSERT_TRUE(Mng().RecallSent(fresh, &line));
    EXPECT_EQ(line, u"second");
    ASSERT_TRUE(Mng().RecallSent(fresh, &line));
    EXPECT_EQ(line, u"first") << "Up steps back through the own messages only";
    EXPECT_FALSE(Mng().RecallSent(fresh, &line));
    Mng().Send(fresh, u"", u"third");
    ASSERT_TRUE(Mng().RecallSent(fresh, &line));
    EXPECT_EQ(line, u"third") << "after a send the recall starts again from the newest";
}

TEST_F(WhisperWindowsTest, TypingANameAnotherWindowHasMovesToThatWindow) {
    const int32_t brandt = Mng().OpenWindow(u"Brandt");
    const int32_t empty = Mng().OpenWindow(u"");
    // TakeName answers with the window that has the name, not the one it was asked for.
    EXPECT_EQ(Mng().TakeName(empty, u"Brandt"), brandt);
    EXPECT_FALSE(Mng().Slot(empty).open) << "this window closes";
    const int32_t other = Mng().OpenWindow(u"");
    EXPECT_EQ(Mng().TakeName(other, u"Mira"), other);
    EXPECT_EQ(Mng().FindWindow(u"Mira"), other);
}

TEST_F(WhisperWindowsTest, RecentNamesKeepElevenAndOfferTheTenNewest) {
    // Pa to Pm are 13 names. With eleven kept, Pa and Pb fall out, and Pc is kept but not offered.
    // Adding Pm again changes nothing.
    for (int i = 0; i < 13; ++i) Mng().AddRecentName(Name(i));
    Mng().AddRecentName(Name(12));
    const std::vector<std::u16string> names = Mng().RecentNames();
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), Name(12));
    EXPECT_EQ(names.back(), Name(3));
}

}  // namespace
