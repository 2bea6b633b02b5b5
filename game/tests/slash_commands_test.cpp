// Slash commands from typed lines: the table's commands, malformed lines,
// and the emotion and motion names tried when the first word is none.
#include <gtest/gtest.h>

#include "services/settings/client_settings.h"
#include "data/motion_tables.h"
#include "field/camera.h"
#include "game/emotion_manager.h"
#include "game/item_manager.h"
#include "game/partner_protect.h"
#include "game/slash_commands.h"
#include "game/tests/game_fixture.h"

namespace {

using namespace game_test;

// Every hook the commands call is replaced by a lambda that answers from fixture fields or writes
// a text entry to `calls`. A test dispatches a typed line and compares the entries, so both the
// arguments and the order of the hook calls are checked.
class SlashCommandsTest : public LogFixture {
protected:
    // Settings and hooks go back to their default-constructed values first, so nothing set by an
    // earlier test shows through. A failed ASSERT here ends the setup, and gtest then skips the
    // test body but still runs TearDown.
    void SetUp() override {
        GetClientSettings() = ClientSettings{};
        GetSlashHooks() = SlashHooks{};
        SlashHooks& h = GetSlashHooks();
        h.hasOwnPlayer = [] { return true; };
        h.playerDirection = [this] { return direction; };
        // Stores the facing as well as logging it, so a second "/dir" in the same test starts from
        // the turned direction.
        h.turnPlayer = [this](int32_t d) {
            direction = d;
            Log("turn " + std::to_string(d));
        };
        // Flips the flag and returns the new state, so the first toggle of a test gives true.
        h.toggleRun = [this] { return running = !running; };
        h.mapName = [] { return std::u16string(u"Harbour"); };
        h.playerCell = [] { return std::pair<int32_t, int32_t>{12, 34}; };
        h.setShadowType = [this](int32_t t) { Log("shadow " + std::to_string(t)); };
        h.setOutlineMode = [this](int32_t m) { Log("outline " + std::to_string(m)); };
        h.cameraMode = [this] { return cameraMode; };
        h.setSatelliteView = [this](bool on) { Log(std::string("satellite ") + (on ? "on" : "off")); };
        // Only "Heal" resolves, to 30, and only 31 passes skillAllowed below. A word that
        // satisfies neither, such as "99", reaches useSkill as -1.
        h.findSkill = [](const std::u16string& name, int32_t) { return name == u"Heal" ? 30 : -1; };
        h.skillAllowed = [](int32_t skill, int32_t) { return skill == 31; };
        h.useSkill = [this](int32_t skill, int32_t level) {
            Log("skill " + std::to_string(skill) + " " + std::to_string(level));
            return 0;
        };
        h.playMotion = [this](int32_t m, int32_t loop) {
            Log("motion " + std::to_string(m) + " " + std::to_string(loop));
            return 0;
        };
        // Indexes count from 0 while the typed numbers count from 1: "/pdance2" asks for index 1
        // and matches, "/pdance1" asks for index 0 and does not.
        h.partnerHasMotion = [](int32_t index) { return index == 1; };
        h.partnerMotion = [this](int32_t index) {
            Log("partner motion " + std::to_string(index));
            return 0;
        };
        h.chatRoom = [] { return std::pair<std::u16string, std::u16string>{u"Old title", u"Old text"}; };
        // Copying UTF-16 units into a narrow string is lossless only for ASCII, so the texts used
        // with these logging hooks stay ASCII.
        h.chatRoomUpdate = [this](const std::u16string& t, const std::u16string& x) {
            Log("room " + std::string(t.begin(), t.end()) + "|" + std::string(x.begin(), x.end()));
            return 0;
        };
        h.chat = [this](const std::u16string& line) {
            Log("chat " + std::string(line.begin(), line.end()));
            return 0;
        };
        GetEmotionHooks() = EmotionHooks{};
        GetEmotionHooks().sendEmotion = [this](int32_t id) {
            Log("emotion " + std::to_string(id));
            return 0;
        };
        // Logs with the same "motion" prefix as playMotion above, so an entry in `calls` does not
        // tell which of the two hooks ran.
        GetEmotionHooks().sendMotion = [this](int32_t m, int32_t a) {
            Log("motion " + std::to_string(m) + " " + std::to_string(a));
            return 0;
        };
        LoadTexts("GAME_PARTNERMOTION_CMD1,\"/pdance%d\"\r\nGAME_PARTNERMOTION_CMD2,\"/pdance%s\"\r\n"
                  "GAME_MOVE_STYLE_RUN,\"run\"\r\nGAME_MOVE_STYLE_WALK,\"walk\"\r\n");
        // Emotion 5 "/wave" in list 0; motion 70 "/bow" and the walk toggle "/walk".
        const std::string emotions = "1,5,Wave,-1,/wave,/wv,0,\r\n";
        ASSERT_TRUE(CEmotionContainer::Instance().Load(emotions.data(), emotions.size()));
        const std::string motions = "0,70,70,Bow,1,/bow,,0,\r\n0,1000,1000,Walk,0,/walk,,0,\r\n0,71,71,Both,2,/wave,,0,\r\n";
        ASSERT_TRUE(CMotionContainer::Instance().Load(motions.data(), motions.size()));
        // Comes after both tables are loaded, so that the list is built with the rows above in
        // place.
        CEmotionManager::Instance().RebuildCommandList();
        CItemManager::Instance().ClearAll();
    }
    // The installed lambdas capture this fixture, which gtest destroys after the test, so the
    // defaults must be back before then.
    void TearDown() override {
        GetSlashHooks() = DefaultSlashHooks();
        GetEmotionHooks() = DefaultEmotionHooks();
        GetTextTable().Clear();
        CEmotionManager::Instance().SetEntries({});
        // Drops whatever a test registered. Such a step may capture the test's local variables by
        // reference and must not outlive them.
        for (const std::u16string& name : SlashCommandNames()) RegisterSlashAction(name, nullptr);
    }
    void Log(const std::string& s) { calls.push_back(s); }
    // Clears the log first, so the result holds only what this line caused. `matched` is optional
    // and receives whether the line was taken as a command, which is separate from whether any
    // hook ran.
    std::vector<std::string> Run(const std::u16string& line, bool* matched = nullptr) {
        calls.clear();
        const bool m = DispatchSlashCommand(line);
        if (matched) *matched = m;
        return calls;
    }
    SettingsBlock& Block() { return GetClientSettings().block; }

