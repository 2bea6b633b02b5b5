// The monster guide: the search's rules over a small monster table (names by
// prefix, items, levels either way round, race and element choices, the
// order of the results, places), the failed search's message and rollback;
// the window through its openers (the quest text's guide button, the
// server's open request and registration records), its pages and filters,
// and the notes files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/game_init.h"
#include "app/test_hand/test_hand.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "platform/font/font.h"
#include "platform/window/messages.h"
#include "chara/own_player_values.h"
#include "chara/my_player_entry.h"
#include "core/fs/base_directory.h"
#include "core/fs/file_loader.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "data/world_map_tables.h"
#include "field/field_map.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/account_flags.h"
#include "session/game_dispatch.h"
#include "tools/guide_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "windows/guide/monster_guide.h"
#include "windows/guide/monster_guide_search.h"
#include "windows/guide/monster_guide_state.h"
#include "windows/guide/monster_notes.h"
#include "windows/guide/mini_map_state.h"
#include "windows/guide/world_map.h"

namespace {

struct GuideRow {
    int id;
    const char* name;
    const char* type;
    int level;
    int element;
    const char* drop;
    int number;
    int listing = 1;
};

std::string GuideCsv(const std::vector<GuideRow>& rows) {
    std::string text;
    for (const GuideRow& g : rows) {
        std::vector<std::string> cells(124);
        cells[0] = std::to_string(g.id);
        cells[1] = g.name;
        cells[3] = g.type;
        cells[10] = std::to_string(g.level);
        cells[47 + g.element] = "100";
        cells[113] = g.drop;
        cells[122] = std::to_string(g.listing);
        cells[123] = std::to_string(g.number);
        for (size_t i = 0; i < cells.size(); ++i) text += (i ? "," : "") + cells[i];
        text += "\r\n";
    }
    return text;
}

const std::vector<GuideRow> kGuideRows = {
    {50001, "Wolf", "ANIMAL", 10, 0, "", 11},
    {50002, "Wolf pup", "ANIMAL", 4, 0, "", 12},
    {50003, "Grey wolf", "ANIMAL", 10, 1, "7001", 13},
    {50004, "Stone heap", "ROCK_MATERIAL", 30, 3, "7002", 14},
    {50005, "Wolf king", "ANIMAL_BOSS", 40, 0, "", 15},
    {50006, "Lantern", "EVENT", 1, 6, "", 16, 2},
    {50007, "wolfling", "PLANT", 10, 2, "7001", 17},
};

class MonsterGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        hand_ = std::make_unique<test_hand::Hand>();
        hand_->CheckReach(true);  // a press that cannot reach its control fails the test
        InitGameTasks();
        texts_ = tools::GuideSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts_.data(), texts_.size()));
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        const std::string monsters = GuideCsv(kGuideRows);
        ASSERT_TRUE(CMonsterContainer::Instance().Load(monsters.data(), monsters.size()));
        const std::string items = "7001,0,0,Wolf fang,,FOOD,1\r\n7002,0,0,Moss stone,,FOOD,1\r\n";
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 65001));
        const std::string groups = "20001000,,,,,,50003\r\n20001000,,,,,,50001\r\n20002000,,,,,,50004\r\n";
        ASSERT_TRUE(CMonsterGroupContainer::Instance().Load(groups.data(), groups.size()));
        const std::string places = "20001000,North wood,Dark path,0\r\n20002000,North wood,Quarry,0\r\n"
                                   "20003000,North wood,Glade,0\r\n";
        ASSERT_TRUE(CMapListContainer::Instance().Load(places.data(), places.size()));
        GetMonsterGuideIds().clear();
        for (const GuideRow& g : kGuideRows) GetMonsterGuideIds().push_back(g.id);
        GetMonsterGuideBits().words.fill(0);
        MonsterGuideState::Instance().ResetCriteria();
        MonsterGuideState::Instance().listFilter = 0;
        GetMonsterGuideSearch() = MonsterGuideSearch{};  // an open request another test's window left
        SetAccountFlags(0x1);
        folder_ = std::filesystem::temp_directory_path() / ("guide-notes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        ownLoader_ = vanta::GetFileLoader() == nullptr;
        vanta::vntFileLoader::Create();
        SetBaseDirectory(folder_.string().c_str());
    }
    void TearDown() override {
        CloseMonsterGuideWnd();
        CloseAllMsgBoxes();
        SetAccountFlags(0);
        GetMonsterGuideIds().clear();
        std::filesystem::remove_all(folder_);
        SetBaseDirectory("");
        if (ownLoader_) vanta::vntFileLoader::Destroy();
        KillRootTask();
        GetTextTable().Clear();
        WindowParamDoc::Instance().Clear();
        hand_.reset();
    }
    static std::vector<int32_t> Search(const MonsterGuideCriteria& c) {
        MonsterGuideState& guide = MonsterGuideState::Instance();
        guide.SetEditCriteria(c);
        guide.Search();
        return guide.Results();
    }
    static std::u16string LastBoxText() {
        if (GetOpenMsgBoxes().empty()) return {};
        const char16_t* text = GetOpenMsgBoxes().back()->textStatic.GetText();
        return text != nullptr ? std::u16string(text) : std::u16string();
    }

    // The player opens a drop list of the detail search (0 race, 1 area, 2
    // map entry, 3 single map) and clicks its entry.
    void ChooseGuideDropEntry(CMonsterGuideSearchWnd& w, int32_t type, int32_t entry) {
        hand_->Click(type == 0 ? w.raceDrop : w.placeDrops[static_cast<size_t>(type - 1)]);
        ASSERT_EQ(w.DropType(), type) << "the drop list opened";
        hand_->Click(test_hand::PopupMenuRow(entry));
    }
    // The player clicks into an edit holding the text and presses Enter.
    // The player clears the edit, types the text and presses Enter.
    // The player's double click on the monster's row of the shown page.
    void DoubleClickMonsterRow(CMonsterGuideWnd& w, int32_t monsterId) {
        const std::vector<int32_t>& shown = w.DisplayList();
        const auto at = std::find(shown.begin(), shown.end(), monsterId);
        ASSERT_NE(at, shown.end()) << "monster " << monsterId << " is not listed";
        const int32_t row = static_cast<int32_t>(at - shown.begin()) - w.Page() * kGuideRowsPerPage;
        ASSERT_TRUE(row >= 0 && row < kGuideRowsPerPage) << "monster " << monsterId << " is on another page";
        hand_->DoubleClick(test_hand::ListRow(w.list, row));
        ASSERT_EQ(MonsterGuideState::Instance().currentMonster, monsterId);
    }
    void EnterInto(vanta::CEditLine& edit, const char16_t* text) {
        hand_->Click(edit);
        hand_->Key(platform::VK_END);
        const size_t old = edit.GetText() != nullptr ? std::u16string(edit.GetText()).size() : 0;
        for (size_t i = 0; i < old; ++i) hand_->Key(platform::VK_BACK);
        hand_->Type(text);
        EXPECT_EQ(std::u16string(edit.GetText()), text) << "the edit takes what is typed";
        hand_->Key(platform::VK_RETURN);
    }

    std::unique_ptr<test_hand::Hand> hand_;
    std::string texts_;
    std::filesystem::path folder_;
    bool ownLoader_ = false;
};

