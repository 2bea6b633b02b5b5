// The partner AI custom setting window on its real road: "/ui_custom_ai"
// asks the realm for the worn ember fox's AI (8578), whose answer (8579)
// opens the window with the fox's rules and cubes; cubes are dragged from
// the palette into the rules and between them, a rule is switched on, and
// Save sends the set (8580), which the realm reads field by field, keeps and
// accepts (8581): only then does the partner record hold the edited set.
// Closing the window tells the realm (8582).
// The simple AI window on the same road: "/ui_simple_ai" opens it with the
// fox's type; a pressed type goes to the realm (8576), whose answer (8577)
// moves the mark; its help icon asks for the custom AI (8578).
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/desktop.h"
#include "chara/chara_world.h"
#include "chara/partner_tables.h"
#include "core/fs/base_directory.h"
#include "core/fs/settings_store.h"
#include "core/ui/ui_sprite.h"
#include "engine3d/image_draw.h"
#include "data/misc_tables.h"
#include "game/item_manager.h"
#include "game/partner_protect.h"
#include "game/slash_commands.h"
#include "platform/font/font.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "protocol/tests/own_player_fixture.h"
#include "services/desktop_view.h"
#include "services/shell_requests.h"
#include "services/window_registry.h"
#include "session/tests/game_peer_connection.h"
#include "tools/partner_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/own_partner.h"
#include "tools/realm/own_partner_ai.h"
#include "tools/ui_sprite_pages.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/tests/icon_pictures.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_state.h"
#include "windows/partner/actcube_info.h"
#include "windows/partner/ai_custom_setting_wnd.h"
#include "windows/partner/simple_ai_setting_wnd.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// The tests compare what the windows show with these texts word for word, so a change here must be
// made in the expectations too: BALOON3 is the expected tooltip of type 3, AISET_ERR the chat line
// "wait" of a press made too early. The "$r" in DETAIL5 is there to come out as a line break in
// the custom window's description, and the mark in DETAIL0 does the same for the folded-out detail
// text.
constexpr const char* kAIRoadTexts =
    "GAME_AICUSTOMSETTINGWND_TITTLE,\"Partner AI\"\n"
    "GAME_AICUSTOMSETTINGWND_CUBE0,\"Conditions\"\n"
    "GAME_AICUSTOMSETTINGWND_CUBE1,\"Attacks\"\n"
    "GAME_AICUSTOMSETTINGWND_SIMPLE5,\"Attack freely\"\n"
    "GAME_AICUSTOMSETTINGWND_DETAIL5,\"Attacks whatever it meets.$rKeeps no distance.\"\n"
    "GAME_AICUSTOMSETTINGWND_TARGET1,\"Me\"\n"
    "GAME_AICUSTOMSETTINGWND_TARGET2,\"Foe\"\n"
    "GAME_AICUSTOMSETTINGWND_TERMS1,\"% HP\"\n"
    "GAME_AICUSTOMSETTINGWND_SLOT_ERR2,\"needs both\"\n"
    "GAME_AICUSTOMSETTINGWND_SLOT_SETERR2,\"not trusted\"\n"
    "GAME_AICUSTOMSETTINGWND_SLOT_SAVE0,\"saved 0\"\n"
    "GAME_ACTCUBEINFOWND_LOST_LOG,\"%s was discarded\"\n"
    "GAME_ITEM_HAS_JUDGED,\"appraised\"\n"
    "GAME_WEIGHT,\"Weight\"\n"
    "GAME_ACTCUBEINFOWND_ACTTYPE2,\"support\"\n"
    "GAME_ACTCUBEINFOWND_TAB0,\"About the cube\"\n"
    "GAME_ACTCUBEINFOWND_TAB1,\"Its skill\"\n"
    "GAME_SIMPLEAISETTINGWND_TITTLE,\"Partner AI type\"\n"
    "GAME_SIMPLEAISETTINGWND_AISET2,\"now helping\"\n"
    "GAME_SIMPLEAISETTINGWND_AISET_ERR,\"wait\"\n"
    "GAME_SIMPLEAISETTINGWND_TYPE0,\"Fight\"\n"
    "GAME_SIMPLEAISETTINGWND_DETAIL0,\"Attacks the foe you fight and any foe that attacks you.$$RUses skills.\"\n"
    "GAME_SIMPLEAISETTINGWND_BALOON3,\"Keep away\"\n";

// A label without text may hand back a null pointer, from which no std::u16string may be built; it
// becomes the empty string here, so an unset label and an empty one compare alike.
std::u16string AIRoadText(const vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }

