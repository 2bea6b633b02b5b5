// The story field room and its form on their real road: the realm's room
// keeper opens the room list with the stories open now and the chapter
// (9204, 7351, 7352, 9206 through the receive table); the list's create
// button opens the form, whose OK sends the create request (9180) that the
// keeper reads field by field and answers (9181, 9188): the room window
// shows the story and the members. The leader edits the room (9212), kicks
// (9195) and starts (9200); a member who joined gets ready (9197) and
// leaves (9189). The model's rules in tables after.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/text/text_table.h"
#include "data/story_tables.h"
#include "platform/window/messages.h"
#include "protocol/tests/own_player_fixture.h"
#include "session/game_send.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/story_room_keeper.h"
#include "tools/war_samples.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/war/story_field.h"
#include "windows/war/story_field_entry.h"
#include "windows/war/story_field_room_edit_wnd.h"
#include "windows/war/story_field_room_list_wnd.h"
#include "windows/war/story_field_room_wnd.h"
#include "windows/war/story_field_rooms.h"
#include "windows/war/tests/war_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// The entry record in SetUp and each answer the keeper gives in Heard carry this id. If the two
// differed, the client would not find itself among the room's members, and the checks on leader
// and slot would fail.
constexpr uint32_t kRoomOwnCharaId = 4242;
// Has to match the id the keeper gives its member Brandt, because the kick request is compared
// with it byte for byte.
constexpr uint32_t kRoomBrandtId = 7401001;

