// The map windows on the real road: the realm's party mate, monster search
// result and minimap marker come through the receive table into the
// minimap, which draws them over the sample map's picture beside the gate
// and NPC marks of the ground; a click on the minimap sends the battle
// stance the realm reads and, once confirmed, walks there. The map
// information window lists the map's NPC and gate and walks to them; the
// world map shows the continent and runs the world route through the gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "chara/my_player.h"
#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/thread/lock_manager.h"
#include "data/area_tables.h"
#include "data/misc_tables.h"
#include "data/partner_tables.h"
#include "data/monster_npc_tables.h"
#include "data/quest_tables.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/window_alpha.h"
#include "data/world_map_tables.h"
#include "effect/effect_manager.h"
#include "effect/tests/test_effect_pack.h"
#include "engine3d/image_draw.h"
#include "engine3d/tests/engine_fixture.h"
#include "engine3d/texture_file.h"
#include "field/field_map.h"
#include "field/node_manager.h"
#include "field/tests/field_archives.h"
#include "field/world_node_manager.h"
#include "game/group_battle_state.h"
#include "game/member_manager.h"
#include "app/test_hand/test_hand.h"
#include "services/desktop_view.h"
#include "game/partner_protect.h"
#include "game/player_actions.h"
#include "game/server_events.h"
#include "game/story_unit_state.h"
#include "data/story_tables.h"
#include "data/area_tables.h"
#include "data/combat_npc_table.h"
#include "windows/war/ancient_arch_info_wnd.h"
#include "windows/war/ancient_arch_state.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "session/tests/game_peer_connection.h"
#include "core/text/text_table.h"
#include "tools/field_env_samples.h"
#include "tools/field_samples.h"
#include "tools/guide_samples.h"
#include "tools/partner_protect_samples.h"
#include "tools/realm/ancient_arch_keeper.h"
#include "tools/realm/field_object_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/map_events.h"
#include "tools/realm/map_war_marks.h"
#include "tools/realm/player_records.h"
#include "tools/realm/social_feature_records.h"
#include "tools/sample_tables.h"
#include "tools/ui_resource_samples.h"
#include "tools/texture_samples.h"
#include "services/device_resource_hooks.h"
#include "services/window_registry.h"
#include "ui/framework/icon_image.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ui_state.h"
#include "windows/guide/auto_run_wnd.h"
#include "windows/guide/map_icon_wnd.h"
#include "windows/guide/map_info_wnd.h"
#include "windows/guide/map_search.h"
#include "windows/guide/mini_map.h"
#include "windows/guide/mini_map_room_layers.h"
#include "windows/guide/mini_map_war_layers.h"
#include "windows/guide/mob_search_list.h"
#include "windows/guide/quest_windows.h"
#include "windows/guide/stamp_cards.h"
#include "windows/guide/world_map.h"
#include "windows/guide/world_map_marks.h"
#include "windows/login/login_bonus_wnd.h"
#include "windows/minigame/adventure_wnd.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

constexpr int32_t kMeadow = 10010000;
constexpr int32_t kFord = 10011000;
constexpr int32_t kNpcId = 10000001;
constexpr int32_t kOwnX = 50, kOwnY = 50;

const char kMapNames[] =
    "10010000,Rowan's meadow,0,0,1,10010000,0,0,0,0,1\r\n10011000,Harrow ford,0,0,1,10011000,0,0,0,0,0\r\n"
    "110010000,Meadow gate stage,0,0,1,110010000,0,0,0,0,0\r\n"
    "100010000,Abyss floor 7,0,10010000,1,10010000,0,0,0,0,0\r\n"
    "120740000,The old mill,0,10010000,1,10010000,0,0,0,0,0\r\n"
    "80260000,Sunken hall,0,10010000,1,10011000,0,0,0,0,0\r\n"
    "11011000,Far hills,0,0,1,10010000,0,0,0,0,0\r\n"
    "60020000,Tile hall,0,0,1,60020000,0,0,0,0,0\r\n"
    "11010000,Far meadow,0,0,1,11010000,0,0,0,0,1\r\n";

class MapWindowsRoadTest : public engine_test::EngineTest {
protected:
    MapWindowsRoadTest() : base_("map_road") {}

    void SetUp() override {
        // What the minimap and the walks read of the shell: no screen fade
        // and no server event waiting on a window (a click walks only then).
        SetDesktopView(DesktopView{});
        SetEventCommandCompletion(0, nullptr, 0);
        LockManager::Create();
        tools::ArchiveWriter tables;
        tables.Add("mapname.csv", std::string_view(kMapNames));
        ASSERT_TRUE(field_test::WriteTestArchive(base_.root(), 1, tables));
        // The sample tree's minimap pictures (the meadow's "m010.bmp").
        tools::ArchiveWriter pictures;
        tools::AddFieldSampleRecords(3, pictures);
        tools::AddGuideSampleRecords(3, pictures);  // the arch's rooms
        ASSERT_TRUE(field_test::WriteTestArchive(base_.root(), 3, pictures));
        tools::ArchiveWriter navi;  // the map information rows' pictures
        tools::AddGuideSampleRecords(kIconNaviArchive, navi);
        ASSERT_TRUE(field_test::WriteTestArchive(base_.root(), kIconNaviArchive, navi));
        CFieldMap& field = CFieldMap::Instance();
        field.ClearMapTables();
        field.LoadMapTables();
        field.SetMap(kMeadow, 255, 255, 0);
        const std::vector<uint8_t> ground = tools::SampleGroundGrid();
        ASSERT_TRUE(field.GroundAttr().Parse(ground.data(), ground.size()));
        const std::vector<uint8_t> nodes = tools::BuildRouteNodes(tools::SampleRouteNodes());
        ASSERT_TRUE(CNodeManager::Instance().LoadNodes(nodes.data(), nodes.size()));
        field.GroundAttr().SetCellLayer(30, 10, kNpcId, kLayerNpc);
        field.GroundAttr().SetCellLayer(31, 10, kNpcId, kLayerNpc);
        const std::string npcs = "10000001,Gatekeeper,10010000,0,0,0,1.0,0,0,30001,111\r\n";
        CNPCContainer::Instance().Load(npcs.data(), npcs.size());
        const std::string info = "10000001,Gatekeeper,Keeps the records,1307\r\n10010001,East gate,To Harrow ford,1306\r\n";
        CMapObjIconContainer::Instance().Load(info.data(), info.size());
        const std::string places = "10,0,0,170,250,0\r\n11,0,0,330,170,0\r\n";
        CWorldMapInfoContainer::Instance().Load(places.data(), places.size());
        const std::string destinations = "10010000,1,Rowan's meadow\r\n10011000,1,Harrow ford\r\n11001000,1,Far isle\r\n";
        CAutoRunMapNameContainer::Instance().Load(destinations.data(), destinations.size());
        const std::string links = "10010001,10010000,0,0,0,10011001,1\r\n10011001,10011000,0,0,0,10010001,1\r\n";
        CWorldMapNodeContainer::Instance().Load(links.data(), links.size());

        hand_ = std::make_unique<test_hand::Hand>();
        hand_->CheckReach(true);  // a press that cannot reach its control fails the test
        ASSERT_TRUE(CCharaMngForCli::Create());
        ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, kOwnX, kOwnY));
        me_ = CCharaMngForCli::Get()->GetMyPlayerChara();
        me_->SetLive(true);
        me_->SetCellPos(kOwnX, kOwnY);
        RegisterMapWindows();
        const std::string texts = tools::GuideSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        connection_.Open();
    }
    void TearDown() override {
        CloseMapInfoWnd();
        CloseGardenIconWnd();
        CloseEveryDayIcon();
        CloseEveryDayStampWnd();
        CloseAutoRunWnd();
        ResetAutoRunPlacement();
        CloseWorldMap();
        CloseMiniMap();
        CloseAllMsgBoxes();
        ResetMiniMapPlacement();
        ResetWorldMapPlacement();
        MiniMapState::Instance().Reset();
        MapInfoList::Instance().Clear();
        GetMapSearchMarks() = MapSearchMarks{};
        CPartyMng::GetInstance().Clear();
        CAbyssTeamMng::GetInstance().Clear();
        GetMinimapMarks().cellAreas.clear();
        SetKnightWarAreaId(0);
        CWorldNodeManager::Instance().ClearRoute();
        GetRecaptureGauges() = RecaptureGaugeState{};
        CPartnerProtectMng::Rooms() = PartnerProtectRoomState{};
        StoryUnitState::Get().Reset();
        connection_.Close();
        GetTextTable().Clear();
        CCharaMngForCli::Destroy();
        hand_.reset();
        CFieldMap::Instance().Unload();
        CFieldMap::Instance().ClearMapTables();
        dxMHTexCache::Clear();
        CloseAllArchives();
        LockManager::Destroy();
        SetDesktopView(DesktopView{});
    }
    std::vector<std::vector<uint8_t>> Received(uint16_t id) { return connection_.Received(id); }
    // A map on the meadow's ground (the stage and the story field use it),
    // with the gatekeeper on it.
    static void EnterMeadowGround(int32_t mapId) {
        CFieldMap& field = CFieldMap::Instance();
        field.SetMap(mapId, 255, 255, 0);
        const std::vector<uint8_t> ground = tools::SampleGroundGrid();
        ASSERT_TRUE(field.GroundAttr().Parse(ground.data(), ground.size()));
        field.GroundAttr().SetCellLayer(30, 10, kNpcId, kLayerNpc);
    }
    static std::vector<uint8_t> LayoutRecordOf7116(const std::vector<uint32_t>& ids, const std::vector<uint8_t>& percents) {
        realm::GameRecordWriter w(7116);
        realm::PutU32s(w, ids);
        realm::PutBytes(w, percents);
        return w.Record();
    }
    static size_t DrawnCount(int32_t sprite) {
        const auto& drawn = CMiniMap::Instance().DrawnMarks();
        return static_cast<size_t>(
            std::count_if(drawn.begin(), drawn.end(), [&](const MiniMapDrawnMark& m) { return m.sprite == sprite; }));
    }
    void SendFromRealm(const std::vector<uint8_t>& record) {
        ASSERT_TRUE(PollUntil([&] { return connection_.Peer().HasClient(); }));
        ASSERT_TRUE(PollUntil([&] { return connection_.Peer().Send(record); }));
    }
    static bool Drawn(int32_t sprite, int32_t x, int32_t y) {
        const auto& drawn = CMiniMap::Instance().DrawnMarks();
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const MiniMapDrawnMark& m) { return m.sprite == sprite && m.x == x && m.y == y; });
    }

    vyr_test::TempBaseDirectory base_;
    static vanta::CCtrlDesktop& Desktop() { return *static_cast<vanta::CCtrlDesktop*>(vanta::CCtrlBase::GetDesktop()); }
    std::unique_ptr<test_hand::Hand> hand_;
    CMyPlayerChara* me_ = nullptr;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(MapWindowsRoadTest, TheRealmsMateSearchAndMarkerShowOnTheMinimapAndAClickWalksThere) {
    OnMiniMapMapChanged();
    OpenMiniMap();
    CMiniMap& map = CMiniMap::Instance();
    ASSERT_TRUE(IsMiniMapOpen());
    EXPECT_TRUE(map.IsVisible());
    EXPECT_TRUE(map.HasPicture()) << "the sample map's picture m010.bmp";
    EXPECT_EQ(map.CaptionText(), u"Rowan's meadow");
    EXPECT_EQ(map.Width(), 138) << "small on a 64-cell map";
    EXPECT_EQ(map.rect.right, 1014) << "10 from the right edge (the layout default)";
    ASSERT_EQ(map.Marks().size(), 2u) << "one NPC mark over two cells, one gate";
    EXPECT_EQ(map.Marks()[0].name, u"Gatekeeper");
    EXPECT_EQ(map.Marks()[0].x, 30);
    EXPECT_EQ(map.Marks()[1].id, static_cast<int32_t>(tools::kSampleGateId));
    ASSERT_EQ(MapInfoList::Instance().Entries().size(), 2u);

    ASSERT_TRUE(PollUntil([&] { return connection_.Peer().HasClient(); }));
    for (const realm::FieldEvent& e : realm::MapEventScript()) {
        ASSERT_TRUE(PollUntil([&] { return connection_.Peer().Send(e.record); }));
    }
    ASSERT_TRUE(PollUntil([&] {
        const MemberEntry* mate = CPartyMng::GetInstance().FindMember(static_cast<int32_t>(realm::kMapMateId));
        return mate != nullptr && mate->mapId == kMeadow && !map.TimedEffects().empty() &&
               GetMapSearchMarks().monsters.size() == 2;
    }));
    map.Draw();
    // The 64-cell picture sits 32 cells into the 128-cell view; marks are
    // placed from the own point (own cell + 1).
    EXPECT_TRUE(Drawn(1290, kOwnX + 1, kOwnY + 1)) << "the own arrow";
    EXPECT_TRUE(Drawn(1298 + realm::kMapMateSlot, realm::kMapMateX + 1, realm::kMapMateY + 1)) << "the party mate";
    EXPECT_TRUE(Drawn(1310, realm::kMapMobCellsX[0] + 1, realm::kMapMobCellsY[0] + 1)) << "a mob search point";
    EXPECT_TRUE(Drawn(1307, 31, 11)) << "the NPC";
    EXPECT_TRUE(Drawn(1306, 61, 51)) << "the gate";
    EXPECT_TRUE(Drawn(2492, realm::kMapMarkerX + 1, realm::kMapMarkerY + 1)) << "the server's marker";
    ASSERT_EQ(map.TimedEffects().size(), 1u) << "each marker replaces the one before";

    // A click two cells beside the gate walks to the gate cell, after the
    // battle stance went to the server and the player confirmed.
    const int32_t offset = 32;
    hand_->Click(test_hand::At(map, platform::Point{kMiniMapViewLeft + offset + 58, kMiniMapViewTop + offset + 50}));
    EXPECT_EQ(map.PendingCell(), (MiniMapPoint{60, 50}));
    const auto stances = Received(4005);
    ASSERT_EQ(stances.size(), 1u);
    EXPECT_EQ(stances[0][2], 0) << "stance 0";
    ASSERT_FALSE(GetOpenMsgBoxes().empty()) << "the route confirmation";
    EXPECT_FALSE(me_->IsFollowingRoute());
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_TRUE(me_->IsFollowingRoute());
    EXPECT_EQ(me_->GetGoalCell().x, 60);
    EXPECT_EQ(me_->GetGoalCell().y, 50);

    // A click on another map kind walks nowhere.
    me_->StopRouteSearch(true);
    CFieldMap::Instance().SetMap(60010000, 255, 255, 0);
    hand_->Click(test_hand::At(map, platform::Point{60, 60}));
    EXPECT_EQ(Received(4005).size(), 1u);
}

