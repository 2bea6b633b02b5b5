// The story field state: formation and unit orders, revive countdowns, unit
// status, gimmick rows with their effects and markers, casts with their talk
// lines, the gimmick music and the walls, on a world the test controls.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/look_soul_tables.h"
#include "game/story_unit_state.h"
#include "game/tests/fake_story_world.h"

namespace {

using story_world_test::FakeStoryWorld;
using story_world_test::StartedEffect;

// One "aa_gimmick.csv" row: every cell -1 unless set.
class GimmickRowText {
public:
    // A row has 69 cells, with the id in 0 and the name in 1. Kind 0 takes effects from 3 (five
    // points of four cells), markers from 23 (three of three cells) and music at 32 and 33; the
    // other kind repeats this from 35, 55 and 64. Cell 34 holds the shared music number.
    GimmickRowText(int32_t id, const std::string& name) : cols_(69, "-1") {
        cols_[0] = std::to_string(id);
        cols_[1] = name;
    }
    // The cells are ordered x, y, effect, lifetime, unlike the parameters. Effect(0, 1, 3002, 6,
    // 7, 2000) has base 3 + 4 = 7 and fills cells 7 to 10 with 6, 7, 3002, 2000. A point above 4
    // would run into the marker cells.
    GimmickRowText& Effect(int32_t kind, int32_t point, int32_t effectId, int32_t x, int32_t y, int32_t lifetime) {
        const int32_t base = (kind == 0 ? 3 : 35) + 4 * point;
        Set(base, x).Set(base + 1, y).Set(base + 2, effectId).Set(base + 3, lifetime);
        return *this;
    }
    // Marker(1, 1, 80, 3, 4) has base 55 + 3 = 58 and fills cells 58 to 60 with 80, 3, 4.
    GimmickRowText& Marker(int32_t kind, int32_t d, int32_t cast, int32_t x, int32_t y) {
        const int32_t base = (kind == 0 ? 23 : 55) + 3 * d;
        return Set(base, cast).Set(base + 1, x).Set(base + 2, y);
    }
    // The music of a kind: enabling NPC, priority; the music number is shared.
    GimmickRowText& Music(int32_t kind, int32_t npc, int32_t priority, int32_t number) {
        // Because cell 34 serves both kinds, setting music for both on one row keeps only the
        // number given last.
        const int32_t base = kind == 0 ? 32 : 64;
        return Set(base, npc).Set(base + 1, priority).Set(34, number);
    }
    // The index is not checked, so it must lie in 0..68. Returning the object lets the setters be
    // chained.
    GimmickRowText& Set(int32_t col, int32_t value) {
        cols_[static_cast<size_t>(col)] = std::to_string(value);
        return *this;
    }
    // Cells are joined without quoting, so a name must not contain a comma.
    std::string Text() const {
        std::string out;
        for (size_t i = 0; i < cols_.size(); ++i) out += (i ? "," : "") + cols_[i];
        return out + "\n";
    }

private:
    std::vector<std::string> cols_;
};

// All rows go to the container in one text. The ASSERT returns only from this helper, so after a
// failed load the calling test still goes on.
void LoadGimmicks(std::initializer_list<GimmickRowText> rows) {
    std::string text;
    for (const GimmickRowText& r : rows) text += r.Text();
    ASSERT_TRUE(CGimmickContainer::Instance().Load(text.data(), text.size()));
}

// The tests drive the one shared StoryUnitState and read its public fields, while the fake world
// supplies clock, map and characters and records what the state asks of it.
class StoryUnitStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto world = std::make_unique<FakeStoryWorld>();
        // The raw pointer is taken before the move, since ownership goes to SetStoryFieldWorld. It
        // may be used only while that world stays installed.
        world_ = world.get();
        SetStoryFieldWorld(std::move(world));
        GetStoryFieldWindowHooks() = StoryFieldWindowHooks{};
        state().Reset();
        // Forgets any stops the Reset above caused, so a test sees only its own.
        world_->stopped.clear();
    }
    // The state is reset while the fake is still installed, so whatever it winds down goes to the
    // fake. After the last call world_ must not be used.
    void TearDown() override {
        state().Reset();
        GetStoryFieldWindowHooks() = StoryFieldWindowHooks{};
        SetStoryFieldWorld(nullptr);
    }
    static StoryUnitState& state() { return StoryUnitState::Get(); }
    // Keeps the stored order, which the sorting test relies on. `section` indexes the rows
    // unchecked.
    std::vector<int32_t> Listed(int32_t section) const {
        std::vector<int32_t> ids;
        for (const GimmickRow& r : StoryUnitState::Get().rows[static_cast<size_t>(section)]) ids.push_back(r.gimmickId);
        return ids;
    }
    FakeStoryWorld* world_ = nullptr;
};