    std::vector<std::string> calls;
    // Facing in degrees, moved by "/dir" in steps of 45.
    int32_t direction = 0;
    bool running = false;
    int32_t cameraMode = 0;
};

using Calls = std::vector<std::string>;

// A row checks two separate things. "/shadowtype 3" is matched although its number is refused and
// no hook runs, while "/nothing" is not matched at all. A leading space also keeps "/dir R" from
// being a command.
TEST_F(SlashCommandsTest, TypedLinesRunTheirCommand) {
    struct Case {
        const char16_t* line;
        bool matched;
        Calls calls;
    };
    // Some rows show a value that differs from the typed one: "/outlinetype 1" hands 2 to the
    // hook, "/useskill 31" without a level uses level 1, and "/shadowtype 0 2" ends in the single
    // call for 2.
    const Case cases[] = {
        {u"/dir R", true, {"turn 45"}},
        {u"/dir 9", true, {"turn 45"}},
        {u"/dir", true, {"turn 0"}},
        {u"/dir x", true, {"turn 0"}},
        {u"/shadowtype 1", true, {"shadow 1"}},
        {u"/shadowtype 0 2", true, {"shadow 2"}},
        {u"/shadowtype 3", true, {}},
        {u"/shadowtype", true, {}},
        {u"/outlinetype 1", true, {"outline 2"}},
        {u"/outlinetype 7", true, {}},
        {u"/useskill Heal 3", true, {"skill 30 3"}},
        {u"/useskill 31", true, {"skill 31 1"}},
        {u"/useskill 99 2", true, {"skill -1 2"}},
        {u"/useskill", true, {}},
        {u"/satelite on", true, {}},  // only in the satellite camera
        {u"/chatroomtitle Party!", true, {"room Party!|Old text"}},
        {u"/chatroomtext", true, {"room Old title|"}},
        {u"/ui_default", true, {}},
        {u"/ui_itemx", false, {}},  // only begins with a command name
        {u"/nothing", false, {}},
        {u"", false, {}},
        {u" /dir R", false, {}},
        {u"/wave", true, {"emotion 5", "motion 71 2"}},  // an emotion and a motion name
        {u"/wv", true, {"emotion 5"}},
        {u"/bow", true, {"motion 70 1"}},
        {u"/walk", true, {}},
        {u"/pdance2", true, {"partner motion 1"}},
        {u"/pdance\uFF12", true, {"partner motion 1"}},
        {u"/pdance1", false, {}},  // the partner lacks it
    };
    for (const Case& c : cases) {
        // Without this a row would start from the facing that the row before it left, such as 45
        // after "/dir R".
        direction = 0;
        bool matched = false;
        // The failure text narrows each unit to a char, so the full-width digit row prints
        // unreadably there; the dispatch itself gets the full UTF-16 line.
        const std::u16string line(c.line);
        EXPECT_EQ(Run(line, &matched), c.calls) << std::string(line.begin(), line.end());
        EXPECT_EQ(matched, c.matched) << std::string(line.begin(), line.end());
    }
}

// Facings stay in 0..315: 315 + 45 = 360 becomes 0, and 0 - 45 becomes 315. Two words still make
// one turn, 90 + 45 = 135 and not 180.
TEST_F(SlashCommandsTest, DirectionStepsWrapAround) {
    direction = 315;
    EXPECT_EQ(Run(u"/dir R"), Calls{"turn 0"});
    direction = 0;
    EXPECT_EQ(Run(u"/dir L"), Calls{"turn 315"});
    direction = 90;
    EXPECT_EQ(Run(u"/dir R R"), Calls{"turn 135"});  // each word steps from the same facing
}

// The steps share one settings block and build on each other, so their order matters. A refused
// "/renderlevel 3" leaves the 1 set before it, while a missing number counts as 0.
TEST_F(SlashCommandsTest, SettingsCommands) {
    Block().RenderLevel = 1;
    Run(u"/renderlevel 3");
    EXPECT_EQ(Block().RenderLevel, 1);
    Run(u"/renderlevel");
    EXPECT_EQ(Block().RenderLevel, 0);
    Run(u"/renderlevel 2");
    EXPECT_EQ(Block().RenderLevel, 2);
    // The words are pairs of a range index and a value: index 1 is the shadow range, and its value
    // 0 is raised to 1.
    Run(u"/setrenderrange 1 0");
    EXPECT_EQ(Block().RenderRangeShadow, 1);
    Run(u"/setrenderrange 0 40 2 60");
    EXPECT_EQ(Block().RenderRangeMapObj, 60);
    EXPECT_NE(Block().RenderRangeChara, 40);  // only the last pair counts
    // Index 5 names none of the ranges used above; RenderRangeChara then reads 0, not the 9 that
    // was typed.
    Run(u"/setrenderrange 5 9");
    EXPECT_EQ(Block().RenderRangeChara, 0);
    // The results agree with a remainder by 3: 7 gives 1, and -4 gives -1 in C++, which needs 3
    // added to become 2.
    Run(u"/snaptype 7");
    EXPECT_EQ(Block().MouseSnapType, 1);
    Run(u"/snaptype -4");
    EXPECT_EQ(Block().MouseSnapType, 2) << "a negative number still gives a setting of 0..2";
    Run(u"/outlinetype 0");
    EXPECT_EQ(Block().OutlineType, 0);
    Run(u"/chat_ft");
    EXPECT_EQ(Block().ChatMode, 6);
    EXPECT_EQ(Block().JobChatMode, 1);
    Run(u"/chat_w");
    EXPECT_EQ(Block().ChatMode, 3);
    EXPECT_EQ(Block().JobChatMode, 1);
    // The same command sets the bit and then clears it, so the second check depends on the first
    // run.
    Run(u"/ui_snap");
    EXPECT_NE(Block().SettingsFlags & kSettingsWinSnap, 0u);
    Run(u"/ui_snap");
    EXPECT_EQ(Block().SettingsFlags & kSettingsWinSnap, 0u);
}

// The counterpart of the "/satelite on" row in the table, where camera mode 0 lets nothing run.
// Here each known word acts in turn, and the unknown one is skipped.
TEST_F(SlashCommandsTest, CameraSwitchesOnlyInTheSatelliteView) {
    cameraMode = 18;
    EXPECT_EQ(Run(u"/satelite on off bogus"), (Calls{"satellite on", "satellite off"}));
}

TEST_F(SlashCommandsTest, WhereWritesTheMapAndCell) {
    Run(u"/where");
    EXPECT_EQ(LastChatLine(), u"Harbour ( 12, 34 )");
}

TEST_F(SlashCommandsTest, WindowCommandsRunTheirRegisteredStep) {
    std::vector<std::u16string> got;
    // The step receives the words after the command as text, without the command itself; a double
    // space makes no empty word. Registering under a name outside the command table returns false.
    EXPECT_TRUE(RegisterSlashAction(u"/ui_quest", [&](const std::vector<std::u16string>& w) { got = w; }));
    EXPECT_FALSE(RegisterSlashAction(u"/not_a_command", [](const std::vector<std::u16string>&) {}));
    EXPECT_TRUE(DispatchSlashCommand(u"/ui_quest  3 -4"));
    EXPECT_EQ(got, (std::vector<std::u16string>{u"3", u"-4"}));
    EXPECT_TRUE(DispatchSlashCommand(u"/ui_item"));  // nothing registered: matched, nothing runs
}

// The partner-protect stage's view: a numbered mode (1..4 for modes 0..3),
// the next one without a number, only on the stage camera; the free view's
// target in hundreds of units, kept on the stage.
TEST_F(SlashCommandsTest, TheStageViewCommandsSwitchTheViewAndPlaceTheFreeCamera) {
    // The camera and the stage view are global, so the test sets their start here and puts them
    // back at its end.
    CCamera& camera = GetMainCamera();
    camera.Init();
    CPartnerProtectMng::SetState(0);
    EXPECT_TRUE(DispatchSlashCommand(u"/view_mode_change 3"));
    EXPECT_EQ(CPartnerProtectMng::GetState(), 0) << "not on the stage camera";
    camera.SetMode(24);
    struct Step {
        const char16_t* line;
        int32_t state;
    };
    // Each step starts from the state the one before it left. Numbers are held to 1..4 and then
    // lowered by one: 0 counts as 1 and gives state 0, 9 counts as 4 and gives state 3.
    for (const Step& step : {Step{u"/view_mode_change 3", 2}, Step{u"/view_mode_change", 3},
                             Step{u"/view_mode_change 0", 0}, Step{u"/view_mode_change 9", 3},
                             Step{u"/view_mode_change 2", 1}}) {
        EXPECT_TRUE(DispatchSlashCommand(step.line));
        EXPECT_EQ(CPartnerProtectMng::GetState(), step.state);
    }
    EXPECT_TRUE(DispatchSlashCommand(u"/camera_move 5 -30"));
    // The pointer is read again after the next command without a new call, so it must refer to the
    // live point and not to a copy.
    const float* point = CPartnerProtectMng::GetCameraPoint();
    EXPECT_FLOAT_EQ(point[0], 500.0f);
    EXPECT_FLOAT_EQ(point[2], -2048.0f) << "clamped to the stage";
    EXPECT_TRUE(DispatchSlashCommand(u"/camera_move 7"));
    EXPECT_FLOAT_EQ(point[0], 700.0f);
    EXPECT_FLOAT_EQ(point[2], 0.0f) << "a missing number is 0";
    CPartnerProtectMng::LeaveStageView();
    CPartnerProtectMng::SetFreeViewTarget(0, 0);
    camera.Init();
}

TEST_F(SlashCommandsTest, ChatLineSendsWhatIsNoCommand) {
    // RunChatCommand is called directly here, so the clearing that Run does has to be done by
    // hand. An unmatched slash line is sent whole, while an empty line returns -1 and sends
    // nothing.
    calls.clear();
    EXPECT_EQ(RunChatCommand(u"/nothing here"), 0);
    EXPECT_EQ(RunChatCommand(u"hello"), 0);
    EXPECT_EQ(RunChatCommand(u""), -1);
    EXPECT_EQ(calls, (Calls{"chat /nothing here", "chat hello"}));
}

// `running` starts false, so the first toggle gives true and "run". The words come from the two
// GAME_MOVE_STYLE texts loaded in SetUp.
TEST_F(SlashCommandsTest, WalkRunToggleWritesTheStyle) {
    Run(u"/walk");
    EXPECT_EQ(LastChatLine(), u"run");
    Run(u"/walk");
    EXPECT_EQ(LastChatLine(), u"walk");
}

// Reading stops at the first character that is no digit, no digits at all give 0, and a number too
// large saturates instead of wrapping.
TEST(SlashNumbers, DecimalWordsAndOthers) {
    EXPECT_EQ(SlashNumber(u"42"), 42);
    EXPECT_EQ(SlashNumber(u"-7"), -7);
    EXPECT_EQ(SlashNumber(u"12ab"), 12);
    EXPECT_EQ(SlashNumber(u"ab"), 0);
    EXPECT_EQ(SlashNumber(u""), 0);
    EXPECT_EQ(SlashNumber(u"99999999999999"), INT32_MAX);
    EXPECT_EQ(SlashWords(u"/a  b c "), (std::vector<std::u16string>{u"/a", u"b", u"c"}));
    // Pins the size of the command table, so adding or removing a command means changing this
    // number too.
    EXPECT_EQ(SlashCommandNames().size(), 64u);
}

}  // namespace
