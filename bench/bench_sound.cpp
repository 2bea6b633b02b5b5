// Sound work done every frame or on a decoding thread: the headless mixer
// mixing one second of 16 looping voices at 44100 Hz (items = output
// frames), decoding a voice clip to 16-bit PCM in the player's 4096-byte
// pieces (bytes = PCM bytes), and reading a wave file (items = files: the
// parse reads the header and chunk list and copies the samples in one move,
// so bytes per second would only measure that copy).
// bench-deps: platform_sound media tools
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "media/voice_clip.h"
#include "platform/os/clock.h"
#include "platform/sound/headless_sound.h"
#include "platform/sound/wave_file.h"
#include "tools/sound/sound_samples.h"

namespace {

namespace snd = platform::sound;

void BM_HeadlessMix16Voices(benchmark::State& state) {
    platform::ManualClock clock;
    platform::ScopedClock installed(clock);
    snd::HeadlessSoundDevice device;
    device.SetPrimaryFormat(snd::MakePcmFormat(2, 44100, 16));
    const std::vector<uint8_t> wave = tools::EncodeToneWave(22050, 1, 500, 440.0);
    const auto parsed = snd::ParseWave(wave);
    std::vector<std::unique_ptr<snd::SoundBuffer>> voices;
    for (int i = 0; i < 16; ++i) {
        snd::BufferDesc desc{0x180B0, static_cast<uint32_t>(parsed->samples.size()), parsed->format};
        std::unique_ptr<snd::SoundBuffer> buffer;
        device.CreateSoundBuffer(desc, &buffer);
        buffer->SetPosition({static_cast<float>(i), 0.0f, 5.0f});
        buffer->Play(snd::DSBPLAY_LOOPING);
        voices.push_back(std::move(buffer));
    }
    device.RecordMix(true);
    for (auto _ : state) {
        clock.AdvanceSeconds(1.0);
        benchmark::DoNotOptimize(device.TakeMix());
    }
    state.SetItemsProcessed(state.iterations() * 44100);
}
BENCHMARK(BM_HeadlessMix16Voices)->Unit(benchmark::kMillisecond);

void BM_DecodeVoiceClip(benchmark::State& state) {
    auto clip = std::make_shared<OggVorbisMemory>();
    clip->LoadBytes(tools::EncodeOggVorbis(tools::MakeTone(22050, 1, 2000, 330.0), 1, 22050), 0, "bench");
    OggDecoder decoder;
    decoder.Open(clip);
    std::vector<uint8_t> pcm(4096);
    int64_t bytes = 0;
    for (auto _ : state) {
        decoder.Rewind();
        bool end = false;
        while (!end) {
            uint32_t got = 0;
            decoder.Read(pcm.data(), static_cast<uint32_t>(pcm.size()), &got, &end);
            bytes += got;
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_DecodeVoiceClip)->Unit(benchmark::kMillisecond);

// A one-second stereo clip, the size of the client's sound effects.
void BM_ParseWave(benchmark::State& state) {
    const std::vector<uint8_t> wave = tools::EncodeToneWave(44100, 2, 1000, 440.0);
    for (auto _ : state) benchmark::DoNotOptimize(snd::ParseWave(wave));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseWave);

}  // namespace