// Joins a real client connection to a keeper that plays the server. A test clicks, then calls
// Heard, which waits for the client's record and feeds the keeper's answers back into the receive
// table. Windows that depend on an answer may be checked only after that call.
class StoryRoomRoadTest : public own_player_test::Fixture {
protected:
    StoryRoomRoadTest() : Fixture("GAME_STORYFIELD_ROOM_WND_TITLE,\"Room\"\n") {}
    void SetUp() override {
        Fixture::SetUp();
        // The stories go in before any room record arrives, since the list and the form look up
        // names, times and difficulties by story id.
        const std::string stories = tools::WarSampleStoryCaptures();
        ASSERT_TRUE(CStoryFieldContainer::Instance().Load(stories.data(), stories.size()));
        // The room manager and the story field state are singletons that outlive a test, so they
        // are emptied here as well as in TearDown.
        CStoryFieldRoomMng::Instance().Clear();
        ResetStoryFieldState();
        realm::EnteringCharacter own;
        own.objectId = own_player_test::kOwnId;
        own.name = "Rowan";
        own.characterId = kRoomOwnCharaId;  // the room knows the player by the entry's id
        // The own character has to be known before the first room record, because the client tells
        // its own seat by comparing ids.
        ASSERT_EQ(Parse(realm::GamePeer::MyCharacterInfoRecord(own)), 0);
        desktop_.Open("GAME_GROUP_START_ERROR-1,\"\"\r\n");
        connection_.Open();
        // The clicks send over this connection, so the test goes on only once the peer has
        // accepted the client.
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
        // Drops what the setup wrote to the chat, so that LastLine reports lines of the test
        // itself.
        ClearChatLogLines();
    }
    void TearDown() override {
        // The windows close while the desktop they live on is still open; the desktop and the
        // shared state go after them.
        CloseStoryFieldRoomEditWnd();
        CloseStoryFieldRoomWnd();
        CloseStoryFieldRoomListWnd();
        connection_.Close();
        desktop_.Close();
        CStoryFieldRoomMng::Instance().Clear();
        ResetStoryFieldState();
        Fixture::TearDown();
    }
    void Deliver(const std::vector<std::vector<uint8_t>>& records) {
        // A refused record fails the test but does not stop the loop, so the records after it
        // still reach the client.
        for (const std::vector<uint8_t>& r : records) EXPECT_EQ(Parse(r), 0);
    }
    // The client's next record of the id as the peer got it, answered by the keeper.
    const std::vector<uint8_t>* Heard(uint16_t id) {
        // Null means that no such record came, and then the keeper answers nothing. Otherwise the
        // answers are parsed before the return, so the caller sees the windows already changed.
        const std::vector<uint8_t>* r = connection_.AwaitAnswer(id);
        if (r != nullptr) Deliver(keeper_.Answer(*r, kRoomOwnCharaId, "Rowan"));
        return r;
    }
    // The counted texts of a record from at on.
    static std::vector<std::string> Texts(const std::vector<uint8_t>& r, size_t at, int n, size_t* end) {
        // Reads texts stored as one count byte and then that many bytes. A count of 4 followed by
        // o, a, k and a zero gives "oak" and moves at on by 5.
        std::vector<std::string> texts;
        for (int k = 0; k < n && at < r.size(); ++k) {
            const size_t count = r[at];
            // The end is clamped to the record, so a count that runs past it yields a shorter text
            // instead of a read out of bounds. The position then passes the end and the loop
            // stops.
            std::string text(r.begin() + static_cast<std::ptrdiff_t>(at + 1),
                             r.begin() + static_cast<std::ptrdiff_t>(std::min(r.size(), at + 1 + count)));
            // The count includes the closing zero, which is dropped so that the result compares
            // equal to a plain literal.
            if (!text.empty() && text.back() == '\0') text.pop_back();
            texts.push_back(text);
            at += 1 + count;
        }
        *end = at;
        return texts;
    }
    // A control may have no text at all; null is turned into the empty string.
    static std::u16string TextOf(const vanta::CCtrlBase& c) { return c.GetText() ? std::u16string(c.GetText()) : u""; }
    // Types into an edit as the player does: a click, what it held erased,
    // the new text.
    void EnterText(const vanta::CCtrlBase& edit, std::u16string_view text) {
        test_hand::Hand& hand = desktop_.Hand();
        hand.Click(edit);
        // One backspace goes out for each UTF-16 unit held. The length is read once, after the
        // click, because it shrinks while the keys are handled.
        for (size_t n = TextOf(edit).size(); n > 0; --n) hand.Key(platform::VK_BACK);
        hand.Type(text);
    }
    static std::u16string LastLine() {
        // An empty log gives an empty line, so a missing message shows up as a failed comparison
        // and not as a read past the end.
        return GetChatLogLines().empty() ? u"" : std::u16string(GetChatLogLines().back()->text);
    }
    void OpenList() { Deliver(realm::StoryRoomKeeper::OpeningRecords()); }
    // The player opens a room for the hard mill story with four members.
    void OpenOwnRoom() {
        // Stops at the click on OK: the request is out but unanswered. The caller has to call
        // Heard(9180) before the room window can open.
        OpenList();
        test_hand::Hand& hand = desktop_.Hand();
        hand.Click(test_hand::ControlById(CStoryFieldRoomListWnd::Instance(), kStoryRoomListCreate));
        // A failed assertion here leaves this helper only, not the test that called it; the caller
        // notices when no 9180 arrives.
        ASSERT_TRUE(IsStoryFieldRoomEditWndOpen());
        CStoryFieldRoomEditWnd& form = CStoryFieldRoomEditWnd::Instance();
        hand.Click(form.hardButton);
        EnterText(form.titleEdit, u"Mill run 2");
        EnterText(form.commentEdit, u"come along");
        // The tick comes before the typing, because the password edit is disabled in a fresh form.
        hand.Click(form.passwordCheck);
        EnterText(form.passwordEdit, u"oak");
        hand.Click(form.limitButton);
        // Rows count from zero and limits from one, so row 3 is the limit of 4.
        hand.Click(PopupMenuRow(3));  // the fourth item: 4
        hand.Click(form.okButton);
    }

    WarTestDesktop desktop_;
    game_peer_test::GamePeerConnection connection_;
    // Lives as long as the test, so the room it keeps and its count of starts carry over from one
    // Heard to the next.
    realm::StoryRoomKeeper keeper_;
};

