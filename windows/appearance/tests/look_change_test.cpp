// The look change: the kept looks' rules as tables (counters, places used
// and left, server indexes, the request gap, hair name indexes, the hair
// extension rows) and the windows' roads through the realm: the stylist's
// looks (691) open the window with the own character's current look first,
// a chosen hair goes out as its server index (692), and the realm's answer
// (693) closes the window while the new look (528) dresses the own
// character; the preview's window character wears the choice; the place
// extensions spend the realm's tickets (694, 696) and the lists come back.
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/tests/figure_record_of.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/my_player_entry.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "data/look_soul_tables.h"
#include "game/item_manager.h"
#include "game/server_events.h"
#include "game/tests/game_fixture.h"
#include "services/log/log_lines.h"
#include "tools/appearance_samples.h"
#include "tools/realm/cash_shop_session.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_session.h"
#include "tools/realm/look_shop_keeper.h"
#include "windows/appearance/look_change_extend.h"
#include "windows/appearance/look_change_list.h"
#include "ui/framework/tests/sample_pictures.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/appearance/look_change_window.h"
#include "windows/charge_shop/charge_shop_manager.h"
#include "windows/item/tests/item_window_fixture.h"

namespace look_change_tests {

// ---- the rules ----

TEST(LookChangeListTest, CountersFollowTheEntriesAndTheListStopsAtTwentyOne) {
    LookChangeList l;
    l.Reset();
    l.AddCurrentLook(OwnLookCodes{7, 3, 0, 2}, 0);
    struct Add {
        int32_t kind;
        int16_t id, variant;
        int64_t seconds;
    };
    for (const Add& a : {Add{0, 8, -1, -1}, Add{1, 4, 0, -1}, Add{1, 5, 1, 300}, Add{1, -1, -1, -1}, Add{1, 6, 0, 0},
                         Add{2, 9, -1, -1}, Add{2, -1, -1, -1}}) {
        EXPECT_TRUE(l.AddEntry(a.kind, a.id, a.variant, a.seconds, 0));
    }
    // With the current look first, a counter counts the server's entries.
    EXPECT_EQ(l.Count(0), 1);
    EXPECT_EQ(l.Count(1), 3) << "three server hairs, the empty place not";
    EXPECT_EQ(l.Count(2), 1) << "an empty colour does not count";
    EXPECT_EQ(l.TimeLimitedHairs(), 2) << "300 s and expired both have a limit";
    EXPECT_EQ(l.FirstEmptyHairPlace(), 2) << "the 8-bit hair count when the empty place came";
    EXPECT_EQ(l.Used(1), 1);
    EXPECT_FALSE(l.AddEntry(3, 1, -1, -1, 0));
    for (int i = 0; i < 30; ++i) l.AddEntry(0, 20, -1, -1, 0);
    EXPECT_EQ(l.Entries(0).size(), 21u) << "the current look and 20 from the server";
}

TEST(LookChangeListTest, PlacesUsedAndLeftCountTimeLimitedHairsApart) {
    struct Case {
        int32_t permanent, limited;
        int32_t used, left;
    };
    const Case cases[] = {{20, 0, 20, 0}, {18, 2, 18, 2}, {5, 0, 5, 15}, {0, 0, 0, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.permanent * 100 + c.limited);
        LookChangeList l;
        l.Reset();
        l.AddCurrentLook(OwnLookCodes{1, 1, 0, 1}, 0);
        for (int32_t i = 0; i < c.permanent; ++i) l.AddEntry(1, 1, 0, -1, 0);
        for (int32_t i = 0; i < c.limited; ++i) l.AddEntry(1, 2, 0, 100, 0);
        EXPECT_EQ(l.Used(1), c.used);
        EXPECT_EQ(l.ExtensionsLeft(1), c.left);
    }
}

TEST(LookChangeListTest, ARowSendsItsServerIndexAndTheCurrentLookKeeps) {
    LookChangeList l;
    l.Reset();
    l.AddCurrentLook(OwnLookCodes{1, 2, 0, 3}, 0);
    l.AddEntry(1, 10, 0, -1, 0);
    l.AddEntry(1, -1, -1, -1, 0);  // an empty place: no row, but a server index
    l.AddEntry(1, 12, 0, -1, 0);
    struct Case {
        int32_t row;
        std::optional<uint8_t> index;
    };
    for (const Case& c : {Case{0, 255}, Case{1, 0}, Case{2, 2}, Case{3, std::nullopt}}) {
        EXPECT_EQ(l.ServerIndexOfRow(1, c.row), c.index) << c.row;
    }
    ASSERT_NE(l.Row(1, 2), nullptr);
    EXPECT_EQ(l.Row(1, 2)->id, 12);
}

TEST(LookChangeListTest, ListsAreAskedForAtMostOnceASecond) {
    LookChangeList l;
    EXPECT_TRUE(l.AllowRequest(5000));
    EXPECT_FALSE(l.AllowRequest(5999));
    EXPECT_TRUE(l.AllowRequest(6000));
    EXPECT_TRUE(l.AllowRequest(0xFFFFFFFFu)) << "a tick that wrapped counts forward";
}

TEST(LookChangeListTest, HairNameIndexesBySex) {
    struct Case {
        int32_t style, sex;
        std::optional<int32_t> own;
        int32_t index;
    };
    const Case cases[] = {{0, 0, {}, 2}, {8, 0, {}, 5}, {9, 0, {}, 9}, {0, 1, {}, 1}, {14, 1, {}, 0},
                          {5, 1, {}, 5}, {7, 1, {}, 2}, {3, 2, {}, 3}, {0, -1, 1, 1}, {0, -1, {}, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetHairNameIndex(c.style, c.sex, c.own), c.index) << c.style << " " << c.sex;
    }
}

// ---- the hair extension rows ----

struct HairExtendCase {
    const char* name;
    std::vector<std::pair<int16_t, int64_t>> hairs;  // id, seconds after the current look
    int32_t scrollTop;
    std::vector<const char*> rows;  // "h<id>+" enabled hair, "h<id>-" disabled, "add"
    int32_t rangeMax;
};

TEST(LookChangeExtendRowsTest, HairPlacesListKeptHairsAndOneAddRow) {
    const std::vector<std::pair<int16_t, int64_t>> five = {{11, -1}, {12, -1}, {13, -1}, {14, -1}, {15, -1}};
    // The current look is no place: twenty kept hairs fill them all.
    std::vector<std::pair<int16_t, int64_t>> twenty;
    for (int16_t i = 0; i < 20; ++i) twenty.push_back({static_cast<int16_t>(20 + i), -1});
    const HairExtendCase cases[] = {
        {"five permanent hairs, then the add row", five, 0, {"h11-", "h12-", "h13-", "h14-", "h15-", "add"}, 6},
        {"time-limited and expired hairs can be kept", {{11, 500}, {12, 0}, {13, -1}}, 0, {"h11+", "h12+", "h13-", "add"}, 4},
        {"the first empty place is the add row, a later one none",
         {{11, -1}, {-1, -1}, {12, 90}, {-1, -1}}, 0, {"h11-", "add", "h12+"}, 2},
        {"all 20 places used: no add row", twenty, 0, {"h20-", "h21-", "h22-", "h23-", "h24-", "h25-", "h26-", "h27-"}, 20},
        {"scrolled past the first two", five, 2, {"h13-", "h14-", "h15-", "add"}, 6},
    };
    for (const HairExtendCase& c : cases) {
        LookChangeList list;
        list.AddCurrentLook(OwnLookCodes{1, 2, 0, 3}, 0);
        for (const auto& [id, seconds] : c.hairs) list.AddEntry(1, id, id >= 0 ? 0 : -1, seconds, 0);
        const HairExtendRows built = BuildHairExtendRows(list, c.scrollTop);
        std::vector<std::string> shown;
        for (const HairExtendRow& r : built.rows) {
            shown.push_back(r.add ? "add" : "h" + std::to_string(r.id) + (r.enabled ? "+" : "-"));
        }
        EXPECT_EQ(shown, std::vector<std::string>(c.rows.begin(), c.rows.end())) << c.name;
        EXPECT_EQ(built.rangeMax, c.rangeMax) << c.name;
    }
    // Row colours: white kept, yellow while time is left, grey once it is over.
    LookChangeList list;
    list.AddCurrentLook(OwnLookCodes{1, 2, 0, 3}, 0);
    list.AddEntry(1, 11, 0, 500, 0);
    list.AddEntry(1, 12, 0, 0, 0);
    list.AddEntry(1, 13, 0, -1, 0);
    const HairExtendRows built = BuildHairExtendRows(list, 0);
    ASSERT_EQ(built.rows.size(), 4u);
    EXPECT_EQ(built.rows[0].colour, 0xFFFFFF99u);
    EXPECT_EQ(built.rows[1].colour, 0xFF888888u);
    EXPECT_EQ(built.rows[2].colour, 0xFFFFFFFFu);
    EXPECT_EQ(built.rows[3].colour, 0xFFFFFFFFu);
    EXPECT_EQ(built.rows[3].position, 4) << "the new place follows the last hair";
}

// ---- the window on the realm's road ----

class LookChangeRoadTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::AppearanceSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string hairs = tools::AppearanceSampleHairInfo();
        ASSERT_TRUE(CHairInfoContainer::Instance().Load(hairs.data(), hairs.size()));
        InitGameTasks();
        LookChangeList::Instance().Reset();
        ClearChatLogLines();
    }
    void TearDown() override {
        CloseLookChangeWnd();
        CloseAllMsgBoxes();
        ReleaseMyPlayer();
        KillRootTask();
        ClearChatLogLines();
        ItemWindowFixture::TearDown();
    }
    // The player presses a kind's tab, a row of the list, OK or Cancel.
    void ChooseLookTab(CLookChangeWnd& w, int32_t tab) {
        const auto& tabs = static_cast<const vanta::CTabCtrl&>(test_hand::ControlById(w, kLookChangeTab));
        hand_->Click(test_hand::TabOf(tabs, tab));
        EXPECT_EQ(w.CurrentTab(), tab);
    }
    void ChooseLookRow(const CLookChangeWnd& w, int32_t row) { hand_->Click(w.RowStatic(row)); }
    void PressLookButton(const CLookChangeWnd& w, int32_t id) { hand_->Click(test_hand::ControlById(w, id)); }
    // The own character on the field, then the stylist's list, which opens
    // the window.
    void EnterAndOpen(const realm::EnteringCharacter& own) {
        ASSERT_TRUE(connection_.Peer().Send(realm::GamePeer::MyCharacterInfoRecord(own)));
        ASSERT_TRUE(game_peer_test::PollUntil([] { return OwnPlayerExists(); }));
        ASSERT_TRUE(connection_.Peer().Send(realm::StylistLookListRecord()));
        ASSERT_TRUE(game_peer_test::PollUntil([] { return IsLookChangeWndOpen(); }));
    }
};

