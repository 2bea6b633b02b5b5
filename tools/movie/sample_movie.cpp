/*
 * Encodes short sample movies that show one still picture over a steady tone. WriteSampleMovie
 * opens a writer, sends the video frames, then the sound, and closes it; WriteSampleMovieFiles
 * creates the folder first and then makes two movies that way.
 */
#include "tools/movie/sample_movie.h"

#include <vector>

#include "platform/media/movie_writer.h"
#include "platform/os/file_system.h"
#include "tools/sound/sound_samples.h"

namespace tools {

namespace {

constexpr uint32_t kRate = 22050;

// One BGRA picture of the four quarters.
std::vector<uint8_t> QuarterPicture() {
    std::vector<uint8_t> picture(size_t{kSampleMovieWidth} * kSampleMovieHeight * 4);
    for (uint32_t y = 0; y < kSampleMovieHeight; ++y) {
        for (uint32_t x = 0; x < kSampleMovieWidth; ++x) {
            // The lower half adds 2 and the right half adds 1, so the last quarter, lower right,
            // is index 3.
            const uint32_t quarter = (y >= kSampleMovieHeight / 2 ? 2 : 0) + (x >= kSampleMovieWidth / 2 ? 1 : 0);
            const uint32_t rgb = kSampleMovieQuarters[quarter];
            uint8_t* texel = &picture[(size_t{y} * kSampleMovieWidth + x) * 4];
            // The colours are 0xRRGGBB, and BGRA32 wants blue first, hence the low byte goes to
            // texel[0].
            texel[0] = static_cast<uint8_t>(rgb);
            texel[1] = static_cast<uint8_t>(rgb >> 8);
            texel[2] = static_cast<uint8_t>(rgb >> 16);
            texel[3] = 255;
        }
    }
    return picture;
}

}  // namespace

bool WriteSampleMovie(const std::string& path, std::string* error, uint32_t frames) {
    platform::media::MovieWriterFormat format;
    format.width = kSampleMovieWidth;
    format.height = kSampleMovieHeight;
    format.layout = platform::media::PictureLayout::BGRA32;
    format.framesPerSecond = 15;
    format.audioChannels = 1;
    format.audioRate = kRate;
    auto writer = platform::media::CreateMovieWriter(path, format, error);
    if (!writer) return false;
    const std::vector<uint8_t> picture = QuarterPicture();
    for (uint32_t frame = 0; frame < frames; ++frame) {
        if (!writer->WriteVideo(picture, kSampleMovieWidth * 4, frame)) {
            if (error) *error = "cannot encode a movie frame";
            return false;
        }
    }
    // The length is in milliseconds, and the 15 must match framesPerSecond or sound and picture
    // differ in length: 30 frames give 2000.
    const std::vector<int16_t> tone = MakeTone(kRate, 1, frames * 1000 / 15, 440.0);
    // Close runs only after the audio was accepted, and its result counts as well.
    if (!writer->WriteAudio(tone) || !writer->Close()) {
        if (error) *error = "cannot finish the movie";
        return false;
    }
    return true;
}

bool WriteSampleMovieFiles(const std::string& root, std::string* error) {
    const std::string directory = root + "/movie";
    if (!platform::CreateDirectory(directory)) {
        if (error) *error = "cannot create " + directory;
        return false;
    }
    // The second movie is tried only if the first succeeded, so error describes the first failure.
    return WriteSampleMovie(root + "/" + kSampleMoviePath, error) &&
           WriteSampleMovie(root + "/" + kFieldMoviePath, error, kFieldMovieFrames);
}

}  // namespace tools