// A counted array of ten 16-bit (or 8-bit) elements at `at`; the next field's offset.
std::vector<uint32_t> AIRoadTen(const std::vector<uint8_t>& r, size_t* at, bool bytes) {
    // On a count other than 10 the result is empty and the offset stays where it was, so a wrong
    // layout shows up in the size and in the end offset the caller checks. On success the offset
    // moves past the count and the elements: 1 + 20 = 21 bytes for 16-bit elements, 1 + 10 = 11
    // for 8-bit ones.
    std::vector<uint32_t> out;
    if (*at >= r.size() || r[*at] != 10) return out;
    ++*at;
    for (int i = 0; i < 10 && *at < r.size(); ++i) {
        // Wide elements are big-endian: the bytes 0x01 0x02 give 258.
        out.push_back(bytes ? r[*at] : static_cast<uint32_t>(r[*at] << 8 | r[*at + 1]));
        *at += bytes ? 1 : 2;
    }
    return out;
}

// Sets up one player with the sample partner worn, a live connection to the realm and a simulated
// hand for mouse input. The windows, tables and the partner record are process-wide singletons, so
// SetUp empties what an earlier test may have left and TearDown empties it again.
class AICustomRoadTest : public own_player_test::Fixture {
protected:
    AICustomRoadTest() : Fixture(kAIRoadTexts) {}
    void SetUp() override {
        Fixture::SetUp();
        hand_ = std::make_unique<test_hand::Hand>(platform::Size{1280, 1024});
        pictures_ = std::make_unique<ScopedIconPictures>();  // a press on a cube starts a drag
        // The rows give each item id its type name; without them the partner and its equipment
        // could not be told from other items when the realm's entry records arrive.
        std::vector<game_test::ItemRow> items{{5651, "PARTNER", {{1, "1"}}}, {5652, "UNION_WEAPON", {}},
                                               {5653, "UNION_COSTUME", {}},  {5654, "UNION_FOOD", {}},
                                               {5655, "UNION_FOOD", {}}};
        // The seven cube items, 6251 to 6257, differ only in id; what each cube does comes from
        // the cube table loaded below.
        for (int id = 6251; id <= 6257; ++id) items.push_back({id, "UNION_ACTCUBE", {}});
        game_test::LoadItems(items);
        const std::string partners = tools::PartnerSampleInfoRows();
        ASSERT_TRUE(CPartnerTables::Instance().LoadPartnerTable(partners.data(), partners.size()));
        const std::string cubes = tools::PartnerSampleActcubeRows();
        ASSERT_TRUE(CActcubeInfoContainer::Instance().Load(cubes.data(), cubes.size()));
        const std::string processes = "2,1\r\n3,2\r\n";
        ASSERT_TRUE(CActcubeProcessContainer::Instance().Load(processes.data(), processes.size()));
        // State of an earlier test goes before the player enters and before the realm's records
        // arrive; cleared any later, it would take the fresh partner away again.
        CItemManager::Instance().ClearAll();
        GetCurrentPartner().InitCurrent();
        CAICustomSettingWnd::Instance().Reset();
        CSimpleAISettingWnd::Instance().Reset();
        ASSERT_NE(EnterOwnPlayer(), nullptr);
        // Registration brings in the slash commands by which the tests open both windows; TearDown
        // takes the same names out again.
        RegisterAICustomSettingWnd();
        RegisterSimpleAISettingWnd();
        connection_.Open();
        // The realm can send only to a client it already has, so the entry records wait for the
        // connection.
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
        for (const std::vector<uint8_t>& record : realm::OwnPartner{}.EntryRecords()) {
            ASSERT_TRUE(connection_.Peer().Send(record));
        }
        // The records arrive asynchronously. A test body that started before the partner is active
        // would find none worn, and "/ui_simple_ai" would then open nothing.
        ASSERT_TRUE(PollUntil([] { return GetCurrentPartner().Active(); }));
    }
    // GoogleTest runs this also when an ASSERT in SetUp or in the test failed, so each step has to
    // cope with a half-built fixture. The windows close while the connection is still open,
    // because closing the custom AI window sends a record to the realm.
    void TearDown() override {
        CloseAICustomSettingWnd();
        CSimpleAISettingWnd::Instance().Reset();
        ClosePopupMenus();
        connection_.Close();
        CItemManager::Instance().ClearAll();
        GetCurrentPartner().InitCurrent();
        UnregisterGameWindow("CAICustomSettingWnd");
        UnregisterGameWindow("SimpleAISettingWnd");
        // A null action takes the place of the registered one, so the command no longer reaches
        // these windows in later tests.
        RegisterSlashAction(u"/ui_custom_ai", nullptr);
        RegisterSlashAction(u"/ui_simple_ai", nullptr);
        GetItemWindowHooks().openSimpleAiSetting = nullptr;
        hand_.reset();
        pictures_.reset();
        vanta::GetUIState() = vanta::UIState{};
        Fixture::TearDown();
    }
    // Opens the window by the whole round trip, not by a direct call: the command sends the
    // question, and only the realm's answer opens it. The checks are EXPECT since ASSERT cannot be
    // used in a function that returns a value, hence also the null test before the record is read.
    CAICustomSettingWnd& Open() {
        EXPECT_TRUE(DispatchSlashCommand(u"/ui_custom_ai"));
        const std::vector<uint8_t>* ask = connection_.AwaitAnswer(8578);
        EXPECT_NE(ask, nullptr);
        if (ask != nullptr) {
            // The serial starts at offset 2, behind the two bytes that lead the record.
            EXPECT_EQ(Be32(*ask, 2), realm::kRealmPartnerSerial) << "the item serial, not its id";
        }
        EXPECT_TRUE(PollUntil([] { return IsAICustomSettingWndOpen(); }));
        return CAICustomSettingWnd::Instance();
    }
    // The player picks the palette's cube category from its drop-down.
    void ChooseCubeCategory(CAICustomSettingWnd& w, int32_t category) {
        // The ASSERT below leaves only this helper, not the calling test; the failure is still
        // recorded.
        hand_->Click(test_hand::ControlById(w, kAICustomCategoryButtonId));
        ASSERT_TRUE(w.DropDownOpen());
        hand_->Click(test_hand::PopupMenuRow(category));
        EXPECT_EQ(w.PaletteCategory(), category);
    }

