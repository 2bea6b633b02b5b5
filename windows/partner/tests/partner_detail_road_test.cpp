// The partner status window on its real road: the game peer hands the own
// character its partner (the realm's ember fox: item records, 8570, 8571,
// 8600), "/ui_partner" opens the window with the partner's values; guidance
// clicks are previewed (8572 -> 8573) and committed (8574 -> 8575); items
// dropped on the window equip the partner (8586 -> 8587) or list a food
// (8601 -> 8602); a double click takes them off again. The talk editor
// saves a line (the file, then 8606), and the realm asks for it (8607) and
// reads the answer (8608). The peer reads each record field by field.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"
#include "app/game_init.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chara/chara_world.h"
#include "chara/own_player.h"
#include "chara/partner_tables.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/ui/ui_sprite.h"
#include "engine3d/image_draw.h"
#include "data/partner_tables.h"
#include "ui/framework/window_actions.h"
#include "data/misc_tables.h"
#include "field/camera.h"
#include "game/item_manager.h"
#include "game/slash_commands.h"
#include "platform/font/font.h"
#include "platform/os/clock.h"
#include "protocol/tests/own_player_fixture.h"
#include "services/window_registry.h"
#include "session/tests/game_peer_connection.h"
#include "tools/partner_samples.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/own_partner.h"
#include "tools/realm/player_records.h"
#include "tools/ui_resource_samples.h"
#include "tools/ui_sprite_pages.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/ui_factory_cli.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/framework/tests/icon_pictures.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/ui_command_list.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/guide/speech_balloons.h"
#include "windows/item/item_window.h"
#include "windows/partner/partner_detail_wnd.h"
#include "windows/partner/partner_meal_list.h"
#include "windows/partner/partner_talk.h"
#include "windows/partner/partner_talk_preview.h"
#include "windows/partner/simple_ai_setting_wnd.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

constexpr const char* kPartnerDetailTexts =
    "GAME_PARTNERDETAILWND_TITTLE,\"Partner\"\n"
    "GAME_SHORTCUTTOOL_ERR_13,\"no partner\"\n"
    "GAME_HAVE_NOT_COND,\"cannot take it\"\n"
    "GAME_HAVE_NOT_SETTING_COND,\"foods only\"\n";

// A byte array's elements after its compact count at `at`.
std::vector<uint8_t> RoadBytesAt(const std::vector<uint8_t>& r, size_t at) {
    if (at >= r.size() || at + 1 + r[at] > r.size()) return {};
    return std::vector<uint8_t>(r.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                r.begin() + static_cast<std::ptrdiff_t>(at + 1 + r[at]));
}

std::u16string RoadTextOf(const vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }

