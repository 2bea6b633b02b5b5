// The field's drawn parts on the recording device: the sky, the ground
// model, the screen bump and the map pictures, and the pass that draws sky
// and ground.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "chara/chara_load_parser.h"
#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "field/tests/field_archives.h"
#include "core/thread/lock_manager.h"
#include "engine3d/game_model.h"
#include "engine3d/shadow_texture.h"
#include "engine3d/texture.h"
#include "engine3d/texture_file.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/camera.h"
#include "field/field_map.h"
#include "field/ground_model.h"
#include "field/map_env_record.h"
#include "field/map_pictures.h"
#include "field/map_render.h"
#include "field/map_tables.h"
#include "field/screen_bump.h"
#include "field/sky.h"
#include "platform/gfx/d3d_constants.h"
#include "platform/os/file_system.h"
#include "services/settings/client_settings.h"
#include "tools/archive_writer.h"
#include "tools/field_env_samples.h"
#include "tools/texture_samples.h"
#include "tools/movie/sample_movie.h"
#include "tools/movie/screen_model.h"
#include "media/field_theater.h"
#include "media/theater_screen.h"
#include "media/draw_media.h"
#include "field/ground_attribute.h"
#include "field/map_services.h"
#include "tools/dxg_builder.h"
#include <cstring>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace field_render_tests {
using namespace platform::gfx;

// Runs the field's drawn parts against a device that records its calls, and judges them by draw
// counts, render states and bound textures. The fixture writes sample models and archives into a
// temporary folder, loads the map tables from them and places the main camera, since loading reads
// those files and culling depends on that camera. Most tests then set up one part of the shared
// field map, clear the recorded calls, draw, and compare. Because the map, the texture cache and
// several switches are global, tests undo what they change and the destructor releases the rest
// before the archives and locks go.
class FieldRenderTest : public engine_test::EngineTest {
protected:
    FieldRenderTest() : base_("field_render") {
        LockManager::Create();
        std::string error;
        EXPECT_TRUE(tools::WriteFieldSampleModels(base_.root().string(), &error)) << error;
        GetDeviceWrapper()->SetBasePath((base_.root() / "data").string());
        for (ArchiveId id : {ArchiveId{1}, ArchiveId{3}, ArchiveId{113}}) {
            tools::ArchiveWriter writer;
            tools::AddFieldSampleRecords(id, writer);
            // Display map 12021000 asks for m021_02.bmp first and m021.bmp second. Just the second
            // is added below, so map 30000001 exercises the fallback in the room grid test.
            if (id == 1) writer.Add("mapname.csv", std::string_view("30000001,Room,,0,,12021000,,0\r\n"));
            if (id == 3) {
                // A 64 by 64 picture with four bytes a pixel. Its size matters: it puts the room
                // entry in size class 1, which tells it from the other pictures of that test.
                const std::vector<uint8_t> small = tools::EncodeAtlas(2, 64, 64, {tools::AtlasPart{0, 0, 64, 64, std::vector<uint8_t>(64 * 64 * 4, 0x80)}});
                writer.Add("m021.bmp", std::span<const uint8_t>(small));
            }
            EXPECT_TRUE(field_test::WriteTestArchive(base_.root(), id, writer));
        }
        // Tables left from an earlier test are dropped first, and the load comes after the
        // archives are written because it reads from them.
        CFieldMap::Instance().ClearMapTables();
        CFieldMap::Instance().LoadMapTables();
        CCamera& camera = GetMainCamera();
        camera.Init();
        camera.SetViewport(640, 480);
        camera.SetMode(3);
        camera.SetTarget(0, 0, 0);
        // Applies the mode and target set above. The culling tests count on this view, which has
        // some terrain tiles in front of the camera and some behind it.
        camera.Update();
    }
    ~FieldRenderTest() override {
        CFieldMap& map = CFieldMap::Instance();
        // The sky and both picture grids let go of their textures before the cache is emptied, and
        // the locks, created first, are destroyed last.
        map.GetSky().Clear();
        map.GetPictures().ClearTileGrid();
        map.GetPictures().ClearRoomGrid();
        map.Unload();
        map.ClearMapTables();
        dxMHTexCache::Clear();
        CloseAllArchives();
        LockManager::Destroy();
    }

    // The field's ground with the sample terrain, the world set for its draws;
    // null when the terrain does not load.
    static CGroundModelForCli* SampleGroundUnder(dxModelWorld& world) {
        // The world is kept by pointer and belongs to the caller, so a test has to call
        // SetModelWorld(nullptr) before its local world goes out of scope.
        SetModelWorld(&world);
        CFieldMap& map = CFieldMap::Instance();
        map.Create();
        CGroundModelForCli* ground = map.GetGroundModel();
        return ground != nullptr && ground->Load("10010000.TXT") ? ground : nullptr;
    }
    // Leaves out the draws that pass vertices from user memory, the ones ending in UP. Tests of
    // the debug views and the screen bump count those by themselves.
    size_t Draws() const { return CallsNamed("DrawIndexedPrimitive").size() + CallsNamed("DrawPrimitive").size(); }
    uint32_t State(uint32_t state) const {
        uint32_t value = 0;
        // Asks the device itself, so a test sees what really reached it and not what a state cache
        // believes.
        device_->GetRenderState(state, &value);
        return value;
    }

    vyr_test::TempBaseDirectory base_;
};

