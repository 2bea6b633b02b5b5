// The ancient arch state's rules: gimmick entries by section (hidden ones,
// re-sent ones, unknown ones), countdowns, row texts and colours, the cast
// with its announced lines, marker cells, the gimmicks' effects, markers and
// boss music on a world the test controls; and the information window's
// layout rules (scrolling, empty sections, collapse, width, low time).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "data/area_tables.h"
#include "data/look_soul_tables.h"
#include "game/chat_balloons.h"
#include "game/tests/fake_story_world.h"
#include "platform/font/font.h"
#include "tools/war_samples.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/war/ancient_arch_info_wnd.h"
#include "windows/war/ancient_arch_state.h"

namespace {

// Base fixture for the state's rules. The text table, the row containers and the manager are
// reached through global accessors and outlive a test, so SetUp loads the samples and brings the
// manager back to a known start. No window, hand or font system is made here; tests that need them
// derive from this class.
class AncientArchStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string texts = tools::WarSampleTexts() + "FONT_3POINT_LEADER,\"...\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string captures = tools::WarSampleCaptureTable();
        ASSERT_TRUE(CCaptureContainer::Instance().Load(captures.data(), captures.size()));
        const std::string gimmicks = tools::WarSampleGimmickTable() + "20,,0\r\n";  // 20: nameless
        ASSERT_TRUE(CGimmickContainer::Instance().Load(gimmicks.data(), gimmicks.size()));
        // Three lines for capture 2, with the level thresholds 10, 5 and 0 in the fifth cell. They
        // stand in falling order, which the cast test relies on when it looks for the line of a
        // level.
        const std::string casts = "2,0,1,0,10,Ten or more\r\n2,0,1,0,5,Five or more\r\n2,0,1,0,0,Down\r\n";
        ASSERT_TRUE(CCastInfoContainer::Instance().Load(casts.data(), casts.size()));
        CAncientArchInfoMng::Instance().Reset();
        // The hooks are static and outlast the test that set them. One test installs a lambda that
        // refers to its own local vector, so a later test must not call SetGimmick before they are
        // emptied.
        CAncientArchInfoMng::GetHooks() = {};
    }
    // A reference to the one shared manager, not a copy: what a test changes here is what the
    // windows and free functions see too.
    CAncientArchInfoMng& mng_ = CAncientArchInfoMng::Instance();
};

// SetGimmick takes the gimmick, section, step, flags, the values the flags announce, and the time
// in milliseconds. The return value tells whether the entry was accepted, not whether it was new:
// a re-sent one gives true as well.
TEST_F(AncientArchStateTest, GimmicksGoToTheirSectionOrTheHiddenList) {
    std::vector<int32_t> added;
    CAncientArchInfoMng::GetHooks().gimmickAdded = [&added](int32_t s) { added.push_back(s); };
    EXPECT_TRUE(mng_.SetGimmick(3, 1, 0, 0, {}, 0));
    EXPECT_EQ(mng_.pendingAnnounce, 1) << "a new step-0 entry of section 1";
    EXPECT_TRUE(mng_.SetGimmick(20, 0, 0, 0, {}, 0));
    EXPECT_EQ(mng_.Hidden().size(), 1u) << "a nameless gimmick is hidden";
    EXPECT_TRUE(mng_.Section(0).empty());
    EXPECT_FALSE(mng_.SetGimmick(999, 1, 0, 0, {}, 0)) << "no gimmick row";
    EXPECT_FALSE(mng_.SetGimmick(3, 3, 0, 0, {}, 0)) << "no section 3";
    // The hook gets the section number, and it also fires for the nameless gimmick 20 (section 0),
    // although that one went to the hidden list. The two refused calls leave no trace in the
    // vector.
    EXPECT_EQ(added, (std::vector<int32_t>{1, 0}));
    // Re-sent with step 1 and a kill count: updated in place, counted once.
    EXPECT_TRUE(mng_.SetGimmick(3, 1, 1, 1, {4, 9}, 0));
    ASSERT_EQ(mng_.Section(1).size(), 1u);
    EXPECT_EQ(mng_.counts[1], 1);
    EXPECT_EQ(mng_.Section(1)[0].step, 1);
    EXPECT_EQ(mng_.Section(1)[0].current, 4);
    EXPECT_EQ(mng_.Section(1)[0].target, 9);
    // An update in place does not fire the hook, so a listener hears of a gimmick once, however
    // often it is re-sent.
    EXPECT_EQ(added.size(), 2u);
    mng_.ClearLists();
    EXPECT_TRUE(mng_.Section(1).empty());
    EXPECT_TRUE(mng_.Hidden().empty());
}

