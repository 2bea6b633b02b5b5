// The map windows' rules: the two flags of "mapname.csv", the facing steps,
// the minimap's view geometry and window style, its mark list, and the map
// information window's pages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/misc_tables.h"
#include "data/monster_npc_tables.h"
#include "field/ground_attribute.h"
#include "data/world_map_tables.h"
#include "windows/guide/auto_run_wnd.h"
#include "windows/guide/map_icon_wnd.h"
#include "windows/guide/map_info_wnd.h"
#include "windows/guide/mini_map_state.h"
#include "windows/guide/stamp_cards.h"

namespace {

TEST(MapNameFlagsTest, ColumnsFourAndTenOfTheMapsRow) {
    const std::string csv =
        "10010000,Meadow,0,0,1,10010000,0,0,0,0,2\r\n"
        "10011000,Ford,0,0,0\r\n"                    // no tenth column
        "50001000,Base,0,0,3,0,0,0,0,0,0\r\n"        // kind 7: found by the whole thousand
        "110002000,Stage,0,0,5,0,0,0,0,0,7\r\n"      // kind 17: the world map flag by the thousand
        "120005000,Story,0,0,6,0,0,0,0,0,4\r\n"      // kind 18: rows compared by the thousand
        "10012000,Cut,0,0,123456789,0,0,0,0,0,0\r\n";
    struct Case {
        int32_t mapId;
        int32_t column;
        int32_t flag;
    };
    const Case cases[] = {
        {10010000, 4, 1}, {10010000, 10, 2}, {10011000, 4, 0}, {10011000, 10, 0}, {10099000, 4, 0},
        {50001234, 4, 3}, {110002001, 4, 5}, {110002001, 10, 0}, {120005123, 4, 6}, {120005123, 10, 4},
        {10012000, 4, 12345678},  // eight characters of the text at most
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindMapNameFlag(csv.data(), csv.size(), c.mapId, c.column), c.flag) << c.mapId << " " << c.column;
    }
    EXPECT_EQ(FindMapNameFlag(nullptr, 0, 10010000, 4), 0);
    EXPECT_EQ(FindMapNameFlag("garbage", 7, 10010000, 4), 0);
}

TEST(MapNameFlagsTest, FacingStepsOf22AndAHalfDegrees) {
    const float kDeg = 0.017453292f;
    EXPECT_EQ(GetDirectionIndex16(-0.1f), 0);
    EXPECT_EQ(GetDirectionIndex16(5.9f), 0) << "338 degrees";
    EXPECT_EQ(GetDirectionIndex16(337.2f * kDeg), 14);
    EXPECT_EQ(GetDirectionIndex16(0.0f), 0);
    EXPECT_EQ(GetDirectionIndex16(90.5f * kDeg), 4);
    EXPECT_EQ(GetDirectionIndex16(180.5f * kDeg), 8);
    EXPECT_FLOAT_EQ(GetMiniMapScale(10060000), 0.5f);
    EXPECT_FLOAT_EQ(GetMiniMapScale(12021500), 0.6818182f);
    EXPECT_FLOAT_EQ(GetMiniMapScale(10010000), 1.0f);
}

TEST(MiniMapViewTest, SmallMapsAreCentredAndLargeMapsScrollWithTheMarks) {
    EXPECT_EQ(MiniMapPictureOffset(128, 100), 14);
    EXPECT_EQ(MiniMapPictureOffset(128, 300), 0);
    // A click on the view's centre of a 100-cell map: origin 100 - 128 plus the offset.
    EXPECT_EQ(MiniMapCellAt(64, 50, 100, 128), 50);
    struct Case {
        int32_t own, size, view, start, point;
    };
    const Case cases[] = {
        {10, 300, 128, 0, 11},     // near the start: the picture stays, the point moves
        {150, 300, 128, 86, 64},   // in the middle: the picture scrolls under a fixed point
        {290, 300, 128, 172, 118}, // near the end
        {150, 300, 256, 22, 128},  // a large view on a map over 256 cells scrolls as well
        {299, 300, 256, 44, 255},
        {50, 100, 128, 0, 51},     // smaller than the view: no scrolling
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MiniMapShownStart(c.own, c.size, c.view), c.start) << c.own << "/" << c.size;
        EXPECT_EQ(MiniMapOwnPoint(c.own, c.size, c.view), c.point) << c.own << "/" << c.size;
        // Once the picture scrolls, the own point is over the own cell and
        // a click there picks it.
        if (c.size > c.view && c.start > 0) {
            EXPECT_EQ(c.start + c.point, c.own);
            EXPECT_EQ(MiniMapCellAt(c.point, c.own, c.size, c.view), c.own);
        }
    }
    EXPECT_TRUE(MiniMapOutsideView(200, 50, 300, 128)) << "far outside the small view";
    EXPECT_FALSE(MiniMapOutsideView(110, 50, 300, 128));
    EXPECT_FALSE(MiniMapOutsideView(127, 10, 300, 128)) << "the view starts at 0 near the edge";
    EXPECT_EQ(MiniMapClampMark(300, 256, 10, 0), 251) << "just outside: drawn at the edge";
    EXPECT_EQ(MiniMapClampMark(-5, 256, 10, 1), 10);
    EXPECT_EQ(MiniMapClampMark(100, 256, 10, 0), 100);
}

