// The map environment file: both chunk forms, damaged chunks dropped, and
// what a load and the following environment tick apply.
#include "field/map_env_record.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/thread/lock_manager.h"
#include "effect/lens_flare.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/field_map.h"
#include "field/ground_attribute.h"
#include "field/map_services.h"
#include "field/scene_script.h"
#include "field/tests/field_archives.h"
#include "field/weather.h"
#include "platform/gfx/d3d_constants.h"
#include "session/game_session.h"
#include "session/sessions.h"
#include "tools/field_env_samples.h"

namespace {

using tools::EseBuilder;

std::vector<uint8_t> Bytes(const EseBuilder& b) { return b.Build(); }

// A well-formed entry that the tests change one field at a time. On a 10 x 10 grid its cell (3, 4)
// has its centre at (-150, 50), and its interval runs from 100 to 300 ms.
EseBuilder::Ambient Bell() {
    EseBuilder::Ambient a;
    a.soundId = 2020;
    a.column = 3;
    a.row = 4;
    a.shortestMs = 100;
    a.longestMs = 300;
    a.flags = 1;
    return a;
}

TEST(EseChunkListTest, ReadsBothChunkForms) {
    // The same two chunks are written in both forms. The version decides the size of the chunk
    // header, so finding the second chunk shows that the reader stepped over the first one
    // correctly.
    for (uint32_t version : {1u, 2u}) {
        EseBuilder b;
        b.version = version;
        b.Add(2, EseBuilder::FogChunk(0, 1, 0xFF102030, 10.0f, 20.0f), 3);
        b.Add(5, {1}, 3);
        EseChunkList list;
        ASSERT_TRUE(list.Parse(Bytes(b)));
        ASSERT_EQ(list.Count(), 2u) << version;
        const EseChunk* fog = list.Find(2);
        ASSERT_NE(fog, nullptr);
        // The fog data is two single bytes, a four-byte colour and two four-byte floats: 1 + 1 + 4
        // + 4 + 4 = 14.
        EXPECT_EQ(fog->data.size(), 14u);
        // A version-1 chunk counts one item whatever the writer meant.
        EXPECT_EQ(fog->itemCount, version == 1 ? 1u : 3u);
        EXPECT_EQ(list.Find(7), nullptr);
    }
}

TEST(EseChunkListTest, ChunksRunningPastTheEndEndTheList) {
    EseBuilder b;
    b.Add(5, {1});
    b.Add(2, EseBuilder::FogChunk(0, 1, 0, 1, 2));
    std::vector<uint8_t> bytes = Bytes(b);
    struct Case {
        size_t keep;
        size_t chunks;
    };
    // Whole file; cut inside the second chunk's data; inside its header;
    // before any chunk.
    const size_t first = 8 + 12 + 1;
    // The file is 8 + (12 + 1) + (12 + 14) = 47 bytes. Keeping 44 leaves 11 of the 14 fog bytes,
    // keeping 26 leaves 5 of the second chunk's 12 header bytes, and 6 bytes do not even fill the
    // file header. A chunk that is not whole is left out, and those before it stay.
    for (const Case& c : {Case{bytes.size(), 2}, Case{bytes.size() - 3, 1}, Case{first + 5, 1}, Case{6, 0}}) {
        EseChunkList list;
        list.Parse(std::span<const uint8_t>(bytes.data(), c.keep));
        EXPECT_EQ(list.Count(), c.chunks) << c.keep;
    }
    // A count of 0 or below gives no chunks; a huge count stops at the data.
    for (uint32_t count : {0u, 0x80000000u, 0x7FFFFFFFu}) {
        std::vector<uint8_t> copy = bytes;
        // Bytes 4 to 7 hold the chunk count, which is read as signed: 0x80000000 is negative and
        // gives nothing, while 0x7FFFFFFF is positive and is bounded only by the data that
        // follows.
        std::memcpy(copy.data() + 4, &count, 4);
        EseChunkList list;
        list.Parse(copy);
        EXPECT_EQ(list.Count(), count == 0x7FFFFFFFu ? 2u : 0u) << count;
    }
}

TEST(MapEnvContentTest, DamagedChunksAreDroppedAndTheRestKept) {
    EseBuilder b;
    std::vector<uint8_t> ambient = EseBuilder::AmbientChunk(7, {Bell(), Bell()});
    // One missing byte in the second bell drops the entire ambient chunk, so the intact first bell
    // is not kept either.
    ambient.resize(ambient.size() - 1);  // the second entry is cut short
    b.Add(1, ambient);
    b.Add(2, {1, 1, 0});  // 3 of 14 fog bytes
    b.Add(3, EseBuilder::NameChunk({"intro"}, 72));
    std::vector<uint8_t> weather = EseBuilder::NameChunk({"rain", "wind"}, 84);
    // A name chunk has 16 bytes before its names, and each weather name takes 84, so the cut falls
    // exactly between two names. The count of 2 then disagrees with the size, and that alone drops
    // the chunk.
    weather.resize(16 + 84);  // counts two names, holds one
    b.Add(4, weather);
    b.Add(6, std::vector<uint8_t>(100, 0));  // a sky record of 100 bytes
    EseChunkList list;
    list.Parse(Bytes(b));
    const MapEnvContent c = ReadMapEnvContent(list);
    // Ambient, fog, weather and sky are the four. The script chunk sits between damaged ones and
    // is still read, because each chunk's size in its header is intact and leads to the next.
    EXPECT_EQ(c.droppedChunks, 4);
    EXPECT_FALSE(c.hasAmbient);
    EXPECT_FALSE(c.hasFog);
    EXPECT_FALSE(c.hasWeather);
    EXPECT_FALSE(c.hasSkyRecord);
    ASSERT_EQ(c.sceneScripts.size(), 1u);
    EXPECT_EQ(c.sceneScripts[0], "intro");
}

TEST(MapEnvContentTest, SkyRecordOfOneItemIsIgnoredAndGlareNeedsItsBit) {
    const auto sky = [](uint8_t flags, const std::string& glare) {
        return EseBuilder::SkyRecord("dome", {"a", "", "c"}, {1, 2, 3}, glare, flags);
    };
    struct Case {
        uint32_t items;
        uint8_t flags;
        std::string glare;
        bool record;
        std::string table;
    };
    // An item count of 1 discards the whole sky record. Otherwise the bit of value 2 in the flags
    // admits the glare table: 1 lacks it and 3 has it. The table name gets ".csv" added, but an
    // empty name stays empty instead of becoming ".csv".
    for (const Case& c : {Case{1, 3, "glow", false, ""}, Case{2, 1, "glow", true, ""}, Case{2, 3, "glow", true, "glow.csv"},
                          Case{2, 3, "", true, ""}}) {
        EseBuilder b;
        b.Add(6, sky(c.flags, c.glare), c.items);
        EseChunkList list;
        list.Parse(Bytes(b));
        const MapEnvContent content = ReadMapEnvContent(list);
        EXPECT_EQ(content.hasSkyRecord, c.record);
        EXPECT_EQ(content.glareTable, c.table);
        if (c.record) {
            EXPECT_EQ(content.sky.dome, "dome");
            // An empty layer name keeps its place, so the third layer and its speed do not move
            // up.
            EXPECT_EQ(content.sky.layers[1], "");
            EXPECT_FLOAT_EQ(content.sky.speeds[2], 3.0f);
        }
    }
}

TEST(MapEnvContentTest, LongestBelowShortestRepeatsAtOnce) {
    EseBuilder::Ambient a = Bell();
    // 200 is below 500, so the pair is not swapped or clamped: both limits and the first interval
    // are set to 0, as the checks on entry 0 show.
    a.shortestMs = 500;
    a.longestMs = 200;
    // A longest interval of 0 above a negative shortest takes no random
    // share of 0 (a division by zero) and starts at once.
    EseBuilder::Ambient zero = Bell();
    zero.shortestMs = -5;
    zero.longestMs = 0;
    EseBuilder b;
    b.Add(1, EseBuilder::AmbientChunk(3, {a, zero}));
    EseChunkList list;
    list.Parse(Bytes(b));
    const MapEnvContent c = ReadMapEnvContent(list);
    ASSERT_EQ(c.ambient.size(), 2u);
    // Entry 1 passes the order check, since 0 is not below -5, and so reaches the random draw with
    // a longest interval of 0.
    EXPECT_EQ(c.ambient[1].intervalMs, 0);
    EXPECT_EQ(c.ambient[0].shortestMs, 0);
    EXPECT_EQ(c.ambient[0].longestMs, 0);
    EXPECT_EQ(c.ambient[0].intervalMs, 0);
    // The number given to the chunk ahead of its entries is the map's music, kept apart from the
    // sounds.
    EXPECT_EQ(c.bgmNumber, 3u);
}

// Gives each test what a loaded record acts on: two weather managers, an archive of weather files,
// an own player and a grid size. These are process-wide, so the destructor takes every one of them
// back.
class MapEnvRecordTest : public engine_test::EngineTest {
protected:
    MapEnvRecordTest() : base_("map_env") {
        // The lock manager comes first and goes last, so it exists for everything that is created,
        // used and destroyed in between.
        LockManager::Create();
        CreateWeatherManager(0);
        CreateWeatherManager(1);
        // The weather files the chunks name, started round the own player.
        tools::ArchiveWriter writer;
        for (const char* name : {"rain", "leaves", "wind", "storm", "old", "kept", "snow"}) {
            writer.Add(std::string(name) + ".wcd", tools::WcdBuilder().Build());
        }
        // Weather is looked up in archive 110 under the temporary base directory. The tests add
        // further archives there as they need them: 1 for tables and 109 for scene scripts.
        field_test::WriteTestArchive(base_.root(), 110, writer);
        CCharaMngForCli::SetMyPlayer(&me_);
        // Ambient sounds are given by cell, and this static grid size is what turns the cell into
        // a world position.
        CGroundAttribute::SetGridSize(10, 10);
    }
    ~MapEnvRecordTest() override {
        // The record is reset while the weather managers, the grid and the player it works with
        // still exist.
        MapEnvRecord::Instance().Reset();
        CFieldMap::Instance().SetSkyFlag(false);
        CGroundAttribute::SetGridSize(0, 0);
        DestroyWeatherManager(0);
        DestroyWeatherManager(1);
        // The manager holds only a pointer to me_, so it is cleared here, before the member is
        // destroyed after this body.
        CCharaMngForCli::SetMyPlayer(nullptr);
        // The archives lie in the directory of base_, a member that is destroyed after this body,
        // so they are closed before that happens.
        CloseAllArchives();
        LockManager::Destroy();
    }

