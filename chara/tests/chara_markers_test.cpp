// The manager's field display values (timed items, model caches, guide
// markers), the placement of NPCs and the embedded characters, and the
// per-kind rules of monsters, combat NPCs, golems and trance characters.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "data/combat_npc_table.h"
#include "data/item_container.h"
#include "effect/effect_manager.h"
#include "effect/tests/test_effect_pack.h"
#include "platform/os/clock.h"

namespace {

// Gives each test a newly created manager and destroys it afterwards, so characters, timed items
// and caches do not carry over from one test to the next. Settings, hooks and the chat log are
// reached outside the manager, so the tests that change them put them back themselves.
class CharaDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        // When this assertion fails gtest skips the test body, so the tests can use m_ without a
        // null check.
        ASSERT_TRUE(CCharaMngForCli::Create());
        m_ = CCharaMngForCli::Get();
    }
    void TearDown() override { CCharaMngForCli::Destroy(); }

    // One item row: its id, description and the item columns given.
    static std::string ItemRow(int32_t id, const std::string& description, std::vector<std::pair<int, int>> values) {
        // The row starts with 180 zero columns, then takes the id, name and description, and the
        // given pairs come last, so a pair could override any of them. Nothing is quoted, so a
        // description must hold no comma or line break.
        std::vector<std::string> columns(180, "0");
        columns[0] = std::to_string(id);
        columns[3] = "item" + std::to_string(id);
        columns[175] = description;
        for (const auto& [column, value] : values) columns[static_cast<size_t>(column)] = std::to_string(value);
        std::string row;
        for (size_t i = 0; i < columns.size(); ++i) row += (i ? "," : "") + columns[i];
        return row + "\n";
    }

    // Borrowed from the singleton: usable from SetUp until TearDown destroys the manager.
    CCharaMngForCli* m_ = nullptr;
};

// Entries are keyed by kind, the first argument, and not by item id. The duration is the last
// argument minus the one before it, so 10 and 70 give 60. The text comes from the item row, with
// $R turned into a line break and the length cut to 255 characters.
TEST_F(CharaDisplay, TimedItemsKeepOneEntryPerKindAndTheirFlags) {
    // Only 902 sets column 40, and 903 sets no extra column at all, so the flag checks below can
    // tell what each entry contributes.
    const std::string items = ItemRow(901, "first$Rsecond", {{49, 3}}) + ItemRow(902, std::string(300, 'x'), {{49, 1}, {40, 2}}) +
                              ItemRow(903, "", {});
    ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
    m_->AddTimedItem(1, 901, 10, 70);
    m_->AddTimedItem(2, 902, 0, 30);
    ASSERT_EQ(m_->GetTimedItems().size(), 2u);
    EXPECT_EQ(m_->GetTimedItems().front().text, u"first\nsecond");
    EXPECT_EQ(m_->GetTimedItems().front().duration, 60);
    EXPECT_EQ(m_->GetTimedItems().back().text.size(), 255u);
    EXPECT_EQ(m_->GetTimedItemFlags(), 0x2u | 0x40u) << "status value 4 once, value 7";
    // Item 903 has no status columns, yet the flags stay as they were, because the entry of kind 2
    // is still listed. Replacing in place also keeps the order: kind 1 remains at the front.
    m_->AddTimedItem(1, 903, 0, 5);  // the same kind again: replaced in place
    ASSERT_EQ(m_->GetTimedItems().size(), 2u);
    EXPECT_EQ(m_->GetTimedItems().front().itemId, 903);
    EXPECT_EQ(m_->GetTimedItems().front().duration, 5);
    EXPECT_EQ(m_->GetTimedItemFlags(), 0x2u | 0x40u);
    // Removal goes by kind, so this drops item 902. Only 903 is left and the flags fall to 0.
    m_->RemoveActiveItem(2);
    EXPECT_EQ(m_->GetTimedItemFlags(), 0u);
    m_->AddTimedItem(3, 0, 0, 1);
    EXPECT_EQ(m_->GetTimedItems().back().text, u"") << "no item: no text";
    m_->ClearTimedItemList();
    EXPECT_TRUE(m_->GetTimedItems().empty());
}