TEST(MiniMapStyleTest, TheStyleFollowsTheMapsSizeKindAndFlags) {
    struct Case {
        int32_t kind, w, h;
        bool large;
        int32_t worldMapFlag;
        bool position;
        uint32_t style;
        int32_t smallMap;
    };
    const Case cases[] = {
        {1, 100, 100, true, 1, true, kMiniMapBaseStyle, 1},
        {1, 200, 200, false, 1, true, kMiniMapBaseStyle + 0x4000, 0},
        {1, 200, 200, true, 1, true, kMiniMapBaseStyle + 0x14000, 0},
        {1, 200, 200, true, 1, false, kMiniMapBaseStyle + 0x4000, 0},
        {1, 100, 100, false, 0, true, kMiniMapHiddenStyle, 1},
        {8, 0, 0, true, 1, false, 0x52C1C000, -1},
        {8, 0, 0, false, 0, false, kMiniMapHiddenStyle, -1},
        {16, 300, 300, true, 0, false, 0x52C0C000, -1},
    };
    for (const Case& c : cases) {
        MiniMapStyleInput in;
        in.kind = c.kind;
        in.width = c.w;
        in.height = c.h;
        in.large = c.large;
        in.mapId = 10010000;
        in.worldMapFlag = c.worldMapFlag;
        in.hasWorldMapPosition = c.position;
        const MiniMapStyleResult r = MiniMapWindowStyle(in);
        EXPECT_EQ(r.style, c.style) << c.kind << " " << c.w;
        EXPECT_EQ(r.smallMap, c.smallMap) << c.kind << " " << c.w;
    }
    // Large is refused on a small map but stays preferred for the next one.
    MiniMapState state;
    state.largePreferred = true;
    EXPECT_FALSE(state.WantsLargeStyle(1, 100, 100, false));
    EXPECT_TRUE(state.largePreferred);
    EXPECT_TRUE(state.WantsLargeStyle(1, 200, 200, false));
    EXPECT_FALSE(state.WantsLargeStyle(11, 200, 200, false)) << "a room without a picture";
    EXPECT_FALSE(state.largePreferred);
}

TEST(MiniMapMarksTest, OneMarkPerNpcAndGateAtItsFirstCellInRowOrder) {
    const std::string npcs = "10000001,Gatekeeper,10010000,0,0,0,1.0,0,0,30001,111\r\n";
    CNPCContainer::Instance().Load(npcs.data(), npcs.size());
    CGroundAttribute::SetGridSize(8, 8);
    CGroundAttribute& grid = CGroundAttribute::Current();
    grid.SetCellLayer(5, 1, 10000001, kLayerNpc);
    grid.SetCellLayer(2, 2, 10000001, kLayerNpc);  // later in row order
    grid.SetCellLayer(6, 0, 12345678, kLayerNpc);  // never marked
    grid.SetCellLayer(3, 3, 10009999, kLayerNpc);  // no NPC record: no name
    grid.GetCell(7, 4)->eventId = 10010001;
    grid.GetCell(7, 5)->eventId = 10010001;
    grid.GetCell(1, 6)->eventId = 90000731;
    grid.GetCell(2, 6)->eventId = 20000000;        // not a gate
    std::vector<int32_t> info;
    const std::vector<MiniMapMark> marks = BuildMiniMapMarks(grid, &info);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].id, 10000001);
    EXPECT_EQ(marks[0].x, 5);
    EXPECT_EQ(marks[0].y, 1);
    EXPECT_EQ(marks[0].name, u"Gatekeeper");
    EXPECT_EQ(marks[1].id, 10009999);
    EXPECT_TRUE(marks[1].name.empty());
    EXPECT_EQ(marks[2].kind, kMiniMapGateMark);
    EXPECT_EQ(marks[2].y, 4);
    EXPECT_EQ(marks[3].id, 90000731);
    EXPECT_EQ(info, (std::vector<int32_t>{10000001, 10009999, 10010001, 90000731}));
    CGroundAttribute::SetGridSize(0, 0);
}

