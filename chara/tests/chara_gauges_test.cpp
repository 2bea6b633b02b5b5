// The gauges and boards over the characters: bar geometry and stacking, the
// charge marks' ring, the sign and stall boards taking turns, golem comments.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "services/settings/client_settings.h"
#include "chara/chara_kinds.h"
#include "chara/chara_world.h"
#include "chara/my_player.h"
#include "game/player_actions.h"
#include "chara/tests/chara_fixture.h"
#include "chara/tests/chara_view_setup.h"
#include "engine3d/math3d.h"
#include "field/camera.h"
#include "field/ingame_view.h"
#include "media/sns_manager.h"
#include "platform/os/clock.h"
#include "ui/toolkit/tex_font.h"

namespace {

using Kind = CCharaMngForCli::OverheadKind;

// The tests draw through mng_ and then read back what was recorded. A single Draw call adds its
// entries to the record, while DrawOverheadDisplays begins it afresh, so counts after several
// single calls are running totals and counts after a whole frame belong to that frame alone.
class CharaGaugeTest : public CharaTest {
protected:
    void SetUp() override {
        CharaTest::SetUp();
        chara_test::SetUpFrontView();
        SettingsBlock& s = GetClientSettings().block;
        // The block is shared by the whole process, so it is copied before the first change.
        // TearDown can then put every setting back at once, whichever ones a test has touched.
        saved_ = s;
        // Zero lets the bars, the boards and the golem notes show; a test hides or narrows a
        // display by raising its option.
        s.BarPos = 0;
        s.MyHPBar = s.MyMPBar = s.MySpBar = s.MyEpBar = 0;
        s.HPBarType = s.MobHPBarType = 0;
        s.SignBoardComment = s.PlayerBazzer = 0;
        s.GolemShopComment = 0;
        // With a 40-pixel frame a bar's width reads directly as a share: half is 20, three
        // quarters is 30 and full is 40.
        mng_->SetOverheadSprite(5, ImageRecord{nullptr, {}, 40, 8});  // the frame gives the width
        platform::SetClock(&clock_);
    }
    // The clock pointer is withdrawn first because clock_ is a member and dies with the fixture.
    // ScreenshotMode lies outside the settings block and needs its own reset. The base class comes
    // down last, after everything that was set up on top of it.
    void TearDown() override {
        platform::SetClock(nullptr);
        GetClientSettings().block = saved_;
        ScreenshotMode = 0;
        vanta::DestroyFontSlots();
        CharaTest::TearDown();
    }
    // Copies the entries of one kind in the order they were drawn. Indexes in the tests therefore
    // follow draw order, and a result stays usable after the next draw changes the manager's list.
    std::vector<CCharaMngForCli::DrawnOverhead> Of(Kind kind) const {
        std::vector<CCharaMngForCli::DrawnOverhead> out;
        for (const auto& e : mng_->GetDrawnOverheads())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // Creates the own player under id 9, clear of the ids 1 to 3 that the tests give to others,
    // and parks it out of view so that its displays do not mix with the counted ones.
    void MakeMe() {
        std::array<uint8_t, 12> c8{};
        std::array<int16_t, 12> c16{};
        ASSERT_TRUE(mng_->CreateMyPlayer(9, u"Me", c8, c16, 0, 0, 0, 0, 0));
        mng_->GetMyPlayerChara()->SetPosition(0, 0, -5000);  // behind the camera
    }

    // Time moves only when a test advances this clock, which makes the exact limits of 3 and 5
    // seconds testable.
    platform::ManualClock clock_;
    SettingsBlock saved_{};
};

TEST_F(CharaGaugeTest, TheOwnBarsStackUnderTheShownOnes) {
    CPlayer* p = AddLoadedPlayer(1);
    ASSERT_NE(p, nullptr);
    CharaStatusInfo& s = p->GetStatusInfo();
    // The words come in pairs, current value then maximum. The three pairs cover a plain share (30
    // of 60), a maximum of zero, which must not be divided by, and a value above its maximum.
    s.words[4] = 30, s.words[5] = 60;   // MP
    s.words[6] = 10, s.words[7] = 0;    // SP without a maximum
    s.words[8] = 90, s.words[9] = 60;   // EP above its maximum
    GetClientSettings().block.MyHPBar = 1;  // hidden: the others move up
    mng_->DrawMpBar(p);
    mng_->DrawSpBar(p);
    mng_->DrawEpBar(p);
    const auto& drawn = mng_->GetDrawnOverheads();
    ASSERT_EQ(drawn.size(), 3u);
    // The reference height is derived from the first bar, which sits 18 below it when the
    // hit-point bar is hidden. The next two follow at 24 and 30, so the test fixes the 6-pixel
    // step between bars, not their absolute place on the screen.
    const int32_t y = drawn[0].top - 18;
    EXPECT_EQ(drawn[1].top, y + 24);
    EXPECT_EQ(drawn[2].top, y + 30);
    EXPECT_EQ(drawn[0].right - drawn[0].left, 20) << "half of the 40-pixel frame";
    EXPECT_EQ(drawn[1].right - drawn[1].left, 0) << "no maximum: an empty bar";
    // 90 of 60 would be one and a half frames, 60 pixels; the bar stops at the frame's 40.
    EXPECT_EQ(drawn[2].right - drawn[2].left, 40) << "clamped to the frame";
    EXPECT_EQ(drawn[0].bottom - drawn[0].top, 6) << "the fill spans top + 2 .. top + 6";
    // The fill number tells the bars apart: 1 for MP, 2 for SP and 3 for EP, here in the order of
    // the calls.
    EXPECT_EQ((std::vector<int32_t>{drawn[0].fill, drawn[1].fill, drawn[2].fill}), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(CharaGaugeTest, RecordHitPointsFillTheBarsOfTheShownKinds) {
    MakeMe();
    SettingsBlock& settings = GetClientSettings().block;
    settings.MyHPBar = settings.MyMPBar = settings.MySpBar = settings.MyEpBar = 1;  // the own bars hidden
    CPlayer* p = AddLoadedPlayer(1);
    ASSERT_NE(p, nullptr);
    // Both values have empty low halves, so cutting them to 32 bits would leave 0 of 0 and an
    // empty bar. Kept whole they give three quarters, 30 of the 40 pixels.
    p->SetHitPoints(int64_t{3} << 32, int64_t{4} << 32);  // 64-bit values
    mng_->DrawOverheadDisplays();
    auto bars = Of(Kind::kHpBar);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].id, 1);
    EXPECT_EQ(bars[0].right - bars[0].left, 30);

    // The hit points stay at three quarters, so the bit alone must empty the bar. An entry is
    // still recorded, with its left and right edges equal.
    p->SetStatusWord(5, 0x100000);
    mng_->DrawOverheadDisplays();
    bars = Of(Kind::kHpBar);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].right, bars[0].left) << "status word 5 bit 0x100000 empties the bar";

