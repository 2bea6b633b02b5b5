// The creation scene: look codes and samples, its pages, figures, choices,
// name checks and answers, and the whole road through the local realm's
// lobby (create, see the new slot and enter it; delete one).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "services/settings/client_settings.h"
#include "services/util/name_tables.h"
#include "chara/chara_manager.h"
#include "chara/player.h"
#include "session/lobby_msg_ids.h"
#include "tools/chara_select_samples.h"
#include "windows/login/chara_create.h"
#include "windows/login/chara_delete_window.h"
#include "windows/login/chara_look_names.h"
#include "windows/login/chara_select.h"
#include "windows/login/tests/chara_scene_fixture.h"
#include "windows/login/tests/login_fixture.h"

namespace {

// Choices are the small numbers the dialog counts in, codes are what a character's look stores.
// The two run apart, so the tables are checked at the places where they jump and just past their
// ends.
TEST(CharaCreateLooks, ChoicesBecomeLookCodes) {
    EXPECT_EQ(GetFaceCode(4), 4);
    EXPECT_EQ(GetFaceCode(5), 10);
    EXPECT_EQ(GetFaceCode(14), 24);
    EXPECT_EQ(GetFaceCode(19), 104);
    // Choice 19 is the last face. One past it gives code 0 and does not wrap; wrapping is left to
    // the dialog's arrows.
    EXPECT_EQ(GetFaceCode(20), 0);
    // The first argument is the sex, 1 for female, and the second the hair choice. Choice 2 is
    // therefore code 0 for a male and 7 for a female, and sex 2 falls back to 0.
    EXPECT_EQ(GetHairCode(0, 2), 0);
    EXPECT_EQ(GetHairCode(1, 2), 7);
    EXPECT_EQ(GetHairCode(1, 0), 14);
    EXPECT_EQ(GetHairCode(2, 2), 0);
    // The arguments are race and colour choice, and the codes checked here follow 50 + 10 * race +
    // colour: race 2 with colour 1 gives 71, race 3 with colour 2 gives 82. Race 4 and colour 3
    // lie past the ends and give 0.
    EXPECT_EQ(GetHairColorCode(2, 1), 71);
    EXPECT_EQ(GetHairColorCode(3, 2), 82);
    EXPECT_EQ(GetHairColorCode(4, 0), 0);
    EXPECT_EQ(GetHairColorCode(0, 3), 0);
    EXPECT_EQ(GetStarterOutfit(1, 1, 0)[0], 60156401);
    EXPECT_EQ(GetStarterOutfit(1, 3, 0)[0], 0);  // no outfit for the DEM race on the race page
    EXPECT_EQ(GetStarterOutfit(0, 3, 1)[0], 50000950);
}

TEST(CharaCreateLooks, SampleRowsFillTheirRecords) {
    CharaSampleTable table;
    // A row starts with sample, race and sex, then face, hair, second hair and hair colour; the
    // graphics begin at the ninth column and end at the first 0. The first row thus adds 100 and
    // 200 but not 300, and the second adds 400 to the same record. Get takes its arguments in
    // another order: race, sex, sample.
    table.Load(
        "0,1,1,5,7,-1,61,0,100,200,0,300\n"
        "0,1,1,6,8,-1,62,0,400\n"   // the same record: codes replaced, graphics added
        "3,0,0,9,9,9,9,9,9\n"       // sample out of range
        "1,4,0,9,9,9,9,9,9\n"       // race out of range
        "2,0,1,3\n");               // too few columns read as 0
    const CharaSampleRecord& a = table.Get(1, 1, 0);
    EXPECT_EQ(a.face, 6);
    EXPECT_EQ(a.hair, 8);
    EXPECT_EQ(a.hair2, -1);
    EXPECT_EQ(a.hairColor, 62);
    EXPECT_EQ(a.graphics, (std::vector<int32_t>{100, 200, 400}));
    // Rows out of range are dropped, not clamped as lookups are. Had sample 3 been clamped to 2,
    // this face would be 9.
    EXPECT_EQ(table.Get(0, 0, 2).face, 0);
    EXPECT_EQ(table.Get(0, 1, 2).face, 3);
    EXPECT_EQ(table.Get(0, 1, 2).hair, 0);
    EXPECT_TRUE(table.Get(0, 0, 0).graphics.empty());
    // Out-of-range lookups are clamped.
    EXPECT_EQ(&table.Get(9, -1, 7), &table.Get(3, 0, 2));
    // Rows add up within one Load but not across two: the graphics gathered by the first are gone
    // after the second.
    table.Load("");
    EXPECT_TRUE(table.Get(1, 1, 0).graphics.empty());
}

// Runs creation on top of a live character selection task. That task is needed at both ends:
// creation is started by a message to it, and how creation ended comes back to it as a notice.
class CharaCreateSceneTest : public CharaSceneTest {
protected:
    void SetUp() override {
        CharaSceneTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so it has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        ASSERT_NE(CreateCharaSelectTask(), nullptr);
    }
    // Asks the selection task for creation in the given slot, then steps at most four frames until
    // the manager exists. The reference holds as long as the scene does, so tests that end the
    // scene ask GetCharaCreateManager() again and leave the reference alone.
    static CCharaCreateManager& StartCreation(int32_t slot) {
        Task_SendMessage(FindCharaSelectTask(), 0, kTaskMsgNotification, kCharaSelectMsgCreate, slot);
        for (int i = 0; i < 4 && GetCharaCreateManager() == nullptr; ++i) Step();
        EXPECT_NE(GetCharaCreateManager(), nullptr);
        return *GetCharaCreateManager();
    }
    static const CharaBaseInfo& Info(CCharaCreateManager& m, int32_t k) { return m.Figure(k)->GetBaseInfo(); }
    // Searches all the notices the selection has kept, so it tells that one arrived but not when
    // or how often.
    static bool SelectGot(int32_t code, intptr_t value) {
        for (const auto& n : GetCharaSelectNotices()) {
            if (n.first == code && n.second == value) return true;
        }
        return false;
    }
};

TEST_F(CharaCreateSceneTest, OpensOnTheRacePageWithThreeFemaleFigures) {
    CCharaCreateManager& m = StartCreation(1);
    EXPECT_EQ(m.page, 1);
    EXPECT_FALSE(m.busy);
    EXPECT_TRUE(m.dialog.IsVisible());
    EXPECT_TRUE(m.commentDialog.IsCreated());
    EXPECT_TRUE(m.rotationDialog.IsCreated());
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(m.Figure(k)->IsLive());
        EXPECT_EQ(Info(m, k).race, k);
        EXPECT_EQ(Info(m, k).sex, 1);
        EXPECT_EQ(Info(m, k).hairStyle, 7);  // hair choice 2, female
        // Each figure has an object id of its own, 320021 to 320023, in the order of the figures.
        EXPECT_EQ(m.Figure(k)->GetObjectIdSigned(), 320021 + k);
    }
    // The motion name tells the selected figure from the others: 113 for the selected one, 111 for
    // one that is not.
    EXPECT_EQ(m.Figure(0)->GetMotionName(), "113");  // the selected one
    EXPECT_EQ(m.Figure(1)->GetMotionName(), "111");
    // The male button turns all three; a second press changes nothing.
    ClickControl(m.dialog, kCreateMaleId);
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(Info(m, k).sex, 0);
    // The hair choice is still 2, but its code depends on the sex: 7 for a female becomes 0 for a
    // male. A change of sex therefore has to work out the look codes again.
    EXPECT_EQ(Info(m, 1).hairStyle, 0);
    EXPECT_EQ(m.dialog.sex, 0);
    ClickControl(m.dialog, kCreateMaleId);
    EXPECT_EQ(m.dialog.sex, 0);
    // Selecting another race figure; selecting it again changes nothing.
    m.SelectRacePreview(2, true);
    EXPECT_EQ(m.currentPreview, 2);
    EXPECT_EQ(m.Figure(2)->GetMotionName(), "113");
    EXPECT_EQ(m.ShownFigure(), m.Figure(2));
}