TEST_F(LookChangeRoadTest, TheStylistsLooksAreChosenSentAndWorn) {
    realm::EnteringCharacter own;
    own.looks[2] = 1;  // female
    ASSERT_NO_FATAL_FAILURE(EnterAndOpen(own));
    CLookChangeWnd& w = CLookChangeWnd::Instance();
    const LookChangeList& list = LookChangeList::Instance();
    ASSERT_EQ(list.Entries(1).size(), 5u) << "the current hair, then the stylist's four";
    EXPECT_EQ(std::u16string(w.UsedStatic(0).GetText()), u"2 / 20");
    EXPECT_EQ(std::u16string(w.UsedStatic(1).GetText()), u"2 / 20") << "time-limited hairs count apart";
    EXPECT_EQ(std::u16string(w.RowStatic(0).GetText()), u"-") << "the current look keeps";
    EXPECT_FALSE(w.OkButton().IsEnabled());

    ChooseLookTab(w, 1);
    EXPECT_EQ(std::u16string(w.RowStatic(2).GetText()), u"Crop / Combed");
    EXPECT_EQ(w.RowStatic(2).textColour, 0xFFFFFF99u) << "90061 seconds left";
    EXPECT_EQ(w.RowStatic(4).textColour, 0xFF888888u) << "its time is over";
    // The arrow keys step through the entries and stop at the last. The
    // tab's press left the focus on the tab control (a press on a row, a
    // label, does not move it), which hands the keys on to the window.
    ChooseLookRow(w, 0);
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &test_hand::ControlById(w, kLookChangeTab));
    for (int32_t expected : {1, 2, 3, 4, 4}) {
        hand_->Key(platform::VK_DOWN);
        EXPECT_EQ(w.Selection(1), expected);
    }
    EXPECT_EQ(w.Chosen(1).id, 5);
    hand_->Key(platform::VK_UP);
    hand_->Key(platform::VK_LEFT);
    EXPECT_EQ(w.Selection(1), 2);
    // A held key steps once: its repeats do not run on down the list.
    hand_->KeyDown(platform::VK_DOWN);
    hand_->KeyDown(platform::VK_DOWN);
    hand_->KeyDown(platform::VK_DOWN);
    hand_->KeyUp(platform::VK_DOWN);
    EXPECT_EQ(w.Selection(1), 3);
    hand_->Key(platform::VK_UP);
    PressLookButton(w, kLookChangeCancel);
    ChooseLookRow(w, 2);
    EXPECT_EQ(w.Chosen(1).id, 3);
    EXPECT_EQ(w.Chosen(1).variant, 1);
    EXPECT_EQ(std::u16string(w.ValueStatic(1).GetText()), u"Crop / Combed");
    EXPECT_TRUE(w.OkButton().IsEnabled());
    EXPECT_TRUE(w.CancelButton().IsEnabled());

    // Cancel goes back to the current look; choosing again and OK asks.
    PressLookButton(w, kLookChangeCancel);
    EXPECT_EQ(w.Selection(1), 0);
    EXPECT_FALSE(w.OkButton().IsEnabled());
    ChooseLookRow(w, 2);
    PressLookButton(w, kLookChangeOk);
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_NE(GetOpenMsgBoxes()[0]->text.find(u"Crop / Combed"), std::u16string::npos);
    hand_->Click(GetOpenMsgBoxes()[0]->okButton);
    const std::vector<uint8_t>* change = connection_.AwaitAnswer(692);
    ASSERT_NE(change, nullptr);
    ASSERT_GE(change->size(), 5u);
    EXPECT_EQ((*change)[2], 255) << "the face is kept";
    EXPECT_EQ((*change)[3], 1) << "the stylist's second hair";
    EXPECT_EQ((*change)[4], 255);

    // The realm's answer closes the window; the new look dresses the character.
    ASSERT_TRUE(game_peer_test::PollUntil([] { return !IsLookChangeWndOpen(); }));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return OwnPlayerChara()->Look().e == 3; }));
    EXPECT_EQ(OwnPlayerChara()->Look().g, 1);
    EXPECT_EQ(connection_.Peer().Stylist().LookChanges(), 1);
    ASSERT_FALSE(GetChatLogLines().empty());
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"Your look has changed.");
}