    // Player 1 was not added to the party, so this setting drops its bar. The name plate does not
    // depend on it.
    GetClientSettings().block.HPBarType = 2;  // party members only
    mng_->DrawOverheadDisplays();
    EXPECT_TRUE(Of(Kind::kHpBar).empty());
    EXPECT_EQ(mng_->GetDrawnPlates().size(), 1u) << "the plate stays";

    // The frame before this one left a plate in the list, so the empty lists also prove that a
    // suppressed frame clears the old record instead of leaving it standing.
    ScreenshotMode = 1;
    mng_->DrawOverheadDisplays();
    EXPECT_TRUE(mng_->GetDrawnOverheads().empty());
    EXPECT_TRUE(mng_->GetDrawnPlates().empty()) << "the screenshot mode hides every overhead display";
}

// A world whose map is of the kind the test names.
struct MapKindWorld : CharaWorld {
    // Tests change this between draws to move the same characters to another kind of map without
    // loading one.
    int32_t kind = 0;
    int32_t GetMapKind() const override { return kind; }
};

// A monster or combat NPC shown at the origin with its hit points.
template <class Made>
CClientBaseChara* ShowLoaded(CCharaMngForCli& mng, CClientBaseChara* chara, int64_t hp, int64_t maxHp) {
    // A null character is handed back as null, so a failed lookup ends in the caller's ASSERT_NE
    // rather than in a crash here.
    if (chara == nullptr) return nullptr;
    chara->SetLive(true);
    chara->StartFade(0, 0.7f);
    // The order matters: the reload asks for the model, the commit puts loaded models in place,
    // and the update with no elapsed time then runs on a character that has its model. The range
    // flags come afterwards so that the update cannot be what decides them.
    chara->ReloadModel(0xFFFFFFFFu);
    mng.CommitLoadedModels();
    chara->Update(0.0f);
    chara->SetRangeFlags(true, true, true);
    chara->SetHitPoints(hp, maxHp);
    // Made serves this check alone: the result is null when the manager built an object of another
    // class than the test expects.
    return dynamic_cast<Made*>(chara) != nullptr ? chara : nullptr;
}

