// The mail and gift windows on the real road: the realm's lobby delivers the
// waiting mail (247) and gift (500) after the game login notice; the list
// window shows them; reading sends the read notice (248) the realm keeps; the
// send window's mail goes out as 245 and the realm delivers the copy to the
// own name back; the gift window's receive and decline go out as 1680 to the
// game peer, whose 1681 opens or removes the gift.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "nmw/pack.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "session/game_msg_ids.h"
#include "session/lobby_msg_ids.h"
#include "session/lobby_session.h"
#include "session/tests/game_peer_connection.h"
#include "session/tests/lobby_realm_fixture.h"
#include "tools/realm/chat_answers.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/shortcut_tool.h"
#include "windows/social/gift_mng.h"
#include "windows/social/gift_windows.h"
#include "windows/social/mail_mng.h"
#include "windows/social/mail_windows.h"
#include "windows/social/tests/social_desktop.h"

namespace {

namespace fs = std::filesystem;

// The logs go to a folder of the test's own, written for "Rowan" of "Realm".
class MailRoadLogFolder {
public:
    // Puts the log services and both managers into a known state. The managers are process-wide,
    // so mail or gifts left by an earlier test would upset the counts the tests check.
    void SetUp() {
        folder_ = fs::temp_directory_path() / ("vyr_mail_road_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The copy has to be taken before the three functions below are replaced, or TearDown
        // would put the test's own ones back.
        saved_ = GetMailLogServices();
        // The function holds a pointer to this object, so the object must stay alive and in place
        // until TearDown restores the saved services.
        GetMailLogServices().baseFolder = [this] { return folder_.string(); };
        GetMailLogServices().worldName = [] { return std::string("Realm"); };
        GetMailLogServices().ownerName = [] { return std::u16string(u"Rowan"); };
        CMailMng::GetInstance() = CMailMng{};
        CGiftMng::GetInstance().Clear();
    }
    // Closes the windows while the managers still hold their records, then empties the managers.
    // The services are restored before the folder goes, so nothing is left pointing at a deleted
    // path.
    void TearDown() {
        CloseMailWindows();
        CloseGiftIconWnd();
        CMailMng::GetInstance() = CMailMng{};
        CGiftMng::GetInstance().Clear();
        GetMailLogServices() = saved_;
        fs::remove_all(folder_);
    }
    // Counts the entries of one log subfolder, such as "mail_1". A subfolder that does not exist
    // yet counts as 0, because directory_iterator would throw on a missing path.
    size_t Count(const char* sub) const {
        if (!fs::exists(folder_ / sub)) return 0;
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder_ / sub), fs::directory_iterator{}));
    }

private:
    fs::path folder_;
    MailLogServices saved_;
};

// Logs in to the test realm with one mail and one gift waiting. The tests start the delivery
// themselves by sending the game login notice.
class MailRoadTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        desktop_.SetUp();
        logs_.SetUp();
        GetClientSettings() = ClientSettings{};
        // Has to follow the reset above, which would otherwise wipe the value.
        GetClientSettings().block.LogWinType = 0x1FF;
        ClearChatLogLines();
        // Slot 6 starts at 0 so that the 1 seen after the delivery can only come from the new
        // mail.
        ShortcutToolNotice::Set(6, 0);
        // The waiting mail and gifts are set before the login, so the realm already has them when
        // the game login notice asks for the delivery.
        lobby_->waitingMail = realm::SocialWaitingMail();
        lobby_->waitingGifts = realm::SocialWaitingGifts();
        LobbyLogin();
    }
    void TearDown() override {
        CloseAllMsgBoxes();
        logs_.TearDown();
        desktop_.TearDown();
        LobbyRealmTest::TearDown();
    }
    SocialDesktop desktop_;
    MailRoadLogFolder logs_;
};