TEST_F(LookChangeRoadTest, AnExpiredHairIsRefusedAndTheWindowStaysOpen) {
    ASSERT_NO_FATAL_FAILURE(EnterAndOpen(realm::EnteringCharacter{}));
    CLookChangeWnd& w = CLookChangeWnd::Instance();
    ChooseLookTab(w, 1);
    ChooseLookRow(w, 4);
    PressLookButton(w, kLookChangeOk);
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    hand_->Click(GetOpenMsgBoxes()[0]->okButton);
    ASSERT_NE(connection_.AwaitAnswer(692), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return !GetChatLogLines().empty(); }));
    EXPECT_EQ(std::u16string(GetChatLogLines().back()->text), u"The look could not be changed.");
    EXPECT_TRUE(IsLookChangeWndOpen());
    EXPECT_EQ(connection_.Peer().Stylist().LookChanges(), 0);
}

// The preview: window character 320018 wears the choice, seen through the
// window's own camera; the motion buttons step through the 17 motions; the
// wheel zooms only over the preview of the active window; the character is
// kept for the next opening, which starts again at the first motion.
TEST_F(LookChangeRoadTest, ThePreviewCharacterWearsTheChoiceAndKeepsItsMotionsAndCamera) {
    ASSERT_NO_FATAL_FAILURE(EnterAndOpen(realm::EnteringCharacter{}));
    CLookChangeWnd& w = CLookChangeWnd::Instance();
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    ASSERT_NE(manager, nullptr);
    auto* chara = dynamic_cast<CClientBaseChara*>(manager->FindLookChangeChara());
    ASSERT_NE(chara, nullptr) << "the window's own character, not a preview-map slot";
    EXPECT_EQ(chara->GetShowCode(), 17);
    EXPECT_EQ(chara->GetBaseInfo().hairStyle, OwnPlayerChara()->GetBaseInfo().hairStyle);

    // Without a device the window works on with an empty preview.
    EXPECT_FALSE(w.Preview().HasTarget());
    const CCamera& camera = w.Preview().Camera();
    EXPECT_EQ(camera.GetMode(), 10);
    EXPECT_FLOAT_EQ(camera.GetZoom(), 0.3f);
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().y, 112.0f);
    EXPECT_FLOAT_EQ(camera.GetPitch(), 0.17453294f);
    EXPECT_EQ(w.PreviewRect(), (vanta::Rect{10, 10, 210, 310})) << "the RENDER box without the caption band";

    // A chosen hair is worn by the preview, not by the own character.
    ChooseLookTab(w, 1);
    ChooseLookRow(w, 2);
    EXPECT_EQ(chara->GetBaseInfo().hairStyle, 3);
    EXPECT_EQ(chara->GetBaseInfo().secondHairStyle, 1);
    EXPECT_NE(OwnPlayerChara()->GetBaseInfo().hairStyle, 3);

    // Seventeen steps come back to the first motion; the reset always plays it.
    const int32_t expected[] = {2, 3, 4, 5, 6, 7, 9, 12, 13, 14, 15, 17, 18, 19, 20, 34, 1};
    for (int32_t m : expected) {
        hand_->Click(test_hand::ControlById(w, kLookChangeMotion));
        EXPECT_EQ(w.CurrentMotion(), m);
        // Motion 7 (the weapon's stance) may stand as 9 without a weapon.
        if (m != 7) {
            EXPECT_EQ(chara->GetMotion(), m);
        }
    }
    hand_->Click(test_hand::ControlById(w, kLookChangeMotion));
    hand_->Click(test_hand::ControlById(w, kLookChangeMotion));
    hand_->Click(test_hand::ControlById(w, kLookChangeReset));
    EXPECT_EQ(w.MotionIndex(), 0);
    EXPECT_EQ(chara->GetMotion(), 1);

    // The wheel: one notch forward at 50 frames a second adds 0.1, only over
    // the preview of the active window.
    const vanta::Rect abs = w.GetAbsRect();
    const int32_t x = abs.left + 50, y = abs.top + 50;
    vanta::GetUIState().activeWindow = nullptr;
    EXPECT_FALSE(w.WheelPreview(120, x, y, 0.02f)) << "another window is active";
    vanta::GetUIState().activeWindow = &w;
    EXPECT_FALSE(w.WheelPreview(120, abs.left + 300, y, 0.02f)) << "outside the preview";
    w.WheelPreview(60, x, y, 0.02f);
    EXPECT_FLOAT_EQ(camera.GetZoom(), 0.3f) << "a partial notch does nothing";
    EXPECT_TRUE(w.WheelPreview(120, x, y, 0.02f));
    EXPECT_NEAR(camera.GetZoom(), 0.4f, 1e-5f);
    vanta::GetUIState().activeWindow = nullptr;

    // Closing keeps the character; the next opening plays the first motion.
    hand_->Click(test_hand::ControlById(w, kLookChangeMotion));
    CloseLookChangeWnd();
    EXPECT_EQ(manager->FindLookChangeChara(), chara);
    OpenLookChangeWnd();
    ASSERT_TRUE(IsLookChangeWndOpen());
    EXPECT_EQ(manager->FindLookChangeChara(), chara);
    EXPECT_EQ(w.MotionIndex(), 0);
    EXPECT_EQ(chara->GetMotion(), 1);
}

