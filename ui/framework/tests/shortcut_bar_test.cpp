// The shortcut bar: the slot table's rules, the saved text forms, drops from
// content icons onto slots with their payloads, slot swaps and drags into the
// field, and the bar's settings.
#include <string>

#include "core/fs/settings_store.h"
#include "data/command_table.h"
#include "data/item_container.h"
#include "data/motion_tables.h"
#include "effect/skill_records.h"
#include "game/emotion_manager.h"
#include "game/game_input_task.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/shortcut_wnd.h"
#include "engine3d/texture_file.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "tools/ui_resource_samples.h"
#include "chara/own_player.h"
#include "chara/partner_skill_slots.h"
#include "windows/item/item_info.h"
#include "windows/social/macro_mng.h"
#include "ui/framework/skill_info_opener.h"

namespace {

// An empty texture that gives the image records below something to point at. It is static so that
// records kept by a window stay valid after a test.
CTextureFile g_spritePage;

// Every UI image is an 8 x 8 picture whose source column is its id, so a
// drawn quad names the image it shows.
int32_t ImageById(int32_t imageId, vanta::ImageRecord* out) {
    *out = vanta::ImageRecord{&g_spritePage, vanta::Rect{imageId, 0, imageId + 8, 8}, 8, 8};
    // Every id is reported as found, so no image drops out of the recorded drawing for want of a
    // picture.
    return 1;
}

// Builds a stack the item manager can hold. The fields not named here stay zero, and the item
// counts as identified.
ItemRecord OwnedItem(uint32_t serial, uint32_t itemId, int16_t count, uint8_t place) {
    ItemRecord r{};
    r.Serial = serial;
    r.ItemId = itemId;
    r.Count = count;
    r.Place = place;
    r.ItemFlags = kItemRecordIdentified;
    return r;
}

// Fills the shared tables with a small world that the tests refer to by number: potion 5001 as
// stack 100 with five pieces, sword 5002 as stack 101, skills 30 and 31, emotion 1, command 3, and
// an own player who knows Heal at level 3. These tables outlive a test, so TearDown empties them.
class ShortcutBarTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        UseSampleLayoutAndSettings();
        // The picture names follow the ids: item 5001 has 5001p.TGA and skill 30 has SI_0030.TGA,
        // which the tests compare with the icon's layer.
        WriteIcons(kIconItemArchive, {"5001p.TGA", "10000000p.tga"});
        WriteIcons(kIconSkillArchive, {"SI_0030.TGA", "EM_1.TGA"});
        const std::string items = "5001,0,5001,Healing potion,,POTION,100\r\n5002,0,5002,Short sword,,SWORD,100\r\n";
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        const std::string commands = "3,Sit,/sit,icon_sit\r\n";
        ASSERT_TRUE(CCommandContainer::Instance().Load(commands.data(), commands.size()));
        // Heal is listed at level 3 before level 1, so a saved skill text without a level has to
        // find level 1 by search and not by taking the first record.
        SetSkillEffectRecords({SkillEffectRecord{30, 30, u"Heal", 3, 1}, SkillEffectRecord{30, 30, u"Heal", 1, 1},
                               SkillEffectRecord{31, 0, u"Toughness", 1, 0}});
        CEmotionManager::Instance().SetEntries({EmotionEntry{1, 0, u"Wave", u"/wave"}});
        CItemManager::Instance().ClearAll();
        CItemManager::Instance().PutItemRecord(OwnedItem(100, 5001, 5, kStoreBody));
        CItemManager::Instance().PutItemRecord(OwnedItem(101, 5002, 1, kStoreBody));
        slots.ClearAll();
        // The slot data is shared by all tests, so a page left selected or held would send later
        // entries to the wrong page.
        slots.heldPage = 0;
        slots.selectedPage = 0;
        // The own player has learned Heal up to level 3.
        ASSERT_TRUE(CCharaMngForCli::Create());
        // The player must exist before the learned skills below can be filled, since they belong
        // to that character.
        ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(1, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
        LearnedSkillTable& learned = OwnPlayerChara()->GetSkillList();
        // Ids and levels are parallel arrays, so the same pair of indices has to be used in both.
        learned.ids[0][0] = 30;
        learned.levels[0][0] = 3;
    }
    void TearDown() override {
        // Saving also closes the bar, so it goes first, while the player and the tables that its
        // icons show still exist.
        SaveShortcutWnd();
        CCharaMngForCli::Destroy();
        source.Destroy();
        CItemManager::Instance().ClearAll();
        CEmotionManager::Instance().SetEntries({});
        SetSkillEffectRecords({});
        IconTest::TearDown();
    }
    // Sends a mouse message with x in the low 16 bits and y in the high 16 bits, as Windows packs
    // them. For (128, 328) that is 328 * 65536 + 128 = 21495936. Coordinates must be from 0 to
    // 65535, or one would spill into the other.
    int32_t Mouse(uint32_t message, int32_t x, int32_t y) {
        const auto param = static_cast<int64_t>((static_cast<uint32_t>(y) << 16) | static_cast<uint32_t>(x));
        return desktop.OnMessage(message, 0, param, nullptr);
    }
    // Drags from one client point to another.
    void Drag(vanta::Point from, vanta::Point to) {
        // There is no move message in between; the press picks the icon up and the release point
        // alone decides where it lands.
        Mouse(platform::WM_LBUTTONDOWN, from.x, from.y);
        Mouse(platform::WM_LBUTTONUP, to.x, to.y);
    }
    // The client point in the middle of a slot icon of the open bar.
    static vanta::Point SlotCentre(int32_t index) {
        // Uses the icon's absolute rectangle, so the point stays right wherever the bar stands.
        // The bar must be open, or there is no icon to ask.
        const vanta::Rect r = CShortcutWnd::Instance().Icon(index)->GetAbsRect();
        return vanta::Point{r.left + r.Width() / 2, r.top + r.Height() / 2};
    }
    // Reads a slot by page and column whatever page is selected. A slot expected to be empty is
    // compared with a default ShortcutEntry.
    ShortcutEntry At(int32_t page, int32_t column) {
        ShortcutEntry e;
        slots.GetOnPage(page, column, true, &e);
        return e;
    }

