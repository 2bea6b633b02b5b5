#pragma once
// Sample data of the event windows (bingo, theater list, status transfer):
// their layouts, texts, sprites (page 33), the bingo cards and rewards, the
// status transfer parameter table, the theater tickets and the stamp and
// claimed-reward pictures.
#include <string>

#include "core/archive/data_archive.h"
#include "tools/archive_writer.h"
#include "tools/hud_sprite_art.h"

namespace tools {

inline constexpr int32_t kSampleTheaterTicketId = 6201;
inline constexpr int32_t kSampleBoxSeatTicketId = 6202;

std::string EventSampleTexts();
void AppendEventSampleWindows(std::string& xml);
bool PaintEventSprite(const UiSpriteEntry& row, const PageFill& fill);
void AddEventSampleRecords(ArchiveId id, ArchiveWriter& writer);
std::string BingoSampleCards();
std::string BingoSampleRewards();
std::string HartTransSampleParams();
std::string EventSampleItemRows();

}  // namespace tools