// Setup succeeds and keeps the record even though nothing is loaded, so a true result does not
// mean that there is a dome to draw.
TEST_F(FieldRenderTest, SkyWithoutItsFlagIsOnlyStored) {
    SkyMgr& sky = CFieldMap::Instance().GetSky();
    SkyRecord record = SkyRecord::Default();
    record.glare = "glow";
    ASSERT_TRUE(sky.Setup(record));
    EXPECT_FALSE(sky.HasDome());
    EXPECT_EQ(sky.GetRecord().glare, "glow");
    device_->ClearCalls();
    sky.Draw();
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(FieldRenderTest, EmptyDomeNameLoadsTheDefaultSky) {
    SkyMgr& sky = CFieldMap::Instance().GetSky();
    SkyRecord record;
    // With the flag set and no dome name, Setup replaces the whole record by the default one. That
    // is why the flags read back as 0 although the flag was given.
    record.flags = SkyRecord::kSkyGiven;
    ASSERT_TRUE(sky.Setup(record));
    EXPECT_TRUE(sky.HasDome());
    EXPECT_EQ(sky.LayerCount(), 3);
    EXPECT_EQ(sky.GetRecord().dome, "dome_sky00");
    EXPECT_FLOAT_EQ(sky.GetRecord().speeds[2], 0.5f);
    EXPECT_EQ(sky.GetRecord().flags, 0);
    // The stored default has no flag: a device restore loads nothing.
    sky.DeleteDeviceObjects();
    // Success here means that there was nothing to restore: the dome released above stays away
    // until Setup is called again with the flag.
    EXPECT_TRUE(sky.RestoreDeviceObjects());
    EXPECT_FALSE(sky.HasDome());
}

// The dome is required, the cloud layers are optional. Of the three names in the second record one
// has no file and one is empty, so a single layer remains.
TEST_F(FieldRenderTest, MissingDomeFailsAndMissingLayersAreSkipped) {
    SkyMgr& sky = CFieldMap::Instance().GetSky();
    SkyRecord record = SkyRecord::Default();
    record.flags = SkyRecord::kSkyGiven;
    record.dome = "no_such_dome";
    EXPECT_FALSE(sky.Setup(record));
    EXPECT_FALSE(sky.HasDome());
    record.dome = "dome_sky00";
    record.layers = {"dome_cloud00_01", "missing", ""};
    ASSERT_TRUE(sky.Setup(record));
    EXPECT_EQ(sky.LayerCount(), 1);
}

// The dome is published or withheld during Setup, by the kind of the current map. SetMap therefore
// comes before each Setup, first with a map of kind 12 and then with one of kind 1.
TEST_F(FieldRenderTest, LayerTurnsAtItsSpeedAndDomeIsPublishedOnKind12) {
    CFieldMap::Instance().SetMap(90000001, 255, 255, 0);
    SkyMgr& sky = CFieldMap::Instance().GetSky();
    SkyRecord record = SkyRecord::Default();
    record.flags = SkyRecord::kSkyGiven;
    // The speed is in degrees a second: 36 turns the layer by 180 after five updates of one second
    // and by 360 after ten.
    record.speeds = {36.0f, 0.0f, 0.0f};
    ASSERT_TRUE(sky.Setup(record));
    EXPECT_NE(sky.GetPublishedDome(), nullptr);
    // A half turn about the y axis is the quaternion y = 1, w = 0, and a whole turn is w = -1.
    // Both checks take the absolute value because a quaternion and its negative are the same
    // rotation.
    for (int i = 0; i < 5; ++i) sky.Update(1.0f);
    // Half a turn after 5 s, a whole one after 10 s.
    EXPECT_NEAR(std::fabs(sky.GetLayerRotation(0).y), 1.0f, 1e-4f);
    for (int i = 0; i < 5; ++i) sky.Update(1.0f);
    EXPECT_NEAR(std::fabs(sky.GetLayerRotation(0).w), 1.0f, 1e-4f);
    CFieldMap::Instance().SetMap(10010000, 255, 255, 0);
    ASSERT_TRUE(sky.Setup(record));
    EXPECT_EQ(sky.GetPublishedDome(), nullptr);
}

TEST_F(FieldRenderTest, SkyDrawsWithoutFogAndPutsTheStatesBack) {
    SkyMgr& sky = CFieldMap::Instance().GetSky();
    SkyRecord record = SkyRecord::Default();
    record.flags = SkyRecord::kSkyGiven;
    ASSERT_TRUE(sky.Setup(record));
    // Fog has to be on beforehand, or the check that it is on again after the draw would prove
    // nothing.
    SetRenderStateCached(D3DRS_FOGENABLE, 1);
    Matrix before;
    device_->GetTransform(D3DTS_PROJECTION, &before);
    device_->ClearCalls();
    sky.Draw();
    EXPECT_GE(Draws(), 4u);  // the dome and three layers
    // The final state cannot show that fog was off in between, so the recorded calls are searched
    // for the moment it was switched off.
    bool fogOff = false;
    for (const RecordedCall& c : CallsNamed("SetRenderState")) {
        if (c.args.size() >= 2 && c.args[0] == D3DRS_FOGENABLE && c.args[1] == 0) fogOff = true;
    }
    EXPECT_TRUE(fogOff);
    EXPECT_EQ(State(D3DRS_FOGENABLE), 1u);
    Matrix after;
    device_->GetTransform(D3DTS_PROJECTION, &after);
    // The matrices are compared byte for byte: the sky has to put back the very projection it
    // found, not one computed anew.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(FieldRenderTest, GroundModelLoadsCullsAndDrawsWithItsStates) {
    CFieldMap& map = CFieldMap::Instance();
    map.Create();
    CGroundModelForCli* ground = map.GetGroundModel();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetShadowTarget().width, 512u);
    ASSERT_TRUE(ground->Load("10010000.TXT"));
    EXPECT_TRUE(ground->HasTerrain());
    EXPECT_EQ(ground->GetOctreeObjectCount(), 16);
    // Ids from -10000 downward stand for terrain parts, with index = -10000 - id: -10015 is part
    // 15. The sample has 16 parts, so -10016 is the first id past the end and gives null.
    EXPECT_EQ(ground->GetPart(-10000), ground->CGroundModel::GetPart(0));
    EXPECT_EQ(ground->GetPart(-10015), ground->CGroundModel::GetPart(15));
    EXPECT_EQ(ground->GetPart(-10016), nullptr);
    EXPECT_EQ(ground->GetPart(-20013), nullptr);
    // Dithering is turned on so that the 0 read after the draw must come from the ground's own
    // state setup.
    SetRenderStateCached(D3DRS_DITHERENABLE, 1);
    device_->ClearCalls();
    ground->Draw();
    const uint32_t queued = ground->GetOpaqueQueue().Count();
    EXPECT_GT(queued, 0u);
    EXPECT_LT(queued, 16u);  // tiles behind the camera are culled
    EXPECT_GT(Draws(), 0u);
    EXPECT_EQ(State(D3DRS_DITHERENABLE), 0u);
    EXPECT_EQ(State(D3DRS_MULTISAMPLEANTIALIAS), 0u);
    ground->Clear();
    EXPECT_FALSE(ground->HasTerrain());
    EXPECT_EQ(ground->GetOctreeObjectCount(), 0);
    // Drawing a cleared ground is allowed and does nothing, which matters between two maps when
    // the old terrain is gone and the next is not loaded.
    device_->ClearCalls();
    ground->Draw();
    EXPECT_EQ(Draws(), 0u);
}