// The map kind picks the list that is searched: kind 18 uses the formation, kind 11 uses it only
// during a capture, and kind 3 uses the order list, so 101 is not found there even with capture
// on.
TEST_F(StoryUnitStateTest, ContainsUnitByMapKindCaptureAndOrderList) {
    const int32_t ids[] = {101, 102, 0, 0};
    state().SetFormation(ids, nullptr, nullptr, 4);
    // One refresh for the whole call, not one per unit.
    EXPECT_EQ(world_->itemRefreshes, 1);
    struct Case {
        int32_t mapKind;
        bool capture;
        int32_t id;
        bool contained;
    };
    const Case cases[] = {
        {18, false, 101, true},  {18, false, -1, false}, {18, false, 0, true} /* empty slots hold 0 */,
        {18, false, 103, false}, {11, false, 101, false}, {11, true, 102, true},
        {3, true, 101, false},   {3, false, 55, true} /* order list */,
    };
    world_->orderList = {55};
    for (const Case& c : cases) {
        world_->mapKind = c.mapKind;
        world_->capture = c.capture;
        EXPECT_EQ(StoryUnitState::ContainsUnit(c.id), c.contained) << c.mapKind << " " << c.capture << " " << c.id;
    }
}

TEST_F(StoryUnitStateTest, FormationAndOrdersKeepTheirBounds) {
    std::vector<int32_t> twelve(12);
    for (int32_t i = 0; i < 12; ++i) twelve[static_cast<size_t>(i)] = 200 + i;
    // Twelve ids are offered, and slot 8 holds 200 + 8 = 208. The shorter call below writes slots
    // 0 to 3 only, so slot 4 still has 204 from here.
    state().SetFormation(twelve.data(), nullptr, nullptr, 12);
    EXPECT_EQ(state().formation[8].memberId, 208);
    const int32_t four[] = {1, 2, 3, 4};
    const uint8_t attrs[] = {9, 9, 9, 9};
    state().SetFormation(four, attrs, nullptr, 4);
    EXPECT_EQ(state().formation[3].memberId, 4);
    EXPECT_EQ(state().formation[3].attributeA, 9);
    EXPECT_EQ(state().formation[4].memberId, 204) << "slots past the count stay";
    // Without an id array the count of 3 is not acted on, and slot 0 keeps its 1.
    state().SetFormation(nullptr, nullptr, nullptr, 3);
    EXPECT_EQ(state().formation[0].memberId, 1);

    // One array per order field, indexed by unit: reaction, battle, move. Unit 1 therefore gets
    // reaction 2, battle 1 and move 0.
    const uint8_t r[] = {1, 2, 0, 2}, b[] = {2, 1, 1, 2}, m[] = {1, 0, 1, 1};
    state().SetUnitOrders(r, b, m, 4);
    EXPECT_EQ(state().orders[2].move, 1);
    // Neither this call for index 3 nor the next one for unit 0 may disturb unit 1, whose reaction
    // must still be the 2 from the arrays.
    state().SetUnitOrder(3, 2, 2, 0);
    state().SetUnitOrder(0, 0, 0, 0);
    EXPECT_EQ(state().orders[0].reaction, 0);
    EXPECT_EQ(state().orders[1].reaction, 2);
    state().ClearUnitOrders();
    EXPECT_EQ(state().orders[1].battle, 0);
}