// An "aa_gimmick.csv" row of an arch gimmick: every cell -1 unless set.
class ArchGimmickCsvRow {
public:
    // Builds one row of 69 cells. The two steps have the same layout 32 columns apart: boss NPC at
    // 2 or 34, effects from 3 or 35, markers from 23 or 55, music priority and number at 32 and 33
    // or 64 and 65. A step other than 0 is written as step 1.
    ArchGimmickCsvRow(int32_t id, const std::string& name) : cols_(69, "-1") {
        cols_[0] = std::to_string(id);
        cols_[1] = name;
    }
    // An effect takes four cells: x, y, effect id, lifetime. Step 0, slot 1 starts at 3 + 4 = 7,
    // so x is in 7 and the lifetime in 10. Slots run from 0 to 4; slot 5 would start at 23 and
    // overwrite the markers.
    ArchGimmickCsvRow& Effect(int32_t step, int32_t slot, int32_t effectId, int32_t x, int32_t y, int32_t lifetime) {
        const int32_t base = (step == 0 ? 3 : 35) + 4 * slot;
        return Set(base, x).Set(base + 1, y).Set(base + 2, effectId).Set(base + 3, lifetime);
    }
    // Markers take three cells, of which the first stays -1; x and y follow it. Step 1, marker 1
    // has its base at 55 + 3 = 58 and so fills 59 and 60. The index j runs from 0 to 2, since 3
    // would reach the priority and music cells.
    ArchGimmickCsvRow& Marker(int32_t step, int32_t j, int32_t x, int32_t y) {
        const int32_t base = (step == 0 ? 23 : 55) + 3 * j;
        return Set(base + 1, x).Set(base + 2, y);
    }
    // A step's boss: its NPC (0: none needed), the music's priority and number.
    ArchGimmickCsvRow& Boss(int32_t step, int32_t npc, int32_t priority, int32_t music) {
        return Set(step == 0 ? 2 : 34, npc).Set(step == 0 ? 32 : 64, priority).Set(step == 0 ? 33 : 65, music);
    }
    // The column must lie between 0 and 68, as the index is not checked. Returning the row itself
    // lets the setters be chained.
    ArchGimmickCsvRow& Set(int32_t col, int32_t value) {
        cols_[static_cast<size_t>(col)] = std::to_string(value);
        return *this;
    }
    // Cells are joined without quoting, so a name with a comma would shift the cells after it. The
    // line end is included, which lets several rows be added together into one table.
    std::string Text() const {
        std::string out;
        for (size_t i = 0; i < cols_.size(); ++i) out += (i ? "," : "") + cols_[i];
        return out + "\r\n";
    }

private:
    std::vector<std::string> cols_;
};

// Adds a fake field world, so that effects, markers and music can be read back as plain lists and
// the test sets the clock. The rows cover a gimmick with effects in both steps (30), a nameless
// one (31), a boss bound to an NPC (32) and boss music without an NPC (33).
class AncientArchGimmickWorldTest : public AncientArchStateTest {
protected:
    void SetUp() override {
        AncientArchStateTest::SetUp();
        auto world = std::make_unique<story_world_test::FakeStoryWorld>();
        // The raw pointer is taken before the move, because ownership passes to the field world's
        // holder.
        world_ = world.get();
        SetStoryFieldWorld(std::move(world));
        const std::string rows = ArchGimmickCsvRow(30, "Ward stones")
                                     .Effect(0, 0, 700, 10, 11, 1000)
                                     .Effect(0, 1, 701, 12, 13, -1)
                                     .Effect(1, 0, 702, 14, 15, 500)
                                     .Marker(0, 0, 20, 21)
                                     .Marker(1, 1, 22, 23)
                                     .Text() +
                                 ArchGimmickCsvRow(31, "").Effect(1, 0, 703, 16, 17, -1).Text() +
                                 ArchGimmickCsvRow(32, "The warden").Boss(0, 900, 5, 1200).Text() +
                                 ArchGimmickCsvRow(33, "Echoes").Boss(0, 0, 3, 1201).Text();
        ASSERT_TRUE(CGimmickContainer::Instance().Load(rows.data(), rows.size()));
    }
    void TearDown() override {
        // The manager is reset while the fake world is still installed. After the next call world_
        // must not be used.
        mng_.Reset();
        SetStoryFieldWorld(nullptr);
    }
    story_world_test::FakeStoryWorld* world_ = nullptr;
};

