// Weather descriptions, the manager's slots, particles and waves, and what
// the draw leaves on the recording device.
#include "field/weather.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <set>

#include "chara/chara_manager.h"
#include "chara/character.h"
#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/thread/lock_manager.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/camera.h"
#include "field/tests/field_archives.h"
#include "platform/gfx/d3d_constants.h"
#include "tools/field_env_samples.h"

namespace weather_tests {

using tools::WcdBuilder;
using namespace platform::gfx;

// Returns the description whether or not the bytes were accepted. The verdict goes to ok and the
// message to error, and both may be left out, so a test that cares about refusal has to pass ok.
WeatherDescription ParseWeather(const std::vector<uint8_t>& bytes, bool* ok = nullptr, std::string* error = nullptr) {
    WeatherDescription d;
    const bool parsed = ParseWeatherDescription(bytes.data(), bytes.size(), &d, error);
    if (ok != nullptr) *ok = parsed;
    return d;
}

TEST(WeatherFileTest, BothVersionsReadTheirFieldsAndKeys) {
    WcdBuilder v2;
    v2.drawMode = 1;
    v2.quadWidthLow = 4;
    v2.quadWidthHigh = 8;
    v2.weatherKey = 77;
    v2.texture = std::string(300, 'x');  // no end inside the field: cut at 256
    bool ok = false;
    const WeatherDescription d = ParseWeather(v2.Build(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(d.version, 2u);
    EXPECT_EQ(d.spawnSide, 2000);
    EXPECT_EQ(d.heightHigh, 900);
    EXPECT_EQ(d.velocity[1].low, -160.0f);
    EXPECT_EQ(d.lifetimeMs.high, 6000.0f);
    EXPECT_EQ(d.drawMode, 1);
    EXPECT_EQ(d.quadWidth.high, 8.0f);
    EXPECT_EQ(d.weatherKey, 77);
    // One less than the 256-byte field: with 300 characters and no terminator inside the field,
    // 255 are kept as text.
    EXPECT_EQ(d.texture.size(), 255u);
    ASSERT_EQ(d.alphaKeys.size(), 4u);
    EXPECT_EQ(d.alphaKeys[1].percent, 20);

    WcdBuilder v1;
    v1.version = 1;
    v1.drawMode = 1;  // not written for version 1
    const std::vector<uint8_t> bytes = v1.Build();
    // A version 1 file is the 372-byte header followed by 8 bytes for each key, 372 + 32 = 404
    // bytes here, with no version 2 block.
    EXPECT_EQ(bytes.size(), 372u + 4 * 8);
    const WeatherDescription d1 = ParseWeather(bytes, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(d1.drawMode, 0);
    EXPECT_EQ(d1.texture, "SNOW.TGA");
    EXPECT_EQ(d1.alphaKeys[3].percent, 100);
}

TEST(WeatherFileTest, DamagedDescriptionsAreRefused) {
    const std::vector<uint8_t> good = WcdBuilder().Build();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    WcdBuilder tooMany;
    tooMany.keyCount = 101;
    WcdBuilder negative;
    negative.keyCount = -5;
    negative.alphaKeys.clear();
    // keyCount < 0 writes the keys' own count; write -5 by hand.
    std::vector<uint8_t> negativeBytes = negative.Build();
    // The key count is the little-endian 32-bit value at bytes 32 to 35, so FB FF FF FF reads as
    // -5.
    negativeBytes[32] = 0xFB;
    negativeBytes[33] = negativeBytes[34] = negativeBytes[35] = 0xFF;
    WcdBuilder v2Short;
    // Without keys the last byte belongs to the version 2 block, so dropping one byte below cuts
    // that block and not a key.
    v2Short.alphaKeys.clear();
    const std::vector<uint8_t> v2Bytes = v2Short.Build();
    const Case cases[] = {
        {"empty", {}},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 371)},
        {"keys cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"too many keys", tooMany.Build()},
        {"negative key count", negativeBytes},
        {"version 2 block cut", std::vector<uint8_t>(v2Bytes.begin(), v2Bytes.end() - 1)},
    };
    for (const Case& c : cases) {
        bool ok = true;
        std::string error;
        ParseWeather(c.bytes, &ok, &error);
        EXPECT_FALSE(ok) << c.what;
        // A refusal has to come with a message as well as the false result.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(WeatherFileTest, AlphaFollowsTheKeys) {
    const std::vector<WeatherAlphaKey> keys{{0, 0.0f}, {20, 1.0f}, {80, 1.0f}, {100, 0.0f}};
    // Between two keys the value is linear: 10 lies halfway from 0 to 20, so alpha is halfway from
    // 0 to 1.
    EXPECT_FLOAT_EQ(WeatherAlphaAt(keys, 10), 0.5f);
    EXPECT_FLOAT_EQ(WeatherAlphaAt(keys, 50), 1.0f);
    EXPECT_FLOAT_EQ(WeatherAlphaAt(keys, 90), 0.5f);
    // Past the last key its value is held, not extrapolated; line by line the same holds before
    // the first key, and an empty list gives 0.
    EXPECT_FLOAT_EQ(WeatherAlphaAt(keys, 150), 0.0f);
    EXPECT_FLOAT_EQ(WeatherAlphaAt({{10, 0.25f}, {20, 1.0f}}, 5), 0.25f);
    EXPECT_FLOAT_EQ(WeatherAlphaAt({}, 50), 0.0f);
    // Keys at the ends of the int range: the spans need more than 32 bits.
    EXPECT_FLOAT_EQ(WeatherAlphaAt({{INT32_MIN, 0.0f}, {INT32_MAX, 1.0f}}, INT32_MAX - 1), 1.0f);
    // The distance from the first key is 2^31 out of a span of 2^32 - 1, which rounds to one half.
    // A signed 32-bit subtraction would overflow on both numbers.
    EXPECT_FLOAT_EQ(WeatherAlphaAt({{INT32_MIN, 0.0f}, {INT32_MAX, 1.0f}}, 0), 0.5f);
}

// Fixture with one manager, one character at the origin and a camera in a known state. Tests load
// a description through an archive with WriteWeather and StartWeather, or directly with Store and
// Activate, then drive time by hand through Update and read the slots or the recorded device
// calls.
class WeatherTest : public engine_test::EngineTest {
protected:
    WeatherTest() : base_("weather") {
        // The members are already constructed when this body runs, so the lock manager exists only
        // from here on and has to come before the calls below.
        LockManager::Create();
        CCamera& camera = GetMainCamera();
        camera.Init();
        camera.SetViewport(640, 480);
        camera.SetMode(3);
        camera.SetTarget(0, 0, 0);
        camera.Update();
        me_.SetPosition(0, 0, 0);
        manager_.Reset(nullptr);
        // A counter in place of the C library's numbers.
        manager_.SetRandom([this] { return next_++; });
    }
    // The manager shuts down first, then the archives close, and the lock manager goes last
    // because it was created first. base_ is destroyed after this body, so the archives are closed
    // before their directory object goes away.
    ~WeatherTest() override {
        manager_.Shutdown();
        CloseAllArchives();
        LockManager::Destroy();
    }

    // Packs the named files into archive 110 under the temporary root. A failed ASSERT leaves only
    // this helper, so the calling test is marked as failed but still runs on.
    void WriteWeather(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
        tools::ArchiveWriter writer;
        for (const auto& [name, bytes] : files) ASSERT_TRUE(writer.Add(name, std::span<const uint8_t>(bytes)));
        ASSERT_TRUE(field_test::WriteTestArchive(base_.root(), 110, writer));
    }
    // Loads a description without an archive and returns its slot, which stays idle until Activate
    // is called. The byte vector dies on return, so the manager must not depend on that memory
    // afterwards.
    int32_t Store(const WcdBuilder& b) {
        const std::vector<uint8_t> bytes = b.Build();
        return manager_.StoreWeatherData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    vyr_test::TempBaseDirectory base_;
    CWeatherManager manager_;
    CCharacter me_;
    // Source of the manager's random numbers. Consecutive values make the picks repeatable and let
    // a test expect them to differ.
    int32_t next_ = 0;
};

TEST_F(WeatherTest, StartNeedsACharacterAReadableFileAndAFreeSlot) {
    WriteWeather({{"snow.wcd", WcdBuilder().Build()}, {"bad.wcd", std::vector<uint8_t>(100, 1)}});
    // 0 means that no weather was started; real slots count from 1.
    EXPECT_EQ(manager_.StartWeather("snow.wcd", nullptr), 0);
    EXPECT_EQ(manager_.StartWeather("missing.wcd", &me_), 0);
    // The 100 bytes of bad.wcd end inside the 372-byte header, so the file is found but cannot be
    // parsed.
    EXPECT_EQ(manager_.StartWeather("bad.wcd", &me_), 0);
    // Slots are handed out in rising order. The first success gets slot 1, which also shows that
    // the three failed starts held on to none.
    for (int32_t slot = 1; slot <= 9; ++slot) EXPECT_EQ(manager_.StartWeather("snow.wcd", &me_), slot);
    EXPECT_EQ(manager_.StartWeather("snow.wcd", &me_), 0);  // a tenth is dropped
    EXPECT_EQ(manager_.GetRunning().size(), 9u);
    EXPECT_EQ(manager_.GetSlot(1).state, 2);
    manager_.StopAll();
    EXPECT_TRUE(manager_.GetRunning().empty());
    EXPECT_EQ(manager_.StartWeather("snow.wcd", &me_), 1);  // the stopped slots are free again
}

TEST_F(WeatherTest, PicksAndKeysFollowTheirRules) {
    WcdBuilder b;
    b.version = 2;
    b.weatherKey = 12;
    b.lifetimeLow = 1000.0f;
    b.lifetimeHigh = 1000.5f;  // less than 1 apart: always the low value
    b.speedLow = b.speedHigh = 1.0f;
    const int32_t slot = Store(b);
    ASSERT_EQ(slot, 1);
    EXPECT_FALSE(manager_.IsWeatherActive(12));  // loaded, not active
    manager_.Activate(slot);
    EXPECT_TRUE(manager_.IsWeatherActive(12));
    EXPECT_FALSE(manager_.IsWeatherActive(13));
    manager_.Update(0.1f);  // 100 ms > the 50 ms interval: a spawn
    const CWeatherManager::Slot& s = manager_.GetSlot(slot);
    int32_t alive = 0;
    for (const auto& p : s.particles) {
        if (!p.alive) continue;
        ++alive;
        EXPECT_EQ(p.lifetimeMs, 1000.0f);
        EXPECT_GE(p.base.y, 600.0f);
        EXPECT_LT(p.base.y, 900.0f);
        // A spawn side of 2000 is centred on the character at the origin, giving -1000 up to but
        // not including 1000.
        EXPECT_GE(p.base.x, -1000.0f);
        EXPECT_LT(p.base.x, 1000.0f);
    }
    EXPECT_EQ(alive, 20);
    // A speed of 1 and a 7-second step reach 2 pi: the phase restarts at 0.
    manager_.Update(7.0f);
    // After both steps the phase would be 7.1, past 6.283. It is set back to 0 rather than to the
    // remainder of about 0.82.
    for (const auto& w : s.waves) EXPECT_EQ(w.phase, 0.0f);
    // 7 seconds outlive every particle of a 1-second lifetime.
    for (const auto& p : s.particles) {
        if (p.alive) {
            EXPECT_EQ(p.age, 0.0f);  // only the new spawn
        }
    }
}

// Only the size of the span counts, not its sign: heights 900 and 600 give 300 possible values
// starting at 900, so 900 to 1199 and nothing from the 600s.
TEST_F(WeatherTest, ReversedPairsPickAboveTheLowValueBySizeOfTheirSpan) {
    WcdBuilder b;
    b.heightLow = 900;  // reversed: 900 + (0..299)
    b.heightHigh = 600;
    b.lifetimeLow = 3000.0f;  // reversed: 3000 + (0..999)
    b.lifetimeHigh = 2000.0f;
    b.speedLow = b.speedHigh = 1.0f;
    manager_.Activate(Store(b));
    manager_.Update(0.1f);
    // Sets drop duplicates, so a size of 20 shows both that 20 particles live and that no two
    // share a value.
    std::set<float> heights, lifetimes;
    for (const auto& p : manager_.GetSlot(1).particles) {
        if (!p.alive) continue;
        heights.insert(p.base.y);
        lifetimes.insert(p.lifetimeMs);
    }
    ASSERT_EQ(heights.size(), 20u);  // the counter makes every pick differ
    EXPECT_GE(*heights.begin(), 900.0f);
    EXPECT_LT(*heights.rbegin(), 1200.0f);
    ASSERT_EQ(lifetimes.size(), 20u);
    EXPECT_GE(*lifetimes.begin(), 3000.0f);
    EXPECT_LT(*lifetimes.rbegin(), 4000.0f);
}

TEST_F(WeatherTest, NoSpawnSquareStartsAtTheCentreAndTheCameraModeMovesTheBase) {
    WcdBuilder b;
    b.side = 0;
    // With no velocity and no wave amplitude a particle stays exactly on its base, so its position
    // can be compared directly.
    b.velocityLow = b.velocityHigh = {0, 0, 0};
    b.amplitudeLow = b.amplitudeHigh = 0;
    me_.SetPosition(500, 10, -300);
    WriteWeather({{"dust.wcd", b.Build()}});
    const int32_t slot = manager_.StartWeather("dust.wcd", &me_);
    ASSERT_EQ(slot, 1);
    manager_.Update(0.1f);
    const CWeatherManager::Slot& s = manager_.GetSlot(slot);
    ASSERT_TRUE(s.particles[0].alive);
    EXPECT_EQ(s.particles[0].base.x, 500.0f);
    EXPECT_EQ(s.particles[0].base.z, -300.0f);

    // The new mode has to reach the particle that is already alive, not just later spawns.
    manager_.ReplaceFollowMode(CWeatherManager::kFollowCharacter, CWeatherManager::kFollowCamera);
    manager_.Update(0.01f);
    const auto eye = GetMainCamera().GetViewRecord().position;
    // The eye position replaces the character's 500 and -300; it is not added to them.
    EXPECT_FLOAT_EQ(s.particles[0].position.x, eye.x);
    EXPECT_FLOAT_EQ(s.particles[0].position.z, eye.z);
    EXPECT_FLOAT_EQ(s.particles[0].position.y, 600.0f + eye.y);
}

TEST_F(WeatherTest, PointsAreDrawnPerWaveWithTheirSizeBlendAndAlpha) {
    WcdBuilder b;
    b.side = 10;
    b.heightLow = b.heightHigh = 0;
    b.velocityLow = b.velocityHigh = {0, 0, 0};
    b.amplitudeLow = b.amplitudeHigh = 0;
    // The two sizes are less than 1 apart, so the pick is the low value, 7, which is read back
    // from the device below.
    b.pointSizeLow = 7;
    b.pointSizeHigh = 7.5f;
    b.perSpawn = 5;
    b.blendMode = 1;
    b.lifetimeLow = b.lifetimeHigh = 1000;
    const int32_t slot = Store(b);
    manager_.Activate(slot);
    manager_.Update(0.1f);  // five particles, age 0
    // 50 ms does not exceed the 50 ms spawn interval, so no new particles join and the count stays
    // at five.
    manager_.Update(0.05f);  // age 50 ms: 5% of the life, alpha 0.25
    // Drops what was recorded earlier, so that the checks see only the calls made by Draw.
    device_->ClearCalls();
    manager_.Draw();
    const auto draws = CallsNamed("DrawPrimitive");
    int32_t points = 0;
    for (const auto& d : draws) {
        EXPECT_EQ(d.args[0], D3DPT_POINTLIST);
        // The third argument is the primitive count, one point per particle. The particles are
        // spread over several waves' draws, so only the sum is fixed.
        points += static_cast<int32_t>(d.args[2]);
        // A vertex is 16 bytes: a 12-byte position, then the colour. Alpha 0.25 * 255 = 63.75 is
        // cut to 63, or 0x3F, over plain white.
        for (size_t at = 0; at + 16 <= d.vertices.size(); at += 16) EXPECT_EQ(Word(d.vertices, at + 12), 0x3FFFFFFFu);
    }
    EXPECT_EQ(points, 5);
    uint32_t value = 0;
    device_->GetRenderState(D3DRS_POINTSIZE, &value);
    EXPECT_EQ(std::bit_cast<float>(value), 7.0f);
    device_->GetRenderState(D3DRS_DESTBLEND, &value);
    EXPECT_EQ(value, static_cast<uint32_t>(D3DBLEND_ONE));  // additive
    const auto worlds = CallsNamed("SetTransform");
    ASSERT_FALSE(worlds.empty());
    EXPECT_EQ(worlds[0].args[0], static_cast<uint64_t>(D3DTS_WORLD));
}

TEST_F(WeatherTest, VersionTwoQuadsFaceTheCameraAndOtherModesAreSkipped) {
    WcdBuilder b;
    b.drawMode = 1;
    b.quadWidthLow = b.quadWidthHigh = 20;
    b.quadHeightLow = b.quadHeightHigh = 30;
    b.side = 10;
    b.heightLow = b.heightHigh = 0;
    b.velocityLow = b.velocityHigh = {0, 0, 0};
    b.amplitudeLow = b.amplitudeHigh = 0;
    b.perSpawn = 3;
    manager_.Activate(Store(b));
    WcdBuilder hidden = b;
    // Differs from the first weather only in its draw mode. Its particles spawn as well, so
    // drawing them would raise the total from 3 to 6.
    hidden.drawMode = 5;
    manager_.Activate(Store(hidden));
    manager_.Update(0.1f);
    device_->ClearCalls();
    manager_.Draw();
    int32_t quads = 0;
    // The fifth argument counts triangles, and a quad takes two.
    for (const auto& d : CallsNamed("DrawIndexedPrimitive")) quads += static_cast<int32_t>(d.args[4]) / 2;
    // Neither weather may fall back to point drawing.
    for (const auto& d : CallsNamed("DrawPrimitive")) EXPECT_NE(d.args[0], D3DPT_POINTLIST);
    EXPECT_EQ(quads, 3);
}

// The sample map's snowfall leaves the field visible: after ten seconds some
// two hundred flakes fall at a time (a spawn of four every tenth of a
// second, each living four to six seconds) and no wave's flakes are larger
// than point size 3.
TEST_F(WeatherTest, TheSampleSnowfallIsLightEnoughToSeeThrough) {
    const int32_t slot = Store(tools::SampleSnowfall());
    ASSERT_EQ(slot, 1);
    manager_.Activate(slot);
    // Each step is slightly longer than the tenth of a second between spawns, so each one spawns.
    // The 10.1 seconds outlast the longest life of six, so the count has settled near 4 * 5 /
    // 0.101, about 198.
    for (int i = 0; i < 100; ++i) manager_.Update(0.101f);
    int32_t alive = 0;
    for (const auto& p : manager_.GetSlot(slot).particles) alive += p.alive ? 1 : 0;
    EXPECT_GE(alive, 150);
    EXPECT_LE(alive, 250);
    for (const auto& w : manager_.GetSlot(slot).waves) {
        EXPECT_GE(w.pointSize, 2.0f);
        EXPECT_LE(w.pointSize, 3.0f);
    }
}

}  // namespace weather_tests