    ShortcutSlotData& slots = ShortcutSlotData::Instance();
    // Parent window for the icons that are dragged. It is created just in the drop test.
    vanta::CCtrlWindow source;
};

// Covers where Set puts an entry. The last argument true takes the given page; with false an index
// below 12 goes to the active page, unless a page is held. An entry set again on the same page
// leaves its earlier slot.
TEST_F(ShortcutBarTest, SettingAnEntryMovesItOffItsOldSlotOnThatPage) {
    slots.Set(0, 7, 5001, kShortcutItem, kStoreBody, false);
    slots.Set(1, 7, 5001, kShortcutItem, kStoreBody, true);
    slots.Set(0, 3, 5001, kShortcutItem, kStoreBody, false);
    EXPECT_EQ(At(0, 7), ShortcutEntry{});
    // The entry lists id, place and type, while Set takes the type before the place.
    EXPECT_EQ(At(0, 3), (ShortcutEntry{5001, kStoreBody, kShortcutItem}));
    EXPECT_EQ(At(1, 7), (ShortcutEntry{5001, kStoreBody, kShortcutItem}));  // another page keeps it

    // Indices 12..35 name their page; below 12 the active page; above 35 nothing.
    slots.Set(0, 25, 30, kShortcutSkill, 3, false);
    // Index 25 is 2 * 12 + 1, so the entry lands on page 2, column 1, although page 0 was given.
    EXPECT_EQ(At(2, 1), (ShortcutEntry{30, 3, kShortcutSkill}));
    slots.selectedPage = 1;
    // Page 0 is given, but index 4 is below 12 and the last argument is false, so the selected
    // page 1 receives the entry.
    slots.Set(0, 4, 3, kShortcutCommand, 0, false);
    EXPECT_EQ(At(1, 4), (ShortcutEntry{3, 0, kShortcutCommand}));
    slots.Set(0, 36, 1, kShortcutEmotion, 0, false);
    // Index 36 is the first one past three pages of 12. The Set call before it is ignored and both
    // readers report that there is no such slot.
    EXPECT_FALSE(slots.Get(36, nullptr));
    EXPECT_EQ(slots.GetEntry(36), nullptr);
    // While Alt holds page 1, the given page stays.
    slots.heldPage = 1;
    EXPECT_EQ(slots.ActivePage(), 1);
    // The same kind of call as for index 4 above, but with a page held the given page 2 is used
    // and not the active page 1.
    slots.Set(2, 0, 1, kShortcutEmotion, 0, false);
    EXPECT_EQ(At(2, 0), (ShortcutEntry{1, 0, kShortcutEmotion}));
}