// The server changes the own player's look while the window is open: the
// preview wears it.
TEST_F(LookChangeRoadTest, TheOwnAppearanceRecordReDressesThePreview) {
    ASSERT_NO_FATAL_FAILURE(EnterAndOpen(realm::EnteringCharacter{}));
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    ASSERT_NE(manager, nullptr);
    auto* chara = dynamic_cast<CClientBaseChara*>(manager->FindLookChangeChara());
    ASSERT_NE(chara, nullptr);
    const CharaFigureRecord r = chara_test::FigureRecordOf(*OwnPlayerChara(), {1, 6, 2});
    manager->ApplyCharaFigure(&r);
    EXPECT_EQ(chara->GetBaseInfo().privileges[1], 6) << "the preview wears the new look";
}

TEST_F(LookChangeRoadTest, AnAngelIsSeenFromHigherAndFlatter) {
    realm::EnteringCharacter own;
    own.looks[0] = 1;  // angel
    ASSERT_TRUE(connection_.Peer().Send(realm::GamePeer::MyCharacterInfoRecord(own)));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return OwnPlayerExists(); }));
    ASSERT_EQ(OwnPlayerChara()->GetBaseInfo().race, 1);
    ASSERT_TRUE(connection_.Peer().Send(realm::StylistLookListRecord()));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return IsLookChangeWndOpen(); }));
    const CCamera& camera = CLookChangeWnd::Instance().Preview().Camera();
    EXPECT_FLOAT_EQ(camera.GetTargetPtr().y, 133.0f);
    EXPECT_FLOAT_EQ(camera.GetPitch(), 0.08726647f);
}

