// The chip panel's rules: released cells, placements and their refusals,
// engage chips, skill levels with overflow and stacking, the stock, loaded
// and saved pages and the estimate's rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/chip_tables.h"
#include "effect/skill_records.h"
#include "windows/card/demic_panel_store.h"
#include "windows/card/tests/demic_test_tables.h"

namespace {

using namespace demic_test;

// The store is a single shared instance, so SetUp clears it, gives it fresh hooks and releases its
// cells anew. The hooks read and write the fixture's members, which lets a test change the level
// or the Ctrl key and see what the store asked or refused.
class DemicPanelStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadDemicTestTables();

        DemicPanelStore& store = Store();
        store.Clear();
        // Replacing the whole hook set first drops whatever hooks an earlier test left, including
        // ones that are not set again below.
        store.Hooks() = DemicPanelHooks{};
        store.Hooks().ownLevel = [this] { return level; };
        store.Hooks().ctrlHeld = [this] { return ctrl; };
        store.Hooks().refuse = [this](const char* key) { refusals.emplace_back(key); };
        store.Hooks().askStackAmount = [this](int32_t item, int32_t limit) { asked.push_back({item, limit}); };
        // 81 * 6 releases six full pages and, being above 405, also turns stacking on. The two
        // flags that follow belong to the extra pages 6 and 7, here on and off.
        store.Init(81 * 6, true, false);
    }
    void TearDown() override {
        // The lambdas hold this fixture's address and the store outlives the fixture, so the hooks
        // have to go before the members do.
        Store().Hooks() = DemicPanelHooks{};
        Store().Clear();
        SetSkillEffectRecords({});
    }
    static DemicPanelStore& Store() { return DemicPanelStore::Instance(); }
    // Looks up the chip first and its model second. The chip must be in the table, because the
    // first result is used without a null check.
    static const ChipModelRecord* Model(int chipId) {
        return CChipModelContainer::Instance().Find(CChipContainer::Instance().Find(chipId)->modelId);
    }
    static const ChipRecord& Chip(int chipId) { return *CChipContainer::Instance().Find(chipId); }
    // Lays a chip as the window does after a drop from the list.
    static int32_t Lay(int chipId, int page, int column, int row, bool force = false) {
        // The first argument 1 means a fresh drop. A result of 0 means that a new chip was laid,
        // and the group count and the effect are applied for that result alone.
        const int32_t r = Store().PlaceChip(1, chipId, 1, page, Model(chipId), column, row, force);
        if (r == 0) {
            Store().AddToGroup(chipId, 1);
            // lastKey is the key that PlaceChip has just given the new chip, so the effect must be
            // applied before another chip is laid on the page. The last argument is the anchor's
            // cell: column 2, row 1 is 1 * 9 + 2 = 11.
            Store().ApplyChipEffect(Chip(chipId), true, Store().Page(page).lastKey, page, true, row * 9 + column);
        }
        return r;
    }
    // Takes a chip off as the window's double click does.
    static void Remove(int page, int cell) {
        // The key and the chip id are read before the lift, which empties the cell. The effect is
        // taken back first as well, while the chip still lies on the page and its engaged state
        // can be seen.
        const int32_t key = Store().Page(page).cells[static_cast<size_t>(cell)].key;
        const int16_t id = Store().Page(page).cells[static_cast<size_t>(cell)].chipId;
        Store().ApplyChipEffect(Chip(id), false, key, page, true, cell);
        const DemicLiftedChip lifted = Store().LiftChip(page, cell);
        // A stacked cell can hold several chips, so the group count falls by the lifted amount,
        // not by 1.
        Store().AddToGroup(lifted.chipId, -lifted.amount);
    }
    // The parentheses of this call keep the commas of a braced list together. Bare braces would be
    // split into several arguments by the EXPECT_EQ macro.
    static std::array<int16_t, 6> Statuses(std::array<int16_t, 6> v) { return v; }
    // Returns null when the skill has no entry. The pointer goes into the store's own list, so the
    // tests ask for it again after a change instead of keeping it.
    const DemicSkillEntry* Skill(uint16_t id) const {
        for (const DemicSkillEntry& e : Store().Skills()) {
            if (e.skillId == id) return &e;
        }
        return nullptr;
    }

    int32_t level = 50;
    bool ctrl = false;
    // The text keys passed to the refuse hook, in the order the checks refused.
    std::vector<std::string> refusals;
    // Pairs of chip item and highest amount, as the store handed them to the quantity dialog.
    std::vector<std::pair<int32_t, int32_t>> asked;
};

