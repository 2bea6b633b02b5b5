/*
 * Tests screen capture in layers, from the frame buffer up to finished movie files. The buffer
 * tests set a manual clock and submit tiny frames, so each start and end time can be worked out by
 * hand. The file tests record into a temporary folder and read the result back with libavformat to
 * compare its streams, sizes and lengths. The last tests drive the recorder singleton by setting a
 * request and calling Update, once for a recording and once for the disk check. Singleton, device
 * wrapper and message box backend are global, so the tests that set them also undo them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine3d/device_wrapper.h"
#include "media/wmv_recorder.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/sound/sound_capture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

namespace gfx = platform::gfx;
namespace pm = platform::media;
namespace fs = std::filesystem;

// One frame at 15 frames per second in units of 100 ns: 10,000,000 / 15 = 666,666.67, cut to a
// whole number. Times are multiples of this value, so the lost fraction adds up: 15 frames end at
// 9,999,990 and not at 10,000,000.
constexpr int64_t kDuration15 = 666'666;

// A 2 x 2, 32-bit frame whose every byte is value.
std::vector<uint8_t> Frame(uint8_t value, uint32_t bytes = 16) { return std::vector<uint8_t>(bytes, value); }

// Gives each test a fresh buffer for 2 x 2 frames of 32 bits and a clock that moves only when
// told. The clock is declared before the object that installs it and is therefore destroyed after
// it.
class CaptureBuffer : public ::testing::Test {
protected:
    // The height is negative, yet the input size is still 2 * 2 * 4 = 16 bytes, so the sign does
    // not count towards the size. EXPECT is used because the ASSERT macros return from the
    // function, which a constructor does not allow.
    CaptureBuffer() : scoped_(clock_) { EXPECT_TRUE(buffer_.Init(2, -2, 32, false, 15)); }

    // Sets the clock before submitting, as the buffer takes the frame's time from the clock and
    // not from an argument. The frame is a local vector, so its bytes must have been copied by the
    // time SubmitFrame returns.
    bool Submit(uint8_t value, uint32_t atMs) {
        clock_.SetSeconds(atMs / 1000.0);
        const std::vector<uint8_t> frame = Frame(value);
        return buffer_.SubmitFrame(frame.data(), static_cast<uint32_t>(frame.size()));
    }
    // The taken frame's first byte, start and end; -1 when none was taken.
    std::tuple<int, int64_t, int64_t> Take() {
        // The vector is sized from the buffer itself, so TakeFrame gets exactly the room that it
        // asks for.
        std::vector<uint8_t> out(buffer_.OutputSize());
        int64_t start = -1, end = -1;
        if (!buffer_.TakeFrame(out.data(), static_cast<uint32_t>(out.size()), &start, &end)) return {-1, -1, -1};
        return {out[0], start, end};
    }

    platform::ManualClock clock_;
    platform::ScopedClock scoped_;
    CCaptureBufferControl buffer_;
};

// A frame's end is the start of the next one, so a frame becomes ready only when its successor
// arrives. Times are rounded down to the grid: 1100 ms is 11,000,000 units, or 16.5 frame periods,
// and gives slot 16.
TEST_F(CaptureBuffer, FramesLandOnTheFrameGrid) {
    EXPECT_EQ(buffer_.FrameDuration(), kDuration15);
    EXPECT_EQ(buffer_.InputSize(), 16u);
    ASSERT_TRUE(Submit(1, 0));
    EXPECT_FALSE(buffer_.FrameReady()) << "the first frame waits for its end";
    ASSERT_TRUE(Submit(2, 1000));
    EXPECT_EQ(Take(), std::make_tuple(1, int64_t{0}, int64_t{9'999'990}));
    ASSERT_TRUE(Submit(3, 1100));
    EXPECT_EQ(Take(), std::make_tuple(2, int64_t{9'999'990}, int64_t{16 * kDuration15}));
    EXPECT_EQ(Take(), std::make_tuple(-1, int64_t{-1}, int64_t{-1})) << "taken once";
}

// Frame 2 replaces frame 1, which was never taken, and inherits its start at 0. Its end comes from
// frame 3 at 400 ms: 4,000,000 / 666,666 gives slot 6. The movie thus keeps its length when a
// frame is lost.
TEST_F(CaptureBuffer, UntakenFrameIsReplacedAndKeepsItsStart) {
    ASSERT_TRUE(Submit(1, 0));
    ASSERT_TRUE(Submit(2, 200));
    ASSERT_TRUE(Submit(3, 400));
    EXPECT_EQ(Take(), std::make_tuple(2, int64_t{0}, int64_t{6 * kDuration15}));
}

// Frame 1 is ready when the short frame of 12 bytes arrives instead of 16. The refusal must happen
// before the buffer changes anything, or frame 1 would be lost.
TEST_F(CaptureBuffer, WrongSizeIsRefusedAndReadyFrameStays) {
    ASSERT_TRUE(Submit(1, 0));
    ASSERT_TRUE(Submit(2, 100));
    const std::vector<uint8_t> small = Frame(9, 12);
    EXPECT_FALSE(buffer_.SubmitFrame(small.data(), 12));
    EXPECT_EQ(std::get<0>(Take()), 1);
}

TEST_F(CaptureBuffer, EndOfStreamHandsOverTheLastFrameAndStaysReady) {
    ASSERT_TRUE(Submit(1, 0));
    ASSERT_TRUE(Submit(2, 100));
    EXPECT_EQ(std::get<0>(Take()), 1);
    // The last frame has no successor, so time is moved on before the stream ends and closes it.
    clock_.SetSeconds(0.2);
    buffer_.EndOfStream();
    EXPECT_EQ(std::get<0>(Take()), 2);
    // Readiness stays true here even though the frame was just taken, unlike in the middle of a
    // stream. A loop that waits for FrameReady to turn false would not finish after the end of the
    // stream.
    EXPECT_TRUE(buffer_.FrameReady());
    EXPECT_TRUE(buffer_.AtEndOfStream());
}

TEST(CaptureHalve, KeepsEverySecondPixelOfEverySecondRow) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    CCaptureBufferControl buffer;
    ASSERT_TRUE(buffer.Init(4, 4, 16, true, 15));
    EXPECT_EQ(buffer.OutputSize(), 2u * 4u);  // 2 x 2 pixels, rows padded to 4 bytes
    std::vector<uint8_t> frame(buffer.InputSize());
    // Each byte holds its own offset, so the output directly names the source bytes that were
    // kept. There are 32 of them, so no value wraps.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(buffer.SubmitFrame(frame.data(), static_cast<uint32_t>(frame.size())));
    // The second frame makes the first one ready. The clock has not moved in between, so this
    // works even with no time between the frames.
    ASSERT_TRUE(buffer.SubmitFrame(frame.data(), static_cast<uint32_t>(frame.size())));
    std::vector<uint8_t> out(buffer.OutputSize());
    int64_t start = 0, end = 0;
    ASSERT_TRUE(buffer.TakeFrame(out.data(), static_cast<uint32_t>(out.size()), &start, &end));
    // Rows 0 and 2 (stride 8), pixels 0 and 2 (2 bytes each).
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 1, 4, 5, 16, 17, 20, 21}));
}

TEST(Capture, BackBufferFormatsAndFileName) {
    // The expected bits are 0 for refused formats. Alpha alone does not decide: A8R8G8B8 is
    // accepted, while A1R5G5B5 is refused although X1R5G5B5 is accepted.
    struct Case {
        gfx::Format format;
        bool accepted;
        uint32_t bits;
    } cases[] = {{gfx::D3DFMT_R8G8B8, true, 24},   {gfx::D3DFMT_A8R8G8B8, true, 32}, {gfx::D3DFMT_X8R8G8B8, true, 32},
                 {gfx::D3DFMT_R5G6B5, true, 16},   {gfx::D3DFMT_X1R5G5B5, true, 16}, {gfx::D3DFMT_A1R5G5B5, false, 0},
                 {gfx::D3DFMT_A4R4G4B4, false, 0}, {gfx::D3DFMT_UNKNOWN, false, 0}};
    for (const Case& c : cases) {
        pm::PictureLayout layout;
        uint32_t bits = 0;
        EXPECT_EQ(CaptureLayoutOf(c.format, &layout, &bits), c.accepted) << c.format;
        EXPECT_EQ(bits, c.bits) << c.format;
    }
    // The hour is padded with a space and the other parts with zeros, so 3:04:05 becomes " 30405".
    // The name keeps its length at any hour.
    EXPECT_EQ(CWMVRecorder::FileNameFor(2026, 1, 2, 3, 4, 5), "capture20260102_ 30405.WMV");
    EXPECT_EQ(CWMVRecorder::FileNameFor(2026, 12, 31, 23, 59, 58), "capture20261231_235958.WMV");
}

// The defaults double as the answer for a file that cannot be opened or a stream that is absent:
// zero counts and AV_CODEC_ID_NONE.
struct MovieFacts {
    int frames = 0;
    int width = 0;
    int height = 0;
    AVCodecID codec = AV_CODEC_ID_NONE;
    double seconds = 0;
    uint32_t firstPixelBgr = 0;  // decoded, as 0xRRGGBB of the top-left pixel
    AVCodecID audioCodec = AV_CODEC_ID_NONE;
    int audioRate = 0;
    int audioChannels = 0;
    double audioSeconds = 0;
};

// Reads the container without decoding. The frame count is the number of video packets, and each
// stream's length is the latest packet end that was seen.
MovieFacts ReadMovie(const std::string& path) {
    MovieFacts facts;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, path.c_str(), nullptr, nullptr) < 0) return facts;
    avformat_find_stream_info(input, nullptr);
    // The result is negative when the file has no such stream. A packet's stream index is never
    // negative, so the loop below then matches nothing for it.
    const int video = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(input, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (video >= 0) {
        const AVCodecParameters* par = input->streams[video]->codecpar;
        facts.width = par->width;
        facts.height = par->height;
        facts.codec = par->codec_id;
    }
    if (audio >= 0) {
        const AVCodecParameters* par = input->streams[audio]->codecpar;
        facts.audioCodec = par->codec_id;
        facts.audioRate = par->sample_rate;
        facts.audioChannels = par->ch_layout.nb_channels;
    }
    AVPacket* packet = av_packet_alloc();
    int64_t videoEnd = 0;
    int64_t audioEnd = 0;
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == video) {
            ++facts.frames;
            // Adds the packet's duration so that the last frame's showing time counts too. The
            // maximum keeps the result right even if packets are not in time order.
            videoEnd = std::max(videoEnd, packet->pts + packet->duration);
        } else if (packet->stream_index == audio) {
            audioEnd = std::max(audioEnd, packet->pts + packet->duration);
        }
        // av_read_frame hands over a reference to the data, which must be dropped before the
        // packet is used again.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // Turns stream ticks into seconds. This has to come before the input is closed, because
    // closing frees the streams and their time bases.
    if (video >= 0) facts.seconds = static_cast<double>(videoEnd) * av_q2d(input->streams[video]->time_base);
    if (audio >= 0) facts.audioSeconds = static_cast<double>(audioEnd) * av_q2d(input->streams[audio]->time_base);
    avformat_close_input(&input);
    return facts;
}

// Provides a folder of its own, deleted with its contents after each test, and a headless
// microphone. The microphone is optional so that a test can remove the device.
class CaptureFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("vyr_capture_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    // The system's first audio input device.
    std::optional<platform::sound::HeadlessCaptureSource> microphone_{std::in_place, u"Microphone", "headless:mic"};
};

// A 440 Hz tone of the given length at the capture format.
std::vector<int16_t> Tone(double seconds) {
    const size_t frames = static_cast<size_t>(seconds * kCaptureAudioRate);
    // Samples are interleaved: each frame holds one sample per channel, and the inner loop below
    // writes the same value to all of them.
    std::vector<int16_t> samples(frames * kCaptureAudioChannels);
    for (size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / kCaptureAudioRate));
        for (uint16_t c = 0; c < kCaptureAudioChannels; ++c) samples[i * kCaptureAudioChannels + c] = v;
    }
    return samples;
}

// Waits (bounded) until the writer has taken the ready frame.
bool WaitTaken(const CGameScreenCapture_WMV& capture) {
    // Gives up after 5000 sleeps of 1 ms. The state is then read once more, so a timeout is
    // returned as false.
    for (int i = 0; i < 5000 && capture.Buffer().FrameReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !capture.Buffer().FrameReady();
}

// Runs the same recording with two compressor settings. The empty name must give 44100 Hz stereo,
// and "pcm:22050:1" must give 22050 Hz with one channel. Both runs write to the same path, so the
// second replaces the first file.
TEST_F(CaptureFile, SyntheticFramesAndTheInputDevicesSoundAreWrittenAsWmv) {
    struct Case {
        const char* compressor;
        int rate;
        int channels;
    } cases[] = {{"", 44100, 2}, {"pcm:22050:1", 22050, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compressor);
        platform::ManualClock clock;
        platform::ScopedClock scoped(clock);
        const std::string path = (dir_ / "capture.wmv").string();
        CGameScreenCapture_WMV capture;
        capture.SetAudioCompressorName(c.compressor);
        ASSERT_TRUE(capture.CreateFilterGraph(path, 64, 48, pm::PictureLayout::BGRA32, false, 15));
        // This tone is pushed before the start, so it must not appear in the file; it would
        // lengthen the sound from 1.25 s to 1.35 s.
        microphone_->Push(Tone(0.1));
        EXPECT_FALSE(microphone_->IsCapturing()) << "the device starts with the capture";
        ASSERT_TRUE(capture.start());
        EXPECT_TRUE(microphone_->IsCapturing());
        std::vector<uint8_t> frame(64 * 48 * 4);
        // Pixels are stored as blue, green, red, alpha, so offset 2 of each four bytes is red.
        for (size_t i = 0; i < frame.size(); i += 4) frame[i + 2] = 200;  // red
        for (int k = 0; k < 5; ++k) {
            // The extra millisecond keeps rounding down from landing one slot early. For k = 1 the
            // time is about 67.7 ms, just past the slot boundary at 66.7 ms.
            clock.SetSeconds(k == 0 ? 0.0 : k / 15.0 + 0.001);  // one frame period apart from the first
            microphone_->Push(Tone(0.25));
            ASSERT_TRUE(capture.SubmitFrame(frame.data(), static_cast<uint32_t>(frame.size())));
            // The next frame may be submitted only after the writer has taken the ready one.
            // Otherwise it would be replaced, and the file would hold fewer than five frames.
            ASSERT_TRUE(WaitTaken(capture));
        }
        // Moves to the sixth slot boundary so that stopping gives the fifth frame a full period.
        clock.SetSeconds(5 / 15.0 + 0.001);
        EXPECT_TRUE(capture.stop());
        EXPECT_FALSE(microphone_->IsCapturing());
        EXPECT_FALSE(capture.SubmitFrame(frame.data(), static_cast<uint32_t>(frame.size()))) << "stopped";

        const MovieFacts facts = ReadMovie(path);
        EXPECT_EQ(facts.codec, AV_CODEC_ID_WMV2);
        EXPECT_EQ(facts.width, 64);
        EXPECT_EQ(facts.height, 48);
        EXPECT_EQ(facts.frames, 5);
        // The tolerance is about one frame period, 1/15 s.
        EXPECT_NEAR(facts.seconds, 5 / 15.0, 0.07);
        // 1.25 s heard while capturing; the 0.1 s before the start is not in the file.
        EXPECT_EQ(facts.audioCodec, AV_CODEC_ID_WMAV2);
        EXPECT_EQ(facts.audioRate, c.rate);
        EXPECT_EQ(facts.audioChannels, c.channels);
        EXPECT_NEAR(facts.audioSeconds, 1.25, 0.15);
    }
}

TEST_F(CaptureFile, NoInputDeviceOrAnUnknownCompressorRefusesTheGraph) {
    const std::string path = (dir_ / "capture.wmv").string();
    CGameScreenCapture_WMV unknown;
    unknown.SetAudioCompressorName("pcm:4000:3");
    EXPECT_FALSE(unknown.CreateFilterGraph(path, 64, 48, pm::PictureLayout::BGRA32, false, 15));
    // After a failed CreateFilterGraph, start must refuse as well.
    EXPECT_FALSE(unknown.start());

    // Removes the device before the second object is made, so the graph fails for lack of an input
    // and not because of a compressor name.
    microphone_.reset();
    CGameScreenCapture_WMV deaf;
    EXPECT_FALSE(deaf.CreateFilterGraph(path, 64, 48, pm::PictureLayout::BGRA32, false, 15));
    EXPECT_FALSE(deaf.start());
    // Neither failed attempt may leave a file behind.
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(CaptureFile, RecorderRecordsTheBackBuffer) {
    gfx::HeadlessDirect3D d3d;
    gfx::PresentParameters p;
    p.windowed = true;
    p.backBufferWidth = 31;  // rounded up to an even width
    p.backBufferHeight = 20;
    p.backBufferFormat = gfx::D3DFMT_X8R8G8B8;
    std::shared_ptr<gfx::Device> device;
    ASSERT_EQ(d3d.CreateDevice(0, gfx::D3DDEVTYPE_HAL, {}, gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              gfx::D3D_OK);
    // The recorder is given no device directly, so the global wrapper is set up before recording
    // and destroyed after the recorder is deleted.
    ASSERT_TRUE(dxCreateDeviceWrapper(device));

    // GetWMVRecorder only looks: it gives null until GetInstance has created the recorder.
    EXPECT_EQ(GetWMVRecorder(), nullptr);
    CWMVRecorder& recorder = CWMVRecorder::GetInstance();
    EXPECT_EQ(GetWMVRecorder(), &recorder);
    // A result of 0 from rfind with position 0 means that the text starts with "capture".
    EXPECT_EQ(recorder.FileName().rfind("capture", 0), 0u);
    const std::string path = (dir_ / "game.wmv").string();
    recorder.SetFileName(path);
    recorder.SetRequest(CWMVRecorder::kStart);
    // SetRequest only stores the wish; Update carries it out and then sets the request back to
    // kNone.
    recorder.Update(0.0f);
    ASSERT_TRUE(recorder.IsRecording());
    EXPECT_EQ(recorder.GetRequest(), CWMVRecorder::kNone);
    for (int i = 0; i < 3; ++i) {
        recorder.CaptureFrame();
        // This test runs on real time, so the pauses move the frames apart and give the writer
        // time to work.
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
    }
    recorder.SetRequest(CWMVRecorder::kStop);
    recorder.Update(0.0f);
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(recorder.Capture(), nullptr);
    CWMVRecorder::DeleteInstance();
    dxDestroyDeviceWrapper();

    const MovieFacts facts = ReadMovie(path);
    EXPECT_EQ(facts.width, 32);
    EXPECT_EQ(facts.height, 20);
    // The count is a range because timing is real: a frame that the writer has not taken in time
    // can be replaced by the next.
    EXPECT_GE(facts.frames, 1);
    EXPECT_LE(facts.frames, 3);
}

}  // namespace

namespace {

// Stands in for the system's message box. It copies the texts, since the views may not outlive the
// call, and answers OK at once so that nothing waits for a user.
struct BoxRecorder : platform::MessageBoxBackend {
    int Show(std::u16string_view text, std::u16string_view title, uint32_t style) override {
        boxes.push_back({std::u16string(text), std::u16string(title), style});
        return platform::IDOK;
    }
    struct Box {
        std::u16string text;
        std::u16string title;
        uint32_t style;
    };
    std::vector<Box> boxes;
};

TEST_F(CaptureFile, DiskCheckCyclesQueriesTheFolderAndReportsAFailureOnce) {
    BoxRecorder boxes;
    platform::SetMessageBoxBackend(&boxes);
    CWMVRecorder& recorder = CWMVRecorder::GetInstance();
    recorder.SetFileName((dir_ / "capture20261213_ 1 2 3.WMV").string());
    recorder.SetRequest(CWMVRecorder::kCheckDisk);
    // The expected step after each of four updates. The cycle is three updates long, so the fourth
    // value is the first again.
    const int32_t steps[] = {1, 1000, 0, 1};
    for (int32_t step : steps) {
        recorder.Update(0.016f);
        EXPECT_EQ(recorder.DiskCheckStep(), step);
        EXPECT_EQ(recorder.GetRequest(), CWMVRecorder::kCheckDisk);  // the request stays
    }
    EXPECT_GT(recorder.FreeMegabytes(), 0u);
    const std::u16string mb = [&] {
        const std::string n = std::to_string(recorder.FreeMegabytes());
        // Copies char by char into UTF-16, which is correct because the digits are plain ASCII.
        return std::u16string(n.begin(), n.end());
    }();
    EXPECT_EQ(recorder.DiskSpaceText().rfind(u"残り容量が" + mb + u"MBです。\n", 0), 0u);
    EXPECT_TRUE(boxes.boxes.empty());

    // A folder that is not there: one box with the system's text, however
    // many cycles run, until a query succeeds again.
    const uint32_t before = recorder.FreeMegabytes();
    recorder.SetFileName((dir_ / "missing" / "capture.WMV").string());
    // Nine updates are three full cycles, so the failing query comes up several times but may show
    // one box.
    for (int i = 0; i < 9; ++i) recorder.Update(0.016f);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, u"Error");
    EXPECT_EQ(boxes.boxes[0].text, u"No such file or directory");
    EXPECT_EQ(boxes.boxes[0].style, platform::MB_OK | platform::MB_ICONINFORMATION);
    // A failed query keeps the last known number instead of clearing it.
    EXPECT_EQ(recorder.FreeMegabytes(), before);
    recorder.SetFileName((dir_ / "capture.WMV").string());
    // One full cycle in a folder that exists includes a successful query. That allows the next
    // failure to be reported, which brings the total to two boxes.
    for (int i = 0; i < 3; ++i) recorder.Update(0.016f);
    recorder.SetFileName((dir_ / "missing" / "capture.WMV").string());
    for (int i = 0; i < 3; ++i) recorder.Update(0.016f);
    EXPECT_EQ(boxes.boxes.size(), 2u);

    // The backend was set to a local object, so it must be removed before that object goes out of
    // scope.
    platform::SetMessageBoxBackend(nullptr);
    CWMVRecorder::DeleteInstance();
}

}  // namespace