// Slots are saved as the text a player could type, with names in place of ids. Every row is
// checked in both directions, so a form that could be written but not read back would fail.
TEST_F(ShortcutBarTest, EntriesAreSavedAsTextAndReadBack) {
    struct Case {
        ShortcutEntry entry;
        std::u16string text;
    };
    // An item text has a place word and the item's name, a skill text its name and level. Emotions
    // and commands are saved as their own slash word from the tables.
    const Case cases[] = {
        {{5001, kStoreBody, kShortcutItem}, u"/useitem body Healing potion"},
        {{5002, 14, kShortcutItem}, u"/useitem eq_right Short sword"},
        {{30, 3, kShortcutSkill}, u"/useskill Heal 3"},
        {{1, 0, kShortcutEmotion}, u"/wave"},
        {{3, 0, kShortcutCommand}, u"/sit"},
    };
    for (const Case& c : cases) {
        std::u16string text;
        ASSERT_TRUE(BuildShortcutCommandText(c.entry.id, c.entry.sub, c.entry.type, &text));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(ParseShortcutCommandText(text), c.entry);
    }
    // A skill saved without a level reads back at level 1.
    EXPECT_EQ(ParseShortcutCommandText(u"/useskill Heal"), (ShortcutEntry{30, 1, kShortcutSkill}));
    // Unknown places, names and commands save as nothing; unknown names read as nothing.
    std::u16string text;
    // Place 19 has no word in the saved form, an empty slot has no text, and emotion 9 is not in
    // the table; each makes the call return false.
    EXPECT_FALSE(BuildShortcutCommandText(5001, 19, kShortcutItem, &text));
    EXPECT_FALSE(BuildShortcutCommandText(0, 0, kShortcutEmpty, &text));
    EXPECT_FALSE(BuildShortcutCommandText(9, 0, kShortcutEmotion, &text));
    // An unknown place word still names the item, at place -1.
    EXPECT_EQ(ParseShortcutCommandText(u"/useitem pocket Healing potion"), (ShortcutEntry{5001, -1, kShortcutItem}));
    // An unknown item name empties the whole entry, unlike an unknown place word, which costs just
    // the place.
    EXPECT_EQ(ParseShortcutCommandText(u"/useitem body Elixir"), ShortcutEntry{});
    EXPECT_EQ(ParseShortcutCommandText(u"/dance"), ShortcutEntry{});
    // Text without a leading slash is not a command and gives an empty entry.
    EXPECT_EQ(ParseShortcutCommandText(u"hello"), ShortcutEntry{});
}