// Uses a clock set by hand, so the expected seconds are exact. Whole elapsed seconds are taken
// from a timed item's duration, while the held item has an end time in milliseconds and is
// reported under kind 99999999.
TEST_F(CharaDisplay, TimedItemTextsCountDownAndAPassedItemStaysAtZero) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    // This is 4294967000 ms, 296 ms short of 2^32. The first advance passes the wrap, so the
    // countdown has to work on wrapped time differences and not on a plain comparison of times.
    clock.SetSeconds(4294967.0);  // near the millisecond timer's wrap
    const std::string items = ItemRow(901, "a", {}) + ItemRow(902, "b", {});
    ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
    std::vector<std::pair<int32_t, int32_t>> shown;
    // The hook outlives the test but captures the local vector by reference, so it must be set
    // back to null before the vector goes out of scope.
    CCharaMngForCli::TimedItemTexts() = [&](int32_t kind, int32_t seconds) { shown.emplace_back(kind, seconds); };
    m_->AddTimedItem(1, 901, 0, 60);
    m_->AddTimedItem(2, 902, 0, 20);
    m_->SetHeldTimedItem(902, platform::TimeGetTime() + 30000);
    clock.AdvanceSeconds(10.5);
    m_->UpdateTimedItemTexts();
    using Shown = std::vector<std::pair<int32_t, int32_t>>;
    // After 10.5 s, 10 whole seconds have passed: 60 - 10 = 50 and 20 - 10 = 10. The held item has
    // 30 - 10.5 = 19.5 s left, cut to 19.
    EXPECT_EQ(shown, (Shown{{1, 50}, {2, 10}, {99999999, 19}}));
    shown.clear();
    clock.AdvanceSeconds(15);
    m_->UpdateTimedItemTexts();
    // Now 25.5 s have passed: 60 - 25 = 35. The second item would be at 20 - 25 = -5 and is held
    // at 0, and the held item has 4.5 s left, cut to 4.
    EXPECT_EQ(shown, (Shown{{1, 35}, {2, 0}, {99999999, 4}})) << "the passed item shows 0 once";
    shown.clear();
    clock.AdvanceSeconds(100);
    m_->UpdateTimedItemTexts();
    EXPECT_EQ(shown, (Shown{{1, 0}, {99999999, 0}})) << "an item at 0 is not counted again";
    EXPECT_EQ(m_->GetTimedItems().back().duration, 0);
    shown.clear();
    // Item id 0 means nothing is held, so the end time does not count even though it lies ahead.
    // Both listed items are already at 0, so nothing at all is reported.
    m_->SetHeldTimedItem(0, platform::TimeGetTime() + 5000);  // none held
    m_->UpdateTimedItemTexts();
    EXPECT_TRUE(shown.empty());
    CCharaMngForCli::TimedItemTexts() = nullptr;
}

