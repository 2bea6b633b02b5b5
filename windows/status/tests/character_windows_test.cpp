// The character windows that show states and bonuses: the state picture
// list's rules, the information plates' rules, and the real road from the
// realm's records (the character's status values, its state words and its
// timed bonus) through the handlers to the battle status strip, the bonus
// strip and the own information plate.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player_entry.h"
#include "chara/chara_records.h"
#include "chara/my_player.h"
#include "chara/own_player_values.h"
#include "data/monster_npc_tables.h"
#include "data/combat_npc_table.h"
#include "data/story_tables.h"
#include "field/field_map.h"
#include "game/member_manager.h"
#include "game/story_unit_state.h"
#include "chara/state_icon_priority.h"
#include "core/text/text_table.h"
#include "core/ui/ui_sprite.h"
#include "data/chara_state_table.h"
#include "data/item_container.h"
#include "engine3d/image_draw.h"
#include "game/game_input_task.h"
#include "game/player_actions.h"
#include "game/right_menu_commands.h"
#include "game/tests/game_fixture.h"
#include "platform/os/clock.h"
#include "session/game_dispatch.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/boss_gauge_keeper.h"
#include "tools/realm/own_states.h"
#include "tools/realm/player_records.h"
#include "tools/realm/story_field_session.h"
#include "tools/sample_tables.h"
#include "tools/status_samples.h"
#include "tools/ui_sprite_pages.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_command_list.h"
#include "windows/status/battle_status.h"
#include "windows/status/bonus_state_wnd.h"
#include "windows/status/chara_info_model.h"
#include "windows/status/chara_info_wnd.h"
#include "windows/status/state_list_box.h"
#include "chara/chara_world.h"
#include "game/partner_protect.h"
#include "windows/status/tests/character_windows_fixture.h"
#include "windows/minigame/adventure_wnd.h"
#include "windows/war/story_field.h"

namespace {

using game_peer_test::PollUntil;

// ---- the state picture list ----

class StateListBoxTest : public IconTest {
protected:
    // IconTest must be up first, since the box is created on its desktop.
    void SetUp() override {
        IconTest::SetUp();
        // Create answers 1 on success. The rectangle gives left, top, right and bottom, so the box
        // is 24 by 24 at 10,10, and the overlay test's numbers rest on that.
        ASSERT_EQ(box.Create(vanta::kStyleVisible, vanta::Rect{10, 10, 34, 34}, &desktop, 1), 1);
    }
    void TearDown() override {
        // Priorities are set through free functions and outlive the fixture, so each changed state
        // goes back to its default here. A state changed twice is simply reset twice.
        for (const auto& [word, mask] : changed_) SetStateIconPriority(word, mask, GetStateDefaultPriority(word, mask));
        box.Destroy();
        IconTest::TearDown();
    }
    // Sets a state's priority and notes the state for TearDown. Calling SetStateIconPriority
    // directly in a test would skip that reset.
    void Priority(int32_t word, uint32_t mask, int32_t priority) {
        changed_.emplace_back(word, mask);
        SetStateIconPriority(word, mask, priority);
    }
    // Builds the state words from pairs of word index and mask. Pairs of the same word are merged
    // by OR: {0, 0x1} and {0, 0x2} give word 0 the value 3. The index is not checked, so it must
    // lie within StateWords.
    static StateWords Words(std::initializer_list<std::pair<int32_t, uint32_t>> set) {
        StateWords w{};
        for (const auto& [word, mask] : set) w[static_cast<size_t>(word)] |= mask;
        return w;
    }
    // The entries' picture ids in list order, so that one comparison checks both the content and
    // the sorting.
    std::vector<int32_t> Overlays() const {
        std::vector<int32_t> ids;
        for (const StateEntry& e : box.Entries()) ids.push_back(e.overlay);
        return ids;
    }
    CStateListBox box;
    // The states whose priority this test changed, as word and mask; TearDown reads it.
    std::vector<std::pair<int32_t, uint32_t>> changed_;
};

TEST(StateListBoxTable, KnowsTheTwoHundredFiftyEightStatesAndTheirPictures) {
    int32_t known = 0;
    // Tries all 352 positions, 11 words of 32 bits, so a state added to or lost from the table
    // shows up as a wrong count.
    for (int32_t w = 0; w < 11; ++w)
        for (int32_t b = 0; b < 32; ++b) known += CStateListBox::IsKnownState(w, b) ? 1 : 0;
    EXPECT_EQ(known, CStateListBox::kKnownStates);
    // Samples from the different words of the table. A skin or overlay of -1 means that the entry
    // has none; state 9/19 has neither.
    const struct {
        int32_t word;
        int32_t bit;
        int32_t skin, overlay, mode;
    } cases[] = {
        {0, 0, -1, 1468, 0},  {0, 19, -1, 1485, 0},  {0, 23, -1, 1611, 0},  {1, 17, -1, 1490, 0},
        {2, 0, 1647, 1495, 0}, {2, 20, 1645, 1496, 0}, {3, 4, 1492, 1660, 1}, {3, 5, 1492, 1660, 1},
        {4, 4, 1493, 1660, 2}, {4, 30, 1493, 1659, 2}, {5, 29, 1645, 1518, 0}, {6, 2, -1, 1522, 0},
        {7, 31, -1, 1581, 0},  {8, 27, -1, 1597, 0},  {9, 19, -1, -1, 0},     {9, 28, -1, 1623, 0},
        {10, 17, -1, 1640, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.word) + "/" + std::to_string(c.bit));
        // MakeEntry takes a mask where IsKnownState takes a bit number, hence the shift: bit 20
        // becomes 0x100000.
        const StateEntry e = CStateListBox::MakeEntry(c.word, 1u << c.bit);
        EXPECT_EQ(e.skin, c.skin);
        EXPECT_EQ(e.overlay, c.overlay);
        EXPECT_EQ(e.mode, c.mode);
    }
    EXPECT_FALSE(CStateListBox::IsKnownState(0, 9)) << "no picture: no entry";
    EXPECT_FALSE(CStateListBox::IsKnownState(10, 5));
}