TEST_F(CharaCreateSceneTest, TheEditorPageWrapsItsChoicesAndTurnsAndZooms) {
    CCharaCreateManager& m = StartCreation(0);
    // On the race page this button leads to the editor, page 0. The page left behind is kept in
    // prevPage.
    ClickControl(m.dialog, kCreatePageButtonId);
    ASSERT_EQ(m.page, 0);
    EXPECT_EQ(m.prevPage, 1);
    EXPECT_TRUE(m.dialog.arrows[0].IsVisible());
    EXPECT_FALSE(m.dialog.male.IsVisible());
    EXPECT_EQ(m.dialog.sex, 1);  // a fresh page starts female
    // Sets the last race directly so that a single press shows the wrap: 3 + 1 becomes 0. The race
    // has to be 0 again before the colour check below, as the colour code depends on it.
    m.dialog.SetRace(3);
    ClickControl(m.dialog, 76);  // race 3 + 1
    EXPECT_EQ(m.dialog.race, 0);
    ClickControl(m.dialog, 81);  // face 0 - 1
    // Below 0 the choice wraps to the last of the 20 faces, whose code is 104. The dialog holds
    // the choice 19 while the figure holds the code.
    EXPECT_EQ(m.dialog.face, 19);
    EXPECT_EQ(Info(m, 0).face, 104);
    // Hair choice 8 is the last, so one step up comes back to 0.
    m.dialog.SetHair(8);
    ClickControl(m.dialog, 82);
    EXPECT_EQ(m.dialog.hair, 0);
    ClickControl(m.dialog, 85);  // colour 0 - 1
    EXPECT_EQ(m.dialog.hairColor, 2);
    // Race 0 with colour choice 2 gives 50 + 0 + 2 = 52.
    EXPECT_EQ(Info(m, 0).hairColour, 52);
    // The name on show is looked up by the face code 104, not by the choice 19.
    EXPECT_EQ(std::u16string(m.dialog.values[2].GetText()), GetFaceName(104));

    // A turn of the shown figure about the vertical axis.
    m.RotatePreview(3.14159265f / 2.0f);
    // A quaternion holds the sine of half the angle, so a quarter turn gives y = sin(45 degrees),
    // about 0.7071.
    const Quaternion q = m.Figure(0)->GetRotation();
    EXPECT_NEAR(q.y, std::sin(3.14159265f / 4.0f), 1e-4);
    // The zoom sticks at its ends.
    for (int i = 0; i < 15; ++i) m.Zoom(-0.1f);
    EXPECT_FLOAT_EQ(m.zoom, 0.0f);
    m.Zoom(0.1f);
    EXPECT_NEAR(m.zoom, 0.1f, 1e-6);
}