// Walks the leader's whole road: the form's first state, the second story, creating, kicking and
// starting. The order matters, since each later step works on the room the earlier ones left.
TEST_F(StoryRoomRoadTest, TheFormOpensARoomAndTheLeaderKicksAndStarts) {
    OpenList();
    EXPECT_EQ(StoryFieldChapterKey(), 74);
    EXPECT_TRUE(IsStoryListed(7402));
    desktop_.Hand().Click(test_hand::ControlById(CStoryFieldRoomListWnd::Instance(), kStoryRoomListCreate));
    ASSERT_TRUE(IsStoryFieldRoomEditWndOpen());
    CStoryFieldRoomEditWnd& form = CStoryFieldRoomEditWnd::Instance();
    // Two rows stand for three ids: 7401 and 7402 are the normal and the hard side of the mill
    // story and share a row, and 7403 is the second story.
    ASSERT_EQ(form.list.GetCount(), 2) << "the chapter's two stories";
    EXPECT_EQ(std::u16string(form.list.GetItemText(0)), u"Bandits at the mill");
    EXPECT_EQ(std::u16string(form.list.GetItemText(1)), u"The sunken road");
    // The first row is chosen without a click, so the form can be sent as soon as it has a title.
    ASSERT_NE(form.Chosen(), nullptr);
    EXPECT_EQ(form.Chosen()->id, 7401);
    EXPECT_EQ(TextOf(form.infos[0]), u"Old mill");
    EXPECT_EQ(TextOf(form.infos[1]), u"20 min");
    EXPECT_TRUE(form.normalButton.IsVisible());
    EXPECT_TRUE(form.hardButton.IsVisible());
    EXPECT_TRUE(form.okButton.IsEnabled());
    EXPECT_EQ(TextOf(form.limitLine), u"8");
    EXPECT_TRUE(form.titleEdit.HasHint()) << "a suggested title until the player types";
    EXPECT_FALSE(form.passwordEdit.IsEnabled());
    vanta::ToolTipRequest tip;
    // Tooltip ids run on from the base by face, so base + 1 asks for the second face. A return of
    // 1 means that the request was filled.
    EXPECT_EQ(form.GetToolTip(kStoryRoomEditFaceTip + 1, &tip, 0), 1);
    EXPECT_EQ(std::u16string(tip.text), u"Captain Vey");
    EXPECT_NE(form.details.Text().find(u"Bandits took the old mill.\nDrive"), std::u16string::npos);

    // The second story has no hard side: only Normal shows.
    test_hand::Hand& hand = desktop_.Hand();
    hand.Click(test_hand::ListRow(form.list, 1));
    EXPECT_EQ(form.Chosen()->id, 7403);
    EXPECT_FALSE(form.hardButton.IsVisible());
    EXPECT_EQ(form.Difficulty(), 0);
    hand.Click(test_hand::ListRow(form.list, 0));
    EXPECT_EQ(form.Chosen()->id, 7401);
    // Closes the form so that OpenOwnRoom starts from a new one instead of this one's choices.
    CloseStoryFieldRoomEditWnd();

    OpenOwnRoom();
    // Also delivers the keeper's answers, which is why the room window can be checked further down
    // without another wait.
    const std::vector<uint8_t>* create = Heard(9180);
    ASSERT_NE(create, nullptr);
    // Bytes 0 and 1 are the record id, so the fields begin at 2: the kind, the limit, then from 4
    // the three counted texts.
    EXPECT_EQ((*create)[2], 3) << "a story-field room";
    EXPECT_EQ((*create)[3], 4) << "the member limit";
    size_t end = 0;
    const std::vector<std::string> texts = Texts(*create, 4, 3, &end);
    EXPECT_EQ(texts, (std::vector<std::string>{"Mill run 2", "come along", "oak"}));
    // Four bytes must remain after the texts, no more and no fewer. This has to stop the test on
    // failure, because the next read takes exactly those four.
    ASSERT_EQ(create->size(), end + 4);
    EXPECT_EQ(Be32(*create, end), 7402u) << "the hard capture";

    // 9181 seats the player as leader, 9188 brings Brandt in.
    ASSERT_TRUE(IsStoryFieldRoomWndOpen());
    EXPECT_FALSE(IsStoryFieldRoomEditWndOpen());
    EXPECT_FALSE(IsStoryFieldRoomListWndOpen());
    const CStoryFieldRoomMng& rooms = CStoryFieldRoomMng::Instance();
    EXPECT_EQ(rooms.title, u"Mill run 2");
    EXPECT_TRUE(rooms.IsLeader());
    CStoryFieldRoomWnd& room = CStoryFieldRoomWnd::Instance();
    EXPECT_EQ(TextOf(room.infos[0]), u"Bandits at the mill");
    // The hard side's time. The normal side showed 20 minutes in the form, so this proves that the
    // room took 7402 and not 7401.
    EXPECT_EQ(TextOf(room.infos[2]), u"15 min");
    EXPECT_EQ(TextOf(room.memberCells[0][0]), u"Rowan");
    EXPECT_EQ(TextOf(room.memberCells[1][0]), u"Brandt");
    EXPECT_EQ(TextOf(room.memberCells[1][2]), u"30/10");
    EXPECT_TRUE(room.editButton.IsVisible());
    // The three places are filled from the front, and zero marks an unused one.
    EXPECT_EQ(room.PopupCommands(0), (std::array<int32_t, 3>{0, 0, 0})) << "no menu on the own row";
    EXPECT_EQ(room.PopupCommands(1), (std::array<int32_t, 3>{kStoryRoomKickItem, kStoryRoomFriendItem, 0}));
    EXPECT_EQ(room.PopupCommands(2), (std::array<int32_t, 3>{0, 0, 0})) << "no menu on an empty row";

    // A right press on Brandt's row opens the menu at the mouse; the kick
    // asks, OK sends slot and character id.
    hand.RightClick(room.memberCells[1][0]);
    ASSERT_TRUE(IsPopupMenuOpen());
    const vanta::Rect menu = GetCurrentPopupMenu()->rect;
    // Allows the menu's corner to lie up to 16 pixels from the pointer, so a small offset of the
    // menu does not fail the test.
    const vanta::Rect corner{menu.left, menu.top, menu.left + 16, menu.top + 16};
    EXPECT_TRUE(corner.Contains(hand.Pointer())) << "the menu opens at the mouse";
    ASSERT_EQ(GetCurrentPopupMenu()->itemCount, 2);
    // Row 0 is the kick item, as the first entry of PopupCommands(1) shows. The request goes out
    // only after the question is confirmed.
    hand.Click(PopupMenuRow(0));
    hand.Click(test_hand::NewestMsgBoxButton(true));
    const std::vector<uint8_t>* kick = Heard(9195);
    ASSERT_NE(kick, nullptr);
    // Two bytes of record id, one of slot and four of character id make 7.
    ASSERT_EQ(kick->size(), 7u);
    EXPECT_EQ((*kick)[2], 1);
    EXPECT_EQ(Be32(*kick, 3), kRoomBrandtId);
    // The row empties through the keeper's answer, which Heard has already delivered.
    EXPECT_EQ(TextOf(room.memberCells[1][0]), u"") << "Brandt is gone";
    EXPECT_EQ(LastLine(), u"Brandt was sent out of the room.");

    // The leader starts; the accepted start closes the room window.
    hand.Click(room.okButton);
    ASSERT_NE(Heard(9200), nullptr);
    EXPECT_EQ(keeper_.Starts(), 1);
    EXPECT_FALSE(IsStoryFieldRoomWndOpen());
}