TEST_F(MonsterGuideTest, TheSearchFollowsItsConditionsAndOrdersItsResults) {
    struct Case {
        const char* what;
        MonsterGuideCriteria criteria;
        std::vector<int32_t> results;
    };
    MonsterGuideCriteria name;
    name.name = u"Wolf";
    MonsterGuideCriteria levels;
    levels.levelLow = 12;
    levels.levelHigh = 4;
    MonsterGuideCriteria item;
    item.item = u"fang";
    MonsterGuideCriteria bosses;
    bosses.race = 14;
    MonsterGuideCriteria others;
    others.race = 13;
    MonsterGuideCriteria fire;
    fire.elements = 0x2;
    MonsterGuideCriteria path;
    path.area = u"North wood";
    path.mapId = 20001000;
    MonsterGuideCriteria glade;  // a map without monsters: the whole area
    glade.area = u"North wood";
    glade.mapId = 20003000;
    MonsterGuideCriteria quarry;
    quarry.area = u"North wood";
    quarry.mapName = u"Quarry";
    for (const Case& c : std::vector<Case>{
             {"all: the material first, then by level, equal levels by id", {}, {50004, 50006, 50002, 50001, 50003, 50007, 50005}},
             {"a name by its beginning, letter case kept", name, {50002, 50001, 50005}},
             {"levels either way round", levels, {50002, 50001, 50003, 50007}},
             {"an item by part of its name", item, {50003, 50007}},
             {"bosses and the event race", bosses, {50006, 50005}},
             {"the other races", others, {}},
             {"one element", fire, {50003}},
             {"a map's own monsters in its group order", path, {50003, 50001}},
             {"a map without monsters takes its area", glade, {50004, 50003, 50001}},
             {"a named map of the area", quarry, {50004}},
         }) {
        CloseAllMsgBoxes();
        MonsterGuideState::Instance().ResetCriteria();
        MonsterGuideState::Instance().Search();
        std::vector<int32_t> expected = c.results;
        if (expected.empty()) expected = MonsterGuideState::Instance().Results();  // rolled back
        EXPECT_EQ(Search(c.criteria), expected) << c.what;
    }
}