// A map over 128 cells offers the size icon; a press on it makes the
// minimap large about its right edge, with the world-map icon's own picture
// and the size icon showing the toolkit's picture of the world-map bit.
TEST_F(MapWindowsRoadTest, TheSizeIconMakesALargeMapsMinimapLargeWithItsOwnIconPictures) {
    // Each picture's source rectangle starts at its id.
    const ::ImageProvider previous = ::GetImageProvider();
    vanta::SetImageProvider([](int32_t id, vanta::ImageRecord* out) {
        *out = vanta::ImageRecord{nullptr, vanta::Rect{id, 0, id + 1, 1}, 1, 1};
        return id > 0 ? 1 : 0;
    });
    auto& iconIds = vanta::GetUIState().captionIconIds[0];
    const auto previousIds = iconIds;
    iconIds = {2487, 169, 177, 181, 185, 173, 137, 165};
    const std::vector<uint8_t> ground = tools::BuildGroundGrid(200, 200, std::vector<tools::GroundCellDraft>(200 * 200));
    ASSERT_TRUE(CFieldMap::Instance().GroundAttr().Parse(ground.data(), ground.size()));
    OnMiniMapMapChanged();
    OpenMiniMap();
    CMiniMap& map = CMiniMap::Instance();
    ASSERT_TRUE(map.IsVisible());
    EXPECT_EQ(map.Width(), 138);
    ASSERT_EQ(map.style & kMiniMapSizeIcon, kMiniMapSizeIcon) << "a map over 128 cells";
    const int32_t right = map.GetAbsRect().right;

    hand_->Click(test_hand::CaptionIcon(map, 4));
    EXPECT_EQ(map.Width(), 266);
    EXPECT_EQ(map.GetAbsRect().right, right) << "it grows to the left";
    EXPECT_TRUE(MiniMapState::Instance().largePreferred);
    ASSERT_EQ(map.style & kMiniMapWorldMapIcon, kMiniMapWorldMapIcon) << "the meadow has a world-map place";
    const auto imageOf = [&](int32_t type) {
        for (int32_t i = 0; i < map.BtnIconCount(); ++i) {
            if (map.BtnIcon(i)->type == type) return map.BtnIcon(i)->images[0].source.left;
        }
        return -1;
    };
    EXPECT_EQ(imageOf(9), 201) << "the large world-map icon";
    EXPECT_EQ(imageOf(4), 173) << "the large size icon: the toolkit's world-map picture";
    EXPECT_EQ(imageOf(vanta::kIconTypeClose), 165) << "the toolkit's own close picture";

    hand_->Click(test_hand::CaptionIcon(map, 4));
    EXPECT_EQ(map.Width(), 138);
    EXPECT_FALSE(MiniMapState::Instance().largePreferred) << "made small by the player";
    EXPECT_EQ(imageOf(4), 137) << "the small size icon";
    iconIds = previousIds;
    vanta::SetImageProvider(previous);
}

// The small view of a large map shows a marker's effect only where the view
// shows its cell: one far off plays on, but is not drawn over the field.
TEST_F(MapWindowsRoadTest, AMarkerOutsideTheSmallViewDrawsNoEffect) {
    const std::vector<uint8_t> ground = tools::BuildGroundGrid(200, 200, std::vector<tools::GroundCellDraft>(200 * 200));
    ASSERT_TRUE(CFieldMap::Instance().GroundAttr().Parse(ground.data(), ground.size()));
    OnMiniMapMapChanged();
    OpenMiniMap();
    CMiniMap& map = CMiniMap::Instance();
    ASSERT_EQ(map.Width(), 138) << "small";
    effect_test::AddTestEffectImages({1804});
    map.SetMarker(0, 1804, kOwnX + 10, kOwnY + 10, 5000, 0);
    map.SetMarker(1, 1804, 190, 190, 5000, 0);
    const int32_t nearEffect = map.Markers()[0].instance, farEffect = map.Markers()[1].instance;
    ASSERT_GE(nearEffect, 0);
    ASSERT_GE(farEffect, 0);
    map.Draw();
    EXPECT_EQ(GetEffectUiDraws(nearEffect), 1);
    EXPECT_EQ(GetEffectUiDraws(farEffect), 0) << "140 cells off, beyond the small view";
    EXPECT_TRUE(map.Markers()[1].used) << "it keeps its time";
    map.ClearMarkers();
    effect_test::ClearTestEffectImages();
}

// A minimap hidden before a reload stays hidden while adventure mode runs.
TEST_F(MapWindowsRoadTest, AdventureModeKeepsAHiddenMinimapHiddenOnTheNextMap) {
    CFieldMap::Instance().SetMap(60010000, 255, 255, 0);  // no world map: hidden
    OnMiniMapMapChanged();
    OpenMiniMap();
    CMiniMap& map = CMiniMap::Instance();
    ASSERT_TRUE(IsMiniMapOpen());
    ASSERT_FALSE(map.IsVisible());
    SetAdventureMode(true);
    EnterMeadowGround(kMeadow);
    OnMiniMapMapChanged();
    EXPECT_FALSE(map.IsVisible()) << "adventure mode runs";
    SetAdventureMode(false);
    OnMiniMapMapChanged();
    EXPECT_TRUE(map.IsVisible());
}

TEST_F(MapWindowsRoadTest, TheMinimapsFrameTakesTheMinimapAlphaWhileOtherWindowsTakeTheirs) {
    OnMiniMapMapChanged();
    OpenMiniMap();
    CMiniMap& map = CMiniMap::Instance();
    ASSERT_TRUE(IsMiniMapOpen());
    GetWindowAlphaValues() = WindowAlphaValues{100, 200, 60};
    map.Draw();
    EXPECT_EQ(map.backColour, 0x3C3C3C3Cu) << "the special alpha, active or not";
    EXPECT_EQ(map.activeColour, 0x3C3C3C3Cu);
    GetWindowAlphaValues() = WindowAlphaValues{};
}

// A map's own pictures come first (the variant's, then the area's); only
// story-field maps go on to the pictures of the map that stands for them.
TEST_F(MapWindowsRoadTest, TheMinimapShowsTheMapsOwnPictureBeforeTheLinkedMaps) {
    struct Case {
        int32_t mapId;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {11011000, {"m011_01.bmp", "m011.bmp"}},   // continent 1, linked to the meadow
        {10010000, {"m010.bmp"}},
        {22198001, {"d198_02.bmp", "d198.bmp"}},   // a dungeon
        {100010000, {"md010.bmp"}},                // abyss: the number its thousand links to
        {110010000, {"pp010.bmp"}},                // a stage
        {120740005, {"120740000.bmp", "m010.bmp"}},  // story field: the thousand, then its link's
        {60010000, {}},                            // the cell grid stands in
    };
    for (const Case& c : cases) EXPECT_EQ(MiniMapPictureNames(c.mapId).names, c.names) << c.mapId;

    EnterMeadowGround(11011000);
    OnMiniMapMapChanged();
    OpenMiniMap();
    const dxMHTexCache ford = dxMHTexCache::Find("m011.bmp");
    ASSERT_FALSE(ford.IsEmpty());
    EXPECT_EQ(CMiniMap::Instance().PictureTexture(), &ford.Get()->texture) << "its own area's picture, not the meadow's";
    EXPECT_TRUE(CMiniMap::Instance().IsVisible());
}