TEST_F(AncientArchGimmickWorldTest, AStepStartsItsEffectsAndMarkersWhichExpireByLifetime) {
    using story_world_test::StartedEffect;
    // The time argument stays 0 throughout this test: effect lifetimes run on world_->now, not on
    // the time given to SetGimmick.
    ASSERT_TRUE(mng_.SetGimmick(30, 0, 0, 0, {}, 0));
    EXPECT_EQ(world_->started, (std::vector<StartedEffect>{{700, 10, 11}, {701, 12, 13}}));
    EXPECT_EQ(world_->markers, (std::vector<std::array<int32_t, 4>>{{0, 1804, 20, 21}}));
    ASSERT_EQ(mng_.Effects().size(), 2u);
    // The fake hands out effect numbers from 10 upward: 700 gets 10, 701 gets 11, and step 1's 702
    // gets 12. The stopped list further down holds these numbers, not the effect ids.
    EXPECT_EQ(mng_.EffectSlots().at(30)[0], 10);
    EXPECT_EQ(mng_.EffectSlots().at(30)[1], 11);
    ASSERT_TRUE(mng_.SetGimmick(30, 0, 0, 0, {}, 0));
    EXPECT_EQ(world_->started.size(), 2u) << "re-sent at step 0: nothing starts again";
    ASSERT_TRUE(mng_.SetGimmick(30, 0, 1, 0, {}, 0));
    EXPECT_EQ(world_->started.back(), (StartedEffect{702, 14, 15})) << "step 1's own slot";
    EXPECT_EQ(world_->markers.back(), (std::array<int32_t, 4>{1, 1804, 22, 23}));

    // An effect ends when its age exceeds its lifetime, not when it equals it: 702 with 500 ms
    // survives at 500 and is stopped at 501. In the same way 700 with 1000 ms is stopped at 1001.
    world_->now += 500;
    mng_.ExpireEffects();
    EXPECT_TRUE(world_->stopped.empty()) << "nothing has outlived its lifetime yet";
    world_->now += 1;
    mng_.ExpireEffects();
    EXPECT_EQ(world_->stopped, (std::vector<int32_t>{12})) << "step 1's half second";
    world_->now += 500;
    mng_.ExpireEffects();
    EXPECT_EQ(world_->stopped, (std::vector<int32_t>{12, 10})) << "the unlimited one plays on";
    EXPECT_EQ(mng_.Effects().size(), 1u);
    EXPECT_EQ(mng_.EffectSlots().count(30), 0u) << "an expired effect forgets its gimmick's slots";
    // The step is the same as before, yet the effect starts again, as number 13: what holds a
    // re-sent step back is the remembered slots, and the expiry dropped them.
    ASSERT_TRUE(mng_.SetGimmick(30, 0, 1, 0, {}, 0));
    EXPECT_EQ(world_->started.back(), (StartedEffect{702, 14, 15})) << "so its step may start again";

    // -1 stands for every effect. The unlimited 11 and the restarted 13 are still running and are
    // stopped here, and the slots go with them.
    mng_.RemoveEffect(-1);  // a map change
    EXPECT_EQ(world_->stopped, (std::vector<int32_t>{12, 10, 11, 13}));
    EXPECT_TRUE(mng_.Effects().empty());
    EXPECT_TRUE(mng_.EffectSlots().empty());
}