TEST_F(MonsterGuideTest, ASearchThatFindsNothingSaysWhyAndBringsThePreviousResultsBack) {
    MonsterGuideState& guide = MonsterGuideState::Instance();
    MonsterGuideCriteria wolves;
    wolves.name = u"Wolf";
    Search(wolves);
    const std::vector<int32_t> before = guide.Results();
    struct Case {
        MonsterGuideCriteria criteria;
        const char16_t* box;
    };
    MonsterGuideCriteria noElement;
    noElement.elements = 0;
    MonsterGuideCriteria otherCase;
    otherCase.item = u"wolf fang";  // the item exists in other letter case only
    MonsterGuideCriteria unknownItem;
    unknownItem.item = u"Feather";
    MonsterGuideCriteria inside;
    inside.name = u"olf";  // inside names, never at their start
    for (const Case& c : {Case{noElement, u"No monster matches."}, Case{otherCase, u"No item is named wolf fang."},
                          Case{unknownItem, u"No item is named Feather."}, Case{inside, u"No monster matches."}}) {
        CloseAllMsgBoxes();
        Search(c.criteria);
        EXPECT_EQ(LastBoxText(), c.box);
        EXPECT_EQ(guide.Results(), before) << "the previous results come back";
        EXPECT_EQ(guide.GetEditCriteria(), wolves);
        EXPECT_EQ(guide.GetAppliedCriteria(), wolves);
    }
}

// The own character's removal (a logout, a character change) takes its
// registrations and its search conditions; a server change keeps them.
TEST_F(MonsterGuideTest, TheCharactersRemovalForgetsItsRegistrationsAndConditions) {
    RegisterMonsterGuideWindows();
    MonsterGuideState& guide = MonsterGuideState::Instance();
    RegisterMonsterGuideNumber(11);
    MonsterGuideCriteria wolves;
    wolves.name = u"Wolf";
    ASSERT_FALSE(Search(wolves).empty());
    guide.SetSavedCriteria(wolves);
    const MonsterMasterRecord& wolf = *CMonsterContainer::Instance().Find(50001);
    ASSERT_TRUE(IsMonsterGuideKnown(wolf));

    RunWindowLogoutResets(true);
    EXPECT_TRUE(IsMonsterGuideKnown(wolf)) << "a server change keeps the character";
    EXPECT_EQ(guide.GetSavedCriteria(), wolves);

    RunWindowLogoutResets(false);
    EXPECT_FALSE(IsMonsterGuideKnown(wolf));
    EXPECT_EQ(guide.GetSavedCriteria(), MonsterGuideCriteria{});
    EXPECT_EQ(guide.GetEditCriteria(), MonsterGuideCriteria{});
    EXPECT_FALSE(guide.IsCriteriaChanged(false)) << "the applied conditions are the defaults";
}

TEST_F(MonsterGuideTest, TheGuideOpensOnAMonsterAndShowsItsDetailsMarksAndPages) {
    // The realm registers the first guide number; numbers past the guide are dropped.
    for (uint32_t n : {11u, 0u, 3201u}) {
        const std::vector<uint8_t> r = realm::GameRecordWriter(8841).U32(n).Record();
        ASSERT_EQ(ParseGameServerMessage(nullptr, 0, r.data(), static_cast<int32_t>(r.size())), 0);
    }
    OpenMonsterGuideOnMonster(50001);  // the quest text's guide button
    ASSERT_TRUE(IsMonsterGuideWndOpen());
    CMonsterGuideWnd& w = CMonsterGuideWnd::Instance();
    EXPECT_EQ(w.Tab(), 1) << "the name tab";
    ASSERT_EQ(w.DisplayList(), (std::vector<int32_t>{50002, 50001, 50005}));
    EXPECT_EQ(std::u16string(w.list.GetItemText(1)), u"Wolf");
    EXPECT_EQ(MonsterGuideState::Instance().currentMonster, 50002) << "the first result is selected";
    EXPECT_EQ(w.KnownMask(), 0x2u) << "only the wolf is registered";
    EXPECT_EQ(w.RowKind(0), 0);
    EXPECT_EQ(w.RowKind(3), -1);
    // No material among the wolves: its filter is greyed in its hover picture.
    EXPECT_FALSE(w.filterButtons[2].IsEnabled());
    EXPECT_EQ(w.filterButtons[2].shownImage, 2962);
    EXPECT_TRUE(w.filterButtons[1].IsEnabled());
    EXPECT_EQ(w.filterButtons[1].shownImage, 2958);

    hand_->DoubleClick(test_hand::ListRow(w.list, 1));
    EXPECT_EQ(w.InfoText(0), u"Wolf");
    EXPECT_EQ(w.InfoText(6), u"10");
    EXPECT_EQ(w.InfoText(10), u"Animal");
    EXPECT_EQ(w.InfoText(11), u"") << "no boss";

    // The server's open request on an item lists the monsters that drop it.
    CloseAllMsgBoxes();
    const std::vector<uint8_t> r = realm::GameRecordWriter(8842).U8(2).U32(7002).Record();
    ASSERT_EQ(ParseGameServerMessage(nullptr, 0, r.data(), static_cast<int32_t>(r.size())), 0);
    ASSERT_TRUE(IsMonsterGuideWndOpen());
    EXPECT_EQ(CMonsterGuideWnd::Instance().Tab(), 2);
    EXPECT_EQ(CMonsterGuideWnd::Instance().DisplayList(), std::vector<int32_t>{50004});
    EXPECT_EQ(CMonsterGuideWnd::Instance().InfoText(12), u"Moss stone");

    // The reset shows all; the material filter keeps the stone heap.
    hand_->Click(test_hand::ControlById(w, kGuideSearchReset));
    EXPECT_EQ(w.DisplayList().size(), kGuideRows.size());
    hand_->Click(test_hand::ControlById(w, kGuideFilterFirst + 2));
    EXPECT_EQ(w.DisplayList(), std::vector<int32_t>{50004});
    hand_->Click(test_hand::ControlById(w, kGuideFilterFirst));
    EXPECT_EQ(w.PageCount(), 1);
    hand_->Click(test_hand::ControlById(w, kGuidePageFirst + 2));
    EXPECT_EQ(w.Page(), 0) << "one page wraps to itself";
}

