// The furniture set window: the move of a placed piece from its menu opens
// it, the lock the realm reads hides it until the realm's answer, the
// caption's close icon cancels and sends the unlock once; a refused lock
// closes it. The rules of its fields (the maxima, the snap step, turning
// only about the vertical axis), the values the placement takes and the two
// layouts.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "core/fs/settings_store.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/text/text_table.h"
#include "data/castle_tables.h"
#include "game/furniture_placement.h"
#include "game/player_actions.h"
#include "game/right_menu_commands.h"
#include "protocol/housing_support.h"
#include "services/log/log_lines.h"
#include "tools/garden_samples.h"
#include "tools/sample_tables.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/housing_records.h"
#include "tools/realm/player_records.h"
#include "windows/garden/furniture_set_wnd.h"
#include "windows/garden/tests/housing_window_fixture.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

constexpr int32_t kPiece = 60001;

// The tests play both sides of the lock: Place puts the piece in the world, the move sends 8289,
// AnswerLock gives the realm's 8290 and LockRecords counts what the peer received. Placement
// state, settings, furniture table and window are shared by the whole process, so SetUp and
// TearDown put them back.
class FurnitureSetTest : public HousingWindowFixture {
protected:
    void SetUp() override {
        HousingWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        ResetFurnitureSetPlace();
        // Closing the window saves its layout and place, so these writes undo what an earlier test
        // left: type 0 is the simple layout, and with both places at -99999 the window opens
        // centred on its starting point.
        WriteSettingInt("FurnitureSetWin", "type", 0);
        WriteSettingInt("FurnitureSetWin", "px", -99999);
        WriteSettingInt("FurnitureSetWin", "py", -99999);
        RegisterFurnitureSetWindow();
        GetPlacementState() = PlacementState{};
        ClearChatLogLines();
        realm::EnteringCharacter own;
        ASSERT_TRUE(connection_.Peer().Send(realm::GamePeer::MyCharacterInfoRecord(own)));
        ASSERT_TRUE(PollUntil([] { return OwnPlayerExists(); }));
    }
    void TearDown() override {
        CloseFurnitureSetWnd();
        GetPlacementState() = PlacementState{};
        // Tables merge on load: a test's rows would outlive it.
        CFurnitureContainer::Instance() = CFurnitureContainer{};
        ReleaseMyPlayer();
        KillRootTask();
        ClearChatLogLines();
        HousingWindowFixture::TearDown();
    }
    // A chair placed in the house (7171), as the realm sends it.
    void Place() {
        realm::GardenFurniture f;
        f.objectId = kPiece;
        f.itemId = 5003;
        f.x = 100;
        f.z = 200;
        f.name = "Oak chair";
        ASSERT_TRUE(connection_.Peer().Send(realm::HouseFurnitureSetRecord(f)));
        ASSERT_TRUE(PollUntil([] { return CCharaMngForCli::Get()->FindFurniture(kPiece) != nullptr; }));
    }
    // The lock answer (8290): code, piece, character.
    void AnswerLock(int32_t code) {
        // A refusal such as -2 travels as the unsigned word 0xFFFFFFFE. The third word names the
        // own character, which makes the answer one about the player's own lock.
        realm::GameRecordWriter w(8290);
        w.U32(static_cast<uint32_t>(code)).U32(kPiece).U32(static_cast<uint32_t>(OwnCharaIdOrNone()));
        ASSERT_TRUE(connection_.Peer().Send(w.Record()));
    }
    size_t LockRecords() const {
        // Lock and unlock share message 8289 and differ only in their flag byte, so this counts
        // both together.
        const auto& ids = connection_.Peer().Log().received;
        return static_cast<size_t>(std::count(ids.begin(), ids.end(), 8289));
    }
    static int32_t Field(CFurnitureSetWnd::Field f) {
        return GetEditInt(CFurnitureSetWnd::Instance().Edit(f));
    }
    // Only the text changes here. The cut to the maximum and the hand-over to the placement are
    // checked after the window's Update, so a test calls that next.
    static void Type(CFurnitureSetWnd::Field f, const char16_t* text) {
        CFurnitureSetWnd::Instance().Edit(f).SetText(text);
    }
};