// The remaining time is worked out from the world's millisecond clock when it is asked for: 3200
// ms into 5 s reads 2, and 7200 ms in reads 0 rather than a negative number.
TEST_F(StoryUnitStateTest, ReviveCountdowns) {
    // The unit needs a status before its countdown can be read; unit 1 has none and gives -1
    // below.
    state().UpdateUnitStatus(0, {1, 2, 3}, 1, 4, 5, {100, 90, 80});
    state().SetReviveCountdown(0, 5);
    EXPECT_TRUE(state().orders[0].IsDown());
    world_->now += 3200;
    EXPECT_EQ(state().GetReviveCountdown(0), 2);
    world_->now += 4000;  // 7 s after the start
    EXPECT_EQ(state().GetReviveCountdown(0), 0);
    EXPECT_EQ(state().orders[0].revivable, 1);
    EXPECT_EQ(state().GetReviveCountdown(1), -1) << "no such unit";
    EXPECT_EQ(state().orders[1].revivable, 0);
    // A countdown of 0 makes the unit revivable at once, while -1 takes it out of the down state.
    state().SetReviveCountdown(1, 0);
    EXPECT_EQ(state().orders[1].revivable, 1);
    state().SetReviveCountdown(1, -1);
    EXPECT_FALSE(state().orders[1].IsDown());
    state().SetReviveCountdown(3, 9);  // ignored
    state().ResetUnitOrders();
    EXPECT_FALSE(state().orders[0].IsDown());
}

TEST_F(StoryUnitStateTest, UnitStatusKeepsWhatIsNotGivenAndRefreshesTheWindow) {
    int32_t titles = 0, whole = 0;
    StoryFieldWindowHooks& hooks = GetStoryFieldWindowHooks();
    // Reports an open window, so that the two refresh hooks have something to refresh. The
    // counters tell a whole rebuild from a title update.
    hooks.unitWindowExists = [] { return true; };
    hooks.refreshUnitTitle = [&] { ++titles; };
    hooks.refreshUnitWindow = [&] { ++whole; };
    state().UpdateUnitStatus(1, {5, 6, 7}, 1, 300, 20, {10, 20, 30});
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(state().GetUnitCount(), 2);
    // A -1 keeps the stored value, so {5, 6, 7} with {-1, 8, -1} becomes {5, 8, 7} and `present`
    // stays 1. Position and health are replaced on each update, and as the unit is already known
    // only its title is refreshed.
    state().UpdateUnitStatus(1, {-1, 8, -1}, -1, 3, 4, {1, 2, 3});
    EXPECT_EQ(titles, 1);
    const UnitStatus* s = state().FindUnitStatus(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->present, 1);
    EXPECT_EQ(s->memberValues, (std::array<int32_t, 3>{5, 8, 7}));
    EXPECT_EQ(s->x, 3);
    EXPECT_EQ(s->health, (std::array<uint8_t, 3>{1, 2, 3}));
    state().UpdateUnitStatus(7, {}, 1, 0, 0, {});
    EXPECT_EQ(state().GetUnitCount(), 2) << "unit 7 does not exist";
}

