// The story field room list on its real road: the realm's room keeper opens
// the list (9204) with its page (9206) through the game receive table, the
// rows show the rooms' stories, titles, leaders and members with their marks;
// an enter button sends the join (9186) that the keeper reads field by field
// and answers (9187, 9182, 9188): the list closes and the room is the
// player's. A room with a password goes through the password prompt. Paging
// and the list's closing (9207) go out as the list rules say.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "data/story_tables.h"
#include "nmw/core.h"
#include "platform/font/font.h"
#include "protocol/group_rooms.h"
#include "services/log/log_lines.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/group_room_records.h"
#include "tools/realm/story_room_keeper.h"
#include "tools/ui_resource_samples.h"
#include "tools/war_samples.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_state.h"
#include "windows/war/story_field_room_list_wnd.h"
#include "windows/war/story_field_room_wnd.h"
#include "windows/war/story_field_rooms.h"
#include "windows/war/tests/war_window_fixture.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Plays the room list against a StoryRoomKeeper over the game peer connection. The peer sends the
// opening records, clicks make the client send requests, and Heard passes each request it takes to
// the keeper and sends the answers back. Those answers are handled while the test polls, so their
// effects are awaited with PollUntil. The windows and the receive table share the
// CStoryFieldRoomMng singleton, which is cleared around each window test; the last test uses that
// manager alone. kOwnId is the character the keeper seats in a joined room.
constexpr uint32_t kOwnId = 4242;

class StoryRoomListRoadTest : public WarWindowRoadTest {
protected:
    void SetUp() override {
        const std::string stories = tools::WarSampleStoryCaptures();
        // The stories are loaded before any page arrives, since a room names its story by id and
        // the rows show the story's title.
        ASSERT_TRUE(CStoryFieldContainer::Instance().Load(stories.data(), stories.size()));
        CStoryFieldRoomMng::Instance().Clear();
        GetGroupInfo() = GroupInfo{};
        // A refused join finds its text by the code at the end of the key, so -2 leads to the
        // wrong password line.
        OpenDesktopAndPeer("GAME_GROUP_ENTRY,\"You joined the room.\"\r\nGAME_GROUP_IN_ERROR-2,\"Wrong password.\"\r\n"
                           "GAME_ABYSSTEAMLIST_NEED_PSW,\"This room has a password.\"\r\n");
    }
    void TearDown() override {
        // The windows close while the peer still stands, because closing the list sends a record
        // (9207).
        CloseStoryFieldPwdInputWnd();
        CloseStoryFieldRoomListWnd();
        CloseStoryFieldRoomWnd();
        CloseDesktopAndPeer();
        CStoryFieldRoomMng::Instance().Clear();
        GetGroupInfo() = GroupInfo{};
    }
    void OpenList() {
        for (const std::vector<uint8_t>& r : realm::StoryRoomKeeper::OpeningRecords()) {
            ASSERT_TRUE(connection_.Peer().Send(r));
        }
        // Both conditions are needed: 9204 opens the window and the three rooms come with a later
        // record, so an open window alone may still be empty. A failed ASSERT here leaves only
        // this helper, not the calling test.
        ASSERT_TRUE(PollUntil([] { return IsStoryFieldRoomListWndOpen() && CStoryFieldRoomMng::Instance().list.size() == 3; }));
    }
    // The client's record of the id, answered by the keeper.
    const std::vector<uint8_t>* Heard(uint16_t id) {
        const std::vector<uint8_t>* r = connection_.AwaitAnswer(id);
        if (r != nullptr) {
            for (const std::vector<uint8_t>& answer : keeper_.Answer(*r, kOwnId, "Rowan")) {
                // Sent over the connection and not parsed here, so the client has not yet acted on
                // the answers when Heard returns.
                EXPECT_TRUE(connection_.Peer().Send(answer));
            }
        }
        return r;
    }
    // A hidden cell reads as empty, so text left in a row past the page does not count as shown.
    static std::u16string Cell(int32_t row, int32_t column) {
        const vanta::CStatic& cell =
            CStoryFieldRoomListWnd::Instance().rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
        return cell.IsVisible() && cell.GetText() ? std::u16string(cell.GetText()) : std::u16string();
    }
    // The password text of a join record after its room id.
    static std::string JoinPassword(const std::vector<uint8_t>& r) {
        // The id takes 2 bytes and the room id 4, so the length byte is at 6 and the text starts
        // at 7. A shorter record gives "?", which cannot pass for an empty password.
        if (r.size() < 7) return "?";
        const size_t count = r[6];
        // The count is cut to the bytes that are there, so a length too large for the record does
        // not read past its end.
        std::string text(r.begin() + 7, r.begin() + 7 + static_cast<std::ptrdiff_t>(std::min(count, r.size() - 7)));
        // A closing zero counted in the length is dropped, so the text compares equal with or
        // without it.
        if (!text.empty() && text.back() == '\0') text.pop_back();
        return text;
    }