TEST_F(MapWindowsRoadTest, TheMapInformationWindowHighlightsAndWalksToItsEntries) {
    const vanta_test::ScopedHeadlessFontSlots fonts;  // the texts measure themselves
    OnMiniMapMapChanged();
    OpenMiniMap();
    ToggleMapInfoWnd();
    ASSERT_TRUE(IsMapInfoWndOpen());
    CMapInformationWnd& info = CMapInformationWnd::Instance();
    EXPECT_EQ(info.PageCount(), 1);
    ASSERT_EQ(info.RowsShown(), 2);
    EXPECT_EQ(info.RowName(0), u"Gatekeeper");
    EXPECT_EQ(info.RowDetail(1), u"To Harrow ford");
    EXPECT_FALSE(info.nextButton.IsEnabled()) << "one page";
    const auto shown = [](const vanta::CStatic& text) {
        return text.GetText() != nullptr ? std::u16string(text.GetText()) : std::u16string();
    };
    EXPECT_EQ(shown(info.mapName), u"Rowan's meadow");
    EXPECT_EQ(shown(info.pageText) + shown(info.slashText) + shown(info.pageCountText), u"1/1");
    EXPECT_EQ(shown(info.nameTexts[1]), u"East gate");
    EXPECT_EQ(shown(info.detailTexts[0]), u"Keeps the records");
    EXPECT_EQ(info.nameTexts[1].mode, 3) << "cut with the ellipsis";
    EXPECT_EQ(info.nameTexts[1].DisplayText(), u"East gate") << "a one-line box shows its text";
    EXPECT_EQ(info.mapName.DisplayText(), u"Rowan's meadow");
    EXPECT_EQ(info.nameTexts[1].rect.top - info.nameTexts[0].rect.top, 40);
    EXPECT_TRUE(shown(info.nameTexts[2]).empty());
    // The tips: a row's whole name and detail over their boxes, the map's
    // name over the title, the window's own text elsewhere.
    const auto tip = [&](int32_t key) {
        vanta::ToolTipRequest request{&info, nullptr};
        return info.GetToolTip(key, &request, 0) != 0 && request.text != nullptr ? std::u16string(request.text)
                                                                                  : std::u16string();
    };
    const vanta::CToolTip& tips = *Desktop().ToolTip();
    ASSERT_NE(tips.FindTool(&info, 1), nullptr);
    ASSERT_NE(tips.FindTool(&info, 1 + 8), nullptr);
    EXPECT_EQ(tips.FindTool(&info, 1 + 8)->rect.top - tips.FindTool(&info, 0 + 8)->rect.top, 40) << "a row lower";
    EXPECT_EQ(tips.FindTool(&info, 2), nullptr) << "no third row";
    EXPECT_EQ(tip(0), u"Gatekeeper");
    EXPECT_EQ(tip(9), u"To Harrow ford");
    EXPECT_EQ(tip(20), u"Rowan's meadow");
    EXPECT_EQ(tip(7600), u"マップインフォメーションウィンドウ");
    ASSERT_NE(tips.FindTool(&info, 7600), nullptr);

    hand_->DoubleClick(info.icons[1]);
    EXPECT_EQ(MiniMapState::Instance().selectedMarkId, static_cast<int32_t>(tools::kSampleGateId));
    ASSERT_EQ(CMiniMap::Instance().TimedEffects().size(), 1u);
    EXPECT_EQ(CMiniMap::Instance().TimedEffects()[0].effectId, 1804);
    EXPECT_EQ(CMiniMap::Instance().TimedEffects()[0].cellX, 60);

    hand_->RightClick(info.icons[1]);
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Walk to East gate?");
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_EQ(Received(4005).size(), 1u);
    ASSERT_FALSE(GetOpenMsgBoxes().empty()) << "a gate asks once more before the walk";
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_TRUE(me_->IsFollowingRoute());
    EXPECT_EQ(me_->GetGoalCell().x, 60);

    // A lost display device takes the icons' pictures; once it is back the
    // rows of the page show them again.
    EXPECT_EQ(info.icons[0].Layer(4).fileName, "1307.png") << "the gatekeeper's row's picture";
    EXPECT_EQ(info.icons[1].Layer(4).fileName, "1306.png") << "the gate's";
    ASSERT_TRUE(info.icons[1].Layer(4).HasTexture());
    const DeviceResourceHooks& device = GetDeviceResourceHooks(DeviceResourceOwner::kMapInformationWnd);
    ASSERT_TRUE(device.invalidate && device.restore);
    device.invalidate();
    for (const CMapInfoIcon& icon : info.icons) EXPECT_FALSE(icon.Layer(4).HasTexture());
    device.restore();
    EXPECT_TRUE(info.icons[0].Layer(4).HasTexture());
    EXPECT_EQ(info.icons[1].Layer(4).fileName, "1306.png");
    EXPECT_TRUE(info.icons[1].Layer(4).HasTexture());
    EXPECT_FALSE(info.icons[2].Layer(4).HasTexture()) << "no third row";
    hand_->DoubleClick(info.icons[0]);
    EXPECT_EQ(MiniMapState::Instance().selectedMarkId, kNpcId) << "the icons still use their rows";

    // The minimap's reload closes it; with nothing listed it does not open.
    CMiniMap::Instance().ReloadMap();
    EXPECT_FALSE(IsMapInfoWndOpen());
    MapInfoList::Instance().Clear();
    ToggleMapInfoWnd();
    EXPECT_FALSE(IsMapInfoWndOpen());
}

// A walk to an entry's mark waits while the player may not reach an NPC
// (a window that holds the player is open); the walk goal is not drawn
// while the screen fades.
TEST_F(MapWindowsRoadTest, AWalkToAMapInformationEntryNeedsThePlayerFreeToReachAnNpc) {
    OnMiniMapMapChanged();
    OpenMiniMap();
    ToggleMapInfoWnd();
    ASSERT_TRUE(IsMapInfoWndOpen());
    CMapInformationWnd& info = CMapInformationWnd::Instance();
    GameWindowEntry repair;
    repair.name = "RepairWnd";
    repair.isOpen = [] { return true; };
    RegisterGameWindow(std::move(repair));
    hand_->RightClick(info.icons[0]);
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    UnregisterGameWindow("RepairWnd");
    EXPECT_FALSE(me_->IsFollowingRoute()) << "no walk while the repair window holds the player";
    EXPECT_EQ(GetCharaWorld().reservedAction, 0);

    hand_->RightClick(info.icons[0]);
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    ASSERT_TRUE(me_->IsFollowingRoute()) << "the walk to the gatekeeper";
    CMiniMap::Instance().Draw();
    EXPECT_EQ(DrawnCount(1316), 1u) << "the walk's goal";
    DesktopView fade;
    fade.fadeMode = [] { return 2; };
    SetDesktopView(fade);
    CMiniMap::Instance().Draw();
    EXPECT_EQ(DrawnCount(1316), 0u) << "no goal while the screen fades";
}

TEST_F(MapWindowsRoadTest, TheWorldMapSearchesTheRouteThroughTheGateAndRunsIt) {
    OnMiniMapMapChanged();
    OpenMiniMap();
    ASSERT_EQ(ToggleWorldMap(), 1);
    CWorldMap& world = CWorldMap::Instance();
    ASSERT_TRUE(IsWorldMapOpen());
    EXPECT_EQ(world.GetShownContinent(), 0);
    const WorldMapPoint arrow = world.OwnArrowPoint();
    // The meadow's place (170, 250) + (16, 36) and the own cell scaled.
    EXPECT_EQ(arrow.x, 186 + static_cast<int32_t>(51 * 0.1718213f + 0.5f));
    EXPECT_EQ(arrow.y, 286 + static_cast<int32_t>(51 * 0.1718213f + 0.5f));

    // Between the places: nothing; on the ford: the route through the gate.
    hand_->Click(test_hand::At(world, platform::Point{20, 100}));
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    hand_->Click(test_hand::At(world, platform::Point{330 + 11 + 10, 170 + 52 + 10}));
    EXPECT_EQ(world.ClickedArea(), kFord);
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Run the way to Harrow ford?");
    EXPECT_EQ(CWorldNodeManager::Instance().TargetMap(), kFord);
    EXPECT_GE(Received(4005).size(), 1u) << "the stance before the search";
    OpenAutoRunWnd();
    CAutoRunWnd& run = CAutoRunWnd::Instance();
    ASSERT_TRUE(IsAutoRunWndOpen());
    EXPECT_TRUE(run.startButton.IsEnabled()) << "the searched route may be run from the auto-run window";
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_FALSE(IsWorldMapOpen()) << "the run starts and the map closes";
    EXPECT_FALSE(run.startButton.IsEnabled()) << "the auto-run window knows the route runs";
    EXPECT_TRUE(me_->IsFollowingRoute());
    EXPECT_EQ(me_->GetGoalCell().x, 60) << "to the gate";
}

// Every map load tells the open world map to show the continent the new map
// stands on, so the map change keeps it open on the new map's place: after
// the player looked at another continent, and when the move crosses to
// another continent.
TEST_F(MapWindowsRoadTest, AMapLoadBringsTheOpenWorldMapToTheNewMapsContinent) {
    const std::string places = "10,0,0,170,250,0\r\n11,0,0,330,170,0\r\n11,1,0,200,120,0\r\n";
    CWorldMapInfoContainer::Instance().Load(places.data(), places.size());
    constexpr int32_t kFarHills = 11011000;
    OnMiniMapMapChanged();
    ASSERT_EQ(ToggleWorldMap(), 1);
    CWorldMap& world = CWorldMap::Instance();
    hand_->Click(test_hand::TabOf(world.tabs, 2));
    hand_->Frames(1);
    ASSERT_EQ(world.GetShownContinent(), 2);
    const auto moveTo = [](int32_t mapId) {
        CFieldMap& field = CFieldMap::Instance();
        field.SetMap(mapId, 255, 255, 0);
        std::thread job([&field] { field.LoadMap(); });  // the loading job's worker
        job.join();
        RunWindowAction("RefreshWorldMap");  // the map change once the load is done
    };
    ASSERT_NE(Desktop().ToolTip(), nullptr);

    moveTo(kFord);
    ASSERT_TRUE(IsWorldMapOpen()) << "the ford stands on the map the load shows";
    EXPECT_EQ(world.GetShownContinent(), 0);
    EXPECT_TRUE(world.HasContinentPicture());
    EXPECT_NE(Desktop().ToolTip()->FindTool(&world, kFord), nullptr);
    EXPECT_EQ(world.tabs.GetCurSel(), 0) << "the tab follows the continent shown";
    hand_->Frames(1);
    EXPECT_EQ(world.GetShownContinent(), 0) << "the old tab does not take the map back";

    moveTo(kFarHills);
    ASSERT_TRUE(IsWorldMapOpen()) << "the hills stand on the second continent";
    EXPECT_EQ(world.GetShownContinent(), 1);
    EXPECT_NE(Desktop().ToolTip()->FindTool(&world, kFarHills), nullptr);
    EXPECT_EQ(Desktop().ToolTip()->FindTool(&world, kFord), nullptr) << "the first continent's regions went";
    const WorldMapPoint arrow = world.OwnArrowPoint();
    EXPECT_TRUE(arrow.Has()) << "the own arrow on the hills' place";

    // A map change without a load of its own leaves the browsed continent
    // to the map change's own rule.
    hand_->Click(test_hand::TabOf(world.tabs, 0));
    hand_->Frames(1);
    RunWindowAction("RefreshWorldMap");
    EXPECT_FALSE(IsWorldMapOpen()) << "the hills have no place on the first continent";
}

