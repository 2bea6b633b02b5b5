// The net-cafe login bonus through the game receive table: message 8900
// opens the count window at the top edge with the icon beside it, a second
// one leaves them as they are, the own player's entry and the count keep the
// text, and records cut short open nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "chara/my_player_entry.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_peer.h"
#include "windows/login/login_bonus_wnd.h"
#include "windows/login/tests/login_fixture.h"

namespace {

using realm::GameRecordWriter;

class LoginBonusMessagesTest : public LoginScreenTest {
protected:
    void TearDown() override {
        CloseLoginBonusWnds();
        SetNetcafeWarpEnabled(false);
        ReleaseMyPlayer();
        ClearChatLogLines();
        LoginScreenTest::TearDown();
    }
    static int32_t Parse(const std::vector<uint8_t>& record) {
        return ParseGameServerMessage(nullptr, 0, record.data(), static_cast<int32_t>(record.size()));
    }
    static std::u16string CountText() {
        const char16_t* text = CLoginBonusCountWnd::Instance().count.GetText();
        return text ? text : u"";
    }
    static std::u16string LastLogLine() {
        const LogLineList& lines = GetChatLogLines();
        return lines.empty() ? u"" : lines.back()->text;
    }
    static CLoginBonusCountWnd& Count() { return CLoginBonusCountWnd::Instance(); }
    static CNetcafeIconWnd& Icon() { return CNetcafeIconWnd::Instance(); }
};

TEST_F(LoginBonusMessagesTest, OpensTheCountAtTheTopEdgeWithTheIconOnItsLeft) {
    EXPECT_EQ(Parse(GameRecordWriter(8900).U32(1234567).Record()), 0);
    ASSERT_TRUE(IsLoginBonusWndOpen());
    ASSERT_TRUE(Icon().IsCreated());
    EXPECT_EQ(Count().id, kLoginBonusCountWndId);
    EXPECT_EQ(Count().rect.top, 0);
    EXPECT_EQ(Count().rect.left, (1024 - 160) / 2);
    EXPECT_EQ(CountText(), u"1,234,567 pt");
    EXPECT_EQ(std::u16string(Count().info.GetText()), u"Net cafe points");
    EXPECT_EQ(Icon().rect.right, Count().rect.left);
    EXPECT_EQ(Icon().rect.top, 4);
    // A second message leaves the windows where they are and shows its count.
    Count().SetWindowPos(0, 300, 0, 0, 0, 1);
    EXPECT_EQ(Parse(GameRecordWriter(8900).U32(0).Record()), 0);
    EXPECT_EQ(Count().rect.left, 300);
    EXPECT_EQ(CountText(), u"0 pt");
    CloseAllWindows(0);
    EXPECT_FALSE(IsLoginBonusWndOpen());
    EXPECT_FALSE(Icon().IsCreated());
}

TEST_F(LoginBonusMessagesTest, RecordsCutShortOpenNothing) {
    EXPECT_EQ(Parse(GameRecordWriter(8900).Record()), 0);
    EXPECT_EQ(Parse(GameRecordWriter(8900).U8(1).U8(2).U8(3).Record()), 0);
    EXPECT_FALSE(IsLoginBonusWndOpen());
    EXPECT_FALSE(Icon().IsCreated());
}

TEST_F(LoginBonusMessagesTest, TheOwnPlayersEntryShowsItsPointsInTheOpenWindow) {
    ASSERT_EQ(Parse(GameRecordWriter(8900).U32(5).Record()), 0);
    realm::EnteringCharacter chara;
    chara.points = 25000;
    EXPECT_EQ(Parse(realm::GamePeer::MyCharacterInfoRecord(chara)), 0);
    EXPECT_EQ(CountText(), u"25,000 pt");
    // Opened afterwards, the count starts from the player's points.
    CloseLoginBonusWnds();
    OpenLoginBonusWnds();
    EXPECT_EQ(CountText(), u"25,000 pt");
}

TEST_F(LoginBonusMessagesTest, TheIconFollowsTheCountWindowAndReportsADisabledWarp) {
    ASSERT_EQ(Parse(GameRecordWriter(8900).U32(5).Record()), 0);
    Icon().Draw();
    EXPECT_EQ(Icon().drawnSprite, 3719);  // disabled until the map allows the warp
    // No room on the left: the icon moves to the count window's right.
    Count().SetWindowPos(0, 10, 0, 0, 0, 1);
    Icon().Draw();
    EXPECT_EQ(Icon().rect.left, Count().rect.right);
    Count().SetWindowPos(0, 400, 0, 0, 0, 1);
    Icon().Draw();
    EXPECT_EQ(Icon().rect.left, 400 - 32);

    ClearChatLogLines();
    Icon().OnMouse(platform::WM_LBUTTONDBLCLK, 5, 5, 0, 0);
    EXPECT_EQ(LastLogLine(), u"The cafe warp is not available here.");
    const size_t lines = GetChatLogLines().size();
    Icon().OnMouse(platform::WM_LBUTTONDOWN, 5, 5, 0, 0);  // a single click does nothing
    EXPECT_EQ(GetChatLogLines().size(), lines);
    SetNetcafeWarpEnabled(true);
    Icon().Draw();
    EXPECT_EQ(Icon().drawnSprite, 3717);
    Icon().OnMouse(platform::WM_LBUTTONDBLCLK, 5, 5, 0, 0);  // sends the warp line, logs nothing
    EXPECT_EQ(GetChatLogLines().size(), lines);
}

}  // namespace