class PartnerDetailRoadTest : public own_player_test::Fixture {
protected:
    PartnerDetailRoadTest() : Fixture(kPartnerDetailTexts) {}
    void SetUp() override {
        Fixture::SetUp();
        hand_ = std::make_unique<test_hand::Hand>();
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        game_test::LoadItems({{5651, "PARTNER", {{1, "1"}}},
                              {5652, "UNION_WEAPON", {}},
                              {5653, "UNION_COSTUME", {}},
                              {5654, "UNION_FOOD", {}},
                              {5655, "UNION_FOOD", {}},
                              {5001, "POTION", {}}});
        const std::string partners = tools::PartnerSampleInfoRows();
        ASSERT_TRUE(CPartnerTables::Instance().LoadPartnerTable(partners.data(), partners.size()));
        const std::string foods = tools::PartnerSampleFoodRows();
        ASSERT_TRUE(CUnionPetFoodContainer::Instance().Load(foods.data(), foods.size()));
        const std::string equipment = tools::PartnerSampleEquipRows();
        ASSERT_TRUE(CUnionPetEquipContainer::Instance().Load(equipment.data(), equipment.size()));
        constexpr char kSituations[] = "40,Weather\r\n10,Food\r\n30,Travel\r\n";
        ASSERT_TRUE(CPartnerTalkContainer::Instance().LoadIndex(kSituations, sizeof kSituations - 1));
        const std::string offers = tools::PartnerSampleTalkRows();
        ASSERT_TRUE(CPartnerTalkContainer::Instance().LoadInfo(offers.data(), offers.size()));
        base_.emplace("partner_road");
        std::filesystem::create_directories(base_->root() / "data");  // the client's data folder
        CItemManager::Instance().ClearAll();
        GetCurrentPartner().InitCurrent();
        PartnerMealList::Instance().Reset();
        CPartnerDetailWnd::Instance().Reset();
        CPartnerTalkMng::Instance().Reset();
        GetPartnerTalkSends() = DefaultPartnerTalkSends();
        ASSERT_NE(EnterOwnPlayer(), nullptr);
        RegisterPartnerDetailWnd();
        RegisterPartnerTalkWnd();
        connection_.Open();
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
        for (const std::vector<uint8_t>& record : realm::OwnPartner{}.EntryRecords()) {
            ASSERT_TRUE(connection_.Peer().Send(record));
        }
        ASSERT_TRUE(PollUntil([] { return !PartnerMealList::Instance().Ids().empty(); }));
    }
    void TearDown() override {
        ClosePartnerDetailWnd();
        ClosePartnerTalkWnd();
        CloseItemWindow();
        pictures_.reset();
        CSimpleAISettingWnd::Instance().Reset();
        UnregisterGameWindow("SimpleAISettingWnd");
        RegisterSlashAction(u"/ui_simple_ai", nullptr);
        GetItemWindowHooks().openSimpleAiSetting = nullptr;
        GetItemWindowHooks().closePartnerWindows = nullptr;
        ClosePopupMenus();
        connection_.Close();
        CPartnerTalkMng::Instance().Reset();
        UnregisterGameWindow("PartnerTalkWnd");
        base_.reset();
        CItemManager::Instance().ClearAll();
        GetCurrentPartner().InitCurrent();
        PartnerMealList::Instance().Reset();
        UnregisterGameWindow("CPartnerDetailWnd");
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
        WindowParamDoc::Instance().Clear();
        Fixture::TearDown();
    }
    // The inventory window over the partner's bag, its icons with pictures
    // so that a press on one starts a drag.
    void OpenBag() {
        pictures_ = std::make_unique<ScopedIconPictures>();
        ResetItemWindowState();
        RegisterItemWindowFamily();
        OpenItemWindow();
        ASSERT_TRUE(IsItemWindowOpen());
    }
    // The player drags the bag icon of the serial to a control or a point.
    void DragFromBag(uint32_t serial, test_hand::At to) {
        const CItemWindow& bag = CItemWindow::Instance();
        for (int32_t i = 0; i < bag.Rows() * bag.Columns(); ++i) {
            if (bag.Icon(i).serial == static_cast<int32_t>(serial)) return hand_->Drag(bag.Icon(i), to);
        }
        ADD_FAILURE() << "the bag shows no " << serial;
    }
    // The editor as the desktop paints it, with the sample sprite pages and
    // frame sets: the balloon's frame from its top-left corner and the line's
    // glyphs inside the frame's 16-pixel inset, above the tail's room.
    void ExpectBalloonDrawn(CPartnerTalkWnd& w, const vanta::Rect& box) {
        platform::gfx::HeadlessDirect3D d3d;
        const bool ownDevice = GetDeviceWrapper() == nullptr;
        if (ownDevice) OpenIconTestDevice(d3d);
        std::string error;
        ASSERT_TRUE(tools::WriteUiSpritePages(base_->root().string(), &error)) << error;
        LoadUiSprites(true);
        const ImageProvider images = GetImageProvider();
        vanta::SetImageProvider(ProvideUiImage);
        vanta::LoadFrameImageSets();
        LoadBalloonFrameSets();
        vanta::UiCommandList& list = vanta::GetUiCommandList();
        list.Begin();
        w.Paint();
        list.End();
        bool corner = false;
        // The line's glyphs, in the headless font's 7 x 14 cells (with their shadow).
        int32_t glyphs = 0, glyphsInside = 0;
        for (const vanta::DrawCommand2D& c : list.Recorded()) {
            for (const vanta::DrawQuad2D& q : c.quads) {
                corner = corner || (q.x == static_cast<float>(box.left) && q.y == static_cast<float>(box.top) &&
                                    q.width > 0 && q.width < 32);
                if (c.texture.file != nullptr && c.texture.glyphs == nullptr) continue;
                if (q.width > 10 || q.x < static_cast<float>(box.left) ||
                    q.x >= static_cast<float>(box.right) || q.y < static_cast<float>(box.top) ||
                    q.y >= static_cast<float>(box.bottom)) {
                    continue;
                }
                ++glyphs;
                // The text and its shadow a pixel off stay in the 16-pixel inset, above the tail.
                if (q.x >= static_cast<float>(box.left + 15) && q.x + q.width <= static_cast<float>(box.right - 15) &&
                    q.y >= static_cast<float>(box.top + 15) && q.y + q.height <= static_cast<float>(box.bottom - 31)) {
                    ++glyphsInside;
                }
            }
        }
        EXPECT_TRUE(corner) << "the balloon's frame starts at its corner";
        EXPECT_GT(glyphs, 0) << "the line is written in the balloon";
        EXPECT_EQ(glyphsInside, glyphs) << "inside the frame, above the tail";
        vanta::SetImageProvider(images);
        vanta::LoadFrameImageSets();
        LoadBalloonFrameSets();
        FreeUiSprites();
        if (ownDevice) {
            dxMHTexCache::Clear();
            dxDestroyDeviceWrapper();
        }
    }
    CPartnerDetailWnd& Open() {
        EXPECT_EQ(TogglePartnerDetailWnd(), 1);
        EXPECT_TRUE(IsPartnerDetailWndOpen());
        return CPartnerDetailWnd::Instance();
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    std::unique_ptr<ScopedIconPictures> pictures_;
    game_peer_test::GamePeerConnection connection_;
    std::optional<vyr_test::TempBaseDirectory> base_;
};

TEST_F(PartnerDetailRoadTest, TheWindowShowsThePartnerTheServerSent) {
    CPartnerDetailWnd& window = Open();
    EXPECT_EQ(window.shownSerial, static_cast<int32_t>(realm::kRealmPartnerSerial));
    EXPECT_EQ(RoadTextOf(window.NameText()), u"Item5651");
    EXPECT_EQ(RoadTextOf(window.LevelText()), u"42");
    EXPECT_EQ(window.ParamText(0), u"1320") << "V0 with eight vitality";
    EXPECT_EQ(window.ParamText(3), u"75") << "the ember fox slashes: h1";
    EXPECT_EQ(window.ParamText(4), u"33") << "and defends against slashes: h4";
    EXPECT_EQ(RoadTextOf(window.PointsLeftText()), u"12");
    EXPECT_EQ(RoadTextOf(window.GuidanceValue(0)), u"10");
    EXPECT_EQ(window.RankPicture(), (PartnerRankPicture{2, 3}));
    EXPECT_EQ(window.EquipIcon(0).itemId, static_cast<int32_t>(realm::kRealmPartnerWeaponId));
    EXPECT_EQ(window.EquipIcon(1).itemId, 0);
    EXPECT_EQ(window.FoodIcon(0).itemId, static_cast<int32_t>(realm::kRealmPartnerFishId));
    EXPECT_EQ(RoadTextOf(window.FoodName(0)), u"Item5654");
    // The partner key again closes it.
    EXPECT_EQ(TogglePartnerDetailWnd(), 1);
    EXPECT_FALSE(IsPartnerDetailWndOpen());
}

// The meal list's length stands right-aligned before its limit.
TEST_F(PartnerDetailRoadTest, TheMealListsLengthStandsRightAligned) {
    const vanta_test::ScopedHeadlessFontSlots fonts;  // the statics measure their texts
    CPartnerDetailWnd& window = Open();
    const vanta::CStatic& count = window.FoodCount();
    EXPECT_EQ(RoadTextOf(count), u" 1");
    ASSERT_NE(count.font, nullptr);
    const platform::Size size = count.font->GetTextExtent(u" 1");
    EXPECT_GE(static_cast<int32_t>(count.textX) + size.cx, count.rect.Width() - count.marginX);
}

TEST_F(PartnerDetailRoadTest, GuidanceIsPreviewedAndCommittedByTheServer) {
    platform::ManualClock clock;  // the previews' pause counts milliseconds of this clock
    clock.SetSeconds(1000);
    platform::ScopedClock scopedClock(clock);
    CPartnerDetailWnd& window = Open();
    hand_->CheckReach(true);
    hand_->Click(window.UpButton(0));
    hand_->Click(window.UpButton(0));
    EXPECT_EQ(RoadTextOf(window.GuidanceValue(0)), u"12");
    EXPECT_EQ(window.GuidanceValue(0).textColour, kPartnerRaisedColour);
    EXPECT_EQ(RoadTextOf(window.PointsLeftText()), u"10");
    // The first click's change is previewed at once, the next once the
    // preview's pause is over.
    const std::vector<uint8_t>* preview = connection_.AwaitAnswer(8572);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(RoadBytesAt(*preview, 6), (std::vector<uint8_t>{11, 8, 6, 4, 2, 1}));
    clock.AdvanceSeconds(1);
    hand_->Frames(1);
    preview = connection_.AwaitAnswer(8572);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(Be32(*preview, 2), realm::kRealmPartnerSerial);
    EXPECT_EQ(RoadBytesAt(*preview, 6), (std::vector<uint8_t>{12, 8, 6, 4, 2, 1}));
    ASSERT_TRUE(PollUntil([&window] { return window.previewShown; }));
    EXPECT_EQ(window.ParamText(3), u"79") << "the server's preview";

    hand_->Click(test_hand::ControlById(window, kPartnerDetailOkId));
    const std::vector<uint8_t>* allot = connection_.AwaitAnswer(8574);
    ASSERT_NE(allot, nullptr);
    EXPECT_EQ(Be32(*allot, 2), realm::kRealmPartnerSerial);
    EXPECT_EQ((*allot)[6], 0) << "not transformed";
    EXPECT_EQ(RoadBytesAt(*allot, 7), (std::vector<uint8_t>{2, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(PollUntil([&window] { return window.guidance.Allocated() == 0; }));
    EXPECT_EQ(RoadTextOf(window.GuidanceValue(0)), u"12");
    EXPECT_EQ(window.GuidanceValue(0).textColour, kPartnerWhite);
    EXPECT_EQ(RoadTextOf(window.PointsLeftText()), u"10");
    EXPECT_EQ(connection_.Peer().Partner().Points(), 10);
}

TEST_F(PartnerDetailRoadTest, DroppedItemsEquipThePartnerOrListAFood) {
    OpenBag();
    CPartnerDetailWnd& window = Open();
    window.SetWindowPos(0, 0, 0, 0, 0, 0x15);  // to the corner, clear of the bag
    const test_hand::At background(window, platform::Point{8, window.Height() - 8});
    DragFromBag(realm::kRealmPartnerCostumeSerial, background);
    const std::vector<uint8_t>* equip = connection_.AwaitAnswer(8586);
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(Be32(*equip, 2), realm::kRealmPartnerSerial);
    EXPECT_EQ(Be32(*equip, 6), realm::kRealmPartnerCostumeSerial);
    EXPECT_EQ((*equip)[10], 1) << "the costume's slot";
    ASSERT_TRUE(PollUntil([&window] { return window.EquipIcon(1).itemId != 0; }));
    EXPECT_EQ(window.EquipIcon(1).itemId, static_cast<int32_t>(realm::kRealmPartnerCostumeId));

    DragFromBag(realm::kRealmPartnerCakeSerial, window.FoodIcon(1));
    const std::vector<uint8_t>* food = connection_.AwaitAnswer(8601);
    ASSERT_NE(food, nullptr);
    EXPECT_EQ((*food)[2], 1) << "added";
    EXPECT_EQ(Be32(*food, 3), realm::kRealmPartnerCakeId);
    ASSERT_TRUE(PollUntil([] { return PartnerMealList::Instance().Ids().size() == 2; }));
    EXPECT_EQ(window.FoodIcon(1).itemId, static_cast<int32_t>(realm::kRealmPartnerCakeId)) << "higher rank below";

    // A listed food again, and a potion, send nothing.
    DragFromBag(realm::kRealmPartnerCakeSerial, background);
    hand_->DoubleClick(window.FoodIcon(0));  // the fish leaves the list
    const std::vector<uint8_t>* removal = connection_.AwaitAnswer(8601);
    ASSERT_NE(removal, nullptr);
    EXPECT_EQ((*removal)[2], 0);
    EXPECT_EQ(Be32(*removal, 3), realm::kRealmPartnerFishId);

    hand_->DoubleClick(window.EquipIcon(0));  // the fang comes off
    const std::vector<uint8_t>* off = connection_.AwaitAnswer(8586);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(Be32(*off, 6), 0xFFFFFFFFu);
    EXPECT_EQ((*off)[10], 0);
    ASSERT_TRUE(PollUntil([&window] { return window.EquipIcon(0).itemId == 0; }));
}

// Closing the talk window takes every control of it out of the tree, so the
// next opening builds the same children again (a control left linked was
// linked a second time, and a later opening looped over the children for ever).
TEST_F(PartnerDetailRoadTest, TheTalkWindowOpensAgainWithTheSameControls) {
    const auto childrenOf = [](const vanta::CCtrlBase& window) {
        int32_t count = 0;
        for (const vanta::CCtrlBase* child = window.firstChild; child != nullptr && count <= 1000;
             child = child->nextSibling) {
            ++count;
        }
        return count;
    };
    CPartnerTalkWnd& w = CPartnerTalkWnd::Instance();
    ASSERT_TRUE(RunWindowAction("OpenPartnerTalkWnd"));
    const int32_t first = childrenOf(w);
    ASSERT_GT(first, 10);
    ClosePartnerTalkWnd();
    EXPECT_EQ(w.firstChild, nullptr) << "no control stays linked to the closed window";
    ASSERT_TRUE(RunWindowAction("OpenPartnerTalkWnd"));
    EXPECT_EQ(childrenOf(w), first);
    ClosePartnerTalkWnd();
}

TEST_F(PartnerDetailRoadTest, TheTalkEditorSavesALineThatTheServerThenAsksFor) {
    // The fonts the editor and its test balloon are drawn in, for this test.
    const vanta_test::ScopedHeadlessFontSlots fonts;
    struct CloseTalk {
        ~CloseTalk() { ClosePartnerTalkWnd(); }  // before the fonts go
    } closeTalk;
    ASSERT_TRUE(RunWindowAction("OpenPartnerTalkWnd"));
    ASSERT_TRUE(IsPartnerTalkWndOpen());
    CPartnerTalkWnd& w = CPartnerTalkWnd::Instance();
    EXPECT_EQ(w.TalkSetId(), static_cast<int32_t>(realm::kRealmPartnerItemId));
    EXPECT_EQ(RoadTextOf(w.NameText()), u"Item5651");
    ASSERT_EQ(w.Situations().size(), 2u) << "the ember fox offers the weather and its travels";
    EXPECT_EQ(RoadTextOf(w.SituationText()), u"Weather");
    EXPECT_EQ(w.SituationText().DisplayText(), u"Weather") << "the name fits its field and shows";
    EXPECT_FALSE(w.Dirty());
    EXPECT_FALSE(w.Expanded()) << "every opening starts compact";

    // Level 3 from the probability popup: 60 per cent, not saved yet.
    hand_->CheckReach(true);
    hand_->Click(test_hand::ControlById(w, kPartnerTalkProbabilityId));
    EXPECT_TRUE(w.PopupOpen());
    hand_->Click(test_hand::PopupMenuRow(3));
    EXPECT_FALSE(w.PopupOpen());
    EXPECT_EQ(w.Level(), 3);
    EXPECT_EQ(w.Percent(), 60);
    EXPECT_TRUE(w.Dirty());
    hand_->Click(w.TalkEdit());
    hand_->Type(u"Rain$Rsoon");

    // A dirty line asks before the situation changes; Cancel keeps it and
    // nothing is sent yet.
    hand_->Click(test_hand::ControlById(w, kPartnerTalkSituationId));
    EXPECT_FALSE(w.PopupOpen());
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    hand_->Click(test_hand::NewestMsgBoxButton(false));
    EXPECT_TRUE(w.Dirty());
    hand_->Click(test_hand::ControlById(w, kPartnerTalkSaveId));
    EXPECT_FALSE(w.Dirty());
    const std::vector<uint8_t>* rate = connection_.AwaitAnswer(8606);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(Be32(*rate, 2), realm::kRealmPartnerItemId);
    EXPECT_EQ(Be32(*rate, 6), 40u) << "the weather";
    EXPECT_EQ((*rate)[10], 60);
    ASSERT_TRUE(PollUntil([this] { return !connection_.Peer().Partner().TalkLines().empty(); }));
    EXPECT_EQ(connection_.Peer().Partner().TalkLines()[0],
              (std::pair<uint32_t, std::string>{40, "Rain$Rsoon"}));
    EXPECT_NE(CPartnerTalkMng::Instance().Find(40), nullptr);
    EXPECT_EQ(CPartnerTalkMng::Instance().Find(40)->text, u"Rain$Rsoon");

    // The test (on the expanded window) shows the line with its line break;
    // the other situation, the menu's only row, is clean and empty.
    hand_->Click(test_hand::ControlById(w, kPartnerTalkExpandId));
    EXPECT_TRUE(w.Expanded());
    hand_->Click(test_hand::ControlById(w, kPartnerTalkTestId));
    EXPECT_TRUE(w.TestBalloon());
    EXPECT_EQ(w.TestText(), u"Rain\nsoon");
    // The balloon is the text's measured size and stands over the partner's
    // head: the camera aimed higher shows the head, and the balloon, lower.
    ASSERT_NE(vanta::GetTexFont(2), nullptr);
    const platform::Size text = vanta::GetTexFont(2)->GetWrappedExtent(u"Rain\nsoon", 252);
    const std::optional<vanta::Rect> balloon = w.BalloonBox();
    ASSERT_TRUE(balloon.has_value());
    EXPECT_EQ(balloon->Width(), std::max(18, text.cx) + 32);
    EXPECT_EQ(balloon->Height(), text.cy + 48) << "16 under the text's box, 16 round it";
    CCamera& camera = CPartnerTalkWnd::GetCamera();
    const Vector3 aim = camera.GetTargetPtr();
    camera.SetTarget(aim.x, aim.y + 40.0f, aim.z);
    ASSERT_TRUE(w.BalloonBox().has_value());
    EXPECT_GT(w.BalloonBox()->bottom, balloon->bottom);
    EXPECT_EQ(w.BalloonBox()->Height(), balloon->Height());
    camera.SetTarget(aim.x, aim.y, aim.z);
    ExpectBalloonDrawn(w, *w.BalloonBox());
    hand_->Click(test_hand::ControlById(w, kPartnerTalkSituationId));
    ASSERT_TRUE(w.PopupOpen());
    EXPECT_EQ(w.PopupKind(), 0);
    hand_->Click(test_hand::PopupMenuRow(0));
    EXPECT_EQ(RoadTextOf(w.SituationText()), u"Travel");
    EXPECT_EQ(w.Level(), 0);
    EXPECT_FALSE(w.Dirty());
    EXPECT_FALSE(w.TestBalloon());
    hand_->Click(test_hand::ControlById(w, kPartnerTalkExpandId));
    EXPECT_FALSE(w.Expanded());
}

TEST_F(PartnerDetailRoadTest, TheCharacterResetEmptiesTheMealListAndStopsFeeding) {
    CPartnerDetailWnd& window = Open();
    hand_->Click(test_hand::ControlById(window, kPartnerDetailAutoMealId));
    ASSERT_TRUE(window.autoMeal);
    ASSERT_FALSE(PartnerMealList::Instance().Ids().empty());
    RunWindowLogoutResets(false);  // where the character manager is reset
    EXPECT_TRUE(PartnerMealList::Instance().Ids().empty());
    EXPECT_FALSE(window.autoMeal);
    EXPECT_EQ(window.shownSerial, -1);
}

TEST_F(PartnerDetailRoadTest, ThePartnerWindowsCloseAsAPartnerLeavesPlaceEighteen) {
    // A second fox from the bag put on: the detail window of the first one
    // closes, and the AI window is built again for the new one.
    RegisterSimpleAISettingWnd();
    constexpr uint32_t kSecondFox = 2260;
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemUpdateRecord(realm::RealmItemOf(kSecondFox, realm::kRealmPartnerItemId, 2))));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(static_cast<int32_t>(kSecondFox)) != nullptr; }));
    Open();
    OpenSimpleAISettingWnd();
    ASSERT_EQ(CSimpleAISettingWnd::Instance().ItemId(), static_cast<int32_t>(realm::kRealmPartnerSerial));
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemEquipResultRecord(kSecondFox, 18, 0, 0)));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().GetEquipSlot(18)->Serial == kSecondFox; }));
    ASSERT_TRUE(IsSimpleAISettingWndOpen());
    EXPECT_EQ(CSimpleAISettingWnd::Instance().ItemId(), static_cast<int32_t>(kSecondFox));
    EXPECT_FALSE(IsPartnerDetailWndOpen()) << "it showed the partner that left";

    // Taking the new one off into the bag closes its detail window too.
    CPartnerDetailWnd& window = Open();
    ASSERT_EQ(window.shownSerial, static_cast<int32_t>(kSecondFox));
    OpenSimpleAISettingWnd();
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemMoveResultRecord(kSecondFox, 0, 2)));
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().GetEquipSlot(18)->Serial == 0; }));
    EXPECT_FALSE(IsSimpleAISettingWndOpen());
    EXPECT_FALSE(IsPartnerDetailWndOpen());
}