TEST_F(CharaGaugeTest, TargetOnlyBarsFollowTheMarkedTargetAndAbyssCombatNpcsFillByWhatIsLeft) {
    MakeMe();
    SettingsBlock& settings = GetClientSettings().block;
    settings.MyHPBar = settings.MyMPBar = settings.MySpBar = settings.MyEpBar = 1;
    settings.MobHPBarType = 2;  // the target's bar only
    ASSERT_TRUE(mng_->CreateMonster(MonsterRecord{10001, 555, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(mng_->CreateMonster(MonsterRecord{10002, 555, 0, 0, 0, 0, 0, 0}));
    // Both monsters get the same 50 of 100, so nothing but the choice of target can decide which
    // of them shows a bar.
    ASSERT_NE(ShowLoaded<CMonster>(*mng_, mng_->FindMonster(10001), 50, 100), nullptr);
    ASSERT_NE(ShowLoaded<CMonster>(*mng_, mng_->FindMonster(10002), 50, 100), nullptr);
    // The pair names the first monster and the mark names the second. A bar over 10001 would mean
    // that the pair had been taken for the target.
    mng_->SetTargetPair(10001, 0);  // a level-sync pair names no target
    SetMarkedTarget(10002);
    mng_->DrawOverheadDisplays();
    auto bars = Of(Kind::kHpBar);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].id, 10002);

    // With the mark taken away, the two monsters and the new combat NPC are all without a target's
    // claim to a bar, which gives the baseline for the map change below.
    SetMarkedTarget(-1);
    CombatNpcRecordIn npc;
    npc.id = 110001;
    ASSERT_TRUE(mng_->CreateCombatNpc(npc));
    CClientBaseChara* fighter =
        ShowLoaded<CCombatNPC>(*mng_, dynamic_cast<CClientBaseChara*>(mng_->FindChara(110001)), 80, 100);
    ASSERT_NE(fighter, nullptr);
    mng_->DrawOverheadDisplays();
    EXPECT_TRUE(Of(Kind::kHpBar).empty()) << "no target: no bar";

    MapKindWorld abyss;
    abyss.kind = 17;
    // On a map of kind 17 the combat NPC gets its bar although no target is marked. The world
    // object is a local, so it has to be unset again before the test returns.
    SetCharaWorld(&abyss);
    struct Case {
        int64_t hp;
        int32_t fill;
    };
    // The fill goes down in bands, and a value exactly on a limit belongs to the lower one: 51
    // gives 2 but 50 gives 1, and 26 gives 1 but 25 gives 0. Likewise 75 already gives 2, while 80
    // gives 4.
    for (const Case c : {Case{80, 4}, Case{75, 2}, Case{51, 2}, Case{50, 1}, Case{26, 1}, Case{25, 0}}) {
        fighter->SetHitPoints(c.hp, 100);
        mng_->DrawOverheadDisplays();
        bars = Of(Kind::kHpBar);
        // Exactly one bar means that the two monsters, still unmarked, stay without theirs on this
        // map too.
        ASSERT_EQ(bars.size(), 1u) << c.hp;
        EXPECT_EQ(bars[0].id, 110001);
        EXPECT_EQ(bars[0].fill, c.fill) << c.hp;
    }
    SetCharaWorld(nullptr);
}

TEST_F(CharaGaugeTest, ChargeMarksSitOnAThreeQuarterRing) {
    // The marks spread over 270 degrees from -135, with a whole-number step of 270 / (n - 1). For
    // five marks 67.5 is cut to 67, so the last lands on -403 instead of -405; for three the step
    // is exactly 135.
    EXPECT_EQ(ChargeMarkAngles(5), (std::vector<float>{-135, -202, -269, -336, -403}));
    EXPECT_EQ(ChargeMarkAngles(3), (std::vector<float>{-135, -270, -405}));
    // One mark has no gap to divide by, so it takes the starting angle. No marks give an empty
    // list.
    EXPECT_EQ(ChargeMarkAngles(1), (std::vector<float>{-135}));
    EXPECT_TRUE(ChargeMarkAngles(0).empty());
    CPlayer* p = AddLoadedPlayer(1);
    ASSERT_NE(p, nullptr);
    // The maximum decides how many marks are drawn and the count how many of them are filled: 3
    // and 2 give two of sprite 34 and one of sprite 35.
    p->GetStatusInfo().chargeMax = 3;
    p->GetStatusInfo().chargeCount = 2;
    mng_->DrawChargeMarks(p);
    const auto marks = Of(Kind::kChargeMark);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].fill, 34);
    EXPECT_EQ(marks[1].fill, 34);
    EXPECT_EQ(marks[2].fill, 35) << "the marks past the count are empty";
    EXPECT_EQ(marks[2].colour, 0xE6FFFFFFu);
    // -405 degrees points the same way as -45, whose sine equals that of -135, so the first and
    // last of three marks lie at the same height.
    EXPECT_EQ(marks[0].top, marks[2].top) << "-135 and -405 degrees are one point";
}