TEST_F(FurnitureSetTest, MovingALockedPieceWaitsForTheLockAndTheCloseIconSendsTheUnlockOnce) {
    Place();
    ASSERT_TRUE(MoveFurnitureFromMenu(177, kPiece));
    CFurnitureSetWnd& w = CFurnitureSetWnd::Instance();
    ASSERT_TRUE(w.IsCreated()) << "the placement rules open the window";
    EXPECT_EQ(GetActionMode(), kModePlaceFurniture);
    const std::vector<uint8_t>* lock = connection_.AwaitAnswer(8289);
    ASSERT_NE(lock, nullptr);
    // The piece id stands big-endian in bytes 2 to 5 and the flag in byte 6: 1 locks, 0 unlocks.
    EXPECT_EQ(Be32(*lock, 2), static_cast<uint32_t>(kPiece));
    EXPECT_EQ((*lock)[6], 1) << "lock";
    EXPECT_FALSE(w.IsVisible()) << "hidden while the lock is pending";

    AnswerLock(1);
    ASSERT_TRUE(PollUntil([&w] { return w.IsVisible(); })) << "the own lock shows the window again";

    hand_->Click(test_hand::CaptionIcon(w, vanta::kIconTypeClose));
    EXPECT_FALSE(w.IsCreated());
    EXPECT_EQ(GetActionMode(), kModeNormal) << "the placement is cancelled";
    // The lock record was already taken by the first wait, so this one yields the next 8289, the
    // unlock.
    const std::vector<uint8_t>* unlock = connection_.AwaitAnswer(8289);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(Be32(*unlock, 2), static_cast<uint32_t>(kPiece));
    EXPECT_EQ((*unlock)[6], 0) << "unlock";
    EXPECT_EQ(GetPlacementState().settingWindowFurnitureId, 0);
    // The close icon has already closed the window; this second close must not send another
    // unlock.
    CloseFurnitureSetWnd();
    int polls = 0;
    // The condition turns true at the 2001st poll, so this is a bounded wait whose result does not
    // matter. Without it the count below could be read before a surplus record had arrived.
    PollUntil([&polls] { return ++polls > 2000; });  // room for a second unlock to come in
    // One lock and one unlock.
    EXPECT_EQ(LockRecords(), 2u) << "the unlock goes out once";
}

TEST_F(FurnitureSetTest, ARefusedLockClosesTheWindowAndEndsThePlacement) {
    Place();
    ASSERT_TRUE(MoveFurnitureFromMenu(177, kPiece));
    ASSERT_NE(connection_.AwaitAnswer(8289), nullptr);
    AnswerLock(-2);
    ASSERT_TRUE(PollUntil([] { return !IsFurnitureSetWndOpen(); }));
    EXPECT_EQ(GetActionMode(), kModeNormal);
    // The unlock goes out even though the realm refused the lock, so a refusal ends with the same
    // message as a cancel.
    const std::vector<uint8_t>* unlock = connection_.AwaitAnswer(8289);
    ASSERT_NE(unlock, nullptr) << "closing lets the locked piece go";
    EXPECT_EQ((*unlock)[6], 0);
    const auto* piece = dynamic_cast<const CFurniture*>(CCharaMngForCli::Get()->FindFurniture(kPiece));
    ASSERT_NE(piece, nullptr);
    EXPECT_FALSE(piece->IsHidden()) << "the piece stands again";
}