TEST_F(DemicPanelStoreTest, CellsAreReleasedAsASquareGrowingFromTheTopLeft) {
    struct Case {
        int32_t released;
        int32_t page;
        std::vector<int32_t> open, closed;
    };
    // A cell's index is row * 9 + column, and the count fills pages of 81 in turn. With 10
    // released, nine cells make the 3 x 3 square and the tenth is cell 3, the top of the next
    // column. With 82, page 0 is full and page 1 has its cell 0. With 405, pages 0 to 4 are full
    // and page 5 has none.
    const std::vector<Case> cases = {
        {0, 0, {}, {0, 1, 9, 80}},
        {1, 0, {0}, {1, 9, 10}},
        {4, 0, {0, 1, 10, 9}, {2, 11, 18}},
        {10, 0, {0, 1, 10, 9, 2, 11, 20, 19, 18, 3}, {12, 27}},
        {81, 0, {0, 8, 72, 80}, {}},
        {82, 1, {0}, {1, 9}},
        {405, 4, {0, 80}, {}},
        {405, 5, {}, {0}},
    };
    for (const Case& c : cases) {
        Store().Init(c.released, false, true);
        for (const int32_t cell : c.open) {
            EXPECT_TRUE(Store().IsReleased(c.page, cell)) << c.released << " page " << c.page << " cell " << cell;
            EXPECT_EQ(Store().Page(c.page).cells[static_cast<size_t>(cell)].released, 1);
        }
        for (const int32_t cell : c.closed) {
            EXPECT_FALSE(Store().IsReleased(c.page, cell)) << c.released << " page " << c.page << " cell " << cell;
        }
        // Stacking depends on the released count: it starts at 405, which is five full pages.
        EXPECT_EQ(Store().Stacking(), c.released >= 405);
        // Pages 6 and 7 follow their own flags and not the count, so page 7 is open even when 0
        // cells are released.
        EXPECT_FALSE(Store().IsReleased(6, 0)) << "page 6's flag is off";
        EXPECT_TRUE(Store().IsReleased(7, 80));
    }
}