TEST_F(MonsterGuideTest, NotesAreKeptPerMonsterAsMarkedUtf16Files) {
    EXPECT_EQ(LoadMonsterNote(50001), u"") << "no note yet, and no file made by reading";
    EXPECT_FALSE(std::filesystem::exists(folder_ / "monstertext"));
    ASSERT_TRUE(SaveMonsterNote(50001, u""));
    EXPECT_EQ(std::filesystem::file_size(folder_ / "monstertext" / "MonsterId_50001.txt"), 2u);
    const std::u16string long_note(512, u'\u72fc');
    ASSERT_TRUE(SaveMonsterNote(50001, long_note));
    EXPECT_EQ(std::filesystem::file_size(folder_ / "monstertext" / "MonsterId_50001.txt"), 1026u);
    EXPECT_EQ(LoadMonsterNote(50001), long_note);
    EXPECT_FALSE(SaveMonsterNote(0, u"x")) << "no monster, no file";
    {
        std::ofstream other(folder_ / "monstertext" / "MonsterId_50002.txt", std::ios::binary);
        other.write("H\0i\0", 4);  // written without the mark
    }
    EXPECT_EQ(LoadMonsterNote(50002), u"Hi") << "a file without the mark keeps its first character";
    EXPECT_EQ(ParseMonsterNote(std::string("\xFF\xFEH\0i", 5)), u"H") << "an odd last byte is dropped";

    // Through the window: the notes button opens the edit, the second press saves.
    OpenMonsterGuideWnd();
    CMonsterGuideWnd& w = CMonsterGuideWnd::Instance();
    DoubleClickMonsterRow(w, 50002);
    EXPECT_EQ(std::u16string(w.notes.GetText()), u"Hi");
    hand_->Click(w.notesButton);
    ASSERT_TRUE(w.NotesEditing());
    hand_->DoubleClick(test_hand::ListRow(w.list, 0));
    EXPECT_EQ(LastBoxText(), u"Finish the notes before choosing another monster.")
        << "no other monster while the notes are open";
    EXPECT_EQ(MonsterGuideState::Instance().currentMonster, 50002);
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    hand_->Click(w.notes);
    hand_->Key(platform::VK_END);
    hand_->Key(platform::VK_BACK);
    hand_->Key(platform::VK_BACK);
    hand_->Type(u"Bites.\rRuns.");
    hand_->Click(w.notesButton);
    EXPECT_FALSE(w.NotesEditing());
    EXPECT_EQ(LoadMonsterNote(50002), u"Bites.\nRuns.") << "the notes keep their lines";
}