TEST_F(CharaGaugeTest, SignAndStallBoardsTakeTurnsEveryFiveSeconds) {
    MakeMe();
    CPlayer* p = AddLoadedPlayer(1);
    ASSERT_NE(p, nullptr);
    p->SetSignBoardText(u"Buying ore");
    p->SetStallText(u"Cheap potions");
    p->SetStallOpen(1);
    p->SetBoardToggle(1);
    // Starting well past 5 seconds lets the first frame flip the toggle at once.
    clock_.AdvanceMilliseconds(10000);
    mng_->DrawOverheadDisplays();
    ASSERT_EQ(Of(Kind::kSignBoard).size(), 1u) << "the toggle puts the sign board in front";
    // The entry is copied out of a temporary list, whereas hit below is a reference into the
    // player and shows whatever the latest draw stored there.
    const auto board = Of(Kind::kSignBoard)[0];
    const CPlayer::BoardRect& hit = p->GetBoardRect();
    EXPECT_LT(hit.left, hit.right);
    EXPECT_LT(board.top, hit.top) << "the panel is drawn inflated around the hit rectangle";
    EXPECT_EQ(p->GetBoardToggle(), 0) << "both wanted for over 5 s: flipped for the next frame";
    // The flip made at 10000 takes effect in this frame, at 11000. Only one second has passed
    // since then, so the toggle stays and the repeated draw shows the stall board again.
    clock_.AdvanceMilliseconds(1000);
    mng_->DrawOverheadDisplays();
    ASSERT_EQ(Of(Kind::kStallBoard).size(), 1u);
    EXPECT_EQ(Of(Kind::kStallBoard)[0].colour, 0xFFFFEE60u);
    mng_->DrawOverheadDisplays();
    EXPECT_EQ(Of(Kind::kStallBoard).size(), 1u) << "no flip within 5 s";
    // The clock now stands at 16001, more than 5 seconds after the flip. The first draw still
    // shows the stall board and flips the toggle behind it; it takes the second to bring the sign
    // board back.
    clock_.AdvanceMilliseconds(5001);
    mng_->DrawOverheadDisplays();
    mng_->DrawOverheadDisplays();
    EXPECT_EQ(Of(Kind::kSignBoard).size(), 1u);

    // Both texts are still set. The stall board goes because the stall is closed, the sign board
    // because of its option.
    p->SetStallOpen(0);
    GetClientSettings().block.SignBoardComment = 2;
    EXPECT_FALSE(mng_->ShowsSignBoard(p));
    EXPECT_FALSE(mng_->ShowsStallBoard(p));
    mng_->DrawOverheadDisplays();
    EXPECT_TRUE(Of(Kind::kSignBoard).empty());
}

