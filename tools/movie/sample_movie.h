#pragma once
// The sample movie: a short Windows Media movie whose four quarters have
// known colours, with a tone, for the theater screen and the movie tests.
#include <cstdint>
#include <string>

namespace tools {

inline constexpr uint32_t kSampleMovieWidth = 320;
inline constexpr uint32_t kSampleMovieHeight = 240;
inline constexpr uint32_t kSampleMovieFrames = 30;  // two seconds at 15 per second
inline constexpr const char* kSampleMoviePath = "movie/sample.wmv";
// The same picture for twenty seconds: the movie the local realm shows on the
// field's theater screen (long enough to be seen there).
inline constexpr const char* kFieldMoviePath = "movie/field_show.wmv";
inline constexpr uint32_t kFieldMovieFrames = 300;

// Colours (0xRRGGBB) of the top-left, top-right, bottom-left and bottom-right quarters.
inline constexpr uint32_t kSampleMovieQuarters[4] = {0xE02020, 0x20E020, 0x2020E0, 0xF0F0F0};

// Writes the movie (frames at 15 per second) at path; false with *error set on failure.
bool WriteSampleMovie(const std::string& path, std::string* error, uint32_t frames = kSampleMovieFrames);
// Writes both movies under the data tree's root (kSampleMoviePath, kFieldMoviePath).
bool WriteSampleMovieFiles(const std::string& root, std::string* error);

}  // namespace tools