    // The order of these two members matters: the scope refers to the font system, so it is built
    // after it and, members being destroyed in reverse, gone before it.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    // Made in SetUp and released in TearDown, not with the fixture object, so both exist only
    // between the base fixture's own SetUp and TearDown.
    std::unique_ptr<test_hand::Hand> hand_;
    std::unique_ptr<ScopedIconPictures> pictures_;
    game_peer_test::GamePeerConnection connection_;
};

// Reads the freshly opened window without touching it, so the values are those of the realm's
// answer and the cube table. Rules 1 and 2 form a pair: the cube of the first lets the player set
// the value, the cube of the second brings its own, and the edit boxes are enabled accordingly.
TEST_F(AICustomRoadTest, TheWindowShowsTheRulesAndCubesTheServerSent) {
    CAICustomSettingWnd& w = Open();
    EXPECT_EQ(w.PartnerSerial(), static_cast<int32_t>(realm::kRealmPartnerSerial));
    EXPECT_EQ(w.Usable(0), 5);
    EXPECT_FALSE(w.Tabs().TabAt(1).enabled) << "the fox's first-AI flag is 0: no second set yet";
    const PartnerAISet& set = w.Working(0);
    EXPECT_EQ(set.slots[0].condition, realm::kRealmCubeLowHealth);
    EXPECT_EQ(set.slots[0].action, realm::kRealmCubeGuardUp);
    EXPECT_EQ(set.slots[0].value, 30);
    EXPECT_EQ(set.slots[0].seconds, 5);
    EXPECT_EQ(set.slots[1].value, 3) << "a cube without player values keeps its own";
    EXPECT_EQ(set.slots[1].targetIndex, 1) << "and its own target code 2";
    EXPECT_EQ(set.slots[2].enabled, 0);
    // Working and saved copies start out equal; the later tests rely on this when they look for
    // edits in one and not in the other.
    EXPECT_EQ(w.Saved(0), set);
    EXPECT_EQ(w.CachedValue(0), 30);
    EXPECT_EQ(AIRoadText(w.TargetLabel(0)), u"Me");
    EXPECT_EQ(AIRoadText(w.TermsLabel(0)), u"% HP");
    EXPECT_TRUE(w.ValueEdit(0).IsEnabled()) << "the player sets cube 101's value";
    EXPECT_FALSE(w.ValueEdit(1).IsEnabled());
    EXPECT_EQ(AIRoadText(w.PaletteName(0)), u"Hurt");
    EXPECT_EQ(AIRoadText(w.PaletteName(2)), u"Always");
    // The sample has three condition cubes, so the fourth palette place is the first empty one.
    EXPECT_EQ(AIRoadText(w.PaletteName(3)), u"");
    EXPECT_FALSE(w.PaletteBar().IsVisible()) << "three cubes need no scroll bar";
    EXPECT_EQ(w.SimpleModeText(), u"Attack freely");
    EXPECT_EQ(w.DescriptionText(), u"Attacks whatever it meets.\nKeeps no distance.");
    // Opening alone must not count as a close at the realm; the save test later expects exactly
    // one.
    EXPECT_EQ(realm::RealmPartnerAI().Closes(), 0);
}

// The seven column captions stand in their frames (the header frame
// pictures) and take no press.
TEST_F(AICustomRoadTest, TheColumnCaptionsStandInTheirFrames) {
    std::string error;
    // The sprite pages have to be written before they are loaded, and loaded before the window
    // opens, or the headers would have no textures to show.
    ASSERT_TRUE(tools::WriteUiSpritePages(GetBaseDirectory(), &error)) << error;
    LoadUiSprites(true);
    // The provider is global, so the former one is kept and put back at the end for the tests that
    // follow.
    const ImageProvider images = GetImageProvider();
    vanta::SetImageProvider(ProvideUiImage);
    CAICustomSettingWnd& w = Open();
    for (int32_t c = 0; c < 7; ++c) {
        const CTextButton& header = w.Header(c);
        EXPECT_FALSE(header.IsEnabled()) << "column " << c;
        EXPECT_NE(header.frames[0][0].texture, nullptr) << "column " << c << " has its frame";
        EXPECT_NE(header.frames[0][2].texture, nullptr) << "column " << c;
    }
    // The window goes before the sprites are freed, because its headers still refer to their
    // textures.
    CloseAICustomSettingWnd();
    vanta::SetImageProvider(images);
    FreeUiSprites();
}