// The continent tabs: a chosen tab shows its continent once a frame passes,
// and only while the world map is the active window.
TEST_F(MapWindowsRoadTest, TheWorldMapShowsTheChosenTabsContinentWhileItIsActive) {
    OnMiniMapMapChanged();
    OpenMiniMap();
    ASSERT_EQ(ToggleWorldMap(), 1);
    CWorldMap& world = CWorldMap::Instance();
    EXPECT_EQ(world.tabs.GetTabCount(), 3);
    EXPECT_EQ(world.tabs.GetCurSel(), 0) << "the meadow's continent is selected at the opening";
    EXPECT_EQ(world.tabs.TabRect(2).left, 160) << "three tabs of 80 side by side";
    hand_->Click(test_hand::TabOf(world.tabs, 1));
    hand_->Frames(1);
    EXPECT_EQ(world.GetShownContinent(), 1);
    EXPECT_EQ(Desktop().ToolTip()->FindTool(&world, kFord), nullptr) << "the first continent's regions went";

    CMiniMap::Instance().Activate();
    world.tabs.SetCurSel(0);
    hand_->Frames(1);
    EXPECT_EQ(world.GetShownContinent(), 1) << "not while another window is active";
    world.Activate();
    hand_->Frames(1);
    EXPECT_EQ(world.GetShownContinent(), 0);
    EXPECT_NE(Desktop().ToolTip()->FindTool(&world, kFord), nullptr);
}

// The own quest's and the mission's targets on the world map: the maps that
// blink, and the lines an area's tooltip adds under its name.
TEST_F(MapWindowsRoadTest, TheWorldMapMarksTheQuestAndTheMissionAndTellsThemInTheAreasTooltip) {
    for (const auto& [name, text] : tools::SampleGameTables()) {
        bool loaded = true;
        if (name == "quest.csv") loaded = CQuestContainer::Instance().LoadQuests(text.data(), text.size());
        if (name == "monster.csv") loaded = CMonsterContainer::Instance().Load(text.data(), text.size());
        if (name == "mission_info.csv") loaded = CMissionInfoContainer::Instance().Load(text.data(), text.size());
        if (name == "mission_instructions.csv") loaded = CMissionDetailContainer::Instance().Load(text.data(), text.size());
        ASSERT_TRUE(loaded) << name;
    }
    const std::u16string rabbit = CMonsterContainer::Instance().Find(40001)->name;
    const std::u16string bat = CMonsterContainer::Instance().Find(40002)->name;
    // Quest 3 hunts (kind 1), quest 4 gathers (kind 2), quest 5 carries (kind 4);
    // the gatekeeper stands on the meadow.
    QuestState hunt;
    hunt.questId = 3;
    hunt.state = kQuestStateRunning;
    hunt.places = {kFord, kFord, kMeadow + 5};
    hunt.targets = {40001, 40002, 0};
    hunt.clientNpc = kNpcId;
    QuestState carry = hunt;
    carry.questId = 5;
    carry.fromNpc = kNpcId;
    carry.toNpc = 10000009;  // not in the NPC table
    QuestState back = hunt;
    back.state = kQuestStateReport;
    QuestState gather = hunt;
    gather.questId = 4;
    const struct {
        const char* what;
        QuestState quest;
        std::vector<int32_t> maps;
    } quests[] = {
        {"a hunt: its target maps, each once", hunt, {kFord, kMeadow + 5}},
        {"a carry: the sender's map; a receiver without a map adds none", carry, {kMeadow}},
        {"a quest to report: the client's map", back, {kMeadow}},
        {"a gathering quest is not marked", gather, {}},
        {"no quest", QuestState{}, {}},
    };
    for (const auto& c : quests) EXPECT_EQ(WorldMapQuestMaps(c.quest), c.maps) << c.what;

    // Mission 2's client and report NPC is the gatekeeper; mission 1's step 1
    // hunts on the starting town (10001000).
    MissionState mission;
    mission.missionId = 1;
    mission.step = 1;
    mission.state = kMissionStateRunning;
    EXPECT_EQ(WorldMapMissionMap(mission), 10001000) << "the step's map";
    MissionState success = mission;
    success.missionId = 2;
    success.state = kMissionStateSuccess;
    EXPECT_EQ(WorldMapMissionMap(success), kMeadow) << "the report NPC's map";
    EXPECT_EQ(WorldMapMissionMap(MissionState{}), 0);

    OnMiniMapMapChanged();
    OpenMiniMap();
    ASSERT_EQ(ToggleWorldMap(), 1);
    CWorldMap& world = CWorldMap::Instance();
    GetOwnQuestState() = hunt;
    GetMissionState() = success;
    // The ford's tooltip: the hunt's monsters (the ford itself is the key map,
    // so no map line), nothing of the mission.
    EXPECT_EQ(world.AreaToolTip(kFord), u"Harrow ford\nTarget monsters\n  " + rabbit + u"\n  " + bat);
    // The meadow's: the hunt's sub-map, then the mission's report.
    EXPECT_EQ(world.AreaToolTip(kMeadow), u"Rowan's meadow\nTarget map\n  Rowan's meadow\nTarget monsters\n  " +
                                              rabbit + u"\n  " + bat + u"\nReport to\n  Gatekeeper");
    EXPECT_TRUE(world.AreaToolTip(11001000).empty()) << "an area of another continent";
    // Three targets on one map: one map line.
    QuestState same = hunt;
    same.places = {kMeadow + 5, kMeadow + 5, kMeadow + 5};
    GetOwnQuestState() = same;
    GetMissionState() = MissionState{};
    EXPECT_EQ(world.AreaToolTip(kMeadow),
              u"Rowan's meadow\nTarget map\n  Rowan's meadow\nTarget monsters\n  " + rabbit + u"\n  " + bat);
    EXPECT_EQ(WorldMapQuestMaps(same), std::vector<int32_t>{kMeadow + 5}) << "one square";
    // A running mission names its step's targets on the step's map.
    GetOwnQuestState() = QuestState{};
    mission.missionId = 1;
    mission.step = 1;
    GetMissionState() = mission;
    EXPECT_EQ(world.AreaToolTip(kMeadow), u"Rowan's meadow") << "nothing for the meadow";
    // Each place of the continent has its region, keyed by its map.
    ASSERT_NE(Desktop().ToolTip(), nullptr);
    const vanta::CToolTip::Region* ford = Desktop().ToolTip()->FindTool(&world, kFord);
    ASSERT_NE(ford, nullptr);
    EXPECT_EQ(ford->rect.left, 330 + 16 + 5);
    EXPECT_EQ(ford->rect.top, 170 + 36 + 16);
    EXPECT_EQ(ford->rect.right - ford->rect.left, 44);
    GetOwnQuestState() = QuestState{};
    GetMissionState() = MissionState{};
}

TEST_F(MapWindowsRoadTest, TheDailyStampCardComesWithItsIconAndTheIconAsksForIt) {
    ASSERT_TRUE(PollUntil([&] { return connection_.Peer().HasClient(); }));
    for (const realm::FieldEvent& e : realm::MapEventScript()) {
        ASSERT_TRUE(PollUntil([&] { return connection_.Peer().Send(e.record); }));
    }
    ASSERT_TRUE(PollUntil([] { return CEveryDayStampWnd::Instance().IsCreated(); }));
    EXPECT_TRUE(CEveryDayIcon::Instance().IsCreated());
    EXPECT_EQ(std::u16string(CEveryDayStampWnd::Instance().GetText()), u"Daily login stamps");
    const std::vector<StampSlot>& slots = CEveryDayStampWnd::Instance().Slots();
    ASSERT_EQ(slots.size(), 10u);
    EXPECT_NE(slots[realm::kMapDailyStamps - 1].picture, 0);
    EXPECT_EQ(slots[realm::kMapDailyStamps].picture, 0);
    EXPECT_NE(slots[realm::kMapDailyStamps - 1].pressedAtMs, 0u) << "the new stamp is pressed onto the card";

    // The card stands over its icon: the player closes it, then asks again.
    hand_->Click(test_hand::CaptionIcon(CEveryDayStampWnd::Instance(), vanta::kIconTypeClose));
    EXPECT_FALSE(CEveryDayStampWnd::Instance().IsCreated());
    hand_->DoubleClick(CEveryDayIcon::Instance());
    EXPECT_EQ(Received(8051).size(), 1u) << "the icon asks for the card";
}

// The net cafe icon's warp follows the map the player stands on: a map
// whose warp-icon flag is set allows it on the first continent only.
TEST_F(MapWindowsRoadTest, TheNetCafeWarpFollowsTheMapsWarpIconFlagAndContinent) {
    struct Case {
        int32_t mapId;
        int32_t enabled;
    };
    const Case cases[] = {
        {kMeadow, 1},    // warp-icon flag, continent 0
        {kFord, 0},      // no flag
        {11010000, 0},   // the flag on continent 1
        {kMeadow, 1},    // back again
    };
    for (const Case& c : cases) {
        CFieldMap::Instance().SetMap(c.mapId, 255, 255, 0);
        OnMiniMapMapChanged();
        EXPECT_EQ(CNetcafeIconWnd::Instance().enabled, c.enabled) << c.mapId;
    }
    SetNetcafeWarpEnabled(false);
}

// The flying-garden icon names itself to the pointer resting on it.
TEST_F(MapWindowsRoadTest, TheGardenIconTellsItsTipUnderThePointer) {
    OpenGardenIconWnd();
    ASSERT_TRUE(CGardenIconWnd::Instance().IsCreated());
    test_hand::TipReader tips(*hand_);
    EXPECT_EQ(tips.TipAt(CGardenIconWnd::Instance()), u"Flying garden");
}

TEST_F(MapWindowsRoadTest, TheAutoRunWindowShowsTheRouteToTheChosenMapAndRunsIt) {
    OnMiniMapMapChanged();
    ToggleAutoRunWnd();
    ASSERT_TRUE(IsAutoRunWndOpen());
    CAutoRunWnd& run = CAutoRunWnd::Instance();
    ASSERT_EQ(run.Destinations().size(), 2u) << "the continent's listed maps";
    EXPECT_EQ(run.list.GetCount(), 2);
    EXPECT_EQ(run.TimeText(), u"Time: --");
    EXPECT_FALSE(run.startButton.IsEnabled());
    // Each place on the map picture has its tooltip region, naming its map.
    ASSERT_NE(Desktop().ToolTip(), nullptr);
    const vanta::CToolTip::Region* fordTip = Desktop().ToolTip()->FindTool(&run, kFord);
    ASSERT_NE(fordTip, nullptr);
    EXPECT_EQ(fordTip->rect.right - fordTip->rect.left, 22);
    vanta::ToolTipRequest tip;
    ASSERT_EQ(run.GetToolTip(kFord, &tip, 0), 1);
    EXPECT_EQ(std::u16string(tip.text), u"Harrow ford");
    EXPECT_EQ(run.GetToolTip(11001000, &tip, 0), 0) << "a map of another continent";

    hand_->Click(test_hand::ListRow(run.list, 1));
    EXPECT_EQ(Received(4005).size(), 1u) << "the stance before the search";
    EXPECT_EQ(run.Route().maps, (std::vector<int32_t>{kMeadow, kFord}));
    EXPECT_EQ(run.RouteRows(), (std::vector<std::u16string>{u"Rowan's meadow", u"Harrow ford"}));
    EXPECT_EQ(run.Route().destination, kFord);
    EXPECT_TRUE(run.startButton.IsEnabled());
    EXPECT_EQ(run.OutlinedRouteRow(), 0) << "the route goes on from the meadow";
    // The travel time, none for a player who does not move (speed 0).
    run.Update();
    if (me_->GetMoveSpeed() > 0.0f) {
        EXPECT_EQ(run.TimeText().rfind(u"About ", 0), 0u) << "minutes and seconds";
    } else {
        EXPECT_EQ(run.TimeText(), u"Time: --");
    }

    hand_->Click(run.startButton);
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Run the way to Harrow ford?");
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_TRUE(me_->IsFollowingRoute());
    EXPECT_EQ(me_->GetGoalCell().x, 60) << "to the gate";
    EXPECT_FALSE(run.startButton.IsEnabled());

    // On a map without a world-map place the window closes.
    CFieldMap::Instance().SetMap(60010000, 255, 255, 0);
    RefreshAutoRunWnd();
    EXPECT_FALSE(IsAutoRunWndOpen());
}

}  // namespace