TEST_F(StoryUnitStateTest, RowsAreSortedByKindAndHiddenRowsAreTrackedOnly) {
    LoadGimmicks({GimmickRowText(501, "A"), GimmickRowText(502, "B"), GimmickRowText(503, "C"),
                  GimmickRowText(504, "D"), GimmickRowText(509, "")});
    state().UpdateGimmickRow(501, 0, 0, 0, nullptr, 0);
    state().UpdateGimmickRow(502, 0, 1, 0, nullptr, 0);
    state().UpdateGimmickRow(503, 0, 0, 0, nullptr, 0);
    state().UpdateGimmickRow(504, 0, 2, 0, nullptr, 0);
    // Higher kinds come first, and rows of equal kind keep their order of arrival: 504 has kind 2,
    // 502 kind 1, then 501 before 503.
    EXPECT_EQ(Listed(0), (std::vector<int32_t>{504, 502, 501, 503}));
    EXPECT_EQ(state().rowCount[0], 4);
    EXPECT_EQ(state().pendingClearAnnounce, 0);

    // Set to a value that the section 0 rows did not leave, so that a change made by the section 1
    // rows below would show.
    state().pendingClearAnnounce = -1;
    // Gimmick 509 has an empty name, so it goes to hiddenRows and not into the section's list.
    state().UpdateGimmickRow(509, 1, 1, 0, nullptr, 0);
    EXPECT_TRUE(state().rows[1].empty());
    ASSERT_EQ(state().hiddenRows.size(), 1u);
    const int32_t values[] = {4, 9};
    state().UpdateGimmickRow(509, 1, 1, 1, values, 2);
    EXPECT_EQ(state().hiddenRows[0].flags, 0) << "same kind: nothing changes";
    EXPECT_EQ(state().hiddenRows[0].countA, -1);
    state().UpdateGimmickRow(777, 0, 0, 0, nullptr, 0);  // no gimmick record
    EXPECT_EQ(state().rowCount[0], 4);

    // Starts at -1, which is no section, so the later 1 proves that the hook ran.
    int32_t sectionRows = -1;
    GetStoryFieldWindowHooks().infoRowAdded = [&](int32_t s) { sectionRows = s; };
    LoadGimmicks({GimmickRowText(505, "E")});
    state().UpdateGimmickRow(505, 1, 0, 0, nullptr, 0);
    EXPECT_EQ(sectionRows, 1);
    EXPECT_EQ(state().pendingClearAnnounce, -1) << "section 1 leaves the announcement";
}

// The flags say what the values mean: bit 0 announces the two counts, bit 1 the time. With both,
// {2, 10, 30} fills countA, countB and timeLeft; with bit 1 alone, the first value is already the
// time.
TEST_F(StoryUnitStateTest, RowValuesByFlagsAndTheTimeTick) {
    LoadGimmicks({GimmickRowText(601, "T")});
    const int32_t three[] = {2, 10, 30};
    state().UpdateGimmickRow(601, 0, 0, 3, three, 3);
    // A reference into the section's rows. It holds because the later updates rewrite this row in
    // place; adding another row could move it.
    GimmickRow& row = state().rows[0][0];
    EXPECT_EQ(row.countA, 2);
    EXPECT_EQ(row.countB, 10);
    EXPECT_EQ(row.timeLeft, 30);
    const int32_t one[] = {10};
    state().UpdateGimmickRow(601, 0, 0, 2, one, 1);
    EXPECT_EQ(row.timeLeft, 10);
    EXPECT_EQ(row.countA, 2) << "bit 1 only: counts kept";
    state().UpdateGimmickRow(601, 0, 0, 1, one, 1);
    EXPECT_EQ(row.countB, -1) << "a value not sent reads -1";
    // The last update left only the count bit, so the time bit is set by hand for the tick to
    // count this row down.
    row.flags = 2;

    // Only whole seconds are taken: 2500 ms lowers 10 to 8, and the stamp moves to the present, so
    // the odd 500 ms are dropped. The next 400 ms change nothing and the tick returns false; a
    // long gap stops at 0.
    world_->now += 2500;
    EXPECT_TRUE(state().TickGimmickTimes());
    EXPECT_EQ(row.timeLeft, 8);
    EXPECT_EQ(row.timeStamp, world_->now);
    world_->now += 400;
    EXPECT_FALSE(state().TickGimmickTimes());
    world_->now += 60000;
    EXPECT_TRUE(state().TickGimmickTimes());
    EXPECT_EQ(row.timeLeft, 0);
}