TEST_F(DemicPanelStoreTest, PlacementsAndTheirRefusals) {
    struct Case {
        const char* what;
        int chip;
        int column, row;
        bool force;
        int32_t result;
        const char* line;
    };
    // Page 0 holds a status chip at (4, 4) first; only cells of the 6 x 6
    // square (36 released cells) are released on page 0 with 36.
    const std::vector<Case> cases = {
        {"a free released cell", kStatusChip, 0, 0, false, 0, "CHIPEQUIP: successed (id:1)(x:0)(y:0)\n"},
        {"the bar's anchor in the middle", kBarChip, 2, 1, false, 0, "CHIPEQUIP: successed (id:2)(x:2)(y:1)\n"},
        {"the bar one column off the right edge", kBarChip, 8, 8, false, -1,
         "CHIPEQUIP: failed chip over (id:2)(x:8)(y:8)\n"},
        {"the bar's left piece off the page", kBarChip, 0, 3, false, -1, "NO\n"},
        {"an unreleased cell", kStatusChip, 7, 0, false, -1,
         "CHIPEQUIP: failed panel no release (id:1)(x:7)(y:0)(err:7)\n"},
        {"an unreleased cell with force", kStatusChip, 7, 0, true, 0, "CHIPEQUIP: successed (id:1)(x:7)(y:0)\n"},
        {"a cell holding a chip", kBarChip, 4, 4, false, -1,
         "CHIPEQUIP: failed already chip equip (id:2)(x:4)(y:4)(err:40)\n"},
        {"a chip the table lacks", 99, 5, 5, false, -1, ""},
        {"a chip without a shape", 7, 5, 5, false, -1, ""},
    };
    for (const Case& c : cases) {
        // A new Init empties the page, so a case does not meet the chips of the one before it. 36
        // cells open columns 0 to 5 of rows 0 to 5, which leaves column 7 closed.
        Store().Init(36, false, false);
        // The first chip prints its own success line. Capturing and dropping it keeps it out of
        // the text compared below.
        testing::internal::CaptureStdout();
        ASSERT_EQ(Lay(kStatusChip, 0, 4, 4), 0);
        testing::internal::GetCapturedStdout();
        // This is a copy, not a reference, so it keeps the page as it was before the call.
        const DemicPage before = Store().Page(0);
        // Chip 99 has no record, so model 1 is passed in its place. The refusal then comes from
        // the missing chip and not from a missing model.
        const ChipRecord* chip = CChipContainer::Instance().Find(c.chip);
        const ChipModelRecord* model =
            CChipModelContainer::Instance().Find(chip ? chip->modelId : 1);
        testing::internal::CaptureStdout();
        EXPECT_EQ(Store().PlaceChip(1, c.chip, 1, 0, model, c.column, c.row, c.force), c.result) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line) << c.what;
        if (c.result < 0) {
            EXPECT_EQ(Store().Page(0).lastKey, before.lastKey) << c.what << ": a refusal changes nothing";
            for (int i = 0; i < 81; ++i) {
                EXPECT_EQ(Store().Page(0).cells[static_cast<size_t>(i)].chipId, before.cells[static_cast<size_t>(i)].chipId)
                    << c.what;
            }
        }
    }
    // A laid bar: three cells of one key, the middle one the anchor.
    Store().Init(36, false, false);
    testing::internal::CaptureStdout();
    ASSERT_EQ(Lay(kBarChip, 0, 2, 1), 0);
    testing::internal::GetCapturedStdout();
    const DemicPage& page = Store().Page(0);
    // The anchor at column 2, row 1 is cell 11, and the bar reaches one cell to either side, 10
    // and 12.
    EXPECT_EQ(page.cells[10].key, 1);
    EXPECT_EQ(page.cells[11].key, 1);
    EXPECT_EQ(page.cells[12].key, 1);
    EXPECT_TRUE(page.cells[11].IsAnchor());
    EXPECT_FALSE(page.cells[10].IsAnchor());
    // The statuses start from 5, and the bar adds its 10 once although it covers three cells. The
    // group count below is likewise 1 for the whole chip.
    EXPECT_EQ(Store().Statuses()[0], 5 + 10);
    EXPECT_EQ(Store().GroupCount(0), 1);
}