// The separator lines as the desktop paints the window: in each label frame
// two across under the first two label rows and one down beside the labels,
// and one under the preview across the window.
TEST_F(LookChangeRoadTest, TheFramesAndThePreviewAreRuledBySeparatorLines) {
    vyr_test::SamplePictures pictures;
    ASSERT_NO_FATAL_FAILURE(EnterAndOpen(realm::EnteringCharacter{}));
    CLookChangeWnd& w = CLookChangeWnd::Instance();
    vanta::ImageRecord across, down;
    ASSERT_NE(vanta::LookupUiSpriteImage(1078, &across), 0);
    ASSERT_NE(vanta::LookupUiSpriteImage(1079, &down), 0);
    ASSERT_NE(across.texture, nullptr) << "the sample pages hold the lines";
    const int32_t acrossHeight = std::min(across.height, 2);  // a line, however tall the picture
    const std::vector<vanta::DrawQuad2D> quads = vyr_test::SamplePictures::Paint(w);
    const vanta::Rect abs = w.GetAbsRect();
    const auto onScreen = [&abs](int32_t l, int32_t t, int32_t r, int32_t b) {
        return vanta::Rect{abs.left + l, abs.top + t, abs.left + r, abs.top + b};
    };
    for (const char16_t* part : {u"SELECET_FRAME", u"EXTEND_FRAME"}) {
        SCOPED_TRACE(std::string(part, part + std::char_traits<char16_t>::length(part)));
        const LayoutBox b = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_LOOKCHANGE_WND"), part);
        const int32_t top = b.py - 17, labelBottom = top + 16, labelRight = b.px + 30;
        for (int32_t row = 0; row < 2; ++row) {
            const int32_t y = labelBottom + 2 + 16 * row;
            EXPECT_TRUE(vyr_test::SamplePictures::Drawn(
                quads, onScreen(b.px + 1, y, b.px + b.cx - 1, y + acrossHeight), across))
                << "the line under label row " << row;
        }
        EXPECT_TRUE(vyr_test::SamplePictures::Drawn(
            quads, onScreen(labelRight + 3, top + 1, labelRight + 3 + down.width, top + b.cy - 1), down))
            << "the line beside the labels";
    }
    const int32_t underPreview = w.PreviewRect().bottom + 7;
    EXPECT_TRUE(vyr_test::SamplePictures::Drawn(
        quads, onScreen(1, underPreview, w.Width() - 1, underPreview + acrossHeight), across))
        << "the line under the preview";
}