// A sky map's terrain makes its atlas textures with full mip chains while
// the player's option (settings bit 0x40000) asks for them; on a map below
// the sky, or without the option, they keep one level, and the option does
// not outlast the load.
TEST_F(FieldRenderTest, ASkyMapsTerrainTexturesGetFullMipChainsWhenTheOptionIsOn) {
    const fs::path data = base_.root() / "data";
    std::string description = tools::SampleTerrainDescription("<1, 1, 1, 1>", "<1, 1, 1, 1>", "<0, 0, 0, 1>");
    const std::string firstTile = "[ground_00]\r\n";
    // The texture line goes straight after the section header, so it belongs to the first tile.
    // The rest of the sample description stays as it is.
    description.insert(description.find(firstTile) + firstTile.size(), "Tex0 = \"model\\field\\mip_tile.pta\"\r\n");
    std::ofstream(data / "mip_terrain.TXT", std::ios::binary) << description;
    const std::vector<uint8_t> tile =
        tools::EncodeAtlas(2, 64, 64, {tools::AtlasPart{0, 0, 64, 64, std::vector<uint8_t>(64 * 64 * 4, 0x80)}});
    std::ofstream(data / "model" / "field" / "mip_tile.pta", std::ios::binary)
        .write(reinterpret_cast<const char*>(tile.data()), static_cast<std::streamsize>(tile.size()));

    CFieldMap& map = CFieldMap::Instance();
    map.Create();
    CGroundModelForCli* ground = map.GetGroundModel();
    ASSERT_NE(ground, nullptr);
    // A reference into the live settings: writing to it changes the option that the loader reads,
    // so the old value is kept and put back at the end.
    uint32_t& flags = GetClientSettings().block.SettingsFlags;
    const uint32_t keptFlags = flags;
    const struct {
        bool sky;
        uint32_t flags;
        uint32_t levels;
    } cases[] = {{true, 0x40000, 7}, {true, 0, 1}, {false, 0x40000, 1}, {false, 0, 1}};
    for (const auto& c : cases) {
        map.SetSkyFlag(c.sky);
        flags = c.flags;
        // The terrain's textures come through the atlas decoder.
        SetTextureLoaderFn(TextureLoaderAtlas);
        const bool loaded = ground->Load("mip_terrain.TXT");
        // The loader function is global. It is removed before the assertion, so a failed load does
        // not leave it in place for later tests.
        SetTextureLoaderFn(nullptr);
        ASSERT_TRUE(loaded);
        const dxTexCacheObj* texture = dxMHTexCache::Find("model\\field\\mip_tile.pta").Get();
        ASSERT_NE(texture, nullptr) << "the terrain's texture was made";
        EXPECT_EQ(texture->texture.levels, c.levels) << "sky " << c.sky << ", flags " << c.flags;
        EXPECT_FALSE(AtlasMipmaps()) << "the option is off again after the load";
        ground->Clear();
        // The cache would otherwise hand the next case the texture made under the previous
        // options, and its level count would tell nothing about the new ones.
        dxMHTexCache::Clear();
    }
    flags = keptFlags;
    map.SetSkyFlag(false);
}

// The shadow option of the game, on.
struct ShadowsOnWorld final : dxModelWorld {
    std::shared_ptr<Texture> RingEmblemTexture(int32_t) override { return nullptr; }
    std::shared_ptr<Texture> MapObjectTexture(int32_t) override { return nullptr; }
    bool ShadowOptionOn() override { return shadows; }
    // Can be changed while the world is in use: the projector test turns it off to count a frame's
    // draws without the shadow pass.
    bool shadows = true;
};