TEST_F(CharaGaugeTest, GolemCommentsTakeTheirKindsColour) {
    MakeMe();
    GolemRecord r;
    r.id = 40001;
    r.cellX = 0;
    r.cellY = 0;
    // The golem's kind picks the colour of the note, checked below for kind 1.
    r.golemKind = 1;
    r.comment = u"Fresh bread";
    ASSERT_TRUE(mng_->CreateGolem(r));
    auto* golem = dynamic_cast<CGolem*>(mng_->FindGolem(40001));
    ASSERT_NE(golem, nullptr);
    mng_->DrawGolemShopComment(golem);
    ASSERT_EQ(Of(Kind::kGolemComment).size(), 1u);
    EXPECT_EQ(Of(Kind::kGolemComment)[0].colour, 0xFF4FD1FFu);
    // Single draws add to the record, so a count that stays at 1 proves that this call added
    // nothing.
    golem->SetShopComment(u"");
    mng_->DrawGolemShopComment(golem);
    EXPECT_EQ(Of(Kind::kGolemComment).size(), 1u) << "an empty comment draws nothing";
    // No hover target has been set, so the setting leaves this golem out although its comment is
    // back.
    GetClientSettings().block.GolemShopComment = 1;
    golem->SetShopComment(u"Fresh bread");
    mng_->DrawGolemShopComment(golem);
    EXPECT_EQ(Of(Kind::kGolemComment).size(), 1u) << "only the hovered golem's";
}

// A posting shot shows a board or a golem's note only while its option lets
// it in.
TEST_F(CharaGaugeTest, APostingCaptureLeavesOutTheBoardsItsOptionsKeep) {
    MakeMe();
    CPlayer* p = AddLoadedPlayer(1);
    ASSERT_NE(p, nullptr);
    GolemRecord r;
    r.id = 40001;
    r.comment = u"Fresh bread";
    ASSERT_TRUE(mng_->CreateGolem(r));
    auto* golem = dynamic_cast<CGolem*>(mng_->FindGolem(40001));
    int32_t* options = GetClientSettings().block.OptionValues;
    // Option 53 governs stall boards, 54 sign boards and 55 golem notes. Opening them one at a
    // time below shows that none of them lets in another's display.
    options[53] = options[54] = options[55] = 0;
    SetPostingCapture(true);
    p->SetSignBoardText(u"Buying ore");
    mng_->DrawSignBoard(p);
    EXPECT_TRUE(Of(Kind::kSignBoard).empty()) << "sign boards kept out";
    options[54] = 1;
    mng_->DrawSignBoard(p);
    EXPECT_EQ(Of(Kind::kSignBoard).size(), 1u);
    // The sign text is cleared so that the same DrawSignBoard call now has the stall board to
    // draw. Option 54 is already on, and the stall board is still held back by its own option.
    p->SetSignBoardText(u"");
    p->SetStallText(u"Cheap potions");
    p->SetStallOpen(1);
    mng_->DrawSignBoard(p);
    EXPECT_TRUE(Of(Kind::kStallBoard).empty()) << "stall boards kept out";
    options[53] = 1;
    mng_->DrawSignBoard(p);
    EXPECT_EQ(Of(Kind::kStallBoard).size(), 1u);
    mng_->DrawGolemShopComment(golem);
    EXPECT_TRUE(Of(Kind::kGolemComment).empty()) << "golem notes kept out";
    options[55] = 1;
    mng_->DrawGolemShopComment(golem);
    EXPECT_EQ(Of(Kind::kGolemComment).size(), 1u);
    // The capture state is not part of the settings block that TearDown restores, so it is
    // switched off here.
    SetPostingCapture(false);
}

