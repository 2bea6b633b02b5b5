// The realm's scripted field characters: their records around the own
// character and the timetable that sends them.
#include "tools/realm/field_characters.h"

#include "tools/realm/field_events.h"
#include "tools/realm/player_records.h"
#include "tools/realm/game_peer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include "tools/realm/tests/record_id.h"

namespace {

using realm_test::IdOf;
uint32_t U32At(const std::vector<uint8_t>& record, size_t at) {
    return static_cast<uint32_t>(record[at] << 24 | record[at + 1] << 16 | record[at + 2] << 8 | record[at + 3]);
}

TEST(RealmFieldCharacters, PlayersMonstersAndAnNpcStandAroundTheOwnCellThenMoveAndLeave) {
    const std::vector<realm::FieldStep> steps = realm::FieldCharacterScript(50, 50, 64);
    std::map<uint16_t, int> counts;
    std::set<uint32_t> placed;
    uint32_t last = 0;
    for (const realm::FieldStep& step : steps) {
        EXPECT_GE(step.atMs, last) << "in time order";
        last = step.atMs;
        const uint16_t id = IdOf(step.record);
        ++counts[id];
        if (id == 4620 || id == 4640) {
            const uint32_t object = U32At(step.record, 2);
            placed.insert(object);
            const size_t cell = id == 4620 ? 6 : 10;
            EXPECT_LE(std::abs(step.record[cell] - 50), 4) << object;
            EXPECT_LE(std::abs(step.record[cell + 1] - 50), 4) << object;
        }
        if (id == 4625 || id == 4645) {
            EXPECT_TRUE(placed.contains(U32At(step.record, 2))) << "only what was placed";
        }
    }
    EXPECT_EQ(counts[4620], 2);
    EXPECT_GE(counts[4640], 3);
    EXPECT_EQ(counts[1504], 5) << "the gatekeeper, the merchant, the stylist, the smith and the mender";
    EXPECT_EQ(counts[4601], 2);
    EXPECT_EQ(counts[4625] + counts[4645], 2);
    // A walk goes to a cell centre in world units: cell (53, 52) of 64 is
    // x 53 * 100 + 50 - 3200, z 3200 - (52 * 100 + 50).
    for (const realm::FieldStep& step : steps) {
        if (IdOf(step.record) != 4601 || U32At(step.record, 2) != realm::kFieldPlayers[0].id) continue;
        EXPECT_EQ(static_cast<int16_t>(step.record[6] << 8 | step.record[7]), 2150);
        EXPECT_EQ(static_cast<int16_t>(step.record[8] << 8 | step.record[9]), -2050);
    }
}

// The field players are named and answer their details with their names;
// their ids lie above every own id (1001 + lobby slot 0..3); an unknown id
// gets the fallback name.
TEST(RealmFieldCharacters, FieldPlayersAreNamedAndApartFromTheOwnIds) {
    const realm::GamePeer peer(realm::GamePeerScript{});
    for (const realm::FieldPlayer& p : realm::kFieldPlayers) {
        EXPECT_GT(p.id, realm::kOwnObjectIdLast);
        EXPECT_STREQ(realm::FieldPlayerName(p.id), p.name);
        EXPECT_EQ(peer.DetailNameOf(p.id), p.name);
    }
    EXPECT_STRNE(realm::kFieldPlayers[0].name, realm::kFieldPlayers[1].name);
    EXPECT_EQ(realm::FieldPlayerName(realm::kOwnObjectIdBase), nullptr);
    EXPECT_EQ(peer.DetailNameOf(realm::kOwnObjectIdBase), "Traveller") << "before any character entered";
}

// The apple is dropped after the map change, on the cell east of the new
// cell, as item 100 with no possessor, and no scripted record takes it away.
TEST(RealmFieldEvents, TheAppleFollowsTheMapChangeAndStays) {
    const std::vector<realm::FieldEvent> events = realm::FieldEventScript({1001, 10010000, 50, 40});
    uint32_t mapChangeAt = 0;
    const realm::FieldEvent* drop = nullptr;
    for (const realm::FieldEvent& e : events) {
        if (IdOf(e.record) == 4605) mapChangeAt = e.atMs;
        if (IdOf(e.record) == 2005) drop = &e;
        EXPECT_NE(IdOf(e.record), 2015) << "the apple leaves only when picked up";
    }
    ASSERT_NE(drop, nullptr);
    EXPECT_GT(drop->atMs, mapChangeAt);
    EXPECT_EQ(U32At(drop->record, 2), realm::kFieldEventGroundItemId);
    EXPECT_EQ(U32At(drop->record, 6), 100u);
    EXPECT_EQ(drop->record[10], 50 + realm::kFieldEventCellStep + 1);
    EXPECT_EQ(drop->record[11], 40);
    EXPECT_EQ(drop->record[23], 1) << "no possessor name: a count of one";
    EXPECT_EQ(drop->record[24], 0) << "no possessor name: its zero byte alone";
    const std::vector<uint8_t> picked = realm::GroundItemPickedRecord(realm::kFieldEventGroundItemId, 1001);
    EXPECT_EQ(IdOf(picked), 2015);
    EXPECT_EQ(U32At(picked, 7), 1001u);
}

TEST(RealmFieldCharacters, DueRecordsGoOutInOrderAndARefusedOneWaits) {
    realm::FieldCharacters field;
    EXPECT_FALSE(field.Started());
    field.Start(4294967000u, realm::kFieldMeadowMapId, 10, 10, 64);  // across the tick counter's wrap
    std::vector<uint16_t> sent;
    bool refuse = true;
    const auto send = [&](const std::vector<uint8_t>& record) {
        if (refuse) return false;
        sent.push_back(IdOf(record));
        return true;
    };
    field.Tick(4294967000u + 400, send);
    EXPECT_EQ(sent.size(), 0u);
    refuse = false;
    field.Tick(4294967000u + 400, send);
    EXPECT_EQ(sent.size(), 10u) << "the first placements";
    field.Tick(4294967000u + 2999, send);
    EXPECT_EQ(sent.size(), 10u);
    field.Tick(100000, send);
    EXPECT_TRUE(field.Done());
    EXPECT_EQ(sent.size(), realm::FieldCharacterScript(10, 10, 64).size());
}

TEST(RealmFieldCharacters, EachMapPlacesItsOwnCastAtTheCellThePlayerArrivedAt) {
    // The peer follows the map changes it sends; the placement reads the
    // map it holds then.
    realm::FieldMapPlace place{realm::kFieldMeadowMapId, 50, 50};
    place.Note(realm::CharaLevelRecord(1001, 3, 1, 0));
    EXPECT_EQ(place.mapId, realm::kFieldMeadowMapId) << "other records leave the place";
    const auto npcsAndPlayers = [](const std::vector<realm::FieldStep>& steps) {
        std::multiset<uint16_t> ids;
        for (const realm::FieldStep& s : steps) ids.insert(IdOf(s.record));
        return ids;
    };
    struct Case {
        uint32_t map;
        size_t npcs;     // 1504
        size_t players;  // 4620
        size_t monsters; // 4640
    };
    const Case cases[] = {
        {realm::kFieldMeadowMapId, 5, 2, 4},  // the meadow's whole cast (one rabbit comes back)
        {realm::kFieldFordMapId, 0, 1, 1},    // a player by the stones and a rabbit
        {110010000, 0, 0, 0},                 // the partner-protect stage places its own
        {120740000, 0, 0, 0},                 // the story field
    };
    for (const Case& c : cases) {
        place.Note(realm::MapChangeRecord(c.map, 6, 50));
        ASSERT_EQ(place.mapId, c.map);
        EXPECT_EQ(place.cellX, 6);
        EXPECT_EQ(place.cellY, 50);
        const std::multiset<uint16_t> ids =
            npcsAndPlayers(realm::FieldCharacterScriptOfMap(place.mapId, place.cellX, place.cellY, 64));
        EXPECT_EQ(ids.count(1504), c.npcs) << c.map;
        EXPECT_EQ(ids.count(4620), c.players) << c.map;
        EXPECT_EQ(ids.count(4640), c.monsters) << c.map;
    }
    // A map without a cast still counts as started: nothing to send, done.
    realm::FieldCharacters field;
    field.Start(0, 110010000, 6, 50, 64);
    EXPECT_TRUE(field.Started());
    EXPECT_TRUE(field.Done());
}

}  // namespace