// Follows the shadow target by its texture id. A map change must keep the same target, a device
// reset must make a new one, and in both cases the ground has to project the one that is current.
TEST_F(FieldRenderTest, TheGroundProjectsTheLiveShadowTextureAfterAMapChangeAndADeviceReset) {
    ShadowsOnWorld world;
    CGroundModelForCli* ground = SampleGroundUnder(world);
    ASSERT_NE(ground, nullptr);
    ground->Draw();
    // The texture stage 0 holds at the ground's last draw: its shadow projection.
    const auto projected = [&] {
        const std::shared_ptr<Texture>& before = device_->BoundTexture(0);
        // Starts from the texture already bound, because a binding that is still valid need not be
        // set again and would then be absent from the recorded calls.
        uint64_t bound = before ? Headless(before).Id() : 0, atLastDraw = 0;
        device_->ClearCalls();
        ground->Draw();
        for (const RecordedCall& c : device_->Calls()) {
            if (c.name == "SetTexture" && c.args[0] == 0) bound = c.args[1];
            // Matches every kind of draw by the start of its name. With no draw at all the result
            // stays 0, which the checks after Clear and after the device loss rely on.
            if (c.name.rfind("Draw", 0) == 0) atLastDraw = bound;
        }
        return atLastDraw;
    };
    const auto liveTarget = [&] {
        // The shared pointer that models use for shadows must name this ground's own target.
        // Comparing ids alone would not notice a pointer to some other target.
        EXPECT_EQ(GetModelShadowTexture(), &ground->GetShadowTarget());
        const std::shared_ptr<Texture> texture = ground->GetShadowTarget().GetTexture();
        return texture ? uint64_t{Headless(texture).Id()} : 0;
    };
    const uint64_t first = liveTarget();
    ASSERT_NE(first, 0u);

    ground->Clear();  // the map change: the next map's terrain, the same target
    EXPECT_EQ(projected(), 0u) << "nothing drawn before the next terrain is loaded";
    ASSERT_TRUE(ground->Load("10010000.TXT"));
    EXPECT_EQ(projected(), first);
    EXPECT_EQ(liveTarget(), first);

    ground->InvalidateDeviceObjects();
    // The shared pointer is withdrawn together with the target, so nothing can pick up a texture
    // that the device has lost.
    EXPECT_EQ(GetModelShadowTexture(), nullptr);
    EXPECT_EQ(projected(), 0u);
    ground->RestoreDeviceObjects();  // a new target, the terrain reloaded by its name
    const uint64_t second = liveTarget();
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(projected(), second);
    ground->Clear();
    SetModelWorld(nullptr);
}

// The shadow pass draws the terrain tiles under the shadow projector's square
// and no other: below the projector or behind it (a perspective projector
// throws its texture back through its eye) as well as in front of it.
TEST_F(FieldRenderTest, TheShadowPassDrawsOnlyTheTilesUnderTheProjector) {
    ShadowsOnWorld world;
    CGroundModelForCli* ground = SampleGroundUnder(world);
    ASSERT_NE(ground, nullptr);
    using Tile = std::pair<int, int>;  // the tile's centre, x and z
    const auto tilesOf = [](const dxRenderQueue& queue) {
        std::set<Tile> tiles;
        for (const dxRenderQueue::Entry& e : queue.Entries()) {
            const dxModelPart* part = e.lod->Part();
            // A tile is known by the centre of its box, rounded to whole units so that small float
            // errors cannot split one tile into two set entries.
            tiles.insert({static_cast<int>(std::lround((part->boxMin.x + part->boxMax.x) / 2)),
                          static_cast<int>(std::lround((part->boxMin.z + part->boxMax.z) / 2))});
        }
        return tiles;
    };
    // The tiles the shadow pass drew and its draws: the frame's draws past
    // those of the frame without the shadow pass.
    const auto frameDraws = [&] {
        device_->ClearCalls();
        ground->Draw();
        return Draws();
    };
    world.shadows = false;
    // The draws of a frame without shadows. The camera does not move afterwards, so this count
    // stays valid and what a later frame draws beyond it belongs to the shadow pass.
    const size_t opaqueDraws = frameDraws();
    world.shadows = true;
    const auto shadowPass = [&](const Matrix4& view, const Matrix4& projection) {
        // These matrices are static and shared by all shadowed models, so they have to be set
        // before the frame is drawn and are reset at the end of the test.
        CShadowedModel::SetShadowViewMatrix(view);
        CShadowedModel::SetShadowProjMatrix(projection);
        const size_t draws = frameDraws() - opaqueDraws;
        return std::make_pair(tilesOf(ground->GetShadowQueue()), draws);
    };
    const auto perspective = [](float fov) {
        Matrix4 m;
        // The angle is in radians. For 0.2 the half width at distance 1000 is 1000 * tan(0.1),
        // about 100, so this projector covers nearly the same ground as the 200 unit orthographic
        // square.
        const float y = 1.0f / std::tan(fov / 2.0f), nearZ = 50.0f, farZ = 10000.0f;
        m.m[0][0] = y;
        m.m[1][1] = y;
        m.m[2][2] = farZ / (farZ - nearZ);
        // With this 1 and the 0 in the last element, w equals the depth along the view. Points
        // behind the eye get a negative w, which is what lets the projection appear on both sides.
        m.m[2][3] = 1.0f;
        m.m[3][2] = -nearZ * farZ / (farZ - nearZ);
        m.m[3][3] = 0.0f;
        return m;
    };
    const auto lookDown = [](::Vector3 at, float height) {
        // The eye stands one unit aside of the target. Looking straight down would make the view
        // direction parallel to the up vector, and the view matrix could not be formed.
        return LookAtMatrixLH(at + ::Vector3{1.0f, height, 0.0f}, at, {0.0f, 1.0f, 0.0f});
    };

    // A square 100000 units wide takes in the whole terrain, so this pass gives the reference:
    // every tile in view is drawn with a shadow.
    const auto [all, allDraws] = shadowPass(lookDown({}, 1000.0f), OrthoMatrixLH(100000.0f, 100000.0f, 50.0f, 10000.0f));
    const std::set<Tile> seen = tilesOf(ground->GetOpaqueQueue());
    ASSERT_EQ(all, seen) << "a square over the whole map keeps every tile in view";
    ASSERT_GE(seen.size(), 4u);
    ASSERT_EQ(allDraws % seen.size(), 0u);
    // A tile may need more than one draw. The expected count for a case is its number of tiles
    // times this value, and the check above makes sure that the division leaves no remainder.
    const size_t perTile = allDraws / seen.size();
    ASSERT_GT(perTile, 0u);
    // The set is ordered, so this is the same tile in every run: the one with the smallest x and,
    // among equals, the smallest z.
    const Tile one = *seen.begin();
    const ::Vector3 centre{static_cast<float>(one.first), 0.0f, static_cast<float>(one.second)};
    std::set<Tile> aroundOrigin;  // the tiles in view that meet at the map's centre
    for (const Tile& t : seen) {
        // Tiles centred 800 units from both axes have a corner at the origin. There are four, one
        // in each quadrant, and a small square over the origin touches them all.
        if (std::abs(t.first) == 800 && std::abs(t.second) == 800) aroundOrigin.insert(t);
    }
    ASSERT_EQ(aroundOrigin.size(), 4u);

    struct Case {
        const char* what;
        Matrix4 view;
        Matrix4 projection;
        std::set<Tile> tiles;
    };
    const Matrix4 small = OrthoMatrixLH(200.0f, 200.0f, 50.0f, 10000.0f);
    // The two projectors under the ground still expect the tile, because the projection reaches it
    // from behind. In the last case the view is level at height 1000, so the ground would enter
    // the cone about 10000 units away, beyond the tiles.
    const Case cases[] = {
        {"a small square over one tile's middle", lookDown(centre, 1000.0f), small, {one}},
        {"a small square over the corner of four tiles", lookDown({}, 1000.0f), small, aroundOrigin},
        {"a square far off the map", lookDown({100000.0f, 0.0f, 100000.0f}, 1000.0f), small, {}},
        {"an orthographic projector under the ground", lookDown(centre - ::Vector3{0, 5000.0f, 0}, 1000.0f), small, {one}},
        {"a narrow perspective projector over a tile", lookDown(centre, 1000.0f), perspective(0.2f), {one}},
        {"the same projector under the ground, looking away",
         LookAtMatrixLH(centre + ::Vector3{1.0f, -1000.0f, 0.0f}, centre - ::Vector3{0, 2000.0f, 0}, {0.0f, 1.0f, 0.0f}),
         perspective(0.2f), {one}},
        {"a perspective projector looking away from the map",
         LookAtMatrixLH({1.0f, 1000.0f, 0.0f}, {0.0f, 1000.0f, 100000.0f}, {0.0f, 1.0f, 0.0f}), perspective(0.2f), {}},
    };
    for (const Case& c : cases) {
        const auto [tiles, draws] = shadowPass(c.view, c.projection);
        EXPECT_EQ(tiles, c.tiles) << c.what;
        EXPECT_EQ(draws, c.tiles.size() * perTile) << c.what;
        // Culling for the shadow must not thin out the normal drawing: the opaque queue has to
        // match the first frame whatever the projector covers.
        EXPECT_EQ(tilesOf(ground->GetOpaqueQueue()), seen) << c.what << ": the opaque pass keeps every tile";
    }
    CShadowedModel::SetShadowViewMatrix(Matrix4{});
    CShadowedModel::SetShadowProjMatrix(Matrix4{});
    ground->Clear();
    SetModelWorld(nullptr);
}