namespace {

// A monster table row of 124 cells: id, name, picture id, type, scale.
std::string MobSearchMonsterRow(const std::string& id, const std::string& name) {
    std::vector<std::string> cells(124);
    cells[0] = id;
    cells[1] = name;
    cells[2] = id;
    cells[3] = "ANIMAL";
    cells[6] = "1.0";
    cells[8] = "0";
    cells[10] = "5";
    std::string row;
    for (size_t i = 0; i < cells.size(); ++i) row += (i ? "," : "") + cells[i];
    return row + "\r\n";
}

class MobSearchListRoadTest : public MapWindowsRoadTest {
protected:
    void SetUp() override {
        MapWindowsRoadTest::SetUp();
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        const std::string monsters = MobSearchMonsterRow("40001", "Field rabbit");
        ASSERT_TRUE(CMonsterContainer::Instance().Load(monsters.data(), monsters.size()));
        ASSERT_TRUE(PollUntil([&] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        CloseMobSearchListWnd();
        MobSearchIdList().clear();
        WindowParamDoc::Instance().Clear();
        MapWindowsRoadTest::TearDown();
    }
    // The realm offers the ids; the window opens on them.
    CMobSearchListWnd& Offer(const std::vector<uint32_t>& ids) {
        MobSearchIdList().clear();
        EXPECT_TRUE(PollUntil([&] { return connection_.Peer().Send(realm::MobSearchListRecord(ids)); }));
        EXPECT_TRUE(PollUntil([&] { return IsMobSearchListWndOpen() && MobSearchIdList() == ids; }));
        return CMobSearchListWnd::Instance();
    }
};

// The offer lists the monsters by name (an id without a record as "unknown
// item"); OK without a row sends nothing, a pick asks to track that monster
// (1687) and closing ends the choice (1689).
TEST_F(MobSearchListRoadTest, APickTracksTheMonsterAndEndsTheChoice) {
    CMobSearchListWnd& w = Offer({40001, 49999});
    ASSERT_EQ(w.list.GetCount(), 2);
    EXPECT_EQ(std::u16string(w.list.GetItemText(0)), u"Field rabbit");
    EXPECT_EQ(std::u16string(w.list.GetItemText(1)), u"unknown item");
    hand_->Click(w.ok);
    EXPECT_TRUE(IsMobSearchListWndOpen()) << "no row selected";
    EXPECT_TRUE(Received(1687).empty());
    hand_->Click(test_hand::ListRow(w.list, 1));
    hand_->Click(w.ok);
    EXPECT_FALSE(IsMobSearchListWndOpen());
    const auto picks = Received(1687);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(Be32(picks[0], 2), 49999u) << "an unknown monster can still be picked";
    EXPECT_EQ(Received(1689).size(), 1u) << "the pick ends the choice";
}

// An offer of no monster says so in a box that holds nothing up (not
// modal) and opens no list.
TEST_F(MobSearchListRoadTest, AnEmptyOfferOnlySaysSo) {
    CloseAllMsgBoxes();
    ASSERT_TRUE(PollUntil([&] { return connection_.Peer().Send(realm::MobSearchListRecord({})); }));
    ASSERT_TRUE(PollUntil([] { return !GetOpenMsgBoxes().empty(); }));
    EXPECT_FALSE(GetOpenMsgBoxes().back()->IsModal());
    EXPECT_FALSE(IsMobSearchListWndOpen());
    CloseAllMsgBoxes();
}

// Cancel, the close icon and the close-all routine each end the choice
// alone; a new offer while the window is open refills it.
TEST_F(MobSearchListRoadTest, EveryCloseEndsTheChoiceAndANewOfferRefills) {
    CMobSearchListWnd& w = Offer({40001});
    Offer({40001, 40001, 49999});
    EXPECT_EQ(w.list.GetCount(), 3) << "refilled";
    hand_->Click(w.cancel);
    EXPECT_FALSE(IsMobSearchListWndOpen());
    EXPECT_EQ(Received(1689).size(), 1u);
    Offer({40001});
    CloseMobSearchListWnd();
    EXPECT_EQ(Received(1689).size(), 2u);
    EXPECT_TRUE(Received(1687).empty());
}

}  // namespace

namespace {

// The realm's recapture gauges (7116) come through the receive table: the
// world map opens, and its third continent shows a gauge at each area that
// has a place there; closing the map hides them.
TEST_F(MapWindowsRoadTest, TheRealmsRecaptureGaugesOpenTheWorldMapAndShowOnTheThirdContinent) {
    const std::string places = "10,0,0,170,250,0\r\n21,2,0,110,150,0\r\n22,2,0,300,210,0\r\n";
    CWorldMapInfoContainer::Instance().Load(places.data(), places.size());
    OnMiniMapMapChanged();
    SendFromRealm(realm::RecaptureGaugeRecord());
    ASSERT_TRUE(PollUntil([] { return IsWorldMapOpen(); })) << "the gauges open the world map";
    const RecaptureGaugeState& state = GetRecaptureGauges();
    ASSERT_EQ(state.gauges.size(), std::size(realm::kMapRecaptureGauges));
    EXPECT_EQ(state.gauges[0], (RecaptureGauge{12021000, 37}));
    EXPECT_EQ(state.gauges[1], (RecaptureGauge{12022000, 100}));
    EXPECT_TRUE(state.show);
    CWorldMap& world = CWorldMap::Instance();
    EXPECT_TRUE(world.GaugeMarks().empty()) << "the first continent shows none";

    hand_->Click(test_hand::TabOf(world.tabs, 2));
    hand_->Frames(1);
    ASSERT_EQ(world.GetShownContinent(), 2);
    const std::vector<WorldMapGaugeMark> marks = world.GaugeMarks();
    ASSERT_EQ(marks.size(), 2u) << "the Old quarry has no place on the continent";
    // Area 21 at (110, 150): the gauge's point is the place + (21, 52).
    const RecaptureGaugeBoxes& partly = marks[0].boxes;
    EXPECT_EQ(partly.frameSprite, kGaugeFrameSprite);
    EXPECT_EQ(partly.frame, (platform::Rect{136, 205, 169, 238}));
    EXPECT_EQ(partly.fillSprite, kGaugeFillSprite);
    EXPECT_EQ(partly.fill, (platform::Rect{137, 240, 137 + 11, 242})) << "37 % of 31 pixels";
    const RecaptureGaugeBoxes& full = marks[1].boxes;
    EXPECT_EQ(full.frameSprite, kGaugeFullFrameSprite);
    EXPECT_EQ(full.fillSprite, kGaugeFullFillSprite);
    EXPECT_EQ(full.fill.right - full.fill.left, 31);
    world.Draw();

    // A second list while the map is open refills it.
    SendFromRealm(LayoutRecordOf7116({12022000}, {50}));
    ASSERT_TRUE(PollUntil([&] { return state.gauges.size() == 1; }));
    EXPECT_EQ(world.GaugeMarks()[0].boxes.fill.right - world.GaugeMarks()[0].boxes.fill.left, 15);
    CloseWorldMap();
    EXPECT_FALSE(state.show) << "closing hides the gauges";
}

// The abyss floor (kind 16): the realm's team records come through the
// receive table; the minimap draws the team's target point, the floor's two
// gates and the members present on the floor, but not the one elsewhere nor
// the own character, and nothing of the layer while the screen fades.
TEST_F(MapWindowsRoadTest, TheAbyssFloorShowsTheTeamsTargetItsGatesAndThePresentMembers) {
    EnterMeadowGround(static_cast<int32_t>(realm::kMapAbyssFloor));
    OnMiniMapMapChanged();
    OpenMiniMap();
    CMiniMap& map = CMiniMap::Instance();
    ASSERT_TRUE(map.HasPicture()) << "the floor shows the meadow's picture";
    for (const std::vector<uint8_t>& record : realm::MapAbyssFloorRecords(42, "Rowan")) SendFromRealm(record);
    CAbyssTeamMng& team = CAbyssTeamMng::GetInstance();
    // The gates (3200) come last; the areas list may still hold an earlier map's.
    ASSERT_TRUE(PollUntil([&] { return team.teamValues[0] > 0 && GetMinimapMarks().cellAreas.size() == 2; }));
    ASSERT_EQ(team.Count(), 4);
    EXPECT_EQ(team.team.charaId, 42) << "the own team record";
    map.Draw();
    EXPECT_TRUE(Drawn(kMiniMapAbyssTargetSprite, realm::kMapAbyssTargetX + 1, realm::kMapAbyssTargetY + 1));
    EXPECT_TRUE(Drawn(kMiniMapAbyssGateSprite, realm::kMapAbyssGateX + 1, realm::kMapAbyssGateY + 1));
    EXPECT_TRUE(Drawn(kMiniMapAbyssSpecialGateSprite, realm::kMapAbyssSpecialGateX + 1, realm::kMapAbyssSpecialGateY + 1));
    const realm::RealmAbyssMate& brandt = realm::kMapAbyssMates[0];
    const realm::RealmAbyssMate& wren = realm::kMapAbyssMates[1];
    EXPECT_TRUE(Drawn(kMiniMapAbyssMemberSprite, brandt.x + 1, brandt.y + 1)) << "team colour 0";
    EXPECT_TRUE(Drawn(kMiniMapAbyssOtherTeamSprite, wren.x + 1, wren.y + 1)) << "team colour 1";
    EXPECT_EQ(DrawnCount(kMiniMapAbyssMemberSprite) + DrawnCount(kMiniMapAbyssOtherTeamSprite), 2u)
        << "Orrin is on the ford and the own character is the arrow";
    // A member who leaves the floor is no longer drawn; a fade hides the layer.
    team.SetMemberValues(static_cast<int8_t>(wren.key), 0, 1, wren.x, wren.y);
    map.Draw();
    EXPECT_FALSE(Drawn(kMiniMapAbyssOtherTeamSprite, wren.x + 1, wren.y + 1));
    DesktopView fading;
    fading.fadeMode = [] { return 2; };
    SetDesktopView(fading);
    map.Draw();
    SetDesktopView(DesktopView{});
    EXPECT_EQ(DrawnCount(kMiniMapAbyssTargetSprite) + DrawnCount(kMiniMapAbyssMemberSprite), 0u);
}

// The realm's war marks on the meadow: the knight war's four transport
// areas at their middles, the leader point, the boss and mob search points;
// the mob points go after an hour, the boss points stay until 1691.
TEST_F(MapWindowsRoadTest, TheKnightWarAreasLeaderAndSearchPointsShowOnTheMinimap) {
    for (const auto& [name, text] : tools::SampleGameTables()) {
        if (name == "kwar_transport_area.csv") CBeginnerAreaInfoContainer::Instance().Load(text.data(), text.size());
    }
    OnMiniMapMapChanged();
    OpenMiniMap();
    CMiniMap& map = CMiniMap::Instance();
    ASSERT_TRUE(map.HasPicture());
    for (const std::vector<uint8_t>& record : realm::MapWarMarkRecords()) SendFromRealm(record);
    SendFromRealm(realm::SearchCellsRecord(1688, {20}, {40}));
    ASSERT_TRUE(PollUntil([] { return !GetMapSearchMarks().bosses.empty() && !GetMapSearchMarks().monsters.empty(); }));
    ASSERT_EQ(GetKnightWarAreaId(), static_cast<int32_t>(realm::kMapWarAreaMap));
    map.Draw();
    EXPECT_TRUE(Drawn(kMiniMapTransportAreaSprite, 11 + 1, 11 + 1));
    EXPECT_TRUE(Drawn(kMiniMapTransportAreaSprite + 1, 53 + 1, 11 + 1));
    EXPECT_TRUE(Drawn(kMiniMapTransportAreaSprite + 2, 11 + 1, 53 + 1));
    EXPECT_TRUE(Drawn(kMiniMapTransportAreaSprite + 3, 53 + 1, 53 + 1));
    EXPECT_TRUE(Drawn(1460, realm::kMapWarLeaderX + 1, realm::kMapWarLeaderY + 1)) << "the leader";
    EXPECT_TRUE(Drawn(1311, realm::kMapWarBossX + 1, realm::kMapWarBossY + 1)) << "the boss";
    EXPECT_TRUE(Drawn(1310, 20 + 1, 40 + 1)) << "the mob";
    GetMapSearchMarks().monsterStampMs -= 3600000;
    map.Draw();
    EXPECT_EQ(DrawnCount(1310), 0u) << "an hour on, the mob points go";
    EXPECT_EQ(GetMapSearchMarks().monsterStampMs, 0u);
    EXPECT_EQ(DrawnCount(1311), 1u) << "the boss point stays";
    SendFromRealm(realm::GameRecordWriter(1691).Record());
    ASSERT_TRUE(PollUntil([] { return GetMapSearchMarks().bosses.empty(); }));
    CBeginnerAreaInfoContainer::Instance().Load("", 0);
}

// In the world battle each area shows its group's world picture; a group
// without a world record has none and its area is left out. The cell
// grid's arrow turns by the facing less the grid's reference direction.
TEST(MiniMapWarLayers, TheWorldBattleShowsTheGroupsPicturesAndTheGridArrowTurnsFromTheReference) {
    const std::string areas = "10010000,8,8,14,14,50,8,56,14,8,50,14,56,50,50,56,56\r\n";
    ASSERT_TRUE(CBeginnerAreaInfoContainer::Instance().Load(areas.data(), areas.size()));
    const std::string worlds = "1,0,255,128,0,0\r\n2,3,0,128,255,0\r\n";
    ASSERT_TRUE(CWorldKWarInfoContainer::Instance().Load(worlds.data(), worlds.size()));
    SetKWarGroupIds(2, 0, 1, 7);
    MiniMapState state;
    state.LoadKWarGroupSprites();
    EXPECT_EQ(state.kwarGroupSprites, (std::array<int32_t, 4>{696, 0, 693, 0}));
    EXPECT_EQ(KnightWarAreaMarks(10010000, true, state.kwarGroupSprites),
              (std::vector<MiniMapLayerMark>{{696, 11, 11}, {693, 11, 53}}));
    EXPECT_EQ(KnightWarAreaMarks(10010000, false, state.kwarGroupSprites).size(), 4u);
    EXPECT_TRUE(KnightWarAreaMarks(0, false, state.kwarGroupSprites).empty()) << "no transport id";
    EXPECT_TRUE(KnightWarAreaMarks(10011000, false, state.kwarGroupSprites).empty()) << "no row";
    SetKWarGroupIds(0, 0, 0, 0);
    CBeginnerAreaInfoContainer::Instance().Load("", 0);
    CWorldKWarInfoContainer::Instance().Load("", 0);

    constexpr float kPi = 3.14159265f;
    const struct {
        float facing;
        int32_t reference;
        float angle;
    } cases[] = {
        {kPi / 2, 90, 0.0f},       // facing the reference: upright
        {0.0f, 90, -kPi * 1.5f},   // a quarter short of it: three quarters round
        {kPi, 0, -kPi},            // a reference of 0 leaves the facing
        {kPi / 4, 225, -kPi},      // 45 - 225 wraps to 180
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CellGridArrowAngle(c.facing, c.reference), c.angle, 1e-4) << c.facing << " " << c.reference;
    }
}

// On the partner-protect stage (kind 17) the minimap shows the stage's
// characters from their appear messages and no own arrow: the guarded combat
// NPC is left out, a monster of the high type range too.
TEST_F(MapWindowsRoadTest, TheStageMinimapShowsTheStagesCharactersButNotTheGuardedOneNorTheOwnArrow) {
    EnterMeadowGround(110010000);
    OnMiniMapMapChanged();
    OpenMiniMap();
    CMiniMap& map = CMiniMap::Instance();
    ASSERT_TRUE(map.HasPicture()) << "the stage's picture pp010.bmp";
    const auto combatNpc = [](uint32_t id, uint32_t type, uint8_t x, uint8_t y) {
        return realm::GameRecordWriter(9000).U32(id).U32(type).U32(0).U8(x).U8(y).U16(0).U8(0).U64(100).U64(100)
            .Record();
    };
    const auto monster = [](uint32_t id, uint32_t type, uint8_t x, uint8_t y) {
        return realm::GameRecordWriter(4640).U32(id).U32(type).U8(x).U8(y).U16(200).U8(0).U64(50).U64(50).Record();
    };
    // The room plays the sample stage 1, whose entry names the gate stone as the guarded combat NPC.
    const std::string stages = tools::PartnerProtectSampleStageRows();
    ASSERT_TRUE(CPartnerProtectContainer::Instance().Load(stages.data(), stages.size()));
    CPartnerProtectMng::Rooms().current.stageEntryId = 1;
    SendFromRealm(combatNpc(119001, 110002, 40, 40));  // the gate stone the stage guards
    SendFromRealm(combatNpc(119002, 110001, 44, 40));  // a placed wall
    SendFromRealm(monster(10101, 40001, 30, 30));
    SendFromRealm(monster(10102, 95000000, 32, 30));
    realm::RealmPet own{20901, 23, 42};
    own.cellX = 52;
    own.cellY = 50;
    own.hp = own.maxHp = 10;
    realm::RealmPet other = own;
    other.objectId = 20902;
    other.ownerId = 2001;
    other.cellX = 20;
    other.cellY = 20;
    SendFromRealm(realm::PetAppearRecord(own));
    SendFromRealm(realm::PetAppearRecord(other));
    CCharaMngForCli& charas = *CCharaMngForCli::Get();
    ASSERT_TRUE(PollUntil([&] { return charas.FindPet(20902) != nullptr && charas.FindMonster(10102) != nullptr; }));
    EXPECT_EQ(CPartnerProtectMng::ProtectedTargetId(), 119001);
    map.Draw();
    EXPECT_EQ(DrawnCount(1290), 0u) << "no own arrow on the stage";
    EXPECT_EQ(DrawnCount(kMiniMapStageCombatNpcSprite), 1u);
    EXPECT_TRUE(Drawn(kMiniMapStageCombatNpcSprite, 44 + 1, 40 + 1));
    EXPECT_EQ(DrawnCount(kMiniMapStageMonsterSprite), 1u);
    EXPECT_TRUE(Drawn(kMiniMapStageMonsterSprite, 30 + 1, 30 + 1));
    EXPECT_TRUE(Drawn(kMiniMapStageOwnPetSprite, 52 + 1, 50 + 1));
    EXPECT_TRUE(Drawn(kMiniMapStageOtherPetSprite, 20 + 1, 20 + 1));
    CPartnerProtectMng::Rooms() = PartnerProtectRoomState{};
}

// On a story field map (kind 18) the minimap draws the field's objects by
// their marker number and the units that stand, with the kind's NPC sprite.
TEST_F(MapWindowsRoadTest, TheStoryFieldMinimapShowsItsObjectsAndStandingUnits) {
    for (const auto& [name, text] : tools::SampleGameTables()) {
        if (name == "storyfield_capture.csv") CStoryFieldContainer::Instance().Load(text.data(), text.size());
    }
    EnterMeadowGround(120740000);
    OnMiniMapMapChanged();
    OpenMiniMap();
    CMiniMap& map = CMiniMap::Instance();
    ASSERT_TRUE(map.HasPicture()) << "the old mill shows the meadow's picture";
    StoryUnitState& story = StoryUnitState::Get();
    story.fieldId = 1;
    story.casts[1] = CastEntry{110001, u"Gate stone", 3, 36, 12, 255};
    story.casts[12] = CastEntry{40001, u"Rabbit", 40, 10, 10, 255};  // no such marker: not drawn
    story.UpdateUnitStatus(0, {0, 0, 0}, 1, 44, 20, {100, 0, 0});
    story.UpdateUnitStatus(1, {0, 0, 0}, 1, 46, 20, {100, 0, 0});
    story.UpdateUnitStatus(2, {0, 0, 0}, 0, 48, 20, {100, 0, 0});
    story.orders[1].reviveCountdown = 5;  // down
    map.Draw();
    EXPECT_TRUE(Drawn(kMiniMapStoryObjectSprite + 3, 36 + 1, 12 + 1)) << "the object's marker";
    EXPECT_EQ(DrawnCount(kMiniMapStoryObjectSprite + 9) + DrawnCount(kMiniMapStoryObjectSprite + 10) +
                  DrawnCount(kMiniMapStoryObjectSprite + 11),
              1u)
        << "only the first unit stands on the field";
    EXPECT_TRUE(Drawn(kMiniMapStoryObjectSprite + 9, 44 + 1, 20 + 1));
    EXPECT_TRUE(Drawn(kMiniMapKind18NpcSprite, 31, 11)) << "the NPC with the kind's own sprite";
    EXPECT_EQ(DrawnCount(1290), 1u) << "the own arrow";
    CStoryFieldContainer::Instance().Load("", 0);
}

// The story field's minimap names its objects and the units on the field
// to the pointer resting on them, after the NPCs.
TEST_F(MapWindowsRoadTest, TheStoryFieldMinimapsTipNamesItsObjectsAndUnits) {
    const std::string texts = tools::GuideSampleTexts() + "GAME_STORYFIELDUNIT_UNITNAME,\"Unit %d\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    EnterMeadowGround(120740000);
    OnMiniMapMapChanged();
    OpenMiniMap();
    CMiniMap& map = CMiniMap::Instance();
    ASSERT_TRUE(map.HasPicture());
    StoryUnitState& story = StoryUnitState::Get();
    story.casts[1] = CastEntry{110001, u"Gate stone", 3, 10, 40, 255};
    story.UpdateUnitStatus(0, {0, 0, 0}, 1, 44, 40, {100, 0, 0});
    story.UpdateUnitStatus(1, {0, 0, 0}, 0, 20, 56, {100, 0, 0});  // not on the field
    const int32_t offset = 32;  // the 64-cell picture in the 128-cell view
    const auto cell = [&](int32_t x, int32_t y) {
        return test_hand::At(map, platform::Point{kMiniMapViewLeft + offset + x, kMiniMapViewTop + offset + y});
    };
    test_hand::TipReader tips(*hand_);
    EXPECT_EQ(tips.TipAt(cell(30, 10)), u"Gatekeeper");
    EXPECT_EQ(tips.TipAt(cell(10, 40)), u"Gate stone");
    EXPECT_EQ(tips.TipAt(cell(44, 40)), u"Unit 1");
    EXPECT_EQ(tips.TipAt(cell(20, 56)), u"") << "a unit not on the field";
}

// A tile-grid map (kind 8) without a picture: the grid cells around the
// current one, coloured where a party member stands, and the tooltip names
// the members of the cell under the cursor.
TEST_F(MapWindowsRoadTest, TheCellGridCentresTheCurrentCellAndNamesThePartyInACell) {
    constexpr int32_t kGridMap = 60010000;
    CFieldMap& field = CFieldMap::Instance();
    field.SetMap(kGridMap, 5, 6, 0);
    for (int32_t x = 3; x <= 7; ++x) field.GetTileEntry(x, 6)->mapId = kGridMap;
    OnMiniMapMapChanged();
    OpenMiniMap();
    CMiniMap& map = CMiniMap::Instance();
    EXPECT_FALSE(map.HasPicture());
    CPartyMng& party = CPartyMng::GetInstance();
    // As the party messages leave the mate: named, on line, on the map, in grid cell (6, 6).
    party.SetMember(1, 9301, u"Ilse");
    party.SetMemberOnline(9301, 1);
    party.SetMemberLocation(9301, kGridMap, 0, 0);
    party.SetMemberGridCell(9301, 6, 6);
    const bool small = MiniMapState::Instance().style == 0;
    const std::vector<GridCellDraw> cells = MiniMapGridCells(5, 6, small, map.ViewSize());
    const auto at = [&](int32_t gx) {
        return std::find_if(cells.begin(), cells.end(), [&](const GridCellDraw& c) { return c.gx == gx && c.gy == 6; });
    };
    ASSERT_NE(at(5), cells.end());
    const int32_t middle = 104 - (small ? 64 : 0);
    EXPECT_EQ(at(5)->left, middle) << "the current cell in the middle";
    EXPECT_EQ(at(6)->left, middle + kMiniMapGridCell);
    EXPECT_EQ(at(6)->colour, kGridBlankPartyColour) << "a party member, no picture";
    EXPECT_EQ(at(5)->colour, kGridBlankColour);
    map.Draw();
    EXPECT_TRUE(Drawn(1290, map.ViewSize() / 2, map.ViewSize() / 2)) << "the arrow in the middle";
    // The tooltip: the cell right of the middle one.
    const int32_t cell = small ? 1 : 3;
    EXPECT_EQ(map.ToolTipAt(kMiniMapViewLeft + (cell + 1) * kMiniMapGridCell + 5, kMiniMapViewTop + cell * kMiniMapGridCell + 5),
              u"Ilse");
    EXPECT_EQ(map.ToolTipAt(kMiniMapViewLeft + cell * kMiniMapGridCell + 5, kMiniMapViewTop + cell * kMiniMapGridCell + 5),
              u"");
}

// Entering a tile grid that offers the world map keeps it open; its tips
// then name the party members of the grid cell under the pointer, over the
// cells the grid is drawn in (the continent's area tips are gone).
TEST_F(MapWindowsRoadTest, TheWorldMapOverACellGridNamesThePartyInTheCellUnderThePointer) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    clock.SetSeconds(100.0);
    OnMiniMapMapChanged();
    OpenMiniMap();
    ASSERT_EQ(ToggleWorldMap(), 1);
    CWorldMap& world = CWorldMap::Instance();
    constexpr int32_t kTileHall = 60020000;
    CFieldMap& field = CFieldMap::Instance();
    field.SetMap(kTileHall, 5, 6, 0);
    for (int32_t x = 3; x <= 7; ++x) field.GetTileEntry(x, 6)->mapId = kTileHall;
    OnMiniMapMapChanged();
    ASSERT_TRUE(IsWorldMapOpen()) << "the hall offers the world map";
    EXPECT_EQ(Desktop().ToolTip()->FindTool(&world, kFord), nullptr) << "the ford's area tip left with the continent";
    CPartyMng& party = CPartyMng::GetInstance();
    party.SetMember(1, 9301, u"Ilse");
    party.SetMemberOnline(9301, 1);
    party.SetMemberLocation(9301, kTileHall, 0, 0);
    party.SetMemberGridCell(9301, 6, 6);
    Desktop().ToolTip()->SetEnabled(1);
    const int32_t w = world.Width() / 20, h = world.Height() / 20;
    const auto tipAt = [&](int32_t gx, int32_t gy, int32_t down) {
        hand_->MoveTo(test_hand::At(world, platform::Point{5 + gx * w + w / 2, 16 + gy * h + down}));
        clock.AdvanceSeconds(0.31);
        hand_->Frames(1);
        const vanta::CToolTip& tip = *Desktop().ToolTip();
        return tip.IsShown() ? tip.ShownText() : std::u16string{};
    };
    EXPECT_EQ(tipAt(6, 6, 2), u"Ilse");
    EXPECT_EQ(tipAt(5, 6, 2), u"") << "a cell of the hall without the mate";
    EXPECT_EQ(tipAt(6, 6, h - 1), u"Ilse") << "the drawn cell's lower edge";
    EXPECT_EQ(tipAt(6, 7, 2), u"") << "a cell outside the hall";
    party.SetMemberOnline(9301, 0);
    EXPECT_EQ(tipAt(6, 6, 2), u"") << "an off-line mate is not named";
}

// The realm's arch (kind 11) through the receive table: the run starts,
// the stage start and the halls fill the room grid, the cast and the party
// mate stand in the centre room. The minimap draws the room's own picture
// with everything at its cell of the room (one pixel a cell), the arch's
// objects by icon kind, stays small, and names the objects in its tooltip;
// the world map shows the rooms, the arrow in the centre room and the mate
// in its tooltip.
class ArchRoomRoadTest : public MapWindowsRoadTest {
protected:
    // Every mark sprite is 10 x 10, so the clamping to the view shows.
    static int32_t TenByTen(int32_t imageId, vanta::ImageRecord* out) {
        static CTextureFile page;
        *out = vanta::ImageRecord{&page, vanta::Rect{0, 0, 10, 10}, 10, 10};
        return imageId > 0 ? 1 : 0;
    }
    void SetUp() override {
        MapWindowsRoadTest::SetUp();
        previousImages_ = ::GetImageProvider();
        vanta::SetImageProvider(TenByTen);
        for (const auto& [name, text] : tools::SampleGameTables()) {
            if (name == "aa_capture.csv") CCaptureContainer::Instance().Load(text.data(), text.size());
            if (name == "combat_npc.csv") CCombatNPCContainer::Instance().Load(text.data(), text.size());
            if (name == "monster.csv") CMonsterContainer::Instance().Load(text.data(), text.size());
        }
        RegisterAncientArchWindows();
        CPartyMng& party = CPartyMng::GetInstance();
        party.SetMember(realm::kMapMateSlot, realm::kMapMateId, u"Mira");
        party.SetMemberOnline(realm::kMapMateId, 1);
        EnterMeadowGround(static_cast<int32_t>(realm::kRealmArchMapId));
        OnMiniMapMapChanged();
        OpenMiniMap();
        SendFromRealm(realm::AncientArchKeeper::RoomRunEntryRecords(kOwnX, kOwnY).front());  // 8107 only
    }
    void TearDown() override {
        CAncientArchInfoMng::Instance().Reset();
        CAncientArchInfoMng::Instance().captureId = 0;
        CAncientArchInfoMng::Instance().stageIndex = -1;
        CCaptureContainer::Instance().Load("", 0);
        vanta::SetImageProvider(previousImages_);
        MapWindowsRoadTest::TearDown();
    }
    ::ImageProvider previousImages_ = nullptr;
    void PlayRun(int mode) {
        for (const auto& record : realm::AncientArchKeeper::RoomRunRecords(mode, kOwnX, kOwnY)) SendFromRealm(record);
        const auto mateIn = [] {
            for (const MemberEntry& m : CPartyMng::GetInstance().Entries()) {
                if (m.charaId == static_cast<int32_t>(realm::kMapMateId)) return m.archValue >= 0;
            }
            return false;
        };
        ASSERT_TRUE(PollUntil(mateIn)) << "the realm's 8111 arrived last";
    }
    static int32_t CastX(int i) { return kOwnX + realm::kRealmArchCastOffsets[i][0]; }
    static int32_t CastY(int i) { return kOwnY + realm::kRealmArchCastOffsets[i][1]; }
};

TEST_F(ArchRoomRoadTest, TheCentreRoomShowsItsPictureWithTheCastTheMateAndTheArrowAtTheirCells) {
    MiniMapState& state = MiniMapState::Instance();
    state.largePreferred = true;  // a small room keeps the small size anyway
    PlayRun(1);
    EXPECT_EQ(state.roomIndex, 12) << "the stage start's centre room";
    EXPECT_FALSE(state.largeRoom);
    CFieldMap& field = CFieldMap::Instance();
    ASSERT_NE(CurrentMiniMapRoom(), nullptr);
    EXPECT_EQ(CurrentMiniMapRoom()->mapId, static_cast<int32_t>(realm::kRealmArchMapId));
    EXPECT_EQ(CurrentRoomPictureClass(), 1) << "the centre room's picture is 64 x 64";
    for (int i = 0; i < 4; ++i) {
        const int32_t n = tools::kSampleArchRoomStages[i] - 1;
        const RoomEntry* room = field.GetRoomEntry(n / 5, n % 5);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->mapId, tools::kSampleArchRoomMaps[i]) << "stage " << n + 1;
        EXPECT_EQ(room->sizeClass, 1) << "stage " << n + 1;
    }
    CMiniMap& map = CMiniMap::Instance();
    ASSERT_TRUE(map.IsVisible());
    EXPECT_EQ(map.Width(), 138) << "small in a room of 64 cells";
    EXPECT_EQ(map.style & kMiniMapWorldMapIcon, kMiniMapWorldMapIcon) << "a room of class 1 offers the world map";
    map.Draw();
    // Small rooms: each mark at its own cell of the room picture (cell + 1).
    EXPECT_TRUE(Drawn(kMiniMapArchObjectSprite + 0, CastX(0) + 1, CastY(0) + 1)) << "gate stone, icon kind 0";
    EXPECT_TRUE(Drawn(kMiniMapArchObjectSprite + 1, CastX(1) + 1, CastY(1) + 1)) << "gate stone, icon kind 1";
    EXPECT_TRUE(Drawn(kMiniMapArchObjectSprite + 2, CastX(2) + 1, CastY(2) + 1)) << "the rabbit, icon kind 2";
    EXPECT_TRUE(Drawn(1298 + realm::kMapMateSlot, kOwnX + realm::kRealmArchMateOffset[0] + 1,
                      kOwnY + realm::kRealmArchMateOffset[1] + 1))
        << "the mate in her party slot's colour";
    EXPECT_TRUE(Drawn(1290, kOwnX + 1, kOwnY + 1)) << "the own arrow";
    // The tooltip over the first gate stone (picture offset 32 in the small view).
    const int32_t offset = (128 - 64) / 2;
    EXPECT_EQ(map.ToolTipAt(kMiniMapViewLeft + offset + CastX(0), kMiniMapViewTop + offset + CastY(0)), u"Gate stone");
    EXPECT_EQ(map.ToolTipAt(kMiniMapViewLeft + offset + 2, kMiniMapViewTop + offset + 2), u"");

