#pragma once
// Writes a Windows Media movie: WMV video (and WMA sound when asked for) in
// an ASF container, through FFmpeg's encoders. Video frames are stamped in
// whole frame periods; the file is finished by Close or by the destructor.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform::media {

// Byte layouts of the pictures handed to the writer, rows top-down.
enum class PictureLayout { BGR24, BGRA32, RGB565, RGB555 };

// Bytes per pixel of a layout.
uint32_t BytesPerPixel(PictureLayout layout);

struct MovieWriterFormat {
    uint32_t width = 0;   // even
    uint32_t height = 0;  // even
    PictureLayout layout = PictureLayout::BGRA32;
    uint32_t framesPerSecond = 15;
    // 0 channels: no sound stream.
    uint16_t audioChannels = 0;
    uint32_t audioRate = 0;
};

class MovieWriter {
public:
    virtual ~MovieWriter() = default;
    // Adds the picture (stride bytes per row) as frame number frameIndex;
    // an index at or before the last one written is refused.
    virtual bool WriteVideo(std::span<const uint8_t> picture, uint32_t stride, int64_t frameIndex) = 0;
    // Adds interleaved 16-bit samples after those already written.
    virtual bool WriteAudio(std::span<const int16_t> samples) = 0;
    // Flushes the encoders and writes the index; false when that failed.
    virtual bool Close() = 0;
};

// Opens path for writing; null with *error set when the encoders or the
// file are not available.
std::unique_ptr<MovieWriter> CreateMovieWriter(const std::string& path, const MovieWriterFormat& format,
                                               std::string* error);

}  // namespace platform::media