    vyr_test::TempBaseDirectory base_;
    CCharacter me_;
};

TEST_F(MapEnvRecordTest, VersionOneWithoutChunksClearsFogAndWeather) {
    MapEnvRecord& record = MapEnvRecord::Instance();
    EseBuilder fogged;
    fogged.Add(2, EseBuilder::FogChunk(0, 1, 0xFF0000FF, 1, 2));
    fogged.Add(4, EseBuilder::NameChunk({"rain"}, 84));
    // Fog and rain are set first so that the empty file has something to clear. Against a fresh
    // record the checks at the end would pass without any clearing.
    record.Load(Bytes(fogged));
    record.Tick(0.0f);
    EXPECT_EQ(record.GetFogBlock().fogOn, 1);
    EXPECT_EQ(GetWeatherManager()->GetRunning(), std::vector<std::string>{"rain.wcd"});

    EseBuilder empty;
    empty.version = 1;
    // A file without chunks is a valid load, not a failure: a missing chunk means the map has none
    // of that thing, so the previous map's fog, weather and sounds have to go.
    ASSERT_TRUE(record.Load(Bytes(empty)));
    record.Tick(0.0f);
    EXPECT_EQ(record.GetFogBlock().fogOn, 0);
    EXPECT_TRUE(GetWeatherManager()->GetRunning().empty());
    EXPECT_TRUE(record.GetAmbientSounds().empty());
    EXPECT_FALSE(CFieldMap::Instance().GetSky().HasDome());
}

TEST_F(MapEnvRecordTest, AMapKindsHoldDropsTheMapsMusicRequest) {
    MapEnvRecord& record = MapEnvRecord::Instance();
    // Holds are registered per map kind, so the test asks for the kind of whichever map is current
    // instead of assuming one.
    const int32_t kind = GetMapKind(GetCurrentMapId());
    int32_t asked = 0;
    // Returning true means the hold takes the music request over. The counter tells how often the
    // tick asked.
    SetMapMusicHold(kind, [&asked] {
        ++asked;
        return true;
    });
    SetMapMusicHold(kind + 1, [] {
        ADD_FAILURE() << "another kind's hold is not asked";
        return true;
    });
    EseBuilder b;
    // A chunk without any sounds still carries music number 4, which is enough to make a request
    // pending.
    b.Add(1, EseBuilder::AmbientChunk(4, {}));
    record.Load(Bytes(b));
    ASSERT_TRUE(record.IsBgmPending());
    record.Tick(0.0f);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(record.IsBgmPending()) << "dropped, not kept for later";
    record.Tick(0.0f);
    EXPECT_EQ(asked, 1) << "one request per load";
    // The hold captures a local variable by reference, so it must be taken out before the test
    // returns. The load that follows checks that an emptied hold is no longer called.
    SetMapMusicHold(kind, nullptr);
    SetMapMusicHold(kind + 1, nullptr);
    record.Load(Bytes(b));
    record.Tick(0.0f);
    EXPECT_EQ(asked, 1) << "a removed hold is not asked";
}

TEST_F(MapEnvRecordTest, MainThreadWorkWaitsForTheTickAndMusicStartsOnce) {
    MapEnvRecord& record = MapEnvRecord::Instance();
    EseBuilder b;
    b.Add(1, EseBuilder::AmbientChunk(4, {Bell()}));
    // The first value of the fog chunk asks for snow, and the archive does hold a snow file. Its
    // absence from the running list later is therefore due to the order of steps, not to a missing
    // file.
    b.Add(2, EseBuilder::FogChunk(1, 0, 0, 0, 0));  // asks for snow
    b.Add(4, EseBuilder::NameChunk({"leaves", "wind"}, 84));
    // Chunk 5 sets the field map's sky flag. It takes effect in the load itself, so the flag is
    // already checked before the tick.
    b.Add(5, {1});
    record.Load(Bytes(b));
    // The load itself changes nothing the main thread owns.
    EXPECT_TRUE(record.HasPendingWork());
    EXPECT_TRUE(record.GetAmbientSounds().empty());
    EXPECT_TRUE(GetWeatherManager()->GetRunning().empty());
    EXPECT_TRUE(CFieldMap::Instance().GetSkyFlag());
    EXPECT_TRUE(record.IsBgmPending());

    record.Tick(0.0f);
    EXPECT_FALSE(record.HasPendingWork());
    EXPECT_FALSE(record.IsBgmPending());
    EXPECT_EQ(record.GetBgmNumber(), 4u);
    // The snow of the fog chunk is stopped with the rest before the list starts.
    EXPECT_EQ(GetWeatherManager()->GetRunning(), (std::vector<std::string>{"leaves.wcd", "wind.wcd"}));
    const std::vector<AmbientSound> sounds = record.GetAmbientSounds();
    ASSERT_EQ(sounds.size(), 1u);
    // Cell (3, 4) of a 10 x 10 grid.
    EXPECT_FLOAT_EQ(sounds[0].position.x, -150.0f);
    EXPECT_FLOAT_EQ(sounds[0].position.z, 50.0f);
    // The first interval is a random share below the longest one, so it can be anything from 0 to
    // 299. The shortest interval of 100 is not a lower bound here.
    EXPECT_GE(sounds[0].intervalMs, 0);
    EXPECT_LT(sounds[0].intervalMs, 300);
}

TEST_F(MapEnvRecordTest, TheSkysGlareTableShowsTheSunsFlareUntilAMapWithoutOne) {
    tools::ArchiveWriter tables;
    tables.Add("sunny.csv", std::string_view("SUN.TGA,200,255,240,200,0,-1000,5000,-1000\r\n"
                                             "0.5,64,1,255,255,255,10,2,add,FLARE.TGA\r\n"
                                             "1.0,32,1,255,255,255,10,0,sub,FLARE.TGA\r\n"));
    ASSERT_TRUE(field_test::WriteTestArchive(base_.root(), 1, tables));
    MapEnvRecord& record = MapEnvRecord::Instance();
    EseBuilder sunny;
    // Flags of 3 include the glare bit, so the name "sunny" becomes the table sunny.csv in archive
    // 1. The dome and the layers are empty, so the flare does not depend on a visible sky.
    sunny.Add(6, EseBuilder::SkyRecord("", {"", "", ""}, {0, 0, 0}, "sunny", 3));
    record.Load(Bytes(sunny));
    record.Tick(0.0f);
    EXPECT_TRUE(IsLensFlareEnabled());
    EXPECT_EQ(GetLensFlareTable().sunTexture, "SUN.TGA");
    // The first row describes the sun, with its texture and position, and each row after it is one
    // flare element. Three rows therefore give two elements, and "sub" in the last one is read as
    // blend 2.
    ASSERT_EQ(GetLensFlareTable().elements.size(), 2u);
    EXPECT_EQ(GetLensFlareTable().elements[1].blend, 2);
    EXPECT_FLOAT_EQ(GetLensFlareTable().sun.y, 5000.0f);

    EseBuilder plain;
    // This map has a fog chunk but no sky record, so it names no glare table. The flare of the
    // previous map must not stay for that reason.
    plain.Add(2, EseBuilder::FogChunk(0, 0, 0, 0, 0));
    record.Load(Bytes(plain));
    record.Tick(0.0f);
    EXPECT_TRUE(GetLensFlareTable().elements.empty()) << "the next map frees the flare";
    // The switch is global and the fixture does not restore it, so it is turned off here for the
    // tests that follow.
    SetLensFlareEnabled(false);
}

TEST_F(MapEnvRecordTest, ReloadPartsTouchOnlyTheirWeather) {
    MapEnvRecord& record = MapEnvRecord::Instance();
    // Each manager starts with a weather of its own, which shows whether a reload replaces it or
    // adds to it. Reload acts at once, without a tick.
    GetWeatherManager()->StartWeather("old.wcd", &me_);
    GetWeatherManager2()->StartWeather("kept.wcd", &me_);
    EseBuilder b;
    b.Add(4, EseBuilder::NameChunk({"storm"}, 84));
    // Part 0 replaces the first manager's weather: "old" is stopped and "storm" runs alone.
    record.Reload(Bytes(b), 0);
    EXPECT_EQ(GetWeatherManager()->GetRunning(), std::vector<std::string>{"storm.wcd"});
    // Part 1 works on the second manager and adds to it, so "kept" goes on beside "storm".
    record.Reload(Bytes(b), 1);
    EXPECT_EQ(GetWeatherManager2()->GetRunning(), (std::vector<std::string>{"kept.wcd", "storm.wcd"}));
    EseBuilder none;
    // With no weather chunk in the file, part 1 stops everything in the second manager, including
    // the weather it had kept.
    record.Reload(Bytes(none), 1);
    EXPECT_TRUE(GetWeatherManager2()->GetRunning().empty());
    // 5 is neither of the parts tested above, and the first manager still runs exactly what part 0
    // gave it.
    record.Reload(Bytes(b), 5);
    EXPECT_EQ(GetWeatherManager()->GetRunning(), std::vector<std::string>{"storm.wcd"});
}

// The map's scene scripts start on the game clock as the record's main
// thread work runs: the looping one stands inside its loop and its model is
// made (the file names no model here, so it stays without parts).
TEST_F(MapEnvRecordTest, TheMapsSceneScriptsStartAtTheGameClock) {
    tools::ArchiveWriter scripts;
    scripts.Add("intro.xml", std::string_view(R"(<ROOT name="intro" loop="10"><MODEL name="gull" file="none"/></ROOT>)"));
    ASSERT_TRUE(field_test::WriteTestArchive(base_.root(), 109, scripts));
    // The game clock is this base plus the running time, here 123 + 0. In a loop of 10 seconds
    // that is 123 - 12 * 10 = 3 seconds into the script.
    GetGameSession().clockBase = 123;
    GetSessionStateBlock().runningTime = 0.0f;
    EseBuilder b;
    // "missing" is not in the archive. It is passed over without a root object and without
    // stopping "intro", which leaves a root count of 1.
    b.Add(3, EseBuilder::NameChunk({"intro", "missing"}, 72));
    MapEnvRecord& record = MapEnvRecord::Instance();
    record.Load(Bytes(b));
    record.Tick(0.0f);
    HscScriptList& list = HscScriptList::Instance();
    ASSERT_EQ(list.RootCount(), 1u);
    const CHscRootObject& root = *list.Root(0);
    EXPECT_FLOAT_EQ(root.time, 3.0f);  // second 123 of a 10-second loop
    ASSERT_EQ(root.Children().size(), 1u);
    // The cast is valid because the script's only child is the MODEL element.
    EXPECT_NE(static_cast<const CHscModelObject&>(*root.Children()[0]).Model(), nullptr);
    // The script list and the session clock are shared with other tests, and the fixture resets
    // neither of them.
    list.Clear();
    GetGameSession().clockBase = 0;
}

TEST_F(MapEnvRecordTest, FogStatesFollowTheBlock) {
    MapEnvRecord& record = MapEnvRecord::Instance();
    EseBuilder b;
    b.Add(2, EseBuilder::FogChunk(0, 1, 0xFF8FB4DA, 900.0f, 4000.0f));
    record.Load(Bytes(b));
    device_->ClearCalls();
    // No tick is needed in between: the fog block is filled by the load, and this call only copies
    // it into render states.
    ApplyMapFog();
    uint32_t value = 0;
    device_->GetRenderState(platform::gfx::D3DRS_FOGENABLE, &value);
    EXPECT_EQ(value, 1u);
    device_->GetRenderState(platform::gfx::D3DRS_FOGCOLOR, &value);
    EXPECT_EQ(value, 0xFF8FB4DAu);
    device_->GetRenderState(platform::gfx::D3DRS_FOGEND, &value);
    float end = 0;
    // Direct3D takes float render states as the raw bits in a 32-bit integer, so the value is
    // copied back bit by bit. A plain conversion would give a meaningless number.
    std::memcpy(&end, &value, 4);
    EXPECT_FLOAT_EQ(end, 4000.0f);
    device_->GetRenderState(platform::gfx::D3DRS_FOGVERTEXMODE, &value);
    // 3 is D3DFOG_LINEAR, the mode in which the start and end distances take effect.
    EXPECT_EQ(value, 3u);

    record.Reset();
    // A device keeps its render states until they are set again, so a map without fog has to
    // switch fog off explicitly.
    ApplyMapFog();
    device_->GetRenderState(platform::gfx::D3DRS_FOGENABLE, &value);
    EXPECT_EQ(value, 0u);
}

}  // namespace
