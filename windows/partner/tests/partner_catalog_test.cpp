// The partner catalogue: opened through its window action with the sample
// partner table and a data folder written by the test; the search edit's
// Enter filters the list, a selection shows the partner's cubes and base
// information, the status buttons and the level, reliance and form inputs
// drive the simulation shown in the labels; a missing parameter file is
// logged. Plus the catalogue's table rules.
#include <gtest/gtest.h>

#include <memory>

#include "app/test_hand/test_hand.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chara/partner_tables.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/misc_tables.h"
#include "data/partner_tables.h"
#include "game/tests/game_fixture.h"
#include "platform/os/unicode.h"
#include "platform/window/messages.h"
#include "protocol/tests/own_player_fixture.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "tools/partner_samples.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/partner/partner_catalog.h"
#include "windows/partner/partner_catalog_wnd.h"

namespace {

// The trailing spaces of the kind names matter: the names are joined as they stand, so the tests
// expect "Beast Guardian " with a space at its end.
constexpr const char* kCatalogTexts =
    "GAME_PARTNERCATALOGWND_TITTLE,\"Catalogue\"\n"
    "GAME_PARTNERDETAILWND_BALLOON_COLOR0,\"Colour 0\"\n"
    "GAME_PARTNERDETAILWND_BALLOON_COLOR2,\"Colour 2\"\n"
    "GAME_ITEM_PARTNER_TRANS0,\"Usual\"\n"
    "GAME_ITEM_PARTNER_TRANS1,\"Transformed\"\n"
    "GAME_ITEM_PARTNER_KIND_STR_0,\"Beast \"\n"
    "GAME_ITEM_PARTNER_KIND_STR_2,\"Guardian \"\n"
    "GAME_ITEM_PARTNER_ATKTYPE2,\"Slash\"\n";

// A control without a text may return null, which would be undefined for the string's constructor;
// it is read as empty here.
std::u16string CatalogTestText(const vanta::CCtrlBase& c) { return c.GetText() != nullptr ? c.GetText() : u""; }

// Binary mode keeps the "\r\n" of the rows as written. The stream is a temporary, so the file is
// closed and complete when the function returns.
void WriteCatalogFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Level 10 of a partner: S2..S25 all 10 (column 1 is S1).
std::string CatalogLevelRow(int32_t level) {
    // Builds 26 fields: the level, then twenty-five tens. With equal values, any other number a
    // label shows must come from the status points, the type bonus or the reliance bonus.
    std::string row = std::to_string(level);
    for (int c = 1; c <= 25; ++c) row += ",10";
    return row + "\r\n";
}

// Each test gets freshly loaded tables and its own data folder. The tables, the layouts, the
// folder setting and the UI state are all process-wide, so whatever SetUp fills has to be undone
// in TearDown or it reaches the next test.
class PartnerCatalogTest : public own_player_test::Fixture {
protected:
    PartnerCatalogTest() : Fixture(kCatalogTexts) {}
    void SetUp() override {
        Fixture::SetUp();
        hand_ = std::make_unique<test_hand::Hand>();
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        game_test::LoadItems({{6251, "UNION_ACTCUBE", {}}, {6252, "UNION_ACTCUBE", {}}, {6253, "UNION_ACTCUBE", {}},
                              {6254, "UNION_ACTCUBE", {}}, {6255, "UNION_ACTCUBE", {}}, {6256, "UNION_ACTCUBE", {}},
                              {6257, "UNION_ACTCUBE", {}}});
        const std::string cubes = tools::PartnerSampleActcubeRows();
        ASSERT_TRUE(CActcubeInfoContainer::Instance().Load(cubes.data(), cubes.size()));
        // Type 1: kind bits 0 and 2.
        constexpr char kTypes[] = "1,Beast,1,0,1\r\n";
        // The size leaves out the literal's terminating zero, which is no part of the table.
        ASSERT_TRUE(CUnionPetTypeContainer::Instance().Load(kTypes, sizeof kTypes - 1));
        // The cat has the highest id but the first name in the alphabet, so the list test can tell
        // sorting by name from sorting by id. Its row names no cubes.
        const std::string partners = tools::PartnerSampleInfoRows() + "3,Amber cat,30002,1.0,0,0,ANIMAL,0\r\n";
        ASSERT_TRUE(CPartnerTables::Instance().LoadPartnerTable(partners.data(), partners.size()));

        // The test's name is part of the folder, so different tests never share files.
        folder_ = std::filesystem::temp_directory_path() / ("vyr_partner_catalog_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, since a stale file would spoil the test of
        // a missing one.
        std::filesystem::remove_all(folder_);
        const std::filesystem::path partnerDir = folder_ / "sv_scriptdata" / "data" / "partner";
        // Only partner 1 gets a level file, with rows for levels 1 and 10. The test of the missing
        // file relies on partner 2 having none.
        WriteCatalogFile(partnerDir / "partner_param" / "partner_param_1.csv", CatalogLevelRow(1) + CatalogLevelRow(10));
        // Type 1, status 0 (the first value), parameter 1 (X2): +7 from 50 up.
        WriteCatalogFile(partnerDir / "partner_type_param.csv", "1,0,1,50,7\r\n");
        // Reliance colour 2: +10 % on output 2 (column 2).
        std::string reliance = "2,0,10";
        // Fills columns 3 to 20 with zeros, so this colour raises nothing but output 2.
        for (int c = 3; c <= 20; ++c) reliance += ",0";
        WriteCatalogFile(partnerDir / "partner_reliance_param.csv", reliance + "\r\n");
        // Set before a test opens the window, which takes its parameter files from this folder.
        CPartnerCatalogWindow::DataFolder() = platform::Utf8ToUtf16(folder_.string()).text;
        RegisterPartnerCatalogWindow();
    }
    // The window and its popups close first, while the hand, the layouts and the UI state they
    // were used with still exist.
    void TearDown() override {
        ClosePartnerCatalogWindow();
        ClosePopupMenus();
        UnregisterGameWindow("CPartnerCatalogWindow");
        CPartnerCatalogWindow::DataFolder().clear();
        // A fresh container drops the loaded levels and bonuses; otherwise they would still answer
        // after the folder is gone.
        CPartnerParamContainer::Instance() = CPartnerParamContainer{};
        std::filesystem::remove_all(folder_);
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
        WindowParamDoc::Instance().Clear();
        Fixture::TearDown();
    }
    // Opens through the registered action rather than by a direct call, so the registration in
    // SetUp is tested as well.
    CPartnerCatalogWindow& Open() {
        EXPECT_TRUE(RunWindowAction("OpenPartnerCatalogWindow"));
        EXPECT_TRUE(IsPartnerCatalogWindowOpen());
        return CPartnerCatalogWindow::Instance();
    }
    // The player clicks the edit, which holds the text, and presses Enter.
    void Enter(CPartnerCatalogWindow::CPartnerCatalogEdit& edit, const char16_t* text) {
        // The click comes first so that the edit has the focus when Enter is pressed. SetText
        // replaces the former content, so a second search does not add to the first.
        hand_->Click(edit);
        edit.SetText(text);
        hand_->Key(platform::VK_RETURN);
    }
    std::unique_ptr<test_hand::Hand> hand_;
    std::filesystem::path folder_;
};

TEST_F(PartnerCatalogTest, TheListTheSearchAndTheChosenPartnersCubesAndInformation) {
    CPartnerCatalogWindow& w = Open();
    ASSERT_EQ(w.List().GetCount(), 3);
    EXPECT_EQ(std::u16string(w.List().GetItemText(0)), u"Amber cat") << "sorted by name";
    EXPECT_EQ(std::u16string(w.List().GetItemText(1)), u"Ember fox");
    EXPECT_EQ(std::u16string(w.List().GetItemText(2)), u"Sable owl");
    ASSERT_NE(w.Selected(), nullptr);
    EXPECT_EQ(w.Selected()->partnerId, 3) << "the first row is chosen";
    EXPECT_TRUE(w.Cubes().empty());
    EXPECT_EQ(w.InfoText(5), u"-") << "a type without kind bits";

    // Part of a name is enough to match. The cat drops out of the list, so the selection moves to
    // the one hit.
    Enter(w.SearchEdit(), u"fox");
    ASSERT_EQ(w.List().GetCount(), 1);
    ASSERT_NE(w.Selected(), nullptr);
    EXPECT_EQ(w.Selected()->partnerId, 1);
    EXPECT_EQ(w.Cubes(), (std::vector<int32_t>{101, 102, 103, 111, 112, 113, 121}));
    EXPECT_EQ(w.CubeName(0), u"Hurt");
    EXPECT_EQ(w.CubeName(4), u"Guard up");
    // Seven cubes share five rows. Each click moves the list by one, so after two the top row
    // shows the third cube, 103, where it showed 101.
    const test_hand::At cubesDown(w.CubeBar(), w.CubeBar().downArrow);
    hand_->Click(cubesDown);
    hand_->Click(cubesDown);
    EXPECT_EQ(w.CubeName(0), u"Always") << "the cube bar scrolls the five rows";
    EXPECT_EQ(w.InfoText(0), u"3") << "range";
    EXPECT_EQ(w.InfoText(1), u"2") << "attack count";
    EXPECT_EQ(w.InfoText(2), u"150") << "attack multiplier";
    EXPECT_EQ(w.InfoText(3), u"120") << "move speed";
    EXPECT_EQ(w.InfoText(4), u"Beast");
    // Bits 0 and 2 of the partner's type pick the kind names 0 and 2.
    EXPECT_EQ(w.InfoText(5), u"Beast Guardian ");
    EXPECT_EQ(w.InfoText(6), u"Slash");

    // No name contains "wolf". Partner, cubes and even the scroll position must stay, which is why
    // the top row still reads "Always".
    Enter(w.SearchEdit(), u"wolf");
    EXPECT_EQ(w.List().GetCount(), 0);
    ASSERT_NE(w.Selected(), nullptr) << "a search without hits keeps the partner shown";
    EXPECT_EQ(w.Selected()->partnerId, 1);
    EXPECT_EQ(w.CubeName(0), u"Always");
}

TEST_F(PartnerCatalogTest, StatusLevelRelianceAndFormDriveTheShownParameters) {
    CPartnerCatalogWindow& w = Open();
    Enter(w.SearchEdit(), u"fox");
    ASSERT_EQ(w.Selected()->partnerId, 1);
    EXPECT_EQ(w.ParamText(0), u"10") << "level 1: S2";
    EXPECT_EQ(w.ExtraText(0), u"10") << "magic hit: S22";
    // The level is held within 1..110: 999 becomes 110, and 0 becomes 1 below. It ends at level 1
    // again, the level the following numbers are based on.
    Enter(w.LevelEdit(), u"999");
    EXPECT_EQ(CatalogTestText(w.LevelEdit()), u"110") << "the level edit is rewritten clamped";
    Enter(w.LevelEdit(), u"0");
    EXPECT_EQ(CatalogTestText(w.LevelEdit()), u"1");

    // At 0 there is nothing to take back, so the down button is off until points have been spent.
    EXPECT_FALSE(w.DownButton(0).IsEnabled());
    for (int i = 0; i < 50; ++i) hand_->Click(test_hand::ControlById(w, kPartnerCatalogFirstUpId));
    EXPECT_EQ(CatalogTestText(w.StatusValue(0)), u"50");
    EXPECT_EQ(CatalogTestText(w.PoolText()), u"270");
    EXPECT_TRUE(w.DownButton(0).IsEnabled());
    // The 7 is the type bonus on X2, in force since the status reached 50. 2 x 57 is 114, and with
    // 10 and 25 that makes 149.
    EXPECT_EQ(w.ParamText(2), u"149") << "X4: 10 + 25 + 2 x (7 + 50)";
    // The level's 10 plus the same 7; it read 10 before the points were spent.
    EXPECT_EQ(w.ParamText(0), u"17") << "the type bonus from 50 up";

    // The reliance popup's third entry: colour 2, +10 % on parameter 0.
    hand_->Click(test_hand::ControlById(w, kPartnerCatalogRelianceButtonId));
    EXPECT_TRUE(w.PopupOpen());
    // Rows count from 0, so row 2 is the third entry.
    hand_->Click(test_hand::PopupMenuRow(2));
    EXPECT_FALSE(w.PopupOpen());
    EXPECT_EQ(w.RelianceIndex(), 2);
    EXPECT_EQ(CatalogTestText(w.RelianceEdit()), u"Colour 2");
    // The bonus is a whole number: 170 / 100 gives 1, not 1.7, so 17 becomes 18.
    EXPECT_EQ(w.ParamText(0), u"18") << "17 + 17 x 10 / 100";

    EXPECT_EQ(w.ParamText(10), u"10");
    hand_->Click(test_hand::ControlById(w, kPartnerCatalogFormButtonId));
    EXPECT_TRUE(w.Transformed());
    EXPECT_EQ(CatalogTestText(w.FormEdit()), u"Transformed");

    // The whole pool spent: every up button is disabled.
    for (int k = 1; k < 6; ++k)
        for (int i = 0; i < 100; ++i) hand_->Click(test_hand::ControlById(w, kPartnerCatalogFirstUpId + k));
    // The loops make 500 clicks with 270 points left, so the surplus clicks must not take the pool
    // below 0.
    EXPECT_EQ(CatalogTestText(w.PoolText()), u"0");
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(w.UpButton(k).IsEnabled()) << k;
}

// Covers two failures: a partner without a level file, and a folder that does not exist. Neither
// may disturb what is already loaded or shown.
TEST_F(PartnerCatalogTest, AMissingParameterFileIsLoggedAndTheValuesStay) {
    CPartnerCatalogWindow& w = Open();
    Enter(w.SearchEdit(), u"owl");
    ASSERT_EQ(w.Selected()->partnerId, 2);
    EXPECT_EQ(LastChatLine(), u"partner_param_2.csv 読み込み失敗") << "the owl has no file";
    EXPECT_EQ(w.ParamText(0), u"") << "nothing computed";
    // The base information comes from the partner table, not from the missing file.
    EXPECT_EQ(w.InfoText(0), u"5") << "the base information is shown all the same";
    // A folder that is no directory leaves the tables as they were.
    Enter(w.PathEdit(), u"/nonexistent/vyr/folder");
    EXPECT_EQ(CPartnerCatalogWindow::DataFolder(), u"/nonexistent/vyr/folder");
    // Type 1, status 0, parameter 1 at a value of 50 still gives the 7 read from the first folder,
    // although the folder setting has already changed.
    EXPECT_EQ(CPartnerParamContainer::Instance().GetTypeParam(1, 0, 1, 50), 7);
}

TEST(PartnerCatalogRules, TheFolderTablesAndTheirFailures) {
    CPartnerParamContainer tables;
    std::vector<std::u16string> failures;
    // An empty folder name is refused outright and adds no failure; the exact comparison below
    // would show one, as both calls share the list.
    EXPECT_FALSE(LoadPartnerCatalogFolder(u"", tables, &failures));
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / "vyr_partner_catalog_empty";
    std::filesystem::create_directories(empty);
    const std::u16string folder = platform::Utf8ToUtf16(empty.string()).text;
    // The result tells whether the folder exists, not whether its files were read: it is true here
    // with all three missing. Callers have to look at the failures, which come in the order listed
    // below.
    EXPECT_TRUE(LoadPartnerCatalogFolder(folder, tables, &failures));
    EXPECT_EQ(failures, (std::vector<std::u16string>{u"partner_type_param.csv 読み込み失敗",
                                                     u"partner_reliance_param.csv 読み込み失敗",
                                                     u"partner_talewind_bonus_param.csv 読み込み失敗"}));
    std::u16string failure;
    // The level files are read per partner on demand, so the folder load above does not report
    // them.
    EXPECT_FALSE(EnsurePartnerCatalogLevels(folder, 4, tables, &failure));
    EXPECT_EQ(failure, u"partner_param_4.csv 読み込み失敗");
    // With or without a slash at the folder's end, exactly one separator stands before the file
    // name.
    EXPECT_EQ(PartnerCatalogFilePath(u"/a/b/", "c.csv"), "/a/b/c.csv");
    EXPECT_EQ(PartnerCatalogFilePath(u"/a/b", "c.csv"), "/a/b/c.csv");
    std::filesystem::remove_all(empty);

    PartnerTableRow row;
    // The limit of eight applies before the filter: 0 and -1 use up two of the places, leaving six
    // cubes, and 11 and 12 are out of reach.
    row.values25 = {5, 0, -1, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(PartnerCatalogCubes(row), (std::vector<int32_t>{5, 6, 7, 8, 9, 10})) << "the first eight, above 0";
}

// Repeat takes the time passed and the up and down buttons held. It returns whether a value
// changed.
TEST(PartnerCatalogRules, HeldStatusButtonsRepeatAfterHalfASecond) {
    PartnerStatusAllotment a;
    std::array<bool, 6> up{};
    const std::array<bool, 6> none{};
    up[0] = true;
    // Exactly 0.5 does not count as past the delay; the 0.01 that follows brings it to 0.51 and
    // gives the first step.
    EXPECT_FALSE(a.Repeat(0.5f, up, none)) << "not yet past the delay";
    EXPECT_TRUE(a.Repeat(0.01f, up, none));
    EXPECT_EQ(a.Values()[0], 1);
    // Without this reset the next 0.4 would be added to the 0.51 and step again at once.
    EXPECT_FALSE(a.Repeat(0.0f, none, none)) << "released: the timer starts again";
    EXPECT_FALSE(a.Repeat(0.4f, up, none));
    EXPECT_EQ(a.Values()[0], 1);
    std::array<bool, 6> down{};
    down[0] = true;
    // 0.6 is past the delay by itself, so the value goes back from 1 to 0.
    a.Repeat(0.6f, none, down);
    EXPECT_EQ(a.Values()[0], 0);
    EXPECT_FALSE(a.Repeat(1.0f, none, down)) << "a value at 0 has its down button disabled";
}

// The wheel zooms the preview only where the catalogue shows: over a window
// that stands above the preview (a window of the upper layer) it does nothing.
TEST_F(PartnerCatalogTest, TheWheelZoomsThePreviewOnlyWhereNoWindowStandsOverIt) {
    CPartnerCatalogWindow& w = Open();
    const vanta::Rect preview = w.AbsPreview();
    ASSERT_GT(preview.Width(), 20);
    // The click makes the catalogue the active window before the wheel is turned.
    hand_->Click(platform::Point{preview.left + 10, preview.top + 10});
    ASSERT_EQ(w.GetActiveWindow(), &w);
    // The wheel is tried with a frame time of 0.1, put back to 0 at the end so that it does not
    // reach other tests.
    SetFrameDeltaTime(0.1f);
    const float zoom = w.PreviewCamera().GetZoom();
    hand_->Wheel(platform::Point{preview.left + 10, preview.top + 10}, 1);
    const float zoomed = w.PreviewCamera().GetZoom();
    EXPECT_NE(zoomed, zoom) << "the wheel over the preview zooms";

    // The layer is set before Create, so the cover stands above the catalogue from the start. It
    // hides only the left half of the preview, which leaves the right half to compare with.
    CCtrlDialog cover;
    cover.layer = 1;
    const vanta::Rect over{preview.left, preview.top, preview.left + preview.Width() / 2, preview.bottom};
    ASSERT_NE(cover.Create(u"", 0x10000000, over, vanta::CCtrlBase::GetDesktop(), 7001), 0);
    // Makes the catalogue active again, so that the cover is all that differs from the first turn
    // of the wheel.
    w.Activate();
    ASSERT_EQ(w.GetActiveWindow(), &w);
    hand_->Wheel(platform::Point{preview.left + 10, preview.top + 10}, 1);
    EXPECT_EQ(w.PreviewCamera().GetZoom(), zoomed) << "the covered part of the preview";
    // Turned the other way, so the check does not need further room in the direction already
    // zoomed.
    hand_->Wheel(platform::Point{preview.right - 10, preview.top + 10}, -1);
    EXPECT_NE(w.PreviewCamera().GetZoom(), zoomed) << "the part that shows";
    // The cover is a local object, so it is taken down before it goes out of scope.
    cover.Destroy();
    SetFrameDeltaTime(0.0f);
}

}  // namespace