TEST_F(FieldRenderTest, TerrainPassDrawsTheSkyOnlyWithItsFlag) {
    CFieldMap& map = CFieldMap::Instance();
    map.Create();
    ASSERT_TRUE(map.GetGroundModel()->Load("10010000.TXT"));
    SkyRecord record = SkyRecord::Default();
    record.flags = SkyRecord::kSkyGiven;
    // The sky is loaded once for both passes, so the flag on the map is the sole difference
    // between them. The four extra draws are the dome and its three layers.
    ASSERT_TRUE(map.GetSky().Setup(record));
    map.SetSkyFlag(false);
    device_->ClearCalls();
    DrawMapTerrain();
    const size_t groundOnly = Draws();
    map.SetSkyFlag(true);
    device_->ClearCalls();
    DrawMapTerrain();
    EXPECT_EQ(Draws(), groundOnly + 4);
    map.GetGroundModel()->Clear();
}

// The field's theater screen: the screen the screen commands drive is the
// field's, pass 3 draws the movie on it (after the map objects, even on a
// map without cells) and the map's release closes it.
TEST_F(FieldRenderTest, TheTheaterScreenShowsItsMovieInTheMapObjectPassUntilTheMapGoes) {
    CFieldMap& map = CFieldMap::Instance();
    map.Create();
    ASSERT_TRUE(map.GetGroundModel()->Load("10010000.TXT"));
    CTheaterScreen* theater = GetFieldTheaterScreen();
    ASSERT_EQ(theater, &GetTheaterScreen());
    // With no cells in the ground attributes, the screen has to be drawn even though there are no
    // map objects to draw before it.
    ASSERT_TRUE(map.GroundAttr().IsEmpty());
    device_->ClearCalls();
    DrawMapObjects();
    EXPECT_EQ(Draws(), 0u) << "no movie, nothing on the screen";

    std::string error;
    const std::string movie = (base_.root() / tools::kSampleMoviePath).string();
    fs::create_directories(fs::path(movie).parent_path());
    ASSERT_TRUE(tools::WriteSampleMovie(movie, &error)) << error;
    ASSERT_TRUE(theater->Open(movie, tools::kScreenModelName));
    EXPECT_FALSE(theater->ScreenModel().parts.empty()) << "the sample screen model";
    theater->Play();
    bool shown = false;
    // Opening and starting the movie takes time, so the loop polls for up to 500 steps of 10 ms,
    // about five seconds, and ends as soon as something is drawn.
    for (int i = 0; i < 500 && !shown; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        theater->PumpEvents();
        // Events are pumped first because the pending state may change through them. Until
        // playback is active the step is skipped, so a draw counted below comes from a running
        // movie.
        if (theater->PlayPending() || theater->Movie() == nullptr || !theater->Movie()->IsActive()) continue;
        device_->ClearCalls();
        DrawMapObjects();
        shown = Draws() > 0;
    }
    EXPECT_TRUE(shown) << "the playing movie is drawn on the screen in pass 3";
    // The screen model borrows the movie's own texture, so new frames appear on the screen without
    // a copy.
    EXPECT_EQ(theater->ScreenModel().texture, theater->Movie()->texture);

    // The terrain stays loaded here and is cleared at the end. The zero draws afterwards therefore
    // come from the closed movie and not from an empty field.
    map.ReleaseData();
    EXPECT_FALSE(theater->IsReady()) << "the movie ends with the map";
    EXPECT_EQ(theater->Movie(), nullptr);
    device_->ClearCalls();
    DrawMapObjects();
    EXPECT_EQ(Draws(), 0u);
    map.GetGroundModel()->Clear();
}

