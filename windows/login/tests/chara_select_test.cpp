// The character selection scene on the test's desktop: its states and task
// messages, the slot selection and the information panel.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "services/settings/client_settings.h"
#include "services/util/name_tables.h"
#include "chara/chara_manager.h"
#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/thread/frame_timer.h"
#include "core/thread/lock_manager.h"
#include "field/field_map.h"
#include "field/tests/field_archives.h"
#include "tools/archive_writer.h"
#include "tools/chara_select_samples.h"
#include "windows/login/chara_create.h"
#include "windows/login/chara_delete_window.h"
#include "windows/login/chara_select.h"
#include "windows/login/tests/chara_scene_fixture.h"
#include "windows/login/tests/login_fixture.h"

namespace {

// One row of the lobby's list, as the list handler hands it over.
struct ListRow {
    // At most 18 characters, because Fill copies it into a zeroed char16_t[19] whose last element
    // has to stay as the terminator. An empty name makes the slot an empty one.
    std::u16string name;
    uint8_t race = 0;
    uint8_t sex = 0;
    // The defaults describe an ordinary character, so a test names just the fields it is about.
    // The field order matters, as the rows are written as positional initialisers.
    uint8_t job = 1;
    uint8_t baseLevel = 10;
    uint8_t jobLevel = 5;
    // Further job levels beside jobLevel. Which of the four the panel prints depends on the job,
    // as the cases of PanelShowsThePairJobsAndTheDemSlot spell out.
    uint8_t x3 = 0, x5 = 0, x7 = 0;
    uint16_t panel = 0;
    uint32_t mapId = 0;
};

// Each test starts with a live scene task that has been neither shown nor given a list. From there
// a test calls Fill to play the lobby, Notify and Answer to send task messages, and Step to run a
// frame. Arrive bundles these for tests that begin with the idle scene.
class CharaSelectTest : public CharaSceneTest {
protected:
    void SetUp() override {
        CharaSceneTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // scene would be created on a half-built fixture.
        if (HasFatalFailure()) return;
        // The settings are global and SelectSlot writes the chosen slot into them. Without the
        // reset, the last slot of an earlier test would decide which slot the next Fill selects.
        GetClientSettings().block.Slot = 0;
        ASSERT_NE(CreateCharaSelectTask(), nullptr);
        ASSERT_NE(Manager(), nullptr);
    }

    void TearDown() override {
        // The key window is closed while the scene still exists, before the base class takes the
        // screen down. A test that stops early can leave it open.
        CloseCharaDeleteInput();
        CharaSceneTest::TearDown();
    }

    // Returned as a pointer because it is null once the scene task is gone, which the kill test
    // checks. Work and Dialog dereference, so they may be used only while the scene lives.
    static CCharaSelectManager* Manager() { return GetCharaSelectManager(); }
    static CharaSelectWork& Work() { return *GetCharaSelectWork(); }
    static CCharaSelectDlg& Dialog() { return Manager()->Dialog(); }
    // The message is handled during the call, so a test can read the new state straight afterwards
    // without a Step. Work that belongs to the new state itself waits for the next Step.
    static void Notify(int32_t code, intptr_t value = 0) {
        Task_SendMessage(FindCharaSelectTask(), 0, kTaskMsgNotification, code, value);
    }
    // Plays the closing of a window: answer is the button id, such as kIdOk, and control
    // identifies the window that was answered. The scene treats 9 differently from 52.
    static void Answer(intptr_t answer, intptr_t control) {
        Task_SendMessage(FindCharaSelectTask(), 0, kTaskMsgDialogResult, answer, control);
    }

