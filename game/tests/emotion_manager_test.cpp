// Emotion and action commands: which message a command sends, ownership
// refusals, the expression switch and the palette order.
#include <gtest/gtest.h>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/own_player_stats.h"
#include "data/motion_tables.h"
#include "game/emotion_manager.h"
#include "game/tests/game_fixture.h"
#include "platform/os/url_opener.h"
#include "session/account_flags.h"
#include "ui/framework/msg_box.h"

namespace {

// Runs emotion and action commands against the shared CEmotionManager with the sending hooks
// replaced by a recorder. Each send becomes a line "name a b" in calls, so a test compares the
// exact order of messages, while refusals are read from the chat log. SetUp loads one emotion and
// one motion and clears what is owned; a test then grants ownership, issues commands and checks
// both outputs. The manager and the tables outlive a test, so state has to be set anew each time.
class EmotionManagerTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        GetEmotionHooks() = EmotionHooks{};
        EmotionHooks& h = GetEmotionHooks();
        h.sendEmotion = [this](int32_t id) { return Log("emotion", id, 0); };
        h.sendExpression = [this](int32_t e, int32_t loop) { return Log("expression", e, loop); };
        h.sendMotion = [this](int32_t m, int32_t a) { return Log("motion", m, a); };
        h.sendSpecialRequest = [this] { return Log("5050", 0, 0); };
        h.sendPartnerMotion = [this](int32_t i) { return Log("partner", i, 0); };
        // The partner has only motion 0, so command 20000 is sent and 20001 is not.
        h.partnerHasMotion = [](int32_t i) { return i == 0; };
        h.hasOwnPlayer = [] { return true; };
        h.canUseItem = [] { return true; };
        h.specialMotionAllowed = [this] { return special; };
        h.askSpecialMotionHelp = [this] { Log("help box", 0, 0); };
        game_test::LoadTexts("GAME_ACTCMD_ERR,\"not owned\"\r\nGAME_EMOCMD_ERR,\"emotion not owned\"\r\n"
                             "GAME_EMOCMD_LOOP_ERR,\"no loop\"\r\n");
        // Emotion icon 8 of emotion 3; motion icon 170 of motion 40.
        const std::string emotions = "3,8,Smile,3,/smile,,1,\r\n";  // an expression (list 1)
        ASSERT_TRUE(CEmotionContainer::Instance().Load(emotions.data(), emotions.size()));
        const std::string motions = "0,40,170,Curtsy,1,/curtsy,,0,\r\n";
        ASSERT_TRUE(CMotionContainer::Instance().Load(motions.data(), motions.size()));
        manager.SetOwnedEmotions(nullptr, 0);
        // Sixteen words hold 512 ownership bits; writing them all as zero removes what an earlier
        // test granted.
        const uint32_t none[16] = {};
        manager.SetOwnedEmotions(none, 16);
        manager.SetOwnedActions(none, 16);
        // The expression now worn is kept here and decides whether choosing one sends it or
        // switches it off.
        GetOwnPlayerStats() = OwnPlayerStats{};
    }
    void TearDown() override {
        // The recording hooks capture the fixture, so they are replaced before it is destroyed.
        GetEmotionHooks() = DefaultEmotionHooks();
        manager.SetEntries({});
        GetTextTable().Clear();
    }
    int32_t Log(const char* what, int32_t a, int32_t b) {
        calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
        return 0;
    }

    CEmotionManager& manager = CEmotionManager::Instance();
    std::vector<std::string> calls;
    bool special = false;
};

// The id picks the path: 135 sends the special request, 20000 up goes to the partner, 21000 up is
// a special motion, and the rest are looked up in the motion table. Only a motion found there is
// tested for ownership.
TEST_F(EmotionManagerTest, ActionCommandsByIdRange) {
    manager.ActionCommand(135, 0);
    manager.ActionCommand(20000, 0);
    manager.ActionCommand(20001, 0);  // the partner lacks it
    manager.ActionCommand(21000, 0);
    // Command 21000 above met the closed gate and brought the help box; with the gate open 21001
    // sends motion 2089 instead.
    special = true;
    manager.ActionCommand(21001, 0);
    manager.ActionCommand(170, 2);  // a table motion not owned
    EXPECT_EQ(LastChatLine(), u"not owned");
    // Ownership is granted by motion id 40, after which the same command 170 that was refused goes
    // through.
    manager.AddOwnedAction(40);
    manager.ActionCommand(170, 2);
    manager.ActionCommand(555, 3);  // a motion the table lacks is sent untested
    // Eight commands leave six entries: the motion the partner lacks and the unowned 170 send
    // nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"5050 0 0", "partner 0 0", "help box 0 0", "motion 2089 0",
                                               "motion 170 2", "motion 555 3"}));
}