    realm::StoryRoomKeeper keeper_;
};

TEST_F(StoryRoomListRoadTest, TheListShowsThePageAndAnEnterButtonJoins) {
    OpenList();
    CStoryFieldRoomListWnd& list = CStoryFieldRoomListWnd::Instance();
    EXPECT_EQ(Cell(0, 0), u"Bandits at the mill");
    EXPECT_EQ(Cell(0, 1), u"Mill run");
    // The leader's name, then the members present and the room's limit.
    EXPECT_EQ(Cell(0, 2), u"Brandt (1/4)");
    EXPECT_EQ(Cell(0, 3), u"Anyone welcome");
    EXPECT_FALSE(list.rows[0].key.IsVisible());
    EXPECT_TRUE(list.rows[1].key.IsVisible()) << "Wren's room has a password";
    EXPECT_TRUE(list.rows[1].difficulty.IsVisible());
    EXPECT_EQ(Cell(2, 2), u"Ilse (2/2)");
    EXPECT_FALSE(list.rows[3].enter.IsVisible()) << "rows past the page are hidden";
    EXPECT_EQ(Cell(3, 1), u"");
    EXPECT_EQ(std::u16string(list.pageLine.GetText()), u"1/1");
    vanta::ToolTipRequest tip;
    // The id is 10000 + 100 * row + column, so 10103 is the comment cell of the second row.
    EXPECT_EQ(list.GetToolTip(10000 + 100 * 1 + 3, &tip, 0), 1);
    EXPECT_EQ(std::u16string(tip.text), u"Ask for the word");

    // Page 1 of 1: neither page button asks; the refresh asks for page 1.
    test_hand::Hand& hand = desktop_.Hand();
    hand.Click(test_hand::ControlById(list, kStoryRoomListLeft));
    hand.Click(test_hand::ControlById(list, kStoryRoomListRight));
    hand.Click(test_hand::ControlById(list, kStoryRoomListUpdate));
    // Had a page button sent a request, that one would be first in line here, and the page number
    // and the count below would show it.
    const std::vector<uint8_t>* page = Heard(9205);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->size(), 12u);
    EXPECT_EQ(Be16(*page, 2), 1) << "the current page, not a neighbour";
    EXPECT_EQ(Be32(*page, 8), 0u) << "sort key 0";
    const auto& received = connection_.Peer().Log().received;
    EXPECT_EQ(std::count(received.begin(), received.end(), uint16_t{9205}), 1) << "one page request";

    // The open room: joined at once with no password.
    hand.Click(test_hand::ControlById(list, kStoryRoomListFirstIn));
    const std::vector<uint8_t>* join = Heard(9186);
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(Be32(*join, 2), realm::kRealmStoryRoomOpen);
    EXPECT_EQ(JoinPassword(*join), "");
    // The clicked row is kept as the pending room while the join is on its way; it becomes the
    // player's room only when the server accepts.
    EXPECT_EQ(CStoryFieldRoomMng::Instance().pending.title, u"Mill run");
    // The join is answered by several records, so the wait covers the closed list and the member
    // entry. Brandt, the leader, holds slot 0 and the player slot 1.
    ASSERT_TRUE(PollUntil([] { return !IsStoryFieldRoomListWndOpen() && CStoryFieldRoomMng::Instance().members[1].charaId == kOwnId; }));
    const CStoryFieldRoomMng& room = CStoryFieldRoomMng::Instance();
    EXPECT_EQ(room.roomId, realm::kRealmStoryRoomOpen);
    EXPECT_EQ(room.title, u"Mill run");
    EXPECT_EQ(room.currentStoryId, static_cast<int32_t>(realm::kRealmStoryRoomStory));
    EXPECT_EQ(room.members[0].name, u"Brandt");
    EXPECT_TRUE(IsStoryFieldRoomWndOpen());
    EXPECT_NE(connection_.AwaitAnswer(9207), nullptr) << "the list's closing is told";
}