    // Turns the rows into the column arrays that the manager takes, one array per property. There
    // is room for four rows and no check for more. Columns without a ListRow field stay zero.
    static void Fill(const std::vector<ListRow>& rows) {
        const size_t n = rows.size();
        std::array<char16_t[19], 4> names{};
        std::array<uint8_t, 4> race{}, form{}, sex{}, colour{}, colour2{}, rank{}, parts{}, job{}, base{}, level{},
            x3{}, x5{}, x7{};
        std::array<uint16_t, 4> hair{}, hair2{}, face{}, panel{};
        std::array<uint32_t, 4> maps{};
        for (size_t i = 0; i < n; ++i) {
            std::copy(rows[i].name.begin(), rows[i].name.end(), names[i]);
            race[i] = rows[i].race;
            sex[i] = rows[i].sex;
            job[i] = rows[i].job;
            base[i] = rows[i].baseLevel;
            level[i] = rows[i].jobLevel;
            x3[i] = rows[i].x3;
            x5[i] = rows[i].x5;
            x7[i] = rows[i].x7;
            panel[i] = rows[i].panel;
            maps[i] = rows[i].mapId;
        }
        // The initialisers are positional and several neighbours share an element type, so a
        // swapped pair would compile and put values in the wrong property. The three part columns
        // share one zeroed array.
        const CharaListArrays lists{names.data(), race.data(),  form.data(),   sex.data(),     hair.data(),
                                    colour.data(), hair2.data(), colour2.data(), face.data(),    rank.data(),
                                    {parts.data(), parts.data(), parts.data()}, job.data(), maps.data(),
                                    base.data(),   level.data(), panel.data(),   x3.data(),      x5.data(),
                                    x7.data()};
        Manager()->FillSlots(static_cast<int32_t>(n), lists);
        // Every count is zero, so the figures get no equipment. The pointers still refer to a real
        // element rather than being null.
        const uint32_t none[1] = {0};
        const std::array<int32_t, 4> counts{};
        const uint32_t* const equipment[4] = {none, none, none, none};
        Manager()->ApplyListEquipment(counts.data(), equipment);
    }
    static std::u16string Line(int32_t i) {
        const char16_t* text = Dialog().Line(i).GetText();
        // A line that was never given a text may return null, and building a string from null is
        // undefined, so it reads as empty here.
        return text != nullptr ? text : u"";
    }
    // The scene brought to its idle state with two characters and two empty slots.
    void Arrive() {
        // The list comes before the show message, so a single Step gets through the waiting state
        // to idle. Later checks rely on this layout: slots 0 and 1 hold characters, slots 2 and 3
        // are empty.
        Fill({{u"Rowan"}, {u"Ilse", 1, 1}, {u""}, {u""}});
        Notify(kCharaSelectMsgShow);
        Step();
        ASSERT_EQ(Work().state, kSelIdle);
    }
};

TEST_F(CharaSelectTest, ArrivalShowsTheDialogOnceTheListIsThere) {
    EXPECT_TRUE(Manager()->IsBusy());
    EXPECT_FALSE(Dialog().IsVisible());
    // Showing the scene without a list only moves it to the waiting state. It stays there, with
    // the dialog hidden, until a Step finds the list filled.
    Notify(kCharaSelectMsgShow);
    Step();
    EXPECT_EQ(Work().state, kSelWaitList);  // no list yet
    EXPECT_FALSE(Dialog().IsVisible());
    Fill({{u"Rowan"}});
    Step();
    EXPECT_EQ(Work().state, kSelIdle);
    EXPECT_TRUE(Dialog().IsVisible());
    EXPECT_FALSE(Manager()->IsBusy());
    EXPECT_EQ(Line(kInfoName), u"Rowan");
}

TEST_F(CharaSelectTest, AnAccountWithoutCharactersGoesStraightToCreation) {
    // A saved slot other than 0, so that the reset to slot 0 for the first character can be seen
    // below.
    GetClientSettings().block.Slot = 2;
    Fill({{u""}, {u""}});
    EXPECT_FALSE(Manager()->HasCharacters());
    Notify(kCharaSelectMsgShow);
    Step();
    EXPECT_EQ(GetClientSettings().block.Slot, 0);
    EXPECT_EQ(Work().slot, 0);
    // Creation starts; leaving it without characters is the way back to the
    // login screen.
    for (int i = 0; i < 3 && GetCharaCreateManager() == nullptr; ++i) Step();
    ASSERT_NE(GetCharaCreateManager(), nullptr);
    ClickControl(GetCharaCreateManager()->dialog, kIdCancel);
    // The way back may take several frames, so the loop allows three and stops as soon as the
    // state is reached. The check after it fails if three were not enough.
    for (int i = 0; i < 3 && GetCharaSelectState() != kSelToLogin; ++i) Step();
    EXPECT_EQ(GetCharaSelectState(), kSelToLogin);
    EXPECT_EQ(GetCharaCreateManager(), nullptr);
    EXPECT_FALSE(Dialog().IsVisible());
}

TEST_F(CharaSelectTest, TaskMessagesMoveTheStates) {
    struct Case {
        const char* what;
        int32_t from;
        int32_t message;  // 273 for a dialog answer, else a notification code
        // For a notification, a is the value sent and b is unused. For a dialog answer, a is the
        // button id and b the control that answered.
        intptr_t a, b;
        int32_t to;
    };
    const Case cases[] = {
        {"1110 is ignored", kSelIdle, kCharaSelectMsgList, 0, 0, kSelIdle},
        {"1110 is ignored while waiting", kSelWaitDelete, kCharaSelectMsgList, 0, 0, kSelWaitDelete},
        {"1111 outside state 8", kSelIdle, kCharaSelectMsgEquipment, 0, 0, kSelIdle},
        {"1111 while connecting", kSelConnecting, kCharaSelectMsgEquipment, 0, 0, kSelConnecting},
        {"1111 after a delete", kSelWaitDelete, kCharaSelectMsgEquipment, 0, 0, kSelWaitList},
        {"enter a character", kSelIdle, kCharaSelectMsgEnter, 1, 0, kSelEntering},
        {"enter an empty slot creates", kSelIdle, kCharaSelectMsgEnter, 2, 0, kSelFadeToCreate},
        {"enter out of range creates", kSelIdle, kCharaSelectMsgEnter, 7, 0, kSelFadeToCreate},
        {"cancel", kSelIdle, kCharaSelectMsgConnectionLost, 0, 0, kSelToLogin},
        {"a lost session in any state", kSelConnecting, kCharaSelectMsgConnectionLost, 0, 0, kSelToLogin},
        {"create", kSelIdle, kCharaSelectMsgCreate, 3, 0, kSelFadeToCreate},
        {"game connect", kSelIdle, kCharaSelectMsgGameConnecting, 0, 0, kSelConnecting},
        {"game login", kSelConnecting, kCharaSelectMsgGameLoggedIn, 0, 0, kSelGameLoggedIn},
        {"show", kSelIdle, kCharaSelectMsgShow, 0, 0, kSelWaitList},
        {"delete key typed", kSelIdle, kTaskMsgDialogResult, kIdOk, 9, kSelFadeToDelete},
        {"OK of another window", kSelIdle, kTaskMsgDialogResult, kIdOk, 52, kSelIdle},
        {"a cancelled window", kSelEntering, kTaskMsgDialogResult, kIdCancel, 52, kSelEntering},
    };
    // The enter cases depend on this list: slot 1 holds Ilse and is entered, slot 2 is empty and
    // slot 7 does not exist, so both of those lead to creation.
    Arrive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is forced for each case and no Step runs in between, so the table tests the
        // message handling alone and the order of the cases does not matter.
        Work().state = c.from;
        // An impossible slot, so that a value left by an earlier case cannot pass the slot check
        // below.
        Work().slot = -1;
        if (c.message == kTaskMsgDialogResult) {
            Answer(c.a, c.b);
        } else {
            Notify(c.message, c.a);
        }
        EXPECT_EQ(Work().state, c.to);
        if (c.message != kTaskMsgDialogResult && (c.to == kSelFadeToCreate || c.to == kSelEntering)) {
            EXPECT_EQ(Work().slot, c.a);
        }
    }
}