// ---- the extension windows on the realm's road ----

class LookChangeExtendRoadTest : public LookChangeRoadTest {
protected:
    void SetUp() override {
        LookChangeRoadTest::SetUp();
        game_test::LoadItems({{16017200, "USE", {{3, "Face place ticket"}}},
                              {16004200, "USE", {{3, "Hair place ticket"}}},
                              {16004201, "USE", {{3, "Dye place ticket"}}}});
        LookChangeList::Instance().extendPending = false;
        realm::EnteringCharacter own;
        ASSERT_TRUE(connection_.Peer().Send(realm::GamePeer::MyCharacterInfoRecord(own)));
        ASSERT_TRUE(game_peer_test::PollUntil([] { return OwnPlayerExists(); }));
        ASSERT_TRUE(connection_.Peer().Send(realm::ItemListRecord(realm::RealmBag())));
        ASSERT_TRUE(game_peer_test::PollUntil(
            [] { return CItemManager::Instance().CountItem(16004200, 0, 0) == 2; }));
        ASSERT_TRUE(connection_.Peer().Send(realm::StylistLookListRecord()));
        ASSERT_TRUE(game_peer_test::PollUntil([] { return IsLookChangeWndOpen(); }));
    }
    void TearDown() override {
        CloseLookChgExtendWnd();
        CloseLookChgHairExtendWnd();
        CChargeShopManager::Instance().Reset();
        LookChangeList::Instance().extendPending = false;
        LookChangeRoadTest::TearDown();
    }
    static CBaseMsgBox* OnlyBox() { return GetOpenMsgBoxes().size() == 1 ? GetOpenMsgBoxes()[0] : nullptr; }
    static bool ChatSays(const std::u16string& text) {
        for (const auto& line : GetChatLogLines()) {
            if (std::u16string(line->text) == text) return true;
        }
        return false;
    }
};