TEST_F(CharaCreateSceneTest, SamplePageShowsTheSampleAndCancelReturns) {
    CCharaCreateManager& m = StartCreation(0);
    // The row is for sample 1, race 2, female, which is what the next three actions choose. With
    // another sex or race selected the sample page would look up a different record.
    m.LoadSampleText("1,2,1,3,4,-1,72,0\n");
    ClickControl(m.dialog, kCreateFemaleId);
    m.SelectRacePreview(2, true);
    // The sample buttons have consecutive ids, so + 1 is the button of sample 1.
    ClickControl(m.dialog, kCreateSampleId + 1);
    ASSERT_EQ(m.page, 2);
    EXPECT_EQ(m.prevPage, 1);
    EXPECT_FALSE(m.dialog.ok.IsVisible());
    EXPECT_TRUE(m.dialog.sampleText.IsVisible());
    // The sample page shows its look on figure 0, though figure 2 was the one selected on the race
    // page.
    EXPECT_EQ(Info(m, 0).race, 2);
    EXPECT_EQ(Info(m, 0).hairColour, 72);
    EXPECT_EQ(m.dialog.sex, 1);  // kept from the page before
    // Cancel on this page goes back to the page before. On the race page the same button leaves
    // creation.
    ClickControl(m.dialog, kIdCancel);
    EXPECT_EQ(m.page, 1);
    EXPECT_NE(GetCharaCreateManager(), nullptr);
}

// Slot 3 opens straight on the editor with race 3 fixed, so the controls that lead to another
// race, page or sample are hidden. The dialog is 50 lower for it, 207 instead of 257.
TEST_F(CharaCreateSceneTest, TheDemSlotEditsRaceThreeOnly) {
    CCharaCreateManager& m = StartCreation(3);
    EXPECT_EQ(m.page, 0);
    EXPECT_EQ(m.dialog.race, 3);
    EXPECT_EQ(Info(m, 0).race, 3);
    EXPECT_FALSE(m.dialog.arrows[0].IsVisible());
    EXPECT_FALSE(m.dialog.pageButton.IsVisible());
    EXPECT_FALSE(m.dialog.sampleButtons[0].IsVisible());
    EXPECT_EQ(m.dialog.Height(), 257 - 50);
}

TEST_F(CharaCreateSceneTest, NameChecksKeepTheDialog) {
    CCharaCreateManager& m = StartCreation(0);
    Retype(m.dialog.nameEdit, u"A");
    ClickControl(m.dialog, kIdOk);
    EXPECT_EQ(LastBox(), Text("GAME_CHRMAKE_NAME_MIN_ERR"));
    // The name is refused before anything is sent, so the scene does not start waiting for an
    // answer and the dialog stays usable.
    EXPECT_FALSE(m.busy);
    // Leaves no box of the first try open before the second one.
    CloseAllMsgBoxes();
    Retype(m.dialog.nameEdit, u"\u3042\u3044\u3046\u3048\u304A\u304B\u304D\u304F\u3051\u3053");  // ten wide ones
    ClickControl(m.dialog, kIdOk);
    EXPECT_EQ(LastBox(), Text("GAME_NAME_TOO_LONG"));
    EXPECT_FALSE(m.busy);
}