TEST_F(AncientArchGimmickWorldTest, HiddenGimmicksPlayTheirStepsAndFailedEffectsAreNotKept) {
    using story_world_test::StartedEffect;
    ASSERT_TRUE(mng_.SetGimmick(31, 1, 0, 0, {}, 0));
    ASSERT_EQ(mng_.Hidden().size(), 1u);
    EXPECT_TRUE(world_->started.empty()) << "no effect at step 0";
    ASSERT_TRUE(mng_.SetGimmick(31, 1, 0, 0, {}, 0));
    ASSERT_TRUE(mng_.SetGimmick(31, 1, 1, 0, {}, 0));
    EXPECT_EQ(world_->started, (std::vector<StartedEffect>{{703, 16, 17}})) << "the hidden gimmick's step 1";
    ASSERT_TRUE(mng_.SetGimmick(31, 1, 1, 0, {}, 0));
    EXPECT_EQ(world_->started.size(), 1u) << "the same step: nothing";

    world_->effectsFail = true;
    ASSERT_TRUE(mng_.SetGimmick(30, 0, 0, 0, {}, 0));
    EXPECT_EQ(mng_.Effects().size(), 1u) << "only the hidden gimmick's effect runs";
    // A failed start does not make SetGimmick fail. The slot keeps -1 in place of an effect
    // number, and no entry is added to the effects.
    EXPECT_EQ(mng_.EffectSlots().at(30)[0], -1);
}

// Follows the music through one chain of states, so the order of the blocks matters: each starts
// from the boss, priority and music the one before it left.
TEST_F(AncientArchGimmickWorldTest, BossMusicTakesOverNearTheBossAndGoesBackWhenItIsFar) {
    world_->playing = 1100;
    mng_.stageMusic = true;
    mng_.stageMusicNumber = 1100;
    ASSERT_TRUE(mng_.SetGimmick(32, 1, 0, 0, {}, 0));
    ASSERT_TRUE(mng_.SetGimmick(33, 2, 0, 0, {}, 0));
    mng_.startPhase = true;
    mng_.UpdateBossBgm();
    EXPECT_TRUE(world_->music.empty()) << "not while the arch opens";
    mng_.startPhase = false;

    mng_.UpdateBossBgm();  // the warden is not near: the echoes need no one
    EXPECT_EQ(world_->music, (std::vector<int32_t>{1201}));
    // The music that was playing is remembered when the first boss music takes over. A boss id of
    // 0 goes with a row that names no NPC, so the priority, not the id, shows that boss music is
    // on.
    EXPECT_EQ(mng_.savedMusic, 1100);
    EXPECT_EQ(mng_.bossPriority, 3);
    EXPECT_EQ(mng_.bossId, 0);

    // The fake answers in two steps: NPC 900 is found nearby as character 55, and 55 is then what
    // the manager keeps and checks. Priority 5 beats the echoes' 3, so the music changes although
    // boss music is already playing.
    world_->npcsNear[900] = 55;  // the warden within 12 cells
    world_->charas.insert(55);
    world_->near[55] = true;
    mng_.UpdateBossBgm();
    EXPECT_EQ(world_->music, (std::vector<int32_t>{1201, 1200}));
    EXPECT_EQ(mng_.bossId, 55);
    EXPECT_EQ(mng_.bossPriority, 5);
    EXPECT_TRUE(mng_.HoldsMapMusic());
    mng_.UpdateBossBgm();
    EXPECT_EQ(world_->music.size(), 2u) << "the same boss: nothing new";

    world_->near[55] = false;  // more than 15 cells away
    world_->npcsNear.clear();
    mng_.UpdateBossBgm();
    // The call that loses the warden goes back to the stage's 1100 and clears the priority; it
    // does not fall to the echoes' 1201 in the same call.
    EXPECT_EQ(world_->music.back(), 1100) << "the stage's music comes back";
    EXPECT_EQ(mng_.bossId, 0);
    EXPECT_EQ(mng_.bossPriority, 0);

    world_->npcsNear[900] = 55;  // back within 12 cells
    world_->near[55] = true;
    mng_.UpdateBossBgm();
    ASSERT_EQ(mng_.bossId, 55);
    mng_.warning = true;
    // The distance answers still say the warden is near, so it is the missing character alone that
    // ends the boss music here.
    world_->charas.clear();  // the warden is gone
    mng_.UpdateBossBgm();
    EXPECT_EQ(world_->music.back(), CAncientArchInfoMng::kLowTimeMusic) << "low time wins over the stage";

    world_->ownPlayer = false;
    const size_t before = world_->music.size();
    mng_.UpdateBossBgm();
    EXPECT_EQ(world_->music.size(), before) << "nothing without the own player";
}