TEST_F(EmotionManagerTest, ExpressionsSwitchOffWhenChosenAgain) {
    manager.ExpressionCommand(8);
    EXPECT_EQ(LastChatLine(), u"emotion not owned");
    // Bit 3 of word 0 is emotion 3, the one whose icon is 8.
    const uint32_t owned[1] = {1u << 3};
    EXPECT_EQ(manager.SetOwnedEmotions(owned, 1), 1);
    manager.ExpressionCommand(8);
    // The recorder does not change the worn expression, so the test sets it by hand; choosing 8
    // again then sends 0, which takes it off.
    GetOwnPlayerStats().expression = 8;
    manager.ExpressionCommand(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"expression 8 0", "expression 0 0"}));
}

TEST_F(EmotionManagerTest, OwnershipBitsAndTheLoopEmotion) {
    EXPECT_FALSE(manager.HasAnyOwnedEmotion());
    // An emotion's bit is at word id / 32, bit id % 32: 99 is word 3, bit 3.
    const uint32_t loopOnly[4] = {0, 0, 0, 1u << 3};  // bit 99 alone owns nothing
    manager.SetOwnedEmotions(loopOnly, 4);
    EXPECT_FALSE(manager.IsEmotionOwned(99));
    const uint32_t words[17] = {1u << 5};
    // Of 17 words only 16 are taken, and the return value tells how many.
    EXPECT_EQ(manager.SetOwnedEmotions(words, 17), 16);
    // Word 3 is zero this time, yet 99 counts as owned, because emotion 5 is owned.
    EXPECT_TRUE(manager.IsEmotionOwned(99));
    EXPECT_TRUE(manager.IsEmotionOwned(5));
    EXPECT_FALSE(manager.IsEmotionOwned(6));
    // 512 would be bit 0 of word 16, just past the last word; the answer is false.
    EXPECT_FALSE(manager.IsEmotionOwned(512));
    manager.AddOwnedAction(-4);  // 0 or below: word 0, bit of n mod 32 from 0
    EXPECT_TRUE(manager.IsActionOwned(0));
    manager.AddOwnedAction(600);  // word 18: ignored
    EXPECT_FALSE(manager.IsActionOwned(600));
}