// The wheel over the story text scrolls it while the title the player
// types into holds the focus.
TEST_F(StoryRoomRoadTest, TheWheelScrollsTheStoryWhileTheTitleHoldsTheFocus) {
    const vanta_test::ScopedHeadlessFontSlots fonts;
    std::string stories = tools::WarSampleStoryCaptures();
    const std::string last = "The captain waits at the wheel.";
    const size_t at = stories.find(last);
    // Without this stop, npos plus the sentence's length would wrap round to a small offset and
    // the extra text would land near the start of the data.
    ASSERT_NE(at, std::string::npos);
    // Makes the story longer than its box. A story that fits would leave nothing to scroll, and
    // the check on the visible bar below would fail.
    stories.insert(at + last.size(), "$R1$R2$R3$R4$R5$R6$R7$R8");
    // Loads over the stories from SetUp, and does so before the list and the form open, so that
    // the form shows the longer text.
    ASSERT_TRUE(CStoryFieldContainer::Instance().Load(stories.data(), stories.size()));
    OpenList();
    desktop_.Hand().Click(test_hand::ControlById(CStoryFieldRoomListWnd::Instance(), kStoryRoomListCreate));
    ASSERT_TRUE(IsStoryFieldRoomEditWndOpen());
    CStoryFieldRoomEditWnd& form = CStoryFieldRoomEditWnd::Instance();
    EnterText(form.titleEdit, u"Mill run 2");
    // Guards the point of the test: the wheel must go by the pointer and not by the focus, so the
    // focus has to be elsewhere.
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &form.titleEdit);
    ASSERT_TRUE(form.details.bar.IsVisible()) << "the story runs past its box";
    // The start position is remembered instead of assumed to be zero; one notch of -1 must then
    // move the bar down by one.
    const int32_t top = form.details.bar.position;
    desktop_.Hand().Wheel(form.details.text, -1);
    EXPECT_EQ(form.details.bar.position, top + 1) << "a notch towards the player";
    EXPECT_EQ(form.details.text.topLine, form.details.bar.position) << "the text follows its bar";
}