    ASSERT_EQ(ToggleWorldMap(), 1) << "a small room opens the world map";
    CWorldMap& world = CWorldMap::Instance();
    EXPECT_EQ(world.RoomToolTip(12), u"Mira") << "the mate stands in the centre room";
    EXPECT_EQ(world.RoomToolTip(7), u"");
    const WorldMapPoint arrow = world.RoomArrowPoint();
    EXPECT_EQ(arrow.x, 25 + 96 * 2 + static_cast<int32_t>(0.75f * static_cast<float>(kOwnX + 1 + 32)));
    EXPECT_EQ(arrow.y, 36 + 96 * 2 + static_cast<int32_t>(0.75f * static_cast<float>(kOwnY + 1 + 32)));
}

// The great hall: the first room's picture is 256 cells wide, so the arch
// is a large room. The minimap draws that picture as the map's, the marks
// own-relative and unclamped, the world map stays shut.
TEST_F(ArchRoomRoadTest, TheGreatHallIsALargeRoomWithUnclampedMarksAndNoWorldMap) {
    PlayRun(2);
    MiniMapState& state = MiniMapState::Instance();
    EXPECT_EQ(state.roomIndex, 0) << "stage 1";
    EXPECT_EQ(CurrentRoomPictureClass(), 2);
    EXPECT_TRUE(state.largeRoom) << "set by the first room's picture on reload";
    CMiniMap& map = CMiniMap::Instance();
    EXPECT_TRUE(map.HasPicture()) << "the great hall's picture stands for the map";
    // A cast member at the map's edge: drawn at its cell, not pushed inside the view.
    SendFromRealm(realm::GameRecordWriter(8115).U8(1).U8(0).U32(119102).U8(0).U8(1).U8(0).U8(kOwnY).U8(255).Record());
    ASSERT_TRUE(PollUntil([] {
        for (const auto& [key, cast] : CAncientArchInfoMng::Instance().Casts()) {
            if (key == 10 && cast.cellX == 0) return true;
        }
        return false;
    }));
    map.Draw();
    EXPECT_TRUE(Drawn(kMiniMapArchObjectSprite + 2, 0 + 1, kOwnY + 1)) << "no edge clamp in a large room";
    EXPECT_TRUE(Drawn(1290, kOwnX + 1, kOwnY + 1));
    EXPECT_EQ(ToggleWorldMap(), 0) << "a large room has no world map";
    EXPECT_FALSE(IsWorldMapOpen());
}