TEST_F(AncientArchStateTest, TimeEntriesOfSectionsZeroAndOneCountDown) {
    // Flag 2 carries one value, the seconds left, counted from the given time of 1000 ms. At 1500
    // half a second has passed and nothing changes; at 4000 three have, so 100 becomes 97. At
    // 500000 far more than the rest has passed and the value stops at 0.
    mng_.SetGimmick(3, 0, 0, 2, {100}, 1000);
    mng_.SetGimmick(4, 2, 0, 2, {100}, 1000);
    EXPECT_FALSE(mng_.CountDown(1500)) << "not a whole second yet";
    EXPECT_TRUE(mng_.CountDown(4000));
    EXPECT_EQ(mng_.Section(0)[0].seconds, 97);
    EXPECT_EQ(mng_.Section(2)[0].seconds, 100) << "section 2 does not count down";
    EXPECT_TRUE(mng_.CountDown(500000));
    EXPECT_EQ(mng_.Section(0)[0].seconds, 0) << "never below 0";
}

TEST_F(AncientArchStateTest, RowTextsColoursAndFitting) {
    struct Case {
        // In order: gimmick, step, flags, current, target, seconds, time. Flag 1 shows target
        // minus current (10 - 2 gives "8 left"), flag 2 the seconds, and 3 both; -1 marks a value
        // that is not there.
        GimmickEntry entry;
        int32_t section;
        bool another;
        std::u16string text;
        uint32_t colour;
    };
    // The colour depends on the gimmick too: in section 1 at step 1 with another set, gimmick 3 is
    // white and gimmick 2 grey. Section 2 keeps the blue at step 1, where section 0 turns brown.
    const Case cases[] = {
        {{3, 0, 0, -1, -1, -1, 0}, 0, false, u"Defeat the hall guards", 0xFF0099FF},
        {{3, 0, 1, 2, 10, -1, 0}, 1, false, u"Defeat the hall guards\u30008 left", 0xFF0099FF},
        {{3, 0, 3, 2, 10, 30, 0}, 1, false, u"Defeat the hall guards\u30008 left\u300030 s", 0xFF0099FF},
        {{2, 1, 0, -1, -1, -1, 0}, 0, false, u"Light the brazier", 0xFF86411F},
        {{3, 1, 0, -1, -1, -1, 0}, 1, true, u"Defeat the hall guards", 0xFFFFFFFF},
        {{2, 1, 0, -1, -1, -1, 0}, 1, true, u"Light the brazier", 0xFFBFBFBF},
        {{2, 0, 2, -1, -1, 5, 0}, 0, true, u"Light the brazier\u30005 s", 0xFFFF0000},
        {{3, 0, 0, -1, -1, -1, 0}, 0, true, u"Defeat the hall guards", 0xFFFFC000},
        {{2, 1, 0, -1, -1, -1, 0}, 2, false, u"Light the brazier", 0xFF0099FF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArchGimmickRowText(c.entry), c.text);
        EXPECT_EQ(ArchGimmickRowColour(c.entry, c.section, c.another), c.colour) << c.entry.gimmickId << " " << c.section;
    }
    EXPECT_EQ(FitArchRowText(u"abcdefgh", 100), u"abcdefgh") << "limit 9";
    // Eleven characters exceed the limit of 9, so eight are kept and the dots added; a text within
    // the limit is left whole.
    EXPECT_EQ(FitArchRowText(u"abcdefghijk", 100), u"abcdefgh...");
    EXPECT_EQ(FitArchRowText(u"abcdefghijk", 86), u"abcdef...") << "14 px less for a locate button";
    // Minutes do not roll over into hours: 3725 s is 62 * 60 + 5. A negative time is shown as
    // zero.
    EXPECT_EQ(ArchRemainingText(3725), u"62:05");
    EXPECT_EQ(ArchRemainingText(-4), u"0:00");
}