// Follows each kind of content from its own icon through a drag into the slot table, and back to
// the picture and number that the bar shows. Then it checks a swap, a drop outside the bar and a
// passive skill.
TEST_F(ShortcutBarTest, ContentIconsDroppedOnSlotsStoreTheirPayloads) {
    OpenShortcutWnd();
    ASSERT_TRUE(IsShortcutWndOpen());
    ASSERT_EQ(source.Create(0, vanta::kKindWindow, u"src", vanta::kStyleVisible | vanta::kStyleWindow,
                            vanta::Rect{100, 300, 400, 400}, &desktop, 7),
              1);
    CItemIcon item;
    CSkillIcon skill;
    CCommandIcon command;
    ASSERT_EQ(item.Create(vanta::kStyleVisible, vanta::Rect{10, 10, 46, 46}, &source, kInventoryIconId), 1);
    ASSERT_EQ(skill.Create(vanta::kStyleVisible, vanta::Rect{60, 10, 96, 46}, &source, kSkillIconId), 1);
    ASSERT_EQ(command.Create(vanta::kStyleVisible, vanta::Rect{110, 10, 146, 46}, &source, kCommandIconId), 1);
    // The icon is given stack 100, but the slot will store item id 5001 and its place, so the
    // entry does not depend on that one stack.
    item.SetItemId(100, 5001, 0);
    ASSERT_NE(skill.SetSkill(30, 3), nullptr);
    command.SetCommand(3);
    ASSERT_TRUE(item.hasContent && skill.hasContent && command.hasContent);

    // The window starts at (100, 300) and the icon is 36 wide from (10, 10), so its middle is 100
    // + 10 + 18 = 128 across and 300 + 10 + 18 = 328 down. The other two icons lie 50 further
    // right each.
    Drag({128, 328}, SlotCentre(2));
    Drag({178, 328}, SlotCentre(3));
    Drag({228, 328}, SlotCentre(4));
    EXPECT_EQ(At(0, 2), (ShortcutEntry{5001, kStoreBody, kShortcutItem}));
    EXPECT_EQ(At(0, 3), (ShortcutEntry{30, 3, kShortcutSkill}));
    EXPECT_EQ(At(0, 4), (ShortcutEntry{3, 0, kShortcutCommand}));

    // The slots show their content: the stack's count, the skill's level.
    CShortcutWnd& bar = CShortcutWnd::Instance();
    EXPECT_TRUE(bar.Icon(2)->hasContent);
    EXPECT_EQ(bar.Icon(2)->badgeValue, 5);
    EXPECT_EQ(bar.Icon(2)->Layer(0).fileName, "5001p.TGA");
    EXPECT_EQ(bar.Icon(3)->badgeValue, 3);
    EXPECT_EQ(bar.Icon(3)->Layer(0).fileName, "SI_0030.TGA");

    // A slot dragged onto another swaps the two; dragged into the field it empties.
    Drag(SlotCentre(2), SlotCentre(3));
    // Before the drag slot 2 held the potion and slot 3 held Heal; both entries survive in each
    // other's place.
    EXPECT_EQ(At(0, 3), (ShortcutEntry{5001, kStoreBody, kShortcutItem}));
    EXPECT_EQ(At(0, 2), (ShortcutEntry{30, 3, kShortcutSkill}));
    Drag(SlotCentre(4), {700, 550});
    EXPECT_EQ(At(0, 4), ShortcutEntry{});
    EXPECT_FALSE(bar.Icon(4)->hasContent);

    // A passive skill cannot be dragged; its icon is the passive picture.
    skill.SetSkill(31, 1);
    // Skill 31 is the record with 0 in its last field. Its picture does not follow from its id as
    // SI_0030.TGA does for skill 30.
    EXPECT_FALSE(skill.dragEnabled);
    EXPECT_EQ(skill.Layer(0).fileName, "SI_0100.TGA");
    // TearDown destroys this window too, but it runs after the local icons have ended, when the
    // window would still refer to them.
    source.Destroy();  // before its icons go
}

// A slot keeps what the player put there even when the stock runs out, so the same item picked up
// later fills it again without a new drag.
TEST_F(ShortcutBarTest, AnItemSlotShowsEmptyWhileTheItemIsGoneAndKeepsItsEntry) {
    OpenShortcutWnd();
    // Set on an open bar updates the icon by itself: the check below passes without a refresh
    // call.
    slots.Set(0, 0, 5001, kShortcutItem, kStoreBody, false);
    CShortcutWnd& bar = CShortcutWnd::Instance();
    ASSERT_TRUE(bar.Icon(0)->hasContent);
    // Removed by its serial 100, after which the item manager holds no more of item 5001.
    CItemManager::Instance().RemoveItem(100);
    RefreshShortcutIcons(ShortcutSlotData::kRefreshItems);
    EXPECT_FALSE(bar.Icon(0)->hasContent);
    EXPECT_EQ(At(0, 0).id, 5001);
    // The new stack has serial 120 and two pieces. The slot finds it by item id and place, so the
    // changed serial does not matter.
    CItemManager::Instance().PutItemRecord(OwnedItem(120, 5001, 2, kStoreBody));
    RefreshShortcutIcons(ShortcutSlotData::kRefreshItems);
    EXPECT_TRUE(bar.Icon(0)->hasContent);
    EXPECT_EQ(bar.Icon(0)->badgeValue, 2);
    // Page buttons: page 1 selected presses 454, and the first row shows page 1.
    bar.OnCommand(454);
    // Command 454 selects page 1 and presses the first page button. Icon 0 is empty because it now
    // shows column 0 of page 1, while the potion's entry is still on page 0.
    EXPECT_EQ(slots.selectedPage, 1);
    EXPECT_EQ(bar.pageButtons[0].state, 1);
    EXPECT_FALSE(bar.Icon(0)->hasContent);
    bar.OnCommand(454);
    // The same button pressed again returns to page 0.
    EXPECT_EQ(slots.selectedPage, 0);
}