TEST_F(DemicPanelStoreTest, AnEngageChipDoublesItsNeighbourUntilItLeaves) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(Lay(kStatusChip, 0, 0, 0), 0);
    // The status chip gives 1 to 6 on top of the base of 5.
    EXPECT_EQ(Store().Statuses(), Statuses({6, 7, 8, 9, 10, 11}));
    ASSERT_EQ(Lay(10000, 0, 1, 0), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Store().Page(0).cells[0].engaged, 1);
    // The engaged chip counts twice, so the first status is 5 + 2 * 1 = 7 and the last is 5 + 2 *
    // 6 = 17.
    EXPECT_EQ(Store().Statuses(), Statuses({7, 9, 11, 13, 15, 17}));
    EXPECT_EQ(Store().Page(0).engageCount, 1);
    // An engage slot stores the cell of its chip, here 1. Cell 0 is a valid value, so a free slot
    // is marked by -1.
    EXPECT_EQ(Store().Page(0).engageSlots[0], 1);
    // Removing the engage chip frees its slot and halves the neighbour again.
    Remove(0, 1);
    EXPECT_EQ(Store().Page(0).cells[0].engaged, 0);
    EXPECT_EQ(Store().Statuses(), Statuses({6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(Store().Page(0).engageCount, 0);
    EXPECT_EQ(Store().Page(0).engageSlots[0], -1);
    EXPECT_EQ(Store().refillSlot, 0);
    Remove(0, 0);
    EXPECT_EQ(Store().Statuses(), Statuses({5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(Store().GroupCount(0), 0);
}

TEST_F(DemicPanelStoreTest, AChipOnAnExtraPageWhoseFlagLapsedGivesNothing) {
    Store().Init(81, false, true);
    testing::internal::CaptureStdout();
    // Page 6's flag is off, so force is needed to lay a chip there at all.
    ASSERT_EQ(Lay(10000, 6, 1, 0, true), 0);
    ASSERT_EQ(Lay(kStatusChip, 6, 0, 0, true), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Store().Page(6).cells[0].engaged, 0) << "a chip on an unreleased cell is never engaged";
    EXPECT_EQ(Store().Statuses(), Statuses({5, 5, 5, 5, 5, 5}));
    // The removal has to skip the effect just as the laying did. Otherwise the statuses would fall
    // below their base of 5.
    Remove(6, 0);
    EXPECT_EQ(Store().Statuses(), Statuses({5, 5, 5, 5, 5, 5})) << "and takes nothing away";
}

TEST_F(DemicPanelStoreTest, SkillLevelsOverflowAtTheirMaximumAndComeBackExactly) {
    testing::internal::CaptureStdout();
    // Skill 502 has a maximum of 1. The second chip cannot raise the level, so its point is kept
    // as overflow instead of being lost.
    ASSERT_EQ(Lay(kSmallSkillChip, 0, 0, 0), 0);
    ASSERT_EQ(Lay(kSmallSkillChip, 0, 2, 0), 0);
    ASSERT_NE(Skill(502), nullptr);
    EXPECT_EQ(Skill(502)->level, 1);
    EXPECT_EQ(Skill(502)->overflow, 1);
    // Three chips of a skill of maximum 3, then the third engaged: taken off
    // at level 2 and laid again engaged, the level rises by 1 and the
    // overflow by 1.
    ASSERT_EQ(Lay(kSkillChip, 0, 4, 0), 0);
    ASSERT_EQ(Lay(kSkillChip, 0, 6, 0), 0);
    ASSERT_EQ(Lay(kSkillChip, 0, 8, 0), 0);
    EXPECT_EQ(Skill(501)->level, 3);
    // Column 6, row 1 is cell 15, right below the middle chip. The others lie two columns away, so
    // this chip alone is engaged.
    ASSERT_EQ(Lay(10000, 0, 6, 1), 0);  // engages the chip at (6, 0)
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Skill(501)->level, 3);
    EXPECT_EQ(Skill(501)->overflow, 1);
    Remove(0, 6 + 9);
    EXPECT_EQ(Skill(501)->level, 3);
    EXPECT_EQ(Skill(501)->overflow, 0);
    // The removed point comes out of the overflow first, so the level stays at 1. The next removal
    // finds no overflow, brings the level to 0 and drops the entry.
    Remove(0, 2);
    EXPECT_EQ(Skill(502)->level, 1);
    EXPECT_EQ(Skill(502)->overflow, 0);
    Remove(0, 0);
    EXPECT_EQ(Skill(502), nullptr);
    // The chips leave in a different order than they were laid. The levels must still come back to
    // nothing, with no entry left behind.
    Remove(0, 8);
    EXPECT_EQ(Skill(501)->level, 2);
    Remove(0, 4);
    Remove(0, 6);
    EXPECT_TRUE(Store().Skills().empty());
}

TEST_F(DemicPanelStoreTest, LimitsBeforeAChipIsLaid) {
    EXPECT_TRUE(Store().CheckChipTypeLimit(10, 9));
    // Nine is accepted and ten is refused, so the limit is reached at ten.
    EXPECT_FALSE(Store().CheckChipTypeLimit(13, 10));
    // The store asks for the level through the hook, so the change counts at the next check. A
    // chip of exactly the own level is allowed.
    level = 4;
    EXPECT_FALSE(Store().CheckChipLevel(5));
    EXPECT_TRUE(Store().CheckChipLevel(4));
    testing::internal::CaptureStdout();
    ASSERT_EQ(Lay(kCoreChip, 0, 0, 0), 0);
    // Type 30 is refused with a count of 0 because one such chip already lies on the panel.
    EXPECT_FALSE(Store().CheckChipTypeLimit(30, 0));
    // Nine chips go on row 0 of a page, starting at page 1. The last four, 36 to 39, land in
    // columns 0 to 3 of page 5, which leaves its cell at (5, 5) free for the extra chip below.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(Lay(kManySkillsFirst + i, i / 9 + 1, i % 9, 0), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Store().Skills().size(), 40u);
    EXPECT_FALSE(Store().CheckChipTypeLimit(20, 0));
    // The four refusals come in the order of the checks: the type count, the level, the second
    // type 30 chip and the full skill list. The accepted checks add no key.
    EXPECT_EQ(refusals, (std::vector<std::string>{"GAME_DEMIC_PANEL_IN_ERROR_0", "GAME_DEMIC_PANEL_IN_ERROR_3",
                                                  "GAME_DEMIC_PANEL_IN_ERROR_2", "GAME_DEMIC_PANEL_IN_ERROR_4"}));
    // A 41st skill, laid past the check, does not grow the list.
    testing::internal::CaptureStdout();
    // PlaceChip does not run the limit checks, so the chip itself is laid. The list's bound of 40
    // has to hold on its own when the effect is applied.
    ASSERT_EQ(Lay(kManySkillsFirst + 40, 5, 5, 5), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Store().Skills().size(), 40u);
    const DemicEstimateRequest estimate = Store().BuildEstimate();
    EXPECT_EQ(estimate.skillIds[39], 639);
    EXPECT_EQ(estimate.skillLevels[39], 1);
    EXPECT_EQ(estimate.type30ChipId, kCoreChip);
}

// PlaceChip has five answers here: 0 for a new chip, 1 for chips stacked, 2 when the amount is
// asked for, 3 when the cell is already at its maximum, and -1 for a refusal.
TEST_F(DemicPanelStoreTest, StackingAddsChipsToALaidSkillChip) {
    Store().Init(405, false, false);
    // The first return opens the stock row with 0 spare, so four returns leave 3 spare chips.
    for (int i = 0; i < 4; ++i) Store().ReturnToStock(1003);
    testing::internal::CaptureStdout();
    ASSERT_EQ(Lay(kSkillChip, 0, 0, 0), 0);
    // Spare chips in stock: the quantity dialog asks, with the most that is
    // still useful: total of level (maximum - 2) + 1 - amount, at most spare + 1.
    EXPECT_EQ(Store().PlaceChip(1, kSkillChip, 1, 0, Model(kSkillChip), 0, 0, false), 2);
    // A full cell holds 6 chips, so 5 more would be useful. The stock allows 3 + 1 = 4, and the
    // lower number becomes the dialog's limit.
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{1003, 4}}));
    // Ctrl stacks exactly one.
    ctrl = true;
    EXPECT_EQ(Store().PlaceChip(1, kSkillChip, 1, 0, Model(kSkillChip), 0, 0, false), 1);
    EXPECT_EQ(Store().Page(0).cells[0].amount, 2);
    // The dialog's answer stacks its amount; past the maximum it answers 3.
    EXPECT_EQ(Store().PlaceChip(3, kSkillChip, 3, 0, Model(kSkillChip), 0, 0, false), 1);
    // The dialog's 3 chips join the 2 already there. One more makes 6, and the call after that
    // changes nothing.
    EXPECT_EQ(Store().Page(0).cells[0].amount, 5);
    EXPECT_EQ(Store().Page(0).cells[0].remainder, 2);
    EXPECT_EQ(Store().PlaceChip(3, kSkillChip, 1, 0, Model(kSkillChip), 0, 0, false), 1);
    EXPECT_EQ(Store().PlaceChip(3, kSkillChip, 1, 0, Model(kSkillChip), 0, 0, false), 3);
    EXPECT_EQ(Store().Page(0).cells[0].amount, 6);
    // A full cell refuses before asking.
    ctrl = false;
    EXPECT_EQ(Store().PlaceChip(1, kSkillChip, 1, 0, Model(kSkillChip), 0, 0, false), -1);
    testing::internal::GetCapturedStdout();
    Store().UpdateSkillBonus(kSkillChip, 0, 0);
    ASSERT_EQ(Store().Bonuses().size(), 1u);
    // The six stacked chips are worth two extra levels. They are kept as a bonus apart from the
    // skill's own level, and ShownSkillLevel joins the two.
    EXPECT_EQ(Store().Bonuses()[0].levels, 2);
    EXPECT_EQ(Store().ShownSkillLevel(0), 3) << "level 1 + bonus 2, at most the maximum";
    // Without the stacking flag the same drop is refused as occupied.
    Store().Init(404, false, false);
    testing::internal::CaptureStdout();
    ASSERT_EQ(Lay(kSkillChip, 0, 0, 0), 0);
    EXPECT_EQ(Store().PlaceChip(1, kSkillChip, 1, 0, Model(kSkillChip), 0, 0, false), -1);
    EXPECT_EQ(Store().PlaceChip(3, kSkillChip, 1, 0, Model(kSkillChip), 0, 0, false), -1);
    testing::internal::GetCapturedStdout();
}

TEST_F(DemicPanelStoreTest, TheStockKeepsPlacedCountsWhenTheLastChipLeavesAndReturns) {
    // spareCount is one less than the number in stock, since the row itself stands for one chip.
    // Two returns therefore give 1, and a row with 0 spare still has a chip to take.
    Store().ReturnToStock(1001);
    Store().ReturnToStock(1001);
    ASSERT_NE(Store().FindStock(1001), nullptr);
    EXPECT_EQ(Store().FindStock(1001)->spareCount, 1);
    Store().TakeFromStock(1001);
    EXPECT_EQ(Store().FindStock(1001)->spareCount, 0);
    EXPECT_EQ(Store().FindStock(1001)->placedCount, 1);
    Store().TakeFromStock(1001);
    // The row is gone while two chips are laid, so the placed count must be kept elsewhere. The
    // next return builds the row again with 0 spare and 1 placed, not with a placed count of 0.
    EXPECT_EQ(Store().FindStock(1001), nullptr) << "the last chip takes the row away";
    Store().ReturnToStock(1001);
    ASSERT_NE(Store().FindStock(1001), nullptr);
    EXPECT_EQ(Store().FindStock(1001)->spareCount, 0);
    EXPECT_EQ(Store().FindStock(1001)->placedCount, 1) << "one of the two is still laid";
    Store().ReturnToStock(1001);
    EXPECT_EQ(Store().FindStock(1001)->spareCount, 1);
    EXPECT_EQ(Store().FindStock(1001)->placedCount, 0);
    // The list shows the current category's kinds.
    Store().ReturnToStock(1003);
    Store().SelectChipCategory(0);
    ASSERT_EQ(Store().Filtered().size(), 1u);
    EXPECT_EQ(Store().Filtered()[0].chipItemId, 1001);
    Store().SelectChipCategory(6);
    ASSERT_EQ(Store().Filtered().size(), 1u);
    EXPECT_EQ(Store().Filtered()[0].chipItemId, 1003);
    // Stepping below category 0 wraps round to the last one, 10.
    Store().SelectChipCategory(-1);
    EXPECT_EQ(Store().Category(), 10);
}

TEST_F(DemicPanelStoreTest, LoadedPagesCountTheirChipsOnceAndSaveOnlyAnchors) {
    std::vector<uint16_t> ids(81, 0), amounts(81, 0);
    ids[0] = kStatusChip;
    amounts[0] = 1;
    // The engage chip lies beside the status chip in cell 0. Its amount stays 0, and it still
    // takes a slot and engages its neighbour.
    ids[1] = 10000;
    ids[21] = kBarChip;  // covers 20..22
    amounts[21] = 1;
    ids[22] = kStatusChip;  // would lie on the bar: dropped
    amounts[22] = 1;
    ids[30] = kSkillChip;
    amounts[30] = 5;
    ids[40] = 999;  // unknown: left out
    // Loading the same page twice must replace its chips. If the second load only added, the
    // statuses, group counts and bonuses would double in round 1.
    for (int round = 0; round < 2; ++round) {
        Store().LoadDemicPage(2, ids.data(), amounts.data(), 81);
        EXPECT_EQ(Store().Statuses(), Statuses({5 + 2 * 1 + 10, 5 + 2 * 2, 5 + 2 * 3, 5 + 2 * 4, 5 + 2 * 5, 5 + 2 * 6}))
            << "round " << round << ": the status chip engaged, the bar plain";
        EXPECT_EQ(Store().GroupCount(0), 2);
        // A stacked cell counts with its amount, so the five skill chips are 5 here, while the
        // status chip and the bar make 2 in group 0.
        EXPECT_EQ(Store().GroupCount(1), 5);
        EXPECT_EQ(Store().Page(2).engageCount, 1);
        EXPECT_EQ(Store().Bonuses().size(), 1u);
        EXPECT_EQ(Store().lastNormalPage, 2);
    }
    EXPECT_EQ(Store().Page(2).cells[22].chipId, kBarChip);
    const DemicPageSave save = Store().BuildPageSave(2);
    std::vector<uint16_t> savedIds(save.chipIds.begin(), save.chipIds.end());
    std::vector<uint16_t> want(81, 0);
    // The bar appears once, at its anchor 21, and its other cells save 0. The engage chip, the
    // dropped chip at 22 and the unknown id at 40 are absent too.
    want[0] = kStatusChip;
    want[21] = kBarChip;
    want[30] = kSkillChip;
    EXPECT_EQ(savedIds, want);
    EXPECT_EQ(save.amounts[30], 5);
    // A page holding only engage chips saves 81 zero pairs.
    std::vector<uint16_t> engageOnly(81, 0);
    engageOnly[5] = engageOnly[7] = engageOnly[9] = 10000;
    Store().LoadDemicPage(3, engageOnly.data(), amounts.data(), 81);
    // A page has two engage slots.
    EXPECT_EQ(Store().Page(3).engageCount, 2) << "a third engage chip has no slot";
    const DemicPageSave none = Store().BuildPageSave(3);
    for (int i = 0; i < 81; ++i) EXPECT_EQ(none.chipIds[static_cast<size_t>(i)] | none.amounts[static_cast<size_t>(i)], 0);
    // A reset of the page returns its chips: one status chip, one bar, five skill chips.
    Store().ResetDemicPage(2, true);
    EXPECT_EQ(Store().Statuses(), Statuses({5, 5, 5, 5, 5, 5}));
    EXPECT_TRUE(Store().Skills().empty());
    EXPECT_TRUE(Store().Bonuses().empty());
    ASSERT_NE(Store().FindStock(1003), nullptr);
    // Five chips came back, and the row itself stands for one of them, so 4 are spare.
    EXPECT_EQ(Store().FindStock(1003)->spareCount, 4);
    EXPECT_EQ(Store().FindStock(1003)->placedCount, 0);
    // With the page empty, its keys start over.
    EXPECT_EQ(Store().Page(2).lastKey, 0);
}

TEST_F(DemicPanelStoreTest, ASecondPanelMessageStartsOverWithoutReturningTheLoadedChips) {
    std::vector<uint16_t> ids(81, 0), amounts(81, 0);
    ids[30] = kSkillChip;
    amounts[30] = 3;
    Store().LoadDemicPage(1, ids.data(), amounts.data(), 81);
    ASSERT_EQ(Store().GroupCount(1), 3);
    // Init drops the laid chips without touching the stock, unlike ResetDemicPage, which returns
    // them.
    Store().Init(81, false, false);
    EXPECT_EQ(Store().GroupCount(1), 0);
    EXPECT_TRUE(Store().Skills().empty());
    EXPECT_TRUE(Store().Stock().empty()) << "the laid chips do not come back as stock";
    EXPECT_EQ(Store().Page(1).cells[30].chipId, 0);
    EXPECT_EQ(Store().Page(0).cells[0].released, 1);
}

TEST_F(DemicPanelStoreTest, TheEngagedType30ChipGivesItsVariant) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(Lay(kCoreChip, 0, 0, 0), 0);
    EXPECT_EQ(Store().Type30ChipId(), kCoreChip);
    EXPECT_EQ(Store().EngagedType30ChipId(), 0);
    // Column 0, row 1 is cell 9, right below the core chip, so the core chip becomes engaged.
    // Type30ChipId then gives the variant 5, while EngagedType30ChipId keeps the id of the chip
    // that was laid.
    ASSERT_EQ(Lay(10000, 0, 0, 1), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Store().Type30ChipId(), 5);
    EXPECT_EQ(Store().EngagedType30ChipId(), kCoreChip);
    // The engage chip stays on the page, but without the core chip there is no variant to give.
    Remove(0, 0);
    EXPECT_EQ(Store().Type30ChipId(), 0);
}