TEST_F(StateListBoxTest, EntriesGoByPriorityThenWordThenBitAndHiddenOnesDrop) {
    // With no state set the list is empty, Current gives null and the overlay goes to -1, so
    // callers have to expect a null entry.
    box.SetStates(Words({}));
    EXPECT_EQ(box.EntryCount(), 0);
    EXPECT_EQ(box.Current(), nullptr);
    EXPECT_EQ(box.overlayImage, -1);

    // With no priority changed, the lower bit comes first: 1468 for 0x1, then 1469 for 0x2.
    box.SetStates(Words({{0, 0x1}, {0, 0x2}}));
    EXPECT_EQ(Overlays(), (std::vector<int32_t>{1468, 1469}));
    Priority(0, 0x2, 50);
    box.ClearEntries();
    // 1469 leads with its priority of 50. The other two follow in word order, 1468 from word 0
    // before 1550 from word 7.
    box.SetStates(Words({{0, 0x1}, {0, 0x2}, {7, 0x1}}));
    EXPECT_EQ(Overlays(), (std::vector<int32_t>{1469, 1468, 1550})) << "the higher priority first";
    Priority(7, 0x1, 0);
    box.SetStates(Words({{0, 0x1}, {0, 0x2}, {7, 0x1}}));
    EXPECT_EQ(Overlays(), (std::vector<int32_t>{1469, 1468})) << "priority 0 hides the state";
    // Mask 0x200 is bit 9 of word 0, the state the table test finds unknown; it is dropped without
    // an error.
    box.SetStates(Words({{0, 0x200}}));
    EXPECT_EQ(box.EntryCount(), 0) << "a bit without a picture gives no entry";
}

TEST_F(StateListBoxTest, TheShownPictureStaysWhenAStateIsAdded) {
    box.SetStates(Words({{0, 0x1}, {0, 0x2}}));
    // Moves from the first entry, 1468, to the second, so that keeping the picture can be told
    // apart from falling back to the first.
    box.NextEntry();
    ASSERT_EQ(box.Current()->overlay, 1469);
    box.SetStates(Words({{0, 0x1}, {0, 0x2}, {0, 0x4}}));
    EXPECT_EQ(box.Current()->overlay, 1469) << "still in the list: kept";
    EXPECT_EQ(box.overlayImage, 1469);
    // Takes away 0x2, whose picture is being shown. 1468 and 1470 remain, and the box has to start
    // over at 1468.
    box.SetStates(Words({{0, 0x1}, {0, 0x4}}));
    EXPECT_EQ(box.Current()->overlay, 1468) << "gone: the first entry";
    // Two entries are left, so two steps go to 1470 and round to 1468 again.
    box.NextEntry();
    box.NextEntry();
    EXPECT_EQ(box.Current()->overlay, 1468) << "cycles back";
}

TEST_F(StateListBoxTest, PagesShowTheirEntriesAndHideTheRest) {
    // Mask 0xF sets four states, which give the entries 0 to 3 with the pictures 1468 to 1471.
    box.SetStates(Words({{0, 0xF}}));
    // The arguments are the place in the row, the page and the pictures per row. The entry shown
    // is place + page * row: 0 + 1 * 3 = 3, the last of the four.
    box.ShowPageEntry(0, 1, 3);
    EXPECT_TRUE(box.IsVisible());
    EXPECT_EQ(box.Current()->overlay, 1471) << "entry 3";
    // Place 1 on the same page asks for entry 1 + 1 * 3 = 4, past the last one, so the box hides
    // itself.
    box.ShowPageEntry(1, 1, 3);
    EXPECT_FALSE(box.IsVisible());
    box.SetStates(Words({{0, 0x1}}));
    // The page before left the box hidden, so it is shown again by hand. Otherwise the last check
    // could not tell whether paging had left it alone.
    box.ShowWindow(1);
    // Place 2 on page 5 would be entry 17, far past the end, but a box with a single entry ignores
    // paging and stays visible.
    box.ShowPageEntry(2, 5, 3);
    EXPECT_TRUE(box.IsVisible()) << "one entry: paging changes nothing";
}

TEST_F(StateListBoxTest, RaisedAndLoweredMarksSitInTheirHalves) {
    // Mode 1 puts the mark in the lower half. The box runs from 10 to 34; shrunk by 2 at each end
    // it runs from 12 to 32, and the lower half of those 20 pixels starts at 22.
    box.SetOverlay(1660, 1);
    const vanta::Rect lower = box.OverlayRect();
    EXPECT_EQ(lower.top, 12 + 10) << "shrunk by 2, then the lower half of 20";
    EXPECT_EQ(lower.left, 10);
    // Mode 2 takes the upper half of the same shrunk height, so it starts at 12.
    box.SetOverlay(1660, 2);
    EXPECT_EQ(box.OverlayRect().top, 12);
    box.SetOverlay(1660, 0);
    EXPECT_EQ(box.OverlayRect().bottom, 34) << "stretched over the control";
}

// ---- the plates' rules ----

