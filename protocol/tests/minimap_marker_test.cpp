// The server's minimap marker through the game receive table: played on the
// open minimap in place of the markers before it; a closed minimap, a cell
// off the map, an effect id past the signed range and a record cut short
// change nothing and keep the connection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/ground_attribute.h"
#include "game/tests/game_fixture.h"
#include "protocol/tests/game_message_fixture.h"
#include "tools/realm/field_state_records.h"
#include "ui/toolkit/ui_state.h"
#include "windows/guide/map_search.h"
#include "windows/guide/mini_map.h"

namespace {

// Each test builds a server record, passes it to Parse, and then reads the minimap singleton to
// see whether the marker was taken. The fixture opens the minimap on a grid of 64 by 48 cells with
// slot 0 already in use, so a test can see both a new timed marker appear and the old slot being
// cleared. Rejected records still have to return 0 from Parse. The grid size, the minimap and the
// desktop are process-wide state, so TearDown puts each of them back.
constexpr int32_t kMapWidth = 64;
constexpr int32_t kMapHeight = 48;

class MiniMapMarkerTest : public protocol_test::GameMessageTestOn<game_test::LogFixture> {
protected:
    void SetUp() override {
        GameMessageTestOn::SetUp();
        // A desktop that is already installed is used as it is; the fixture's own is created only
        // when there is none, and TearDown tells the two cases apart by IsCreated and by comparing
        // the address.
        if (vanta::CCtrlBase::GetDesktop() == nullptr) {
            vanta::CCtrlDesktop::SetInstance(&desktop_);
            ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                      nullptr, 0),
                      1);
        }
        CGroundAttribute::SetGridSize(kMapWidth, kMapHeight);
        OpenMiniMap();
        ASSERT_TRUE(IsMiniMapOpen());
        // A marker of a story window in slot 0: the server's marker clears it.
        CMiniMap::Instance().SetMarker(0, 1804, 9, 9, 60000, 0);
    }
    void TearDown() override {
        CloseMiniMap();
        ResetMiniMapPlacement();
        CGroundAttribute::SetGridSize(0, 0);
        if (desktop_.IsCreated()) desktop_.Destroy();
        if (vanta::CCtrlBase::GetDesktop() == &desktop_) vanta::CCtrlDesktop::SetInstance(nullptr);
        GameMessageTestOn::TearDown();
    }
    static const std::vector<MiniMapMarker>& Timed() { return CMiniMap::Instance().TimedEffects(); }
    static bool SlotCleared() { return !CMiniMap::Instance().Markers()[0].used; }
    static bool SameMarker(const MiniMapMarker& m, int32_t effect, int32_t x, int32_t y) {
        // The floats can be compared exactly because no frame runs between Parse and the check:
        // the elapsed time is still 0 and the duration is the untouched 5000 ms.
        return m.effectId == effect && m.cellX == x && m.cellY == y && m.durationMs == 5000.0f && m.elapsedMs == 0.0f;
    }

    vanta::CCtrlDesktop desktop_;
};

TEST_F(MiniMapMarkerTest, AMarkerReplacesTheMarkersBeforeIt) {
    EXPECT_EQ(Parse(realm::MiniMapMarkerRecord(3, 4, 1804)), 0);
    ASSERT_EQ(Timed().size(), 1u);
    EXPECT_TRUE(SameMarker(Timed()[0], 1804, 3, 4));
    EXPECT_TRUE(SlotCleared());
    // Cell (63, 47) is the last one on the grid, so the range check has to accept size minus one.
    EXPECT_EQ(Parse(realm::MiniMapMarkerRecord(kMapWidth - 1, kMapHeight - 1, 5365)), 0);
    ASSERT_EQ(Timed().size(), 1u) << "the earlier marker was cleared first";
    EXPECT_TRUE(SameMarker(Timed()[0], 5365, kMapWidth - 1, kMapHeight - 1));
}

TEST_F(MiniMapMarkerTest, AClosedMinimapTakesNoMarker) {
    CloseMiniMap();
    EXPECT_EQ(Parse(realm::MiniMapMarkerRecord(3, 4, 1804)), 0);
    EXPECT_TRUE(Timed().empty());
}

TEST_F(MiniMapMarkerTest, MarkersOffTheMapOrPastTheEffectRangeAreDropped) {
    // This accepted marker at (1, 2) is the baseline: a rejected record must be turned away before
    // the old markers are cleared, or the list would be empty afterwards.
    ASSERT_EQ(Parse(realm::MiniMapMarkerRecord(1, 2, 1804)), 0);
    struct Case {
        std::vector<uint8_t> record;
        const char16_t* logged;
    };
    std::vector<uint8_t> cut = realm::MiniMapMarkerRecord(5, 5, 1804);
    cut.resize(cut.size() - 2);
    // The first two cases are each one step past an edge, with x equal to 64 or y equal to 48.
    // 0x80000000 is 2147483648, one more than the largest signed 32-bit value, and the log shows
    // it unsigned.
    const Case cases[] = {
        {realm::MiniMapMarkerRecord(kMapWidth, 0, 1804), u"(64, 0) outside the map"},
        {realm::MiniMapMarkerRecord(0, kMapHeight, 1804), u"(0, 48) outside the map"},
        {realm::MiniMapMarkerRecord(255, 255, 1804), u"(255, 255) outside the map"},
        {realm::MiniMapMarkerRecord(5, 5, 0x80000000u), u"effect id 2147483648"},
        {cut, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(c.record), 0);
        ASSERT_EQ(Timed().size(), 1u);
        EXPECT_TRUE(SameMarker(Timed()[0], 1804, 1, 2)) << "the marker before stays";
        // The cut record has no expected text, so only its lack of effect is checked.
        if (c.logged != nullptr) {
            EXPECT_NE(ClientLogText().find(c.logged), std::u16string::npos);
        }
    }
    // Without a map every cell is off it.
    CGroundAttribute::SetGridSize(0, 0);
    EXPECT_EQ(Parse(realm::MiniMapMarkerRecord(0, 0, 1804)), 0);
    ASSERT_EQ(Timed().size(), 1u);
    EXPECT_TRUE(SameMarker(Timed()[0], 1804, 1, 2));
}

}  // namespace