TEST_F(EmotionManagerTest, MovingTheThirdCommandOntoTheFirst) {
    manager.SetEntries({EmotionEntry{1, 0, u"a", u"/a", true, true, 1}, EmotionEntry{2, 0, u"b", u"/b", true, true, 2},
                        EmotionEntry{3, 0, u"c", u"/c", true, true, 3}});
    // The moved command takes the first place and the others shift down by one; the order values
    // are then numbered from 1 again without gaps.
    manager.MoveCommand(3, 1);
    std::vector<int32_t> ids, orders;
    for (const EmotionEntry& e : manager.Entries()) {
        ids.push_back(e.id);
        orders.push_back(e.order);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(orders, (std::vector<int32_t>{1, 2, 3}));
    // Neither a move onto itself nor one to 77, which no command has as id or order, changes the
    // list.
    manager.MoveCommand(3, 3);
    manager.MoveCommand(3, 77);
    EXPECT_EQ(manager.Entries().front().id, 3);
}

TEST_F(EmotionManagerTest, RebuiltListHoldsTheTextCommandsAndTables) {
    game_test::LoadTexts("GAME_PARTNERMOTION_CMD,\"/partner%d\"\r\nGAME_EMOCMD_ERR,\"emotion not owned\"\r\n");
    manager.RebuildCommandList();
    ASSERT_NE(manager.Find(20002), nullptr);
    // Partner commands start at 20000 but their names count from 1, so 20002 is number 3.
    EXPECT_EQ(manager.Find(20002)->command, u"/partner3");
    EXPECT_NE(manager.Find(8), nullptr);   // the emotion's icon
    EXPECT_NE(manager.Find(170), nullptr);  // the motion's icon
    ASSERT_NE(manager.FindCommandByName(u"Smile"), nullptr);
    EXPECT_EQ(manager.Find(8)->type, 2);  // an expression
    // Being in the command list does not mean being owned: emotion 3 is not owned, so the command
    // ends in a chat line and sends nothing.
    manager.PlayEmotion(8);
    EXPECT_EQ(LastChatLine(), u"emotion not owned");
    EXPECT_TRUE(calls.empty());
}

// Every wait-motion row is a command, in table order, ahead of the partner
// motions; the command count takes each row once.
TEST_F(EmotionManagerTest, EveryWaitMotionRowIsACommandInTableOrder) {
    CWaitMotionContainer& waits = CWaitMotionContainer::Instance();
    waits.Clear();
    // The first numbers 5, 8 and 2 are out of order on purpose, so sorted output would differ from
    // table order. The row with -1 gives no command.
    const std::string rows =
        "5,1,1,1,1,Stand,0,0,stand,st\r\n-1,1,1,1,1,Dropped,0,0,drop,dr\r\n8,1,1,1,1,Lean,0,0,lean,le\r\n"
        "2,1,1,1,1,Sit,0,0,sit,si\r\n";
    ASSERT_TRUE(waits.Load(rows.data(), rows.size()));
    const int32_t withRows = manager.GetCommandCount();
    manager.RebuildCommandList();
    std::vector<std::u16string> names;
    for (const EmotionEntry& e : manager.Entries()) {
        // Partner motions start at 20000. Stopping there means the wait motions must come first,
        // and that the commands 8 and 170 must not stand among them.
        if (e.id >= 20000) break;
        names.push_back(e.name);
        EXPECT_EQ(e.type, 1);
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Stand", u"Lean", u"Sit"}));
    ASSERT_NE(manager.Find(10002), nullptr);
    EXPECT_EQ(manager.Find(10002)->command, u"sit");
    waits.Clear();
    // The list is not rebuilt after the clearing, yet the count falls by the three usable rows: it
    // is taken from the tables, not from the entries.
    EXPECT_EQ(withRows - manager.GetCommandCount(), 3);
}

}  // namespace

namespace {

// Without hooks of the test's own an expression needs an own player that
// may use an item: none while an item use waits for its result.
TEST(ExpressionRule, TheOwnPlayerMustBeFreeToUseAnItem) {
    // The fixture's canUseItem always agrees, so the real rule is tested here with the default
    // hooks.
    GetEmotionHooks() = DefaultEmotionHooks();
    EXPECT_FALSE(GetEmotionHooks().canUseItem()) << "no own player";
    ASSERT_TRUE(CCharaMngForCli::Create());
    ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(1, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    EXPECT_TRUE(GetEmotionHooks().canUseItem());
    // A pending item use blocks the expression even though the own player exists.
    me->SetItemUseState(2);
    EXPECT_FALSE(GetEmotionHooks().canUseItem());
    CCharaMngForCli::Destroy();
}

// The special motions without hooks of the test's own: the account's
// one-time password flag lets them through, else the box asks and its OK
// opens the help page (Cancel opens nothing).
TEST(SpecialMotionHelp, TheAccountsPasswordFlagDecidesAndTheBoxsOkOpensTheHelpPage) {
    GetEmotionHooks() = DefaultEmotionHooks();
    const uint32_t savedFlags = GetAccountFlags();
    game_test::LoadTexts("GAME_EMOCMD_OTP_ERR,\"Protect your account first.\"\r\n"
                         "GAME_OPEN_OTPMOTION_GAMEHELP_JPN,\"https://help.example/otp\"\r\n");
    // The recorder takes the addresses to open, so no browser starts. It is declared before the
    // object that installs it and therefore outlives it.
    platform::RecordingUrlOpener recorder;
    platform::ScopedUrlOpenerBackend installed(recorder);
    SetAccountFlags(kAccountFlagOtp);
    EXPECT_TRUE(GetEmotionHooks().specialMotionAllowed());
    SetAccountFlags(0);
    EXPECT_FALSE(GetEmotionHooks().specialMotionAllowed());

    // Cancel has to run first: the recorder keeps its list over both rounds, so the counts are 0
    // and then 1.
    for (const bool ok : {false, true}) {
        CEmotionManager::Instance().PlaySpecialMotion(1);
        ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
        auto* box = dynamic_cast<CMsgBox*>(GetOpenMsgBoxes().back());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text, u"Protect your account first.");
        if (ok) box->OnOK();
        else box->OnCancel();
        // The box is closed before the next round, which expects exactly one open box.
        CloseAllMsgBoxes();
        EXPECT_EQ(recorder.opened.size(), ok ? 1u : 0u) << ok;
    }
    EXPECT_EQ(recorder.opened.back(), "https://help.example/otp");
    // The account flags are global, so the value from before the test is put back.
    SetAccountFlags(savedFlags);
    GetTextTable().Clear();
}

}  // namespace