TEST_F(StoryRoomRoadTest, TheLeaderEditsTheRoomAndThePasswordIsNotKept) {
    OpenOwnRoom();
    // Needed for its effect too: the keeper's answer is what opens the room whose edit button is
    // clicked next.
    ASSERT_NE(Heard(9180), nullptr);
    ASSERT_TRUE(IsStoryFieldRoomWndOpen());
    CStoryFieldRoomWnd& room = CStoryFieldRoomWnd::Instance();
    test_hand::Hand& hand = desktop_.Hand();
    hand.Click(room.editButton);
    ASSERT_TRUE(IsStoryFieldRoomEditWndOpen());
    EXPECT_FALSE(room.IsEnabled()) << "the room waits for its form";
    CStoryFieldRoomEditWnd& form = CStoryFieldRoomEditWnd::Instance();
    EXPECT_EQ(form.Mode(), 1);
    EXPECT_EQ(TextOf(form.titleEdit), u"Mill run 2");
    EXPECT_EQ(TextOf(form.commentEdit), u"come along");
    // Comes from the room, since a new form starts at 8.
    EXPECT_EQ(TextOf(form.limitLine), u"4");
    EXPECT_EQ(form.Difficulty(), 1) << "the room's hard story is chosen";
    EXPECT_EQ(form.Chosen()->id, 7402);
    EXPECT_FALSE(form.passwordCheck.GetCheck()) << "the password is not filled";

    EnterText(form.titleEdit, u"Mill run 3");
    // Switches the story from 7402 to 7401 while the list row stays the same.
    hand.Click(form.normalButton);
    hand.Click(form.okButton);
    const std::vector<uint8_t>* update = Heard(9212);
    ASSERT_NE(update, nullptr);
    // This record is laid out differently from 9180: the story comes first, at 2 to 5, then the
    // limit at 6 and the texts from 7.
    EXPECT_EQ(Be32(*update, 2), 7401u);
    EXPECT_EQ((*update)[6], 4);
    size_t end = 0;
    // The password was not typed again, so it goes out as an empty text and the "oak" given at
    // creation is not repeated.
    EXPECT_EQ(Texts(*update, 7, 3, &end), (std::vector<std::string>{"Mill run 3", "come along", ""}));
    EXPECT_EQ(CStoryFieldRoomMng::Instance().pending.passwordFlag, 0);
    // 9213 closes the form; the room comes back with the new story.
    EXPECT_FALSE(IsStoryFieldRoomEditWndOpen());
    EXPECT_TRUE(room.IsEnabled());
    EXPECT_EQ(CStoryFieldRoomMng::Instance().title, u"Mill run 3");
    // Back from 15 to 20 minutes, which shows that the room redrew itself for the normal story.
    EXPECT_EQ(TextOf(room.infos[2]), u"20 min");
}