TEST_F(PartnerDetailRoadTest, AWornPartnerLetGoClosesItsWindowsAndEmptiesTheRecord) {
    Open();
    OpenSimpleAISettingWnd();
    ASSERT_TRUE(GetCurrentPartner().Active());
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemFlagsRecord(realm::kRealmPartnerSerial, 0x801)));
    ASSERT_TRUE(PollUntil([] { return !IsPartnerDetailWndOpen(); }));
    EXPECT_FALSE(IsSimpleAISettingWndOpen());
    EXPECT_FALSE(GetCurrentPartner().Active());
    EXPECT_EQ(GetCurrentPartner().info.GetSerial(), -1);
}

// A partner put on again (2536 for place 18) is not fed from the old list:
// automatic feeding goes off, also while the window is shut.
TEST_F(PartnerDetailRoadTest, APartnerPutOnSwitchesAutomaticFeedingOff) {
    CPartnerDetailWnd& window = Open();
    hand_->Click(test_hand::ControlById(window, kPartnerDetailAutoMealId));
    ASSERT_TRUE(window.autoMeal);
    ClosePartnerDetailWnd();
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemEquipResultRecord(realm::kRealmPartnerSerial, 18, 0, 0)));
    ASSERT_TRUE(PollUntil([&window] { return !window.autoMeal; }));
    Open();
    EXPECT_EQ(dynamic_cast<const vanta::CButton&>(test_hand::ControlById(window, kPartnerDetailAutoMealId)).GetCheck(), 0);
}