TEST_F(MailRoadTest, TheWaitingMailIsListedReadKeptAndAnsweredAndAMailToTheOwnNameComesBack) {
    ASSERT_EQ(SendLobbyGameLoginNotice(0), 0);
    CMailMng& mails = CMailMng::GetInstance();
    // Mail and gift arrive as separate messages, so the wait is for both; stopping at the first
    // could find the other's icon not yet open.
    ASSERT_TRUE(PollUntil([&] { return !mails.received.empty() && !mails.gifts.empty(); }));
    EXPECT_TRUE(IsMailIconWndOpen()) << "the new-mail icon blinks";
    EXPECT_TRUE(IsGiftIconWndOpen());
    EXPECT_EQ(ShortcutToolNotice::Get(6), 1);

    OpenMailWnd();
    CMailWnd* list = GetMailWnd();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::u16string(list->rows[0][0].GetText()), u"Brandt");
    EXPECT_EQ(std::u16string(list->rows[0][1].GetText()), u"Meet at the river");
    EXPECT_EQ(list->rows[0][0].textColour, 0xFF00AA00u) << "unread";
    // Only one mail is waiting, so the second row has nothing to show and stays hidden.
    EXPECT_FALSE(list->rows[1][0].IsVisible());

    // A double click on the first row opens it.
    desktop_.Hand().DoubleClick(test_hand::At(list->list, platform::Point{20, 4}));
    CMailReadWnd* read = GetMailReadWnd();
    ASSERT_NE(read, nullptr);
    // The edit keeps its lines apart with LF.
    EXPECT_EQ(std::u16string(read->body.GetText()), u"The fish bite at dusk.\nBring the long rod and some bread.");
    // Opening the only unread mail takes its icon down and sets the notice back to 0, although the
    // gift has not been opened.
    EXPECT_FALSE(IsMailIconWndOpen());
    EXPECT_EQ(ShortcutToolNotice::Get(6), 0);
    CloseMailReadWnd();
    // The read notice has to travel to the realm first, so its arrival is polled for and not
    // checked at once.
    ASSERT_TRUE(PollUntil([&] { return lobby_->mailRead.size() == 1; }));
    EXPECT_EQ(lobby_->mailRead[0], 4101u);
    EXPECT_EQ(logs_.Count("mail_1"), 1u) << "the kept mail's log";
    EXPECT_EQ(list->rows[0][0].textColour, 0xFF86411Fu) << "read";

    // The list's write button opens the send window; a mail to the own name.
    desktop_.Hand().Click(test_hand::ControlById(*list, CMailWnd::kSendButton));
    CMailSendWnd* send = GetMailSendWnd();
    ASSERT_NE(send, nullptr);
    send->names.SetText(u"Rowan");
    send->subject.SetText(u"Note");
    // The line break goes in as CR LF and comes back as a lone LF in the delivered body checked
    // below.
    send->body.SetText(u"Buy rope\r\nand salt");
    desktop_.Hand().Click(test_hand::ControlById(*send, CMailSendWnd::kSendButton));
    // One mail was there already, so a size of 2 means the copy has arrived. New mail is added at
    // the end, which is why back() finds it.
    ASSERT_TRUE(PollUntil([&] { return mails.received.size() == 2; }));
    const MailRecord& back = mails.received.back();
    EXPECT_EQ(back.name, u"Rowan");
    EXPECT_EQ(back.subject, u"Note") << "the subject as the realm read it";
    EXPECT_EQ(back.body, u"Buy rope\nand salt");
    ASSERT_EQ(mails.sent.size(), 1u);
    EXPECT_EQ(mails.sent[0].name, u"Rowan");
    // One log belongs to the mail read above and one to the sent copy. The copy that came back is
    // unread and has added none.
    EXPECT_EQ(logs_.Count("mail_1"), 2u) << "and the sent copy's log";
    // The emptiness test comes first because back() on an empty list is undefined. The line must
    // also be the newest one for the wait to end.
    ASSERT_TRUE(PollUntil([] {
        const auto& lines = GetChatLogLines();
        return !lines.empty() && std::u16string(lines.back()->text) == u"Your mail was sent.";
    }));

    // The gift tab lists the waiting gift.
    desktop_.Hand().Click(test_hand::TabOf(list->tabs, 2));
    EXPECT_EQ(std::u16string(list->rows[0][0].GetText()), u"Ilse");
    EXPECT_EQ(std::u16string(list->rows[0][1].GetText()), u"For the road ahead. Stay safe!");
}