TEST(CharaInfoRules, IconsPagesAndPlaces) {
    // The narrowest plate still gets one picture. From 170 on, the numbers fit one more for each
    // 24 pixels: 842 is 170 + 28 * 24, which gives 2 + 28 = 30, also the upper limit.
    EXPECT_EQ(CharaInfoIconsPerRow(144), 1);
    EXPECT_EQ(CharaInfoIconsPerRow(169), 1);
    EXPECT_EQ(CharaInfoIconsPerRow(170), 2) << "a second picture from 170 (the row's 2-pixel margin)";
    EXPECT_EQ(CharaInfoIconsPerRow(842), 30);
    EXPECT_EQ(CharaInfoIconsPerRow(2000), 30) << "clamped to the widest plate";
    EXPECT_EQ(CharaInfoPageInterval(1), 1000u);
    EXPECT_EQ(CharaInfoPageInterval(2), 2000u);
    // The arguments are the number of states, the pictures per row, the present page and a reset
    // flag. Nine states in rows of three make pages 0 to 2, so page 1 leads to 2 unless the reset
    // sends it to 0.
    EXPECT_EQ(CharaInfoNextIconPage(3, 3, 0, false), 0) << "exactly a row never pages";
    EXPECT_EQ(CharaInfoNextIconPage(4, 3, 0, false), 1);
    EXPECT_EQ(CharaInfoNextIconPage(4, 3, 1, false), 0) << "after the last page back to the first";
    EXPECT_EQ(CharaInfoNextIconPage(9, 3, 1, true), 0) << "reset";
    EXPECT_EQ(CharaInfoNextIconPage(9, 3, 1, false), 2);

    // Three plates already stand in the column, 48 pixels apart. The next free place is 160 + 3 *
    // 48 = 304.
    const std::vector<platform::Point> column = {{8, 160}, {8, 208}, {8, 256}};
    EXPECT_EQ(CharaInfoFreePosition(8, 160, false, column), (platform::Point{8, 304})) << "three heights down";
    // With the flag set, the plate is placed 72 pixels left of the given point and 8 above it.
    // When that place is taken, the next try is 19 pixels further right and down.
    EXPECT_EQ(CharaInfoFreePosition(400, 300, true, {}), (platform::Point{328, 292}));
    EXPECT_EQ(CharaInfoFreePosition(400, 300, true, {{328, 292}}), (platform::Point{347, 311}));

    // 315 * 100 / 420 is 75. More than the maximum is held at 100, and a maximum of 0 gives 0
    // instead of a division by zero.
    EXPECT_EQ(CharaInfoPercent(315, 420), 75);
    EXPECT_EQ(CharaInfoPercent(500, 420), 100);
    EXPECT_EQ(CharaInfoPercent(5, 0), 0);
    // Multiplying the largest value by 100 first would not fit in 64 bits, so this keeps the
    // calculation from being written that way.
    EXPECT_EQ(CharaInfoPercent(INT64_MAX, INT64_MAX), 100) << "no overflow";
    EXPECT_EQ(CharaInfoExSegments(100, 100), 10);
    // 5 of 100 is only half a segment, yet one is lit: the gauge goes dark at 0 and not before.
    EXPECT_EQ(CharaInfoExSegments(5, 100), 1);
    EXPECT_EQ(CharaInfoExSegments(0, 100), 0);

    EXPECT_EQ(CharaInfoKindOfFlags(0x4, false, false), CharaInfoKind::kMonster);
    // The object's flags alone do not settle the own kinds. The pet case also sets the first bool,
    // and the partner case sets both.
    EXPECT_EQ(CharaInfoKindOfFlags(0x10, true, false), CharaInfoKind::kOwnPet);
    EXPECT_EQ(CharaInfoKindOfFlags(0x40000, true, true), CharaInfoKind::kOwnPartner);
    EXPECT_EQ(CharaInfoKindOfFlags(0x200000, false, false), CharaInfoKind::kCombatNpc);
    EXPECT_EQ(CharaInfoKindOfFlags(0x2, false, false), CharaInfoKind::kOther);
    EXPECT_EQ(CharaInfoGaugeRows(CharaInfoKind::kPartyMember), 3);
    EXPECT_EQ(CharaInfoGaugeRows(CharaInfoKind::kGolem), 0);
}

// ---- the real road ----

using status_window_test::CharacterWindowsTest;
using status_window_test::kCharaWindowsOwnId;


TEST_F(CharacterWindowsTest, TheRealmsStatesShowInTheBattleStatusStripInPriorityOrder) {
    HandOverStates();
    // One slot for each state, ordered here by word and then by bit. The later checks count on
    // these five and on {0, 0x800} being second.
    EXPECT_EQ(SlotStates(), (std::vector<std::pair<int32_t, uint32_t>>{{0, 0x1}, {0, 0x800}, {3, 0x10}, {4, 0x1}, {7, 0x4}}));
    CBattleStatusWnd& strip = CBattleStatusWnd::Instance();
    // The strip's width is 22 pixels plus 24 for each slot, here 142, so it changes with the
    // number of states.
    EXPECT_EQ(strip.Width(), 22 + 24 * 5);
    EXPECT_EQ(strip.Height(), 34);
    EXPECT_EQ(strip.GetAbsRect().left, 200) << "its first place";
    const BattleStateSlot& second = *std::next(strip.Slots().begin());
    EXPECT_EQ(second.box->GetAbsRect().left, 200 + 42);
    EXPECT_EQ(second.box->overlayImage, 1477);
    vanta::ToolTipRequest tip;
    // Tooltip ids start at 1000 for the first slot. 1001 is the second, and with five slots the
    // last valid one is 1004; past it the call answers 0.
    EXPECT_EQ(strip.GetToolTip(1001, &tip, 0), 1);
    EXPECT_EQ(std::u16string(tip.text), u"Blessed");
    EXPECT_EQ(strip.GetToolTip(1005, &tip, 0), 0) << "past the last slot";
    // HitTest works in screen coordinates, so the point inside the strip is converted first.
    const vanta::Point onStrip = vanta::ClientToScreen(vanta::Point{205, 12});
    EXPECT_EQ(strip.HitTest(onStrip.x, onStrip.y), vanta::kHitCaption) << "dragged by any point";

    // The editor raises the guard: the strip sorts it first.
    SetStateIconPriority(7, 0x4, 9);
    // The strip is already open; running the open action again makes it take up the new priority
    // and sort its slots anew.
    ASSERT_TRUE(RunWindowAction("OpenBattleStatusWnd"));
    EXPECT_EQ(SlotStates().front(), (std::pair<int32_t, uint32_t>{7, 0x4}));
    // The priority outlives this test and the fixture does not reset it, so it has to be put back
    // here.
    SetStateIconPriority(7, 0x4, GetStateDefaultPriority(7, 0x4));

    // The states end: the strip closes itself and keeps its place.
    ASSERT_TRUE(connection_.Peer().Send(realm::StateWordsRecord(kCharaWindowsOwnId, {})));
    // The words just sent are all zero. Nobody calls the close function; the strip goes once the
    // handler has passed the empty words on.
    ASSERT_TRUE(PollUntil([] { return !IsBattleStatusWndOpen(); }));
    // The default of -1 cannot be mistaken for a stored place, so reading 200 proves that closing
    // wrote the setting.
    EXPECT_EQ(ReadSettingInt("BtlStatusWin", "px", -1), 200);
}