// Follows one edited set through its three places: the working copy changes with each drag, the
// realm gets it with Save, and the saved copy and the partner record take it only after the realm
// has accepted.
TEST_F(AICustomRoadTest, DraggedCubesMakeARuleThatIsSavedAndKeptWhenTheServerAccepts) {
    CAICustomSettingWnd& w = Open();
    hand_->CheckReach(true);
    // "Always" from the palette onto rule 4's action cell: a condition goes to the condition.
    hand_->Drag(w.PaletteIcon(2), w.ActionIcon(3));
    // The cube was dropped on the action cell, yet it lands in the condition: the kind of cube
    // decides the cell, the drop only the rule.
    EXPECT_EQ(w.Working(0).slots[3].condition, realm::kRealmCubeAlways);
    // The attack palette: "Fire bite" into rule 4's action; "Howl" is refused.
    ChooseCubeCategory(w, 1);
    EXPECT_EQ(AIRoadText(w.PaletteName(0)), u"Fire bite");
    hand_->Drag(w.PaletteIcon(0), w.ActionIcon(3));
    EXPECT_EQ(w.Working(0).slots[3].action, realm::kRealmCubeFireBite);
    hand_->Drag(w.PaletteIcon(1), w.ActionIcon(3));
    // "Howl" is refused on a cell that already holds "Fire bite", so the check also shows that a
    // refused drop does not clear what was there.
    EXPECT_EQ(w.Working(0).slots[3].action, realm::kRealmCubeFireBite) << "the fox does not trust enough for a howl";
    // Rule 1's condition dropped outside every row leaves it; rule 2's moves to rule 1.
    const vanta::Rect frame = w.GetAbsRect();
    hand_->Drag(w.ConditionIcon(0), platform::Point{frame.left + 4, frame.bottom - 4});
    // An emptied cell in the working copy holds -1, whereas unused rules go out as 0 in the record
    // sent to the realm.
    EXPECT_EQ(w.Working(0).slots[0].condition, -1);
    hand_->Drag(w.ConditionIcon(1), w.ConditionIcon(0));
    EXPECT_EQ(w.Working(0).slots[0].condition, realm::kRealmCubeEnemyNear);
    EXPECT_EQ(w.Working(0).slots[1].condition, -1);
    EXPECT_EQ(w.Working(0).slots[1].enabled, 0) << "a rule without its condition is switched off";
    // Getting a condition back does not switch a rule on again; the player has to do it, which is
    // the click that follows.
    EXPECT_EQ(w.Working(0).slots[0].enabled, 0) << "rule 1 was switched off while it had no condition";
    hand_->Click(test_hand::ControlById(w, kAICustomFirstSwitchId + 0));
    EXPECT_EQ(w.Working(0).slots[0].enabled, 1);
    hand_->Click(test_hand::ControlById(w, kAICustomFirstSwitchId + 3));
    EXPECT_EQ(w.Working(0).slots[3].enabled, 1);
    hand_->Click(test_hand::ControlById(w, kAICustomFirstSwitchId + 2));
    EXPECT_EQ(w.Working(0).slots[2].enabled, 0) << "rule 3 has no action";
    // The comparison is "at most 0" because an empty rule may stand as 0 or -1 here; any real cube
    // id is positive.
    EXPECT_LE(GetCurrentPartner().info.AISet(0).slots[3].condition, 0) << "not in the record before saving";

    hand_->Click(test_hand::ControlById(w, kAICustomSaveId));
    EXPECT_LE(GetCurrentPartner().info.AISet(0).slots[3].condition, 0) << "nor while the server has not answered";
    EXPECT_LE(w.Saved(0).slots[3].condition, 0);
    // The record is read by hand from its raw bytes, so a field that moved or changed its width
    // fails here even if the client and the realm agree with each other.
    const std::vector<uint8_t>* save = connection_.AwaitAnswer(8580);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(Be32(*save, 2), realm::kRealmPartnerSerial);
    EXPECT_EQ((*save)[6], 0) << "set 0";
    // The first array follows two leading bytes, four of serial and one for the set: 2 + 4 + 1 =
    // 7.
    size_t at = 7;
    // The five calls share one offset and must stay in the order of the record: conditions,
    // values, target codes, actions, seconds. Values and codes are single bytes, the others two
    // bytes each.
    const std::vector<uint32_t> conditions = AIRoadTen(*save, &at, false);
    const std::vector<uint32_t> values = AIRoadTen(*save, &at, true);
    const std::vector<uint32_t> codes = AIRoadTen(*save, &at, true);
    const std::vector<uint32_t> actions = AIRoadTen(*save, &at, false);
    const std::vector<uint32_t> seconds = AIRoadTen(*save, &at, false);
    ASSERT_EQ(conditions.size(), 10u);
    EXPECT_EQ(conditions[0], realm::kRealmCubeEnemyNear);
    EXPECT_EQ(conditions[3], realm::kRealmCubeAlways);
    // The 3 and the target code 2 belong to the cube that moved up from rule 2; its own values
    // went with it to rule 1.
    EXPECT_EQ(values[0], 3u);
    EXPECT_EQ(codes[0], 2u);
    EXPECT_EQ(actions[3], realm::kRealmCubeFireBite);
    EXPECT_EQ(seconds[1], 10u);
    EXPECT_EQ(conditions[5], 0u) << "beyond the five usable rules";
    // The arrays take 21 + 11 + 11 + 21 + 21 = 85 bytes, so the offset is now 92. Three bytes
    // remain, two for the switches and one for the simple mode, which makes a record of 95 bytes.
    ASSERT_EQ(at + 3, save->size());
    // One bit for each rule, the lowest for rule 1: 1 << 0 plus 1 << 3 is 9. Rules 2 and 3 are off
    // because each lacks a cube.
    EXPECT_EQ(static_cast<uint16_t>((*save)[at] << 8 | (*save)[at + 1]), 0x9) << "rules 1 and 4 are on";
    EXPECT_EQ((*save)[at + 2], 5) << "the simple mode";
    // The change in the partner record is the sign that the acceptance has arrived, so the copies
    // are compared only after it.
    ASSERT_TRUE(PollUntil([] { return GetCurrentPartner().info.AISet(0).slots[3].condition == realm::kRealmCubeAlways; }));
    EXPECT_EQ(w.Saved(0), w.Working(0));
    const realm::RealmAISet& kept = realm::RealmPartnerAI().Set(0);
    EXPECT_EQ(kept.rules[3].action, realm::kRealmCubeFireBite);
    EXPECT_TRUE(kept.rules[3].enabled);

    CloseAICustomSettingWnd();
    ASSERT_NE(connection_.AwaitAnswer(8582), nullptr);
    // The client's record and the realm's count are checked separately, since the realm handles
    // the record some time after it was sent.
    EXPECT_TRUE(PollUntil([] { return realm::RealmPartnerAI().Closes() == 1; }));
}

