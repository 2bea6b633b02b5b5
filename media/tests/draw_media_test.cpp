/*
 * Tests movie playback into a texture, first with a headless source that the test controls and
 * then with a real sample movie that is written to disk. The headless tests follow the movie
 * object through SetSource, Load, Play and Stop, and check the state and result fields it exposes.
 * The sample movie tests cover decoded colours, which files may open, and the sound as mixed by a
 * headless device. The final test checks that Abort on one thread ends a Load that is blocked on
 * another.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "media/draw_media.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/media/audio_reader.h"
#include "platform/media/headless_movie_source.h"
#include "platform/media/movie_audio.h"
#include "platform/net/socket.h"
#include "platform/sound/headless_sound.h"
#include "tools/movie/sample_movie.h"

namespace {

namespace gfx = platform::gfx;
namespace pm = platform::media;
namespace fs = std::filesystem;
using State = pm::HeadlessMovieSource::State;

// Uses EXPECT because the function returns a value and ASSERT would need a void one. After a
// failure the caller gets whatever device was set, possibly null.
std::shared_ptr<gfx::Device> MakeDevice(gfx::HeadlessDirect3D& d3d) {
    gfx::PresentParameters p;
    p.windowed = true;
    p.backBufferWidth = 16;
    p.backBufferHeight = 16;
    std::shared_ptr<gfx::Device> device;
    EXPECT_EQ(d3d.CreateDevice(0, gfx::D3DDEVTYPE_HAL, {}, gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              gfx::D3D_OK);
    return device;
}

// The ARGB texel at (x, y) of level 0.
uint32_t Texel(gfx::Texture& texture, uint32_t x, uint32_t y) {
    // Finds the texel by the pitch that the lock returns, because a texture row may be longer than
    // its width times four. The row product is computed in size_t so that it cannot overflow 32
    // bits.
    gfx::LockedRect locked;
    EXPECT_EQ(texture.LockRect(0, &locked, nullptr, 0), gfx::D3D_OK);
    uint32_t texel = 0;
    std::memcpy(&texel, static_cast<const uint8_t*>(locked.bits) + size_t{y} * locked.pitch + 4 * x, 4);
    texture.UnlockRect(0);
    return texel;
}

// A movie object over a headless source of the given picture size.
struct HeadlessMovie {
    // The factory captures this, so the object must stay where it was built: a copy's factory
    // would still write to the first object's source. The size is captured by value because the
    // parameters are gone when the factory runs later.
    explicit HeadlessMovie(uint32_t width, uint32_t height)
        : device(MakeDevice(d3d)), media(device.get(), [this, width, height](pm::VideoSink* sink) {
              auto made = std::make_unique<pm::HeadlessMovieSource>(sink, width, height);
              source = made.get();
              return made;
          }) {}
    gfx::HeadlessDirect3D d3d;
    std::shared_ptr<gfx::Device> device;
    // Points to the source without owning it; the movie object gets the unique_ptr. It stays null
    // until the factory runs and must not be used after the movie drops its source. It is declared
    // before media, so the null initializer cannot overwrite a pointer set by the factory.
    pm::HeadlessMovieSource* source = nullptr;
    CDrawMediaASF media;
};

// Sides round up to a power of two and are then held to the limit: 320 gives 512, an exact 256
// stays, and 3000 stops at 2048. A side of 0 gives 1, so the result is a usable size.
TEST(DrawMedia, TextureSideIsNextPowerOfTwoWithinLimit) {
    struct Case {
        uint32_t side, limit, expected;
    } cases[] = {{320, 4096, 512}, {240, 4096, 256}, {256, 4096, 256}, {1, 4096, 1}, {3000, 2048, 2048}, {0, 64, 1}};
    for (const Case& c : cases) EXPECT_EQ(FitTextureSide(c.side, c.limit), c.expected) << c.side << " " << c.limit;
}

TEST(DrawMedia, PictureGoesTopDownIntoPowerOfTwoTexture) {
    HeadlessMovie movie(320, 240);
    ASSERT_TRUE(movie.media.SetSource("http://10.0.0.5:8080/live"));
    float m[16];
    EXPECT_FALSE(movie.media.GetTextureTransform(m)) << "no picture before the load";
    ASSERT_EQ(movie.media.Load(), 0);
    EXPECT_EQ(movie.source->LoadedPath(), "http://10.0.0.5:8080/live");
    EXPECT_EQ(movie.media.textureWidth, 512u);
    EXPECT_EQ(movie.media.textureHeight, 256u);
    ASSERT_TRUE(movie.media.GetTextureTransform(m));
    // The transform scales texture coordinates to the part that the picture covers: 320 / 512 =
    // 0.625 across and 240 / 256 = 0.9375 down.
    EXPECT_FLOAT_EQ(m[0], 0.625f);
    EXPECT_FLOAT_EQ(m[5], 0.9375f);
    EXPECT_FLOAT_EQ(m[10], 1.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    EXPECT_FLOAT_EQ(m[1], 0.0f);

    // First source row (the bottom of the picture) red, every other row blue.
    const uint32_t pitch = 960;
    // A row is 320 pixels of 3 bytes, 960 in all. That is already a multiple of 4, so there is no
    // padding between rows.
    std::vector<uint8_t> rows(size_t{pitch} * 240);
    for (uint32_t r = 0; r < 240; ++r) {
        for (uint32_t x = 0; x < 320; ++x) {
            // Byte 0 of a pixel ends up in the texel's red and byte 2 in its blue: 200 becomes
            // 0xC8 and 100 becomes 0x64 in the checks below.
            rows[r * pitch + 3 * x] = r == 0 ? 200 : 0;
            rows[r * pitch + 3 * x + 2] = r == 0 ? 0 : 100;
        }
    }
    ASSERT_EQ(movie.source->Deliver(rows), 0);
    // Held to the end of the test, because the texture is shared with the code that delivers
    // pictures. It is taken after Deliver has returned.
    vanta::vntScopedLock hold(movie.media.lock);
    gfx::Texture& texture = *movie.media.texture;
    // Source row 0 is found in texture row 239, so the rows are turned over on the way. Without
    // that the red line would be in row 0.
    EXPECT_EQ(Texel(texture, 0, 239), 0xFFC80000u);
    EXPECT_EQ(Texel(texture, 319, 0), 0xFF000064u);
    EXPECT_EQ(Texel(texture, 320, 0), 0u) << "outside the picture stays transparent black";
    EXPECT_EQ(Texel(texture, 0, 240), 0u);
}

TEST(DrawMedia, ShortSampleIsRefusedAndLeavesTexture) {
    HeadlessMovie movie(4, 2);
    ASSERT_TRUE(movie.media.SetSource("clip.wmv"));
    ASSERT_EQ(movie.media.Load(), 0);
    // A 4 x 2 picture needs two rows of 12 bytes, 24 in all, and this sample has 23. Even the
    // complete first row must not reach the texture.
    EXPECT_EQ(movie.source->Deliver(std::vector<uint8_t>(12 + 11, 0xFF)), pm::E_FAIL);
    vanta::vntScopedLock hold(movie.media.lock);
    EXPECT_EQ(Texel(*movie.media.texture, 0, 0), 0u);
}

// Play before the load changes the movie's state but not the source's. Load then finds the state
// Playing and starts the source itself.
TEST(DrawMedia, PlayWhileOpeningIsKeptUntilLoadFinishes) {
    HeadlessMovie movie(8, 8);
    ASSERT_TRUE(movie.media.SetSource("clip.wmv"));
    EXPECT_EQ(movie.media.state, Opening);
    EXPECT_EQ(movie.media.Play(), 0);
    EXPECT_EQ(movie.media.state, Playing);
    EXPECT_EQ(movie.source->GetState(), State::Stopped) << "nothing runs before the load";
    ASSERT_EQ(movie.media.Load(), 0);
    EXPECT_EQ(movie.media.loadStatus, CDrawMediaASF::Loaded);
    EXPECT_EQ(movie.media.state, Playing);
    EXPECT_EQ(movie.source->GetState(), State::Running);
}

// A load without an earlier Play leaves the source paused and the movie Ready. The first Play does
// not seek, but a Play after Stop goes back to position 0, whatever the position was before.
TEST(DrawMedia, LoadWithoutPlayPausesAndPlayAfterStopRestarts) {
    HeadlessMovie movie(8, 8);
    ASSERT_TRUE(movie.media.SetSource("clip.wmv"));
    ASSERT_EQ(movie.media.Load(), 0);
    EXPECT_EQ(movie.media.state, Ready);
    EXPECT_TRUE(movie.media.IsActive());
    EXPECT_EQ(movie.source->GetState(), State::Paused);
    EXPECT_EQ(movie.media.Play(), 0);
    EXPECT_EQ(movie.source->SeekCount(), 0) << "first play starts where the load left it";
    movie.source->Seek(5'000'000);
    EXPECT_EQ(movie.media.Stop(), 0);
    EXPECT_EQ(movie.media.state, Stopped);
    EXPECT_FALSE(movie.media.IsActive());
    EXPECT_EQ(movie.media.Play(), 0);
    EXPECT_EQ(movie.source->Position(), 0);
    EXPECT_EQ(movie.source->GetState(), State::Running);
}

TEST(DrawMedia, FailedLoadKeepsResultAndEventsAreForwarded) {
    HeadlessMovie movie(8, 8);
    ASSERT_TRUE(movie.media.SetSource("missing.wmv"));
    movie.source->FailLoad(pm::E_FILE_NOT_FOUND);
    // Load answers 0 even though the file was not found. The failure is in lastResult, and
    // loadStatus stays at GraphBuilt instead of reaching Loaded, so callers must check those.
    EXPECT_EQ(movie.media.Load(), 0);
    EXPECT_EQ(movie.media.lastResult, pm::E_FILE_NOT_FOUND);
    EXPECT_EQ(movie.media.loadStatus, CDrawMediaASF::GraphBuilt);

    movie.source->PostEvent(pm::EC_BUFFERING_DATA, 1, 0);
    int32_t code = 0;
    intptr_t p1 = 0, p2 = 0;
    ASSERT_EQ(movie.media.GetEvent(&code, &p1, &p2, 0), 0);
    EXPECT_EQ(code, pm::EC_BUFFERING_DATA);
    EXPECT_EQ(p1, 1);
    EXPECT_NE(movie.media.GetEvent(&code, &p1, &p2, 0), 0) << "queue is empty";
}

// When the device is lost, the texture and the source go, but the state and the position are kept
// for the restore. The headless source pointer must not be used after this call.
TEST(DrawMedia, DeviceLossKeepsPlayingPositionAndDropsTexture) {
    HeadlessMovie movie(8, 8);
    ASSERT_TRUE(movie.media.SetSource("clip.wmv"));
    ASSERT_EQ(movie.media.Load(), 0);
    ASSERT_EQ(movie.media.Play(), 0);
    movie.source->Seek(1234);
    EXPECT_TRUE(movie.media.InvalidateDeviceObjects());
    EXPECT_EQ(movie.media.state, Playing);
    EXPECT_EQ(movie.media.resumePosition, 1234);
    EXPECT_EQ(movie.media.texture, nullptr);
    EXPECT_EQ(movie.media.textureWidth, 0u);
    EXPECT_EQ(movie.media.Play(), 1) << "no source until the restore";
}

// BuildGraph with an empty path succeeds without making a source. The calls that need one then
// answer 1, which is neither the success value 0 nor a crash on a null source.
TEST(DrawMedia, NoSourceAnswersOne) {
    HeadlessMovie movie(8, 8);
    EXPECT_EQ(movie.media.BuildGraph(), 0) << "empty path";
    EXPECT_EQ(movie.media.Load(), 1);
    EXPECT_EQ(movie.media.Play(), 1);
    EXPECT_EQ(movie.media.Stop(), 1);
    EXPECT_EQ(movie.media.SetVolume(-100), 1);
    EXPECT_EQ(movie.media.Abort(), 1);
}

class SampleMovie : public ::testing::Test {
protected:
    // Writes a new sample movie for each test. A failed ASSERT here makes the framework skip the
    // test body, so no test runs without its file.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vyr_movie_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::string error;
        path_ = (dir_ / "sample.wmv").string();
        ASSERT_TRUE(tools::WriteSampleMovie(path_, &error)) << error;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string path_;
};

// Channel c (16 red, 8 green, 0 blue) of a texel is within tolerance of the colour's.
bool Near(uint32_t texel, uint32_t rgb) {
    // Compares the channels one at a time, since the movie's compression is lossy and shifts
    // colours slightly. Alpha is not decoded from the picture and must be exactly 0xFF.
    for (int shift : {16, 8, 0}) {
        if (std::abs(static_cast<int>((texel >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) > 24) {
            return false;
        }
    }
    return (texel >> 24) == 0xFF;
}

TEST_F(SampleMovie, FramesAreDecodedIntoTheTexture) {
    gfx::HeadlessDirect3D d3d;
    auto device = MakeDevice(d3d);
    CDrawMediaASF media(device.get());
    ASSERT_TRUE(media.SetSource(path_));
    ASSERT_EQ(media.Load(), 0);
    ASSERT_EQ(media.lastResult, 0);
    EXPECT_EQ(media.videoWidth, tools::kSampleMovieWidth);
    EXPECT_EQ(media.videoHeight, tools::kSampleMovieHeight);
    ASSERT_EQ(media.Play(), 0);
    // The movie runs two seconds and then reports its completion.
    int32_t code = 0;
    intptr_t p1 = 0, p2 = 0;
    bool completed = false;
    // Other events may arrive before the completion, so the loop goes on until that code is seen.
    // It makes at most 100 waits of 100 ms, about 10 s for a movie of two seconds.
    for (int i = 0; i < 100 && !completed; ++i) {
        completed = media.GetEvent(&code, &p1, &p2, 100) == 0 && code == pm::EC_COMPLETE;
    }
    ASSERT_TRUE(completed);
    vanta::vntScopedLock hold(media.lock);
    gfx::Texture& texture = *media.texture;
    // The four points lie well inside the quarters, away from the borders where compression mixes
    // colours. The order is top left, top right, bottom left, bottom right.
    EXPECT_PRED2(Near, Texel(texture, 40, 40), tools::kSampleMovieQuarters[0]);
    EXPECT_PRED2(Near, Texel(texture, 280, 40), tools::kSampleMovieQuarters[1]);
    EXPECT_PRED2(Near, Texel(texture, 40, 200), tools::kSampleMovieQuarters[2]);
    EXPECT_PRED2(Near, Texel(texture, 280, 200), tools::kSampleMovieQuarters[3]);
    // This point is to the right of the picture, in the unused part of the texture.
    EXPECT_EQ(Texel(texture, 400, 40), 0u);
}

// Pictures are dropped; only the sound is looked at.
struct NullSink : pm::VideoSink {
    // Both calls answer 0 for success, so the source carries on as if the pictures were shown.
    int32_t SetMediaType(uint32_t, uint32_t) override { return 0; }
    int32_t DoRenderSample(const uint8_t*, size_t) override { return 0; }
};

namespace snd = platform::sound;

// A headless sound device with a stereo output at the rate.
std::unique_ptr<snd::SoundDevice> HeadlessSound(uint32_t rate) {
    std::unique_ptr<snd::SoundDevice> device;
    EXPECT_TRUE(snd::Succeeded(snd::CreateHeadlessSoundDevice(&device)));
    // Tests the pointer first, so a failed creation is reported and not dereferenced.
    EXPECT_TRUE(device && snd::Succeeded(device->SetPrimaryFormat(snd::MakePcmFormat(2, rate, 16))));
    return device;
}

int32_t Peak(const std::vector<int16_t>& mix) {
    int32_t peak = 0;
    // Widens the sample before taking its absolute value, because 32768, the magnitude of the
    // lowest sample, does not fit in 16 bits.
    for (int16_t v : mix) peak = std::max(peak, std::abs(static_cast<int32_t>(v)));
    return peak;
}

// The path comes from the game server: a playlist that would have the
// reader open further addresses (here the sample movie through a concat
// list) is refused, while the movie itself opens.
TEST_F(SampleMovie, OnlyAWindowsMediaMovieOpens) {
    NullSink sink;
    const std::string list = (dir_ / "list.ffconcat").string();
    {
        // The inner block closes the stream, so the list is fully written before a source tries to
        // open it.
        std::ofstream out(list);
        out << "ffconcat version 1.0\nfile 'sample.wmv'\n";
    }
    EXPECT_NE(pm::CreateMovieSource(&sink)->Load(list), 0);
    EXPECT_NE(pm::CreateMovieSource(&sink)->Load("concat:" + path_), 0);
    // Shows that the two refusals above come from the way the movie was named and not from the
    // movie itself.
    EXPECT_EQ(pm::CreateMovieSource(&sink)->Load(path_), 0);
}

TEST_F(SampleMovie, TheSoundPlaysOnTheDeviceAtTheSourcesVolume) {
    const std::unique_ptr<snd::SoundDevice> device = HeadlessSound(44100);
    ASSERT_NE(device, nullptr);
    // The recording calls belong to the headless class, so the device is cast to it; HeadlessSound
    // is known to create that type.
    auto& mixer = static_cast<snd::HeadlessSoundDevice&>(*device);
    NullSink sink;
    auto source = pm::CreateMovieSource(&sink, device.get());
    ASSERT_EQ(source->Load(path_), 0);
    ASSERT_EQ(mixer.BufferCount(), 1u);  // the movie's sound buffer
    mixer.RecordMix(true);
    ASSERT_EQ(source->Run(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // Sync comes before TakeMix so that the mix is up to date when it is read.
    mixer.Sync();
    const int32_t loud = Peak(mixer.TakeMix());
    EXPECT_GT(loud, 4000);  // the tone's amplitude is 8000
    EXPECT_LT(loud, 9000);

    ASSERT_EQ(source->SetVolume(-10000), 0);
    mixer.Sync();
    // Throws away what was mixed before the volume change, or the loud part would be measured
    // again.
    mixer.TakeMix();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    mixer.Sync();
    EXPECT_LT(Peak(mixer.TakeMix()), 8);

    // Paused at full volume: the buffer stops.
    ASSERT_EQ(source->SetVolume(0), 0);
    ASSERT_EQ(source->Pause(), 0);
    mixer.Sync();
    mixer.TakeMix();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    mixer.Sync();
    // Exact silence is expected here, while the lowest volume above is allowed a small remainder.
    EXPECT_EQ(Peak(mixer.TakeMix()), 0);
    // Destroying the source must release its sound buffer. The device is declared earlier, so it
    // is still alive when that happens.
    source.reset();
    EXPECT_EQ(mixer.BufferCount(), 0u);
}

TEST(MovieAudio, PlaysFromTheFirstSoundAndAgainAfterAFlush) {
    const std::unique_ptr<snd::SoundDevice> device = HeadlessSound(22050);
    ASSERT_NE(device, nullptr);
    auto& mixer = static_cast<snd::HeadlessSoundDevice&>(*device);
    pm::MovieAudio audio(*device, {1, 22050, 16, 2});
    ASSERT_TRUE(audio.Ready());
    auto waitSounding = [&](bool want) {
        // Sounding changes on its own time, so it is polled for up to 2000 sleeps of 1 ms.
        for (int i = 0; i < 2000 && audio.Sounding() != want; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return audio.Sounding() == want;
    };
    std::vector<int16_t> tone(22050 / 2);
    // A square wave whose sign changes every 25 samples. One period is 50 samples, so at 22050 Hz
    // the tone is 441 Hz, and the vector holds half a second of it.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 25) % 2 ? 6000 : -6000;
    const auto* bytes = reinterpret_cast<const uint8_t*>(tone.data());

    audio.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(audio.Sounding());  // nothing to play yet
    mixer.RecordMix(true);
    audio.Push(bytes, tone.size() * 2);
    ASSERT_TRUE(waitSounding(true));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    mixer.Sync();
    EXPECT_GT(Peak(mixer.TakeMix()), 3000);

    audio.Flush();
    EXPECT_FALSE(audio.Sounding());
    EXPECT_EQ(audio.Queued(), 0u);
    // There is no second Start: the flush empties the queue and stops the sound but keeps the
    // playing state, so new data is enough to start it again.
    audio.Push(bytes, tone.size() * 2);
    EXPECT_TRUE(waitSounding(true));
    audio.Pause();
    EXPECT_FALSE(audio.Sounding());
}

TEST(DrawMediaStream, AbortEndsAnOpenThatWaitsOnTheNetwork) {
    // A listener that never answers: the open blocks on the reply.
    namespace net = platform::net;
    net::SocketHandle listener = net::CreateTcpSocket();
    const uint8_t loopback[4] = {127, 0, 0, 1};
    // Port 0 lets the system pick a free port, which LocalAddress then reads back for the address
    // below.
    ASSERT_EQ(net::Bind(listener, loopback, 0), 0);
    ASSERT_EQ(net::Listen(listener, 4), 0);
    uint8_t addr[4];
    uint16_t port = 0;
    net::LocalAddress(listener, addr, &port);

    gfx::HeadlessDirect3D d3d;
    auto device = MakeDevice(d3d);
    CDrawMediaASF media(device.get());
    ASSERT_TRUE(media.SetSource("http://127.0.0.1:" + std::to_string(port) + "/stream.asf"));
    // Load blocks, so it runs on its own thread and uses media by reference. The future is
    // declared after media, so on an early return its destructor waits for the thread before media
    // is destroyed.
    auto loading = std::async(std::launch::async, [&] { return media.Load(); });
    // A timeout is the wanted result: it shows that Load is still waiting when Abort is called.
    EXPECT_EQ(loading.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_EQ(media.Abort(), 0);
    // The bounded wait makes a hanging Abort fail here. Calling get directly would block without
    // limit.
    ASSERT_EQ(loading.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(loading.get(), 0);
    // As with a missing file, Load itself answers 0 and the reason is in lastResult.
    EXPECT_EQ(media.lastResult, pm::E_ABORT);
    net::CloseSocket(listener);
}

}  // namespace
