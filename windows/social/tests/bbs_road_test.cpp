// The bulletin board on the real road: the game peer opens the board (6900),
// the window asks for page 1 (6920) and shows the realm's posts; the page
// and reload buttons ask again; a post written in the posting window goes
// out (6910), is pinned by the realm and the board turns to page 1.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "session/game_msg_ids.h"
#include "session/tests/game_peer_connection.h"
#include "windows/social/bbs_wnd.h"
#include "windows/social/tests/social_desktop.h"

namespace {

using game_peer_test::PollUntil;

// The board state and the chat log are shared by the whole process, so each test starts by putting
// both back to empty; otherwise posts or log lines left by an earlier test could satisfy a check
// here.
class BbsRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.SetUp();
        GetBbsState() = BbsState{};
        ClearChatLogLines();
        connection_.Open();
    }
    // The windows close while the connection is still open, because closing the board sends a
    // message to the peer.
    void TearDown() override {
        CloseBbsWindows();
        connection_.Close();
        desktop_.TearDown();
    }
    // The peer's own list of requested pages, in the order they arrived. It grows during a test,
    // so the checks look at its size and its last entry.
    const std::vector<uint32_t>& PagesAsked() { return connection_.Peer().Board().PagesAsked(); }
    SocialDesktop desktop_;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(BbsRoadTest, TheBoardShowsItsPagesAndAPinnedNoticeTurnsItToPageOne) {
    // The peer takes the connection once it has polled its accept.
    const std::vector<uint8_t> open = connection_.Peer().Board().OpenRecord();
    ASSERT_TRUE(PollUntil([&] { return connection_.Peer().Send(open); }));
    // The window alone is not enough to wait for: the posts come with the answer to its page
    // request, and the row checks below need them.
    ASSERT_TRUE(PollUntil([] { return GetBbsWnd() != nullptr && !GetBbsState().posts.empty(); }));
    CbbsWnd* board = GetBbsWnd();
    EXPECT_EQ(GetBbsState().fee, 100);
    EXPECT_EQ(PagesAsked(), std::vector<uint32_t>{1});
    EXPECT_EQ(std::u16string(board->rows[0][0].GetText()), u"Fishing contest");
    EXPECT_EQ(std::u16string(board->rows[0][1].GetText()), u"Brandt");
    EXPECT_FALSE(std::u16string(board->rows[0][2].GetText()).empty()) << "the date";
    EXPECT_EQ(std::u16string(board->rows[3][0].GetText()), u"") << "three posts: the other rows are empty";
    EXPECT_FALSE(board->pageButtons[0].IsEnabled()) << "the current page's button";
    EXPECT_TRUE(board->pageButtons[1].IsEnabled());

    // Button n, counted from 0, asks for page n + 1, so this one asks for page 2.
    desktop_.Hand().Click(test_hand::ControlById(*board, CbbsWnd::kFirstPageButton + 1));
    ASSERT_TRUE(PollUntil([&] { return PagesAsked().size() == 2; }));
    EXPECT_EQ(PagesAsked().back(), 2u);
    EXPECT_EQ(GetBbsState().page, 2);
    EXPECT_FALSE(board->pageButtons[1].IsEnabled());
    // The peer notes a request before its answer reaches the client, so the posts of page 1 can
    // still be there at this point and the empty list has to be polled for.
    ASSERT_TRUE(PollUntil([] { return GetBbsState().posts.empty(); })) << "page 2 holds nothing yet";

    desktop_.Hand().Click(test_hand::ControlById(*board, CbbsWnd::kReloadButton));
    EXPECT_FALSE(board->reloadButton.IsEnabled()) << "until the page arrives";
    ASSERT_TRUE(PollUntil([&] { return board->reloadButton.IsEnabled(); }));
    // The pages asked so far are 1, 2, 2.
    EXPECT_EQ(PagesAsked().back(), 2u) << "the same page again";

    desktop_.Hand().Click(test_hand::ControlById(*board, CbbsWnd::kWriteButton));
    CbbsWriteWnd* write = GetBbsWriteWnd();
    ASSERT_NE(write, nullptr);
    write->titleEdit.SetText(u"Apples for sale");
    write->bodyEdit.SetText(u"Fresh from the orchard");
    desktop_.Hand().Click(test_hand::ControlById(*write, kIdOk));
    EXPECT_EQ(GetBbsWriteWnd(), nullptr);
    const std::vector<uint8_t>* post = connection_.AwaitAnswer(kGameMsgBbsWrite);
    ASSERT_NE(post, nullptr);
    // The fourth request completes the list 1, 2, 2, 1; nobody clicked a page button for the last
    // one.
    ASSERT_TRUE(PollUntil([&] { return PagesAsked().size() == 4; })) << "the success asks for page 1";
    EXPECT_EQ(PagesAsked().back(), 1u);
    EXPECT_EQ(GetBbsState().page, 1);
    ASSERT_TRUE(PollUntil([&] { return std::u16string(board->rows[0][0].GetText()) == u"Apples for sale"; }));
    // Read from the peer's store, so this proves the body crossed the connection and was not only
    // shown locally.
    EXPECT_EQ(connection_.Peer().Board().Posts()[0].body, "Fresh from the orchard");
    const auto& lines = GetChatLogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::u16string(lines.back()->text), u"Your notice was pinned to the board.");

    // An empty title is refused by the realm: only reported.
    OpenBbsWriteWnd();
    desktop_.Hand().Click(test_hand::ControlById(*GetBbsWriteWnd(), kIdOk));
    // The last line is compared by its text because the log already holds the line about the
    // pinned notice; waiting for any line would succeed at once.
    ASSERT_TRUE(PollUntil([] {
        const auto& l = GetChatLogLines();
        return !l.empty() && std::u16string(l.back()->text) == u"The notice is too short.";
    }));

    CloseBbsWindows();
    ASSERT_TRUE(PollUntil([&] { return connection_.Peer().Board().closings == 1; })) << "closing sends 6901";
}

TEST(BbsRows, APostWithoutAPosterIsGreyAndMissingRowsAreEmpty) {
    const std::vector<BbsPost> posts = {{u"Ann", u"Hello", u"2024/01/01(Mon) 00:00:05", u"Hi"},
                                        {u"", u"Notice", u"", u"From the keeper"}};
    const auto rows = BbsRows(posts);
    EXPECT_EQ(rows[0].titleColour, 0xFF86411Fu);
    EXPECT_EQ(rows[1].titleColour, 0xFF7F7F7Fu);
    EXPECT_EQ(rows[1].body, u"From the keeper");
    EXPECT_EQ(rows[2].title, u"");
    // A missing row keeps the ordinary title colour. Grey needs a post that exists and has an
    // empty poster, as in row 1.
    EXPECT_EQ(rows[4].titleColour, 0xFF86411Fu);
}

}  // namespace