// Covers the two ways in which edits are lost: leaving the tab and a refused save. "Defaults"
// serves as the edit in both, since it empties the whole set and so differs clearly from the saved
// one.
TEST_F(AICustomRoadTest, SwitchingTabsDropsTheUnsavedEditsAndARefusedSaveKeepsNothing) {
    CAICustomSettingWnd& w = Open();
    // The server opens the second set while the window is open.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(8596).U32(0).Record()));
    ASSERT_TRUE(PollUntil([&w] { return w.Tabs().TabAt(1).enabled; }));
    hand_->Click(test_hand::ControlById(w, kAICustomDefaultsId));
    // Defaults empties only the working copy; the saved set survives, which is why the tab change
    // can bring it back.
    EXPECT_EQ(w.Working(0), PartnerAISet{});
    w.Activate();
    hand_->Click(test_hand::TabOf(w.Tabs(), 1));
    ASSERT_EQ(w.CurrentSet(), 1);
    EXPECT_EQ(w.Working(0).slots[0].condition, realm::kRealmCubeLowHealth) << "the tab left gets its saved set back";
    hand_->Click(test_hand::TabOf(w.Tabs(), 0));
    ASSERT_EQ(w.CurrentSet(), 0);

    // A save the server refuses changes neither the record nor the saved copy.
    hand_->Click(test_hand::ControlById(w, kAICustomDefaultsId));
    hand_->Click(test_hand::ControlById(w, kAICustomSaveId));
    EXPECT_TRUE(w.SavePending());
    // The refusal ends the pending save, so the acceptance after it has nothing to take over. Had
    // it still been pending, the emptied set would replace the low-health rule that the next two
    // checks look for.
    w.OnSaveRefused();  // the server's refusal
    w.OnSaveAccepted();  // a late answer of nothing pending
    EXPECT_EQ(GetCurrentPartner().info.AISet(0).slots[0].condition, realm::kRealmCubeLowHealth);
    EXPECT_EQ(w.Saved(0).slots[0].condition, realm::kRealmCubeLowHealth);

    EXPECT_EQ(ToggleAICustomSettingWnd(), 1);
    EXPECT_FALSE(IsAICustomSettingWndOpen()) << "the toggle closes an open window";
}