// Changes the fold state, page and position, closes the bar, checks the saved settings and opens
// it again to see them restored.
TEST_F(ShortcutBarTest, ClosingAndReopeningKeepsPositionPageAndFoldStates) {
    OpenShortcutWnd();
    CShortcutWnd& bar = CShortcutWnd::Instance();
    // Height with both extra rows folded, the measure for the unfolding below.
    const int32_t foldedHeight = bar.Height();
    bar.OnCommand(453);
    EXPECT_GT(bar.Height(), foldedHeight);
    EXPECT_TRUE(bar.Icon(24)->IsVisible());
    // Command 453 unfolds the row with icons 24 to 35 by itself; the row starting at icon 12 stays
    // hidden.
    EXPECT_FALSE(bar.Icon(12)->IsVisible());
    bar.OnCommand(455);
    bar.SetWindowPos(0, 50, 60, 0, 0, 0x15);
    SaveShortcutWnd();
    EXPECT_FALSE(IsShortcutWndOpen());
    // The default -1 is none of the expected values, so a missing key shows up as a failure.
    // Command 455 selected page 2, which is what is stored here.
    EXPECT_EQ(ReadSettingInt("Shortcut", "tgl", -1), 2);
    EXPECT_EQ(ReadSettingInt("Shortcut", "expbtn2", -1), 1);
    EXPECT_EQ(ReadSettingInt("Shortcut", "px", -1), 50);

    // Overwritten so that the 2 after reopening must come from the saved settings and not from
    // memory.
    slots.selectedPage = 0;
    OpenShortcutWnd();
    EXPECT_EQ(slots.selectedPage, 2);
    // Index 1 is the second extra row, the one saved under expbtn2.
    EXPECT_EQ(bar.rowShown[1], 1);
    EXPECT_EQ(bar.rect.left, 50);
    EXPECT_EQ(bar.rect.top, 60);
    ResetShortcutWndPosition();
    EXPECT_EQ(bar.rect.left, 230);
}