// The realm's states and bonus handed over on a clock the test moves.
class BonusStripTest : public CharacterWindowsTest {
protected:
    // The manual clock is put in place and set before the states are handed over, so the bonus
    // starts at second 100 of that clock and its remaining time moves only when the test advances
    // it.
    void SetUp() override {
        CharacterWindowsTest::SetUp();
        scoped_.emplace(clock);
        clock.SetSeconds(100.0);
        HandOverStates();
    }
    void TearDown() override {
        // Takes the manual clock out before the windows and the connection are closed, so the
        // shared TearDown runs on the ordinary clock again.
        scoped_.reset();
        CharacterWindowsTest::TearDown();
    }
    // Declared before scoped_, so it is destroyed after it, and the scope never refers to a clock
    // that is gone.
    platform::ManualClock clock;
    CBonusStateWnd& strip = CBonusStateWnd::Instance();

private:
    // Optional because the clock may only be swapped after the shared SetUp has run, not when the
    // fixture is constructed.
    std::optional<platform::ScopedClock> scoped_;
};

TEST_F(BonusStripTest, TheRealmsBonusCountsDownInTheBonusStrip) {
    ASSERT_EQ(strip.Icons().size(), 1u);
    const CBonusItemIcon& icon = *strip.Icons().front();
    EXPECT_EQ(icon.bonusKey, static_cast<int32_t>(realm::kOwnBonusId));
    EXPECT_EQ(icon.bonusItemId, static_cast<int32_t>(realm::kOwnBonusItemId));
    EXPECT_EQ(icon.GetAbsRect().left - strip.GetAbsRect().left, 20);
    // Each icon takes 32 pixels and the rest of the strip 28, so one icon gives 60.
    EXPECT_EQ(strip.Width(), 32 + 28);
    EXPECT_EQ(icon.bonusText, u"Attack rises for a while.\nA hunter's brew.");

    // 61 seconds change both the minutes and the seconds. The bonus lasts 1800 seconds, 1739 are
    // left, and that reads 00:28:59.
    clock.AdvanceSeconds(61.0);
    // The remaining seconds are worked out in this call, so advancing the clock has to be followed
    // by it before the icon is read.
    CCharaMngForCli::Get()->UpdateTimedItemTexts();
    EXPECT_EQ(icon.remainingSeconds, static_cast<int32_t>(realm::kOwnBonusSeconds) - 61);
    const std::u16string text = icon.RemainingText(0);
    // 19 characters cover exactly the first line with its line break.
    EXPECT_EQ(text.substr(0, 19), u"Time left 00:28:59\n");
    // Searched for instead of compared at a fixed place, because other text stands between the
    // time and the item's name.
    EXPECT_NE(text.find(u"\nHunter's tonic\nAttack rises"), std::u16string::npos) << std::string(text.begin(), text.end());

    // The server ends the bonus: the strip goes.
    ASSERT_TRUE(connection_.Peer().Send(realm::BonusStateRecord(realm::kOwnBonusId, 0, 0, 0)));
    ASSERT_TRUE(PollUntil([] { return !IsBonusStateWndOpen(); }));
}

TEST_F(BonusStripTest, TheGodSoulsTimedItemComesLastInTheBonusStrip) {
    // The record carries the item and its seconds. The server's own bonus is already on the strip,
    // so the wait is for a second icon.
    ASSERT_TRUE(connection_.Peer().Send(realm::GodSoulRecord(realm::kOwnBonusItemId, 600)));
    ASSERT_TRUE(PollUntil([this] { return strip.Icons().size() == 2; }));
    const CBonusItemIcon& soul = *strip.Icons().back();
    EXPECT_EQ(strip.Icons().front()->bonusKey, static_cast<int32_t>(realm::kOwnBonusId));
    // The god soul is not one of the server's bonuses, so its icon has a fixed key of its own. The
    // item id is the same on both icons and cannot tell them apart.
    EXPECT_EQ(soul.bonusKey, 99999999);
    EXPECT_EQ(soul.bonusItemId, static_cast<int32_t>(realm::kOwnBonusItemId));
    EXPECT_EQ(soul.remainingSeconds, 600);
    EXPECT_EQ(soul.bonusText, u"Attack rises for a while.\nA hunter's brew.");
    // The first icon sits 20 pixels in and each further one 32 more, which puts this one at 52 and
    // makes the strip 92 wide.
    EXPECT_EQ(soul.GetAbsRect().left - strip.GetAbsRect().left, 20 + 32);
    EXPECT_EQ(strip.Width(), 2 * 32 + 28);

    clock.AdvanceSeconds(30.0);
    CCharaMngForCli::Get()->UpdateTimedItemTexts();
    EXPECT_EQ(soul.remainingSeconds, 570);

    // Switched off: its icon goes, the server's bonus stays.
    ASSERT_TRUE(connection_.Peer().Send(realm::GodSoulRecord(0, 0)));
    // The icon behind soul leaves the strip here, so the reference must not be read after this
    // point.
    ASSERT_TRUE(PollUntil([this] { return strip.Icons().size() == 1; }));
    EXPECT_EQ(strip.Icons().front()->bonusKey, static_cast<int32_t>(realm::kOwnBonusId));

    // A god soul whose time has run out by the next refresh shows nothing.
    ASSERT_TRUE(connection_.Peer().Send(realm::GodSoulRecord(realm::kOwnBonusItemId, 1)));
    // Waiting for both icons first matters: without it the final count of one could simply be the
    // state before the record arrived.
    ASSERT_TRUE(PollUntil([this] { return strip.Icons().size() == 2; }));
    clock.AdvanceSeconds(2.0);
    // Two seconds have gone by on a bonus of one. Refresh itself leaves out what has run out, with
    // no record from the server.
    strip.Refresh();
    EXPECT_EQ(strip.Icons().size(), 1u);
}