TEST_F(CharaGaugeTest, TheAbyssMatterNoticeShowsUntilItsEndAboveTheBoards) {
    MakeMe();
    CMyPlayerChara* me = mng_->GetMyPlayerChara();
    const uint32_t now = platform::TimeGetTime();
    // The end is an absolute clock time, not a duration, so it is built from the clock's current
    // reading.
    mng_->SetAbyssMatterNotice(25, now + 3000);
    mng_->DrawAbyssMatterNotice(me);
    ASSERT_EQ(Of(Kind::kAbyssMatterNotice).size(), 1u);
    const int32_t plainTop = Of(Kind::kAbyssMatterNotice)[0].top;
    // A sign board 60 pixels high would lift it by 92: capped at 72.
    me->SetSignBoardText(u"Buying ore");
    // The notice takes its lift from the stored rectangle. No board is drawn in this test, so the
    // rectangle is set by hand.
    me->SetBoardRect(CPlayer::BoardRect{0, 0, 100, 60});
    mng_->DrawAbyssMatterNotice(me);
    ASSERT_EQ(Of(Kind::kAbyssMatterNotice).size(), 2u);
    EXPECT_EQ(plainTop - Of(Kind::kAbyssMatterNotice)[1].top, 72);
    me->SetBoardRect(CPlayer::BoardRect{0, 0, 100, 20});
    mng_->DrawAbyssMatterNotice(me);
    EXPECT_EQ(plainTop - Of(Kind::kAbyssMatterNotice)[2].top, 52) << "20 + 32 under the cap";
    // The clock lands exactly on the end time and nothing is added: the end itself no longer
    // belongs to the showing time.
    clock_.AdvanceMilliseconds(3000);
    mng_->DrawAbyssMatterNotice(me);
    EXPECT_EQ(Of(Kind::kAbyssMatterNotice).size(), 3u) << "the end time has come";
}

TEST(CharaPlateMarks, PvpLevelMarksByTheLevelDifference) {
    struct Case {
        int32_t level, own, mark;
    };
    // With own level 40, up to 5 levels apart gives 25, 6 to 10 below gives 24, 6 to 10 above
    // gives 26, and anything further gives 23. The last case gives 23 to two equal levels of 4, so
    // a low level overrides the difference.
    const Case cases[] = {
        {40, 40, 25}, {35, 40, 25}, {34, 40, 24}, {32, 40, 24}, {30, 40, 24}, {29, 40, 23},
        {45, 40, 25}, {46, 40, 26}, {50, 40, 26}, {51, 40, 23}, {3, 40, 23},  {4, 4, 23},
    };
    for (const Case& c : cases) EXPECT_EQ(PvpLevelMark(c.level, c.own), c.mark) << c.level << " vs " << c.own;
}

TEST_F(CharaGaugeTest, PlateMarksFlankTheName) {
    MakeMe();
    CPlayer* p = AddLoadedPlayer(1);
    ASSERT_NE(p, nullptr);
    p->SetName(u"Birch");
    // The marks get a known width of 12, which makes the leftward step 14: the mark and a gap of
    // 2. The knight order therefore starts 14 left of the name and the stall mark 28.
    for (int32_t sprite : {7, 9, 40, 41}) mng_->SetOverheadSprite(sprite, ImageRecord{nullptr, {}, 12, 12});
    p->SetStallOpen(1);
    p->GetBaseInfo().knightWarGroup = 0x2;  // knight order 1: mark 9
    p->SetPlateRankValue(2);
    p->SetStatusBit(8, 0x400000, true);
    mng_->DrawNamePlate(p, 0xFFFFFFFFu);
    ASSERT_EQ(mng_->GetDrawnPlates().size(), 1u);
    const float left = mng_->GetDrawnPlates()[0].x;
    std::vector<int32_t> sprites;
    for (const auto& mark : Of(Kind::kPlateMark)) sprites.push_back(mark.fill);
    EXPECT_EQ(sprites, (std::vector<int32_t>{9, 7, 40, 41})) << "knight order and stall leftwards, rank and status rightwards";
    const auto marks = Of(Kind::kPlateMark);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_NEAR(marks[0].left, left - 14, 1.0);
    EXPECT_NEAR(marks[1].left, left - 28, 1.0);
    EXPECT_GT(marks[2].left, left) << "right of the name";
    EXPECT_EQ(marks[3].left - marks[2].left, 26);

    // The second plate keeps the stall open but hides its mark, and drops the knight order and the
    // status bit. What remains is the rank, whose value 1 takes sprite 39 where 2 took 40.
    GetClientSettings().block.Emblem = 0x1;  // hides the stall mark
    p->GetBaseInfo().knightWarGroup = 0;
    p->SetPlateRankValue(1);
    p->SetStatusBit(8, 0x400000, false);
    mng_->DrawNamePlate(p, 0xFFFFFFFFu);
    sprites.clear();
    for (const auto& mark : Of(Kind::kPlateMark)) sprites.push_back(mark.fill);
    // The first four entries are those of the earlier plate; the second one added just the 39.
    EXPECT_EQ(sprites, (std::vector<int32_t>{9, 7, 40, 41, 39}));
}

