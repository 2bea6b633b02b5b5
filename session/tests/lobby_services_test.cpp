// The guest-id request over the lobby, its answers, and the posting notice.
#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "session/lobby_services.h"
#include "session/tests/lobby_realm_fixture.h"
#include "ui/framework/msg_box.h"
#include "windows/login/guest_id_window.h"

namespace {

constexpr char kTexts[] = "GAME_GUESTID_REQ_RESULT_3,\"id limit reached\"\n";

class LobbyServicesTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        ASSERT_TRUE(GetTextTable().Load(kTexts, sizeof kTexts - 1));
        GetGuestIdWindow() = CGuestIDCreateWnd{};
        CloseAllMsgBoxes();
        ASSERT_EQ(ConnectLobbyServer("127.0.0.1", lobby_->Port()), 0);
        ASSERT_TRUE(PollUntil(IsLobbyServerWritable));
    }
    void TearDown() override {
        CloseAllMsgBoxes();
        GetTextTable().Clear();
        LobbyRealmTest::TearDown();
    }
    static std::u16string LastBox() {
        return GetOpenMsgBoxes().empty() ? u"" : GetOpenMsgBoxes().back()->text;
    }
    // An answer to a guest-id request sent by the realm of its own.
    void Answer(int32_t code, const std::string& text) {
        RealmRecord answer(360);
        answer.U32(static_cast<uint32_t>(code)).Text("id").Text("pw").Text(text);
        // Retried until the realm has taken the client's connection.
        ASSERT_TRUE(PollUntil([&] { return lobby_->Send(lobby_->LastConnection(), answer); }));
        ASSERT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));
    }
};

TEST_F(LobbyServicesTest, AGuestIdIsCreatedAndTheLobbyConnectionCloses) {
    ASSERT_EQ(SendLobbyGuestIdRequest("hello"), 0);
    ASSERT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));
    EXPECT_EQ(GetGuestIdWindow().GuestId(), u"guest1");
    EXPECT_EQ(GetGuestIdWindow().Password(), u"pwguest1");
    EXPECT_EQ(LastBox(), u"Welcome, hello");
    EXPECT_EQ(lobby_->LastReceived(359)->record,
              (std::vector<uint8_t>{1, 103, 0, 0, 3, 250, 6, 'h', 'e', 'l', 'l', 'o', 0}));
}

TEST_F(LobbyServicesTest, RefusalsShowTheirTextAndPositiveCodesNothing) {
    struct Case {
        int32_t code;
        const char* server_text;
        std::u16string box;
    } const cases[] = {
        {-3, "ignored", u"id limit reached"},
        {-999, "server says no", u"server says no"},
        {5, "ignored", u""},
    };
    for (const Case& c : cases) {
        CloseAllMsgBoxes();
        if (!IsLobbyServerConnected()) {
            ASSERT_EQ(ConnectLobbyServer("127.0.0.1", lobby_->Port()), 0);
            ASSERT_TRUE(PollUntil(IsLobbyServerWritable));
        }
        Answer(c.code, c.server_text);
        EXPECT_EQ(LastBox(), c.box) << c.code;
        EXPECT_TRUE(GetGuestIdWindow().GuestId().empty()) << c.code;
    }
}

TEST_F(LobbyServicesTest, ThePostNoticeCarriesTheTime) {
    ASSERT_EQ(SendPostNotice(0x01020304), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(555) == 1; }));
    EXPECT_EQ(lobby_->LastReceived(555)->record, (std::vector<uint8_t>{2, 43, 1, 2, 3, 4}));
}

}  // namespace