TEST_F(BonusStripTest, AServerChangeTakesTheOldServersBonusesOffTheStrip) {
    ASSERT_EQ(strip.Icons().size(), 1u);
    // The server change empties the manager's list, then has the strip follow.
    CCharaMngForCli::Get()->ClearTimedItemList();
    // The action makes the strip read the manager's list again. Run before the list is emptied, it
    // would find the old bonus still there.
    EXPECT_TRUE(RunWindowAction("ResetBonusStateWnd"));
    EXPECT_TRUE(strip.Icons().empty());
    EXPECT_FALSE(IsBonusStateWndOpen());
}

// The strips' bars are drawn in the strip's own colour: the inactive
// window alpha while the strip is not the active window.
TEST_F(BonusStripTest, TheStripsBarsFollowTheInactiveWindowAlpha) {
    std::string error;
    // The pictures are written into the test's own folder and loaded from there, so the bars have
    // something to draw.
    ASSERT_TRUE(tools::WriteUiSpritePages(root_.string(), &error)) << error;
    LoadUiSprites(true);
    // Keeps the provider set until now, because the test swaps in the real pictures and has to put
    // this one back.
    const ImageProvider images = GetImageProvider();
    vanta::SetImageProvider(ProvideUiImage);
    // The first value is the alpha of inactive windows. At 96 it differs from the 255 of the next
    // two, so a bar drawn with one of those would fail.
    vanta::SetWindowAlphas(96, 255, 255, 0);
    // Made again with the pictures at hand.
    CloseBattleStatusWnd();
    CloseBonusStateWnd();
    OpenBattleStatusWnd();
    OpenBonusStateWnd();
    // Paints a window into the command list and gives the colour of its bar: a quad at barX from
    // the left edge, at the window's top, of its full height and at most 8 pixels wide. Without
    // such a quad the result is empty and matches no colour. The parameter hides the fixture's
    // strip member.
    const auto barColour = [](vanta::CCtrlWindow& strip, int32_t barX) -> std::optional<uint32_t> {
        vanta::UiCommandList& list = vanta::GetUiCommandList();
        list.Begin();
        strip.Paint();
        list.End();
        const vanta::Rect abs = strip.GetAbsRect();
        for (const vanta::DrawCommand2D& c : list.Recorded()) {
            for (const vanta::DrawQuad2D& q : c.quads) {
                if (q.x == static_cast<float>(abs.left + barX) && q.y == static_cast<float>(abs.top) &&
                    q.height == static_cast<float>(abs.Height()) && q.width <= 8.0f)
                    return q.colour;
            }
        }
        return std::nullopt;
    };
    CBattleStatusWnd& battle = CBattleStatusWnd::Instance();
    ASSERT_TRUE(battle.IsCreated() && strip.IsCreated());
    // Both strips must be inactive, or the inactive alpha would not be the one to expect.
    ASSERT_EQ(battle.active, 0);
    ASSERT_EQ(strip.active, 0);
    EXPECT_EQ(barColour(battle, 0), vanta::AlphaColour(96)) << "the battle status bar at the left edge";
    EXPECT_EQ(barColour(strip, 16), vanta::AlphaColour(96)) << "the bonus bar 16 px in";

    // Alphas, provider and sprites are shared by the whole process, so all three are dealt with
    // before the test ends.
    vanta::SetWindowAlphas(150, 255, 255, 0);
    vanta::SetImageProvider(images);
    FreeUiSprites();
}

TEST_F(CharacterWindowsTest, ABonusOfADayAndMoreShowsTheDaysAndAnEmptyTextNoLastLine) {
    CBonusItemIcon icon;
    // 90061 seconds are one day of 86400 and 3661 more, which is 1 hour, 1 minute and 1 second.
    icon.remainingSeconds = 90061;
    const std::u16string text = icon.RemainingText(0);
    EXPECT_EQ(text.substr(0, text.find(u'\n')), u"Time left 1d 01:01:01");
    EXPECT_EQ(text.back(), u'\n') << "no item and no text: the name line is empty and nothing follows it";
    EXPECT_NE(text.find(u"until 19"), std::u16string::npos) << "the limit line";
}