// A first room without a picture of its own: the map that stands for it
// gives its variant's picture, else its area's; a room-grid map standing
// in gives its picture to the first room itself.
TEST_F(ArchRoomRoadTest, AFirstRoomWithoutItsOwnPictureTakesTheLinkedMapsPictures) {
    PlayRun(1);
    CFieldMap& field = CFieldMap::Instance();
    const std::string hallId = std::to_string(tools::kSampleArchRoomMaps[1]);
    const std::string rows = "80269000,Flooded hall,0,0,1,11011000,0,0,0,0,0\r\n"
                             "80268000,Drowned hall,0,0,1," + hallId + ",0,0,0,0,0\r\n";
    ASSERT_TRUE(field.LoadMapNameRows(rows.data(), rows.size()));
    MiniMapState& state = MiniMapState::Instance();
    const int32_t shownMap = state.mapId;
    ASSERT_NE(shownMap, 0);
    CMiniMap& map = CMiniMap::Instance();

    field.SetRoomEntry(0, 0, 80269000);
    ASSERT_TRUE(map.LoadMapImage()) << "no 80269000.bmp, no m011_01.bmp of the ford's variant: its m011.bmp";
    const dxMHTexCache ford = dxMHTexCache::Find("m011.bmp");
    ASSERT_FALSE(ford.IsEmpty());
    EXPECT_EQ(map.PictureTexture(), &ford.Get()->texture);

    field.SetRoomEntry(0, 0, 80268000);
    field.GetRoomEntry(0, 0)->texture = dxMHTexCache();
    ASSERT_TRUE(map.LoadMapImage());
    EXPECT_FALSE(map.HasPicture()) << "the minimap keeps no picture of its own";
    const dxMHTexCache hall = dxMHTexCache::Find(hallId + ".bmp");
    ASSERT_FALSE(hall.IsEmpty());
    EXPECT_EQ(field.GetRoomEntry(0, 0)->texture.Get(), hall.Get()) << "the hall's picture is the first room's";
    EXPECT_EQ(state.mapId, shownMap) << "the map stays shown";
}