// The octree and volume debug views are drawn in pass 2 only while the sky
// is drawn and a view is on: the ground picking octree's leaves in
// translucent wireframe, the terrain octree's object boxes solid.
TEST_F(FieldRenderTest, DebugViewsDrawTheOctreeLeavesAndTheTerrainVolumesWhileTheSkyIsDrawn) {
    CFieldMap& map = CFieldMap::Instance();
    map.Create();
    CGroundModelForCli* ground = map.GetGroundModel();
    ASSERT_TRUE(ground->Load("10010000.TXT"));
    const size_t volumes = ground->OctreeObjectBoxes().size();
    ASSERT_GT(volumes, 0u);
    dxOctree picking;
    const tools::DxgBuilder wall =
        tools::DxgBuilder::Quad({{{1500, 1000, 0}, {1500, 2000, 0}, {1500, 1000, 1000}, {1500, 2000, 1000}}});
    std::vector<uint8_t> block = tools::BuildOctreeBlock(2, {1}, {wall.Build()});
    const float bounds[6] = {0, 0, 0, 2000, 2000, 2000};
    // Writes the octree's bounds over those in the sample block, starting at byte 8: a cube from 0
    // to 2000 that contains the wall at x = 1500.
    std::memcpy(block.data() + 8, bounds, sizeof(bounds));
    ASSERT_TRUE(picking.BuildFromData(block));
    // Hands over a pointer to the local octree, so it has to be set back to null before the test
    // ends.
    SetGroundPickOctree(&picking);

    struct Drawn {
        std::string call;
        uint32_t fill = 0, factor = 0, bias = 0;
    };
    const auto drawsOf = [&](int32_t octreeView, int32_t volumeView, bool sky) {
        // All three switches are set on every call, so one measurement cannot depend on the one
        // before. The values of the last call stay in force afterwards.
        map.SetOctreeOverlay(octreeView);
        map.SetVolumeOverlay(volumeView);
        map.SetSkyFlag(sky);
        device_->ClearCalls();
        map.DrawDebugOverlays();
        // Starts empty, unlike a read from the device: a state that the overlays never set shows
        // up as 0 in the results.
        std::map<uint64_t, uint64_t> states;
        std::vector<Drawn> out;
        for (const RecordedCall& c : device_->Calls()) {
            if (c.name == "SetRenderState" && c.args.size() >= 2) states[c.args[0]] = c.args[1];
            if (c.name != "DrawPrimitiveUP" && c.name != "DrawIndexedPrimitiveUP") continue;
            out.push_back(Drawn{c.name, static_cast<uint32_t>(states[D3DRS_FILLMODE]),
                                static_cast<uint32_t>(states[D3DRS_TEXTUREFACTOR]),
                                static_cast<uint32_t>(states[D3DRS_ZBIAS])});
        }
        return out;
    };
    EXPECT_TRUE(drawsOf(0, 0, true).empty()) << "normal play";
    EXPECT_TRUE(drawsOf(1, 1, false).empty()) << "without the sky";

    const std::vector<Drawn> leaves = drawsOf(1, 0, true);
    ASSERT_FALSE(leaves.empty()) << "the picking octree's wall";
    for (const Drawn& d : leaves) {
        EXPECT_EQ(d.call, "DrawIndexedPrimitiveUP");
        EXPECT_EQ(d.fill, D3DFILL_WIREFRAME);
        // The colour and the depth bias tell the two views apart: leaves have this factor and a
        // bias of 10, boxes have their own factor and no bias.
        EXPECT_EQ(d.factor, 0x80AA00AAu);
        EXPECT_EQ(d.bias, 10u);
    }
    const std::vector<Drawn> boxes = drawsOf(0, 1, true);
    ASSERT_EQ(boxes.size(), volumes) << "one box a terrain octree object";
    for (const Drawn& d : boxes) {
        EXPECT_EQ(d.fill, D3DFILL_SOLID);
        EXPECT_EQ(d.factor, 0x8000A0A0u);
        EXPECT_EQ(d.bias, 0u);
    }
    // The views are independent, so with both on the draws simply add up.
    EXPECT_EQ(drawsOf(1, 1, true).size(), leaves.size() + volumes);

    // The field draws them in pass 2 with the ground.
    map.SetVolumeOverlay(1);
    device_->ClearCalls();
    DrawMapTerrain();
    EXPECT_GE(CallsNamed("DrawPrimitiveUP").size(), volumes);

    map.SetOctreeOverlay(0);
    map.SetVolumeOverlay(0);
    map.SetSkyFlag(false);
    SetGroundPickOctree(nullptr);
    ground->Clear();
}