TEST_F(AncientArchStateTest, TheCastAnnouncesTheLineOfItsLevel) {
    mng_.captureId = 2;
    // The balloon count is global and may not start at 0, so the test compares with the count
    // found here.
    const int32_t balloons = GetChatBalloonCount();
    // Level 7 first: the last line at or above 7 before the first below.
    EXPECT_TRUE(mng_.UpdateCast(900, 0, 0, 0, 1, 12, 13, 7));
    EXPECT_EQ(GetChatBalloonCount(), balloons + 1);
    EXPECT_EQ(GetLastChatBalloonText(), u"Ten or more");
    EXPECT_EQ(mng_.FindCast(0).cellX, 12);
    // Still in the same band: nothing new.
    EXPECT_TRUE(mng_.UpdateCast(900, 0, 0, 0, 1, 12, 13, 8));
    EXPECT_EQ(GetChatBalloonCount(), balloons + 1);
    // Below five: the next band's line.
    EXPECT_TRUE(mng_.UpdateCast(900, 0, 0, 0, 1, 14, 13, 3));
    // Level 3 lies below 10 and 5 but not below 0, so the last line at or above it is the one of
    // 5. The rule picks the threshold over the level, whatever the line's wording says.
    EXPECT_EQ(GetChatBalloonCount(), balloons + 2);
    EXPECT_EQ(GetLastChatBalloonText(), u"Five or more");
    EXPECT_EQ(mng_.FindCast(0).cellX, 14);
    EXPECT_TRUE(mng_.UpdateCast(900, 0, 0, 0, 0, 0, 0, 3));
    EXPECT_EQ(mng_.FindCast(0).definitionId, -1) << "gone when no longer present";
    EXPECT_FALSE(mng_.UpdateCast(900, 0, 10, 0, 1, 0, 0, 1)) << "ten combat slots";
    EXPECT_FALSE(mng_.UpdateCast(900, 1, 5, 0, 1, 0, 0, 1)) << "five monster slots";
    // The lines are looked up by the current capture, so the same call that worked for capture 2
    // is refused here.
    mng_.captureId = 99;
    EXPECT_FALSE(mng_.UpdateCast(900, 0, 0, 0, 1, 0, 0, 1)) << "unknown capture";
}

TEST_F(AncientArchStateTest, MarkerCellsAndCaptureSelection) {
    EXPECT_EQ(mng_.GetMarkerPos(1, 0, 0).x, 120);
    EXPECT_EQ(mng_.GetMarkerPos(1, 1, 0).y, 130) << "step 1 falls back to step 0's cell";
    EXPECT_FALSE(mng_.GetMarkerPos(2, 0, 0).Valid());
    EXPECT_FALSE(mng_.GetMarkerPos(1, 2, 0).Valid());
    EXPECT_FALSE(mng_.GetMarkerPos(999, 0, 0).Valid());
    AArchCaptureSelection selection;
    selection.selectedGroup = 4;
    selection.SetAvailableCaptures({7, 9});
    // A new offer puts the group back to the first one, since the old index may not fit the new
    // captures.
    EXPECT_EQ(selection.selectedGroup, 0);
    EXPECT_TRUE(selection.IsCaptureOpen(9));
    EXPECT_FALSE(selection.IsCaptureOpen(8));
    EXPECT_FALSE(mng_.SetStageMap(26, 1));
    EXPECT_TRUE(mng_.SetStageMap(25, 80260000));
    // The setter's stage number is one above the getter's index: stage 25, the highest accepted,
    // is read back at 24.
    EXPECT_EQ(mng_.StageMap(24), 80260000);
}