TEST_F(StoryRoomRoadTest, TheOneStoryOfferedBringsItsOwnGroup) {
    OpenList();
    // The room state offers the hard mill story alone, under another group.
    StoryFieldEntryState::Get().ApplyRoomState(5, 0xFFFF, 7402);
    desktop_.Hand().Click(test_hand::ControlById(CStoryFieldRoomListWnd::Instance(), kStoryRoomListCreate));
    ASSERT_TRUE(IsStoryFieldRoomEditWndOpen());
    const CStoryFieldRoomEditWnd& form = CStoryFieldRoomEditWnd::Instance();
    // The chapter would give two rows; the single offered story cuts the list to one and leaves no
    // normal side to switch to.
    EXPECT_EQ(form.list.GetCount(), 1);
    ASSERT_NE(form.Chosen(), nullptr);
    EXPECT_EQ(form.Chosen()->id, 7402);
    EXPECT_EQ(form.Difficulty(), 1);
    EXPECT_FALSE(form.normalButton.IsVisible());
    // The state was given group 5 above, and opening the form replaced it with 2, the group of
    // story 7402.
    EXPECT_EQ(StoryFieldGroupId(), 2) << "the selection takes the story's group";
}

TEST_F(StoryRoomRoadTest, AMemberGetsReadyAndLeaves) {
    OpenList();
    test_hand::Hand& hand = desktop_.Hand();
    // Joins the first listed room through 9186. The keeper seats the player in slot 1, behind the
    // leader in slot 0.
    hand.Click(test_hand::ControlById(CStoryFieldRoomListWnd::Instance(), kStoryRoomListFirstIn));
    ASSERT_NE(Heard(9186), nullptr);
    ASSERT_TRUE(IsStoryFieldRoomWndOpen());
    CStoryFieldRoomWnd& room = CStoryFieldRoomWnd::Instance();
    const CStoryFieldRoomMng& rooms = CStoryFieldRoomMng::Instance();
    EXPECT_EQ(rooms.mySlot, 1);
    EXPECT_FALSE(room.editButton.IsVisible()) << "only the leader edits";
    // A member may befriend the leader but gets no kick item, unlike the leader's menu on a
    // member's row.
    EXPECT_EQ(room.PopupCommands(0), (std::array<int32_t, 3>{kStoryRoomFriendItem, 0, 0}));
    EXPECT_FALSE(IsStoryFieldRoomReady());

    hand.Click(room.okButton);
    const std::vector<uint8_t>* ready = Heard(9197);
    ASSERT_NE(ready, nullptr);
    // 0x23ED is 9197, high byte first. The last byte is the wish: 1 for ready, and 0 when the same
    // button is pressed again.
    EXPECT_EQ(*ready, (std::vector<uint8_t>{0x23, 0xED, 0, 1}));
    EXPECT_TRUE(IsStoryFieldRoomReady()) << "a ready member waits: busy";
    hand.Click(room.okButton);
    const std::vector<uint8_t>* unready = Heard(9197);
    ASSERT_NE(unready, nullptr);
    EXPECT_EQ((*unready)[3], 0);
    EXPECT_FALSE(IsStoryFieldRoomReady());

    // The compact room and the folded list.
    hand.Click(test_hand::CaptionIcon(room, kStoryRoomCompactIcon));
    hand.Click(room.foldButton);
    EXPECT_TRUE(room.Compact());
    EXPECT_FALSE(room.MembersShown());
    // Compact view and folded list each take their own part off the height, and both apply
    // together: 474 - 176 - 200 = 98.
    EXPECT_EQ(room.rect.bottom - room.rect.top, 474 - 176 - 200);
    EXPECT_FALSE(room.infos[1].IsVisible());

    // The close box asks; OK leaves and the answer closes the room.
    hand.Click(test_hand::CaptionIcon(room, kStoryRoomCloseIcon));
    EXPECT_TRUE(IsStoryFieldRoomWndOpen()) << "the close icon only asks";
    hand.Click(test_hand::NewestMsgBoxButton(true));
    ASSERT_NE(Heard(9189), nullptr);
    EXPECT_FALSE(IsStoryFieldRoomWndOpen());
    // Leaving resets the story id to -1, the value for no room.
    EXPECT_EQ(CStoryFieldRoomMng::Instance().currentStoryId, -1);
}