TEST_F(MonsterGuideTest, TheNotesBarAndTheNotesLinesFollowEachOther) {
    std::u16string twelveLines;
    for (char16_t c = u'a'; c < u'a' + 12; ++c) twelveLines += std::u16string(u"Line ") + c + u'\n';
    twelveLines.pop_back();
    ASSERT_TRUE(SaveMonsterNote(50002, twelveLines));
    // The notes' font, for their rows: the headless face in the four slots
    // while the guide is open.
    const std::unique_ptr<platform::font::FontSystem> fonts = platform::font::CreateHeadlessFontSystem();
    const platform::font::ScopedFontSystem scopedFonts{*fonts};
    const vanta_test::ScopedHeadlessFontSlots slots;
    struct CloseGuide {
        ~CloseGuide() { CloseMonsterGuideWnd(); }  // before the slots go
    } closeGuide;
    OpenMonsterGuideWnd();
    CMonsterGuideWnd& w = CMonsterGuideWnd::Instance();
    DoubleClickMonsterRow(w, 50002);
    vanta::CScrollBar* bar = w.notes.GetScrollBar();
    ASSERT_NE(bar, nullptr) << "the notes have their own bar";
    EXPECT_EQ(bar->GetAbsRect().left - w.GetAbsRect().left, 693) << "right of the notes";
    EXPECT_EQ(bar->GetAbsRect().Height(), 129);
    EXPECT_EQ(bar->max, 12) << "a row a line";
    ASSERT_LT(bar->page, 12) << "a page holds fewer rows";
    EXPECT_EQ(w.notes.topLine, 0);
    // The bar's lower arrow, twice: the lines follow.
    const test_hand::At down(*bar, bar->downArrow);
    hand_->Click(down);
    hand_->Click(down);
    EXPECT_EQ(bar->position, 2);
    EXPECT_EQ(w.notes.topLine, 2) << "the lines follow the bar";
    // Editing: the wheel over the notes scrolls the lines, and the bar follows.
    hand_->Click(w.notesButton);
    ASSERT_TRUE(w.NotesEditing());
    hand_->Wheel(test_hand::At(w.notes), 1);
    EXPECT_EQ(w.notes.topLine, 1);
    EXPECT_EQ(bar->position, 1) << "the bar follows the lines";
    hand_->Click(w.notesButton);
}

TEST_F(MonsterGuideTest, ThePreviewTakesTheCameraControlsOnlyForARegisteredMonster) {
    for (uint32_t n : {11u, 14u}) {  // the wolf and the stone heap
        const std::vector<uint8_t> r = realm::GameRecordWriter(8841).U32(n).Record();
        ASSERT_EQ(ParseGameServerMessage(nullptr, 0, r.data(), static_cast<int32_t>(r.size())), 0);
    }
    OpenMonsterGuideWnd();
    ASSERT_TRUE(IsMonsterGuideWndOpen());
    CMonsterGuideWnd& w = CMonsterGuideWnd::Instance();
    EXPECT_EQ(w.PreviewRect(), (vanta::Rect{465, 64, 709, 384})) << "the layout's TRYCHRTEX";
    const auto shown = [&w] {
        std::vector<int32_t> visible;
        for (const vanta::CButton& b : w.preview.buttons) visible.push_back(b.IsVisible() ? 1 : 0);
        return visible;
    };
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    ASSERT_NE(manager, nullptr);
    const auto previewChara = [manager] { return dynamic_cast<CClientBaseChara*>(manager->FindWindowCharaById(320012)); };
    ASSERT_NE(previewChara(), nullptr) << "the guide makes its preview character";

    // Not registered: no buttons, and neither drags nor the wheel move the camera.
    DoubleClickMonsterRow(w, 50002);
    EXPECT_FALSE(w.PreviewInteractive());
    EXPECT_EQ(shown(), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0}));
    const float zoom = w.preview.Camera().GetZoom();
    const test_hand::At inPreview(w, platform::Point{500, 200});
    hand_->Wheel(inPreview, 2);
    EXPECT_FLOAT_EQ(w.preview.Camera().GetZoom(), zoom);
    hand_->Press(inPreview, test_hand::Button::kRight);
    EXPECT_FALSE(w.preview.Dragging());
    EXPECT_EQ(FindPreviewDragCamera(&w), nullptr);
    CCamera& camera = w.preview.Camera();
    const auto turnedInTwoFrames = [this, &camera] {
        // The yaw step the input's inertial drag gathers from the pointer.
        camera.dragActive = 1;
        camera.yawSpeed = 0.05f;
        const float yaw = camera.GetYaw();
        hand_->Frames(2);
        const float turned = camera.GetYaw() - yaw;
        camera.dragActive = 0;
        camera.yawSpeed = 0.0f;
        return turned;
    };
    EXPECT_FLOAT_EQ(turnedInTwoFrames(), 0.0f) << "no turn without the camera controls";
    hand_->Release(test_hand::Button::kRight);

    // Registered: all seven; a right drag hands the camera to the input's turn.
    DoubleClickMonsterRow(w, 50001);
    EXPECT_TRUE(w.PreviewInteractive());
    EXPECT_TRUE(previewChara()->IsLive());
    EXPECT_EQ(shown(), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1}));
    hand_->Press(inPreview, test_hand::Button::kRight);
    EXPECT_TRUE(w.preview.Dragging());
    EXPECT_EQ(FindPreviewDragCamera(&w), &w.preview.Camera());
    EXPECT_NEAR(turnedInTwoFrames(), 2 * 0.05f, 1e-5f) << "the guide turns by the step each frame";
    hand_->Release(test_hand::Button::kRight);
    EXPECT_FALSE(w.preview.Dragging());
    EXPECT_EQ(FindPreviewDragCamera(&w), nullptr);
    // The wheel zooms while the guide is under the pointer, not beside it.
    SetFrameDeltaTime(0.1f);
    const float before = w.preview.Camera().GetZoom();
    hand_->Wheel(test_hand::At(w.GetAbsRect().right + 40, w.GetAbsRect().top + 60), -1);
    const float beside = w.preview.Camera().GetZoom();
    hand_->Wheel(inPreview, -1);
    const float over = w.preview.Camera().GetZoom();
    SetFrameDeltaTime(0.0f);
    EXPECT_FLOAT_EQ(beside, before) << "the wheel beside the guide";
    EXPECT_NE(over, before) << "the wheel over the preview";
    // A held button moves the camera, 300 a second; the reset button brings it back.
    hand_->Press(w.preview.buttons[kCamMoveLeft]);
    const float heldFrom = w.preview.Camera().GetTargetPtr().x;
    w.preview.Update(0.5f);  // half a second of the held button
    EXPECT_NEAR(w.preview.Camera().GetTargetPtr().x - heldFrom, -150.0f, 1e-3f);
    hand_->Release();
    hand_->Click(w.preview.buttons[kCamReset]);
    EXPECT_FLOAT_EQ(w.preview.Camera().GetTargetPtr().x, 0.0f);

    // A material may be zoomed, not moved.
    DoubleClickMonsterRow(w, 50004);
    EXPECT_EQ(shown(), (std::vector<int32_t>{0, 0, 0, 0, 1, 1, 1}));

    // Closing hides the character; the next opening shows it again.
    CloseMonsterGuideWnd();
    EXPECT_EQ(previewChara(), nullptr) << "hidden";
    OpenMonsterGuideWnd();
    EXPECT_NE(previewChara(), nullptr);
}