TEST_F(CharacterWindowsTest, TheOwnPlateShowsTheHitPointsAndTheStatesRow) {
    HandOverStates();
    // The hook is checked before it is called, so a missing registration ends the test with a
    // plain failure.
    ASSERT_TRUE(GetMenuCommandHooks().openCharaInfo);
    ASSERT_TRUE(GetMenuCommandHooks().openCharaInfo(static_cast<int32_t>(kCharaWindowsOwnId)));
    CCharaInfoWnd* plate = FindCharaInfoWnd(static_cast<int32_t>(kCharaWindowsOwnId));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->Kind(), CharaInfoKind::kOwnPlayer);
    EXPECT_EQ(std::u16string(plate->NameText().GetText()), CCharaMngForCli::GetMyPlayer()->GetName());
    EXPECT_EQ(plate->Gauge(0), 75) << "315 of 420";
    EXPECT_EQ(plate->StateList().EntryCount(), 5);
    EXPECT_TRUE(plate->StateIcon(0).IsVisible());
    EXPECT_FALSE(plate->StateIcon(1).IsVisible()) << "one picture a row at the narrowest";
    EXPECT_EQ(plate->GetAbsRect().left, 8) << "at the base point";
    EXPECT_EQ(plate->GetAbsRect().top, 200);
    vanta::ToolTipRequest tip;
    // Tooltip 1000 is the first picture of the row, as on the strip, and belongs to state 0/0x1.
    EXPECT_EQ(plate->GetToolTip(1000, &tip, 0), 1);
    EXPECT_EQ(std::u16string(tip.text), u"Quickened");

    // A status change reaches the plate; the row pages once a second.
    CClientBaseChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    // 42 of 420 is 10 percent. The test does not refresh the plate itself; it sends the state
    // record and waits for the row to change before reading the gauge.
    me->SetHitPoints(42, 420);
    // Leaves two states, 0x1 in word 0 and 0x4 in word 7. The wait below relies on the count
    // falling from five to two.
    ASSERT_TRUE(connection_.Peer().Send(realm::StateWordsRecord(kCharaWindowsOwnId, {0x1, 0, 0, 0, 0, 0, 0, 0x4, 0, 0, 0})));
    ASSERT_TRUE(PollUntil([plate] { return plate->StateList().EntryCount() == 2; }));
    EXPECT_EQ(plate->Gauge(0), 10);
    // With one picture a row, the second page holds the second state, 7/0x4.
    plate->NextIconPage();
    EXPECT_EQ(plate->IconPage(), 1);
    EXPECT_EQ(plate->StateIcon(0).Current()->overlay, 1552) << "the guard on the second page";

    // Opening it again keeps the one plate; a plate per character.
    ASSERT_TRUE(OpenCharaInfoWnd(static_cast<int32_t>(kCharaWindowsOwnId), nullptr));
    EXPECT_EQ(CountOpenCharaInfoWnds(), 1);
    CloseCharaInfoWndsFor(static_cast<int32_t>(kCharaWindowsOwnId), nullptr, false);
    EXPECT_EQ(CountOpenCharaInfoWnds(), 0);
}

// The status-icon editor's new priorities bring every plate's row back to
// its first page.
TEST_F(CharacterWindowsTest, ChangedStatePrioritiesBringThePlatesRowBackToItsFirstPage) {
    HandOverStates();
    ASSERT_TRUE(OpenCharaInfoWnd(static_cast<int32_t>(kCharaWindowsOwnId), nullptr));
    CCharaInfoWnd* plate = FindCharaInfoWnd(static_cast<int32_t>(kCharaWindowsOwnId));
    ASSERT_NE(plate, nullptr);
    ASSERT_EQ(plate->StateList().EntryCount(), 5);
    // Five states with one picture a row make five pages, so two steps reach page 2 without
    // wrapping round.
    plate->NextIconPage();
    plate->NextIconPage();
    ASSERT_EQ(plate->IconPage(), 2);
    const int32_t first = plate->StateList().Entries().front().overlay;
    // The priorities themselves are unchanged, so the first entry stays the same and only the page
    // has to move.
    ASSERT_TRUE(RunWindowAction("RefreshAllCharaInfoWnds"));
    EXPECT_EQ(plate->IconPage(), 0);
    ASSERT_NE(plate->StateIcon(0).Current(), nullptr);
    EXPECT_EQ(plate->StateIcon(0).Current()->overlay, first);
}

// The party's plates open for the members on the own map that are on line;
// on a tile-grid map only for those in the field's own cell.
TEST_F(CharacterWindowsTest, PartyPlatesOpenForTheMembersInTheFieldsOwnGridCell) {
    constexpr int32_t kGridMap = 60010000;
    CFieldMap& field = CFieldMap::Instance();
    // The map and cell are kept because CFieldMap is a single shared object.
    const int32_t keptMap = field.GetCurrentMapId();
    const int32_t keptCell = field.GetTilePosition();
    field.SetMap(kGridMap, 5, 6, 0);
    CPartyMng& party = CPartyMng::GetInstance();
    // One party member and whether a plate is expected for it. Each of the three without a plate
    // differs from the first in just one condition.
    struct Mate {
        int32_t id;
        const char16_t* name;
        int32_t online;
        int32_t mapId;
        uint8_t gx, gy;
        bool plate;
    };
    const Mate mates[] = {
        {9301, u"Ilse", 1, kGridMap, 5, 6, true},   // in the field's cell
        {9302, u"Bran", 1, kGridMap, 6, 6, false},  // the next cell of the map
        {9303, u"Odo", 0, kGridMap, 5, 6, false},   // off line
        {9304, u"Vey", 1, 10010000, 5, 6, false},   // another map
    };
    // No plate is opened by hand: they come from these party changes. A member meets all the
    // conditions only after the last call, which sets the grid cell.
    for (const Mate& m : mates) {
        party.SetMember(1, m.id, m.name);
        party.SetMemberOnline(m.id, m.online);
        party.SetMemberLocation(m.id, m.mapId, 0, 0);
        party.SetMemberGridCell(m.id, m.gx, m.gy);
    }
    // The ids are copied out before the party is emptied and the old map returns, so they show the
    // windows as they were on the grid map.
    std::vector<int32_t> shown, expected;
    for (const CCharaInfoWnd& w : GetCharaInfoWndSet().windows)
        if (w.IsCreated()) shown.push_back(w.CharaId());
    for (const Mate& m : mates)
        if (m.plate) expected.push_back(m.id);
    party.Clear();
    // GetTilePosition packs the cell as x * 256 + y; cell 5,6 would be 1286, which splits back
    // into 5 and 6.
    field.SetMap(keptMap, keptCell / 256, keptCell % 256, 0);
    EXPECT_EQ(shown, expected);
}