// The holdings words are tenths of a unit and the comparison drops the tenths: 1009 counts as 100,
// which equals the limit, and 1010 as 101, which is over. Capacity is judged for each storage by
// itself, payload over all four together.
TEST_F(CharaDisplay, LoadOverCountsWholeUnitsAndShowsEachMessageOnce) {
    std::array<uint8_t, 12> c8{};
    std::array<int16_t, 12> c16{};
    ASSERT_TRUE(m_->CreateMyPlayer(3, u"Me", c8, c16, 0, 0, 0, 1, 1));
    HoldingsBlock& h = m_->GetMyPlayerChara()->GetHoldings();
    for (int32_t s = 0; s < 4; ++s) {
        // The four limits add up to 2000 tenths. Storage 0 may therefore carry 2009 below, far
        // above its own 500, without being over.
        h.SetWord(8 + s, 500);    // payload limits: 200.0 in all
        h.SetWord(12 + s, 1000);  // capacity limits
    }
    struct Case {
        int32_t capacity2;  // storage 2's capacity use
        int32_t payload0;   // storage 0's payload (the others 0)
        bool over;
        size_t newLines;
    };
    // The order matters, since each case starts from the message state the one before it left. A
    // message shows when its kind of overload begins, and shows again only after that kind has
    // been fine in between.
    const Case cases[] = {
        {1009, 0, false, 0},     // 100 = 100
        {1010, 0, true, 1},      // capacity over: shown
        {1500, 0, true, 0},      // still over: not again
        {0, 2009, false, 0},     // payload 200 = 200; the capacity episode ends
        {0, 2010, true, 1},      // payload over: shown
        {0, 2500, true, 0},
        {1010, 0, true, 1},      // capacity again after it was fine
        {0, 0, false, 0},
        {0, 2010, true, 1},      // payload again after it was fine
    };
    ClearChatLogLines();
    size_t lines = 0;
    for (const Case& c : cases) {
        h.SetWord(4 + 2, c.capacity2);
        h.SetWord(0, c.payload0);
        // The call itself writes the message, so it is made exactly once per case and before the
        // lines are counted.
        EXPECT_EQ(m_->IsLoadOver(false), c.over) << c.capacity2 << " " << c.payload0;
        EXPECT_EQ(GetChatLogLines().size() - lines, c.newLines) << c.capacity2 << " " << c.payload0;
        lines = GetChatLogLines().size();
    }
    m_->ResetLoadOverShown();
    // The quiet call answers the same question but must not use up the message: the next normal
    // call still shows it.
    EXPECT_TRUE(m_->IsLoadOver(true));
    EXPECT_EQ(GetChatLogLines().size(), lines) << "quiet: no message";
    EXPECT_TRUE(m_->IsLoadOver(false));
    EXPECT_EQ(GetChatLogLines().size(), lines + 1) << "after a reset the message shows again";
    // The holdings reference h was obtained through the own player, which is gone from here on, so
    // it is not used again.
    m_->ResetForLogout();
    EXPECT_EQ(m_->GetMyPlayerChara(), nullptr);
    EXPECT_FALSE(m_->IsLoadOver(false)) << "no own player: never over";
    ClearChatLogLines();
}

// The cache holds one character per id, in the order of the list. A new list replaces the old one
// and does not add to it.
TEST_F(CharaDisplay, ModelCachesAreReplacedOnlyByANonEmptyList) {
    const int32_t ids[] = {10001, 10002, 10003};
    m_->SetMonsterModelCacheIds(ids, 3);
    ASSERT_EQ(m_->GetMonsterModelCache().charas.size(), 3u);
    // Kept to compare identity: the same address after the call with count 0 shows that the
    // characters were not built anew. It is not used once the list has been replaced.
    const CMonster* first = m_->GetMonsterModelCache().charas[0].get();
    m_->SetMonsterModelCacheIds(ids, 0);
    EXPECT_EQ(m_->GetMonsterModelCache().charas[0].get(), first) << "count 0 keeps the cache";
    // Starting at the second id with count 2 gives 10002 and 10003; a cache that only grew would
    // still hold 10001.
    m_->SetMonsterModelCacheIds(ids + 1, 2);
    EXPECT_EQ(m_->GetMonsterModelCache().ids, (std::vector<int32_t>{10002, 10003}));
    m_->SetCombatNpcModelCacheIds(ids, 1);
    EXPECT_EQ(m_->GetCombatNpcModelCache().charas.size(), 1u);
    m_->FreeMonsterModelCache();
    EXPECT_TRUE(m_->GetMonsterModelCache().charas.empty());
}

// GetGuideMarker counts from 0, so index 1 is marker 2. Setting a marker again changes its shown
// flag and cell but keeps its effect id, even when it is being hidden.
TEST_F(CharaDisplay, GuideMarkersKeepTheirEffectAcrossCalls) {
    m_->SetGuideMarker2(1, 4, 5);
    const int32_t effect = m_->GetGuideMarker(1).effectId;
    m_->SetGuideMarker2(0, 6, 7);
    EXPECT_EQ(m_->GetGuideMarker(1).effectId, effect);
    EXPECT_EQ(m_->GetGuideMarker(1).shown, 0);
    EXPECT_EQ(m_->GetGuideMarker(1).cellX, 6);
    // 0x101 has the low byte 1, so the marker counts as shown and the stored flag is 1, not 0x101.
    // A marker that was never set has cell -1.
    m_->SetGuide(0x101, 1, 2);
    EXPECT_EQ(m_->GetGuideMarker(0).shown, 1) << "the shown flag is the low byte";
    EXPECT_EQ(m_->GetGuideMarker(2).cellX, -1) << "marker 3 untouched";
}