// Discarding passes through two windows: the information window asks twice and sends the request,
// then the realm's answer closes it and takes the cube out of the rules of the AI window behind
// it.
TEST_F(AICustomRoadTest, ACubeDiscardedFromItsInformationLeavesThePartnerAndTheRules) {
    const vanta_test::ScopedHeadlessFontSlots fonts;  // the labels measure their texts
    RegisterActcubeInfoWnd();
    CAICustomSettingWnd& w = Open();
    ChooseCubeCategory(w, 2);
    CActcubeIcon& guard = w.PaletteIcon(0);
    ASSERT_NE(guard.master, nullptr);
    // Taken before the right click, because the position of the opened window is compared with it.
    const platform::Point click = test_hand::At(guard).Point();
    hand_->RightClick(guard);
    ASSERT_TRUE(IsActcubeInfoWndOpen());
    CActcubeInfoWnd& info = CActcubeInfoWnd::Instance();
    EXPECT_EQ(info.GetAbsRect().top, click.y) << "the information opens at the pointer";
    EXPECT_EQ(info.lose, 1);
    EXPECT_EQ(info.partnerSerial, static_cast<int32_t>(realm::kRealmPartnerSerial));
    EXPECT_EQ(info.NameText(), u"Guard up") << "opened from the AI window: the cube's own name";
    EXPECT_EQ(info.PairValue(0), u"0.0");
    // The grey labels stand right-aligned against their values.
    const vanta::CStatic& weight = info.PairLabelStatic(0);
    EXPECT_EQ(info.PairLabel(0), u"Weight");
    ASSERT_NE(weight.font, nullptr);
    const platform::Size weightSize = weight.font->GetTextExtent(u"Weight");
    // Right-aligned means that the text ends at the inner edge or beyond. In a label 100 wide with
    // a margin of 4, a text 30 wide has to start at 66 or later.
    EXPECT_GE(static_cast<int32_t>(weight.textX) + weightSize.cx, weight.rect.Width() - weight.marginX);
    EXPECT_EQ(info.ItemLabel(0), u"appraised");
    EXPECT_EQ(info.ItemValue(2), u"support");
    EXPECT_TRUE(info.SkillTabEnabled()) << "a cube of type 2";
    EXPECT_TRUE(info.LoseButton().IsVisible());
    {
        // Pointing at a tab a while shows what it holds.
        platform::ManualClock clock;
        platform::ScopedClock scoped(clock);
        clock.SetSeconds(100.0);
        vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
        ASSERT_NE(desktop->ToolTip(), nullptr);
        desktop_parts::SetDesktopToolTipsEnabled(true);  // the player's ToolTip option
        for (const auto& [tab, tip] : {std::pair{0, u"About the cube"}, std::pair{1, u"Its skill"}}) {
            hand_->MoveTo(test_hand::TabOf(info.Tabs(), tab));
            // The pointer has to rest on the tab first; only then does time move on, and the next
            // frame shows the tip.
            clock.AdvanceSeconds(0.31);
            hand_->Frames(1);
            EXPECT_TRUE(desktop->ToolTip()->IsShown()) << "tab " << tab;
            EXPECT_EQ(desktop->ToolTip()->ShownText(), tip);
        }
    }

    hand_->Click(test_hand::ControlById(info, kActcubeInfoLoseId));
    ASSERT_TRUE(info.Asking());
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    // The first yes sends nothing; it only leads to the second question, and the request goes out
    // after the yes to that.
    EXPECT_EQ(info.ConfirmStep(), 1) << "a second question";
    ASSERT_TRUE(info.Asking());
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    const std::vector<uint8_t>* lost = connection_.AwaitAnswer(8584);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(Be32(*lost, 2), realm::kRealmPartnerSerial);
    // The cube id follows the serial as two big-endian bytes at offsets 6 and 7.
    EXPECT_EQ(static_cast<uint16_t>((*lost)[6] << 8 | (*lost)[7]), realm::kRealmCubeGuardUp);
    ASSERT_TRUE(PollUntil([] { return !IsActcubeInfoWndOpen(); })) << "the server took it: the window closes";
    // Only the action goes; the condition of the same rule stays, so the rule is left incomplete
    // and not removed.
    EXPECT_EQ(w.Working(0).slots[0].action, -1) << "the rule lost its action";
    EXPECT_EQ(w.Working(0).slots[0].condition, realm::kRealmCubeLowHealth);
    EXPECT_TRUE(w.LostCube()) << "a saved rule used it";
    // This window was registered by the test itself and not by the fixture, so TearDown does not
    // take it out.
    UnregisterGameWindow("CActcubeInfoWnd");
}

// Needs no window or realm, since the function works on its arguments alone; hence a plain TEST
// without the fixture.
TEST(SimpleAIDetailText, BreaksMarkedPiecesInSmallBoxesOnly) {
    const std::u16string longPiece(40, u'a');
    // The cases sit on the limits. In a box of 3 lines, 40 letters before a mark become 32 and 8,
    // while the same 40 after the last mark stay whole. Exactly 64 letters become 32 and 32 with
    // no empty line between, and the closing mark adds the last break. With 4 lines only the marks
    // break.
    const struct {
        std::u16string text;
        int32_t lines;
        std::u16string shown;
    } cases[] = {
        {u"short$Rtail", 2, u"short\ntail"},
        {longPiece + u"$R" + longPiece, 3, std::u16string(32, u'a') + u"\n" + std::u16string(8, u'a') + u"\n" + longPiece},
        {std::u16string(64, u'b') + u"$R", 1, std::u16string(32, u'b') + u"\n" + std::u16string(32, u'b') + u"\n"},
        {longPiece + u"$R" + longPiece, 4, longPiece + u"\n" + longPiece},
        {u"any$Rtext", 0, u""},
    };
    for (const auto& c : cases) EXPECT_EQ(SimpleAIDetailText(c.text, c.lines), c.shown) << c.lines;
}