TEST_F(FurnitureSetTest, TheUnlockMessageFollowsTheFurnitureKind) {
    struct Case {
        int32_t id;
        int32_t message;
    };
    // 79999 and 81000 lie just outside the special ids and fall back to 8289 like an ordinary
    // piece, so neither 8327 nor 8420 may be chosen by a loose "80000 and up" test.
    for (const Case& c : {Case{80001, 8327}, Case{85004, 8420}, Case{60001, 8289}, Case{81000, 8289}, Case{79999, 8289}})
        EXPECT_EQ(FurnitureUnlockMessage(c.id), c.message) << c.id;
}

TEST_F(FurnitureSetTest, FieldsAreCutToTheirMaximaAndThePlacementTakesTheValues) {
    OpenFurnitureSetWnd(5003, 400, 300);
    CFurnitureSetWnd& w = CFurnitureSetWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    EXPECT_EQ(w.rect.left, 400 - 125) << "centred on the starting point";
    EXPECT_EQ(GetFurnitureSnapStep(), 1);
    // SetUp stored type 0, so the window opens in the simple layout and needs one toggle before
    // the fields show.
    hand_->Click(test_hand::ControlById(w, CFurnitureSetWnd::kToggleId));  // the fields are on the extended layout
    struct Case {
        CFurnitureSetWnd::Field field;
        const char16_t* typed;
        int32_t shown;
    };
    // Values are cut, not wrapped: 720 becomes 359 rather than 0, while 45 is within its range and
    // stays.
    for (const Case& c : {Case{CFurnitureSetWnd::kTurnY, u"720", 359}, Case{CFurnitureSetWnd::kTurnX, u"45", 45},
                          Case{CFurnitureSetWnd::kHeight, u"9999", 500}, Case{CFurnitureSetWnd::kSnap, u"150", 100}}) {
        Type(c.field, c.typed);
        w.Update();
        // The message narrows the first three units of the text. "45" has exactly three with its
        // end mark, so a shorter text in the table would be read past its end; "9999" shows as
        // 999.
        EXPECT_EQ(Field(c.field), c.shown) << std::string(c.typed, c.typed + 3);
    }
    EXPECT_EQ(GetFurnitureRotY(), 359);
    EXPECT_EQ(GetPlacementState().rotations[1], 359) << "the placement turns with the field";
    EXPECT_EQ(GetPlacementState().rotations[0], 45);
    EXPECT_EQ(GetPlacementState().gridStep, 100);
    // An empty field and a typed 0 both count as step 1, so neither the window nor the placement
    // ends up with a step of 0.
    for (const char16_t* empty : {u"", u"0"}) {
        Type(CFurnitureSetWnd::kSnap, empty);
        w.Update();
        EXPECT_EQ(GetFurnitureSnapStep(), 1);
        EXPECT_EQ(GetPlacementState().gridStep, 1);
    }
    // Reset clears the turns and the height and keeps the step.
    Type(CFurnitureSetWnd::kSnap, u"25");
    hand_->Click(test_hand::ControlById(w, CFurnitureSetWnd::kResetId));
    EXPECT_EQ(Field(CFurnitureSetWnd::kTurnY), 0);
    EXPECT_EQ(Field(CFurnitureSetWnd::kHeight), 0);
    EXPECT_EQ(GetFurnitureSnapStep(), 25);
    // The buttons turn one axis to their quarter.
    hand_->Click(test_hand::ControlById(w, CFurnitureSetWnd::kFirstTurnId + 4 + 2));
    // A button's id is kFirstTurnId + axis * 4 + quarter. 4 + 2 is axis 1 (Y) at 2 * 90 = 180, and
    // 8 + 3 is axis 2 (Z) at 3 * 90 = 270.
    hand_->Click(test_hand::ControlById(w, CFurnitureSetWnd::kFirstTurnId + 8 + 3));
    EXPECT_EQ(GetFurnitureRotY(), 180);
    EXPECT_EQ(GetFurnitureRotZ(), 270);
    CloseFurnitureSetWnd();
    EXPECT_EQ(GetFurnitureSnapStep(), 1) << "no window: whole units";
    // The getters do not hand out old values after the close: Y was 180 and the step 25 a moment
    // ago.
    EXPECT_EQ(GetFurnitureRotY(), 0);
}