TEST(MiniMapMarksTest, TheTooltipNamesTheNpcsWhoseSpriteBoxHoldsTheCursorsCell) {
    const std::vector<MiniMapMark> marks = {
        {40, 40, kMiniMapNpcMark, u"Brandt", 10000001},
        {46, 40, kMiniMapNpcMark, u"Ilse", 10000002},
        {40, 40, kMiniMapGateMark, u"", 10010001},  // gates name nothing
        {90, 90, kMiniMapNpcMark, u"Mira", 10000003},
        {41, 41, kMiniMapNpcMark, u"", 10000004},  // no record: no name
    };
    // Sprite 8 x 8: half 4, grown by 4: a cell within 8 of the mark.
    struct Case {
        int32_t x, y;
        std::u16string text;
    };
    const Case cases[] = {
        {40, 40, u"Brandt\nIlse"}, {32, 40, u"Brandt"}, {31, 40, u""},     {54, 40, u"Ilse"},
        {55, 40, u""},              {90, 98, u"Mira"},   {90, 99, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(MiniMapTipNames(marks, c.x, c.y, 4, 4), c.text) << c.x << "," << c.y;
    std::vector<MiniMapMark> crowd(200, MiniMapMark{5, 5, kMiniMapNpcMark, u"Wanderer", 1});
    EXPECT_EQ(MiniMapTipNames(crowd, 5, 5, 4, 4).size(), 1023u) << "cut at 1023 characters";
}

TEST(MapInfoPagesTest, EightRowsToAPageWrappingAtBothEnds) {
    EXPECT_EQ(MapInfoPageCount(0), 1);
    EXPECT_EQ(MapInfoPageCount(8), 1);
    EXPECT_EQ(MapInfoPageCount(17), 3);
    EXPECT_EQ(MapInfoRowsOnPage(17, 3), 1);
    EXPECT_EQ(MapInfoRowsOnPage(17, 2), 8);
    EXPECT_EQ(MapInfoPageCount(800), 99);
    EXPECT_EQ(MapInfoTurnPage(3, 3, true), 1);
    EXPECT_EQ(MapInfoTurnPage(1, 3, false), 3);
    EXPECT_EQ(MapInfoTurnPage(1, 3, true), 2);
}

TEST(MapInfoPagesTest, EntriesTakeTheirLayoutFromTheTextsTheyHave) {
    const std::string rows = "1,Inn,Rest here,10\r\n2,Well,,10\r\n3,,Only a detail,10\r\n4,,,10\r\n";
    CMapObjIconContainer::Instance().Load(rows.data(), rows.size());
    MapInfoList& list = MapInfoList::Instance();
    list.Clear();
    for (int32_t id : {1, 2, 3, 4, 99}) list.Add(id);
    ASSERT_EQ(list.Entries().size(), 4u) << "an id without a row adds nothing";
    EXPECT_EQ(list.Entries()[0].layout, 0);
    EXPECT_EQ(list.Entries()[1].layout, 1);
    EXPECT_EQ(list.Entries()[2].layout, 2);
    EXPECT_EQ(list.Entries()[3].layout, 255);
    list.Clear();
}

TEST(AutoRunRulesTest, PagesTimeAndPathPieces) {
    EXPECT_EQ(AutoRunPageCount(21), 3);
    EXPECT_EQ(AutoRunPageCount(0), 0);
    EXPECT_EQ(AutoRunTurnPage(2, 3, true), 0);
    EXPECT_EQ(AutoRunTurnPage(0, 3, false), 2);
    EXPECT_EQ(AutoRunTurnPage(0, 0, true), 0);
    EXPECT_EQ(AutoRunSeconds(120, 200.0f), 60);
    EXPECT_FALSE(AutoRunSeconds(120, 0.0f).has_value()) << "a player who does not move has no time";
    EXPECT_FALSE(AutoRunSeconds(120, -1.0f).has_value());
    // Sides: 0 top, 1 bottom, 2 right, 3 left.
    const int32_t pieces[][3] = {{0, -1, 9}, {1, -1, 7}, {0, 1, 1}, {2, -1, 6}, {0, 2, 4}, {1, 2, 3},
                                 {3, -1, 8}, {0, 3, 5}, {1, 3, 2}, {2, 3, 0}, {2, 2, 6}};
    for (const auto& p : pieces) EXPECT_EQ(AutoRunPathPiece(p[0], p[1]), p[2]) << p[0] << " " << p[1];
}

// Three path points of maps A, B and C: the start picture, a piece a cell,
// the end picture. With the player on map B the way up to B's point is the
// travelled set, the rest the remaining set; on the first map all remains.
TEST(AutoRunRulesTest, ThePathIsTravelledUpToTheCurrentMapsPoint) {
    constexpr int32_t kA = 10010000, kB = 10011000, kC = 10012000;
    const std::vector<RoutePathPoint> points{{kA, 0, 0}, {kB, 2, 0}, {kC, 2, 1}};
    // (1, 0): entered from the left, left to the right: piece 0; (2, 0):
    // entered from the left, left by the bottom: piece 2.
    EXPECT_EQ(AutoRunPathCells(points, kB, kA),
              (std::vector<AutoRunPathCell>{{0, 0, 3203}, {1, 0, 3215}, {2, 0, 3207}, {2, 1, 3204}}));
    for (const int32_t current : {kA, 0}) {
        EXPECT_EQ(AutoRunPathCells(points, current, kA),
                  (std::vector<AutoRunPathCell>{{0, 0, 3203}, {1, 0, 3205}, {2, 0, 3207}, {2, 1, 3204}}))
            << current;
    }
    EXPECT_EQ(AutoRunPathCells({{kA, 3, 3}}, 0, kA), (std::vector<AutoRunPathCell>{{3, 3, 3204}}))
        << "one point: only the end picture";
}

TEST(AutoRunRulesTest, TheRoutesMapsFeesAndItems) {
    // Three maps: the meadow's gate (fee 30, item 10042800), the ford's
    // crossing (item 5001), the harbour.
    const std::string nodes =
        "1,10010000,30,10042800,0,2,1\r\n2,10011000,0,0,0,3,1\r\n3,10011000,5,5001,0,4,1\r\n4,10012000,0,0,0\r\n";
    ASSERT_TRUE(CWorldMapNodeContainer::Instance().Load(nodes.data(), nodes.size()));
    const WorldRoute route{{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    const AutoRunRoute race3 = BuildAutoRunRoute(route, 3);
    EXPECT_EQ(race3.maps, (std::vector<int32_t>{10010000, 10011000, 10012000}));
    EXPECT_EQ(race3.fee, 35);
    EXPECT_EQ(race3.items, (std::vector<int32_t>{10042800, 5001}));
    EXPECT_EQ(BuildAutoRunRoute(route, 1).items, std::vector<int32_t>{5001}) << "the race item only for race 3";
    EXPECT_EQ(BuildAutoRunRoute(route, -1).items.size(), 2u) << "without an own player every item is listed";
    const std::string none;
    CWorldMapNodeContainer::Instance().Load(none.data(), none.size());
}

TEST(StampPressTest, TheStampShrinksOntoTheCardAndFades) {
    EXPECT_FLOAT_EQ(StampPressAt(0).scale, 3.0f);
    EXPECT_FLOAT_EQ(StampPressAt(0).alpha, 0.0f);
    EXPECT_FLOAT_EQ(StampPressAt(300).scale, 2.0f);
    EXPECT_FLOAT_EQ(StampPressAt(250).alpha, 0.5f);
    EXPECT_FLOAT_EQ(StampPressAt(550).alpha, 1.0f);
    EXPECT_FLOAT_EQ(StampPressAt(600).scale, 1.0f);
    EXPECT_FLOAT_EQ(StampPressAt(800).alpha, 0.5f);
    EXPECT_FALSE(StampPressAt(999).finished);
    EXPECT_TRUE(StampPressAt(1000).finished);
}

TEST(MapIconRulesTest, TheGardenIconFollowsTheBagAndTheMap) {
    struct Case {
        int32_t bits, before, after;
    };
    const Case cases[] = {{0, 1, -1}, {1, 1, 0}, {2, 0, 1}, {3, -1, 0}, {3, 1, 1}, {3, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(GardenIconSelection(c.bits, c.before), c.after) << c.bits << " " << c.before;
    EXPECT_EQ(GardenIconPicture(-1, true, true), 3333);
    EXPECT_EQ(GardenIconPicture(0, true, false), 3327);
    EXPECT_EQ(GardenIconPicture(1, true, true), 3331);
    EXPECT_EQ(GardenIconPicture(1, false, true), 3332) << "not usable here";
}

}  // namespace
