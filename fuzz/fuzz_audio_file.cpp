// Sound files of any format FFmpeg reads, opened from memory by the music
// reader's decoder and decoded through the converter to 16-bit PCM: every
// delivery has whole sample frames of the output format, which stays as it
// opened (a chained file's next link may change layout and rate).
// fuzz-deps: platform_media
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/media/ffmpeg_audio_decoder.h"

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    av_log_set_level(AV_LOG_QUIET);
    platform::media::AudioFileDecoder decoder;
    if (decoder.OpenBytes(std::span<const uint8_t>(data, size)) != platform::media::S_OK) return 0;
    const platform::media::AudioOutputFormat format = decoder.Output();
    if (format.channels < 1 || format.channels > 2 || format.blockAlign != format.channels * 2) std::abort();
    // Bounded: a file that decodes for ever still stops here.
    for (int i = 0; i < 512; ++i) {
        const int frames = decoder.Next();
        if (frames <= 0) break;
        if (decoder.TakePcm().size() != size_t(frames) * format.blockAlign) std::abort();
        if (decoder.Output().channels != format.channels || decoder.Output().rate != format.rate) std::abort();
    }
    decoder.Seek(0);
    (void)decoder.Next();
    return 0;
}