// The field's occlusion switch reaches the octrees of the ground, the map
// objects and the free display objects before each draws.
TEST_F(FieldRenderTest, TheOcclusionSwitchIsHandedToEveryOctreeBeforeItDraws) {
    CFieldMap& map = CFieldMap::Instance();
    map.Create();
    CGroundModelForCli* ground = map.GetGroundModel();
    ASSERT_TRUE(ground->Load("10010000.TXT"));
    EXPECT_TRUE(map.GetOcclusionSwitch()) << "on from the start";
    for (const bool on : {false, true}) {
        map.SetOcclusionSwitch(on);
        // The octree first gets the opposite value, so a match after the draw shows that the pass
        // itself handed the switch over. The second pass is prepared the same way, or it would
        // pass on the first one's work.
        ground->GetOctree().occlusionEnabled = !on;
        DrawMapTerrain();
        EXPECT_EQ(ground->GetOctree().occlusionEnabled, on) << "the ground, pass 2";
        ground->GetOctree().occlusionEnabled = !on;
        DrawMapEffectsLayer(0);
        EXPECT_EQ(ground->GetOctree().occlusionEnabled, on) << "the ground's translucent parts";
    }
    // The switch belongs to the shared map and the check at the top expects it on, so it is put
    // back for later tests.
    map.SetOcclusionSwitch(true);
    ground->Clear();
}

TEST(ScrBumpPlanTest, SizesForBackBuffers) {
    const auto upTo = [](int32_t screen, int32_t tile) {
        // Stands in for the device's answer to whether a target of this side can be made, with
        // separate limits for the screen target and the tiles.
        return [=](int32_t side, bool isTile) { return side <= (isTile ? tile : screen); };
    };
    // A 1024 target cannot hold 1280 pixels, so the screen is pieced together from 256 pixel
    // tiles: 1280 / 256 = 5 columns, and 960 / 256 = 3.75 is rounded up to 4 rows.
    const ScrBumpLayout tiled = PlanScrBump(1280, 960, upTo(1024, 256));
    EXPECT_TRUE(tiled.active);
    EXPECT_FALSE(tiled.singleTarget);
    EXPECT_EQ(tiled.screenSize, 1024);
    EXPECT_EQ(tiled.tileSize, 256);
    EXPECT_EQ(tiled.tileColumns, 5);
    EXPECT_EQ(tiled.tileRows, 4);
    EXPECT_FLOAT_EQ(tiled.uExtent, 1.0f);
    EXPECT_FLOAT_EQ(tiled.vExtent, 0.75f);

    // The picture fits into 1024, so that size is taken although larger ones are allowed. The
    // extents are the used share of the target: 800 / 1024 = 0.78125 and 600 / 1024 = 0.5859375.
    const ScrBumpLayout single = PlanScrBump(800, 600, upTo(4096, 2048));
    EXPECT_TRUE(single.singleTarget);
    EXPECT_FLOAT_EQ(single.uExtent, 0.78125f);
    EXPECT_FLOAT_EQ(single.vExtent, 0.5859375f);

    // The second try of the screen target is 2048.
    const ScrBumpLayout larger = PlanScrBump(1920, 1200, [](int32_t side, bool tile) { return !tile && side >= 2048; });
    EXPECT_TRUE(larger.singleTarget);
    EXPECT_EQ(larger.screenSize, 2048);

    EXPECT_FALSE(PlanScrBump(800, 600, [](int32_t, bool) { return false; }).active);
    // The screen target can be made but is too small for 1280, and no tile size is accepted, so
    // there is no way to cover the screen and the effect stays off.
    EXPECT_FALSE(PlanScrBump(1280, 960, upTo(1024, 0)).active);
}

TEST_F(FieldRenderTest, ScreenBumpScrollsCapturesAndDraws) {
    CScrBump bump;
    ScreenBumpRow row;
    bump.Setup(row);
    EXPECT_FALSE(bump.IsActive());
    ASSERT_TRUE(CFieldMap::Instance().Tables().FindScreenBumpRow(10020000, &row));
    // The speed is the share of the texture moved in a second, so two updates of one second arrive
    // exactly at 1, which is still kept.
    row.scrollU = 0.5f;
    bump.Setup(row);
    ASSERT_TRUE(bump.IsActive());
    EXPECT_TRUE(bump.GetLayout().singleTarget);
    EXPECT_FLOAT_EQ(bump.GetLayout().uExtent, 640.0f / 1024.0f);
    bump.UpdateScroll(1.0f);
    EXPECT_FLOAT_EQ(bump.GetScrollU(), 0.5f);
    bump.UpdateScroll(1.0f);
    EXPECT_FLOAT_EQ(bump.GetScrollU(), 1.0f);
    // The next value would be 1.05. It is set to 0 and not to the remainder of 0.05.
    bump.UpdateScroll(0.1f);  // past 1: back to 0
    EXPECT_FLOAT_EQ(bump.GetScrollU(), 0.0f);

    device_->ClearCalls();
    bump.Capture();
    EXPECT_EQ(CallsNamed("CopyRects").size(), 1u);
    // Capture leaves the depth test off for the Draw that follows, so the two calls belong
    // together in this order.
    EXPECT_EQ(State(D3DRS_ZENABLE), 0u);
    bump.Draw();
    uint32_t op = 0;
    device_->GetTextureStageState(0, D3DTSS_COLOROP, &op);
    EXPECT_EQ(op, D3DTOP_BUMPENVMAP);
    uint32_t matrix = 1;
    device_->GetTextureStageState(0, D3DTSS_BUMPENVMAT00, &matrix);
    EXPECT_EQ(matrix, 0u);  // put back after the draw
    EXPECT_EQ(CallsNamed("DrawPrimitiveUP").size(), 1u);
    // After Clear both calls must return before they touch the device at all, not just before they
    // draw.
    bump.Clear();
    device_->ClearCalls();
    bump.Capture();
    bump.Draw();
    EXPECT_TRUE(device_->Calls().empty());
}