// The frame's control step puts each shown marker at the own player,
// turned towards its target, and hides the others; the event-navigation
// setting hides markers 2 and 3 only.
TEST_F(CharaDisplay, GuideMarkersFollowTheOwnPlayerAndHideWhenOff) {
    // The test images are shared beyond this test, so they are cleared at its end, after the
    // markers have been stopped.
    effect_test::AddTestEffectImages({9903, 1802, 9959});
    ASSERT_TRUE(m_->CreateMyPlayer(1, u"Me", {}, {}, 0, 0, 0, 0, 0));
    CMyPlayerChara* me = m_->GetMyPlayerChara();
    me->SetPosition(300, 0, -200);
    m_->SetGuide(0x1, 1, 2);
    m_->SetGuideMarker2(1, 4, 5);
    m_->SetGuideMarker3(0, 4, 5);
    m_->ControlMyPlayer(0.0f);
    // Looks the effect up by its id on each call, so no pointer is kept across the control steps.
    const auto effect = [&](int32_t index) {
        return CEffectManager::Instance().FindEffect(m_->GetGuideMarker(index).effectId);
    };
    ASSERT_NE(effect(0), nullptr);
    ASSERT_NE(effect(1), nullptr);
    ASSERT_NE(effect(2), nullptr);
    EXPECT_FLOAT_EQ(effect(1)->position.x, me->GetPosition().x) << "not at the origin";
    EXPECT_FLOAT_EQ(effect(1)->position.z, me->GetPosition().z);
    EXPECT_TRUE(effect(0)->visible);
    EXPECT_TRUE(effect(1)->visible);
    // A marker set with shown 0 still has an effect, as the null check above demands; it is only
    // made invisible.
    EXPECT_FALSE(effect(2)->visible);
    me->SetPosition(-500, 0, 400);  // the player walks: the marker follows and turns
    // Read before the control step: moving the player does not touch the marker until that step
    // runs.
    const float heading = effect(1)->heading;
    m_->ControlMyPlayer(0.0f);
    EXPECT_FLOAT_EQ(effect(1)->position.x, -500.0f);
    EXPECT_NE(effect(1)->heading, heading);
    GetClientSettings().block.SettingsFlags |= kSettingsEventNavi;
    m_->ControlMyPlayer(0.0f);
    // Cleared again before the checks. That does not disturb them, because the effects keep the
    // visibility given by the last control step.
    GetClientSettings().block.SettingsFlags &= ~kSettingsEventNavi;
    EXPECT_TRUE(effect(0)->visible);
    EXPECT_FALSE(effect(1)->visible);
    m_->StopGuideMarker1();
    m_->StopGuideMarker2();
    m_->StopGuideMarker3();
    effect_test::ClearTestEffectImages();
}

// A direction code keeps its low three bits, each step is 45 degrees and half a step is added.
// Code 9 gives 1 * 45 + 22.5 = 67.5.
TEST_F(CharaDisplay, NpcsFaceTheirDirectionCodesAndTakeTheRecordCell) {
    CNPC* npc = m_->GetOrCreateNpc(m_->Map(CCharacterManager::kNpcs), 10000001);
    NpcSetupRecord record;
    record.objectId = 10000001;
    record.name = u"Clerk";
    record.typeText = "12";
    record.cellX = 7;
    record.cellY = 8;
    record.directionCode = 9;
    record.transparency = 51;
    record.notSelectable = 1;
    // With cell 0,0 the record supplies the direction as well as the cell: the 3 passed here would
    // give 157.5. The transparency 51 of 255 leaves a largest alpha of 1 - 0.2 = 0.8.
    m_->SetUpNpc(npc, record, 0, 0, 3);
    EXPECT_EQ(npc->GetCellX(), 7) << "a zero cell from the caller takes the record's";
    EXPECT_FLOAT_EQ(npc->GetDirection(), 67.5f);
    EXPECT_EQ(npc->GetNpcType(), 12);
    EXPECT_NEAR(npc->GetMaxAlpha(), 0.8f, 1e-5f);
    EXPECT_EQ(npc->GetDisplayFlag(), 1);
    EXPECT_TRUE(npc->IsLive());
    EXPECT_EQ(m_->FindNpc(10000001), npc);
    // With a cell of its own the caller's direction counts as well, so 16 is used and not the
    // record's 9.
    m_->SetUpNpc(npc, record, 2, 3, 16);
    EXPECT_EQ(npc->GetCellX(), 2);
    EXPECT_FLOAT_EQ(npc->GetDirection(), 22.5f) << "16 & 7 = 0, plus the half step";
    // A null NPC is accepted and ignored.
    m_->SetUpNpc(nullptr, record, 0, 0, 0);
}