// The third point of gimmick 701 has x = -1 and is not started, so three effects run in all: two
// timed ones and the unlimited one of 702, whose lifetime is -1.
TEST_F(StoryUnitStateTest, GimmickEffectsStartOnceAndStopOneAtATime) {
    LoadGimmicks({GimmickRowText(701, "Gate")
                      .Effect(0, 0, 3001, 4, 5, 2000)
                      .Effect(0, 1, 3002, 6, 7, 2000)
                      .Effect(0, 2, 3003, -1, 7, 2000)
                      .Marker(0, 0, 0, 11, 12),
                  GimmickRowText(702, "Tower").Effect(0, 0, 3100, 1, 1, -1)});
    state().UpdateGimmickRow(701, 0, 0, 0, nullptr, 0);
    state().UpdateGimmickRow(702, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(world_->started, (std::vector<StartedEffect>{{3001, 4, 5}, {3002, 6, 7}, {3100, 1, 1}}));
    ASSERT_FALSE(world_->markers.empty());
    EXPECT_EQ(world_->markers[0], (std::array<int32_t, 4>{0, StoryUnitState::kGimmickMarkerEffect, 11, 12}));
    state().ShowGimmickEffects(701, 0);
    EXPECT_EQ(world_->started.size(), 3u) << "running points are not started again";

    // One millisecond past the lifetime of 2000. Time alone stops nothing; the effects end when
    // ExpireGimmickEffects is called.
    world_->now += 2001;
    state().ExpireGimmickEffects();
    EXPECT_EQ(world_->stopped, (std::vector<int32_t>{10, 11})) << "both points of the timed gimmick";
    EXPECT_EQ(state().effectRuns.count(701), 0u);
    EXPECT_EQ(state().effectRuns.count(702), 1u) << "the unlimited one runs on";
    EXPECT_EQ(state().gimmickMarkers.count(701), 0u);

    // Neither 0 nor an id that is not running stops anything; only -1 means all gimmicks, and it
    // clears the markers as well.
    state().StopGimmickEffects(0);
    state().StopGimmickEffects(999);
    EXPECT_EQ(state().effectRuns.size(), 1u);
    state().StopGimmickEffects(-1);
    EXPECT_TRUE(state().effectRuns.empty());
    EXPECT_TRUE(state().gimmickMarkers.empty());
}

TEST_F(StoryUnitStateTest, AFailedEffectIsNoInstance) {
    LoadGimmicks({GimmickRowText(711, "Bad").Effect(0, 0, 3001, 4, 5, 100),
                  GimmickRowText(712, "Good").Effect(0, 0, 3002, 4, 5, -1)});
    // Started before the failure is switched on, so that a healthy effect is running which a wrong
    // stop could hit.
    state().UpdateGimmickRow(712, 0, 0, 0, nullptr, 0);
    world_->effectsFail = true;
    state().UpdateGimmickRow(711, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(state().effectRuns.count(711), 0u);
    // Well past the 100 ms lifetime of the failed effect. Since it left no run behind, there is
    // nothing to expire.
    world_->now += 5000;
    state().ExpireGimmickEffects();
    EXPECT_TRUE(world_->stopped.empty()) << "the failed effect's expiry stops nothing";
    EXPECT_EQ(state().effectRuns.count(712), 1u);
}

TEST_F(StoryUnitStateTest, MarkerPositionsFallBackAndFollowCasts) {
    LoadGimmicks({GimmickRowText(801, "M").Marker(0, 0, 0, 10, 20).Marker(1, 1, 80, 3, 4)});
    const GimmickRecord* g = CGimmickContainer::Instance().Find(801);
    ASSERT_NE(g, nullptr);
    // The fallback goes one way: kind 1 without a marker takes that of kind 0, but kind 0 without
    // one gives -1, -1 even though kind 1 has a place for that point.
    EXPECT_EQ(state().GetGimmickMarkerPos(801, 1, 0, *g), (std::array<int32_t, 2>{10, 20})) << "kind 1 falls back";
    EXPECT_EQ(state().GetGimmickMarkerPos(801, 0, 1, *g), (std::array<int32_t, 2>{-1, -1}));
    // No cast has been added yet, so the table's own place 3, 4 is used; after the update below
    // the cast's position replaces it.
    EXPECT_EQ(state().GetGimmickMarkerPos(801, 1, 1, *g), (std::array<int32_t, 2>{3, 4}));
    state().fieldId = 5;
    world_->charas = {900};
    state().UpdateCast(900, 1, 0, 0, 1, 40, 41, 255);
    EXPECT_EQ(state().GetGimmickMarkerPos(801, 1, 1, *g), (std::array<int32_t, 2>{40, 41})) << "the cast's place";
}

TEST_F(StoryUnitStateTest, CastsAreAddedMovedAndErased) {
    state().fieldId = 5;
    world_->columns = {70, 4, 80, -1};
    world_->charas = {900};
    // The character is not listed, since its state column is -1, yet its extra info is still
    // recorded by the world.
    state().UpdateCast(900, 1, 2, 0, 1, 1, 1, 50);  // monster state below 0
    EXPECT_TRUE(state().casts.empty());
    EXPECT_EQ(world_->infoEx, (std::vector<std::pair<int32_t, int32_t>>{{1, 900}}));

    state().UpdateCast(901, 0, 2, 1, 1, 300, 7, 60);
    ASSERT_EQ(state().casts.count(2), 1u);
    const CastEntry& npc = state().casts.at(2);
    EXPECT_EQ(npc.name, u"Guard");
    EXPECT_EQ(npc.markerState, 4) << "states 3..5 follow the variant";
    // Coordinates are kept as one byte: 300 & 0xFF = 44.
    EXPECT_EQ(npc.x, 300 & 0xFF);
    EXPECT_EQ(state().FindCastById(70), &npc);
    // The same index updates the existing entry in place, and a present value of 0 then removes
    // it.
    state().UpdateCast(901, 0, 2, 1, 1, 8, 9, 61);
    EXPECT_EQ(state().casts.at(2).y, 9);
    state().UpdateCast(901, 0, 2, 1, 0, 8, 9, 61);
    EXPECT_TRUE(state().casts.empty());
    // 0x80 read as a signed byte is -128, so it does not count as present although it is not zero.
    state().UpdateCast(902, 0, 3, 1, 0x80, 8, 9, 61);  // present below 0 as a byte
    EXPECT_TRUE(state().casts.empty());
    state().fieldId = 6;
    state().UpdateCast(903, 0, 3, 1, 1, 8, 9, 61);
    EXPECT_TRUE(state().casts.empty()) << "no story field record";
}

TEST_F(StoryUnitStateTest, CastTalkShowsTheStageAValueEnters) {
    state().fieldId = 5;
    // Each line holds an action, the upper end of its stage and the text. The ends 100, 70 and 30
    // put 80 and 75 in the first stage, 50 in the second and 20 in the third.
    world_->talk = {{0, 100, u"fresh"}, {0, 70, u"hurt"}, {7, 30, u"failing"}};
    // The last two arguments are the new value and the one before it; -1 stands for no earlier
    // value, so the first stage counts as entered.
    state().ShowCastTalk(900, 1, 0, 80, -1);
    EXPECT_EQ(world_->balloons, (std::vector<std::u16string>{u"fresh"})) << "80 lies in the stage up to 100";
    state().ShowCastTalk(900, 1, 0, 75, 80);
    EXPECT_EQ(world_->balloons.size(), 1u) << "same stage: no new line";
    EXPECT_TRUE(world_->infos.empty());
    state().ShowCastTalk(900, 1, 0, 50, 75);
    EXPECT_EQ(world_->balloons.back(), u"hurt");
    EXPECT_EQ(world_->infos, (std::vector<std::array<int32_t, 4>>{{900, 80, 1, 50}})) << "the action of the line passed";
    state().ShowCastTalk(900, 1, 0, 20, 50);
    EXPECT_EQ(world_->balloons.back(), u"failing");
    // Without talk lines even the jump from 20 to 90 adds no balloon to the three already shown.
    world_->talk.clear();
    state().ShowCastTalk(900, 1, 0, 90, 20);
    EXPECT_EQ(world_->balloons.size(), 3u);
}

TEST_F(StoryUnitStateTest, GimmickMusicFollowsItsSpeaker) {
    // The first song names no NPC and plays without a speaker. The second has the higher priority,
    // 5 against 2, but needs NPC 44.
    LoadGimmicks({GimmickRowText(901, "Song").Music(0, 0, 2, 1500), GimmickRowText(902, "Bell").Music(0, 44, 5, 1600)});
    // The music playing before the first gimmick song, which the state must remember in
    // bgmToRestore.
    world_->playing = 1020;
    state().UpdateGimmickRow(901, 0, 0, 0, nullptr, 0);
    state().SelectGimmickBgm();
    EXPECT_EQ(world_->music, (std::vector<int32_t>{1500}));
    EXPECT_EQ(state().bgmToRestore, 1020);
    EXPECT_EQ(state().gimmickBgmPriority, 2);

    // NPC 44 resolves to character 4400, which exists and is near, so the second song can take
    // over.
    world_->npcsNear[44] = 4400;
    world_->charas = {4400};
    world_->near[4400] = true;
    state().UpdateGimmickRow(902, 1, 0, 0, nullptr, 0);
    state().SelectGimmickBgm();
    EXPECT_EQ(world_->music.back(), 1600);
    EXPECT_EQ(state().gimmickBgmSpeaker, 4400);

    world_->near[4400] = false;
    // With the field's own music set, leaving the speaker requests 1077 and not the remembered
    // 1020.
    state().fieldBgmSet = true;
    state().fieldBgm = 1077;
    state().SelectGimmickBgm();
    EXPECT_EQ(world_->music.back(), 1077) << "back to the field's music";
    EXPECT_EQ(state().gimmickBgmSpeaker, 0);
    EXPECT_EQ(state().gimmickBgmPriority, 0);

    // Once the field has ended no more music is requested, which the unchanged number of requests
    // shows.
    state().fieldEnded = true;
    const size_t requests = world_->music.size();
    state().SelectGimmickBgm();
    EXPECT_EQ(world_->music.size(), requests);
}

TEST_F(StoryUnitStateTest, WallsRunAlongWalkableBorders) {
    // Each wall is two corners and an effect. The area from 0, 0 to 2, 2 has 8 border cells, less
    // the unwalkable 0, 1, which makes 7. The last wall has effect 0 and starts nothing.
    world_->walls = {{2, 2, 2, 2, 4000}, {0, 0, 2, 2, 4001}, {5, 5, 6, 6, 0}};
    for (int32_t x = 0; x <= 2; ++x)
        for (int32_t y = 0; y <= 2; ++y) world_->walkable.insert({x, y});
    world_->walkable.erase({0, 1});
    state().ShowWallEffects();
    EXPECT_EQ(world_->started.front(), (StartedEffect{4000, 2, 2}));
    EXPECT_EQ(world_->started.size(), 1u + 7u) << "the one-cell wall, then the border but its unwalkable cell";
    EXPECT_EQ(state().wallEffects.size(), 8u);
    // On this map kind the call stops all 8 running wall effects and starts no new ones.
    world_->mapKind = 3;
    state().ShowWallEffects();
    EXPECT_TRUE(state().wallEffects.empty());
    EXPECT_EQ(world_->stopped.size(), 8u);
}

}  // namespace