// A special furniture (index 0, id -100) is dressed from its table row at
// the own player's place, opens the setting window for its id and becomes
// the item in use (the click's 7170 then carries the special id).
TEST_F(FurnitureSetTest, ASpecialFurnitureIsDressedFromItsRowAndSentWithItsSpecialId) {
    for (const auto& [name, text] : tools::SampleGameTables()) {
        // Only the furniture table is needed; TearDown empties the container again, since loaded
        // rows would otherwise stay.
        if (name == "furniture.csv") {
            ASSERT_TRUE(CFurnitureContainer::Instance().Load(text.data(), text.size()));
        }
    }
    // The count itself is the first index past the end.
    EXPECT_FALSE(StartSpecialFurniturePlacement(kSpecialFurnitureCount)) << "out of range";
    // The id is -100 - index, so index 1 asks for -101. A missing row must fail before the mode
    // changes, which the next line checks.
    EXPECT_FALSE(StartSpecialFurniturePlacement(1)) << "no row dresses id -101";
    EXPECT_EQ(GetActionMode(), kModeNormal);
    ASSERT_TRUE(StartSpecialFurniturePlacement(0));
    EXPECT_EQ(GetActionMode(), kModePlaceFurniture);
    EXPECT_EQ(CCharaMngForCli::Get()->GetPlacementFurniture().GetValues().itemId, -100);
    EXPECT_TRUE(CFurnitureSetWnd::Instance().IsCreated()) << "the setting window opens";
    EXPECT_EQ(CCharaMngForCli::Get()->GetMyPlayerChara()->GetItemInUse(), -100);
    // A special furniture is a new piece, so no placed one is marked as being moved.
    EXPECT_EQ(GetPlayerActionState().movingFurniture, 0);
    hand_->Click(test_hand::CaptionIcon(CFurnitureSetWnd::Instance(), vanta::kIconTypeClose));
    EXPECT_EQ(GetActionMode(), kModeNormal) << "the close icon cancels the placement";
}

TEST_F(FurnitureSetTest, FurnitureWithoutFreeTurningTurnsOnlyAboutTheVerticalAxis) {
    // Column 12 of the furniture table: 0 keeps X and Z at 0.
    const std::string rows = "7001,Stiff,0,0,0,1.0,0,0,0,0,0,0,0\r\n7002,Loose,0,0,0,1.0,0,0,0,0,0,0,1\r\n";
    // Counting from 0, the last value of each row is column 12: 0 for 7001 and 1 for 7002.
    ASSERT_TRUE(CFurnitureContainer::Instance().Load(rows.data(), rows.size()));
    OpenFurnitureSetWnd(7001, 400, 300);
    CFurnitureSetWnd& w = CFurnitureSetWnd::Instance();
    hand_->Click(test_hand::ControlById(w, CFurnitureSetWnd::kToggleId));
    EXPECT_FALSE(w.FreeTurn());
    // All three axes are asked for at once, yet only Y may take its 90.
    SetFurnitureRotation(90, 90, 90);
    EXPECT_EQ(Field(CFurnitureSetWnd::kTurnX), 0);
    EXPECT_EQ(Field(CFurnitureSetWnd::kTurnY), 90);
    EXPECT_EQ(Field(CFurnitureSetWnd::kTurnZ), 0);
    // TurnButton takes the axis, then the quarter: the X and Z buttons are off and those of Y stay
    // on. The height field is switched off with them, the snap field is not.
    EXPECT_FALSE(w.TurnButton(0, 1).IsEnabled());
    EXPECT_FALSE(w.TurnButton(2, 3).IsEnabled());
    EXPECT_TRUE(w.TurnButton(1, 1).IsEnabled());
    EXPECT_FALSE(w.Edit(CFurnitureSetWnd::kHeight).IsEnabled());
    EXPECT_TRUE(w.Edit(CFurnitureSetWnd::kSnap).IsEnabled());
    EXPECT_EQ(w.TurnButton(0, 2).normalImage, 1941 + 10) << "the switched-off picture";
    CloseFurnitureSetWnd();

    OpenFurnitureSetWnd(7002, 400, 300);
    EXPECT_TRUE(CFurnitureSetWnd::Instance().FreeTurn());
    // Y is 0 in the newly opened window, so keeping it shows as 0 here, not as -1.
    SetFurnitureRotation(90, -1, 180);
    EXPECT_EQ(Field(CFurnitureSetWnd::kTurnX), 90);
    EXPECT_EQ(Field(CFurnitureSetWnd::kTurnY), 0) << "-1 keeps the turn";
    EXPECT_EQ(Field(CFurnitureSetWnd::kTurnZ), 180);
    CloseFurnitureSetWnd();

    // A piece the table does not list turns freely, whatever the piece before it.
    OpenFurnitureSetWnd(7001, 400, 300);
    CloseFurnitureSetWnd();
    // The instance has just served 7001 with its turns switched off, and 7003 has no row to set
    // them. The opening must therefore go back to free turning by itself.
    OpenFurnitureSetWnd(7003, 400, 300);
    EXPECT_TRUE(CFurnitureSetWnd::Instance().FreeTurn());
}