TEST_F(CharaSelectTest, EnteringWaitsForTheActionThenSelectsAfterTheFade) {
    Arrive();
    ClickControl(Dialog(), kIdOk);
    EXPECT_EQ(Work().state, kSelEntering);
    EXPECT_TRUE(Manager()->IsBusy());
    EXPECT_FALSE(Dialog().IsVisible());
    // The state changes in this Step's task run, which comes after its AdvanceFade calls. The fade
    // is therefore still pending here and is run to its end by the next Step.
    Step();
    EXPECT_EQ(Work().state, kSelFadeToSelect);
    EXPECT_EQ(GetDesktop().GetFadeMode(), 2);
    Step();  // the fade is over: the select request (no lobby here) and back to idle
    EXPECT_EQ(Work().state, kSelIdle);
}

TEST_F(CharaSelectTest, DialogAnswersBringTheDialogBack) {
    Arrive();
    // Two separate things hide the dialog from here on: the busy state of an action and the forced
    // hide. It is visible again only when both are gone, and the answers below lift them one at a
    // time.
    Manager()->HideDialogForAction();
    Manager()->SetDialogHidden(true);
    Answer(kIdCancel, 52);  // a window of the scene was cancelled: the forced hide stays
    EXPECT_FALSE(Manager()->IsBusy());
    EXPECT_FALSE(Dialog().IsVisible());
    Answer(kIdCancel, 9);  // a message box: the forced hide goes
    EXPECT_TRUE(Dialog().IsVisible());

    Answer(kIdOk, 9);  // the deletion key: fade out, then the request
    EXPECT_EQ(Work().state, kSelFadeToDelete);
    // The forced hide is already gone, yet the dialog stays invisible because the scene is busy
    // with the deletion.
    EXPECT_EQ(Dialog().forceHidden, 0);
    EXPECT_FALSE(Dialog().IsVisible());
    EXPECT_TRUE(Manager()->IsBusy());
    Work().state = kSelWaitDelete;  // as after a request that went out
    OnCharaDeleteRefused();           // a wrong key leaves the list as it is
    EXPECT_EQ(Work().state, kSelWaitList);
    Step();
    EXPECT_EQ(Work().state, kSelIdle);
    EXPECT_TRUE(Dialog().IsVisible());
}