// The partner-protect stage hides the interface: a plate comes back by itself
// while the stage runs, not elsewhere.
TEST_F(CharacterWindowsTest, APlateHiddenDuringThePartnerStageShowsItselfAgain) {
    ASSERT_TRUE(OpenCharaInfoWnd(static_cast<int32_t>(kCharaWindowsOwnId), nullptr));
    CCharaInfoWnd* plate = FindCharaInfoWnd(static_cast<int32_t>(kCharaWindowsOwnId));
    ASSERT_NE(plate, nullptr);
    plate->ShowWindow(0);
    hand_->Frames(2);
    EXPECT_FALSE(plate->IsVisible()) << "outside the stage it stays hidden";
    // A world that reports map kind 17. Together with state 2 set below, the partner stage counts
    // as running.
    struct StageWorld : CharaWorld {
        int32_t GetMapKind() const override { return 17; }
    } stage;
    CharaWorld& field = GetCharaWorld();
    // The world now points to a local object, so it must be put back before the test returns. No
    // ASSERT may stand between here and that step, because it would leave the function early.
    SetCharaWorld(&stage);
    CPartnerProtectMng::SetState(2);
    hand_->Frames(2);
    const bool shown = plate->IsVisible();
    CPartnerProtectMng::SetState(0);
    SetCharaWorld(&field);
    EXPECT_TRUE(shown);
    CloseCharaInfoWndsFor(static_cast<int32_t>(kCharaWindowsOwnId), nullptr, true);
}

TEST_F(CharacterWindowsTest, TwentyPlatesAreTheMostAndTrackedOnesStayBlockedAfterAClose) {
    // Fills the slots with the ids 900 to 900 + kCharaInfoSlots - 1. The monster behind them is
    // not on the field, so each plate shows the 40 percent it was given.
    for (int32_t i = 0; i < kCharaInfoSlots; ++i) ASSERT_TRUE(OpenTrackedCharaInfoWnd(900 + i, 7, 1, 40));
    EXPECT_FALSE(OpenTrackedCharaInfoWnd(950, 7, 1, 40)) << "no free slot";
    // Ordinary plates share the slots with tracked ones, so the player's own is refused too.
    EXPECT_FALSE(OpenCharaInfoWnd(static_cast<int32_t>(kCharaWindowsOwnId), nullptr));
    CCharaInfoWnd* tracked = FindCharaInfoWnd(903);
    ASSERT_NE(tracked, nullptr);
    EXPECT_EQ(tracked->Kind(), CharaInfoKind::kMonster);
    EXPECT_EQ(tracked->Gauge(0), 40) << "the given percentage while the monster is away";
    CloseCharaInfoWndsFor(903, nullptr, false);
    EXPECT_NE(FindCharaInfoWnd(903), nullptr) << "a tracked plate stays while its monster is away";
    // Destroying the window directly counts as the user closing it. It frees the slot but blocks
    // this id from being tracked again.
    tracked->Destroy();
    EXPECT_FALSE(OpenTrackedCharaInfoWnd(903, 7, 1, 40)) << "closed by the user: blocked";
    EXPECT_TRUE(OpenCharaInfoWnd(static_cast<int32_t>(kCharaWindowsOwnId), nullptr)) << "the freed slot";
    // Closes the tracked plates as well and lifts the block, which the last check relies on.
    CloseNonPartyCharaInfoWnds();
    EXPECT_EQ(CountOpenCharaInfoWnds(), 0);
    EXPECT_TRUE(OpenTrackedCharaInfoWnd(903, 7, 1, 40)) << "leaving the field unblocks";
}

// A name too long for the plate is cut with the text table's ellipsis.
TEST_F(CharacterWindowsTest, ALongNameEndsInTheTextTablesEllipsis) {
    const std::string texts = "FONT_3POINT_LEADER,\"~~\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    // Sets the toolkit's mark to dots first, so the tildes at the end can only have come from the
    // text table when the plate was opened.
    vanta::SetStaticEllipsis(u"...");
    const vanta_test::ScopedHeadlessFontSlots fonts;  // the name is measured
    std::string row = "49998,A marsh toad of the very longest name a plate has seen,49998,ANIMAL,,,1.0,,0,,0";
    // The row so far ends at column 10, counted from 0. These 112 commas open columns 11 to 122,
    // so the 1 that follows lands in column 122 and the 5 in column 123.
    for (int column = 11; column <= 122; ++column) row += ",";
    row += "1,5\r\n";
    ASSERT_TRUE(CMonsterContainer::Instance().Load(row.data(), row.size()));
    ASSERT_TRUE(OpenTrackedCharaInfoWnd(9603, 49998, 1, 40));
    CCharaInfoWnd* plate = FindCharaInfoWnd(9603);
    ASSERT_NE(plate, nullptr);
    const std::u16string shown = plate->NameText().DisplayText();
    // The mark is shared, so it is put back before the first check that could end the test.
    vanta::SetStaticEllipsis(u"...");
    // A shorter name would make size() - 2 wrap round to a huge number and substr throw.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.substr(shown.size() - 2), u"~~") << std::string(shown.begin(), shown.end());
}

// A war window's plate opened while the adventure window is on the screen
// stays hidden with the other game windows.
TEST_F(CharacterWindowsTest, ATrackedPlateOpenedInAdventureModeStaysHidden) {
    OpenAdventureWnd();
    ASSERT_TRUE(CAdventureWnd::IsShown());
    ASSERT_TRUE(OpenTrackedCharaInfoWnd(9602, 7, 1, 40));
    // Read while the adventure window is still open; closing it first could change what is
    // visible.
    const bool shown = FindCharaInfoWnd(9602)->IsVisible();
    CloseAdventureWnd();
    EXPECT_FALSE(shown);
}

TEST_F(CharacterWindowsTest, TheBossGaugeLightsASegmentPerTenthAndKeepsItsPlace) {
    // The first argument is the kind, 1 for a monster and 0 for a combat NPC, the second the
    // object's id. No monster 777 exists, so the gauge opens with nothing lit.
    OpenCharaInfoWndEx(1, 777);
    CCharaInfoWndEx& gauge = CCharaInfoWndEx::Instance();
    ASSERT_TRUE(gauge.IsCreated());
    // Centred on a screen 800 wide: a gauge of 236 starts at 282.
    EXPECT_EQ(gauge.GetAbsRect().left, (800 - 236) / 2);
    EXPECT_EQ(gauge.GetAbsRect().top, 100);
    EXPECT_EQ(gauge.LitSegments(), 0) << "no such monster";
    // Moves the gauge away from its default place, so that both the stored and the restored
    // position differ from it.
    gauge.SetWindowPos(0, 40, 60, 0, 0, 0x1 | 0x4 | 0x10);
    CloseCharaInfoWndEx();
    EXPECT_EQ(ReadSettingInt("CharaInfoEx1", "px", 0), 40);
    OpenCharaInfoWndEx(1, 777);
    EXPECT_EQ(gauge.GetAbsRect().left, 40);
    // Works on the open gauge and moves it back to the default place at once.
    ResetCharaInfoWndExPos();
    EXPECT_EQ(gauge.GetAbsRect().top, 100);
}