// Adds what a real window needs: fonts, the hand that presses and drags, and the registered
// windows. TearDown closes the window and empties the hooks before the hand goes, then restores
// the global UI state for the next test.
class AncientArchInfoWndTest : public AncientArchStateTest {
protected:
    void SetUp() override {
        AncientArchStateTest::SetUp();
        hand_ = std::make_unique<test_hand::Hand>();
        RegisterAncientArchWindows();
        mng_.captureId = 2;
    }
    void TearDown() override {
        CloseAncientArchInfoWnd();
        CAncientArchInfoMng::GetHooks() = {};
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
    }
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    // Refers to fonts_, so it must be declared after it: members are built in order and destroyed
    // in reverse. Both exist before SetUp and outlast TearDown, and so cover the window's whole
    // life.
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
};

TEST_F(AncientArchInfoWndTest, SectionsOpenWithEntriesAndScrollToTheNewest) {
    UpdateAncientArchInfoWnd(11);
    CAncientArchInfoWnd& w = CAncientArchInfoWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    EXPECT_FALSE(w.ToggleEnabled(1)) << "an empty section's toggle is off";
    EXPECT_FALSE(w.SectionShown(1));
    // The open window follows the new entries without a call to Relayout. Four of the six rows
    // fit, so the scroll becomes 6 - 4 = 2 and gimmick 3 stands on top.
    for (int32_t id = 1; id <= 6; ++id) mng_.SetGimmick(id, 1, 0, 0, {}, 0);
    EXPECT_TRUE(w.ToggleEnabled(1));
    EXPECT_TRUE(w.SectionShown(1));
    EXPECT_TRUE(w.BarShown(1));
    EXPECT_EQ(mng_.scroll[1], 2) << "the last four rows";
    EXPECT_EQ(w.RowText(1, 0), u"Defeat the hall guards");
    EXPECT_EQ(w.RowText(1, 3), u"Rescue the lost scholar");
    // Emptied, the section closes and its toggle goes off again.
    mng_.ClearLists();
    mng_.ResetCounts();
    w.Relayout();
    EXPECT_FALSE(w.SectionShown(1));
    EXPECT_FALSE(w.ToggleEnabled(1));
}

TEST_F(AncientArchInfoWndTest, CollapseWidthAndLowTime) {
    UpdateAncientArchInfoWnd(11);
    CAncientArchInfoWnd& w = CAncientArchInfoWnd::Instance();
    mng_.SetGimmick(3, 0, 0, 0, {}, 0);
    hand_->Click(test_hand::CaptionIcon(w, CAncientArchInfoWnd::kCollapseIcon));
    EXPECT_TRUE(w.Collapsed());
    EXPECT_FALSE(w.SectionShown(0)) << "collapsed: only the caption";
    w.ExpandOrRelayout();
    EXPECT_FALSE(w.Collapsed());
    EXPECT_TRUE(w.SectionShown(0));
    const int32_t height = w.Height();
    // Both drags go past a limit: the width stops at the maximum or minimum, and the extra 100 px
    // of height are ignored.
    hand_->Resize(w, w.MaxWidth() + 200, height + 100);
    EXPECT_EQ(w.Width(), w.MaxWidth());
    EXPECT_EQ(w.Height(), height) << "the height cannot be dragged";
    hand_->Resize(w, w.MinWidth() - 50, height);
    EXPECT_EQ(w.Width(), w.MinWidth());
    // Under five minutes: red, and the low-time music once.
    w.SetTimeCopy(299, 1000);
    // The copy holds 299 s as of 1000 ms, so no time has passed yet and the text is 4:59, just
    // under the five-minute limit.
    w.Timer(1000);
    EXPECT_EQ(w.TimeText(), u"4:59");
    EXPECT_EQ(w.TimeColour(), 0xFFFF0033u);
    EXPECT_TRUE(mng_.warning);
    // The flag is cleared by hand so that the next tick could set it again. A second later the
    // time is still under five minutes, but the start phase holds back both the warning and the
    // red.
    mng_.warning = false;
    mng_.startPhase = true;
    w.Timer(2000);
    EXPECT_FALSE(mng_.warning) << "not during the start phase";
    EXPECT_EQ(w.TimeColour(), 0xFF86411Fu);
}

}  // namespace