TEST_F(CharaSelectTest, SlotsWrapAndTheArrowsVisitAllFour) {
    Arrive();
    // Slots wrap in both directions over the four places: 4 becomes 0 and -1 becomes 3. The result
    // is also written to the settings and to the dialog's own copy, which must agree.
    Manager()->SelectSlot(4);
    EXPECT_EQ(Manager()->SelectedSlot(), 0);
    Manager()->SelectSlot(-1);
    EXPECT_EQ(Manager()->SelectedSlot(), 3);
    EXPECT_EQ(GetClientSettings().block.Slot, 3);
    EXPECT_EQ(Dialog().selectedSlot, 3);
    std::vector<int32_t> visited;
    // Starting from slot 3, five clicks give 0, 1, 2, 3, 0. Slots 2 and 3 are empty here, so the
    // arrows do not skip empty slots.
    for (int i = 0; i < 5; ++i) {
        ClickControl(Dialog(), kCharaSelectNextId);
        visited.push_back(Manager()->SelectedSlot());
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{0, 1, 2, 3, 0}));
    ClickControl(Dialog(), kCharaSelectPrevId);
    EXPECT_EQ(Manager()->SelectedSlot(), 3);
}

// Each Step stands for a frame whose network poll came before the check.
TEST_F(CharaSelectTest, TheConnectTimeOutNeedsMoreThanTenSecondsAndAPollAfterThem) {
    Arrive();
    const double start = static_cast<double>(LoginClockSeconds());
    Notify(kCharaSelectMsgGameConnecting);
    Step();  // the connect's own frame: nothing has been sent yet
    Step();  // the poll has sent the connect's first bytes
    // Exactly at the limit is not yet too late; the elapsed time has to exceed it.
    clock_.SetSeconds(start + kCharaSelectConnectTimeoutSeconds);
    Step();
    clock_.SetSeconds(start + kCharaSelectConnectTimeoutSeconds + 1);
    Step();  // past the limit, but the answer may wait for the next poll
    EXPECT_EQ(Work().state, kSelConnecting);
    EXPECT_EQ(LastBox(), u"");
    // The second Step past the limit: a poll has had its chance to read an answer since the limit
    // was first seen to pass, so the scene now gives up.
    Step();
    EXPECT_EQ(Work().state, kSelToLogin);
    EXPECT_EQ(LastBox(), Text("GAME_SMSG_CONNECTERROR_SAVER"));
}

// A loaded machine: the frame after the connect takes longer than the whole
// limit before the poll that sends the connect's first bytes runs.
TEST_F(CharaSelectTest, ASlowFrameAfterTheConnectDoesNotTimeItOut) {
    Arrive();
    const double start = static_cast<double>(LoginClockSeconds());
    Notify(kCharaSelectMsgGameConnecting);
    Step();
    // The clock jumps after just one Step, before the poll that sends the first bytes. The waiting
    // time must not count from the notification, or the two Steps below would already end the
    // connection.
    clock_.SetSeconds(start + kCharaSelectConnectTimeoutSeconds + 2);
    Step();
    Step();
    EXPECT_EQ(GetCharaSelectState(), kSelConnecting);
    EXPECT_EQ(LastBox(), u"");
}