// The arrows move through three listed macro sets, and the bar's page and the macro manager's
// current set have to move together. With no sets the arrows must leave the page alone.
TEST_F(ShortcutBarTest, MacroArrowsStepThroughTheListedSetsAndWrapAround) {
    CMacroMng& macros = CMacroMng::Instance();
    RegisterMacroRoutines();  // the macro sets behind the arrows
    macros.Clear();
    for (const char16_t* name : {u"Chara1", u"Trade", u"Hunt"}) ASSERT_TRUE(macros.SaveSet(name));
    ASSERT_TRUE(macros.SelectSet(0));
    int32_t toggles = 0;
    // Stands in for the macro window and counts how often the bar asks for it. It refers to a
    // local variable.
    RegisterWindowAction("ToggleMacroWnd", [&] { ++toggles; });
    OpenShortcutWnd();
    CShortcutWnd& bar = CShortcutWnd::Instance();
    // The bar takes the current set, chosen before it was opened, as its starting page.
    EXPECT_EQ(bar.macroPage, 0);
    struct Step {
        int32_t button, page;
    };
    // Down from the first set wraps to the last; up from the last back to the first.
    for (const Step& step : {Step{kMacroDownId, 2}, Step{kMacroUpId, 0}, Step{kMacroUpId, 1}}) {
        EXPECT_EQ(bar.OnCommand(step.button), 1);
        EXPECT_EQ(bar.macroPage, step.page);
        EXPECT_EQ(macros.GetCurrentSetIndex(), step.page);
    }
    EXPECT_EQ(macros.CountSets(), 3);  // saving the set being left lists nothing new
    bar.OnCommand(kMacroButtonId);
    EXPECT_EQ(toggles, 1);
    // Taken out again before the counter it refers to goes out of scope.
    RegisterWindowAction("ToggleMacroWnd", nullptr);
    // Without listed sets the arrows change nothing.
    macros.Clear();
    bar.OnCommand(kMacroUpId);
    // Page 1 is where the last step above ended, so neither a wrap nor a reset to 0 has happened.
    EXPECT_EQ(bar.macroPage, 1);
    // The macro hooks are shared by the whole program and are emptied here by hand, since the
    // fixture's TearDown does not touch them.
    GetShortcutMacroSets() = ShortcutMacroSets{};
    GetInputOptions().chatMacro = nullptr;
    UnregisterGameWindow("Macros");
    for (const char* action : {"LoadMacros", "RunMacroCtrlC", "RunMacroCtrlX"}) RegisterWindowAction(action, nullptr);
}

// Draws the bar in both looks and compares where two of its images land. ImageById makes each
// image recognisable, so the positions can be checked without any real picture.
TEST_F(ShortcutBarTest, TheOtherLookMovesTheSeparatorAndTheRepeatedPageIndicator) {
    const ImageProvider previous = GetImageProvider();
    // Set before the bar opens, so images it asks for while opening come from here too.
    vanta::SetImageProvider(ImageById);
    OpenShortcutWnd();
    CShortcutWnd& bar = CShortcutWnd::Instance();
    bar.OnCommand(453);  // only row 2 unfolded
    const vanta::Rect a = bar.GetAbsRect();
    // Collects the screen positions of one image in drawing order. It works because ImageById puts
    // the id into the source column: image 1267 is drawn with srcX 1267.
    auto placesOf = [](const std::vector<Quad>& quads, int32_t image) {
        std::vector<vanta::Point> at;
        for (const Quad& q : quads) {
            if (static_cast<int32_t>(q.quad.srcX) == image) {
                at.push_back(vanta::Point{static_cast<int32_t>(q.quad.x), static_cast<int32_t>(q.quad.y)});
            }
        }
        return at;
    };
    const std::vector<Quad> normal = Recorded([&] { bar.Draw(); });
    const std::vector<Quad> other = Recorded([&] { bar.DrawAlt(); });
    EXPECT_EQ(placesOf(normal, 1267), (std::vector<vanta::Point>{{a.left + 71, a.top + 1}}));
    // The separator stands 30 further left in the other look, 41 instead of 71, at the same
    // height.
    EXPECT_EQ(placesOf(other, 1267), (std::vector<vanta::Point>{{a.left + 41, a.top + 1}}));
    EXPECT_EQ(placesOf(normal, 1251),
              (std::vector<vanta::Point>{{a.left + 2, a.top + 18}, {a.left + 2, a.top + 43}}));
    // The first indicator is in the same place in both looks. The repeated one moves from the left
    // edge, 43 down, to 474 across and 56 down.
    EXPECT_EQ(placesOf(other, 1251),
              (std::vector<vanta::Point>{{a.left + 2, a.top + 18}, {a.left + 474, a.top + 56}}));
    bar.OnCommand(452);  // both rows
    const std::vector<Quad> both = Recorded([&] { bar.DrawAlt(); });
    // With a second row unfolded the repeated indicator moves down by 94 - 56 = 38, while the
    // first one stays.
    EXPECT_EQ(placesOf(both, 1251), (std::vector<vanta::Point>{{a.left + 2, a.top + 18}, {a.left + 474, a.top + 94}}));
    EXPECT_EQ(placesOf(both, 1268).size(), 2u);  // the two row separators
    // The checks above do not end the test when they fail, so the earlier provider is put back in
    // that case as well.
    vanta::SetImageProvider(previous);
}

