/*
 * Drives the theater screen through opening, delayed play, drawing, closing and device loss, on a
 * device that records its calls. The fixture writes the screen model's files to a temporary folder
 * and serves them through the device wrapper's file reader. Some tests put a headless source under
 * the movie and post its events and pictures themselves; others use the real source, against a
 * listener that stays silent or a movie file written for the test. The loader thread runs in real
 * time, so the sleeps place a step inside or past its start delay of one second.
 */
#include "media/theater_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine3d/draw_object.h"
#include "engine3d/tests/engine_fixture.h"
#include "media/draw_media.h"
#include "platform/media/headless_movie_source.h"
#include "platform/net/socket.h"
#include "platform/os/file_system.h"
#include "tools/movie/sample_movie.h"
#include "tools/movie/screen_model.h"

namespace {

namespace fs = std::filesystem;
namespace pm = platform::media;
namespace gfx = platform::gfx;
using State = pm::HeadlessMovieSource::State;
using std::chrono::milliseconds;

constexpr const char* kScreenModel = tools::kScreenModelName;

// Polls until done() holds, for at most 20 s.
template <typename Done>
bool WaitFor(Done done) {
    // 2000 rounds of 10 ms make the 20 s. The condition is called once a round and may have side
    // effects, such as pumping events.
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return done();
}

// The recording device with the engine wrapper, the screen model's files
// under the base folder, and a theater whose movies play on that device.
class TheaterTest : public engine_test::EngineTest {
protected:
    TheaterTest() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root_ = fs::temp_directory_path() / ("vyr_theater_" + std::to_string(::getpid()));
        fs::create_directories(root_);
        const std::vector<uint8_t> mrb = tools::ScreenModelMrb();
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(platform::WriteFileAtomically((root_ / tools::kScreenGeometryName).string(),
                                                  std::string(mrb.begin(), mrb.end())));
        EXPECT_TRUE(platform::WriteFileAtomically((root_ / kScreenModel).string(), tools::ScreenModelDescription()));
        // Model files are read from the folder, as the client's reader reads its data tree.
        GetDeviceWrapper()->fileReader = [this](const std::string& name, cl::clBuffer& buffer) {
            std::ifstream in(root_ / name, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that did not open has its fail bit set without the end bit, so it is refused
            // here; an empty file is refused by the next line.
            if (!in.good() && !in.eof()) return false;
            if (bytes.empty() || !buffer.Alloc(static_cast<uint32_t>(bytes.size()))) return false;
            std::memcpy(buffer.Storage(), bytes.data(), bytes.size());
            return true;
        };
    }
    ~TheaterTest() override {
        // The theater goes first: its destructor closes the movie and waits for the loader, which
        // may still be reading a file in the folder removed next.
        theater_.reset();
        fs::remove_all(root_);
    }

    // Movies over headless sources of 320 x 240.
    void UseHeadlessMovies() {
        // The factory runs at Open, not here, so source_ stays null until a movie is made.
        theater_ = std::make_unique<CTheaterScreen>([this] {
            return std::make_shared<CDrawMediaASF>(device_.get(), [this](pm::VideoSink* sink) {
                auto made = std::make_unique<pm::HeadlessMovieSource>(sink, 320, 240);
                source_ = made.get();
                return made;
            });
        });
    }
    // Movies over FFmpeg's source.
    void UseRealMovies() {
        theater_ = std::make_unique<CTheaterScreen>([this] { return std::make_shared<CDrawMediaASF>(device_.get()); });
    }