// Goes through the window's whole life in one run, each step building on the state the former
// left: type 1 from the record, type 2 accepted by the realm, type 5 refused, then fold, help icon
// and reopening.
TEST_F(AICustomRoadTest, TheSimpleWindowAsksTheRealmForATypeAndMovesItsMark) {
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_simple_ai"));
    ASSERT_TRUE(IsSimpleAISettingWndOpen());
    CSimpleAISettingWnd& w = CSimpleAISettingWnd::Instance();
    EXPECT_EQ(std::u16string(w.GetText()), u"Partner AI type");
    EXPECT_EQ(w.ItemId(), static_cast<int32_t>(realm::kRealmPartnerSerial));
    EXPECT_EQ(w.CurrentType(), 1) << "the fox's information gave type 1";
    // Each type has a pair of pictures, the plain one and, one number higher, the pressed one:
    // 2792 and 2793 for type 1, 2796 and 2797 for type 2. The mark is nothing but this choice of
    // picture.
    EXPECT_EQ(w.TypeButton(1).normalImage, 2793) << "the current type shows pressed";
    EXPECT_EQ(w.TypeButton(1).hoverImage, 2793);
    EXPECT_EQ(w.TypeButton(2).normalImage, 2796);
    EXPECT_FALSE(w.TypeButton(4).IsEnabled()) << "the fox may not take the fifth type";
    vanta::ToolTipRequest tip;
    // The key is the button's own id, here 10102 + 3 = 10105, and 1 reports that a text was given.
    EXPECT_EQ(w.TypeButton(3).GetToolTip(kSimpleAIFirstTypeId + 3, &tip, 0), 1);
    ASSERT_NE(tip.text, nullptr);
    EXPECT_EQ(std::u16string(tip.text), u"Keep away");

    // The current type sends nothing; another goes out and waits for its answer.
    hand_->Click(test_hand::ControlById(w, kSimpleAIFirstTypeId + 1));
    EXPECT_FALSE(w.RequestPending());
    hand_->Click(test_hand::ControlById(w, kSimpleAIFirstTypeId + 2));
    EXPECT_TRUE(w.RequestPending());
    // This press has to come before the test waits for the realm: once the answer is taken, the
    // window would accept it as a new request.
    hand_->Click(test_hand::ControlById(w, kSimpleAIFirstTypeId + 3));
    EXPECT_EQ(LastChatLine(), u"wait") << "a second press while the first waits";
    const std::vector<uint8_t>* ask = connection_.AwaitAnswer(8576);
    ASSERT_NE(ask, nullptr);
    // Two leading bytes, four of serial and one for the type make seven.
    ASSERT_EQ(ask->size(), 7u);
    EXPECT_EQ(Be32(*ask, 2), realm::kRealmPartnerSerial);
    EXPECT_EQ((*ask)[6], 2);
    ASSERT_TRUE(PollUntil([&w] { return !w.RequestPending(); }));
    EXPECT_EQ(w.CurrentType(), 2);
    EXPECT_EQ(w.TypeButton(2).normalImage, 2797);
    EXPECT_EQ(w.TypeButton(1).normalImage, 2792) << "the mark left type 1";
    EXPECT_EQ(GetCurrentPartner().info.SimpleAIType(), 2);
    EXPECT_EQ(GetCurrentPartner().info.GetAiSetting(0, 0), 0) << "the first-AI flag is a field of its own";
    EXPECT_EQ(realm::RealmPartnerAI().SimpleType(), 2);
    // Counted at the realm, after two presses of other types and one of the current type: only the
    // first change went out.
    EXPECT_EQ(realm::RealmPartnerAI().SimpleTypeAsks(), 1) << "the refused press sent nothing";

    // The custom AI opened up: the fifth type may be pressed, and the realm refuses it.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(8596).U32(0).Record()));
    ASSERT_TRUE(PollUntil([&w] { return w.FifthTypeAllowed(); }));
    EXPECT_TRUE(w.TypeButton(4).IsEnabled());
    hand_->Click(test_hand::ControlById(w, kSimpleAIFirstTypeId + 4));
    // A refusal ends the wait just as an acceptance does, so the buttons work again; only the type
    // is left alone.
    ASSERT_TRUE(PollUntil([&w] { return !w.RequestPending(); }));
    EXPECT_EQ(w.CurrentType(), 2) << "a refused change keeps the mark";
    EXPECT_EQ(GetCurrentPartner().info.SimpleAIType(), 2) << "opening the custom AI left the type";
    // Built again from the record: the type and the open fifth type stay.
    CloseSimpleAISettingWnd();
    // The window object is the same one, but its controls are made anew, so this shows that the
    // values come from the partner record and not from the old buttons.
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_simple_ai"));
    EXPECT_EQ(w.CurrentType(), 2);
    EXPECT_TRUE(w.TypeButton(4).IsEnabled());

    // The descriptions fold out below the buttons and back.
    hand_->Click(test_hand::ControlById(w, kSimpleAIExpandId));
    EXPECT_TRUE(w.Expanded());
    EXPECT_EQ(w.Height(), w.ExpandedHeight());
    EXPECT_TRUE(w.DetailText(0).IsVisible());
    EXPECT_NE(w.DetailString(0).find(u'\n'), std::u16string::npos) << "the text's own mark";
    EXPECT_EQ(w.ExpandButton().normalImage, 983);
    // The bar is moved off its start so that the reset on folding back can be seen; at 0 the last
    // check would pass without one.
    w.DetailBar(0).SetPos(1);
    hand_->Click(test_hand::ControlById(w, kSimpleAIExpandId));
    EXPECT_EQ(w.Height(), w.CollapsedHeight());
    EXPECT_FALSE(w.DetailText(0).IsVisible());
    EXPECT_EQ(w.DetailBar(0).max, 0);
    EXPECT_EQ(w.DetailBar(0).page, 0);
    EXPECT_EQ(w.DetailBar(0).position, 0) << "opened again from the first line";

    // The help icon asks for the custom AI, whose answer opens its window.
    hand_->Click(test_hand::CaptionIcon(w, vanta::kIconTypeHelp));
    const std::vector<uint8_t>* custom = connection_.AwaitAnswer(8578);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(Be32(*custom, 2), realm::kRealmPartnerSerial);
    EXPECT_TRUE(PollUntil([] { return IsAICustomSettingWndOpen(); }));

    // The slash command closes an open window, which opens again where it was.
    w.SetWindowPos(0, 40, 50, 0, 0, 0x1 | 0x4 | 0x10);
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_simple_ai"));
    EXPECT_FALSE(IsSimpleAISettingWndOpen());
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_simple_ai"));
    ASSERT_TRUE(IsSimpleAISettingWndOpen());
    EXPECT_EQ(w.rect.left, 40);
    EXPECT_EQ(w.rect.top, 50);
    EXPECT_EQ(w.CurrentType(), 2) << "read again from the partner";
    EXPECT_TRUE(w.FifthTypeAllowed());
}