TEST_F(LookChangeExtendRoadTest, AFacePlaceUsesTheTicketAndTheListsComeBack) {
    hand_->Click(test_hand::ControlById(CLookChangeWnd::Instance(), kLookChangeExtend));
    ASSERT_TRUE(IsLookChgExtendWndOpen());
    CLookChgExtendWnd& w = CLookChgExtendWnd::Instance();
    EXPECT_EQ(w.List().GetCount(), 3);
    EXPECT_EQ(std::u16string(w.LeftStatic(0).GetText()), u"18 left") << "the stylist's two faces use two places";
    EXPECT_EQ(std::u16string(w.LeftStatic(1).GetText()), u"18 left") << "four hairs, two of them time-limited";
    EXPECT_EQ(std::u16string(w.LeftStatic(2).GetText()), u"18 left");
    EXPECT_TRUE(w.OkButton().IsEnabled());

    hand_->Click(test_hand::ControlById(w, kLookChgExtendOk));
    CBaseMsgBox* box = OnlyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"Use a Face place ticket to add a face place? 18 are free now.");
    hand_->Click(box->okButton);
    EXPECT_FALSE(IsLookChgExtendWndOpen()) << "the window closes on its answer";
    EXPECT_TRUE(LookChangeList::Instance().extendPending);
    ASSERT_NE(connection_.AwaitAnswer(694), nullptr);
    // The realm uses the ticket up, answers, and sends the lists again on 690.
    ASSERT_TRUE(game_peer_test::PollUntil([] { return ChatSays(u"A face place was added."); }));
    ASSERT_NE(connection_.AwaitAnswer(690), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return LookChangeList::Instance().Count(0) == 3; }));
    EXPECT_FALSE(LookChangeList::Instance().extendPending);
    EXPECT_EQ(CItemManager::Instance().CountItem(16017200, 0, 0), 0);
    EXPECT_EQ(connection_.Peer().Stylist().Extensions(), 1);

    // Without a ticket the cash shop is offered, naming the ticket.
    OpenLookChgExtendWnd();
    ASSERT_TRUE(IsLookChgExtendWndOpen());
    hand_->Click(test_hand::ControlById(CLookChgExtendWnd::Instance(), kLookChgExtendOk));
    box = OnlyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"You hold no Face place ticket. Visit the cash shop?");
    EXPECT_EQ(CLookChangeWnd::Instance().ErrorState(), 1);
    hand_->Click(box->cancelButton);
    EXPECT_EQ(connection_.Peer().Stylist().Extensions(), 1);
}

TEST_F(LookChangeExtendRoadTest, TheCashShopOfferedForAMissingTicketNamesTheTicketOnceItOpens) {
    // The face ticket used up, the offer of the cash shop is taken.
    OpenLookChgExtendWnd();
    ASSERT_TRUE(IsLookChgExtendWndOpen());
    CItemManager::Instance().ClearAll();
    hand_->Click(test_hand::ControlById(CLookChgExtendWnd::Instance(), kLookChgExtendOk));
    CBaseMsgBox* box = OnlyBox();
    ASSERT_NE(box, nullptr);
    hand_->Click(box->okButton);
    const std::vector<uint8_t>* chat = connection_.AwaitAnswer(1000);
    ASSERT_NE(chat, nullptr);
    const std::string line(chat->begin(), chat->end());
    EXPECT_NE(line.find("/vcashshop"), std::string::npos);
    hand_->Frames(2);
    EXPECT_TRUE(GetOpenMsgBoxes().empty()) << "nothing more until the cash shop is there";

    // The server opens the cash shop: one notice names the ticket to buy there.
    realm::CashShopSession shop;
    ASSERT_TRUE(connection_.Peer().Send(shop.CashOpeningRecord()));
    ASSERT_TRUE(game_peer_test::PollUntil([] {
        ProcessDeferredEvents();
        return IsChargeShopOpen();
    }));
    hand_->Frames(1);
    box = OnlyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"The cash shop sells the Face place ticket.");
    EXPECT_EQ(CLookChangeWnd::Instance().ErrorState(), 2);
    hand_->Click(box->okButton);
    hand_->Frames(2);
    EXPECT_TRUE(GetOpenMsgBoxes().empty()) << "the notice comes once";

    // Asked again while the cash shop is open: the shop comes to the front, no offer.
    if (!IsLookChgExtendWndOpen()) OpenLookChgExtendWnd();
    hand_->Click(test_hand::ControlById(CLookChgExtendWnd::Instance(), kLookChgExtendOk));
    EXPECT_EQ(vanta::CCtrlBase::GetActiveWindow(), &CChargeShopManager::Instance().Window());
    for (const CBaseMsgBox* open : GetOpenMsgBoxes()) EXPECT_NE(open->text.find(u"sells"), std::u16string::npos);
    EXPECT_EQ(connection_.Peer().Stylist().Extensions(), 0);
}