struct DetailMapWorld : CharaWorld {
    int32_t kind = 0;
    int32_t GetMapKind() const override { return kind; }
};

// A partner far above its owner shows the penalty note, except on the
// partner-protect stage (map kind 17).
TEST_F(PartnerDetailRoadTest, ThePenaltyNoteStaysHiddenOnTheStageMap) {
    DetailMapWorld world;
    SetCharaWorld(&world);
    struct RestoreWorld {
        ~RestoreWorld() { SetCharaWorld(nullptr); }
    } restore;
    OwnPlayerChara()->GetBaseInfo().level = 5;  // the fox is level 42
    CPartnerDetailWnd& window = Open();
    EXPECT_TRUE(window.PenaltyText().IsVisible());
    world.kind = 17;
    window.Refresh();
    EXPECT_FALSE(window.PenaltyText().IsVisible());
    world.kind = 0;
    window.Refresh();
    EXPECT_TRUE(window.PenaltyText().IsVisible());
    OwnPlayerChara()->GetBaseInfo().level = 30;  // twelve levels apart
    window.Refresh();
    EXPECT_FALSE(window.PenaltyText().IsVisible());
}

// The map change closes the open window and the server's next partner
// status opens it again; a window the player closed in between stays shut.
TEST_F(PartnerDetailRoadTest, OnlyAWindowOpenAtTheMapChangeComesBack) {
    const auto resend = [this] {
        PartnerMealList::Instance().Reset();
        for (const std::vector<uint8_t>& record : realm::OwnPartner{}.EntryRecords()) {
            ASSERT_TRUE(connection_.Peer().Send(record));
        }
        // The meal list comes after the status: the status has been handled.
        ASSERT_TRUE(PollUntil([] { return !PartnerMealList::Instance().Ids().empty(); }));
    };
    Open();
    ClosePartnerWindowsForMapChange();
    EXPECT_FALSE(IsPartnerDetailWndOpen());
    resend();
    EXPECT_TRUE(IsPartnerDetailWndOpen()) << "open before the map change";

    ClosePartnerWindowsForMapChange();
    Open();
    EXPECT_EQ(TogglePartnerDetailWnd(), 1);  // the player closes it again
    ASSERT_FALSE(IsPartnerDetailWndOpen());
    resend();
    EXPECT_FALSE(IsPartnerDetailWndOpen()) << "the player closed it";
}

// The middle button on the own partner runs the window routine by name: it
// opens the worn partner's window, and a second press leaves it open.
TEST_F(PartnerDetailRoadTest, TheMiddleButtonsRoutineOpensTheWornPartnersWindow) {
    ASSERT_TRUE(RunWindowAction("OpenPartnerDetailWnd"));
    ASSERT_TRUE(IsPartnerDetailWndOpen());
    EXPECT_EQ(CPartnerDetailWnd::Instance().shownSerial, static_cast<int32_t>(realm::kRealmPartnerSerial));
    EXPECT_EQ(RoadTextOf(CPartnerDetailWnd::Instance().NameText()), u"Item5651");
    RunWindowAction("OpenPartnerDetailWnd");
    EXPECT_TRUE(IsPartnerDetailWndOpen()) << "not a toggle";
}

TEST_F(PartnerDetailRoadTest, WithoutAPartnerTheWindowStaysShut) {
    CItemManager::Instance().ClearAll();
    EXPECT_EQ(TogglePartnerDetailWnd(), 0);
    EXPECT_FALSE(IsPartnerDetailWndOpen());
    EXPECT_EQ(LastChatLine(), u"no partner");
}

}  // namespace
