// The elekitel laboratory card on the realm: its 1546 mode 1 opens the card
// centred with the text, the own character's name and both numbers; a second
// opening takes new values where the card stands; mode 0, the close button
// and a right click on the active card close it, a right click while another
// window is active does not.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/own_player_info.h"
#include "platform/window/messages.h"
#include "tools/realm/castle_shop_keeper.h"
#include "tools/realm/event_script_records.h"
#include "tools/realm/game_peer.h"
#include "windows/garden/labo_window.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::PollUntil;

class LaboWindowTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        InitGameTasks();
        RegisterElekitelLaboWnd();
        ASSERT_TRUE(connection_.Peer().Send(realm::GamePeer::MyCharacterInfoRecord(own_)));
        ASSERT_TRUE(PollUntil([] { return OwnPlayerExists(); }));
    }
    void TearDown() override {
        CElekitelLaboWnd::Instance().Reset();
        other_.Destroy();
        KillRootTask();
        ItemWindowFixture::TearDown();
    }
    static vanta::Rect Place() { return CElekitelLaboWnd::Instance().rect; }
    void Send(const std::vector<uint8_t>& record) { ASSERT_TRUE(connection_.Peer().Send(record)); }
    realm::EnteringCharacter own_;
    CCtrlDialog other_;
};

TEST_F(LaboWindowTest, TheRealmsCardShowsItsLinesAndANewOpeningKeepsItsPlace) {
    Send(realm::LaboCardRecord());
    ASSERT_TRUE(PollUntil([] { return IsElekitelLaboWndOpen(); }));
    CElekitelLaboWnd& w = CElekitelLaboWnd::Instance();
    EXPECT_EQ(w.MessageText(), u"Spark coil tested");
    EXPECT_EQ(w.PlayerName(), std::u16string(own_.name.begin(), own_.name.end()));
    EXPECT_EQ(w.Value1Text(), u"12");
    EXPECT_EQ(w.Value2Text(), u"    7") << "five cells, right-aligned";
    EXPECT_EQ(Place().left, (1024 - 364) / 2);
    EXPECT_EQ(Place().top, (768 - 193) / 2);
    EXPECT_EQ(Place().right - Place().left, 364);

    w.SetWindowPos(0, 40, 50, 0, 0, 0x1 | 0x4 | 0x10);
    Send(realm::LaboWindowRecord(1, 99999, static_cast<uint32_t>(-3), std::string(63, 'x')));
    ASSERT_TRUE(PollUntil([&w] { return w.Value1() == 99999; }));
    EXPECT_EQ(w.Value2Text(), u"   -3");
    EXPECT_EQ(w.MessageText(), std::u16string(63, u'x')) << "the longest text the record holds (with its end byte)";
    EXPECT_EQ(Place().left, 40) << "the open card stays where it stands";

    Send(realm::LaboWindowRecord(2, 1, 1, "ignored"));
    Send(realm::LaboWindowRecord(1, 5, 5, std::string(65, 'y')));  // longer than the record's text: dropped
    Send(realm::LaboWindowRecord(0, 0, 0, ""));
    ASSERT_TRUE(PollUntil([] { return !IsElekitelLaboWndOpen(); }));
    EXPECT_EQ(w.Value1(), 99999) << "mode 2 and the overlong text changed nothing";
}

TEST_F(LaboWindowTest, TheCloseButtonAndARightClickOnTheActiveCardCloseIt) {
    Send(realm::LaboCardRecord());
    ASSERT_TRUE(PollUntil([] { return IsElekitelLaboWndOpen(); }));
    CElekitelLaboWnd& w = CElekitelLaboWnd::Instance();
    EXPECT_EQ(w.CloseButton().id, kIdOk);
    hand_->Click(w.CloseButton());
    EXPECT_FALSE(IsElekitelLaboWndOpen());

    OpenElekitelLaboWnd(1, 2, nullptr, nullptr);
    ASSERT_TRUE(IsElekitelLaboWndOpen());
    EXPECT_EQ(w.MessageText(), u"") << "a missing text is empty";
    ASSERT_EQ(other_.Create(u"other", 0x10000000, vanta::Rect{0, 0, 100, 100}, vanta::CCtrlBase::GetDesktop(), 77), 1);
    other_.Activate();
    // The press of a right click makes the card the active window, so its
    // release closes it.
    hand_->RightClick(test_hand::At(w.GetAbsRect().left + 20, w.GetAbsRect().top + 20));
    EXPECT_FALSE(IsElekitelLaboWndOpen());
}

}  // namespace