TEST_F(CharaSelectTest, KillLogsOutOnlyWhenIdleOrGoingBack) {
    const std::pair<int32_t, bool> cases[] = {
        {kSelIdle, true}, {kSelToLogin, true}, {kSelGameLoggedIn, false}, {kSelConnecting, false}};
    for (const auto& [state, logsOut] : cases) {
        SCOPED_TRACE(state);
        // The previous round killed the scene, so each later round needs a new one. The first
        // round uses the one from SetUp.
        if (FindCharaSelectTask() == nullptr) {
            ASSERT_NE(CreateCharaSelectTask(), nullptr);
        }
        // Both sessions are only marked as logged in, with no connection behind them. Set anew
        // each round, because a logout in the round before has reset them.
        GetSessionStateBlock().lobbyState = kSessionLoggedIn;
        GetSessionStateBlock().gameState = kSessionLoggedIn;
        Work().state = state;
        Task_Kill(FindCharaSelectTask());
        Task_RemoveDead(GetGameTask()->firstChild);
        EXPECT_EQ(GetCharaSelectManager(), nullptr);
        // Leaving from idle or on the way to the login screen ends both sessions together. While
        // connecting to the game or logged in there, both must outlive the scene.
        EXPECT_EQ(GetSessionStateBlock().lobbyState, logsOut ? kSessionIdle : kSessionLoggedIn);
        EXPECT_EQ(GetSessionStateBlock().gameState, logsOut ? kSessionIdle : kSessionLoggedIn);
    }
}

TEST_F(CharaSelectTest, PanelShowsThePairJobsAndTheDemSlot) {
    struct Case {
        ListRow row;
        std::u16string levels, pairJob, pairLevel;
    };
    // The level after the slash follows the job. Job 13 shows x3 (21) and names its pair job with
    // x5 (22); job 15 has the two the other way round. Job 17 shows x7 (23) and job 11 the plain
    // job level (9), both without a pair job. The race 3 row shows a dash instead of a level.
    const Case cases[] = {
        {{u"Ada", 0, 0, 13, 40, 9, 21, 22, 0}, u"40 / 21", Text("GAME_JOB_DARKSTALKER"), u"22"},
        {{u"Bea", 0, 1, 15, 41, 9, 21, 22, 0}, u"41 / 22", Text("GAME_JOB_KNIGHT"), u"21"},
        {{u"Cid", 0, 0, 17, 42, 9, 21, 22, 23}, u"42 / 23", u"", u""},
        {{u"Dot", 0, 0, 11, 43, 9, 21, 22, 23}, u"43 / 9", u"", u""},
        {{u"Eve", 3, 1, 156, 44, 9, 0, 0, 0}, u"44 / -", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row.name.begin(), c.row.name.end()));
        ListRow row = c.row;
        row.panel = 0xFFFE;  // a 16-bit value read signed
        Fill({row});
        EXPECT_EQ(Line(kInfoLevels), c.levels);
        EXPECT_EQ(Line(kInfoPairJob), c.pairJob);
        EXPECT_EQ(Line(kInfoPairJobLevel), c.pairLevel);
        EXPECT_EQ(Line(kInfoPanelValue), u"-2");
        // The grey colour is checked only for rows that have a pair job, since the line is empty
        // in the others.
        if (!c.pairJob.empty()) {
            EXPECT_EQ(Dialog().Line(kInfoPairJob).textColour, kInfoGreyColour);
        }
    }

    // Slot 3: empty it shows only the DEM notice, taken it shows its race in the warning colour.
    Fill({{u"Rowan"}, {u""}, {u""}, {u""}});
    Manager()->SelectSlot(3);
    EXPECT_EQ(Line(kInfoName), u"");
    EXPECT_EQ(Line(kInfoRace), Text("GAME_CHRSEL_FORDEM"));
    EXPECT_EQ(Dialog().Line(kInfoRace).textColour, kInfoWarningColour);
    EXPECT_FALSE(Dialog().Button(kCharaSelectDeleteId).IsEnabled());
    EXPECT_TRUE(Dialog().Button(kCharaSelectCreateId).IsEnabled());
    Fill({{u"Rowan"}, {u""}, {u""}, {u"Zed", 3}});
    Manager()->SelectSlot(3);
    EXPECT_EQ(Line(kInfoRace), Text("GAME_RACE_DEM"));
    EXPECT_EQ(Dialog().Line(kInfoRace).textColour, kInfoWarningColour);
    EXPECT_TRUE(Dialog().Button(kCharaSelectDeleteId).IsEnabled());
    // Going back to an ordinary slot must restore the normal colour, so the warning colour of slot
    // 3 does not stick to the line.
    Manager()->SelectSlot(0);
    EXPECT_EQ(Dialog().Line(kInfoRace).textColour, kInfoRaceColour);
}