// The result tells whether there is a single candidate: on false the first name is preferred and
// the second is the fallback. True with an empty name means that the display map has no picture.
TEST(MapPictureNamesTest, NamesByDisplayMap) {
    struct Case {
        int32_t display;
        bool single;
        const char* first;
        const char* second;
    };
    CFieldMap& map = CFieldMap::Instance();
    map.ClearMapTables();
    const Case cases[] = {
        {10021000, true, "m021.bmp", ""},      {12021000, false, "m021_02.bmp", "m021.bmp"},
        {20005000, true, "d005.bmp", ""},      {22005000, false, "d005_02.bmp", "d005.bmp"},
        {60005000, true, "m005.bmp", ""},      {80010000, true, "80010000.bmp", ""},
        {100123000, true, "md123.bmp", ""},    {101123000, true, "", ""},
        {110007000, true, "pp007.bmp", ""},    {40001000, true, "", ""},
    };
    for (const Case& c : cases) {
        const std::string row = "5," + std::string("x") + ",,0,,"+ std::to_string(c.display) + ",,0\r\n";
        // All cases use map id 5, so the table is emptied first and the lookup cannot meet the row
        // of an earlier case.
        map.ClearMapTables();
        ASSERT_TRUE(map.LoadMapNameRows(row.data(), row.size()));
        std::string first, second;
        EXPECT_EQ(GetMinimapPictureNames(5, &first, &second), c.single) << c.display;
        EXPECT_EQ(first, c.first) << c.display;
        EXPECT_EQ(second, c.second) << c.display;
    }
    map.ClearMapTables();
    std::string first, second;
    // Without any row the map's own id serves as the display id, and the whole number becomes the
    // file name.
    EXPECT_TRUE(GetMinimapPictureNames(10020003, &first, &second));
    EXPECT_EQ(first, "10020003.bmp");
}

// The class is an identifier and not a measure of size: 32 by 32 gives 3, while the much larger
// 256 by 512 gives 2.
TEST(MapPictureNamesTest, RoomSizeClasses) {
    EXPECT_EQ(RoomSizeClass(128, 32), 0);
    EXPECT_EQ(RoomSizeClass(64, 64), 1);
    EXPECT_EQ(RoomSizeClass(256, 512), 2);
    EXPECT_EQ(RoomSizeClass(512, 512), 4);
    EXPECT_EQ(RoomSizeClass(32, 32), 3);
}

TEST_F(FieldRenderTest, TileAndRoomGrids) {
    CMapPictures& pictures = CFieldMap::Instance().GetPictures();
    EXPECT_EQ(pictures.GetTileEntry(20, 0), nullptr);
    EXPECT_EQ(pictures.GetTileEntry(0, 255), nullptr);
    // A position outside the grid is refused with 0, the same result as for a picture that is not
    // found.
    EXPECT_EQ(pictures.SetTileEntry(-1, 0, 60010000, 0), 0);
    // Index 2 is picture name number 1 of the row of the thousand base.
    EXPECT_EQ(pictures.SetTileEntry(3, 4, 60010005, 2), 1);
    const TileEntry* tile = pictures.GetTileEntry(3, 4);
    ASSERT_NE(tile, nullptr);
    // The entry keeps the full id that was asked for, although the picture came from the row of
    // 60010000.
    EXPECT_EQ(tile->mapId, 60010005);
    EXPECT_FALSE(tile->texture.IsEmpty());
    // Index 5 names picture number 2, which the row leaves empty: the entry
    // keeps its texture.
    EXPECT_EQ(pictures.SetTileEntry(3, 4, 60010005, 5), 0);
    EXPECT_FALSE(tile->texture.IsEmpty());
    // The pointer taken before stays usable, because clearing empties the entries in place and
    // does not remove them.
    pictures.ClearTileGrid();
    EXPECT_TRUE(tile->texture.IsEmpty());

    EXPECT_EQ(pictures.GetRoomEntry(5, 0), nullptr);
    // The picture for this map has class 0 and the fallback below has class 1, so the class shows
    // which picture was really loaded.
    pictures.SetRoomEntry(0, 1, 10010000);
    const RoomEntry* own = pictures.GetRoomEntry(0, 1);
    ASSERT_FALSE(own->texture.IsEmpty());
    EXPECT_EQ(own->sizeClass, 0);
    // The preferred m021_02.bmp is missing: the 64-pixel fallback shows.
    pictures.SetRoomEntry(1, 1, 30000001);
    const RoomEntry* fallback = pictures.GetRoomEntry(1, 1);
    ASSERT_FALSE(fallback->texture.IsEmpty());
    EXPECT_EQ(fallback->sizeClass, 1);
    // No picture at all: "unknown.bmp" in its place.
    pictures.SetRoomEntry(2, 2, 77);
    const RoomEntry* unknown = pictures.GetRoomEntry(2, 2);
    EXPECT_FALSE(unknown->texture.IsEmpty());
    EXPECT_EQ(unknown->sizeClass, 0);
    CFieldMap::Instance().ReleaseDeviceObjects();
    EXPECT_TRUE(own->texture.IsEmpty());
    CFieldMap::Instance().RestoreDeviceObjects();
    EXPECT_FALSE(own->texture.IsEmpty());
    EXPECT_FALSE(unknown->texture.IsEmpty());
}

}  // namespace field_render_tests