// A mirror monster looks like the own player, the weapons in its hands too.
TEST_F(MonsterGuideTest, AMirrorMonsterHoldsTheOwnPlayersWeapons) {
    std::vector<GuideRow> rows = kGuideRows;
    rows.push_back({50008, "Mirror self", "HUMAN_MIRROR", 10, 0, "", 18});
    const std::string monsters = GuideCsv(rows);
    ASSERT_TRUE(CMonsterContainer::Instance().Load(monsters.data(), monsters.size()));
    GetMonsterGuideIds().push_back(50008);
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->CreateMyPlayer(7, u"Rowan", {}, {}, 0, 0, 0, 10, 10));
    CMyPlayerChara* own = manager->GetMyPlayerChara();
    ASSERT_NE(own, nullptr);
    own->SetRightWeaponType(3);
    own->SetLeftWeaponType(1);
    own->SetRightWeaponGraphic(0, 3104);
    own->SetRightWeaponGraphic(1, 3105);
    own->SetLeftWeaponGraphic(0, 1207);
    own->SetLeftWeaponGraphic(1, 1208);
    OpenMonsterGuideWnd();
    ASSERT_TRUE(IsMonsterGuideWndOpen());
    DoubleClickMonsterRow(CMonsterGuideWnd::Instance(), 50008);
    const auto* preview = dynamic_cast<CClientBaseChara*>(manager->FindWindowCharaById(320012));
    ASSERT_NE(preview, nullptr);
    const std::array<int32_t, 6> held{preview->GetRightWeaponType(),    preview->GetLeftWeaponType(),
                                      preview->GetRightWeaponGraphic(0), preview->GetRightWeaponGraphic(1),
                                      preview->GetLeftWeaponGraphic(0),  preview->GetLeftWeaponGraphic(1)};
    CloseMonsterGuideWnd();
    ReleaseMyPlayer();
    EXPECT_EQ(held, (std::array<int32_t, 6>{3, 1, 3104, 3105, 1207, 1208}));
}