TEST_F(StoryRoomRoadTest, ATooLongTitleSendsNothingAndPromisesNoRoom) {
    OpenList();
    test_hand::Hand& hand = desktop_.Hand();
    hand.Click(test_hand::ControlById(CStoryFieldRoomListWnd::Instance(), kStoryRoomListCreate));
    CStoryFieldRoomEditWnd& form = CStoryFieldRoomEditWnd::Instance();
    // Sixteen three-byte characters: 49 bytes with the zero.
    EnterText(form.titleEdit, std::u16string(16, u'\u3042'));
    hand.Click(form.okButton);
    EXPECT_EQ(LastLine(), u"The title, comment or password is too long.");
    // The length check comes before the pending room is filled in, so a refused title leaves
    // nothing behind that a later answer could pick up.
    EXPECT_EQ(CStoryFieldRoomMng::Instance().pending.title, u"") << "no room is promised";
    EnterText(form.titleEdit, u"");
    hand.Click(form.okButton);
    EXPECT_EQ(LastLine(), u"Give the room a title.");
    EXPECT_TRUE(IsStoryFieldRoomEditWndOpen());
    const auto& received = connection_.Peer().Log().received;
    // The log is counted by record id, so it covers both clicks on OK, the one with the long title
    // and the one with none.
    EXPECT_EQ(std::count(received.begin(), received.end(), uint16_t{9180}), 0);
}

TEST(StoryRoomRules, RemovingMembersAndTheReadyFlags) {
    CStoryFieldRoomMng& rooms = CStoryFieldRoomMng::Instance();
    rooms.Clear();
    // Fills slots 0 to 4 with 100 to 104 and leaves slot 5 empty, which is the gap the next lines
    // depend on.
    for (uint32_t k = 0; k < 5; ++k) rooms.members[k].charaId = 100 + k;
    rooms.members[6].charaId = 106;  // past an empty slot
    rooms.SetAllMembersFlag(0, true);
    // The first argument is a bit number: bit 0 set gives the value 1.
    EXPECT_EQ(rooms.members[4].flags, 1u);
    EXPECT_EQ(rooms.members[6].flags, 0u) << "the walk stops at the first empty slot";
    // The members behind the removed one move up: 103 goes to slot 2, 104 to slot 3, and slot 4
    // becomes empty.
    rooms.RemoveMember(2);
    EXPECT_EQ(rooms.members[2].charaId, 103u);
    EXPECT_EQ(rooms.members[3].charaId, 104u);
    EXPECT_EQ(rooms.members[4].charaId, 0u);
    rooms.members[7].charaId = 107;
    rooms.RemoveMember(7);
    EXPECT_EQ(rooms.members[7].charaId, 0u);
    EXPECT_EQ(rooms.members[3].charaId, 104u) << "removing slot 7 moves nobody";
    rooms.SetAllMembersFlag(0, false);
    EXPECT_EQ(rooms.members[0].flags, 0u);
    // The manager is shared with the other tests, so the made-up members must not stay in it.
    rooms.Clear();
}

TEST(StoryRoomRules, RoomTextsAreCountedInBytes) {
    struct Case {
        std::u16string title, comment, password;
        bool fits;
    };
    // The closing zero counts too. A title may take 46 bytes, which is 45 letters + 1 or 15 × 3 +
    // 1; a comment may take 136, which is 135 + 1.
    const Case cases[] = {
        {std::u16string(45, u'a'), u"", u"", true},
        {std::u16string(46, u'a'), u"", u"", false},
        {std::u16string(15, u'\u3042'), u"", u"", true},
        {std::u16string(16, u'\u3042'), u"", u"", false},
        {u"t", std::u16string(135, u'c'), u"", true},
        {u"t", std::u16string(136, u'c'), u"", false},
        {u"t", u"", u"12345678", true},
        {u"t", u"", std::u16string(16, u'p'), false},
    };
    for (const Case& c : cases) {
        // The sizes in the failure message are UTF-16 units and not the bytes the rule counts: the
        // 16-character title prints 16 but takes 49.
        EXPECT_EQ(StoryRoomTextsFit(c.title, c.comment, c.password), c.fits) << c.title.size() << " " << c.comment.size();
    }
}

}  // namespace