TEST_F(LookChangeExtendRoadTest, TimeLimitedHairsHandOverToTheHairPlacesAndOneIsKeptForGood) {
    hand_->Click(test_hand::ControlById(CLookChangeWnd::Instance(), kLookChangeExtend));
    ASSERT_TRUE(IsLookChgExtendWndOpen());
    hand_->DoubleClick(test_hand::ListRow(CLookChgExtendWnd::Instance().List(), 1));
    EXPECT_FALSE(IsLookChgExtendWndOpen());
    ASSERT_TRUE(IsLookChgHairExtendWndOpen()) << "a time-limited hair is owned";
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    CLookChgHairExtendWnd& h = CLookChgHairExtendWnd::Instance();
    // The stylist's hairs: 3/0 kept, 3/1 limited, 4 kept, 5 over; a new place.
    EXPECT_EQ(std::u16string(h.StateStatic(0).GetText()), u"Kept");
    EXPECT_EQ(std::u16string(h.NameStatic(1).GetText()), u"Crop / Combed");
    EXPECT_EQ(std::u16string(h.StateStatic(1).GetText()), u"Can keep");
    EXPECT_EQ(std::u16string(h.NameStatic(4).GetText()), u"A new place (16 free)");
    EXPECT_FALSE(h.NameStatic(5).IsVisible());
    EXPECT_FALSE(h.OkButton().IsEnabled());

    hand_->Click(h.NameStatic(0));
    EXPECT_FALSE(h.OkButton().IsEnabled()) << "a permanent hair cannot be extended";
    hand_->KeyDown(platform::VK_DOWN);
    hand_->KeyDown(platform::VK_DOWN);  // the held key repeats: still one step
    hand_->KeyUp(platform::VK_DOWN);
    EXPECT_EQ(h.SelectedRow(), 1);
    EXPECT_TRUE(h.OkButton().IsEnabled());
    hand_->Click(test_hand::ControlById(h, kLookChgHairExtendOk));
    CBaseMsgBox* box = OnlyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"Use a hair place ticket for Crop / Combed?");
    hand_->Click(box->okButton);
    EXPECT_FALSE(IsLookChgHairExtendWndOpen());
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(696);
    ASSERT_NE(sent, nullptr);
    ASSERT_GE(sent->size(), 3u);
    EXPECT_EQ((*sent)[2], 1) << "the server's index of the limited hair";
    ASSERT_TRUE(game_peer_test::PollUntil([] { return ChatSays(u"A hair place was added."); }));
    EXPECT_EQ(connection_.Peer().Stylist().Looks().hairSeconds[1], 0xFFFFFFFFu);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return CItemManager::Instance().CountItem(16004200, 0, 0) == 1; }));
}

TEST_F(LookChangeExtendRoadTest, AKindWithoutPlacesLeftRefusesOk) {
    // Fill the face places.
    LookChangeList& list = LookChangeList::Instance();
    for (int16_t id = 30; list.Count(0) < kLookPlaces && id < 60; ++id) list.AddEntry(0, id, -1, -1, 0);
    ASSERT_EQ(list.Count(0), kLookPlaces);
    OpenLookChgExtendWnd();
    ASSERT_TRUE(IsLookChgExtendWndOpen());
    CLookChgExtendWnd& w = CLookChgExtendWnd::Instance();
    EXPECT_EQ(std::u16string(w.LeftStatic(0).GetText()), u"0 left");
    EXPECT_EQ(w.LeftStatic(0).textColour, 0xFFFF0033u);
    EXPECT_FALSE(w.OkButton().IsEnabled());
    hand_->DoubleClick(test_hand::ListRow(w.List(), std::max(w.List().GetCurSel(), 0)));
    CBaseMsgBox* box = OnlyBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"Every kind already has all its places.");
    EXPECT_EQ(CLookChangeWnd::Instance().ErrorState(), 0);
    hand_->Click(box->okButton);
    EXPECT_TRUE(IsLookChgExtendWndOpen());
    EXPECT_EQ(connection_.Peer().Stylist().Extensions(), 0);
}

TEST_F(LookChangeExtendRoadTest, APendingExtensionKeepsTheWindowShut) {
    LookChangeList::Instance().extendPending = true;
    OpenLookChgExtendWnd();
    EXPECT_FALSE(IsLookChgExtendWndOpen());
}

}  // namespace look_change_tests