// Bits 16 to 23 of the flags ask for a direction, and without them the NPC turns to the own
// player. It must have been placed first, since placing makes it live.
TEST_F(CharaDisplay, TheEmbeddedCombatNpcFacesItsFlagsOrTheOwnPlayer) {
    m_->FaceCombatNpc(0x10000);
    EXPECT_FLOAT_EQ(m_->GetEmbeddedCombatNpc().GetDirection(), 0.0f) << "not live: nothing";
    m_->PlaceCombatNpcAt(Vector3{0, 0, 0});
    // Bits 16 and 17 are both set and the lower one decides, giving 0. Bit 23 below is the seventh
    // step after bit 16: 7 * 45 = 315.
    m_->FaceCombatNpc(0x30000);
    EXPECT_FLOAT_EQ(m_->GetEmbeddedCombatNpc().GetDirection(), 0.0f);
    m_->FaceCombatNpc(0x800000);
    EXPECT_FLOAT_EQ(m_->GetEmbeddedCombatNpc().GetDirection(), 315.0f);
    ASSERT_TRUE(m_->CreateMyPlayer(1, u"Me", {}, {}, 0, 0, 0, 0, 0));
    CCombatNPC& npc = m_->GetEmbeddedCombatNpc();
    struct Case {
        int32_t dx, dy;
        float direction;
    } cases[] = {{0, -1, 180}, {0, 1, 0}, {-1, 1, 45}, {-1, 0, 90}, {-1, -1, 135}, {1, -1, 225}, {1, 0, 270}, {1, 1, 315}};
    for (const Case& c : cases) {
        m_->GetMyPlayerChara()->SetCellPos(10, 10);
        npc.SetCellPos(10 + c.dx, 10 + c.dy);
        m_->FaceCombatNpc(0);
        EXPECT_FLOAT_EQ(npc.GetDirection(), c.direction) << c.dx << "," << c.dy;
    }
    m_->SetPlacementFurnitureAngles(0, 90, 0);
    const Quaternion& q = m_->GetPlacementFurniture().GetRotation();
    // A turn of 90 degrees about y has the half angle 45, so y is its sine and w its cosine, both
    // 0.7071.
    EXPECT_NEAR(q.y, 0.70710678f, 1e-5f);
    EXPECT_NEAR(q.w, 0.70710678f, 1e-5f);
}

TEST(CharaKindRules, CombatNpcRangesMarkTheirShapes) {
    CombatNpcRecord row;
    CCombatNPC npc;
    // The NPC reads the row through the pointer, so the later changes to row.values take effect
    // without another SetRow. The row must stay alive as long as the NPC uses it.
    npc.SetRow(&row);
    npc.SetCellPos(10, 10);
    const auto cells = [&npc] {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const CellMark& m : npc.CollectRangeMarks()) out.emplace_back(m.x, m.y);
        return out;
    };
    row.values[0] = 3;  // rectangle with extents (-2, 1)
    row.values[3] = -2;
    row.values[4] = 1;
    // The extents run from the own cell in the direction of their sign: x from 10 down to 8 and y
    // from 10 up to 11. That makes 3 * 2 = 6 cells, the own cell included, listed row by row.
    EXPECT_EQ(cells(), (std::vector<std::pair<int32_t, int32_t>>{{10, 10}, {9, 10}, {8, 10}, {10, 11}, {9, 11}, {8, 11}}));
    row.values[0] = 0;  // square of size 1 without the own cell
    row.values[1] = 1;
    // Size 1 reaches one cell each way, so 3 * 3 - 1 = 8.
    EXPECT_EQ(cells().size(), 8u);
    row.values[0] = 1;  // cross
    EXPECT_EQ(cells(), (std::vector<std::pair<int32_t, int32_t>>{{11, 10}, {9, 10}, {10, 11}, {10, 9}}));
    row.values[0] = 5;
    row.values[1] = 0;
    EXPECT_TRUE(cells().empty());
    EXPECT_EQ(npc.GetRangeColour(3), 0x80FFFFFFu);
    EXPECT_EQ(npc.GetRangeColour(7), 0x40C00040u);
    EXPECT_EQ(npc.GetRangeColour(0), 0x40C000C0u);
    // The side changes the colour for argument 0 but not the one for argument 3.
    npc.SetSide(2);
    EXPECT_EQ(npc.GetRangeColour(0), 0x404000C0u);
    EXPECT_EQ(npc.GetRangeColour(3), 0x80FFFFFFu);
}