// A right press on a slot has to turn the stored id into something that can be shown: the held
// stack for an item, the effect record for a skill.
TEST_F(ShortcutBarTest, ARightPressOnASlotOpensTheInformationWindowOfItsItemOrSkill) {
    InstallItemInformationWindows();
    // Entries written straight into the table before the bar opens are picked up as its icons are
    // filled.
    slots.SetEntry(0, 0, ShortcutEntry{5001, kStoreBody, kShortcutItem});
    slots.SetEntry(0, 1, ShortcutEntry{30, 3, kShortcutSkill});
    OpenShortcutWnd();
    CShortcutWnd& bar = CShortcutWnd::Instance();
    // The request counters are shared and keep running, so the test compares with their values
    // from before the presses.
    const uint32_t items = GetItemInfoRequest().opened, skills = GetSkillInfoRequest().opened;
    // Calls the icon directly, so the point (2, 2) is inside the icon and not on the screen. The
    // result 1 means the press was handled.
    EXPECT_EQ(bar.Icon(0)->OnMouse(platform::WM_RBUTTONDOWN, 2, 2, 0, 0), 1);
    EXPECT_EQ(GetItemInfoRequest().opened, items + 1);
    EXPECT_EQ(GetItemInfoRequest().serial, 100);  // the held stack of that potion
    bar.Icon(1)->OnMouse(platform::WM_RBUTTONDOWN, 2, 2, 0, 0);
    ASSERT_EQ(GetSkillInfoRequest().opened, skills + 1);
    ASSERT_NE(GetSkillInfoRequest().record, nullptr);
    // The request carries the effect record, so the id is read from there.
    EXPECT_EQ(GetSkillInfoRequest().record->skillId, 30);
    // An empty slot opens nothing.
    bar.Icon(2)->OnMouse(platform::WM_RBUTTONDOWN, 2, 2, 0, 0);
    EXPECT_EQ(GetItemInfoRequest().opened, items + 1);
    EXPECT_EQ(GetSkillInfoRequest().opened, skills + 1);
}

// Opening the bar checks each skill slot against what the player has learned. A slot may be moved
// to the learned variant of the same name and level; a skill not learned at all is hidden but
// kept.
TEST_F(ShortcutBarTest, ASkillSlotShowsOnlyASkillThePlayerHasLearnedUnderItsLearnedVariant) {
    // Replaces the fixture's records: Heal at level 3 now exists as 32 and as 30, of which the
    // player has learned 30.
    SetSkillEffectRecords({SkillEffectRecord{32, 0, u"Heal", 3, 1}, SkillEffectRecord{30, 30, u"Heal", 3, 1},
                           SkillEffectRecord{31, 0, u"Toughness", 1, 1}});
    slots.SetEntry(0, 0, ShortcutEntry{32, 3, kShortcutSkill});   // a variant the player has not learned
    slots.SetEntry(0, 1, ShortcutEntry{31, 1, kShortcutSkill});   // a skill the player has not learned
    OpenShortcutWnd();
    CShortcutWnd& bar = CShortcutWnd::Instance();
    // The learned Heal of the same name and level takes the slot.
    EXPECT_TRUE(bar.Icon(0)->hasContent);
    EXPECT_EQ(bar.Icon(0)->Layer(0).fileName, "SI_0030.TGA");
    // The stored entry itself has changed from 32 to 30, not just the picture.
    EXPECT_EQ(At(0, 0), (ShortcutEntry{30, 3, kShortcutSkill}));
    // Toughness shows empty and keeps its entry until the player learns it.
    EXPECT_FALSE(bar.Icon(1)->hasContent);
    EXPECT_EQ(At(0, 1), (ShortcutEntry{31, 1, kShortcutSkill}));
    // A slot that shows empty cannot be used either, although its entry is still in the table.
    EXPECT_FALSE(UseShortcutByIndex(1));
    LearnedSkillTable& learned = OwnPlayerChara()->GetSkillList();
    // The second place beside Heal. The slot appears with the refresh below, without a new drag.
    learned.ids[0][1] = 31;
    learned.levels[0][1] = 1;
    RefreshShortcutIcons(ShortcutSlotData::kRefreshSkills);
    EXPECT_TRUE(bar.Icon(1)->hasContent);
    EXPECT_EQ(bar.Icon(1)->badgeValue, 1);
}