TEST_F(CharaGaugeTest, TeamMarksSitCentredAboveThePet) {
    CPlayer* p = AddLoadedPlayer(1);
    ASSERT_NE(p, nullptr);
    mng_->SetOverheadSprite(21, ImageRecord{nullptr, {}, 16, 10});
    // Team 2 is valid, while 4 and -1 lie just outside the range on either side and must add
    // nothing.
    mng_->DrawTeamMark(p, 2);
    mng_->DrawTeamMark(p, 4);
    mng_->DrawTeamMark(p, -1);
    const auto marks = Of(Kind::kTeamMark);
    ASSERT_EQ(marks.size(), 1u) << "only teams 0..3";
    EXPECT_EQ(marks[0].fill, 21);
    const Vector3 at = p->GetOverheadScreenPos(60.0f);  // 60 above the feet
    // Half of the 16-pixel width is added to the left edge to compare the mark's middle with the
    // projected point.
    EXPECT_NEAR(marks[0].left + 8, at.x, 1.0);
    EXPECT_NEAR(marks[0].bottom, at.y - 14, 1.0) << "raised by its height and 14";
}

// The name plate and the hit-point bar hang from one point: the head's
// height by the collision box, lifted to the rider's bone on a ride pet, or
// beside a host that has no seat bone for its passenger.
TEST_F(CharaGaugeTest, PlatesAndBarsHangFromTheHeadOfTallMountedAndSeatedCharacters) {
    CPlayer* tall = AddLoadedPlayer(1);
    ASSERT_NE(tall, nullptr);
    tall->SetName(u"Oak");
    dxOrientedBox box;
    box.centre = {0, 150, 0};
    // The size is the full extent. Half of 300 around a centre at 150 puts the top of the box at
    // 300, to which the standing case adds a lift of 60.
    box.size = {60, 300, 60};
    // The loaded model's own boxes are removed so that the head's height comes from this box
    // alone.
    tall->GetModel()->collisionBoxes.clear();
    tall->GetModel()->AddCollisionBox(box, 0);
    ASSERT_TRUE(mng_->AddPlayer(2, u"Steed", 1, 0, 1, 2, 50, -1, 0xFF, 0, 0, 0, 0, -1, 0));
    ASSERT_TRUE(mng_->AddPlayer(3, u"Fern", 1, 0, 1, 2, 50, -1, 0xFF, 0, 0, 0, 0, -1, 0));
    // The ride's rider bone, 250 up and 30 aside; no passenger seats.
    dxSkeleton& ride = mng_->FindPlayer(2)->GetModel()->skeleton;
    ASSERT_TRUE(ride.InitFromNames(std::vector<std::string>{"s_chara"}));
    ride.AddBoneUse(0);
    Matrix4 bone;
    // Row 3 of the matrix carries the translation, x first and then y.
    bone.m[3][0] = 30;
    bone.m[3][1] = 250;
    ride.Evaluate(bone);

    struct Case {
        const char* what;
        std::function<void()> arrange;
        CPlayer* chara;
        Vector3 point;
    };
    CPlayer* fern = mng_->FindPlayer(3);
    // The cases build on each other and must keep their order: the passenger's point starts from
    // the rider bone at (30, 250), which player 1 reaches by mounting in the second case. There
    // the 45 is three tenths of the box's half height of 150.
    const Case cases[] = {
        {"standing: the box's top and the lift", [] {}, tall, {0, 150 + 150 + 60, 0}},
        {"riding: the rider bone and a third of the box's upper half", [&] { tall->SetRidePetId(2); }, tall,
         {30, 250 + 150 + 45 + 60, 0}},
        {"a passenger on seat 1 of a rider without seat bones: to the right, 112 up", [&] { fern->SitOnCharacter(1, 1); },
         fern, {30 + 100, 250 + 112, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The arrangement has to come before the draw, and the plate just drawn is the last in the
        // list, since the plates of earlier cases stay in it.
        c.arrange();
        const Vector3 expected = WorldToScreen(c.point);
        mng_->DrawNamePlate(c.chara, 0xFFFFFFFFu);
        ASSERT_FALSE(mng_->GetDrawnPlates().empty());
        EXPECT_NEAR(mng_->GetDrawnPlates().back().y, expected.y, 0.5);
        if (c.chara == fern) continue;  // a passenger shows no bar
        mng_->DrawHpBar(c.chara, 0);
        const auto bars = Of(Kind::kHpBar);
        ASSERT_FALSE(bars.empty());
        EXPECT_NEAR(bars.back().top - 18, expected.y, 1.0) << "the bar 18 under the plate's anchor";
        // The bar is full, and adding half of its 40 pixels gives its middle.
        EXPECT_NEAR(bars.back().left + 20, expected.x, 1.0);
    }
}

}  // namespace

namespace {

using CharaShadowRangeTest = CharaGaugeTest;

TEST_F(CharaShadowRangeTest, CastersBeyondTheShadowRangeOfTheOwnPlayerCastNothing) {
    MakeMe();
    // The shadow range counts from the own player. Left at -5000, a range of 1000 would end at
    // -4000 and shut out even the near player.
    mng_->GetMyPlayerChara()->SetPosition(0, 0, -400);  // 400 units in front of the camera's eye
    CPlayer* near = AddLoadedPlayer(1);
    CPlayer* far = AddLoadedPlayer(2);
    CPlayer* aside = AddLoadedPlayer(3);
    ASSERT_TRUE(near && far && aside);
    near->SetPosition(0, 0, -200);
    far->SetPosition(0, 0, 1500);
    aside->SetPosition(30000, 0, 0);  // far outside the view's sides
    for (CPlayer* p : {near, far, aside}) p->Update(0.0f);
    // From -400 the range ends at 600: the player at -200 is inside and the one at 1500 outside. A
    // setting of 30 moves the end to 2600 and lets the far one in.
    GetClientSettings().block.RenderRangeShadow = 10;  // 1000 units beyond the own player
    std::vector<CClientBaseChara*> casters;
    mng_->CollectShadowCasters(casters);
    EXPECT_EQ(casters, (std::vector<CClientBaseChara*>{near})) << "the far one lies past the pulled-in far plane";
    GetClientSettings().block.RenderRangeShadow = 30;
    // The same vector is passed again and holds two entries afterwards, not three, so each call
    // replaces the former result. The player at the side stays out however long the range.
    mng_->CollectShadowCasters(casters);
    EXPECT_EQ(casters, (std::vector<CClientBaseChara*>{near, far}));
    GetClientSettings().block.RenderRangeShadow = 0;  // out of range: 30
    mng_->CollectShadowCasters(casters);
    EXPECT_EQ(casters.size(), 2u);
    // The range still falls back to 30 here, so the near player's absence is due to the hidden bit
    // alone.
    near->SetStatusBit(1, CClientBaseChara::kStatusHidden, true);
    mng_->CollectShadowCasters(casters);
    EXPECT_EQ(casters, (std::vector<CClientBaseChara*>{far})) << "hidden by state";
}

}  // namespace
