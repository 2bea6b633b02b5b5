#pragma once
// The sample another world beside the book: the voiced talks of the talk
// window (talk rows, speaker faces in texture pack 15, voice clips in the
// short and long clip archives 18 and 19, the voice icons' command rows),
// the another-world captures of the capture window (rows, story pictures in
// texture pack 13, reward items) and the layouts, texts and pictures of the
// talk, capture and order list windows (sprite page 18).
#include <cstdint>
#include <string>

#include "core/archive/data_archive.h"
#include "core/ui/ui_sprite.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

// The realm's voiced talks: 401 (three lines, short clips on the first two)
// and 402 (two lines, long clips, a higher priority).
inline constexpr int32_t kSampleWardenTalk = 401;
inline constexpr int32_t kSampleSeerTalk = 402;
// The another-world captures (category 1: 31, 32, 33; category 2: 34).
inline constexpr int32_t kSampleRiftCapture = 31;
inline constexpr int32_t kSampleMirrorCapture = 32;
inline constexpr int32_t kSampleClosedCapture = 33;
inline constexpr int32_t kSampleDeepCapture = 34;
// Items of the captures: the needed pass and three rewards.
inline constexpr uint32_t kSampleRiftPassId = 6930;
inline constexpr uint32_t kSampleRiftRewardIds[3] = {6931, 6932, 6933};

std::string AnotherWorldTalkRows();
std::string AnotherWorldCommandRows();
std::string AnotherWorldCaptureRows();
std::string AnotherWorldItemRows();
std::string AnotherWorldTexts();
void AppendAnotherWorldSampleWindows(std::string& xml);
void AddAnotherWorldSampleRecords(ArchiveId id, ArchiveWriter& writer);
bool PaintAnotherWorldSprite(const UiSpriteEntry& row, const PageFill& fill);

}  // namespace tools