// Leaving the game closes every window: the blinking mail and gift icons go
// with the mail windows and stay off the selection screen.
TEST_F(MailRoadTest, LeavingTheGameTakesTheMailAndGiftIconsAlong) {
    // Enters the mail windows in the registry that RunWindowCloses goes through; without this the
    // close below would not reach them.
    RegisterMailWindows();
    ASSERT_EQ(SendLobbyGameLoginNotice(0), 0);
    CMailMng& mails = CMailMng::GetInstance();
    ASSERT_TRUE(PollUntil([&] { return !mails.received.empty() && !mails.gifts.empty(); }));
    ASSERT_TRUE(IsMailIconWndOpen());
    ASSERT_TRUE(IsGiftIconWndOpen());
    RunWindowCloses(WindowCloseSet::All);  // what leaving for the selection screen runs
    EXPECT_FALSE(IsMailIconWndOpen());
    EXPECT_FALSE(IsGiftIconWndOpen());
    // The registry outlives the test, so the entry is taken out again to keep later tests from
    // running it.
    UnregisterGameWindow("MailWnd");
}

// Needs no lobby: the two gifts are handed straight to the gift manager, and only the answers to
// them travel over the game peer connection.
class GiftRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.SetUp();
        logs_.SetUp();
        connection_.Open();
        game_test::LoadItems({{5001, "SHORT_SWORD", {}}, {100, "USE", {}}});
        // Items and counts are parallel arrays. Gift 71 uses all three places, with an empty one
        // in the middle: 3 of item 5001, nothing, 5 of item 100. Gift 72 uses the first place
        // only.
        const uint32_t items[3] = {5001, 0, 100};
        const uint16_t counts[3] = {3, 0, 5};
        CGiftMng::GetInstance().OnGiftArrived(71, u"Ilse", u"Stay safe", items, 3, counts, 3, 1765003600);
        CGiftMng::GetInstance().OnGiftArrived(72, u"Wren", u"Old boots", items, 1, counts, 1, 1765003700);
    }
    void TearDown() override {
        CloseAllMsgBoxes();
        logs_.TearDown();
        connection_.Close();
        desktop_.TearDown();
    }
    SocialDesktop desktop_;
    MailRoadLogFolder logs_;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(GiftRoadTest, ReceivingSendsTheAnswerKeepsTheLogAndDecliningRemovesTheGiftOnTheServersWord) {
    OpenMailWnd();
    CMailWnd* list = GetMailWnd();
    ASSERT_NE(list, nullptr);
    // The gifts were given to CGiftMng, yet the list window reads them from CMailMng, so each
    // arrival must show up in both.
    ASSERT_EQ(CMailMng::GetInstance().gifts.size(), 2u);
    // The clicks below go by row, so the order has to be fixed first: sorted this way, gift 71 is
    // row 0 and gift 72 is row 1.
    SortMailList(CMailMng::GetInstance().gifts, 2, true, true);
    desktop_.Hand().Click(test_hand::TabOf(list->tabs, 2));
    desktop_.Hand().DoubleClick(test_hand::ListRow(list->list, 0));
    CGiftReadWnd* gift = GetGiftReadWnd();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->ShownGiftId(), 71);
    EXPECT_EQ(std::u16string(gift->senderField.GetText()), u"Ilse");
    EXPECT_TRUE(gift->receiveButton.IsVisible());
    EXPECT_EQ(gift->save, 1);
    for (const CGiftBoxItemIcon& icon : gift->icons) EXPECT_EQ(icon.skinId, 1082) << "each item slot shows its frame";

    // The peer needs the contents before the receive button is clicked. It lists only the two
    // filled places, so the empty middle one yields no item.
    connection_.Peer().Script().giftContents = [](uint32_t id) {
        return id == 71 ? std::vector<std::pair<uint32_t, uint16_t>>{{5001, 3}, {100, 5}}
                        : std::vector<std::pair<uint32_t, uint16_t>>{};
    };
    desktop_.Hand().Click(test_hand::ControlById(*gift, CGiftReadWnd::kReceiveButton));
    EXPECT_EQ(logs_.Count("gift_1"), 1u) << "the log is written before the request goes out";
    const std::vector<uint8_t>* answer = connection_.AwaitAnswer(kGameMsgGiftRead);
    ASSERT_NE(answer, nullptr);
    // The gift id fills bytes 2 to 5, high byte first, and the choice is byte 6, so anything
    // shorter than 7 bytes could not be read below.
    ASSERT_GE(answer->size(), 7u);
    EXPECT_EQ(game_peer_test::Be32(*answer, 2), 71u);
    EXPECT_EQ((*answer)[6], 0) << "receive";
    // The gift is marked as opened only when the peer's answer has been handled. A received gift
    // stays in the list, so Find(71) still returns it.
    ASSERT_TRUE(game_peer_test::PollUntil([] { return CGiftMng::GetInstance().Find(71)->unopened == 0; }));
    EXPECT_FALSE(gift->receiveButton.IsVisible());
    EXPECT_EQ(CMailMng::GetInstance().gifts[0].unread, 0);
    EXPECT_TRUE(IsGiftIconWndOpen()) << "the second gift is still unopened";
    // The realm hands the gift's items over into the bag.
    ASSERT_TRUE(game_peer_test::PollUntil([] { return CItemManager::Instance().FindItem(1911) != nullptr; }));
    // The two records are looked up after the wait for serial 1911, the later of the pair. Serial
    // 1910 holds the 3 of item 5001 and 1911 the 5 of item 100, as scripted above.
    const ItemRecord* first = CItemManager::Instance().FindItem(1910);
    const ItemRecord* second = CItemManager::Instance().FindItem(1911);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->ItemId, 5001u);
    EXPECT_EQ(first->Count, 3);
    EXPECT_EQ(second->ItemId, 100u);
    EXPECT_EQ(second->Count, 5);

    // Deleting the unopened gift asks first and declines it on OK.
    // The gift's window stands over the list: the player closes it first.
    desktop_.Hand().Click(test_hand::CaptionIcon(*gift, vanta::kIconTypeClose));
    ASSERT_EQ(GetGiftReadWnd(), nullptr);
    desktop_.Hand().CheckReach(true);
    desktop_.Hand().Click(test_hand::ListRow(list->list, 1));
    EXPECT_EQ(list->list.GetCurSel(), 1);
    desktop_.Hand().Click(list->deleteButton);
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    // The delete button only opens the question box; the decline goes out on its OK.
    EXPECT_EQ(CGiftMng::GetInstance().gifts.size(), 2u) << "nothing happens before the answer";
    desktop_.Hand().Click(test_hand::NewestMsgBoxButton(true));
    answer = connection_.AwaitAnswer(kGameMsgGiftRead);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(game_peer_test::Be32(*answer, 2), 72u);
    EXPECT_EQ((*answer)[6], 1) << "decline";
    // Unlike the received gift, a declined one leaves the list altogether, and again only once the
    // peer has answered.
    ASSERT_TRUE(game_peer_test::PollUntil([] { return CGiftMng::GetInstance().Find(72) == nullptr; }));
    EXPECT_EQ(CMailMng::GetInstance().gifts.size(), 1u);
    EXPECT_FALSE(IsGiftIconWndOpen()) << "no gift is unopened any more";
    // One receive and one decline make two, so neither click sent its request twice.
    EXPECT_EQ(connection_.Peer().GiftAnswers().size(), 2u);
}

}  // namespace