// A route through ten maps: eight rows show at a time, the wheel over the
// window moves them; the page number typed into its edit turns the list.
TEST_F(MapWindowsRoadTest, ALongRouteScrollsWithTheWheelAndThePageEditTurnsTheList) {
    std::string links, names;
    for (int32_t k = 0; k < 10; ++k) {
        // One gate node per map, linked to the maps before and after it.
        const int32_t map = kMeadow + 1000 * k;
        const auto node = [](int32_t n) { return std::to_string(kMeadow + 1000 * n + 1); };
        links += node(k) + "," + std::to_string(map) + ",0,0," + node(k > 0 ? k - 1 : k + 1);
        if (k > 0 && k < 9) links += "," + node(k + 1) + ",1";
        links += "\r\n";
        names += std::to_string(map) + ",1,Stage " + std::to_string(k) + "\r\n";
    }
    names += "10030000,1,Reed bank\r\n10031000,1,Old mill\r\n";  // twelve places: two pages
    CWorldMapNodeContainer::Instance().Load(links.data(), links.size());
    CAutoRunMapNameContainer::Instance().Load(names.data(), names.size());
    OnMiniMapMapChanged();
    ToggleAutoRunWnd();
    ASSERT_TRUE(IsAutoRunWndOpen());
    CAutoRunWnd& run = CAutoRunWnd::Instance();
    ASSERT_EQ(run.PageCount(), 2);

    // The player picks the last stage in the list.
    int32_t lastStage = -1;
    for (size_t i = 0; i < run.Destinations().size(); ++i) {
        if (run.Destinations()[i].mapId == kMeadow + 9000) lastStage = static_cast<int32_t>(i);
    }
    ASSERT_GE(lastStage, 0);
    hand_->Click(test_hand::ListRow(run.list, lastStage));
    ASSERT_EQ(run.Route().maps.size(), 10u) << "the route through every stage";
    ASSERT_EQ(run.RouteRows().size(), 8u);
    EXPECT_EQ(run.RouteRows().front(), u"Stage 0");
    hand_->Click(test_hand::At(run, platform::Point{run.Width() / 2, 8}));  // the caption: the window comes forward
    hand_->Wheel(run, -1);  // one notch toward the player
    EXPECT_EQ(run.routeBar.position, 1);
    EXPECT_EQ(run.RouteRows().front(), u"Stage 1");
    EXPECT_EQ(run.RouteRows().back(), u"Stage 8");
    hand_->Wheel(run, -5);
    EXPECT_EQ(run.RouteRows().back(), u"Stage 9") << "the last map comes into view";
    EXPECT_LE(run.RouteRows().size(), 8u);

    // The typed page turns the list even while the player may not move
    // (here: bound to talk to an NPC), when the page buttons do nothing.
    SetReservedAction(kReserveNpc);
    hand_->Click(run.nextButton);
    EXPECT_EQ(run.Page(), 0) << "the page button waits for a player who may move";
    hand_->Click(run.pageEdit);
    hand_->Key(platform::VK_END);
    hand_->Key(platform::VK_BACK);
    hand_->Type(u"2");
    hand_->Key(platform::VK_RETURN);
    SetReservedAction(0);
    EXPECT_EQ(run.Page(), 1) << "the typed page";
    EXPECT_EQ(run.list.GetCount(), 2);
    EXPECT_EQ(std::u16string(run.pageEdit.GetText()), u"2");
}

// The quest window's auto-run to the hunt's field asks first; the answer
// starts the run only while the player may move: a player who began to
// trade, was stunned or took part in an event in the meantime stays where he is and
// the searched route is dropped.
TEST_F(MapWindowsRoadTest, TheQuestWindowsAutoRunStartsOnlyWhileThePlayerMayMove) {
    const std::string layouts = tools::SampleWindowParamDocument();
    ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
    for (const auto& [name, text] : tools::SampleGameTables()) {
        if (name == "quest.csv") {
            ASSERT_TRUE(CQuestContainer::Instance().LoadQuests(text.data(), text.size()));
        }
    }
    OnMiniMapMapChanged();
    QuestState hunt;
    hunt.questId = 3;  // a hunt
    hunt.state = kQuestStateRunning;
    hunt.places = {kFord, 0, 0};
    hunt.clientNpc = kNpcId;
    const QuestState before = GetOwnQuestState();
    GetOwnQuestState() = hunt;
    CWorldNodeManager& routes = CWorldNodeManager::Instance();
    const struct {
        const char* what;
        std::function<void(bool)> hold;
    } holds[] = {
        {"trading", [this](bool on) { me_->SetTrading(on); }},
        {"stunned", [this](bool on) { me_->SetStatusWord(0, on ? 0x2u : 0u); }},
        {"in an event", [](bool on) { SetEventCommandCompletion(on ? 1 : 0, nullptr, 0); }},
    };
    for (const auto& h : holds) {
        SCOPED_TRACE(h.what);
        OpenQuestWnd();
        ASSERT_TRUE(IsQuestWndOpen());
        CQuestInfoWnd& window = CQuestInfoWnd::Instance();
        ASSERT_TRUE(window.autoRunButton.IsEnabled()) << "a route leads to the ford";
        hand_->Click(window.autoRunButton);
        ASSERT_FALSE(GetOpenMsgBoxes().empty()) << "the run is asked for";
        EXPECT_EQ(routes.TargetMap(), kFord);
        h.hold(true);
        hand_->Click(test_hand::NewestMsgBoxButton(true));
        EXPECT_FALSE(me_->IsFollowingRoute()) << "the held player does not run";
        EXPECT_TRUE(routes.Route().empty()) << "the route is dropped";
        h.hold(false);

        hand_->Click(window.autoRunButton);
        ASSERT_FALSE(GetOpenMsgBoxes().empty());
        hand_->Click(test_hand::NewestMsgBoxButton(true));
        EXPECT_TRUE(me_->IsFollowingRoute()) << "a free player runs";
        EXPECT_EQ(me_->GetGoalCell().x, 60) << "to the gate";
        me_->StopRouteSearch(true);
        routes.ClearRoute();
        CloseQuestWnd();
    }
    GetOwnQuestState() = before;
    WindowParamDoc::Instance().Clear();
}

}  // namespace