    fs::path root_;
    // Not owned: set by the movie's source factory and valid only while that movie keeps its
    // source. It is not cleared when the movie goes.
    pm::HeadlessMovieSource* source_ = nullptr;
    std::unique_ptr<CTheaterScreen> theater_;
};

// A TCP listener on loopback that accepts nothing: a stream opened on it blocks.
struct SilentServer {
    SilentServer() {
        const uint8_t loopback[4] = {127, 0, 0, 1};
        // Port 0 lets the system choose a free port; LocalAddress then reads back which one it
        // was, for Url().
        EXPECT_EQ(platform::net::Bind(socket, loopback, 0), 0);
        // The system completes connections into the listen queue by itself, so a client connects
        // and then waits for a reply that does not come.
        EXPECT_EQ(platform::net::Listen(socket, 4), 0);
        uint8_t address[4];
        platform::net::LocalAddress(socket, address, &port);
    }
    ~SilentServer() { platform::net::CloseSocket(socket); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/live.asf"; }
    platform::net::SocketHandle socket = platform::net::CreateTcpSocket();
    uint16_t port = 0;
};

TEST_F(TheaterTest, PlayDuringLoadIsDelayedUntilBufferingIsReadyThenTheScreenShowsTheMovie) {
    UseHeadlessMovies();
    ASSERT_TRUE(theater_->Open("http://10.0.0.9/live", kScreenModel));
    // Ready means that the screen model is loaded and the passes are set; the movie itself is
    // still waiting for its loader.
    EXPECT_TRUE(theater_->IsReady());
    ASSERT_NE(source_, nullptr);
    // 0x152 is 0x002 position + 0x010 normal + 0x040 diffuse + 0x100 one texture set, and its
    // vertex takes 12 + 12 + 4 + 8 = 36 bytes.
    EXPECT_EQ(theater_->RenderContext()[0].fvf, 0x152u);
    EXPECT_EQ(theater_->RenderContext()[0].vertexSize, 36u);
    EXPECT_FALSE(theater_->RenderContext()[0].vertexShaderEnabled);

    // The loader holds its guard through its first second.
    std::this_thread::sleep_for(milliseconds(200));
    // The loader holds loadGuard, so Play fails to lock it, notes the request and returns without
    // touching the source.
    theater_->Play();
    EXPECT_TRUE(theater_->PlayPending());
    EXPECT_EQ(source_->GetState(), State::Stopped);

    ASSERT_TRUE(WaitFor([&] { return source_->GetState() == State::Paused; }));  // loaded and paused
    EXPECT_EQ(source_->LoadedPath(), "http://10.0.0.9/live");
    // Parameter 1 reports the start of buffering and is only logged; parameter 0 reports that it
    // is over, which joins the loader and runs the pending play. Neither ends the movie, so the
    // pump returns 0.
    source_->PostEvent(pm::EC_BUFFERING_DATA, 1);
    source_->PostEvent(pm::EC_BUFFERING_DATA, 0);
    EXPECT_EQ(theater_->PumpEvents(), 0);
    EXPECT_FALSE(theater_->PlayPending());
    EXPECT_FALSE(theater_->LoaderRunning());
    EXPECT_EQ(source_->GetState(), State::Running);  // the delayed play ran

    // A red picture reaches the screen model's stage 0 with the picture's share of the texture.
    std::vector<uint8_t> picture(size_t{960} * 240);
    // A row is 320 pixels of 3 bytes, 960 bytes, and there are 240 rows. Setting every third byte
    // fills one colour channel.
    for (size_t i = 0; i < picture.size(); i += 3) picture[i] = 255;
    ASSERT_EQ(source_->Deliver(picture), 0);
    // Earlier calls are dropped so that the counts below cover this one UpdateScreen.
    device_->ClearCalls();
    theater_->UpdateScreen();
    EXPECT_EQ(CallsNamed("DrawIndexedPrimitive").size(), 1u) << "the quad is drawn with the theater's passes";
    bool transformed = false;
    for (const engine_test::RecordedCall& c : CallsNamed("SetTextureStageState"))
        if (c.args[0] == 0 && c.args[1] == gfx::D3DTSS_TEXTURETRANSFORMFLAGS && c.args[2] == gfx::D3DTTFF_COUNT2)
            transformed = true;
    EXPECT_TRUE(transformed);
    ASSERT_NE(theater_->ScreenModel().texture, nullptr);
    EXPECT_EQ(theater_->ScreenModel().texture, theater_->Movie()->texture);
    uint32_t flags = 0;
    // The loop above looked at what reached the device; this looks at what the theater's own pass
    // stores.
    ASSERT_TRUE(theater_->RenderContext()[0].FindStageState(0, gfx::D3DTSS_TEXTURETRANSFORMFLAGS, &flags));
    EXPECT_EQ(flags, gfx::D3DTTFF_COUNT2);
    // 320 / 512 = 0.625 and 240 / 256 = 0.9375, the shares a 320 x 240 picture takes of a 512 x
    // 256 texture.
    EXPECT_FLOAT_EQ(theater_->RenderContext()[0].stageMatrices[0].m[0][0], 0.625f);
    EXPECT_FLOAT_EQ(theater_->RenderContext()[0].stageMatrices[0].m[1][1], 0.9375f);

    // Completion stops the movie; the window's graph event then closes the screen.
    source_->PostEvent(pm::EC_COMPLETE);
    // The pump returns -1 for the completion, which makes this call Close. From here on source_
    // must not be used.
    OnTheaterGraphEvent(*theater_);
    EXPECT_EQ(theater_->Movie(), nullptr);  // the movie and its source are gone
    EXPECT_FALSE(theater_->IsReady());
    EXPECT_EQ(theater_->Movie(), nullptr);
    theater_->Play();  // a play after the completion does nothing
    EXPECT_EQ(theater_->Movie(), nullptr);
    EXPECT_EQ(theater_->PumpEvents(), 0);
}

TEST_F(TheaterTest, RefusedOpensLeaveNothingOpenAndTheVolumeFollowsTheMusicScale) {
    UseHeadlessMovies();
    EXPECT_EQ(theater_->PumpEvents(), 0);  // no movie
    // An empty URL is refused before the factory is called, so no movie is made.
    EXPECT_FALSE(theater_->Open("", kScreenModel));
    EXPECT_EQ(theater_->Movie(), nullptr);
    // The model is loaded after the loader has started, so this refusal also has to cancel a
    // running loader; the cancel wakes it from its start delay.
    EXPECT_FALSE(theater_->Open("http://10.0.0.9/live", "none.txt"));
    EXPECT_EQ(theater_->Movie(), nullptr);
    EXPECT_FALSE(theater_->LoaderRunning());
    EXPECT_FALSE(theater_->IsReady());

    ASSERT_TRUE(theater_->Open("http://10.0.0.9/live", kScreenModel));
    struct Case {
        // Full volume is attenuation 0. The floor of -10000 is reached not just at 0 but already
        // at 0.002.
        float volume;
        int32_t expected;
    } cases[] = {{0.002f, -10000}, {0.0f, -10000}, {1.0f, 0}, {0.5f, -1000}};
    for (const Case& c : cases) {
        theater_->SetVolume(c.volume);
        EXPECT_EQ(source_->Volume(), c.expected) << c.volume;
    }
    // Nothing is drawn before the movie is loaded.
    theater_->UpdateScreen();
    EXPECT_EQ(theater_->ScreenModel().texture, nullptr);
}

TEST_F(TheaterTest, CloseWhileTheStreamIsOpeningReturnsAndJoinsTheLoader) {
    SilentServer server;
    UseRealMovies();
    ASSERT_TRUE(theater_->Open(server.Url(), kScreenModel));
    // Past the loader's first second it blocks inside the open.
    std::this_thread::sleep_for(CTheaterScreen::kLoaderStartDelay + milliseconds(300));
    ASSERT_TRUE(theater_->LoaderRunning());
    // Cancelling alone would not help here, since the start delay is over; the movie's Abort has
    // to make the blocked load return within the join limit.
    theater_->Close();
    EXPECT_FALSE(theater_->LoaderRunning());
    EXPECT_EQ(theater_->LeftBehindLoaders(), 0u) << "the abort let the loader end";
    EXPECT_EQ(theater_->Movie(), nullptr);
}

TEST_F(TheaterTest, DeviceLossDuringTheLoadAbortsItAndTheRestoreLoadsAgain) {
    SilentServer server;
    UseRealMovies();
    ASSERT_TRUE(theater_->Open(server.Url(), kScreenModel));
    std::this_thread::sleep_for(CTheaterScreen::kLoaderStartDelay + milliseconds(300));
    EXPECT_TRUE(InvalidateAllDrawObjects());  // the movie's source goes only after its load returned
    // The invalidation empties the model but keeps its name, and from that name the restore loads
    // the parts again.
    EXPECT_TRUE(theater_->ScreenModel().parts.empty());
    EXPECT_TRUE(RestoreAllDrawObjects());
    EXPECT_FALSE(theater_->ScreenModel().parts.empty());
    EXPECT_TRUE(theater_->LoaderRunning());  // a new loader for the rebuilt source
    // The new loader is still in its start delay, so the cancel alone ends it and its load never
    // begins.
    theater_->Close();
    EXPECT_EQ(theater_->LeftBehindLoaders(), 0u);
}

TEST_F(TheaterTest, SampleMovieIsShownOnTheScreenUntilItCompletes) {
    std::string error;
    const std::string path = (root_ / tools::kSampleMoviePath).string();
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(tools::WriteSampleMovie(path, &error)) << error;
    UseRealMovies();
    ASSERT_TRUE(theater_->Open(path, kScreenModel));
    std::this_thread::sleep_for(milliseconds(200));
    // 200 ms into the start delay of 1000 ms the guard is still held, so this play is put off as
    // well.
    theater_->Play();
    EXPECT_TRUE(theater_->PlayPending());
    // The pumping inside the condition is what moves things on: the event that buffering is over
    // is handled there and starts the delayed play.
    ASSERT_TRUE(WaitFor([&] {
        EXPECT_EQ(theater_->PumpEvents(), 0);
        return !theater_->PlayPending();
    }));
    ASSERT_TRUE(WaitFor([&] { return theater_->Movie()->IsActive(); }));
    // Some picture reaches the texture within the movie's two seconds.
    uint32_t texel = 0;
    ASSERT_TRUE(WaitFor([&] {
        theater_->UpdateScreen();
        const std::shared_ptr<gfx::Texture> texture = theater_->ScreenModel().texture;
        if (!texture) return false;
        gfx::LockedRect locked;
        // A failed lock counts as no picture yet and is tried again in the next round.
        if (texture->LockRect(0, &locked, nullptr, 0) != gfx::D3D_OK) return false;
        // Row 40, column 40, at 4 bytes a pixel. The value stays 0 until a picture has been
        // written there.
        std::memcpy(&texel, static_cast<const uint8_t*>(locked.bits) + 40 * locked.pitch + 4 * 40, 4);
        texture->UnlockRect(0);
        return texel != 0;
    }));
    // 0xE0 is 224, so red may lie from 200 to 248; 0x20 is 32, so blue may lie from 8 to 56.
    EXPECT_NEAR(static_cast<int>((texel >> 16) & 0xFF), 0xE0, 24);  // the red top-left quarter
    EXPECT_NEAR(static_cast<int>(texel & 0xFF), 0x20, 24);
    int32_t result = 0;
    // The pump stops the completed movie but leaves it open, so the test closes it, as
    // OnTheaterGraphEvent would.
    ASSERT_TRUE(WaitFor([&] { return (result = theater_->PumpEvents()) < 0; }));
    theater_->Close();
    EXPECT_FALSE(theater_->IsReady());
}

}  // namespace