// The stage's free view hides the interface; the simple AI window comes back
// by itself on the stage, but not while a screenshot hides the interface or a
// posting capture runs.
TEST_F(AICustomRoadTest, TheSimpleWindowComesBackOnThePartnerStageUnlessACaptureRuns) {
    // First the counter-check off the stage, where a hidden window has to stay hidden; then the
    // same window on a simulated stage with each obstacle alone and with none.
    ASSERT_TRUE(DispatchSlashCommand(u"/ui_simple_ai"));
    CSimpleAISettingWnd& w = CSimpleAISettingWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    w.ShowWindow(0);
    hand_->Frames(2);
    EXPECT_FALSE(w.IsVisible()) << "off the stage it stays hidden";

    // Stands in for the partner stage: the map kind 17 and, below, the protect state 2 are what
    // the test sets up for it.
    struct StageWorld : CharaWorld {
        int32_t GetMapKind() const override { return 17; }
    } stage;
    CharaWorld& field = GetCharaWorld();
    SetCharaWorld(&stage);
    // Static, so that the lambda below can read it without a capture.
    static bool capturing = false;
    ShellRequests shell;
    shell.postScreenshotActive = [] { return capturing; };
    SetShellRequests(shell);
    CPartnerProtectMng::SetState(2);
    struct Case {
        int32_t screenshotMode;
        bool capture;
        // Each of the first two cases has exactly one obstacle, so each is shown to be enough by
        // itself. The last has none and proves that the window does come back, without which the
        // other two would mean nothing.
        bool shown;
    } const cases[] = {{0, true, false}, {1, false, false}, {0, false, true}};
    for (const Case& c : cases) {
        ScreenshotMode = c.screenshotMode;
        capturing = c.capture;
        // Hidden anew for each case, so that no case depends on what the one before left visible.
        w.ShowWindow(0);
        hand_->Frames(2);
        EXPECT_EQ(w.IsVisible(), c.shown) << "screenshot mode " << c.screenshotMode << ", capture " << c.capture;
    }
    // All of this is global and would change later tests. The world above all has to be put back
    // here, since the stage is a local object that ends with this test.
    ScreenshotMode = 0;
    capturing = false;
    CPartnerProtectMng::SetState(0);
    SetShellRequests(ShellRequests{});
    SetCharaWorld(&field);
}

}  // namespace
