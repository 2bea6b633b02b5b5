#pragma once
// Sample sounds of our own: a tone as PCM, written as a wave file, encoded as
// an Ogg Vorbis voice clip, and encoded as a music file, plus the rows of the
// two sound tables that name them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"

namespace tools {

// ms milliseconds of a sine tone, interleaved 16-bit.
std::vector<int16_t> MakeTone(uint32_t rate, uint16_t channels, uint32_t ms, double hz);
std::vector<uint8_t> EncodeToneWave(uint32_t rate, uint16_t channels, uint32_t ms, double hz);
// Ogg Vorbis of the samples (empty on failure), a logical stream of that
// serial number (files of other serials put one after another chain).
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& pcm, uint16_t channels, uint32_t rate,
                                     int serial = 1);
// A Windows Media audio file of the samples at path; false on failure.
bool EncodeMusicFile(const std::string& path, const std::vector<int16_t>& pcm, uint16_t channels, uint32_t rate,
                     std::string* error = nullptr);

// Ids of the sample sounds.
inline constexpr int32_t kSampleEffectId = 2010;   // SE_2010.wav, plain
inline constexpr int32_t kSamplePositionalId = 2020;  // SE_2020.wav, positional
inline constexpr int32_t kSampleMusicId = 1;       // bgm_01.wma
inline constexpr int32_t kSampleVoiceId = 1;       // 1.VC in the voice archive

// The sound tables (archive 1) and the voice clip (archive 20).
void AddSampleSoundRecords(ArchiveId id, ArchiveWriter& writer);
// The sound files under root/data/sound.
bool WriteSampleSoundFiles(const std::string& root, std::string* error);

}  // namespace tools