TEST(CharaKindRules, TableFlagsAndSpin) {
    CombatNpcRecord row;
    CCombatNPC npc;
    EXPECT_FALSE(npc.HasNoHpBar()) << "no row: every table test is false";
    EXPECT_FALSE(npc.HasMarkFlag());
    npc.SetRow(&row);
    // 0x800 answers both questions, while 0x8000000 further down only removes the HP bar.
    row.flags = 0x800;
    EXPECT_TRUE(npc.HasNoHpBar());
    EXPECT_TRUE(npc.IsNotAttackable());
    row.flags = 0x8000000;
    EXPECT_TRUE(npc.HasNoHpBar());
    EXPECT_FALSE(npc.IsNotAttackable());
    // This is 0x40000000 + 0x10000000, so bits 30 and 28 are set and bit 29 between them is clear.
    row.flags = 0x50000000;
    EXPECT_TRUE(npc.TestDataFlag28());
    EXPECT_FALSE(npc.TestDataFlag29());
    EXPECT_TRUE(npc.TestDataFlag30());
    npc.SetStatusWord(0, kStatusSpinning);
    npc.UpdateSpin(0.5f);
    // Half a second gives half a turn, so the spin runs at one turn per second. When the status
    // ends, the angle goes back to 0 at once instead of turning to the end.
    EXPECT_NEAR(npc.GetSpinAngle(), 3.14159f, 1e-4f);
    npc.SetStatusWord(0, 0);
    npc.UpdateSpin(0.1f);
    EXPECT_EQ(npc.GetSpinAngle(), 0.0f);
}

TEST(CharaKindRules, GolemsHideWhileTheirRenderTypeIsThree) {
    CGolem golem;
    // A reference into the shared settings, so the assignments below change the setting itself and
    // the saved value has to be written back at the end.
    int32_t& type = GetClientSettings().block.GlmRenderType;
    const int32_t saved = type;
    type = 3;
    golem.UpdateInRange();
    EXPECT_NE(golem.GetModel()->flags & dxModel::kHidden, 0u);
    EXPECT_FALSE(golem.IsInRange());
    type = 0;
    // The hidden flag is worked out anew on each update, so leaving type 3 shows the golem again
    // without any other call.
    golem.UpdateInRange();
    EXPECT_EQ(golem.GetModel()->flags & dxModel::kHidden, 0u);
    EXPECT_TRUE(golem.IsInRange()) << "the base's range test runs for golems too";
    type = saved;
}

// Adds a live owner with id 5 at cell 10,10 and its trance character of link index 0. The trance
// ids here follow 410000 + 10000 * index + owner id, giving 410005, 420005 and 430005.
class TranceCells : public CharaDisplay {
protected:
    void SetUp() override {
        // Must come first, because it creates the manager that the lines below use.
        CharaDisplay::SetUp();
        owner_ = m_->GetOrCreatePlayer(m_->Map(CCharacterManager::kPlayers), 5);
        owner_->SetLive(true);
        owner_->SetObjectId(5);
        owner_->SetCellPos(10, 10);
        trance_ = m_->GetOrCreateTranceChara(m_->Map(CCharacterManager::kTranceCharas), 410005);
        trance_->SetOwnerLink(5, 0);
        // Cell 12,10 is blocked, and so is everything from 100 upwards on either axis. The hook is
        // shared by all trance characters, so TearDown resets it.
        CharaCellWalkableTest() = [](int32_t x, int32_t y) { return !(x == 12 && y == 10) && x < 100 && y < 100; };
    }
    void TearDown() override {
        CharaCellWalkableTest() = nullptr;
        CharaDisplay::TearDown();
    }
    CPlayer* owner_ = nullptr;
    CTranceChara* trance_ = nullptr;
};