// The detail search: the place rows follow area, map entry and single map;
// a saved set comes back whole; no element keeps the search off; the search
// closes the window and the guide shows its first result.
TEST_F(MonsterGuideTest, TheDetailSearchEditsEveryConditionAndSearchesForTheGuide) {
    OpenMonsterGuideWnd();
    CMonsterGuideWnd& guide = CMonsterGuideWnd::Instance();
    hand_->Click(test_hand::TabOf(guide.tabs, 0));
    ASSERT_EQ(guide.Tab(), 0);
    ASSERT_TRUE(guide.detailButton.IsVisible());
    hand_->Click(guide.detailButton);
    ASSERT_TRUE(IsMonsterGuideSearchWndOpen());
    CMonsterGuideSearchWnd& w = CMonsterGuideSearchWnd::Instance();
    EXPECT_TRUE(MonsterGuideState::Instance().detailWindowOpen);
    // The quick search steps aside: its tag names the detail search, its
    // inputs go and its search buttons are greyed.
    EXPECT_EQ(std::u16string(guide.searchStatics[0].GetText()), u"Detail search");
    EXPECT_TRUE(guide.searchStatics[0].IsVisible());
    EXPECT_FALSE(guide.levelLow.IsVisible());
    for (const vanta::CButton& b : guide.searchButtons) EXPECT_FALSE(b.IsEnabled());
    EXPECT_EQ(w.PlaceText(0), u"All areas");
    EXPECT_FALSE(w.PlaceDropEnabled(1));
    EXPECT_FALSE(w.PlaceDropEnabled(2));

    // Area, then map entry, then single map.
    ChooseGuideDropEntry(w, 1, 1);
    EXPECT_EQ(w.PlaceText(0), u"North wood");
    EXPECT_TRUE(w.PlaceDropEnabled(1));
    EXPECT_FALSE(w.PlaceDropEnabled(2));
    ChooseGuideDropEntry(w, 2, 2);
    EXPECT_EQ(w.PlaceText(1), u"Quarry");
    EXPECT_TRUE(w.PlaceDropEnabled(2));
    ChooseGuideDropEntry(w, 3, 1);
    EXPECT_EQ(MonsterGuideState::Instance().GetEditCriteria().mapId, 20002000);
    ChooseGuideDropEntry(w, 2, 1);
    EXPECT_EQ(MonsterGuideState::Instance().GetEditCriteria().mapId, -1) << "a new map entry resets the single map";
    ChooseGuideDropEntry(w, 3, 0);
    EXPECT_EQ(MonsterGuideState::Instance().GetEditCriteria().mapId, -1);
    ChooseGuideDropEntry(w, 1, 0);
    const MonsterGuideCriteria cleared = MonsterGuideState::Instance().GetEditCriteria();
    EXPECT_TRUE(cleared.area.empty() && cleared.mapName.empty());
    EXPECT_FALSE(w.PlaceDropEnabled(1));
    EXPECT_FALSE(w.PlaceDropEnabled(2));

    // Save, change, load: all conditions come back.
    ChooseGuideDropEntry(w, 0, 4);
    EnterInto(w.levelLow, u"3");
    const MonsterGuideCriteria saved = MonsterGuideState::Instance().GetEditCriteria();
    hand_->Click(w.saveButton);
    hand_->Click(w.resetButton);
    EXPECT_EQ(MonsterGuideState::Instance().GetEditCriteria(), MonsterGuideCriteria{});
    hand_->Click(w.loadButton);
    EXPECT_EQ(MonsterGuideState::Instance().GetEditCriteria(), saved);
    EXPECT_EQ(saved.race, 4);
    EXPECT_EQ(saved.levelLow, 3);

    // No element: no search.
    for (vanta::CButton& b : w.elementButtons) {
        if (b.GetCheck() != 0) hand_->Click(b);
    }
    EXPECT_EQ(MonsterGuideState::Instance().GetEditCriteria().elements, 0u);
    EXPECT_FALSE(w.searchButton.IsEnabled());

    // The name alone: the search closes the window, the guide shows the wolves.
    hand_->Click(w.resetButton);
    EnterInto(w.nameEdit, u"Wolf");
    EXPECT_TRUE(w.searchButton.IsEnabled());
    hand_->Click(w.searchButton);
    EXPECT_FALSE(IsMonsterGuideSearchWndOpen());
    EXPECT_FALSE(MonsterGuideState::Instance().detailWindowOpen);
    EXPECT_EQ(guide.DisplayList(), (std::vector<int32_t>{50002, 50001, 50005}));
    EXPECT_EQ(MonsterGuideState::Instance().currentMonster, 50002);
    EXPECT_TRUE(guide.searchButtons[0].IsVisible()) << "the quick search is back";
    EXPECT_EQ(std::u16string(guide.searchStatics[0].GetText()), u"Level");
    EXPECT_TRUE(guide.levelLow.IsVisible() && guide.levelLow.IsEnabled()) << "its inputs take typing again";

    // Closing the guide closes the detail search with it.
    hand_->Click(guide.detailButton);
    ASSERT_TRUE(IsMonsterGuideSearchWndOpen());
    CloseMonsterGuideWnd();
    EXPECT_FALSE(IsMonsterGuideSearchWndOpen());
}