// Motion slots depend on the character's state: a wait motion has one picture while it is in use
// and another otherwise, and a partner motion appears just when the partner has it.
TEST_F(ShortcutBarTest, MotionSlotsShowTheWaitMotionTheCharacterStandsInAndOnlyThePartnersOwnMotions) {
    CWaitMotionContainer::Instance().Clear();
    const std::string waits = "5,1,1,1,1,Lean,7,0,lean,le\r\n";  // command 10000, pictures EM_7_ON / EM_7_OFF
    ASSERT_TRUE(CWaitMotionContainer::Instance().Load(waits.data(), waits.size()));
    WriteIcons(kIconSkillArchive, {"EM_7_ON.TGA", "EM_7_OFF.TGA", "PLM_02.tga", "10000000p.tga"});
    // A copy of the shared hooks, put back at the end so that other tests do not see the partner
    // made up here.
    const EmotionHooks kept = GetEmotionHooks();
    // The partner knows motion 1 alone. Command 20001 asks for index 1 and is shown, while 20002
    // is not.
    GetEmotionHooks().partnerHasMotion = [](int32_t index) { return index == 1; };
    CEmotionManager::Instance().SetEntries({EmotionEntry{10000, 1, u"Lean", u"/lean"},
                                            EmotionEntry{20001, 1, u"Bow", u"/pbow"},
                                            EmotionEntry{20002, 1, u"Jump", u"/pjump"}});
    slots.SetEntry(0, 0, ShortcutEntry{10000, 0, kShortcutEmotion});
    slots.SetEntry(0, 1, ShortcutEntry{20001, 0, kShortcutEmotion});
    slots.SetEntry(0, 2, ShortcutEntry{20002, 0, kShortcutEmotion});
    OpenShortcutWnd();
    CShortcutWnd& bar = CShortcutWnd::Instance();
    EXPECT_EQ(bar.Icon(0)->Layer(0).fileName, "EM_7_OFF.TGA");
    EXPECT_EQ(bar.Icon(1)->Layer(0).fileName, "PLM_02.tga");
    EXPECT_FALSE(bar.Icon(2)->hasContent);  // the partner has no such motion
    // The number 5 is the first field of the wait motion loaded above, so the character now stands
    // in Lean and the picture changes from OFF to ON.
    OwnPlayerChara()->GetBattleInfo().waitMotion = 5;
    RefreshShortcutIcons(ShortcutSlotData::kRefreshItems);  // motion slots follow any refresh
    EXPECT_EQ(bar.Icon(0)->Layer(0).fileName, "EM_7_ON.TGA");
    GetEmotionHooks() = kept;
    CWaitMotionContainer::Instance().Clear();
}

// While a partner slot grants the skill, the slot's own picture replaces the skill's; when the
// grant ends, the normal picture returns after a refresh.
TEST_F(ShortcutBarTest, ASkillThatAPartnerItemGrantsShowsThePictureOfItsPartnerSlot) {
    WriteIcons(kIconSkillArchive, {"SI_0030.TGA", "SI_0002.TGA"});
    slots.SetEntry(0, 0, ShortcutEntry{30, 3, kShortcutSkill});
    // Heal sits at index 1, and the picture number counts from one, hence SI_0002.TGA.
    SetPartnerSkillSlots({{12, 0}, {30, 0}});  // the second partner slot grants Heal
    OpenShortcutWnd();
    EXPECT_EQ(CShortcutWnd::Instance().Icon(0)->Layer(0).fileName, "SI_0002.TGA");
    SetPartnerSkillSlots({});
    // All bits are set, so the refresh covers every kind of content.
    RefreshShortcutIcons(UINT32_MAX);
    EXPECT_EQ(CShortcutWnd::Instance().Icon(0)->Layer(0).fileName, "SI_0030.TGA");
}

}  // namespace