TEST_F(CharaCreateSceneTest, AnswersGiveTheDialogBackOrEndTheScene) {
    CCharaCreateManager& m = StartCreation(2);
    TaskNode* task = FindCharaCreateTask();
    // Puts the scene in the state of waiting for an answer. The results are then sent to its task
    // by hand, so no realm takes part in this test.
    m.SetBusy(true);
    Task_SendMessage(task, 0, kTaskMsgNotification, kCharaCreateMsgResult, -98);
    EXPECT_FALSE(m.busy);
    EXPECT_TRUE(m.dialog.IsVisible());
    // A code given without a reason gives the dialog back too, instead of
    // leaving the scene waiting with its windows hidden.
    m.SetBusy(true);
    Task_SendMessage(task, 0, kTaskMsgNotification, kCharaCreateMsgResult, -93);
    EXPECT_FALSE(m.busy);
    // The scene was not busy before this message. Success makes it busy by itself, which holds the
    // dialog back until the task ends in one of the next frames.
    Task_SendMessage(task, 0, kTaskMsgNotification, kCharaCreateMsgResult, 0);
    EXPECT_TRUE(m.busy);
    for (int i = 0; i < 3 && GetCharaCreateManager() != nullptr; ++i) Step();
    EXPECT_EQ(GetCharaCreateManager(), nullptr);
    // The notice carries the slot that creation was started for, here 2.
    EXPECT_TRUE(SelectGot(kCharaSelectMsgCreated, 2));
}

TEST_F(CharaCreateSceneTest, CancelLeavesCreation) {
    CCharaCreateManager& m = StartCreation(1);
    ClickControl(m.dialog, kIdCancel);
    // Cancel sets the state at once, but the manager goes in a later frame. Hence the few steps
    // before the next check.
    EXPECT_EQ(GetCharaCreateWork()->state, kCreateLeft);
    for (int i = 0; i < 3 && GetCharaCreateManager() != nullptr; ++i) Step();
    EXPECT_EQ(GetCharaCreateManager(), nullptr);
    EXPECT_TRUE(SelectGot(kCharaSelectMsgCreateLeft, 0));
}

// The road through the realm's lobby.
class CharaCreateRealmTest : public LoginRealmTest {
protected:
    std::string ExtraTexts() const override { return tools::CharaSelectSampleTexts(); }
    void SetUp() override {
        LoginRealmTest::SetUp();
        BuildJobNameTable();
        // The character manager may already be there. It is created here if it is missing, and
        // TearDown destroys it if it is still there.
        if (CCharaMngForCli::Get() == nullptr) {
            ASSERT_TRUE(CCharaMngForCli::Create());
        }
    }
    void TearDown() override {
        CloseCharaDeleteInput();
        LoginRealmTest::TearDown();
        if (CCharaMngForCli::Get() != nullptr) CCharaMngForCli::Destroy();
        BuildJobNameTable();
    }
    // The task tree (which polls the network) and the windows, fades done.
    static void Pump() {
        GetDesktop().AdvanceFade(2.0f);
        GetDesktop().AdvanceFade(2.0f);
        Task_ExecTree(GetRootTask());
        // Dead tasks are taken out after the walk over the tree, not during it, and before the
        // windows update.
        Task_RemoveDead(GetGameTask()->firstChild);
        Desktop().UpdateAll();
    }
    // Tests the condition before each round, so one that already holds costs no frame, and once
    // more after the last. The limit counts rounds, not time. It returns false when the limit is
    // reached, so callers wrap it in ASSERT_TRUE.
    static bool PumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000; ++i) {
            if (done()) return true;
            Pump();
        }
        return done();
    }
    void LogIn() {
        CLoginDlg& dialog = OpenDialog();
        TypeCredentials(dialog, u"alice", u"secret");
        ClickControl(dialog, kIdOk);
        // The manager is tested first because the other conditions go through it. All four are
        // needed before a test may click: the list is in, the selection is idle and its dialog can
        // be seen.
        ASSERT_TRUE(PumpUntil([] {
            return GetCharaSelectManager() != nullptr && GetCharaSelectManager()->IsListReceived() &&
                   GetCharaSelectState() == kSelIdle && GetCharaSelectManager()->Dialog().IsVisible();
        }));
    }
    // Looks the manager up at each call, so no reference is held across the creation scene. It may
    // be called once LogIn has succeeded.
    static CCharaSelectManager& Select() { return *GetCharaSelectManager(); }
};