// The quick-search tabs name their search in their tooltips; on the race
// tab a press on the race opens the race list, and the next press on it
// closes the list again (the press that cancels the list does not reopen it).
TEST_F(MonsterGuideTest, TheTabsTellTheirSearchAndTheRaceOpensTheRaceList) {
    OpenMonsterGuideWnd();
    CMonsterGuideWnd& w = CMonsterGuideWnd::Instance();
    {
        test_hand::TipReader tips(*hand_);
        EXPECT_EQ(tips.TipAt(test_hand::TabOf(w.tabs, 0)), u"Search by level");
        EXPECT_EQ(tips.TipAt(test_hand::TabOf(w.tabs, 5)), u"Search by map");
    }
    hand_->Click(test_hand::TabOf(w.tabs, 4));
    ASSERT_TRUE(w.raceStatic.IsVisible());
    hand_->Click(w.raceStatic);
    ASSERT_TRUE(IsPopupMenuOpen()) << "the race opens the race list";
    hand_->Click(test_hand::PopupMenuRow(3));
    EXPECT_EQ(MonsterGuideState::Instance().GetEditCriteria().race, 3);
    EXPECT_EQ(std::u16string(w.raceStatic.GetText()), u"Animal");
    hand_->Click(w.raceStatic);
    ASSERT_TRUE(IsPopupMenuOpen());
    hand_->Click(w.raceStatic);
    EXPECT_FALSE(IsPopupMenuOpen()) << "a second press closes the list";
    hand_->Click(w.raceButton);
    EXPECT_TRUE(IsPopupMenuOpen()) << "the drop button opens it at the first press";
    hand_->Click(w.raceButton);
    EXPECT_FALSE(IsPopupMenuOpen());

    // The detail search's race row does the same.
    hand_->Click(w.detailButton);
    ASSERT_TRUE(IsMonsterGuideSearchWndOpen());
    CMonsterGuideSearchWnd& detail = CMonsterGuideSearchWnd::Instance();
    hand_->Click(detail.raceStatic);
    ASSERT_TRUE(IsPopupMenuOpen());
    EXPECT_EQ(detail.DropType(), 0);
    hand_->Click(detail.raceStatic);
    EXPECT_FALSE(IsPopupMenuOpen()) << "a second press on the row closes its list";
    EXPECT_EQ(detail.DropType(), kGuideDropNone);
}

TEST_F(MonsterGuideTest, WithoutTheAccountFlagTheGuideStaysClosed) {
    SetAccountFlags(0);
    ClearChatLogLines();
    OpenMonsterGuideWnd();
    EXPECT_FALSE(IsMonsterGuideWndOpen());
    ASSERT_FALSE(GetChatLogLines().empty());
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"This function is not available now.");

    // The server's request on a monster comes while the guide cannot open:
    // it is dropped, and a later plain opening shows no monster of it.
    const std::vector<uint8_t> r = realm::GameRecordWriter(8842).U8(1).U32(50001).Record();
    ASSERT_EQ(ParseGameServerMessage(nullptr, 0, r.data(), static_cast<int32_t>(r.size())), 0);
    EXPECT_FALSE(IsMonsterGuideWndOpen());
    SetAccountFlags(0x1);
    RunWindowAction("OpenMonsterGuideWnd");
    ASSERT_TRUE(IsMonsterGuideWndOpen());
    EXPECT_NE(CMonsterGuideWnd::Instance().Tab(), 1) << "not on the name tab of the dropped request";
    EXPECT_EQ(CMonsterGuideWnd::Instance().DisplayList().size(), kGuideRows.size()) << "no monster searched";
}

// The habitat button shows the monster's places on the world map: a world
// map already open behind the guide comes to the front with them.
TEST_F(MonsterGuideTest, TheHabitatButtonBringsAnOpenWorldMapToTheFront) {
    const std::string groups = "10010000,,,,,,50001\r\n";
    ASSERT_TRUE(CMonsterGroupContainer::Instance().Load(groups.data(), groups.size()));
    const std::string places = "10010000,Green vale,Meadow,0\r\n";
    ASSERT_TRUE(CMapListContainer::Instance().Load(places.data(), places.size()));
    const std::string positions = "10,0,0,170,250,0\r\n";
    ASSERT_TRUE(CWorldMapInfoContainer::Instance().Load(positions.data(), positions.size()));
    CFieldMap& field = CFieldMap::Instance();
    const int32_t previousMap = field.GetCurrentMapId();
    MiniMapState& minimap = MiniMapState::Instance();
    const int32_t previousFlag = minimap.worldMapFlag;
    field.SetMap(10010000, 255, 255, 0);
    minimap.worldMapFlag = 1;

    ASSERT_EQ(ToggleWorldMap(), 1);
    ASSERT_TRUE(IsWorldMapOpen());
    OpenMonsterGuideOnMonster(50001);
    ASSERT_TRUE(IsMonsterGuideWndOpen());
    CMonsterGuideWnd& w = CMonsterGuideWnd::Instance();
    DoubleClickMonsterRow(w, 50001);
    ASSERT_EQ(vanta::CCtrlBase::GetActiveWindow(), &w) << "the guide is in front";

    hand_->Click(w.habitatButton);
    EXPECT_TRUE(IsWorldMapOpen()) << "the open map stays open";
    EXPECT_EQ(vanta::CCtrlBase::GetActiveWindow(), &CWorldMap::Instance()) << "and comes to the front";
    EXPECT_TRUE(MonsterGuideState::Instance().habitat) << "with the wolf's places";
    EXPECT_TRUE(GetOpenMsgBoxes().empty());

    CloseWorldMap();
    minimap.worldMapFlag = previousFlag;
    field.SetMap(previousMap, 255, 255, 0);
}

}  // namespace