// The map line names the slot's map (or its thousand base) from the map
// name table, which no field has read yet at the first selection.
TEST_F(CharaSelectTest, PanelNamesTheSlotsMapBeforeAnyFieldWasEntered) {
    vyr_test::TempBaseDirectory base("chara_select_map");
    LockManager::Create();
    // The map tables live in a singleton. Emptying them makes the panel read the archive written
    // below instead of names loaded by an earlier test.
    CFieldMap::Instance().ClearMapTables();
    tools::ArchiveWriter tables;
    tables.Add("mapname.csv", std::string_view("10010000,Meadow,0,0,1,10010000,0,0,0,0,0\r\n"));
    ASSERT_TRUE(field_test::WriteTestArchive(base.root(), 1, tables));
    ListRow meadow{u"Rowan"};
    meadow.mapId = 10010000;
    ListRow edge{u"Ilse"};
    // This id has no row of its own. Rounded down to its thousand, 10010007 gives 10010000, which
    // is the Meadow row. The third character keeps map id 0 and finds no name.
    edge.mapId = 10010007;
    Fill({meadow, edge, {u"Cid"}});
    EXPECT_EQ(Line(kInfoMap), u"Meadow");
    Manager()->SelectSlot(1);
    EXPECT_EQ(Line(kInfoMap), u"Meadow") << "the thousand base's name";
    Manager()->SelectSlot(2);
    EXPECT_EQ(Line(kInfoMap), u"") << "a map without a name";
    // The test's map names are dropped so that later tests do not see them, and the archives are
    // closed before the lock manager and the temporary directory go away.
    CFieldMap::Instance().ClearMapTables();
    CloseAllArchives();
    LockManager::Destroy();
}

TEST_F(CharaSelectTest, DeleteOpensTheKeyWindowOnlyForACharacter) {
    Arrive();
    Manager()->SelectSlot(2);  // empty
    ClickControl(Dialog(), kCharaSelectDeleteId);
    EXPECT_FALSE(IsCharaDeleteInputOpen());
    EXPECT_TRUE(Dialog().IsVisible());

    Manager()->SelectSlot(0);
    ClickControl(Dialog(), kCharaSelectDeleteId);
    ASSERT_TRUE(IsCharaDeleteInputOpen());
    EXPECT_FALSE(Dialog().IsVisible());
    EXPECT_TRUE(Manager()->IsBusy());
    // An explicit show must not win over the forced hide, or the selection dialog would reappear
    // beside the open key window.
    Dialog().ShowWindow(1);  // forced hidden while the window is open
    EXPECT_FALSE(Dialog().IsVisible());

    // A key of 129 characters is kept as its first 128.
    const std::u16string key(129, u'k');
    Retype(GetCharaDeleteInput()->edit, key);
    ClickControl(*GetCharaDeleteInput(), kIdOk);
    EXPECT_FALSE(IsCharaDeleteInputOpen());
    // The key has to be read before the next Step, which clears it when it tries to send the
    // request.
    EXPECT_EQ(std::u16string(Work().deleteKey), key.substr(0, 128));
    EXPECT_EQ(Work().state, kSelFadeToDelete);
    Step();  // no lobby here: the request cannot go out, the dialog comes back; the key is not kept
    // The failed request goes back to waiting for the list. The list from Arrive is still there,
    // so one more Step reaches idle and shows the dialog.
    EXPECT_EQ(Work().state, kSelWaitList);
    EXPECT_EQ(std::u16string(Work().deleteKey), u"");
    Step();
    EXPECT_EQ(Work().state, kSelIdle);
    EXPECT_TRUE(Dialog().IsVisible());

    // Cancel brings the dialog back and sends nothing.
    Work().state = kSelIdle;
    ClickControl(Dialog(), kCharaSelectDeleteId);
    ASSERT_TRUE(IsCharaDeleteInputOpen());
    ClickControl(*GetCharaDeleteInput(), kIdCancel);
    EXPECT_FALSE(IsCharaDeleteInputOpen());
    EXPECT_TRUE(Dialog().IsVisible());
    EXPECT_FALSE(Manager()->IsBusy());
    EXPECT_EQ(Work().state, kSelIdle);
}

}  // namespace