TEST_F(TranceCells, TargetsArePulledToTheOwnerAndAvoidBlockedCells) {
    trance_->SetTargetCell(15, 10);
    // Opens the cell 12,10 that the fixture blocks, so that the pull towards the owner is seen by
    // itself first.
    CharaCellWalkableTest() = [](int32_t, int32_t) { return true; };
    trance_->ChooseTargetCell();
    EXPECT_EQ(trance_->GetTargetCellX(), 12) << "five east is pulled to two east";
    EXPECT_EQ(trance_->GetTargetCellY(), 10);
    CharaCellWalkableTest() = [](int32_t x, int32_t y) { return !(x == 12 && y == 10); };
    // Set again because choosing wrote its result, 12, over the earlier target.
    trance_->SetTargetCell(15, 10);
    trance_->ChooseTargetCell();
    EXPECT_EQ(trance_->GetTargetCellX(), 11) << "blocked: the free cell next to the owner on its side";
    EXPECT_EQ(trance_->GetTargetCellY(), 10);
    const int32_t ownCell[2] = {10, 10};
    EXPECT_FALSE(trance_->IsCellFree(ownCell));
    // The walkable test still blocks 12,10 here, so the answer below shows that it is not
    // consulted once the owner is no longer live.
    owner_->SetLive(false);
    const int32_t blocked[2] = {12, 10};
    EXPECT_TRUE(trance_->IsCellFree(blocked)) << "without an owner every cell is free";
}

// The owner's link hands the trance character its owner and first cell;
// the trance character then follows the owner and hides with it.
TEST_F(TranceCells, TheLinkedTranceCharacterFollowsItsOwner) {
    // Direction 0 looks towards smaller y, so the cell in front of 10,10 is 10,9.
    owner_->SetDirection(0);
    owner_->UpdateLink(0, 5, 0, 0);
    EXPECT_EQ(owner_->GetLinkId(0), 410005);
    EXPECT_EQ(trance_->GetOwnerId(), 5);
    EXPECT_EQ(trance_->GetTargetCellX(), 10) << "the cell in front of the owner";
    EXPECT_EQ(trance_->GetTargetCellY(), 9);
    // The trance character's target is still beside the old cell. The next frame update pulls it
    // to 20 - 2 = 18.
    owner_->SetCellPos(20, 10);
    trance_->FrameUpdate(0.6f);
    EXPECT_EQ(trance_->GetTargetCellX(), 18) << "pulled to two cells short of the owner";
    EXPECT_NE(trance_->GetMoveMode(), 0) << "walks to its target";
    EXPECT_EQ(trance_->GetModel()->flags & dxModel::kHidden, 0u);
    owner_->SetStatusWord(1, CClientBaseChara::kStatusHidden);
    // Hiding is taken over from the owner during the frame update, so one has to run after the
    // status change, even with a step of 0.
    trance_->FrameUpdate(0.0f);
    EXPECT_NE(trance_->GetModel()->flags & dxModel::kHidden, 0u) << "hidden with its owner";
    // A second trance character of the owner heading for a cell takes it.
    CTranceChara* second = m_->GetOrCreateTranceChara(m_->Map(CCharacterManager::kTranceCharas), 420005);
    second->SetLive(true);
    second->SetOwnerLink(5, 1);
    second->SetTargetCell(30, 30);
    // Enters the second character in the owner's link list. Cell 30,30 is walkable and is not the
    // owner's, so only the second character's target can make it taken.
    owner_->SetLinkEntry(1, 420005, 0, 0);
    const int32_t taken[2] = {30, 30};
    EXPECT_FALSE(trance_->IsCellFree(taken));
    // A link of a new index makes its trance character.
    owner_->UpdateLink(2, 5, 0, 0);
    EXPECT_EQ(owner_->GetLinkId(2), 430005);
    ASSERT_NE(m_->FindChara(430005), nullptr);
    // FindChara returns the common base, so the cast is needed to reach the owner id.
    EXPECT_EQ(dynamic_cast<CTranceChara*>(m_->FindChara(430005))->GetOwnerId(), 5);
}

}  // namespace
