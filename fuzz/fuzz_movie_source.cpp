// Movie files of any format FFmpeg reads, through the movie source as the
// theater screen plays them: opened, run (its pictures handed to the sink as
// bottom-up RGB24 rows of the size the sink accepted) until it completes or
// fails, or for a quarter of a second at the most. The source opens files by
// name, so the input is written to a file of its own first. Its sound plays
// on a headless sound device.
// fuzz-deps: platform_media platform_sound
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/media/movie_source.h"
#include "platform/sound/headless_sound.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

class CheckingSink final : public platform::media::VideoSink {
public:
    int32_t SetMediaType(uint32_t width, uint32_t height) override {
        if (width == 0 || height == 0 || width > 4096 || height > 4096) return -1;  // as the theater screen refuses
        size_ = size_t{(3 * width + 3) & ~3u} * height;
        return 0;
    }
    int32_t DoRenderSample(const uint8_t* bytes, size_t size) override {
        if (size != size_ || bytes == nullptr) std::abort();
        volatile uint8_t last = bytes[size - 1];
        (void)last;
        return 0;
    }

private:
    size_t size_ = 0;
};

// The file the inputs are written to, removed when the process ends.
struct InputFile {
    std::string path;
    InputFile() {
        char name[] = "/tmp/vyr_fuzz_movie_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) {
            close(fd);
            path = name;
        }
    }
    ~InputFile() {
        if (!path.empty()) unlink(path.c_str());
    }
};

const std::string& InputPath() {
    static const InputFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    av_log_set_level(AV_LOG_QUIET);
    if (size == 0 || InputPath().empty()) return 0;
    FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (!file) return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written) return 0;
    static std::unique_ptr<platform::sound::SoundDevice> sound = [] {
        std::unique_ptr<platform::sound::SoundDevice> device;
        platform::sound::CreateHeadlessSoundDevice(&device);
        return device;
    }();
    CheckingSink sink;
    auto source = platform::media::CreateMovieSource(&sink, sound.get());
    if (source->Load(InputPath()) != 0) return 0;
    source->Run();
    platform::media::MediaEventRecord event;
    for (int i = 0; i < 25; ++i) {
        if (!source->GetEvent(&event, 10)) continue;
        if (event.code == platform::media::EC_COMPLETE || event.code == platform::media::EC_ERRORABORT) break;
    }
    source->Seek(0);
    source->Pause();
    return 0;
}