TEST_F(DemicPanelStoreTest, EstimateRowsTakeTheWeaponsVariant) {
    std::vector<uint16_t> v(19);
    // The value is ten times the index, so a result names the entry it came from: 40 is entry 4.
    for (int i = 0; i < 19; ++i) v[static_cast<size_t>(i)] = static_cast<uint16_t>(i * 10);
    v[9] = 0xFFFF;  // -1: row 9 shows no low value
    const std::vector<uint32_t> w = {7, 8, 0xFFFFFFFFu};
    struct Case {
        int32_t weapon;
        int32_t low, value;
    };
    // The weapon's number picks which of three neighbouring entries fills row 5. 20 and 24 read
    // entries 1 and 4, 29 reads 2 and 5, and 31 reads 3 and 6.
    for (const Case& c : std::vector<Case>{{20, 10, 40}, {24, 10, 40}, {29, 20, 50}, {31, 30, 60}}) {
        Store().FillEstimateResult(v.data(), 19, w.data(), 3, 123, 456, c.weapon);
        EXPECT_EQ(Store().Estimate()[5].low, c.low) << c.weapon;
        EXPECT_EQ(Store().Estimate()[5].value, c.value) << c.weapon;
    }
    // The reference stays on the store's rows, so the checks after the short message below see the
    // new contents.
    const auto& rows = Store().Estimate();
    EXPECT_EQ(rows[2].value, -1);
    // 456 and 123 lose their last digit without rounding and give 45 and 12. The later of the two
    // arguments fills the earlier row.
    EXPECT_EQ(rows[3].value, 45);
    EXPECT_EQ(rows[4].value, 12);
    EXPECT_EQ(rows[9].low, -1);
    EXPECT_EQ(rows[14].value, 180);
    // A short message leaves the missing values 0.
    Store().FillEstimateResult(v.data(), 2, w.data(), 1, 0, 0, 0);
    EXPECT_EQ(rows[1].value, 0);
    // The row held 60 after the full message, so the 0 shows that old values are cleared and not
    // left standing.
    EXPECT_EQ(rows[5].value, 0);
    EXPECT_EQ(rows[14].value, 0);
}

}  // namespace