TEST_F(CharaCreateRealmTest, ACreatedCharacterFillsItsSlotAndIsEntered) {
    LogIn();
    EXPECT_EQ(Select().SlotCount(), 1);
    // The account starts with one character in slot 0, so slot 1 is the first free one.
    Select().SelectSlot(1);
    ClickControl(Select().Dialog(), kCharaSelectCreateId);
    // The manager can exist while it is still busy, so the wait is for both before the dialog is
    // used.
    ASSERT_TRUE(PumpUntil([] { return GetCharaCreateManager() != nullptr && !GetCharaCreateManager()->busy; }));
    CCharaCreateManager& m = *GetCharaCreateManager();
    ClickControl(m.dialog, kCreateMaleId);
    m.SelectRacePreview(1, true);
    Retype(m.dialog.nameEdit, u"Brin");
    ClickControl(m.dialog, kIdOk);
    // The manager goes away when creation has succeeded. A refusal would keep it, and the wait
    // would run out.
    ASSERT_TRUE(PumpUntil([] { return GetCharaCreateManager() == nullptr; }));
    ASSERT_EQ(lobby_->characters.size(), 2u);
    EXPECT_EQ(lobby_->characters[1].name, "Brin");
    EXPECT_EQ(lobby_->characters[1].race, 1);
    EXPECT_EQ(lobby_->characters[1].sex, 0);
    EXPECT_EQ(lobby_->characters[1].hair, 0);        // hair choice 2, male
    // 50 + 10 * 1 + 0 = 60, the code and not the choice.
    EXPECT_EQ(lobby_->characters[1].hairColor, 60);  // race 1, colour 0
    // The new list shows it in its slot, and the selection asks to enter it.
    ASSERT_TRUE(PumpUntil([this] { return lobby_->LastReceived(kLobbyMsgCharaSelect) != nullptr; }));
    // Field 2 of the request is the slot, 1 for the new character.
    EXPECT_EQ(lobby_->LastReceived(kLobbyMsgCharaSelect)->record.at(2), 1);
    EXPECT_EQ(std::u16string(Select().Look(1).name), u"Brin");
    EXPECT_EQ(Select().SlotCount(), 2);
}

TEST_F(CharaCreateRealmTest, ATakenNameIsRefusedAndTheDialogComesBack) {
    LogIn();
    Select().SelectSlot(2);
    ClickControl(Select().Dialog(), kCharaSelectCreateId);
    ASSERT_TRUE(PumpUntil([] { return GetCharaCreateManager() != nullptr && !GetCharaCreateManager()->busy; }));
    // Rowan is the character the realm already has, so the name passes the dialog's own checks and
    // the refusal comes from the lobby.
    Retype(GetCharaCreateManager()->dialog.nameEdit, u"Rowan");
    ClickControl(GetCharaCreateManager()->dialog, kIdOk);
    ASSERT_TRUE(PumpUntil([] { return !GetOpenMsgBoxes().empty(); }));
    EXPECT_EQ(LastBox(), Text("GAME_SMSG_CHRCREATE_E_NAME_CONFLICT"));
    // The message box and the return of the dialog are waited for one after the other, so the test
    // does not rely on both happening in the same round.
    ASSERT_TRUE(PumpUntil([] { return !GetCharaCreateManager()->busy; }));
    EXPECT_EQ(lobby_->characters.size(), 1u);
}

TEST_F(CharaCreateRealmTest, DeletingWithTheKeyFreesTheSlot) {
    // Added before the login, so that the first list the client receives already holds both
    // characters.
    lobby_->characters.push_back({"Brin", 1, 0, 1, 10010000, 5, {}});
    LogIn();
    ASSERT_EQ(Select().SlotCount(), 2);
    Select().SelectSlot(1);
    ClickControl(Select().Dialog(), kCharaSelectDeleteId);
    ASSERT_NE(GetCharaDeleteInput(), nullptr);
    // The key is the password LogIn typed.
    Retype(GetCharaDeleteInput()->edit, u"secret");
    ClickControl(*GetCharaDeleteInput(), kIdOk);
    ASSERT_TRUE(PumpUntil([this] { return lobby_->characters.size() == 1u; }));
    // The lobby drops the character first and the selection learns of it later. Reading the slot
    // count after the first wait alone could still give 2.
    ASSERT_TRUE(PumpUntil([] { return GetCharaSelectState() == kSelIdle && Select().Dialog().IsVisible(); }));
    EXPECT_EQ(Select().SlotCount(), 1);
    EXPECT_EQ(lobby_->characters[0].name, "Rowan");
}

}  // namespace