TEST_F(FurnitureSetTest, TheLayoutToggleChangesOnlyTheHeightAndIsSavedOnClose) {
    // The directory has to stand before the store is initialised, and the object has to live to
    // the end of the test, because the close below saves into the store.
    vyr_test::TempBaseDirectory base{"furniture_set"};
    SettingsStore::Init(nullptr, "vyrwnd");
    OpenFurnitureSetWnd(5003, 400, 300);
    CFurnitureSetWnd& w = CFurnitureSetWnd::Instance();
    // A copy, because the toggle changes the window's own rect in place.
    const vanta::Rect before = w.rect;
    EXPECT_EQ(before.bottom - before.top, 156);
    EXPECT_FALSE(w.Edit(CFurnitureSetWnd::kTurnX).IsVisible()) << "the simple layout has no fields";
    EXPECT_FALSE(w.TurnButton(0, 0).IsVisible());
    EXPECT_TRUE(w.TurnButton(1, 0).IsVisible());
    // In the simple layout the Y row is the one shown; the extended layout puts the X row above
    // it, which moves Y down by 22.
    const int32_t simpleRowTop = w.TurnButton(1, 0).rect.top;
    hand_->Click(test_hand::ControlById(w, CFurnitureSetWnd::kToggleId));
    EXPECT_EQ(w.rect.left, before.left);
    EXPECT_EQ(w.rect.top, before.top);
    EXPECT_EQ(w.rect.right, before.right);
    // Left, top and right hold, so the growth from 156 to 284 goes wholly to the bottom edge.
    EXPECT_EQ(w.rect.bottom - w.rect.top, 284);
    EXPECT_TRUE(w.Edit(CFurnitureSetWnd::kTurnX).IsVisible());
    EXPECT_EQ(w.TurnButton(1, 0).rect.top, simpleRowTop + 22) << "the Y row moves below the X row";
    EXPECT_EQ(w.Toggle().normalImage, 983);
    CloseFurnitureSetWnd();
    EXPECT_EQ(ReadSettingInt("FurnitureSetWin", "type", 0), 1);
    EXPECT_EQ(ReadSettingInt("FurnitureSetWin", "px", 0), before.left);
    // Centring on 10 would put the left edge at 10 - 125 = -115, so finding the earlier left edge
    // shows that the saved place wins over the starting point.
    OpenFurnitureSetWnd(5003, 10, 10);
    EXPECT_EQ(CFurnitureSetWnd::Instance().LayoutType(), 1);
    EXPECT_EQ(CFurnitureSetWnd::Instance().rect.left, before.left) << "the kept place";
}

}  // namespace