TEST_F(CharacterWindowsTest, TheRealmsStoryFieldBossIsFollowedByTheBossGauge) {
    // The sample tree's old mill keeps the training dummy in cast slot 1 with
    // state -1: a boss, shown by the gauge instead of a cast marker.
    for (const auto& [name, text] : tools::SampleGameTables()) {
        // Only the story field and combat NPC tables are needed here; the other samples are passed
        // over.
        if (name == "storyfield_capture.csv") {
            ASSERT_TRUE(CStoryFieldContainer::Instance().Load(text.data(), text.size()));
        } else if (name == "combat_npc.csv") {
            ASSERT_TRUE(CCombatNPCContainer::Instance().Load(text.data(), text.size()));
        }
    }
    // Clears what an earlier test may have left, or the wait for the field id could end before the
    // records arrive.
    StoryUnitState::Get().Reset();
    for (const std::vector<uint8_t>& record : realm::StoryFieldSession().OpeningRecords())
        ASSERT_TRUE(connection_.Peer().Send(record));
    // The field must have been entered before the next check, since a gauge missing earlier would
    // prove nothing.
    ASSERT_TRUE(PollUntil([] { return StoryUnitState::Get().fieldId == static_cast<int32_t>(realm::kRealmStoryFieldId); }));
    EXPECT_FALSE(CCharaInfoWndEx::Instance().IsCreated()) << "the field's own cast is no boss";

    for (const std::vector<uint8_t>& record : realm::BossGaugeRecords(30, 30))
        ASSERT_TRUE(connection_.Peer().Send(record));
    ASSERT_TRUE(PollUntil([] { return CCharaInfoWndEx::Instance().IsCreated(); }));
    CCharaInfoWndEx& gauge = CCharaInfoWndEx::Instance();
    EXPECT_EQ(gauge.kind, 0) << "a combat NPC";
    EXPECT_EQ(gauge.objectId, static_cast<int32_t>(realm::kRealmBossObjectId));
    // One segment stands for a tenth, so 70 of 100 lights 7.
    EXPECT_EQ(gauge.LitSegments(), 7) << "70 of 100 hit points";
    EXPECT_EQ(StoryUnitState::Get().casts.count(static_cast<int32_t>(realm::kRealmBossCastSlot)), 0u)
        << "no cast marker for the boss";

    // The story field's windows and state are shared objects that the fixture's TearDown does not
    // name, so this test clears them itself.
    CloseCharaInfoWndEx();
    CloseStoryFieldUnitWnd();
    ResetStoryFieldState();
    StoryUnitState::Get().Reset();
}

TEST_F(CharacterWindowsTest, TheOwnPetsPlateShowsThePetValuesAndAMonsterItsGuideMark) {
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    // Ties the pet to the player from the player's side; ownerId in the record does so from the
    // pet's side.
    me->SetPetId(20001);
    PetRecord pet;
    pet.id = 20001;
    pet.petKind = 1;
    pet.ownerId = static_cast<int32_t>(kCharaWindowsOwnId);
    pet.statusValue1 = 30;
    pet.statusValue2 = 120;
    ASSERT_TRUE(CCharaMngForCli::Get()->CreatePet(pet));
    ASSERT_TRUE(OpenCharaInfoWnd(20001, nullptr));
    CCharaInfoWnd* plate = FindCharaInfoWnd(20001);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->Kind(), CharaInfoKind::kOwnPet);
    EXPECT_EQ(plate->Gauge(0), 25) << "30 of the pet's 120";
    // The new values are set on the player and not on the pet's record. The update call below
    // makes the plate read them: 60 of 120 is 50 percent.
    me->SetPetItemValues(60, 120);
    UpdateCharaInfoWndsForObject(20001);
    EXPECT_EQ(plate->Gauge(0), 50);
    EXPECT_FALSE(plate->ShowsNotCollectedMark());

    // A monster of guide entry 5: marked until the guide has it.
    std::string row = "49999,Marsh toad,49999,ANIMAL,,,1.0,,0,,5";
    // The same row layout as in the long name test. The 5 in column 10 is the guide entry.
    for (int column = 11; column <= 122; ++column) row += ",";
    row += "1,5\r\n";
    ASSERT_TRUE(CMonsterContainer::Instance().Load(row.data(), row.size()));
    ASSERT_TRUE(OpenTrackedCharaInfoWnd(9500, 49999, 1, 40));
    CCharaInfoWnd* toad = FindCharaInfoWnd(9500);
    ASSERT_NE(toad, nullptr);
    EXPECT_TRUE(toad->ShowsNotCollectedMark());
    // Guide entries count from 1 and bits from 0, so entry 5 is bit 4 of the first word. The mark
    // is worked out when asked for, so the plate needs no update.
    GetMonsterGuideBits().words[0] |= 1u << 4;
    EXPECT_FALSE(toad->ShowsNotCollectedMark());
    // The guide bits are shared and the fixture does not clear them, so only the bit set here is
    // taken out again.
    GetMonsterGuideBits().words[0] &= ~(1u << 4);
    me->SetPetId(0);

    // A press on a plate takes its character only while a targeting action waits for one.
    EXPECT_EQ(FindActionTarget(9500), -1) << "no targeting action, no marked target";
    // The action mode is shared as well, which is why it goes back to 0 after the check.
    SetActionMode(kModeItemChara);
    EXPECT_EQ(FindActionTarget(9500), 9500);
    SetActionMode(0);
}

}  // namespace