TEST_F(StoryRoomListRoadTest, ARoomWithAPasswordAsksForIt) {
    OpenList();
    CStoryFieldRoomListWnd& list = CStoryFieldRoomListWnd::Instance();
    test_hand::Hand& hand = desktop_.Hand();
    // Enter buttons are numbered by row from kStoryRoomListFirstIn, so + 1 is the locked second
    // row.
    hand.Click(test_hand::ControlById(list, kStoryRoomListFirstIn + 1));
    ASSERT_TRUE(IsStoryFieldPwdInputWndOpen());
    CStoryFieldPwdInputWnd& prompt = CStoryFieldPwdInputWnd::Instance();
    // The press gives the edit the focus; without it the typed text would not go there.
    hand.Click(prompt.passwordEdit);
    hand.Type(u"corn");
    hand.Click(test_hand::ControlById(prompt, 1));
    // The prompt closes when the password is sent, before the server has judged it.
    EXPECT_FALSE(IsStoryFieldPwdInputWndOpen());
    const std::vector<uint8_t>* wrong = Heard(9186);
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(Be32(*wrong, 2), realm::kRealmStoryRoomLocked);
    EXPECT_EQ(JoinPassword(*wrong), "corn");
    // Refused (-2): told in the log; the list stays and the room is not the player's.
    ClearChatLogLines();
    // The refusal is handled during this wait, so the log cleared just above holds only what it
    // brings.
    ASSERT_TRUE(PollUntil([] { return !GetChatLogLines().empty(); }));
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"Wrong password.");
    EXPECT_TRUE(IsStoryFieldRoomListWndOpen());
    // 0 means no room; a refusal must not turn the pending room into the player's.
    EXPECT_EQ(CStoryFieldRoomMng::Instance().roomId, 0u);

    hand.Click(test_hand::ControlById(list, kStoryRoomListFirstIn + 1));
    // The prompt is opened a second time and has to start empty: with the first try left in it,
    // the join would carry both words.
    hand.Click(CStoryFieldPwdInputWnd::Instance().passwordEdit);
    hand.Type(u"mill");
    hand.Click(test_hand::ControlById(CStoryFieldPwdInputWnd::Instance(), 1));
    const std::vector<uint8_t>* right = Heard(9186);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(JoinPassword(*right), realm::kRealmStoryRoomPassword);
    ASSERT_TRUE(PollUntil([] { return CStoryFieldRoomMng::Instance().roomId == realm::kRealmStoryRoomLocked; }));
    EXPECT_FALSE(IsStoryFieldRoomListWndOpen());

    // Closing the list closes the prompt with it.
    OpenList();
    hand.Click(test_hand::ControlById(CStoryFieldRoomListWnd::Instance(), kStoryRoomListFirstIn + 1));
    ASSERT_TRUE(IsStoryFieldPwdInputWndOpen());
    CloseStoryFieldRoomListWnd();
    EXPECT_FALSE(IsStoryFieldPwdInputWndOpen());
}

// Pointing at a room's password mark tells that the room needs one, on
// whichever row the locked room stands.
TEST_F(StoryRoomListRoadTest, PointingAtALockedRoomsMarkSaysItNeedsAPassword) {
    OpenList();
    CStoryFieldRoomListWnd& list = CStoryFieldRoomListWnd::Instance();
    ASSERT_TRUE(list.rows[1].key.IsVisible());
    test_hand::TipReader tips(desktop_.Hand());
    EXPECT_EQ(tips.TipAt(list.rows[1].key), u"This room has a password.");
    // The title cell of another row gives its own text, so the password hint belongs to the mark
    // and not to the whole list.
    EXPECT_EQ(tips.TipAt(list.rows[0].cells[1]), u"Mill run") << "the title cell tells the title";
}

TEST(StoryRoomManagerRules, ThePendingRoomAndTheListPage) {
    CStoryFieldRoomMng& rooms = CStoryFieldRoomMng::Instance();
    rooms.Clear();
    StoryFieldRoomListEntry entry;
    entry.title = u"A";
    // Of 17 entries added, 15 are kept; the list does not grow past its page.
    for (int i = 0; i < 17; ++i) rooms.AddListEntry(entry);
    EXPECT_EQ(rooms.list.size(), CStoryFieldRoomMng::kListRows) << "a page holds 15 rooms";
    rooms.pending.roomId = 9;
    rooms.pending.memberLimit = 6;
    rooms.pending.storyId = 7403;
    rooms.pending.playing = 1;
    // Turns the pending room into the player's own, as an accepted join does.
    rooms.AcceptPendingRoom();
    EXPECT_EQ(rooms.roomId, 9u);
    // The member limit lands in roomValue, the story id in secondRoomValue and the playing mark in
    // finished; these names do not tell what they hold here.
    EXPECT_EQ(rooms.roomValue, 6u);
    EXPECT_EQ(rooms.secondRoomValue, 7403u);
    EXPECT_EQ(rooms.finished, 1);
    rooms.members[0].charaId = 5;
    // Reset drops the room and its members but keeps the list; 0 then means no room and -1 no
    // story.
    rooms.Reset();
    EXPECT_EQ(rooms.roomId, 0u);
    EXPECT_EQ(rooms.members[0].charaId, 0u);
    EXPECT_EQ(rooms.currentStoryId, -1);
    EXPECT_EQ(rooms.list.size(), CStoryFieldRoomMng::kListRows) << "leaving a room keeps the list";
    // The manager outlives the test, so its 15 entries are cleared for the next one.
    rooms.Clear();
}

}  // namespace
